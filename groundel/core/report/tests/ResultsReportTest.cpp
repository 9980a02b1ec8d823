/*
 * Checks how a results report turns an item code, a stage and an element into sections, rows and
 * cells, and how its drop lists and long-output question behave. Apart from the sweep of section
 * writers at the end, the tests take the source from an example model, set the selection fields on
 * a report, write, and parse the markup back to compare cells, spans and shading. Selection fields
 * must be set before the build that reads them. Some tests drive a single cell or table writer
 * directly, opening the table or row themselves through the report's own text.
 */
#include "examples/ExampleModels.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/report/ResultsReport.h"
#include "tvdata/model/Settings.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

using namespace Groundel::Report;
using Tarvex::CTvtFormat;
using Tarvex::STvtBlock;
using Tarvex::STvtDocument;

namespace
{
// Source() hands out pointers into this object, so the fixture must outlive the reports made from
// it. In return, a change to the example after a report is constructed shows in that report's next
// build.
struct Fixture
{
    Groundel::Examples::SExample example = Groundel::Examples::StationBox();
    SReportSource Source() { return {&example.data, &example.units, &example.history, nullptr, "/models/box.gnd"}; }
};

// Records the sections a build asks for, every one available.
class CRecordingReport : public CResultsReport
{
public:
    using CResultsReport::CResultsReport;
    std::vector<int> written;
    // Taking the code in place of writing text exposes the order in which BuildOutput expands a
    // group.
    void WriteSection(int code) override { written.push_back(code); }
    // Without this the expected ranges would depend on what the example model happens to contain.
    bool IsItemAvailable(int) const override { return true; }
};

// Both ends are included: Range(38, 50) gives 13 codes. A start past the end gives an empty list.
std::vector<int> Range(int from, int to)
{
    std::vector<int> codes;
    for (int c = from; c <= to; ++c)
    {
        codes.push_back(c);
    }
    return codes;
}

// The reference points into doc, so a caller that parses a temporary must copy the block within
// the same expression, as the tests here do by storing it in a value.
const STvtBlock& FirstTable(const STvtDocument& doc)
{
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind == STvtBlock::Table)
        {
            return block;
        }
    }
    // A missing table ends the test here, so callers need no null check.
    throw std::runtime_error("no table");
}
} // namespace

TEST(ResultsReport, GroupsWriteTheirSectionsInCodeOrderToTheLast)
{
    Fixture f;
    const struct
    {
        int code;
        // The codes expected of BuildOutput, a group's own code included: 36 leads its list, while
        // a plain section such as 51 yields itself alone.
        std::vector<int> sections;
    } cases[] = {
        {36, Range(36, 96)}, // through the rail twist (long base) results
        {38, Range(38, 50)}, // never the warnings and errors
        {53, Range(53, 96)},
        {51, {51}},
        {77, {77}},
    };
    for (const auto& c : cases)
    {
        CRecordingReport report(f.Source());
        report.m_iItemCode = c.code;
        report.BuildOutput();
        EXPECT_EQ(report.written, c.sections) << c.code;
    }
    // The recorder claims that sections are available, so the empty result must come from the
    // source having no model.
    CRecordingReport absent(SReportSource{});
    absent.m_iItemCode = 36;
    absent.BuildOutput();
    EXPECT_TRUE(absent.written.empty());
}

