/*
 * Tests the tables and dialogs that edit specific buildings, generic buildings and damage-category
 * strain sets. A fake document holds a real model, and each test drives a table over it as a user
 * would: go to a cell or record, type, paste or open the wizard, then read back the model and the
 * messages shown. Dialogs are answered by scripted callbacks and prompts by a scripted service, so
 * no window is needed. Field checks act when a cell is typed and row checks when the row is left,
 * so many tests move to another record before they look at the model. The last group calls the
 * dialog logic directly, without a table.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "UnchangedWizard.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tables/TableDamageCategoryStrains.h"
#include "groundel/core/tables/TableGenericBuildings.h"
#include "groundel/core/tables/TableSpecificBuildings.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Groundel::Tables::Testing::ExpectOnlyAnEditedWizardDialogEdits;
using namespace Groundel::Tables;
using namespace Groundel::Dialogs;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
namespace Tv = Tarvex::TvWin;
using SB = CTableSpecificBuildings;
using GB = CTableGenericBuildings;

// Lays the line along the x axis from the origin, so its length is simply the end's x value and a
// test can predict the length column from the number it passes.
Tarvex::Data::CDisplacementLine Line(const std::string& name, double length)
{
    Tarvex::Data::CDisplacementLine l(name);
    l.SetStart({0, 0, 0});
    l.SetEnd({length, 0, 0});
    return l;
}

CSpecificBuilding Building(const std::string& name, int line, int strains)
{
    CSpecificBuilding b;
    b.SetName(name);
    b.SetLine(line);
    b.SetLineEnd(5);
    CBuildingDamageProperties p;
    p.SetDamageCategoryStrains(strains);
    b.SetBuildingDamageProperties(p);
    return b;
}

// Sets the name alone, so the limits stay at the constructor's values. Later tests count on that:
// an untouched "Sensitive" still has 0.003 as its severe limit.
CDamageCategoryStrains Set(const std::string& name)
{
    CDamageCategoryStrains s;
    s.SetName(name);
    return s;
}

// Plays the user in front of the three edit dialogs. A test assigns a callback that changes the
// dialog's values; with no callback the dialog is confirmed exactly as it was opened, which is
// what the test of the unchanged wizard needs.
class BuildingScriptedDialogs : public CScriptedDialogs
{
public:
    bool EditSpecificBuilding(CSpecificBuildingDialogLogic& d) override { return Run(d, specificEdit); }
    bool EditGenericBuilding(CGenericBuildingDialogLogic& d) override { return Run(d, genericEdit); }
    bool EditDamageCategoryStrains(CDamageCategoryStrainsDialogLogic& d) override { return Run(d, strainsEdit); }

    std::function<void(CSpecificBuildingDialogLogic&)> specificEdit;
    std::function<void(CGenericBuildingDialogLogic&)> genericEdit;
    std::function<void(CDamageCategoryStrainsDialogLogic&)> strainsEdit;

private:
    // Applies the edit, then answers as OK would. Check() gives a failure or nothing, so the
    // negation returns true for valid values and false when a check fails. Values that break a
    // rule therefore end like a dialog that was not accepted.
    template <class Logic>
    bool Run(Logic& d, const std::function<void(Logic&)>& edit)
    {
        if (edit)
        {
            edit(d);
        }
        return !d.Check();
    }
};

// Sets up two lines, three strain sets and two buildings. Set 1 is already in the model before
// SetUp, so the two insertions become sets 2 and 3. Terrace uses set 1 and Shop set 3, which
// leaves set 2 unused; the tests about results and deletion depend on that gap.
class BuildingTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GroundelData& m = doc.model;
        m.GetDisplacementLines() = {Line("North", 12.3456), Line("South", 40)};
        m.InsertDamageCategoryStrains(2, Set("Sensitive"));
        m.InsertDamageCategoryStrains(3, Set("Robust"));
        m.GetSpecificBuildings() = {Building("Terrace", 1, 1), Building("Shop", 2, 3)};
    }
    // Reads the offsets from the model and not from the table, so it shows what was really stored.
    // The building number n counts from 1.
    std::vector<double> Offsets(int n) const
    {
        std::vector<double> offsets;
        doc.model.GetSpecificBuilding(n).GetBuildingDamageProperties().GetVerticalOffsets(offsets);
        return offsets;
    }

    CFakeTableDocument doc;
    BuildingScriptedDialogs dialogs;
    // Must stay declared before the scope, which is built from a reference to it. Members are
    // destroyed in reverse order, so the scope also ends while the prompts still exist.
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

// ---- specific buildings

TEST_F(BuildingTables, SpecificListsRunPastTheCountsAndLineLengthsRound)
{
    doc.model.GetSpecificBuildings().push_back(Building("Far", 7, 5));
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.HeaderRows(), 7);
    EXPECT_EQ(table.GetTotalFields(), 19);
    EXPECT_EQ(table.Field(SB::kLine).choices, (std::vector<std::string>{"North", "South", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(table.Field(SB::kStrains).choices.size(), 5u);
    EXPECT_EQ(table.Field(SB::kStrains).choices[1], "Sensitive");
    EXPECT_EQ(table.GetFieldText(1, SB::kLineLength), "12.346");
    EXPECT_EQ(table.GetFieldText(3, SB::kLineLength), "0.000");
    EXPECT_EQ(table.GetFieldText(3, SB::kLine), "7");
}

// The shown length is the line's own, rounded in the unit shown: never a length cut in metres
// first, which in feet comes out a few thousandths short.
TEST_F(BuildingTables, SpecificLineLengthRoundsInFeetToo)
{
    // 79.0918453 m divided by 0.3048 is 259.4877 ft, shown as 259.488. Cut to 79.091 m first, it
    // would come out as 259.485, so this length tells the two ways apart.
    doc.model.GetDisplacementLines()[0] = Line("North", 79.0918453);
    ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "ft")));
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.GetFieldText(1, SB::kLineLength), "259.488");
}

// A page changes column flags and nothing else: the field numbers stay the same and hidden fields
// remain in the table. That is why the fields can be addressed by the same constants on each page.
TEST_F(BuildingTables, SpecificPagesHideOtherColumnsAndKeepTheRecords)
{
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    ASSERT_EQ(CTableSpecificBuildings::PageNames(),
              (std::vector<std::string>{"All Data", "Geometry", "Bending Parameters"}));
    // Collects the fields that are not hidden, in column order, so that one comparison checks both
    // the choice of columns and their order. It holds the table by reference and so reflects the
    // page set at the time of the call.
    const auto shown = [&table]
    {
        std::vector<int> fields;
        for (int f = SB::kName; f <= SB::kLastBending; ++f)
        {
            if (table.Field(f).flag != Tarvex::kFlagHidden)
            {
                fields.push_back(f);
            }
        }
        return fields;
    };
    EXPECT_EQ(shown().size(), 19u);
    table.MovePage(1);
    EXPECT_EQ(shown(), (std::vector<int>{SB::kName, SB::kSubName, SB::kLine, SB::kLineLength, SB::kStart, SB::kEnd,
                                         SB::kOffsets, SB::kHeight}));
    table.MovePage(2);
    EXPECT_EQ(shown().front(), SB::kName);
    EXPECT_EQ(shown()[2], SB::kSensitivity);
    EXPECT_EQ(shown().back(), SB::kLastBending);
    EXPECT_EQ(table.GetTotalRecs(), 2);
    EXPECT_EQ(table.GetFieldText(2, SB::kName), "Shop");
    table.MovePage(7); // no such page: the first
    EXPECT_EQ(table.Page(), 0);
    EXPECT_EQ(shown().size(), 19u);
}

// A block copied from the columns a page shows goes back into those columns: the hidden ones
// take no cell, so nothing shifts into the wrong field or falls off the end.
TEST_F(BuildingTables, SpecificPasteOnAPageFillsTheColumnsThePageShows)
{
    struct Case
    {
        const char* name;
        int page;
        int firstField;
        const char* block;
        // Takes the building as stored after the paste. The checks look at the fields the page
        // hides as well as those it shows, since a block that slipped by a column would show up
        // there.
        std::function<void(const CSpecificBuilding&)> check;
    } cases[] = {
        {"Geometry", 1, SB::kName, "Tower\tWing\tSouth\t99\t1\t4\t0,2\t12\n",
         [this](const CSpecificBuilding& b)
         {
             // The eight cells meet the eight columns of the Geometry page. "South" is turned into
             // line number 2. The 99 lands on the line length, which is derived from the line; it
             // still uses up its cell, so 1 and 4 reach the start and end distances.
             EXPECT_EQ(b.GetName(), "Tower");
             EXPECT_EQ(b.GetSubBuildingName(), "Wing");
             EXPECT_EQ(b.GetLine(), 2);
             EXPECT_DOUBLE_EQ(b.GetLineStart(), 1);
             EXPECT_DOUBLE_EQ(b.GetLineEnd(), 4);
             EXPECT_EQ(Offsets(1), (std::vector<double>{0, 2}));
             EXPECT_DOUBLE_EQ(b.GetHeight(), 12);
             // The hidden sensitivity took nothing of the block.
             EXPECT_DOUBLE_EQ(b.GetBuildingDamageProperties().GetEndVDispSensitivity(), 0.0001);
         }},
        {"Bending Parameters", 2, SB::kName, "Tower\tWing\t0.002\tRobust\t0.3\t2.5\t9\tNo\t1\t2\t3\t4\t5\t6\n",
         [this](const CSpecificBuilding& b)
         {
             EXPECT_EQ(b.GetName(), "Tower");
             EXPECT_EQ(b.GetSubBuildingName(), "Wing");
             // The hidden line and distances took nothing of the block.
             EXPECT_EQ(b.GetLine(), 1);
             EXPECT_DOUBLE_EQ(b.GetLineEnd(), 5);
             EXPECT_EQ(Offsets(1), (std::vector<double>{0}));
             // On this page the height follows E/G, so the seventh cell, 9, is the height and the
             // "No" after it switches the default properties off. The last six cells are the
             // bending values in field order.
             EXPECT_DOUBLE_EQ(b.GetHeight(), 9);
             const CBuildingDamageProperties& p = b.GetBuildingDamageProperties();
             EXPECT_DOUBLE_EQ(p.GetEndVDispSensitivity(), 0.002);
             EXPECT_EQ(p.GetDamageCategoryStrains(), 3);
             EXPECT_DOUBLE_EQ(p.GetPoissonsRatio(), 0.3);
             EXPECT_DOUBLE_EQ(p.GetEOverG(), 2.5);
             EXPECT_FALSE(p.GetDefaultProperties());
             const SBendingValues bending = BendingValues(p, b.GetHeight(), doc.Units());
             EXPECT_EQ(bending, (SBendingValues{1, 2, 3, 4, 5, 6}));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Bending cells take a paste only where the row has its own properties.
        CSpecificBuilding own = Building("Terrace", 1, 1);
        // The properties are copied, changed and set back, because the flag belongs to the nested
        // properties object and not to the building itself.
        CBuildingDamageProperties p = own.GetBuildingDamageProperties();
        p.SetDefaultProperties(false);
        own.SetBuildingDamageProperties(p);
        // Replaces both buildings for each case, so the second paste does not start from what the
        // first one stored.
        doc.model.GetSpecificBuildings() = {own, Building("Shop", 2, 3)};
        CTableSpecificBuildings table(doc);
        table.RegenerateTableView();
        table.MovePage(c.page);
        // The paste starts at the current cell, so the cell is chosen after the page is set; the
        // first cell of the block then meets the page's first column.
        ASSERT_TRUE(table.GotoCell(1, c.firstField));
        table.SetClipboard(c.block);
        table.Paste();
        c.check(doc.model.GetSpecificBuilding(1));
    }
}

// With neither lines nor buildings the list still has one entry, "1", so the column has something
// to choose. The default text for the line stays empty, because there is no line that a new row
// could refer to, while the height keeps its usual default.
TEST_F(BuildingTables, SpecificWithoutLinesListsOneEntryAndGivesNoDefaultLine)
{
    doc.model.GetDisplacementLines().clear();
    doc.model.GetSpecificBuildings().clear();
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Field(SB::kLine).choices, std::vector<std::string>{"1"});
    EXPECT_EQ(table.GetFieldDefaultText(SB::kLine), "");
    EXPECT_EQ(table.GetFieldDefaultText(SB::kHeight), "10.000");
}

// Separates two kinds of check. A negative distance or unreadable offset is refused as soon as the
// cell is typed; start against end compares two cells and so waits until the row is left.
TEST_F(BuildingTables, SpecificFieldAndRowChecks)
{
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    struct Case
    {
        int field;
        const char* text;
        const char* message;
    } cases[] = {{SB::kStart, "-1", "Start Distance Along Line must not be negative."},
                 {SB::kEnd, "-1", "End Distance Along Line must not be negative."},
                 {SB::kSensitivity, "-1", "Vertical Displacement Limit Sensitivity must not be negative."},
                 {SB::kOffsets, "0,1.5,x", "Invalid Input of Vertical Offsets"}};
    for (const Case& c : cases)
    {
        prompts.Clear();
        EXPECT_FALSE(table.TypeCell(1, c.field, c.text)) << c.text;
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.message});
        // Rebuilds the view after a refused entry, so the next case starts from the stored values.
        table.RegenerateTableView();
    }
    prompts.Clear();
    ASSERT_TRUE(table.TypeCell(1, SB::kOffsets, "0,1.5,-2"));
    // Start 5 with end 3 passes cell by cell, and the attempt to leave the row is what brings the
    // message. The row can then be put right in place: an end of 5 equals the start, and equal
    // distances are allowed.
    ASSERT_TRUE(table.TypeCell(1, SB::kStart, "5"));
    ASSERT_TRUE(table.TypeCell(1, SB::kEnd, "3"));
    EXPECT_FALSE(table.GotoRecord(2));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Start Distance Along Line must not be greater than End Distance Along Line."});
    ASSERT_TRUE(table.TypeCell(1, SB::kEnd, "5"));
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(Offsets(1), (std::vector<double>{0, 1.5, -2}));
    EXPECT_EQ(doc.model.GetSpecificBuilding(1).GetLineStart(), 5);
}

// Pasting is more lenient than typing. Typed "0,1.5,x" and a typed negative sensitivity are
// refused, but pasted "0,x,2" drops the x and stores 0 and 2, and -0.5 becomes 0.5 with a warning.
// The second row's empty offsets cell leaves it with the single offset 0.
TEST_F(BuildingTables, SpecificPastedRowsSkipGarbageAndTakeAbsoluteSensitivity)
{
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.GotoCell(1, SB::kOffsets));
    table.SetClipboard("0,x,2\t-0.5\n\t-0.25\n");
    table.Paste();
    EXPECT_EQ(Offsets(1), (std::vector<double>{0, 2}));
    EXPECT_EQ(Offsets(2), (std::vector<double>{0}));
    EXPECT_DOUBLE_EQ(doc.model.GetSpecificBuilding(1).GetBuildingDamageProperties().GetEndVDispSensitivity(), 0.5);
    EXPECT_DOUBLE_EQ(doc.model.GetSpecificBuilding(2).GetBuildingDamageProperties().GetEndVDispSensitivity(), 0.25);
    // The warning comes once per stored row.
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>(2, kSensitivityPasteWarning));
}

// The six values follow from the height h. The first three are for hogging, with h^3/3 and twice
// h; the last three are for sagging, with h^3/12 and twice h/2. For h = 8 that gives 512/3 =
// 170.667, 8, 8, 512/12 = 42.667, 4 and 4.
TEST_F(BuildingTables, SpecificDefaultPropertiesDeriveReadOnlyValuesFromTheHeight)
{
    doc.model.GetSpecificBuilding(1).SetHeight(8);
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    const std::vector<std::string> derived = {"170.667", "8.000", "8.000", "42.667", "4.000", "4.000"};
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_EQ(table.GetFieldText(1, SB::kFirstBending + s), derived[static_cast<std::size_t>(s)]);
        EXPECT_EQ(table.DisplayFlag(1, SB::kFirstBending + s), Tarvex::kFlagReadOnly);
    }
    // A new height is taken into the derived values when the row is left.
    ASSERT_TRUE(table.TypeCell(1, SB::kHeight, "6"));
    // Leaving the row stores the new height and derives the values again: 6^3/3 = 72. The same
    // figures reappear below once the defaults are off, which shows that they were kept and not
    // cleared.
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(table.GetFieldText(1, SB::kFirstBending), "72.000");
    // Switching off keeps the values, now editable, and stores them.
    ASSERT_TRUE(table.TypeCell(1, SB::kDefaults, "No"));
    EXPECT_EQ(table.DisplayFlag(1, SB::kFirstBending), Tarvex::kFlagEditable);
    ASSERT_TRUE(table.GotoRecord(2));
    const CBuildingDamageProperties& p = doc.model.GetSpecificBuilding(1).GetBuildingDamageProperties();
    EXPECT_FALSE(p.GetDefaultProperties());
    // Reads the stored numbers with a tolerance rather than the table's text, since they are
    // computed in floating point: 216/3 for hogging, and 6/2 for the distance in sagging.
    EXPECT_NEAR(p.GetI(Tarvex::GeoGlobal::Hogging, 0), 72, 1e-9);
    EXPECT_NEAR(p.GetNAFromTensionEdge(Tarvex::GeoGlobal::Sagging, 0), 3, 1e-9);
}

// The record after the last one is the append row. The wizard opened there gets the next free
// number, "3", as its reference, and on OK adds a building instead of changing one.
TEST_F(BuildingTables, SpecificWizardAppendsTheDialogsBuilding)
{
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    dialogs.specificEdit = [](CSpecificBuildingDialogLogic& d) {
        EXPECT_EQ(d.ref, "3");
        d.name = "Annex";
        d.ChooseLine(1);
        d.end = 4;
    };
    ASSERT_TRUE(table.GotoRecord(3));
    table.OnWizard();
    ASSERT_EQ(doc.model.NumSpecificBuildings(), 3);
    EXPECT_EQ(doc.model.GetSpecificBuilding(3).GetName(), "Annex");
    EXPECT_EQ(doc.model.GetSpecificBuilding(3).GetLine(), 2);
    EXPECT_EQ(table.GetTotalRecs(), 3);
    EXPECT_TRUE(doc.modified);
}

// OK on the wizard's dialog left as it was is no edit: no results question, no undo step,
// nothing modified; one value changed is an edit.
TEST_F(BuildingTables, AnUnchangedWizardDialogIsNoEdit)
{
    CTableSpecificBuildings table(doc);
    table.RegenerateTableView();
    // Counted after the view is built, so the comparison covers just the wizard's own effect on
    // the log.
    const int entries = doc.log.NumEntries();
    ASSERT_TRUE(table.GotoRecord(1));
    table.OnWizard();
    EXPECT_EQ(doc.confirmCalls, 0);
    EXPECT_EQ(doc.log.NumEntries(), entries);
    EXPECT_FALSE(doc.modified);

    dialogs.specificEdit = [](CSpecificBuildingDialogLogic& d) { d.height = 12; };
    table.OnWizard();
    EXPECT_EQ(doc.confirmCalls, 1);
    EXPECT_GT(doc.log.NumEntries(), entries);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.model.GetSpecificBuilding(1).GetHeight(), 12);

    // The same for a damage-category strain set that a building uses.
    doc.model.GetSpecificBuildings()[0] = Building("Terrace", 1, 2);
    CTableDamageCategoryStrains strains(doc);
    ExpectOnlyAnEditedWizardDialogEdits(doc, strains, 2, [this] {
        dialogs.strainsEdit = [](CDamageCategoryStrainsDialogLogic& d) { d.name = "Fragile"; };
    });
    EXPECT_EQ(doc.model.GetDamageCategoryStrains(2).GetName(), "Fragile");
}

// ---- generic buildings

TEST_F(BuildingTables, GenericLOverHChecksAndStorage)
{
    doc.model.GetGenericBuildings() = {CGenericBuilding("Estate")};
    CTableGenericBuildings table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.GetTotalFields(), 18);
    // Text that is not a number, zero and a negative ratio each have their own message, and a
    // single bad entry refuses the whole list.
    const std::pair<const char*, const char*> cases[] = {{"0.5,1,x", kInvalidLOverH},
                                                         {"0.5,0,2", kLOverHZero},
                                                         {"0.5,-1", kLOverHNegative}};
    for (const auto& [text, message] : cases)
    {
        prompts.Clear();
        EXPECT_FALSE(table.TypeCell(1, GB::kLOverH, text));
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{message});
        table.RegenerateTableView();
    }
    // Six decimals must survive both storing and showing. A text limited to fewer places would
    // change the ratio when the row is next read back.
    ASSERT_TRUE(table.TypeCell(1, GB::kLOverH, "0.333333"));
    ASSERT_TRUE(table.GotoRecord(2));
    std::vector<double> values;
    doc.model.GetGenericBuilding(1).GetLOverH(values);
    EXPECT_EQ(values, std::vector<double>{0.333333});
    EXPECT_EQ(table.GetFieldText(1, GB::kLOverH), "0.333333");
    // A pasted empty cell takes the default list.
    ASSERT_TRUE(table.GotoCell(1, GB::kLOverH));
    table.SetClipboard("\t");
    table.Paste();
    // The default list as its text gives it: cut to two places.
    doc.model.GetGenericBuilding(1).GetLOverH(values);
    ASSERT_EQ(values.size(), 21u);
    EXPECT_EQ(values[1], 0.13);
    EXPECT_EQ(values.back(), 10);
}

// Unlike the specific table, which shows derived values as read-only, this one hides the bending
// columns while the default properties are on. The polyline list follows the same rule as the line
// list: a reference to 4 with three polylines added makes the list end in a plain "4".
TEST_F(BuildingTables, GenericDefaultPropertiesHideTheBendingColumns)
{
    doc.model.GetGenericBuildings() = {CGenericBuilding("Estate")};
    for (const char* name : {"Kerb", "Rear wall", "Party wall"})
    {
        doc.model.GetPolylines().push_back(Tarvex::Data::CPolylinePlus(name));
    }
    doc.model.GetGenericBuildings()[0].SetPolyline(4);
    CTableGenericBuildings table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Field(GB::kPolyline).choices.back(), "4");
    EXPECT_EQ(table.DisplayFlag(1, GB::kFirstBending), Tarvex::kFlagHidden);
    EXPECT_EQ(table.GetFieldDefaultText(GB::kInterval), "10.000");
    EXPECT_EQ(table.GetFieldDefaultText(GB::kPoints), "11");
    ASSERT_TRUE(table.TypeCell(1, GB::kDefaults, "No"));
    // Derived from a height of 10: 1000/3 = 333.333 and 10 for hogging, 1000/12 = 83.333 and 5 for
    // sagging. The columns turn visible and editable as soon as the switch is typed, before the
    // row is left.
    const std::vector<std::string> shown = {"333.333", "10.000", "10.000", "83.333", "5.000", "5.000"};
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_EQ(table.DisplayFlag(1, GB::kFirstBending + s), Tarvex::kFlagEditable);
        EXPECT_EQ(table.GetFieldText(1, GB::kFirstBending + s), shown[static_cast<std::size_t>(s)]);
    }
    ASSERT_TRUE(table.GotoRecord(2));
    const auto& p = doc.model.GetGenericBuilding(1).GetBuildingDamageProperties();
    EXPECT_NEAR(p.GetI(Tarvex::GeoGlobal::Sagging, 0), 250.0 / 3, 1e-9);
}

// Fixes the order of two steps: the results question comes first, the refusal after it. An OK
// therefore deletes the results even though the move does not take place, and the next move finds
// nothing left to ask about.
TEST_F(BuildingTables, GenericMoveOfTypeTwoIsRefusedAfterTheResultsQuestion)
{
    CTableGenericBuildings table(doc);
    table.RegenerateTableView();
    doc.results = true;
    prompts.QueueAnswer(Tv::kAnswerOk);
    EXPECT_FALSE(table.ValidateMove(2, 1, 1));
    EXPECT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(doc.resultsDeleted, 1);
    // No results left: nothing more is asked.
    prompts.Clear();
    EXPECT_TRUE(table.ValidateMove(1, 1, 1));
    EXPECT_TRUE(prompts.MessageTexts().empty());
}

// ---- damage-category strains

TEST_F(BuildingTables, StrainsStandardSetIsProtected)
{
    CTableDamageCategoryStrains table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.HeaderRows(), 3);
    EXPECT_EQ(table.HeaderCells()[2].text, "0 (Negligible)\nto\n1 (Very Slight)");
    // Fields 1 to 5 are the name and the four limits, so the loop covers the whole row of the
    // standard set.
    for (int f = 1; f <= 5; ++f)
    {
        EXPECT_EQ(table.DisplayFlag(1, f), Tarvex::kFlagReadOnly);
    }
    const CDamageCategoryStrains before = doc.model.GetDamageCategoryStrains(1);
    EXPECT_FALSE(table.DeleteRows(1, 1));
    // Inserting at row 1 is refused as well, since it would push the standard set away from number
    // 1.
    EXPECT_FALSE(table.InsertRows(1, 1));
    ASSERT_TRUE(table.GotoCell(1, 1));
    // The block is valid in itself, so the unchanged set proves that the row is protected and not
    // that the values were rejected.
    table.SetClipboard("Mine\t0.1\t0.2\t0.3\t0.4");
    table.Paste();
    EXPECT_EQ(doc.model.GetDamageCategoryStrains(1), before);
    EXPECT_FALSE(table.OnRButtonClickedRowCol(1, 2));
    EXPECT_TRUE(table.OnRButtonClickedRowCol(2, 2));
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_FALSE(table.IsWizardEnabled());
    const std::vector<std::string> append = {"Damage Category Strains #", "0.000500", "0.000750", "0.001500", "0.003000"};
    for (int f = 1; f <= 5; ++f)
    {
        EXPECT_EQ(table.GetFieldDefaultText(f), append[static_cast<std::size_t>(f - 1)]);
    }
}

// A negative limit is refused in its cell, but the rule that limits must not decrease from one
// category to the next is checked when the row is left.
TEST_F(BuildingTables, StrainsLimitChecks)
{
    CTableDamageCategoryStrains table(doc);
    table.RegenerateTableView();
    prompts.Clear();
    EXPECT_FALSE(table.TypeCell(2, 3, "-0.001"));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kStrainsNegative});
    table.RegenerateTableView();
    prompts.Clear();
    // Puts 0.002 before 0.001. Both cells are accepted, because limits are typed one at a time and
    // the row may be out of order in between.
    ASSERT_TRUE(table.TypeCell(2, 2, "0.002"));
    ASSERT_TRUE(table.TypeCell(2, 3, "0.001"));
    EXPECT_FALSE(table.GotoRecord(3));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kStrainsDecrease});
    // Equal limits do not count as a decrease, so four times 0.001 can be stored.
    for (int f = 2; f <= 5; ++f)
    {
        ASSERT_TRUE(table.TypeCell(2, f, "0.001"));
    }
    ASSERT_TRUE(table.GotoRecord(3));
    EXPECT_DOUBLE_EQ(doc.model.GetDamageCategoryStrains(2).GetStrainLimit(CDamageCategoryStrains::Severe), 0.001);
}

// Buildings refer to strain sets by number, so inserting or deleting a set has to renumber those
// references in both the specific and the generic buildings. Otherwise a building would silently
// be judged by a different set.
TEST_F(BuildingTables, StrainsInsertAndDeleteKeepTheBuildingsOnTheirSets)
{
    doc.model.GetGenericBuildings() = {CGenericBuilding("Estate")};
    CBuildingDamageProperties p;
    p.SetDamageCategoryStrains(3);
    doc.model.GetGenericBuildings()[0].SetBuildingDamageProperties(p);
    CTableDamageCategoryStrains table(doc);
    table.RegenerateTableView();
    // A set inserted before set 2 moves the buildings' references up with their sets.
    ASSERT_TRUE(table.InsertRows(2, 1));
    ASSERT_EQ(doc.model.NumDamageCategoryStrains(), 4);
    EXPECT_EQ(doc.model.GetSpecificBuilding(2).GetBuildingDamageProperties().GetDamageCategoryStrains(), 4);
    EXPECT_EQ(doc.model.GetGenericBuilding(1).GetBuildingDamageProperties().GetDamageCategoryStrains(), 4);
    // The unused new set goes and the references come back down.
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_EQ(doc.model.GetSpecificBuilding(2).GetBuildingDamageProperties().GetDamageCategoryStrains(), 3);
    EXPECT_EQ(doc.model.GetDamageCategoryStrains(3).GetName(), "Robust");
    // A set in use cannot go.
    prompts.Clear();
    // Set 2 is free but Shop uses set 3, and the deletion is refused as a whole: all three sets
    // remain. The message names the building, so the user knows where the set is still in use.
    EXPECT_FALSE(table.DeleteRows(2, 3));
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_NE(prompts.MessageTexts()[0].find("specific building 2 (Shop)"), std::string::npos);
    EXPECT_EQ(doc.model.NumDamageCategoryStrains(), 3);
}

// With results in the model, a paste or the wizard stores only once the results question has
// been answered OK; Cancel keeps the set, the results and the document as they were.
TEST_F(BuildingTables, StrainsPasteAndWizardStoreOnlyAfterTheResultsQuestion)
{
    struct Case
    {
        const char* way;
        bool wizard;
        bool ok;
    };
    const Case cases[] = {
        {"paste, Cancel", false, false},
        {"paste, OK", false, true},
        {"wizard, Cancel", true, false},
        {"wizard, OK", true, true},
    };
    dialogs.strainsEdit = [](CDamageCategoryStrainsDialogLogic& d) {
        d.name = "Test";
        d.limits = {0.001, 0.002, 0.003, 0.004};
    };
    // Makes Terrace use set 2. Without a user of the set, both the paste and the wizard would
    // store without asking.
    doc.model.GetSpecificBuildings()[0] = Building("Terrace", 1, 2);
    // A full copy of the model taken after the fixture is adjusted. It is put back at the start of
    // each case, because an OK case changes set 2 for good.
    const GroundelData original = doc.model;
    for (const Case& c : cases)
    {
        doc.model = original;
        doc.results = true;
        doc.modified = false;
        doc.confirmAnswer = c.ok;
        doc.hints.clear();
        prompts.Clear();
        prompts.QueueAnswer(c.ok ? Tv::kAnswerOk : Tv::kAnswerCancel);
        CTableDamageCategoryStrains table(doc);
        table.RegenerateTableView();
        if (c.wizard)
        {
            ASSERT_TRUE(table.GotoRecord(2)) << c.way;
            table.OnWizard();
        }
        else
        {
            ASSERT_TRUE(table.GotoCell(2, 1)) << c.way;
            table.SetClipboard("Test\t0.001\t0.002\t0.003\t0.004");
            table.Paste();
        }
        const CDamageCategoryStrains& set = doc.model.GetDamageCategoryStrains(2);
        EXPECT_EQ(set.GetName(), c.ok ? "Test" : "Sensitive") << c.way;
        // 0.004 is the fourth limit of the new values, and 0.003 is the severe limit that
        // "Sensitive" had before.
        EXPECT_DOUBLE_EQ(set.GetStrainLimit(CDamageCategoryStrains::Severe), c.ok ? 0.004 : 0.003) << c.way;
        EXPECT_EQ(doc.results, !c.ok) << c.way;
        EXPECT_EQ(doc.modified, c.ok) << c.way;
        EXPECT_EQ(doc.model.NumDamageCategoryStrains(), 3) << c.way;
        if (!c.ok)
        {
            EXPECT_TRUE(doc.hints.empty()) << c.way << ": nothing to tell the other views";
        }
    }
}

// The results question depends on use, not on the kind of edit: unused sets can be changed, added
// or removed while results exist. An edit of a set in use still asks, which the end of the test
// shows.
TEST_F(BuildingTables, EditsOfStrainSetsNoBuildingUsesKeepTheResults)
{
    // Set 2 is used by no building (Terrace uses 1, Shop 3): typing, pasting, the wizard, an
    // appended set and inserting or deleting unused sets leave every result as it is.
    doc.results = true;
    // Runs twice: on set 2, and on the append row, where it adds a fourth set. Raising the last
    // limit keeps the limits in order, so the dialog's check passes both times.
    dialogs.strainsEdit = [](CDamageCategoryStrainsDialogLogic& d) { d.limits[3] = 0.005; };
    CTableDamageCategoryStrains table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(2, 1, "Fragile"));
    ASSERT_TRUE(table.GotoCell(2, 2));
    table.SetClipboard("0.0002\t0.0004");
    table.Paste();
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    ASSERT_TRUE(table.GotoRecord(4));
    table.OnWizard();
    ASSERT_TRUE(table.InsertRows(2, 1));
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(doc.results);
    EXPECT_EQ(doc.resultsDeleted, 0);
    const CDamageCategoryStrains& set = doc.model.GetDamageCategoryStrains(2);
    EXPECT_EQ(set.GetName(), "Fragile");
    EXPECT_EQ(set.GetStrainLimit(CDamageCategoryStrains::VerySlight), 0.0002);
    EXPECT_EQ(set.GetStrainLimit(CDamageCategoryStrains::Severe), 0.005);
    // Four sets are the three from the start plus the one added by the wizard; the row inserted at
    // 2 was deleted again. Shop's reference went to 4 and back to 3 on the way.
    EXPECT_EQ(doc.model.NumDamageCategoryStrains(), 4);
    EXPECT_EQ(doc.model.GetSpecificBuilding(2).GetBuildingDamageProperties().GetDamageCategoryStrains(), 3);

    // Set 3 is Shop's: its edit asks.
    doc.confirmAnswer = false;
    ASSERT_TRUE(table.TypeCell(3, 1, "Stiff"));
    table.GotoRecord(2);
    EXPECT_EQ(doc.model.GetDamageCategoryStrains(3).GetName(), "Robust");
    EXPECT_TRUE(doc.results);
    EXPECT_GE(doc.confirmCalls, 1);
}

TEST_F(BuildingTables, StrainsWizardOnTheAppendRowAppendsASet)
{
    CTableDamageCategoryStrains table(doc);
    table.RegenerateTableView();
    dialogs.strainsEdit = [](CDamageCategoryStrainsDialogLogic& d) {
        d.name = "Test";
        d.limits = {0.001, 0.002, 0.003, 0.004};
    };
    // Row 4 is one past the three sets. The wizard is enabled here although it is disabled on the
    // protected first row.
    ASSERT_TRUE(table.GotoRecord(4));
    ASSERT_TRUE(table.IsWizardEnabled());
    table.OnWizard();
    ASSERT_EQ(doc.model.NumDamageCategoryStrains(), 4);
    EXPECT_EQ(doc.model.GetDamageCategoryStrains(4).GetName(), "Test");
    EXPECT_DOUBLE_EQ(doc.model.GetDamageCategoryStrains(4).GetStrainLimit(CDamageCategoryStrains::Moderate), 0.003);
}

// ---- dialogs

TEST_F(BuildingTables, SpecificDialogChecksInOrder)
{
    // Several cases break two rules at once, and the expected message tells which one is checked
    // first. For example, start and end both at -1 report the start, and a negative E/G is
    // reported before the unreadable offsets.
    struct Case
    {
        std::function<void(CSpecificBuildingDialogLogic&)> edit;
        const char* message;
        int focus;
    } cases[] = {
        {[](auto& d) { d.start = 5; d.end = 3; }, "Start Distance Along Line must not be greater than End Distance Along Line.", kIdSbStart},
        {[](auto& d) { d.start = -1; d.end = -1; }, "Start Distance Along Line must not be negative.", kIdSbStart},
        {[](auto& d) { d.bending[2] = -1; d.bending[0] = -1; }, "Distance of N.A. from Edge of Beam in Tension must not be negative.", 1074},
        {[](auto& d) { d.bending[3] = -1; }, "2nd Moment of Area (per unit width) must not be negative.", 1073},
        {[](auto& d) { d.eOverG = -1; d.offsets = "x"; }, "E/G must not be negative.", kIdSbEOverG},
        {[](auto& d) { d.offsets = "0,1.5,x"; }, "Invalid Input of Vertical Offsets", -1},
    };
    for (const Case& c : cases)
    {
        CSpecificBuildingDialogLogic d(1, doc.model.GetSpecificBuilding(1), doc.model, doc.units);
        c.edit(d);
        const auto failure = d.Check();
        ASSERT_TRUE(failure) << c.message;
        EXPECT_EQ(failure->text, c.message);
        EXPECT_EQ(failure->focusId, c.focus);
    }
    CSpecificBuildingDialogLogic d(1, doc.model.GetSpecificBuilding(1), doc.model, doc.units);
    // The accepted limits of the same rules: equal start and end distances pass, and an empty
    // offsets text gives a building with no offsets at all, where an empty pasted cell gives the
    // single offset 0.
    d.start = d.end = 3;
    d.offsets = "";
    EXPECT_FALSE(d.Check());
    EXPECT_TRUE(d.GetSpecificBuilding().GetBuildingDamageProperties().NumberOfVerticalOffsets() == 0);
}

// The dialog builds a new building from its values: a hidden, labelled one comes back shown
// and not labelled.
TEST_F(BuildingTables, SpecificDialogRefillsFromTheHeightAndResetsTheFlags)
{
    CSpecificBuilding record = doc.model.GetSpecificBuilding(1);
    record.SetShow(false);
    record.SetLabel(true);
    CSpecificBuildingDialogLogic d(1, record, doc.model, doc.units);
    // Turns the defaults off before changing the height, so that turning them on again must derive
    // the values from the new height of 8: 512/3 for hogging and 4 for the last sagging distance.
    // Turning them off once more keeps these values and just makes them editable.
    d.SetDefaults(false);
    d.height = 8;
    d.SetDefaults(true);
    EXPECT_NEAR(d.bending[0], 512.0 / 3, 1e-9);
    EXPECT_NEAR(d.bending[5], 4, 1e-9);
    EXPECT_FALSE(d.BendingEnabled());
    d.SetDefaults(false);
    EXPECT_NEAR(d.bending[3], 512.0 / 12, 1e-9);
    EXPECT_TRUE(d.BendingEnabled());
    d.ChooseLine(1);
    EXPECT_DOUBLE_EQ(d.lineLength, 40);
    const CSpecificBuilding b = d.GetSpecificBuilding();
    EXPECT_TRUE(b.GetShow());
    EXPECT_FALSE(b.GetLabel());
    EXPECT_EQ(b.GetLine(), 2);
}

// Bending values reach the dialog in two ways: when it opens, and when the defaults are switched
// back on. Both must agree in the chosen length unit, so millimetres are used to bring out a
// conversion missing from one of them.
TEST_F(BuildingTables, DialogRefillAgreesWithOpeningInOtherUnits)
{
    ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "mm")));
    CSpecificBuilding record = doc.model.GetSpecificBuilding(1);
    record.SetHeight(8);
    const CSpecificBuildingDialogLogic opened(1, record, doc.model, doc.units);
    CSpecificBuildingDialogLogic d(1, record, doc.model, doc.units);
    d.SetDefaults(false);
    d.SetDefaults(true);
    for (std::size_t s = 0; s < 6; ++s)
    {
        // The tolerance is relative because a cubed length grows so large in millimetres: 8000^3/3
        // is about 1.7e11, where a fixed 1e-9 is finer than a double can resolve.
        EXPECT_NEAR(d.bending[s], opened.bending[s], 1e-6 * std::fabs(opened.bending[s])) << s;
    }
}

// Here the two lists are read first, so an unreadable ratio or offset is reported before a
// negative interval. In the specific dialog the offsets come after the E/G check.
TEST_F(BuildingTables, GenericDialogChecksInOrder)
{
    CGenericBuilding record("Estate");
    const std::pair<std::function<void(CGenericBuildingDialogLogic&)>, const char*> cases[] = {
        {[](auto& d) { d.lOverH = "0.5,x"; d.interval = -1; }, kInvalidLOverH},
        {[](auto& d) { d.offsets = "y"; d.interval = -1; }, kInvalidOffsets},
        {[](auto& d) { d.interval = -1; }, "Transect Interval must not be negative."},
        {[](auto& d) { d.points = -1; }, "Number of Displacement points must not be negative."},
        {[](auto& d) { d.poisson = -1; d.bending[2] = -1; }, "Poisson's Ratio must not be negative."},
    };
    for (const auto& [edit, message] : cases)
    {
        CGenericBuildingDialogLogic d(1, record, doc.model, doc.units);
        edit(d);
        const auto failure = d.Check();
        ASSERT_TRUE(failure) << message;
        EXPECT_EQ(failure->text, message);
    }
    CGenericBuildingDialogLogic d(1, record, doc.model, doc.units);
    EXPECT_FALSE(d.BendingShown());
    // The dialog lets a negative ratio through and returns it as entered, while the table refuses
    // such a list when it is typed into a cell. Zero displacement points also pass, since the rule
    // is just that the number must not be negative.
    d.lOverH = "0.5,-1";
    d.points = 0;
    EXPECT_FALSE(d.Check());
    std::vector<double> values;
    d.GetGenericBuilding().GetLOverH(values);
    EXPECT_EQ(values, (std::vector<double>{0.5, -1}));
}

// The labels have the wording of the table's headers, but on one line.
TEST_F(BuildingTables, StrainsDialogLabelsAndChecks)
{
    EXPECT_EQ(CDamageCategoryStrainsDialogLogic::CategoryLabel(0), "0 (Negligible) to 1 (Very Slight)");
    EXPECT_EQ(CDamageCategoryStrainsDialogLogic::CategoryLabel(3), "3 (Moderate) to 4 (Severe)");
    CDamageCategoryStrainsDialogLogic d(2, CDamageCategoryStrains());
    EXPECT_FALSE(d.Check());
    // -0.002 after 0.001 is both negative and a decrease. The negative value is reported, with the
    // focus on that second limit.
    d.limits = {0.001, -0.002, 0.003, 0.004};
    EXPECT_EQ(d.Check()->focusId, kIdDcsLimits[1]);
    EXPECT_EQ(d.Check()->text, kStrainsNegative);
    d.limits = {0.002, 0.001, 0.003, 0.004};
    // For a decrease the focus goes to the earlier, larger limit: 0.002 in the first place, not
    // the 0.001 that follows it.
    EXPECT_EQ(d.Check()->focusId, kIdDcsLimits[0]);
    EXPECT_EQ(d.Check()->text, kStrainsDecrease);
}

} // namespace
