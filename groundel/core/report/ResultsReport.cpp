/*
 * Turns one output item, or a whole group of them, from the model into report markup, and feeds
 * the stage and element lists that narrow it. A build sets the number formats, clears the old
 * text, then looks up a writer by item code in a sorted table. Writers append to one shared output
 * string, which table rows hand off in pieces, either to a sink or to a list joined at the end.
 * Row flags shared between the cell helpers and the table loops decide shading and whether a
 * repeated stage or element is left blank. Stage and element selections are held zero-based with
 * -1 for all, while the model's elements are counted from 1, so one is added wherever the two
 * meet.
 */
#include "groundel/core/report/ResultsReport.h"
#include "tvutil/format/DisplayText.h"
#include "tvutil/format/TvtExport.h"

#include "groundel/core/outputs/Availability.h"
#include "groundelcal/checks/MessageUnits.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Report
{
namespace
{
using Tarvex::CTvtFormat;

constexpr unsigned kStageElementFlags = 0x100000;
// Takes the place of kStageElementFlags when a row repeats the stage or element above it and its
// cells are left blank. AddBlankCells uses it too, so blank cells look the same wherever they come
// from.
constexpr unsigned kBlankRepeatFlags = 0x200000;
constexpr unsigned kHeaderLabelFlags = 0x100001;

// These two groups span several kinds of element, so a single element number would mean a
// different thing in each section. They therefore offer no element list, and their rows are
// counted for all elements.
bool IsGroupWithoutElements(int code)
{
    return code == kAllInputAndResults || code == kAllResults;
}

bool IsRailResultCode(int code)
{
    using namespace Output;
    return code == kRailCantDisplacements || code == kRailCantResults ||
           code == kRailShortTwistDisplacements || code == kRailShortTwistResults ||
           code == kRailLongTwistDisplacements || code == kRailLongTwistResults;
}

// Rows of one code for a stage index (-1 all) and a 1-based element number (-1 all).
int RowsOf(const SReportSource& doc, int code, int stage, int element)
{
    // Dereferenced without a check: CountTextOutputRows turns away a null document or null data
    // first, and the recursive calls pass the same document on.
    const GroundelData& d = *doc.data;
    using Tarvex::GeoGlobal::HORIZONTAL;
    using Tarvex::GeoGlobal::VERTICAL;
    // Adds up the codes from first to last, both included, by calling RowsOf for each. The range
    // must not contain the code being counted, or the recursion would not end; that is why
    // kAllResults sums from kAllResults + 1.
    auto sum = [&](int from, int to)
    {
        int rows = 0;
        for (int c = from; c <= to; ++c)
        {
            rows += RowsOf(doc, c, stage, element);
        }
        return rows;
    };
    switch (code)
    {
    case kAllInputAndResults:
        return RowsOf(doc, kAllInput, stage, element) + RowsOf(doc, kAllResults, stage, element);
    case kAllInput:
        return sum(Output::kTitles, Output::kInputStages);
    case Output::kTitles:
        // A flat allowance, not a count: WriteTitles fills 11 table rows. The total serves as a
        // measure of size for the dialog and the long-output question, not as an exact number of
        // lines.
        return 50;
    case Output::kHistory:
        return doc.history ? doc.history->NumRecords() : 0;
    case Output::kInputPolylines:
        return d.NumPolylines();
    case Output::kInputDisplacementData:
        return d.NumDisplacementPoints() + d.NumDisplacementLines() + d.NumDisplacementPolylines() +
               d.NumDisplacementGrids();
    case Output::kInputImportedDisplacements:
        return d.NumImportedDisplacementsSets();
    case Output::kInputMines:
        return d.NumMines();
    case Output::kInputTunnels:
        return d.NumTunnels();
    case Output::kInputExcavations:
        return d.NumPolygonalExcavations() + d.NumCircularExcavations() + d.NumGMCurves(HORIZONTAL) +
               d.NumGMCurves(VERTICAL);
    case Output::kInputBuildingDamage:
        return d.NumDamageCategoryStrains() + d.NumSpecificBuildings() + d.NumGenericBuildings();
    case Output::kInputUtilityDamage:
        // An acceptance criterion counts as two rows. With 1 dimension, 2 criteria, 3 specific
        // utilities and no generic ones the result is 1 + 4 + 3 = 8.
        return d.NumUtilityDimensions() + 2 * d.NumAcceptanceCriteria() + d.NumSpecificUtilities() +
               d.NumGenericUtilities();
    case Output::kInputRailDamage:
        return d.NumRailAcceptanceCriteria() + d.NumRailTracks();
    case Output::kInputStages:
        return d.NumStages(false, false) + d.NumStageProperties();
    case kAllResults:
        return sum(kAllResults + 1, kLastResultSection);
    case Output::kPointResults:
        return d.NumDisplacementPointResults(stage, element);
    case Output::kLineResults:
        return d.NumDisplacementLineResults(stage, element);
    case Output::kPolylineResults:
        return d.NumDisplacementPolylineResults(stage, element);
    case Output::kGridResults:
        return d.NumDisplacementGridResults(stage, element);
    default:
        break;
    }
    // From here on, the sections on one kind of element share one count from the model, whichever
    // of the kind's sections is asked for. The range tests rely on the codes of a kind standing
    // next to each other, so a new code put between the two ends is counted as that kind.
    if (IsRailResultCode(code))
    {
        return d.NumRailTrackResults(stage, element);
    }
    if (code >= Output::kSpecificBuildingHorizontal && code <= Output::kSpecificBuildingCombinedSegments)
    {
        return d.NumSpecificBuildingResults(stage, element, false);
    }
    if (code >= Output::kGenericBuildingHorizontal && code <= Output::kGenericBuildingCombinedSegments)
    {
        return d.NumGenericBuildingResults(stage, element, false);
    }
    if (code >= Output::kSpecificUtilityDisplacements && code <= Output::kSpecificUtilityMaxima)
    {
        return d.NumSpecificUtilityStrains(stage, element);
    }
    if (code >= Output::kGenericUtilityDisplacements && code <= Output::kGenericUtilityMaxima)
    {
        return d.NumGenericUtilityStrains(stage, element);
    }
    // A code that matches nothing above counts as no rows, so a new item needs a case or a range
    // here before it can weigh in the size checks.
    return 0;
}

template <class Records> std::vector<std::string> NumberedNames(const Records& records)
{
    std::vector<std::string> names;
    int i = 0;
    for (const auto& record : records)
    {
        // The increment comes before the value is used, so the first record is numbered 1: two
        // records named North and South give "1: North" and "2: South".
        names.push_back(fmt::sprintf("%i: %s", ++i, record.GetName()));
    }
    return names;
}

// For records reached through a getter that counts from 1. Callers spell out const auto& as the
// lambda's return type, because a plain auto return would drop the reference and copy the record.
template <class Get> std::vector<std::string> NumberedNames(int count, Get get)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
    {
        names.push_back(fmt::sprintf("%i: %s", i, get(i).GetName()));
    }
    return names;
}

// (x|y|z) to (x|y|z) of every transect's first and last point at stage 0, in the length unit.
template <class Get> int TransectExtentWidth(int count, Get get, int chosen, double toLength)
{
    // The least width given back, also when there are no transects. Extents of "(0.00|0.00|0.00)
    // to (0.00|0.00|0.00)" take 36 characters and leave it at 45; with six values of 1000.00 the
    // text takes 54 and the width grows to that.
    int width = 45;
    for (int i = 1; i <= count; ++i)
    {
        // The chosen element is a zero-based selection and i counts from 1, so a choice of 0
        // measures element 1 alone, and -1 measures all of them.
        if (chosen != -1 && i != chosen + 1)
        {
            continue;
        }
        for (int j = 1; j <= get(i).NumTransects(); ++j)
        {
            const auto& t = get(i).GetTransect(j);
            const int last = t.NumberOfPoints(0);
            // A transect without points at stage 0 has no first or last point to read, so it is
            // passed over and adds nothing to the width.
            if (last < 1)
            {
                continue;
            }
            const std::string text =
                Tarvex::DisplaySprintf("(%.2f|%.2f|%.2f) to (%.2f|%.2f|%.2f)", t.GetX(0, 1) * toLength,
                             t.GetY(0, 1) * toLength, t.GetZ(0, 1) * toLength, t.GetX(0, last) * toLength,
                             t.GetY(0, last) * toLength, t.GetZ(0, last) * toLength);
            width = std::max(width, static_cast<int>(text.size()));
        }
    }
    return width;
}

// "2024-05-01T10:20:30" (or with a space) as date and time.
std::pair<std::string, std::string> DateAndTime(const std::string& stamp)
{
    const std::size_t split = stamp.find_first_of("T ");
    // Without a separator the whole stamp goes into the date and the time stays empty. Otherwise
    // the separator itself is dropped: for the stamp above it is found at index 10, the date is
    // the first 10 characters and the time starts at index 11.
    if (split == std::string::npos)
    {
        return {stamp, std::string()};
    }
    return {stamp.substr(0, split), stamp.substr(split + 1)};
}
} // namespace

