// The Graphics Settings sheet on the sample model: its pages, Apply without the displacement
// page ever opened, and pictures of the Elements and Displacement Locations pages.

#include "groundel/app/core/ViewHints.h"
#include "groundel/dialogs/GraphicsSettingsSheet.h"
#include "TestPaths.h"
#include "groundel/tests/gui/GuiTestSupport.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/gui/controls/DispTreeCtrl.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bookctrl.h>

TEST(GraphicsSettingsSheet, AppliesOnlyWhatWasShownAndDrawsItsPages)
{
    ::setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char program[] = "groundel";
    char* argv[] = {program, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    {
        GroundelData model;
        Tarvex::Data::CHistory history;
        Tarvex::Data::CUnit units;
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Open(std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd",
                                              {model, history, units}, messages));
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        const auto before = model.GetGraphicSettings();
        std::vector<long> hints;
        auto* sheet = new CPropertySheet3DGraphics(nullptr, model, units, ~0u, [&](long h) { hints.push_back(h); });
        sheet->SetPosition(wxPoint(30, 30));
        sheet->Show();
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageCount(), 3u);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-elements.png");

        // Apply while only the elements page was seen: the displacement settings stay.
        ASSERT_TRUE(sheet->Apply());
        EXPECT_EQ(hints, std::vector<long>{Groundel::kHintGraphicSettingsApplied});
        EXPECT_EQ(model.GetGraphicSettings().GetContourStyle(), before.GetContourStyle());
        EXPECT_EQ(model.GetGraphicSettings().GetResultType(), before.GetResultType());
        EXPECT_FALSE(sheet->Displacements()->Rules().shown);

        sheet->GetBookCtrl()->SetSelection(1);
        GroundelGuiTest::PumpEvents({}, 300);
        EXPECT_TRUE(sheet->Displacements()->Rules().shown);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-displacements.png");
        sheet->GetBookCtrl()->SetSelection(2);
        GroundelGuiTest::PumpEvents({}, 200);
        GroundelGuiTest::SaveScreenshot(sheet, "graphics-general.png");

        sheet->Defaults();
        EXPECT_EQ(hints.back(), Groundel::kHintGraphicSettingsReset);
        EXPECT_EQ(model.GetGraphicSettings().GetLabelStyle(), Tarvex::Data::CGraphicSettings().GetLabelStyle());
        sheet->Destroy();
        GroundelGuiTest::PumpEvents({}, 100);
    }
    wxEntryCleanup();
}
