// The model's queries over its specific utilities, which lie along displacement lines or
// displacement polylines.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"
#include "groundelcal/model/UtilityChecks.h"

#include <fmt/printf.h>

#include <cmath>
#include <limits>

using GroundelModel::AnyMatching;
using GroundelModel::Sum;
using Tarvex::Data::CDisplacementLine;

namespace
{

bool OnPolyline(const CSpecificUtility& u)
{
    return u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE;
}

// The point a distance along a displacement line, measured in space.
Vec3<double> PointAlongLine(const CDisplacementLine& line, double d)
{
    // The vector keeps its full length, and d / length turns the distance into a fraction of it.
    // From (0, 0, 0) to (3, 4, 0) with d = 10 the factor is 2 and the point is (6, 8, 0), so a
    // distance past the end extrapolates.
    const Vec3<double> along = line.GetEnd() - line.GetStart();
    const double length = along.Length();
    // A line whose ends coincide has no direction, and dividing by its length would give
    // infinities or NaN. Its start stands for each distance along it.
    if (length < std::numeric_limits<double>::epsilon())
    {
        return line.GetStart();
    }
    return line.GetStart() + along * (d / length);
}

} // namespace

// Gives null when the utility is not on a line or its number lies outside 1 to the number of
// lines. The range test comes first in the conditional, so the getter is called only with a number
// in range.
const CDisplacementLine* GroundelData::SpecificUtilityLine(const CSpecificUtility& u) const
{
    const int n = u.GetDisplacementLine();
    return GroundelModel::OnLine(u) && n >= 1 && n <= NumDisplacementLines(false) ? &GetDisplacementLine(n) : nullptr;
}

// Takes two steps: the utility names a displacement polyline, and that record names the geometric
// polyline. Either number can point at nothing, so each is checked against its own count, and null
// covers a failure at either step.
const Tarvex::Data::CPolylinePlus* GroundelData::SpecificUtilityPolyline(const CSpecificUtility& u) const
{
    const int n = u.GetDisplacementPolyline();
    if (!OnPolyline(u) || n < 1 || n > NumDisplacementPolylines(false))
    {
        return nullptr;
    }
    const int p = GetDisplacementPolyline(n).GetPolyline();
    return p >= 1 && p <= NumPolylines() ? &GetPolyline(p) : nullptr;
}

int GroundelData::SpecificUtilityHighestLine() const
{
    return GroundelModel::HighestReference(GetSpecificUtilities(), NumDisplacementLines(false),
                                           &CSpecificUtility::GetDisplacementLine);
}

int GroundelData::SpecificUtilityHighestPolyline() const
{
    return GroundelModel::HighestReference(GetSpecificUtilities(), NumDisplacementPolylines(false),
                                           &CSpecificUtility::GetDisplacementPolyline);
}

int GroundelData::SpecificUtilityHighestDimension() const
{
    return GroundelModel::HighestReference(GetSpecificUtilities(), NumUtilityDimensions(),
                                           &CUtility::GetDimension);
}

int GroundelData::SpecificUtilityHighestCriteria() const
{
    return GroundelModel::HighestReference(GetSpecificUtilities(), NumAcceptanceCriteria(),
                                           &CUtility::GetCriteria);
}

