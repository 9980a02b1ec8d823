#pragma once

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

// A measured (or imported) displacement at a point, metres.
class CImportedDisplacement
{
public:
    static int GetVersion() { return 1; }

    CImportedDisplacement() = default;
    CImportedDisplacement(const Vec3<double>& point, const Vec3<double>& displacement)
        : m_point(point), m_disp(displacement)
    {
    }

    double GetXpoint() const { return m_point.x; }
    double GetYpoint() const { return m_point.y; }
    double GetZpoint() const { return m_point.z; }
    const Vec3<double>& GetPoint() const { return m_point; }
    void SetPoint(const Vec3<double>& p) { m_point = p; }
    double GetXdisplacement() const { return m_disp.x; }
    double GetYdisplacement() const { return m_disp.y; }
    double GetZdisplacement() const { return m_disp.z; }
    const Vec3<double>& GetDisplacement() const { return m_disp; }
    void SetDisplacement(const Vec3<double>& d) { m_disp = d; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& n) { m_name = n; }
    int GetImportMatch() const { return m_importMatch; }
    void SetImportMatch(int m) { m_importMatch = m; }
    // The line of the file it came from (not stored; 0 when unknown).
    int GetLineNumber() const { return m_lineNumber; }
    void SetLineNumber(int n) { m_lineNumber = n; }

    void Write(FileIO::CDataFile& file) const;
    CImportedDisplacement& Read(const FileIO::CDataFile& file);

    bool operator==(const CImportedDisplacement&) const = default;

private:
    Vec3<double> m_point;
    Vec3<double> m_disp;
    std::string m_name;
    int m_importMatch = 0;
    int m_lineNumber = 0;
};

// A named set of imported displacements, as read from one file.
class CImportedDisplacementsSet : public NamedEntity
{
public:
    static int GetVersion() { return 2; }

    explicit CImportedDisplacementsSet(const std::string& name = "Imported Displacements #") : NamedEntity(name) {}
    [[nodiscard]] CImportedDisplacementsSet* Clone() const override { return new CImportedDisplacementsSet(*this); }

    const std::vector<CImportedDisplacement>& GetDisplacements() const { return m_displacements; }
    void SetDisplacements(const std::vector<CImportedDisplacement>& d) { m_displacements = d; }
    void AddDisplacement(const CImportedDisplacement& d) { m_displacements.push_back(d); }
    int NumDisplacements() const { return static_cast<int>(m_displacements.size()); }

    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& f) { m_fileName = f; }
    bool GetShow() const { return m_bShow; }
    void SetShow(bool b) { m_bShow = b; }
    bool GetLabel() const { return m_bLabel; }
    void SetLabel(bool b) { m_bLabel = b; }

    void Write(FileIO::CDataFile& file) const;
    CImportedDisplacementsSet& Read(const FileIO::CDataFile& file);
    // The file name alone, as old files store it after their loose displacements.
    void ReadFileName(const FileIO::CDataFile& file);

private:
    std::vector<CImportedDisplacement> m_displacements;
    std::string m_fileName;
    bool m_bShow = true;
    bool m_bLabel = false;
};

// Finds points that lie within a distance of a point already kept, in the order offered:
// the first of a cluster is kept, each later one within |tolerance| (3D) of a kept point is
// not. Points are hashed into cells as large as the tolerance, so each test looks at the
// neighbouring cells only. Non-finite points are never within reach of any point.
class CDuplicateFilter
{
public:
    explicit CDuplicateFilter(double tolerance);
    // True, and the point is kept, when no kept point lies within the tolerance.
    bool Accept(const Vec3<double>& point);
    // Whether Accept would refuse the point (nothing is kept).
    bool IsDuplicate(const Vec3<double>& point) const;

private:
    struct SKey
    {
        long long x, y, z;
        bool operator==(const SKey&) const = default;
    };
    struct SKeyHash
    {
        std::size_t operator()(const SKey& k) const;
    };
    SKey KeyOf(const Vec3<double>& p) const;

    double m_tolerance;
    double m_cell;
    std::unordered_map<SKey, std::vector<Vec3<double>>, SKeyHash> m_cells;
};

// A consolidation result of the sibling product: a point and, per time step, the three
// settlement components (immediate, primary consolidation, secondary consolidation), metres.
struct GeoConsResult
{
    Vec3<double> point;
    std::vector<std::array<double, 3>> entries;

    double GetXpoint() const { return point.x; }
    double GetYpoint() const { return point.y; }
    double GetZpoint() const { return point.z; }
    int NumEntries() const { return static_cast<int>(entries.size()); }
};

} // namespace Tarvex::Data
