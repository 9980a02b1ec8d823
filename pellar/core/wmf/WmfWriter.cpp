/*
 * Builds a Windows metafile in memory from drawing calls and turns it into the bytes of a
 * placeable file. Drawing methods convert plot coordinates, where y grows upwards, into 16-bit
 * window coordinates counted down from the top left, and append their words to m_records through
 * Record. Pens, brushes and fonts go through Create, which keeps count of the slots a player will
 * assign. Record and Create also gather the largest record and the peak number of objects, which
 * Bytes needs for the header it puts in front. A pen, brush, font, colour or alignment applies to
 * what is drawn after it.
 */
#include "pellar/core/wmf/WmfWriter.h"

#include "tvutil/util/AtomicFile.h"

#include <algorithm>
#include <cstring>

namespace Tarvex::Wmf
{
namespace
{
// Function codes, written as the third word of a record after its two size words.
enum : std::uint16_t
{
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETTEXTALIGN = 0x012E,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_INTERSECTCLIPRECT = 0x0416,
    META_SAVEDC = 0x001E,
    META_RESTOREDC = 0x0127,
    META_TEXTOUT = 0x0521,
    META_STRETCHDIB = 0x0F43,
};
// Combines the picture with what lies beneath by a bitwise AND: white leaves the ground as it is
// and black stays black.
constexpr std::uint32_t kSrcAnd = 0x008800C6;
constexpr std::uint16_t kTransparent = 1;

// Goes through a signed 16-bit value so that a negative number keeps its bit pattern: -1 becomes
// 0xFFFF. Larger values would wrap, which is why X and Y clamp first.
std::uint16_t W(int v) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(v)); }
void Put32(std::vector<std::uint16_t>& w, std::uint32_t v)
{
    w.push_back(static_cast<std::uint16_t>(v & 0xFFFF));
    w.push_back(static_cast<std::uint16_t>(v >> 16));
}
// The first byte goes into the low half of a word. Records are measured in words, so an odd count
// is filled up with a zero byte: three bytes take two words.
void PutBytes(std::vector<std::uint16_t>& w, const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        w.push_back(static_cast<std::uint16_t>(bytes[i] | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8)));
}

// The metafile's pens have no dash lengths of their own: a user pattern becomes the nearest
// stock style.
std::uint16_t PenStyle(const Draw::SPen& pen)
{
    using Draw::EPenStyle;
    switch (pen.style)
    {
    case EPenStyle::Solid: return 0;
    case EPenStyle::Dash: return 1;
    case EPenStyle::Dot: return 2;
    case EPenStyle::DashDot: return 3;
    case EPenStyle::DashDotDot: return 4;
    case EPenStyle::Null: return 5;
    case EPenStyle::User: break;
    }
    // The special pairs must be tested before the general one: {8, 0} has no gap and is solid, {3,
    // 3} is dotted, and {45, 15} falls through to a dash. An empty pattern ends up solid.
    const auto& d = pen.dashes;
    if (d.size() == 2 && d[1] == 0)
        return 0;
    if (d == std::vector<int>{3, 3})
        return 2;
    if (d.size() == 2)
        return d[0] == 10 ? 3 : 1;
    if (d.size() == 6)
        return d[2] == 10 ? 4 : 0;
    if (d.size() == 4)
        return 3;
    return 0;
}
} // namespace

