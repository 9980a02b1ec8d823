/*
 * Exercises the tables of specific and generic utilities, of their dimensions and of their
 * acceptance criteria, with the dialogs behind them, on one fake document. Utilities refer to
 * dimensions and criteria by row number counted from 1, so deleting or inserting a row there must
 * renumber or remove utilities, and undo must bring both back together. A typed edit reaches the
 * model when its row is left or saved by force, while a paste or an accepted wizard dialog stores
 * at once. Answers to questions are queued before the action and the messages read afterwards; a
 * callback plays the user inside a dialog. Cells and dialogs use the chosen unit, the model
 * metres.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "UnchangedWizard.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tables/TableAcceptanceCriteria.h"
#include "groundel/core/tables/TableGenericUtilities.h"
#include "groundel/core/tables/TableSpecificUtilities.h"
#include "groundel/core/tables/TableUtilitiesDimensions.h"
#include "groundel/core/tables/UndoApplier.h"
#include "groundel/core/tables/tests/DeleteQuestionsOrder.h"
#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

namespace
{

using Groundel::Tables::Testing::ExpectOnlyAnEditedWizardDialogEdits;
using namespace Groundel::Tables;
using namespace Groundel::Dialogs;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
using Tarvex::CUndoRedoManager;
namespace Tv = Tarvex::TvWin;

// The line runs along x from the origin, so its plan length is exactly the length passed in, in
// metres.
Tarvex::Data::CPolylinePlus StraightUtilityLine(const std::string& name, double length)
{
    Tarvex::Data::CPolylinePlus p(name);
    p.AddPoint({0, 0, 0});
    p.AddPoint({length, 0, 0});
    return p;
}

CSpecificUtility Specific(const std::string& name, int dimension, int criteria)
{
    CSpecificUtility u(name);
    u.SetDimension(dimension);
    u.SetCriteria(criteria);
    u.SetLineEnd(20);
    return u;
}

// As for the specific ones, the pipe length of 3 m and the other values the tests expect come from
// the constructor.
CGenericUtility Generic(const std::string& name, int dimension, int criteria)
{
    CGenericUtility u(name);
    u.SetDimension(dimension);
    u.SetCriteria(criteria);
    return u;
}

// A model with two displacement lines (the second unnamed), one displacement polyline on a
// 40 m polyline, three dimensions and three criteria sets, and utilities naming them.
class UtilityTables : public ::testing::Test
{
protected:
    // The tests depend on these exact rows, names and references, so a change here alters expected
    // texts, counts and row numbers throughout the fixture.
    void SetUp() override
    {
        GroundelData& m = doc.model;
        Tarvex::Data::CDisplacementLine a("Kerb line");
        a.SetEnd({12.3456, 0, 0});
        Tarvex::Data::CDisplacementLine b("");
        b.SetEnd({0, 30, 0});
        m.InsertDisplacementLine(1, a);
        m.InsertDisplacementLine(2, b);
        // The length has five decimals so that the millimetre view, 40123.450, can show that
        // nothing was cut off on the way.
        m.GetPolylines() = {StraightUtilityLine("Main road", 40.12345)};
        Tarvex::Data::CDisplacementPolyline dp("Road edge");
        dp.SetPolyline(1);
        m.InsertDisplacementPolyline(1, dp);
        for (const char* name : {"DN 150", "DN 300", "DN 600"})
        {
            m.GetUtilityDimensions().push_back(CUtilityDimension(true, name));
        }
        for (const char* name : {"Cast iron", "Ductile iron", "Steel"})
        {
            m.GetAcceptanceCriteria().push_back(CAcceptanceCriteria(true, name));
        }
        // Row 2 of the dimensions and criteria is used by U2 alone, while row 3 is used by both U3
        // and G2. The deletion tests need this to get a question about one kind of utility and one
        // about both.
        m.GetSpecificUtilities() = {Specific("U1", 1, 1), Specific("U2", 2, 2), Specific("U3", 3, 3)};
        m.GetGenericUtilities() = {Generic("G1", 1, 1), Generic("G2", 3, 3)};
        // The log keeps the entries, and this callback writes them into the model on undo and
        // redo. It captures the fixture, whose document owns the log, so the two live equally
        // long.
        doc.log.SetApplier([this](const CUndoRedoManager::SEntry& e) { ApplyUndoRecord(doc.model, doc.log, e); });
    }
    // Lengths and displacements are separate unit choices, and the tables use both. The tests call
    // this before building a table, so that headers, defaults and cells start out in millimetres.
    // Stored values remain in metres.
    void Millimetres()
    {
        for (int d : {Tarvex::dimLength, Tarvex::dimDisplacement})
        {
            ASSERT_TRUE(doc.units.SetCurSel(d, doc.units.FindUnit(d, "mm")));
        }
    }
    // Gives the dimension number of each specific utility in row order, so one comparison shows
    // both which rows are left and how they were renumbered.
    std::vector<int> SpecificDimensions() const
    {
        std::vector<int> v;
        for (const auto& u : doc.model.GetSpecificUtilities())
        {
            v.push_back(u.GetDimension());
        }
        return v;
    }
    std::vector<int> GenericDimensions() const
    {
        std::vector<int> v;
        for (const auto& u : doc.model.GetGenericUtilities())
        {
            v.push_back(u.GetDimension());
        }
        return v;
    }
    // Specific utilities come first, then generic ones. The size of the result is therefore the
    // count of all utilities, five for an untouched fixture.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> v;
        for (const auto& u : doc.model.GetSpecificUtilities())
        {
            v.push_back(u.GetName());
        }
        for (const auto& u : doc.model.GetGenericUtilities())
        {
            v.push_back(u.GetName());
        }
        return v;
    }

    CFakeTableDocument doc;
    CScriptedDialogs dialogs;
    Tv::CScriptedPrompts prompts;
    // Declared after prompts so that it ends first, while the prompts are still alive.
    Tv::CPromptScope scope{prompts};
};

// ---- specific utilities

TEST_F(UtilityTables, SpecificUtilitiesShowSixHeaderRowsListsAndDefaults)
{
    // There are three dimensions, so 4 names none. The choice list must still offer it as a bare
    // number, or the cell could not show what is stored.
    doc.model.GetSpecificUtility(2).SetDimension(4);
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Specific Utilities");
    EXPECT_EQ(table.HeaderRows(), 6);
    ASSERT_EQ(table.GetTotalFields(), 14);
    EXPECT_EQ(table.Field(4).choices, (std::vector<std::string>{"DN 150", "DN 300", "DN 600", "4"}));
    EXPECT_EQ(table.Field(7).choices, (std::vector<std::string>{"Kerb line", "2"})) << "an unnamed line by number";
    EXPECT_EQ(table.GetFieldText(2, 4), "4");
    // The ninth default is empty because that column is computed from the chosen line and cannot
    // be entered.
    const std::vector<std::string> defaults = {"Specific Utility #", "Sub #", "Yes", "DN 150", "Cast iron", "Line",
                                               "Kerb line", "Road edge", "", "Yes", "Yes", "0.000", "0.000", "3.000"};
    for (int f = 1; f <= 14; ++f)
    {
        EXPECT_EQ(table.GetFieldDefaultText(f), defaults[static_cast<std::size_t>(f - 1)]) << f;
    }
    EXPECT_EQ(table.GetFieldText(1, 9), "12.346") << "the line's plan length, rounded as shown";
    // The utility follows a line, so the polyline column is hidden, the line column can be edited
    // and the computed length is read-only.
    EXPECT_EQ(table.DisplayFlag(1, 8), Tarvex::kFlagHidden);
    EXPECT_EQ(table.DisplayFlag(1, 7), Tarvex::kFlagEditable);
    EXPECT_EQ(table.DisplayFlag(1, 9), Tarvex::kFlagReadOnly);
}

TEST_F(UtilityTables, SpecificUtilitiesOfAnEmptyModelListOneEntryAndGiveNoDefaults)
{
    GroundelData& m = doc.model;
    // Both the utilities and what they refer to are emptied; the displacement polyline stays, so
    // that its default can be told apart from the line's.
    m.GetSpecificUtilities().clear();
    m.GetUtilityDimensions().clear();
    m.GetAcceptanceCriteria().clear();
    m.DeleteDisplacementLine(1, 2);
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    for (int f : {4, 5, 7})
    {
        // A choice list is never left without an entry: with no names to offer it holds the number
        // 1. The default text is blank all the same.
        EXPECT_EQ(table.Field(f).choices, std::vector<std::string>{"1"}) << f;
        EXPECT_EQ(table.GetFieldDefaultText(f), "") << f;
    }
    EXPECT_EQ(table.GetFieldDefaultText(8), "Road edge") << "polylines but no lines: the polyline default only";

    // A new row typed on such a model still stores the default numbers.
    ASSERT_TRUE(table.TypeCell(1, 1, "  Gas main  "));
    // Stores the row without moving off it, so the flags below are read on the row just saved.
    ASSERT_TRUE(table.ForceSaveRec());
    ASSERT_EQ(m.NumSpecificUtilities(), 1);
    // The spaces around a typed utility name are removed. Names from the dialog and names of
    // dimensions keep theirs.
    EXPECT_EQ(m.GetSpecificUtility(1).GetName(), "Gas main");
    EXPECT_EQ(m.GetSpecificUtility(1).GetDimension(), 1);
    EXPECT_EQ(table.DisplayFlag(1, 8), Tarvex::kFlagHidden);
    EXPECT_EQ(table.DisplayFlag(1, 14), Tarvex::kFlagEditable);
}

TEST_F(UtilityTables, SpecificUtilityDataTypeAndJointedHideWhatDoesNotApply)
{
    Millimetres();
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    // The flags follow the typed choice at once, before the row is stored: the line column goes
    // and the columns for a polyline appear.
    ASSERT_TRUE(table.TypeCell(1, 6, "Polyline"));
    EXPECT_EQ(table.DisplayFlag(1, 7), Tarvex::kFlagHidden);
    for (int f : {8, 10, 11})
    {
        EXPECT_EQ(table.DisplayFlag(1, f), Tarvex::kFlagEditable) << f;
    }
    // The value is 40.12345 m times 1000, shown with three decimals.
    EXPECT_EQ(table.GetFieldText(1, 9), "40123.450") << "the polyline's length, never cut";
    // A utility that is not jointed has no pipe segments, so their length is hidden.
    ASSERT_TRUE(table.TypeCell(1, 3, "No"));
    EXPECT_EQ(table.DisplayFlag(1, 14), Tarvex::kFlagHidden);
    ASSERT_TRUE(table.GotoRecord(2));
    const CSpecificUtility& u = doc.model.GetSpecificUtility(1);
    EXPECT_EQ(u.GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_POLYLINE);
    EXPECT_EQ(u.GetUtilityType(), CUtility::CONTINUOUS);
    EXPECT_DOUBLE_EQ(u.GetPipeLength(), 3.0) << "a hidden value is kept";
    EXPECT_EQ(table.GetFieldText(1, 9), "40123.450") << "reloaded: the polyline length unchanged";
}

TEST_F(UtilityTables, SpecificUtilityFieldChecks)
{
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* text;
        const char* message; // null: accepted without a word
    };
    // The cases run in order on one row, and an accepted value stays there for the next. For the
    // pipe length zero and negative have messages of their own, while both distances accept zero.
    // A distance of 20 m is accepted although the line is 12.3456 m long.
    const Case cases[] = {
        {14, "0", "Pipe Segment Length must be greater than zero."},
        {14, "-1", "Pipe Segment Length must not be negative."},
        {12, "-1", "Start Distance Along Line must not be negative."},
        {13, "-0.5", "End Distance Along Line must not be negative."},
        {12, "0", nullptr},
        {12, "20", nullptr}, // beyond the end: for the data checks
        {14, "1e999", "Please enter a number between -1E+15 and 1E+15."}, // beyond what the formulas take
        {1, "", "A blank entry is not acceptable"},
    };
    for (const Case& c : cases)
    {
        prompts.Clear();
        // Queued for every case but used only when a message appears. Retry keeps the user in the
        // cell with the refused text.
        prompts.QueueAnswer(Tv::kAnswerRetry);
        // Taken before typing, because after a refusal the cell holds the bad text. Entering the
        // old text again makes the cell acceptable, so the next case can move to another column.
        const std::string before = table.GetFieldText(1, c.field);
        const bool accepted = table.TypeCell(1, c.field, c.text);
        EXPECT_EQ(accepted, c.message == nullptr) << c.field << " " << c.text;
        // The whole list is compared, so a second message or one on an accepted value fails as
        // well.
        EXPECT_EQ(prompts.MessageTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.text;
        if (!accepted)
        {
            ASSERT_TRUE(table.EnterText(before));
        }
    }
}

TEST_F(UtilityTables, SpecificUtilityReferencesFromAFileMayBeHuge)
{
    CSpecificUtility& u = doc.model.GetSpecificUtility(1);
    // Two lines exist. Filling the list with every number up to the one stored would take two
    // billion entries; the table adds just the stored number at the end.
    u.SetLine(2000000000);
    u.SetDimension(-3);
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Field(7).choices.back(), "2000000000");
    EXPECT_LT(table.Field(7).choices.size(), 10u);
    // A line number without a line gives a length of zero.
    EXPECT_EQ(table.GetFieldText(1, 9), "0.000");
    // Changing another column makes the row be stored. The two numbers that match no row must come
    // through it unchanged and not be replaced by a listed choice.
    ASSERT_TRUE(table.TypeCell(1, 2, "renamed"));
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetDisplacementLine(), 2000000000);
    EXPECT_EQ(doc.model.GetSpecificUtility(1).GetDimension(), -3) << "an unlisted number is kept";
}

TEST_F(UtilityTables, SpecificUtilityPasteStoresRowsAsRead)
{
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    // The text has all 14 columns in table order, with the computed length left blank. The
    // negative distances and the zero pipe length would be refused if typed; a paste takes them
    // without a message.
    table.SetClipboard("Pasted\tSub\tYes\tDN 300\tSteel\tLine\tKerb line\tRoad edge\t\tNo\tNo\t-5\t-10\t0\n");
    ASSERT_TRUE(table.GotoRecord(4));
    table.Paste();
    ASSERT_EQ(doc.model.NumSpecificUtilities(), 4);
    const CSpecificUtility& u = doc.model.GetSpecificUtility(4);
    // Names are turned into row numbers: DN 300 is the second dimension and Steel the third
    // criteria set.
    EXPECT_EQ(u.GetDimension(), 2);
    EXPECT_EQ(u.GetCriteria(), 3);
    EXPECT_DOUBLE_EQ(u.GetLineStart(), -5);
    EXPECT_DOUBLE_EQ(u.GetPipeLength(), 0);
    EXPECT_TRUE(prompts.MessageTexts().empty());
}

TEST_F(UtilityTables, SpecificUtilityWizardKeepsViewSwitchesAndAppends)
{
    CSpecificUtility& stored = doc.model.GetSpecificUtility(2);
    // These two switches have no place in the dialog, so the result can keep them only if it
    // starts from the stored utility. The values are set so that losing either shows.
    stored.SetShow(false);
    stored.SetLabel(true);
    CTableSpecificUtilities table(doc);
    table.RegenerateTableView();
    dialogs.specificEdit = [](CSpecificUtilityDialogLogic& d) {
        EXPECT_EQ(d.name, "U2");
        d.subName = " B ";
        // Positions in the dialog's lists start at 0, whereas the references in the model start at
        // 1.
        d.ChoosePolyline(0);
    };
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    const CSpecificUtility& u = doc.model.GetSpecificUtility(2);
    EXPECT_FALSE(u.GetShow());
    EXPECT_TRUE(u.GetLabel());
    EXPECT_EQ(u.GetSubUtilityName(), " B ") << "the dialog's names as entered";
    // Choosing a polyline changes the reference but must not move the end distance to the new
    // length.
    EXPECT_DOUBLE_EQ(u.GetLineEnd(), 20);

    dialogs.specificEdit = [](CSpecificUtilityDialogLogic& d) {
        EXPECT_EQ(d.name, "Specific Utility #");
        d.name = "New main";
        d.end = 9;
    };
    // Row 4 lies past the three utilities, so the wizard starts from the default name and appends.
    ASSERT_TRUE(table.GotoRecord(4));
    table.OnWizard();
    ASSERT_EQ(doc.model.NumSpecificUtilities(), 4);
    EXPECT_EQ(doc.model.GetSpecificUtility(4).GetName(), "New main");
    EXPECT_EQ(doc.hints.back().second, 27);
}

TEST_F(UtilityTables, AnUnchangedWizardDialogIsNoEdit)
{
    CTableSpecificUtilities specific(doc);
    CTableGenericUtilities generic(doc);
    CTableAcceptanceCriteria criteria(doc);
    CTableUtilitiesDimensions dimensions(doc);
    // Each entry holds a function that installs the dialog edit, not the edit itself, so the
    // helper decides when the dialog begins to change something. The edit touches one value per
    // table, and the three checks after the loop read some of them back.
    const std::pair<CGroundelTableView*, std::function<void()>> cases[] = {
        {&specific, [this] { dialogs.specificEdit = [](CSpecificUtilityDialogLogic& d) { d.pullout = 0; }; }},
        {&generic, [this] { dialogs.genericEdit = [](CGenericUtilityDialogLogic& d) { d.points = 9; }; }},
        {&criteria, [this] { dialogs.accCriteriaEdit = [](CAccCriteriaDialogLogic& d) { d.factors[0] = 2; }; }},
        {&dimensions, [this] { dialogs.dimensionEdit = [](SUtilityDimensionDialogData& d) { d.wallThickness = 7; }; }},
    };
    for (const auto& [table, edit] : cases)
    {
        ExpectOnlyAnEditedWizardDialogEdits(doc, *table, 1, edit);
    }
    EXPECT_FALSE(doc.model.GetSpecificUtility(1).GetPolySegContinuousPullouts());
    EXPECT_EQ(doc.model.GetGenericUtility(1).GetDispPoints(), 9);
    // The dialog takes the thickness in the displacement unit and the model keeps metres.
    // Converting back makes the check hold in whatever unit the document starts with.
    EXPECT_DOUBLE_EQ(doc.model.GetUtilityDimensions()[0].GetWallThickness() * doc.units.Conversion(Tarvex::dimDisplacement), 7);
}

TEST_F(UtilityTables, SpecificUtilityDialogEnablingAndChecks)
{
    CSpecificUtility u = Specific("U", 1, 1);
    u.SetUtilityType(CUtility::CONTINUOUS);
    // Only two lines exist. Unlike the table, the dialog fills its list with every number up to
    // the stored one, so entry 5 lies at position 4.
    u.SetLine(5);
    CSpecificUtilityDialogLogic d(1, u, doc.model, doc.units);
    EXPECT_FALSE(d.IsPipeLengthEnabled());
    EXPECT_TRUE(d.IsLineEnabled());
    EXPECT_FALSE(d.IsPolylineEnabled());
    EXPECT_DOUBLE_EQ(d.lineLength, 0) << "a line number with no line";
    EXPECT_EQ(d.LineEntries(), (std::vector<std::string>{"Kerb line", "2", "3", "4", "5"}));
    EXPECT_EQ(d.linePosition, 4);
    // Choosing an entry recomputes the length, here to the full 12.3456 where the table shows
    // 12.346.
    d.ChooseLine(0);
    EXPECT_DOUBLE_EQ(d.lineLength, 12.3456) << "the dialog does not cut";
    // Switching to the polyline only enables its list; the length stays that of the line until an
    // entry is chosen.
    d.dataType = 1;
    EXPECT_TRUE(d.IsPolylineEnabled());
    EXPECT_DOUBLE_EQ(d.lineLength, 12.3456) << "the radio buttons do not recompute";

    struct Case
    {
        double start, end, pipe;
        int jointed;
        const char* message;
        int focus;
    };
    // The checks stop at the first failure, and the order matters: with start 0 and end -1 the
    // sign of the end is reported, not that the start lies beyond it. A pipe of 3 m is too long
    // for a utility of 2 - 0 = 2 m, but passes when not jointed. With start and end both 4, a pipe
    // length of -2 does not exceed the utility length of 0 and passes.
    const Case cases[] = {
        {-1, 5, 1, 1, "Start Distance Along Line must not be negative.", kIdUtilityStart},
        {0, -1, 1, 1, "End Distance Along Line must not be negative.", kIdUtilityEnd},
        {10, 5, 1, 1, "Start Distance Along Line must not be greater than End Distance Along Line.", kIdUtilityStart},
        {0, 2, 3, 1, "Pipe Segment Length must not be greater than Utility Length.", kIdUtilityPipeLength},
        {0, 2, 3, 0, nullptr, 0},
        {4, 4, -2, 1, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        d.start = c.start;
        d.end = c.end;
        d.pipeLength = c.pipe;
        d.jointed = c.jointed;
        const auto failure = d.Check();
        ASSERT_EQ(failure.has_value(), c.message != nullptr) << c.start << " " << c.end;
        if (failure)
        {
            EXPECT_EQ(failure->text, c.message);
            EXPECT_EQ(failure->focusId, c.focus);
        }
    }
    const CSpecificUtility out = d.GetSpecificUtility();
    EXPECT_EQ(out.GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_POLYLINE);
    EXPECT_EQ(out.GetDisplacementLine(), 1);
    EXPECT_EQ(out.GetUtilityType(), CUtility::JOINTED);
}

// ---- generic utilities

TEST_F(UtilityTables, GenericUtilitiesDefaultsAndFieldChecks)
{
    Millimetres();
    CTableGenericUtilities table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Generic Utilities");
    ASSERT_EQ(table.GetTotalFields(), 9);
    // Lengths are converted for display, so a pipe of 3 m reads 3000.000, while the number of
    // points has no unit.
    const std::vector<std::string> defaults = {"Generic Utility #", "Yes", "DN 150", "Cast iron", "Main road",
                                               "3000.000", "10000.000", "10000.000", "11"};
    for (int f = 1; f <= 9; ++f)
    {
        EXPECT_EQ(table.GetFieldDefaultText(f), defaults[static_cast<std::size_t>(f - 1)]) << f;
    }
    struct Case
    {
        int field;
        const char* text;
        const char* message;
    };
    // For the points the sign is checked before the minimum: -1 gets the message about negatives
    // and 2 the one about at least 3. A fraction is refused as well. The accepted 3 stays in the
    // row through the later cases, because each refusal puts back the text from before.
    const Case cases[] = {
        {9, "2", "The minimum number of displacement points to be input is 3\n"},
        {9, "3", nullptr},
        {9, "-1", "No. of Displacement points must not be negative."},
        {7, "0", "Transect Interval must be greater than zero."},
        {8, "-2", "Transect Length must not be negative."},
        {6, "0", "Pipe Segment Length must be greater than zero."},
        {9, "2.5", "\"2.5\" is not a whole number."},
    };
    for (const Case& c : cases)
    {
        prompts.Clear();
        prompts.QueueAnswer(Tv::kAnswerRetry);
        const std::string before = table.GetFieldText(1, c.field);
        const bool accepted = table.TypeCell(1, c.field, c.text);
        EXPECT_EQ(accepted, c.message == nullptr) << c.text;
        EXPECT_EQ(prompts.MessageTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.text;
        if (!accepted)
        {
            ASSERT_TRUE(table.EnterText(before));
        }
    }
    ASSERT_TRUE(table.TypeCell(1, 2, "No"));
    EXPECT_EQ(table.DisplayFlag(1, 6), Tarvex::kFlagHidden);
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(doc.model.GetGenericUtility(1).GetDispPoints(), 3);
    // Hiding the pipe length must not clear it: the refused 0 was replaced by the old text, and
    // the hidden 3 m is stored.
    EXPECT_DOUBLE_EQ(doc.model.GetGenericUtility(1).GetPipeLength(), 3.0);
}

TEST_F(UtilityTables, GenericUtilityPasteAsksOnceAndStoresAsRead)
{
    CTableGenericUtilities table(doc);
    table.RegenerateTableView();
    table.SetClipboard("P1\tYes\tDN 300\tSteel\tMain road\t1\t5\t5\t0\nP2\tNo\tDN 150\tSteel\tMain road\t1\t5\t5\t7\n");
    ASSERT_TRUE(table.GotoRecord(3));
    // Set after the move, so it applies to the paste alone. With results present a change needs
    // consent, since it makes them invalid.
    doc.results = true;
    prompts.QueueAnswer(Tv::kAnswerCancel);
    table.Paste();
    EXPECT_EQ(doc.model.NumGenericUtilities(), 2) << "Cancel pastes nothing";
    EXPECT_TRUE(doc.results);

    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerOk);
    // The clipboard and the current row are unchanged after Cancel, so the same paste can simply
    // be repeated.
    table.Paste();
    EXPECT_EQ(prompts.MessageTexts().size(), 1u) << "one question for the whole paste";
    ASSERT_EQ(doc.model.NumGenericUtilities(), 4);
    // Typing demands at least 3 points, but a pasted 0 is taken as it stands.
    EXPECT_EQ(doc.model.GetGenericUtility(3).GetDispPoints(), 0) << "stored as pasted";
    EXPECT_EQ(doc.model.GetGenericUtility(4).GetUtilityType(), CUtility::CONTINUOUS);
    EXPECT_TRUE(doc.modified);
}

TEST_F(UtilityTables, GenericUtilityDialogChecksAndKeepsViewSwitches)
{
    CGenericUtility g = Generic("G", 1, 1);
    g.SetShow(false);
    // One polyline exists, so the list is filled up with numbers to 7, and the stored reference
    // lies at position 6. It has to survive the dialog when the user leaves it alone.
    g.SetPolyline(7);
    CGenericUtilityDialogLogic d(1, g, doc.model, doc.units);
    EXPECT_EQ(d.PolylineEntries(), (std::vector<std::string>{"Main road", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(d.polylinePosition, 6);
    // Both values are negative to show that the interval is reported first and gets the focus.
    d.interval = -5;
    d.length = -1;
    auto failure = d.Check();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, "Transect Interval must not be negative.");
    EXPECT_EQ(failure->focusId, kIdGenericInterval);
    // The table refuses a zero interval and fewer than three points, while the dialog checks only
    // for negative values.
    d.interval = 0;
    d.length = 0;
    d.points = 2;
    EXPECT_FALSE(d.Check()) << "zero and two points pass the dialog";
    d.points = -1;
    EXPECT_EQ(d.Check()->text, "Number of Displacement points must not be negative.");
    d.points = 2;
    d.name = "  G ";
    const CGenericUtility out = d.GetGenericUtility();
    EXPECT_FALSE(out.GetShow());
    EXPECT_EQ(out.GetName(), "  G ");
    EXPECT_EQ(out.GetPolyline(), 7);
    EXPECT_EQ(out.GetDispPoints(), 2);
}

// ---- utility dimensions

TEST_F(UtilityTables, DimensionsInTheDisplacementUnitWithTheirChecks)
{
    Millimetres();
    CTableUtilitiesDimensions table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Utility Dimensions");
    EXPECT_EQ(table.HeaderRows(), 3);
    EXPECT_EQ(table.GetFieldDefaultText(1), "Utility Dimension #");
    // The default of 1 m reads 1000.000 in millimetres, and the wall of 0.005 m reads 5.000.
    EXPECT_EQ(table.GetFieldDefaultText(2), "1000.000");
    EXPECT_EQ(table.GetFieldDefaultText(3), "5.000");

    prompts.QueueAnswer(Tv::kAnswerOk);
    EXPECT_FALSE(table.TypeCell(1, 2, "-1"));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Internal Diameter must not be negative."});
    // The refused cell is still being edited, so new text goes straight into it. Zero is accepted;
    // only negatives are turned down.
    ASSERT_TRUE(table.EnterText("0"));
    ASSERT_TRUE(table.TypeCell(1, 1, "  Trunk main"));
    ASSERT_TRUE(table.GotoRecord(2));
    // Unlike the name of a specific utility, this one keeps its leading spaces.
    EXPECT_EQ(doc.model.GetUtilityDimension(1).GetName(), "  Trunk main") << "stored as typed";
    EXPECT_DOUBLE_EQ(doc.model.GetUtilityDimension(1).GetInternalDiameter(), 0);

    // Item 24 and its hint, then the utilities' items.
    EXPECT_EQ(doc.explorer, (std::vector<int>{24, 27, 28}));
    ASSERT_EQ(doc.hints.size(), 1u);
    EXPECT_EQ(doc.hints[0].second, 24);

    // A pasted negative is refused too.
    prompts.Clear();
    table.SetClipboard("Pasted\t-3\t2\n");
    ASSERT_TRUE(table.GotoRecord(4));
    table.Paste();
    // The negative diameter keeps the whole row out, in contrast to the utility tables, which
    // store pasted numbers unchecked.
    EXPECT_EQ(doc.model.NumUtilityDimensions(), 3);
    EXPECT_FALSE(prompts.MessageTexts().empty());
}

TEST_F(UtilityTables, DimensionWizardFillsTheDialogAndKeepsUntouchedValues)
{
    Millimetres();
    // In millimetres this is 300.00007 and shows as 300.000. Writing the shown value back would
    // store 0.3, so the test can tell whether the dialog left the diameter alone.
    doc.model.GetUtilityDimension(2).SetInternalDiameter(0.30000007);
    CTableUtilitiesDimensions table(doc);
    table.RegenerateTableView();
    dialogs.dimensionEdit = [](SUtilityDimensionDialogData& d) {
        EXPECT_EQ(d.ref, "2");
        EXPECT_EQ(d.unitLabel, "mm");
        d.wallThickness = 7;
    };
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    EXPECT_DOUBLE_EQ(doc.model.GetUtilityDimension(2).GetInternalDiameter(), 0.30000007);
    // The 7 entered in millimetres is stored as 0.007 m.
    EXPECT_DOUBLE_EQ(doc.model.GetUtilityDimension(2).GetWallThickness(), 0.007);
    EXPECT_EQ(doc.model.GetUtilityDimension(1).GetName(), "DN 150");

    // Both sizes are negative: the diameter is reported first, and once it is 0 the wall thickness
    // comes up.
    SUtilityDimensionDialogData d{"1", "x", -1, -1, "mm"};
    EXPECT_EQ(CheckUtilityDimension(d)->text, "Internal Diameter must not be negative.");
    EXPECT_EQ(CheckUtilityDimension(d)->focusId, kIdDimensionInternal);
    d.internalDiameter = 0;
    EXPECT_EQ(CheckUtilityDimension(d)->text, "Wall Thickness must not be negative.");
}

TEST_F(UtilityTables, DeletingDimensionsAsksAboutReferringUtilities)
{
    struct Case
    {
        int first, last;
        const char* question; // null: none
    };
    // Row 2 is used by U2 alone, so the question names specific utilities only. Rows 2 to 3 also
    // take in G2, and the question names both kinds with one example each. The specific example is
    // then U3, although U2 refers to a selected row too.
    const Case cases[] = {
        {2, 2,
         "Specific Utilities which refer to selected dimensions will also be deleted.\ne.g. U2 refers to DN 300.\n\n"
         "Do you wish to continue?"},
        {2, 3,
         "Specific Utilities and Generic Utilities which refer to selected dimensions will also be deleted.\ne.g. U3 "
         "refers to DN 600 and G2 refers to DN 600.\n\nDo you wish to continue?"},
    };
    for (const Case& c : cases)
    {
        // A new table for each case. The answer is No both times, so the model and the log must be
        // as they were for the next one.
        CTableUtilitiesDimensions table(doc);
        table.RegenerateTableView();
        prompts.Clear();
        prompts.QueueAnswer(Tv::kAnswerNo);
        EXPECT_FALSE(table.DeleteRows(c.first, c.last));
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.question});
        EXPECT_EQ(doc.log.NumEntries(), 0) << "No changes nothing";
        EXPECT_EQ(doc.model.NumUtilityDimensions(), 3);
        EXPECT_EQ(Names().size(), 5u);
    }
    // Leaves U1 as the only specific utility. Row 3 is then used by G2 alone, which gives the
    // third wording, with generic utilities only.
    doc.model.GetSpecificUtilities().erase(doc.model.GetSpecificUtilities().begin() + 1, doc.model.GetSpecificUtilities().end());
    CTableUtilitiesDimensions table(doc);
    table.RegenerateTableView();
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(table.DeleteRows(3, 3));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Generic Utilities which refer to selected dimensions will also be deleted.\ne.g. "
                                       "G2 refers to DN 600.\n\nDo you wish to continue?"});
}

TEST_F(UtilityTables, DeletingReferredRowsAsksAboutTheResultsBeforeTheUtilities)
{
    // A copy, because some answers really delete. Each pass puts it back before its tables are
    // built, so all of them start with three rows and five utilities.
    const GroundelData original = doc.model;
    for (const bool dimensions : {true, false})
    {
        for (const auto& c : Groundel::Tables::Testing::DeleteQuestionsCases())
        {
            const std::string label = std::string(dimensions ? "dimensions, " : "criteria, ") + c.answers;
            doc.model = original;
            CTableUtilitiesDimensions dimensionTable(doc);
            CTableAcceptanceCriteria criteriaTable(doc);
            // The two tables have different types, so one operand is cast to the common base to
            // let the conditional yield a reference to either.
            Tarvex::CTableView& table = dimensions ? static_cast<Tarvex::CTableView&>(dimensionTable) : criteriaTable;
            table.RegenerateTableView();
            // The expected text stops at "selected" because the wording goes on with either
            // dimensions or criteria. Row 2 is used by U2 alone in both lists, so the same start
            // fits both.
            Groundel::Tables::Testing::ExpectResultsQuestionFirst(doc, prompts, c, "Specific Utilities which refer to selected",
                                                                  [&] { return table.DeleteRows(2, 2); }, label);
            const int rows = dimensions ? doc.model.NumUtilityDimensions() : doc.model.NumAcceptanceCriteria();
            EXPECT_EQ(rows, c.deleted ? 2 : 3) << label;
            EXPECT_EQ(Names().size(), c.deleted ? 4u : 5u) << label << ": U2 goes with its row";
        }
    }
}

TEST_F(UtilityTables, DimensionDeletionWithReferringUtilitiesIsOneUndoStep)
{
    const auto namesBefore = Names();
    const auto specificBefore = SpecificDimensions();
    // Moves G1 onto row 2, so that the deletion takes one utility of each kind. It is done after
    // the names are saved but before any logged change, so undo returns to 2 and not to 1.
    doc.model.GetGenericUtility(1).SetDimension(2);
    CTableUtilitiesDimensions table(doc);
    table.RegenerateTableView();
    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_EQ(doc.model.NumUtilityDimensions(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"U1", "U3", "G2"}));
    // U3 referred to row 3, which became row 2 when the row before it went. G2 moves from 3 to 2
    // in the same way.
    EXPECT_EQ(SpecificDimensions(), (std::vector<int>{1, 2}));
    EXPECT_EQ(GenericDimensions(), std::vector<int>{2});

    doc.log.Undo();
    EXPECT_EQ(Names(), namesBefore);
    EXPECT_EQ(SpecificDimensions(), specificBefore);
    EXPECT_EQ(GenericDimensions(), (std::vector<int>{2, 3}));
    EXPECT_EQ(doc.model.GetUtilityDimension(2).GetName(), "DN 300");
    // Nothing is left to undo, so the dimension and the utilities went back in one entry. With
    // separate entries a user could stop halfway, with utilities referring to the wrong row.
    EXPECT_FALSE(doc.log.CanUndo()) << "one step";
    doc.log.Redo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"U1", "U3", "G2"}));
    EXPECT_EQ(SpecificDimensions(), (std::vector<int>{1, 2}));
}

TEST_F(UtilityTables, DimensionRowsMovedRenumberTheUtilities)
{
    // Drops U2 and G2, so that no utility refers to row 2 and the deletion has nothing to ask
    // about.
    doc.model.GetSpecificUtilities().erase(doc.model.GetSpecificUtilities().begin() + 1);
    doc.model.GetGenericUtilities().erase(doc.model.GetGenericUtilities().begin() + 1);
    doc.model.GetSpecificUtility(2).SetDimension(3);
    CTableUtilitiesDimensions table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_TRUE(prompts.MessageTexts().empty()) << "no utility on the row";
    // U1 stays on row 1, and U3 follows its dimension from row 3 to row 2.
    EXPECT_EQ(SpecificDimensions(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(table.InsertRows(1, 1));
    // The new first row pushes the others down, so each reference grows by one, from 1 and 2 to 2
    // and 3.
    EXPECT_EQ(SpecificDimensions(), (std::vector<int>{2, 3}));
    EXPECT_EQ(doc.model.GetUtilityDimension(1).GetName(), "Utility Dimension #");
    // Insertion and deletion are separate steps, undone in reverse. Both renumberings must be
    // reversed to get back to 1 and 3.
    doc.log.Undo();
    doc.log.Undo();
    EXPECT_EQ(SpecificDimensions(), (std::vector<int>{1, 3}));
    EXPECT_EQ(doc.model.NumUtilityDimensions(), 3);
}

// ---- acceptance criteria

TEST_F(UtilityTables, CriteriaHeaderDefaultsAndHiddenValues)
{
    Millimetres();
    CTableAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Acceptance Criteria/Parameters");
    EXPECT_EQ(table.HeaderRows(), 4);
    ASSERT_EQ(table.GetTotalFields(), 24);
    // The pullout values and radii are converted to millimetres, so 0.1 m reads 100.000; the
    // rotations, the strains and the seven factors are not lengths and stay as stored.
    const std::vector<std::string> defaults = {
        "Acceptance Criteria #", "Yes", "100.000", "Yes", "400.000", "Yes", "0.02500", "Yes", "0.15000", "Yes",
        "98.000", "Yes", "1200.000", "Yes", "25000000.000", "Yes", "25000000.000", "1.000", "1.000", "1.000",
        "1.000", "1.000", "1.000", "1.000"};
    for (int f = 1; f <= 24; ++f)
    {
        EXPECT_EQ(table.GetFieldDefaultText(f), defaults[static_cast<std::size_t>(f - 1)]) << f;
    }
    std::vector<std::string> units;
    for (const auto& h : table.HeaderCells())
    {
        // Row 4 is the last header row and holds the units. The captions of the check columns and
        // empty cells are passed over, which leaves the unit of each checked value in column
        // order.
        if (h.firstRow == 4 && h.text != "Check" && !h.text.empty())
        {
            units.push_back(h.text);
        }
    }
    EXPECT_EQ(units, (std::vector<std::string>{"[mm]", "[mm]", "[Deg]", "[Deg]", "[\xCE\xBC\xCE\xB5]",
                                               "[\xCE\xBC\xCE\xB5]", "[mm]", "[mm]"}));
    // Must come before the blank: while the check is on, a blank in column 11 is refused.
    ASSERT_TRUE(table.TypeCell(1, 10, "No"));
    ASSERT_TRUE(table.TypeCell(1, 11, "")) << "a blank unused value is accepted";
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(table.DisplayFlag(1, 11), Tarvex::kFlagHidden);
    EXPECT_FALSE(doc.model.GetAcceptanceCriteria(1).IsAllowableStrain_Tension_Used());
    // The blank must not be stored as zero, so switching the check on again brings back the
    // earlier 98.
    EXPECT_DOUBLE_EQ(doc.model.GetAcceptanceCriteria(1).GetAllowableStrain_Tension(), 98);
}

TEST_F(UtilityTables, CriteriaFieldChecks)
{
    CTableAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* text;
        const char* message;
    };
    // Only strains and factors are checked for sign; a negative pullout in column 3 is accepted. A
    // rotation threshold of 0.2 passes although the limit in the same row is 0.15, as the two are
    // not compared when typed. The blank strain is refused here because its check is still on.
    const Case cases[] = {
        {11, "-1", "Allowable strain in tension must not be negative."},
        {13, "-1", "Allowable strain in compression must not be negative."},
        {3, "-1", nullptr},
        {7, "0.2", nullptr},
        {18, "-0.1", "Axial pullout factor must not be negative."},
        {24, "-1", "Factor to be applied for flexural strain in compression must not be negative."},
        {20, "0", nullptr},
        {11, "", "A blank entry is not acceptable"},
    };
    for (const Case& c : cases)
    {
        prompts.Clear();
        prompts.QueueAnswer(Tv::kAnswerRetry);
        const std::string before = table.GetFieldText(1, c.field);
        const bool accepted = table.TypeCell(1, c.field, c.text);
        EXPECT_EQ(accepted, c.message == nullptr) << c.field;
        EXPECT_EQ(prompts.MessageTexts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.field;
        if (!accepted)
        {
            ASSERT_TRUE(table.EnterText(before));
        }
    }
}

TEST_F(UtilityTables, CriteriaDeletionRenumbersAndUndoesInOneStep)
{
    CTableAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    // No comes first and must leave everything in place, since the same rows are then deleted with
    // Yes.
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(table.DeleteRows(2, 2));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Specific Utilities which refer to selected criteria will also be deleted.\ne.g. "
                                       "U2 refers to Ductile iron.\n\nDo you wish to continue?"});
    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"U1", "U3", "G1", "G2"}));
    // U3 and G2 both referred to criteria 3 and must follow it to row 2, now that row 2 is gone.
    EXPECT_EQ(doc.model.GetSpecificUtility(2).GetCriteria(), 2);
    EXPECT_EQ(doc.model.GetGenericUtility(2).GetCriteria(), 2);
    // The list holds one round of refreshes, so the refused deletion caused none. The utilities'
    // two items follow the criteria's own because they show criteria names.
    EXPECT_EQ(doc.explorer, (std::vector<int>{25, 27, 28}));
    // One undo must bring back the criteria set and U2, and set the moved references to 3 again.
    doc.log.Undo();
    EXPECT_EQ(Names(), (std::vector<std::string>{"U1", "U2", "U3", "G1", "G2"}));
    EXPECT_EQ(doc.model.GetSpecificUtility(3).GetCriteria(), 3);
    EXPECT_EQ(doc.model.GetAcceptanceCriteria(2).GetName(), "Ductile iron");
}

TEST_F(UtilityTables, CriteriaDialogShowsCutValuesAndKeepsUntouchedOnes)
{
    Millimetres();
    CAcceptanceCriteria& stored = doc.model.GetAcceptanceCriteria(2);
    // Four decimals, one more than the dialog shows, so storing the shown value would change it.
    // The two pullouts are 0.4 mm and 400 mm, set to check that conversion to millimetres and back
    // does no harm.
    stored.SetRotation_Threshold(0.0125);
    stored.SetPullout_Threshold(0.0004);
    stored.SetPullout_Limit(0.4);
    CTableAcceptanceCriteria table(doc);
    table.RegenerateTableView();
    dialogs.accCriteriaEdit = [](CAccCriteriaDialogLogic& d) {
        EXPECT_DOUBLE_EQ(d.values[2], Tarvex::GeoGlobal::CutDownDecimalPlaces(0.0125, 3)) << "shown to three places";
        EXPECT_NE(d.values[2], 0.0125);
        EXPECT_DOUBLE_EQ(d.values[1], 400);
        EXPECT_EQ(d.UnitLabel(0), "mm");
        EXPECT_EQ(d.UnitLabel(2), "[Deg]");
        // One box is changed, so the result must take this value, 30 m, and keep the stored ones
        // for the rest.
        d.values[7] = 30000; // radius limit, mm
        d.name = " Renamed ";
    };
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    const CAcceptanceCriteria& r = doc.model.GetAcceptanceCriteria(2);
    EXPECT_DOUBLE_EQ(r.GetRotation_Threshold(), 0.0125) << "an untouched box keeps the stored value";
    EXPECT_DOUBLE_EQ(r.GetPullout_Threshold(), 0.0004);
    EXPECT_DOUBLE_EQ(r.GetPullout_Limit(), 0.4);
    EXPECT_DOUBLE_EQ(r.GetRAD_Limit(), 30);
    EXPECT_EQ(r.GetName(), " Renamed ");

    // Used directly, without a table, to try the order of the checks. The default set has its
    // strain checks switched on.
    CAccCriteriaDialogLogic d(1, CAcceptanceCriteria(), doc.units);
    d.values[4] = -1;
    d.factors[0] = -1;
    EXPECT_EQ(d.Check()->text, "Allowable strain in tension must not be negative.") << "the strain first";
    // With the check off the negative strain is ignored, and the factor behind it is the next to
    // be reported.
    d.checks[4] = 0;
    EXPECT_EQ(d.Check()->text, "Axial pullout factor must not be negative.") << "an unused strain is not checked";
    d.factors[0] = 0;
    d.factors[2] = -0.5;
    // The rotation itself is negative too, but the message is about its factor: the dialog, like
    // the table, puts no sign check on rotations.
    d.values[2] = -0.5;
    EXPECT_EQ(d.Check()->text, "Rotation factor must not be negative.");
}

// ---- strain options

TEST_F(UtilityTables, StrainOptionsCommand)
{
    GroundelData& m = doc.model;
    // Passed in as a function, so the command can ask after the dialog closes and before it
    // stores. The document answers with confirmAnswer.
    const auto confirm = [this] { return doc.ConfirmResultsInvalidation(true); };
    int stored = 0;
    // Counts the calls made after a change has been stored, which shows that refused and cancelled
    // runs do not report one.
    const auto after = [&stored] { ++stored; };
    bool shown = true;
    // Plays a user who clears the box. It keeps the state the box opened with, and its return
    // value is the new state.
    const auto clearIt = [&shown](bool neglect) -> std::optional<bool> {
        shown = neglect;
        return false;
    };

    m.SetUtilityCalcOptions(UtilityCalculationOptions(true));
    EXPECT_TRUE(EditUtilityStrainOptions(m, false, clearIt, confirm, after));
    EXPECT_TRUE(shown) << "the box opens checked";
    EXPECT_FALSE(m.GetUtilityCalcOptions().GetNeglectBenificialContribution());
    EXPECT_EQ(stored, 1);

    doc.results = true;
    // The dialog is accepted but the loss of the results is not. Neither the flag nor the results
    // may change, so consent has to come before the store.
    doc.confirmAnswer = false;
    const auto setIt = [](bool) -> std::optional<bool> { return true; };
    EXPECT_FALSE(EditUtilityStrainOptions(m, false, setIt, confirm, after));
    EXPECT_TRUE(doc.results) << "Cancel keeps the results";
    EXPECT_FALSE(m.GetUtilityCalcOptions().GetNeglectBenificialContribution()) << "and the old flag";
    doc.confirmAnswer = true;
    EXPECT_TRUE(EditUtilityStrainOptions(m, false, setIt, confirm, after));
    EXPECT_FALSE(doc.results);
    EXPECT_TRUE(m.GetUtilityCalcOptions().GetNeglectBenificialContribution());
    // Two of the three runs stored something; the one refused at the question did not count.
    EXPECT_EQ(stored, 2);

    // An empty optional means the dialog was cancelled, which differs from false, a cleared box.
    const auto cancel = [](bool) -> std::optional<bool> { return std::nullopt; };
    EXPECT_FALSE(EditUtilityStrainOptions(m, false, cancel, confirm, after));
    bool opened = false;
    // The second argument says that an analysis is running. The command must return before it
    // calls the dialog at all, which the flag set inside the callback verifies.
    EXPECT_FALSE(EditUtilityStrainOptions(
        m, true, [&opened](bool) -> std::optional<bool> { opened = true; return true; }, confirm, after));
    EXPECT_FALSE(opened) << "nothing while an analysis runs";
    // The constructor used here sets just the one option. The other stays empty, so it can be told
    // apart from an explicit false.
    EXPECT_FALSE(UtilityCalculationOptions(true).GetPolylineSegmentsContinuous().has_value());
}

} // namespace
