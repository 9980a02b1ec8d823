/*
 * Turns a utility's stored results into the curves and levels its charts draw, and reads the
 * acceptance criteria behind them. The criteria come first: a number is resolved to a pointer that
 * may be null, and the later helpers take that pointer and treat null as nothing in use. The
 * drawing helpers write to fixed graph slots, so a caller can afterwards test a slot by its
 * number. The length and displacement arguments are multipliers from stored values to plotted
 * units, applied as each point is added. Nothing is kept between calls.
 */
#include "groundel/core/charts/UtilityChartParts.h"

#include "groundelcal/model/GroundelData.h"

#include <cmath>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CTableD;

const CAcceptanceCriteria* CriteriaOf(const GroundelData& model, int number)
{
    // Criteria are numbered from 1, so 0 or a number past the count gives null, and the getter is
    // reached only with a number in range.
    return number >= 1 && number <= model.NumAcceptanceCriteria() ? &model.GetAcceptanceCriteria(number) : nullptr;
}

std::optional<double> ExportCriterionOf(const CAcceptanceCriteria* criteria, int type, const ChartExportFilter& filter)
{
    if (!criteria || (filter.iCriterion != 0 && filter.iCriterion != 1))
    {
        return std::nullopt;
    }
    const auto t = static_cast<CAcceptanceCriteria::ECriteriaType>(type);
    if (filter.iCriterion == 0)
    {
        return criteria->IsThresholdUsed(t) ? std::optional<double>(criteria->GetThresholdValue(t)) : std::nullopt;
    }
    return criteria->IsLimitUsed(t) ? std::optional<double>(criteria->GetLimitValue(t)) : std::nullopt;
}

bool AnyPoint(const Tarvex::Data::CGraphData& graph, int slot, const std::function<bool(double)>& test)
{
    const CCurveData* curve = graph.Curve(slot);
    if (!curve)
    {
        return false;
    }
    for (const auto& p : curve->Points())
    {
        // The NaN check stands before the caller's test because a negated comparison such as !(y <
        // limit) would accept a NaN.
        if (!std::isnan(p.y) && test(p.y))
        {
            return true;
        }
    }
    return false;
}

void FixRadiusAxis(Tarvex::Data::CGraphStyle& style, const CAcceptanceCriteria* criteria, double length)
{
    // The fallback of 10000 is used as it stands, while a criterion is converted: a limit of 500
    // with a length factor of 1 gives 1500. The limit wins when both levels are in use.
    double top = 10000.0;
    if (criteria && criteria->IsRAD_Limit_Used())
    {
        top = 3.0 * criteria->GetRAD_Limit() * length;
    }
    else if (criteria && criteria->IsRAD_Threshold_Used())
    {
        top = 3.0 * criteria->GetRAD_Threshold() * length;
    }
    style.Ordinate().SetAutoscale(false);
    style.Ordinate().SetAxisMax(top);
}

std::vector<const CPulloutAndRotation*> AllJoints(const std::vector<std::vector<CPulloutAndRotation>>& iterations)
{
    std::vector<const CPulloutAndRotation*> joints;
    for (const auto& iteration : iterations)
    {
        for (const CPulloutAndRotation& joint : iteration)
        {
            // The pointers refer to the caller's own vectors, which must outlive the result and
            // must not be resized while it is used.
            joints.push_back(&joint);
        }
    }
    return joints;
}

void SetPulloutCurves(Tarvex::Data::CGraphData& graph, const std::vector<const CPulloutAndRotation*>& joints,
                      const CAcceptanceCriteria* criteria, const CAcceptanceCriteria& factors, double length,
                      double displacement)
{
    struct SKind
    {
        const char* name;
        Tarvex::Data::Colour colour;
        int stipple;
    };
    static const SKind kinds[5] = {{"Axial Pullout (factored)", Colours::Cyan, 4},
                                   {"Flexural Pullout (factored)", Colours::Magenta, 4},
                                   {"Total Pullout (factored)", Colours::Blue, 1},
                                   {"Total Pullout Limit", Colours::Red, 1},
                                   {"Total Pullout Threshold", Colours::Red, 4}};
    // These flags also guard the null criteria: the last two kinds read the pointer, and they are
    // skipped unless it exists and the level is in use.
    const bool drawn[5] = {true, true, true, criteria && criteria->IsPullout_Limit_Used(),
                           criteria && criteria->IsPullout_Threshold_Used()};
    for (int k = 0; k < 5; ++k)
    {
        if (!drawn[k])
        {
            continue;
        }
        // Each kind keeps its own style number, whether or not the criteria before it are drawn.
        CCurveData curve = StyledCurve(kinds[k].name, k + 1, kinds[k].colour, kinds[k].stipple);
        for (const CPulloutAndRotation* joint : joints)
        {
            // The limit and threshold take one constant value at each joint, so their horizontal
            // lines cover the same abscissae as the pull-out curves.
            const double value = k == 0   ? joint->GetPullout_Axial_Total() * factors.GetPulloutRF_Axial()
                                 : k == 1 ? joint->GetPullout_Flexural_Total() * factors.GetPulloutRF_Flexural()
                                 : k == 2 ? joint->GetPulloutTotal_Factored(factors)
                                 : k == 3 ? criteria->GetPullout_Limit()
                                          : criteria->GetPullout_Threshold();
            curve.AddPoint(joint->GetLocation() * length, value * displacement);
        }
        // Joints arrive iteration by iteration and locations may start again with each, so without
        // sorting the line would run backwards.
        curve.Sort();
        graph.SetCurve(k, curve);
    }
}

void SetDisplacementProfiles(Tarvex::Data::CGraphData& graph, const CTableD& vertical, const CTableD& parallel,
                             const CTableD& perpendicular, double length, double displacement,
                             const std::string& parallelName, const std::string& perpendicularName)
{
    auto profile = [&](const CTableD& table, double sign, const std::string& name, int n, Tarvex::Data::Colour colour)
    {
        CCurveData curve = StyledCurve(name, n, colour, 1);
        for (const auto& p : table.Points())
        {
            // With a displacement factor of 1000, a vertical value of 0.01 is plotted at -10 and a
            // parallel one at +10.
            curve.AddPoint(p.x * length, sign * p.y * displacement);
        }
        return curve;
    };
    graph.SetCurve(0, profile(vertical, -1.0, ChartString(3835), 1, Colours::Red));
    graph.SetCurve(1, profile(parallel, 1.0, parallelName, 2, Colours::Blue));
    graph.SetCurve(2, profile(perpendicular, 1.0, perpendicularName, 3, Colours::DarkGreen));
    CCurveData flexural = StyledCurve(ChartString(54), 4, Colours::Purple, 1);
    // The two tables are paired by index with the abscissa from the vertical one, so they must
    // list the same locations in the same order. The shorter one sets the count.
    const int points = std::min(vertical.NumPoint(), perpendicular.NumPoint());
    for (int i = 0; i < points; ++i)
    {
        const double v = vertical.GetY(i);
        const double h = perpendicular.GetY(i);
        // The resultant has no sign: 0.003 and 0.004 give 0.005 whichever way each component
        // points.
        flexural.AddPoint(vertical.GetX(i) * length, std::sqrt(h * h + v * v) * displacement);
    }
    graph.SetCurve(3, flexural);
}

} // namespace Groundel::Charts
