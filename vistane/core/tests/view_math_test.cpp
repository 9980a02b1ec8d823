// The view's arithmetic: decimals, corner classes, projection round trips and the camera.

#include "vistane/core/view/ViewMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vistane;

TEST(ViewMath, DecimalsNeededToShowAValue)
{
    const struct
    {
        float value;
        int decimals;
    } cases[] = {{0.25f, 2}, {10.0f, 0}, {0.0f, 0}, {0.000001f, 6}, {-1.5f, 1}, {123.125f, 3}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(SetDecimals(c.value), c.decimals) << c.value;
    }
}

// The expected counts fix the corner layout: {0, 1, 1, 0} and {1, 0, 0, 1} give 8 while {1, 1, 0,
// 0} gives 6, so a-d and b-c are the diagonals and the four values do not run round the cell.
TEST(ViewMath, CornerClassesOfAContourCell)
{
    // Bits a, b, c, d at or above the level: single corners 4, opposite pairs 8, all 0, rest 6.
    const struct
    {
        float a, b, c, d;
        int count;
    } cases[] = {{1, 0, 0, 0, 4}, {0, 1, 0, 0, 4}, {0, 0, 1, 0, 4}, {0, 0, 0, 1, 4}, {0, 1, 1, 0, 8},
                 {1, 0, 0, 1, 8}, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 6}, {1, 1, 0, 0, 6}, {1, 1, 1, 0, 6}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CountPoints(0.5f, c.a, c.b, c.c, c.d), c.count) << c.a << c.b << c.c << c.d;
    }
    EXPECT_EQ(CountPoints(1.0f, 1.0f, 0, 0, 0), 4) << "a value equal to the level counts as reaching it";
}

TEST(ViewMath, SequenceColoursAndPaletteComponents)
{
    EXPECT_EQ(GetDefaultSequenceColour(0), Rgb(192, 0, 64));
    EXPECT_EQ(GetDefaultSequenceColour(7), Rgb(0, 255, 0));
    EXPECT_EQ(GetDefaultSequenceColour(8), Rgb(139, 139, 139));
    EXPECT_EQ(GetDefaultSequenceColour(-1), Rgb(139, 139, 139));
    // 0b101 is 5 out of at most 7 in three bits, and 5 * 255 / 7 = 182.1 gives 182. In the next
    // line, shifting 0b11000000 down by 6 leaves 3 out of 3, hence 255.
    EXPECT_EQ(ComponentFromIndex(0b101, 3, 0), 182);
    EXPECT_EQ(ComponentFromIndex(0b11000000, 2, 6), 255);
    EXPECT_EQ(ComponentFromIndex(1, 1, 0), 255);
    // Four bits is not a width that gets scaled: 5 out of 15 would be 85, yet 0 is expected.
    EXPECT_EQ(ComponentFromIndex(5, 4, 0), 0);
}

TEST(ViewMath, OrthographicScaleIs125PixelsPerUnitAtZoomOne)
{
    const SViewport vp{0, 0, 800, 600};
    const SMatrix4 projection = ProjectionFor(false, 1.0, 800, 600);
    Vec3<double> a;
    Vec3<double> b;
    ASSERT_TRUE(Project({0, 0, 0}, SMatrix4::Identity(), projection, vp, a));
    ASSERT_TRUE(Project({1, 0, 0}, SMatrix4::Identity(), projection, vp, b));
    EXPECT_NEAR(a.x, 400.0, 1e-9);
    EXPECT_NEAR(b.x - a.x, 125.0, 1e-9);
    Vec3<double> back;
    ASSERT_TRUE(UnProject(b, SMatrix4::Identity(), projection, vp, back));
    EXPECT_NEAR(back.x, 1.0, 1e-9);
}

TEST(ViewMath, PanVectorFollowsTheCursorWhateverTheRotation)
{
    const SViewport vp{0, 0, 500, 500};
    const SMatrix4 projection = ProjectionFor(false, 1.0, 500, 500);
    // The same drag is repeated for three rotations, because the pan acts along the screen's axes
    // and a result that turned with the model would fail for the turned views.
    for (const Vec3<double> rotation : {Vec3<double>(0, 0, 0), Vec3<double>(-70, 0, 45), Vec3<double>(-90, 0, 180)})
    {
        const SMatrix4 view = ModelViewFor({0, 0, 0}, rotation, {0, 0, 0});
        const Vec3<float> d = PanVector(100, 100, 225, 100, view, projection, vp, rotation);
        // 125 pixels right is one unit along the screen's x, before the rotation.
        EXPECT_NEAR(d.x, 1.0, 1e-5);
        EXPECT_NEAR(d.y, 0.0, 1e-5);
    }
    SMatrix4 singular;
    singular.m.fill(0.0);
    // A matrix of zeros has no inverse, and a NaN in x is how PanVector reports that, so a caller
    // has to test for it before adding the result to a pan.
    EXPECT_TRUE(std::isnan(PanVector(0, 0, 1, 1, singular, projection, vp, {0, 0, 0}).x));
}

