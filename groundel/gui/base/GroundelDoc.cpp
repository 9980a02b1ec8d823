#include "groundel/gui/base/GroundelDoc.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/core/document/BackupPaths.h"
#include "tvwin/Hint.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WriteProgress.h"
#include "groundel/core/program/Launch.h"
#include "groundel/core/tables/UndoApplier.h"
#include "groundel/core/document/ViewHints.h"
#include "groundelcal/calc/solver/GroundelSolver.h"

#include <fmt/printf.h>

#include <utility>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

wxIMPLEMENT_DYNAMIC_CLASS(CGroundelDoc, Tarvex::CModelDoc);

namespace
{
std::filesystem::path BackupRootOrTemp()
{
    try
    {
        return Groundel::BackupFolder();
    }
    catch (const std::exception&)
    {
        // No private state folder: backups go to a private folder of the process instead.
        return std::filesystem::temp_directory_path() / ("groundel-backups-" + std::to_string(::getpid()));
    }
}

std::filesystem::path& NextBackupRoot()
{
    static std::filesystem::path root;
    return root;
}

std::chrono::milliseconds& SaveWindowAfter()
{
    static std::chrono::milliseconds quiet{100};
    return quiet;
}

std::function<void()>& SaveWriteHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void CGroundelDoc::SetSaveWindowAfter(std::chrono::milliseconds quiet)
{
    SaveWindowAfter() = quiet;
}

void CGroundelDoc::SetSaveWriteHook(std::function<void()> hook)
{
    SaveWriteHook() = std::move(hook);
}

void CGroundelDoc::WriteSaveFile(const std::filesystem::path& file,
                                 const std::function<void(const Tarvex::Util::WriteProgress&)>& write)
{
    const Groundel::IApplication* app = Groundel::Application();
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!m_ownBackupRoot.empty() || !top || (app && app->AutomationRun()))
    {
        write({});
        return;
    }
    // The other windows are disabled while it is written: nothing changes the model under it.
    Tarvex::TvWin::CWriteProgress writing(
        "Saving", wxString::Format("Saving %s.\n\nPlease wait...", wxString::FromUTF8(file.filename().string())),
        top);
    writing.Run(
        [&write, hook = SaveWriteHook()](const Tarvex::Util::WriteProgress& progress)
        {
            if (hook)
            {
                hook();
            }
            write(progress);
        },
        SaveWindowAfter());
}

void CGroundelDoc::SetNextBackupRoot(std::filesystem::path root)
{
    NextBackupRoot() = std::move(root);
}

