/*
 * Connects a plot to wxWidgets: window, menu commands, mouse, clipboard, metafile and printer.
 * Commands change the plot's state and call Repaint; the resulting paint event reaches OnDraw,
 * which shows a kept frame or has RenderBitmap make a new one. Screen, metafile and page output
 * all go through Prepare and then Paint, each with its own painter. Prepare must come first,
 * because it sets up the mapping that Map() returns. The finished frame and the slower ground
 * layer are cached separately, so a paint redoes only what has changed.
 */
#include "pellar/gui/plot/Plot.h"
#include "tvwin/PreviewTitle.h"
#include "tvwin/TabChildFrame.h"

#include "pellar/core/plot/Primitives.h"
#include "pellar/core/wmf/WmfWriter.h"
#include "pellar/gui/plot/ColourEditDialog.h"
#include "pellar/gui/plot/FontComboBoxButton.h"
#include "pellar/core/plot/PlotCommands.h"
#include "pellar/gui/plot/WxPainter.h"
#include "support/registry/Settings.h"
#include "tvwin/CalcSheet.h"
#include "tvwin/PlotDialogs.h"
#include "tvwin/core/PromptService.h"
#include "tvutil/util/AtomicFile.h"

#include <fmt/printf.h>

#include <charconv>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/print.h>
#include <wx/sizer.h>

namespace Tarvex
{
namespace
{
using CChildFrame = Tarvex::TvWin::CDocTabFrame;

constexpr const char* kSection = "TarvexPlot";
constexpr const char* kBitmapError = "Error opening bitmap file: \n\n%s\n\nReference to this bitmap file will be removed.";

// The window of the view: paints through the view, never erases on its own, and hands the
// mouse to the view.
class CPlotCanvas : public wxScrolledCanvas
{
public:
    CPlotCanvas(wxWindow* parent, CPlot* view) : wxScrolledCanvas(parent, wxID_ANY), m_view(view)
    {
        // The paint handler covers the whole client area with a bitmap, so erasing beforehand
        // would only add flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(*wxWHITE);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // The paint DC is made even when the view is gone, because a paint handler has to
            // create one for the area to count as painted.
            wxPaintDC dc(this);
            if (m_view)
                m_view->OnDraw(&dc);
        });
        // A new size changes the scale of the whole plot, so everything is redrawn and not just
        // the uncovered strip. Skip lets the scrolled window adjust its scroll bars too.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            Refresh(false);
            e.Skip();
        });
    }
    // Called from the view's destructor. The window belongs to its frame and may live longer than
    // the view, and its handlers then find a null pointer.
    void Detach() { m_view = nullptr; }
    // Calls ForgetFrame before invalidating, so a requested refresh leads to a new drawing. A
    // paint caused by mere uncovering does not pass through here and can reuse the kept frame.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        if (m_view)
            m_view->ForgetFrame();
        wxScrolledCanvas::Refresh(eraseBackground, rect);
    }

private:
    CPlot* m_view;
};

// A print job of exactly one page that hands the drawing to CPlot::PrintPage, for the printer and
// the preview alike.
class CPlotPrintout : public wxPrintout
{
public:
    CPlotPrintout(CPlot* view, const wxString& title) : wxPrintout(title), m_view(view) {}
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *maxPage = *from = *to = 1;
    }
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (page != 1 || !dc)
            return false;
        int ppiX = 0, ppiY = 0, pw = 0, ph = 0, mmw = 0, mmh = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        GetPageSizePixels(&pw, &ph);
        GetPageSizeMM(&mmw, &mmh);
        const wxSize size = dc->GetSize();
        // A preview draws the page smaller than the printer would.
        const double k = pw > 0 ? static_cast<double>(size.x) / pw : 1.0;
        // The resolution is scaled along with the page: a 600 ppi page 4960 pixels wide, previewed
        // on a surface 992 wide, gives k = 0.2 and 120 ppi. Lengths in millimetres then keep their
        // proportion to the page.
        m_view->PrintPage(*dc, ppiX * k, ppiY * k, mmw, mmh, IsPreview(), m_view->PrintData().GetColour());
        return true;
    }

private:
    CPlot* m_view;
};
} // namespace

CPlot::CPlot()
{
    LoadColors();
    BindCommands();
}

// The cast holds because CreateCanvas stores a CPlotCanvas in m_canvas.
CPlot::~CPlot()
{
    if (m_canvas)
        static_cast<CPlotCanvas*>(m_canvas)->Detach();
}

