// The solver's damage steps over every building, utility and rail track of a stage, and the
// one-building and one-transect entries of the segment-combination dialogs.
#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tarvex
{

namespace
{

// Folded displaced positions cannot be read as a curve: the building keeps no segments, and
// the run reports it rather than passing it over in silence.
void CheckDisplacedPositions(const Data::CTableD& horizontal, const char* what, int building, int transect, int stage)
{
    // The rise required is at least 1e-10 between neighbouring points, so two points displaced
    // onto the same spot fail just as a fold does.
    if (Damage::DisplacedPositionsIncreasing(horizontal, horizontal.NumPoint()))
    {
        return;
    }
    // Generic buildings pass their 1-based transect number and get the longer message. Specific
    // buildings have no transect and pass 0, which selects the shorter one.
    throw std::range_error(
        transect > 0
            ? fmt::sprintf("%s %d, transect %d: the displaced positions are not increasing at stage %d; no "
                           "segments were assessed.",
                           what, building, transect, stage)
            : fmt::sprintf("%s %d: the displaced positions are not increasing at stage %d; no segments were assessed.",
                           what, building, stage));
}

// Set numbers are 1-based: with 3 sets in the model, 1 to 3 pass while 0 and 4 fail. Both
// assessability tests end with this, because the assessments fetch the set by this number without
// checking it again.
bool StrainSetExists(const GroundelData& model, const CBuildingDamageProperties& properties)
{
    const int set = properties.GetDamageCategoryStrains();
    return set >= 1 && set <= model.NumDamageCategoryStrains();
}

// Decides whether the solver takes a specific building at all. A building that fails is skipped
// without a message, whereas an error in the assessment itself is thrown.
bool SpecificBuildingAssessable(const GroundelData& model, int b)
{
    const CSpecificBuilding& building = model.GetSpecificBuilding(b);
    const int line = building.GetLine();
    // The number has to be checked before the line is fetched with it below.
    if (line < 1 || line > model.NumDisplacementLines(false))
    {
        return false;
    }
    const Data::CDisplacementLine& l = model.GetDisplacementLine(line);
    if (!l.GetCalculate())
    {
        return false;
    }
    const double length = l.GetLength(true);
    const double start = building.GetLineStart();
    const double end = building.GetLineEnd();
    // The building must occupy a forward stretch inside the line. On a 50 m line, 10 to 30 passes,
    // while 30 to 10, 10 to 10 and 10 to 55 fail. The negated comparison at the end also turns
    // away a start or end that is not a number, since such a value slips through the other tests.
    if (start > length || end > length || start < 0.0 || end < 0.0 || start == end || !(start < end))
    {
        return false;
    }
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
    // A negative sensitivity, no vertical offset to assess at, or a strain set number outside the
    // model's range each rule the building out.
    return properties.GetEndVDispSensitivity() >= 0.0 && properties.AnyVerticalOffset() &&
           StrainSetExists(model, properties);
}

// The counterpart for generic buildings. It has no line to check, but needs usable
// length-to-height ratios, because the assessment runs once for each of them.
bool GenericBuildingAssessable(const GroundelData& model, int b)
{
    // Comes first, so that the building and its properties are read only for a number the model
    // accepts.
    if (!model.ValidGenericBuilding(b))
    {
        return false;
    }
    const CGenericBuilding& building = model.GetGenericBuilding(b);
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
    // One zero or negative ratio rules out the whole building, not just that ratio.
    return properties.GetEndVDispSensitivity() >= 0.0 && properties.AnyVerticalOffset() && building.NumLOverH() > 0 &&
           !building.IsAnyLOverHZero() && !building.IsAnyLOverHNegative() && StrainSetExists(model, properties);
}

// The eight profiles of a specific utility or a utility transect, as splines.
struct SProfileTables
{
    // The 0 tables hold the initial positions, the 1 tables the displaced ones, and p and n the
    // displacements parallel and perpendicular to the pipe. The model fills them in two calls, one
    // for the six positions and one for p and n.
    Data::CTableD x0, y0, z0, x1, y1, z1, p, n;

    // Call this only after both model calls have filled the tables. A later change to a table has
    // to be handed over again with SetTable, as the polyline rules do for p and n.
    void Into(Damage::SUtilityProfiles& s) const
    {
        s.X0.SetTable(x0);
        s.Y0.SetTable(y0);
        s.Z0.SetTable(z0);
        s.X1.SetTable(x1);
        s.Y1.SetTable(y1);
        s.Z1.SetTable(z1);
        s.P.SetTable(p);
        s.N.SetTable(n);
    }
};

// Saves one walk's outcome into a specific utility or a utility transect; both offer the same two
// setters. Strains are stored one by one, while joint candidates are first sorted into possible
// joint placements.
template <class Store>
void StoreWalk(Store& store, int stage, const Damage::SUtilityWalkResult& walk, double pipeLength, double tolerance)
{
    // The store numbers strains from 1, the vector from 0.
    for (std::size_t k = 0; k < walk.strains.size(); ++k)
    {
        store.SetUtilityStrain(stage, static_cast<int>(k) + 1, walk.strains[k]);
    }
    // Kept in the order of walk.joints, so that the indices the grouping returns can be used on
    // both vectors.
    std::vector<double> locations;
    for (const CPulloutAndRotation& joint : walk.joints)
    {
        locations.push_back(joint.GetLocation());
    }
    // With candidates at 3, 4, 5, 6, 7, 8 and 9 m and 3 m pipes this gives three iterations:
    // joints at 3, 6 and 9, at 4 and 7, and at 5 and 8.
    const auto groups = Damage::GroupIntoIterations(locations, pipeLength, tolerance);
    for (std::size_t k = 0; k < groups.size(); ++k)
    {
        std::vector<CPulloutAndRotation> iteration;
        for (int c : groups[k])
        {
            // Joints are copied, since the grouping only promises spacing within an iteration and
            // works with indices rather than the joints themselves.
            iteration.push_back(walk.joints[static_cast<std::size_t>(c)]);
        }
        store.SetPulloutAndRotationIteration(stage, static_cast<int>(k) + 1, iteration);
    }
}

// 64 units in the last place of the largest coordinate or length of the transect: well above
// the rounding that building its points and measuring between them leaves, and far below any
// length an engineer would tell apart (7 nm at national-grid coordinates of 500 km).
double CoordinateRounding(const CUtilityTransect& transect, int stage)
{
    // Starting from the length keeps the allowance above zero for a transect with length, even
    // where its end coordinates are all zero.
    double magnitude = transect.GetLength(stage);
    // Only the two ends are looked at. Along a straight transect no coordinate in between is
    // larger in size than the larger of the ends. At least one point must exist at the stage,
    // which the caller has checked.
    for (int p : {1, transect.NumberOfPoints(stage)})
    {
        const Vec3<double> at = transect.GetPoint(stage, p);
        magnitude = std::max({magnitude, std::fabs(at.x), std::fabs(at.y), std::fabs(at.z)});
    }
    return 64.0 * std::numeric_limits<double>::epsilon() * magnitude;
}

// Fills only what both kinds of utility share. The caller must still set interval and length,
// which differ in source, and rounding stays 0 unless the caller sets it.
Damage::SUtilityInputs UtilityInputs(const GroundelData& model, const CUtility& utility)
{
    Damage::SUtilityInputs in;
    const CUtilityDimension& dimension = model.GetUtilityDimension(utility.GetDimension());
    in.internalDiameter = dimension.GetInternalDiameter();
    in.wallThickness = dimension.GetWallThickness();
    in.pipeLength = utility.GetPipeLength();
    in.jointed = utility.GetUtilityType() == CUtility::JOINTED;
    return in;
}

} // namespace

// ---- buildings

void GroundelSolver::SpecificBuildingDamageAssessment(GroundelData& model, int stage, int b, int offset,
                                                      bool combined)
{
    CSpecificBuilding& building = model.GetSpecificBuilding(b);
    Data::CTableD horizontal;
    std::string message;
    // Fetched before the test for combined segments, so a building whose horizontal table cannot
    // be built is reported in a combined pass too.
    if (!model.GetHorizontalDisplacementsWRTBuilding(stage, b, horizontal, message))
    {
        throw std::range_error(message);
    }
    // A combined pass only has work where segments were combined for this stage and offset.
    // Leaving here stores nothing and skips the check of the displaced positions.
    if (combined && !building.CombinedSegmentsExist(stage, offset))
    {
        return;
    }
    Data::CTableD vertical;
    if (!model.GetVerticalDisplacementsWRTBuilding(stage, b, offset, vertical, message))
    {
        throw std::range_error(message);
    }
    // Read with false in both passes: a combined pass works from what the uncombined pass stored
    // for the same stage and offset, so that pass has to run first. This is a copy, so storing the
    // new results below does not change it.
    const SegmentResults existing = building.GetBuildingDamageResults(stage, false, offset);
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();

    Data::CTableD hDisp, vDisp, curvature;
    Data::CSplineT<double> hSpline, pSpline, vSpline;
    std::vector<double> boundaries;
    // Prepares everything the next call reads: the processed displacement tables, the three
    // splines, the curvature and the segment boundaries.
    SplinesAndSegments(combined, existing, horizontal, vertical, properties.GetEndVDispSensitivity(), hDisp, vDisp,
                       hSpline, pSpline, vSpline, curvature, boundaries);
    SegmentResults results;
    // The leading true goes with a building height as the fourth argument. The generic assessment
    // passes false and a length-to-height ratio in the same place, so the two must be changed
    // together.
    BuildingDamageResults(true, model.GetDamageCategoryStrains(properties.GetDamageCategoryStrains()), properties,
                          building.GetHeight(), hDisp, vDisp, hSpline, pSpline, vSpline, curvature, boundaries,
                          results);
    // The combined flag is passed on, so combined results are filed apart from the uncombined ones
    // that a later combined pass reads.
    building.SetBuildingDamageResults(stage, combined, offset, results);
    // Done last because it throws: by now the results of this stage and offset have been written,
    // and the error cannot leave those of an earlier run in their place.
    CheckDisplacedPositions(horizontal, "Specific Building", b, 0, stage);
}

void GroundelSolver::SpecificBuildingDamageAssessment(GroundelData& model, int stage, bool combined)
{
    // The function given to RunFamily handles one building and returns 1 if it was taken up, 0 if
    // it was passed over. The other families follow the same pattern.
    RunFamily(Progress::SpecificBuildingDamage, stage, model.NumSpecificBuildings(), [&](int b) {
        if (!SpecificBuildingAssessable(model, b))
        {
            return 0;
        }
        const int offsets = model.GetSpecificBuilding(b).GetBuildingDamageProperties().NumberOfVerticalOffsets();
        // Vertical offsets count from 0, unlike buildings, transects and stored strains.
        for (int k = 0; k < offsets; ++k)
        {
            // Cancelling takes effect between offsets: those already assessed keep their results,
            // and the building still counts as taken up.
            if (IsCancelled())
            {
                break;
            }
            SpecificBuildingDamageAssessment(model, stage, b, k, combined);
        }
        return 1;
    });
}

// Assesses one transect at one vertical offset, once for each length-to-height ratio. The
// displacement tables do not depend on the ratio, so they are fetched once ahead of the loop.
void GroundelSolver::GenericBuildingDamageAssessment(GroundelData& model, int stage, int b, int t, int offset,
                                                     bool combined)
{
    CGenericBuilding& building = model.GetGenericBuilding(b);
    CBuildingTransect& transect = building.GetTransect(t);
    Data::CTableD horizontal;
    std::string message;
    // The message is filled through the pointer even when the call throws, which is why it is
    // declared outside the try block.
    try
    {
        model.GetHorizontalDisplacementsWRTTransect(stage, b, t, horizontal, &message);
    }
    catch (...)
    {
        // A transect without points: the user hears of it before the table's own error.
        if (!message.empty())
        {
            AddMessage(message);
        }
        // Rethrows the same exception, so its type and text reach the caller unchanged.
        throw;
    }
    if (combined && !transect.CombinedSegmentsExist(stage, offset))
    {
        return;
    }
    Data::CTableD vertical;
    model.GetVerticalDisplacementsWRTTransect(stage, b, t, offset, vertical);
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
    const CDamageCategoryStrains& strains = model.GetDamageCategoryStrains(properties.GetDamageCategoryStrains());

    Data::CTableD hDisp, vDisp, curvature;
    Data::CSplineT<double> hSpline, pSpline, vSpline;
    std::vector<double> boundaries;
    // The index i is 0-based for the stored results but GetLOverH counts from 1, hence the i + 1
    // below.
    for (int i = 0; i < building.NumLOverH(); ++i)
    {
        const SegmentResults existing = transect.GetBuildingDamageResults(stage, false, offset, i);
        SplinesAndSegments(combined, existing, horizontal, vertical, properties.GetEndVDispSensitivity(), hDisp,
                           vDisp, hSpline, pSpline, vSpline, curvature, boundaries);
        // Boundaries are the ends of segments, so three of them enclose two segments, and a single
        // one encloses none. Without a segment nothing is stored for this ratio.
        if (boundaries.size() < 2)
        {
            continue;
        }
        SegmentResults results;
        BuildingDamageResults(false, strains, properties, building.GetLOverH(i + 1), hDisp, vDisp, hSpline, pSpline,
                              vSpline, curvature, boundaries, results);
        transect.SetBuildingDamageResults(stage, combined, offset, i, results);
    }
    // One check after the loop is enough, as all ratios share this table. Inside the loop, its
    // exception would keep the remaining ratios from being stored.
    CheckDisplacedPositions(horizontal, "Generic Building", b, t, stage);
}

void GroundelSolver::GenericBuildingDamageAssessment(GroundelData& model, int stage, bool combined)
{
    RunFamily(Progress::GenericBuildingDamage, stage, model.NumGenericBuildings(), [&](int b) {
        if (!GenericBuildingAssessable(model, b))
        {
            return 0;
        }
        const CGenericBuilding& building = model.GetGenericBuilding(b);
        const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
        for (int t = 1; t <= building.NumTransects(); ++t)
        {
            for (int k = 0; k < offsets; ++k)
            {
                // Returning from the lambda leaves both loops at once; a break would only end the
                // offsets and go on to the next transect.
                if (IsCancelled())
                {
                    return 1;
                }
                GenericBuildingDamageAssessment(model, stage, b, t, k, combined);
            }
        }
        return 1;
    });
}

// ---- utilities

void GroundelSolver::CalculateSpecificUtilityDamage(GroundelData& model, int stage)
{
    RunFamily(Progress::SpecificUtilityDamage, stage, model.NumSpecificUtilities(), [&](int i) {
        if (!model.ValidSpecificUtility(i))
        {
            return 0;
        }
        CSpecificUtility& utility = model.GetSpecificUtility(i);
        Damage::SUtilityInputs in = UtilityInputs(model, utility);
        // The rounding allowance is left at 0 for specific utilities; only transects, measured
        // between point coordinates, set it.
        in.length = utility.GetUtilityLength();
        const bool onPolyline = utility.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE;
        // The result spacing belongs to whichever geometry the utility lies on, and the data type
        // tells which of its two numbers is valid to look up.
        in.interval = onPolyline ? model.GetDisplacementPolylineInterval(utility.GetDisplacementPolyline())
                                 : model.GetLineInterval(utility.GetDisplacementLine());

        SProfileTables tables;
        // The tables must outlive the walk: on a polyline, the resegment rule below changes and
        // hands over these same objects while the walk is running.
        model.GetInitialAndDisplPositionsWRTUtility(stage, i, tables.x0, tables.y0, tables.z0, tables.x1, tables.y1,
                                                    tables.z1);
        model.GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(stage, i, tables.p, tables.n);
        Damage::SUtilityProfiles profiles;
        tables.Into(profiles);

        // Filled only for a polyline. On a plain line the walk gets a null pointer instead and
        // treats the run as unbroken.
        Damage::SPolylineRules rules;
        if (onPolyline)
        {
            // Two look-ups: the utility names a displacement polyline, which in turn names the
            // polyline holding the geometry.
            const Data::CPolylinePlus& polyline =
                model.GetPolyline(model.GetDisplacementPolyline(utility.GetDisplacementPolyline()).GetPolyline());
            // The walk measures from the start of the pipe, the polyline from its own start; this
            // offset links the two.
            rules.startChainage = utility.GetLineStart();
            rules.continuousPullouts = utility.GetPolySegContinuousPullouts();
            rules.continuousStrains = utility.GetPolySegContinuousStrains();
            rules.segmentAt = [&polyline](double chainage, int& k, double& length, double& before) {
                // The lower bound of 1 keeps SegmentLength from being asked for a segment below
                // the first. With segments of 10, 20 and 15 m, chainage 34 falls in segment 3,
                // giving a length of 15 and 30 before it.
                k = std::max(1, polyline.Segment(chainage, 0.002));
                length = polyline.SegmentLength(k);
                before = 0.0;
                for (int s = 1; s < k; ++s)
                {
                    before += polyline.SegmentLength(s);
                }
            };
            rules.resegment = [&](int row, int k, Damage::SUtilityProfiles& p) {
                // Rewrites the row in the p and n tables for the axes of segment k; the splines
                // only follow once both tables are set again.
                model.ModifyParallelAndPerpendicularDisplacementsWRTSpecificUtility_Polyline(
                    i, tables.p, tables.n, row, k, tables.x0, tables.y0, tables.x1, tables.y1);
                p.P.SetTable(tables.p);
                p.N.SetTable(tables.n);
            };
        }
        Damage::SUtilityWalkResult walk;
        Damage::WalkUtility(profiles, in, onPolyline ? &rules : nullptr, [this] { return IsCancelled(); }, walk);
        // The tolerance matters only for spacing joints: with 3 m pipes, a candidate at 5.999995 m
        // still counts as one pipe length after the joint at 3 m.
        StoreWalk(utility, stage, walk, in.pipeLength, 1e-5);
        return 1;
    });
}

void GroundelSolver::CalculateGenericUtilityDamage(GroundelData& model, int stage)
{
    RunFamily(Progress::GenericUtilityDamage, stage, model.NumGenericUtilities(), [&](int i) {
        if (!model.ValidGenericUtility(i))
        {
            return 0;
        }
        CGenericUtility& utility = model.GetGenericUtility(i);
        for (int k = 1; k <= utility.NumTransects(); ++k)
        {
            // Leaves the loop but keeps the transects already stored.
            if (IsCancelled())
            {
                break;
            }
            CUtilityTransect& transect = utility.GetTransect(k);
            // The spacing comes from the first two points: a transect without two points at
            // this stage has no spacing and no chord to assess.
            if (transect.NumberOfPoints(stage) < 2)
            {
                // Reported and passed over, so the remaining transects of the utility are still
                // assessed.
                AddMessage(fmt::sprintf("Generic Utility %d, transect %d: fewer than two result points at stage %d; "
                                        "the transect was not assessed.",
                                        i, k, stage));
                continue;
            }
            Damage::SUtilityInputs in = UtilityInputs(model, utility);
            const Vec3<double> d = transect.GetPoint(stage, 2) - transect.GetPoint(stage, 1);
            // The spacing of the first pair stands for the whole transect: points at (0, 0, 0) and
            // (3, 4, 0) give 5. Differences in height count as well.
            in.interval = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            in.length = transect.GetLength(stage);
            // The distances along a transect come from its points' coordinates, so on a segment
            // whose direction is not a round number a point 3 m along may stand 2.9999999999999996
            // m along, and a joint there would be lost on some segments and kept on others. A
            // few units in the last place of the coordinates are allowed for, nothing more.
            in.rounding = CoordinateRounding(transect, stage);

            SProfileTables tables;
            model.GetInitialAndDisplPositionsWRTUtilityTransect(stage, i, k, tables.x0, tables.y0, tables.z0,
                                                                tables.x1, tables.y1, tables.z1);
            model.GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(stage, i, k, tables.p, tables.n);
            Damage::SUtilityProfiles profiles;
            tables.Into(profiles);
            Damage::SUtilityWalkResult walk;
            Damage::WalkUtility(profiles, in, nullptr, [this] { return IsCancelled(); }, walk);
            // The same allowance is used here as in the walk, so a joint accepted as clear of the
            // ends is judged by the same measure when joints are spaced.
            StoreWalk(transect, stage, walk, in.pipeLength, in.rounding);
        }
        return 1;
    });
}

// ---- rail tracks

void GroundelSolver::CalculateRailDamage(GroundelData& model, int stage)
{
    RunFamily(Progress::RailTrackDamage, stage, model.NumRailTracks(), [&](int i) {
        // The track's return value becomes the count: 0 when its criteria number is not in the
        // model, otherwise 1.
        return Damage::AssessRailTrack(model, i, stage, [this] { return IsCancelled(); }) ? 1 : 0;
    });
}

} // namespace Tarvex
