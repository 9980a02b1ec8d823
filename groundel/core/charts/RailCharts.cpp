/*
 * Plots rail track results against chainage and decides which of those charts an export keeps. The
 * shared base class gives CResultsChart the list of tracks and their descriptions, and resolves
 * the selected track and its criteria from the model. CResultsChart corrects the selection first
 * and calls BuildCurves only when a track exists, so the curve builders index the model without
 * testing again. They fill numbered graph slots in display units, and the export tests read those
 * slots back, so a chart must be set up before it is filtered.
 */
#include "groundel/core/charts/RailCharts.h"
#include "tvutil/format/DisplayText.h"

#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;

// ---- the family

int CRailTrackChart::NumEntities() const
{
    // Without a model the count is zero, which makes SetUpChart skip BuildCurves.
    const GroundelData* model = Model();
    return model ? model->NumRailTracks() : 0;
}

std::vector<std::string> CRailTrackChart::EntityList() const
{
    std::vector<std::string> list;
    if (const GroundelData* model = Model())
    {
        model->GetRailTracksDescriptions(list, true, false, true);
    }
    return list;
}

std::string CRailTrackChart::EntityTitle() const
{
    return ChartString(458);
}

std::string CRailTrackChart::EntityDescription() const
{
    std::string text;
    // The selection counts tracks from 0 and the model from 1, so entity 0 is track 1. The model
    // is not tested here: SetUpTexts asks for a description only when a track exists.
    Model()->GetRailTrackDescription(text, m_selection.iEntity + 1, true, true, true);
    return text;
}

// Callers must make sure that a model and at least one track exist, as Criteria does before it
// calls this.
const CRailTrack& CRailTrackChart::Track() const
{
    return Model()->GetRailTrack(m_selection.iEntity + 1);
}

const CRailAcceptanceCriteria* CRailTrackChart::Criteria() const
{
    const GroundelData* model = Model();
    if (!model || NumEntities() == 0)
    {
        return nullptr;
    }
    // Criteria are numbered from 1, so 0 or a number beyond the count gives null and the chart is
    // drawn without acceptance lines.
    const int criteria = Track().GetCriteria();
    return criteria >= 1 && criteria <= model->NumRailAcceptanceCriteria() ? &model->GetRailAcceptanceCriteria(criteria)
                                                                           : nullptr;
}

int CRailTrackChart::NumPoints() const
{
    // The stage index is passed on unshifted, unlike the track number.
    return Track().NumResults(m_selection.iStage);
}

namespace
{
constexpr const char* kChainage = "Chainage (from start of rail track) %s";
} // namespace

// ---- 146

void CRailTrackVerticalDisplacementChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kChainage, UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Vertical Displacement %s", UnitLabel(Tarvex::dimDisplacement));
}

// Draws cant point 0 in slot 0 and cant point 1 in slot 1. The sign of the Z displacement is
// reversed for plotting: with a factor of 1000, -0.01 is plotted as 10.
void CRailTrackVerticalDisplacementChart::BuildCurves()
{
    const CRailTrack& track = Track();
    const double length = Factor(Tarvex::dimLength);
    const double displacement = Factor(Tarvex::dimDisplacement);
    CCurveData left = StyledCurve(ChartString(4065), 1, Colours::Blue, 6);
    CCurveData right = StyledCurve(ChartString(4067), 2, Colours::Red, 4);
    for (int p = 1; p <= NumPoints(); ++p)
    {
        const CRailTrack::SRailResult& point = track.GetResult(m_selection.iStage, p);
        left.AddPoint(point.m_dChainage * length, -(point.m_CantPoints[0].GetZdisplacement() * displacement));
        right.AddPoint(point.m_dChainage * length, -(point.m_CantPoints[1].GetZdisplacement() * displacement));
    }
    // The results come in assessment order, so they are sorted for the line to run along the
    // track.
    left.Sort();
    right.Sort();
    Graph().SetCurve(0, left);
    Graph().SetCurve(1, right);
}

bool CRailTrackVerticalDisplacementChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    // The count of 2 covers both rails, so movement of either one is enough to keep the chart.
    return NonZeroRule(Graph(), 2, filter);
}

// ---- 147 to 149

namespace
{
const char* RailQuantity(int criterion)
{
    return criterion == 0 ? "Cant" : (criterion == 1 ? "Twist (short base)" : "Twist (long base)");
}
} // namespace

// The criterion is also the offset from the cant chart's code and the index into the curve names
// and criteria levels, so it must be 0, 1 or 2.
CRailTrackCriterionChart::CRailTrackCriterionChart(int criterion)
    : CRailTrackChart(Output::kRailCantChart + criterion), m_iCriterion(criterion)
{
}

void CRailTrackCriterionChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kChainage, UnitLabel(Tarvex::dimLength));
    if (m_iCriterion == 0)
    {
        ordinate = fmt::sprintf("Cant %s", UnitLabel(Tarvex::dimDisplacement));
        return;
    }
    const CRailAcceptanceCriteria* criteria = Criteria();
    const double base = criteria ? criteria->GetBase(m_iCriterion) : 0.0;
    // The twist title states the base in the length unit to three decimals, for example 3.000 for
    // a base of 3 with a factor of 1. The unit labels come without brackets because the title has
    // its own.
    ordinate = fmt::sprintf(m_iCriterion == 1 ? "Twist (short base) [%s per %.3f%s]" : "Twist (long span) [%s per %.3f%s]",
                            UnitLabel(Tarvex::dimDisplacement, false), base * Factor(Tarvex::dimLength),
                            UnitLabel(Tarvex::dimLength, false));
}

void CRailTrackCriterionChart::BuildCurves()
{
    const CRailTrack& track = Track();
    const CRailAcceptanceCriteria* criteria = Criteria();
    const double length = Factor(Tarvex::dimLength);
    const double displacement = Factor(Tarvex::dimDisplacement);
    // Multiplying by the base turns twist per unit length into a displacement over that base:
    // 0.002 over a base of 3 is 0.006, plotted as 6 with a factor of 1000. Cant is already a
    // displacement, so its multiplier is 1.
    const double base = m_iCriterion == 0 || !criteria ? 1.0 : criteria->GetBase(m_iCriterion);
    static const unsigned names[3] = {4063, 4062, 4061};
    CCurveData result = StyledCurve(ChartString(names[m_iCriterion]), 1, Colours::Blue, 1);
    for (int p = 1; p <= NumPoints(); ++p)
    {
        const CRailTrack::SRailResult& point = track.GetResult(m_selection.iStage, p);
        // The twist array has no entry for cant, so criterion 1 reads element 0 and criterion 2
        // element 1.
        const double value = m_iCriterion == 0 ? point.m_dCant : point.m_dTwist[m_iCriterion - 1] * base;
        result.AddPoint(point.m_dChainage * length, value * displacement);
    }
    // Sorting must come before the first and last points are read below as the ends of the
    // acceptance lines.
    result.Sort();
    Graph().SetCurve(0, result);
    // The lines run from the first to the last result point along the track: without points
    // there are none.
    if (!criteria || result.NumPoint() == 0)
    {
        return;
    }
    const double first = result.Point(0).x;
    const double last = result.Point(result.NumPoint() - 1).x;
    const std::string quantity = RailQuantity(m_iCriterion);
    int n = 1;
    // Draws a level as two horizontal lines, the positive in the given slot and the negative in
    // the next: 0.02 with a factor of 1000 gives 20 and -20. The level is not multiplied by the
    // base. The style number n runs on across calls, so a threshold without a limit gets styles 2
    // and 3 but still slots 3 and 4.
    auto lines = [&](int slot, const char* kind, double level, int stipple)
    {
        for (int sign : {1, -1})
        {
            CCurveData line = StyledCurve(fmt::sprintf("%s %s (%s)", quantity, kind, sign > 0 ? "+ve" : "-ve"), ++n,
                                          Colours::Red, stipple);
            line.AddPoint(first, sign * level * displacement);
            line.AddPoint(last, sign * level * displacement);
            Graph().SetCurve(sign > 0 ? slot : slot + 1, line);
        }
    };
    if (criteria->IsLimitUsed(m_iCriterion))
    {
        lines(1, "Limit", criteria->GetLimitValue(m_iCriterion), 1);
    }
    if (criteria->IsThresholdUsed(m_iCriterion))
    {
        lines(3, "Threshold", criteria->GetThresholdValue(m_iCriterion), 3);
    }
}

// With the criterion filter off, the chart is kept by the non-zero rule on its result curve. With
// it on, the result must reach the limit (iCriterion 1) or the threshold (0). A track without
// criteria, or whose chosen level is not in use, is left out.
bool CRailTrackCriterionChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    if (!filter.bIgnoreUtilityRailBelow)
    {
        return NonZeroRule(Graph(), 1, filter);
    }
    const CRailAcceptanceCriteria* criteria = Criteria();
    if (!criteria || (filter.iCriterion != 0 && filter.iCriterion != 1))
    {
        return false;
    }
    const bool used = filter.iCriterion == 1 ? criteria->IsLimitUsed(m_iCriterion) : criteria->IsThresholdUsed(m_iCriterion);
    if (!used)
    {
        return false;
    }
    // The level is scaled like the plotted values, so both are compared in display units. A level
    // of 0.02 with a factor of 1000 becomes 20, which a result of -25 reaches.
    const double level = (filter.iCriterion == 1 ? criteria->GetLimitValue(m_iCriterion)
                                                 : criteria->GetThresholdValue(m_iCriterion)) *
                         Factor(Tarvex::dimDisplacement);
    return AnyAbsoluteAtLeast(Graph(), 0, level);
}

} // namespace Groundel::Charts