void CPlot::BindCommands()
{
    using namespace PlotCmd;
    // The member pointer is captured by copy, since the bound closure lives on after this function
    // has returned. WxId is applied here, so the list below can use the plain command ids.
    const auto menu = [this](int id, void (CPlot::*handler)()) {
        Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, WxId(id));
    };
    const auto ui = [this](int id, void (CPlot::*handler)(wxUpdateUIEvent&)) {
        Bind(wxEVT_UPDATE_UI, [this, handler](wxUpdateUIEvent& e) { (this->*handler)(e); }, WxId(id));
    };
    menu(ID_TARVEXPLOT_AXES, &CPlot::OnTarvexPlotAxes);
    menu(ID_TARVEXPLOT_AUTOSCALE, &CPlot::OnTarvexPlotAutoScale);
    menu(ID_TARVEXPLOT_SETSCALE, &CPlot::OnTarvexPlotSetScale);
    menu(ID_TARVEXPLOT_SAVEWMF, &CPlot::OnTarvexPlotSavewmf);
    menu(ID_TARVEXPLOT_COPY, &CPlot::OnTarvexPlotCopy);
    menu(ID_TARVEXPLOT_UNZOOM, &CPlot::OnTarvexPlotUnzoom);
    menu(ID_TARVEXPLOT_BITMAP, &CPlot::OnTarvexPlotBitmap);
    menu(ID_TARVEXPLOT_FONTBIGGER, &CPlot::OnTarvexPlotFontBigger);
    menu(ID_TARVEXPLOT_FONTSMALLER, &CPlot::OnTarvexPlotFontSmaller);
    menu(ID_TARVEXPLOT_EDITCOLORS, &CPlot::OnTarvexPlotEditColors);
    menu(ID_TARVEXPLOT_RULER, &CPlot::OnTarvexPlotRuler);
    menu(ID_EDIT_COPY, &CPlot::OnEditCopy);
    menu(ID_FILE_TABBED_PRINT_PREVIEW, &CPlot::OnFileTabbedPrintPreview);
    menu(ID_FILE_PRINT_PREVIEW, &CPlot::OnFileTabbedPrintPreview);
    menu(ID_CUSTOM_FONT, &CPlot::OnCustomFont);
    menu(ID_QUICK_FONT, &CPlot::OnQuickFont);
    // The toolkit's own ids for copy, preview and print are bound next to the program's ids, so a
    // command from either source ends in the same code.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditCopy(); }, wxID_COPY);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileTabbedPrintPreview(); }, wxID_PREVIEW);
    const auto print = [this](wxCommandEvent&) {
        // The plot has one page, so the range is fixed to 1. The printout can live on the stack
        // because wxPrinter does not take it over, and the chosen printer settings are kept only
        // after a successful print.
        wxPrintDialogData data(m_printData);
        data.SetMinPage(1);
        data.SetMaxPage(1);
        wxPrinter printer(&data);
        CPlotPrintout printout(this, wxString::FromUTF8(GetTitle()));
        if (printer.Print(m_canvas, &printout, true))
            m_printData = printer.GetPrintDialogData().GetPrintData();
    };
    Bind(wxEVT_MENU, print, WxId(ID_FILE_PRINT));
    Bind(wxEVT_MENU, print, wxID_PRINT);
    ui(ID_TARVEXPLOT_AXES, &CPlot::OnUpdateTarvexPlotAxes);
    ui(ID_TARVEXPLOT_AUTOSCALE, &CPlot::OnUpdateTarvexPlotAutoScale);
    ui(ID_TARVEXPLOT_UNZOOM, &CPlot::OnUpdateTarvexPlotUnzoom);
    ui(ID_TARVEXPLOT_SAVEWMF, &CPlot::OnUpdateTarvexPlotSavewmf);
    ui(ID_TARVEXPLOT_COPY, &CPlot::OnUpdateTarvexPlotCopy);
    // The standard Copy has a handler here, so it shows enabled while a plot is in front; the
    // frame greys it elsewhere.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, WxId(ID_EDIT_COPY));
    ui(ID_TARVEXPLOT_FONTBIGGER, &CPlot::OnUpdateTarvexPlotFontBigger);
    ui(ID_TARVEXPLOT_FONTSMALLER, &CPlot::OnUpdateTarvexPlotFontSmaller);
    ui(ID_CUSTOM_FONT, &CPlot::OnUpdateCustomFont);
    ui(ID_QUICK_FONT, &CPlot::OnUpdateQuickFont);
    ui(ID_TARVEXPLOT_RULER, &CPlot::OnUpdateTarvexPlotRuler);
}

// The parent window owns the canvas; the view only keeps a pointer. Mouse positions are passed on
// in client coordinates, without the scroll offset.
wxScrolledCanvas* CPlot::CreateCanvas(wxWindow* parent)
{
    m_canvas = new CPlotCanvas(parent, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnLButtonDown(e.GetPosition()); });
    m_canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { OnMouseMove(e.GetPosition()); });
    m_canvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { OnLButtonUp(e.GetPosition()); });
    // The system has already taken the mouse away, so it must not be released here. The band is
    // dropped without zooming.
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_bTracking = false;
        m_overlay.Reset();
        m_canvas->Refresh(false);
    });
    m_canvas->Bind(wxEVT_ERASE_BACKGROUND, [this](wxEraseEvent& e) {
        if (OnEraseBkgnd())
            e.Skip();
    });
    return m_canvas;
}

bool CPlot::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    // Under any other main window no canvas is made. The view still works: ScreenDevice and
    // OnEditCopy then fall back to 800 by 600, and Repaint does nothing.
    if (parent)
    {
        auto* frame = new CChildFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(CreateCanvas(frame), 1, wxEXPAND);
        frame->SetSizer(sizer);
        SetFrame(frame);
        frame->Show();
    }
    OnInitialUpdate();
    return true;
}

// If the base class refuses, for instance because the user cancels at the question whether to
// save, the function returns before MarkClosing and the view carries on as before.
bool CPlot::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    MarkClosing();
    Activate(false);
    return true;
}

void CPlot::OnUpdate(wxView*, wxObject*) { Repaint(); }

void CPlot::OnInitialUpdate()
{
    if (GetDocument())
        m_pDoc = GetDocument();
    if (GetFrame() && m_pDoc)
        GetFrame()->SetLabel(m_pDoc->GetUserReadableName() + " : " + wxString::FromUTF8(GetTitle()));
    m_sizeRulerMargin = {60, 45};
}

void CPlot::ReadNumFormat()
{
    using namespace Helmid::Settings;
    m_format.SetFormat(Util::Engineering);
    // The present figure count serves as the default, so a missing setting changes nothing.
    m_format.SetEngSigFig(getProfileInt("Preferences", "Engineering Figures", m_format.EngSigFig()));
    const std::string zero = getProfileString("Preferences", "Zero Value", "");
    double value = 0;
    const auto [end, error] = std::from_chars(zero.data(), zero.data() + zero.size(), value);
    // The text must be a number from end to end: "1e-9" is taken, while "0,5" stops at the comma
    // and an empty setting fails to parse. In those cases the present zero value stays.
    if (error == std::errc() && end == zero.data() + zero.size() && !zero.empty())
        m_format.SetZero(value);
}

