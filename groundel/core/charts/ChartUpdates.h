#pragma once

// What a chart view does with a document update hint, by chart kind: one table for every
// kind, so that the rules are read (and tested) in one place.

namespace Groundel::Charts
{

enum class EChartUpdate
{
    Base,      // units: rebuild with fresh axes; title: retitle; then the graph view's update
    Droplists, // the frame re-reads its lists (segment combinations were edited)
    Rebuild,   // rebuild with fresh axes and rescale, nothing more
    Retitle,   // the frame title only
    Ignore     // nothing at all, not even the graph view's update
};

EChartUpdate ChartUpdateAction(int code, long hint);

} // namespace Groundel::Charts
