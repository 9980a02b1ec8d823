// Paths that name no regular file, through every way the program opens or imports a file, and
// the revert to the manual backup with the one-document-per-program preference on; then the
// program itself stopped by a termination signal while it shows a refusal; a cut-short file
// shows no half-read model behind its messages.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"
#include "examples/ExampleModels.h"
#include "groundel/core/document/BackgroundRead.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/ExchangeCommands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/exchange/SiblingImport.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvdata/model/ResultLimits.h"
#include "tvutil/tests/SpecialFiles.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using Groundel::Cmd::WxId;
using GroundelGuiTest::FileText;
using GroundelGuiTest::PumpEvents;

namespace
{

// Windows must stay on this thread, so a call cannot be moved to another one to time it:
// instead a guard ends the test program when the window thread has not come back in time.
class CHangGuard
{
public:
    explicit CHangGuard(int seconds)
        : m_thread(
              [this, seconds]
              {
                  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
                  while (!m_done.load() && std::chrono::steady_clock::now() < end)
                  {
                      std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  }
                  if (!m_done.load())
                  {
                      std::fprintf(stderr, "FAILED: the window thread hung on a special file\n");
                      std::fflush(stderr);
                      std::_Exit(3);
                  }
              })
    {
    }
    ~CHangGuard()
    {
        m_done.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

int DxfEntities(CGroundelDoc& doc)
{
    const Tarvex::Data::CDXFData& dxf = doc.Data().GetDXFData();
    return dxf.NumLines() + dxf.NumPolylines() + dxf.NumLWPolylines() + dxf.NumCircles();
}

std::size_t DocumentCount()
{
    return wxGetApp().DocManager()->GetDocumentsVector().size();
}

} // namespace

TEST(SpecialFilesWindow, OpenAndImportsRefuseThemByNameAndChangeNothing)
{
    GroundelGuiTest::CProgramSession program("special-files");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const fs::path folder = program.Home() / "special";
    fs::create_directories(folder);
    CHangGuard guard(120);
    const int importedSets = doc->Data().NumImportedDisplacementsSets();
    const int dxfEntities = DxfEntities(*doc);

    for (const char* extension : {".gnd", ".csv", ".skd", ".dxf"})
    {
        fs::create_directories(folder / extension);
        TvUtilTest::CSpecialFiles special(folder / extension, extension);
        for (const auto& file : special.Files())
        {
            const std::vector<std::string> refused{TvUtilTest::NotRegularText(file)};
            // Open in this program and with a second program wanted: neither starts one.
            for (bool secondProgram : {false, true})
            {
                wxGetApp().Preferences().SetOpenFileNewInstance(secondProgram);
                prompts.Clear();
                EXPECT_EQ(wxGetApp().OpenDocumentFile(file.path.string()), nullptr) << file.name;
                EXPECT_EQ(prompts.MessageTexts(), refused) << file.name;
            }
            // The Open command, with the file chosen in its dialog.
            prompts.Clear();
            prompts.QueuePath(file.path.string());
            wxGetApp().OnFileOpen();
            EXPECT_EQ(prompts.MessageTexts(), refused) << file.name;
            // The displacements CSV import and the sibling-product import.
            prompts.Clear();
            prompts.QueuePath(file.path.string());
            program.Command(WxId(Groundel::Cmd::kImportDisplacements));
            EXPECT_EQ(prompts.MessageTexts(), refused) << file.name;
            prompts.Clear();
            prompts.QueuePath(file.path.string());
            doc->OnImportSinkel();
            EXPECT_EQ(prompts.MessageTexts(), refused) << file.name;
            // The DXF drawing import, before its dialogs and its results question.
            prompts.Clear();
            prompts.QueuePath(file.path.string());
            program.Command(WxId(Groundel::Cmd::kFileImportDxf));
            EXPECT_EQ(prompts.MessageTexts(), refused) << file.name;
            EXPECT_EQ(DxfEntities(*doc), dxfEntities) << file.name;

            EXPECT_EQ(DocumentCount(), 1u) << file.name;
            EXPECT_EQ(program.Doc(), doc);
            EXPECT_FALSE(doc->IsModified()) << file.name;
            EXPECT_EQ(doc->Data().NumImportedDisplacementsSets(), importedSets) << file.name;
        }
        EXPECT_TRUE(fs::is_fifo(folder / extension / (std::string("pipe") + extension)));
    }
}

// A model file of zeros, and a sparse one of gigabytes past the size limit, through the window's
// ways of opening a model and the sibling import: refused from their first bytes or their size
// with the reason, before a document, a tab or a background read is made for them.
TEST(HostileFilesWindow, ModelFilesAreRefusedBeforeTheyAreRead)
{
    GroundelGuiTest::CProgramSession program("hostile-files");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const Tarvex::Data::CResultPointLimitOverride points(1000);
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    CHangGuard guard(120);

    const fs::path zeros = program.Home() / "zeros.gnd";
    std::ofstream(zeros, std::ios::binary) << std::string(8 << 20, '\0');
    const fs::path huge = program.Home() / "huge.gnd";
    std::ofstream(huge, std::ios::binary) << "TVXDATA1U";
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(8 * kGiB)), 0);
    const std::string tooLarge = Tarvex::FileIO::TooLargeText(huge, 8 * kGiB, Tarvex::Data::MaxModelFileBytes(false));
    struct SCase
    {
        fs::path path;
        std::string open;    // what Open says
        std::string sibling; // what the sibling import says
    };
    for (const SCase& c : {SCase{zeros, Groundel::FileFailureText(Groundel::DocumentTexts::kNotRecognised, zeros),
                                 Groundel::FileFailureText(Groundel::kNotSiblingFile, zeros)},
                           SCase{huge, tooLarge, tooLarge}})
    {
        SCOPED_TRACE(c.path.filename().string());
        for (bool secondProgram : {false, true})
        {
            wxGetApp().Preferences().SetOpenFileNewInstance(secondProgram);
            prompts.Clear();
            EXPECT_EQ(wxGetApp().OpenDocumentFile(c.path.string()), nullptr);
            EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.open});
        }
        prompts.Clear();
        prompts.QueuePath(c.path.string());
        wxGetApp().OnFileOpen();
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.open});
        prompts.Clear();
        prompts.QueuePath(c.path.string());
        doc->OnImportSinkel();
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.sibling});
        PumpEvents({}, 200);
        EXPECT_EQ(DocumentCount(), 1u);
        EXPECT_EQ(wxGetApp().OpeningCount(), 0);
        EXPECT_FALSE(doc->IsModified());
    }
    wxGetApp().Preferences().SetOpenFileNewInstance(false);

    // A file of another name (Open offers *.qnd and *.*) is a data file like any other: refused
    // in the program's words, naming it, or opened when it is a model.
    const fs::path other = program.Home() / "random.qnd";
    std::ofstream(other, std::ios::binary) << "\x13\x37 not a model of any kind";
    prompts.Clear();
    EXPECT_EQ(wxGetApp().OpenDocumentFile(other.string()), nullptr);
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{Groundel::FileFailureText(Groundel::DocumentTexts::kNotRecognised, other)});
    const fs::path renamed = program.Home() / "model.qnd";
    fs::copy_file(GroundelGuiTest::ExampleModel("station-box.gnd"), renamed);
    prompts.Clear();
    EXPECT_NE(wxGetApp().OpenDocumentFile(renamed.string()), nullptr);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{});
    PumpEvents({}, 200);
}

