#include "pellar/core/droplist/DroplistModel.h"

#include <gtest/gtest.h>

using namespace Pellar;

namespace
{
std::vector<SButtonSetSettings> Sets(const std::vector<int>& widths)
{
    std::vector<SButtonSetSettings> sets;
    for (int w : widths)
    {
        SButtonSetSettings s;
        s.m_title = "T";
        s.m_iDropdownWidth = w;
        sets.push_back(s);
    }
    return sets;
}

// A view that offers `sizes[i]` entries per list, rejects any selection in `rejected`
// (set, index) and clamps list 0 to `clampTo` when asked.
struct FakeView : IDroplistView
{
    std::vector<int> sizes{3, 4, 2};
    std::vector<int> first{0, 1, 0};
    std::pair<int, int> rejected{-1, -1};
    int clampTo = -1;
    int dots = 0;
    int calls = 0;
    std::vector<int> shown;

    void GetDroplistTitles(std::vector<SButtonSetSettings>& titles) override
    {
        titles = Sets({100, 100, 100});
        titles.resize(sizes.size(), titles.front());
    }
    void GetDroplistSelections(std::vector<int>& selections) override
    {
        for (std::size_t i = 0; i < selections.size(); ++i)
        {
            selections[i] = first[i];
        }
    }
    bool GetDroplistContents(std::vector<int>& selections, DroplistContents& contents) override
    {
        ++calls;
        const auto [set, index] = rejected;
        if (set >= 0 && selections[static_cast<std::size_t>(set)] == index)
        {
            return false;
        }
        if (clampTo >= 0 && selections[0] > clampTo)
        {
            selections[0] = clampTo;
        }
        contents.clear();
        for (int n : sizes)
        {
            std::vector<wxString> entries;
            for (int e = 0; e < n; ++e)
            {
                entries.push_back(wxString::Format("entry %d", e + 1));
            }
            contents.push_back(entries);
        }
        shown = selections;
        return true;
    }
    void OnToolbarButtonDots(int set) override { dots = set; }
};
} // namespace

TEST(Droplist, WidthsShareTheAvailableWidthByWeight)
{
    const auto sets = Sets({100, 300});
    EXPECT_EQ(DroplistWidths(sets, 420, true), (std::vector<int>{103, 311}));
    EXPECT_EQ(DroplistWidths(sets, 420, false), (std::vector<int>{100, 300}));
    // A share under 50 pixels gets 50.
    EXPECT_EQ(DroplistWidths(Sets({10, 390}), 420, false), (std::vector<int>{50, 390}));
    EXPECT_EQ(DroplistWidths(sets, 0, false), (std::vector<int>{50, 50}));
    EXPECT_EQ(DroplistAvailableWidth(1000, 50.0, 80), 420);

    // A list is never narrower than its longest entry needs, whatever its share.
    struct SCase
    {
        std::vector<int> weights;
        int available;
        std::vector<int> needed;
        std::vector<int> widths;
    };
    for (const SCase& c : std::vector<SCase>{
             {{100, 300}, 420, {180, 120}, {180, 220}}, // the narrow share grows, the wide one gives way
             {{100, 100, 100, 100}, 420, {0, 0, 0, 250}, {50, 50, 50, 250}}, // the others give way to their floor
             {{100, 100, 100}, 620, {0, 300, 0}, {150, 300, 150}},           // and the bar still fits
             {{100, 300}, 420, {0, 0}, {100, 300}},     // nothing measured: the shares
             {{10, 390}, 420, {40}, {50, 390}},         // the 50 pixel floor still holds
             {{100, 100, 100}, 150, {90, 60, 200}, {90, 60, 200}}, // too narrow a bar: each its need
             {{100, 300}, 0, {120, 80}, {120, 80}},     // no width yet
         })
    {
        EXPECT_EQ(DroplistWidths(Sets(c.weights), c.available, false, c.needed), c.widths)
            << c.available << " " << c.needed.size();
    }
    EXPECT_EQ(DroplistAvailableWidth(0, 100.0, 80), 0);
}

TEST(Droplist, IdsOfEverySetAndElement)
{
    EXPECT_EQ(DroplistWxId(34013), 34013 - 0x8000);
    EXPECT_EQ(DroplistWxId(100), 100);
    EDroplistElement element;
    int set = -1;
    ASSERT_TRUE(FindDroplistCommand(DroplistWxId(33014), element, set));
    EXPECT_EQ(element, kDroplistMinus);
    EXPECT_EQ(set, 6);
    ASSERT_TRUE(FindDroplistCommand(DroplistWxId(34026), element, set));
    EXPECT_EQ(element, kDroplistList);
    EXPECT_EQ(set, 4);
    EXPECT_FALSE(FindDroplistCommand(DroplistWxId(34034), element, set));
}

TEST(Droplist, MoreThanSevenSetsAreRefused)
{
    CDroplistBarModel bar;
    EXPECT_FALSE(bar.Initialise(Sets({1, 1, 1, 1, 1, 1, 1, 1}), 100));
    EXPECT_EQ(bar.NumSets(), 0);
    EXPECT_TRUE(bar.Initialise(Sets({1, 1, 1, 1, 1, 1, 1}), 100));
    EXPECT_EQ(bar.NumSets(), 7);
}

