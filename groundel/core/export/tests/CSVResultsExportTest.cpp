// The CSV results file: sections in their order and units, contours traced from the grids,
// a round trip through the imported-displacements reader, and a failed save that leaves no
// file and says so.

#include "groundel/core/export/CSVResultsExport.h"

#include "groundel/testsupport/ExportTestSupport.h"
#include "tvutil/tests/SpecialFiles.h"
#include "groundelcal/export/CSVTextFile.h"
#include "pellar/core/exchange/ImportedDisplacementsCSV.h"

#include <fmt/printf.h>

using namespace Groundel::Export;
using Tarvex::Data::CUnit;
using Tarvex::Data::GeoDispResult;

namespace
{

// The first three numbers are the place and the last three the displacement there, all in metres;
// a settlement is therefore a negative dz.
GeoDispResult Result(double x, double y, double z, double dx, double dy, double dz)
{
    GeoDispResult r(x, y, z);
    r.SetDisplacement({dx, dy, dz});
    return r;
}

// A point, a line of two results and a 3 x 3 grid whose settlement grows with x (1 mm per m).
GroundelData CSVModel()
{
    GroundelData data;
    Tarvex::Data::CDisplacementPoint p;
    p.SetResult(0, 0, 0, Result(1, 2, 3, 0.001, -0.002, 0.003));
    data.SetDisplacementPoint(1, p);
    Tarvex::Data::CDisplacementLine l;
    l.SetResult(0, 0, 0, Result(0, 0, 0, 0, 0, -0.004));
    l.SetResult(0, 1, 0, Result(4, 0, 0, 0, 0, -0.005));
    data.SetDisplacementLine(1, l);
    Tarvex::Data::CDisplacementGrid g;
    g.SetStart({0, 0, 0});
    g.SetEnd({10, 0, 0});
    // Two intervals give three nodes each way, which is why both loops below run to 3.
    g.SetIntervalsAlongLine(2);
    g.SetIntervalsAlongExtrusion(2);
    g.SetExtrusionDistance(10);
    g.SetExtrusionDirection(1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // The grid works out its own node positions, so its ends, intervals and extrusion have
            // to be set before this loop. The node at x = 10 gets dz = -0.01, a settlement of 10
            // mm.
            const auto at = g.GetLocation(i, j);
            g.SetResult(0, i, j, Result(at.x, at.y, at.z, 0, 0, -at.x / 1000));
        }
    data.SetDisplacementGrid(1, g);
    return data;
}

// Splits each line with the import reader's own tokeniser and keeps the rows whose first token is
// the tag. The tag stays in the row as token 0, so column numbers in the tests count from it.
std::vector<std::vector<std::string>> Rows(const std::string& text, const std::string& tag)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        auto tokens = Pellar::CImportedDisplacements::SplitTokens(line);
        if (tokens[0] == tag)
            rows.push_back(tokens);
    }
    return rows;
}

} // namespace

// The model holds displacement results but no building or utility, so only the displacements start
// ticked. An empty model does not tick even those.
TEST(CSVResultsExport, InitialSelectionTicksWhatExists)
{
    const GroundelData data = CSVModel();
    const SCSVExportData s = InitialCSVSelection(data);
    EXPECT_TRUE(s.m_bDisplacements);
    EXPECT_FALSE(s.m_bSpecificBuildingsUncombined || s.m_bSpecificBuildingsCombined || s.m_bSpecificUtilities ||
                 s.m_bGenericBuildingsUncombined || s.m_bGenericBuildingsCombined || s.m_bGenericUtilities);
    EXPECT_TRUE(s.m_bOmitStageReference);
    EXPECT_EQ(s.m_iStage, 0);
    EXPECT_DOUBLE_EQ(s.m_dTolerance, 0.001);
    EXPECT_FALSE(InitialCSVSelection(GroundelData()).m_bDisplacements);
}

