#pragma once

// The application object: start-up and shut-down, the file commands New and Open, help and
// About, the recent files and the user's default units.

#include "groundel/gui/app/ProgramStartup.h"
#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/units/Unit.h"

#include <wx/app.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class COpenQueue;
class CGroundelDoc;
class wxDocManager;
class wxDocTemplate;
class wxTimer;
class wxDocument;
class CMainFrame;

class wxPageSetupDialogData;
namespace Groundel
{
struct CCommandLineInfo;
}
namespace Groundel::Export
{
struct SExportColumnChoices;
}

class CGroundelApp : public wxApp, public Groundel::IApplication
{
public:
    CGroundelApp();
    ~CGroundelApp() override;

    bool OnInit() override;
    // The regression batch of a list file (`groundel dir/x.gnt`): 0 when every file passed, else
    // 1. It opens no window, so the program runs it before the toolkit starts.
    static int RunTestBatch(const std::string& listFile);
    // Whether the toolkit came up (OnInit was reached): false when it found no display.
    static bool ToolkitStarted();
    int OnRun() override;
    int OnExit() override;
    // Every event passes the splash window first: a press while it is up only dismisses it.
    int FilterEvent(wxEvent& event) override;

    const Tarvex::Data::CUnit& DefaultUnits() const override { return m_defaultUnits; }
    Tarvex::Data::CSinkelGroundelPrefData& Preferences() override { return *m_preferences; }
    // The columns of the generic-building and generic-utility CSV files, for the whole run.
    Groundel::Export::SExportColumnChoices& ExportColumns() { return *m_exportColumns; }
    wxDocManager* DocManager() const override { return m_docManager; }
    CMainFrame* MainFrame() const { return m_mainFrame; }
    Groundel::IMainWindow* MainWindow() const override;
    bool AutomationRun() const override { return m_bAutomation; }

    // Opens the file here, or in a second copy of the program when the user keeps one
    // document per program and one is open (never for `inThisProgram`: reverting to a backup
    // must read it here). The document, or null. A big file is read on a worker thread while
    // the window goes on (not for `inThisProgram`, which reads at once; a revert reopens
    // through ReopenHere): then null, and the document comes when the read is done.
    wxDocument* OpenDocumentFile(const std::string& path, bool inThisProgram = false);
    // Opens a file again here after its document was closed to revert it (the backup is read
    // as it is): a big one on the worker, as any open, so the window goes on meanwhile, and
    // `then` runs once its document is shown; a small one at once. False when the open could
    // not start, or, read at once, failed.
    bool ReopenHere(const std::string& path, std::function<void(CGroundelDoc&)> then);
    // Whether `path` is being read on the worker, or waits to be.
    bool IsOpening(const std::string& path) const;
    // How many files are being read on the worker or wait to be.
    int OpeningCount() const;
    // An automation client's own document of the file: always a new one, in this program,
    // whatever the window has open; its backups live under `backupRoot`. Null when the file
    // cannot be opened.
    wxDocument* OpenClientDocument(const std::string& path, const std::filesystem::path& backupRoot) override;
    std::unique_ptr<CGroundelDoc> BeginClientDocument(const std::string& path,
                                                      const std::filesystem::path& backupRoot) override;
    wxDocument* AdoptOpenedDocument(std::unique_ptr<CGroundelDoc> doc, const std::string& path) override;
    void AddRecentFile(const std::string& path) override;
    // Takes a file off the recent list (it no longer exists).
    void RemoveRecentFile(const std::string& path);

    void OnFileNew();
    void OnFileOpen();
    void OnAbout();
    void OnHelpPage(const std::string& page, const std::string& missingText);
    // The help book at the topic of a help context id, in the user's browser; a message with
    // the expected place of the book when it is missing.
    void OnHelpTopic(int id);
    void OnStartDialog();
    void OnPrintSetup();
    void OnTutorials();
    // The video index installed beside the help, else the maker's video page.
    void OnVideos();
    // A new e-mail to the support address in the user's e-mail program.
    void OnSupportMail();
    // The welcome dialog and what it chose.
    void ShowWelcome();

    bool m_bAutomation = false;
    bool m_endsWhenFileFails = false;
    bool m_bTestMode = false;
    bool m_bTestResult = false;
    std::string m_strLastFilePath;
    // This program's changes to the shared recent list since it was read.
    Groundel::CRecentFileChanges m_recentChanges;

private:
    // The steps of OnInit, in their order.
    // Where the toolkit's errors, assertions and crash notices go, by who is at the screen.
    void StartReporting(const Groundel::CCommandLineInfo& info);
    // Register or unregister the automation server; true when that was the whole run.
    bool RunShellCommand(const Groundel::CCommandLineInfo& info);
    // The user's preferences, export columns and units, as stored.
    void RestorePreferences();
    // The document manager, its templates, the view and dialog factories, the recent files.
    void CreateDocumentManager();
    // The main window, its queue of background opens and the termination poll.
    void CreateMainFrame();
    // The file of the command line, or the start-up's events and Welcome screen without one.
    bool OpenStartingFile(const Groundel::CCommandLineInfo& info);

    int OpenDocumentCount() const;
    // A document read on the worker becomes the program's, as the document manager makes one:
    // the template's document with its view, then the rest of the open. Null when that failed.
    wxDocument* AdoptReadDocument(CGroundelDoc* doc, const std::string& path);
    std::unique_ptr<COpenQueue> m_opens;
    // What follows the hand-over of a file read on the worker (a revert's last steps).
    std::map<std::string, std::function<void(CGroundelDoc&)>> m_afterRead;
    // The recent files and the user's units, as the program leaves them.
    void SaveSessionState();
    // Ends the program when a termination signal was noted (see CTerminationSignals).
    void OnTerminationTick();
    static constexpr int kTerminationPollMs = 200;
    std::unique_ptr<wxTimer> m_terminationTimer;
    bool m_terminating = false;
    void StartSecondCopy(const std::string& dataFile);
    // A copy started only for a file that did not open ends once its message has been seen.
    void EndAfterFailedOpen();

    wxDocManager* m_docManager = nullptr;
    wxDocTemplate* m_template = nullptr;
    std::map<int, wxDocTemplate*> m_slotTemplates; // made when a slot first opens
    wxDocTemplate* SlotTemplate(int slot);
    CMainFrame* m_mainFrame = nullptr;
    std::unique_ptr<Groundel::CStartupController> m_startup;
    std::unique_ptr<Tarvex::Data::CSinkelGroundelPrefData> m_preferences;
    std::unique_ptr<Groundel::Export::SExportColumnChoices> m_exportColumns;
    Tarvex::Data::CUnit m_defaultUnits;
    // Paper and margins for every print of the session; made once wx runs, as wx requires.
    std::unique_ptr<wxPageSetupDialogData> m_pageSetup;
    bool m_shortRun = false; // register, unregister or test batch: no window, no profile written
    int m_exitCode = 0;
};

wxDECLARE_APP(CGroundelApp);
