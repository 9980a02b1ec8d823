// The excavation dialogs' commands without their windows: what each answer to the save
// question keeps in the working list and the model, New and Copy with their name box, the
// select flow, and which controls are enabled.

#include "groundel/core/dialogs/ExcavationEditFlow.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{

using namespace Groundel::Dialogs;
namespace TvWin = Tarvex::TvWin;

// A dialog as the flow sees it: the values shown are one surface level, the model a list.
template <class Excavation> class CFakeDialog : public IExcavationFlowOwner<Excavation>
{
public:
    explicit CFakeDialog(const SExcavationFlowKind& kind, std::vector<Excavation> stored)
        : model(std::move(stored)), flow(kind, *this)
    {
        flow.list.Init(model, nullptr, 0, false);
    }

    bool ReadShown() override { return readable; }
    bool CheckShown() override
    {
        ++checks;
        return valid;
    }
    void WriteShown() override
    {
        if (flow.list.HasCurrent())
        {
            flow.list.Current().SetSurfaceLevel(shownSurface);
        }
    }
    bool ConfirmSave() override { return confirmSave; }
    bool ResultsGiveWay() override { return resultsGiveWay; }
    void Store(const std::vector<Excavation>& list) override { model = list; }
    std::optional<std::string> AskName(const std::string& title, const std::string&,
                                       const std::string& proposal) override
    {
        asked.push_back(title + ": " + proposal);
        if (names.empty())
        {
            return std::nullopt;
        }
        auto name = names.front();
        names.pop_front();
        return name;
    }
    void ShowNames() override {}
    void ShowCurrent() override { ++loads; }
    void ShowAdded(bool fresh) override { added.push_back(fresh); }
    void ShowValues() override { ++refills; }
    void ShowStates() override {}

    std::vector<Excavation> model;
    CExcavationEditFlow<Excavation> flow;
    bool readable = true, valid = true, confirmSave = true, resultsGiveWay = true;
    double shownSurface = 0;
    std::deque<std::optional<std::string>> names;
    std::vector<std::string> asked;
    std::vector<bool> added;
    int checks = 0, loads = 0, refills = 0;
};

template <class Excavation> std::vector<Excavation> Named(std::initializer_list<const char*> names)
{
    std::vector<Excavation> list;
    for (const char* n : names)
    {
        list.emplace_back();
        list.back().SetName(n);
        list.back().SetSurfaceLevel(1);
    }
    return list;
}

TEST(ExcavationEditFlow, EnablingTable)
{
    struct Case
    {
        bool empty, single, surfaceOnly, applyChecked;
        SExcavationControls expected; // add, copy, remove, names, rename, values, applyToLevel, level
    };
    const Case cases[] = {
        {false, false, false, false, {true, true, true, true, true, true, false, false}},
        {true, false, false, false, {true, false, false, false, false, false, false, false}},
        {false, true, false, false, {false, false, false, false, true, true, false, false}},
        {true, true, false, false, {false, false, false, false, false, false, false, false}},
        {false, false, true, false, {true, true, true, true, true, true, true, false}},
        {false, false, true, true, {true, true, true, true, true, true, true, true}},
        {false,
         false,
         false,
         true,
         {true, true, true, true, true, true, false, false}}, // ticked box, no such curve
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.empty << c.single << c.surfaceOnly << c.applyChecked);
        const auto got = ExcavationControls(c.empty, c.single, c.surfaceOnly, c.applyChecked);
        const auto& e = c.expected;
        EXPECT_EQ(std::vector<bool>({got.add, got.copy, got.remove, got.names, got.rename, got.values,
                                     got.applyToLevel, got.level}),
                  std::vector<bool>(
                      {e.add, e.copy, e.remove, e.names, e.rename, e.values, e.applyToLevel, e.level}));
    }
}

