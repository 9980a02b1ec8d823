#include "vistane/core/view/Navigation.h"

#include "vistane/core/view/ViewMath.h"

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
    viewChanged = true;
    zoomPending = true;
    if (zoom >= kMaxZoom)
    {
        return false;
    }
    const double next = forward ? zoom * 0.9 : zoom / 0.9;
    if (next <= kMinZoom)
    {
        return false;
    }
    zoom = next > kMaxZoom ? kMaxZoom : next;
    return true;
}

void CNavigation::ZoomAndPositionForLegend(bool legendOption, int width, IPanProjection& projection)
{
    if (width <= 90)
    {
        return;
    }
    const double ratio = (width - 90) * 0.8 / width;
    // The zoom factor scales the view volume (the projection spans zoom x size / 250), so
    // room for the legend comes from a larger factor: the picture shrinks by the ratio.
    if (legendOption && legendPanOffset == 0)
    {
        legendPanOffset = -90;
        SetZoom(zoom / ratio);
        const Vec3<float> d = projection.PanVector(0, 0, -90, 0);
        if (std::isfinite(d.x))
        {
            pan.x += d.x;
        }
    }
    else if (!legendOption && legendPanOffset != 0)
    {
        SetZoom(zoom * ratio);
        const Vec3<float> d = projection.PanVector(0, 0, 90, 0);
        if (std::isfinite(d.x))
        {
            pan.x += d.x;
        }
        legendPanOffset = 0;
    }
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
