/*
 * Evaluates a ground-movement surface z(x, y) from data points, by the base class polynomial or by
 * linear interpolation over a Delaunay triangulation. Triangulate() copies the points into
 * triangles and then builds a grid of cells, which LinearInterpolation() uses to test just the
 * triangles near a query. Both are derived data, so they show changed points once Triangulate()
 * has run again. A surface-only curve first gets a value from x alone, and a triangle that holds
 * the point replaces it. The remaining code builds titles and unique names, pairs the standard
 * curves, and stores curves in JSON or in versioned binary records.
 */
#include "groundelcal/sources/curves/GMCurve.h"

#include "groundelcal/sources/SourceNames.h"
#include "tvdata/fileio/DataFile.h"
#include "tvutil/geometry/Delaunay.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/strings/TextTables.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::Data::CSurfacePolynomial;
using Tarvex::FileIO::CDataFile;
using Tarvex::GeoGlobal::EDirection;

namespace
{


// Axis titles of the curve charts, by string resource; the texts serve where the resources
// hold none.
struct STitle
{
    unsigned id;
    const char* text;
};
// The first index is 0 for horizontal and 1 for vertical movement, and the second is the x, y or z
// axis. Each text holds one %s, which takes the axis suffix.
constexpr STitle kTitles[2][3] = {
    {{3630, "Distance from wall / wall depth or max. excavation depth%s"},
     {3631, "Depth / wall depth or max. excavation depth%s"},
     {3632, "Horizontal movement / wall depth or max. excavation depth%s"}},
    {{3633, "Distance from wall / wall depth or max. excavation depth%s"},
     {3634, "Depth / wall depth or max. excavation depth%s"},
     {3635, "Settlement / wall depth or max. excavation depth%s"}},
};

std::string Title(EDirection direction, int axis, const char* argument)
{
    const STitle& title = kTitles[direction == Tarvex::GeoGlobal::VERTICAL ? 1 : 0][axis];
    std::string format = ServeString(title.id);
    if (format.empty())
    {
        format = title.text;
    }
    // The resource text itself serves as the format, so it may ask for no more than this one
    // string argument. With the fallback texts, the vertical y axis reads "Depth / wall depth or
    // max. excavation depth (y)".
    return fmt::sprintf(format, argument);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal reads as many characters from b as a holds. The
    // casts matter too: std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char c1, char c2) {
                                                  return std::tolower(static_cast<unsigned char>(c1)) ==
                                                         std::tolower(static_cast<unsigned char>(c2));
                                              });
}

const char* DirectionText(EDirection direction)
{
    return Tarvex::Strings::kDirectionStrings[direction == Tarvex::GeoGlobal::VERTICAL ? 1 : 0];
}

const char* MethodText(CGMCurve::EInterpolationMethod method)
{
    return Tarvex::Strings::kInterpolationMethodStrings[method == CGMCurve::LINEAR ? 0 : 1];
}

// Mean z of a group of points.
double MeanZ(const std::vector<const Vec3<double>*>& group)
{
    double sum = 0.0;
    for (const Vec3<double>* p : group)
    {
        sum += p->z;
    }
    // The group must not be empty, or this divides by zero; the callers test for that first.
    return sum / static_cast<double>(group.size());
}

} // namespace

const std::array<const char*, 2> CGMCurve::DIRECTION_STRINGS = Tarvex::Strings::kDirectionStrings;
const std::array<const char*, 2> CGMCurve::INTERPOLATION_METHOD_STRINGS =
    Tarvex::Strings::kInterpolationMethodStrings;
const std::array<const char*, CGMCurve::NUM_STD_HORZ_CURVES> CGMCurve::STD_HORZ_GM_CURVE_NAMES =
    Tarvex::Strings::kStdHorzGMCurveNames;
const std::array<const char*, CGMCurve::NUM_STD_VERT_CURVES> CGMCurve::STD_VERT_GM_CURVE_NAMES =
    Tarvex::Strings::kStdVertGMCurveNames;

// The two flags are created with their storage labels, which is why Write() and Read() can hand
// them to the file without naming them.
CGMCurve::CGMCurve(bool editable, EDirection direction, EInterpolationMethod method, const std::string& name)
    : m_eInterpolationMethod(method), m_bEditable(Names::GMCurve::kEditableLabel, editable),
      m_bSurfaceOnly(Names::GMCurve::kSurfaceOnlyLabel, false), m_eDirection(direction)
{
    SetName(name);
}

