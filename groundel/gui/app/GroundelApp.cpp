#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/base/GroundelFrameMultiDroplist.h"
#include "groundel/gui/view3d/View3DGraphics.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "pellar/gui/startup/SplashWnd.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/OpenQueue.h"
#include "groundel/gui/app/ProblemTypeView.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/charts/curves/ViewGMCurveLineChart.h"
#include "groundel/gui/charts/curves/ViewGMCurveSurfaceChart.h"
#include "groundel/gui/plan/ViewGMCurves.h"
#include "groundel/core/program/CrashNotices.h"
#include "groundel/core/program/Globals.h"
#include "tvutil/format/NumFormat.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/outputs/IconColours.h"
#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/document/BackgroundRead.h"
#include "groundel/core/commands/HelpTopics.h"
#include "groundel/core/program/CommandLine.h"
#include "groundel/core/program/DBusActivation.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/program/OsRelease.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/automation/AutomationService.h"
#include "groundel/core/regression/TestProcedure.h"
#include "groundel/core/export/ExportColumns.h"
#include "groundelcal/fileio/ModelFile.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvwin/Help.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/UnitProfile.h"
#include "tvwin/TvtTextBox.h"
#include "tvwin/WriteProgress.h"
#include "tvwin/WxPrompts.h"
#include "groundel/gui/dialogs/StartDialogs.h"
#include "groundel/gui/dialogs/PolylineDialogs.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundel/core/program/Launch.h"
#include "groundel/core/program/TerminationSignals.h"
#include "support/crash/MiniDumper.h"
#include "support/diagnostics/Assert.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/registry/Settings.h"
#include "support/version/VersionBlock.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <fmt/printf.h>

#include <wx/log.h>
#include <wx/aboutdlg.h>
#include <wx/aui/tabmdi.h>
#include <wx/filehistory.h>
#include <wx/printdlg.h>
#include <wx/utils.h>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

wxIMPLEMENT_APP_NO_MAIN(CGroundelApp);

namespace
{
#ifndef GROUNDEL_DATA_DIR
#define GROUNDEL_DATA_DIR "/usr/local/share/groundel"
#endif

// The document manager of the program: twelve recent files on the program's own ids.
class CGroundelDocManager : public wxDocManager
{
public:
    wxFileHistory* OnCreateFileHistory() override
    {
        return new wxFileHistory(Groundel::kRecentFiles, Groundel::Cmd::WxId(Groundel::Cmd::kFileMru1));
    }
    // Every file is a data file, JSON or binary by its extension (Open offers *.qnd and *.*):
    // one of another name is read, or refused in the program's words, not the toolkit's.
    wxDocTemplate* FindTemplateForPath(const wxString& path) override
    {
        if (wxDocTemplate* found = wxDocManager::FindTemplateForPath(path))
        {
            return found;
        }
        for (wxDocTemplate* candidate : GetTemplatesVector())
        {
            if (candidate->IsVisible())
            {
                return candidate;
            }
        }
        return nullptr;
    }
};

Tarvex::TvWin::CWxPrompts& WindowPrompts()
{
    static Tarvex::TvWin::CWxPrompts prompts;
    return prompts;
}

// The help pages: installed beside the program's data, or (in a build tree) beside the sources.
std::filesystem::path DataFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
    {
        const std::filesystem::path installed = self.parent_path().parent_path() / "share" / "groundel";
        if (std::filesystem::is_directory(installed, error))
        {
            return installed;
        }
    }
    return GROUNDEL_DATA_DIR;
}

// Whether a modal window's own event loop runs below the main loop: the main loop dispatches
// at depth 1, a loop started from one of its handlers at 2 or more. GLib is wx's own loop here;
// its depth is looked up at run time, so no GLib headers are needed to build.
bool InNestedEventLoop()
{
    using Depth = int (*)();
    static const auto depth = reinterpret_cast<Depth>(::dlsym(RTLD_DEFAULT, "g_main_depth"));
    return depth == nullptr || depth() > 1;
}
} // namespace

CGroundelApp::CGroundelApp()
{
    Groundel::SetApplication(this);
}

CGroundelApp::~CGroundelApp()
{
    if (Groundel::Application() == this)
    {
        Groundel::SetApplication(nullptr);
    }
}

Groundel::IMainWindow* CGroundelApp::MainWindow() const
{
    return m_mainFrame;
}

