#include "groundel/core/charts/GenericUtilityCharts.h"
#include "groundel/core/charts/UtilityChartParts.h"

#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CTableD;

namespace
{
// Rotations are held in radians and always shown in degrees: the criteria they are drawn and
// filtered against are held in degrees, and the axis says so.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kZero = 0.00001;

bool AnyNonZero(const Tarvex::Data::CGraphData& graph, std::initializer_list<int> slots,
                const std::function<bool(double)>& zero)
{
    for (int slot : slots)
    {
        if (AnyPoint(graph, slot, [&](double v) { return !zero(v); }))
        {
            return true;
        }
    }
    return false;
}

bool BelowZeroBound(double v)
{
    return std::abs(v) < kZero;
}
} // namespace

CGenericUtilityChart::CGenericUtilityChart(int code)
    : CResultsChart(code), m_bByTransect(code <= Output::kGenericUtilityTransectCurvatureChart),
      m_eResult(static_cast<EResult>((std::clamp(code, 127, 144) - 127) % 9))
{
}

// ---- lists and texts

int CGenericUtilityChart::NumEntities() const
{
    const GroundelData* model = Model();
    return model ? model->NumGenericUtilities() : 0;
}

std::vector<std::string> CGenericUtilityChart::EntityList() const
{
    std::vector<std::string> list;
    if (const GroundelData* model = Model())
    {
        model->GetGenericUtilitiesDescriptions(list, false, true);
    }
    return list;
}

std::string CGenericUtilityChart::EntityTitle() const
{
    return ChartString(442);
}

const CGenericUtility& CGenericUtilityChart::Utility() const
{
    return Model()->GetGenericUtility(m_selection.iEntity + 1);
}

int CGenericUtilityChart::NumTransects() const
{
    return Model() && NumEntities() > 0 ? Utility().NumTransects() : 0;
}

bool CGenericUtilityChart::Unjointed() const
{
    return Utility().GetUtilityType() == CUtility::CONTINUOUS;
}

const CAcceptanceCriteria* CGenericUtilityChart::Criteria() const
{
    return CriteriaOf(*Model(), Utility().GetCriteria());
}

const CAcceptanceCriteria& CGenericUtilityChart::FactorCriteria() const
{
    const CAcceptanceCriteria* criteria = Criteria();
    return criteria ? *criteria : CAcceptanceCriteria::Unfactored();
}

void CGenericUtilityChart::CorrectSelection(ChartSelection& selection) const
{
    CResultsChart::CorrectSelection(selection);
    if (m_bByTransect)
    {
        selection.iTransect = CorrectIndex(selection.iTransect, NumTransects());
    }
}

void CGenericUtilityChart::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    if (!m_bByTransect)
    {
        CResultsChart::GetDroplistTitles(titles);
        return;
    }
    titles = {{ChartString(298), 4, true, false}, {EntityTitle(), 4, true, false}, {ChartString(139), 3, true, false}};
}

void CGenericUtilityChart::GetDroplistSelections(std::vector<int>& selections) const
{
    CResultsChart::GetDroplistSelections(selections);
    if (m_bByTransect)
    {
        selections.push_back(m_selection.iTransect);
    }
}

bool CGenericUtilityChart::GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents)
{
    if (!m_bByTransect)
    {
        return CResultsChart::GetDroplistContents(selections, contents);
    }
    if (!Model())
    {
        return false;
    }
    StageAndEntityLists(selections, contents, 3);
    if (NumEntities() > 0)
    {
        Utility().GetTransectsDescriptions(contents[2], Units(), false, false);
    }
    selections[2] = CorrectIndex(selections[2], static_cast<int>(contents[2].size()));
    m_selection.iTransect = selections[2];
    SetUpChart(m_selection);
    return true;
}

std::string CGenericUtilityChart::EntityDescription() const
{
    std::string text;
    Model()->GetGenericUtilityDescription(text, m_selection.iEntity + 1, true, true);
    if (m_bByTransect && NumTransects() > 0)
    {
        std::string transect;
        Utility().GetTransectDescription(transect, m_selection.iTransect + 1, Units(), true, true);
        text += ", " + transect;
    }
    return text;
}

void CGenericUtilityChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    const std::string length = UnitLabel(Tarvex::dimLength);
    if (m_bByTransect)
    {
        abscissa = fmt::sprintf("Distance (from start of transect) %s", length);
    }
    else
    {
        abscissa = fmt::sprintf(m_eResult == kPullout ? "Chainage (along generic generic utility) %s"
                                                      : "Chainage (along generic utility) %s",
                                length);
    }
    switch (m_eResult)
    {
    case kDisplacement:
        ordinate = fmt::sprintf("Displacement %s", UnitLabel(Tarvex::dimDisplacement));
        break;
    case kRotation:
        ordinate = m_bByTransect ? std::string("Rotation [Deg]")
                                 : fmt::sprintf("Rotation %s", UnitLabel(Tarvex::dimAngleDegrees));
        break;
    case kPullout:
        abscissa += "\nNote: " + ChartString(29);
        ordinate = fmt::sprintf("Pullout %s", UnitLabel(Tarvex::dimDisplacement));
        break;
    case kRadiusOfCurvature:
        ordinate = fmt::sprintf("Radius of Curvature %s", length);
        break;
    case kCurvature:
        ordinate = fmt::sprintf("Curvature %s", UnitLabel(Tarvex::dimCurvature));
        break;
    default:
        ordinate = fmt::sprintf("Strain %s", "(microstrain)");
        break;
    }
}

int CGenericUtilityChart::LegendWidth() const
{
    return m_eResult >= kStrainAxial && m_eResult <= kStrainAll ? 90 : 65;
}

void CGenericUtilityChart::SetUpTexts()
{
    CResultsChart::SetUpTexts();
    if (!Model() || NumEntities() == 0)
    {
        return;
    }
    if (m_bByTransect && (m_eResult == kRotation || m_eResult == kPullout) && Unjointed())
    {
        std::string text;
        Model()->GetGenericUtilityDescription(text, m_selection.iEntity + 1, true, true);
        Graph().SetSubTitle(text + " is unjointed. There are no pullout or rotation results.");
    }
    if (m_eResult == kRadiusOfCurvature && m_selection.bSetUpAxes)
    {
        FixRadiusAxis(Style(), Criteria(), Factor(Tarvex::dimLength));
    }
}

// ---- curves

void CGenericUtilityChart::BuildCurves()
{
    if (m_bByTransect)
    {
        if (NumTransects() > 0)
        {
            TransectCurves();
        }
    }
    else
    {
        UtilityCurves();
    }
}

void CGenericUtilityChart::Line(int slot, const std::string& name, int n, Tarvex::Data::Colour colour, int stipple,
                                const std::vector<double>& xs, double value)
{
    CCurveData line = StyledCurve(name, n, colour, stipple);
    for (double x : xs)
    {
        line.AddPoint(x, value);
    }
    line.Sort();
    Graph().SetCurve(slot, line);
}

namespace
{
struct SStrainCurve
{
    const char* name;
    Tarvex::Data::Colour colour;
    int stipple;
};

// The strain curves a kind draws, in slot order (the allowable lines come after them).
std::vector<int> StrainCurvesOf(int kind, bool byTransect)
{
    // By transect: 0 axial, 1/2 flexural, 3/4 combined; by utility: 0/1 axial, 2/3 flexural,
    // 4/5 combined.
    if (byTransect)
    {
        switch (kind)
        {
        case 3:
            return {0};
        case 4:
            return {1, 2};
        case 5:
            return {3, 4};
        default:
            return {0, 1, 2, 3, 4};
        }
    }
    switch (kind)
    {
    case 3:
        return {0, 1};
    case 4:
        return {2, 3};
    case 5:
        return {4, 5};
    default:
        return {0, 1, 2, 3, 4, 5};
    }
}

// Curve `c` of the six by utility (see StrainCurvesOf): the transect's worst value, drawn with
// compression below the axis.
double MaximumStrain(const CUtilityTransect& t, int c, int stage, const CAcceptanceCriteria& factors, bool neglect)
{
    double value = 0.0;
    double location = 0.0;
    switch (c)
    {
    case 0:
        t.GetMaximumAxialStrainInTension_Factored(stage, value, location, factors);
        return value;
    case 1:
        t.GetMaximumAxialStrainInCompression_Factored(stage, value, location, factors);
        return value;
    case 2:
        t.GetMaximumFlexuralStrainInTension_Factored(stage, value, location, factors);
        return value;
    case 3:
        t.GetMaximumFlexuralStrainInCompression_Factored(stage, value, location, factors);
        return -value;
    case 4:
        t.GetMaximumTensileStrain_Factored(stage, value, location, factors, neglect);
        return value;
    default:
        t.GetMaximumCompressiveStrain_Factored(stage, value, location, factors, neglect);
        return -value;
    }
}
} // namespace

