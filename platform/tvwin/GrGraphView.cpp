#include "tvwin/GrGraphView.h"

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

wxPen PenOf(const CStyleData& style, double scale)
{
    const int width = std::max(1, static_cast<int>(std::lround(std::max(1, style.Width()) * scale * 0.6)));
    wxPen pen(ToWx(style.GetColour()), width);
    // One dash table per stipple for the life of the program: a pen only points at it.
    static const auto tables = []
    {
        std::array<std::vector<wxDash>, 7> all;
        for (int stipple = 0; stipple < 7; ++stipple)
        {
            const std::vector<int> dashes = Graph::StippleDashes(stipple);
            all[static_cast<std::size_t>(stipple)].assign(dashes.begin(), dashes.end());
        }
        return all;
    }();
    const int stipple = style.Stipple();
    if (stipple >= 0 && stipple < 7 && !tables[static_cast<std::size_t>(stipple)].empty())
    {
        const auto& table = tables[static_cast<std::size_t>(stipple)];
        pen.SetStyle(wxPENSTYLE_USER_DASH);
        pen.SetDashes(static_cast<int>(table.size()), const_cast<wxDash*>(table.data()));
    }
    return pen;
}

bool Finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Draws the polyline through the finite points; a non-finite point breaks the line.
template <class Table>
void DrawPolyline(wxDC& dc, const Table& curve, const CGraphLayout& layout)
{
    std::vector<wxPoint> run;
    auto flush = [&]
    {
        if (run.size() > 1)
        {
            dc.DrawLines(static_cast<int>(run.size()), run.data());
        }
        run.clear();
    };
    for (const auto& p : curve.Points())
    {
        if (!Finite(p.x, p.y))
        {
            flush();
            continue;
        }
        // Far off-canvas values (a radius of 1e13) are held near the plot so that the
        // device's integer coordinates never overflow.
        const double px = std::clamp(layout.ToPixelX(p.x), -1e5, 1e5);
        const double py = std::clamp(layout.ToPixelY(p.y), -1e5, 1e5);
        run.emplace_back(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }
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
    const int size = curve.SymbolStyle().SymbolSize() > 0 ? curve.SymbolStyle().SymbolSize() : 20;
    const int radius = std::max(2, static_cast<int>(std::lround(size * 0.1 * scale)));
    dc.SetPen(wxPen(ToWx(style.GetColour())));
    dc.SetBrush(style.Symbol() == CStyleData::SymbolFilled ? wxBrush(ToWx(style.GetColour())) : *wxTRANSPARENT_BRUSH);
    for (const auto& p : curve.Points())
    {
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

void PaintGraph(wxDC& dc, const wxSize& size, const CGraphData& graph, const CGraphStyle& style,
                const Graph::CZoomHistory* zoom, std::optional<CGraphLayout>* layoutOut)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Fonts follow the picture's size, so a printed page or a large bitmap reads as the screen.
    const double scale = std::clamp(std::min(size.x / 900.0, size.y / 500.0), 0.6, 6.0);
    const int points = std::max(6, static_cast<int>(std::lround(style.GetTextStyle().pointSize * scale)));
    wxFont font(wxFontInfo(points).Family(wxFONTFAMILY_SWISS));
    wxFont titleFont(wxFontInfo(points + 3).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    const double lineHeight = dc.GetCharHeight() * 1.15;
    auto measure = [&dc](const std::string& text) { return static_cast<double>(dc.GetTextExtent(wxString::FromUTF8(text)).x); };

    CGraphLayout layout(graph, style, size.x, size.y, lineHeight, measure, zoom ? zoom->X() : std::nullopt,
                        zoom ? zoom->Y() : std::nullopt);
    const Graph::SRect plot = layout.Plot();

    // Watermark, behind everything.
    if (!style.GetWatermark().empty())
    {
        wxFont mark(wxFontInfo(points * 4).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(mark);
        dc.SetTextForeground(wxColour(225, 225, 225));
        const wxString text = wxString::FromUTF8(style.GetWatermark());
        DrawCentred(dc, text, plot.x + plot.w / 2, plot.y + plot.h / 2 - dc.GetCharHeight() / 2.0);
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
    }

    // Titles.
    if (!graph.GetTitle().empty())
    {
        dc.SetFont(titleFont);
        DrawCentred(dc, wxString::FromUTF8(graph.GetTitle()), size.x / 2.0, layout.TitleY());
        dc.SetFont(font);
    }
    if (!graph.GetSubTitle().empty())
    {
        DrawCentred(dc, wxString::FromUTF8(graph.GetSubTitle()), size.x / 2.0, layout.SubTitleY());
    }

    // Grids.
    const Graph::SAxisScale& xs = layout.XScale();
    const Graph::SAxisScale& ys = layout.YScale();
    const wxPen minorPen(wxColour(235, 235, 235), 1);
    const wxPen majorPen(wxColour(200, 200, 200), 1);
    auto vertical = [&](double x) { return static_cast<int>(std::lround(layout.ToPixelX(x))); };
    auto horizontal = [&](double y) { return static_cast<int>(std::lround(layout.ToPixelY(y))); };
    const int top = static_cast<int>(plot.y);
    const int bottom = static_cast<int>(plot.Bottom());
    const int left = static_cast<int>(plot.x);
    const int right = static_cast<int>(plot.Right());
    for (const auto* axis : {&style.Abscissa(), &style.Ordinate()})
    {
        const bool isX = axis == &style.Abscissa();
        const Graph::SAxisScale& s = isX ? xs : ys;
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool major = pass == 1;
            if (!(major ? axis->GetMajor() : axis->GetMinor()))
            {
                continue;
            }
            dc.SetPen(major ? majorPen : minorPen);
            for (double t : major ? s.MajorTicks() : s.MinorTicks())
            {
                if (isX)
                {
                    dc.DrawLine(vertical(t), top, vertical(t), bottom);
                }
                else
                {
                    dc.DrawLine(left, horizontal(t), right, horizontal(t));
                }
            }
        }
    }

    // Plot frame, ticks and their labels.
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (style.GetBorder())
    {
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    dc.DrawRectangle(left, top, right - left + 1, bottom - top + 1);
    const int tick = std::max(3, static_cast<int>(lineHeight / 4));
    // Every tick is marked; its label only where it leaves room for its neighbours' (a narrow
    // chart thins them rather than print them over one another).
    struct STickLabel
    {
        int at;
        wxString text;
        wxSize extent;
    };
    const auto labelsOf = [&](const std::vector<double>& ticks, double step, bool alongX) {
        std::vector<STickLabel> labels;
        std::vector<double> centres, extents;
        for (double t : ticks)
        {
            const wxString text = wxString::FromUTF8(Graph::FormatTick(t, step));
            const wxSize extent = dc.GetTextExtent(text);
            labels.push_back({alongX ? vertical(t) : horizontal(t), text, extent});
            centres.push_back(labels.back().at);
            extents.push_back(alongX ? extent.x : extent.y);
        }
        const std::vector<bool> shown = Graph::LabelledTicks(centres, extents, lineHeight / 3.0);
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            labels[i].text = shown[i] ? labels[i].text : wxString();
        }
        return labels;
    };
    for (const STickLabel& label : labelsOf(xs.MajorTicks(), xs.major, true))
    {
        dc.DrawLine(label.at, bottom, label.at, bottom + tick);
        if (!label.text.empty())
        {
            DrawCentred(dc, label.text, label.at, bottom + tick);
        }
    }
    for (const STickLabel& label : labelsOf(ys.MajorTicks(), ys.major, false))
    {
        dc.DrawLine(left - tick, label.at, left, label.at);
        if (!label.text.empty())
        {
            dc.DrawText(label.text, left - tick - label.extent.x - 2, label.at - label.extent.y / 2);
        }
    }

    // Axis titles: the abscissa's lines centred below, the ordinate's turned up on the left.
    double y = layout.XTitleY();
    for (const std::string& line : layout.XTitleLines())
    {
        DrawCentred(dc, wxString::FromUTF8(line), plot.x + plot.w / 2, y);
        y += lineHeight;
    }
    double x = layout.YTitleX();
    for (const std::string& line : layout.YTitleLines())
    {
        const wxString text = wxString::FromUTF8(line);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawRotatedText(text, static_cast<int>(x), static_cast<int>(plot.y + plot.h / 2 + extent.x / 2.0), 90.0);
        x += lineHeight;
    }

    // Curves and zero lines inside the plot only.
    dc.SetClippingRegion(left, top, right - left + 1, bottom - top + 1);
    dc.SetPen(wxPen(*wxBLACK, 1));
    if (style.Abscissa().GetZero() && xs.min < 0 && xs.max > 0)
    {
        dc.DrawLine(vertical(0), top, vertical(0), bottom);
    }
    if (style.Ordinate().GetZero() && ys.min < 0 && ys.max > 0)
    {
        dc.DrawLine(left, horizontal(0), right, horizontal(0));
    }
    for (int c = 0; c < graph.NumBkCurve(); ++c)
    {
        if (const CBkCurve* curve = graph.BkCurve(c))
        {
            dc.SetPen(PenOf(curve->LineStyle(), scale));
            DrawPolyline(dc, *curve, layout);
        }
    }
    for (int c = 0; c < graph.NumCurve(); ++c)
    {
        const CCurveData* curve = graph.Curve(c);
        if (!curve)
        {
            continue;
        }
        if (Graph::DrawsLine(curve->LineStyle().Stipple()))
        {
            dc.SetPen(PenOf(curve->LineStyle(), scale));
            DrawPolyline(dc, *curve, layout);
        }
        DrawSymbols(dc, *curve, layout, scale);
    }
    dc.DestroyClippingRegion();

    // Background labels at the end of their curves, turned by the text style's angle.
    dc.SetTextForeground(wxColour(90, 90, 90));
    for (int c = 0; c < graph.NumBkCurve(); ++c)
    {
        const CBkCurve* curve = graph.BkCurve(c);
        if (!curve || curve->GetLabelPosition() != CBkCurve::LAB_END || curve->NumPoint() == 0)
        {
            continue;
        }
        const auto& end = curve->Point(curve->NumPoint() - 1);
        if (Finite(end.x, end.y) && plot.Contains(layout.ToPixelX(end.x), layout.ToPixelY(end.y)))
        {
            dc.DrawRotatedText(wxString::FromUTF8(curve->GetName()), vertical(end.x) + 2, horizontal(end.y),
                               style.GetTextStyle().angle);
        }
    }
    dc.SetTextForeground(*wxBLACK);

    // Legend: a sample of each curve's line and marker, then its name.
    if (style.GetLegend())
    {
        const Graph::SRect legend = layout.Legend();
        for (const Graph::SLegendEntry& entry : layout.LegendEntries())
        {
            const CCurveData* curve = graph.Curve(entry.curve);
            const int sampleY = static_cast<int>(entry.y + lineHeight / 2);
            const int sampleLeft = static_cast<int>(legend.x);
            const int sampleRight = static_cast<int>(legend.x + 2.4 * lineHeight);
            if (Graph::DrawsLine(curve->LineStyle().Stipple()))
            {
                dc.SetPen(PenOf(curve->LineStyle(), scale));
                dc.DrawLine(sampleLeft, sampleY, sampleRight, sampleY);
            }
            double lineY = entry.y;
            for (const std::string& line : entry.lines)
            {
                dc.DrawText(wxString::FromUTF8(line), static_cast<int>(legend.x + 3.0 * lineHeight),
                            static_cast<int>(lineY));
                lineY += lineHeight;
            }
        }
    }
    if (layoutOut)
    {
        *layoutOut = layout;
    }
}

// ---- CGrView2D

namespace
{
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
        int width = 0;
        int height = 0;
        GetPageSizePixels(&width, &height);
        // The whole page in its printable area, at the page's own resolution.
        FitThisSizeToPageMargins(wxSize(width, height), wxPageSetupDialogData());
        const wxRect area = GetLogicalPageMarginsRect(wxPageSetupDialogData());
        dc->SetDeviceOrigin(area.x, area.y);
        m_view.DrawOffScreen(*dc, wxSize(area.width, std::min(area.height, area.width * 6 / 10)));
        return true;
    }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *maxPage = *from = *to = 1;
    }

private:
    CGrView2D& m_view;
};
} // namespace