int CGroundelApp::RunTestBatch(const std::string& listFile)
{
    // What the batch needs of the start-up: the profile its preferences come from and the
    // libraries' names; no toolkit and no display.
    Helmid::Settings::setProfileKey("Tarvex", "Groundel");
    std::error_code selfError;
    const std::string module = std::filesystem::read_symlink("/proc/self/exe", selfError).string();
    const Groundel::CStartupController startup("Groundel", module);
    Helmid::CVersionBlock::initialise("Groundel", module, true, true);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    preferences.RestoreFromRegistry();
    return Groundel::RunCommandLineBatch(listFile, preferences, std::cout, std::cerr) == 0 ? 0 : 1;
}

namespace
{
bool g_toolkitStarted = false;
} // namespace

bool CGroundelApp::ToolkitStarted()
{
    return g_toolkitStarted;
}

bool CGroundelApp::OnInit()
{
    g_toolkitStarted = true;
    SetAppName("Groundel");
    SetVendorName("Tarvex");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
    {
        arguments.push_back(std::string(argv[i].utf8_str()));
    }
    const Groundel::CCommandLineInfo info = Groundel::ParseCommandLine(arguments);
    Helmid::Settings::setProfileKey("Tarvex", "Groundel");

    // Every copy of the support library derives its names and folders from the executable;
    // only the program's own copy catches crashes.
    std::error_code selfError;
    const std::string module = std::filesystem::read_symlink("/proc/self/exe", selfError).string();
    m_startup = std::make_unique<Groundel::CStartupController>("Groundel", module);
    Helmid::CVersionBlock::initialise("Groundel", module, true, true);

    StartReporting(info);
    if (RunShellCommand(info))
    {
        return true;
    }
    RestorePreferences();
    if (info.shellCommand == Groundel::CCommandLineInfo::FileOpen && Groundel::IsTestList(info.fileName))
    {
        m_bTestMode = true;
        m_bTestResult = Groundel::RunCommandLineBatch(info.fileName, *m_preferences, std::cout, std::cerr) == 0;
        m_shortRun = true;
        m_exitCode = m_bTestResult ? 0 : 1;
        return true;
    }

    CreateDocumentManager();
    CreateMainFrame();
    // A closed report's long text is freed with the closed models, away from the window.
    Tarvex::CTvtLazyText::SetReleaser(Groundel::ReleaseInBackground);
    // A save or a preview that starts late in a long command shows its progress window the
    // sooner for it.
    Bind(wxEVT_IDLE,
         [](wxIdleEvent& event)
         {
             Tarvex::TvWin::CWriteProgress::NoteIdle();
             event.Skip();
         });
    // A program started for a client has nothing to do without the bus.
    if (!Groundel::Automation::CAutomationService::Start(m_bAutomation) && m_bAutomation)
    {
        m_exitCode = 1;
        return false;
    }

    return OpenStartingFile(info);
}

void CGroundelApp::StartReporting(const Groundel::CCommandLineInfo& info)
{
    // The splash window is allowed, never shown: nothing in the program asks for it.
    GeoSplashWnd::EnableSplashScreen(info.showSplash && !info.automation ? 1 : 0);
    if (info.automation)
    {
        m_bAutomation = true;
        // Nobody is at the screen to dismiss an assertion's box, and a client would wait on it.
        wxSetAssertHandler(
            [](const wxString& file, int line, const wxString& function, const wxString& condition,
               const wxString& message)
            {
                std::cerr << "groundel: " << file.utf8_string() << "(" << line << "): assertion \""
                          << condition.utf8_string() << "\" failed in " << function.utf8_string() << "(): "
                          << message.utf8_string() << std::endl;
            });
        Groundel::RunMode() = 2;
        Tarvex::TvWin::LogEvent("feature::COM");
    }
    else
    {
        // The toolkit's own errors in message boxes again, as the windows' are (the start-up
        // sent them to the error output); automation keeps them there.
        delete wxLog::SetActiveTarget(nullptr);
        Tarvex::TvWin::SetPrompts(&WindowPrompts());
        // A crash whose dump no sender took is told now, the first chance there is to ask.
        std::vector<Groundel::SCrashNotice> crashes;
        for (const Helmid::CMiniDumper::SCrashNotice& n : Helmid::CMiniDumper::takeCrashNotices())
            crashes.push_back({n.caption, n.text, n.folder});
        Groundel::TellOfCrashDumps(crashes, Tarvex::TvWin::Prompts(),
                                   [](const std::string& folder)
                                   {
                                       Helmid::Prerelease::ensureDiagnosticsFolder();
                                       const bool opened = Helmid::showExplorer(folder);
                                       HELMID_ASSERT_TEXT(opened, "showExplorer()");
                                       return opened;
                                   });
        // Every window's F1 and Help button come here with the window's help context id.
        Tarvex::Help::SetContextHelpOpener([this](int id) { OnHelpTopic(id); });
    }
}

