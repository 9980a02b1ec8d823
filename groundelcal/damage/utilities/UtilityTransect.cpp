/*
 * Keeps and evaluates the results along one transect, stage by stage, in separate stores for
 * movements, strains and joints. The geometry has no store of its own: points are taken from the
 * movement results, so lengths exist for a stage only once results were added to it. The axial and
 * flexural maxima pass the selected strains twice through a search, first for the value and then
 * for its location. The stored form is either binary, where the order of calls is the format, or
 * JSON with named arrays. The binary reader also accepts older layouts, told apart by a leading
 * version number.
 */
#include "groundelcal/damage/utilities/UtilityTransect.h"

#include "groundelcal/damage/utilities/StageStores.h"
#include "groundelcal/damage/utilities/UtilityNames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::JsonValue;
using namespace Groundel::DamageIO;
using namespace Groundel::RecordIo;
namespace Results = Groundel::UtilityResults;

namespace
{


// Per stage an iteration count and per iteration a joint count with the joints.
void ReadJointStages(const CDataFile& file, CUtilityTransect::JointStore& store, int stages)
{
    // Replaces whatever the store held, so it ends with exactly this number of stages. The count
    // must not be negative, as the cast would turn it into a huge size.
    store.assign(static_cast<std::size_t>(stages), {});
    for (auto& iterations : store)
        iterations = Results::ReadIterations(file);
}

// Each stage starts with its own strain count, so stages may differ in length and an empty one
// takes up just its count.
void ReadStrainStages(const CDataFile& file, CUtilityTransect::StrainStore& store, int stages)
{
    store.assign(static_cast<std::size_t>(stages), {});
    for (auto& strains : store)
        strains = Results::ReadStrains(file, ReadStoredCount(file));
}

void ReadMovementStages(const CDataFile& file, CUtilityTransect::MovementStore& store, int stages)
{
    // The number of stages is passed in because older layouts imply it instead of storing it; see
    // ReadBinary.
    store.assign(static_cast<std::size_t>(stages), {});
    for (auto& results : store)
        results = Results::ReadMovements(file);
}
} // namespace

CUtilityTransect::CUtilityTransect() : m_name(Names::UtilityTransect::kName)
{
    // NaN marks an intersection that was not set, which 0 could not do because the origin is a
    // valid point. Test it with std::isnan, since NaN compares unequal even to itself.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_intersection = Vec3<double>(nan, nan, nan);
}

// ---------------------------------------------------------------- geometry

double CUtilityTransect::GetLength(int s) const
{
    // The straight distance between the end points, not a sum over the intervals. Ends at (0, 0,
    // 0) and (3, 0, 4) give 5 here and 3 in plan.
    const int n = NumberOfPoints(s);
    if (n < 2)
        return 0.0;
    return (GetPoint(s, n) - GetPoint(s, 1)).Length();
}

