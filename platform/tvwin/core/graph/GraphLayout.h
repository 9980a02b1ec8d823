#pragma once

// What the graph view works out before it draws, without a window: the axes' ranges and
// ticks, where titles, plot and legend go for a given size and font, the pixel transform,
// the zoom history and which point lies under the mouse. The painter only follows it.

#include "tvdata/graph/GraphData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarvex::Graph
{

struct SRect
{
    double x = 0, y = 0, w = 0, h = 0;
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    bool Contains(double px, double py) const { return px >= x && px <= Right() && py >= y && py <= Bottom(); }
};

struct SRange
{
    double min = 0.0;
    double max = 1.0;
    bool operator==(const SRange&) const = default;
};

// One axis: its range, the major step and the minor step.
struct SAxisScale
{
    double min = 0.0;
    double max = 1.0;
    double major = 0.2;
    double minor = 0.1;

    // Multiples of the step inside the range (ends included, within a hair).
    std::vector<double> Ticks(double step) const;
    std::vector<double> MajorTicks() const { return Ticks(major); }
    std::vector<double> MinorTicks() const { return Ticks(minor); }
};

// 1, 2 or 5 times a power of ten, the smallest such step not below `rough`.
double NiceStep(double rough);
// A range that takes in [lo, hi] with ends on multiples of a nice step of about a fifth of it.
// An empty span opens round its value; non-finite ends give 0 to 1.
SAxisScale NiceScale(double lo, double hi, int intervals = 5);
// The same with the top held at `max` (an axis that is not autoscaled): the bottom follows
// the data down to a multiple of the step, and never above the top.
SAxisScale FixedTopScale(double lo, double max, int intervals = 5);
// The text of a tick value: as many decimals as the step needs, no "-0".
std::string FormatTick(double value, double step);

// Which tick labels are drawn along an axis, given each label's centre and extent along it (in
// pixels, in tick order): all of them when neighbours keep `gap` pixels apart; otherwise every
// second, third... tick from the first, the smallest stride at which none collide.
std::vector<bool> LabelledTicks(const std::vector<double>& centres, const std::vector<double>& extents,
                                double gap);

// The finite extent of the curves' (and background curves') abscissae or ordinates; nullopt
// when no point has a finite value.
std::optional<SRange> DataRange(const Tarvex::Data::CGraphData& graph, bool abscissa);
// The scale of one axis for the data, the axis settings and an optional zoomed range.
SAxisScale AxisScaleOfData(const Tarvex::Data::CGraphData& graph, const Tarvex::Data::CAxisData& axis, bool abscissa,
                           const std::optional<SRange>& zoom = std::nullopt);
// The same, with the ticks of an axis of whole steps on whole numbers.
SAxisScale AxisScale(const Tarvex::Data::CGraphData& graph, const Tarvex::Data::CAxisData& axis, bool abscissa,
                     const std::optional<SRange>& zoom = std::nullopt);

// Breaks a text at its "\n" and then at blanks so that each line measures no more than
// `width` (a word longer than the width stands on a line of its own).
std::vector<std::string> WrapText(const std::string& text, double width,
                                  const std::function<double(const std::string&)>& measure);

struct SLegendEntry
{
    int curve = -1; // slot in the graph
    std::vector<std::string> lines;
    double y = 0.0; // top of the entry's first line
};

// Where everything goes on a canvas of `width` by `height` pixels, text lines being
// `lineHeight` high and measured by `measure`.
class CGraphLayout
{
public:
    CGraphLayout(const Tarvex::Data::CGraphData& graph, const Tarvex::Data::CGraphStyle& style, double width,
                 double height, double lineHeight, const std::function<double(const std::string&)>& measure,
                 const std::optional<SRange>& zoomX = std::nullopt, const std::optional<SRange>& zoomY = std::nullopt);

    const SRect& Plot() const { return m_plot; }
    const SRect& Legend() const { return m_legend; }
    double TitleY() const { return m_titleY; }
    double SubTitleY() const { return m_subTitleY; }
    const std::vector<std::string>& XTitleLines() const { return m_xTitle; }
    const std::vector<std::string>& YTitleLines() const { return m_yTitle; }
    double XTitleY() const { return m_xTitleY; }
    double YTitleX() const { return m_yTitleX; }
    const std::vector<SLegendEntry>& LegendEntries() const { return m_entries; }
    const SAxisScale& XScale() const { return m_x; }
    const SAxisScale& YScale() const { return m_y; }
    double LineHeight() const { return m_line; }

    double ToPixelX(double x) const;
    double ToPixelY(double y) const;
    double ToWorldX(double px) const;
    double ToWorldY(double py) const;

    // The curve point nearest to the pixel, within `tolerance` pixels: (slot, point).
    std::optional<std::pair<int, int>> HitTest(const Tarvex::Data::CGraphData& graph, double px, double py,
                                               double tolerance = 6.0) const;

private:
    SRect m_plot;
    SRect m_legend;
    double m_titleY = 0, m_subTitleY = 0, m_xTitleY = 0, m_yTitleX = 0, m_line = 14;
    std::vector<std::string> m_xTitle, m_yTitle;
    std::vector<SLegendEntry> m_entries;
    SAxisScale m_x, m_y;
};

// The text of the tip over a point: the curve's name on one line, then "x, y".
std::string PointTip(const Tarvex::Data::CGraphData& graph, int curve, int point);

// The zoom of one graph: each zoom pushes the ranges shown, "back" pops, reset clears.
class CZoomHistory
{
public:
    void Push(const SRange& x, const SRange& y);
    void Back();
    void Reset() { m_stack.clear(); }
    bool Zoomed() const { return !m_stack.empty(); }
    std::optional<SRange> X() const;
    std::optional<SRange> Y() const;

private:
    std::vector<std::pair<SRange, SRange>> m_stack;
};

// Line pattern of a stipple number as dash and gap lengths (in line widths); empty for solid,
// and for stipple 0, which draws no line at all (see DrawsLine).
std::vector<int> StippleDashes(int stipple);
bool DrawsLine(int stipple);

// Device pixels of a line `nominal` screen pixels wide in a picture drawn at `scale` (1 on the
// screen, larger on a printed page or a big bitmap), never under one. Every line of a chart,
// thin or thick, goes through it, so a page keeps the screen's proportions between them.
int LineWidth(double nominal, double scale);

// A curve's stroke in device pixels: its width and the lengths of its dashes and gaps (empty
// for a solid line). The pattern is counted in line widths, so it scales with the line, and it
// is drawn by the chart itself: printers disagree on the units of a device dash pattern (some
// take them in their own tiny pixels, which prints a dashed line solid).
struct SStroke
{
    int width = 1;
    std::vector<double> dashes;
};
SStroke CurveStroke(int styleWidth, int stipple, double scale);

// The inked pieces of a polyline under a dash pattern (dash, gap, dash, gap... lengths), the
// pattern running on across the corners; the polyline itself for an empty pattern.
struct SPixel
{
    double x = 0.0;
    double y = 0.0;
    bool operator==(const SPixel&) const = default;
};
std::vector<std::vector<SPixel>> DashRuns(const std::vector<SPixel>& line, const std::vector<double>& dashes);

} // namespace Tarvex::Graph
