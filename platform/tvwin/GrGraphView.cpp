/*
 * Paints a 2D graph on a wxDC and provides the views that show it on a canvas, print it and zoom
 * into it. PaintGraph picks fonts and scale from the picture's size, builds a CGraphLayout and
 * passes both through an SGraphPainter to drawing steps that run from back to front. CGrView2D
 * handles canvas, painting and printing and leaves the picture to Draw2D, which CGrGraphView fills
 * in with PaintGraph. The layout of the last canvas paint is kept, and the mouse code uses it to
 * turn pixels back into data for tips and zooming.
 */
#include "tvwin/GrGraphView.h"
#include "tvwin/PreviewTitle.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/window.h>

#include <array>
#include <cmath>
#include <memory>

namespace Tarvex
{

using Data::CBkCurve;
using Data::CCurveData;
using Data::CGraphData;
using Data::CGraphStyle;
using Data::CStyleData;
using Graph::CGraphLayout;

namespace
{
wxColour ToWx(Data::Colour c)
{
    return wxColour(static_cast<unsigned char>(Data::RedOf(c)), static_cast<unsigned char>(Data::GreenOf(c)),
                    static_cast<unsigned char>(Data::BlueOf(c)));
}

// A curve's solid pen; its dashes are cut by DrawStroked, never left to the device.
wxPen PenOf(const Graph::SStroke& stroke, const CStyleData& style)
{
    wxPen pen(ToWx(style.GetColour()), stroke.width);
    if (!stroke.dashes.empty())
    {
        // Each dash ends where the pattern says, not a round cap's half width beyond.
        pen.SetCap(wxCAP_BUTT);
    }
    return pen;
}

// Draws a run of device points with the stroke's width and dash pattern.
void DrawStroked(wxDC& dc, const std::vector<wxPoint>& run, const Graph::SStroke& stroke)
{
    // A solid stroke goes out as one polyline, so the pen joins its segments. A run of a single
    // point draws nothing.
    if (stroke.dashes.empty())
    {
        if (run.size() > 1)
        {
            dc.DrawLines(static_cast<int>(run.size()), run.data());
        }
        return;
    }
    // The dashes are cut in doubles and rounded to pixels only afterwards, piece by piece, so
    // rounding errors do not add up along the line.
    std::vector<Graph::SPixel> line;
    line.reserve(run.size());
    for (const wxPoint& p : run)
    {
        line.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    }
    std::vector<wxPoint> piece;
    for (const auto& dash : Graph::DashRuns(line, stroke.dashes))
    {
        piece.clear();
        for (const Graph::SPixel& p : dash)
        {
            piece.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        }
        if (piece.size() > 1)
        {
            dc.DrawLines(static_cast<int>(piece.size()), piece.data());
        }
    }
}

// Sets the curve's pen on the DC; the stroke to draw its lines with.
Graph::SStroke SetCurvePen(wxDC& dc, const CStyleData& style, double scale)
{
    // The width goes into the pen, but the dashes do not, so the caller has to pass the returned
    // stroke on to the line drawing.
    const Graph::SStroke stroke = Graph::CurveStroke(style.Width(), style.Stipple(), scale);
    dc.SetPen(PenOf(stroke, style));
    return stroke;
}

bool Finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Draws the polyline through the finite points; a non-finite point breaks the line.
template <class Table>
void DrawPolyline(wxDC& dc, const Table& curve, const CGraphLayout& layout, const Graph::SStroke& stroke)
{
    // Collects device points until a break or the end of the curve; flush draws them and empties
    // the run for the next stretch.
    std::vector<wxPoint> run;
    auto flush = [&]
    {
        DrawStroked(dc, run, stroke);
        run.clear();
    };
    for (const auto& p : curve.Points())
    {
        if (!Finite(p.x, p.y))
        {
            // With points 1, 2, NaN, 4, 5 this draws 1-2, and the flush after the loop draws 4-5;
            // nothing bridges the gap.
            flush();
            continue;
        }
        // Far off-canvas values (a radius of 1e13) are held near the plot so that the
        // device's integer coordinates never overflow.
        const double px = std::clamp(layout.ToPixelX(p.x), -1e5, 1e5);
        const double py = std::clamp(layout.ToPixelY(p.y), -1e5, 1e5);
        run.emplace_back(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }
    // The last stretch has no non-finite point behind it to flush it.
    flush();
}

void DrawSymbols(wxDC& dc, const CCurveData& curve, const CGraphLayout& layout, double scale)
{
    // A marker set on the line style marks the points as well (the symbol style sizes it).
    const CStyleData& style =
        curve.SymbolStyle().Symbol() != CStyleData::SymbolNone ? curve.SymbolStyle() : curve.LineStyle();
    if (style.Symbol() == CStyleData::SymbolNone)
    {
        return;
    }
    // A size that is not positive counts as 20. The radius is a tenth of the size times the scale,
    // at least 2 pixels: 20 at scale 1 gives 2, 50 at scale 2 gives 10.
    const int size = curve.SymbolStyle().SymbolSize() > 0 ? curve.SymbolStyle().SymbolSize() : 20;
    const int radius = std::max(2, static_cast<int>(std::lround(size * 0.1 * scale)));
    dc.SetPen(wxPen(ToWx(style.GetColour()), Graph::LineWidth(1.0, scale)));
    dc.SetBrush(style.Symbol() == CStyleData::SymbolFilled ? wxBrush(ToWx(style.GetColour())) : *wxTRANSPARENT_BRUSH);
    for (const auto& p : curve.Points())
    {
        // Finite is tested first, so the casts below never see a NaN or infinity. A marker whose
        // centre lies outside the plot is left out whole; one near the edge is cut by the clipping
        // region DrawCurves has set.
        if (Finite(p.x, p.y) && layout.Plot().Contains(layout.ToPixelX(p.x), layout.ToPixelY(p.y)))
        {
            dc.DrawCircle(static_cast<int>(std::lround(layout.ToPixelX(p.x))),
                          static_cast<int>(std::lround(layout.ToPixelY(p.y))), radius);
        }
    }
}

void DrawCentred(wxDC& dc, const wxString& text, double centreX, double y)
{
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, static_cast<int>(centreX - extent.x / 2.0), static_cast<int>(y));
}
} // namespace

namespace
{
// What every part of a painted graph draws with: the device, the graph and its layout, and the
// picture's text size.
struct SGraphPainter
{
    // The references point at PaintGraph's arguments and locals, so a painter is good only during
    // that call.
    wxDC& dc;
    const CGraphData& graph;
    const CGraphStyle& style;
    const CGraphLayout& layout;
    double scale;
    double lineHeight;
    const wxFont& font;

