// The specific-building results sections: horizontal and vertical movements along the
// buildings, the damage of every segment, the critical values per vertical offset and the
// combined segments.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/units/Unit.h"

#include <cmath>
#include <optional>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;
using Tarvex::Data::GeoDispResult;

namespace
{
// Where an imported displacement was added to a movement point of a specific building.
constexpr int kHorizontalImportBit = 2;
// The bit is tested against GetImportMatch() of a result point. Horizontal and vertical tables
// test different bits, and the generic buildings have two more of their own (4 and 64). A match of
// 34 is 2 + 32, so the point is marked in both specific-building tables; a match of 36 is 4 + 32,
// so it is marked in the vertical one only.
constexpr int kVerticalImportBit = 32;

// The five identifying captions that lead each specific-building table. StartSpecificBuildingTable
// reserves five widths for them and each units row opens with five empty strings, so adding or
// removing a caption here means changing those places as well.
const std::vector<std::string> kSpecificIds = {"Stage: Ref.", "Stage: Name", "Specific Building: Ref.",
                                               "Specific Building: Name", "Sub-building Name"};

// Where the distances along a specific building start: its line's first point; none when the
// line is gone (a file can hold that).
std::optional<Vec3<double>> LineOrigin(const Tarvex::Data::CDisplacementLine* line)
{
    // The optional holds its own copy of the start point, so the origin stays usable independently
    // of the line. An empty result is turned into a dash by AddPointCells.
    return line != nullptr ? std::optional<Vec3<double>>(line->GetStart()) : std::nullopt;
}

// Where the distances along a generic building's transect start at a stage.
std::optional<Vec3<double>> TransectOrigin(const CBuildingTransect& transect, int stage)
{
    // Points are numbered from 1, so the count is checked before point 1 is read. The origin is
    // looked up per stage because a transect's number of points is asked for per stage.
    return transect.NumberOfPoints(stage) >= 1 ? std::optional<Vec3<double>>(transect.GetPoint(stage, 1))
                                               : std::nullopt;
}

// The first list is taken by value, so appending to it leaves the shared caption constants
// unchanged between tables. With the five specific captions and eight further ones the result has
// 13 captions in column order.
std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}
} // namespace

// Turns a damage category into its display text. The category serves directly as a zero-based
// index into the list of string ids, so the order of that list decides which text a result shows.
std::string CResultsReport::DamageCategoryText(int category)
{
    const auto& ids = CDamageCategoryStrains::DAMAGE_CATEGORY_STRING_IDS;
    // Anything outside 0 to size - 1 becomes a dash instead of an index past the list. For a list
    // of six ids, 5 is the last accepted value, while -1 and 6 both give "-". The negative test
    // also has to come before the cast to size_t, which would turn -1 into a huge index.
    if (category < 0 || category >= static_cast<int>(ids.size()))
    {
        return "-";
    }
    return ServeString(ids[static_cast<std::size_t>(category)]);
}

// Opens a table whose first five columns identify stage, building and sub-building, followed by
// the caller's columns. The caller passes one width for each further caption it is about to write;
// the two lists are not compared here.
void CResultsReport::StartSpecificBuildingTable(const std::vector<int>& further)
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetSpecificBuildings());
    // m_iElement is zero-based with -1 for all buildings, whereas buildings are fetched by numbers
    // from 1, hence the + 1. For all buildings the longest sub-building name counts, for a single
    // one just its own. A selected number that does not exist gives length 0 and no lookup.
    const int subName = m_iElement == -1 ? d.GetMaxSubBuildingNameLength()
                        : Exists(m_iElement + 1, d.NumSpecificBuildings())
                            ? Tarvex::TvtTextLength(d.GetSpecificBuilding(m_iElement + 1).GetSubBuildingName())
                            : 0;
    // Names are held between 7 and 39 characters, plus one for spacing. A length of 0 gives a
    // column of 8, a length of 20 gives 21 and a length of 60 gives 40, so a very long name cannot
    // push the result columns out of the table.
    std::vector<int> widths = {6, StageNameWidth() + 1, 8, std::clamp(name, 7, 39) + 1, std::clamp(subName, 7, 39) + 1};
    widths.insert(widths.end(), further.begin(), further.end());
    CTvtFormat::StartTable(m_output, widths);
}

// ---------------------------------------------------------------- movements (61, 62)

void CResultsReport::WriteSpecificBuildingHorizontalDisplacements()
{
    // The horizontal and vertical sections differ just in heading, header function and row
    // function. These go in as member pointers, and the final true selects the specific buildings.
    WriteBuildingDisplacements(3866, &CResultsReport::StartSpecificBuildingHorizontalDisplacementTable,
                               &CResultsReport::AddSpecificBuildingHorizontalDisplacementRows, true);
}

void CResultsReport::WriteSpecificBuildingVerticalDisplacements()
{
    WriteBuildingDisplacements(3867, &CResultsReport::StartSpecificBuildingVerticalDisplacementTable,
                               &CResultsReport::AddSpecificBuildingVerticalDisplacementRows, true);
}

