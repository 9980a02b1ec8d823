#pragma once

// The program's one document class: the model document of the windowing library around the
// document's files (CDocumentFiles), which holds the model and all rules about its files.

#include "groundel/core/analysis/AnalysisRun.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/charts/ResultsChart.h"
#include "tvwin/ModelDoc.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class CGroundelDoc : public Tarvex::CModelDoc, private Groundel::IDocumentHost, public Groundel::Charts::IChartDocument
{
public:
    CGroundelDoc();
    ~CGroundelDoc() override;

    // The next document made keeps its backups, and its hold on its file, under `root` instead
    // of the user's backup folder, and removes that folder when it goes: an automation client's
    // document of a file is its own, beside the window's or another client's of the same file.
    static void SetNextBackupRoot(std::filesystem::path root);
    // Told of every document as it goes, so whoever keeps a pointer to one (the automation
    // service's clients) lets go of it before the address can name another document.
    static void SetGoneListener(std::function<void(CGroundelDoc*)> listener);

    Groundel::CDocumentFiles& Files() { return m_files; }
    // Until its file is read (or its new model made) the document holds no model yet, or part
    // of one when the file is damaged, and the main window shows none for it: the messages of
    // an open come while it runs.
    bool IsOpening() const { return !m_modelReady; }

    // What the next text output report shows: item code, stage and element (automation).
    int m_iOutputCode = 36;
    int m_iOutputStage = 0;
    int m_iOutputElement = -1;
    // The report opens for a client's export (in the window's program too), not for the user:
    // it shows the stage and element above instead of the drop lists' first choice.
    bool m_bOutputForClient = false;
    // The pending chart selection: the object and sub-object the next chart opens on.
    int m_iCurrentObject = 0;
    int m_iCurrentSubObject = 0;
    // The direction the ground-movement-curve table opens in: 0 horizontal, 1 vertical.
    int m_iGMCurveDirection = 0;
    // The plan view's building and utility switches, which the plan tool bar's tips follow.
    int m_bPlanSpecificBuildings = 0;
    int m_bPlanGenericBuildings = 0;
    int m_bPlanSpecificUtilities = 0;
    int m_bPlanGenericUtilities = 0;
    // The 3D view's graphical input: the input tool bar's tips follow these.
    bool m_bInputModeForToolBar = false;
    int m_iLastExcavationKind = 1;
    int m_iLastDisplacementKind = 3;
    int m_iLastBuildingKind = 0;
    int m_iLastUtilityKind = 0;
    GroundelData& Data() { return m_files.Data(); }
    // What the next chart starts from (stage, entity, transect, offset, L/H, segment, combined).
    Groundel::Charts::PendingChartSelection m_PendingChartSelection;

    // Groundel::Charts::IChartDocument
    const GroundelData& ChartModel() const override { return m_files.Data(); }
    const Tarvex::Data::CUnit& ChartUnits() const override { return m_files.Units(); }
    Groundel::Charts::PendingChartSelection& PendingChart() override { return m_PendingChartSelection; }

    // wxDocument
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& path) override;
    bool Close() override;
    bool OnCloseDocument() override;
    bool Save() override;
    bool SaveAs() override;
    bool IsModified() const override;
    void Modify(bool modified) override;
    bool OnSaveModified() override;
    void OnChangeFilename(bool notifyViews) override;

    void UpdateMainWindowTitle();
    // The Graphics Settings sheet applied its pages or its defaults (kHintGraphicSettingsApplied
    // or kHintGraphicSettingsReset): the model's settings changed, which a save keeps.
    void GraphicSettingsChanged(long hint);
    // Tells every view of the document (the hint object carries the code).
    void SendHint(long hint) { UpdateAllViews(hint); }
    // The document goes for a client that has left the bus: nobody is there to answer the
    // question about saving, and what the client did not save must never reach its file. From
    // now on a close drops the changes and nothing saves the document, whatever the end of a
    // run that the close stops makes of the modified flag.
    void DropUnsavedChanges() { m_dropUnsaved = true; }
    bool ConfirmResultsInvalidation(bool ask) { return m_files.ConfirmResultsInvalidation(ask); }
    void DeleteResultsAndCloseViews() { m_files.DeleteResultsAndCloseViews(); }

    // ---- the analysis run: a worker thread per run, its events back on this thread
    // Starts a run (results deleted, backup written first); false while one runs.
    bool StartAnalysis();
    // An automation client's run: as StartAnalysis, but the errors are nobody's box; `ended`
    // hears once, on this thread, whether the run finished, after the worker has let go of the
    // model (also when the document goes during the run: then with false).
    bool StartClientAnalysis(std::function<void(bool finished)> ended);
    // A run (the window's or a client's) holds the model, a save is writing its file, or a
    // report is being written from it away from the window's thread.
    bool ModelBusy() const
    {
        return AnalysisRunning() || WorkerRunning() || SavePending() || m_modelReaders > 0;
    }
    // A long export reads the model on a thread of its own until the release is called: no run
    // starts meanwhile, and a client's changes wait.
    std::function<void()> ReadModelAway()
    {
        ++m_modelReaders;
        return [this] { --m_modelReaders; };
    }
    // A save is writing the document's file (its progress window shows when it takes long).
    bool SavePending() const { return m_files.SaveWriting(); }
    // A save that takes longer than this shows its progress window (a test makes it show at
    // once); a shorter one is over before a user could read the window.
    static void SetSaveWindowAfter(std::chrono::milliseconds quiet);
    // Called on the save's writing thread before it writes (a test holds the save there).
    static void SetSaveWriteHook(std::function<void()> hook);
    // The same solve without window or thread (automation, regression runs).
    void SolveSynchronously();
    bool AnalysisRunning() const { return m_files.AnalysisRunning(); }
    bool WorkerRunning() const { return m_worker.Running(); }
    // Asks the run to stop; it ends through its usual end, with the state "aborted".
    void AbortAnalysis() { m_abortEvent.store(true); }
    Groundel::CAnalysisWorker& Worker() { return m_worker; }
    // Every view draws results only while it holds this: a run owns the model until its end.
    std::unique_lock<std::mutex> TryLockResults() { return std::unique_lock(m_runMutex, std::try_to_lock); }
    // The analysis window hears every event of the runs while it is open.
    void SetRunListener(std::function<void(const Groundel::SRunEvent&)> listener) { m_runListener = std::move(listener); }
    const CheckLists& CheckMessages() const { return m_checkMessages; }
    const Groundel::SRunTimes& RunTimes() const { return m_runTimes; }
    // Takes the run's events that have arrived (normally done by a queued event).
    void DrainRunEvents();
    // The log of the table edits (what Undo and Redo replay).
    Tarvex::CUndoRedoManager& UndoManager() { return m_undoLog; }
    // File > Export > CSV results (31823) and File > Import > Sinkel (33027).
    void OnExportCSVResults();
    void OnImportSinkel();

