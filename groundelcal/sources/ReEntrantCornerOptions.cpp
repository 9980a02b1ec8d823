#include "groundelcal/sources/ReEntrantCornerOptions.h"

#include "groundelcal/sources/StoredValues.h"

using Tarvex::FileIO::CDataFile;

namespace
{
constexpr int kIdOptions = 1463;
constexpr Tarvex::StorageName kSmoothing{Tarvex::Dimension::None, 1464};
} // namespace

void CReEntrantCornerOptions::Write(CDataFile& file) const
{
    if (file.IsJson())
    {
        file.WriteObjectStart(kIdOptions);
        RecordIO::WriteFlag(file, kSmoothing, m_bSmoothing);
        file.WriteObjectEnd();
        return;
    }
    file.WriteBool(m_bSmoothing, "YES", "NO");
}

CReEntrantCornerOptions& CReEntrantCornerOptions::Read(const CDataFile& file, int /*version*/)
{
    if (file.IsJson())
    {
        // The options' object may be current already, or be a member of the current object.
        const bool selected = file.SelectCurrentObject(kIdOptions);
        RecordIO::ReadStored(file, kSmoothing, m_bSmoothing);
        if (selected)
        {
            file.FinishCurrentObject();
        }
        return *this;
    }
    m_bSmoothing = file.ReadBool(false, "YES|Y", "NO|N");
    return *this;
}
