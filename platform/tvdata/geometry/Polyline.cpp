/*
 * Edits and measures a line of 3D vertices, finds positions along it and converts it to and from
 * text. Chainage is length in plan from the first vertex, with z ignored, and is worked out afresh
 * for each query, so edits leave nothing stale. Vertices count from 0 but segments from 1, segment
 * k running from vertex k - 1 to vertex k. The offset and extreme-value queries build on the
 * chainage lookup and give NaN when it fails.
 */
#include "tvdata/geometry/Polyline.h"

#include "tvdata/geometry/PointList.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Tarvex::Data
{

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Room for rounding when a chainage is compared with the polyline's total length.
double EndSlack(double length)
{
    // Relative for long lines and absolute for short ones: 1e-9 up to length 1, 1e-6 at length
    // 1000.
    return 1e-9 * std::max(1.0, length);
}

} // namespace

bool CPolyline::SetPoint(int i, const Vec3<double>& p)
{
    return detail::SetPointAt(m_points, i, p);
}

void CPolyline::InsertPoint(int pos, int count, const Vec3<double>& p)
{
    detail::InsertPoints(m_points, pos, count, p);
}

void CPolyline::DeletePoint(int pos, int count)
{
    detail::DeletePoints(m_points, pos, count);
}

// Removes only successive repeats, compared exactly, and keeps the first of each run; a closed
// line keeps its equal first and last vertices. With b3D false, vertices directly above one
// another merge and a vertical step is lost.
int CPolyline::TidyPoly(bool bRemoveRepeats, bool b3D)
{
    if (!bRemoveRepeats || m_points.size() < 2)
    {
        return 0;
    }
    const std::size_t before = m_points.size();
    const auto same = [b3D](const Vec3<double>& a, const Vec3<double>& b) {
        return a.x == b.x && a.y == b.y && (!b3D || a.z == b.z);
    };
    m_points.erase(std::unique(m_points.begin(), m_points.end(), same), m_points.end());
    return static_cast<int>(before - m_points.size());
}

double CPolyline::Len(bool b3D) const
{
    double len = 0.0;
    for (int k = 1; k <= NumSegments(); ++k)
    {
        len += b3D ? SegmentLength3D(k) : SegmentLength2D(k);
    }
    return len;
}

// A segment number out of range gives 0 rather than an error, here and in the 3D form.
double CPolyline::SegmentLength2D(int k) const
{
    if (k < 1 || k > NumSegments())
    {
        return 0.0;
    }
    return (Point(k) - Point(k - 1)).PlanLength();
}

double CPolyline::SegmentLength3D(int k) const
{
    if (k < 1 || k > NumSegments())
    {
        return 0.0;
    }
    return (Point(k) - Point(k - 1)).Length();
}

// One value per vertex, never falling. A vertical segment has no plan length, so both its ends
// share a chainage.
std::vector<double> CPolyline::Chainages() const
{
    std::vector<double> c;
    c.reserve(m_points.size());
    double s = 0.0;
    for (int i = 0; i < NumPoint(); ++i)
    {
        if (i > 0)
        {
            s += SegmentLength2D(i);
        }
        c.push_back(s);
    }
    return c;
}

// Returns the 0-based vertex at which the segment holding the point starts, or -1 with point
// unchanged when the line is empty or the chainage is off it.
int CPolyline::PointAt(double chainage, Vec3<double>& point) const
{
    const int n = NumPoint();
    if (n == 0 || !std::isfinite(chainage))
    {
        return -1;
    }
    const std::vector<double> c = Chainages();
    const double total = c.back();
    if (chainage < -EndSlack(total) || chainage > total + EndSlack(total))
    {
        return -1;
    }
    if (n == 1)
    {
        point = Point(0);
        return 0;
    }
    // Values let through by the slack are brought onto the line, so interpolation cannot run past
    // its ends.
    chainage = std::clamp(chainage, 0.0, total);
    // The segment that starts at the last vertex whose chainage does not exceed the point's,
    // but never the (non-existent) segment after the end.
    int v = 0;
    for (int i = 1; i < n - 1; ++i)
    {
        // Later vertices with the same chainage win: for chainages 0, 5, 5, 9, a query at 5 ends
        // on vertex 2, past the vertical step.
        if (c[static_cast<std::size_t>(i)] <= chainage)
        {
            v = i;
        }
    }
    const double segLen = c[static_cast<std::size_t>(v) + 1] - c[static_cast<std::size_t>(v)];
    const double t = segLen > 0.0 ? (chainage - c[static_cast<std::size_t>(v)]) / segLen : 0.0;
    point = Point(v) + (Point(v + 1) - Point(v)) * t;
    // Sets the last vertex exactly, free of rounding. It also matters when the final segment is
    // vertical, as t is then 0 and the interpolation would give its lower-numbered end.
    if (chainage == total)
    {
        point = Point(n - 1);
    }
    return v;
}