// Nothing is drawn here: the window is only marked, and several calls in a row usually end in one
// paint. The call is virtual, so it goes through CPlotCanvas::Refresh.
void CPlot::Repaint()
{
    if (m_canvas)
        m_canvas->Refresh(false);
}

// Describes the window for Prepare: resolution, client area and scroll offset. A resolution
// reported as zero is replaced by 96, so that later divisions hold.
Plot::SDeviceInfo CPlot::ScreenDevice() const
{
    Plot::SDeviceInfo d;
    const wxSize ppi = wxScreenDC().GetPPI();
    d.pixelsPerInchX = ppi.x > 0 ? ppi.x : 96;
    d.pixelsPerInchY = ppi.y > 0 ? ppi.y : 96;
    if (m_canvas)
    {
        const wxSize size = m_canvas->GetClientSize();
        d.client = {0, 0, size.x, size.y};
        const wxPoint scroll = m_canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        d.scroll = {scroll.x, scroll.y};
    }
    else
        d.client = {0, 0, 800, 600};
    return d;
}

void CPlot::Paint(Draw::IPainter& dc)
{
    if (!m_pDoc)
        return;
    // Only a zoomed plot can have content reaching beyond the plot area, so only then is it
    // clipped. The clip is lifted again before the axes or the ruler, which have to draw outside
    // that area.
    if (m_look.zoomed)
        dc.SetClip(ClipLogical());
    DrawTarvexPlot(dc);
    dc.ResetClip();
    if (RulerMode())
        DrawRuler(dc);
    else
        DrawAxes(dc);
    // The picture comes last and is combined with AND: its white pixels leave the drawing as it
    // is, and dark ones show through around it. Painted over normally, it would hide the plot.
    if (HasUnderlay())
    {
        dc.SetTextColour(0x808080);
        DrawBitmap(dc);
    }
}

// Draws one complete frame into a new bitmap: first the ground, kept or drawn now, then everything
// Paint adds. A failed Prepare yields a white bitmap, so the caller gets something to show in each
// case.
wxBitmap CPlot::RenderBitmap(const wxSize& size)
{
    // A minimised window can report a size of zero, and a bitmap needs at least one pixel each
    // way.
    wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y), 24);
    Plot::SDeviceInfo device = ScreenDevice();
    device.client = {0, 0, size.x, size.y};
    Plot::EPrepareResult result = Prepare(device);
    // ZoomUndone means that the zoom was dropped during the call, so the layout is worked out once
    // more for the full plot.
    if (result == Plot::EPrepareResult::ZoomUndone)
        result = Prepare(device);
    if (result == Plot::EPrepareResult::DataOutOfRange)
        ShowRangeMessage();
    else if (result == Plot::EPrepareResult::Ok)
        m_bRangeReported = false;
    {
        wxMemoryDC memory(bitmap);
        std::string key;
        if (result == Plot::EPrepareResult::Ok && GroundKey(key))
        {
            // The size belongs to the key, for example "|800x600" at its end, because a ground
            // drawn for another size has its pixels in the wrong places.
            key += fmt::format("|{}x{}", bitmap.GetWidth(), bitmap.GetHeight());
            // Three cases follow. A new key starts on white from step 0, the same key with an
            // unfinished ground continues on the kept pixels, and a finished ground is simply
            // copied.
            const bool fresh = key != m_groundKey || !m_ground.IsOk();
            if (fresh || !m_groundWhole)
            {
                if (fresh)
                {
                    memory.SetBackground(*wxWHITE_BRUSH);
                    memory.Clear();
                    m_groundResume = 0;
                }
                else
                {
                    // The same strokes on the same pixels as a ground drawn in one go.
                    memory.DrawBitmap(m_ground, 0, 0, false);
                }
                {
                    CWxPainter ground(memory, Map(), false);
                    if (m_look.zoomed)
                        ground.SetClip(ClipLogical());
                    // DrawGround may stop before it is done. It then returns false, and
                    // m_groundResume tells the next paint where to go on.
                    m_groundWhole = DrawGround(ground, m_groundResume);
                    ground.ResetClip();
                }
                if (m_groundWhole)
                    ++m_groundDraws;
                // The bitmap is taken out of the DC before its pixels are copied and put back
                // afterwards. GetSubBitmap makes a separate copy; a plain assignment would share
                // the data that Paint is about to draw on.
                memory.SelectObject(wxNullBitmap);
                m_ground = bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
                m_groundKey = key;
                memory.SelectObject(bitmap);
            }
            else
            {
                // The pixels as the ground left them: the rest is drawn over them as over a
                // ground drawn now.
                memory.DrawBitmap(m_ground, 0, 0, false);
            }
            // Holds only for the Paint call below and is cleared right after it, so that metafile
            // and printer output, which have no prepared ground, draw theirs in full.
            m_bGroundDrawn = true;
        }
        else
        {
            // A paint without the ground (annotate mode) does not wait for one left half drawn:
            // that is drawn afresh when next wanted.
            if (!m_groundWhole)
            {
                m_groundKey.clear();
                m_groundWhole = true;
            }
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
        }
        CWxPainter painter(memory, Map(), false);
        if (result == Plot::EPrepareResult::Ok)
            Paint(painter);
        m_bGroundDrawn = false;
        memory.SelectObject(wxNullBitmap);
        // Some pictures are merged into the pixels of the finished image and not through the DC,
        // so the bitmap has to be deselected before it is converted.
        if (painter.HasPictures())
        {
            wxImage image = bitmap.ConvertToImage();
            painter.ApplyPictures(image);
            bitmap = wxBitmap(image, 24);
        }
    }
    // The scroll range is set after drawing, since it depends on the mapping Prepare has just
    // made. Logical sizes are turned into pixels for the virtual size.
    if (m_canvas && ScrollSizeChanged())
    {
        const wxSize virtualSize(Map().SizeLPtoDPX(ScrollSize().x), Map().SizeLPtoDPY(ScrollSize().y));
        m_canvas->SetScrollRate(10, 10);
        m_canvas->SetVirtualSize(virtualSize);
    }
    return bitmap;
}

