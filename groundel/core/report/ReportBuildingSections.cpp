// The input sections of the building damage assessment: damage-category strains, specific
// and generic buildings with their bending parameters, and their segment combinations.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <array>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;
using Tarvex::GeoGlobal::Hogging;
using Tarvex::GeoGlobal::Sagging;

namespace
{
// Maps a curvature code to a text number, and the caller supplies the lookup that turns the number
// into words. A code that is neither Hogging nor Sagging falls through to text 3675, so the cell
// is filled whatever the result holds.
std::string CurvatureText(int curvature, const std::function<std::string(unsigned)>& text)
{
    return text(curvature == Hogging ? 3810 : curvature == Sagging ? 3811 : 3675);
}

// Gives the raw length of the longest sub-building name, or 0 for an empty collection. The callers
// pass the result through ClampedNameWidth before they use it as a column width, so no limit is
// applied here.
template <class Buildings>
int LongestSubBuildingName(const Buildings& buildings)
{
    int longest = 0;
    for (const auto& b : buildings)
    {
        longest = std::max(longest, Tarvex::TvtTextLength(b.GetSubBuildingName()));
    }
    return longest;
}

// Measures only the strain sets that the buildings refer to, not the whole list. The lookup has
// two steps: setOf turns a building number into a set number, and the second callback turns the
// set number into its name.
int LongestStrainSetName(const GroundelData& d, int count, const std::function<int(int)>& setOf)
{
    // The explicit return type matters: with a deduced one the lambda would return a copy of the
    // name by value instead of a reference to the one in the model.
    return LongestReferencedName(7, count, d.NumDamageCategoryStrains(), setOf,
                                 [&](int n) -> const std::string& { return d.GetDamageCategoryStrains(n).GetName(); });
}

// Text for the strain set cell of a building row. It uses the same name lookup as
// LongestStrainSetName, so the text printed and the width measured for the specific buildings'
// column come from the same source.
std::string StrainSetName(const GroundelData& d, int set)
{
    return NameOrNumber(set, d.NumDamageCategoryStrains(),
                        [&](int n) -> const std::string& { return d.GetDamageCategoryStrains(n).GetName(); });
}
} // namespace

// Writes the last five cells of a combination row and closes the row, so the caller must already
// have written the stage, building and offset cells, and for a generic building the transect and
// L/H cells too. The combination argument is a running counter owned by the caller, who has to set
// it to zero before each new list of segments.
void CResultsReport::AddSegmentCells(int segment, const CBuildingDamageResult& result, int& combination)
{
    Cell(Int(segment), 0);
    Cell(FormatValue(result.GetStart(), kLength, m_engineeringFormat), 0);
    Cell(FormatValue(result.GetLength(), kLength, m_engineeringFormat), 0);
    Cell(CurvatureText(result.GetCurvature(), Text), 0);
    // The counter moves before it is printed, so a segment that starts a combination already shows
    // the new number, and the segments that follow share it. Start marks of yes, no, yes, no print
    // 1, 1, 2, 2.
    combination += result.GetStartOfCombinedSegment() ? 1 : 0;
    Cell(Int(combination), 0);
    EndRow();
}

// Closes either segment combination table. The caller passes its row counter after the loops have
// run; if that is still zero, a single row with text 3847 across the given number of columns
// stands in for the body, so the headings are not left with nothing beneath them.
void CResultsReport::EndCombinationTable(int rows, int span)
{
    if (rows == 0)
    {
        CTvtFormat::StartTableRow(m_output);
        Cell(Text(3847), 0, span);
        CTvtFormat::EndTableRow(m_output);
    }
    EndTableAndBlank();
}

