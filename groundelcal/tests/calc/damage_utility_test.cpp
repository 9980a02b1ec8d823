// Utility damage: axial and flexural strains, radii of curvature, joint pull-outs and
// rotations along a hand-made pipe, and the grouping of joint candidates into iterations.

#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/calc/solver/GroundelSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Tarvex::Damage;
using Tarvex::GroundelSolver;

namespace
{

using Fn = std::function<double(double)>;

// A pipe along x from 0 to `length` with rows every metre; the ground moves it by (du, 0, v)
// with perpendicular movement n and parallel movement du.
SUtilityProfiles StraightPipe(int length, const Fn& du, const Fn& v, const Fn& n = [](double) { return 0.0; })
{
    SUtilityProfiles p;
    for (int i = 0; i <= length; ++i)
    {
        const double x = i;
        p.X0.AddPoint(x, x);
        p.Y0.AddPoint(x, 0.0);
        p.Z0.AddPoint(x, -2.0);
        p.X1.AddPoint(x, x + du(x));
        p.Y1.AddPoint(x, n(x));
        p.Z1.AddPoint(x, -2.0 + v(x));
        p.P.AddPoint(x, du(x));
        p.N.AddPoint(x, n(x));
    }
    return p;
}

SUtilityInputs Inputs(double length, bool jointed = true, double pipe = 3.0)
{
    SUtilityInputs in;
    in.internalDiameter = 0.3;
    in.wallThickness = 0.01;
    in.pipeLength = pipe;
    in.interval = 1.0;
    in.length = length;
    in.jointed = jointed;
    return in;
}

} // namespace

TEST(DamageUtility, PipeOfKnownCurvatureAndStretch)
{
    // v = k x^2 / 2 bends the pipe with curvature k; du = 0.001 x stretches it by 0.001.
    const double k = 0.001;
    SUtilityProfiles p = StraightPipe(12, [](double x) { return 0.001 * x; }, [&](double x) { return k * x * x / 2; });
    SUtilityWalkResult r;
    WalkUtility(p, Inputs(12.0), nullptr, {}, r);

    // Strain points at rows 1 to 11: the first and last rows never get one.
    ASSERT_EQ(r.strains.size(), 11u);
    EXPECT_DOUBLE_EQ(r.strains.front().GetLocation(), 1.0);
    EXPECT_DOUBLE_EQ(r.strains.back().GetLocation(), 11.0);
    for (const CUtilityStrain& s : r.strains)
    {
        // Circle through three points k Z^2 / 2 off their chord: R = (1 + k^2 Z^2 / 4) / k.
        const double R = (1.0 + k * k / 4.0) / k;
        EXPECT_NEAR(s.GetRadiusofCurvature(), R, 1e-6);
        EXPECT_NEAR(s.GetFlexuralStrain(), 0.16 / R, 1e-12);
        EXPECT_TRUE(s.IsRadiusofCurvature());
        EXPECT_TRUE(s.IsOrientationAngle());
        EXPECT_NEAR(s.GetOrientationAngle(), 0.0, 1e-12); // hogging straight down
        // Chord of 1 m stretched to 1.001 m along x and tilted by k a in z.
        const double a = s.GetLocation();
        EXPECT_NEAR(s.GetAxialStrain(), std::sqrt(1.001 * 1.001 + k * a * k * a) - 1.0, 1e-12);
    }

    // Joint candidates every metre from 3 to 9 m.
    ASSERT_EQ(r.joints.size(), 7u);
    EXPECT_DOUBLE_EQ(r.joints.front().GetLocation(), 3.0);
    EXPECT_DOUBLE_EQ(r.joints.back().GetLocation(), 9.0);
    const CPulloutAndRotation& j = r.joints[0];
    const double theta = std::atan(k * 9.0 / 2.0 / 3.0);
    EXPECT_NEAR(j.GetRotation(), 2.0 * theta, 1e-12);
    EXPECT_EQ(j.GetVerticalCurvature(), 0); // middle above the mean of its neighbours: hogging
    EXPECT_NEAR(j.GetPullout_Flexural(), std::sin(theta) * 0.32, 1e-12);
    // Means of 0.001 x over 0..3 and 3..6 m.
    EXPECT_NEAR(j.GetPullout_Axial_Left(), 0.0015, 1e-12);
    EXPECT_NEAR(j.GetPullout_Axial_Right(), 0.0045, 1e-12);
    const CUtilityLocationInfo& info = j.GetLocationInfo();
    EXPECT_NEAR(info.GetPosition(1).z, k * 0.0 / 2.0, 1e-12); // a - L = 0
    EXPECT_NEAR(info.GetPosition(2).z, k * 36.0 / 2.0, 1e-12); // a + L = 6
    EXPECT_NEAR(info.GetValue(0), 0.003, 1e-12);               // P at the joint
    EXPECT_NEAR(info.GetValue(4), 0.006, 1e-12);               // P one pipe after

    // Three placements: joints at 3, 6, 9 / 4, 7 / 5, 8 m.
    std::vector<double> loc;
    for (const auto& c : r.joints)
        loc.push_back(c.GetLocation());
    EXPECT_EQ(GroupIntoIterations(loc, 3.0, 1e-5), (std::vector<std::vector<int>>{{0, 3, 6}, {1, 4}, {2, 5}}));
}