TEST(ResultsReport, CountsRowsPerCodeAndGroup)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
    {
        // Three sessions, dated 2026-01-01 to 2026-01-03, give code 40 its expected count of 3
        // below.
        f.example.history.AddSession({"ann", "2026-01-0" + std::to_string(i + 1) + "T10:00:00", "", "1.0"});
    }
    const SReportSource source = f.Source();
    const GroundelData& d = f.example.data;
    const int all = d.NumStages(true, false);
    EXPECT_EQ(CountTextOutputRows(nullptr, 36, 0, -1), 0);
    // The count need not match the table: code 39 counts 50 here, yet its table has 11 rows in the
    // titles test.
    EXPECT_EQ(CountTextOutputRows(&source, 39, 0, 0), 50);
    EXPECT_EQ(CountTextOutputRows(&source, 40, 0, 0), 3);
    EXPECT_EQ(CountTextOutputRows(&source, 45, 0, 0), d.NumTunnels());
    EXPECT_EQ(CountTextOutputRows(&source, 48, 0, 0), d.NumUtilityDimensions() + 2 * d.NumAcceptanceCriteria() +
                                                          d.NumSpecificUtilities() + d.NumGenericUtilities());
    EXPECT_EQ(CountTextOutputRows(&source, 50, 0, 0), d.NumStages(false, false) + d.NumStageProperties());
    // Starts at 39, because 38 is the group being compared with the sum of its members.
    int input = 0;
    for (int code = 39; code <= 50; ++code)
    {
        input += CountTextOutputRows(&source, code, 0, 0);
    }
    EXPECT_EQ(CountTextOutputRows(&source, 38, 0, 0), input);
    // Codes 37, 51 and 52 also lie within group 36, but they count 0, as the loop below checks, so
    // the two sums are the whole of it.
    EXPECT_EQ(CountTextOutputRows(&source, 36, 0, -1), input + CountTextOutputRows(&source, 53, 0, -1));
    for (int code : {37, 51, 52, 54, 59, 67, 68, 75, 81, 82, 88, 91, 94, 97})
    {
        EXPECT_EQ(CountTextOutputRows(&source, code, 0, 0), 0) << code;
    }
    // The "All" positions count as all stages and all elements.
    EXPECT_EQ(CountTextOutputRows(&source, 61, all, ElementCountOfCode(d, 61)), CountTextOutputRows(&source, 61, -1, -1));
}

// Three stages of two elements with two rows apiece give 12 rows, so a row's stage and element
// follow from its index. Row 6 is stage 6 / 4 = 1 and element 6 % 4 / 2 + 1 = 2, the first row of
// that element but not of the stage.
TEST(ResultsReport, StageAndElementCellsOnFirstRowsStripesAndFullyPopulated)
{
    Fixture f;
    auto build = [&](bool stripes, bool populate)
    {
        CResultsReport report(f.Source());
        report.m_bUseAltBackColour = stripes;
        report.m_bFullyPopulate = populate;
        // The cast writes into the report's own text, which the cell writers then extend. The five
        // columns are the four from AddStageAndElementCells and one value.
        CTvtFormat::StartTable(const_cast<std::string&>(report.Output()), {0, 0, 0, 0, 0});
        int row = 0;
        for (int stage = 0; stage < 3; ++stage)
        {
            // The caller raises this flag at each change of stage, and m_bNewElement at each
            // change of element. The first row written uses them up, which is why the rows that
            // follow come out blank in those columns.
            report.m_bNewStage = true;
            for (int element = 1; element <= 2; ++element)
            {
                report.m_bNewElement = true;
                for (int k = 0; k < 2; ++k) // two rows per element
                {
                    report.AddStageAndElementCells(stage, element, row, "E" + std::to_string(element), false, "");
                    CTvtFormat::AddTableData(const_cast<std::string&>(report.Output()), "v", 0x200000);
                    report.EndRow();
                }
            }
        }
        // The lambda returns by value, so the block is copied before the parsed document is
        // destroyed.
        return FirstTable(CTvtFormat::Parse(report.Output()));
    };
    const STvtBlock plain = build(false, false);
    ASSERT_EQ(plain.rows.size(), 12u);
    for (std::size_t r = 0; r < plain.rows.size(); ++r)
    {
        const auto& cells = plain.rows[r].cells;
        ASSERT_EQ(cells.size(), 5u);
        const bool stageRow = r % 4 == 0;
        const bool elementRow = r % 2 == 0;
        // A repeated cell holds one space, not an empty string.
        EXPECT_EQ(cells[0].Text(), stageRow ? std::to_string(r / 4) : " ") << r;
        EXPECT_EQ(cells[1].Text(), stageRow ? f.example.data.GetStageName(static_cast<int>(r / 4)) : " ") << r;
        EXPECT_EQ(cells[0].flags, stageRow ? 0x100000u : 0x200000u);
        EXPECT_EQ(cells[2].Text(), elementRow ? std::to_string(r % 4 / 2 + 1) : " ") << r;
        EXPECT_FALSE(plain.rows[r].shaded);
    }
    const STvtBlock striped = build(true, false);
    for (std::size_t r = 0; r < striped.rows.size(); ++r)
    {
        // Shading follows the row counter passed to the cell writer, starting unshaded, and does
        // not restart at a new stage or element.
        EXPECT_EQ(striped.rows[r].shaded, r % 2 == 1) << r;
    }
    const STvtBlock populated = build(false, true);
    for (std::size_t r = 0; r < populated.rows.size(); ++r)
    {
        // With full population the flags no longer blank anything: row 7 still shows stage 1 and
        // "E2".
        EXPECT_EQ(populated.rows[r].cells[0].Text(), std::to_string(r / 4));
        EXPECT_EQ(populated.rows[r].cells[3].Text(), "E" + std::to_string(r % 4 / 2 + 1));
    }
}

