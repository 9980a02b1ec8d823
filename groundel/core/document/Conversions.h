#pragma once

// Bringing the model of an old data file up to date after its modules were read.

#include "groundel/core/document/LegacyModuleReader.h"
#include "pellar/core/fileio/PolylinePlusLegacy.h"

#include <string>
#include <vector>

class GroundelData;

namespace Groundel
{

// Record numbers as the messages list them: separated by single spaces.
std::string SpacedNumbers(const std::vector<int>& numbers);

// The question about excavations that old files could switch off.
std::string DisabledExcavationsMessage(const std::vector<int>& polygonal, const std::vector<int>& circular);

// Disabled excavations become a stage without them. False when the user cancels, which
// refuses the file.
bool ConvertDisabledExcavations(GroundelData& data);

// Old polylines, old utility bending factors and the polyline-continuity option. Returns true
// when the file holds data of old utilities (or stiffened corners a beta solver computed), whose
// results the current solver would not reproduce.
bool ConvertLegacyData(GroundelData& data, std::vector<Tarvex::Data::CPolylinePlusLegacy>& legacyPolylines);

// Results of the oldest results module become current results, position by position, unless
// the file held current results of its own.
void ConvertLegacyResults(SLegacyReadState& state);

// After ConvertLegacyData and the results it made invalid: the oldest coordinate sets get the
// names "Point 4", "Line 2", "Grid 1" (when `coordinateSetVersion` is below 3), old sections
// become displacement lines, and in a regression run (`runMode` 1) the current results go to
// the displacement items of the base model whose locations they lie on.
void ConvertLegacyDisplacements(GroundelData& data, SLegacyReadState& state, int coordinateSetVersion, int runMode);

} // namespace Groundel