// Each strain limit is the boundary between two neighbouring damage categories, and the three
// header rows spell that out from top to bottom: the lower category, "to", the higher category.
// With no strain sets the section is left out altogether, heading included.
void CResultsReport::WriteDamageCategoryStrains()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumDamageCategoryStrains();
    if (count == 0)
    {
        return;
    }
    Heading(Text(360));
    int longest = 0;
    for (int s = 1; s <= count; ++s)
    {
        longest = std::max(longest, Tarvex::TvtTextLength(d.GetDamageCategoryStrains(s).GetName()));
    }
    // Six columns: reference, name and four limits. The three header rows and the body rows below
    // each have to supply the same six cells.
    CTvtFormat::StartTable(m_output, {3, ClampedNameWidth(longest), 15, 15, 15, 15});
    auto category = [](int c) { return CDamageCategoryStrains::GetDamageCategoryString(c); };
    CTvtFormat::StartTableRow(m_output);
    HeaderCell("Ref.");
    HeaderCell(Text(3806));
    // Categories 0 to 3 head the columns here and 1 to 4 close them in the third header row. The
    // second limit column therefore reads category 1, "to", category 2, and holds the limit stored
    // for category 2.
    for (int c = 0; c < 4; ++c)
    {
        HeaderCell(category(c));
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::StartTableRow(m_output);
    // The empty cells take up the reference and name columns, so that each "to" falls under its
    // own category.
    HeaderCell("");
    HeaderCell("");
    for (int c = 0; c < 4; ++c)
    {
        HeaderCell("to");
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::StartTableRow(m_output);
    HeaderCell("");
    HeaderCell("");
    for (int c = 1; c <= 4; ++c)
    {
        HeaderCell(category(c));
    }
    CTvtFormat::EndTableRow(m_output);
    CTvtFormat::AddBlankLine(m_output);
    for (int s = 1; s <= count; ++s)
    {
        const CDamageCategoryStrains& set = d.GetDamageCategoryStrains(s);
        StartNumberedRow(s, set.GetName(), kNameFlags, 0);
        // Runs from 1 to 4, in step with the third header row, because a limit is stored under the
        // higher of the two categories it separates. There is no column for a limit of category 0.
        for (int c = 1; c <= 4; ++c)
        {
            Cell(FormatValue(set.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c)), 0,
                             m_engineeringFormat),
                 0);
        }
        EndRow();
    }
    EndTableAndBlank();
}

