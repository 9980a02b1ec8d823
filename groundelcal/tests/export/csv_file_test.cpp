// The results CSV file reaches the disk whole or not at all.

#include "groundelcal/export/CSVTextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk, so encoding and line ends are compared
    // exactly.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CsvFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "csv_file_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

} // namespace

TEST_F(CsvFile, ReplacesTheTargetAsAWholeInUtf8)
{
    const std::filesystem::path target = m_folder / "results.csv";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the new file takes its place.
    std::ofstream(target) << "old results\n";

    CCSVTextFile file(target);
    file.WriteString("BDA_SPECIFIC_RESULT_COMBINED_SEGMENTS,1,Gebäude Süd\n");
    std::string error;
    ASSERT_TRUE(file.Close(error)) << error;
    EXPECT_EQ(error, "");
    // The literal is split before the "d" because a hex escape takes in every hex digit that
    // follows it.
    EXPECT_EQ(ReadAll(target), "BDA_SPECIFIC_RESULT_COMBINED_SEGMENTS,1,Geb\xC3\xA4ude S\xC3\xBC"
                               "d\n");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()),
        1)
        << "no temporary file is left beside it";
}

TEST_F(CsvFile, AFailedWriteIsReportedAndLeavesNothingBehind)
{
    // The parent folder does not exist, so the file cannot be created there.
    const std::filesystem::path target = m_folder / "missing folder" / "results.csv";
    CCSVTextFile file(target);
    file.WriteString("x\n");
    std::string error;
    EXPECT_FALSE(file.Close(error));
    EXPECT_EQ(error, "Error writing file\n" + target.string());
    EXPECT_FALSE(std::filesystem::exists(target));

    // Without a path Close fails too, and the message ends after its line break.
    CCSVTextFile unnamed;
    EXPECT_FALSE(unnamed.Close(error));
    EXPECT_EQ(error, "Error writing file\n");
}
