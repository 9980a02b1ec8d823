// Damage categories and maxima of specific utilities, utility transects and generic utilities.

#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "groundelcal/damage/utilities/UtilityTransect.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// Converts the degrees of the test cases into the radians that Joint takes for rotation. The
// queries and the criteria work in degrees.
constexpr double kPiDamage = 3.141592653589793;
// What a maximum query reports when it finds nothing: an empty utility returns it as both location
// and value, and a failed transect query leaves it in the location. It is the most negative finite
// double, whereas min() would be the smallest positive one.
constexpr double kLowest = std::numeric_limits<double>::lowest();

// With both axial parts zero and a factor of 1, the total pull-out is twice the flexural part, so
// a flexural 0.03 reads back as 0.06. Rotation is in radians.
CPulloutAndRotation Joint(double location, double axialLeft, double axialRight, double flexural,
                          double rotation = 0.0)
{
    CUtilityLocationInfo where;
    where.SetLocation(location);
    return CPulloutAndRotation(where, axialLeft, axialRight, flexural, rotation, 2);
}

// Takes strains in micro-strain, the unit in which the results are checked, and stores them as
// plain strain, so 98 becomes 0.000098. The default radius of 1e9 m lies far above the 25000 m
// threshold and keeps curvature out of tests about strain. Passing false for radiusValid marks a
// radius that could not be determined.
CUtilityStrain Strain(double location, double axialMicro, double flexuralMicro, double radius = 1e9,
                      bool radiusValid = true)
{
    return CUtilityStrain(location, axialMicro * 1e-6, flexuralMicro * 1e-6, true, 0.0, radiusValid, radius);
}

// Chooses both where Fill puts the value and what Category asks for, so a new kind needs a branch
// in both switches. Without one, Category returns -1, which matches no expected category.
enum class Kind
{
    Pullout,
    Rotation,
    Tensile,
    Compressive,
    Radius
};

struct CategoryCase
{
    const char* what;
    Kind kind;
    double value; // total pull-out (m), rotation (degrees), bending (micro-strain) or radius (m)
    double axial; // micro-strain beside the bending
    // When true, axial strain that opposes the bending may not reduce the total: bending 130 with
    // axial -40 counts as 130 instead of 90.
    bool neglect;
    int category;
};

// A specific utility and a transect holding, in stage 1, one result of the given value next
// to a harmless one; stage 0 holds a result past every limit, which must not count.
template <class T> void Fill(T& owner, const CategoryCase& c)
{
    // Total pull-out, rotation, tension and radius in this stage would each give category 2, so a
    // query that ignored its stage argument would fail the rows that expect 0 or 1.
    owner.SetPulloutAndRotation(0, 1, 1, Joint(0, 0, 10, 10, 10));
    owner.SetUtilityStrain(0, 1, Strain(0, 1e5, 1e5, 1));
    owner.SetUtilityStrain(0, 2, Strain(1, 1e5, 1e5, 1));
    // Its total of 0.002 m is below the 0.1 m threshold. The deciding joint comes second, so
    // looking at the first joint alone is not enough.
    owner.SetPulloutAndRotation(1, 1, 1, Joint(0, 0, 0, 0.001, 0));
    switch (c.kind)
    {
    case Kind::Pullout:
        // Halved because the total counts the flexural part twice: 0.4 is stored as 0.2 and
        // assessed as 0.4.
        owner.SetPulloutAndRotation(1, 1, 2, Joint(3, 0, 0, c.value / 2));
        break;
    case Kind::Rotation:
        owner.SetPulloutAndRotation(1, 1, 2, Joint(3, 0, 0, 0, c.value * kPiDamage / 180));
        break;
    case Kind::Tensile:
        owner.SetUtilityStrain(1, 1, Strain(0, c.axial, c.value));
        break;
    // Same strain as for tension, because bending stretches one side and squeezes the other.
    // Tension is axial plus bending, compression is bending minus axial: 1230 with a tensile axial
    // of 40 leaves 1190, under the 1200 allowed.
    case Kind::Compressive:
        owner.SetUtilityStrain(1, 1, Strain(0, c.axial, c.value));
        break;
    case Kind::Radius:
        // Two points are needed because a transect reports no curvature from one. The first is
        // almost straight, so the smallest radius is the one of the case.
        owner.SetUtilityStrain(1, 1, Strain(0, 0, 0, 1e6));
        owner.SetUtilityStrain(1, 2, Strain(2, 0, 0, c.value));
        break;
    }
    // Adds a second point with negligible bending and a large radius. The radius case has already
    // put its value at point 2 and must not lose it here.
    if (c.kind != Kind::Radius)
        owner.SetUtilityStrain(1, 2, Strain(2, 0, 1, 1e6));
}

