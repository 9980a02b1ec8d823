/*
 * Turns the stored results of a displacement grid into what a plan view needs to draw contours:
 * levels, coloured bands, traced pieces, edge labels, key rows and captions. ComputeContourRange
 * reduces the values to a range, interval and count, PlanLevels refines these into a plan, and
 * PlanBands lists the levels and colours that TraceCell and ColourKeyRows both use. FrameOf
 * supplies the layout by which BuildCell picks the corners of a cell. TraceCell also writes to the
 * plan it is given, so a key made after tracing can start lower than one made before it.
 */
#include "groundel/core/plan/PlanContours.h"
#include "tvutil/format/DisplayText.h"

#include "tvdata/geometry/Contour.h"
#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/GeoDispResult.h"
#include "tvdata/model/Spectrum.h"
#include "tvutil/format/NumFormat.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Groundel::Plan
{

// hypot gives a length, so horizontal movement is never negative, while vertical movement and the
// strains keep their sign.
double ResultValue(const Tarvex::Data::GeoDispResult& r, EResult type, double c)
{
    switch (type)
    {
    case EResult::Vertical: return r.GetZdisplacement() * c;
    case EResult::Horizontal: return std::hypot(r.GetXdisplacement() * c, r.GetYdisplacement() * c);
    case EResult::Major: return r.GetMajorPrincipalStrain();
    case EResult::Minor: return r.GetMinorPrincipalStrain();
    case EResult::None: break;
    }
    return 0.0;
}

// kAutomatic (1e20) passes this test as a finite positive number. ComputeContourRange therefore
// adds its own ceiling of 1e10, which turns that marker into an automatic interval.
bool IsUsableStoredValue(double value)
{
    return std::isfinite(value) && value > 0.0;
}

namespace
{
// Takes the power of ten at or below the range, which gives one to ten levels: 35 gives 10 and
// four levels. The range must be positive, as log10 has no finite value at zero.
double AutomaticInterval(double range)
{
    return std::pow(10.0, std::floor(std::log10(range)));
}
} // namespace

// Returns false only when there is no finite value, because the starting limits then stay crossed.
// A uniform field returns true with zero levels, so true alone does not mean there is something to
// draw.
bool ComputeContourRange(const std::vector<double>& values, double storedInterval, SContourRange& out)
{
    out = SContourRange{};
    for (double v : values)
    {
        if (std::isfinite(v))
        {
            out.min = std::min(out.min, v);
            out.max = std::max(out.max, v);
        }
    }
    const double range = out.max - out.min;
    if (!(range > 0.0) || !std::isfinite(range))
    {
        // No value outside the excavations, or a uniform field: no levels to make.
        out.interval = IsUsableStoredValue(storedInterval) && storedInterval <= 1e10 ? storedInterval : 0.0;
        return out.min <= out.max;
    }
    const bool user = IsUsableStoredValue(storedInterval) && storedInterval <= 1e10;
    out.interval = user ? storedInterval : AutomaticInterval(range);
    double count = std::ceil(range / out.interval);
    // The count is compared while still a double, because a tiny interval could give more than an
    // int can hold. Range 100 with a stored interval of 0.001 asks for 100000 levels, so the
    // interval becomes 100 and the count 1; tooMany stays set all the same.
    if (user && count > kMaxLevels)
    {
        out.fellBack = true;
        out.tooMany = true;
        out.interval = AutomaticInterval(range);
        count = std::ceil(range / out.interval);
    }
    out.levels = static_cast<int>(count);
    // A stored interval that gives, say, 150 levels is kept and only flagged; fellBack stays
    // false.
    if (out.levels > kWarnLevels)
    {
        out.tooMany = true;
    }
    return true;
}

// Rounds toward zero to a whole multiple of the interval. With interval 5, a minimum of -7 gives
// -5 and a minimum of 7 gives 5. Values between -7 and -5 are still covered, since PlanBands
// starts one interval lower.
double FirstLevel(double min, double interval)
{
    const double steps = min / interval;
    return (min < 0 ? std::ceil(steps) : std::floor(steps)) * interval;
}

// Example: range 0 to 12 with interval 10 arrives with two levels; halving to 5 gives three and to
// 2.5 gives five. Then first is 0, colourMin -2.5 and highest 12.5.
SContourPlan PlanLevels(const SContourRange& range)
{
    SContourPlan plan;
    plan.interval = range.interval;
    plan.levels = range.levels;
    plan.colourMin = range.min;
    plan.colourMax = range.max;
    const double span = range.max - range.min;
    // A uniform field arrives here with a span of zero. It has to leave early, because the halving
    // below relies on a positive span and interval.
    if (!(plan.interval > 0.0) || !(span > 0.0))
    {
        plan.levels = 0;
        return plan;
    }
    plan.first = FirstLevel(range.min, plan.interval);
    // Halving ends: span is positive, so each halving raises the count.
    while (plan.levels < 4)
    {
        plan.interval *= 0.5;
        plan.levels = static_cast<int>(std::ceil(span / plan.interval));
        // The first level is a multiple of the interval, so it can move with each halving: for a
        // minimum of 7 it goes from 5 to 6.25 when the interval shrinks from 5 to 1.25.
        plan.first = FirstLevel(range.min, plan.interval);
    }
    plan.colourMin = std::min(plan.colourMin, plan.first - plan.interval);
    plan.highest = static_cast<float>(plan.levels * plan.interval + plan.first);
    plan.lowest = static_cast<float>(plan.first);
    return plan;
}

std::uint32_t LevelColour(double level, double lo, double hi, int colours)
{
    return Tarvex::Data::CSpectrum(std::max(colours, 1), 3).Colour(level, lo, hi);
}

std::vector<SBand> PlanBands(const SContourPlan& plan)
{
    std::vector<SBand> bands;
    // The ceiling is tested before any memory is reserved, so an oversized plan yields no bands
    // instead of a huge list.
    if (plan.levels <= 0 || !(plan.interval > 0.0) || plan.levels > kMaxLevels)
    {
        return bands;
    }
    const Tarvex::Data::CSpectrum spectrum(plan.levels + 2, 3);
    bands.reserve(static_cast<std::size_t>(plan.levels) + 2);
    for (int s = 0; s <= plan.levels + 1; ++s)
    {
        const double level = plan.Level(s);
        bands.push_back({level, spectrum.Colour(level, plan.colourMin, plan.colourMax)});
    }
    return bands;
}

// Direction 1 extrudes along y with the line running toward x2; any other value is handled as
// extrusion along x with the line running toward y2.
SGridFrame FrameOf(const Tarvex::Data::CDisplacementGrid& grid)
{
    SGridFrame f;
    f.direction = grid.GetExtrusionDirection();
    f.e = grid.NumJ(); // the columns: extrusion intervals + 1, without wrapping at the largest int
    f.x1 = grid.GetStart().x;
    f.y1 = grid.GetStart().y;
    f.z1 = grid.GetStart().z;
    f.x2 = grid.GetEnd().x;
    f.y2 = grid.GetEnd().y;
    f.extrusion = grid.GetExtrusionDistance();
    double bx = 0, by = 0;
    if (f.direction == 1)
    {
        bx = f.x2;
        by = f.y1 + f.extrusion;
        f.nx = grid.GetIntervalsAlongLine();
        f.ny = grid.GetIntervalsAlongExtrusion();
    }
    else
    {
        bx = f.x1 + f.extrusion;
        by = f.y2;
        f.nx = grid.GetIntervalsAlongExtrusion();
        f.ny = grid.GetIntervalsAlongLine();
    }
    // The corners are sorted because the end or the extrusion can lie on the negative side of the
    // start. x1, y1 and extrusion stay unsorted, as IsEdgeBase needs the far side and not the
    // larger one.
    f.xmin = std::min(f.x1, bx);
    f.xmax = std::max(f.x1, bx);
    f.ymin = std::min(f.y1, by);
    f.ymax = std::max(f.y1, by);
    return f;
}

bool IsEdgeBase(const SGridFrame& f, const Vec3<double>& p)
{
    const double tol = static_cast<double>(0.001f);
    if (f.direction == 1)
    {
        return std::fabs(p.x - f.x2) < tol || std::fabs(p.y - (f.y1 + f.extrusion)) < tol;
    }
    return std::fabs(p.x - (f.x1 + f.extrusion)) < tol || std::fabs(p.y - f.y2) < tol;
}

SCell BuildCell(const SGridFrame& f, int m, double factor, const std::function<Vec3<double>(int)>& point,
                const std::function<double(int)>& value)
{
    const Vec3<double> pm = point(m);
    const double x0 = pm.x * factor, y0 = pm.y * factor;
    double x1 = 0, y1 = 0;
    SCell cell;
    cell.q[0] = value(m);
    cell.q[2] = value(m + f.e + 1);
    // Which neighbour lies along x depends on the direction, so q[1] and q[3] trade indices
    // between the branches. q[1] must belong to corner (x0, y1) and q[3] to (x1, y0), or the
    // values would be mirrored across the diagonal.
    if (f.direction == 1)
    {
        x1 = x0 + (point(m + f.e).x - pm.x) * factor;
        y1 = y0 + (point(m + 1).y - pm.y) * factor;
        cell.q[1] = value(m + 1);
        cell.q[3] = value(m + f.e);
    }
    else
    {
        x1 = x0 + (point(m + 1).x - pm.x) * factor;
        y1 = y0 + (point(m + f.e).y - pm.y) * factor;
        cell.q[1] = value(m + f.e);
        cell.q[3] = value(m + 1);
    }
    cell.p[0] = {x0, y0, 0};
    cell.p[1] = {x0, y1, 0};
    cell.p[2] = {x1, y1, 0};
    cell.p[3] = {x1, y0, 0};
    return cell;
}

std::vector<STraced> TraceCell(const SCell& cell, SContourPlan& plan, bool fill)
{
    std::vector<STraced> out;
    if (plan.levels <= 0 || !(plan.interval > 0.0))
    {
        return out;
    }
    // BuildCell makes axis-parallel rectangles, so the midpoint of one diagonal is the centre. Its
    // value is the mean of the four corners.
    const Vec3<double> centre{(cell.p[0].x + cell.p[2].x) / 2, (cell.p[0].y + cell.p[2].y) / 2, 0};
    const double qc = (cell.q[0] + cell.q[1] + cell.q[2] + cell.q[3]) / 4;
    for (const SBand& band : PlanBands(plan))
    {
        const double level = band.lower;
        // Widening the plan does not disturb this loop: PlanBands runs once before it and reads
        // neither lowest nor highest.
        plan.lowest = std::min(plan.lowest, static_cast<float>(level));
        plan.highest = std::max(plan.highest, static_cast<float>(level));
        const std::uint32_t colour = band.colour;
        for (int k = 0; k < 4; ++k)
        {
            const Vec3<double> tri[3] = {cell.p[k], cell.p[(k + 1) % 4], centre};
            const double q[3] = {cell.q[k], cell.q[(k + 1) % 4], qc};
            std::vector<Tarvex::Data::ContourPolygon> pieces;
            Tarvex::Data::GeoContourTriangle(pieces, tri, q, level, plan.interval, fill);
            for (auto& piece : pieces)
            {
                // A filled piece needs three points to enclose an area and a line needs two;
                // smaller remnants are dropped.
                if (fill ? piece.size() >= 3 : piece.size() >= 2)
                {
                    out.push_back({std::move(piece), level, colour});
                }
            }
        }
    }
    return out;
}

// Puts the piece on the line (y0 - y1)x + (x1 - x0)y + b = 0 and solves for the missing coordinate
// on the chosen edge. From (0, 0) to (4, 2) with the left edge at x = 2, b is 0 and ly is 1. On
// false, lx and ly are left untouched.
bool ContourLabelPosition(const SBox& v, double x0, double x1, double y0, double y1, int edge, double& lx, double& ly)
{
    const double b = (x0 - x1) * y0 - (y0 - y1) * x0;
    if (edge == 1 || edge == 2)
    {
        const double x = edge == 1 ? v.left : v.right;
        // The 1e-6 test turns down pieces almost parallel to the edge, where the division would be
        // by nearly zero.
        if (x >= std::min(x0, x1) && x <= std::max(x0, x1) && std::fabs(x1 - x0) >= 1e-6)
        {
            lx = x;
            ly = (-(y0 - y1) * x - b) / (x1 - x0);
            return true;
        }
        return false;
    }
    if (edge == 3 || edge == 4)
    {
        const double y = edge == 3 ? v.bottom : v.top;
        if (y >= std::min(y0, y1) && y <= std::max(y0, y1) && std::fabs(y0 - y1) >= 1e-6)
        {
            ly = y;
            lx = (-(x1 - x0) * y - b) / (y0 - y1);
            return true;
        }
    }
    return false;
}

std::string LevelLabel(double level)
{
    if (level == 0.0)
    {
        return "0";
    }
    Tarvex::Util::CNumFormat format;
    format.SetFormat(2);
    return Helmid::StringFrom(level, format);
}

std::vector<SKeyRow> ColourKeyRows(const SContourPlan& plan, double dataMax, double zeroTolerance,
                                   const std::function<std::string(double)>& format)
{
    std::vector<SKeyRow> rows;
    const std::vector<SBand> bands = PlanBands(plan);
    const double j = plan.interval;
    if (bands.empty())
    {
        return rows;
    }
    // From the lowest band drawn up to the top of the data (never past the highest level).
    const double hi = std::min(dataMax, static_cast<double>(plan.highest));
    const double lo = std::max(plan.colourMin, static_cast<double>(plan.lowest));
    if (!(hi > lo) || !std::isfinite(hi - lo))
    {
        return rows;
    }
    const double bandsOver = std::ceil((hi - lo) / j);
    // Checked before the conversion to int, which could not hold a very large count.
    if (bandsOver > kMaxLevels)
    {
        return rows;
    }
    const int g = static_cast<int>(bandsOver);
    int h = 1;
    if (g > 20)
    {
        h = 2;
        // h is a power of two, so shifting by its log2 divides g by h. For 50 bands, h = 2 leaves
        // 25, still above 20, so h becomes 4 and leaves 12.
        while ((g >> (static_cast<int>(std::log2(h)))) > 20)
        {
            h *= 2;
        }
    }
    // The band the lowest value drawn falls in: the first one, unless the drawn levels were
    // widened below the plan's own.
    const int last = static_cast<int>(bands.size()) - 1;
    const int first = std::clamp(static_cast<int>(std::floor((lo - bands.front().lower) / j + 1e-9)), 0, last);
    std::string prefix = "< ";
    // Example: bands from -2.5 in steps of 2.5 with data up to 10 give "< 0", "0 - 2.5" and so on
    // to "7.5 - 10", then "> 10". Data up to 12 end with "10 - 12.5" through the break below.
    for (int r = 0; r <= g; r += h)
    {
        const SBand& band = bands[static_cast<std::size_t>(std::min(first + r, last))];
        const double t = band.lower;
        SKeyRow row;
        row.band = t;
        row.colour = band.colour;
        // Adding the interval to a negative level can leave a tiny remainder where zero is meant,
        // so near-zero limits are written as "0".
        std::string value = std::fabs(t + j) < zeroTolerance ? std::string("0") : format(t + j);
        if (r == g)
        {
            value = format(t);
            prefix = "> ";
        }
        row.text = prefix + value;
        rows.push_back(row);
        // This row's upper limit opens the next row's text, so the ranges stay continuous even
        // when h skips bands.
        prefix = value + " - ";
        if (t + j > hi)
        {
            break;
        }
    }
    return rows;
}

std::string ContourCaption(EResult type, int n, double level, const std::string& lengthLabel, double j,
                           const std::string& dispLabel)
{
    switch (type)
    {
    case EResult::Horizontal:
        return Tarvex::DisplaySprintf("Horizontal Displacement Contours: Grid %i (level %.3f%s) Interval %.3g%s", n, level,
                            lengthLabel, j, dispLabel);
    case EResult::Vertical:
        return Tarvex::DisplaySprintf("Vertical Settlement Contours: Grid %i (level %.3f%s) (Interval %.3g%s)", n, level,
                            lengthLabel, j, dispLabel);
    case EResult::Major:
        return Tarvex::DisplaySprintf("Major Principal Strain Contours: Grid %i (level %.3f%s) (Interval %.3g%%)", n, level,
                            lengthLabel, j);
    case EResult::Minor:
        return Tarvex::DisplaySprintf("Minor Principal Strain Contours: Grid %i (level %.3f%s) (Interval %.3g%%)", n, level,
                            lengthLabel, j);
    case EResult::None: break;
    }
    return {};
}

std::string ContourUnavailableCaption(int n, bool alongZ)
{
    return alongZ ? fmt::sprintf("Contours of displacement/strain not available. Grid %i created by extrusion in "
                                 "global Z direction.",
                                 n)
                  : fmt::sprintf("Contours of displacement/strain for Grid %i not calculated.", n);
}

std::string ContourFailedCaption(int n, const std::string& reason)
{
    return fmt::sprintf("Contours of Grid %i could not be drawn: %s", n, reason);
}

} // namespace Groundel::Plan
