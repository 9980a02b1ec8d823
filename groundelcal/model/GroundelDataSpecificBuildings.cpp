// The model's queries over its specific buildings, which lie along displacement lines.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"

#include <fmt/printf.h>

#include <cmath>
#include <limits>

using GroundelModel::AnyMatching;
using GroundelModel::ForMatching;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CTableD;

namespace
{

// The point at distance d along the line, measured in space.
Vec3<double> PointAlong(const CDisplacementLine& line, double d)
{
    // Distances here run along the line in space, so a sloping line is longer than its plan
    // length, which GetLength(true) gives.
    const double length = line.GetLength(false);
    // A line whose ends coincide has no direction, and dividing by its length would give no usable
    // point, so its start stands for any distance.
    if (length < std::numeric_limits<double>::epsilon())
    {
        return line.GetStart();
    }
    // The distance is not clamped: below 0 or beyond the length it gives a point on the line's
    // extension. From (0, 0, 0) to (30, 40, 0) the length is 50, so a distance of 10 scales by 0.2
    // and gives (6, 8, 0).
    return line.GetStart() + (line.GetEnd() - line.GetStart()) * (d / length);
}

} // namespace

// The building's line, or null when it names none.
static const CDisplacementLine* LineOfBuilding(const GroundelData& model, const CSpecificBuilding& building)
{
    // Displacement lines are numbered from 1, so 0, a negative number or one above the current
    // count names no line. The range is tested before the line is fetched, and callers have to
    // test the pointer before using it.
    const int line = building.GetLine();
    return line >= 1 && line <= model.NumDisplacementLines(false) ? &model.GetDisplacementLine(line)
                                                                  : nullptr;
}

void GroundelData::GetSpecificBuildingDescription(std::string& text, int building, bool withSubBuilding,
                                                  bool withPrefix, bool withNumber) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    text = GroundelModel::Caption("Specific Building", building, b.GetName(), withPrefix, withNumber);
    if (withSubBuilding)
    {
        text += "/" + b.GetSubBuildingName();
    }
}

// Each entry is built by GetSpecificBuildingDescription with the same switches, so a list and a
// single caption read alike.
void GroundelData::GetSpecificBuildingsDescriptions(std::vector<std::string>& texts, bool withSubBuilding,
                                                    bool withPrefix, bool withNumber) const
{
    GroundelModel::Describe(
        texts, NumSpecificBuildings(),
        [&](std::string& text, int i)
        { GetSpecificBuildingDescription(text, i, withSubBuilding, withPrefix, withNumber); });
}

int GroundelData::GetMaxSubBuildingNameLength() const
{
    // Starting from 0 makes a model without specific buildings return 0.
    int longest = 0;
    for (const CSpecificBuilding& b : GetSpecificBuildings())
    {
        longest = std::max(longest, GroundelModel::CharacterCount(b.GetSubBuildingName()));
    }
    return longest;
}

// A building without a defined line has no position and gives kNoPoint, as the other coordinate
// queries below do. No validity check is made first, so a start distance outside the line is
// extrapolated by PointAlong.
Vec3<double> GroundelData::GetSpecificBuildingStart(int building) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    return line != nullptr ? PointAlong(*line, b.GetLineStart()) : GroundelModel::kNoPoint;
}

Vec3<double> GroundelData::GetSpecificBuildingEnd(int building) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    return line != nullptr ? PointAlong(*line, b.GetLineEnd()) : GroundelModel::kNoPoint;
}

// This is the plan length of the whole displacement line, not of the stretch between the
// building's start and end distances; 0 where the building names no defined line.
double GroundelData::GetSpecificBuildingPlanLength(int building) const
{
    const CDisplacementLine* line = LineOfBuilding(*this, GetSpecificBuilding(building));
    return line != nullptr ? line->GetLength(true) : 0.0;
}

