// The chart choice dialogs that a plan-view pick opens, on the program's document: what each
// greys, the building's resets, and what OK and Cancel hand back.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/gui/dialogs/ChartChoiceDialogs.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/radiobut.h>

using GroundelGuiTest::ClickRadio;
using GroundelGuiTest::PressButton;
using GroundelGuiTest::WhenDialogShown;

// Each choice function runs its dialog modally and returns only when it closes, so the handler
// that checks and answers the dialog is registered before the call. The handler looks at which
// buttons are enabled, clicks, and ends the dialog; the test then compares the returned flag and
// the button positions written to the two shared out variables. The document is solved first
// because the choices are made on its results, and the scripted prompts stay in scope throughout
// to catch the one warning.
TEST(ChartChoiceDialogs, GreyWhatDoesNotApplyAndHandBackThePositions)
{
    GroundelGuiTest::CProgramSession program("chart-choice");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    // A generic building shown by building: the displacement warning, then tensile strain.
    WhenDialogShown<CDlgBuildingResultsChartSelection>(
        [](CDlgBuildingResultsChartSelection& dialog)
        {
            EXPECT_TRUE(dialog.ByButton(0).IsEnabled());
            EXPECT_FALSE(dialog.ResultButton(2).IsEnabled());
            // This one click has three effects checked here and below: the warning is raised, the
            // result moves to button 2, and button 0 goes grey.
            ClickRadio(dialog.ByButton(1));
            EXPECT_TRUE(dialog.ResultButton(2).GetValue());
            EXPECT_FALSE(dialog.ResultButton(0).IsEnabled());
            GroundelGuiTest::SaveScreenshot(&dialog, "chart-choice-building.png");
            PressButton(dialog, wxID_OK);
        });
    // Starting at -1, which is no button position, shows that the call itself wrote both values.
    int result = -1, arrangement = -1;
    EXPECT_TRUE(Groundel::Dialogs::ChooseBuildingResultsChart(program.Frame(), *doc, true, result, arrangement));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(arrangement, 1);
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Displacement charts are inappropriate for display 'by Building' for Generic "
                                       "Buildings.\n\nThe result type will be reset."});

    // A specific building: no "By" group.
    WhenDialogShown<CDlgBuildingResultsChartSelection>(
        [](CDlgBuildingResultsChartSelection& dialog)
        {
            EXPECT_FALSE(dialog.ByButton(0).IsEnabled());
            ClickRadio(dialog.ResultButton(1));
            PressButton(dialog, wxID_OK);
        });
    // The variables still hold 2 and 1 from the call before, so the 1 and 0 expected next can only
    // come from this dialog, with the arrangement back at 0 although its group is grey.
    EXPECT_TRUE(Groundel::Dialogs::ChooseBuildingResultsChart(program.Frame(), *doc, false, result, arrangement));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(arrangement, 0);

    // The gas main is continuous: no pullout, no rotation. Cancel opens nothing.
    WhenDialogShown<CDlgUtilityResultsChartSelection>(
        [](CDlgUtilityResultsChartSelection& dialog)
        {
            EXPECT_FALSE(dialog.ResultButton(1).IsEnabled());
            EXPECT_FALSE(dialog.ResultButton(2).IsEnabled());
            EXPECT_TRUE(dialog.ResultButton(3).IsEnabled());
            EXPECT_TRUE(dialog.ByButton(1).IsEnabled());
            GroundelGuiTest::SaveScreenshot(&dialog, "chart-choice-utility.png");
            // Ends the modal loop directly with the cancel code, which the function has to turn
            // into false.
            dialog.EndModal(wxID_CANCEL);
        });
    EXPECT_FALSE(Groundel::Dialogs::ChooseUtilityResultsChart(program.Frame(), *doc, true, 1, result, arrangement));

    // The branch line has results at the first stage.
    WhenDialogShown<CDlgRailTrackResultsChartSelection>(
        [](CDlgRailTrackResultsChartSelection& dialog)
        {
            EXPECT_TRUE(dialog.ResultButton(0).IsEnabled());
            EXPECT_TRUE(dialog.ResultButton(0).GetValue());
            GroundelGuiTest::SaveScreenshot(&dialog, "chart-choice-rail-track.png");
            ClickRadio(dialog.ResultButton(3));
            PressButton(dialog, wxID_OK);
        });
    // The rail track choice has no arrangement to hand back, only the position of the result
    // button, here 3 after the click.
    EXPECT_TRUE(Groundel::Dialogs::ChooseRailTrackResultsChart(program.Frame(), *doc, 1, 1, result));
    EXPECT_EQ(result, 3);
}
