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
// The failing switch makes every step not a number, so a test can see how the camera treats a
// projection that gives no usable answer.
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
        // Window y grows downwards while the view's y grows upwards, hence the swapped order: a
        // move from y 10 to y 5 gives +5.
        return {float(toX - fromX), float(fromY - toY), 0.0f};
    }
    bool failing = false;
    int calls = 0;
};

// The four flags are, in order, left button, middle button, shift and ctrl, as the drags in the
// tests below use them.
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
    // The move counts as a rotation even though two pixels are too few to turn anything. Keeping
    // the last point lets slow drags add up: the next event is measured from 100 again and reaches
    // three pixels.
    EXPECT_EQ(nav.MouseMove(102, 100, Left(), projection), CNavigation::kRotated);
    EXPECT_EQ(nav.rotation.z, 0.0);
    EXPECT_EQ(nav.lastX, 100) << "two pixels keep the last point";
    nav.MouseMove(103, 100, Left(), projection);
    EXPECT_EQ(nav.rotation.z, 1.0);
    EXPECT_EQ(nav.lastX, 103);
    // Each axis turns one degree per three whole pixels, the rest dropped: 5 across gives 1, so z
    // goes from 1 to 2, and 6 down gives 2 for x.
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
    // The drag is reported and marks the view as changed, but the angles must stay put, since the
    // cursor mode gives the left button another use.
    EXPECT_EQ(nav.MouseMove(30, 30, Left(), projection), CNavigation::kDragged);
    EXPECT_EQ(nav.rotation, Vec3<double>(0, 0, 0));
    EXPECT_TRUE(nav.viewChanged);
}

TEST(Navigation, ShiftOrMiddleButtonPans)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.LButtonDown(10, 10);
    // Shift takes precedence over rotation while the left button is down. The step is 20 - 10 = 10
    // across and 10 - 5 = 5 up.
    EXPECT_EQ(nav.MouseMove(20, 5, {true, false, true, false}, projection), CNavigation::kPanned);
    EXPECT_EQ(nav.pan, Vec3<double>(10, 5, 0));
    EXPECT_EQ(nav.rotation, Vec3<double>(0, 0, 0));
    // Pressing the button sets a new starting point, so the next step is -4 from here and not from
    // the end of the former drag: 10 - 4 = 6.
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
    // The last point moves on although the step was dropped. Otherwise the next good step would
    // also cover the lost distance and the model would jump.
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
    // The bound is tested on the zoom before the step, so one step may pass it: 9500 / 0.9 is
    // about 10556. From there the wheel is refused in both directions, and the reset key below
    // brings the zoom back to 1.
    EXPECT_DOUBLE_EQ(nav.zoom, 9500.0 / 0.9) << "a step from below the top is taken whole";
    EXPECT_FALSE(nav.WheelStep(false));
    EXPECT_DOUBLE_EQ(nav.zoom, 9500.0 / 0.9);
    EXPECT_FALSE(nav.WheelStep(true)) << "at the top the wheel changes nothing";
    EXPECT_TRUE(nav.KeyDown(90));
    EXPECT_EQ(nav.zoom, 1.0);
    nav.zoom = 1.05e-6;
    // The lower bound is tested on the result instead: 1.05e-6 * 0.9 = 9.45e-7 is too small, so
    // the step is refused and the zoom keeps its value.
    EXPECT_FALSE(nav.WheelStep(true)) << "no zoom at or below 1e-6";
    EXPECT_EQ(nav.zoom, 1.05e-6);
}

// The zoom follows the wheel's turn: a notch is one 0.9 step, parts of a notch add up to it,
// and a turn of nothing changes nothing.
TEST(Navigation, WheelTurnZoomsBySteadyStepsPerNotch)
{
    CNavigation nav;
    for (int i = 0; i < 10; ++i)
    {
        // A turn multiplies the zoom by 0.9 to the power of the turn, so ten tenths equal one
        // notch, three more make 0.9^4, and turning back by four returns to 1. Rounding on the way
        // is why the checks allow a small tolerance.
        nav.WheelTurn(0.1);
    }
    EXPECT_NEAR(nav.zoom, 0.9, 1e-12);
    nav.WheelTurn(3.0);
    EXPECT_NEAR(nav.zoom, std::pow(0.9, 4), 1e-12);
    nav.WheelTurn(-4.0);
    EXPECT_NEAR(nav.zoom, 1.0, 1e-12);
    // Cleared by hand so that the check below proves a zero or not-a-number turn does not ask for
    // a zoom.
    nav.zoomPending = false;
    EXPECT_FALSE(nav.WheelTurn(0.0));
    EXPECT_FALSE(nav.WheelTurn(std::nan("")));
    EXPECT_FALSE(nav.zoomPending);
    EXPECT_NEAR(nav.zoom, 1.0, 1e-12);
}

TEST(Navigation, CtrlDragZoomsInWhileAboveTheButtonPoint)
{
    CPixelProjection projection;
    CNavigation nav;
    nav.LButtonDown(50, 50);
    // Each move is one zoom step whatever its length: 10 pixels up multiplies by 0.9, and 20
    // pixels down to below the button point divides by 0.9, back to 1.
    nav.MouseMove(50, 40, {true, false, false, true}, projection);
    EXPECT_DOUBLE_EQ(nav.zoom, 0.9);
    nav.MouseMove(50, 60, {true, false, false, true}, projection);
    EXPECT_DOUBLE_EQ(nav.zoom, 1.0);
}

