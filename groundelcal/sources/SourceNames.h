/*
 * Gives the code that writes a record and the code that reads it one shared set of name numbers,
 * so that both address the same JSON member. A plain id names an object or an array, while a
 * Stored constant names a value and ties a dimension to it. CStage, for example, opens its object
 * with a plain id and passes Stored constants for the fields inside. Numbers are not unique across
 * the namespaces: where two constants have the same number they mean the same name, and the
 * enclosing object tells them apart. Changing a number changes which member is written and looked
 * for.
 */
#pragma once

// The stored names of the ground-movement source records: the JSON name id and the unit dimension of each
// value, one namespace per record.

#include "groundelcal/fileio/RecordIo.h"

namespace Groundel::Names
{

// Names that several source records share.
namespace Source
{
inline constexpr JsonNameID kIdCentreLine = 124;
inline constexpr StorageName kName = Stored(Dim::None, 1229);
// The numbers 1823 and 1827 come back in SurfacePolynomial, CircularExcavation and
// PolygonalExcavation, so x and y values go by the same two names in those records.
inline constexpr StorageName kXCentreLine = Stored(Dim::Length, 1823);
inline constexpr StorageName kYCentreLine = Stored(Dim::Length, 1827);
inline constexpr StorageName kShow = Stored(Dim::None, 1565);
inline constexpr StorageName kLabel = Stored(Dim::None, 1068);
} // namespace Source

namespace General
{
inline constexpr JsonNameID kIdGeneral = 885;
inline constexpr StorageName kProblemType = Stored(Dim::None, 1423);
} // namespace General

namespace Mine
{
inline constexpr JsonNameID kIdMine = 1202;
inline constexpr JsonNameID kIdAnglesOfDraw = 272;
// The Tunnel namespace has constants with these same two identifiers but other numbers, 1627 and
// 313 against 1625 and 312 here. Using the wrong namespace still compiles, but addresses a
// different member.
inline constexpr JsonNameID kIdEnd1 = 1625;
inline constexpr JsonNameID kIdEnd2 = 312;
inline constexpr StorageName kClosure = Stored(Dim::Length, 136);
inline constexpr StorageName kPanelWidth = Stored(Dim::Length, 1338);
inline constexpr StorageName kLowerStratumThickness = Stored(Dim::Length, 1137);
inline constexpr StorageName kUpperStratumThickness = Stored(Dim::Length, 1748);
// The dimension belongs to the single value, not to the record: the thicknesses above are lengths,
// while these two are angles.
inline constexpr StorageName kLowerAngleOfDraw = Stored(Dim::Angle, 1135);
inline constexpr StorageName kUpperAngleOfDraw = Stored(Dim::Angle, 1746);
} // namespace Mine

namespace ReEntrantCorner
{
// Names the object that encloses the flag below. CReEntrantCornerOptions uses both names in JSON
// only; its other form writes the flag with no name.
inline constexpr JsonNameID kIdOptions = 1463;
inline constexpr StorageName kSmoothing = Stored(Dim::None, 1464);
} // namespace ReEntrantCorner

namespace Stage
{
// The same number as StageProperty::kStage. Here it names a whole object, there an integer inside
// a stage property's object, so the two are told apart by where they stand.
inline constexpr JsonNameID kIdStage = 1618;
// This and the next three are object lists that CStage writes as text, so they have no dimension.
inline constexpr StorageName kTunnels = Stored(Dim::None, 1721);
inline constexpr StorageName kPolygonalExcavations = Stored(Dim::None, 1396);
inline constexpr StorageName kCircularExcavations = Stored(Dim::None, 131);
inline constexpr StorageName kImportedDisplacementSets = Stored(Dim::None, 976);
inline constexpr StorageName kEnabled = Stored(Dim::None, 311);
inline constexpr StorageName kSmoothedResults = Stored(Dim::None, 106);
} // namespace Stage

namespace StageProperty
{
inline constexpr JsonNameID kIdStageProperty = 1621;
// A plain id cannot carry a dimension. The numbers in this array get theirs from
// CStageProperty::GetDimension, which works it out from the element type and property.
inline constexpr JsonNameID kIdValues = 1778;
inline constexpr StorageName kStage = Stored(Dim::None, 1618);
// Written as text in JSON but as the enumeration's integer in the binary form, both under this one
// constant.
inline constexpr StorageName kElementType = Stored(Dim::None, 308);
inline constexpr StorageName kRefs = Stored(Dim::None, 1474);
inline constexpr StorageName kTunnelProperty = Stored(Dim::None, 1720);
inline constexpr StorageName kExcavationProperty = Stored(Dim::None, 330);
} // namespace StageProperty

namespace Tunnel
{
inline constexpr JsonNameID kIdTunnel = 1719;
inline constexpr JsonNameID kIdEnd1 = 1627;
inline constexpr JsonNameID kIdEnd2 = 313;
inline constexpr JsonNameID kIdSoilInterfaceLevels = 1600;
inline constexpr JsonNameID kIdGroundLevels = 909;
// Only z is named here, with the number that SurfacePolynomial uses for its z values; names for x
// and y centre lines are in Source.
inline constexpr StorageName kZCentreLine = Stored(Dim::Length, 1831);
inline constexpr StorageName kDiameter = Stored(Dim::Length, 235);
inline constexpr StorageName kPercentLoss = Stored(Dim::None, 1355);
inline constexpr StorageName kSoilType = Stored(Dim::None, 1603);
inline constexpr StorageName kkSubSurface = Stored(Dim::None, 1665);
inline constexpr StorageName kkSurface = Stored(Dim::None, 1675);
inline constexpr StorageName kkDerivationSurface = Stored(Dim::None, 1676);
inline constexpr StorageName kkDerivationSubSurface = Stored(Dim::None, 1666);
inline constexpr StorageName kSubSurfaceMethod = Stored(Dim::None, 1667);
inline constexpr StorageName kNumLayers = Stored(Dim::None, 1270);
inline constexpr StorageName km = Stored(Dim::None, 1140);
} // namespace Tunnel

namespace GMCurve
{
inline constexpr JsonNameID kObjectId = 889;
// Equal to SurfacePolynomial::kObjectId. The two must change together, or a polynomial inside a
// curve would go by a different name from the polynomial's own object.
inline constexpr JsonNameID kPolynomialObjectId = 1671;
inline constexpr StorageName kEditableLabel = Stored(Dim::None, 292);
inline constexpr StorageName kSurfaceOnlyLabel = Stored(Dim::None, 1678);
inline constexpr StorageName kDirectionLabel = Stored(Dim::None, 237);
inline constexpr StorageName kMethodLabel = Stored(Dim::None, 1003);
} // namespace GMCurve

namespace SurfacePolynomial
{
inline constexpr JsonNameID kObjectId = 1671;
inline constexpr JsonNameID kPointsArrayId = 1387;
inline constexpr StorageName kSigFigsLabel = Stored(Dim::None, 1568);
inline constexpr StorageName kXOrderLabel = Stored(Dim::None, 1826);
inline constexpr StorageName kYOrderLabel = Stored(Dim::None, 1829);
// The write and read constants for a coordinate share one number, 1823 for x, so they address the
// same member. They differ in dimension only: none on writing, length on reading. A new number has
// to go into both halves of the pair.
inline constexpr StorageName kWriteX = Stored(Dim::None, 1823);
inline constexpr StorageName kWriteY = Stored(Dim::None, 1827);
inline constexpr StorageName kWriteZ = Stored(Dim::None, 1831);
inline constexpr StorageName kReadX = Stored(Dim::Length, 1823);
inline constexpr StorageName kReadY = Stored(Dim::Length, 1827);
inline constexpr StorageName kReadZ = Stored(Dim::Length, 1831);
} // namespace SurfacePolynomial

namespace CircularExcavation
{
inline constexpr StorageName kDiameter = Stored(Dim::Length, 235);
inline constexpr StorageName kBaseLevel = Stored(Dim::Length, 75);
// ExcavationCorner repeats these two numbers, 941 and 1789, for its own curve names.
inline constexpr StorageName kGMCurveHorizontal = Stored(Dim::None, 941);
inline constexpr StorageName kGMCurveVertical = Stored(Dim::None, 1789);
inline constexpr JsonNameID kObjectId = 130;
inline constexpr JsonNameID kCentreObjectId = 1782;
inline constexpr StorageName kXLabel = Stored(Dim::Length, 1823);
inline constexpr StorageName kYLabel = Stored(Dim::Length, 1827);
} // namespace CircularExcavation

namespace Excavation
{
inline constexpr JsonNameID kObjectId = 328;
inline constexpr StorageName kSurfaceLevelLabel = Stored(Dim::Length, 1677);
inline constexpr StorageName kContributionLabel = Stored(Dim::None, 162);
inline constexpr StorageName kAllowLabel = Stored(Dim::None, 18);
inline constexpr StorageName kLevelLabel = Stored(Dim::Length, 888);
} // namespace Excavation

namespace ExcavationCorner
{
inline constexpr StorageName kStiffened = Stored(Dim::None, 1636);
inline constexpr StorageName kArcEnabled = Stored(Dim::None, 37);
inline constexpr StorageName kLinearStiffening = Stored(Dim::None, 1101);
// The values for the previous edge and the next edge form two groups with matching dimensions: a
// length first, then three factors. A value added for one edge needs its counterpart, with its own
// number, in the other group.
inline constexpr StorageName kPreviousEdge_d = Stored(Dim::Length, 1413);
inline constexpr StorageName kPreviousEdge_p1Star = Stored(Dim::Factor, 1414);
inline constexpr StorageName kPreviousEdge_p2Star = Stored(Dim::Factor, 1415);
inline constexpr StorageName kPreviousEdge_TransitionZoneFraction = Stored(Dim::Factor, 1416);
inline constexpr StorageName kNextEdge_d = Stored(Dim::Length, 1235);
inline constexpr StorageName kNextEdge_p1Star = Stored(Dim::Factor, 1236);
inline constexpr StorageName kNextEdge_p2Star = Stored(Dim::Factor, 1237);
inline constexpr StorageName kNextEdge_TransitionZoneFraction = Stored(Dim::Factor, 1238);
inline constexpr StorageName kGMCurveHorizontal = Stored(Dim::None, 941);
inline constexpr StorageName kGMCurveVertical = Stored(Dim::None, 1789);
inline constexpr JsonNameID kObjectId = 329;
} // namespace ExcavationCorner

namespace PolygonalExcavation
{
inline constexpr JsonNameID kObjectId = 1395;
inline constexpr JsonNameID kVerticesArrayId = 165;
inline constexpr JsonNameID kBaseLevelsArrayId = 76;
// Names the array as a whole; the object for one corner has its own id,
// ExcavationCorner::kObjectId.
inline constexpr JsonNameID kCornersArrayId = 169;
inline constexpr StorageName kXLabel = Stored(Dim::Length, 1823);
inline constexpr StorageName kYLabel = Stored(Dim::Length, 1827);
} // namespace PolygonalExcavation

} // namespace Groundel::Names