TEST(CSVResultsExport, OmittedStageFileReadsBackThroughTheImport)
{
    ExportTest::CScratch scratch("csv-roundtrip");
    const GroundelData data = CSVModel();
    CUnit documentUnits;
    CUnit fileUnits;
    // The file's units differ from the document's, so a value that was not converted on the way
    // out or back shows up: 2 m goes out as 200 cm and -0.002 m as -2 mm.
    fileUnits.SetCurSel(Tarvex::dimDisplacement, 1); // mm
    fileUnits.SetCurSel(Tarvex::dimLength, 2);       // cm
    // A copy to compare with after the export, which must not leave the file's units in the
    // document.
    const CUnit before = documentUnits;
    SCSVExportData s = InitialCSVSelection(data);
    const auto path = scratch.Root() / "results.csv";
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    ASSERT_TRUE(ExportCSVResults(data, documentUnits, fileUnits, s, {}, {}, path));
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_EQ(documentUnits, before);

    std::ifstream in(path);
    Pellar::SImportPrompts none;
    const auto read = Pellar::CImportedDisplacements().Read(in, CUnit(), {}, none);
    // 1 point + 2 line results + 9 grid nodes, back in metres.
    ASSERT_EQ(read.entries.size(), 12u);
    // Entries come back in the order point, line, grid: 0 is the point, 1 and 2 are the line
    // results and 3 to 11 the grid nodes. The last node lies at x = 10.
    EXPECT_NEAR(read.entries[0].GetYpoint(), 2.0, 1e-12);
    EXPECT_NEAR(read.entries[0].GetYdisplacement(), -0.002, 1e-15);
    EXPECT_NEAR(read.entries[2].GetZdisplacement(), -0.005, 1e-15);
    EXPECT_NEAR(read.entries[11].GetXpoint(), 10.0, 1e-12);

    // With the stage written, each row has one token more.
    s.m_bOmitStageReference = false;
    CCSVTextFile file;
    WriteCSVResults(data, file, documentUnits, fileUnits, s, {}, {});
    const auto rows = Rows(file.GetText(), "GPOINT_RESULT");
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].size(), 8u);
    // The stage closes the row, and the model's results are all stored under stage 0.
    EXPECT_EQ(rows[0].back(), "0");
}

TEST(CSVResultsExport, ContoursComeFirstAndResetIntervalsAreTold)
{
    const GroundelData data = CSVModel();
    CUnit units;
    units.SetCurSel(Tarvex::dimDisplacement, 1);
    SCSVExportData s = InitialCSVSelection(data);
    s.m_grids = {1};
    s.m_iContourResultType = Tarvex::GeoGlobal::RT_ZDisplacement;
    // The limits and the interval are in metres whatever the file's units are. From -0.01 in steps
    // of 0.004 the levels are -0.010, -0.006 and -0.002, written as -10, -6 and -2 mm.
    s.m_dContourMinimum = -0.01;
    s.m_dContourMaximum = 0.0;
    s.m_dContourInterval = 0.004;
    CCSVTextFile file;
    EXPECT_TRUE(WriteCSVResults(data, file, units, units, s, {}, {}));
    EXPECT_EQ(file.GetText().rfind("CONTOUR_RESULT", 0), 0u);
    const auto rows = Rows(file.GetText(), "CONTOUR_RESULT");
    ASSERT_FALSE(rows.empty());
    // Without this flag the loop would pass even if the level of -6 mm were never traced.
    bool sawSix = false;
    for (const auto& r : rows)
    {
        ASSERT_EQ(r.size(), 10u);
        const double level = std::stod(r[3]);
        if (std::abs(level + 6.0) < 1e-9)
        {
            sawSix = true;
            // Settlement grows by 1 mm per metre of x, so the -6 mm contour is the straight line x
            // = 6. Tokens 4 and 7 are the x of the two ends of a contour piece.
            EXPECT_NEAR(std::stod(r[4]), 6.0, 1e-9);
            EXPECT_NEAR(std::stod(r[7]), 6.0, 1e-9);
        }
    }
    EXPECT_TRUE(sawSix);

    // No result type: no contour section.
    s.m_iContourResultType = 0;
    CCSVTextFile plain;
    WriteCSVResults(data, plain, units, units, s, {}, {});
    EXPECT_TRUE(Rows(plain.GetText(), "CONTOUR_RESULT").empty());

    // An interval past the range, or one that would give endless levels, is reset.
    for (double interval : {0.02, 1e-12, 0.0, -1.0})
    {
        // The result type was set to 0 just above, so it is switched on again here. The range is
        // 0.01: an interval of 0.02 passes it, 1e-12 would mean ten thousand million levels, and 0
        // or -1 would never reach the maximum.
        s.m_iContourResultType = Tarvex::GeoGlobal::RT_ZDisplacement;
        s.m_dContourInterval = interval;
        CCSVTextFile reset;
        EXPECT_FALSE(WriteCSVResults(data, reset, units, units, s, {}, {})) << interval;
        EXPECT_LT(Rows(reset.GetText(), "CONTOUR_RESULT").size(), 1000u);
    }
    // The selection still holds the last interval of the loop, -1. The writer reports a reset by
    // returning false, but the export as a whole succeeds and tells the user in a message.
    ExportTest::CScratch scratch("csv-reset");
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    EXPECT_TRUE(ExportCSVResults(data, units, units, s, {}, {}, scratch.Root() / "r.csv"));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kContourIntervalsReset});
}

