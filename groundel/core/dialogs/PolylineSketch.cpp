/*
 * Fits a polyline's plan view into a pixel frame in two steps: metres to integer logical units,
 * then logical units to device pixels. The constructor fixes the centre and both scales once, and
 * the const methods only apply them. One scale serves both directions, so shapes keep their
 * proportions.
 */
#include "groundel/core/dialogs/PolylineSketch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Groundel::Dialogs
{

namespace
{

constexpr double kTiny = 1e-10;

int ClampToInt(double v)
{
    if (std::isnan(v))
    {
        return 0;
    }
    // Far points still draw (off the frame) without overflowing the conversion.
    constexpr double limit = 1e9;
    return static_cast<int>(std::lround(std::clamp(v, -limit, limit)));
}

} // namespace

CPolylineSketch::CPolylineSketch(int w, int h, const std::vector<Vec3<double>>& points)
    : m_w(std::max(1, w)), m_h(std::max(1, h)), m_X(10.0 * m_w), m_Y(10.0 * m_h)
{
    double xmin = std::numeric_limits<double>::max();
    double ymin = std::numeric_limits<double>::max();
    double xmax = std::numeric_limits<double>::lowest();
    double ymax = std::numeric_limits<double>::lowest();
    for (const auto& p : points)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            continue;
        }
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // No finite point leaves the start values crossed; a zero extent then becomes -1 to 1 below,
    // so neither range is zero when the scale divides by it.
    if (xmin > xmax)
    {
        xmin = xmax = ymin = ymax = 0.0;
    }
    const double rx = xmax - xmin;
    const double ry = ymax - ymin;
    if (rx < kTiny && ry < kTiny)
    {
        xmin -= 1;
        xmax += 1;
        ymin -= 1;
        ymax += 1;
    }
    else if (rx < kTiny)
    {
        // A vertical line borrows its height as width, centred on its x.
        xmin -= ry / 2;
        xmax += ry / 2;
    }
    else if (ry < kTiny)
    {
        ymin -= rx / 2;
        ymax += rx / 2;
    }
    m_rangeX = xmax - xmin;
    m_rangeY = ymax - ymin;
    m_cx = (xmin + xmax) / 2;
    m_cy = (ymin + ymax) / 2;
    // The tighter direction decides: a 200 by 100 frame (2000 by 1000 logical) with a 10 by 10 m
    // extent gives min(200, 100) = 100 units per metre.
    m_scale = std::min(m_X / m_rangeX, m_Y / m_rangeY);
    // Isotropic mapping of the window ((1 + m) X, (1 + m) Y) into the viewport (w, h).
    m_devPerLogical = std::min(m_w / ((1 + kMargin) * m_X), m_h / ((1 + kMargin) * m_Y));
}

SSketchPoint CPolylineSketch::Logical(double x, double y) const
{
    return {ClampToInt((x - m_cx) * m_scale), ClampToInt((y - m_cy) * m_scale)};
}

SSketchPoint CPolylineSketch::Device(SSketchPoint logical) const
{
    return {ClampToInt(m_w / 2.0 + logical.x * m_devPerLogical), ClampToInt(m_h / 2.0 - logical.y * m_devPerLogical)};
}

int CPolylineSketch::DeviceLength(double logical) const
{
    return std::max(1, ClampToInt(logical * m_devPerLogical));
}

bool CPolylineSketch::ShowsYAxis() const
{
    // The margin counts as inside, hence half of 1.2 times the extent.
    return std::abs((0.0 - m_cx) * m_scale) <= (1 + kMargin) * m_X / 2;
}

bool CPolylineSketch::ShowsXAxis() const
{
    return std::abs((0.0 - m_cy) * m_scale) <= (1 + kMargin) * m_Y / 2;
}

} // namespace Groundel::Dialogs
