/*
 * Turns LandXML text or DXF faces into triangle meshes appended to m_meshes, and derives bounds,
 * centre, scale and vertex lists from them. An XML import collects its surfaces in a local list
 * that joins m_meshes only after the whole document has been read, so a refused file changes
 * nothing. Missing or unreadable coordinates travel on as NaN until the faces that use them are
 * dropped. Passes over many faces find corners through PointIndex, which points into the mesh's
 * own map. Both imports refresh the bounds and set m_bBoundsValid; the centre and radius getters
 * recompute only when that flag is false.
 */
#include "pellar/core/geometry/LandXMLData.h"

#include "pellar/core/geometry/GeometryPrompts.h"
#include "pellar/core/geometry/TextUtf.h"
#include "tvdata/model/DXF3DFace.h"
#include "tvutil/util/RegularFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace Pellar
{

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Thrown by the limit checks inside ReadSurfaces and caught in ReadXmlBuffer, which reports it
// like a document that does not parse.
class RefusedFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The next blank-separated word of `text`, consumed.
std::string_view NextWord(std::string_view& text)
{
    std::size_t b = 0;
    while (b < text.size() && IsSpace(text[b]))
    {
        ++b;
    }
    std::size_t e = b;
    while (e < text.size() && !IsSpace(text[e]))
    {
        ++e;
    }
    const std::string_view word = text.substr(b, e - b);
    // The blank after the word stays in the text and is skipped by the next call. At the end of
    // the text the word comes back empty, which ParseWord rejects.
    text.remove_prefix(e);
    return word;
}

// A whole word as a number in the C locale. A leading "+" is allowed, as XML Schema numbers
// and stream extraction allow it.
template <class T>
bool ParseWord(std::string_view word, T& value)
{
    // std::from_chars does not accept a leading plus, so it is taken off first. "+-5" keeps its
    // plus and therefore fails.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
    {
        word.remove_prefix(1);
    }
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check rejects words such as "12abc". For doubles, "inf" and "nan" do parse, so a
    // value that passes here may still not be finite.
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

// Up to three numbers of an element's text, as reading stops at the first word that is not
// one: what is missing stays NaN.
std::array<double, 3> ThreeNumbers(std::string_view text)
{
    // Starting from NaN lets a short text show up later: "1 2 x" gives {1, 2, NaN}, and a face
    // using that point is then dropped.
    std::array<double, 3> v{kNaN, kNaN, kNaN};
    for (double& value : v)
    {
        double d = kNaN;
        if (!ParseWord(NextWord(text), d))
        {
            break;
        }
        value = d;
    }
    return v;
}

// Three point ids; false when the text does not start with three integers.
bool ThreeIds(std::string_view text, std::array<int, 3>& face)
{
    for (int& id : face)
    {
        // Words after the third are not looked at. On failure the face may be partly overwritten,
        // so the caller uses it only when the result is true.
        if (!ParseWord(NextWord(text), id))
        {
            return false;
        }
    }
    return true;
}

// The point id from the leading digits of the attribute (after blanks and a sign); 0 when
// there are none.
int LeadingId(const char* text)
{
    std::string_view s(text);
    while (!s.empty() && IsSpace(s.front()))
    {
        s.remove_prefix(1);
    }
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
    {
        s.remove_prefix(1);
    }
    int id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    // Unlike ParseWord this does not ask where the digits end: "12a" gives 12, "P7" gives 0, and a
    // number too large for int also gives 0.
    return ec == std::errc() ? id : 0;
}

bool Finite(const Vec3<double>& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void CheckCoordinate(const Vec3<double>& p)
{
    for (double v : {p.x, p.y, p.z})
    {
        // NaN and infinity pass here, because they cost only the faces that use them; a finite
        // value beyond the limit refuses the whole file.
        if (std::isfinite(v) && std::abs(v) > LandXMLData::kMaxCoordinate)
        {
            throw RefusedFile("coordinate beyond the limit");
        }
    }
}

// Plan and level ranges, from 1e20 and -1e20. A NaN never wins a comparison, so it leaves
// them as they are.
struct SRanges
{
    std::array<double, 3> min{1e20, 1e20, 1e20};
    std::array<double, 3> max{-1e20, -1e20, -1e20};

    void Add(const Vec3<double>& p)
    {
        const std::array<double, 3> v{p.x, p.y, p.z};
        for (std::size_t a = 0; a < 3; ++a)
        {
            if (v[a] < min[a]) min[a] = v[a];
            if (v[a] > max[a]) max[a] = v[a];
        }
    }

    // Merging a range that received no points changes nothing, since its starting values can never
    // win against the ones held here.
    void Add(const SRanges& o)
    {
        for (std::size_t a = 0; a < 3; ++a)
        {
            if (o.min[a] < min[a]) min[a] = o.min[a];
            if (o.max[a] > max[a]) max[a] = o.max[a];
        }
    }
};

// The ranges of the corners of a surface's faces: points no face uses do not count.
void AddFaceCorners(const LandXMLData::ImportedMesh& mesh, SRanges& ranges)
{
    const LandXMLData::PointIndex index(mesh.points);
    for (const auto& face : mesh.faces)
    {
        for (int id : face)
        {
            // A corner shared by several faces is added several times, which does not alter a
            // minimum or maximum.
            if (const Vec3<double>* p = index.Find(id))
            {
                ranges.Add(*p);
            }
        }
    }
}

void SetBounds(LandXMLData& data, const SRanges& r)
{
    data.m_dMinX = r.min[0];
    data.m_dMinY = r.min[1];
    data.m_dMinZ = r.min[2];
    data.m_dMaxX = r.max[0];
    data.m_dMaxY = r.max[1];
    data.m_dMaxZ = r.max[2];
    data.m_dSizeX = data.m_dMaxX - data.m_dMinX;
    data.m_dSizeY = data.m_dMaxY - data.m_dMinY;
    data.m_dSizeZ = data.m_dMaxZ - data.m_dMinZ;
    // From here on the getters trust the stored values, so code that changes m_meshes must call
    // CalculateBounds again or clear this flag.
    data.m_bBoundsValid = true;
}

// Keeps the faces whose corners all exist and are finite.
void DropUnusableFaces(LandXMLData::ImportedMesh& mesh)
{
    const LandXMLData::PointIndex index(mesh.points);
    std::array<const Vec3<double>*, 3> corners{};
    // Only the result of Corners matters here; the pointers it fills in are scratch. The index
    // stays valid because faces are erased, not points.
    std::erase_if(mesh.faces, [&](const std::array<int, 3>& f) { return !index.Corners(f, corners); });
}

std::vector<LandXMLData::ImportedMesh> ReadSurfaces(const pugi::xml_document& doc)
{
    std::vector<LandXMLData::ImportedMesh> meshes;
    // Counted over all surfaces, so the limit applies to the file: 3,333,333 faces pass, and one
    // more makes 10,000,002 corners and refuses it.
    std::size_t corners = 0;
    const pugi::xpath_node_set definitions = doc.select_nodes("/LandXML/Surfaces/Surface/Definition[@surfType=\"TIN\"]");
    for (const pugi::xpath_node& selected : definitions)
    {
        const pugi::xml_node definition = selected.node();
        LandXMLData::ImportedMesh mesh;
        mesh.name = Utf::Clean8(definition.parent().attribute("name").value());
        for (const pugi::xpath_node& pn : definition.select_nodes("Pnts/P"))
        {
            const int id = LeadingId(pn.node().attribute("id").value());
            const std::array<double, 3> v = ThreeNumbers(pn.node().child_value());
            // The second number is negated: "10 20 5" is stored as (10, -20, 5). Anything compared
            // with these points or written back has to allow for the mirrored y.
            const Vec3<double> p(v[0], -v[1], v[2]);
            CheckCoordinate(p);
            // emplace keeps the first point of an id and ignores later ones with the same id.
            mesh.points.emplace(id, p);
        }
        for (const pugi::xpath_node& fn : definition.select_nodes("Faces/F"))
        {
            std::array<int, 3> face{};
            if (ThreeIds(fn.node().child_value(), face))
            {
                corners += 3;
                if (corners > LandXMLData::kMaxCorners)
                {
                    throw RefusedFile("too many corners");
                }
                mesh.faces.push_back(face);
            }
        }
        DropUnusableFaces(mesh);
        // Leaving out surfaces without faces is what lets ReadXmlBuffer take an empty list to mean
        // that no usable TIN was found.
        if (!mesh.faces.empty())
        {
            meshes.push_back(std::move(mesh));
        }
    }
    return meshes;
}

} // namespace

void LandXMLData::Tell(const char* text, bool quiet)
{
    if (!quiet && GeometryPrompts().message)
    {
        GeometryPrompts().message(text);
    }
}

// Searches the map directly, which suits a single face; PointIndex::Corners applies the same test
// without a tree search when the ids are dense.
bool LandXMLData::FaceUsable(const ImportedMesh& mesh, const std::array<int, 3>& face)
{
    for (int id : face)
    {
        const auto it = mesh.points.find(id);
        if (it == mesh.points.end() || !Finite(it->second))
        {
            return false;
        }
    }
    return true;
}

LandXMLData::PointIndex::PointIndex(const std::map<int, Vec3<double>>& points) : m_points(&points)
{
    if (points.empty())
    {
        return;
    }
    m_first = points.begin()->first;
    // Computed in long long because the distance between two int ids can exceed the range of int.
    const long long span = static_cast<long long>(points.rbegin()->first) - m_first + 1;
    // A table a few times the points at most: past that the ids are too scattered to be worth it.
    if (span > 2 * static_cast<long long>(points.size()) + 64)
    {
        // With 100 points the span may reach 2 * 100 + 64 = 264; from 265 on the table stays empty
        // and Find searches the map.
        return;
    }
    // Slots of unused ids stay null, so Find gives the same answer for a gap in the table as for
    // an id absent from the map.
    m_table.assign(static_cast<std::size_t>(span), nullptr);
    for (const auto& [id, p] : points)
    {
        m_table[static_cast<std::size_t>(id - m_first)] = &p;
    }
}

const Vec3<double>* LandXMLData::PointIndex::Find(int id) const
{
    if (!m_table.empty())
    {
        const long long at = id - m_first;
        return at >= 0 && at < static_cast<long long>(m_table.size()) ? m_table[static_cast<std::size_t>(at)] : nullptr;
    }
    const auto it = m_points->find(id);
    return it == m_points->end() ? nullptr : &it->second;
}

// When this returns false, the array may hold some corners already, or a pointer to a point that
// is not finite; use it only after true.
bool LandXMLData::PointIndex::Corners(const std::array<int, 3>& face, std::array<const Vec3<double>*, 3>& corners) const
{
    for (std::size_t k = 0; k < 3; ++k)
    {
        corners[k] = Find(face[k]);
        if (!corners[k] || !Finite(*corners[k]))
        {
            return false;
        }
    }
    return true;
}

bool LandXMLData::ReadXmlBuffer(const void* data, std::size_t size, bool quiet)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
    {
        Tell(kUnableToParseXml, quiet);
        return false;
    }
    std::vector<ImportedMesh> read;
    try
    {
        read = ReadSurfaces(doc);
    }
    catch (const RefusedFile&)
    {
        Tell(kUnableToParseXml, quiet);
        return false;
    }
    catch (const pugi::xpath_exception&)
    {
        Tell(kUnableToParseXml, quiet);
        return false;
    }
    catch (const std::bad_alloc&)
    {
        Tell(kUnableToParseXml, quiet);
        return false;
    }
    if (read.empty())
    {
        Tell(kNoTinSurface, quiet);
        return false;
    }
    m_meshes.insert(m_meshes.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    // Needed even when bounds exist already: the flag may still be set from an earlier import, and
    // the getters would then keep the old ranges.
    CalculateBounds();
    return true;
}

bool LandXMLData::ReadXmlFile(const std::filesystem::path& path, bool quiet)
{
    std::string bytes;
    Tarvex::Util::SFileReadFailure failure;
    if (!Tarvex::Util::ReadRegularFile(path, bytes, &failure))
    {
        // The file reader's own text is shown only when the path is not a regular file; other read
        // failures get the general message.
        Tell(failure.NotRegular() ? failure.text.c_str() : kUnableToParseXml, quiet);
        return false;
    }
    return ReadXmlBuffer(bytes.data(), bytes.size(), quiet);
}

bool LandXMLData::ReadDxfData(const std::string& name, const std::vector<Tarvex::Data::CDXF3DFace>& faces)
{
    ImportedMesh mesh;
    mesh.name = name;
    mesh.faces.reserve(faces.size());
    SRanges read;
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
        const auto& corners = faces[f].GetPoints();
        // The bound on f keeps the ids within int: the largest f allowed is 715,827,881, whose
        // last id is 2,147,483,645.
        if (corners.size() < 3 || f > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3 - 1))
        {
            continue;
        }
        if (!Finite(corners[0]) || !Finite(corners[1]) || !Finite(corners[2]))
        {
            continue;
        }
        // Ids follow the position in the input, not the number of faces kept, so a skipped face
        // leaves a gap: faces 0 and 2 give ids 0 to 2 and 6 to 8.
        const int i = static_cast<int>(3 * f);
        // Swapping the last two corners reverses the winding and so turns the face normal round.
        // The points themselves are stored unchanged, without the negated y of ReadSurfaces.
        mesh.faces.push_back({i, i + 2, i + 1});
        // The ids only grow: each point goes in at the end of the map, with no search.
        for (int k = 0; k < 3; ++k)
        {
            mesh.points.emplace_hint(mesh.points.end(), i + k, corners[static_cast<std::size_t>(k)]);
            read.Add(corners[static_cast<std::size_t>(k)]);
        }
    }
    if (mesh.faces.empty())
    {
        return false;
    }
    m_meshes.push_back(std::move(mesh));
    // The bounds of every surface, as CalculateBounds finds them; every point of the new one is a
    // corner of one of its faces, so its ranges are those of the corners as read.
    SRanges all;
    // Stops before the last mesh, the one just appended, because its ranges are already in `read`.
    for (std::size_t m = 0; m + 1 < m_meshes.size(); ++m)
    {
        AddFaceCorners(m_meshes[m], all);
    }
    all.Add(read);
    SetBounds(*this, all);
    return true;
}

