// The rail-track results sections: cant and twist displacements of the rail points, and the
// cant and twist checks against the track's acceptance criteria.

#include "groundel/core/report/InputSectionSupport.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <cmath>
#include <functional>

namespace Groundel::Report
{
using namespace Input;
using Tarvex::CTvtFormat;
using Tarvex::Data::GeoDispResult;

namespace
{
// Plain style for cells without header or value formatting. The mark column uses it in the body
// rows and RailHeaderRow uses it for its plain cells.
constexpr unsigned kPlainFlags = 0;
// What a row's cells give back in place of marks when the row has no mark column.
constexpr const char* kNoMarkCell = "\x01";
// Chosen when both the threshold and the limit of the twist type are unused, and also when the
// track has no criteria record at all.
constexpr const char* kInvalidChainageUnchecked =
    "Invalid Chainage: the rail track's acceptance criteria check neither the threshold nor the limit of this twist.";
constexpr const char* kInvalidChainagePastEnd =
    "Invalid Chainage: the twist base centred on the chainage reaches past the start or the end of the rail track.";
// Index of the cant entry in a criteria record. The twist entries follow it at baseKind + 1, so
// base kinds 0 and 1 read types 1 and 2.
constexpr int kCantType = 0;

// The track's criteria record, or none when its number points outside the list (a file can
// hold that; the analysis refuses it, but a report of stored results must not rely on it).
const CRailAcceptanceCriteria* CriteriaOf(const GroundelData& d, const CRailTrack& track)
{
    const int n = track.GetCriteria();
    return Exists(n, d.NumRailAcceptanceCriteria()) ? &d.GetRailAcceptanceCriteria(n) : nullptr;
}

// "OK" when the criterion holds the value (equality passes, compared in SI), "Fails" when it
// does not or the value is not a number, "-" when the criterion is not in use.
std::string RailCheck(bool used, double criterion, double value)
{
    if (!used)
    {
        return "-";
    }
    // Signs are dropped on both sides, so with a criterion of 5 a value of -4 passes and -6 fails.
    // Keep the comparison in this direction: a NaN makes >= false and gives "Fails", whereas a
    // negated "greater than" would let it pass.
    return std::fabs(criterion) >= std::fabs(value) ? "OK" : "Fails";
}
} // namespace

// Cant has no twist base, so -1 is passed as the base kind and the cant row writers ignore it.
void CResultsReport::WriteRailCantDisplacements()
{
    WriteRailSection(Text(3899), &CResultsReport::WriteRailCantDisplacementsHeader,
                     &CResultsReport::WriteRailCantDisplacementRows, -1, true);
}

void CResultsReport::WriteRailCantResults()
{
    WriteRailSection(Text(3901), &CResultsReport::WriteRailCantResultsHeader, &CResultsReport::WriteRailCantResultRows,
                     -1, true);
}

void CResultsReport::WriteRailTwistDisplacements(int baseKind)
{
    // The translated heading is a format string that takes one string, the name of the base: text
    // 454 for base kind 0, text 455 for any other.
    WriteRailSection(fmt::sprintf(Text(3900), Text(baseKind == 0 ? 454 : 455)),
                     &CResultsReport::WriteRailTwistDisplacementsHeader,
                     &CResultsReport::WriteRailTwistDisplacementRows, baseKind, true);
}

void CResultsReport::WriteRailTwistResults(int baseKind)
{
    // The shading of the twist checks runs on across stages.
    WriteRailSection(fmt::sprintf(Text(3902), Text(baseKind == 0 ? 454 : 455)),
                     &CResultsReport::WriteRailTwistResultsHeader, &CResultsReport::WriteRailTwistResultRows, baseKind,
                     false);
}

// Shared frame of the four rail sections. The header member opens the table, the row member is
// called once for each selected stage and track, and the footnotes follow when the table is
// closed. The row member reports back through its return value and note for marks, and through two
// members for invalid twists.
void CResultsReport::WriteRailSection(const std::string& heading, void (CResultsReport::*header)(), RailRows rows,
                                      int baseKind, bool counterPerStage)
{
    const GroundelData& d = *m_source.data;
    Heading(heading);
    (this->*header)();
    // These outlive both loops, so a mark in any stage or track leads to a single footnote below
    // the table instead of one per track.
    std::string note;
    bool anyMark = false;
    int row = 0;
    // The twist result rows set these members while they are written. Clearing them here keeps an
    // earlier section's invalid chainages from adding footnotes to this one.
    m_twistUnchecked = m_twistPastTrackEnd = false;
    for (int stage = 0; stage < d.NumStages(true, false); ++stage)
    {
        // -1 selects all stages; otherwise the value is the stage index itself, counted from 0.
        if (m_iStage != -1 && stage != m_iStage)
        {
            continue;
        }
        m_bNewStage = true;
        // Restarting the counter gives each stage the same row sequence. Without it the count runs
        // on from the last row of the previous stage.
        if (counterPerStage)
        {
            row = 0;
        }
        for (int j = 1; j <= d.NumRailTracks(); ++j)
        {
            // The selected element counts from 0 but tracks count from 1, so a selection of 2
            // reports track 3. As with stages, -1 selects all.
            if (m_iElement != -1 && j != m_iElement + 1)
            {
                continue;
            }
            m_bNewElement = true;
            if ((this->*rows)(baseKind, stage, j, row, note))
            {
                anyMark = true;
            }
        }
    }
    // The table must be closed before the footnotes, which are list items outside it.
    CTvtFormat::EndTable(m_output);
    if (anyMark)
    {
        CTvtFormat::AddList(m_output, note, 0);
    }
    if (m_twistUnchecked)
    {
        CTvtFormat::AddList(m_output, kInvalidChainageUnchecked, 0);
    }
    if (m_twistPastTrackEnd)
    {
        CTvtFormat::AddList(m_output, kInvalidChainagePastEnd, 0);
    }
    CTvtFormat::AddBlankLine(m_output);
}

// Opens a table of the given column count. The count must match the cells of the header rows and
// body rows written afterwards, and must be at least 4, since a smaller one would cut off the lead
// columns.
void CResultsReport::StartRailTable(int columns)
{
    const GroundelData& d = *m_source.data;
    const int name = SelectedNameLength(d.GetRailTracks());
    // Widths of stage number, stage name, track number and track name. The name width is held
    // between 8 and 40: a longest name of 3 gives 8, one of 20 gives 21, one of 50 gives 40.
    std::vector<int> widths = {6, StageNameWidth() + 1, 11, std::clamp(name, 7, 39) + 1};
    // The four lead widths are kept and each added column gets width 10.
    widths.resize(static_cast<std::size_t>(columns), 10);
    CTvtFormat::StartTable(m_output, widths);
}

namespace
{
// One header row: texts starting with "<" are markup (the delta headings); "" is an empty
// header of the header style, "\x01" an empty plain one.
void RailHeaderRow(std::string& out, const std::vector<std::string>& cells)
{
    CTvtFormat::StartTableRow(out);
    for (const std::string& c : cells)
    {
        // Tested by the whole string, so the marker never reaches the output as text.
        if (c == "\x01")
        {
            CTvtFormat::AddTableHeader(out, "", kPlainFlags);
        }
        else if (!c.empty() && c[0] == '<')
        {
            CTvtFormat::AddTableHeader(out, CTvtFormat::Markup(c), kHeaderFlags);
        }
        else
        {
            CTvtFormat::AddTableHeader(out, c, kHeaderFlags);
        }
    }
    CTvtFormat::EndTableRow(out);
}

const std::string kPlain = "\x01";
const std::string kDx = "<symbol>d</symbol>x";
const std::string kDy = "<symbol>d</symbol>y";
const std::string kDz = "<symbol>d</symbol>z";

// The count must not be negative, because the cast would turn it into a huge size. The parentheses
// matter too: they select the constructor that takes a count and a value.
std::vector<std::string> Repeat(const std::string& text, int times)
{
    return std::vector<std::string>(static_cast<std::size_t>(times), text);
}

// Strings groups of columns together into one header row, so each header can be written in the
// same blocks as its body cells. The sizes of the parts must add up to the table's column count.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
    {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// Headings of the four lead columns, which the row writer fills through AddStageAndElementCells.
const std::vector<std::string> kLead1 = {"Stage:.", "Stage:", "Rail Track:", "Rail Track:"};
const std::vector<std::string> kLead2 = {"Ref.", "Name", "Ref.", "Name"};

// Rail marks of one row: "L " and "R" of the two rails.
std::string CantMarks(const CRailTrack::SRailResult& r)
{
    std::string marks;
    if (r.m_CantPoints[0].GetImportMatch() != 0)
    {
        marks += "L ";
    }
    if (r.m_CantPoints[1].GetImportMatch() != 0)
    {
        marks += "R";
    }
    return marks;
}

// Marks are joined without a separator in the order upstream then downstream, left before right.
// Matches on the upstream left and downstream right points give "ULDR".
std::string TwistMarks(const CRailTrack::SRailResult& r, int baseKind)
{
    std::string marks;
    const char* names[2][2] = {{"UL", "UR"}, {"DL", "DR"}};
    for (int end = 0; end < 2; ++end)
    {
        for (int rail = 0; rail < 2; ++rail)
        {
            // Indexed by base kind, then end (0 upstream, 1 downstream), then rail (0 left, 1
            // right), the same order the row writers use.
            if (r.m_TwistPoints[baseKind][end][rail].GetImportMatch() != 0)
            {
                marks += names[end][rail];
            }
        }
    }
    return marks;
}
} // namespace

void CResultsReport::WriteRailCantDisplacementsHeader()
{
    // 18 columns: 4 lead, 1 chainage, 6 for each rail and 1 for the marks.
    StartRailTable(18);
    const std::string length = UnitLabel(kLength);
    const std::string disp = UnitLabel(kDisplacement);
    RailHeaderRow(m_output, Join({kLead1, {"Chainage"}, Repeat("Left:", 6), Repeat("Right:", 6), {kPlain}}));
    RailHeaderRow(m_output, Join({kLead2, {""}, {"x", "y", "z", kDx, kDy, kDz, "x", "y", "z", kDx, kDy, kDz}, {kPlain}}));
    // The first group has four length units because it covers the chainage as well as x, y and z
    // of the left rail; the right rail needs three.
    RailHeaderRow(m_output, Join({Repeat(kPlain, 4), Repeat(length, 4), Repeat(disp, 3), Repeat(length, 3),
                                  Repeat(disp, 3), {kPlain}}));
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::WriteRailCantResultsHeader()
{
    // 11 columns: 4 lead, chainage, left and right settlement, cant, two checks and the marks.
    StartRailTable(11);
    const std::string disp = UnitLabel(kDisplacement);
    RailHeaderRow(m_output, Join({kLead1, {"Chainage", "Left:", "Right:", "Cant", "Check:", "Check:", kPlain}}));
    RailHeaderRow(m_output, Join({kLead2, {"", kDz, kDz, "", "Threshold", "Limit", kPlain}}));
    RailHeaderRow(m_output,
                  Join({Repeat(kPlain, 4), {UnitLabel(kLength)}, Repeat(disp, 3), Repeat(kPlain, 3)}));
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::WriteRailTwistDisplacementsHeader()
{
    // 32 columns: 4 lead, the centre chainage, 13 for each end of the base (its chainage and two
    // rails of 6) and 1 for the marks.
    StartRailTable(32);
    const std::string length = UnitLabel(kLength);
    const std::string disp = UnitLabel(kDisplacement);
    const std::vector<std::string> xyz = {"x", "y", "z", kDx, kDy, kDz};
    RailHeaderRow(m_output,
                  Join({kLead1, {"Chainage"}, Repeat("Upstream:", 13), Repeat("Dnstream:", 13), {kPlain}}));
    RailHeaderRow(m_output, Join({kLead2, {"", "Chainage"}, Repeat("Left:", 6), Repeat("Right:", 6), {"Chainage"},
                                  {"Left:", "Left;", "Left:"}, Repeat("Left:", 3), Repeat("Right:", 6), {kPlain}}));
    RailHeaderRow(m_output, Join({Repeat("", 4), {"", ""}, xyz, xyz, {""}, xyz, xyz, {kPlain}}));
    const std::vector<std::string> units = Join({Repeat(length, 3), Repeat(disp, 3)});
    RailHeaderRow(m_output, Join({Repeat(kPlain, 4), {length, length}, units, units, {length}, units, units, {kPlain}}));
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::WriteRailTwistResultsHeader()
{
    // 17 columns: 4 lead, the centre chainage, 4 for each end (chainage, left, right, cant), the
    // twist, two checks and the marks. An invalid row must fill the same number.
    StartRailTable(17);
    const std::string length = UnitLabel(kLength);
    const std::string disp = UnitLabel(kDisplacement);
    RailHeaderRow(m_output, Join({kLead1, {"Chainage"}, Repeat("Upstream:", 4), Repeat("Dnstream:", 4),
                                  {"Twist", "Check:", "Check:", kPlain}}));
    RailHeaderRow(m_output, Join({kLead2, {"", "Chainage", "Left:", "Right:", "Cant", "Chainage", "Left:", "Right:",
                                           "Cant", "", "Threshold", "Limit", kPlain}}));
    RailHeaderRow(m_output, Join({Repeat("", 4), {"", "", kDz, kDz, "", "", kDz, kDz, kPlain, kPlain, "", "", kPlain}}));
    // The twist is shown as a displacement over the whole base, not as a ratio, so its unit is the
    // displacement unit "per span".
    RailHeaderRow(m_output, Join({Repeat(kPlain, 4), {length, length, disp, disp, disp, length, disp, disp, disp},
                                  {"[" + Units().UnitString(kDisplacement, false) + " per span]"},
                                  Repeat(kPlain, 3)}));
    CTvtFormat::AddBlankLine(m_output);
}

// Writes the rows of one track at one stage. Shown decides whether a result gets a row; cells
// writes everything between the chainage and the mark column and returns the marks. The result
// says whether any row had a mark, and note is left alone when none had, so an earlier track's
// text survives.
template <class Shown, class Cells>
bool CResultsReport::WriteRailRows(int stage, int track, int& rowCounter, std::string& note, unsigned noteId,
                                   Shown shown, Cells cells)
{
    const CRailTrack& t = m_source.data->GetRailTrack(track);
    bool marked = false;
    for (int p = 1; p <= t.NumResults(stage); ++p)
    {
        const CRailTrack::SRailResult& r = t.GetResult(stage, p);
        // Tested before the first cell is written, so a skipped result leaves no partial row and
        // does not touch the row counter.
        if (!shown(r))
        {
            continue;
        }
        AddStageAndElementCells(stage, track, rowCounter, t.GetName(), false, std::string());
        Cell(FormatValue(r.m_dChainage, kLength, m_decimalFormat), kValueFlags);
        const std::string marks = cells(r);
        // An empty string still writes a mark cell, which keeps the column count. The special
        // marker means the callback has already filled the row to its end.
        if (marks != kNoMarkCell)
        {
            Cell(marks, kPlainFlags);
            marked = marked || !marks.empty();
        }
        EndRow();
    }
    if (marked)
    {
        note = Text(noteId);
    }
    return marked;
}

// Writes six cells, coordinates then displacements, matching the x, y, z and delta headings. The
// two groups differ in both unit and number format.
void CResultsReport::AddRailPointCells(const GeoDispResult& point)
{
    for (double v : {point.GetXpoint(), point.GetYpoint(), point.GetZpoint()})
    {
        Cell(FormatValue(v, kLength, m_decimalFormat), kValueFlags);
    }
    for (double v : {point.GetXdisplacement(), point.GetYdisplacement(), point.GetZdisplacement()})
    {
        Cell(FormatValue(v, kDisplacement, m_engineeringFormat), kValueFlags);
    }
}

bool CResultsReport::WriteRailCantDisplacementRows(int /*baseKind*/, int stage, int track, int& rowCounter,
                                                   std::string& note)
{
    return WriteRailRows(stage, track, rowCounter, note, 2454, [](const CRailTrack::SRailResult&) { return true; },
                         [this](const CRailTrack::SRailResult& r)
                         {
                             AddRailPointCells(r.m_CantPoints[0]);
                             AddRailPointCells(r.m_CantPoints[1]);
                             return CantMarks(r);
                         });
}

bool CResultsReport::WriteRailCantResultRows(int /*baseKind*/, int stage, int track, int& rowCounter,
                                             std::string& note)
{
    const GroundelData& d = *m_source.data;
    // Looked up once per track and shared by all its rows; it may be null.
    const CRailAcceptanceCriteria* criteria = CriteriaOf(d, d.GetRailTrack(track));
    return WriteRailRows(
        stage, track, rowCounter, note, 2454, [](const CRailTrack::SRailResult&) { return true; },
        [&](const CRailTrack::SRailResult& r)
        {
            Cell(FormatValue(r.m_CantPoints[0].GetZdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
            Cell(FormatValue(r.m_CantPoints[1].GetZdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
            Cell(FormatValue(r.m_dCant, kDisplacement, m_engineeringFormat), kValueFlags);
            AddRailChecks(criteria, kCantType, r.m_dCant);
            return CantMarks(r);
        });
}

// Writes exactly two cells, threshold then limit, whether or not there is a record, so the columns
// stay aligned. The value must be in the same unit as the stored criterion, before any conversion
// for display.
void CResultsReport::AddRailChecks(const CRailAcceptanceCriteria* criteria, int type, double value)
{
    if (criteria == nullptr)
    {
        Cell("-", kMarkFlags);
        Cell("-", kMarkFlags);
        return;
    }
    Cell(RailCheck(criteria->IsThresholdUsed(type), criteria->GetThresholdValue(type), value), kMarkFlags);
    Cell(RailCheck(criteria->IsLimitUsed(type), criteria->GetLimitValue(type), value), kMarkFlags);
}

void CResultsReport::AddTwistEndChainage(const CRailAcceptanceCriteria* criteria, int baseKind, double chainage,
                                         int end)
{
    if (criteria == nullptr)
    {
        Cell("-", kMarkFlags);
        return;
    }
    // The result's chainage is the middle of the twist base. With a base of 3 and a chainage of
    // 100, end 0 lies at 98.5 and end 1 at 101.5.
    const double half = criteria->GetBase(baseKind + 1) / 2.0;
    Cell(FormatValue(chainage + (end == 0 ? -half : half), kLength, m_decimalFormat), kValueFlags);
}

bool CResultsReport::WriteRailTwistDisplacementRows(int baseKind, int stage, int track, int& rowCounter,
                                                    std::string& note)
{
    const GroundelData& d = *m_source.data;
    const CRailAcceptanceCriteria* criteria = CriteriaOf(d, d.GetRailTrack(track));
    return WriteRailRows(
        stage, track, rowCounter, note, 2455,
        [baseKind](const CRailTrack::SRailResult& r) { return r.m_bTwistValid[baseKind]; },
        [&](const CRailTrack::SRailResult& r)
        {
            for (int end = 0; end < 2; ++end)
            {
                AddTwistEndChainage(criteria, baseKind, r.m_dChainage, end);
                AddRailPointCells(r.m_TwistPoints[baseKind][end][0]);
                AddRailPointCells(r.m_TwistPoints[baseKind][end][1]);
            }
            return TwistMarks(r, baseKind);
        });
}

bool CResultsReport::WriteRailTwistResultRows(int baseKind, int stage, int track, int& rowCounter, std::string& note)
{
    const GroundelData& d = *m_source.data;
    const CRailAcceptanceCriteria* criteria = CriteriaOf(d, d.GetRailTrack(track));
    return WriteRailRows(
        stage, track, rowCounter, note, 2455, [](const CRailTrack::SRailResult&) { return true; },
        [&](const CRailTrack::SRailResult& r)
        {
            if (!r.m_bTwistValid[baseKind])
            {
                const int type = baseKind + 1;
                // Separates the two reasons for a missing twist, each with its own footnote. Both
                // can occur in one section, for instance on tracks with different criteria.
                if (!criteria || (!criteria->IsThresholdUsed(type) && !criteria->IsLimitUsed(type)))
                    m_twistUnchecked = true;
                else
                    m_twistPastTrackEnd = true;
                // The text spans 7 columns and 5 blanks follow. With the 4 lead cells and the
                // chainage that makes 17, so the mark column is already filled.
                Cell("Invalid Chainage", kNameFlags, 7);
                AddBlankCells(5);
                // The explicit string keeps both returns of the lambda the same type, which its
                // deduced return type requires.
                return std::string(kNoMarkCell);
            }
            for (int end = 0; end < 2; ++end)
            {
                AddTwistEndChainage(criteria, baseKind, r.m_dChainage, end);
                for (const GeoDispResult& point : r.m_TwistPoints[baseKind][end])
                {
                    Cell(FormatValue(point.GetZdisplacement(), kDisplacement, m_engineeringFormat), kValueFlags);
                }
                Cell(FormatValue(r.m_dTwistCant[baseKind][end], kDisplacement, m_engineeringFormat), kValueFlags);
            }
            if (criteria != nullptr)
            {
                // The stored twist is per unit length, so it is multiplied by the base: 0.002 on a
                // base of 3 gives 0.006. The same product is printed and checked against the
                // criteria.
                const double twist = criteria->GetBase(baseKind + 1) * r.m_dTwist[baseKind];
                Cell(FormatValue(twist, kDisplacement, m_decimalFormat), kValueFlags);
                AddRailChecks(criteria, baseKind + 1, twist);
            }
            else
            {
                // With no record the type and value are ignored. Two dashes here and one below
                // fill the twist, threshold and limit columns.
                AddRailChecks(nullptr, 0, 0.0);
                Cell("-", kMarkFlags);
            }
            return TwistMarks(r, baseKind);
        });
}

} // namespace Groundel::Report
