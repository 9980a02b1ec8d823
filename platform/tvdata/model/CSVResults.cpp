// The CSV results sections of the displacement model and the model's handling of imported
// displacement sets as whole sets (adding, finding and removing duplicates).

#include "tvdata/geometry/Contour.h"
#include "tvdata/model/Settings.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Tarvex::Data
{

namespace
{

// Shortest text that reads back to the same double, C locale.
std::string Real(double v)
{
    return fmt::format("{}", v);
}

// Ends a result line. Without the stage reference the column is left out altogether, comma
// included, so the line has one field fewer. The number written is the stage index, counted from
// 0.
void AppendStage(std::string& out, int stage, const SinkelGroundelData::SCSVExportData& selection)
{
    if (!selection.m_bOmitStageReference)
    {
        out += ',';
        out += std::to_string(stage);
    }
    out += '\n';
}

// A negative selected stage means every stage; 0 selects the first one.
bool WantsStage(const SinkelGroundelData::SCSVExportData& selection, int stage)
{
    return selection.m_iStage < 0 || selection.m_iStage == stage;
}

} // namespace

// The set is appended after the existing ones with its entries unfiltered; duplicates stay until
// DeleteDuplicatesInImportedDisplacementSet is called for it.
void SinkelGroundelData::AddImportedDispacementSet(const std::vector<CImportedDisplacement>& entries,
                                                   const std::string& name, const std::string& fileName)
{
    CImportedDisplacementsSet set(name);
    set.SetDisplacements(entries);
    set.SetFileName(fileName);
    m_importedSets.push_back(std::move(set));
}

// Sets are numbered from 1, and a number outside the list gives false. The points pass through a
// fresh filter in stored order, and the first one refused settles the answer.
bool SinkelGroundelData::AnyDuplicatesInImportedDisplacementSet(int n, double tolerance) const
{
    if (n < 1 || n > NumImportedDisplacementsSets())
    {
        return false;
    }
    CDuplicateFilter filter(tolerance);
    for (const CImportedDisplacement& d : GetImportedDisplacementsSet(n).GetDisplacements())
    {
        if (!filter.Accept(d.GetPoint()))
        {
            return true;
        }
    }
    return false;
}

// Uses the same filter and order as the check above, so for equal tolerance the two agree.
// Accepted entries keep their order; a set number outside the list removes nothing and returns 0.
int SinkelGroundelData::DeleteDuplicatesInImportedDisplacementSet(int n, double tolerance)
{
    if (n < 1 || n > NumImportedDisplacementsSets())
    {
        return 0;
    }
    CImportedDisplacementsSet& set = GetImportedDisplacementsSet(n);
    CDuplicateFilter filter(tolerance);
    // Survivors are collected apart because the loop is still reading the set's own entries.
    std::vector<CImportedDisplacement> kept;
    kept.reserve(set.GetDisplacements().size());
    for (const CImportedDisplacement& d : set.GetDisplacements())
    {
        if (filter.Accept(d.GetPoint()))
        {
            kept.push_back(d);
        }
    }
    // Must be counted before SetDisplacements replaces the entries: with 5 entries and 3 kept this
    // gives 2, whereas afterwards the set would hold only the kept ones.
    const int removed = set.NumDisplacements() - static_cast<int>(kept.size());
    set.SetDisplacements(kept);
    return removed;
}

// Adds to the caller's set without clearing it, so kinds gathered earlier remain.
void SinkelGroundelData::DispResultTypes(std::set<int>& kinds) const
{
    kinds.insert(0);
}

// Appends one line per contour segment for each selected grid and wanted stage. False is not a
// failure to write: it says that for at least one grid and stage the selected levels could not be
// used and the defaults were tried instead.
bool SinkelGroundelData::WriteCSVContourResults(std::string& out, const CUnit& units,
                                                const SCSVExportData& selection) const
{
    const int type = selection.m_iContourResultType;
    if (type == GeoGlobal::RT_Locations)
    {
        return true;
    }
    // In the unit the export dialog showed the levels in: the strain unit for principal strains
    // (held in per cent), the displacement unit for the rest.
    const double valueFactor = CGraphicSettings::ResultFactor(units, type);
    // Both factors are applied only when text is written; levels, interval and node values are
    // compared in the model's own units.
    const double lengthFactor = units.Conversion(dimLength);
    bool intervalsKept = true;
    for (int grid : selection.m_grids)
    {
        // Unknown grid numbers are passed over and do not affect the return value.
        if (grid < 1 || grid > NumDisplacementGrids())
        {
            continue;
        }
        const CDisplacementGrid& g = GetDisplacementGrid(grid);
        for (int stage = 0; stage < g.NumResultStages(); ++stage)
        {
            if (!WantsStage(selection, stage) || g.NumResults(stage) == 0)
            {
                continue;
            }
            // The values at the nodes, and their range.
            const int ni = g.NumI();
            const int nj = g.NumJ();
            // NaN marks a node without a result, so that cells touching it can be left out below.
            // Node (i, j) sits at i * nj + j, and the cell lookup relies on the same layout.
            std::vector<double> values(static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj),
                                       std::numeric_limits<double>::quiet_NaN());
            // Starting from an inverted range means lo <= hi holds only once a finite value has
            // been seen; otherwise the stage is skipped.
            double lo = std::numeric_limits<double>::infinity();
            double hi = -lo;
            for (int i = 0; i < ni; ++i)
            {
                for (int j = 0; j < nj; ++j)
                {
                    if (!g.HasResult(stage, i, j))
                    {
                        continue;
                    }
                    const double v = ResultValue(g.GetResultFromPosition(stage, i, j), type);
                    values[static_cast<std::size_t>(i) * nj + j] = v;
                    if (std::isfinite(v))
                    {
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                }
            }
            if (!(lo <= hi))
            {
                continue;
            }
            // Copied afresh for each stage, because the fallback may overwrite them and must not
            // carry over to the next stage or grid.
            double minimum = selection.m_dContourMinimum;
            double maximum = selection.m_dContourMaximum;
            double interval = selection.m_dContourInterval;
            // The interval is checked to be positive before it is used as a divisor. It must also
            // be smaller than the spread of the values: an interval of 2 suits values from 1 to 9,
            // but not values from 4 to 5. The last test bounds the number of levels and so the
            // size of the output.
            const bool usable = std::isfinite(interval) && interval > 0.0 && std::isfinite(minimum) &&
                                std::isfinite(maximum) && maximum >= minimum && interval < hi - lo &&
                                (maximum - minimum) / interval < kMaxContourLevels;
            if (!usable)
            {
                intervalsKept = false;
                // Only this grid is marked as shown, so the defaults are asked for it alone. They
                // have to pass the interval and level count tests too, or the stage is skipped.
                const std::map<int, bool> shown{{grid, true}};
                if (!DefaultGridContouringValues(type, shown, minimum, maximum, interval,
                                                 selection.m_iContouringOption) ||
                    !(interval > 0.0) || (maximum - minimum) / interval >= kMaxContourLevels)
                {
                    continue;
                }
            }
            // The small addition makes up for rounding in the division: 0.3 / 0.1 comes out just
            // under 3 and would lose the top level. With it, a minimum of 0 gives the four levels
            // 0, 0.1, 0.2 and 0.3.
            const auto levels = static_cast<int>(std::floor((maximum - minimum) / interval + 1e-9));
            for (int l = 0; l <= levels; ++l)
            {
                // Computed from the minimum each time, so rounding errors do not add up from level
                // to level.
                const double level = minimum + l * interval;
                for (int i = 0; i + 1 < ni; ++i)
                {
                    for (int j = 0; j + 1 < nj; ++j)
                    {
                        // The corners run round the cell, and the values in `cell` must follow the
                        // same order, or values would be paired with the wrong locations.
                        const Vec3<double> corners[4] = {g.GetLocation(i, j), g.GetLocation(i + 1, j),
                                                         g.GetLocation(i + 1, j + 1), g.GetLocation(i, j + 1)};
                        const double cell[4] = {values[static_cast<std::size_t>(i) * nj + j],
                                                values[static_cast<std::size_t>(i + 1) * nj + j],
                                                values[static_cast<std::size_t>(i + 1) * nj + j + 1],
                                                values[static_cast<std::size_t>(i) * nj + j + 1]};
                        // One missing or non-finite corner drops the whole cell, leaving a gap in
                        // the contour there.
                        if (!std::all_of(cell, cell + 4, [](double v) { return std::isfinite(v); }))
                        {
                            continue;
                        }
                        std::vector<ContourPolygon> pieces;
                        GeoContour3DPlanarRectangle(pieces, corners, cell, level, interval, false);
                        for (const ContourPolygon& piece : pieces)
                        {
                            // A segment needs two ends; the line written below uses the first two
                            // points of the piece.
                            if (piece.size() < 2)
                            {
                                continue;
                            }
                            out += fmt::format("CONTOUR_RESULT,{},{},{}", grid, type, Real(level * valueFactor));
                            for (const Vec3<double>* p : {&piece[0], &piece[1]})
                            {
                                out += fmt::format(",{},{},{}", Real(p->x * lengthFactor), Real(p->y * lengthFactor),
                                                   Real(p->z * lengthFactor));
                            }
                            AppendStage(out, stage, selection);
                        }
                    }
                }
            }
        }
    }
    return intervalsKept;
}

// Appends two unit lines, then one line per result: keyword, point in the length unit,
// displacement in the displacement unit and, unless omitted, the stage. With displacements
// deselected not even the unit lines are written.
void SinkelGroundelData::WriteCSVDisplacementResults(std::string& out, const CUnit& units,
                                                     const SCSVExportData& selection) const
{
    if (!selection.m_bDisplacements)
    {
        return;
    }
    out += fmt::format("UNIT_DISP,{}\nUNIT_LENGTH,{}\n", units.GetCurSel(dimDisplacement),
                       units.GetCurSel(dimLength));
    const double d = units.Conversion(dimDisplacement);
    const double l = units.Conversion(dimLength);
    // One filter serves all four kinds, so when duplicates are skipped the order of the loops
    // below matters: a grid result at a place already written as a point result is left out.
    CDuplicateFilter filter(selection.m_dTolerance);
    const auto write = [&](const char* keyword, const CDisplacementData& item)
    {
        for (int stage = 0; stage < item.NumResultStages(); ++stage)
        {
            if (!WantsStage(selection, stage))
            {
                continue;
            }
            for (const GeoDispResult& r : item.GetResults(stage))
            {
                // The filter is consulted only when duplicates are to be skipped; otherwise every
                // result of a wanted stage is written.
                if (selection.m_bSkipDuplicates && !filter.Accept(r.GetPoint()))
                {
                    continue;
                }
                out += fmt::format("{},{},{},{},{},{},{}", keyword, Real(r.GetXpoint() * l), Real(r.GetYpoint() * l),
                                   Real(r.GetZpoint() * l), Real(r.GetXdisplacement() * d),
                                   Real(r.GetYdisplacement() * d), Real(r.GetZdisplacement() * d));
                AppendStage(out, stage, selection);
            }
        }
    };
    for (const CDisplacementPoint& p : m_points)
    {
        write("POINT_RESULT", p);
    }
    for (const CDisplacementLine& line : m_lines)
    {
        write("LPOINT_RESULT", line);
    }
    for (const CDisplacementPolyline& p : m_dispPolylines)
    {
        write("PLPOINT_RESULT", p);
    }
    for (const CDisplacementGrid& g : m_grids)
    {
        write("GPOINT_RESULT", g);
    }
}

} // namespace Tarvex::Data