bool CGroundelApp::RunShellCommand(const Groundel::CCommandLineInfo& info)
{
    // Register and unregister end the run at once; they never touch the stored units.
    if (info.shellCommand == Groundel::CCommandLineInfo::AppUnregister)
    {
        Groundel::UnregisterServer();
        m_shortRun = true;
        return true;
    }
    if (info.shellCommand == Groundel::CCommandLineInfo::AppRegister)
    {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error || !Groundel::RegisterServer(self))
        {
            Tarvex::TvWin::Prompts().MessageBox(Groundel::kRegisterFailedText, Groundel::kRegisterFailedCaption,
                                                Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError);
            m_exitCode = 1;
        }
        m_shortRun = true;
        return true;
    }
    return false;
}

void CGroundelApp::RestorePreferences()
{
    m_preferences = std::make_unique<Tarvex::Data::CSinkelGroundelPrefData>();
    m_preferences->RestoreFromRegistry();
    Tarvex::SetDialogPlacesSource([this] { return m_preferences ? m_preferences->DecDecPla()
                                                                          : Tarvex::kDefaultDialogPlaces; });
    m_exportColumns = std::make_unique<Groundel::Export::SExportColumnChoices>();
    m_exportColumns->RestoreFromRegistry();
    Groundel::Export::SetColumnChoices(m_exportColumns.get());
    if (Tarvex::GeoGlobal::GetGeoUnitProfile(m_defaultUnits) == 0)
    {
        Tarvex::GeoGlobal::SetGeoUnitDefaults(m_defaultUnits);
    }
}

void CGroundelApp::CreateDocumentManager()
{
    m_docManager = new CGroundelDocManager;
    m_template = new wxDocTemplate(m_docManager, "Groundel Document", "*.gnd;*.groundel;*.json", "", "gnd",
                                   "Groundel.Document", "Groundel", CLASSINFO(CGroundelDoc),
                                   CLASSINFO(CGroundelView));
    Tarvex::CModelDoc::SetViewOpener(
        [this](Tarvex::CModelDoc& doc, int slot) -> Tarvex::TvWin::ITarvexView*
        {
            // The tables have templates of their own; the other windows open by their slot's view.
            wxDocTemplate* slotTemplate = SlotTemplate(slot);
            wxView* view = slotTemplate ? slotTemplate->CreateView(&doc, wxDOC_NEW)
                                        : Groundel::Tables::OpenTableView(doc, slot);
            return dynamic_cast<Tarvex::TvWin::ITarvexView*>(view);
        });
    Groundel::Tables::RegisterTableTemplates(*m_docManager);
    CViewGroundelResultsChart::ChartFrameFactory() = [](wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent,
                                                        const wxString& title)
    { return static_cast<CFrameMultiDroplist*>(new CGroundelFrameMultiDroplist(doc, view, parent, title)); };
    Groundel::Dialogs::InstallDialogFactory();
    const std::vector<std::string> recent = Groundel::LoadRecentFiles();
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
    {
        AddRecentFile(*it);
    }
    // What was read is no change of this program's.
    m_recentChanges = {};
    m_strLastFilePath = recent.empty() ? std::string() : recent.front();
}