// Where a model point lands in the window once the fit's matrix follows the projection.
double WindowX(const SLegendFit& fit, bool perspective, int width, int height, const Vec3<double>& p)
{
    Vec3<double> w;
    EXPECT_TRUE(Project(p, SMatrix4::Identity(), fit.Matrix(width) * ProjectionFor(perspective, 1.0, width, height),
                        {0, 0, width, height}, w));
    return w.x;
}

TEST(Navigation, LegendFitMovesAndShrinksOnlyWhatReachesUnderThePanel)
{
    // The room is the window less the panel and a gap of 10. A model that reaches past it from the
    // window's middle is moved so its right edge meets the room's, 580 - 220 = 360; one wider than
    // the room is scaled by room / diameter and centred at half the room. An inactive fit reports
    // scale 1 and centre 0.
    const struct
    {
        int width, legend;
        double radius;
        bool active;
        double scale, centreX;
    } cases[] = {
        {900, 310, 100, false, 1.0, 0.0},           // clear of the panel
        {900, 310, 130, false, 1.0, 0.0},           // 450 + 130 = 580 = 900 - 310 - 10
        {900, 310, 220, true, 1.0, 360.0},          // moved left just enough
        {900, 310, 290, true, 580.0 / 580.0, 290.0}, // exactly as wide as the room
        {900, 310, 400, true, 580.0 / 800.0, 290.0}, // wider than the room: shrunk and centred in it
        {600, 310, 220, true, 280.0 / 440.0, 140.0}, // a smaller window: the same model shrinks more
        {2000, 310, 220, false, 1.0, 0.0},          // a large window: nothing to do
        {360, 310, 220, false, 1.0, 0.0},           // 40 pixels of room: not worth it
        {900, 0, 400, false, 1.0, 0.0},             // no panel
        {900, 310, 0, false, 1.0, 0.0},             // nothing to show
    };
    for (const auto& c : cases)
    {
        const SLegendFit fit = LegendFit(c.width, c.legend, c.radius);
        EXPECT_EQ(fit.active, c.active) << c.width << " " << c.legend << " " << c.radius;
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.width << " " << c.radius;
        EXPECT_DOUBLE_EQ(fit.centreX, c.centreX) << c.width << " " << c.radius;
    }
    // A radius that is not a number must leave the fit off, or it would spread into the matrix and
    // every projected point.
    EXPECT_FALSE(LegendFit(900, 310, std::numeric_limits<double>::quiet_NaN()).active);
}

TEST(Navigation, TheWholeModelSitsLeftOfThePanelAtAnyWindowSize)
{
    // A model box of 4 x 3 x 1 scaled units about the rotation centre, seen from any side.
    const double radius = 0.5 * std::sqrt(16.0 + 9.0 + 1.0);
    for (const bool perspective : {false, true})
    {
        for (const int width : {400, 600, 900, 1280, 1920})
        {
            const int height = width * 2 / 3;
            const int panel = 310;
            // The radius in pixels has to come from the same projection that WindowX uses, at zoom
            // 1, or the fit would be made for another size than the one drawn.
            const SLegendFit fit = LegendFit(width, panel, HomeRadiusPixels(perspective, width, height, radius));
            // All three points lie on the sphere round the box, which holds it at any rotation.
            // The last one (0.36 + 0.64 = 1) also has depth, which changes where it lands under
            // perspective.
            for (const Vec3<double>& p : {Vec3<double>(radius, 0, 0), Vec3<double>(-radius, 0, 0),
                                          Vec3<double>(radius * 0.6, 0, radius * 0.8)})
            {
                const double x = WindowX(fit, perspective, width, height, p);
                EXPECT_LE(x, width - panel + 1e-6) << width << (perspective ? " perspective" : "");
                EXPECT_GE(x, -1e-6) << width << (perspective ? " perspective" : "");
            }
        }
    }
}

TEST(Navigation, LegendFitLeavesTheUsersZoomAndPanAlone)
{
    CNavigation nav;
    nav.zoom = 0.5;
    nav.pan = {1, 2, 3};
    EXPECT_TRUE(nav.ZoomAndPositionForLegend(true, 900, 310, 400));
    EXPECT_TRUE(nav.legendFit.active);
    EXPECT_FALSE(nav.ZoomAndPositionForLegend(true, 900, 310, 400)) << "repeated frames change nothing";
    // The window grows: the fit follows it rather than piling up.
    EXPECT_TRUE(nav.ZoomAndPositionForLegend(true, 1200, 310, 400));
    // The room is now 880, so the 800 pixel model needs only a move. A fit built on the former one
    // would have kept the scale of 580 / 800.
    EXPECT_DOUBLE_EQ(nav.legendFit.scale, 1.0);
    EXPECT_TRUE(nav.ZoomAndPositionForLegend(false, 1200, 310, 400));
    EXPECT_FALSE(nav.legendFit.active);
    EXPECT_EQ(nav.zoom, 0.5);
    EXPECT_EQ(nav.pan, Vec3<double>(1, 2, 3));
    // Off, the matrix is the identity: the projection is the plain one.
    EXPECT_EQ(nav.legendFit.Matrix(900).m, SMatrix4::Identity().m);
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
    // An unknown command is refused and leaves the rotation of the last case, isometric, which the
    // check after ScaleToFit relies on.
    EXPECT_FALSE(nav.StandardView(12345));
    nav.pan = {3, 4, 5};
    nav.zoom = 7;
    nav.ScaleToFit();
    EXPECT_EQ(nav.pan, Vec3<double>(0, 0, 0));
    EXPECT_EQ(nav.zoom, 1.0);
    EXPECT_EQ(nav.rotation, Vec3<double>(-70, 0, 45)) << "the rotation stays";
}
