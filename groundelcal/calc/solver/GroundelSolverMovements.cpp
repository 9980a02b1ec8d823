// Ground movements at every result point of one stage index: displacement points, lines,
// polylines and grids, specific and generic buildings, specific and generic utilities, rail
// tracks, and the merging of imported displacements.
#include "groundelcal/calc/GroundelCal.h"
#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace Tarvex
{

using Data::CDisplacementData;
using Data::CDisplacementGrid;
using Data::CDisplacementLine;
using Data::CDisplacementPoint;
using Data::CDisplacementPolyline;
using Data::CImportedDisplacement;
using Data::GeoDispResult;

namespace
{

// A component below this magnitude (1e-10 in single precision) is not stored: the result
// keeps its zero there.
constexpr double kStoreThreshold = static_cast<double>(1e-10f);
// The point formulas give millimetres; results are kept in metres.
constexpr double kMillimetre = 0.001;
// Points of a line or polyline computed together by one thread.
constexpr int kRunOfPoints = 64;
// Transects whose end points differ less than this in level are level.
constexpr double kLevel = 1e-4;

// Import-match marks: set by the base model's merge, and the solver's own re-marks.
constexpr int kImportMatched = 1;
constexpr int kSpecificUtilityMatch = 8;
constexpr int kGenericUtilityMatch = 16;
constexpr int kSpecificBuildingVerticalMatch = 32;

// A stage's sources for a family's points, made by the first unit that needs them and shared
// by every unit after it, on any thread: before, each run of points made its own. Making them
// can fail (a unit's fault, as before); they are then made again at the next unit that asks.
class CSharedSources
{
public:
    CSharedSources(const GroundelData& model, int stage) : m_model(model), m_stage(stage) {}

    const GroundelCal::CStageSources& Get()
    {
        if (!m_ready.load(std::memory_order_acquire))
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_sources)
            {
                m_sources.emplace(m_model, m_stage);
                m_ready.store(true, std::memory_order_release);
            }
        }
        return *m_sources;
    }

private:
    const GroundelData& m_model;
    const int m_stage;
    std::mutex m_mutex;
    std::atomic<bool> m_ready{false};
    std::optional<GroundelCal::CStageSources> m_sources;
};

void StoreAboveThreshold(GeoDispResult& r, double vertical, const double* horizontal, const double* principal)
{
    // Selections rather than branches: whether a component is stored is as good as random.
    const auto kept = [](double value, double scale, double old)
    { return std::fabs(value) > kStoreThreshold ? value * scale : old; };
    r.SetXdisplacement(kept(horizontal[0], kMillimetre, r.GetXdisplacement()));
    r.SetYdisplacement(kept(horizontal[1], kMillimetre, r.GetYdisplacement()));
    r.SetZdisplacement(kept(vertical, kMillimetre, r.GetZdisplacement()));
    r.SetMajorPrincipalStrain(kept(principal[0], 1.0, r.GetMajorPrincipalStrain()));
    r.SetMinorPrincipalStrain(kept(principal[1], 1.0, r.GetMinorPrincipalStrain()));
    r.SetPrincipalStrainAngle(kept(principal[2], 1.0, r.GetPrincipalStrainAngle()));
}

// The working arrays of the level points' routines, one set per thread.
struct SLevelArrays
{
    std::vector<Vec3<double>> positions; // a row's, as the caller places them
    std::vector<Vec3<double>> points;    // those outside the stage's excavations
    std::vector<Vec3<double>> candidates; // all of them, gathered from their results
    std::vector<char> inside;
    std::vector<unsigned char> outside;
    std::vector<int> surfaces;
    std::vector<double> values;
    std::vector<double> spread; // the values spread over the row (SpreadOverRow)
    // The values of the m-th point outside.
    std::size_t n = 0;
    const double* Vertical(std::size_t m) const { return values.data() + m; }
    const double* Horizontal(std::size_t m) const { return values.data() + n + 2 * m; }
    const double* Principal(std::size_t m) const { return values.data() + 3 * n + 3 * m; }
};

