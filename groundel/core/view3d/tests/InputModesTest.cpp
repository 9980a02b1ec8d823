// The mode commands, the split buttons' remembered kinds, the update rules and switching input
// on and off.

#include "groundel/core/view3d/InputModes.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Groundel::View3D;
namespace Cmd = Groundel::View3D::InputCommand;

namespace
{

// Switches on the input flag alone and leaves the rest at its defaults, which puts the state in
// Rotate.
CInputModeState InputOn()
{
    CInputModeState s;
    s.m_bGraphicInput = true;
    return s;
}

// Plays the window in ToggleInput. The stage and keepResults are set by a test to steer the
// answers, and the other plain fields record what the state asked the host to do.
struct SHost : IInputToggleHost
{
    int stage = 0;
    bool keepResults = false;
    bool toolBar = false;
    bool document = false;
    int baseModel = 0;
    // Starts at -1, so that a call with false, stored as 0, can be told from no call at all.
    int stageSelection = -1;
    std::vector<std::string> events;
    std::function<void()> whileAsking; // what the question's modal loop does meanwhile
    int ShownStage() const override { return stage; }
    // Runs the callback before answering, as events can arrive while a real question is open. True
    // means that the results may be discarded.
    bool ConfirmResultsInvalidation() override
    {
        if (whileAsking)
        {
            whileAsking();
        }
        return !keepResults;
    }
    void SetToolBarInputMode(bool on) override { toolBar = on; }
    void SetDocumentInput(bool on) override { document = on; }
    void EnterBaseModel() override { ++baseModel; }
    void EnableStageSelection(bool on) override { stageSelection = on; }
    void LogUsage(const std::string& e) override { events.push_back(e); }
};

} // namespace

TEST(InputModes, EntityModesToggleBackToRotateAndSelectStays)
{
    CInputModeState s = InputOn();
    SModeEffect e = s.Command(Cmd::kTunnel);
    EXPECT_EQ(s.m_iCursorMode, kModeTunnel);
    EXPECT_EQ(s.m_iElementMode, kElementEntering);
    EXPECT_TRUE(e.resetElements && e.rebuild && e.invalidate && e.erase);
    // The same command again leaves the mode, and the element mode has to fall back with it.
    s.Command(Cmd::kTunnel);
    EXPECT_EQ(s.m_iCursorMode, kModeRotate);
    EXPECT_EQ(s.m_iElementMode, kElementNone);

    e = s.Command(Cmd::kSelectMode);
    EXPECT_TRUE(e.emptyHover);
    // Select is the exception to the toggling: a second command keeps both the cursor mode and the
    // element mode.
    s.Command(Cmd::kSelectMode);
    EXPECT_EQ(s.m_iCursorMode, kModeSelect);
    EXPECT_EQ(s.m_iElementMode, kElementSelecting);

    // Snap flips its own flag and asks for a rebuild without an invalidation, unlike the entity
    // commands above.
    e = s.Command(Cmd::kSnap);
    EXPECT_TRUE(s.m_bSnapToGrid);
    EXPECT_TRUE(e.rebuild);
    EXPECT_FALSE(e.invalidate);
}

