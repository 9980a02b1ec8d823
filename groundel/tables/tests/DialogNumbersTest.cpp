#include "groundel/dialogs/core/DialogNumbers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Dialogs;

TEST(DialogNumbers, ConvertedValuesShowRoundedToThePlaces)
{
    constexpr double kFeet = 1.0 / 0.3048;
    struct Case
    {
        double value;
        int places;
        std::string text;
    };
    const Case cases[] = {
        {10.0, 5, "10"},                  // metric stays as typed
        {12.345, 5, "12.345"},            // no padding zeros
        {10.0 * kFeet, 5, "32.8084"},     // 10 m in feet, not 32.808398950131235
        {-10.0 * kFeet, 5, "-32.8084"},   // negative
        {2.5 * kFeet * 12.0, 3, "98.425"}, // 2.5 m in inches at 3 places
        {0.0, 5, "0"},
        {-0.000001, 5, "0"},              // rounds to zero without a "-0"
        {0.000004, 5, "0"},
        {0.000006, 5, "0.00001"},
        {1234567.891234, 5, "1234567.89123"}, // large values keep their whole digits
        {1e12 * kFeet, 2, "3280839895013.12"},
        {2.675, 0, "3"},
        {-7.5, 0, "-8"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DialogNumberText(c.value, c.places), c.text) << c.value << " at " << c.places;
    }
}

TEST(DialogNumbers, PlacesFollowTheirSource)
{
    EXPECT_EQ(DialogPlaces(), kDefaultDialogPlaces);
    int places = 2;
    SetDialogPlacesSource([&places] { return places; });
    EXPECT_EQ(DialogPlaces(), 2);
    places = 4; // a preferences change reaches the next dialog
    EXPECT_EQ(DialogPlaces(), 4);
    SetDialogPlacesSource({});
    EXPECT_EQ(DialogPlaces(), kDefaultDialogPlaces);
}

} // namespace