// Accepts selections both as the report holds them, with -1 for all, and as list positions, where
// the last entry stands for all. CountRows passes the first form and GetDroplistContents the
// second, and both must come out as the same count.
int CountTextOutputRows(const SReportSource* doc, int code, int stage, int element)
{
    if (doc == nullptr || doc->data == nullptr)
    {
        return 0;
    }
    const GroundelData& d = *doc->data;
    if (stage == d.NumStages(true, false))
    {
        stage = -1; // the position of "All"
    }
    int number = -1;
    // Input items ignore the element and are counted whole. For results with three elements,
    // positions 0 to 2 become numbers 1 to 3, while position 3, the entry "All", leaves the number
    // at -1.
    if (code >= kAllResults && !IsGroupWithoutElements(code) && element != -1 &&
        element != ElementCountOfCode(d, code))
    {
        number = element + 1;
    }
    return RowsOf(*doc, code, stage, number);
}

// The combined group is tested first because its title differs from both others. The rest relies
// on the numbering of the codes: kAllResults and above are titled as results, and what lies below
// as input data.
std::string ReportViewTitle(int code)
{
    if (code == kAllInputAndResults)
    {
        return "All Input Data & Results";
    }
    if (code >= kAllResults)
    {
        return "Text Output - Results";
    }
    return "Text Output - Input Data";
}

bool CodeHasElementList(int code)
{
    return !IsGroupWithoutElements(code);
}

// The text is more than a label: ElementListOfCode compares it to choose which records to list.
// Change a title here and the comparison there must change with it, or that code's list comes out
// empty and its element count drops to 0.
std::string ElementTitleOfCode(int code)
{
    switch (code)
    {
    case Output::kPointResults:
        return "Displacement Point";
    case Output::kLineResults:
        return "Displacement Line";
    case Output::kPolylineResults:
        return "Displacement Polyline";
    case Output::kGridResults:
        return "Displacement Grid";
    default:
        break;
    }
    if (IsRailResultCode(code))
    {
        return "Rail Track";
    }
    if (code >= Output::kSpecificBuildingHorizontal && code <= Output::kSpecificBuildingCombinedSegments)
    {
        return "Specific Building";
    }
    if (code >= Output::kGenericBuildingTransects && code <= Output::kGenericBuildingCombinedSegments)
    {
        return "Generic Building";
    }
    if (code >= Output::kSpecificUtilityDisplacements && code <= Output::kSpecificUtilityMaxima)
    {
        return "Specific Utility";
    }
    if (code >= Output::kGenericUtilityTransects && code <= Output::kGenericUtilityMaxima)
    {
        return "Generic Utility";
    }
    // The fallback for codes that belong to no kind of element. ElementListOfCode has no branch
    // for this title, so such a code gets an empty list.
    return "Stage";
}

int ElementCountOfCode(const GroundelData& data, int code)
{
    // A list holds its elements and then "All", so its count is the position of "All"; a
    // code whose list has no elements counts none, whatever the model holds.
    return static_cast<int>(ElementListOfCode(data, code).size());
}

// Names the elements in model order, so an entry's position is its element number less 1. That is
// what lets a list position be stored directly as the element selection. "All" is not included;
// GetDroplistContents appends it.
std::vector<std::string> ElementListOfCode(const GroundelData& data, int code)
{
    const std::string title = ElementTitleOfCode(code);
    if (title == "Displacement Point")
    {
        return NumberedNames(data.NumDisplacementPoints(), [&](int i) -> const auto& { return data.GetDisplacementPoint(i); });
    }
    if (title == "Displacement Line")
    {
        return NumberedNames(data.NumDisplacementLines(), [&](int i) -> const auto& { return data.GetDisplacementLine(i); });
    }
    if (title == "Displacement Polyline")
    {
        return NumberedNames(data.NumDisplacementPolylines(),
                             [&](int i) -> const auto& { return data.GetDisplacementPolyline(i); });
    }
    if (title == "Displacement Grid")
    {
        return NumberedNames(data.NumDisplacementGrids(), [&](int i) -> const auto& { return data.GetDisplacementGrid(i); });
    }
    if (title == "Generic Building")
    {
        return NumberedNames(data.GetGenericBuildings());
    }
    if (title == "Generic Utility")
    {
        return NumberedNames(data.NumGenericUtilities(), [&](int i) -> const auto& { return data.GetGenericUtility(i); });
    }
    if (title == "Rail Track")
    {
        return NumberedNames(data.NumRailTracks(), [&](int i) -> const auto& { return data.GetRailTrack(i); });
    }
    std::vector<std::string> list;
    if (title == "Specific Building")
    {
        for (int i = 1; i <= data.NumSpecificBuildings(); ++i)
        {
            // The new string is created in the list first and then filled in place through the
            // reference that emplace_back returns.
            data.GetSpecificBuildingDescription(list.emplace_back(), i, true, false, true);
        }
    }
    else if (title == "Specific Utility")
    {
        for (int i = 1; i <= data.NumSpecificUtilities(); ++i)
        {
            data.GetSpecificUtilityDescription(list.emplace_back(), i, true, false, true);
        }
    }
    return list;
}

