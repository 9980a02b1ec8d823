#pragma once

// The two-dimensional plot view: a world range drawn at a paper scale in 0.1 mm units with y
// upwards, framed by axes or rulers, with zoom, scale modes, label sizes, colours, printing,
// clipboard, metafile export and a bitmap underlay. A derived view gives the range and draws
// the picture through the hooks; the geometry it reads lives in CPlotGeometry.

#include "pellar/core/plot/PlotColours.h"
#include "pellar/core/plot/PlotGeometry.h"
#include "pellar/core/plot/UnderlayBitmap.h"

#include <wx/docview.h>
#include <wx/cmndata.h>
#include <wx/overlay.h>
#include <wx/scrolwin.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxUpdateUIEvent;

namespace Tarvex
{

class CFontComboBoxButton;
class CWxPainter;

class CPlot : public wxView, public Plot::CPlotGeometry
{
public:
    // The named colours of the legends.
    enum rectcolor
    {
        Red, DarkRed, Yellow, Blue, MidBlue, Grey, Orange, Green, DarkGreen, Olive, Magenta, Purple, Cyan,
        DarkCyan, Brown, DarkBrown, White, Black
    };

    ~CPlot() override;

    // The view's window: a scrolled canvas in the given parent (OnCreate makes one in a child
    // frame of the program's main frame).
    wxScrolledCanvas* CreateCanvas(wxWindow* parent);
    wxScrolledCanvas* Canvas() const { return m_canvas; }
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    virtual void OnInitialUpdate();
    // The screen paint: prepared and drawn off screen, then shown at once.
    void OnDraw(wxDC* dc) override;

    // Hooks, in the order derived views have always overridden them.
    void SetRange() override {}
    void SetBorder() override {}
    virtual void DrawTarvexPlot(Draw::IPainter& dc);
    virtual std::string GetTitle() const { return "Graphics"; }
    void SetInterval() override { CPlotGeometry::SetInterval(); }
    void SetFontComboBoxSelection() override;
    virtual void OnQuickFont();
    virtual void SaveTvPlotBitmapToData();
    virtual void DrawLine(Draw::IPainter& dc, Draw::SPoint from, Draw::SPoint to, const Draw::SPen& pen) const;
    virtual void DrawArrowHead(Draw::IPainter& dc, Draw::SPoint tip, Draw::SPoint tail, const Draw::SBrush& brush,
                               const Draw::SPen& pen) const;
    virtual void DrawArrow(Draw::IPainter& dc, Draw::SPoint tip, Draw::SPoint tail, const Draw::SPen& pen,
                           const Draw::SBrush& brush) const;
    virtual void DrawLabel(Draw::IPainter& dc, const std::string& text, Draw::SPoint topLeft, const Draw::SFont& font,
                           const Draw::SPen& pen) const;
    virtual void DrawHollowRect(Draw::IPainter& dc, Draw::SPoint corner, Draw::SPoint opposite,
                                const Draw::SPen& pen) const;
    virtual void OnLButtonDown(const wxPoint& point);
    virtual void OnEditCopy();
    virtual void OnTarvexPlotAxes();
    virtual void OnTarvexPlotSavewmf();
    virtual void OnTarvexPlotAutoScale();
    virtual void OnTarvexPlotSetScale();
    virtual void OnTarvexPlotCopy();
    virtual void OnTarvexPlotUnzoom();
    virtual void OnTarvexPlotBitmap();
    virtual void OnTarvexPlotFontBigger();
    virtual void OnTarvexPlotFontSmaller();
    virtual void OnTarvexPlotEditColors();
    virtual void OnUpdateTarvexPlotAxes(wxUpdateUIEvent& ui);
    virtual void OnUpdateTarvexPlotAutoScale(wxUpdateUIEvent& ui);
    virtual void OnUpdateTarvexPlotUnzoom(wxUpdateUIEvent& ui);
    virtual void OnUpdateTarvexPlotSavewmf(wxUpdateUIEvent& ui);
    virtual void OnUpdateTarvexPlotCopy(wxUpdateUIEvent& ui);
    virtual void OnUpdateTarvexPlotFontBigger(wxUpdateUIEvent& ui);
    virtual void OnUpdateTarvexPlotFontSmaller(wxUpdateUIEvent& ui);
    virtual void OnFileTabbedPrintPreview();
    virtual void OnCustomFont();
    virtual void OnUpdateCustomFont(wxUpdateUIEvent& ui);
    virtual void OnUpdateQuickFont(wxUpdateUIEvent& ui);
    virtual void OnTarvexPlotRuler();
    virtual void OnUpdateTarvexPlotRuler(wxUpdateUIEvent& ui);
    virtual bool OnEraseBkgnd() { return false; }

