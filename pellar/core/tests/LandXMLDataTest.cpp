/*
 * Checks how surfaces are read from LandXML text and DXF faces into LandXMLData, and how they are
 * turned into vertices for drawing. XML comes from files written to a temporary folder or from a
 * buffer, and DXF from a data file or from faces built in place. Readers append to m_meshes and
 * keep the joint bounds up to date, while a refused input leaves the earlier surfaces as they
 * were. Messages reach the tests through the shared GeometryPrompts hook, which MessageLog takes
 * over for as long as it lives.
 */
#include "pellar/core/geometry/GeometryPrompts.h"
#include "pellar/core/geometry/LandXMLData.h"
#include "tvdata/model/DXF3DFace.h"

#include "TestPaths.h"
#include "tvutil/tests/SpecialFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Pellar;
using Tarvex::Data::CDXF3DFace;

namespace
{

// Two TIN surfaces over the square 0..100 (stored y is the file's second number negated), a
// grid surface, and a TIN surface whose faces are all unusable. The first surface also holds
// a dangling id, a junk face, a point with a junk number and a repeated id.
const char* const kTwoSurfaces = R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
 <Surfaces>
  <Surface name="Ground">
   <Definition surfType="TIN">
    <Pnts>
     <P id="1">0 0 10</P>
     <P id="2">100 0 20</P>
     <P id="3">100 -100 30</P>
     <P id="4">0 -100 20</P>
     <P id="5">abc 1 2</P>
     <P id="1">555 555 555</P>
    </Pnts>
    <Faces>
     <F>1 2 3</F>
     <F>1 3 4</F>
     <F>1 3 99</F>
     <F>1 x 3</F>
     <F>1 2 5</F>
    </Faces>
   </Definition>
  </Surface>
  <Surface name="Rock">
   <Definition surfType="TIN">
    <Pnts><P id="1">0 0 -5</P><P id="2">100 0 -5</P><P id="3">100 -100 -5</P><P id="4">0 -100 -5</P></Pnts>
    <Faces><F>1 2 3</F><F i="1">1 3 4</F></Faces>
   </Definition>
  </Surface>
  <Surface name="Grid">
   <Definition surfType="grid">
    <Pnts><P id="1">0 0 0</P><P id="2">1 0 0</P><P id="3">1 1 0</P></Pnts>
    <Faces><F>1 2 3</F></Faces>
   </Definition>
  </Surface>
  <Surface name="Dangling">
   <Definition surfType="TIN">
    <Pnts><P id="1">0 0 0</P></Pnts>
    <Faces><F>1 7 8</F></Faces>
   </Definition>
  </Surface>
 </Surfaces>
</LandXML>
)";

// Owns a fresh folder for one test and deletes it with its contents at the end, so it has to
// outlive each use of the paths that Write returns.
class TempFolder
{
public:
    TempFolder()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "landxml-test-XXXXXX").string();
        // mkdtemp replaces the X characters within the string itself, so `dir` holds the real name
        // only after the call succeeds.
        if (::mkdtemp(dir.data()))
        {
            m_dir = dir;
        }
    }
    ~TempFolder()
    {
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const
    {
        const auto path = m_dir / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the path is returned. Binary mode keeps the bytes exactly as given, which the
        // malformed inputs rely on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::filesystem::path m_dir;
};

// Records the messages shown while it lives.
struct MessageLog
{
    std::vector<std::string> texts;
    // Initialised before the constructor body runs, so it holds the hooks as they were before
    // `message` is replaced.
    SGeometryPrompts previous = GeometryPrompts();
    MessageLog()
    {
        // The hook keeps a pointer to this object, so a copied or moved log would not receive the
        // messages; the destructor puts the earlier hooks back.
        GeometryPrompts().message = [this](const std::string& t) { texts.push_back(t); };
    }
    ~MessageLog() { GeometryPrompts() = previous; }
};

} // namespace

