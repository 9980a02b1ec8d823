/*
 * Turns a grid's displacement results into plan strokes and text. VectorPassStart settles first
 * whether the grid can be drawn, and words the reason through VectorUnavailableCaption if not;
 * VectorScaleInUse then gives the scale, and ArrowStrokes or StrainMark the end points in integer
 * units. No state is kept between calls.
 */
#include "groundel/core/plan/PlanVectors.h"
#include "tvutil/format/DisplayText.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Plan
{

namespace
{
int Trunc(double v)
{
    // The cast cuts toward zero, so 12.5 gives 12 and -12.5 gives -12. The value must fit an int.
    return static_cast<int>(v);
}
} // namespace

SArrow ArrowStrokes(SPoint tail, SPoint tip)
{
    const int vx = tip.x - tail.x, vy = tip.y - tail.y;
    const double len = std::sqrt(double(vx) * vx + double(vy) * vy);
    const SPoint base{tail.x - Trunc(-0.75 * vx), tail.y - Trunc(-0.75 * vy)};
    const double theta = 1.57079632675 - std::atan2(double(vy), double(vx));
    const double c = std::cos(theta), s = std::sin(theta);
    SArrow a;
    a.tail = tail;
    a.tip = tip;
    a.barb1 = {base.x - Trunc(-0.125 * len * c), base.y - Trunc(0.125 * len * s)};
    // The second barb is the first side's offset minus a doubled one, each cut separately, so the
    // sides can differ by a unit: a tip at (100, 0) gives -12 on one side and -12 + 25 = 13 on the
    // other.
    a.barb2 = {base.x + Trunc(0.125 * len * c) - Trunc(0.25 * len * c),
               base.y + Trunc(-0.125 * len * s) - Trunc(-0.25 * len * s)};
    return a;
}

double AutomaticVectorScale(double largest, double xMin, double xMax)
{
    const double width = xMax - xMin;
    // The negated test refuses a NaN width as well as an empty range.
    if (!(width > 0.0) || !std::isfinite(largest) || largest <= 0.0)
    {
        return 0.0;
    }
    // A largest value of 20 over a range of 200 gives 1.
    return largest * 10.0 / width;
}

double VectorScaleInUse(double stored, double largest, double xMin, double xMax)
{
    if (std::isfinite(stored) && stored > 0.0 && stored <= 1e12)
    {
        return stored;
    }
    return AutomaticVectorScale(largest, xMin, xMax);
}

SMark StrainMark(SPoint c, double angle, double half, double xs, double ys)
{
    // Cut once and used on both sides, so the centre stays the exact midpoint.
    const int dx = Trunc(half * std::cos(angle) * xs);
    const int dy = Trunc(half * std::sin(angle) * ys);
    return {{c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}};
}

std::string VectorCaption(bool horizontal, int n, double level, const std::string& length, double scale,
                          const std::string& disp)
{
    if (horizontal)
    {
        return Tarvex::DisplaySprintf("Horizontal Displacement Vectors: Grid %i (level %.3f%s) (scale 1%s to %.3g%s)", n, level,
                            length, length, scale, disp);
    }
    return Tarvex::DisplaySprintf("Principal Strains: Grid %i (level%.3f%s) (scale 1%s to %.3g%%)", n, level, length, length,
                        scale);
}

std::string VectorUnavailableCaption(bool horizontal, int n, bool alongZ)
{
    if (alongZ)
    {
        return horizontal ? fmt::sprintf("Horizontal displacement vectors not available. Grid %i created by extrusion "
                                         "in global Z direction.",
                                         n)
                          : fmt::sprintf("Principal strain vectors not available. Grid %i created by extrusion in "
                                         "global Z direction.",
                                         n);
    }
    return horizontal ? fmt::sprintf("Horizontal Displacement Vectors: Grid %i not calculated.", n)
                      : fmt::sprintf("Principal Strains: Grid %i Not calculated.", n);
}

SVectorPassStart VectorPassStart(bool horizontal, bool strain, int grid, bool calculated, int extrusionDirection)
{
    SVectorPassStart start;
    if (!calculated || (extrusionDirection != 0 && extrusionDirection != 1))
    {
        // `calculated` doubles as the along-Z argument: a calculated grid gets here only through
        // its direction, and an uncalculated one is reported as such whatever its direction.
        start.caption = VectorUnavailableCaption(horizontal, grid, calculated);
        return start;
    }
    start.draw = horizontal || strain;
    return start;
}

} // namespace Groundel::Plan
