// Why a save or an open failed reaches the user: the system's reason after the message's
// text, the kind of box, and the reader's own account of a damaged module.
#include "groundelcal/fileio/framework/GroundelDataElement.h"
#include "module_file_support.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvdata/model/ResultLimits.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace module_test;
using Groundel::ModelFile::Reports;
using Tarvex::Data::SModuleMessage;
namespace fs = std::filesystem;

namespace
{

class ModelFileFailure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder =
            fs::temp_directory_path() / ("model-failure-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_doc.data.InsertTunnel(1, GeoTunnel());
    }
    void TearDown() override
    {
        fs::permissions(m_folder, fs::perms::owner_all);
        fs::remove_all(m_folder);
    }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_folder;
    Document m_doc;
};

// Exit codes of a child that saves and compares what it was told with `expected`.
constexpr int kToldWhy = 3;
constexpr int kSaved = 4;
constexpr int kToldOtherwise = 5;

[[noreturn]] void SaveAndCompare(const fs::path& path, Document& doc, const std::string& expected)
{
    Reports reports;
    if (Groundel::ModelFile::Save(path, doc.Model(), reports))
        std::_Exit(kSaved);
    const bool told = reports.size() == 1 && reports[0].Shown() == expected &&
                      reports[0].kind == SModuleMessage::Error && reports[0].text == "Cannot open file";
    std::_Exit(told ? kToldWhy : kToldOtherwise);
}

// A full disk, as a file-size limit makes it: the write fails part way.
[[noreturn]] void SaveOnAFullDisk(const fs::path& path, Document& doc, rlim_t bytes = 16)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SaveAndCompare(path, doc, "Cannot open file\n" + std::string(std::strerror(EFBIG)));
}

// A folder this user may not write in (the superuser may write anywhere, so it becomes
// nobody first).
[[noreturn]] void SaveIntoAReadOnlyFolder(const fs::path& path, Document& doc)
{
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        std::_Exit(kToldOtherwise);
    SaveAndCompare(path, doc, "Cannot open file\n" + std::string(std::strerror(EACCES)));
}