// Gives one byte per character. Besides ASCII, just U+00A0 to U+00FF are carried over, where the
// code point equals the byte: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Other characters, such as the
// euro sign, become a question mark.
std::string ToWindows1252(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
        {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // A sequence cut off by the end of the string is taken byte by byte, so the loop below
        // can't read past the end; its bytes come out as question marks.
        if (i + len > s.size())
            len = 1;
        unsigned cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += len > 1 && cp >= 0xA0 && cp <= 0xFF ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

// The extents are stored as signed words, hence the limit of 32767; the lower limit of 1 avoids an
// empty window.
CWmfWriter::CWmfWriter(Draw::SPoint topLeft, int width, int height)
    : m_topLeft(topLeft), m_width(std::clamp(width, 1, 32767)), m_height(std::clamp(height, 1, 32767))
{
    // No map mode of its own: the player maps the window onto the placeable box (a viewer
    // scaling the picture sets its own), and a file-set mode without a viewport extent makes
    // readers stretch x and y apart.
    Record(META_SETWINDOWORG, {0, 0});
    // Parameters stand last one first, so height goes before width here, and y before x in the
    // line, shape and text records.
    Record(META_SETWINDOWEXT, {W(m_height), W(m_width)});
    Record(META_SETBKMODE, {kTransparent});
}

// Clamping after the shift pins a far point to the edge of the 16-bit range, where a plain cast
// would wrap it to the opposite side.
std::int16_t CWmfWriter::X(int x) const
{
    return static_cast<std::int16_t>(std::clamp(x - m_topLeft.x, -32768, 32767));
}

// Flips the axis: with the top at 500, a y of 0 lands at 500 and a y of 200 at 300.
std::int16_t CWmfWriter::Y(int y) const
{
    return static_cast<std::int16_t>(std::clamp(m_topLeft.y - y, -32768, 32767));
}

void CWmfWriter::Record(std::uint16_t function, const std::vector<std::uint16_t>& words)
{
    // The size covers the two size words and the function code too, so a record with two
    // parameters counts 5.
    const std::uint32_t size = static_cast<std::uint32_t>(3 + words.size());
    Put32(m_records, size);
    m_records.push_back(function);
    m_records.insert(m_records.end(), words.begin(), words.end());
    m_maxRecord = std::max(m_maxRecord, size);
}

// A new object takes the lowest free slot of the object table, is selected, and the one it
// replaces is deleted, so that the table never grows beyond the objects in use.
void CWmfWriter::Create(ESlot slot, std::uint16_t function, const std::vector<std::uint16_t>& words)
{
    Record(function, words);
    // The file doesn't state an object's slot; the player picks the lowest free one, and m_used
    // has to mirror that. After pen 0, brush 1 and font 2, a second pen takes 3, as 0 is still in
    // use, and then frees 0 for the next object.
    std::size_t index = std::find(m_used.begin(), m_used.end(), false) - m_used.begin();
    if (index == m_used.size())
        m_used.push_back(false);
    m_used[index] = true;
    m_maxObjects = std::max(m_maxObjects, m_used.size());
    // The new object is selected before the old one is deleted, so the object being deleted is no
    // longer in use.
    Record(META_SELECTOBJECT, {static_cast<std::uint16_t>(index)});
    if (m_current[slot] >= 0)
    {
        Record(META_DELETEOBJECT, {static_cast<std::uint16_t>(m_current[slot])});
        m_used[m_current[slot]] = false;
    }
    m_current[slot] = static_cast<int>(index);
}

void CWmfWriter::SetPen(const Draw::SPen& pen)
{
    // A width of 1 or less is written as 0, the thinnest line at any scale. The word after it is
    // the unused y part of the width.
    std::vector<std::uint16_t> w{PenStyle(pen), W(pen.width <= 1 ? 0 : pen.width), 0};
    Put32(w, pen.colour & 0xFFFFFF);
    Create(kPen, META_CREATEPENINDIRECT, w);
}

void CWmfWriter::SetBrush(const Draw::SBrush& brush)
{
    std::vector<std::uint16_t> w{static_cast<std::uint16_t>(brush.hollow ? 1 : 0)};
    Put32(w, brush.colour & 0xFFFFFF);
    w.push_back(0);
    Create(kBrush, META_CREATEBRUSHINDIRECT, w);
}

void CWmfWriter::SetFont(const Draw::SFont& font)
{
    m_font = font;
    // Tenths of a point become units of 0.1 mm: 90 gives 90 x 254 / 720 = 31. The negative sign
    // asks for character height rather than cell height, and the minimum of 1 avoids 0, which
    // would mean a default size.
    const int height = -std::max(1, font.tenthsOfPoint * 254 / 720);
    std::vector<std::uint8_t> b;
    const auto i16 = [&b](int v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    i16(height);
    i16(0);
    i16(font.escapement);
    i16(font.escapement);
    i16(400);
    // italic, underline, strike-out, character set, output precision (TrueType), clip
    // precision, quality, pitch and family
    for (std::uint8_t v : {0, 0, 0, 0, 4, 0, 0, 0})
        b.push_back(v);
    // The name is cut after conversion, so no character is split, and 31 bytes leave room for the
    // closing zero in the 32-byte field.
    std::string face = ToWindows1252(font.face).substr(0, 31);
    face.resize(32, '\0');
    b.insert(b.end(), face.begin(), face.end());
    std::vector<std::uint16_t> w;
    PutBytes(w, b);
    Create(kFont, META_CREATEFONTINDIRECT, w);
}

void CWmfWriter::SetTextColour(Draw::Colour colour)
{
    std::vector<std::uint16_t> w;
    Put32(w, colour & 0xFFFFFF);
    Record(META_SETTEXTCOLOR, w);
}

// The flags are written unchanged, so the drawing constants must have the metafile's own values.
void CWmfWriter::SetTextAlign(unsigned align) { Record(META_SETTEXTALIGN, {static_cast<std::uint16_t>(align)}); }

void CWmfWriter::Line(Draw::SPoint from, Draw::SPoint to)
{
    Record(META_MOVETO, {W(Y(from.y)), W(X(from.x))});
    Record(META_LINETO, {W(Y(to.y)), W(X(to.x))});
}

void CWmfWriter::Points(std::uint16_t function, const std::vector<Draw::SPoint>& points)
{
    if (points.size() < 2)
        return;
    // The count comes first and, unlike in the other records, x precedes y. Points beyond 16000
    // are dropped so that the count fits a signed word.
    std::vector<std::uint16_t> w{static_cast<std::uint16_t>(std::min<std::size_t>(points.size(), 16000))};
    for (std::size_t i = 0; i < w[0]; ++i)
    {
        w.push_back(W(X(points[i].x)));
        w.push_back(W(Y(points[i].y)));
    }
    Record(function, w);
}

void CWmfWriter::Polyline(const std::vector<Draw::SPoint>& points) { Points(META_POLYLINE, points); }

void CWmfWriter::Polygon(const std::vector<Draw::SPoint>& points) { Points(META_POLYGON, points); }

void CWmfWriter::Rectangle(const Draw::SRect& r)
{
    Record(META_RECTANGLE, {W(Y(r.bottom)), W(X(r.right)), W(Y(r.top)), W(X(r.left))});
}

void CWmfWriter::Ellipse(const Draw::SRect& r)
{
    Record(META_ELLIPSE, {W(Y(r.bottom)), W(X(r.right)), W(Y(r.top)), W(X(r.left))});
}

void CWmfWriter::Text(Draw::SPoint at, const std::string& utf8)
{
    const std::string text = ToWindows1252(utf8).substr(0, 16000);
    if (text.empty())
        return;
    // The count is that of the characters, without the filling byte that PutBytes may add, and the
    // position follows the text.
    std::vector<std::uint16_t> w{static_cast<std::uint16_t>(text.size())};
    PutBytes(w, std::vector<std::uint8_t>(text.begin(), text.end()));
    w.push_back(W(Y(at.y)));
    w.push_back(W(X(at.x)));
    Record(META_TEXTOUT, w);
}

Draw::SPoint CWmfWriter::TextExtent(const std::string& utf8)
{
    if (m_measure)
        return m_measure(m_font, utf8);
    // Without a measuring function the width is estimated at 0.55 of the height per character: ten
    // characters at height 31 give 170. The text's rotation is not taken into account.
    const int h = std::max(1, m_font.tenthsOfPoint * 254 / 720);
    return {static_cast<int>(ToWindows1252(utf8).size()) * h * 11 / 20, h};
}

void CWmfWriter::StretchImageAnd(const Draw::SRect& r, const Draw::SImage& image)
{
    if (image.width <= 0 || image.height <= 0)
        return;
    // Rows are padded to four bytes: a width of 2 needs 6 and takes 8. The pixel array must hold
    // three bytes for width times height pixels.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> dib(40 + stride * image.height, 0);
    const auto put32 = [&dib](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            dib[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(image.width));
    put32(8, static_cast<std::uint32_t>(image.height));
    dib[12] = 1;
    dib[14] = 24;
    put32(20, static_cast<std::uint32_t>(stride * image.height));
    for (int y = 0; y < image.height; ++y)
    {
        // The bitmap is stored bottom row first with blue before red, so rows are taken from the
        // end and the outer two colours swapped.
        const std::uint8_t* src = image.rgb.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * 3;
        std::uint8_t* dst = dib.data() + 40 + y * stride;
        for (int x = 0; x < image.width; ++x)
        {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    const Draw::SRect n = r.Normalised();
    std::vector<std::uint16_t> w;
    Put32(w, kSrcAnd);
    w.push_back(0); // colours are RGB values
    // Source size and origin come first, then the target height, width, y and x. Since Y flips the
    // axis, the larger plot y is the upper edge: a picture from 100 to 300 under a top of 500
    // lands at y 200 with height 200.
    for (int v : {image.height, image.width, 0, 0, std::abs(Y(n.top) - Y(n.bottom)), n.Width(), static_cast<int>(Y(n.bottom)),
                  static_cast<int>(X(n.left))})
        w.push_back(W(v));
    PutBytes(w, dib);
    Record(META_STRETCHDIB, w);
}

void CWmfWriter::FillRect(const Draw::SRect& rect, Draw::Colour colour)
{
    // The null pen keeps an outline from being drawn. The former pen and brush aren't put back, so
    // the caller must set them again before drawing on.
    SetPen({colour, 1, Draw::EPenStyle::Null, {}});
    SetBrush({colour, false});
    Rectangle(rect);
}

void CWmfWriter::SetClip(const Draw::SRect& r)
{
    // Intersecting can only shrink a clip area, so the previous one is undone first, and the state
    // is saved to make this one undoable.
    ResetClip();
    Record(META_SAVEDC, {});
    const Draw::SRect n{X(r.left), Y(r.top), X(r.right), Y(r.bottom)};
    const Draw::SRect c = n.Normalised();
    Record(META_INTERSECTCLIPRECT, {W(c.bottom), W(c.right), W(c.top), W(c.left)});
    m_clipped = true;
}

void CWmfWriter::ResetClip()
{
    if (!m_clipped)
        return;
    // The argument -1 goes back to the state saved last; the check above keeps restores paired
    // with saves.
    Record(META_RESTOREDC, {W(-1)});
    m_clipped = false;
}

std::vector<std::uint8_t> CWmfWriter::Bytes() const
{
    std::vector<std::uint16_t> words;
    // Placeable header: key, no handle, bounding box, units per inch, reserved, checksum.
    Put32(words, 0x9AC6CDD7u);
    words.push_back(0);
    for (int v : {0, 0, m_width, m_height})
        words.push_back(W(v));
    words.push_back(254);
    Put32(words, 0);
    std::uint16_t sum = 0;
    for (std::uint16_t v : words)
        sum ^= v;
    words.push_back(sum);

    // The total counts the 9 header words, the records, the 3-word end record and a pending 4-word
    // restore, but not the placeable header in front.
    const std::uint32_t total = static_cast<std::uint32_t>(9 + m_records.size() + 3 + (m_clipped ? 4 : 0));
    words.push_back(1);      // memory metafile
    words.push_back(9);      // header words
    words.push_back(0x0300); // version
    Put32(words, total);
    words.push_back(static_cast<std::uint16_t>(std::max<std::size_t>(m_maxObjects, 1)));
    // The restore added below doesn't pass through Record, so its 4 words set the lower limit
    // here.
    Put32(words, std::max<std::uint32_t>(m_maxRecord, 4));
    words.push_back(0);
    words.insert(words.end(), m_records.begin(), m_records.end());
    // An open clip is closed in the output alone; the writer's own state stays as it is, so
    // drawing can go on after a call to Bytes.
    if (m_clipped)
    {
        Put32(words, 4);
        words.push_back(META_RESTOREDC);
        words.push_back(W(-1));
    }
    Put32(words, 3);
    words.push_back(META_EOF);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (std::uint16_t v : words)
    {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return bytes;
}

bool CWmfWriter::Save(const std::filesystem::path& path) const
{
    const std::vector<std::uint8_t> bytes = Bytes();
    // The view points into the local bytes, which must live until the call has returned; its
    // result is passed on as success or failure.
    return Util::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace Tarvex::Wmf
