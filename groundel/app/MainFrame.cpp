/*
 * Builds the main window and routes its commands. The constructor creates the menus and binds
 * their ids; OnCommand then passes a choice to the application, the active document or the help
 * functions, or opens a view by its slot number. The active document is looked up afresh for each
 * event and may be null, so the handlers test for it or rely on OpenSlot, which does. Update
 * handlers grey out commands that cannot run, and idle events keep the title in step with the
 * active tab.
 */
#include "groundel/app/MainFrame.h"

#include "groundel/app/AnalysisView.h"
#include "groundel/app/core/CommandRules.h"
#include "groundel/app/core/TemplateTable.h"
#include "tvwin/Help.h"
#include "tvwin/LogEvent.h"

#include "groundel/app/CommandIds.h"
#include "groundel/app/GroundelApp.h"
#include "groundel/app/GroundelDoc.h"
#include "groundel/app/core/AppCommands.h"
#include "groundel/app/core/DocumentFiles.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/tables/gui/DisplacementTableViews.h"
#include "tvwin/ModelDoc.h"

#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

namespace
{
// Opens dropped files one by one through the application, in the order they arrive.
class CDropTarget : public wxFileDropTarget
{
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        for (const wxString& file : files)
        {
            wxGetApp().OpenDocumentFile(file.utf8_string());
        }
        // The drop counts as accepted whatever came of opening the files.
        return true;
    }
};
} // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : CMainFrameBase(manager, nullptr, wxID_ANY, Groundel::DocumentTexts::kAppTitle, wxDefaultPosition,
                     wxSize(1100, 720))
{
    // The minimum is given in device-independent pixels and scaled to the display.
    SetMinSize(FromDIP(wxSize(640, 420)));
    BuildMenus();
    CreateStatusBar();
    SetStatusText("Ready");
    // The window takes ownership of the drop target, so nothing here deletes it.
    SetDropTarget(new CDropTarget);
    using namespace Groundel::Cmd;
    // An id listed here needs a case in OnCommand, and a new case there needs its id here; without
    // the binding the choice never arrives.
    for (int id : {FileNew, FileOpen, FileClose, FileSave, FileSaveAs, FileSendMail, SaveManualBackup, AppExit,
                   AppAbout, AboutGroundel, HelpFile, ReleaseNotes, StartDialog, FilePrintSetup, HelpPdf, TarvexHome,
                   AppHome, Documentation, UserVoice, Tutorials, TechSupport, ChangeLog, CheckForUpdates,
                   ContactSupport, Analyse, DataPolylines})
    {
        Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, id);
    }
    // The last id of a range binding is included, hence the minus one: twelve recent files take
    // FileMru1 to FileMru1 + 11.
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, FileMru1, FileMru1 + Groundel::kRecentFiles - 1);
    // The frame's own commands follow the rule table; the id given is the command's own.
    for (int command : {31705, 31690})
    {
        Bind(
            wxEVT_UPDATE_UI,
            [this, command](wxUpdateUIEvent& event)
            {
                CGroundelDoc* doc = ActiveDocument();
                // With an error code, exists answers false on a file system failure instead of
                // throwing out of an update event.
                std::error_code error;
                const Groundel::SFrameFacts facts =
                    doc ? Groundel::FrameFactsOf(doc->Data(), doc->AnalysisRunning(),
                                                 std::filesystem::exists(doc->Files().ManualBackupPath(), error))
                        : Groundel::SFrameFacts{};
                // A command without a rule leaves the event untouched, so its state is not changed
                // here.
                if (const auto state = Groundel::CommandRule(command, facts))
                {
                    event.Enable(state->enabled);
                    if (event.IsCheckable())
                    {
                        event.Check(state->checked);
                    }
                }
            },
            Groundel::Cmd::WxId(command));
    }
    for (int id : {FileClose, FileSave, FileSaveAs, FileSendMail, SaveManualBackup})
    {
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateNeedsDocument, this, id);
    }
    // Until the output explorer chooses a section, the report opens on everything.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (CGroundelDoc* doc = ActiveDocument())
            {
                // Set before the slot is opened, so that a view created there finds the code
                // already in place.
                doc->m_iOutputCode = 36;
                OpenSlot(Groundel::SlotOfView("CResultsView") + 1);
            }
        },
        ResultsTextOutput);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateNeedsDocument, this, ResultsTextOutput);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleTitle, this);
}

