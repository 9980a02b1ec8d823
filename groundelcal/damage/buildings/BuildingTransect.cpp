/*
 * Keeps the movements and damage results calculated for one building transect and answers
 * questions about them. Damage lies in two parallel stores, per segment and combined, each nested
 * by stage, vertical offset, L/H and segment. Stages, offsets and L/H entries count from 0, while
 * points and segments count from 1. Const queries walk the levels with Find and treat a missing
 * level as no results; the setters go through Make to obtain the entry they fill. Write and Read
 * pass both damage stores and the movements through WriteStages and ReadStages, which hold them
 * together stage by stage.
 */
#include "groundelcal/damage/buildings/BuildingTransect.h"

#include "groundelcal/damage/buildings/BuildingNames.h"
#include "groundelcal/damage/buildings/BuildingStages.h"
#include "groundelcal/damage/buildings/BuildingStoreIO.h"
#include "groundelcal/damage/buildings/ResultStores.h"
#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace Names = Groundel::Names;
using namespace GroundelBuildingIO;
using namespace Groundel::RecordIo;
using namespace GroundelBuildingStores;
using Tarvex::Data::GeoDispResult;

namespace
{

// Largest height difference, exclusive, at which IsHorizontal still calls a transect level, in the
// unit of the point coordinates: 0.00005 passes, 0.0002 does not.
constexpr double kLevelTolerance = 1e-4;

using LOverHResults = CBuildingTransect::LOverHResults;

// `offsets` is null when the store has no entry for the stage, and then counts as empty. Write
// asks for the array in every case for the per-segment set, but lets an empty combined set consist
// of its count alone.
void WriteOffsets(CDataFile& file, const CBuildingTransect::OffsetResults* offsets, const Names::BuildingTransect::DamageIds& ids, bool alwaysArray)
{
    const int count = Count(offsets);
    file.WriteInt(count);
    if (count == 0 && !alwaysArray)
        return;
    file.WriteArrayStart(ids.offsets);
    for (int o = 0; o < count; ++o)
    {
        // Dereferencing is sound here because a null pointer gives a count of 0 and the loop is
        // not entered.
        const LOverHResults& lhs = (*offsets)[static_cast<std::size_t>(o)];
        file.WriteObjectStart(ids.offset);
        // The binary form of ReadOffsets needs this count to know how many result lists follow;
        // the JSON form goes by the array.
        file.WriteInt(static_cast<int>(lhs.size()));
        file.WriteArrayStart(ids.lhs);
        for (const auto& results : lhs)
        {
            file.WriteObjectStart(ids.lh);
            WriteDamageResults(file, results, ids.results);
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

// Mirrors WriteOffsets level by level. In binary data nothing but the counts marks where a level
// ends, so a change in the order of writing must be repeated here.
CBuildingTransect::OffsetResults ReadOffsets(const CDataFile& file, const Names::BuildingTransect::DamageIds& ids)
{
    CBuildingTransect::OffsetResults offsets;
    if (file.IsJson())
    {
        ForEachJsonElement(file, ids.offsets, [&] {
            // Refers into `offsets` and is used only until the next element is added, since
            // growing the vector may move its entries.
            LOverHResults& lhs = offsets.emplace_back();
            ForEachJsonElement(file, ids.lhs, [&] { lhs.push_back(ReadDamageResults(file, ids.results)); });
        });
        return offsets;
    }
    const int count = file.ReadCount();
    for (int o = 0; o < count; ++o)
    {
        LOverHResults& lhs = offsets.emplace_back();
        const int lhCount = file.ReadCount();
        for (int l = 0; l < lhCount; ++l)
            lhs.push_back(ReadDamageResults(file, ids.results));
    }
    return offsets;
}

// NaN never equals itself, so without the second test a transect whose intersection holds NaN
// would differ from its own copy. Other values are compared exactly, with no tolerance.
bool SameCoordinate(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

bool CBuildingTransect::operator==(const CBuildingTransect& o) const
{
    // std::tie compares through references, so no store is copied, and the comparison stops at the
    // first difference. The NaN rule covers the intersection alone; a NaN inside a damage result
    // still makes two transects unequal.
    return std::tie(m_name, m_movements, m_damage) == std::tie(o.m_name, o.m_movements, o.m_damage) &&
           SameCoordinate(m_intersection.x, o.m_intersection.x) &&
           SameCoordinate(m_intersection.y, o.m_intersection.y) &&
           SameCoordinate(m_intersection.z, o.m_intersection.z);
}

// ------------------------------------------------------------ points and horizontal results

void CBuildingTransect::AddResult(int stage, const GeoDispResult& result)
{
    // Appends behind the stage's existing results. If Make yields no entry for the stage, the
    // result is dropped without a report.
    if (MovementResults* results = Make(m_movements.horizontal, stage))
        results->push_back(result);
}

// Shifts the position stored in the point's horizontal result. Its displacements stay as they are,
// and so do the vertical results of the stage.
void CBuildingTransect::MoveBy(int stage, int point, const Vec3<double>& d)
{
    GeoDispResult& result = GetHorizontalMovementResult(stage, point);
    result.SetXpoint(result.GetXpoint() + d.x);
    result.SetYpoint(result.GetYpoint() + d.y);
    result.SetZpoint(result.GetZpoint() + d.z);
}

bool CBuildingTransect::IsHorizontal(int stage) const
{
    const int points = NumberOfPoints(stage);
    // Looks at the two ends only, so a transect that dips in the middle but ends at its starting
    // height counts as horizontal. So does one with a single point or none.
    return points <= 1 || std::fabs(GetZ(stage, 1) - GetZ(stage, points)) < kLevelTolerance;
}

double CBuildingTransect::GetLength(int stage) const
{
    const int points = NumberOfPoints(stage);
    if (points < 2)
        return 0.0;
    // The straight distance from first to last point, not the sum along the points between. Ends
    // that differ by 3, 4 and 12 give 13; GetTransectPlanLength leaves out the height and gives 5.
    const Vec3<double> d = GetPoint(stage, points) - GetPoint(stage, 1);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

double CBuildingTransect::GetTransectPlanLength(int stage) const
{
    const int points = NumberOfPoints(stage);
    // A single point may pass: it is then both first and last, and the difference is zero.
    if (points < 1)
        return 0.0;
    const Vec3<double> d = GetPoint(stage, points) - GetPoint(stage, 1);
    return std::hypot(d.x, d.y);
}

bool CBuildingTransect::HorizontalMovementResultExists(int stage, int point) const
{
    return m_movements.HorizontalExists(stage, point);
}

int CBuildingTransect::NumHorizontalMovementResults(int stage) const
{
    return m_movements.NumHorizontal(stage);
}

const GeoDispResult& CBuildingTransect::GetHorizontalMovementResult(int stage, int point) const
{
    return m_movements.Horizontal(stage, point);
}

GeoDispResult& CBuildingTransect::GetHorizontalMovementResult(int stage, int point)
{
    return m_movements.Horizontal(stage, point);
}

void CBuildingTransect::SetHorizontalMovementResult(int stage, int point, const GeoDispResult& result)
{
    m_movements.SetHorizontal(stage, point, result);
}

void CBuildingTransect::DeleteHorizontalMovementResult(int stage, int first, int last)
{
    m_movements.DeleteHorizontal(stage, first, last);
}

void CBuildingTransect::ClearHorizontalMovementResults(int stage)
{
    // Empties the list but keeps the stage's entry, so the stages after it keep their index.
    if (MovementResults* results = Find(m_movements.horizontal, stage))
        results->clear();
}

void CBuildingTransect::ResizeHorizontalMovementResults(int stages, int points)
{
    GrowTo(m_movements.horizontal, stages);
    // Runs over all stages held, including those beyond `stages`, so `points` applies to stages
    // that were there before as well.
    for (MovementResults& results : m_movements.horizontal)
        GrowTo(results, points);
}

// ------------------------------------------------------------ vertical results

bool CBuildingTransect::VerticalMovementResultExists(int stage, int offset, int point) const
{
    return m_movements.VerticalExists(stage, offset, point);
}

int CBuildingTransect::NumVerticalMovementResults(int stage, int offset) const
{
    return m_movements.NumVertical(stage, offset);
}

const GeoDispResult& CBuildingTransect::GetVerticalMovementResult(int stage, int offset, int point) const
{
    return m_movements.Vertical(stage, offset, point);
}

GeoDispResult& CBuildingTransect::GetVerticalMovementResult(int stage, int offset, int point)
{
    return m_movements.Vertical(stage, offset, point);
}

void CBuildingTransect::SetVerticalMovementResult(int stage, int offset, int point, const GeoDispResult& result)
{
    m_movements.SetVertical(stage, offset, point, result);
}

void CBuildingTransect::DeleteVerticalMovementResult(int stage, int offset, int first, int last)
{
    m_movements.DeleteVertical(stage, offset, first, last);
}

void CBuildingTransect::ClearVerticalMovementResults(int stage)
{
    // Removes the offsets together with their points, while the stage itself keeps its place in
    // the store.
    if (auto* offsets = Find(m_movements.vertical, stage))
        offsets->clear();
}

void CBuildingTransect::ResizeVerticalMovementResults(int stages, int offsets, int points)
{
    GrowTo(m_movements.vertical, stages);
    // As with the horizontal results, stages and offsets that already existed take part too, not
    // just the added ones.
    for (auto& stageOffsets : m_movements.vertical)
    {
        GrowTo(stageOffsets, offsets);
        for (MovementResults& results : stageOffsets)
            GrowTo(results, points);
    }
}

// Damage results of the stage are left in place and have to be deleted separately when they no
// longer fit the movements.
void CBuildingTransect::ClearMovementResults(int stage)
{
    ClearVerticalMovementResults(stage);
    ClearHorizontalMovementResults(stage);
}

// ------------------------------------------------------------ damage results

const CBuildingTransect::SegmentResults* CBuildingTransect::FindSegments(int stage, bool combined, int offset,
                                                                         int lh) const
{
    // Each level is searched only if the one above was found, so the first missing stage, offset
    // or L/H entry ends the walk with null.
    const OffsetResults* offsets = Find(Damage(combined), stage);
    const LOverHResults* lhs = offsets ? Find(*offsets, offset) : nullptr;
    return lhs ? Find(*lhs, lh) : nullptr;
}

// Counterpart of FindSegments for callers that want to store something. Making an entry may grow a
// vector, so pointers and references obtained earlier may no longer be valid afterwards.
CBuildingTransect::SegmentResults* CBuildingTransect::MakeSegments(int stage, bool combined, int offset, int lh)
{
    OffsetResults* offsets = Make(Damage(combined), stage);
    LOverHResults* lhs = offsets ? Make(*offsets, offset) : nullptr;
    return lhs ? Make(*lhs, lh) : nullptr;
}

// Replaces all offsets of the stage in one of the two sets; the other set is not touched. The
// results are taken by value and moved in, so a caller can hand over a large set without a copy.
void CBuildingTransect::SetBuildingDamageResults(int stage, bool combined, OffsetResults results)
{
    if (OffsetResults* entry = Make(Damage(combined), stage))
        *entry = std::move(results);
}

void CBuildingTransect::SetBuildingDamageResults(int stage, bool combined, int offset, int lh, SegmentResults results)
{
    if (SegmentResults* entry = MakeSegments(stage, combined, offset, lh))
        *entry = std::move(results);
}

void CBuildingTransect::SetBuildingDamageResult(int stage, bool combined, int offset, int lh, int segment,
                                                const CBuildingDamageResult& result)
{
    AssignAt(MakeSegments(stage, combined, offset, lh), segment, result);
}

// Not const, because it goes through MakeSegments: asking for a list can change the store. Use
// NumBuildingDamageResults or BuildingDamageResultExists for a mere test.
const CBuildingTransect::SegmentResults& CBuildingTransect::GetBuildingDamageResults(int stage, bool combined,
                                                                                     int offset, int lh)
{
    // Gives the returned reference something to refer to when no entry can be had; being static,
    // it outlives the call.
    static const SegmentResults none;
    const SegmentResults* results = MakeSegments(stage, combined, offset, lh);
    return results ? *results : none;
}

const CBuildingDamageResult& CBuildingTransect::GetBuildingDamageResult(int stage, bool combined, int offset,
                                                                        int lh, int segment) const
{
    // Every level is checked by at(), which throws std::out_of_range. Segment 1 is index 0, and
    // segment 0 turns into a huge unsigned index and throws too.
    return Damage(combined).at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(lh)).at(static_cast<std::size_t>(segment - 1));
}

CBuildingDamageResult& CBuildingTransect::GetBuildingDamageResult(int stage, bool combined, int offset, int lh,
                                                                  int segment)
{
    // Same checks as the const overload, but the result can be changed in place. The reference
    // lasts only until the list holding it is resized or replaced.
    return Damage(combined).at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(lh)).at(static_cast<std::size_t>(segment - 1));
}

int CBuildingTransect::NumBuildingDamageResults(int stage, bool combined, int offset, int lh) const
{
    return Count(FindSegments(stage, combined, offset, lh));
}

// Counts at the first L/H entry only. If the lists of the other L/H entries differ in length, ask
// for each by its index.
int CBuildingTransect::NumBuildingDamageResults(int stage, bool combined, int offset) const
{
    return NumBuildingDamageResults(stage, combined, offset, 0);
}

bool CBuildingTransect::BuildingDamageResultExists(int stage, bool combined, int offset, int lh, int segment) const
{
    // The lower bound is needed: with three segments, a segment number of 0 would otherwise pass
    // the count test, as 3 >= 0.
    return segment >= 1 && NumBuildingDamageResults(stage, combined, offset, lh) >= segment;
}

bool CBuildingTransect::BuildingDamageResultExists(int stage, bool combined, int offset, int lh) const
{
    return NumBuildingDamageResults(stage, combined, offset, lh) > 0;
}

bool CBuildingTransect::AnyBuildingDamageResultExistsForAnOffset(int stage, bool combined, int offset,
                                                                 int numLOverH) const
{
    // Entries at or beyond `numLOverH` are not looked at, and indexes the store does not hold
    // simply count as having no results.
    for (int lh = 0; lh < numLOverH; ++lh)
        if (BuildingDamageResultExists(stage, combined, offset, lh))
            return true;
    return false;
}

void CBuildingTransect::DeleteBuildingDamageResult(int stage, bool combined, int offset, int lh, int first,
                                                   int last)
{
    // Goes through Find and not Make, so that deleting from a missing stage or offset does not
    // create it.
    OffsetResults* offsets = Find(Damage(combined), stage);
    LOverHResults* lhs = offsets ? Find(*offsets, offset) : nullptr;
    EraseRange(lhs ? Find(*lhs, lh) : nullptr, first, last);
}

void CBuildingTransect::DeleteBuildingDamageResultsForAnOffset(int stage, bool combined, int offset)
{
    OffsetResults* offsets = Find(Damage(combined), stage);
    // Drops the offset's L/H lists but keeps its entry, so the offsets behind it do not move up.
    if (LOverHResults* lhs = offsets ? Find(*offsets, offset) : nullptr)
        lhs->clear();
}

void CBuildingTransect::DeleteBuildingDamageResults(int stage, bool combined)
{
    ClearStageEntries(Damage(combined), stage);
}

double CBuildingTransect::GetMaximumTensileStrain(int stage, bool combined, int offset, int lh) const
{
    const SegmentResults* results = FindSegments(stage, combined, offset, lh);
    if (!results || results->empty())
        return 0.0;
    // Starts from the first result and not from 0, so that an all-negative list gives its true
    // maximum: -0.002 and -0.001 yield -0.001. The 0.0 returned for an empty or missing list
    // therefore cannot be told from a real 0.0.
    double largest = results->front().GetMaxTensileStrain();
    for (const CBuildingDamageResult& result : *results)
        largest = std::max(largest, result.GetMaxTensileStrain());
    return largest;
}

bool CBuildingTransect::CombinedSegmentsExist(int stage, int offset) const
{
    // Searches the per-segment store, as it is there that the flags tell which neighbours belong
    // together. The combined results are not consulted.
    const DamageStore& store = Damage(false);
    for (int s = 0; s < static_cast<int>(store.size()); ++s)
    {
        if (!Selects(stage, s))
            continue;
        const OffsetResults& offsets = store[static_cast<std::size_t>(s)];
        for (int o = 0; o < static_cast<int>(offsets.size()); ++o)
        {
            if (!Selects(offset, o))
                continue;
            // The first segment is skipped because it has none before it to merge with. Flags of
            // true, true, false report a combined segment; false, true, true do not.
            for (const SegmentResults& results : offsets[static_cast<std::size_t>(o)])
                if (results.size() > 1 &&
                    std::any_of(results.begin() + 1, results.end(),
                                [](const CBuildingDamageResult& r) { return !r.GetStartOfCombinedSegment(); }))
                    return true;
        }
    }
    return false;
}

int CBuildingTransect::GetMaxBuildingDamageCategory(int stage, bool combined) const
{
    // Also the answer when the selected stages hold no results, so 0 alone does not show that an
    // assessment took place.
    int category = 0;
    const DamageStore& store = Damage(combined);
    for (int s = 0; s < static_cast<int>(store.size()); ++s)
    {
        if (!Selects(stage, s))
            continue;
        // Takes the highest category over all offsets, L/H entries and segments of each selected
        // stage.
        for (const LOverHResults& lhs : store[static_cast<std::size_t>(s)])
            for (const SegmentResults& results : lhs)
                for (const CBuildingDamageResult& result : results)
                    category = std::max(category, result.GetDamageCategory());
    }
    return category;
}

// ------------------------------------------------------------ movements along and across

double CBuildingTransect::AlongOrAcross(int stage, const GeoDispResult& result, bool along) const
{
    const int points = NumberOfPoints(stage);
    if (points < 1)
        return 0.0;
    Tarvex::Data::CDisplacementLine line;
    // Only x and y come from the transect's end points. Both heights keep what the new line
    // started with, so the slope of the transect has no influence on the direction.
    line.SetStart(Vec3<double>(GetX(stage, 1), GetY(stage, 1), line.GetStart().z));
    line.SetEnd(Vec3<double>(GetX(stage, points), GetY(stage, points), line.GetEnd().z));
    // Output argument of the calls below; it starts at 0.0 so that a defined value is returned
    // even if a call leaves it alone.
    double value = 0.0;
    if (along)
        Tarvex::Data::SinkelGroundelData::GetDisplacementParallelToLine(line, result, value);
    else
        Tarvex::Data::SinkelGroundelData::GetDisplacementPerpendicularToLine(line, result, value);
    return value;
}

double CBuildingTransect::GetDisplacementParallelToTransect(int stage, const GeoDispResult& result) const
{
    return AlongOrAcross(stage, result, true);
}

double CBuildingTransect::GetDisplacementPerpendicularToTransect(int stage, const GeoDispResult& result) const
{
    return AlongOrAcross(stage, result, false);
}

// `start` must be a value that any real displacement beats, and it is returned unchanged when
// there are no results. Ties keep the earlier value, and a NaN displacement is passed over because
// comparisons with it are false.
template <class Compare>
double CBuildingTransect::VerticalExtreme(int stage, int offset, double start, Compare better) const
{
    double extreme = start;
    if (const MovementResults* results = m_movements.FindVertical(stage, offset))
        for (const GeoDispResult& result : *results)
            if (better(result.GetZdisplacement(), extreme))
                extreme = result.GetZdisplacement();
    return extreme;
}

// Works like VerticalExtreme, except that each result is first resolved along the transect, so the
// sign depends on the direction from first to last point.
template <class Compare>
double CBuildingTransect::ParallelExtreme(int stage, double start, Compare better) const
{
    double extreme = start;
    if (const MovementResults* results = m_movements.FindHorizontal(stage))
        for (const GeoDispResult& result : *results)
        {
            const double along = GetDisplacementParallelToTransect(stage, result);
            if (better(along, extreme))
                extreme = along;
        }
    return extreme;
}

double CBuildingTransect::GetMaxDisplacementVertical(int stage, int offset) const
{
    // The start is the lowest double, not numeric_limits::min(), which is a tiny positive number
    // and would hide displacements that are all negative: -3 and -1 must give -1. Callers should
    // check that results exist, or they receive this huge negative number.
    return VerticalExtreme(stage, offset, -std::numeric_limits<double>::max(), std::greater<double>());
}

double CBuildingTransect::GetMinDisplacementVertical(int stage, int offset) const
{
    // Mirror image of the maximum: without results the largest double comes back.
    return VerticalExtreme(stage, offset, std::numeric_limits<double>::max(), std::less<double>());
}

// The unnamed argument is ignored, as horizontal results are held per stage and not per vertical
// offset.
double CBuildingTransect::GetMaxDisplacementHorizontalParallelToTransect(int stage, int) const
{
    return ParallelExtreme(stage, -std::numeric_limits<double>::max(), std::greater<double>());
}

double CBuildingTransect::GetMinDisplacementHorizontalParallelToTransect(int stage, int) const
{
    return ParallelExtreme(stage, std::numeric_limits<double>::max(), std::less<double>());
}

// ------------------------------------------------------------ data file

void CBuildingTransect::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::BuildingTransect::kObject);
    // Read fetches this number first in a binary file and decides by it which parts follow.
    file.WriteInt(m_iVer);
    file.WriteString(Names::BuildingTransect::kName, m_name);
    file.WriteObjectStart(Names::BuildingTransect::kIntersection);
    file.WriteDouble(Names::BuildingTransect::kX, m_intersection.x);
    file.WriteDouble(Names::BuildingTransect::kY, m_intersection.y);
    file.WriteDouble(Names::BuildingTransect::kZ, m_intersection.z);
    file.WriteObjectEnd();

    // `true` asks for the stages array even when there are no stages.
    WriteStages(file, m_damage, m_movements, Names::BuildingTransect::kStages, Names::BuildingTransect::kStage, true, Names::BuildingTransect::kMovementIds,
                [&](const OffsetResults* offsets, bool combined) {
                    // `combined` picks the ids, and its negation makes the per-segment array
                    // appear even when empty.
                    WriteOffsets(file, offsets, combined ? Names::BuildingTransect::kCombined : Names::BuildingTransect::kPerSegment, !combined);
                });
    file.WriteObjectEnd();
}

// `count` matters for binary files only; for JSON, ReadStages walks the stages array instead.
void CBuildingTransect::ReadDamageAndMovements(const CDataFile& file, int count)
{
    ReadStages(file, count, Names::BuildingTransect::kStages, m_damage, m_movements, Names::BuildingTransect::kMovementIds,
               [&](bool combined) { return ReadOffsets(file, combined ? Names::BuildingTransect::kCombined : Names::BuildingTransect::kPerSegment); });
}

CBuildingTransect& CBuildingTransect::Read(const CDataFile& file)
{
    if (file.IsJson())
    {
        // Values are looked up by name within the current object. The transect's own object is not
        // entered here, so the caller must already have done that.
        ReadStored(file, Names::BuildingTransect::kName, m_name);
        InJsonObject(file, Names::BuildingTransect::kIntersection, [&] {
            ReadStored(file, Names::BuildingTransect::kX, m_intersection.x);
            ReadStored(file, Names::BuildingTransect::kY, m_intersection.y);
            ReadStored(file, Names::BuildingTransect::kZ, m_intersection.z);
        });
        // JSON stages are appended to those already held, whereas a binary file replaces them, so
        // read JSON into a fresh transect unless adding is intended.
        ReadDamageAndMovements(file, 0);
        return *this;
    }
    const int version = Tarvex::FileIO::ReadFormatNumber(file);
    ReadStored(file, Names::BuildingTransect::kName, m_name);
    // Version 1 data has no intersection point, and reading it leaves the present one unchanged.
    if (version > 1)
    {
        ReadStored(file, Names::BuildingTransect::kX, m_intersection.x);
        ReadStored(file, Names::BuildingTransect::kY, m_intersection.y);
        ReadStored(file, Names::BuildingTransect::kZ, m_intersection.z);
    }
    // The stage count is stored from version 3 on; older data holds exactly one stage without a
    // count. Version 2 thus runs name, x, y, z, one stage, and reading a count there would consume
    // the first bytes of that stage.
    ReadDamageAndMovements(file, version >= 3 ? file.ReadCount() : 1);
    return *this;
}
