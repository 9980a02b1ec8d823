/*
 * Holds the view's matrix arithmetic and the small numeric rules around it. Matrices are
 * column-major and multiply column vectors, so in a product the rightmost factor acts first.
 * ProjectionFor and ModelViewFor build the two matrices; Project and UnProject carry points
 * between model and window through them, and the pan and wheel functions are built on that pair.
 * Window y grows upwards while mouse y grows downwards, so the functions that take mouse positions
 * flip y themselves. Nothing is kept between calls, and failures come back as false, an empty
 * optional, NaN or a fallback value.
 */
#include "vistane/core/view/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

namespace Vistane
{

SMatrix4 SMatrix4::Translation(double x, double y, double z)
{
    SMatrix4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

// Turns about any axis through the origin, which need not be a unit vector. A zero axis has no
// direction to normalise, so it gives no rotation instead of dividing by zero.
SMatrix4 SMatrix4::Rotation(double degrees, double x, double y, double z)
{
    const double len = std::sqrt(x * x + y * y + z * z);
    SMatrix4 r;
    if (len == 0.0)
    {
        return r;
    }
    x /= len, y /= len, z /= len;
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double t = 1.0 - c;
    // Each line of four is a column. At 90 degrees about z the first is (0, 1, 0, 0), so x turns
    // into y.
    r.m = {x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0,
           x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
           x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
           0,                 0,                 0,                 1};
    return r;
}

// Opposite bounds must differ, as each pair's difference is a divisor. Depth runs from -1 at eye z
// = -n to 1 at eye z = -f.
SMatrix4 SMatrix4::Ortho(double l, double r, double b, double t, double n, double f)
{
    SMatrix4 o;
    o.m = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
           -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    return o;
}

SMatrix4 SMatrix4::Perspective(double fovy, double aspect, double zNear, double zFar)
{
    // Dividing by 360 halves the angle and converts it to radians in one go, since fovy is the
    // full vertical angle in degrees.
    const double f = 1.0 / std::tan(fovy * std::numbers::pi / 360.0);
    SMatrix4 p;
    // The -1 puts the negated eye z into clip w; dividing by that in Project is what makes distant
    // things smaller.
    p.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
           0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
    return p;
}

SMatrix4 operator*(const SMatrix4& a, const SMatrix4& b)
{
    SMatrix4 r;
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 4; ++row)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                sum += a.m[static_cast<std::size_t>(k * 4 + row)] * b.m[static_cast<std::size_t>(c * 4 + k)];
            }
            r.m[static_cast<std::size_t>(c * 4 + row)] = sum;
        }
    }
    return r;
}

// Works on a copy and writes `out` only at the end, so a failure leaves `out` as it was and `out`
// may be this same matrix.
bool SMatrix4::Invert(SMatrix4& out) const
{
    // Gauss-Jordan with partial pivoting on a row-major copy.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            a[r][c] = m[static_cast<std::size_t>(c * 4 + r)];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
        {
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
            {
                pivot = r;
            }
        }
        // Only an exact zero or a non-finite pivot is refused; there is no tolerance, so a nearly
        // singular matrix still gives a result, with large entries.
        if (a[pivot][c] == 0.0 || !std::isfinite(a[pivot][c]))
        {
            return false;
        }
        if (pivot != c)
        {
            for (int k = 0; k < 8; ++k)
            {
                std::swap(a[c][k], a[pivot][k]);
            }
        }
        // Copied first because the loop overwrites a[c][c] itself; the same goes for `f` below.
        const double d = a[c][c];
        for (int k = 0; k < 8; ++k)
        {
            a[c][k] /= d;
        }
        for (int r = 0; r < 4; ++r)
        {
            if (r != c && a[r][c] != 0.0)
            {
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                {
                    a[r][k] -= f * a[c][k];
                }
            }
        }
    }
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            out.m[static_cast<std::size_t>(c * 4 + r)] = a[r][c + 4];
        }
    }
    return true;
}

