#include "tvdata/model/PolylinePlus.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{

namespace
{

constexpr JsonNameID kObject = 9160;
constexpr StorageName kShow{0, 9161};
constexpr StorageName kLabel{0, 9162};
constexpr JsonNameID kPointsArray = 9163;
constexpr StorageName kPoint{2, 9164};

} // namespace

void CPolylinePlus::Write(FileIO::CDataFile& file, bool bWithPoints) const
{
    file.WriteObjectStart(kObject);
    file.WriteString(NameStorage());
    file.WriteBool(kShow, m_bShow);
    file.WriteBool(kLabel, m_bLabel);
    const int n = bWithPoints ? NumPoint() : 0;
    file.WriteInt(n);
    file.WriteArrayStart(kPointsArray);
    for (int i = 0; i < n; ++i)
    {
        file.WriteObjectStart();
        file.WriteVdouble3(kPoint, Point(i));
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CPolylinePlus& CPolylinePlus::Read(const FileIO::CDataFile& file, bool bOnlyHeader)
{
    file.ReadString(NameStorage());
    m_bShow = file.ReadBool(kShow, true);
    m_bLabel = file.ReadBool(kLabel, false);
    const int n = file.ReadCount();
    if (bOnlyHeader)
    {
        return *this;
    }
    m_points.clear();
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(kPointsArray))
        {
            for (const FileIO::JsonValue& element : file.GetCurrentRJObject())
            {
                file.SetCurrentRJObject(element);
                m_points.push_back(file.ReadVdouble3(kPoint));
                file.FinishCurrentObject(true);
            }
            file.FinishCurrentArray(true);
        }
    }
    else
    {
        // Not sized by the count: a point takes more bytes in memory than in the file.
        for (int i = 0; i < n; ++i)
        {
            m_points.push_back(file.ReadVdouble3(kPoint));
        }
    }
    return *this;
}

bool CPolylinePlus::ReadFromFile(const FileIO::CDataFile& file)
{
    // Files of this layer have always stored polylines in today's form.
    Read(file, false);
    return true;
}

} // namespace Tarvex::Data
