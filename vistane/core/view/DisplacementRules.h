#pragma once

// What the OpenGL view draws for displacement data, decided without a window: the value and
// deflection of a result by result type, label texts, grid node tables, the anchors of the
// background-drawing numbers and the extent of the data.

#include "tvdata/geometry/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class GeoDispResult;
class CDisplacementData;
class CDisplacementGrid;
class CGraphicSettings;
class SinkelGroundelData;
} // namespace Tarvex::Data

namespace Vistane
{

// The value a result type shows at a displacement and where it moves the point:
// 1 resultant (dx, dy, -dz), 2 horizontal (dx, dy, 0), 3 dx (dx, 0, 0), 4 dy (0, dy, 0),
// 5 dz (0, 0, -dz), each times the deflection scale factor. Other types show nothing and
// move nothing.
struct SDisplayedResult
{
    bool hasValue = false;
    double value = 0.0;
    Vec3<double> deflection;
};
SDisplayedResult DisplayedResult(const Vec3<double>& displacement, int resultType, double deflectionScale);
SDisplayedResult DisplayedResult(const Tarvex::Data::GeoDispResult& result, int resultType, double deflectionScale);

// The unit dimension of a result type as the views number them: 6 (displacement) for 1 to 9,
// 7 (stress) for 10 and 11, 13 (strain) for 12, 0 otherwise.
int ResultDimension(int resultType);
// The title of a result type as the views number them (the graphic settings store this
// numbering): "None", "Resultant Displacement", "Horizontal Displacement", "X Displacement",
// "Y Displacement", "Z Displacement"; the others by their names in the shapefile table.
std::string ResultTypeTitle(int resultType);

// Label of a record by the model's label mode: 0 the name, 1 prefix and number, 2 prefix,
// number, " : " and name.
std::string RecordLabel(int labelMode, const std::string& prefix, int number, const std::string& name);
// Plain polylines carry "PLL" in mode 1 and "PL" in mode 2.
std::string PolylineLabel(int labelMode, int number, const std::string& name);

// The most locations along (or across) one displacement item that a view draws node by node:
// the most intervals the tables and dialogs take (99 999) and one. A file may hold more, up to
// the largest int, which no view can walk within a frame.
inline constexpr std::uint64_t kMostDrawnLocations = 100000;

// Whether a view draws an item of `along` x `across` locations node by node (markers, values,
// cells, per-node arrays): each count within kMostDrawnLocations and all of them within what
// this computer can hold as results (beyond that the data checks refuse the item's analysis,
// so it never has results to show). An item that fails is drawn as its outline alone.
bool DrawnNodeByNode(std::uint64_t along, std::uint64_t across = 1);
bool DrawnNodeByNode(const Tarvex::Data::CDisplacementData& item);

// The grid's nodes in result order (the extrusion index running fastest): (a + 1) x (c + 1);
// none for a grid that is not drawn node by node.
std::vector<Vec3<double>> GridNodes(const Tarvex::Data::CDisplacementGrid& grid);

// Where the number of a background polyline of n points goes: point n / 2 for 3 or more,
// the mid-point of the first two for 2, the only point for 1; `previous` without points.
Vec3<double> BackgroundPolylineAnchor(const std::vector<Vec3<double>>& points, const Vec3<double>& previous);

// Grows min and max by the data the view shows; true when anything counted.
bool ExtentOfData(const Tarvex::Data::SinkelGroundelData& model, const Tarvex::Data::CGraphicSettings& settings,
                  Vec3<float>& min, Vec3<float>& max);

} // namespace Vistane
