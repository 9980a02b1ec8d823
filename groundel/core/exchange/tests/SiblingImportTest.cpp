// The sibling-product import: reading the file from memory, its refusals and messages, the
// choice record, time steps, the summary and the merge.

#include "groundel/core/exchange/SiblingImport.h"

#include "groundel/testsupport/SiblingFixture.h"

#include <gtest/gtest.h>

#include <fmt/printf.h>

using namespace Groundel;
using namespace Tarvex::Data;

namespace
{

// Only the vertical displacement is set, which is enough for the tests to tell one result from
// another.
GeoDispResult At(double x, double y, double z, double dz)
{
    GeoDispResult r(x, y, z);
    r.SetZdisplacement(dz);
    return r;
}

// Points differ in x alone, so the distance between two of them is simply the difference of their
// x values.
CDisplacementPoint Point(double x, double dz)
{
    CDisplacementPoint p;
    p.SetResult(0, 0, 0, At(x, 0, 0, dz));
    return p;
}

// The argument is the one-based number of the polyline the record lies along, the reference that a
// merge may have to shift.
CDisplacementPolyline DispPolyline(int polyline)
{
    CDisplacementPolyline p;
    p.SetPolyline(polyline);
    return p;
}

// Reduces messages to their texts so that a whole list can be compared in one expectation.
std::vector<std::string> Texts(const std::vector<SSiblingMessage>& messages)
{
    std::vector<std::string> texts;
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}

} // namespace

TEST(SiblingImport, OnlySiblingProductsAreRead)
{
    // This program's own name, an unknown one and an empty one are all refused, each with exactly
    // one message.
    for (const char* program : {"Groundel", "Other", ""})
    {
        SiblingFixture::CWriter w(program);
        SSiblingFile file;
        std::vector<SSiblingMessage> messages;
        EXPECT_FALSE(ReadSiblingFile(w.Bytes(), file, messages)) << program;
        EXPECT_EQ(Texts(messages), std::vector<std::string>{kNotSiblingFile});
    }
    for (const char* program : {"Sinkel", "VANNEL"})
    {
        SiblingFixture::CWriter w(program);
        SSiblingFile file;
        std::vector<SSiblingMessage> messages;
        EXPECT_TRUE(ReadSiblingFile(w.Bytes(), file, messages)) << program;
        EXPECT_TRUE(messages.empty());
    }
    SSiblingFile file;
    std::vector<SSiblingMessage> messages;
    // Two bytes cannot hold a complete file, and the reader must report failure instead of reading
    // beyond them.
    EXPECT_FALSE(ReadSiblingFile({'T', 'V'}, file, messages));
}

TEST(SiblingImport, ModulesAreReadAndOffered)
{
    SiblingFixture::CWriter w;
    // The arguments are the module's number, the generation of its format and the records. All
    // generations here are ones the reader knows, so no message is expected.
    w.Records(200011, 1, std::vector<CDisplacementPoint>{Point(1, -0.01), Point(2, -0.02)});
    w.Records(200013, 2, std::vector<CDisplacementPolyline>{DispPolyline(2)});
    w.Records(200100, 3, std::vector<CPolylinePlus>{CPolylinePlus("a"), CPolylinePlus("b")});
    w.Records(200050, 1, std::vector<CDXFLine>{CDXFLine()});
    w.Records(201110, 1, std::vector<CImportedDisplacement>{{{5, 5, 5}, {0, 0, 0.001}}});
    w.Module(999999, 1, 1, [&](int) { w.File().WriteInt(7); }); // unknown: passed over
    SSiblingFile file;
    std::vector<SSiblingMessage> messages;
    ASSERT_TRUE(ReadSiblingFile(w.Bytes(), file, messages));
    // The text after the expectation is evaluated only on failure, that is when there is at least
    // one message, so taking element 0 is in range.
    EXPECT_TRUE(messages.empty()) << Texts(messages)[0];
    EXPECT_EQ(file.points.size(), 2u);
    EXPECT_EQ(file.dispPolylines.size(), 1u);
    EXPECT_EQ(file.polylines.size(), 2u);
    EXPECT_EQ(file.background.m_lines.size(), 1u);
    EXPECT_EQ(file.imported.size(), 1u);
    EXPECT_TRUE(file.displacementResults);
    const auto s = InitialSelections(file);
    EXPECT_TRUE(s.m_bImportLocations && s.m_bImportBackground && s.m_bImportImported && s.m_bImportResults);
    // Mode 0 means append, so a sum of zero checks that all four groups start with the choice that
    // keeps the model's own records.
    EXPECT_EQ(s.m_iLocationsMode + s.m_iBackgroundMode + s.m_iImportedMode + s.m_iResultsMode, 0);
}

