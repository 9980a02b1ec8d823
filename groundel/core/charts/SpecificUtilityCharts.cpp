/*
 * Builds the curves, axis titles and export tests of the charts for one specific utility at one
 * stage. BuildCurves reads the model for the corrected selection, scales the results for plotting
 * and stores them in fixed slots. MeetsExportFilter reads those slots back, so it needs a built
 * graph and criteria in the same units as the curves. A criteria set serves twice: as factors on
 * results, with an unfactored set as fallback, and as the source of limit and threshold lines.
 */
#include "groundel/core/charts/SpecificUtilityCharts.h"
#include "groundel/core/charts/UtilityChartParts.h"

#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cmath>
#include <numbers>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CTableD;

namespace
{
// The origins differ by result: displacement, rotation and pullout are measured from the
// sub-utility, the strain-based charts from the specific utility.
constexpr const char* kDistanceFromSubUtility = "Distance (from start of sub-utility) %s";
constexpr const char* kDistanceFromUtility = "Distance (from start of specific utility) %s";
constexpr double kSpecificDegreesPerRadian = 180.0 / std::numbers::pi;

// Every joint of every iteration of the stage (none for a stage without joints).
std::vector<const CPulloutAndRotation*> Joints(const CSpecificUtility& utility, int stage)
{
    if (utility.NumPulloutAndRotationIterations(stage) <= 0)
    {
        return {};
    }
    return AllJoints(utility.GetPulloutAndRotationIterations(stage));
}

} // namespace

// ---- the family

int CSpecificUtilityChart::NumEntities() const
{
    const GroundelData* model = Model();
    return model ? model->NumSpecificUtilities() : 0;
}

// Without a model the list is empty, as NumEntities is 0. EntityDescription, Utility and Criteria
// make no such test and need a model and an existing utility.
std::vector<std::string> CSpecificUtilityChart::EntityList() const
{
    std::vector<std::string> list;
    if (const GroundelData* model = Model())
    {
        model->GetSpecificUtilitiesDescriptions(list, true, false, true);
    }
    return list;
}

std::string CSpecificUtilityChart::EntityTitle() const
{
    return ChartString(441);
}

std::string CSpecificUtilityChart::EntityDescription() const
{
    std::string text;
    Model()->GetSpecificUtilityDescription(text, m_selection.iEntity + 1, true, true, true);
    return text;
}

// The selection counts utilities from 0 and the model from 1, so selection 0 reads utility 1. The
// stage index is passed to the model unshifted.
const CSpecificUtility& CSpecificUtilityChart::Utility() const
{
    return Model()->GetSpecificUtility(m_selection.iEntity + 1);
}

const CAcceptanceCriteria* CSpecificUtilityChart::Criteria() const
{
    return CriteriaOf(*Model(), Utility().GetCriteria());
}

// Lets the factored getters run for a utility without criteria, so its results are still plotted.
const CAcceptanceCriteria& CSpecificUtilityChart::FactorCriteria() const
{
    const CAcceptanceCriteria* criteria = Criteria();
    return criteria ? *criteria : CAcceptanceCriteria::Unfactored();
}

std::optional<double> CSpecificUtilityChart::ExportCriterion(int type, const ChartExportFilter& filter) const
{
    // Guards Criteria, which would otherwise dereference a missing model or fetch utility 1 from a
    // model that has none.
    if (!Model() || NumEntities() == 0)
    {
        return std::nullopt;
    }
    return ExportCriterionOf(Criteria(), type, filter);
}

// Repeats `value`, given in plotted units, at the abscissa of each reference point, so the line
// spans just the plotted results. The reference slot must be filled first; without it the line is
// stored with no points.
void CSpecificUtilityChart::AddCriterionLine(int slot, int reference, const std::string& name, int n,
                                             Tarvex::Data::Colour colour, int stipple, double value)
{
    CCurveData line = StyledCurve(name, n, colour, stipple);
    if (const CCurveData* curve = Graph().Curve(reference))
    {
        for (const auto& p : curve->Points())
        {
            line.AddPoint(p.x, value);
        }
    }
    Graph().SetCurve(slot, line);
}

