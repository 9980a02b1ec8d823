/*
 * Exercises the rail acceptance criteria table, the rail track table and the wizard dialogs of
 * both against an in-memory document. Tracks refer to polylines and criteria by a number counted
 * from 1, so inserting or deleting a criterion also has to adjust or remove tracks. The table
 * tests share one fixture: they change the model, build a table, regenerate its view, type into
 * cells, and read the model back after leaving the row, since leaving it is what saves the edits.
 * Scripted prompts supply the answers to questions and record the messages shown. The dialog tests
 * at the end need no table and check the dialog logic alone.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "UnchangedWizard.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/tables/TableRailAcceptanceCriteria.h"
#include "groundel/core/tables/TableRailTracks.h"
#include "groundel/core/tables/UndoApplier.h"
#include "groundel/core/tables/tests/DeleteQuestionsOrder.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Groundel::Tables::Testing::ExpectOnlyAnEditedWizardDialogEdits;
using namespace Groundel::Tables;
using Groundel::Dialogs::CRailCriteriaDialogLogic;
using Groundel::Dialogs::CRailTrackDialogLogic;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
using Tarvex::CUndoRedoManager;
namespace Tv = Tarvex::TvWin;

// Builds a track that has just its name and two references set; the rest keeps the class defaults.
// Both references are numbers counted from 1, and neither is checked here against a list, so tests
// can also build tracks that point past the end.
CRailTrack Track(const std::string& name, int polyline, int criteria)
{
    CRailTrack t(name);
    t.SetPolyline(polyline);
    t.SetCriteria(criteria);
    return t;
}

// The line starts at the origin and runs along the first axis, so the polyline's total length
// equals the argument exactly.
Tarvex::Data::CPolylinePlus Straight(const std::string& name, double length)
{
    Tarvex::Data::CPolylinePlus p(name);
    p.AddPoint({0, 0, 0});
    p.AddPoint({length, 0, 0});
    return p;
}

// Each test gets a new fixture, so changes to the model, undo log or prompts do not carry over to
// the next test.
class RailTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GroundelData& m = doc.model;
        // The first length tells cutting from rounding: 12.3456 cut to three places is 12.345,
        // rounded it would be 12.346. The second polyline has no name, so lists have to show it as
        // its number, 2.
        m.GetPolylines() = {Straight("Up line", 12.3456), Straight("", 40)};
        for (const char* name : {"Main line", "Sidings", "Depot"})
        {
            m.GetRailAcceptanceCriteria().push_back(CRailAcceptanceCriteria(name));
        }
        // Each criterion has exactly one track, while polyline 1 is shared by T1 and T3. Several
        // expected counts below rely on this, for example that deleting criterion 1 removes one
        // track.
        m.GetRailTracks() = {Track("T1", 1, 1), Track("T2", 2, 2), Track("T3", 1, 3)};
        // The log hands its entries to this function on undo, and it writes them back into the
        // same model the tables edit. It captures the fixture, which owns the log, so the pointer
        // stays valid as long as the log can call it.
        doc.log.SetApplier([this](const CUndoRedoManager::SEntry& e) { ApplyUndoRecord(doc.model, doc.log, e); });
    }
    void Millimetres()
    {
        // Bases are lengths while thresholds and limits are displacements, and each dimension has
        // its own unit selection, so both must be switched for the whole criteria table to read in
        // mm.
        for (int d : {Tarvex::dimLength, Tarvex::dimDisplacement})
        {
            ASSERT_TRUE(doc.units.SetCurSel(d, doc.units.FindUnit(d, "mm")));
        }
    }

    CFakeTableDocument doc;
    CScriptedDialogs dialogs;
    Tv::CScriptedPrompts prompts;
    // Declared after the prompts it refers to, so it is destroyed before them.
    Tv::CPromptScope scope{prompts};
};

// ---- rail acceptance criteria

TEST_F(RailTables, CriteriaShowThreeHeaderRowsAndDefaultsInTheUsersUnits)
{
    Millimetres();
    CTableRailAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Rail Acceptance Criteria");
    EXPECT_EQ(table.HeaderRows(), 3);
    EXPECT_EQ(table.GetTotalFields(), 15);
    EXPECT_EQ(table.GetFieldText(2, 1), "Sidings");
    // Entry f - 1 belongs to field f, as fields count from 1. Field 1 is the name, then each Yes
    // or No check comes directly before the value it governs; fields 6 and 11 are the bases. The
    // model holds metres, so a stored 0.02 reads "20.000".
    const std::vector<std::string> defaults = {"Rail Acceptance Criteria #", "Yes", "20.000", "Yes", "30.000",
                                               "3500.000", "Yes", "10.000", "Yes", "15.000",
                                               "10000.000", "Yes", "20.000", "Yes", "30.000"};
    for (int f = 1; f <= 15; ++f)
    {
        EXPECT_EQ(table.GetFieldDefaultText(f), defaults[static_cast<std::size_t>(f - 1)]) << f;
        // A record made from just a name carries the same values as the defaults, so the two texts
        // differ in the name field only.
        EXPECT_EQ(table.GetFieldText(1, f), f == 1 ? "Main line" : defaults[static_cast<std::size_t>(f - 1)]) << f;
    }
    int unitCaptions = 0;
    for (const auto& h : table.HeaderCells())
    {
        // Counts the captions in the third header row alone: fields 3, 5, 8, 10, 13 and 15 are
        // displacements, 6 and 11 bases, which makes eight.
        unitCaptions += h.firstRow == 3 && (h.text == "[mm]") ? 1 : 0;
    }
    EXPECT_EQ(unitCaptions, 8) << "six displacement and two base units";
}

TEST_F(RailTables, CriteriaValueCellsHideWhileTheirCheckSaysNo)
{
    CTableRailAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, 2, "No"));
    // Field 2 governs field 3 only; field 5 has its own check in field 4 and stays editable.
    EXPECT_EQ(table.DisplayFlag(1, 3), Tarvex::kFlagHidden);
    EXPECT_EQ(table.DisplayFlag(1, 5), Tarvex::kFlagEditable);
    // Moving to another record saves the edited one. Before this the model still holds the old
    // values.
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_FALSE(doc.model.GetRailAcceptanceCriteria(1).IsThresholdUsed(0));
    // Switching a check off clears the flag but not the number, so switching it on again later
    // brings back 0.02.
    EXPECT_DOUBLE_EQ(doc.model.GetRailAcceptanceCriteria(1).GetThresholdValue(0), 0.02) << "value kept";
}

TEST_F(RailTables, CriteriaFieldChecks)
{
    CTableRailAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* text;
        const char* message; // null: accepted without a word
    };
    // Zero is the lowest value accepted for thresholds and bases. The last case also shows that
    // the text is trimmed before it is quoted in the message.
    const Case cases[] = {
        {3, "-0.01", "Thresholds and limits must not be negative."},
        {15, "-1", "Thresholds and limits must not be negative."},
        {6, "-1", "Bases must not be negative."},
        {11, "-0.5", "Bases must not be negative."},
        {6, "0", nullptr},
        {3, "0", nullptr},
        {5, " x ", "\"x\" is not a number."},
    };
    for (const Case& c : cases)
    {
        prompts.Clear();
        // The answer has to be queued before the text is entered, because the question comes up
        // inside EnterText.
        prompts.QueueAnswer(Tv::kAnswerRetry);
        ASSERT_TRUE(table.BeginEdit(1, c.field));
        EXPECT_EQ(table.EnterText(c.text), c.message == nullptr) << c.field << " " << c.text;
        if (c.message)
        {
            EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.message});
            // No new BeginEdit is needed: after a refusal and Retry the cell is still being
            // edited, and a valid number ends it.
            ASSERT_TRUE(table.EnterText("1"));
        }
    }
    // With its check at "No", a blank value passes without a question.
    prompts.Clear();
    ASSERT_TRUE(table.TypeCell(1, 4, "No"));
    EXPECT_FALSE(table.IsCellEditable(1, 5)) << "hidden while its check says No";
    // The cell is hidden and cannot be typed into, so the blank is set directly and validated by a
    // separate call.
    table.SetFieldValue(1, 5, std::string());
    EXPECT_TRUE(table.ValidateField(1, 5));
    EXPECT_TRUE(prompts.Records().empty());
    ASSERT_TRUE(table.GotoRecord(2));
    const CRailAcceptanceCriteria& r = doc.model.GetRailAcceptanceCriteria(1);
    EXPECT_DOUBLE_EQ(r.GetBase(1), 0);
    // The "1" typed into field 5 in the loop was never saved, because the row had not been left.
    // The model therefore still holds its default 0.03, and the blank does not overwrite it.
    EXPECT_DOUBLE_EQ(r.GetLimitValue(0), 0.03) << "a blank value keeps what was stored";
}

TEST_F(RailTables, AnUntouchedCellKeepsItsStoredValue)
{
    // Both values have more digits than their cells display. Editing a different field saves the
    // whole row, and reading every cell back from its text would lose the extra digits.
    doc.model.GetRailAcceptanceCriteria(1).SetThresholdValue(1, 0.0123456);
    doc.model.GetRailTrack(1).SetPolylineStart(1.23456789);
    CTableRailAcceptanceCriteria criteria(doc);
    criteria.RegenerateTableView();
    ASSERT_TRUE(criteria.TypeCell(1, 1, "Main line (up)"));
    ASSERT_TRUE(criteria.GotoRecord(2));
    EXPECT_DOUBLE_EQ(doc.model.GetRailAcceptanceCriteria(1).GetThresholdValue(1), 0.0123456);
    CTableRailTracks tracks(doc);
    tracks.RegenerateTableView();
    ASSERT_TRUE(tracks.TypeCell(1, 1, "T1 renamed"));
    ASSERT_TRUE(tracks.GotoRecord(2));
    EXPECT_DOUBLE_EQ(doc.model.GetRailTrack(1).GetPolylineStart(), 1.23456789);
}

TEST_F(RailTables, DeletingCriteriaDeletesAndRenumbersTracksInOneUndoStep)
{
    // A second track on criterion 1 that is last in the list, so the tracks to delete are not
    // neighbours and undo has to put them back at positions 1 and 4.
    doc.model.GetRailTracks().push_back(Track("T4", 2, 1));
    const auto tracksBefore = doc.model.GetRailTracks();
    const auto criteriaBefore = doc.model.GetRailAcceptanceCriteria();
    CTableRailAcceptanceCriteria table(doc);
    table.RegenerateTableView();

    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(table.DeleteRows(1, 1));
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    // The example names the first track that refers to a selected criterion, T1, although T4
    // refers to it as well.
    EXPECT_EQ(prompts.MessageTexts()[0], "Rail Tracks which refer to selected criteria will also be deleted.\n"
                                         "e.g. T1 refers to Main line.\n\nDo you wish to continue?");
    EXPECT_EQ(doc.model.GetRailTracks().size(), 4u);
    EXPECT_EQ(doc.log.NumEntries(), 0) << "No changes nothing";

    doc.results = true;
    // With results present there are two questions. Ok answers the one about the results and Yes
    // the one about the tracks, so the order of the queue matters.
    prompts.QueueAnswer(Tv::kAnswerOk);
    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(1, 1));
    EXPECT_FALSE(doc.results);
    ASSERT_EQ(doc.model.NumRailAcceptanceCriteria(), 2);
    ASSERT_EQ(doc.model.NumRailTracks(), 2);
    EXPECT_EQ(doc.model.GetRailTrack(1).GetName(), "T2");
    // T2 referred to criterion 2 and T3 to criterion 3. With criterion 1 gone each moves down by
    // one, to 1 and 2, and so still points at the same criterion as before.
    EXPECT_EQ(doc.model.GetRailTrack(1).GetCriteria(), 1);
    EXPECT_EQ(doc.model.GetRailTrack(2).GetCriteria(), 2);

    doc.log.Undo();
    EXPECT_EQ(doc.model.GetRailAcceptanceCriteria().size(), criteriaBefore.size());
    ASSERT_EQ(doc.model.GetRailTracks().size(), tracksBefore.size());
    for (std::size_t i = 0; i < tracksBefore.size(); ++i)
    {
        EXPECT_EQ(doc.model.GetRailTracks()[i].GetName(), tracksBefore[i].GetName());
        EXPECT_EQ(doc.model.GetRailTracks()[i].GetCriteria(), tracksBefore[i].GetCriteria());
    }
    // One Undo has emptied the log, so removing the criterion, removing the tracks and renumbering
    // the others were all recorded together.
    EXPECT_FALSE(doc.log.CanUndo()) << "one step";
}

TEST_F(RailTables, DeletingCriteriaAsksAboutTheResultsBeforeTheTracks)
{
    const GroundelData original = doc.model;
    for (const auto& c : Groundel::Tables::Testing::DeleteQuestionsCases())
    {
        // An accepted deletion leaves two criteria and two tracks, so each case starts again from
        // the saved copy. The table is built afterwards to read the restored model.
        doc.model = original;
        CTableRailAcceptanceCriteria table(doc);
        table.RegenerateTableView();
        Groundel::Tables::Testing::ExpectResultsQuestionFirst(
            doc, prompts, c, "Rail Tracks which refer to selected criteria", [&] { return table.DeleteRows(1, 1); },
            c.answers);
        // Criterion 1 takes T1 with it, so both lists go from three to two, or stay at three when
        // an answer stops the deletion.
        EXPECT_EQ(doc.model.NumRailTracks(), c.deleted ? 2 : 3) << c.answers;
        EXPECT_EQ(doc.model.NumRailAcceptanceCriteria(), c.deleted ? 2 : 3) << c.answers;
    }
}

TEST_F(RailTables, InsertingCriteriaRaisesEveryTrack)
{
    CTableRailAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.InsertRows(1, 2));
    EXPECT_EQ(doc.model.NumRailAcceptanceCriteria(), 5);
    EXPECT_EQ(doc.model.GetRailAcceptanceCriteria(1).GetName(), "Rail Acceptance Criteria #");
    std::vector<int> criteria;
    for (const auto& t : doc.model.GetRailTracks())
    {
        criteria.push_back(t.GetCriteria());
    }
    // Two rows inserted at the top push the old criteria 1, 2 and 3 to 3, 4 and 5, and each track
    // has to follow its own criterion. Undo takes the renumbering back together with the rows.
    EXPECT_EQ(criteria, (std::vector<int>{3, 4, 5}));
    doc.log.Undo();
    EXPECT_EQ(doc.model.GetRailTrack(3).GetCriteria(), 3);
    EXPECT_EQ(doc.model.NumRailAcceptanceCriteria(), 3);
}

TEST_F(RailTables, CriteriaWizardKeepsBasesAndUntouchedValues)
{
    Millimetres();
    CRailAcceptanceCriteria& stored = doc.model.GetRailAcceptanceCriteria(2);
    stored.SetBase(1, 5.0);
    stored.SetThresholdValue(0, 0.01234567);
    CTableRailAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    dialogs.criteriaEdit = [](CRailCriteriaDialogLogic& d) {
        // The stored 0.01234567 is 12.34567 mm. The dialog holds fewer digits than the model, so
        // writing each box back would change values nobody edited.
        EXPECT_DOUBLE_EQ(d.values[0], 12.346) << "shown cut to three places";
        // The dialog keeps six values in one array, thresholds at 0 to 2 and limits at 3 to 5, so
        // index 3 is limit 0 of the record. The 30 mm entered here is stored as 0.03.
        d.values[3] = 30; // cant limit, mm
        // In the dialog 1 means No, which the record stores as a false used flag.
        d.checks[2] = 1;  // long-base threshold not used
    };
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    const CRailAcceptanceCriteria& r = doc.model.GetRailAcceptanceCriteria(2);
    EXPECT_DOUBLE_EQ(r.GetBase(1), 5.0);
    EXPECT_DOUBLE_EQ(r.GetThresholdValue(0), 0.01234567) << "an untouched box keeps the stored value";
    EXPECT_DOUBLE_EQ(r.GetLimitValue(0), 0.03);
    EXPECT_FALSE(r.IsThresholdUsed(2));
    EXPECT_EQ(doc.explorer.back(), 30);
    EXPECT_EQ(doc.hints.back().second, 29);
}

// ---- rail tracks

TEST_F(RailTables, TracksListPolylinesAndCriteriaByNameOrNumber)
{
    // Criterion 5 is beyond the three that exist. The list then has to run on with bare numbers up
    // to 5, or the cell's text would not be one of its choices.
    doc.model.GetRailTracks().push_back(Track("T4", 1, 5));
    CTableRailTracks table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Rail Tracks");
    EXPECT_EQ(table.HeaderRows(), 4);
    EXPECT_EQ(table.Field(3).choices, (std::vector<std::string>{"Up line", "2"}));
    EXPECT_EQ(table.Field(8).choices, (std::vector<std::string>{"Main line", "Sidings", "Depot", "4", "5"}));
    EXPECT_EQ(table.GetFieldText(4, 8), "5");
    EXPECT_EQ(table.GetFieldText(1, 4), "12.345") << "cut, not rounded";
    EXPECT_EQ(table.GetFieldText(2, 4), "40.000");
    EXPECT_EQ(table.GetFieldText(1, 10), "Surface");

    CFakeTableDocument empty;
    CTableRailTracks none(empty);
    none.RegenerateTableView();
    // With nothing to refer to, each list still offers "1", which is also what a new track gets
    // for both references.
    EXPECT_EQ(none.Field(3).choices, std::vector<std::string>{"1"});
    EXPECT_EQ(none.Field(8).choices, std::vector<std::string>{"1"});
    ASSERT_TRUE(none.TypeCell(1, 1, "New"));
    // Saves the new row without moving to another record.
    ASSERT_TRUE(none.ForceSaveRec());
    ASSERT_EQ(empty.model.NumRailTracks(), 1);
    EXPECT_EQ(empty.model.GetRailTrack(1).GetPolyline(), 1);
    EXPECT_EQ(empty.model.GetRailTrack(1).GetCriteria(), 1);
    EXPECT_DOUBLE_EQ(empty.model.GetRailTrack(1).GetWidth(), 1.5);
}

TEST_F(RailTables, HugeReferencesFromAFileShowAsTheirNumberAndSurviveEdits)
{
    doc.model.GetRailTracks().push_back(Track("Far", 2000000000, 3));
    CTableRailTracks table(doc);
    table.RegenerateTableView();
    // The two polylines make two entries and the far reference adds one. Filling every number up
    // to 2000000000 would make the list unusably long.
    EXPECT_EQ(table.Field(3).choices.size(), 3u) << "the run stops at the count; the huge number by itself";
    EXPECT_EQ(table.GetFieldText(4, 3), "2000000000");
    EXPECT_EQ(table.GetFieldText(4, 4), "0.000");
    ASSERT_TRUE(table.TypeCell(4, 7, "2"));
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_EQ(doc.model.GetRailTrack(4).GetPolyline(), 2000000000);
    EXPECT_DOUBLE_EQ(doc.model.GetRailTrack(4).GetWidth(), 2);

    CRailTrackDialogLogic dialog(4, doc.model.GetRailTrack(4), doc.model, doc.units);
    // The huge number sits at a small list position, so the dialog has to turn the position back
    // into the number, not use it as the number. Its length is 0, as no such polyline exists.
    EXPECT_EQ(dialog.PolylineEntries()[static_cast<std::size_t>(dialog.polylinePosition)], "2000000000");
    EXPECT_DOUBLE_EQ(dialog.polylineLength, 0);
    EXPECT_EQ(dialog.GetRailTrack().GetPolyline(), 2000000000);
}

TEST_F(RailTables, ChoosingAPolylineRefreshesItsLength)
{
    // This track's reference puts "4" among the choices, so the first row can then pick a polyline
    // that does not exist.
    doc.model.GetRailTracks().push_back(Track("Ghost", 4, 1));
    CTableRailTracks table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, 3, "2"));
    EXPECT_EQ(table.GetFieldText(1, 4), "40.000");
    ASSERT_TRUE(table.TypeCell(1, 3, "4"));
    EXPECT_EQ(table.GetFieldText(1, 4), "0.000") << "beyond the polylines";
}

TEST_F(RailTables, TrackFieldChecks)
{
    CTableRailTracks table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* name;
    };
    for (const Case c : {Case{5, "Start Distance Along Line"}, Case{6, "End Distance Along Line"},
                         Case{7, "Track Width"}, Case{9, "Assessment Interval"}})
    {
        prompts.Clear();
        ASSERT_TRUE(table.BeginEdit(2, c.field));
        EXPECT_FALSE(table.EnterText("-0.001"));
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{std::string(c.name) + " must not be negative."});
        // Zero passes each of these checks. The zeros stay in row 2, which is why its width is 0
        // once the row is saved.
        ASSERT_TRUE(table.EnterText("0"));
    }
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerRetry);
    ASSERT_TRUE(table.BeginEdit(2, 1));
    EXPECT_FALSE(table.EnterText("  "));
    EXPECT_EQ(prompts.Records().back().style, unsigned(Tv::kRetryCancel | Tv::kIconWarning));
    // The spaces around the name are trimmed before it is stored, and a name of spaces alone
    // counts as blank.
    ASSERT_TRUE(table.EnterText("  T2b "));
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_EQ(doc.model.GetRailTrack(2).GetName(), "T2b");
    EXPECT_DOUBLE_EQ(doc.model.GetRailTrack(2).GetWidth(), 0);
}

TEST_F(RailTables, SurfaceTypeIsReadOnlyInAMiningProblem)
{
    doc.model.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE);
    CTableRailTracks table(doc);
    table.RegenerateTableView();
    EXPECT_FALSE(table.IsCellEditable(1, 10));
    doc.model.GetGeneral().SetProblemType(GeoGroundelGeneral::TUNNEL);
    // The problem type changed after the table was built, and the view is regenerated so that the
    // field picks up the new type.
    table.RegenerateTableView();
    EXPECT_TRUE(table.IsCellEditable(1, 10));
}

TEST_F(RailTables, TrackWizardKeepsTheTracksDisplaySwitches)
{
    doc.model.GetRailTrack(2).SetShow(false);
    doc.model.GetRailTrack(2).SetLabel(false);
    CTableRailTracks table(doc);
    table.RegenerateTableView();
    dialogs.trackEdit = [](CRailTrackDialogLogic& d) {
        // The dialog takes a list position counted from 0, while the track stores a number counted
        // from 1, so position 0 becomes polyline 1.
        d.ChoosePolyline(0);
        d.end = 10;
    };
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    const CRailTrack& t = doc.model.GetRailTrack(2);
    EXPECT_EQ(t.GetPolyline(), 1);
    EXPECT_DOUBLE_EQ(t.GetPolylineEnd(), 10);
    EXPECT_FALSE(t.GetShow());
    EXPECT_FALSE(t.GetLabel());

    // On the append row the wizard appends the track the dialog built.
    dialogs.trackEdit = [](CRailTrackDialogLogic& d) {
        d.name = "Spur";
        d.end = 5;
    };
    // Three tracks exist, so record 4 is the empty append row.
    ASSERT_TRUE(table.GotoRecord(4));
    table.OnWizard();
    ASSERT_EQ(doc.model.NumRailTracks(), 4);
    EXPECT_EQ(doc.model.GetRailTrack(4).GetName(), "Spur");
    EXPECT_EQ(table.GetTotalRecs(), 4);
}

TEST_F(RailTables, AnUnchangedWizardDialogIsNoEdit)
{
    CTableRailTracks tracks(doc);
    CTableRailAcceptanceCriteria criteria(doc);
    // Each function installs its dialog edit only when it is called, which lets the shared helper
    // decide when the wizard starts to change something.
    const std::pair<CGroundelTableView*, std::function<void()>> cases[] = {
        {&tracks, [this] { dialogs.trackEdit = [](CRailTrackDialogLogic& d) { d.width = 2.5; }; }},
        {&criteria, [this] { dialogs.criteriaEdit = [](CRailCriteriaDialogLogic& d) { d.name = "Fast line"; }; }},
    };
    for (const auto& [table, edit] : cases)
    {
        ExpectOnlyAnEditedWizardDialogEdits(doc, *table, 1, edit);
    }
    EXPECT_DOUBLE_EQ(doc.model.GetRailTrack(1).GetWidth(), 2.5);
    EXPECT_EQ(doc.model.GetRailAcceptanceCriteria(1).GetName(), "Fast line");
}

TEST(RailDialogs, CriteriaChecksLookAtThresholdsBeforeLimits)
{
    const Tarvex::Data::CUnit units;
    CRailCriteriaDialogLogic d(1, CRailAcceptanceCriteria(), units);
    EXPECT_FALSE(d.Check());
    d.values[3] = -1; // cant limit
    d.values[1] = -1; // short-base threshold
    // Both values are negative, and the limit was set first, yet the threshold is reported: the
    // order of the checks decides, not the order of entry.
    ASSERT_TRUE(d.Check());
    EXPECT_EQ(d.Check()->text, "Threshold for twist (short base) must not be negative.");
    // Switching the threshold's check to No takes its -1 out of the checks without changing it, so
    // the next failure is the limit.
    d.checks[1] = 1;
    EXPECT_EQ(d.Check()->text, "Limit for cant must not be negative.");
    EXPECT_FALSE(d.IsValueEnabled(1));
    d.checks[3] = 1;
    d.values[5] = -2;
    d.checks[5] = 1; // a disabled box is not looked at
    EXPECT_FALSE(d.Check());
}

TEST(RailDialogs, TrackChecksStartAndEnd)
{
    const GroundelData model;
    const Tarvex::Data::CUnit units;
    CRailTrackDialogLogic d(1, CRailTrack(), model, units);
    struct Case
    {
        double start, end;
        const char* message;
        int focus;
    };
    // The second case breaks two rules, as 1 is also greater than -5, and the negative end is
    // reported first. The third puts the focus on the start, and equal distances are accepted.
    const Case cases[] = {
        {-1, 5, "Start Distance Along Polyline must not be negative.", Groundel::Dialogs::kIdTrackStart},
        {1, -5, "End Distance Along Polyline must not be negative.", Groundel::Dialogs::kIdTrackEnd},
        {10, 5, "Start Distance Along Polyline must not be greater than End Distance Along Polyline.",
         Groundel::Dialogs::kIdTrackStart},
        {5, 5, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        d.start = c.start;
        d.end = c.end;
        const auto failure = d.Check();
        ASSERT_EQ(failure.has_value(), c.message != nullptr);
        if (failure)
        {
            EXPECT_EQ(failure->text, c.message);
            EXPECT_EQ(failure->focusId, c.focus);
        }
    }
    // The model has no polylines, so the list falls back to the single entry "1", as the table
    // does.
    EXPECT_EQ(d.PolylineEntries(), std::vector<std::string>{"1"});
}

} // namespace
