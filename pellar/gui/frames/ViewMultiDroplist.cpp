/*
 * Gives a chart view its graph model and style, and passes its title to the drop-list frame around
 * it. The base view's first update runs before the frame fills its lists from this view. A frame
 * of another class is left alone.
 */
#include "pellar/gui/frames/ViewMultiDroplist.h"

#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "tvwin/ModelDoc.h"

CViewMultiDroplistChart::CViewMultiDroplistChart()
    : Tarvex::CGrGraphView(false), m_pGraphData(std::make_unique<Tarvex::Data::CGraphData>()),
      m_pGraphStyle(std::make_unique<Tarvex::Data::CGraphStyle>())
{
    SetGraph(m_pGraphData.get(), m_pGraphStyle.get());
}

CViewMultiDroplistChart::~CViewMultiDroplistChart() = default;

void CViewMultiDroplistChart::OnInitialUpdate()
{
    Tarvex::CGrGraphView::OnInitialUpdate();
    InitialiseFrame();
}

wxString CViewMultiDroplistChart::GetTitle() const
{
    // The document set through SetDoc wins over the view's own; with neither, the title starts
    // with " : ".
    const wxDocument* doc = m_pDoc ? static_cast<const wxDocument*>(m_pDoc) : GetDocument();
    const wxString docTitle = doc ? doc->GetUserReadableName() : wxString();
    return docTitle + " : " + m_strViewTitle;
}

void CViewMultiDroplistChart::InitialiseFrame()
{
    if (auto* frame = dynamic_cast<CFrameMultiDroplist*>(GetFrame()))
    {
        frame->Initialise(GetTitle(), 100.0);
    }
}

void CViewMultiDroplistChart::UpdateTitle()
{
    if (auto* frame = dynamic_cast<CFrameMultiDroplist*>(GetFrame()))
    {
        frame->SetTitle(GetTitle());
    }
}
