/*
 * Keeps the settings of a rail track together with its results, rates them against acceptance
 * criteria and stores both as binary or JSON. Results sit in m_results, one vector of points per
 * stage; callers count stages from 0 and points from 1, and the accessors do the shift. A damage
 * category comes from the largest absolute value, scaled by the base length for twist and then
 * compared with limit and threshold. JSON groups the values under ids while binary depends on
 * their order, so Write and Read must change together.
 */
#include "groundelcal/damage/rail/RailTrack.h"

#include "groundelcal/damage/rail/RailNames.h"
#include "groundelcal/damage/utilities/StageStores.h"

#include <cmath>
#include <limits>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::Data::CDisplacementData;
using Tarvex::Data::GeoDispResult;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::JsonValue;
using namespace Groundel::DamageIO;
using namespace Groundel::RecordIo;

namespace
{


// Takes any number other than SubSurface as Surface, so a stray value in a binary file can't
// become an enum value that doesn't exist. The JSON path goes by text instead.
CRailTrack::ESurfaceType SurfaceTypeFromInt(int value)
{
    return value == CDisplacementData::SubSurface ? CDisplacementData::SubSurface
                                                  : CDisplacementData::Surface;
}

void WritePoint(CDataFile& file, const CRailTrack::SRailResult& point)
{
    file.WriteObjectStart(Names::RailTrack::kPointObject);
    file.WriteDouble(Names::RailTrack::kChainage, point.m_dChainage);
    file.WriteBool(Names::RailTrack::kCantValid, point.m_bCantValid);
    file.WriteArrayStart(Names::RailTrack::kTwistValidArray);
    for (bool valid : point.m_bTwistValid)
        file.WriteBool(valid);
    file.WriteArrayEnd();
    file.WriteDouble(Names::RailTrack::kCant, point.m_dCant);
    file.WriteArrayStart(Names::RailTrack::kTwistCantArray);
    for (const auto& pair : point.m_dTwistCant)
    {
        // The inner array is wrapped in an object because the reader looks up an array as a member
        // of the current object; a bare array inside an array would have no id to be found by. Two
        // bases with two ends each give two objects of two numbers.
        file.WriteObjectStart(Names::RailTrack::kTwistCantPair);
        file.WriteArrayStart(Names::RailTrack::kTwistCantPair);
        for (double cant : pair)
            file.WriteDouble(cant);
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteArrayStart(Names::RailTrack::kTwistArray);
    for (double twist : point.m_dTwist)
        file.WriteDouble(twist);
    file.WriteArrayEnd();
    file.WriteArrayStart(Names::RailTrack::kCantPointsArray);
    for (const GeoDispResult& result : point.m_CantPoints)
        result.Write(file, -1);
    file.WriteArrayEnd();
    file.WriteArrayStart(Names::RailTrack::kTwistPointsArray);
    for (const auto& base : point.m_TwistPoints)
    {
        file.WriteObjectStart(Names::RailTrack::kTwistBaseArray);
        file.WriteArrayStart(Names::RailTrack::kTwistBaseArray);
        for (const auto& end : base)
        {
            file.WriteObjectStart(Names::RailTrack::kTwistEndArray);
            file.WriteArrayStart(Names::RailTrack::kTwistEndArray);
            for (const GeoDispResult& result : end)
                result.Write(file, -1);
            file.WriteArrayEnd();
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

// Follows the sequence of the binary branch of Write: chainage, three flags, seven numbers (cant,
// four cants at the twist ends, two twists) and ten displacement results (two for cant, eight for
// twist). One value too many or too few shifts everything after it, later points included.
void ReadBinaryPoint(const CDataFile& file, CRailTrack::SRailResult& point)
{
    const int version = GeoDispResult::GetVersion();
    point.m_dChainage = file.ReadDouble();
    point.m_bCantValid = file.ReadBool(false, "YES|Y", "NO|N");
    for (bool& valid : point.m_bTwistValid)
        valid = file.ReadBool(false, "YES|Y", "NO|N");
    point.m_dCant = file.ReadDouble();
    for (auto& pair : point.m_dTwistCant)
        for (double& cant : pair)
            cant = file.ReadDouble();
    for (double& twist : point.m_dTwist)
        twist = file.ReadDouble();
    for (GeoDispResult& result : point.m_CantPoints)
        result.Read(file, version);
    for (auto& base : point.m_TwistPoints)
        for (auto& end : base)
            for (GeoDispResult& result : end)
                result.Read(file, version);
}

// Calls `read` with index and element for the first `count` elements of the member array
// `id` of the current object; further elements are ignored.
template <class F>
void ForFirstElements(const CDataFile& file, Tarvex::JsonNameID id, std::size_t count, F&& read)
{
    std::size_t index = 0;
    ForEachJsonElement(file, id,
                       [&](const JsonValue& element)
                       {
                           // Callers use the index directly on arrays of two, so a third element
                           // in the file must not get through. A shorter array leaves the
                           // remaining members as they were.
                           if (index < count)
                               read(index, element);
                           ++index;
                       });
}

void ReadJsonPoint(const CDataFile& file, CRailTrack::SRailResult& point)
{
    ReadStored(file, Names::RailTrack::kChainage, point.m_dChainage);
    ReadStored(file, Names::RailTrack::kCantValid, point.m_bCantValid);
    ForFirstElements(file, Names::RailTrack::kTwistValidArray, 2,
                     [&](std::size_t i, const JsonValue& element)
                     { JsonElementToBool(point.m_bTwistValid[i], element); });
    ReadStored(file, Names::RailTrack::kCant, point.m_dCant);
    ForFirstElements(file, Names::RailTrack::kTwistCantArray, 2,
                     [&](std::size_t base, const JsonValue&)
                     {
                         ForFirstElements(file, Names::RailTrack::kTwistCantPair, 2,
                                          [&](std::size_t end, const JsonValue& element) {
                                              Tarvex::FileIO::JsonValueMemberToDouble(
                                                  point.m_dTwistCant[base][end], element);
                                          });
                     });
    ForFirstElements(file, Names::RailTrack::kTwistArray, 2,
                     [&](std::size_t base, const JsonValue& element)
                     { Tarvex::FileIO::JsonValueMemberToDouble(point.m_dTwist[base], element); });
    ForFirstElements(file, Names::RailTrack::kCantPointsArray, 2,
                     [&](std::size_t rail, const JsonValue&) { point.m_CantPoints[rail].Read(file, -1); });
    // Undoes the wrapping of WritePoint: each level walks one array and hands its index inward,
    // until base, end and rail together pick one of the 2 x 2 x 2 = 8 results.
    ForFirstElements(file, Names::RailTrack::kTwistPointsArray, 2,
                     [&](std::size_t base, const JsonValue&)
                     {
                         ForFirstElements(file, Names::RailTrack::kTwistBaseArray, 2,
                                          [&](std::size_t end, const JsonValue&)
                                          {
                                              ForFirstElements(
                                                  file, Names::RailTrack::kTwistEndArray, 2,
                                                  [&](std::size_t rail, const JsonValue&)
                                                  { point.m_TwistPoints[base][end][rail].Read(file, -1); });
                                          });
                     });
}
} // namespace

CRailTrack::CRailTrack(const std::string& name) : NamedEntity(name), m_subName(Names::RailTrack::kSubName)
{
    DefaultValues();
}

// Repeats the member initialisers of the header. The constructor runs it too, so the values here
// win, and a changed default belongs in both places.
void CRailTrack::DefaultValues()
{
    m_subName.Set("Sub #");
    m_iCriteria = 1;
    m_iPolyline = 1;
    m_dPolylineStart = 0.0;
    m_dPolylineEnd = 0.0;
    m_dWidth = 1.5;
    m_dAssessmentInterval = 3.0;
    m_surfaceType = CDisplacementData::Surface;
    m_bShow = true;
    m_bLabel = true;
}

bool CRailTrack::AreRailTracksSelected(const std::vector<CRailTrack>& tracks)
{
    for (const CRailTrack& track : tracks)
        if (track.GetShow())
            return true;
    return false;
}

bool CRailTrack::ResultExists(int stage, int point) const
{
    // Point 0 or below names no point; callers go on to GetResult on the strength of this.
    return IsStored(m_results, stage) && point >= 1 && point <= Count(StageOf(m_results, stage));
}

bool CRailTrack::ResultsExist(int stage) const
{
    return AnyStageHolds(m_results, stage);
}

int CRailTrack::NumResults(int stage) const
{
    return IsStored(m_results, stage) ? Count(StageOf(m_results, stage)) : 0;
}

// The point index isn't checked, so the stage must be stored and the point between 1 and
// NumResults(stage); ask ResultExists first. The reference can dangle once the store changes size,
// for example through SetResult or DeleteResult.
CRailTrack::SRailResult& CRailTrack::GetResult(int stage, int point)
{
    return StageOf(m_results, stage)[static_cast<std::size_t>(point - 1)];
}

const CRailTrack::SRailResult& CRailTrack::GetResult(int stage, int point) const
{
    return StageOf(m_results, stage)[static_cast<std::size_t>(point - 1)];
}

// Makes room as needed, then overwrites. On an empty store, stage 2 and point 5 give three stage
// slots and five points in the last one, the first four holding defaults. The stage must be 0 or
// more and the point 1 or more.
void CRailTrack::SetResult(int stage, int point, const SRailResult& result)
{
    GrowTo(m_results, stage + 1);
    // Bound only after the stage store has grown, since growing a vector can move its elements and
    // leave an earlier reference dangling.
    auto& points = StageOf(m_results, stage);
    GrowTo(points, point);
    points[static_cast<std::size_t>(point - 1)] = result;
}

// Replaces the whole point list of the stage, so unlike SetResult it can also shorten it.
void CRailTrack::SetResults(int stage, const std::vector<SRailResult>& results)
{
    GrowTo(m_results, stage + 1);
    StageOf(m_results, stage) = results;
}

void CRailTrack::DeleteResult(int stage, int first, int last)
{
    if (IsStored(m_results, stage))
        DeleteRange(StageOf(m_results, stage), first, last);
}

// -1 isn't a stage index, so it goes to ClearStage without the stored test; an index that isn't
// stored is ignored.
void CRailTrack::DeleteResults(int stage)
{
    if (stage == -1 || IsStored(m_results, stage))
        ClearStage(m_results, stage);
}

// The + 1 counts the point at the start. From 0 to 10 at an interval of 3 gives 10 / 3 + 1 = 4.33,
// cut to 4 points; the leftover length adds none. The default track of length 0 gives 1. From 10
// back to 0 gives -2.33, which ends up as 0.
int CRailTrack::NumAssessmentPoints() const
{
    // A zero interval makes the quotient infinite or NaN, and a plain cast of such a value to int
    // is undefined, hence TruncToInt.
    const int count = TruncToInt((m_dPolylineEnd - m_dPolylineStart) / m_dAssessmentInterval + 1.0, 0);
    return count < 1 ? 0 : count;
}

// Set start, end and interval before calling, since the number of points is derived from them
// here. With 4 assessment points, a stage that holds 2 gains two default points, and one that
// holds 6 keeps all 6.
void CRailTrack::ResizeResults(int count)
{
    GrowTo(m_results, count);
    const int points = NumAssessmentPoints();
    for (int stage = 0; stage < count; ++stage)
        GrowTo(StageOf(m_results, stage), points);
}

namespace
{
bool IsFlagged(const CRailTrack::SRailResult& point, int type)
{
    switch (type)
    {
    case CRailAcceptanceCriteria::CANT:
        return point.m_bCantValid;
    case CRailAcceptanceCriteria::TWIST_SHORT:
        return point.m_bTwistValid[0];
    case CRailAcceptanceCriteria::TWIST_LONG:
        return point.m_bTwistValid[1];
    default:
        return false;
    }
}

// Uses the same mapping as IsFlagged, with index 0 for the short and 1 for the long base, so a new
// type needs a case in both. The sign is kept here.
double ValueOf(const CRailTrack::SRailResult& point, int type)
{
    switch (type)
    {
    case CRailAcceptanceCriteria::CANT:
        return point.m_dCant;
    case CRailAcceptanceCriteria::TWIST_SHORT:
        return point.m_dTwist[0];
    case CRailAcceptanceCriteria::TWIST_LONG:
        return point.m_dTwist[1];
    default:
        return 0.0;
    }
}
} // namespace

// Stage -1 searches all stages. Otherwise the loop passes over each index but the given one, so a
// stage out of range is never indexed and gives false.
bool CRailTrack::AnyValidResults(int stage, int type) const
{
    for (int i = 0; i < Count(m_results); ++i)
    {
        if (stage != -1 && i != stage)
            continue;
        for (const SRailResult& point : StageOf(m_results, i))
            if (IsFlagged(point, type))
                return true;
    }
    return false;
}

// Returns a magnitude: cants of -4 and 3 give 4, so the direction is lost. Each stored point of
// the chosen stages counts, whatever its valid flag; AnyValidResults answers that question
// separately. With no points at all kLowest comes back, which isn't a measured value.
double CRailTrack::GetMaxResultValue(int stage, int type) const
{
    double maximum = kLowest;
    for (int i = 0; i < Count(m_results); ++i)
    {
        if (stage != -1 && i != stage)
            continue;
        for (const SRailResult& point : StageOf(m_results, i))
            maximum = std::max(maximum, std::abs(ValueOf(point, type)));
    }
    return maximum;
}

CRailTrack::EDamageCategory CRailTrack::GetDamageCategory(int stage, const CRailAcceptanceCriteria& criteria,
                                                          int type) const
{
    // Relies on CANT being the lowest and TWIST_LONG the highest type. Other types end here,
    // before the criteria are asked for a base or a level.
    if (type < CRailAcceptanceCriteria::CANT || type > CRailAcceptanceCriteria::TWIST_LONG)
        return CATEGORY_0;
    double value = GetMaxResultValue(stage, type);
    // A twist is a cant change per metre; over its base it compares with the cant levels.
    if (type != CRailAcceptanceCriteria::CANT)
        value *= criteria.GetBase(type);
    // The limit is tested first, because a value above both levels must get the higher category.
    // Both tests are strict, so a value equal to a level doesn't exceed it. With a base of 3, a
    // twist of 0.002 becomes 0.006, which against a limit of 0.005 is CATEGORY_2.
    if (criteria.IsLimitUsed(type) && value > criteria.GetLimitValue(type))
        return CATEGORY_2;
    if (criteria.IsThresholdUsed(type) && value > criteria.GetThresholdValue(type))
        return CATEGORY_1;
    return CATEGORY_0;
}

void CRailTrack::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::RailTrack::kRecordObject);
    file.WriteInt(Names::RailTrack::kRecordVersion);
    file.WriteString(NameStorage());
    file.WriteString(m_subName);
    file.WriteInt(Names::RailTrack::kCriteria, m_iCriteria);
    file.WriteInt(Names::RailTrack::kPolyline, m_iPolyline);
    file.WriteDouble(Names::RailTrack::kStart, m_dPolylineStart);
    file.WriteDouble(Names::RailTrack::kEnd, m_dPolylineEnd);
    file.WriteDouble(Names::RailTrack::kWidth, m_dWidth);
    file.WriteDouble(Names::RailTrack::kInterval, m_dAssessmentInterval);
    file.WriteBool(Names::RailTrack::kShow, m_bShow);
    file.WriteBool(Names::RailTrack::kLabel, m_bLabel);
    if (file.IsJson())
        file.WriteString(Names::RailTrack::kSurfaceType, CDisplacementData::StringifySurfaceType(m_surfaceType));
    else
        file.WriteInt(Names::RailTrack::kSurfaceType, m_surfaceType);

    // The binary reader takes this count, and the one per stage below, to know how many elements
    // to read; the JSON reader walks the arrays instead.
    file.WriteInt(Count(m_results));
    if (!m_results.empty())
    {
        const bool json = file.IsJson();
        file.WriteArrayStart(Names::RailTrack::kStagesArray);
        for (const auto& points : m_results)
        {
            file.WriteObjectStart();
            file.WriteInt(Count(points));
            file.WriteArrayStart(Names::RailTrack::kPointsArray);
            for (const SRailResult& point : points)
            {
                if (json)
                    WritePoint(file, point);
                else
                {
                    // The binary form is the same sequence of values without the groups.
                    file.WriteDouble(point.m_dChainage);
                    file.WriteBool(point.m_bCantValid);
                    for (bool valid : point.m_bTwistValid)
                        file.WriteBool(valid);
                    file.WriteDouble(point.m_dCant);
                    for (const auto& pair : point.m_dTwistCant)
                        for (double cant : pair)
                            file.WriteDouble(cant);
                    for (double twist : point.m_dTwist)
                        file.WriteDouble(twist);
                    for (const GeoDispResult& result : point.m_CantPoints)
                        result.Write(file, -1);
                    for (const auto& base : point.m_TwistPoints)
                        for (const auto& end : base)
                            for (const GeoDispResult& result : end)
                                result.Write(file, -1);
                }
            }
            file.WriteArrayEnd();
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
    }
    file.WriteObjectEnd();
    file.WriteEnd();
}

CRailTrack& CRailTrack::Read(const CDataFile& file)
{
    return Read(file, -1);
}

CRailTrack& CRailTrack::Read(const CDataFile& file, int /*version*/)
{
    file.ReadInt(); // the record version; there is only one layout
    file.ReadString(NameStorage());
    file.ReadString(m_subName);
    ReadStored(file, Names::RailTrack::kCriteria, m_iCriteria);
    ReadStored(file, Names::RailTrack::kPolyline, m_iPolyline);
    ReadStored(file, Names::RailTrack::kStart, m_dPolylineStart);
    ReadStored(file, Names::RailTrack::kEnd, m_dPolylineEnd);
    ReadStored(file, Names::RailTrack::kWidth, m_dWidth);
    ReadStored(file, Names::RailTrack::kInterval, m_dAssessmentInterval);
    ReadStored(file, Names::RailTrack::kShow, m_bShow);
    ReadStored(file, Names::RailTrack::kLabel, m_bLabel);

    if (file.IsJson())
    {
        // Starts as the text of the current type, so that GetSurfaceTypeFromCStr still gets a
        // known name if ReadStored leaves it unchanged.
        std::string text = CDisplacementData::StringifySurfaceType(m_surfaceType);
        ReadStored(file, Names::RailTrack::kSurfaceType, text);
        m_surfaceType = CDisplacementData::GetSurfaceTypeFromCStr(text);
        ForEachJsonElement(file, Names::RailTrack::kStagesArray,
                           [&](const JsonValue&)
                           {
                               std::vector<SRailResult> points;
                               ForEachJsonElement(file, Names::RailTrack::kPointsArray,
                                                  [&](const JsonValue&)
                                                  {
                                                      SRailResult point;
                                                      ReadJsonPoint(file, point);
                                                      points.push_back(point);
                                                  });
                               m_results.push_back(std::move(points));
                           });
        return *this;
    }

    m_surfaceType = SurfaceTypeFromInt(file.ReadInt(Names::RailTrack::kSurfaceType));
    using Tarvex::FileIO::ReadGrowing;
    // Two nested counted lists: the outer count gives the stages, and each stage starts with its
    // own point count. The finished list replaces m_results.
    m_results = ReadGrowing<std::vector<SRailResult>>(
        ReadStoredCount(file),
        [&](std::vector<SRailResult>& points)
        { points = ReadGrowing<SRailResult>(ReadStoredCount(file), [&](SRailResult& p) { ReadBinaryPoint(file, p); }); });
    // The record writes its own end, so it reads it as well.
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
