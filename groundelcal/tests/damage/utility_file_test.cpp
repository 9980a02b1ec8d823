// Stored forms of specific and generic utilities and their transects: round trips in both
// forms, old binary versions, and damaged input.

#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "groundelcal/damage/utilities/UtilityTransect.h"
#include "../support/record_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace record_file;
using Tarvex::Data::GeoDispResult;
using Tarvex::Data::Key;

namespace
{
// Only location and flexural pull-out vary. ShapeOf reads the flexural part back, so each joint in
// a test needs its own value to be told apart from its neighbours.
CPulloutAndRotation Joint(double location, double flexural)
{
    CUtilityLocationInfo where;
    where.SetLocation(location);
    return CPulloutAndRotation(where, 0.001, 0.004, flexural, 0.002, 0);
}

// The radius also sets its own validity flag: 5000 is stored as determined, 0 as undetermined. The
// location is what ShapeOf uses to recognise the strain.
CUtilityStrain Strain(double location, double radius = 5000.0)
{
    return CUtilityStrain(location, -2e-5, 7e-5, true, 0.3, radius > 0, radius);
}

// The coordinates x and y and the vertical displacement all follow from x, so one number describes
// a whole result: Movement(7) has 7, 14 and a displacement of -0.007.
GeoDispResult Movement(double x)
{
    GeoDispResult r(x, 2 * x, -1);
    r.SetZdisplacement(-0.001 * x);
    return r;
}

// Shapes of the three stores, stage by stage, with a value per item that tells them apart.
struct Shape
{
    // Nested as stage, iteration, joint. The two stores below have no iterations and nest only as
    // stage, item.
    std::vector<std::vector<std::vector<double>>> joints; // flexural pull-outs
    std::vector<std::vector<double>> strains;             // locations
    std::vector<std::vector<double>> movements;           // x

    // Compares the sizes at each depth as well as the values, so two empty stages differ from no
    // stage at all. Numbers must match exactly, which obliges both stored forms to bring a double
    // back unchanged.
    bool operator==(const Shape&) const = default;
};

// Works on specific utilities and on transects because both offer the same three getters. It
// reduces a store to its layout and one number per item, so a single comparison shows lost stages,
// shifted items or a changed order.
template <class T> Shape ShapeOf(const T& owner)
{
    Shape shape;
    for (const auto& iterations : owner.GetPulloutAndRotations())
    {
        // The stage is added before its items are looked at, so an empty one still leaves an empty
        // entry. The same holds for iterations and for the other two stores.
        auto& stage = shape.joints.emplace_back();
        for (const auto& joints : iterations)
        {
            auto& iteration = stage.emplace_back();
            for (const CPulloutAndRotation& joint : joints)
                iteration.push_back(joint.GetPullout_Flexural());
        }
    }
    for (const auto& strains : owner.GetUtilityStrains())
    {
        auto& stage = shape.strains.emplace_back();
        for (const CUtilityStrain& strain : strains)
            stage.push_back(strain.GetLocation());
    }
    for (const auto& results : owner.GetHorizontalMovementResults())
    {
        auto& stage = shape.movements.emplace_back();
        for (const GeoDispResult& result : results)
            stage.push_back(result.GetXpoint());
    }
    return shape;
}

// Stage 0 empty in every store, an empty iteration, and strain and movement stores longer
// than the joint store.
template <class T> void FillResults(T& owner)
{
    // Writing straight to stage 1 brings stage 0 into being without contents. By the end the
    // joints have 2 stages, the strains 3 and the movements 4, so the stored form needs a stage
    // count for each store.
    owner.SetPulloutAndRotationIteration(1, 1, {});
    owner.SetPulloutAndRotation(1, 2, 1, Joint(1.5, 0.01));
    owner.SetPulloutAndRotation(1, 2, 2, Joint(4.5, 0.02));
    owner.SetUtilityStrain(1, 1, Strain(0.5));
    // Point 2 is set without a point 1 before it, and its radius of 0 is undetermined. Both the
    // gap and the flag have to survive storage.
    owner.SetUtilityStrain(2, 2, Strain(2.5, 0));
    owner.SetHorizontalMovementResult(3, 2, Movement(7));
}

// The parameter is the stored form. Each TEST_P of this suite runs once for the binary and once
// for the JSON form, so a field handled in only one of them shows up.
class UtilityFileForms : public ::testing::TestWithParam<int>
{
};
INSTANTIATE_TEST_SUITE_P(Both, UtilityFileForms, ::testing::Values(kBinary, kJson), FormName);
} // namespace