CGMCurve::~CGMCurve() = default;

// The triangles and cells are left out because they are derived from the points, so a curve equals
// its copy whether or not either has been triangulated.
bool CGMCurve::operator==(const CGMCurve& other) const
{
    return CSurfacePolynomial::operator==(other) && m_eInterpolationMethod == other.m_eInterpolationMethod &&
           m_bEditable == other.m_bEditable && m_bSurfaceOnly == other.m_bSurfaceOnly &&
           m_eDirection == other.m_eDirection;
}

// Letter case is ignored, so "Wall A" counts as taken when the map holds "wall a".
bool CGMCurve::NameExists(const std::string& name, const std::map<int, CGMCurve>& curves)
{
    return std::any_of(curves.begin(), curves.end(),
                       [&](const auto& entry) { return EqualNoCase(entry.second.GetName(), name); });
}

// Tries "Copy of A", then "Copy 2 of A", "Copy 3 of A" and so on until a name is free. The counter
// is raised before use, so no "Copy 1" appears.
std::string CGMCurve::CopyName(const std::string& name, const std::map<int, CGMCurve>& curves)
{
    std::string candidate = "Copy of " + name;
    for (int k = 1; NameExists(candidate, curves);)
    {
        ++k;
        // The name is appended after formatting, so a per cent sign in it is not taken as a format
        // specifier.
        candidate = fmt::sprintf("Copy %i", k) + " of " + name;
    }
    return candidate;
}

bool CGMCurve::HasHorzStdPartnerCurve(EStdVertCurve curve)
{
    return GetHorzStdPartnerCurve(curve) != STD_HORZ_NONE;
}

// Partners are found by arithmetic on the enumeration values: C580 curves share the same number in
// both lists, and a vertical C760 curve is one higher than its horizontal partner. Inserting or
// reordering enumerators in either list breaks the pairing.
CGMCurve::EStdHorzCurve CGMCurve::GetHorzStdPartnerCurve(EStdVertCurve curve)
{
    if (curve >= STD_VERT_C580_CONTIGUOUS_PILE && curve <= STD_VERT_C580_LOW_STIFFNESS_CLAY)
    {
        return static_cast<EStdHorzCurve>(curve);
    }
    if (curve >= STD_VERT_C760_CONTIGUOUS_PILE && curve <= STD_VERT_C760_LOW_STIFFNESS_CLAY)
    {
        return static_cast<EStdHorzCurve>(curve - 1);
    }
    return STD_HORZ_NONE;
}

bool CGMCurve::HasVertStdPartnerCurve(EStdHorzCurve curve)
{
    return GetVertStdPartnerCurve(curve) != STD_VERT_NONE;
}

// The inverse of GetHorzStdPartnerCurve(), adding the one that it subtracts: vertical n pairs with
// horizontal n - 1, which leads back to n. Change the two together.
CGMCurve::EStdVertCurve CGMCurve::GetVertStdPartnerCurve(EStdHorzCurve curve)
{
    if (curve >= STD_HORZ_C580_CONTIGUOUS_PILE && curve <= STD_HORZ_C580_LOW_STIFFNESS_CLAY)
    {
        return static_cast<EStdVertCurve>(curve);
    }
    if (curve >= STD_HORZ_C760_CONTIGUOUS_PILE && curve <= STD_HORZ_C760_LOW_STIFFNESS_CLAY)
    {
        return static_cast<EStdVertCurve>(curve + 1);
    }
    return STD_VERT_NONE;
}

CGMCurve::EInterpolationMethod CGMCurve::GetInterpolationMethodFromCStr(const std::string& text)
{
    // An unknown text gives POLYNOMIAL, just as an unknown number does in the binary form.
    return text == INTERPOLATION_METHOD_STRINGS[LINEAR] ? LINEAR : POLYNOMIAL;
}

EDirection CGMCurve::GetDirectionFromCStr(const std::string& text)
{
    return text == DIRECTION_STRINGS[Tarvex::GeoGlobal::VERTICAL] ? Tarvex::GeoGlobal::VERTICAL
                                                                  : Tarvex::GeoGlobal::HORIZONTAL;
}