TEST(ExcavationEditFlow, CircularSaveQuestionAnswers)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CFakeDialog<CCircularExcavation> d(kCircularFlow, Named<CCircularExcavation>({"A", "B"}));

    // OK stores the values shown and the whole list; the flag is cleared.
    d.flow.list.Current().SetDiameter(9); // a change written at once (a curve, say)
    d.shownSurface = 4;
    d.flow.list.changed = true;
    prompts.QueueAnswer(TvWin::kAnswerOk);
    d.flow.Select(1);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kSaveCircularQuestion});
    EXPECT_EQ(d.model[0].GetSurfaceLevel(), 4);
    EXPECT_EQ(d.model[0].GetDiameter(), 9);
    EXPECT_FALSE(d.flow.list.changed);
    EXPECT_EQ(d.flow.list.current, 1);

    // Cancel puts the whole excavation back as loaded and stores nothing.
    d.flow.list.Current().SetDiameter(7);
    d.flow.list.changed = true;
    prompts.QueueAnswer(TvWin::kAnswerCancel);
    d.flow.Select(0);
    EXPECT_EQ(d.flow.list.list[1].GetDiameter(), d.model[1].GetDiameter());
    EXPECT_NE(d.model[1].GetDiameter(), 7);
    EXPECT_FALSE(d.flow.list.changed);
    EXPECT_EQ(d.flow.list.current, 0);

    // OK with the results kept: the shown values reach the working list, not the model.
    d.resultsGiveWay = false;
    d.shownSurface = 6;
    d.flow.list.changed = true;
    prompts.QueueAnswer(TvWin::kAnswerOk);
    d.flow.Select(1);
    EXPECT_EQ(d.flow.list.list[0].GetSurfaceLevel(), 6);
    EXPECT_EQ(d.model[0].GetSurfaceLevel(), 4);
}

TEST(ExcavationEditFlow, PolygonalSaveQuestionKeepsDeclinedEditsAndStopsOnWarning)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CFakeDialog<CPolygonalExcavation> d(kPolygonalFlow, Named<CPolygonalExcavation>({"A"}));

    // Cancel: the grid edit stays in the working list, the model keeps the stored outline,
    // and New goes on.
    d.flow.list.Current().SetCoord(1, Vec2<double>(5, 5));
    d.flow.list.changed = true;
    prompts.QueueAnswer(TvWin::kAnswerCancel);
    d.names = {std::string("N")};
    d.flow.New();
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kSavePolygonalQuestion});
    EXPECT_EQ(d.flow.list.list[0].NumCoords(), 1);
    EXPECT_EQ(d.model[0].NumCoords(), 0);
    ASSERT_EQ(d.flow.list.list.size(), 2u);
    EXPECT_EQ(d.flow.list.current, 1);
    EXPECT_TRUE(d.flow.list.changed) << "a new excavation is unsaved";
    EXPECT_EQ(d.added, std::vector<bool>{true});

    // OK then Cancel on the re-entrant warning ends the command: nothing stored or added.
    d.confirmSave = false;
    prompts.QueueAnswer(TvWin::kAnswerOk);
    d.names = {std::string("M")};
    d.flow.New();
    EXPECT_EQ(d.model.size(), 1u);
    EXPECT_EQ(d.flow.list.list.size(), 2u);
    EXPECT_EQ(d.names.size(), 1u) << "no name asked";

    // OK with the warning agreed stores the list, the new excavation included.
    d.confirmSave = true;
    d.flow.list.changed = true;
    d.shownSurface = 3;
    prompts.QueueAnswer(TvWin::kAnswerOk);
    d.flow.Select(0);
    ASSERT_EQ(d.model.size(), 2u);
    EXPECT_EQ(d.model[1].GetSurfaceLevel(), 3);
    EXPECT_EQ(d.model[0].NumCoords(), 1);
    EXPECT_EQ(d.flow.list.current, 0);
}