// Asks about stage 1, where Fill put the value. One template serves both owners because their
// queries share names and arguments, which keeps the two assessments comparable row by row.
template <class T> int Category(const T& owner, const CategoryCase& c, const CAcceptanceCriteria& criteria)
{
    switch (c.kind)
    {
    case Kind::Pullout:
        return owner.GetPulloutOrRotationCategory(1, CPulloutAndRotation::PULLOUT_TOTAL_FACTORED, criteria);
    case Kind::Rotation:
        return owner.GetPulloutOrRotationCategory(1, CPulloutAndRotation::ROTATION_DEGREES_FACTORED,
                                                  criteria);
    case Kind::Tensile:
        return owner.GetStrainCategory(1, CUtilityStrain::TOTAL_TENSILE_FACTORED, criteria, c.neglect);
    case Kind::Compressive:
        return owner.GetStrainCategory(1, CUtilityStrain::TOTAL_COMPRESSIVE_FACTORED, criteria, c.neglect);
    case Kind::Radius:
        return owner.GetStrainCategory(1, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, c.neglect);
    }
    return -1;
}
} // namespace

// A value equal to a level does not exceed it: at the threshold the category is still 0, at the
// limit still 1. Strains have one allowable value and jump from 0 to 2. Radius runs the other way,
// since a smaller radius is a sharper bend.
TEST(UtilityCategories, AtAndAroundEveryLevel)
{
    // Default criteria (factors 1): pull-out 0.1 / 0.4 m, rotation 0.025 / 0.15 degrees,
    // strains 98 (tension) and 1200 (compression) micro-strain; radius limit lowered to 10000
    // below the threshold of 25000.
    const CategoryCase cases[] = {
        {"pull-out at threshold", Kind::Pullout, 0.1, 0, false, 0},
        {"pull-out past threshold", Kind::Pullout, 0.1002, 0, false, 1},
        {"pull-out at limit", Kind::Pullout, 0.4, 0, false, 1},
        {"pull-out past limit", Kind::Pullout, 0.4002, 0, false, 2},
        {"rotation at threshold", Kind::Rotation, 0.025, 0, false, 0},
        {"rotation between levels", Kind::Rotation, 0.1, 0, false, 1},
        {"rotation at limit", Kind::Rotation, 0.15, 0, false, 1},
        {"rotation past limit", Kind::Rotation, 0.2, 0, false, 2},
        {"tension at allowable", Kind::Tensile, 98, 0, false, 0},
        {"tension past allowable", Kind::Tensile, 98.5, 0, false, 2},
        {"compressive axial relieves tension", Kind::Tensile, 130, -40, false, 0},
        {"relief neglected", Kind::Tensile, 130, -40, true, 2},
        {"compression at allowable", Kind::Compressive, 1200, 0, false, 0},
        {"compression past allowable", Kind::Compressive, 1200.5, 0, false, 2},
        {"tensile axial relieves compression", Kind::Compressive, 1230, 40, false, 0},
        {"relief of compression neglected", Kind::Compressive, 1230, 40, true, 2},
        {"radius at threshold", Kind::Radius, 25000, 0, false, 0},
        {"radius below threshold", Kind::Radius, 20000, 0, false, 1},
        {"radius at limit", Kind::Radius, 10000, 0, false, 1},
        {"radius below limit", Kind::Radius, 5000, 0, false, 2},
    };
    // Factors of 1 make factored and unfactored joints equal. Only then can both owners share one
    // expected category, since a transect compares its joints unfactored.
    CAcceptanceCriteria criteria;
    criteria.SetRAD_Limit(10000);
    for (const CategoryCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both owners are built anew for each row, otherwise a joint or strain left by an earlier
        // row could decide the category.
        CSpecificUtility specific;
        Fill(specific, c);
        EXPECT_EQ(Category(specific, c, criteria), c.category);
        CUtilityTransect transect;
        Fill(transect, c);
        EXPECT_EQ(Category(transect, c, criteria), c.category);
    }
}

