/*
 * Runs the regular-file readers and the file-replacing writers against real paths in a scratch
 * folder. The fixture makes that folder afresh for each test and removes it afterwards.
 * CSpecialFiles fills it with pipes, sockets and the like, and the opens, reads and writes aimed
 * at them go through WithinSeconds, so one that blocks ends the program instead of hanging it. The
 * expected refusal comes from NotRegularText in each case, which holds readers and writers to the
 * same wording.
 */
#include "tvutil/util/RegularFile.h"
#include "tvutil/util/AtomicFile.h"
#include "tvutil/format/TvtExport.h"

#include "SpecialFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>

using namespace Tarvex::Util;
namespace fs = std::filesystem;

namespace
{
class RegularFileTest : public ::testing::Test
{
protected:
    // The process id keeps test programs running at the same time apart. An id can come round
    // again, so leftovers of an earlier run are removed first.
    RegularFileTest()
        : folder(fs::temp_directory_path() / ("tvutil-regular-" + std::to_string(::getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~RegularFileTest() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder;
};
} // namespace

TEST_F(RegularFileTest, EveryKindOfSpecialFileIsRefusedAtOnceByName)
{
    TvUtilTest::CSpecialFiles special(folder, ".dat");
    for (const auto& file : special.Files())
    {
        SFileReadFailure checked = CheckRegularFile(file.path);
        EXPECT_TRUE(checked.NotRegular()) << file.name;
        EXPECT_EQ(checked.text, TvUtilTest::NotRegularText(file)) << file.name;

        SFileReadFailure opened;
        const int fd = TvUtilTest::WithinSeconds(10, "open " + file.name,
                                                 [&] { return OpenRegularFile(file.path, &opened); });
        EXPECT_EQ(fd, -1) << file.name;
        EXPECT_EQ(opened.text, TvUtilTest::NotRegularText(file)) << file.name;

        // Filled beforehand to show that a refused read empties the buffer instead of leaving old
        // bytes in it.
        std::string bytes = "left over";
        SFileReadFailure read;
        EXPECT_FALSE(TvUtilTest::WithinSeconds(10, "read " + file.name,
                                               [&] { return ReadRegularFile(file.path, bytes, &read); }))
            << file.name;
        EXPECT_TRUE(bytes.empty()) << file.name;
        EXPECT_EQ(read.text, TvUtilTest::NotRegularText(file)) << file.name;
        // A refusal by kind carries no system error number, unlike the missing, oversized and
        // locked files tested further down.
        EXPECT_EQ(read.error, 0) << file.name;
    }
}

TEST_F(RegularFileTest, RegularFilesAndLinksToThemAreReadWhole)
{
    std::string content(100000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
    {
        // As 7 is odd, the low byte goes through all 256 values, zero and line ends included (i =
        // 37 gives 259, stored as 3). A reader that stops at a zero or translates line ends would
        // fail.
        content[i] = static_cast<char>(i * 7);
    }
    const fs::path file = Write("model.gnd", content);
    const fs::path link = folder / "link.gnd";
    fs::create_symlink(file, link);
    const fs::path empty = Write("empty.gnd", "");
    for (const fs::path& path : {file, link})
    {
        // A byte vector here and a string elsewhere: the reader fills either.
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadRegularFile(path, bytes)) << path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << path;
    }
    std::string none = "x";
    EXPECT_TRUE(ReadRegularFile(empty, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(RegularFileTest, MissingUnreadableAndOversizedFilesSayWhy)
{
    std::string bytes;
    // Used again for each call below, so a later failure has to overwrite what an earlier one
    // left.
    SFileReadFailure failure;
    const fs::path missing = folder / "missing.gnd";
    EXPECT_FALSE(ReadRegularFile(missing, bytes, &failure));
    EXPECT_EQ(failure.kind, EFileKind::Missing);
    EXPECT_FALSE(failure.NotRegular());
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_EQ(failure.text, "Cannot open " + missing.string() + ": No such file or directory");

    const fs::path big = Write("big.gnd", std::string(1000, 'x'));
    // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000.
    EXPECT_FALSE(ReadRegularFile(big, bytes, &failure, 999));
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(ReadRegularFile(big, bytes, &failure, 1000));
    EXPECT_EQ(bytes.size(), 1000u);

    // Root may read a file whatever its permission bits say, so this part would fail when run as
    // root.
    if (::geteuid() != 0)
    {
        const fs::path locked = Write("locked.gnd", "secret");
        fs::permissions(locked, fs::perms::none);
        EXPECT_FALSE(ReadRegularFile(locked, bytes, &failure));
        EXPECT_EQ(failure.error, EACCES);
        EXPECT_FALSE(failure.NotRegular());
    }
}

TEST_F(RegularFileTest, TheOpenedDescriptorReadsAndBlocksNormally)
{
    const fs::path file = Write("a.csv", "1,2,3\n");
    const int fd = OpenRegularFile(file);
    ASSERT_GE(fd, 0);
    // The descriptor must come back in blocking mode, or later reads by the caller could return
    // early with EAGAIN.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    char buffer[16] = {};
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 6);
    ::close(fd);
}

// Every whole-file writer replaces only a regular file: a pipe, a socket, a folder or a link to
// a pipe at the target is refused with the text Open gives, before anything is written beside
// it; the special file stays as it was. Writers x kinds of target.
TEST_F(RegularFileTest, EveryWriterRefusesToReplaceWhatIsNoRegularFile)
{
    struct SWriter
    {
        const char* name;
        const char* extension;
        std::function<std::string(const fs::path&)> write; // the refusal text, empty when written
    };
    // Makes one writer per link mode. The mode is captured by value because the returned function
    // runs after this call has ended.
    const auto atomic = [](ELinkHandling links)
    {
        return [links](const fs::path& target)
        {
            SAtomicWriteFailure failure;
            return ReplaceFileAtomically(target, "new", &failure, links) ? std::string() : failure.text;
        };
    };
    // The extension of the target selects the format, so one function serves the four report
    // writers.
    const auto report = [](const fs::path& target)
    {
        const Tarvex::STvtExportResult result = Tarvex::ExportTvtFile("Title\n", target, "Report");
        return result.ok ? std::string() : result.message;
    };
    // Set only by the piecewise writer's callback and reset before each target. For the other
    // writers the check on it cannot fail.
    bool produced = false;
    const std::vector<SWriter> writers = {
        {"atomic replacement", ".gnd", atomic(ELinkHandling::ReplaceLinkTarget)},
        {"atomic replacement of a link", ".ini", atomic(ELinkHandling::ReplaceLink)},
        {"piecewise replacement", ".dat",
         [&](const fs::path& target)
         {
             SAtomicWriteFailure failure;
             const auto produce = [&](auto& write)
             {
                 produced = true;
                 write("new");
             };
             return ReplaceFileAtomicallyInPieces(target, produce, &failure) ? std::string() : failure.text;
         }},
        {"report .rtf", ".rtf", report},
        {"report .html", ".html", report},
        {"report .txt", ".txt", report},
        {"report .csv", ".csv", report},
    };
    for (const SWriter& writer : writers)
    {
        // A folder for each writer, so that the entry count below sees only what this writer left.
        const fs::path own = folder / writer.name;
        fs::create_directories(own);
        // Without the device there are four entries: pipe, link, folder and socket. That is the 4
        // expected in the count below.
        TvUtilTest::CSpecialFiles special(own, writer.extension, false);
        for (const auto& file : special.Files())
        {
            // Status follows links, so the link to a pipe reports a pipe both before and after.
            const fs::file_type before = fs::status(file.path).type();
            produced = false;
            const std::string refusal =
                TvUtilTest::WithinSeconds(10, std::string(writer.name) + " " + file.name, [&] { return writer.write(file.path); });
            EXPECT_EQ(refusal, TvUtilTest::NotRegularText(file)) << writer.name << ", " << file.name;
            EXPECT_EQ(fs::status(file.path).type(), before) << writer.name << ", " << file.name;
            EXPECT_FALSE(produced) << "refused before any bytes were made";
        }
        // Nothing was left beside the targets, and a free name is written as ever.
        EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 4) << writer.name;
        // Written only after the count, since it adds an entry to the folder.
        const fs::path free = own / (std::string("free") + writer.extension);
        EXPECT_EQ(writer.write(free), "") << writer.name;
        EXPECT_TRUE(fs::is_regular_file(free)) << writer.name;
        EXPECT_EQ(writer.write(free), "") << writer.name << ": a regular file is replaced";
    }
}