TEST_P(UtilityFileForms, SpecificUtilityKeepsSettingsAndEveryResult)
{
    CSpecificUtility u("Gas main");
    u.SetSubUtilityName("North");
    u.SetLine(4);
    u.SetLineStart(2.5);
    u.SetLineEnd(62.5);
    // The polyline is selected as the source, yet the line number and its start and end are set
    // too. All of them must come back, whichever source is active.
    u.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_POLYLINE);
    u.SetDisplacementPolyline(3);
    // Only the strain setting is changed, while the pull-out setting is expected to read back
    // true. Opposite values show whether the two have been swapped or merged.
    u.SetPolySegContinuousStrains(false);
    u.SetDimension(7);
    u.SetCriteria(2);
    u.SetPipeLength(4.0);
    u.SetUtilityType(CUtility::CONTINUOUS);
    u.SetShow(false);
    u.SetLabel(true);
    FillResults(u);

    // A factor of 5 would turn the flexural 0.02 into 0.1. Reading back 0.02 proves that the
    // criteria passed to Write do not alter the stored joint.
    CAcceptanceCriteria factors;
    factors.SetPulloutRF_Flexural(5);
    // Own callbacks are needed because this Write takes the criteria and a flag for the detailed
    // form, and this Read takes the version. The writing callback also has to end the record
    // itself with WriteEnd.
    const CSpecificUtility read = RoundTrip(
        u, GetParam(), 15,
        [&](const CSpecificUtility& w, CDataFile& f)
        {
            w.Write(f, &factors, true);
            f.WriteEnd();
        },
        [](CSpecificUtility& r, const CDataFile& f) { r.Read(f, f.Version()); });
    EXPECT_EQ(read.GetName(), "Gas main");
    EXPECT_EQ(read.GetSubUtilityName(), "North");
    EXPECT_EQ(read.GetDisplacementLine(), 4);
    EXPECT_EQ(read.GetLineStart(), 2.5);
    EXPECT_EQ(read.GetLineEnd(), 62.5);
    EXPECT_EQ(read.GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_POLYLINE);
    EXPECT_EQ(read.GetDisplacementPolyline(), 3);
    EXPECT_TRUE(read.GetPolySegContinuousPullouts());
    EXPECT_FALSE(read.GetPolySegContinuousStrains());
    EXPECT_EQ(read.GetDimension(), 7);
    EXPECT_EQ(read.GetCriteria(), 2);
    EXPECT_EQ(read.GetPipeLength(), 4.0);
    EXPECT_EQ(read.GetUtilityType(), CUtility::CONTINUOUS);
    EXPECT_FALSE(read.GetShow());
    EXPECT_TRUE(read.GetLabel());
    EXPECT_EQ(read.GetReadVersion(), 15);
    EXPECT_EQ(ShapeOf(read), ShapeOf(u));
    // Values travel unfactored, whatever the criteria used for the detailed form.
    EXPECT_EQ(read.GetPulloutAndRotation(1, 2, 2).GetPullout_Flexural(), 0.02);
    // This strain was stored with radius 0. If the flag were lost, that 0 would look like an
    // extremely sharp bend.
    EXPECT_FALSE(read.GetUtilityStrain(2, 2).IsRadiusofCurvature());
    EXPECT_EQ(read.GetHorizontalMovementResult(3, 2), Movement(7));
}

