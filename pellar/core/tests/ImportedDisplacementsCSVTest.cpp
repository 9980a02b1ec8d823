// Imported displacements from CSV: the two passes, units from the file or asked, the skipped
// lines and their single messages, duplicates, and the caller's units left alone.

#include "pellar/core/exchange/ImportedDisplacementsCSV.h"
#include "tvutil/tests/SpecialFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/printf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Pellar;
using Tarvex::Data::CUnit;

namespace
{

struct CRecorder
{
    std::vector<std::pair<std::string, unsigned>> messages;
    int unitQuestions = 0;
    bool askedDisp = false;
    bool askedLength = false;
    bool answer = true;
    int answerIndex = 1; // mm for whatever is asked

    SImportPrompts Prompts()
    {
        return {[this](bool d, bool l, CUnit& units) {
                    ++unitQuestions;
                    askedDisp = d;
                    askedLength = l;
                    if (d)
                        units.SetCurSel(Tarvex::dimDisplacement, answerIndex);
                    if (l)
                        units.SetCurSel(Tarvex::dimLength, answerIndex);
                    return answer;
                },
                [this](const std::string& text, unsigned style) { messages.emplace_back(text, style); }};
    }
};

CImportedDisplacements::SResult ReadText(const std::string& text, CRecorder& rec, SCSVImportData settings = {},
                                         const CUnit& units = CUnit())
{
    std::istringstream in(text);
    return CImportedDisplacements().Read(in, units, settings, rec.Prompts());
}

const char* kUnits = "UNIT_DISP,0\nUNIT_LENGTH,0\n";

} // namespace

TEST(ImportedDisplacementsCSV, UnitLinesFirstImportWithoutQuestions)
{
    CRecorder rec;
    const auto r = ReadText(std::string(kUnits) + "POINT_RESULT,1,2,3,0.1,0.2,0.3\ngpoint_result,4,5,6,0,0,-0.01\n", rec);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(rec.unitQuestions, 0);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_DOUBLE_EQ(r.entries[0].GetYpoint(), 2.0);
    EXPECT_DOUBLE_EQ(r.entries[0].GetZdisplacement(), 0.3);
    EXPECT_EQ(r.entries[1].GetLineNumber(), 4);
    EXPECT_EQ(r.entries[1].GetImportMatch(), 0);
}

TEST(ImportedDisplacementsCSV, FileUnitsConvertToSIAndLaterLinesOverride)
{
    CRecorder rec;
    // Displacement in mm (index 1), length first cm then, later in the file, mm.
    const auto r =
        ReadText("Displacement,1\nUNIT_LENGTH,2\nLPOINT_RESULT,1000,0,0,5,0,0\nUNIT_LENGTH,1\n", rec);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_DOUBLE_EQ(r.entries[0].GetXpoint(), 1.0);
    EXPECT_DOUBLE_EQ(r.entries[0].GetXdisplacement(), 0.005);
    EXPECT_EQ(rec.unitQuestions, 0);
}

TEST(ImportedDisplacementsCSV, MissingOrInvalidUnitsAreAskedForOnly)
{
    struct SCase
    {
        const char* head;
        bool disp;
        bool length;
    } cases[] = {
        {"", true, true},
        {"UNIT_DISP,0\n", false, true},
        {"UNIT_LENGTH,0\n", true, false},
        // An index the unit list lacks, or no index, names no unit.
        {"UNIT_DISP,99\nUNIT_LENGTH,0\n", true, false},
        {"UNIT_DISP,x\nUNIT_LENGTH,-1\n", true, true},
        {"UNIT_DISP\nUNIT_LENGTH,0\n", true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.head);
        CRecorder rec;
        const auto r = ReadText(std::string(c.head) + "POINT_RESULT,1,1,1,1,1,1\n", rec);
        EXPECT_EQ(rec.unitQuestions, 1);
        EXPECT_EQ(rec.askedDisp, c.disp);
        EXPECT_EQ(rec.askedLength, c.length);
        ASSERT_EQ(r.entries.size(), 1u);
        // Asked units are mm: 1 mm is 0.001 m.
        EXPECT_DOUBLE_EQ(r.entries[0].GetXpoint(), c.length ? 0.001 : 1.0);
        EXPECT_DOUBLE_EQ(r.entries[0].GetXdisplacement(), c.disp ? 0.001 : 1.0);
    }
}

TEST(ImportedDisplacementsCSV, CancelledUnitsImportNothing)
{
    CRecorder rec;
    rec.answer = false;
    const auto r = ReadText("POINT_RESULT,1,1,1,1,1,1\n", rec);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.entries.empty());
}