// Common frame of the four displacement sections, for specific and generic buildings. The start
// function opens the table, the rows function writes one building at one stage and returns whether
// any of its rows carries the imported-displacement mark. Those return values decide which notes
// follow the table.
void CResultsReport::WriteBuildingDisplacements(unsigned headingId, void (CResultsReport::*start)(),
                                                bool (CResultsReport::*rows)(int, int, int&), bool specific)
{
    const GroundelData& d = *m_source.data;
    Heading(Text(headingId));
    (this->*start)();
    // Both lists collect building numbers over all stages, so they live outside the callback, as
    // does the row counter that is handed by reference to each rows call.
    std::vector<int> marked;
    std::vector<int> interpolating;
    int row = 0;
    ForEachStageAndElement(specific ? d.NumSpecificBuildings() : d.NumGenericBuildings(),
                           [&](int stage, int j)
                           {
                               // The rows call must stay the first operand, because it is what
                               // writes the rows. If the search in the marked list came first, a
                               // building marked at stage 1 would short-circuit the test at stage
                               // 2 and its rows would be missing from the table. With this order
                               // the rows are written and just the repeated bookkeeping is
                               // skipped.
                               if (!(this->*rows)(stage, j, row) ||
                                   std::find(marked.begin(), marked.end(), j) != marked.end())
                               {
                                   return;
                               }
                               // A building gets here once at most, on the first stage that marks
                               // it. If building 3 has imported values at stages 1 and 2, the note
                               // names it once.
                               marked.push_back(j);
                               // Generic buildings have no displacement line to interpolate on.
                               const int line = specific ? d.GetSpecificBuilding(j).GetLine() : 0;
                               // The line number is tested before the line is fetched, since a
                               // building can refer to a line that no longer exists. The order of
                               // the conditions is therefore needed, not just convenient.
                               if (d.NumImportedDisplacementsSets() > 0 && Exists(line, d.NumDisplacementLines()) &&
                                   d.GetDisplacementLine(line).GetInterpolate_Imported_Displacement())
                               {
                                   interpolating.push_back(j);
                               }
                           });
    // The table has to be closed before any note is written, otherwise the notes would be added
    // while the table is still open.
    CTvtFormat::EndTable(m_output);
    // This text is added just when at least one row ended with the "d" mark, so a table without
    // imported values has no note about them.
    if (!marked.empty())
    {
        CTvtFormat::AddList(m_output, Text(3883), 0);
    }
    AddInterpolationNote(interpolating, "specific building");
    CTvtFormat::AddBlankLine(m_output);
}

// Writes one warning sentence that names all the given elements. The kind is passed in the
// singular and gets an "s" in the plural wording, so it must be a noun that forms its plural that
// way.
void CResultsReport::AddInterpolationNote(const std::vector<int>& elements, const std::string& kind)
{
    // An empty list leaves the output untouched, including the blank line that would separate the
    // note from what precedes it.
    if (elements.empty())
    {
        return;
    }
    std::string numbers;
    for (const int n : elements)
    {
        // The separator goes in front of each number except the first, so no trailing comma has to
        // be removed. The list 2, 5, 9 builds up as "2", then "2, 5", then "2, 5, 9".
        numbers += (numbers.empty() ? "" : ", ") + Int(n);
    }
    const std::string text =
        elements.size() == 1
            ? fmt::format("The interpolation feature is active for displacement entity associated with {} {}. "
                          "Results that include imported displacements should be treated with caution.",
                          kind, numbers)
            : fmt::format("The interpolation feature is active for displacement entities associated with {}s {}. "
                          "Results that include imported displacements should be treated with caution.",
                          kind, numbers);
    CTvtFormat::AddBlankLine(m_output);
    AddNote(text);
}

void CResultsReport::StartSpecificBuildingHorizontalDisplacementTable()
{
    // The imported-displacement marker of a row follows its last column.
    StartSpecificBuildingTable({8, 8, 8, 8, 8, 8, 8, 8});
    // Eight captions for eight widths; with the identifying columns that makes 13, the same as the
    // number of entries in the units row below. The order must match the cells written by
    // AddSpecificBuildingHorizontalDisplacementRows.
    ResultHeaderRow(With(kSpecificIds, {"Dist.", "x", "y", "z", "<symbol>d</symbol>x", "<symbol>d</symbol>y",
                                         "<symbol>d</symbol>H//", "<symbol>d</symbol>Hperp."}));
    const std::string length = UnitLabel(kLength);
    const std::string disp = UnitLabel(kDisplacement);
    ResultHeaderRow({"", "", "", "", "", length, length, length, length, disp, disp, disp, disp});
    CTvtFormat::AddBlankLine(m_output);
}

// Writes exactly four cells, the distance and x, y, z, whether or not an origin is known. Both
// building kinds use it, each with its own idea of the origin.
void CResultsReport::AddPointCells(const GeoDispResult& point, const std::optional<Vec3<double>>& origin)
{
    if (origin)
    {
        // The distance is measured in plan: z takes no part. From an origin at (10, 20) to a point
        // at (13, 24) the differences are 3 and 4, so the cell shows 5 at whatever level the point
        // lies.
        Cell(FormatValue(std::hypot(point.GetXpoint() - origin->x, point.GetYpoint() - origin->y), kLength,
                         m_engineeringFormat),
             kValueFlags);
    }
    else
    {
        // The dash fills the distance column. Without it the coordinates would move one column to
        // the left, under the wrong captions.
        Cell("-", kMarkFlags);
    }
    // Coordinates use the decimal format while the distance and the displacements use the
    // engineering format.
    for (double v : {point.GetXpoint(), point.GetYpoint(), point.GetZpoint()})
    {
        Cell(FormatValue(v, kLength, m_decimalFormat), kValueFlags);
    }
}

// Adds the mark only when the bit is set, and no cell at all otherwise. It therefore has to be the
// last cell before EndRow, where a missing cell shifts nothing. The return value lets the rows
// functions report that a mark was written.
bool CResultsReport::AddImportMarkCell(const GeoDispResult& point, int importBit)
{
    if ((point.GetImportMatch() & importBit) == 0)
    {
        return false;
    }
    Cell("d", kValueFlags);
    return true;
}

