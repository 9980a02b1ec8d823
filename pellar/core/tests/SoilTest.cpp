/*
 * Exercises two separate things: a soil record with its file form, byte buffer, text and earth
 * pressure coefficients, and a generator that spaces nodes down a column between layer boundaries.
 * The file tests write through the fixture's writer, then call Read() and go through the same data
 * in the order it was written. Both halves check refusals as closely as results: a bad record or
 * buffer must leave the soil as it was, and a bad column must leave the node list as it was. The
 * generator is fed by TransferData before Generate, which adds to m_nodes.
 */
#include "pellar/core/soil/GeoSoil.h"
#include "pellar/core/soil/ManchesterGen.h"
#include "tvdata/fileio/DataFile.h"

#include "DataFileRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tarvex;
using namespace Tarvex::FileIO;
using Tarvex::Data::GeoSoil;

namespace
{

class SoilFile : public DataFileRoundTrip
{
};

// A soil with something in each kind of store: ints, floats, name and points. Slot 99 is the last
// float, so a copy or a read that stops short of the full capacity shows up as a difference.
GeoSoil Clay()
{
    GeoSoil s;
    s.SetName("Clay");
    s.SetType(3);
    s.SetConsolidationType(-2);
    s.SetShearingResistanceAngle(30.0f);
    s.SetWallSoilCohesionRatio(0.5f);
    s.SetFloat(99, 9.5f);
    s.GetPoints() = {{1, 2, 3}, {4, 5, 6}};
    return s;
}

// Compares the full capacity, not just the slots counted by m_nInts and m_nFloats, so values
// beyond the counts must survive too. The name and m_nPoints are left out because they may rightly
// differ: Clone drops the name, and Write stores a point count that can lag behind the list.
void ExpectSameValues(const GeoSoil& a, const GeoSoil& b)
{
    EXPECT_EQ(a.m_iReserved, b.m_iReserved);
    EXPECT_EQ(a.m_nInts, b.m_nInts);
    EXPECT_EQ(a.m_nFloats, b.m_nFloats);
    for (int i = 0; i < GeoSoil::kMaxInts; ++i)
        EXPECT_EQ(a.GetInt(i), b.GetInt(i)) << i;
    for (int i = 0; i < GeoSoil::kMaxFloats; ++i)
        EXPECT_EQ(a.GetFloat(i), b.GetFloat(i)) << i;
    EXPECT_EQ(a.GetPoints(), b.GetPoints());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Form, SoilFile, DATA_FILE_FORMS);

TEST_P(SoilFile, NewRecordWritesItsCountsAndZeros)
{
    GeoSoil().Write(*writer);
    const CDataFile& r = Read();
    EXPECT_EQ(r.ReadString(), "");
    // The header after the name ends with 16 ints, 100 floats and the stored point count. The
    // loops below rely on these counts, since the values follow with nothing between them.
    for (int expected : {1, 0, 16, 100, 0})
        EXPECT_EQ(r.ReadInt(), expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r.ReadInt(), 0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(r.ReadFloat(0), 0.0f);
    EXPECT_EQ(r.ReadInt(), 0);
}

TEST_P(SoilFile, RecordRoundTripsAndWritesTheStoredPointCount)
{
    GeoSoil clay = Clay();
    clay.Write(*writer);
    // Given a point before it reads the second, empty record, so the test fails if Read only adds
    // points and never clears the old ones.
    GeoSoil stale;
    stale.GetPoints() = {{9, 9, 9}};
    GeoSoil none;
    none.Write(*writer);
    const CDataFile& r = Read();
    GeoSoil back;
    back.Read(r);
    EXPECT_EQ(back.GetName(), "Clay");
    // The two points still come back, as ExpectSameValues checks, so their number in the file
    // cannot rest on this stored count of 0.
    EXPECT_EQ(back.m_nPoints, 0) << "Write does not refresh the stored count";
    ExpectSameValues(back, clay);
    stale.Read(r);
    EXPECT_TRUE(stale.GetPoints().empty()) << "a record with no points leaves none behind";
}

TEST_P(SoilFile, CountsBeyondTheCapacityAreRefused)
{
    writer->WriteString("X");
    // 17 ints is one more than the 16 slots. No values follow the header, so the refusal has to
    // come from the count itself.
    for (int v : {1, 0, 17, 100, 0})
        writer->WriteInt(v);
    const CDataFile& r = Read();
    GeoSoil s = Clay();
    EXPECT_THROW(s.Read(r), CDataFileException);
    // Read must check the counts before it changes the soil: the name "X" has been read by then,
    // yet the old name stays.
    EXPECT_EQ(s.GetName(), "Clay");
    ExpectSameValues(s, Clay());
}

TEST(Soil, BufferRoundTripsAndRefusesBadBuffers)
{
    GeoSoil clay = Clay();
    // The accented letter is two bytes in UTF-8 but one UTF-16 unit, so the name is 6 bytes here
    // and has length 5 in the buffer. A byte count used as the length would fail below.
    clay.SetName("Ton \xc3\xa9");
    std::vector<std::uint8_t> buf(clay.BufferSize());
    std::uint8_t* w = buf.data();
    clay.WriteToBuffer(w);
    EXPECT_EQ(w, buf.data() + buf.size());
    // Unlike Write, WriteToBuffer brings the stored count up to date with the list, here from 0 to
    // 2.
    EXPECT_EQ(clay.m_nPoints, 2);
    EXPECT_EQ(buf[0], 5) << "little-endian length";
    // The length takes 4 bytes and "Ton " four units of 2, so the fifth letter starts at byte 12,
    // low byte first.
    EXPECT_EQ(buf[4 + 2 * 4], 0xE9) << "UTF-16LE name";

    GeoSoil back;
    const std::uint8_t* p = buf.data();
    ASSERT_TRUE(back.ReadFromBuffer(p, buf.data() + buf.size()));
    EXPECT_EQ(p, buf.data() + buf.size());
    EXPECT_EQ(back.GetName(), "Ton \xc3\xa9");
    ExpectSameValues(back, clay);

    GeoSoil bare;
    std::vector<std::uint8_t> none(bare.BufferSize());
    std::uint8_t* wn = none.data();
    bare.WriteToBuffer(wn);
    GeoSoil stale = Clay();
    const std::uint8_t* pn = none.data();
    ASSERT_TRUE(stale.ReadFromBuffer(pn, none.data() + none.size()));
    EXPECT_TRUE(stale.GetPoints().empty()) << "a record stored without points reads back without any";

    // Cuts the buffer at 0, 7, 14 and so on, always short of its full size. A refused read must
    // move neither the caller's pointer nor the soil's values, so the caller can carry on from
    // where it was.
    for (std::size_t cut = 0; cut < buf.size(); cut += 7)
    {
        GeoSoil kept = Clay();
        const std::uint8_t* q = buf.data();
        EXPECT_FALSE(kept.ReadFromBuffer(q, buf.data() + cut)) << cut;
        EXPECT_EQ(q, buf.data()) << cut;
        ExpectSameValues(kept, Clay());
    }
    // Overwrites four bytes with a little-endian number: 1024 becomes 00 04 00 00. The cast to
    // unsigned comes before the shift so that -1 gives four bytes of FF without shifting a
    // negative number.
    const auto patched = [&](std::size_t at, std::int32_t v) {
        std::vector<std::uint8_t> b = buf;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        return b;
    };
    // Byte 14, just after the 4-byte length and the five 2-byte units of the name. The int count
    // is at 18, the float count at 22 and the point count at 26.
    const std::size_t counts = 4 + 2 * 5;
    // Each pair breaks one count: a name longer than the data or negative, one slot above each
    // capacity, and point counts far beyond the buffer or below 0.
    for (auto [at, v] : {std::pair<std::size_t, std::int32_t>{0, 1024}, {0, -1}, {counts + 4, 17}, {counts + 8, 101},
                         {counts + 12, 1000000}, {counts + 12, -3}})
    {
        const auto b = patched(at, v);
        GeoSoil kept;
        const std::uint8_t* q = b.data();
        EXPECT_FALSE(kept.ReadFromBuffer(q, b.data() + b.size())) << at << " " << v;
    }
}

TEST(Soil, AccessorsCopiesAndText)
{
    GeoSoil s = Clay();
    s.SetDrained(false);
    EXPECT_EQ(s.IsDrained(), 0);
    // Undrained is stored as 2, not 0, so code that reads the raw condition must not treat it as a
    // flag.
    EXPECT_EQ(s.GetDrainedCondition(), 2);
    s.SetDrained(5);
    EXPECT_EQ(s.IsDrained(), 1);
    EXPECT_EQ(s.GetInt(99), 0) << "out of range reads 0";

    std::unique_ptr<GeoSoil> clone(s.Clone());
    EXPECT_EQ(clone->GetName(), "");
    ExpectSameValues(*clone, s);
    GeoSoil assigned;
    assigned = s;
    EXPECT_EQ(assigned.GetName(), "Clay");

    // Lowers the count in use below slot 99, so Empty has a value it must leave alone.
    s.m_nFloats = 50;
    s.Empty();
    EXPECT_EQ(s.GetName(), "Clay");
    EXPECT_EQ(s.m_nFloats, 50);
    EXPECT_EQ(s.GetType(), 0);
    EXPECT_EQ(s.GetFloat(99), 9.5f) << "only the parameters in use are emptied";
    EXPECT_TRUE(s.GetPoints().empty());

    GeoSoil fresh;
    fresh.SetName("N");
    std::string expected = "N";
    for (int i = 0; i < 16; ++i)
        expected += "\t0";
    // The text shows 96 of the 100 floats, each 12 characters wide with three decimals.
    for (int i = 0; i < 96; ++i)
        expected += "\t       0.000";
    EXPECT_EQ(fresh.FormatSoil(), expected + "\n");
    fresh.GetPoints() = {{1.5, -2, 7}};
    // A point adds only its first two coordinates; the 7 is not shown.
    EXPECT_EQ(fresh.FormatSoil(), expected + "\t       1.500\t      -2.000\n");
}

TEST(Soil, EarthPressureCoefficients)
{
    GeoSoil s;
    EXPECT_EQ(s.CalculateKh(true), 1.0) << "phi 0";
    EXPECT_EQ(s.CalculateKh(false), 1.0);
    s.SetShearingResistanceAngle(30.0f);
    // For 30 degrees, (1 + sin) / (1 - sin) = 1.5 / 0.5 = 3, and the active value is its inverse.
    EXPECT_NEAR(s.CalculateKh(false), 3.0, 1e-6) << "Rankine passive";
    EXPECT_NEAR(s.CalculateKh(true), 1.0 / 3.0, 1e-6) << "Rankine active";
    s.SetWallSoilCohesionRatio(0.5f);
    EXPECT_NEAR(s.CalculateKac(2), 2 * std::sqrt(1.0 / 3.0), 1e-6) << "mode 2 ignores adhesion";
    // Adhesion multiplies the coefficient by 1 + 0.5 under the root: 1/3 * 1.5 = 0.5 here, and 3 *
    // 1.5 = 4.5 for the passive case below.
    EXPECT_NEAR(s.CalculateKac(1), 2 * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(s.CalculateKpc(0), 2 * std::sqrt(4.5), 1e-5);
    s.SetWallSoilFrictionRatio(2.0f / 3.0f);
    EXPECT_GT(s.CalculateKh(false), 3.0) << "wall friction raises the passive coefficient";
    EXPECT_LT(s.CalculateKh(true), 1.0 / 3.0);
}

// Wall friction and a sloping ground surface, against the Annex C procedure worked by hand.
TEST(Soil, EarthPressureCoefficientsWithWallFrictionAndSlope)
{
    // The ratios must stay floats: 2.0f / 3.0f differs from the double 2 / 3 by about 2e-8, far
    // more than the tolerance of 1e-12 allows.
    const struct
    {
        float phi, frictionRatio, beta;
        double passive, active;
    } cases[] = {
        {30.0f, 2.0f / 3.0f, 10.0f, 6.001539787892583, 0.3216100553817319},
        {35.0f, 0.5f, -5.0f, 4.918203230342024, 0.22735668871673664},
        {25.0f, 1.0f, 0.0f, 3.627118298161523, 0.34018663097898555},
        {40.0f, 0.25f, 15.0f, 10.378989963972582, 0.23424861906544037},
    };
    for (const auto& c : cases)
    {
        GeoSoil s;
        s.SetShearingResistanceAngle(c.phi);
        s.SetWallSoilFrictionRatio(c.frictionRatio);
        s.SetGroundSurfaceAngle(c.beta);
        s.SetWallSoilCohesionRatio(0.5f);
        EXPECT_NEAR(s.CalculateKh(false), c.passive, 1e-12 * c.passive) << c.phi << " " << c.beta;
        EXPECT_NEAR(s.CalculateKh(true), c.active, 1e-12 * c.active) << c.phi << " " << c.beta;
        EXPECT_NEAR(s.CalculateKpc(1), 2 * std::sqrt(c.passive * 1.5), 1e-12) << "adhesion applies";
        EXPECT_NEAR(s.CalculateKac(2), 2 * std::sqrt(c.active), 1e-12) << "mode 2 ignores adhesion";
    }
}

// ---- the node generator

namespace
{

// Takes its lists by value so that callers can pass braced lists while TransferData still gets a
// named vector for the levels.
std::vector<double> Nodes(std::vector<double> layers, std::vector<double> levels, double maxSize)
{
    ManchesterGen gen;
    gen.TransferData(layers, levels, maxSize);
    EXPECT_TRUE(gen.Generate());
    return gen.m_nodes;
}

// Elevations fall from the top, so each node must lie below the one before by no more than
// maxSize. The ends must match the outer boundaries exactly and the inner ones to 1e-9; the
// special levels are not looked for.
void ExpectGraded(const std::vector<double>& nodes, const std::vector<double>& layers, double maxSize)
{
    ASSERT_GE(nodes.size(), 2u);
    EXPECT_EQ(nodes.front(), layers.front());
    EXPECT_EQ(nodes.back(), layers.back());
    for (std::size_t i = 1; i < nodes.size(); ++i)
    {
        EXPECT_LT(nodes[i], nodes[i - 1]) << i;
        EXPECT_LE(nodes[i - 1] - nodes[i], maxSize + 1e-9) << i;
    }
    for (double l : layers)
    {
        EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](double n) { return std::abs(n - l) < 1e-9; })) << l;
    }
}

} // namespace