TEST(ImportedDisplacementsCSV, SkippedLinesAndTheirMessages)
{
    struct SCase
    {
        std::string body;
        std::size_t entries;
        std::vector<std::string> messages;
    } cases[] = {
        // Lower-case unit keyword is not a unit line: an incomplete line (line 3).
        {"unit_disp,0\nPOINT_RESULT,0,0,0,0,0,0\n", 1,
         {fmt::sprintf(kIncompleteLines, 3)}},
        // One message for the 6-token and the 8-token line, naming the first.
        {"\nGPOINT_RESULT,1,2,3,4,5\nPOINT_RESULT,1,2,3,4,5,6,7\n", 0, {fmt::sprintf(kIncompleteLines, 4)}},
        // 7 tokens with another first token: silent.
        {"SOMETHING,1,2,3,4,5,6\n", 0, {}},
        // An empty field is a token: 7 tokens, one not a number.
        {"POINT_RESULT,1,,3,4,5,6\nPOINT_RESULT,nan,0,0,0,0,0\nPOINT_RESULT,inf,0,0,0,0,0\n", 0,
         {fmt::sprintf(kNotNumbers, 3)}},
        // Blanks around tokens and CRLF line ends are fine; "+" and exponents read.
        {" POINT_RESULT , +1 , 2e0 ,3, 4,5 ,6\r\n", 1, {}},
        // Both kinds of skipped line are said together, in one box, once the file is read.
        {"POINT_RESULT,1x,0,0,0,0,0\nPOINT_RESULT,1,2,3,4,5\n", 0,
         {fmt::sprintf(kNotNumbers, 3) + "\n\n" + fmt::sprintf(kIncompleteLines, 4)}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.body);
        CRecorder rec;
        const auto r = ReadText(kUnits + c.body, rec);
        EXPECT_EQ(r.entries.size(), c.entries);
        std::vector<std::string> texts;
        for (const auto& [text, style] : rec.messages)
        {
            texts.push_back(text);
            EXPECT_EQ(style, 0x40u);
        }
        EXPECT_EQ(texts, c.messages);
    }
}

// A file the import could take nothing from is refused before anything is asked, naming the
// first line that cannot be read and why; one usable line anywhere lets the import go ahead.
TEST(ImportedDisplacementsCSV, NothingUsableIsRefusedWithTheFirstUnreadLine)
{
    const std::string form = std::string("\n\n") + kResultLineForm;
    const auto unread = [&](int line, const std::string& why) { return fmt::sprintf(kNoReadableLine, line, why) + form; };
    struct SCase
    {
        std::string body;
        std::string refusal;
    } cases[] = {
        {"", kNoResultLines + form},
        {"\n \nUNIT_DISP,0\n", kNoResultLines + form},
        {"POINT_RESULT,1,2,3\nPOINT_RESULT,1,2,3,4,5,6,7\n", unread(3, fmt::sprintf(kTokenCount, 4))},
        {"\nheading only\n", unread(4, kSingleToken)},
        {"SOMETHING,1,2,3,4,5,6\n", unread(3, kNoResultKeyword)},
        {"POINT_RESULT,1,2 m,3,4,5,6\n", unread(3, fmt::sprintf(kTokenNotNumber, "2 m"))},
        {"POINT_RESULT,\x01" + std::string(60, 'x') + ",0,0,0,0,0\n",
         unread(3, fmt::sprintf(kTokenNotNumber, "?" + std::string(36, 'x') + "..."))},
        // One line the import takes, even after lines it skips, is enough.
        {"x,y\nPOINT_RESULT,1,2,3,4,5,6\n", ""},
        {"point_result,1,2,3,4,5,6\n", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.body);
        std::istringstream in(kUnits + c.body);
        const auto refusal = CImportedDisplacements().Refusal(in);
        EXPECT_EQ(refusal.text, c.refusal);
        EXPECT_EQ(refusal.style, c.refusal.empty() ? 0u : 0x30u);
    }
    // A line that runs on before any usable one is refused as the import would refuse it.
    std::istringstream in(kUnits + std::string(kMaxLineBytes + 1, '1') + "\nPOINT_RESULT,1,2,3,4,5,6\n");
    const auto refusal = CImportedDisplacements().Refusal(in);
    EXPECT_EQ(refusal.text, fmt::sprintf(kLineTooLong, 3));
    EXPECT_EQ(refusal.style, 0x10u);
}

