/*
 * Turns displacement-grid results into contour polylines and writes them as a shapefile with its
 * attribute table. For each requested grid, the export collects line pieces per level from the
 * grid cells, takes them out one level at a time, joins them end to end and writes one shape and
 * one table row per polyline. Coordinates and values stay in the data's own units until they are
 * written, when the target's factors are applied. The default minimum, maximum and interval come
 * from a separate scan over all stages of a grid.
 */
#include "vistane/core/exchange/ContourShapefile.h"

#include "tvdata/geometry/Contour.h"
#include "tvdata/model/DisplacementData.h"
#include "tvutil/util/FileKind.h"
#include "vistane/core/view/ContourLevels.h"
#include "vistane/core/view/ViewContouring.h"

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

namespace Tarvex::shape_file_util
{

using Data::SinkelGroundelData;

// Adds to `out` without clearing it; a false return leaves it as it was, since all checks come
// before the first insertion.
bool GetContours(const SinkelGroundelData& data, const SContourGridInfo& info, const SContourInfo& contour,
                 ContourSegments& out)
{
    if (info.grid < 1 || info.grid > data.NumDisplacementGrids())
        return false;
    const Data::CDisplacementGrid& g = data.GetDisplacementGrid(info.grid);
    if (info.stage < 0 || info.stage >= g.NumResultStages() || g.NumResults(info.stage) == 0)
        return false;
    const double interval = contour.interval;
    // Written as !(interval > 0.0), with the finite checks, so that NaN and infinity are refused
    // along with zero and negative intervals. The quotient caps the work before any level is
    // built: a range of 10 with interval 0.1 asks for about 100 levels.
    if (!std::isfinite(interval) || !(interval > 0.0) || !std::isfinite(contour.minimum) ||
        !std::isfinite(contour.maximum) || contour.maximum < contour.minimum ||
        (contour.maximum - contour.minimum) / interval >= SinkelGroundelData::kMaxContourLevels)
        return false;
    const int ni = g.NumI(), nj = g.NumJ();
    // NaN marks the nodes without a result; the cell loop below relies on it to leave gaps in the
    // contours.
    std::vector<double> values(static_cast<std::size_t>(ni) * nj, std::nan(""));
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j)
            if (g.HasResult(info.stage, i, j))
                values[static_cast<std::size_t>(i) * nj + j] =
                    SinkelGroundelData::DisplayedResultValue(g.GetResultFromPosition(info.stage, i, j), contour.resultType);
    // The levels the views draw and their key names: whole intervals, not steps from the minimum.
    const Vistane::CContourLevels levels(contour.minimum, contour.maximum, interval);
    if (!levels.Valid())
        return false;
    for (const double level : levels.Levels())
    {
        for (int i = 0; i + 1 < ni; ++i)
            for (int j = 0; j + 1 < nj; ++j)
            {
                // Corners and values must run round the cell in the same order, since they are
                // paired by index: (i, j), (i+1, j), (i+1, j+1), (i, j+1).
                const Vec3<double> corners[4] = {g.GetLocation(i, j), g.GetLocation(i + 1, j),
                                                 g.GetLocation(i + 1, j + 1), g.GetLocation(i, j + 1)};
                const double cell[4] = {values[static_cast<std::size_t>(i) * nj + j],
                                        values[static_cast<std::size_t>(i + 1) * nj + j],
                                        values[static_cast<std::size_t>(i + 1) * nj + j + 1],
                                        values[static_cast<std::size_t>(i) * nj + j + 1]};
                // One missing corner drops the whole cell, so contours stop at the edge of the
                // cells with four results.
                if (!std::all_of(cell, cell + 4, [](double v) { return std::isfinite(v); }))
                    continue;
                std::vector<Data::ContourPolygon> pieces;
                Data::GeoContour3DPlanarRectangle(pieces, corners, cell, level, interval, false);
                // A piece with fewer than two points has no length to draw; of the others the
                // first two points make the segment.
                for (const auto& piece : pieces)
                    if (piece.size() >= 2)
                        out.emplace(level, SContourSegment{piece[0], piece[1]});
            }
    }
    // Also true when no level crosses a cell, in which case nothing was added.
    return true;
}

