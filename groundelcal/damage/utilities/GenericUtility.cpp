/*
 * Looks after the transects of a utility that follows a polyline: it sizes their result stores,
 * tells whether a stage has results, labels them, and reduces their damage categories to the
 * single worst. The calculations themselves stay in CUtilityTransect; the methods here loop over
 * m_transects. Write and Read must mirror each other, by name in JSON and by position in binary.
 * Binary files older than format 8 branch off into ReadOldData, which shares ReadTransects with
 * the current layout.
 */
#include "groundelcal/damage/utilities/GenericUtility.h"
#include "tvutil/format/DisplayText.h"

#include "groundelcal/damage/utilities/StageStores.h"
#include "groundelcal/damage/utilities/UtilityNames.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::JsonValue;
using namespace Groundel::DamageIO;
using namespace Groundel::RecordIo;

CGenericUtility::CGenericUtility(const std::string& name) : CUtility(name) {}

void CGenericUtility::ResizeHorizontalMovementResults(int stages)
{
    // The point count comes from m_iDispPoints at the time of the call, so call this again after
    // changing that count or adding transects.
    for (CUtilityTransect& transect : m_transects)
        transect.ResizeHorizontalMovementResults(stages, m_iDispPoints);
}

bool CGenericUtility::HorizontalMovementResultsExist(int s) const
{
    // One transect with results for the stage is enough, and the search stops there; with no
    // transects the answer is false.
    return std::any_of(m_transects.begin(), m_transects.end(),
                       [s](const CUtilityTransect& transect)
                       { return AnyStageHolds(transect.GetHorizontalMovementResults(), s); });
}

bool CGenericUtility::UtilityStrainsExist(int s) const
{
    return std::any_of(m_transects.begin(), m_transects.end(),
                       [s](const CUtilityTransect& transect)
                       { return AnyStageHolds(transect.GetUtilityStrains(), s); });
}

bool CGenericUtility::PulloutAndRotationsExist(int s) const
{
    // A transect that holds fewer stages than asked for has nothing to say about the stage;
    // the later transects still may.
    return std::any_of(m_transects.begin(), m_transects.end(),
                       [s](const CUtilityTransect& transect) { return transect.HoldsJoints(s); });
}

bool CGenericUtility::ResultsExist(int s) const
{
    // True as soon as one of the three kinds exists, so it does not promise that the other two are
    // there.
    return HorizontalMovementResultsExist(s) || UtilityStrainsExist(s) || PulloutAndRotationsExist(s);
}

void CGenericUtility::GetTransectDescription(std::string& text, int n, const Tarvex::Data::CUnit& unit,
                                             bool withWord, bool withNumber) const
{
    // The chainage is (n - 1) times the interval, so with the default interval of 10 transect 3
    // lies at 20 before conversion to the display unit.
    const double position = GetTransectChainage(n) * unit.Conversion(Tarvex::dimLength);
    const std::string label = unit.Label(Tarvex::dimLength, false, false);
    // For that transect, shown in metres, the four forms are "Transect 3: 20.00 m", "Transect
    // 20.00 m", "3: 20.00 m" and "20.00 m".
    if (withWord && withNumber)
        text = Tarvex::DisplaySprintf("Transect %i: %.2f %s", n, position, label);
    else if (withWord)
        text = Tarvex::DisplaySprintf("Transect %.2f %s", position, label);
    else if (withNumber)
        text = Tarvex::DisplaySprintf("%i: %.2f %s", n, position, label);
    else
        text = Tarvex::DisplaySprintf("%.2f %s", position, label);
}

void CGenericUtility::GetTransectsDescriptions(std::vector<std::string>& texts,
                                               const Tarvex::Data::CUnit& unit, bool withWord,
                                               bool withNumber) const
{
    // Old entries go first, so the list ends up with one text per transect; texts[0] belongs to
    // transect 1.
    texts.clear();
    for (int n = 1; n <= NumTransects(); ++n)
    {
        std::string text;
        GetTransectDescription(text, n, unit, withWord, withNumber);
        texts.push_back(std::move(text));
    }
}

CGenericUtility::EDamageCategory
CGenericUtility::GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const
{
    // Also the answer when there are no transects.
    EDamageCategory worst = CAcceptanceCriteria::CATEGORY_0;
    for (const CUtilityTransect& transect : m_transects)
    {
        worst = std::max(worst, transect.GetPulloutOrRotationCategory(s, type, criteria));
        // Nothing ranks above CATEGORY_2, so the remaining transects cannot change the result.
        if (worst == CAcceptanceCriteria::CATEGORY_2)
            break;
    }
    return worst;
}

CGenericUtility::EDamageCategory
CGenericUtility::GetStrainCategory(int s, int type, const CAcceptanceCriteria& criteria, bool neglect) const
{
    EDamageCategory worst = CAcceptanceCriteria::CATEGORY_0;
    for (const CUtilityTransect& transect : m_transects)
    {
        // Transects in categories 0, 1 and 0 give 1 for the whole utility; the neglect flag is
        // handed on unchanged.
        worst = std::max(worst, transect.GetStrainCategory(s, type, criteria, neglect));
        if (worst == CAcceptanceCriteria::CATEGORY_2)
            break;
    }
    return worst;
}

