// Export Charts in the program: the three dialogs in turn, the folder chooser, the progress
// window, and the files of an analysed sample model in each image format.

#include "groundel/testsupport/DialogDriving.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/dialogs/ChartExportDialogs.h"
#include "groundel/core/dialogs/ChartDialogs.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{
// The export filter's utility and rail box.
constexpr int kUtilityRailFilterBox = Groundel::Cmd::WxId(33381);
// The export filter's building box.
constexpr int kBuildingFilterBox = Groundel::Cmd::WxId(33378);
// The paths dialog's Flat preset.
constexpr int kFlatPathsButton = Groundel::Cmd::WxId(33361);
} // namespace

namespace fs = std::filesystem;
using GroundelGuiTest::PressButton;
using GroundelGuiTest::WhenDialogShown;

namespace
{
// Carries one export run between the test and the dialog handlers: the test fills in the format
// and the screenshot wish, and the handlers write back what they saw in the file paths dialog. It
// has to live until the export command has returned.
struct SExportRun
{
    // Position in the settings dialog's format list, which is also the index into the test's
    // extensions: 0 is .jpg, 1 is .bmp, 2 is .wmf.
    int format = 0;
    bool screenshots = false;
    std::string sample;
    bool statusBarShownDuringPaths = false;
};

// Drives the three dialogs of one run: every chart kind, all stages, the chosen format, Deep.
// The scripts outlive this call (they run from timers once each dialog is up), so they hold
// the run by pointer, never a reference to a reference.
void Script(SExportRun& target)
{
    SExportRun* run = &target;
    // The handlers are nested because the dialogs follow one another: each registers the handler
    // of the next dialog before it presses OK, as that press is what lets the next one come up.
    WhenDialogShown<CDlgChartExportSelections>(
        [run](CDlgChartExportSelections& dialog)
        {
            if (auto* stages = dynamic_cast<wxChoice*>(dialog.FindWindow(1076)))
            {
                // The stages are counted from 0, so the index NumStages() is the entry after the
                // last single stage: with 5 stages they take 0 to 4, and 5 is picked.
                stages->SetSelection(dialog.NumStages());
            }
            if (run->screenshots)
            {
                dialog.Tree().ExpandAll();
                GroundelGuiTest::SaveScreenshot(&dialog, "chart-export-selections.png");
            }
            WhenDialogShown<CDlgChartExportSettings>(
                [run](CDlgChartExportSettings& settings)
                {
                    if (auto* format = dynamic_cast<wxChoice*>(settings.FindWindow(1077)))
                    {
                        format->SetSelection(run->format);
                    }
                    if (run->screenshots)
                    {
                        GroundelGuiTest::SaveScreenshot(&settings, "chart-export-settings.png");
                    }
                    WhenDialogShown<CDlgChartExportFilePaths>(
                        [run](CDlgChartExportFilePaths& paths)
                        {
                            run->sample = paths.SampleText();
                            if (auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow()))
                            {
                                // Read while the paths dialog is still open, since the sample path
                                // is shown in the main frame's status bar during that time.
                                run->statusBarShownDuringPaths = frame->GetStatusBar() && frame->GetStatusBar()->IsShown();
                            }
                            if (run->screenshots)
                            {
                                GroundelGuiTest::SaveScreenshot(&paths, "chart-export-file-paths.png");
                            }
                            PressButton(paths, wxID_OK);
                        });
                    PressButton(settings, wxID_OK);
                });
            PressButton(dialog, wxID_OK);
        });
}

// Counts regular files at any depth below the folder. The extension is compared with its dot and
// in exact case, so ".jpg" does not count "a.JPG", and a folder that does not exist makes the
// iterator throw.
int FilesWithExtension(const fs::path& folder, const std::string& extension)
{
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        count += entry.is_regular_file() && entry.path().extension() == extension ? 1 : 0;
    }
    return count;
}
} // namespace

