/*
 * Ties the stored fields of the utility records to the numbers they are filed under in JSON and,
 * for values, to a unit dimension. Readers and writers take their names from the same constants,
 * so changing a number moves both together but stops matching files written before. Numbers repeat
 * between the namespaces and sometimes within one, so a number means something only together with
 * the object it is used in. All of it is constant data, and where names form an array their order
 * matters too.
 */
#pragma once

// The stored names of the utility records: the JSON name id and the unit dimension of each
// value, one namespace per record.

#include "groundelcal/fileio/RecordIo.h"

#include <array>

namespace Groundel::Names
{

namespace AcceptanceCriteria
{
// One flag name serves all the switched levels below. They also share 1777 for the value, so
// levels of the same dimension differ only in their leading id, such as 17 for tension and 16 for
// compression.
inline constexpr StorageName kUsed = Stored(Dim::None, 311);
inline constexpr SwitchedLevelNames kTensionNames{17, Stored(Dim::Strain, 1777), kUsed, false};
inline constexpr SwitchedLevelNames kCompressionNames{16, Stored(Dim::Strain, 1777), kUsed, false};
inline constexpr SwitchedLevelNames kRotationThresholdNames{1541, Stored(Dim::Length, 1777), kUsed, false};
inline constexpr SwitchedLevelNames kRotationLimitNames{1538, Stored(Dim::Length, 1777), kUsed, false};
inline constexpr SwitchedLevelNames kPulloutThresholdNames{1440, Stored(Dim::Displacement, 1777), kUsed, false};
inline constexpr SwitchedLevelNames kPulloutLimitNames{1437, Stored(Dim::Displacement, 1777), kUsed, false};
// Radius levels work as lower bounds: StrainCategory gives CATEGORY_2 for a smallest radius under
// the limit and CATEGORY_1 for one under the threshold. A threshold therefore has an effect of its
// own only when it lies above the limit in use.
inline constexpr SwitchedLevelNames kRadThresholdNames{1447, Stored(Dim::Length, 1777), kUsed, false};
inline constexpr SwitchedLevelNames kRadLimitNames{1445, Stored(Dim::Length, 1777), kUsed, false};
inline constexpr StorageName kAxialRFTension = Stored(Dim::None, 51);
inline constexpr StorageName kAxialRFCompression = Stored(Dim::None, 50);
// The axial entry is a displacement while the flexural one has no dimension, so the two names are
// not interchangeable even though their ids are neighbours.
inline constexpr StorageName kPulloutRFAxial = Stored(Dim::Displacement, 1438);
inline constexpr StorageName kPulloutRFFlexural = Stored(Dim::None, 1439);
inline constexpr StorageName kRotationFactor = Stored(Dim::None, 1537);
inline constexpr StorageName kBendingTension = Stored(Dim::None, 81);
inline constexpr StorageName kBendingCompression = Stored(Dim::None, 80);
inline constexpr JsonNameID kRecordObject = 8;
} // namespace AcceptanceCriteria

namespace GenericUtility
{
inline constexpr JsonNameID kRecordObject = 1762;
// The same number as kRecordObject and as Utility::kRecordObject, so the id alone does not tell
// the whole record from the common part inside it.
inline constexpr JsonNameID kUtilityObject = 1762;
inline constexpr int kRecordVersion = 8;
inline constexpr StorageName kPolyline = Stored(Dim::None, 1399);
inline constexpr StorageName kInterval = Stored(Dim::Length, 1005);
inline constexpr StorageName kLength = Stored(Dim::Length, 1087);
inline constexpr StorageName kDispPoints = Stored(Dim::None, 251);
inline constexpr JsonNameID kTransectsArray = 1716;
} // namespace GenericUtility

namespace PulloutAndRotation
{
inline constexpr JsonNameID kRecordObject = 1764;
inline constexpr StorageName kRotation = Stored(Dim::Angle, 1536);
// Repeats the id of kRotation in another type: a StorageName brings the unit dimension of a value,
// a JsonNameID only selects an object or array.
inline constexpr JsonNameID kRotationObject = 1536;
inline constexpr StorageName kCurvature = Stored(Dim::None, 191);
inline constexpr StorageName kAxialLeft = Stored(Dim::Displacement, 1434);
inline constexpr StorageName kAxialRight = Stored(Dim::Displacement, 1435);
inline constexpr StorageName kFlexural = Stored(Dim::Displacement, 1436);
inline constexpr JsonNameID kPulloutObject = 1433;
// The axial, flexural and total objects have the same ids as those in UtilityStrain (48, 369 and
// 1715), while the values stored under them differ in dimension: displacements here, strains
// there.
inline constexpr JsonNameID kAxialObject = 48;
inline constexpr JsonNameID kAxialLeftObject = 1075;
inline constexpr JsonNameID kAxialRightObject = 1525;
inline constexpr JsonNameID kFlexuralObject = 369;
inline constexpr JsonNameID kTotalObject = 1715;
} // namespace PulloutAndRotation

namespace SpecificUtility
{
inline constexpr JsonNameID kRecordObject = 1611;
inline constexpr JsonNameID kUtilityObject = 1762;
inline constexpr int kRecordVersion = 15;
inline constexpr StorageName kSubName = Stored(Dim::None, 1670);
inline constexpr StorageName kLine = Stored(Dim::None, 1100);
inline constexpr StorageName kLineStart = Stored(Dim::Length, 1106);
inline constexpr StorageName kLineEnd = Stored(Dim::Length, 1102);
inline constexpr StorageName kDataType = Stored(Dim::None, 257);
inline constexpr StorageName kPolyline = Stored(Dim::None, 1399);
inline constexpr StorageName kContinuousPullouts = Stored(Dim::None, 1401);
inline constexpr StorageName kContinuousStrains = Stored(Dim::None, 1402);
// UtilityTransect uses 1512 as well, both for its array of result stages and for a single movement
// stage.
inline constexpr JsonNameID kJointStagesArray = 1512;
inline constexpr JsonNameID kIterationsArray = 1769;
// UtilityTransect has a constant of this name with the value 1765, so code shared by both records
// has to be given the id, as ReadJsonIterations is.
inline constexpr JsonNameID kJointsArray = 1770;
inline constexpr JsonNameID kStrainStagesArray = 1644;
inline constexpr JsonNameID kStageObject = 1618;
inline constexpr JsonNameID kStrainsArray = 1772;
inline constexpr JsonNameID kMovementStagesArray = 1516;
inline constexpr JsonNameID kMovementsArray = 943;
} // namespace SpecificUtility

namespace Utility
{
inline constexpr JsonNameID kRecordObject = 1762;
// CUtility::Write puts this number ahead of the name and CUtility::Read drops it, so raising it
// does not by itself make the reader tell two layouts apart.
inline constexpr int kRecordVersion = 1;
inline constexpr StorageName kDimension = Stored(Dim::None, 236);
inline constexpr StorageName kCriteria = Stored(Dim::None, 180);
inline constexpr StorageName kPipeLength = Stored(Dim::Length, 1372);
inline constexpr StorageName kUtilityType = Stored(Dim::None, 1774);
inline constexpr StorageName kShow = Stored(Dim::None, 1565);
inline constexpr StorageName kLabel = Stored(Dim::None, 1068);
} // namespace Utility

namespace UtilityCalculationOptions
{
// Entry i names m_positions[i] of CUtilityLocationInfo. The reader and writer loop over the length
// of this array, so it must not outgrow NUM_POSITIONS.
inline constexpr std::array<JsonNameID, 3> kPositionObjects = {1228, 1240, 1257};
// Entry i names m_values[i], so reordering the list would attach stored displacements to other
// indices. Its length sets the loops and must not exceed NUM_VALUES, as the element access there
// is unchecked.
inline constexpr std::array<StorageName, 6> kValues = {
    Stored(Dim::Displacement, 1339), Stored(Dim::Displacement, 1360), Stored(Dim::Displacement, 1340),
    Stored(Dim::Displacement, 1361), Stored(Dim::Displacement, 1341), Stored(Dim::Displacement, 1362)};
inline constexpr JsonNameID kOptionsObject = 1763;
inline constexpr StorageName kNeglect = Stored(Dim::None, 1232);
inline constexpr JsonNameID kLocationObject = 1132;
inline constexpr StorageName kLocation = Stored(Dim::Length, 1131);
inline constexpr JsonNameID kPositionsObject = 1511;
inline constexpr StorageName kX = Stored(Dim::Length, 1823);
inline constexpr StorageName kY = Stored(Dim::Length, 1827);
inline constexpr StorageName kZ = Stored(Dim::Length, 1831);
// Selected beside the positions object first choice when writing; the reader also accepts it
// inside that object in JSON files.
inline constexpr JsonNameID kValuesObject = 241;
} // namespace UtilityCalculationOptions

namespace UtilityDimension
{
inline constexpr JsonNameID kRecordObject = 1767;
inline constexpr StorageName kInternalDiameter = Stored(Dim::Length, 1001);
inline constexpr StorageName kWallThickness = Stored(Dim::Length, 1813);
} // namespace UtilityDimension

namespace UtilityStrain
{
inline constexpr JsonNameID kRecordObject = 1771;
inline constexpr StorageName kLocation = Stored(Dim::Length, 1131);
inline constexpr StorageName kAxial = Stored(Dim::Strain, 49);
inline constexpr StorageName kFlexural = Stored(Dim::Strain, 370);
inline constexpr JsonNameID kAxialObject = 48;
inline constexpr JsonNameID kAxialPair = 1642;
inline constexpr JsonNameID kFlexuralObject = 369;
inline constexpr JsonNameID kTotalObject = 1715;
inline constexpr JsonNameID kTensionPair = 1694;
inline constexpr JsonNameID kCompressionPair = 145;
// The flag name is spelled out here but has the same id, 311, as AcceptanceCriteria::kUsed.
// Orientation is an angle and radius a length, each with its own flag.
inline constexpr SwitchedLevelNames kOrientation{1329, Stored(Dim::Angle, 1777), Stored(Dim::None, 311), false};
inline constexpr SwitchedLevelNames kRadius{1444, Stored(Dim::Length, 1777), Stored(Dim::None, 311), false};
} // namespace UtilityStrain

namespace UtilityTransect
{
inline constexpr JsonNameID kRecordObject = 1773;
inline constexpr StorageName kName = Stored(Dim::None, 1229);
inline constexpr JsonNameID kIntersectionObject = 1400;
inline constexpr StorageName kX = Stored(Dim::Length, 1823);
inline constexpr StorageName kY = Stored(Dim::Length, 1827);
inline constexpr StorageName kZ = Stored(Dim::Length, 1831);
inline constexpr JsonNameID kResultStagesArray = 1512;
inline constexpr JsonNameID kResultStageObject = 1618;
inline constexpr JsonNameID kIterationsArray = 1769;
inline constexpr JsonNameID kIterationObject = 1768;
inline constexpr JsonNameID kJointsArray = 1765;
inline constexpr JsonNameID kStrainsArray = 1772;
inline constexpr JsonNameID kMovementStagesArray = 1516;
// Equal to kResultStagesArray above, though this one names a single stage and that one an array.
inline constexpr JsonNameID kMovementStageObject = 1512;
inline constexpr JsonNameID kMovementsArray = 943;
} // namespace UtilityTransect

} // namespace Groundel::Names
