/*
 * Checks how chart files are named and placed, and runs the bulk chart export and the building
 * damage images without a display. A fake image target is handed to the exporters through their
 * target factory; it logs each drawing with its selection and writes tiny files, which the tests
 * compare with the expected names, the returned counts and the messages. Most runs use one
 * analysed station box that is built once and shared, so whatever a test changes in it or in the
 * global run mode has to be put back. Tests of combined segments use an altered copy instead.
 */
#include "groundel/testsupport/ExportTestSupport.h"
#include "groundel/testsupport/AnalysedStationBox.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ChartPaths.h"
#include "groundel/core/export/ExporterCharts.h"

#include <map>

namespace
{
using namespace Groundel::Export;
using Groundel::Charts::ChartSelection;
using ExportTest::CScratch;
using ExportTest::Tree;
namespace fs = std::filesystem;
namespace TvWin = Tarvex::TvWin;

// Records every drawing and writes an empty file, except where told to fail.
class CFakeTarget : public IChartImageTarget
{
public:
    // Kept outside the target, because the exporter owns the target it gets from the factory and
    // the test reads the log after the run. One entry is added to drawn and to selections for each
    // drawing, so equal positions belong together.
    struct SLog
    {
        bool initialised = false;
        bool released = false;
        int kind = -1;
        std::vector<int> drawn; // chart codes
        std::vector<ChartSelection> selections;
        // Every attempt with its extension, including those that were told to fail.
        std::vector<fs::path> writes;
    };
    CFakeTarget(SLog& log, std::function<bool(const fs::path&)> fails, bool surface)
        : m_log(log), m_fails(std::move(fails)), m_surface(surface)
    {
    }
    // Has to come before WriteImage, which takes the file extension from the kind stored here.
    // Returning false plays the part of a drawing surface that could not be made.
    bool Initialise(int kind, int, int) override
    {
        m_log.initialised = true;
        m_log.kind = kind;
        return m_surface;
    }
    void Draw(Groundel::Charts::CResultsChart& chart) override
    {
        m_log.drawn.push_back(chart.Code());
        m_log.selections.push_back(chart.Selection());
    }
    bool WriteImage(const fs::path& path) override
    {
        // The exporter passes a path without extension; the kind decides it, for example .wmf for
        // kind 2.
        const fs::path file = WithImageExtension(path, m_log.kind);
        m_log.writes.push_back(file);
        // An empty function means that no write fails, so tests may pass nullptr for it.
        if (m_fails && m_fails(file))
        {
            return false;
        }
        // Opening a stream creates no folders. The file therefore appears only if the exporter has
        // made its folders first, and the tests that compare counts with the files on disk depend
        // on that.
        std::ofstream(file, std::ios::binary) << "x";
        return true;
    }
    void Release() override { m_log.released = true; }

private:
    SLog& m_log;
    std::function<bool(const fs::path&)> m_fails;
    bool m_surface;
};

class CProgress : public IChartExportProgress
{
public:
    void Start(int steps) override { range = steps; }
    void SetMessage(const std::string& text) override { lines.push_back(text); }
    void StepIt() override { ++steps; }
    // Stays at -1 if Start is never called, which tells such a run from one with 0 steps.
    int range = -1;
    int steps = 0;
    std::vector<std::string> lines;
};

// The station box, analysed, with its export document.
class CAnalysed : public ExportTest::CAnalysedStationBox
{
public:
    // The record points into this object and names it as the chart document, so the object must
    // stay where it is for as long as the record is used.
    CAnalysed() { source = {&example.data, &example.units, "/models/station-box.gnd", "station-box", this}; }
    SExportDocument source;
};

// Built on first use and then shared by all tests in the program, so that the analysis is done
// once. A change made through the reference is seen by later tests.
CAnalysed& AnalysedModel()
{
    static CAnalysed model;
    return model;
}

// A copy of the analysed station box in which, at the base model and the first offset, the
// specific building and the generic building's first transect have two segments of which the
// second continues a combination (category 2), and one combined segment (category 3).
class CCombinedModel : public Groundel::Charts::IChartDocument
{
public:
    // Model and units are copied before anything is altered, so the shared station box keeps its
    // own results.
    CCombinedModel() : data(AnalysedModel().example.data), units(AnalysedModel().example.units)
    {
        CBuildingDamageResult first, second, combined;
        first.SetStart(0.0);
        first.SetEnd(5.0);
        second.SetStart(5.0);
        second.SetEnd(10.0);
        // The first segment keeps the default flag and so starts the combination; clearing it here
        // makes 5 to 10 a continuation of 0 to 5. Together they are the combined segment 0 to 10.
        second.SetStartOfCombinedSegment(false);
        second.SetDamageCategory(2);
        combined.SetStart(0.0);
        combined.SetEnd(10.0);
        combined.SetDamageCategory(3);
        CSpecificBuilding& specific = data.GetSpecificBuilding(1);
        // Stage and offset are counted from 0, while buildings and transects are numbered from 1.
        // The flag chooses between the list of uncombined segments and the list of combined ones,
        // which are stored apart.
        specific.SetBuildingDamageResults(0, false, 0, {first, second});
        specific.SetBuildingDamageResults(0, true, 0, {combined});
        CGenericBuilding& generic = data.GetGenericBuilding(1);
        // Each h has its own result lists. All of them are replaced, or some of the interaction
        // charts would still show the segments of the station box.
        for (int h = 0; h < generic.NumLOverH(); ++h)
        {
            generic.GetTransect(1).SetBuildingDamageResults(0, false, 0, h, {first, second});
            generic.GetTransect(1).SetBuildingDamageResults(0, true, 0, h, {combined});
        }
        // Points to the copies in this object and not to the shared model, so an export sees the
        // altered segments.
        source = {&data, &units, "/models/station-box.gnd", "station-box", this};
    }
    const GroundelData& ChartModel() const override { return data; }
    const Tarvex::Data::CUnit& ChartUnits() const override { return units; }
    Groundel::Charts::PendingChartSelection& PendingChart() override { return pending; }