// A pipe, a socket, a folder or a link to a pipe in the export's place is refused with the text
// Open gives, and stays as it was.
TEST(CSVResultsExport, WhatIsNoRegularFileIsRefusedByNameAndKept)
{
    ExportTest::CScratch scratch("csv-special");
    const GroundelData data = CSVModel();
    const SCSVExportData s = InitialCSVSelection(data);
    TvUtilTest::CSpecialFiles special(scratch.Root(), ".csv", false);
    for (const auto& file : special.Files())
    {
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        // symlink_status does not follow links, so a link to a pipe has to remain a link and not
        // just lead to the same kind of file.
        const std::filesystem::file_type before = std::filesystem::symlink_status(file.path).type();
        // Opening a pipe for writing can wait for a reader without end; the time limit turns such
        // a hang into a failed test.
        EXPECT_FALSE(TvUtilTest::WithinSeconds(10, file.name,
                                               [&] { return ExportCSVResults(data, CUnit(), CUnit(), s, {}, {}, file.path); }))
            << file.name;
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{TvUtilTest::NotRegularText(file)}) << file.name;
        EXPECT_EQ(std::filesystem::symlink_status(file.path).type(), before) << file.name;
    }
}

TEST(CSVResultsExport, AFailedSaveLeavesNoFileAndSaysSo)
{
    ExportTest::CScratch scratch("csv-fail");
    const GroundelData data = CSVModel();
    const SCSVExportData s = InitialCSVSelection(data);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    const auto target = scratch.Root() / "out.csv";
    // The output stream fails part-way through, as a full disk would.
    const SaveText failing = [](const std::string& text, const std::filesystem::path& path) {
        // Half of the text goes to a neighbouring file, so the target itself is never touched by a
        // save that breaks off.
        const auto partial = path.string() + ".part";
        std::ofstream out(partial);
        out.write(text.data(), static_cast<std::streamsize>(text.size() / 2));
        out.setstate(std::ios::badbit);
        // The state is read before the stream is closed; the bad bit set above makes it false,
        // which is what the export takes as a failed save.
        const bool ok = out.good();
        out.close();
        std::filesystem::remove(partial);
        return ok;
    };
    EXPECT_FALSE(ExportCSVResults(data, CUnit(), CUnit(), s, {}, {}, target, failing));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{fmt::sprintf(kWriteError, target.string())});
    EXPECT_EQ(prompts.Records()[0].style, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
    // A target in a folder that does not exist fails the default save the same way.
    prompts.Clear();
    // No save function is passed, so the default one runs.
    EXPECT_FALSE(ExportCSVResults(data, CUnit(), CUnit(), s, {}, {}, scratch.Root() / "none" / "out.csv"));
    EXPECT_EQ(prompts.MessageTexts().size(), 1u);
    // Holds for both attempts: neither a partial file nor the folder "none" may be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Root()));
}