private:
    // IDocumentHost
    void UpdateAllViews(long hint) override;
    void TitleChanged(const std::string& title) override;
    void CloseViewsTitled(const std::string& title) override;
    void RefreshInputExplorer(int item) override;
    void RefreshOutputExplorer(int code) override;
    void AddToRecentFiles(const std::filesystem::path& path) override;
    // A change made by the document itself (an analysis run, results deleted) shows its star.
    void ModifiedChanged(bool modified) override;
    // Off the window's thread with a progress window, but for a client's document (nobody
    // watches its window) or a program without windows.
    void WriteSaveFile(const std::filesystem::path& file,
                       const std::function<void(const Tarvex::Util::WriteProgress&)>& write) override;

    // Gives the tabs that show the document's name (`oldName` until now) the current name and
    // modified star; the other tabs keep their view titles.
    void RetitleViews(const std::string& oldName);

    void OnSendMail(wxCommandEvent&);
    void OnSaveManualBackup(wxCommandEvent&);
    void OnUndoRedo(wxCommandEvent& event);
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);

    Groundel::CDocumentFiles m_files;
    std::string m_shownName; // the document name as the tabs show it
    bool m_modelReady = false;
    // The overview tabs, kept empty until the model is ready, show it.
    void FillOverviews();
    Tarvex::CUndoRedoManager m_undoLog;

    std::atomic<bool> m_abortEvent{false};
    std::mutex m_runMutex;
    Groundel::CRunChannel m_runChannel;
    CheckLists m_checkMessages;
    Groundel::SRunTimes m_runTimes;
    std::function<void(const Groundel::SRunEvent&)> m_runListener;
    std::string m_pendingErrors; // shown once the run that found them is over
    std::function<void(bool)> m_clientRunEnded; // set while a client's run goes on
    std::filesystem::path m_ownBackupRoot;      // a client document's own backup folder
    bool m_dropUnsaved = false;                 // closed for a departed client: never saved
    int m_modelReaders = 0;                     // exports reading the model away (ReadModelAway)
    Groundel::CAnalysisWorker m_worker; // last: joined before the rest goes

    wxDECLARE_DYNAMIC_CLASS(CGroundelDoc);
};