    int PixelX(double x) const { return static_cast<int>(std::lround(layout.ToPixelX(x))); }
    int PixelY(double y) const { return static_cast<int>(std::lround(layout.ToPixelY(y))); }
    // The plot's edges are truncated while PixelX and PixelY round, so a tick at the end of an
    // axis can lie one pixel off the frame.
    int Left() const { return static_cast<int>(layout.Plot().x); }
    int Right() const { return static_cast<int>(layout.Plot().Right()); }
    int Top() const { return static_cast<int>(layout.Plot().y); }
    int Bottom() const { return static_cast<int>(layout.Plot().Bottom()); }
};

// Behind everything.
void DrawWatermark(const SGraphPainter& p, int points)
{
    if (p.style.GetWatermark().empty())
    {
        return;
    }
    const Graph::SRect plot = p.layout.Plot();
    // Four times the text size of the picture, so the mark grows with the chart.
    wxFont mark(wxFontInfo(points * 4).Family(wxFONTFAMILY_SWISS).Bold());
    p.dc.SetFont(mark);
    p.dc.SetTextForeground(wxColour(225, 225, 225));
    const wxString text = wxString::FromUTF8(p.style.GetWatermark());
    DrawCentred(p.dc, text, plot.x + plot.w / 2, plot.y + plot.h / 2 - p.dc.GetCharHeight() / 2.0);
    // The steps that follow measure and draw with the painter's font in black and do not set them
    // first, so both are put back here.
    p.dc.SetFont(p.font);
    p.dc.SetTextForeground(*wxBLACK);
}

void DrawTitles(const SGraphPainter& p, const wxSize& size, const wxFont& titleFont)
{
    if (!p.graph.GetTitle().empty())
    {
        p.dc.SetFont(titleFont);
        DrawCentred(p.dc, wxString::FromUTF8(p.graph.GetTitle()), size.x / 2.0, p.layout.TitleY());
        // The subtitle and the tick labels use the normal font, so the title's must not stay
        // selected.
        p.dc.SetFont(p.font);
    }
    if (!p.graph.GetSubTitle().empty())
    {
        DrawCentred(p.dc, wxString::FromUTF8(p.graph.GetSubTitle()), size.x / 2.0, p.layout.SubTitleY());
    }
}

void DrawGrids(const SGraphPainter& p)
{
    const wxPen minorPen(wxColour(235, 235, 235), Graph::LineWidth(1.0, p.scale));
    const wxPen majorPen(wxColour(200, 200, 200), Graph::LineWidth(1.0, p.scale));
    for (const auto* axis : {&p.style.Abscissa(), &p.style.Ordinate()})
    {
        // The loop runs over pointers to the style's two axes; comparing the address tells which
        // scale and line direction belong to this one.
        const bool isX = axis == &p.style.Abscissa();
        const Graph::SAxisScale& s = isX ? p.layout.XScale() : p.layout.YScale();
        // Minor lines go first so that the axis's major lines lie over them where they meet.
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool major = pass == 1;
            if (!(major ? axis->GetMajor() : axis->GetMinor()))
            {
                continue;
            }
            p.dc.SetPen(major ? majorPen : minorPen);
            for (double t : major ? s.MajorTicks() : s.MinorTicks())
            {
                if (isX)
                {
                    p.dc.DrawLine(p.PixelX(t), p.Top(), p.PixelX(t), p.Bottom());
                }
                else
                {
                    p.dc.DrawLine(p.Left(), p.PixelY(t), p.Right(), p.PixelY(t));
                }
            }
        }
    }
}

// A major tick ready to draw: at is its pixel x on the abscissa or its pixel y on the ordinate,
// and extent is the size of the full label.
struct STickLabel
{
    int at;
    wxString text;
    wxSize extent;
};

// Every tick is marked; its label only where it leaves room for its neighbours' (a narrow
// chart thins them rather than print them over one another).
std::vector<STickLabel> TickLabels(const SGraphPainter& p, const Graph::SAxisScale& scale, bool alongX)
{
    std::vector<STickLabel> labels;
    std::vector<double> centres, extents;
    for (double t : scale.MajorTicks())
    {
        const wxString text = wxString::FromUTF8(Graph::FormatTick(t, scale.major));
        const wxSize extent = p.dc.GetTextExtent(text);
        labels.push_back({alongX ? p.PixelX(t) : p.PixelY(t), text, extent});
        centres.push_back(labels.back().at);
        extents.push_back(alongX ? extent.x : extent.y);
    }
    // Centres and extents run in tick order along one axis, widths for the abscissa and heights
    // for the ordinate. The gap asked for is a third of a line, about 6 pixels at a line height of
    // 18.
    const std::vector<bool> shown = Graph::LabelledTicks(centres, extents, p.lineHeight / 3.0);
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        // The entry stays in the list with an empty text, so DrawFrameAndTicks still draws its
        // mark.
        labels[i].text = shown[i] ? labels[i].text : wxString();
    }
    return labels;
}

