/*
 * Derives one set of contour bands for several grids by merging the ranges of those marked shown
 * and choosing a round interval for the result. The overload that takes the model only wraps its
 * per-grid lookup in a callback and hands over to the other, which does the merging.
 */
#include "vistane/core/view/ViewContouring.h"

#include "vistane/core/exchange/ContourShapefile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vistane
{

double RoundContourInterval(double range)
{
    if (!(range > 0.0) || !std::isfinite(range))
    {
        return 0.0;
    }
    const double tenth = range / 10.0;
    const double decade = std::pow(10.0, std::floor(std::log10(tenth)));
    for (const double step : {1.0, 2.0, 5.0})
    {
        // A hair of slack: a tenth that is itself round must not fall to the next step.
        if (decade * step >= tenth * (1.0 - 1e-9))
        {
            // For a range of 37 the tenth is 3.7 and the decade 1, so 1 and 2 are too small and 5
            // is taken, giving eight bands.
            return decade * step;
        }
    }
    return decade * 10.0;
}

bool DefaultViewContouring(const Tarvex::Data::SinkelGroundelData& model, const std::map<int, bool>& shown,
                           int resultType, double& minimum, double& maximum, double& interval)
{
    const auto gridRange = [&](int grid, double& lo, double& hi)
    {
        double unused = 0.0;
        return Tarvex::shape_file_util::DefaultContourValues(model, grid, resultType, lo, hi, unused);
    };
    return DefaultViewContouring(shown, gridRange, minimum, maximum, interval);
}

bool DefaultViewContouring(const std::map<int, bool>& shown,
                           const std::function<bool(int grid, double& lo, double& hi)>& gridRange,
                           double& minimum, double& maximum, double& interval)
{
    minimum = maximum = interval = 0.0;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto& [number, isShown] : shown)
    {
        double gridLo = 0.0, gridHi = 0.0;
        if (isShown && gridRange(number, gridLo, gridHi))
        {
            lo = std::min(lo, gridLo);
            hi = std::max(hi, gridHi);
        }
    }
    // The limits start crossed, so this fails when no grid contributed. Equal limits pass: a
    // constant grid returns true with an interval of 0, which callers must not divide by.
    if (!(lo <= hi))
    {
        return false;
    }
    minimum = lo;
    maximum = hi;
    interval = RoundContourInterval(hi - lo);
    return true;
}

} // namespace Vistane
