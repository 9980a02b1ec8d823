#pragma once

// The methods of the automation interface in their fixed order, with their D-Bus argument
// signatures (inputs; outputs, the error flag last where there is one).

#include <array>
#include <string_view>

namespace Groundel::Automation
{

inline constexpr const char* kObjectPath = "/com/tarvex/Groundel";
inline constexpr const char* kInterfaceName = "com.tarvex.Groundel.Application";

// The most calls served in one turn of the service's pump on the window's thread: the rest of a
// flood waits for the next turn, so the window and its user get theirs in between.
inline constexpr int kCallsPerTurn = 50;

struct SMethod
{
    std::string_view name;
    std::string_view in;
    std::string_view out;
};

// The 64 methods of the interface, then GetErrors, which tells a client the errors that
// ErrorsExist only counts.
inline constexpr std::array<SMethod, 65> kMethods = {{
    {"Show", "", ""},
    {"Open", "s", "n"},
    {"Save", "", "n"},
    {"SaveAs", "s", "n"},
    {"Close", "", "n"},
    {"ErrorsExist", "", "n"},
    {"Analyse", "", "n"},
    {"DeleteResults", "", "n"},
    {"NumTunnels", "", "nn"},
    {"SetTunnelPercentLoss", "nd", "n"},
    {"DeleteTunnel", "n", "n"},
    {"NumPolygonalExcavations", "", "nn"},
    {"NumPolygonalExcavationEdges", "n", "nn"},
    {"SetPolygonalExcavationVerticalGMCurve", "nnn", "n"},
    {"SetPolygonalExcavationHorizontalGMCurve", "nnn", "n"},
    {"DeletePolygonalExcavation", "n", "n"},
    {"GetPolygonalExcavationSurfaceLevel", "n", "dn"},
    {"GetPolygonalExcavationAllowGMCalcnToLevel", "n", "in"},
    {"GetPolygonalExcavationAllowGMCalcnToLevelValue", "n", "dn"},
    {"GetPolygonalExcavationName", "n", "sn"},
    {"SetPolygonalExcavationSurfaceLevel", "nd", "n"},
    {"SetPolygonalExcavationAllowGMCalcnToLevel", "ni", "n"},
    {"SetPolygonalExcavationAllowGMCalcnToLevelValue", "nd", "n"},
    {"SetPolygonalExcavationName", "ns", "n"},
    {"SetPolygonalExcavationNegative", "nn", "n"},
    {"GetPolygonalExcavationNegative", "n", "nn"},
    {"NumCircularExcavations", "", "nn"},
    {"SetCircularExcavationVerticalGMCurve", "nn", "n"},
    {"SetCircularExcavationHorizontalGMCurve", "nn", "n"},
    {"DeleteCircularExcavation", "n", "n"},
    {"GetCircularExcavationName", "n", "sn"},
    {"SetCircularExcavationName", "ns", "n"},
    {"GetCircularExcavationNegative", "n", "nn"},
    {"SetCircularExcavationNegative", "nn", "n"},
    {"GetCircularExcavationSurfaceLevel", "n", "dn"},
    {"SetCircularExcavationSurfaceLevel", "nd", "n"},
    {"GetCircularExcavationBaseLevel", "n", "dn"},
    {"SetCircularExcavationBaseLevel", "nd", "n"},
    {"GetCircularExcavationDiameter", "n", "dn"},
    {"SetCircularExcavationDiameter", "nd", "n"},
    {"GetCircularExcavationCentreX", "n", "dn"},
    {"SetCircularExcavationCentreX", "nd", "n"},
    {"GetCircularExcavationCentreY", "n", "dn"},
    {"SetCircularExcavationCentreY", "nd", "n"},
    {"GetCircularExcavationAllowGMCalcnToLevel", "n", "in"},
    {"SetCircularExcavationAllowGMCalcnToLevel", "ni", "n"},
    {"GetCircularExcavationAllowGMCalcnToLevelValue", "n", "dn"},
    {"SetCircularExcavationAllowGMCalcnToLevelValue", "nd", "n"},
    {"NumVerticalGMCurves", "", "nn"},
    {"NumHorizontalGMCurves", "", "nn"},
    {"NumSpecificBuildings", "", "nn"},
    {"SetSpecificBuildingEOverG", "nd", "n"},
    {"DeleteSpecificBuilding", "n", "n"},
    {"NumSpecificUtilities", "", "nn"},
    {"SetSpecificUtilityCriteria", "nn", "n"},
    {"DeleteSpecificUtility", "n", "n"},
    {"NumAcceptanceCriteria", "", "nn"},
    {"DeleteAcceptanceCriteria", "n", "n"},
    {"NumUtilityDimensions", "", "nn"},
    {"DeleteUtilityDimensions", "n", "n"},
    {"ExportAllResults", "sin", "n"},
    {"ExportTextOutput", "siinn", "n"},
    {"ExportCharts", "siiiin", "n"},
    {"SetUnits", "iii", "n"},
    {"GetErrors", "", "asn"},
}};

} // namespace Groundel::Automation