TEST(ResultsReport, BlankCellsElementCellsAndValues)
{
    Fixture f;
    const struct
    {
        // Blanks are merged into cells spanning at most 7 columns, with the remainder last: 20
        // becomes 7, 7 and 6. An exact multiple such as 14 must not leave an empty cell behind.
        int count;
        std::vector<int> spans;
    } cases[] = {{20, {7, 7, 6}}, {4, {4}}, {1, {1}}, {14, {7, 7}}};
    for (const auto& c : cases)
    {
        CResultsReport report(f.Source());
        std::string& out = const_cast<std::string&>(report.Output());
        // A bare row with no table opened is enough here, as the parser is expected to yield a
        // table for it.
        CTvtFormat::StartTableRow(out);
        report.AddBlankCells(c.count);
        CTvtFormat::EndTableRow(out);
        std::vector<int> spans;
        const STvtBlock table = FirstTable(CTvtFormat::Parse(out));
        for (const auto& cell : table.rows[0].cells)
        {
            spans.push_back(cell.span);
            EXPECT_EQ(cell.flags, 0x200000u);
        }
        EXPECT_EQ(spans, c.spans) << c.count;
    }
    CResultsReport report(f.Source());
    int row = 0;
    // Raised once for two rows, so the name appears in the first and a space in the second. The
    // "<" in the name must survive the trip through the markup.
    report.m_bNewElement = true;
    report.AddElementCells(3, row, "a<b");
    report.EndRow();
    report.AddElementCells(3, row, "a<b");
    report.EndRow();
    const STvtBlock table = FirstTable(CTvtFormat::Parse(report.Output()));
    EXPECT_EQ(table.rows[0].cells[1].Text(), "a<b");
    EXPECT_EQ(table.rows[1].cells[1].Text(), " ");
    // AddElementCells advances the counter itself; EndRow is not given it.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(report.FormatValue(1.25, 0, Tarvex::Util::CNumFormat(Tarvex::Util::Decimal, 2, 0, true)), "1.25");
}

