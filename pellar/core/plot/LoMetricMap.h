#pragma once

// The fixed mapping of the plot: one logical unit is 0.1 mm and y grows upwards, while device
// pixels grow downwards from the top left. The window origin is the logical point shown at the
// viewport origin (the device point (0, 0) less the scroll position).

#include "pellar/core/draw/Painter.h"

#include <cmath>

namespace Tarvex::Plot
{

struct CLoMetricMap
{
    double pixelsPerInchX = 96.0;
    double pixelsPerInchY = 96.0;
    Draw::SPoint windowOrigin;   // logical
    Draw::SPoint viewportOrigin; // device

    double Kx() const { return pixelsPerInchX / 254.0; }
    double Ky() const { return pixelsPerInchY / 254.0; }

    Draw::SPoint LPtoDP(Draw::SPoint p) const
    {
        return {static_cast<int>(std::lround((p.x - windowOrigin.x) * Kx())) + viewportOrigin.x,
                static_cast<int>(std::lround((windowOrigin.y - p.y) * Ky())) + viewportOrigin.y};
    }
    Draw::SPoint DPtoLP(Draw::SPoint p) const
    {
        return {static_cast<int>(std::lround((p.x - viewportOrigin.x) / Kx())) + windowOrigin.x,
                windowOrigin.y - static_cast<int>(std::lround((p.y - viewportOrigin.y) / Ky()))};
    }
    Draw::SRect LPtoDP(const Draw::SRect& r) const
    {
        const Draw::SPoint a = LPtoDP(Draw::SPoint{r.left, r.top});
        const Draw::SPoint b = LPtoDP(Draw::SPoint{r.right, r.bottom});
        return {a.x, a.y, b.x, b.y};
    }
    Draw::SRect DPtoLP(const Draw::SRect& r) const
    {
        const Draw::SPoint a = DPtoLP(Draw::SPoint{r.left, r.top});
        const Draw::SPoint b = DPtoLP(Draw::SPoint{r.right, r.bottom});
        return {a.x, a.y, b.x, b.y};
    }
    // Sizes carry no origin and keep their sign.
    int SizeLPtoDPX(int v) const { return static_cast<int>(std::lround(v * Kx())); }
    int SizeLPtoDPY(int v) const { return static_cast<int>(std::lround(v * Ky())); }
    int SizeDPtoLPX(int v) const { return static_cast<int>(std::lround(v / Kx())); }
    int SizeDPtoLPY(int v) const { return static_cast<int>(std::lround(v / Ky())); }
};

} // namespace Tarvex::Plot
