/*
 * Checks the scalar comparison, the vector matcher built on it, and the timer. The scalar tests
 * fix the bound and the order in which bad tolerances are reported; the matcher tests then show
 * which tolerances its setters stop and which surface later from almost_equal. Symmetry is checked
 * at both levels by swapping the operands. The timer test relies on the order of its readings, not
 * on exact durations.
 */
#include "floatcmp/almost/elementwise_matcher.h"
#include "floatcmp/float_cmp.h"
#include "tarvex/core/timer.h"

#include "core_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using tarvex::core::almost_equal;
using tarvex::core::ElementwiseAlmostMatcher;
using tarvex::core::Timer;

namespace
{

// The same 100 epsilon that the matcher takes as its default.
constexpr double tol = 2.220446049250313e-14;
constexpr double inf = std::numeric_limits<double>::infinity();
const double qnan = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(AlmostEqual, DecidesByTheLargerOfRelativeAndAbsoluteBound)
{
    struct Case
    {
        double a, b, rtol, atol;
        bool expected;
    };
    // The second and third rows differ in atol alone: for 0.0 and 1e-20 the relative bound is
    // about 2.2e-34, far below the difference, so the pair passes only once the absolute bound is
    // there. In the row with 102.0 the bound is 1.02 against a difference of 2.
    const Case cases[] = {
        {1.0, 1.0 + 1e-15, tol, tol, true},
        {0.0, 1e-20, tol, 0.0, false},
        {0.0, 1e-20, tol, tol, true},
        {100.0, 101.0, 0.01, 0.0, true}, // bound uses the larger magnitude (1.01)
        {101.0, 100.0, 0.01, 0.0, true}, // and so is symmetric
        {100.0, 102.0, 0.01, 0.0, false},
        {1.0, 1.5, 0.0, 0.5, true}, // a difference equal to the bound is within
        {-1.0, 1.0, 0.0, 1.9, false},
        {qnan, qnan, tol, tol, false},
        {qnan, 1.0, 1.0, 1.0, false},
        {inf, inf, tol, tol, true},
        {-inf, -inf, 0.0, 0.0, true},
        {inf, -inf, tol, tol, false},
        // A finite value is never within tolerance of an infinity, however wide the tolerance.
        {1.0, inf, tol, tol, false},
        {-inf, -1e308, 1.0, 1e308, false},
        {std::numeric_limits<double>::max(), inf, 1.0, 0.0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(almost_equal(c.a, c.b, c.rtol, c.atol), c.expected)
            << c.a << " vs " << c.b << " rtol " << c.rtol << " atol " << c.atol;
        EXPECT_EQ(almost_equal(c.b, c.a, c.rtol, c.atol), c.expected) << "swapped";
    }
}

TEST(AlmostEqual, RefusesInvalidTolerancesNegativeFirst)
{
    const std::string negative = "Negative tolerance values are not allowed.";
    const std::string infOrNaN = "Inf or NaN tolerance values are not allowed.";
    struct Case
    {
        double rtol, atol;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& message;
    };
    // NaN is not below zero, so in the first two rows the negative partner decides the message,
    // whichever side it is on. Minus infinity counts as negative, not as infinite.
    const Case cases[] = {
        {-1.0, qnan, negative}, {qnan, -1.0, negative}, {0.0, -inf, negative}, {-1e-300, 0.0, negative},
        {inf, 0.0, infOrNaN},   {0.0, inf, infOrNaN},   {qnan, 0.0, infOrNaN}, {0.0, qnan, infOrNaN},
    };
    for (const Case& c : cases)
    {
        ExpectCoreError([&] { almost_equal(1.0, 1.0, c.rtol, c.atol); }, c.message);
        ExpectCoreError([&] { tarvex::core::internal::ensure_valid_tolerances(c.rtol, c.atol); }, c.message);
    }
    // Minus zero is not less than zero, so it passes as a tolerance of 0.
    EXPECT_TRUE(almost_equal(1.0, 1.0, -0.0, -0.0));
    EXPECT_NO_THROW(tarvex::core::internal::ensure_valid_tolerances(0.5f, 0.0f));
}

TEST(ElementwiseAlmostMatcher, SettersRefuseNegativeAndNaNAndKeepTheOldValue)
{
    ElementwiseAlmostMatcher<double> m({1.0});
    ExpectCoreError([&] { m.rtol(-1.0); }, "Tolerance has to be a valid non-negative number (is -1)");
    ExpectCoreError([&] { m.atol(qnan); }, "Tolerance has to be a valid non-negative number (is nan)");
    ExpectCoreError([&] { m.atol(-0.25); }, "Tolerance has to be a valid non-negative number (is -0.25)");

    // With rtol at 0 the bound is 0.1 alone. Had the refused -1 been stored, the next match would
    // throw; instead 1.05 is within the bound of 1.0 and 1.2 is not.
    m.rtol(0.0).atol(0.1);
    ExpectCoreError([&] { m.rtol(-1.0); }, "Tolerance has to be a valid non-negative number (is -1)");
    EXPECT_TRUE(m.match({1.05}));
    EXPECT_FALSE(m.match({1.2}));
}

TEST(ElementwiseAlmostMatcher, InfiniteToleranceIsRefusedOnlyWhenElementsAreCompared)
{
    ElementwiseAlmostMatcher<double> m({1.0, 2.0});
    // Infinity satisfies the setter's test for a value of at least 0; almost_equal refuses it when
    // the first pair of elements is compared.
    EXPECT_NO_THROW(m.rtol(inf));
    EXPECT_FALSE(m.match({1.0})); // lengths differ: no element is compared
    ExpectCoreError([&] { m.match({1.0, 2.0}); }, "Inf or NaN tolerance values are not allowed.");

    ElementwiseAlmostMatcher<double> empty({});
    empty.atol(inf);
    // With no elements almost_equal is never called, so the infinite tolerance goes unnoticed.
    EXPECT_TRUE(empty.match({}));
}

TEST(ElementwiseAlmostMatcher, MatchesLengthsFirstThenEveryElementSymmetrically)
{
    const std::vector<double> a{1.0, 2.0, 3.0};
    const std::vector<double> close{1.0, 2.0 + 1e-15, 3.0};
    const std::vector<double> far{1.0, 2.0, 3.1};
    const std::vector<double> withNaN{1.0, qnan, 3.0};
    const std::vector<std::vector<double>> all{a, close, far, withNaN, {}, {1.0, 2.0}};
    const auto matcher = [](const std::vector<double>& expected)
    {
        ElementwiseAlmostMatcher<double> m(expected);
        m.rtol(tol).atol(tol);
        // Returns the matcher by value; the reference that the chained setters return would dangle
        // here.
        return m;
    };
    EXPECT_TRUE(matcher(a).match(close));
    EXPECT_FALSE(matcher(a).match(far));
    // NaN equals nothing, so a vector containing it does not match itself.
    EXPECT_FALSE(matcher(withNaN).match(withNaN));
    EXPECT_FALSE(matcher(a).match({}));
    EXPECT_FALSE(matcher({}).match(a));
    EXPECT_TRUE(matcher({}).match({}));
    // All 36 ordered pairs, including each vector with itself, must give the same answer in both
    // directions.
    for (const auto& x : all)
        for (const auto& y : all)
            EXPECT_EQ(matcher(x).match(y), matcher(y).match(x));
}

TEST(Timer, ReadingsAreMonotonicConsistentAndRestartOnReset)
{
    Timer timer;
    const double first = timer.elapsed_ms();
    const double second = timer.elapsed_ms();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second, first);

    // The units are one interval read four times; each later reading is at least as long.
    const double ms = timer.elapsed_ms();
    const double s = timer.elapsed_s();
    const double min = timer.elapsed_min();
    const double h = timer.elapsed_h();
    EXPECT_GE(s * 1e3, ms);
    EXPECT_GE(min * 60.0, s);
    EXPECT_GE(h * 60.0, min);

    Timer copy = timer;
    EXPECT_GE(copy.elapsed_ms(), ms);
    // Spins until at least 2 ms have passed, so that the reading after the reset is clearly
    // shorter than the old interval.
    while (timer.elapsed_ms() < 2.0)
    {
    }
    timer.reset();
    // The copy has its own start time, which the reset did not move, so it still measures the old
    // interval.
    EXPECT_LT(timer.elapsed_ms(), copy.elapsed_ms());
}