TEST_P(UtilityFileForms, TransectsKeepEveryResultJointedOrContinuous)
{
    CUtilityTransect jointed;
    jointed.SetName("T1");
    jointed.SetPolylineIntersection({1, 2, 3});
    FillResults(jointed);
    // A continuous utility's transects hold strains and movements but no joint stage.
    CUtilityTransect continuous;
    // Strains go to stages 0 and 2, which leaves stage 1 empty, and the movement goes to stage 1.
    // The joint store has no stage at all and must come back that way, not padded to the length of
    // the others.
    continuous.SetUtilityStrain(0, 1, Strain(0.5));
    continuous.SetUtilityStrain(2, 1, Strain(1.5));
    continuous.AddResult(1, Movement(3));

    CGenericUtility u("Water main");
    u.SetPolyline(5);
    u.SetInterval(2.5);
    u.SetLength(8);
    u.SetDispPoints(9);
    u.AddTransect(jointed);
    u.AddTransect(continuous);
    // The default callbacks are enough here, because a generic utility is written and read without
    // extra arguments. Reading must report version 8, the one asked for.
    const CGenericUtility read = RoundTrip(u, GetParam(), 8);
    EXPECT_EQ(read.GetName(), "Water main");
    EXPECT_EQ(read.GetPolyline(), 5);
    EXPECT_EQ(read.GetInterval(), 2.5);
    EXPECT_EQ(read.GetLength(), 8);
    EXPECT_EQ(read.GetDispPoints(), 9);
    EXPECT_EQ(read.GetReadVersion(), 8);
    ASSERT_EQ(read.NumTransects(), 2);
    // Transects are numbered from 1. The jointed one was added first, so a changed order would
    // show in both shape comparisons below.
    EXPECT_EQ(read.GetTransect(1).GetName(), "T1");
    EXPECT_EQ(read.GetTransect(1).GetPolyineIntersection(), Vec3<double>(1, 2, 3));
    EXPECT_EQ(ShapeOf(read.GetTransect(1)), ShapeOf(jointed));
    EXPECT_EQ(ShapeOf(read.GetTransect(2)), ShapeOf(continuous));
}

TEST(UtilityFile, SpecificUtilityOfOldVersions)
{
    // Versions up to 10 hold everything in stage 0; 7 has no joint iterations, 8 has.
    for (int version : {7, 8})
    {
        SCOPED_TRACE(version);
        // The record is written by hand, call by call. The order and type of these calls are the
        // old format itself, so inserting, dropping or retyping one shifts everything the reader
        // takes afterwards.
        const Bytes bytes = WriteModule(kBinary, version, 1,
                                        WithEnd(
                                            [&](CDataFile& f, int)
                                            {
                                                f.WriteString("Old");
                                                f.WriteString("Sub");
                                                f.WriteInt(2);    // line
                                                f.WriteInt(3);    // dimension
                                                f.WriteInt(4);    // criteria
                                                f.WriteDouble(1); // start
                                                f.WriteDouble(9); // end
                                                f.WriteChar(1);
                                                f.WriteChar(0);
                                                f.WriteDouble(2.5); // pipe length
                                                f.WriteInt(1);      // lever arm
                                                f.WriteInt(1);      // continuous
                                                // Selects the polyline as the source of
                                                // displacements; the 6 that follows is its number,
                                                // which is checked further down.
                                                f.WriteInt(1);      // on the polyline
                                                f.WriteInt(6);
                                                // Version 8 writes two counts, iterations and then
                                                // joints in the iteration. Version 7 writes only the
                                                // number of joints.
                                                if (version >= 8)
                                                {
                                                    f.WriteInt(1);
                                                    f.WriteInt(1);
                                                    Joint(1, 0.05).Write(f);
                                                }
                                                else
                                                {
                                                    f.WriteInt(1);
                                                    Joint(1, 0.05).Write(f);
                                                }
                                                f.WriteInt(1);
                                                Strain(4).Write(f);
                                                f.WriteInt(1);
                                                // The movements carry the version of their own item
                                                // format after the count, so they can be read
                                                // whatever the version of the utility around them.
                                                f.WriteInt(GeoDispResult::GetVersion());
                                                Movement(8).Write(f, -1);
                                            }));
        CSpecificUtility read;
        read.SetPolySegContinuousStrains(true);
        // This layout has no version number inside the record, so the caller must hand it to Read.
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f, version); });
        EXPECT_EQ(read.GetName(), "Old");
        EXPECT_EQ(read.GetCriteria(), 4);
        EXPECT_TRUE(read.GetShow());
        EXPECT_FALSE(read.GetLabel());
        EXPECT_EQ(read.GetLeverArm(), 1);
        EXPECT_EQ(read.GetDisplacementPolyline(), 6);
        EXPECT_EQ(read.GetReadVersion(), version);
        EXPECT_TRUE(read.GetPolySegContinuousPullouts());
        Shape expected;
        // For version 7 the joint is not kept: stage 0 exists but has no iterations. The reader
        // must still consume it, or the strain at 4 and the movement at 8 would be read from the
        // wrong place.
        expected.joints = {version >= 8 ? std::vector<std::vector<double>>{{0.05}}
                                        : std::vector<std::vector<double>>{}};
        expected.strains = {{4}};
        expected.movements = {{8}};
        EXPECT_EQ(ShapeOf(read), expected);
    }
}