namespace
{
// `in` and `out` must be different arrays, as out[r] is written while later rows still read all of
// `in`.
void Transform(const SMatrix4& m, const double in[4], double out[4])
{
    for (int r = 0; r < 4; ++r)
    {
        out[r] = 0.0;
        for (int c = 0; c < 4; ++c)
        {
            out[r] += m.m[static_cast<std::size_t>(c * 4 + r)] * in[c];
        }
    }
}
} // namespace

// Gives window coordinates with depth 0 at the near plane and 1 at the far one. Only w = 0 is
// refused: a point behind the eye has negative w and still gets a position, and points outside the
// viewport are not cut off.
bool Project(const Vec3<double>& obj, const SMatrix4& modelView, const SMatrix4& projection, const SViewport& vp,
             Vec3<double>& window)
{
    const double in[4] = {obj.x, obj.y, obj.z, 1.0};
    double eye[4];
    double clip[4];
    Transform(modelView, in, eye);
    Transform(projection, eye, clip);
    if (clip[3] == 0.0)
    {
        return false;
    }
    const double nx = clip[0] / clip[3];
    const double ny = clip[1] / clip[3];
    const double nz = clip[2] / clip[3];
    window = {vp.x + (nx * 0.5 + 0.5) * vp.width, vp.y + (ny * 0.5 + 0.5) * vp.height, nz * 0.5 + 0.5};
    return true;
}

bool UnProject(const Vec3<double>& window, const SMatrix4& modelView, const SMatrix4& projection,
               const SViewport& vp, Vec3<double>& obj)
{
    SMatrix4 inverse;
    if (vp.width == 0 || vp.height == 0 || !(projection * modelView).Invert(inverse))
    {
        return false;
    }
    // Undoes the viewport step of Project: in a viewport 800 wide starting at 0, window x = 600
    // becomes 0.5.
    const double in[4] = {(window.x - vp.x) / vp.width * 2.0 - 1.0, (window.y - vp.y) / vp.height * 2.0 - 1.0,
                          window.z * 2.0 - 1.0, 1.0};
    double out[4];
    Transform(inverse, in, out);
    if (out[3] == 0.0)
    {
        return false;
    }
    obj = {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    return true;
}

// A smaller zoom value magnifies, because it narrows the visible extent or the viewing angle.
SMatrix4 ProjectionFor(bool perspective, double zoom, int width, int height)
{
    if (perspective)
    {
        const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
        return SMatrix4::Perspective(40.0 * zoom, aspect, 1.0, 500.0) * SMatrix4::Translation(0, 0, -5);
    }
    // Width and height share one divisor, so the scale is 125 / zoom pixels per unit whatever the
    // window size: at zoom 1 a 500 pixel window shows 4 units.
    const double hw = zoom * width / 250.0;
    const double hh = zoom * height / 250.0;
    return SMatrix4::Ortho(-hw, hw, -hh, hh, -50.0, 50.0);
}

double HomeRadiusPixels(bool perspective, int width, int height, double radius)
{
    if (width <= 0 || height <= 0 || !std::isfinite(radius) || radius <= 0.0)
    {
        return 0.0;
    }
    const SMatrix4 projection = ProjectionFor(perspective, 1.0, width, height);
    const SViewport vp{0, 0, width, height};
    if (perspective)
    {
        // Seen from the eye 5 units away, a ball's outline is wider than its radius at the
        // centre's depth: the length at that depth that meets the outline's tangent.
        constexpr double kEyeDistance = 5.0;
        // The eye distance must match the -5 translation in ProjectionFor. The cap keeps the root
        // below positive for a ball that reaches or encloses the eye, which has no tangent.
        const double sine = std::min(radius / kEyeDistance, 0.95);
        // This is distance times the tangent of the outline's angle: radius 3 gives sine 0.6 and a
        // length of 3.75.
        radius = kEyeDistance * sine / std::sqrt(1.0 - sine * sine);
    }
    Vec3<double> centre;
    Vec3<double> side;
    if (!Project({0, 0, 0}, SMatrix4::Identity(), projection, vp, centre) ||
        !Project({radius, 0, 0}, SMatrix4::Identity(), projection, vp, side))
    {
        return 0.0;
    }
    return std::abs(side.x - centre.x);
}

// Points are first shifted by `centreTranslation`, then turned about z, y and x, and panned last.
// Being outermost, the pan moves along the view's axes however the model is turned.
SMatrix4 ModelViewFor(const Vec3<double>& pan, const Vec3<double>& rotation, const Vec3<double>& centreTranslation)
{
    return SMatrix4::Translation(pan.x, pan.y, pan.z) * SMatrix4::Rotation(rotation.x, 1, 0, 0) *
           SMatrix4::Rotation(rotation.y, 0, 1, 0) * SMatrix4::Rotation(rotation.z, 0, 0, 1) *
           SMatrix4::Translation(centreTranslation.x, centreTranslation.y, centreTranslation.z);
}

// `rotation` must be the one `modelView` was built with. If either point cannot be unprojected the
// result stays NaN, which CNavigation::AddPan recognises and drops.
Vec3<float> PanVector(int fromX, int fromY, int toX, int toY, const SMatrix4& modelView, const SMatrix4& projection,
                      const SViewport& vp, const Vec3<double>& rotation)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec3<float> result(nan, nan, nan);
    // Undoing the turns in reverse order leaves a pure translation, so the difference of two
    // unprojected points comes out in the same axes as the pan.
    const SMatrix4 unrotated = modelView * SMatrix4::Rotation(-rotation.z, 0, 0, 1) *
                               SMatrix4::Rotation(-rotation.y, 0, 1, 0) * SMatrix4::Rotation(-rotation.x, 1, 0, 0);
    Vec3<double> from;
    Vec3<double> to;
    if (UnProject({double(fromX), double(vp.height - fromY - 1), 0.0}, unrotated, projection, vp, from) &&
        UnProject({double(toX), double(vp.height - toY - 1), 0.0}, unrotated, projection, vp, to))
    {
        result = Vec3<float>(to - from);
    }
    return result;
}