bool DefaultContourValues(const SinkelGroundelData& data, int grid, int type, double& minimum, double& maximum,
                          double& interval)
{
    if (grid < 1 || grid > data.NumDisplacementGrids())
        return false;
    const Data::CDisplacementGrid& g = data.GetDisplacementGrid(grid);
    // The range starts inverted, so if no value is found lo stays above hi and the test below
    // fails.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // Every stored result is read where it is held: counting a stage's results walks its rows.
    g.ResultRange(0, g.NumResultStages() - 1, &SinkelGroundelData::DisplayedResultValue, type, false, lo, hi);
    if (!(lo <= hi))
        return false;
    minimum = lo;
    maximum = hi;
    interval = Vistane::RoundContourInterval(hi - lo);
    return true;
}

namespace
{
// Allows for rounding between cells that compute the same crossing. The tolerance is in the data's
// length unit, because chaining happens before the coordinates are scaled.
bool Coincide(const Vec3<double>& p, const Vec3<double>& q)
{
    if (p.x == q.x && p.y == q.y && p.z == q.z)
        return true;
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z)) < 1e-6;
}
} // namespace

// Sweeps the untaken segments again and again, adding each one that touches the current end,
// turned round if need be. From (A,B), (C,D), (B,C) the first sweep gives A-B-C and the second
// adds D. From (B,C), (A,B), (C,D) come two lines, B-C-D and A-B, because nothing is joined at the
// start.
std::vector<std::vector<Vec3<double>>> ChainSegments(const std::vector<SContourSegment>& segs)
{
    std::vector<std::vector<Vec3<double>>> lines;
    std::vector<bool> taken(segs.size(), false);
    std::vector<Vec3<double>> line;
    Vec3<double> end;
    for (;;)
    {
        const std::size_t before = line.size();
        // Stays true only if this sweep passed over no segment, which means that all are taken.
        bool complete = true;
        for (std::size_t k = 0; k < segs.size(); ++k)
        {
            if (taken[k])
                continue;
            if (line.empty())
            {
                line = {segs[k].a, segs[k].b};
                end = segs[k].b;
                taken[k] = true;
            }
            else if (Coincide(end, segs[k].a))
            {
                line.push_back(segs[k].b);
                end = segs[k].b;
                taken[k] = true;
            }
            else if (Coincide(end, segs[k].b))
            {
                line.push_back(segs[k].a);
                end = segs[k].a;
                taken[k] = true;
            }
            else
            {
                complete = false;
            }
        }
        // A sweep that added nothing shows that the line cannot grow, so it is stored and the next
        // sweep starts a new one from the first untaken segment. Each new line takes at least one
        // segment, so the loop ends.
        if (complete || line.size() == before)
        {
            if (line.size() > 1)
                lines.push_back(line);
            line.clear();
            if (complete)
                break;
        }
    }
    return lines;
}

std::string ResultTypeName(int type)
{
    // Indexed by the result type, so the order is fixed and the limit 12 below must follow the
    // table. The longest names have 34 characters, the width of the "ResultType" field.
    static const char* const names[] = {"None",
                                        "Displacement - Resultant - Elastic",
                                        "Displacement - Horizontal",
                                        "Displacement - X",
                                        "Displacement - Y",
                                        "Displacement - Z - Elastic",
                                        "Displacement - Z - Cons. Primary",
                                        "Displacement - Z - Cons. Secondary",
                                        "Displacement - Z - Cons. Total",
                                        "Displacement - Z - Total",
                                        "Stress - Vertical",
                                        "Stress - Sum Principal",
                                        "Strain - Vertical"};
    return type >= 0 && type <= 12 ? names[type] : std::string();
}

std::string ShapefileTargetRefusal(const std::string& path)
{
    // The library writes the three files in place, opened for writing: a pipe would hold the
    // program, a device would take the shapes.
    const std::filesystem::path named(path);
    std::filesystem::path stem = named;
    stem.replace_extension();
    // concat changes the path it is called on, so each name starts from a fresh copy of the stem.
    // For "a.shp" the stem is "a", giving a.shp, a.shx and a.dbf.
    for (const std::filesystem::path& file :
         {named, std::filesystem::path(stem).concat(".shp"), std::filesystem::path(stem).concat(".shx"),
          std::filesystem::path(stem).concat(".dbf")})
    {
        if (std::string refusal = Util::WriteTargetRefusal(file); !refusal.empty())
        {
            return refusal;
        }
    }
    return {};
}

