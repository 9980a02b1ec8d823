#pragma once

// Undo and Redo put records back through the same logging helpers that made the edit, so that
// applying an entry logs its inverse for the other direction.

#include "tvdata/model/Settings.h"

class GroundelData;

namespace Groundel::Tables
{

// What ApplyUndoRecord returns for a step that put whole parts of the input back: the modules
// to tell are GroundelData::ModulesOfInputParts of the entry's count.
inline constexpr int kInputPartsApplied = -1;

// Applies one logged entry to the model; returns the input module it touched (the views' hint
// and the explorer item), or 0 for an entry of a kind that is not edited this way.
int ApplyUndoRecord(GroundelData& data, Tarvex::CUndoRedoManager& log, const Tarvex::CUndoRedoManager::SEntry& entry);

// One step of the Undo (or Redo) command, taken once the results question has left the model
// without results. True when the step brought some back and they were deleted again.
bool TakeUndoStep(GroundelData& data, Tarvex::CUndoRedoManager& log, bool undo);

} // namespace Groundel::Tables