// Through a call, once per use of the arrays: in a shared library GCC asks the runtime for a
// thread-local variable's address again at every use, even through a reference to it.
[[gnu::noinline]] SLevelArrays& LevelArrays()
{
    thread_local SLevelArrays arrays;
    return arrays;
}

// Gives every point of the row its values, a point inside an excavation zeros: a.values then
// holds a.outside.size() points' values.
void SpreadOverRow(SLevelArrays& a)
{
    const std::size_t count = a.outside.size();
    if (a.n == count)
        return;
    std::vector<double>& spread = a.spread;
    spread.assign(6 * count, 0.0);
    for (std::size_t k = 0, m = 0; k < count; ++k)
    {
        if (!a.outside[k])
            continue;
        spread[k] = *a.Vertical(m);
        std::copy_n(a.Horizontal(m), 2, spread.data() + count + 2 * k);
        std::copy_n(a.Principal(m), 3, spread.data() + 3 * count + 3 * k);
        ++m;
    }
    a.values.swap(spread);
    a.n = count;
}

// What StoreAboveThreshold keeps of a fresh result: a component not stored is 0,
// displacements in metres.
constexpr Simd::SKeepAbove kFreshResult{kStoreThreshold, kMillimetre, 1.0};

// The movement and principal strains at the n points, all of them outside the stage's
// excavations, into a.values (see SLevelArrays): as the formulas give them, or as `keep` keeps
// them.
void FormulaValues(SLevelArrays& a, const GroundelCal::CStageSources& sources, int surfaceType,
                   const Vec3<double>* points, std::size_t n, const Simd::SKeepAbove* keep = nullptr)
{
    a.n = n;
    if (n == 0)
        return;
    a.surfaces.assign(n, surfaceType);
    // Every value is written by the formulas: the array is not cleared.
    if (a.values.size() < 6 * n)
        a.values.resize(6 * n);
    double* vertical = a.values.data();
    GroundelCal::tun21_(sources, static_cast<int>(n), points, a.surfaces.data(), vertical, vertical + n,
                        vertical + 3 * n, keep);
}

bool HasExcavations(const GroundelData& model)
{
    return model.NumPolygonalExcavations() + model.NumCircularExcavations() > 0;
}

// The movement and principal strains at positions[k], k < count, as CalcPointResult finds
// them one at a time: a point inside an excavation of the sources' stage gets none
// (a.outside[k] is 0). The points share the formulas' work that does not depend on the point.
void LevelValues(SLevelArrays& a, const GroundelData& model, const GroundelCal::CStageSources& sources,
                 int surfaceType, std::size_t count, const Vec3<double>* positions,
                 const Simd::SKeepAbove* keep = nullptr)
{
    a.outside.assign(count, 1);
    // Without excavations no point needs the test; and most rows lie clear of every
    // excavation, so that their points go to the formulas as they are.
    if (HasExcavations(model))
    {
        a.inside.resize(count);
        GroundelCal::InsideExcavations(sources, count, positions, a.inside.data());
        if (std::any_of(a.inside.begin(), a.inside.begin() + static_cast<std::ptrdiff_t>(count),
                        [](char inside) { return inside != 0; }))
        {
            a.points.clear();
            for (std::size_t k = 0; k < count; ++k)
            {
                if (a.inside[k])
                    a.outside[k] = 0;
                else
                    a.points.push_back(positions[k]);
            }
            FormulaValues(a, sources, surfaceType, a.points.data(), a.points.size(), keep);
            return;
        }
    }
    FormulaValues(a, sources, surfaceType, positions, count, keep);
}

// The movement and principal strains at each of `count` results (result(k) gives the k-th),
// at its position (see LevelValues).
template <class Result>
void CalcLevelPoints(const GroundelData& model, const GroundelCal::CStageSources& sources, int surfaceType,
                     std::size_t count, const Result& result)
{
    SLevelArrays& a = LevelArrays();
    a.candidates.clear();
    for (std::size_t k = 0; k < count; ++k)
        a.candidates.push_back(result(k).GetPoint());
    LevelValues(a, model, sources, surfaceType, count, a.candidates.data());
    for (std::size_t k = 0, m = 0; k < count && m < a.n; ++k)
    {
        if (a.outside[k])
        {
            StoreAboveThreshold(result(k), *a.Vertical(m), a.Horizontal(m), a.Principal(m));
            ++m;
        }
    }
}

