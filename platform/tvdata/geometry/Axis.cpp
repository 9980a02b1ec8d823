/*
 * Derives unit axes from two directions and uses them to convert points between global and user
 * coordinates.
 */
#include "tvdata/geometry/Axis.h"

#include <limits>

namespace Tarvex::Data
{

namespace
{

Vec3<double> Unit(const Vec3<double>& v)
{
    const double len = v.Length();
    // Avoids dividing by a near-zero length, as parallel directions give.
    if (len < std::numeric_limits<double>::epsilon())
    {
        return {0.0, 0.0, 0.0};
    }
    return v / len;
}

} // namespace

CAxis::CAxis() : m_type(Cartesian), m_origin(0, 0, 0), m_dir1(1, 0, 0), m_dir2(0, 1, 0) {}

CAxis::CAxis(const std::string& name, int type, const Vec3<double>& origin, const Vec3<double>& dir1,
             const Vec3<double>& dir2)
    : m_name(name), m_type(type), m_origin(origin), m_dir1(dir1), m_dir2(dir2)
{
}

Vec3<double> CAxis::XAxis() const
{
    return Unit(m_dir1);
}

Vec3<double> CAxis::ZAxis() const
{
    return Unit(m_dir1.Cross(m_dir2));
}

// The second direction need not be perpendicular to the first: (1,0,0) and (1,1,0) give z (0,0,1)
// and y (0,1,0).
Vec3<double> CAxis::YAxis() const
{
    return Unit(ZAxis().Cross(XAxis()));
}

CAxisTrans::CAxisTrans(const CAxis& axis)
    : m_origin(axis.Origin()), m_x(axis.XAxis()), m_y(axis.YAxis()), m_z(axis.ZAxis())
{
}

Vec3<double> CAxisTrans::Global2User(const Vec3<double>& g) const
{
    const Vec3<double> d = g - m_origin;
    return {d.Dot(m_x), d.Dot(m_y), d.Dot(m_z)};
}

Vec3<double> CAxisTrans::User2Global(const Vec3<double>& u) const
{
    // Undoes Global2User when the three axes are unit length and mutually perpendicular.
    return m_origin + m_x * u.x + m_y * u.y + m_z * u.z;
}

} // namespace Tarvex::Data