TEST(UtilityCategories, SwitchedOffLevelsAndNeglectFlag)
{
    CAcceptanceCriteria criteria;
    criteria.SetRAD_Limit(10000);
    // A radius of 20000 m lies between the limit of 10000 and the threshold of 25000 and would
    // give category 1. With the threshold off only the limit counts, and 20000 does not fall below
    // it, so the result is 0.
    criteria.SetRAD_Threshold_Used(false);
    CSpecificUtility utility;
    utility.SetUtilityStrain(0, 1, Strain(0, 0, 0, 1e6));
    utility.SetUtilityStrain(0, 2, Strain(1, 0, 0, 20000));
    EXPECT_EQ(utility.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);

    // Axial -50 with bending 130: 80 counted with the relief, 130 without it.
    CSpecificUtility relieved;
    relieved.SetUtilityStrain(0, 1, Strain(0, -50, 130));
    relieved.SetUtilityStrain(0, 2, Strain(1, 0, 0));
    const CAcceptanceCriteria defaults;
    EXPECT_EQ(relieved.GetStrainCategory(0, CUtilityStrain::TOTAL_TENSILE_FACTORED, defaults, false), 0);
    EXPECT_EQ(relieved.GetStrainCategory(0, CUtilityStrain::TOTAL_TENSILE_FACTORED, defaults, true), 2);
    // The total is still 130 against an allowable 98, but a level that is switched off cannot be
    // exceeded, so the category drops from 2 to 0.
    CAcceptanceCriteria tensionOff;
    tensionOff.SetAllowableStrain_Tension_Used(false);
    EXPECT_EQ(relieved.GetStrainCategory(0, CUtilityStrain::TOTAL_TENSILE_FACTORED, tensionOff, true), 0);
    EXPECT_EQ(relieved.GetStrainCategory(0, CUtilityStrain::AXIAL, defaults, true), 0);
}

TEST(UtilityCategories, TransectsCompareUnfactoredJoints)
{
    CAcceptanceCriteria criteria;
    // A factor of 10 carries each value from below its threshold to above its limit: 0.06 to 0.6
    // against 0.1 and 0.4, and 0.02 to 0.2 against 0.025 and 0.15. The two ways of comparing
    // therefore end in 0 and 2.
    criteria.SetPulloutRF_Flexural(10);
    criteria.SetRotationFactor(10);
    CSpecificUtility specific;
    CUtilityTransect transect;
    specific.SetPulloutAndRotation(0, 1, 1, Joint(0, 0, 0, 0.03, 0.02 * kPiDamage / 180));
    transect.SetPulloutAndRotation(0, 1, 1, Joint(0, 0, 0, 0.03, 0.02 * kPiDamage / 180));
    // 0.06 m and 0.02 degrees as they are; 0.6 m and 0.2 degrees factored.
    EXPECT_EQ(transect.GetPulloutOrRotationCategory(0, CPulloutAndRotation::PULLOUT_TOTAL_FACTORED, criteria),
              0);
    EXPECT_EQ(specific.GetPulloutOrRotationCategory(0, CPulloutAndRotation::PULLOUT_TOTAL_FACTORED, criteria),
              2);
    EXPECT_EQ(
        transect.GetPulloutOrRotationCategory(0, CPulloutAndRotation::ROTATION_DEGREES_FACTORED, criteria),
        0);
    EXPECT_EQ(
        specific.GetPulloutOrRotationCategory(0, CPulloutAndRotation::ROTATION_DEGREES_FACTORED, criteria),
        2);
}