TEST(LandXMLData, ReadsTinSurfacesAndSkipsUnusableFaces)
{
    TempFolder tmp;
    LandXMLData data;
    MessageLog log;
    ASSERT_TRUE(data.ReadXmlFile(tmp.Write("two.xml", kTwoSurfaces), false));
    EXPECT_TRUE(log.texts.empty());
    ASSERT_EQ(data.m_meshes.size(), 2u) << "the grid surface and the surface without a usable face are left out";
    const auto& ground = data.m_meshes[0];
    EXPECT_EQ(ground.name, "Ground");
    EXPECT_EQ(data.m_meshes[1].name, "Rock");
    // Of the five faces of Ground only the first two remain: one names the absent id 99, one has
    // the id x, and one uses point 5, whose first number is junk. The point itself stays in the
    // map with NaN, but no face refers to it.
    ASSERT_EQ(ground.faces.size(), 2u) << "dangling, junk and NaN-cornered faces are dropped";
    EXPECT_EQ(ground.points.at(1), Vec3<double>(0, 0, 10)) << "the first point of an id wins";
    EXPECT_EQ(ground.points.at(3), Vec3<double>(100, 100, 30)) << "second number negated";
    EXPECT_TRUE(std::isnan(ground.points.at(5).x)) << "a junk number stays NaN";
    EXPECT_EQ(data.m_meshes[1].faces.size(), 2u) << "other attributes of F are ignored";

    EXPECT_TRUE(data.m_bBoundsValid);
    EXPECT_EQ(data.m_dMinX, 0);
    EXPECT_EQ(data.m_dMaxX, 100);
    EXPECT_EQ(data.m_dMinY, 0);
    EXPECT_EQ(data.m_dMaxY, 100);
    // The lowest level comes from Rock and the highest from point 3 of Ground, so the bounds span
    // all the surfaces kept. The middle level is then (-5 + 30) / 2 = 12.5.
    EXPECT_EQ(data.m_dMinZ, -5);
    EXPECT_EQ(data.m_dMaxZ, 30) << "points no face uses do not count (555)";
    EXPECT_EQ(data.GetWorldCentre(), glm::vec3(50, 50, 12.5));
    EXPECT_EQ(data.GetWorldRadius(), 50.0f);
    EXPECT_EQ(data.SuggestScale(), 0.1f);

    // Both surfaces are appended again although their names are already present: a name does not
    // have to be unique.
    ASSERT_TRUE(data.ReadXmlFile(tmp.Write("again.xml", kTwoSurfaces), true));
    EXPECT_EQ(data.m_meshes.size(), 4u) << "a second file adds to the first";
}

