/*
 * Translates between the numeric ids of data-file members and the names they carry in JSON, in
 * both directions, and gives some ids a title for display. The look-ups by id and by name share
 * one table, built from kNames at the first call and not changed afterwards. An id without a
 * registered name is written as "id" and its number, and JsonNameIDFromName turns that form back
 * into the id, so such members survive a round trip. The titles are a separate list that plays no
 * part in the file format.
 */
#include "tvdata/fileio/JsonNames.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <unordered_map>
#include <vector>

namespace Tarvex
{

namespace
{

// One row of a list, used for JSON names and for display titles alike. The text is a string
// literal, so a pointer to it stays good for the whole run.
struct NameEntry
{
    JsonNameID id;
    const char* name;
};

// The member names of the JSON form. Part of the file format: a name, once written, never
// changes. Ids 100000 and above belong to the data-file layer itself.
constexpr NameEntry kNames[] = {
    {8, "UtilityAcceptanceCriteria"},
    {16, "CompressiveStrainCheck"},
    {17, "TensileStrainCheck"},
    {18, "AllowGMCalculationToLevel"},
    {48, "Axial"},
    {49, "AxialStrain"},
    {50, "AxialStrainReductionCompression"},
    {51, "AxialStrainReductionTension"},
    {74, "TwistBase"},
    {76, "BaseLevels"},
    {78, "DamageProperties"},
    {80, "BendingFactorCompression"},
    {81, "BendingFactorTension"},
    {94, "DamageResult"},
    {100, "Transect"},
    {106, "CalculateSmoothedResults"},
    {113, "Cant"},
    {114, "TwistCant"},
    {115, "TwistBases"},
    {117, "CantPoints"},
    {124, "CentreLine"},
    {128, "Chainage"},
    {130, "CircularExcavation"},
    {131, "CircularExcavations"},
    {136, "Closure"},
    {141, "CombinedDamageResults"},
    {145, "Compressive"},
    {165, "Vertices"},
    {169, "Corners"},
    {180, "Criteria"},
    {191, "Curvature"},
    {201, "DamageCategory"},
    {203, "DamageCategoryStrains"},
    {221, "DefaultProperties"},
    {235, "Diameter"},
    {236, "UtilityDimensionNumber"},
    {237, "Direction"},
    {241, "Displacement"},
    {242, "Polyline"},
    {251, "DisplacementPoints"},
    {254, "MovementResult"},
    {257, "DisplacementDataType"},
    {262, "NeutralAxisDistanceForStrain"},
    {263, "NeutralAxisDistanceFromTensionEdge"},
    {272, "AnglesOfDraw"},
    {292, "Editable"},
    {308, "ElementType"},
    {310, "Elevation"},
    {311, "Enabled"},
    {312, "End"},
    {313, "End2"},
    {321, "EOverG"},
    {328, "Excavation"},
    {329, "ExcavationCorner"},
    {330, "ExcavationProperty"},
    {347, "Factored"},
    {369, "Flexural"},
    {370, "FlexuralStrain"},
    {885, "General"},
    {888, "AllowGMCalculationToLevelValue"},
    {889, "GroundMovementCurve"},
    {898, "ConstructionGrids"},
    {899, "GridPlaneOffset"},
    {900, "GridLayouts"},
    {901, "CurrentGridLayout"},
    {903, "GridPlanes"},
    {904, "GridPlane"},
    {905, "CurrentGridPlane"},
    {909, "GroundLevels"},
    {921, "Height"},
    {922, "CombinedLOverHLists"},
    {923, "SegmentLOverHLists"},
    {924, "CombinedLOverHList"},
    {925, "SegmentLOverHList"},
    {939, "MaxGradientOfHorizontalDisplacement"},
    {943, "HorizontalMovements"},
    {944, "HorizontalStrain"},
    {974, "ImportedDisplacements"},
    {976, "ImportedDisplacementSets"},
    {1001, "InternalDiameter"},
    {1003, "InterpolationMethod"},
    {1005, "Interval"},
    {1068, "Label"},
    {1075, "AxialLeft"},
    {1087, "Length"},
    {1096, "Limit"},
    {1100, "Line"},
    {1102, "LineEnd"},
    {1106, "LineStart"},
    {1131, "Location"},
    {1132, "LocationInfo"},
    {1134, "LOverH"},
    {1135, "LowerAngleOfDraw"},
    {1137, "LowerStratumThickness"},
    {1140, "TroughWidthExponent"},
    {1162, "MaxCompressiveStrain"},
    {1163, "MaxCurvature"},
    {1166, "MaxGradientOfHorizontalDisplacementSet"},
    {1167, "MaxGradientOfVerticalDisplacementSet"},
    {1173, "MaxSettlement"},
    {1176, "MaxTensileStrain"},
    {1199, "MinCurvature"},
    {1202, "Mine"},
    {1228, "FirstPosition"},
    {1229, "Name"},
    {1232, "NeglectBeneficialContribution"},
    {1240, "SecondPosition"},
    {1257, "ThirdPosition"},
    {1270, "NumberOfLayers"},
    {1275, "NumberOfDisplacementPoints"},
    {1308, "FileHeader"},
    {1315, "CombinedOffsets"},
    {1316, "SegmentOffsets"},
    {1317, "VerticalMovementOffsets"},
    {1318, "CombinedOffset"},
    {1319, "SegmentOffset"},
    {1338, "PanelWidth"},
    {1339, "DisplacementValue1"},
    {1340, "DisplacementValue3"},
    {1341, "DisplacementValue5"},
    {1355, "VolumeLoss"},
    {1360, "DisplacementValue2"},
    {1361, "DisplacementValue4"},
    {1362, "DisplacementValue6"},
    {1372, "PipeLength"},
    {1387, "Points"},
    {1390, "PoissonsRatio"},
    {1395, "PolygonalExcavation"},
    {1396, "PolygonalExcavations"},
    {1399, "PolylineNumber"},
    {1400, "PolylineIntersection"},
    {1401, "ContinuousPulloutsAcrossSegments"},
    {1402, "ContinuousStrainsAcrossSegments"},
    {1423, "ProblemType"},
    {1433, "Pullout"},
    {1434, "AxialPulloutLeft"},
    {1435, "AxialPulloutRight"},
    {1436, "FlexuralPullout"},
    {1437, "PulloutLimit"},
    {1438, "PulloutReductionAxial"},
    {1439, "PulloutReductionFlexural"},
    {1440, "PulloutThreshold"},
    {1445, "RadiusOfCurvatureLimit"},
    {1447, "RadiusOfCurvatureThreshold"},
    {1448, "RailAcceptanceCriteria"},
    {1450, "RailResult"},
    {1463, "ReEntrantCornerOptions"},
    {1464, "Smoothing"},
    {1474, "References"},
    {1511, "Positions"},
    {1512, "Stages"},
    {1516, "MovementStages"},
    {1525, "AxialRight"},
    {1536, "Rotation"},
    {1537, "RotationFactor"},
    {1538, "RotationLimit"},
    {1541, "RotationThreshold"},
    {1557, "EndVerticalDisplacementSensitivity"},
    {1565, "Show"},
    {1568, "SignificantFigures"},
    {1600, "SoilInterfaceLevels"},
    {1603, "SoilType"},
    {1610, "SpecificBuilding"},
    {1611, "SpecificUtility"},
    {1618, "Stage"},
    {1621, "StageProperty"},
    {1625, "Start"},
    {1626, "StartOfCombined"},
    {1627, "End1"},
    {1642, "AxialStrainValues"},
    {1643, "Limits"},
    {1644, "StrainStages"},
    {1664, "SubBuildingName"},
    {1665, "kSubSurface"},
    {1666, "kDerivationSubSurface"},
    {1667, "SubSurfaceMethod"},
    {1669, "SubRailTrackName"},
    {1670, "SubUtilityName"},
    {1671, "SurfacePolynomial"},
    {1675, "kSurface"},
    {1676, "kDerivationSurface"},
    {1677, "SurfaceLevel"},
    {1678, "SurfaceOnly"},
    {1679, "SurfaceType"},
    {1694, "Tensile"},
    {1699, "Threshold"},
    {1715, "TotalPullout"},
    {1716, "Transects"},
    {1719, "Tunnel"},
    {1720, "TunnelProperty"},
    {1721, "Tunnels"},
    {1722, "Twist"},
    {1723, "TwistPointsSection"},
    {1724, "TwistPointsBase"},
    {1725, "TwistPoints"},
    {1735, "SegmentDamageResults"},
    {1738, "Unfactored"},
    {1746, "UpperAngleOfDraw"},
    {1748, "UpperStratumThickness"},
    {1762, "Utility"},
    {1763, "UtilityCalculationOptions"},
    {1764, "PulloutAndRotation"},
    {1765, "Joints"},
    {1767, "UtilityDimension"},
    {1769, "Iterations"},
    {1770, "JointRecords"},
    {1771, "UtilityStrain"},
    {1772, "Strains"},
    {1773, "UtilityTransect"},
    {1774, "UtilityType"},
    {1775, "CantValid"},
    {1776, "TwistValid"},
    {1777, "Magnitude"},
    {1778, "Values"},
    {1782, "Centre"},
    {1788, "MaxGradientOfVerticalDisplacement"},
    {1791, "VerticalMovements"},
    {1792, "TransectVerticalMovements"},
    {1793, "TransectVerticalOffset"},
    {1813, "WallThickness"},
    {1820, "Width"},
    {1823, "x"},
    {1826, "xOrder"},
    {1827, "y"},
    {1829, "yOrder"},
    {1831, "z"},
    {1837, "Curvatures"},
    {1840, "Offsets"},
    {9220, "Titles"},
    {9221, "JobNumber"},
    {9222, "Initials"},
    {9223, "JobTitle"},
    {9224, "SubTitle"},
    {9225, "CalcHeading"},
    {9226, "Notes"},
    {9227, "DateSaved"},
    {9228, "Checker"},
    {9229, "DateChecked"},
    {100001, "ProgramName"},
    {100002, "ProgramVersion"},
    {100003, "FileVersion"},
};

// The names arranged for each kind of look-up. byId owns the strings that `indexed` and `fast`
// point to; the nodes of a std::map do not move, which keeps those pointers valid. A copy of a
// Table would still point into the strings of the one it was copied from, so it is handed out by
// reference.
struct Table
{
    std::map<JsonNameID, std::string> byId;
    // The transparent comparison lets a string_view be looked up without making a std::string of
    // it first.
    std::map<std::string, JsonNameID, std::less<>> byName;
    // The names by id for the readers' per-value look-ups: the ids of the program's records
    // index a table, the few larger ones a hash.
    static constexpr JsonNameID kIndexed = 16384;
    // A slot for each id below kIndexed, null where the id has no name. It spends some memory on
    // empty slots to make a look-up a single array access.
    std::vector<const std::string*> indexed = std::vector<const std::string*>(kIndexed, nullptr);
    // Takes the registered ids outside that range, such as 100001 for "ProgramName", which would
    // otherwise stretch the array far beyond its use.
    std::unordered_map<JsonNameID, const std::string*> fast;
    Table()
    {
        for (const NameEntry& entry : kNames)
        {
            // emplace keeps what is there already. An id listed twice in kNames would be written
            // under its first name, though both names would still be read as that id; a name
            // listed under two ids would be read as the first of them. New rows therefore need
            // both an unused id and an unused name.
            byId.emplace(entry.id, entry.name);
            byName.emplace(entry.name, entry.id);
        }
        // Bound by reference, so that &name is the address of the string inside byId; a copy made
        // for the loop would be gone after each step and leave the pointer dangling.
        for (const auto& [id, name] : byId)
        {
            // Id 8 goes to slot 8, id 100001 to the hash. RegisteredJsonName makes the same split,
            // and the two conditions have to change together.
            if (id >= 0 && id < kIndexed)
                indexed[static_cast<std::size_t>(id)] = &name;
            else
                fast.emplace(id, &name);
        }
    }
};

// Built when first asked for, so a look-up made during static initialisation elsewhere finds it
// complete. The language lets one thread build it while others wait, and afterwards it is only
// read, so look-ups need no lock.
const Table& TheTable()
{
    static const Table table;
    return table;
}

} // namespace

// The name written for an id that has none registered: 5 gives "id5". JsonNameIDFromName parses
// exactly this prefix, so a change here needs one there.
std::string JsonFallbackName(JsonNameID id)
{
    return fmt::format("id{}", id);
}

// The look-up without a copy: it returns the table's own string, which lives until the program
// ends, or null where the id has no registered name. Unlike JsonName it makes up no fallback, so
// the caller has to deal with the null.
const std::string* RegisteredJsonName(JsonNameID id)
{
    const Table& table = TheTable();
    // The range is tested before the cast, as a negative id would turn into a huge index.
    if (id >= 0 && id < Table::kIndexed)
        return table.indexed[static_cast<std::size_t>(id)];
    const auto it = table.fast.find(id);
    return it != table.fast.end() ? it->second : nullptr;
}

// Gives a name for any id, as a copy the caller owns: 1229 gives "Name", and 5, which is not
// registered, gives "id5".
std::string JsonName(JsonNameID id)
{
    const Table& table = TheTable();
    auto it = table.byId.find(id);
    return it != table.byId.end() ? it->second : JsonFallbackName(id);
}

// The way back from JsonName. Registered names are tried first and match in full, with case; then
// the fallback form is parsed. A name that is neither gives nullopt.
std::optional<JsonNameID> JsonNameIDFromName(std::string_view name)
{
    const Table& table = TheTable();
    auto it = table.byName.find(name);
    if (it != table.byName.end())
        return it->second;
    // A bare "id" has no number behind it and is not taken for a fallback name.
    if (name.size() > 2 && name.substr(0, 2) == "id")
    {
        JsonNameID id = 0;
        auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), id);
        // The number has to fill the rest of the name and fit the type, so "id12x" and a number
        // too large are refused, as are zero and negatives. An id with a registered name is
        // refused in this form too: "id5" gives 5, but "id1229" gives nothing, because that member
        // is written as "Name".
        if (ec == std::errc{} && end == name.data() + name.size() && id > 0 &&
            JsonName(id) == JsonFallbackName(id))
            return id;
    }
    return std::nullopt;
}

namespace
{
// Only values a file can hold out of their range have to be here: the whole numbers (counts,
// choices, references) of the records the tables and dialogs show.
constexpr NameEntry kFieldTitles[] = {
    {1679, "Surface Type for Tunnels"},           // rail tracks
    {1774, "Jointed"},                            // utilities
    {9120, "Surface type for tunnels"},           // displacement data
    {9121, "Calculate"},
    {9131, "Intervals"},
    {9133, "Polyline"},
    {9134, "Extrusion Intervals"},
    {9135, "Extrusion Distance"},
    {9136, "Direction of extrusion"},
    {9138, "Interpolate imported displacements"},
};
} // namespace

// The title for a person to read, which may differ from the name in the file: 1774 is
// "UtilityType" in JSON and "Jointed" here. An id can have a title without a registered name, as
// 9121 does.
const char* FieldTitle(JsonNameID id)
{
    // Searched from the front, as the list is short; with an id listed twice the first title would
    // win.
    for (const NameEntry& entry : kFieldTitles)
    {
        if (entry.id == id)
        {
            return entry.name;
        }
    }
    // Having a JSON name is not enough for a title: 1229 ends here, so callers must expect null.
    return nullptr;
}

} // namespace Tarvex
