#pragma once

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

// One shapefile for the request (grids 0-based). Without `pathGiven` the user picks the file
// and its units; the caller's units are the same afterwards.
void ExportSHP(Data::SinkelGroundelData& data, Data::SinkelGroundelData::SCSVExportData request,
               const Data::CPrefData* prefs, Data::CUnit& units, const std::string& path, bool pathGiven, bool quiet);

// The grids of the export at a stage: one grid (0-based `grid`) into a file the user picks, or
// every shown grid marked for calculation (`grid` -1) into folders "Grid%d" of a folder the user
// picks.
void ExportGrids(Data::SinkelGroundelData& data, Data::CUnit& units, const Data::CPrefData* prefs,
                 const std::string& documentPath, int stage, int grid);

} // namespace Tarvex::shape_file_util
