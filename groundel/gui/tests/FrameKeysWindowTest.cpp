// The frame's own keys as a user presses them, through the display: F6 and Shift+F6 move the
// focus between the tab in front and the explorers; Ctrl+O still opens once the last document
// has been closed, after a message box has been dismissed and after a file dialog has closed.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WxPrompts.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>

using GroundelGuiTest::PumpEvents;

namespace
{
bool FocusWithin(const wxWindow* window)
{
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == window)
            return true;
    return false;
}

bool AskedForFile(const Tarvex::TvWin::CScriptedPrompts& prompts)
{
    for (const auto& record : prompts.Records())
        if (record.kind == Tarvex::TvWin::SPromptRecord::File)
            return true;
    return false;
}

// Scripted file dialogs, but the program's real message boxes, dismissed with Enter as a user
// does.
class CRealBoxes : public Tarvex::TvWin::CScriptedPrompts
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override
    {
        CSilentPrompts::MessageBox(text, caption, style);
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            GroundelGuiTest::PumpEvents({}, 500);
            keys.Char(WXK_RETURN);
        });
        return Tarvex::TvWin::CWxPrompts().MessageBox(text, caption, style);
    }
};
// The program's real file dialog the first time one is asked for, closed with Escape as a user
// does; scripted ones after it.
class CRealFileDialog : public Tarvex::TvWin::CScriptedPrompts
{
public:
    std::optional<std::string> FileDialog(const Tarvex::TvWin::SFileRequest& request) override
    {
        if (m_shown)
            return CScriptedPrompts::FileDialog(request);
        m_shown = true;
        wxTheApp->CallAfter([this] {
            GroundelGuiTest::PumpEvents({}, 800);
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
        });
        return Tarvex::TvWin::CWxPrompts().FileDialog(request);
    }
    bool Shown() const { return m_shown; }

private:
    bool m_shown = false;
};
} // namespace

TEST(FrameKeysPanesWindow, F6MovesBetweenTheTableAndTheExplorers)
{
    GroundelGuiTest::CProgramSession session("frame-keys-f6");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    auto* tunnels = GroundelGuiTest::OpenTableByCommand(session, 31655, "CTableTunnels");
    ASSERT_TRUE(tunnels && tunnels->Grid());
    wxUIActionSimulator keys;

    // From the table, F6 goes on to the input explorer ...
    tunnels->Grid()->GetGridWindow()->SetFocus();
    PumpEvents({}, 300);
    ASSERT_TRUE(FocusWithin(tunnels->Grid()));
    keys.Char(WXK_F6);
    PumpEvents({}, 300);
    EXPECT_TRUE(FocusWithin(frame->InputExplorer()));
    // ... and Shift+F6 back into the table, where typing goes on.
    keys.Char(WXK_F6, wxMOD_SHIFT);
    PumpEvents({}, 300);
    EXPECT_TRUE(FocusWithin(tunnels->Grid()));
}

TEST(FrameKeysOpenWindow, CtrlOOpensAfterTheLastDocumentIsClosed)
{
    GroundelGuiTest::CProgramSession session("frame-keys-open");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // The focus in the tab, as after working in it; then File > Close.
    if (wxWindow* child = frame->GetActiveChild())
        child->SetFocus();
    PumpEvents({}, 300);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 600);
    ASSERT_EQ(frame->ActiveDocument(), nullptr);

    prompts.QueuePath(std::nullopt); // the file dialog cancelled
    wxUIActionSimulator keys;
    keys.Char('O', wxMOD_CONTROL);
    PumpEvents({}, 600);
    bool asked = false;
    for (const auto& record : prompts.Records())
        asked = asked || record.kind == Tarvex::TvWin::SPromptRecord::File;
    EXPECT_TRUE(asked) << "Ctrl+O asked for no file";
}

TEST(FrameKeysOpenWindow, CtrlOOpensAfterTheOpenErrorIsDismissed)
{
    GroundelGuiTest::CProgramSession session("frame-keys-open-error");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    const std::filesystem::path damaged = session.Home() / "damaged.json";
    {
        std::ofstream out(damaged);
        out << "{\"units\": 1, \"tunnels\": [";
    }
    CRealBoxes prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // With a document open a second copy of the program would read the file: it is closed.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 600);
    ASSERT_EQ(frame->ActiveDocument(), nullptr);

    prompts.QueuePath(damaged.string());
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileOpen));
    PumpEvents({}, 600);
    ASSERT_FALSE(prompts.MessageTexts().empty()) << "the damaged file was not refused";

    prompts.Clear();
    prompts.QueuePath(std::nullopt);
    wxUIActionSimulator keys;
    keys.Char('O', wxMOD_CONTROL);
    PumpEvents({}, 600);
    EXPECT_TRUE(AskedForFile(prompts)) << "Ctrl+O after the message box asked for no file";
}

TEST(FrameKeysOpenWindow, CtrlOOpensAfterAFileDialogIsClosed)
{
    GroundelGuiTest::CProgramSession session("frame-keys-file-dialog");
    ASSERT_TRUE(session.Started());
    CMainFrame* frame = session.Frame();
    CRealFileDialog prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    if (wxWindow* child = frame->GetActiveChild())
        child->SetFocus();
    PumpEvents({}, 300);

    // File > Export Tabular Output asks for a file in the real dialog, which Escape closes (the
    // command returns only once the dialog has gone).
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileExportText));
    PumpEvents({}, 1200);
    ASSERT_TRUE(prompts.Shown()) << "the export asked for no file";
    GroundelGuiTest::SaveScreenshot(frame, "frame-keys-after-file-dialog.png");

    prompts.Clear();
    prompts.QueuePath(std::nullopt);
    wxUIActionSimulator keys;
    keys.Char('O', wxMOD_CONTROL);
    PumpEvents({}, 600);
    EXPECT_TRUE(AskedForFile(prompts)) << "Ctrl+O after the file dialog asked for no file";
}