// The checks go in order of dependence: the number must refer to a record before its calculate
// flag is read, and the flag must be set before the extent is measured. Each problem goes through
// checks.Fail; when that returns false the method gives up with false at once, otherwise the later
// checks still run. The final verdict comes from CheckUtilityTables, which receives the same check
// list.
bool GroundelData::ValidSpecificUtility(int utility, bool collect, std::vector<std::string>& messages) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    GroundelModel::CheckList checks(collect, messages);
    const char* kind = "Specific Utility";
    if (GroundelModel::OnLine(u) || OnPolyline(u))
    {
        const bool line = GroundelModel::OnLine(u);
        const char* k = line ? "Line" : "Polyline";
        const int number = line ? u.GetDisplacementLine() : u.GetDisplacementPolyline();
        const int count = line ? NumDisplacementLines(false) : NumDisplacementPolylines(false);
        // Has to be tested first, since the next branch fetches the record by this number.
        // Numbering starts at 1, so 0 fails too.
        if (number < 1 || number > count)
        {
            if (!checks.Fail(
                    fmt::sprintf("%s %i refers to Displacement %s %i.  This Displacement %s has not been "
                                 "defined.",
                                 kind, utility, k, number, k)))
            {
                return false;
            }
        }
        else if (const Tarvex::Data::CDisplacementData& data =
                     line ? static_cast<const Tarvex::Data::CDisplacementData&>(GetDisplacementLine(number))
                          : GetDisplacementPolyline(number);
                 !data.GetCalculate())
        {
            if (!checks.Fail(
                    fmt::sprintf("%s %i refers to Displacement %s %i.  You have specified that displacements "
                                 "are not to be calculated for this Displacement %s.",
                                 kind, utility, k, number, k)))
            {
                return false;
            }
        }
        else
        {
            // The geometric polyline that the displacement polyline follows, which every other
            // member uses as well.
            if (!line &&
                (SpecificUtilityPolyline(u) == nullptr || SpecificUtilityPolyline(u)->NumPoint() < 2) &&
                !checks.Fail(
                    fmt::sprintf("Specific Utility %i refers to Polyline %i which has fewer than 2 points.",
                                 utility, number)))
            {
                return false;
            }
            const double g =
                line ? GetDisplacementLineLengthInPlan(number) : GetDisplacementPolylineLength(number);
            const double s = u.GetLineStart();
            const double e = u.GetLineEnd();
            // Holds at most one message, because the three tests form a chain: a utility that runs
            // beyond its line is not also reported for the order of its ends. Left empty, it means
            // that the extent is acceptable.
            std::string failure;
            // Both limits are allowed. With g = 50, a stretch from 0 to 50 passes, while 20 to
            // 50.5 or -1 to 20 fails.
            if (s > g || e > g || s < 0.0 || e < 0.0)
            {
                failure = fmt::sprintf("%s %i's start or end points are beyond the extent of %s %i.", kind,
                                       utility, k, number);
            }
            else if (s == e || std::fabs(s - e) < 0.001)
            {
                // Ends less than 0.001 apart count as the same: 10.0 to 10.0005 lands here, while
                // 10.0 to 9.0 goes on to the next test.
                failure = fmt::sprintf("The start and end distances of %s %i along its %s are identical.",
                                       kind, utility, k);
            }
            else if (s > e)
            {
                failure =
                    fmt::sprintf("%s %i's start distance along its %s is greater than its end distance.",
                                 kind, utility, k);
            }
            if (!failure.empty() && !checks.Fail(failure))
            {
                return false;
            }
            if (u.GetUtilityType() == CUtility::JOINTED)
            {
                const double pipe = u.GetPipeLength();
                // The pipe has to fit in the utility's stretch. From 10 to 30 there is room for
                // 20, so a pipe of 20 passes and one of 25 fails.
                if (pipe > e - s && !checks.Fail(fmt::sprintf(
                                        "Utility %i's pipe length is greater than its length.", utility)))
                {
                    return false;
                }
                // Zero and negative exclude each other, so only one of them is reported: -0.005 is
                // within 0.01 of zero and is called zero, while -0.5 is called negative.
                if (std::fabs(pipe) < 0.01)
                {
                    if (!checks.Fail(fmt::sprintf("Utility %i's pipe segment length is zero.", utility)))
                    {
                        return false;
                    }
                }
                else if (pipe < 0.0 &&
                         !checks.Fail(fmt::sprintf("Utility %i's pipe segemnt length is negative", utility)))
                {
                    return false;
                }
            }
        }
    }
    // Reached by each utility that has not been turned down already, including one on neither a
    // line nor a polyline, to which none of the checks above apply.
    return GroundelModel::CheckUtilityTables(*this, u, "Utility", utility, checks);
}

// Asks for the verdict alone: collect is false, and the list exists only because the full version
// takes one by reference.
bool GroundelData::ValidSpecificUtility(int utility) const
{
    std::vector<std::string> unused;
    return ValidSpecificUtility(utility, false, unused);
}

// One valid utility is enough, and the loop stops at it. A model without specific utilities gives
// false.
bool GroundelData::ValidSpecificUtilities() const
{
    for (int i = 1; i <= NumSpecificUtilities(); ++i)
    {
        if (ValidSpecificUtility(i))
        {
            return true;
        }
    }
    return false;
}

void GroundelData::GetSpecificUtilityDescription(std::string& text, int utility, bool withSubUtility,
                                                 bool withKind, bool withNumber) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    text = GroundelModel::Caption("Specific Utility", utility, u.GetName(), withKind, withNumber);
    if (withSubUtility)
    {
        text += "/" + u.GetSubUtilityName();
    }
}

