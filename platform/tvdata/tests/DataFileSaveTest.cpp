#include "tvdata/fileio/DataFile.h"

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

} // namespace