void CGroundelApp::CreateMainFrame()
{
    // The explorers' pictures in 24-bit colour, or in 16 colours on a display of 256 or fewer.
    Groundel::HighColourIcons() = Groundel::IsHighColourDepth(wxDisplayDepth());
    m_mainFrame = new CMainFrame(m_docManager);
    SetTopWindow(m_mainFrame);
    m_opens = std::make_unique<COpenQueue>(
        [this](CGroundelDoc* doc, const std::string& path)
        {
            wxDocument* adopted = AdoptReadDocument(doc, path);
            const auto after = m_afterRead.find(path);
            std::function<void(CGroundelDoc&)> then;
            if (after != m_afterRead.end())
            {
                then = std::move(after->second);
                m_afterRead.erase(after);
            }
            if (adopted != nullptr)
            {
                m_endsWhenFileFails = false;
                if (then)
                {
                    then(*static_cast<CGroundelDoc*>(adopted));
                }
            }
            else if (m_endsWhenFileFails && OpenDocumentCount() == 0)
            {
                EndAfterFailedOpen();
            }
            return adopted;
        },
        [this](const std::string& text)
        {
            if (m_mainFrame)
            {
                m_mainFrame->SetStatusText(text.empty() ? wxString("Ready") : wxString::FromUTF8(text));
            }
        });
    // A file still being read when the window goes is dropped with it: nothing of it is kept.
    m_mainFrame->Bind(wxEVT_DESTROY,
                      [this](wxWindowDestroyEvent& event)
                      {
                          if (event.GetEventObject() == m_mainFrame && m_opens)
                          {
                              m_opens->Cancel();
                          }
                          event.Skip();
                      });
    // A session that ends, or a user who stops the program, ends it without a question: the
    // handler notes the signal and this thread looks for the note.
    Groundel::CTerminationSignals::Install();
    m_terminationTimer = std::make_unique<wxTimer>(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTerminationTick(); }, m_terminationTimer->GetId());
    m_terminationTimer->Start(kTerminationPollMs);
    if (!m_bAutomation)
    {
        m_mainFrame->Show();
        // On the first idle turn, so that opening the first 3D view does not wait for it.
        CallAfter([] { COpenGLView::LoadDriver(); });
    }
}

bool CGroundelApp::OpenStartingFile(const Groundel::CCommandLineInfo& info)
{
    const std::string fileName = Groundel::FullModelPath(info.fileName);
    m_endsWhenFileFails = Groundel::EndsWhenItsFileFails(info);
    if (info.shellCommand == Groundel::CCommandLineInfo::FileOpen && OpenDocumentFile(fileName))
    {
        m_endsWhenFileFails = false;
        return true;
    }
    if (info.shellCommand == Groundel::CCommandLineInfo::FileOpen && IsOpening(fileName))
    {
        return true;
    }
    Tarvex::TvWin::LogEvent("version::" + Groundel::ModelFile::ProgramVersionText());
    Tarvex::TvWin::LogEvent("platform::64-bit");
    Tarvex::TvWin::LogEvent("os::" + Groundel::OsEventName());
    if (m_endsWhenFileFails)
    {
        // Its message has been shown; there is no Welcome screen to offer, and an empty window
        // would be left behind, a program nobody asked for.
        EndAfterFailedOpen();
        return true;
    }
    if (m_bAutomation || !info.showSplash)
    {
        return true;
    }
    if (m_preferences->GetWelcome())
    {
        CallAfter([this] { ShowWelcome(); });
    }
    return true;
}

int CGroundelApp::FilterEvent(wxEvent& event)
{
    return GeoSplashWnd::PreTranslateAppMessage(event) ? Event_Processed : Event_Skip;
}

int CGroundelApp::OnRun()
{
    if (m_shortRun)
    {
        return m_exitCode;
    }
    return wxApp::OnRun();
}

void CGroundelApp::SaveSessionState()
{
    // Another copy of the program may have written the list since this one read it: its
    // files stay, with this program's own opened and removed files applied over them.
    if (m_docManager && !m_recentChanges.Empty())
    {
        Groundel::SaveRecentFiles(m_recentChanges.MergedInto(Groundel::LoadRecentFiles()));
        m_recentChanges = {};
    }
    if (!m_shortRun)
    {
        Tarvex::GeoGlobal::WriteGeoUnitProfile(m_defaultUnits);
    }
}

void CGroundelApp::OnTerminationTick()
{
    if (Groundel::CTerminationSignals::Pending() == 0 || m_terminating)
    {
        return;
    }
    m_terminating = true;
    m_terminationTimer->Stop();
    // Nobody is there to answer: from here on every question gets its default answer unseen.
    static Tarvex::TvWin::CSilentPrompts unattended;
    Tarvex::TvWin::SetPrompts(&unattended);
    std::vector<CGroundelDoc*> documents;
    for (wxDocument* doc : m_docManager ? m_docManager->GetDocumentsVector() : wxDocVector())
    {
        if (auto* ours = dynamic_cast<CGroundelDoc*>(doc))
        {
            // Unsaved changes live on in the backups, as the backup timer last wrote them.
            if (ours->IsModified())
            {
                ours->Files().KeepBackupsOnClose();
            }
            ours->Modify(false);
            documents.push_back(ours);
        }
    }
    // Only the running main loop can be left the orderly way: before it starts (a box shown
    // while the program starts) or under a modal window's loop there is nothing to return to.
    wxEventLoopBase* const mainLoop = GetMainLoop();
    if (mainLoop && mainLoop->IsRunning() && wxEventLoopBase::GetActive() == mainLoop && !InNestedEventLoop())
    {
        m_docManager->CloseDocuments(true);
        if (m_mainFrame)
        {
            m_mainFrame->Close(true);
        }
        ExitMainLoop();
        return;
    }
    // A window waits for an answer in an event loop of its own, which only the user can end:
    // the documents let go of their files here, and the process ends with the session saved.
    // Windows are left to the end of the process: destroying them under their own loop is
    // not safe.
    for (CGroundelDoc* doc : documents)
    {
        doc->Files().OnCloseDocument();
    }
    SaveSessionState();
    std::fflush(nullptr);
    std::_Exit(m_exitCode);
}