    GroundelData data;
    Tarvex::Data::CUnit units;
    Groundel::Charts::PendingChartSelection pending;
    SExportDocument source;
};

// The settings of one run, followed by what the run leaves behind. Log, progress and prompts are
// not cleared between runs, so each run takes a fresh object.
struct SChartRun
{
    std::set<int> codes;
    ChartExportPathOptions paths = ChartExportPathOptions::Deep(true);
    Groundel::Charts::ChartExportFilter filter;
    // -1 asks for all stages; any other value is a single stage index counted from 0.
    int stage = -1;
    int kind = 0;
    int width = 1000, height = 500;
    std::function<bool(const fs::path&)> fails;
    bool surface = true;

    CFakeTarget::SLog log;
    CProgress progress;
    TvWin::CScriptedPrompts prompts;

    SChartExportResult Export(const std::string& folder)
    {
        // The scripted prompts take the messages for as long as this scope lives, so it has to be
        // opened before the run.
        TvWin::CPromptScope scope(prompts);
        // The exporter keeps only pointers to the codes, paths and filter. They are members of
        // this object and so outlive it.
        CExporterCharts exporter(&AnalysedModel().source, &codes, &paths, &filter);
        exporter.m_iStage = stage;
        exporter.m_iImageType = kind;
        exporter.m_size = {width, height};
        exporter.m_pProgress = &progress;
        exporter.m_makeTarget = [this] { return std::make_unique<CFakeTarget>(log, fails, surface); };
        return exporter.Run(folder);
    }
};

std::vector<std::string> Files(const fs::path& root)
{
    std::vector<std::string> files;
    for (const std::string& entry : Tree(root))
    {
        // Tree lists folders too, marked by a closing slash; only the files are kept.
        if (entry.back() != '/')
        {
            files.push_back(entry);
        }
    }
    return files;
}

} // namespace

