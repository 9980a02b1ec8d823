#include "groundelcal/model/GroundelData.h"

#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <type_traits>

namespace
{

// The collections move their records when they grow: every record, with all the results it
// holds, must move cheaply and without throwing, or growth would copy the whole collection.
template <class... T> constexpr bool kMoveCheaply = (std::is_nothrow_move_constructible_v<T> && ...) &&
                                                    (std::is_nothrow_move_assignable_v<T> && ...);
static_assert(kMoveCheaply<CStage, CStageProperty, CRailTrack, CRailAcceptanceCriteria, GeoTunnel, GeoMine,
                           CDamageCategoryStrains, CPolygonalExcavation, CCircularExcavation, CGMCurve,
                           CSpecificBuilding, CGenericBuilding, CUtilityDimension, CAcceptanceCriteria,
                           CSpecificUtility, CGenericUtility>);
// The parts that hold the results, so that a failure above names its cause.
static_assert(kMoveCheaply<CBuildingTransect, CBuildingDamageResult, CBuildingDamageProperties, CUtilityTransect,
                           CUtilityStrain, CPulloutAndRotation, CExcavationCorner, Tarvex::Data::GeoDispResult>);

// Today's date as the titles show it (ISO 8601, local time).
std::string TodaysDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace

GroundelData::GroundelData()
{
    CreateStandardGMCurves(); // ==== excavations and ground-movement curves ====
    CDamageCategoryStrains burland;
    burland.SetName("Burland Strain Limits");
    SetDamageCategoryStrains(NumDamageCategoryStrains() + 1, burland);
    SetModelKind(9);
}

void GroundelData::Empty()
{
    Tarvex::Data::SinkelGroundelData::Empty();
}

int GroundelData::NumRecord(int moduleId) const
{
    switch (moduleId)
    {
    case MOD_POLYLINES:
        return NumPolylines();
    case MOD_DISPLACEMENT_POINTS:
        return NumDisplacementPoints(false);
    case MOD_DISPLACEMENT_LINES:
        return NumDisplacementLines(false);
    case MOD_DISPLACEMENT_POLYLINES:
        return NumDisplacementPolylines(false);
    case MOD_DISPLACEMENT_GRIDS:
        return NumDisplacementGrids(false);
    case MOD_IMPORTED_DISPLACEMENTS:
        return NumImportedDisplacementsSets();
    case MOD_BACKGROUND_DATA:
    {
        const Tarvex::Data::CDXFData& dxf = GetDXFData();
        return static_cast<int>(dxf.m_lines.size() + dxf.m_polylines.size() + dxf.m_lwPolylines.size() +
                                dxf.m_circles.size());
    }
    case MOD_TUNNELS:
        return NumTunnels();
    case MOD_MINES:
        return NumMines();
    case MOD_STAGES:
        return NumStageRecords();
    case MOD_STAGE_PROPERTIES:
        return NumStageProperties();
    // ==== excavations and ground-movement curves ====
    case MOD_POLYGONAL_EXCAVATIONS:
        return NumPolygonalExcavations();
    case MOD_CIRCULAR_EXCAVATIONS:
        return NumCircularExcavations();
    case MOD_HORIZONTAL_GM_CURVES:
        return NumGMCurves(Tarvex::GeoGlobal::HORIZONTAL);
    case MOD_VERTICAL_GM_CURVES:
        return NumGMCurves(Tarvex::GeoGlobal::VERTICAL);
    // ==== end of excavations and ground-movement curves ====
    case MOD_DAMAGE_CATEGORY_STRAINS:
        return NumDamageCategoryStrains();
    case MOD_SPECIFIC_BUILDINGS:
        return NumSpecificBuildings();
    case MOD_GENERIC_BUILDINGS:
        return NumGenericBuildings();
    case MOD_UTILITY_DIMENSIONS:
        return NumUtilityDimensions();
    case MOD_ACCEPTANCE_CRITERIA:
        return NumAcceptanceCriteria();
    case MOD_SPECIFIC_UTILITIES:
        return NumSpecificUtilities();
    case MOD_GENERIC_UTILITIES:
        return NumGenericUtilities();
    case MOD_RAIL_ACCEPTANCE_CRITERIA:
        return NumRailAcceptanceCriteria();
    case MOD_RAIL_TRACKS:
        return NumRailTracks();
    default:
        return 0;
    }
}

unsigned GroundelData::TitleID(EModuleID moduleId)
{
    static constexpr unsigned kTitles[] = {
        0,     // 0: none
        49616, // 1 Titles
        357,   // 2 Units
        3679,  // 3 problem type and options
        127,   // 4 Polylines
        367,   // 5 Displacement Data
        235,   // 6 Points
        238,   // 7 Lines
        127,   // 8 Polylines
        236,   // 9 Grids
        3859,  // 10 Imported Displacements
        266,   // 11 Background Data
        3674,  // 12 Tunnels
        3680,  // 13 Mines
        352,   // 14 Polygonal Excavations
        354,   // 15 Circular Excavations
        0,     // 16 none
        323,   // 17 Horizontal
        322,   // 18 Vertical
        360,   // 19 Damage Category Strains
        359,   // 20 Buildings
        365,   // 21 Segment Combinations
        359,   // 22 Buildings
        365,   // 23 Segment Combinations
        242,   // 24 Dimensions
        68,    // 25 Acceptance Criteria/Parameters
        35,    // 26 Utility Strain Calculation Options
        153,   // 27 Specific Utilities
        154,   // 28 Generic Utilities
        74,    // 29 Acceptance Criteria
        448,   // 30 Rail Tracks
        293,   // 31 Stages
        296,   // 32 Stage Properties
        175,   // 33 Graphical Input
    };
    const int id = moduleId;
    return id >= 0 && id < static_cast<int>(std::size(kTitles)) ? kTitles[id] : 0;
}

void GroundelData::SetReEntrantCornerOptions(CReEntrantCornerOptions options)
{
    m_ReEntrantCornerOptions.SetReEntrantCornerSmoothing(options.GetReEntrantCornerSmoothing());
}

bool GroundelData::GetUISmoothed() const
{
    return GetGraphicSettings().GetSmoothed() && Smoothing();
}

void GroundelData::SetDateSaved()
{
    GetTitles().SetDateSaved(TodaysDate());
}

void GroundelData::GetTunnelsOfSubSurfaceMethodAndSoil(GeoTunnel::ESubSurfaceMethod method,
                                                       GeoTunnel::ESoilType soil,
                                                       std::set<int>& tunnels) const
{
    for (int i = 1; i <= NumTunnels(); ++i)
    {
        const GeoTunnel& t = GetTunnel(i);
        if (t.GetSubSurfaceMethod() == method && t.GetSoilType() == soil)
        {
            tunnels.insert(i);
        }
    }
}

Vec2<double> GroundelData::LocalXYReTunnelFromGlobalXY(const Vec2<double>& point, const GeoTunnel& tunnel)
{
    const double x1 = tunnel.GetXCentreLine1();
    const double y1 = tunnel.GetYCentreLine1();
    const double length = tunnel.GetPlanLength();
    // A tunnel whose ends coincide in plan has no direction; its axes are taken parallel to
    // the global ones so that no division by zero spreads NaN into the results.
    double ux = 1.0;
    double uy = 0.0;
    if (length >= std::numeric_limits<double>::epsilon())
    {
        ux = (tunnel.GetXCentreLine2() - x1) / length;
        uy = (tunnel.GetYCentreLine2() - y1) / length;
    }
    const double dx = point.x - x1;
    const double dy = point.y - y1;
    return {dx * ux + dy * uy, dy * ux - dx * uy};
}

GroundelData::SLevels GroundelData::GetLevelsForTunnelCalcs(int tunnel, int k, const Vec2<double>& local,
                                                            double z) const
{
    const GeoTunnel& t = GetTunnel(tunnel);
    const double length = t.GetPlanLength();
    const double s = local.x;
    // Fraction along the tunnel, held at the ends beyond them (end 1 for a tunnel without
    // plan length).
    double f = 0.0;
    if (s > length)
    {
        f = 1.0;
    }
    else if (s > 0.0 && length >= std::numeric_limits<double>::epsilon())
    {
        f = s / length;
    }
    const auto along = [f](double v1, double v2) { return v1 + (v2 - v1) * f; };

    SLevels levels;
    levels.groundLevel = along(t.GetGroundLevel1(), t.GetGroundLevel2());
    levels.axisLevel = along(t.GetZCentreLine1(), t.GetZCentreLine2());
    levels.interfaceLevel =
        t.GetNumLayers() == 1 ? z : along(t.GetSoilInterfaceLevel1(), t.GetSoilInterfaceLevel2());
    levels.heightAboveAxis = z - levels.axisLevel;
    const double diameter = GetStageDependentProperty(k, CStageProperty::TUNNEL, tunnel, 0, 1);
    levels.heightAboveInvert = diameter * 0.5 + levels.heightAboveAxis;
    levels.interfaceAboveAxis = levels.interfaceLevel - levels.axisLevel;
    levels.groundAboveAxis = levels.groundLevel - levels.axisLevel;
    return levels;
}