// Called once from the constructor. The menus are created on the heap and handed to the bar, and
// the bar to the frame, which then owns them.
void CMainFrame::BuildMenus()
{
    using namespace Groundel::Cmd;
    auto* file = new wxMenu;
    file->Append(FileNew, "&New\tCtrl+N");
    file->Append(FileOpen, "&Open...\tCtrl+O");
    file->Append(FileClose, "&Close");
    file->AppendSeparator();
    file->Append(FileSave, "&Save\tCtrl+S");
    file->Append(FileSaveAs, "Save &As...");
    file->Append(SaveManualBackup, "Save &Backup Copy");
    file->AppendSeparator();
    file->Append(FilePrintSetup, "P&rint Setup...");
    file->Append(FileSendMail, "Sen&d...");
    file->AppendSeparator();
    auto* recent = new wxMenu;
    file->AppendSubMenu(recent, "Recent &Files");
    file->AppendSeparator();
    file->Append(AppExit, "E&xit");
    // The history keeps the submenu and updates it as files are opened. UseMenu does not list the
    // files it already holds, so AddFilesToMenu must follow it.
    if (wxFileHistory* history = GetDocumentManager()->GetFileHistory())
    {
        history->UseMenu(recent);
        history->AddFilesToMenu(recent);
    }

    auto* edit = new wxMenu;
    edit->Append(EditUndo, "&Undo\tCtrl+Z");
    edit->Append(EditRedo, "&Redo\tCtrl+Y");

    auto* home = new wxMenu;
    home->Append(Analyse, "&Analyse");
    home->Append(ResultsTextOutput, "&Text Output");

    auto* help = new wxMenu;
    help->Append(HelpFile, "Groundel &Help\tF1");
    help->Append(HelpPdf, "Groundel Help (&PDF)");
    help->Append(Documentation, "&Documentation");
    help->Append(Tutorials, "&Tutorials");
    help->Append(ReleaseNotes, "&Release Notes");
    help->Append(ChangeLog, "C&hange Log");
    help->Append(StartDialog, "&Start Screen...");
    help->AppendSeparator();
    help->Append(TarvexHome, "Tarvex &Home Page");
    help->Append(AppHome, "Groundel &Web Page");
    help->Append(UserVoice, "Send &Feedback");
    help->Append(TechSupport, "Technical &Support");
    help->Append(ContactSupport, "&Contact the support team");
    help->Append(CheckForUpdates, "Check for &updates");
    help->AppendSeparator();
    help->Append(AboutGroundel, "&About Groundel");

    auto* bar = new wxMenuBar;
    auto* data = new wxMenu;
    data->Append(DataPolylines, "&Polylines");
    Groundel::Tables::AddDisplacementTableCommands(*this, data);
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(data, "&Data");
    bar->Append(home, "H&ome");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
}

// Usage events are logged before either path, so a repeated run is logged as well as a first one.
void CMainFrame::OnAnalyse(CGroundelDoc& doc)
{
    for (const std::string& event : Groundel::AnalyseUsageEvents(doc.Data()))
    {
        Tarvex::TvWin::LogEvent(event);
    }
    // An open analysis window runs again; otherwise opening it starts the run.
    const int slot = Groundel::SlotOfView("CDlgDataCheckAnalProg");
    // The cast gives null both when the slot has no open view and when it holds a view of another
    // class; either way the slot is opened below.
    if (auto* open = dynamic_cast<CDlgDataCheckAnalProg*>(doc.Views().FindSlot(slot)))
    {
        open->Activate(true);
        open->StartAnalysis();
        return;
    }
    OpenSlot(slot);
}

// Null when no document is open or the current one is of another class.
CGroundelDoc* CMainFrame::ActiveDocument() const
{
    return dynamic_cast<CGroundelDoc*>(GetDocumentManager()->GetCurrentDocument());
}

// Returns false without a document, for a slot with no template, or when the view could not be
// opened.
bool CMainFrame::OpenSlot(int slot)
{
    CGroundelDoc* doc = ActiveDocument();
    if (!doc || !Groundel::TemplateSlot(slot))
    {
        return false;
    }
    return Tarvex::OpenTarvexView(*doc, slot) != nullptr;
}

void CMainFrame::RefreshTitle()
{
    const CGroundelDoc* doc = ActiveDocument();
    // The cast is needed because Files has no const form.
    const wxString title = doc ? wxString::FromUTF8(const_cast<CGroundelDoc*>(doc)->Files().MainWindowTitle())
                               : wxString(Groundel::DocumentTexts::kAppTitle);
    // This runs on idle events, so the title is set only when it differs, which spares the window
    // system needless updates.
    if (GetTitle() != title)
    {
        SetTitle(title);
    }
}

