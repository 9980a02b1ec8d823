#pragma once

#include <vector>

namespace tarvex::core
{

// Compares vectors element by element with almost_equal against a copy of the expected
// values. Built for double only.
template <typename T> class ElementwiseAlmostMatcher
{
public:
    explicit ElementwiseAlmostMatcher(const std::vector<T>& expected);

    // Refuse a negative or NaN tolerance at once and keep the previous one; an infinite one
    // is accepted here and refused by match().
    ElementwiseAlmostMatcher& rtol(const T& value);
    ElementwiseAlmostMatcher& atol(const T& value);

    // Different lengths never match; two empty vectors always do.
    bool match(const std::vector<T>& actual) const;

private:
    static void check_tolerance(const T& value);

    std::vector<T> m_expected;
    T m_rtol;
    T m_atol;
};

extern template class ElementwiseAlmostMatcher<double>;

} // namespace tarvex::core