TEST(InputModes, SplitButtonsEnterTheRememberedKind)
{
    CInputModeState s = InputOn();
    EXPECT_TRUE(s.Command(Cmd::kCircular).kindsChanged);
    EXPECT_EQ(s.m_last.excavation, 2);
    // Goes back to Rotate first: pressed while one of its own modes is active, the split button
    // would leave that mode instead of entering the remembered kind.
    s.Command(Cmd::kRotate);
    s.Command(Cmd::kExcavation);
    EXPECT_EQ(s.m_iCursorMode, kModeCircularExcavation);
    // The split button in one of its modes returns to Rotate and keeps the kind.
    s.Command(Cmd::kExcavation);
    EXPECT_EQ(s.m_iCursorMode, kModeRotate);
    EXPECT_EQ(s.m_last.excavation, 2);
    GroundelData m;
    // Circular is still checked although the cursor mode is Rotate, so the check follows the
    // remembered kind and not the active mode.
    EXPECT_EQ(s.Update(Cmd::kCircular, &m, false).checked, true);

    s.Command(Cmd::kDisplacementPolyline);
    s.Command(Cmd::kRotate);
    s.Command(Cmd::kDisplacement);
    EXPECT_EQ(s.m_iCursorMode, kModeDisplacementPolyline);
    EXPECT_EQ(s.Update(Cmd::kDisplacement, &m, false).checked, true);

    s.Command(Cmd::kRotate);
    // Tunnel belongs to no split button, so entering it changes no remembered kind.
    EXPECT_FALSE(s.Command(Cmd::kTunnel).kindsChanged);
    s.Command(Cmd::kRotate);
    s.Command(Cmd::kGenericBuilding);
    s.Command(Cmd::kRotate);
    // The ribbon's building button follows the same memory: Generic Building was used last, so
    // that is the mode it enters.
    s.Command(Cmd::kBuildingRibbon);
    EXPECT_EQ(s.m_iCursorMode, kModeGenericBuilding);
}

TEST(InputModes, UpdateRules)
{
    GroundelData m;
    CInputModeState off;
    EXPECT_TRUE(off.Update(Cmd::kToggle, &m, false).enabled);
    EXPECT_EQ(off.Update(Cmd::kToggle, &m, false).checked, false);
    // The third argument tells whether an analysis is running. Either that or a missing model
    // disables the toggle.
    EXPECT_FALSE(off.Update(Cmd::kToggle, &m, true).enabled);
    EXPECT_FALSE(off.Update(Cmd::kToggle, nullptr, false).enabled);
    for (int id : {Cmd::kDefineGrid, Cmd::kSnap, Cmd::kRotate, Cmd::kTunnel, Cmd::kRailTrack, Cmd::kExcavation, Cmd::kDisplacement, Cmd::kPolyline})
    {
        EXPECT_FALSE(off.Update(id, &m, false).enabled) << id;
    }

    CInputModeState on = InputOn();
    // Nothing but mines: nothing to select; no line or polyline: no building.
    m.InsertMine(1, GeoMine());
    EXPECT_FALSE(on.Update(Cmd::kSelectMode, &m, false).enabled);
    for (int id : {Cmd::kBuilding, Cmd::kBuildingRibbon, Cmd::kSpecificBuilding, Cmd::kGenericBuilding, Cmd::kUtility})
    {
        EXPECT_FALSE(on.Update(id, &m, false).enabled) << id;
    }
    // The check state is optional: no value means that the command has none, which differs from
    // being unchecked.
    EXPECT_FALSE(on.Update(Cmd::kBuilding, &m, false).checked.has_value());
    m.InsertDisplacementLine(1, Tarvex::Data::CDisplacementLine("L"));
    EXPECT_TRUE(on.Update(Cmd::kSelectMode, &m, false).enabled);
    EXPECT_TRUE(on.Update(Cmd::kBuilding, &m, false).enabled);
    EXPECT_TRUE(on.Update(Cmd::kSpecificBuilding, &m, false).enabled);
    // The line just inserted is enough for a specific building, but a generic one refers to a
    // polyline, and the model has none.
    EXPECT_FALSE(on.Update(Cmd::kGenericBuilding, &m, false).enabled);
    // Lines but no utility dimension: no utility command at all.
    for (int id : {Cmd::kUtility, Cmd::kSpecificUtility, Cmd::kGenericUtility})
    {
        EXPECT_FALSE(on.Update(id, &m, false).enabled) << id;
    }
    // An analysis disables the rules that need a usable view; Tunnel tests only the flag.
    EXPECT_FALSE(on.Update(Cmd::kDefineGrid, &m, true).enabled);
    EXPECT_TRUE(on.Update(Cmd::kTunnel, &m, true).enabled);
    EXPECT_EQ(on.Update(Cmd::kRotate, &m, false).checked, true);
    EXPECT_FALSE(on.Update(Cmd::kDefineGrid, &m, false).checked.has_value());
}