// Distance along the line to the start of segment `segment` (to its end with `throughSegment`).
static double SegmentDistance(const CSpecificBuilding& b, int stage, int offset, int segment, bool combined,
                              bool throughSegment)
{
    // Segments follow one another without gaps, so a position is the building's start distance
    // plus the lengths of the segments before it. With a start of 5 and segments of 3 and 4,
    // segment 2 starts at 8 and ends at 12.
    double d = b.GetLineStart();
    const int upTo = throughSegment ? segment : segment - 1;
    // Segments are numbered from 1. The sum stops at the first one without a result, so a number
    // past the last segment gives the end of the last one stored instead of asking for a missing
    // result.
    for (int k = 1; k <= upTo && b.BuildingDamageResultExists(stage, combined, offset, k); ++k)
    {
        d += b.GetBuildingDamageResult(stage, combined, offset, k).GetLength();
    }
    return d;
}

// Stage, offset and the combined switch choose which set of segments is measured, since each set
// is stored with its own lengths.
Vec3<double> GroundelData::GetSpecificBuildingSegmentStartCoordinates(int stage, int building, int offset,
                                                                      int segment, bool combined) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    return line != nullptr ? PointAlong(*line, SegmentDistance(b, stage, offset, segment, combined, false))
                           : GroundelModel::kNoPoint;
}

Vec3<double> GroundelData::GetSpecificBuildingSegmentEndCoordinates(int stage, int building, int offset,
                                                                    int segment, bool combined) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    return line != nullptr ? PointAlong(*line, SegmentDistance(b, stage, offset, segment, combined, true))
                           : GroundelModel::kNoPoint;
}

// Gives the corners of the building's upright face: p1 and p2 at the base, p3 above p1 and p4
// above p2. When the building names no defined line it returns false and leaves all four as the
// caller passed them.
bool GroundelData::GetSpecificBuildingExtent(int building, Vec3<double>& p1, Vec3<double>& p2,
                                             Vec3<double>& p3, Vec3<double>& p4) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    if (line == nullptr)
    {
        return false;
    }
    p1 = PointAlong(*line, b.GetLineStart());
    p2 = PointAlong(*line, b.GetLineEnd());
    p3 = p1 + Vec3<double>(0.0, 0.0, b.GetHeight());
    p4 = p2 + Vec3<double>(0.0, 0.0, b.GetHeight());
    return true;
}

// The mean of the four corners, which lies midway along the building's stretch and at half its
// height above the line. On failure the caller's centroid is left unchanged.
bool GroundelData::GetSpecificBuildingCentroid(int building, Vec3<double>& centroid) const
{
    Vec3<double> p1, p2, p3, p4;
    if (!GetSpecificBuildingExtent(building, p1, p2, p3, p4))
    {
        return false;
    }
    centroid = (p1 + p2 + p3 + p4) / 4.0;
    return true;
}

// Checks stop at the first failure, so one call adds at most one message. Messages are appended
// without clearing the list, which lets a caller gather those of several buildings, and nothing is
// added unless collect is set.
bool GroundelData::ValidSpecificBuilding(int building, bool collect, std::vector<std::string>& messages) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const int lineNo = b.GetLine();
    // Returns false in every case, so that each check can report and leave in one statement.
    const auto fail = [&](std::string message)
    {
        if (collect)
        {
            messages.push_back(std::move(message));
        }
        return false;
    };
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    // This has to come first, because the checks below read the line through the pointer.
    if (line == nullptr)
    {
        return fail(fmt::sprintf(
            "Building %i refers to Displacement Line %i.  This displacement line has not been defined.",
            building, lineNo));
    }
    if (!line->GetCalculate())
    {
        return fail(fmt::sprintf("Building %i refers to Displacement Line %i.  You have specified that "
                                 "displacements are not to be calculated for this line.",
                                 building, lineNo));
    }
    const double length = line->GetLength(true);
    const double start = b.GetLineStart();
    const double end = b.GetLineEnd();
    if (start > length || end > length || start < 0.0 || end < 0.0)
    {
        return fail(fmt::sprintf("Building %i's start or end points are beyond the extent of Line %i.",
                                 building, lineNo));
    }
    // A building of no length is told apart from a reversed one, so each gets its own message.
    if (start == end)
    {
        return fail(fmt::sprintf("The start and end points of Building %i are identical.", building));
    }
    if (start > end)
    {
        return fail(fmt::sprintf("%s %i's start distance along its %s is greater than its end distance.",
                                 "Building", building, "Line"));
    }
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    // A sensitivity of 0 is accepted; just negative values are refused.
    if (properties.GetEndVDispSensitivity() < 0.0)
    {
        return fail(fmt::sprintf("Building %i's settlement trough limit sensitivity is negative.", building));
    }
    if (properties.NumberOfVerticalOffsets() == 0)
    {
        return fail(fmt::sprintf("No vertical offsets input for %s building %i.\n", "specific", building));
    }
    return true;
}

