#pragma once

// The stored form of the result lists that specific buildings and building transects share.

#include "groundelcal/damage/buildings/BuildingDamageResult.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/model/GeoDispResult.h"

#include <vector>

namespace GroundelBuildingIO
{

using DamageResults = std::vector<CBuildingDamageResult>;
using MovementResults = std::vector<Tarvex::Data::GeoDispResult>;

// An int count, then the array `id` of the results.
void WriteDamageResults(Tarvex::FileIO::CDataFile& file, const DamageResults& results, Tarvex::JsonNameID id);
// Binary: the count and the results. JSON: the results of the array `id` (none when absent).
DamageResults ReadDamageResults(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id);

// The array `id` of movement results, each an unnamed object holding the result's format
// version and the result.
void WriteMovementArray(Tarvex::FileIO::CDataFile& file, const MovementResults& results, Tarvex::JsonNameID id);
// Binary: a count, then per result its format version and the result. JSON: the elements of
// the array `id` that hold a result (none when the array is absent).
MovementResults ReadMovementResults(const Tarvex::FileIO::CDataFile& file, Tarvex::JsonNameID id);

} // namespace GroundelBuildingIO
