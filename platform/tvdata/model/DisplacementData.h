#pragma once

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Entity.h"
#include "tvdata/model/GeoDispResult.h"
#include "tvdata/model/ResultMemory.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

// Common part of the displacement items (points, lines, polylines, grids): display flags,
// the surface type of the displacements asked for, whether they are to be calculated, and
// the results per stage index at the item's locations (i along the item, j across it).
class CDisplacementData : public NamedEntity
{
public:
    enum ESurfaceType
    {
        Surface = 0,
        SubSurface = 1
    };

    explicit CDisplacementData(const std::string& name = std::string());
    [[nodiscard]] CDisplacementData* Clone() const override = 0;

    static std::string StringifySurfaceType(ESurfaceType type); // "Surface", "Sub-surface"
    // Unknown texts read as Surface.
    static ESurfaceType GetSurfaceTypeFromCStr(const std::string& text);

    ESurfaceType GetSurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(ESurfaceType t) { m_surfaceType = t; }
    bool GetCalculate() const { return m_bCalculate; }
    void SetCalculate(bool b) { m_bCalculate = b; }
    bool GetShow() const { return m_bShow; }
    void SetShow(bool b) { m_bShow = b; }
    bool GetLabel() const { return m_bLabel; }
    void SetLabel(bool b) { m_bLabel = b; }

    // Locations along the item (intervals + 1) and across it (1 but for grids), counted in 64
    // bits: an interval count of the largest int still has its real number of locations.
    virtual std::uint64_t NumLocationsI() const = 0;
    virtual std::uint64_t NumLocationsJ() const { return 1; }
    // The same as ints, held at the largest int where the count would not fit (the analysis
    // checks refuse such an item before anything is sized or walked by it).
    int NumI() const { return ClampedToInt(NumLocationsI()); }
    int NumJ() const { return ClampedToInt(NumLocationsJ()); }
    // NumI * NumJ, held at the largest int where the product would not fit (the analysis
    // checks refuse such an item before anything is sized by it).
    int NumDisplacementLocations(bool /*all*/ = true) const;
    // NumI * NumJ without overflow, for the checks of what an analysis would store.
    std::uint64_t NumResultLocations() const;

    // ---- results, indexed [stage index][i][j]
    // Sizes the store for `stages` stage indices; results already held for lower stage
    // indices are kept.
    void ResizeResults(int stages);
    int NumResultStages() const { return static_cast<int>(m_results.size()); }
    // Stores a copy, growing the store to hold (stage, i, j). Negative indices are ignored.
    void SetResult(int stage, int i, int j, const GeoDispResult& result);
    // A default result for a position that holds none.
    const GeoDispResult& GetResultFromPosition(int stage, int i, int j) const;
    bool HasResult(int stage, int i, int j) const;
    // All results of a stage index, i-major; empty for a stage index without results.
    std::vector<GeoDispResult> GetResults(int stage) const;
    // The same results in the same order, visited where they are held: a million-point grid is
    // not copied to be read once.
    template <class Visit>
    void ForEachResult(int stage, Visit&& visit) const
    {
        if (stage < 0 || static_cast<std::size_t>(stage) >= m_results.size())
            return;
        for (const auto& row : m_results[static_cast<std::size_t>(stage)])
            for (const GeoDispResult& r : row)
                visit(r);
    }
    // The smallest and largest finite value(result) of the stage index's results folded into
    // lo and hi; a big item's rows are read on several threads (`value` is called from them).
    // Min and max do not depend on the order they are read in: the answer is the one-thread one.
    void ResultRange(int stage, double (*value)(const GeoDispResult&, int), int type, bool absolute, double& lo,
                     double& hi) const;
    // The same over the stage indices first .. last (those the item has), as one read.
    void ResultRange(int first, int last, double (*value)(const GeoDispResult&, int), int type, bool absolute,
                     double& lo, double& hi) const;
    int NumResults(int stage) const;
    // Result points of the item in one stage index: its locations, i-major. The flags are the
    // maker's (all points, calculated only) and change nothing here.
    int NumResultsPerStage(bool /*all*/ = true, bool /*calculatedOnly*/ = false) const
    {
        return NumDisplacementLocations();
    }
    // Result point k (0-based, i-major) of a stage index; a default result where none is held.
    const GeoDispResult& GetResultFromIndex(int stage, int k) const;
    bool HasResultAtIndex(int stage, int k) const;
    // Whether some result is stored at the stage index (-1: at any).
    bool ResultsExist(int stage) const;
    // No result remains. The memory of the rows is kept, for PrepareResultRows to hand to the
    // next analysis run: a run fills the same rows again, and reusing them spares it asking
    // the system for (and clearing) fresh pages for every result.
    void DeleteResults();