// Takes the first segment whose end reaches the chainage, so a vertex belongs to the segment
// before it. PointAt takes the one after: for chainages 0, 5, 9, a query at 5 gives segment 1 here
// but start vertex 1, which begins segment 2, there.
int CPolyline::Segment(double chainage, double tolerance) const
{
    const int segments = NumSegments();
    if (segments < 1 || !std::isfinite(chainage))
    {
        return -1;
    }
    const std::vector<double> c = Chainages();
    if (chainage < -tolerance || chainage > c.back() + tolerance)
    {
        return -1;
    }
    for (int k = 1; k <= segments; ++k)
    {
        if (chainage <= c[static_cast<std::size_t>(k)] + tolerance)
        {
            return k;
        }
    }
    return segments;
}

Vec3<double> CPolyline::GetPointOffsetFromPolyline(double chainage, double offset, double tolerance) const
{
    Vec3<double> p(kNaN, kNaN, kNaN);
    const int k = Segment(chainage, tolerance);
    // The caller's tolerance may exceed the slack of PointAt, so a chainage accepted just beyond
    // an end is clamped before the lookup.
    if (k < 1 || PointAt(std::clamp(chainage, 0.0, Len(false)), p) < 0)
    {
        return Vec3<double>(kNaN, kNaN, kNaN);
    }
    const Vec3<double> d = Point(k) - Point(k - 1);
    const double len = d.PlanLength();
    // (-d.y, d.x) / len is the unit normal to the left of travel, so a positive offset goes left:
    // along +x, an offset of 2 adds 2 to y. A vertical segment has no plan direction and leaves
    // the point where it is; z is not offset.
    if (len > 0.0)
    {
        p.x += -d.y / len * offset;
        p.y += d.x / len * offset;
    }
    return p;
}

std::vector<Vec3<double>> CPolyline::PartPoints(double start, double end, double tolerance) const
{
    std::vector<Vec3<double>> pts;
    // A reversed range is accepted, and the points still come out in order of rising chainage.
    if (start > end)
    {
        std::swap(start, end);
    }
    Vec3<double> a, b;
    // If either end is off the line, the whole part is empty, which the extreme queries turn into
    // NaN.
    if (PointAt(start, a) < 0 || PointAt(end, b) < 0)
    {
        return pts;
    }
    pts.push_back(a);
    const std::vector<double> c = Chainages();
    for (int i = 0; i < NumPoint(); ++i)
    {
        // Vertices within the tolerance of an end are left out, so a cut at a vertex does not list
        // it twice.
        if (c[static_cast<std::size_t>(i)] > start + tolerance && c[static_cast<std::size_t>(i)] < end - tolerance)
        {
            pts.push_back(Point(i));
        }
    }
    pts.push_back(b);
    return pts;
}

namespace
{

// Coordinates vary linearly between points, so testing the points of the part is enough to find
// its extreme.
template <class Pick, class Better>
double Extreme(const std::vector<Vec3<double>>& pts, Pick pick, Better better)
{
    if (pts.empty())
    {
        return kNaN;
    }
    double v = pick(pts[0]);
    for (const Vec3<double>& p : pts)
    {
        if (better(pick(p), v))
        {
            v = pick(p);
        }
    }
    return v;
}

} // namespace