// The picture's border, the plot frame, its ticks and their labels.
void DrawFrameAndTicks(const SGraphPainter& p, const wxSize& size)
{
    p.dc.SetPen(wxPen(*wxBLACK, Graph::LineWidth(1.0, p.scale)));
    p.dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (p.style.GetBorder())
    {
        p.dc.DrawRectangle(0, 0, size.x, size.y);
    }
    const int left = p.Left();
    const int bottom = p.Bottom();
    // A wx rectangle covers exactly its width in pixels, hence the +1: from 50 to 450 it takes 401
    // to put the right side on pixel 450.
    p.dc.DrawRectangle(left, p.Top(), p.Right() - left + 1, bottom - p.Top() + 1);
    // A quarter of a line, at least 3 pixels: a line height of 20 gives marks of 5.
    const int tick = std::max(3, static_cast<int>(p.lineHeight / 4));
    for (const STickLabel& label : TickLabels(p, p.layout.XScale(), true))
    {
        p.dc.DrawLine(label.at, bottom, label.at, bottom + tick);
        if (!label.text.empty())
        {
            DrawCentred(p.dc, label.text, label.at, bottom + tick);
        }
    }
    for (const STickLabel& label : TickLabels(p, p.layout.YScale(), false))
    {
        p.dc.DrawLine(left - tick, label.at, left, label.at);
        if (!label.text.empty())
        {
            // Right-aligned: the label ends 2 pixels before the mark and is centred on it in
            // height.
            p.dc.DrawText(label.text, left - tick - label.extent.x - 2, label.at - label.extent.y / 2);
        }
    }
}