void CalcLevelPoints(const GroundelData& model, const GroundelCal::CStageSources& sources, int surfaceType,
                     std::span<GeoDispResult* const> results)
{
    CalcLevelPoints(model, sources, surfaceType, results.size(),
                    [&](std::size_t k) -> GeoDispResult& { return *results[k]; });
}

// Labels a result of an item: name, point type and group. The name is a handle, looked up once
// per run of points rather than once per point.
void Label(GeoDispResult& r, GeoDispResult::NameHandle name, int type, int group)
{
    r.SetName(name);
    r.SetPointType(type);
    r.SetPointGroup(group);
}

// Inclined or vertical points: displacements only (no strains are found for them), every
// component kept, no excavation test.
void CalcInclinedPoints(const GroundelCal::CStageSources& sources, int surfaceType,
                        std::span<GeoDispResult* const> results)
{
    thread_local std::vector<Vec3<double>> points;
    thread_local std::vector<int> surfaces;
    thread_local std::vector<double> values;
    const std::size_t n = results.size();
    if (n == 0)
        return;
    points.clear();
    for (const GeoDispResult* r : results)
        points.push_back(r->GetPoint());
    surfaces.assign(n, surfaceType);
    values.assign(3 * n, 0.0);
    GroundelCal::tun28_(sources, static_cast<int>(n), points.data(), surfaces.data(), values.data());
    for (std::size_t k = 0; k < n; ++k)
    {
        GeoDispResult& r = *results[k];
        r.SetXdisplacement(values[3 * k] * kMillimetre);
        r.SetYdisplacement(values[3 * k + 1] * kMillimetre);
        r.SetZdisplacement(values[3 * k + 2] * kMillimetre);
    }
}

// Points of a transect, level or not by its end points.
void CalcTransectPoints(const GroundelData& model, const GroundelCal::CStageSources& sources,
                        std::span<GeoDispResult* const> results, bool level)
{
    if (level)
        CalcLevelPoints(model, sources, CDisplacementData::Surface, results);
    else
        CalcInclinedPoints(sources, CDisplacementData::Surface, results);
}

// j / n as the fraction of a line's length; 0 for a line without intervals.
double Fraction(int j, int n)
{
    return n > 0 ? static_cast<double>(j) / n : 0.0;
}

// D * j / e for j = 0 .. e, the places along a grid's extrusion, worked out once per thread
// for each grid size rather than once per row.
const std::vector<double>& ExtrusionPlaces(double D, int e)
{
    thread_local std::vector<double> places;
    thread_local double forD = 0.0;
    const bool sameD = std::bit_cast<std::uint64_t>(forD) == std::bit_cast<std::uint64_t>(D);
    if (places.size() != static_cast<std::size_t>(e) + 1 || !sameD)
    {
        places.resize(static_cast<std::size_t>(e) + 1);
        for (int j = 0; j <= e; ++j)
            places[static_cast<std::size_t>(j)] = D * Fraction(j, e);
        forD = D;
    }
    return places;
}

Vec3<double> LinePosition(const CDisplacementLine& line, int j)
{
    const int n = line.GetIntervalsAlongLine();
    const Vec3<double>& S = line.GetStart();
    const Vec3<double>& E = line.GetEnd();
    const double f = Fraction(j, n);
    return {S.x + (E.x - S.x) * f, S.y + (E.y - S.y) * f, S.z + (E.z - S.z) * f};
}

// A line with the geometry of another and none of its results.
CDisplacementLine GeometryCopy(const CDisplacementLine& line)
{
    CDisplacementLine copy(line.GetName());
    copy.SetStart(line.GetStart());
    copy.SetEnd(line.GetEnd());
    copy.SetIntervalsAlongLine(line.GetIntervalsAlongLine());
    copy.SetSurfaceType(line.GetSurfaceType());
    copy.SetCalculate(line.GetCalculate());
    return copy;
}

