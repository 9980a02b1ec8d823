#include "groundelcal/damage/buildings/SpecificBuilding.h"

#include "groundelcal/damage/buildings/BuildingStoreIO.h"
#include "groundelcal/damage/buildings/RecordIO.h"
#include "groundelcal/damage/buildings/ResultStores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

using namespace GroundelBuildingIO;
using namespace GroundelBuildingStores;
using Tarvex::Data::GeoDispResult;
using Tarvex::GeoGlobal::ECurvature;

namespace
{
constexpr JsonNameID kObject = 1610;
constexpr StorageName kSubBuildingName{0, 1664};
constexpr StorageName kLine{0, 1100};
constexpr StorageName kLineStart{2, 1106};
constexpr StorageName kLineEnd{2, 1102};
constexpr StorageName kHeight{2, 921};
constexpr StorageName kShow{0, 1565};
constexpr StorageName kLabel{0, 1068};
constexpr JsonNameID kPropertiesObject = 78;
constexpr JsonNameID kStages = 1512;
constexpr JsonNameID kSegmentOffsets = 1316;
constexpr JsonNameID kSegmentResults = 1735;
constexpr JsonNameID kCombinedOffsets = 1315;
constexpr JsonNameID kCombinedResults = 94;
constexpr JsonNameID kHorizontal = 943;
constexpr JsonNameID kVerticalOffsets = 1317;
constexpr JsonNameID kVerticalResults = 1791;

// Records of version 4 held three vertical offsets.
constexpr int kOldOffsets = 3;

using OffsetResults = CSpecificBuilding::OffsetResults;

void WriteOffsetResults(CDataFile& file, const OffsetResults* offsets, JsonNameID offsetsId, JsonNameID resultsId)
{
    const int count = Count(offsets);
    file.WriteInt(count);
    if (count == 0)
        return;
    file.WriteArrayStart(offsetsId);
    for (const auto& results : *offsets)
    {
        file.WriteObjectStart();
        WriteDamageResults(file, results, resultsId);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

OffsetResults ReadOffsetResults(const CDataFile& file, JsonNameID offsetsId, JsonNameID resultsId)
{
    OffsetResults offsets;
    if (file.IsJson())
    {
        ForEachJsonElement(file, offsetsId, [&] { offsets.push_back(ReadDamageResults(file, resultsId)); });
        return offsets;
    }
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
    m_vertical.clear();
    m_horizontal.clear();
    m_properties.Empty();
}

void CSpecificBuilding::DeleteResults(int stage)
{
    DeleteBuildingDamageResults(stage);
    DeleteHorizontalMovementResults(stage);
    DeleteVerticalMovementResults(stage);
}

bool CSpecificBuilding::operator==(const CSpecificBuilding& o) const
{
    auto tie = [](const CSpecificBuilding& b) {
        return std::tie(b.m_subBuildingName, b.m_line, b.m_lineStart, b.m_lineEnd, b.m_height, b.m_damage,
                        b.m_vertical, b.m_horizontal, b.m_properties, b.m_show, b.m_label);
    };
    return Tarvex::NamedEntity::operator==(o) && tie(*this) == tie(o);
}

// ------------------------------------------------------------ damage results

const CSpecificBuilding::SegmentResults* CSpecificBuilding::FindSegments(int stage, bool combined, int offset) const
{
    const OffsetResults* offsets = Find(Damage(combined), stage);
    return offsets ? Find(*offsets, offset) : nullptr;
}

int CSpecificBuilding::NumBuildingDamageResults(int stage, bool combined, int offset) const
{
    if (stage != -1)
        return Count(FindSegments(stage, combined, offset));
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
    return Damage(combined).at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(segment - 1));
}

const CSpecificBuilding::SegmentResults& CSpecificBuilding::GetBuildingDamageResults(int stage, bool combined,
                                                                                     int offset)
{
    static const SegmentResults none;
    OffsetResults* offsets = Make(Damage(combined), stage);
    SegmentResults* results = offsets ? Make(*offsets, offset) : nullptr;
    return results ? *results : none;
}

void CSpecificBuilding::SetBuildingDamageResults(int stage, bool combined, const OffsetResults& results)
{
    if (OffsetResults* entry = Make(Damage(combined), stage))
        *entry = results;
}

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
    AssignAt(offsets ? Make(*offsets, offset) : nullptr, segment, result);
}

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
    const DamageStore& store = Damage(false);
    for (int s = 0; s < static_cast<int>(store.size()); ++s)
    {
        if (!Selects(stage, s))
            continue;
        for (int o = 0; o < m_properties.NumberOfVerticalOffsets(); ++o)
        {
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
    const SegmentResults* results = FindSegments(stage, false, offset);
    if (!results || results->empty())
        return empty;
    T best = ((*results)[0].*value)();
    for (std::size_t i = 1; i < results->size(); ++i)
    {
        const T candidate = ((*results)[i].*value)();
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
    return MaxByMagnitude(stage, offset, -1, &CBuildingDamageResult::GetDamageCategory);
}

double CSpecificBuilding::GetMaxCurvature(int stage, int offset, ECurvature curvature) const
{
    double largest = 0.0;
    if (const SegmentResults* results = FindSegments(stage, false, offset))
        for (const CBuildingDamageResult& result : *results)
            if (result.GetCurvature() == curvature)
                largest = std::max(largest, std::fabs(result.GetMaxCurvature()));
    return largest;
}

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

const CSpecificBuilding::MovementResults* CSpecificBuilding::FindVertical(int stage, int offset) const
{
    const auto* offsets = Find(m_vertical, stage);
    return offsets ? Find(*offsets, offset) : nullptr;
}

int CSpecificBuilding::NumVerticalMovementResults(int stage, int offset) const
{
    return Count(FindVertical(stage, offset));
}

bool CSpecificBuilding::VerticalMovementResultExists(int stage, int offset, int location) const
{
    return location > 0 && NumVerticalMovementResults(stage, offset) >= location;
}

bool CSpecificBuilding::VerticalMovementResultExists(int stage, int offset) const
{
    return FindVertical(stage, offset) != nullptr;
}

const GeoDispResult& CSpecificBuilding::GetVerticalMovementResult(int stage, int offset, int location) const
{
    return m_vertical.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(location - 1));
}

GeoDispResult& CSpecificBuilding::GetVerticalMovementResult(int stage, int offset, int location)
{
    return m_vertical.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(offset))
        .at(static_cast<std::size_t>(location - 1));
}

void CSpecificBuilding::SetVerticalMovementResult(int stage, int offset, int location, const GeoDispResult& result)
{
    auto* offsets = Make(m_vertical, stage);
    AssignAt(offsets ? Make(*offsets, offset) : nullptr, location, result);
}

void CSpecificBuilding::DeleteVerticalMovementResult(int stage, int offset, int first, int last)
{
    auto* offsets = Find(m_vertical, stage);
    EraseRange(offsets ? Find(*offsets, offset) : nullptr, first, last);
}

void CSpecificBuilding::DeleteVerticalMovementResults(int stage)
{
    DeleteStage(m_vertical, stage);
}

void CSpecificBuilding::ResizeVerticalMovementResults(int stages, int locations)
{
    GrowTo(m_vertical, stages);
    for (int s = 0; s < stages; ++s)
    {
        auto& offsets = m_vertical[static_cast<std::size_t>(s)];
        GrowTo(offsets, m_properties.NumberOfVerticalOffsets());
        for (MovementResults& results : offsets)
            GrowTo(results, locations);
    }
}

int CSpecificBuilding::NumHorizontalMovementResults(int stage) const
{
    return Count(Find(m_horizontal, stage));
}

bool CSpecificBuilding::HorizontalMovementResultExists(int stage, int location) const
{
    return location > 0 && NumHorizontalMovementResults(stage) >= location;
}

const GeoDispResult& CSpecificBuilding::GetHorizontalMovementResult(int stage, int location) const
{
    return m_horizontal.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(location - 1));
}