TEST(ImportedDisplacementsCSV, BlankLinesCountInLineNumbers)
{
    CRecorder rec;
    const auto r = ReadText(std::string(kUnits) + "\n\n\n\n\n\n\nPOINT_RESULT,0,0,0,0,0,0\n", rec);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].GetLineNumber(), 10);
    EXPECT_TRUE(rec.messages.empty());
}

TEST(ImportedDisplacementsCSV, DuplicatesWithinToleranceKeepTheFirst)
{
    struct SCase
    {
        double z2;
        double tolerance;
        bool skip;
        std::size_t entries;
    } cases[] = {
        {0.0005, 0.001, true, 1}, {0.0011, 0.001, true, 2}, {0.0015, -0.002, true, 1},
        {0.0, 0.001, false, 2},   {0.0, 0.0, true, 1},
    };
    for (const SCase& c : cases)
    {
        CRecorder rec;
        const auto r = ReadText(fmt::format("{}POINT_RESULT,0,0,0,1,0,0\nPOINT_RESULT,0,0,{},2,0,0\n", kUnits, c.z2), rec,
                                {c.skip, c.tolerance});
        ASSERT_EQ(r.entries.size(), c.entries) << c.z2 << " " << c.tolerance;
        EXPECT_DOUBLE_EQ(r.entries[0].GetXdisplacement(), 1.0);
    }
}

TEST(ImportedDisplacementsCSV, ManyPointsOnALatticeHashAsTheyWouldScan)
{
    // 20^3 points 1 mm apart, each offered twice (second 0.4 mm off): the hash keeps exactly
    // the first of each pair, as the scan over all kept points would.
    std::string text = kUnits;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k)
            {
                text += fmt::format("POINT_RESULT,{},{},{},0,0,0\n", i * 0.001, j * 0.001, k * 0.001);
                text += fmt::format("POINT_RESULT,{},{},{},0,0,0\n", i * 0.001 + 0.0004, j * 0.001, k * 0.001);
            }
    CRecorder rec;
    const auto r = ReadText(text, rec, {true, 0.0005});
    EXPECT_EQ(r.entries.size(), 20u * 20u * 20u);
}

TEST(ImportedDisplacementsCSV, ImportNamesTheSetAfterTheFileAndLeavesUnitsAlone)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pellar-csv-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "survey-2024.csv";
    std::ofstream(path) << "UNIT_DISP,1\nUNIT_LENGTH,1\nPOINT_RESULT,1000,0,0,10,0,0\n";
    Tarvex::Data::SinkelGroundelData model;
    CUnit units;
    units.SetCurSel(Tarvex::dimLength, 3);
    const CUnit before = units;
    CRecorder rec;
    EXPECT_TRUE(CImportedDisplacements().Import(path, model, units, {}, rec.Prompts()));
    EXPECT_EQ(units, before);
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 1);
    EXPECT_EQ(model.GetImportedDisplacementsSet(1).GetName(), "survey-2024");
    EXPECT_DOUBLE_EQ(model.GetImportedDisplacementsSet(1).GetDisplacements()[0].GetXdisplacement(), 0.01);

    EXPECT_FALSE(CImportedDisplacements().Refusal(path).Refused());
    // A file with no taken line adds no set and says nothing; a missing one says it cannot be
    // read. Both are refused before the import is asked for.
    std::ofstream(path) << "UNIT_DISP,1\nUNIT_LENGTH,1\nOTHER,1,2,3,4,5,6\n";
    EXPECT_FALSE(CImportedDisplacements().Import(path, model, units, {}, rec.Prompts()));
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(CImportedDisplacements().Refusal(path).text,
              fmt::sprintf(kNoReadableLine, 3, kNoResultKeyword) + "\n\n" + kResultLineForm);
    EXPECT_EQ(CImportedDisplacements().Refusal(dir / "missing.csv").text, kCannotRead);
    EXPECT_EQ(CImportedDisplacements().Refusal(dir / "missing.csv").style, 0x10u);
    EXPECT_FALSE(CImportedDisplacements().Import(dir / "missing.csv", model, units, {}, rec.Prompts()));
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].first, kCannotRead);
    EXPECT_EQ(rec.messages[0].second, 0x10u);
    EXPECT_EQ(model.NumImportedDisplacementsSets(), 1);

    // What is not a regular file is refused by name, at once, and adds nothing.
    {
        TvUtilTest::CSpecialFiles special(dir, ".csv");
        for (const auto& file : special.Files())
        {
            rec.messages.clear();
            EXPECT_FALSE(TvUtilTest::WithinSeconds(
                10, file.name, [&] { return CImportedDisplacements().Import(file.path, model, units, {}, rec.Prompts()); }))
                << file.name;
            ASSERT_EQ(rec.messages.size(), 1u) << file.name;
            EXPECT_EQ(rec.messages[0].first, TvUtilTest::NotRegularText(file));
        }
    }
    EXPECT_EQ(model.NumImportedDisplacementsSets(), 1);
    std::filesystem::remove_all(dir);
}