    // ---- filling in place (the analysis run)
    // On one thread, before the rows are filled: makes rows 0 .. rows - 1 of the stage index
    // exist and gives those that hold no memory yet the memory of rows deleted earlier.
    void PrepareResultRows(int stage, int rows);
    // Row i of the stage index as `columns` default results to fill in place, growing the store
    // as SetResult does; returns its first result. Threads may fill different rows of one stage
    // index at once when PrepareResultRows has made them exist.
    GeoDispResult* ResultRow(int stage, int i, int columns);
    // The same row as `columns` results that hold anything yet: the caller assigns each of
    // them whole before anything reads it. A row filled so is written once, not cleared first.
    GeoDispResult* UnsetResultRow(int stage, int i, int columns);

    // ---- stored form. bInput: the item itself; bResults: its results as well. Writer and
    // reader must be given the same flags (the reader also accepts a record without results).
    // The results come in one of two layouts:
    //  - ResultRecords: one record per result with its stage index, i and j (the sibling
    //    products' files);
    //  - ResultRows: per stage index its rows, each row its results' values in one run of
    //    doubles and their labels in runs (model files). Linear in the results both ways, and
    //    the number of stage indices is kept, empty ones included.
    // A binary reader must be told the layout; a JSON reader takes either, whatever it is told.
    enum EResultsLayout
    {
        ResultRecords = 0,
        ResultRows = 1
    };
    void Write(FileIO::CDataFile& file, bool bInput = true, bool bResults = false,
               EResultsLayout layout = ResultRecords) const;
    // version: the module version the record was stored with; -1 for the current one (and JSON).
    CDisplacementData& Read(const FileIO::CDataFile& file, bool bInput = true, bool bResults = true,
                            int version = -1, EResultsLayout layout = ResultRecords);

protected:
    // intervals + 1 locations; none for a negative count.
    static std::uint64_t LocationsOf(int intervals)
    {
        return intervals < 0 ? 0 : static_cast<std::uint64_t>(intervals) + 1;
    }
    static int ClampedToInt(std::uint64_t count)
    {
        constexpr int most = std::numeric_limits<int>::max();
        return count > static_cast<std::uint64_t>(most) ? most : static_cast<int>(count);
    }

    CDisplacementData(const CDisplacementData&) = default;
    CDisplacementData& operator=(const CDisplacementData&) = default;
    // Moves hand over the results: a large grid read from a file is not copied into the model.
    CDisplacementData(CDisplacementData&&) = default;
    CDisplacementData& operator=(CDisplacementData&&) = default;

    virtual void WriteGeometry(FileIO::CDataFile& file) const = 0;
    virtual void ReadGeometry(const FileIO::CDataFile& file, int version) = 0;

private:
    void WriteResultRecords(FileIO::CDataFile& file) const;
    void WriteResultRows(FileIO::CDataFile& file) const;
    void ReadResultRecords(const FileIO::CDataFile& file, bool keep);
    void ReadResultRows(const FileIO::CDataFile& file, bool keep);
    ESurfaceType m_surfaceType = Surface;
    bool m_bCalculate = true;
    bool m_bShow = true;
    bool m_bLabel = false;
    using Row = std::vector<GeoDispResult, CResultRowAllocator<GeoDispResult>>;
    // Row i of the stage index, made to exist and emptied (its memory kept).
    Row& GrownRow(int stage, int i);
    std::vector<std::vector<Row>> m_results;
    // Emptied rows whose memory the next run reuses, each stage index's as a whole (the rows in
    // their places, so that a run of as many rows takes them back without a row moved or the
    // list of rows made again), and single rows; a copy of the item starts without any.
    struct SSpareRows
    {
        std::vector<std::vector<Row>> stages;
        std::vector<Row> rows;
        SSpareRows() = default;
        SSpareRows(const SSpareRows&) {}
        SSpareRows(SSpareRows&&) = default;
        SSpareRows& operator=(const SSpareRows&) { return *this; }
        SSpareRows& operator=(SSpareRows&&) = default;
    } m_spare;
};

class CDisplacementPoint : public CDisplacementData
{
public:
    static int GetVersion() { return 1; }
    explicit CDisplacementPoint(const std::string& name = "Point #") : CDisplacementData(name) {}
    [[nodiscard]] CDisplacementPoint* Clone() const override { return new CDisplacementPoint(*this); }

    const Vec3<double>& GetPoint() const { return m_point; }
    void SetPoint(const Vec3<double>& p) { m_point = p; }
    std::uint64_t NumLocationsI() const override { return 1; }

protected:
    void WriteGeometry(FileIO::CDataFile& file) const override;
    void ReadGeometry(const FileIO::CDataFile& file, int version) override;

private:
    Vec3<double> m_point;
};

// A straight line with result points at fractions j/n of it (n intervals).
class CDisplacementLine : public CDisplacementData
{
public:
    // 2: the interpolate flag is stored (version 1 records read it as set).
    static int GetVersion() { return 2; }
    explicit CDisplacementLine(const std::string& name = "Line #") : CDisplacementData(name) {}
    [[nodiscard]] CDisplacementLine* Clone() const override { return new CDisplacementLine(*this); }