void GroundelData::GetSpecificUtilitiesDescriptions(std::vector<std::string>& texts, bool withSubUtility,
                                                    bool withKind, bool withNumber) const
{
    GroundelModel::Describe(texts, NumSpecificUtilities(),
                            [&](std::string& text, int i) {
                                GetSpecificUtilityDescription(text, i, withSubUtility, withKind, withNumber);
                            });
}

// The point of the utility's line or polyline at a distance; NaN when it cannot be placed.
Vec3<double> GroundelData::SpecificUtilityPointAt(const CSpecificUtility& u, double d) const
{
    if (const CDisplacementLine* line = SpecificUtilityLine(u))
    {
        return PointAlongLine(*line, d);
    }
    // Set before the lookup because this is what the caller gets when neither a line nor a
    // polyline is found. Unlike zeros, it cannot be mistaken for a real position.
    Vec3<double> point = GroundelModel::kNoPoint;
    if (const Tarvex::Data::CPolylinePlus* polyline = SpecificUtilityPolyline(u))
    {
        polyline->PointAt(d, point);
    }
    return point;
}

Vec3<double> GroundelData::GetSpecificUtilityStart(int utility) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    return SpecificUtilityPointAt(u, u.GetLineStart());
}

Vec3<double> GroundelData::GetSpecificUtilityEnd(int utility) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    return SpecificUtilityPointAt(u, u.GetLineEnd());
}

// A dimension number outside 1 to the count gives NaN rather than 0, so arithmetic on an
// unresolved diameter stays NaN instead of producing a believable figure.
double GroundelData::GetSpecificUtilityDiameter(int utility) const
{
    const int d = GetSpecificUtility(utility).GetDimension();
    return d >= 1 && d <= NumUtilityDimensions() ? GetUtilityDimension(d).GetDiameter() : GroundelModel::kNaN;
}

// Reports failure through its result, where the start and end queries above return a NaN point.
// The two points are written only on success; on false they keep what the caller had in them.
bool GroundelData::GetSpecificUtilityExtent(const CSpecificUtility& utility, Vec3<double>& start,
                                            Vec3<double>& end) const
{
    if (SpecificUtilityLine(utility) == nullptr && SpecificUtilityPolyline(utility) == nullptr)
    {
        return false;
    }
    start = SpecificUtilityPointAt(utility, utility.GetLineStart());
    end = SpecificUtilityPointAt(utility, utility.GetLineEnd());
    return true;
}

// The distance counts from the utility's own start, not from that of the line: with a start at 12
// and a distance of 3 the point lies 15 along the line. It is not held to the utility's end.
Vec3<double> GroundelData::GetUtilityPointAtADistFromItsStart(int utility, double distance) const
{
    const CSpecificUtility& u = GetSpecificUtility(utility);
    return SpecificUtilityPointAt(u, u.GetLineStart() + distance);
}

int GroundelData::GetMaxSubUtilityNameLength() const
{
    int longest = 0;
    for (const CSpecificUtility& u : GetSpecificUtilities())
    {
        longest = std::max(longest, GroundelModel::CharacterCount(u.GetSubUtilityName()));
    }
    return longest;
}

// The result queries share this pattern of bounds. Stages run from 0 up to but not including
// NumAnalysisStageIndices(), while utilities are numbered from 1, so their end bound is the count
// plus one: 4 utilities give 1 and 5, and a bound of 4 would leave out the last.
bool GroundelData::SpecificUtilityHorizontalMovementResultsExist(int stage, int utility) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(
                               utility, 1, NumSpecificUtilities() + 1,
                               [&](int j)
                               { return GetSpecificUtility(j).HorizontalMovementResultsExist(i); });
                       });
}

bool GroundelData::SpecificUtilityPulloutAndRotationsExist(int stage, int utility) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(utility, 1, NumSpecificUtilities() + 1,
                                              [&](int j)
                                              { return GetSpecificUtility(j).PulloutAndRotationsExist(i); });
                       });
}

bool GroundelData::SpecificUtilityStrainsExist(int stage, int utility) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(utility, 1, NumSpecificUtilities() + 1,
                                              [&](int j)
                                              { return GetSpecificUtility(j).UtilityStrainsExist(i); });
                       });
}