// Starts again from empty ranges whatever the flag says, and goes through the faces of every mesh,
// so its cost grows with all the data held.
void LandXMLData::CalculateBounds()
{
    SRanges all;
    for (const ImportedMesh& mesh : m_meshes)
    {
        AddFaceCorners(mesh, all);
    }
    SetBounds(*this, all);
}

glm::vec3 LandXMLData::GetWorldCentre()
{
    if (!m_bBoundsValid)
    {
        CalculateBounds();
    }
    // The middle is worked out in double and only the result is narrowed to float.
    return {static_cast<float>(m_dMinX + (m_dMaxX - m_dMinX) * 0.5), static_cast<float>(m_dMinY + (m_dMaxY - m_dMinY) * 0.5),
            static_cast<float>(m_dMinZ + (m_dMaxZ - m_dMinZ) * 0.5)};
}

float LandXMLData::GetWorldRadius()
{
    if (!m_bBoundsValid)
    {
        CalculateBounds();
    }
    // Half of the longer plan side, not the distance to a corner, and levels do not count: 300 by
    // 100 gives 150.
    return std::max(static_cast<float>((m_dMaxX - m_dMinX) * 0.5), static_cast<float>((m_dMaxY - m_dMinY) * 0.5));
}

float LandXMLData::SuggestScale()
{
    // A radius of 150 is drawn as 15 and one of 250 as 2.5, since exactly 250 already takes the
    // smaller scale.
    return GetWorldRadius() < 250.0f ? 0.1f : 0.01f;
}

