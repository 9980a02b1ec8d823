/*
 * Builds the sample models in memory: a propped station box with a shaft, twin bored tunnels, and
 * a variant of the tunnels grown to a chosen size. Small helpers fill single objects, and the
 * builders store them in the model under numbers counted from 1. Objects point at each other by
 * those numbers, so renumbering a line, polyline, dimension or set of criteria means changing each
 * user of it. Ground-movement curves differ: excavations hold their 0-based position, so curves
 * are appended before the corners that use them. The tests compare the saved files with these
 * models, so a changed value calls for a new run of make_examples.
 */
#include "examples/ExampleModels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Groundel::Examples
{

namespace
{

using namespace Tarvex::Data;
using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

constexpr double kGround = 100.0; // site datum: ground level at +100 m

// A normalised ground-movement curve from movements at the surface (percent of the excavation
// depth H, at 0, 0.5, 1, 2, 3 and 4 H behind the wall) that die away with depth.
CGMCurve SiteCurve(EDirection direction, const std::string& name, const std::array<double, 6>& surface,
                   double reductionAtDepthH)
{
    // Paired with `surface` by index, so both arrays must keep the same length and order.
    static constexpr std::array<double, 6> distances = {0.0, 0.5, 1.0, 2.0, 3.0, 4.0};
    std::vector<Vec3<double>> points;
    // Depths are also fractions of H. Three depths times six distances give 18 points, with
    // distance varying fastest.
    for (double depth : {0.0, 0.5, 1.0})
    {
        for (std::size_t i = 0; i < distances.size(); ++i)
        {
            // The reduction is linear in depth. A surface value of 0.040 with a reduction of 0.4
            // gives 0.040 * (1 - 0.4 * 0.5) = 0.032 at half depth and 0.024 at depth H.
            points.emplace_back(distances[i], depth, surface[i] * (1.0 - reductionAtDepthH * depth));
        }
    }
    CGMCurve curve(true, direction, CGMCurve::LINEAR, name);
    curve.SetDataCoords(points);
    // Third order along the wall distance and first order in depth; the points vary linearly with
    // depth by construction.
    curve.SetXOrder(3);
    curve.SetYOrder(1);
    // Comes last because the coefficients depend on both the points and the orders set above.
    curve.CalculateCoeffs();
    return curve;
}

// Writes one past the present end and returns the new curve's position. With four curves already
// held, the new one is stored as number 5, the count becomes 5 and the result is 4.
int AppendCurve(GroundelData& m, EDirection direction, const CGMCurve& curve)
{
    m.SetGMCurve(direction, m.NumGMCurves(direction) + 1, curve);
    return m.NumGMCurves(direction) - 1; // excavations refer to curves by 0-based position
}

CPolylinePlus Polyline(const std::string& name, const std::vector<Vec3<double>>& points)
{
    CPolylinePlus polyline(name, 0);
    polyline.SetPoints(points);
    return polyline;
}

CDisplacementLine Line(const std::string& name, Vec3<double> start, Vec3<double> end, int intervals)
{
    CDisplacementLine line(name);
    line.SetStart(start);
    line.SetEnd(end);
    line.SetIntervalsAlongLine(intervals);
    return line;
}

CDisplacementPoint Point(const std::string& name, Vec3<double> at)
{
    CDisplacementPoint point(name);
    point.SetPoint(at);
    return point;
}

// The interval arguments count gaps, so a side has one more node than intervals: 48 intervals make
// 49 nodes.
CDisplacementGrid Grid(const std::string& name, Vec3<double> start, Vec3<double> end, int intervals,
                       double extrusion, int extrusionIntervals)
{
    CDisplacementGrid grid(name);
    grid.SetStart(start);
    grid.SetEnd(end);
    grid.SetIntervalsAlongLine(intervals);
    grid.SetExtrusionDistance(extrusion);
    grid.SetIntervalsAlongExtrusion(extrusionIntervals);
    grid.SetExtrusionDirection(1);
    return grid;
}

// `line` is the number of a displacement line, and `start` and `end` are distances along it.
// `strainSet` picks the damage category limits by number.
CSpecificBuilding Building(const std::string& name, int line, double start, double end, double height,
                           int strainSet)
{
    CSpecificBuilding building;
    building.SetName(name);
    building.SetLine(line);
    building.SetLineStart(start);
    building.SetLineEnd(end);
    building.SetHeight(height);
    // This is a local copy, so the edits below take effect only once it is set back on the
    // building.
    CBuildingDamageProperties properties = building.GetBuildingDamageProperties();
    properties.SetDamageCategoryStrains(strainSet);
    properties.SetVerticalOffsets({0.0});
    building.SetBuildingDamageProperties(properties);
    return building;
}

CGenericBuilding Frontage(const std::string& name, int polyline, double length, double interval,
                          const std::vector<double>& lOverH)
{
    CGenericBuilding building(name);
    building.SetPolyline(polyline);
    building.SetLength(length);
    building.SetInterval(interval);
    building.SetDispPoints(11);
    building.SetLOverH(lOverH);
    CBuildingDamageProperties properties = building.GetBuildingDamageProperties();
    properties.SetVerticalOffsets({0.0});
    building.SetBuildingDamageProperties(properties);
    return building;
}

// Both sizes are in metres, and the diameter is the bore. A PE pipe named by its outside diameter
// needs the walls taken off first: 0.2046 + 2 * 0.0227 = 0.25 for the 250 mm pipe.
CUtilityDimension Pipe(const std::string& name, double internalDiameter, double wallThickness)
{
    CUtilityDimension pipe(true, name);
    pipe.SetInternalDiameter(internalDiameter);
    pipe.SetWallThickness(wallThickness);
    return pipe;
}

// Strain limits in micro-strain, rotation in degrees, pull-out in metres.
CAcceptanceCriteria Criteria(const std::string& name, double tension, double compression, double rotation,
                             double pullout)
{
    CAcceptanceCriteria criteria(true, name);
    criteria.SetAllowableStrain_Tension(tension);
    criteria.SetAllowableStrain_Tension_Used(true);
    criteria.SetAllowableStrain_Compression(compression);
    criteria.SetAllowableStrain_Compression_Used(true);
    criteria.SetRotation_Limit(rotation);
    criteria.SetRotation_Limit_Used(true);
    criteria.SetPullout_Limit(pullout);
    criteria.SetPullout_Limit_Used(true);
    return criteria;
}

// A jointed utility on a displacement line (`polyline` false) or displacement polyline.
CSpecificUtility Main(const std::string& name, bool polyline, int along, double start, double end,
                      double pipeLength)
{
    // `along` numbers either a displacement polyline or a displacement line, never a plain plan
    // polyline, so the type set here has to agree with the setter chosen below.
    CSpecificUtility utility(name);
    utility.SetDisplacementDataType(polyline ? CSpecificUtility::DISPLACEMENT_POLYLINE
                                             : CSpecificUtility::DISPLACEMENT_LINE);
    if (polyline)
        utility.SetDisplacementPolyline(along);
    else
        utility.SetLine(along);
    utility.SetLineStart(start);
    utility.SetLineEnd(end);
    // Fixed slots: a model using this helper must put the jointed main's dimension and criteria at
    // number 1. Continuous() takes number 2 for both.
    utility.SetDimension(1);
    utility.SetCriteria(1);
    utility.SetPipeLength(pipeLength);
    return utility;
}

// A continuous pipe along a plan polyline, assessed on transects 10 m long.
CGenericUtility Continuous(const std::string& name, int polyline, double interval)
{
    CGenericUtility utility(name);
    utility.SetPolyline(polyline);
    utility.SetLength(10.0);
    utility.SetInterval(interval);
    utility.SetDispPoints(11);
    utility.SetDimension(2);
    utility.SetCriteria(2);
    utility.SetUtilityType(CUtility::CONTINUOUS);
    return utility;
}

CRailTrack Track(const std::string& name, int polyline, double end)
{
    CRailTrack track(name);
    // Rail criteria have their own numbering, separate from the utility criteria, so both kinds
    // can use number 1.
    track.SetCriteria(1);
    track.SetPolyline(polyline);
    track.SetPolylineStart(0.0);
    // `end` is a distance along the polyline and is kept just inside its length: 220 on a branch
    // line of about 223.6 m, and 160 on tracks of about 161.2 m.
    track.SetPolylineEnd(end);
    track.SetWidth(1.5);
    track.SetAssessmentInterval(3.0);
    return track;
}

// The lists are text holding the numbers of the sources present in the stage, such as "1" or the
// range "1-2". They are cumulative: a later stage names the earlier sources again.
CStage Stage(const std::string& name, const std::string& tunnels, const std::string& polygonal,
             const std::string& circular)
{
    CStage stage;
    stage.SetName(name);
    stage.SetTunnels(CBasicList(tunnels));
    stage.SetPolygonalExcavations(CBasicList(polygonal));
    stage.SetCircularExcavations(CBasicList(circular));
    return stage;
}

// Expects a freshly constructed example and sets what the models have in common before any
// geometry is added.
void NewModel(SExample& example, const std::string& name)
{
    example.name = name;
    Tarvex::GeoGlobal::SetGeoUnitDefaults(example.units);
    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::TUNNEL);
    example.data.SetGeneral(general);
    // Seen from above at an angle: straight down, the upright building symbols of the 3D view
    // show only their top edge.
    example.data.GetGraphicSettings().SetxRotation(-60.0);
    example.data.GetGraphicSettings().SetzRotation(-30.0);
}

} // namespace

