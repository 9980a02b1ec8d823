#pragma once

// The undo helpers of the edited record kinds. Each change is logged by the record kind's key,
// the 1-based record number, a count and a copy of the record as it was, so that applying an
// entry puts the record back (and, through the same helpers, logs the inverse):
//   (key, n, 0, record)  record n was replaced
//   (key, n, c, none)    c records were deleted at n (c > 0)
//   (key, n, -c, none)   c records were inserted at n
//   (key, n, 0, none)    one record was appended as record n

#include "groundelcal/damage/buildings/GenericBuilding.h"
#include "groundelcal/damage/buildings/SpecificBuilding.h"
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/damage/rail/RailTrack.h"
#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "groundelcal/damage/utilities/UtilityDimension.h"
#include "groundelcal/sources/Mine.h"
#include "groundelcal/sources/StageProperty.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"
#include "groundelcal/sources/Tunnel.h"
#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/PolylinePlus.h"
#include "tvdata/model/Settings.h"

#include <algorithm>
#include <vector>

namespace Groundel::Tables
{

using Tarvex::CUndoRedoManager;

// The key of a record kind in the log, and the record an insert adds.
template <class R>
struct SUndoKind;

#define GROUNDEL_UNDO_KIND(Record, key, ...)                                                                 \
    template <>                                                                                              \
    struct SUndoKind<Record>                                                                                 \
    {                                                                                                        \
        static constexpr int kKey = key;                                                                     \
        static Record New() { return Record(__VA_ARGS__); }                                                  \
    };

GROUNDEL_UNDO_KIND(Tarvex::Data::CPolylinePlus, 202220, "Polyline #")
GROUNDEL_UNDO_KIND(Tarvex::Data::CDisplacementPoint, 200011)
GROUNDEL_UNDO_KIND(Tarvex::Data::CDisplacementLine, 200012)
GROUNDEL_UNDO_KIND(Tarvex::Data::CDisplacementPolyline, 200013)
GROUNDEL_UNDO_KIND(Tarvex::Data::CDisplacementGrid, 200014)
GROUNDEL_UNDO_KIND(GeoTunnel, 202010)
GROUNDEL_UNDO_KIND(GeoMine, 202020)
GROUNDEL_UNDO_KIND(CPolygonalExcavation, 202130)
GROUNDEL_UNDO_KIND(CCircularExcavation, 202140)
GROUNDEL_UNDO_KIND(CSpecificBuilding, 202070)
GROUNDEL_UNDO_KIND(CGenericBuilding, 202200, "Generic Building #")
GROUNDEL_UNDO_KIND(CUtilityDimension, 202160, true, "Utility Dimension #")
GROUNDEL_UNDO_KIND(CAcceptanceCriteria, 202170, true, "Acceptance Criteria #")
GROUNDEL_UNDO_KIND(CSpecificUtility, 202180, "Specific Utility #")
GROUNDEL_UNDO_KIND(CGenericUtility, 202210, "Generic Utility #")
GROUNDEL_UNDO_KIND(CRailAcceptanceCriteria, 202260)
GROUNDEL_UNDO_KIND(CRailTrack, 202270)
GROUNDEL_UNDO_KIND(CStageProperty, 202250)

#undef GROUNDEL_UNDO_KIND

inline void LogBatchStart(CUndoRedoManager& log) { log.Log(CUndoRedoManager::StartBatchID(), 0, 0, nullptr); }
inline void LogBatchEnd(CUndoRedoManager& log) { log.Log(CUndoRedoManager::EndBatchID(), 0, 0, nullptr); }

// Deletes records first..last (clamped to the list) and logs it without batch marks, for
// callers that already hold a batch open. Nothing when first is past the last record.
template <class R>
void LogAndDelete(CUndoRedoManager& log, std::vector<R>& records, int first, int last)
{
    const int count = static_cast<int>(records.size());
    if (first < 1 || first - 1 >= count)
    {
        return;
    }
    const int stop = std::min(last < first ? first : last, count);
    for (int i = first; i <= stop; ++i)
    {
        log.Log(SUndoKind<R>::kKey, i, 0, &records[static_cast<std::size_t>(i - 1)]);
    }
    log.Log(SUndoKind<R>::kKey, first, stop - first + 1, nullptr);
    records.erase(records.begin() + (first - 1), records.begin() + stop);
}

template <class R>
void UndoableDelete(CUndoRedoManager& log, std::vector<R>& records, int first, int last)
{
    if (first < 1 || first - 1 >= static_cast<int>(records.size()))
    {
        return;
    }
    LogBatchStart(log);
    LogAndDelete(log, records, first, last);
    LogBatchEnd(log);
}

template <class R>
void UndoableInsert(CUndoRedoManager& log, std::vector<R>& records, int at, int count)
{
    if (count < 1)
    {
        return;
    }
    log.Log(SUndoKind<R>::kKey, at, -count, nullptr);
    const int size = static_cast<int>(records.size());
    const auto pos = at >= 1 && at <= size ? records.begin() + (at - 1) : records.end();
    records.insert(pos, static_cast<std::size_t>(count), SUndoKind<R>::New());
}

template <class R>
void UndoableSet(CUndoRedoManager& log, std::vector<R>& records, int n, const R& record)
{
    const int size = static_cast<int>(records.size());
    if (n < 1 || n > size)
    {
        log.Log(SUndoKind<R>::kKey, size + 1, 0, nullptr);
        records.push_back(record);
        return;
    }
    log.Log(SUndoKind<R>::kKey, n, 0, &records[static_cast<std::size_t>(n - 1)]);
    records[static_cast<std::size_t>(n - 1)] = record;
}

// A table's store of record n: a record that comes back as it was (an entry given up, a value
// typed over with itself) logs no step, so that Undo never takes back nothing. The undo applier
// keeps UndoableSet, whose every entry must log its inverse.
// Kinds whose comparison covers the whole record (a kind that only inherits a base's comparison
// of name and flags would call a changed record unchanged).
template <class R>
inline constexpr bool kWholeRecordEquality = false;
template <>
inline constexpr bool kWholeRecordEquality<GeoTunnel> = true;
template <>
inline constexpr bool kWholeRecordEquality<GeoMine> = true;
template <>
inline constexpr bool kWholeRecordEquality<CStageProperty> = true;

template <class R>
void UndoableSetIfChanged(CUndoRedoManager& log, std::vector<R>& records, int n, const R& record)
{
    if constexpr (kWholeRecordEquality<R>)
    {
        if (n >= 1 && n <= static_cast<int>(records.size()) && records[static_cast<std::size_t>(n - 1)] == record)
        {
            return;
        }
    }
    UndoableSet(log, records, n, record);
}

// Appends a record as the list's last and logs its removal.
template <class R>
void UndoableAppend(CUndoRedoManager& log, std::vector<R>& records, const R& record)
{
    UndoableSet(log, records, static_cast<int>(records.size()) + 1, record);
}

// The list becomes `next`; what restores the old list is logged (inside the caller's batch).
template <class R>
void UndoableReplaceAll(CUndoRedoManager& log, std::vector<R>& records, const std::vector<R>& next)
{
    const std::size_t common = std::min(records.size(), next.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        UndoableSet(log, records, static_cast<int>(i) + 1, next[i]);
    }
    if (records.size() > next.size())
    {
        LogAndDelete(log, records, static_cast<int>(next.size()) + 1, static_cast<int>(records.size()));
    }
    for (std::size_t i = common; i < next.size(); ++i)
    {
        UndoableAppend(log, records, next[i]);
    }
}

// The list becomes `next` as one step: the excavation dialogs hand back their whole working list.
template <class R>
void UndoableStoreAll(CUndoRedoManager& log, std::vector<R>& records, const std::vector<R>& next)
{
    LogBatchStart(log);
    UndoableReplaceAll(log, records, next);
    LogBatchEnd(log);
}

// A table's rows moved: type 1 deleted first..last, type 4 inserted count records at first.
// While `batchOpen` (the move's reference adjustments were logged in a batch) the deletion
// joins that batch, which then closes.
template <class R>
void LogMove(CUndoRedoManager& log, std::vector<R>& records, int type, int first, int last, int count, bool& batchOpen)
{
    if (type == 1 && batchOpen)
    {
        LogAndDelete(log, records, first, last);
    }
    else if (type == 1)
    {
        UndoableDelete(log, records, first, last);
    }
    else if (type == 4)
    {
        UndoableInsert(log, records, first, count);
    }
    if (batchOpen)
    {
        LogBatchEnd(log);
        batchOpen = false;
    }
}

// The named helpers of each kind, as the tables, the wizards and the undo applier call them.
#define GROUNDEL_UNDO_HELPERS(Kinds, Kind, Record)                                                           \
    inline void UndoableDelete##Kinds(CUndoRedoManager& log, std::vector<Record>& r, int first, int last)    \
    {                                                                                                        \
        UndoableDelete(log, r, first, last);                                                                 \
    }                                                                                                        \
    inline void UndoableInsert##Kinds(CUndoRedoManager& log, std::vector<Record>& r, int at, int count)      \
    {                                                                                                        \
        UndoableInsert(log, r, at, count);                                                                   \
    }                                                                                                        \
    inline void UndoableSet##Kind(CUndoRedoManager& log, std::vector<Record>& r, int n, const Record& rec)   \
    {                                                                                                        \
        UndoableSetIfChanged(log, r, n, rec);                                                                \
    }

GROUNDEL_UNDO_HELPERS(Polylines, Polyline, Tarvex::Data::CPolylinePlus)
GROUNDEL_UNDO_HELPERS(DisplacementPoints, DisplacementPoint, Tarvex::Data::CDisplacementPoint)
GROUNDEL_UNDO_HELPERS(DisplacementLines, DisplacementLine, Tarvex::Data::CDisplacementLine)
GROUNDEL_UNDO_HELPERS(DisplacementPolylines, DisplacementPolyline, Tarvex::Data::CDisplacementPolyline)
GROUNDEL_UNDO_HELPERS(DisplacementGrids, DisplacementGrid, Tarvex::Data::CDisplacementGrid)
GROUNDEL_UNDO_HELPERS(Tunnels, Tunnel, GeoTunnel)
GROUNDEL_UNDO_HELPERS(Mines, Mine, GeoMine)
GROUNDEL_UNDO_HELPERS(SpecificBuildings, SpecificBuilding, CSpecificBuilding)
GROUNDEL_UNDO_HELPERS(GenericBuildings, GenericBuilding, CGenericBuilding)
GROUNDEL_UNDO_HELPERS(UtilityDimensions, UtilityDimension, CUtilityDimension)
GROUNDEL_UNDO_HELPERS(AcceptanceCriteria, AcceptanceCriteria, CAcceptanceCriteria)
GROUNDEL_UNDO_HELPERS(SpecificUtilities, SpecificUtility, CSpecificUtility)
GROUNDEL_UNDO_HELPERS(GenericUtilities, GenericUtility, CGenericUtility)
GROUNDEL_UNDO_HELPERS(RailAcceptanceCriteria, RailAcceptanceCriteria, CRailAcceptanceCriteria)
GROUNDEL_UNDO_HELPERS(RailTracks, RailTrack, CRailTrack)
GROUNDEL_UNDO_HELPERS(StageProperties, StageProperty, CStageProperty)

#undef GROUNDEL_UNDO_HELPERS

} // namespace Groundel::Tables