std::string CGMCurve::GetXTitle() const
{
    return Title(m_eDirection, 0, " (x)");
}

std::string CGMCurve::GetYTitle() const
{
    return Title(m_eDirection, 1, " (y)");
}

std::string CGMCurve::GetZTitle() const
{
    // The per cent sign is in the argument, not in the format, so it is printed as it stands.
    return Title(m_eDirection, 2, " (z) (%)");
}

double CGMCurve::GetZ(double x, double y, bool& flag) const
{
    flag = false;
    if (m_eInterpolationMethod == POLYNOMIAL)
    {
        flag = true;
        return GetPolynomialZ(x, y);
    }
    return LinearInterpolation(x, y, flag);
}

double CGMCurve::LinearInterpolation(double x, double y, bool& flag) const
{
    flag = false;
    double value = 0.0;
    // This value stands when the point lies outside the grid or in no triangle. It ignores y,
    // while a triangle found below takes y into account.
    if (GetSurfaceOnly())
    {
        value = LinearInterpolationSurfaceOnly(x);
        flag = true;
    }
    const Vec2<double> point(x, y);
    // Only the triangles listed in the point's cell can hold it (a point outside the grid, or
    // not a number, is in none).
    const STriangleCells& grid = m_triangleCells;
    // The test is negated as a whole because every comparison with NaN is false. Written as
    // separate "outside" tests it would let NaN through to Index(), where it cannot be converted
    // to an int.
    if (!(x >= grid.x0 && x <= grid.x1 && y >= grid.y0 && y <= grid.y1))
    {
        return value;
    }
    // Must use the same Index() and grid figures as IndexTriangles(), or the query would look in a
    // cell that does not list its triangle.
    const int column = STriangleCells::Index(x, grid.x0, grid.width, grid.columns);
    const int row = STriangleCells::Index(y, grid.y0, grid.height, grid.rows);
    // Of several triangles that hold the point (on a shared edge), the last one answers.
    for (const std::uint32_t index : grid.cells[static_cast<std::size_t>(row) * grid.columns + column])
    {
        const SDelaunayTriangle& triangle = m_delaunayTriangles[index];
        // The box first: a cell lists triangles that only come near it.
        if (x < triangle.m_minX || x > triangle.m_maxX || y < triangle.m_minY || y > triangle.m_maxY)
        {
            continue;
        }
        const Tarvex::Data::CPolygon& polygon = triangle.m_polygon;
        // The three corner reads below need exactly three points, so a polygon with any other
        // number is passed over.
        if (polygon.NumPoint() != 3 || !polygon.PointInside(point, true))
        {
            continue;
        }
        const double x1 = polygon.Point(0).x, y1 = polygon.Point(0).y;
        const double x2 = polygon.Point(1).x, y2 = polygon.Point(1).y;
        const double x3 = polygon.Point(2).x, y3 = polygon.Point(2).y;
        // Twice the signed area of the triangle, zero when the corners lie on one line. Its sign
        // follows the corner order and cancels in the weights below, so either winding works.
        const double t = (y2 - y3) * x1 - (x2 - x3) * y1 + (x2 * y3 - x3 * y2);
        if (t == 0.0)
        {
            break;
        }
        // Barycentric weights: each is 1 at its own corner, 0 on the opposite side, and together
        // they add up to 1. For corners (0, 0), (10, 0), (0, 10) with z of 1, 2, 3 and the point
        // (2, 3), t is 100 and the weights are 0.5, 0.2 and 0.3, giving z = 1.8.
        const double l1 = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / t;
        const double l2 = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / t;
        const double l3 = 1.0 - l1 - l2;
        // Relies on the polygon keeping the vertex order used in Triangulate(), where m_z1 belongs
        // to its first point. A point accepted through the tolerance may have a slightly negative
        // weight, which extends the plane a little past the edge.
        value = l1 * triangle.m_z1 + l2 * triangle.m_z2 + l3 * triangle.m_z3;
    }
    return value;
}

