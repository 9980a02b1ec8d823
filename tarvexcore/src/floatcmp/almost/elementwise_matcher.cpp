/*
 * Decides whether two vectors agree element by element within a relative and an absolute
 * tolerance, both 100 epsilon until a setter changes them. The setters validate before they assign
 * and return the matcher, so calls can be chained ahead of match().
 */
#include "floatcmp/almost/elementwise_matcher.h"

#include "floatcmp/float_cmp.h"

#include <fmt/format.h>

#include <cstddef>
#include <limits>

namespace tarvex::core
{

template <typename T>
ElementwiseAlmostMatcher<T>::ElementwiseAlmostMatcher(const std::vector<T>& expected)
    : m_expected(expected), m_rtol(100 * std::numeric_limits<T>::epsilon()),
      m_atol(100 * std::numeric_limits<T>::epsilon())
{
}

template <typename T> void ElementwiseAlmostMatcher<T>::check_tolerance(const T& value)
{
    if (!(value >= 0)) // below zero or NaN
        throw error_in_tarvex_core(
            fmt::format("Tolerance has to be a valid non-negative number (is {})", value));
}

template <typename T> ElementwiseAlmostMatcher<T>& ElementwiseAlmostMatcher<T>::rtol(const T& value)
{
    check_tolerance(value);
    m_rtol = value;
    return *this;
}

template <typename T> ElementwiseAlmostMatcher<T>& ElementwiseAlmostMatcher<T>::atol(const T& value)
{
    check_tolerance(value);
    m_atol = value;
    return *this;
}

template <typename T> bool ElementwiseAlmostMatcher<T>::match(const std::vector<T>& actual) const
{
    // Must precede the loop, which indexes both vectors by the length of actual.
    if (actual.size() != m_expected.size())
        return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        check_tolerance(m_rtol);
        check_tolerance(m_atol);
        if (!almost_equal(actual[i], m_expected[i], m_rtol, m_atol))
            return false;
    }
    return true;
}

// The member definitions are visible in this source alone, so another element type needs its own
// instantiation here or it will not link.
template class ElementwiseAlmostMatcher<double>;

} // namespace tarvex::core
