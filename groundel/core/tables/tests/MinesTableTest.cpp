/*
 * Checks the mines table against a fake document that holds two mines and has millimetres as its
 * length unit. Typed cells wait in the row until the cursor moves to another record; the table
 * then asks about existing results, converts lengths to metres and stores the row. The wizard
 * reaches the same records through a scripted dialog, which checks its values before they are
 * stored, whereas the table takes what is typed.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/tables/TableMines.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
using MineField = CTableMines;
namespace Tv = Tarvex::TvWin;

// Width is in metres and the angle in degrees, as the model stores them.
GeoMine Mine(const std::string& name, double width, double lowerAngle)
{
    GeoMine m;
    m.SetName(name);
    m.SetPanelWidth(width);
    m.SetLowerAngleOfDraw(lowerAngle);
    return m;
}

class MinesTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.model.GetMines() = {Mine("Panel A", 2, 35), Mine("Panel B", 150, 20)};
        // Millimetres make a missing conversion visible: the width of 2 must show as 2000.00,
        // while an angle of 35 must stay 35.00.
        ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "mm")));
    }

    CFakeTableDocument doc;
    CScriptedDialogs dialogs;
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

TEST_F(MinesTable, ThreeHeaderRowsWithAnglesInDegreesWhateverTheUnits)
{
    CTableMines table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Mine Data");
    EXPECT_EQ(table.HeaderRows(), 3);
    EXPECT_EQ(table.GetTotalFields(), 11);
    EXPECT_EQ(table.GetFieldDefaultText(MineField::kName), "Mine #");
    for (const auto& h : table.HeaderCells())
    {
        // A header cell that starts in row 3 holds a unit. Column 0 is left out, and the two angle
        // columns show degrees whatever length unit is chosen.
        if (h.firstRow == 3 && h.firstCol >= 1)
        {
            const bool angle = h.firstCol == MineField::kLowerAngle || h.firstCol == MineField::kUpperAngle;
            EXPECT_EQ(h.text, angle ? "[\u00B0]" : "[mm]") << h.firstCol;
        }
    }
    EXPECT_EQ(table.GetFieldText(1, MineField::kWidth), "2000.00");
    EXPECT_EQ(table.GetFieldText(1, MineField::kLowerAngle), "35.00");

    ASSERT_TRUE(table.TypeCell(2, MineField::kUpperAngle, "35"));
    ASSERT_TRUE(table.TypeCell(2, MineField::kWidth, "-5"));
    // Leaving row 2 stores both typed cells together. The width of -5 mm becomes -0.005 m, and the
    // angle passes through unchanged.
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_DOUBLE_EQ(doc.model.GetMine(2).GetUpperAngleOfDraw(), 35);
    EXPECT_DOUBLE_EQ(doc.model.GetMine(2).GetPanelWidth(), -0.005) << "the table refuses nothing";
    EXPECT_DOUBLE_EQ(doc.model.GetMine(2).GetLowerAngleOfDraw(), 20) << "untouched cells keep the stored value";
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_EQ(doc.explorer.back(), 13);
    EXPECT_EQ(doc.hints.back().second, 13);
}

TEST_F(MinesTable, ResultsAreAskedAboutOnlyAsARowIsStored)
{
    doc.results = true;
    CTableMines table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, MineField::kName, "Renamed"));
    EXPECT_TRUE(table.ProcessKeys(9, true)) << "Tab asks nothing";
    EXPECT_EQ(doc.confirmCalls, 0);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    prompts.QueueAnswer(Tv::kAnswerCancel);
    // The move itself succeeds even though Cancel refuses the store; the row then shows the stored
    // name again.
    ASSERT_TRUE(table.GotoRecord(2));
    EXPECT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(doc.model.GetMine(1).GetName(), "Panel A") << "Cancel stores nothing";
    EXPECT_EQ(table.GetFieldText(1, MineField::kName), "Panel A");

    // Deleting every mine asks the results question only.
    prompts.Clear();
    // No answer is queued here, and the delete still goes on after its single question.
    ASSERT_TRUE(table.DeleteRows(1, 2));
    EXPECT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(doc.model.NumMines(), 0);
}

TEST_F(MinesTable, ReadOnlyWhileAnAnalysisRuns)
{
    doc.analysisRunning = true;
    CTableMines table(doc);
    table.RegenerateTableView();
    EXPECT_FALSE(table.IsEditable());
    EXPECT_FALSE(table.TypeCell(1, MineField::kWidth, "1"));
    EXPECT_FALSE(table.IsWizardEnabled());
    // The flag is cleared before the hint is sent, so the table finds the new state when it
    // updates.
    doc.analysisRunning = false;
    table.OnUpdate(nullptr, 32848);
    EXPECT_TRUE(table.IsEditable());
    EXPECT_TRUE(table.TypeCell(1, MineField::kWidth, "1"));
}

// The dialog edits a few values of an existing mine, so whatever it does not change has to survive
// the store. The show and label flags are set to known values first to make a loss visible.
TEST_F(MinesTable, WizardStoresDegreesAndKeepsTheDisplayFlags)
{
    GeoMine& hidden = doc.model.GetMine(2);
    hidden.SetShow(false);
    hidden.SetLabel(true);
    CTableMines table(doc);
    table.RegenerateTableView();
    dialogs.mineEdit = [](Groundel::Dialogs::CMineDialogLogic& d) { d.upperAngle = 40; };
    ASSERT_TRUE(table.GotoRecord(2));
    table.OnWizard();
    EXPECT_DOUBLE_EQ(doc.model.GetMine(2).GetUpperAngleOfDraw(), 40);
    EXPECT_DOUBLE_EQ(doc.model.GetMine(2).GetPanelWidth(), 150);
    EXPECT_FALSE(doc.model.GetMine(2).GetShow());
    EXPECT_TRUE(doc.model.GetMine(2).GetLabel());

    // Refused by the dialog's check: nothing stored.
    dialogs.mineEdit = [](Groundel::Dialogs::CMineDialogLogic& d) { d.width = -5; };
    // The cursor is still on mine 2. A negative width that the table's own cell would store is
    // refused by the dialog.
    table.OnWizard();
    EXPECT_DOUBLE_EQ(doc.model.GetMine(2).GetPanelWidth(), 150);

    dialogs.mineEdit = [](Groundel::Dialogs::CMineDialogLogic& d) {
        d.name = "Panel C";
        d.width = 3000;
    };
    // Record 3 is the append row after two mines, so the wizard adds a mine instead of changing
    // one. Its width is given in mm, and 3000 is stored as 3 m.
    ASSERT_TRUE(table.GotoRecord(3));
    table.OnWizard();
    ASSERT_EQ(doc.model.NumMines(), 3);
    EXPECT_EQ(doc.model.GetMine(3).GetName(), "Panel C");
    EXPECT_DOUBLE_EQ(doc.model.GetMine(3).GetPanelWidth(), 3);
    EXPECT_EQ(table.GetTotalRecs(), 3);
}

} // namespace
