/*
 * Turns displacement results and model items into plain values for drawing: the number and offset
 * of a result, label texts, node positions and a bounding box. The functions share no mutable
 * state, so they can be called in any order. One size limit decides whether an item is handled
 * node by node, and the grid table obeys it by staying empty for larger grids. The extent passes
 * the points of the model's items through a single accumulator that widens the caller's box in
 * place.
 */
#include "vistane/core/view/DisplacementRules.h"

#include "vistane/core/exchange/ContourShapefile.h"

#include "tvdata/model/ResultLimits.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <algorithm>
#include <cmath>

namespace Vistane
{

using namespace Tarvex::Data;

// The offset negates z while the value of type 5 keeps the sign of d.z. For d = (3, 4, 12) and D =
// 10, type 1 gives 13 and (30, 40, -120), type 2 gives 5 and (30, 40, 0), and type 5 gives 12 and
// (0, 0, -120). D scales the offset only, not the value.
SDisplayedResult DisplayedResult(const Vec3<double>& d, int resultType, double D)
{
    SDisplayedResult out;
    out.hasValue = resultType >= 1 && resultType <= 5;
    switch (resultType)
    {
    case 1:
        out.value = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        out.deflection = Vec3<double>(d.x, d.y, -d.z) * D;
        break;
    case 2:
        out.value = std::hypot(d.x, d.y);
        out.deflection = Vec3<double>(d.x, d.y, 0.0) * D;
        break;
    case 3:
        out.value = d.x;
        out.deflection = Vec3<double>(d.x, 0.0, 0.0) * D;
        break;
    case 4:
        out.value = d.y;
        out.deflection = Vec3<double>(0.0, d.y, 0.0) * D;
        break;
    case 5:
        out.value = d.z;
        out.deflection = Vec3<double>(0.0, 0.0, -d.z) * D;
        break;
    default: break;
    }
    return out;
}

SDisplayedResult DisplayedResult(const GeoDispResult& result, int resultType, double D)
{
    return DisplayedResult(result.GetDisplacement(), resultType, D);
}

int ResultDimension(int resultType)
{
    if (resultType >= 1 && resultType <= 9)
        return 6;
    if (resultType == 10 || resultType == 11)
        return 7;
    return resultType == 12 ? 13 : 0;
}

std::string ResultTypeTitle(int resultType)
{
    switch (resultType)
    {
    case 0: return "None";
    case 1: return "Resultant Displacement";
    case 2: return "Horizontal Displacement";
    case 3: return "X Displacement";
    case 4: return "Y Displacement";
    case 5: return "Z Displacement";
    default: break;
    }
    const std::string name = Tarvex::shape_file_util::ResultTypeName(resultType);
    // A type whose name comes back empty is titled by its number, so the title itself is not left
    // blank.
    return name.empty() ? "Result " + std::to_string(resultType) : name;
}

std::string RecordLabel(int labelMode, const std::string& prefix, int number, const std::string& name)
{
    switch (labelMode)
    {
    case 1: return prefix + std::to_string(number);
    case 2: return prefix + std::to_string(number) + " : " + name;
    // Mode 0 and any unknown mode end here. For number 3 named Wall with prefix PL, mode 2 gives
    // "PL3 : Wall".
    default: return name;
    }
}

std::string PolylineLabel(int labelMode, int number, const std::string& name)
{
    return RecordLabel(labelMode, labelMode == 1 ? "PLL" : "PL", number, name);
}

bool DrawnNodeByNode(std::uint64_t along, std::uint64_t across)
{
    // Both counts are checked before they are multiplied, so the product is at most 10^10 and
    // cannot wrap in 64 bits.
    return along <= kMostDrawnLocations && across <= kMostDrawnLocations &&
           along * across <= MaxResultPoints();
}

bool DrawnNodeByNode(const CDisplacementData& item)
{
    return DrawnNodeByNode(item.NumLocationsI(), item.NumLocationsJ());
}

std::vector<Vec3<double>> GridNodes(const CDisplacementGrid& grid)
{
    std::vector<Vec3<double>> nodes;
    if (!DrawnNodeByNode(grid))
    {
        return nodes;
    }
    const int a = grid.NumI();
    const int c = grid.NumJ();
    nodes.reserve(static_cast<std::size_t>(a) * static_cast<std::size_t>(c));
    for (int j = 0; j < a; ++j)
    {
        for (int m = 0; m < c; ++m)
        {
            // Node (j, m) ends up at index j * c + m, for example 9 for node (2, 1) with c = 4.
            // Swapping the loops would pair nodes with the wrong results.
            nodes.push_back(grid.GetLocation(j, m));
        }
    }
    return nodes;
}

Vec3<double> BackgroundPolylineAnchor(const std::vector<Vec3<double>>& points, const Vec3<double>& previous)
{
    const std::size_t n = points.size();
    // The division rounds down: 5 points give the second and 3 give the first. With fewer than 2
    // points n / 2 - 1 would wrap below zero, so the small counts are handled separately.
    if (n >= 3)
    {
        // Point n / 2 counted from 1.
        return points[n / 2 - 1];
    }
    if (n == 2)
    {
        return (points[0] + points[1]) * 0.5;
    }
    return n == 1 ? points[0] : previous;
}

namespace
{
// Widens a box owned by the caller, which has to outlive this object. A point with one non-finite
// coordinate is dropped whole, so its other coordinates do not count either, and `any` records
// whether at least one point was accepted.
struct SGrow
{
    Vec3<float>& min;
    Vec3<float>& max;
    bool any = false;
    void operator()(const Vec3<double>& p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            return;
        }
        min.x = std::min(min.x, static_cast<float>(p.x));
        min.y = std::min(min.y, static_cast<float>(p.y));
        min.z = std::min(min.z, static_cast<float>(p.z));
        max.x = std::max(max.x, static_cast<float>(p.x));
        max.y = std::max(max.y, static_cast<float>(p.y));
        max.z = std::max(max.z, static_cast<float>(p.z));
        any = true;
    }
};
} // namespace

