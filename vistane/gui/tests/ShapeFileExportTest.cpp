// The shapefile export's choices: every eligible grid into its own "Grid%d" folder, one grid
// into the file the user picks in the units picked, the caller's units unchanged, and what
// the user is told when a folder or file cannot be made.

#include "tvdata/model/DisplacementData.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"
#include "vistane/gui/opengl/ShapeFileExport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;

namespace
{
// Three grids whose settlement rises along x; grid 2 is hidden.
Tarvex::Data::SinkelGroundelData Model()
{
    Tarvex::Data::SinkelGroundelData data;
    for (int n = 1; n <= 3; ++n)
    {
        Tarvex::Data::CDisplacementGrid grid;
        grid.SetStart({0, 100.0 * n, 0});
        grid.SetEnd({20, 100.0 * n, 0});
        grid.SetIntervalsAlongLine(2);
        grid.SetIntervalsAlongExtrusion(2);
        grid.SetExtrusionDistance(20);
        grid.ResizeResults(1);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                const auto p = grid.GetLocation(i, j);
                Tarvex::Data::GeoDispResult r(p.x, p.y, 0);
                r.SetZdisplacement(0.001 * p.x);
                grid.SetResult(0, i, j, r);
            }
        if (n == 2)
            grid.SetShow(false);
        data.InsertDisplacementGrid(n, grid);
    }
    data.GetGraphicSettings().SetResultType(5);
    return data;
}

int Shapes(const fs::path& file)
{
    SHPHandle shp = SHPOpen(file.c_str(), "rb");
    if (!shp)
        return -1;
    int count = 0;
    SHPGetInfo(shp, &count, nullptr, nullptr, nullptr);
    SHPClose(shp);
    return count;
}

struct STempDir
{
    fs::path path = fs::temp_directory_path() / fmt::format("shp-export-{}", ::getpid());
    STempDir() { fs::create_directories(path); }
    ~STempDir() { fs::remove_all(path); }
};
// The model, the caller's units, a scratch folder and the scripted questions of one export.
class ShapeFileExport : public ::testing::Test
{
protected:
    Tarvex::Data::SinkelGroundelData data = Model();
    Tarvex::Data::CUnit units;
    STempDir dir;
    CScriptedPrompts prompts;
    CPromptScope scope{prompts};
};
} // namespace

TEST_F(ShapeFileExport, AllGridsGoIntoFoldersOfTheirNumbers)
{
    prompts.QueuePath(dir.path.string());
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, "/models/site.gnd", 0, -1);
    EXPECT_GT(Shapes(dir.path / "Grid1" / "Grid1.shp"), 0);
    EXPECT_FALSE(fs::exists(dir.path / "Grid2"));
    EXPECT_GT(Shapes(dir.path / "Grid3" / "Grid3.shp"), 0);
    EXPECT_TRUE(fs::exists(dir.path / "Grid3" / "Grid3.dbf"));
    EXPECT_TRUE(fs::exists(dir.path / "Grid3" / "Grid3.shx"));
    DBFHandle dbf = DBFOpen((dir.path / "Grid3" / "Grid3.dbf").c_str(), "rb");
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(DBFReadIntegerAttribute(dbf, 0, 0), 3);
    DBFClose(dbf);
    EXPECT_TRUE(prompts.MessageTexts().empty());

    // A folder that cannot be made is reported with its error code; the others still go.
    fs::remove_all(dir.path / "Grid1");
    std::ofstream(dir.path / "Grid1") << "a file in the way";
    prompts.QueuePath(dir.path.string());
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, "", 0, -1);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0],
              fmt::format("Failed to create directory:\n{}\nError code: {}", (dir.path / "Grid1").string(), EEXIST));
}

TEST_F(ShapeFileExport, OneGridInTheUnitsChosenLeavesTheCallersUnits)
{
    ASSERT_TRUE(units.SetCurSel(2, 1));
    const int length = units.GetCurSel(2);
    // Cancel writes nothing.
    prompts.QueuePath(std::nullopt);
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, (dir.path / "site.gnd").string(), 0, 2);
    EXPECT_TRUE(fs::is_empty(dir.path));

    const fs::path file = dir.path / "third.shp";
    prompts.QueuePath(file.string());
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, (dir.path / "site.gnd").string(), 0, 2);
    EXPECT_GT(Shapes(file), 0);
    EXPECT_EQ(units.GetCurSel(2), length);
    ASSERT_FALSE(prompts.Records().empty());
    EXPECT_EQ(prompts.Records().back().text, "ESRI shape files (*.shp)|*.shp");

    // A file that cannot be made: "Error writing file" with its path.
    const fs::path bad = dir.path / "missing" / "x.shp";
    prompts.QueuePath(bad.string());
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, "", 0, 0);
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back(), "Error writing file\n" + bad.string());
}

TEST_F(ShapeFileExport, SaysWhyNothingIsWritten)
{

    // No contours shown: told before any file or folder is asked for.
    data.GetGraphicSettings().SetResultType(0);
    for (int grid : {0, -1})
    {
        Tarvex::shape_file_util::ExportGrids(data, units, nullptr, (dir.path / "site.gnd").string(), 0, grid);
        ASSERT_EQ(prompts.MessageTexts().size(), 1u) << grid;
        EXPECT_EQ(prompts.MessageTexts()[0], Tarvex::shape_file_util::kNothingShown);
        EXPECT_EQ(prompts.Records().size(), 1u) << "no file or folder dialog";
        EXPECT_TRUE(fs::is_empty(dir.path));
        prompts.Clear();
    }
    // Nor is the grid asked for.
    int asked = 0;
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, (dir.path / "site.gnd").string(), 0,
                                         [&asked]() -> std::optional<int> { return ++asked, std::nullopt; });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Tarvex::shape_file_util::kNothingShown});
    prompts.Clear();

    // Contour levels of the user's own that no result reaches: the files are written and the
    // user is told that they hold no shapes.
    data.GetGraphicSettings().SetResultType(5);
    data.GetGraphicSettings().SetEditContouringValues(1);
    data.GetGraphicSettings().SetContourInterval(0.01);
    data.GetGraphicSettings().SetMinValueToContour(1.0);
    data.GetGraphicSettings().SetMaxValueToContour(1.1);
    const fs::path file = dir.path / "first.shp";
    prompts.QueuePath(file.string());
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, (dir.path / "site.gnd").string(), 0, 0);
    EXPECT_EQ(Shapes(file), 0);
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back(), "No contour line of \"Displacement - Z - Elastic\" crosses the grid at "
                                             "this stage.\n\n" + file.string() + " was written without shapes.");

    prompts.Clear();
    prompts.QueuePath(dir.path.string());
    Tarvex::shape_file_util::ExportGrids(data, units, nullptr, "", 0, -1);
    EXPECT_EQ(Shapes(dir.path / "Grid3" / "Grid3.shp"), 0);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], "No contour line of \"Displacement - Z - Elastic\" crosses these grids at "
                                         "this stage; their shapefiles were written without shapes:\nGrid1\nGrid3");
}