    const Vec3<double>& GetStart() const { return m_start; }
    const Vec3<double>& GetEnd() const { return m_end; }
    void SetStart(const Vec3<double>& p) { m_start = p; }
    void SetEnd(const Vec3<double>& p) { m_end = p; }
    int GetIntervalsAlongLine() const { return m_intervals; }
    void SetIntervalsAlongLine(int n) { m_intervals = n; }
    // Plan length (bPlan true) or length in space (false).
    double GetLength(bool bPlan) const;
    // Both ends at one level (within 1e-6).
    bool IsHorizontal() const;
    // The higher of the two ends' levels.
    double GetZmax() const { return m_start.z > m_end.z ? m_start.z : m_end.z; }
    // Moves both ends by d.
    void MoveBy(const Vec3<double>& d);
    // Location i of NumI: start + (end - start) * i / n.
    Vec3<double> GetLocation(int i) const;
    std::uint64_t NumLocationsI() const override { return LocationsOf(m_intervals); }
    // Whether imported displacements are interpolated onto the line's points.
    bool GetInterpolate_Imported_Displacement() const { return m_bInterpolate; }
    void SetInterpolate_Imported_Displacement(bool b) { m_bInterpolate = b; }

protected:
    void WriteGeometry(FileIO::CDataFile& file) const override;
    void ReadGeometry(const FileIO::CDataFile& file, int version) override;

private:
    Vec3<double> m_start;
    Vec3<double> m_end{10.0, 0.0, 0.0};
    int m_intervals = 10;
    bool m_bInterpolate = true;
};

// Result points along a plan polyline of the model (by its 1-based number), at equal steps.
class CDisplacementPolyline : public CDisplacementData
{
public:
    // 2: the interpolate flag is stored (version 1 records read it as set).
    static int GetVersion() { return 2; }
    explicit CDisplacementPolyline(const std::string& name = "Polyline #") : CDisplacementData(name) {}
    [[nodiscard]] CDisplacementPolyline* Clone() const override { return new CDisplacementPolyline(*this); }

    int GetPolyline() const { return m_polyline; }
    void SetPolyline(int n) { m_polyline = n; }
    int GetIntervalsAlongLine() const { return m_intervals; }
    void SetIntervalsAlongLine(int n) { m_intervals = n; }
    std::uint64_t NumLocationsI() const override { return LocationsOf(m_intervals); }
    // Whether imported displacements are interpolated onto the result points.
    bool GetInterpolate_Imported_Displacement() const { return m_bInterpolate; }
    void SetInterpolate_Imported_Displacement(bool b) { m_bInterpolate = b; }

protected:
    void WriteGeometry(FileIO::CDataFile& file) const override;
    void ReadGeometry(const FileIO::CDataFile& file, int version) override;

private:
    int m_polyline = 1;
    int m_intervals = 10;
    bool m_bInterpolate = true;
};

// A line extruded along x (0), y (1) or z (any other value) by a distance: rows along the
// line, columns along the extrusion.
class CDisplacementGrid : public CDisplacementData
{
public:
    static int GetVersion() { return 1; }
    explicit CDisplacementGrid(const std::string& name = "Grid #") : CDisplacementData(name) {}
    [[nodiscard]] CDisplacementGrid* Clone() const override { return new CDisplacementGrid(*this); }

    // "Global X", "Global Y", "Global Z" for 0, 1 and any other direction.
    static std::string StringifyExtrusionDirection(int direction);

    const Vec3<double>& GetStart() const { return m_start; }
    const Vec3<double>& GetEnd() const { return m_end; }
    void SetStart(const Vec3<double>& p) { m_start = p; }
    void SetEnd(const Vec3<double>& p) { m_end = p; }
    int GetIntervalsAlongLine() const { return m_intervalsLine; }
    void SetIntervalsAlongLine(int n) { m_intervalsLine = n; }
    int GetIntervalsAlongExtrusion() const { return m_intervalsExtrusion; }
    void SetIntervalsAlongExtrusion(int n) { m_intervalsExtrusion = n; }
    double GetExtrusionDistance() const { return m_extrusionDistance; }
    void SetExtrusionDistance(double d) { m_extrusionDistance = d; }
    int GetExtrusionDirection() const { return m_extrusionDirection; }
    void SetExtrusionDirection(int d) { m_extrusionDirection = d; }
    // Location of row i, column j.
    Vec3<double> GetLocation(int i, int j) const;
    // The two corner levels: the line's start and the far corner of the extrusion.
    double GetCornerLevel(int corner) const;

    std::uint64_t NumLocationsI() const override { return LocationsOf(m_intervalsLine); }
    std::uint64_t NumLocationsJ() const override { return LocationsOf(m_intervalsExtrusion); }

protected:
    void WriteGeometry(FileIO::CDataFile& file) const override;
    void ReadGeometry(const FileIO::CDataFile& file, int version) override;

private:
    Vec3<double> m_start;
    Vec3<double> m_end{10.0, 0.0, 0.0};
    int m_intervalsLine = 10;
    int m_intervalsExtrusion = 10;
    double m_extrusionDistance = 10.0;
    int m_extrusionDirection = 1;
};

} // namespace Tarvex::Data