// The box is widened but not reset, so the caller must set min and max to starting values first.
// Model items are numbered from 1, while nodes and points within them count from 0.
bool ExtentOfData(const SinkelGroundelData& model, const CGraphicSettings& settings, Vec3<float>& min,
                  Vec3<float>& max)
{
    SGrow grow{min, max};
    for (int i = 1; i <= model.NumDisplacementGrids(false); ++i)
    {
        const CDisplacementGrid& grid = model.GetDisplacementGrid(i);
        if (grid.GetShow() && grid.NumI() > 0 && grid.NumJ() > 0)
        {
            // Just the corner nodes are visited, so the cost does not grow with the grid and no
            // size limit is needed. With a single row both indices are 0 and the repeated point
            // changes nothing.
            for (int j : {0, grid.NumI() - 1})
                for (int m : {0, grid.NumJ() - 1})
                    grow(grid.GetLocation(j, m));
        }
    }
    for (int i = 1; i <= model.NumDisplacementLines(false); ++i)
    {
        const CDisplacementLine& line = model.GetDisplacementLine(i);
        if (line.GetShow())
        {
            grow(line.GetStart());
            grow(line.GetEnd());
        }
    }
    for (int i = 1; i <= model.NumDisplacementPoints(false); ++i)
    {
        if (model.GetDisplacementPoint(i).GetShow())
        {
            grow(model.GetDisplacementPoint(i).GetPoint());
        }
    }
    for (int s = 1; s <= model.NumImportedDisplacementsSets(); ++s)
    {
        const CImportedDisplacementsSet& set = model.GetImportedDisplacementsSet(s);
        if (!set.GetShow())
        {
            continue;
        }
        for (const CImportedDisplacement& d : set.GetDisplacements())
        {
            if (settings.GetResultType() == 0)
            {
                grow(d.GetPoint());
            }
            if (settings.GetDeflected())
            {
                const Vec3<double>& v = d.GetDisplacement();
                // The moved position uses the plain displacement, without a scale factor, and
                // flips z as DisplayedResult does.
                grow(d.GetPoint() + Vec3<double>(v.x, v.y, -v.z));
            }
        }
    }
    // This switch is read from the model's own settings, not from the `settings` argument used
    // above.
    if (model.GetGraphicSettings().GetBackgroundData())
    {
        const CDXFData& dxf = model.GetDXFData();
        for (const CDXFLine& l : dxf.m_lines)
        {
            grow(l.m_start);
            grow(l.m_end);
        }
        for (const CDXFPolyline& p : dxf.m_polylines)
            for (const Vec3<double>& q : p.m_points)
                grow(q);
        for (const CDXFLWPolyline& p : dxf.m_lwPolylines)
        {
            for (const Vec2<double>& q : p.m_points)
                grow(Vec3<double>(q, p.m_elevation));
            // The elevation belongs to the z range even without points, but counts for nothing.
            if (p.m_points.empty() && std::isfinite(p.m_elevation))
            {
                // The z limits are set directly because grow would need an x and y as well and
                // would set `any`.
                min.z = std::min(min.z, static_cast<float>(p.m_elevation));
                max.z = std::max(max.z, static_cast<float>(p.m_elevation));
            }
        }
        for (const CDXFCircle& c : dxf.m_circles)
        {
            // Two opposite corners of the enclosing square are enough: centre (5, 5) with radius 2
            // gives (3, 3) and (7, 7).
            grow(c.m_centre + Vec3<double>(-c.m_radius, -c.m_radius, 0.0));
            grow(c.m_centre + Vec3<double>(c.m_radius, c.m_radius, 0.0));
        }
    }
    for (int i = 1; i <= model.NumPolylines(); ++i)
    {
        const CPolylinePlus& p = model.GetPolyline(i);
        if (p.GetShow())
            for (int k = 0; k < p.NumPoint(); ++k)
                grow(p.Point(k));
    }
    return grow.any;
}

} // namespace Vistane