CGroundelDoc::CGroundelDoc()
    : m_files(*this, NextBackupRoot().empty() ? BackupRootOrTemp() : NextBackupRoot()),
      m_ownBackupRoot(std::exchange(NextBackupRoot(), {}))
{
    // The worker posts; this thread takes the events when the queued notice arrives.
    Bind(wxEVT_THREAD, [this](wxThreadEvent&) { DrainRunEvents(); });
    m_runChannel.SetNotifier([this] { wxQueueEvent(this, new wxThreadEvent()); });
    // JSON saves write numbers as the user's preferences say (lossless form, dimensions).
    if (Groundel::IApplication* app = Groundel::Application())
    {
        m_files.SetJSONOptions(&app->Preferences());
    }
    Bind(wxEVT_MENU, &CGroundelDoc::OnSendMail, this, Groundel::Cmd::WxId(Groundel::Cmd::kFileSendMail));
    Bind(wxEVT_MENU, &CGroundelDoc::OnSaveManualBackup, this,
         Groundel::Cmd::WxId(Groundel::Cmd::kSaveManualBackup));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnExportCSVResults(); }, Groundel::Cmd::WxId(Groundel::Cmd::kFileExportCsv));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnImportSinkel(); }, Groundel::Cmd::WxId(Groundel::Cmd::kFileImportSinkel));
    Bind(wxEVT_MENU, &CGroundelDoc::OnUndoRedo, this, Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    Bind(wxEVT_MENU, &CGroundelDoc::OnUndoRedo, this, Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    Bind(wxEVT_UPDATE_UI, &CGroundelDoc::OnUpdateUndoRedo, this,
         Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    Bind(wxEVT_UPDATE_UI, &CGroundelDoc::OnUpdateUndoRedo, this,
         Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    m_undoLog.SetApplier(
        [this](const Tarvex::CUndoRedoManager::SEntry& entry)
        {
            const int module = Groundel::Tables::ApplyUndoRecord(Data(), m_undoLog, entry);
            if (module == Groundel::Tables::kInputPartsApplied)
            {
                const unsigned parts = static_cast<unsigned>(entry.count);
                for (int changed : GroundelData::ModulesOfInputParts(parts))
                {
                    UpdateAllViews(changed);
                }
                if (parts & GroundelData::PART_BACKGROUND)
                {
                    UpdateAllViews(Groundel::kHintBackgroundChanged);
                }
                if (parts & GroundelData::PART_GM_CURVES)
                {
                    UpdateAllViews(Groundel::kHintGMCurvesReplaced);
                }
                RefreshInputExplorer(0);
                // Parts that came or went (an imported set, say) have output leaves too: a leaf
                // left behind opens an empty tab, one missing hides what the model holds.
                RefreshOutputExplorer(34);
            }
            else if (module != 0)
            {
                UpdateAllViews(module);
                RefreshInputExplorer(module);
            }
        });
    const Tarvex::Data::CSinkelGroundelPrefData& preferences = Groundel::Application()->Preferences();
    m_undoLog.Enable(preferences.GetUndo());
    m_undoLog.SetStepLimit(preferences.GetUndoSteps());
}

namespace
{
std::function<void(CGroundelDoc*)>& DocumentGoneListener()
{
    static std::function<void(CGroundelDoc*)> listener;
    return listener;
}
} // namespace

void CGroundelDoc::SetGoneListener(std::function<void(CGroundelDoc*)> listener)
{
    DocumentGoneListener() = std::move(listener);
}

CGroundelDoc::~CGroundelDoc()
{
    m_abortEvent.store(true);
    m_worker.Join();
    m_runChannel.SetNotifier({});
    if (m_clientRunEnded)
    {
        std::exchange(m_clientRunEnded, {})(false);
    }
    if (!m_ownBackupRoot.empty())
    {
        std::error_code error;
        std::filesystem::remove_all(m_ownBackupRoot, error);
    }
    if (DocumentGoneListener())
    {
        DocumentGoneListener()(this);
    }
}

bool CGroundelDoc::StartAnalysis()
{
    if (m_worker.Running() || m_files.AnalysisRunning() || m_modelReaders > 0)
    {
        return false;
    }
    m_files.PrepareAnalysisRun();
    const Tarvex::Data::CUnit& units = m_files.Units();
    Groundel::SRunContext run{Data(),          m_runMutex,      m_abortEvent,
                              m_runChannel,    m_runTimes,      m_checkMessages,
                              {units.Conversion(Tarvex::dimLength), units.UnitString(Tarvex::dimLength)}};
    return m_worker.Start(run, Groundel::RealSolver(Data(), Groundel::Application()->Preferences()));
}

bool CGroundelDoc::StartClientAnalysis(std::function<void(bool finished)> ended)
{
    if (m_clientRunEnded || !StartAnalysis())
    {
        return false;
    }
    m_clientRunEnded = std::move(ended);
    return true;
}

void CGroundelDoc::SolveSynchronously()
{
    Data().DeleteResults();
    Tarvex::GroundelSolver solver(&Data(), &Groundel::Application()->Preferences(), nullptr, {});
    static_cast<void>(solver.Solve());
}

void CGroundelDoc::OnUndoRedo(wxCommandEvent& event)
{
    const bool undo = event.GetId() == Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo);
    // The key reaches here even when there is no step to take: then nothing is asked.
    if (AnalysisRunning() || !(undo ? m_undoLog.CanUndo() : m_undoLog.CanRedo()))
    {
        return;
    }
    // Results of the model as it is now would be wrong after the step: the user says first.
    if (!m_files.ConfirmResultsInvalidation(true))
    {
        return;
    }
    if (Groundel::Tables::TakeUndoStep(Data(), m_undoLog, undo))
    {
        // Results that the step brought back went again; what shows results hears of it.
        UpdateAllViews(Groundel::kHintResultsDeleted);
        RefreshOutputExplorer(Groundel::kHintResultsDeleted);
    }
    Modify(true);
}

void CGroundelDoc::OnUpdateUndoRedo(wxUpdateUIEvent& event)
{
    const bool possible = event.GetId() == Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo)
                              ? m_undoLog.CanUndo()
                              : m_undoLog.CanRedo();
    event.Enable(!AnalysisRunning() && possible);
}

void CGroundelDoc::DrainRunEvents()
{
    for (const Groundel::SRunEvent& event : m_runChannel.TakeAll())
    {
        if (event.kind == Groundel::SRunEvent::Errors)
        {
            // A client hears of the errors through its call's answer; nobody is shown a box.
            if (!m_clientRunEnded)
            {
                m_pendingErrors = event.text;
            }
            continue;
        }
        if (event.kind == Groundel::SRunEvent::State)
        {
            m_files.OnAnalysisState(static_cast<long>(event.code));
        }
        if (m_runListener)
        {
            m_runListener(event);
        }
        if (event.kind == Groundel::SRunEvent::State && !m_pendingErrors.empty())
        {
            // The run has let go of the model: the box can wait for the user now.
            const std::string text = std::exchange(m_pendingErrors, {});
            Tarvex::TvWin::MessageBox(text);
        }
        if (event.kind == Groundel::SRunEvent::State &&
            (event.code == Groundel::RunFinished || event.code == Groundel::RunFailed) && m_clientRunEnded)
        {
            // The worker still posts one notice after its last state and then ends: it is waited
            // for here, so that the client's next call does not find the run still going.
            m_worker.Join();
            std::exchange(m_clientRunEnded, {})(event.code == Groundel::RunFinished);
        }
    }
}

bool CGroundelDoc::OnNewDocument()
{
    // The views exist already, named as the document was when they were made.
    m_shownName = GetUserReadableName().utf8_string();
    if (!Tarvex::CModelDoc::OnNewDocument())
    {
        return false;
    }
    m_modelReady = m_files.OnNewDocument(std::string(GetUserReadableName().utf8_str()),
                                         Groundel::Application()->DefaultUnits());
    FillOverviews();
    return m_modelReady;
}

void CGroundelDoc::FillOverviews()
{
    for (wxView* view : GetViewsVector())
    {
        if (auto* overview = dynamic_cast<CGroundelView*>(view))
        {
            overview->Fill();
        }
    }
}

bool CGroundelDoc::OnOpenDocument(const wxString& path)
{
    m_shownName = GetUserReadableName().utf8_string();
    // A big file was read before the document was handed over: only the steps after the
    // read are left.
    // A document that shows a model already (one reverted to its backup) keeps showing it.
    const bool wasReady = std::exchange(m_modelReady, false);
    const bool opened = m_files.OpenInProgress() ? m_files.FinishOpen()
                                                 : m_files.OnOpenDocument(std::filesystem::path(path.utf8_string()));
    m_modelReady = opened || wasReady;
    if (!opened)
    {
        return false;
    }
    FillOverviews();
    SetFilename(path, true);
    SetDocumentSaved(true);
    Modify(m_files.IsModified());
    return true;
}

bool CGroundelDoc::OnSaveDocument(const wxString& path)
{
    if (m_dropUnsaved)
    {
        return false;
    }
    const bool saved = m_files.OnSaveDocument(std::filesystem::path(path.utf8_string()));
    if (saved && !Groundel::SamePath(path.utf8_string(), m_files.ManualBackupPath()) &&
        !Groundel::SamePath(path.utf8_string(), m_files.AutoBackupPath()))
    {
        SetFilename(path, true);
        SetDocumentSaved(true);
    }
    return saved;
}

bool CGroundelDoc::Save()
{
    // A row still being typed in a table is part of what the user saves.
    if (!Views().CommitEdits())
    {
        return false;
    }
    const std::filesystem::path& path = m_files.CurrentFilePath();
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error) && !m_files.GetSaveAsOtherName())
    {
        return OnSaveDocument(wxString::FromUTF8(path.string()));
    }
    return SaveAs();
}

