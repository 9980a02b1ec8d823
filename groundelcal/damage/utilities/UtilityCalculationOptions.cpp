/*
 * Stores the calculation options and the location part of a joint result. Reading the options
 * first settles which version the data has, because that decides whether a second flag follows;
 * the post-load upgrade later asks for that flag. The location part nests its positions and
 * displacement values in objects, and its reader accepts the values in three places. Each object
 * selected successfully is finished again before the reader moves on.
 */
#include "groundelcal/damage/utilities/UtilityCalculationOptions.h"

#include "groundelcal/damage/utilities/UtilityNames.h"


namespace Names = Groundel::Names;
using Groundel::RecordIo::ReadStored;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

// A default-made record has read version 0 and so also gives an empty result, not false.
std::optional<bool> CUtilityCalculationOptions::GetPolylineSegmentsContinuous() const
{
    if (m_iReadVersion == 3)
        return m_bPolylineSegmentsContinuous;
    return std::nullopt;
}

void CUtilityCalculationOptions::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::UtilityCalculationOptions::kOptionsObject);
    file.WriteBool(Names::UtilityCalculationOptions::kNeglect, m_bNeglectBeneficialContribution);
    file.WriteObjectEnd();
}

CUtilityCalculationOptions& CUtilityCalculationOptions::Read(const CDataFile& file)
{
    // JSON files and module versions above 1 use the module version itself. Older files carry a
    // format number ahead of the options, which has to be consumed before the first flag is read.
    const int moduleVersion = file.Version();
    if (file.IsJson() || moduleVersion > 1)
        m_iReadVersion = moduleVersion;
    else
        m_iReadVersion = Tarvex::FileIO::ReadFormatNumber(file);
    ReadStored(file, Names::UtilityCalculationOptions::kNeglect, m_bNeglectBeneficialContribution);
    // Version 3 data holds two flags, version 4 data one. Write puts out the neglect flag alone.
    if (m_iReadVersion == 3)
        m_bPolylineSegmentsContinuous = file.ReadBool(false, "YES|Y", "NO|N");
    return *this;
}

// NaN keeps a position that was never set apart from a real point at the origin. NaN compares
// unequal even to itself, so test for it with std::isnan.
CUtilityLocationInfo::CUtilityLocationInfo()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_positions.fill(Vec3<double>(nan, nan, nan));
}

void CUtilityLocationInfo::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::UtilityCalculationOptions::kLocationObject);
    file.WriteDouble(Names::UtilityCalculationOptions::kLocation, m_dLocation);
    file.WriteObjectStart(Names::UtilityCalculationOptions::kPositionsObject, 2);
    for (std::size_t i = 0; i < Names::UtilityCalculationOptions::kPositionObjects.size(); ++i)
    {
        file.WriteObjectStart(Names::UtilityCalculationOptions::kPositionObjects[i], 2);
        file.WriteDouble(Names::UtilityCalculationOptions::kX, m_positions[i].x);
        file.WriteDouble(Names::UtilityCalculationOptions::kY, m_positions[i].y);
        file.WriteDouble(Names::UtilityCalculationOptions::kZ, m_positions[i].z);
        file.WriteObjectEnd(2);
    }
    file.WriteObjectEnd(2);
    // The values sit beside the positions, where the reader looks for them.
    file.WriteObjectStart(Names::UtilityCalculationOptions::kValuesObject, 6);
    for (std::size_t i = 0; i < Names::UtilityCalculationOptions::kValues.size(); ++i)
        file.WriteDouble(Names::UtilityCalculationOptions::kValues[i], m_values[i]);
    file.WriteObjectEnd(6);
    file.WriteObjectEnd();
}

void CUtilityLocationInfo::Read(const CDataFile& file)
{
    if (!file.SelectCurrentObject(Names::UtilityCalculationOptions::kLocationObject))
        return;
    ReadStored(file, Names::UtilityCalculationOptions::kLocation, m_dLocation);

    // Shared by the three places below where the values may be found.
    const auto readValues = [&]
    {
        for (std::size_t i = 0; i < Names::UtilityCalculationOptions::kValues.size(); ++i)
            ReadStored(file, Names::UtilityCalculationOptions::kValues[i], m_values[i]);
    };
    bool valuesRead = false;
    if (file.SelectCurrentObject(Names::UtilityCalculationOptions::kPositionsObject))
    {
        for (std::size_t i = 0; i < Names::UtilityCalculationOptions::kPositionObjects.size(); ++i)
        {
            // A missing position keeps what it held, NaN in a new object. Nothing was selected, so
            // nothing may be finished here.
            if (!file.SelectCurrentObject(Names::UtilityCalculationOptions::kPositionObjects[i]))
                continue;
            ReadStored(file, Names::UtilityCalculationOptions::kX, m_positions[i].x);
            ReadStored(file, Names::UtilityCalculationOptions::kY, m_positions[i].y);
            ReadStored(file, Names::UtilityCalculationOptions::kZ, m_positions[i].z);
            file.FinishCurrentObject();
        }
        // Files that nest the values inside the positions object are read as well.
        if (file.IsJson() && file.SelectCurrentObject(Names::UtilityCalculationOptions::kValuesObject))
        {
            readValues();
            file.FinishCurrentObject();
            valuesRead = true;
        }
        file.FinishCurrentObject();
    }
    // Looks for the values object beside the positions and, without one, for the values directly
    // in the location object.
    if (!valuesRead)
    {
        if (file.SelectCurrentObject(Names::UtilityCalculationOptions::kValuesObject))
        {
            readValues();
            file.FinishCurrentObject();
        }
        else
            readValues();
    }
    file.FinishCurrentObject();
}
