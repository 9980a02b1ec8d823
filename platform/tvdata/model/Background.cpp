/*
 * Stores, edits and describes the lines, polylines, lightweight polylines and circles of a
 * background drawing. Each entity reads its fields in the order in which it writes them, and the
 * two polyline kinds share the point list helpers. The drawing keeps one list per kind but also
 * numbers its entities in a single run through lines, polylines, lightweight polylines and
 * circles. IndexInKind turns such a running number into the 1-based position within its list,
 * which the deletions and descriptions then use. Deleting or cropping therefore shifts the running
 * numbers of later entities, in other kinds too.
 */
#include "tvdata/model/Background.h"

#include "tvdata/model/ModelNames.h"

#include "tvdata/fileio/DataFile.h"
#include "tvutil/units/Unit.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

namespace Tarvex::Data
{

namespace
{


// The count goes ahead of the array because ReadPoints relies on it when the file is not JSON.
// Each point gets an object of its own, which is what the JSON branch there steps through.
template <class P, class W>
void WritePoints(FileIO::CDataFile& file, const std::vector<P>& points, W write)
{
    file.WriteInt(static_cast<int>(points.size()));
    file.WriteArrayStart(Names::Background::kPoints);
    for (const P& p : points)
    {
        file.WriteObjectStart();
        write(p);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
}

// Counterpart of WritePoints; `read` must consume exactly what its `write` put out for one point.
// In JSON the array itself decides how many points there are and the count is not used; otherwise
// the count drives the loop. A JSON file without the array gives an empty list.
template <class P, class R>
std::vector<P> ReadPoints(const FileIO::CDataFile& file, R read)
{
    std::vector<P> points;
    const int n = file.ReadCount();
    if (file.IsJson())
    {
        if (file.SelectCurrentArray(Names::Background::kPoints))
        {
            for (const FileIO::JsonValue& e : file.GetCurrentRJObject())
            {
                // The element has to be current before read() runs, since read() takes no argument
                // and works on the file's current position. It is finished again before the next
                // one is selected.
                file.SetCurrentRJObject(e);
                points.push_back(read());
                file.FinishCurrentObject(true);
            }
            file.FinishCurrentArray(true);
        }
        return points;
    }
    for (int i = 0; i < n; ++i)
    {
        points.push_back(read());
    }
    return points;
}

} // namespace

// Layer first, then colour: ReadCommon must keep the same order, and every entity puts this pair
// ahead of its own fields.
void CDXFEntity::WriteCommon(FileIO::CDataFile& file) const
{
    file.WriteString(Names::Background::kLayer, m_layer);
    file.WriteInt(Names::Background::kColour, m_colour);
}

void CDXFEntity::ReadCommon(const FileIO::CDataFile& file)
{
    m_layer = file.ReadString(Names::Background::kLayer);
    m_colour = file.ReadInt(Names::Background::kColour);
}

void CDXFLine::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteVdouble3(Names::Background::kStart, m_start);
    file.WriteVdouble3(Names::Background::kEnd, m_end);
    file.WriteObjectEnd();
}

// Opens no object itself, although Write starts one, so the file must already stand at the
// entity's fields. Returning *this lets the result be used directly in an expression. The other
// Read methods work the same way.
CDXFLine& CDXFLine::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_start = file.ReadVdouble3(Names::Background::kStart);
    m_end = file.ReadVdouble3(Names::Background::kEnd);
    return *this;
}

void CDXFPolyline::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteBool(Names::Background::kClosed, m_bClosed);
    WritePoints(file, m_points, [&](const Vec3<double>& p) { file.WriteVdouble3(Names::Background::kPoint, p); });
    file.WriteObjectEnd();
}

CDXFPolyline& CDXFPolyline::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_bClosed = file.ReadBool(Names::Background::kClosed, false);
    m_points = ReadPoints<Vec3<double>>(file, [&] { return file.ReadVdouble3(Names::Background::kPoint); });
    return *this;
}