CResultsReport::CResultsReport(SReportSource source) : m_source(std::move(source)) {}

CResultsReport::~CResultsReport() = default;

// Outside the droplist frame the report covers all stages and elements, and the stage and element
// passed in are ignored. Inside it, automation takes the passed values as they are, with -1 for
// all, while without automation the selection is left for GetDroplistContents to set.
void CResultsReport::InitialiseSelection(bool inDroplistFrame, bool automation, int outputStage, int outputElement)
{
    m_bAutomation = automation;
    if (!inDroplistFrame)
    {
        m_iStage = -1;
        m_iElement = -1;
        return;
    }
    if (automation)
    {
        // Rows then repeat their stage and element in full instead of leaving blanks, so a row can
        // be read without looking at the ones above it. This is set for automation inside the
        // droplist frame alone, as the branch above returns earlier.
        m_bFullyPopulate = true;
        m_iStage = outputStage;
        m_iElement = outputElement;
    }
}

int CResultsReport::CountRows() const
{
    return CountTextOutputRows(&m_source, m_iItemCode, m_iStage, m_iElement);
}

bool CResultsReport::NeedsPreparingDialog() const
{
    // The automation test comes first, so the rows are not counted at all when no dialog would be
    // shown.
    return !m_bAutomation && CountRows() >= kPreparingDialogRows;
}

// WriteSections calls this at the start of each build, so a change of preferences takes effect in
// the next report. Without preferences it falls back to fixed formats and returns early.
void CResultsReport::SetUpNumberFormats()
{
    using namespace Tarvex::Util;
    if (m_source.preferences == nullptr)
    {
        m_decimalFormat = CNumFormat(Decimal, 3, 1e-12, true);
        m_engineeringFormat = CNumFormat(Engineering, 4, 1e-12, false);
        m_scientificFormat = CNumFormat(Scientific, 4, 1e-12, false);
        return;
    }
    const Tarvex::Data::CPrefData& prefs = *m_source.preferences;
    m_decimalFormat = prefs.NumFormat(Decimal);
    m_engineeringFormat = prefs.NumFormat(Engineering);
    m_scientificFormat = prefs.NumFormat(Scientific);
    m_decimalFormat.SetDecDecPla(prefs.DecDecPla(), false);
    m_engineeringFormat.SetEngSigFig(prefs.EngSigFig());
    m_scientificFormat.SetSciSigFig(prefs.SciSigFig());
    // The list holds pointers because an initialiser list copies its items: with the formats
    // themselves, SetZero would act on copies and the members would stay as they were.
    for (CNumFormat* format : {&m_decimalFormat, &m_engineeringFormat, &m_scientificFormat})
    {
        format->SetZero(prefs.Zero());
    }
    m_decimalFormat.SetForceDec(true);
}

namespace
{
// Thrown from a row when the progress callback asks to stop; caught by BuildOutput alone.
struct SBuildStopped
{
};
} // namespace

// Builds the report in memory. No sink is set, so full pieces gather in m_outputPieces and are
// joined once the last section is written. A false return means the progress callback stopped the
// build, and the partial text has been dropped by then.
bool CResultsReport::BuildOutput()
{
    if (!WriteSections())
    {
        return false;
    }
    JoinOutput(true);
    return true;
}

// Streams the report instead of holding it whole: SpillOutput passes pieces to the sink during the
// build, and the last, shorter one is passed here. Nothing stays in the report afterwards. After a
// stop the unsent remainder is dropped, but pieces the sink has already taken remain with it, so
// the caller must look at the result.
bool CResultsReport::BuildOutput(Tarvex::ITvtMarkupSink& sink)
{
    m_sink = &sink;
    const bool built = WriteSections();
    if (built && !m_output.empty())
    {
        sink.Take(m_output);
    }
    // Set back so that a later build without a sink gathers its own pieces again. The sink is
    // borrowed for the length of this call and must outlive it.
    m_sink = nullptr;
    ClearOutput();
    return built;
}

// The common part of both builds. It gives true for a report without data, which is empty but not
// a failure, and false solely when the build was stopped.
bool CResultsReport::WriteSections()
{
    SetUpNumberFormats();
    ClearOutput();
    m_iRowsWritten = 0;
    if (m_source.data == nullptr)
    {
        return true;
    }
    // Walks the codes in numeric order, so the codes' values set the order of the sections in a
    // group report. The group codes may lie in the range themselves; they have no writer, so
    // WriteSection passes over them and nothing recurses.
    auto group = [this](int from, int to)
    {
        for (int code = from; code <= to; ++code)
        {
            if (IsItemAvailable(code))
            {
                WriteSection(code);
            }
        }
    };
    try
    {
        switch (m_iItemCode)
        {
        case kAllInputAndResults:
            group(kAllInputAndResults, kLastResultSection);
            break;
        case kAllInput:
            group(kAllInput, Output::kInputStages); // the input data alone: warnings and errors are not input
            break;
        case kAllResults:
            group(kAllResults, kLastResultSection);
            break;
        default:
            // A single item is written without the availability test that the groups apply, so its
            // heading and empty table can appear even when the model holds nothing for it.
            WriteSection(m_iItemCode);
            break;
        }
    }
    catch (const SBuildStopped&)
    {
        // The exception can leave a table open halfway, so the text is thrown away rather than
        // handed on as broken markup.
        ClearOutput();
        return false;
    }
    return true;
}