double CUtilityTransect::GetTransectPlanLength(int s) const
{
    const int n = NumberOfPoints(s);
    // One point is enough here: it is then both first and last, and the difference gives 0 by
    // itself. Only an empty stage has to be kept away from GetPoint.
    if (n < 1)
        return 0.0;
    const Vec3<double> d = GetPoint(s, n) - GetPoint(s, 1);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Only the first pair of points is measured, so the result stands for the whole transect only
// where the points are evenly spaced.
double CUtilityTransect::GetInterval(int s) const
{
    if (NumberOfPoints(s) < 2)
        return 0.0;
    return (GetPoint(s, 2) - GetPoint(s, 1)).Length();
}

bool CUtilityTransect::IsHorizontal(int s) const
{
    const int n = NumberOfPoints(s);
    // Without two points there is no slope to measure, and the transect counts as horizontal.
    if (n < 2)
        return true;
    // Compares the two ends only, in the unit of the stored levels; a rise and fall between them
    // goes unnoticed. Ends at 10.00000 and 10.00005 are level, ends at 10.0 and 10.001 are not.
    return std::abs(GetZ(s, 1) - GetZ(s, n)) < 1e-4;
}

// ---------------------------------------------------------------- movement results

void CUtilityTransect::AddResult(int s, const GeoDispResult& result)
{
    // Stages are 0-based, so stage s needs a store of s + 1 entries before StageOf can reach it.
    GrowTo(m_movements, s + 1);
    // The order of the calls fixes the point numbers: the result added last becomes the last
    // point, which GetLength and IsHorizontal use as the far end.
    StageOf(m_movements, s).push_back(result);
}

void CUtilityTransect::DeleteHorizontalMovementResults(int s)
{
    // The points live in these results, so this takes the geometry of the stage away along with
    // its movements.
    ClearStage(m_movements, s);
}

// ---------------------------------------------------------------- joint results

bool CUtilityTransect::PulloutAndRotationExists(int s, int n) const
{
    // Joint numbers are 1-based, so 0 is refused as well as anything beyond the count.
    return n >= 1 && n <= NumPulloutAndRotations(s);
}

void CUtilityTransect::DeletePulloutAndRotations(int s)
{
    ClearStage(m_joints, s);
}

// ---------------------------------------------------------------- strain results

int CUtilityTransect::NumUtilityStrains(int s) const
{
    // The check comes first so that a stage without an entry in the store gives 0 and never
    // reaches StageOf. The existence tests below rely on this and accept such a stage too.
    return IsStored(m_strains, s) ? Count(StageOf(m_strains, s)) : 0;
}

bool CUtilityTransect::UtilityStrainExists(int s, int p) const
{
    return p >= 1 && p <= NumUtilityStrains(s);
}

bool CUtilityTransect::UtilityStrainsExist(int s) const
{
    return NumUtilityStrains(s) > 0;
}

void CUtilityTransect::DeleteUtilityStrains(int s)
{
    ClearStage(m_strains, s);
}

void CUtilityTransect::DeleteResults(int s)
{
    // Clears one stage in all three stores; the name and the intersection with the polyline stay.
    DeleteHorizontalMovementResults(s);
    DeletePulloutAndRotations(s);
    DeleteUtilityStrains(s);
}

// ---------------------------------------------------------------- maxima and categories

template <class F> void CUtilityTransect::ForSelectedStrains(int s, F&& visit) const
{
    // Runs over the stored stages and compares, rather than indexing with s, so a stage outside
    // the store simply visits nothing. With three stages, s = -1 visits 0, 1 and 2, s = 1 visits
    // only stage 1, and s = 5 none.
    for (int stage = 0; stage < Count(m_strains); ++stage)
        if (s == -1 || stage == s)
            for (const CUtilityStrain& strain : StageOf(m_strains, stage))
                visit(strain);
}

bool CUtilityTransect::GetMaxCurvature(int s, Vec2<double>& out) const
{
    // The largest curvature lies where the radius is smallest, so the location in out.x is kept
    // and only the value is inverted: a radius of 500 becomes a curvature of 0.002. Use out only
    // when the result is true.
    const bool found = GetMinRAD(s, out);
    out.y = 1.0 / out.y;
    return found;
}

namespace
{
// The largest (or, with `smallest`, the smallest) value over the strains that count, and the
// location of the first counted strain holding it. Value starts at 0 and location at the
// lowest double.
template <class Visit, class Value, class Counts>
bool Extreme(Visit&& forEach, double& value, double& location, Value&& valueOf, Counts&& counts,
             bool smallest)
{
    // Set before the search so that a caller who gets false still has defined values. The strains
    // are visited twice, so forEach must give the same strains in the same order both times.
    value = 0.0;
    location = kLowest;
    bool found = false;
    double extreme = 0.0;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            const double v = valueOf(strain);
            // NaN fails both sign tests used below, so a strain without a usable value is passed
            // over.
            if (!counts(v))
                return;
            // The first counted value is taken as it is, whatever its sign; comparing it with the
            // initial 0 would lose a maximum that lies below 0.
            if (!found || (smallest ? v < extreme : v > extreme))
                extreme = v;
            found = true;
        });
    if (!found)
        return false;
    value = extreme;
    bool located = false;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            // Exact comparison works because the same function computes the value again from the
            // same strain. For values of 120, 300 and 300 the second strain gives the location, as
            // the first to hold the maximum.
            const double v = valueOf(strain);
            if (!located && counts(v) && v == value)
            {
                location = strain.GetLocation();
                located = true;
            }
        });
    return true;
}
} // namespace