TEST(ChartPaths, FoldersAndFileNamesFollowTheSwitches)
{
    struct SCase
    {
        // Numbers of the switches that are on; all others stay off.
        std::vector<int> on;
        SChartPathParts parts;
        std::string expected;
    };
    const SChartPathParts block{2, "Stage B", 108, 3, "Block, East - Main", "Specific Building - Damage Interaction Chart",
                                " O1 CS4"};
    // A folder called ".." would lead out of the export folder, so such a name is written as an
    // underscore.
    const SChartPathParts dots{0, "..", 113, 1, "..", "Generic Building - Displacement by Building Chart", " O1"};
    // Slashes in a name would open extra folders. Both kinds become "#", so a/b\c gives a#b#c, and
    // a comma becomes an underscore.
    const SChartPathParts slashes{1, "a/b\\c", 103, 4, "x,y", "Displacement Line - Displacement Chart", ""};
    // Switches 1 to 3 put code, index and name of the stage into a folder, and 5 to 7 do the same
    // for the object; 9 to 13 go into the file name. Switch 8 adds the folder BB for chart 113 but
    // nothing for chart 103.
    const std::vector<SCase> cases = {
        {{0, 1, 2, 3, 5, 6, 7}, block,
         "R/Charts/ST2 - Stage B/SB3 - Block_ East - Main/Specific Building - Damage Interaction Chart O1 CS4"},
        {{}, block, "R/Specific Building - Damage Interaction Chart O1 CS4"},
        {{2}, {0, "Base", 103, 1, "L", "T", ""}, "R/0/T"},
        {{3, 7}, dots, "R/_/_/Generic Building - Displacement by Building Chart O1"},
        {{8}, dots, "R/BB/Generic Building - Displacement by Building Chart O1"},
        {{8}, slashes, "R/Displacement Line - Displacement Chart"},
        {{3, 13}, slashes, "R/a#b#c/x_y - Displacement Line - Displacement Chart"},
        {{9, 10, 11, 12}, slashes, "R/ST1 DL4 Displacement Line - Displacement Chart"},
        {{4, 5}, slashes, "R/DL/DL/Displacement Line - Displacement Chart"},
    };
    for (const SCase& c : cases)
    {
        ChartExportPathOptions options;
        for (int n : c.on)
        {
            options[n] = true;
        }
        // generic_string gives forward slashes on every platform, so one expected text serves all.
        EXPECT_EQ(ComposeChartPath(options, c.parts).Under("R").generic_string(), c.expected) << c.expected;
    }
    // Selections count from 0 and tags from 1: transect 1, offset 0, h 2 and segment 0 give T2 O1
    // H3 US1. An index of -1 drops its tag, or for the segment just the number, as in the CS of
    // the next line.
    EXPECT_EQ(ChartTags(112, {0, 0, 1, 0, 2, false, 0, true}), " T2 O1 H3 US1");
    EXPECT_EQ(ChartTags(107, {0, 0, -1, 1, -1, true, -1, true}), " O2 CS");
    EXPECT_EQ(ChartTags(146, {}), "");
    // By-building charts: the uncombined name is plain, the combined one is told apart.
    const std::vector<std::pair<ChartSelection, std::string>> byBuilding = {
        {{0, 0, -1, 0, -1, false, -1, true}, " O1"},
        {{0, 0, 2, 1, 1, true, 3, true}, " O2 CS"},
    };
    // By-building charts cover all transects, so transect, h and segment are left out even when
    // the selection holds them: 2, 1 and 3 in the second case leave no trace in " O2 CS".
    for (const auto& [selection, tags] : byBuilding)
    {
        EXPECT_EQ(ChartTags(113, selection), tags);
        EXPECT_EQ(ChartTags(114, selection), tags);
    }
}

TEST(ChartPaths, SampleOfTheFilePathsDialog)
{
    // The sample always shows the same chart. The flat layout carries everything in the file name,
    // the deep one spreads it over folders, and the flag of Deep adds one more level, here BT.
    const std::string flat = SamplePathText(ChartExportPathOptions::Flat(), "/out", ".jpg");
    EXPECT_EQ(flat, "Sample file path: /out/ST0 GB7 High Street - Building Damage Interaction T4 O2 H2 US4.jpg");
    EXPECT_EQ(SamplePathText(ChartExportPathOptions::Deep(false), "/out", ".bmp"),
              "Sample file path: /out/Charts/ST0/GB/GB7/GB7 High Street - Building Damage Interaction T4 O2 H2 US4.bmp");
    EXPECT_EQ(SamplePathText(ChartExportPathOptions::Deep(true), "/out", ".wmf"),
              "Sample file path: /out/Charts/ST0/GB/GB7/BT/GB7 High Street - Building Damage Interaction T4 O2 H2 US4.wmf");
}