TEST(UtilityFile, SpecificUtilityOfTheStagedOlderLayout)
{
    const Bytes bytes = WriteModule(kBinary, 12, 1,
                                    WithEnd(
                                        [](CDataFile& f, int)
                                        {
                                            // Unlike the layouts up to version 10, this record
                                            // starts with the common part and then gives its own
                                            // version number, 12.
                                            CSpecificUtility("Staged").Write(f); // the common part alone
                                            f.WriteInt(12);
                                            f.WriteString("Sub");
                                            f.WriteInt(1);
                                            f.WriteDouble(0);
                                            f.WriteDouble(30);
                                            f.WriteInt(0);
                                            f.WriteInt(1);
                                            // One stage count serves all three stores here.
                                            // Joints, strains and movements follow each other
                                            // inside each stage, instead of one store after the
                                            // other.
                                            f.WriteInt(2); // stages
                                            for (int s = 0; s < 2; ++s)
                                            {
                                                f.WriteInt(1);
                                                f.WriteInt(1);
                                                // Stage 0 gets 0.01 and stage 1 gets 0.02, so stages
                                                // that are swapped or read twice would show.
                                                Joint(s, 0.01 * (s + 1)).Write(f);
                                                // Zero strains in both stages must give two empty
                                                // strain stages, as expected below, and not an empty
                                                // store.
                                                f.WriteInt(0);
                                                f.WriteInt(1);
                                                f.WriteInt(GeoDispResult::GetVersion());
                                                Movement(s).Write(f, -1);
                                            }
                                        }));
    CSpecificUtility read;
    // Read is told 15 although the record says 12. The number in the record has to win, which the
    // read version of 12 confirms.
    ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f, 15); });
    EXPECT_EQ(read.GetName(), "Staged");
    EXPECT_EQ(read.GetReadVersion(), 12);
    Shape expected;
    expected.joints = {{{0.01}}, {{0.02}}};
    expected.strains = {{}, {}};
    expected.movements = {{0}, {1}};
    EXPECT_EQ(ShapeOf(read), expected);
}

