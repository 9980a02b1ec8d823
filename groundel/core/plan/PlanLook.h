#pragma once

// What the plan view's display template and Reset Defaults change, and when the too-many-contours
// warning is due: the view's display state together with the plot's scale and range, free of any
// window.

#include "groundel/core/plan/PlanState.h"
#include "groundel/core/plan/PlanTemplate.h"
#include "pellar/core/plot/PlotLook.h"

#include <optional>
#include <string>

namespace Groundel::Plan
{

// The plot's settings that a template records and Reset Defaults puts back: the plot view's own.
using SPlotLook = Tarvex::Plot::SPlotLook;

// The record a template file keeps of the view as it is now.
SDisplayTemplate TemplateOf(const SPlanDisplay& s, const SPlotLook& plot);
// Takes a sound template (as DecodeTemplate passes it) into the view; the result displays stay
// exclusive, vectors first, then line contours.
void ApplyTemplate(const SDisplayTemplate& t, SPlanDisplay& s, SPlotLook& plot);

// The too-many-contours warning: due once after a trace finds more levels than are drawn for the
// user's interval, and again only when that interval changes or the view is reset.
class CContourLevelWarning
{
public:
    void Traced(bool tooMany, double storedInterval);
    // The message, once, when a warning is due.
    std::optional<std::string> Take();
    void Reset() { m_warnedInterval = 0.0; }

private:
    bool m_due = false;
    double m_warnedInterval = 0.0;
};

// Reset Defaults: the display, the plot's scale and zoom, and the warning's memory.
void ResetPlanView(SPlanDisplay& s, SPlotLook& plot, CContourLevelWarning& warning);

} // namespace Groundel::Plan
