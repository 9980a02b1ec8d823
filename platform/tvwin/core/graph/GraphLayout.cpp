/*
 * Turns curve data, axis settings and a canvas size into the numbers a chart is drawn from. Data
 * extents or a zoomed range become axis scales with round steps, and the layout constructor places
 * titles, legend and plot around those scales. The pixel transforms and the hit test then work
 * from the stored scales and plot rectangle, so they match the ranges and size given at
 * construction and a new zoom or size needs a new layout. The stroke helpers at the end are
 * independent of the layout and cut dashed lines into solid pieces.
 */
#include "tvwin/core/graph/GraphLayout.h"
#include "tvutil/format/DisplayText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Tarvex::Graph
{

using Tarvex::Data::CAxisData;
using Tarvex::Data::CGraphData;
using Tarvex::Data::CGraphStyle;

namespace
{
bool Finite(double v)
{
    return std::isfinite(v);
}

// Calls visit(x, y) for every finite point of every curve and background curve.
template <class F>
void ForEachPoint(const CGraphData& graph, F&& visit, bool background = true)
{
    for (int c = 0; c < graph.NumCurve(); ++c)
    {
        // A slot may hold no curve, so the pointer is tested before its points are read.
        if (const auto* curve = graph.Curve(c))
        {
            for (const auto& p : curve->Points())
            {
                visit(p.x, p.y);
            }
        }
    }
    for (int c = 0; background && c < graph.NumBkCurve(); ++c)
    {
        if (const auto* curve = graph.BkCurve(c))
        {
            for (const auto& p : curve->Points())
            {
                visit(p.x, p.y);
            }
        }
    }
}

// An empty text gives no lines at all and a closing newline adds none. The layout multiplies the
// number of lines by the line height, so an empty axis label takes no room.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}
} // namespace

std::vector<double> SAxisScale::Ticks(double step) const
{
    std::vector<double> ticks;
    // Written as a negated comparison so that a NaN step is turned away together with zero and
    // negative ones.
    if (!(step > 0.0) || !Finite(min) || !Finite(max) || max < min)
    {
        return ticks;
    }
    // Ticks are counted as whole multiples of the step. The hair keeps an end that rounding has
    // nudged: 0.3 / 0.1 comes out just under 3, and a bare floor would lose the tick at 0.3.
    const double first = std::ceil(min / step - 1e-9);
    const double last = std::floor(max / step + 1e-9);
    // Too fine a step for the range gives no ticks rather than a huge list.
    if (last - first > 10000.0)
    {
        return ticks;
    }
    for (double k = first; k <= last; k += 1.0)
    {
        // Multiplying afresh keeps rounding errors from adding up along the axis. The test below
        // also turns a negative zero, which ceil gives for a range starting at -0.2 with step 1,
        // into plain zero.
        const double value = k * step;
        ticks.push_back(std::abs(value) < step * 1e-9 ? 0.0 : value);
    }
    return ticks;
}

double NiceStep(double rough)
{
    if (!(rough > 0.0) || !Finite(rough))
    {
        return 1.0;
    }
    // The power of ten at or below the value, then the first factor that reaches it: 0.23 gives
    // power 0.1, 0.1 and 0.2 fall short, and the step is 0.5. The small tolerance keeps a value a
    // rounding error above 2 from jumping to 5.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
    {
        if (f * power >= rough * (1.0 - 1e-12))
        {
            return f * power;
        }
    }
    return 10.0 * power;
}

namespace
{
// Splits a major step into round parts: a step leading with 2 into four (20 gives 5), others into
// five (10 gives 2, 5 gives 1).
double MinorOf(double major)
{
    const double power = std::pow(10.0, std::floor(std::log10(major) + 1e-12));
    const double leading = major / power;
    return major / (std::abs(leading - 2.0) < 1e-9 ? 4.0 : 5.0);
}
} // namespace

SAxisScale NiceScale(double lo, double hi, int intervals)
{
    SAxisScale scale;
    if (!Finite(lo) || !Finite(hi))
    {
        return scale;
    }
    if (lo > hi)
    {
        std::swap(lo, hi);
    }
    // A flat range has no usable step, so it is opened by a tenth of its value on both sides, or
    // by 1 round zero. The test is relative, so large values that differ by rounding alone count
    // as flat.
    if (hi - lo <= std::max(std::abs(hi), std::abs(lo)) * 1e-12)
    {
        const double pad = lo == 0.0 ? 1.0 : std::abs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    // For 3 to 47 and five intervals the rough step 8.8 becomes 10, so the ends move out to 0 and
    // 50 with minor steps of 2. The hair below keeps an end already on a multiple from moving a
    // whole step further.
    const double step = NiceStep((hi - lo) / std::max(1, intervals));
    scale.min = std::floor(lo / step + 1e-9) * step;
    scale.max = std::ceil(hi / step - 1e-9) * step;
    scale.major = step;
    scale.minor = MinorOf(step);
    return scale;
}

SAxisScale FixedTopScale(double lo, double max, int intervals)
{
    if (!Finite(max))
    {
        return NiceScale(lo, lo, intervals);
    }
    if (!Finite(lo) || lo >= max)
    {
        // With no usable bottom below the top, one is made up: 0 for a top of 5, -10 for a top of
        // -5. A top of 0 gives 0 again, which the next test lowers to -1.
        lo = std::min(0.0, max - std::abs(max));
        if (lo >= max)
        {
            lo = max - 1.0;
        }
    }
    SAxisScale scale = NiceScale(lo, max, intervals);
    // The top goes back to the exact setting after the rounding, so it need not lie on a tick: 3
    // to 47 runs from 0 to 47 with its last major tick at 40.
    scale.max = max;
    return scale;
}

std::vector<bool> LabelledTicks(const std::vector<double>& centres, const std::vector<double>& extents,
                                double gap)
{
    const std::size_t n = std::min(centres.size(), extents.size());
    std::vector<bool> shown(n, false);
    // Tries growing strides until neighbouring labels keep their distance. Centres 0, 10, 20, 30
    // with extents of 12 and a gap of 2 need 14 pixels: stride 1 gives 10 and fails, stride 2
    // gives 20, so the first and third are shown. At a stride of n the first label stands alone,
    // which ends the search.
    for (std::size_t stride = 1; stride <= std::max<std::size_t>(n, 1); ++stride)
    {
        bool clear = true;
        for (std::size_t i = 0; clear && i + stride < n; i += stride)
        {
            const std::size_t j = i + stride;
            // The absolute distance lets the centres run either way, as they do on a vertical axis
            // where pixels fall while values rise.
            clear = std::abs(centres[j] - centres[i]) >= (extents[i] + extents[j]) / 2.0 + gap;
        }
        if (clear || stride >= n)
        {
            for (std::size_t i = 0; i < n; i += stride)
            {
                shown[i] = true;
            }
            return shown;
        }
    }
    return shown;
}

std::string FormatTick(double value, double step)
{
    if (std::abs(value) < std::abs(step) * 1e-9)
    {
        value = 0.0;
    }
    // The larger of value and step picks the notation, so a small tick on an axis with ordinary
    // steps is not written with an exponent.
    const double magnitude = std::max(std::abs(value), std::abs(step));
    if (magnitude >= 1e7 || (magnitude > 0.0 && magnitude < 1e-4))
    {
        return Tarvex::WithoutNegativeZeros(fmt::format("{:.3g}", value));
    }
    int decimals = 0;
    if (step > 0.0 && step < 1.0)
    {
        // Step 0.2 gives one decimal. Step 0.25 gives one at first, but scaled to 2.5 it is not
        // whole, so a second is added.
        decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
        // A step of 0.25 needs two places although its logarithm asks for one.
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) > 1e-6)
        {
            ++decimals;
        }
    }
    std::string text = fmt::format("{:.{}f}", value, std::min(decimals, 10));
    // A small negative value can round to "-0.0"; text made of nothing but zeros loses its sign.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
    {
        text.erase(0, 1);
    }
    return text;
}