// The displacement item that a specific utility or building reads, only when it exists, is
// calculated and holds results at the stage: a run that skipped the data checks must not read
// results that were never made.
const CDisplacementData* ComputedItem(const GroundelData& model, bool polyline, int number, int stage)
{
    const int count = polyline ? model.NumDisplacementPolylines(false) : model.NumDisplacementLines(false);
    if (number < 1 || number > count)
        return nullptr;
    const CDisplacementData& item =
        polyline ? static_cast<const CDisplacementData&>(model.GetDisplacementPolyline(number))
                 : model.GetDisplacementLine(number);
    return item.GetCalculate() && item.NumResults(stage) > 0 ? &item : nullptr;
}

GeoDispResult NamedResult(const std::string& name, int type, int group)
{
    GeoDispResult r;
    Label(r, GeoDispResult::InternName(name), type, group);
    return r;
}

} // namespace

// ==================================================================== point routines

void GroundelSolver::CalcPointResult(GeoDispResult& result, const GroundelData& model, int stage,
                                     int surfaceType, bool /*flag*/) const
{
    GeoDispResult* one = &result;
    CalcLevelPoints(model, GroundelCal::CStageSources(model, stage), surfaceType,
                    std::span<GeoDispResult* const>(&one, 1));
}

void GroundelSolver::CalculateLinePointResult(GeoDispResult& result, const CDisplacementLine& line, int j,
                                              int stage) const
{
    result.SetPoint(LinePosition(line, j));
    if (line.IsHorizontal())
        CalcPointResult(result, *m_pModel, stage, line.GetSurfaceType(), false);
    else
    {
        GeoDispResult* one = &result;
        CalcInclinedPoints(GroundelCal::CStageSources(*m_pModel, stage), line.GetSurfaceType(),
                           std::span<GeoDispResult* const>(&one, 1));
    }
}

// ==================================================================== displacement items

void GroundelSolver::CalcGroundMovements_DisplacementPoints(int stage)
{
    GroundelData& model = *m_pModel;
    CSharedSources sources(model, stage);
    RunFamily(Progress::DisplacementPoints, stage, model.NumDisplacementPoints(false),
              [&](int i)
              {
                  CDisplacementPoint& point = model.GetDisplacementPoint(i);
                  if (!point.GetCalculate())
                      return 0;
                  GeoDispResult r = NamedResult(point.GetName(), GeoDispResult::DisplacementPointType, i);
                  r.SetPoint(point.GetPoint());
                  GeoDispResult* one = &r;
                  CalcLevelPoints(model, sources.Get(), point.GetSurfaceType(),
                                  std::span<GeoDispResult* const>(&one, 1));
                  point.SetResult(stage, 0, 0, r);
                  return 1;
              });
}

void GroundelSolver::CalcGroundMovements_DisplacementLines(int stage)
{
    GroundelData& model = *m_pModel;
    const int group = model.NumDisplacementPoints(false);
    CSharedSources sources(model, stage);
    RunFamilyUnits(
        Progress::DisplacementLines, stage, model.NumDisplacementLines(false),
        [&](int i)
        {
            CDisplacementLine& line = model.GetDisplacementLine(i);
            const int n = line.GetIntervalsAlongLine();
            if (!line.GetCalculate() || n < 0)
                return 0;
            line.PrepareResultRows(stage, n + 1); // every point's place, before the threads fill them
            return n / kRunOfPoints + 1;
        },
        [&](int i, int unit)
        {
            CDisplacementLine& line = model.GetDisplacementLine(i);
            const int first = unit * kRunOfPoints;
            const int last = std::min(line.GetIntervalsAlongLine(), first + kRunOfPoints - 1);
            const bool level = line.IsHorizontal();
            const GeoDispResult::NameHandle name = GeoDispResult::InternName(line.GetName());
            thread_local std::vector<GeoDispResult*> targets;
            targets.clear();
            for (int j = first; j <= last && !IsCancelled(); ++j)
            {
                GeoDispResult& r = *line.ResultRow(stage, j, 1);
                Label(r, name, GeoDispResult::DisplacementLineType, group + i);
                r.SetPoint(LinePosition(line, j));
                targets.push_back(&r);
            }
            if (level)
                CalcLevelPoints(model, sources.Get(), line.GetSurfaceType(),
                                std::span<GeoDispResult* const>(targets));
            else
                CalcInclinedPoints(sources.Get(), line.GetSurfaceType(),
                                   std::span<GeoDispResult* const>(targets));
        });
}

