// The utility tables as a user reaches them: each opened by its command on a sample model, a
// row typed, the model checked; pictures of the specific utilities and acceptance criteria
// tables and of the specific utility dialog.

#include "groundel/base/CommandIds.h"
#include "TestPaths.h"
#include "groundel/base/GroundelDoc.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/dialogs/UtilityDialogs.h"
#include "groundel/tables/TableGrid.h"
#include "groundel/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"
#include "groundel/tables/TableGrid.h"
#include "groundel/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

// The blocks build on each other, so their order matters: the dimension and the criteria typed
// first are named by the specific utility's row, and the row numbers d, c, s and g pick what the
// dialogs at the end show. Each new row is typed one past the last, then left by going to record
// 1, and only after that is the model read.
TEST(UtilityTablesWindow, OpenByTheirCommandsAndTakeTypedRows)
{
    // The session works on its own copy of the sample.
    GroundelGuiTest::CProgramSession session("utility-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question, nothing modal
    // Declared after `prompts`, so it is destroyed first and the scripted prompts outlive the
    // scope that was given them.
    Tarvex::TvWin::CPromptScope scope(prompts);
    // wxImage starts with the BMP handler alone; the PNG one must be registered before a picture
    // can be written as .png.
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();

    // Utility dimensions: a new section typed.
    auto* dimensions = GroundelGuiTest::OpenTableByCommand(session, 31677, "CTableUtilitiesDimensions");
    // OpenTableByCommand ends in a dynamic_cast, so an empty slot or a view of another class comes
    // back as null; the ASSERT ends the test before Table() is called on it.
    ASSERT_NE(dimensions, nullptr);
    EXPECT_EQ(dimensions->ViewTitle(), "Utility Dimensions");
    auto& dimensionTable = *dimensions->Table();
    // Records count from 1, so the count plus one is the new row: with 2 dimensions in the sample,
    // d is 3.
    const int d = model.NumUtilityDimensions() + 1;
    ASSERT_TRUE(dimensionTable.TypeCell(d, 1, "DN 225 trunk"));
    ASSERT_TRUE(dimensionTable.GotoRecord(1));
    ASSERT_EQ(model.NumUtilityDimensions(), d);
    EXPECT_EQ(model.GetUtilityDimension(d).GetName(), "DN 225 trunk");

    // Acceptance criteria: a new set typed, its tensile strain switched off.
    auto* criteria = GroundelGuiTest::OpenTableByCommand(session, 31678, "CTableAcceptanceCriteria");
    ASSERT_NE(criteria, nullptr);
    auto& criteriaTable = *criteria->Table();
    const int c = model.NumAcceptanceCriteria() + 1;
    ASSERT_TRUE(criteriaTable.TypeCell(c, 1, "Clay, spigot joints"));
    // Column 10 is the switch behind IsAllowableStrain_Tension_Used(), and the text "No" must
    // arrive there as false.
    ASSERT_TRUE(criteriaTable.TypeCell(c, 10, "No"));
    ASSERT_TRUE(criteriaTable.GotoRecord(1));
    PumpEvents({}, 300);
    ASSERT_EQ(model.NumAcceptanceCriteria(), c);
    EXPECT_FALSE(model.GetAcceptanceCriteria(c).IsAllowableStrain_Tension_Used());
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(criteria->Grid(), "acceptance-criteria-table.png"));

    // Specific utilities: a new pipe on the new section and criteria.
    auto* specific = GroundelGuiTest::OpenTableByCommand(session, 31680, "CTableSpecificUtilities");
    ASSERT_NE(specific, nullptr);
    auto& specificTable = *specific->Table();
    const int s = model.NumSpecificUtilities() + 1;
    ASSERT_TRUE(specificTable.TypeCell(s, 1, "Water main"));
    // The cell takes the section's name while the model keeps its number, so "DN 225 trunk" has to
    // come back as d below. The criteria cell works the same way with c.
    ASSERT_TRUE(specificTable.TypeCell(s, 4, "DN 225 trunk"));
    ASSERT_TRUE(specificTable.TypeCell(s, 5, "Clay, spigot joints"));
    ASSERT_TRUE(specificTable.TypeCell(s, 13, "25"));
    ASSERT_TRUE(specificTable.GotoRecord(1));
    PumpEvents({}, 300);
    ASSERT_EQ(model.NumSpecificUtilities(), s);
    EXPECT_EQ(model.GetSpecificUtility(s).GetDimension(), d);
    EXPECT_EQ(model.GetSpecificUtility(s).GetCriteria(), c);
    // The typed 25 is in the document's display unit and the model holds it divided by the
    // conversion factor: with a factor of 1000 it would be stored as 0.025.
    EXPECT_DOUBLE_EQ(model.GetSpecificUtility(s).GetLineEnd(), 25 / doc->Files().m_units.Conversion(Tarvex::dimLength));
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(specific->Grid(), "specific-utilities-table.png"));

    // Generic utilities: a new one typed.
    auto* generic = GroundelGuiTest::OpenTableByCommand(session, 31729, "CTableGenericUtilities");
    ASSERT_NE(generic, nullptr);
    auto& genericTable = *generic->Table();
    const int g = model.NumGenericUtilities() + 1;
    ASSERT_TRUE(genericTable.TypeCell(g, 1, "Sewer"));
    ASSERT_TRUE(genericTable.TypeCell(g, 9, "15"));
    ASSERT_TRUE(genericTable.GotoRecord(1));
    ASSERT_EQ(model.NumGenericUtilities(), g);
    EXPECT_EQ(model.GetGenericUtility(g).GetDispPoints(), 15);
    // Asks for at least one undo entry from all the typing above, not for one per row.
    EXPECT_GT(doc->UndoManager().NumEntries(), 0);

    {
        Groundel::Dialogs::CSpecificUtilityDialogLogic logic(s, model.GetSpecificUtility(s), model,
                                                            doc->Files().m_units);
        // Shown with Show() rather than ShowModal(), so the test goes on running and can look at
        // the controls. wxWidgets windows live on the heap and are ended with Destroy(), not
        // delete.
        auto* dialog = new Groundel::Dialogs::CDlgUtilityData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 600);
        // The cells typed gave a name, a section, criteria and a line end, and none chose a
        // polyline, so the dialog is expected to offer the line and to grey out the polyline and
        // the line length.
        EXPECT_TRUE(dialog->FindWindow(Groundel::Dialogs::kIdUtilityLine)->IsEnabled());
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdUtilityPolyline)->IsEnabled());
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdUtilityLineLength)->IsEnabled());
        auto* dimension = wxDynamicCast(dialog->FindWindow(Groundel::Dialogs::kIdUtilityDimension), wxChoice);
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimension->GetStringSelection(), "DN 225 trunk");
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "utility-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CAccCriteriaDialogLogic logic(c, model.GetAcceptanceCriteria(c), doc->Files().m_units);
        auto* dialog = new Groundel::Dialogs::CDlgAccCriteriaParametersData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        // The same "No" typed into the criteria table, seen from the dialog: the box for the limit
        // is greyed out.
        EXPECT_FALSE(dialog->FindWindow(1069)->IsEnabled()) << "the tensile strain is not used";
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "acceptance-criteria-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CGenericUtilityDialogLogic logic(g, model.GetGenericUtility(g), model,
                                                           doc->Files().m_units);
        auto* dialog = new Groundel::Dialogs::CDlgGenericUtilityData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "generic-utility-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        // This dialog takes plain values instead of a logic object, so what it shows does not
        // depend on the rows typed above.
        Groundel::Dialogs::SUtilityDimensionDialogData data{"1", "DN 150", 150, 6, "mm"};
        auto* dialog = new Groundel::Dialogs::CDlgUtilityDimension(session.Frame(), data);
        dialog->Show();
        auto* options = new Groundel::Dialogs::CDlgUtilityStrainCalcOptions(session.Frame(), true);
        options->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "utility-dimension-dialog.png").IsOk());
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(options, "utility-strain-options-dialog.png").IsOk());
        // Nothing was clicked, so this is the `true` given to the constructor coming back.
        EXPECT_TRUE(options->Neglect());
        dialog->Destroy();
        options->Destroy();
    }
    // Destroy() on a top-level window only queues its deletion; handling events once more lets the
    // dialogs go before the session ends.
    PumpEvents({}, 200);
}