void CPlot::OnDraw(wxDC* dc)
{
    if (!dc || !m_canvas)
        return;
    const wxSize size = m_canvas->GetClientSize();
    const wxPoint scroll = m_canvas->CalcUnscrolledPosition(wxPoint(0, 0));
    // A frame counts as kept only while both its size and its scroll position match the window;
    // otherwise its pixels belong to another part of the plot.
    const bool kept = m_frame.IsOk() && m_frame.GetWidth() == std::max(1, size.x) &&
                      m_frame.GetHeight() == std::max(1, size.y) && scroll == m_frameScroll;
    if (m_closing)
    {
        // A big model took the window for a second or two each time its closing plan was
        // painted again (under the question whether to save it, and as its tab went).
        if (kept)
            dc->DrawBitmap(m_frame, 0, 0);
        return;
    }
    if (!kept || m_frameDrawnAt != m_frameChange)
    {
        // Asked for during the drawing, a paint draws again.
        const std::uint64_t change = m_frameChange;
        m_frame = RenderBitmap(size);
        // With the counter at 7, a complete drawing is recorded as 7 and an incomplete one as 6.
        // The 6 never matches, so the next paint draws again. A refresh during the drawing raises
        // the counter to 8 and has the same effect.
        m_frameDrawnAt = LastPaintWhole() && m_groundWhole ? change : change - 1;
        if (!m_groundWhole)
            CallAfter([this] { Repaint(); }); // the rest of the ground, after what is waiting
        m_frameScroll = scroll;
        ++m_frameDraws;
    }
    // An unfinished frame is shown as well, so the plot appears in stages while the queued
    // repaints complete its ground.
    dc->DrawBitmap(m_frame, 0, 0);
    // The frame has just covered the rubber band, which therefore has to be drawn again on top.
    if (m_bTracking)
        RedrawOverlay();
}

// Told once, after the paint: a box inside the paint would start the paint again.
void CPlot::ShowRangeMessage()
{
    // RenderBitmap clears this flag after a good layout, so a lasting range error is not announced
    // on each paint.
    if (m_bRangeReported)
        return;
    m_bRangeReported = true;
    if (wxTheApp)
        wxTheApp->CallAfter([] { TvWin::MessageBox("Data out of range.", TvWin::kOk); });
    else
        TvWin::MessageBox("Data out of range.", TvWin::kOk);
}

// Adds nothing of its own; Paint still puts the axes or ruler and the underlay around it.
void CPlot::DrawTarvexPlot(Draw::IPainter&) {}

void CPlot::SetFontComboBoxSelection()
{
    if (m_pFontButton)
        m_pFontButton->SelectPercent(m_nFontPercent);
}

// A size of 0 stands for the custom entry and also for no selection, and both lead to the dialog.
// Otherwise the percentage is applied directly.
void CPlot::OnQuickFont()
{
    if (!m_pFontButton)
        return;
    const int size = m_pFontButton->GetFontSize();
    if (size == 0)
    {
        OnCustomFont();
        return;
    }
    SetCondensedFontPcent(size);
    Repaint();
}

// Only marks the document as modified; the record itself stays in m_plotBitmap.
void CPlot::SaveTvPlotBitmapToData()
{
    if (m_pDoc)
        m_pDoc->Modify(true);
}

// Primitives ------------------------------------------------------------------------------

void CPlot::DrawLine(Draw::IPainter& dc, Draw::SPoint from, Draw::SPoint to, const Draw::SPen& pen) const
{
    dc.SetPen(pen);
    dc.Line(from, to);
}

void CPlot::DrawArrowHead(Draw::IPainter& dc, Draw::SPoint tip, Draw::SPoint tail, const Draw::SBrush& brush,
                          const Draw::SPen& pen) const
{
    dc.SetPen(pen);
    dc.SetBrush(brush);
    const auto head = Plot::ArrowHead(tip, tail, m_look.xScale, m_dYScale, m_look.yMax - m_look.yMin);
    dc.Polygon({head.begin(), head.end()});
}

void CPlot::DrawArrow(Draw::IPainter& dc, Draw::SPoint tip, Draw::SPoint tail, const Draw::SPen& pen,
                      const Draw::SBrush& brush) const
{
    DrawLine(dc, tip, tail, pen);
    DrawArrowHead(dc, tip, tail, brush, pen);
}

void CPlot::DrawLabel(Draw::IPainter& dc, const std::string& text, Draw::SPoint topLeft, const Draw::SFont& font,
                      const Draw::SPen& pen) const
{
    dc.SetFont(font);
    dc.SetPen(pen);
    Plot::DrawLabel(dc, text, topLeft);
}

// Four separate lines leave the inside untouched, whatever brush is set. The corners may be given
// in either order.
void CPlot::DrawHollowRect(Draw::IPainter& dc, Draw::SPoint c, Draw::SPoint o, const Draw::SPen& pen) const
{
    DrawLine(dc, {c.x, c.y}, {c.x, o.y}, pen);
    DrawLine(dc, {c.x, o.y}, {o.x, o.y}, pen);
    DrawLine(dc, {o.x, o.y}, {o.x, c.y}, pen);
    DrawLine(dc, {o.x, c.y}, {c.x, c.y}, pen);
}