    // Primitives without a slot of their own.
    void DrawCallout(Draw::IPainter& dc, const std::string& text, Draw::SPoint labelPoint, Draw::SPoint target,
                     const Draw::SFont& font, const Draw::SPen& pen, const Draw::SBrush& brush) const;
    static std::string GetLabelHeightAndWidth(const std::string& text, int& lines, int& width);
    // Rubber bands on the window, device units: drawing again replaces what was drawn before.
    void DrawDragRect(Draw::SPoint corner, Draw::SPoint opposite, const Draw::SPen& pen);
    void DrawDragLine(Draw::SPoint from, Draw::SPoint to, const Draw::SPen& pen);
    void DrawDragCallout(const std::string& text, Draw::SPoint labelPoint, Draw::SPoint target,
                         const Draw::SFont& font, const Draw::SPen& pen);
    void FinishDrag();
    bool IsRectDragging() const { return m_bRectDragging; }
    // Whether releasing the button at `point` ends a zoom-window drag (one that zooms), so
    // that a view's own click handling, which sees the release first, leaves it alone.
    bool ReleaseZooms(const wxPoint& point) const
    {
        return m_bTracking && BandZooms({m_trackStart.x, m_trackStart.y, point.x, point.y});
    }
    bool IsLineDragging() const { return m_bLineDragging; }

    // Pens and brushes of the colour indices for the painter's device.
    Draw::SPen SelectPen(const Draw::IPainter& dc, int index, int mode, int width);
    Draw::SBrush SelectBrush(const Draw::IPainter& dc, int index, int mode, bool forLine);
    Draw::SBrush SelectBrush(const Draw::IPainter& dc, Draw::Colour colour, int mode);
    static Draw::Colour SetColor(rectcolor colour);
    static void LoadColors();
    static void SaveColors();
    void SetDefaultColors();

    // The whole drawing on any painter, after a preparation.
    void Paint(Draw::IPainter& dc);
    // Prepared and drawn into a bitmap of the size, underlay ANDed in.
    wxBitmap RenderBitmap(const wxSize& size);
    // How many times the ground (see GroundKey) was drawn rather than taken from what was kept.
    int GroundDraws() const { return m_groundDraws; }
    // The window shows the frame drawn last until the view asks for a paint (every Refresh of
    // its canvas does) or the canvas is resized or scrolled: a window uncovered, a tab shown
    // again, a message box over it copy that frame rather than draw the model again.
    void ForgetFrame() { ++m_frameChange; }
    // How many times a screen paint drew the plot rather than copying the frame kept.
    int FrameDraws() const { return m_frameDraws; }
    // The plot as a placeable metafile, as the window shows it.
    std::vector<std::uint8_t> CreateMetaFile();
    bool SaveMetaFile(const std::string& path);
    // One printed page on a DC of the given resolution and page size.
    // A printer whose print data has colour switched off prints in black and white: black lines
    // with dash patterns and white fills.
    void PrintPage(wxDC& dc, double ppiX, double ppiY, double pageWidthMM, double pageHeightMM, bool preview,
                   bool colour = true);
    wxPrintData& PrintData() { return m_printData; }
    virtual std::vector<std::string> SheetTitles() const;

    bool ZoomBand(const Draw::SRect& deviceBand);
    void SetFontButton(CFontComboBoxButton* button) { m_pFontButton = button; }

