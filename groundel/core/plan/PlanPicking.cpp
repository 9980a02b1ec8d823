/*
 * Turns drawn pieces into line equations with boxes, tests a point against them, and carries a
 * picked entity through to the chart it opens. A click runs from the pick kind, through the
 * chooser for kinds that offer a choice, to ChartCode, whose result is passed to the caller's
 * callback. The value under a point is found separately: CellAt gives the grid cell, and
 * InterpolateCell blends that cell's four corner values. The functions keep no state, so what they
 * return depends on their arguments and on the chooser's answers.
 */
#include "groundel/core/plan/PlanPicking.h"

#include "groundel/core/outputs/OutputItems.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

namespace Groundel::Plan
{

SHitPiece MakeHitPiece(double x1, double y1, double x2, double y2)
{
    SHitPiece p;
    // A piece of no length has no direction for a line equation, and a non-finite end cannot be
    // converted to the box's ints. Both return the default piece, which is marked empty.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        (x1 == x2 && y1 == y2))
    {
        return p;
    }
    // (a, b) is perpendicular to the piece and as long as the piece itself. From (0, 0) to (100,
    // 0) this gives a = 0, b = 100, c = 0, with a box from -10 to 110 across and -10 to 10 up.
    p.eq = {y1 - y2, x2 - x1, x1 * y2 - x2 * y1};
    // Grown on every side whichever way the piece runs: pieces drawn right to left or top to
    // bottom would otherwise get a box shrunk at both ends.
    p.box.left = static_cast<int>(std::min(x1, x2) - 10);
    p.box.right = static_cast<int>(std::max(x1, x2) + 10);
    p.box.bottom = static_cast<int>(std::min(y1, y2) - 10);
    p.box.top = static_cast<int>(std::max(y1, y2) + 10);
    p.empty = false;
    return p;
}

bool IsOnPiece(const SHitPiece& p, double x, double y)
{
    if (p.empty)
    {
        return false;
    }
    const double norm = std::sqrt(p.eq.a * p.eq.a + p.eq.b * p.eq.b);
    // Dividing by the norm turns the equation's value into a distance: for the piece (0, 0) to
    // (100, 0), the point (50, 5) gives 500 / 100 = 5, a hit. The equation describes an endless
    // line, so the box is what stops hits beyond the ends. The norm test avoids dividing by zero
    // when the squares of a very short piece underflow.
    return norm > 0 && std::fabs(p.eq.a * x + p.eq.b * y + p.eq.c) / norm <= 10.0 && p.box.Contains(x, y);
}

bool IsOnAnyPiece(const std::vector<SHitPiece>& pieces, double x, double y)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](const SHitPiece& p) { return IsOnPiece(p, x, y); });
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
        {
            out += i + 1 == names.size() ? " or " : ", ";
        }
        out += names[i];
    }
    return out;
}

std::string HoverPrompt(int kind, const std::string& joined)
{
    // The names go in as an argument and not as part of the format, so a percent sign in an
    // entity's name is printed as it is. An unknown kind gives an empty prompt.
    switch (kind)
    {
    case kPickLine: return fmt::sprintf("Click to plot displacement line(s) : %s", joined);
    case kPickDisplacementPolyline: return fmt::sprintf("Click to plot displacement polyline(s) : %s", joined);
    case kPickSpecificBuilding:
        return fmt::sprintf("Click to plot Building Damage results for Specific Building(s): %s", joined);
    case kPickGenericBuilding:
        return fmt::sprintf("Click to plot Building Damage results for Generic Building(s): %s", joined);
    case kPickSpecificUtility:
        return fmt::sprintf("Click to plot Utility Damage results for Specific Utility(ies): %s", joined);
    case kPickGenericUtility:
        return fmt::sprintf("Click to plot Utility Damage results for Generic Utility(ies): %s", joined);
    case kPickRailTrack: return fmt::sprintf("Click to plot Rail Damage results for Rail Track(s): %s", joined);
    default: return {};
    }
}

std::string AnnotatePrompt(const std::string& resultName)
{
    return fmt::sprintf("Click to annotate %s value.", resultName);
}

