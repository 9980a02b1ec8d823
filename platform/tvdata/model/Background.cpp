#include "tvdata/model/Background.h"

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{

namespace
{

constexpr JsonNameID kObject = 9180;
constexpr StorageName kLayer{0, 9181};
constexpr StorageName kColour{0, 9182};
constexpr StorageName kStart{2, 9183};
constexpr StorageName kEnd{2, 9184};
constexpr JsonNameID kPoints = 9185;
constexpr StorageName kPoint{2, 9186};
constexpr StorageName kClosed{0, 9187};
constexpr StorageName kElevation{2, 9188};
constexpr StorageName kCentre{2, 9189};
constexpr StorageName kRadius{2, 9190};

template <class P, class W>
void WritePoints(FileIO::CDataFile& file, const std::vector<P>& points, W write)
{
    file.WriteInt(static_cast<int>(points.size()));
    file.WriteArrayStart(kPoints);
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
        if (file.SelectCurrentArray(kPoints))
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
    file.WriteString(kLayer, m_layer);
    file.WriteInt(kColour, m_colour);
}

void CDXFEntity::ReadCommon(const FileIO::CDataFile& file)
{
    m_layer = file.ReadString(kLayer);
    m_colour = file.ReadInt(kColour);
}

void CDXFLine::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kObject);
    WriteCommon(file);
    file.WriteVdouble3(kStart, m_start);
    file.WriteVdouble3(kEnd, m_end);
    file.WriteObjectEnd();
}

CDXFLine& CDXFLine::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_start = file.ReadVdouble3(kStart);
    m_end = file.ReadVdouble3(kEnd);
    return *this;
}

void CDXFPolyline::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kObject);
    WriteCommon(file);
    file.WriteBool(kClosed, m_bClosed);
    WritePoints(file, m_points, [&](const Vec3<double>& p) { file.WriteVdouble3(kPoint, p); });
    file.WriteObjectEnd();
}

CDXFPolyline& CDXFPolyline::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_bClosed = file.ReadBool(kClosed, false);
    m_points = ReadPoints<Vec3<double>>(file, [&] { return file.ReadVdouble3(kPoint); });
    return *this;
}

void CDXFLWPolyline::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kObject);
    WriteCommon(file);
    file.WriteBool(kClosed, m_bClosed);
    file.WriteDouble(kElevation, m_elevation);
    WritePoints(file, m_points, [&](const Vec2<double>& p) { file.WriteVdouble2(kPoint, p); });
    file.WriteObjectEnd();
}

CDXFLWPolyline& CDXFLWPolyline::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_bClosed = file.ReadBool(kClosed, false);
    m_elevation = file.ReadDouble(kElevation);
    m_points = ReadPoints<Vec2<double>>(file, [&] { return file.ReadVdouble2(kPoint); });
    return *this;
}

void CDXFCircle::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(kObject);
    WriteCommon(file);
    file.WriteVdouble3(kCentre, m_centre);
    file.WriteDouble(kRadius, m_radius);
    file.WriteObjectEnd();
}

CDXFCircle& CDXFCircle::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_centre = file.ReadVdouble3(kCentre);
    m_radius = file.ReadDouble(kRadius);
    return *this;
}

} // namespace Tarvex::Data
