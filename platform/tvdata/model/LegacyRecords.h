#pragma once

// Records that only old data files hold: the coordinate sets from which displacement items
// were once made ("sections" and the old combined displacement data), and results stored per
// point group before results had a kind. They are read, converted and dropped; nothing writes
// them but the tests that make old files.

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/DisplacementData.h"

#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

namespace Tarvex::Data
{

class GeoCoordinateSet
{
public:
    // The kind of displacement item a set describes (the point types of a result).
    enum EKind
    {
        PointSet = 1,
        LineSet = 2,
        GridSet = 3,
        PolylineSet = 4
    };

    // Version 1: kind, start, end, intervals along. 2: name, the grid's extrusion and the plan
    // polyline. 3: the calculate flag. 4: the surface type.
    static int GetVersion() { return 4; }

    GeoCoordinateSet() = default;
    GeoCoordinateSet(const FileIO::CDataFile& file, int version) { Read(file, version); }

    void Read(const FileIO::CDataFile& file, int version);
    // The current version; old versions exist only in old files.
    void Write(FileIO::CDataFile& file) const;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const Vec3<double>& GetStart() const { return m_start; }
    void SetStart(const Vec3<double>& p) { m_start = p; }
    const Vec3<double>& GetEnd() const { return m_end; }
    void SetEnd(const Vec3<double>& p) { m_end = p; }
    int GetIntervalsAlongLine() const { return m_intervals; }
    void SetIntervalsAlongLine(int n) { m_intervals = n; }
    int GetIntervalsAlongExtrusion() const { return m_extrusionIntervals; }
    void SetIntervalsAlongExtrusion(int n) { m_extrusionIntervals = n; }
    double GetExtrusionDistance() const { return m_extrusionDistance; }
    void SetExtrusionDistance(double d) { m_extrusionDistance = d; }
    int GetExtrusionDirection() const { return m_extrusionDirection; }
    void SetExtrusionDirection(int d) { m_extrusionDirection = d; }
    int GetPolyline() const { return m_polyline; }
    void SetPolyline(int n) { m_polyline = n; }
    bool GetCalculate() const { return m_calculate; }
    void SetCalculate(bool b) { m_calculate = b; }
    CDisplacementData::ESurfaceType GetSurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(CDisplacementData::ESurfaceType t) { m_surfaceType = t; }

    // The displacement line a section becomes, whatever kind the set says.
    CDisplacementLine ToDisplacementLine() const;

private:
    int m_kind = LineSet;
    std::string m_name;
    Vec3<double> m_start;
    Vec3<double> m_end;
    int m_intervals = 10;
    int m_extrusionIntervals = 10;
    double m_extrusionDistance = 10.0;
    int m_extrusionDirection = 1;
    int m_polyline = 1;
    bool m_calculate = true;
    CDisplacementData::ESurfaceType m_surfaceType = CDisplacementData::Surface;
};

// Each set becomes the displacement item of its kind, appended to that kind's list; a set of
// no known kind is dropped. Names missing from the oldest sets are left to the caller.
void ConvertGeoCoordinateSetsToDisplacementData(const std::vector<GeoCoordinateSet>& sets,
                                                std::vector<CDisplacementPoint>& points,
                                                std::vector<CDisplacementLine>& lines,
                                                std::vector<CDisplacementPolyline>& polylines,
                                                std::vector<CDisplacementGrid>& grids);

// A result of the oldest results module: a point of a point group and what moved there.
class GeoGroundelResult
{
public:
    static int GetVersion() { return 1; }

    GeoGroundelResult() = default;
    GeoGroundelResult(const FileIO::CDataFile& file, int version) { Read(file, version); }

    void Read(const FileIO::CDataFile& file, int version);
    void Write(FileIO::CDataFile& file) const;

    int GetPointGroup() const { return m_pointGroup; }
    void SetPointGroup(int g) { m_pointGroup = g; }
    const Vec3<double>& GetPoint() const { return m_point; }
    void SetPoint(const Vec3<double>& p) { m_point = p; }
    const Vec3<double>& GetDisplacement() const { return m_displacement; }
    void SetDisplacement(const Vec3<double>& d) { m_displacement = d; }
    double GetMajorPrincipalStrain() const { return m_major; }
    void SetMajorPrincipalStrain(double v) { m_major = v; }
    double GetMinorPrincipalStrain() const { return m_minor; }
    void SetMinorPrincipalStrain(double v) { m_minor = v; }
    double GetPrincipalStrainAngle() const { return m_angle; }
    void SetPrincipalStrainAngle(double v) { m_angle = v; }

private:
    int m_pointGroup = 0;
    Vec3<double> m_point;
    Vec3<double> m_displacement;
    double m_major = 0.0;
    double m_minor = 0.0;
    double m_angle = 0.0;
};

} // namespace Tarvex::Data