void CPlot::DrawCallout(Draw::IPainter& dc, const std::string& text, Draw::SPoint labelPoint, Draw::SPoint target,
                        const Draw::SFont& font, const Draw::SPen& pen, const Draw::SBrush& brush) const
{
    // The label has to be drawn first, because that selects the font with which TextExtent
    // measures the text below. The longest line is measured, and the line count then gives the
    // height of the box for the arrow's anchor.
    DrawLabel(dc, text, labelPoint, font, pen);
    int lines = 0, width = 0;
    const Draw::SPoint extent = dc.TextExtent(Plot::GetLabelHeightAndWidth(text, lines, width));
    DrawArrow(dc, target, Plot::CalloutAnchor(labelPoint, target, extent.x, extent.y, lines), pen, brush);
}

std::string CPlot::GetLabelHeightAndWidth(const std::string& text, int& lines, int& width)
{
    return Plot::GetLabelHeightAndWidth(text, lines, width);
}

// GTK draws no inverting pens: the rubber bands live on an overlay, which is cleared and
// drawn anew, so that drawing again erases what was there.
void CPlot::RedrawOverlay()
{
    if (!m_canvas)
        return;
    wxClientDC client(m_canvas);
    wxDCOverlay overlay(m_overlay, &client);
    // Clearing removes all the bands at once, so the zoom rectangle, the dragged rectangle and the
    // dragged line are each drawn again if they are active.
    overlay.Clear();
    const auto wxPen_ = [](const Draw::SPen& p) { return wxPen(CWxPainter::ToWx(p.colour), std::max(1, p.width)); };
    client.SetBrush(*wxTRANSPARENT_BRUSH);
    if (m_bTracking)
    {
        client.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
        client.DrawRectangle(wxRect(m_trackStart, m_trackEnd));
    }
    if (m_dragRect)
    {
        client.SetPen(wxPen_(m_dragRect->pen));
        client.DrawRectangle(wxRect(wxPoint(m_dragRect->a.x, m_dragRect->a.y), wxPoint(m_dragRect->b.x, m_dragRect->b.y)));
    }
    if (m_dragLine)
    {
        client.SetPen(wxPen_(m_dragLine->pen));
        client.DrawLine(m_dragLine->a.x, m_dragLine->a.y, m_dragLine->b.x, m_dragLine->b.y);
    }
}

void CPlot::DrawDragRect(Draw::SPoint corner, Draw::SPoint opposite, const Draw::SPen& pen)
{
    // The shape is stored and not just drawn, since each redraw of the overlay starts from nothing
    // and needs it again.
    m_dragRect = SDrag{corner, opposite, pen};
    m_bRectDragging = true;
    RedrawOverlay();
}

void CPlot::DrawDragLine(Draw::SPoint from, Draw::SPoint to, const Draw::SPen& pen)
{
    m_dragLine = SDrag{from, to, pen};
    m_bLineDragging = true;
    RedrawOverlay();
}

void CPlot::DrawDragCallout(const std::string& text, Draw::SPoint labelPoint, Draw::SPoint target,
                            const Draw::SFont& font, const Draw::SPen& pen)
{
    int lines = 0, width = 0;
    const std::string longest = Plot::GetLabelHeightAndWidth(text, lines, width);
    // Without a window to measure in, a rough box of 8 by 16 units per character is used.
    wxSize extent(8 * width, 16);
    if (m_canvas)
    {
        wxClientDC client(m_canvas);
        wxFont f(wxFontInfo().FaceName(CWxPainter::FaceName(font.face)));
        // Tenths of a point become pixels by way of 720 to the inch: 100 tenths at 96 ppi are 9600
        // / 720 = 13 pixels. The lower limit of 1 keeps very small fonts valid.
        f.SetPixelSize(wxSize(0, std::max(1, font.tenthsOfPoint * client.GetPPI().y / 720)));
        client.SetFont(f);
        extent = client.GetTextExtent(wxString::FromUTF8(longest));
    }
    // Device units grow downwards: the label's box reaches down from its point.
    const int b = lines * extent.y;
    m_dragRect = SDrag{labelPoint, {labelPoint.x + extent.x, labelPoint.y + b}, pen};
    // The line starts at the corner of the box nearest the target. For a label at x = 100 and 60
    // wide, with the target at 200, the middle 130 lies to the left of it, so the right edge 160
    // is taken. y is chosen in the same way.
    const int x = labelPoint.x + extent.x / 2 < target.x ? labelPoint.x + extent.x : labelPoint.x;
    const int y = labelPoint.y + b / 2 < target.y ? labelPoint.y + b : labelPoint.y;
    m_dragLine = SDrag{{x, y}, target, pen};
    m_bRectDragging = m_bLineDragging = true;
    RedrawOverlay();
}

// The stored shapes go before the repaint, so nothing can bring them back, and resetting the
// overlay discards the background it had saved.
void CPlot::FinishDrag()
{
    m_bRectDragging = m_bLineDragging = false;
    m_dragRect.reset();
    m_dragLine.reset();
    m_overlay.Reset();
    Repaint();
}

// Colours ---------------------------------------------------------------------------------

Draw::SPen CPlot::SelectPen(const Draw::IPainter& dc, int index, int mode, int width)
{
    // Colour is given up only when printing on a device without colour; the screen keeps it in any
    // case. The brush functions below follow the same rule.
    return Plot::PenFor(index, mode, width, dc.IsColour() || !dc.IsPrinting());
}

Draw::SBrush CPlot::SelectBrush(const Draw::IPainter& dc, int index, int mode, bool forLine)
{
    return Plot::BrushFor(index, mode, forLine, dc.IsColour() || !dc.IsPrinting());
}

Draw::SBrush CPlot::SelectBrush(const Draw::IPainter& dc, Draw::Colour colour, int mode)
{
    return Plot::BrushFor(colour, mode, dc.IsColour() || !dc.IsPrinting());
}

Draw::Colour CPlot::SetColor(rectcolor colour)
{
    const Plot::SNamedColour named = Plot::NamedColour(colour);
    // A message does not stop the drawing: it is shown, and the colour that came with it is still
    // returned.
    if (!named.message.empty())
        TvWin::MessageBox(named.message, TvWin::kOk);
    return named.colour;
}