EWriteResult WriteContourShapefile(const SinkelGroundelData& data, const SinkelGroundelData::SCSVExportData& request,
                                   const SShapeTarget& target, int* shapes)
{
    int written = 0;
    // Pointing at a local lets the code below count without testing for null.
    if (!shapes)
        shapes = &written;
    *shapes = 0;
    if (!ShapefileTargetRefusal(target.path).empty())
    {
        return EWriteResult::CannotCreate;
    }
    // The owners close both files on every return below, early ones included.
    std::unique_ptr<SHPInfo, void (*)(SHPHandle)> shp(SHPCreate(target.path.c_str(), SHPT_ARC), SHPClose);
    std::unique_ptr<DBFInfo, void (*)(DBFHandle)> dbf(DBFCreate(target.path.c_str()), DBFClose);
    // Fields are numbered in the order they are added, and the row writes below use those numbers,
    // 0 to 3. "Value" holds eight characters with two decimals: 12345.67 just fits.
    if (!shp || !dbf || DBFAddField(dbf.get(), "Grid", FTInteger, 5, 0) < 0 ||
        DBFAddField(dbf.get(), "ResultType", FTString, 34, 0) < 0 ||
        DBFAddField(dbf.get(), "Units", FTString, 16, 0) < 0 ||
        DBFAddField(dbf.get(), "Value", FTDouble, 8, 2) < 0)
    {
        return EWriteResult::CannotCreate;
    }
    // Type 0 is "None": the files are left with their fields but no shapes, and that counts as
    // success.
    if (request.m_iContourResultType == 0)
        return EWriteResult::Ok;
    const std::string typeName = ResultTypeName(request.m_iContourResultType);
    for (int g : request.m_grids)
    {
        ContourSegments segments;
        // The request counts grids from 0 and GetContours from 1. The braces fill the structs by
        // position, so the interval must come before the minimum and maximum.
        if (!GetContours(data, {request.m_iStage, g + 1, request.m_iContouringOption},
                         {request.m_iContourResultType, request.m_dContourInterval, request.m_dContourMinimum,
                          request.m_dContourMaximum},
                         segments))
        {
            // Ends the whole export: grids later in the request are not tried.
            return EWriteResult::NoContours;
        }
        for (auto it = segments.begin(); it != segments.end();)
        {
            const double value = it->first;
            std::vector<SContourSegment> ofValue;
            // The multimap keeps equal keys together, and all segments of a level were stored
            // under the very same double, so exact comparison is enough.
            for (; it != segments.end() && it->first == value; ++it)
                ofValue.push_back(it->second);
            for (const auto& line : ChainSegments(ofValue))
            {
                std::vector<double> x, y, z;
                for (const auto& p : line)
                {
                    x.push_back(p.x * target.lengthFactor);
                    y.push_back(p.y * target.lengthFactor);
                    z.push_back(p.z * target.lengthFactor);
                }
                SHPObject* object = SHPCreateSimpleObject(SHPT_ARC, static_cast<int>(line.size()), x.data(), y.data(),
                                                          z.data());
                // Index -1 appends and returns the new record number; the row is written under
                // that number, which keeps shape and attributes paired.
                const int record = object ? SHPWriteObject(shp.get(), -1, object) : -1;
                // Released before the result is checked, so the failure return does not leak it.
                SHPDestroyObject(object);
                // A full disk or a value too wide for its field fails here: stop rather than
                // leave rows that say something other than the contours.
                if (record < 0 || !DBFWriteIntegerAttribute(dbf.get(), record, 0, g + 1) ||
                    !DBFWriteStringAttribute(dbf.get(), record, 1, typeName.c_str()) ||
                    !DBFWriteStringAttribute(dbf.get(), record, 2, target.unitsText.c_str()) ||
                    !DBFWriteDoubleAttribute(dbf.get(), record, 3, value * target.valueFactor))
                {
                    return EWriteResult::WriteFailed;
                }
                // Counted only once the shape and its four attributes are written.
                ++*shapes;
            }
        }
    }
    return EWriteResult::Ok;
}

} // namespace Tarvex::shape_file_util
