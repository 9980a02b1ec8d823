// The input sections of the polylines, the displacement data, the imported displacement
// sets, the mines and the tunnels, and the helpers all input sections share.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundel/resources/strings/ReportStrings.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <array>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;

// ---------------------------------------------------------------- shared helpers

const Tarvex::Data::CUnit& CResultsReport::Units() const
{
    static const Tarvex::Data::CUnit kBaseUnits;
    return m_source.units != nullptr ? *m_source.units : kBaseUnits;
}

std::string CResultsReport::UnitLabel(int dimension) const
{
    return Units().UnitString(dimension, true);
}

void CResultsReport::Heading(const std::string& text)
{
    CTvtFormat::AddHeader(m_output, text, 1, 5);
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::HeaderCell(const std::string& text, unsigned flags)
{
    CTvtFormat::AddTableHeader(m_output, text, flags);
}

void CResultsReport::HeaderRow(const std::vector<std::string>& cells, unsigned emptyFlags)
{
    CTvtFormat::StartTableRow(m_output);
    for (const std::string& c : cells)
    {
        // Headers with Greek letters are markup already.
        if (c.find("<symbol>") != std::string::npos)
        {
            CTvtFormat::AddTableHeader(m_output, CTvtFormat::Markup(c), kHeaderFlags);
        }
        else
        {
            HeaderCell(c, c.empty() ? emptyFlags : kHeaderFlags);
        }
    }
    CTvtFormat::EndTableRow(m_output);
}

void CResultsReport::TitleAndUnitRows(const std::vector<std::pair<std::string, std::string>>& columns)
{
    std::vector<std::string> titles;
    std::vector<std::string> units;
    for (const auto& [title, unit] : columns)
    {
        titles.push_back(title);
        units.push_back(unit);
    }
    HeaderRow(titles);
    HeaderRow(units);
}

void CResultsReport::EndTableAndBlank(int blankLines)
{
    CTvtFormat::EndTable(m_output);
    for (int i = 0; i < blankLines; ++i)
    {
        CTvtFormat::AddBlankLine(m_output);
    }
}

void CResultsReport::Cell(const std::string& text, unsigned flags, int span)
{
    CTvtFormat::AddTableData(m_output, text, flags, span);
}

void CResultsReport::StartStripedRow(int number)
{
    m_bOddRow = number % 2 == 0;
    StartRow();
}

void CResultsReport::StartNumberedRow(int number, const std::string& name, unsigned numberFlags, unsigned nameFlags)
{
    StartStripedRow(number);
    Cell(Int(number), numberFlags);
    Cell(name, nameFlags);
}

int CResultsReport::ClampedNameWidth(int longest)
{
    return std::clamp(longest, 7, 39) + 1;
}

std::string CResultsReport::Text(unsigned id)
{
    Resources::RegisterReportStrings();
    return ServeString(id);
}

std::string CResultsReport::YesNo(bool yes)
{
    return Text(yes ? 3320 : 3321);
}

namespace
{
constexpr std::array<unsigned, 7> kCoincidenceNoteIds = {3874, 3877, 281, 280, 277, 3882, 282};
} // namespace

// ---------------------------------------------------------------- polylines (41)

void CResultsReport::WritePolylines()
{
    const GroundelData& d = *m_source.data;
    if (d.NumPolylines() == 0)
    {
        return;
    }
    Heading(Text(127));
    CTvtFormat::StartTable(m_output, {3, ClampedNameWidth(MaxNameLength(d.GetPolylines())), 5, 5, 5});
    HeaderRow({"Ref.", Text(3806), "x", "y", "z"});
    const std::string length = UnitLabel(kLength);
    HeaderRow({"", "", length, length, length});
    CTvtFormat::AddBlankLine(m_output);

    int row = 0;
    for (int j = 1; j <= d.NumPolylines(); ++j)
    {
        const Tarvex::Data::CPolylinePlus& polyline = d.GetPolyline(j);
        m_bNewElement = true;
        if (polyline.NumPoint() == 0)
        {
            AddElementCells(j, row, polyline.GetName());
            for (int i = 0; i < 3; ++i)
            {
                Cell("-", kMarkFlags);
            }
            EndRow();
            continue;
        }
        for (int k = 0; k < polyline.NumPoint(); ++k)
        {
            m_bOddRow = row++ % 2 != 0;
            StartRow();
            if (m_bNewElement || m_bFullyPopulate)
            {
                Cell(Int(j), kNameFlags);
                Cell(polyline.GetName(), kNameFlags);
            }
            else
            {
                Cell(" ", kValueFlags);
                Cell(" ", kValueFlags);
            }
            m_bNewElement = false;
            const Vec3<double>& p = polyline.Point(k);
            for (const double v : {p.x, p.y, p.z})
            {
                Cell(FormatValue(v, kLength, m_decimalFormat), kMarkFlags);
            }
            EndRow();
        }
    }
    EndTableAndBlank();
}

// ---------------------------------------------------------------- displacement data (42)

namespace
{
template <class Get>
int LongestOf(int count, Get get)
{
    int longest = 0;
    for (int i = 1; i <= count; ++i)
    {
        longest = std::max(longest, Tarvex::TvtTextLength(get(i).GetName()));
    }
    return longest;
}

std::string SurfaceTypeText(const Tarvex::Data::CDisplacementData& item)
{
    return Tarvex::Data::CDisplacementData::StringifySurfaceType(item.GetSurfaceType());
}
} // namespace

void CResultsReport::WriteDisplacementPoints()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumDisplacementPoints(false);
    if (count == 0)
    {
        return;
    }
    Heading(Text(368));
    const int name = ClampedNameWidth(LongestOf(count, [&](int i) -> const auto& { return d.GetDisplacementPoint(i); }));
    CTvtFormat::StartTable(m_output, {3, name, 5, 5, 5, 5, 5, 5});
    HeaderRow({"Ref.", "Name", "X", "Y", "Z(level)", "Surface type for tunnels", "Calculate"});
    const std::string length = UnitLabel(kLength);
    HeaderRow({"", "", length, length, length});
    CTvtFormat::AddBlankLine(m_output);
    for (int i = 1; i <= count; ++i)
    {
        const Tarvex::Data::CDisplacementPoint& point = d.GetDisplacementPoint(i);
        StartNumberedRow(i, point.GetName(), kNameFlags, kNameFlags);
        for (const double v : {point.GetPoint().x, point.GetPoint().y, point.GetPoint().z})
        {
            Cell(FormatValue(v, kLength, m_decimalFormat), 0);
        }
        Cell(SurfaceTypeText(point), 0);
        Cell(YesNo(point.GetCalculate()), 0);
        EndRow();
    }
    EndTableAndBlank(2);
}

