/*
 * Checks the rounding of a number to a given count of decimal places, with one test body run over
 * two tables of values. Halves go away from zero, and they are judged on the decimal text of the
 * number rather than its binary value: 2.675 is stored slightly below the half but still gives
 * 2.68. A negative count rounds to the left of the point, so 1234.5 to -2 places is 1200.
 */
#include "pellar/core/numbers/DecimalPlaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Tarvex::GeoGlobal::CutDownDecimalPlaces;

namespace
{

struct Case
{
    double x;
    int places;
    double expected;
};

class CutDownDecimalPlacesCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(CutDownDecimalPlacesCases, RoundsToThePlaces)
{
    const Case& c = GetParam();
    // Allows a difference of a few units in the last place, so the result need not match the
    // literal bit for bit.
    EXPECT_DOUBLE_EQ(CutDownDecimalPlaces(c.x, c.places), c.expected) << c.x << " to " << c.places;
}

INSTANTIATE_TEST_SUITE_P(
    Values, CutDownDecimalPlacesCases,
    ::testing::Values(Case{0.12589254117941673, 2, 0.13}, // a value of a logarithmic scale
                      Case{1.5848931924611136, 2, 1.58}, Case{6.309573444801933, 2, 6.31},
                      Case{1234.5678, 2, 1234.57}, Case{-1234.5678, 2, -1234.57}, // halves away from 0
                      Case{10.0, 2, 10.0}, Case{0.5, 2, 0.5}, Case{0.0, 2, 0.0},
                      Case{0.005, 2, 0.01}, Case{0.004, 2, 0.0},  // below the first kept place
                      Case{1e-7, 2, 0.0}, Case{123456.0, 0, 123456.0}, Case{2.5, 0, 3.0}));

// Values whose binary form lies just below the decimal half: the shown text decides.
INSTANTIATE_TEST_SUITE_P(
    ShownText, CutDownDecimalPlacesCases,
    ::testing::Values(Case{1.0005, 3, 1.001}, Case{2.675, 2, 2.68}, Case{-2.675, 2, -2.68},
                      Case{0.0125, 3, 0.013}, Case{0.0004, 3, 0.0}, Case{0.0006, 3, 0.001},
                      Case{999.96, 1, 1000.0}, Case{123456.789, 1, 123456.8}, Case{0.1, 2, 0.1},
                      Case{1e22, 2, 1e22}, Case{1234.5, -2, 1200.0}));

TEST(CutDownDecimalPlaces, NonFiniteValuesComeBackUnchanged)
{
    // NaN is not equal to itself, so it needs isnan where infinity can be compared directly.
    EXPECT_TRUE(std::isnan(CutDownDecimalPlaces(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(CutDownDecimalPlaces(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
}

} // namespace
