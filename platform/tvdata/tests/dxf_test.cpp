/*
 * Exercises CDXFData, which holds lines, polylines, lightweight polylines and circles read from a
 * DXF drawing. The import tests read a sample drawing, then feed damaged copies of it and check
 * that the records already held stay as they were. The other tests start from a small hand-built
 * set, so that numbering, deletion, descriptions, translation, extent and cropping can be checked
 * against known coordinates. Stored coordinates are in metres, and units matter only on reading
 * and on display.
 */
#include "tvdata/model/Background.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace Tarvex;
using namespace Tarvex::Data;

namespace
{

// A relative path, so the tests must run from the directory that contains data.
const std::filesystem::path kDrawing = "data/drawing.dxf";

CUnit Units(const std::string& length)
{
    CUnit u;
    u.SetCurSel(dimLength, u.FindUnit(dimLength, length));
    return u;
}

std::filesystem::path Scratch(const std::string& name, const std::string& bytes)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tvdata_dxf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto p = dir / name;
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // path is returned. Binary mode keeps line ends and null bytes unchanged.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

CDXFData Sample()
{
    CDXFData d;
    CDXFLine l;
    l.m_start = {0, 0, 0};
    l.m_end = {1, 2, 3};
    d.m_lines.push_back(l);
    CDXFPolyline p;
    p.m_points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 1}};
    d.m_polylines.push_back(p);
    CDXFLWPolyline w;
    w.m_points = {{-1, -1}, {2, 2}};
    w.m_elevation = 5;
    d.m_lwPolylines.push_back(w);
    CDXFCircle c;
    c.m_centre = {10, 10, 0};
    c.m_radius = 2;
    d.m_circles.push_back(c);
    return d;
}

} // namespace

TEST(DXFImport, ReadsEachKindWithLayerAndConvertsUnitsAndOffset)
{
    CDXFData d;
    std::string error;
    ASSERT_TRUE(d.Import(kDrawing, Units("m"), {0, 0, 0}, &error)) << error;
    ASSERT_EQ(d.NumLines(), 1);
    ASSERT_EQ(d.NumPolylines(), 1);
    ASSERT_EQ(d.NumLWPolylines(), 1);
    ASSERT_EQ(d.NumCircles(), 1) << "the arc is not a circle";
    EXPECT_EQ(d.GetLine(1).GetLayer(), "Buildings");
    EXPECT_DOUBLE_EQ(d.GetLine(1).GetEndPoint().x, 1.234);
    EXPECT_DOUBLE_EQ(d.GetLine(1).GetEndPoint().z, 3.0);
    EXPECT_EQ(d.GetPolyline(1).GetLayer(), "Rail_Tracks");
    ASSERT_EQ(d.GetPolyline(1).GetPoints().size(), 3u);
    EXPECT_DOUBLE_EQ(d.GetPolyline(1).GetPoints()[2].z, 3.0);
    EXPECT_EQ(d.GetLWPolyline(1).GetLayer(), "Caf\xC3\xA9") << "the code page's byte becomes UTF-8";
    EXPECT_DOUBLE_EQ(d.GetLWPolyline(1).GetElevation(), 7.5);
    EXPECT_DOUBLE_EQ(d.GetLWPolyline(1).GetPoints()[2].x, -5.0);
    const CDXFCircle& c = d.GetCircle(1);
    EXPECT_NEAR(c.GetCentre().x, 10.0, 1e-9);
    EXPECT_NEAR(c.GetCentre().y, 20.0, 1e-9);
    EXPECT_NEAR(c.GetCentre().z, 1.0, 1e-9);
    EXPECT_NEAR(c.GetDiameter(), 5.0, 1e-9);

    // Millimetres and an offset: a second read appends after the first.
    ASSERT_TRUE(d.Import(kDrawing, Units("mm"), {100, 0, -1}));
    ASSERT_EQ(d.NumLines(), 2);
    // The file's 1.234 is now millimetres, 0.001234 m, and the offset of 100 is added in metres
    // after the conversion. Likewise z is 0.003 - 1 = -0.997.
    EXPECT_DOUBLE_EQ(d.GetLine(2).GetEndPoint().x, 100.001234);
    EXPECT_DOUBLE_EQ(d.GetLine(2).GetEndPoint().z, -0.997);
    EXPECT_NEAR(d.GetCircle(2).GetDiameter(), 0.005, 1e-12);
}

