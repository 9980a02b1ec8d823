/*
 * Builds the text pieces, rows and result positions that damage sections of the CSV file are made
 * of. A row starts with its tag and optional stage index, collects ready-made strings, and goes to
 * the file's in-memory text in one of two endings. Positions are worked out as optional points: a
 * line, polyline or stage that cannot supply one yields an empty optional, which Coordinate turns
 * into the placeholder, so the column count stays the same. Rows do no quoting, so free text has
 * to pass through Text before it is added.
 */
#include "groundelcal/export/CSVConventions.h"

#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

#include <cassert>
#include <cmath>

namespace Groundel::CSV
{

std::string Text(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text)
    {
        // An inner quote is written twice, so 6" pipe, east becomes "6"" pipe, east" and reads
        // back as one field.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Int(int value)
{
    return fmt::sprintf("%i", value);
}

std::string Real(double value)
{
    // Fourteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3. Infinities and
    // NaN are not filtered here, unlike in Coordinate.
    return fmt::sprintf("%.14g", value);
}

std::string Coordinate(const std::optional<Vec3<double>>& point, int axis, double factor)
{
    if (!point)
        return std::string(Placeholder);
    const double value = axis == 0 ? point->x : axis == 1 ? point->y : point->z;
    // A NaN or infinite component gives the placeholder for that axis alone; the other two can
    // still be written.
    return std::isfinite(value) ? Real(value * factor) : std::string(Placeholder);
}

std::vector<int> StagesWritten(const SCSVExportData& selection)
{
    std::vector<int> stages;
    // A selected stage of -1 takes every index. With three stages, 1 gives just {1}, while 3
    // matches nothing and gives an empty list.
    for (int stage = 0; stage < selection.m_iNumStages; ++stage)
        if (selection.m_iStage == -1 || selection.m_iStage == stage)
            stages.push_back(stage);
    return stages;
}

void WriteUnitBlock(CCSVTextFile& file, const Tarvex::Data::CUnit& units, bool rotation)
{
    using Tarvex::Data::CUnit;
    for (int dimension : {Tarvex::dimDisplacement, Tarvex::dimLength})
    {
        file.WriteString(CUnit::DimensionString(dimension));
        file.WriteString(Separator);
        file.WriteString(Int(units.GetCurSel(dimension)));
        file.WriteString(LineEnd);
    }
    if (rotation)
    {
        // Readers of these files expect 1 here whatever unit the rotations are written in.
        file.WriteString(CUnit::DimensionString(Tarvex::dimAngle));
        file.WriteString(Separator);
        file.WriteString("1");
        file.WriteString(LineEnd);
    }
}

CRow::CRow(std::string_view tag, int stage, const SCSVExportData& selection)
{
    // The tag goes in first and unquoted, so it must not contain a separator.
    m_values.emplace_back(tag);
    if (!selection.m_bOmitStageReference)
        m_values.push_back(Int(stage));
}

CRow& CRow::Add(const std::vector<std::string>& values)
{
    m_values.insert(m_values.end(), values.begin(), values.end());
    return *this;
}

CRow& CRow::AddChosen(const std::vector<std::string>& values, const std::vector<bool>& flags)
{
    assert(values.size() == flags.size());
    // In builds without asserts, a length mismatch stops at the shorter list instead of reading
    // past its end.
    for (std::size_t i = 0; i < values.size() && i < flags.size(); ++i)
        if (flags[i])
            m_values.push_back(values[i]);
    return *this;
}

void CRow::WriteSeparated(CCSVTextFile& file) const
{
    for (std::size_t i = 0; i < m_values.size(); ++i)
    {
        // The separator goes before each value but the first, so a and b give "a,b" with no empty
        // last column.
        if (i > 0)
            file.WriteString(Separator);
        file.WriteString(m_values[i]);
    }
    file.WriteString(LineEnd);
}

// Here a and b give "a,b,", which a reader that splits on commas sees as one more, empty column.
void CRow::WriteTerminated(CCSVTextFile& file) const
{
    for (const std::string& value : m_values)
    {
        file.WriteString(value);
        file.WriteString(Separator);
    }
    file.WriteString(LineEnd);
}

namespace
{

// The point at a plan distance along the straight line from `start` to `end`; none when the
// line has no plan length or the distance lies off it.
std::optional<Vec3<double>> AlongLine(const Vec3<double>& start, const Vec3<double>& end, double distance)
{
    const double length = (end - start).PlanLength();
    constexpr double tolerance = 1e-9;
    // Written as !(length > 0) so that a NaN length is refused too, before the division below. The
    // tolerance lets through distances that rounding has pushed just past either end.
    if (!(length > 0.0) || !std::isfinite(distance) || distance < -tolerance || distance > length + tolerance)
        return std::nullopt;
    // The whole vector is scaled by the plan fraction, so height is interpolated as well. From
    // (0,0,0) to (3,4,10) the plan length is 5, and distance 2.5 gives (1.5,2,5).
    return start + (end - start) * (distance / length);
}

std::optional<Vec3<double>> OnDisplacementLine(const GroundelData& data, int line, double chainage)
{
    // Line numbers count from 1, so 0 and numbers past the last line are refused before the
    // lookup.
    if (line < 1 || line > data.NumDisplacementLines(false))
        return std::nullopt;
    const Tarvex::Data::CDisplacementLine& l = data.GetDisplacementLine(line);
    return AlongLine(l.GetStart(), l.GetEnd(), chainage);
}

} // namespace

std::optional<Vec3<double>> SpecificBuildingPoint(const GroundelData& data, const CSpecificBuilding& building,
                                                  double distance)
{
    return OnDisplacementLine(data, building.GetLine(), building.GetLineStart() + distance);
}

std::optional<Vec3<double>> SpecificUtilityPoint(const GroundelData& data, const CSpecificUtility& utility,
                                                 double distance)
{
    // Distances count from the utility's own start, so a start of 10 and a distance of 2 look up
    // 12 along the line or polyline.
    const double chainage = utility.GetLineStart() + distance;
    if (utility.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_LINE)
        return OnDisplacementLine(data, utility.GetDisplacementLine(), chainage);

    // Any type other than DISPLACEMENT_LINE is handled as a polyline. Two numbers are followed,
    // displacement polyline and then model polyline, and each is range-checked before it is used
    // as an index.
    const int n = utility.GetDisplacementPolyline();
    if (n < 1 || n > data.NumDisplacementPolylines(false))
        return std::nullopt;
    const int polyline = data.GetDisplacementPolyline(n).GetPolyline();
    if (polyline < 1 || polyline > data.NumPolylines())
        return std::nullopt;
    Vec3<double> point;
    // A negative return means there is no point at this chainage, and the output argument is then
    // not used.
    if (data.GetPolyline(polyline).PointAt(chainage, point) < 0)
        return std::nullopt;
    return point;
}

std::optional<Vec3<double>> TransectEnd(const CUtilityTransect& transect, int stage, bool last)
{
    const int points = transect.NumberOfPoints(stage);
    if (points < 1)
        return std::nullopt;
    // Result points are numbered from 1, so the last one has the count itself as its number.
    return transect.GetPoint(stage, last ? points : 1);
}

std::optional<Vec3<double>> TransectPoint(const CUtilityTransect& transect, int stage, double distance)
{
    const auto first = TransectEnd(transect, stage, false);
    const auto last = TransectEnd(transect, stage, true);
    if (!first || !last)
        return std::nullopt;
    // Intermediate result points are ignored: the position lies on the straight line between the
    // two ends. With a single result point both ends coincide, the length is zero and no point
    // comes back.
    return AlongLine(*first, *last, distance);
}

std::string PolylineLabel(const GroundelData& data, int polyline)
{
    const std::string name = polyline >= 1 && polyline <= data.NumPolylines()
                                 ? data.GetPolyline(polyline).GetName()
                                 : std::string();
    // The finished label is quoted as a whole, so polyline 3 named A,B gives "Polyline 3 : A,B"
    // inside one pair of quotes.
    return Text(fmt::sprintf("Polyline %i : %s", polyline, name));
}

} // namespace Groundel::CSV
