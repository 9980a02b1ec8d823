#include "tvwin/GrGraphView.h"

#include <wx/dcbuffer.h>
#include <wx/window.h>

namespace Tarvex
{

CGrGraphView::CGrGraphView(bool printPreview) : m_bPrintPreview(printPreview) {}

CGrGraphView::~CGrGraphView()
{
    if (m_canvas)
    {
        m_canvas->Unbind(wxEVT_PAINT, &CGrGraphView::OnPaintCanvas, this);
    }
}

wxWindow* CGrGraphView::CreateCanvas(wxWindow* parent)
{
    if (m_canvas || m_bPrintPreview)
    {
        return m_canvas;
    }
    m_canvas = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &CGrGraphView::OnPaintCanvas, this);
    return m_canvas;
}

void CGrGraphView::OnPaintCanvas(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(m_canvas);
    OnDraw(&dc);
}

void CGrGraphView::OnDraw(wxDC* dc)
{
    if (!dc)
    {
        return;
    }
    const wxSize size = m_canvas ? m_canvas->GetClientSize() : dc->GetSize();
    dc->SetBackground(*wxWHITE_BRUSH);
    dc->Clear();
    DrawGraph(*dc, size);
}

void CGrGraphView::OnUpdate(wxView*, wxObject*)
{
    if (m_canvas)
    {
        m_canvas->Refresh();
    }
}

void CGrGraphView::DrawGraph(wxDC&, const wxSize&) {}

} // namespace Tarvex