// A wheel zoom about the cursor keeps the model point under it in place, in both projections,
// for a model far from its own origin and turned; the point is taken at the rotation
// centre's depth, inside the picture.
TEST(ViewMath, WheelZoomKeepsThePointUnderTheCursor)
{
    const SViewport vp{0, 0, 800, 600};
    const Vec3<double> ct(-500000.0, -180000.0, 20.0); // the model's middle moved to the centre
    const Vec3<double> centre(-ct.x, -ct.y, -ct.z);
    for (const bool perspective : {false, true})
    {
        for (const Vec3<double> rotation : {Vec3<double>(0, 0, 0), Vec3<double>(-60, 0, 30)})
        {
            Vec3<double> pan(0.2, -0.1, 0.0);
            double zoom = 1.0;
            const int cx = 650;
            const int cy = 480;
            const SMatrix4 view = ModelViewFor(pan, rotation, ct);
            // The target is found once, before any zoom, and kept for all the notches, so an error
            // left by one step would still show in the later ones.
            const auto target = WheelTarget(cx, cy, centre, view, ProjectionFor(perspective, zoom, 800, 600), vp);
            ASSERT_TRUE(target);
            Vec3<double> w;
            ASSERT_TRUE(Project(centre, view, ProjectionFor(perspective, zoom, 800, 600), vp, w));
            for (int notch = 0; notch < 12; ++notch)
            {
                // The order matters: the correction is worked out with the new zoom but the old
                // pan, and only then added to the pan. Twelve notches bring the zoom to about
                // 0.28.
                zoom *= 0.9;
                const SMatrix4 projection = ProjectionFor(perspective, zoom, 800, 600);
                const auto d =
                    PanToKeepUnderCursor(*target, cx, cy, ModelViewFor(pan, rotation, ct), projection, vp, rotation);
                ASSERT_TRUE(d);
                pan = pan + *d;
                Vec3<double> at;
                ASSERT_TRUE(Project(*target, ModelViewFor(pan, rotation, ct), projection, vp, at));
                EXPECT_NEAR(at.x, cx, 1e-3) << perspective << " notch " << notch;
                // Project's y counts up from the bottom while the cursor's counts down from the
                // top: cy = 480 in a height of 600 means at.y = 119.
                EXPECT_NEAR(vp.height - 1 - at.y, cy, 1e-3) << perspective << " notch " << notch;
            }
        }
    }
    SMatrix4 singular;
    singular.m.fill(0.0);
    EXPECT_FALSE(WheelTarget(1, 1, centre, singular, ProjectionFor(false, 1.0, 800, 600), vp));
}

TEST(ViewMath, ZoomStaysWhereTheProjectionIsFinite)
{
    EXPECT_EQ(ClampZoom(std::nan("")), 1.0);
    EXPECT_EQ(ClampZoom(0.0), 1.0);
    EXPECT_EQ(ClampZoom(-3.0), 1.0);
    // A tiny positive zoom must end strictly above kMinZoom, whereas a huge one may end exactly at
    // kMaxZoom. Zero, negatives and NaN are reset to 1 instead of being moved to a limit.
    EXPECT_GT(ClampZoom(1e-9), kMinZoom);
    EXPECT_EQ(ClampZoom(1e9), kMaxZoom);
    EXPECT_EQ(ClampZoom(0.5), 0.5);
}

TEST(ViewMath, PerspectiveFieldOfViewGrowsWithZoom)
{
    // 40 degrees at zoom 1: the half height at unit distance is tan(20 degrees).
    const SMatrix4 p = SMatrix4::Perspective(40.0, 1.0, 1.0, 500.0);
    EXPECT_NEAR(1.0 / p.m[5], std::tan(20.0 * 3.14159265358979 / 180.0), 1e-9);
    // Zoom 0.9 narrows 40 degrees to 36, hence the half angle of 18. The shift along z leaves m[5]
    // as it is, so only the field of view is compared.
    const SMatrix4 zoomed = ProjectionFor(true, 0.9, 100, 100) * SMatrix4::Translation(0, 0, 5);
    EXPECT_NEAR(1.0 / zoomed.m[5], std::tan(18.0 * 3.14159265358979 / 180.0), 1e-9);
}