bool CUtilityTransect::GetMaximumAxialStrainInTension_Factored(int s, double& value, double& location,
                                                               const CAcceptanceCriteria& criteria) const
{
    // Zero counts as tension, so a stage whose strains are all 0 still reports a maximum of 0 with
    // a location. The lambda gives the free function access to the private ForSelectedStrains.
    return Extreme([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                   [&](const CUtilityStrain& strain)
                   { return strain.GetAxialStrainInMicro_Factored(criteria); },
                   [](double a) { return a >= 0.0; }, false);
}

bool CUtilityTransect::GetMaximumAxialStrainInCompression_Factored(int s, double& value, double& location,
                                                                   const CAcceptanceCriteria& criteria) const
{
    // Compression is negative, so the governing strain is the smallest value: of 80, -50 and -200
    // the result is -200. Zero counts here as well as in tension.
    return Extreme([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                   [&](const CUtilityStrain& strain)
                   { return strain.GetAxialStrainInMicro_Factored(criteria); },
                   [](double a) { return a <= 0.0; }, true);
}

namespace
{
// Largest flexural value over every strain, but not below 0; location as in Extreme.
template <class Visit, class Value>
bool FlexuralMaximum(Visit&& forEach, double& value, double& location, Value&& valueOf)
{
    bool any = false;
    double largest = 0.0;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            // Starting from 0 sets the floor. Values of -10 and -4 give a maximum of 0, and since
            // no strain equals 0 the location stays at the lowest double although the function
            // returns true.
            largest = std::max(largest, valueOf(strain));
            any = true;
        });
    value = largest;
    location = kLowest;
    bool located = false;
    forEach(
        [&](const CUtilityStrain& strain)
        {
            if (!located && valueOf(strain) == largest)
            {
                location = strain.GetLocation();
                located = true;
            }
        });
    // True means that a strain was visited, not that one was above 0.
    return any;
}
} // namespace