TEST(UtilityFile, GenericUtilityOfOldVersions)
{
    for (int version : {5, 6, 7})
    {
        SCOPED_TRACE(version);
        const Bytes bytes = WriteModule(kBinary, 8, 1,
                                        WithEnd(
                                            [&](CDataFile& f, int)
                                            {
                                                // A generic utility puts its own version first, so
                                                // Read needs no version argument and the module
                                                // version of 8 does not decide the layout.
                                                f.WriteInt(version);
                                                f.WriteString("Old");
                                                f.WriteInt(2); // polyline
                                                f.WriteInt(3); // dimension
                                                f.WriteInt(4); // criteria
                                                f.WriteChar(0);
                                                f.WriteChar(1);
                                                f.WriteDouble(6); // pipe length
                                                // The lever arm is present only below version 7.
                                                // When it is absent, the value expected after
                                                // reading is 0.
                                                if (version < 7)
                                                    f.WriteInt(1);
                                                f.WriteInt(1); // continuous
                                                // Interval, length and number of displacement points
                                                // were not stored in version 5. A utility read from
                                                // that version is expected to have an interval of 10
                                                // and 11 points.
                                                if (version > 5)
                                                {
                                                    f.WriteDouble(4);
                                                    f.WriteDouble(12);
                                                    f.WriteInt(5);
                                                }
                                                f.WriteInt(1);
                                                f.WriteInt(6);
                                                // The transect is written in its present form. It
                                                // carries its own version, so an old utility record
                                                // can hold a newer transect.
                                                CUtilityTransect().Write(f);
                                            }));
        CGenericUtility read;
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
        EXPECT_EQ(read.GetName(), "Old");
        EXPECT_EQ(read.GetReadVersion(), version);
        EXPECT_EQ(read.GetCriteria(), 4);
        EXPECT_FALSE(read.GetShow());
        EXPECT_EQ(read.GetUtilityType(), CUtility::CONTINUOUS);
        EXPECT_EQ(read.GetLeverArm(), version < 7 ? 1 : 0);
        EXPECT_EQ(read.GetInterval(), version > 5 ? 4 : 10);
        EXPECT_EQ(read.GetDispPoints(), version > 5 ? 5 : 11);
        EXPECT_EQ(read.NumTransects(), 1);
    }
}