void CMainFrame::OnIdleTitle(wxIdleEvent& event)
{
    // The active tab decides the title; tabs change in many ways, so follow them here.
    RefreshTitle();
    // Lets other idle handlers have the event too.
    event.Skip();
}

void CMainFrame::OnUpdateNeedsDocument(wxUpdateUIEvent& event)
{
    event.Enable(ActiveDocument() != nullptr);
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    wxFileHistory* history = GetDocumentManager()->GetFileHistory();
    // The id's distance from FileMru1 is the place in the history: FileMru1 + 2 gives index 2, the
    // third file. This holds only while the history numbers its menu items from FileMru1.
    const size_t index = static_cast<size_t>(event.GetId() - Groundel::Cmd::FileMru1);
    if (history && index < history->GetCount())
    {
        const std::string path = history->GetHistoryFile(index).utf8_string();
        if (Groundel::ResolveRecentChoice(path) == Groundel::ERecentChoice::Missing)
        {
            Tarvex::TvWin::MessageBox(Groundel::MissingFileText(path));
            // The entry goes only after the message has been shown, and the return keeps a missing
            // file from being opened.
            history->RemoveFileFromHistory(index);
            return;
        }
        wxGetApp().OpenDocumentFile(path);
    }
}

void CMainFrame::OnCommand(wxCommandEvent& event)
{
    using namespace Groundel::Cmd;
    CGroundelApp& app = wxGetApp();
    CGroundelDoc* doc = ActiveDocument();
    switch (event.GetId())
    {
    case FileNew:
        app.OnFileNew();
        break;
    case FileOpen:
        app.OnFileOpen();
        break;
    case FileClose:
        if (doc)
        {
            // No force is asked for, so the document may refuse to close, for instance when the
            // user cancels at the save question.
            GetDocumentManager()->CloseDocument(doc);
        }
        break;
    case FileSave:
        if (doc)
        {
            doc->Save();
        }
        break;
    case FileSaveAs:
        if (doc)
        {
            doc->SaveAs();
        }
        break;
    case FileSendMail:
    case SaveManualBackup:
        if (doc)
        {
            // These two are handled by the document itself, so the event is passed on to its own
            // handlers.
            doc->ProcessEvent(event);
        }
        break;
    case AppExit:
        // Close sends a close event, which can still be vetoed; it does not destroy the frame
        // outright.
        Close();
        break;
    case AppAbout:
    case AboutGroundel:
        app.OnAbout();
        break;
    case HelpFile:
        app.OnHelpPage("index.html", "Unable to open the Groundel help.\n\nIn a normal installation of Groundel it "
                                     "should be in:\n\n");
        break;
    case ReleaseNotes:
        app.OnHelpPage(Groundel::kReleaseNotesPage, Groundel::kReleaseNotesMissing);
        break;
    case StartDialog:
        app.OnStartDialog();
        break;
    case Analyse:
        if (doc)
        {
            OnAnalyse(*doc);
        }
        break;
    case FilePrintSetup:
        app.OnPrintSetup();
        break;
    case Tutorials:
        app.OnTutorials();
        break;
    case ChangeLog:
        Tarvex::TvWeb::ConnectToTarvexHomePage(Groundel::ChangeLogWebPage());
        break;
    case HelpPdf:
        Tarvex::Help::DoAppHelpPDF(Groundel::kApplicationName);
        break;
    case TarvexHome:
        Tarvex::Help::DoTarvexHome();
        break;
    case AppHome:
        Tarvex::Help::DoAppHome(Groundel::kApplicationName);
        break;
    case Documentation:
        Tarvex::Help::DoDocumentation(Groundel::kApplicationName);
        break;
    case UserVoice:
        Tarvex::Help::DoUserVoice(Groundel::kApplicationName);
        break;
    case TechSupport:
        Tarvex::Help::DoTechSupport();
        break;
    case ContactSupport:
        Tarvex::Help::DoContactSupport();
        break;
    case CheckForUpdates:
        Tarvex::Help::DoCheckForUpdates(Groundel::kApplicationName);
        break;
    case DataPolylines:
        // OpenSlot checks for a document, so no test is needed here.
        OpenSlot(4);
        break;
    default:
        // An id without a case is left for other handlers.
        event.Skip();
        break;
    }
}