// Finds the nearest data x on each side in one pass, so the points need no sorting. Points sharing
// that x are averaged before interpolating: with z = 1 at x = 0 and z = 2 and 4 at x = 10, a query
// at 5 gives 1 + 5 / 10 * (3 - 1) = 2.
double CGMCurve::LinearInterpolationSurfaceOnly(double x) const
{
    const std::vector<Vec3<double>>& points = GetDataCoords();
    if (points.empty())
    {
        return 0.0;
    }
    if (points.size() == 1)
    {
        return points.front().z;
    }
    std::vector<const Vec3<double>*> exact;
    std::vector<const Vec3<double>*> lower;
    std::vector<const Vec3<double>*> upper;
    for (const Vec3<double>& p : points)
    {
        if (p.x == x)
        {
            exact.push_back(&p);
        }
        else if (p.x < x)
        {
            // A point closer to x makes the group collected so far obsolete. After the clear, the
            // next test starts a new group with this point, so all members of a group share one x.
            if (!lower.empty() && p.x > lower.front()->x)
            {
                lower.clear();
            }
            if (lower.empty() || p.x == lower.front()->x)
            {
                lower.push_back(&p);
            }
        }
        else if (p.x > x)
        {
            if (!upper.empty() && p.x < upper.front()->x)
            {
                upper.clear();
            }
            if (upper.empty() || p.x == upper.front()->x)
            {
                upper.push_back(&p);
            }
        }
    }
    // Data at exactly this x takes precedence over the neighbours on either side.
    if (!exact.empty())
    {
        return MeanZ(exact);
    }
    if (!lower.empty() && !upper.empty())
    {
        const double zl = MeanZ(lower);
        const double zu = MeanZ(upper);
        const double xl = lower.front()->x;
        const double xu = upper.front()->x;
        // The divisor cannot be zero, since xl is strictly below x and xu strictly above it.
        return zl + (x - xl) / (xu - xl) * (zu - zl);
    }
    if (!lower.empty())
    {
        // Beyond the largest data x the curve is held level; the slope is not carried on.
        return lower.front()->z;
    }
    if (!upper.empty())
    {
        return upper.front()->z;
    }
    return 0.0; // a query that compares with nothing (NaN)
}

// Triangulates the points in plan and then gives each corner its z back, since the triangulation
// works on x and y alone.
void CGMCurve::Triangulate()
{
    m_delaunayTriangles.clear();
    const std::vector<Vec3<double>>& points = GetDataCoords();
    std::vector<Vec2<double>> plan;
    plan.reserve(points.size());
    for (const Vec3<double>& p : points)
    {
        plan.emplace_back(p.x, p.y);
    }
    // The z of a vertex is that of the last data point at exactly its place.
    const auto zAt = [&points](const Vec2<double>& v)
    {
        // The match is exact, so it depends on the triangulation returning the input coordinates
        // unchanged. A corner that matched no data point would get z = 0.
        double z = 0.0;
        for (const Vec3<double>& p : points)
        {
            if (p.x == v.x && p.y == v.y)
            {
                z = p.z;
            }
        }
        return z;
    };
    for (const std::array<Vec2<double>, 3>& vertices : Tarvex::Util::CDelaunay::TriangulatePoints(plan))
    {
        SDelaunayTriangle triangle;
        triangle.m_polygon = Tarvex::Data::CPolygon({vertices[0], vertices[1], vertices[2]}, 0.001);
        triangle.m_z1 = zAt(vertices[0]);
        triangle.m_z2 = zAt(vertices[1]);
        triangle.m_z3 = zAt(vertices[2]);
        // PointInside() accepts points within the polygon's tolerance, so the box must reach at
        // least as far or it would reject some of them. The extra millionth leaves room for
        // rounding: with a tolerance of 0.001, a side from 0 to 10 gets a box from about -0.001 to
        // 10.001.
        const double margin = triangle.m_polygon.Tolerance() * (1.0 + 1e-6);
        triangle.m_minX = std::min({vertices[0].x, vertices[1].x, vertices[2].x}) - margin;
        triangle.m_maxX = std::max({vertices[0].x, vertices[1].x, vertices[2].x}) + margin;
        triangle.m_minY = std::min({vertices[0].y, vertices[1].y, vertices[2].y}) - margin;
        triangle.m_maxY = std::max({vertices[0].y, vertices[1].y, vertices[2].y}) + margin;
        m_delaunayTriangles.push_back(triangle);
    }
    // Runs after the loop because the cells hold positions in m_delaunayTriangles. It is needed
    // even when there are no triangles, to replace the cells of the previous set.
    IndexTriangles();
}

