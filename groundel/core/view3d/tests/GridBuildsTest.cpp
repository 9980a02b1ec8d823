// What a worker needs to make a big grid's arrays: its test of the points it may draw agrees
// with the model's at every stage, and keeps its answers when the model changes afterwards;
// the progress line.

#include "groundel/core/view3d/GridBuilds.h"

#include "examples/ExampleModels.h"
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

using namespace Groundel::View3D;

TEST(GridBuilds, TheWorkersTestOfExcavationsIsTheModels)
{
    Groundel::Examples::SExample example = Groundel::Examples::StationBox();
    GroundelData& model = example.data;
    // Inside and outside the box, in the shaft (dug at the last stage only), on the box's side,
    // at ground level.
    const double z = model.GetPolygonalExcavation(1).GetSurfaceLevel();
    const Vec3<double> points[] = {{60, 12, z},  {-5, 12, z}, {140, 12, z},
                                   {146, 12, z}, {0, 12, z},  {120, 30, z}};
    for (int stage = 0; stage <= model.NumStages(false, false); ++stage)
    {
        const auto rule = OutsideExcavationsRule(model, stage);
        for (const Vec3<double>& p : points)
            EXPECT_EQ(rule(p), !model.IsPointInAnyExcavation(p, stage)) << "stage " << stage << " at " << p.x;
    }
    // The test holds its own copy: the model may change while a worker uses it.
    const int last = model.NumStages(false, false);
    const auto rule = OutsideExcavationsRule(model, last);
    ASSERT_FALSE(rule({60, 12, z}));
    model.DeletePolygonalExcavation(1);
    EXPECT_FALSE(rule({60, 12, z}));
}

TEST(GridBuilds, TheProgressLine)
{
    EXPECT_EQ(GridBuildStatus(1, 0, -1), "Building 3D grid 1: 0%");
    EXPECT_EQ(GridBuildStatus(2, 50, -1), "Building 3D grid 2: 45%");
    EXPECT_EQ(GridBuildStatus(1, 100, 0), "Building 3D grid 1: 90%");
    EXPECT_EQ(GridFailureStatus(2, "not enough memory"), "3D grid 2 could not be drawn: not enough memory");
    EXPECT_EQ(GridBuildStatus(1, 100, 100), "Building 3D grid 1: 100%");
}
