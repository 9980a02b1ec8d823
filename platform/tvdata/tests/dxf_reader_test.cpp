/*
 * Builds small drawings as lists of group codes and values, writes them as text or binary DXF, and
 * compares what the plan import and the 3D face reader make of them. The small builders compose
 * sections, blocks, inserts and faces, and one list can feed both writers, so the two forms can be
 * held to the same expected result. Plan entities go through a temporary file and come back as a
 * description in text; faces are mostly read from memory as lists of corners. Further tests cover
 * damaged input, limits on nesting and copying, stored regression drawings, and files too large to
 * hold in memory.
 */
#include "tvdata/model/Background.h"
#include "tvdata/model/DXF3DFace.h"
#include "tvdata/model/DXFReader.h"
#include "tvutil/units/Unit.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace Tarvex::Data;

namespace
{

using Groups = std::vector<std::pair<int, std::string>>;

// The wrapper adds three groups to the body, two before it and one after.
Groups Section(const std::string& name, const Groups& body)
{
    Groups g{{0, "SECTION"}, {2, name}};
    g.insert(g.end(), body.begin(), body.end());
    g.push_back({0, "ENDSEC"});
    return g;
}

// The header section is written even when empty, so the first groups of a drawing are always
// SECTION and HEADER. BLOCKS appears only when given, ahead of the entities that insert from it.
Groups Drawing(const Groups& entities, const Groups& blocks = {}, const Groups& header = {})
{
    Groups g = Section("HEADER", header);
    if (!blocks.empty())
    {
        const Groups b = Section("BLOCKS", blocks);
        g.insert(g.end(), b.begin(), b.end());
    }
    const Groups e = Section("ENTITIES", entities);
    g.insert(g.end(), e.begin(), e.end());
    g.push_back({0, "EOF"});
    return g;
}

std::string Text(const Groups& groups)
{
    std::string s;
    for (const auto& [code, value] : groups)
    {
        s += fmt::format("{:>3}\n{}\n", code, value);
    }
    return s;
}

// The binary form: numbers as the format types them, two-byte group codes, or one byte as
// releases before R13 wrote them.
std::string Binary(const Groups& groups, bool wideCodes = true)
{
    // The length is given because the heading ends in a NUL, which a plain literal would lose: 18
    // letters and spaces, CR, LF, 0x1A and the NUL make 22 bytes.
    std::string s("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Copies the value's bytes in the machine's own order, which matches the format on
    // little-endian machines.
    const auto put = [&](auto v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (const auto& [code, value] : groups)
    {
        if (wideCodes)
        {
            put(static_cast<std::uint16_t>(code));
        }
        else
        {
            // One byte cannot hold codes from 255 up, so a byte of 255 announces a two-byte code:
            // 999 becomes FF E7 03.
            if (code >= 255)
            {
                put(static_cast<std::uint8_t>(255));
                put(static_cast<std::uint16_t>(code));
            }
            else
            {
                put(static_cast<std::uint8_t>(code));
            }
        }
        // The code alone decides how a value is stored: a double, a 16-bit or 32-bit integer, or
        // text closed by a NUL. std::stod accepts values such as "+4" and " 5 ", so the odd
        // spellings in the test plan come out as plain numbers here.
        if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239))
        {
            put(std::stod(value));
        }
        else if (code >= 60 && code <= 79)
        {
            put(static_cast<std::int16_t>(std::stoi(value)));
        }
        else if (code >= 90 && code <= 99)
        {
            put(static_cast<std::int32_t>(std::stoi(value)));
        }
        else
        {
            s += value;
            s += '\0';
        }
    }
    return s;
}

// Entities are listed by kind and not in drawing order: lines, polylines, light polylines,
// circles. Expected texts have to follow that order.
std::string Describe(const CDXFData& d)
{
    std::string s;
    const auto point = [&](double x, double y, double z) { s += fmt::format(" ({}, {}, {})", x, y, z); };
    for (const auto& l : d.m_lines)
    {
        s += "LINE " + l.GetLayer();
        point(l.m_start.x, l.m_start.y, l.m_start.z);
        point(l.m_end.x, l.m_end.y, l.m_end.z);
        s += "\n";
    }
    for (const auto& p : d.m_polylines)
    {
        s += fmt::format("POLYLINE {}{}", p.GetLayer(), p.m_bClosed ? " closed" : "");
        for (const auto& v : p.m_points)
        {
            point(v.x, v.y, v.z);
        }
        s += "\n";
    }
    for (const auto& w : d.m_lwPolylines)
    {
        s += fmt::format("LWPOLYLINE {}{} at {}", w.GetLayer(), w.m_bClosed ? " closed" : "", w.m_elevation);
        for (const auto& v : w.m_points)
        {
            s += fmt::format(" ({}, {})", v.x, v.y);
        }
        s += "\n";
    }
    for (const auto& c : d.m_circles)
    {
        s += fmt::format("CIRCLE {} r {}", c.GetLayer(), c.m_radius);
        point(c.m_centre.x, c.m_centre.y, c.m_centre.z);
        s += "\n";
    }
    return s;
}

// The plan entities of drawing bytes as the import stores them (metres, no shift).
std::string Imported(const std::string& bytes, std::string* error = nullptr)
{
    // The process id in the name keeps test programs running at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("tvdata_dxf_reader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "drawing.dxf";
    {
        // The inner scope closes the stream, so the bytes are on file before Import opens it.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    CDXFData d;
    std::string why;
    const bool ok = d.Import(path, CUnit(), {}, &why);
    std::filesystem::remove_all(dir);
    if (error)
    {
        *error = why;
    }
    // A refusal comes back as text too, so a test that expects entities shows the reason in its
    // failure message.
    return ok ? Describe(d) : "refused: " + why;
}

// A refusal and a drawing without faces both give an empty list; error is written on a refusal
// alone, so callers look at it to tell the two apart.
std::vector<std::vector<Vec3<double>>> Faces(const std::string& bytes, std::string* error = nullptr)
{
    std::vector<CDXF3DFace> faces;
    std::string why;
    if (!CDXF3DFace::ReadBuffer(bytes.data(), bytes.size(), faces, &why))
    {
        if (error)
        {
            *error = why;
        }
        return {};
    }
    std::vector<std::vector<Vec3<double>>> corners;
    for (const auto& f : faces)
    {
        corners.push_back(f.GetPoints());
    }
    return corners;
}

Groups Face(const std::string& layer, const std::vector<Vec3<double>>& corners)
{
    Groups g{{0, "3DFACE"}, {8, layer}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        // A 3DFACE has four corners; a triangle repeats its last one as the fourth. At least one
        // corner is needed: for an empty list size() - 1 wraps around and the index runs out of
        // bounds.
        const Vec3<double>& p = corners[std::min(i, corners.size() - 1)];
        const int c = static_cast<int>(i);
        // Corner i uses codes 10 + i, 20 + i and 30 + i, so the second corner is written as 11, 21
        // and 31.
        g.insert(g.end(), {{10 + c, fmt::format("{}", p.x)}, {20 + c, fmt::format("{}", p.y)},
                           {30 + c, fmt::format("{}", p.z)}});
    }
    return g;
}

// The base is the point of the block that lands on the insertion point; a corner is placed by its
// offset from it.
Groups Block(const std::string& name, const Groups& entities, const Vec3<double>& base = {})
{
    Groups g{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, fmt::format("{}", base.x)},
             {20, fmt::format("{}", base.y)}, {30, fmt::format("{}", base.z)}};
    g.insert(g.end(), entities.begin(), entities.end());
    g.push_back({0, "ENDBLK"});
    return g;
}

// The placement holds optional groups: 10 to 30 the point, 41 to 43 the scales, 50 the angle in
// degrees, 70 and 71 the columns and rows, 44 and 45 their spacing. Without them the block is
// placed once, unchanged.
Groups Insert(const std::string& block, const Groups& placement = {})
{
    Groups g{{0, "INSERT"}, {8, "0"}, {2, block}};
    g.insert(g.end(), placement.begin(), placement.end());
    return g;
}

Groups Join(std::initializer_list<Groups> parts)
{
    Groups g;
    for (const auto& p : parts)
    {
        g.insert(g.end(), p.begin(), p.end());
    }
    return g;
}

// Every plan kind with the details the reader must get right.
const Groups kPlan = {
    {999, "a comment is no group"},
    {0, "LINE"}, {8, "Roads"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "+4"}, {21, " 5 "}, {31, "6.0"},
    // Closed, with a bulge that is not followed: vertices only, the first repeated at the end.
    {0, "LWPOLYLINE"}, {8, "Plots"}, {90, "3"}, {70, "1"}, {38, "2.5"},
    {10, "0"}, {20, "0"}, {42, "1.0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "3"},
    // Drawn from below (extrusion 0, 0, -1): x and the level turn over.
    {0, "CIRCLE"}, {8, "Wells"}, {10, "10"}, {20, "20"}, {30, "5"}, {40, "-1.5"}, {210, "0"}, {220, "0"},
    {230, "-1"},
    {0, "LWPOLYLINE"}, {8, "Below"}, {70, "0"}, {38, "2"}, {210, "0"}, {220, "0"}, {230, "-1"},
    {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"},
    // A flat polyline at its elevation; a spline frame point is skipped.
    {0, "POLYLINE"}, {8, "Kerbs"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "4"}, {70, "0"},
    {0, "VERTEX"}, {8, "Kerbs"}, {10, "0"}, {20, "0"}, {30, "0"},
    {0, "VERTEX"}, {8, "Kerbs"}, {10, "5"}, {20, "5"}, {30, "0"}, {70, "16"},
    {0, "VERTEX"}, {8, "Kerbs"}, {10, "1"}, {20, "0"}, {30, "0"},
    {0, "SEQEND"},
    // A polyface mesh is no line.
    {0, "POLYLINE"}, {8, "Mesh"}, {66, "1"}, {70, "64"},
    {0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "192"},
    {0, "VERTEX"}, {10, "1"}, {20, "0"}, {30, "0"}, {70, "192"},
    {0, "SEQEND"},
    // Kinds the import does not take.
    {0, "ARC"}, {8, "Arcs"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"},
    {0, "INSERT"}, {8, "Blocks"}, {2, "B"}, {10, "0"}, {20, "0"}, {30, "0"},
    {0, "TEXT"}, {8, "Notes"}, {1, "LINE"}, {10, "0"}, {20, "0"}, {30, "0"},
};

// What the plan must become. The circle drawn from below turns from (10, 20, 5) into (-10, 20, -5)
// and its radius of -1.5 into 1.5. The polyline "Below" at level 2 ends up at -2 with x negated.
// "Kerbs" takes its height of 4 from the polyline, since its vertices have 0, and loses the spline
// frame point (5, 5).
const char* const kPlanRead = "LINE Roads (1, 2, 3) (4, 5, 6)\n"
                              "POLYLINE Kerbs (0, 0, 4) (1, 0, 4)\n"
                              "LWPOLYLINE Plots closed at 2.5 (0, 0) (4, 0) (4, 3) (0, 0)\n"
                              "LWPOLYLINE Below at -2 (-1, 2) (-3, 4)\n"
                              "CIRCLE Wells r 1.5 (-10, 20, -5)\n";

} // namespace

TEST(DXFReader, PlanKindsFromTextAndBinaryFormsAlike)
{
    // Other sections (and a table) are read past whole.
    const Groups tables = Section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "Roads"}, {0, "ENDTAB"}});
    Groups drawing = Drawing(kPlan, {}, {{9, "$ACADVER"}, {1, "AC1015"}});
    // The header section is five groups long: SECTION, its name, the two version groups and
    // ENDSEC. A longer header would need another offset, or the tables would land inside it.
    drawing.insert(drawing.begin() + 5, tables.begin(), tables.end()); // after the header

