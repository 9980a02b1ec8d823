#pragma once

// The plan sketch of a polyline's points, as numbers: the logical frame, the scale that makes
// the points fill it and where each point lands, so that the dialog only draws.

#include "tvdata/geometry/Vec.h"

#include <vector>

namespace Groundel::Dialogs
{

struct SSketchPoint
{
    int x;
    int y;
};

class CPolylineSketch
{
public:
    static constexpr double kMargin = 0.2;

    // A frame of w by h pixels and the points in metres (z is not drawn).
    CPolylineSketch(int w, int h, const std::vector<Vec3<double>>& points);

    // Logical extents of the frame and the scale from metres to logical units.
    double X() const { return m_X; }
    double Y() const { return m_Y; }
    double Scale() const { return m_scale; }
    double CentreX() const { return m_cx; }
    double CentreY() const { return m_cy; }
    double RangeX() const { return m_rangeX; }
    double RangeY() const { return m_rangeY; }

    // Logical position of a point (y grows upwards), clamped to what an int holds.
    SSketchPoint Logical(double x, double y) const;
    // Device pixel of a logical position: the frame's centre is the origin and logical y
    // grows upwards.
    SSketchPoint Device(SSketchPoint logical) const;
    // Device length of a logical length.
    int DeviceLength(double logical) const;
    // Whether the axes x = 0 and y = 0 fall inside the frame.
    bool ShowsYAxis() const;
    bool ShowsXAxis() const;

private:
    int m_w;
    int m_h;
    double m_X;
    double m_Y;
    double m_scale = 1.0;
    double m_cx = 0.0;
    double m_cy = 0.0;
    double m_rangeX = 0.0;
    double m_rangeY = 0.0;
    double m_devPerLogical = 1.0;
};

} // namespace Groundel::Dialogs