GeoDispResult& CSpecificBuilding::GetHorizontalMovementResult(int stage, int location)
{
    return m_horizontal.at(static_cast<std::size_t>(stage)).at(static_cast<std::size_t>(location - 1));
}

void CSpecificBuilding::SetHorizontalMovementResult(int stage, int location, const GeoDispResult& result)
{
    AssignAt(Make(m_horizontal, stage), location, result);
}

void CSpecificBuilding::DeleteHorizontalMovementResult(int stage, int first, int last)
{
    EraseRange(Find(m_horizontal, stage), first, last);
}

void CSpecificBuilding::DeleteHorizontalMovementResults(int stage)
{
    DeleteStage(m_horizontal, stage);
}

void CSpecificBuilding::ResizeHorizontalMovementResults(int stages, int locations)
{
    GrowTo(m_horizontal, stages);
    for (int s = 0; s < stages; ++s)
        GrowTo(m_horizontal[static_cast<std::size_t>(s)], locations);
}

void CSpecificBuilding::DeleteMovementResults(int stage)
{
    DeleteVerticalMovementResults(stage);
    DeleteHorizontalMovementResults(stage);
}

// ------------------------------------------------------------ data file

void CSpecificBuilding::Write(CDataFile& file) const
{
    file.WriteObjectStart(kObject);
    file.WriteInt(m_iVer);
    file.WriteString(NameStorage());
    file.WriteString(kSubBuildingName, m_subBuildingName);
    file.WriteInt(kLine, m_line);
    m_properties.Write(file);
    file.WriteDouble(kLineStart, m_lineStart);
    file.WriteDouble(kLineEnd, m_lineEnd);
    file.WriteDouble(kHeight, m_height);

    // Every stage entry that any store holds is written, so that no result is lost when a
    // movement store runs ahead of the damage results.
    const std::size_t stages = std::max({m_damage[0].size(), m_damage[1].size(), m_horizontal.size(),
                                         m_vertical.size()});
    file.WriteInt(static_cast<int>(stages));
    if (stages > 0)
    {
        file.WriteArrayStart(kStages);
        for (int s = 0; s < static_cast<int>(stages); ++s)
        {
            file.WriteObjectStart();
            WriteOffsetResults(file, Find(m_damage[0], s), kSegmentOffsets, kSegmentResults);
            WriteOffsetResults(file, Find(m_damage[1], s), kCombinedOffsets, kCombinedResults);

            const MovementResults* horizontal = Find(m_horizontal, s);
            file.WriteInt(Count(horizontal));
            if (Count(horizontal) > 0)
                WriteMovementArray(file, *horizontal, kHorizontal);

            const auto* vertical = Find(m_vertical, s);
            file.WriteInt(Count(vertical));
            if (Count(vertical) > 0)
            {
                file.WriteArrayStart(kVerticalOffsets);
                for (const MovementResults& results : *vertical)
                {
                    file.WriteObjectStart();
                    file.WriteInt(static_cast<int>(results.size()));
                    WriteMovementArray(file, results, kVerticalResults);
                    file.WriteObjectEnd();
                }
                file.WriteArrayEnd();
            }
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
    }
    file.WriteBool(kShow, m_show);
    file.WriteBool(kLabel, m_label);
    file.WriteObjectEnd();
}

void CSpecificBuilding::ReadStages(const CDataFile& file, int count)
{
    // Stores sized to the stored stages in the binary form; the JSON form appends its stages.
    std::array<DamageStore, 2> damage;
    std::vector<std::vector<MovementResults>> vertical;
    std::vector<MovementResults> horizontal;
    auto readStage = [&] {
        damage[0].push_back(ReadOffsetResults(file, kSegmentOffsets, kSegmentResults));
        damage[1].push_back(ReadOffsetResults(file, kCombinedOffsets, kCombinedResults));
        horizontal.push_back(ReadMovementResults(file, kHorizontal));
        std::vector<MovementResults>& offsets = vertical.emplace_back();
        if (file.IsJson())
        {
            ForEachJsonElement(file, kVerticalOffsets,
                               [&] { offsets.push_back(ReadMovementResults(file, kVerticalResults)); });
            return;
        }
        const int offsetCount = file.ReadCount();
        for (int o = 0; o < offsetCount; ++o)
            offsets.push_back(ReadMovementResults(file, kVerticalResults));
    };
    if (file.IsJson())
    {
        ForEachJsonElement(file, kStages, readStage);
        for (int i = 0; i < 2; ++i)
            m_damage[i].insert(m_damage[i].end(), damage[i].begin(), damage[i].end());
        m_vertical.insert(m_vertical.end(), vertical.begin(), vertical.end());
        m_horizontal.insert(m_horizontal.end(), horizontal.begin(), horizontal.end());
        return;
    }
    for (int s = 0; s < count; ++s)
        readStage();
    m_damage = std::move(damage);
    m_vertical = std::move(vertical);
    m_horizontal = std::move(horizontal);
}

CSpecificBuilding& CSpecificBuilding::Read(const CDataFile& file)
{
    int version = m_iVer;
    if (file.IsBinary())
    {
        // Modules of version 6 held their records without a leading format number.
        version = file.Version() == 6 ? 6 : file.ReadInt();
        if (version < 5)
            return ReadBuildingWithoutCBDProperties(file, version);
    }
    file.ReadString(NameStorage());
    ReadStored(file, kSubBuildingName, m_subBuildingName);
    ReadStored(file, kLine, m_line);
    if (file.SelectCurrentObject(kPropertiesObject))
    {
        m_properties.Read(file);
        file.FinishCurrentObject();
    }
    ReadStored(file, kLineStart, m_lineStart);
    ReadStored(file, kLineEnd, m_lineEnd);
    ReadStored(file, kHeight, m_height);
    ReadStages(file, file.IsJson() ? 0 : (version >= 7 ? file.ReadCount() : 1));
    if (file.IsBinary())
    {
        m_show = file.ReadChar() != 0;
        m_label = file.ReadChar() != 0;
    }
    else
    {
        ReadStored(file, kShow, m_show);
        ReadStored(file, kLabel, m_label);
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    SetName(Trimmed(GetName()));
    m_subBuildingName = Trimmed(m_subBuildingName);
    return *this;
}

CSpecificBuilding& CSpecificBuilding::ReadBuildingWithoutCBDProperties(const CDataFile& file, int version)
{
    file.ReadString(NameStorage());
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
    for (ECurvature curvature : {Tarvex::GeoGlobal::Hogging, Tarvex::GeoGlobal::Sagging})
    {
        m_properties.SetI(curvature, file.ReadDouble());
        m_properties.SetStrainFromNA(curvature, file.ReadDouble());
        m_properties.SetNAFromTensionEdge(curvature, file.ReadDouble());
    }

    // Everything belonged to the base model; version 4 held three offsets, older ones one.
    const int offsets = version == 4 ? kOldOffsets : 1;
    std::array<DamageStore, 2> damage{DamageStore(1), DamageStore(1)};
    for (DamageStore& store : damage)
        for (int o = 0; o < offsets; ++o)
            store[0].push_back(ReadDamageResults(file, kSegmentResults));
    if (version >= 2)
        m_properties.SetEndVDispSensitivity(file.ReadDouble());

    std::vector<std::vector<MovementResults>> vertical(1);
    std::vector<MovementResults> horizontal(1);
    if (version == 4)
    {
        horizontal[0] = ReadMovementResults(file, kHorizontal);
        std::vector<double> heights;
        for (int o = 0; o < kOldOffsets; ++o)
        {
            heights.push_back(file.ReadDouble());
            vertical[0].push_back(ReadMovementResults(file, kVerticalResults));
        }
        m_properties.SetVerticalOffsets(heights);
        m_show = file.ReadChar() != 0;
        m_label = file.ReadChar() != 0;
    }
    m_damage = std::move(damage);
    m_vertical = std::move(vertical);
    m_horizontal = std::move(horizontal);
    SetName(Trimmed(GetName()));
    m_subBuildingName = Trimmed(m_subBuildingName);
    return *this;
}
