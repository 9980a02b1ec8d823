/*
 * Packs the view's switches and the plot's scale and range into a flat record of 16 ints and five
 * floats, and unpacks such a record again. Position alone links the two directions, so a slot
 * added or moved in one must change in the other. The contour warning is a latch that a trace sets
 * and taking the message releases. Resetting the view goes through CPlanCommands for the display
 * part and makes the warning forget its last interval.
 */
#include "groundel/core/plan/PlanLook.h"

#include <fmt/printf.h>

namespace Groundel::Plan
{

SDisplayTemplate TemplateOf(const SPlanDisplay& s, const SPlotLook& plot)
{
    SDisplayTemplate t;
    // The first spare is written twice: the file keeps two fields for it.
    t.ints = {plot.niceScale,
              plot.zoomed,
              plot.fixedScale,
              plot.grid,
              s.showDisplacementData,
              s.templateSpare1,
              s.templateSpare1,
              s.lineContours,
              s.showTunnels,
              s.verticalResult,
              s.horizontalResult,
              s.majorStrainResult,
              s.minorStrainResult,
              s.showVectors,
              s.templateSpare2,
              s.labelDisplacementData};
    t.floats = {static_cast<float>(plot.xScale), static_cast<float>(plot.xMin), static_cast<float>(plot.xMax),
                static_cast<float>(plot.yMin), static_cast<float>(plot.yMax)};
    return t;
}

void ApplyTemplate(const SDisplayTemplate& t, SPlanDisplay& s, SPlotLook& plot)
{
    const auto& i = t.ints;
    plot.niceScale = i[0];
    plot.zoomed = i[1];
    plot.fixedScale = i[2];
    plot.grid = i[3];
    s.showDisplacementData = i[4];
    // TemplateOf writes the same value to slots 5 and 6; slot 6 is the one read back.
    s.templateSpare1 = i[6];
    s.lineContours = i[7];
    s.showTunnels = i[8];
    s.verticalResult = i[9];
    s.horizontalResult = i[10];
    s.majorStrainResult = i[11];
    s.minorStrainResult = i[12];
    s.showVectors = i[13];
    s.templateSpare2 = i[14];
    s.labelDisplacementData = i[15];
    // fillContours has no slot, so it keeps its current value unless vectors or line contours come
    // in switched on.
    if (s.showVectors)
        s.lineContours = s.fillContours = 0;
    else if (s.lineContours)
        s.fillContours = 0;
    plot.xScale = t.floats[0];
    plot.xMin = t.floats[1];
    plot.xMax = t.floats[2];
    plot.yMin = t.floats[3];
    plot.yMax = t.floats[4];
    if (plot.fixedScale)
        plot.fixedXScale = t.floats[0];
    plot.resetScroll = true;
}

void CContourLevelWarning::Traced(bool tooMany, double storedInterval)
{
    // Only the last warned interval is remembered: too many levels at 5 warns, a repaint at 5
    // stays quiet, 2 warns, and 5 would then warn again.
    if (tooMany && m_warnedInterval != storedInterval)
    {
        m_warnedInterval = storedInterval;
        m_due = true;
    }
}

std::optional<std::string> CContourLevelWarning::Take()
{
    if (!m_due)
        return std::nullopt;
    m_due = false;
    return fmt::sprintf("More than %i contours.  Reset the contour interval.", kWarnLevels);
}

void ResetPlanView(SPlanDisplay& s, SPlotLook& plot, CContourLevelWarning& warning)
{
    plot.zoomed = false;
    plot.fixedScale = false;
    plot.niceScale = false;
    plot.fixedXScale = 100.0;
    plot.resetScroll = true;
    plot.grid = true;
    plot.zoomHistory.clear();
    CPlanCommands::ResetDefaults(s);
    warning.Reset();
}

} // namespace Groundel::Plan