TEST(UtilityCategories, UndeterminedRadiusIsNoCurvature)
{
    // The first strain of a run has no neighbour to take a radius from: it holds radius 0 and
    // is flagged invalid. It must not pass for the sharpest curvature.
    const CAcceptanceCriteria criteria;
    CSpecificUtility specific;
    CUtilityTransect transect;
    const CUtilityStrain strains[] = {Strain(0, 0, 0, 0, false), Strain(3, 0, 0, 40000),
                                      Strain(6, 0, 0, 30000)};
    for (int p = 1; p <= 3; ++p)
    {
        specific.SetUtilityStrain(0, p, strains[p - 1]);
        transect.SetUtilityStrain(0, p, strains[p - 1]);
    }
    Vec2<double> minimum;
    // x is the location and y the radius. A plain search for the smallest number would pick radius
    // 0 at location 0, so the flag has to be looked at before the value.
    ASSERT_TRUE(specific.GetMinRAD(0, minimum));
    EXPECT_EQ(minimum.x, 6);
    EXPECT_EQ(minimum.y, 30000);
    // The smallest valid radius, 30000, is above the threshold of 25000. Had the invalid 0 been
    // counted, the category would be 2.
    EXPECT_EQ(specific.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);
    EXPECT_EQ(transect.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);
    // Stage -1 covers all stages. The largest curvature is the reciprocal of the smallest valid
    // radius; an invalid 0 let through would mean dividing by zero.
    ASSERT_TRUE(transect.GetMaxCurvature(-1, minimum));
    EXPECT_DOUBLE_EQ(minimum.y, 1.0 / 30000);

    // Nothing determined at all, or a single strain: no category.
    CSpecificUtility undetermined;
    undetermined.SetUtilityStrain(0, 1, Strain(0, 0, 0, 0, false));
    EXPECT_EQ(undetermined.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);
    // Two points are now present, yet neither has a valid radius, so the query must report failure
    // and not a minimum of 0.
    undetermined.SetUtilityStrain(0, 2, Strain(1, 0, 0, 0, false));
    EXPECT_FALSE(undetermined.GetMinRAD(0, minimum));
    EXPECT_EQ(undetermined.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);
}

TEST(UtilityCategories, ALoneStrainIsAssessedOnASpecificUtilityOnly)
{
    // The radius at a strain point comes from the points either side of it, so a specific
    // utility that holds a single strain point has a curvature to assess. A transect needs
    // two strains before it reports a curvature.
    CAcceptanceCriteria criteria;
    criteria.SetRAD_Limit(10000);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        // Indexed by stage, then by point, both from 0. The setters count stages from 0 but points
        // from 1, hence the p - 1 in the loop below.
        std::vector<std::vector<CUtilityStrain>> stages;
        int stage;
        int specific;
        int transect;
    };
    // In the row for stage -1 three strains exist in all, but the 5000 m one is alone in stage 0.
    // The transect needs two in the same stage, so it is left with 30000 and 40000 and gives 0.
    // The last row asks for stage 1 only, so the 5000 of stage 0 must not count.
    const Case cases[] = {
        {"lone sharp radius", {{Strain(0, 0, 0, 5000)}}, 0, 2, 0},
        {"lone radius past the threshold only", {{Strain(0, 0, 0, 20000)}}, 0, 1, 0},
        {"lone straight run", {{Strain(0, 0, 0, inf, false)}}, 0, 0, 0},
        {"two strains", {{Strain(0, 0, 0, 30000), Strain(3, 0, 0, 5000)}}, 0, 2, 2},
        {"lone strain in one of every stage",
         {{Strain(0, 0, 0, 5000)}, {Strain(0, 0, 0, 30000), Strain(3, 0, 0, 40000)}},
         -1,
         2,
         0},
        {"lone strain of another stage", {{Strain(0, 0, 0, 5000)}, {Strain(0, 0, 0, 30000)}}, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        CSpecificUtility specific;
        CUtilityTransect transect;
        for (int s = 0; s < static_cast<int>(c.stages.size()); ++s)
            for (int p = 1; p <= static_cast<int>(c.stages[static_cast<std::size_t>(s)].size()); ++p)
            {
                specific.SetUtilityStrain(s, p, c.stages[static_cast<std::size_t>(s)][static_cast<std::size_t>(p - 1)]);
                transect.SetUtilityStrain(s, p, c.stages[static_cast<std::size_t>(s)][static_cast<std::size_t>(p - 1)]);
            }
        EXPECT_EQ(specific.GetStrainCategory(c.stage, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false),
                  c.specific)
            << c.what;
        EXPECT_EQ(transect.GetStrainCategory(c.stage, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false),
                  c.transect)
            << c.what;
    }
}

