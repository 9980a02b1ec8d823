// Contour shapefiles: segments chained into polylines, the attribute table, and read back with
// shapelib.

#include "tvdata/model/DisplacementData.h"
#include "vistane/core/exchange/ContourShapefile.h"
#include "vistane/core/view/ContourLevels.h"
#include "vistane/core/view/ViewContouring.h"

#include <fmt/format.h>
#include "tvutil/tests/SpecialFiles.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <limits>
#include <set>

#include <unistd.h>

using namespace Tarvex::shape_file_util;
namespace fs = std::filesystem;

namespace
{
SContourSegment Seg(double x1, double y1, double x2, double y2)
{
    return {{x1, y1, 0}, {x2, y2, 0}};
}

// A 2 x 2 grid of 3 x 3 points whose settlement rises along x, by default 0, 10, 20 mm.
Tarvex::Data::SinkelGroundelData GridModel(double atStart = 0.0, double perMetre = 0.001)
{
    Tarvex::Data::SinkelGroundelData data;
    Tarvex::Data::CDisplacementGrid grid;
    grid.SetStart({0, 0, 0});
    grid.SetEnd({20, 0, 0});
    grid.SetIntervalsAlongLine(2);
    grid.SetIntervalsAlongExtrusion(2);
    grid.SetExtrusionDistance(20);
    grid.SetExtrusionDirection(1);
    grid.ResizeResults(1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            Tarvex::Data::GeoDispResult r(grid.GetLocation(i, j).x, grid.GetLocation(i, j).y, 0);
            r.SetZdisplacement(atStart + perMetre * grid.GetLocation(i, j).x);
            grid.SetResult(0, i, j, r);
        }
    data.InsertDisplacementGrid(1, grid);
    return data;
}

// Settlement contours of grid 1 at stage 0: 5, 10 and 15 mm.
Tarvex::Data::SinkelGroundelData::SCSVExportData SettlementRequest()
{
    Tarvex::Data::SinkelGroundelData::SCSVExportData request;
    request.m_iStage = 0;
    request.m_grids = {0};
    request.m_iContourResultType = 5;
    request.m_dContourInterval = 0.005;
    request.m_dContourMinimum = 0.005;
    request.m_dContourMaximum = 0.015;
    return request;
}

struct STempDir
{
    fs::path path = fs::temp_directory_path() / fmt::format("shp-test-{}", ::getpid());
    STempDir() { fs::create_directories(path); }
    ~STempDir() { fs::remove_all(path); }
};
} // namespace

