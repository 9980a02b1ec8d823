// The 3D view's mouse in graphical input, driven by events as the window passes them on:
// drag thresholds, window and crossing drags, picks, hover and status, entry clicks, and
// drags cancelled by Escape or a lost mouse.

#include "groundel/core/view3d/InputMouse.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Groundel::View3D;
using Out = SMouseOutcome;

namespace
{

struct SAllShown : IDisplacementDisplay
{
    bool IsDrawn(int, int) const override { return true; }
};

// Three displacement points on screen: 1 alone at (50, 50), 2 and 3 two pixels apart at (100, 50).
class InputMouse : public ::testing::Test
{
protected:
    InputMouse()
    {
        for (int i = 1; i <= 3; ++i)
        {
            model.InsertDisplacementPoint(i, Tarvex::Data::CDisplacementPoint("P" + std::to_string(i)));
        }
        cache.displacementPoints = {{}, {50, 50, 0}, {100, 50, 0}, {100, 52, 0}};
    }

    Out Send(SMouseInput::EType type, SClientPoint at, bool left = false, bool right = false, bool ctrl = false)
    {
        const SPickScene scene{cache, &model, shown, [this](const std::vector<SelectedEntity>& hits)
                               {
                                   offered = hits;
                                   return choice;
                               }};
        return mouse.OnMouse({type, at, left, right, ctrl}, inputOn, selecting, !selecting, selection, scene);
    }
    Out Click(SClientPoint at, bool ctrl = false)
    {
        Send(SMouseInput::LeftDown, at, true, false, ctrl);
        return Send(SMouseInput::LeftUp, at, false, false, ctrl);
    }
    Out Drag(SClientPoint from, SClientPoint to, bool right)
    {
        Send(right ? SMouseInput::RightDown : SMouseInput::LeftDown, from, !right, right);
        Send(SMouseInput::Motion, to, !right, right);
        return Send(right ? SMouseInput::RightUp : SMouseInput::LeftUp, to);
    }

    GroundelData model;
    ScreenGeometryCache cache;
    SAllShown shown;
    C3DSelection selection;
    CInputMouse mouse;
    bool inputOn = true;
    bool selecting = true;
    std::optional<int> choice;
    std::vector<SelectedEntity> offered;
};

const SelectedEntity P1{1, kDisplacementPoint}, P2{2, kDisplacementPoint}, P3{3, kDisplacementPoint};

} // namespace

TEST_F(InputMouse, AMoveOfMoreThanFourPixelsWithAButtonHeldStartsADrag)
{
    struct SCase
    {
        SClientPoint to;
        bool left, right;
        int dragMode;
    };
    const SCase cases[] = {
        {{14, 14}, true, false, 0}, {{6, 6}, true, false, 0},  {{15, 10}, true, false, 1},
        {{10, 5}, true, false, 1},  {{14, 14}, false, true, 0}, {{10, 15}, false, true, 2},
        {{30, 30}, false, false, 0},
    };
    for (const SCase& k : cases)
    {
        CInputMouse fresh;
        C3DSelection s;
        const SPickScene scene{cache, &model, shown, {}};
        fresh.OnMouse({SMouseInput::LeftDown, {10, 10}, true}, true, true, false, s, scene);
        fresh.OnMouse({SMouseInput::RightDown, {10, 10}, false, true}, true, true, false, s, scene);
        const Out out = fresh.OnMouse({SMouseInput::Motion, k.to, k.left, k.right}, true, true, false, s, scene);
        EXPECT_EQ(s.m_iDragMode, k.dragMode) << k.to.x << "," << k.to.y << " " << k.left << k.right;
        EXPECT_EQ(out.areaRect.has_value(), k.dragMode != 0);
        if (out.areaRect)
        {
            EXPECT_EQ(out.areaRect->first, (SClientPoint{10, 10}));
            EXPECT_EQ(out.areaRect->second, k.to);
        }
    }
}