std::optional<SRange> DataRange(const CGraphData& graph, bool abscissa)
{
    // The bounds start crossed over, so they stay that way when no finite point is met and the
    // test below returns nullopt.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    ForEachPoint(graph,
                 [&](double x, double y)
                 {
                     const double v = abscissa ? x : y;
                     // A point counts only when both of its values can be drawn.
                     if (Finite(x) && Finite(y))
                     {
                         lo = std::min(lo, v);
                         hi = std::max(hi, v);
                     }
                 },
                 // Background lines are fitted to the plotted height (segment markers), so
                 // their ordinates follow the range rather than make it.
                 abscissa);
    if (!(lo <= hi))
    {
        return std::nullopt;
    }
    return SRange{lo, hi};
}

namespace
{
// Steps below one become one, and the ends move out to whole steps, unless zoomed in on.
SAxisScale WholeSteps(SAxisScale scale, bool keepEnds)
{
    // A whole major step is kept and its minor step alone is rounded: major 2 with minor 0.5 gets
    // minor 1.
    if (scale.major >= 1.0 && std::abs(scale.major - std::round(scale.major)) < 1e-9)
    {
        scale.minor = std::max(1.0, std::round(scale.minor));
        return scale;
    }
    scale.major = std::max(1.0, std::round(scale.major));
    scale.minor = scale.major;
    // A range of 0.5 to 2.5 with step 0.5 becomes 0 to 3 with step 1. Zoomed ends stay as chosen
    // and just the ticks fall on whole numbers.
    if (!keepEnds)
    {
        scale.min = std::floor(scale.min / scale.major + 1e-9) * scale.major;
        scale.max = std::ceil(scale.max / scale.major - 1e-9) * scale.major;
    }
    return scale;
}
} // namespace

