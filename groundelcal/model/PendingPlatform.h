#pragma once

// Temporary stand-ins for the platform classes that GroundelData stands on and that have not
// landed yet: the base model with its graphic settings and titles, the undo manager and the
// construction grids. GroundelData names them only through the aliases at the top of
// GroundelData.h; when the platform classes arrive, point those aliases at them and delete
// this file and PendingPlatform.cpp.

#include "tvdata/fileio/DataRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace GroundelPending
{

// Display settings of the base model; only the smoothed-results choice is used here.
class CGraphicSettings
{
public:
    bool GetSmoothed() const { return m_bSmoothed; }
    void SetSmoothed(bool b) { m_bSmoothed = b; }

private:
    bool m_bSmoothed = false;
};

// The project titles of the base model; only the save date is used here.
class CTitles
{
public:
    const std::string& GetDateSaved() const { return m_dateSaved; }
    void SetDateSaved(const std::string& date) { m_dateSaved = date; }

private:
    std::string m_dateSaved;
};

// Today's date as the titles show it.
class CTitleUtil
{
public:
    std::string CheckDate(const void* unused) const;
};

// The base model: displacement data, plan polylines, imported displacement sets, background
// data, graphic settings and titles. The stand-in holds no displacement data.
class SinkelGroundelData
{
public:
    SinkelGroundelData() = default;
    SinkelGroundelData(const SinkelGroundelData&) = default;
    SinkelGroundelData& operator=(const SinkelGroundelData&) = default;
    virtual ~SinkelGroundelData() = default;

    virtual SinkelGroundelData* Clone() const { return new SinkelGroundelData(*this); }
    virtual void Empty() { *this = SinkelGroundelData(); }

    int NumPolylines(bool /*visibleOnly*/) const { return 0; }
    int NumDisplacementPoints(bool /*visibleOnly*/) const { return 0; }
    int NumDisplacementLines(bool /*visibleOnly*/) const { return 0; }
    int NumDisplacementPolylines(bool /*visibleOnly*/) const { return 0; }
    int NumDisplacementGrids(bool /*visibleOnly*/) const { return 0; }
    int NumImportedDisplacementsSets(bool /*visibleOnly*/) const { return 0; }
    int NumBackgroundData(bool /*visibleOnly*/) const { return 0; }

    const CGraphicSettings& GetGraphicSettings() const { return m_graphicSettings; }
    CGraphicSettings& GetGraphicSettings() { return m_graphicSettings; }
    const CTitles& GetTitles() const { return m_titles; }
    CTitles& GetTitles() { return m_titles; }

private:
    CGraphicSettings m_graphicSettings;
    CTitles m_titles;
};

// The undo log: entries of (key or batch id, number, count, copy of the record before the
// edit or none). Batch ids mark the start and end of one undoable step.
class CUndoRedoManager
{
public:
    struct Entry
    {
        int id = 0;
        int number = 0;
        int count = 0;
        std::shared_ptr<const Tarvex::Data::IDataRecord> record;
    };

    CUndoRedoManager(int startBatchId = 320, int endBatchId = 321)
        : m_startBatchId(startBatchId), m_endBatchId(endBatchId)
    {
    }

    int StartBatchID() const { return m_startBatchId; }
    int EndBatchID() const { return m_endBatchId; }
    // Keeps a copy of the record.
    void Log(int id, int number, int count, const Tarvex::Data::IDataRecord* record);
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    int m_startBatchId;
    int m_endBatchId;
    std::vector<Entry> m_entries;
};

// Construction grids: planes and saved layouts (held and copied by the model only).
class CGrids
{
};

} // namespace GroundelPending