void CSpecificUtilityChart::AddCriterionLines(const std::string& quantity, bool limitUsed, double limit,
                                              bool thresholdUsed, double threshold)
{
    // Style numbers count the lines drawn: a threshold without limit takes the limit's.
    int n = 1;
    // The result curve has style 1, so the first line drawn gets 2. A threshold alone therefore
    // has style 2, yet still goes to slot 2 and leaves slot 1 untouched.
    if (limitUsed)
    {
        AddCriterionLine(1, 0, quantity + " Limit", ++n, Colours::Red, 1, limit);
    }
    if (thresholdUsed)
    {
        AddCriterionLine(2, 0, quantity + " Threshold", ++n, Colours::Red, 3, threshold);
    }
}

// Scales the location itself, but expects `value` to return plotted units. Strain points are
// numbered from 1; a stage with none gives an empty curve, and criterion lines based on it are
// empty too.
CCurveData CSpecificUtilityChart::StrainPointCurve(const std::string& name,
                                                   const std::function<double(const CUtilityStrain&)>& value) const
{
    const CSpecificUtility& utility = Utility();
    const int stage = m_selection.iStage;
    const double length = Factor(Tarvex::dimLength);
    CCurveData curve = StyledCurve(name, 1, Colours::Blue, 1);
    for (int p = 1; p <= utility.NumUtilityStrains(stage); ++p)
    {
        const CUtilityStrain& strain = utility.GetUtilityStrain(stage, p);
        curve.AddPoint(strain.GetLocation() * length, value(strain));
    }
    return curve;
}

// ---- 116

void CSpecificUtilityDisplacementChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kDistanceFromSubUtility, UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Displacement %s", UnitLabel(Tarvex::dimDisplacement));
}

void CSpecificUtilityDisplacementChart::BuildCurves()
{
    const GroundelData& model = *Model();
    const int stage = m_selection.iStage;
    const int utility = m_selection.iEntity + 1;
    CTableD vertical;
    CTableD parallel;
    CTableD perpendicular;
    // A stage whose results do not cover the utility gives no profile: empty curves.
    try
    {
        model.GetVerticalDisplacementsWRTSpecificUtility(stage, utility, vertical);
    }
    catch (...)
    {
        vertical.Empty();
    }
    // A separate try, so that a failure of the vertical profile does not cost the horizontal ones.
    // Those two come from one call and are cleared together, as one may be filled before the
    // exception.
    try
    {
        model.GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(stage, utility, parallel, perpendicular);
    }
    catch (...)
    {
        parallel.Empty();
        perpendicular.Empty();
    }
    SetDisplacementProfiles(Graph(), vertical, parallel, perpendicular, Factor(Tarvex::dimLength),
                            Factor(Tarvex::dimDisplacement), "Horizontal Displacement\n(along sub-utility)",
                            "Horizontal Displacement\n(perp. to sub-utility)");
}

bool CSpecificUtilityDisplacementChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    // The utility criterion filter plays no part here; the chart is judged against zero alone.
    return NonZeroRule(Graph(), 4, filter);
}

// ---- 117

void CSpecificUtilityRotationChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kDistanceFromSubUtility, UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Rotation %s", UnitLabel(Tarvex::dimAngleDegrees));
}

void CSpecificUtilityRotationChart::BuildCurves()
{
    const CAcceptanceCriteria& factors = FactorCriteria();
    const double length = Factor(Tarvex::dimLength);
    // Rotations are drawn in degrees whatever the angle unit: the axis is labelled in degrees
    // and the criteria lines and the export compare with criteria held in degrees.
    CCurveData rotation = StyledCurve("Rotation (factored)", 1, Colours::Blue, 1);
    for (const CPulloutAndRotation* joint : Joints(Utility(), m_selection.iStage))
    {
        // The factored rotation is converted from radians: 0.01 is plotted as about 0.573.
        rotation.AddPoint(joint->GetLocation() * length, joint->GetRotation_Factored(factors) * kSpecificDegreesPerRadian);
    }
    // Joints of several iterations need not arrive in order along the utility. Sorting precedes
    // SetCurve because the criteria lines copy the points of slot 0 in their stored order.
    rotation.Sort();
    Graph().SetCurve(0, rotation);
    if (const CAcceptanceCriteria* criteria = Criteria())
    {
        AddCriterionLines("Rotation", criteria->IsRotation_Limit_Used(), criteria->GetRotation_Limit(),
                          criteria->IsRotation_Threshold_Used(), criteria->GetRotation_Threshold());
    }
}

bool CSpecificUtilityRotationChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    // The criterion filter takes precedence: once it is set, the all-zero option is not consulted.
    if (!filter.bIgnoreUtilityRailBelow)
    {
        return !filter.bIgnoreAllZero || AnyAbsoluteAtLeast(Graph(), 0, 0.00001);
    }
    // Both sides are in degrees, so no unit factor is applied. Magnitudes are compared: -0.6 meets
    // a criterion of 0.5. Without a criterion the chart is not exported.
    const std::optional<double> criterion = ExportCriterion(CAcceptanceCriteria::ROTATION, filter);
    return criterion && AnyPoint(Graph(), 0, [&](double v) { return std::abs(v) >= *criterion; });
}

// ---- 118

void CSpecificUtilityPulloutChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kDistanceFromSubUtility, UnitLabel(Tarvex::dimLength)) + "\nNote: " + ChartString(29);
    ordinate = fmt::sprintf("Pullout %s", UnitLabel(Tarvex::dimDisplacement));
}

void CSpecificUtilityPulloutChart::BuildCurves()
{
    SetPulloutCurves(Graph(), Joints(Utility(), m_selection.iStage), Criteria(), FactorCriteria(),
                     Factor(Tarvex::dimLength), Factor(Tarvex::dimDisplacement));
}

bool CSpecificUtilityPulloutChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    if (!filter.bIgnoreUtilityRailBelow)
    {
        // Both tests here read slot 2, so they depend on the slot order SetPulloutCurves uses.
        return !filter.bIgnoreAllZero || AnyAbsoluteAtLeast(Graph(), 2, 0.00001);
    }
    const std::optional<double> criterion = ExportCriterion(CAcceptanceCriteria::PULLOUT, filter);
    // The criterion is brought to the plotted unit: 0.005 with a factor of 1000 gives 5. The 0.0
    // is never compared, as the return tests the criterion first.
    const double level = criterion ? *criterion * Factor(Tarvex::dimDisplacement) : 0.0;
    return criterion && AnyPoint(Graph(), 2, [&](double v) { return v >= level; });
}

// ---- 123

void CSpecificUtilityRadiusOfCurvatureChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kDistanceFromUtility, UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Radius of Curvature %s", UnitLabel(Tarvex::dimLength));
}

void CSpecificUtilityRadiusOfCurvatureChart::SetUpTexts()
{
    CSpecificUtilityChart::SetUpTexts();
    if (!m_selection.bSetUpAxes)
    {
        return;
    }
    // This runs after the base call, which sets up the texts and style. Null stands in for the
    // criteria when there is no utility, since Criteria would then read a missing record.
    FixRadiusAxis(Style(), Model() && NumEntities() > 0 ? Criteria() : nullptr, Factor(Tarvex::dimLength));
}

void CSpecificUtilityRadiusOfCurvatureChart::BuildCurves()
{
    const double length = Factor(Tarvex::dimLength);
    Graph().SetCurve(0, StrainPointCurve("Radius of Curvature",
                                         [length](const CUtilityStrain& strain)
                                         {
                                             // An infinite radius cannot be plotted, so kStraight
                                             // replaces it, for either sign of infinity. It is
                                             // scaled like other radii, which the export test
                                             // relies on.
                                             const double radius = strain.GetRadiusofCurvature();
                                             return (std::isinf(radius) ? kStraight : radius) * length;
                                         }));
    if (const CAcceptanceCriteria* criteria = Criteria())
    {
        AddCriterionLines("Radius of Curvature", criteria->IsRAD_Limit_Used(), criteria->GetRAD_Limit() * length,
                          criteria->IsRAD_Threshold_Used(), criteria->GetRAD_Threshold() * length);
    }
}

