#pragma once

// The segment markers of the building displacement charts: a line at each segment boundary,
// standing 1 mm inside the segment, labelled where the segment starts or ends, and the
// segment's curvature written over its middle. The lines are background curves whose heights
// follow the plotted vertical range, refitted before every drawing so that zooming or a
// different image size keeps them across the plot.

#include "tvdata/graph/GraphData.h"
#include "tvwin/core/graph/GraphLayout.h"

#include <optional>
#include <string>
#include <vector>


namespace Groundel::Charts
{

struct SSegmentSpan
{
    double start = 0.0; // along the building (or transect), metres
    double end = 0.0;
    std::string curvature; // "Hogging", "Sagging" or "None"
};

// Replaces every background curve with the markers of the segments: boundary lines 0..n, then
// the curvature labels n+1..2n. `lengthFactor` converts metres to the abscissa's unit.
void AddSegmentMarkers(Tarvex::Data::CGraphData& graph, const std::vector<SSegmentSpan>& segments, bool combined, double lengthFactor,
                       double upper = 0.0, double lower = 0.0);
// Sets the heights of the markers of `segments` segments: boundary lines from `lower` to
// `upper`, curvature labels at `upper` (labels stand at the `upper` end). Nothing without
// segments.
void FitSegmentMarkers(Tarvex::Data::CGraphData& graph, Tarvex::Data::CGraphStyle& style, int segments,
                       double upper, double lower);
// The vertical range the graph is plotted over (the markers themselves do not widen it).
Tarvex::Graph::SRange PlottedVerticalRange(const Tarvex::Data::CGraphData& graph,
                                           const Tarvex::Data::CGraphStyle& style,
                                           const std::optional<Tarvex::Graph::SRange>& zoomY);
// Fits the markers to the plotted range. The labels read upwards from their anchor, so they
// are anchored at the bottom of the plot whichever way round the range is held.
void FitSegmentMarkersToPlot(Tarvex::Data::CGraphData& graph, Tarvex::Data::CGraphStyle& style, int segments,
                             const std::optional<Tarvex::Graph::SRange>& zoomY);

} // namespace Groundel::Charts
