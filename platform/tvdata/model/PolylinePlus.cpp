/*
 * Stores a named polyline as its name, two flags, a point count and the points, and reads the same
 * sequence back, walking the array in JSON and following the count in other files.
 */
#include "tvdata/model/PolylinePlus.h"

#include "tvdata/model/ModelNames.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{


void CPolylinePlus::Write(FileIO::CDataFile& file, bool bWithPoints) const
{
    file.WriteObjectStart(Names::PolylinePlus::kObject);
    file.WriteString(NameStorage());
    file.WriteBool(Names::PolylinePlus::kShow, m_bShow);
    file.WriteBool(Names::PolylinePlus::kLabel, m_bLabel);
    // Without points the count goes out as 0 and the array empty, so a full Read of the result
    // gives a polyline with no points.
    const int n = bWithPoints ? NumPoint() : 0;
    file.WriteInt(n);
    file.WriteArrayStart(Names::PolylinePlus::kPointsArray);
    for (int i = 0; i < n; ++i)
    {
        file.WriteObjectStart();
        file.WriteVdouble3(Names::PolylinePlus::kPoint, Point(i));
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CPolylinePlus& CPolylinePlus::Read(const FileIO::CDataFile& file, bool bOnlyHeader)
{
    file.ReadString(NameStorage());
    m_bShow = file.ReadBool(Names::PolylinePlus::kShow, true);
    m_bLabel = file.ReadBool(Names::PolylinePlus::kLabel, false);
    const int n = file.ReadCount();
    // Returning here leaves m_points as it was, and in a non-JSON file the next read starts right
    // after the count.
    if (bOnlyHeader)
    {
        return *this;
    }
    m_points.clear();
    if (file.IsJson())
    {
        // In JSON the elements present decide how many points are read, and n is not used; without
        // the array the polyline stays empty.
        if (file.SelectCurrentArray(Names::PolylinePlus::kPointsArray))
        {
            for (const FileIO::JsonValue& element : file.GetCurrentRJObject())
            {
                file.SetCurrentRJObject(element);
                m_points.push_back(file.ReadVdouble3(Names::PolylinePlus::kPoint));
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
            m_points.push_back(file.ReadVdouble3(Names::PolylinePlus::kPoint));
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