TEST(ExcavationEditFlow, NewAndCopyNames)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CFakeDialog<CCircularExcavation> d(kCircularFlow, Named<CCircularExcavation>({"A", "Copy of A"}));
    d.flow.list.Current().SetDiameter(12);

    // Copy proposes a free copy name and copies the current excavation.
    d.names = {std::string("A2")};
    d.flow.Copy();
    ASSERT_EQ(d.flow.list.list.size(), 3u);
    EXPECT_EQ(d.asked, std::vector<std::string>{std::string(kTitleNewExcavation) + ": " +
                                                MakeCopyName({"A", "Copy of A"}, "A")});
    EXPECT_EQ(d.flow.list.Current().GetName(), "A2");
    EXPECT_EQ(d.flow.list.Current().GetDiameter(), 12);
    EXPECT_EQ(d.added, std::vector<bool>{false});
    EXPECT_FALSE(d.flow.list.changed);

    // A name in use (letter case aside) is refused; Copy then goes on as New, which asks until
    // the name is free: a default excavation is added.
    d.asked.clear();
    d.names = {std::string("a2"), std::string("copy of a"), std::string("B")};
    d.flow.Copy();
    EXPECT_EQ(prompts.MessageTexts().size(), 2u);
    EXPECT_EQ(prompts.MessageTexts()[0], "The name:\n\n\"a2\"\n\nalready exists.  Please choose another.");
    ASSERT_EQ(d.asked.size(), 3u);
    EXPECT_EQ(d.asked[1], std::string(kTitleNewExcavation) + ": " + kTitleNewExcavation);
    ASSERT_EQ(d.flow.list.list.size(), 4u);
    EXPECT_EQ(d.flow.list.Current().GetName(), "B");
    EXPECT_EQ(d.flow.list.Current().GetDiameter(), CCircularExcavation().GetDiameter());

    // Cancel of the name box adds nothing; Rename asks again after a clash.
    d.names = {};
    d.flow.New();
    EXPECT_EQ(d.flow.list.list.size(), 4u);
    d.names = {std::string("A"), std::string("C")};
    EXPECT_TRUE(d.flow.Rename());
    EXPECT_EQ(d.flow.list.Current().GetName(), "C");
    EXPECT_TRUE(d.flow.list.changed);

    // Unreadable or failing values stop New and Copy before any question.
    d.flow.list.changed = false;
    const auto before = prompts.MessageTexts().size();
    d.names = {std::string("D")};
    d.valid = false;
    d.flow.New();
    d.flow.Copy();
    d.valid = true;
    d.readable = false;
    d.flow.Copy();
    EXPECT_EQ(d.flow.list.list.size(), 4u);
    EXPECT_EQ(prompts.MessageTexts().size(), before);
}

TEST(ExcavationEditFlow, PolygonalCopyKeepsTheFlagThroughItsQuestion)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CFakeDialog<CPolygonalExcavation> d(kPolygonalFlow, Named<CPolygonalExcavation>({"A"}));
    d.flow.list.changed = true;
    prompts.QueueAnswer(TvWin::kAnswerCancel);
    d.flow.Copy(); // the name box is cancelled
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kSavePolygonalQuestion});
    EXPECT_TRUE(d.flow.list.changed);
    EXPECT_EQ(d.flow.list.list.size(), 1u);

    // Circular Copy clears it as New does.
    CFakeDialog<CCircularExcavation> c(kCircularFlow, Named<CCircularExcavation>({"A"}));
    c.flow.list.changed = true;
    prompts.QueueAnswer(TvWin::kAnswerCancel);
    c.flow.Copy();
    EXPECT_FALSE(c.flow.list.changed);
}

TEST(ExcavationEditFlow, SelectChecks)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    // The polygonal dialog checks only changed values; the circular one always does.
    CFakeDialog<CPolygonalExcavation> p(kPolygonalFlow, Named<CPolygonalExcavation>({"A", "B"}));
    p.valid = false;
    p.flow.Select(1);
    EXPECT_EQ(p.checks, 0);
    EXPECT_EQ(p.flow.list.current, 1);
    p.flow.list.changed = true;
    p.flow.Select(0);
    EXPECT_EQ(p.checks, 1);
    EXPECT_EQ(p.flow.list.current, 1);
    EXPECT_EQ(p.refills, 1) << "the name list shows the current excavation again";
    EXPECT_TRUE(p.flow.list.changed);

    CFakeDialog<CCircularExcavation> c(kCircularFlow, Named<CCircularExcavation>({"A", "B"}));
    c.valid = false;
    c.flow.Select(1);
    EXPECT_EQ(c.checks, 1);
    EXPECT_EQ(c.flow.list.current, 0);

    // A position outside the list changes nothing.
    c.valid = true;
    c.flow.Select(5);
    EXPECT_EQ(c.flow.list.current, 0);
    EXPECT_TRUE(prompts.MessageTexts().empty());
}

} // namespace
