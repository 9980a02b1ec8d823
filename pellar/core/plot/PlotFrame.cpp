// The frame around the picture: axes with labels, captions and the scale line, gridlines, and
// the two ruler bands.

#include "pellar/core/plot/PlotGeometry.h"
#include "pellar/core/plot/PlotText.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

namespace Tarvex::Plot
{
namespace
{
constexpr Draw::Colour kGrey = 0x808080;
constexpr Draw::Colour kBlack = 0;
constexpr Draw::Colour kRulerYellow = 0x78DDFF;
constexpr const char* kLabelFace = "Arial";
// Cuts towards zero, so -3.7 becomes -3. There is no range check: the value must fit an int.
int T(double v) { return static_cast<int>(v); }
} // namespace

// The font size counts tenths of a point, 720 to the inch: size 90 at 96 pixels per inch is 12
// pixels. The absolute value drops the sign that the upward logical y axis can bring in.
int CPlotGeometry::LabelFontHeight(const Draw::IPainter& dc) const
{
    const int pixels = static_cast<int>(std::lround(m_nFontSize * dc.PixelsPerInchY() / 720.0));
    return std::abs(dc.DeviceToLogicalY(pixels));
}

void CPlotGeometry::DrawTick(Draw::IPainter& dc, double x, double y, double dx, double dy)
{
    dc.Line({T(x), T(y)}, {T(x - dx), T(y + dy)});
}

int CPlotGeometry::LabelStride(double tickSpacing, int widestLabel)
{
    // A fifth of a label's width clear between neighbours; every other tick at the most.
    constexpr int kMostTicks = 1000;
    // The stride starts at 2 and stays even. With ticks 100 apart and a widest label of 250, the
    // labels need 300, so 2 (200) fails and 4 (400) is taken. The upper bound ends the loop when
    // the spacing is 0.
    int stride = 2;
    while (stride < kMostTicks && tickSpacing * stride < widestLabel * 1.2)
        stride += 2;
    return stride;
}

// Needs the scales and intervals that Prepare leaves behind. The x labels are measured before any
// is drawn, because their stride depends on the widest one. Gridlines come last, over the frame
// and labels.
void CPlotGeometry::DrawAxes(Draw::IPainter& dc)
{
    dc.SetPen({kGrey, 1, Draw::EPenStyle::Solid, {}});
    dc.SetTextColour(kBlack);
    dc.SetBrush({0xFFFFFF, true});
    const Draw::SFont font{kLabelFace, m_nFontSize, 0};
    dc.SetFont(font);
    const double h = LabelFontHeight(dc);
    const double sX = m_look.xScale, sY = m_dYScale;

    m_nXMinL = T(sX * m_look.xMin);
    m_nXMaxL = T(sX * m_look.xMax);
    m_nYMinL = T(sY * m_look.yMin);
    m_nYMaxL = T(sY * m_look.yMax);
    // Logical y grows upwards, so the top edge is the one from yMax.
    m_rectPlotLogical = {m_nXMinL, m_nYMaxL, m_nXMaxL, m_nYMinL};
    dc.Rectangle(m_rectPlotLogical);

    const int y0 = T(sY * m_look.yMin);
    const int figures = m_format.EngSigFig();
    // The threshold for x labels grows with the range: an xMax of 5000 gives at least 5.
    const double xZero = std::max(std::abs(m_look.xMax) * 0.001, m_format.Zero());
    dc.SetTextAlign(Draw::kAlignTop | Draw::kAlignCentre);
    int widest = std::abs(dc.TextExtent(FormatEng(m_look.xMax, figures, xZero)).x);
    // An inner label can be wider than the one at xMax, for example a negative one, so each of
    // them is measured.
    if (m_dXInterval > 0)
        for (double x = m_look.xMin; x < m_look.xMax; x += m_dXInterval)
            widest = std::max(widest, std::abs(dc.TextExtent(FormatEng(x, figures, xZero)).x));
    const int stride = LabelStride(std::abs(sX * m_dXInterval), widest);
    int passes = 0;
    if (m_dXInterval > 0)
        for (double x = m_look.xMin; x < m_look.xMax; x += m_dXInterval, ++passes)
        {
            if (!m_look.grid)
                dc.Line({T(sX * x), y0}, {T(sX * x), y0 - 25});
            if (passes % stride == 0)
                dc.Text({T(sX * x), y0}, FormatEng(x, figures, xZero));
        }
    // After the loop, passes is the position of xMax in the tick count. With 10 ticks before it
    // and a stride of 4, labels stand at 0, 4 and 8 and xMax gets none, since it would crowd its
    // neighbour.
    if (passes % stride == 0)
        dc.Text({T(sX * m_look.xMax), y0}, FormatEng(m_look.xMax, figures, xZero));

    dc.Text({T((m_look.xMin + m_look.xMax) / 2 * sX), T(sY * m_look.yMin - 3 * h)}, m_strXCaption);
    dc.SetTextAlign(Draw::kAlignTop | Draw::kAlignLeft);
    dc.Text({T(sX * m_look.xMin - 2.5 * h), T(sY * m_look.yMin - 2 * h)},
            fmt::sprintf("Scale x 1:%.0f  y 1:%.0f", ScaleDenominator(sX), ScaleDenominator(sY)));

    dc.SetTextAlign(Draw::kAlignBottom | Draw::kAlignRight);
    const int xl = T(sX * m_look.xMin);
    // Starts one interval up, so yMin gets no label here; yMax gets its own after the loop.
    if (m_dYInterval > 0)
        for (double y = m_look.yMin + m_dYInterval; y < m_look.yMax; y += m_dYInterval)
        {
            const int py = T(sY * y);
            if (!m_look.grid)
                dc.Line({xl, py}, {xl - 25, py});
            dc.Text({T(sX * m_look.xMin - h), T(py - h)}, FormatEng(y, figures, m_format.Zero()));
        }
    dc.Text({T(sX * m_look.xMin - h), T(sY * m_look.yMax - h)}, FormatEng(m_look.yMax, figures, m_format.Zero()));

    dc.SetFont({kLabelFace, m_nFontSize, -900});
    dc.SetTextAlign(Draw::kAlignBottom | Draw::kAlignCentre);
    dc.Text({T(sX * m_look.xMin - 6 * h), T((m_look.yMin + m_look.yMax) / 2 * sY)}, m_strYCaption);
    dc.SetFont(font);
    if (m_look.grid)
        DrawGridlines(dc);
}

// Both loops stop short of the maximum, where the frame's own edge already stands. The dotted pen
// is still selected on return.
void CPlotGeometry::DrawGridlines(Draw::IPainter& dc)
{
    dc.SetPen({kGrey, 1, Draw::EPenStyle::Dot, {}});
    const double sX = m_look.xScale, sY = m_dYScale;
    if (m_dXInterval > 0)
        for (double x = m_look.xMin; x < m_look.xMax; x += m_dXInterval)
            dc.Line({T(x * sX), T(sY * m_look.yMax)}, {T(x * sX), T(sY * m_look.yMin)});
    if (m_dYInterval > 0)
        for (double y = m_look.yMin; y < m_look.yMax; y += m_dYInterval)
            dc.Line({T(sX * m_look.xMin), T(y * sY)}, {T(sX * m_look.xMax), T(y * sY)});
}

// Draws the two bands first and the marks after CheckOverlap, which may widen the intervals and
// recount the ticks that both loops use. PrepareRuler must have laid out the plot beforehand.
void CPlotGeometry::DrawRuler(Draw::IPainter& dc)
{
    const Draw::SRect c = m_map.DPtoLP(m_rectClient);
    const Draw::SPoint m{m_map.SizeDPtoLPX(m_sizeRulerMargin.x), m_map.SizeDPtoLPY(m_sizeRulerMargin.y)};
    dc.SetTextColour(kBlack);
    dc.SetPen({kRulerYellow, 1, Draw::EPenStyle::Solid, {}});
    dc.SetBrush({kRulerYellow, false});
    dc.SetFont({kLabelFace, m_nFontSize, 0});
    dc.Rectangle({c.left, c.top, c.right, c.top - m.y});
    dc.Rectangle({c.left, c.top - m.y, c.left + m.x, c.bottom});
    dc.SetPen({kBlack, 1, Draw::EPenStyle::Solid, {}});
    dc.Line({c.left + m.x, c.top - m.y}, {c.right, c.top - m.y});
    dc.Line({c.left + m.x, c.top - m.y}, {c.left + m.x, c.bottom});

    const int a = m_sizeRulerMargin.x;
    // Whole-number division: a margin of 24 gives marks of 12, 8 and 6.
    const int major = a / 2, middle = a / 3, minor = a / 4;
    // Nothing to measure the labels on: the bands stay bare.
    if (!CheckOverlap())
        return;
    const float threshold = 0.001f;
    // Goes through device pixels, so a mark falls on the same pixel that XYtoPoint gives for its
    // value.
    const auto logical = [this](double x, double y) {
        Draw::SPoint d;
        XYtoPoint(x, y, d);
        return m_map.DPtoLP(d);
    };

    const int yb = c.top - m.y;
    dc.SetTextAlign(Draw::kAlignBottom | Draw::kAlignCentre);
    double x = m_look.xMin;
    // One major mark more than there are intervals, so both ends are marked. The tick count is
    // rounded up, so the last marks can lie beyond xMax.
    for (int i = 0; i <= m_nXTicks; ++i)
    {
        const Draw::SPoint p = logical(x, m_look.yMax);
        dc.Line({p.x, yb}, {p.x, yb + major});
        dc.Text({T(p.x + 2), T(yb + 1.25 * major)}, FormatEng(x, 4, threshold));
        for (int k = 1; k <= 9; ++k)
        {
            // Nine steps of a tenth draw the small marks, and the tenth step after the loop lands
            // on the next major one. With an interval of 20 from 0, the small marks stand at 2, 4
            // and so on, with the longer one at 10.
            x += m_dXInterval / 10;
            const Draw::SPoint q = logical(x, m_look.yMax);
            dc.Line({q.x, yb}, {q.x, yb + (k == 5 ? middle : minor)});
        }
        x += m_dXInterval / 10;
    }

    const int xb = c.left + m.x;
    dc.SetTextAlign(Draw::kAlignTop | Draw::kAlignRight);
    // Counts down from yMax, because PrepareRuler rounds that end to a whole interval and lets
    // yMin fall where the extent puts it. For x the rounded end is xMin.
    double y = m_look.yMax;
    for (int i = 0; i <= m_nYTicks; ++i)
    {
        const Draw::SPoint p = logical(m_look.xMin, y);
        dc.Line({xb, p.y}, {xb - major, p.y});
        dc.Text({T(xb - major / 2.0), p.y}, FormatEng(y, 4, threshold));
        for (int k = 1; k <= 9; ++k)
        {
            y -= m_dYInterval / 10;
            const Draw::SPoint q = logical(m_look.xMin, y);
            dc.Line({xb, q.y}, {xb - (k == 5 ? middle : minor), q.y});
        }
        y -= m_dYInterval / 10;
    }
}

} // namespace Tarvex::Plot