bool CResultsReport::AddSpecificBuildingHorizontalDisplacementRows(int stage, int building, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CSpecificBuilding& b = d.GetSpecificBuilding(building);
    // A building whose line is gone (a file can hold that) has no origin and no direction.
    const int lineNumber = b.GetLine();
    const Tarvex::Data::CDisplacementLine* line =
        Exists(lineNumber, d.NumDisplacementLines()) ? &d.GetDisplacementLine(lineNumber) : nullptr;
    bool marked = false;
    // Results are numbered from 1. A stage without horizontal results gives no row for the
    // building, unlike the vertical table, which says so in a row of its own.
    for (int p = 1; p <= b.NumHorizontalMovementResults(stage); ++p)
    {
        const GeoDispResult& point = b.GetHorizontalMovementResult(stage, p);
        AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
        AddPointCells(point, LineOrigin(line));
        Cell(FormatValue(point.GetXdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
        Cell(FormatValue(point.GetYdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
        double along = 0.0;
        double across = 0.0;
        // The two values come back through the last arguments, and each call reports whether it
        // could work the component out. Both must succeed, otherwise both columns get a dash, even
        // if the parallel one was found. The null test comes first because the line is
        // dereferenced in the calls.
        if (line != nullptr && Tarvex::Data::SinkelGroundelData::GetDisplacementParallelToLine(*line, point, along) &&
            Tarvex::Data::SinkelGroundelData::GetDisplacementPerpendicularToLine(*line, point, across))
        {
            Cell(FormatValue(along, kDisplacement, m_engineeringFormat), kValueFlags);
            Cell(FormatValue(across, kDisplacement, m_engineeringFormat), kValueFlags);
        }
        else
        {
            Cell("-", kMarkFlags);
            Cell("-", kMarkFlags);
        }
        // The call stands to the left of the || so that it runs for each point. With marked first,
        // the operator would stop calling it after the first hit and later imported points would
        // lose their "d".
        marked = AddImportMarkCell(point, kHorizontalImportBit) || marked;
        EndRow();
    }
    return marked;
}

void CResultsReport::StartSpecificBuildingVerticalDisplacementTable()
{
    // Six widths for the offset, the distance, three coordinates and the settlement column. The
    // offset leads because the rows are grouped by it.
    StartSpecificBuildingTable({8, 8, 8, 8, 8, 8});
    ResultHeaderRow(With(kSpecificIds, {"Vertical Offset", "Dist.", "x", "y", "z", "<symbol>d</symbol>z"}));
    const std::string length = UnitLabel(kLength);
    ResultHeaderRow({"", "", "", "", "", length, length, length, length, length, UnitLabel(kDisplacement)});
    CTvtFormat::AddBlankLine(m_output);
}

bool CResultsReport::AddSpecificBuildingVerticalDisplacementRows(int stage, int building, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CSpecificBuilding& b = d.GetSpecificBuilding(building);
    const int lineNumber = b.GetLine();
    const Tarvex::Data::CDisplacementLine* line =
        Exists(lineNumber, d.NumDisplacementLines()) ? &d.GetDisplacementLine(lineNumber) : nullptr;
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    bool marked = false;
    // The loop index is zero-based, which is what the result lookups take, but GetVerticalOffset
    // counts from 1. On the first pass results are read for offset 0 and the level shown is
    // GetVerticalOffset(1); mixing the two would print results beside the wrong level.
    for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
    {
        const std::string offsetText =
            FormatValue(properties.GetVerticalOffset(offset + 1), kLength, m_engineeringFormat);
        // An offset without results still gets a row, so a reader can tell that it was looked at
        // and not left out.
        if (!b.VerticalMovementResultExists(stage, offset))
        {
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
            Cell(offsetText, kValueFlags);
            // The 5 matches the columns that a result row would fill after the offset: distance,
            // x, y, z and vertical displacement.
            Cell("No Results", 2, 5);
            EndRow();
            continue;
        }
        for (int p = 1; p <= b.NumVerticalMovementResults(stage, offset); ++p)
        {
            const GeoDispResult& point = b.GetVerticalMovementResult(stage, offset, p);
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
            // The offset is shown on the first point of its group and left blank below it, unless
            // full population is asked for, where each row repeats it. The blank cell in the other
            // branch keeps the remaining cells under their captions.
            if (p == 1 || m_bFullyPopulate)
            {
                Cell(offsetText, kValueFlags);
            }
            else
            {
                Cell("", kMarkFlags);
            }
            AddPointCells(point, LineOrigin(line));
            Cell(FormatValue(point.GetZdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
            marked = AddImportMarkCell(point, kVerticalImportBit) || marked;
            EndRow();
        }
    }
    return marked;
}

// ---------------------------------------------------------------- segments (63, 64, 66)

void CResultsReport::AddGradientCell(bool set, double value)
{
    // The flag separates a gradient that was never set from one that is truly zero: the first
    // shows a dash, the second a number. The unit argument is 0, in line with the empty unit above
    // the gradient columns.
    Cell(set ? FormatValue(value, 0, m_engineeringFormat) : std::string("-"), 0);
}

// Writes the common tail of a segment row for specific and generic buildings. With detail it fills
// ten columns, without it seven, because the two gradients and the radius are left out. The tables
// that call it must declare the same number of columns after their segment number, in this order.
void CResultsReport::AddSegmentResultCells(const CBuildingDamageResult& r, bool detail)
{
    Cell(FormatValue(r.GetStart(), kLength, m_engineeringFormat), 0);
    Cell(FormatValue(r.GetLength(), kLength, m_engineeringFormat), 0);
    Cell(CBuildingDamageResult::GetCurvatureAsString(r.GetCurvature()), 0);
    Cell(FormatValue(r.GetDeflectionRatio(), kPercentage, m_engineeringFormat), 0);
    Cell(FormatValue(r.GetHStrain(), kPercentage, m_engineeringFormat), 0);
    Cell(FormatValue(r.GetMaxTensileStrain(), kPercentage, m_engineeringFormat), 0);
    if (detail)
    {
        AddGradientCell(r.GetMaxGradientOfHDispCurveSet(), r.GetMaxGradientOfHDispCurve());
        AddGradientCell(r.GetMaxGradientOfVDispCurveSet(), r.GetMaxGradientOfVDispCurve());
        // The column shows a radius, the reciprocal of the curvature, with its sign removed, since
        // the kind of curvature already has its own column. A curvature of -0.002 gives 1 / 0.002
        // = 500. A zero curvature has no finite radius and shows a dash instead of dividing by
        // zero.
        Cell(r.GetMaxCurvature() != 0.0
                 ? FormatValue(1.0 / std::fabs(r.GetMaxCurvature()), kLength, m_engineeringFormat)
                 : std::string("-"),
             0);
    }
    Cell(DamageCategoryText(r.GetDamageCategory()), 0);
}

void CResultsReport::WriteSpecificBuildingDetail()
{
    // The header and row functions are passed as callbacks that capture this, and the row counter
    // reaches the row function by reference, so the numbering state belongs to the caller and not
    // to a single building.
    WriteStageElementTable(Text(3826), m_source.data->NumSpecificBuildings(),
                           [this] { StartSpecificBuildingDetailTable(); },
                           [this](int stage, int j, int& row) { AddSpecificBuildingDetailRows(stage, j, row); },
                           Text(3848), 2);
}

void CResultsReport::StartSpecificBuildingDetailTable()
{
    // Twelve widths: the offset, the segment number and the ten cells of a detailed segment row.
    StartSpecificBuildingTable({15, 15, 5, 6, 9, 5, 5, 5, 5, 5, 5, 18});
    ResultHeaderRow(With(kSpecificIds, {Text(270), Text(3832), Text(3840), Text(3831), Text(3827), Text(3829),
                                         Text(3830), Text(3854), Text(3869), Text(3868), Text(3701), Text(3828)}));
    const std::string length = UnitLabel(kLength);
    const std::string strain = UnitLabel(kPercentage);
    ResultHeaderRow({"", "", "", "", "", length, "", length, length, "", strain, strain, strain, "", "", length, ""});
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::AddSpecificBuildingDetailRows(int stage, int building, int& rowCounter)
{
    const GroundelData& d = *m_source.data;
    const CSpecificBuilding& b = d.GetSpecificBuilding(building);
    if (!d.ValidSpecificBuilding(building))
    {
        // The model changed after the analysis: say so in a row of the table.
        AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
        Cell("Invalid Building - see list of warnings in Text Output.", 0, 12);
        EndRow();
    }
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
    {
        const std::string offsetText =
            FormatValue(properties.GetVerticalOffset(offset + 1), kLength, m_engineeringFormat);
        // The false asks for the individual segments; the combined table passes true to the same
        // function. The offset is zero-based here, whereas the segments fetched below are numbered
        // from 1.
        const int segments = b.NumBuildingDamageResults(stage, false, offset);
        if (segments == 0)
        {
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
            Cell(offsetText, kValueFlags);
            // The message and the blank cell after it cover 7 + 4 = 11 columns, which together
            // with the offset make up the twelve columns opened for this table.
            Cell(Text(3850), 0, 7);
            Cell("", 0, 4);
            EndRow();
            continue;
        }
        for (int s = 1; s <= segments; ++s)
        {
            const CBuildingDamageResult& r = b.GetBuildingDamageResult(stage, false, offset, s);
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
            // Text and flags hang on the same condition and must change together. The offset
            // appears with the first segment, or in each row when the table is fully populated;
            // other rows get an empty cell.
            Cell(s == 1 || m_bFullyPopulate ? offsetText : std::string(), s == 1 || m_bFullyPopulate ? kValueFlags : 0u);
            Cell(Int(s), kMarkFlags);
            AddSegmentResultCells(r, true);
            EndRow();
        }
    }
}

void CResultsReport::StartSpecificBuildingCriticalValuesTable()
{
    // Eleven widths, for the offset and the ten critical values of one row. This table has no
    // segment number, as its values are already the extremes of an offset.
    StartSpecificBuildingTable({10, 10, 10, 10, 10, 10, 15, 15, 10, 10, 18});
    ResultHeaderRow(With(kSpecificIds, {Text(270), Text(3829), Text(3830), Text(3864), Text(3865), Text(3854),
                                         Text(3869), Text(3868), Text(3702), Text(3703), Text(3828)}));
    const std::string length = UnitLabel(kLength);
    const std::string strain = UnitLabel(kPercentage);
    ResultHeaderRow({"", "", "", "", "", length, strain, strain, "", UnitLabel(kDisplacement), strain, "", "", length,
                      length, ""});
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::AddSpecificBuildingCriticalValuesRows(int stage, int building, int& rowCounter)
{
    const CSpecificBuilding& b = m_source.data->GetSpecificBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
    {
        // Offsets without segment results are passed over without a row, so a building with no
        // results at a stage leaves no trace in this table. The detail table does print a row in
        // that case.
        if (b.NumBuildingDamageResults(stage, false, offset) <= 0)
        {
            continue;
        }
        AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
        Cell(FormatValue(properties.GetVerticalOffset(offset + 1), kLength, m_engineeringFormat), kValueFlags);
        Cell(FormatValue(b.GetMaxDeflnRatio(stage, offset), kPercentage, m_engineeringFormat), 0);
        Cell(FormatValue(b.GetMaxHorizStrain(stage, offset), kPercentage, m_engineeringFormat), 0);
        Cell(FormatValue(b.GetMaxSlope(stage, offset), 0, m_engineeringFormat), 0);
        Cell(FormatValue(b.GetMaxSettlement(stage, offset), kDisplacement, m_engineeringFormat), 0);
        Cell(FormatValue(b.GetMaxTensileStrain(stage, offset), kPercentage, m_engineeringFormat), 0);
        AddGradientCell(b.GetMaxGradientOfHDispCurveSet(stage, offset), b.GetMaxGradientOfHDispCurve(stage, offset));
        AddGradientCell(b.GetMaxGradientOfVDispCurveSet(stage, offset), b.GetMaxGradientOfVDispCurve(stage, offset));
        // The order of this list is the column order: the hogging radius first, then the sagging
        // radius. Swapping the two would put each under the other's caption.
        for (const auto curvature : {Tarvex::GeoGlobal::Hogging, Tarvex::GeoGlobal::Sagging})
        {
            const double c = b.GetMaxCurvature(stage, offset, curvature);
            // Here the sign of the curvature is kept, unlike in the segment rows: 0.004 gives 250
            // and -0.004 gives -250. Zero shows a dash, which also avoids the division.
            Cell(c != 0.0 ? FormatValue(1.0 / c, kLength, m_engineeringFormat) : std::string("-"), kValueFlags);
        }
        Cell(DamageCategoryText(b.GetMaxDamageCategory(stage, offset)), 0);
        EndRow();
    }
}

void CResultsReport::WriteSpecificBuildingCombinedSegments()
{
    WriteStageElementTable(Text(3842), m_source.data->NumSpecificBuildings(),
                           [this] { StartSpecificBuildingCombinedSegmentsTable(); },
                           [this](int stage, int j, int& row) { AddSpecificBuildingCombinedSegmentsRows(stage, j, row); },
                           Text(3848));
}

void CResultsReport::StartSpecificBuildingCombinedSegmentsTable()
{
    // Nine widths: the offset, the segment number and the seven cells that AddSegmentResultCells
    // writes without detail.
    StartSpecificBuildingTable({8, 8, 8, 8, 9, 8, 8, 8, 18});
    ResultHeaderRow(With(kSpecificIds, {Text(270), Text(3841), Text(3840), Text(3831), Text(3827), Text(3829),
                                         Text(3830), Text(3854), Text(3828)}));
    const std::string length = UnitLabel(kLength);
    const std::string strain = UnitLabel(kPercentage);
    ResultHeaderRow({"", "", "", "", "", length, "", length, length, "", strain, strain, strain, ""});
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::AddSpecificBuildingCombinedSegmentsRows(int stage, int building, int& rowCounter)
{
    const CSpecificBuilding& b = m_source.data->GetSpecificBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
    {
        const std::string offsetText =
            FormatValue(properties.GetVerticalOffset(offset + 1), kLength, m_engineeringFormat);
        // Existence is asked for the offset as a whole before any count is read, and an offset
        // without combined segments gets a message row instead.
        if (!b.CombinedSegmentsExist(stage, offset))
        {
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
            Cell(offsetText, kValueFlags);
            // The message covers 7 columns and one blank cell follows; with the offset before it
            // the row fills the nine columns of the table.
            Cell("No combined segments for this stage, specific building and offset.", kMarkFlags, 7);
            AddBlankCells(1);
            EndRow();
            continue;
        }
        // Count and lookup must both pass true. With differing flags the count of one set would be
        // used to index the other.
        const int segments = b.NumBuildingDamageResults(stage, true, offset);
        for (int s = 1; s <= segments; ++s)
        {
            const CBuildingDamageResult& r = b.GetBuildingDamageResult(stage, true, offset, s);
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), true, b.GetSubBuildingName());
            // As in the detail table, the offset is shown once for each group of segments unless
            // full population is on. Here the flags are the same for shown and blank cells.
            Cell(s == 1 || m_bFullyPopulate ? offsetText : std::string(" "), kValueFlags);
            Cell(Int(s), 0);
            AddSegmentResultCells(r, false);
            EndRow();
        }
    }
}

// ---------------------------------------------------------------- generic buildings (68-74)

namespace
{
// Four identifying captions, one fewer than for specific buildings because there is no
// sub-building. The units rows of the generic tables still begin with five empty strings: the
// fifth stands under the transect number, which has no unit.
const std::vector<std::string> kGenericIds = {"Stage: Ref.", "Stage: Name", "Generic Building: Ref.",
                                              "Generic Building: Name"};
// These two bits have the same role as the specific-building pair, but are separate from it, so a
// point marked for one kind of building is not marked in the tables of the other.
constexpr int kGenericHorizontalImportBit = 4;
constexpr int kGenericVerticalImportBit = 64;
} // namespace

// Generic counterpart of StartSpecificBuildingTable, with four leading widths. The caller's list
// begins with the transect column and needs one width for each caption after the first four.
void CResultsReport::StartGenericBuildingTable(const std::vector<int>& further)
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetGenericBuildings());
    std::vector<int> widths = {6, StageNameWidth() + 1, 8, std::clamp(name, 7, 39) + 1};
    widths.insert(widths.end(), further.begin(), further.end());
    CTvtFormat::StartTable(m_output, widths);
}

// Shows the transect number on the first row of its group and a space afterwards, or on each row
// when fully populated. A cell is written in both cases, so the row keeps its length.
void CResultsReport::AddRepeatingTransectCell(int transect, bool first)
{
    Cell(first || m_bFullyPopulate ? Int(transect) : std::string(" "), kValueFlags);
}

// The offset follows the same rule as the transect number, with its own flag because it starts a
// new group more often.
void CResultsReport::AddRepeatingOffsetCell(double offset, bool first)
{
    if (first || m_bFullyPopulate)
    {
        Cell(FormatValue(offset, kLength, m_engineeringFormat), 0);
    }
    else
    {
        Cell("", kValueFlags);
    }
}

// Writes the building cells, the transect and the offset that begin a generic result row. Both
// flags are taken by reference and cleared here, so a caller just declares each one at the loop
// level where its group starts and need not reset it after the first row.
void CResultsReport::AddGenericBuildingLeadCells(int stage, int building, int& rowCounter, int transect,
                                                 bool& firstOfTransect, double offset, bool& firstOfOffset)
{
    AddStageAndElementCells(stage, building, rowCounter, m_source.data->GetGenericBuilding(building).GetName(), false,
                            std::string());
    AddRepeatingTransectCell(transect, firstOfTransect);
    AddRepeatingOffsetCell(offset, firstOfOffset);
    // Cleared after the cells are written, never before, or the first row of a group would be
    // blank too. A row that is skipped makes no call, so the flags stay set until a row is really
    // written.
    firstOfTransect = false;
    firstOfOffset = false;
}

void CResultsReport::StartGenericBuildingTransectsTable()
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetGenericBuildings());
    // This list describes the buildings' geometry and not results, so it has no stage columns and
    // sets its own widths instead of using StartGenericBuildingTable.
    CTvtFormat::StartTable(m_output, {8, std::clamp(name, 7, 39) + 1, 8, 8, GenericBuildingSpanTextWidth() + 1});
    ResultHeaderRow(
        {"Generic Building: Ref.", "Generic Building: Name", "Transect: Ref.", "Transect: Chainage", "Transect: Extent"});
    ResultHeaderRow({"", "", "", UnitLabel(kLength), UnitLabel(kLength)});
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::AddGenericBuildingTransectRows(int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        // The chainage follows from the number and the interval, with the first transect at zero.
        // At an interval of 5, transects 1, 2 and 3 lie at 0, 5 and 10.
        AddTransectListRow(building, b.GetName(), t, (t - 1) * b.GetInterval(), TransectExtent(b.GetTransect(t)),
                           rowCounter);
    }
}

void CResultsReport::WriteGenericBuildingHorizontalDisplacements()
{
    // The final false makes the shared function count generic buildings and keeps it from looking
    // up a displacement line, which only specific buildings have.
    WriteBuildingDisplacements(149, &CResultsReport::StartGenericBuildingHorizontalDisplacementTable,
                               &CResultsReport::AddGenericBuildingHorizontalDisplacementRows, false);
}

void CResultsReport::WriteGenericBuildingVerticalDisplacements()
{
    WriteBuildingDisplacements(150, &CResultsReport::StartGenericBuildingVerticalDisplacementTable,
                               &CResultsReport::AddGenericBuildingVerticalDisplacementRows, false);
}

void CResultsReport::StartGenericBuildingHorizontalDisplacementTable()
{
    // Nine widths, one more than in the specific table, for the transect number that comes before
    // the distance.
    StartGenericBuildingTable({8, 8, 8, 8, 8, 8, 8, 8, 8});
    ResultHeaderRow(With(kGenericIds, {"Transect: Ref.", "Dist.", "x", "y", "z", "<symbol>d</symbol>x",
                                       "<symbol>d</symbol>y", "<symbol>d</symbol>H//", "<symbol>d</symbol>Hperp."}));
    const std::string length = UnitLabel(kLength);
    const std::string disp = UnitLabel(kDisplacement);
    ResultHeaderRow({"", "", "", "", "", length, length, length, length, disp, disp, disp, disp});
    CTvtFormat::AddBlankLine(m_output);
}

bool CResultsReport::AddGenericBuildingHorizontalDisplacementRows(int stage, int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    bool marked = false;
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = b.GetTransect(t);
        // A transect without horizontal results at this stage gives no rows, and a building
        // without any such result returns false.
        for (int p = 1; p <= transect.NumHorizontalMovementResults(stage); ++p)
        {
            const GeoDispResult& point = transect.GetHorizontalMovementResult(stage, p);
            AddStageAndElementCells(stage, building, rowCounter, b.GetName(), false, std::string());
            AddRepeatingTransectCell(t, p == 1);
            // The distance starts at the first point of this transect, so it begins anew for each
            // transect and not once for the building.
            AddPointCells(point, TransectOrigin(transect, stage));
            // The four values are listed in caption order: x, y, parallel and perpendicular. The
            // transect gives the last two directly as values, so no dash case is needed here,
            // unlike for a specific building's line.
            for (double v : {point.GetXdisplacement(), point.GetYdisplacement(),
                             transect.GetDisplacementParallelToTransect(stage, point),
                             transect.GetDisplacementPerpendicularToTransect(stage, point)})
            {
                Cell(FormatValue(v, kDisplacement, m_engineeringFormat), kValueFlags);
            }
            // Called before the || for the same reason as in the specific rows: each imported
            // point needs its own mark.
            marked = AddImportMarkCell(point, kGenericHorizontalImportBit) || marked;
            EndRow();
        }
    }
    return marked;
}

void CResultsReport::StartGenericBuildingVerticalDisplacementTable()
{
    StartGenericBuildingTable({8, 8, 8, 8, 8, 8, 8});
    ResultHeaderRow(
        With(kGenericIds, {"Transect: Ref.", "Vertical Offset", "Dist.", "x", "y", "z", "<symbol>d</symbol>z"}));
    const std::string length = UnitLabel(kLength);
    ResultHeaderRow({"", "", "", "", "", length, length, length, length, length, UnitLabel(kDisplacement)});
}

bool CResultsReport::AddGenericBuildingVerticalDisplacementRows(int stage, int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    bool marked = false;
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = b.GetTransect(t);
        // Declared outside the offset loop, so the transect number appears once for all offsets.
        // With two offsets of three points each, the transect is shown in row 1 and the offsets in
        // rows 1 and 4. If the first offset has no points, the number moves to the first offset
        // that has some.
        bool firstOfTransect = true;
        for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
        {
            for (int p = 1; p <= transect.NumVerticalMovementResults(stage, offset); ++p)
            {
                const GeoDispResult& point = transect.GetVerticalMovementResult(stage, offset, p);
                // A fresh variable for each point, because the lead function takes a reference and
                // clears it. Its value comes from p, so the clearing has no effect on the next
                // point.
                bool firstOfOffset = p == 1;
                AddGenericBuildingLeadCells(stage, building, rowCounter, t, firstOfTransect,
                                            properties.GetVerticalOffset(offset + 1), firstOfOffset);
                AddPointCells(point, TransectOrigin(transect, stage));
                Cell(FormatValue(point.GetZdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
                marked = AddImportMarkCell(point, kGenericVerticalImportBit) || marked;
                EndRow();
            }
        }
    }
    return marked;
}

void CResultsReport::WriteGenericBuildingDetail()
{
    WriteStageElementTable(Text(151), m_source.data->NumGenericBuildings(),
                           [this] { StartGenericBuildingDetailTable(); },
                           [this](int stage, int j, int& row) { AddGenericBuildingDetailRows(stage, j, row); },
                           Text(3848));
}

void CResultsReport::StartGenericBuildingDetailTable()
{
    // The parentheses matter: they make thirteen columns of width 8, whereas braces would make a
    // list of the two numbers 13 and 8. With the wide damage column there are 14: transect,
    // offset, L/H, segment and the ten cells of a detailed segment row.
    std::vector<int> further(13, 8);
    further.push_back(18);
    StartGenericBuildingTable(further);
    ResultHeaderRow(With(kGenericIds, {"Transect: Ref.", "Vertical Offset", "L/H", "Segment", "Start", "Length",
                                       Text(3827), Text(3829), Text(3830), Text(3854), Text(3869), Text(3868),
                                       Text(3701), Text(3828)}));
    const std::string length = UnitLabel(kLength);
    const std::string strain = UnitLabel(kPercentage);
    ResultHeaderRow(
        {"", "", "", "", "", length, "", "", length, length, "", strain, strain, strain, "", "", length, ""});
}

void CResultsReport::AddGenericBuildingDetailRows(int stage, int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = b.GetTransect(t);
        bool firstOfTransect = true;
        for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
        {
            // Set once per offset, outside the L/H loop, so the offset is printed on the first row
            // of the group and stays blank for the further L/H values and their segments.
            bool firstOfOffset = true;
            for (int lh = 0; lh < b.NumLOverH(); ++lh)
            {
                const int n = transect.NumBuildingDamageResults(stage, false, offset, lh);
                // Captures by reference, so the flags cleared by the lead function stay cleared
                // for the next row. It must run exactly once at the start of each row, be it a
                // message row or a segment row.
                auto lead = [&]
                {
                    AddGenericBuildingLeadCells(stage, building, rowCounter, t, firstOfTransect,
                                                properties.GetVerticalOffset(offset + 1), firstOfOffset);
                    // L/H indices count from 0 in the result lookups but from 1 in
                    // StringifyLOverH, so results for index 0 are labelled with value 1.
                    Cell(b.StringifyLOverH(lh + 1), 0);
                };
                if (n == 0)
                {
                    lead();
                    // After transect, offset and L/H, 11 of the 14 columns remain: 7 for the
                    // message and 4 blank cells.
                    Cell("No Results", 0, 7);
                    AddBlankCells(4);
                    EndRow();
                    continue;
                }
                for (int s = 1; s <= n; ++s)
                {
                    const CBuildingDamageResult& r = transect.GetBuildingDamageResult(stage, false, offset, lh, s);
                    lead();
                    Cell(Int(s), 0);
                    AddSegmentResultCells(r, true);
                    EndRow();
                }
            }
        }
    }
}

void CResultsReport::StartGenericBuildingMaxStrainByLOverHTable()
{
    // Four widths: transect, offset, L/H and the strain. The L/H column has an empty unit because
    // it is a ratio.
    StartGenericBuildingTable({8, 8, 8, 8});
    ResultHeaderRow(With(kGenericIds, {"Transect: Ref.", "Vertical Offset", "L/H", Text(3854)}));
    ResultHeaderRow({"", "", "", "", "", UnitLabel(kLength), "", UnitLabel(kPercentage)});
}

void CResultsReport::AddGenericBuildingMaxStrainByLOverHRows(int stage, int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = b.GetTransect(t);
        bool firstOfTransect = true;
        for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
        {
            bool firstOfOffset = true;
            // Writes one row for each combination of transect, offset and L/H, with or without
            // results, so the number of rows does not depend on what the analysis produced.
            for (int lh = 0; lh < b.NumLOverH(); ++lh)
            {
                AddGenericBuildingLeadCells(stage, building, rowCounter, t, firstOfTransect,
                                            properties.GetVerticalOffset(offset + 1), firstOfOffset);
                Cell(b.StringifyLOverH(lh + 1), 0);
                // The strain is asked for only when segments exist. The dash otherwise keeps a
                // case without results from looking like a strain of zero.
                if (transect.NumBuildingDamageResults(stage, false, offset, lh) != 0)
                {
                    // The arguments mix two ways of counting: the transect is numbered from 1, the
                    // offset and the L/H index from 0. The final false selects the individual
                    // segments, as in the count tested above.
                    Cell(FormatValue(b.GetMaximumTensileStrain_Offset_Height(stage, t, offset, lh, false), kPercentage,
                                     m_engineeringFormat),
                         0);
                }
                else
                {
                    Cell("-", kMarkFlags);
                }
                EndRow();
            }
        }
    }
}

void CResultsReport::StartGenericBuildingMaxStrainTable()
{
    // Three widths: this table drops the L/H column, since each row sums up all L/H values of an
    // offset.
    StartGenericBuildingTable({8, 8, 8});
    ResultHeaderRow(With(kGenericIds, {"Transect: Ref.", "Vertical Offset", Text(3854)}));
    ResultHeaderRow({"", "", "", "", "", UnitLabel(kLength), UnitLabel(kPercentage)});
}

void CResultsReport::AddGenericBuildingMaxStrainRows(int stage, int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = b.GetTransect(t);
        for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
        {
            // One row per offset: the largest over the L/H values that have results.
            bool firstOfTransect = offset == 0;
            bool firstOfOffset = true;
            AddGenericBuildingLeadCells(stage, building, rowCounter, t, firstOfTransect,
                                        properties.GetVerticalOffset(offset + 1), firstOfOffset);
            // Any L/H value with results gives the offset its maximum, not only the first.
            if (transect.AnyBuildingDamageResultExistsForAnOffset(stage, false, offset, b.NumLOverH()))
            {
                // Takes the maximum from the building for transect t, numbered from 1, and a
                // zero-based offset. With two offsets and three L/H values a transect has two rows
                // here, against six in the table by L/H.
                Cell(FormatValue(b.GetMaximumTensileStrain_Offset(stage, t, offset, false), kPercentage,
                                 m_engineeringFormat),
                     0);
            }
            else
            {
                Cell("-", kMarkFlags);
            }
            EndRow();
        }
    }
}