// The model is solved once and exported three times, each run with its own folder, prompts and
// script, so that no count or message carries over from one format to the next.
TEST(ChartExportCommand, WritesEveryChartOfAnAnalysedModelInEachFormat)
{
    GroundelGuiTest::CProgramSession program("chart-export");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();

    const char* extensions[] = {".jpg", ".bmp", ".wmf"};
    for (int format = 0; format < 3; ++format)
    {
        // Separate folders out0, out1 and out2 keep each file count to its own run.
        const fs::path out = program.Home() / ("out" + std::to_string(format));
        fs::create_directories(out);
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        // Queued before the command starts, as the folder chooser takes its answer from here
        // instead of waiting for a user.
        prompts.QueuePath(out.string());
        SExportRun run;
        run.format = format;
        // The picture names are fixed, so later runs would only overwrite the ones taken in the
        // first.
        run.screenshots = format == 0;
        Script(run);
        // Emptied just before the command, so that the export event found at the end belongs to
        // this run and not to an earlier format.
        Tarvex::TvWin::ClearLoggedEvents();
        // The checks below read the folder straight away and so rely on the export being finished
        // when this returns.
        program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kExportCharts));

        ASSERT_FALSE(prompts.Records().empty());
        EXPECT_EQ(prompts.Records().front().text, "Select the location");
        const std::vector<std::string> messages = prompts.MessageTexts();
        // Has to stop the test on failure, because messages[0] is read below.
        ASSERT_EQ(messages.size(), 1u);
        const int files = FilesWithExtension(out, extensions[format]);
        EXPECT_GT(files, 10);
        // Ties the number reported to the user to the files really found on disk; with 40 files
        // the text must begin with "40 charts".
        EXPECT_EQ(messages[0], std::to_string(files) + " charts exported successfully");
        EXPECT_TRUE(fs::is_directory(out / "Charts" / "ST0" / "SB" / "SB1"));
        EXPECT_TRUE(fs::is_directory(out / "Charts" / "ST4"));
        // The sample path names the nested folders one by one, stage, kind, building and chart,
        // before the file name, and ends in the extension picked in the settings dialog.
        EXPECT_EQ(run.sample, "Sample file path: " + out.string() +
                                  "/Charts/ST0/GB/GB7/BT/GB7 High Street - Building Damage Interaction T4 O2 H2 US4" +
                                  extensions[format]);
        EXPECT_TRUE(run.statusBarShownDuringPaths);
        const std::vector<std::string> events = Tarvex::TvWin::LoggedEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), "file::export::charts"), events.end());
    }
}

