/*
 * Implements a wxDC whose drawing calls become records of a metafile writer. Shapes and text
 * positions are converted from logical to device coordinates and then negated in y. Pens and
 * brushes are translated as they are set, whereas the font and the text colour go out with each
 * text. A memory context on a bitmap of one pixel answers the text measurements. Arcs, icons,
 * bitmaps, cross hairs and blits leave no record, so a picture that relies on them comes out
 * without them.
 */
#include "groundel/gui/export/WmfDC.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cmath>

namespace
{
namespace Draw = Tarvex::Draw;

Draw::Colour ToColour(const wxColour& c)
{
    return Draw::Rgb(c.Red(), c.Green(), c.Blue());
}

class CWmfDCImpl : public wxDCImpl
{
public:
    CWmfDCImpl(wxDC* owner, Tarvex::Wmf::CWmfWriter& writer, const wxSize& size)
        : wxDCImpl(owner), m_writer(writer), m_size(size), m_measureBitmap(1, 1, 24), m_measure(m_measureBitmap)
    {
        m_ok = m_measure.IsOk();
        // A wxDC text position is the upper left corner of the text, so the writer has to align
        // the same way.
        m_writer.SetTextAlign(Draw::kAlignLeft | Draw::kAlignTop);
        // The callback captures this object, so it may be called only while this context lives. It
        // ignores the font it is given and measures with the one that SetFont last put into the
        // measuring context.
        m_writer.SetMeasure(
            [this](const Draw::SFont&, const std::string& text)
            {
                wxCoord w = 0, h = 0;
                m_measure.GetTextExtent(wxString::FromUTF8(text), &w, &h);
                return Draw::SPoint{w, h};
            });
    }

    bool CanDrawBitmap() const override { return false; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* width, int* height) const override
    {
        if (width)
            *width = m_size.x;
        if (height)
            *height = m_size.y;
    }
    // Taken at 96 pixels per inch, whatever GetPPI reports: a width of 1000 pixels gives 1000 *
    // 25.4 / 96 = 264.58, rounded to 265 mm.
    void DoGetSizeMM(int* width, int* height) const override
    {
        if (width)
            *width = static_cast<int>(std::lround(m_size.x * 25.4 / 96.0));
        if (height)
            *height = static_cast<int>(std::lround(m_size.y * 25.4 / 96.0));
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return m_measure.GetPPI(); }

    void SetFont(const wxFont& font) override
    {
        m_font = font;
        // An invalid font is remembered but not passed on, so the measuring context keeps its last
        // valid one.
        if (font.IsOk())
        {
            m_measure.SetFont(font);
        }
    }
    void SetPen(const wxPen& pen) override
    {
        m_pen = pen;
        Draw::SPen out;
        if (pen.IsOk())
        {
            out.colour = ToColour(pen.GetColour());
            // A pen width of 0 is raised to 1, so that the line keeps a width of one unit.
            out.width = std::max(1, pen.GetWidth());
            // The three dash styles all become Dash, and a style without a case of its own is
            // drawn solid.
            switch (pen.GetStyle())
            {
            case wxPENSTYLE_TRANSPARENT: out.style = Draw::EPenStyle::Null; break;
            case wxPENSTYLE_DOT: out.style = Draw::EPenStyle::Dot; break;
            case wxPENSTYLE_DOT_DASH: out.style = Draw::EPenStyle::DashDot; break;
            case wxPENSTYLE_LONG_DASH:
            case wxPENSTYLE_SHORT_DASH:
            case wxPENSTYLE_USER_DASH: out.style = Draw::EPenStyle::Dash; break;
            default: out.style = Draw::EPenStyle::Solid; break;
            }
        }
        else
        {
            // An invalid pen draws no outline, just as a transparent one.
            out.style = Draw::EPenStyle::Null;
        }
        m_writer.SetPen(out);
    }
    void SetBrush(const wxBrush& brush) override
    {
        m_brush = brush;
        Draw::SBrush out;
        // An invalid brush and a transparent one both leave shapes unfilled.
        out.hollow = !brush.IsOk() || brush.IsTransparent();
        if (brush.IsOk())
        {
            out.colour = ToColour(brush.GetColour());
        }
        m_writer.SetBrush(out);
    }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }

