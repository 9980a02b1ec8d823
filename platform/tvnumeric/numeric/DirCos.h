#pragma once

#include <array>

namespace Tarvex::Util
{

// Direction cosines of a local axis system: row i holds the global components of local axis i.
// Global-to-local is the matrix product with the rows, local-to-global with the columns.
class CDirCos
{
public:
    using Axis = std::array<double, 3>;

    CDirCos(); // the identity: local axes are the global ones

    // Builds the frame from three axes. With bNormalise each axis is divided by its own length;
    // an axis shorter than machine epsilon (2^-52) becomes the zero vector rather than being
    // blown up to noise, so a degenerate direction gives zero components, never NaN.
    CDirCos(const Axis& a1, const Axis& a2, const Axis& a3, bool bNormalise);

    // Any vector type with public x, y, z members (Vec3<double>, for one) can be used directly.
    template <class V>
    CDirCos(const V& a1, const V& a2, const V& a3, bool bNormalise)
        : CDirCos(Axis{a1.x, a1.y, a1.z}, Axis{a2.x, a2.y, a2.z}, Axis{a3.x, a3.y, a3.z}, bNormalise)
    {
    }

    Axis GtoL(const Axis& g) const;
    Axis LtoG(const Axis& l) const;

    template <class V>
    V GtoL(const V& g) const
    {
        const Axis r = GtoL(Axis{g.x, g.y, g.z});
        V out = g;
        out.x = r[0];
        out.y = r[1];
        out.z = r[2];
        return out;
    }

    template <class V>
    V LtoG(const V& l) const
    {
        const Axis r = LtoG(Axis{l.x, l.y, l.z});
        V out = l;
        out.x = r[0];
        out.y = r[1];
        out.z = r[2];
        return out;
    }

    const Axis& GetAxis(int i) const { return m_axes[static_cast<std::size_t>(i)]; }

private:
    std::array<Axis, 3> m_axes;
};

} // namespace Tarvex::Util
