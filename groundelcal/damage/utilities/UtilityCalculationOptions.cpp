#include "groundelcal/damage/utilities/UtilityCalculationOptions.h"

#include "groundelcal/damage/utilities/RecordIo.h"

using Groundel::DamageIO::ReadValue;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

namespace
{
constexpr Tarvex::JsonNameID kOptionsObject = 1763;
constexpr StorageName kNeglect{0, 1232};

constexpr Tarvex::JsonNameID kLocationObject = 1132;
constexpr StorageName kLocation{2, 1131};
constexpr Tarvex::JsonNameID kPositionsObject = 1511;
constexpr std::array<Tarvex::JsonNameID, 3> kPositionObjects = {1228, 1240, 1257};
constexpr StorageName kX{2, 1823};
constexpr StorageName kY{2, 1827};
constexpr StorageName kZ{2, 1831};
constexpr Tarvex::JsonNameID kValuesObject = 241;
constexpr std::array<StorageName, 6> kValues = {StorageName{6, 1339}, StorageName{6, 1360},
                                                StorageName{6, 1340}, StorageName{6, 1361},
                                                StorageName{6, 1341}, StorageName{6, 1362}};
} // namespace

std::optional<bool> CUtilityCalculationOptions::GetPolylineSegmentsContinuous() const
{
    if (m_iReadVersion == 3)
        return m_bPolylineSegmentsContinuous;
    return std::nullopt;
}

void CUtilityCalculationOptions::Write(CDataFile& file) const
{
    file.WriteObjectStart(kOptionsObject);
    file.WriteBool(kNeglect, m_bNeglectBeneficialContribution);
    file.WriteObjectEnd();
}

CUtilityCalculationOptions& CUtilityCalculationOptions::Read(const CDataFile& file)
{
    const int moduleVersion = file.Version();
    if (file.IsJson() || moduleVersion > 1)
        m_iReadVersion = moduleVersion;
    else
        m_iReadVersion = file.ReadInt();
    ReadValue(file, kNeglect, m_bNeglectBeneficialContribution);
    if (m_iReadVersion == 3)
        m_bPolylineSegmentsContinuous = file.ReadBool(false, "YES|Y", "NO|N");
    return *this;
}

CUtilityLocationInfo::CUtilityLocationInfo()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_positions.fill(Vec3<double>(nan, nan, nan));
}

void CUtilityLocationInfo::Write(CDataFile& file) const
{
    file.WriteObjectStart(kLocationObject);
    file.WriteDouble(kLocation, m_dLocation);
    file.WriteObjectStart(kPositionsObject, 2);
    for (std::size_t i = 0; i < kPositionObjects.size(); ++i)
    {
        file.WriteObjectStart(kPositionObjects[i], 2);
        file.WriteDouble(kX, m_positions[i].x);
        file.WriteDouble(kY, m_positions[i].y);
        file.WriteDouble(kZ, m_positions[i].z);
        file.WriteObjectEnd(2);
    }
    file.WriteObjectEnd(2);
    // The values sit beside the positions, where the reader looks for them.
    file.WriteObjectStart(kValuesObject, 6);
    for (std::size_t i = 0; i < kValues.size(); ++i)
        file.WriteDouble(kValues[i], m_values[i]);
    file.WriteObjectEnd(6);
    file.WriteObjectEnd();
}

void CUtilityLocationInfo::Read(const CDataFile& file)
{
    if (!file.SelectCurrentObject(kLocationObject))
        return;
    ReadValue(file, kLocation, m_dLocation);

    const auto readValues = [&]
    {
        for (std::size_t i = 0; i < kValues.size(); ++i)
            ReadValue(file, kValues[i], m_values[i]);
    };
    bool valuesRead = false;
    if (file.SelectCurrentObject(kPositionsObject))
    {
        for (std::size_t i = 0; i < kPositionObjects.size(); ++i)
        {
            if (!file.SelectCurrentObject(kPositionObjects[i]))
                continue;
            ReadValue(file, kX, m_positions[i].x);
            ReadValue(file, kY, m_positions[i].y);
            ReadValue(file, kZ, m_positions[i].z);
            file.FinishCurrentObject();
        }
        // Files that nest the values inside the positions object are read as well.
        if (file.IsJson() && file.SelectCurrentObject(kValuesObject))
        {
            readValues();
            file.FinishCurrentObject();
            valuesRead = true;
        }
        file.FinishCurrentObject();
    }
    if (!valuesRead)
    {
        if (file.SelectCurrentObject(kValuesObject))
        {
            readValues();
            file.FinishCurrentObject();
        }
        else
            readValues();
    }
    file.FinishCurrentObject();
}
