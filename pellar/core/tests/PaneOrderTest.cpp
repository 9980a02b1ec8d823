/*
 * Drives a CPaneOrder for three pane types against a fake window layer and checks the resulting
 * slot order, the docked panes and the calls made. Each request goes through
 * OnDataPropertyPaneItem, which asks the fake what exists and what is visible before it creates or
 * shows a pane. The tests also change the fake's maps directly between requests, to imitate
 * windows that were closed or lost outside the order's control.
 */
#include "pellar/core/frames/PaneOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Pellar;

namespace
{
// The values appear in the log texts, so "create 1" is the units pane, and they stay below the 3
// passed to CPaneOrder.
enum
{
    kTitlesPane = 0,
    kUnitsPane = 1,
    kPreferencesPane = 2,
};

// Window and visibility are kept apart because a closed pane is hidden while its window still
// exists. Docking calls are not logged; their result is read from docked.
struct FakePanes : IPaneWindows
{
    std::map<int, bool> window; // has a window
    std::map<int, bool> shown;
    std::vector<std::string> log;
    std::vector<int> docked;
    bool failCreate = false;

    void CreatePaneObject(int type) override { log.push_back("object " + std::to_string(type)); }
    // Tests count first because at() throws for a type that was never entered, and operator[]
    // can't be used in a const method.
    bool HasWindow(int type) const override { return window.count(type) && window.at(type); }
    bool IsShown(int type) const override { return shown.count(type) && shown.at(type); }
    bool CreatePaneWindow(int type) override
    {
        log.push_back("create " + std::to_string(type));
        // The attempt is already logged at this point, but neither map changes, so the pane still
        // counts as having no window.
        if (failCreate)
        {
            return false;
        }
        window[type] = shown[type] = true;
        return true;
    }
    void UndockAll() override { docked.clear(); }
    void DestroyPaneWindow(int type) override
    {
        log.push_back("destroy " + std::to_string(type));
        window[type] = shown[type] = false;
    }
    void ShowPane(int type) override
    {
        log.push_back("show " + std::to_string(type));
        shown[type] = true;
    }
    void PositionPanes(const std::vector<int>& order) override
    {
        // The list is rebuilt on each call and skips types without a window, so it can be shorter
        // than the order passed in.
        docked.clear();
        for (int type : order)
        {
            if (HasWindow(type))
            {
                docked.push_back(type);
            }
        }
    }
    void RepositionViews() override { log.push_back("reposition"); }
};
} // namespace

TEST(PaneOrder, UnitsThenTitlesDockAsOneGroupAndOnlyTheFirstRepositions)
{
    FakePanes panes;
    CPaneOrder order(panes, 3);
    EXPECT_EQ(order.PaneIndex(kTitlesPane), -1);
    order.OnDataPropertyPaneItem(kUnitsPane);
    order.OnDataPropertyPaneItem(kTitlesPane);
    EXPECT_EQ(order.PaneIndex(kUnitsPane), 0);
    EXPECT_EQ(order.PaneIndex(kTitlesPane), 1);
    EXPECT_EQ(order.PaneIndex(kPreferencesPane), -1);
    EXPECT_EQ(panes.docked, (std::vector<int>{kUnitsPane, kTitlesPane}));
    // Units takes slot 0 and causes the one "reposition"; titles lands in slot 1 and causes none.
    EXPECT_EQ(panes.log,
              (std::vector<std::string>{"object 1", "create 1", "reposition", "object 0", "create 0"}));

    // Asking again for a pane that is open only shows it.
    panes.log.clear();
    order.OnDataPropertyPaneItem(kUnitsPane);
    EXPECT_EQ(panes.log, (std::vector<std::string>{"show 1"}));
}

TEST(PaneOrder, AClosedPaneGoesToTheEndAndIsCreatedAgainOnRequest)
{
    FakePanes panes;
    CPaneOrder order(panes, 3);
    order.OnDataPropertyPaneItem(kTitlesPane);
    order.OnDataPropertyPaneItem(kUnitsPane);
    // The user closes the titles pane: hidden, window still there.
    panes.shown[kTitlesPane] = false;
    panes.log.clear();
    order.OnDataPropertyPaneItem(kUnitsPane);
    // The request for units also clears away the hidden titles pane: its window is destroyed and
    // it moves behind units, turning the order {0, 1} into {1, 0}.
    EXPECT_EQ(panes.log, (std::vector<std::string>{"destroy 0", "show 1"}));
    EXPECT_EQ(order.PaneIndex(kUnitsPane), 0);
    EXPECT_EQ(order.PaneIndex(kTitlesPane), 1);
    EXPECT_EQ(order.Panes(), (std::vector<int>{kUnitsPane, kTitlesPane}));

    // Asking for titles again creates its window; it is not first, so no repositioning.
    panes.log.clear();
    order.OnDataPropertyPaneItem(kTitlesPane);
    // No "object 0" is logged, since the pane object from the first request is still in use and
    // only its window is new.
    EXPECT_EQ(panes.log, (std::vector<std::string>{"create 0"}));
    EXPECT_EQ(panes.docked, (std::vector<int>{kUnitsPane, kTitlesPane}));
}

TEST(PaneOrder, ARequestedPaneMovesIntoAnEarlierClosedSlot)
{
    FakePanes panes;
    CPaneOrder order(panes, 3);
    order.OnDataPropertyPaneItem(kTitlesPane);
    order.OnDataPropertyPaneItem(kUnitsPane);
    order.OnDataPropertyPaneItem(kPreferencesPane);
    // The titles pane lost its window some other way (its slot 0 is empty).
    panes.window[kTitlesPane] = false;
    panes.log.clear();
    order.OnDataPropertyPaneItem(kPreferencesPane);
    EXPECT_EQ(order.PaneIndex(kPreferencesPane), 0);
    EXPECT_EQ(order.PaneIndex(kTitlesPane), 2);
    // The order was {0, 1, 2}. The requested pane 2 swaps places with the windowless pane 0,
    // giving {2, 1, 0}; shifting the others along would have given {2, 0, 1}. Titles has no
    // window, so no "destroy" is logged.
    EXPECT_EQ(order.Panes(), (std::vector<int>{kPreferencesPane, kUnitsPane, kTitlesPane}));
    EXPECT_EQ(panes.log, (std::vector<std::string>{"show 2"}));
}

TEST(PaneOrder, AFailedWindowIsTriedAgainAndDeleteForgetsAll)
{
    FakePanes panes;
    CPaneOrder order(panes, 3);
    panes.failCreate = true;
    order.OnDataPropertyPaneItem(kPreferencesPane);
    // A pane keeps its slot even when its window could not be created, which lets the next request
    // try again.
    EXPECT_EQ(order.PaneIndex(kPreferencesPane), 0);
    EXPECT_TRUE(panes.docked.empty());
    panes.failCreate = false;
    order.OnDataPropertyPaneItem(kPreferencesPane);
    EXPECT_EQ(panes.docked, (std::vector<int>{kPreferencesPane}));
    order.DeletePropertyPanes();
    EXPECT_EQ(order.PaneIndex(kPreferencesPane), -1);
    EXPECT_TRUE(order.Panes().empty());
    order.OnDataPropertyPaneItem(99); // no such type
    EXPECT_TRUE(order.Panes().empty());
}