// Called from EndRow, so a piece is cut between rows and not inside one. The size is a threshold
// rather than a limit: a piece goes out once it has reached the size, and is longer by whatever
// the last row added.
void CResultsReport::SpillOutput()
{
    if (m_sink != nullptr)
    {
        if (m_output.size() >= m_sinkPieceBytes)
        {
            m_sink->Take(m_output);
            m_output.clear(); // its room serves the next piece
        }
        return;
    }
    if (m_output.size() < m_outputPieceBytes)
    {
        return;
    }
    m_outputPieces.push_back(std::move(m_output));
    // A moved-from string is valid but its content is unspecified, so it is replaced by a fresh
    // one before more text is added.
    m_output = std::string();
    // A row or two past the piece's size without growing it.
    m_output.reserve(m_outputPieceBytes + m_outputPieceBytes / 64);
}

// Puts the gathered pieces and the unfinished tail together in m_output, in the order they were
// written. With no pieces m_output is already the whole text, so a repeated call does nothing.
void CResultsReport::JoinOutput(bool progress) const
{
    if (m_outputPieces.empty())
    {
        return;
    }
    std::size_t total = m_output.size();
    for (const std::string& piece : m_outputPieces)
    {
        total += piece.size();
    }
    // The whole is reserved but touched only as each piece is copied in and let go, so the
    // memory in use stays the report and one piece.
    std::string joined;
    joined.reserve(total);
    for (std::string& piece : m_outputPieces)
    {
        joined += piece;
        // Swapping with an empty temporary gives the piece's memory back at once; clear would keep
        // the capacity and the report would be held twice by the end of the loop.
        std::string().swap(piece);
        if (progress && m_progress)
        {
            // The rows are written: a Cancel now comes too late to matter.
            m_progress(m_iRowsWritten);
        }
    }
    joined += m_output;
    m_outputPieces.clear();
    // The pieces are emptied before this, so the text is held in one place and the early return
    // above applies from now on.
    m_output = std::move(joined);
}

void CResultsReport::ClearOutput()
{
    // Swaps rather than clears, so that the memory of a large report is released and not just
    // marked as empty.
    std::string().swap(m_output);
    std::vector<std::string>().swap(m_outputPieces);
}

bool CResultsReport::IsItemAvailable(int code) const
{
    return m_source.data != nullptr && Groundel::IsItemAvailable(*m_source.data, code);
}

void CResultsReport::WriteSection(int code)
{
    // A code without a section (yet) writes nothing.
    const auto& writers = SectionWriters();
    // A binary search, which is right only while the table is sorted by code; SectionWriters sorts
    // it before giving it out.
    const auto found = std::lower_bound(writers.begin(), writers.end(), code,
                                        [](const auto& writer, int c) { return writer.first < c; });
    if (found != writers.end() && found->first == code)
    {
        // The code goes along because the twist sections share one expression that tells the short
        // from the long chord by it. The other writers ignore it.
        found->second(*this, code);
    }
}

