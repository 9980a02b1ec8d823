#include "vistane/core/view/Navigation.h"

#include "vistane/core/view/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace Vistane
{

void CNavigation::LButtonDown(int x, int y)
{
    lastX = downX = x;
    lastY = downY = y;
    leftDown = true;
}

bool CNavigation::LButtonUp()
{
    leftDown = false;
    const bool repaint = ghost;
    ghost = false;
    return repaint;
}

void CNavigation::MButtonDown(int x, int y)
{
    lastX = x;
    lastY = y;
}

void CNavigation::MButtonUp()
{
    ghost = false;
}

bool CNavigation::AddPan(const Vec3<float>& d)
{
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
    {
        return false;
    }
    pan += Vec3<double>(d);
    return true;
}

CNavigation::EAction CNavigation::MouseMove(int x, int y, const SMouseState& mouse, IPanProjection& projection)
{
    if (mouse.middle || (mouse.shift && mouse.left))
    {
        const Vec3<float> d = projection.PanVector(lastX, lastY, x, y);
        ghost = true;
        AddPan(d);
        lastX = x;
        lastY = y;
        viewChanged = true;
        return kPanned;
    }
    if (!mouse.left)
    {
        return kNone;
    }
    if (mouse.ctrl)
    {
        // Upwards of where the button went down zooms in.
        WheelStep(y < downY);
        return kZoomed;
    }
    if (!leftDown)
    {
        return kNone;
    }
    viewChanged = true;
    if (cursorMode != kRotate)
    {
        return kDragged;
    }
    ghost = true;
    // Whole degrees from moves of more than 2 pixels; smaller moves add up until they count.
    rotation.x += (y - lastY) / 3;
    rotation.z += (x - lastX) / 3;
    if (std::abs(x - lastX) > 2)
    {
        lastX = x;
    }
    if (std::abs(y - lastY) > 2)
    {
        lastY = y;
    }
    return kRotated;
}

bool CNavigation::WheelStep(bool forward)
{
    return WheelTurn(forward ? 1.0 : -1.0);
}

bool CNavigation::WheelTurn(double notches)
{
    if (!std::isfinite(notches) || notches == 0.0)
    {
        return false;
    }
    viewChanged = true;
    zoomPending = true;
    if (zoom >= kMaxZoom)
    {
        return false;
    }
    const double next = zoom * std::pow(0.9, notches);
    if (!(next > kMinZoom))
    {
        return false;
    }
    // The last step below the top may carry the zoom past it; from there the wheel stops.
    zoom = next;
    return true;
}

SMatrix4 SLegendFit::Matrix(int width) const
{
    SMatrix4 m;
    if (!active || width <= 0)
    {
        return m;
    }
    // Normalised device x' = scale x + shift, y' = scale y; written for clip coordinates so a
    // perspective projection is moved the same way.
    m.m[0] = scale;
    m.m[5] = scale;
    m.m[12] = (centreX - width / 2.0) * 2.0 / width;
    return m;
}

SLegendFit LegendFit(int width, int legendWidth, double modelRadius)
{
    // A margin between the model and the panel, so lines do not run into its edge.
    constexpr double kMargin = 10.0;
    // Below this the panel leaves no room worth drawing into: the picture keeps the window.
    constexpr double kLeastRoom = 50.0;
    SLegendFit fit;
    const double room = width - legendWidth - kMargin;
    if (width <= 0 || legendWidth <= 0 || room < kLeastRoom || !std::isfinite(modelRadius) || modelRadius <= 0.0)
    {
        return fit;
    }
    const double middle = width / 2.0;
    if (middle + modelRadius <= room)
    {
        return fit; // clear of the panel already
    }
    fit.active = true;
    fit.scale = std::min(1.0, room / (2.0 * modelRadius));
    fit.centreX = std::min(middle, room - fit.scale * modelRadius);
    return fit;
}

bool CNavigation::ZoomAndPositionForLegend(bool legendOption, int width, int legendWidth, double modelRadius)
{
    const SLegendFit fit = legendOption ? LegendFit(width, legendWidth, modelRadius) : SLegendFit{};
    if (fit == legendFit)
    {
        return false;
    }
    legendFit = fit;
    return true;
}

bool CNavigation::StandardView(int command)
{
    switch (command)
    {
    case kViewX: rotation = {-90, 0, -90}; break;
    case kViewY: rotation = {-90, 0, 180}; break;
    case kViewZ: rotation = {0, 0, 0}; break;
    case kIsometric: rotation = {-70, 0, 45}; break;
    default: return false;
    }
    viewChanged = true;
    return true;
}

bool CNavigation::KeyDown(int keyCode)
{
    if (keyCode == 90 || keyCode == 122)
    {
        zoom = 1.0;
        return true;
    }
    return false;
}

void CNavigation::ScaleToFit()
{
    pan = {0, 0, 0};
    zoom = 1.0;
}

void CNavigation::SetZoom(double z)
{
    zoom = ClampZoom(z);
}

} // namespace Vistane