CGrView2D::CGrView2D(bool printPreview) : m_bPrintPreview(printPreview)
{
    // The main frame's Print and Print Preview (ribbon, menu and Ctrl+P) reach the active view:
    // a graph prints itself as its own context menu does. The program's command ids are used
    // as wx ids without their top bit.
    constexpr int kTopBit = 0x8000;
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
        m_canvas->Unbind(wxEVT_PAINT, &CGrView2D::OnPaintCanvas, this);
    }
}

wxWindow* CGrView2D::CreateCanvas(wxWindow* parent)
{
    if (m_canvas || m_bPrintPreview)
    {
        return m_canvas;
    }
    m_canvas = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &CGrView2D::OnPaintCanvas, this);
    OnCanvasCreated(m_canvas);
    return m_canvas;
}

void CGrView2D::OnPaintCanvas(wxPaintEvent&)
{
    wxAutoBufferedPaintDC paint(m_canvas);
    wxGCDC dc(paint);
    OnDraw(&dc);
}

void CGrView2D::OnDraw(wxDC* dc)
{
    if (!dc)
    {
        return;
    }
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
    wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y), 24);
    {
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
    printer.Print(m_canvas, printout.get(), true);
}

void CGrView2D::PrintPreview()
{
    auto* preview = new wxPrintPreview(OnCreatePrintout(), OnCreatePrintout());
    if (!preview->IsOk())
    {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr, "Print Preview",
                                     wxDefaultPosition, wxSize(900, 700));
    frame->Initialize();
    frame->Show();
}