bool CGroundelDoc::SaveAs()
{
    if (m_dropUnsaved || !Views().CommitEdits())
    {
        return false;
    }
    const auto chosen = Tarvex::TvWin::Prompts().FileDialog(m_files.SaveAsRequest());
    if (!chosen)
    {
        return false;
    }
    if (!m_files.SaveAsChosen(*chosen))
    {
        return false;
    }
    SetFilename(wxString::FromUTF8(*chosen), true);
    SetDocumentSaved(true);
    return true;
}

bool CGroundelDoc::Close()
{
    // A run holds the model: it stops first, and its end is handled before any question
    // about saving reads the model.
    if (m_worker.Running())
    {
        AbortAnalysis();
        m_worker.Join();
        DrainRunEvents();
    }
    return Tarvex::CModelDoc::Close();
}

bool CGroundelDoc::OnCloseDocument()
{
    m_files.OnCloseDocument();
    return Tarvex::CModelDoc::OnCloseDocument();
}

bool CGroundelDoc::IsModified() const
{
    return const_cast<CGroundelDoc*>(this)->m_files.IsModified();
}

void CGroundelDoc::Modify(bool modified)
{
    m_files.SetModified(modified);
    // Not the base's: it would give the first view, whatever it shows, the document's name.
    m_documentModified = modified;
    RetitleViews(m_shownName);
}