// The abscissa's lines centred below, the ordinate's turned up on the left.
void DrawAxisTitles(const SGraphPainter& p)
{
    const Graph::SRect plot = p.layout.Plot();
    double y = p.layout.XTitleY();
    for (const std::string& line : p.layout.XTitleLines())
    {
        DrawCentred(p.dc, wxString::FromUTF8(line), plot.x + plot.w / 2, y);
        y += p.lineHeight;
    }
    double x = p.layout.YTitleX();
    for (const std::string& line : p.layout.YTitleLines())
    {
        const wxString text = wxString::FromUTF8(line);
        const wxSize extent = p.dc.GetTextExtent(text);
        // Text turned by 90 degrees runs upwards from its starting point, so it starts half its
        // length below the plot's middle: 100 pixels of text around y 200 start at 250 and end at
        // 150.
        p.dc.DrawRotatedText(text, static_cast<int>(x), static_cast<int>(plot.y + plot.h / 2 + extent.x / 2.0), 90.0);
        // Further lines of the turned title lie to the right of the first, towards the plot.
        x += p.lineHeight;
    }
}

// Curves and zero lines inside the plot only.
void DrawCurves(const SGraphPainter& p)
{
    const Graph::SAxisScale& xs = p.layout.XScale();
    const Graph::SAxisScale& ys = p.layout.YScale();
    // The same +1 as the frame's, so that curves may reach the last pixel row and column of the
    // plot.
    p.dc.SetClippingRegion(p.Left(), p.Top(), p.Right() - p.Left() + 1, p.Bottom() - p.Top() + 1);
    p.dc.SetPen(wxPen(*wxBLACK, Graph::LineWidth(1.0, p.scale)));
    // The zero line needs zero strictly inside the range; at either end it would fall on the
    // frame.
    if (p.style.Abscissa().GetZero() && xs.min < 0 && xs.max > 0)
    {
        p.dc.DrawLine(p.PixelX(0), p.Top(), p.PixelX(0), p.Bottom());
    }
    if (p.style.Ordinate().GetZero() && ys.min < 0 && ys.max > 0)
    {
        p.dc.DrawLine(p.Left(), p.PixelY(0), p.Right(), p.PixelY(0));
    }
    // Background curves come first, so the data curves and their markers lie on top.
    for (int c = 0; c < p.graph.NumBkCurve(); ++c)
    {
        if (const CBkCurve* curve = p.graph.BkCurve(c))
        {
            // The arguments are evaluated before DrawPolyline starts, so the curve's pen is
            // already on the DC when the first line is drawn.
            DrawPolyline(p.dc, *curve, p.layout, SetCurvePen(p.dc, curve->LineStyle(), p.scale));
        }
    }
    for (int c = 0; c < p.graph.NumCurve(); ++c)
    {
        const CCurveData* curve = p.graph.Curve(c);
        if (!curve)
        {
            continue;
        }
        if (Graph::DrawsLine(curve->LineStyle().Stipple()))
        {
            DrawPolyline(p.dc, *curve, p.layout, SetCurvePen(p.dc, curve->LineStyle(), p.scale));
        }
        // Outside the test above, so a curve whose style draws no line still shows its markers.
        DrawSymbols(p.dc, *curve, p.layout, p.scale);
    }
    // Curve labels and legend follow and must not be cut at the plot's edge.
    p.dc.DestroyClippingRegion();
}

// Background labels at the end of their curves, turned by the text style's angle.
void DrawCurveLabels(const SGraphPainter& p)
{
    p.dc.SetTextForeground(wxColour(90, 90, 90));
    for (int c = 0; c < p.graph.NumBkCurve(); ++c)
    {
        const CBkCurve* curve = p.graph.BkCurve(c);
        // The test for no points also protects the index below, which would be -1 for an empty
        // curve.
        if (!curve || curve->GetLabelPosition() != CBkCurve::LAB_END || curve->NumPoint() == 0)
        {
            continue;
        }
        const auto& end = curve->Point(curve->NumPoint() - 1);
        // A curve that leaves the plot before its last point gets no label, since its end cannot
        // be seen.
        if (Finite(end.x, end.y) && p.layout.Plot().Contains(p.layout.ToPixelX(end.x), p.layout.ToPixelY(end.y)))
        {
            p.dc.DrawRotatedText(wxString::FromUTF8(curve->GetName()), p.PixelX(end.x) + 2, p.PixelY(end.y),
                                 p.style.GetTextStyle().angle);
        }
    }
    // DrawLegend sets no text colour of its own and would otherwise print in the labels' grey.
    p.dc.SetTextForeground(*wxBLACK);
}