SExample StationBox()
{
    SExample example;
    NewModel(example, "station-box");
    GroundelData& m = example.data;

    // Site-specific curves for a stiff propped wall in stiff clay.
    const int settlement = AppendCurve(
        m, VERTICAL,
        SiteCurve(VERTICAL, "Station box - settlement", {0.040, 0.038, 0.030, 0.015, 0.005, 0.0}, 0.4));
    // The two directions are separate lists, so this position is counted among the horizontal
    // curves alone.
    const int horizontal = AppendCurve(
        m, HORIZONTAL,
        SiteCurve(HORIZONTAL, "Station box - horizontal", {0.045, 0.040, 0.030, 0.014, 0.004, 0.0}, 0.3));

    // The box: 120 m by 24 m in plan, formation 16.5 m down.
    CPolygonalExcavation box;
    box.SetName("Station box");
    box.SetSurfaceLevel(kGround);
    // The corners run in order round the box, clockwise in plan with y upwards; reordering them
    // would cross its sides.
    const Vec2<double> corners[] = {{0, 0}, {0, 24}, {120, 24}, {120, 0}};
    for (int i = 1; i <= 4; ++i)
    {
        // The model counts corners from 1 and the array from 0. Each corner gets the same base
        // level, 83.5, and the same pair of curves.
        box.SetCoord(i, corners[i - 1]);
        box.SetBaseLevel(i, kGround - 16.5);
        CExcavationCorner corner;
        corner.SetGMCurve(VERTICAL, settlement);
        corner.SetGMCurve(HORIZONTAL, horizontal);
        box.SetExcavationCorner(i, corner);
    }
    m.SetPolygonalExcavation(1, box);

    // Unlike the box, the shaft uses built-in curves named by constants, so it does not depend on
    // the curves appended above.
    CCircularExcavation shaft;
    shaft.SetName("Ventilation shaft");
    shaft.SetSurfaceLevel(kGround);
    shaft.SetCentre({140, 12});
    shaft.SetDiameter(10.0);
    shaft.SetBaseLevel(kGround - 22.0);
    shaft.SetGMCurve(VERTICAL, CGMCurve::STD_VERT_C580_PLANAR_DIAPHRAGM);
    shaft.SetGMCurve(HORIZONTAL, CGMCurve::STD_HORZ_C580_PLANAR_DIAPHRAGM);
    m.SetCircularExcavation(1, shaft);

    // Dig to 6 m, to 12 m, to formation; then the shaft.
    m.SetStage(1, Stage("Excavate to first prop", "", "1", ""));
    m.SetStage(2, Stage("Excavate to second prop", "", "1", ""));
    m.SetStage(3, Stage("Excavate to formation", "", "1", ""));
    m.SetStage(4, Stage("Sink ventilation shaft", "", "1", "1"));
    const double stageLevels[] = {kGround - 6.0, kGround - 12.0};
    // Stages 1 and 2 replace the box's base level with 94 and 88. Stages 3 and 4 have no entry, so
    // the level given at the corners, 83.5, stands.
    for (int s = 1; s <= 2; ++s)
    {
        CStageProperty level;
        level.SetStage(s);
        level.SetElementType(CStageProperty::POLYGONAL_EXCAVATION);
        level.SetRefs(CBasicList("1"));
        level.SetValues({stageLevels[s - 1]});
        m.SetStageProperty(s, level);
    }

    m.SetPolyline(
        1, Polyline("High Street frontage", {{-20, 45, kGround}, {60, 47, kGround}, {150, 45, kGround}}));
    m.SetPolyline(2, Polyline("Gas main route", {{-40, -30, kGround - 1.2}, {160, -30, kGround - 1.2}}));
    m.SetPolyline(3, Polyline("Branch line", {{-50, 80, kGround}, {170, 120, kGround}}));

    // The intervals give 5 m cells both ways: 240 / 48 along the line and 150 / 30 across it.
    m.SetDisplacementGrid(1, Grid("Site grid", {-60, -60, kGround}, {180, -60, kGround}, 48, 150, 30));
    m.SetDisplacementLine(1, Line("Section A-A", {60, -60, kGround}, {60, 90, kGround}, 60));
    m.SetDisplacementLine(2, Line("Station Road terrace", {-20, -15, kGround}, {100, -15, kGround}, 48));
    m.SetDisplacementLine(3, Line("Water main", {-40, 32, kGround - 1.5}, {160, 32, kGround - 1.5}, 80));
    m.SetDisplacementPoint(1, Point("MP1 north-west", {-5, 29, kGround}));
    m.SetDisplacementPoint(2, Point("MP2 south-east", {125, -5, kGround}));
    m.SetDisplacementPoint(3, Point("MP3 shaft", {140, 20, kGround}));

    m.SetSpecificBuilding(1, Building("Nos. 2-14 Station Road", 2, 20.0, 65.0, 11.0, 1));
    m.SetGenericBuilding(1, Frontage("High Street frontage", 1, 15.0, 10.0, {1.0, 2.0, 3.0}));

    m.SetUtilityDimension(1, Pipe("300 mm cast iron", 0.300, 0.017));
    m.SetUtilityDimension(2, Pipe("180 mm PE", 0.147, 0.0164));
    m.SetAcceptanceCriteria(1, Criteria("Cast iron water main", 100, 1200, 0.25, 0.005));
    m.SetAcceptanceCriteria(2, Criteria("PE gas main", 1000, 1500, 1.0, 0.02));
    m.SetSpecificUtility(1, Main("Water main", false, 3, 10.0, 190.0, 5.5));
    m.SetGenericUtility(1, Continuous("Gas main", 2, 5.0));

    m.SetRailAcceptanceCriteria(1, CRailAcceptanceCriteria("Ballasted plain line"));
    m.SetRailTrack(1, Track("Branch line", 3, 220.0));

    CDXFLine kerb;
    kerb.SetLayer("KERBS");
    kerb.m_start = {-60, 38, kGround};
    kerb.m_end = {180, 38, kGround};
    m.GetDXFData().m_lines.push_back(kerb);
    // The list holds a copy of the first kerb, so the same object can be moved and added again;
    // its layer carries over.
    kerb.m_start = {-60, -22, kGround};
    kerb.m_end = {180, -22, kGround};
    m.GetDXFData().m_lines.push_back(kerb);
    return example;
}