void CDXFLWPolyline::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteBool(Names::Background::kClosed, m_bClosed);
    // One level serves the whole polyline, which is why its points are written with x and y only.
    file.WriteDouble(Names::Background::kElevation, m_elevation);
    WritePoints(file, m_points, [&](const Vec2<double>& p) { file.WriteVdouble2(Names::Background::kPoint, p); });
    file.WriteObjectEnd();
}

CDXFLWPolyline& CDXFLWPolyline::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_bClosed = file.ReadBool(Names::Background::kClosed, false);
    m_elevation = file.ReadDouble(Names::Background::kElevation);
    m_points = ReadPoints<Vec2<double>>(file, [&] { return file.ReadVdouble2(Names::Background::kPoint); });
    return *this;
}

void CDXFCircle::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(Names::Background::kObject);
    WriteCommon(file);
    file.WriteVdouble3(Names::Background::kCentre, m_centre);
    file.WriteDouble(Names::Background::kRadius, m_radius);
    file.WriteObjectEnd();
}

CDXFCircle& CDXFCircle::Read(const FileIO::CDataFile& file)
{
    ReadCommon(file);
    m_centre = file.ReadVdouble3(Names::Background::kCentre);
    m_radius = file.ReadDouble(Names::Background::kRadius);
    return *this;
}

} // namespace Tarvex::Data

// ---- operations of the drawing

