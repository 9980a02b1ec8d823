#pragma once

#include "tvdata/geometry/Vec.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

// One result point: where it is, what it is, and the movement computed (or imported) there.
// Everything is SI: metres, radians, strains as plain ratios.
class GeoDispResult
{
public:
    // Point types.
    enum EPointType
    {
        NoType = 0,
        DisplacementPointType = 1,
        DisplacementLineType = 2,
        GridPointType = 3,
        DisplacementPolylineType = 4
    };

    // JSON name ids of the stored form.
    static constexpr int kObjectId = 254;
    static constexpr int kXId = 1823;
    static constexpr int kYId = 1827;
    static constexpr int kZId = 1831;

    GeoDispResult() = default;
    GeoDispResult(double x, double y, double z) : m_point(x, y, z) {}

    static int GetVersion() { return 1; }

    double GetXpoint() const { return m_point.x; }
    double GetYpoint() const { return m_point.y; }
    double GetZpoint() const { return m_point.z; }
    void SetXpoint(double v) { m_point.x = v; }
    void SetYpoint(double v) { m_point.y = v; }
    void SetZpoint(double v) { m_point.z = v; }
    Vec3<double> GetPoint() const { return m_point; }
    void SetPoint(const Vec3<double>& p) { m_point = p; }
    void SetPoint(double x, double y, double z) { m_point = {x, y, z}; }

    double GetXdisplacement() const { return m_disp.x; }
    double GetYdisplacement() const { return m_disp.y; }
    double GetZdisplacement() const { return m_disp.z; }
    void SetXdisplacement(double v) { m_disp.x = v; }
    void SetYdisplacement(double v) { m_disp.y = v; }
    void SetZdisplacement(double v) { m_disp.z = v; }
    Vec3<double> GetDisplacement() const { return m_disp; }
    void SetDisplacement(const Vec3<double>& d) { m_disp = d; }

    double GetMajorPrincipalStrain() const { return m_major; }
    double GetMinorPrincipalStrain() const { return m_minor; }
    double GetPrincipalStrainAngle() const { return m_angle; }
    void SetMajorPrincipalStrain(double v) { m_major = v; }
    void SetMinorPrincipalStrain(double v) { m_minor = v; }
    void SetPrincipalStrainAngle(double v) { m_angle = v; }

    // Every point of an item carries the item's name, so a name is kept once for the whole
    // process and each point holds only a number for it: a large grid's results then cost the
    // numbers they keep, and labelling a point copies no text.
    using NameHandle = std::uint32_t;
    // The handle of a name; equal names give equal handles, the empty name 0. Safe from any
    // thread.
    static NameHandle InternName(const std::string& n);
    // The name of a handle that InternName gave (or 0); safe while other threads intern names.
    static const std::string& NameText(NameHandle n);
    const std::string& GetName() const { return NameText(m_name); }
    NameHandle GetNameHandle() const { return m_name; }
    void SetName(const std::string& n) { m_name = InternName(n); }
    void SetName(NameHandle n) { m_name = n; }
    int GetPointType() const { return m_pointType; }
    void SetPointType(int t) { m_pointType = t; }
    int GetPointGroup() const { return m_pointGroup; }
    void SetPointGroup(int g) { m_pointGroup = g; }
    int GetImportMatch() const { return m_importMatch; }
    void SetImportMatch(int m) { m_importMatch = m; }

    // Movements and strains back to zero, import match cleared; position and labels stay.
    void ClearResult();

    // Makes records [0, n) of `out` whole: record k at points[k], displaced by (horizontal[2k],
    // horizontal[2k + 1], vertical[k]), with principal strains principal[3k .. 3k + 2] (major,
    // minor, angle), and name, type, group and import match as in `labels`. Every byte of the
    // records is written, so `out` may be memory never set. The records are written whole and
    // past the caches: the rows of a large grid are many times the cache, nothing reads them
    // while the run fills them, and written a field at a time each line would first be read in
    // from memory only to be overwritten. Writes past the caches are not ordered with other
    // writes: other threads may read the records once this thread has called FinishWrites
    // and then synchronised with them as usual.
    static void WriteRecords(GeoDispResult* out, std::size_t n, const GeoDispResult& labels,
                             const Vec3<double>* points, const double* vertical, const double* horizontal,
                             const double* principal);
    // The same with stores of at most `storeWidth` bytes (16, 32 or 64; no wider than the
    // machine has), so that each way of writing can be checked on any machine.
    static void WriteRecords(GeoDispResult* out, std::size_t n, const GeoDispResult& labels,
                             const Vec3<double>* points, const double* vertical, const double* horizontal,
                             const double* principal, std::size_t storeWidth);

    // Makes the records this thread has written with WriteRecords visible before anything it
    // writes after: once per batch of rows, not per row, since it waits until they have all
    // reached memory.
    static void FinishWrites();

    // The stored form: in JSON an object with id 254 (read from the current object when the
    // caller has already made that object current); in binary the values in order.
    // `version` -1 means the current version.
    void Write(FileIO::CDataFile& file, int version = -1) const;
    GeoDispResult& Read(const FileIO::CDataFile& file, int version = -1);

    bool operator==(const GeoDispResult&) const = default;

private:
    Vec3<double> m_point;
    Vec3<double> m_disp;
    double m_major = 0.0;
    double m_minor = 0.0;
    double m_angle = 0.0;
    NameHandle m_name = 0;
    int m_pointType = NoType;
    int m_pointGroup = 0;
    int m_importMatch = 0;
};

} // namespace Tarvex::Data
