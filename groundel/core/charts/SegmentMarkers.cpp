/*
 * Draws segment boundaries and curvature labels as background curves, in two stages.
 * AddSegmentMarkers sets names, abscissae and slots from the segment spans; the fitting functions
 * later replace the heights alone. Both stages rely on one slot layout, lines in 0..n and labels
 * in n+1..2n, so the segment count given for fitting must be the one used for adding.
 */
#include "groundel/core/charts/SegmentMarkers.h"

#include "tvwin/core/graph/GraphLayout.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Charts
{

using Tarvex::Data::CBkCurve;
using Tarvex::Data::CGraphData;
using Tarvex::Data::CGraphStyle;

namespace
{
// Each boundary line stands this far (metres) inside its segment, so that the lines of two
// neighbouring segments do not hide each other.
constexpr double kInside = 0.001;
// Tenths of a degree, as the chart's text angle is given: the labels read upwards.
constexpr double kLabelAngleTenths = 900.0;

// The label hangs on the second point, so the order of y0 and y1 decides where it stands. With
// equal heights the line has no length and just carries its text.
CBkCurve Marker(const std::string& label, double x, double y0, double y1)
{
    CBkCurve curve;
    curve.SetName(label);
    curve.SetLabelPosition(CBkCurve::LAB_END);
    curve.AddPoint(x, y0);
    curve.AddPoint(x, y1);
    return curve;
}
} // namespace

void AddSegmentMarkers(CGraphData& graph, const std::vector<SSegmentSpan>& segments,
                       bool combined, double lengthFactor, double upper, double lower)
{
    graph.DeleteBkCurve(0);
    const int n = static_cast<int>(segments.size());
    const char* format = combined ? "Comb. Seg. %s" : "Seg. %s";
    for (int i = 1; i <= n; ++i)
    {
        const SSegmentSpan& segment = segments[static_cast<std::size_t>(i - 1)];
        if (i == 1)
        {
            graph.SetBkCurve(0, Marker(fmt::sprintf(format, fmt::sprintf("%i Start", 1)),
                                       (segment.start + kInside) * lengthFactor, lower, upper));
        }
        // Neighbours share one line, at the end of the earlier segment: two segments give "1
        // Start", "1/2" and "2 End" in slots 0 to 2.
        const std::string position = i == n ? fmt::sprintf("%i End", i) : fmt::sprintf("%i/%i", i, i + 1);
        graph.SetBkCurve(i, Marker(fmt::sprintf(format, position), (segment.end - kInside) * lengthFactor, lower, upper));
    }
    for (int i = 1; i <= n; ++i)
    {
        const SSegmentSpan& segment = segments[static_cast<std::size_t>(i - 1)];
        const double middle = (segment.start + segment.end) / 2.0 * lengthFactor;
        graph.SetBkCurve(n + i, Marker(segment.curvature, middle, upper, upper));
    }
}

void FitSegmentMarkers(CGraphData& graph, CGraphStyle& style, int segments, double upper, double lower)
{
    if (segments <= 0)
    {
        return;
    }
    // The stand-in's text style counts in degrees.
    style.GetTextStyle().angle = kLabelAngleTenths / 10.0;
    for (int c = 0; c <= 2 * segments && c < graph.NumBkCurve(); ++c)
    {
        const CBkCurve* old = graph.BkCurve(c);
        if (!old || old->NumPoint() == 0)
        {
            continue;
        }
        // Working on a copy keeps the name and label position while the points are replaced.
        CBkCurve curve = *old;
        const double x = curve.Point(0).x;
        const bool boundary = c <= segments;
        curve.Empty();
        curve.AddPoint(x, boundary ? lower : upper);
        curve.AddPoint(x, upper);
        graph.SetBkCurve(c, curve);
    }
}

Tarvex::Graph::SRange PlottedVerticalRange(const CGraphData& graph, const CGraphStyle& style,
                                           const std::optional<Tarvex::Graph::SRange>& zoomY)
{
    const Tarvex::Graph::SAxisScale scale = Tarvex::Graph::AxisScale(graph, style.Ordinate(), false, zoomY);
    return {scale.min, scale.max};
}

void FitSegmentMarkersToPlot(CGraphData& graph, CGraphStyle& style, int segments,
                             const std::optional<Tarvex::Graph::SRange>& zoomY)
{
    const Tarvex::Graph::SRange range = PlottedVerticalRange(graph, style, zoomY);
    const double bottom = std::min(range.min, range.max);
    const double top = std::max(range.min, range.max);
    // The bottom goes in as `upper`, the end that carries the labels: for a range of -20 to 5,
    // boundary lines run from 5 down to -20 and curvature labels sit at -20.
    FitSegmentMarkers(graph, style, segments, bottom, top);
}

} // namespace Groundel::Charts