TEST(DXFImport, RefusesBadFilesAndChangesNothing)
{
    const std::string good = ReadAll(kDrawing);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.dxf", ""},
        {"binary.dxf", std::string("\x00\x01\x02\xff\xfe garbage\x00", 14)},
        {"text.dxf", "just some text\n"},
        {"cut.dxf", good.substr(0, good.size() / 2)},
        {"huge.dxf", [&] {
             std::string s = good;
             // Needs the text 1.234 in the drawing; if it is gone, find returns npos and replace
             // throws. The new value is a finite double, yet the import must still refuse it.
             s.replace(s.find("1.234"), 5, "1e300");
             return s;
         }()},
        {"nan.dxf", [&] {
             std::string s = good;
             s.replace(s.find("1.234"), 5, "nan");
             return s;
         }()},
    };
    for (const auto& c : cases)
    {
        // Starting from four records shows that a failed import neither adds a partial result nor
        // clears what was there.
        CDXFData d = Sample();
        std::string error;
        EXPECT_FALSE(d.Import(Scratch(c.name, c.bytes), Units("m"), {}, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(d.NumTotalData(), 4) << c.name;
    }
    CDXFData d;
    EXPECT_FALSE(d.Import("data/does-not-exist.dxf", Units("m"), {}));
}

TEST(DXFData, NumberingAcrossKindsAndDeleteRecord)
{
    CDXFData d = Sample();
    // The second line moves later kinds up by one: lines are 1 and 2, then 3, 4 and 5. Numbers 0
    // and 6 fall outside and give an empty keyword.
    d.m_lines.push_back(d.m_lines.front());
    ASSERT_EQ(d.NumTotalData(), 5);
    const char* kinds[] = {"", "LINE", "LINE", "POLYLINE", "LWPOLYLINE", "CIRCLE", ""};
    for (int n = 0; n <= 6; ++n)
    {
        EXPECT_EQ(d.GetDXFEntityKeyword(n), kinds[n]) << n;
    }
    EXPECT_TRUE(d.IsLWPolyline(4));
    EXPECT_EQ(d.IndexInKind(4), 1);
    // Deleting renumbers what follows, so the circle at 5 goes before the line at 2. Number 99
    // matches nothing and is ignored.
    d.DeleteRecord(5);
    d.DeleteRecord(2);
    d.DeleteRecord(99);
    EXPECT_EQ(d.NumLines(), 1);
    EXPECT_EQ(d.NumCircles(), 0);
    EXPECT_EQ(d.NumTotalData(), 3);
}

TEST(DXFData, ShortDescriptionInShownUnit)
{
    const CDXFData d = Sample();
    const CUnit mm = Units("mm");
    EXPECT_EQ(d.ShortDescription(1, mm, 1), "(0.0, 0.0, 0.0) to (1000.0, 2000.0, 3000.0)");
    EXPECT_EQ(d.ShortDescription(2, Units("m"), 2), "3 points from (0.00, 0.00, 0.00) to (4.00, 4.00, 1.00)");
    EXPECT_EQ(d.ShortDescription(3, Units("m"), 0), "2 points at z = 5 from (-1, -1) to (2, 2)");
    EXPECT_EQ(d.ShortDescription(4, Units("m"), 1), "centre (10.0, 10.0, 0.0), diameter 4.0");
}

TEST(DXFData, TranslateMovesEveryPointAndLevel)
{
    CDXFData d = Sample();
    // A lightweight polyline has plan points and a single level, so the z shift goes to its
    // elevation: 5 + 2 = 7.
    d.Translate({0.01, -1, 2});
    EXPECT_DOUBLE_EQ(d.GetLine(1).GetEndPoint().x, 1.01);
    EXPECT_DOUBLE_EQ(d.GetPolyline(1).GetPoints()[2].z, 3.0);
    EXPECT_DOUBLE_EQ(d.GetLWPolyline(1).GetPoints()[0].y, -2.0);
    EXPECT_DOUBLE_EQ(d.GetLWPolyline(1).GetElevation(), 7.0);
    EXPECT_DOUBLE_EQ(d.GetCircle(1).GetCentre().z, 2.0);
}

TEST(DXFData, ExtentAndCropToClosedBox)
{
    CDXFData d = Sample();
    // GetMinMaxXYZ widens the bounds it is given, so they start inside out. With no data they come
    // back unchanged, as the empty case below checks.
    constexpr double big = std::numeric_limits<double>::max();
    Vec3<double> lo(big, big, big), hi(-big, -big, -big);
    d.GetMinMaxXYZ(lo, hi);
    EXPECT_EQ(lo, Vec3<double>(-1, -1, 0));
    EXPECT_EQ(hi, Vec3<double>(12, 12, 5)) << "the circle reaches centre + radius";

    CDXFData same = d;
    EXPECT_EQ(same.Crop(lo, hi), 0) << "the closed box keeps what lies on its faces";

    // The circle reaches x = 8 .. 12: a box to 11.9 cuts it; the LW polyline lies at z = 5.
    CDXFData cut = d;
    // Crop returns how many records it removed, and one that lies partly outside goes whole.
    EXPECT_EQ(cut.Crop({-1, -1, 0}, {11.9, 12, 4.9}), 2);
    EXPECT_EQ(cut.NumLines(), 1);
    EXPECT_EQ(cut.NumPolylines(), 1);
    EXPECT_EQ(cut.NumLWPolylines(), 0);
    EXPECT_EQ(cut.NumCircles(), 0);

    CDXFData empty;
    Vec3<double> elo(big, big, big), ehi(-big, -big, -big);
    empty.GetMinMaxXYZ(elo, ehi);
    EXPECT_EQ(elo.x, big);
}

TEST(DXFData, LayerBytesBecomeValidUtf8)
{
    CDXFLine l;
    // The literal is split because B would otherwise be read as another hex digit. The stray byte
    // becomes one U+FFFD, the valid pair stays, and the unfinished sequence at the end gives one
    // U+FFFD for each of its two bytes.
    l.SetLayerFromBytes(std::string("A\xff" "B\xC3\xA9\xE2\x82", 7));
    EXPECT_EQ(l.GetLayer(), "A\xEF\xBF\xBD" "B\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD");
}
