#pragma once

// The charts of one rail track at one stage along its chainage: the vertical movement of both
// rails (146), the cant (147) and the twist over the short (148) and long (149) base, with the
// track's acceptance levels as horizontal lines.

#include "groundel/core/charts/ResultsChart.h"

class CRailTrack;
class CRailAcceptanceCriteria;

namespace Groundel::Charts
{

class CRailTrackChart : public CResultsChart
{
public:
    using CResultsChart::CResultsChart;

protected:
    int NumEntities() const override;
    std::vector<std::string> EntityList() const override;
    std::string EntityTitle() const override;
    std::string EntityDescription() const override;

    const CRailTrack& Track() const;
    // The track's criteria; null when it names none that exists.
    const CRailAcceptanceCriteria* Criteria() const;
    // The track's result points of the chart's stage, in assessment order.
    int NumPoints() const;
};

class CRailTrackVerticalDisplacementChart : public CRailTrackChart
{
public:
    CRailTrackVerticalDisplacementChart() : CRailTrackChart(Groundel::Output::kRailVerticalDisplacementChart) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

// 147 (criterion 0, cant), 148 (1, twist over the short base), 149 (2, over the long base).
class CRailTrackCriterionChart : public CRailTrackChart
{
public:
    explicit CRailTrackCriterionChart(int criterion);
    int Criterion() const { return m_iCriterion; }
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    int LegendWidth() const override { return m_iCriterion == 0 ? 65 : 80; }
    void BuildCurves() override;

private:
    int m_iCriterion;
};

} // namespace Groundel::Charts