// Prints two tables over the same buildings in the same order: first position, offsets and
// references, then the bending properties. A building has the same number in both, which lets a
// reader match the rows, and the name and sub-building widths are worked out once and shared.
void CResultsReport::WriteSpecificBuildings()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumSpecificBuildings();
    if (count == 0)
    {
        return;
    }
    const std::string len = UnitLabel(kLength);
    const std::string second = UnitLabel(kSecondMoment);
    const int nameWidth = ClampedNameWidth(MaxNameLength(d.GetSpecificBuildings()));
    const int subWidth = ClampedNameWidth(LongestSubBuildingName(d.GetSpecificBuildings()));
    // Only lines that a building refers to count towards this width. The false given to
    // NumDisplacementLines has to agree with the call that fills the cell further down, so that
    // both work with the same range of line numbers.
    const int lineWidth = ClampedNameWidth(LongestReferencedName(
        7, count, d.NumDisplacementLines(false), [&](int b) { return d.GetSpecificBuilding(b).GetLine(); },
        [&](int n) -> const std::string& { return d.GetDisplacementLine(n).GetName(); }));
    const int setWidth = ClampedNameWidth(LongestStrainSetName(
        d, count, [&](int b) { return d.GetSpecificBuilding(b).GetBuildingDamageProperties().GetDamageCategoryStrains(); }));
    // Writes one header cell for each string, empty ones included, and does not check the count.
    // Each list must therefore have exactly one entry per column, which is eleven in both tables
    // of this method.
    auto headerRow = [&](const std::vector<std::string>& cells)
    {
        CTvtFormat::StartTableRow(m_output);
        for (const std::string& c : cells)
        {
            HeaderCell(c);
        }
        CTvtFormat::EndTableRow(m_output);
    };

    Heading(Text(216) + " - " + Text(382));
    CTvtFormat::StartTable(m_output, {3, nameWidth, subWidth, lineWidth, 6, 6, 15, 6, setWidth, 5, 5});
    // Some headings run on into the next header row: "Vertical Offsets from Line for" continues as
    // "Vertical Movement Calculations", and "Vertical Displacement" as "Limit Sensitivity". Reword
    // such a pair together. The third row holds the units.
    headerRow({"Ref.", "Building Name", "Sub-Building Name", "Displacement Line", "Distance Along Line:",
               "Distance Along Line:", "Vertical Offsets from Line for", "Vertical Displacement",
               "Damage Category Strains", "Poisson's Ratio", "E/G"});
    headerRow({"", "", "", "", "Start", "End", "Vertical Movement Calculations", "Limit Sensitivity", "", "", ""});
    headerRow({"", "", "", "", len, len, len, UnitLabel(kDisplacement), "", "", ""});
    CTvtFormat::AddBlankLine(m_output);
    for (int b = 1; b <= count; ++b)
    {
        const CSpecificBuilding& building = d.GetSpecificBuilding(b);
        const CBuildingDamageProperties& p = building.GetBuildingDamageProperties();
        std::string offsets;
        // A building can have several vertical offsets. They arrive as one text in the string
        // passed in, so they take a single cell here, whereas the segment combination table gives
        // each offset rows of its own.
        p.GetVerticalOffsets(offsets, Units(), &m_engineeringFormat);
        StartNumberedRow(b, building.GetName(), 0, 0);
        Cell(building.GetSubBuildingName(), 0);
        Cell(NameOrNumber(building.GetLine(), d.NumDisplacementLines(false),
                          [&](int n) -> const std::string& { return d.GetDisplacementLine(n).GetName(); }),
             0);
        Cell(FormatValue(building.GetLineStart(), kLength, m_decimalFormat), kValueFlags);
        Cell(FormatValue(building.GetLineEnd(), kLength, m_decimalFormat), kValueFlags);
        Cell(offsets, kValueFlags);
        Cell(FormatValue(p.GetEndVDispSensitivity(), kDisplacement, m_decimalFormat), kValueFlags);
        Cell(StrainSetName(d, p.GetDamageCategoryStrains()), 0);
        Cell(FormatValue(p.GetPoissonsRatio(), 0, m_engineeringFormat), kValueFlags);
        Cell(FormatValue(p.GetEOverG(), 0, m_engineeringFormat), kValueFlags);
        EndRow();
    }
    EndTableAndBlank();

    Heading(Text(216) + " - " + Text(383));
    CTvtFormat::StartTable(m_output, {3, nameWidth, subWidth, 5, 5, 10, 10, 10, 10, 10, 10});
    // The three header rows are again read downwards, so "Hogging:", "Dist. of Bending" and
    // "Strain from N.A." form one heading. Three hogging columns come before three sagging ones,
    // and the body loop depends on that order.
    headerRow({"Ref.", "Building Name", "Sub-Building Name", "Height", "Default", "Hogging:", "Hogging:", "Hogging:",
               "Sagging:", "Sagging:", "Sagging:"});
    headerRow({"", "", "", "", "", "2nd Mom. of Area", "Dist. of Bending", "Dist. of N.A. from", "2nd Mom. of Area",
               "Dist. of Bending", " Dist. of N.A. from"});
    headerRow({"", "", "", "", "", "(per unit width)", "Strain from N.A.", "Edge of Beam in Tension", "(per unit width)",
               "Strain from N.A.", "Edge of Beam in Tension"});
    headerRow({"", "", "", len, "", second, len, len, second, len, len});
    CTvtFormat::AddBlankLine(m_output);
    for (int b = 1; b <= count; ++b)
    {
        const CSpecificBuilding& building = d.GetSpecificBuilding(b);
        const CBuildingDamageProperties& p = building.GetBuildingDamageProperties();
        // The height is printed and is also handed to the three bending getters below, so all six
        // bending figures in the row are asked for with the height that the row shows.
        const double h = building.GetHeight();
        StartNumberedRow(b, building.GetName(), 0, 0);
        Cell(building.GetSubBuildingName(), 0);
        Cell(FormatValue(h, kLength, m_engineeringFormat), kValueFlags);
        Cell(YesNo(p.GetDefaultProperties()), kMarkFlags);
        // Each pass writes three cells, second moment of area, strain distance and neutral axis
        // distance, so two passes fill the last six columns. Hogging must stay first to match the
        // headings.
        for (const auto curvature : {Hogging, Sagging})
        {
            Cell(FormatValue(p.GetI(curvature, h), kSecondMoment, m_engineeringFormat), kValueFlags);
            Cell(FormatValue(p.GetStrainFromNA(curvature, h), kLength, m_engineeringFormat), kValueFlags);
            Cell(FormatValue(p.GetNAFromTensionEdge(curvature, h), kLength, m_engineeringFormat), kValueFlags);
        }
        EndRow();
    }
    EndTableAndBlank();
}

