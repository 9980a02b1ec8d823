// The stage and rail tables as a user reaches them: each opened by its command on a sample
// model, a row typed, the model checked; pictures of the stages and rail tracks tables and of
// the stage-property dialog.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/DialogDriving.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundel/testsupport/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

// Runs as one journey on one live model, so the order of the blocks matters: the rail track typed
// later names the criteria set typed before it, and the track dialog near the end is opened on
// that new track. Each table block types a row, moves to another record and only then reads the
// model; the dialogs after them are shown without being driven, for their pictures and a few
// checks of their controls.
TEST(StageRailTablesWindow, OpenByTheirCommandsAndTakeTypedRows)
{
    // The session works on its own copy of the sample.
    GroundelGuiTest::CProgramSession session("stage-rail-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question, nothing modal
    // The scope refers to the prompts, so it is declared after them: locals are destroyed in
    // reverse order, and the scope ends while the prompts still exist.
    Tarvex::TvWin::CPromptScope scope(prompts);
    // wxImage can write a PNG only once the handler for that format is registered, and this test
    // saves its pictures as .png files.
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();

    // Stages: a new stage typed on the append row.
    auto* stages = GroundelGuiTest::OpenTableByCommand(session, 32860, "CTableStages");
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->ViewTitle(), "Stages");
    auto& stageTable = *stages->Table();
    // Records count from 1, so the count plus one is the append row. With 4 stages in the sample,
    // n is 5, and once the row is taken the model must hold exactly 5 stages.
    const int n = model.NumActualStages(false, false) + 1;
    ASSERT_TRUE(stageTable.TypeCell(n, 1, "Cast base slab"));
    ASSERT_TRUE(stageTable.TypeCell(n, 3, "1"));
    ASSERT_TRUE(stageTable.TypeCell(n, 4, "1 to 2"));
    // The model is read only after the table has moved off the typed row. The move must go to a
    // different record, which is why the stage-property block, typing in record 1, goes to record
    // 2 instead.
    ASSERT_TRUE(stageTable.GotoRecord(1));
    PumpEvents({}, 400);
    ASSERT_EQ(model.NumActualStages(false, false), n);
    EXPECT_EQ(model.GetStage(n, false).GetName(), "Cast base slab");
    EXPECT_EQ(model.GetStage(n, false).GetCircularExcavations().String(), "1 to 2");
    // Grid rows count from 0 with the header rows first, so record n is at HeaderRows() + n - 1:
    // with 2 header rows, record 5 is grid row 6. Column numbers need no such shift.
    EXPECT_EQ(stages->Grid()->GetCellValue(stageTable.HeaderRows() + n - 1, 4), "1 to 2");
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(stages->Grid(), "stages-table.png"));

    // Stage properties: a value typed into the first property.
    auto* properties = GroundelGuiTest::OpenTableByCommand(session, 31731, "CTableStageProperties");
    ASSERT_NE(properties, nullptr);
    auto& propertyTable = *properties->Table();
    // This block edits an existing record instead of appending one, so the sample must bring at
    // least one stage property.
    ASSERT_GE(model.NumStageProperties(), 1);
    ASSERT_TRUE(propertyTable.TypeCell(1, 7, "-21.5"));
    ASSERT_TRUE(propertyTable.GotoRecord(2));
    // The typed text replaces the whole list of values, leaving one entry. It is compared with the
    // number as typed, without the conversion factor that the dialog test below divides by, so the
    // check depends on the units the sample shows.
    EXPECT_EQ(model.GetStageProperty(1).GetValues(), std::vector<double>{-21.5});

    // Rail acceptance criteria: a new set typed.
    auto* criteria = GroundelGuiTest::OpenTableByCommand(session, 33306, "CTableRailAcceptanceCriteria");
    ASSERT_NE(criteria, nullptr);
    auto& criteriaTable = *criteria->Table();
    // Kept beyond this block: c is also the number that the new rail track must hold as its
    // criteria reference.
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
    // The cell takes the name of the criteria set while the model holds its number, checked below
    // against c. The set must therefore be in the model before this is typed.
    ASSERT_TRUE(trackTable.TypeCell(t, 8, "Slab track"));
    ASSERT_TRUE(trackTable.TypeCell(t, 6, "120"));
    ASSERT_TRUE(trackTable.GotoRecord(1));
    PumpEvents({}, 400);
    ASSERT_EQ(model.NumRailTracks(), t);
    EXPECT_EQ(model.GetRailTrack(t).GetCriteria(), c);
    EXPECT_DOUBLE_EQ(model.GetRailTrack(t).GetPolylineEnd(), 120);
    // Rows typed in the tables must leave something to undo; a change written straight into the
    // model would not show that the tables record their edits.
    EXPECT_GT(doc->UndoManager().NumEntries(), 0);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(tracks->Grid(), "rail-tracks-table.png"));

    {
        Groundel::Dialogs::CStagePropertyDialogLogic logic(1, model, doc->Files().Units());
        // Created with new because Destroy() deletes the dialog. Show() returns at once, unlike
        // ShowModal(), so the test can look at the controls and take the picture itself.
        auto* dialog = new Groundel::Dialogs::CDlgStageProperty(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 600);
        auto* type = wxDynamicCast(dialog->FindWindow(Groundel::Dialogs::kIdPropertyElementType), wxChoice);
        ASSERT_NE(type, nullptr);
        // Record 1 of the sample is a polygonal excavation property, so the excavation list must
        // be the visible one and the tunnel list hidden. A sample with another type in that record
        // would fail here.
        EXPECT_EQ(type->GetStringSelection(), "Polygonal Excavation");
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdPropertyTunnel)->IsShown());
        EXPECT_TRUE(dialog->FindWindow(Groundel::Dialogs::kIdPropertyExcavation)->IsShown());
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "stage-property-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CRailTrackDialogLogic logic(t, model.GetRailTrack(t), model, doc->Files().Units());
        auto* dialog = new Groundel::Dialogs::CDlgRailTrackData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "rail-track-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CRailCriteriaDialogLogic logic(1, model.GetRailAcceptanceCriteria(1), doc->Files().Units());
        // The checks array does not follow the order of the controls: checks[4] governs the value
        // box at offset 3, just as checks[3] belongs to the control at offset 1 in the next test.
        // The value 1 means No, and it is set before the dialog is built so that the dialog opens
        // with the box already off.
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
        Groundel::Dialogs::SStageDialogData data{"2", "Excavate to second prop", "none", "1", "none", "none"};
        auto* dialog = new Groundel::Dialogs::CDlgStage(session.Frame(), data);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "stage-dialog.png").IsOk());
        dialog->Destroy();
    }
    // Destroy() on a top-level window only queues it, and the deletion happens later from the
    // event loop. Pumping here gives the queued dialogs a chance to go before the session ends.
    PumpEvents({}, 200);
}