int CGroundelApp::OnExit()
{
    if (m_terminationTimer)
    {
        m_terminationTimer->Stop();
    }
    // A read still going on is dropped before the documents go.
    m_opens.reset();
    // Windows still waiting for deletion talk to the document manager as they go.
    Groundel::Automation::CAutomationService::Stop();
    const int baseCode = wxApp::OnExit();
    static_cast<void>(baseCode);
    SaveSessionState();
    delete m_docManager;
    m_docManager = nullptr;
    // The closed documents' backups and models are gone before the program is.
    Groundel::FinishBackgroundReleases();
    Tarvex::CModelDoc::SetViewOpener({});
    Tarvex::TvWin::SetPrompts(nullptr);
    Tarvex::SetDialogPlacesSource({});
    m_preferences.reset();
    Groundel::Export::SetColumnChoices(nullptr);
    m_exportColumns.reset();
    m_startup.reset();
    if (m_bTestMode)
    {
        return m_bTestResult ? 0 : 1;
    }
    return m_exitCode;
}

int CGroundelApp::OpenDocumentCount() const
{
    // A file being read counts as open: one document per program holds for it too.
    return (m_docManager ? static_cast<int>(m_docManager->GetDocumentsVector().size()) : 0) + OpeningCount();
}

bool CGroundelApp::IsOpening(const std::string& path) const
{
    return m_opens && m_opens->Holds(path);
}

int CGroundelApp::OpeningCount() const
{
    return m_opens ? m_opens->Count() : 0;
}

wxDocument* CGroundelApp::AdoptReadDocument(CGroundelDoc* read, const std::string& path)
{
    auto* doc = static_cast<CGroundelDoc*>(AdoptOpenedDocument(std::unique_ptr<CGroundelDoc>(read), path));
    if (doc == nullptr)
    {
        return nullptr;
    }
    doc->Activate();
    m_strLastFilePath = path;
    AddRecentFile(path);
    doc->UpdateMainWindowTitle();
    return doc;
}

void CGroundelApp::EndAfterFailedOpen()
{
    m_endsWhenFileFails = false;
    // Closed from the main loop, the orderly way, so the session state is kept as at any end.
    CallAfter(
        [this]
        {
            if (m_mainFrame)
            {
                m_mainFrame->Close(true);
            }
        });
}

void CGroundelApp::StartSecondCopy(const std::string& dataFile)
{
    if (!Groundel::LaunchDetached(Groundel::SecondInstanceArguments(dataFile)) && !dataFile.empty())
    {
        Tarvex::TvWin::MessageBox(fmt::sprintf(Groundel::kErrorOpeningText, dataFile));
    }
}

