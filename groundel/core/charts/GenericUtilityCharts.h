#pragma once

// The charts of a generic utility at one stage: along one of its transects (127-135), or
// along the whole utility with one worst value per transect at its chainage (136-144). Each
// code charts one result: displacements, rotation, pull-out, the four strain sets, radius of
// curvature or curvature, with the utility's acceptance criteria as lines.

#include "groundel/core/charts/ResultsChart.h"

class CAcceptanceCriteria;
class CGenericUtility;
class CUtilityStrain;

namespace Groundel::Charts
{

class CGenericUtilityChart : public CResultsChart
{
public:
    enum EResult
    {
        kDisplacement = 0,
        kRotation = 1,
        kPullout = 2,
        kStrainAxial = 3,
        kStrainFlexural = 4,
        kStrainCombined = 5,
        kStrainAll = 6,
        kRadiusOfCurvature = 7,
        kCurvature = 8
    };
    // What a straight pipe's infinite radius is plotted as (metres).
    static constexpr double kStraight = 1e13;

    // Codes 127 to 144.
    explicit CGenericUtilityChart(int code);

    bool ByTransect() const { return m_bByTransect; }
    EResult Result() const { return m_eResult; }

    void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const override;
    void GetDroplistSelections(std::vector<int>& selections) const override;
    bool GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents) override;
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    int NumEntities() const override;
    std::vector<std::string> EntityList() const override;
    std::string EntityTitle() const override;
    std::string EntityDescription() const override;
    void CorrectSelection(ChartSelection& selection) const override;
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    int LegendWidth() const override;
    void SetUpTexts() override;
    void BuildCurves() override;

private:
    const CGenericUtility& Utility() const;
    const CAcceptanceCriteria* Criteria() const;
    const CAcceptanceCriteria& FactorCriteria() const;
    int NumTransects() const;
    bool Unjointed() const;
    std::optional<double> ExportCriterion(int type, const ChartExportFilter& filter) const;

    void TransectCurves();
    void UtilityCurves();
    // A criterion line named `name` with one point at each abscissa, at `value`.
    void Line(int slot, const std::string& name, int n, Tarvex::Data::Colour colour, int stipple,
              const std::vector<double>& xs, double value);

    bool m_bByTransect;
    EResult m_eResult;
};

} // namespace Groundel::Charts