SExample TwinTunnels()
{
    SExample example;
    NewModel(example, "twin-tunnels");
    GroundelData& m = example.data;

    // Eastbound and westbound: 6.2 m bores, axes 16 m apart and 25 m down, falling gently east.
    for (int i = 1; i <= 2; ++i)
    {
        GeoTunnel tunnel;
        tunnel.SetName(i == 1 ? "Eastbound" : "Westbound");
        // The axes lie 8 m either side of y = 0, which puts the settlement markers at equal
        // distance from both bores.
        const double y = i == 1 ? -8.0 : 8.0;
        tunnel.SetXCentreLine1(0.0);
        tunnel.SetYCentreLine1(y);
        tunnel.SetXCentreLine2(200.0);
        tunnel.SetYCentreLine2(y);
        // The examples test works out the expected settlement from these levels, the diameter and
        // the volume loss with numbers of its own, so a change here needs the same change there.
        tunnel.SetZCentreLine1(kGround - 25.0);
        tunnel.SetZCentreLine2(kGround - 26.0);
        tunnel.SetGroundLevel1(kGround);
        tunnel.SetGroundLevel2(kGround);
        tunnel.SetSoilInterfaceLevel1(kGround);
        tunnel.SetSoilInterfaceLevel2(kGround);
        tunnel.SetDiameter(6.2);
        tunnel.SetPercentLoss(1.5);
        tunnel.SetSoilType(GeoTunnel::COHESIVE);
        tunnel.SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
        tunnel.Setk(0, 0.5);
        tunnel.SetSubSurfaceMethod(GeoTunnel::SSM_MAIR_ET_AL);
        m.SetTunnel(i, tunnel);
    }
    m.SetStage(1, Stage("Eastbound drive", "1", "", ""));
    // Names both tunnels, so this stage shows the combined movement and not the westbound drive's
    // share.
    m.SetStage(2, Stage("Westbound drive", "1-2", "", ""));

    // Listed buildings take a stricter set of limits.
    CDamageCategoryStrains sensitive;
    sensitive.SetName("Sensitive structures");
    sensitive.SetStrainLimit(CDamageCategoryStrains::VerySlight, 0.0003);
    sensitive.SetStrainLimit(CDamageCategoryStrains::Slight, 0.0005);
    sensitive.SetStrainLimit(CDamageCategoryStrains::Moderate, 0.001);
    sensitive.SetStrainLimit(CDamageCategoryStrains::Severe, 0.002);
    // Number 2 is what the church hall below asks for; Exchange House stays on set 1.
    m.SetDamageCategoryStrains(2, sensitive);

    m.SetPolyline(1, Polyline("Market Street", {{10, 30, kGround}, {90, 26, kGround}, {190, 30, kGround}}));
    m.SetPolyline(2, Polyline("Trunk sewer",
                              {{20, -50, kGround - 4}, {70, -10, kGround - 4.5}, {90, 50, kGround - 5}}));
    m.SetPolyline(3, Polyline("Gas main", {{0, -35, kGround - 1}, {200, -35, kGround - 1}}));
    m.SetPolyline(4, Polyline("Up and down lines", {{100, -80, kGround}, {120, 80, kGround}}));

    m.SetDisplacementGrid(1, Grid("Surface grid", {-20, -60, kGround}, {220, -60, kGround}, 48, 120, 24));
    m.SetDisplacementLine(1, Line("Section at ch. 50", {50, -60, kGround}, {50, 60, kGround}, 60));
    m.SetDisplacementLine(2, Line("Section at ch. 150", {150, -60, kGround}, {150, 60, kGround}, 60));
    CDisplacementPolyline sewer("Along the sewer");
    // Plan polyline 2 becomes displacement polyline 1, and the trunk sewer utility refers to it by
    // the latter number.
    sewer.SetPolyline(2);
    sewer.SetIntervalsAlongLine(40);
    m.SetDisplacementPolyline(1, sewer);
    // At chainage 50 the axis is 25.25 m down, so the trough width is 0.43 * 25.25 + 1.1 = 11.96
    // m. Each bore then adds about 12.1 mm of settlement here, and stage 2 shows twice that.
    m.SetDisplacementPoint(1, Point("Settlement marker SM1", {50, 0, kGround}));
    m.SetDisplacementPoint(2, Point("Settlement marker SM2", {150, 0, kGround}));

    m.SetSpecificBuilding(1, Building("Exchange House", 1, 40.0, 75.0, 25.0, 1));
    m.SetSpecificBuilding(2, Building("St Mary's church hall", 2, 55.0, 80.0, 9.0, 2));
    m.SetGenericBuilding(1, Frontage("Market Street frontage", 1, 12.0, 10.0, {1.0, 2.0}));

    m.SetUtilityDimension(1, Pipe("900 mm brick sewer", 0.900, 0.115));
    m.SetUtilityDimension(2, Pipe("250 mm PE gas", 0.2046, 0.0227));
    m.SetAcceptanceCriteria(1, Criteria("Brick sewer", 150, 1000, 0.5, 0.01));
    m.SetAcceptanceCriteria(2, Criteria("PE gas main", 1000, 1500, 1.0, 0.02));
    m.SetSpecificUtility(1, Main("Trunk sewer", true, 1, 5.0, 115.0, 1.0));
    m.SetGenericUtility(1, Continuous("Gas main", 3, 10.0));

    m.SetRailAcceptanceCriteria(1, CRailAcceptanceCriteria("Ballasted plain line"));
    m.SetRailTrack(1, Track("Up and down lines", 4, 160.0));
    return example;
}

