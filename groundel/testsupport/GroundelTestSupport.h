#pragma once

#include "TestPaths.h"
#include "groundel/core/document/DocumentFiles.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace GroundelTest
{

// A private scratch folder per test, removed afterwards.
class CScratch
{
public:
    explicit CScratch(const std::string& name)
        : m_root(std::filesystem::temp_directory_path() /
                 ("groundel-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~CScratch() { std::filesystem::remove_all(m_root); }
    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path operator/(const std::string& name) const { return m_root / name; }

private:
    std::filesystem::path m_root;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Records what the document tells its windows.
class CRecordingHost : public Groundel::IDocumentHost
{
public:
    void UpdateAllViews(long hint) override { hints.push_back(hint); }
    void TitleChanged(const std::string& title) override { titles.push_back(title); }
    void CloseViewsTitled(const std::string& title) override { closed.push_back(title); }
    void RefreshInputExplorer(int id) override { inputRefreshes.push_back(id); }
    void RefreshOutputExplorer(int code) override { outputRefreshes.push_back(code); }
    void AddToRecentFiles(const std::filesystem::path& path) override { recent.push_back(path); }
    void ModifiedChanged(bool modified) override { modifiedShown.push_back(modified); }
    // A save's writing, given `saveProgress` as the windows' host gives it its window's.
    void WriteSaveFile(const std::filesystem::path&,
                       const std::function<void(const Tarvex::Util::WriteProgress&)>& write) override
    {
        write(saveProgress);
    }
    bool IsViewOpen(const std::string& title, bool) const override
    {
        return std::find(openViews.begin(), openViews.end(), title) != openViews.end();
    }

    std::vector<std::string> openViews;
    std::vector<long> hints;
    std::vector<std::string> titles;
    std::vector<std::string> closed;
    std::vector<int> inputRefreshes;
    std::vector<int> outputRefreshes;
    std::vector<std::filesystem::path> recent;
    std::vector<bool> modifiedShown;
    Tarvex::Util::WriteProgress saveProgress;
};

// What the document-file tests share: a scratch folder per test with a backup folder and a copy
// of the station box, scripted prompts in place, and a host that records what the document
// asks of its windows.
class CDocumentFilesTest : public ::testing::Test
{
protected:
    CDocumentFilesTest()
        : scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()), prompts(script)
    {
        backups = scratch / "backups";
        std::filesystem::create_directories(backups);
        model = scratch / "models" / "station-box.gnd";
        std::filesystem::create_directories(model.parent_path());
        std::filesystem::copy_file(std::filesystem::path(GROUNDEL_EXAMPLES_DIR) / "station-box.gnd", model);
    }

    CScratch scratch;
    Tarvex::TvWin::CScriptedPrompts script;
    Tarvex::TvWin::CPromptScope prompts;
    CRecordingHost host;
    std::filesystem::path backups;
    std::filesystem::path model;
};

} // namespace GroundelTest
