#include "floatcmp/float_cmp.h"

#include <algorithm>

namespace tarvex::core
{

bool almost_equal(double a, double b, double rtol, double atol)
{
    internal::ensure_valid_tolerances(rtol, atol);
    if (std::isnan(a) || std::isnan(b))
        return false;
    // Put through the finite rule, a finite value and an infinity would have an infinite
    // difference under an infinite bound and pass as equal; no finite value is within any
    // tolerance of an infinity.
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::abs(a - b) <= std::max(rtol * std::max(std::abs(a), std::abs(b)), atol);
}

} // namespace tarvex::core
