/*
 * Pins down the main frame's layout tables and the small functions that read them: ribbon, keys,
 * tool bars, tips, prompts, looks, window placement and message texts. The tests share no state
 * and can run in any order. Most compare fixed ids and texts, so a deliberate change to the layout
 * has to be made here too. The last test instead gathers the commands reachable through the layout
 * and holds them against the command table, in both directions.
 */
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/document/RevertToBackup.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/outputs/Explorers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Groundel;

TEST(FrameLayout, RibbonCarriesEveryPageOnceWithContextsApart)
{
    const SRibbonLayout& ribbon = MainRibbon();
    // Stops the test here on a wrong count, since the lines below index pages 0 to 2.
    ASSERT_EQ(ribbon.pages.size(), 3u);
    EXPECT_EQ(ribbon.pages[0].context, 0);
    EXPECT_EQ(ribbon.pages[1].context, 33397);
    EXPECT_EQ(ribbon.pages[1].contextName, "3D View");
    EXPECT_EQ(ribbon.pages[2].context, 33480);
    // Ids that appear twice on the ribbon (one command on two pages) are listed once.
    const std::vector<int> ids = RibbonCommandIds(ribbon);
    // A set drops repeats, so equal sizes mean that the list holds no id twice.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    for (int id : {57600, 31817, 32886, 33110, 31800, 33305, 31705, 31615, 33284, 31802, 49711})
    {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    EXPECT_EQ(RibbonCommandText(ribbon, 31843), "Import Displacement Results (csv)");
    EXPECT_EQ(RibbonCommandText(ribbon, 33109), "Segment Combinations");
    // An id that the ribbon does not carry gives an empty text.
    EXPECT_EQ(RibbonCommandText(ribbon, 33353), "");
}

TEST(FrameLayout, KeysToolBarsAndPanes)
{
    int numpad = 0;
    for (const SAccelerator& a : FrameAccelerators())
    {
        if (a.key >= kKeyNumpad1 && a.key < kKeyNumpad1 + 9)
        {
            // The nine keypad keys map to consecutive commands: key 1 to 31855, key 5 to 31859,
            // key 9 to 31863.
            EXPECT_EQ(a.command, 31855 + (a.key - kKeyNumpad1));
            ++numpad;
        }
        // The manual backup and its revert have no key.
        EXPECT_NE(a.command, 33352);
        EXPECT_NE(a.command, 33353);
    }
    // Without this count the loop would also pass if the table had no keypad keys at all.
    EXPECT_EQ(numpad, 9);

    ASSERT_EQ(ClassicToolBars().size(), 5u);
    EXPECT_EQ(ClassicToolBars()[2].toggle, 31864);
    EXPECT_TRUE(ToolBarButtonMenu(328, 31874).has_value());
    EXPECT_EQ(ToolBarButtonMenu(328, 31874)->size(), 4u);
    EXPECT_EQ((*ToolBarButtonMenu(482, 1112))[1].id, 32839);
    // A button that drops down no menu answers with no value, not with an empty list.
    EXPECT_FALSE(ToolBarButtonMenu(482, 31870).has_value());

    EXPECT_EQ(PropertyPaneId(7), 3905u);
    EXPECT_EQ(PropertyPaneTitle(3), "Analysis Options");
    EXPECT_EQ(PropertyPaneHint(1), 3909);
}

TEST(FrameLayout, ToolTipsFollowTheChosenKinds)
{
    // The same object is changed step by step below, so each expectation depends on the
    // assignments above it.
    SInputKinds kinds;
    EXPECT_EQ(GraphicalInputToolBarTip(31874, kinds), "Add displacement entity"); // not in input mode
    kinds.inputMode = true;
    EXPECT_EQ(GraphicalInputToolBarTip(31874, kinds), "Add displacement grid");
    // Kind 5 has no wording of its own and gets the same general tip as outside input mode.
    kinds.displacement = 5;
    EXPECT_EQ(GraphicalInputToolBarTip(31874, kinds), "Add displacement entity");
    kinds.building = 1;
    EXPECT_EQ(GraphicalInputToolBarTip(31873, kinds), "Add generic building");
    EXPECT_EQ(GraphicalInputToolBarTip(31686, kinds), "Add specific utility");
    EXPECT_FALSE(GraphicalInputToolBarTip(31878, kinds).has_value());

    SPlanShows shows;
    EXPECT_EQ(PlanToolBarTip(31682, shows), "Utility");
    shows.genericUtilities = true;
    EXPECT_EQ(PlanToolBarTip(31682, shows), "Generic Utility");
    // Both utility switches are on from here, and the specific one decides the tip.
    shows.specificUtilities = true;
    EXPECT_EQ(PlanToolBarTip(31682, shows), "Specific Utility");
    shows.genericBuildings = true;
    EXPECT_EQ(PlanToolBarTip(1112, shows), "Generic Building");

    // Each bar answers for its own buttons only.
    EXPECT_EQ(ClassicToolBarTip(482, 1112, shows, kinds), "Generic Building");
    EXPECT_EQ(ClassicToolBarTip(328, 31873, shows, kinds), "Add generic building");
    // Button 1112 belongs to bar 482, so bar 328 has no tip for it although the button itself has
    // one.
    EXPECT_FALSE(ClassicToolBarTip(328, 1112, shows, kinds).has_value());
    EXPECT_FALSE(ClassicToolBarTip(483, 31873, shows, kinds).has_value());
}

TEST(FrameLayout, CommandPromptsSplitIntoStatusLineAndTip)
{
    // A missing prompt becomes an empty text, so the comparison below fails with a readable
    // message.
    const std::string wizard = CommandPrompt(49031).value_or("");
    EXPECT_EQ(wizard, "Open the Wizard\nWizard");
    EXPECT_EQ(PromptStatusText(wizard), "Open the Wizard");
    EXPECT_EQ(PromptToolTip(wizard), "Wizard");
    // A prompt without a line break serves whole as both the tip and the status text.
    EXPECT_EQ(PromptToolTip("Plain"), "Plain");
    EXPECT_EQ(PromptStatusText("Plain"), "Plain");
    EXPECT_FALSE(CommandPrompt(12345).has_value());
}

TEST(FrameLayout, LooksFallBackToTheDefault)
{
    // 40000 is no known look, so it gets the style of 32959.
    EXPECT_EQ(LookStyle(40000), LookStyle(32959));
    EXPECT_NE(LookStyle(32960), LookStyle(32961));
    EXPECT_EQ(StyleMenu().front().id, 32959);
    EXPECT_EQ(StyleMenu().back().text, "Windows 10");
}

TEST(FrameLayout, PlacementTextIsCheckedBeforeUse)
{
    // The negative position must survive the round trip: a window may lie partly off the main
    // screen or on another one.
    const SWindowPlacement placed{10, -20, 1200, 800, true};
    EXPECT_EQ(ParseWindowPlacement(FormatWindowPlacement(placed)), placed);
    // Each text breaks one rule: no fields, too few, too many, letters, a width of 50 (too small),
    // a last flag other than 0 or 1, a width that is too large, and a stray character after the
    // last number.
    for (const char* junk : {"", "1,2,3", "10,10,1200,800,1,9", "a,b,c,d,e", "10,10,50,800,0", "10,10,1200,800,2",
                             "10,10,9999999,800,0", "10,10,1200,800,0x"})
    {
        EXPECT_FALSE(ParseWindowPlacement(junk).has_value()) << junk;
    }
}

TEST(FrameLayout, FrameTexts)
{
    EXPECT_EQ(RevertToBackupQuestion("/m/a.gnd.bak"),
              "The current file will be closed without saving changes. The most recent manual backup will then be "
              "opened from:\n\n/m/a.gnd.bak\n\nDo you wish to continue?");
    // The path is built by going up from the page's folder, help, to its parent and then down into
    // groundel_videos. A bare file name has no folder to start from and gives an empty text.
    EXPECT_EQ(LocalVideoIndex("/usr/share/groundel/help/index.html"),
              "/usr/share/groundel/groundel_videos/groundel_videos.htm");
    EXPECT_EQ(LocalVideoIndex("index.html"), "");
    EXPECT_EQ(SupportMailCommand("help@example.org").back(), "help@example.org");
    // An @ alone is not enough: this text starts with a dash and holds a space, so the support
    // address takes its place as the last argument.
    EXPECT_EQ(SupportMailCommand("--utf8 x@y").back(), "support@tarvex.com");
    EXPECT_EQ(SupportMailCommand("nobody").back(), "support@tarvex.com");
}

TEST(FrameLayout, OnlyEditsOfTheModelFileMarkItModified)
{
    EXPECT_TRUE(Groundel::PaneEditModifiesDocument(0));  // titles: the titles module
    EXPECT_TRUE(Groundel::PaneEditModifiesDocument(1));  // units: the units module
    EXPECT_FALSE(Groundel::PaneEditModifiesDocument(2)); // preferences: the user's settings
}

TEST(FrameLayout, QuickFontListShowsTheScaleOrCustom)
{
    // Custom carries 0 in place of a scale, and its position is the answer for a scale that no
    // other entry has.
    const std::vector<std::pair<std::string, int>> sizes = {{"50%", 50}, {"100%", 100}, {"150%", 150}, {"Custom", 0}};
    EXPECT_EQ(QuickFontEntry(sizes, 50), 0u);
    EXPECT_EQ(QuickFontEntry(sizes, 150), 2u);
    EXPECT_EQ(QuickFontEntry(sizes, 130), 3u); // a scale set by the custom font
    EXPECT_EQ(QuickFontEntry(sizes, 0), 3u);
    // An empty list also gives 0, which is then not a valid index, so a caller has to check the
    // size before using it.
    EXPECT_EQ(QuickFontEntry({}, 100), 0u);
}

// Every command of the table has a way in: the ribbon (with its File page, Help and Style
// menus), the frame's keys, a classic tool bar, or an explorer's item. Those that have none
// are named here with the reason; a new command without a way in fails until it gets one or a
// reason.
TEST(FrameLayout, EveryCommandHasAWayInOrAReasonWhyNot)
{
    using namespace Groundel;
    std::set<int> routed;
    for (int id : RibbonCommandIds(MainRibbon()))
        routed.insert(id);
    for (const SRibbonItem& item : MainRibbon().helpMenu)
        routed.insert(item.id);
    for (const SRibbonItem& item : StyleMenu())
        routed.insert(item.id);
    for (const SAccelerator& key : FrameAccelerators())
        routed.insert(key.command);
    // Only buttons and the first level of their menus count here. A bar's own toggle id is not
    // added, so that command needs another route.
    for (const SClassicToolBar& bar : ClassicToolBars())
        for (int button : bar.buttons)
        {
            routed.insert(button);
            if (const auto menu = ToolBarButtonMenu(bar.resource, button))
                for (const SRibbonItem& item : *menu)
                    routed.insert(item.id);
        }
    // Item codes above 40 are not asked for; a command reached only through one would be reported
    // as missing.
    for (int code = 1; code <= 40; ++code)
        routed.insert(InputItemCommand(code));
    routed.insert(Cmd::kTextOutputResults); // the output explorer's result sections
    routed.insert(Cmd::kTextOutputInput);   // and its input sections

    const std::map<int, std::string>& unrouted = CommandsWithoutWayIn();
    // Collected first, so that one failure names every command without a route along with its
    // label.
    std::map<int, std::string> missing;
    for (const SCommand& row : CommandTable())
        if (!routed.count(row.id) && !unrouted.count(row.id))
            missing[row.id] = row.label;
    EXPECT_TRUE(missing.empty()) << "commands with no way in: " << [&missing] {
        std::string s;
        for (const auto& [id, label] : missing)
            s += std::to_string(id) + " " + label + "; ";
        return s;
    }();
    // The opposite check keeps the list of exceptions current: a listed command that gains a route
    // fails here until its entry is removed.
    for (const auto& [id, why] : unrouted)
        EXPECT_FALSE(routed.count(id)) << id << " has a way in now: take it off the list (" << why << ")";
}
