// The document's question before records that stages name are deleted, and its construction
// grid geometry.
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/testsupport/GroundelTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Groundel;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;

namespace
{

// Both stages built here get the same name, so the tests tell them apart by the number they are
// inserted under, which is also what the question prints.
CStage Stage(const char* tunnels, const char* circular = "")
{
    CStage stage;
    stage.SetName("s");
    stage.SetTunnels(Tarvex::Data::CBasicList(tunnels));
    stage.SetCircularExcavations(Tarvex::Data::CBasicList(circular));
    return stage;
}

// Five tunnels and two stages: stage 1 takes tunnels by "all" but names circular excavation 1,
// stage 2 names tunnels 3 and 5. The numbers expected in the tests below follow from this set, so
// a change here changes their texts.
struct StageReferences : ::testing::Test
{
    StageReferences() : scope(script)
    {
        for (int i = 1; i <= 5; ++i)
        {
            doc.Data().InsertTunnel(i, GeoTunnel());
        }
        doc.Data().InsertStage(1, Stage("all", "1"));
        doc.Data().InsertStage(2, Stage("3,5"));
    }
    // Members are built in the order declared: host must precede doc, which is constructed from
    // it, and script must precede scope for the same reason.
    CNullDocumentHost host;
    CDocumentFiles doc{host, "/nonexistent"};
    CScriptedPrompts script;
    CPromptScope scope;
};

TEST_F(StageReferences, DeletingTunnelThreeOfFiveNamesTheStageTwiceAndNoAnswerKeepsEverything)
{
    script.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    // Stage 2 names tunnel 3 itself and also tunnel 5, which is higher than 3, so it must appear
    // under both headings. Stage 1 says "all" and appears under neither.
    EXPECT_FALSE(doc.ConfirmStageReferences(GroundelData::MOD_TUNNELS, 0, 3, 3));
    ASSERT_EQ(script.MessageTexts().size(), 1u);
    const std::string text = script.MessageTexts().front();
    // A search with rfind from position 0 can match only at the start, so this checks that the
    // message begins with these words.
    EXPECT_EQ(text.rfind("The following Stages refer directly (i.e. not using 'all') to the Tunnels selected for "
                         "deletion:\n\n2\n\nThe following Stages refer directly (i.e. not using 'all') to Tunnels "
                         "whose indices are higher than those selected for deletion:\n\n2\n\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("reflect the deletion of these Tunnels.\n\nDo you wish to continue?"), std::string::npos);

    // Mode 1 asks only about the higher ones; Yes goes on (nothing to invalidate here).
    script.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    EXPECT_TRUE(doc.ConfirmStageReferences(GroundelData::MOD_TUNNELS, 1, 3, 3));
    // The heading for the selected records reads "to the Tunnels", the one for higher records "to
    // Tunnels", so the closing "to the" finds only the first.
    EXPECT_EQ(script.MessageTexts().back().find("refer directly (i.e. not using 'all') to the"), std::string::npos);
}

TEST_F(StageReferences, OnlyTheKindBeingDeletedIsSearchedAndAllIsNeverListed)
{
    // Tunnel 5 is named by stage 2 only; the stage that says "all" is not listed.
    script.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    EXPECT_FALSE(doc.ConfirmStageReferences(GroundelData::MOD_TUNNELS, 0, 5, 5));
    EXPECT_NE(script.MessageTexts().back().find("deletion:\n\n2\n\n"), std::string::npos);

    script.QueueAnswer(Tarvex::TvWin::kAnswerNo);
    // The roles swap: stage 1 is listed now, because "all" in its tunnel list has no bearing on
    // the circular excavation it names by number.
    EXPECT_FALSE(doc.ConfirmStageReferences(GroundelData::MOD_CIRCULAR_EXCAVATIONS, 0, 1, 1));
    const std::string circular = script.MessageTexts().back();
    EXPECT_NE(circular.find("to the Circular Excavations selected for deletion:\n\n1\n\n"), std::string::npos)
        << circular;

    // Polygonal excavations: no stage names any, nothing is asked.
    const std::size_t asked = script.MessageTexts().size();
    EXPECT_TRUE(doc.ConfirmStageReferences(GroundelData::MOD_POLYGONAL_EXCAVATIONS, 0, 1, 1));
    EXPECT_TRUE(doc.ConfirmStageReferences(GroundelData::MOD_TUNNELS, 2, 3, 3)) << "another mode asks nothing";
    // One count covers both calls above: neither may add a message.
    EXPECT_EQ(script.MessageTexts().size(), asked);
}

struct ConstructionGrid : ::testing::Test
{
    CNullDocumentHost host;
    CDocumentFiles doc{host, "/nonexistent"};
    Tarvex::CGrids& Grids() { return doc.Data().GetGrids(); }
};

// With nodes 1 apart, a height of 5 gives 6 rows and a width of 10 gives 11 nodes in each. The
// outer index is the row, so nodes[4][7] lies at x 7, y 4.
TEST_F(ConstructionGrid, OneRowPerYIndexAndLongTicksAtEveryFifthNode)
{
    Grids().SetConsGridMinExt({0.0f, 0.0f});
    Grids().SetConsGridMaxExt({10.0f, 5.0f});
    doc.UpdateConstructionGrid();
    ASSERT_EQ(doc.GridLines().nodes.size(), 6u);
    ASSERT_EQ(doc.GridLines().nodes[0].size(), 11u);
    ASSERT_EQ(doc.GridLines().ticks[5].size(), 11u);
    // Takes the column first and the row second, the reverse of how ticks is indexed. Column 5 has
    // a long tick in row 5 but a short one in row 4, so a column divisible by five is not enough.
    const auto tick = [&](int l, int i)
    {
        const auto& t = doc.GridLines().ticks[static_cast<std::size_t>(i)][static_cast<std::size_t>(l)];
        return (t[2] - t[0]).Length();
    };
    EXPECT_NEAR(tick(5, 5), 0.5, 1e-9);
    EXPECT_NEAR(tick(5, 4), 0.1, 1e-9);
    const Vec3<double> node = doc.GridLines().nodes[4][7];
    EXPECT_NEAR(node.x, 7.0, 1e-9);
    EXPECT_NEAR(node.y, 4.0, 1e-9);
}

TEST_F(ConstructionGrid, UnsetOrAbsurdExtentsGiveNoGrid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    // Three ways to fail: a NaN limit, a width that overflows float to infinity, and finite
    // extents that at a spacing of 1 would need 5001 x 5001, about 25 million nodes.
    const std::pair<Vec2<float>, Vec2<float>> extents[] = {
        {{nan, 0.0f}, {10.0f, 5.0f}}, {{-huge, -huge}, {huge, huge}}, {{0.0f, 0.0f}, {5000.0f, 5000.0f}}};
    for (const auto& [low, high] : extents)
    {
        Grids().SetConsGridMinExt(low);
        Grids().SetConsGridMaxExt(high);
        doc.UpdateConstructionGrid();
        EXPECT_TRUE(doc.GridLines().nodes.empty()) << high.x;
    }
}

TEST_F(ConstructionGrid, ResetGivesTheDefaultExtentsAndOnlyTheUnitsLayoutTheDefaultSpacing)
{
    // Both layouts start at 2, a value that is not a default, so a layout that was reset can be
    // told from one left alone.
    Grids().Get_default_layout().SetSpacing({2.0f, 2.0f});
    Grids().Get_default_layout_imperial().SetSpacing({2.0f, 2.0f});
    doc.ResetConstructionGridExtents();
    EXPECT_EQ(Grids().GetConsGridOwnMinExt(), Vec2<float>(-5.5f, -5.5f));
    EXPECT_EQ(Grids().GetConsGridOwnMaxExt(), Vec2<float>(15.5f, 10.5f));
    EXPECT_EQ(Grids().Get_default_layout().Spacing(), Vec2<float>(1.0f, 1.0f));
    EXPECT_EQ(Grids().Get_default_layout_imperial().Spacing(), Vec2<float>(2.0f, 2.0f));

    // After this change of units the default spacing goes to the imperial layout, as 0.3048, one
    // foot in metres.
    ASSERT_TRUE(doc.Units().SetCurSel(2, 3));
    doc.SetDefaultConstructionGridSpacing();
    EXPECT_EQ(Grids().Get_default_layout_imperial().Spacing(), Vec2<float>(0.3048f, 0.3048f));
}

} // namespace

namespace
{

struct RunStates : ::testing::Test
{
    // The state folder is redirected before the new document is made, and the hints that it sends
    // are cleared so that tests see just their own. Result type 3 is a nonzero choice that a run
    // must hide and then bring back.
    RunStates() : scratch(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        ::setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
        doc.OnNewDocument("Untitled1", Tarvex::Data::CUnit());
        host.hints.clear();
        doc.Data().GetGraphicSettings().SetResultType(3);
    }
    ~RunStates() override { ::unsetenv("XDG_STATE_HOME"); }
    GroundelTest::CScratch scratch;
    GroundelTest::CRecordingHost host;
    CDocumentFiles doc{host, scratch / "backups"};
};

TEST_F(RunStates, AStartLocksEditingWritesTheBackupAndHidesResultsUntilTheRunEndsEitherWay)
{
    // Both ends run on the same document. The first pass leaves it modified, hence the reset at
    // the top of the loop, and the second pass relies on result type 3 having been restored by the
    // first.
    for (long end : {32848L, 32849L})
    {
        host.hints.clear();
        doc.SetModified(false);
        doc.PrepareAnalysisRun();
        EXPECT_TRUE(doc.AnalysisRunning());
        EXPECT_TRUE(std::filesystem::exists(doc.AutoBackupPath()));
        EXPECT_EQ(doc.Data().GetGraphicSettings().GetResultType(), 0) << "no results are shown during a run";
        // Hiding the results sends the graphic settings hint, and it must come before the hint
        // that the run has started.
        EXPECT_EQ(host.hints, (std::vector<long>{200030, 32847}));

        host.modifiedShown.clear();
        doc.OnAnalysisState(end);
        EXPECT_FALSE(doc.AnalysisRunning());
        // The windows are told, so the tabs' star agrees with the question Close asks.
        EXPECT_EQ(host.modifiedShown, end == 32848 ? std::vector<bool>{true} : std::vector<bool>{}) << end;
        EXPECT_EQ(doc.Data().GetGraphicSettings().GetResultType(), 3) << end;
        EXPECT_EQ(doc.IsModified(), end == 32848);
        EXPECT_EQ(host.hints.back(), end);
    }
    // The refreshes are not cleared between passes, so one refresh with 34 from either end
    // satisfies this.
    EXPECT_NE(std::find(host.outputRefreshes.begin(), host.outputRefreshes.end(), 34), host.outputRefreshes.end());
}

// With no views open, closing passes on its own state alone. With the text output open and
// graphical input on, the results-deleted hint and a full refresh come first, and the state itself
// still goes last.
TEST_F(RunStates, ClosingTheWindowRefreshesTheOpenTextOutputAndGraphicalInput)
{
    doc.OnAnalysisState(32850);
    EXPECT_EQ(host.hints, (std::vector<long>{32850}));
    host.hints.clear();
    host.openViews = {"3D Graphics", "Text Output"};
    doc.SetGraphicalInput(true);
    doc.OnAnalysisState(32850);
    EXPECT_EQ(host.hints, (std::vector<long>{152, 0, 32850}));
}

} // namespace