wxDocument* CGroundelApp::OpenDocumentFile(const std::string& path, bool inThisProgram)
{
    // Before wx or a second copy of the program looks at it: a pipe would hold either, and a
    // file of many gigabytes that is no model would be read whole to find that out.
    if (const std::string refusal = Groundel::ModelOpenRefusal(path); !refusal.empty())
    {
        Tarvex::TvWin::MessageBox(refusal);
        return nullptr;
    }
    // A file being read is on its way: a second copy of it is refused, as one open elsewhere.
    if (IsOpening(path))
    {
        Tarvex::TvWin::MessageBox(Groundel::AlreadyOpenText(path));
        return nullptr;
    }
    // A file this program has open comes to the front, whichever way it is opened again (a
    // second copy of the program would refuse it: one editable copy of a file at a time).
    for (wxDocument* doc : m_docManager->GetDocumentsVector())
    {
        auto* ours = dynamic_cast<CGroundelDoc*>(doc);
        std::error_code error;
        if (ours && std::filesystem::equivalent(ours->Files().CurrentFilePath(), path, error))
        {
            if (wxView* view = ours->GetFirstView())
            {
                view->Activate(true);
                if (auto* child = wxDynamicCast(view->GetFrame(), wxAuiMDIChildFrame))
                {
                    child->Activate();
                }
            }
            if (m_mainFrame)
            {
                m_mainFrame->Raise();
            }
            return ours;
        }
    }
    if (!inThisProgram && !m_bAutomation && m_preferences && m_preferences->GetOpenFileNewInstance() &&
        OpenDocumentCount() > 0)
    {
        StartSecondCopy(path);
        return nullptr;
    }
    // A big file is read on a worker: the window goes on meanwhile. Reverting reads through
    // ReopenHere, which starts the read while the backup is to be read as it is.
    if (!inThisProgram && m_opens && !m_bAutomation && Groundel::ReadsInBackground(path))
    {
        m_strLastFilePath = path;
        m_opens->Add(path);
        return nullptr;
    }
    wxDocument* doc = m_docManager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    if (doc)
    {
        m_strLastFilePath = path;
        AddRecentFile(path);
        if (auto* ours = dynamic_cast<CGroundelDoc*>(doc))
        {
            ours->UpdateMainWindowTitle();
        }
    }
    return doc;
}

bool CGroundelApp::ReopenHere(const std::string& path, std::function<void(CGroundelDoc&)> then)
{
    // Only a queue with nothing in it starts the read at once, while the caller's reopening
    // flag still tells it to read the backup as it is; one that starts later would copy the
    // user's file over the backup first.
    if (m_opens && !m_bAutomation && OpeningCount() == 0 && Groundel::ReadsInBackground(path))
    {
        m_afterRead[path] = std::move(then);
        m_opens->Add(path);
        if (!IsOpening(path))
        {
            m_afterRead.erase(path);
            return false;
        }
        m_strLastFilePath = path;
        return true;
    }
    auto* doc = dynamic_cast<CGroundelDoc*>(OpenDocumentFile(path, true));
    if (doc && then)
    {
        then(*doc);
    }
    return doc != nullptr;
}

namespace
{
// One line of the error output: "<text> File: <path>" where a box would show two.
void ThrowClientOpenRefusal(const std::string& path)
{
    if (const std::string refusal = Groundel::ModelOpenRefusal(path); !refusal.empty())
    {
        throw std::runtime_error(Groundel::OneLine({refusal}));
    }
}
} // namespace

wxDocument* CGroundelApp::OpenClientDocument(const std::string& path, const std::filesystem::path& backupRoot)
{
    // A client is told why, not the user: no box, and no tab made for a pipe, a device, a file
    // too large for a model or one that starts as no model file does.
    ThrowClientOpenRefusal(path);
    // Made through the template, as the document manager makes one, but without its search
    // for a document of the same file: that one is somebody else's.
    CGroundelDoc::SetNextBackupRoot(backupRoot);
    wxDocument* doc = m_template->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    CGroundelDoc::SetNextBackupRoot({});
    if (doc == nullptr)
    {
        return nullptr;
    }
    doc->SetDocumentName(m_template->GetDocumentName());
    if (!doc->OnOpenDocument(wxString::FromUTF8(path)))
    {
        doc->Modify(false);
        doc->DeleteAllViews();
        return nullptr;
    }
    return doc;
}

std::unique_ptr<CGroundelDoc> CGroundelApp::BeginClientDocument(const std::string& path,
                                                                const std::filesystem::path& backupRoot)
{
    // Checked before the worker starts, as a small file's is: a huge or foreign file is refused
    // from its size and first bytes, not read on the worker first.
    ThrowClientOpenRefusal(path);
    CGroundelDoc::SetNextBackupRoot(backupRoot);
    auto doc = std::make_unique<CGroundelDoc>();
    if (!doc->Files().BeginOpen(path))
    {
        return nullptr;
    }
    return doc;
}

wxDocument* CGroundelApp::AdoptOpenedDocument(std::unique_ptr<CGroundelDoc> doc, const std::string& path)
{
    const wxString name = wxString::FromUTF8(path);
    // On failure the template has deleted the document, whose files let go of the open.
    CGroundelDoc* ours = doc.release();
    if (!m_template->InitDocument(ours, name, wxDOC_SILENT))
    {
        return nullptr;
    }
    ours->SetDocumentName(m_template->GetDocumentName());
    if (!ours->OnOpenDocument(name))
    {
        ours->Modify(false);
        ours->DeleteAllViews();
        return nullptr;
    }
    return ours;
}

