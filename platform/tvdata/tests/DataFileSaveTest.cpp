#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvex::FileIO;
namespace fs = std::filesystem;

namespace
{

// Runs in a child process: a file-size limit makes the write fail part way, as a full disk
// would. Exit code 3 tells that the save reported the failure.
void SaveUnderFileSizeLimit(const fs::path& target)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    CFile file(std::vector<std::uint8_t>(1 << 20, 'n'));
    try
    {
        file.SaveAs(target);
    }
    catch (const CDataFileException&)
    {
        std::_Exit(3);
    }
    std::_Exit(0);
}

// A binary data file with a module of several megabytes around a record with a header of its
// own, so a streamed save sends bytes to the disk before it fills in the lengths before them.
bool WriteLargeModules(CFile& file)
{
    using Tarvex::Data::CKeyParam;
    using Tarvex::Data::Key;
    CDataFile w(&file);
    std::vector<double> many(1 << 20);
    for (std::size_t k = 0; k < many.size(); ++k)
        many[k] = 1.0 / static_cast<double>(k + 3);
    w.WriteHeader(CKeyParam(Key::VerticalGMCurves, CVersion(6, 0), {}));
    w.WriteInt(1);
    w.WriteHeader(CKeyParam(Key::SurfacePolynomial, CVersion(2, 3), {}), true);
    w.WriteDoubles(StorageName(0, 1355), many);
    w.WriteEnd(true);
    w.WriteDoubles(StorageName(0, 1355), many);
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
    w.WriteHeader(CKeyParam(Key::Stages, CVersion(1, 0), {}));
    w.WriteInt(2);
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
    w.Close();
    return true;
}

// As SaveUnderFileSizeLimit, for a data file streamed to the disk as it is written.
void StreamUnderFileSizeLimit(const fs::path& target)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try
    {
        CFile::SaveStreamed(target, WriteLargeModules);
    }
    catch (const CDataFileException&)
    {
        std::_Exit(3);
    }
    std::_Exit(0);
}

class AtomicSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder =
            fs::temp_directory_path() / ("datafile-save-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_target = m_folder / "model.gnd";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    fs::path m_folder;
    fs::path m_target;
};

TEST_F(AtomicSave, ReplacesTheFileAndKeepsItsPermissions)
{
    {
        std::ofstream(m_target) << "old content";
    }
    ::chmod(m_target.c_str(), 0640);
    CFile file(std::string_view("new content, longer than the old"));
    file.SaveAs(m_target);
    EXPECT_EQ(Contents(m_target), "new content, longer than the old");
    struct stat st
    {
    };
    ASSERT_EQ(::stat(m_target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left";

    std::unique_ptr<CFile> loaded = CFile::Load(m_target);
    EXPECT_EQ(loaded->Data(), file.Data());
    EXPECT_THROW(CFile::Load(m_folder / "missing.gnd"), CDataFileException);
}

TEST_F(AtomicSave, AFailedWriteLeavesTheOldFileByteForByte)
{
    std::string old("old\0content", 11);
    old.append(100, 'x');
    {
        std::ofstream(m_target, std::ios::binary) << old;
    }
    EXPECT_EXIT(SaveUnderFileSizeLimit(m_target), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(Contents(m_target), old);
    EXPECT_EQ(FilesInFolder(), 1u) << "the temporary file is removed";

    // A target that cannot be replaced (a folder) fails the same way.
    fs::create_directories(m_folder / "folder.gnd" / "inside");
    CFile file(std::string_view("data"));
    EXPECT_THROW(file.SaveAs(m_folder / "folder.gnd"), CDataFileException);
    EXPECT_TRUE(fs::is_directory(m_folder / "folder.gnd" / "inside"));
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(AtomicSave, AStreamedSaveWritesTheBytesOfTheFileMadeInMemory)
{
    CFile memory;
    WriteLargeModules(memory);
    ASSERT_GT(memory.GetLength(), std::uint64_t{16} << 20);
    {
        std::ofstream(m_target) << "old content";
    }
    ASSERT_TRUE(CFile::SaveStreamed(m_target, WriteLargeModules));
    const std::string saved = Contents(m_target);
    EXPECT_TRUE(saved == std::string(memory.Data().begin(), memory.Data().end()))
        << "the lengths filled in after their bytes went to the disk are the file's own";
    EXPECT_EQ(FilesInFolder(), 1u);

    // A writer that gives up leaves the file as it was.
    EXPECT_FALSE(CFile::SaveStreamed(m_target, [](CFile& file) { return !WriteLargeModules(file); }));
    EXPECT_TRUE(Contents(m_target) == saved);
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicSave, ASaveGivenUpByItsProgressStopsAtOnceAndLeavesTheOldFile)
{
    {
        std::ofstream(m_target) << "old content";
    }
    // Streamed and in pieces alike: the progress hears the bytes sent so far, and its false
    // ends the writing at that piece (the producer is not run to its end), with no exception.
    for (const bool streamed : {true, false})
    {
        SCOPED_TRACE(streamed ? "streamed" : "in pieces");
        std::vector<std::uint64_t> told;
        int produced = 0;
        const Tarvex::Util::WriteProgress progress = [&](std::uint64_t bytes)
        {
            told.push_back(bytes);
            return told.size() < 2;
        };
        bool saved = true;
        if (streamed)
        {
            saved = CFile::SaveStreamed(m_target,
                                        [&](CFile& file)
                                        {
                                            ++produced;
                                            WriteLargeModules(file);
                                            ++produced;
                                            return true;
                                        },
                                        progress);
        }
        else
        {
            saved = CFile::SaveInPieces(m_target,
                                        [&](const CFile::PieceWriter& write)
                                        {
                                            for (int piece = 0; piece < 10; ++piece, ++produced)
                                                write(std::string(1000, 'p'));
                                            return true;
                                        },
                                        progress);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_LT(told[0], told[1]);
        EXPECT_EQ(produced, 1) << "the producer stops with the piece given up";
        EXPECT_EQ(Contents(m_target), "old content");
        EXPECT_EQ(FilesInFolder(), 1u) << "the temporary file is removed";
    }
    // A progress that goes on lets the save through, told of every byte.
    std::uint64_t last = 0;
    ASSERT_TRUE(CFile::SaveStreamed(m_target, WriteLargeModules,
                                    [&](std::uint64_t bytes)
                                    {
                                        last = bytes;
                                        return true;
                                    }));
    EXPECT_EQ(last, fs::file_size(m_target));
}

TEST_F(AtomicSave, AStreamedSaveThatFailsLeavesTheOldFileByteForByte)
{
    std::string old("old\0content", 11);
    old.append(100, 'x');
    {
        std::ofstream(m_target, std::ios::binary) << old;
    }
    EXPECT_EXIT(StreamUnderFileSizeLimit(m_target), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(Contents(m_target), old);
    EXPECT_EQ(FilesInFolder(), 1u) << "the temporary file is removed";
}

} // namespace
