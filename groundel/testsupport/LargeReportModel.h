#pragma once

// A large analysed-results model for the report's tests and benchmark: twin tunnels driven in
// two stages under `count` specific utilities (or, with `buildings`, specific buildings), each
// 30 m of one displacement line across both tunnels. With `ownLines`, every asset lies on a
// displacement line of its own, the lines side by side along the tunnels, so that the model
// holds as many displacement records as assets. Not analysed yet.

#include "groundelcal/model/GroundelData.h"

#include <string>
#include <vector>

namespace Groundel::Report::Testing
{

inline GroundelData LargeReportModel(int count, bool buildings, bool ownLines = false)
{
    using Tarvex::Data::CBasicList;
    constexpr double kGround = 100.0;
    GroundelData m;
    for (int i = 1; i <= 2; ++i)
    {
        GeoTunnel tunnel;
        tunnel.SetName(i == 1 ? "Eastbound" : "Westbound");
        const double y = i == 1 ? -8.0 : 8.0;
        tunnel.SetXCentreLine1(0.0);
        tunnel.SetYCentreLine1(y);
        tunnel.SetXCentreLine2(200.0);
        tunnel.SetYCentreLine2(y);
        tunnel.SetZCentreLine1(kGround - 25.0);
        tunnel.SetZCentreLine2(kGround - 26.0);
        tunnel.SetGroundLevel1(kGround);
        tunnel.SetGroundLevel2(kGround);
        tunnel.SetSoilInterfaceLevel1(kGround);
        tunnel.SetSoilInterfaceLevel2(kGround);
        tunnel.SetDiameter(6.2);
        tunnel.SetPercentLoss(1.5);
        tunnel.SetSoilType(GeoTunnel::COHESIVE);
        tunnel.Setk(0, 0.5);
        m.SetTunnel(i, tunnel);
        CStage stage;
        stage.SetName(i == 1 ? "Eastbound drive" : "Westbound drive");
        stage.SetTunnels(CBasicList(i == 1 ? "1" : "1-2"));
        m.SetStage(i, stage);
    }
    const int lines = ownLines ? count : 1;
    for (int k = 1; k <= lines; ++k)
    {
        const double x = ownLines ? 10.0 + 180.0 * (k - 1) / count : 100.0;
        Tarvex::Data::CDisplacementLine route(ownLines ? "Route " + std::to_string(k) : "Route across the tunnels");
        route.SetStart({x, -60, kGround - 1.5});
        route.SetEnd({x, 60, kGround - 1.5});
        route.SetIntervalsAlongLine(60);
        m.SetDisplacementLine(k, route);
    }
    auto lineOf = [ownLines](int asset) { return ownLines ? asset : 1; };

    if (buildings)
    {
        std::vector<CSpecificBuilding> all(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            CSpecificBuilding& b = all[static_cast<std::size_t>(i)];
            b.SetName("Building " + std::to_string(i + 1));
            b.SetLine(lineOf(i + 1));
            b.SetLineStart(45.0 + i % 10);
            b.SetLineEnd(75.0 + i % 10);
            b.SetHeight(10.0);
            CBuildingDamageProperties properties = b.GetBuildingDamageProperties();
            properties.SetVerticalOffsets({0.0});
            b.SetBuildingDamageProperties(properties);
        }
        m.SetSpecificBuildings(all);
        return m;
    }
    CUtilityDimension pipe(true, "300 mm cast iron");
    pipe.SetInternalDiameter(0.300);
    pipe.SetWallThickness(0.017);
    m.SetUtilityDimension(1, pipe);
    CAcceptanceCriteria criteria(true, "Cast iron water main");
    criteria.SetAllowableStrain_Tension(100);
    criteria.SetAllowableStrain_Tension_Used(true);
    criteria.SetAllowableStrain_Compression(1200);
    criteria.SetAllowableStrain_Compression_Used(true);
    criteria.SetRotation_Limit(0.25);
    criteria.SetRotation_Limit_Used(true);
    criteria.SetPullout_Limit(0.005);
    criteria.SetPullout_Limit_Used(true);
    m.SetAcceptanceCriteria(1, criteria);
    for (int i = 1; i <= count; ++i)
    {
        CSpecificUtility utility("Water main " + std::to_string(i));
        utility.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_LINE);
        utility.SetLine(lineOf(i));
        utility.SetLineStart(45.0 + i % 10); // 30 m across both tunnels
        utility.SetLineEnd(75.0 + i % 10);
        utility.SetDimension(1);
        utility.SetCriteria(1);
        utility.SetPipeLength(5.5);
        m.SetSpecificUtility(i, utility);
    }
    return m;
}


} // namespace Groundel::Report::Testing