// A sample of each curve's line and marker, then its name.
void DrawLegend(const SGraphPainter& p)
{
    if (!p.style.GetLegend())
    {
        return;
    }
    const Graph::SRect legend = p.layout.Legend();
    for (const Graph::SLegendEntry& entry : p.layout.LegendEntries())
    {
        const CCurveData* curve = p.graph.Curve(entry.curve);
        // Half a line below the entry's top, which puts the sample level with the first line of a
        // name that wraps.
        const int sampleY = static_cast<int>(entry.y + p.lineHeight / 2);
        const int sampleLeft = static_cast<int>(legend.x);
        // The sample is 2.4 line heights long and the name starts at 3.0, so at 20 pixels a line
        // it ends at 48 and the text begins at 60, leaving a gap of 12.
        const int sampleRight = static_cast<int>(legend.x + 2.4 * p.lineHeight);
        if (Graph::DrawsLine(curve->LineStyle().Stipple()))
        {
            DrawStroked(p.dc, {wxPoint(sampleLeft, sampleY), wxPoint(sampleRight, sampleY)},
                        SetCurvePen(p.dc, curve->LineStyle(), p.scale));
        }
        double lineY = entry.y;
        for (const std::string& line : entry.lines)
        {
            p.dc.DrawText(wxString::FromUTF8(line), static_cast<int>(legend.x + 3.0 * p.lineHeight),
                          static_cast<int>(lineY));
            lineY += p.lineHeight;
        }
    }
}
} // namespace

// Paints the whole picture, clearing the DC first. The parts are drawn in the order of the calls
// below, later ones over earlier ones. The zoom may be null, which passes the layout no ranges;
// layoutOut may be null when the caller needs no mapping from pixels to data.
void PaintGraph(wxDC& dc, const wxSize& size, const CGraphData& graph, const CGraphStyle& style,
                const Graph::CZoomHistory* zoom, std::optional<CGraphLayout>* layoutOut)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Fonts follow the picture's size, so a printed page or a large bitmap reads as the screen.
    const double scale = std::clamp(std::min(size.x / 900.0, size.y / 500.0), 0.6, 6.0);
    // A picture of 1800 x 800 has the scale min(2, 1.6) = 1.6, so a 10 point style prints at 16.
    // One of 450 x 500 would give 0.5 and is held at 0.6, and no text goes below 6 points.
    const int points = std::max(6, static_cast<int>(std::lround(style.GetTextStyle().pointSize * scale)));
    wxFont font(wxFontInfo(points).Family(wxFONTFAMILY_SWISS));
    wxFont titleFont(wxFontInfo(points + 3).Family(wxFONTFAMILY_SWISS).Bold());
    // The font has to be selected before the line height is taken and before the layout calls
    // measure, as both read the DC's current font.
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    // The character height plus 15 percent of leading; the layout and the drawing steps share this
    // one value, so the space reserved matches the text printed.
    const double lineHeight = dc.GetCharHeight() * 1.15;
    auto measure = [&dc](const std::string& text) { return static_cast<double>(dc.GetTextExtent(wxString::FromUTF8(text)).x); };

    CGraphLayout layout(graph, style, size.x, size.y, lineHeight, measure, zoom ? zoom->X() : std::nullopt,
                        zoom ? zoom->Y() : std::nullopt);
    const SGraphPainter painter{dc, graph, style, layout, scale, lineHeight, font};
    DrawWatermark(painter, points);
    DrawTitles(painter, size, titleFont);
    DrawGrids(painter);
    DrawFrameAndTicks(painter, size);
    DrawAxisTitles(painter);
    DrawCurves(painter);
    DrawCurveLabels(painter);
    DrawLegend(painter);
    if (layoutOut)
    {
        *layoutOut = layout;
    }
}

// ---- CGrView2D

namespace
{
// Prints a view's chart as a document of one page. It keeps a reference to the view, which must
// therefore outlive the printout, and draws through DrawOffScreen, so the canvas and its size play
// no part in the page.
class CGraphPrintout : public wxPrintout
{
public:
    explicit CGraphPrintout(CGrView2D& view) : wxPrintout(view.GetDocument() ? view.GetDocument()->GetUserReadableName() : "Graph"), m_view(view) {}
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (!dc || page != 1)
        {
            return false;
        }
        // This also sets the DC's scale and origin, so it must run before the origin is shifted
        // below.
        const wxRect area = ChartArea();
        if (area.IsEmpty())
        {
            // Returning false tells wx to cancel the job.
            return false;
        }
        // Moves the logical origin to the area's corner, because PaintGraph draws from 0, 0.
        OffsetLogicalOrigin(area.x, area.y);
        m_view.DrawOffScreen(*dc, area.GetSize());
        return true;
    }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *maxPage = *from = *to = 1;
    }

