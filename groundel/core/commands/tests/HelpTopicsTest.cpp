// The help book against the windows that open it: every topic leads to a page and anchor that
// exist, the pages link only to what exists, and every help id the code asks for is a topic.

#include "groundel/core/commands/HelpTopics.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace Groundel::Help;

namespace
{
const fs::path kSources = GROUNDEL_SOURCE_DIR;
const fs::path kBook = kSources / "groundel" / "resources" / "help";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The anchors a page defines (id="...").
std::set<std::string> Anchors(const std::string& html)
{
    std::set<std::string> anchors;
    static const std::regex id(R"re(\bid="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
    {
        anchors.insert((*it)[1]);
    }
    return anchors;
}

// The help ids the program's windows pass, read from their sources: the tables' kinds, the
// dialogs' bindings, the views' named ids and direct requests, the CSV export's id argument.
std::map<int, std::string> IdsAskedFor()
{
    static const std::vector<std::regex> patterns = {
        std::regex(R"re(BindDialogHelp\(\s*[^,()]+,\s*(\d+)\s*\))re"),
        std::regex(R"re(ShowContextHelp\(\s*(\d+)\s*\))re"),
        std::regex(R"re(\bk\w*Help\w*\s*=\s*(\d+)\s*;)re"),
        std::regex(R"re(\{"CTable\w+",\s*"[^"]*",\s*(\d+),)re"),
        std::regex(R"re(CDlgCSVExport \w+\([^;]*?,\s*(\d+)\s*,)re"),
    };
    std::map<int, std::string> ids;
    for (const char* folder : {"groundel", "pellar"})
    {
        for (const auto& entry : fs::recursive_directory_iterator(kSources / folder))
        {
            const fs::path& path = entry.path();
            const std::string ext = path.extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                path.string().find("/tests/") != std::string::npos)
            {
                continue;
            }
            const std::string text = ReadText(path);
            if (text.find("Help") == std::string::npos && text.find("CTable") == std::string::npos &&
                text.find("CDlgCSVExport") == std::string::npos)
            {
                continue;
            }
            for (const std::regex& pattern : patterns)
            {
                for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
                {
                    ids.emplace(std::stoi((*it)[1]), path.filename().string());
                }
            }
        }
    }
    return ids;
}
} // namespace

TEST(HelpTopics, EveryTopicLeadsToAnExistingPageAndAnchor)
{
    std::set<int> seen;
    for (const STopic& topic : Topics())
    {
        SCOPED_TRACE(topic.id);
        EXPECT_TRUE(seen.insert(topic.id).second) << "topic listed twice";
        const fs::path page = kBook / topic.page;
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        if (*topic.anchor != '\0')
        {
            EXPECT_EQ(Anchors(ReadText(page)).count(topic.anchor), 1u) << topic.page << "#" << topic.anchor;
        }
    }
}

TEST(HelpTopics, PagesLinkOnlyToPagesAndAnchorsThatExistAndRunNoScripts)
{
    static const std::regex link(R"re(href="([^"#:]*)(?:#([^"]*))?")re");
    for (const auto& entry : fs::directory_iterator(kBook))
    {
        if (entry.path().extension() != ".html")
        {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const std::string html = ReadText(entry.path());
        EXPECT_EQ(html.find("<script"), std::string::npos);
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
        {
            const std::string file = (*it)[1];
            const fs::path target = file.empty() ? entry.path() : kBook / file;
            ASSERT_TRUE(fs::is_regular_file(target)) << (*it)[0];
            if ((*it)[2].matched && target.extension() == ".html")
            {
                EXPECT_EQ(Anchors(ReadText(target)).count((*it)[2]), 1u) << (*it)[0];
            }
        }
    }
}

TEST(HelpTopics, EveryIdTheWindowsAskForIsATopic)
{
    const std::map<int, std::string> ids = IdsAskedFor();
    // The plan, the report, a table, a record dialog, the CSV export and the 3D view: the
    // reading of the sources still finds what it is meant to.
    for (const int known : {173, 176, 119, 206, 22, 134, 10, 188, 97036})
    {
        EXPECT_EQ(ids.count(known), 1u) << known;
    }
    for (const auto& [id, file] : ids)
    {
        EXPECT_TRUE(FindTopic(id).has_value()) << "help id " << id << " of " << file << " has no topic";
    }
}

TEST(HelpTopics, AddressesAndPanes)
{
    EXPECT_EQ(TopicAddress(173), "plan.html");
    EXPECT_EQ(TopicAddress(22), "tables-sources.html#tunnels");
    EXPECT_EQ(TopicPage(22), "tables-sources.html");
    // An id the book does not know opens its contents rather than nothing.
    EXPECT_EQ(TopicAddress(424242), "index.html");
    // The frame's F1 answers the Titles pane in any case, and no other pane.
    const std::pair<const char*, std::optional<int>> panes[] = {
        {"Titles", kTitles}, {"titles", kTitles}, {"TITLES", kTitles},  {"Units", std::nullopt},
        {"PREFERENCES", std::nullopt}, {"Specification", std::nullopt}, {"", std::nullopt}, {"Titles ", std::nullopt}};
    for (const auto& [caption, context] : panes)
    {
        EXPECT_EQ(PaneHelpContext(caption), context) << '"' << caption << '"';
    }
}

// The methods page states the constants the solver uses (the calculation's own tests hold the
// numbers): a formula that drops one tells the user a different method.
TEST(HelpTopics, TheMethodsPageCarriesTheSolversConstants)
{
    const std::string page = ReadText(kBook / "methods.html");
    for (const char* formula : {
             // mines: 900 x the subsidence factor x the closure (mm for metres), the ring weights
             "S<sub>max</sub> = 0.9 · a(W/H) · m",
             "w<sub>j</sub> = exp(−π (j/40)²) − exp(−π ((j + 1)/40)²) + 0.00108",
             // tunnels: Mair et al. scales the movement along the axis too
             "multiplied by\n0.325·Δz/i",
             // Harris and Alvarado's movement along the axis
             "S<sub>l</sub> = m·V·exp(−t²/2i²)",
             "b = k′·V/(2D·√(2π))",
         })
    {
        EXPECT_NE(page.find(formula), std::string::npos) << formula;
    }
}