TEST(ChartPaths, AllStagesMustBeToldApart)
{
    ChartExportPathOptions options;
    // The stage code by itself gives the same "ST" for every stage, so files of a later stage
    // would replace those of an earlier one. An index in the folder or in the file name tells them
    // apart.
    options.bStageCode = true;
    EXPECT_FALSE(StagesTold(options, -1));
    EXPECT_TRUE(StagesTold(options, 2)); // one stage needs no index
    options.bFileStageIndex = true;
    EXPECT_TRUE(StagesTold(options, -1));
    ChartExportPathOptions name;
    name.bStageName = true;
    EXPECT_TRUE(StagesTold(name, -1));
    name.bStageCode = true; // the code asks for the index: the name alone no longer serves
    EXPECT_FALSE(StagesTold(name, -1));
    EXPECT_FALSE(StagesTold(ChartExportPathOptions{}, -1));
    EXPECT_TRUE(StagesTold(ChartExportPathOptions::Flat(), -1));
    EXPECT_TRUE(StagesTold(ChartExportPathOptions::Deep(false), -1));
}

TEST(ChartPaths, FamiliesAndFactoryCodes)
{
    const std::vector<std::pair<int, int>> families = {{7, 103}, {8, 104}, {20, 108}, {22, 110}, {27, 124},
                                                       {28, 136}, {30, 146}};
    for (const auto& [module, code] : families)
    {
        EXPECT_TRUE(AnyChartOfKindSelected({code}, module)) << module;
        // These codes lie between the families and belong to none of them, so they must not make
        // any module count as chosen.
        EXPECT_FALSE(AnyChartOfKindSelected({105, 106, 109, 115, 125, 145}, module)) << module;
    }
    // Module 9 has no chart family, so even a valid chart code does not select it.
    EXPECT_FALSE(AnyChartOfKindSelected({103}, 9));
    int charts = 0;
    for (int code = 101; code <= 149; ++code)
    {
        charts += FactoryHasChart(code) ? 1 : 0;
    }
    EXPECT_EQ(charts, 38);
    EXPECT_FALSE(FactoryHasChart(105));
    // 136 counts as a chosen kind for module 28 above although no chart can be made for it; a run
    // with this code alone has to cope with that.
    EXPECT_FALSE(FactoryHasChart(136));
    EXPECT_TRUE(AnyGenericKind({103, 127}));
    EXPECT_FALSE(AnyGenericKind({103, 107, 146}));
}

