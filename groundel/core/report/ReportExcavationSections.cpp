// The input sections of the excavations and of the ground-movement curves they use.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;
using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{
// The name of the curve a 0-based index of an excavation names; an index outside the list
// (a file edited by hand) shows as the 1-based number it stands for.
std::string CurveName(const GroundelData& d, EDirection direction, int index)
{
    const int number = index + 1;
    return NameOrNumber(number, d.NumGMCurves(direction),
                        [&](int n) -> const std::string& { return d.GetGMCurve(direction, n).GetName(); });
}

std::string ContributionText(const CExcavation& e, const std::function<std::string(unsigned)>& text)
{
    const int c = e.GetContribution();
    return c >= 0 && c < static_cast<int>(CExcavation::CONTRIBUTION_STRING_IDS.size())
               ? text(CExcavation::CONTRIBUTION_STRING_IDS[static_cast<std::size_t>(c)])
               : std::string("-");
}
} // namespace

void CResultsReport::WritePolygonalExcavations()
{
    const GroundelData& d = *m_source.data;
    CTvtFormat::AddHeader(m_output, Text(352), 1, 5);
    const std::string len = UnitLabel(kLength);
    auto labelRow = [&](const std::string& label, unsigned labelFlags, const std::string& value, unsigned valueFlags)
    {
        CTvtFormat::StartTableRow(m_output);
        Cell(label, labelFlags);
        Cell(value, valueFlags);
        CTvtFormat::EndTableRow(m_output);
    };

    for (int e = 1; e <= d.NumPolygonalExcavations(); ++e)
    {
        const CPolygonalExcavation& x = d.GetPolygonalExcavation(e);
        CTvtFormat::AddBlankLine(m_output);
        CTvtFormat::StartTable(m_output, {35, 60});
        labelRow("Ref.", kLabelFlags, Int(e), kLabelFlags);
        labelRow(Text(3659) + ":", kLabelFlags, x.GetName(), 1);
        labelRow(Text(3669) + " " + len + ":", 0, FormatValue(x.GetSurfaceLevel(), kLength, m_engineeringFormat),
                 kNameFlags);
        labelRow(Text(3807) + ":", 0, ContributionText(x, Text), kNameFlags);
        if (x.GetAllowGMCalcnToLevel())
        {
            labelRow(Text(268) + " " + len + ":", 0,
                     FormatValue(x.GetAllowGMCalcnToLevelValue(), kLength, m_engineeringFormat), kNameFlags);
        }
        EndTableAndBlank();

        WriteExcavationCorners(e);
        WriteExcavationSides(e);
    }
}

