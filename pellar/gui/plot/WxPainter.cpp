/*
 * Turns drawing calls in logical units into wxDC calls in device pixels, with points passing
 * through P and rectangles through R. Pen, brush and font stay set on the DC until replaced, while
 * text alignment and angle are kept in the painter and applied when Text places a string.
 * Off-screen, StretchImageAnd only queues its picture, so ApplyPictures has to run on the finished
 * bitmap's image before the queued pictures appear. The DC, the map and the queued images are held
 * by reference or pointer and must outlive their use here.
 */
#include "pellar/gui/plot/WxPainter.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>

namespace Tarvex
{

CWxPainter::CWxPainter(wxDC& dc, const Plot::CLoMetricMap& map, bool printing, bool colour)
    : m_dc(dc), m_map(map), m_printing(printing), m_colour(colour)
{
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

wxColour CWxPainter::ToWx(Draw::Colour c)
{
    return wxColour(static_cast<unsigned char>(Draw::RedOf(c)), static_cast<unsigned char>(Draw::GreenOf(c)),
                    static_cast<unsigned char>(Draw::BlueOf(c)));
}

wxString CWxPainter::FaceName(const std::string& face)
{
    // The match is exact and case-sensitive; a face outside this list is passed to wx under its
    // own name.
    if (face == "Arial" || face == "MS Sans Serif" || face == "Helvetica" || face.empty())
        return "DejaVu Sans";
    return wxString::FromUTF8(face);
}

wxPoint CWxPainter::P(Draw::SPoint p) const
{
    const Draw::SPoint d = m_map.LPtoDP(p);
    return {d.x, d.y};
}

wxRect CWxPainter::R(const Draw::SRect& r) const
{
    // The mapping flips y, so the mapped corners can come out swapped; wx is given the normalised
    // rectangle.
    const Draw::SRect d = m_map.LPtoDP(r).Normalised();
    return {d.left, d.top, d.Width(), d.Height()};
}

void CWxPainter::SetPen(const Draw::SPen& pen)
{
    // Widths 0 and 1 mean one device pixel at any resolution; wider pens scale with the map but
    // never fall below one pixel.
    const int width = pen.width <= 1 ? 1 : std::max(1, m_map.SizeLPtoDPX(pen.width));
    wxPen p(ToWx(pen.colour), width);
    switch (pen.style)
    {
    case Draw::EPenStyle::Solid: break;
    case Draw::EPenStyle::Dot: p.SetStyle(wxPENSTYLE_DOT); break;
    case Draw::EPenStyle::Dash: p.SetStyle(wxPENSTYLE_SHORT_DASH); break;
    // wx has no stock style with two dots, so both styles share one pattern.
    case Draw::EPenStyle::DashDot:
    case Draw::EPenStyle::DashDotDot: p.SetStyle(wxPENSTYLE_DOT_DASH); break;
    case Draw::EPenStyle::Null: p.SetStyle(wxPENSTYLE_TRANSPARENT); break;
    case Draw::EPenStyle::User:
        // A user pen with fewer than two dashes, or with a zero second entry, stays solid.
        if (pen.dashes.size() >= 2 && pen.dashes[1] != 0)
        {
            // wx counts dash lengths in pen widths.
            m_dashes.clear();
            // The division drops the remainder: with a pen 5 pixels wide, a dash of 12 pixels
            // becomes 2 pen widths, and one of 3 pixels becomes 1 instead of 0.
            for (int d : pen.dashes)
                m_dashes.push_back(static_cast<wxDash>(std::max(1, m_map.SizeLPtoDPX(d) / width)));
            p.SetStyle(wxPENSTYLE_USER_DASH);
            // wxPen keeps the pointer and does not copy the array, so the lengths live in a member
            // that outlasts this call.
            p.SetDashes(static_cast<int>(m_dashes.size()), m_dashes.data());
            p.SetCap(wxCAP_BUTT);
            p.SetJoin(wxJOIN_BEVEL);
        }
        break;
    }
    m_dc.SetPen(p);
}

void CWxPainter::SetBrush(const Draw::SBrush& brush)
{
    m_dc.SetBrush(brush.hollow ? *wxTRANSPARENT_BRUSH : wxBrush(ToWx(brush.colour)));
}

void CWxPainter::SetFont(const Draw::SFont& font)
{
    wxFont f(wxFontInfo().FaceName(FaceName(font.face)));
    // An inch has 720 tenths of a point, so 100 tenths at 96 pixels per inch give 13.33, rounded
    // to 13 pixels. Width 0 lets wx choose the natural letter width.
    f.SetPixelSize(wxSize(0, std::max(1, static_cast<int>(std::lround(font.tenthsOfPoint * m_map.pixelsPerInchY / 720.0)))));
    m_dc.SetFont(f);
    // The wx font carries no angle; Text reads this one when it draws.
    m_escapement = font.escapement;
}

void CWxPainter::SetTextColour(Draw::Colour colour) { m_dc.SetTextForeground(ToWx(colour)); }

void CWxPainter::Line(Draw::SPoint from, Draw::SPoint to) { m_dc.DrawLine(P(from), P(to)); }

void CWxPainter::Lines(const std::vector<std::pair<Draw::SPoint, Draw::SPoint>>& segments)
{
    // A Cairo DC strokes every DrawLine on its own; the same segments in one path are one
    // stroke with the very pixels of the separate ones where they do not overlap.
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    if (!gc)
    {
        for (const auto& [from, to] : segments)
            Line(from, to);
        return;
    }
    if (segments.empty())
        return;
    wxGraphicsPath path = gc->CreatePath();
    for (const auto& [from, to] : segments)
    {
        const wxPoint a = P(from), b = P(to);
        // Each move starts a new subpath, so consecutive segments are not joined.
        path.MoveToPoint(a.x, a.y);
        path.AddLineToPoint(b.x, b.y);
    }
    gc->StrokePath(path);
}

void CWxPainter::Polyline(const std::vector<Draw::SPoint>& points)
{
    std::vector<wxPoint> p;
    for (const auto& q : points)
        p.push_back(P(q));
    if (p.size() >= 2)
        m_dc.DrawLines(static_cast<int>(p.size()), p.data());
}

void CWxPainter::Polygon(const std::vector<Draw::SPoint>& points)
{
    std::vector<wxPoint> p;
    for (const auto& q : points)
        p.push_back(P(q));
    // Two points are enough to pass; wx closes the outline itself and fills it with the current
    // brush.
    if (p.size() >= 2)
        m_dc.DrawPolygon(static_cast<int>(p.size()), p.data());
}

void CWxPainter::Rectangle(const Draw::SRect& rect) { m_dc.DrawRectangle(R(rect)); }

void CWxPainter::Ellipse(const Draw::SRect& rect) { m_dc.DrawEllipse(R(rect)); }

void CWxPainter::Text(Draw::SPoint at, const std::string& utf8)
{
    if (utf8.empty())
        return;
    const wxString text = wxString::FromUTF8(utf8);
    const wxSize extent = m_dc.GetTextExtent(text);
    // Both bits of the mask are compared as one value, and anything but centre or right counts as
    // left. A text 80 pixels wide moves by -40 when centred and by -80 when right-aligned.
    const double along = (m_align & 6) == Draw::kAlignCentre ? -extent.x / 2.0
                         : (m_align & 6) == Draw::kAlignRight ? -extent.x
                                                               : 0.0;
    const double down = (m_align & Draw::kAlignBottom) ? -extent.y : 0.0;
    const wxPoint p = P(at);
    if (m_escapement == 0)
    {
        m_dc.DrawText(text, p.x + static_cast<int>(along), p.y + static_cast<int>(down));
        return;
    }
    // The escapement is in tenths of a degree, counter-clockwise. DrawRotatedText turns the text
    // about its top left corner, so the alignment shift must be turned too. At 900, a centred text
    // 80 pixels wide has along = -40 and ay = -1, so it starts 40 pixels below the point and runs
    // up through it.
    const double a = m_escapement / 10.0 * M_PI / 180.0;
    // Along the text (device y downwards) and across it, towards the text's foot.
    const double ax = std::cos(a), ay = -std::sin(a), dx = std::sin(a), dy = std::cos(a);
    m_dc.DrawRotatedText(text, p.x + static_cast<int>(along * ax + down * dx),
                         p.y + static_cast<int>(along * ay + down * dy), m_escapement / 10.0);
}

Draw::SPoint CWxPainter::TextExtent(const std::string& utf8)
{
    // Measured in the font set last and without rotation, so SetFont has to come first.
    const wxSize e = m_dc.GetTextExtent(wxString::FromUTF8(utf8));
    return {m_map.SizeDPtoLPX(e.x), m_map.SizeDPtoLPY(e.y)};
}

void CWxPainter::StretchImageAnd(const Draw::SRect& rect, const Draw::SImage& image)
{
    if (image.width <= 0 || image.height <= 0)
        return;
    const wxRect r = R(rect);
    if (r.width <= 0 || r.height <= 0)
        return;
    if (!m_printing)
    {
        // Only the pointer is queued: the image must stay alive and unchanged until ApplyPictures
        // has run.
        m_pictures.push_back({r, &image});
        return;
    }
    // The last argument makes wxImage borrow the pixels without freeing them; Scale then builds a
    // separate image.
    wxImage picture(image.width, image.height, const_cast<unsigned char*>(image.rgb.data()), true);
    wxImage scaled = picture.Scale(r.width, r.height);
    scaled.SetMaskColour(255, 255, 255);
    m_dc.DrawBitmap(wxBitmap(scaled), r.x, r.y, true);
}

void CWxPainter::StretchImage(const Draw::SRect& rect, const Draw::SImage& image)
{
    // wxImage would read three bytes for each pixel, so a shorter buffer is refused. Multiplying
    // as size_t keeps large dimensions from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return;
    const wxRect r = R(rect);
    if (r.width <= 0 || r.height <= 0)
        return;
    wxImage picture(image.width, image.height, const_cast<unsigned char*>(image.rgb.data()), true);
    if (picture.GetWidth() != r.width || picture.GetHeight() != r.height)
        picture = picture.Scale(r.width, r.height);
    // Pure white becomes transparent. Unlike a queued picture, this one is drawn at once, on
    // screen as well as in print.
    picture.SetMaskColour(255, 255, 255);
    m_dc.DrawBitmap(wxBitmap(picture), r.x, r.y, true);
}

// The target must share the DC's pixel grid, since the queued rectangles are in device pixels. The
// queue is left as it is, and a second pass over the same image changes nothing because AND is
// idempotent.
void CWxPainter::ApplyPictures(wxImage& target) const
{
    const int tw = target.GetWidth(), th = target.GetHeight();
    unsigned char* out = target.GetData();
    for (const SPicture& pic : m_pictures)
    {
        const Draw::SImage& img = *pic.image;
        // Cutting the rectangle to the target keeps the writes in bounds; a picture wholly outside
        // leaves an empty range.
        const int x0 = std::max(0, pic.rect.x), y0 = std::max(0, pic.rect.y);
        const int x1 = std::min(tw, pic.rect.x + pic.rect.width), y1 = std::min(th, pic.rect.y + pic.rect.height);
        for (int y = y0; y < y1; ++y)
        {
            // Picks the nearest source row at or before the exact position: for 100 rows stretched
            // over 250, offset 249 gives 99, the last row. The long long product avoids overflow.
            const int sy = static_cast<int>(static_cast<long long>(y - pic.rect.y) * img.height / pic.rect.height);
            for (int x = x0; x < x1; ++x)
            {
                const int sx = static_cast<int>(static_cast<long long>(x - pic.rect.x) * img.width / pic.rect.width);
                const unsigned char* s = img.rgb.data() + (static_cast<std::size_t>(sy) * img.width + sx) * 3;
                unsigned char* d = out + (static_cast<std::size_t>(y) * tw + x) * 3;
                // White (255) leaves the target as it was and black (0) turns it black, so lines
                // already drawn show through a picture's white.
                d[0] &= s[0];
                d[1] &= s[1];
                d[2] &= s[2];
            }
        }
    }
}

void CWxPainter::FillRect(const Draw::SRect& rect, Draw::Colour colour)
{
    // The DC's pen and brush are replaced and not restored; set both again before drawing other
    // shapes.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(ToWx(colour)));
    m_dc.DrawRectangle(R(rect));
}

void CWxPainter::SetClip(const Draw::SRect& rect)
{
    // wx intersects a new clipping region with the current one, so the old one is dropped first.
    m_dc.DestroyClippingRegion();
    m_dc.SetClippingRegion(R(rect));
}

void CWxPainter::ResetClip() { m_dc.DestroyClippingRegion(); }

} // namespace Tarvex