    EXPECT_EQ(Imported(Text(drawing)), kPlanRead);
    EXPECT_EQ(Imported("\xEF\xBB\xBF" + Text(drawing)), kPlanRead) << "a byte-order mark";
    std::string crlf;
    for (char c : Text(drawing))
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(Imported(crlf), kPlanRead);
    EXPECT_EQ(Imported(Binary(drawing)), kPlanRead);
    EXPECT_EQ(Imported(Binary(drawing, false)), kPlanRead) << "one-byte group codes";
}

TEST(DXFReader, LayerNamesBecomeUtf8FromTheDrawingsCodePage)
{
    // Byte 80 is the euro sign in code page 1252, hence E2 82 AC. Without a code page the reader
    // falls back to 1252. From AC1021 on the text is UTF-8 already and must pass unchanged even
    // though a code page is named.
    const struct
    {
        const char* version;
        const char* codePage;
        std::string layer;
        const char* expected;
    } cases[] = {
        {"AC1015", "ANSI_1252", "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"AC1015", "", "Caf\xE9", "Caf\xC3\xA9"},
        {"AC1015", "ANSI_1251", "\xC4\xEE\xEC", "\xD0\x94\xD0\xBE\xD0\xBC"},
        {"AC1021", "ANSI_1252", "Caf\xC3\xA9", "Caf\xC3\xA9"},
    };
    for (const auto& c : cases)
    {
        Groups header{{9, "$ACADVER"}, {1, c.version}};
        // An empty entry leaves the variable out of the header altogether, instead of writing it
        // without a value.
        if (*c.codePage)
        {
            header.insert(header.end(), {{9, "$DWGCODEPAGE"}, {3, c.codePage}});
        }
        const Groups line{{0, "LINE"}, {8, c.layer}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};
        EXPECT_EQ(Imported(Text(Drawing(line, {}, header))), fmt::format("LINE {} (0, 0, 0) (1, 0, 0)\n", c.expected))
            << c.version << " " << c.codePage;
    }
}

TEST(DXFReader, DamagedDrawingsAreRefusedWithTheirReason)
{
    // The damaged texts are cut from this one by searching for known words, so a change to the
    // plan can move the cuts. "cut in a group" ends right after the code 0 that announces the
    // first light polyline; "no end marker" drops the last code line along with EOF.
    const std::string good = Text(Drawing(kPlan));
    // For the case of the binary heading the first 22 bytes are swapped for a heading that ends in
    // a bare LF, leaving the groups behind it intact.
    const std::string bin = Binary(Drawing(kPlan));
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"prose", "Dear reader,\nthis is a letter.\n", "line 1 (\"Dear reader,\") is not a group code"},
        {"no section", "0\nLINE\n0\nEOF\n", "does not begin with a section"},
        {"cut in a group", good.substr(0, good.find("LWPOLYLINE") - 1), "inside a group"},
        {"no end marker", good.substr(0, good.rfind("EOF") - 4), "cut short"},
        {"bad number", [&] {
             std::string s = good;
             s.replace(s.find("\n+4\n"), 4, "\n4,5\n");
             return s;
         }(), "group 11 on line"},
        {"NUL", [&] {
             std::string s = good;
             s.replace(s.find("Roads"), 5, std::string("Ro\0ds", 5));
             return s;
         }(), "NUL byte"},
        {"binary cut", bin.substr(0, bin.size() / 2), "cut short"},
        {"binary heading", "AutoCAD Binary DXF\n" + bin.substr(22), "binary heading"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        // rfind with position 0 matches at the very start alone, so this asks whether the text
        // begins with "refused".
        EXPECT_EQ(Imported(c.bytes, &error).rfind("refused", 0), 0u) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(Faces(c.bytes, &error).empty()) << c.name;
    }
}