// Starts from the finished twin tunnels, replaces their grid and adds to their lines, buildings
// and utilities. The added utilities use dimension 1 and criteria 1, those of the brick sewer.
SExample LargeSite(int side, int assets)
{
    SExample example = TwinTunnels();
    example.name = "large-site";
    GroundelData& m = example.data;
    // A side of 101 nodes needs 100 intervals, 5 m each. The lower bound keeps one interval when
    // `side` is 1 or less.
    const int intervals = std::max(side - 1, 1);
    m.SetDisplacementGrid(1, Grid("Site grid", {-150, -250, kGround}, {350, -250, kGround}, intervals, 500.0,
                                  intervals));
    // Rows of short lines either side of the tunnels, a building and a pipe on each.
    const int perRow = std::max(1, static_cast<int>(std::sqrt(2.0 * assets)));
    // Two lines are made per asset. With 50 assets there are 100 lines, 10 to a row, spaced 48 m
    // in x.
    for (int i = 0; i < 2 * assets; ++i)
    {
        const double x = -140.0 + 480.0 * (i % perRow) / perRow;
        // `i / perRow` is meant as integer division and gives the row. The extra 1.0 in the
        // divisor keeps the last row below y = 240: with 50 assets, row 9 lies at -240 + 480 * 9 /
        // 11, about 152.7.
        const double y = -240.0 + 480.0 * (i / perRow) / (2.0 * assets / perRow + 1.0);
        const int line = 3 + i;
        m.SetDisplacementLine(line, Line("Line " + std::to_string(line), {x, y, kGround}, {x + 12.0, y, kGround}, 6));
        if (i < assets)
            m.SetSpecificBuilding(3 + i, Building("Building " + std::to_string(3 + i), line, 0.0, 12.0, 8.0, 1));
        else
            m.SetSpecificUtility(2 + i - assets, Main("Utility " + std::to_string(2 + i - assets), false, line, 0.0,
                                                      12.0, 1.0));
    }
    return example;
}

// Builds the models afresh on each call, so callers may alter what they get. make_examples and the
// tests loop over this list, so a model added here also needs its .gnd and .json files saved, and
// it must pass the data checks and solve without messages.
std::vector<SExample> All()
{
    std::vector<SExample> examples;
    examples.push_back(StationBox());
    examples.push_back(TwinTunnels());
    return examples;
}

} // namespace Groundel::Examples
