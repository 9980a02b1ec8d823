#pragma once

// The document's files without its windows: New, Open, Save, Save As, Close and the two
// backup copies, results invalidation, and what the document tells its views. The window
// document (CGroundelDoc) forwards to this class; tests drive it with a scripted prompt
// service and a recording host.
//
// A data file is written to its manual backup copy first and then put over the destination
// (written beside it and renamed), and an opened file is read from a copy of itself: the
// user's file is never written in place and never left half-written.

#include "groundel/core/document/OpenFileLock.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/fileio/IJSONPrefData.h"
#include "pellar/core/fileio/PolylinePlusLegacy.h"
#include "tvdata/model/Settings.h"
#include "tvutil/util/AtomicFile.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Groundel
{

namespace ModelFile
{
struct SModel;
}

// What the document asks of the windows around it.
class IDocumentHost
{
public:
    virtual ~IDocumentHost() = default;
    virtual void UpdateAllViews(long hint) = 0;
    // The document's title changed (the file name); the main window shows it.
    virtual void TitleChanged(const std::string& title) = 0;
    // Closes this document's views with that title, once each.
    virtual void CloseViewsTitled(const std::string& title) = 0;
    virtual void RefreshInputExplorer(int moduleId) = 0;
    virtual void RefreshOutputExplorer(int outputCode) = 0;
    virtual void AddToRecentFiles(const std::filesystem::path& path) = 0;
    // Whether a view of this document has that title (exact) or one starting with it.
    virtual bool IsViewOpen(const std::string& /*title*/, bool /*exact*/) const { return false; }
    // The modified flag changed (the tabs show it).
    virtual void ModifiedChanged(bool /*modified*/) {}
    // Does a save's writing of `file` and returns once it has ended. `write` reads the model
    // and touches nothing else of the program (it may run on another thread); the progress it
    // is given hears the bytes written and says, by false, that the user gave the save up. The
    // windows' host writes a long save away from the window's thread, with a progress window.
    virtual void WriteSaveFile(const std::filesystem::path& /*file*/,
                               const std::function<void(const Tarvex::Util::WriteProgress&)>& write)
    {
        write({});
    }
};

// A host that does nothing (batch runs, tests that need none).
class CNullDocumentHost : public IDocumentHost
{
public:
    void UpdateAllViews(long) override {}
    void TitleChanged(const std::string&) override {}
    void CloseViewsTitled(const std::string&) override {}
    void RefreshInputExplorer(int) override {}
    void RefreshOutputExplorer(int) override {}
    void AddToRecentFiles(const std::filesystem::path&) override {}
};

// Run mode of the program: 0 interactive, 1 while the regression test opens, solves or saves
// a file, 2 automation.
int& RunMode();

// The texts of this document's messages.
namespace DocumentTexts
{
inline constexpr const char* kFileNotFound = "File not found.";
inline constexpr const char* kCopyToBackup = "Error copying file to backup folder.";
inline constexpr const char* kNotRecognised =
    "Not a file Tarvex Groundel recognises. May be from a later version of the program.";
// A file that stops before the data it holds does (a copy or a save that did not finish), or
// whose frames do not hold together: not a file of an unknown kind or version.
inline constexpr const char* kDamagedFile =
    "This file is damaged or cut short, so it cannot be opened. It may not have been copied or saved in full.";
// JSON that is well formed but beyond what the reader takes: not damaged, not a later version.
inline constexpr const char* kNestedTooDeeply =
    "This file cannot be opened: its values are nested more deeply than any data file's.";
inline constexpr const char* kNumberTooLarge =
    "This file cannot be opened: it holds a number too large to read.";
inline constexpr const char* kPreviousVersion =
    "This file was written by a previous version of Groundel - Groundel %s.\nResults will be removed. You "
    "will be prompted to save the data with another filename.";
inline constexpr const char* kLaterVersion =
    "This file was written by a later version of Groundel - Groundel %s'\nSome modules may not be readable "
    "in this version of Groundel. Results will be removed. You will be prompted to save the data with "
    "another filename.";
inline constexpr const char* kCannotOpen = "Cannot open file";
inline constexpr const char* kReadErrorPrefix = "Error reading data - ";
inline constexpr const char* kCopyFromBackup = "Error copying file from backup folder.";
inline constexpr const char* kSaveError = "File save error.";
inline constexpr const char* kSaveBeforeSending = "Save file before sending?";
inline constexpr const char* kInvalidateResults =
    "This change will invalidate your results so they will be deleted.\n\nWindows which rely on results "
    "will be closed.";
inline constexpr const char* kAppTitle = "Tarvex Groundel 20.2";
// The buildings' segment combinations are start marks kept in the per-segment results, so they
// go with the results: the question says so whenever there are any to lose.
inline constexpr const char* kInvalidateCombinedSegments =
    "\n\nThe buildings' segment combinations are part of the results and will be deleted with them.";
inline std::string ResultsQuestionText(const GroundelData& model)
{
    std::string text = kInvalidateResults;
    if (model.CombinedSegmentsExist_SpecificBuilding(-1, -1, -1) ||
        model.CombinedSegmentsExist_GenericBuilding(-1, -1, -1, -1))
    {
        text += kInvalidateCombinedSegments;
    }
    return text;
}
} // namespace DocumentTexts

// Whether the bytes of a binary data file stop short of what they promise: a start of the
// file's magic that ends before it does, or a module frame whose stated length runs past the
// end of the file (or that does not end where its length says). False for a whole file and for
// bytes that are no data file of ours at all.
bool BinaryFileCutShort(const std::vector<std::uint8_t>& bytes);
// Why a JSON text that could not be read as a data file fails, when the text itself says: it
// stops inside a value (kDamagedFile), nests deeper than the reader goes (kNestedTooDeeply), or
// holds a number too large for any number (kNumberTooLarge). Empty otherwise: not JSON, or
// JSON of another kind.
std::string JsonFileFailure(const std::vector<std::uint8_t>& bytes);

// Why `path` cannot be opened as a data file when it names something other than a regular file
// (a folder, a named pipe, a device, a socket): the text that names it; empty for a regular file
// and for a missing one, which Open reports itself. Nothing is opened, so a pipe cannot block.
// Every way of opening a file (the window, the command line, the batch, automation) asks this
// before anything else happens.
std::string OpenRefusal(const std::filesystem::path& path);

// The same for a model file, and besides what a model file must pass before anything is made
// or read for it (ModelFile::CheckFile): a file larger than any model this computer can hold
// is refused with its size and that limit; one whose first bytes start no model file with the
// text of a file not recognised, and the file. Only the first bytes are read. Empty for a file
// that may be read and for a missing one. Every way of opening a model asks this first.
std::string ModelOpenRefusal(const std::filesystem::path& path);

// What boxes would have shown, as one line of an error output: line breaks become spaces.
std::string OneLine(const std::vector<std::string>& texts);

// A failure of opening or saving, as the user reads it: the message and, below it, the file
// it concerns, so that with several files about the user knows which one failed.
// Inline: the sibling import names its file the same way, also where it is built alone.
inline std::string FileFailureText(const std::string& text, const std::filesystem::path& file)
{
    return text + "\n\nFile: " + file.string();
}

// Why an open of `path` failed, where nobody saw its boxes (automation, the batch): what the
// boxes said (`said`, in order) on one line, with the file named once at its end; a plain
// statement that the file could not be opened when they said nothing.
std::string OpenFailureText(const std::vector<std::string>& said, const std::filesystem::path& path);

// The title of a view's tab after the document's name changed from `oldName` to `newName`: a
// tab that shows the document itself (its name, perhaps with the "*" of a modified document)
// shows the new name, with the star when `modified`; a tab titled "<name> : <view>" keeps its
// view part; every other tab keeps its own title.
std::string RenamedViewTitle(const std::string& label, const std::string& oldName, const std::string& newName,
                             bool modified);

// Backups removed by a close or a save lose their names at once, but the space they held is
// given back on a worker, and a closed document's model is freed there too. `release` runs on
// that worker, after what was handed over before it; it must touch nothing the caller's thread
// still uses.
void ReleaseInBackground(std::function<void()> release);
// Returns once everything handed over has been released (the program's end, tests that look at
// what the process still holds).
void FinishBackgroundReleases();

// How far a read has come (BackgroundRead.h).
struct SOpenProgress;

class CDocumentFiles
{
public:
    // `backupRoot` is the user's backup folder (BackupFolder() in the program).
    CDocumentFiles(IDocumentHost& host, std::filesystem::path backupRoot);
    ~CDocumentFiles();
    CDocumentFiles(const CDocumentFiles&) = delete;
    CDocumentFiles& operator=(const CDocumentFiles&) = delete;

    // ---- the model and what is kept with it
    GroundelData& Data() { return *m_data; }
    const GroundelData& Data() const { return *m_data; }
    Tarvex::Data::CUnit& Units() { return m_units; }
    const Tarvex::Data::CUnit& Units() const { return m_units; }
    Tarvex::Data::CHistory& History() { return m_history; }
    const Tarvex::Data::CHistory& History() const { return m_history; }
    // The polylines of an old file, kept as read until they are converted.
    const std::vector<Tarvex::Data::CPolylinePlusLegacy>& LegacyPolylines() const { return m_legacyPolylines; }

    // ---- file commands
    // `title` is the document's default title ("Untitled1"...); `defaultUnits` the program's.
    bool OnNewDocument(const std::string& title, const Tarvex::Data::CUnit& defaultUnits);
    // BeginOpen, ReadOpened and FinishOpen in a row.
    bool OnOpenDocument(const std::filesystem::path& path);
    // Opening in steps, so that a big file can be read on another thread: BeginOpen and
    // FinishOpen on the windows' thread, ReadOpened in between on any thread, while nothing
    // else uses this document.
    // The steps before reading: the file refused, its lock taken, the backup paths set. False
    // when the file cannot be opened: then the message has been shown and nothing is kept.
    bool BeginOpen(const std::filesystem::path& path);
    // The size of the file that the read will read (BeginOpen's copy, or the JSON file).
    std::uint64_t BytesToRead() const;
    // Copies the file to its manual backup and reads the model from the copy (a JSON file from
    // itself); asks nothing, shows nothing and touches nothing outside this object's model and
    // backup. `progress` (may be null) follows the read and can stop it.
    void ReadOpened(SOpenProgress* progress = nullptr);
    // Whether an open has begun and is not finished yet.
    bool OpenInProgress() const { return m_open != nullptr; }
    // The read's messages, the conversions of old files, the titles. False when the file could
    // not be read: then nothing of the open is kept (its backup copy, its lock).
    bool FinishOpen();
    // An open that will not be finished (it was cancelled): lets go of what BeginOpen took.
    void AbandonOpen();
    // False too, with nothing shown and nothing written, while another save of this document
    // is being written (a backup's timer that fires meanwhile), and when the user gave the save
    // up in its progress window (SaveCancelled).
    bool OnSaveDocument(const std::filesystem::path& path);
    // The last save was given up by the user: its file is as it was, the document as modified
    // as before.
    bool SaveCancelled() const { return m_saveCancelled; }
    // A save of this document is being written.
    bool SaveWriting() const { return m_saveWriting; }
    // The Save As command after its dialog gave `chosen`.
    bool SaveAsChosen(const std::filesystem::path& chosen);
    // The Save As dialog's filter: the JSON form first when the document is a JSON file.
    std::string SaveAsFilter() const;
    // The Save As dialog: the filter above, the document's folder and file name (its title while
    // it has no file), and the JSON extension by default for a JSON file, its extension in any
    // case.
    Tarvex::TvWin::SFileRequest SaveAsRequest() const;
    // Removes both backups unless a backup is being reopened or they are to be kept.
    void OnCloseDocument();
    // The close keeps both backups as they are: the program is being stopped with this
    // document's changes unsaved, and the backups are what is left of them.
    void KeepBackupsOnClose() { m_keepBackups = true; }
    bool SaveAutoBackup() { return OnSaveDocument(m_autoBackupPath); }
    bool SaveManualBackup() { return OnSaveDocument(m_manualBackupPath); }
    // Where a JSON save takes its number form from (the user's preferences; null: lossless,
    // no dimensions). Kept, not copied: it must outlive this object.
    void SetJSONOptions(const Tarvex::Data::IJSONPrefData* options) { m_jsonOptions = options; }
    // Send Mail: asks to save a modified document first, and OK runs `saveCommand`, the
    // document's Save command (which asks for a name where the file has none yet, or must not
    // be written over). The command line to run, or empty when the user cancelled or the save
    // failed.
    std::vector<std::string> SendMailCommand(const std::function<bool()>& saveCommand);

    // ---- results
    bool ConfirmResultsInvalidation(bool ask);
    // The question alone, for a command that may still be cancelled or find nothing to do:
    // true when there are no results or the user says OK. Nothing is deleted.
    bool AskResultsInvalidation();
    // The results go as an edit is stored (after AskResultsInvalidation said yes).
    void DeleteResultsForEdit();
    void DeleteResultsAndCloseViews();

    // ---- the analysis run's states (32847 started, 32848 finished, 32849 aborted or failed,
    // 32850 its window closed), as the main frame hands them on. A started run locks editing,
    // drops the results, writes the automatic backup and shows no results while it runs; the
    // user's result display comes back when the run ends, whichever way.
    bool AnalysisRunning() const { return m_bAnalysisRunning; }
    void SetAnalysisRunning(bool running) { m_bAnalysisRunning = running; }
    // Whether the 3D view's graphical input is on.
    bool GraphicalInput() const { return m_bGraphicalInput; }
    void SetGraphicalInput(bool on) { m_bGraphicalInput = on; }
    void OnAnalysisState(long state);
    // Before the worker starts, on the thread of the windows: results deleted and sized, and
    // the start handled, so the backup is written before the solver touches the model.
    void PrepareAnalysisRun();

    // ---- before tunnels or excavations are deleted
    // `moduleId` 12 tunnels, 14 polygonal or 15 circular excavations; records first..last go.
    // Mode 0 asks about stages and stage properties that name those records or higher ones,
    // mode 1 only about higher ones; any other mode asks nothing. False: delete nothing.
    // True after the question: the results are gone too (the user confirmed that).
    bool ConfirmStageReferences(int moduleId, int mode, int first, int last);

    // ---- the construction grid in global coordinates, one row per y index
    struct SGridLines
    {
        std::vector<std::vector<Vec3<double>>> nodes;
        std::vector<std::vector<std::array<Vec3<double>, 5>>> ticks;
    };
    const SGridLines& GridLines() const { return m_gridLines; }
    // A grid whose extents are unset or absurd, or that would have more than kMaxGridNodes
    // nodes, gets no lines.
    static constexpr long long kMaxGridNodes = 1000000;
    void UpdateConstructionGrid();
    void ResetConstructionGridExtents();
    void SetDefaultConstructionGridSpacing();

    // ---- state
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true)
    {
        if (std::exchange(m_modified, modified) != modified)
        {
            m_host.ModifiedChanged(modified);
        }
    }
    const std::string& GetTitle() const { return m_title; }
    // The title without the checker's mark the titles pane adds: the file's name ("Untitled1"
    // before its first save), as questions and the Save As dialog name the document.
    std::string FileTitle() const;
    // The checker typed into the titles pane joins the title as " [ Checked <checker> ]" (an
    // empty one takes the mark away); the host shows the new title.
    void MarkChecker(const std::string& checker);
    // "<title> - Tarvex Groundel 20.2"
    std::string MainWindowTitle() const;
    const std::filesystem::path& CurrentFilePath() const { return m_currentFilePath; }
    const std::filesystem::path& ManualBackupPath() const { return m_manualBackupPath; }
    const std::filesystem::path& AutoBackupPath() const { return m_autoBackupPath; }
    bool GetSaveAsOtherName() const { return m_saveAsOtherName; }
    void SetSaveAsOtherName(bool on) { m_saveAsOtherName = on; }
    // Set while the document reopens its own manual backup: the close keeps the backups and
    // the open reads the backup as it is.
    static bool& ReopeningBackup();

private:
    void SetBackupPaths(const std::filesystem::path& source, bool untitled);
    // Touches the files only (a save's writing thread removes the old name's backups).
    static void RemoveBackups(const std::filesystem::path& manual, const std::filesystem::path& automatic);
    void Show(const std::string& text);
    void ShowFailure(const std::string& text, const std::filesystem::path& file);
    struct SOpenRead;
    bool CopyToBackup(SOpenRead& read, SOpenProgress* progress);
    bool ConvertAfterReading(SOpenRead& read);
    void ReleaseOpen(bool removeBackups);
    // Saving in steps: where to write, the hold and the backups taken for it (and put back),
    // and the writing itself.
    struct SSavePlan;
    SSavePlan PlanSave(const std::filesystem::path& path) const;
    bool TakeSaveTarget(SSavePlan& plan);
    void UndoSaveTarget(const SSavePlan& plan);
    bool WriteSave(const SSavePlan& plan);
    void SetTitle(const std::string& title);

    std::unique_ptr<GroundelData> m_data = std::make_unique<GroundelData>();
    Tarvex::Data::CUnit m_units;
    Tarvex::Data::CHistory m_history;
    std::vector<Tarvex::Data::CPolylinePlusLegacy> m_legacyPolylines;
    bool m_bAnalysisRunning = false;
    bool m_bGraphicalInput = false;
    SGridLines m_gridLines;
    IDocumentHost& m_host;
    std::filesystem::path m_backupRoot;
    std::filesystem::path m_currentFilePath;
    std::filesystem::path m_manualBackupPath;
    std::filesystem::path m_autoBackupPath;
    std::string m_title;
    const Tarvex::Data::IJSONPrefData* m_jsonOptions = nullptr;
    bool m_modified = false;
    bool m_saveAsOtherName = false;
    bool m_keepBackups = false;
    bool m_saveWriting = false;
    bool m_saveCancelled = false;
    std::optional<Tarvex::Data::CGraphicSettings> m_savedGraphicSettings;
    COpenFileLock m_openLock; // the user's file this document edits, while it has one
    std::unique_ptr<SOpenRead> m_open; // an open between BeginOpen and FinishOpen
};

} // namespace Groundel