// Each bad input is read into data that already holds two surfaces, once aloud and once quietly.
// It must return false both times, leave those surfaces in place and show exactly one message, in
// the first call only.
TEST(LandXMLData, RefusedFilesAppendNothingAndSayWhy)
{
    TempFolder tmp;
    const std::string noTin = R"(<LandXML><Surfaces><Surface name="G"><Definition surfType="grid"/></Surface></Surfaces></LandXML>)";
    const std::string far = R"(<LandXML><Surfaces><Surface><Definition surfType="TIN"><Pnts><P id="1">1e13 0 0</P><P id="2">1 0 0</P><P id="3">0 1 0</P></Pnts><Faces><F>1 2 3</F></Faces></Definition></Surface></Surfaces></LandXML>)";
    const std::string text(kTwoSurfaces);
    struct Case
    {
        const char* what;
        std::filesystem::path path;
        const char* message;
    } cases[] = {
        {"missing file", tmp.Write("x", "") / "none.xml", kUnableToParseXml},
        {"cut short", tmp.Write("cut.xml", text.substr(0, text.size() / 2)), kUnableToParseXml},
        {"not xml", tmp.Write("bin.xml", std::string("\x00\x01\x02junk", 7)), kUnableToParseXml},
        {"no TIN surface", tmp.Write("grid.xml", noTin), kNoTinSurface},
        {"coordinate beyond 1e12", tmp.Write("far.xml", far), kUnableToParseXml},
    };
    for (const auto& c : cases)
    {
        LandXMLData data;
        ASSERT_TRUE(data.ReadXmlFile(tmp.Write("good.xml", kTwoSurfaces), true));
        MessageLog log;
        EXPECT_FALSE(data.ReadXmlFile(c.path, false)) << c.what;
        EXPECT_EQ(log.texts, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(data.m_meshes.size(), 2u) << c.what << ": earlier surfaces stay";
        log.texts.clear();
        EXPECT_FALSE(data.ReadXmlFile(c.path, true)) << c.what;
        EXPECT_TRUE(log.texts.empty()) << c.what << ": quiet";
    }
    // What is not a regular file is refused by name, at once.
    TvUtilTest::CSpecialFiles special(tmp.Write("y", "").parent_path(), ".xml");
    for (const auto& file : special.Files())
    {
        LandXMLData data;
        MessageLog log;
        EXPECT_FALSE(TvUtilTest::WithinSeconds(10, file.name, [&] { return data.ReadXmlFile(file.path, false); }))
            << file.name;
        EXPECT_EQ(log.texts, std::vector<std::string>{TvUtilTest::NotRegularText(file)}) << file.name;
        EXPECT_TRUE(data.m_meshes.empty());
    }
}

TEST(LandXMLData, NamesAreUtf8WithBadBytesReplacedAndPointIdsFromLeadingDigits)
{
    // The name holds a valid two-byte character, which must survive, and a lone 0xff, which can't
    // occur in UTF-8 and becomes U+FFFD, the bytes ef bf bd. The ids \"8x\", none and \" +9\" read
    // as 8, 0 and 9, and the faces use those values, so both faces are kept only if points and
    // faces read their ids alike.
    const std::string xml = "<LandXML><Surfaces><Surface name=\"T\xc3\xa9rrain \xff\"><Definition surfType=\"TIN\">"
                            "<Pnts><P id=\"7\">100 200 30</P><P id=\"8x\">0 0 0</P><P>1 0 0</P>"
                            "<P id=\" +9\">+1.5e1 -2 +3</P></Pnts>"
                            "<Faces><F>7 8 0</F><F>+9 8 0</F></Faces></Definition></Surface></Surfaces></LandXML>";
    LandXMLData data;
    ASSERT_TRUE(data.ReadXmlBuffer(xml.data(), xml.size(), true));
    EXPECT_EQ(data.m_meshes[0].name, "T\xc3\xa9rrain \xef\xbf\xbd");
    EXPECT_EQ(data.m_meshes[0].points.at(7), Vec3<double>(100, -200, 30));
    EXPECT_EQ(data.m_meshes[0].points.at(8), Vec3<double>(0, 0, 0));
    EXPECT_EQ(data.m_meshes[0].points.at(0), Vec3<double>(1, 0, 0)) << "no id reads as 0";
    EXPECT_EQ(data.m_meshes[0].points.at(9), Vec3<double>(15, 2, 3)) << "numbers and ids may carry a +";
    EXPECT_EQ(data.m_meshes[0].faces.size(), 2u);
}

TEST(LandXMLData, RadiusAndScaleFollowTheLargerPlanHalfRange)
{
    // The x range is 100, half of it 50, so y decides: 600 / 2 = 300 gives the scale 0.01, while
    // 499 / 2 = 249.5 still gives 0.1.
    const struct
    {
        double maxY;
        float radius, scale;
    } cases[] = {{600, 300.0f, 0.01f}, {499, 249.5f, 0.1f}};
    for (const auto& c : cases)
    {
        LandXMLData data;
        data.m_dMaxX = 100;
        data.m_dMaxY = c.maxY;
        // The limits are set by hand without CalculateBounds, so they have to be marked valid here
        // as well.
        data.m_bBoundsValid = true;
        EXPECT_EQ(data.GetWorldRadius(), c.radius);
        EXPECT_EQ(data.SuggestScale(), c.scale);
    }
}

TEST(LandXMLData, DxfFacesBecomeOneSurfaceOfThreePointsPerFace)
{
    std::vector<CDXF3DFace> faces{CDXF3DFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                  CDXF3DFace({{5, 5, 1}, {6, 5, 1}, {5, 6, 2}, {9, 9, 9}})};
    LandXMLData data;
    ASSERT_TRUE(data.ReadDxfData("faces", faces));
    const auto& m = data.m_meshes.at(0);
    EXPECT_EQ(m.name, "faces");
    // Each face takes three new point ids in corner order, 0 to 2 and then 3 to 5, with no sharing
    // between faces. The face lists its second and third corners swapped, which reverses its
    // winding.
    EXPECT_EQ(m.faces, (std::vector<std::array<int, 3>>{{0, 2, 1}, {3, 5, 4}}));
    ASSERT_EQ(m.points.size(), 6u);
    // Id 5 is the third corner of the second face. Unlike the second number in LandXML, y keeps
    // its sign here.
    EXPECT_EQ(m.points.at(5), Vec3<double>(5, 6, 2)) << "unchanged, fourth corner ignored";
    EXPECT_EQ(data.m_dMaxZ, 2);

    // A second surface widens the bounds of the first, whose points that no face uses do not
    // count, just as finding the bounds afresh does.
    data.m_meshes[0].points[100] = {-50, -50, -50};
    // The first surface spans 0..6, 0..6 and 0..2, and the new one -1..1, 0..2 and 1..7, so
    // together they give -1..6, 0..6 and 0..7. The unused point at -50 would show up at once if it
    // were counted.
    ASSERT_TRUE(data.ReadDxfData("more", {CDXF3DFace({{-1, 2, 3}, {0, 0, 7}, {1, 1, 1}})}));
    const auto bounds = [&] {
        return std::array{data.m_dMinX, data.m_dMaxX, data.m_dMinY, data.m_dMaxY, data.m_dMinZ, data.m_dMaxZ};
    };
    EXPECT_EQ(bounds(), (std::array<double, 6>{-1, 6, 0, 6, 0, 7}));
    EXPECT_DOUBLE_EQ(data.m_dSizeX, 7);
    data.CalculateBounds();
    EXPECT_EQ(bounds(), (std::array<double, 6>{-1, 6, 0, 6, 0, 7}));
    // Removes the surface just added, so that the count of 1 below shows the refused one was not
    // appended.
    data.m_meshes.pop_back();

    const double nan = std::nan("");
    EXPECT_FALSE(data.ReadDxfData("bad", {CDXF3DFace({{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}})}));
    EXPECT_EQ(data.m_meshes.size(), 1u) << "a surface without a usable face is not appended";
}

TEST(LandXMLData, DxfFileGivesItsFacesBlockAndQuadIncluded)
{
    std::vector<CDXF3DFace> faces;
    std::string error;
    ASSERT_TRUE(CDXF3DFace::ReadFile(std::string(PELLAR_CORE_TEST_DATA) + "/faces.dxf", faces, &error))
        << error;
    ASSERT_EQ(faces.size(), 3u) << "two faces of the drawing and one of the inserted block; the line is no face";
    EXPECT_EQ(faces[0].GetPoints().at(2), Vec3<double>(100, 100, 30));
    EXPECT_EQ(faces[1].GetPoints().size(), 4u) << "a quad keeps its four corners";
    EXPECT_EQ(faces[1].GetPoints().at(3), Vec3<double>(-10, 50, 0));
    EXPECT_EQ(faces[2].GetPoints().at(1), Vec3<double>(210, 0, 1)) << "the block's face where it is inserted";

    std::ifstream in(std::string(PELLAR_CORE_TEST_DATA) + "/faces.dxf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Stream buffer iterators copy each byte, white space included.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<CDXF3DFace> fromMemory;
    ASSERT_TRUE(CDXF3DFace::ReadBuffer(bytes.data(), bytes.size(), fromMemory, &error)) << error;
    EXPECT_EQ(fromMemory.size(), 3u);

    // Starts with the three faces already read, so a failed read that appended part of its input
    // would change the count.
    std::vector<CDXF3DFace> kept = faces;
    EXPECT_FALSE(CDXF3DFace::ReadBuffer(bytes.data(), bytes.size() / 2, kept, &error)) << "cut short";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.size(), 3u) << "nothing appended";
    EXPECT_FALSE(CDXF3DFace::ReadFile("/nonexistent/faces.dxf", kept, &error));
}

// The second face names point 9, which does not exist, so the counts come from one triangle: 3
// corners filled, 3 edges of 2 ends = 6 as closed lines, and 2 edges = 4 when the outline is left
// open.
TEST(LandXMLData, GraphicsVerticesPerFaceAndForm)
{
    const std::map<int, Vec3<double>> points{{1, {10, 20, 30}}, {2, {11, 20, 30}}, {3, {10, 22, 30}}};
    const std::vector<std::array<int, 3>> faces{{1, 2, 3}, {1, 2, 9}};
    const glm::vec3 offset(10, 20, 30), scale(2, 2, 2);
    const struct
    {
        bool lines, open;
        std::size_t count;
    } cases[] = {{false, false, 3}, {true, false, 6}, {true, true, 4}};
    for (const auto& c : cases)
    {
        const auto v = LandXMLData::GraphicsVertices(points, faces, offset, scale, {0, 1, 2}, c.lines, c.open);
        EXPECT_EQ(v.size(), c.count) << "the face with a missing point gives nothing";
    }
    // A vertex is (point - offset) * scale. The order 2, 1, 0 starts with the third corner, (10,
    // 22, 30), which gives (0, 2, 0) * 2 = (0, 4, 0), and goes on to the second, (1, 0, 0) * 2 =
    // (2, 0, 0).
    const auto tri = LandXMLData::GraphicsVertices(points, faces, offset, scale, {2, 1, 0}, false, false);
    EXPECT_EQ(tri[0], glm::vec3(0, 4, 0)) << "order picks the corner";
    EXPECT_EQ(tri[1], glm::vec3(2, 0, 0));
    EXPECT_EQ(points.size(), 3u);
}