TEST(ResultsReport, TitlesHistoryAndChecksSections)
{
    Fixture f;
    f.example.data.GetTitles().m_notes = "Check <b>this</b> & that";
    f.example.data.GetTitles().m_jobNumber = "J-42";
    CResultsReport report(f.Source());
    report.m_iItemCode = 39;
    report.BuildOutput();
    STvtDocument doc = CTvtFormat::Parse(report.Output());
    EXPECT_EQ(doc.blocks[0].Text(), "Titles");
    STvtBlock titles = FirstTable(doc);
    ASSERT_EQ(titles.rows.size(), 11u);
    EXPECT_EQ(titles.widths, (std::vector<int>{24, 60}));
    EXPECT_EQ(titles.rows[0].cells[1].Text(), "J-42");
    EXPECT_EQ(titles.rows[8].cells[1].Text(), "Check <b>this</b> & that"); // as typed, not markup
    // The path "/models/box.gnd" is split over the last two rows, file name first and then folder.
    EXPECT_EQ(titles.rows[9].cells[1].Text(), "box.gnd");
    EXPECT_EQ(titles.rows[10].cells[1].Text(), "/models");
    EXPECT_EQ(titles.rows[10].cells[0].flags, 0x100001u);

    report.m_iItemCode = 40;
    // Reusing the report relies on a build replacing the earlier text; otherwise FirstTable would
    // still find the titles.
    report.BuildOutput();
    EXPECT_EQ(FirstTable(CTvtFormat::Parse(report.Output())).rows.size(), 1u); // the header row alone
    f.example.history.AddSession({"bob <x>", "2026-02-01T09:30:00", "2026-02-01T11:45:10", "1.0"});
    report.BuildOutput();
    const STvtBlock history = FirstTable(CTvtFormat::Parse(report.Output()));
    ASSERT_EQ(history.rows.size(), 2u);
    EXPECT_EQ(history.rows[1].cells[0].Text(), "2026-02-01");
    // The time comes from the second timestamp, the session's end, and not from 09:30:00, its
    // start.
    EXPECT_EQ(history.rows[1].cells[1].Text(), "11:45:10");
    EXPECT_EQ(history.rows[1].cells[2].Text(), "bob <x>");
    EXPECT_EQ(history.rows[1].cells[3].Text(), "");

    // Warnings then errors, each numbered from 1 or "None".
    report.m_iItemCode = 51;
    report.BuildOutput();
    doc = CTvtFormat::Parse(report.Output());
    std::vector<std::string> headings;
    for (const STvtBlock& block : doc.blocks)
    {
        if (block.kind == STvtBlock::Heading)
        {
            headings.push_back(block.Text());
        }
        if (block.kind == STvtBlock::Table)
        {
            EXPECT_EQ(block.widths, (std::vector<int>{5, 85}));
            // "None" is a single cell across the row, while a numbered message has two, so a table
            // with just one message still goes on to the numbering check.
            if (block.rows.size() == 1 && block.rows[0].cells.size() == 1)
            {
                EXPECT_EQ(block.rows[0].cells[0].Text(), "None");
                continue;
            }
            for (std::size_t r = 0; r < block.rows.size(); ++r)
            {
                EXPECT_EQ(block.rows[r].cells[0].Text(), std::to_string(r + 1));
            }
        }
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Warnings", "Errors"}));

    // A model with no checks to fail at all.
    GroundelData empty;
    std::vector<std::string> none;
    CResultsReport bare(SReportSource{&empty, nullptr, nullptr, nullptr, {}});
    // Called directly, without BuildOutput, on a source that has a model but no units or history.
    bare.WriteWarnings();
    const STvtBlock warnings = FirstTable(CTvtFormat::Parse(bare.Output()));
    // "None" is expected only when neither the tunnel nor the stage checks report a warning, so
    // the model is asked first.
    if (!empty.TunnelWarnings(none) && !empty.StageWarnings(none))
    {
        ASSERT_EQ(warnings.rows.size(), 1u);
        EXPECT_EQ(warnings.rows[0].cells[0].Text(), "None");
    }
}

TEST(ResultsReport, DropListsTradeListPositionsAndAskBeforeLongOutput)
{
    Fixture f;
    const GroundelData& d = f.example.data;
    // Stages take list positions 0 to all - 1, and "All" takes position all, which the report
    // stores as -1.
    const int all = d.NumStages(true, false);
    CResultsReport report(f.Source());

    std::vector<SDroplistTitle> titles;
    report.m_iItemCode = 53;
    report.GetDroplistTitles(titles);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].title, "Stage");
    report.m_iItemCode = 61;
    report.GetDroplistTitles(titles);
    // Two titles, not three: the call replaces what the vector held from the previous code.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1].title, "Specific Building");
    EXPECT_FALSE(titles[1].dots);

    // "All" both ways is the last position; an out-of-range choice is corrected and applied.
    const int buildings = ElementCountOfCode(d, 61);
    std::vector<int> selections{all, buildings};
    std::vector<std::vector<std::string>> lists;
    ASSERT_TRUE(report.GetDroplistContents(selections, lists));
    EXPECT_EQ(report.m_iStage, -1);
    EXPECT_EQ(report.m_iElement, -1);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].back(), "All");
    EXPECT_EQ(static_cast<int>(lists[0].size()), all + 1);
    EXPECT_EQ(static_cast<int>(lists[1].size()), buildings + 1);
    std::vector<int> back;
    report.GetDroplistSelections(back);
    EXPECT_EQ(back, (std::vector<int>{all, buildings}));
    // Both choices lie outside their lists, one past the end and one negative. Each is reset to 0
    // in the caller's vector as well as in the report.
    selections = {all + 5, -2};
    lists.clear();
    ASSERT_TRUE(report.GetDroplistContents(selections, lists));
    EXPECT_EQ(selections, (std::vector<int>{0, 0}));
    EXPECT_EQ(report.m_iStage, 0);
    // With no buildings the list holds "All" alone, so position 0 already means -1.
    EXPECT_EQ(report.m_iElement, buildings == 0 ? -1 : 0);

    // The question: history rows count whatever the stage; 2000 asks nothing, 2001 asks.
    report.m_iItemCode = 40;
    for (int i = 0; i < 2000; ++i)
    {
        f.example.history.AddSession({"u", "2026-01-01T00:00:00", "", ""});
    }
    Tarvex::TvWin::CScriptedPrompts prompts;
    // Must be in place before the calls that may ask, so that the question reaches the scripted
    // answers.
    Tarvex::TvWin::CPromptScope scope(prompts);
    selections = {all, 0};
    EXPECT_TRUE(report.GetDroplistContents(selections, lists));
    EXPECT_TRUE(prompts.Records().empty());
    f.example.history.AddSession({"u", "2026-01-01T00:00:00", "", ""});
    // A marker value: had the refused call applied its selection, this would become -1.
    report.m_iStage = 1;
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    lists.clear();
    EXPECT_FALSE(report.GetDroplistContents(selections, lists));
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(report.m_iStage, 1);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, "All stages and all elements have been selected for text output of results. "
                                         "Output generation may take a considerable time. \n\nDo you wish to continue?");
    EXPECT_EQ(prompts.Records()[0].style, Tarvex::TvWin::kYesNo | Tarvex::TvWin::kIconWarning);
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    // With one stage chosen, the question names the elements alone; the match is on the start of
    // the text.
    selections = {1, 0};
    EXPECT_TRUE(report.GetDroplistContents(selections, lists));
    EXPECT_EQ(prompts.Records().back().text.rfind("All elements have been", 0), 0u);
    // One stage of a group without elements is never questioned.
    report.m_iItemCode = 36;
    const std::size_t asked = prompts.Records().size();
    selections = {1, 0};
    EXPECT_TRUE(report.GetDroplistContents(selections, lists));
    EXPECT_EQ(prompts.Records().size(), asked);
}