// For callers that need the answer alone: with collect off the list stays empty.
bool GroundelData::ValidSpecificBuilding(int building) const
{
    std::vector<std::string> unused;
    return ValidSpecificBuilding(building, false, unused);
}

// One valid building is enough for true; this does not say that all of them are valid. The upper
// bound is one past the count because buildings are numbered from 1.
bool GroundelData::ValidSpecificBuildings() const
{
    return GroundelModel::AnyMatching(-1, 1, NumSpecificBuildings() + 1,
                                      [this](int i) { return ValidSpecificBuilding(i); });
}

// Walks the interval points of the whole displacement line, not just the building's stretch,
// against the excavations of any stage. A building without a defined line returns false and adds
// no message.
bool GroundelData::SpecificBuildingCrossesExcavation(int building, std::vector<std::string>& messages) const
{
    const CDisplacementLine* line = LineOfBuilding(*this, GetSpecificBuilding(building));
    if (line == nullptr)
    {
        return false;
    }
    // A line without intervals is tested at its two ends.
    const int n = std::max(line->GetIntervalsAlongLine(), 1);
    const Vec3<double> along = line->GetEnd() - line->GetStart();
    // n intervals have n + 1 points, so the end is included: with 4 intervals the fractions are 0,
    // 0.25, 0.5, 0.75 and 1.
    for (int k = 0; k <= n; ++k)
    {
        // Without the cast, k / n would be an integer division and put every point but the last at
        // the line's start.
        const Vec3<double> point = line->GetStart() + along * (static_cast<double>(k) / n);
        if (IsPointInAnyExcavationOfAnyStage(point))
        {
            // Leaving at the first point found keeps it to one message per building.
            messages.push_back(fmt::sprintf("Specific Building %i crosses an excavation.", building));
            return true;
        }
    }
    return false;
}

// The order of the tests decides the answer. Without results it is false; a mine model with
// results is then accepted before imported displacements or excavations are looked at, and these
// rule strains out for other problem types.
bool GroundelData::ValidStrains() const
{
    if (!ResultsExist(-1))
    {
        return false;
    }
    if (GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE)
    {
        return true;
    }
    if (NumImportedDisplacementsSets() > 0 || NumExcavations() > 0)
    {
        return false;
    }
    // The tunnels' sub-surface methods matter only when there are sub-surface displacement data to
    // compute.
    if (NumSurfaceTypeDisplacements(Tarvex::Data::CDisplacementData::SubSurface) == 0)
    {
        return true;
    }
    // One tunnel using another method is enough to refuse; a model without tunnels passes the loop
    // and returns true.
    for (const GeoTunnel& t : GetTunnels())
    {
        if (t.GetSubSurfaceMethod() != GeoTunnel::SSM_NEW_AND_BOWERS)
        {
            return false;
        }
    }
    return true;
}

int GroundelData::HighestLine() const
{
    return GroundelModel::HighestReference(GetSpecificBuildings(), NumDisplacementLines(false),
                                           &CSpecificBuilding::GetLine);
}

// Never lower than the number of strain sets the model holds. A higher result means that a
// specific or generic building refers to a set beyond those.
int GroundelData::HighestDamageCategoryStrains() const
{
    int highest = NumDamageCategoryStrains();
    for (const CSpecificBuilding& b : GetSpecificBuildings())
    {
        highest = std::max(highest, b.GetBuildingDamageProperties().GetDamageCategoryStrains());
    }
    for (const CGenericBuilding& b : GetGenericBuildings())
    {
        highest = std::max(highest, b.GetBuildingDamageProperties().GetDamageCategoryStrains());
    }
    return highest;
}