void CGenericUtilityChart::CriterionLines(bool limitUsed, double limit, bool thresholdUsed, double threshold,
                                          const std::string& quantity, const std::vector<double>& xs,
                                          int thresholdStipple)
{
    int n = 1;
    if (limitUsed)
    {
        Line(1, quantity + " Limit", ++n, Colours::Red, 1, xs, limit);
    }
    if (thresholdUsed)
    {
        Line(2, quantity + " Threshold", ++n, Colours::Red, thresholdStipple, xs, threshold);
    }
}

void CGenericUtilityChart::AllowableStrainLines(int slot, const std::vector<double>& xs)
{
    const CAcceptanceCriteria* criteria = Criteria();
    if (criteria->IsAllowableStrain_Tension_Used())
    {
        Line(slot, "Allowable Tensile Strain", slot + 1, Colours::Red, 1, xs, criteria->GetAllowableStrain_Tension());
        ++slot;
    }
    if (criteria->IsAllowableStrain_Compression_Used())
    {
        Line(slot, "Allowable Compressive Strain", slot + 1, Colours::Red, 3, xs,
             -criteria->GetAllowableStrain_Compression());
    }
}

// ---- by transect

CCurveData CGenericUtilityChart::StrainCurve(const std::vector<const CUtilityStrain*>& strains, const std::string& name,
                                             int n, Tarvex::Data::Colour colour, int stipple,
                                             const std::function<double(const CUtilityStrain&)>& value) const
{
    const double length = Factor(Tarvex::dimLength);
    CCurveData curve = StyledCurve(name, n, colour, stipple);
    for (const CUtilityStrain* strain : strains)
    {
        curve.AddPoint(strain->GetLocation() * length, value(*strain));
    }
    curve.Sort();
    return curve;
}

void CGenericUtilityChart::TransectCurves()
{
    const int stage = m_selection.iStage;
    const CUtilityTransect& transect = Utility().GetTransect(m_selection.iTransect + 1);
    const double length = Factor(Tarvex::dimLength);

    const std::vector<const CPulloutAndRotation*> joints =
        !Unjointed() && transect.NumPulloutAndRotationIterations(stage) > 0
            ? AllJoints(transect.GetPulloutAndRotationIterations(stage))
            : std::vector<const CPulloutAndRotation*>();
    std::vector<const CUtilityStrain*> strains;
    for (int p = 1; p <= transect.NumUtilityStrains(stage); ++p)
    {
        strains.push_back(&transect.GetUtilityStrain(stage, p));
    }
    std::vector<double> strainXs;
    for (const CUtilityStrain* strain : strains)
    {
        strainXs.push_back(strain->GetLocation() * length);
    }

    switch (m_eResult)
    {
    case kDisplacement:
        TransectDisplacementCurves();
        break;
    case kRotation:
        TransectRotationCurves(joints, transect.GetLength(stage) * length);
        break;
    case kPullout:
        SetPulloutCurves(Graph(), joints, Criteria(), FactorCriteria(), length, Factor(Tarvex::dimDisplacement));
        break;
    case kRadiusOfCurvature:
    case kCurvature:
        TransectCurvatureCurves(strains, strainXs);
        break;
    default:
        TransectStrainCurves(strains, strainXs);
        break;
    }
}

void CGenericUtilityChart::TransectDisplacementCurves()
{
    const GroundelData& model = *Model();
    const int stage = m_selection.iStage;
    const int utility = m_selection.iEntity + 1;
    const int number = m_selection.iTransect + 1;
    CTableD vertical;
    CTableD parallel;
    CTableD perpendicular;
    // A stage whose results do not cover the transect gives no profile: empty curves.
    try
    {
        model.GetVerticalDisplacementsWRTUtilityTransect(stage, utility, number, vertical);
    }
    catch (...)
    {
        vertical.Empty();
    }
    try
    {
        model.GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(stage, utility, number, parallel,
                                                                         perpendicular);
    }
    catch (...)
    {
        parallel.Empty();
        perpendicular.Empty();
    }
    SetDisplacementProfiles(Graph(), vertical, parallel, perpendicular, Factor(Tarvex::dimLength),
                            Factor(Tarvex::dimDisplacement), ChartString(3836) + "\n(along transect)",
                            ChartString(3837) + "\n(perp. to transect)");
}

