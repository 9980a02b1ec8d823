#include "groundel/core/tables/UndoApplier.h"

#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/tables/Undoable.h"
#include "groundelcal/model/GroundelData.h"

namespace Groundel::Tables
{
namespace
{
using SEntry = CUndoRedoManager::SEntry;

template <class R> void Apply(CUndoRedoManager& log, std::vector<R>& records, const SEntry& e)
{
    if (e.entity)
    {
        // A value of another kind under this key would be a damaged log: nothing changes.
        if (const auto* value = dynamic_cast<const R*>(e.entity.get()))
        {
            const R copy(*value);
            UndoableSet(log, records, e.number, copy);
        }
        return;
    }
    if (e.count < 0)
    {
        UndoableDelete(log, records, e.number, e.number - e.count - 1);
    }
    else if (e.count > 0)
    {
        UndoableInsert(log, records, e.number, e.count);
    }
    else if (e.number >= 1 && e.number <= static_cast<int>(records.size()))
    {
        // A record appended by a set past the end goes again.
        LogBatchStart(log);
        log.Log(SUndoKind<R>::kKey, e.number, 0, &records[static_cast<std::size_t>(e.number - 1)]);
        records.erase(records.begin() + (e.number - 1));
        LogBatchEnd(log);
    }
}

void ApplyStage(GroundelData& data, CUndoRedoManager& log, const SEntry& e)
{
    if (e.entity)
    {
        if (const auto* stage = dynamic_cast<const CStage*>(e.entity.get()))
        {
            const CStage copy(*stage);
            data.SetStageItem(log, e.number, copy);
        }
    }
    else if (e.count < 0)
    {
        data.DeleteStageItem(log, e.number, e.number - e.count - 1);
    }
    else if (e.count > 0)
    {
        data.InsertStageItem(log, e.number, e.count);
    }
    else
    {
        data.ClearStageItem(log, e.number, 0);
    }
}
} // namespace

int ApplyUndoRecord(GroundelData& data, CUndoRedoManager& log, const SEntry& e)
{
    switch (e.id)
    {
    case 200011:
        Apply(log, data.GetDisplacementPoints(), e);
        return GroundelData::MOD_DISPLACEMENT_POINTS;
    case 200012:
        Apply(log, data.GetDisplacementLines(), e);
        return GroundelData::MOD_DISPLACEMENT_LINES;
    case 200013:
        Apply(log, data.GetDisplacementPolylines(), e);
        return GroundelData::MOD_DISPLACEMENT_POLYLINES;
    case 200014:
        Apply(log, data.GetDisplacementGrids(), e);
        return GroundelData::MOD_DISPLACEMENT_GRIDS;
    case 202010:
        Apply(log, data.GetTunnels(), e);
        return GroundelData::MOD_TUNNELS;
    case 202020:
        Apply(log, data.GetMines(), e);
        return GroundelData::MOD_MINES;
    case 202130:
        Apply(log, data.GetPolygonalExcavations(), e);
        return GroundelData::MOD_POLYGONAL_EXCAVATIONS;
    case 202140:
        Apply(log, data.GetCircularExcavations(), e);
        return GroundelData::MOD_CIRCULAR_EXCAVATIONS;
    case 202070:
        Apply(log, data.GetSpecificBuildings(), e);
        return GroundelData::MOD_SPECIFIC_BUILDINGS;
    case 202160:
        Apply(log, data.GetUtilityDimensions(), e);
        return GroundelData::MOD_UTILITY_DIMENSIONS;
    case 202170:
        Apply(log, data.GetAcceptanceCriteria(), e);
        return GroundelData::MOD_ACCEPTANCE_CRITERIA;
    case 202180:
        Apply(log, data.GetSpecificUtilities(), e);
        return GroundelData::MOD_SPECIFIC_UTILITIES;
    case 202200:
        Apply(log, data.GetGenericBuildings(), e);
        return GroundelData::MOD_GENERIC_BUILDINGS;
    case 202210:
        Apply(log, data.GetGenericUtilities(), e);
        return GroundelData::MOD_GENERIC_UTILITIES;
    case 202220:
        Apply(log, data.GetPolylines(), e);
        return GroundelData::MOD_POLYLINES;
    case 202240:
        ApplyStage(data, log, e);
        return GroundelData::MOD_STAGES;
    case 202250:
        Apply(log, data.GetStageProperties(), e);
        return GroundelData::MOD_STAGE_PROPERTIES;
    case 202260:
        Apply(log, data.GetRailAcceptanceCriteria(), e);
        return GroundelData::MOD_RAIL_ACCEPTANCE_CRITERIA;
    case 202270:
        Apply(log, data.GetRailTracks(), e);
        return GroundelData::MOD_RAIL_TRACKS;
    case kInputPartsKey:
        if (const auto* before = dynamic_cast<const GroundelData*>(e.entity.get()))
        {
            // After the exchange the copy holds the parts as they are now: what Redo puts back.
            GroundelData parts(*before);
            data.SwapInputParts(parts, static_cast<unsigned>(e.count));
            log.Log(kInputPartsKey, 0, e.count, &parts);
            return kInputPartsApplied;
        }
        return 0;
    default:
        return 0;
    }
}

bool TakeUndoStep(GroundelData& data, CUndoRedoManager& log, bool undo)
{
    if (undo)
    {
        log.Undo();
    }
    else
    {
        log.Redo();
    }
    // The model had no results before the step, but a logged copy of a record keeps those it
    // held when it was logged (a rename keeps them): the analysis they came from was of another
    // model. Left in, a few records would pass for an analysed model, and be charted, exported
    // and saved as if they were the whole analysis.
    const bool restored = AnyResultsExist(data);
    // Transects of generic assets are laid by an analysis: a model without results has none.
    data.DeleteResults();
    return restored;
}

} // namespace Groundel::Tables
