/*
 * Gives the tests a private set of folders, a record of the assertion boxes raised, and helpers
 * that make version files and read files back. SetUp redirects the XDG variables of the whole
 * process and hooks the assertion boxes; TearDown undoes both and stops the library if the test
 * left it running. The hook appends to the same list that boxes() copies, with a lock around both.
 * Tests that start the library do so themselves, after SetUp has run.
 */
#pragma once

#include "support/diagnostics/Assert.h"
#include "support/version/VersionBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Every test gets its own XDG folders below a fresh temporary folder, so nothing it writes
// reaches the real home, and the library copy is stopped again afterwards.
class SupportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep parallel test runs apart, as in
        // helmid_Version_SomeTest_4711.
        m_root =
            std::filesystem::temp_directory_path() / (std::string("helmid_") + info->test_suite_name() + "_" +
                                                      info->name() + "_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left behind by an earlier run that broke off is
        // cleared first.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        // The three temporary folder variables are saved although SetUp does not change them, so
        // that a test may. A variable that was unset is kept as nullopt, because restoring it as
        // an empty text would not be the same.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_CONFIG_DIRS", "TMPDIR", "TEMP", "TMP"})
        {
            const char* value = std::getenv(name);
            m_saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_root / "state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_root / "machine").c_str(), 1);
        Helmid::setAssertionBoxHook(
            [this](const std::string& text, const std::string& caption)
            {
                // The lock lets an assertion raised on another thread be recorded while the test
                // reads the list.
                std::lock_guard lock(m_boxLock);
                m_boxes.push_back({text, caption});
            });
    }

    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must go before the fixture does.
        Helmid::setAssertionBoxHook({});
        // Done before the environment is restored, so that the library stops while the XDG
        // variables still point below m_root.
        if (Helmid::CVersionBlock::isLibraryInitialised())
            Helmid::CVersionBlock::uninitialise();
        for (const auto& [name, value] : m_saved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code error;
        // With an error code given, a failed clean-up does not throw out of TearDown.
        std::filesystem::remove_all(m_root, error);
    }

    // A module file carrying a version block, named after the test so that its log names
    // are its own.
    std::string writeModule(const std::string& folder, const std::string& name,
                            const std::string& flags = "0x0", const std::string& product = "Groundel")
    {
        const auto dir = m_root / folder;
        std::filesystem::create_directories(dir);
        const auto path = dir / name;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when its path is returned. An existing file of that name is replaced.
        std::ofstream(path) << "[VersionInfo]\nCompanyName=Tarvex\nProductName=" << product
                            << "\nFileVersion=1.2.3.4\nProductVersion=7.4.11.305\nFileFlags=" << flags
                            << "\nFileFlagsMask=0x3f\n";
        return path.string();
    }

    std::string path(const std::string& relative) const { return (m_root / relative).string(); }

    std::vector<std::pair<std::string, std::string>> boxes()
    {
        std::lock_guard lock(m_boxLock);
        return m_boxes;
    }

    std::filesystem::path m_root;

private:
    std::map<std::string, std::optional<std::string>> m_saved;
    std::mutex m_boxLock;
    std::vector<std::pair<std::string, std::string>> m_boxes;
};

inline std::string readBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