private:
    // The chart lays itself out for any size, so it takes the whole printable part of the page
    // less a margin, at the page's own resolution: printed, it fills the sheet as a printed
    // plan or 3D view does, where a window's shape would leave half the page blank.
    wxRect ChartArea()
    {
        int width = 0;
        int height = 0;
        GetPageSizePixels(&width, &height);
        if (width <= 0 || height <= 0)
        {
            return {};
        }
        // Fitting the page's own pixel size makes one logical unit one printer pixel, in a preview
        // as well, where the DC is smaller than the page.
        FitThisSizeToPage(wxSize(width, height));
        wxRect area = GetLogicalPageRect();
        int ppiX = 0;
        int ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        // 10 mm in inches; at 600 pixels per inch each side loses 236 pixels.
        constexpr double kMarginInches = 10.0 / 25.4;
        area.Deflate(static_cast<int>(std::lround(std::max(ppiX, 1) * kMarginInches)),
                     static_cast<int>(std::lround(std::max(ppiY, 1) * kMarginInches)));
        return area;
    }

    CGrView2D& m_view;
};
} // namespace

CGrView2D::CGrView2D(bool printPreview) : m_bPrintPreview(printPreview)
{
    // The main frame's Print and Print Preview (ribbon, menu and Ctrl+P) reach the active view:
    // a graph prints itself as its own context menu does. The program's command ids are used
    // as wx ids without their top bit.
    constexpr int kTopBit = 0x8000;
    // Less the top bit, 57607 becomes 24839, 57609 becomes 24841 and 49023 becomes 16255.
    constexpr int kFilePrint = 57607 - kTopBit;
    constexpr int kFilePrintPreview = 57609 - kTopBit;
    constexpr int kFileTabbedPrintPreview = 49023 - kTopBit;
    for (const int id : {kFilePrint, static_cast<int>(wxID_PRINT)})
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { Print(); }, id);
    }
    for (const int id : {kFilePrintPreview, kFileTabbedPrintPreview, static_cast<int>(wxID_PREVIEW)})
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { PrintPreview(); }, id);
    }
}

CGrView2D::~CGrView2D()
{
    if (m_canvas)
    {
        // The canvas belongs to its parent window, not to the view, so a later paint must not
        // reach a view that is gone.
        m_canvas->Unbind(wxEVT_PAINT, &CGrView2D::OnPaintCanvas, this);
    }
}

wxWindow* CGrView2D::CreateCanvas(wxWindow* parent)
{
    // A second call returns the canvas already made, and a view for print preview gets none. Code
    // that uses the canvas therefore tests it for null.
    if (m_canvas || m_bPrintPreview)
    {
        return m_canvas;
    }
    // The layout depends on the whole size, so a resize has to repaint everything, not just the
    // newly exposed strip.
    m_canvas = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    // wxAutoBufferedPaintDC requires this style; it also stops the background from being erased
    // before each paint, which would flicker.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &CGrView2D::OnPaintCanvas, this);
    // Called once the canvas is stored and painting is bound, so that a derived view can add its
    // own handlers.
    OnCanvasCreated(m_canvas);
    return m_canvas;
}

void CGrView2D::OnPaintCanvas(wxPaintEvent&)
{
    wxAutoBufferedPaintDC paint(m_canvas);
    // Declared after the buffered DC and so destroyed before it: its drawing is finished when the
    // buffer is copied to the window.
    wxGCDC dc(paint);
    OnDraw(&dc);
}

void CGrView2D::OnDraw(wxDC* dc)
{
    if (!dc)
    {
        return;
    }
    // Without a canvas, as in a preview view, the DC's own size is used.
    const wxSize size = m_canvas ? m_canvas->GetClientSize() : dc->GetSize();
    dc->SetBackground(*wxWHITE_BRUSH);
    dc->Clear();
    Draw2D(*dc, size);
}

void CGrView2D::OnUpdate(wxView*, wxObject*)
{
    if (m_canvas)
    {
        m_canvas->Refresh();
    }
}

