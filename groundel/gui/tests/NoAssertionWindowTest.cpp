// Ordinary clicks raise no wx assertion: the harness turns one into a failure, the report's
// right-click shows its own menu once and runs its commands, the ribbon's drop-down lists (the
// looks, the quick font of the report in front) choose by keyboard, and every file dialog of the
// File menu comes up with flags and a wildcard that wx accepts.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/report/ResultsView.h"
#include "tvwin/ModelDoc.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace
{
// The report's "&Fully populate fields".
constexpr int kFullyPopulateFields = Groundel::Cmd::WxId(33107);
} // namespace

using GroundelGuiTest::PumpEvents;

TEST(WindowTestHarness, AWxAssertionFailsTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("a probe of the harness"), "a probe of the harness");
}

TEST(ReportContextMenu, RightClickShowsOneMenuWhoseCommandsWork)
{
    GroundelGuiTest::CProgramSession program("report-menu");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    frame->SetPosition(wxPoint(0, 0));
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->m_iOutputCode = 38;
    auto* view = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(view, nullptr);
    wxWindow* text = view->GetOutputWindow();
    ASSERT_NE(text, nullptr);
    PumpEvents({}, 500);
    ASSERT_FALSE(view->IsUseAltBackColour());

    int menusOpened = 0;
    text->Bind(wxEVT_MENU_OPEN, [&menusOpened](wxMenuEvent& event) {
        ++menusOpened;
        event.Skip();
    });
    // While a menu is up the toolkit runs its own loop: the timer looks at it, then picks the
    // first entry ("Stripey Output") with the keyboard, as a user would; later ticks press
    // Escape, so that a second menu left open cannot hold the test.
    wxTimer chooser;
    int menusSeen = -1;
    chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxUIActionSimulator keys;
        if (menusSeen >= 0)
        {
            keys.Char(WXK_ESCAPE);
            return;
        }
        menusSeen = menusOpened;
        Tarvex::TvWin::SaveScreenPicture(GroundelGuiTest::ScreenshotDir() / "report-context-menu.png");
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
    });
    chooser.Start(1200);

    const wxPoint middle = text->ClientToScreen(wxPoint(text->GetClientSize().x / 2, text->GetClientSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(middle);
    PumpEvents({}, 200);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents([view] { return view->IsUseAltBackColour(); }, 5000);
    chooser.Stop();

    EXPECT_EQ(menusSeen, 1) << "the report's menu alone, without the text control's own";
    EXPECT_TRUE(view->IsUseAltBackColour()) << "Stripey Output chosen from the menu";
    EXPECT_NE(view->GetOutput().utf8_string().find("<backcolor>"), std::string::npos);

    // The ribbon and the menus send the same ids through the main frame to the active report.
    program.Command(kFullyPopulateFields); // "&Fully populate fields"
    EXPECT_TRUE(view->Report().m_bFullyPopulate);
    wxCommandEvent quickFont(wxEVT_MENU, Groundel::Cmd::WxId(Groundel::Cmd::kQuickFont)); // the "Quick font" combo
    quickFont.SetInt(150);
    frame->GetEventHandler()->ProcessEvent(quickFont);
    EXPECT_EQ(view->GetFontScale(), 150);
    view->CloseView();
    PumpEvents({}, 200);
}

namespace
{
// The button bar of the ribbon that holds the button `id`, searched below `window`.
wxRibbonButtonBar* ButtonBarWith(wxWindow* window, int id)
{
    if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window); bar && bar->GetItemById(id))
    {
        return bar;
    }
    for (wxWindow* child : window->GetChildren())
    {
        if (wxRibbonButtonBar* bar = ButtonBarWith(child, id))
        {
            return bar;
        }
    }
    return nullptr;
}

// Drops down the list of the ribbon button `id` as a click on its arrow does; while the menu is
// up the toolkit runs its own loop, so a timer saves its picture and presses `keys`, and later
// ticks press Escape, so that a menu left open cannot hold the test. True once the menu was seen
// and `done` holds.
bool ChooseFromRibbonDropDown(CMainFrame& frame, int id, const char* picture, const std::vector<int>& keys,
                              const std::function<bool()>& done)
{
    wxRibbonButtonBar* bar = ButtonBarWith(frame.Ribbon(), id);
    if (!bar)
    {
        return false;
    }
    wxTimer chooser;
    bool chosen = false;
    chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxUIActionSimulator simulator;
        if (chosen)
        {
            simulator.Char(WXK_ESCAPE);
            return;
        }
        chosen = true;
        Tarvex::TvWin::SaveScreenPicture(GroundelGuiTest::ScreenshotDir() / picture);
        for (int key : keys)
        {
            simulator.Char(key);
        }
    });
    chooser.Start(1000);
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, id, bar, bar->GetItemById(id));
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    PumpEvents(done, 4000);
    chooser.Stop();
    return chosen && done();
}
} // namespace