void CPlot::LoadColors()
{
    using namespace Helmid::Settings;
    // Missing settings are passed on as empty text. The callback lets LoadColours write both lists
    // back under the keys that SaveColors also uses.
    Plot::LoadColours(getProfileString(kSection, "LineColours", ""), getProfileString(kSection, "FillColours", ""),
                      [](const std::string& lines, const std::string& fills) {
                          writeProfileString(kSection, "LineColours", lines);
                          writeProfileString(kSection, "FillColours", fills);
                      });
}

void CPlot::SaveColors()
{
    using namespace Helmid::Settings;
    writeProfileString(kSection, "LineColours", Plot::FormatColours(Plot::LineColours()));
    writeProfileString(kSection, "FillColours", Plot::FormatColours(Plot::FillColours()));
}

// Changes the tables shared by the plots and saves them at once, which is why the colour dialog
// can end as cancelled after calling this. Only this view is repainted.
void CPlot::SetDefaultColors()
{
    Plot::LineColours() = Plot::DefaultLineColours();
    Plot::FillColours() = Plot::DefaultFillColours();
    SaveColors();
    Repaint();
}

int CPlot::RunColourDialog(CColourEditDialog& dialog) { return dialog.ShowModal(); }

void CPlot::OnTarvexPlotEditColors()
{
    CColourEditDialog dialog(this, m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr);
    // The dialog has worked on copies, so leaving here changes nothing that has not already been
    // stored by its reset button.
    if (RunColourDialog(dialog) != wxID_OK)
        return;
    Plot::LineColours() = dialog.m_lineColours;
    Plot::FillColours() = dialog.m_fillColours;
    SaveColors();
    Repaint();
}

// Commands --------------------------------------------------------------------------------

void CPlot::OnLButtonDown(const wxPoint& point)
{
    // The rectangle is normalised first, because its edges may be stored in reverse order and the
    // containment test needs them sorted. A press outside the plot area starts no band.
    if (!m_rectPlotDevice.Normalised().Contains({point.x, point.y}) || !m_canvas)
        return;
    m_bTracking = true;
    m_trackStart = m_trackEnd = point;
    // With the mouse captured, the release arrives here even when it happens outside the window.
    // Capturing twice is an error in wxWidgets, hence the test.
    if (!m_canvas->HasCapture())
        m_canvas->CaptureMouse();
}

void CPlot::OnMouseMove(const wxPoint& point)
{
    if (!m_bTracking)
        return;
    m_trackEnd = point;
    RedrawOverlay();
}

