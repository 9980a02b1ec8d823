/*
 * Writes polyline records of several stored versions by hand and reads them back through
 * CPolylinePlusLegacy, then checks extents, points at a distance along the line, and cloning. The
 * helper's byte layout is the reference here, so its write order has to match what Read expects.
 */
#include "pellar/core/fileio/PolylinePlusLegacy.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Tarvex;
using namespace Tarvex::FileIO;
using Tarvex::Data::CPolylinePlusLegacy;

namespace
{

// One stored record in the old layout, written value by value.
std::vector<std::uint8_t> StoredRecord(int version, const std::vector<Vec3<double>>& points)
{
    CFile file;
    CDataFile w(&file);
    w.WriteInt(version);
    w.WriteString("Old line");
    w.WriteInt(6);
    w.WriteInt(static_cast<int>(points.size()));
    for (const auto& p : points)
        w.WriteVdouble3(p, 0);
    // Versions 2 and 3 carry interval, length and point count; version 2 has one more double after
    // them. Other versions go straight on to the two flags.
    if (version == 2 || version == 3)
    {
        w.WriteDouble(2.0, 0);
        w.WriteDouble(25.0, 0);
        w.WriteInt(13);
        if (version == 2)
            w.WriteDouble(99.0, 0);
    }
    // The two flags differ so that reading them in the wrong order would be noticed.
    w.WriteBool(false);
    w.WriteBool(true);
    w.WriteInt(777); // whatever follows the record
    return file.Data();
}

TEST(PolylinePlusLegacy, ReadsEachStoredVersion)
{
    const std::vector<Vec3<double>> points = {{0, 0, 5}, {10, 0, 2}, {-10, 0, 7}};
    for (int version : {1, 2, 3})
    {
        CFile file(StoredRecord(version, points));
        CDataFile data(&file);
        CPolylinePlusLegacy line;
        line.Read(data);
        EXPECT_EQ(line.Name(), "Old line");
        EXPECT_EQ(line.Flags(), 6);
        ASSERT_EQ(line.NumPoints(), 3);
        EXPECT_EQ(line.GetPoint(2).z, 7);
        EXPECT_FALSE(line.GetShow());
        EXPECT_TRUE(line.GetLabel());
        // Version 1 stores none of these three values, so the line reports its defaults: 3.0, 10.0
        // and 11.
        EXPECT_EQ(line.GetInterval(), version == 1 ? 3.0 : 2.0) << version;
        EXPECT_EQ(line.GetLength(), version == 1 ? 10.0 : 25.0);
        EXPECT_EQ(line.GetDispPoints(), version == 1 ? 11 : 13);
        // Leaving version 2's extra double unread would shift everything after it, and this marker
        // would not come back as 777.
        EXPECT_EQ(data.ReadInt(), 777) << "version " << version << " consumes exactly its values";
    }
    CFile newer(StoredRecord(4, points));
    CDataFile data(&newer);
    CPolylinePlusLegacy line("kept");
    try
    {
        line.Read(data);
        FAIL() << "a newer record was read";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "file version error");
    }
    EXPECT_EQ(line.Name(), "kept") << "nothing is read after the version";
}

TEST(PolylinePlusLegacy, ExtentsAndPointsAlongTheLine)
{
    CPolylinePlusLegacy line;
    // Without points there is no extent to return, so the call throws.
    EXPECT_THROW(line.GetZmin(), std::out_of_range);
    line.SetPoints({{0, 0, 5}, {10, 0, 2}, {-10, 0, 7}});
    EXPECT_EQ(line.GetZmin(), 2);
    EXPECT_EQ(line.GetZmax(), 7);
    EXPECT_EQ(line.GetXmin(), -10);
    EXPECT_EQ(line.GetXmax(), 10);

    CPolylinePlusLegacy straight;
    // The segments are 5 and 10 long, 15 in total. Distance 2.5 is halfway along the first, at
    // (1.5, 2).
    straight.SetPoints({{0, 0, 0}, {3, 4, 0}, {3, 4, 10}});
    Vec3<double> p{};
    EXPECT_EQ(straight.PointAt(2.5, p), 0);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    EXPECT_EQ(straight.PointAt(5, p), 1) << "a vertex starts the next segment";
    EXPECT_EQ(p.z, 0);
    // At the very end the result is the index of the last point, not of a segment; beyond either
    // end it is -1.
    EXPECT_EQ(straight.PointAt(15, p), 2) << "exactly the total length";
    EXPECT_EQ(p.z, 10);
    EXPECT_EQ(straight.PointAt(15.001, p), -1);
    EXPECT_EQ(straight.PointAt(-1, p), -1);
    CPolylinePlusLegacy single;
    single.SetPoints({{1, 1, 1}});
    // A single point has no segment, so even distance 0 gives -1.
    EXPECT_EQ(single.PointAt(0, p), -1);

    // The caller owns the clone, so the unique_ptr deletes it.
    std::unique_ptr<CPolylinePlusLegacy> copy(straight.Clone());
    EXPECT_EQ(copy->NumPoints(), 3);
}

} // namespace
