/*
 * Checks polygon clean-up, the area, centroid and box measures, and the library's exception text
 * against values worked out by hand. Clean-up cases sit in pairs either side of a tolerance, so a
 * shifted threshold makes one of the pair fail. The measures run on both orientations, since a
 * clockwise polygon must give a negative area yet the same centroid, and on empty or flat
 * polygons, which have no area to divide by.
 */
#include "polygon_measures.h"
#include "tarvex/section_profiles/error.h"
#include "tarvex/section_profiles/polygon.h"

#include "section_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tarvex::section_profiles;
using fixtures::Rectangle;

namespace
{

// Added to the end of an edge along the x axis, the result makes the next edge turn by this angle:
// Point(1, 0) + Deg(0.002) lies about 3.5e-5 above the axis.
Point Deg(double degrees, double length = 1.0)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return length * Point(std::cos(a), std::sin(a));
}

} // namespace

// Results are compared index by index, so the expected lists also fix which vertex of a close pair
// survives and where the output starts.
TEST(SimplifyPolygon, DropsNearDuplicatesAndStraightVertices)
{
    struct Case
    {
        const char* name;
        Polygon input;
        Polygon expected;
    };
    const Point o(0, 0);
    // Too few vertices, or a polygon that shrinks to a point, give an empty result, whereas a
    // collinear one keeps its two ends.
    const std::vector<Case> cases = {
        {"closed input comes back open, first vertex moved to the end",
         {Point(0, 0), Point(1, 0), Point(1, 1), Point(0, 1), Point(0, 0)},
         {Point(1, 0), Point(1, 1), Point(0, 1), Point(0, 0)}},
        {"vertex in the middle of an edge",
         {Point(0, 0), Point(0.5, 0), Point(1, 0), Point(1, 1)},
         {Point(0, 0), Point(1, 0), Point(1, 1)}},
        {"turn of 0.002 degree is kept",
         {Point(0, 0), Point(1, 0), Point(1, 0) + Deg(0.002), Point(1, 5)},
         {Point(0, 0), Point(1, 0), Point(1, 0) + Deg(0.002), Point(1, 5)}},
        {"turn of 0.0005 degree is dropped",
         {Point(0, 0), Point(1, 0), Point(1, 0) + Deg(0.0005), Point(1, 5)},
         {Point(0, 0), Point(1, 0) + Deg(0.0005), Point(1, 5)}},
        {"0.0009 from the previous kept vertex is dropped",
         {Point(0, 0), Point(1, 0), Point(1, 0.0009), Point(0, 1)},
         {Point(0, 0), Point(1, 0), Point(0, 1)}},
        {"0.0011 from the previous kept vertex is kept",
         {Point(0, 0), Point(1, 0), Point(1, 0.0011), Point(0, 1)},
         {Point(0, 0), Point(1, 0), Point(1, 0.0011), Point(0, 1)}},
        {"collinear points keep their ends",
         {Point(0, 0), Point(1, 0), Point(2, 0)},
         {Point(0, 0), Point(2, 0)}},
        {"fewer than three vertices", {Point(0, 0), Point(1, 0)}, {}},
        {"all within 0.001 of each other", {o, Point(0.0002, 0), Point(0, 0.0002)}, {}},
    };
    for (const Case& c : cases)
    {
        const Polygon result = SimplifyPolygon(c.input);
        // Leaves the test on a size mismatch, so the loop below cannot index past the end of
        // c.expected.
        ASSERT_EQ(result.size(), c.expected.size()) << c.name;
        // isApprox scales its tolerance by the smaller norm, so an expected origin is matched only
        // exactly.
        for (std::size_t i = 0; i < result.size(); ++i)
            EXPECT_TRUE(result[i].isApprox(c.expected[i], 1e-15) || result[i] == c.expected[i])
                << c.name << " vertex " << i;
    }
}

