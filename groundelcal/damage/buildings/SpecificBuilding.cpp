/*
 * Keeps the results of one building stage by stage, answers questions about them and moves the
 * record to and from a data file. Damage results sit in two stores, picked by the combined flag
 * and nested by stage, offset and segment; movement results are left to CBuildingMovementStore.
 * FindSegments gives null for a missing entry, which the counts and the maxima per offset treat as
 * empty, whereas setters grow the nesting on demand. Read takes the current layout and hands
 * binary records below version 5 to ReadBuildingWithoutCBDProperties, which fills the same members
 * from an older order of fields.
 */
#include "groundelcal/damage/buildings/SpecificBuilding.h"

#include "groundelcal/damage/buildings/BuildingNames.h"
#include "groundelcal/damage/buildings/BuildingStages.h"
#include "groundelcal/damage/buildings/BuildingStoreIO.h"
#include "groundelcal/damage/buildings/ResultStores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace Names = Groundel::Names;
using namespace GroundelBuildingIO;
using namespace Groundel::RecordIo;
using namespace GroundelBuildingStores;
using Tarvex::Data::GeoDispResult;
using Tarvex::GeoGlobal::ECurvature;

namespace
{

// Records of version 4 held three vertical offsets.
constexpr int kOldOffsets = 3;


// Count takes a null pointer as an empty list, so a missing stage is written as a plain 0 without
// an array.
void WriteOffsetResults(CDataFile& file, const CSpecificBuilding::OffsetResults* offsets, JsonNameID offsetsId, JsonNameID resultsId)
{
    const int count = Count(offsets);
    file.WriteInt(count);
    if (count == 0)
        return;
    file.WriteArrayStart(offsetsId);
    for (const auto& results : *offsets)
    {
        // Each offset has an object of its own, in which the reader looks up resultsId once it has
        // made the array element current. An offset without results is written too, since its
        // position in the array is its index.
        file.WriteObjectStart();
        WriteDamageResults(file, results, resultsId);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

CSpecificBuilding::OffsetResults ReadOffsetResults(const CDataFile& file, JsonNameID offsetsId, JsonNameID resultsId)
{
    CSpecificBuilding::OffsetResults offsets;
    if (file.IsJson())
    {
        // The JSON array itself tells how many offsets there are; when it is absent the returned
        // list is empty.
        ForEachJsonElement(file, offsetsId, [&] { offsets.push_back(ReadDamageResults(file, resultsId)); });
        return offsets;
    }
    // Binary data has the count in front, and it must be consumed even when it is 0, or the next
    // read would start at the wrong place.
    const int count = file.ReadCount();
    for (int i = 0; i < count; ++i)
        offsets.push_back(ReadDamageResults(file, resultsId));
    return offsets;
}

} // namespace

CSpecificBuilding::CSpecificBuilding() : Tarvex::NamedEntity("Building #")
{
    Empty();
}

// Sets the starting values for the constructor as well. The display flags m_show and m_label are
// not touched, so they keep their state when a building in use is emptied.
void CSpecificBuilding::Empty()
{
    SetName("Building #");
    m_subBuildingName = "Sub #";
    m_line = 1;
    m_lineStart = 0.0;
    m_lineEnd = 0.0;
    m_height = 10.0;
    for (DamageStore& store : m_damage)
        store.clear();
    m_movements = CBuildingMovementStore();
    m_properties.Empty();
}

// For one stage the entries are emptied but stay, so later stages keep their index: with three
// stages, DeleteResults(1) leaves three entries, the middle one empty. A stage of -1 removes every
// entry.
void CSpecificBuilding::DeleteResults(int stage)
{
    DeleteBuildingDamageResults(stage);
    DeleteHorizontalMovementResults(stage);
    DeleteVerticalMovementResults(stage);
}

bool CSpecificBuilding::operator==(const CSpecificBuilding& o) const
{
    // The tie holds references, so comparing copies no results. A stage entry that exists but is
    // empty makes a building differ from one without that entry. A new member takes part in the
    // comparison only when it is added here.
    auto tie = [](const CSpecificBuilding& b) {
        return std::tie(b.m_subBuildingName, b.m_line, b.m_lineStart, b.m_lineEnd, b.m_height, b.m_damage,
                        b.m_movements, b.m_properties, b.m_show, b.m_label);
    };
    return Tarvex::NamedEntity::operator==(o) && tie(*this) == tie(o);
}

// ------------------------------------------------------------ damage results

const CSpecificBuilding::SegmentResults* CSpecificBuilding::FindSegments(int stage, bool combined, int offset) const
{
    // The pointer returned leads into the store, so it must not be kept across a call that sets,
    // resizes or deletes results.
    const OffsetResults* offsets = Find(Damage(combined), stage);
    return offsets ? Find(*offsets, offset) : nullptr;
}

int CSpecificBuilding::NumBuildingDamageResults(int stage, bool combined, int offset) const
{
    if (stage != -1)
        return Count(FindSegments(stage, combined, offset));
    // A stage of -1 adds up the segments of this offset over all stages: 3 in stage 0, none in
    // stage 1 and 4 in stage 2 give 7.
    int sum = 0;
    for (int s = 0; s < static_cast<int>(Damage(combined).size()); ++s)
        sum += Count(FindSegments(s, combined, offset));
    return sum;
}

bool CSpecificBuilding::BuildingDamageResultExists(int stage, bool combined, int offset, int segment) const
{
    return segment >= 1 && NumBuildingDamageResults(stage, combined, offset) >= segment;
}

bool CSpecificBuilding::BuildingDamageResultExists(int stage, bool combined, int offset) const
{
    return NumBuildingDamageResults(stage, combined, offset) > 0;
}

bool CSpecificBuilding::BuildingDamageResultExists(int stage, bool combined) const
{
    // Only offsets defined by the properties are tried. BuildingDamageResultsExist looks at every
    // offset list in the store instead, whatever the properties say.
    for (int offset = 0; offset < m_properties.NumberOfVerticalOffsets(); ++offset)
        if (BuildingDamageResultExists(stage, combined, offset))
            return true;
    return false;
}

bool CSpecificBuilding::BuildingDamageResultsExist(int stage, bool combined) const
{
    const DamageStore& store = Damage(combined);
    for (int s = 0; s < static_cast<int>(store.size()); ++s)
    {
        // With -1 every stage is examined. A stage the store does not hold matches nothing, which
        // gives false and not an exception.
        if (!Selects(stage, s))
            continue;
        for (const SegmentResults& results : store[static_cast<std::size_t>(s)])
            if (!results.empty())
                return true;
    }
    return false;
}

const CBuildingDamageResult& CSpecificBuilding::GetBuildingDamageResult(int stage, bool combined, int offset,
                                                                        int segment) const
{
    // Throws std::out_of_range when stage, offset or segment is not there; nothing is created.
    return Damage(combined).at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(segment - 1));
}

// Not const because it creates missing entries: asking for stage 2 of an empty store leaves three
// stage entries behind. That growth can move the lists, so references taken earlier may no longer
// hold. FindSegments looks without changing anything.
const CSpecificBuilding::SegmentResults& CSpecificBuilding::GetBuildingDamageResults(int stage, bool combined,
                                                                                     int offset)
{
    // Static, because the reference handed back for a negative stage or offset has to outlive the
    // call.
    static const SegmentResults none;
    OffsetResults* offsets = Make(Damage(combined), stage);
    SegmentResults* results = offsets ? Make(*offsets, offset) : nullptr;
    return results ? *results : none;
}

// Replaces the whole stage, so offsets that are not in the new list are lost. A negative stage
// stores nothing.
void CSpecificBuilding::SetBuildingDamageResults(int stage, bool combined, const OffsetResults& results)
{
    if (OffsetResults* entry = Make(Damage(combined), stage))
        *entry = results;
}

// Replaces the segments of one offset and leaves the stage's other offsets alone; missing stages
// and offsets before it are created empty.
void CSpecificBuilding::SetBuildingDamageResults(int stage, bool combined, int offset, const SegmentResults& results)
{
    OffsetResults* offsets = Make(Damage(combined), stage);
    if (SegmentResults* entry = offsets ? Make(*offsets, offset) : nullptr)
        *entry = results;
}

void CSpecificBuilding::SetBuildingDamageResult(int stage, bool combined, int offset, int segment,
                                                const CBuildingDamageResult& result)
{
    OffsetResults* offsets = Make(Damage(combined), stage);
    // Setting segment 3 in an empty list also creates segments 1 and 2 as default results, and the
    // counts include them from then on.
    AssignAt(offsets ? Make(*offsets, offset) : nullptr, segment, result);
}

// Segments behind the range move down and change their number: removing 2 to 3 from five segments
// leaves the old 1, 4 and 5 as 1, 2 and 3. A last of -1 removes first alone.
void CSpecificBuilding::DeleteBuildingDamageResult(int stage, bool combined, int offset, int first, int last)
{
    OffsetResults* offsets = Find(Damage(combined), stage);
    EraseRange(offsets ? Find(*offsets, offset) : nullptr, first, last);
}

void CSpecificBuilding::DeleteBuildingDamageResults(int stage, bool combined)
{
    DeleteStage(Damage(combined), stage);
}

void CSpecificBuilding::DeleteBuildingDamageResults(int stage)
{
    DeleteBuildingDamageResults(stage, false);
    DeleteBuildingDamageResults(stage, true);
}

int CSpecificBuilding::GetMaxBuildingDamageCategory(int stage, bool combined) const
{
    // Starting from 0 means that a building without results reports category 0 here, while
    // GetMaxDamageCategory reports -1 for an offset without results.
    int category = 0;
    const DamageStore& store = Damage(combined);
    for (int s = 0; s < static_cast<int>(store.size()); ++s)
    {
        if (!Selects(stage, s))
            continue;
        for (const SegmentResults& results : store[static_cast<std::size_t>(s)])
            for (const CBuildingDamageResult& result : results)
                category = std::max(category, result.GetDamageCategory());
    }
    return category;
}

bool CSpecificBuilding::CombinedSegmentsExist(int stage, int offset) const
{
    // The grouping is read from the uncombined segments: one whose start flag is off belongs to
    // the combination begun before it. Flags of true, false, true mean that a combination exists;
    // true, true, true mean that each segment stands alone.
    const DamageStore& store = Damage(false);
    for (int s = 0; s < static_cast<int>(store.size()); ++s)
    {
        if (!Selects(stage, s))
            continue;
        for (int o = 0; o < m_properties.NumberOfVerticalOffsets(); ++o)
        {
            // The search skips the first segment. Taking the smaller of 1 and the size keeps the
            // starting iterator inside an empty list.
            const SegmentResults* results = Selects(offset, o) ? FindSegments(s, false, o) : nullptr;
            // The first segment always starts a combination.
            if (results && std::any_of(results->begin() + std::min<std::size_t>(1, results->size()), results->end(),
                                       [](const CBuildingDamageResult& r) { return !r.GetStartOfCombinedSegment(); }))
                return true;
        }
    }
    return false;
}

// ------------------------------------------------------------ maxima

template <class T>
T CSpecificBuilding::MaxByMagnitude(int stage, int offset, T empty, T (CBuildingDamageResult::*value)() const) const
{
    // Unlike in the existence tests, a stage of -1 does not mean any stage here: FindSegments
    // finds nothing for it and the caller's empty value comes back.
    const SegmentResults* results = FindSegments(stage, false, offset);
    if (!results || results->empty())
        return empty;
    // Starting from the first result, not from zero, returns a value that really occurs, with its
    // sign: 0.002, -0.005 and 0.004 give -0.005.
    T best = ((*results)[0].*value)();
    for (std::size_t i = 1; i < results->size(); ++i)
    {
        const T candidate = ((*results)[i].*value)();
        // With equal magnitudes the later segment wins, so -3 followed by 3 gives 3.
        if (std::abs(candidate) >= std::abs(best))
            best = candidate;
    }
    return best;
}

double CSpecificBuilding::GetMaxDeflnRatio(int stage, int offset) const
{
    return MaxByMagnitude(stage, offset, 0.0, &CBuildingDamageResult::GetDeflectionRatio);
}

double CSpecificBuilding::GetMaxHorizStrain(int stage, int offset) const
{
    return MaxByMagnitude(stage, offset, 0.0, &CBuildingDamageResult::GetHStrain);
}

double CSpecificBuilding::GetMaxSlope(int stage, int offset) const
{
    // Slope and gradient of the vertical displacement curve are the same quantity here, so both
    // calls return the same signed value.
    return GetMaxGradientOfVDispCurve(stage, offset);
}

double CSpecificBuilding::GetMaxGradientOfVDispCurve(int stage, int offset) const
{
    return MaxByMagnitude(stage, offset, 0.0, &CBuildingDamageResult::GetMaxGradientOfVDispCurve);
}

double CSpecificBuilding::GetMaxSettlement(int stage, int offset) const
{
    return MaxByMagnitude(stage, offset, 0.0, &CBuildingDamageResult::GetMaxSettlement);
}

double CSpecificBuilding::GetMaxTensileStrain(int stage, int offset) const
{
    return MaxByMagnitude(stage, offset, 0.0, &CBuildingDamageResult::GetMaxTensileStrain);
}

double CSpecificBuilding::GetMaxGradientOfHDispCurve(int stage, int offset) const
{
    return MaxByMagnitude(stage, offset, 0.0, &CBuildingDamageResult::GetMaxGradientOfHDispCurve);
}

int CSpecificBuilding::GetMaxDamageCategory(int stage, int offset) const
{
    // The -1 tells an offset without results from one whose segments all have category 0.
    return MaxByMagnitude(stage, offset, -1, &CBuildingDamageResult::GetDamageCategory);
}

double CSpecificBuilding::GetMaxCurvature(int stage, int offset, ECurvature curvature) const
{
    // Magnitudes are compared and returned, so the sign is lost, unlike in the maxima taken by
    // MaxByMagnitude: curvatures of -0.002 and 0.001 give 0.002. Segments of the other curvature
    // are passed over, and 0 is returned when none matches.
    double largest = 0.0;
    if (const SegmentResults* results = FindSegments(stage, false, offset))
        for (const CBuildingDamageResult& result : *results)
            if (result.GetCurvature() == curvature)
                largest = std::max(largest, std::fabs(result.GetMaxCurvature()));
    return largest;
}

// True as soon as one segment has its gradient set, which lets a caller tell a gradient of 0 from
// one that was not set.
bool CSpecificBuilding::GetMaxGradientOfHDispCurveSet(int stage, int offset) const
{
    const SegmentResults* results = FindSegments(stage, false, offset);
    return results && std::any_of(results->begin(), results->end(),
                                  [](const CBuildingDamageResult& r) { return r.GetMaxGradientOfHDispCurveSet(); });
}

bool CSpecificBuilding::GetMaxGradientOfVDispCurveSet(int stage, int offset) const
{
    const SegmentResults* results = FindSegments(stage, false, offset);
    return results && std::any_of(results->begin(), results->end(),
                                  [](const CBuildingDamageResult& r) { return r.GetMaxGradientOfVDispCurveSet(); });
}

// ------------------------------------------------------------ movement results

int CSpecificBuilding::NumVerticalMovementResults(int stage, int offset) const
{
    return m_movements.NumVertical(stage, offset);
}

bool CSpecificBuilding::VerticalMovementResultExists(int stage, int offset, int location) const
{
    return m_movements.VerticalExists(stage, offset, location);
}

bool CSpecificBuilding::VerticalMovementResultExists(int stage, int offset) const
{
    // Asks for the entry, not for its contents: an offset whose results were deleted one by one
    // still exists here, although its count is 0.
    return m_movements.FindVertical(stage, offset) != nullptr;
}

const GeoDispResult& CSpecificBuilding::GetVerticalMovementResult(int stage, int offset, int location) const
{
    return m_movements.Vertical(stage, offset, location);
}

GeoDispResult& CSpecificBuilding::GetVerticalMovementResult(int stage, int offset, int location)
{
    return m_movements.Vertical(stage, offset, location);
}

void CSpecificBuilding::SetVerticalMovementResult(int stage, int offset, int location, const GeoDispResult& result)
{
    m_movements.SetVertical(stage, offset, location, result);
}

void CSpecificBuilding::DeleteVerticalMovementResult(int stage, int offset, int first, int last)
{
    m_movements.DeleteVertical(stage, offset, first, last);
}

void CSpecificBuilding::DeleteVerticalMovementResults(int stage)
{
    DeleteStage(m_movements.vertical, stage);
}

// Makes room for results at every stage, offset and location: 2 stages, 3 offsets and 11 locations
// give an empty building 66 default results. It only grows, so present results are kept and longer
// lists are not cut. The number of offsets comes from m_properties, which must therefore be set
// first.
void CSpecificBuilding::ResizeVerticalMovementResults(int stages, int locations)
{
    GrowTo(m_movements.vertical, stages);
    for (int s = 0; s < stages; ++s)
    {
        auto& offsets = m_movements.vertical[static_cast<std::size_t>(s)];
        GrowTo(offsets, m_properties.NumberOfVerticalOffsets());
        // Runs over the offset lists actually stored, so any beyond the properties' number of
        // offsets are lengthened as well.
        for (MovementResults& results : offsets)
            GrowTo(results, locations);
    }
}

int CSpecificBuilding::NumHorizontalMovementResults(int stage) const
{
    return m_movements.NumHorizontal(stage);
}

bool CSpecificBuilding::HorizontalMovementResultExists(int stage, int location) const
{
    return m_movements.HorizontalExists(stage, location);
}

const GeoDispResult& CSpecificBuilding::GetHorizontalMovementResult(int stage, int location) const
{
    return m_movements.Horizontal(stage, location);
}

GeoDispResult& CSpecificBuilding::GetHorizontalMovementResult(int stage, int location)
{
    return m_movements.Horizontal(stage, location);
}

void CSpecificBuilding::SetHorizontalMovementResult(int stage, int location, const GeoDispResult& result)
{
    m_movements.SetHorizontal(stage, location, result);
}

void CSpecificBuilding::DeleteHorizontalMovementResult(int stage, int first, int last)
{
    m_movements.DeleteHorizontal(stage, first, last);
}

void CSpecificBuilding::DeleteHorizontalMovementResults(int stage)
{
    DeleteStage(m_movements.horizontal, stage);
}

void CSpecificBuilding::ResizeHorizontalMovementResults(int stages, int locations)
{
    // A stage count of 0 or less changes nothing, and the loop below then does not run, so its
    // index always has an entry.
    GrowTo(m_movements.horizontal, stages);
    for (int s = 0; s < stages; ++s)
        GrowTo(m_movements.horizontal[static_cast<std::size_t>(s)], locations);
}

// Leaves the damage results in place; DeleteResults removes both kinds.
void CSpecificBuilding::DeleteMovementResults(int stage)
{
    DeleteVerticalMovementResults(stage);
    DeleteHorizontalMovementResults(stage);
}

// ------------------------------------------------------------ data file

void CSpecificBuilding::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::SpecificBuilding::kObject);
    // Read uses this number to choose the layout of a binary record. The fields that follow have
    // no other guide there, so a change in their order or kind needs a new number and a matching
    // branch in Read.
    file.WriteInt(m_iVer);
    file.WriteString(NameStorage());
    file.WriteString(Names::SpecificBuilding::kSubBuildingName, m_subBuildingName);
    file.WriteInt(Names::SpecificBuilding::kLine, m_line);
    m_properties.Write(file);
    file.WriteDouble(Names::SpecificBuilding::kLineStart, m_lineStart);
    file.WriteDouble(Names::SpecificBuilding::kLineEnd, m_lineEnd);
    file.WriteDouble(Names::SpecificBuilding::kHeight, m_height);

    // The names chosen by the combined flag must be the ones Read passes to ReadOffsetResults, or
    // the lists would not be found again in a JSON file.
    WriteStages(file, m_damage, m_movements, Names::SpecificBuilding::kStages, 0, false, Names::SpecificBuilding::kMovementIds,
                [&](const OffsetResults* offsets, bool combined) {
                    WriteOffsetResults(file, offsets, combined ? Names::SpecificBuilding::kCombinedOffsets : Names::SpecificBuilding::kSegmentOffsets,
                                       combined ? Names::SpecificBuilding::kCombinedResults : Names::SpecificBuilding::kSegmentResults);
                });
    file.WriteBool(Names::SpecificBuilding::kShow, m_show);
    file.WriteBool(Names::SpecificBuilding::kLabel, m_label);
    file.WriteObjectEnd();
}

