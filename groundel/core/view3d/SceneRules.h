#pragma once

// The 3D model view's decisions that need no window: what an update hint does, the camera
// scale of the model box, the box of what is shown, the construction-grid fit, the colours of
// the assets by their results, and the geometry of the symbols the renderers draw.

#include "tvdata/geometry/Vec.h"
#include "vistane/core/view/ViewMath.h"

namespace Tarvex
{
class CGrids;
}

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <limits>
#include <vector>

class GroundelData;
class CSpecificUtility;
class CGenericUtility;
namespace Tarvex::Data
{
class CGraphicSettings;
class CPolyline;
} // namespace Tarvex::Data

namespace Groundel::View3D
{

using Vistane::Colour;
using Vistane::Rgb;

// ---- colours
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kExcavationColour = Rgb(178, 190, 181);
constexpr Colour kTunnelColour = Rgb(149, 128, 112);
constexpr Colour kMineColour = Rgb(128, 64, 0);
constexpr Colour kStrataColour = Rgb(100, 100, 100);
constexpr Colour kBuildingColour = Rgb(173, 136, 132);
constexpr Colour kNoResultsOfItsOwn = Rgb(211, 211, 211);
constexpr Colour kPipeColour = Rgb(180, 188, 192);
constexpr Colour kPolylineColour = Rgb(255, 0, 255);
constexpr Colour kGridColour = Rgb(150, 150, 0);
constexpr Colour kDisplacementColour = Rgb(0, 0, 255);
constexpr Colour kUndeflectedGridColour = Rgb(195, 195, 195);
constexpr Colour kImportedColour = Rgb(200, 150, 100);
// Building categories 0 to 4; out-of-range categories take the nearest end.
Colour BuildingCategoryColour(int category);
// Utility and rail categories 0 to 2 (pass, threshold failed, limit failed).
Colour UtilityCategoryColour(int category);

// ---- update hints
enum class EHintAction
{
    Ignore,   // no refresh
    Refresh,  // the picture is redrawn
    Stages,   // the stage list was edited: refill, keep the stage when it still exists
    Title,    // the frame's title follows the document's
    AnalysisStarted,
    ResultsDeleted,
};
EHintAction ClassifyHint(long hint);
// Hints after which the stage bar is refreshed first (document opened, stage shown changed).
bool RefreshesStageBar(long hint);

// ---- camera
// The box of nothing: minimum above maximum.
void EmptyBox(Vec3<float>& min, Vec3<float>& max);
// A box without extent in some axis or without any content cannot be scaled: an empty box
// becomes the unit box about the origin, a point or a flat box gains one unit in each axis that
// has none, so the scale below is always finite and positive.
void MakeScalable(Vec3<float>& min, Vec3<float>& max);
// The common axis scale that makes the longest side of the box 4 units long.
double ModelScale(const Vec3<float>& min, const Vec3<float>& max);

// Grows the box by every shown source and asset at the stage (the displacement data is the
// base view's); true when anything counted. Records with coordinates that are not numbers and
// assets whose line is missing are left out.
bool ExtentOfAssets(const GroundelData& model, int stage, Vec3<float>& min, Vec3<float>& max);

// How the construction grid follows the data in input mode.
struct SGridFit
{
    bool reset = false;           // nothing found: the grid's own extents
    Vec2<float> min;              // otherwise the new extents
    Vec2<float> max;
    bool defaultSpacing = true;   // spacing left at the unit system's default
    Vec2<float> spacing;          // else the metric layout's spacing
};
SGridFit FitConstructionGrid(const Vec3<float>& min, const Vec3<float>& max, bool any);
// Gives the grid a fit that found data: its extents, and the metric layout's spacing unless the
// fit keeps the default (which the document sets beforehand, as it knows the unit system).
// False for a fit that found nothing: the document's default extents are then the caller's.
bool ApplyGridFit(const SGridFit& fit, Tarvex::CGrids& grids);
// In input mode the view frames the grid with the data: the box grows to the grid's extents
// and to its elevation.
void GrowBoxByGrid(Vec3<float>& min, Vec3<float>& max, const Vec2<float>& gridMin, const Vec2<float>& gridMax,
                   float elevation);

// ---- symbols
// The rotation that turns the z axis onto d: angle in degrees about an axis. An upright d
// keeps the z axis (or turns it over for a downward d) about the x axis.
struct SAxisRotation
{
    double degrees = 0.0;
    Vec3<double> axis{1.0, 0.0, 0.0};
};
SAxisRotation RotationOntoZ(const Vec3<double>& d);

// The building symbol of a base point B, the vector F along the building and U up its height.
struct SBuildingSymbol
{
    bool drawn = false;
    int pillars = 0;   // k: odd, at least 3
    int divisions = 0; // h = 4k - 1
    float a = 0.1f;    // top band height as a share of U
    float g = 0.25f;   // gable height as a share of U
};
SBuildingSymbol BuildingSymbolShape(float lengthF, float lengthU);
struct SFace
{
    std::vector<Vec3<float>> vertices; // closed back to the first
    std::array<Vec3<float>, 3> normalFrom{};
    bool triangle = false;
};
std::vector<SFace> BuildingSymbolFaces(const Vec3<float>& b, const Vec3<float>& f, const Vec3<float>& u);
// The ridge of the symbol, where the bauble sits.
Vec3<float> BuildingRidge(const Vec3<float>& b, const Vec3<float>& f, const Vec3<float>& u);
// The 13-point house silhouette from the start S, the end E and the raised start.
std::optional<std::array<Vec3<float>, 13>> BuildingOutline(const Vec3<float>& s, const Vec3<float>& e,
                                                          const Vec3<float>& raisedStart);

// Pipe radius (model units) of a utility by its dimension: 0.01 when the dimension is missing.
double PipeRadius(const GroundelData& model, int dimension);
// The damage sleeve around a pipe: never thinner than 2.5 model units, and never thinner than
// the pipe. Both in model units; the caller scales.
double SleeveRadius(double pipeRadius);
// Chainages of the cross ticks of a rail track: every 7.5 from the start, start included, up
// to the end; only those on a route of `routeLength` (within the polylines' tolerance), so a
// chainage far past the route's end adds no ticks.
std::vector<double> RailTickChainages(double start, double end,
                                      double routeLength = std::numeric_limits<double>::infinity());
// The segments of a polyline between two chainages (as the rail tracks draw them).
std::vector<std::pair<Vec3<double>, Vec3<double>>> PolylinePart(const Tarvex::Data::CPolyline& polyline,
                                                                 double start, double end);
// The pipes of a specific utility: one along its line, one per polyline segment otherwise;
// empty when its line or polyline is missing.
std::vector<std::pair<Vec3<double>, Vec3<double>>> SpecificUtilityPipes(const GroundelData& model, int utility);
// The corners of a polygonal excavation, clockwise, each with its base level at the stage.
struct SCorner
{
    Vec2<double> plan;
    double base = 0.0;
};
std::vector<SCorner> PolygonalExcavationCorners(const GroundelData& model, int stage, int excavation);

// ---- results colouring
// Utility result kinds as the 3D commands number them: 1 rotation, 2 pull-out, 3 tension,
// 4 compression, 5 radius of curvature.
bool UtilityKindResultsExist(const GroundelData& model, int stage, bool generic, int utility, int kind);
int UtilityDamageCategory(const GroundelData& model, int stage, bool generic, int utility, int kind);
// The colour a specific or generic building is drawn in at the stage.
Colour SpecificBuildingColour(const GroundelData& model, const Tarvex::Data::CGraphicSettings& settings, int stage,
                              int building);
// The same for every specific building of a scene: whether combined segments are shown is
// looked up once (it reads every building), not once a building.
class CSpecificBuildingColours
{
public:
    CSpecificBuildingColours(const GroundelData& model, const Tarvex::Data::CGraphicSettings& settings, int stage);
    Colour Of(int building) const;

private:
    const GroundelData& m_model;
    int m_stage;
    bool m_byResults;
    bool m_combined;
};
Colour GenericBuildingColour(const GroundelData& model, const Tarvex::Data::CGraphicSettings& settings, int stage,
                             int building);
// The sleeve colour of a utility at the stage, or nothing when it gets no sleeve.
std::optional<Colour> SpecificUtilitySleeve(const GroundelData& model, const Tarvex::Data::CGraphicSettings& settings,
                                            int stage, int utility);
std::optional<Colour> GenericUtilitySleeve(const GroundelData& model, const Tarvex::Data::CGraphicSettings& settings,
                                           int stage, int utility);
Colour RailTrackColour(const GroundelData& model, const Tarvex::Data::CGraphicSettings& settings, int stage,
                       int track);

// Whether every coordinate is a number.
inline bool Finite(const Vec3<double>& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace Groundel::View3D
