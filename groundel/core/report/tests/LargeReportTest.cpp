// The all-results report of analysed models of many utilities and buildings: its text against a
// reviewed golden file, whichever way the markup is read, and the build's progress and cancel.

#include "TestPaths.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "groundel/core/report/tests/ReportTestSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace Groundel::Report;
using namespace Groundel::Report::Testing;
namespace fs = std::filesystem;

namespace
{
struct SAnalysed
{
    GroundelData data;
    Tarvex::Data::CUnit units;

    SAnalysed(int count, bool buildings) : data(LargeReportModel(count, buildings))
    {
        Tarvex::GeoGlobal::SetGeoUnitDefaults(units);
        data.ResizeResultsAndSetupTransects();
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        EXPECT_TRUE(Tarvex::GroundelSolver(&data, &preferences, nullptr, {}).Solve());
    }
    SReportSource Source() const { return {&data, &units, nullptr, nullptr, "/models/large.gnd"}; }
};

// All results, all stages and elements, striped and fully populated: as automation exports it.
CResultsReport AllResults(const SReportSource& source)
{
    CResultsReport report(source);
    report.InitialiseSelection(true, true, -1, -1);
    report.m_iItemCode = kAllResults;
    report.m_bUseAltBackColour = true;
    return report;
}

std::string ReadGolden(const std::string& name)
{
    std::ifstream in(fs::path(GROUNDEL_REPORT_GOLDEN_DIR) / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// Every byte of the text stays as reviewed, read whole or piece by piece, in every format.
TEST(LargeReport, AllResultsOfUtilitiesAndBuildingsMatchTheirReviewedText)
{
    for (const bool buildings : {false, true})
    {
        SAnalysed model(buildings ? 1 : 2, buildings);
        CResultsReport report = AllResults(model.Source());
        report.BuildOutput();
        const std::string& markup = report.Output();
        const std::string name = std::string("results-53-") + (buildings ? "buildings" : "utilities") + ".txt";
        const std::string text = Tarvex::ExportTvtMarkup(markup, Tarvex::ETvtExportFormat::Text);
        if (std::getenv("GROUNDEL_UPDATE_GOLDEN") != nullptr)
        {
            std::ofstream(fs::path(GROUNDEL_REPORT_GOLDEN_DIR) / name, std::ios::binary) << text;
        }
        EXPECT_EQ(text, ReadGolden(name)) << name;
        const Tarvex::STvtDocument doc = CTvtFormat::Parse(markup);
        for (const auto format : {Tarvex::ETvtExportFormat::Text, Tarvex::ETvtExportFormat::Csv,
                                  Tarvex::ETvtExportFormat::Html, Tarvex::ETvtExportFormat::Rtf})
        {
            EXPECT_EQ(Tarvex::ExportTvtMarkup(markup, format, "T"), Tarvex::ExportTvt(doc, format, "T"))
                << name << " " << static_cast<int>(format);
        }
    }
}

// The build tells its progress in rows as it goes, leaves the text as it would be without, and
// stops, with nothing left of the text, when the progress says so.
TEST(LargeReport, BuildReportsProgressAndStopsWhenAsked)
{
    SAnalysed model(60, false);
    CResultsReport plain = AllResults(model.Source());
    ASSERT_TRUE(plain.BuildOutput());

    CResultsReport report = AllResults(model.Source());
    std::vector<int> told;
    report.SetProgress(
        [&](int rows)
        {
            told.push_back(rows);
            return true;
        });
    EXPECT_TRUE(report.BuildOutput());
    EXPECT_EQ(report.Output(), plain.Output());
    ASSERT_GE(told.size(), 3u);
    for (std::size_t i = 0; i < told.size(); ++i)
    {
        EXPECT_EQ(told[i], static_cast<int>(i + 1) * CResultsReport::kProgressRows);
    }

    int calls = 0;
    report.SetProgress([&](int) { return ++calls < 2; });
    EXPECT_FALSE(report.BuildOutput());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(report.Output().empty());
    // The next build starts afresh.
    report.SetProgress({});
    EXPECT_TRUE(report.BuildOutput());
    EXPECT_EQ(report.TakeOutput(), plain.Output());
    EXPECT_TRUE(report.Output().empty());
}

// A long report is written in pieces and joined: the text is the same whatever the pieces, a
// stopped build leaves none of them behind, and the output can be read or taken.
TEST(LargeReport, TextDoesNotDependOnThePiecesItIsWrittenIn)
{
    SAnalysed model(60, false);
    CResultsReport plain = AllResults(model.Source());
    ASSERT_TRUE(plain.BuildOutput());
    const std::string& whole = plain.Output();
    ASSERT_GT(whole.size(), 100000u);

    // Every row a piece; pieces of a few rows; one piece and a short tail; exactly one piece.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, whole.size() - 200, whole.size()})
    {
        CResultsReport report = AllResults(model.Source());
        report.SetOutputPieceBytes(bytes);
        ASSERT_TRUE(report.BuildOutput());
        EXPECT_EQ(report.Output(), whole) << bytes;
        EXPECT_EQ(report.TakeOutput(), whole) << bytes;
        EXPECT_TRUE(report.Output().empty()) << bytes;
    }

    // Joining the pieces is told as progress too, a piece at a time, with every row written:
    // a window that waits on the build stays live while a long report is copied together.
    CResultsReport joined = AllResults(model.Source());
    joined.SetOutputPieceBytes(4096);
    std::vector<int> told;
    joined.SetProgress(
        [&](int rows)
        {
            told.push_back(rows);
            return true;
        });
    ASSERT_TRUE(joined.BuildOutput());
    EXPECT_EQ(joined.Output(), whole);
    ASSERT_FALSE(told.empty());
    EXPECT_GE(std::count(told.begin(), told.end(), told.back()), static_cast<long>(whole.size() / 8192));

    CResultsReport report = AllResults(model.Source());
    report.SetOutputPieceBytes(4096);
    int calls = 0;
    report.SetProgress([&](int) { return ++calls < 2; });
    EXPECT_FALSE(report.BuildOutput());
    EXPECT_TRUE(report.Output().empty());
    report.SetProgress({});
    ASSERT_TRUE(report.BuildOutput());
    EXPECT_EQ(report.Output(), whole);
}

// A report handed to a sink a piece at a time gives the bytes of the report held whole, in the
// pieces and in every export format, and a stopped build keeps the file it was written to.
TEST(LargeReport, ReportHandedOverInPiecesWritesTheSameFiles)
{
    SAnalysed model(60, false);
    CResultsReport plain = AllResults(model.Source());
    ASSERT_TRUE(plain.BuildOutput());
    const std::string& whole = plain.Output();

    struct SCollect : Tarvex::ITvtMarkupSink
    {
        std::vector<std::string> pieces;
        void Take(std::string_view piece) override { pieces.emplace_back(piece); }
    };
    const fs::path folder = fs::temp_directory_path() / ("large-report-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto read = [](const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Every row a piece; a few rows; the size the report uses.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, CResultsReport::kSinkPieceBytes})
    {
        CResultsReport report = AllResults(model.Source());
        report.SetSinkPieceBytes(bytes);
        SCollect collect;
        ASSERT_TRUE(report.BuildOutput(collect));
        EXPECT_TRUE(report.Output().empty());
        std::string joined;
        for (const std::string& piece : collect.pieces)
        {
            EXPECT_EQ(piece.back(), '\n');
            joined += piece;
        }
        EXPECT_EQ(joined, whole) << bytes;
        EXPECT_EQ(collect.pieces.size() > 1, bytes < whole.size()) << bytes;

        for (const char* extension : {".txt", ".csv", ".html", ".rtf"})
        {
            const fs::path held = folder / (std::string("held") + extension);
            const fs::path streamed = folder / (std::string("streamed") + extension);
            ASSERT_TRUE(Tarvex::ExportTvtFile(whole, held, "T").ok);
            ASSERT_TRUE(Tarvex::ExportTvtFileFrom([&](Tarvex::ITvtMarkupSink& sink) { return report.BuildOutput(sink); },
                                                  streamed, "T")
                            .ok);
            EXPECT_EQ(read(streamed), read(held)) << bytes << extension;
        }
    }

    const fs::path kept = folder / "kept.txt";
    std::ofstream(kept, std::ios::binary) << "old";
    CResultsReport report = AllResults(model.Source());
    report.SetSinkPieceBytes(4096);
    int calls = 0;
    report.SetProgress([&](int) { return ++calls < 2; });
    const Tarvex::STvtExportResult stopped =
        Tarvex::ExportTvtFileFrom([&](Tarvex::ITvtMarkupSink& sink) { return report.BuildOutput(sink); }, kept);
    EXPECT_FALSE(stopped.ok);
    EXPECT_NE(stopped.message.find("was stopped"), std::string::npos) << stopped.message;
    EXPECT_EQ(read(kept), "old");
    fs::remove_all(folder);
}
