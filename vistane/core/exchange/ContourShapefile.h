#pragma once

// Contours of displacement-grid results as an ESRI shapefile: the segments of each contour
// value traced over the grid, chained into polylines, written one shape per polyline with an
// attribute row naming the grid, the result type, the unit and the value.

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <map>
#include <string>
#include <vector>

namespace Tarvex::shape_file_util
{

struct SContourSegment
{
    Vec3<double> a, b;
};
using ContourSegments = std::multimap<double, SContourSegment>;

struct SContourGridInfo
{
    int stage = 0;
    int grid = 1; // 1-based
    int option = 0;
};
struct SContourInfo
{
    int resultType = 0;
    double interval = 0.0, minimum = 0.0, maximum = 0.0; // SI
};

// The iso-line pieces of every level from minimum to maximum over the grid's cells at the stage;
// result types in the views' numbering (SinkelGroundelData::DisplayedResultValue).
// False for a grid or stage without results, an interval that is not positive or a level count
// beyond the data layer's cap.
bool GetContours(const Data::SinkelGroundelData& data, const SContourGridInfo& grid, const SContourInfo& contour,
                 ContourSegments& out);

// The default contour values of one grid over all its stages, in the views' numbering of result
// types: the smallest and largest value and a round interval of about a tenth of their range.
// False when the grid has no finite value of that type.
bool DefaultContourValues(const Data::SinkelGroundelData& data, int grid, int resultType, double& minimum,
                          double& maximum, double& interval);

// The segments of one value chained into polylines; a polyline grows only at its end.
std::vector<std::vector<Vec3<double>>> ChainSegments(const std::vector<SContourSegment>& segments);

// The table's text of a result type; empty for a value without a name.
std::string ResultTypeName(int type);

inline constexpr const char* kWriteError = "Error writing file\n%s";
inline constexpr const char* kNoContours = "Could not obtain contours to write to file.";

enum class EWriteResult
{
    Ok,
    CannotCreate, // nothing written
    NoContours,   // the shapes so far kept, files closed
    WriteFailed   // a shape or attribute could not be written: the files closed, the export stopped
};

struct SShapeTarget
{
    std::string path;         // UTF-8
    double lengthFactor = 1;  // coordinates
    double valueFactor = 1;   // "Value"
    std::string unitsText;    // "Units"
};

// Why the shapefile named `path` (its .shp, .shx and .dbf) must not be written: one of them,
// or the path itself, is a pipe, a device, a socket or a folder. Empty when all may be.
std::string ShapefileTargetRefusal(const std::string& path);

// Writes the request's grids (0-based indices) into one shapefile; `shapes`, when given, counts
// the shapes written (also when the export stops early). A target refused by
// ShapefileTargetRefusal is not created.
EWriteResult WriteContourShapefile(const Data::SinkelGroundelData& data,
                                   const Data::SinkelGroundelData::SCSVExportData& request, const SShapeTarget& target,
                                   int* shapes = nullptr);

} // namespace Tarvex::shape_file_util