void GroundelSolver::CalcGroundMovements_DisplacementPolylines(int stage)
{
    GroundelData& model = *m_pModel;
    const int group = model.NumDisplacementPoints(false) + model.NumDisplacementLines(false);
    CSharedSources sources(model, stage);
    auto geometry = [&](const CDisplacementPolyline& item) -> const Data::CPolyline*
    {
        const int p = item.GetPolyline();
        if (p < 1 || p > model.NumPolylines() || model.GetPolyline(p).NumPoint() == 0)
            return nullptr;
        return &model.GetPolyline(p);
    };
    RunFamilyUnits(
        Progress::DisplacementPolylines, stage, model.NumDisplacementPolylines(false),
        [&](int i)
        {
            CDisplacementPolyline& item = model.GetDisplacementPolyline(i);
            const int n = item.GetIntervalsAlongLine();
            if (!item.GetCalculate() || n < 0 || !geometry(item))
                return 0;
            item.PrepareResultRows(stage, n + 1);
            return n / kRunOfPoints + 1;
        },
        [&](int i, int unit)
        {
            CDisplacementPolyline& item = model.GetDisplacementPolyline(i);
            const Data::CPolyline& polyline = *geometry(item);
            const int n = item.GetIntervalsAlongLine();
            const double L = polyline.Len(false);
            const int first = unit * kRunOfPoints;
            const int last = std::min(n, first + kRunOfPoints - 1);
            const GeoDispResult::NameHandle name = GeoDispResult::InternName(item.GetName());
            thread_local std::vector<GeoDispResult*> targets;
            targets.clear();
            for (int j = first; j <= last && !IsCancelled(); ++j)
            {
                // The last point at the length itself, so that rounding cannot put it past the end.
                const double distance = j == n ? L : L / n * j;
                Vec3<double> P;
                polyline.PointAt(distance, P);
                GeoDispResult& r = *item.ResultRow(stage, j, 1);
                Label(r, name, GeoDispResult::DisplacementPolylineType, group + i);
                r.SetPoint(P);
                targets.push_back(&r);
            }
            CalcLevelPoints(model, sources.Get(), item.GetSurfaceType(),
                            std::span<GeoDispResult* const>(targets));
        });
}

