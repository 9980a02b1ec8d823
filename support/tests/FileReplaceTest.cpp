/*
 * Checks that writing a text file replaces it as a whole: the new content takes over the old
 * file's name and permissions, or the old file stays as it was. Counting the entries of the test's
 * folder afterwards shows whether a temporary file was left behind. The failing write runs in a
 * child process, which reports through its exit code.
 */
#include "SupportFixture.h"

#include "support/diagnostics/Exceptions.h"
#include "support/file/FileUtil.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using FileReplace = SupportTest;

// Counts folders and links as well as files, but does not descend into subfolders.
std::size_t FilesIn(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// In a child: a file-size limit makes the write fail part way, as a full disk would. The exit
// code carries the error number the exception reported.
void WriteUnderFileSizeLimit(const std::string& file)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // Each line takes 32 bytes: 14 characters plus CR and LF, two bytes apiece. A thousand lines
    // thus pass 1024 bytes early on. As SIGXFSZ is ignored, the write then fails with EFBIG
    // instead of ending the process.
    rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try
    {
        HelmidFile::writeTextLines(file, std::vector<std::string>(1000, "a line of text"));
    }
    catch (const Helmid::CFileException& e)
    {
        std::_Exit(e.getErrorNumber() == EFBIG ? 3 : 4);
    }
    // Reached when the write met no error, which the test counts as a failure because it expects
    // 3.
    std::_Exit(0);
}

TEST_F(FileReplace, TextFileKeepsItsPermissionsAndLeavesNoTemporaryFile)
{
    const std::string file = path("settings.txt");
    HelmidFile::writeTextLines(file, {"old"});
    ::chmod(file.c_str(), 0640);
    // The mode was changed after the first write, so 0640 can survive only if the second write
    // carries it over to the new file.
    HelmidFile::writeTextLines(file, {"new", "lines"});
    EXPECT_EQ(HelmidFile::readTextLines(file), (std::vector<std::string>{"new", "lines"}));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(m_root), 1u);
}

TEST_F(FileReplace, ALinkIsReplacedItselfAndTheFileItNamedIsLeftAlone)
{
    const std::string victim = path("victim");
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, path("link"));
    // The write puts a regular file in the link's place; writing through the link would have
    // changed the victim.
    HelmidFile::writeTextLines(path("link"), {"x"});
    EXPECT_FALSE(std::filesystem::is_symlink(path("link")));
    EXPECT_EQ(HelmidFile::readTextLines(path("link")), std::vector<std::string>{"x"});
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST_F(FileReplace, AFailedWriteKeepsTheOldFileAndTellsWhy)
{
    const std::string file = path("settings.txt");
    HelmidFile::writeTextLines(file, {"old"});
    // The statement runs in a child process, so the size limit and the ignored signal do not reach
    // the tests that follow.
    EXPECT_EXIT(WriteUnderFileSizeLimit(file), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(HelmidFile::readTextLines(file), std::vector<std::string>{"old"});
    EXPECT_EQ(FilesIn(m_root), 1u) << "the temporary file is removed";

    try
    {
        // Missing parent folders are not created. The exception names the file the caller asked
        // for, not a temporary one.
        HelmidFile::writeTextLines(path("no/such/folder/f.txt"), {"x"});
        FAIL() << "no exception";
    }
    catch (const Helmid::CFileException& e)
    {
        EXPECT_EQ(e.getErrorNumber(), ENOENT);
        EXPECT_EQ(e.getFileName(), path("no/such/folder/f.txt"));
    }
}

} // namespace
