// The stage and rail tables as a user reaches them: each opened by its command on a sample
// model, a row typed, the model checked; pictures of the stages and rail tracks tables and of
// the stage-property dialog.

#include "groundel/base/CommandIds.h"
#include "TestPaths.h"
#include "groundel/base/GroundelDoc.h"
#include "groundel/app/MainFrame.h"
#include "groundel/dialogs/RailDialogs.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/dialogs/StageDialogs.h"
#include "groundel/tables/TableGrid.h"
#include "groundel/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"
#include "groundel/tables/TableGrid.h"
#include "groundel/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "GuiTestSupport.h"
#include "JourneySupport.h"
#include "groundel/dialogs/core/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

// Builds on its own rows: the criteria set typed in the third table is the one the new rail track
// names in the fourth, so those two steps cannot change places. The dialogs at the end are shown
// without a modal loop, which lets the test go on to inspect and picture them.
TEST(StageRailTablesWindow, OpenByTheirCommandsAndTakeTypedRows)
{
    // The session works on its own copy of the sample.
    GroundelGuiTest::CProgramSession session("stage-rail-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question, nothing modal
    Tarvex::TvWin::CPromptScope scope(prompts);
    // wxImage starts with only the BMP handler; the PNG pictures need theirs registered before the
    // first one is saved.
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();

    // Stages: a new stage typed on the append row.
    auto* stages = GroundelGuiTest::OpenTableByCommand(session, 32860, "CTableStages");
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->ViewTitle(), "Stages");
    auto& stageTable = *stages->Table();
    // Records count from 1, so one past the last stage is the append row: with 3 stages in the
    // model, n is 4.
    const int n = model.NumActualStages(false, false) + 1;
    ASSERT_TRUE(stageTable.TypeCell(n, 1, "Cast base slab"));
    ASSERT_TRUE(stageTable.TypeCell(n, 3, "1"));
    ASSERT_TRUE(stageTable.TypeCell(n, 4, "1 to 2"));
    // Leaving the row ends its entry. The model is checked only after this move, when the new
    // stage is expected to be there.
    ASSERT_TRUE(stageTable.GotoRecord(1));
    PumpEvents({}, 400);
    ASSERT_EQ(model.NumActualStages(false, false), n);
    EXPECT_EQ(model.GetStage(n, false).GetName(), "Cast base slab");
    EXPECT_EQ(model.GetStage(n, false).GetCircularExcavations().String(), "1 to 2");
    // Grid rows count from 0 and include the header: with 2 header rows and record 4, the cell is
    // in row 2 + 4 - 1 = 5.
    EXPECT_EQ(stages->Grid()->GetCellValue(stageTable.HeaderRows() + n - 1, 4), "1 to 2");
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(stages->Grid(), "stages-table.png"));

    // Stage properties: a value typed into the first property.
    auto* properties = GroundelGuiTest::OpenTableByCommand(session, 31731, "CTableStageProperties");
    ASSERT_NE(properties, nullptr);
    auto& propertyTable = *properties->Table();
    ASSERT_GE(model.NumStageProperties(), 1);
    ASSERT_TRUE(propertyTable.TypeCell(1, 7, "-21.5"));
    // Moves off record 1 so that its edit is finished; in a model with a single property, record 2
    // is the append row.
    ASSERT_TRUE(propertyTable.GotoRecord(2));
    // The typed text is expected as a list holding exactly one number, not as a bare value.
    EXPECT_EQ(model.GetStageProperty(1).GetValues(), std::vector<double>{-21.5});

    // Rail acceptance criteria: a new set typed.
    auto* criteria = GroundelGuiTest::OpenTableByCommand(session, 33306, "CTableRailAcceptanceCriteria");
    ASSERT_NE(criteria, nullptr);
    auto& criteriaTable = *criteria->Table();
    // Kept for later, because the rail track is expected to refer to this set by its number.
    const int c = model.NumRailAcceptanceCriteria() + 1;
    ASSERT_TRUE(criteriaTable.TypeCell(c, 1, "Slab track"));
    ASSERT_TRUE(criteriaTable.GotoRecord(1));
    ASSERT_EQ(model.NumRailAcceptanceCriteria(), c);
    EXPECT_EQ(model.GetRailAcceptanceCriteria(c).GetName(), "Slab track");

    // Rail tracks: a new track on the new criteria.
    auto* tracks = GroundelGuiTest::OpenTableByCommand(session, 33305, "CTableRailTracks");
    ASSERT_NE(tracks, nullptr);
    auto& trackTable = *tracks->Table();
    const int t = model.NumRailTracks() + 1;
    ASSERT_TRUE(trackTable.TypeCell(t, 1, "Down line"));
    // The criteria are typed by name, while the track stores their number; the check below expects
    // the name to have been resolved to c.
    ASSERT_TRUE(trackTable.TypeCell(t, 8, "Slab track"));
    ASSERT_TRUE(trackTable.TypeCell(t, 6, "120"));
    ASSERT_TRUE(trackTable.GotoRecord(1));
    PumpEvents({}, 400);
    ASSERT_EQ(model.NumRailTracks(), t);
    EXPECT_EQ(model.GetRailTrack(t).GetCriteria(), c);
    EXPECT_DOUBLE_EQ(model.GetRailTrack(t).GetPolylineEnd(), 120);
    // Edits made through the tables must leave something to undo.
    EXPECT_GT(doc->UndoManager().NumEntries(), 0);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(tracks->Grid(), "rail-tracks-table.png"));

    {
        Groundel::Dialogs::CStagePropertyDialogLogic logic(1, model, doc->Files().m_units);
        auto* dialog = new Groundel::Dialogs::CDlgStageProperty(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 600);
        auto* type = wxDynamicCast(dialog->FindWindow(Groundel::Dialogs::kIdPropertyElementType), wxChoice);
        ASSERT_NE(type, nullptr);
        // The first property of the sample belongs to a polygonal excavation, so the excavation
        // control should be visible and the tunnel control hidden.
        EXPECT_EQ(type->GetStringSelection(), "Polygonal Excavation");
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdPropertyTunnel)->IsShown());
        EXPECT_TRUE(dialog->FindWindow(Groundel::Dialogs::kIdPropertyExcavation)->IsShown());
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "stage-property-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        // Uses the track typed above, so the picture shows the row that came through the table.
        Groundel::Dialogs::CRailTrackDialogLogic logic(t, model.GetRailTrack(t), model, doc->Files().m_units);
        auto* dialog = new Groundel::Dialogs::CDlgRailTrackData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "rail-track-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CRailCriteriaDialogLogic logic(1, model.GetRailAcceptanceCriteria(1), doc->Files().m_units);
        // Sets the check to No before the dialog is built, so that the dialog comes up with the
        // matching limit box already disabled.
        logic.checks[4] = 1;
        auto* dialog = new Groundel::Dialogs::CDlgRailAcceptanceCriteria(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdCriteriaFirstValue + 3)->IsEnabled())
            << "the short-base limit box is off while its check says No";
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "rail-criteria-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        // Filled in by hand rather than from the model, so this picture does not depend on the
        // stages typed above.
        Groundel::Dialogs::SStageDialogData data{"2", "Excavate to second prop", "none", "1", "none", "none"};
        auto* dialog = new Groundel::Dialogs::CDlgStage(session.Frame(), data);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "stage-dialog.png").IsOk());
        dialog->Destroy();
    }
    // Destroy only schedules the deletion of a top-level window; this gives the event loop a turn
    // to carry it out before the session ends.
    PumpEvents({}, 200);
}

