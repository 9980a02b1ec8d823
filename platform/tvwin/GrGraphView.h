#pragma once

// The windowing library's graph view: a document view whose window is a canvas that the
// derived chart paints. The chart classes add their data, axes and curves.

#include <wx/docview.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxDC;
class wxPaintEvent;

namespace Tarvex
{

class CGrGraphView : public wxView
{
public:
    // `printPreview` marks a view made for printing only; such a view never owns a canvas.
    explicit CGrGraphView(bool printPreview = false);
    ~CGrGraphView() override;

    // Creates the canvas in the frame's client area; the derived view calls it once.
    wxWindow* CreateCanvas(wxWindow* parent);
    wxWindow* GetCanvas() const { return m_canvas.get(); }
    bool IsPrintPreview() const { return m_bPrintPreview; }

    // Called once, after the view and its frame exist.
    virtual void OnInitialUpdate() {}
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

protected:
    // Paints the graph on a white background of that size.
    virtual void DrawGraph(wxDC& dc, const wxSize& size);

private:
    void OnPaintCanvas(wxPaintEvent& event);

    // Cleared by the canvas as it goes: the view may outlive its window.
    wxWeakRef<wxWindow> m_canvas;
    bool m_bPrintPreview;
};

} // namespace Tarvex