void CGenericUtilityChart::TransectRotationCurves(const std::vector<const CPulloutAndRotation*>& joints,
                                                  double transectLength)
{
    const CAcceptanceCriteria* criteria = Criteria();
    const CAcceptanceCriteria& factors = FactorCriteria();
    const double length = Factor(Tarvex::dimLength);
    CCurveData rotation = StyledCurve("Rotation (factored)", 1, Colours::Blue, 1);
    for (const CPulloutAndRotation* joint : joints)
    {
        rotation.AddPoint(joint->GetLocation() * length, joint->GetRotation_Factored(factors) * kDegreesPerRadian);
    }
    rotation.Sort();
    Graph().SetCurve(0, rotation);
    if (!criteria)
    {
        return;
    }
    const std::vector<double> ends = {0.0, transectLength};
    int n = 1;
    if (criteria->IsRotation_Limit_Used())
    {
        Line(1, "Rotation Limit (+ve)", ++n, Colours::Red, 1, ends, criteria->GetRotation_Limit());
        Line(2, "Rotation Limit (-ve)", ++n, Colours::Red, 1, ends, -criteria->GetRotation_Limit());
    }
    if (criteria->IsRotation_Threshold_Used())
    {
        Line(3, "Rotation Threshold (+ve)", ++n, Colours::Red, 1, ends, criteria->GetRotation_Threshold());
        Line(4, "Rotation Threshold (-ve)", ++n, Colours::Red, 1, ends, -criteria->GetRotation_Threshold());
    }
}

void CGenericUtilityChart::TransectCurvatureCurves(const std::vector<const CUtilityStrain*>& strains,
                                                   const std::vector<double>& strainXs)
{
    const CAcceptanceCriteria* criteria = Criteria();
    const bool radius = m_eResult == kRadiusOfCurvature;
    const double factor = radius ? Factor(Tarvex::dimLength) : Factor(Tarvex::dimCurvature);
    const std::string quantity = radius ? "Radius of Curvature" : "Curvature";
    Graph().SetCurve(0, StrainCurve(strains, quantity, 1, Colours::Blue, 1,
                                    [&](const CUtilityStrain& strain)
                                    {
                                        if (!radius)
                                        {
                                            return strain.GetCurvature() * factor;
                                        }
                                        const double r = strain.GetRadiusofCurvature();
                                        return (std::isinf(r) ? kStraight : r) * factor;
                                    }));
    if (!criteria)
    {
        return;
    }
    if (radius)
    {
        CriterionLines(criteria->IsRAD_Limit_Used(), criteria->GetRAD_Limit() * factor,
                       criteria->IsRAD_Threshold_Used(), criteria->GetRAD_Threshold() * factor, quantity, strainXs, 3);
    }
    else
    {
        CriterionLines(criteria->IsCurvature_Limit_Used(), criteria->GetCurvature_Limit() * factor,
                       criteria->IsCurvature_Threshold_Used(), criteria->GetCurvature_Threshold() * factor, quantity,
                       strainXs, 3);
    }
}