TEST(RibbonStyleMenu, TheStyleDropDownShowsItsLooksAndAppliesTheChosenOne)
{
    GroundelGuiTest::CProgramSession program("style-menu");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    constexpr int kWindows10 = 32965; // the last look of the menu
    ASSERT_NE(frame->ApplicationLook(), kWindows10);
    constexpr int kStyleButton = 33390;
    // The drop-down, then the keys: the last look, "Windows 10".
    EXPECT_TRUE(ChooseFromRibbonDropDown(*frame, kStyleButton, "ribbon-style-menu.png", {WXK_UP, WXK_RETURN},
                                         [frame] { return frame->ApplicationLook() == kWindows10; }));
    EXPECT_EQ(frame->ApplicationLook(), kWindows10);
}

TEST(RibbonQuickFont, TheListShowsTheScaleOfTheReportInFrontAndScalesIt)
{
    GroundelGuiTest::CProgramSession program("quick-font");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    frame->SetPosition(wxPoint(0, 0));
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->m_iOutputCode = 38;
    auto* view = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView")));
    ASSERT_NE(view, nullptr);
    PumpEvents({}, 500);
    view->OnQuickFontScale(CResultsView::kFirstScale + 6); // 150 %
    ASSERT_EQ(frame->QuickFontPercent(), 150);
    // The list drops down with 150 % ticked; the keyboard then picks its third size, 70 %.
    EXPECT_TRUE(ChooseFromRibbonDropDown(*frame, Groundel::Cmd::WxId(Groundel::Cmd::kQuickFont), "ribbon-quick-font.png",
                                         {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN},
                                         [view] { return view->GetFontScale() != 150; }));
    EXPECT_EQ(view->GetFontScale(), 70);
    EXPECT_EQ(frame->QuickFontPercent(), 70);
    view->CloseView();
    PumpEvents({}, 200);
}

namespace
{
// Notes every modal dialog the program shows and answers it without showing it: a file dialog
// with Cancel (wx checks its flags and wildcard when it is made, before it is shown), any other
// (the choice of columns before an export) with OK, so that the file dialog comes next.
class CDialogRecorder : public wxModalDialogHook
{
public:
    CDialogRecorder() { Register(); }
    ~CDialogRecorder() override { Unregister(); }

    struct SShown
    {
        bool fileDialog = false;
        long style = 0;
        wxString wildcard;
    };
    std::vector<SShown> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* file = dynamic_cast<wxFileDialog*>(dialog);
        if (!file)
        {
            shown.push_back({});
            return wxID_OK;
        }
        shown.push_back({true, file->GetWindowStyle(), file->GetWildcard()});
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

TEST(FileMenuDialogs, EveryFileDialogIsMadeWithFlagsAndWildcardWxAccepts)
{
    GroundelGuiTest::CProgramSession program("file-dialogs");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    const struct
    {
        int command;
        const char* name;
        bool save;
    } commands[] = {
        {57601, "Open", false},
        {57604, "Save As", true},
        {31817, "Import AutoCAD (dxf)", false},
        {33027, "Import Sinkel (skd)", false},
        {31843, "Import Displacement Results (csv)", false},
        {31823, "Export CSV Results File", true},
        // The report's export, from the File menu and from the other views' Export menu.
        {31742, "Export Text Output", true},
        {32953, "Export Tabular Output", true},
    };
    for (const auto& c : commands)
    {
        if (c.command == 31742)
        {
            doc->m_iOutputCode = 36;
            ASSERT_NE(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView") + 1), nullptr);
            PumpEvents({}, 500);
        }
        CDialogRecorder recorder;
        program.Command(Groundel::Cmd::WxId(c.command));
        PumpEvents({}, 300);
        const auto file = std::find_if(recorder.shown.begin(), recorder.shown.end(),
                                       [](const CDialogRecorder::SShown& s) { return s.fileDialog; });
        ASSERT_NE(file, recorder.shown.end()) << c.name << ": no file dialog";
        EXPECT_EQ((file->style & wxFD_SAVE) != 0, c.save) << c.name;
        EXPECT_FALSE(!c.save && (file->style & wxFD_OVERWRITE_PROMPT)) << c.name;
        EXPECT_FALSE(c.save && (file->style & wxFD_FILE_MUST_EXIST)) << c.name;
        wxArrayString descriptions, patterns;
        EXPECT_GT(wxParseCommonDialogsFilter(file->wildcard, descriptions, patterns), 0) << c.name;
        EXPECT_FALSE(file->wildcard.EndsWith("|")) << c.name << ": " << file->wildcard;
    }
}
