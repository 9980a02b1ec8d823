#pragma once

// The windowing library's graph views. CGrView2D is a document view whose window is a canvas
// that the derived view paints (Draw2D), on screen, on the printer and into bitmaps alike;
// it keeps the zoom. CGrGraphView paints a graph model: titles, axes with nice or fixed
// ranges, grids, zero lines, curves, background curves, legend and watermark; it shows a tip
// over a point and zooms to a dragged rectangle.

#include "tvdata/graph/GraphData.h"
#include "tvwin/core/graph/GraphLayout.h"

#include <wx/bitmap.h>
#include <wx/docview.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <optional>

class wxDC;
class wxPaintEvent;
class wxMouseEvent;

namespace Tarvex
{

// Paints the graph on a white background of that size; `layout` receives where things went.
void PaintGraph(wxDC& dc, const wxSize& size, const Data::CGraphData& graph, const Data::CGraphStyle& style,
                const Graph::CZoomHistory* zoom = nullptr, std::optional<Graph::CGraphLayout>* layout = nullptr);

class CGrView2D : public wxView
{
public:
    // `printPreview` marks a view made for printing only; such a view never owns a canvas.
    explicit CGrView2D(bool printPreview = false);
    ~CGrView2D() override;

    // Creates the canvas in the frame's client area; the derived view calls it once.
    wxWindow* CreateCanvas(wxWindow* parent);
    wxWindow* GetCanvas() const { return m_canvas.get(); }
    bool IsPrintPreview() const { return m_bPrintPreview; }

    // Called once, after the view and its frame exist.
    virtual void OnInitialUpdate() {}
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    wxPrintout* OnCreatePrintout() override;

    // The content changed its extent: the zoom goes and the canvas paints again.
    void OnGraphicsRescale();
    // Paints the view into a device context of that size (bitmaps, metafiles, the printer).
    void DrawOffScreen(wxDC& dc, const wxSize& size);
    // The same into a new 24-bit bitmap.
    wxBitmap DrawOffScreen(const wxSize& size);

    Graph::CZoomHistory& Zoom() { return m_zoom; }

    // Prints, or previews, through the program's print set-up.
    void Print();
    void PrintPreview();

protected:
    // Paints the content of the view; the background is already white.
    virtual void Draw2D(wxDC& dc, const wxSize& size);
    // The derived view binds its mouse handlers here.
    virtual void OnCanvasCreated(wxWindow*) {}

private:
    void OnPaintCanvas(wxPaintEvent& event);

    // Cleared by the canvas as it goes: the view may outlive its window.
    wxWeakRef<wxWindow> m_canvas;
    bool m_bPrintPreview;
    Graph::CZoomHistory m_zoom;
};

class CGrGraphView : public CGrView2D
{
public:
    explicit CGrGraphView(bool printPreview = false);
    ~CGrGraphView() override;

    // The graph the view paints (owned by the caller, who keeps both alive with the view).
    void SetGraph(const Data::CGraphData* graph, const Data::CGraphStyle* style);
    const Data::CGraphData* GetGraph() const { return m_graph; }
    const Data::CGraphStyle* GetGraphStyle() const { return m_style; }

    // The tip at a canvas pixel, empty where no point is near (what the mouse shows).
    std::string TipAt(const wxPoint& pixel) const;
    // Zooms to the rectangle between two canvas pixels (as a drag does).
    void ZoomToPixels(const wxPoint& a, const wxPoint& b);

protected:
    void Draw2D(wxDC& dc, const wxSize& size) override;
    // Paints the graph model; views that draw something else override it.
    virtual void DrawGraph(wxDC& dc, const wxSize& size);
    void OnCanvasCreated(wxWindow* canvas) override;

private:
    void OnMouse(wxMouseEvent& event);
    void OnContextMenu(wxMouseEvent& event);

    const Data::CGraphData* m_graph = nullptr;
    const Data::CGraphStyle* m_style = nullptr;
    std::optional<Graph::CGraphLayout> m_layout; // of the last paint on the canvas
    std::optional<wxPoint> m_dragStart;
    wxPoint m_dragNow;
};

} // namespace Tarvex
