/*
 * Exercises the logic behind combining and separating building damage segments, on a small model
 * built in code. Selections are one-based segment numbers; combining clears the start mark on the
 * followers of a run, and the combined column is a running count of those marks. Two callbacks
 * record which results were to be recomputed and which change codes were sent. Prompts are
 * answered from a script, so the question about isolated segments can be tested both ways.
 */
#include "groundel/core/dialogs/SegmentCombinationDialogRules.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Dialogs;

// Builds a building whose segments are 2 long and alternate between hogging and sagging: with s =
// 1 the segment runs from 2 to 4 and is sagging. The same results go in for each vertical offset,
// so a test can change one offset and compare it with another.
CSpecificBuilding BuildingWithSegments(const std::string& name, int segments, std::vector<double> offsets)
{
    CSpecificBuilding b;
    b.SetName(name);
    b.SetSubBuildingName("Sub");
    CBuildingDamageProperties p;
    p.SetVerticalOffsets(offsets);
    b.SetBuildingDamageProperties(p);
    CSpecificBuilding::SegmentResults results;
    for (int s = 0; s < segments; ++s)
    {
        CBuildingDamageResult r;
        r.SetStart(2.0 * s);
        r.SetEnd(2.0 * s + 2);
        r.SetCurvature(s % 2 == 0 ? Tarvex::GeoGlobal::Hogging : Tarvex::GeoGlobal::Sagging);
        // With the mark set on each segment none is combined yet, and five segments number 1, 2,
        // 3, 4, 5.
        r.SetStartOfCombinedSegment(true);
        results.push_back(r);
    }
    for (int o = 0; o < static_cast<int>(offsets.size()); ++o)
    {
        // Results are stored under both values of the second argument; the set under true is the
        // one Combine() is expected to empty.
        b.SetBuildingDamageResults(0, false, o, results);
        b.SetBuildingDamageResults(0, true, o, results);
    }
    return b;
}

class SegmentCombination : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.GetSpecificBuildings() = {BuildingWithSegments("Terrace", 5, {0, 1.5}),
                                        BuildingWithSegments("Kiosk", 3, {0})};
    }
    // Building and offset are zero-based positions here, while the recompute callback receives a
    // one-based building number: position 0 is recorded as 1. The callback's fourth argument is
    // left out of the record.
    CSegmentCombinationLogic Dialog(int building = 0, int offset = 0)
    {
        return CSegmentCombinationLogic(
            model, units, false, 0, building, 0, offset,
            [this](GroundelData&, int stage, int b, int, int o) { recomputed.push_back({stage, b, o}); },
            [this](int code) { changed.push_back(code); });
    }

    GroundelData model;
    Tarvex::Data::CUnit units;
    std::vector<std::vector<int>> recomputed;
    std::vector<int> changed;
};