TEST(ChartExportRun, EveryStageAndObjectOnceWithItsProgress)
{
    // Without a solved model there would be no results to draw, and the checks below would say
    // nothing about the export.
    ASSERT_TRUE(AnalysedModel().solved);
    CScratch scratch("run-all");
    SChartRun run;
    // Includes codes for which no chart exists. The run has to pass over them without drawing or
    // counting a failure.
    for (int code = 101; code <= 149; ++code)
    {
        run.codes.insert(code);
    }
    const SChartExportResult result = run.Export(scratch.Root().string());
    ASSERT_TRUE(result.accepted);
    const GroundelData& data = AnalysedModel().example.data;
    const int stages = data.NumStages(true, false);
    EXPECT_EQ(stages, 5);
    // 3 lines, no polyline, one each of the other five kinds.
    EXPECT_EQ(run.progress.range, stages * (3 + 0 + 1 + 1 + 1 + 1 + 1));
    // Steps count objects and not charts: 5 stages times 8 objects make 40, and the bar reaches
    // its end even where an object has nothing to draw.
    EXPECT_EQ(run.progress.steps, run.progress.range);
    const std::vector<std::string> files = Files(scratch.Root());
    // Each chart has a path of its own in this layout, so the number of files on disk must equal
    // the count of written ones.
    EXPECT_EQ(result.written, static_cast<int>(files.size()));
    EXPECT_EQ(result.failed, 0);
    EXPECT_GT(result.written, 0);
    EXPECT_TRUE(run.log.released);
    EXPECT_EQ(std::count(run.log.drawn.begin(), run.log.drawn.end(), 105), 0);
    EXPECT_EQ(std::count(run.log.drawn.begin(), run.log.drawn.end(), 136), 0);
    for (int stage = 0; stage < stages; ++stage)
    {
        const std::string folder = "Charts/ST" + std::to_string(stage) + "/";
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f.rfind(folder, 0) == 0; }))
            << folder;
    }
    const CSpecificUtility& main = data.GetSpecificUtility(1);
    // Stages appear in the message with their index from 0, so the last of the five is Stage 4.
    EXPECT_NE(std::find(run.progress.lines.begin(), run.progress.lines.end(),
                        "Exporting charts for Stage 4, Specific Utility 1 \"Water main - " + main.GetSubUtilityName() + "\""),
              run.progress.lines.end());
    EXPECT_NE(std::find(run.progress.lines.begin(), run.progress.lines.end(),
                        "Exporting charts for Stage 0, Displacement Line 2 \"Station Road terrace\""),
              run.progress.lines.end());
    EXPECT_EQ(run.prompts.MessageTexts(),
              std::vector<std::string>{std::to_string(result.written) + " charts exported successfully"});
}

TEST(ChartExportRun, OnlyTheChosenKindsAreWritten)
{
    {
        CScratch scratch("run-113");
        SChartRun run;
        run.codes = {113};
        const SChartExportResult result = run.Export(scratch.Root().string());
        const std::vector<std::string> files = Files(scratch.Root());
        ASSERT_FALSE(files.empty());
        for (const std::string& f : files)
        {
            EXPECT_NE(f.find("/BB/"), std::string::npos) << f;
        }
        EXPECT_EQ(result.written, static_cast<int>(files.size()));
        EXPECT_TRUE(std::any_of(run.progress.lines.begin(), run.progress.lines.end(),
                                [](const std::string& l) { return l.find("by Transect for Generic Building") != std::string::npos; }));
    }
    {
        CScratch scratch("run-136");
        SChartRun run;
        // The run is accepted and ends with the usual message and a count of 0, since the factory
        // has no chart for this code.
        run.codes = {136};
        const SChartExportResult result = run.Export(scratch.Root().string());
        EXPECT_TRUE(Files(scratch.Root()).empty());
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(run.prompts.MessageTexts(), std::vector<std::string>{"0 charts exported successfully"});
    }
}