// The window's update events copy its flags (still off) into the state while the results
// question is open; OK must still switch input on at the first click.
TEST(InputModes, ResultsQuestionAnsweredOkEntersInputAtOnce)
{
    CInputModeState s;
    SHost host;
    // Writes the flag while the question is open. A value set before asking would be overwritten
    // here, so the toggle has to set it after the answer.
    host.whileAsking = [&s] { s.m_bGraphicInput = false; };
    s.ToggleInput(host);
    EXPECT_TRUE(s.m_bGraphicInput);
    EXPECT_TRUE(host.toolBar && host.document);
    EXPECT_EQ(host.baseModel, 1);
}

TEST(InputModes, ToggleAsksOnAStageAndNeedsTheResultsGone)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CInputModeState s;
    SHost host;
    // A stage other than the base model brings up the stage question before the one about the
    // results.
    host.stage = 2;
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    s.ToggleInput(host);
    EXPECT_FALSE(s.m_bGraphicInput);
    EXPECT_EQ(host.baseModel, 0);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0],
              "Input can only be performed on the base model.  If you continue the selected stage will be reset to "
              "Base.\n\n Do you wish to continue?");

    // Here the stage question gets OK but the results are kept, so input must stay off and neither
    // the tool bar nor the document may be switched.
    host.keepResults = true;
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    s.ToggleInput(host);
    EXPECT_FALSE(s.m_bGraphicInput);
    EXPECT_FALSE(host.toolBar);
    EXPECT_FALSE(host.document);
    // Exactly one event so far: the attempt cancelled at the stage question logged nothing, while
    // this one did, although it failed at the results.
    EXPECT_EQ(host.events, std::vector<std::string>{"feature::3dgraphics_input"});

    host.keepResults = false;
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    const SModeEffect on = s.ToggleInput(host);
    EXPECT_TRUE(s.m_bGraphicInput && host.toolBar && host.document);
    // One entry into the base model over three attempts, so neither of the failed ones reset the
    // stage.
    EXPECT_EQ(host.baseModel, 1);
    EXPECT_EQ(s.m_iCursorMode, kModeRotate);
    EXPECT_TRUE(on.rebuild && on.erase);

    // The fake only counts EnterBaseModel and keeps its stage, so the test sets the base stage
    // itself.
    host.stage = 0;
    // Enters an entity mode first, so that switching off has a cursor mode and an element mode to
    // reset.
    s.Command(Cmd::kTunnel);
    const SModeEffect off = s.ToggleInput(host);
    EXPECT_FALSE(s.m_bGraphicInput || host.document);
    EXPECT_EQ(s.m_iCursorMode, kModeRotate);
    EXPECT_EQ(s.m_iElementMode, kElementNone);
    EXPECT_TRUE(off.resetElements);
    // Leaving input makes the stages selectable again.
    EXPECT_EQ(host.stageSelection, 1);
}

TEST(InputModes, CommandTextsAndToolBar)
{
    // An ASSERT, because the result is dereferenced in the next check.
    ASSERT_NE(FindInputCommand(Cmd::kToggle), nullptr);
    EXPECT_STREQ(FindInputCommand(Cmd::kToggle)->prompt, "Toggle between Input and Output modes\nInput/Output");
    EXPECT_STREQ(FindInputCommand(Cmd::kRailTrackRibbon)->prompt, "Add a rail track\nAdd rail track");
    // Only the two ends of the tool bar are fixed here, so buttons can change between them without
    // breaking this test.
    EXPECT_EQ(InputToolBarButtons().front(), Cmd::kToggle);
    EXPECT_EQ(InputToolBarButtons().back(), Cmd::kRotate);
}