void GroundelSolver::CalcGroundMovements_DisplacementGrids(int stage)
{
    GroundelData& model = *m_pModel;
    const int group = model.NumDisplacementPoints(false) + model.NumDisplacementLines(false) +
                      model.NumDisplacementPolylines(false);
    // The stage's sources, made once for every row of every grid (with the first grid that is
    // computed), not at every row: for excavations that is most of a row's work away from them.
    std::optional<GroundelCal::CStageSources> sources;
    RunFamilyUnits(
        Progress::DisplacementGrids, stage, model.NumDisplacementGrids(false),
        [&](int i)
        {
            CDisplacementGrid& grid = model.GetDisplacementGrid(i);
            const int d = grid.GetIntervalsAlongLine();
            const int e = grid.GetIntervalsAlongExtrusion();
            if (!grid.GetCalculate() || d < 0 || e < 0)
                return 0;
            if (!sources)
                sources.emplace(model, stage);
            grid.PrepareResultRows(stage, d + 1); // the rows' places, before the threads fill them
            return d + 1;
        },
        [&](int i, int row)
        {
            CDisplacementGrid& grid = model.GetDisplacementGrid(i);
            const int d = grid.GetIntervalsAlongLine();
            const int e = grid.GetIntervalsAlongExtrusion();
            const double D = grid.GetExtrusionDistance();
            const Vec3<double>& S = grid.GetStart();
            const Vec3<double>& E = grid.GetEnd();
            const double fi = Fraction(row, d);
            SLevelArrays& a = LevelArrays();
            const std::size_t count = static_cast<std::size_t>(e) + 1;
            a.positions.resize(count);
            // The row's points differ only along the extrusion. (Each point is made whole in
            // registers: a coordinate set in a point in memory and the point then copied would
            // be read back in a wider piece than it was written, which stalls the copy.)
            const Vec3<double> across = {S.x + (E.x - S.x) * fi, S.y + (E.y - S.y) * fi, S.z + (E.z - S.z) * fi};
            const int direction = grid.GetExtrusionDirection();
            const int axis = direction == 0 || direction == 1 ? direction : 2; // any other is z
            const double from = axis == 0 ? S.x : axis == 1 ? S.y : S.z;
            const std::vector<double>& places = ExtrusionPlaces(D, e);
            for (std::size_t j = 0; j < count; ++j)
            {
                const double t = from + places[j];
                a.positions[j] = {axis == 0 ? t : across.x, axis == 1 ? t : across.y, axis == 2 ? t : across.z};
            }
            if (HasExcavations(model))
            {
                LevelValues(a, model, *sources, grid.GetSurfaceType(), count, a.positions.data(),
                            &kFreshResult);
                SpreadOverRow(a);
            }
            else
            {
                FormulaValues(a, *sources, grid.GetSurfaceType(), a.positions.data(), count, &kFreshResult);
            }
            GeoDispResult labels;
            Label(labels, GeoDispResult::InternName(grid.GetName()), GeoDispResult::GridPointType, group + i);
            // Every record of the row is written whole by WriteRecords: the row is not cleared.
            GeoDispResult::WriteRecords(grid.UnsetResultRow(stage, row, e + 1), count, labels, a.positions.data(),
                                        a.Vertical(0), a.Horizontal(0), a.Principal(0));
        });
}

// ==================================================================== assessed elements

void GroundelSolver::CalcGroundMovements_BuildingsSpecific(int stage)
{
    GroundelData& model = *m_pModel;
    const double tolerance = ImportedDisplacementTolerance();
    const int count = model.NumSpecificBuildings();
    RunFamily(
        Progress::SpecificBuildings, stage, count,
        [&](int b)
        {
            CSpecificBuilding& building = model.GetSpecificBuilding(b);
            const CDisplacementData* item = ComputedItem(model, false, building.GetLine(), stage);
            if (!item)
                return 0;
            const CDisplacementLine& line = static_cast<const CDisplacementLine&>(*item);
            const int n = line.GetIntervalsAlongLine();
            const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
            const int offsets = properties.NumberOfVerticalOffsets();

            std::vector<CDisplacementLine> copies;
            copies.reserve(static_cast<std::size_t>(offsets));
            for (int k = 0; k < offsets; ++k)
            {
                CDisplacementLine copy = GeometryCopy(line);
                copy.MoveBy({0.0, 0.0, properties.GetVerticalOffset(k + 1)});
                copy.SetResult(stage, n, 0, GeoDispResult());
                for (int j = 0; j <= n; ++j)
                {
                    if (IsCancelled())
                        return 0;
                    GeoDispResult r;
                    CalculateLinePointResult(r, copy, j, stage);
                    copy.SetResult(stage, j, 0, r);
                }
                copies.push_back(std::move(copy));
            }
            if (model.NumImportedDisplacementsSets() > 0)
            {
                for (int set : model.ImportedSetsToInclude(stage))
                {
                    std::vector<CImportedDisplacement> imported =
                        model.GetImportedDisplacementsSet(set).GetDisplacements();
                    Data::SinkelGroundelData::Add_Imported_Displacements_To_Disp_Lines(stage, imported,
                                                                                       copies, tolerance);
                }
            }
            for (int k = 0; k < offsets; ++k)
            {
                for (int j = 0; j <= n; ++j)
                {
                    GeoDispResult r = copies[static_cast<std::size_t>(k)].GetResultFromPosition(stage, j, 0);
                    if (r.GetImportMatch() == kImportMatched)
                        r.SetImportMatch(kSpecificBuildingVerticalMatch);
                    building.SetVerticalMovementResult(stage, k, j + 1, r);
                }
            }
            for (int j = 0; j <= n; ++j)
                building.SetHorizontalMovementResult(stage, j + 1, line.GetResultFromPosition(stage, j, 0));
            return 1;
        });
    for (int b = 1; b <= count; ++b)
    {
        const CSpecificBuilding& building = model.GetSpecificBuilding(b);
        if (const CDisplacementData* item = ComputedItem(model, false, building.GetLine(), stage))
            WriteExactVerticalImportMatchesToImportedDisplacementsForSpecificBuilding(
                b, stage, building.GetBuildingDamageProperties().NumberOfVerticalOffsets(),
                static_cast<const CDisplacementLine&>(*item).GetIntervalsAlongLine());
    }
}