TEST(UtilityMaxima, JointMaximaOverIterations)
{
    const CAcceptanceCriteria criteria;
    CSpecificUtility utility;
    EXPECT_EQ(utility.GetMaximumPullout_Factored(0, criteria), Vec2<double>(kLowest, kLowest));
    utility.SetPulloutAndRotationIteration(0, 1, {});
    utility.SetPulloutAndRotation(0, 2, 1, Joint(1.5, 0, 0, 0.01));
    // Doubling is exact in floating point, so twice 0.03 equals 0.06 and the pairs can be compared
    // without a tolerance.
    utility.SetPulloutAndRotation(0, 2, 2, Joint(4.5, 0, 0, 0.03));
    utility.SetPulloutAndRotation(0, 2, 3, Joint(7.5, 0, 0, 0.03));
    utility.SetPulloutAndRotation(0, 3, 1, Joint(9.0, 0, 0, 0.02));
    // The empty first iteration is passed over; of two equal joints the first one wins.
    EXPECT_EQ(utility.GetMaximumPullout_Factored(0, criteria), Vec2<double>(4.5, 0.06));
    // The extra argument picks one iteration. Iteration 3 holds only the joint at 9.0 with 2 x
    // 0.02 = 0.04, although iteration 2 has a larger one.
    EXPECT_EQ(utility.GetMaximumPullout_Factored(0, 3, criteria), Vec2<double>(9.0, 0.04));
    EXPECT_EQ(utility.GetMaxPulloutOrRotationValue(-1, CPulloutAndRotation::PULLOUT_FLEXURAL, criteria),
              0.03);
    EXPECT_EQ(utility.GetMinPulloutOrRotationValue(0, CPulloutAndRotation::PULLOUT_FLEXURAL, criteria), 0.01);
    // Stage 5 was never filled, so the minimum comes back as the largest double. Callers have to
    // expect that value for a stage without joints.
    EXPECT_EQ(utility.GetMinPulloutOrRotationValue(5, CPulloutAndRotation::PULLOUT_FLEXURAL, criteria),
              std::numeric_limits<double>::max());
    // An iteration that is stored but empty counts as having no joints. The total of 4 below is 0
    // + 3 + 1.
    EXPECT_FALSE(utility.PulloutAndRotationExists(0, 1));
    EXPECT_TRUE(utility.PulloutAndRotationExists(0, 2));
    EXPECT_EQ(utility.NumPulloutAndRotations(0), 4);
}

