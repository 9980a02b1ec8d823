#pragma once

// The charts of a generic utility at one stage: along one of its transects (127-135), or
// along the whole utility with one worst value per transect at its chainage (136-144). Each
// code charts one result: displacements, rotation, pull-out, the four strain sets, radius of
// curvature or curvature, with the utility's acceptance criteria as lines.

#include "groundel/core/charts/ResultsChart.h"

#include <functional>

class CAcceptanceCriteria;
class CGenericUtility;
class CPulloutAndRotation;
class CUtilityStrain;
class CUtilityTransect;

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

    // Along one transect: one point per joint or per strain result, at its location.
    void TransectDisplacementCurves();
    void TransectRotationCurves(const std::vector<const CPulloutAndRotation*>& joints, double transectLength);
    void TransectCurvatureCurves(const std::vector<const CUtilityStrain*>& strains,
                                 const std::vector<double>& strainXs);
    void TransectStrainCurves(const std::vector<const CUtilityStrain*>& strains, const std::vector<double>& strainXs);
    Tarvex::Data::CCurveData StrainCurve(const std::vector<const CUtilityStrain*>& strains, const std::string& name,
                                         int n, Tarvex::Data::Colour colour, int stipple,
                                         const std::function<double(const CUtilityStrain&)>& value) const;

    // Along the whole utility: one worst value per transect, at the transect's chainage `xs`.
    std::vector<double> TransectChainages() const;
    void UtilityDisplacementCurves();
    void UtilityJointCurves(const std::vector<double>& xs);
    void UtilityCurvatureCurves(const std::vector<double>& xs);
    void UtilityStrainCurves(const std::vector<double>& xs);
    Tarvex::Data::CCurveData PerTransectCurve(
        const std::vector<double>& xs, const std::string& name, int n, Tarvex::Data::Colour colour, int stipple,
        const std::function<std::optional<double>(const CUtilityTransect&)>& value) const;

    // The limit in slot 1 and the threshold in slot 2, each only when its criterion is used.
    void CriterionLines(bool limitUsed, double limit, bool thresholdUsed, double threshold,
                        const std::string& quantity, const std::vector<double>& xs, int thresholdStipple);
    // The allowable tensile and compressive strains in use, from `slot` on (the criteria exist).
    void AllowableStrainLines(int slot, const std::vector<double>& xs);
    // A criterion line named `name` with one point at each abscissa, at `value`.
    void Line(int slot, const std::string& name, int n, Tarvex::Data::Colour colour, int stipple,
              const std::vector<double>& xs, double value);

    bool m_bByTransect;
    EResult m_eResult;
};

} // namespace Groundel::Charts
