/*
 * Computes and draws the annotations of a plot in logical units, where y grows upwards. A callout
 * is a label plus an arrow: the label text is split into lines and drawn, its longest line is
 * measured on the same painter, and the arrow runs from a corner of that text block to the target.
 * The geometry functions take no painter, so their results depend on their arguments alone.
 */
#include "pellar/core/plot/Primitives.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::Plot
{

std::array<Draw::SPoint, 3> ArrowHead(Draw::SPoint p, Draw::SPoint q, double sX, double sY, double yRange)
{
    // The direction from tail to tip. Offsets under 3 units count as level or upright, so rounding
    // to whole units does not tilt the head.
    double a = 0;
    if (std::abs(p.y - q.y) < 3)
        a = p.x > q.x ? 0.0 : 3.14285714;
    else if (std::abs(p.x - q.x) < 3)
        a = p.y > q.y ? 1.57142857 : -1.57142857;
    else
        a = std::atan2(static_cast<double>(p.y - q.y), static_cast<double>(p.x - q.x));
    const float longest = static_cast<float>(std::max(std::abs(p.y - q.y), std::abs(p.x - q.x)));
    // The head's length in plot units grows with the root of the arrow's longer side and is capped
    // by the y range. With both scales 1, a y range of 3000, tip (400,0) and tail (0,0), L is 0.7
    // * min(100, 80) = 56, W is about 15, and the triangle is (400,0), (344,-15), (344,15). Equal
    // end points give L = 0.
    const double L = 0.7 * std::min(yRange / 30, 4 * std::sqrt(static_cast<double>(longest)) / sX);
    const double W = static_cast<double>(static_cast<float>(std::tan(0.26190476166666665) * L));
    const Draw::SPoint B{p.x - static_cast<int>(static_cast<float>(L * std::cos(a)) * sX),
                         p.y - static_cast<int>(static_cast<float>(L * std::sin(a)) * sY)};
    const int hx = static_cast<int>(W * std::sin(a) * sX);
    const int hy = static_cast<int>(W * std::cos(a) * sY);
    return {p, Draw::SPoint{B.x + hx, B.y - hy}, Draw::SPoint{B.x - hx, B.y + hy}};
}

// Returns at least one line, since empty text gives one empty line. A break at the end adds an
// empty last line.
std::vector<std::string> LabelLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;)
    {
        const std::size_t brk = text.find("\r\n", pos);
        if (brk == std::string::npos)
        {
            lines.push_back(text.substr(pos));
            return lines;
        }
        // A break at the very first character does not start a line of its own.
        if (brk > 0)
            lines.push_back(text.substr(pos, brk - pos));
        pos = brk + 2;
    }
}

// Compares lengths in bytes, not drawn widths; callers measure the returned line themselves.
std::string GetLabelHeightAndWidth(const std::string& text, int& lines, int& width)
{
    const std::vector<std::string> all = LabelLines(text);
    lines = static_cast<int>(all.size());
    std::string longest;
    for (const std::string& line : all)
        if (line.size() > longest.size())
            longest = line;
    width = static_cast<int>(longest.size());
    return longest;
}

void DrawLabel(Draw::IPainter& dc, const std::string& text, Draw::SPoint topLeft)
{
    int lines = 0, width = 0;
    const std::string longest = GetLabelHeightAndWidth(text, lines, width);
    dc.SetTextAlign(Draw::kAlignLeft | Draw::kAlignBottom);
    const int cy = dc.TextExtent(longest).y;
    // Text is aligned by its bottom, so the first line sits one height below the corner: a top of
    // 500 and height 30 give 470, then 440. Empty lines still take their height.
    int y = topLeft.y - cy;
    for (const std::string& line : LabelLines(text))
    {
        if (!line.empty())
            dc.Text({topLeft.x, y}, line);
        y -= cy;
    }
}

void DrawArrow(Draw::IPainter& dc, Draw::SPoint tip, Draw::SPoint tail, double sX, double sY, double yRange)
{
    dc.Line(tip, tail);
    const auto head = ArrowHead(tip, tail, sX, sY, yRange);
    dc.Polygon({head.begin(), head.end()});
}

void DrawHollowRect(Draw::IPainter& dc, Draw::SPoint c, Draw::SPoint o)
{
    dc.Line({c.x, c.y}, {c.x, o.y});
    dc.Line({c.x, o.y}, {o.x, o.y});
    dc.Line({o.x, o.y}, {o.x, c.y});
    dc.Line({o.x, c.y}, {c.x, c.y});
}

Draw::SPoint CalloutAnchor(Draw::SPoint labelPoint, Draw::SPoint target, int cx, int cy, int n)
{
    // A label whose middle lies left of the target is left by its right edge: x 100, width 60 and
    // target 200 give 160.
    const int x = labelPoint.x + cx / 2 < target.x ? labelPoint.x + cx : labelPoint.x;
    const int y = target.y < labelPoint.y + (n * cy) / 2 ? labelPoint.y - n * cy : labelPoint.y;
    return {x, y};
}

void DrawCallout(Draw::IPainter& dc, const std::string& text, Draw::SPoint labelPoint, Draw::SPoint target,
                 double sX, double sY, double yRange)
{
    DrawLabel(dc, text, labelPoint);
    int lines = 0, width = 0;
    const Draw::SPoint extent = dc.TextExtent(GetLabelHeightAndWidth(text, lines, width));
    DrawArrow(dc, target, CalloutAnchor(labelPoint, target, extent.x, extent.y, lines), sX, sY, yRange);
}

} // namespace Tarvex::Plot