TEST(RevertWindow, ReadsTheBackupInThisProgramWithAnotherDocumentOpen)
{
    GroundelGuiTest::CProgramSession program("revert-two");
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const fs::path second = program.Home() / "models" / "second.gnd";
    fs::copy_file(program.Doc()->Files().CurrentFilePath(), second);
    wxGetApp().Preferences().SetOpenFileNewInstance(false);
    auto* doc = dynamic_cast<CGroundelDoc*>(wxGetApp().OpenDocumentFile(second.string()));
    ASSERT_NE(doc, nullptr);
    PumpEvents({}, 300);
    ASSERT_EQ(program.Doc(), doc);
    ASSERT_EQ(DocumentCount(), 2u);
    // One document per program from now on: the revert must still happen here.
    wxGetApp().Preferences().SetOpenFileNewInstance(true);

    // The manual backup holds an edit that the user's file does not have.
    const int length = doc->Files().Units().GetCurSel(Tarvex::dimLength) == 0 ? 1 : 0;
    doc->Files().Units().SetCurSel(Tarvex::dimLength, length);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kSaveManualBackup));
    const fs::path backup = doc->Files().ManualBackupPath();
    const std::string backupBytes = FileText(backup);
    ASSERT_FALSE(backupBytes.empty());
    const std::string userBytes = FileText(second);

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    program.Command(WxId(Groundel::Cmd::kRevertToBackup));
    PumpEvents({}, 500);

    EXPECT_EQ(DocumentCount(), 2u) << "reopened in this program";
    CGroundelDoc* reopened = program.Doc();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Files().CurrentFilePath(), second);
    EXPECT_EQ(reopened->Files().Units().GetCurSel(Tarvex::dimLength), length);
    EXPECT_EQ(FileText(backup), backupBytes);
    EXPECT_EQ(FileText(second), userBytes);
    EXPECT_EQ(prompts.MessageTexts().size(), 1u) << "the question only";
}