TEST(ContourShapefile, ChainsSegments)
{
    struct Case
    {
        const char* name;
        std::vector<SContourSegment> segments;
        std::vector<std::size_t> lines; // points per polyline
    };
    const Case cases[] = {
        {"chain order", {Seg(0, 0, 1, 0), Seg(1, 0, 2, 0), Seg(2, 0, 3, 1)}, {4}},
        {"two apart", {Seg(0, 0, 1, 0), Seg(5, 5, 6, 5)}, {2, 2}},
        {"reversed joins", {Seg(0, 0, 1, 0), Seg(2, 0, 1, 0)}, {3}},
        {"from the far end", {Seg(2, 0, 3, 0), Seg(1, 0, 2, 0), Seg(0, 0, 1, 0)}, {2, 2, 2}},
        {"within a micrometre", {Seg(0, 0, 1, 0), Seg(1 + 1e-7, 0, 2, 0)}, {3}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
    {
        const auto lines = ChainSegments(c.segments);
        std::vector<std::size_t> sizes;
        for (const auto& l : lines)
            sizes.push_back(l.size());
        EXPECT_EQ(sizes, c.lines) << c.name;
    }
    const auto reversed = ChainSegments({Seg(0, 0, 1, 0), Seg(2, 0, 1, 0)});
    EXPECT_DOUBLE_EQ(reversed[0][2].x, 2); // the first point of the reversed segment is appended
    EXPECT_EQ(ResultTypeName(5), "Displacement - Z - Elastic");
    EXPECT_EQ(ResultTypeName(13), "");
}

TEST(ContourShapefile, WritesShapesAndReadsThemBack)
{
    const auto data = GridModel();
    STempDir dir;
    auto request = SettlementRequest();
    SShapeTarget target;
    target.path = (dir.path / "Grid1.shp").string();
    target.lengthFactor = 1000; // mm
    target.valueFactor = 1000;
    target.unitsText = "1";
    ASSERT_EQ(WriteContourShapefile(data, request, target), EWriteResult::Ok);

    SHPHandle shp = SHPOpen(target.path.c_str(), "rb");
    DBFHandle dbf = DBFOpen(target.path.c_str(), "rb");
    ASSERT_TRUE(shp && dbf);
    int count = 0, type = 0;
    SHPGetInfo(shp, &count, &type, nullptr, nullptr);
    EXPECT_EQ(type, SHPT_ARC);
    ASSERT_GE(count, 3); // levels 5, 10 and 15 mm, straight lines across the grid in pieces
    ASSERT_EQ(DBFGetFieldCount(dbf), 4);
    char name[12];
    int width = 0, decimals = 0;
    EXPECT_EQ(DBFGetFieldInfo(dbf, 3, name, &width, &decimals), FTDouble);
    EXPECT_STREQ(name, "Value");
    EXPECT_EQ(width, 8);
    EXPECT_EQ(decimals, 2);
    std::set<double> values;
    for (int k = 0; k < count; ++k)
    {
        SHPObject* object = SHPReadObject(shp, k);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->nParts, 1);
        EXPECT_GE(object->nVertices, 2);
        // Settlement in mm equals x in m: the iso-line of value v lies at x = v m = 1000 v mm.
        const double value = DBFReadDoubleAttribute(dbf, k, 3);
        values.insert(value);
        for (int v = 0; v < object->nVertices; ++v)
            EXPECT_NEAR(object->padfX[v], value * 1000, 1e-6);
        EXPECT_EQ(DBFReadIntegerAttribute(dbf, k, 0), 1);
        EXPECT_STREQ(DBFReadStringAttribute(dbf, k, 1), "Displacement - Z - Elastic");
        EXPECT_STREQ(DBFReadStringAttribute(dbf, k, 2), "1");
        SHPDestroyObject(object);
    }
    // As the view keys them: one interval past the last level within the range, here the
    // grid's far edge.
    EXPECT_EQ(values, (std::set<double>{5.0, 10.0, 15.0, 20.0}));
    SHPClose(shp);
    DBFClose(dbf);
}

// Left to its defaults, the export draws the levels the view's key names: 0.3 to 16 mm of
// settlement is keyed 2, 4, ... 16 mm, not traced from 0.3 mm in 1 mm steps.
TEST(ContourShapefile, DefaultLevelsAreTheViewsKey)
{
    const auto data = GridModel(0.0003, 0.0157 / 20);
    double lo = 0, hi = 0, interval = 0;
    ASSERT_TRUE(DefaultContourValues(data, 1, 5, lo, hi, interval));
    EXPECT_NEAR(interval, 0.002, 1e-12);
    auto request = SettlementRequest();
    request.m_dContourMinimum = lo;
    request.m_dContourMaximum = hi;
    request.m_dContourInterval = interval;
    STempDir dir;
    SShapeTarget target;
    target.path = (dir.path / "Grid1.shp").string();
    target.valueFactor = 1000;
    ASSERT_EQ(WriteContourShapefile(data, request, target), EWriteResult::Ok);
    DBFHandle dbf = DBFOpen(target.path.c_str(), "rb");
    ASSERT_NE(dbf, nullptr);
    std::set<double> values;
    for (int k = 0; k < DBFGetRecordCount(dbf); ++k)
        values.insert(DBFReadDoubleAttribute(dbf, k, 3));
    DBFClose(dbf);
    std::set<double> key;
    for (const auto& row : Vistane::CContourLevels(lo, hi, interval).LegendRows(false, [](double v)
                                                                                { return fmt::format("{:g}", v * 1000); }))
        key.insert(std::stod(row.text));
    EXPECT_EQ(key, (std::set<double>{2, 4, 6, 8, 10, 12, 14, 16}));
    for (const double v : values)
        EXPECT_TRUE(key.count(v)) << v;
    EXPECT_GE(values.size(), 7u);
}

// Any of the three files, or the path named, being a pipe or a socket: nothing is created,
// the special file stays, and the refusal names it as Open would.
TEST(ContourShapefile, SpecialFilesInAnyOfItsThreePlacesAreRefused)
{
    const auto data = GridModel();
    STempDir dir;
    const auto request = SettlementRequest();
    for (const char* extension : {".shp", ".shx", ".dbf"})
    {
        const std::filesystem::path folder = dir.path / (std::string("at") + extension);
        std::filesystem::create_directories(folder);
        TvUtilTest::CSpecialFiles special(folder, extension, false);
        for (const auto& file : special.Files())
        {
            std::filesystem::path shp = file.path;
            SShapeTarget target;
            target.path = shp.replace_extension(".shp").string();
            EXPECT_EQ(ShapefileTargetRefusal(target.path), TvUtilTest::NotRegularText(file)) << file.name << extension;
            EXPECT_EQ(WriteContourShapefile(data, request, target), EWriteResult::CannotCreate) << file.name;
        }
        EXPECT_TRUE(std::filesystem::is_fifo(folder / (std::string("pipe") + extension)));
    }
    EXPECT_EQ(ShapefileTargetRefusal((dir.path / "free.shp").string()), "");
}

TEST(ContourShapefile, FailuresAreReported)
{
    const auto data = GridModel();
    STempDir dir;
    auto request = SettlementRequest();
    SShapeTarget target;
    target.path = (dir.path / "missing" / "x.shp").string();
    EXPECT_EQ(WriteContourShapefile(data, request, target), EWriteResult::CannotCreate);

    // A value too wide for its field of eight is not written as something else.
    target.path = (dir.path / "wide.shp").string();
    target.valueFactor = 1e9;
    EXPECT_EQ(WriteContourShapefile(data, request, target), EWriteResult::WriteFailed);

    // No results at the stage, or a grid that does not exist: no contours.
    target.valueFactor = 1;
    request.m_iStage = 3;
    EXPECT_EQ(WriteContourShapefile(data, request, target), EWriteResult::NoContours);
    // Result type none: the table with its fields and no shapes.
    request.m_iContourResultType = 0;
    target.path = (dir.path / "empty.shp").string();
    ASSERT_EQ(WriteContourShapefile(data, request, target), EWriteResult::Ok);
    DBFHandle dbf = DBFOpen(target.path.c_str(), "rb");
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(DBFGetFieldCount(dbf), 4);
    EXPECT_EQ(DBFGetRecordCount(dbf), 0);
    DBFClose(dbf);
}

TEST(ViewContouring, CountsTheViewsResultTypesOverTheShownGrids)
{
    const auto data = GridModel();
    double lo = -1, hi = -1, interval = -1;
    // 5 is z in the views' numbering; the data library's 5 (principal strains) is 0 here and
    // would contour nothing.
    ASSERT_TRUE(Vistane::DefaultViewContouring(data, {{1, true}}, 5, lo, hi, interval));
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 0.02);
    EXPECT_NEAR(interval, 0.002, 1e-12);
    // A hidden grid, a grid number out of range, and a type no view shows give nothing.
    EXPECT_FALSE(Vistane::DefaultViewContouring(data, {{1, false}, {7, true}}, 5, lo, hi, interval));
    EXPECT_EQ(hi, 0.0);
    EXPECT_EQ(interval, 0.0);
    EXPECT_FALSE(Vistane::DefaultViewContouring(data, {{1, true}}, 9, lo, hi, interval));
}

TEST(ViewContouring, RoundsTheIntervalToOneTwoOrFive)
{
    const std::pair<double, double> cases[] = {{10.0, 1.0}, {15.0, 2.0}, {0.03, 0.005},
                                               {70.0, 10.0}, {0.0, 0.0}, {-1.0, 0.0},
                                               {std::numeric_limits<double>::infinity(), 0.0}};
    for (const auto& [range, interval] : cases)
    {
        EXPECT_NEAR(Vistane::RoundContourInterval(range), interval, 1e-12) << range;
    }
}
