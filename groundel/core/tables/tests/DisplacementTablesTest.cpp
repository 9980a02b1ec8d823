/*
 * Drives the four displacement tables against a fake document and checks what they show, store,
 * refuse and ask. A test fills the model, builds a table on the document and regenerates its view,
 * then types, pastes, deletes or opens a wizard as a user would. Effects are read back from the
 * model, the undo log, the recorded refreshes and the prompts shown. Answers to prompts must be
 * queued before the action that asks for them. Record and row numbers count from 1, and the row
 * after the last record is where new records are added.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tables/TableDispGrids.h"
#include "groundel/core/tables/TableDispLines.h"
#include "groundel/core/tables/TableDispPoints.h"
#include "groundel/core/tables/TableDispPolylines.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Tarvex::CUndoRedoManager;
using Tarvex::Data::CDisplacementGrid;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CDisplacementPoint;
using Tarvex::Data::CDisplacementPolyline;
using Tarvex::Data::CPolylinePlus;
namespace Tv = Tarvex::TvWin;

// GoogleTest builds a new fixture for each test, so the model, undo log and prompts start afresh
// and the counts below need no baseline unless a test acts more than once.
class DisplacementTable : public ::testing::Test
{
protected:
    // Changes the model alone. A table that is already open keeps its old columns and lists until
    // it is rebuilt, so tests call this before RegenerateTableView or rebuild afterwards.
    void Mining() { doc.model.GetGeneral().SetProblemType(GeoGroundelGeneral::MINE); }
    // Counts the markers that open a batch, so 1 means the whole action is a single undo step.
    // Entries logged outside a batch are not counted; a result of 0 does not mean the log is
    // empty.
    int Batches() const
    {
        int n = 0;
        for (const auto& e : doc.log.Entries())
        {
            n += e.id == CUndoRedoManager::StartBatchID() ? 1 : 0;
        }
        return n;
    }
    void AddLines(int count)
    {
        for (int i = 1; i <= count; ++i)
        {
            doc.model.GetDisplacementLines().push_back(CDisplacementLine("L" + std::to_string(i)));
        }
    }
    // `line` is the number of the displacement line the building refers to. The returned reference
    // points into the model's own list, so do not keep it across changes to that list.
    CSpecificBuilding& AddBuilding(const std::string& name, int line)
    {
        CSpecificBuilding b;
        b.SetName(name);
        b.SetLine(line);
        doc.model.GetSpecificBuildings().push_back(b);
        return doc.model.GetSpecificBuildings().back();
    }
    void AddUtility(const std::string& name, int line, int displacementPolyline = 0)
    {
        CSpecificUtility u(name);
        u.SetLine(line);
        u.SetDisplacementPolyline(displacementPolyline);
        u.SetDisplacementDataType(displacementPolyline > 0 ? CSpecificUtility::DISPLACEMENT_POLYLINE
                                                           : CSpecificUtility::DISPLACEMENT_LINE);
        doc.model.GetSpecificUtilities().push_back(u);
    }

    CFakeTableDocument doc;
    Tv::CScriptedPrompts prompts;
    // Must stay declared after `prompts`: members are destroyed in reverse order, so the scope
    // ends while the object it refers to still exists.
    Tv::CPromptScope scope{prompts};
};

// ---- columns and problem types

TEST_F(DisplacementTable, MiningHidesLevelsAndSurfaceTypes)
{
    // The ordinary problem type has to come first, because Mining() changes the shared document
    // and nothing sets it back. The tables are built anew in each pass.
    for (bool mining : {false, true})
    {
        if (mining)
        {
            Mining();
        }
        const int shown = mining ? Tarvex::kFlagHidden : Tarvex::kFlagEditable;
        CTableDisplacementPoints points(doc);
        points.RegenerateTableView();
        EXPECT_EQ(points.Field(CTableDisplacementPoints::kZ).flag, shown);
        EXPECT_EQ(points.Field(CTableDisplacementPoints::kSurfaceType).flag, shown);
        // X serves as the control: it stays editable in both passes, so hiding is shown to affect
        // the level and surface type columns and not the whole table.
        EXPECT_EQ(points.Field(CTableDisplacementPoints::kX).flag, Tarvex::kFlagEditable);
        CTableDisplacementLines lines(doc);
        lines.RegenerateTableView();
        EXPECT_EQ(lines.Field(CTableDisplacementLines::kStartZ).flag, shown);
        EXPECT_EQ(lines.Field(CTableDisplacementLines::kEndZ).flag, shown);
        EXPECT_EQ(lines.Field(CTableDisplacementLines::kSurfaceType).flag, shown);
        CTableDisplacementPolylines polylines(doc);
        polylines.RegenerateTableView();
        EXPECT_EQ(polylines.Field(CTableDisplacementPolylines::kSurfaceType).flag, shown);
        CTableDisplacementGrids grids(doc);
        grids.RegenerateTableView();
        for (int f : {CTableDisplacementGrids::kStartZ, CTableDisplacementGrids::kEndZ,
                      CTableDisplacementGrids::kSurfaceType})
        {
            EXPECT_EQ(grids.Field(f).flag, shown) << f;
        }
        // An extrusion along Z needs levels, so the mining list ends at "Global Y". The remaining
        // directions keep their positions, which matters because the model stores the direction as
        // an index.
        EXPECT_EQ(grids.Directions(), mining ? (std::vector<std::string>{"Global X", "Global Y"})
                                             : (std::vector<std::string>{"Global X", "Global Y", "Global Z"}));
    }
}

// In a mining problem a block copied from the columns shown (no levels, no surface types)
// goes back into those columns.
TEST_F(DisplacementTable, MiningPasteSkipsTheHiddenColumns)
{
    Mining();
    CTableDisplacementPoints points(doc);
    points.RegenerateTableView();
    // Four cells for name, X, Y and Calculate. If the paste counted the hidden columns, "No" would
    // land in Z instead of Calculate; the level is left at its default of 0.
    points.SetClipboard("P1\t1\t2\tNo\n");
    points.Paste();
    ASSERT_EQ(doc.model.NumDisplacementPoints(false), 1);
    EXPECT_EQ(doc.model.GetDisplacementPoint(1).GetPoint(), (Vec3<double>{1, 2, 0}));
    EXPECT_FALSE(doc.model.GetDisplacementPoint(1).GetCalculate());

    CTableDisplacementLines lines(doc);
    lines.RegenerateTableView();
    // The cells are name, start X and Y, end X and Y, intervals, then the two flags. Both flags
    // are "No" because both default to yes, so a cell that went astray would show.
    lines.SetClipboard("L1\t1\t2\t3\t4\t7\tNo\tNo\n");
    lines.Paste();
    ASSERT_EQ(doc.model.NumDisplacementLines(false), 1);
    const CDisplacementLine& l = doc.model.GetDisplacementLine(1);
    EXPECT_EQ(l.GetStart(), (Vec3<double>{1, 2, 0}));
    EXPECT_EQ(l.GetEnd(), (Vec3<double>{3, 4, 0}));
    EXPECT_EQ(l.GetIntervalsAlongLine(), 7);
    EXPECT_FALSE(l.GetInterpolate_Imported_Displacement());
    EXPECT_FALSE(l.GetCalculate());
}

TEST_F(DisplacementTable, HeadersCarryUnitLabelsAndCounts)
{
    CTableDisplacementLines lines(doc);
    lines.RegenerateTableView();
    EXPECT_EQ(lines.Title(), "Displacement Lines");
    EXPECT_EQ(lines.HeaderRows(), 3);
    // Headers are looked up by their first row and column, so a heading that spans several cells
    // is found only under its first one. Reading a missing key gives an empty string, which fails
    // the comparison.
    std::map<std::pair<int, int>, std::string> cells;
    for (const auto& h : lines.HeaderCells())
    {
        cells[{h.firstRow, h.firstCol}] = h.text;
    }
    EXPECT_EQ((cells[{1, 2}]), "Start");
    EXPECT_EQ((cells[{1, 5}]), "End");
    EXPECT_EQ((cells[{2, 7}]), "Z(level)");
    EXPECT_EQ((cells[{3, 7}]), "[m]");
    EXPECT_EQ((cells[{3, 8}]), "[No.]");

    CTableDisplacementGrids grids(doc);
    grids.RegenerateTableView();
    EXPECT_EQ(grids.HeaderRows(), 4);
    // Emptied so that a heading left over from the lines table cannot satisfy a check on the grids
    // table.
    cells.clear();
    for (const auto& h : grids.HeaderCells())
    {
        cells[{h.firstRow, h.firstCol}] = h.text;
    }
    EXPECT_EQ((cells[{1, 3}]), "Base line to be extruded");
    EXPECT_EQ((cells[{1, 10}]), "Extrusion");
    EXPECT_EQ((cells[{2, 9}]), "Intervals");
    EXPECT_EQ((cells[{3, 5}]), "Z(level)");
    EXPECT_EQ((cells[{4, 10}]), "[m]");
    EXPECT_EQ((cells[{4, 11}]), "[No.]");
    EXPECT_EQ((cells[{1, 13}]), "Calculate");
}

// ---- typing rows

TEST_F(DisplacementTable, LineTypedOnTheAppendRowTakesTheDefaults)
{
    // Only the name is typed. All the other values checked below must therefore come from the
    // defaults for a new line, including an end at (1, 1, 0) that keeps the line from having zero
    // length.
    CTableDisplacementLines table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementLines::kName, "Section"));
    ASSERT_TRUE(table.ForceSaveRec());
    ASSERT_EQ(doc.model.NumDisplacementLines(false), 1);
    const CDisplacementLine& l = doc.model.GetDisplacementLine(1);
    EXPECT_EQ(l.GetName(), "Section");
    EXPECT_EQ(l.GetStart(), (Vec3<double>{0, 0, 0}));
    EXPECT_EQ(l.GetEnd(), (Vec3<double>{1, 1, 0}));
    EXPECT_EQ(l.GetIntervalsAlongLine(), 10);
    EXPECT_EQ(l.GetSurfaceType(), Tarvex::Data::CDisplacementData::Surface);
    EXPECT_TRUE(l.GetInterpolate_Imported_Displacement());
    EXPECT_TRUE(l.GetCalculate());
    EXPECT_EQ(doc.explorer, (std::vector<int>{5, 7, 20, 27}));
    ASSERT_EQ(doc.hints.size(), 2u);
    // The order of the two hints is checked as well as their values: 5 and then 7 for a line,
    // whereas storing a grid sends 9 and then 5.
    EXPECT_EQ(doc.hints[0].second, 5);
    EXPECT_EQ(doc.hints[1].second, 7);
}

TEST_F(DisplacementTable, PointsAreShownAndReadInTheUsersUnit)
{
    // The unit is chosen before the view is built. The model keeps its own unit, so a stored 1000
    // is shown as 1000000.000 in mm.
    ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "mm")));
    CDisplacementPoint p("P");
    p.SetPoint({1000, 2000, 5});
    p.SetShow(false);
    p.SetLabel(true);
    doc.model.GetDisplacementPoints().push_back(p);
    CTableDisplacementPoints table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.GetFieldText(1, CTableDisplacementPoints::kX), "1000000.000");
    EXPECT_EQ(table.GetFieldText(1, CTableDisplacementPoints::kZ), "5000.000");
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementPoints::kCalculate, "No"));
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementPoints::kSurfaceType, "Sub-surface"));
    ASSERT_TRUE(table.GotoRecord(2));
    const CDisplacementPoint& stored = doc.model.GetDisplacementPoint(1);
    // Only Calculate and the surface type were typed, yet the whole row is written back. The
    // coordinates must come through the conversion to mm and back unchanged, neither scaled twice
    // nor left in mm.
    EXPECT_EQ(stored.GetPoint(), (Vec3<double>{1000, 2000, 5}));
    EXPECT_FALSE(stored.GetCalculate());
    EXPECT_EQ(stored.GetSurfaceType(), Tarvex::Data::CDisplacementData::SubSurface);
    EXPECT_FALSE(stored.GetShow()) << "flags the table does not show are kept";
    EXPECT_TRUE(stored.GetLabel());
}

TEST_F(DisplacementTable, TypedIntervalCountsMustLieInRange)
{
    AddLines(1);
    doc.model.GetDisplacementPolylines().push_back(CDisplacementPolyline("D1"));
    CTableDisplacementLines lines(doc);
    CTableDisplacementPolylines polylines(doc);
    // Both tables are held through their common base, each with its own intervals column, so the
    // same cases run on both and the limits cannot drift apart.
    const std::vector<std::pair<Tarvex::CTableCore*, int>> tables{{&lines, CTableDisplacementLines::kIntervals},
                                                                  {&polylines, CTableDisplacementPolylines::kIntervals}};
    struct SCase
    {
        const char* text;
        const char* message; // null: accepted
    };
    // The accepted range is 1 to 99999, tested at both edges and one step outside them. 1e308
    // reads as a number but is far too large for an integer, so it must be refused as text and not
    // converted.
    const SCase cases[] = {{"0", kIntervalsNotPositive},
                           {"-3", kIntervalsNotPositive},
                           {"100000", kIntervalsOutOfRange},
                           {"1", nullptr},
                           {"99999", nullptr},
                           {"1e308", "\"1e308\" is not a whole number."},
                           {"2.5", "\"2.5\" is not a whole number."}};
    for (const auto& [table, field] : tables)
    {
        table->RegenerateTableView();
        for (const SCase& c : cases)
        {
            prompts.Clear();
            ASSERT_TRUE(table->BeginEdit(1, field));
            EXPECT_EQ(table->EnterText(c.text), c.message == nullptr) << c.text;
            if (c.message)
            {
                ASSERT_EQ(prompts.Records().size(), 1u) << c.text;
                EXPECT_EQ(prompts.Records()[0].text, c.message);
                // Masked because the style also carries other bits, such as the buttons; only the
                // icon matters here.
                EXPECT_EQ(prompts.Records()[0].style & Tv::kIconError, static_cast<unsigned>(Tv::kIconError));
                // A refused text leaves the cell in edit, so a valid one is entered to close it
                // before the next case calls BeginEdit.
                ASSERT_TRUE(table->EnterText("5"));
            }
        }
        // A blank accepted with Cancel leaves a row the check refuses without a word.
        prompts.Clear();
        prompts.QueueAnswer(Tv::kAnswerCancel);
        ASSERT_TRUE(table->TypeCell(1, field, ""));
        EXPECT_FALSE(table->GotoRecord(2));
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kBlankEntry});
        // The row could not be left while its count was blank. Typing 7 makes it valid again, and
        // 7 is the value both records are checked for at the end.
        ASSERT_TRUE(table->TypeCell(1, field, "7"));
        ASSERT_TRUE(table->GotoRecord(2));
    }
    EXPECT_EQ(doc.model.GetDisplacementLine(1).GetIntervalsAlongLine(), 7);
    EXPECT_EQ(doc.model.GetDisplacementPolyline(1).GetIntervalsAlongLine(), 7);
}

TEST_F(DisplacementTable, PastedRowsAreCheckedAndAskTheResultsQuestionOnce)
{
    doc.results = true;
    CTableDisplacementLines table(doc);
    table.RegenerateTableView();
    // Row A leaves its start level blank, C has a count above 99999, and D is valid but comes
    // after C. Two stored records thus show that rows before the bad one are kept and rows after
    // it are not tried.
    table.SetClipboard("A\t1\t2\t\t4\t5\t6\t20\n"
                       "B\t0\t0\t0\t3\t3\t0\t5\n"
                       "C\t0\t0\t0\t3\t3\t0\t500000\n"
                       "D\t0\t0\t0\t3\t3\t0\t5\n");
    table.Paste();
    // One results question (OK), then C's count stops the paste.
    EXPECT_EQ(doc.confirmCalls, 2);
    EXPECT_FALSE(doc.results);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kIntervalsOutOfRange});
    ASSERT_EQ(doc.model.NumDisplacementLines(false), 2);
    const CDisplacementLine& a = doc.model.GetDisplacementLine(1);
    EXPECT_EQ(a.GetStart(), (Vec3<double>{1, 2, 0})) << "a blank cell keeps the default";
    EXPECT_EQ(a.GetIntervalsAlongLine(), 20);
    // A and B share one undo step, and the next check shows that the batch is closed even though
    // the paste stopped on an error.
    EXPECT_EQ(Batches(), 1);
    EXPECT_EQ(doc.log.Entries().back().id, CUndoRedoManager::EndBatchID());

    // A count that does not parse is refused too, named as a typed one is.
    prompts.Clear();
    // With two records stored, row 3 is the append row, so the pasted row would be a new record
    // and not overwrite an existing one.
    table.GotoRecord(3);
    table.SetClipboard("E\t0\t0\t0\t3\t3\t0\tmany\n");
    table.Paste();
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"\"many\"" + std::string(kNotAWholeNumber)});
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 2);
}

TEST_F(DisplacementTable, PastedPointsWhileResultsExistAskOnceAndCancelStopsThePaste)
{
    doc.results = true;
    // Here the fake document answers the results question itself through `confirmAnswer`, so no
    // answer is queued in `prompts`.
    doc.confirmAnswer = false;
    CTableDisplacementPoints table(doc);
    table.RegenerateTableView();
    table.SetClipboard("P1\t1\t2\t3\nP2\t4\t5\t6\n");
    table.Paste();
    EXPECT_EQ(doc.model.NumDisplacementPoints(false), 0);
    EXPECT_TRUE(doc.results);
    doc.confirmAnswer = true;
    // The clipboard still holds the same two rows, so this repeats the refused paste with the
    // answer changed and nothing else.
    table.Paste();
    EXPECT_EQ(doc.model.NumDisplacementPoints(false), 2);
    EXPECT_EQ(doc.model.GetDisplacementPoint(2).GetPoint(), (Vec3<double>{4, 5, 6}));
}

// ---- references to lines and displacement polylines

TEST_F(DisplacementTable, DeletingALineDeletesItsBuildingAndRenumbersTheRest)
{
    AddLines(5);
    AddBuilding("B2", 2);
    AddUtility("U4", 4);
    CTableDisplacementLines table(doc);
    table.RegenerateTableView();
    prompts.QueueAnswer(Tv::kAnswerYes);
    // DeleteRows takes the first and the last row, so (2, 2) removes one line and leaves four.
    // InsertRows, used further down, takes a row and a count instead.
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Buildings which refer to selected displacement lines will also be deleted.\n"
                                       "e.g. B2 refers to L2.\n\nDo you wish to continue?"});
    EXPECT_EQ(doc.model.NumSpecificBuildings(), 0);
    ASSERT_EQ(doc.model.NumSpecificUtilities(), 1);
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetDisplacementLine(), 3);
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 4);
    // One undo step holds the renumbering, the building and the line.
    EXPECT_EQ(Batches(), 1);
    EXPECT_EQ(doc.log.Entries().front().id, CUndoRedoManager::StartBatchID());
    EXPECT_EQ(doc.log.Entries().back().id, CUndoRedoManager::EndBatchID());
    // Counting the entries by id leaves their order inside the batch free; only the markers at
    // both ends are fixed by the checks above.
    std::map<int, int> byKey;
    for (const auto& e : doc.log.Entries())
    {
        ++byKey[e.id];
    }
    EXPECT_EQ(byKey[202180], 1); // the utility's old line number
    EXPECT_EQ(byKey[202070], 2); // the building and its deletion
    EXPECT_EQ(byKey[200012], 2); // the line and its deletion
}

TEST_F(DisplacementTable, BothReferrersShowBothTextsAndTheClosingQuestion)
{
    AddLines(3);
    AddBuilding("B1", 1);
    AddUtility("U1", 1);
    AddUtility("U3", 3);
    doc.results = true;
    CTableDisplacementLines table(doc);
    table.RegenerateTableView();
    // The results question comes first; No to the references then refuses the delete.
    prompts.QueueAnswer(Tv::kAnswerOk);
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(table.DeleteRows(1, 2));
    ASSERT_EQ(prompts.MessageTexts().size(), 2u);
    // rfind with position 0 tests for a prefix, so the rest of the results text, which varies with
    // the model, is not compared.
    EXPECT_EQ(prompts.MessageTexts()[0].rfind("This change will invalidate your results", 0), 0u);
    // Both kinds of referrer are put in a single prompt, so one answer decides for both. Each part
    // carries its own question, and a closing question follows when the two appear together.
    EXPECT_EQ(prompts.MessageTexts()[1],
              "Buildings which refer to selected displacement lines will also be deleted.\ne.g. B1 refers to L1."
              "\n\nDo you wish to continue?"
              "Utilities which refer to selected displacement lines will also be deleted.\ne.g. U1 refers to L1."
              "\n\nDo you wish to continue?"
              "\nDo you wish to continue?");
    // OK to the first question drops the results at once, so they are gone even though the delete
    // was then refused. The model's rows and the undo log stay untouched.
    EXPECT_FALSE(doc.results);
    EXPECT_EQ(doc.model.NumSpecificBuildings(), 1);
    EXPECT_EQ(doc.log.NumEntries(), 0);

    // Only one answer is needed this time: with the results already gone, the first prompt is the
    // one about the references.
    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(1, 2));
    EXPECT_FALSE(doc.results);
    EXPECT_EQ(doc.model.NumSpecificBuildings(), 0);
    ASSERT_EQ(doc.model.NumSpecificUtilities(), 1);
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetName(), "U3");
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetDisplacementLine(), 1);
}

TEST_F(DisplacementTable, InsertingRaisesReferencesAndType2IsRefused)
{
    AddLines(2);
    AddBuilding("B1", 1);
    AddUtility("U2", 2);
    doc.model.GetDisplacementPolylines().push_back(CDisplacementPolyline("D1"));
    AddUtility("UP1", 0, 1);
    CTableDisplacementLines lines(doc);
    lines.RegenerateTableView();
    ASSERT_TRUE(lines.InsertRows(2, 2));
    EXPECT_EQ(doc.model.GetSpecificBuilding(1).GetLine(), 1);
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetDisplacementLine(), 4);
    EXPECT_EQ(Batches(), 1);
    // Type 2 is refused by these tables whether or not anything refers to the rows; the grids
    // table below refuses it too with no grid in the model.
    EXPECT_FALSE(lines.ValidateMove(2, 1, 1));
    EXPECT_TRUE(lines.ValidateMove(3, 1, 1));

    CTableDisplacementPolylines polylines(doc);
    polylines.RegenerateTableView();
    ASSERT_TRUE(polylines.InsertRows(1, 1));
    // UP1 is the second utility. Its polyline number rises from 1 to 2, independently of the line
    // numbers raised above.
    EXPECT_EQ(doc.model.GetSpecificUtility(2).GetDisplacementPolyline(), 2);
    EXPECT_FALSE(polylines.ValidateMove(2, 1, 1));
    CTableDisplacementGrids grids(doc);
    grids.RegenerateTableView();
    EXPECT_FALSE(grids.ValidateMove(2, 1, 1));
    EXPECT_TRUE(grids.ValidateMove(3, 1, 1));
}

// The results question comes before anything else a move asks or refuses: a refused type 2
// and a reference question both come after it.
TEST_F(DisplacementTable, EveryMoveAsksTheResultsQuestionFirst)
{
    // One line and one displacement polyline, each with a referrer, give the type 1 cases
    // something to ask about. The grids case needs no record at all.
    AddLines(2);
    AddBuilding("B1", 1);
    doc.model.GetDisplacementPolylines().push_back(CDisplacementPolyline("D1"));
    AddUtility("UP1", 0, 1);
    CTableDisplacementLines lines(doc);
    CTableDisplacementPolylines polylines(doc);
    CTableDisplacementGrids grids(doc);
    struct Case
    {
        const char* name;
        Tarvex::CTableCore* table;
        int type;
        std::size_t questions; // the results question, then a reference question answered No
    } cases[] = {
        {"lines, type 2", &lines, 2, 1},
        {"displacement polylines, type 2", &polylines, 2, 1},
        {"grids, type 2", &grids, 2, 1},
        {"lines, a referred line deleted", &lines, 1, 2},
        {"displacement polylines, a referred one deleted", &polylines, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.table->RegenerateTableView();
        // Set again for each case because OK to the results question removes the results, and
        // without them the next case would not ask.
        doc.results = true;
        // Cleared before queuing, since a type 2 case uses only the OK; a leftover No must not
        // answer the first question of the next case.
        prompts.Clear();
        prompts.QueueAnswer(Tv::kAnswerOk);
        prompts.QueueAnswer(Tv::kAnswerNo);
        EXPECT_FALSE(c.table->ValidateMove(c.type, 1, 1));
        // The type 2 refusal shows no message of its own, so those cases stop at one prompt.
        ASSERT_EQ(prompts.MessageTexts().size(), c.questions);
        EXPECT_EQ(prompts.MessageTexts()[0].rfind("This change will invalidate your results", 0), 0u);
        EXPECT_FALSE(doc.results);
    }
    // ValidateMove only decides whether a move may go ahead. After the refusals the building and
    // the utility are still there.
    EXPECT_EQ(doc.model.NumSpecificBuildings(), 1);
    EXPECT_EQ(doc.model.NumSpecificUtilities(), 1);
}

TEST_F(DisplacementTable, DeletingADisplacementPolylineAsksWithTheClosingQuestion)
{
    for (int i = 1; i <= 3; ++i)
    {
        doc.model.GetDisplacementPolylines().push_back(CDisplacementPolyline("D" + std::to_string(i)));
    }
    AddUtility("U2", 0, 2);
    AddUtility("U3", 0, 3);
    CTableDisplacementPolylines table(doc);
    table.RegenerateTableView();
    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Utilities that refer to selected displacement polylines will also be "
                                       "deleted.\ne.g. U2 refers to D2.\nDo you wish to continue?"});
    ASSERT_EQ(doc.model.NumSpecificUtilities(), 1);
    // U2 was deleted with D2. U3 referred to D3, which is now number 2, so its reference has to
    // follow.
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetDisplacementPolyline(), 2);
    EXPECT_EQ(Batches(), 1);
}

// ---- the polyline column

TEST_F(DisplacementTable, PolylineChoicesNameNumberOrOne)
{
    // With no polylines the list still offers "1", so the column is never without a choice. An
    // unnamed polyline is listed by its number.
    EXPECT_EQ(PolylineChoices({}), std::vector<std::string>{"1"});
    std::vector<CPolylinePlus> polylines{CPolylinePlus("Kerb"), CPolylinePlus("")};
    EXPECT_EQ(PolylineChoices(polylines), (std::vector<std::string>{"Kerb", "2"}));
    // The second argument extends the list to that number, so a reference to polyline 4 has an
    // entry to show although only two polylines exist.
    EXPECT_EQ(PolylineChoices(polylines, 4), (std::vector<std::string>{"Kerb", "2", "3", "4"}));
}

TEST_F(DisplacementTable, PolylineReferencesSurviveDuplicateNamesAndMissingPolylines)
{
    for (int i = 0; i < 3; ++i)
    {
        // All three polylines get the same name on purpose: a table that found the polyline again
        // by its text would turn the reference to 3 into 1.
        doc.model.GetPolylines().push_back(CPolylinePlus("Polyline #"));
    }
    CDisplacementPolyline onThird("On third");
    onThird.SetPolyline(3);
    CDisplacementPolyline beyond("Beyond");
    beyond.SetPolyline(6);
    doc.model.GetDisplacementPolylines().push_back(onThird);
    doc.model.GetDisplacementPolylines().push_back(beyond);
    CTableDisplacementPolylines table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.GetFieldText(2, CTableDisplacementPolylines::kPolyline), "6");
    // Renaming makes each row be written back while its polyline cell is left alone, which is when
    // a reference could be lost.
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementPolylines::kName, "Renamed"));
    ASSERT_TRUE(table.TypeCell(2, CTableDisplacementPolylines::kName, "Renamed too"));
    ASSERT_TRUE(table.GotoRecord(3));
    EXPECT_EQ(doc.model.GetDisplacementPolyline(1).GetPolyline(), 3);
    EXPECT_EQ(doc.model.GetDisplacementPolyline(2).GetPolyline(), 6);
    // 4 also lies beyond the three polylines; it is read as a number and stored as such.
    ASSERT_TRUE(table.TypeCell(2, CTableDisplacementPolylines::kPolyline, "4"));
    ASSERT_TRUE(table.GotoRecord(3));
    EXPECT_EQ(doc.model.GetDisplacementPolyline(2).GetPolyline(), 4);
}

// ---- grids

TEST_F(DisplacementTable, GridRowStartsFromTheDefaultsWithADirection)
{
    CTableDisplacementGrids table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementGrids::kName, "G"));
    EXPECT_EQ(table.GetFieldText(1, CTableDisplacementGrids::kDirection), "Global Y");
    ASSERT_TRUE(table.ForceSaveRec());
    ASSERT_EQ(doc.model.NumDisplacementGrids(false), 1);
    const CDisplacementGrid& g = doc.model.GetDisplacementGrid(1);
    // Directions are stored as a position counted from 0: "Global X" is 0, "Global Y" is 1 and
    // "Global Z" is 2.
    EXPECT_EQ(g.GetExtrusionDirection(), 1);
    EXPECT_EQ(g.GetStart(), (Vec3<double>{0, 0, 0}));
    EXPECT_EQ(g.GetEnd(), (Vec3<double>{1, 1, 0}));
    EXPECT_EQ(g.GetIntervalsAlongLine(), 10);
    EXPECT_EQ(g.GetExtrusionDistance(), 100);
    EXPECT_EQ(g.GetIntervalsAlongExtrusion(), 10);
    EXPECT_TRUE(g.GetCalculate());
    EXPECT_EQ(doc.explorer, (std::vector<int>{5, 9}));
    ASSERT_EQ(doc.hints.size(), 2u);
    EXPECT_EQ(doc.hints[0].second, 9);
    EXPECT_EQ(doc.hints[1].second, 5);
}

TEST_F(DisplacementTable, GridDirectionShowsTheEndsAcrossIt)
{
    doc.model.GetDisplacementGrids().push_back(CDisplacementGrid("G"));
    CTableDisplacementGrids table(doc);
    table.RegenerateTableView();
    using G = CTableDisplacementGrids;
    struct SCase
    {
        const char* direction;
        int endX, endY, endZ;
    };
    // The end coordinate along the extrusion direction gets flag 0 and the other two get 3. For
    // "Global Y" this means X and Z have 3 and Y has 0.
    const SCase cases[] = {{"Global Y", 3, 0, 3}, {"Global X", 0, 3, 3}, {"Global Z", 3, 3, 0}};
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(table.TypeCell(1, G::kDirection, c.direction));
        // DisplayFlag is asked for a row as well as a column, because each grid has its own
        // direction; Field().flag holds for the whole column.
        EXPECT_EQ(table.DisplayFlag(1, G::kEndX), c.endX) << c.direction;
        EXPECT_EQ(table.DisplayFlag(1, G::kEndY), c.endY) << c.direction;
        EXPECT_EQ(table.DisplayFlag(1, G::kEndZ), c.endZ) << c.direction;
    }
    Mining();
    table.ApplyDirectionStates(1, 0);
    EXPECT_EQ(table.DisplayFlag(1, G::kEndZ), 0);
}

TEST_F(DisplacementTable, GridCellChecks)
{
    doc.model.GetDisplacementGrids().push_back(CDisplacementGrid("G"));
    CTableDisplacementGrids table(doc);
    table.RegenerateTableView();
    using G = CTableDisplacementGrids;
    struct SCase
    {
        int field;
        const char* text;
        const char* message; // null: accepted
    };
    // The order matters: the accepted -5 and 3 come last for their columns, so they are the values
    // stored at the end. A distance of 0.00005 counts as zero with either sign, while a negative
    // distance such as -5 is a valid extrusion the other way.
    const SCase cases[] = {{G::kIntervals, "0", kIntervalsNotPositive},
                           {G::kExtrusionIntervals, "0", kIntervalsNotPositive},
                           {G::kIntervals, "100000", kIntervalsOutOfRange},
                           {G::kExtrusionIntervals, "100000", kIntervalsOutOfRange},
                           {G::kDistance, "0.00005", kExtrusionDepthZero},
                           {G::kDistance, "-0.00005", kExtrusionDepthZero},
                           {G::kDistance, "-5", nullptr},
                           {G::kIntervals, "3", nullptr}};
    for (const SCase& c : cases)
    {
        prompts.Clear();
        ASSERT_TRUE(table.BeginEdit(1, c.field));
        EXPECT_EQ(table.EnterText(c.text), c.message == nullptr) << c.text;
        EXPECT_EQ(prompts.MessageTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.text;
        if (c.message)
        {
            // "2" is valid in each of the columns tested, so it closes the edit that the refused
            // text left open.
            ASSERT_TRUE(table.EnterText("2"));
        }
    }
    ASSERT_TRUE(table.TypeCell(1, G::kCalculate, "No"));
    ASSERT_TRUE(table.GotoRecord(2));
    const CDisplacementGrid& g = doc.model.GetDisplacementGrid(1);
    EXPECT_EQ(g.GetExtrusionDistance(), -5);
    EXPECT_EQ(g.GetIntervalsAlongLine(), 3);
    EXPECT_FALSE(g.GetCalculate()) << "\"No\" is not calculated";
    ASSERT_TRUE(table.TypeCell(1, G::kCalculate, "Yes"));
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_TRUE(doc.model.GetDisplacementGrid(1).GetCalculate());
}

TEST_F(DisplacementTable, GridRowWithoutADirectionIsRefused)
{
    CTableDisplacementGrids table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementGrids::kName, "G"));
    // Cancel answers the prompt about the blank cell and lets the blank stand, so the refusal has
    // to come from the check on the whole row.
    prompts.QueueAnswer(Tv::kAnswerCancel);
    ASSERT_TRUE(table.TypeCell(1, CTableDisplacementGrids::kDirection, ""));
    EXPECT_FALSE(table.ForceSaveRec());
    // The last message is compared because the prompt about the blank cell came before it.
    EXPECT_EQ(prompts.MessageTexts().back(), kNoExtrusionDirection);
    EXPECT_EQ(doc.model.NumDisplacementGrids(false), 0);

    // A direction this problem type does not list ("Global Z" under mining) pastes blank.
    Mining();
    table.RegenerateTableView();
    table.SetClipboard("G\tGlobal Z\n");
    table.Paste();
    EXPECT_EQ(doc.model.NumDisplacementGrids(false), 0);
}

TEST_F(DisplacementTable, GridListFollowsTheProblemTypeOnlyWhenRebuilt)
{
    CTableDisplacementGrids table(doc);
    table.RegenerateTableView();
    Mining();
    // The model is already a mining one here, but the table still holds the three directions it
    // was built with. Hint 9 makes it read them again.
    table.OnUpdate(nullptr, 3);
    EXPECT_EQ(table.Directions().size(), 3u) << "hint 3 alone does not rebuild";
    table.OnUpdate(nullptr, 9);
    EXPECT_EQ(table.Directions().size(), 2u);
}

TEST_F(DisplacementTable, PastedGridsWhileResultsExistAskOnce)
{
    doc.results = true;
    CTableDisplacementGrids table(doc);
    table.RegenerateTableView();
    // G1 and G2 stop after the direction and take the defaults for the remaining cells. The ninth
    // cell of G3 is the interval count, one above the limit, and it ends the paste after two
    // records.
    table.SetClipboard("G1\tGlobal X\nG2\tGlobal Z\nG3\tGlobal Y\t0\t0\t0\t5\t5\t0\t100000\n");
    table.Paste();
    EXPECT_EQ(doc.confirmCalls, 2);
    EXPECT_FALSE(doc.results);
    ASSERT_EQ(doc.model.NumDisplacementGrids(false), 2);
    EXPECT_EQ(doc.model.GetDisplacementGrid(2).GetExtrusionDirection(), 2);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kIntervalsOutOfRange});
}

// ---- wizards

class CFakeFactory : public IRecordDialogFactory
{
public:
    // This and EditString exist to complete the interface; they answer as if cancelled and do not
    // add to `opened`.
    std::optional<CPolylinePlus> EditPolyline(int, const CPolylinePlus&, const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    // Shared by the four record dialogs. The call is counted before the answer is looked at, so a
    // cancelled dialog also counts as opened; an empty optional stands for Cancel.
    template <class R>
    std::optional<R> Edit(const R& record, bool isMining)
    {
        ++opened;
        mining = isMining;
        if (!answer)
        {
            return std::nullopt;
        }
        // Starts from a full copy, so whatever is not changed below goes back to the table as it
        // came, including any results the record holds.
        R out = record;
        if (rename)
        {
            out.SetName("From dialog");
        }
        if (uncalculate)
        {
            out.SetCalculate(false);
        }
        return out;
    }
    std::optional<CDisplacementPoint> EditDisplacementPoint(const CDisplacementPoint& p, const Tarvex::Data::CUnit&,
                                                            bool m) override
    {
        return Edit(p, m);
    }
    std::optional<CDisplacementLine> EditDisplacementLine(const CDisplacementLine& l, const Tarvex::Data::CUnit&,
                                                          bool m) override
    {
        return Edit(l, m);
    }
    std::optional<CDisplacementPolyline> EditDisplacementPolyline(const CDisplacementPolyline& d,
                                                                  const Tarvex::Data::CUnit&,
                                                                  const std::vector<CPolylinePlus>& p, bool m) override
    {
        // Keeps the number of polylines handed to the dialog, so a test can tell that the model's
        // list reached it.
        polylines = p.size();
        return Edit(d, m);
    }
    std::optional<CDisplacementGrid> EditDisplacementGrid(const CDisplacementGrid& g, const Tarvex::Data::CUnit&,
                                                          bool m) override
    {
        return Edit(g, m);
    }
    bool answer = true;
    bool rename = true;
    // With both `rename` and `uncalculate` false, the dialog returns OK with the record unchanged,
    // which is different from Cancel.
    bool uncalculate = false;
    bool mining = false;
    int opened = 0;
    std::size_t polylines = 0;
};

TEST_F(DisplacementTable, WizardsStoreOnOkWithTheMiningFlag)
{
    CFakeFactory factory;
    // The factory is a local object reached through a shared pointer, so the test sets that
    // pointer back to null before the object goes out of scope.
    SetDialogFactory(&factory);
    Mining();
    doc.model.GetPolylines().push_back(CPolylinePlus("P"));
    CTableDisplacementPoints points(doc);
    CTableDisplacementLines lines(doc);
    CTableDisplacementPolylines polylines(doc);
    CTableDisplacementGrids grids(doc);
    for (CGroundelTableView* t : std::vector<CGroundelTableView*>{&points, &lines, &polylines, &grids})
    {
        t->RegenerateTableView();
        // The tables are empty, so row 1 is the append row and OK must add a record. The mining
        // flag is checked for each table, as each passes it on separately.
        t->GotoRecord(1);
        t->OnWizard();
        EXPECT_EQ(t->GetTotalRecs(), 1) << t->Title();
        EXPECT_EQ(t->GetFieldText(1, 1), "From dialog") << t->Title();
        EXPECT_TRUE(factory.mining);
    }
    EXPECT_EQ(factory.polylines, 1u);
    EXPECT_EQ(doc.model.GetDisplacementGrid(1).GetName(), "From dialog");

    factory.answer = false;
    // Emptied first, because storing the grid in the loop had already recorded refreshes.
    doc.explorer.clear();
    grids.OnWizard();
    EXPECT_EQ(doc.explorer, (std::vector<int>{5, 9})) << "Cancel still refreshes";
    // Four dialogs from the loop and the cancelled one make five. The grid's double click must
    // leave this at 5, and the point's raises it to 6.
    EXPECT_EQ(factory.opened, 5);
    // A double click opens no grid wizard, but does open the others.
    factory.answer = true;
    EXPECT_FALSE(grids.OnLButtonDblClkRowCol(1, 1));
    EXPECT_EQ(factory.opened, 5);
    points.OnLButtonDblClkRowCol(1, 1);
    EXPECT_EQ(factory.opened, 6);
    SetDialogFactory(nullptr);
}

TEST_F(DisplacementTable, OnlyAnEditThatCanChangeResultsDeletesThem)
{
    CFakeFactory factory;
    SetDialogFactory(&factory);
    doc.model.GetPolylines().push_back(CPolylinePlus("P"));
    doc.model.GetDisplacementPoints().push_back(CDisplacementPoint("MP1"));
    AddLines(1);
    doc.model.GetDisplacementPolylines().push_back(CDisplacementPolyline("DP1"));
    doc.model.GetDisplacementGrids().push_back(CDisplacementGrid("G1"));
    CTableDisplacementPoints points(doc);
    CTableDisplacementLines lines(doc);
    CTableDisplacementPolylines polylines(doc);
    CTableDisplacementGrids grids(doc);
    doc.results = true;
    for (CGroundelTableView* t : std::vector<CGroundelTableView*>{&points, &lines, &polylines, &grids})
    {
        t->RegenerateTableView();
        // Taken anew for each table, since the tables share one log and the edits of the earlier
        // ones are already in it.
        const int entries = doc.log.NumEntries();
        doc.modified = false;
        // OK on the dialog left as it opened: no edit at all.
        factory.rename = false;
        // Record 1 exists here, so the wizard edits it and does not add one. An unchanged record
        // must leave neither an undo entry nor the modified mark.
        t->GotoRecord(1);
        t->OnWizard();
        EXPECT_EQ(doc.log.NumEntries(), entries) << t->Title();
        EXPECT_FALSE(doc.modified) << t->Title();
        // A rename in the dialog, then one typed: stored, the results kept.
        factory.rename = true;
        t->OnWizard();
        EXPECT_EQ(t->GetFieldText(1, 1), "From dialog") << t->Title();
        EXPECT_TRUE(doc.modified) << t->Title();
        // The name is column 1 in all four tables. The typed text differs from the dialog's, so
        // the second edit is a real change that goes through the row store and not the wizard.
        ASSERT_TRUE(t->TypeCell(1, 1, "Typed")) << t->Title();
        ASSERT_TRUE(t->GotoRecord(2)) << t->Title();
        EXPECT_EQ(t->GetFieldText(1, 1), "Typed") << t->Title();
        EXPECT_GT(doc.log.NumEntries(), entries) << t->Title();
        EXPECT_TRUE(doc.results) << t->Title();
        // Checked beside `results` and `confirmCalls`: a rename must neither delete the results
        // nor even put the question.
        EXPECT_EQ(doc.resultsDeleted, 0) << t->Title();
        EXPECT_EQ(doc.confirmCalls, 0) << t->Title();
    }
    EXPECT_EQ(doc.model.GetDisplacementPoint(1).GetName(), "Typed");
    EXPECT_EQ(doc.model.GetDisplacementGrid(1).GetName(), "Typed");
    EXPECT_TRUE(prompts.MessageTexts().empty());

    // What the analysis reads does ask: a point no longer calculated, whose results then go.
    doc.deletesModelResults = true;
    doc.model.GetDisplacementPoints()[0].SetResult(0, 0, 0, Tarvex::Data::GeoDispResult());
    // Makes sure the point has results to begin with; otherwise the check that they are gone would
    // pass without proving anything.
    ASSERT_TRUE(doc.model.GetDisplacementPoint(1).ResultsExist(-1));
    prompts.QueueAnswer(Tv::kAnswerOk);
    // Column 6 of the points table is Calculate. Unlike the name it affects the analysis, so
    // storing the row has to put the results question first.
    ASSERT_TRUE(points.TypeCell(1, 6, "No"));
    ASSERT_TRUE(points.GotoRecord(2));
    EXPECT_FALSE(doc.results);
    EXPECT_FALSE(doc.model.GetDisplacementPoint(1).GetCalculate());
    // The row was read while the point still had results. Writing that copy back after they were
    // deleted must not restore them.
    EXPECT_FALSE(doc.model.GetDisplacementPoint(1).ResultsExist(-1)) << "the stored row brings none back";

    // The same through the dialog of a line.
    doc.results = true;
    // The point's edit has just removed the results, so both the document's flag and the line's
    // own results are set up again.
    doc.model.GetDisplacementLines()[0].SetResult(0, 0, 0, Tarvex::Data::GeoDispResult());
    // `rename` is still true, so the dialog changes the name and Calculate together; the second
    // change is the one that costs the results.
    factory.uncalculate = true;
    lines.GotoRecord(1);
    lines.OnWizard();
    EXPECT_FALSE(doc.results);
    EXPECT_FALSE(doc.model.GetDisplacementLine(1).GetCalculate());
    // The fake dialog returns a copy of the line made when it opened, so the table must not store
    // the results that came along with it.
    EXPECT_FALSE(doc.model.GetDisplacementLine(1).ResultsExist(-1)) << "the dialog's copy brings none back";
    SetDialogFactory(nullptr);
}

} // namespace