int GroundelData::NumSpecificBuildingResults(int stage, int building, bool combined) const
{
    int count = 0;
    // Buildings are numbered from 1 but stages and offsets from 0, hence the different bounds.
    ForMatching(building, 1, NumSpecificBuildings() + 1,
                [&](int j)
                {
                    const CSpecificBuilding& b = GetSpecificBuilding(j);
                    // The number of offsets is read for each building, as it belongs to that
                    // building's own damage properties.
                    const int offsets = b.GetBuildingDamageProperties().NumberOfVerticalOffsets();
                    ForMatching(stage, 0, NumAnalysisStageIndices(),
                                [&](int i)
                                {
                                    for (int o = 0; o < offsets; ++o)
                                    {
                                        count += b.NumBuildingDamageResults(i, combined, o);
                                    }
                                });
                });
    return count;
}

void GroundelData::DeleteBuildingMovementResults(int stage)
{
    for (CSpecificBuilding& b : GetSpecificBuildings())
    {
        b.DeleteMovementResults(stage);
    }
}

void GroundelData::DeleteSpecificBDResults(int stage, bool combined)
{
    for (CSpecificBuilding& b : GetSpecificBuildings())
    {
        b.DeleteBuildingDamageResults(stage, combined);
    }
}

// Combined and uncombined segments are stored apart, so both sets have to be cleared;
// DeleteResults relies on this with a stage of -1.
void GroundelData::DeleteSpecificBDResults(int stage)
{
    DeleteSpecificBDResults(stage, true);
    DeleteSpecificBDResults(stage, false);
}

bool GroundelData::CombinedSegmentsExist_SpecificBuilding(int stage, int building, int offset) const
{
    return AnyMatching(building, 1, NumSpecificBuildings() + 1,
                       [&](int j) { return GetSpecificBuilding(j).CombinedSegmentsExist(stage, offset); });
}

// Marks each uncombined segment as the start of a combined segment of its own, so that none is
// joined to the one before it. The stored combined results are not touched here.
void GroundelData::CombinedSegmentsSeparate_SpecificBuilding(int stage, int building, int offset)
{
    ForMatching(building, 1, NumSpecificBuildings() + 1,
                [&](int j)
                {
                    CSpecificBuilding& b = GetSpecificBuilding(j);
                    const int offsets = b.GetBuildingDamageProperties().NumberOfVerticalOffsets();
                    ForMatching(stage, 0, NumAnalysisStageIndices(),
                                [&](int i)
                                {
                                    ForMatching(offset, 0, offsets,
                                                [&](int o)
                                                {
                                                    for (int k = 1;
                                                         k <= b.NumBuildingDamageResults(i, false, o); ++k)
                                                    {
                                                        // The result is changed in a local copy, so it takes
                                                        // effect only through the SetBuildingDamageResult
                                                        // call that follows.
                                                        CBuildingDamageResult r =
                                                            b.GetBuildingDamageResult(i, false, o, k);
                                                        r.SetStartOfCombinedSegment(true);
                                                        b.SetBuildingDamageResult(i, false, o, k, r);
                                                    }
                                                });
                                });
                });
}

// The building's stretch of a profile along its line: from 0 at the building's start to its
// length, the line's own points inside and interpolated values at both ends. A line point that
// only rounding puts inside (35 m on a line 39.99999999999998 m long lands at
// 34.99999999999998) is the end itself: kept, it would make a step too short to interpolate
// across and cost the building all its segments.
static void ClipToBuilding(const CTableD& line, double start, double end, CTableD& out)
{
    // The profile needs at least one point, as its last x is read below, and its points in rising
    // x; BuildingProfile sees to both. For a building from 5 to 20 on points at 0, 10, 20 and 30,
    // the output has x of 0, 5 and 15.
    out.Empty();
    const double length = end - start;
    out.AddPoint(0.0, line.Interpolate(start));
    for (const CTableD::SPoint& p : line.Points())
    {
        const double d = p.x - start;
        // Points rise in x, so once one reaches the building's end the rest lie beyond it too. The
        // end itself is added after the loop.
        if (d >= length - GroundelModel::kCoincidentDistance)
        {
            break;
        }
        // A point at or before the building's start is left out, because the interpolated value at
        // 0 already stands for it.
        if (d > GroundelModel::kCoincidentDistance)
        {
            out.AddPoint(d, p.y);
        }
    }
    // The last location can land just short of the building's end by rounding. With an end of 40
    // and a last point at 39.99999999999998, the value is taken at the latter, while the x written
    // stays the building's full length.
    const double lastX = line.GetX(line.NumPoint() - 1);
    out.AddPoint(length, line.Interpolate(std::min(end, lastX)));
}

