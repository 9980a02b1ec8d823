/*
 * Draws a CGMCurve as a graph: its data points as markers and, if its polynomial is valid, the
 * fitted line through them. ChartCurve finds the curve in the model, and BuildCurveLineGraph fills
 * titles, axes and curves from it, with CurveFitText giving the subtitle. Curve 0 is the data and
 * curve 1 the fit, and a graph may be filled repeatedly, so leftovers are removed.
 */
#include "groundel/core/charts/GMCurveLineChart.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/Spectrum.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CStyleData;

namespace
{

// A curve of the chart: a default line style first, then its own line and marker styles.
CCurveData StyledCurve(const char* name, int number, Tarvex::Data::Colour colour, int lineStipple, int symbol)
{
    CCurveData curve;
    curve.SetName(name);
    curve.SetLineStyle(CStyleData());
    curve.SetLineStyle(CStyleData(CStyleData::StyleLine, number, colour, lineStipple, 3));
    curve.SetSymbolStyle(
        CStyleData(CStyleData::StyleSymbol, number, colour, CStyleData::StippleSolid, 3, symbol, 20));
    return curve;
}

} // namespace

// The key is 0-based and the model counts from 1. A direction other than 0 means vertical. The
// pointer refers to the model's own curve, so the caller must not delete it; null means there is
// no such curve.
const CGMCurve* ChartCurve(const GroundelData& model, int direction, int key)
{
    const auto d = direction == 0 ? Tarvex::GeoGlobal::HORIZONTAL : Tarvex::GeoGlobal::VERTICAL;
    return model.GMCurveExists(d, key + 1) ? &model.GetGMCurve(d, key + 1) : nullptr;
}

// The method is checked first, so a curve that isn't polynomial is called linear whether or not a
// fit is valid.
std::string CurveFitText(const CGMCurve& curve)
{
    if (curve.GetInterpolationMethod() != CGMCurve::POLYNOMIAL)
    {
        return kCurveLinear;
    }
    if (!curve.IsPolynomialValid())
    {
        return kCurveNoFit;
    }
    std::string r2;
    curve.StringifyRSquared(r2);
    return fmt::sprintf(kCurvePolynomial, curve.GetXOrder(), curve.GetYOrder(), r2);
}

// A null curve blanks the titles and removes the curves. A null style leaves the axes and legend
// untouched.
void BuildCurveLineGraph(const CGMCurve* curve, Tarvex::Data::CGraphData& graph, Tarvex::Data::CGraphStyle* style)
{
    if (!curve)
    {
        graph.SetTitle("");
        graph.SetSubTitle("");
        if (graph.NumCurve() > 0)
        {
            graph.DeleteCurve(0, -1);
        }
        return;
    }
    graph.SetTitle(curve->GetName());
    graph.SetSubTitle(CurveFitText(*curve));
    if (style)
    {
        Tarvex::Data::CAxisData x;
        Tarvex::Data::CAxisData z;
        for (auto* axis : {&x, &z})
        {
            axis->SetZero(true);
            axis->SetMajor(true);
            axis->SetMinor(true);
        }
        x.SetLabel(curve->GetXTitle());
        z.SetLabel(curve->GetZTitle());
        style->SetAbscissa(x);
        style->SetOrdinate(z);
        style->SetBorder(false);
        style->SetLegend(true);
        style->SetLegendWidth(65);
        style->SetMargin(0.15);
    }
    const Tarvex::Data::Colour red = Tarvex::Data::MakeColour(238, 0, 0);
    CCurveData data = StyledCurve(kCurveDataName, 1, red, CStyleData::StippleNone, CStyleData::SymbolFilled);
    for (const auto& p : curve->GetDataCoords())
    {
        data.AddPoint(p.x, p.z);
    }
    graph.SetCurve(0, data);

    if (!curve->IsPolynomialValid())
    {
        // A fit drawn for an earlier curve would otherwise stay beside the new data.
        if (graph.NumCurve() > 1)
        {
            graph.DeleteCurve(1, -1);
        }
        return;
    }
    // The first colour of the program's spectrum, as the first curve of a chart has.
    const Tarvex::Data::Colour colour = Tarvex::Data::CSpectrum(8, 3).ColourOfStep(0);
    CCurveData fit = StyledCurve(kCurveFitName, 2, colour, CStyleData::StippleSolid, CStyleData::SymbolNone);
    const auto& points = curve->GetDataCoords();
    double lo = 0;
    double hi = 0;
    if (!points.empty())
    {
        // The data need not be sorted by x, so both ends are searched for. Without data the range
        // stays 0 to 0.
        const auto [a, b] = std::minmax_element(points.begin(), points.end(),
                                                [](const auto& p, const auto& q) { return p.x < q.x; });
        lo = a->x;
        hi = b->x;
    }
    for (int i = 0; i < kCurveFitPoints; ++i)
    {
        // Dividing by one less than the number of points makes the last one land on hi. With 5
        // points from 2 to 10 the step is 2, giving 2, 4, 6, 8 and 10. kCurveFitPoints must be
        // above 1.
        const double x = lo + i * (hi - lo) / (kCurveFitPoints - 1);
        bool flag = false;
        fit.AddPoint(x, curve->GetZ(x, 0.0, flag));
    }
    graph.SetCurve(1, fit);
}

} // namespace Groundel::Charts
