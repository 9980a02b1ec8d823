#include "tvutil/format/TvtExport.h"
#include "TestPaths.h"
#include "tvutil/format/TvtFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tarvex;

namespace
{
std::filesystem::path DataDir()
{
    return TVUTIL_TEST_DATA;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small report: heading, a name with markup characters, a list, and a table with a header
// row, a shaded row, a spanning message, a Greek letter and a value wider than its column.
std::string SampleMarkup()
{
    std::string out;
    CTvtFormat::AddHeader(out, "Titles & <Notes>", 1);
    CTvtFormat::AddBlankLine(out);
    CTvtFormat::AddString(out, "Job \"A\", <b>not bold</b>");
    CTvtFormat::AddList(out, "Note: ");
    CTvtFormat::StartTable(out, {4, 0, 6});
    CTvtFormat::StartTableRow(out);
    CTvtFormat::AddTableHeader(out, "No.", 0x400001);
    CTvtFormat::AddTableHeader(out, CTvtFormat::Markup("<symbol>d</symbol>x"), 0x400001);
    CTvtFormat::AddTableHeader(out, "Value", 0x400001);
    CTvtFormat::EndTableRow(out);
    CTvtFormat::StartTableRow(out);
    CTvtFormat::AddTableData(out, "1", 0x100000);
    CTvtFormat::AddTableData(out, "a,b", 0);
    CTvtFormat::AddTableData(out, "12.5", 0x200000);
    CTvtFormat::EndTableRow(out);
    CTvtFormat::StartShadedRow(out);
    CTvtFormat::StartTableRow(out);
    CTvtFormat::AddTableData(out, "2", 0x100000);
    CTvtFormat::AddTableData(out, "a long message that spans", 0x600000, 2);
    CTvtFormat::EndShadedRow(out);
    CTvtFormat::EndTableRow(out);
    CTvtFormat::EndTable(out);
    return out;
}
} // namespace

TEST(TvtFormat, BuilderEscapesTextAndParsesBackToTheModel)
{
    const STvtDocument doc = CTvtFormat::Parse(SampleMarkup());
    ASSERT_EQ(doc.blocks.size(), 5u);
    EXPECT_EQ(doc.blocks[0].kind, STvtBlock::Heading);
    EXPECT_EQ(doc.blocks[0].Text(), "Titles & <Notes>");
    EXPECT_EQ(doc.blocks[1].kind, STvtBlock::Blank);
    EXPECT_EQ(doc.blocks[2].Text(), "Job \"A\", <b>not bold</b>");
    EXPECT_FALSE(doc.blocks[2].runs.front().bold);
    EXPECT_EQ(doc.blocks[3].kind, STvtBlock::ListItem);
    const STvtBlock& table = doc.blocks[4];
    ASSERT_EQ(table.kind, STvtBlock::Table);
    EXPECT_EQ(table.widths, (std::vector<int>{4, 0, 6}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_TRUE(table.rows[0].cells[0].header);
    EXPECT_EQ(table.rows[0].cells[1].Text(), "\u03B4x");
    EXPECT_FALSE(table.rows[1].shaded);
    EXPECT_TRUE(table.rows[2].shaded);
    EXPECT_EQ(table.rows[2].cells[1].span, 2);
    EXPECT_EQ(table.rows[2].cells[1].flags, 0x600000u);
    EXPECT_EQ(table.rows[1].cells[2].Style().align, STvtCellStyle::Right);
    EXPECT_EQ(table.rows[1].cells[0].Style().align, STvtCellStyle::Left);
    EXPECT_TRUE(table.rows[0].cells[0].Style().bold);
}

TEST(TvtFormat, MalformedMarkupStillReads)
{
    // A cell outside any row opens one; a row longer than its widths widens the table; widths
    // left out are automatic; "<" that opens nothing is text.
    STvtDocument doc = CTvtFormat::Parse("<table widths=\"5\"><td>a</td><td s=\"3\">b</td></table>x<y");
    ASSERT_EQ(doc.blocks.size(), 2u);
    EXPECT_EQ(doc.blocks[0].widths, (std::vector<int>{5, 0, 0, 0}));
    ASSERT_EQ(doc.blocks[0].rows.size(), 1u);
    EXPECT_EQ(doc.blocks[0].rows[0].cells.size(), 2u);
    EXPECT_EQ(doc.blocks[1].Text(), "x<y");

    doc = CTvtFormat::Parse("<td s=\"-4\" f=\"zz\">a<table widths=\"-3,x,\">");
    EXPECT_EQ(doc.blocks[0].rows[0].cells[0].span, 1);
    EXPECT_EQ(doc.blocks[1].widths, (std::vector<int>{0, 0, 0}));

    // The older line form: tabs split cells, colours end with </colors>.
    doc = CTvtFormat::Parse("Name\t<b>Value</b>\n<red>x\t1</colors>\n\nplain");
    ASSERT_EQ(doc.blocks.size(), 3u);
    ASSERT_EQ(doc.blocks[0].rows.size(), 2u);
    EXPECT_TRUE(doc.blocks[0].rows[0].cells[1].runs[0].bold);
    EXPECT_EQ(doc.blocks[0].rows[1].cells[1].runs[0].colour, "red");
    EXPECT_EQ(doc.blocks[1].kind, STvtBlock::Blank);
    EXPECT_EQ(doc.blocks[2].Text(), "plain");
}

TEST(TvtFormat, BlankLineInsideATableIsAnEmptyRowOfIt)
{
    // Report tables put a blank line under their header rows: the rows below stay in the table.
    std::string out;
    CTvtFormat::StartTable(out, {3, 8});
    CTvtFormat::StartTableRow(out);
    CTvtFormat::AddTableHeader(out, "Ref.", 0x400001);
    CTvtFormat::EndTableRow(out);
    CTvtFormat::AddBlankLine(out);
    CTvtFormat::StartTableRow(out);
    CTvtFormat::AddTableData(out, "1", 0);
    CTvtFormat::AddTableData(out, "a\x01" "b\x7f", 0); // control characters show as blanks
    CTvtFormat::EndTableRow(out);
    CTvtFormat::EndTable(out);
    CTvtFormat::AddBlankLine(out);
    const STvtDocument doc = CTvtFormat::Parse(out);
    ASSERT_EQ(doc.blocks.size(), 2u);
    ASSERT_EQ(doc.blocks[0].rows.size(), 3u);
    EXPECT_TRUE(doc.blocks[0].rows[1].cells.empty());
    EXPECT_EQ(doc.blocks[0].rows[2].cells[1].Text(), "a b ");
    EXPECT_EQ(doc.blocks[1].kind, STvtBlock::Blank);
    EXPECT_EQ(ExportTvtRtf(doc).find("\\trowd\\trgaph60\n\\row"), std::string::npos);
}

TEST(TvtExport, FormatsMatchTheirGoldenFiles)
{
    const STvtDocument doc = CTvtFormat::Parse(SampleMarkup());
    struct Case
    {
        ETvtExportFormat format;
        const char* file;
    };
    for (const Case& c : {Case{ETvtExportFormat::Text, "sample.txt"}, Case{ETvtExportFormat::Csv, "sample.csv"},
                          Case{ETvtExportFormat::Rtf, "sample.rtf"}, Case{ETvtExportFormat::Html, "sample.html"}})
    {
        const std::string produced = ExportTvt(doc, c.format, "Report");
        if (std::getenv("TVT_WRITE_GOLDEN"))
        {
            std::ofstream(DataDir() / c.file, std::ios::binary) << produced;
        }
        EXPECT_EQ(produced, ReadFile(DataDir() / c.file)) << c.file;
        EXPECT_EQ(ExportTvtMarkup(SampleMarkup(), c.format, "Report"), produced) << c.file;
    }
}

// The exports read the markup piece by piece (a report can be hundreds of megabytes): every
// format must come out as from the whole document, also where a line of tabs joins the implicit
// table above it, a blank line sits inside a table, or a row outgrows its table.
TEST(TvtExport, MarkupReadPieceByPieceGivesTheBytesOfTheWholeDocument)
{
    const std::string markups[] = {
        SampleMarkup(),
        "<table widths=\"5\"><td>a</td><td s=\"3\">b</td></table>x<y",
        "<td s=\"-4\" f=\"zz\">a<table widths=\"-3,x,\">",
        "Name\t<b>Value</b>\n<red>x\t1</colors>\n\nplain",
        "a\tb\nc\td\te\n<p>between</p>\nf\tg\n<li>one</li>\n<li>two</li>\n<table widths=\"2,2\"><tr><td>1</td>"
        "</tr>\n<br>\n<backcolor><tr><td s=\"2\">a wide message</td></tr></backcolor>\n</table>\n<h2>end</h2>",
        "",
        "<table widths=\"3\"></table><table widths=\"4\"><tr></tr></table>",
    };
    for (const std::string& markup : markups)
    {
        const STvtDocument doc = CTvtFormat::Parse(markup);
        for (const ETvtExportFormat format :
             {ETvtExportFormat::Text, ETvtExportFormat::Csv, ETvtExportFormat::Html, ETvtExportFormat::Rtf})
        {
            EXPECT_EQ(ExportTvtMarkup(markup, format, "T"), ExportTvt(doc, format, "T"))
                << markup << " as " << static_cast<int>(format);
        }
    }
}

TEST(TvtExport, TextNeverCutsACellAndCsvQuotes)
{
    const std::string text = ExportTvtText(CTvtFormat::Parse(SampleMarkup()));
    EXPECT_NE(text.find("a long message that spans"), std::string::npos);
    EXPECT_NE(text.find("\u03B4x"), std::string::npos);
    const std::string csv = ExportTvtCsv(CTvtFormat::Parse(SampleMarkup()));
    EXPECT_NE(csv.find("1,\"a,b\",12.5\r\n"), std::string::npos);
    EXPECT_NE(csv.find("2,a long message that spans,\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\"Job \"\"A\"\", <b>not bold</b>\""), std::string::npos);
}

TEST(TvtExport, HtmlReadsBackAsWellFormedTables)
{
    const std::string html = ExportTvtHtml(CTvtFormat::Parse(SampleMarkup()), "R & D");
    pugi::xml_document xml;
    // Without the doctype line it is XML: every tag closed, every text escaped.
    const pugi::xml_parse_result parsed = xml.load_string(html.substr(html.find('\n') + 1).c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    EXPECT_STREQ(xml.select_node("/html/head/title").node().child_value(), "R & D");
    EXPECT_STREQ(xml.select_node("/html/body/h1").node().child_value(), "Titles & <Notes>");
    EXPECT_STREQ(xml.select_node("/html/body/p").node().child_value(), "Job \"A\", <b>not bold</b>");
    const pugi::xpath_node_set rows = xml.select_nodes("/html/body/table/tr");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[2].node().attribute("class").value(), "alt");
    EXPECT_STREQ(rows[2].node().child("td").next_sibling("td").attribute("colspan").value(), "2");
    EXPECT_STREQ(rows[0].node().child("th").next_sibling("th").child_value(), "\u03B4x");
}

TEST(TvtExport, FileChecksPathAndKeepsTheOldFileOnFailure)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tvtexport-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string markup = SampleMarkup();

    EXPECT_FALSE(ExportTvtFile(markup, "relative.txt").ok);
    const STvtExportResult unknown = ExportTvtFile(markup, dir / "report.doc");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.message.find("unknown type"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "report.doc"));

    for (const char* name : {"r.TXT", "r.csv", "r.html", "r.rtf"})
    {
        EXPECT_TRUE(ExportTvtFile(markup, dir / name).ok) << name;
    }
    EXPECT_EQ(ReadFile(dir / "r.TXT"), ExportTvtText(CTvtFormat::Parse(markup)));

    if (geteuid() != 0)
    {
        const auto locked = dir / "locked";
        std::filesystem::create_directories(locked);
        std::ofstream(locked / "old.txt") << "old";
        chmod(locked.c_str(), 0500);
        const STvtExportResult denied = ExportTvtFile(markup, locked / "old.txt");
        chmod(locked.c_str(), 0700);
        EXPECT_FALSE(denied.ok);
        EXPECT_FALSE(denied.message.empty());
        EXPECT_EQ(ReadFile(locked / "old.txt"), "old");
    }
    std::filesystem::remove_all(dir);
}

// A long export goes to its file piece by piece: the file holds the same bytes as the text in
// memory, and a write that fails part way (a file-size limit in a child process, as a full disk
// would) leaves the old file and no piece of the new one.
TEST(TvtExport, LongFileIsWrittenInPiecesAndAFailedPieceKeepsTheOldFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tvtexport-long-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string markup;
    while (markup.size() < (6u << 20))
    {
        markup += SampleMarkup();
    }
    const std::filesystem::path target = dir / "report.txt";
    ASSERT_TRUE(ExportTvtFile(markup, target).ok);
    const std::string text = ExportTvtMarkup(markup, ETvtExportFormat::Text);
    ASSERT_GT(text.size(), 2u << 20); // several pieces
    EXPECT_EQ(ReadFile(target), text);

    std::ofstream(target, std::ios::trunc) << "old";
    const pid_t child = fork();
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1u << 20, 1u << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const STvtExportResult result = ExportTvtFile(markup, target);
        std::_Exit(!result.ok && result.message.find("write failed") != std::string::npos ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the failed write was not reported";
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // Each piece is told as it is written, up to the whole; stopped after the first, the
    // export keeps the old file, leaves nothing beside it and has nothing to tell the user.
    std::vector<std::size_t> told;
    ASSERT_TRUE(ExportTvtFile(markup, target, "", [&](std::size_t bytes) { return told.push_back(bytes), true; }).ok);
    ASSERT_GE(told.size(), 3u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), text.size());
    std::ofstream(target, std::ios::trunc) << "old";
    int pieces = 0;
    const STvtExportResult stopped = ExportTvtFile(markup, target, "", [&](std::size_t) { return ++pieces < 1; });
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.message.empty()) << stopped.message;
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

// Markup handed over a line at a time, as a report is written, makes the file the whole markup
// makes, in every format: tables whose rows come in many pieces, implicit tables of tab-split
// lines, a table right at the end. A failed write still ends the export and keeps the old file.
TEST(TvtExport, MarkupHandedOverInPiecesWritesTheFileOfTheWhole)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tvtexport-pieces-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string manyTables;
    while (manyTables.size() < (3u << 20))
    {
        manyTables += SampleMarkup() + "\n";
    }
    std::string oneLongTable = "<h1>Long</h1>\n<table widths=\"3,0\">\n";
    for (int row = 0; row < 20000; ++row)
    {
        oneLongTable += "<tr><td>" + std::to_string(row) + "</td><td f=\"0x200000\">" + std::string(row % 37, 'x') +
                        "</td></tr>\n";
    }
    oneLongTable += "</table>\n<p>after</p>\n";
    const std::string markups[] = {
        manyTables,
        oneLongTable,
        "a\tb\nc\td\te\n<p>between</p>\nf\tg\n<li>one</li>\n<li>two</li>\n<table widths=\"2,2\"><tr><td>1</td>"
        "</tr>\n<br>\n<backcolor><tr><td s=\"2\">a wide message</td></tr></backcolor>\n</table>\n<h2>end</h2>\n",
        "Name\t<b>Value</b>\n<red>x\t1</colors>\n\nplain\n<table widths=\"4\">\n<tr><td>last</td></tr>\n",
    };
    auto byLines = [](const std::string& markup)
    {
        return [&markup](ITvtMarkupSink& sink)
        {
            for (std::size_t at = 0; at < markup.size();)
            {
                const std::size_t end = std::min(markup.find('\n', at), markup.size() - 1) + 1;
                sink.Take(std::string_view(markup).substr(at, end - at));
                at = end;
            }
            return true;
        };
    };
    for (const std::string& markup : markups)
    {
        for (const char* name : {"r.txt", "r.csv", "r.html", "r.rtf"})
        {
            ASSERT_TRUE(ExportTvtFileFrom(byLines(markup), dir / name, "T").ok) << name;
            EXPECT_EQ(ReadFile(dir / name), ExportTvtMarkup(markup, TvtExportFormatOf(name), "T"))
                << name << " of " << markup.substr(0, 60);
        }
    }

    const std::filesystem::path target = dir / "r.txt";
    std::ofstream(target, std::ios::trunc) << "old";
    EXPECT_FALSE(ExportTvtFileFrom([](ITvtMarkupSink& sink) { sink.Take("<p>half</p>\n"); return false; }, target).ok);
    EXPECT_EQ(ReadFile(target), "old");
    const pid_t child = fork();
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1u << 20, 1u << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const STvtExportResult result = ExportTvtFileFrom(byLines(manyTables), target);
        std::_Exit(!result.ok && result.message.find("write failed") != std::string::npos ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the failed write was not reported";
    EXPECT_EQ(ReadFile(target), "old");
    std::filesystem::remove_all(dir);
}
