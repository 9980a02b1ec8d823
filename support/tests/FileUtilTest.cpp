/*
 * Exercises the file helpers and the program starter against real files in the test's own folder.
 * Path functions are checked as plain text, without any file behind them, while the text file
 * functions are compared byte by byte with the expected UTF-16. Programs are started for real, and
 * the files they create show which arguments they received.
 */
#include "SupportFixture.h"

#include "support/diagnostics/Exceptions.h"
#include "support/file/FileUtil.h"
#include "support/file/Process.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace
{
using FileUtil = SupportTest;

TEST_F(FileUtil, RecursiveCreateDirectoryMakesMissingParentsAndIgnoresTrailingSeparator)
{
    const std::string deep = path("a/b/c");
    EXPECT_TRUE(HelmidFile::RecursiveCreateDirectory(deep + "/"));
    EXPECT_TRUE(HelmidFile::directoryExists(deep));
    EXPECT_TRUE(HelmidFile::RecursiveCreateDirectory(deep)); // already there
    // An empty path is refused, and so is a path that leads through a regular file, as below.
    EXPECT_FALSE(HelmidFile::RecursiveCreateDirectory(""));
    std::ofstream(path("file")) << "x";
    EXPECT_FALSE(HelmidFile::RecursiveCreateDirectory(path("file/sub")));
}

TEST_F(FileUtil, FileTestsTellFilesFromFolders)
{
    std::ofstream(path("f.txt")) << "x";
    EXPECT_TRUE(HelmidFile::fileExists(path("f.txt")));
    EXPECT_TRUE(HelmidFile::fileWritable(path("f.txt")));
    EXPECT_TRUE(HelmidFile::isFile(path("f.txt")));
    // A folder exists as a path but does not count as a file here.
    EXPECT_FALSE(HelmidFile::fileExists(m_root.string()));
    EXPECT_FALSE(HelmidFile::isFile(m_root.string()));
    EXPECT_TRUE(HelmidFile::isDirectory(m_root.string()));
    EXPECT_FALSE(HelmidFile::fileExists(path("missing")));
    EXPECT_FALSE(HelmidFile::directoryWritable(path("missing")));
}

TEST_F(FileUtil, PathSplitting)
{
    struct Case
    {
        std::string path, name, directory, stem;
    };
    // The stem loses the last extension only, so "c.tar.gz" gives "c.tar". A leading dot starts a
    // name and not an extension, which leaves ".hidden" whole. A path that ends in a separator has
    // an empty name and is all directory.
    for (const Case& c : {Case{"/a/b/c.txt", "c.txt", "/a/b/", "c"},
                          Case{"c.tar.gz", "c.tar.gz", "", "c.tar"}, Case{"/top", "top", "/", "top"},
                          Case{"/a/b/", "", "/a/b/", ""}, Case{"/a/.hidden", ".hidden", "/a/", ".hidden"}})
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HelmidFile::getFileName(c.path), c.name);
        EXPECT_EQ(HelmidFile::getDirectory(c.path), c.directory);
        EXPECT_EQ(HelmidFile::getFileStem(c.path), c.stem);
    }
    EXPECT_EQ(HelmidFile::getFileName("/a/x.log", ".log"), "x");
    // The ending is compared with regard to case, so ".LOG" is not taken off.
    EXPECT_EQ(HelmidFile::getFileName("/a/x.LOG", ".log"), "x.LOG");
    // The trailing separator does not count as a level: the parent of "/a/b/c/" is "/a/b/", not
    // "/a/b/c/".
    EXPECT_EQ(HelmidFile::getParentDirectory("/a/b/c/"), "/a/b/");
    EXPECT_EQ(HelmidFile::addTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(HelmidFile::addTrailingBackslash("/a/"), "/a/");
    // Empty lines at the end are dropped before joining, so no separator trails.
    EXPECT_EQ(Helmid::Util::joinLines({"a", "b", "", ""}, '\n'), "a\nb");
    EXPECT_TRUE(Helmid::Util::startsWithNoCase("GROUNDEL.log", "groundel"));
    // A text shorter than the prefix cannot start with it, and must not be read past its end.
    EXPECT_FALSE(Helmid::Util::startsWithNoCase("Gr", "Groundel"));
}

