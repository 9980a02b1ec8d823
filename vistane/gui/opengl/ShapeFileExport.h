#pragma once

#include <functional>
#include <optional>

// The contour shapefile export behind the 3D view's "Export to SHP File": which grids, where,
// in which units; the writing itself is vistane/core/exchange/ContourShapefile.

#include "tvdata/model/SinkelGroundelData.h"

#include <string>

namespace Tarvex::Data
{
class CUnit;
class CPrefData;
} // namespace Tarvex::Data

namespace Tarvex::shape_file_util
{

inline constexpr const char* kShapeFilter = "ESRI shape files (*.shp)|*.shp||";
inline constexpr const char* kShapeTitle = "Export Results to SHP";
inline constexpr const char* kNothingShown =
    "No contours are shown, so there are none to export.\n\n"
    "Show line or filled contours of a result in the 3D view, then export again.";
inline constexpr const char* kNoShapes = "No contour line of \"%s\" crosses the grid at this stage.\n\n"
                                         "%s was written without shapes.";
inline constexpr const char* kNoShapesAll = "No contour line of \"%s\" crosses these grids at this stage; "
                                            "their shapefiles were written without shapes:";

// One shapefile for the request (grids 0-based). Without `pathGiven` the user picks the file
// and its units; the caller's units are the same afterwards. Gives the number of shapes written,
// -1 when no file was made or the user has already been told why it holds none.
int ExportSHP(Data::SinkelGroundelData& data, Data::SinkelGroundelData::SCSVExportData request,
              const Data::CPrefData* prefs, Data::CUnit& units, const std::string& path, bool pathGiven, bool quiet);

// The grids of the export at a stage: one grid (0-based `grid`) into a file the user picks, or
// every shown grid marked for calculation (`grid` -1) into folders "Grid%d" of a folder the user
// picks.
void ExportGrids(Data::SinkelGroundelData& data, Data::CUnit& units, const Data::CPrefData* prefs,
                 const std::string& documentPath, int stage, int grid);
// The same with the grid asked of `chooseGrid` (the grid, -1 for all, nothing on Cancel), which
// is not asked when no contours are shown: that is said first.
void ExportGrids(Data::SinkelGroundelData& data, Data::CUnit& units, const Data::CPrefData* prefs,
                 const std::string& documentPath, int stage, const std::function<std::optional<int>()>& chooseGrid);

} // namespace Tarvex::shape_file_util
