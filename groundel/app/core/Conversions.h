#pragma once

// Bringing the model of an old data file up to date after its modules were read.

#include "pellar/core/fileio/PolylinePlusLegacy.h"

#include <string>
#include <vector>

class GroundelData;

namespace Groundel
{

// The question about excavations that old files could switch off.
std::string DisabledExcavationsMessage(const std::vector<int>& polygonal, const std::vector<int>& circular);

// Disabled excavations become a stage without them. False when the user cancels, which
// refuses the file.
bool ConvertDisabledExcavations(GroundelData& data);

// Old polylines, old utility bending factors and the polyline-continuity option. Returns true
// when the file holds data of old utilities (or stiffened corners a beta solver computed), whose
// results the current solver would not reproduce.
bool ConvertLegacyData(GroundelData& data, std::vector<Tarvex::Data::CPolylinePlusLegacy>& legacyPolylines);

} // namespace Groundel