// Profile of one building from the movement results at its line's locations.
template <class Value>
static bool BuildingProfile(const GroundelData& model, int building, int count, Value&& value, CTableD& table,
                            std::string& message, const std::string& noPoints, const std::string& notCovered)
{
    // Emptied before any check, so that each refusal leaves the caller an empty table along with
    // the message.
    table.Empty();
    const CSpecificBuilding& b = model.GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(model, b);
    if (line == nullptr || count == 0)
    {
        message = noPoints;
        return false;
    }
    // Zero intervals would mean dividing by zero below, so the locations of such a line are placed
    // at distance 0.
    const int n = line->GetIntervalsAlongLine();
    const double planLength = line->GetLength(true);
    CTableD points;
    for (int i = 0; i < count; ++i)
    {
        // Locations are evenly spaced in plan: 50 long with 5 intervals puts them 10 apart.
        // Movement results are numbered from 1, hence i + 1. Multiplying by the length first keeps
        // the division in floating point.
        points.AddPoint(n > 0 ? planLength * i / n : 0.0, value(i + 1));
    }
    // A range error raised while clipping is turned into a message and a false return, so it does
    // not reach the caller.
    try
    {
        ClipToBuilding(points, b.GetLineStart(), b.GetLineEnd(), table);
    }
    catch (const Tarvex::Util::CRange<double>&)
    {
        // Clipping may have added points before it failed, and a partial profile must not be taken
        // for a result.
        table.Empty();
        message = notCovered;
        return false;
    }
    return true;
}

static std::string NotCovered(int stage, int building)
{
    return fmt::sprintf(
        "The movement results of Specific Building %i for Stage %i do not cover the building.", building,
        stage);
}

// Both messages are composed before the call, and BuildingProfile hands back whichever applies.
// The table's x runs from 0 at the building's start, not at the line's.
bool GroundelData::GetVerticalDisplacementsWRTBuilding(int stage, int building, int offset, CTableD& table,
                                                       std::string& message) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    return BuildingProfile(
        *this, building, b.NumVerticalMovementResults(stage, offset),
        [&](int p) { return b.GetVerticalMovementResult(stage, offset, p).GetZdisplacement(); }, table,
        message,
        fmt::sprintf("Specific Building %i has no vertical movement results for Stage %i.", building, stage),
        NotCovered(stage, building));
}

// Gives the movement resolved along the line in plan, positive towards the line's end; movement
// across the line does not show.
bool GroundelData::GetHorizontalDisplacementsWRTBuilding(int stage, int building, CTableD& table,
                                                         std::string& message) const
{
    const CSpecificBuilding& b = GetSpecificBuilding(building);
    const CDisplacementLine* line = LineOfBuilding(*this, b);
    // Without a line these are placeholders: BuildingProfile refuses before it asks for any value.
    const double planLength = line != nullptr ? line->GetLength(true) : 0.0;
    const Vec3<double> along = line != nullptr ? line->GetEnd() - line->GetStart() : Vec3<double>();
    return BuildingProfile(
        *this, building, b.NumHorizontalMovementResults(stage),
        [&](int p)
        {
            // A vertical line has no direction in plan to resolve along, and dividing by its plan
            // length would fail, so its movement counts as 0.
            if (planLength < std::numeric_limits<double>::epsilon())
            {
                return 0.0;
            }
            const Tarvex::Data::GeoDispResult& r = b.GetHorizontalMovementResult(stage, p);
            // The dot product with the line's plan direction. For a line running (30, 40), 50 long
            // in plan, a displacement of (10, 5) gives (300 + 200) / 50 = 10.
            return (along.x * r.GetXdisplacement() + along.y * r.GetYdisplacement()) / planLength;
        },
        table, message,
        fmt::sprintf("cSplieHDispTemp.NumPoint() == 0 for Stage %i, Specific Building %i", stage, building),
        NotCovered(stage, building));
}
