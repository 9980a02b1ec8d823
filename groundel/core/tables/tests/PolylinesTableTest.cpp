/*
 * Checks the polylines table: how points are read and written as text, how rows are stored,
 * pasted, inserted and deleted, and how the wizard feeds the same records. Other records refer to
 * polylines by number, so a change in the numbering must also renumber or delete those records,
 * and all of it must form one batch in the undo log. When results exist, the table asks about them
 * before it changes the model, and a refusal leaves the model as it was.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "UnchangedWizard.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tables/Table3DPolylines.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

namespace
{

using Groundel::Tables::Testing::ExpectOnlyAnEditedWizardDialogEdits;
using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Tarvex::CUndoRedoManager;
using Tarvex::Data::CPolylinePlus;
namespace Tv = Tarvex::TvWin;

// Loads five polylines, P1 to P5, where Pn has the single point (n, 0, 0), so a name or a point
// tells the original number. The table member is constructed while the model is still empty, so
// SetUp has to regenerate its view after adding them.
class PolylinesTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 5; ++i)
        {
            CPolylinePlus p("P" + std::to_string(i));
            p.AddPoint({double(i), 0, 0});
            doc.model.GetPolylines().push_back(p);
        }
        table.RegenerateTableView();
    }
    // Makes a record of type R that refers to the given polyline. R appears only as the return
    // type and cannot be deduced, so callers must name it.
    template <class R>
    static R Named(const std::string& name, int polyline)
    {
        R r(name);
        r.SetPolyline(polyline);
        return r;
    }
    // Counts the batches opened in the undo log. A result of 1 after a compound change means that
    // it was logged as one step.
    int Batches() const
    {
        int n = 0;
        for (const auto& e : doc.log.Entries())
        {
            n += e.id == CUndoRedoManager::StartBatchID() ? 1 : 0;
        }
        return n;
    }

    CFakeTableDocument doc;
    CTable3DPolylines table{doc};
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

TEST_F(PolylinesTable, ShowsRowsWithTheirHeaderAndAppendRow)
{
    EXPECT_EQ(table.GetTotalRecs(), 5);
    EXPECT_EQ(table.Title(), "Polylines");
    EXPECT_EQ(table.HeaderRows(), 3);
    EXPECT_EQ(table.GetFieldText(2, 1), "P2");
    EXPECT_EQ(table.GetFieldText(2, 2), "(2, 0, 0)");
    // Row 6 is the append row: it can be read but is not part of the total of 5.
    EXPECT_EQ(table.GetFieldText(6, 1), "");
    EXPECT_EQ(table.GetFieldDefaultText(1), "Polyline #");
}

TEST_F(PolylinesTable, CoordinatesAreRewrittenInNormalFormAndStored)
{
    // The text is rewritten as soon as it is entered, with even spacing and a blank between
    // points, but the polyline is created only by the move to record 1. The name was never typed,
    // so the default is stored.
    ASSERT_TRUE(table.TypeCell(6, 2, "( 1.5 ,2,3)(4, 5.25 , -6)"));
    EXPECT_EQ(table.GetFieldText(6, 2), "(1.5, 2, 3) (4, 5.25, -6)");
    ASSERT_TRUE(table.GotoRecord(1));
    ASSERT_EQ(doc.model.NumPolylines(), 6);
    const CPolylinePlus& p = doc.model.GetPolyline(6);
    EXPECT_EQ(p.GetName(), "Polyline #");
    ASSERT_EQ(p.NumPoint(), 2);
    // Points count from 0 and polylines from 1, so this is the second point of polyline 6.
    EXPECT_DOUBLE_EQ(p.Point(1).y, 5.25);
    EXPECT_EQ(doc.log.Entries().back().number, 6);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.explorer, (std::vector<int>{4, 22, 28, 8, 5}));
    ASSERT_EQ(doc.hints.size(), 1u);
    EXPECT_EQ(doc.hints[0], std::make_pair(static_cast<const void*>(&table), 4L));
    EXPECT_EQ(table.GetTotalRecs(), 6);
}

TEST_F(PolylinesTable, CoordinatesAreTypedInTheUsersLengthUnit)
{
    ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "mm")));
    table.RegenerateTableView();
    EXPECT_EQ(table.GetFieldText(2, 2), "(2000, 0, 0)");
    // Text is in the user's unit in both directions: 1500 and 250.5 mm are stored as 1.5 and
    // 0.2505 m, and the cell still shows the figures as typed.
    ASSERT_TRUE(table.TypeCell(1, 2, "(1500, 250.5, -3)"));
    EXPECT_EQ(table.GetFieldText(1, 2), "(1500, 250.5, -3)") << "sig figs of the values in metres";
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_DOUBLE_EQ(doc.model.GetPolyline(1).Point(0).x, 1.5);
    EXPECT_DOUBLE_EQ(doc.model.GetPolyline(1).Point(0).y, 0.2505);
}

TEST_F(PolylinesTable, UnreadableCoordinatesKeepTheEditorOpen)
{
    // The entries fail in different ways: a missing third value, a missing closing bracket, values
    // that are not finite, no brackets, and the wrong separator.
    for (const char* bad : {"(1, 2)", "(1, 2, 3", "(1, nan, 3)", "(1, inf, 3)", "1, 2, 3", "(1; 2; 3)"})
    {
        prompts.Clear();
        ASSERT_TRUE(table.BeginEdit(1, 2)) << bad;
        EXPECT_FALSE(table.EnterText(bad)) << bad;
        ASSERT_EQ(prompts.MessageTexts().size(), 1u) << bad;
        EXPECT_EQ(prompts.MessageTexts()[0], "Invalid description\n\nThe description should be of the form\n"
                                             "\t(ax, ay, az) (bx, by, bz) (cx, cy, cz).");
        EXPECT_TRUE(table.IsEditingCell());
        // The refusal left the editor open, so a readable value has to close it before the next
        // case can begin. It equals the point P1 already has, so the record stays the same.
        ASSERT_TRUE(table.EnterText("(1, 0, 0)"));
    }
    EXPECT_EQ(doc.model.GetPolyline(1).NumPoint(), 1);
}

// Retry returns false and keeps the cell in edit, so the second EnterText needs no new BeginEdit.
// Cancel lets the blank through.
TEST_F(PolylinesTable, BlankEntryRetryKeepsEditingCancelAccepts)
{
    prompts.QueueAnswer(Tv::kAnswerRetry);
    ASSERT_TRUE(table.BeginEdit(2, 1));
    EXPECT_FALSE(table.EnterText(""));
    EXPECT_EQ(prompts.MessageTexts().back(), "A blank entry is not acceptable");
    prompts.QueueAnswer(Tv::kAnswerCancel);
    EXPECT_TRUE(table.EnterText(""));
}

// Deleting polylines 2 and 3 touches references in two ways. U3 and R2 point at deleted polylines
// and go with them, after a question. B5 and R4 point past the gap and drop by two, to 3 and 2.
TEST_F(PolylinesTable, DeletingRenumbersAndDeletesReferrersInOneLoggedStep)
{
    GroundelData& m = doc.model;
    m.GetGenericUtilities().push_back(Named<CGenericUtility>("U3", 3));
    m.GetGenericBuildings().push_back(Named<CGenericBuilding>("B5", 5));
    m.GetRailTracks().push_back(Named<CRailTrack>("R2", 2));
    m.GetRailTracks().push_back(Named<CRailTrack>("R4", 4));
    prompts.QueueAnswer(Tv::kAnswerYes);

    ASSERT_TRUE(table.DeleteRows(2, 3));
    // One message covers both kinds of record, with one example each. Generic buildings are not
    // mentioned because B5 is only renumbered.
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0],
              "Generic Utilities which refer to selected polylines will also be deleted.\ne.g. U3 refers to P3."
              "Rail Tracks which refer to selected polylines will also be deleted.\ne.g. R2 refers to P2."
              "\n\nDo you wish to continue?");
    EXPECT_EQ(m.NumPolylines(), 3);
    EXPECT_EQ(m.NumGenericUtilities(), 0);
    ASSERT_EQ(m.NumGenericBuildings(), 1);
    EXPECT_EQ(m.GetGenericBuilding(1).GetPolyline(), 3);
    ASSERT_EQ(m.NumRailTracks(), 1);
    EXPECT_EQ(m.GetRailTrack(1).GetName(), "R4");
    EXPECT_EQ(m.GetRailTrack(1).GetPolyline(), 2);

    // One batch holds the polylines, the renumbered referrers and the deleted ones.
    EXPECT_EQ(Batches(), 1);
    ASSERT_EQ(doc.log.Entries().front().id, CUndoRedoManager::StartBatchID());
    EXPECT_EQ(doc.log.Entries().back().id, CUndoRedoManager::EndBatchID());
    // Counts log entries by their id. Where a record type has other entries besides its deletion,
    // the checks below give only a lower bound.
    std::map<int, int> byKey;
    for (const auto& e : doc.log.Entries())
    {
        ++byKey[e.id];
    }
    EXPECT_EQ(byKey[202200], 1); // building: its old number
    EXPECT_GE(byKey[202270], 3); // tracks: R4 renumbered, R2 record + count
    EXPECT_GE(byKey[202210], 2); // utility: record + count
    EXPECT_EQ(byKey[202220], 3); // polylines 2, 3 + count
}

// Every move asks the results question first; only a delete that goes on asks about the
// records that refer to the polylines.
TEST_F(PolylinesTable, ResultsQuestionComesBeforeTheReferenceQuestion)
{
    doc.model.GetGenericBuildings().push_back(Named<CGenericBuilding>("B1", 1));
    doc.results = true;
    const std::string results = "This change will invalidate your results";
    const std::string references = "Generic Buildings which refer to selected polylines";
    struct Case
    {
        const char* name;
        std::vector<Tv::EPromptAnswer> answers;
        std::vector<std::string> asked; // how each question begins, in order
        bool resultsKept;
        // The cases run on the same document and depend on their order. The second drops the
        // results even though its delete is then declined, so the third has only the reference
        // question left to ask.
        bool deleted;
    } cases[] = {
        {"Cancel to the results asks nothing more", {Tv::kAnswerCancel}, {results}, true, false},
        {"No to the references after OK to the results", {Tv::kAnswerOk, Tv::kAnswerNo}, {results, references}, false,
         false},
        {"no results left: Yes to the references deletes", {Tv::kAnswerYes}, {references}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        prompts.Clear();
        for (const Tv::EPromptAnswer a : c.answers)
        {
            prompts.QueueAnswer(a);
        }
        EXPECT_EQ(table.DeleteRows(1, 1), c.deleted);
        // Stops the test on a wrong count, because the loop below indexes the messages by the
        // expected number.
        ASSERT_EQ(prompts.MessageTexts().size(), c.asked.size());
        for (std::size_t i = 0; i < c.asked.size(); ++i)
        {
            EXPECT_EQ(prompts.MessageTexts()[i].rfind(c.asked[i], 0), 0u) << prompts.MessageTexts()[i];
        }
        EXPECT_EQ(doc.results, c.resultsKept);
        EXPECT_EQ(doc.model.NumGenericBuildings(), c.deleted ? 0 : 1);
        EXPECT_EQ(doc.model.NumPolylines(), c.deleted ? 4 : 5);
    }
}

// Nothing refers to polyline 2, so no question is asked. Records that point past it still have to
// follow their polyline: 4 becomes 3 and 5 becomes 4.
TEST_F(PolylinesTable, DeletingAnUnreferencedPolylineLowersHigherNumbersSilently)
{
    doc.model.GetGenericBuildings().push_back(Named<CGenericBuilding>("B4", 4));
    Tarvex::Data::CDisplacementPolyline dp("D5");
    dp.SetPolyline(5);
    doc.model.GetDisplacementPolylines().push_back(dp);
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_EQ(doc.model.GetGenericBuilding(1).GetPolyline(), 3);
    EXPECT_EQ(doc.model.GetDisplacementPolyline(1).GetPolyline(), 4);
}

// Two new rows at the front push the old polylines up by two, so B2 must point at 4 and R1 at 3 to
// keep the same polylines. The five rows become seven.
TEST_F(PolylinesTable, InsertingRaisesReferencesInTheInsertBatch)
{
    doc.model.GetGenericBuildings().push_back(Named<CGenericBuilding>("B2", 2));
    doc.model.GetRailTracks().push_back(Named<CRailTrack>("R1", 1));
    ASSERT_TRUE(table.InsertRows(1, 2));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.model.NumPolylines(), 7);
    EXPECT_EQ(doc.model.GetPolyline(1).GetName(), "Polyline #");
    EXPECT_EQ(doc.model.GetGenericBuilding(1).GetPolyline(), 4);
    EXPECT_EQ(doc.model.GetRailTrack(1).GetPolyline(), 3);
    EXPECT_EQ(Batches(), 1);
    EXPECT_EQ(doc.log.Entries().back().id, CUndoRedoManager::EndBatchID());
    EXPECT_EQ(table.GetTotalRecs(), 7);
}

TEST_F(PolylinesTable, PasteIsOneStepAppendsAndDropsExtraColumns)
{
    table.GotoRecord(5);
    // The paste begins on row 5: Q5 overwrites P5 and loses its third column, then Q6 and Q7 are
    // appended. Q7 has no points and is still accepted. Q8 stops the paste and Q9 is never
    // reached, which leaves 4 + 3 = 7 polylines.
    table.SetClipboard("Q5\t(0, 0, 0)\textra\nQ6\t(1, 1, 1)\nQ7\t\nQ8\t(1, 2\nQ9\t(0, 0, 0)\n");
    table.Paste();
    // Q8's points cannot be read: the paste stops there with the invalid-description message.
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{InvalidDescriptionMessage()});
    EXPECT_EQ(doc.model.NumPolylines(), 7);
    EXPECT_EQ(doc.model.GetPolyline(5).GetName(), "Q5");
    EXPECT_EQ(doc.model.GetPolyline(6).NumPoint(), 1);
    EXPECT_EQ(doc.model.GetPolyline(7).NumPoint(), 0);
    EXPECT_EQ(Batches(), 1);
    EXPECT_EQ(doc.log.Entries().front().id, CUndoRedoManager::StartBatchID());
    // The batch is closed even though the paste stopped halfway; the rows stored before the stop
    // stay in it.
    EXPECT_EQ(doc.log.Entries().back().id, CUndoRedoManager::EndBatchID());
    EXPECT_EQ(table.GetTotalRecs(), 7);
}

TEST_F(PolylinesTable, OversizedPasteIsRefused)
{
    std::string big;
    // The loop includes the limit itself, so the text has exactly one row more than a paste may
    // hold.
    for (int i = 0; i <= Tarvex::CTableCore::kMaxPasteRows; ++i)
    {
        big += "x\n";
    }
    table.SetClipboard(big);
    table.Paste();
    EXPECT_EQ(prompts.MessageTexts().back(), Tarvex::CTableCore::kPasteTooLarge);
    EXPECT_EQ(doc.model.NumPolylines(), 5);
}

// The results question comes as the row is stored, never as its editing starts, so that no key
// typed meanwhile goes to the question; a row that ends as it was asks nothing.
TEST_F(PolylinesTable, ResultsQuestionComesAsTheRowIsStored)
{
    doc.results = true;
    ASSERT_TRUE(table.BeginEdit(1, 1));
    EXPECT_TRUE(table.ProcessKeys(9, true)) << "Tab asks nothing";
    ASSERT_TRUE(table.EnterText("Renamed"));
    EXPECT_TRUE(prompts.MessageTexts().empty()) << "nothing asked while typing";

    // Cancel: the row shows the record again, the results stay, nothing is logged.
    prompts.QueueAnswer(Tv::kAnswerCancel);
    ASSERT_TRUE(table.GotoRecord(2));
    // The question appears with the move to record 2. The move still succeeds after Cancel, but
    // row 1 goes back to the stored P1.
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_TRUE(doc.results);
    EXPECT_EQ(doc.model.GetPolyline(1).GetName(), "P1");
    EXPECT_EQ(table.GetFieldText(1, 1), "P1");
    EXPECT_TRUE(doc.log.Entries().empty());

    // A row typed back to what it holds stores nothing and asks nothing.
    prompts.Clear();
    // The row is compared with the record as it is stored, so a change that has been undone by
    // hand does not count, even though the cell was edited twice.
    ASSERT_TRUE(table.TypeCell(1, 1, "Other"));
    ASSERT_TRUE(table.TypeCell(1, 1, "P1"));
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(doc.results);
    EXPECT_TRUE(doc.log.Entries().empty());

    // OK: stored, and the results go then.
    ASSERT_TRUE(table.TypeCell(1, 1, "Renamed"));
    prompts.QueueAnswer(Tv::kAnswerOk);
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_FALSE(doc.results);
    EXPECT_EQ(doc.model.GetPolyline(1).GetName(), "Renamed");
}

// OK to the question, then the edit is refused or abandoned: the results stay.
TEST_F(PolylinesTable, ResultsStayWhenTheEditIsCancelledOrRefused)
{
    doc.results = true;
    doc.confirmAnswer = true;
    ASSERT_TRUE(table.BeginEdit(1, 1));
    table.CancelEdit();
    EXPECT_TRUE(doc.results);
    EXPECT_EQ(doc.resultsDeleted, 0);
    // Points that cannot be read are refused where they are typed; the user gives up on the row.
    const std::string before = doc.model.GetPolyline(1).GetName();
    ASSERT_TRUE(table.BeginEdit(1, CTable3DPolylines::kCoordinates));
    EXPECT_FALSE(table.EnterText("not points"));
    // CancelEdit closes the open cell and DiscardRow gives up the row, so the move to record 2 has
    // nothing left to store and no reason to drop the results.
    table.CancelEdit();
    table.DiscardRow();
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_TRUE(doc.results);
    EXPECT_EQ(doc.resultsDeleted, 0);
    EXPECT_EQ(doc.model.GetPolyline(1).GetName(), before);
}

TEST_F(PolylinesTable, ReadOnlyWhileAnalysisRunsAndUnlistedHintsIgnored)
{
    doc.analysisRunning = true;
    table.OnUpdate(nullptr, 32847);
    EXPECT_FALSE(table.IsEditable());
    EXPECT_FALSE(table.IsWizardEnabled());
    EXPECT_FALSE(table.BeginEdit(1, 1));
    doc.analysisRunning = false;
    // Shortens the list behind the table's back, so its total shows whether a hint made it read
    // the model again: it stays 5 after the ignored hint and falls to 4 after the next one.
    doc.model.GetPolylines().pop_back();
    table.OnUpdate(nullptr, 22);
    EXPECT_EQ(table.GetTotalRecs(), 5) << "hint 22 is not the table's";
    table.OnUpdate(nullptr, 32848);
    EXPECT_TRUE(table.IsEditable());
    EXPECT_EQ(table.GetTotalRecs(), 4);
}

// Answers the wizard without a dialog. OK returns a copy with a new name and Cancel returns no
// value. The record number is noted before the answer is looked at, so cancelled openings count as
// well.
class CFakePolylineFactory : public IRecordDialogFactory
{
public:
    std::optional<CPolylinePlus> EditPolyline(int record, const CPolylinePlus& p, const Tarvex::Data::CUnit&) override
    {
        opened.push_back(record);
        if (!answer)
        {
            return std::nullopt;
        }
        CPolylinePlus out = p;
        out.SetName("From dialog");
        return out;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string& v) override
    {
        return v;
    }
    bool answer = true;
    std::vector<int> opened;
};

TEST_F(PolylinesTable, WizardStoresOnOkRefusesBlocksAndHonoursCancel)
{
    CFakePolylineFactory factory;
    // The factory is a local object that is passed by address, so it must stay alive for as long
    // as it is set.
    SetDialogFactory(&factory);
    // Row 6 is the append row, so the wizard's result becomes a new polyline.
    table.GotoRecord(6);
    table.OnWizard();
    EXPECT_EQ(doc.model.NumPolylines(), 6);
    EXPECT_EQ(doc.model.GetPolyline(6).GetName(), "From dialog");
    EXPECT_EQ(table.GetTotalRecs(), 6);
    EXPECT_EQ(table.GetFieldText(6, 1), "From dialog");
    EXPECT_TRUE(doc.modified);

    table.SelectRecs(2, 3);
    table.OnWizard();
    EXPECT_EQ(prompts.MessageTexts().back(), kWizardBlock);
    // The count is still 1 from the first wizard call: a block of two rows is refused before a
    // dialog opens.
    EXPECT_EQ(factory.opened.size(), 1u);

    table.SelectRecs(2, 2);
    doc.results = true;
    // Refusing the results question must leave P2 with its name, although the factory would have
    // answered OK.
    doc.confirmAnswer = false;
    table.OnWizard();
    EXPECT_EQ(doc.model.GetPolyline(2).GetName(), "P2");

    doc.explorer.clear();
    factory.answer = false;
    table.OnWizard();
    EXPECT_EQ(doc.explorer, (std::vector<int>{4, 22, 28, 8, 5})) << "Cancel still refreshes";
    // Takes the factory out again before it goes out of scope, as a later wizard call would
    // otherwise reach a destroyed object. A failed EXPECT does not leave the test, so this line
    // still runs after one.
    SetDialogFactory(nullptr);
}

} // namespace

// The dialog first returns the polyline untouched, which must not count as an edit. The callback
// then swaps in a dialog that adds a point, to show that a real change is still stored.
TEST_F(PolylinesTable, AnUnchangedWizardDialogIsNoEdit)
{
    Groundel::Tables::Testing::CScriptedDialogs dialogs;
    dialogs.polylineEdit = [](CPolylinePlus&) {};
    ExpectOnlyAnEditedWizardDialogEdits(doc, table, 2, [&] {
        dialogs.polylineEdit = [](CPolylinePlus& p) { p.AddPoint({9, 9, 0}); };
    });
    // P2 started with one point, so 2 means that the added point was stored exactly once.
    EXPECT_EQ(doc.model.GetPolyline(2).NumPoint(), 2);
}
