#pragma once

// Content of a sibling product's data file (".skd", ".vnd") taken into the model: the file
// read from memory module by module, the choice offered, the summary asked, and the merge.
// Nothing here shows a window: messages are returned in order for the caller to show.

#include "groundelcal/model/GroundelData.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Groundel
{

using SSinkelGroundelImportSelections = Tarvex::Data::SinkelGroundelData::SSinkelGroundelImportSelections;

inline constexpr const char* kNotSiblingFile = "Not an Tarvex Sinkel File";
inline constexpr const char* kNothingToImport = "The chosen Sinkel file has no data that can be imported into Groundel";
inline constexpr const char* kSiblingFilter =
    "Sinkel Data Files (*.skd)|*.skd|Vannel Data Files (*.vnd)|*.vnd|All Files (*.*)|*.*||";

// A message for the user and its box style (prompt-service values).
struct SSiblingMessage
{
    std::string text;
    unsigned style;
};

// What one sibling file holds (all SI).
struct SSiblingFile
{
    std::string programName;
    Tarvex::CVersion programVersion;
    std::vector<Tarvex::Data::CDisplacementPoint> points;
    std::vector<Tarvex::Data::CDisplacementLine> lines;
    std::vector<Tarvex::Data::CDisplacementPolyline> dispPolylines;
    std::vector<Tarvex::Data::CDisplacementGrid> grids;
    std::vector<Tarvex::Data::CPolylinePlus> polylines;
    Tarvex::Data::CDXFData background;
    std::vector<Tarvex::Data::CImportedDisplacement> imported; // the imported-displacements module
    std::vector<Tarvex::Data::CImportedDisplacement> results;  // the results module
    int oldResultRecords = 0;                                  // of a results module before version 3
    // The consolidation module: the time-step length (years) and the stage-0 consolidation
    // results of the file's displacement locations.
    double timeStepYears = 0.0;
    std::vector<Tarvex::Data::GeoConsResult> consolidation;
    bool displacementResults = false; // a displacement record carries results
};

// Reads the file. False, with kNotSiblingFile, when the header is not that of a sibling
// product; otherwise true with what could be read (later, unknown or damaged modules are
// reported in `messages` and what was read before stays).
bool ReadSiblingFile(const std::vector<std::uint8_t>& bytes, SSiblingFile& file,
                     std::vector<SSiblingMessage>& messages);

// Reads the file at `path` as above. A path that is not a regular file is refused before it is
// opened, with a message that names it; a file that cannot be read ends the import without one.
bool ReadSiblingFile(const std::filesystem::path& path, SSiblingFile& file, std::vector<SSiblingMessage>& messages);

// The choice record: each kind offered and ticked when the file holds it, all modes append.
SSinkelGroundelImportSelections InitialSelections(const SSiblingFile& file);

// The consolidation time steps every record with consolidation results holds (0: none, so
// no time step can be chosen), and their texts "%i: %.3f years".
int ConsolidationTimeSteps(const SSiblingFile& file);
std::vector<std::string> TimeStepTexts(int steps, double stepYears);

// The summary question, or empty when there is nothing to import (then kNothingToImport is
// the message). Where replacing would leave records of the model naming records that go
// (buildings, utilities and rail tracks along displacement lines and polylines, stages
// naming imported displacement sets), the summary says how many.
std::string ImportSummary(const GroundelData& model, const SSiblingFile& file,
                          const SSinkelGroundelImportSelections& selections);

// Merges the chosen content. `kind` is the result kind (GroundelData::ESinkelResultType) and
// `step` the time step of consolidation results; `extension` (with its dot) names the new sets;
// `tolerance` (m) finds the duplicate result locations that are dropped.
void MergeSiblingFile(GroundelData& model, SSiblingFile& file, const SSinkelGroundelImportSelections& selections,
                      int kind, int step, const std::string& extension, double tolerance);

} // namespace Groundel
