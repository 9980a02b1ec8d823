#pragma once

// What the plot view draws with. Coordinates are logical units of 0.1 mm with y upwards; each
// painter maps them to its own device (a window or printer DC, a placeable metafile), so that
// the screen, the printout and the exported file come from one drawing code.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tarvex::Draw
{

// 0x00BBGGRR, as the colour tables and profile strings keep them.
using Colour = std::uint32_t;
constexpr Colour Rgb(int r, int g, int b)
{
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

struct SPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const SPoint&) const = default;
};

// Sides as the logical or device rectangle has them; no normalisation is implied.
struct SRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return left == right || top == bottom; }
    SRect Normalised() const
    {
        SRect r = *this;
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        return r;
    }
    bool Contains(SPoint p) const
    {
        const SRect n = Normalised();
        return p.x >= n.left && p.x < n.right && p.y >= n.top && p.y < n.bottom;
    }
    bool operator==(const SRect&) const = default;
};

enum class EPenStyle
{
    Solid,
    Dot,
    Dash,
    DashDot,
    DashDotDot,
    User, // dashes below, dash and gap lengths in logical units
    Null
};

struct SPen
{
    Colour colour = 0;
    int width = 1; // logical units; 0 or 1 is one device pixel
    EPenStyle style = EPenStyle::Solid;
    std::vector<int> dashes;
    bool operator==(const SPen&) const = default;
};

struct SBrush
{
    Colour colour = 0xFFFFFF;
    bool hollow = false;
    bool operator==(const SBrush&) const = default;
};

struct SFont
{
    std::string face = "Arial";
    int tenthsOfPoint = 90;
    int escapement = 0; // tenths of a degree, anticlockwise; -900 runs the text downwards
    bool operator==(const SFont&) const = default;
};

// Text alignment relative to the reference point.
enum EAlign : unsigned
{
    kAlignLeft = 0,
    kAlignCentre = 6,
    kAlignRight = 2,
    kAlignTop = 0,
    kAlignBottom = 8,
};

// A device-independent picture: 24-bit RGB rows, top row first.
struct SImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

class IPainter
{
public:
    virtual ~IPainter() = default;

    virtual void SetPen(const SPen& pen) = 0;
    virtual void SetBrush(const SBrush& brush) = 0;
    virtual void SetFont(const SFont& font) = 0;
    virtual void SetTextColour(Colour colour) = 0;
    virtual void SetTextAlign(unsigned align) = 0;

    virtual void Line(SPoint from, SPoint to) = 0;
    virtual void Polyline(const std::vector<SPoint>& points) = 0;
    // Separate segments, each from its first point to its second, in the current pen. A device
    // that strokes a path at a time strokes them all as one path: thousands of short strokes
    // cost a screen far more than one stroke of as many pieces.
    virtual void Lines(const std::vector<std::pair<SPoint, SPoint>>& segments)
    {
        for (const auto& [from, to] : segments)
            Line(from, to);
    }
    virtual void Polygon(const std::vector<SPoint>& points) = 0;
    // Outline with the pen, inside with the brush; corners as given, in any order.
    virtual void Rectangle(const SRect& rect) = 0;
    virtual void Ellipse(const SRect& rect) = 0;
    virtual void Text(SPoint at, const std::string& utf8) = 0;
    // Extent of a line of text in the current font, logical units (cx, cy both positive).
    virtual SPoint TextExtent(const std::string& utf8) = 0;
    // The picture over the rectangle, each colour ANDed with what is there (white keeps it).
    virtual void StretchImageAnd(const SRect& rect, const SImage& image) = 0;
    // The picture over the rectangle in place of what is there, but for its pure white, which
    // leaves what is there. By default a rectangle per run of one colour in a row, which any
    // device takes; a screen draws it as one bitmap.
    virtual void StretchImage(const SRect& rect, const SImage& image)
    {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
            return;
        const auto at = [](int from, int to, int k, int n)
        { return from + static_cast<int>(static_cast<long long>(to - from) * k / n); };
        for (int y = 0; y < image.height; ++y)
        {
            const std::uint8_t* row = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
            for (int x = 0; x < image.width;)
            {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
                int end = x + 1;
                while (end < image.width && std::equal(p, p + 3, row + static_cast<std::size_t>(end) * 3))
                    ++end;
                if (!(p[0] == 255 && p[1] == 255 && p[2] == 255))
                    FillRect({at(rect.left, rect.right, x, image.width), at(rect.top, rect.bottom, y, image.height),
                              at(rect.left, rect.right, end, image.width),
                              at(rect.top, rect.bottom, y + 1, image.height)},
                             Rgb(p[0], p[1], p[2]));
                x = end;
            }
        }
    }
    virtual void FillRect(const SRect& rect, Colour colour) = 0;
    virtual void SetClip(const SRect& rect) = 0;
    virtual void ResetClip() = 0;

    // Colour output (a monochrome printer answers false).
    virtual bool IsColour() const { return true; }
    virtual bool IsPrinting() const { return false; }
    // Device pixels per inch, as the symbols size themselves on them.
    virtual int PixelsPerInchX() const { return 96; }
    virtual int PixelsPerInchY() const { return 96; }
    // Logical size of one device length, truncated toward zero as a DC converts sizes.
    int DeviceToLogicalX(int pixels) const { return pixels * 254 / PixelsPerInchX(); }
    int DeviceToLogicalY(int pixels) const { return pixels * 254 / PixelsPerInchY(); }
};

} // namespace Tarvex::Draw