CSpecificBuilding& CSpecificBuilding::Read(const CDataFile& file)
{
    // JSON members are found by name, so only binary input needs a version read from it to choose
    // a layout.
    int version = m_iVer;
    if (file.IsBinary())
    {
        // Modules of version 6 held their records without a leading format number.
        version = file.Version() == 6 ? 6 : Tarvex::FileIO::ReadFormatNumber(file);
        // Records below version 5 have the damage properties as loose fields among the building's
        // own, so the other method reads all that remains of the record, and nothing below may run
        // after it.
        if (version < 5)
            return ReadBuildingWithoutCBDProperties(file, version);
    }
    file.ReadString(NameStorage());
    ReadStored(file, Names::SpecificBuilding::kSubBuildingName, m_subBuildingName);
    ReadStored(file, Names::SpecificBuilding::kLine, m_line);
    // A JSON record without this object leaves the properties as they were. Selecting and
    // finishing must stay paired, because the members read next belong to the outer object.
    if (file.SelectCurrentObject(Names::SpecificBuilding::kPropertiesObject))
    {
        m_properties.Read(file);
        file.FinishCurrentObject();
    }
    ReadStored(file, Names::SpecificBuilding::kLineStart, m_lineStart);
    ReadStored(file, Names::SpecificBuilding::kLineEnd, m_lineEnd);
    ReadStored(file, Names::SpecificBuilding::kHeight, m_height);
    // Binary records state their number of stages from version 7 on. Versions 5 and 6 hold one
    // stage without a count, and asking for one would swallow the start of that stage's data. For
    // JSON no count is read and 0 is passed.
    ReadStages(file, file.IsJson() ? 0 : (version >= 7 ? file.ReadCount() : 1), Names::SpecificBuilding::kStages, m_damage, m_movements,
               Names::SpecificBuilding::kMovementIds, [&](bool combined) {
                   return combined ? ReadOffsetResults(file, Names::SpecificBuilding::kCombinedOffsets, Names::SpecificBuilding::kCombinedResults)
                                   : ReadOffsetResults(file, Names::SpecificBuilding::kSegmentOffsets, Names::SpecificBuilding::kSegmentResults);
               });
    if (file.IsBinary())
    {
        // Binary flags are single characters, with anything but 0 meaning true. In JSON an absent
        // flag keeps its present value.
        m_show = file.ReadChar() != 0;
        m_label = file.ReadChar() != 0;
    }
    else
    {
        ReadStored(file, Names::SpecificBuilding::kShow, m_show);
        ReadStored(file, Names::SpecificBuilding::kLabel, m_label);
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    // Trimming comes after reading, so blanks around a name in the file cannot make two equal
    // names differ. A name of blanks alone becomes empty.
    SetName(Trimmed(GetName()));
    m_subBuildingName = Trimmed(m_subBuildingName);
    return *this;
}

// Each read takes the next value of the binary record, so the statements have to stay in file
// order. The format number has already been consumed by Read and arrives as version.
CSpecificBuilding& CSpecificBuilding::ReadBuildingWithoutCBDProperties(const CDataFile& file, int version)
{
    file.ReadString(NameStorage());
    // Records of versions 1 and 2 have no such name, and the member keeps its present value.
    if (version > 2)
        m_subBuildingName = file.ReadString();
    m_line = file.ReadInt();
    m_properties.SetDamageCategoryStrains(file.ReadInt());
    m_lineStart = file.ReadDouble();
    m_lineEnd = file.ReadDouble();
    m_properties.SetPoissonsRatio(file.ReadDouble());
    m_height = file.ReadDouble();
    m_properties.SetDefaultProperties(file.ReadChar() != 0);
    m_properties.SetEOverG(file.ReadDouble());
    // The order of this list is the order in the file: three values for hogging, then three for
    // sagging.
    for (ECurvature curvature : {Tarvex::GeoGlobal::Hogging, Tarvex::GeoGlobal::Sagging})
    {
        m_properties.SetI(curvature, file.ReadDouble());
        m_properties.SetStrainFromNA(curvature, file.ReadDouble());
        m_properties.SetNAFromTensionEdge(curvature, file.ReadDouble());
    }

    // Everything belonged to the base model; version 4 held three offsets, older ones one.
    const int offsets = version == 4 ? kOldOffsets : 1;
    // Results are gathered in local stores and moved into the members at the end, so an exception
    // on the way leaves the old results in place, though fields read before it have already
    // changed.
    std::array<DamageStore, 2> damage{DamageStore(1), DamageStore(1)};
    // All offsets of one store come before those of the other: version 4 holds 3 + 3 = 6 lists,
    // older versions 1 + 1 = 2.
    for (DamageStore& store : damage)
        for (int o = 0; o < offsets; ++o)
            store[0].push_back(ReadDamageResults(file, Names::SpecificBuilding::kSegmentResults));
    // Version 1 ends its fields before this value, so reading it there would go beyond the record.
    if (version >= 2)
        m_properties.SetEndVDispSensitivity(file.ReadDouble());

    CBuildingMovementStore movements;
    // Both movement stores get stage 0 even for versions without movements, in step with the
    // single stage of the damage stores.
    movements.vertical.resize(1);
    movements.horizontal.resize(1);
    if (version == 4)
    {
        movements.horizontal[0] = ReadMovementResults(file, Names::SpecificBuilding::kMovementIds.horizontal);
        std::vector<double> heights;
        for (int o = 0; o < kOldOffsets; ++o)
        {
            // Each height stands directly before the results of its offset, so height and results
            // share the index o.
            heights.push_back(file.ReadDouble());
            movements.vertical[0].push_back(ReadMovementResults(file, Names::SpecificBuilding::kMovementIds.verticalResults));
        }
        // The properties must know as many offsets as there are result lists, since loops such as
        // the one in CombinedSegmentsExist run to NumberOfVerticalOffsets.
        m_properties.SetVerticalOffsets(heights);
        m_show = file.ReadChar() != 0;
        m_label = file.ReadChar() != 0;
    }
    // Replaces what the building held before, so reading into a used building does not mix old and
    // new results.
    m_damage = std::move(damage);
    m_movements = std::move(movements);
    SetName(Trimmed(GetName()));
    m_subBuildingName = Trimmed(m_subBuildingName);
    return *this;
}