TEST(ChartExportRun, CombinedSegmentsGetChartsOfTheirOwnBesideTheUncombinedOnes)
{
    CCombinedModel model;
    CScratch scratch("run-combined");
    std::set<int> codes = {107, 108, 111, 112, 113, 114};
    ChartExportPathOptions paths = ChartExportPathOptions::Flat();
    Groundel::Charts::ChartExportFilter filter;
    CFakeTarget::SLog log;
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CExporterCharts exporter(&model.source, &codes, &paths, &filter);
    // Only the base stage holds the combined segments of this model. The image kind is left at its
    // default, which gives the .jpg of the expected names.
    exporter.m_iStage = 0;
    exporter.m_makeTarget = [&log] { return std::make_unique<CFakeTarget>(log, nullptr, true); };
    const SChartExportResult result = exporter.Run(scratch.Root().string());

    const std::vector<std::string> all = Files(scratch.Root());
    const std::set<std::string> files(all.begin(), all.end());
    const CSpecificBuilding& specific = model.data.GetSpecificBuilding(1);
    const CGenericBuilding& generic = model.data.GetGenericBuilding(1);
    // Names go through the same cleaning as in the export, so the expected files match whatever
    // characters the model's names contain.
    const std::string sb = "ST0 SB1 " + ValidFileName(specific.GetName() + " - " + specific.GetSubBuildingName()) + " - ";
    const std::string gb = "ST0 GB1 " + ValidFileName(generic.GetName()) + " - ";
    std::vector<std::string> expected = {
        sb + "Specific Building - Displacement Chart O1 US.jpg",
        sb + "Specific Building - Displacement Chart O1 CS.jpg",
        sb + "Specific Building - Damage Interaction Chart O1 US1.jpg",
        sb + "Specific Building - Damage Interaction Chart O1 US2.jpg",
        sb + "Specific Building - Damage Interaction Chart O1 CS1.jpg",
        gb + "Generic Building - Displacement by Transect Chart T1 O1 US.jpg",
        gb + "Generic Building - Displacement by Transect Chart T1 O1 CS.jpg",
        // The by-building charts are drawn for the segments and for their combinations: both
        // files stay.
        gb + "Generic Building - Displacement by Building Chart O1.jpg",
        gb + "Generic Building - Displacement by Building Chart O1 CS.jpg",
        gb + "Generic Building - Maximum Tensile Strain by Building Chart O1.jpg",
        gb + "Generic Building - Maximum Tensile Strain by Building Chart O1 CS.jpg",
    };
    // With a single h the tag H1 would be the only one, and charts of different h could share a
    // file unnoticed.
    ASSERT_GE(generic.NumLOverH(), 2);
    for (int h = 1; h <= generic.NumLOverH(); ++h)
    {
        // Two uncombined segments and one combination give three interaction charts for each h.
        for (const std::string segment : {"US1", "US2", "CS1"})
        {
            expected.push_back(gb + "Generic Building - Damage Interaction by Transect Chart T1 O1 H" +
                               std::to_string(h) + " " + segment + ".jpg");
        }
    }
    for (const std::string& file : expected)
    {
        EXPECT_TRUE(files.count(file)) << file;
    }
    // Offsets and transects without combinations get no combined chart.
    EXPECT_FALSE(files.count(sb + "Specific Building - Displacement Chart O2 CS.jpg"));
    EXPECT_FALSE(files.count(gb + "Generic Building - Displacement by Transect Chart T2 O1 CS.jpg"));
    // Every drawing has a file of its own, and each is counted.
    EXPECT_EQ(log.writes.size(), files.size());
    EXPECT_EQ(result.written, static_cast<int>(files.size()));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{std::to_string(files.size()) +
                                                               " charts exported successfully"});
}

TEST(ChartExportRun, FilteredChartsLeaveTheirFoldersButNoFileAndAreNotCounted)
{
    // Only the second uncombined segment (category 2) and the combined one (3) reach category
    // 2; every other segment of the building is below it.
    CCombinedModel model;
    CScratch scratch("run-filter");
    std::set<int> codes = {108};
    ChartExportPathOptions paths = ChartExportPathOptions::Deep(false);
    Groundel::Charts::ChartExportFilter filter;
    filter.bIgnoreBuildingBelow = true;
    // The limit itself passes: category 2 is kept, and only what lies below it is left out.
    filter.iDamageCategory = 2;
    CFakeTarget::SLog log;
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CExporterCharts exporter(&model.source, &codes, &paths, &filter);
    // No stage is set on this exporter, so it goes through all stages; the folder check at the end
    // depends on that.
    exporter.m_makeTarget = [&log] { return std::make_unique<CFakeTarget>(log, nullptr, true); };
    const SChartExportResult result = exporter.Run(scratch.Root().string());

    const CSpecificBuilding& b = model.data.GetSpecificBuilding(1);
    const std::string folder = "Charts/ST0/SB/SB1/SB1 " + ValidFileName(b.GetName() + " - " + b.GetSubBuildingName()) +
                               " - Specific Building - Damage Interaction Chart O1 ";
    const std::vector<std::string> files = Files(scratch.Root());
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
              (std::set<std::string>{folder + "US2.jpg", folder + "CS1.jpg"}));
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(log.writes.size(), 2u);
    EXPECT_EQ(log.drawn.size(), 2u); // a chart that fails the filter is not drawn
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"2 charts exported successfully"});
    // The folders of the filtered charts are there all the same.
    for (int i = 0; i < model.data.NumStages(true, false); ++i)
    {
        // Building a chart's path creates its folders, and this happens before the filter turns
        // the chart away.
        EXPECT_TRUE(fs::is_directory(scratch.Root() / "Charts" / ("ST" + std::to_string(i)) / "SB" / "SB1")) << i;
    }
}