SAxisScale AxisScale(const CGraphData& graph, const CAxisData& axis, bool abscissa, const std::optional<SRange>& zoom)
{
    SAxisScale scale = AxisScaleOfData(graph, axis, abscissa, zoom);
    return axis.GetWholeSteps() ? WholeSteps(scale, zoom.has_value()) : scale;
}

SAxisScale AxisScaleOfData(const CGraphData& graph, const CAxisData& axis, bool abscissa,
                           const std::optional<SRange>& zoom)
{
    if (zoom)
    {
        // The zoom goes before the autoscale setting. The nice scale supplies the steps, and its
        // rounded ends are then replaced by the exact zoomed ones.
        SAxisScale scale = NiceScale(zoom->min, zoom->max);
        scale.min = zoom->min;
        scale.max = zoom->max;
        return scale;
    }
    const std::optional<SRange> data = DataRange(graph, abscissa);
    if (!axis.GetAutoscale())
    {
        // The minimum is capped at the fixed top, so data lying wholly above it still gives a
        // bottom below the top.
        return FixedTopScale(data ? std::min(data->min, axis.GetAxisMax()) : 0.0, axis.GetAxisMax());
    }
    if (!data)
    {
        return NiceScale(0.0, 1.0);
    }
    // Data from 0 to 1000 gets step 200 and a top of 1000; the maximum lies on that end, so the
    // top becomes 1200 while the bottom stays at 0.
    SAxisScale scale = NiceScale(data->min, data->max);
    // A curve lying on a round end (an allowable strain of 1000) would hide in the frame:
    // such an end moves out by a step. Zero stays where it is.
    const double hair = scale.major * 1e-9;
    if (data->min != 0.0 && std::abs(data->min - scale.min) < hair)
    {
        scale.min -= scale.major;
    }
    if (data->max != 0.0 && std::abs(data->max - scale.max) < hair)
    {
        scale.max += scale.major;
    }
    return scale;
}

std::vector<std::string> WrapText(const std::string& text, double width,
                                  const std::function<double(const std::string&)>& measure)
{
    std::vector<std::string> out;
    for (const std::string& paragraph : SplitLines(text))
    {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        bool any = false;
        while (words >> word)
        {
            any = true;
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word is measured together with the line before it. The first word of a line is
            // taken without measuring, so an overlong word cannot push out an empty line.
            if (!line.empty() && measure(candidate) > width)
            {
                out.push_back(line);
                line = word;
            }
            else
            {
                line = candidate;
            }
        }
        // A paragraph without words still adds its empty line, which keeps blank lines in the
        // text.
        if (!line.empty() || !any)
        {
            out.push_back(line);
        }
    }
    return out;
}