// A drag that starts on an entity hits it on the press; the area it then selects is what a
// Delete takes: no hit of the press stays behind to be deleted instead.
TEST_F(InputMouse, ADragStartedOnAnEntityLeavesNoHitBehind)
{
    for (const bool right : {false, true})
    {
        selection = {};
        Drag({50, 50}, {120, 70}, right);
        EXPECT_NE(std::find(selection.m_vecSelected.begin(), selection.m_vecSelected.end(), P3),
                  selection.m_vecSelected.end())
            << right;
        EXPECT_FALSE(selection.m_bHit) << right;
        EXPECT_TRUE(selection.m_vecHits.empty()) << right;
    }
}

TEST_F(InputMouse, WindowDragFromTheLeftAndCrossingDragFromTheRightSelectTheirArea)
{
    selection.m_vecSelected = {P1};
    // The window takes in points 2 and 3 only; the press on nothing dropped point 1 first.
    Out out = Drag({70, 30}, {120, 70}, false);
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P2, P3}));
    EXPECT_EQ(selection.m_iDragMode, 0);
    EXPECT_TRUE(out.redraw);
    EXPECT_EQ(out.action, Out::NoAction);
    EXPECT_EQ(out.navigate, Out::NavigateAfter);

    // The right button drags a crossing and opens no menu on release.
    out = Drag({45, 45}, {55, 56}, true);
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P1}));
    EXPECT_NE(out.action, Out::ContextMenu);
    EXPECT_EQ(out.navigate, Out::NoNavigation);

    // A right click without a drag opens the menu over what is under the pointer.
    EXPECT_EQ(Send(SMouseInput::RightDown, {100, 51}, false, true).navigate, Out::NoNavigation);
    out = Send(SMouseInput::RightUp, {100, 51});
    EXPECT_EQ(out.action, Out::ContextMenu);
    EXPECT_EQ(selection.m_vecHits, (std::vector<SelectedEntity>{P2, P3}));
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P1}));
}

TEST_F(InputMouse, ClicksPickAddToggleAndAskAmongSeveral)
{
    Click({51, 49});
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P1}));
    EXPECT_TRUE(offered.empty());

    // Two points under the pointer: the user picks the second, Ctrl adds it.
    choice = 1;
    const Out out = Click({100, 51}, true);
    EXPECT_EQ(offered, (std::vector<SelectedEntity>{P2, P3}));
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P1, P3}));
    EXPECT_EQ(out.action, Out::NoAction);

    // A cancelled choice, or one out of range, changes nothing.
    for (const std::optional<int> c : {std::optional<int>(), std::optional<int>(2), std::optional<int>(-1)})
    {
        choice = c;
        Click({100, 51});
        EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P1, P3}));
    }

    // A selected point clicked again leaves the selection; a plain click selects alone.
    Click({50, 50});
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P3}));
    choice = 0;
    Click({100, 51});
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P2}));

    // A click on nothing drops everything.
    Click({300, 300});
    EXPECT_TRUE(selection.m_vecSelected.empty());
}

TEST_F(InputMouse, HoverOutlinesWhatIsUnderThePointerAndTheStatusNamesIt)
{
    Out out = Send(SMouseInput::Motion, {52, 48});
    EXPECT_EQ(out.navigate, Out::NavigateFirst);
    EXPECT_TRUE(out.freshOverlays);
    EXPECT_EQ(out.action, Out::HoverSelect);
    EXPECT_EQ(selection.m_vecHover, (std::vector<SelectedEntity>{P1}));
    EXPECT_TRUE(out.pointerStatus);
    EXPECT_TRUE(out.namesHover);

    out = Send(SMouseInput::Motion, {75, 50});
    EXPECT_TRUE(selection.m_vecHover.empty());
    EXPECT_FALSE(out.pointerStatus);
    EXPECT_FALSE(out.areaRect);

    // While entering, the entity follows the pointer and the status shows its place only.
    selecting = false;
    out = Send(SMouseInput::Motion, {52, 48});
    EXPECT_EQ(out.action, Out::TrackEntry);
    EXPECT_TRUE(out.pointerStatus);
    EXPECT_FALSE(out.namesHover);
}