// Drawings that made the old reader loop for minutes. Each ends with an answer, and a refusal
// says why.
TEST(DXFReader, DrawingsThatOnceHeldTheProgramEndWithAnAnswer)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TVDATA_DXF_REGRESSIONS))
    {
        // The folder holds other drawings as well, such as the one of the hostile faces below;
        // those are passed over.
        if (entry.path().filename().string().rfind("dxf-hang-", 0) != 0)
        {
            continue;
        }
        ++seen;
        CDXFData d;
        std::string error;
        // Either answer will do, but a refusal must give a reason and leave no entities behind.
        if (!d.Import(entry.path(), CUnit(), {}, &error))
        {
            EXPECT_FALSE(error.empty()) << entry.path();
            EXPECT_TRUE(d.IsEmpty()) << entry.path();
        }
        std::vector<CDXF3DFace> faces;
        std::string faceError;
        if (!CDXF3DFace::ReadFile(entry.path(), faces, &faceError))
        {
            EXPECT_FALSE(faceError.empty()) << entry.path();
            EXPECT_TRUE(faces.empty()) << entry.path();
        }
    }
    // Without the count, a missing or renamed set of drawings would pass with nothing checked.
    EXPECT_EQ(seen, 5);
}

TEST(DXFReader, BlocksArePlacedFaceByFace)
{
    const Groups unit = Face("0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The order of steps is base, scale, turn, move. In the first case the corner (2, 1, 0) less
    // the base is (1, 0, 0), scaled (2, 0, 0), turned a quarter (0, 2, 0) and moved (10, 2, 0).
    // The spacing of an array turns with it: in the third case the next column, 10 along x, lies
    // 10 further along y, and the next row, 5 along y, lies at x = 95.
    const struct
    {
        const char* name;
        Groups blocks;
        Groups entities;
        std::vector<std::vector<Vec3<double>>> expected;
    } cases[] = {
        {"scaled, turned and moved; based at (1, 1, 0)",
         Block("B", Face("0", {{1, 1, 0}, {2, 1, 0}, {1, 1, 1}}), {1, 1, 0}),
         Insert("B", {{10, "10"}, {20, "0"}, {30, "0"}, {41, "2"}, {42, "3"}, {43, "4"}, {50, "90"}}),
         {{{10, 0, 0}, {10, 2, 0}, {10, 0, 4}}}},
        {"an array insert of 2 columns and 2 rows",
         Block("B", unit),
         Insert("B", {{70, "2"}, {71, "2"}, {44, "10"}, {45, "5"}}),
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
          {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}},
          {{0, 5, 0}, {1, 5, 0}, {0, 6, 0}},
          {{10, 5, 0}, {11, 5, 0}, {10, 6, 0}}}},
        {"an array insert of 3 columns and 2 rows, turned a quarter and moved: rows outside, columns inside",
         Block("B", unit),
         Insert("B", {{10, "100"}, {20, "0"}, {30, "0"}, {50, "90"}, {70, "3"}, {71, "2"}, {44, "10"}, {45, "5"}}),
         {{{100, 0, 0}, {100, 1, 0}, {99, 0, 0}},
          {{100, 10, 0}, {100, 11, 0}, {99, 10, 0}},
          {{100, 20, 0}, {100, 21, 0}, {99, 20, 0}},
          {{95, 0, 0}, {95, 1, 0}, {94, 0, 0}},
          {{95, 10, 0}, {95, 11, 0}, {94, 10, 0}},
          {{95, 20, 0}, {95, 21, 0}, {94, 20, 0}}}},
        {"nested: the outer insert moves the inner block's copy too, names match in any case",
         Join({Block("INNER", unit), Block("Outer", Join({unit, Insert("inner", {{10, "0"}, {20, "0"}, {30, "7"}})}))}),
         Insert("OUTER", {{10, "100"}, {20, "0"}, {30, "0"}}),
         {{{100, 0, 0}, {101, 0, 0}, {100, 1, 0}}, {{100, 0, 7}, {101, 0, 7}, {100, 1, 7}}}},
        {"a block the drawing lacks and one without faces place nothing",
         Block("EMPTY", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
         Join({Insert("MISSING"), Insert("EMPTY", {{70, "30000"}, {71, "30000"}}), unit}),
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}},
    };
    for (const auto& c : cases)
    {
        std::string error;
        const auto faces = Faces(Text(Drawing(c.entities, c.blocks)), &error);
        // The sizes are asserted before indexing. Faces are compared by position, so their order
        // counts as well.
        ASSERT_EQ(faces.size(), c.expected.size()) << c.name << ": " << error;
        for (std::size_t i = 0; i < faces.size(); ++i)
        {
            ASSERT_EQ(faces[i].size(), c.expected[i].size()) << c.name;
            for (std::size_t k = 0; k < faces[i].size(); ++k)
            {
                // A quarter turn goes through sine and cosine, which are not exact in floating
                // point, hence the tolerance.
                EXPECT_NEAR(faces[i][k].x, c.expected[i][k].x, 1e-9) << c.name << " face " << i << " corner " << k;
                EXPECT_NEAR(faces[i][k].y, c.expected[i][k].y, 1e-9) << c.name << " face " << i << " corner " << k;
                EXPECT_NEAR(faces[i][k].z, c.expected[i][k].z, 1e-9) << c.name << " face " << i << " corner " << k;
            }
        }
    }
}