bool CResultsReport::HasSectionWriter(int code)
{
    const auto& writers = SectionWriters();
    // The search needs a value of the table's own type, so the code is wrapped in a pair with a
    // null writer. The comparison looks at the codes alone and the null is not called.
    return std::binary_search(writers.begin(), writers.end(), std::pair<int, FSectionWriter>{code, nullptr},
                              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The section writer of each output item that has a section of its own, by its code (in
// code order); a test holds it against the output items' rows.
const std::vector<std::pair<int, CResultsReport::FSectionWriter>>& CResultsReport::SectionWriters()
{
    using namespace Groundel::Output;
    // Built on the first call and shared by all reports from then on, so the entries hold no
    // report of their own and get it as an argument. The language makes this first initialisation
    // happen once even when threads meet here.
    static const std::vector<std::pair<int, FSectionWriter>> writers = []
    {
        std::vector<std::pair<int, FSectionWriter>> w{
            {kTitles, [](CResultsReport& report, int) { report.WriteTitles(); }},
            {kHistory, [](CResultsReport& report, int) { report.WriteHistory(); }},
            {kInputPolylines, [](CResultsReport& report, int) { report.WritePolylines(); }},
            {kInputDisplacementData,
             [](CResultsReport& report, int)
             {
                 report.WriteDisplacementPoints();
                 report.WriteDisplacementLines();
                 report.WriteDisplacementPolylines();
                 report.WriteDisplacementGrids();
             }},
            {kInputImportedDisplacements,
             [](CResultsReport& report, int)
             {
                 report.WriteImportedDisplacementsSet(); // one table of every set
             }},
            {kInputMines, [](CResultsReport& report, int) { report.WriteMines(); }},
            {kInputTunnels, [](CResultsReport& report, int) { report.WriteTunnels(); }},
            {kInputExcavations,
             [](CResultsReport& report, int)
             {
                 report.WritePolygonalExcavations();
                 report.WriteCircularExcavations();
                 report.WriteGMCurves();
             }},
            {kInputBuildingDamage,
             [](CResultsReport& report, int)
             {
                 report.WriteDamageCategoryStrains();
                 report.WriteSpecificBuildings();
                 report.WriteSpecificBuildingSegmentCombinations();
                 report.WriteGenericBuildings();
                 report.WriteGenericBuildingSegmentCombinations();
             }},
            {kInputRailDamage,
             [](CResultsReport& report, int)
             {
                 report.WriteRailAcceptanceCriteria();
                 report.WriteRailTracks();
             }},
            {kInputStages,
             [](CResultsReport& report, int)
             {
                 report.WriteStages();
                 report.WriteStageProperties();
             }},
            {kInputUtilityDamage,
             [](CResultsReport& report, int)
             {
                 report.WriteUtilityDimensions();
                 report.WriteAcceptanceCriteria();
                 // The options have no table: one line of text stands between the acceptance
                 // criteria and the utilities, written straight into the output.
                 CTvtFormat::AddHeader(report.m_output, "Utility Strain Calculation Options", 1, 5);
                 CTvtFormat::AddBlankLine(report.m_output);
                 CTvtFormat::AddString(
                     report.m_output,
                     std::string("Neglect beneficial contribution of axial strains : ") +
                         (report.m_source.data->GetUtilityCalcOptions().GetNeglectBenificialContribution()
                              ? "Yes"
                              : "No"),
                     0);
                 CTvtFormat::AddBlankLine(report.m_output);
                 CTvtFormat::AddBlankLine(report.m_output);
                 report.WriteSpecificUtilities();
                 report.WriteGenericUtilities();
             }},
            {kWarningsAndErrors,
             [](CResultsReport& report, int)
             {
                 report.WriteWarnings();
                 report.WriteErrors();
             }},
            {kPointResults, [](CResultsReport& report, int) { report.WriteDisplacementPointResults(); }},
            {kLineResults, [](CResultsReport& report, int) { report.WriteDisplacementLineResults(); }},
            {kPolylineResults,
             [](CResultsReport& report, int) { report.WriteDisplacementPolylineResults(); }},
            {kGridResults, [](CResultsReport& report, int) { report.WriteDisplacementGridResults(); }},
            {kSpecificBuildingHorizontal,
             [](CResultsReport& report, int) { report.WriteSpecificBuildingHorizontalDisplacements(); }},
            {kSpecificBuildingVertical,
             [](CResultsReport& report, int) { report.WriteSpecificBuildingVerticalDisplacements(); }},
            {kSpecificBuildingDetail,
             [](CResultsReport& report, int) { report.WriteSpecificBuildingDetail(); }},
            {kSpecificBuildingSummaryBySubBuilding,
             [](CResultsReport& report, int)
             {
                 report.WriteStageElementTable(
                     Text(3872), report.m_source.data->NumSpecificBuildings(),
                     [&report] { report.StartSpecificBuildingCriticalValuesTable(); },
                     [&report](int stage, int element, int& row)
                     { report.AddSpecificBuildingCriticalValuesRows(stage, element, row); });
             }},
            {kSpecificBuildingSummary,
             [](CResultsReport& report, int) { report.WriteSpecificBuildingCriticalSegments(); }},
            {kSpecificBuildingCombinedSegments,
             [](CResultsReport& report, int) { report.WriteSpecificBuildingCombinedSegments(); }},
            {kGenericBuildingTransects,
             [](CResultsReport& report, int)
             {
                 report.WriteElementTable(
                     Text(185), report.m_source.data->NumGenericBuildings(),
                     [&report] { report.StartGenericBuildingTransectsTable(); },
                     [&report](int element, int& row)
                     { report.AddGenericBuildingTransectRows(element, row); });
             }},
            {kGenericBuildingHorizontal,
             [](CResultsReport& report, int) { report.WriteGenericBuildingHorizontalDisplacements(); }},
            {kGenericBuildingVertical,
             [](CResultsReport& report, int) { report.WriteGenericBuildingVerticalDisplacements(); }},
            {kGenericBuildingDetail,
             [](CResultsReport& report, int) { report.WriteGenericBuildingDetail(); }},
            {kGenericBuildingMaxStrainByLOverH,
             [](CResultsReport& report, int)
             {
                 report.WriteStageElementTable(
                     Text(418), report.m_source.data->NumGenericBuildings(),
                     [&report] { report.StartGenericBuildingMaxStrainByLOverHTable(); },
                     [&report](int stage, int element, int& row)
                     { report.AddGenericBuildingMaxStrainByLOverHRows(stage, element, row); });
             }},
            {kGenericBuildingMaxStrain,
             [](CResultsReport& report, int)
             {
                 report.WriteStageElementTable(
                     Text(163), report.m_source.data->NumGenericBuildings(),
                     [&report] { report.StartGenericBuildingMaxStrainTable(); },
                     [&report](int stage, int element, int& row)
                     { report.AddGenericBuildingMaxStrainRows(stage, element, row); });
             }},
            {kGenericBuildingCombinedSegments,
             [](CResultsReport& report, int)
             {
                 report.WriteStageElementTable(
                     Text(444), report.m_source.data->NumGenericBuildings(),
                     [&report] { report.StartGenericBuildingCombinedSegmentsTable(); },
                     [&report](int stage, int element, int& row)
                     { report.AddGenericBuildingCombinedSegmentsRows(stage, element, row); });
             }},
            {kSpecificUtilityDisplacements,
             [](CResultsReport& report, int)
             {
                 report.WriteStageElementTable(
                     Text(36), report.m_source.data->NumSpecificUtilities(),
                     [&report] { report.StartSpecificUtilityDisplacementTable(); },
                     [&report](int stage, int element, int& row)
                     { report.AddSpecificUtilityDisplacementRows(stage, element, row); });
             }},
            {kSpecificUtilityPulloutsAndRotations,
             [](CResultsReport& report, int) { report.WriteSpecificUtilityPulloutsAndRotations(); }},
            {kSpecificUtilityStrains,
             [](CResultsReport& report, int) { report.WriteSpecificUtilityStrains(); }},
            {kSpecificUtilityMaxima,
             [](CResultsReport& report, int) { report.WriteSpecificUtilityMaximumValues(); }},
            {kGenericUtilityTransects,
             [](CResultsReport& report, int)
             {
                 report.WriteElementTable(
                     Text(49), report.m_source.data->NumGenericUtilities(),
                     [&report] { report.StartGenericUtilityTransectTable(); },
                     [&report](int element, int& row)
                     { report.AddGenericUtilityTransectRows(element, row); });
             }},
            {kGenericUtilityDisplacements,
             [](CResultsReport& report, int)
             {
                 report.WriteStageElementTable(
                     Text(37), report.m_source.data->NumGenericUtilities(),
                     [&report] { report.StartGenericUtilityDisplacementTable(); },
                     [&report](int stage, int element, int& row)
                     { report.AddGenericUtilityDisplacementRows(stage, element, row); });
             }},
            {kGenericUtilityPulloutsAndRotations,
             [](CResultsReport& report, int) { report.WriteGenericUtilityPulloutsAndRotations(); }},
            {kGenericUtilityStrains,
             [](CResultsReport& report, int) { report.WriteGenericUtilityStrains(); }},
            {kGenericUtilityMaxima,
             [](CResultsReport& report, int) { report.WriteGenericUtilityMaximumValues(); }},
            {kRailCantDisplacements,
             [](CResultsReport& report, int) { report.WriteRailCantDisplacements(); }},
            {kRailCantResults, [](CResultsReport& report, int) { report.WriteRailCantResults(); }},
            {kRailShortTwistDisplacements, [](CResultsReport& report, int code)
             { report.WriteRailTwistDisplacements(code == kRailShortTwistDisplacements ? 0 : 1); }},
            {kRailLongTwistDisplacements, [](CResultsReport& report, int code)
             { report.WriteRailTwistDisplacements(code == kRailShortTwistDisplacements ? 0 : 1); }},
            {kRailShortTwistResults, [](CResultsReport& report, int code)
             { report.WriteRailTwistResults(code == kRailShortTwistResults ? 0 : 1); }},
            {kRailLongTwistResults, [](CResultsReport& report, int code)
             { report.WriteRailTwistResults(code == kRailShortTwistResults ? 0 : 1); }},
        };
        // The entries above are grouped by subject and not by code, so a new one can go wherever
        // it reads best; this sort gives the order that both lookups need.
        std::sort(w.begin(), w.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return w;
    }();
    return writers;
}

// The frame shared by tables with rows per stage and element. The order matters: the heading
// stands outside the table, startTable must open it before rows are added, and the note and blank
// lines follow once it is closed.
void CResultsReport::WriteStageElementTable(const std::string& heading, int elements,
                                            const std::function<void()>& startTable,
                                            const std::function<void(int, int, int&)>& addRows,
                                            const std::string& note, int blankLines)
{
    Heading(heading);
    startTable();
    // One counter runs through the whole table and is passed on by reference, so the shading keeps
    // alternating across stages and elements instead of starting afresh with each.
    int row = 0;
    ForEachStageAndElement(elements, [&](int stage, int element) { addRows(stage, element, row); });
    CTvtFormat::EndTable(m_output);
    if (!note.empty())
    {
        CTvtFormat::AddList(m_output, note, 0);
    }
    for (int i = 0; i < blankLines; ++i)
    {
        CTvtFormat::AddBlankLine(m_output);
    }
}

void CResultsReport::WriteElementTable(const std::string& heading, int elements,
                                       const std::function<void()>& startTable,
                                       const std::function<void(int, int&)>& addRows)
{
    CTvtFormat::AddHeader(m_output, heading, 1, 5);
    CTvtFormat::AddBlankLine(m_output);
    startTable();
    int row = 0;
    for (int element = 1; element <= elements; ++element)
    {
        // The loop counts from 1 and the selection from 0: a selection of 2 lets element 3
        // through, and -1 lets all of them through.
        if (m_iElement == -1 || element == m_iElement + 1)
        {
            // Makes the element's first row show its number and name. AddElementCells resets the
            // flag after one row, so the element's later rows leave those cells blank.
            m_bNewElement = true;
            addRows(element, row);
        }
    }
    CTvtFormat::EndTable(m_output);
    CTvtFormat::AddBlankLine(m_output);
}

std::string CResultsReport::FormatValue(double value, int dimension, Tarvex::Util::CNumFormat format) const
{
    // Dimension 0 marks a value without a unit, which is printed as it stands. For others the
    // value is multiplied by the factor to the display unit; without units the model's own value
    // is shown.
    if (dimension != 0 && m_source.units != nullptr)
    {
        value *= m_source.units->Conversion(dimension);
    }
    return Helmid::StringFrom(value, format);
}

// Reads m_bOddRow, so the caller must have set it for this row. The value must then stay unchanged
// until EndRow, or the shading that is opened here would not be matched by its closing.
void CResultsReport::StartRow()
{
    // Rows are counted only while a callback is set. It is asked once per kProgressRows rows, and
    // a false answer stops the build before any markup of the new row is written.
    if (m_progress && ++m_iRowsWritten % kProgressRows == 0 && !m_progress(m_iRowsWritten))
    {
        throw SBuildStopped();
    }
    if (m_bUseAltBackColour && m_bOddRow)
    {
        CTvtFormat::StartShadedRow(m_output);
    }
    CTvtFormat::StartTableRow(m_output);
}

void CResultsReport::EndRow()
{
    if (m_bUseAltBackColour && m_bOddRow)
    {
        CTvtFormat::EndShadedRow(m_output);
    }
    CTvtFormat::EndTableRow(m_output);
    // The row is complete here, which makes it the right place to cut the output.
    SpillOutput();
}

// Opens a row and fills its leading cells; the caller adds the remaining cells and then calls
// EndRow.
void CResultsReport::AddElementCells(int number, int& rowCounter, const std::string& name)
{
    // Set before StartRow, which decides on the shading by it. The counter begins at 0, so the
    // first row is plain, the second shaded, the third plain again.
    m_bOddRow = rowCounter % 2 != 0;
    ++rowCounter;
    StartRow();
    if (m_bNewElement || m_bFullyPopulate)
    {
        CTvtFormat::AddTableData(m_output, fmt::sprintf("%i", number), kStageElementFlags);
        CTvtFormat::AddTableData(m_output, name, kStageElementFlags);
    }
    else
    {
        CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags);
        CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags);
    }
    m_bNewElement = false;
}

// The form for tables by stage: two stage cells, then two element cells, or three with a sub-name.
// The number of cells is the same on each row whether they are filled or blank, since otherwise
// the values that follow would slip into the wrong columns.
void CResultsReport::AddStageAndElementCells(int stage, int element, int& rowCounter, const std::string& name,
                                             bool hasSubName, const std::string& subName)
{
    m_bOddRow = rowCounter % 2 != 0;
    ++rowCounter;
    StartRow();
    if (m_bNewStage || m_bFullyPopulate)
    {
        CTvtFormat::AddTableData(m_output, fmt::sprintf("%i", stage), kStageElementFlags);
        CTvtFormat::AddTableData(m_output, m_source.data ? m_source.data->GetStageName(stage) : std::string(),
                                 kStageElementFlags);
    }
    else
    {
        CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags);
        CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags);
    }
    // Judged apart from the stage: when a second element follows in the same stage, the stage
    // cells stay blank while the number and name of the new element appear. A caller that moves on
    // to a new stage must raise both flags if it wants both shown.
    if (m_bNewElement || m_bFullyPopulate)
    {
        CTvtFormat::AddTableData(m_output, fmt::sprintf("%i", element), kStageElementFlags);
        CTvtFormat::AddTableData(m_output, name, kStageElementFlags);
        if (hasSubName)
        {
            CTvtFormat::AddTableData(m_output, subName, kStageElementFlags);
        }
    }
    else
    {
        for (int i = hasSubName ? 3 : 2; i > 0; --i)
        {
            CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags);
        }
    }
    m_bNewStage = false;
    m_bNewElement = false;
}

