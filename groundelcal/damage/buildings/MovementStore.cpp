/*
 * Looks up, edits and stores movement results held in two nested vectors, one by stage and offset,
 * the other by stage alone. Lookups go through Find, which yields null for an index outside the
 * list, so the counting and existence tests also work for absent stages. Setters go through Make
 * and AssignAt and grow the vectors, while the reference getters use at() and throw. WriteStage
 * and ReadStage mirror each other for one stage, horizontal results first; ReadStage appends, so
 * stages must be read in ascending order.
 */
#include "groundelcal/damage/buildings/MovementStore.h"

#include "groundelcal/damage/buildings/BuildingStoreIO.h"
#include "groundelcal/damage/buildings/ResultStores.h"
#include "groundelcal/fileio/RecordIo.h"

using namespace GroundelBuildingIO;
using namespace Groundel::RecordIo;
using namespace GroundelBuildingStores;
using Tarvex::Data::GeoDispResult;

// Null means that the stage or offset has no entry; an entry without results gives a pointer to an
// empty list. The pointer goes stale once the store grows.
const CBuildingMovementStore::Results* CBuildingMovementStore::FindVertical(int stage, int offset) const
{
    const auto* offsets = Find(vertical, stage);
    return offsets ? Find(*offsets, offset) : nullptr;
}

int CBuildingMovementStore::NumVertical(int stage, int offset) const
{
    return Count(FindVertical(stage, offset));
}

bool CBuildingMovementStore::VerticalExists(int stage, int offset, int point) const
{
    // The first test is needed because a point of 0 would pass the count comparison even for an
    // empty list.
    return point >= 1 && NumVertical(stage, offset) >= point;
}

const GeoDispResult& CBuildingMovementStore::Vertical(int stage, int offset, int point) const
{
    return vertical.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(point - 1));
}

GeoDispResult& CBuildingMovementStore::Vertical(int stage, int offset, int point)
{
    return vertical.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(point - 1));
}

void CBuildingMovementStore::SetVertical(int stage, int offset, int point, const GeoDispResult& result)
{
    auto* offsets = Make(vertical, stage);
    // Setting point 5 in an empty list leaves four default results before it.
    AssignAt(offsets ? Make(*offsets, offset) : nullptr, point, result);
}

void CBuildingMovementStore::DeleteVertical(int stage, int offset, int first, int last)
{
    // Find instead of Make, so that deleting from an absent stage does not create it.
    auto* offsets = Find(vertical, stage);
    EraseRange(offsets ? Find(*offsets, offset) : nullptr, first, last);
}

const CBuildingMovementStore::Results* CBuildingMovementStore::FindHorizontal(int stage) const
{
    return Find(horizontal, stage);
}

int CBuildingMovementStore::NumHorizontal(int stage) const
{
    return Count(FindHorizontal(stage));
}

bool CBuildingMovementStore::HorizontalExists(int stage, int point) const
{
    return point >= 1 && NumHorizontal(stage) >= point;
}

const GeoDispResult& CBuildingMovementStore::Horizontal(int stage, int point) const
{
    return horizontal.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(point - 1));
}

GeoDispResult& CBuildingMovementStore::Horizontal(int stage, int point)
{
    return horizontal.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(point - 1));
}

void CBuildingMovementStore::SetHorizontal(int stage, int point, const GeoDispResult& result)
{
    AssignAt(Make(horizontal, stage), point, result);
}

void CBuildingMovementStore::DeleteHorizontal(int stage, int first, int last)
{
    EraseRange(Find(horizontal, stage), first, last);
}

void CBuildingMovementStore::WriteStage(CDataFile& file, int stage, const JsonIds& ids) const
{
    const Results* results = FindHorizontal(stage);
    // The count is written even for a stage without results, which keeps the two lists in their
    // places in the record.
    file.WriteInt(Count(results));
    if (Count(results) > 0)
        WriteMovementArray(file, *results, ids.horizontal);

    const auto* offsets = Find(vertical, stage);
    file.WriteInt(Count(offsets));
    if (Count(offsets) == 0)
        return;
    file.WriteArrayStart(ids.verticalOffsets);
    for (const Results& offsetResults : *offsets)
    {
        file.WriteObjectStart(ids.verticalOffset);
        file.WriteInt(static_cast<int>(offsetResults.size()));
        WriteMovementArray(file, offsetResults, ids.verticalResults);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

void CBuildingMovementStore::ReadStage(const CDataFile& file, const JsonIds& ids)
{
    horizontal.push_back(ReadMovementResults(file, ids.horizontal));
    // The stage gets its entry even when it holds no offsets; otherwise the next stage would take
    // its index.
    auto& offsets = vertical.emplace_back();
    if (file.IsJson())
    {
        // JSON needs no count: the array's length decides, and an absent array leaves the stage
        // without offsets.
        ForEachJsonElement(file, ids.verticalOffsets,
                           [&] { offsets.push_back(ReadMovementResults(file, ids.verticalResults)); });
        return;
    }
    const int count = file.ReadCount();
    for (int o = 0; o < count; ++o)
        offsets.push_back(ReadMovementResults(file, ids.verticalResults));
}