TEST(SiblingImport, LaterAndDamagedModulesAreToldAndWhatWasReadStays)
{
    // A later points module is read with the attempt notice; a later background module is
    // skipped; a module cut short keeps its records read so far.
    SiblingFixture::CWriter w;
    // Generation 9 is later than the reader knows for both this module and the next, yet the two
    // are treated differently: points are attempted, background is skipped, and reading goes on to
    // the third module either way.
    w.Records(200011, 9, std::vector<CDisplacementPoint>{Point(1, 0)});
    w.Records(200050, 9, std::vector<CDXFLine>{CDXFLine()});
    w.Records(201110, 1, std::vector<CImportedDisplacement>{{{1, 1, 1}, {0, 0, 0}}});
    auto bytes = w.Bytes();
    SSiblingFile file;
    std::vector<SSiblingMessage> messages;
    ASSERT_TRUE(ReadSiblingFile(bytes, file, messages));
    EXPECT_EQ(file.points.size(), 1u);
    EXPECT_TRUE(file.background.IsEmpty());
    EXPECT_EQ(file.imported.size(), 1u);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].text.find("Displacement Points format in this file is a later generation"), std::string::npos);
    EXPECT_NE(messages[0].text.find("An attempt will be made to read it."), std::string::npos);
    EXPECT_NE(messages[1].text.find("Background Data (DXF Data) will be skipped."), std::string::npos);

    // Every cut of the file reads without a crash; what precedes the cut is kept.
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        SSiblingFile part;
        std::vector<SSiblingMessage> said;
        // The return value is ignored on purpose: very short cuts are refused and longer ones are
        // accepted. The rule checked is that a cut never yields more than the one point the file
        // holds.
        ReadSiblingFile(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)), part, said);
        EXPECT_LE(part.points.size(), 1u);
    }
}

TEST(SiblingImport, TimeStepsAreTheFewestOverRecordsWithResults)
{
    SSiblingFile file;
    EXPECT_EQ(ConsolidationTimeSteps(file), 0);
    // The two filled records have 10 and 7 steps, so 7 is the largest count for which every chosen
    // step exists in both. The empty record must be left out, or the minimum would be 0 and no
    // step could be offered.
    GeoConsResult a{{0, 0, 0}, std::vector<std::array<double, 3>>(10, {0.001, 0.002, 0.003})};
    GeoConsResult b{{1, 0, 0}, std::vector<std::array<double, 3>>(7, {0, 0, 0})};
    GeoConsResult none{{2, 0, 0}, {}};
    file.consolidation = {a, none, b};
    EXPECT_EQ(ConsolidationTimeSteps(file), 7);
    // Steps are numbered from 0 and the time is the number times the interval, so the last of 10
    // steps at 0.5 is number 9 at 4.5 years.
    const auto texts = TimeStepTexts(10, 0.5);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "0: 0.000 years");
    EXPECT_EQ(texts.back(), "9: 4.500 years");
}

TEST(SiblingImport, AppendShiftsPolylineNumbersAndReplaceKeepsThem)
{
    // Mode 0 appends and mode 1 replaces.
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        GroundelData model;
        // The three polylines already present are the shift: on appending, the file's polyline 2
        // becomes 2 + 3 = 5.
        for (int i = 1; i <= 3; ++i)
            model.SetPolyline(i, CPolylinePlus("own"));
        model.SetDisplacementPoint(1, CDisplacementPoint());
        SSiblingFile file;
        file.polylines = {CPolylinePlus("p1"), CPolylinePlus("p2")};
        // Only 2 names one of the file's two polylines. The 0 and the 9 name none and must stay as
        // they are; shifting 0 by 3 would tie that record to the model's own third polyline.
        file.dispPolylines = {DispPolyline(2), DispPolyline(0), DispPolyline(9)};
        file.points = {Point(1, 0)};
        auto s = InitialSelections(file);
        s.m_iLocationsMode = mode;
        MergeSiblingFile(model, file, s, 0, 0, ".skd", 0.002);
        ASSERT_EQ(model.NumDisplacementPolylines(), 3);
        EXPECT_EQ(model.GetDisplacementPolyline(1).GetPolyline(), mode == 0 ? 5 : 2);
        EXPECT_EQ(model.GetDisplacementPolyline(2).GetPolyline(), 0);
        EXPECT_EQ(model.GetDisplacementPolyline(3).GetPolyline(), 9);
        // Appending gives 3 + 2 polylines and 1 + 1 points; replacing leaves just the file's 2 and
        // 1.
        EXPECT_EQ(model.NumPolylines(), mode == 0 ? 5 : 2);
        EXPECT_EQ(model.NumDisplacementPoints(), mode == 0 ? 2 : 1);
    }
}