TEST_F(ModelFileFailure, ASaveThatFailsSaysWhyAndKeepsTheOldFile)
{
    const fs::path path = m_folder / "model.gnd";
    std::vector<std::string> messages;
    ASSERT_TRUE(Groundel::ModelFile::Save(path, m_doc.Model(), messages));
    const std::string old = Contents(path);
    m_doc.data.InsertTunnel(2, GeoTunnel());

    EXPECT_EXIT(SaveOnAFullDisk(path, m_doc), ::testing::ExitedWithCode(kToldWhy), "");
    EXPECT_EQ(Contents(path), old);

    fs::permissions(m_folder, fs::perms(0555));
    EXPECT_EXIT(SaveIntoAReadOnlyFolder(path, m_doc), ::testing::ExitedWithCode(kToldWhy), "");
    fs::permissions(m_folder, fs::perms::owner_all);
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// A grid with results at every point: a JSON text of several megabytes.
void AddAnalysedGrid(Document& doc, int side)
{
    Tarvex::Data::CDisplacementGrid grid("Grid 1");
    grid.SetStart({0, 0, 100});
    grid.SetEnd({100, 0, 100});
    grid.SetIntervalsAlongLine(side - 1);
    grid.SetIntervalsAlongExtrusion(side - 1);
    grid.SetExtrusionDistance(100);
    grid.ResizeResults(1);
    for (int i = 0; i < side; ++i)
    {
        Tarvex::Data::GeoDispResult* row = grid.ResultRow(0, i, side);
        for (int j = 0; j < side; ++j)
        {
            row[j].SetPoint(grid.GetLocation(i, j));
            row[j].SetDisplacement({1e-3 / (i + j + 1), -0.5 / (j + 3), 0.25 * i});
        }
    }
    doc.data.SetDisplacementGrid(1, grid);
}

TEST_F(ModelFileFailure, AJsonSaveThatFailsPartWayKeepsTheOldFile)
{
    const fs::path path = m_folder / "model.json";
    std::vector<std::string> messages;
    ASSERT_TRUE(Groundel::ModelFile::Save(path, m_doc.Model(), messages));
    const std::string old = Contents(path);

    AddAnalysedGrid(m_doc, 200);
    // What goes to the disk as it is made is the text made in memory.
    const fs::path whole = m_folder / "whole.json";
    ASSERT_TRUE(Groundel::ModelFile::Save(whole, m_doc.Model(), messages));
    Tarvex::FileIO::CFile memory;
    Reports reports;
    ASSERT_TRUE(Groundel::ModelFile::Encode(memory, whole, m_doc.Model(), reports));
    const std::string text = Contents(whole);
    ASSERT_GT(text.size(), std::size_t{5} << 20) << "several pieces, so that some are written before the failure";
    EXPECT_TRUE(text == std::string(memory.Data().begin(), memory.Data().end()));
    fs::remove(whole);

    EXPECT_EXIT(SaveOnAFullDisk(path, m_doc, rlim_t{3} << 20), ::testing::ExitedWithCode(kToldWhy), "");
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(ModelFileFailure, AnOpenThatFailsSaysWhy)
{
    struct Case
    {
        fs::path path;
        int error;
    };
    fs::create_directories(m_folder / "folder.gnd");
    for (const Case& c : {Case{m_folder / "missing.gnd", ENOENT}, Case{m_folder / "folder.gnd", EISDIR}})
    {
        Document doc;
        std::vector<std::string> messages;
        EXPECT_FALSE(Groundel::ModelFile::Open(c.path, doc.Model(), messages));
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Cannot open file\n" + std::string(std::strerror(c.error))});
    }
}

// A file of zeros, or a sparse one past the size limit, is refused from its first bytes or its
// size; one that reads as a model up to a tail of zeros gives its modules and where it stopped.
TEST_F(ModelFileFailure, AHostileFileIsRefusedBeforeItIsRead)
{
    const Tarvex::Data::CResultPointLimitOverride points(1000);
    const std::uint64_t limit = Tarvex::Data::MaxModelFileBytes(false);
    Reports saved;
    const fs::path good = m_folder / "good.gnd";
    ASSERT_TRUE(Groundel::ModelFile::Save(good, m_doc.Model(), saved));
    const std::string model = Contents(good);
    const auto make = [&](const char* name, const std::string& bytes, std::uint64_t size)
    {
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(std::max<std::uint64_t>(size, bytes.size()))), 0);
        return path;
    };
    const std::string notRecognised = "Not a file Tarvex Groundel recognises. May be from a later version of the program.";
    struct Case
    {
        fs::path path;
        std::vector<std::string> messages;
        int tunnels;
    };
    const fs::path huge = make("huge.gnd", model, limit + 1);
    for (const Case& c : {Case{make("zeros.gnd", "", 1 << 20), {notRecognised}, 0},
                          Case{huge, {Tarvex::FileIO::TooLargeText(huge, limit + 1, limit)}, 0},
                          Case{make("tail.gnd", model, limit - 4096), {"Error reading data - Module end"}, 1}})
    {
        SCOPED_TRACE(c.path.filename().string());
        Document doc;
        std::vector<std::string> messages;
        EXPECT_FALSE(Groundel::ModelFile::Open(c.path, doc.Model(), messages));
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(doc.data.NumTunnels(), c.tunnels);
    }
}

// A module whose records cannot be read: its message keeps its own text, is an error,
// and keeps what the reader found for the log, though that is no system reason to show.
TEST_F(ModelFileFailure, AModuleFailureKeepsTheReadersAccount)
{
    Bytes bytes = Save(m_doc, kBinary);
    const std::vector<ModuleSpan> spans = ModuleSpans(bytes);
    const auto tunnels = std::find_if(spans.begin(), spans.end(),
                                      [](const ModuleSpan& s) { return s.header.GetKey() == Key::Tunnels; });
    ASSERT_NE(tunnels, spans.end());
    bytes[tunnels->bodyStart] = 0x01; // no value has this tag

    CFile memory(bytes);
    CDataFile file(&memory, kBinary);
    Document doc;
    Reports reports;
    EXPECT_TRUE(Groundel::ModelFile::Open(file, doc.Model(), reports));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Error reading data - " + tunnels->header.Description());
    EXPECT_EQ(reports[0].kind, SModuleMessage::Error);
    EXPECT_FALSE(reports[0].detail.empty());
    // No system reason: what is shown after the module names the record the fault is in.
    EXPECT_EQ(reports[0].Shown().rfind(reports[0].text + "\nRecord 1: Expected ", 0), 0u) << reports[0].Shown();
}

TEST(ModuleMessageKind, TheBoxStyleGivesTheKind)
{
    struct Case
    {
        unsigned type;
        SModuleMessage::EKind kind;
    };
    for (const Case& c : {Case{0x0, SModuleMessage::Information}, Case{0x10, SModuleMessage::Error},
                          Case{0x30, SModuleMessage::Warning}, Case{0x40, SModuleMessage::Information},
                          Case{0x41, SModuleMessage::Information}})
    {
        EXPECT_EQ(SModuleMessage::KindOfBox(c.type), c.kind) << c.type;
    }
}

} // namespace
