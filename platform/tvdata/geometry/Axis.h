#pragma once

#include "tvdata/geometry/Vec.h"

#include <string>

namespace Tarvex::Data
{

// A named axis system: an origin and two directions; the third axis completes a right-handed
// set. Type 1 is Cartesian.
class CAxis
{
public:
    enum EAxisType
    {
        Cartesian = 1
    };

    CAxis();
    CAxis(const std::string& name, int type, const Vec3<double>& origin, const Vec3<double>& dir1,
          const Vec3<double>& dir2);

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetType() const { return m_type; }
    const Vec3<double>& Origin() const { return m_origin; }
    void SetOrigin(const Vec3<double>& o) { m_origin = o; }
    const Vec3<double>& Direction1() const { return m_dir1; }
    const Vec3<double>& Direction2() const { return m_dir2; }

    // Unit axes: x along the first direction, z normal to both, y = z x x. A degenerate pair
    // of directions gives zero vectors.
    Vec3<double> XAxis() const;
    Vec3<double> YAxis() const;
    Vec3<double> ZAxis() const;

    bool operator==(const CAxis& o) const = default;

private:
    std::string m_name;
    int m_type;
    Vec3<double> m_origin;
    Vec3<double> m_dir1;
    Vec3<double> m_dir2;
};

// Transformation between global coordinates and the user coordinates of an axis system.
class CAxisTrans
{
public:
    explicit CAxisTrans(const CAxis& axis);

    Vec3<double> Global2User(const Vec3<double>& g) const;
    Vec3<double> User2Global(const Vec3<double>& u) const;

private:
    Vec3<double> m_origin;
    Vec3<double> m_x;
    Vec3<double> m_y;
    Vec3<double> m_z;
};

} // namespace Tarvex::Data