// A cursor position has no depth, so it borrows that of `centre`: the result is the model point
// under the cursor in the plane through `centre` facing the viewer.
std::optional<Vec3<double>> WheelTarget(int cursorX, int cursorY, const Vec3<double>& centre,
                                        const SMatrix4& modelView, const SMatrix4& projection, const SViewport& vp)
{
    Vec3<double> c;
    Vec3<double> p;
    if (!Project(centre, modelView, projection, vp, c) || !std::isfinite(c.z) ||
        !UnProject({double(cursorX), double(vp.height - cursorY - 1), c.z}, modelView, projection, vp, p) ||
        !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    {
        return std::nullopt;
    }
    return p;
}

// Returns the step to add to the pan so that `target` lands under the cursor. The matrices must be
// those after a zoom change; with the ones WheelTarget used, the target is already there and the
// step is about zero.
std::optional<Vec3<double>> PanToKeepUnderCursor(const Vec3<double>& target, int cursorX, int cursorY,
                                                 const SMatrix4& modelView, const SMatrix4& projection,
                                                 const SViewport& vp, const Vec3<double>& rotation)
{
    const SMatrix4 unrotated = modelView * SMatrix4::Rotation(-rotation.z, 0, 0, 1) *
                               SMatrix4::Rotation(-rotation.y, 0, 1, 0) * SMatrix4::Rotation(-rotation.x, 1, 0, 0);
    Vec3<double> w;
    Vec3<double> from;
    Vec3<double> to;
    // Both ends use the target's own depth, so the step slides it sideways without moving it
    // nearer or farther.
    if (!Project(target, modelView, projection, vp, w) || !std::isfinite(w.z) ||
        !UnProject(w, unrotated, projection, vp, from) ||
        !UnProject({double(cursorX), double(vp.height - cursorY - 1), w.z}, unrotated, projection, vp, to))
    {
        return std::nullopt;
    }
    const Vec3<double> d = to - from;
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
    {
        return std::nullopt;
    }
    return d;
}

double ClampZoom(double zoom)
{
    if (std::isnan(zoom))
    {
        return 1.0;
    }
    if (zoom <= kMinZoom)
    {
        // The lower bound itself is excluded, matching WheelTurn, which accepts only values above
        // it; hence the hair added. Zero and negative values carry no usable zoom and reset to 1,
        // as NaN does.
        return zoom > 0.0 ? kMinZoom * 1.000001 : 1.0;
    }
    return zoom > kMaxZoom ? kMaxZoom : zoom;
}

// Counts the decimals needed to show `v`, at most the six that %f prints: 0.25 prints as 0.250000,
// whose last non-zero digit is the second after the point, so 2. Infinity and NaN print without a
// point and give 0.
int SetDecimals(float v)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
    const char* point = std::strchr(text, '.');
    if (!point)
    {
        return 0;
    }
    const long a = point - text;
    long b = -1;
    for (long i = 0; text[i]; ++i)
    {
        if (text[i] >= '1' && text[i] <= '9')
        {
            b = i;
        }
    }
    return b - a > 0 ? static_cast<int>(b - a) : 0;
}