namespace
{

struct CFolder
{
    CFolder() : path(std::filesystem::temp_directory_path() / ("pellar-csv-pieces-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~CFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// `text`, then the file made `size` long: the rest is a hole of NUL bytes that costs no disk.
std::filesystem::path Make(const std::filesystem::path& path, const std::string& text, std::uint64_t size = 0)
{
    std::ofstream(path, std::ios::binary) << text;
    if (size > text.size())
    {
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    }
    return path;
}

} // namespace

// A file is taken in pieces: rows that straddle a piece's end read as any other, and the line
// numbers run on across the pieces.
TEST(ImportedDisplacementsCSV, RowsAcrossPiecesReadWhole)
{
    CFolder folder;
    std::string text = kUnits;
    int rows = 0;
    while (text.size() < Tarvex::Util::CPieceReader::kPiece + (1u << 20))
    {
        text += fmt::format("POINT_RESULT,{},{}.25,0,0.5,0,{}\n", rows, rows, rows);
        ++rows;
    }
    const auto path = Make(folder.path / "rows.csv", text);
    Tarvex::Data::SinkelGroundelData model;
    CRecorder rec;
    ASSERT_TRUE(CImportedDisplacements().Import(path, model, CUnit(), {}, rec.Prompts()));
    EXPECT_TRUE(rec.messages.empty());
    const auto& got = model.GetImportedDisplacementsSet(1).GetDisplacements();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
    {
        ASSERT_EQ(got[static_cast<std::size_t>(i)].GetXpoint(), i);
        ASSERT_EQ(got[static_cast<std::size_t>(i)].GetYpoint(), i + 0.25);
        ASSERT_EQ(got[static_cast<std::size_t>(i)].GetLineNumber(), i + 3);
    }
}

// A file larger than the limit is refused before it is read; a line that runs on ends the
// import at that line, which the message names, with nothing taken. Neither costs more memory
// than a piece, however large the file (a child process measures its own peak).
TEST(ImportedDisplacementsCSV, LargeFilesAndLongLinesAreRefusedInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory counts in the peak this test bounds";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory counts in the peak this test bounds";
#endif
#endif
    CFolder folder;
    const std::string row = "POINT_RESULT,0,0,0,0,0,0\n";
    struct SCase
    {
        const char* name;
        std::string text;
        std::uint64_t size;
        std::string message;
    } cases[] = {
        {"2 GB.csv", kUnits + row, std::uint64_t{2} << 30, kFileTooLarge},
        {"a hole after a row.csv", kUnits + row, kMaxFileBytes, fmt::sprintf(kLineTooLong, 4)},
        {"one long row.csv", kUnits + std::string("POINT_RESULT,") + std::string(kMaxLineBytes, '1') + ",0,0,0,0,0\n" + row, 0,
         fmt::sprintf(kLineTooLong, 3)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = Make(folder.path / c.name, c.text, c.size);
        const auto refused = [&]
        {
            Tarvex::Data::SinkelGroundelData model;
            CRecorder rec;
            const bool added = CImportedDisplacements().Import(path, model, CUnit(), {}, rec.Prompts());
            const bool told = rec.messages.size() == 1 && rec.messages[0].first == c.message &&
                              rec.messages[0].second == 0x10u && model.NumImportedDisplacementsSets() == 0;
            rusage use{};
            ::getrusage(RUSAGE_SELF, &use);
            std::_Exit(added ? 1 : !told ? 2 : use.ru_maxrss > 200 * 1024 ? 3 : 0);
        };
        EXPECT_EXIT(refused(), ::testing::ExitedWithCode(0), "");
        std::filesystem::remove(path);
    }
    // Exactly at the limit a line is read.
    CRecorder rec;
    const auto r = ReadText(kUnits + std::string("POINT_RESULT,") + std::string(kMaxLineBytes - 24, '0') + ",0,0,0,0,0", rec);
    EXPECT_EQ(r.entries.size(), 1u);
    EXPECT_TRUE(rec.messages.empty());
}