TEST(ResultsReport, TitlesSelectionWidthsAndDisplacementNote)
{
    EXPECT_EQ(ReportViewTitle(36), "All Input Data & Results");
    EXPECT_EQ(ReportViewTitle(42), "Text Output - Input Data");
    EXPECT_EQ(ReportViewTitle(61), "Text Output - Results");

    Fixture f;
    CResultsReport input(f.Source());
    // With both flags false the given 3 and 4 are dropped in favour of -1, meaning everything;
    // with both true, as below, the given stage is kept.
    input.InitialiseSelection(false, false, 3, 4);
    EXPECT_EQ(input.m_iStage, -1);
    EXPECT_EQ(input.m_iElement, -1);
    CResultsReport automation(f.Source());
    automation.InitialiseSelection(true, true, 2, 1);
    EXPECT_TRUE(automation.m_bFullyPopulate);
    EXPECT_EQ(automation.m_iStage, 2);
    EXPECT_FALSE(automation.NeedsPreparingDialog());

    const GroundelData& d = f.example.data;
    CResultsReport report(f.Source());
    report.m_iStage = -1;
    // For all stages the longest name is held between 7 and 39: a longest name of 4 gives 7, one
    // of 50 gives 39.
    EXPECT_EQ(report.StageNameWidth(), std::clamp(d.MaxStageNameLength(), 7, 39));
    report.m_iStage = 1;
    // A single stage has the upper limit but no lower one, so a name of 3 characters gives 3.
    EXPECT_EQ(report.StageNameWidth(), std::min(static_cast<int>(d.GetStageName(1).size()), 39));
    GroundelData empty;
    CResultsReport bare(SReportSource{&empty, nullptr, nullptr, nullptr, {}});
    EXPECT_EQ(bare.GenericBuildingSpanTextWidth(), 45);
    EXPECT_EQ(bare.GenericUtilitySpanTextWidth(), 45);

    // An element of -1 is worded as "each line"; a given number is printed unshifted, so 2 reads
    // "polyline 2". Each note makes four blocks, which puts the second note's matching text at
    // index 6.
    bare.AddDisplacementNote(-1, "line");
    bare.AddDisplacementNote(2, "polyline");
    const STvtDocument doc = CTvtFormat::Parse(bare.Output());
    ASSERT_EQ(doc.blocks.size(), 8u);
    EXPECT_EQ(doc.blocks[1].Text(), "Note: ");
    EXPECT_NE(doc.blocks[2].Text().find("each line"), std::string::npos);
    EXPECT_NE(doc.blocks[6].Text().find("polyline 2"), std::string::npos);
}

