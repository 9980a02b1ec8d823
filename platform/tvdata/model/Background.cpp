#include "tvdata/model/Background.h"

#include "tvdata/model/ModelNames.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{

namespace
{


template <class P, class W>
void WritePoints(FileIO::CDataFile& file, const std::vector<P>& points, W write)
{
    file.WriteInt(static_cast<int>(points.size()));
    file.WriteArrayStart(Names::Background::kPoints);
    for (const P& p : points)
    {
        file.WriteObjectStart();
        write(p);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

template <class P, class R>
std::vector<P> ReadPoints(const FileIO::CDataFile& file, R read)
{
    std::vector<P> points;
    const int n = file.ReadCount();
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(Names::Background::kPoints))
        {
            for (const FileIO::JsonValue& e : file.GetCurrentRJObject())
            {
                file.SetCurrentRJObject(e);
                points.push_back(read());
                file.FinishCurrentObject(true);
            }
            file.FinishCurrentArray(true);
        }
        return points;
    }
    for (int i = 0; i < n; ++i)
    {
        points.push_back(read());
    }
    return points;
}

} // namespace

void CDXFEntity::WriteCommon(FileIO::CDataFile& file) const
{
    file.WriteString(Names::Background::kLayer, m_layer);
    file.WriteInt(Names::Background::kColour, m_colour);
}

void CDXFEntity::ReadCommon(const FileIO::CDataFile& file)
{
    m_layer = file.ReadString(Names::Background::kLayer);
    m_colour = file.ReadInt(Names::Background::kColour);
}

void CDXFLine::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteVdouble3(Names::Background::kStart, m_start);
    file.WriteVdouble3(Names::Background::kEnd, m_end);
    file.WriteObjectEnd();
}

CDXFLine& CDXFLine::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_start = file.ReadVdouble3(Names::Background::kStart);
    m_end = file.ReadVdouble3(Names::Background::kEnd);
    return *this;
}

void CDXFPolyline::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteBool(Names::Background::kClosed, m_bClosed);
    WritePoints(file, m_points, [&](const Vec3<double>& p) { file.WriteVdouble3(Names::Background::kPoint, p); });
    file.WriteObjectEnd();
}

CDXFPolyline& CDXFPolyline::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_bClosed = file.ReadBool(Names::Background::kClosed, false);
    m_points = ReadPoints<Vec3<double>>(file, [&] { return file.ReadVdouble3(Names::Background::kPoint); });
    return *this;
}

void CDXFLWPolyline::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteBool(Names::Background::kClosed, m_bClosed);
    file.WriteDouble(Names::Background::kElevation, m_elevation);
    WritePoints(file, m_points, [&](const Vec2<double>& p) { file.WriteVdouble2(Names::Background::kPoint, p); });
    file.WriteObjectEnd();
}

CDXFLWPolyline& CDXFLWPolyline::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_bClosed = file.ReadBool(Names::Background::kClosed, false);
    m_elevation = file.ReadDouble(Names::Background::kElevation);
    m_points = ReadPoints<Vec2<double>>(file, [&] { return file.ReadVdouble2(Names::Background::kPoint); });
    return *this;
}

void CDXFCircle::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteVdouble3(Names::Background::kCentre, m_centre);
    file.WriteDouble(Names::Background::kRadius, m_radius);
    file.WriteObjectEnd();
}

CDXFCircle& CDXFCircle::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_centre = file.ReadVdouble3(Names::Background::kCentre);
    m_radius = file.ReadDouble(Names::Background::kRadius);
    return *this;
}

} // namespace Tarvex::Data
