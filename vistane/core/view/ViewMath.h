#pragma once

// The arithmetic of the OpenGL view base that needs no window: matrices, projection and
// unprojection as OpenGL does them, the camera composition, pan vectors, decimals and the
// corner classification of a contour cell. The view feeds these the same matrices it loads
// into OpenGL, so what is tested here is what is drawn.

#include "tvdata/geometry/Vec.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Vistane
{

// A colour packed as red | green << 8 | blue << 16.
using Colour = std::uint32_t;
constexpr Colour Rgb(int r, int g, int b)
{
    return static_cast<Colour>(r & 0xff) | static_cast<Colour>(g & 0xff) << 8 | static_cast<Colour>(b & 0xff) << 16;
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xff); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xff); }

// Column-major 4 x 4 matrix, as glLoadMatrixd takes it.
struct SMatrix4
{
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static SMatrix4 Identity() { return {}; }
    static SMatrix4 Translation(double x, double y, double z);
    // Rotation by `degrees` about the axis (x, y, z), as glRotated.
    static SMatrix4 Rotation(double degrees, double x, double y, double z);
    static SMatrix4 Ortho(double l, double r, double b, double t, double n, double f);
    static SMatrix4 Perspective(double fovyDegrees, double aspect, double zNear, double zFar);
    friend SMatrix4 operator*(const SMatrix4& a, const SMatrix4& b);
    bool Invert(SMatrix4& out) const;
};

struct SViewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// gluProject and gluUnProject; false where the matrices are singular or w is 0.
bool Project(const Vec3<double>& obj, const SMatrix4& modelView, const SMatrix4& projection, const SViewport& vp,
             Vec3<double>& window);
bool UnProject(const Vec3<double>& window, const SMatrix4& modelView, const SMatrix4& projection,
               const SViewport& vp, Vec3<double>& obj);

// The view's projection: perspective with a field of view of 40 x zoom degrees, near 1, far
// 500, pushed back by 5; otherwise an orthographic box where one scaled model unit spans 125
// pixels at zoom 1.
SMatrix4 ProjectionFor(bool perspective, double zoom, int width, int height);

// How many pixels a scaled model length `radius` spans on the screen, from the rotation
// centre sideways, in the home picture (zoom 1, no pan) of a window of that size.
double HomeRadiusPixels(bool perspective, int width, int height, double radius);

// The camera: translate by the pan, rotate about x, then y, then z, translate by the centre
// translation.
SMatrix4 ModelViewFor(const Vec3<double>& pan, const Vec3<double>& rotation, const Vec3<double>& centreTranslation);

// The model-space vector between two client points (y down), both unprojected at window
// depth 0 with the rotation taken out, so that a pan follows the cursor whatever the view's
// angle. NaN components when an unprojection fails.
Vec3<float> PanVector(int fromX, int fromY, int toX, int toY, const SMatrix4& modelView, const SMatrix4& projection,
                      const SViewport& vp, const Vec3<double>& rotation);

// Zooming about the cursor. The target is the model point (axis scale applied) under the
// cursor when the wheel turned, taken at the depth of the rotation centre `centre`, which
// lies inside the picture whatever the model's coordinates; nothing when the unprojection
// fails. Client coordinates have y down.
std::optional<Vec3<double>> WheelTarget(int cursorX, int cursorY, const Vec3<double>& centre,
                                        const SMatrix4& modelView, const SMatrix4& projection, const SViewport& vp);
// The change of pan (rotation taken out, as the pan is kept) that brings `target` back under
// the cursor after the projection changed. Taken at the target's own depth, so that in
// perspective the picture moves as far as the target needs and no further; nothing when a
// projection fails.
std::optional<Vec3<double>> PanToKeepUnderCursor(const Vec3<double>& target, int cursorX, int cursorY,
                                                 const SMatrix4& modelView, const SMatrix4& projection,
                                                 const SViewport& vp, const Vec3<double>& rotation);

// The zoom factor kept where the projection stays finite and invertible: (1e-6, 10000].
// A value that is not a number gives 1.
double ClampZoom(double zoom);
constexpr double kMaxZoom = 10000.0;
constexpr double kMinZoom = 1e-6;

// Decimal places needed to show v: the places up to its last non-zero digit in "%f" form.
int SetDecimals(float v);

// Corner classification of a cell against a level: which of a, b, c, d reach it.
int CountPoints(float level, float a, float b, float c, float d);

Colour GetDefaultSequenceColour(int i);

// Colour component of palette entry i for a channel of `bits` bits at `shift`.
int ComponentFromIndex(int i, int bits, int shift);

// The normal (p2 - p1) x (p3 - p1) of a face, and the same of unit length (unchanged when it
// has none).
Vec3<double> SurfaceNormal(const Vec3<double>& p1, const Vec3<double>& p2, const Vec3<double>& p3);
Vec3<double> UnitSurfaceNormal(const Vec3<double>& p1, const Vec3<double>& p2, const Vec3<double>& p3);

} // namespace Vistane