TEST(ResultsReport, DispatcherLoopsVisitTheChosenStagesAndElements)
{
    Fixture f;
    const int stages = f.example.data.NumStages(true, false);
    const struct
    {
        int stage;
        int element;
        int visits;
    } cases[] = {{-1, -1, stages * 3}, {-1, 1, stages}, {1, -1, 3}, {1, 2, 1}};
    // The chosen element is a zero-based position, but the callback receives a number from 1:
    // choosing element 1 visits element 2. A choice of -1 runs through the whole count, here three
    // elements for every stage.
    for (const auto& c : cases)
    {
        CResultsReport report(f.Source());
        report.m_iStage = c.stage;
        report.m_iElement = c.element;
        int visits = 0;
        int lastRow = -1;
        report.WriteStageElementTable(
            "Heading", 3, [&] { CTvtFormat::StartTable(const_cast<std::string&>(report.Output()), {0, 0, 0, 0}); },
            [&](int stage, int element, int& row)
            {
                ++visits;
                EXPECT_TRUE(c.stage == -1 || stage == c.stage);
                EXPECT_TRUE(c.element == -1 || element == c.element + 1);
                // The dispatcher must raise this before each visit, since writing the cells uses
                // it up.
                EXPECT_TRUE(report.m_bNewElement);
                report.AddStageAndElementCells(stage, element, row, "n", false, "");
                report.EndRow();
                // The counter belongs to the dispatcher, so its value is copied out to be checked
                // after the table is finished.
                lastRow = row;
            });
        EXPECT_EQ(visits, c.visits) << c.stage << " " << c.element;
        EXPECT_EQ(lastRow, c.visits); // one counter across the table
        const STvtDocument doc = CTvtFormat::Parse(report.Output());
        EXPECT_EQ(doc.blocks.front().Text(), "Heading");
        // The stages share one table, so its rows equal the visits.
        EXPECT_EQ(FirstTable(doc).rows.size(), static_cast<std::size_t>(c.visits));
    }
    CResultsReport report(f.Source());
    report.m_iElement = 1;
    std::vector<int> elements;
    report.WriteElementTable(
        "By element", 4, [] {}, [&](int element, int&) { elements.push_back(element); });
    EXPECT_EQ(elements, (std::vector<int>{2}));
}

// The section writers against the output items: a writer for every row that has a section of
// its own, none for the gatherings or any code without such a row.
TEST(ResultsReport, ASectionWriterForEverySectionRowAndNoOther)
{
    int sections = 0;
    // The sweep starts below zero and runs to 160 to include codes with no output item, for which
    // the lookup gives null and no writer may exist.
    for (int code = -1; code <= 160; ++code)
    {
        const Groundel::SOutputItem* row = Groundel::FindOutputItem(code);
        const bool section = row != nullptr && row->section;
        sections += section ? 1 : 0;
        EXPECT_EQ(CResultsReport::HasSectionWriter(code), section) << code;
    }
    // The loop compares two sources with each other, so a section added to or dropped from both
    // would pass it; this fixed total catches that and must be changed along with them.
    EXPECT_EQ(sections, 45);
    for (int code : {kAllInputAndResults, kAllInput, kAllResults})
    {
        EXPECT_FALSE(CResultsReport::HasSectionWriter(code)) << code;
    }
}