// Lists segments by stage, building and vertical offset. An offset whose segments were not
// combined gets one row with a note, and an offset with combined results gets one row per segment.
// Stages are counted from 0, but buildings, offsets and results from 1.
void CResultsReport::WriteSpecificBuildingSegmentCombinations()
{
    const GroundelData& d = *m_source.data;
    if (!d.CombinedSegmentsExist_SpecificBuilding(-1, -1, -1))
    {
        return;
    }
    const std::string len = UnitLabel(kLength);
    Heading(Text(216) + " - " + Text(365));
    // Eleven columns: six identify the stage, building, sub-building and offset, and the remaining
    // five are the ones AddSegmentCells fills.
    CTvtFormat::StartTable(m_output, {4, ClampedNameWidth(StageNameWidth()), 4,
                                      ClampedNameWidth(MaxNameLength(d.GetSpecificBuildings())),
                                      ClampedNameWidth(LongestSubBuildingName(d.GetSpecificBuildings())), 5, 0, 0, 0,
                                      0, 0});
    HeaderRow({"Stage: Ref.", "Stage: Name", "Building: Ref.",
                                 "Building: Name", Text(3858), Text(270), Text(3832), Text(3840),
                                 Text(3831), Text(3827), Text(3841)});
    HeaderRow({"", "", "", "", "", len,
                                 "", len, len, "", ""});
    CTvtFormat::AddBlankLine(m_output);

    int row = 0;
    for (int s = 0; s < d.NumStages(true, false); ++s)
    {
        // Raised at the start of each stage, as the next flag is for each building. The critical
        // segments table uses the same two flags to print the identifying cells once and leave
        // them blank on later rows.
        m_bNewStage = true;
        for (int b = 1; b <= d.NumSpecificBuildings(); ++b)
        {
            m_bNewElement = true;
            const CSpecificBuilding& building = d.GetSpecificBuilding(b);
            const CBuildingDamageProperties& p = building.GetBuildingDamageProperties();
            // The offset value is read with k, but the results are stored from index 0, hence k -
            // 1 in the result calls. The first offset is GetVerticalOffset(1) and its results are
            // under index 0; mixing the two would pair an offset with its neighbour's segments.
            for (int k = 1; k <= p.NumberOfVerticalOffsets(); ++k)
            {
                const std::string offset = FormatValue(p.GetVerticalOffset(k), kLength, m_engineeringFormat);
                if (!building.CombinedSegmentsExist(s, k - 1))
                {
                    AddStageAndElementCells(s, b, row, building.GetName(), true, building.GetSubBuildingName());
                    Cell(offset, kMarkFlags);
                    // The note spans the five segment columns, which together with the six cells
                    // before it makes up the eleven columns of the table.
                    Cell("No combined segments for this stage, specific building and offset ", kMarkFlags, 5);
                    EndRow();
                    continue;
                }
                // The table lists what the user's combination gave: the combined results. Until
                // the next analysis makes them (combining drops the old ones) the offset has none
                // and gets no row.
                int combined = 0;
                // Segment numbers restart at 1 and the combination counter at 0 for each offset,
                // so numbers are comparable only within one offset of one building and stage.
                for (int n = 1; n <= building.NumBuildingDamageResults(s, true, k - 1); ++n)
                {
                    const CBuildingDamageResult& r = building.GetBuildingDamageResult(s, true, k - 1, n);
                    // The cells of a row go out strictly from left to right: stage and building,
                    // then the offset, then the segment cells, with AddSegmentCells ending the
                    // row. Nothing may be written between that call and the next row's start.
                    AddStageAndElementCells(s, b, row, building.GetName(), true, building.GetSubBuildingName());
                    Cell(offset, kMarkFlags);
                    AddSegmentCells(n, r, combined);
                }
            }
        }
    }
    EndCombinationTable(row, 6);
}

namespace
{
// Joins the L/H ratios with commas and no spaces, so ratios whose texts are 2 and 3 give "2,3".
// The comma is put before each entry except the first, which avoids a trailing one, and a building
// without ratios gives an empty cell.
std::string LOverHList(const CGenericBuilding& b)
{
    std::string text;
    for (int l = 1; l <= b.NumLOverH(); ++l)
    {
        text += (l > 1 ? "," : "") + b.StringifyLOverH(l);
    }
    return text;
}
} // namespace