TEST_F(FileUtil, TextFilesAreUtf16WithByteOrderMarkAndCrLf)
{
    const std::string file = path("t.txt");
    HelmidFile::writeTextLines(file, {"A", "\xC3\xA9\xF0\x9D\x84\x9E"}); // e-acute, G clef (surrogate pair)
    // 18 bytes: 2 for the mark, 6 for "A" and its line end, 6 for the accented letter and the
    // surrogate pair, 4 for the last line end. The literal is split after the mark because "\xFEA"
    // would be read as one longer hex escape.
    const std::string expected("\xFF\xFE"
                               "A\0\r\0\n\0"
                               "\xE9\0\x34\xD8\x1E\xDD\r\0\n\0",
                               18);
    EXPECT_EQ(readBytes(file), expected);

    HelmidFile::appendTextLines(file, {"B"});
    EXPECT_EQ(readBytes(file), expected + std::string("B\0\r\0\n\0", 6)); // no second mark
    EXPECT_EQ(HelmidFile::readTextLines(file),
              (std::vector<std::string>{"A", "\xC3\xA9\xF0\x9D\x84\x9E", "B"}));

    // Appending to a missing file creates it and writes the mark first: 2 bytes for the mark, 2
    // for "x" and 4 for the line end.
    HelmidFile::appendTextLines(path("new.txt"), {"x"});
    EXPECT_EQ(readBytes(path("new.txt")), std::string("\xFF\xFEx\0\r\0\n\0", 8));
}

TEST_F(FileUtil, TextFilesNeverWriteThroughALink)
{
    const std::string victim = path("victim");
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, path("link"));
    // Appending must keep what is there, so it cannot replace a link as writeTextLines does; it
    // refuses with an exception.
    EXPECT_THROW(HelmidFile::appendTextLines(path("link"), {"x"}), Helmid::CFileException);
    EXPECT_EQ(readBytes(victim), "keep");

    try
    {
        HelmidFile::appendTextLines(path("no/such/folder/f"), {"x"});
        FAIL() << "no exception";
    }
    catch (const Helmid::CFileException& e)
    {
        EXPECT_EQ(e.getErrorNumber(), ENOENT);
        EXPECT_EQ(e.getFileName(), path("no/such/folder/f"));
    }
}

TEST_F(FileUtil, PrivateDirectoryIsClosedToOthersAndNeverALink)
{
    const std::string folder = path("state/Tarvex/Diagnostics");
    ASSERT_TRUE(HelmidFile::ensurePrivateDirectory(folder + "/"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::filesystem::create_directories(path("open"));
    // Set explicitly, so that the folder is open to others whatever the umask. An existing folder
    // must be narrowed to 0700, not just accepted.
    std::filesystem::permissions(path("open"), std::filesystem::perms(0755));
    ASSERT_TRUE(HelmidFile::ensurePrivateDirectory(path("open")));
    ASSERT_EQ(::stat(path("open").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::filesystem::create_directory_symlink(path("open"), path("linked"));
    // Refused although the folder behind the link is private by now: the link itself is the
    // reason.
    EXPECT_FALSE(HelmidFile::ensurePrivateDirectory(path("linked")));
}

TEST_F(FileUtil, ListFilesMatchesTheWildcardInItsFolder)
{
    // The hidden ".d.log" also ends in ".log", but the wildcard does not match a leading dot.
    for (const char* name : {"a.log", "b.log", "c.txt", ".d.log"})
        std::ofstream(path(name)) << "x";
    std::set<std::string> files;
    Helmid::Util::listFiles(path("*.log"), files);
    EXPECT_EQ(files, (std::set<std::string>{path("a.log"), path("b.log")}));
}

TEST_F(FileUtil, ProgramsGetTheirArgumentsUnchangedWithoutAShell)
{
    // A program whose path holds a blank, given an argument that a shell would act upon.
    std::filesystem::create_directories(path("dir with blank"));
    const std::string program = path("dir with blank/my touch");
    std::filesystem::copy_file("/usr/bin/touch", program);
    // A shell would split this at the blanks and the semicolon, run the commands and strip the
    // quotes. Passed on unchanged, it becomes the name of one single file.
    const std::string argument = "a b; rm -rf x $(id) 'q' \"r\"";
    int status = -1;
    // The argument is a relative name, so touch creates the file in the working folder given here.
    // The call waits for the program, so the status can be checked at once.
    ASSERT_TRUE(Helmid::Util::executeApplication({program, argument}, m_root.string(), true, false, nullptr,
                                                 &status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(HelmidFile::fileExists(path(argument)));

    // A name without a slash is looked up on the PATH. The call succeeds although the program
    // exits with 1: the result tells whether it started, the status how it ended.
    ASSERT_TRUE(Helmid::Util::executeApplication({"false"}, {}, true, false, nullptr, &status));
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(Helmid::Util::executeApplication({path("missing program")}, {}, true));
    // The program exists, but a working folder that cannot be entered also counts as a failed
    // start.
    EXPECT_FALSE(Helmid::Util::executeApplication({program, "x"}, path("missing folder"), true));
    EXPECT_FALSE(Helmid::Util::executeApplication({}));
}

TEST_F(FileUtil, DetachedProgramRunsOnItsOwn)
{
    const std::string marker = path("started");
    ASSERT_TRUE(Helmid::Util::executeApplication({"/usr/bin/touch", marker}));
    // The call returns without waiting for the program, so the marker may appear later. The loop
    // allows 500 times 10 milliseconds, about five seconds.
    for (int i = 0; i < 500 && !HelmidFile::fileExists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(HelmidFile::fileExists(marker));
}

} // namespace