void CGenericUtilityChart::TransectStrainCurves(const std::vector<const CUtilityStrain*>& strains,
                                                const std::vector<double>& strainXs)
{
    const CAcceptanceCriteria* criteria = Criteria();
    const CAcceptanceCriteria& factors = FactorCriteria();
    const bool neglect = Model()->GetUtilityCalcOptions().GetNeglectBenificialContribution();
    static const SStrainCurve looks[5] = {{"Axial Strain (factored)", Colours::Orange, 1},
                                          {"Flexural Strain in Tension (factored)", Colours::Blue, 1},
                                          {"Flexural Strain in Compression (factored)", Colours::Blue, 3},
                                          {"Combined Tensile Strain (factored)", Colours::DarkGreen, 1},
                                          {"Combined Compressive Strain (factored)", Colours::DarkGreen, 3}};
    int slot = 0;
    for (int c : StrainCurvesOf(m_eResult, true))
    {
        Graph().SetCurve(slot, StrainCurve(strains, looks[c].name, slot + 1, looks[c].colour, looks[c].stipple,
                                           [&](const CUtilityStrain& strain)
                                           {
                                               switch (c)
                                               {
                                               case 0:
                                                   return strain.GetAxialStrainInMicro_Factored(factors);
                                               case 1:
                                                   return strain.GetFlexuralStrainInMicro_Factored(factors, true);
                                               case 2:
                                                   return -strain.GetFlexuralStrainInMicro_Factored(factors, false);
                                               case 3:
                                                   return std::max(0.0, strain.GetTotalTensileStrainInMicro(
                                                                            factors, neglect, true));
                                               default:
                                                   return std::min(0.0, strain.GetTotalCompressiveStrainInMicro(
                                                                            factors, neglect, true));
                                               }
                                           }));
        ++slot;
    }
    // The allowable lines run from the first to the last strain result: a stage without
    // strain results has no line.
    if ((m_eResult == kStrainCombined || m_eResult == kStrainAll) && criteria && !strains.empty())
    {
        AllowableStrainLines(slot, {strainXs.front(), strainXs.back()});
    }
}

// ---- by utility

std::vector<double> CGenericUtilityChart::TransectChainages() const
{
    const CGenericUtility& utility = Utility();
    const double length = Factor(Tarvex::dimLength);
    std::vector<double> xs;
    for (int i = 1; i <= utility.NumTransects(); ++i)
    {
        xs.push_back((i - 1) * utility.GetInterval() * length);
    }
    return xs;
}

CCurveData CGenericUtilityChart::PerTransectCurve(
    const std::vector<double>& xs, const std::string& name, int n, Tarvex::Data::Colour colour, int stipple,
    const std::function<std::optional<double>(const CUtilityTransect&)>& value) const
{
    // One point per transect that has the values, at its chainage.
    const CGenericUtility& utility = Utility();
    CCurveData curve = StyledCurve(name, n, colour, stipple);
    for (int i = 1; i <= utility.NumTransects(); ++i)
    {
        if (const std::optional<double> v = value(utility.GetTransect(i)))
        {
            curve.AddPoint(xs[static_cast<std::size_t>(i - 1)], *v);
        }
    }
    return curve;
}

void CGenericUtilityChart::UtilityCurves()
{
    const std::vector<double> xs = TransectChainages();
    switch (m_eResult)
    {
    case kDisplacement:
        UtilityDisplacementCurves();
        break;
    case kRotation:
    case kPullout:
        UtilityJointCurves(xs);
        break;
    case kRadiusOfCurvature:
    case kCurvature:
        UtilityCurvatureCurves(xs);
        break;
    default:
        UtilityStrainCurves(xs);
        break;
    }
}

void CGenericUtilityChart::UtilityDisplacementCurves()
{
    const GroundelData& model = *Model();
    const CGenericUtility& utility = Utility();
    const int stage = m_selection.iStage;
    const double length = Factor(Tarvex::dimLength);
    const double displacement = Factor(Tarvex::dimDisplacement);
    CTableD vertical;
    CTableD parallel;
    CTableD perpendicular;
    model.GetMaxVerticalDisplacementProfileOfGenericUtility(stage, m_selection.iEntity + 1, vertical);
    model.GetMaxParallelAndPerpendicularDisplacementProfileOfGenericUtility(stage, m_selection.iEntity + 1, parallel,
                                                                            perpendicular);
    auto profile = [&](const CTableD& table, double sign, const std::string& name, int n, Tarvex::Data::Colour colour)
    {
        CCurveData curve = StyledCurve(name, n, colour, 1);
        for (int k = 0; k < table.NumPoint(); ++k)
        {
            curve.AddPoint(k * utility.GetInterval() * length, sign * table.GetY(k) * displacement);
        }
        return curve;
    };
    Graph().SetCurve(0, profile(vertical, -1.0, ChartString(3835), 1, Colours::Red));
    Graph().SetCurve(1, profile(parallel, 1.0, ChartString(3836) + "\n(along transect)", 2, Colours::Blue));
    Graph().SetCurve(2, profile(perpendicular, 1.0, ChartString(3837) + "\n(perp. to transect)", 3,
                                Colours::DarkGreen));
}

