#pragma once

#include "tarvex/core/base_exception.h"

#include <cmath>
#include <concepts>

namespace tarvex::core
{

namespace internal
{

// A tolerance is valid when it is a finite number not below zero (-0.0 included). The checks
// run in this order so that a negative tolerance is reported even next to a NaN one.
template <std::floating_point F> void ensure_valid_tolerances(F rtol, F atol)
{
    if (rtol < 0 || atol < 0)
        throw error_in_tarvex_core("Negative tolerance values are not allowed.");
    if (std::isinf(rtol) || std::isinf(atol) || std::isnan(rtol) || std::isnan(atol))
        throw error_in_tarvex_core("Inf or NaN tolerance values are not allowed.");
}

} // namespace internal

// True when |a - b| <= max(rtol * max(|a|, |b|), atol); symmetric in a and b. NaN equals
// nothing; an infinity equals only the same infinity, never a finite value.
bool almost_equal(double a, double b, double rtol, double atol);

} // namespace tarvex::core
