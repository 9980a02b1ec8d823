#pragma once

// Models and a recording progress handler shared by the solver tests.

#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "../support/model_fixtures.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SolverFixture
{

// Every event the solver sends.
class RecordingHandler : public MessageHandler
{
public:
    struct SMessage
    {
        std::int64_t code;
        std::string text;
    };

    void Notify(const Tarvex::Progress::SEvent& event) override
    {
        messages.push_back({event.code, event.stage});
    }

    // Ticks that follow each family code with the stage text, as "code@stage" -> count.
    std::vector<std::pair<std::string, int>> FamilyTicks() const
    {
        std::vector<std::pair<std::string, int>> out;
        for (const SMessage& m : messages)
        {
            if (m.code == 0)
            {
                if (!out.empty())
                    ++out.back().second;
            }
            else
                out.push_back({std::to_string(m.code) + "@" + m.text, 0});
        }
        return out;
    }

    std::vector<std::int64_t> Codes() const
    {
        std::vector<std::int64_t> out;
        for (const SMessage& m : messages)
            out.push_back(m.code);
        return out;
    }

    std::vector<SMessage> messages;
};

// A straight tunnel 1000 m long along x from the origin, axis 20 m below ground level 0, 6 m
// bore, 1.5 % volume loss, O'Reilly and New in cohesive soil: i = 0.43 * 20 + 1.1 = 9.7 m at
// the surface.
inline GeoTunnel LongTunnel()
{
    GeoTunnel t;
    t.SetXCentreLine1(0.0);
    t.SetYCentreLine1(0.0);
    t.SetXCentreLine2(1000.0);
    t.SetYCentreLine2(0.0);
    t.SetZCentreLine1(-20.0);
    t.SetZCentreLine2(-20.0);
    t.SetGroundLevel1(0.0);
    t.SetGroundLevel2(0.0);
    t.SetNumLayers(1);
    t.SetDiameter(6.0);
    t.SetPercentLoss(1.5);
    t.SetSoilType(GeoTunnel::COHESIVE);
    t.SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
    t.SetkDerivation(1, GeoTunnel::K_OREILLY_AND_NEW);
    t.Setm(0.4);
    return t;
}

// The long tunnel's surface trough at a point beside the axis far from both ends, mm: the
// settlement Smax exp(-t^2 / 2 i^2) with Smax = 10 VL A / (i sqrt(2 pi)), and the movement
// towards the axis -Sv t / dz.
struct STrough
{
    double settlement;
    double across;
};

inline STrough LongTunnelTrough(double t)
{
    const double pi = std::acos(-1.0);
    const double i = 9.7;
    const double smax = 10.0 * 1.5 * (pi * 36.0 / 4.0) / (i * std::sqrt(2.0 * pi));
    const double sv = smax * std::exp(-(t * t) / (2.0 * i * i));
    return {sv, -sv * t / 20.0};
}

inline Tarvex::Data::CDisplacementPoint Point(double x, double y, double z)
{
    Tarvex::Data::CDisplacementPoint p;
    p.SetPoint({x, y, z});
    return p;
}

using model_fixtures::Line;
using model_fixtures::Polyline;

// `n` displacement points in a row across the long tunnel, and `stages` empty stages.
inline GroundelData PointsModel(int n, int stages = 0)
{
    GroundelData model;
    model.SetTunnel(1, LongTunnel());
    for (int i = 1; i <= n; ++i)
        model.SetDisplacementPoint(i, Point(500.0, -50.0 + 100.0 * i / (n + 1), 0.0));
    for (int s = 1; s <= stages; ++s)
        model.SetStage(s, CStage());
    return model;
}

// A small model with one item of every family over the long tunnel:
// point 1 at (500, 0, 0); line 1 across the tunnel at x = 500, y -10..10, 4 intervals; line 2
// vertical at (500, 5) from z 0 down to -10, 2 intervals; polyline 1 along y at x = 400 from
// y = -10 to 10 (one bend at y = 0), displacement polyline 1 on it with 4 intervals; grid 1 at
// x 450..460 (2 intervals) extruded along y by 20 (4 intervals); a specific building on line 1
// with offsets 0 and 2; a generic building and a generic utility on polyline 2 (along x at
// y = 3, x 300..320); a specific utility on line 1; a rail track along polyline 2.
inline GroundelData MixedModel()
{
    GroundelData model;
    model.SetTunnel(1, LongTunnel());
    model.SetDisplacementPoint(1, Point(500.0, 0.0, 0.0));
    model.SetDisplacementLine(1, Line({500.0, -10.0, 0.0}, {500.0, 10.0, 0.0}, 4));
    model.SetDisplacementLine(2, Line({500.0, 5.0, 0.0}, {500.0, 5.0, -10.0}, 2));
    model.SetPolyline(1, Polyline({{400.0, -10.0, 0.0}, {400.0, 0.0, 0.0}, {400.0, 10.0, 0.0}}));
    model.SetPolyline(2, Polyline({{300.0, 3.0, 0.0}, {320.0, 3.0, 0.0}}));
    Tarvex::Data::CDisplacementPolyline dp;
    dp.SetPolyline(1);
    dp.SetIntervalsAlongLine(4);
    model.SetDisplacementPolyline(1, dp);
    Tarvex::Data::CDisplacementGrid grid;
    grid.SetStart({450.0, -10.0, 0.0});
    grid.SetEnd({460.0, -10.0, 0.0});
    grid.SetIntervalsAlongLine(2);
    grid.SetIntervalsAlongExtrusion(4);
    grid.SetExtrusionDistance(20.0);
    grid.SetExtrusionDirection(1);
    model.SetDisplacementGrid(1, grid);

    CSpecificBuilding building;
    building.SetLine(1);
    building.SetLineStart(0.0);
    building.SetLineEnd(20.0);
    building.SetHeight(5.0);
    CBuildingDamageProperties properties = building.GetBuildingDamageProperties();
    properties.AddVerticalOffset(2.0);
    building.SetBuildingDamageProperties(properties);
    model.SetSpecificBuilding(1, building);

    CGenericBuilding generic;
    generic.SetPolyline(2);
    generic.SetInterval(10.0);
    generic.SetLength(8.0);
    generic.SetDispPoints(5);
    generic.SetLOverH({1.0});
    model.SetGenericBuilding(1, generic);

    CSpecificUtility utility;
    utility.SetLine(1);
    utility.SetLineStart(0.0);
    utility.SetLineEnd(20.0);
    model.SetSpecificUtility(1, utility);

    CGenericUtility pipe;
    pipe.SetPolyline(2);
    pipe.SetInterval(10.0);
    pipe.SetLength(8.0);
    pipe.SetDispPoints(5);
    model.SetGenericUtility(1, pipe);

    CRailAcceptanceCriteria criteria;
    criteria.SetThresholdUsed(0, true); // cant assessed: two rail points per assessment point
    model.SetRailAcceptanceCriteria(1, criteria);
    CRailTrack track;
    track.SetPolyline(2);
    track.SetCriteria(1);
    track.SetPolylineStart(0.0);
    track.SetPolylineEnd(20.0);
    track.SetAssessmentInterval(5.0);
    model.SetRailTrack(1, track);
    return model;
}

} // namespace SolverFixture