std::vector<glm::vec3> LandXMLData::GraphicsVertices(const std::map<int, Vec3<double>>& points,
                                                     const std::vector<std::array<int, 3>>& faces,
                                                     const glm::vec3& offset, const glm::vec3& scale,
                                                     const std::array<int, 3>& order, bool lines, bool open)
{
    static constexpr int kTriangle[] = {0, 1, 2};
    static constexpr int kClosed[] = {0, 1, 1, 2, 2, 0};
    static constexpr int kOpen[] = {0, 1, 1, 2};
    // These entries pick positions in `order`, which in turn picks the corners. With order {0, 2,
    // 1}, closed lines run 0-2, 2-1, 1-0. `open` has no effect on triangles.
    const int* positions = !lines ? kTriangle : open ? kOpen : kClosed;
    const std::size_t count = !lines ? 3 : open ? 4 : 6;
    for (int o : order)
    {
        if (o < 0 || o > 2)
        {
            // A bad entry gives an empty list before it can be used to index the three corners.
            return {};
        }
    }
    std::vector<glm::vec3> vertices;
    vertices.reserve(faces.size() * count);
    const PointIndex index(points);
    for (const auto& face : faces)
    {
        std::array<const Vec3<double>*, 3> corner{};
        if (!index.Corners(face, corner))
        {
            continue;
        }
        for (std::size_t p = 0; p < count; ++p)
        {
            const Vec3<double>& c = *corner[static_cast<std::size_t>(order[static_cast<std::size_t>(positions[p])])];
            vertices.emplace_back((static_cast<float>(c.x) - offset.x) * scale.x, (static_cast<float>(c.y) - offset.y) * scale.y,
                                  (static_cast<float>(c.z) - offset.z) * scale.z);
        }
    }
    return vertices;
}

} // namespace Pellar
