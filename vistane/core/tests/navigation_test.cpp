// The camera as the mouse, the wheel, the keys and the view commands change it, with a fake
// projection that turns pixels into units one for one.

#include "vistane/core/view/Navigation.h"
#include "vistane/core/view/ViewMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vistane;

namespace
{
class CPixelProjection : public IPanProjection
{
public:
    Vec3<float> PanVector(int fromX, int fromY, int toX, int toY) override
    {
        ++calls;
        if (failing)
        {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan};
        }
        return {float(toX - fromX), float(fromY - toY), 0.0f};
    }
    bool failing = false;
    int calls = 0;
};

SMouseState Left()
{
    return {true, false, false, false};
}
} // namespace

TEST(Navigation, RotationStepsAccumulateBelowThreePixels)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.LButtonDown(100, 100);
    EXPECT_EQ(nav.MouseMove(102, 100, Left(), projection), CNavigation::kRotated);
    EXPECT_EQ(nav.rotation.z, 0.0);
    EXPECT_EQ(nav.lastX, 100) << "two pixels keep the last point";
    nav.MouseMove(103, 100, Left(), projection);
    EXPECT_EQ(nav.rotation.z, 1.0);
    EXPECT_EQ(nav.lastX, 103);
    nav.MouseMove(108, 106, Left(), projection);
    EXPECT_EQ(nav.rotation.z, 2.0) << "five pixels at once are one degree";
    EXPECT_EQ(nav.rotation.x, 2.0);
    EXPECT_TRUE(nav.ghost);
    EXPECT_TRUE(nav.LButtonUp()) << "the ghost was shown: repaint";
    EXPECT_FALSE(nav.ghost);
}

TEST(Navigation, OtherCursorModesOnlyMarkTheViewChanged)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.cursorMode = CNavigation::kSelect;
    nav.LButtonDown(0, 0);
    EXPECT_EQ(nav.MouseMove(30, 30, Left(), projection), CNavigation::kDragged);
    EXPECT_EQ(nav.rotation, Vec3<double>(0, 0, 0));
    EXPECT_TRUE(nav.viewChanged);
}

TEST(Navigation, ShiftOrMiddleButtonPans)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.LButtonDown(10, 10);
    EXPECT_EQ(nav.MouseMove(20, 5, {true, false, true, false}, projection), CNavigation::kPanned);
    EXPECT_EQ(nav.pan, Vec3<double>(10, 5, 0));
    EXPECT_EQ(nav.rotation, Vec3<double>(0, 0, 0));
    nav.MButtonDown(0, 0);
    nav.MouseMove(-4, 0, {false, true, false, false}, projection);
    EXPECT_EQ(nav.pan, Vec3<double>(6, 5, 0));
}

TEST(Navigation, PanStepThatIsNotANumberIsIgnored)
{
    CPixelProjection projection;
    projection.failing = true;
    CNavigation nav;
    nav.pan = {1, 2, 3};
    nav.MButtonDown(0, 0);
    nav.MouseMove(50, 50, {false, true, false, false}, projection);
    EXPECT_EQ(nav.pan, Vec3<double>(1, 2, 3));
    EXPECT_EQ(nav.lastX, 50);
}

TEST(Navigation, WheelZoomStaysWithinItsBounds)
{
    CNavigation nav;
    EXPECT_TRUE(nav.WheelStep(true));
    EXPECT_DOUBLE_EQ(nav.zoom, 0.9);
    EXPECT_TRUE(nav.zoomPending);
    nav.zoom = 1.0;
    nav.WheelStep(false);
    EXPECT_DOUBLE_EQ(nav.zoom, 1.0 / 0.9);
    nav.zoom = 9500.0;
    nav.WheelStep(false);
    EXPECT_EQ(nav.zoom, kMaxZoom);
    EXPECT_FALSE(nav.WheelStep(false));
    EXPECT_FALSE(nav.WheelStep(true)) << "at the top the wheel changes nothing";
    EXPECT_TRUE(nav.KeyDown(90));
    EXPECT_EQ(nav.zoom, 1.0);
    nav.zoom = 1.05e-6;
    EXPECT_FALSE(nav.WheelStep(true)) << "no zoom at or below 1e-6";
    EXPECT_EQ(nav.zoom, 1.05e-6);
}

TEST(Navigation, CtrlDragZoomsInWhileAboveTheButtonPoint)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.LButtonDown(50, 50);
    nav.MouseMove(50, 40, {true, false, false, true}, projection);
    EXPECT_DOUBLE_EQ(nav.zoom, 0.9);
    nav.MouseMove(50, 60, {true, false, false, true}, projection);
    EXPECT_DOUBLE_EQ(nav.zoom, 1.0);
}

TEST(Navigation, LegendShrinksThePictureOnceAndGivesTheRoomBack)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.ZoomAndPositionForLegend(true, 900, projection);
    // A larger factor spans more of the model: the picture shrinks to leave the legend room.
    EXPECT_DOUBLE_EQ(nav.zoom, 900.0 / (810.0 * 0.8));
    EXPECT_EQ(nav.legendPanOffset, -90);
    EXPECT_EQ(nav.pan.x, -90.0);
    nav.ZoomAndPositionForLegend(true, 900, projection);
    EXPECT_DOUBLE_EQ(nav.zoom, 900.0 / (810.0 * 0.8)) << "repeated frames change nothing";
    nav.ZoomAndPositionForLegend(false, 900, projection);
    EXPECT_DOUBLE_EQ(nav.zoom, 1.0);
    EXPECT_EQ(nav.pan.x, 0.0);
    EXPECT_EQ(nav.legendPanOffset, 0);
}

TEST(Navigation, NarrowWindowsSkipTheLegendZoom)
{
    CPixelProjection projection;
    for (int width : {0, 1, 45, 90})
    {
        CNavigation nav;
        nav.ZoomAndPositionForLegend(true, width, projection);
        EXPECT_EQ(nav.zoom, 1.0) << width;
        EXPECT_EQ(nav.legendPanOffset, 0) << width;
    }
    EXPECT_EQ(projection.calls, 0);
}

TEST(Navigation, StandardViewsAndScaleToFit)
{
    CNavigation nav;
    const struct
    {
        int command;
        Vec3<double> rotation;
    } cases[] = {{kViewX, {-90, 0, -90}}, {kViewY, {-90, 0, 180}}, {kViewZ, {0, 0, 0}}, {kIsometric, {-70, 0, 45}}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(nav.StandardView(c.command));
        EXPECT_EQ(nav.rotation, c.rotation) << c.command;
    }
    EXPECT_FALSE(nav.StandardView(12345));
    nav.pan = {3, 4, 5};
    nav.zoom = 7;
    nav.ScaleToFit();
    EXPECT_EQ(nav.pan, Vec3<double>(0, 0, 0));
    EXPECT_EQ(nav.zoom, 1.0);
    EXPECT_EQ(nav.rotation, Vec3<double>(-70, 0, 45)) << "the rotation stays";
}
