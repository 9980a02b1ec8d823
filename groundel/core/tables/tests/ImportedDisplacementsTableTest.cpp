// The imported displacements table: pages per set, read-only rows in the user's units, and
// the page and menu operations with their questions.

#include "groundel/core/tables/TableImportedDisplacements.h"

#include "groundel/core/document/DocumentFiles.h"
#include "groundel/testsupport/FakeTableDocument.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

using namespace Groundel::Tables;
using Tarvex::Data::CImportedDisplacement;
using namespace Tarvex::TvWin;

namespace
{

// Starts each test with two sets, "north" and "south". Pages count from 0 but sets in the model
// from 1, so page 1 shows set 2.
struct ImportedTable : ::testing::Test
{
    Testing::CFakeTableDocument doc;
    CScriptedPrompts prompts;
    CPromptScope scope{prompts};

    void AddSet(const std::string& name, std::vector<CImportedDisplacement> points)
    {
        doc.model.AddImportedDispacementSet(points, name);
    }
    void SetUp() override
    {
        AddSet("north", {{{1, 2, 3}, {0.001, 0.002, -0.003}}, {{5, 5, 5}, {0, 0, 0}}});
        // The first two points differ by 0.001 in z and have the same displacement, which is close
        // enough to count as duplicates. The set therefore drops from three points to two in the
        // duplicates test, while "north" has none.
        AddSet("south", {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0.001}, {0, 0, 0}}, {{9, 9, 9}, {0, 0, 0}}});
    }
};

} // namespace

// Coordinates and displacements follow separate units. With displacements in mm, y stays 2 in
// metres while the stored -0.003 shows as -3.
TEST_F(ImportedTable, OnePagePerSetWithReadOnlyRowsInUserUnits)
{
    doc.units.SetCurSel(Tarvex::dimDisplacement, 1); // mm
    CTableImportedDisplacements table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.PageNames(), (std::vector<std::string>{"north", "south"}));
    EXPECT_EQ(table.Title(), "Imported Displacements");
    EXPECT_EQ(table.GetTotalRecs(), 2);
    EXPECT_FALSE(table.IsEditable());
    EXPECT_FALSE(table.IsCellEditable(1, 1));
    EXPECT_DOUBLE_EQ(table.GetDoubleFieldValue(1, 2), 2.0);
    EXPECT_DOUBLE_EQ(table.GetDoubleFieldValue(1, 6), -3.0);
    std::vector<std::string> header;
    for (const auto& cell : table.HeaderCells())
        header.push_back(cell.text);
    EXPECT_NE(std::find(header.begin(), header.end(), "X [m]"), header.end());
    EXPECT_NE(std::find(header.begin(), header.end(), "Z [mm]"), header.end());
    table.SetCurrentPage(1);
    EXPECT_EQ(table.GetTotalRecs(), 3);
    // With two sets, Delete All stays greyed; duplicates only where there are any.
    EXPECT_FALSE(table.IsDeleteAllEnabled());
    EXPECT_TRUE(table.IsDeleteDuplicatesEnabled());
    table.SetCurrentPage(0);
    EXPECT_FALSE(table.IsDeleteDuplicatesEnabled());
}

// MovePage returns 1 when the operation went through and 0 when it did not. The first delete
// leaves one page, and the second is refused with a message and leaves the model as it was.
TEST_F(ImportedTable, DeletingTabsAsksAndRefusesTheLast)
{
    CTableImportedDisplacements table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.MovePage(CTableImportedDisplacements::kPageDelete, 0, ""), 1);
    EXPECT_EQ(table.PageNames(), std::vector<std::string>{"south"});
    EXPECT_TRUE(doc.modified);
    ASSERT_EQ(doc.stageReferenceCalls.size(), 1u);
    EXPECT_EQ(doc.stageReferenceCalls[0], (std::vector<int>{10, 0, 1, 1}));
    EXPECT_EQ(table.MovePage(CTableImportedDisplacements::kPageDelete, 0, ""), 0);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kDeleteLastSet});
    EXPECT_EQ(doc.model.NumImportedDisplacementsSets(), 1);
    // The last one goes through the menu, and the table then closes.
    EXPECT_TRUE(table.IsDeleteAllEnabled());
    EXPECT_TRUE(table.DeleteAll());
    EXPECT_EQ(doc.model.NumImportedDisplacementsSets(), 0);
}

// Two separate questions can stop a delete, the one about stage references and the one about
// results. Either refusal must leave both sets, the results and the modified flag as they were.
TEST_F(ImportedTable, AnsweringNoOrCancelKeepsTheSet)
{
    CTableImportedDisplacements table(doc);
    table.RegenerateTableView();
    // This answer comes from the fake document and not from the prompts, so the list checked at
    // the end holds the results question alone.
    doc.stageReferenceAnswer = false;
    EXPECT_EQ(table.MovePage(CTableImportedDisplacements::kPageDelete, 1, ""), 0);
    EXPECT_EQ(doc.model.NumImportedDisplacementsSets(), 2);
    doc.stageReferenceAnswer = true;
    doc.results = true;
    prompts.QueueAnswer(kAnswerCancel);
    EXPECT_EQ(table.MovePage(CTableImportedDisplacements::kPageDelete, 1, ""), 0);
    EXPECT_EQ(doc.model.NumImportedDisplacementsSets(), 2);
    EXPECT_TRUE(doc.results);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Groundel::DocumentTexts::kInvalidateResults});
}

TEST_F(ImportedTable, RenameAndDeleteDuplicatesMarkTheDocument)
{
    CTableImportedDisplacements table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.MovePage(CTableImportedDisplacements::kPageRename, 1, "survey B"), 1);
    EXPECT_EQ(doc.model.GetImportedDisplacementsSet(2).GetName(), "survey B");
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.hints.back().second, 10);
    // Rename has already set the flag. It is reset here so that the later check shows that
    // deleting duplicates sets it too.
    doc.modified = false;
    table.SetCurrentPage(1);
    table.DeleteDuplicates();
    EXPECT_EQ(doc.model.GetImportedDisplacementsSet(2).NumDisplacements(), 2);
    EXPECT_EQ(table.GetTotalRecs(), 2);
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(table.IsDeleteDuplicatesEnabled());
}