// The three dialogs one by one: only OK and Cancel; the skip lists follow their boxes and OK
// hands back the filter; a side outside 10 to 2000 keeps the settings open; the file paths
// show their sample in a status bar that was hidden and is hidden again, and refuse all
// stages without a stage index.
TEST(ChartExportDialogs, HandlersOfTheThreeDialogs)
{
    GroundelGuiTest::CProgramSession program("chart-export-dialogs");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    // Begins false, so a handler that finds a control missing fails the check later.
    bool listsFollowBoxes = false;
    WhenDialogShown<CDlgChartExportSelections>(
        [&](CDlgChartExportSelections& dialog)
        {
            EXPECT_EQ(dialog.FindWindow(wxID_HELP), nullptr);
            auto* utilityRail = dynamic_cast<wxCheckBox*>(dialog.FindWindow(kUtilityRailFilterBox));
            auto* building = dynamic_cast<wxCheckBox*>(dialog.FindWindow(kBuildingFilterBox));
            auto* levels = dynamic_cast<wxChoice*>(dialog.FindWindow(1077));
            auto* categories = dynamic_cast<wxChoice*>(dialog.FindWindow(1078));
            // Cancelling lets ShowModal return, so a missing control shows up as a failed
            // assertion instead of a dialog that waits for ever.
            if (!utilityRail || !building || !levels || !categories)
            {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            // The starting state: both boxes off, both lists grey but already holding their
            // default entries.
            listsFollowBoxes = !levels->IsEnabled() && !categories->IsEnabled() &&
                               levels->GetStringSelection() == "Limit" &&
                               categories->GetStringSelection() == "Cat. 4 (Severe)";
            GroundelGuiTest::ToggleBox(building);
            // Checked between the two toggles, with only the building box on, to prove that each
            // list follows its own box and not just either of them.
            listsFollowBoxes = listsFollowBoxes && categories->IsEnabled() && !levels->IsEnabled();
            GroundelGuiTest::ToggleBox(utilityRail);
            listsFollowBoxes = listsFollowBoxes && levels->IsEnabled();
            levels->SetSelection(0);
            categories->SetSelection(1);
            PressButton(dialog, wxID_OK);
        });
    CDlgChartExportSelections selections(doc->Data(), program.Frame());
    // The filter members are read after the dialog has closed; they stay valid because the dialog
    // object lives on the stack of this test.
    ASSERT_EQ(selections.ShowModal(), wxID_OK);
    EXPECT_TRUE(listsFollowBoxes);
    EXPECT_FALSE(selections.m_filter.bIgnoreAllZero);
    EXPECT_TRUE(selections.m_filter.bIgnoreUtilityRailBelow);
    EXPECT_TRUE(selections.m_filter.bIgnoreBuildingBelow);
    EXPECT_EQ(selections.m_filter.iCriterion, 0);
    // The list position and the stored category differ by one: position 1 was selected and 2 is
    // handed back, whereas the criterion above equals its position.
    EXPECT_EQ(selections.m_filter.iDamageCategory, 2);
    EXPECT_FALSE(selections.m_codes.empty());

    // The sides are kept as text, the way a user types them, so that a value such as "12.5"
    // reaches the dialog's own parsing.
    struct SideCase
    {
        const char* width;
        const char* height;
        bool accepted;
    };
    // The cases sit on the edges: 9 is one below the lower limit, 2001 one above the upper, 12.5
    // lies within the range but is not a whole number, and 10 by 2000 shows that both limits
    // themselves are accepted.
    const SideCase sides[] = {{"9", "500", false}, {"1000", "2001", false}, {"12.5", "500", false},
                              {"10", "2000", true}};
    for (const SideCase& c : sides)
    {
        // Without this the message of a refused case would still be there when the next one is
        // compared.
        prompts.Clear();
        bool stayedOpen = false;
        WhenDialogShown<CDlgChartExportSettings>(
            [&](CDlgChartExportSettings& dialog)
            {
                EXPECT_EQ(dialog.FindWindow(wxID_HELP), nullptr);
                auto* width = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(31994));
                auto* height = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(31995));
                if (width && height)
                {
                    width->ChangeValue(c.width);
                    // ChangeValue, unlike SetValue, sends no text event, so the values are judged
                    // when OK is pressed.
                    height->ChangeValue(c.height);
                    PressButton(dialog, wxID_OK);
                }
                // Still modal after OK means that the sides were refused.
                stayedOpen = dialog.IsModal();
                if (stayedOpen)
                {
                    // A refused dialog would keep ShowModal below from returning, so the handler
                    // closes it.
                    dialog.EndModal(wxID_CANCEL);
                }
            });
        CDlgChartExportSettings settings(program.Frame());
        const int answer = settings.ShowModal();
        EXPECT_EQ(answer == wxID_OK, c.accepted) << c.width << " x " << c.height;
        EXPECT_EQ(stayedOpen, !c.accepted) << c.width << " x " << c.height;
        EXPECT_EQ(prompts.MessageTexts(), c.accepted ? std::vector<std::string>{}
                                                     : std::vector<std::string>{Groundel::Dialogs::kImageSideMessage})
            << c.width << " x " << c.height;
        if (c.accepted)
        {
            EXPECT_EQ(settings.m_iWidth, 10);
            EXPECT_EQ(settings.m_iHeight, 2000);
        }
    }

    wxStatusBar* bar = program.Frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // Hidden first, so that the dialog has to show the bar itself and put it back afterwards.
    bar->Hide();
    // Hiding a status bar does not lay the frame out again by itself; the size event does.
    program.Frame()->SendSizeEvent();
    prompts.Clear();
    std::vector<std::string> samples;
    bool shownWhileOpen = false;
    bool refusedAndOpen = false;
    WhenDialogShown<CDlgChartExportFilePaths>(
        [&](CDlgChartExportFilePaths& dialog)
        {
            EXPECT_EQ(dialog.FindWindow(wxID_HELP), nullptr);
            shownWhileOpen = bar->IsShown();
            // Three samples are collected in order: as the dialog opens, after the Flat preset,
            // and after the box is toggled. The comparison below depends on this order.
            samples.push_back(bar->GetStatusText(0).utf8_string());
            PressButton(dialog, kFlatPathsButton); // Flat
            samples.push_back(bar->GetStatusText(0).utf8_string());
            GroundelGuiTest::ToggleBox(&dialog.Box(10)); // no stage index in the file name: the stages are not told apart
            samples.push_back(bar->GetStatusText(0).utf8_string());
            PressButton(dialog, wxID_OK);
            // The refusal has to leave the dialog open, and the Cancel that follows is what really
            // closes it.
            refusedAndOpen = dialog.IsModal();
            PressButton(dialog, wxID_CANCEL);
        });
    {
        // The inner block destroys the dialog before the status bar is looked at again, so the
        // check covers both its closing and its destruction.
        CDlgChartExportFilePaths paths({112}, "/out", ".jpg", -1, program.Frame(), program.Frame());
        EXPECT_EQ(paths.ShowModal(), wxID_CANCEL);
    }
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_FALSE(bar->IsShown()) << "hidden again as it was";
    const std::string tail = "High Street - Building Damage Interaction T4 O2 H2 US4.jpg";
    // Flat turns the folders into one name: "ST0/GB/GB7/BT/GB7 ..." becomes "ST0 GB7 ...". Without
    // the stage index only "ST" is left of "ST0", so all stages would share one file name, which
    // is why OK is refused.
    EXPECT_EQ(samples, (std::vector<std::string>{"Sample file path: /out/Charts/ST0/GB/GB7/BT/GB7 " + tail,
                                                 "Sample file path: /out/ST0 GB7 " + tail,
                                                 "Sample file path: /out/ST GB7 " + tail}));
    EXPECT_TRUE(refusedAndOpen);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Groundel::Dialogs::kStagesOverwriteMessage});
    bar->Show();
    program.Frame()->SendSizeEvent();
}