TEST(DamageUtility, StraightAndSaggingRowsAndContinuousPipes)
{
    // A straight displaced pipe: no rotation, no curvature, flags invalid, no bending.
    SUtilityProfiles straight = StraightPipe(8, [](double) { return 0.0; }, [](double x) { return 0.002 * x; });
    SUtilityWalkResult r;
    WalkUtility(straight, Inputs(8.0), nullptr, {}, r);
    ASSERT_FALSE(r.joints.empty());
    EXPECT_EQ(r.joints[0].GetRotation(), 0.0);
    EXPECT_EQ(r.joints[0].GetVerticalCurvature(), 2);
    EXPECT_FALSE(r.strains[0].IsOrientationAngle());
    EXPECT_FALSE(r.strains[0].IsRadiusofCurvature());
    EXPECT_EQ(r.strains[0].GetFlexuralStrain(), 0.0);

    // A local extra settlement at the joint: sagging.
    SUtilityProfiles dip = StraightPipe(8, [](double) { return 0.0; }, [](double x) { return x == 4.0 ? 0.01 : 0.0; });
    const CPulloutAndRotation j = JointValues(4, dip, Inputs(8.0));
    EXPECT_EQ(j.GetVerticalCurvature(), 1);

    // Continuous: strains and no joints; jointed but shorter than 2L: no joints.
    WalkUtility(dip, Inputs(8.0, false), nullptr, {}, r);
    EXPECT_TRUE(r.joints.empty());
    EXPECT_EQ(r.strains.size(), 7u);
    SUtilityProfiles shortPipe = StraightPipe(5, [](double) { return 0.0; }, [](double) { return 0.0; });
    WalkUtility(shortPipe, Inputs(5.0), nullptr, {}, r);
    EXPECT_TRUE(r.joints.empty());

    // Fewer than two rows or no spacing: nothing is assessed.
    SUtilityProfiles one = StraightPipe(0, [](double) { return 0.0; }, [](double) { return 0.0; });
    WalkUtility(one, Inputs(0.0), nullptr, {}, r);
    EXPECT_TRUE(r.strains.empty() && r.joints.empty());
    SUtilityInputs noSpacing = Inputs(8.0);
    noSpacing.interval = 0.0;
    WalkUtility(dip, noSpacing, nullptr, {}, r);
    EXPECT_TRUE(r.strains.empty() && r.joints.empty());
}