bool CSpecificUtilityRadiusOfCurvatureChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    const double length = Factor(Tarvex::dimLength);
    if (!filter.bIgnoreUtilityRailBelow)
    {
        if (!filter.bIgnoreAllZero)
        {
            return true;
        }
        // A straight pipe's radius stands for "no curvature": it counts as zero, in whatever
        // length unit it was plotted.
        const double straight = kStraight * length;
        // The tolerance around the straight value grows with the length factor: a factor of 1000
        // allows 0.01, while one below 1 keeps 0.00001.
        return AnyPoint(Graph(), 0,
                        [&](double v)
                        { return std::abs(v) >= 0.00001 && std::abs(v - straight) > 0.00001 * std::max(1.0, length); });
    }
    const std::optional<double> criterion = ExportCriterion(CAcceptanceCriteria::RADIUS_OF_CURVATURE, filter);
    const double level = criterion ? *criterion * length : 0.0;
    // A smaller radius is a sharper bend, so the comparison runs downwards: at a level of 500, a
    // radius of 400 passes and 600 does not.
    return criterion && AnyPoint(Graph(), 0, [&](double v) { return v <= level; });
}

// ---- 124

void CSpecificUtilityCurvatureChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kDistanceFromUtility, UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Curvature %s", UnitLabel(Tarvex::dimCurvature));
}

void CSpecificUtilityCurvatureChart::BuildCurves()
{
    // The same factor must scale the curve, its criteria lines and the level in the export test,
    // or they could not be compared.
    const double factor = Factor(Tarvex::dimCurvature);
    Graph().SetCurve(0, StrainPointCurve("Curvature", [factor](const CUtilityStrain& strain)
                                         { return strain.GetCurvature() * factor; }));
    if (const CAcceptanceCriteria* criteria = Criteria())
    {
        AddCriterionLines("Curvature", criteria->IsCurvature_Limit_Used(), criteria->GetCurvature_Limit() * factor,
                          criteria->IsCurvature_Threshold_Used(), criteria->GetCurvature_Threshold() * factor);
    }
}

bool CSpecificUtilityCurvatureChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    if (!filter.bIgnoreUtilityRailBelow)
    {
        return !filter.bIgnoreAllZero ||
               AnyPoint(Graph(), 0, [](double v) { return std::abs(v) >= 0.00001 && std::abs(v - 1e-11) > 0.00001; });
    }
    const std::optional<double> criterion = ExportCriterion(CAcceptanceCriteria::CURVATURE, filter);
    const double level = criterion ? *criterion * Factor(Tarvex::dimCurvature) : 0.0;
    return criterion && AnyPoint(Graph(), 0, [&](double v) { return v >= level; });
}

// ---- 119 to 122

CSpecificUtilityStrainChart::CSpecificUtilityStrainChart(int kind)
    : CSpecificUtilityChart(Output::kSpecificUtilityDisplacementChart + kind), m_iKind(kind),
      m_names{"Axial Strain (factored)",
              "Flexural Strain in Tension (factored)",
              "Flexural Strain in Compression (factored)",
              "Combined Tensile Strain (factored)",
              "Combined Compressive Strain (factored)",
              "Allowable Tensile Strain",
              "Allowable Compressive Strain"}
{
}

void CSpecificUtilityStrainChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(kDistanceFromUtility, UnitLabel(Tarvex::dimLength));
    // The unit is fixed text because the strains are read in microstrain and plotted without a
    // unit factor.
    ordinate = fmt::sprintf("Strain %s", "(microstrain)");
}