CGraphLayout::CGraphLayout(const CGraphData& graph, const CGraphStyle& style, double width, double height,
                           double lineHeight, const std::function<double(const std::string&)>& measure,
                           const std::optional<SRange>& zoomX, const std::optional<SRange>& zoomY)
    : m_line(lineHeight > 0 ? lineHeight : 14.0)
{
    // The scales come first because the plot's left edge depends on the width of the ordinate's
    // tick labels.
    m_x = AxisScale(graph, style.Abscissa(), true, zoomX);
    m_y = AxisScale(graph, style.Ordinate(), false, zoomY);
    const double pad = std::max(4.0, std::min(width, height) * std::clamp(style.GetMargin(), 0.0, 0.4) * 0.2);

    double top = pad;
    m_titleY = top;
    if (!graph.GetTitle().empty())
    {
        top += m_line * 1.5;
    }
    m_subTitleY = top;
    if (!graph.GetSubTitle().empty())
    {
        top += m_line * 1.2;
    }
    top += m_line * 0.5;

    double right = width - pad;
    if (style.GetLegend())
    {
        const double legendWidth = std::min(width * 0.45, style.GetLegendWidth() * m_line / 5.0);
        m_legend = {right - legendWidth, top, legendWidth, 0};
        right = m_legend.x - pad;
        double y = top;
        for (int c = 0; c < graph.NumCurve(); ++c)
        {
            const auto* curve = graph.Curve(c);
            if (!curve)
            {
                continue;
            }
            SLegendEntry entry;
            // Keeps the slot number, not the position in the legend; the two differ once an empty
            // slot has been skipped.
            entry.curve = c;
            // Room for the sample line before the text.
            entry.lines = WrapText(curve->GetName(), legendWidth - 3.0 * m_line, measure);
            entry.y = y;
            y += m_line * (static_cast<double>(entry.lines.size()) + 0.5);
            m_entries.push_back(std::move(entry));
        }
        // The height is known only after the names are wrapped, and includes the half line of
        // space below the last entry.
        m_legend.h = y - top;
    }

    m_xTitle = SplitLines(style.Abscissa().GetLabel());
    m_yTitle = SplitLines(style.Ordinate().GetLabel());
    double tickWidth = 0.0;
    for (double t : m_y.MajorTicks())
    {
        tickWidth = std::max(tickWidth, measure(FormatTick(t, m_y.major)));
    }
    const double left = pad + m_line * static_cast<double>(m_yTitle.size()) + tickWidth + m_line * 0.6;
    m_yTitleX = pad;
    const double bottom = height - pad - m_line * static_cast<double>(m_xTitle.size()) - m_line * 1.4;
    m_xTitleY = bottom + m_line * 1.4;
    // At least 10 pixels each way, even on a tiny canvas, so the pixel-to-world transforms never
    // divide by zero.
    m_plot = {left, top, std::max(10.0, right - left), std::max(10.0, bottom - top)};
}

double CGraphLayout::ToPixelX(double x) const
{
    const double span = m_x.max - m_x.min;
    // A range with no span puts its values in the middle instead of dividing by zero. Values
    // outside the range are not clamped and land outside the plot.
    return m_plot.x + (span > 0 ? (x - m_x.min) / span : 0.5) * m_plot.w;
}

double CGraphLayout::ToPixelY(double y) const
{
    const double span = m_y.max - m_y.min;
    // Pixels grow downwards and values upwards, so the offset is taken from the bottom edge;
    // ToWorldY undoes the same flip.
    return m_plot.Bottom() - (span > 0 ? (y - m_y.min) / span : 0.5) * m_plot.h;
}

double CGraphLayout::ToWorldX(double px) const
{
    return m_x.min + (px - m_plot.x) / m_plot.w * (m_x.max - m_x.min);
}

double CGraphLayout::ToWorldY(double py) const
{
    return m_y.min + (m_plot.Bottom() - py) / m_plot.h * (m_y.max - m_y.min);
}

std::optional<std::pair<int, int>> CGraphLayout::HitTest(const CGraphData& graph, double px, double py,
                                                         double tolerance) const
{
    std::optional<std::pair<int, int>> best;
    // Distances are compared squared. With a tolerance of 6 the limit is 36: offsets of 3 and 5
    // give 34 and hit, 4 and 5 give 41 and miss.
    double bestDistance = tolerance * tolerance;
    for (int c = 0; c < graph.NumCurve(); ++c)
    {
        const auto* curve = graph.Curve(c);
        if (!curve)
        {
            continue;
        }
        for (int i = 0; i < curve->NumPoint(); ++i)
        {
            const auto& p = curve->Point(i);
            if (!Finite(p.x) || !Finite(p.y))
            {
                continue;
            }
            const double dx = ToPixelX(p.x) - px;
            const double dy = ToPixelY(p.y) - py;
            const double d = dx * dx + dy * dy;
            // At equal distance the later point replaces the earlier one, so among coinciding
            // points the last curve wins.
            if (d <= bestDistance)
            {
                bestDistance = d;
                best = std::make_pair(c, i);
            }
        }
    }
    return best;
}

std::string PointTip(const CGraphData& graph, int curve, int point)
{
    const auto* c = graph.Curve(curve);
    if (!c || point < 0 || point >= c->NumPoint())
    {
        return std::string();
    }
    std::string name = c->GetName();
    // Newlines in the name become blanks, because the newline added below separates the name from
    // the values.
    std::replace(name.begin(), name.end(), '\n', ' ');
    const auto& p = c->Point(point);
    return name + "\n" + Tarvex::WithoutNegativeZeros(fmt::format("{:.6g}, {:.6g}", p.x, p.y));
}

void CZoomHistory::Push(const SRange& x, const SRange& y)
{
    // A rectangle with no extent would make a degenerate transform.
    if (!(x.max > x.min) || !(y.max > y.min))
    {
        return;
    }
    // Both ranges are pushed as one pair, so one step back undoes them together.
    m_stack.emplace_back(x, y);
}