void CGenericUtilityChart::UtilityJointCurves(const std::vector<double>& xs)
{
    const int stage = m_selection.iStage;
    const CAcceptanceCriteria* criteria = Criteria();
    const CAcceptanceCriteria& factors = FactorCriteria();
    const double displacement = Factor(Tarvex::dimDisplacement);
    const bool rotation = m_eResult == kRotation;
    // A transect without joints at the stage (an unjointed utility, or no results) has no
    // maximum to show.
    CCurveData curve = PerTransectCurve(xs, rotation ? "Max. Rotation" : "Max Total Pullout (factored)", 1,
                                        Colours::Blue, 1,
                                        [&](const CUtilityTransect& t) -> std::optional<double>
                                        {
                                            if (!t.PulloutAndRotationsExist(stage))
                                            {
                                                return std::nullopt;
                                            }
                                            return rotation ? t.GetMaximumRotation_Factored(stage, factors).y *
                                                                  kDegreesPerRadian
                                                            : t.GetMaximumPullout_Factored(stage, factors).y *
                                                                  displacement;
                                        });
    if (!rotation)
    {
        curve.Sort();
    }
    Graph().SetCurve(0, curve);
    if (criteria && rotation)
    {
        CriterionLines(criteria->IsRotation_Limit_Used(), criteria->GetRotation_Limit(),
                       criteria->IsRotation_Threshold_Used(), criteria->GetRotation_Threshold(), "Rotation", xs, 3);
    }
    else if (criteria)
    {
        CriterionLines(criteria->IsPullout_Limit_Used(), criteria->GetPullout_Limit() * displacement,
                       criteria->IsPullout_Threshold_Used(), criteria->GetPullout_Threshold() * displacement,
                       "Total Pullout", xs, 4);
    }
}

void CGenericUtilityChart::UtilityCurvatureCurves(const std::vector<double>& xs)
{
    const int stage = m_selection.iStage;
    const CAcceptanceCriteria* criteria = Criteria();
    const bool radius = m_eResult == kRadiusOfCurvature;
    const double factor = radius ? Factor(Tarvex::dimLength) : Factor(Tarvex::dimCurvature);
    Graph().SetCurve(0, PerTransectCurve(xs, radius ? "Min. Radius of Curvature)" : "Max. Curvature", 1,
                                         Colours::Blue, 1,
                                         [&](const CUtilityTransect& t) -> std::optional<double>
                                         {
                                             Vec2<double> found(std::numeric_limits<double>::lowest(), DBL_MAX);
                                             if (!radius)
                                             {
                                                 t.GetMaxCurvature(stage, found);
                                                 return found.y * factor;
                                             }
                                             // Without strain results there is no radius at all.
                                             if (t.NumUtilityStrains(stage) == 0)
                                             {
                                                 return std::nullopt;
                                             }
                                             t.GetMinRAD(stage, found);
                                             return (std::isinf(found.y) ? kStraight : found.y) * factor;
                                         }));
    if (criteria && radius)
    {
        CriterionLines(criteria->IsRAD_Limit_Used(), criteria->GetRAD_Limit() * factor,
                       criteria->IsRAD_Threshold_Used(), criteria->GetRAD_Threshold() * factor, "Radius of Curvature",
                       xs, 3);
    }
    else if (criteria)
    {
        CriterionLines(criteria->IsCurvature_Limit_Used(), criteria->GetCurvature_Limit() * factor,
                       criteria->IsCurvature_Threshold_Used(), criteria->GetCurvature_Threshold() * factor,
                       "Curvature", xs, 3);
    }
}