wxPrintout* CGrView2D::OnCreatePrintout()
{
    // The caller takes ownership: Print holds it in a unique_ptr, and PrintPreview hands it to
    // wxPrintPreview.
    return new CGraphPrintout(*this);
}

void CGrView2D::OnGraphicsRescale()
{
    m_zoom.Reset();
    if (m_canvas)
    {
        m_canvas->Refresh();
    }
}

void CGrView2D::DrawOffScreen(wxDC& dc, const wxSize& size)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Draw2D(dc, size);
}

wxBitmap CGrView2D::DrawOffScreen(const wxSize& size)
{
    // A bitmap needs at least one pixel each way, so an empty size still gives a valid 1 x 1
    // bitmap.
    wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y), 24);
    {
        // The inner block ends both DCs before the bitmap is returned, so the drawing is complete
        // and the bitmap is no longer selected.
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        DrawOffScreen(dc, size);
    }
    return bitmap;
}

void CGrView2D::Print()
{
    wxPrinter printer;
    std::unique_ptr<wxPrintout> printout(OnCreatePrintout());
    // The last argument asks for the print dialog first. wxPrinter does not take over the
    // printout, which is freed when this function ends.
    printer.Print(m_canvas, printout.get(), true);
}

void CGrView2D::PrintPreview()
{
    // One printout serves the preview and the other the printing started from it. wxPrintPreview
    // owns both, so deleting it on failure frees them too.
    auto* preview = new wxPrintPreview(OnCreatePrintout(), OnCreatePrintout());
    if (!preview->IsOk())
    {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr, TvWin::PrintPreviewTitle(*this),
                                     wxDefaultPosition, wxSize(900, 700));
    // Initialize builds the frame's preview canvas and control bar and so comes before Show. The
    // frame owns the preview from here on.
    frame->Initialize();
    frame->Show();
}

void CGrView2D::Draw2D(wxDC&, const wxSize&) {}

// ---- CGrGraphView

CGrGraphView::CGrGraphView(bool printPreview) : CGrView2D(printPreview) {}

CGrGraphView::~CGrGraphView()
{
    // Takes off the four handlers OnCanvasCreated bound; the base destructor then removes the
    // paint handler. Both lists must be kept in step.
    if (wxWindow* canvas = GetCanvas())
    {
        canvas->Unbind(wxEVT_MOTION, &CGrGraphView::OnMouse, this);
        canvas->Unbind(wxEVT_LEFT_DOWN, &CGrGraphView::OnMouse, this);
        canvas->Unbind(wxEVT_LEFT_UP, &CGrGraphView::OnMouse, this);
        canvas->Unbind(wxEVT_RIGHT_UP, &CGrGraphView::OnContextMenu, this);
    }
}

void CGrGraphView::SetGraph(const CGraphData* graph, const CGraphStyle* style)
{
    // Only the pointers are kept, so graph and style must outlive their use here or be replaced by
    // another call. Null for either makes DrawGraph draw nothing. No repaint is requested.
    m_graph = graph;
    m_style = style;
}

void CGrGraphView::OnCanvasCreated(wxWindow* canvas)
{
    canvas->Bind(wxEVT_MOTION, &CGrGraphView::OnMouse, this);
    canvas->Bind(wxEVT_LEFT_DOWN, &CGrGraphView::OnMouse, this);
    canvas->Bind(wxEVT_LEFT_UP, &CGrGraphView::OnMouse, this);
    canvas->Bind(wxEVT_RIGHT_UP, &CGrGraphView::OnContextMenu, this);
}

void CGrGraphView::Draw2D(wxDC& dc, const wxSize& size)
{
    DrawGraph(dc, size);
}

void CGrGraphView::DrawGraph(wxDC& dc, const wxSize& size)
{
    // The caller has already cleared the DC, so a view without a graph shows as plain white.
    if (!m_graph || !m_style)
    {
        return;
    }
    std::optional<CGraphLayout> layout;
    PaintGraph(dc, size, *m_graph, *m_style, &Zoom(), &layout);
    // Only the canvas's own paint decides what the mouse points at.
    if (GetCanvas() && size == GetCanvas()->GetClientSize())
    {
        // Printing or exporting at another size leaves the canvas's mapping alone, so tips keep
        // matching what is on screen.
        m_layout = layout;
    }
    if (m_dragStart)
    {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Drawn last, over the finished graph. wxRect orders the two corners itself, so the drag
        // may go in any direction.
        dc.DrawRectangle(wxRect(*m_dragStart, m_dragNow));
    }
}