void CGrView2D::Draw2D(wxDC&, const wxSize&) {}

// ---- CGrGraphView

CGrGraphView::CGrGraphView(bool printPreview) : CGrView2D(printPreview) {}

CGrGraphView::~CGrGraphView()
{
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
    if (!m_graph || !m_style)
    {
        return;
    }
    std::optional<CGraphLayout> layout;
    PaintGraph(dc, size, *m_graph, *m_style, &Zoom(), &layout);
    // Only the canvas's own paint decides what the mouse points at.
    if (GetCanvas() && size == GetCanvas()->GetClientSize())
    {
        m_layout = layout;
    }
    if (m_dragStart)
    {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(*m_dragStart, m_dragNow));
    }
}

std::string CGrGraphView::TipAt(const wxPoint& pixel) const
{
    if (!m_graph || !m_layout)
    {
        return std::string();
    }
    const auto hit = m_layout->HitTest(*m_graph, pixel.x, pixel.y);
    return hit ? Graph::PointTip(*m_graph, hit->first, hit->second) : std::string();
}

void CGrGraphView::ZoomToPixels(const wxPoint& a, const wxPoint& b)
{
    if (!m_layout || std::abs(a.x - b.x) < 5 || std::abs(a.y - b.y) < 5)
    {
        return;
    }
    const double x1 = m_layout->ToWorldX(a.x);
    const double x2 = m_layout->ToWorldX(b.x);
    const double y1 = m_layout->ToWorldY(a.y);
    const double y2 = m_layout->ToWorldY(b.y);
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
        canvas->CaptureMouse();
    }
    else if (event.LeftUp() && m_dragStart)
    {
        const wxPoint start = *m_dragStart;
        m_dragStart.reset();
        if (canvas->HasCapture())
        {
            canvas->ReleaseMouse();
        }
        ZoomToPixels(start, at);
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
        kZoomBack = wxID_HIGHEST + 1,
        kZoomReset
    };
    wxMenu menu;
    menu.Append(kZoomBack, "Zoom &Back")->Enable(Zoom().Zoomed());
    menu.Append(kZoomReset, "&Reset Zoom")->Enable(Zoom().Zoomed());
    menu.AppendSeparator();
    menu.Append(wxID_PRINT, "&Print...");
    menu.Append(wxID_PREVIEW, "Print Pre&view");
    switch (canvas->GetPopupMenuSelectionFromUser(menu, event.GetPosition()))
    {
    case kZoomBack:
        Zoom().Back();
        canvas->Refresh();
        break;
    case kZoomReset:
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