TEST(SiblingImport, ResultsBecomeOneSetWithoutDuplicates)
{
    GroundelData model;
    model.AddImportedDispacementSet({{{0, 0, 0}, {0, 0, 0}}}, "old");
    SSiblingFile file;
    // The second point is 0.0005 from the first, inside the tolerance of 0.002 passed to the
    // merge, so it is dropped and the earlier value -0.01 is kept.
    file.points = {Point(1, -0.01), Point(1.0005, -0.02), Point(3, -0.03)};
    file.results = {{{4, 0, 0}, {0, 0, -0.04}}};
    file.imported = {{{9, 9, 9}, {0, 0, 0}}};
    file.displacementResults = true;
    auto s = InitialSelections(file);
    s.m_iResultsMode = 1;
    s.m_iImportedMode = 1;
    MergeSiblingFile(model, file, s, 0, 0, ".skd", 0.002);
    // Both replace: the model's sets are cleared once and the two new sets follow.
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 2);
    const auto& results = model.GetImportedDisplacementsSet(1);
    EXPECT_EQ(results.GetName(), ".skd - Immediate");
    // The three left are x = 1 and 3 from the points, followed by x = 4 from the file's separate
    // results, hence -0.04 at index 2.
    ASSERT_EQ(results.NumDisplacements(), 3);
    EXPECT_DOUBLE_EQ(results.GetDisplacements()[0].GetZdisplacement(), -0.01);
    EXPECT_DOUBLE_EQ(results.GetDisplacements()[2].GetZdisplacement(), -0.04);
    EXPECT_EQ(model.GetImportedDisplacementsSet(2).GetName(), ".skd - Imported");
}

TEST(SiblingImport, ConsolidationAtTheChosenStep)
{
    GroundelData model;
    SSiblingFile file;
    GeoConsResult r{{1, 2, 3}, {}};
    // The three values of a step differ by powers of ten, so a sum shows which of them went into
    // it.
    for (int i = 0; i < 10; ++i)
        r.entries.push_back({0.001 * i, 0.01 * i, 0.1 * i});
    file.consolidation = {r};
    auto s = InitialSelections(file);
    ASSERT_TRUE(s.m_bImportResults);
    MergeSiblingFile(model, file, s, GroundelData::SRT_TOTAL_CONSOLIDATION, 4, ".vnd", 0.002);
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 1);
    const auto& set = model.GetImportedDisplacementsSet(1);
    EXPECT_EQ(set.GetName(), ".vnd - Consolidation");
    // Step 4 holds 0.004, 0.04 and 0.4. The total adds the second and third values, and the first
    // stays out of the horizontal displacement checked below.
    EXPECT_NEAR(set.GetDisplacements()[0].GetZdisplacement(), 0.04 + 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(set.GetDisplacements()[0].GetXdisplacement(), 0.0);
    // A step past the list takes the last the records hold.
    MergeSiblingFile(model, file, s, GroundelData::SRT_PRIMARY_CONSOLIDATION, 50, ".vnd", 0.002);
    // The records end at step 9, whose second value is 0.09; primary consolidation takes that one
    // alone. The merge appends, so this is set 2.
    EXPECT_NEAR(model.GetImportedDisplacementsSet(2).GetDisplacements()[0].GetZdisplacement(), 0.09, 1e-12);
}

TEST(SiblingImport, SummaryCountsAndWarnsOfReferencesLeftBehind)
{
    GroundelData model;
    SSiblingFile empty;
    // With nothing in the file there is nothing to announce, and the summary is empty text instead
    // of a list of zeros.
    EXPECT_TRUE(ImportSummary(model, empty, InitialSelections(empty)).empty());

    SSiblingFile file;
    file.points = {Point(1, 0)};
    file.displacementResults = true;
    // Default circles are enough because the summary only counts them.
    file.background.m_circles.resize(2);
    auto s = InitialSelections(file);
    const std::string text = ImportSummary(model, file, s);
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // of the text. Polylines are listed even though their count is 0.
    EXPECT_EQ(text.rfind("The following will be imported:\n\n\tPolylines:\t\t0\n\n\tDisplacement Points:\t1\n", 0), 0u);
    EXPECT_NE(text.find("\tDXF CIRCLES:\t\t2\n\n"), std::string::npos);
    EXPECT_NE(text.find("Displacement Results will be treated as Imported Displacements"), std::string::npos);
    EXPECT_EQ(text.find("Replacing will leave"), std::string::npos);

    // Replacing the locations of a model whose rail track lies along them leaves it naming
    // whatever takes their place: the summary says so.
    model.SetDisplacementPoint(1, CDisplacementPoint());
    model.SetRailTrack(1, CRailTrack());
    s.m_iLocationsMode = 1;
    EXPECT_NE(ImportSummary(model, file, s).find("Replacing will leave 1 buildings, utilities or rail tracks and 0 "
                                                 "stages"),
              std::string::npos);
    // Appending keeps the numbers of the model's own locations, so the rail track still names the
    // same one and no warning is due.
    s.m_iLocationsMode = 0;
    EXPECT_EQ(ImportSummary(model, file, s).find("Replacing will leave"), std::string::npos);
}