bool CUtilityTransect::GetMaximumFlexuralStrainInTension_Factored(int s, double& value, double& location,
                                                                  const CAcceptanceCriteria& criteria) const
{
    // The flag true is all that differs from the compression version below. Both look for the
    // largest value, unlike the axial pair, where compression is sought as a minimum.
    return FlexuralMaximum([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                           [&](const CUtilityStrain& strain)
                           { return strain.GetFlexuralStrainInMicro_Factored(criteria, true); });
}

bool CUtilityTransect::GetMaximumFlexuralStrainInCompression_Factored(
    int s, double& value, double& location, const CAcceptanceCriteria& criteria) const
{
    return FlexuralMaximum([&](auto&& visit) { ForSelectedStrains(s, visit); }, value, location,
                           [&](const CUtilityStrain& strain)
                           { return strain.GetFlexuralStrainInMicro_Factored(criteria, false); });
}

bool CUtilityTransect::GetMaximumTensileStrain_Factored(int s, double& value, double& location,
                                                        const CAcceptanceCriteria& criteria,
                                                        bool neglect) const
{
    // Hands over the whole store with the stage, so the choice of stages is made there and not by
    // ForSelectedStrains.
    return Results::MaximumTensileOfStages(m_strains, s, value, location, criteria, neglect);
}

bool CUtilityTransect::GetMaximumCompressiveStrain_Factored(int s, double& value, double& location,
                                                            const CAcceptanceCriteria& criteria,
                                                            bool neglect) const
{
    return Results::MaximumCompressiveOfStages(m_strains, s, value, location, criteria, neglect);
}

bool CUtilityTransect::GetTensileStrain(int s, int k, double& out, const CAcceptanceCriteria& criteria,
                                        bool neglect) const
{
    // k is 0-based while strain numbers are 1-based, hence k + 1; k = -1 becomes number 0 and is
    // refused. On this path out is left unchanged.
    if (!UtilityStrainExists(s, k + 1))
        return false;
    out = GetUtilityStrain(s, k + 1).GetTotalTensileStrainInMicro(criteria, neglect, true);
    // out is written even when the result is false; false then means that the strain is there but
    // is not tensile.
    return out > 0.0;
}

bool CUtilityTransect::GetCompressiveStrain(int s, int k, double& out, const CAcceptanceCriteria& criteria,
                                            bool neglect) const
{
    if (!UtilityStrainExists(s, k + 1))
        return false;
    out = GetUtilityStrain(s, k + 1).GetTotalCompressiveStrainInMicro(criteria, neglect, true);
    // The mirror of GetTensileStrain: compression is negative, so 0 does not count in either
    // function.
    return out < 0.0;
}

CUtilityTransect::EDamageCategory
CUtilityTransect::GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const
{
    // A transect assesses the joints as they are: its maxima ignore the criteria's factors.
    const CAcceptanceCriteria& unfactored = CAcceptanceCriteria::Unfactored();
    if (type == CPulloutAndRotation::PULLOUT_TOTAL_FACTORED)
    {
        // The maximum comes as (location, value), so y is the pull-out. Only the factors are
        // neutral here; the limit and threshold are still those of the caller's criteria.
        const double x = GetMaximumPullout_Factored(s, unfactored).y;
        return Results::CategoryAbove(x, criteria.IsPullout_Limit_Used(), criteria.GetPullout_Limit(),
                                      criteria.IsPullout_Threshold_Used(), criteria.GetPullout_Threshold());
    }
    if (type == CPulloutAndRotation::ROTATION_DEGREES_FACTORED)
    {
        // The maximum is in radians and the limits are in degrees, so it is converted before the
        // comparison: 0.01 becomes about 0.573.
        const double x = GetMaximumRotation_Factored(s, unfactored).y * 180.0 / std::numbers::pi;
        return Results::CategoryAbove(x, criteria.IsRotation_Limit_Used(), criteria.GetRotation_Limit(),
                                      criteria.IsRotation_Threshold_Used(), criteria.GetRotation_Threshold());
    }
    // Any other type falls into the lowest category instead of being reported as an error.
    return CAcceptanceCriteria::CATEGORY_0;
}

// ---------------------------------------------------------------- stored form

void CUtilityTransect::Write(CDataFile& file) const
{
    if (!file.IsJson())
    {
        // The version comes first because ReadBinary needs it to choose the layout. Any change in
        // the order or number of values below needs a new version and a matching branch there.
        file.WriteInt(m_iVer);
        file.WriteString(m_name);
        file.WriteDouble(m_intersection.x);
        file.WriteDouble(m_intersection.y);
        file.WriteDouble(m_intersection.z);
        // Every list is preceded by its length, at each level of nesting, as the binary form has
        // no other mark for where a list ends.
        file.WriteInt(Count(m_joints));
        for (const Iterations& iterations : m_joints)
        {
            file.WriteInt(Count(iterations));
            for (const Iteration& joints : iterations)
            {
                file.WriteInt(Count(joints));
                for (const CPulloutAndRotation& joint : joints)
                    joint.Write(file);
            }
        }
        file.WriteInt(Count(m_strains));
        for (const auto& strains : m_strains)
        {
            file.WriteInt(Count(strains));
            for (const CUtilityStrain& strain : strains)
                strain.Write(file);
        }
        file.WriteInt(Count(m_movements));
        for (const auto& results : m_movements)
        {
            file.WriteInt(Count(results));
            for (const GeoDispResult& result : results)
            {
                // Each movement result carries its own version, so its layout can change
                // independently of the transect's.
                file.WriteInt(GeoDispResult::GetVersion());
                result.Write(file, -1);
            }
        }
        return;
    }

    file.WriteObjectStart(Names::UtilityTransect::kRecordObject);
    file.WriteString(m_name);
    file.WriteObjectStart(Names::UtilityTransect::kIntersectionObject);
    file.WriteDouble(Names::UtilityTransect::kX, m_intersection.x);
    file.WriteDouble(Names::UtilityTransect::kY, m_intersection.y);
    file.WriteDouble(Names::UtilityTransect::kZ, m_intersection.z);
    file.WriteObjectEnd();

    // Joint stage b and strain stage b share element b; a continuous utility has strains
    // and no joints, so the elements run to the longer of the two stores.
    const std::size_t resultStages = std::max(m_joints.size(), m_strains.size());
    // Empty stores leave no array behind.
    if (resultStages > 0)
    {
        file.WriteArrayStart(Names::UtilityTransect::kResultStagesArray);
        for (std::size_t b = 0; b < resultStages; ++b)
        {
            file.WriteObjectStart(Names::UtilityTransect::kResultStageObject);
            // With two joint stages and three strain stages, elements 0 and 1 hold both arrays and
            // element 2 only strains. An array is thus left out only at the tail, which lets
            // ReadJson rebuild the stage numbers by appending.
            if (b < m_joints.size())
            {
                file.WriteArrayStart(Names::UtilityTransect::kIterationsArray);
                for (const Iteration& joints : m_joints[b])
                {
                    file.WriteObjectStart(Names::UtilityTransect::kIterationObject);
                    file.WriteArrayStart(Names::UtilityTransect::kJointsArray);
                    for (const CPulloutAndRotation& joint : joints)
                        joint.Write(file);
                    file.WriteArrayEnd();
                    file.WriteObjectEnd();
                }
                file.WriteArrayEnd();
            }
            if (b < m_strains.size())
            {
                file.WriteArrayStart(Names::UtilityTransect::kStrainsArray);
                for (const CUtilityStrain& strain : m_strains[b])
                    strain.Write(file);
                file.WriteArrayEnd();
            }
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
    }

    // Movements have an array of their own because their number of stages is independent of the
    // joints and strains.
    if (!m_movements.empty())
    {
        file.WriteArrayStart(Names::UtilityTransect::kMovementStagesArray);
        for (const auto& results : m_movements)
        {
            file.WriteObjectStart(Names::UtilityTransect::kMovementStageObject);
            file.WriteArrayStart(Names::UtilityTransect::kMovementsArray);
            for (const GeoDispResult& result : results)
                result.Write(file, -1);
            file.WriteArrayEnd();
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
    }
    file.WriteObjectEnd();
}

CUtilityTransect& CUtilityTransect::Read(const CDataFile& file)
{
    if (file.IsJson())
        ReadJson(file);
    else
        ReadBinary(file);
    return *this;
}

void CUtilityTransect::ReadJson(const CDataFile& file)
{
    // The JSON form carries no transect version, so m_iReadVersion keeps its value on this path.
    file.ReadString(m_name);
    if (file.SelectCurrentObject(Names::UtilityTransect::kIntersectionObject))
    {
        ReadStored(file, Names::UtilityTransect::kX, m_intersection.x);
        ReadStored(file, Names::UtilityTransect::kY, m_intersection.y);
        ReadStored(file, Names::UtilityTransect::kZ, m_intersection.z);
        file.FinishCurrentObject();
    }
    ForEachJsonElement(file, Names::UtilityTransect::kResultStagesArray,
                       [&](const JsonValue&)
                       {
                           Iterations iterations;
                           // Appended rather than placed by element index: a stage keeps its
                           // number only if every element before it also gave an entry.
                           if (Results::ReadJsonIterations(file, Names::UtilityTransect::kIterationsArray, Names::UtilityTransect::kJointsArray, iterations))
                               m_joints.push_back(std::move(iterations));
                           Results::Strains strains;
                           if (Results::ReadJsonStrains(file, Names::UtilityTransect::kStrainsArray, strains))
                               m_strains.push_back(std::move(strains));
                       });
    ForEachJsonElement(file, Names::UtilityTransect::kMovementStagesArray,
                       [&](const JsonValue&)
                       {
                           std::vector<GeoDispResult> results;
                           if (Results::ReadJsonMovements(file, Names::UtilityTransect::kMovementsArray, false, results))
                               m_movements.push_back(std::move(results));
                       });
}

void CUtilityTransect::ReadBinary(const CDataFile& file)
{
    const int v = file.ReadInt();
    m_iReadVersion = v;
    file.ReadString(m_name);
    m_intersection.x = file.ReadDouble();
    m_intersection.y = file.ReadDouble();
    m_intersection.z = file.ReadDouble();

    // The result is dropped on purpose; the read serves to move the file on to the next value.
    if (v < 4)
        Results::ReadJoints(file, ReadStoredCount(file)); // joints of a layout that is no longer used
    // Up to version 4 a single stage is implied. Version 5 stores one count shared by joints and
    // strains, and from version 6 each store has its own.
    int stages = 1;
    if (v == 5)
        stages = ReadStoredCount(file);
    if (v == 4 || v == 5)
        ReadJointStages(file, m_joints, stages);
    // Strains first appear in version 3 and joints in their present form in version 4; for older
    // files those stores are left as they were.
    if (v >= 3 && v <= 5)
        ReadStrainStages(file, m_strains, stages);
    if (v >= 6)
    {
        ReadJointStages(file, m_joints, ReadStoredCount(file));
        ReadStrainStages(file, m_strains, ReadStoredCount(file));
    }
    // Movements follow the single implied stage up to version 4. From version 5 their own count
    // comes after the strains, so it must be read here and not earlier.
    int movementStages = stages;
    if (v >= 5)
        movementStages = ReadStoredCount(file);
    ReadMovementStages(file, m_movements, movementStages);
    // The oldest layout ends with a further list of results. They are read into temporaries and
    // dropped, so that whatever follows the transect starts at the right place.
    if (v < 2)
    {
        const int count = ReadStoredCount(file);
        for (int i = 0; i < count; ++i)
        {
            const int version = file.ReadInt();
            GeoDispResult().Read(file, version);
        }
    }
}