namespace SolverFixture
{

// Every movement result of the model, item by item, stage by stage, in one list.
inline std::vector<Tarvex::Data::GeoDispResult> AllResults(const GroundelData& model)
{
    std::vector<Tarvex::Data::GeoDispResult> out;
    const int stages = model.NumStages(true, false);
    auto add = [&](const std::vector<Tarvex::Data::GeoDispResult>& r)
    { out.insert(out.end(), r.begin(), r.end()); };
    for (int s = 0; s < stages; ++s)
    {
        for (int i = 1; i <= model.NumDisplacementData(false); ++i)
            add(model.GetDisplacementData(i)->GetResults(s));
        for (const CSpecificBuilding& b : model.GetSpecificBuildings())
        {
            for (int p = 1; p <= b.NumHorizontalMovementResults(s); ++p)
                out.push_back(b.GetHorizontalMovementResult(s, p));
            for (int o = 0; o < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++o)
                for (int p = 1; p <= b.NumVerticalMovementResults(s, o); ++p)
                    out.push_back(b.GetVerticalMovementResult(s, o, p));
        }
        for (const CGenericBuilding& b : model.GetGenericBuildings())
        {
            for (int t = 1; t <= b.NumTransects(); ++t)
            {
                const CBuildingTransect& transect = b.GetTransect(t);
                for (int p = 1; p <= transect.NumberOfPoints(s); ++p)
                    out.push_back(transect.GetHorizontalMovementResult(s, p));
                for (int o = 0; o < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++o)
                    for (int p = 1; p <= transect.NumVerticalMovementResults(s, o); ++p)
                        out.push_back(transect.GetVerticalMovementResult(s, o, p));
            }
        }
        for (const CSpecificUtility& u : model.GetSpecificUtilities())
            for (int p = 1; p <= u.NumHorizontalMovementResults(s); ++p)
                out.push_back(u.GetHorizontalMovementResult(s, p));
        for (const CGenericUtility& u : model.GetGenericUtilities())
            for (int t = 1; t <= u.NumTransects(); ++t)
                for (int p = 1; p <= u.GetTransect(t).NumHorizontalMovementResults(s); ++p)
                    out.push_back(u.GetTransect(t).GetHorizontalMovementResult(s, p));
        for (const CRailTrack& r : model.GetRailTracks())
        {
            for (int p = 1; p <= r.NumResults(s); ++p)
            {
                const CRailTrack::SRailResult& rr = r.GetResult(s, p);
                out.insert(out.end(), std::begin(rr.m_CantPoints), std::end(rr.m_CantPoints));
                for (const auto& base : rr.m_TwistPoints)
                    for (const auto& end : base)
                        out.insert(out.end(), std::begin(end), std::end(end));
            }
        }
    }
    return out;
}

} // namespace SolverFixture