void CZoomHistory::Back()
{
    if (!m_stack.empty())
    {
        m_stack.pop_back();
    }
}

std::optional<SRange> CZoomHistory::X() const
{
    // With nothing on the stack there is no range, which AxisScale takes as the unzoomed axis.
    return m_stack.empty() ? std::nullopt : std::optional<SRange>(m_stack.back().first);
}

std::optional<SRange> CZoomHistory::Y() const
{
    return m_stack.empty() ? std::nullopt : std::optional<SRange>(m_stack.back().second);
}

std::vector<int> StippleDashes(int stipple)
{
    // The patterns hold pairs of dash and gap. DashRuns inks the even entries and wraps round at
    // the end, so an odd count would put two inked entries side by side.
    switch (stipple)
    {
    case 2:
        return {4, 3};
    case 3:
        return {1, 2};
    case 4:
        return {5, 2, 1, 2};
    case 6:
        return {9, 3};
    default:
        return {};
    }
}

bool DrawsLine(int stipple)
{
    return stipple != 0;
}

int LineWidth(double nominal, double scale)
{
    const double pixels = nominal * scale;
    // The cap is applied before rounding to keep the result within an int. A width that is not
    // finite becomes 1.
    return std::isfinite(pixels) ? std::max(1, static_cast<int>(std::lround(std::min(pixels, 1e4)))) : 1;
}

SStroke CurveStroke(int styleWidth, int stipple, double scale)
{
    SStroke stroke;
    // A style width of 3 is the screen's usual 2-pixel curve.
    const double nominal = std::max(1, styleWidth) * 0.6;
    stroke.width = LineWidth(nominal, scale);
    // Counted in the unrounded width, so that the pattern grows exactly with the picture.
    const double unit = std::isfinite(nominal * scale) ? std::clamp(nominal * scale, 1.0, 1e4) : 1.0;
    // Style width 3 at scale 1 gives a unit of 1.8, so stipple 2 becomes a dash of 7.2 and a gap
    // of 5.4 although the line is 2 pixels wide.
    for (int d : StippleDashes(stipple))
    {
        stroke.dashes.push_back(static_cast<double>(d) * unit);
    }
    return stroke;
}

std::vector<std::vector<SPixel>> DashRuns(const std::vector<SPixel>& line, const std::vector<double>& dashes)
{
    double period = 0.0;
    for (double d : dashes)
    {
        period += d > 0.0 ? d : 0.0;
    }
    // A pattern without positive length would keep the cutting loop below from advancing, so the
    // line is returned whole. Fewer than two points give no runs.
    if (line.size() < 2 || dashes.size() < 2 || !(period > 0.0))
    {
        return line.size() < 2 ? std::vector<std::vector<SPixel>>{} : std::vector<std::vector<SPixel>>{line};
    }
    std::vector<std::vector<SPixel>> runs;
    std::vector<SPixel> run;
    std::size_t k = 0;                       // the dash or gap being drawn
    double left = std::max(0.0, dashes[0]);  // of its length
    const auto inked = [&] { return k % 2 == 0; };
    for (std::size_t i = 1; i < line.size(); ++i)
    {
        const SPixel a = line[i - 1], b = line[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points have no direction and would divide by zero below; skipping them leaves
        // the pattern where it was.
        if (!(length > 0.0))
        {
            continue;
        }
        double at = 0.0;
        if (inked() && run.empty())
        {
            run.push_back(a);
        }
        // Cuts this segment at the pattern changes inside it. From 0 to 10 with dash 4 and gap 3
        // the cuts fall at 4 and 7, giving the runs 0 to 4 and 7 to 10.
        while (length - at > left)
        {
            at += left;
            const double t = at / length;
            const SPixel p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (inked())
            {
                // A dash that ended right on the corner has its end point already.
                if (run.empty() || !(run.back() == p))
                {
                    run.push_back(p);
                }
                // A dash of no length has gathered a single point and is dropped.
                if (run.size() >= 2)
                {
                    runs.push_back(std::move(run));
                }
                run.clear();
            }
            else
            {
                run.push_back(p);
            }
            k = (k + 1) % dashes.size();
            left = std::max(0.0, dashes[k]);
        }
        // What remains of the dash or gap carries over to the next segment, so the pattern does
        // not restart at corners. An open dash takes the corner as a point of its run.
        left -= length - at;
        if (inked())
        {
            run.push_back(b);
        }
    }
    // The line may end in the middle of a dash, whose points are still waiting here.
    if (run.size() >= 2)
    {
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace Tarvex::Graph