int CountPoints(float level, float a, float b, float c, float d)
{
    // A corner exactly at the level counts as reached. Masks 6 (b and c) and 9 (a and d) are set
    // apart from the other pairs, which share the default.
    const int mask = (a >= level ? 1 : 0) | (b >= level ? 2 : 0) | (c >= level ? 4 : 0) | (d >= level ? 8 : 0);
    switch (mask)
    {
    case 1:
    case 2:
    case 4:
    case 8: return 4;
    case 6:
    case 9: return 8;
    case 15: return 0;
    default: return 6;
    }
}

Colour GetDefaultSequenceColour(int i)
{
    static constexpr Colour colours[] = {Rgb(192, 0, 64), Rgb(128, 0, 128), Rgb(64, 0, 192), Rgb(0, 0, 255),
                                         Rgb(0, 64, 192), Rgb(0, 128, 128), Rgb(0, 192, 64), Rgb(0, 255, 0)};
    return i >= 0 && i < 8 ? colours[i] : Rgb(139, 139, 139);
}

int ComponentFromIndex(int i, int bits, int shift)
{
    static constexpr int one[] = {0, 255};
    static constexpr int two[] = {0, 85, 170, 255};
    static constexpr int three[] = {0, 36, 73, 109, 146, 182, 219, 255};
    // The inner test keeps the shift amount in range for odd `bits`, which end in the default
    // case. With i = 46, bits = 3 and shift = 3 the value is 5, so 182.
    const int value = (i >> shift) & ((1 << (bits > 0 && bits < 8 ? bits : 0)) - 1);
    switch (bits)
    {
    case 1: return one[value];
    case 2: return two[value];
    case 3: return three[value];
    default: return 0;
    }
}

// The order of the points sets the direction: (0,0,0), (1,0,0), (0,1,0) gives +z, and swapping the
// last two gives -z. The length is twice the triangle's area.
Vec3<double> SurfaceNormal(const Vec3<double>& p1, const Vec3<double>& p2, const Vec3<double>& p3)
{
    const Vec3<double> a = p2 - p1;
    const Vec3<double> b = p3 - p1;
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3<double> UnitSurfaceNormal(const Vec3<double>& p1, const Vec3<double>& p2, const Vec3<double>& p3)
{
    Vec3<double> n = SurfaceNormal(p1, p2, p3);
    const double length = n.Length();
    // Points on one line have no normal; the zero vector is returned as it is, so callers cannot
    // count on unit length.
    if (length > 0.0)
        n /= length;
    return n;
}

} // namespace Vistane