TEST(UtilityMaxima, TransectStrainMaxima)
{
    CAcceptanceCriteria criteria;
    criteria.SetBendingFactorCompression(2);
    CUtilityTransect transect;
    // The points lie at 2, 4, 6 and 8. The maximum of 80 occurs at 6 and 8, and the first must be
    // reported.
    const double axial[] = {-50, 30, 80, 80};
    for (int p = 1; p <= 4; ++p)
        transect.SetUtilityStrain(1, p, Strain(p * 2.0, axial[p - 1], 100));
    double value = 0;
    double location = 0;
    ASSERT_TRUE(transect.GetMaximumAxialStrainInTension_Factored(1, value, location, criteria));
    EXPECT_DOUBLE_EQ(value, 80);
    EXPECT_EQ(location, 6);
    // Axial compression keeps its sign, so the maximum is the most negative value, -50 at the
    // first point. Stage -1 also passes over the empty stage 0.
    ASSERT_TRUE(transect.GetMaximumAxialStrainInCompression_Factored(-1, value, location, criteria));
    EXPECT_DOUBLE_EQ(value, -50);
    EXPECT_EQ(location, 2);
    ASSERT_TRUE(transect.GetMaximumFlexuralStrainInTension_Factored(1, value, location, criteria));
    EXPECT_DOUBLE_EQ(value, 100);
    ASSERT_TRUE(transect.GetMaximumFlexuralStrainInCompression_Factored(1, value, location, criteria));
    EXPECT_DOUBLE_EQ(value, 200);
    // Stage 0 has no strains. The location is reset even though the call fails, so the 6 or 2 of
    // an earlier call does not linger.
    EXPECT_FALSE(transect.GetMaximumAxialStrainInTension_Factored(0, value, location, criteria));
    EXPECT_EQ(location, kLowest);

    // Tension adds 80 + 100 = 180. Compression adds 50 + 2 x 100 = 250 at the first point, where
    // the axial strain is itself compressive, and is reported as a magnitude.
    ASSERT_TRUE(transect.GetMaximumTensileStrain_Factored(1, value, location, criteria, false));
    EXPECT_DOUBLE_EQ(value, 180);
    ASSERT_TRUE(transect.GetMaximumCompressiveStrain_Factored(1, value, location, criteria, false));
    EXPECT_DOUBLE_EQ(value, 250);
    EXPECT_EQ(location, 2);
    double single = 0;
    // This query counts points from 0, unlike the setter, and keeps the sign: -50 - 200 = -250.
    // Index 9 is beyond the four points and must fail.
    EXPECT_TRUE(transect.GetCompressiveStrain(1, 0, single, criteria, false));
    EXPECT_DOUBLE_EQ(single, -250);
    EXPECT_FALSE(transect.GetTensileStrain(1, 9, single, criteria, false));
}

TEST(GenericUtility, CategoriesAndResultsAcrossTransects)
{
    CAcceptanceCriteria criteria;
    criteria.SetRAD_Limit(10000);
    CGenericUtility utility;
    EXPECT_EQ(utility.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);
    // The sharpest radius sits in the middle transect, so taking only the first or the last would
    // give 1 instead of 2.
    for (double radius : {20000.0, 5000.0, 20000.0})
    {
        CUtilityTransect transect;
        transect.SetUtilityStrain(0, 1, Strain(0, 0, 0, 1e6));
        transect.SetUtilityStrain(0, 2, Strain(1, 0, 0, radius));
        utility.AddTransect(transect);
    }
    EXPECT_EQ(utility.GetStrainCategory(0, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 2);
    EXPECT_EQ(utility.GetStrainCategory(1, CUtilityStrain::RADIUS_OF_CURVATURE, criteria, false), 0);
    EXPECT_TRUE(utility.UtilityStrainsExist(-1));
    EXPECT_FALSE(utility.HorizontalMovementResultsExist(-1));

    // A transect with fewer joint stages than asked for does not hide a later transect's joints.
    CUtilityTransect shortTransect;
    shortTransect.SetPulloutAndRotation(0, 1, 1, Joint(0, 0, 0, 0.001));
    CUtilityTransect longTransect;
    longTransect.SetPulloutAndRotation(1, 1, 1, Joint(0, 0, 0, 0.5));
    CGenericUtility jointed;
    jointed.AddTransect(shortTransect);
    jointed.AddTransect(longTransect);
    EXPECT_TRUE(jointed.PulloutAndRotationsExist(1));
    EXPECT_TRUE(jointed.ResultsExist(1));
    EXPECT_FALSE(jointed.PulloutAndRotationsExist(2));
    // Joint total 2 x 0.5 = 1.0 m exceeds the limit of 0.4. The first transect has no stage 1 and
    // must be skipped without ending the search.
    EXPECT_EQ(jointed.GetPulloutOrRotationCategory(1, CPulloutAndRotation::PULLOUT_TOTAL_FACTORED, criteria),
              2);
}
