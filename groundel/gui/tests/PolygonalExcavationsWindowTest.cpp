// The polygonal excavations dialog on the sample model: both tabs with their grids and the
// plan sketch, the perimeter check that keeps the corners tab, and a declined save that keeps
// the grid edits in the working list.

#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

using namespace Groundel::Dialogs;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

TEST(PolygonalExcavationsWindow, ShowsBothTabsChecksThePerimeterAndKeepsDeclinedGridEdits)
{
    GroundelGuiTest::CProgramSession session("polygonal-excavations");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    const auto stored = doc->Data().GetPolygonalExcavations();
    ASSERT_GE(stored.size(), 1u);
    ASSERT_GE(stored[0].NumCoords(), 3);

    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    Groundel::Tables::Testing::CScriptedDialogs dialogs; // the name box answers Cancel
    const std::size_t faultsBefore = GroundelGuiTest::ToolkitFaults().size();
    auto* dialog = new CDlgPolygonalExcavations(session.Frame(), *doc, CPolygonalExcavation(), 0, false);
    dialog->Show();
    GroundelGuiTest::PumpEvents({}, 400);
    EXPECT_EQ(GroundelGuiTest::ToolkitFaultsSince(faultsBefore), std::vector<std::string>{})
        << "the grid of the tab not shown has room for its scroll bars";
    auto* ref = dynamic_cast<wxStaticText*>(dialog->FindWindow(kIdPolyRef));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetLabel(), "1");
    auto* names = dynamic_cast<wxChoice*>(dialog->FindWindow(kIdCircNames));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetStringSelection().utf8_string(), stored[0].GetName());
    EXPECT_EQ(dialog->CornerGrid().GetTotalRecs(), stored[0].NumCoords());
    EXPECT_EQ(dialog->CornerGrid().GetTotalFields(),
              doc->Data().GetReEntrantCornerOptions().GetReEntrantCornerSmoothing() ? 14 : 12);
    GroundelGuiTest::SaveScreenshot(dialog, "polygonal-excavations-corners.png");

    ASSERT_TRUE(dialog->SwitchTab(1));
    GroundelGuiTest::PumpEvents({}, 300);
    EXPECT_EQ(dialog->Tabs()->GetSelection(), 1);
    EXPECT_EQ(dialog->CurveGrid().GetTotalRecs(), stored[0].NumCoords());
    GroundelGuiTest::SaveScreenshot(dialog, "polygonal-excavations-sides.png");

    // A curve chosen in the sides grid reaches the working list at once.
    const int side1Horizontal = stored[0].GetExcavationCorner(1).GetGMCurve(HORIZONTAL);
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    auto& curves = dialog->CurveGrid();
    ASSERT_TRUE(curves.TypeCell(1, 6, curves.Field(6).choices.at(8)));
    EXPECT_EQ(dialog->Excavations()[0].GetExcavationCorner(1).GetGMCurve(HORIZONTAL), 8);
    EXPECT_EQ(dialog->Excavations()[0].GetExcavationCorner(1).GetGMCurve(VERTICAL), 9) << "its CIRIA partner";
    EXPECT_TRUE(dialog->Changed());

    // Deleting corners down to two: the sides tab refuses to open.
    ASSERT_TRUE(dialog->SwitchTab(0));
    auto& corners = dialog->CornerGrid();
    ASSERT_TRUE(corners.DeleteRows(3, corners.GetTotalRecs()));
    EXPECT_EQ(dialog->Excavations()[0].NumCoords(), 2);
    prompts.Clear();
    EXPECT_FALSE(dialog->SwitchTab(1));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kPerimeterTooShort});
    EXPECT_EQ(dialog->Tabs()->GetSelection(), 0);

    // Declining the save question before New stores nothing in the model, and the grids'
    // edits stay in the working list, where OK would store them.
    ASSERT_TRUE(corners.InsertRows(3, 1));
    ASSERT_TRUE(corners.TypeCell(3, 1, "1"));
    ASSERT_TRUE(corners.TypeCell(3, 2, "1"));
    ASSERT_TRUE(corners.TypeCell(3, 3, std::to_string(stored[0].GetMaxBaseLevel())));
    ASSERT_TRUE(corners.ForceSaveRec());
    prompts.Clear();
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    dialog->OnNew();
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kSavePolygonalQuestion});
    EXPECT_EQ(dialog->Excavations()[0].NumCoords(), 3);
    EXPECT_EQ(dialog->Excavations()[0].GetExcavationCorner(1).GetGMCurve(HORIZONTAL), 8);
    EXPECT_EQ(dialog->CornerGrid().GetTotalRecs(), 3);
    EXPECT_FALSE(dialog->Changed()) << "the question clears the flag";
    const auto& model = doc->Data().GetPolygonalExcavations()[0];
    EXPECT_EQ(model.NumCoords(), stored[0].NumCoords()) << "model untouched";
    EXPECT_EQ(model.GetExcavationCorner(1).GetGMCurve(HORIZONTAL), side1Horizontal);
    dialog->Destroy();
    GroundelGuiTest::PumpEvents({}, 100);
}