// The comparison operator is passed in as a token, < for a minimum and > for a maximum, so the six
// queries differ only in coordinate and direction.
#define TVDATA_POLYLINE_EXTREME(Name, member, cmp)                                                           \
    double CPolyline::Name(double start, double end, double tolerance) const                               \
    {                                                                                                       \
        return Extreme(                                                                                     \
            PartPoints(start, end, tolerance), [](const Vec3<double>& p) { return p.member; },              \
            [](double a, double b) { return a cmp b; });                                                    \
    }

TVDATA_POLYLINE_EXTREME(GetXmin, x, <)
TVDATA_POLYLINE_EXTREME(GetYmin, y, <)
TVDATA_POLYLINE_EXTREME(GetZmin, z, <)
TVDATA_POLYLINE_EXTREME(GetXmax, x, >)
TVDATA_POLYLINE_EXTREME(GetYmax, y, >)
TVDATA_POLYLINE_EXTREME(GetZmax, z, >)

#undef TVDATA_POLYLINE_EXTREME

} // namespace Tarvex::Data

namespace Tarvex::Data
{

namespace
{

void SkipBlanks(const std::string& text, std::size_t& pos)
{
    // The cast is needed because isspace is undefined for negative char values.
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
    {
        ++pos;
    }
}

// Blanks before the token are skipped even when it does not match; callers give up on failure, so
// pos is not restored.
bool Expect(const std::string& text, std::size_t& pos, const std::string& token)
{
    SkipBlanks(text, pos);
    if (text.compare(pos, token.size(), token) != 0)
    {
        return false;
    }
    pos += token.size();
    return true;
}

bool ReadNumber(const std::string& text, std::size_t& pos, double& value)
{
    SkipBlanks(text, pos);
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
    {
        ++first; // from_chars takes no plus sign
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    // from_chars also accepts "inf" and "nan", which are refused here. It ignores the locale, so
    // the decimal mark is a point.
    if (ec != std::errc() || !std::isfinite(value))
    {
        return false;
    }
    pos = static_cast<std::size_t>(end - text.data());
    return true;
}

// A value rounded to `digits` significant figures, written without an exponent where the
// plain form is as short ("1500", not "1.5e+03").
std::string Rounded(double value, int digits)
{
    double rounded = value;
    // Formatting does the rounding and reading back removes the exponent: 1234.56 with 3 digits
    // becomes "1.23e+03", then 1230.
    const std::string text = fmt::format("{:.{}g}", value, digits);
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return StringFrom(rounded);
}

} // namespace

std::string CPolyline::Description(const CUnit& units, int sigFigs) const
{
    const double factor = units.Conversion(dimLength);
    const std::string sep = ListSeparator() + " ";
    // At least one figure is needed, and 15 is as many decimal digits as a double is sure to hold.
    const int digits = std::clamp(sigFigs, 1, 15);
    std::string text;
    for (const Vec3<double>& p : m_points)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        text += '(' + Rounded(p.x * factor, digits) + sep + Rounded(p.y * factor, digits) + sep +
                Rounded(p.z * factor, digits) + ')';
    }
    return text;
}

// Reads the form that Description writes, dividing by the factor it multiplies by; rounding there
// means a round trip may not restore the exact coordinates. Blank text is valid and gives an empty
// line.
bool CPolyline::SetDescription(const std::string& text, const CUnit& units)
{
    const double factor = units.Conversion(dimLength);
    const std::string sep = ListSeparator();
    // Collected apart and moved in only after the whole text is read, so a failure leaves the
    // existing vertices unchanged.
    std::vector<Vec3<double>> points;
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    while (pos < text.size())
    {
        double v[3] = {0, 0, 0};
        if (!Expect(text, pos, "("))
        {
            return false;
        }
        for (int i = 0; i < 3; ++i)
        {
            if ((i > 0 && !Expect(text, pos, sep)) || !ReadNumber(text, pos, v[i]))
            {
                return false;
            }
        }
        if (!Expect(text, pos, ")"))
        {
            return false;
        }
        points.emplace_back(v[0] / factor, v[1] / factor, v[2] / factor);
        // Without this, blanks at the end would start another pass and fail for want of a bracket.
        SkipBlanks(text, pos);
    }
    m_points = std::move(points);
    return true;
}

} // namespace Tarvex::Data