// Prints two tables in the same building order: first the polyline, transect and offset data, then
// the damage and bending properties. Unlike a specific building, a generic one lies along a
// polyline that may not exist, and the first table allows for that.
void CResultsReport::WriteGenericBuildings()
{
    const GroundelData& d = *m_source.data;
    const int count = d.NumGenericBuildings();
    if (count == 0)
    {
        return;
    }
    const std::string len = UnitLabel(kLength);
    const std::string second = UnitLabel(kSecondMoment);
    const int nameWidth = ClampedNameWidth(MaxNameLength(d.GetGenericBuildings()));
    // Shared by the width calculation and by the cells, so the column is measured with the names
    // it will show.
    auto polylineName = [&](int n) -> const std::string& { return d.GetPolyline(n).GetName(); };
    const int polylineWidth = ClampedNameWidth(LongestReferencedName(
        7, count, d.NumPolylines(), [&](int b) { return d.GetGenericBuilding(b).GetPolyline(); }, polylineName));
    auto headerRow = [&](const std::vector<std::string>& cells)
    {
        CTvtFormat::StartTableRow(m_output);
        for (const std::string& c : cells)
        {
            HeaderCell(c);
        }
        CTvtFormat::EndTableRow(m_output);
    };

    Heading(Text(137) + " - " + Text(382));
    // Ten columns here and twelve in the second table. Both header lists and the body rows have to
    // be changed together with these widths.
    CTvtFormat::StartTable(m_output, {3, nameWidth, 4, polylineWidth, 5, 5, 5, 5, 15, 15});
    headerRow({"Building: Ref.", "Building: Name", "Polyline: Ref.", "Polyline: Name", "Transect: Interval",
               "Transect: Length", "Transect: No. of Disp. Points", "Disp. Tol. Limit", Text(141),
               "Vert. Offsets from Line for Vert. Move. Calcs."});
    headerRow({"", "", "", "", len, len, "", UnitLabel(kDisplacement), "", len});
    CTvtFormat::AddBlankLine(m_output);
    for (int b = 1; b <= count; ++b)
    {
        const CGenericBuilding& building = d.GetGenericBuilding(b);
        const CBuildingDamageProperties& p = building.GetBuildingDamageProperties();
        const int polyline = building.GetPolyline();
        StartNumberedRow(b, building.GetName(), kNameFlags, 0);
        Cell(Int(polyline), 0);
        Cell(NameOrNumber(polyline, d.NumPolylines(), polylineName), 0);
        // The interval, length and number of points are printed only when the polyline number
        // refers to an existing polyline.
        if (Exists(polyline, d.NumPolylines()))
        {
            Cell(FormatValue(building.GetInterval(), kLength, m_decimalFormat), kMarkFlags);
            Cell(FormatValue(building.GetLength(), kLength, m_decimalFormat), kMarkFlags);
            Cell(Int(building.GetDispPoints()), kMarkFlags);
        }
        else
        {
            // Three dashes, one for each transect figure left out, keep the tolerance, L/H and
            // offset cells under their own headings.
            for (int i = 0; i < 3; ++i)
            {
                Cell("-", kMarkFlags);
            }
        }
        Cell(FormatValue(p.GetEndVDispSensitivity(), kDisplacement, m_decimalFormat), kMarkFlags);
        Cell(LOverHList(building), kMarkFlags);
        std::string offsets;
        p.GetVerticalOffsets(offsets, Units(), &m_engineeringFormat);
        Cell(offsets, kMarkFlags);
        EndRow();
    }
    EndTableAndBlank();

    Heading(Text(137) + " - " + Text(383));
    CTvtFormat::StartTable(m_output, {3, nameWidth, 15, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    headerRow({"Building: Ref.", "Building: Name", Text(360), Text(3800), Text(3801), Text(3812),
               "Hogging: 2nd Mom. of Area (per unit width)", "Hogging: Dist. of Bending Strain from N.A.",
               "Hogging: Dist. of N.A. from Edge of Beam in Tension", "Sagging: 2nd Mom. of Area (per unit width)",
               "Sagging: Dist. of Bending Strain from N.A.", "Sagging: Dist. of N.A. from Edge of Beam in Tension"});
    headerRow({"", "", "", "", "", "", second, len, len, second, len, len});
    CTvtFormat::AddBlankLine(m_output);
    for (int b = 1; b <= count; ++b)
    {
        const CGenericBuilding& building = d.GetGenericBuilding(b);
        const CBuildingDamageProperties& p = building.GetBuildingDamageProperties();
        StartNumberedRow(b, building.GetName(), kNameFlags, 0);
        Cell(StrainSetName(d, p.GetDamageCategoryStrains()), 0);
        Cell(FormatValue(p.GetPoissonsRatio(), 0, m_engineeringFormat), 0);
        Cell(FormatValue(p.GetEOverG(), 0, m_engineeringFormat), 0);
        Cell(YesNo(p.GetDefaultProperties()), kMarkFlags);
        // With default properties the six bending columns show dashes instead of figures: three
        // for hogging and three for sagging. A specific building prints its figures in either
        // case, because it has a height to pass to the getters.
        if (p.GetDefaultProperties())
        {
            for (int i = 0; i < 6; ++i)
            {
                Cell("-", kMarkFlags);
            }
        }
        else
        {
            // A generic building has no height: the stored values stand as they are.
            for (const auto curvature : {Hogging, Sagging})
            {
                // The getters need a height argument, and 0.0 fills that place for a building that
                // has none.
                Cell(FormatValue(p.GetI(curvature, 0.0), kSecondMoment, m_engineeringFormat), 0);
                Cell(FormatValue(p.GetStrainFromNA(curvature, 0.0), kLength, m_engineeringFormat), 0);
                Cell(FormatValue(p.GetNAFromTensionEdge(curvature, 0.0), kLength, m_engineeringFormat), 0);
            }
        }
        EndRow();
    }
    EndTableAndBlank();
}

// Goes two levels deeper than the table for specific buildings, with each building split into
// transects and each offset into L/H ratios. The segments therefore come from the transect, while
// the offsets and the ratios come from the building.
void CResultsReport::WriteGenericBuildingSegmentCombinations()
{
    const GroundelData& d = *m_source.data;
    if (!d.CombinedSegmentsExist_GenericBuilding(m_iStage, -1, -1, -1))
    {
        return;
    }
    const std::string len = UnitLabel(kLength);
    Heading(Text(137) + " - " + Text(365));
    // Twelve columns: six up to and including the offset, one for L/H, and the five that
    // AddSegmentCells fills.
    CTvtFormat::StartTable(m_output, {4, ClampedNameWidth(StageNameWidth()), 4,
                                      ClampedNameWidth(MaxNameLength(d.GetGenericBuildings())), 5, 5, 5, 5, 5, 5, 10,
                                      5});
    HeaderRow({"Stage: Ref.", "Stage: Name", "Building: Ref.",
          "Building: Name", "Transect: Ref.", Text(270), "L/H", Text(3832),
          Text(3840), Text(3831), Text(3827), Text(3841)});
    HeaderRow({"", "", "", "", "", len,
                                 "", "", len, len, "", ""});
    CTvtFormat::AddBlankLine(m_output);

    int row = 0;
    for (int s = 0; s < d.NumStages(true, false); ++s)
    {
        m_bNewStage = true;
        for (int b = 1; b <= d.NumGenericBuildings(); ++b)
        {
            m_bNewElement = true;
            const CGenericBuilding& building = d.GetGenericBuilding(b);
            const CBuildingDamageProperties& p = building.GetBuildingDamageProperties();
            for (int t = 1; t <= building.NumTransects(); ++t)
            {
                const CBuildingTransect& transect = building.GetTransect(t);
                for (int k = 1; k <= p.NumberOfVerticalOffsets(); ++k)
                {
                    const std::string offset = FormatValue(p.GetVerticalOffset(k), kLength, m_engineeringFormat);
                    // The test is made per transect, stage and offset, before the ratios are
                    // looped over, so a single note row answers for all L/H ratios of that offset.
                    if (!transect.CombinedSegmentsExist(s, k - 1))
                    {
                        AddStageAndElementCells(s, b, row, building.GetName(), false, std::string());
                        Cell(Int(t), kNameFlags);
                        Cell(offset, kMarkFlags);
                        // The note covers the six columns after the offset, so the row fits.
                        Cell("No combined segments for this stage, generic building, transect and offset", kMarkFlags,
                             6);
                        EndRow();
                        continue;
                    }
                    // Both the segment numbers and the combination counter start afresh for each
                    // ratio. As with offsets, the ratio is shown with l but its results are
                    // fetched with l - 1.
                    for (int l = 1; l <= building.NumLOverH(); ++l)
                    {
                        int combined = 0;
                        for (int n = 1; n <= transect.NumBuildingDamageResults(s, false, k - 1, l - 1); ++n)
                        {
                            const CBuildingDamageResult& r =
                                transect.GetBuildingDamageResult(s, false, k - 1, l - 1, n);
                            // A generic building has no sub-building column in this table, so
                            // false and an empty string go where the other table passes true and
                            // the sub-building name.
                            AddStageAndElementCells(s, b, row, building.GetName(), false, std::string());
                            Cell(Int(t), kNameFlags);
                            Cell(offset, kMarkFlags);
                            Cell(building.StringifyLOverH(l), 0);
                            AddSegmentCells(n, r, combined);
                        }
                    }
                }
            }
        }
    }
    EndCombinationTable(row, 7);
}

} // namespace Groundel::Report