TEST(ChartExportRun, ReplacedAndFailedFilesAreNotCountedAsExported)
{
    CScratch scratch("run-flat");
    SChartRun run;
    run.codes = {103, 146, 147};
    run.stage = 1;
    ChartExportPathOptions none; // every chart of a kind lands on one file name
    run.paths = none;
    // Picks the cant chart by its file name, so one kind fails while the others are written.
    run.fails = [](const fs::path& p) { return p.filename().string().find("Cant") != std::string::npos; };
    const SChartExportResult result = run.Export(scratch.Root().string());
    // Three lines share one name, the rail track's vertical displacement has its own; the cant
    // chart fails.
    EXPECT_EQ(Files(scratch.Root()), (std::vector<std::string>{"Displacement Line - Displacement Chart.jpg",
                                                               "Rail Track - Vertical Displacement Chart.jpg"}));
    // Counts distinct files and not writes: the three line charts share one name and count once,
    // the vertical displacement chart is the second file.
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(run.prompts.MessageTexts(),
              std::vector<std::string>{"2 charts exported, but 1 chart file(s) could not be written."});
    for (const ChartSelection& s : run.log.selections)
    {
        EXPECT_EQ(s.iStage, 1);
    }
}

TEST(ChartExportRun, BadInputIsRefusedAndNothingWritten)
{
    CScratch scratch("run-bad");
    struct SCase
    {
        std::string folder;
        // Run mode 2 is automation, where a refusal is reported only through the result and no
        // message box appears.
        int width, height, stage, runMode;
        bool surface;
        std::string message; // empty: no box
    };
    const std::string root = scratch.Root().string();
    // The sizes 9 and 2001 lie just outside the allowed 10 to 2000. Stage 5 is one past the last
    // index, 4, and -2 is refused because -1 is the only negative value with a meaning.
    const std::vector<SCase> cases = {
        {"", 1000, 500, -1, 0, true, "The charts cannot be exported to \"\": choose a complete folder path."},
        {"relative/charts", 1000, 500, -1, 0, true,
         "The charts cannot be exported to \"relative/charts\": choose a complete folder path."},
        {root + "/a/../b", 1000, 500, -1, 2, true, ""},
        {root, 9, 500, -1, 0, true, "The image width and height must be whole numbers from 10 to 2000 pixels."},
        {root, 1000, 2001, -1, 0, true, "The image width and height must be whole numbers from 10 to 2000 pixels."},
        {root, 1000, 500, 5, 0, true, "Stage index 5 does not exist in this model."},
        {root, 1000, 500, -2, 2, true, ""},
        {root, 1000, 500, -1, 0, false,
         "The chart images could not be drawn: no drawing surface of 1000 x 500 pixels could be made. Nothing was "
         "exported."},
    };
    for (const SCase& c : cases)
    {
        SChartRun run;
        run.codes = {103};
        run.width = c.width;
        run.height = c.height;
        run.stage = c.stage;
        run.surface = c.surface;
        Groundel::RunMode() = c.runMode;
        const SChartExportResult result = run.Export(c.folder);
        // The run mode is global, so it is put back before the checks and the next case starts
        // from 0 again.
        Groundel::RunMode() = 0;
        EXPECT_FALSE(result.accepted) << c.message;
        EXPECT_TRUE(run.log.writes.empty()) << c.message;
        EXPECT_EQ(run.prompts.MessageTexts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    // Tree also lists folders, so this shows that a refused run does not even create an empty one.
    EXPECT_TRUE(Tree(scratch.Root()).empty());
    // A normalised folder is fine under automation, and the run there shows nothing.
    SChartRun run;
    run.codes = {103};
    Groundel::RunMode() = 2;
    // The folder does not exist yet and the path ends in a slash; the run accepts both and creates
    // the folder.
    const SChartExportResult result = run.Export(root + "/auto/");
    Groundel::RunMode() = 0;
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.written, 15); // three lines at five stages, each in its own folder
    EXPECT_TRUE(run.prompts.MessageTexts().empty());
}

TEST(BuildingDamageImages, CombinedSegmentImagesOnlyWhereCombinationsExist)
{
    CCombinedModel model;
    CScratch scratch("bda-combined");
    CFakeTarget::SLog log;
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CExporterBDA exporter(&model.source);
    exporter.m_makeTarget = [&log] { return std::make_unique<CFakeTarget>(log, nullptr, true); };
    exporter.ExportDisplacementCharts(scratch.Root(), 1);
    exporter.ExportInteractionCharts(scratch.Root(), 1);
    std::set<std::string> combined;
    for (const std::string& f : Files(scratch.Root()))
    {
        // Other stages and offsets give images of uncombined segments as well; only names that
        // mention a combination matter here.
        if (f.find("Combined") != std::string::npos)
            combined.insert(f);
    }
    EXPECT_EQ(combined, (std::set<std::string>{"BD_Interaction_Chart_Stage_1Offset_1_Combined_Segment_1.jpg",
                                               "Sub_Building_Displacement_Graph__Stage_1Offset_1_Combined_Segments.jpg"}));
    // Counts drawings at the first stage and offset, which the file names call Stage_1 and
    // Offset_1. A segment of -1 stands for a chart of the whole building and not of one segment.
    const auto drawn = [&](bool isCombined, int segment)
    {
        return std::count_if(log.selections.begin(), log.selections.end(), [&](const ChartSelection& s)
                             { return s.iStage == 0 && s.iOffset == 0 && s.bCombined == isCombined && s.iSegment == segment; });
    };
    EXPECT_EQ(drawn(false, 1), 1); // the second uncombined segment's interaction chart
    EXPECT_EQ(drawn(true, -1), 1); // the combined displacement chart
    EXPECT_EQ(drawn(true, 0), 1);  // the combined segment's interaction chart
}

TEST(BuildingDamageImages, EveryStageGetsItsImagesUnderTheirNames)
{
    CScratch scratch("bda-images");
    CFakeTarget::SLog log;
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CExporterBDA exporter(&AnalysedModel().source);
    exporter.m_iImageType = 2;
    exporter.m_makeTarget = [&log] { return std::make_unique<CFakeTarget>(log, nullptr, true); };
    // The value marks the user's pending selection. The exports draw many offsets but must leave
    // this one as they found it.
    AnalysedModel().pending.iOffset = 7;
    exporter.ExportDisplacementCharts(scratch.Root(), 1);
    exporter.ExportInteractionCharts(scratch.Root(), 1);
    EXPECT_EQ(AnalysedModel().pending.iOffset, 7);
    const GroundelData& data = AnalysedModel().example.data;
    const CSpecificBuilding& b = data.GetSpecificBuilding(1);
    std::set<std::string> expected;
    for (int i = 0; i < data.NumStages(true, false); ++i)
    {
        for (int j = 0; j < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++j)
        {
            // The expected names come from the model's own results: one displacement image for
            // each offset that has results and one interaction image for each segment.
            if (b.BuildingDamageResultExists(i, false, j))
                expected.insert(fmt::format("Sub_Building_Displacement_Graph__Stage_{}Offset_{}.wmf", i + 1, j + 1));
            for (int k = 1; k <= b.NumBuildingDamageResults(i, false, j); ++k)
                expected.insert(fmt::format("BD_Interaction_Chart_Stage_{}Offset_{}_Segment_{}.wmf", i + 1, j + 1, k));
        }
    }
    const std::vector<std::string> files = Files(scratch.Root());
    // Comparing whole sets also catches images that should not be there, not only those that were
    // left out.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
    // The last stage index has its images.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                            [&](const std::string& f) { return f.find("_Stage_5Offset_") != std::string::npos; }));
    // A building that does not exist gives none.
    const std::size_t before = log.writes.size();
    exporter.ExportDisplacementCharts(scratch.Root(), 9);
    EXPECT_EQ(log.writes.size(), before);
    // The model is shared with the other tests, so the marker is taken out again.
    AnalysedModel().pending.iOffset = 0;
}
