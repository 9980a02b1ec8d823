// The results sections of the displacement points, lines, polylines and grids: a row per
// stored result point per stage, the excavation and imported-displacement notes under them.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <cmath>
#include <numbers>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;
using Tarvex::Data::CDisplacementData;
using Tarvex::Data::GeoDispResult;

namespace
{
constexpr unsigned kSpanningMarkFlags = 0x600000;
constexpr int kNoConversion = 0;
constexpr const char* kPrincipalStrainLabel = "[%]";
constexpr double kDisplacementDegreesPerRadian = 180.0 / std::numbers::pi;

int ElementCount(const GroundelData& d, int kind)
{
    switch (kind)
    {
    case GeoDispResult::DisplacementPointType:
        return d.NumDisplacementPoints(false);
    case GeoDispResult::DisplacementLineType:
        return d.NumDisplacementLines(false);
    case GeoDispResult::DisplacementPolylineType:
        return d.NumDisplacementPolylines(false);
    default:
        return d.NumDisplacementGrids(false);
    }
}

const CDisplacementData& Element(const GroundelData& d, int kind, int j)
{
    switch (kind)
    {
    case GeoDispResult::DisplacementPointType:
        return d.GetDisplacementPoint(j);
    case GeoDispResult::DisplacementLineType:
        return d.GetDisplacementLine(j);
    case GeoDispResult::DisplacementPolylineType:
        return d.GetDisplacementPolyline(j);
    default:
        return d.GetDisplacementGrid(j);
    }
}

std::string LabelPrefix(int kind)
{
    switch (kind)
    {
    case GeoDispResult::DisplacementPointType:
        return "Disp. Point: ";
    case GeoDispResult::DisplacementLineType:
        return "Disp. Line: ";
    case GeoDispResult::DisplacementPolylineType:
        return "Disp. Polyline: ";
    default:
        return "Disp. Grid: ";
    }
}

bool Interpolates(const GroundelData& d, int kind, int j)
{
    if (kind == GeoDispResult::DisplacementLineType)
    {
        return d.GetDisplacementLine(j).GetInterpolate_Imported_Displacement();
    }
    if (kind == GeoDispResult::DisplacementPolylineType)
    {
        return d.GetDisplacementPolyline(j).GetInterpolate_Imported_Displacement();
    }
    return false;
}
} // namespace

void CResultsReport::WriteDisplacementPointResults()
{
    WriteDisplacementResults(3887, GeoDispResult::DisplacementPointType);
}

void CResultsReport::WriteDisplacementLineResults()
{
    WriteDisplacementResults(3888, GeoDispResult::DisplacementLineType);
}

void CResultsReport::WriteDisplacementPolylineResults()
{
    WriteDisplacementResults(3889, GeoDispResult::DisplacementPolylineType);
}

void CResultsReport::WriteDisplacementGridResults()
{
    WriteDisplacementResults(3890, GeoDispResult::GridPointType);
}