bool GroundelData::SpecificUtilityResultsExist(
    int stage, int utility, Tarvex::Data::CGraphicSettings::EUtilityDamageResultType type) const
{
    using Settings = Tarvex::Data::CGraphicSettings;
    // Pullout and rotation are answered by one query, and so are the three strains, so a true for
    // one type does not tell it apart from the others in its group.
    switch (type)
    {
    case Settings::UDR_Pullout:
    case Settings::UDR_Rotation:
        return SpecificUtilityPulloutAndRotationsExist(stage, utility);
    case Settings::UDR_AxialStrain:
    case Settings::UDR_BendingStrain:
    case Settings::UDR_TotalStrain:
        return SpecificUtilityStrainsExist(stage, utility);
    case Settings::UDR_All:
        // The only case that counts horizontal movement. The queries run in turn, and the first to
        // find results ends the search.
        return SpecificUtilityHorizontalMovementResultsExist(stage, utility) ||
               SpecificUtilityPulloutAndRotationsExist(stage, utility) ||
               SpecificUtilityStrainsExist(stage, utility);
    default:
        return false;
    }
}

bool GroundelData::SpecificUtilityResultsExist(int stage, int utility,
                                               CSpecificUtility::EDisplacementDataType type) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(utility, 1, NumSpecificUtilities() + 1,
                                              [&](int j)
                                              {
                                                  const CSpecificUtility& u = GetSpecificUtility(j);
                                                  // Horizontal movement is not looked at here, so a
                                                  // utility with nothing but movement results does not
                                                  // count, unlike under UDR_All in the overload above.
                                                  // The type is tested first, which spares utilities
                                                  // of another type the result queries.
                                                  return u.GetDisplacementDataType() == type &&
                                                         (u.PulloutAndRotationsExist(i) ||
                                                          u.UtilityStrainsExist(i));
                                              });
                       });
}

int GroundelData::NumSpecificUtilityPulloutAndRotations(int stage) const
{
    // This method has no utility argument, so -1 stands where NumSpecificUtilityStrains passes its
    // own. The sum is of result records, not of utilities or stages that have them.
    return Sum(-1, 1, NumSpecificUtilities() + 1,
               [&](int j)
               {
                   return Sum(stage, 0, NumAnalysisStageIndices(),
                              [&](int i) { return GetSpecificUtility(j).NumPulloutAndRotations(i); });
               });
}

int GroundelData::NumSpecificUtilityStrains(int stage, int utility) const
{
    return Sum(utility, 1, NumSpecificUtilities() + 1,
               [&](int j)
               {
                   return Sum(stage, 0, NumAnalysisStageIndices(),
                              [&](int i) { return GetSpecificUtility(j).NumUtilityStrains(i); });
               });
}

void GroundelData::DeleteSpecificPulloutAndRotations(int stage)
{
    for (CSpecificUtility& u : GetSpecificUtilities())
    {
        u.DeleteResults(stage);
    }
}

void GroundelData::DeleteSpecificUtilityMovementResults(int stage)
{
    for (CSpecificUtility& u : GetSpecificUtilities())
    {
        u.ClearMovementResults(stage);
    }
}

bool GroundelData::UtilityCrossesExcavation(int utility, int stage, std::vector<std::string>& messages) const
{
    const CDisplacementLine* line = SpecificUtilityLine(GetSpecificUtility(utility));
    // A utility without a resolvable displacement line, which includes one on a polyline, gives
    // false and adds no message.
    if (line == nullptr)
    {
        return false;
    }
    // The line is sampled at n + 1 points, both ends included: 4 intervals give the fractions 0,
    // 0.25, 0.5, 0.75 and 1. The minimum of 1 prevents a division by zero below and still tests
    // both ends.
    const int n = std::max(line->GetIntervalsAlongLine(), 1);
    const Vec3<double> along = line->GetEnd() - line->GetStart();
    for (int k = 0; k <= n; ++k)
    {
        // Without the cast, k / n would be an integer division and give 0 for each point but the
        // last.
        if (IsPointInAnyExcavation(line->GetStart() + along * (static_cast<double>(k) / n), stage))
        {
            messages.push_back(
                fmt::sprintf("Utility %i crosses at least one excavation in Stage %i. Its utility "
                             "damage results in that area should be treated with caution.",
                             utility, stage));
            return true;
        }
    }
    return false;
}

// Tries the stage indices in ascending order and stops at the first crossing, so messages gains at
// most one entry, which names the lowest such index.
bool GroundelData::UtilityCrossesExcavation(int utility, std::vector<std::string>& messages) const
{
    for (int k = 0; k < NumAnalysisStageIndices(); ++k)
    {
        if (UtilityCrossesExcavation(utility, k, messages))
        {
            return true;
        }
    }
    return false;
}