std::string CGrGraphView::TipAt(const wxPoint& pixel) const
{
    // There is no layout until the canvas has been painted once; until then the tip is empty.
    if (!m_graph || !m_layout)
    {
        return std::string();
    }
    const auto hit = m_layout->HitTest(*m_graph, pixel.x, pixel.y);
    return hit ? Graph::PointTip(*m_graph, hit->first, hit->second) : std::string();
}

void CGrGraphView::ZoomToPixels(const wxPoint& a, const wxPoint& b)
{
    // Both sides must span at least 5 pixels, so a click or a flat drag of 80 x 3 does not zoom.
    if (!m_layout || std::abs(a.x - b.x) < 5 || std::abs(a.y - b.y) < 5)
    {
        return;
    }
    const double x1 = m_layout->ToWorldX(a.x);
    const double x2 = m_layout->ToWorldX(b.x);
    const double y1 = m_layout->ToWorldY(a.y);
    const double y2 = m_layout->ToWorldY(b.y);
    // Ordered again in data units, since the drag may run either way and pixel y grows downwards
    // while values grow upwards.
    Zoom().Push({std::min(x1, x2), std::max(x1, x2)}, {std::min(y1, y2), std::max(y1, y2)});
    if (GetCanvas())
    {
        GetCanvas()->Refresh();
    }
}

void CGrGraphView::OnMouse(wxMouseEvent& event)
{
    wxWindow* canvas = GetCanvas();
    if (!canvas)
    {
        return;
    }
    const wxPoint at = event.GetPosition();
    if (event.LeftDown())
    {
        m_dragStart = at;
        m_dragNow = at;
        // With the mouse captured, a release outside the canvas still arrives here and ends the
        // drag.
        canvas->CaptureMouse();
    }
    else if (event.LeftUp() && m_dragStart)
    {
        const wxPoint start = *m_dragStart;
        // Cleared before the repaint, which would otherwise draw the rectangle again.
        m_dragStart.reset();
        // The capture may have been lost during the drag, and wx does not allow releasing one that
        // is not held.
        if (canvas->HasCapture())
        {
            canvas->ReleaseMouse();
        }
        ZoomToPixels(start, at);
        // Needed even when the drag was too small to zoom, to wipe the rectangle off the canvas.
        canvas->Refresh();
    }
    else if (event.Dragging() && m_dragStart)
    {
        m_dragNow = at;
        canvas->Refresh();
    }
    else
    {
        const std::string tip = TipAt(at);
        if (tip.empty())
        {
            canvas->UnsetToolTip();
        }
        else if (canvas->GetToolTipText() != wxString::FromUTF8(tip))
        {
            canvas->SetToolTip(wxString::FromUTF8(tip));
        }
    }
    // Lets the window's default mouse handling, such as taking the focus, run as well.
    event.Skip();
}

void CGrGraphView::OnContextMenu(wxMouseEvent& event)
{
    wxWindow* canvas = GetCanvas();
    if (!canvas)
    {
        return;
    }
    enum
    {
        // Above wx's stock ids, so these two cannot clash with wxID_PRINT and wxID_PREVIEW in the
        // same menu.
        kZoomBack = wxID_HIGHEST + 1,
        kZoomReset
    };
    wxMenu menu;
    menu.Append(kZoomBack, "Zoom &Back")->Enable(Zoom().Zoomed());
    menu.Append(kZoomReset, "&Reset Zoom")->Enable(Zoom().Zoomed());
    menu.AppendSeparator();
    menu.Append(wxID_PRINT, "&Print...");
    menu.Append(wxID_PREVIEW, "Print Pre&view");
    // Waits for the choice and returns its id instead of sending a menu event, so the handlers
    // bound in CGrView2D do not run and the actions are called here. Dismissing the menu ends in
    // the default case.
    switch (canvas->GetPopupMenuSelectionFromUser(menu, event.GetPosition()))
    {
    case kZoomBack:
        Zoom().Back();
        canvas->Refresh();
        break;
    case kZoomReset:
        // Resets the zoom and refreshes the canvas itself, unlike Back above.
        OnGraphicsRescale();
        break;
    case wxID_PRINT:
        Print();
        break;
    case wxID_PREVIEW:
        PrintPreview();
        break;
    default:
        break;
    }
}

} // namespace Tarvex