void CGenericUtilityChart::UtilityStrainCurves(const std::vector<double>& xs)
{
    const int stage = m_selection.iStage;
    const CAcceptanceCriteria& factors = FactorCriteria();
    const bool neglect = Model()->GetUtilityCalcOptions().GetNeglectBenificialContribution();
    static const SStrainCurve looks[6] = {{"Max. Axial Strain in Tension (factored)", Colours::Orange, 1},
                                          {"Max. Axial Strain in Compression (factored)", Colours::Orange, 3},
                                          {"Max. Flexural Strain in Tension (factored)", Colours::DarkGreen, 1},
                                          {"Max. Flexural Strain in Compression (factored)", Colours::DarkGreen, 3},
                                          {"Max. Combined Tensile Strain (factored)", Colours::Blue, 1},
                                          {"Max. Combined Compressive Strain (factored)", Colours::Blue, 3}};
    int slot = 0;
    for (int c : StrainCurvesOf(m_eResult, false))
    {
        Graph().SetCurve(slot, PerTransectCurve(xs, looks[c].name, slot + 1, looks[c].colour, looks[c].stipple,
                                                [&](const CUtilityTransect& t) -> std::optional<double>
                                                {
                                                    return MaximumStrain(t, c, stage, factors, neglect);
                                                }));
        ++slot;
    }
    if ((m_eResult == kStrainCombined || m_eResult == kStrainAll) && Criteria())
    {
        AllowableStrainLines(slot, xs);
    }
}

// ---- export filter

std::optional<double> CGenericUtilityChart::ExportCriterion(int type, const ChartExportFilter& filter) const
{
    if (!Model() || NumEntities() == 0)
    {
        return std::nullopt;
    }
    return ExportCriterionOf(Criteria(), type, filter);
}

bool CGenericUtilityChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    const auto& graph = Graph();
    const double length = Factor(Tarvex::dimLength);
    switch (m_eResult)
    {
    case kDisplacement:
        return NonZeroRule(graph, m_bByTransect ? 4 : 3, filter);
    case kStrainAxial:
    case kStrainFlexural:
    case kStrainAll:
    {
        const int curves = m_eResult == kStrainAll ? (m_bByTransect ? 5 : 6)
                                                   : (m_bByTransect && m_eResult == kStrainAxial ? 1 : 2);
        return NonZeroRule(graph, curves, filter);
    }
    default:
        break;
    }
    const int tested = m_eResult == kPullout && m_bByTransect ? 2 : 0;
    if (!filter.bIgnoreUtilityRailBelow)
    {
        if (!filter.bIgnoreAllZero)
        {
            return true;
        }
        switch (m_eResult)
        {
        case kStrainCombined:
            return AnyNonZero(graph, {0, 1}, BelowZeroBound);
        case kRadiusOfCurvature:
        {
            // A straight pipe's radius stands for "no curvature".
            const double straight = kStraight * length;
            return AnyNonZero(graph, {0}, [&](double v) { return std::abs(v - straight) < kZero * std::max(1.0, length); });
        }
        case kCurvature:
            return AnyNonZero(graph, {0}, [](double v) { return std::abs(v - 1e-11) < kZero; });
        default:
            return AnyNonZero(graph, {tested}, BelowZeroBound);
        }
    }
    switch (m_eResult)
    {
    case kRotation:
    {
        const auto criterion = ExportCriterion(CAcceptanceCriteria::ROTATION, filter);
        return criterion && AnyPoint(graph, 0, [&](double v) { return std::abs(v) >= *criterion; });
    }
    case kPullout:
    {
        const auto criterion = ExportCriterion(CAcceptanceCriteria::PULLOUT, filter);
        return criterion && AnyPoint(graph, tested, [&](double v)
                                     { return v >= *criterion * Factor(Tarvex::dimDisplacement); });
    }
    case kRadiusOfCurvature:
    {
        const auto criterion = ExportCriterion(CAcceptanceCriteria::RADIUS_OF_CURVATURE, filter);
        return criterion && AnyPoint(graph, 0, [&](double v) { return v <= *criterion * length; });
    }
    case kCurvature:
    {
        const auto criterion = ExportCriterion(CAcceptanceCriteria::CURVATURE, filter);
        return criterion && AnyPoint(graph, 0, [&](double v) { return v >= *criterion * Factor(Tarvex::dimCurvature); });
    }
    default: // combined strains: tension on slot 0, then compression on slot 1
        for (const auto& [slot, type] : {std::pair{0, CAcceptanceCriteria::ALLOWABLE_STRAIN_TENSION},
                                         std::pair{1, CAcceptanceCriteria::ALLOWABLE_STRAIN_COMPRESSION}})
        {
            const auto criterion = ExportCriterion(type, filter);
            if (criterion && AnyPoint(graph, slot, [&](double v) { return std::abs(v) >= *criterion; }))
            {
                return true;
            }
        }
        return false;
    }
}

} // namespace Groundel::Charts