void CResultsReport::WriteDisplacementResults(unsigned headingId, int kind)
{
    const GroundelData& d = *m_source.data;
    const bool strains = d.ValidStrains();
    StartDisplacementResultsSection(headingId, kind, strains);
    const bool alongLine =
        kind == GeoDispResult::DisplacementLineType || kind == GeoDispResult::DisplacementPolylineType;
    const bool anySets = d.NumImportedDisplacementsSets() > 0;
    bool anyMarker = false;
    bool anyInterpolated = false;
    int row = 0;
    const int elements = ElementCount(d, kind);
    for (int stage = 0; stage < d.NumStages(true, false); ++stage)
    {
        if (m_iStage != -1 && stage != m_iStage)
        {
            continue;
        }
        m_bNewStage = true;
        for (int j = 1; j <= elements; ++j)
        {
            if (m_iElement != -1 && j != m_iElement + 1)
            {
                continue;
            }
            m_bNewElement = true;
            if (alongLine && anySets && Interpolates(d, kind, j))
            {
                anyInterpolated = true;
            }
            const CDisplacementData& element = Element(d, kind, j);
            for (int k = 0; k < element.NumResultsPerStage(true, false); ++k)
            {
                // Only results the analysis stored: a stage it did not reach writes no rows.
                if (element.HasResultAtIndex(stage, k) && AddDisplacementResultRow(element, kind, k, stage, j, row, strains))
                {
                    anyMarker = true;
                }
            }
        }
    }
    if (alongLine)
    {
        EndDisplacementResultsTable(anyMarker, anyInterpolated, kind);
    }
    else
    {
        CTvtFormat::EndTable(m_output);
        if (anyMarker)
        {
            CTvtFormat::AddList(m_output, Text(2452), 0);
        }
    }
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::StartDisplacementResultsSection(unsigned headingId, int kind, bool strains)
{
    CTvtFormat::AddHeader(m_output, Text(headingId), 1, 5);
    CTvtFormat::AddBlankLine(m_output);
    StartDisplacementResultsTable(kind, strains);
}

void CResultsReport::StartDisplacementResultsTable(int kind, bool strains)
{
    const GroundelData& d = *m_source.data;
    const bool line = kind == GeoDispResult::DisplacementLineType;
    int longest = 0;
    const int elements = ElementCount(d, kind);
    for (int j = 1; j <= elements; ++j)
    {
        if (m_iElement == -1 || j == m_iElement + 1)
        {
            longest = std::max(longest, Tarvex::TvtTextLength(Element(d, kind, j).GetName()));
        }
    }
    std::vector<int> widths = {6, StageNameWidth(), 6, std::clamp(longest, 7, 39)};
    widths.resize(18, 8);
    CTvtFormat::StartTable(m_output, widths);

    const std::string prefix = LabelPrefix(kind);
    CTvtFormat::StartTableRow(m_output);
    for (const std::string& h : {std::string("Stage: Ref."), std::string("Stage: Name"), prefix + "Ref.", prefix + "Name"})
    {
        HeaderCell(h);
    }
    if (line)
    {
        HeaderCell("Chainage");
    }
    for (const char* h : {"x", "y", "z"})
    {
        HeaderCell(h);
    }
    auto symbolHeader = [this](const std::string& text)
    { CTvtFormat::AddTableHeader(m_output, CTvtFormat::Markup(text), kHeaderFlags); };
    for (const char* axis : {"x", "y", "z"})
    {
        symbolHeader(std::string("<symbol>d</symbol>") + axis);
    }
    if (line)
    {
        symbolHeader("<symbol>d</symbol>H//");
        symbolHeader("<symbol>d</symbol>Hperp.");
        HeaderCell("Angle");
    }
    if (strains)
    {
        symbolHeader("<symbol>e</symbol>1");
        symbolHeader("<symbol>e</symbol>2");
        symbolHeader("<symbol>q</symbol>");
    }
    CTvtFormat::EndTableRow(m_output);

    CTvtFormat::StartTableRow(m_output);
    for (int i = 0; i < 4; ++i)
    {
        HeaderCell("");
    }
    const std::string length = UnitLabel(kLength);
    const std::string displacement = UnitLabel(kDisplacement);
    for (int i = line ? 4 : 3; i > 0; --i)
    {
        HeaderCell(length);
    }
    for (int i = line ? 5 : 3; i > 0; --i)
    {
        HeaderCell(displacement);
    }
    if (line)
    {
        HeaderCell("[\u00B0]");
    }
    if (strains)
    {
        // The point formulas give principal strains in per cent and the results keep them so:
        // the columns are per cent whatever the units chosen for ratios or strains.
        HeaderCell(kPrincipalStrainLabel);
        HeaderCell(kPrincipalStrainLabel);
        HeaderCell("[\u00B0]");
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);
}

bool CResultsReport::AddDisplacementResultRow(const CDisplacementData& element, int kind, int k, int stage, int j,
                                              int& rowCounter, bool strains)
{
    const GroundelData& d = *m_source.data;
    const bool line = kind == GeoDispResult::DisplacementLineType;
    const GeoDispResult& result = element.GetResultFromIndex(stage, k);
    const Vec3<double> location = result.GetPoint();

    AddStageAndElementCells(stage, j, rowCounter, element.GetName(), false, std::string());
    auto number = [this](double value, int dimension, const Tarvex::Util::CNumFormat& format)
    { Cell(FormatValue(value, dimension, format), kValueFlags); };
    if (line)
    {
        const Vec3<double>& origin = d.GetDisplacementLine(j).GetStart();
        number(std::hypot(location.y - origin.y, location.x - origin.x), kLength, m_engineeringFormat);
    }
    number(location.x, kLength, m_decimalFormat);
    number(location.y, kLength, m_decimalFormat);
    number(location.z, kLength, m_decimalFormat);

    if (d.IsPointInAnyExcavation(location, stage))
    {
        const int span = (line ? 6 : 3) + (strains ? 3 : 0);
        Cell(Text(3677), kSpanningMarkFlags, span);
    }
    else
    {
        number(result.GetXdisplacement(), kDisplacement, m_engineeringFormat);
        number(result.GetYdisplacement(), kDisplacement, m_engineeringFormat);
        number(result.GetZdisplacement(), kDisplacement, m_engineeringFormat);
        if (line)
        {
            if (d.IsDisplacementLineVertical(j))
            {
                for (int i = 0; i < 3; ++i)
                {
                    Cell("-", kSpanningMarkFlags);
                }
            }
            else
            {
                double along = 0.0;
                double across = 0.0;
                double angle = 0.0;
                d.GetDisplacementParallelToLine(result, j, along);
                d.GetDisplacementPerpendicularToLine(result, j, across);
                d.GetLineAngle(j, angle);
                number(along, kDisplacement, m_engineeringFormat);
                number(across, kDisplacement, m_engineeringFormat);
                number(angle * kDisplacementDegreesPerRadian, 0, m_engineeringFormat);
            }
        }
        if (strains)
        {
            number(result.GetMajorPrincipalStrain(), kNoConversion, m_engineeringFormat);
            number(result.GetMinorPrincipalStrain(), kNoConversion, m_engineeringFormat);
            number(result.GetPrincipalStrainAngle() * kDisplacementDegreesPerRadian, 0, m_engineeringFormat);
        }
    }
    bool marked = false;
    if (d.NumImportedDisplacementsSets() > 0 && result.GetImportMatch() != 0)
    {
        Cell("*", kValueFlags);
        marked = true;
    }
    EndRow();
    return marked;
}

void CResultsReport::EndDisplacementResultsTable(bool anyMarker, bool anyInterpolated, int kind)
{
    CTvtFormat::EndTable(m_output);
    if (!anyMarker)
    {
        return;
    }
    CTvtFormat::AddList(m_output, Text(2452), 0);
    if (anyInterpolated)
    {
        AddDisplacementNote(m_iElement == -1 ? -1 : m_iElement + 1,
                            kind == GeoDispResult::DisplacementLineType ? "line" : "polyline");
    }
}

} // namespace Groundel::Report