TEST(PolygonMeasures, AreaCentroidAndBoxFollowOrientation)
{
    const Polygon ccw = Rectangle(0, 0, 1, 1);
    const Polygon cw = Rectangle(0, 0, 1, 1, true);
    EXPECT_DOUBLE_EQ(SignedArea(ccw), 1.0);
    EXPECT_DOUBLE_EQ(SignedArea(cw), -1.0);
    EXPECT_TRUE(PolygonCentroid(ccw).isApprox(Point(0.5, 0.5)));
    EXPECT_TRUE(PolygonCentroid(cw).isApprox(Point(0.5, 0.5)));

    const Polygon triangle{Point(0, 0), Point(3, 0), Point(0, 3)};
    EXPECT_DOUBLE_EQ(SignedArea(triangle), 4.5);
    EXPECT_TRUE(PolygonCentroid(triangle).isApprox(Point(1, 1)));
    EXPECT_EQ(PolygonBoundingBox(triangle), (std::array<double, 4>{0, 0, 3, 3}));

    // Degenerate polygons: the mean of the vertices, zeros when empty.
    const Polygon same{Point(2, -1), Point(2, -1), Point(2, -1)};
    EXPECT_EQ(PolygonCentroid(same), Point(2, -1));
    // The area is zero, so x is the vertex mean (0 + 4 + 2) / 3 = 2.
    EXPECT_EQ(PolygonCentroid({Point(0, 0), Point(4, 0), Point(2, 0)}), Point(2, 0));
    EXPECT_EQ(SignedArea({}), 0.0);
    EXPECT_EQ(PolygonCentroid({}), Point(0, 0));
    EXPECT_EQ(PolygonBoundingBox({}), (std::array<double, 4>{0, 0, 0, 0}));
}

TEST(PolygonMeasures, SectionCentroidIsThatOfTheMaterial)
{
    // 4 x 2 plate with a clockwise 1 x 1 hole on the right: material 7, centroid left of 2.
    const Section section{Rectangle(0, 0, 4, 2), Rectangle(2.5, 0.5, 3.5, 1.5, true)};
    // The plate adds 8 at x = 2 and the hole takes away 1 at x = 3, so x is 13 / 7, about 1.857.
    const Point c = SectionCentroid(section);
    EXPECT_NEAR(c.x(), (8.0 * 2.0 - 1.0 * 3.0) / 7.0, 1e-14);
    EXPECT_NEAR(c.y(), 1.0, 1e-14);

    // The hole cancels the whole square. Unlike PolygonCentroid, this has no fallback to a vertex
    // mean, so the result is not finite.
    const Point none = SectionCentroid({Rectangle(0, 0, 1, 1), Rectangle(0, 0, 1, 1, true)});
    EXPECT_FALSE(std::isfinite(none.x()));
}

TEST(SectionProfilesError, ComposesTheBaseTextWithItsComponent)
{
    const error_in_tarvex_section_profiles error("bad polygon");
    EXPECT_STREQ(error.what(), "There was an error in tarvex-section-profiles: bad polygon");
    // An empty message selects a different sentence, not the usual one with nothing after the
    // colon.
    EXPECT_STREQ(error_in_tarvex_section_profiles("").what(),
                 "There was an unspecified error in tarvex-section-profiles (consider passing a message to "
                 "Tarvex::Core::BaseException)!");
    try
    {
        throw error_in_tarvex_section_profiles("thrown");
    }
    catch (const tarvex::core::BaseException& e)
    {
        EXPECT_STREQ(e.what(), "There was an error in tarvex-section-profiles: thrown");
    }
    // Copying must leave the source's text intact, while moving must hand the text over and leave
    // the source empty.
    error_in_tarvex_section_profiles copy = error;
    error_in_tarvex_section_profiles moved = std::move(copy);
    EXPECT_STREQ(moved.what(), error.what());
    EXPECT_STREQ(copy.what(), ""); // NOLINT(bugprone-use-after-move)
}