TEST(UtilityFile, TransectOfOldVersions)
{
    struct Case
    {
        int version;
        Shape expected;
    };
    // Version 3 loses its joints and has no joint stage, version 4 has a single implied stage, and
    // version 5 has explicit stages. In version 5 the joints and strains have 2 stages and the
    // movements 3.
    const Case cases[] = {
        {3, {{}, {{2}}, {{9}}}},
        {4, {{{{0.03}}}, {{2}}, {{9}}}},
        {5, {{{{0.03}}, {}}, {{2}, {}}, {{9}, {}, {}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        const int v = c.version;
        const Bytes bytes = WriteModule(kBinary, 8, 1,
                                        WithEnd(
                                            [&](CDataFile& f, int)
                                            {
                                                f.WriteInt(v);
                                                f.WriteString("T");
                                                for (int i = 0; i < 3; ++i)
                                                    f.WriteDouble(i);
                                                // Version 3 has a flat list of joints without
                                                // iterations, which must be read past and dropped.
                                                // Its 0.5 appears in none of the expected shapes, so
                                                // a joint kept by mistake would be noticed.
                                                if (v < 4)
                                                {
                                                    f.WriteInt(1);
                                                    Joint(0, 0.5).Write(f);
                                                }
                                                // Version 5 writes this count once and uses it for
                                                // the joints and again for the strains. Stage 0 has
                                                // one item and stage 1 none, which tests that empty
                                                // stages are kept.
                                                const int stages = v == 5 ? 2 : 1;
                                                if (v == 5)
                                                    f.WriteInt(stages);
                                                // The condition on v skips the staged joints for
                                                // version 3, whose joint was already written above.
                                                for (int s = 0; s < stages && v >= 4; ++s)
                                                {
                                                    f.WriteInt(s == 0 ? 1 : 0);
                                                    if (s == 0)
                                                    {
                                                        f.WriteInt(1);
                                                        Joint(0, 0.03).Write(f);
                                                    }
                                                }
                                                for (int s = 0; s < stages; ++s)
                                                {
                                                    f.WriteInt(s == 0 ? 1 : 0);
                                                    if (s == 0)
                                                        Strain(2).Write(f);
                                                }
                                                // Movements have a count of their own in version 5.
                                                // It differs from the 2 stages of the other stores,
                                                // so a reader that reused the earlier count would
                                                // miss the last stage.
                                                const int movementStages = v == 5 ? 3 : 1;
                                                if (v == 5)
                                                    f.WriteInt(movementStages);
                                                for (int s = 0; s < movementStages; ++s)
                                                {
                                                    // An empty stage consists of its zero count alone.
                                                    // The version of the item format follows only when
                                                    // there are results, so the reader must not look for
                                                    // it after a zero.
                                                    f.WriteInt(s == 0 ? 1 : 0);
                                                    if (s == 0)
                                                    {
                                                        f.WriteInt(GeoDispResult::GetVersion());
                                                        Movement(9).Write(f, -1);
                                                    }
                                                }
                                            }));
        CUtilityTransect read;
        ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
        EXPECT_EQ(read.GetReadVersion(), v);
        // The three doubles after the name are the intersection point, written as 0, 1 and 2 so
        // that a swapped coordinate would show.
        EXPECT_EQ(read.GetPolyineIntersection(), Vec3<double>(0, 1, 2));
        EXPECT_EQ(ShapeOf(read), c.expected);
    }
}

TEST(UtilityFile, DamagedRecordsFailInsteadOfLoadingPartly)
{
    CSpecificUtility u;
    FillResults(u);
    Bytes bytes =
        WriteModule(kBinary, 15, 1, WithEnd([&](CDataFile& f, int) { u.Write(f, nullptr, false); }));

    // Cut inside the results: the read fails as a whole.
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 2 / 3));
    CSpecificUtility fromCut;
    // Running out of data has to surface as the exception type of the file library, so callers can
    // handle damaged files in one place.
    EXPECT_THROW(ReadModule(cut, kBinary, [&](const CDataFile& f, int) { fromCut.Read(f, 15); }),
                 Tarvex::FileIO::CDataFileException);

    // A count far beyond what the file holds is refused before anything is sized from it.
    const Bytes hostile = WriteModule(kBinary, 8, 1,
                                      WithEnd(
                                          [](CDataFile& f, int)
                                          {
                                              f.WriteInt(8);
                                              // Both kinds of utility share this common part, so a
                                              // specific utility written without further arguments
                                              // can supply it. The generic record needs its
                                              // version before it, hence the 8 above.
                                              CSpecificUtility("Hostile").Write(f); // the common part alone
                                              f.WriteInt(1);
                                              f.WriteDouble(10);
                                              f.WriteDouble(10);
                                              f.WriteInt(11);
                                              f.WriteInt(1);
                                              f.WriteInt(6);
                                              // From here the layout is that of a transect:
                                              // version, name, three coordinates, then the number
                                              // of joint stages.
                                              f.WriteInt(6);
                                              f.WriteString("T");
                                              for (int i = 0; i < 3; ++i)
                                                  f.WriteDouble(0);
                                              // Sizing a store from this number would ask for a
                                              // huge amount of memory. The expected file
                                              // exception, and not an allocation failure, shows
                                              // that the count is checked against the data first.
                                              f.WriteInt(std::numeric_limits<int>::max()); // joint stages
                                          }));
    CGenericUtility fromHostile;
    EXPECT_THROW(ReadModule(hostile, kBinary, [&](const CDataFile& f, int) { fromHostile.Read(f); }),
                 Tarvex::FileIO::CDataFileException);
    // The failure happens while the first transect is being read. That half-read transect must not
    // be left in the utility.
    EXPECT_EQ(fromHostile.NumTransects(), 0);
}