void CSpecificUtilityStrainChart::BuildCurves()
{
    enum
    {
        A,
        B,
        C,
        D,
        E,
        F,
        G
    };
    // The letters index m_names and `looks` as well, so the three orders must agree.
    static const std::vector<int> curvesOfKind[4] = {{A}, {B, C}, {D, E, F, G}, {A, B, C, D, E, F, G}};
    struct SLook
    {
        Tarvex::Data::Colour colour;
        int stipple;
    };
    static const SLook looks[7] = {{Colours::Orange, 1},    {Colours::DarkGreen, 1}, {Colours::DarkGreen, 3},
                                   {Colours::Blue, 1},      {Colours::Blue, 3},      {Colours::Red, 1},
                                   {Colours::Red, 3}};

    const CSpecificUtility& utility = Utility();
    const CAcceptanceCriteria* criteria = Criteria();
    const CAcceptanceCriteria& factors = FactorCriteria();
    const bool neglect = Model()->GetUtilityCalcOptions().GetNeglectBenificialContribution();
    const int stage = m_selection.iStage;
    const double length = Factor(Tarvex::dimLength);
    // Kinds 3 to 6 pick entries 0 to 3, so kind 5 draws D, E, F and G. The clamp keeps other kinds
    // inside the table.
    const std::vector<int>& curves = curvesOfKind[std::clamp(m_iKind, 3, 6) - 3];
    int n = 0;
    for (std::size_t slot = 0; slot < curves.size(); ++slot)
    {
        const int curve = curves[slot];
        // A skipped curve leaves its slot empty without advancing n, so the other slots do not
        // move. Kind 5 with just the compression allowable in use fills slots 0, 1 and 3 with
        // style numbers 1, 2 and 3.
        if ((curve == F && !(criteria && criteria->IsAllowableStrain_Tension_Used())) ||
            (curve == G && !(criteria && criteria->IsAllowableStrain_Compression_Used())))
        {
            continue;
        }
        CCurveData data = StyledCurve(m_names[curve], ++n, looks[curve].colour, looks[curve].stipple);
        for (int p = 1; p <= utility.NumUtilityStrains(stage); ++p)
        {
            const CUtilityStrain& strain = utility.GetUtilityStrain(stage, p);
            double value = 0.0;
            switch (curve)
            {
            case A:
                value = strain.GetAxialStrainInMicro_Factored(factors);
                break;
            case B:
                value = strain.GetFlexuralStrainInMicro_Factored(factors, true);
                break;
            case C:
                // Compression is plotted below the axis, hence the minus sign here and on the
                // allowable compressive strain.
                value = -strain.GetFlexuralStrainInMicro_Factored(factors, false);
                break;
            case D:
                // A tensile total of -12 is plotted as 0, and the next case limits compression to
                // 0 from the other side. A NaN also becomes 0, because comparing with it is false.
                value = std::max(0.0, strain.GetTotalTensileStrainInMicro(factors, neglect, true));
                break;
            case E:
                value = std::min(0.0, strain.GetTotalCompressiveStrainInMicro(factors, neglect, true));
                break;
            case F:
                // `criteria` is not null here or in the default case: the skip above drops both
                // curves when there is no criteria set.
                value = criteria->GetAllowableStrain_Tension();
                break;
            default:
                value = -criteria->GetAllowableStrain_Compression();
                break;
            }
            data.AddPoint(strain.GetLocation() * length, value);
        }
        Graph().SetCurve(static_cast<int>(slot), data);
    }
}

bool CSpecificUtilityStrainChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    // The axial and flexural charts have no allowable strain to compare with here, so they fall
    // through to the zero rule.
    if (filter.bIgnoreUtilityRailBelow && (m_iKind == kCombined || m_iKind == kAll))
    {
        // These are the slots of D and E in the curve lists of BuildCurves and must follow any
        // change there.
        const int tensile = m_iKind == kCombined ? 0 : 3;
        const int compressive = m_iKind == kCombined ? 1 : 4;
        for (const auto& [slot, type] : {std::pair{tensile, CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION},
                                         std::pair{compressive, CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION}})
        {
            // Either side is enough to export the chart. A side without a criterion is passed
            // over, and magnitudes are compared because compressive strain is plotted negative.
            const std::optional<double> criterion = ExportCriterion(type, filter);
            if (criterion && AnyPoint(Graph(), slot, [&](double v) { return std::abs(v) >= *criterion; }))
            {
                return true;
            }
        }
        return false;
    }
    // The allowable lines are left out of the count, since a constant allowable strain would let
    // an otherwise all-zero chart pass: of seven curves five are tested, of the combined chart's
    // four just two.
    const int curves = m_iKind == kAxial ? 1 : (m_iKind == kAll ? 5 : 2);
    return NonZeroRule(Graph(), curves, filter);
}

} // namespace Groundel::Charts