void CResultsReport::WriteDisplacementLines()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumDisplacementLines(false);
    if (count == 0)
    {
        return;
    }
    Heading(Text(370));
    const int name = ClampedNameWidth(LongestOf(count, [&](int i) -> const auto& { return d.GetDisplacementLine(i); }));
    // Twelve columns, twelve widths: the last (calculate) as narrow as its neighbours.
    CTvtFormat::StartTable(m_output, {3, name, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    HeaderRow({"Ref.", "Name", "x1", "y1", "z1", "x2", "y2", "z2", "Intervals", "Surface type for tunnels",
                          "Interpolate imported displacements", "Calculate"});
    const std::string length = UnitLabel(kLength);
    HeaderRow({"", "", length, length, length, length, length, length, "[No.]", "", "", ""});
    CTvtFormat::AddBlankLine(m_output);
    for (int i = 1; i <= count; ++i)
    {
        const Tarvex::Data::CDisplacementLine& line = d.GetDisplacementLine(i);
        StartNumberedRow(i, line.GetName(), kNameFlags, kNameFlags);
        for (const Vec3<double>& p : {line.GetStart(), line.GetEnd()})
        {
            for (const double v : {p.x, p.y, p.z})
            {
                Cell(FormatValue(v, kLength, m_decimalFormat), 0);
            }
        }
        Cell(Int(line.GetIntervalsAlongLine()), 0);
        Cell(SurfaceTypeText(line), 0);
        Cell(YesNo(line.GetInterpolate_Imported_Displacement()), 0);
        Cell(YesNo(line.GetCalculate()), 0);
        EndRow();
    }
    EndTableAndBlank(2);
}

void CResultsReport::WriteDisplacementPolylines()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumDisplacementPolylines(false);
    if (count == 0)
    {
        return;
    }
    Heading(Text(371));
    const int name =
        ClampedNameWidth(LongestOf(count, [&](int i) -> const auto& { return d.GetDisplacementPolyline(i); }));
    CTvtFormat::StartTable(m_output, {3, name, 5, 5, 5, 7, 5});
    HeaderRow({"Ref.", "Name", "Polyline", "Intervals", "Surface type for tunnels",
                          "Interpolate imported displacements", "Calculate"});
    HeaderRow({"", "", "", "[No.]", "", "", ""});
    CTvtFormat::AddBlankLine(m_output);
    for (int i = 1; i <= count; ++i)
    {
        const Tarvex::Data::CDisplacementPolyline& polyline = d.GetDisplacementPolyline(i);
        StartNumberedRow(i, polyline.GetName(), kNameFlags, kNameFlags);
        Cell(Int(polyline.GetPolyline()), 0);
        Cell(Int(polyline.GetIntervalsAlongLine()), 0);
        Cell(SurfaceTypeText(polyline), 0);
        Cell(YesNo(polyline.GetInterpolate_Imported_Displacement()), kMarkFlags);
        Cell(YesNo(polyline.GetCalculate()), 0);
        EndRow();
    }
    EndTableAndBlank(2);
}