    // The underlay.
    void ClearBitmap();
    void SetTvPlotBitmap(const Data::CTvPlotBitmap& record);
    Data::CTvPlotBitmap GetTvPlotBitmap() const { return m_plotBitmap; }
    bool HasBitmapImage() const { return m_bitmap.has_value(); }

    wxDocument* m_pDoc = nullptr;

protected:
    CPlot();

    // The dialogs of the commands; tests and derived views may answer them otherwise.
    virtual bool RunScalingDialog(Plot::SScaleDialogValues& values);
    virtual bool RunFontDialog(int& percent);
    // wxID_OK, wxID_CANCEL or one of the bitmap dialog's own results.
    virtual int RunBitmapDialog(float extents[4], const wxBitmap& bitmap);
    virtual int RunColourDialog(class CColourEditDialog& dialog);

    void Repaint();
    // For a view whose own OnClose agreed to close: the window is not drawn again.
    void MarkClosing() { m_closing = true; }
    // The ground of the picture: what a view draws first over the white, the same pixels from
    // one paint to the next while what it depends on stays the same (a model's many entities
    // under its results). A view that has one says so with a key naming all it depends on; the
    // window's paint then starts from the pixels kept of the ground while the key stays, and
    // the view's DrawTarvexPlot leaves the ground out while GroundDrawn() says so. Prints and
    // metafiles draw it in place.
    virtual bool GroundKey(std::string& /*key*/) { return false; }
    // Draws the ground, or goes on with it: a ground that takes long may be drawn over several
    // window paints, each going on from the pixels the one before left. `resume` is 0 for a
    // ground started afresh and keeps whatever the view needs to go on; false when the ground
    // is not whole yet (that paint shows the part drawn and another paint follows).
    virtual bool DrawGround(Draw::IPainter& /*dc*/, std::size_t& /*resume*/) { return true; }
    bool GroundDrawn() const { return m_bGroundDrawn; }
    // False after a paint that left out what it could not read then (results being written):
    // the next paint draws again rather than copying that frame.
    virtual bool LastPaintWhole() const { return true; }
    // The label format from the preferences: engineering, "Engineering Figures" significant
    // figures and "Zero Value" as zero threshold, each defaulting to the current value.
    void ReadNumFormat();

private:
    bool ReadBitmap(const std::string& path);
    void DrawBitmap(Draw::IPainter& dc);
    Plot::SDeviceInfo ScreenDevice() const;
    void ShowRangeMessage();
    void RedrawOverlay();
    void OnMouseMove(const wxPoint& point);
    void OnLButtonUp(const wxPoint& point);
    void BindCommands();

    bool m_bLineDragging = false;
    bool m_bRectDragging = false;
    wxScrolledCanvas* m_canvas = nullptr;
    std::optional<Plot::SUnderlayBitmap> m_bitmap;
    CFontComboBoxButton* m_pFontButton = nullptr;
    wxOverlay m_overlay;
    bool m_bTracking = false;
    wxPoint m_trackStart;
    wxPoint m_trackEnd;
    bool m_bRangeReported = false;
    wxPrintData m_printData;
    struct SDrag
    {
        Draw::SPoint a, b;
        Draw::SPen pen;
    };
    std::optional<SDrag> m_dragRect;
    std::optional<SDrag> m_dragLine;
    wxBitmap m_ground;
    std::string m_groundKey;
    bool m_bGroundDrawn = false;
    int m_groundDraws = 0;
    // Whether the ground kept is whole, and where its drawing goes on when not.
    bool m_groundWhole = true;
    std::size_t m_groundResume = 0;
    wxBitmap m_frame;
    std::uint64_t m_frameChange = 0;
    std::uint64_t m_frameDrawnAt = 0;
    wxPoint m_frameScroll;
    int m_frameDraws = 0;
    // Set once the view has agreed to close: what is left of its window is painted from the
    // kept frame, as the program takes the window down.
    bool m_closing = false;
};

} // namespace Tarvex