// The stage-property wizard reached by real double clicks: record 1 has none, record 2 opens
// the stage-property dialog.
TEST(StagePropertyWizardWindow, DoubleClicksOpenItFromRecordTwoOn)
{
    GroundelGuiTest::CProgramSession session("stage-property-clicks");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // Takes the place of the real dialogs and records what would have been shown, so a double
    // click cannot leave the test waiting in a modal one.
    Groundel::Tables::Testing::CScriptedDialogs dialogs;
    GroundelData& model = doc->Data();
    ASSERT_GE(model.NumStageProperties(), 1);
    // The test needs a record 2 to click on, so a lone property is doubled, and this happens
    // before the table opens on the model.
    if (model.NumStageProperties() < 2)
    {
        model.GetStageProperties().push_back(model.GetStageProperty(1));
    }

    auto* properties = GroundelGuiTest::OpenTableByCommand(session, 31731, "CTableStageProperties");
    ASSERT_NE(properties, nullptr);
    auto& table = *properties->Table();
    GroundelJourney::CUser user;
    // The read-only "Units" column: a double click there starts no editor.
    constexpr int kUnitsColumn = 6;
    const auto doubleClick = [&](int record) {
        // Turns a record number into a grid row: with 1 header row, record 2 is row 1 + 2 - 1 = 2.
        const auto [window, at] =
            GroundelJourney::CUser::CellCentre(properties->Grid(), table.HeaderRows() + record - 1, kUnitsColumn);
        user.DoubleClick(window, at);
        // Waits longer than the gesture's own short pause, to give the table time to react and
        // open a dialog.
        PumpEvents({}, 300);
    };
    // Record 1 comes first, while the recorded position still has its untouched value of -2; after
    // a dialog has been shown, that value could no longer prove that none opened.
    doubleClick(1);
    // Shows that the click reached the row, so the missing dialog below is not just the result of
    // a click that went astray.
    EXPECT_EQ(table.GetCurrentRec(), 1);
    EXPECT_EQ(dialogs.shownStagePosition, -2) << "no dialog on record 1";
    // One entry is expected for each stage, and at least one even for a model without stages: 0
    // stages give max(1, 0) = 1.
    doubleClick(2);
    EXPECT_EQ(dialogs.shownStageEntries.size(), static_cast<std::size_t>(std::max(1, model.NumStages(false, false))))
        << "the dialog opened on record 2";
}
