#pragma once

// The program's one document class: the model document of the windowing library around the
// document's files (CDocumentFiles), which holds the model and all rules about its files.

#include "groundel/app/core/DocumentFiles.h"
#include "tvwin/ModelDoc.h"

#include <atomic>
#include <mutex>

class CGroundelDoc : public Tarvex::CModelDoc, private Groundel::IDocumentHost
{
public:
    CGroundelDoc();
    ~CGroundelDoc() override;

    Groundel::CDocumentFiles& Files() { return m_files; }
    GroundelData& Data() { return m_files.m_data; }

    // wxDocument
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& path) override;
    bool OnCloseDocument() override;
    bool Save() override;
    bool SaveAs() override;
    bool IsModified() const override;
    void Modify(bool modified) override;
    bool OnSaveModified() override;

    void UpdateMainWindowTitle();
    bool ConfirmResultsInvalidation(bool ask) { return m_files.ConfirmResultsInvalidation(ask); }
    void DeleteResultsAndCloseViews() { m_files.DeleteResultsAndCloseViews(); }

    // The log of the table edits (what Undo and Redo replay).
    Tarvex::CUndoRedoManager& UndoManager() { return m_undoLog; }

    // Shared with the analysis run.
    std::atomic<bool> m_abortEvent{false};
    std::mutex m_runMutex;
    bool m_bAnalysisRunning = false;
    bool m_bGraphicalInput = false;

private:
    // IDocumentHost
    void UpdateAllViews(long hint) override;
    void TitleChanged(const std::string& title) override;
    void CloseViewsTitled(const std::string& title) override;
    void RefreshInputExplorer(int) override {}
    void RefreshOutputExplorer(int) override {}
    void AddToRecentFiles(const std::filesystem::path& path) override;

    void OnSendMail(wxCommandEvent&);
    void OnSaveManualBackup(wxCommandEvent&);

    Groundel::CDocumentFiles m_files;
    Tarvex::CUndoRedoManager m_undoLog;

    wxDECLARE_DYNAMIC_CLASS(CGroundelDoc);
};