int CGMCurve::STriangleCells::Index(double v, double origin, double size, int count)
{
    // Rounding keeps the order of coordinates, so a triangle's box and every point in it fall
    // in cells listed for it.
    const double cell = std::floor((v - origin) / size);
    // Clamped as a double before the cast, so a huge or infinite quotient never reaches the int
    // conversion. The clamp also puts the far edge in the last cell: with origin 0, size 2.5 and 4
    // cells, 6 falls in cell 2, and 10 gives 4, which becomes 3.
    return cell < 0.0 ? 0 : cell >= count ? count - 1 : static_cast<int>(cell);
}

void CGMCurve::IndexTriangles()
{
    STriangleCells grid;
    // The bounds start inside out, so the first triangle replaces all four.
    grid.x0 = grid.y0 = HUGE_VAL;
    grid.x1 = grid.y1 = -HUGE_VAL;
    for (const SDelaunayTriangle& t : m_delaunayTriangles)
    {
        grid.x0 = std::min(grid.x0, t.m_minX);
        grid.y0 = std::min(grid.y0, t.m_minY);
        grid.x1 = std::max(grid.x1, t.m_maxX);
        grid.y1 = std::max(grid.y1, t.m_maxY);
    }
    const bool finite = std::isfinite(grid.x0) && std::isfinite(grid.x1) && std::isfinite(grid.y0) &&
                        std::isfinite(grid.y1);
    if (m_delaunayTriangles.empty() || !finite)
    {
        // One cell over everything (or nothing): every triangle is tried, as without a grid.
        grid.x0 = grid.y0 = -HUGE_VAL;
        // With infinite bounds, the range test in LinearInterpolation() lets every point through
        // except NaN.
        grid.x1 = grid.y1 = HUGE_VAL;
        grid.columns = grid.rows = 1;
        grid.cells.assign(1, {});
        for (std::size_t k = 0; k < m_delaunayTriangles.size(); ++k)
            grid.cells[0].push_back(static_cast<std::uint32_t>(k));
        m_triangleCells = std::move(grid);
        return;
    }
    // About one triangle's box per cell.
    const int side =
        std::clamp(static_cast<int>(std::sqrt(static_cast<double>(m_delaunayTriangles.size()))), 1, 1024);
    // For 100 triangles this gives 10 by 10 cells. The cap of 1024 a side limits the memory taken
    // by a very large set.
    grid.columns = grid.rows = side;
    grid.width = (grid.x1 - grid.x0) / side;
    grid.height = (grid.y1 - grid.y0) / side;
    // Index() divides by the cell size, so a zero width is replaced by 1 with a single column. The
    // negated test also catches NaN.
    if (!(grid.width > 0.0))
    {
        grid.width = 1.0;
        grid.columns = 1;
    }
    if (!(grid.height > 0.0))
    {
        grid.height = 1.0;
        grid.rows = 1;
    }
    grid.cells.assign(static_cast<std::size_t>(grid.columns) * grid.rows, {});
    // Triangles are added in rising order, so each cell lists them in that order, and "the last
    // one answers" picks the same triangle as a search through the whole list would.
    for (std::size_t k = 0; k < m_delaunayTriangles.size(); ++k)
    {
        const SDelaunayTriangle& t = m_delaunayTriangles[k];
        // A triangle is listed in every cell its box touches, so a query needs to look in just one
        // cell.
        const int c0 = STriangleCells::Index(t.m_minX, grid.x0, grid.width, grid.columns);
        const int c1 = STriangleCells::Index(t.m_maxX, grid.x0, grid.width, grid.columns);
        const int r0 = STriangleCells::Index(t.m_minY, grid.y0, grid.height, grid.rows);
        const int r1 = STriangleCells::Index(t.m_maxY, grid.y0, grid.height, grid.rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                grid.cells[static_cast<std::size_t>(r) * grid.columns + c].push_back(
                    static_cast<std::uint32_t>(k));
    }
    m_triangleCells = std::move(grid);
}

// ---- storage

void CGMCurve::Write(CDataFile& file) const
{
    if (file.IsJson())
    {
        file.WriteObjectStart(Names::GMCurve::kObjectId);
        CSurfacePolynomial::Write(file, true);
        file.WriteBool(m_bEditable);
        file.WriteString(Names::GMCurve::kDirectionLabel, DirectionText(m_eDirection));
        file.WriteBool(m_bSurfaceOnly);
        file.WriteString(Names::GMCurve::kMethodLabel, MethodText(m_eInterpolationMethod));
        file.WriteObjectEnd();
    }
    else
    {
        // The binary order is the base record, editable flag, direction, surface-only flag and
        // method. Read() takes them in the same order, so a new field needs a version test there.
        CSurfacePolynomial::Write(file, true);
        file.WriteChar(GetEditable() ? 1 : 0);
        file.WriteInt(static_cast<int>(m_eDirection));
        file.WriteChar(GetSurfaceOnly() ? 1 : 0);
        file.WriteInt(static_cast<int>(m_eInterpolationMethod));
    }
    file.WriteEnd();
}

// JSON members are found by label, so the version plays no part in that branch. In the binary
// branch, the version decides which fields exist and which layout the points have, and absent
// fields keep their current values.
CGMCurve& CGMCurve::Read(const CDataFile& file, int version)
{
    if (file.IsJson())
    {
        if (file.SelectCurrentObject(Names::GMCurve::kPolynomialObjectId))
        {
            CSurfacePolynomial::Read(file, true);
            file.FinishCurrentObject();
        }
        file.ReadBool(m_bEditable);
        file.ReadBool(m_bSurfaceOnly);
        // Starts with the text of the present direction, so an absent member converts back to the
        // same value. The method below works alike.
        Tarvex::Storage<std::string> direction(Names::GMCurve::kDirectionLabel, DirectionText(m_eDirection));
        file.ReadString(direction);
        m_eDirection = GetDirectionFromCStr(direction.Get());
        Tarvex::Storage<std::string> method(Names::GMCurve::kMethodLabel, MethodText(m_eInterpolationMethod));
        file.ReadString(method);
        m_eInterpolationMethod = GetInterpolationMethodFromCStr(method.Get());
        return *this;
    }

    if (version < 2)
    {
        // The value is not used, but it must be read to bring the file to the start of the
        // polynomial.
        file.ReadInt();
    }
    if (version < 3)
    {
        ReadLegacyPolynomial(file);
    }
    else if (version <= 5)
    {
        ReadVersion5AndBelow(file, version);
    }
    else
    {
        CSurfacePolynomial::Read(file, true);
    }
    m_bEditable = file.ReadChar() != 0;
    // Stored numbers outside the enumerations read as their fallbacks.
    m_eDirection = file.ReadInt() == Tarvex::GeoGlobal::VERTICAL ? Tarvex::GeoGlobal::VERTICAL
                                                                 : Tarvex::GeoGlobal::HORIZONTAL;
    // Earlier records hold no such flag; ReadLegacyPolynomial() has already set it for them.
    if (version > 2)
    {
        m_bSurfaceOnly = file.ReadChar() != 0;
    }
    if (version > 3)
    {
        m_eInterpolationMethod = file.ReadInt() == LINEAR ? LINEAR : POLYNOMIAL;
    }
    // Takes the end mark that Write() puts after the fields; records up to version 5 are read
    // without one.
    if (version > 5)
    {
        file.ReadEnd();
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}

// The two-dimensional polynomial of the oldest curve records: a name, (x, value) pairs, the
// order and the significant figures. It becomes a surface-only curve along y = 0.
void CGMCurve::ReadLegacyPolynomial(const CDataFile& file)
{
    SetName(file.ReadString());
    const int count = file.ReadCount();
    std::vector<Vec3<double>> points;
    for (int i = 0; i < count; ++i)
    {
        const double x = file.ReadDouble();
        const double value = file.ReadDouble();
        points.emplace_back(x, 0.0, value);
    }
    const int order = file.ReadInt();
    const int sigFigs = file.ReadInt();
    SetDataCoords(points);
    SetXOrder(order);
    // All the points lie on y = 0, so they cannot define any variation with y.
    const int yOrder = 0;
    SetYOrder(yOrder);
    SetSigFigs(sigFigs);
    // Comes after the points, both orders and the significant figures are set, so that the fit is
    // made from the values just read.
    CalculateCoeffs();
    SetSurfaceOnly(true);
}
