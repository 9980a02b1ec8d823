#pragma once

// Constant texts shared by several parts of the program, built once before the main loop.

#include <array>
#include <string>

namespace Groundel::Globals
{

// Drawing-import layer names (compared without case).
inline const std::string kLayerBuildings = "Buildings";
inline const std::string kLayerTunnels = "Tunnels";
inline const std::string kLayerExcavations = "Excavations";
inline const std::string kLayerUtilities = "Utilities";
inline const std::string kLayerRailTracks = "Rail_Tracks";

// Entity-kind codes of exported folder and file names (two lists, as the exporter keeps them).
inline const std::array<std::string, 7> kEntityFolderCodes{"DL", "DP", "SB", "GB", "SU", "GU", "RT"};
inline const std::array<std::string, 7> kEntityFileCodes{"DL", "DP", "SB", "GB", "SU", "GU", "RT"};

// Chart image extensions by image-format number.
inline const std::array<std::string, 3> kImageExtensions{".jpg", ".bmp", ".wmf"};

// Help web page keys below the maker's home page.
inline const std::string kWebProduct = "groundel";
inline const std::string kWebSupport = "support_groundel";
inline const std::string kWebVideos = "videos_groundel";

// The module descriptions of the data file, in definition order.
inline const std::array<std::string, 37> kModuleDescriptions{
    "Acceptance Criteria", "Background Data Circle", "Background Data LWPolyline", "Background Data Line",
    "Background Data Polyline", "Circular Excavations", "Damage Category Strains", "Displacement Grids",
    "Displacement Lines", "Displacement Points", "Displacement Polylines", "Generic Buildings",
    "Generic Utilities", "Graphic Settings", "Grids", "File history", "Horizontal Ground Movement Curves",
    "Imported Displacements", "Imported Displacements Sets", "Mine Seams", "Parameters",
    "Polygonal Excavations", "Polylines", "Rail Acceptance Criteria", "Rail Track", "ReEntrantCornerOptions",
    "Results", "Specific Buildings", "Specific Utilities", "Stage Properties", "Stages", "Tunnels",
    "Utility Calculation Options", "Utility Dimensions", "Vertical Ground Movement Curves", "Units",
    "JsonSchema"};

} // namespace Groundel::Globals

namespace Groundel
{

// "%.14g", in the C locale.
std::string FormatDoubleForDisplay(double value);
// Always stores what the conversion gave; true only when the whole text was a number
// (leading blanks allowed, nothing after it). The decimal point is ".".
bool ParseWholeDouble(const std::string& text, double* value);

} // namespace Groundel
