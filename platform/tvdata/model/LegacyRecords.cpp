/*
 * Reads and writes two record types of old data files field by field, and turns coordinate sets
 * into point, line, polyline and grid items. The fields carry no names, so Read and Write must
 * keep one and the same order. A set filled by Read goes through
 * ConvertGeoCoordinateSetsToDisplacementData, where Common copies what the four item types share
 * and each case adds its own geometry.
 */
#include "tvdata/model/LegacyRecords.h"

#include "tvdata/fileio/DataFile.h"

namespace Tarvex::Data
{

// Fields that a version lacks are left as they were, so a freshly built version 1 set keeps the
// member defaults, such as 10 extrusion intervals and calculate true. On a reused set the earlier
// values would stay, except for the surface type, which is assigned in each call.
void GeoCoordinateSet::Read(const FileIO::CDataFile& file, int version)
{
    m_kind = file.ReadInt();
    m_start = file.ReadVdouble3();
    m_end = file.ReadVdouble3();
    m_intervals = file.ReadInt();
    // The version tests guard the reads themselves: taking a field the version lacks would consume
    // whatever follows the set in the file. The surface type below relies on && for this, so for
    // version 3 no int is read there.
    if (version >= 2)
    {
        m_name = file.ReadString();
        m_extrusionIntervals = file.ReadInt();
        m_extrusionDistance = file.ReadDouble();
        m_extrusionDirection = file.ReadInt();
        m_polyline = file.ReadInt();
    }
    if (version >= 3)
    {
        m_calculate = file.ReadChar() != 0;
    }
    // Before version 4 no set said which formulas its points take: they take the surface ones.
    m_surfaceType = version >= 4 && file.ReadInt() == CDisplacementData::SubSurface ? CDisplacementData::SubSurface
                                                                                     : CDisplacementData::Surface;
}

// Takes no version: the layout is the one Read expects for version 4, and reading it back as a
// lower version would leave fields unread.
void GeoCoordinateSet::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(m_kind);
    file.WriteVdouble3(m_start);
    file.WriteVdouble3(m_end);
    file.WriteInt(m_intervals);
    file.WriteString(m_name);
    file.WriteInt(m_extrusionIntervals);
    file.WriteDouble(m_extrusionDistance);
    file.WriteInt(m_extrusionDirection);
    file.WriteInt(m_polyline);
    file.WriteChar(m_calculate ? 1 : 0);
    file.WriteInt(m_surfaceType);
}

namespace
{
template <class Item> Item Common(const GeoCoordinateSet& set)
{
    Item item;
    // An empty name, as after reading version 1 into a new set, leaves the item with the name its
    // constructor gave it.
    if (!set.GetName().empty())
    {
        item.SetName(set.GetName());
    }
    item.SetCalculate(set.GetCalculate());
    item.SetSurfaceType(set.GetSurfaceType());
    return item;
}
} // namespace

CDisplacementLine GeoCoordinateSet::ToDisplacementLine() const
{
    CDisplacementLine line = Common<CDisplacementLine>(*this);
    line.SetStart(m_start);
    line.SetEnd(m_end);
    line.SetIntervalsAlongLine(m_intervals);
    return line;
}

void ConvertGeoCoordinateSetsToDisplacementData(const std::vector<GeoCoordinateSet>& sets,
                                                std::vector<CDisplacementPoint>& points,
                                                std::vector<CDisplacementLine>& lines,
                                                std::vector<CDisplacementPolyline>& polylines,
                                                std::vector<CDisplacementGrid>& grids)
{
    for (const GeoCoordinateSet& set : sets)
    {
        switch (set.GetKind())
        {
        // A point takes its place from the start alone; the set's end and interval count are not
        // carried over.
        case GeoCoordinateSet::PointSet:
        {
            CDisplacementPoint point = Common<CDisplacementPoint>(set);
            point.SetPoint(set.GetStart());
            points.push_back(std::move(point));
            break;
        }
        case GeoCoordinateSet::LineSet:
            lines.push_back(set.ToDisplacementLine());
            break;
        case GeoCoordinateSet::PolylineSet:
        {
            CDisplacementPolyline polyline = Common<CDisplacementPolyline>(set);
            polyline.SetPolyline(set.GetPolyline());
            polyline.SetIntervalsAlongLine(set.GetIntervalsAlongLine());
            polylines.push_back(std::move(polyline));
            break;
        }
        case GeoCoordinateSet::GridSet:
        {
            CDisplacementGrid grid = Common<CDisplacementGrid>(set);
            grid.SetStart(set.GetStart());
            grid.SetEnd(set.GetEnd());
            grid.SetIntervalsAlongLine(set.GetIntervalsAlongLine());
            grid.SetIntervalsAlongExtrusion(set.GetIntervalsAlongExtrusion());
            grid.SetExtrusionDistance(set.GetExtrusionDistance());
            grid.SetExtrusionDirection(set.GetExtrusionDirection());
            grids.push_back(std::move(grid));
            break;
        }
        // Read stores the kind unchecked, so a value such as 0 or 7 gets this far and adds to no
        // list.
        default:
            break;
        }
    }
}

// The version is ignored: the same six fields are read whatever it is, in the order Write puts
// them.
void GeoGroundelResult::Read(const FileIO::CDataFile& file, int /*version*/)
{
    m_pointGroup = file.ReadInt();
    m_point = file.ReadVdouble3();
    m_displacement = file.ReadVdouble3();
    m_major = file.ReadDouble();
    m_minor = file.ReadDouble();
    m_angle = file.ReadDouble();
}

void GeoGroundelResult::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(m_pointGroup);
    file.WriteVdouble3(m_point);
    file.WriteVdouble3(m_displacement);
    file.WriteDouble(m_major);
    file.WriteDouble(m_minor);
    file.WriteDouble(m_angle);
}

} // namespace Tarvex::Data