void GroundelSolver::WriteExactVerticalImportMatchesToImportedDisplacementsForSpecificBuilding(int building,
                                                                                               int stage,
                                                                                               int offsets,
                                                                                               int intervals)
{
    GroundelData& model = *m_pModel;
    if (model.NumImportedDisplacementsSets() == 0)
        return;
    const double tolerance = ImportedDisplacementTolerance();
    const CSpecificBuilding& b = model.GetSpecificBuilding(building);
    for (int set : model.ImportedSetsToInclude(stage))
    {
        std::vector<CImportedDisplacement> imported =
            model.GetImportedDisplacementsSet(set).GetDisplacements();
        for (int k = 0; k < offsets; ++k)
        {
            // Every stored point of the line, positions 1 to n + 1.
            for (int j = 1; j <= intervals + 1; ++j)
            {
                if (!b.VerticalMovementResultExists(stage, k, j))
                    continue;
                const GeoDispResult& r = b.GetVerticalMovementResult(stage, k, j);
                if ((r.GetImportMatch() & kSpecificBuildingVerticalMatch) == 0)
                    continue;
                for (CImportedDisplacement& d : imported)
                {
                    using Data::SinkelGroundelData;
                    if (SinkelGroundelData::CoordinatesMatch(d.GetXpoint(), r.GetXpoint(), tolerance) &&
                        SinkelGroundelData::CoordinatesMatch(d.GetYpoint(), r.GetYpoint(), tolerance) &&
                        SinkelGroundelData::CoordinatesMatch(d.GetZpoint(), r.GetZpoint(), tolerance))
                        d.SetImportMatch(kSpecificBuildingVerticalMatch);
                }
            }
        }
        model.GetImportedDisplacementsSet(set).SetDisplacements(imported);
    }
}

void GroundelSolver::CalcGroundMovements_BuildingsGeneric(int stage)
{
    GroundelData& model = *m_pModel;
    CSharedSources sources(model, stage);
    RunFamily(Progress::GenericBuildings, stage, model.NumGenericBuildings(),
              [&](int b)
              {
                  CGenericBuilding& building = model.GetGenericBuilding(b);
                  const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
                  std::vector<GeoDispResult*> targets;
                  for (int t = 1; t <= building.NumTransects(); ++t)
                  {
                      CBuildingTransect& transect = building.GetTransect(t);
                      const int positions = transect.NumberOfPoints(stage);
                      const bool level =
                          positions <= 1 ||
                          std::fabs(transect.GetZ(stage, 1) - transect.GetZ(stage, positions)) < kLevel;
                      targets.clear();
                      for (int j = 1; j <= positions; ++j)
                      {
                          if (IsCancelled())
                              return 0;
                          targets.push_back(&transect.GetHorizontalMovementResult(stage, j));
                      }
                      CalcTransectPoints(model, sources.Get(), targets, level);
                      for (int k = 0; k < offsets; ++k)
                      {
                          targets.clear();
                          for (int l = 1; l <= positions; ++l)
                          {
                              if (IsCancelled())
                                  return 0;
                              if (transect.VerticalMovementResultExists(stage, k, l))
                                  targets.push_back(&transect.GetVerticalMovementResult(stage, k, l));
                          }
                          CalcTransectPoints(model, sources.Get(), targets, level);
                      }
                  }
                  return building.NumTransects();
              });
}