void CGenericUtility::Write(CDataFile& file) const
{
    const bool json = file.IsJson();
    // The binary record opens with its version because Read needs that number first to choose
    // between the layouts.
    if (json)
        file.WriteObjectStart(Names::GenericUtility::kRecordObject);
    else
        file.WriteInt(Names::GenericUtility::kRecordVersion);
    CUtility::Write(file);
    // Binary values carry no names to find them by, so this order must match Read exactly.
    file.WriteInt(Names::GenericUtility::kPolyline, m_iPolyline);
    file.WriteDouble(Names::GenericUtility::kInterval, m_dInterval);
    file.WriteDouble(Names::GenericUtility::kLength, m_dLength);
    file.WriteInt(Names::GenericUtility::kDispPoints, m_iDispPoints);
    if (json)
    {
        file.WriteArrayStart(Names::GenericUtility::kTransectsArray);
        for (const CUtilityTransect& transect : m_transects)
            transect.Write(file);
        file.WriteArrayEnd();
        file.WriteObjectEnd();
        return;
    }
    // The binary layout gives the number of transects up front, which ReadTransects uses to know
    // how many to take.
    file.WriteInt(NumTransects());
    for (const CUtilityTransect& transect : m_transects)
    {
        // ReadTransects reads and drops this number before each transect; leaving it out on one
        // side only would shift every later value.
        file.WriteInt(CUtilityTransect::GetVersion());
        transect.Write(file);
    }
}

CGenericUtility& CGenericUtility::Read(const CDataFile& file)
{
    if (file.IsJson())
    {
        // The base class values sit in an object of their own, which has to be finished before the
        // polyline and the other values outside it are looked up.
        if (file.SelectCurrentObject(Names::GenericUtility::kUtilityObject))
        {
            CUtility::Read(file);
            file.FinishCurrentObject();
        }
        ReadStored(file, Names::GenericUtility::kPolyline, m_iPolyline);
        ReadStored(file, Names::GenericUtility::kInterval, m_dInterval);
        ReadStored(file, Names::GenericUtility::kLength, m_dLength);
        ReadStored(file, Names::GenericUtility::kDispPoints, m_iDispPoints);
        ForEachJsonElement(file, Names::GenericUtility::kTransectsArray,
                           [&](const JsonValue&)
                           {
                               // A new transect for each element, so values absent from one
                               // element cannot carry over from the element before.
                               CUtilityTransect transect;
                               transect.Read(file);
                               m_transects.push_back(transect);
                           });
        return *this;
    }

    m_iReadVersion = Tarvex::FileIO::ReadFormatNumber(file);
    // The older layouts order and group the base class values differently, so they cannot go
    // through CUtility::Read.
    if (m_iReadVersion < 8)
        return ReadOldData(file);
    CUtility::Read(file);
    m_iPolyline = file.ReadInt();
    m_dInterval = file.ReadDouble();
    m_dLength = file.ReadDouble();
    m_iDispPoints = file.ReadInt();
    ReadTransects(file);
    ReadToElementEnd(file);
    return *this;
}

void CGenericUtility::ReadTransects(const CDataFile& file)
{
    const int count = ReadStoredCount(file);
    for (int i = 0; i < count; ++i)
    {
        file.ReadInt(); // the transect's version, which it reads again itself
        CUtilityTransect transect;
        transect.Read(file);
        m_transects.push_back(transect);
    }
}

CGenericUtility& CGenericUtility::ReadOldData(const CDataFile& file)
{
    const int version = m_iReadVersion;
    file.ReadString(NameStorage());
    m_iPolyline = file.ReadInt();
    m_iDimension = file.ReadInt();
    m_iCriteria = file.ReadInt();
    m_bShow = file.ReadChar() != 0;
    m_bLabel = file.ReadChar() != 0;
    m_dPipeLength = file.ReadDouble();
    // The lever arm is in the file only up to format 6; from format 7 on the member keeps the
    // value it had.
    if (version < 7)
        m_eLeverArm = static_cast<ELeverArm>(file.ReadInt());
    // Format 1 has a double in this place, read only to move past it, and leaves the utility type
    // as it was. Formats 2 to 7 hold the type here.
    if (version < 2)
        file.ReadDouble();
    else
        m_eUtilityType = UtilityTypeFromInt(file.ReadInt());
    // Formats 6 and 7 hold these three; for earlier ones a newly made utility keeps its defaults
    // of 10, 10 and 11 points.
    if (version > 5)
    {
        m_dInterval = file.ReadDouble();
        m_dLength = file.ReadDouble();
        m_iDispPoints = file.ReadInt();
    }
    ReadTransects(file);
    ReadToElementEnd(file);
    return *this;
}