void CGroundelApp::AddRecentFile(const std::string& path)
{
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    if (!history)
    {
        return;
    }
    // The list as it stands with the file at its front, each file once however it was named.
    std::vector<std::string> files;
    for (size_t i = 0; i < history->GetCount(); ++i)
    {
        files.push_back(history->GetHistoryFile(i).utf8_string());
    }
    files = Groundel::AddRecentFile(std::move(files), path);
    m_recentChanges.Opened(path);
    while (history->GetCount() > 0)
    {
        history->RemoveFileFromHistory(0);
    }
    for (auto it = files.rbegin(); it != files.rend(); ++it)
    {
        history->AddFileToHistory(wxString::FromUTF8(*it));
    }
}

void CGroundelApp::RemoveRecentFile(const std::string& path)
{
    m_recentChanges.Removed(path);
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    for (size_t i = 0; history && i < history->GetCount(); ++i)
    {
        if (history->GetHistoryFile(i).utf8_string() == path)
        {
            history->RemoveFileFromHistory(i);
            return;
        }
    }
}

void CGroundelApp::OnFileNew()
{
    if (m_preferences && m_preferences->GetOpenFileNewInstance() && OpenDocumentCount() > 0)
    {
        StartSecondCopy({});
        return;
    }
    m_docManager->CreateNewDocument();
}

void CGroundelApp::OnFileOpen()
{
    const auto chosen = Tarvex::TvWin::Prompts().FileDialog(Groundel::OpenFileRequest(m_strLastFilePath));
    if (chosen)
    {
        m_strLastFilePath = *chosen;
        OpenDocumentFile(*chosen);
    }
}

void CGroundelApp::OnAbout()
{
    wxAboutDialogInfo about;
    about.SetName("Tarvex Groundel");
    about.SetVersion(Tarvex::CProgTitles().ProgramVersion().Version(3));
    about.SetDescription("Ground movements from tunnels, mines and excavations,\nand the damage they do to "
                         "buildings, utilities and rail tracks.");
    about.SetCopyright("(C) Tarvex");
    wxAboutBox(about, m_mainFrame);
}

void CGroundelApp::OnHelpPage(const std::string& page, const std::string& missingText)
{
    const std::filesystem::path folder = DataFolder();
    const std::filesystem::path path = Groundel::HelpPage(folder, page);
    // A page that is there but finds no browser is reported by the opener, naming the page.
    if (path.empty())
    {
        Tarvex::TvWin::MessageBox(missingText + (folder / page).string());
        return;
    }
    Tarvex::Help::OpenInBrowser("file://" + path.string());
}

void CGroundelApp::OnHelpTopic(int id)
{
    const std::string page = Groundel::Help::TopicPage(id);
    const std::filesystem::path folder = DataFolder();
    const std::filesystem::path path = Groundel::HelpPage(folder, page);
    const std::string address = Groundel::Help::TopicAddress(id);
    const auto anchor = address.find('#');
    if (path.empty())
    {
        Tarvex::TvWin::MessageBox(Groundel::Help::kHelpMissing + (folder / page).string());
        return;
    }
    Tarvex::Help::OpenInBrowser("file://" + path.string() + (anchor == std::string::npos ? "" : address.substr(anchor)));
}

void CGroundelApp::OnVideos()
{
    const std::string local =
        Groundel::LocalVideoIndex(Groundel::HelpPage(DataFolder(), "index.html").string());
    std::error_code error;
    if (!local.empty() && std::filesystem::exists(local, error) &&
        Tarvex::Help::OpenInBrowser("file://" + local, false))
    {
        return;
    }
    Tarvex::TvWeb::ConnectToTarvexHomePage(Groundel::Globals::kWebVideos);
}

void CGroundelApp::OnSupportMail()
{
    const std::vector<std::string> command = Groundel::SupportMailCommand(
        Helmid::Settings::getProfileString("Settings", "SupportAddress", "support@tarvex.com"));
    std::vector<const char*> argv;
    for (const std::string& part : command)
    {
        argv.push_back(part.c_str());
    }
    argv.push_back(nullptr);
    if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0)
    {
        Tarvex::TvWin::MessageBox("Unable to start the e-mail program.");
    }
}

