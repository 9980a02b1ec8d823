/*
 * Turns vectors between global and local components by multiplying with three stored axes, or with
 * their transpose for the way back; nothing here makes the axes perpendicular.
 */
#include "tvnumeric/numeric/DirCos.h"

#include <cmath>
#include <limits>

namespace Tarvex::Util
{

namespace
{

CDirCos::Axis Normalised(const CDirCos::Axis& a)
{
    const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (len < std::numeric_limits<double>::epsilon())
    {
        return {0.0, 0.0, 0.0};
    }
    return {a[0] / len, a[1] / len, a[2] / len};
}

} // namespace

CDirCos::CDirCos() : m_axes{Axis{1.0, 0.0, 0.0}, Axis{0.0, 1.0, 0.0}, Axis{0.0, 0.0, 1.0}} {}

CDirCos::CDirCos(const Axis& a1, const Axis& a2, const Axis& a3, bool bNormalise) : m_axes{a1, a2, a3}
{
    if (bNormalise)
    {
        for (Axis& a : m_axes)
        {
            a = Normalised(a);
        }
    }
}

CDirCos::Axis CDirCos::GtoL(const Axis& g) const
{
    Axis r{};
    for (std::size_t i = 0; i < 3; ++i)
    {
        r[i] = m_axes[i][0] * g[0] + m_axes[i][1] * g[1] + m_axes[i][2] * g[2];
    }
    return r;
}

CDirCos::Axis CDirCos::LtoG(const Axis& l) const
{
    Axis r{};
    for (std::size_t j = 0; j < 3; ++j)
    {
        // The transpose is the inverse only for perpendicular unit axes; with other axes, GtoL
        // followed by LtoG does not in general return the original vector.
        r[j] = m_axes[0][j] * l[0] + m_axes[1][j] * l[1] + m_axes[2][j] * l[2];
    }
    return r;
}

} // namespace Tarvex::Util