namespace
{
class ChartExportTreeJourney : public GroundelJourney::CJourneyTest
{
};

using GroundelJourney::TreeChildren;
using GroundelJourney::TreeItemPart;

// The first group whose children are all leaves, at least two of them.
wxTreeItemId GroupOfLeaves(wxTreeCtrl& tree, const wxTreeItemId& node)
{
    // The search goes depth first and tests a node before its children, so the topmost fitting
    // group on the first branch that has one is returned.
    const std::vector<wxTreeItemId> children = TreeChildren(&tree, node);
    // The size test is needed as none_of is true for an empty list, which would make a lone leaf
    // count as a group. Two leaves also let one lose its mark while another keeps it.
    if (children.size() >= 2 &&
        std::none_of(children.begin(), children.end(), [&](const auto& c) { return tree.ItemHasChildren(c); }))
    {
        return node;
    }
    for (const wxTreeItemId& child : children)
    {
        if (const wxTreeItemId found = GroupOfLeaves(tree, child); found.IsOk())
        {
            return found;
        }
    }
    // An invalid id tells the caller, through IsOk, that nothing below this node fits.
    return {};
}
} // namespace

// The selection tree under the user's mouse: a click on a box passes the mark down and up, a
// click on a node's text only selects it.
TEST_F(ChartExportTreeJourney, ABoxClickPassesItsMarkOnAndATextClickOnlySelects)
{
    GroundelGuiTest::CProgramSession program("chart-export-tree");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    Watch();
    auto* dialog = new CDlgChartExportSelections(doc->Data(), program.Frame());
    dialog->TransferDataToWindow();
    // Shown without a modal loop, so the test body keeps running and can click and check by turns.
    dialog->Show();
    wxTreeCtrl& tree = dialog->Tree();
    // Clicks need a position on the screen, and items inside a collapsed node have none.
    tree.ExpandAll();
    GroundelGuiTest::PumpEvents({}, 500);
    const wxTreeItemId group = GroupOfLeaves(tree, tree.GetRootItem());
    ASSERT_TRUE(group.IsOk());
    const std::vector<wxTreeItemId> leaves = TreeChildren(&tree, group);
    // A mark is a tick (1) or, where only some items below are ticked, the third state (2).
    const auto checked = [&tree](const wxTreeItemId& item) { return tree.GetItemState(item) != 0; };
    const auto partly = [&tree](const wxTreeItemId& item) { return tree.GetItemState(item) == 2; };
    // The steps below start from a full set of marks; the first two leaves exist because
    // GroupOfLeaves asks for at least two.
    ASSERT_TRUE(checked(group) && checked(leaves[0]) && checked(leaves[1])) << "every node starts checked";
    GroundelJourney::CUser user;

    const wxPoint firstBox = TreeItemPart(&tree, leaves[0], wxTREE_HITTEST_ONITEMSTATEICON);
    ASSERT_NE(firstBox, wxDefaultPosition);
    user.Click(&tree, firstBox);
    EXPECT_FALSE(checked(leaves[0])) << "the box of the clicked leaf keeps its mark";
    // The group is now in state 2, which counts as checked because it is not 0, and partly tells
    // it from a full tick. The root, further up, must show the same.
    EXPECT_TRUE(checked(group)) << "a group with a checked leaf lost its mark";
    EXPECT_TRUE(partly(group));
    EXPECT_TRUE(partly(tree.GetRootItem())) << "the root looks as if everything were ticked";
    // A click on the box selects the item as well as changing its mark.
    EXPECT_EQ(tree.GetSelection(), leaves[0]);

    // The group is partly ticked at this point, and the click clears it and its leaves instead of
    // completing the tick.
    user.Click(&tree, TreeItemPart(&tree, group, wxTREE_HITTEST_ONITEMSTATEICON));
    EXPECT_FALSE(checked(group));
    for (const wxTreeItemId& leaf : leaves)
    {
        EXPECT_FALSE(checked(leaf)) << "unchecking a group leaves a leaf below it checked";
    }
    // The position found earlier is used again, which holds only while the tree has neither
    // scrolled nor collapsed since.
    user.Click(&tree, firstBox);
    EXPECT_TRUE(checked(leaves[0]));
    EXPECT_TRUE(checked(group)) << "checking a leaf leaves its group unchecked";
    // The mark passes up to the group but not across to the other leaves, so the group is partly
    // ticked again, as the last checks confirm.
    EXPECT_FALSE(checked(leaves[1]));

    const wxPoint secondText = TreeItemPart(&tree, leaves[1], wxTREE_HITTEST_ONITEMLABEL);
    ASSERT_NE(secondText, wxDefaultPosition);
    user.Click(&tree, secondText);
    EXPECT_EQ(tree.GetSelection(), leaves[1]);
    EXPECT_FALSE(checked(leaves[1])) << "a click on the text changed the mark";
    EXPECT_TRUE(checked(leaves[0]));
    EXPECT_TRUE(checked(group));
    EXPECT_TRUE(partly(group));
    GroundelJourney::Snap(dialog, "chart-export-tree-clicked");
    // The dialog was created with new and wx deletes a destroyed top level window later, from the
    // event loop, so events are pumped once more before the session ends.
    dialog->Destroy();
    GroundelGuiTest::PumpEvents({}, 200);
}
