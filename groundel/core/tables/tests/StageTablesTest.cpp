/*
 * Drives the stages table and the stage properties table over a fake document and checks the
 * cells, the model, the prompts and the undo log. The fixture supplies five named stages and
 * scripted answers, so a test queues an answer before the call that will ask for it. Typed text
 * changes the cell at once but reaches the model when the row is left or saved by force, which is
 * why many checks follow a GotoRecord call. Properties refer to stages by number, so inserting or
 * deleting stages has to be checked on both lists.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "UnchangedWizard.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundel/core/tables/TableStageProperties.h"
#include "groundel/core/tables/TableStages.h"
#include "groundel/core/tables/UndoApplier.h"
#include "groundel/core/tables/tests/DeleteQuestionsOrder.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Groundel::Tables::Testing::ExpectOnlyAnEditedWizardDialogEdits;
using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
using Tarvex::CUndoRedoManager;
using Tarvex::Data::CBasicList;
namespace Tv = Tarvex::TvWin;

// The second half of a refused list's message. The cases put their own first sentence and a blank
// line before it, so the whole text is compared and not just a part.
const std::string kListFormText = "Lists must take the form: \"1 11 12 to 72\"; \"all\"; or \"none\".";

// With no second argument the polygonal list is empty, and the table shows that as "none".
CStage Stage(const std::string& name, const std::string& polygonal = "")
{
    CStage s;
    s.SetName(name);
    s.SetPolygonalExcavations(CBasicList(polygonal, 0));
    return s;
}

// The property refers to item 1 and holds a single value. A stage of -1 makes a property for which
// no stage was chosen, which inserting and deleting stages must leave alone.
CStageProperty PropertyOf(int stage, double value = 1.0)
{
    CStageProperty p;
    p.SetStage(stage);
    p.SetRefs(CBasicList("1"));
    p.SetValues({value});
    return p;
}

// An L-shaped pit whose re-entrant corner has a transition zone: smoothing matters for it.
CPolygonalExcavation LShapedPit()
{
    CPolygonalExcavation l;
    const Vec2<double> points[] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    for (int i = 1; i <= 6; ++i)
    {
        // Corners count from 1 and the array from 0, so corner 4 takes points[3], which is (10,
        // 10), the inner corner of the L.
        l.SetCoord(i, points[i - 1]);
        l.SetBaseLevel(i, 90.0);
        l.SetExcavationCorner(i, CExcavationCorner());
    }
    // This has to follow the loop, which gives each corner a default setting and would otherwise
    // overwrite the one set here.
    l.SetExcavationCorner(4, CExcavationCorner(false, true, 0, 0.67, 0.25, 0, 0, 0.67, 0.25, 0.5, true, 0, 0));
    return l;
}

// Reads the options, changes one and writes them back, so the other corner options keep their
// values. A table that is already built is not told; the caller must update or regenerate it.
void SetSmoothing(GroundelData& model, bool on)
{
    CReEntrantCornerOptions o = model.GetReEntrantCornerOptions();
    o.SetReEntrantCornerSmoothing(on);
    model.SetReEntrantCornerOptions(o);
}

class StageTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Dig", "Prop", "Cast", "Backfill", "Load"})
        {
            // The position is one past the present count, so each stage goes to the end and the
            // numbers follow the list: Dig is 1, Prop 2, Cast 3, Backfill 4 and Load 5. Many
            // expected numbers and names below depend on this order.
            doc.model.InsertStage(doc.model.NumActualStages(false, false) + 1, Stage(name));
        }
        // Undo and Redo hand each record to this function, which applies it to the same model the
        // table edits. That lets the tests compare the model before and after a step.
        doc.log.SetApplier([this](const CUndoRedoManager::SEntry& e) { ApplyUndoRecord(doc.model, doc.log, e); });
    }

    CFakeTableDocument doc;
    CScriptedDialogs dialogs;
    Tv::CScriptedPrompts prompts;
    // The scope takes the prompts by name in its initializer, so it must be declared after them.
    // Members are destroyed in reverse order, so it also ends before they do.
    Tv::CPromptScope scope{prompts};
};

// ---- stages

TEST_F(StageTables, ShowsStagesWithTheirListsAndANewRowOfDefaults)
{
    // The list is given with a comma and a dash, and the cell shows it in the table's own form:
    // "1,3-5" becomes "1 3 to 5".
    doc.model.GetStage(2, false).SetTunnels(CBasicList("1,3-5"));
    CTableStages table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Stages");
    EXPECT_EQ(table.HeaderRows(), 2);
    EXPECT_EQ(table.GetTotalRecs(), 5);
    EXPECT_EQ(table.GetFieldText(2, 1), "Prop");
    EXPECT_EQ(table.GetFieldText(2, 2), "1 3 to 5");
    EXPECT_EQ(table.GetFieldText(2, 3), "none");
    EXPECT_EQ(table.Field(6).flag, Tarvex::kFlagHidden) << "smoothing off: no cell of the column shows";

    // A second document without stages shows the append row on its own: row 1 is the new row, and
    // typing its name fills the other cells with defaults.
    CFakeTableDocument empty;
    CTableStages none(empty);
    none.RegenerateTableView();
    ASSERT_EQ(none.GetTotalRecs(), 0);
    ASSERT_TRUE(none.TypeCell(1, 1, "First"));
    EXPECT_EQ(none.GetFieldText(1, 2), "none");
    EXPECT_EQ(none.GetFieldText(1, 5), "none");
    EXPECT_EQ(none.GetFieldText(1, 6), "No");
    // Saves the row without leaving it. Until this call the model still has no stage.
    ASSERT_TRUE(none.ForceSaveRec());
    ASSERT_EQ(empty.model.NumActualStages(false, false), 1);
    EXPECT_EQ(empty.model.GetStage(1, false).GetName(), "First");
    EXPECT_TRUE(empty.model.GetStage(1, false).GetTunnels().IsEmpty());
    // Storing a stage reports both 31 and 32 to the explorer but sends a single hint, 31. The
    // number 32 is also what the properties table reports, since its rows show stage names.
    EXPECT_EQ(empty.explorer, (std::vector<int>{31, 32}));
    ASSERT_EQ(empty.hints.size(), 1u);
    EXPECT_EQ(empty.hints[0].second, 31);
}

TEST_F(StageTables, FieldChecksRefuseWithTheirTexts)
{
    CTableStages table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* text;
        std::string message; // empty: accepted
    };
    // The message names the column by letter, so field 2 is column B and field 5 is column E. A
    // blank is refused as a name but accepted as a list. Capital letters are accepted too: "ALL"
    // is read back from the stage as "all".
    const Case cases[] = {
        {2, "1 x", "Column B contains an invalid list.\n\n" + kListFormText},
        {3, "2 to", "Column C contains an invalid list.\n\n" + kListFormText},
        {4, "none 1", "Column D contains an invalid list.\n\n" + kListFormText},
        {5, "-3", "Column E contains an invalid list.\n\n" + kListFormText},
        {1, "", "A blank entry is not acceptable"},
        {2, "1 11 12 to 72", ""},
        {3, "ALL", ""},
        {4, "", ""},
        {1, "Excavate", ""},
    };
    for (const Case& c : cases)
    {
        prompts.Clear();
        // Each case edits row 3, so the row is not left between cases. The accepted texts pile up
        // in its cells and are stored together when the test moves to record 1.
        ASSERT_TRUE(table.BeginEdit(3, c.field)) << c.text;
        EXPECT_EQ(table.EnterText(c.text), c.message.empty()) << c.text;
        if (c.message.empty())
        {
            EXPECT_TRUE(prompts.Records().empty()) << c.text;
            continue;
        }
        ASSERT_EQ(prompts.Records().size(), 1u) << c.text;
        EXPECT_EQ(prompts.Records()[0].text, c.message);
        // A blank name gets the same single OK button as a bad list. The properties table treats a
        // blank value differently and lets the user keep it.
        EXPECT_EQ(prompts.Records()[0].style, unsigned(Tv::kOk | Tv::kIconWarning)) << "OK only, no way to accept";
        EXPECT_TRUE(table.IsEditingCell());
        // A refused cell stays open, so the next case could not start cleanly. The text "1" passes
        // both as a name and as a list, which closes the cell whatever the field is.
        ASSERT_TRUE(table.EnterText("1"));
    }
    ASSERT_TRUE(table.GotoRecord(1));
    const CStage& s = doc.model.GetStage(3, false);
    EXPECT_EQ(s.GetName(), "Excavate");
    EXPECT_EQ(s.GetTunnels().String(), "1 11 12 to 72");
    EXPECT_EQ(s.GetPolygonalExcavations().String(), "all");
    // Field 5 was refused with "-3" and then closed with "1", so it is the closing text that gets
    // stored.
    EXPECT_EQ(s.GetImportedDisplacementSets().String(), "1");
}

TEST_F(StageTables, PastedListsAreStoredUncheckedAndUnreadableOnesEmpty)
{
    CTableStages table(doc);
    table.RegenerateTableView();
    // With five stages, row 6 is the append row, so the paste creates a stage instead of
    // overwriting one.
    table.GotoCell(6, 1);
    // The texts fill the columns from the first one on: the name, the tunnels "2 to 4", the
    // polygonal list "nonsense", the circular list "all" and "7" in column 5. Typing "nonsense"
    // would be refused, but a paste raises no prompt and stores an empty list in its place.
    table.SetClipboard("Pasted\t2 to 4\tnonsense\tall\t7\n");
    table.Paste();
    EXPECT_TRUE(prompts.Records().empty());
    // The paste stores the row by itself; the test neither leaves the row nor forces a save.
    ASSERT_EQ(doc.model.NumActualStages(false, false), 6);
    const CStage& s = doc.model.GetStage(6, false);
    EXPECT_EQ(s.GetTunnels().String(), "2 to 4");
    EXPECT_TRUE(s.GetPolygonalExcavations().IsEmpty());
    EXPECT_EQ(s.GetCircularExcavations().String(), "all");
}

TEST_F(StageTables, SmoothedColumnFollowsTheOptionAndThePolygonalList)
{
    doc.model.SetPolygonalExcavation(1, LShapedPit());
    doc.model.GetStage(2, false).SetPolygonalExcavations(CBasicList("1"));
    // The flag is set while smoothing is still off. It must be kept through that time, so that the
    // cell reads "Yes" once the option is turned on.
    doc.model.GetStage(2, false).SetSmoothedResults(true);
    CTableStages table(doc);
    table.RegenerateTableView();
    SetSmoothing(doc.model, true);
    // The option was changed after the table was built, so the table learns of it through this
    // update with hint 3.
    table.OnUpdate(nullptr, 3);
    EXPECT_EQ(table.Field(6).flag, Tarvex::kFlagEditable);
    // The column being editable is not enough; each row decides for itself. Stage 2 lists pit 1,
    // which has a transition zone, so its cell shows. Stage 1 lists no pit, so its cell stays
    // hidden.
    EXPECT_EQ(table.DisplayFlag(2, 6), Tarvex::kFlagEditable);
    EXPECT_EQ(table.DisplayText(2, 6), "Yes");
    EXPECT_EQ(table.DisplayFlag(1, 6), Tarvex::kFlagHidden);

    // Typing the pit into stage 1's list shows its cell when the row is checked.
    ASSERT_TRUE(table.TypeCell(1, 3, "1"));
    // The typed list is in the cell by now, but the row's cell states are worked out again when
    // the row is left, so this cell is still hidden here.
    EXPECT_EQ(table.DisplayFlag(1, 6), Tarvex::kFlagHidden);
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(table.DisplayFlag(1, 6), Tarvex::kFlagEditable);
}

TEST_F(StageTables, DeletingStagesAsksRemovesAndRenumbersPropertiesInOneUndoStep)
{
    // The three properties cover the three outcomes of deleting stages 2 and 3. The one at stage 2
    // goes with its stage, the one at 5 drops by the two deleted stages to 3, and the one at -1
    // stays as it is.
    doc.model.GetStageProperties() = {PropertyOf(2, 1.0), PropertyOf(5, 2.0), PropertyOf(-1, 3.0)};
    const auto stagesBefore = doc.model.GetStages();
    const auto propertiesBefore = doc.model.GetStageProperties();
    CTableStages table(doc);
    table.RegenerateTableView();

    // The answer is queued first because the question is asked and answered inside DeleteRows.
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(table.DeleteRows(2, 3));
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], "Stage Properties which refer to selected Stages will also be deleted.\n"
                                         "e.g. Stage Property 1 refers to Stage Prop.\n\nDo you wish to continue?");
    // Answering No must leave no trace: both lists equal their copies and the log is empty. A
    // deletion that changed the properties before asking would fail here.
    EXPECT_EQ(doc.model.GetStages(), stagesBefore);
    EXPECT_EQ(doc.model.GetStageProperties(), propertiesBefore);
    EXPECT_EQ(doc.log.NumEntries(), 0);

    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(2, 3));
    ASSERT_EQ(doc.model.NumActualStages(false, false), 3);
    ASSERT_EQ(doc.model.NumStageProperties(), 2);
    EXPECT_EQ(doc.model.GetStageProperty(1).GetStage(), 3);
    EXPECT_EQ(doc.model.GetStageProperty(2).GetStage(), -1) << "a property never set is never moved";

    // The model's own adjustment agrees with what the table logged.
    GroundelData reference;
    // The reference holds the properties alone and no stages, since the adjustment needs just the
    // first and last deleted numbers, here 2 and 3.
    reference.SetStageProperties(propertiesBefore);
    reference.AdjustStageIndicesOfStageProperties(true, 2, 3);
    EXPECT_EQ(reference.GetStageProperties(), doc.model.GetStageProperties());

    // A single undo has to bring back the stages, the deleted property and the old number of the
    // moved one. If the property changes were logged as a step of their own, CanUndo would still
    // be true.
    doc.log.Undo();
    EXPECT_EQ(doc.model.GetStages(), stagesBefore);
    EXPECT_EQ(doc.model.GetStageProperties(), propertiesBefore);
    EXPECT_FALSE(doc.log.CanUndo()) << "one step";
    doc.log.Redo();
    EXPECT_EQ(doc.model.NumActualStages(false, false), 3);
    // After Redo the result is compared with the reference again, so the logged records must lead
    // to the same numbers as the first deletion did.
    EXPECT_EQ(doc.model.GetStageProperties(), reference.GetStageProperties());
}

TEST_F(StageTables, ResultsQuestionComesBeforeThePropertiesQuestion)
{
    // Kept as a copy because some cases delete a stage; each case starts again from this model.
    const GroundelData original = doc.model;
    for (const auto& c : Groundel::Tables::Testing::DeleteQuestionsCases())
    {
        doc.model = original;
        // The property refers to the stage being deleted, so the second question has a reason to
        // be asked in each case.
        doc.model.GetStageProperties() = {PropertyOf(1)};
        CTableStages table(doc);
        table.RegenerateTableView();
        Groundel::Tables::Testing::ExpectResultsQuestionFirst(
            doc, prompts, c,
            "Stage Properties which refer to selected Stages will also be deleted.\n"
            "e.g. Stage Property 1 refers to Stage Dig.\n\nDo you wish to continue?",
            [&] { return table.DeleteRows(1, 1); }, c.answers);
        // A case that goes through removes both the stage and its property, leaving 4 and 0. One
        // that is stopped at either question leaves 5 and 1.
        EXPECT_EQ(doc.model.NumActualStages(false, false), c.deleted ? 4 : 5) << c.answers;
        EXPECT_EQ(doc.model.NumStageProperties(), c.deleted ? 0 : 1) << c.answers;
    }

    // Deleting a stage nothing refers to lowers the properties above it without asking.
    doc.model = original;
    // The loop may end with results present and prompts recorded. Both are cleared, since
    // otherwise the check that nothing was asked could fail for the wrong reason.
    doc.results = false;
    prompts.Clear();
    doc.model.GetStageProperties() = {PropertyOf(5)};
    CTableStages table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.DeleteRows(2, 3));
    EXPECT_TRUE(prompts.Records().empty());
    // Two stages below number 5 are gone, so 5 becomes 3. The property was moved and not deleted,
    // which is why no question is due.
    EXPECT_EQ(doc.model.GetStageProperty(1).GetStage(), 3);
}

TEST_F(StageTables, InsertingRaisesPropertiesAndUndoesWhole)
{
    doc.model.GetStageProperties() = {PropertyOf(1), PropertyOf(2), PropertyOf(4), PropertyOf(-1)};
    const auto before = doc.model.GetStageProperties();
    CTableStages table(doc);
    table.RegenerateTableView();
    // The second argument is a number of rows here, whereas DeleteRows takes the last row. Two
    // stages go in before stage 2, so there are seven.
    ASSERT_TRUE(table.InsertRows(2, 2));
    EXPECT_EQ(doc.model.NumActualStages(false, false), 7);
    EXPECT_EQ(doc.model.GetStage(2, false).GetName(), "Stage #");
    std::vector<int> stages;
    for (const auto& p : doc.model.GetStageProperties())
    {
        stages.push_back(p.GetStage());
    }
    // Stage 1 lies before the insertion and stays. Stages 2 and 4 rise by two, to 4 and 6. The
    // value -1 is not a stage number and is not raised.
    EXPECT_EQ(stages, (std::vector<int>{1, 4, 6, -1}));
    doc.log.Undo();
    EXPECT_EQ(doc.model.NumActualStages(false, false), 5);
    EXPECT_EQ(doc.model.GetStageProperties(), before);
}

TEST_F(StageTables, EditingKeepsADisabledStageDisabled)
{
    // Both flags are set on the stored stage to show that they survive two kinds of edit: typing
    // in a cell and closing the wizard. A save that built the stage from the shown texts alone
    // would lose them.
    doc.model.GetStage(4, false).SetEnabled(false);
    doc.model.GetStage(4, false).SetSmoothedResults(true);
    CTableStages table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(4, 1, "Backfill again"));
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_FALSE(doc.model.GetStage(4, false).GetEnabled());

    // The scripted dialog runs this on its data, playing the part of the user's typing. It changes
    // the tunnels alone, so the other values must come from the stage.
    dialogs.stageEdit = [](Groundel::Dialogs::SStageDialogData& d) { d.tunnels = "2 3"; };
    table.GotoRecord(4);
    table.OnWizard();
    ASSERT_TRUE(dialogs.shownStage);
    EXPECT_EQ(dialogs.shownStage->ref, "4");
    // The wizard starts from the renamed stage, because leaving row 4 had stored the new name
    // before the dialog opened.
    EXPECT_EQ(dialogs.shownStage->name, "Backfill again");
    const CStage& s = doc.model.GetStage(4, false);
    EXPECT_FALSE(s.GetEnabled());
    EXPECT_TRUE(s.AreSmoothedResultsCalculated()) << "the wizard keeps the smoothed flag";
    EXPECT_EQ(s.GetTunnels().String(), "2 3");
}

TEST_F(StageTables, WizardOnTheAppendRowAppendsAndCancelStoresNothing)
{
    CTableStages table(doc);
    table.RegenerateTableView();
    dialogs.stageEdit = [](Groundel::Dialogs::SStageDialogData& d) {
        d.name = "Grout";
        d.circular = "1 to 3";
    };
    // Record 6 is the append row. The wizard must add a stage there, starting from the defaults
    // that the next checks read from the dialog.
    ASSERT_TRUE(table.GotoRecord(6));
    table.OnWizard();
    EXPECT_EQ(dialogs.shownStage->name, "Stage #");
    EXPECT_EQ(dialogs.shownStage->tunnels, "none");
    ASSERT_EQ(doc.model.NumActualStages(false, false), 6);
    EXPECT_EQ(doc.model.GetStage(6, false).GetCircularExcavations().String(), "1 to 3");
    // The table counts and shows the new stage without being regenerated by the test.
    EXPECT_EQ(table.GetTotalRecs(), 6);
    EXPECT_EQ(table.GetFieldText(6, 1), "Grout");

    dialogs.ok = false;
    // Counted after the append, so that the comparison measures the cancelled dialog alone.
    const int entries = doc.log.NumEntries();
    table.GotoRecord(1);
    table.OnWizard();
    EXPECT_EQ(doc.log.NumEntries(), entries);
}

// ---- stage properties

TEST_F(StageTables, PropertiesShowTypeDependentColumnsUnitsAndValues)
{
    CStageProperty p = PropertyOf(2);
    p.SetElementType(CStageProperty::POLYGONAL_EXCAVATION);
    // The values are given as 10.5 and 11. The cell shows both with three decimals and joins them
    // with a comma and no space.
    p.SetValues({10.5, 11});
    doc.model.GetStageProperties() = {p};
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Stage Properties");
    EXPECT_EQ(table.GetFieldText(1, 1), "Prop");
    EXPECT_EQ(table.GetFieldText(1, 2), "Polygonal Excavation");
    EXPECT_EQ(table.GetFieldText(1, 3), "1");
    // Columns 4 and 5 take turns. A polygonal excavation names its property in column 5 and a
    // tunnel in column 4, and the one not in use is hidden.
    EXPECT_EQ(table.DisplayFlag(1, 4), Tarvex::kFlagHidden);
    EXPECT_EQ(table.DisplayText(1, 5), "Base Level(s)");
    EXPECT_EQ(table.DisplayFlag(1, 6), Tarvex::kFlagReadOnly);
    EXPECT_EQ(table.GetFieldText(1, 6), "[m]");
    EXPECT_EQ(table.GetFieldText(1, 7), "10.500,11.000");

    // Choosing another element type switches the two columns at once, before the row is left.
    ASSERT_TRUE(table.TypeCell(1, 2, "Tunnel"));
    EXPECT_EQ(table.DisplayFlag(1, 5), Tarvex::kFlagHidden);
    EXPECT_EQ(table.DisplayText(1, 4), "Diameter");
    EXPECT_EQ(table.GetFieldText(1, 6), "[m]");
}

TEST_F(StageTables, PropertyFieldChecks)
{
    doc.model.GetStageProperties() = {PropertyOf(1)};
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* text;
        std::string message;
    };
    // Here the message names the column by its title and not by a letter. The text "inf" can be
    // read as a number by common parsers but is refused all the same, and a semicolon does not
    // separate values.
    const Case cases[] = {
        {3, "1 to", "Ref(s) contains an invalid list.\n\n" + kListFormText},
        {7, "10,x", "Values must be single or comma-separated numbers, e.g. \"10\" or \"10, 20.000, 15.0\""},
        {7, "inf", "Values must be single or comma-separated numbers, e.g. \"10\" or \"10, 20.000, 15.0\""},
        {7, "1;2", "Values must be single or comma-separated numbers, e.g. \"10\" or \"10, 20.000, 15.0\""},
    };
    for (const Case& c : cases)
    {
        prompts.Clear();
        ASSERT_TRUE(table.BeginEdit(1, c.field));
        EXPECT_FALSE(table.EnterText(c.text)) << c.text;
        ASSERT_EQ(prompts.MessageTexts().size(), 1u) << c.text;
        EXPECT_EQ(prompts.MessageTexts()[0], c.message);
        EXPECT_EQ(prompts.Records()[0].style, unsigned(Tv::kOk | Tv::kIconWarning));
        // The text "2" passes both as a list and as a value, so it closes the refused cell and
        // lets the next case begin.
        ASSERT_TRUE(table.EnterText("2"));
    }
    // A blank value: Cancel on the question keeps it, and no values are stored.
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerCancel);
    ASSERT_TRUE(table.TypeCell(1, 7, ""));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"A blank entry is not acceptable"});
    // With one property in the model, record 2 is the append row. Moving there leaves row 1 and
    // stores it.
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(doc.model.GetStageProperty(1).NumValues(), 0);
    // The "2" typed after the first case is still in the row and is stored along with the blank
    // value, so keeping a blank does not stop the rest of the row from being saved.
    EXPECT_EQ(doc.model.GetStageProperty(1).GetRefs().String(), "2");
}

TEST_F(StageTables, PastedValuesKeepTheNumbersOnly)
{
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    table.GotoCell(1, 1);
    // Two empty texts stand for columns 5 and 6, so the values land in column 7. Of "6.5,x,inf"
    // just 6.5 is kept, and the stage name "Cast" is turned into its number, 3.
    table.SetClipboard("Cast\tTunnel\t1 2\tDiameter\t\t\t6.5,x,inf\n");
    table.Paste();
    ASSERT_EQ(doc.model.NumStageProperties(), 1);
    EXPECT_EQ(doc.model.GetStageProperty(1).GetValues(), std::vector<double>{6.5});
    EXPECT_EQ(doc.model.GetStageProperty(1).GetStage(), 3);
}

TEST_F(StageTables, NewRowsWithNoStageChosenStoreMinusOne)
{
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, 7, "3"));
    // Typing a value alone fills the rest of the new row with defaults. The "#" in the stage
    // column stands for no choice and is stored as -1.
    EXPECT_EQ(table.GetFieldText(1, 1), "#");
    EXPECT_EQ(table.GetFieldText(1, 3), "All");
    ASSERT_TRUE(table.ForceSaveRec());
    ASSERT_EQ(doc.model.NumStageProperties(), 1);
    EXPECT_EQ(doc.model.GetStageProperty(1).GetStage(), -1);
    EXPECT_TRUE(doc.model.GetStageProperty(1).GetRefs().IsAll());
}

TEST_F(StageTables, AStageTheListCannotShowSurvivesAnEditOfTheRow)
{
    doc.model.GetStageProperties() = {PropertyOf(9)};
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    // There are five stages and smoothing is off, so no entry exists for 9 and the cell shows the
    // bare number. Saving the row must not replace it with -1 or with a stage from the list.
    EXPECT_EQ(table.GetFieldText(1, 1), "9");
    ASSERT_TRUE(table.TypeCell(1, 7, "4"));
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(doc.model.GetStageProperty(1).GetStage(), 9);
}

TEST_F(StageTables, SmoothedStageEntriesNameTheSmoothedRuns)
{
    SetSmoothing(doc.model, true);
    // Removes Backfill and Load, so that three stages are left and the smoothed entries start at
    // position 4.
    doc.model.DeleteStage(4, 5);
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Field(1).choices, (std::vector<std::string>{"Dig", "Prop", "Cast", "Base Model(Smoothed)",
                                                                 "Dig(Smoothed)", "Prop(Smoothed)"}));
    doc.model.GetStageProperties() = {PropertyOf(1)};
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, 1, "Base Model(Smoothed)"));
    ASSERT_TRUE(table.GotoRecord(2));
    // The stored stage is the entry's position in the list. The base model entry comes right after
    // the three stages, so it is stored as 4.
    EXPECT_EQ(doc.model.GetStageProperty(1).GetStage(), 4);
}

TEST_F(StageTables, PropertyMovesAndEditingAskAboutResults)
{
    doc.model.GetStageProperties() = {PropertyOf(1), PropertyOf(2)};
    CTableStageProperties table(doc);
    table.RegenerateTableView();
    int redraws = 0;
    table.SetChangedCallback([&] { ++redraws; });
    doc.results = true;
    // This is the fake's reply to the question about losing results. It has to be set before the
    // call that asks.
    doc.confirmAnswer = false;
    ASSERT_TRUE(table.BeginEdit(1, 7)) << "the question waits for the row's store";
    EXPECT_EQ(redraws, 0);
    table.CancelEdit();
    EXPECT_TRUE(doc.results);
    // The refusal keeps the row. Once the reply is changed, the same call deletes the row and the
    // results are gone with it.
    EXPECT_FALSE(table.DeleteRows(1, 1));
    EXPECT_EQ(doc.model.NumStageProperties(), 2);
    doc.confirmAnswer = true;
    ASSERT_TRUE(table.DeleteRows(1, 1));
    EXPECT_FALSE(doc.results);
    EXPECT_EQ(doc.model.NumStageProperties(), 1);
    EXPECT_FALSE(table.ValidateMove(1, 0, 1));
    EXPECT_FALSE(table.OnRButtonClickedRowCol(0, 2)) << "the header shows no menu";
    EXPECT_TRUE(table.OnRButtonClickedRowCol(1, 2));
}

TEST_F(StageTables, PropertyWizardOpensOnRecordTwoOnwardsAndKeepsTheStage)
{
    CStageProperty p = PropertyOf(3);
    p.SetValues({2.5, 3});
    doc.model.GetStageProperties() = {PropertyOf(1), p};
    CTableStageProperties table(doc);
    table.RegenerateTableView();

    // Record 1 has no wizard, whichever way it is asked for and wherever the cursor was.
    struct Case
    {
        const char* way;
        int current;
        std::function<void()> open;
    };
    // The last case has the cursor on record 2, where the wizard is allowed, and clicks on record
    // 1. It fails if the table goes by the current record instead of the clicked row.
    const Case onRecordOne[] = {
        {"command", 1, [&] { table.OnWizard(); }},
        {"double click on it", 1, [&] { table.OnLButtonDblClkRowCol(1, 2); }},
        {"double click on it from record 2", 2, [&] { table.OnLButtonDblClkRowCol(1, 2); }},
    };
    for (const Case& c : onRecordOne)
    {
        ASSERT_TRUE(table.GotoRecord(c.current)) << c.way;
        c.open();
        // The position still reads -2, the value it has while no dialog has been shown.
        EXPECT_EQ(dialogs.shownStagePosition, -2) << c.way << ": no dialog";
    }
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_FALSE(table.IsWizardEnabled());
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_TRUE(table.IsWizardEnabled());

    table.OnLButtonDblClkRowCol(2, 2);
    EXPECT_EQ(dialogs.shownStagePosition, 2);
    // Smoothing is off, so the dialog's list holds the five stages and no smoothed entries.
    EXPECT_EQ(dialogs.shownStageEntries.size(), 5u);
    // No edit is scripted at this point, so closing the dialog must leave the stage and both
    // values as they were.
    EXPECT_EQ(doc.model.GetStageProperty(2).GetStage(), 3);
    EXPECT_EQ(doc.model.GetStageProperty(2).GetValues(), (std::vector<double>{2.5, 3}));
    EXPECT_EQ(doc.explorer.back(), 32);
    EXPECT_EQ(doc.hints.back().second, 32);

    dialogs.propertyEdit = [](Groundel::Dialogs::CStagePropertyDialogLogic& d) {
        // The text has a space after the comma, which the values accept. Element type 2 in the
        // dialog comes back as a circular excavation in the model.
        d.values = "7, 8";
        d.elementType = 2;
    };
    ASSERT_TRUE(table.GotoRecord(3));
    table.OnWizard();
    ASSERT_EQ(doc.model.NumStageProperties(), 3);
    EXPECT_EQ(doc.model.GetStageProperty(3).GetStage(), -1) << "no stage chosen";
    EXPECT_EQ(doc.model.GetStageProperty(3).GetElementType(), CStageProperty::CIRCULAR_EXCAVATION);
    EXPECT_EQ(doc.model.GetStageProperty(3).GetValues(), (std::vector<double>{7, 8}));
}

} // namespace

// Checks with both tables that closing the wizard counts as an edit when something in it was
// changed, and not otherwise.
TEST_F(StageTables, AnUnchangedWizardDialogIsNoEdit)
{
    doc.model.GetStageProperties() = {PropertyOf(1), PropertyOf(3)};
    // Both tables stand on one document at the same time, and their views are not regenerated
    // here.
    CTableStages stages(doc);
    CTableStageProperties properties(doc);
    struct Case
    {
        CGroundelTableView* table;
        int record;
        // Calling this just installs the dialog's edit. The helper receives it as a function and
        // so decides when the dialog starts to change something.
        std::function<void()> edit;
    };
    const Case cases[] = {
        {&stages, 1, [this] { dialogs.stageEdit = [](Groundel::Dialogs::SStageDialogData& d) { d.name = "Dig deeper"; }; }},
        {&properties, 2, [this] { dialogs.propertyEdit = [](Groundel::Dialogs::CStagePropertyDialogLogic& d) { d.refs = "2"; }; }},
    };
    for (const Case& c : cases)
    {
        ExpectOnlyAnEditedWizardDialogEdits(doc, *c.table, c.record, c.edit);
    }
    // The first case's change reached the model and was not undone by the second case, which works
    // on the properties.
    EXPECT_EQ(doc.model.GetStage(1, false).GetName(), "Dig deeper");
}