// Fills a run of columns with few cells, each spanning up to 7. A count of 17 gives two cells of 7
// and one of 3, a count of 14 gives two of 7, and 0 gives none. The count must not be negative.
void CResultsReport::AddBlankCells(int count)
{
    for (int i = 0; i < count / 7; ++i)
    {
        CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags, 7);
    }
    if (count % 7 != 0) // a cell of no columns would only confuse the layouts
    {
        CTvtFormat::AddTableData(m_output, " ", kBlankRepeatFlags, count % 7);
    }
}

void CResultsReport::WriteTitles()
{
    CTvtFormat::AddHeader(m_output, "Titles", 1, 5);
    CTvtFormat::AddBlankLine(m_output);
    CTvtFormat::StartTable(m_output, {24, 60});
    // Stands in when there is no data, so the labels are written with default titles. Being
    // static, it outlives the reference taken below.
    static const Tarvex::Data::CTitles kNone;
    const Tarvex::Data::CTitles& t = m_source.data ? m_source.data->GetTitles() : kNone;
    const std::pair<const char*, std::string> rows[] = {
        {"Job No.:", t.m_jobNumber},
        {"Job Title:", t.m_jobTitle},
        {"Sub-title:", t.m_subtitle},
        {"Calculation Heading:", t.m_calcHeading},
        {"Initials:", t.m_initials},
        {"Checker:", t.m_checker},
        {"Date Saved:", t.m_dateSaved},
        {"Date Checked:", t.m_dateChecked},
        {"Notes:", t.m_notes},
        {"File Name:", m_source.filePath.filename().string()},
        {"File Path:", m_source.filePath.parent_path().string()},
    };
    for (const auto& [label, value] : rows)
    {
        // These rows go straight to the format functions and not through StartRow and EndRow, so
        // they are neither shaded nor counted for progress, and no piece is cut among them.
        CTvtFormat::StartTableRow(m_output);
        CTvtFormat::AddTableHeader(m_output, label, kHeaderLabelFlags);
        CTvtFormat::AddTableData(m_output, value, 0);
        CTvtFormat::EndTableRow(m_output);
    }
    CTvtFormat::EndTable(m_output);
    CTvtFormat::AddBlankLine(m_output);
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::WriteHistory()
{
    CTvtFormat::AddHeader(m_output, "History", 1, 5);
    CTvtFormat::AddBlankLine(m_output);
    CTvtFormat::StartTable(m_output, {14, 8, 25, 60});
    CTvtFormat::StartTableRow(m_output);
    for (const char* label : {"Date", "Time", "By", "Notes"})
    {
        CTvtFormat::AddTableHeader(m_output, label, kHeaderLabelFlags);
    }
    CTvtFormat::EndTableRow(m_output);
    // Without a history the table still has its header row, and simply no sessions below it.
    if (m_source.history != nullptr)
    {
        for (const auto& session : m_source.history->Sessions())
        {
            // A session that was not saved has an empty save stamp, so the time it was opened is
            // shown instead.
            const auto [date, time] = DateAndTime(session.saved.empty() ? session.opened : session.saved);
            CTvtFormat::StartTableRow(m_output);
            CTvtFormat::AddTableData(m_output, date, 0);
            CTvtFormat::AddTableData(m_output, time, 0);
            CTvtFormat::AddTableData(m_output, session.user, 0);
            CTvtFormat::AddTableData(m_output, std::string(), 0); // the history keeps no notes
            CTvtFormat::EndTableRow(m_output);
        }
    }
    CTvtFormat::EndTable(m_output);
    CTvtFormat::AddBlankLine(m_output);
    CTvtFormat::AddBlankLine(m_output);
}

// Runs a list of model checks and numbers their messages in a single sequence: if the first check
// gives two messages and the next gives one, they are numbered 1, 2 and 3. The list's order is
// therefore the order in the report.
void CResultsReport::WriteChecks(const char* heading, const std::vector<Check>& checks)
{
    CTvtFormat::AddHeader(m_output, heading, 1, 5);
    CTvtFormat::AddBlankLine(m_output);
    CTvtFormat::StartTable(m_output, {5, 85});
    int counter = 0;
    bool any = false;
    // Must be a named object so that it lives until the end of the function; a temporary would be
    // gone before the first check ran and wrote its messages.
    const CMessageLengthScope lengths({Units().Conversion(Tarvex::dimLength), Units().UnitString(Tarvex::dimLength)});
    for (const Check check : checks)
    {
        // A new list for each check, so messages of an earlier check are not written a second
        // time.
        std::vector<std::string> messages;
        // The result decides whether messages are shown: what a check adds to the list is passed
        // over when it returns false. Missing data counts as no findings and leads to the "None"
        // row.
        if (m_source.data == nullptr || !check(*m_source.data, messages))
        {
            continue;
        }
        any = true;
        for (const std::string& message : messages)
        {
            CTvtFormat::StartTableRow(m_output);
            CTvtFormat::AddTableData(m_output, fmt::sprintf("%i", ++counter), kStageElementFlags);
            CTvtFormat::AddTableData(m_output, message, 0);
            CTvtFormat::EndTableRow(m_output);
        }
    }
    if (!any)
    {
        CTvtFormat::StartTableRow(m_output);
        CTvtFormat::AddTableData(m_output, "None", 0);
        CTvtFormat::EndTableRow(m_output);
    }
    CTvtFormat::EndTable(m_output);
    CTvtFormat::AddBlankLine(m_output);
    CTvtFormat::AddBlankLine(m_output);
}

void CResultsReport::WriteWarnings()
{
    using L = std::vector<std::string>;
    // Captureless lambdas give checks with differing signatures one common shape. A new kind of
    // warning is added as one more entry, at the place where it should appear.
    WriteChecks("Warnings",
                {
                    [](const GroundelData& d, L& m) { return d.ImportedDisplacementSetWarnings(m, nullptr, 0); },
                    [](const GroundelData& d, L& m) { return d.TunnelWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.DisplacementPointWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.DisplacementLineWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.DisplacementPolylineWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.DisplacementGridWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.ExcavationWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.BuildingWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.GenericBuildingWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.UtilityWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.GenericUtilityWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.RailTrackWarnings(m); },
                    [](const GroundelData& d, L& m) { return d.StageWarnings(m); },
                });
}

void CResultsReport::WriteErrors()
{
    using L = std::vector<std::string>;
    WriteChecks("Errors", {
                              [](const GroundelData& d, L& m) { return d.GeneralErrors(m); },
                              [](const GroundelData& d, L& m) { return d.TunnelErrors(m); },
                              [](const GroundelData& d, L& m) { return d.DisplacementPointErrors(m); },
                              [](const GroundelData& d, L& m) { return d.DisplacementLineErrors(m); },
                              [](const GroundelData& d, L& m) { return d.DisplacementPolylineErrors(m); },
                              [](const GroundelData& d, L& m) { return d.DisplacementGridErrors(m); },
                              [](const GroundelData& d, L& m) { return d.ExcavationErrors(m); },
                              [](const GroundelData& d, L& m) { return d.BuildingErrors(m); },
                              [](const GroundelData& d, L& m) { return d.GenericBuildingErrors(m); },
                              [](const GroundelData& d, L& m) { return d.UtilityErrors(m); },
                              [](const GroundelData& d, L& m) { return d.GenericUtilityErrors(m); },
                              [](const GroundelData& d, L& m) { return d.RailTrackErrors(m); },
                              [](const GroundelData& d, L& m) { return d.StageErrors(m); },
                          });
}

// Width in characters for the stage name column, capped at 39. It needs the model, which it reads
// without a check.
int CResultsReport::StageNameWidth() const
{
    const GroundelData& d = *m_source.data;
    // In characters, as the model counts the longest name and the table lays out its cells.
    auto length = [&](int stage) { return Tarvex::TvtTextLength(d.GetStageName(stage)); };
    // With a count of two, the width comes from a single name, picked by the smoothed setting, and
    // the stage selection is not looked at.
    if (d.NumStages(true, false) == 2)
    {
        return std::min(length(d.GetUISmoothed() ? 1 : 0), 39);
    }
    if (m_iStage != -1)
    {
        return std::min(length(m_iStage), 39);
    }
    // With all stages shown the column must fit the longest name, within limits: a longest name of
    // 3 characters gives 7, one of 20 gives 20, and one of 52 gives 39. The lower limit applies to
    // this case and not to the single names above.
    return std::clamp(d.MaxStageNameLength(), 7, 39);
}

int CResultsReport::GenericBuildingSpanTextWidth() const
{
    const GroundelData& d = *m_source.data;
    return TransectExtentWidth(
        d.NumGenericBuildings(), [&](int i) -> const auto& { return d.GetGenericBuilding(i); }, m_iElement,
        m_source.units ? m_source.units->Conversion(2) : 1.0);
}

int CResultsReport::GenericUtilitySpanTextWidth() const
{
    const GroundelData& d = *m_source.data;
    return TransectExtentWidth(
        d.NumGenericUtilities(), [&](int i) -> const auto& { return d.GetGenericUtility(i); }, m_iElement,
        m_source.units ? m_source.units->Conversion(2) : 1.0);
}

void CResultsReport::AddDisplacementNote(int elementNumber, const std::string& kindWord)
{
    // The two cases use different message templates, and the one for a single element also
    // receives its number. The number is printed as passed, so here -1 means all and other values
    // are not shifted by one.
    const bool all = elementNumber == -1;
    const std::string pattern = Tarvex::Data::SinkelGroundelData::GetDisplacementMessageTemplate(all);
    CTvtFormat::AddBlankLine(m_output);
    // The pattern is known only at run time, so fmt cannot check it while compiling and needs the
    // runtime wrapper. A placeholder with no argument to fill it would throw here, so the template
    // and these arguments must change together.
    AddNote(all ? fmt::format(fmt::runtime(pattern), kindWord)
                : fmt::format(fmt::runtime(pattern), kindWord, elementNumber));
}

void CResultsReport::AddNote(const std::string& text)
{
    CTvtFormat::AddList(m_output, "Note: ", 0);
    CTvtFormat::AddList(m_output, text, 0);
    CTvtFormat::AddBlankLine(m_output);
}

// Gives one title per list, stage first, in the same order as the selections and the lists of the
// two functions below.
void CResultsReport::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    titles.clear();
    titles.push_back(SDroplistTitle{"Stage"});
    if (CodeHasElementList(m_iItemCode))
    {
        titles.push_back(SDroplistTitle{ElementTitleOfCode(m_iItemCode)});
    }
}