void CGroundelDoc::ModifiedChanged(bool modified)
{
    m_documentModified = modified;
    RetitleViews(m_shownName);
}

void CGroundelDoc::OnChangeFilename(bool notifyViews)
{
    // The base would name every tab after the file; only the document's own name changes.
    if (notifyViews)
    {
        RetitleViews(m_shownName);
    }
}

void CGroundelDoc::RetitleViews(const std::string& oldName)
{
    const std::string name = GetUserReadableName().utf8_string();
    const bool modified = IsModified();
    for (wxView* view : GetViewsVector())
    {
        wxWindow* frame = view->GetFrame();
        if (!frame)
        {
            continue;
        }
        auto* child = wxDynamicCast(frame, wxAuiMDIChildFrame);
        const std::string label = (child ? child->GetTitle() : frame->GetLabel()).utf8_string();
        const std::string renamed = Groundel::RenamedViewTitle(label, oldName, name, modified);
        if (renamed == label)
        {
            continue;
        }
        if (child)
        {
            child->SetTitle(wxString::FromUTF8(renamed));
        }
        else
        {
            frame->SetLabel(wxString::FromUTF8(renamed));
        }
    }
    m_shownName = name;
}

void CGroundelDoc::GraphicSettingsChanged(long hint)
{
    Modify(true);
    SendHint(hint);
}

bool CGroundelDoc::OnSaveModified()
{
    if (m_dropUnsaved || !IsModified())
    {
        return true;
    }
    using namespace Tarvex::TvWin;
    const int answer = MessageBox(fmt::sprintf("Save changes to %s?", m_files.FileTitle()),
                                  kYesNoCancel | kIconQuestion);
    if (answer == kAnswerCancel)
    {
        return false;
    }
    return answer == kAnswerNo || Save();
}

void CGroundelDoc::UpdateMainWindowTitle()
{
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
    {
        top->SetLabel(wxString::FromUTF8(m_files.MainWindowTitle()));
    }
}

void CGroundelDoc::UpdateAllViews(long hint)
{
    Tarvex::TvWin::CHint object(hint);
    Tarvex::CModelDoc::UpdateAllViews(nullptr, &object);
    // The frame's panes show the document too.
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->OnDocumentHint(*this, hint);
    }
}

void CGroundelDoc::RefreshInputExplorer(int item)
{
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->RefreshInputExplorer(*this, item);
    }
}

void CGroundelDoc::RefreshOutputExplorer(int code)
{
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->RefreshOutputExplorer(*this, code);
    }
}

void CGroundelDoc::TitleChanged(const std::string& title)
{
    const std::string old = m_shownName.empty() ? GetUserReadableName().utf8_string() : m_shownName;
    SetTitle(wxString::FromUTF8(title));
    RetitleViews(old);
    UpdateMainWindowTitle();
}

void CGroundelDoc::CloseViewsTitled(const std::string& title)
{
    Views().CloseTitle(title);
}

void CGroundelDoc::AddToRecentFiles(const std::filesystem::path& path)
{
    if (Groundel::IApplication* app = Groundel::Application())
    {
        app->AddRecentFile(path.string());
    }
}

void CGroundelDoc::OnSendMail(wxCommandEvent&)
{
    const std::vector<std::string> command = m_files.SendMailCommand([this] { return Save(); });
    if (!command.empty())
    {
        Modify(m_files.IsModified());
        Groundel::LaunchDetached(command);
    }
}

void CGroundelDoc::OnSaveManualBackup(wxCommandEvent&)
{
    m_files.SaveManualBackup();
}
