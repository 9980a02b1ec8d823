#pragma once

// The old modules that only the document still reads (old polygonal excavations, old
// polylines, the old imported displacements): a reader for ModelFile's loop.

#include "groundelcal/fileio/ModelFile.h"
#include "pellar/core/fileio/PolylinePlusLegacy.h"
#include "tvdata/model/GeoDispResult.h"
#include "tvdata/model/LegacyRecords.h"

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

    std::vector<Tarvex::Data::GeoCoordinateSet> coordinateSets; // an old sections module
    std::vector<Tarvex::Data::GeoGroundelResult> oldResults;    // a results module below version 4
    std::vector<Tarvex::Data::GeoDispResult> currentResults;    // a results module of version 4 or later
    bool currentResultsRead = false;
};

// The notice that displacement data of an old or sibling file take the surface formulas.
inline constexpr const char* kSurfaceTypeNotice =
    "This data file is of a version or type that does not specify whether displacement data (points, lines, "
    "polylines and grids) should use the 'surface' or 'sub-surface' method for ground movements arising from "
    "tunnels.  They will be set to use the 'surface' type.  If the 'sub-surface' type is required then it can be "
    "set in appropriate Displacement Data table.";

// The old combined displacement data: coordinate sets, each followed by its record end,
// turned into points, lines, polylines and grids appended to the four lists. Before version
// 4 the sets did not say which formulas their points take: `messages` gets the notice that
// they take the surface ones. A later version than this program knows is skipped with a
// notice. False when the module was skipped or a record could not be read; the items read
// before then stay.
bool ReadLegacyDisplacementData(std::vector<Tarvex::Data::CDisplacementPoint>& points,
                                std::vector<Tarvex::Data::CDisplacementLine>& lines,
                                std::vector<Tarvex::Data::CDisplacementPolyline>& polylines,
                                std::vector<Tarvex::Data::CDisplacementGrid>& grids,
                                const Tarvex::FileIO::CDataFile& file, int version, int count,
                                std::vector<std::string>& messages);

// One displacement polyline of old displacement data (a sibling product's file).
void ReadLegacyDisplacementPolyline(const Tarvex::FileIO::CDataFile& file,
                                    Tarvex::Data::CDisplacementPolyline& polyline);

// "The %s format in this file is a later generation ..." for a module that is skipped.
std::string LaterGenerationMessage(const std::string& module);

// Messages go to `messages` in the loop's order ("Error reading data - ..."). The returned
// reader refers to its arguments, which must outlive it.
ModelFile::OtherModuleReader MakeLegacyModuleReader(GroundelData& data,
                                                    std::vector<Tarvex::Data::CPolylinePlusLegacy>& polylines,
                                                    SLegacyReadState& state, std::vector<std::string>& messages);

} // namespace Groundel