TEST_F(SegmentCombination, RowsShowTheSegmentsOfTheChosenBuildingAndOffset)
{
    CSegmentCombinationLogic d = Dialog();
    EXPECT_EQ(d.OffsetEntries(), (std::vector<std::string>{"0.000 m", "1.500 m"}));
    ASSERT_EQ(d.NumSegments(), 5);
    const auto rows = d.Rows();
    // The third cell is 2.000 although the segment ends at 4, because it holds the length, 4 - 2.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"      2", "2.000", "2.000", "Sagging", "2"}));
    EXPECT_EQ(d.CombinedColumn(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(d.Enabling({}).combine);
    // Segments 2 and 4 do not touch, so there is no run of two to combine.
    EXPECT_FALSE(d.Enabling({2, 4}).combine);
    EXPECT_TRUE(d.Enabling({2, 3}).combine);
    EXPECT_FALSE(d.Enabling({2, 3}).all);
}

TEST_F(SegmentCombination, CombiningMarksTheRunAndEndsItBeforeTheNextSegment)
{
    CSegmentCombinationLogic d = Dialog();
    d.Combine({2, 3, 4});
    // Segments 3 and 4 lose their start mark and 5 keeps its own, so the marks 1, 1, 0, 0, 1 add
    // up to 1, 2, 2, 2, 3.
    EXPECT_EQ(d.CombinedColumn(), (std::vector<int>{1, 2, 2, 2, 3}));
    // The old combined results went before the recomputation was asked for.
    EXPECT_EQ(model.GetSpecificBuilding(1).NumBuildingDamageResults(0, true, 0), 0);
    EXPECT_EQ(recomputed, (std::vector<std::vector<int>>{{0, 1, 0}}));
    EXPECT_EQ(changed, std::vector<int>{21});
    const SSegmentEnabling e = d.Enabling({});
    EXPECT_TRUE(e.all && e.stage && e.offsets && e.offset);
    // Segments already in one combined segment offer nothing; 4 and 5 do.
    EXPECT_FALSE(d.CanCombine({2, 3}));
    ASSERT_TRUE(d.CanCombine({4, 5}));
    d.Combine({4, 5});
    // Segment 4 leaves the earlier run and becomes the start of a new one with 5, so the marks are
    // now 1, 1, 0, 1, 0.
    EXPECT_EQ(d.CombinedColumn(), (std::vector<int>{1, 2, 2, 3, 3}));
    // The other offset is untouched.
    d.ChooseOffset(1);
    EXPECT_EQ(d.CombinedColumn(), (std::vector<int>{1, 2, 3, 4, 5}));
    // The offset scope is judged on the offset now chosen, which has nothing combined.
    EXPECT_FALSE(d.Enabling({}).offset);
}

TEST_F(SegmentCombination, IsolatedSegmentsAreNamed)
{
    // A segment is isolated when neither neighbour is selected too: in {1, 2, 4} segments 1 and 2
    // support each other and only 4 is left over.
    const struct
    {
        std::vector<int> selected;
        std::vector<int> isolated;
    } cases[] = {{{1, 2, 4}, {4}}, {{1, 3, 5}, {1, 3, 5}}, {{2, 3}, {}}, {{1}, {1}}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CSegmentCombinationLogic::IsolatedSegments(c.selected), c.isolated);
    }
    EXPECT_EQ(CSegmentCombinationLogic::IsolatedQuestion({4}),
              "Segment 4 is not part of a contiguous series of selected segments so will not be combined.  Do you wish to continue?");
    EXPECT_EQ(CSegmentCombinationLogic::IsolatedQuestion({1, 3, 5}),
              "Segments 1, 3 and 5 are not part of any contiguous series of selected segments so will not combined.  Do you "
              "wish to continue?");
    EXPECT_EQ(CSegmentCombinationLogic::IsolatedQuestion({}), "");
}

TEST_F(SegmentCombination, CombineAsksBeforeLeavingIsolatedSegmentsOut)
{
    namespace Tv = Tarvex::TvWin;
    // The dialog can be const because ChooseCombination() only decides what to combine; marking is
    // left to a separate Combine() call.
    const CSegmentCombinationLogic d = Dialog();
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope(prompts);
    const struct
    {
        std::vector<int> selected;
        int answer; // 0: no question expected
        SCombineChoice::EOutcome outcome;
        std::vector<int> segments;
    } cases[] = {
        {{2, 3}, 0, SCombineChoice::Combine, {2, 3}},
        {{1, 2, 4}, Tv::kAnswerYes, SCombineChoice::Combine, {1, 2}},
        {{1, 2, 4}, Tv::kAnswerNo, SCombineChoice::Declined, {}},
        {{2, 4}, 0, SCombineChoice::Refused, {}}, // no run of two: nothing asked
        {{}, 0, SCombineChoice::Refused, {}},
    };
    for (const auto& c : cases)
    {
        // Records are cleared for each case so that the count below covers that case alone, and an
        // answer is queued only where a question is expected.
        prompts.Clear();
        if (c.answer)
            prompts.QueueAnswer(c.answer);
        const SCombineChoice choice = d.ChooseCombination(c.selected);
        EXPECT_EQ(choice.outcome, c.outcome) << c.selected.size();
        EXPECT_EQ(choice.segments, c.segments);
        EXPECT_EQ(prompts.Records().size(), c.answer ? 1u : 0u);
        if (c.answer)
        {
            // Segment 4 can be written in directly because the cases that ask a question both
            // select {1, 2, 4}.
            EXPECT_EQ(prompts.Records()[0].text, CSegmentCombinationLogic::IsolatedQuestion({4}));
            EXPECT_EQ(prompts.Records()[0].style, Tv::kYesNo);
        }
    }
    // An answer left in the queue would mean that an expected question was not asked.
    EXPECT_EQ(prompts.PendingAnswers(), 0u);
    EXPECT_TRUE(changed.empty()) << "choosing marks nothing";
}

TEST_F(SegmentCombination, SeparateAsksWithItsScopeAndRestoresTheMarks)
{
    CSegmentCombinationLogic d = Dialog();
    d.Combine({2, 3});
    EXPECT_EQ(d.SeparateQuestion(ESeparateScope::Offset),
              "You have chosen to delete any combined segments that have previously be set\n\n"
              "\t- in Offset: 0.000 m\n\t- in Specific Building: 1: Terrace/Sub\n\t- in Stage: Base Model\n"
              "\nThis operation cannot be undone.  If combined segments are required for this selection then they will "
              "need to be reset. \n\nDo you wish to continue?");
    // Wider scopes replace a named item with an "all" line, so the user sees how far the deletion
    // reaches.
    EXPECT_NE(d.SeparateQuestion(ESeparateScope::All).find("\t- in all Offsets\n\t- in all Specific Buildings\n\t- in all Stages\n"),
              std::string::npos);
    EXPECT_NE(d.SeparateQuestion(ESeparateScope::Offsets).find("\t- in all Offsets\n\t- in Specific Building: 1: Terrace/Sub\n"),
              std::string::npos);
    d.Separate(ESeparateScope::Offset);
    EXPECT_EQ(d.CombinedColumn(), (std::vector<int>{1, 2, 3, 4, 5}));
    // One code comes from Combine() and the second from Separate().
    EXPECT_EQ(changed, (std::vector<int>{21, 21}));
    EXPECT_FALSE(d.Enabling({}).all);
}

TEST_F(SegmentCombination, ListsFollowTheChosenBuildingAndPositionsStayInsideIt)
{
    // A chart selection naming the second offset of a building that has one, and a building
    // past the list.
    CSegmentCombinationLogic d = Dialog(5, 1);
    // Position 5 is past the two buildings and is brought back to the last, position 1; offset 1
    // then falls back to 0, the only one Kiosk has.
    EXPECT_EQ(d.Building(), 1);
    EXPECT_EQ(d.Offset(), 0);
    EXPECT_EQ(d.NumSegments(), 3);
    CSegmentCombinationLogic e = Dialog(0, 1);
    // Offset 1 is valid for Terrace but not for Kiosk, so changing the building has to correct the
    // offset as well.
    e.ChooseBuilding(1);
    EXPECT_EQ(e.OffsetEntries().size(), 1u);
    EXPECT_EQ(e.Offset(), 0);
    EXPECT_EQ(e.NumSegments(), 3);
    // Kiosk has three segments, so 7 and 8 mark nothing and no recomputation is requested.
    e.Combine({7, 8});
    EXPECT_TRUE(recomputed.empty());
}

TEST_F(SegmentCombination, GenericCombinationHoldsForEveryLOverHLevel)
{
    CGenericBuilding g("Estate");
    g.SetLOverH({0.5, 1.0});
    CBuildingTransect t;
    for (int lh = 0; lh < 2; ++lh)
    {
        CBuildingTransect::SegmentResults results(4);
        for (auto& r : results)
        {
            r.SetStartOfCombinedSegment(true);
        }
        t.SetBuildingDamageResults(0, false, 0, lh, results);
    }
    // The transect goes in twice so that position 1 can be chosen below and read back as transect
    // 2, which tells the zero-based position from the one-based number.
    g.AddTransect(t);
    g.AddTransect(t);
    model.GetGenericBuildings() = {g};
    // The recompute callback is null for a generic building, so Combine() has to finish without
    // calling it.
    CSegmentCombinationLogic d(model, units, true, 0, 0, 1, 0, nullptr, [this](int code) { changed.push_back(code); });
    EXPECT_EQ(d.TransectEntries(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(d.TransectPositionText(), "10.000m");
    d.Combine({1, 2});
    const CBuildingTransect& stored = model.GetGenericBuilding(1).GetTransect(2);
    // One Combine() call must mark the results of both levels alike: segment 2 joins 1, and 3
    // still starts its own.
    for (int lh = 0; lh < 2; ++lh)
    {
        EXPECT_TRUE(stored.GetBuildingDamageResult(0, false, 0, lh, 1).GetStartOfCombinedSegment());
        EXPECT_FALSE(stored.GetBuildingDamageResult(0, false, 0, lh, 2).GetStartOfCombinedSegment());
        EXPECT_TRUE(stored.GetBuildingDamageResult(0, false, 0, lh, 3).GetStartOfCombinedSegment());
    }
    EXPECT_EQ(changed, std::vector<int>{23});
    EXPECT_TRUE(d.Enabling({}).building);
    EXPECT_NE(d.SeparateQuestion(ESeparateScope::Offsets).find("\t- in Transect: 2\n\t- in Generic Building: 1: Estate\n"),
              std::string::npos);
}

} // namespace