int ChartCode(int kind, int result, int arrangement)
{
    using namespace Output;
    switch (kind)
    {
    case kPickLine:
        return kDisplacementLineChart;
    case kPickDisplacementPolyline:
        return kDisplacementPolylineChart;
    case kPickSpecificBuilding:
        return result == 0   ? kSpecificBuildingDisplacementChart
               : result == 1 ? kSpecificBuildingDamageInteractionChart
                             : -1;
    case kPickGenericBuilding:
        switch (result)
        {
        // The arrangement matters only for displacement; results 1 and 2 give the same chart
        // whichever arrangement was chosen.
        case 0:
            return arrangement == 0 ? kGenericBuildingTransectDisplacementChart
                                    : kGenericBuildingDisplacementChart;
        case 1:
            return kGenericBuildingTransectDamageInteractionChart;
        case 2:
            return kGenericBuildingMaxTensileStrainChart;
        default:
            return -1;
        }
    case kPickSpecificUtility:
    {
        // The position in the table is the result number, so the order must match the choices the
        // chooser returns.
        static const int codes[] = {
            kSpecificUtilityDisplacementChart,   kSpecificUtilityPulloutChart,
            kSpecificUtilityRotationChart,       kSpecificUtilityAxialStrainChart,
            kSpecificUtilityFlexuralStrainChart, kSpecificUtilityCombinedStrainChart,
            kSpecificUtilityAllStrainsChart,     kSpecificUtilityRadiusOfCurvatureChart};
        return result >= 0 && result < 8 ? codes[result] : -1;
    }
    case kPickGenericUtility:
    {
        static const int byTransect[] = {
            kGenericUtilityTransectDisplacementChart,   kGenericUtilityTransectPulloutChart,
            kGenericUtilityTransectRotationChart,       kGenericUtilityTransectAxialStrainChart,
            kGenericUtilityTransectFlexuralStrainChart, kGenericUtilityTransectCombinedStrainChart,
            kGenericUtilityTransectAllStrainsChart,     kGenericUtilityTransectRadiusOfCurvatureChart};
        // Must stay in the same order as byTransect, since one result number indexes either table.
        static const int byUtility[] = {
            kGenericUtilityDisplacementChart,   kGenericUtilityPulloutChart,
            kGenericUtilityRotationChart,       kGenericUtilityAxialStrainChart,
            kGenericUtilityFlexuralStrainChart, kGenericUtilityCombinedStrainChart,
            kGenericUtilityAllStrainsChart,     kGenericUtilityRadiusOfCurvatureChart};
        if (result < 0 || result >= 8)
        {
            return -1;
        }
        return arrangement == 0 ? byTransect[result] : byUtility[result];
    }
    // Vertical displacement, cant, and the two twists, in the table's order.
    case kPickRailTrack:
        // Adds the choice to the first rail code, which needs the four rail codes to be
        // consecutive in the output list.
        return result >= 0 && result < 4 ? kRailVerticalDisplacementChart + result : -1;
    default:
        return -1;
    }
}

bool OpenPickedChart(int kind, int record, int stage, IChartChooser& chooser,
                     const std::function<void(int, int, int)>& openChart)
{
    // Lines and displacement polylines ask nothing: chosen stays true and ChartCode ignores both
    // zeros. Rail tracks have no arrangement, so theirs stays 0.
    int result = 0, arrangement = 0;
    bool chosen = true;
    switch (kind)
    {
    case kPickSpecificBuilding: chosen = chooser.ChooseBuildingResultsChart(false, result, arrangement); break;
    case kPickGenericBuilding: chosen = chooser.ChooseBuildingResultsChart(true, result, arrangement); break;
    case kPickSpecificUtility: chosen = chooser.ChooseUtilityResultsChart(false, record, result, arrangement); break;
    case kPickGenericUtility: chosen = chooser.ChooseUtilityResultsChart(true, record, result, arrangement); break;
    case kPickRailTrack: chosen = chooser.ChooseRailTrackResultsChart(stage, record, result); break;
    default: break;
    }
    if (!chosen)
    {
        return false;
    }
    const int code = ChartCode(kind, result, arrangement);
    // Also stops an unknown kind, which passes the switch above without a question but has no
    // code.
    if (code < 0)
    {
        return false;
    }
    openChart(code, stage, record - 1);
    return true;
}

double InterpolateCell(double px, double py, double left, double bottom, double w, double h, double bl, double tl,
                       double br, double tr)
{
    // Bilinear blend: first up the left and right edges, then across between them. With bl = 0, tl
    // = 10, br = 20, tr = 30 and the point in the middle, l = 5, r = 25 and the result is 15.
    // Width and height must not be zero, and a point outside the cell is extrapolated, not
    // clamped.
    const double u = (px - left) / w;
    const double t = (py - bottom) / h;
    const double l = bl + t * (tl - bl);
    const double r = br + t * (tr - br);
    return l + u * (r - l);
}

std::optional<SCellIndex> CellAt(double px, double py, double xmin, double xmax, double ymin, double ymax, int nx,
                                 int ny)
{
    // Written as negated comparisons so that a NaN bound is rejected too.
    if (nx <= 0 || ny <= 0 || !(xmax > xmin) || !(ymax > ymin))
    {
        return std::nullopt;
    }
    const double w = (xmax - xmin) / nx, h = (ymax - ymin) / ny;
    // The cell is found from the division, not by walking the cells: a grid read from a file
    // may have the largest int of them. The neighbours are tried too, so that a point on a
    // border falls in the cell whose own bounds hold it, as they are computed.
    const auto index = [](double p, double lo, double step, int n) -> std::optional<int>
    {
        const double guess = std::floor((p - lo) / step);
        if (!std::isfinite(guess))
            return std::nullopt;
        // Clamped while still a double, because a far-off point could give a quotient too large
        // for an int. The clamp does not pull outside points in: the bounds test below still
        // rejects them.
        const int centre = static_cast<int>(std::clamp(guess, 0.0, static_cast<double>(n - 1)));
        // Cells hold their lower border but not their upper one. With five cells over 0 to 10, p =
        // 4 guesses 2, fails cell 1 (2 to 4) and lands in cell 2 (4 to 6); p = 10 is clamped to
        // cell 4 (8 to 10) and falls in none.
        for (int k = std::max(centre, 1) - 1; k <= centre + 1 && k < n; ++k)
            if (lo + k * step <= p && p < lo + (k + 1) * step)
                return k;
        return std::nullopt;
    };
    const std::optional<int> k = index(px, xmin, w, nx);
    const std::optional<int> i = k ? index(py, ymin, h, ny) : std::nullopt;
    if (k && i)
    {
        return SCellIndex{*k, *i};
    }
    return std::nullopt;
}

} // namespace Groundel::Plan
