#include "groundel/core/outputs/Availability.h"

#include "groundelcal/model/GroundelData.h"

#include <map>

namespace Groundel
{

namespace
{
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

int BackgroundEntities(const GroundelData& data)
{
    const auto& dxf = data.GetDXFData();
    return static_cast<int>(dxf.m_lines.size() + dxf.m_polylines.size() + dxf.m_lwPolylines.size() +
                            dxf.m_circles.size());
}

bool SpecificCombinedSegmentsExist(const GroundelData& data)
{
    return data.SpecificBuildingDamageResultsExist(-1, -1, true);
}

bool GenericCombinedSegmentsExist(const GroundelData& data)
{
    return data.GenericBuildingDamageResultsExist(-1, -1, true);
}

bool SpecificBuildingResultsExist(const GroundelData& data)
{
    return data.SpecificBuildingDamageResultsExist(-1, -1, false) ||
           data.SpecificBuildingDamageResultsExist(-1, -1, true);
}

bool GenericBuildingResultsExist(const GroundelData& data)
{
    return data.GenericBuildingDamageResultsExist(-1, -1, false) ||
           data.GenericBuildingDamageResultsExist(-1, -1, true);
}

bool CodeInRange(int code, int first, int last)
{
    return code >= first && code <= last;
}

const std::map<int, unsigned>& ChartTitleIds()
{
    static const std::map<int, unsigned> ids{
        {103, 4000}, {104, 4001}, {105, 4068}, {107, 4002}, {108, 4003}, {111, 4005}, {112, 4006},
        {113, 4008}, {114, 4009}, {116, 4011}, {117, 4012}, {118, 4013}, {119, 4014}, {120, 4015},
        {121, 4016}, {122, 4017}, {123, 4073}, {124, 51},   {127, 4018}, {128, 4019}, {129, 4020},
        {130, 4021}, {131, 4022}, {132, 4023}, {133, 4024}, {134, 4075}, {135, 53},   {136, 4025},
        {137, 4026}, {138, 4027}, {139, 4028}, {140, 4029}, {141, 4030}, {142, 4031}, {143, 4074},
        {144, 52},   {146, 4064}, {147, 4058}, {148, 4059}, {149, 4060}};
    return ids;
}
} // namespace

bool AnyResultsExist(const GroundelData& data)
{
    return data.ResultsExist(-1) || data.GenericUtilityResultsExist(-1, -1) ||
           data.GenericBuildingDamageResultsExist(-1, -1, false) ||
           data.GenericBuildingDamageResultsExist(-1, -1, true);
}

int ItemHasData(const GroundelData& data, int moduleId)
{
    switch (moduleId)
    {
    case 1:
    case 2:
    case 3:
    case 26:
        return 1;
    case 4:
        return data.NumPolylines();
    case 6:
        return data.NumDisplacementPoints(false);
    case 7:
        return data.NumDisplacementLines(false);
    case 8:
        return data.NumDisplacementPolylines(false);
    case 9:
        return data.NumDisplacementGrids(false);
    case 10:
        return data.NumImportedDisplacementsSets();
    case 11:
        return BackgroundEntities(data);
    case 12:
        return data.NumTunnels();
    case 13:
        return data.NumMines();
    case 14:
        return data.NumPolygonalExcavations();
    case 15:
        return data.NumCircularExcavations();
    case 17:
        return data.NumGMCurves(HORIZONTAL);
    case 18:
        return data.NumGMCurves(VERTICAL);
    case 19:
        return data.NumDamageCategoryStrains();
    case 20:
        return data.NumSpecificBuildings();
    case 21:
        return SpecificCombinedSegmentsExist(data) ? 1 : 0;
    case 22:
        return data.NumGenericBuildings();
    case 23:
        return GenericCombinedSegmentsExist(data) ? 1 : 0;
    case 24:
        return data.NumUtilityDimensions();
    case 25:
        return data.NumAcceptanceCriteria();
    case 27:
        return data.NumSpecificUtilities();
    case 28:
        return data.NumGenericUtilities();
    case 29:
        return data.NumRailAcceptanceCriteria();
    case 30:
        return data.NumRailTracks();
    case 31:
        return data.NumStages(false, false);
    case 32:
        return data.NumStageProperties();
    default:
        return 0;
    }
}

bool IsItemAvailable(const GroundelData& data, int code)
{
    const int problem = data.GetGeneral().GetProblemType();
    const bool tunnels = problem == GeoGroundelGeneral::TUNNEL;
    const bool mines = problem == GeoGroundelGeneral::MINE;
    const bool r = data.ResultsExist(-1);
    const bool spPullout = data.SpecificUtilityPulloutAndRotationsExist(-1, -1);
    const bool spStrain = data.SpecificUtilityStrainsExist(-1, -1);
    const bool guPullout = data.GenericUtilityPulloutAndRotationsExist(-1, -1);
    const bool guStrain = data.GenericUtilityStrainsExist(-1, -1);
    const bool rail = data.RailDamageResultsExist(-1, -1);

    switch (code)
    {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 20: case 22:
    case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 36: case 38:
    case 39: case 40: case 51: case 98: case 99:
        return true;
    case 10: case 43:
        return data.NumImportedDisplacementsSets() > 0;
    case 11:
        return BackgroundEntities(data) > 0;
    case 12: case 14: case 15: case 17: case 18: case 19: case 31: case 32: case 33:
        return tunnels;
    case 13:
        return mines;
    case 21:
        return tunnels && SpecificBuildingResultsExist(data);
    case 23:
        return tunnels && GenericBuildingResultsExist(data);
    case 41:
        return data.NumPolylines() > 0;
    case 42:
        return data.NumDisplacementData(false) > 0;
    case 44:
        return mines && data.NumMines() > 0;
    case 45:
        return tunnels && data.NumTunnels() > 0;
    case 46:
        return data.NumExcavations() > 0 || data.AnyGMCurvesInUse(HORIZONTAL) || data.AnyGMCurvesInUse(VERTICAL);
    case 47:
        return tunnels && (data.NumSpecificBuildings() > 0 || SpecificCombinedSegmentsExist(data) ||
                           data.NumGenericBuildings() > 0 || data.NumGenericBuildingResults(-1, -1, true) > 0);
    case 48:
        return tunnels && (data.NumUtilityDimensions() > 0 || data.NumAcceptanceCriteria() > 0 ||
                           data.NumSpecificUtilities() > 0 || data.NumGenericUtilities() > 0);
    case 49:
        return tunnels && (data.NumRailAcceptanceCriteria() > 0 || data.NumRailTracks() > 0);
    case 50:
        return tunnels && (data.NumStages(false, false) > 0 || data.NumStageProperties() > 0);
    case 53:
        return r;
    case 55:
        return r && data.NumDisplacementPoints(false) > 0;
    case 56:
        return r && data.NumDisplacementLines(false) > 0;
    case 57:
        return r && data.NumDisplacementPolylines(false) > 0;
    case 58:
        return r && data.NumDisplacementGrids(false) > 0;
    case 66:
        return SpecificCombinedSegmentsExist(data);
    case 74:
        return GenericCombinedSegmentsExist(data);
    case 77: case 78: case 117: case 118:
        return spPullout;
    case 79:
        return spStrain;
    case 80:
        return r && data.NumSpecificUtilities() > 0;
    case 82: case 83: case 84: case 128: case 129: case 137: case 138:
        return guPullout;
    case 85:
        return guStrain;
    case 86:
        return r && data.NumGenericUtilities() > 0;
    case 89: case 90: case 92: case 93: case 95: case 96:
        return rail;
    case 103:
        return r && data.NumDisplacementLines(false) > 0;
    case 104:
        return r && data.NumDisplacementPolylines(false) > 0;
    case 105:
        return r && data.NumStages(true, false) > 1 && data.NumDisplacementData(false) > 0;
    case 107: case 108:
        return r && tunnels && data.NumSpecificBuildings() > 0;
    case 111: case 112: case 113: case 114:
        return r && tunnels && data.NumGenericBuildings() > 0;
    case 116:
        return data.SpecificUtilityHorizontalMovementResultsExist(-1, -1);
    case 127: case 136:
        return data.GenericUtilityHorizontalMovementResultsExist(-1, -1);
    case 146: case 147: case 148: case 149:
        return rail && tunnels && data.NumRailTracks() > 0;
    default:
        break;
    }
    if (CodeInRange(code, 61, 65))
    {
        return r && data.NumSpecificBuildings() > 0;
    }
    if (CodeInRange(code, 68, 73))
    {
        return r && data.NumGenericBuildings() > 0;
    }
    if (CodeInRange(code, 119, 124))
    {
        return spStrain;
    }
    if (CodeInRange(code, 130, 135) || CodeInRange(code, 139, 144))
    {
        return guStrain;
    }
    return false;
}

unsigned ChartViewTitleId(int chartCode)
{
    const auto& ids = ChartTitleIds();
    const auto found = ids.find(chartCode);
    return found == ids.end() ? 471u : found->second;
}

std::string ChartViewTitle(unsigned stringId)
{
    static const std::map<unsigned, std::string> texts{
        {4000, "Displacement Line - Displacement Chart"},
        {4001, "Displacement Polyline - Displacement Chart"},
        {4068, "Any Location - All Stages - Displacement Chart"},
        {4002, "Specific Building - Displacement Chart"},
        {4003, "Specific Building - Damage Interaction Chart"},
        {4005, "Generic Building - Displacement by Transect Chart"},
        {4006, "Generic Building - Damage Interaction by Transect Chart"},
        {4008, "Generic Building - Displacement by Building Chart"},
        {4009, "Generic Building - Maximum Tensile Strain by Building Chart"},
        {4011, "Specific Utility - Displacement Chart"},
        {4012, "Specific Utility - Rotation Chart"},
        {4013, "Specific Utility - Pullout Chart"},
        {4014, "Specific Utility - Axial Strain Chart"},
        {4015, "Specific Utility - Flexural Strain Chart"},
        {4016, "Specific Utility - Combined Strain Chart"},
        {4017, "Specific Utility - All Strains Chart"},
        {4073, "Specific Utility - Radius of Curvature Chart"},
        {51, "Specific Utility - Curvature Chart"},
        {4018, "Generic Utility - Displacement by Transect Chart"},
        {4019, "Generic Utility - Rotation by Transect Chart"},
        {4020, "Generic Utility - Pullout by Transect Chart"},
        {4021, "Generic Utility - Axial Strain by Transect Chart"},
        {4022, "Generic Utility - Flexural Strain by Transect Chart"},
        {4023, "Generic Utility - Combined Strain by Transect Chart"},
        {4024, "Generic Utility - All Strains by Transect Chart"},
        {4075, "Generic Utility - Radius of Curvature by Transect Chart"},
        {53, "Generic Utility - Curvature by Transect Chart"},
        {4025, "Generic Utility - Displacement by Utility Chart"},
        {4026, "Generic Utility - Rotation by Utility Chart"},
        {4027, "Generic Utility - Pullout by Utility Chart"},
        {4028, "Generic Utility - Axial Strain by Utility Chart"},
        {4029, "Generic Utility - Flexural Strain by Utility Chart"},
        {4030, "Generic Utility - Combined Strain by Utility Chart"},
        {4031, "Generic Utility - All Strains by Utility Chart"},
        {4074, "Generic Utility - Radius of Curvature by Utility Chart"},
        {52, "Generic Utility - Curvature by Utility Chart"},
        {4064, "Rail Track - Vertical Displacement Chart"},
        {4058, "Rail Track - Cant Chart"},
        {4059, "Rail Track - Twist (short base) Chart"},
        {4060, "Rail Track - Twist (long base) Chart"},
        {471, "Error sourcing chart title"},
        {kTextOutputResultsTitleId, kTextOutputResultsTitle},
    };
    const auto found = texts.find(stringId);
    return found == texts.end() ? std::string() : found->second;
}

} // namespace Groundel