TEST(Droplist, SelectionsOutsideAListLeaveItWithoutSelection)
{
    CDroplistBarModel bar;
    ASSERT_TRUE(bar.Initialise(Sets({100, 100}), 100));
    bar.SetDroplistContents({5, 1}, {{"a", "b"}, {"c", "d"}});
    EXPECT_EQ(bar.Selection(0), -1);
    EXPECT_EQ(bar.Selection(1), 1);
    std::vector<int> selections;
    bar.GetSelections(selections);
    EXPECT_EQ(selections, (std::vector<int>{0, 1})); // none reads as 0
    bar.Select(1, 2);                                // a step past the end
    EXPECT_EQ(bar.Selection(1), -1);
    bar.Select(1, -1);
    EXPECT_EQ(bar.Selection(1), -1);
    // More lists than sets: the extra ones are ignored.
    bar.SetDroplistContents({0, 0, 0}, {{"a"}, {"b"}, {"c"}});
    EXPECT_EQ(bar.Entries(2).size(), 0u);
}

TEST(Droplist, EnablingOfListsAndSteps)
{
    CDroplistBarModel bar;
    ASSERT_TRUE(bar.Initialise(Sets({100, 100, 100}), 100));
    bar.SetDroplistContents({0, 1, 0}, {{"only"}, {"a", "b", "c"}, {}});
    // One entry: list, plus and minus all disabled.
    EXPECT_EQ(bar.ListEnabled(0), false);
    EXPECT_EQ(bar.PlusEnabled(0), false);
    EXPECT_EQ(bar.MinusEnabled(0), false);
    EXPECT_EQ(bar.ListEnabled(1), true);
    EXPECT_EQ(bar.PlusEnabled(1), true);
    EXPECT_EQ(bar.MinusEnabled(1), true);
    bar.Select(1, 2);
    EXPECT_EQ(bar.PlusEnabled(1), false);
    // An empty list: plus disabled; no selection: minus enabled.
    EXPECT_EQ(bar.PlusEnabled(2), false);
    EXPECT_EQ(bar.MinusEnabled(2), true);
    bar.Select(1, 7); // no selection enables plus
    EXPECT_EQ(bar.PlusEnabled(1), true);
    // Sets not in use decide nothing.
    EXPECT_FALSE(bar.ListEnabled(3).has_value());
    EXPECT_FALSE(bar.PlusEnabled(6).has_value());
}

TEST(DroplistController, AcceptRejectAndCorrect)
{
    CDroplistBarModel bar;
    CDroplistController controller(bar);
    FakeView view;
    ASSERT_TRUE(controller.Initialise(&view, 100));
    EXPECT_EQ(controller.Accepted(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(bar.Selection(1), 1);

    // Plus on list 2 accepted.
    EXPECT_TRUE(controller.Step(&view, 1, 1));
    EXPECT_EQ(controller.Accepted(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(view.shown, (std::vector<int>{0, 2, 0}));

    // The view rejects entry 4 of list 2: the list springs back, the view is unchanged.
    view.rejected = {1, 3};
    EXPECT_FALSE(controller.Step(&view, 1, 1));
    EXPECT_EQ(bar.Selection(1), 2);
    EXPECT_EQ(controller.Accepted(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(view.shown, (std::vector<int>{0, 2, 0}));

    // A corrected selection is shown and accepted.
    view.clampTo = 1;
    bar.Select(0, 2);
    EXPECT_TRUE(controller.OnDroplist(&view));
    EXPECT_EQ(bar.Selection(0), 1);
    EXPECT_EQ(controller.Accepted()[0], 1);

    // "..." of set 3 tells the view 3 and reads the lists again even when nothing changed.
    const int calls = view.calls;
    EXPECT_TRUE(controller.Dots(&view, 2, true));
    EXPECT_EQ(view.dots, 3);
    EXPECT_EQ(view.calls, calls + 1);
    view.dots = 0;
    controller.Dots(&view, 2, false);
    EXPECT_EQ(view.dots, 0);

    // Without a view every change is rejected.
    bar.Select(1, 0);
    EXPECT_FALSE(controller.OnDroplist(nullptr));
    EXPECT_EQ(bar.Selection(1), 2);
}

TEST(DroplistController, AViewThatRejectsItsFirstSelectionsLeavesTheBarEmpty)
{
    CDroplistBarModel bar;
    CDroplistController controller(bar);
    FakeView view;
    view.rejected = {0, 0};
    EXPECT_FALSE(controller.Initialise(&view, 100));
    EXPECT_EQ(bar.NumSets(), 0);

    FakeView eight;
    eight.sizes.assign(8, 2);
    eight.first.assign(8, 0);
    EXPECT_FALSE(controller.Initialise(&eight, 100));
    EXPECT_EQ(bar.NumSets(), 0);
}
