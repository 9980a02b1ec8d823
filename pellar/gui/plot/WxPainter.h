#pragma once

// The plot's painter on a wx device context, mapping 0.1 mm logical units with y upwards to the
// device through the plot's mapping. Sans faces are drawn in DejaVu Sans. Pictures are ANDed
// into an off-screen bitmap afterwards (a Cairo DC has no raster operations); on a printer,
// where there is no such bitmap, their white is left out instead.

#include "pellar/core/draw/Painter.h"
#include "pellar/core/plot/LoMetricMap.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <vector>

namespace Tarvex
{

class CWxPainter : public Draw::IPainter
{
public:
    CWxPainter(wxDC& dc, const Plot::CLoMetricMap& map, bool printing, bool colour = true);

    void SetPen(const Draw::SPen& pen) override;
    void SetBrush(const Draw::SBrush& brush) override;
    void SetFont(const Draw::SFont& font) override;
    void SetTextColour(Draw::Colour colour) override;
    void SetTextAlign(unsigned align) override { m_align = align; }
    void Line(Draw::SPoint from, Draw::SPoint to) override;
    void Lines(const std::vector<std::pair<Draw::SPoint, Draw::SPoint>>& segments) override;
    void Polyline(const std::vector<Draw::SPoint>& points) override;
    void Polygon(const std::vector<Draw::SPoint>& points) override;
    void Rectangle(const Draw::SRect& rect) override;
    void Ellipse(const Draw::SRect& rect) override;
    void Text(Draw::SPoint at, const std::string& utf8) override;
    Draw::SPoint TextExtent(const std::string& utf8) override;
    void StretchImageAnd(const Draw::SRect& rect, const Draw::SImage& image) override;
    void StretchImage(const Draw::SRect& rect, const Draw::SImage& image) override;
    void FillRect(const Draw::SRect& rect, Draw::Colour colour) override;
    void SetClip(const Draw::SRect& rect) override;
    void ResetClip() override;
    bool IsColour() const override { return m_colour; }
    bool IsPrinting() const override { return m_printing; }
    int PixelsPerInchX() const override { return static_cast<int>(m_map.pixelsPerInchX); }
    int PixelsPerInchY() const override { return static_cast<int>(m_map.pixelsPerInchY); }

    // ANDs the pictures drawn so far into the image of the bitmap the DC drew on.
    void ApplyPictures(wxImage& target) const;
    bool HasPictures() const { return !m_pictures.empty(); }

    static wxColour ToWx(Draw::Colour c);
    static wxString FaceName(const std::string& face);

private:
    wxPoint P(Draw::SPoint p) const;
    wxRect R(const Draw::SRect& r) const;

    struct SPicture
    {
        wxRect rect;
        const Draw::SImage* image;
    };
    wxDC& m_dc;
    const Plot::CLoMetricMap& m_map;
    bool m_printing;
    bool m_colour;
    unsigned m_align = 0;
    int m_escapement = 0;
    std::vector<wxDash> m_dashes;
    std::vector<SPicture> m_pictures;
};

} // namespace Tarvex