TEST_F(InputMouse, EntryClicksAddAndFinishAndTheCameraKeepsItsButtons)
{
    selecting = false;
    EXPECT_EQ(Send(SMouseInput::LeftDown, {10, 10}, true).action, Out::NoAction);
    EXPECT_EQ(Send(SMouseInput::Motion, {40, 40}, true).action, Out::TrackEntry);
    const Out up = Send(SMouseInput::LeftUp, {40, 40});
    EXPECT_EQ(up.action, Out::AddPoint);
    EXPECT_EQ(up.navigate, Out::NavigateAfter);
    EXPECT_EQ(selection.m_iDragMode, 0);
    EXPECT_EQ(Send(SMouseInput::LeftDoubleClick, {40, 40}).action, Out::FinishEntry);
    EXPECT_EQ(Send(SMouseInput::RightUp, {40, 40}).action, Out::ContextMenu);
    const Out wheel = Send(SMouseInput::Wheel, {40, 40});
    EXPECT_TRUE(wheel.hideCross);
    EXPECT_EQ(wheel.navigate, Out::NavigateAfter);
    EXPECT_EQ(Send(SMouseInput::MiddleDown, {40, 40}).navigate, Out::NavigateAfter);

    // With input off the camera has every event but the double click and the menu's release.
    inputOn = false;
    for (const auto type : {SMouseInput::LeftDown, SMouseInput::LeftUp, SMouseInput::Motion, SMouseInput::Wheel,
                            SMouseInput::RightDown, SMouseInput::MiddleUp})
    {
        const Out out = Send(type, {40, 40}, true);
        EXPECT_EQ(out.navigate, Out::NavigateAfter) << type;
        EXPECT_EQ(out.action, Out::NoAction) << type;
    }
    EXPECT_EQ(Send(SMouseInput::LeftDoubleClick, {40, 40}).action, Out::PassOn);
    EXPECT_EQ(Send(SMouseInput::RightUp, {40, 40}).action, Out::PassOn);
    EXPECT_TRUE(selection.m_vecSelected.empty());
}

TEST_F(InputMouse, EscapeOrALostMouseCancelsTheDragUntilItsButtonIsReleased)
{
    selection.m_vecSelected = {P1};
    Send(SMouseInput::LeftDown, {70, 30}, true);
    selection.m_vecSelected = {P1};
    Send(SMouseInput::Motion, {120, 70}, true);
    ASSERT_EQ(selection.m_iDragMode, 1);
    Out out = mouse.Escape(true, false, selection);
    EXPECT_EQ(selection.m_iDragMode, 0);
    EXPECT_TRUE(selection.m_vecSelected.empty());
    EXPECT_TRUE(out.redraw);
    EXPECT_TRUE(out.dropArea);
    // Moving on with the button held starts no new drag; its release selects nothing.
    out = Send(SMouseInput::Motion, {125, 75}, true);
    EXPECT_FALSE(out.areaRect);
    EXPECT_EQ(selection.m_iDragMode, 0);
    out = Send(SMouseInput::LeftUp, {125, 75});
    EXPECT_TRUE(selection.m_vecSelected.empty());
    EXPECT_FALSE(out.redraw);
    // The next press drags again.
    Drag({70, 30}, {120, 70}, false);
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P2, P3}));

    // A crossing drag that loses the mouse opens no menu on its release.
    Send(SMouseInput::RightDown, {45, 45}, false, true);
    Send(SMouseInput::Motion, {55, 56}, false, true);
    out = mouse.CaptureLost(selection);
    EXPECT_TRUE(out.dropArea);
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P2, P3}));
    out = Send(SMouseInput::RightUp, {55, 56});
    EXPECT_EQ(out.action, Out::NoAction);
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P2, P3}));
    // ...and the next right click opens it again.
    Send(SMouseInput::RightDown, {55, 56}, false, true);
    EXPECT_EQ(Send(SMouseInput::RightUp, {55, 56}).action, Out::ContextMenu);

    // Without a drag: a lost mouse does nothing, Escape in entry goes to the entity.
    out = mouse.CaptureLost(selection);
    EXPECT_FALSE(out.redraw);
    EXPECT_FALSE(out.dropArea);
    EXPECT_EQ(mouse.Escape(false, true, selection).action, Out::CancelEntry);
    EXPECT_EQ(selection.m_vecSelected, (std::vector<SelectedEntity>{P2, P3}));
}