void GroundelSolver::CalcGroundMovements_UtilitiesSpecific(int stage)
{
    GroundelData& model = *m_pModel;
    RunFamily(Progress::SpecificUtilities, stage, model.NumSpecificUtilities(),
              [&](int u)
              {
                  CSpecificUtility& utility = model.GetSpecificUtility(u);
                  const bool polyline =
                      utility.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE;
                  const CDisplacementData* item = ComputedItem(
                      model, polyline,
                      polyline ? utility.GetDisplacementPolyline() : utility.GetDisplacementLine(), stage);
                  if (!item)
                      return 0;
                  const int count = item->NumResults(stage);
                  for (int k = 0; k < count; ++k)
                  {
                      GeoDispResult r = item->GetResultFromPosition(stage, k, 0);
                      if (r.GetImportMatch() == kImportMatched)
                          r.SetImportMatch(kSpecificUtilityMatch);
                      utility.SetHorizontalMovementResult(stage, k + 1, r);
                  }
                  return 1;
              });
}

void GroundelSolver::CalcGroundMovements_UtilitiesGeneric(int stage)
{
    GroundelData& model = *m_pModel;
    CSharedSources sources(model, stage);
    RunFamily(Progress::GenericUtilities, stage, model.NumGenericUtilities(),
              [&](int u)
              {
                  CGenericUtility& utility = model.GetGenericUtility(u);
                  std::vector<GeoDispResult*> targets;
                  for (int t = 1; t <= utility.NumTransects(); ++t)
                  {
                      CUtilityTransect& transect = utility.GetTransect(t);
                      const int positions =
                          std::min(utility.GetDispPoints(), transect.NumHorizontalMovementResults(stage));
                      const bool level =
                          positions <= 1 ||
                          std::fabs(transect.GetZ(stage, 1) - transect.GetZ(stage, positions)) < kLevel;
                      targets.clear();
                      for (int k = 1; k <= positions; ++k)
                      {
                          if (IsCancelled())
                              return 0;
                          targets.push_back(&transect.GetHorizontalMovementResult(stage, k));
                      }
                      CalcTransectPoints(model, sources.Get(), targets, level);
                      for (GeoDispResult* r : targets)
                      {
                          if (r->GetImportMatch() == kImportMatched)
                              r->SetImportMatch(kGenericUtilityMatch);
                      }
                  }
                  return utility.NumTransects();
              });
}

void GroundelSolver::CalcGroundMovements_RailTracks(int stage)
{
    GroundelData& model = *m_pModel;
    CSharedSources sources(model, stage);
    RunFamily(Progress::RailTracks, stage, model.NumRailTracks(),
              [&](int n)
              {
                  CRailTrack& track = model.GetRailTrack(n);
                  std::vector<CRailTrack::SRailResult> positions;
                  model.GetRailTrackResultsPositions(n, positions);
                  std::vector<GeoDispResult*> targets;
                  for (CRailTrack::SRailResult& p : positions)
                  {
                      if (p.m_bCantValid)
                          for (GeoDispResult& r : p.m_CantPoints)
                              targets.push_back(&r);
                      for (int base = 0; base < 2; ++base)
                      {
                          if (!p.m_bTwistValid[base])
                              continue;
                          for (auto& end : p.m_TwistPoints[base])
                              for (GeoDispResult& r : end)
                                  targets.push_back(&r);
                      }
                  }
                  CalcLevelPoints(model, sources.Get(), track.GetSurfaceType(), targets);
                  track.SetResults(stage, positions);
                  return 1;
              });
}

// ==================================================================== imported displacements

void GroundelSolver::AddImportedDisplacementsToResults(int stage, bool toDisplacementData,
                                                       bool toUtilitiesBuildingsRails, double tolerance)
{
    GroundelData& model = *m_pModel;
    if (model.NumImportedDisplacementsSets() == 0)
        return;
    SendStageMsg(Progress::ImportedDisplacements, stage);
    for (int set : model.ImportedSetsToInclude(stage))
    {
        if (toDisplacementData)
            model.AddImportedDisplacementsToResults(stage, set, tolerance);
        if (toUtilitiesBuildingsRails)
            model.AddImportedDisplacementsToUtilsBuildsRails(stage, set);
    }
    SendTicks(1);
}

} // namespace Tarvex
