#pragma once

// The old modules that only the document still reads (old polygonal excavations, old
// polylines, the old imported displacements): a reader for ModelFile's loop.

#include "groundelcal/fileio/ModelFile.h"
#include "pellar/core/fileio/PolylinePlusLegacy.h"

#include <string>
#include <vector>

class GroundelData;

namespace Groundel
{

// What the old modules leave for the steps after reading.
struct SLegacyReadState
{
    bool oldImportedDisplacements = false; // an old imported-displacements module below version 11
    bool oldImportedResults = false;       // its result records (versions 4 to 7), discarded
    std::string importedFileName;          // its file name (versions 6 and 7)
};

// Messages go to `messages` in the loop's order ("Error reading data - ..."). The returned
// reader refers to its arguments, which must outlive it.
ModelFile::OtherModuleReader MakeLegacyModuleReader(GroundelData& data,
                                                    std::vector<Tarvex::Data::CPolylinePlusLegacy>& polylines,
                                                    SLegacyReadState& state, std::vector<std::string>& messages);

} // namespace Groundel