TEST(ManchesterGen, SplitsAroundSpecialLevels)
{
    ManchesterGen gen;
    const struct
    {
        const char* what;
        std::vector<double> levels;
        std::vector<double> expected;
    } cases[] = {
        {"one level near the top", {8}, {6}},
        {"one level in the middle", {5}, {}},
        {"two close levels", {6, 5}, {6.5, 5.5, 4.5}},
    };
    for (const auto& c : cases)
    {
        std::vector<double> list;
        if (c.levels.size() == 1)
            gen.SingleSoilSplit(list, 10, 0, c.levels[0]);
        else
            gen.TwoSoilSplit(list, 10, 0, c.levels[0], c.levels[1]);
        EXPECT_EQ(list, c.expected) << c.what;
    }
}

TEST(ManchesterGen, GradesColumnsWithinTheRules)
{
    const struct
    {
        const char* what;
        std::vector<double> layers, levels;
        double maxSize;
    } cases[] = {
        {"one layer, no level", {10, 0}, {}, 1},
        {"long element 12.3", {12.3, 0}, {}, 1},
        {"whole-level first node", {2.25, -11.25}, {}, 1},
        {"three layers and levels", {20, 12, 3, -10}, {15, 11.5, 0}, 2},
        {"several levels in one layer", {30, 0}, {27, 25, 20, 19, 10, 4}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto nodes = Nodes(c.layers, c.levels, c.maxSize);
        ExpectGraded(nodes, c.layers, c.maxSize);
        EXPECT_EQ(Nodes(c.layers, c.levels, c.maxSize), nodes) << "the same each time";
    }
    const auto simple = Nodes({10, 0}, {}, 1);
    EXPECT_EQ(simple.size(), 11u) << "ten elements of the largest size";

    ManchesterGen twice;
    std::vector<double> levels{15, 11.5, 0};
    twice.TransferData({20, 12, 3, -10}, levels, 2);
    ASSERT_TRUE(twice.Generate());
    const auto once = twice.m_nodes;
    ASSERT_TRUE(twice.Generate());
    std::vector<double> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(twice.m_nodes, expected) << "a second run appends its nodes to the first";

    ManchesterGen largest;
    std::vector<double> none;
    // At size 1 this depth gives kMaxNodes / 2 elements and one node more. Twice that number is
    // past kMaxNodes, so the second run is refused and the first run's nodes stay.
    const double depth = static_cast<double>(ManchesterGen::kMaxNodes) / 2;
    largest.TransferData({depth, 0}, none, 1);
    ASSERT_TRUE(largest.Generate()) << "a column well within the limit";
    EXPECT_EQ(largest.m_nodes.size(), ManchesterGen::kMaxNodes / 2 + 1);
    EXPECT_FALSE(largest.Generate()) << "the appended nodes would pass the limit";
    EXPECT_EQ(largest.m_nodes.size(), ManchesterGen::kMaxNodes / 2 + 1);
}

TEST(ManchesterGen, RefusesInputItCannotGrade)
{
    const struct
    {
        const char* what;
        std::vector<double> layers, levels;
        double maxSize;
    } cases[] = {
        {"rising layers", {0, 10}, {}, 1},
        {"rising levels", {10, 0}, {2, 8}, 1},
        {"NaN", {10, std::nan("")}, {}, 1},
        {"infinite level", {10, 0}, {std::numeric_limits<double>::infinity()}, 1},
        {"size 0", {10, 0}, {}, 0},
        {"size below 0", {10, 0}, {}, -1},
        {"more full-size elements than the column may hold", {1e9, 0}, {}, 1e-3},
        {"a size that is not a number", {10, 0}, {}, std::nan("")},
    };
    for (const auto& c : cases)
    {
        ManchesterGen gen;
        // A marker node: a refused run must neither clear the list nor leave part of a column in
        // it.
        gen.m_nodes = {42};
        auto levels = c.levels;
        gen.TransferData(c.layers, levels, c.maxSize);
        EXPECT_FALSE(gen.Generate()) << c.what;
        EXPECT_EQ(gen.m_nodes, std::vector<double>{42}) << c.what;
    }
    ManchesterGen one;
    std::vector<double> none;
    one.m_nodes = {42};
    one.TransferData({5}, none, 1);
    EXPECT_TRUE(one.Generate());
    EXPECT_EQ(one.m_nodes, std::vector<double>{42}) << "fewer than two boundaries leave the nodes";
}

TEST(ManchesterGen, GradeInFillsTheIntervalExactly)
{
    ManchesterGen gen;
    std::vector<double> none;
    // No layers are needed, because GradeIn is called directly with its own interval.
    gen.TransferData({}, none, 4);
    gen.GradeIn(10, 0, 0.5, 4, 10);
    ASSERT_FALSE(gen.m_nodes.empty());
    for (std::size_t i = 1; i < gen.m_nodes.size(); ++i)
        EXPECT_LT(gen.m_nodes[i], gen.m_nodes[i - 1]);
    // GradeIn leaves out the bottom of the interval; the case at the end shows that the top is
    // left out too, as the fourth step lands on 4 and only three nodes result.
    EXPECT_GT(gen.m_nodes.back(), 0);
    const std::size_t before = gen.m_nodes.size();
    gen.GradeIn(10, 0, 1, 1, 0);
    gen.GradeIn(10, 0, 0, 0, 10);
    gen.GradeIn(10, 0, 1, 1, std::nan(""));
    EXPECT_EQ(gen.m_nodes.size(), before) << "no length, no step or NaN: nothing";
    gen.m_nodes.clear();
    gen.GradeIn(4, 0, 1, 1, 4);
    // Upwards from 0 by 1.25 then 1: four steps reach 4.25, so each is shrunk by 4 / 4.25.
    ASSERT_EQ(gen.m_nodes.size(), 3u) << "equal end sizes grade upwards";
    // The steps 1.25 + 1 + 1 + 1 make 4.25, so o is 1.0625 and the nodes are about 1.18, 2.12 and
    // 3.06, stored from the top down.
    const double o = 4.25 / 4;
    EXPECT_NEAR(gen.m_nodes[2], 1.25 / o, 1e-12);
    EXPECT_NEAR(gen.m_nodes[1], 1.25 / o + 1 / o, 1e-12);
    EXPECT_NEAR(gen.m_nodes[0], 1.25 / o + 2 / o, 1e-12);
}
