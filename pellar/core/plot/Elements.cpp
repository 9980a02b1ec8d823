/*
 * Builds and paints small plot figures through the painter they are given. Constructors store the
 * geometry, mostly as a bounding rectangle, and Draw turns it into painter calls, with the kind
 * number choosing the variant. Points and lines share DrawSymbol for their marks, and a rectangle
 * of kind 2 builds temporary lines to place its crosses. The median steers how a line spreads its
 * divisions, so the constructors with geometry set it to 0.5, which means even spacing.
 */
#include "pellar/core/plot/Elements.h"

#include <cmath>

namespace Tarvex::Data
{
using Tarvex::Draw::IPainter;
using Tarvex::Draw::SPoint;
using Tarvex::Draw::SRect;

void GElement::Draw(IPainter&) const {}

void GElement::DrawSymbol(IPainter& dc, SPoint p, int kind)
{
    // Both axes start from the vertical resolution, so a symbol spans the same number of device
    // pixels each way: 9 at 96 pixels per inch.
    const int sx = dc.DeviceToLogicalX(dc.PixelsPerInchY() / 10);
    const int sy = dc.DeviceToLogicalY(dc.PixelsPerInchY() / 10);
    const int h = sx / 2, v = sy / 2;
    switch (kind)
    {
    case 0:
    {
        // One device pixel more at the far ends, so that the end pixel is drawn.
        const int c = (254 + dc.PixelsPerInchX() - 1) / dc.PixelsPerInchX();
        const int d = (254 + dc.PixelsPerInchY() - 1) / dc.PixelsPerInchY();
        dc.Line({p.x - 10, p.y + 10}, {p.x + 10 + c, p.y - 10 - d});
        dc.Line({p.x - 10, p.y - 10}, {p.x + 10 + c, p.y + 10 + d});
        break;
    }
    case 1:
        dc.Polyline({p, {p.x - h, p.y}, {p.x - h, p.y + 2 * sy}});
        // Adding sx to the left end keeps the full width when halving dropped a unit: for sx = 25
        // the offsets run from -24 to 1.
        dc.Line({p.x - 2 * h, p.y + 2 * sy}, {p.x - 2 * h + sx, p.y + 2 * sy});
        break;
    case 2:
    {
        const int dx = dc.DeviceToLogicalX(dc.PixelsPerInchY() / 15), dy = dc.DeviceToLogicalY(dc.PixelsPerInchY() / 15);
        dc.Rectangle({p.x - dx, p.y + dy, p.x + dx, p.y - dy});
        break;
    }
    case 3:
        // A triangle standing on p. For sx = 25 the x offsets are 0, -12, 13 and 1, so the outline
        // closes to within one unit.
        dc.Polyline({p, {p.x - h, p.y + sy}, {p.x - h + sx, p.y + sy}, {p.x - 2 * h + sx, p.y}});
        break;
    case 4:
        // Two strokes opening to the right of p, which lines of kind 1 and 8 use as an arrowhead
        // at their start.
        dc.Line(p, {p.x + sx, p.y - v});
        dc.Line(p, {p.x + sx, p.y + v});
        break;
    case 5:
    {
        const int dx = dc.DeviceToLogicalX(dc.PixelsPerInchY() / 60), dy = dc.DeviceToLogicalY(dc.PixelsPerInchY() / 60);
        dc.Ellipse({p.x - dx, p.y + dy, p.x + dx, p.y - dy});
        break;
    }
    default:
        break;
    }
}

GPoint::GPoint(SPoint pt, int kind, int user1, int user2) : m_pt(pt)
{
    m_rectBound = {pt.x, pt.y, pt.x, pt.y};
    m_nKind = kind;
    m_nUser1 = user1;
    m_nUser2 = user2;
    m_fMedian = 0.5f;
}

GPoint& GPoint::operator=(const GPoint& o)
{
    AssignKeepingSelection(o);
    m_pt = o.m_pt;
    return *this;
}

void GPoint::Draw(IPainter& dc) const { DrawSymbol(dc, m_pt, m_nKind); }

GLine::GLine(SPoint start, SPoint end, int divisions, int kind, int user1, int user2)
    : m_ptStart(start), m_ptEnd(end), m_nDivisions(divisions)
{
    // Kept in the order given, not normalised, so left may exceed right when the line runs
    // backwards.
    m_rectBound = {start.x, start.y, end.x, end.y};
    m_nKind = kind;
    m_nUser1 = user1;
    m_nUser2 = user2;
    m_fMedian = 0.5f;
}

GLine& GLine::operator=(const GLine& o)
{
    AssignKeepingSelection(o);
    m_ptStart = o.m_ptStart;
    m_ptEnd = o.m_ptEnd;
    m_nDivisions = o.m_nDivisions;
    return *this;
}

std::vector<SPoint> GLine::DivisionPoints() const
{
    std::vector<SPoint> out;
    const int n = m_nDivisions;
    if (n <= 0)
        return out;
    const double dx = static_cast<double>(m_ptEnd.x - m_ptStart.x) / n;
    const double dy = static_cast<double>(m_ptEnd.y - m_ptStart.y) / n;
    if (std::abs(m_fMedian - 0.5f) <= 1e-4f)
    {
        // Each mark is measured from the start, so truncation does not add up. The last one falls
        // on the end, or within a unit of it.
        for (int i = 1; i <= n; ++i)
            out.push_back({m_ptStart.x + static_cast<int>(i * dx), m_ptStart.y + static_cast<int>(i * dy)});
        return out;
    }
    if (n < 2)
        return out;
    // A median above one half is handled as its mirror image: the steps are then walked from the
    // end, and the points come out in that order.
    const bool fromStart = m_fMedian < 0.5f;
    const float m = fromStart ? m_fMedian : 1.0f - m_fMedian;
    const float A = (1.0f - 2.0f * m) / (n * n / 4.0f);
    const float B = (1.0f - A * n * (n - 1) / 2.0f) / n;
    SPoint pos = fromStart ? m_ptStart : m_ptEnd;
    const SPoint v = fromStart ? SPoint{m_ptEnd.x - m_ptStart.x, m_ptEnd.y - m_ptStart.y}
                               : SPoint{m_ptStart.x - m_ptEnd.x, m_ptStart.y - m_ptEnd.y};
    // The n-th step would only reach the far end, so it is left out, unlike in the even case.
    for (int i = 1; i <= n - 1; ++i)
    {
        const float step = B + (i - 1) * A;
        pos.x += static_cast<int>(step * v.x);
        pos.y += static_cast<int>(step * v.y);
        out.push_back(pos);
    }
    return out;
}

void GLine::Draw(IPainter& dc) const
{
    if (m_nKind != 5 && m_nKind != 6)
        dc.Line(m_ptEnd, m_ptStart);
    if (m_nKind == 6)
    {
        const int n = m_nDivisions;
        if (n <= 0)
            return;
        // The absolute width makes the teeth advance to the right from the start even if the end
        // lies to its left.
        const double w = std::abs(static_cast<double>(m_ptEnd.x - m_ptStart.x) / n);
        const double dy = static_cast<double>(m_ptEnd.y - m_ptStart.y) / n;
        SPoint c = m_ptStart;
        SPoint current = m_ptStart;
        for (int i = 1; i <= n; ++i)
        {
            const SPoint mid{c.x + static_cast<int>(w / 2), c.y + static_cast<int>(w / 2)};
            const SPoint far{c.x + static_cast<int>(w), c.y};
            dc.Line(current, mid);
            dc.Line(mid, far);
            // The next tooth starts its stroke here rather than at c, so the zigzag stays joined
            // when c moves by the slope or by truncation.
            current = far;
            c = {m_ptStart.x + static_cast<int>(i * w), m_ptStart.y + static_cast<int>(i * dy)};
        }
        return;
    }
    if (m_nKind == 1 || m_nKind == 8)
    {
        DrawSymbol(dc, m_ptStart, 4);
        return;
    }
    if (m_nKind == 7)
        return;
    // Kind 5 gets here without a base line, leaving the crosses alone.
    DrawSymbol(dc, m_ptStart, 0);
    for (const SPoint& p : DivisionPoints())
        DrawSymbol(dc, p, 0);
}

GRectangle::GRectangle(SPoint p1, SPoint p2, int columns, int rows, int user1, int user2)
    : m_nColumns(columns), m_nRows(rows)
{
    m_rectBound = SRect{p1.x, p1.y, p2.x, p2.y}.Normalised();
    m_nUser1 = user1;
    m_nUser2 = user2;
    m_fMedian = 0.5f;
}

GRectangle& GRectangle::operator=(const GRectangle& o)
{
    AssignKeepingSelection(o);
    m_nColumns = o.m_nColumns;
    m_nRows = o.m_nRows;
    return *this;
}

void GRectangle::Draw(IPainter& dc) const
{
    const SRect& r = m_rectBound;
    if (m_nKind != 2)
    {
        dc.Rectangle(r);
        for (int i = 1; i < m_nColumns; ++i)
        {
            // Multiplying before dividing keeps the rules spread over the whole width: 100 units
            // in 3 columns give 33 and 66. With no columns the loop does not run, so nothing is
            // divided by zero.
            const int x = r.left + (r.right - r.left) * i / m_nColumns;
            dc.Line({x, r.top}, {x, r.bottom});
        }
        for (int j = 1; j < m_nRows; ++j)
        {
            const int y = r.bottom + (r.top - r.bottom) * j / m_nRows;
            dc.Line({r.left, y}, {r.right, y});
        }
        return;
    }
    for (int i = 0; i < m_nColumns; ++i)
    {
        const int x = r.left + (r.right - r.left) * i / m_nColumns;
        // Kind 5 draws crosses only, from the top down to the bottom edge. The columns start at
        // the left edge and stop one short of the right edge.
        GLine column({x, r.top}, {x, r.bottom}, m_nRows, 5, m_nUser1, m_nUser2);
        column.Draw(dc);
    }
}

GCircle::GCircle(SPoint centre, SPoint onCircle, int user1, int user2)
{
    const double dx = onCircle.x - centre.x, dy = onCircle.y - centre.y;
    // The radius is truncated: offsets of 10 and 10 give 14. The square around the centre then
    // holds the whole circle, which is why assignment copies nothing beyond the base.
    const int r = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    m_rectBound = {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
    m_crColour = 0x00FF00;
    m_nUser1 = user1;
    m_nUser2 = user2;
    m_fMedian = 0.5f;
}

GCircle& GCircle::operator=(const GCircle& o)
{
    AssignKeepingSelection(o);
    return *this;
}

void GCircle::Draw(IPainter& dc) const { dc.Ellipse(m_rectBound); }

GPolygon::GPolygon(SPoint p1, SPoint p2, int user1, int user2)
{
    // Only the bounds are set; Draw paints nothing until m_points holds at least two points.
    m_rectBound = SRect{p1.x, p1.y, p2.x, p2.y}.Normalised();
    m_nUser1 = user1;
    m_nUser2 = user2;
    m_fMedian = 0.5f;
}

GPolygon::GPolygon(std::vector<SPoint> points, int user1, int user2) : m_points(std::move(points))
{
    m_nUser1 = user1;
    m_nUser2 = user2;
    m_fMedian = 0.5f;
}

GPolygon& GPolygon::operator=(const GPolygon& o)
{
    AssignKeepingSelection(o);
    m_points = o.m_points;
    return *this;
}

void GPolygon::Draw(IPainter& dc) const
{
    // Two points make a plain line, and fewer draw nothing.
    if (m_points.size() == 2)
        dc.Line(m_points[0], m_points[1]);
    else if (m_points.size() > 2)
        dc.Polygon(m_points);
}

} // namespace Tarvex::Data