namespace Tarvex::Data
{

namespace
{

// Removes items first to last, both 1-based and inclusive; a last of -1 means the single item
// first. A first outside the list or a last before first changes nothing, and a last beyond the
// end is cut back to it.
template <class T>
void DeleteBackgroundRange(std::vector<T>& list, int first, int last)
{
    const int n = static_cast<int>(list.size());
    if (first < 1 || first > n)
    {
        return;
    }
    if (last == -1)
    {
        last = first;
    }
    if (last < first)
    {
        return;
    }
    last = std::min(last, n);
    // Only the start needs the shift to 0-based, because erase excludes its end: 2 to 4 becomes
    // offsets 1 up to but not including 4, which are items 2, 3 and 4.
    list.erase(list.begin() + (first - 1), list.begin() + last);
}

// Widens [lo, hi] by v.
void Widen(Vec3<double>& lo, Vec3<double>& hi, const Vec3<double>& v)
{
    // The bound comes first in these calls because std::min and std::max return their first
    // argument when the comparison fails, so a NaN coordinate leaves the bound as it was.
    lo.x = std::min(lo.x, v.x);
    lo.y = std::min(lo.y, v.y);
    lo.z = std::min(lo.z, v.z);
    hi.x = std::max(hi.x, v.x);
    hi.y = std::max(hi.y, v.y);
    hi.z = std::max(hi.z, v.z);
}

// Points on the faces of the box count as inside; a NaN coordinate fails the test.
bool Inside(const Vec3<double>& v, const Vec3<double>& lo, const Vec3<double>& hi)
{
    return v.x >= lo.x && v.x <= hi.x && v.y >= lo.y && v.y <= hi.y && v.z >= lo.z && v.z <= hi.z;
}

// The plan points a circle reaches, at its centre's level.
std::array<Vec3<double>, 2> CircleCorners(const CDXFCircle& c)
{
    // Opposite corners of the square round the circle: centre (10, 5, 2) with radius 3 gives (7,
    // 2, 2) and (13, 8, 2).
    const Vec3<double> r(c.m_radius, c.m_radius, 0.0);
    return {c.m_centre - r, c.m_centre + r};
}

// Length in bytes of the well-formed UTF-8 sequence that starts at s[i], or 0 when none starts
// there. i must be less than s.size(), because the first byte is read without a check.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t len = 0;
    unsigned lowest = 0;
    if (c < 0x80)
    {
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are left out because they could only spell values below 0x80, which
    // take one byte. The longer forms need `lowest` for the same purpose: the smallest value that
    // really requires that many bytes.
    if (c >= 0xC2 && c <= 0xDF)
    {
        len = 2;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
        len = 3;
        lowest = 0x800;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        len = 4;
        lowest = 0x10000;
    }
    else
    {
        return 0;
    }
    // A sequence cut off by the end of the string is rejected before its later bytes are read.
    if (i + len > s.size())
    {
        return 0;
    }
    // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9 this leaves 3, and the loop adds six bits to give 0xE9.
    unsigned cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k)
    {
        if ((b(i + k) & 0xC0) != 0x80)
        {
            return 0;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Beyond overlong forms this refuses values past the end of Unicode and the surrogate range,
    // which UTF-8 does not allow.
    if ((len > 2 && cp < lowest) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        return 0;
    }
    return len;
}

} // namespace

// Makes the layer name valid UTF-8 whatever the input encoding: well-formed sequences are copied
// and each byte that starts none becomes the replacement character U+FFFD. A name ending in a lone
// E9 byte, for instance, keeps its earlier letters and ends in U+FFFD.
void CDXFEntity::SetLayerFromBytes(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
    {
        const std::size_t len = Utf8SequenceLength(bytes, i);
        if (len == 0)
        {
            out += "\xEF\xBF\xBD";
            // Advances by one byte only, so the byte after a bad one is tried as a new start: in
            // E2 41 42 the letters A and B survive.
            ++i;
        }
        else
        {
            out.append(bytes, i, len);
            i += len;
        }
    }
    m_layer = std::move(out);
}

void CDXFLine::Translate(const Vec3<double>& d)
{
    m_start += d;
    m_end += d;
}

void CDXFPolyline::Translate(const Vec3<double>& d)
{
    for (Vec3<double>& p : m_points)
    {
        p += d;
    }
}

void CDXFLWPolyline::Translate(const Vec3<double>& d)
{
    for (Vec2<double>& p : m_points)
    {
        p += Vec2<double>(d.x, d.y);
    }
    // The level is shared by the points, so it moves once, outside the loop.
    m_elevation += d.z;
}

// These four take positions within their own kind, not running numbers; DeleteRecord does the
// conversion.
void CDXFData::DeleteLine(int first, int last) { DeleteBackgroundRange(m_lines, first, last); }
void CDXFData::DeletePolyline(int first, int last) { DeleteBackgroundRange(m_polylines, first, last); }
void CDXFData::DeleteLWPolyline(int first, int last) { DeleteBackgroundRange(m_lwPolylines, first, last); }
void CDXFData::DeleteCircle(int first, int last) { DeleteBackgroundRange(m_circles, first, last); }

// With 3 lines and 2 polylines, running number 7 as a lightweight polyline gives 7 - 3 - 2 = 2,
// the second of its kind. The result 0 means that n names no entity; it is never a valid position,
// as positions start at 1.
int CDXFData::IndexInKind(int n) const
{
    if (IsLine(n))
    {
        return n;
    }
    if (IsPolyline(n))
    {
        return n - NumLines();
    }
    if (IsLWPolyline(n))
    {
        return n - NumLines() - NumPolylines();
    }
    if (IsCircle(n))
    {
        return n - NumLines() - NumPolylines() - NumLWPolylines();
    }
    return 0;
}

std::string CDXFData::GetDXFEntityKeyword(int n) const
{
    if (IsLine(n))
    {
        return "LINE";
    }
    if (IsPolyline(n))
    {
        return "POLYLINE";
    }
    if (IsLWPolyline(n))
    {
        return "LWPOLYLINE";
    }
    if (IsCircle(n))
    {
        return "CIRCLE";
    }
    return {};
}

// Coordinates are multiplied by the length conversion factor before rounding: with a factor of
// 1000 and one decimal place, 1.25 is shown as 1250.0. A number that names no entity gives an
// empty text.
std::string CDXFData::ShortDescription(int n, const CUnit& units, int places) const
{
    const double f = units.Conversion(dimLength);
    const auto num = [&](double v) { return fmt::format("{:.{}f}", v * f, places); };
    const auto p3 = [&](const Vec3<double>& p) { return "(" + num(p.x) + ", " + num(p.y) + ", " + num(p.z) + ")"; };
    const auto p2 = [&](const Vec2<double>& p) { return "(" + num(p.x) + ", " + num(p.y) + ")"; };
    const int i = IndexInKind(n);
    if (IsLine(n))
    {
        const CDXFLine& l = GetLine(i);
        return p3(l.m_start) + " to " + p3(l.m_end);
    }
    if (IsPolyline(n))
    {
        const auto& pts = GetPolyline(i).m_points;
        // front() and back() are undefined on an empty vector, so a polyline without points is
        // answered first.
        if (pts.empty())
        {
            return "0 points";
        }
        return fmt::format("{} points from {} to {}", pts.size(), p3(pts.front()), p3(pts.back()));
    }
    if (IsLWPolyline(n))
    {
        const CDXFLWPolyline& w = GetLWPolyline(i);
        if (w.m_points.empty())
        {
            return fmt::format("0 points at z = {}", num(w.m_elevation));
        }
        return fmt::format("{} points at z = {} from {} to {}", w.m_points.size(), num(w.m_elevation),
                           p2(w.m_points.front()), p2(w.m_points.back()));
    }
    if (IsCircle(n))
    {
        const CDXFCircle& c = GetCircle(i);
        return "centre " + p3(c.m_centre) + ", diameter " + num(c.GetDiameter());
    }
    return {};
}

// Later entities move down by one number, so several records should be deleted from the highest
// number to the lowest. A number that fits no kind is ignored.
void CDXFData::DeleteRecord(int n)
{
    const int i = IndexInKind(n);
    if (IsLine(n))
    {
        DeleteLine(i);
    }
    else if (IsPolyline(n))
    {
        DeletePolyline(i);
    }
    else if (IsLWPolyline(n))
    {
        DeleteLWPolyline(i);
    }
    else if (IsCircle(n))
    {
        DeleteCircle(i);
    }
}

void CDXFData::Translate(const Vec3<double>& d)
{
    for (auto& e : m_lines)
    {
        e.Translate(d);
    }
    for (auto& e : m_polylines)
    {
        e.Translate(d);
    }
    for (auto& e : m_lwPolylines)
    {
        e.Translate(d);
    }
    for (auto& e : m_circles)
    {
        e.Translate(d);
    }
}

// Only widens the box passed in, so the caller must set both corners beforehand, and an empty
// drawing leaves them unchanged. Starting from zeros would keep the origin inside the result.
void CDXFData::GetMinMaxXYZ(Vec3<double>& min, Vec3<double>& max) const
{
    for (const auto& l : m_lines)
    {
        Widen(min, max, l.m_start);
        Widen(min, max, l.m_end);
    }
    for (const auto& p : m_polylines)
    {
        for (const auto& v : p.m_points)
        {
            Widen(min, max, v);
        }
    }
    for (const auto& w : m_lwPolylines)
    {
        for (const auto& v : w.m_points)
        {
            Widen(min, max, Vec3<double>(v, w.m_elevation));
        }
    }
    for (const auto& c : m_circles)
    {
        for (const auto& v : CircleCorners(c))
        {
            Widen(min, max, v);
        }
    }
}

// Entities are kept whole or removed whole, never cut: with x limited to 0 to 10, a line from x =
// 5 to x = 12 goes. Returns how many were removed.
int CDXFData::Crop(const Vec3<double>& min, const Vec3<double>& max)
{
    const int before = NumTotalData();
    const auto in = [&](const Vec3<double>& v) { return Inside(v, min, max); };
    std::erase_if(m_lines, [&](const CDXFLine& l) { return !in(l.m_start) || !in(l.m_end); });
    // std::all_of is true for an empty range, so a polyline without points is kept.
    std::erase_if(m_polylines, [&](const CDXFPolyline& p) { return !std::all_of(p.m_points.begin(), p.m_points.end(), in); });
    std::erase_if(m_lwPolylines, [&](const CDXFLWPolyline& w) {
        return !std::all_of(w.m_points.begin(), w.m_points.end(),
                            [&](const Vec2<double>& v) { return in(Vec3<double>(v, w.m_elevation)); });
    });
    std::erase_if(m_circles, [&](const CDXFCircle& c) {
        const auto corners = CircleCorners(c);
        // Two opposite corners are enough, since the box is parallel to the axes and holds
        // everything between them.
        return !in(corners[0]) || !in(corners[1]);
    });
    return before - NumTotalData();
}

} // namespace Tarvex::Data