wxDocTemplate* CGroundelApp::SlotTemplate(int slot)
{
    auto found = m_slotTemplates.find(slot);
    if (found != m_slotTemplates.end())
    {
        return found->second;
    }
    // Each slot's window, by the view class that shows it. The document manager owns the
    // templates; they never appear in its New or Open choices.
    static const std::map<int, wxClassInfo*> views = {
        {Groundel::SlotOfView("CDlgDataCheckAnalProg"), CLASSINFO(CDlgDataCheckAnalProg)},
        {Groundel::SlotOfView("CResultsView"), CLASSINFO(CResultsView)},
        {Groundel::SlotOfView("CResultsView") + 1, CLASSINFO(CResultsView)}, // its drop-list frame
        {Groundel::SlotOfView("ProblemType"), CLASSINFO(ProblemType)},
        {Groundel::SlotOfView("AreaPlot"), CLASSINFO(AreaPlot)},
        {Groundel::SlotOfView("C3DGraphics"), CLASSINFO(C3DGraphics)},
        {Groundel::SlotOfView("CViewGMCurves"), CLASSINFO(CViewGMCurves)},
        {Groundel::SlotOfView("CViewGMCurveLineChart"), CLASSINFO(CViewGMCurveLineChart)},
        {Groundel::SlotOfView("CViewGMCurveSurfaceChart"), CLASSINFO(CViewGMCurveSurfaceChart)},
    };
    const auto view = views.find(slot);
    wxClassInfo* viewClass = view != views.end() ? view->second : nullptr;
    // The result charts: every chart view class of this build, by the slot's class name.
    const Groundel::STemplateSlot* chartSlot = Groundel::TemplateSlot(slot);
    if (!viewClass && chartSlot && chartSlot->frame == "CGroundelFrameMultiDroplist")
    {
        viewClass = wxClassInfo::FindClass(wxString(std::string(chartSlot->view)));
    }
    if (!viewClass)
    {
        return nullptr;
    }
    auto* slotTemplate = new wxDocTemplate(m_docManager, "Groundel Document", "", "", "gnd", "Groundel.Document",
                                           "Groundel", CLASSINFO(CGroundelDoc), viewClass, wxTEMPLATE_INVISIBLE);
    m_slotTemplates.emplace(slot, slotTemplate);
    return slotTemplate;
}

void CGroundelApp::OnPrintSetup()
{
    if (!m_pageSetup)
    {
        m_pageSetup = std::make_unique<wxPageSetupDialogData>();
    }
    wxPageSetupDialog dialog(m_mainFrame, m_pageSetup.get());
    if (dialog.ShowModal() == wxID_OK)
    {
        *m_pageSetup = dialog.GetPageSetupDialogData();
    }
}

void CGroundelApp::OnTutorials()
{
    const std::filesystem::path page = Groundel::TutorialsPage(DataFolder());
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error) ||
        !Tarvex::Help::OpenInBrowser("file://" + page.string(), false))
    {
        Tarvex::TvWeb::ConnectToTarvexHomePage(Groundel::TutorialsWebPage());
    }
}

void CGroundelApp::OnStartDialog()
{
    GeoStartDlg dialog(m_mainFrame);
    if (dialog.ShowModal() != wxID_OK)
    {
        return;
    }
    Groundel::FollowStartDialogChoice(*m_preferences);
    if (dialog.Choice() == 1)
    {
        OnFileOpen();
    }
    else
    {
        OnFileNew();
    }
}

void CGroundelApp::ShowWelcome()
{
    GeoTipDlg dialog(m_mainFrame,
                     Groundel::WelcomeRecentFiles([](int number) {
                         return Helmid::Settings::getProfileString("Recent File List", "File" + std::to_string(number));
                     }),
                     true);
    if (dialog.ShowModal() != wxID_OK)
    {
        return;
    }
    m_preferences->SetWelcome(dialog.ShowAtStartup());
    m_preferences->SaveToRegistry();
    switch (dialog.Choice())
    {
    case 0:
        OnFileNew();
        break;
    case 1:
        OnFileOpen();
        break;
    default:
        switch (Groundel::ResolveRecentChoice(dialog.RecentPath()))
        {
        case Groundel::ERecentChoice::Open:
            OnFileOpen();
            break;
        case Groundel::ERecentChoice::OpenFile:
            OpenDocumentFile(dialog.RecentPath());
            break;
        case Groundel::ERecentChoice::Missing:
            Tarvex::TvWin::MessageBox(Groundel::MissingFileText(dialog.RecentPath()));
            break;
        }
        break;
    }
}