void CPlot::OnLButtonUp(const wxPoint& point)
{
    if (!m_bTracking)
        return;
    // Cleared first, so that a paint from here on does not draw the band again.
    m_bTracking = false;
    if (m_canvas && m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
    m_overlay.Reset();
    ZoomBand({m_trackStart.x, m_trackStart.y, point.x, point.y});
    // Needed even when ZoomBand refuses the band and has not repainted, since its outline is still
    // on the screen.
    Repaint();
}

bool CPlot::ZoomBand(const Draw::SRect& band)
{
    if (!ZoomTo(band))
        return false;
    Repaint();
    return true;
}

void CPlot::OnTarvexPlotUnzoom()
{
    Unzoom();
    Repaint();
}

void CPlot::OnTarvexPlotAxes()
{
    m_look.grid = !m_look.grid;
    Repaint();
}

void CPlot::OnTarvexPlotRuler()
{
    m_bRuler = !m_bRuler;
    Repaint();
}

// The values are written back only after OK; on cancel the caller's set is unchanged.
bool CPlot::RunScalingDialog(Plot::SScaleDialogValues& v)
{
    CScalingDialog dialog(nullptr, v.mode, v.different, v.nx, v.ny);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    v = {dialog.m_nMode, dialog.m_bDifferent, dialog.m_nXScale, dialog.m_nYScale};
    return true;
}

void CPlot::OnTarvexPlotAutoScale()
{
    Plot::SScaleDialogValues values = ScaleDialogInput();
    if (!RunScalingDialog(values))
        return;
    // If the values are refused, the user is told and the plot is not repainted.
    if (!ApplyScaleDialog(values))
    {
        TvWin::MessageBox("These values are out of range", TvWin::kOk);
        return;
    }
    Repaint();
}

void CPlot::OnTarvexPlotSetScale() { OnTarvexPlotAutoScale(); }

void CPlot::OnTarvexPlotFontBigger()
{
    FontBigger();
    Repaint();
}

void CPlot::OnTarvexPlotFontSmaller()
{
    FontSmaller();
    Repaint();
}

bool CPlot::RunFontDialog(int& percent)
{
    CDlgFont dialog(nullptr, percent);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    percent = dialog.m_nPercent;
    return true;
}

void CPlot::OnCustomFont()
{
    // The dialog works on a local copy, so cancelling leaves the font alone. At the end the tool
    // bar list is set to match: 120 selects its own entry, 90 selects "Custom".
    int percent = m_nFontPercent;
    if (!RunFontDialog(percent))
        return;
    SetCondensedFontPcent(percent);
    Repaint();
    SetFontComboBoxSelection();
}

void CPlot::OnUpdateTarvexPlotAxes(wxUpdateUIEvent& ui) { ui.Check(m_look.grid); }
void CPlot::OnUpdateTarvexPlotAutoScale(wxUpdateUIEvent&) {}
void CPlot::OnUpdateTarvexPlotUnzoom(wxUpdateUIEvent& ui) { ui.Enable(m_look.zoomed); }
// Saving and the plot's own copy command are off while zoomed. The standard copy stays enabled and
// leaves out the metafile instead.
void CPlot::OnUpdateTarvexPlotSavewmf(wxUpdateUIEvent& ui) { ui.Enable(!m_look.zoomed); }
void CPlot::OnUpdateTarvexPlotCopy(wxUpdateUIEvent& ui) { ui.Enable(!m_look.zoomed); }
void CPlot::OnUpdateTarvexPlotFontBigger(wxUpdateUIEvent& ui) { ui.Enable(CanFontBigger()); }
void CPlot::OnUpdateTarvexPlotFontSmaller(wxUpdateUIEvent& ui) { ui.Enable(CanFontSmaller()); }
void CPlot::OnUpdateCustomFont(wxUpdateUIEvent& ui) { ui.Enable(true); }
void CPlot::OnUpdateQuickFont(wxUpdateUIEvent& ui) { ui.Enable(true); }
void CPlot::OnUpdateTarvexPlotRuler(wxUpdateUIEvent& ui) { ui.Check(m_bRuler); }

// Clipboard, metafile, printing ------------------------------------------------------------

void CPlot::OnTarvexPlotCopy() { OnEditCopy(); }

void CPlot::OnEditCopy()
{
    const wxSize size = m_canvas ? m_canvas->GetClientSize() : wxSize(800, 600);
    // Read before RenderBitmap, because the layout made there can undo the zoom.
    const bool zoomed = m_look.zoomed;
    const wxBitmap bitmap = RenderBitmap(size);
    std::vector<std::uint8_t> wmf;
    if (!zoomed)
        wmf = CreateMetaFile();
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    // The bitmap is the preferred format and the metafile an extra one for programs that know it.
    // SetData passes the composite to the clipboard, which deletes it, so it is not freed here.
    auto* data = new wxDataObjectComposite;
    data->Add(new wxBitmapDataObject(bitmap), true);
    if (!wmf.empty())
    {
        auto* metafile = new wxCustomDataObject(wxDataFormat("image/x-wmf"));
        metafile->SetData(wmf.size(), wmf.data());
        data->Add(metafile);
    }
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
}

// Prepares the layout for the window size and replays Paint into a metafile writer. An empty
// result means that the layout did not succeed; callers test for that.
std::vector<std::uint8_t> CPlot::CreateMetaFile()
{
    const Plot::SDeviceInfo device = ScreenDevice();
    if (Prepare(device) != Plot::EPrepareResult::Ok)
        return {};
    const Draw::SPoint topLeft = Map().DPtoLP(Draw::SPoint{0, 0});
    Wmf::CWmfWriter wmf(topLeft, Map().SizeDPtoLPX(device.client.Width()), Map().SizeDPtoLPY(device.client.Height()));
    wmf.SetMeasure([](const Draw::SFont& font, const std::string& text) {
        // Text can be measured only on a DC with a bitmap selected, and one pixel is enough for
        // that. The font height is worked out at 254 units to the inch: 100 tenths of a point give
        // 25400 / 720 = 35.
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        wxFont f(wxFontInfo().FaceName(CWxPainter::FaceName(font.face)));
        f.SetPixelSize(wxSize(0, std::max(1, font.tenthsOfPoint * 254 / 720)));
        dc.SetFont(f);
        const wxSize e = dc.GetTextExtent(wxString::FromUTF8(text));
        return Draw::SPoint{e.x, e.y};
    });
    Paint(wmf);
    return wmf.Bytes();
}

// A layout that fails, an empty metafile and a failed write all return false, which the save
// command reports with one message.
bool CPlot::SaveMetaFile(const std::string& path)
{
    const Plot::SDeviceInfo device = ScreenDevice();
    if (Prepare(device) != Plot::EPrepareResult::Ok)
        return false;
    const std::vector<std::uint8_t> bytes = CreateMetaFile();
    if (bytes.empty())
        return false;
    return Util::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void CPlot::OnTarvexPlotSavewmf()
{
    TvWin::SFileRequest request;
    request.save = true;
    request.fileName = GetTitle();
    request.defaultExtension = "wmf";
    request.filter = "Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    const auto path = TvWin::Prompts().FileDialog(request);
    if (!path)
        return;
    if (!SaveMetaFile(*path))
        TvWin::MessageBox(fmt::sprintf("The metafile could not be written:\n\n%s", *path), TvWin::kOk | TvWin::kIconError);
}

// The document's name comes first and the plot's title last; without a document the title stands
// alone.
std::vector<std::string> CPlot::SheetTitles() const
{
    std::vector<std::string> titles;
    if (m_pDoc)
        titles.push_back(m_pDoc->GetUserReadableName().utf8_string());
    titles.push_back(GetTitle());
    return titles;
}

void CPlot::PrintPage(wxDC& dc, double ppiX, double ppiY, double pageWidthMM, double pageHeightMM, bool preview,
                      bool colour)
{
    // Dividing by 25.4 turns dots per inch into dots per millimetre: 300 becomes about 11.8. The
    // sheet is printed before the layout is checked, so a plot that cannot be laid out leaves a
    // page with its frame and titles only.
    PrintCalcSheet(dc, ppiX / 25.4, pageWidthMM, pageHeightMM, SheetTitles(), {"Groundel"});
    const SCalcSheetRect sheet = GetCalcSheetRect(pageWidthMM, pageHeightMM, 0);
    Plot::SDeviceInfo device;
    device.printing = true;
    device.preview = preview;
    device.pixelsPerInchX = ppiX;
    device.pixelsPerInchY = ppiY;
    device.sheetLogical = {sheet.left, sheet.top, sheet.right, sheet.bottom};
    // The screen's layout is replaced by one for the page. RenderBitmap calls Prepare again before
    // it draws, so the next new frame gets its own mapping back.
    Plot::EPrepareResult result = Prepare(device);
    if (result == Plot::EPrepareResult::ZoomUndone)
        result = Prepare(device);
    if (result != Plot::EPrepareResult::Ok)
        return;
    CWxPainter painter(dc, Map(), true, colour);
    Paint(painter);
}

void CPlot::OnFileTabbedPrintPreview()
{
    const wxString title = wxString::FromUTF8(GetTitle());
    // The first printout draws the preview, the second serves the print button inside it. The
    // preview owns both, so deleting it is enough when it could not be set up; after that the
    // frame owns the preview.
    auto* preview = new wxPrintPreview(new CPlotPrintout(this, title), new CPlotPrintout(this, title), &m_printData);
    if (!preview->IsOk())
    {
        delete preview;
        TvWin::MessageBox("Command failed.", TvWin::kOk | TvWin::kIconError);
        return;
    }
    auto* frame =
        new wxPreviewFrame(preview, m_canvas ? wxGetTopLevelParent(m_canvas) : nullptr, TvWin::PrintPreviewTitle(*this));
    frame->Initialize();
    frame->Show();
}

// Underlay --------------------------------------------------------------------------------

bool CPlot::ReadBitmap(const std::string& path)
{
    auto bitmap = Plot::ReadUnderlayBitmap(path);
    // A failed read returns before anything is assigned, so a picture already loaded stays.
    if (!bitmap)
    {
        TvWin::MessageBox(fmt::sprintf(kBitmapError, path), TvWin::kOk);
        return false;
    }
    m_bitmap = std::move(bitmap);
    m_underlay = m_bitmap->ToImage();
    return true;
}

void CPlot::ClearBitmap()
{
    m_bitmap.reset();
    m_underlay = {};
}

void CPlot::SetTvPlotBitmap(const Data::CTvPlotBitmap& record)
{
    m_plotBitmap = record;
    ClearBitmap();
    // If the file cannot be read, the record is emptied too, as the message has just told the
    // user. Otherwise the record would name a picture that is not drawn.
    if (!record.FileName().empty() && !ReadBitmap(record.FileName()))
        m_plotBitmap.Empty();
}

void CPlot::DrawBitmap(Draw::IPainter& dc)
{
    if (m_underlay.width <= 0 || m_underlay.height <= 0)
    {
        TvWin::MessageBox("Bitmap not created", TvWin::kOk);
        return;
    }
    dc.StretchImageAnd(m_rectBitmap, m_underlay);
}

int CPlot::RunBitmapDialog(float e[4], const wxBitmap& bitmap)
{
    CBitmapDlg dialog(nullptr, bitmap, e[0], e[1], e[2], e[3]);
    const int result = dialog.ShowModal();
    // The extents are copied back whatever the answer was, so the caller must look at the result
    // before using them. Their order is X min, X max, Y min, Y max.
    e[0] = dialog.m_fXMin;
    e[1] = dialog.m_fXMax;
    e[2] = dialog.m_fYMin;
    e[3] = dialog.m_fYMax;
    return result;
}

// Each turn of the loop makes sure that a picture is loaded and then shows the placement dialog.
// Only a request for another file goes round again; every other path returns.
void CPlot::OnTarvexPlotBitmap()
{
    for (;;)
    {
        std::string chosen;
        if (!m_bitmap)
        {
            TvWin::SFileRequest request;
            request.defaultExtension = "bmp";
            request.filter = "Bitmap files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
            request.mustExist = true;
            const auto path = TvWin::Prompts().FileDialog(request);
            if (!path || !ReadBitmap(*path))
                return;
            chosen = *path;
        }
        // The last argument makes wxImage use the pixels in m_underlay without copying or freeing
        // them, so they have to stay in place until the bitmap has been made from the image.
        const wxImage image(m_underlay.width, m_underlay.height, m_underlay.rgb.data(), true);
        const wxBitmap bitmap(image.IsOk() ? wxBitmap(image) : wxNullBitmap);
        if (!bitmap.IsOk())
        {
            TvWin::MessageBox("Bitmap not created", TvWin::kOk);
            return;
        }
        // Equal X limits mean that the record has no placement yet. The dialog then starts with
        // the range of the axes: with X running from 0 to 50, the picture is first offered at 0 to
        // 50.
        const bool placed = m_plotBitmap.XMin() != m_plotBitmap.XMax();
        float extents[4] = {static_cast<float>(placed ? m_plotBitmap.XMin() : m_look.xMin),
                            static_cast<float>(placed ? m_plotBitmap.XMax() : m_look.xMax),
                            static_cast<float>(placed ? m_plotBitmap.YMin() : m_look.yMin),
                            static_cast<float>(placed ? m_plotBitmap.YMax() : m_look.yMax)};
        const int result = RunBitmapDialog(extents, bitmap);
        if (result == wxID_OK)
        {
            m_plotBitmap.SetExtents(extents[0], extents[1], extents[2], extents[3]);
            // A name is stored only if a file was picked in this turn; when an existing picture is
            // just moved, its name stays.
            if (!chosen.empty())
                m_plotBitmap.SetFileName(chosen);
            SaveTvPlotBitmapToData();
            Repaint();
            return;
        }
        if (result == CBitmapDlg::kChangeFile || result == CBitmapDlg::kRemove)
        {
            // The old picture is removed and recorded as gone before a new file is asked for.
            // Cancelling that file question therefore leaves the plot without a picture.
            ClearBitmap();
            m_plotBitmap.Empty();
            SaveTvPlotBitmapToData();
            Repaint();
            if (result == CBitmapDlg::kRemove)
                return;
            continue;
        }
        // Cancelled: a picture read for this command goes again, and the one the record names
        // (if any) comes back, so that what is drawn matches the record.
        if (!chosen.empty())
        {
            ClearBitmap();
            if (!m_plotBitmap.FileName().empty())
                if (auto previous = Plot::ReadUnderlayBitmap(m_plotBitmap.FileName()))
                {
                    m_bitmap = std::move(previous);
                    m_underlay = m_bitmap->ToImage();
                }
            Repaint();
        }
        return;
    }
}

} // namespace Tarvex