void CResultsReport::WriteDisplacementGrids()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumDisplacementGrids(false);
    if (count == 0)
    {
        return;
    }
    Heading(Text(384));
    const int name = ClampedNameWidth(LongestOf(count, [&](int i) -> const auto& { return d.GetDisplacementGrid(i); }));
    CTvtFormat::StartTable(m_output, {3, name, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    HeaderRow({"Ref.", "Name", "Extrusion: Direction", "Base line start: X", "Base line start: Y",
                          "Base line start: Z(level)", "Base line end: X", "Base line end: Y", "Base line end: Z(level)",
                          "Base line: Intervals", "Extrusion: Distance", "Extrusion: Intervals",
                          "Surface type for tunnels", "Calculate"});
    const std::string length = UnitLabel(kLength);
    HeaderRow({"", "", "", length, length, length, length, length, length, "[No.]", length, "[No.]"});
    CTvtFormat::AddBlankLine(m_output);
    for (int i = 1; i <= count; ++i)
    {
        const Tarvex::Data::CDisplacementGrid& grid = d.GetDisplacementGrid(i);
        const int direction = grid.GetExtrusionDirection();
        // The grid lays any direction but x (0) and y (1) out along z: so does its dash.
        const int extruded = direction == 0 ? 0 : direction == 1 ? 1 : 2;
        StartNumberedRow(i, grid.GetName(), kNameFlags, kNameFlags);
        Cell(Tarvex::Data::CDisplacementGrid::StringifyExtrusionDirection(direction), kNameFlags);
        const Vec3<double>& s = grid.GetStart();
        const Vec3<double>& e = grid.GetEnd();
        for (const double v : {s.x, s.y, s.z})
        {
            Cell(FormatValue(v, kLength, m_decimalFormat), 0);
        }
        const std::array<double, 3> end = {e.x, e.y, e.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (axis == extruded)
            {
                Cell("-", kMarkFlags);
            }
            else
            {
                Cell(FormatValue(end[static_cast<std::size_t>(axis)], kLength, m_decimalFormat), 0);
            }
        }
        Cell(Int(grid.GetIntervalsAlongLine()), 0);
        Cell(FormatValue(grid.GetExtrusionDistance(), kLength, m_decimalFormat), 0);
        Cell(Int(grid.GetIntervalsAlongExtrusion()), 0);
        Cell(SurfaceTypeText(grid), 0);
        Cell(YesNo(grid.GetCalculate()), 0);
        EndRow();
    }
    EndTableAndBlank(2);
}

// ---------------------------------------------------------------- imported displacements (43)

void CResultsReport::WriteImportedDisplacementsSet()
{
    const GroundelData& d = *m_source.data;
    const int sets = d.NumImportedDisplacementsSets();
    if (sets == 0)
    {
        return;
    }
    Heading(Text(3870));
    CTvtFormat::AddBlankLine(m_output);
    int longest = 0;
    for (int t = 1; t <= sets; ++t)
    {
        longest = std::max(longest, Tarvex::TvtTextLength(d.GetImportedDisplacementsSet(t).GetName()));
    }
    CTvtFormat::StartTable(m_output, {4, std::clamp(longest, 7, 60), 4, 5, 5, 5, 5, 5, 5, 15});
    HeaderRow({"Set:", "Set:", "Result:", "Coordinates:", "Coordinates:", "Coordinates:", "Displacements:",
               "Displacements:", "Displacements:", ""});
    HeaderRow({"Ref.", "Name", "Ref.", "x", "y", "z", "x", "y", "z", ""});
    const std::string length = UnitLabel(kLength);
    const std::string displacement = UnitLabel(kDisplacement);
    HeaderRow({"", "", "", length, length, length, displacement, displacement, displacement, ""});
    CTvtFormat::AddBlankLine(m_output);

    unsigned occurred = 0;
    for (int t = 1; t <= sets; ++t)
    {
        const Tarvex::Data::CImportedDisplacementsSet& set = d.GetImportedDisplacementsSet(t);
        m_bNewElement = true;
        int row = 0;
        int u = 0;
        for (const Tarvex::Data::CImportedDisplacement& imported : set.GetDisplacements())
        {
            m_bOddRow = row++ % 2 != 0;
            StartRow();
            if (m_bNewElement || m_bFullyPopulate)
            {
                Cell(Int(t), kNameFlags);
                Cell(set.GetName(), kNameFlags);
            }
            else
            {
                Cell(" ", kValueFlags);
                Cell(" ", kValueFlags);
            }
            m_bNewElement = false;
            Cell(Int(++u), kValueFlags);
            for (const double v : {imported.GetXpoint(), imported.GetYpoint(), imported.GetZpoint()})
            {
                Cell(FormatValue(v, kLength, m_decimalFormat), kValueFlags);
            }
            for (const double v :
                 {imported.GetXdisplacement(), imported.GetYdisplacement(), imported.GetZdisplacement()})
            {
                Cell(FormatValue(v, kDisplacement, m_decimalFormat), kValueFlags);
            }
            std::string coincidences;
            for (int bit = 0; bit < 7; ++bit)
            {
                if ((imported.GetImportMatch() & (1 << bit)) != 0)
                {
                    coincidences += (coincidences.empty() ? "" : ",") + Int(bit + 1);
                    occurred |= 1u << bit;
                }
            }
            // The list is the row's last cell: a note paragraph inside a row would end the table.
            Cell(coincidences, 0);
            EndRow();
        }
    }
    CTvtFormat::EndTable(m_output);
    for (int bit = 0; bit < 7; ++bit)
    {
        if ((occurred & (1u << bit)) != 0)
        {
            CTvtFormat::AddList(m_output, Text(kCoincidenceNoteIds[static_cast<std::size_t>(bit)]), 0);
            CTvtFormat::AddBlankLine(m_output);
        }
    }
    CTvtFormat::AddBlankLine(m_output);
}

// ---------------------------------------------------------------- mines (44)

void CResultsReport::WriteMines()
{
    const GroundelData& d = *m_source.data;
    if (d.NumMines() == 0)
    {
        return;
    }
    Heading(Text(2465));
    CTvtFormat::StartTable(m_output,
                           {3, ClampedNameWidth(MaxNameLength(d.GetMines())), 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    const std::array<std::array<const char*, 12>, 3> headers = {{
        {"Ref.", "Name", "Seam:", "Seam:", "Strata:", "Strata:", "Angle", "Angle", "Extraction", "Extraction",
         "Extraction", "Extraction"},
        {"", "", "Thickness", "Width", "thickness:", "thickness:", "of Draw:", "of Draw:", "Area:", "Area:", "Area:",
         "Area:"},
        {"", "", "", "", "Lower", "Upper", "Lower", "Upper", "x1", "y1", "x2", "y2"},
    }};
    for (std::size_t r = 0; r < headers.size(); ++r)
    {
        CTvtFormat::StartTableRow(m_output);
        for (std::size_t c = 0; c < headers[r].size(); ++c)
        {
            HeaderCell(headers[r][c], r == 2 && c < 2 ? 0u : kHeaderFlags);
        }
        CTvtFormat::EndTableRow(m_output);
    }
    CTvtFormat::StartTableRow(m_output);
    Cell("", 0);
    Cell("", 0);
    for (int i = 0; i < 4; ++i)
    {
        Cell(UnitLabel(kLength), kHeaderFlags);
    }
    Cell("[\u00B0]", kHeaderFlags);
    Cell("[\u00B0]", kHeaderFlags);
    for (int i = 0; i < 4; ++i)
    {
        HeaderCell(UnitLabel(kLength));
    }
    CTvtFormat::EndTableRow(m_output);
    for (int j = 1; j <= d.NumMines(); ++j)
    {
        const GeoMine& mine = d.GetMine(j);
        StartNumberedRow(j, mine.GetName(), kNameFlags, kNameFlags);
        for (const double v : {mine.GetClosure(), mine.GetPanelWidth(), mine.GetLowerStratumThickness(),
                               mine.GetUpperStratumThickness()})
        {
            Cell(FormatValue(v, kLength, m_engineeringFormat), kValueFlags);
        }
        // Angles of draw are held in degrees and shown as held.
        Cell(FormatValue(mine.GetLowerAngleOfDraw(), 0, m_engineeringFormat), kValueFlags);
        Cell(FormatValue(mine.GetUpperAngleOfDraw(), 0, m_engineeringFormat), kValueFlags);
        for (const double v :
             {mine.GetXCentreLine1(), mine.GetYCentreLine1(), mine.GetXCentreLine2(), mine.GetYCentreLine2()})
        {
            Cell(FormatValue(v, kLength, m_engineeringFormat), kValueFlags);
        }
        EndRow();
    }
    EndTableAndBlank();
}

// ---------------------------------------------------------------- tunnels (45)

void CResultsReport::WriteTunnels()
{
    const GroundelData& d = *m_source.data;
    if (d.NumTunnels() == 0)
    {
        return;
    }
    const bool subSurface = d.NumSurfaceTypeDisplacements(1) > 0;
    const int name = ClampedNameWidth(MaxNameLength(d.GetTunnels()));
    // Sub-surface ground levels count for the methods that take them (0 and 2).
    auto groundLevelsUsed = [&](const GeoTunnel& t)
    { return subSurface && (t.GetSubSurfaceMethod() == 0 || t.GetSubSurfaceMethod() == 2); };

    Heading(Text(2481));
    // Eleven columns, eleven widths: the ground levels laid out like the other levels.
    CTvtFormat::StartTable(m_output, {3, name, 9, 0, 0, 0, 0, 0, 0, 0, 0});
    HeaderRow({"Ref.", "Name", "Diameter", "x1", "y1", "z1", "x2", "y2", "z2", "Ground Level: End 1",
                          "Ground Level: End 2"});
    CTvtFormat::StartTableRow(m_output);
    HeaderCell("");
    HeaderCell("");
    for (int i = 0; i < 9; ++i)
    {
        HeaderCell(UnitLabel(kLength));
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);
    for (int j = 1; j <= d.NumTunnels(); ++j)
    {
        const GeoTunnel& t = d.GetTunnel(j);
        StartNumberedRow(j, t.GetName(), kNameFlags, kNameFlags);
        Cell(FormatValue(t.GetDiameter(), kLength, m_engineeringFormat), 0);
        for (const double v : {t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1(), t.GetXCentreLine2(),
                               t.GetYCentreLine2(), t.GetZCentreLine2()})
        {
            Cell(FormatValue(v, kLength, m_decimalFormat), 0);
        }
        if (groundLevelsUsed(t))
        {
            Cell(FormatValue(t.GetGroundLevel1(), kLength, m_decimalFormat), 0);
            Cell(FormatValue(t.GetGroundLevel2(), kLength, m_decimalFormat), 0);
        }
        else
        {
            Cell("-", kMarkFlags);
            Cell("-", kMarkFlags);
        }
        EndRow();
    }
    EndTableAndBlank();

    Heading(Text(2497));
    CTvtFormat::StartTable(m_output, {3, name, 5, 20, 16, 8, 10, 6, 14, 16, 16, 6, 6, 6, 7});
    HeaderRow({"Ref.", "Name", "Ground Loss", "Surf. Disp. Calcs: k Derivn.", "Surf. Disp. Calcs: Layers",
          "Surf. Disp. Calcs: Interface Level 1", "Surf. Disp. Calcs: Interface Level 2", "Surf. Disp. Calcs: k",
          "Sub-Surf. Disp. Calcs: Anal. Method", "Sub-Surf. Disp. Calcs: k Derivn.", "Sub-Surf. Disp. Calcs: k",
          "Sub-Surf. Disp. Calcs: m", "Sub-Surf. Disp. Calcs: Ground Level 1", "Sub-Surf. Disp. Calcs: Ground Level 2",
          "Soil at Tunnel Level"});
    CTvtFormat::StartTableRow(m_output);
    const std::string len = UnitLabel(kLength);
    for (const std::string& u : {std::string(), std::string(), std::string("[%]"), std::string(), std::string(), len,
                                 len, std::string(), std::string(), std::string(), std::string(), std::string(), len,
                                 len, std::string()})
    {
        HeaderCell(u);
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);
    for (int j = 1; j <= d.NumTunnels(); ++j)
    {
        const GeoTunnel& t = d.GetTunnel(j);
        const int surfaceK = t.GetkDerivation(0);
        const int subK = t.GetkDerivation(1);
        const int method = t.GetSubSurfaceMethod();
        auto number = [&](double v, int dimension, unsigned flags)
        { Cell(FormatValue(v, dimension, m_engineeringFormat), flags); };
        StartNumberedRow(j, t.GetName(), kNameFlags, 0);
        number(t.GetPercentLoss(), 0, 0);
        Cell(TextAt(GeoTunnel::K_DERIVATION_STRINGS, surfaceK), kMarkFlags);
        if (t.GetNumLayers() == 1)
        {
            Cell("Single", kMarkFlags);
            Cell("-", kMarkFlags);
            Cell("-", kMarkFlags);
        }
        else
        {
            Cell("Dual", kMarkFlags);
            number(t.GetSoilInterfaceLevel1(), kLength, 0);
            number(t.GetSoilInterfaceLevel2(), kLength, 0);
        }
        if (surfaceK == GeoTunnel::K_USER_SPECIFIED)
        {
            number(t.Getk(0), 0, kMarkFlags);
        }
        else
        {
            Cell("-", kMarkFlags);
        }
        if (subSurface)
        {
            Cell(TextAt(GeoTunnel::SUB_SURFACE_METHOD_STRINGS, method), kMarkFlags);
            Cell(method == 1 ? TextAt(GeoTunnel::K_DERIVATION_STRINGS, subK) : std::string("-"), kMarkFlags);
            if (method == 1 && subK == GeoTunnel::K_USER_SPECIFIED)
            {
                number(t.Getk(1), 0, kMarkFlags);
            }
            else
            {
                Cell("-", kMarkFlags);
            }
            if (method == 2)
            {
                number(t.Getm(), 0, kMarkFlags);
            }
            else
            {
                Cell("-", kMarkFlags);
            }
            if (groundLevelsUsed(t))
            {
                number(t.GetGroundLevel1(), kLength, 0);
                number(t.GetGroundLevel2(), kLength, 0);
            }
            else
            {
                Cell("-", kMarkFlags);
                Cell("-", kMarkFlags);
            }
        }
        else
        {
            for (int i = 0; i < 6; ++i)
            {
                Cell("-", kMarkFlags);
            }
        }
        const bool soil = surfaceK == 1 || surfaceK == 2 || surfaceK == 5 ||
                          (subSurface && method == 1 && (subK == 1 || subK == 2));
        Cell(soil ? TextAt(GeoTunnel::SOIL_TYPE_STRINGS, t.GetSoilType()) : std::string("-"), kMarkFlags);
        EndRow();
    }
    EndTableAndBlank();
}

} // namespace Groundel::Report