// What the stage, stage-property, rail criteria and rail track dialogs do on their own events:
// the lists the element type shows, the boxes the criteria checks enable, the polyline length
// of a newly chosen polyline, and OK refusing in the order of the checks.
TEST(StageRailDialogsWindow, HandlersAndOkOfTheirDialogs)
{
    GroundelGuiTest::CProgramSession session("stage-rail-dialogs");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& model = doc->Data();
    const Tarvex::Data::CUnit& units = doc->Files().Units();
    namespace D = Groundel::Dialogs;
    // Shared ending of the messages about invalid lists. The scripted steps compare whole texts,
    // so the wording and the line breaks must match exactly.
    const std::string form = "\n\nLists must take the form: \"1 11 12 to 72\"; \"all\"; or \"none\".";

    {
        // One past the last record stands for a new property. It starts with element type 0, which
        // is why the tunnel list is expected to be visible at first.
        D::CStagePropertyDialogLogic logic(model.NumStageProperties() + 1, model, units);
        D::CDlgStageProperty dialog(session.Frame(), logic);
        wxWindow* tunnel = dialog.FindWindow(D::kIdPropertyTunnel);
        wxWindow* excavation = dialog.FindWindow(D::kIdPropertyExcavation);
        auto* unit = wxDynamicCast(dialog.FindWindow(D::kIdPropertyUnit), wxStaticText);
        ASSERT_TRUE(tunnel && excavation && unit);
        // IsShown() reports the control's own flag and not whether its parents are visible, so
        // these checks work although the dialog itself is never shown.
        EXPECT_TRUE(tunnel->IsShown());
        EXPECT_FALSE(excavation->IsShown());
        const wxString length = unit->GetLabel();
        EXPECT_FALSE(length.empty());
        // Type 0 comes last because the dialog starts there: the first two turns must swap the
        // tunnel list for the excavation list, and the last must bring it back. The unit label
        // must stay the same for all three types.
        for (int type : {1, 2, 0})
        {
            GroundelGuiTest::ChooseIn(dialog.FindWindow(D::kIdPropertyElementType), type);
            EXPECT_EQ(tunnel->IsShown(), type == 0) << type;
            EXPECT_EQ(excavation->IsShown(), type != 0) << type;
            EXPECT_EQ(unit->GetLabel(), length) << type;
        }
        // The loop ended on type 0, so an excavation type is chosen again here; the record read
        // after OK must carry this 1.
        GroundelGuiTest::ChooseIn(dialog.FindWindow(D::kIdPropertyElementType), 1);
        using S = GroundelGuiTest::COkSteps<D::CDlgStageProperty>;
        S ok;
        // Builds the typing for one step, to be run later by ok.Run. The captured pointers stay
        // valid because every caller passes string literals, which last as long as the program.
        const auto fill = [](const char* refs, const char* values)
        {
            return [refs, values](D::CDlgStageProperty& d)
            {
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdPropertyRefs), refs);
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdPropertyValues), values);
            };
        };
        const std::string valuesForm =
            "Values must be single or comma-separated numbers, e.g. \"10\" or \"10, 20.000, 15.0\"";
        // Each step holds the typing, the messages expected from OK and a flag that is true where
        // OK must refuse. The first step leaves both boxes blank yet expects only the message on
        // the refs, so refs are checked before values, and OK stops at the first fault. In the
        // fourth step the semicolon in "10; 20" is what gets refused.
        ok.steps = {{fill("", ""), {"A blank entry is not acceptable for 'Element Refs.'."}, true},
                    {fill("1 to", ""), {"'Ref(s)' contains an invalid list." + form}, true},
                    {fill("1", ""), {"A blank entry is not acceptable for 'Value(s)'."}, true},
                    {fill("1", "10; 20"), {valuesForm}, true},
                    {fill("1", "10, 20.000, 15.0"), {}, false}};
        ok.Run(dialog, prompts);
        const CStageProperty p = logic.Record();
        EXPECT_EQ(p.GetElementType(), 1);
        // Typed values are in the shown length unit and stored ones are divided by its factor:
        // with a factor of 1000, a typed 10 is stored as 0.01. The vectors are compared exactly,
        // so the expected numbers use the same division; multiplying by an inverse could differ in
        // the last bit.
        EXPECT_EQ(p.GetValues(), (std::vector<double>{10 / units.Conversion(Tarvex::dimLength),
                                                      20 / units.Conversion(Tarvex::dimLength),
                                                      15 / units.Conversion(Tarvex::dimLength)}));
    }
    {
        D::CDlgStage dialog(session.Frame(), D::SStageDialogData{"5", "Backfill", "none", "1", "none", "none"});
        const auto fill = [](const char* name, const char* polygonal, const char* circular)
        {
            return [=](D::CDlgStage& d)
            {
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdStageName), name);
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdStagePolygonal), polygonal);
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdStageCircular), circular);
            };
        };
        GroundelGuiTest::COkSteps<D::CDlgStage> ok;
        // Each step puts right only the box refused before it, which shows the order of the
        // checks: name, polygonal list, circular list. The last step uses a single space as the
        // name, which counts as filled in and is kept untrimmed. The ref is never typed and must
        // come back as "5".
        ok.steps = {{fill("", "x", "y"), {"A blank entry is not acceptable for 'Name'."}, true},
                    {fill("Backfill", "x", "y"), {"'Polygonal Excavations' contains an invalid list." + form}, true},
                    {fill("Backfill", "1 2", "y"), {"'Circular Excavations' contains an invalid list." + form}, true},
                    {fill(" ", "1 2", "all"), {}, false}};
        ok.Run(dialog, prompts);
        EXPECT_EQ(dialog.Data().name, " ");
        EXPECT_EQ(dialog.Data().polygonal, "1 2");
        EXPECT_EQ(dialog.Data().circular, "all");
        EXPECT_EQ(dialog.Data().ref, "5");
    }
    {
        ASSERT_GE(model.NumRailAcceptanceCriteria(), 1);
        D::CRailCriteriaDialogLogic logic(1, model.GetRailAcceptanceCriteria(1), units);
        D::CDlgRailAcceptanceCriteria dialog(session.Frame(), logic);
        // Checks and boxes by control order: the cant threshold, the cant limit, the short-base
        // threshold... ; each check enables its own box only.
        for (int offset = 0; offset < 6; ++offset)
        {
            GroundelGuiTest::ChooseIn(dialog.FindWindow(D::kIdCriteriaFirstCheck + offset), 1);
            for (int other = 0; other < 6; ++other)
            {
                EXPECT_EQ(dialog.FindWindow(D::kIdCriteriaFirstValue + other)->IsEnabled(), other != offset)
                    << offset << " " << other;
            }
            GroundelGuiTest::ChooseIn(dialog.FindWindow(D::kIdCriteriaFirstCheck + offset), 0);
            EXPECT_TRUE(dialog.FindWindow(D::kIdCriteriaFirstValue + offset)->IsEnabled()) << offset;
        }
        const auto value = [](int offset, const char* text)
        { return [=](D::CDlgRailAcceptanceCriteria& d) { GroundelGuiTest::TypeIn(d.FindWindow(D::kIdCriteriaFirstValue + offset), text); }; };
        GroundelGuiTest::COkSteps<D::CDlgRailAcceptanceCriteria> ok;
        // In the second step the cant limit and the short-base threshold are both -1, but only the
        // threshold is reported, so that threshold comes before the limit. The last step leaves
        // the -1 in the limit box and sets its check to No, and OK accepts it: a limit not in use
        // is not checked. A threshold of 0 passes, being not negative.
        ok.steps = {{value(0, "-0.01"), {"Threshold for cant must not be negative."}, true},
                    {[](D::CDlgRailAcceptanceCriteria& d)
                     {
                         GroundelGuiTest::TypeIn(d.FindWindow(D::kIdCriteriaFirstValue + 0), "5");
                         GroundelGuiTest::TypeIn(d.FindWindow(D::kIdCriteriaFirstValue + 1), "-1"); // the cant limit
                         GroundelGuiTest::TypeIn(d.FindWindow(D::kIdCriteriaFirstValue + 2), "-1"); // the short-base threshold
                     },
                     {"Threshold for twist (short base) must not be negative."},
                     true},
                    {[](D::CDlgRailAcceptanceCriteria& d)
                     {
                         GroundelGuiTest::TypeIn(d.FindWindow(D::kIdCriteriaFirstValue + 2), "0");
                         GroundelGuiTest::ChooseIn(d.FindWindow(D::kIdCriteriaFirstCheck + 1), 1); // the cant limit not used
                     },
                     {},
                     false}};
        ok.Run(dialog, prompts);
        EXPECT_EQ(logic.checks[3], 1) << "the cant limit's check";
        EXPECT_DOUBLE_EQ(logic.values[0], 5);
    }
    {
        ASSERT_GE(model.NumRailTracks(), 1);
        D::CRailTrackDialogLogic logic(1, model.GetRailTrack(1), model, units);
        D::CDlgRailTrackData dialog(session.Frame(), logic);
        auto* length = wxDynamicCast(dialog.FindWindow(D::kIdTrackPolylineLength), wxTextCtrl);
        ASSERT_NE(length, nullptr);
        // List positions count from 0 and the model's polylines from 1, hence p + 1. The loop also
        // leaves the last polyline chosen, and the record checked at the end of this block relies
        // on that.
        for (int p = 0; p < model.NumPolylines(); ++p)
        {
            GroundelGuiTest::ChooseIn(dialog.FindWindow(D::kIdTrackPolyline), p);
            EXPECT_EQ(length->GetValue(), D::NumberText(D::ShownPolylineLength(model, p + 1, units))) << p;
        }
        // Typing reads every box but for the track width's own typing; the polyline length box
        // must hold a number too.
        const std::vector<std::string> number{"Please enter a number."};
        // The "x" in the width box brings no message when typed, but typing the name afterwards
        // does, because that reads the width as well. Each bad text is put right by the next entry
        // for the same box; left in place, it would bring messages in the later entries too.
        GroundelGuiTest::TypeInTurn(dialog,
                                    {{D::kIdTrackWidth, "x", {}},
                                     {D::kIdTrackName, "Up line", number},
                                     {D::kIdTrackWidth, "2", {}},
                                     {D::kIdTrackPolylineLength, "abc", number},
                                     {D::kIdTrackPolylineLength, "0", {}},
                                     {D::kIdTrackInterval, "", number},
                                     {D::kIdTrackInterval, "3", {}}},
                                    prompts);
        EXPECT_EQ(logic.name, "Up line");
        EXPECT_DOUBLE_EQ(logic.width, 2);
        GroundelGuiTest::COkSteps<D::CDlgRailTrackData> ok;
        const auto distances = [](const char* start, const char* end)
        {
            return [=](D::CDlgRailTrackData& d)
            {
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdTrackStart), start);
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdTrackEnd), end);
                GroundelGuiTest::TypeIn(d.FindWindow(D::kIdTrackPolylineLength), "12345");
            };
        };
        // Start 10 with end 5 is refused, while 5 with 5 is accepted: a track of no length along
        // the polyline passes this check.
        ok.steps = {{distances("10", "5"),
                     {"Start Distance Along Polyline must not be greater than End Distance Along Polyline."},
                     true},
                    {distances("5", "5"), {}, false}};
        ok.Run(dialog, prompts);
        const CRailTrack track = logic.GetRailTrack();
        EXPECT_EQ(track.GetPolyline(), model.NumPolylines());
        EXPECT_DOUBLE_EQ(track.GetPolylineStart(), 5 / units.Conversion(Tarvex::dimLength));
    }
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
    // Nothing passes this object to the table, yet the checks below read from it what was shown,
    // so it has to exist before the first double click.
    Groundel::Tables::Testing::CScriptedDialogs dialogs;
    GroundelData& model = doc->Data();
    ASSERT_GE(model.NumStageProperties(), 1);
    // Record 2 must exist before the table is opened. A copy of record 1 will do, since the test
    // depends on the record's position and not on its contents.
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
    // Works out the cell again on each call, with the same shift from record to grid row as in the
    // first test: with 2 header rows, record 2 is grid row 3. The pump lets the click be handled
    // before anything is checked.
    const auto doubleClick = [&](int record) {
        const auto [window, at] =
            GroundelJourney::CUser::CellCentre(properties->Grid(), table.HeaderRows() + record - 1, kUnitsColumn);
        user.DoubleClick(window, at);
        PumpEvents({}, 300);
    };
    doubleClick(1);
    // Shows that the click reached record 1. Without this, a click that missed the grid would also
    // leave no dialog and the next check would pass for the wrong reason.
    EXPECT_EQ(table.GetCurrentRec(), 1);
    EXPECT_EQ(dialogs.shownStagePosition, -2) << "no dialog on record 1";
    doubleClick(2);
    // One entry is expected per stage, but at least one: 5 stages give 5, and none gives 1.
    // Because the expected size is never 0, a list left empty by a dialog that did not open fails
    // the check.
    EXPECT_EQ(dialogs.shownStageEntries.size(), static_cast<std::size_t>(std::max(1, model.NumStages(false, false))))
        << "the dialog opened on record 2";
}