TEST(RevertWindow, ReadsABigBackupOnTheWorkerAndShowsIt)
{
    GroundelGuiTest::CProgramSession program("revert-big");
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CGroundelDoc* doc = program.Doc();
    // Analysed, the site's results make a file that is read on the worker.
    doc->Data() = Groundel::Examples::LargeSite(140, 20).data;
    doc->SolveSynchronously();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    const fs::path file = doc->Files().CurrentFilePath();
    program.Command(WxId(Groundel::Cmd::kFileSave));
    PumpEvents([&] { return !doc->SavePending(); }, 60000);
    ASSERT_GE(fs::file_size(file), Groundel::kBackgroundOpenBytes);
    // The manual backup holds an edit that the user's file does not have.
    const int length = doc->Files().Units().GetCurSel(Tarvex::dimLength) == 0 ? 1 : 0;
    doc->Files().Units().SetCurSel(Tarvex::dimLength, length);
    program.Command(WxId(Groundel::Cmd::kSaveManualBackup));
    PumpEvents([&] { return !doc->SavePending(); }, 60000);
    const std::string backupBytes = FileText(doc->Files().ManualBackupPath());

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    program.Command(WxId(Groundel::Cmd::kRevertToBackup));
    EXPECT_EQ(wxGetApp().OpeningCount(), 1) << "the backup is read on the worker, not while the window waits";
    PumpEvents([&] { return wxGetApp().OpeningCount() == 0 && program.Doc() != nullptr; }, 60000);
    PumpEvents({}, 300);

    CGroundelDoc* reopened = program.Doc();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Files().CurrentFilePath(), file);
    EXPECT_EQ(reopened->Files().Units().GetCurSel(Tarvex::dimLength), length);
    EXPECT_TRUE(reopened->Data().ResultsExist(-1));
    EXPECT_EQ(FileText(reopened->Files().ManualBackupPath()), backupBytes) << "the backup is read as it is";
    EXPECT_EQ(prompts.MessageTexts().size(), 1u) << "the question only";
    // The explorers show the reopened model.
    const CInputExplorer* input = program.App()->MainFrame()->InputExplorer();
    EXPECT_EQ(input->Document(), reopened);
}

// Whether the process has a handler for the signal, from the caught-signals mask the kernel
// publishes; waits up to a minute.
static bool WaitUntilCatching(pid_t process, int signal)
{
    const std::string statusPath = "/proc/" + std::to_string(process) + "/status";
    for (int i = 0; i < 600; ++i)
    {
        std::ifstream status(statusPath);
        std::string line;
        while (std::getline(status, line))
        {
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1u) != 0)
            {
                return true;
            }
        }
        wxMilliSleep(100);
    }
    return false;
}

