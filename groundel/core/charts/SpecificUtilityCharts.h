#pragma once

// The charts of one specific utility at one stage, against the distance along it: its
// displacements (116), rotation (117), pull-out (118), strains (119-122), radius of
// curvature (123) and curvature (124), with the acceptance criteria as horizontal lines.

#include "groundel/core/charts/ResultsChart.h"

#include <functional>
#include <optional>

class CAcceptanceCriteria;
class CSpecificUtility;
class CUtilityStrain;

namespace Groundel::Charts
{

class CSpecificUtilityChart : public CResultsChart
{
public:
    using CResultsChart::CResultsChart;

protected:
    int NumEntities() const override;
    std::vector<std::string> EntityList() const override;
    std::string EntityTitle() const override;
    std::string EntityDescription() const override;

    const CSpecificUtility& Utility() const;
    // The utility's acceptance criteria; null when it names none that exists.
    const CAcceptanceCriteria* Criteria() const;
    // The criteria for factored values: the utility's, or factors of 1 without any.
    const CAcceptanceCriteria& FactorCriteria() const;
    // The criterion that the export compares with: the threshold (iCriterion 0) or the limit
    // (1) of that type; nullopt when it is not in use (or the utility has no criteria).
    std::optional<double> ExportCriterion(int type, const ChartExportFilter& filter) const;
    // Adds a horizontal criterion line at `value` over the abscissae of slot `reference`.
    void AddCriterionLine(int slot, int reference, const std::string& name, int n, Tarvex::Data::Colour colour,
                          int stipple, double value);
    // "<quantity> Limit" in slot 1 and "<quantity> Threshold" in slot 2, each where used, red,
    // along the abscissae of slot 0.
    void AddCriterionLines(const std::string& quantity, bool limitUsed, double limit, bool thresholdUsed,
                           double threshold);
    // Curve 0 of the strain-point charts: one point per strain of the stage, blue, style 1.
    Tarvex::Data::CCurveData StrainPointCurve(const std::string& name,
                                              const std::function<double(const CUtilityStrain&)>& value) const;
};

class CSpecificUtilityDisplacementChart : public CSpecificUtilityChart
{
public:
    CSpecificUtilityDisplacementChart() : CSpecificUtilityChart(Groundel::Output::kSpecificUtilityDisplacementChart) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

class CSpecificUtilityRotationChart : public CSpecificUtilityChart
{
public:
    CSpecificUtilityRotationChart() : CSpecificUtilityChart(Groundel::Output::kSpecificUtilityRotationChart) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

class CSpecificUtilityPulloutChart : public CSpecificUtilityChart
{
public:
    CSpecificUtilityPulloutChart() : CSpecificUtilityChart(Groundel::Output::kSpecificUtilityPulloutChart) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

class CSpecificUtilityRadiusOfCurvatureChart : public CSpecificUtilityChart
{
public:
    // What a straight pipe's infinite radius is plotted as (metres).
    static constexpr double kStraight = 1e13;

    CSpecificUtilityRadiusOfCurvatureChart() : CSpecificUtilityChart(Groundel::Output::kSpecificUtilityRadiusOfCurvatureChart) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void SetUpTexts() override;
    void BuildCurves() override;
};

class CSpecificUtilityCurvatureChart : public CSpecificUtilityChart
{
public:
    CSpecificUtilityCurvatureChart() : CSpecificUtilityChart(Groundel::Output::kSpecificUtilityCurvatureChart) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

// Codes 119 to 122: one body, the kind choosing the curves.
class CSpecificUtilityStrainChart : public CSpecificUtilityChart
{
public:
    enum EKind
    {
        kAxial = 3,
        kFlexural = 4,
        kCombined = 5,
        kAll = 6
    };
    explicit CSpecificUtilityStrainChart(int kind);
    int Kind() const { return m_iKind; }
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    int LegendWidth() const override { return 90; }
    void BuildCurves() override;

private:
    int m_iKind;
    std::string m_names[7];
};

} // namespace Groundel::Charts