void CResultsReport::GetDroplistSelections(std::vector<int>& selections) const
{
    // Positions in the lists, as GetDroplistContents reads them back: "All" is the last.
    selections.resize(std::max<std::size_t>(selections.size(), 2), 0);
    const GroundelData& d = *m_source.data;
    selections[0] = m_iStage == -1 ? d.NumStages(true, false) : m_iStage;
    if (CodeHasElementList(m_iItemCode))
    {
        // Turns -1 into the position of "All". With three elements that is 3; with none it is 0,
        // the list's one entry.
        selections[1] = m_iElement == -1 ? ElementCountOfCode(d, m_iItemCode) : m_iElement;
    }
}

// Fills the lists and takes over the selections, correcting those out of range. The lists are
// appended to and not cleared, so the caller should pass an empty vector. A false return means the
// user declined a long report; lists and stored selection are then untouched.
bool CResultsReport::GetDroplistContents(std::vector<int>& selections, std::vector<std::vector<std::string>>& lists)
{
    selections.resize(std::max<std::size_t>(selections.size(), 2), 0);
    const GroundelData& d = *m_source.data;
    const int n = d.NumStages(true, false);
    const int s = selections[0];
    const bool hasElements = CodeHasElementList(m_iItemCode);
    const int count = hasElements ? ElementCountOfCode(d, m_iItemCode) : 0;
    // Without an element list the report covers all elements by nature, so this counts as true and
    // the question below words it that way.
    const bool allElements = hasElements ? selections[1] == count : true;

    const int rows = CountTextOutputRows(&m_source, m_iItemCode, s, hasElements ? selections[1] : -1);
    // Asks only if the count is large and "All" was picked in at least one list; a narrower choice
    // goes ahead unasked. The question comes before anything is stored, so that declining leaves
    // the current report as it was.
    if (rows > kLongOutputRows && (s == n || (hasElements && allElements)))
    {
        std::string sentence = s == n ? (allElements ? "All stages and all elements " : "All stages ") : "All elements ";
        sentence += "have been selected for text output of results.";
        const std::string question =
            fmt::sprintf("%s Output generation may take a considerable time. \n\nDo you wish to continue?", sentence);
        using namespace Tarvex::TvWin;
        if (MessageBox(question, kYesNo | kIconWarning) != kAnswerYes)
        {
            return false;
        }
    }

    std::vector<std::string> stages;
    d.GetStagesDescriptions(true, stages, false, true, false);
    stages.push_back("All");
    lists.push_back(std::move(stages));
    if (s < 0 || s > n)
    {
        selections[0] = 0; // corrected, and applied as the list shows it
    }
    // The last position is turned back into -1. With four stages, position 4 gives -1 and 3 gives
    // 3, while 9 has been corrected to 0 just above and gives the first stage.
    m_iStage = selections[0] == n ? -1 : selections[0];

    if (!hasElements)
    {
        // Clears an element kept from an earlier item, which would otherwise go on filtering the
        // rows of one that offers no such choice.
        m_iElement = -1;
        return true;
    }
    std::vector<std::string> elements = ElementListOfCode(d, m_iItemCode);
    elements.push_back("All");
    lists.push_back(std::move(elements));
    // Keeps the position within the list just built, for instance when elements were deleted since
    // the choice was made. In an empty model count is 0, so position 0 is "All" and the next line
    // stores -1.
    if (selections[1] < 0 || selections[1] > count)
    {
        selections[1] = 0;
    }
    m_iElement = selections[1] == count ? -1 : selections[1];
    return true;
}

} // namespace Groundel::Report
