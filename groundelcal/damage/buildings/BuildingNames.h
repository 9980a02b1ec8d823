/*
 * Ties the fields of the building records to the ids and units they are stored under. Single
 * values get a StorageName, which joins an id to a dimension, while objects and arrays get a bare
 * JsonNameID. CBuildingTransect uses the same constants in Write and Read, which keeps the two in
 * step. A changed id or dimension therefore alters both at once, and data stored earlier no longer
 * matches.
 */
#pragma once

// The stored names of the building records: the JSON name id and the unit dimension of each
// value, one namespace per record.

#include "groundelcal/damage/buildings/MovementStore.h"
#include "groundelcal/fileio/RecordIo.h"

namespace Groundel::Names
{

namespace BuildingDamageProperties
{
// The same id appears as kPropertiesObject in GenericBuilding and SpecificBuilding, so the three
// have to change together.
inline constexpr JsonNameID kObject = 78;
inline constexpr StorageName kDamageCategoryStrains = Stored(Dim::None, 203);
inline constexpr StorageName kDefaultProperties = Stored(Dim::None, 221);
inline constexpr StorageName kPoissonsRatio = Stored(Dim::None, 1390);
inline constexpr StorageName kEOverG = Stored(Dim::None, 321);
inline constexpr StorageName kI = Stored(Dim::SecondMomentPerWidth, 1549);
inline constexpr StorageName kStrainFromNA = Stored(Dim::Length, 262);
inline constexpr StorageName kNAFromTensionEdge = Stored(Dim::Length, 263);
inline constexpr StorageName kEndVDispSensitivity = Stored(Dim::Displacement, 1557);
inline constexpr JsonNameID kCurvatures = 1837;
inline constexpr JsonNameID kVerticalOffsets = 1840;
} // namespace BuildingDamageProperties

namespace BuildingDamageResult
{
// SpecificBuilding::kCombinedResults has this number too.
inline constexpr JsonNameID kObject = 94;
inline constexpr StorageName kStart = Stored(Dim::Length, 1625);
inline constexpr StorageName kEnd = Stored(Dim::Length, 312);
inline constexpr StorageName kDeflectionRatio = Stored(Dim::Factor, 218);
inline constexpr StorageName kMaxSettlement = Stored(Dim::Displacement, 1173);
inline constexpr StorageName kHStrain = Stored(Dim::Strain, 944);
inline constexpr StorageName kHGradient = Stored(Dim::None, 939);
inline constexpr StorageName kVGradient = Stored(Dim::None, 1788);
inline constexpr StorageName kMaxTensileStrain = Stored(Dim::Strain, 1176);
inline constexpr StorageName kMaxCompressiveStrain = Stored(Dim::Strain, 1162);
inline constexpr StorageName kCurvature = Stored(Dim::None, 191);
// Both curvature limits carry the dimension of a length, which is that of a radius of curvature,
// not the reciprocal length of a curvature proper.
inline constexpr StorageName kMaxCurvature = Stored(Dim::Length, 1163);
inline constexpr StorageName kMinCurvature = Stored(Dim::Length, 1199);
inline constexpr StorageName kDamageCategory = Stored(Dim::None, 201);
inline constexpr StorageName kHGradientSet = Stored(Dim::None, 1166);
inline constexpr StorageName kVGradientSet = Stored(Dim::None, 1167);
inline constexpr StorageName kStartOfCombinedSegment = Stored(Dim::None, 1626);
} // namespace BuildingDamageResult

namespace BuildingTransect
{
// JSON ids of the two damage sets: offsets array, offset object, L/H array, L/H object, results.
struct DamageIds
{
    // Listed from the outermost level to the innermost. The constants below fill it by position,
    // so reordering these members would silently exchange ids.
    JsonNameID offsets, offset, lhs, lh, results;
};
// By position: 1316 names the offsets array, 1319 each offset in it, 923 the L/H array, 925 each
// L/H entry and 1735 the results.
inline constexpr DamageIds kPerSegment{1316, 1319, 923, 925, 1735};
// Has the same nesting as kPerSegment but shares no id with it, because both sets are written side
// by side into one stage object.
inline constexpr DamageIds kCombined{1315, 1318, 922, 924, 141};
// Agrees with SpecificBuilding::kMovementIds in the first and last id but not in the two between,
// so the lists are not interchangeable.
inline constexpr CBuildingMovementStore::JsonIds kMovementIds{943, 1792, 1793, 1791};
// Must equal GenericBuilding::kTransectObject.
inline constexpr JsonNameID kObject = 100;
inline constexpr StorageName kName = Stored(Dim::None, 1229);
// Encloses kX, kY and kZ in the JSON form; the binary reader takes the three values directly after
// the name.
inline constexpr JsonNameID kIntersection = 1400;
inline constexpr StorageName kX = Stored(Dim::Length, 1823);
inline constexpr StorageName kY = Stored(Dim::Length, 1827);
inline constexpr StorageName kZ = Stored(Dim::Length, 1831);
inline constexpr JsonNameID kStages = 1512;
inline constexpr JsonNameID kStage = 1618;
} // namespace BuildingTransect

namespace DamageCategoryStrains
{
// Shares its id with BuildingTransect::kName. Ids may recur in different records, as 1565 and 1068
// also do for the two building kinds.
inline constexpr StorageName kName = Stored(Dim::None, 1229);
inline constexpr JsonNameID kObject = 203;
inline constexpr JsonNameID kLimits = 1643;
} // namespace DamageCategoryStrains

namespace GenericBuilding
{
inline constexpr JsonNameID kObject = 398;
inline constexpr StorageName kPolyline = Stored(Dim::None, 1399);
inline constexpr StorageName kInterval = Stored(Dim::Length, 1005);
inline constexpr StorageName kLength = Stored(Dim::Length, 1087);
inline constexpr StorageName kDispPoints = Stored(Dim::None, 1275);
inline constexpr StorageName kShow = Stored(Dim::None, 1565);
inline constexpr StorageName kLabel = Stored(Dim::None, 1068);
inline constexpr JsonNameID kLOverH = 1134;
inline constexpr JsonNameID kPropertiesObject = 78;
inline constexpr JsonNameID kTransects = 1716;
inline constexpr JsonNameID kTransectObject = 100;
} // namespace GenericBuilding

namespace SpecificBuilding
{
inline constexpr CBuildingMovementStore::JsonIds kMovementIds{943, 1317, 0, 1791};
inline constexpr JsonNameID kObject = 1610;
inline constexpr StorageName kSubBuildingName = Stored(Dim::None, 1664);
inline constexpr StorageName kLine = Stored(Dim::None, 1100);
inline constexpr StorageName kLineStart = Stored(Dim::Length, 1106);
inline constexpr StorageName kLineEnd = Stored(Dim::Length, 1102);
inline constexpr StorageName kHeight = Stored(Dim::Length, 921);
inline constexpr StorageName kShow = Stored(Dim::None, 1565);
inline constexpr StorageName kLabel = Stored(Dim::None, 1068);
inline constexpr JsonNameID kPropertiesObject = 78;
inline constexpr JsonNameID kStages = 1512;
// The segment ids and kCombinedOffsets match those of BuildingTransect, but kCombinedResults does
// not: it is 94 here and 141 there.
inline constexpr JsonNameID kSegmentOffsets = 1316;
inline constexpr JsonNameID kSegmentResults = 1735;
inline constexpr JsonNameID kCombinedOffsets = 1315;
inline constexpr JsonNameID kCombinedResults = 94;
} // namespace SpecificBuilding

} // namespace Groundel::Names