void CResultsReport::StartGenericBuildingCombinedSegmentsTable()
{
    // Ten columns of 8 and a wide one for the damage text: transect, offset, L/H and segment,
    // followed by seven cells without the detail values.
    std::vector<int> further(10, 8);
    further.push_back(18);
    StartGenericBuildingTable(further);
    ResultHeaderRow(With(kGenericIds, {"Transect: Ref.", "Vertical Offset", "L/H", "Segment", "Start", "Length",
                                       Text(3827), Text(3829), Text(3830), Text(3854), Text(3828)}));
    const std::string length = UnitLabel(kLength);
    const std::string strain = UnitLabel(kPercentage);
    ResultHeaderRow({"", "", "", "", "", length, "", "", length, length, "", strain, strain, strain, ""});
}

void CResultsReport::AddGenericBuildingCombinedSegmentsRows(int stage, int building, int& rowCounter)
{
    const CGenericBuilding& b = m_source.data->GetGenericBuilding(building);
    const CBuildingDamageProperties& properties = b.GetBuildingDamageProperties();
    for (int t = 1; t <= b.NumTransects(); ++t)
    {
        const CBuildingTransect& transect = b.GetTransect(t);
        bool firstOfTransect = true;
        for (int offset = 0; offset < properties.NumberOfVerticalOffsets(); ++offset)
        {
            const double offsetValue = properties.GetVerticalOffset(offset + 1);
            // Existence is asked per offset and not per L/H value, so one message row stands for
            // all L/H values of the offset.
            if (!transect.CombinedSegmentsExist(stage, offset))
            {
                AddStageAndElementCells(stage, building, rowCounter, b.GetName(), false, std::string());
                // The message row shows its transect and offset in full, whatever the flag says,
                // so that it can be understood on its own.
                Cell(Int(t), kValueFlags);
                Cell(FormatValue(offsetValue, kLength, m_engineeringFormat), 0);
                Cell("No combined segments for stage, generic building, transect and offset ", kMarkFlags, 7);
                EndRow();
                // The number has just been printed, so the following rows of this transect leave
                // it blank. The message row does not go through the lead function, which would
                // have cleared the flag itself.
                firstOfTransect = false;
                continue;
            }
            bool firstOfOffset = true;
            for (int lh = 0; lh < b.NumLOverH(); ++lh)
            {
                // An L/H value without combined segments gives no row when others of the same
                // offset have some. The offset is then shown with the first segment found, since
                // its flag is cleared only when a row is written.
                for (int s = 1; s <= transect.NumBuildingDamageResults(stage, true, offset, lh); ++s)
                {
                    const CBuildingDamageResult& r = transect.GetBuildingDamageResult(stage, true, offset, lh, s);
                    AddGenericBuildingLeadCells(stage, building, rowCounter, t, firstOfTransect, offsetValue,
                                                firstOfOffset);
                    Cell(b.StringifyLOverH(lh + 1), 0);
                    Cell(Int(s), 0);
                    AddSegmentResultCells(r, false);
                    EndRow();
                }
            }
        }
    }
}

} // namespace Groundel::Report