// The program itself, stopped while it shows why it refused the file it was started on.
TEST(StopProgram, ATerminationSignalEndsItWhileItShowsARefusal)
{
    const fs::path home = fs::temp_directory_path() / ("groundel-stop-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    TvUtilTest::CSpecialFiles special(home, ".gnd");
    const std::string state = "XDG_STATE_HOME=" + (home / "state").string();
    const std::string config = "XDG_CONFIG_HOME=" + (home / "config").string();
    const std::string data = "XDG_DATA_HOME=" + (home / "data").string();
    for (const auto& file : special.Files())
    {
        if (file.name != "named pipe" && file.name != "/dev/zero")
        {
            continue;
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::putenv(const_cast<char*>(state.c_str()));
            ::putenv(const_cast<char*>(config.c_str()));
            ::putenv(const_cast<char*>(data.c_str()));
            ::execl(GROUNDEL_PROGRAM, "groundel", file.path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Up means its termination handler is in place (a loaded machine can take seconds to
        // get there); then give it a moment to be showing the refusal.
        ASSERT_TRUE(WaitUntilCatching(child, SIGTERM)) << file.name << ": never set up its handlers";
        wxMilliSleep(1000);
        ::kill(child, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 300 && ended == 0; ++i)
        {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0)
            {
                wxMilliSleep(100);
            }
        }
        if (ended == 0)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << file.name << ": still running 30 s after SIGTERM";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << file.name << ": stopped by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << file.name;
        std::error_code error;
        EXPECT_FALSE(fs::exists(home / "state" / "groundel" / "backups", error) &&
                     !fs::is_empty(home / "state" / "groundel" / "backups", error))
            << file.name << ": nothing is copied of it";
    }
    EXPECT_TRUE(fs::is_fifo(home / "pipe.gnd"));
    fs::remove_all(home);
}

namespace
{
// The heading of the document's overview tab: the first static text in its window.
std::string OverviewHeading(CGroundelDoc& doc)
{
    std::function<wxStaticText*(wxWindow*)> find = [&find](wxWindow* window) -> wxStaticText*
    {
        if (auto* text = wxDynamicCast(window, wxStaticText))
        {
            return text;
        }
        for (wxWindow* child : window->GetChildren())
        {
            if (wxStaticText* text = find(child))
            {
                return text;
            }
        }
        return nullptr;
    };
    wxView* view = doc.GetFirstView();
    wxStaticText* heading = view && view->GetFrame() ? find(view->GetFrame()) : nullptr;
    return heading ? heading->GetLabel().utf8_string() : std::string("(no heading)");
}

// Answers as scripted, having first let the main window run its idle work as it does behind a
// real message box, and notes what the window showed then.
class CLookBehindPrompts : public Tarvex::TvWin::CScriptedPrompts
{
public:
    explicit CLookBehindPrompts(CMainFrame& frame) : m_frame(frame) {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override
    {
        PumpEvents({}, 200);
        wxTheApp->ProcessIdle();
        titles.push_back(m_frame.GetTitle().utf8_string());
        headings.push_back(m_frame.ActiveDocument() ? OverviewHeading(*m_frame.ActiveDocument()) : std::string());
        explorerShowsTheOpening.push_back(m_frame.ActiveDocument() && m_frame.ActiveDocument()->IsOpening() &&
                                          (m_frame.InputExplorer()->Document() == m_frame.ActiveDocument() ||
                                           m_frame.OutputExplorer()->Document() == m_frame.ActiveDocument()));
        return CScriptedPrompts::MessageBox(text, caption, style);
    }
    std::vector<std::string> titles;
    std::vector<std::string> headings;
    std::vector<bool> explorerShowsTheOpening;

private:
    CMainFrame& m_frame;
};
} // namespace

TEST(CutShortFileWindow, ShowsNoModelBehindItsMessages)
{
    GroundelGuiTest::CProgramSession program("cut-short");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    doc->Modify(false);
    CLookBehindPrompts prompts(*program.Frame());
    Tarvex::TvWin::CPromptScope scope(prompts);
    const fs::path cut = program.Home() / "models" / "cut-short.gnd";
    {
        const std::string whole = FileText(doc->Files().CurrentFilePath());
        ASSERT_GT(whole.size(), 3000u);
        std::ofstream(cut, std::ios::binary) << whole.substr(0, 3000);
    }
    // Into a program with no model open, as a program started on the file.
    program.Command(WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 300);
    ASSERT_EQ(DocumentCount(), 0u);
    EXPECT_EQ(wxGetApp().OpenDocumentFile(cut.string()), nullptr);
    PumpEvents({}, 300);
    ASSERT_FALSE(prompts.MessageTexts().empty());
    for (std::size_t i = 0; i < prompts.titles.size(); ++i)
    {
        EXPECT_EQ(prompts.titles[i], Groundel::DocumentTexts::kAppTitle) << prompts.MessageTexts()[i];
        EXPECT_FALSE(prompts.explorerShowsTheOpening[i]) << prompts.MessageTexts()[i];
        EXPECT_EQ(prompts.headings[i], "") << prompts.MessageTexts()[i];
    }
    // The failed document is gone, and shows nowhere.
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_EQ(program.Frame()->GetTitle().utf8_string(), Groundel::DocumentTexts::kAppTitle);
    EXPECT_EQ(program.Frame()->InputExplorer()->Document(), nullptr);

    // A file that opens shows its model once open; a new model shows it under its own name.
    prompts.Clear();
    ASSERT_NE(wxGetApp().OpenDocumentFile(GroundelGuiTest::ExampleModel("twin-tunnels.gnd")), nullptr);
    PumpEvents({}, 300);
    ASSERT_NE(program.Doc(), nullptr);
    EXPECT_NE(OverviewHeading(*program.Doc()).find(" \u2014 Tunnels and excavations"), std::string::npos)
        << OverviewHeading(*program.Doc());
    program.Doc()->Modify(false);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileClose));
    PumpEvents({}, 300);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileNew));
    PumpEvents({}, 500);
    ASSERT_NE(program.Doc(), nullptr);
    const std::string name = program.Doc()->Files().GetTitle();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(OverviewHeading(*program.Doc()), name + " \u2014 Tunnels and excavations");
}