    wxCoord GetCharHeight() const override { return m_measure.GetCharHeight(); }
    wxCoord GetCharWidth() const override { return m_measure.GetCharWidth(); }
    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent = nullptr,
                         wxCoord* externalLeading = nullptr, const wxFont* theFont = nullptr) const override
    {
        m_measure.GetTextExtent(string, x, y, descent, externalLeading, theFont ? theFont : &m_font);
    }

    void Clear() override
    {
        const wxColour colour = m_backgroundBrush.IsOk() ? m_backgroundBrush.GetColour() : *wxWHITE;
        // Given directly in metafile coordinates, so the whole picture is filled whatever origin
        // or scale is set. A picture of 1000 by 500 is filled from 0, 0 to 1000, -500.
        m_writer.FillRect({0, 0, m_size.x, -m_size.y}, ToColour(colour));
    }
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override
    {
        // The base class keeps its own clipping box, which wxDC reports to callers; the writer
        // needs the same box in its coordinates. Converting both corners, not the size, lets the
        // scale apply to the box as well.
        wxDCImpl::DoSetClippingRegion(x, y, w, h);
        const wxPoint a = Device(x, y), b = Device(x + w, y + h);
        m_writer.SetClip({a.x, -a.y, b.x, -b.y});
    }
    void DoSetDeviceClippingRegion(const wxRegion& region) override
    {
        const wxRect box = region.GetBox();
        // The region is already in device coordinates, so only y is negated. GetRight and
        // GetBottom name the last pixel inside, hence the added one: a box at x 10 with width 20
        // has its right at 29 and its clip edge at 30.
        m_writer.SetClip({box.x, -box.y, box.GetRight() + 1, -(box.GetBottom() + 1)});
    }
    void DestroyClippingRegion() override
    {
        wxDCImpl::DestroyClippingRegion();
        m_writer.ResetClip();
    }

    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    // A point becomes a line one logical unit long to the right.
    void DoDrawPoint(wxCoord x, wxCoord y) override { DoDrawLine(x, y, x + 1, y); }
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override
    {
        m_writer.Line(P(x1, y1), P(x2, y2));
    }
    void DoDrawArc(wxCoord, wxCoord, wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawEllipticArc(wxCoord, wxCoord, wxCoord, wxCoord, double, double) override {}
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        // Without scale or offset, a rectangle at 10, 20 of 30 by 40 reaches the writer as 10,
        // -20, 40, -60: the bottom is the smaller y.
        const Draw::SPoint a = P(x, y), b = P(x + width, y + height);
        m_writer.Rectangle({a.x, a.y, b.x, b.y});
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double) override
    {
        // The corner radius is dropped and the corners come out square.
        DoDrawRectangle(x, y, width, height);
    }
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        const Draw::SPoint a = P(x, y), b = P(x + width, y + height);
        m_writer.Ellipse({a.x, a.y, b.x, b.y});
    }
    void DoCrossHair(wxCoord, wxCoord) override {}
    void DoDrawIcon(const wxIcon&, wxCoord, wxCoord) override {}
    void DoDrawBitmap(const wxBitmap&, wxCoord, wxCoord, bool = false) override {}
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override { DoDrawRotatedText(text, x, y, 0.0); }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override
    {
        Draw::SFont font;
        if (m_font.IsOk())
        {
            font.face = m_font.GetFaceName().utf8_string();
            // The metafile counts tenths of a point over units of 0.1 mm; one unit here is one
            // pixel, so the font keeps the height in pixels it has on the screen.
            const int pixels = m_measure.GetCharHeight();
            // A height of 13 pixels gives 13 * 720 / 254 = 36.85, rounded to 37 tenths of a point.
            // The height comes from the measuring context, which therefore has to hold the same
            // font as m_font.
            font.tenthsOfPoint = static_cast<int>(std::lround(pixels * 720.0 / 254.0));
        }
        // Degrees become tenths of a degree, so a vertical label at 90 gives 900.
        font.escapement = static_cast<int>(std::lround(angle * 10.0));
        m_writer.SetFont(font);
        m_writer.SetTextColour(ToColour(m_textForegroundColour.IsOk() ? m_textForegroundColour : *wxBLACK));
        m_writer.Text(P(x, y), text.utf8_string());
    }
    bool DoBlit(wxCoord, wxCoord, wxCoord, wxCoord, wxDC*, wxCoord, wxCoord, wxRasterOperationMode = wxCOPY,
                bool = false, wxCoord = wxDefaultCoord, wxCoord = wxDefaultCoord) override
    {
        return false;
    }
    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override
    {
        // The offsets are in logical units and are added before the conversion, so the scale
        // applies to them as to the points.
        std::vector<Draw::SPoint> out;
        for (int i = 0; i < n; ++i)
            out.push_back(P(points[i].x + xoffset, points[i].y + yoffset));
        m_writer.Polyline(out);
    }
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode = wxODDEVEN_RULE) override
    {
        // Built as in DoDrawLines; the fill mode is not passed on, so asking for winding fill
        // changes nothing.
        std::vector<Draw::SPoint> out;
        for (int i = 0; i < n; ++i)
            out.push_back(P(points[i].x + xoffset, points[i].y + yoffset));
        m_writer.Polygon(out);
    }

private:
    wxPoint Device(wxCoord x, wxCoord y) const { return {LogicalToDeviceX(x), LogicalToDeviceY(y)}; }
    // The metafile's y runs the other way from the device's.
    Draw::SPoint P(wxCoord x, wxCoord y) const
    {
        const wxPoint d = Device(x, y);
        return {d.x, -d.y};
    }

    Tarvex::Wmf::CWmfWriter& m_writer;
    wxSize m_size;
    // Must stay declared before m_measure: members are constructed in this order, and the context
    // selects this bitmap as it is built.
    wxBitmap m_measureBitmap;
    mutable wxMemoryDC m_measure;
};
} // namespace

// The wxDC base owns the implementation and deletes it. The writer is only referenced and must
// outlive this context.
CWmfDC::CWmfDC(Tarvex::Wmf::CWmfWriter& writer, const wxSize& size) : wxDC(new CWmfDCImpl(this, writer, size)) {}