TEST(DXFReader, BlocksThatCannotBePlacedAreRefused)
{
    const Groups unit = Face("0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Each block inserts the next one as a 100 x 100 array: 10^4 more faces per level.
    Groups multiplying = Block("L5", unit);
    // Built from the inside out: L0 inserts L1, and so on down to L5 with its one face. Five
    // levels of 10^4 make 10^20 placements, more than a 64-bit integer can count, so multiplying
    // them out without a limit would overflow.
    for (int level = 4; level >= 0; --level)
    {
        const Groups next = Block(fmt::format("L{}", level),
                                  Insert(fmt::format("L{}", level + 1), {{70, "100"}, {71, "100"}}));
        multiplying.insert(multiplying.end(), next.begin(), next.end());
    }
    // D0 holds the face and each further block inserts the one before it, which makes a chain of
    // kMaxBlockDepth + 1 blocks under the insert in the drawing.
    Groups deep = Block("D0", unit);
    for (int level = 1; level <= Dxf::kMaxBlockDepth; ++level)
    {
        const Groups next = Block(fmt::format("D{}", level), Insert(fmt::format("D{}", level - 1)));
        deep.insert(deep.end(), next.begin(), next.end());
    }
    // A inserts B, which inserts "a" in lower case: the circle shows only if block names are
    // compared without regard to case.
    const struct
    {
        const char* name;
        Groups blocks;
        Groups entities;
        const char* reason;
    } cases[] = {
        {"inserts itself", Join({Block("A", Insert("B")), Block("B", Join({unit, Insert("a")}))}), Insert("A"),
         "inserted within itself"},
        {"multiplies past the limit", multiplying, Insert("L0"), "more than 10000000 corners"},
        {"nests too deep", deep, Insert(fmt::format("D{}", Dxf::kMaxBlockDepth)), "deep"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_TRUE(Faces(Text(Drawing(c.entities, c.blocks)), &error).empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Inserts may place at most Dxf::kMaxCopiedFaces faces beyond those the drawing holds: one face
// in a block inserted as a 101 x 9901 array is one copy short of the bound past it, and one more
// insert of it goes over. The refusal comes before anything is placed.
TEST(DXFReader, InsertsCopyFacesUpToTheBoundAndNoFurther)
{
    // Ties the array to the limit: 101 x 9901 is 1000001 placements, and as the drawing holds one
    // face itself, exactly 1000000 of them are copies. If the limit changes, this stops the build
    // until the array is adapted.
    static_assert(101 * 9901 == Dxf::kMaxCopiedFaces + 1);
    const Groups blocks = Block("B", Face("0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    const Groups array = Insert("B", {{70, "101"}, {71, "9901"}, {44, "2"}, {45, "3"}});

    const std::string atBound = Text(Drawing(array, blocks));
    std::vector<CDXF3DFace> faces;
    std::string error;
    ASSERT_TRUE(CDXF3DFace::ReadBuffer(atBound.data(), atBound.size(), faces, &error)) << error;
    ASSERT_EQ(faces.size(), static_cast<std::size_t>(Dxf::kMaxCopiedFaces + 1));
    // The last face has its first corner at 100 columns of 2 and 9900 rows of 3, so at (200,
    // 29700). It is last because rows are the outer loop and columns the inner one.
    const Vec3<double> last = faces.back().GetPoints().front();
    EXPECT_EQ(last, Vec3<double>(200, 29700, 0)) << "column 100, row 9900";

    const std::string past = Text(Drawing(Join({array, Insert("B")}), blocks));
    // Starts with one face of its own, so the check can tell that a refusal leaves the caller's
    // list as it was.
    std::vector<CDXF3DFace> kept(1);
    EXPECT_FALSE(CDXF3DFace::ReadBuffer(past.data(), past.size(), kept, &error));
    EXPECT_EQ(kept.size(), 1u) << "nothing appended";
    EXPECT_EQ(error, "The drawing's inserts copy its faces more than 1000000 times: they place 1000002 faces where "
                     "the drawing holds 1.");
}

// The drawing that inserts one face as a 1580 x 1580 array: 277 bytes that asked for 2.5 million
// faces (just under the corner limit) and took seconds and a gigabyte. Refused, naming the file.
TEST(DXFReader, ATinyDrawingThatAsksForMillionsOfFacesIsRefused)
{
    const std::filesystem::path path = std::filesystem::path(TVDATA_DXF_REGRESSIONS) / "hostile-faces-1.dxf";
    std::vector<CDXF3DFace> faces;
    std::string error;
    EXPECT_FALSE(CDXF3DFace::ReadFile(path, faces, &error));
    EXPECT_TRUE(faces.empty());
    // ReadFile puts the path in front of the message, which ReadBuffer, having no file, does not.
    // 1580 x 1580 gives the 2496400 in the text.
    EXPECT_EQ(error, path.string() + ": The drawing's inserts copy its faces more than 1000000 times: they place "
                                     "2496400 faces where the drawing holds 1.");
}

// A drawing file is taken in pieces: groups that straddle a piece's end, in text and in
// binary, read as the same bytes held whole do.
TEST(DXFReader, FilesOfManyPiecesReadAsTheirBytesHeldWhole)
{
    Groups many;
    // Enough repeats for at least 9 MiB of text. The binary form differs in length, so the size is
    // asserted for each form below.
    const std::size_t copies = (std::size_t{9} << 20) / Text(kPlan).size() + 1;
    for (std::size_t i = 0; i < copies; ++i)
    {
        many.insert(many.end(), kPlan.begin(), kPlan.end());
    }
    for (const std::string& bytes : {Text(Drawing(many)), Binary(Drawing(many))})
    {
        ASSERT_GT(bytes.size(), std::size_t{8} << 20);
        CDXFData whole;
        std::string error;
        // The reference reads the bytes from memory, while Imported sends the same bytes through a
        // file; equal descriptions mean that no group was lost or split between pieces.
        ASSERT_TRUE(whole.ImportBytes(bytes, CUnit(), {}, &error)) << error;
        EXPECT_EQ(Imported(bytes), Describe(whole));
    }
}

// A file larger than the limit is refused before it is read; one whose fault lies in its first
// piece ends there, naming the line, however large it is. Neither costs more memory than a
// piece or two (a child process measures its own peak).
TEST(DXFReader, LargeFilesEndAtTheirFirstFaultInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory counts in the peak this test bounds";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // This check is nested because a preprocessor without __has_feature could not parse the call
    // in the same condition that asks whether it exists.
    GTEST_SKIP() << "the sanitizer's shadow memory counts in the peak this test bounds";
#endif
#endif
    const auto dir = std::filesystem::temp_directory_path() / ("tvdata_dxf_large_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct SCase
    {
        const char* name;
        // The bytes the file begins with; the fault to be found lies in them or right after them.
        std::string start;
        // The length the file is stretched to after writing, or 0 to leave it as written.
        std::uint64_t size;
        // The message of the plan import, compared in full. The face reader must give the same one
        // with the path in front.
        std::string error;
    } cases[] = {
        {"2 GB.dxf", "0\nSECTION\n", std::uint64_t{2} << 30, "The file is larger than 1 GB, the most a drawing may take."},
        {"a hole.dxf", "0\nSECTION\n", Dxf::kMaxFileBytes, "The file is not a DXF drawing: line 3 is longer than 1 MB."},
        {"a NUL byte.dxf", "0\nSECTION\n2\nENTI" + std::string(1, '\0') + "TIES\n", Dxf::kMaxFileBytes,
         "The file is not a DXF drawing: line 4 holds a NUL byte."},
        {"a long line.dxf", "0\nSECTION\n2\n" + std::string(Dxf::kMaxLineBytes + 1, 'A') + "\n0\nEOF\n", 0,
         "The file is not a DXF drawing: line 4 is longer than 1 MB."},
        {"a long binary text.dxf", Binary({{0, "SECTION"}, {2, std::string(Dxf::kMaxLineBytes + 1, 'A')}}), 0,
         "The file is not a DXF drawing: the text at byte 34 is longer than 1 MB."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is stretched.
        std::ofstream(path, std::ios::binary) << c.start;
        if (c.size > 0)
        {
            // Lengthening a file this way reads back as zeros, and on common file systems it takes
            // up hardly any disk space.
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
        }
        // Runs in the child process and reports through its exit code: 1 if a reader accepted the
        // file, 2 or 3 if the plan's or the faces' message differs, 4 if the peak memory was too
        // high, 0 if it all holds.
        const auto refused = [&]
        {
            CDXFData plan;
            std::string planError;
            const bool planRead = plan.Import(path, CUnit(), {}, &planError);
            std::vector<CDXF3DFace> faces;
            std::string facesError;
            const bool facesRead = CDXF3DFace::ReadFile(path, faces, &facesError);
            rusage use{};
            ::getrusage(RUSAGE_SELF, &use);
            // Linux gives ru_maxrss in kilobytes, so the bound is 200 MB, well below the size of
            // the stretched files. _Exit ends the child at once, without running the test
            // program's exit handlers.
            std::_Exit(planRead || facesRead                                   ? 1
                       : planError != c.error                                  ? 2
                       : facesError != path.string() + ": " + c.error          ? 3
                       : use.ru_maxrss > 200 * 1024                            ? 4
                                                                               : 0);
        };
        EXPECT_EXIT(refused(), ::testing::ExitedWithCode(0), "");
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(dir);
}