TEST(DamageUtility, PulloutMeansReplaceTheLastValueByThePipeEnd)
{
    SUtilityProfiles p = StraightPipe(10, [](double x) { return x * x; }, [](double) { return 0.0; });
    // L = 2.5 from 5 m: values at 5, 4 and the interpolated 2.5 m (6.5) / at 5, 6 and 7.5 m (56.5).
    EXPECT_NEAR(GroundelSolver::AxialPulloutLeft(5, 2.5, p.P), (25.0 + 16.0 + 6.5) / 3.0, 1e-12);
    EXPECT_NEAR(GroundelSolver::AxialPulloutRight(5, 2.5, p.P), (25.0 + 36.0 + 56.5) / 3.0, 1e-12);
    // Near the ends the mean stops at the first or last row.
    EXPECT_NEAR(GroundelSolver::AxialPulloutLeft(1, 3.0, p.P), (1.0 + 0.0) / 2.0, 1e-12);
    EXPECT_NEAR(GroundelSolver::AxialPulloutRight(9, 3.0, p.P), (81.0 + 100.0) / 2.0, 1e-12);
    // No strain at the first or last row.
    EXPECT_EQ(GroundelSolver::AxialStrain(0, 1.0, p.X0, p.Y0, p.Z0, p.X1, p.Y1, p.Z1), 0.0);
    EXPECT_EQ(GroundelSolver::AxialStrain(10, 1.0, p.X0, p.Y0, p.Z0, p.X1, p.Y1, p.Z1), 0.0);
}

TEST(DamageUtility, GroupingTableWithAndWithoutTolerance)
{
    struct SCase
    {
        std::vector<double> loc;
        double tolerance;
        std::vector<std::vector<int>> groups;
    } cases[] = {
        {{}, 1e-5, {}},
        {{4.0}, 1e-5, {{0}}},
        {{4.0, 7.0}, 0.0, {{0, 1}}},
        {{4.0, 6.0}, 0.0, {{0}}},
        // A second candidate 1e-9 short of L: the specific rule takes it, the generic does not.
        {{4.0, 7.0 - 1e-9}, 1e-5, {{0, 1}}},
        {{4.0, 7.0 - 1e-9}, 0.0, {{0}}},
        // The generic rule allows for the rounding of coordinates only (64 units in the last
        // place of 200 m): one pipe length to rounding is taken, 1e-9 short still is not.
        {{4.0, 7.0 - 4e-15}, 64 * 2.220446049250313e-16 * 200, {{0, 1}}},
        {{4.0, 7.0 - 1e-9}, 64 * 2.220446049250313e-16 * 200, {{0}}},
        // Irregular spacing: the first candidate at least L on closes the placements.
        {{0.0, 1.5, 2.0, 3.5, 6.5}, 0.0, {{0, 3, 4}, {1, 4}, {2, 4}}},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(GroupIntoIterations(c.loc, 3.0, c.tolerance), c.groups) << c.loc.size() << " " << c.tolerance;
    }
}

TEST(DamageUtility, PolylineSegmentsKeepJointsAndStrainsClearOfCorners)
{
    // Two polyline segments of 6 m each; the utility starts at chainage 0.
    SUtilityProfiles p = StraightPipe(12, [](double) { return 0.0; }, [](double x) { return 0.001 * x * x; });
    int resegmented = 0;
    SPolylineRules rules;
    rules.segmentAt = [](double chainage, int& segment, double& length, double& before) {
        segment = chainage < 6.0 - 0.002 ? 1 : 2;
        length = 6.0;
        before = segment == 1 ? 0.0 : 6.0;
    };
    rules.resegment = [&](int row, int segment, SUtilityProfiles&) {
        EXPECT_EQ(row, 5);
        EXPECT_EQ(segment, 2);
        ++resegmented;
    };
    rules.continuousPullouts = false;
    rules.continuousStrains = false;
    SUtilityWalkResult r;
    WalkUtility(p, Inputs(12.0), &rules, {}, r);
    EXPECT_EQ(resegmented, 1);
    ASSERT_EQ(r.joints.size(), 2u); // 3 m into each segment
    EXPECT_DOUBLE_EQ(r.joints[0].GetLocation(), 3.0);
    EXPECT_DOUBLE_EQ(r.joints[1].GetLocation(), 9.0);
    std::vector<double> strainAt;
    for (const auto& s : r.strains)
        strainAt.push_back(s.GetLocation());
    EXPECT_EQ(strainAt, (std::vector<double>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));

    rules.continuousPullouts = true;
    rules.continuousStrains = true;
    WalkUtility(p, Inputs(12.0), &rules, {}, r);
    EXPECT_EQ(r.joints.size(), 7u);
    EXPECT_EQ(r.strains.size(), 11u);
}
