#pragma once

#include "tvdata/model/Entity.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

// Display settings of a model that are stored with it.
class CGraphicSettings
{
public:
    // The utility damage result shown: 1 pull-out, 2 rotation, 3 axial strain, 4 bending strain,
    // 5 total strain, 6 any of them.
    enum EUtilityDamageResultType
    {
        UDR_None = 0,
        UDR_Pullout = 1,
        UDR_Rotation = 2,
        UDR_AxialStrain = 3,
        UDR_BendingStrain = 4,
        UDR_TotalStrain = 5,
        UDR_All = 6
    };

    static int GetVersion() { return 20; }

    bool GetSmoothed() const { return m_bSmoothed; }
    void SetSmoothed(bool b) { m_bSmoothed = b; }
    void ToggleSmoothed() { m_bSmoothed = !m_bSmoothed; }
    // What of the background drawing is shown; 0 is nothing.
    int GetBackgroundData() const { return m_backgroundData; }
    void SetBackgroundData(int v) { m_backgroundData = v; }
    int GetResultType() const { return m_resultType; }
    void SetResultType(int t) { m_resultType = t; }
    int GetUtilityDamageResultType() const { return m_utilityDamageResultType; }
    void SetUtilityDamageResultType(int t) { m_utilityDamageResultType = t; }
    // Result display back to its defaults; the other settings stay.
    void SetDefaultResults()
    {
        m_resultType = 0;
        m_utilityDamageResultType = UDR_None;
    }

    void Write(FileIO::CDataFile& file, int version = -1) const;
    CGraphicSettings& Read(const FileIO::CDataFile& file, int version = -1);

    bool operator==(const CGraphicSettings&) const = default;

private:
    bool m_bSmoothed = false;
    int m_backgroundData = 0;
    int m_resultType = 0;
    int m_utilityDamageResultType = UDR_None;
};

// The job titles of a model.
class CTitles
{
public:
    std::string m_jobNumber;
    std::string m_initials;
    std::string m_jobTitle;
    std::string m_subtitle;
    std::string m_calcHeading;
    std::string m_notes;
    std::string m_dateSaved;
    std::string m_checker;
    std::string m_dateChecked;

    const std::string& GetDateSaved() const { return m_dateSaved; }
    void SetDateSaved(const std::string& date) { m_dateSaved = date; }

    bool operator==(const CTitles&) const = default;
};

// The file history: one record per editing session of the file.
class CHistory
{
public:
    struct SSession
    {
        std::string user;
        std::string opened; // ISO 8601 date and time
        std::string saved;
        std::string programVersion;
        bool operator==(const SSession&) const = default;
    };

    static int GetVersion() { return 9; }

    // Starts a new session record stamped with the current user, date and time.
    void OpenSession(const std::string& programVersion = std::string());
    // Stamps the last session as saved now.
    void UpdateSession();
    int NumRecords() const { return static_cast<int>(m_sessions.size()); }
    const std::vector<SSession>& Sessions() const { return m_sessions; }
    void AddSession(const SSession& s) { m_sessions.push_back(s); }
    void Clear() { m_sessions.clear(); }

    bool operator==(const CHistory&) const = default;

private:
    std::vector<SSession> m_sessions;
};

// Writes the whole history module (header, records, module end); nothing for an empty history.
void WriteHistory(FileIO::CDataFile& file, const CHistory& history);
// Reads the records of a history module whose header has been read: `count` records in a
// binary file, every element of the current array in a JSON file; appended to the history.
void ReadHistory(const FileIO::CDataFile& file, CHistory& history, int count);

} // namespace Tarvex::Data

namespace Tarvex
{

// The undo log. Every edit of a model record is logged by its record key, its number, a
// count and a copy of the record as it was; a step of several edits is bracketed by the two
// batch ids (batches may nest; the outermost pair makes the step). Undo hands the entries of
// the last step to the applier in reverse order; what the applier logs while it works is the
// inverse step, which Redo hands back the same way. A new edit clears what could be redone.
class CUndoRedoManager
{
public:
    struct SEntry
    {
        int id;     // a record key, or one of the batch ids
        int number; // record number (1-based)
        int count;
        std::shared_ptr<const BaseEntity> entity; // copy of the record; null when none logged
    };
    using Applier = std::function<void(const SEntry&)>;

    static constexpr int kStartBatchID = 320;
    static constexpr int kEndBatchID = 321;
    static int StartBatchID() { return kStartBatchID; }
    static int EndBatchID() { return kEndBatchID; }

    // Logs an entry, keeping a copy of the entity (which may be null). Nothing is kept while
    // undo is switched off.
    void Log(int id, int number, int count, const BaseEntity* entity);
    // The undo side: the entries of the steps that can be undone, oldest first.
    const std::vector<SEntry>& Entries() const { return m_undo; }
    int NumEntries() const { return static_cast<int>(m_undo.size()); }
    void Clear();

    void SetApplier(Applier applier) { m_applier = std::move(applier); }
    // Off: nothing is logged and both sides are emptied.
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    // The steps kept on the undo side; the oldest go first. 0 keeps none.
    void SetStepLimit(unsigned steps);

    bool CanUndo() const { return m_enabled && !m_undo.empty(); }
    bool CanRedo() const { return m_enabled && !m_redo.empty(); }
    void Undo();
    void Redo();

private:
    // The first entry of the last step of `side`.
    static std::size_t LastStepStart(const std::vector<SEntry>& side);
    static int CountSteps(const std::vector<SEntry>& side);
    void Replay(std::vector<SEntry>& from, std::vector<SEntry>* into);
    void TrimToLimit();

    std::vector<SEntry> m_undo;
    std::vector<SEntry> m_redo;
    std::vector<SEntry>* m_target = nullptr; // where Log writes while a step is replayed
    Applier m_applier;
    bool m_enabled = true;
    unsigned m_stepLimit = 1000;
};

} // namespace Tarvex
