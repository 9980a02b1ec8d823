// A save that takes a while is written away from the window's thread: its progress window
// shows (the others disabled meanwhile), and what it leaves is a whole file that reads back as
// the model, or, given up or failed, the old file byte for byte with the document still
// modified. Every way of saving goes so: Save As, Save, and the save asked for on close.
// The window shows here at once, and each save's writing waits on its thread until the test
// has looked at the window (and pressed Cancel where it does).

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundelcal/fileio/ModelFile.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/docview.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;
namespace fs = std::filesystem;

namespace
{
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

wxWindow* SaveWindow()
{
    for (wxWindow* top : wxTopLevelWindows)
    {
        if (top->GetLabel() == "Saving" && top->IsShown())
        {
            return top;
        }
    }
    return nullptr;
}

// The module texts of a model file as it reads back, or of the document's model.
std::map<std::string, std::string> FileModules(const fs::path& path)
{
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    std::vector<std::string> messages;
    const Groundel::ModelFile::SModel model{data, history, units};
    EXPECT_TRUE(Groundel::ModelFile::Open(path, model, messages)) << path;
    return Groundel::ModelFile::ModuleTexts(model);
}

std::map<std::string, std::string> DocModules(CGroundelDoc& doc)
{
    const Groundel::ModelFile::SModel model{doc.Data(), doc.Files().History(), doc.Files().Units()};
    return Groundel::ModelFile::ModuleTexts(model);
}

// Shows every save's window at once and holds its writing until the window has been looked
// at: `look` runs inside the save, while the window stands.
class CHeldSaves
{
public:
    explicit CHeldSaves(CGroundelDoc& doc) : m_doc(doc)
    {
        CGroundelDoc::SetSaveWindowAfter(std::chrono::milliseconds(0));
        CGroundelDoc::SetSaveWriteHook(
            [this]
            {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!m_release.load() && std::chrono::steady_clock::now() < until)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
    }
    ~CHeldSaves()
    {
        CGroundelDoc::SetSaveWriteHook({});
        CGroundelDoc::SetSaveWindowAfter(std::chrono::milliseconds(100));
    }
    // Before the next save: what it shows is recorded, and `press` Cancel when asked to.
    void Expect(bool cancel, wxWindow* frame)
    {
        m_release = false;
        m_seen = false;
        m_frameDisabled = false;
        m_pending = m_doc.SavePending();
        wxTheApp->CallAfter(
            [this, cancel, frame]
            {
                wxWindow* window = SaveWindow();
                m_seen = window != nullptr;
                m_pending = m_doc.SavePending();
                m_frameDisabled = !frame->IsEnabled();
                if (window && !shot.empty())
                {
                    GroundelGuiTest::SaveScreenshot(window, shot);
                }
                if (cancel && window)
                {
                    auto* button = wxDynamicCast(window->FindWindow(wxID_CANCEL), wxButton);
                    if (button)
                    {
                        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                        press.SetEventObject(button);
                        button->GetEventHandler()->ProcessEvent(press);
                    }
                }
                m_release = true;
            });
    }
    bool Seen() const { return m_seen; }
    bool WasPending() const { return m_pending; }
    bool FrameWasDisabled() const { return m_frameDisabled; }
    std::string shot;

private:
    CGroundelDoc& m_doc;
    std::atomic<bool> m_release{false};
    bool m_seen = false;
    bool m_pending = false;
    bool m_frameDisabled = false;
};

class SaveProgressWindow : public ::testing::Test
{
protected:
    GroundelGuiTest::CProgramSession program{"save-progress"};
    CScriptedPrompts prompts;
    CPromptScope scope{prompts};
};
} // namespace

TEST_F(SaveProgressWindow, LongSavesShowTheirWindowAndLeaveWholeFiles)
{
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CHeldSaves saves(*doc);
    const fs::path dir = fs::path(doc->Files().CurrentFilePath()).parent_path();

    // Save As, to either form: the window shows while the frame waits, and the file reads back
    // as the model.
    for (const char* name : {"saved.gnd", "saved.json"})
    {
        SCOPED_TRACE(name);
        doc->Data().GetTitles().m_jobTitle = std::string("Saved as ") + name;
        doc->Modify(true);
        saves.shot = std::string(name) == "saved.gnd" ? "save-progress.png" : "";
        saves.Expect(false, program.Frame());
        prompts.QueuePath((dir / name).string());
        program.Command(WxId(Groundel::Cmd::kFileSaveAs));
        EXPECT_TRUE(saves.Seen());
        EXPECT_TRUE(saves.WasPending());
        EXPECT_TRUE(saves.FrameWasDisabled());
        EXPECT_FALSE(doc->SavePending());
        EXPECT_TRUE(prompts.MessageTexts().empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->Files().CurrentFilePath(), dir / name);
        EXPECT_EQ(FileModules(dir / name), DocModules(*doc));
        PumpEvents({}, 100);
        EXPECT_EQ(SaveWindow(), nullptr);
        EXPECT_TRUE(program.Frame()->IsEnabled());
    }

    // Save of the file it has, by the key (Ctrl+S goes to the same command).
    doc->Data().GetTitles().m_jobTitle = "Saved again";
    doc->Modify(true);
    saves.Expect(false, program.Frame());
    program.Command(WxId(Groundel::Cmd::kFileSave));
    EXPECT_TRUE(saves.Seen());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(FileModules(dir / "saved.json"), DocModules(*doc));

    // The save asked for on close: Yes writes it the same way, then the document goes.
    doc->Data().GetTitles().m_jobTitle = "Saved on close";
    doc->Modify(true);
    const std::map<std::string, std::string> closing = DocModules(*doc);
    saves.Expect(false, program.Frame());
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    program.Command(WxId(Groundel::Cmd::kFileClose));
    EXPECT_TRUE(saves.Seen());
    PumpEvents([&] { return program.App()->DocManager()->GetDocumentsVector().empty(); }, 3000);
    EXPECT_TRUE(program.App()->DocManager()->GetDocumentsVector().empty());
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Save changes to saved.json?"});
    EXPECT_EQ(FileModules(dir / "saved.json"), closing);
}

TEST_F(SaveProgressWindow, ACancelledOrFailedSaveLeavesTheOldFileAndTheDocumentModified)
{
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    CHeldSaves saves(*doc);
    const fs::path own = doc->Files().CurrentFilePath();
    const fs::path other = own.parent_path() / "other.gnd";
    std::ofstream(other, std::ios::binary) << "the old file";
    const std::string ownBytes = Bytes(own);
    doc->Data().GetTitles().m_jobTitle = "Not to be saved";
    doc->Modify(true);

    // Cancel in the window, in Save As over another file and in Save over the document's own:
    // nothing is said, no file changes, and the document stays modified under its own name.
    saves.Expect(true, program.Frame());
    prompts.QueuePath(other.string());
    program.Command(WxId(Groundel::Cmd::kFileSaveAs));
    EXPECT_TRUE(saves.Seen());
    EXPECT_EQ(Bytes(other), "the old file");
    saves.Expect(true, program.Frame());
    program.Command(WxId(Groundel::Cmd::kFileSave));
    EXPECT_TRUE(saves.Seen());
    EXPECT_EQ(Bytes(own), ownBytes);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Files().CurrentFilePath(), own);
    EXPECT_TRUE(program.Frame()->IsEnabled());

    // Cancel of the save asked for on close keeps the document open.
    saves.Expect(true, program.Frame());
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    program.Command(WxId(Groundel::Cmd::kFileClose));
    EXPECT_TRUE(saves.Seen());
    PumpEvents({}, 200);
    ASSERT_EQ(program.Doc(), doc);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Bytes(own), ownBytes);
    prompts.Clear();

    // A disk that takes no more than a few bytes: the failure is told once the writing is over,
    // the file is as it was.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    saves.Expect(false, program.Frame());
    program.Command(WxId(Groundel::Cmd::kFileSave));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(saves.Seen());
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_NE(prompts.MessageTexts().front().find(own.string()), std::string::npos) << prompts.MessageTexts().front();
    EXPECT_EQ(Bytes(own), ownBytes);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(program.Frame()->IsEnabled());
    doc->Modify(false);
}
