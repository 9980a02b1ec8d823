#pragma once

// A placeable Windows metafile written from the plot's drawing: pens, brushes, fonts, lines,
// polylines, polygons, rectangles, ellipses, text and a picture ANDed onto the drawing. The
// file's unit is 0.1 mm (254 units per inch), so logical coordinates pass through unscaled;
// only y is turned downwards, as the metafile counts it.

#include "pellar/core/draw/Painter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tarvex::Wmf
{

class CWmfWriter : public Draw::IPainter
{
public:
    // The logical rectangle of the picture: its top left corner and its size.
    CWmfWriter(Draw::SPoint topLeft, int width, int height);

    // Text extents come from here when given (a window DC measures them best); else from an
    // estimate of the average character width.
    using Measure = std::function<Draw::SPoint(const Draw::SFont&, const std::string&)>;
    void SetMeasure(Measure measure) { m_measure = std::move(measure); }

    void SetPen(const Draw::SPen& pen) override;
    void SetBrush(const Draw::SBrush& brush) override;
    void SetFont(const Draw::SFont& font) override;
    void SetTextColour(Draw::Colour colour) override;
    void SetTextAlign(unsigned align) override;
    void Line(Draw::SPoint from, Draw::SPoint to) override;
    void Polyline(const std::vector<Draw::SPoint>& points) override;
    void Polygon(const std::vector<Draw::SPoint>& points) override;
    void Rectangle(const Draw::SRect& rect) override;
    void Ellipse(const Draw::SRect& rect) override;
    void Text(Draw::SPoint at, const std::string& utf8) override;
    Draw::SPoint TextExtent(const std::string& utf8) override;
    void StretchImageAnd(const Draw::SRect& rect, const Draw::SImage& image) override;
    void FillRect(const Draw::SRect& rect, Draw::Colour colour) override;
    void SetClip(const Draw::SRect& rect) override;
    void ResetClip() override;
    int PixelsPerInchX() const override { return 254; }
    int PixelsPerInchY() const override { return 254; }

    // The whole file: placeable header, metafile header, records and the end record.
    std::vector<std::uint8_t> Bytes() const;
    // Written beside the target and renamed over it; false when that fails.
    bool Save(const std::filesystem::path& path) const;

private:
    enum ESlot
    {
        kPen,
        kBrush,
        kFont,
        kSlots
    };
    void Record(std::uint16_t function, const std::vector<std::uint16_t>& words);
    void Points(std::uint16_t function, const std::vector<Draw::SPoint>& points);
    void Create(ESlot slot, std::uint16_t function, const std::vector<std::uint16_t>& words);
    std::int16_t X(int x) const;
    std::int16_t Y(int y) const;

    Draw::SPoint m_topLeft;
    int m_width;
    int m_height;
    std::vector<std::uint16_t> m_records;
    std::uint32_t m_maxRecord = 0;
    int m_current[kSlots] = {-1, -1, -1};
    std::vector<bool> m_used;
    std::size_t m_maxObjects = 0;
    bool m_clipped = false;
    Draw::SFont m_font;
    Measure m_measure;
};

// UTF-8 text as the metafile's single-byte text (Windows-1252; other characters as "?").
std::string ToWindows1252(const std::string& utf8);

} // namespace Tarvex::Wmf