void CResultsReport::WriteExcavationCorners(int e)
{
    const GroundelData& d = *m_source.data;
    const CPolygonalExcavation& x = d.GetPolygonalExcavation(e);
    const bool smoothing = d.GetReEntrantCornerOptions().GetReEntrantCornerSmoothing();
    const std::string len = UnitLabel(kLength);
    const std::string pct = UnitLabel(kPercentage);
    auto number = [&](double v, int dimension, unsigned flags)
    { Cell(FormatValue(v, dimension, m_engineeringFormat), flags); };

    // Corners: with smoothing on, linear stiffening and the two transition-zone fractions too.
    const int columns = smoothing ? 15 : 12;
    CTvtFormat::StartTable(m_output, columns, nullptr);
    CTvtFormat::StartTableRow(m_output);
    std::vector<std::pair<std::string, std::string>> heads = {
        {"Corner", ""}, {"x", len}, {"y", len}, {"Base Level", len}, {"Arc Enabled", ""}, {"Stiffened", ""}};
    if (smoothing)
    {
        heads.emplace_back("Linear Stiffening", "");
    }
    heads.insert(heads.end(), {{"Prev. Side: d", len}, {"Prev. Side: p1", pct}, {"Prev. Side: p2*", pct}});
    if (smoothing)
    {
        heads.emplace_back("Prev. Side Transition Zone Fraction", "");
    }
    heads.insert(heads.end(), {{"Next Side: d", len}, {"Next Side: p1", pct}, {"Next Side: p2*", pct}});
    if (smoothing)
    {
        heads.emplace_back("Next Side Transition Zone Fraction", "");
    }
    for (const auto& h : heads)
    {
        HeaderCell(h.first);
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::StartTableRow(m_output);
    for (const auto& h : heads)
    {
        HeaderCell(h.second);
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);

    const int vertices = x.NumCoords();
    for (int i = 1; i <= vertices; ++i)
    {
        StartStripedRow(i);
        Cell(Int(i), 0);
        const Vec2<double> p = x.GetCoord(i);
        number(p.x, kLength, 0);
        number(p.y, kLength, 0);
        if (x.BaseLevelExists(i))
        {
            number(x.GetBaseLevel(i), kLength, 0);
        }
        else
        {
            Cell("-", kMarkFlags);
        }
        if (!x.ExcavationCornerExists(i))
        {
            // A file whose corner list is shorter than its outline: nothing to show.
            for (int c = 5; c <= columns; ++c)
            {
                Cell("-", kMarkFlags);
            }
            EndRow();
            continue;
        }
        const CExcavationCorner& corner = x.GetExcavationCornerRef(i);
        Cell(YesNo(corner.GetArcEnabled()), kMarkFlags);
        Cell(YesNo(corner.GetStiffened()), kMarkFlags);
        if (!corner.GetStiffened())
        {
            for (int c = 7; c <= columns; ++c)
            {
                Cell("-", kMarkFlags);
            }
            EndRow();
            continue;
        }
        if (smoothing)
        {
            Cell(YesNo(corner.IsLinearStiffening()), kMarkFlags);
        }
        number(corner.GetPreviousEdge_d(), kLength, 0);
        number(corner.GetPreviousEdge_p1Star(), kPercentage, 0);
        number(corner.GetPreviousEdge_p2Star(), kPercentage, 0);
        if (smoothing)
        {
            number(corner.GetPreviousEdge_TransitionZoneFraction(), kPercentage, kMarkFlags);
        }
        number(corner.GetNextEdge_d(), kLength, 0);
        number(corner.GetNextEdge_p1Star(), kPercentage, 0);
        number(corner.GetNextEdge_p2Star(), kPercentage, 0);
        if (smoothing)
        {
            number(corner.GetNextEdge_TransitionZoneFraction(), kPercentage, kMarkFlags);
        }
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteExcavationSides(int e)
{
    const GroundelData& d = *m_source.data;
    const CPolygonalExcavation& x = d.GetPolygonalExcavation(e);
    const std::string len = UnitLabel(kLength);
    const int vertices = x.NumCoords();
    auto number = [&](double v, int dimension, unsigned flags)
    { Cell(FormatValue(v, dimension, m_engineeringFormat), flags); };

    CTvtFormat::StartTable(m_output, {5, 8, 8, 8, 8, 30, 30});
    HeaderRow({"Side", "x1", "y1", "x2", "y2", "G.M. Curve: Vertical", "G.M. Curve: Horizontal"});
    CTvtFormat::StartTableRow(m_output);
    HeaderCell("");
    for (int i = 0; i < 4; ++i)
    {
        HeaderCell(len);
    }
    HeaderCell("");
    HeaderCell("");
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);
    for (int i = 1; i <= vertices; ++i)
    {
        StartStripedRow(i);
        Cell(Int(i), 0);
        const Vec2<double> a = x.GetCoord(i);
        const Vec2<double> b = x.GetCoord(i == vertices ? 1 : i + 1); // the last side closes the outline
        for (const double v : {a.x, a.y, b.x, b.y})
        {
            number(v, kLength, 0);
        }
        if (x.ExcavationCornerExists(i))
        {
            const CExcavationCorner& corner = x.GetExcavationCornerRef(i);
            Cell(CurveName(d, VERTICAL, corner.GetGMCurve(VERTICAL)), 0);
            Cell(CurveName(d, HORIZONTAL, corner.GetGMCurve(HORIZONTAL)), 0);
        }
        else
        {
            Cell("-", kMarkFlags);
            Cell("-", kMarkFlags);
        }
        EndRow();
    }
    EndTableAndBlank();
}

void CResultsReport::WriteCircularExcavations()
{
    const GroundelData& d = *m_source.data;
    Heading(Text(354));
    const std::string len = UnitLabel(kLength);
    const double toLength = Units().Conversion(kLength);
    auto row = [&](const std::string& label, unsigned labelFlags, const std::string& value, unsigned valueFlags)
    {
        CTvtFormat::StartTableRow(m_output);
        Cell(label, labelFlags);
        Cell(value, valueFlags);
        CTvtFormat::EndTableRow(m_output);
    };
    auto length = [&](double v) { return FormatValue(v, kLength, m_engineeringFormat); };
    for (int e = 1; e <= d.NumCircularExcavations(); ++e)
    {
        const CCircularExcavation& x = d.GetCircularExcavation(e);
        CTvtFormat::StartTable(m_output, {35, 90});
        row("Ref.", kLabelFlags, Int(e), kLabelFlags);
        row(Text(3659) + ":", 1, x.GetName(), 1);
        // The centre keeps three decimals whatever the number formats say.
        row(Text(3678) + " [x, y] " + len + ":", 0,
            fmt::sprintf(Text(3686), x.GetCentre().x * toLength, x.GetCentre().y * toLength), 0);
        row(Text(3687) + " " + len + ":", 0, length(x.GetBaseLevel()), kNameFlags);
        row(Text(3688) + " " + len + ":", 0, length(x.GetDiameter()), kNameFlags);
        row(Text(3669) + " " + len + ":", 0, length(x.GetSurfaceLevel()), kNameFlags);
        row(Text(3807) + ":", 0, ContributionText(x, Text), kNameFlags);
        if (x.GetAllowGMCalcnToLevel())
        {
            row(Text(268) + " " + len + ":", 0, length(x.GetAllowGMCalcnToLevelValue()), kNameFlags);
        }
        row(Text(3660) + " " + Text(320) + ":", 0, CurveName(d, VERTICAL, x.GetGMCurve(VERTICAL)), 0);
        row(Text(3661) + " " + Text(320) + ":", 0, CurveName(d, HORIZONTAL, x.GetGMCurve(HORIZONTAL)), 0);
        EndTableAndBlank();
    }
}

void CResultsReport::WriteGMCurves()
{
    const GroundelData& d = *m_source.data;
    for (const EDirection direction : {VERTICAL, HORIZONTAL})
    {
        if (!d.AnyGMCurvesInUse(direction))
        {
            continue;
        }
        const bool vertical = direction == VERTICAL;
        Heading(Text(vertical ? 3660 : 3661) + " " + Text(321));
        const std::string coordinates =
            "[" + fmt::sprintf(Text(vertical ? 3633 : 3630), " (x)") + ", " +
            fmt::sprintf(Text(vertical ? 3634 : 3631), " (y)") + ", " +
            fmt::sprintf(Text(vertical ? 3635 : 3632), " (z)(%)") + "]";
        for (int n = 1; n <= d.NumGMCurves(direction); ++n)
        {
            if (!d.IsGMCurveInUse(direction, n))
            {
                continue;
            }
            const CGMCurve& curve = d.GetGMCurve(direction, n);
            auto row = [&](const std::string& label, unsigned labelFlags, const std::string& value, unsigned flags)
            {
                CTvtFormat::StartTableRow(m_output);
                Cell(label, labelFlags);
                Cell(value, flags);
                CTvtFormat::EndTableRow(m_output);
            };
            CTvtFormat::StartTable(m_output, {25, 80});
            row(Text(3651) + ":", 1, curve.GetName(), 1);
            row(Text(3666) + ":", 0, coordinates, 0);
            if (vertical)
            {
                CTvtFormat::AddBlankLine(m_output);
            }
            // The points as stored (dimensionless), four to a row.
            CTvtFormat::StartTableRow(m_output);
            Cell(" ", 0);
            const int points = curve.NumDataCoords();
            std::string running;
            for (int j = 1; j <= points; ++j)
            {
                const Vec3<double>& p = curve.GetDataCoord(j);
                running += fmt::sprintf(Text(3665), p.x, p.y, p.z);
                if (j % 4 == 0 || j == points)
                {
                    Cell(running, 0);
                    if (j != points)
                    {
                        running.clear();
                        CTvtFormat::EndTableRow(m_output);
                        CTvtFormat::StartTableRow(m_output);
                        Cell(" ", 0);
                    }
                }
            }
            CTvtFormat::EndTableRow(m_output);
            if (vertical)
            {
                CTvtFormat::AddBlankLine(m_output);
            }
            const bool polynomial = curve.GetInterpolationMethod() == CGMCurve::POLYNOMIAL;
            row(Text(3691) + ":", 0, polynomial ? "Polynomial" : "Linear", 0);
            if (polynomial)
            {
                row(Text(3684) + ":", 0, Int(curve.GetXOrder()), kNameFlags);
                row(Text(3685) + ":", 0, Int(curve.GetYOrder()), kNameFlags);
                std::string equation;
                curve.StringifyEquation(true, equation);
                CTvtFormat::StartTableRow(m_output);
                Cell(Text(3655) + ": z = ", 0);
                CTvtFormat::AddTableData(m_output, CTvtFormat::Markup(equation), vertical ? 0u : kNameFlags);
                CTvtFormat::EndTableRow(m_output);
                std::string rSquared;
                curve.StringifyRSquared(rSquared);
                row(Text(3856) + ":", 0, rSquared, kNameFlags);
            }
            EndTableAndBlank();
        }
    }
}

} // namespace Groundel::Report
