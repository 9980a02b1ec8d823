// The picked points of graphical input: duplicates, toggling, and deletions that would leave a
// re-entrant corner, with the user's messages through the prompt service.

#include "vistane/core/elements/InputElements.h"

#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tarvex;

// The two prompt objects come before the element, so the text of a refused pick can be read back
// from the scripted prompts afterwards.
TEST(InputElements, DuplicatePointIsRefusedWithAMessage)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CMultipleLinesElement element;
    EXPECT_TRUE(element.AddPoint({1, 1, 5}, false));
    // Only z differs from the first pick, so points are matched in plan. The refused pick changes
    // nothing: the stored z stays 5, not 7.
    EXPECT_FALSE(element.AddPoint({1, 1, 7}, false));
    ASSERT_EQ(element.NumPoint(), 1);
    EXPECT_EQ(element.Point3D(0).z, 5.0);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"This point already exists."});

    // With the last argument true, a matching pick removes the point and still returns true. Here
    // x is off by 0.0004.
    EXPECT_TRUE(element.AddPoint({1.0004, 1, 9}, true)) << "a second pick within the tolerance takes it away";
    EXPECT_EQ(element.NumPoint(), 0);
}

TEST(InputElements, PointAccessAndDefault)
{
    CMultipleLinesElement element;
    element.AddPoint({2.7, -3.9, 1}, false);
    Vec3<double> p;
    EXPECT_FALSE(element.Point(1, p));
    EXPECT_FALSE(element.Point(-1, p));
    ASSERT_TRUE(element.Point(0, p));
    EXPECT_EQ(p, Vec3<double>(2.7, -3.9, 1));
    // Flooring would give -4 for -3.9; the conversion drops the fraction instead, so it gives -3.
    EXPECT_EQ(element.Point(0), (CPoint{2, -3})) << "truncated toward zero";
    element.SetEraseStart({4, 5});
    element.SetDrawMode(true);
    element.Default();
    EXPECT_EQ(element.NumPoint(), 0);
    EXPECT_FALSE(element.IsDrawMode());
    EXPECT_EQ(element.GetEraseStart(), (CPoint{4, 5})) << "the rubber band's ends stay";
    EXPECT_EQ(element.GetEraseEnd(), (CPoint{-1, -1}));
    element.DeletePoint(3); // out of range: nothing
}

TEST(InputElements, NewGridElementIsUnset)
{
    // An unset model corner holds NaN, which compares unequal even to itself, so isnan is needed.
    // Screen corners start at zero instead.
    const CGridElement grid;
    EXPECT_TRUE(std::isnan(grid.GetModelFirstPoint().x));
    EXPECT_TRUE(std::isnan(grid.GetModelFourthPoint().z));
    EXPECT_EQ(grid.GetScreenThirdPoint(), (CPoint{0, 0}));
}

TEST(InputElements, PolygonRefusesADeletionThatLeavesAReentrantCorner)
{
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CPolygonalElement square;
    for (const Vec3<double>& p : {Vec3<double>{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}})
        square.AddPoint(p, false);
    // Each vertex gets a base level of -8, which is 10 below the surface level of 2 taken from the
    // picked z.
    EXPECT_EQ(square.GetBaseLevelVector(), (std::vector<double>{-8, -8, -8, -8}));
    EXPECT_EQ(square.GetSurfaceLevel(), 2.0);

    // An arrow head: re-entrant while drawn; vertex 3 is the notch.
    CPolygonalElement arrow;
    // Every vertex has its own z, from 1 to 5, so a level put back at the wrong index would show.
    for (const Vec3<double>& p :
         {Vec3<double>{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {5, 4, 4}, {0, 10, 5}})
        arrow.AddPoint(p, false);
    EXPECT_TRUE(arrow.IsReentrant());
    arrow.DeletePoint(1); // leaves (0,0) (10,10) (5,4) (0,10): still re-entrant
    ASSERT_EQ(arrow.NumPoint(), 5);
    EXPECT_EQ(arrow.Point(1), Vec2<double>(10, 0));
    EXPECT_EQ(arrow.GetBaseLevels()[1], 2.0) << "the vertex and its level are back at their index";
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{" Point cannot be deleted as it leads to a re-entrant corner "});
    // Without the notch the corners are (0,0) (10,0) (10,10) (0,10), which is convex, so the
    // deletion stands and level 4 goes with its vertex.
    arrow.DeletePoint(3);
    EXPECT_EQ(arrow.NumPoint(), 4);
    EXPECT_FALSE(arrow.IsReentrant());
    EXPECT_EQ(arrow.GetBaseLevels(), (std::vector<double>{1, 2, 3, 5}));
}
