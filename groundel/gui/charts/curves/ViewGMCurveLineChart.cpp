/*
 * Shows the document's current ground-movement curve as a line graph in a tab of its own. OnCreate
 * takes the document, builds the tab and canvas, joins the document's views and runs the first
 * update itself. BuildGraph looks the curve up anew each time, so a kHintCurveChart hint redraws
 * whichever curve the document then points to, while other hints are ignored.
 */
#include "groundel/gui/charts/curves/ViewGMCurveLineChart.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/charts/GMCurveLineChart.h"
#include "tvwin/Hint.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CViewGMCurveLineChart, wxView);

namespace
{
using CTitleFrame = Tarvex::TvWin::CDocTabFrame;
} // namespace

CViewGMCurveLineChart::CViewGMCurveLineChart() : Tarvex::CGrGraphView(false), m_strTitle(Groundel::Charts::kCurveChartTitle)
{
}

CViewGMCurveLineChart::~CViewGMCurveLineChart() = default;

bool CViewGMCurveLineChart::OnCreate(wxDocument* doc, long flags)
{
    // m_pDoc has to be set before the frame is made, because ViewTitle reads the document's name
    // and BuildGraph its data. A failed check returns before any frame exists.
    m_pDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!m_pDoc || !parent || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    auto* frame = new CTitleFrame(doc, this, parent, wxID_ANY, ViewTitle());
    SetFrame(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateCanvas(frame), 1, wxEXPAND);
    frame->SetSizer(sizer);
    // F1 does nothing here.
    GetCanvas()->Bind(wxEVT_HELP, [](wxHelpEvent&) {});
    m_pDoc->Views().Add(this);
    OnInitialUpdate();
    frame->Show();
    frame->Layout();
    return true;
}

void CViewGMCurveLineChart::BuildGraph(bool axes)
{
    // The number the editor wrote may name a curve it has not applied yet: that shows nothing.
    const CGMCurve* curve =
        Groundel::Charts::ChartCurve(m_pDoc->Data(), m_pDoc->m_iGMCurveDirection, m_pDoc->m_iCurrentSubObject);
    // The style is passed only for the first build. Later updates pass null, so they refill
    // m_graph and leave m_style as it was set up at opening.
    Groundel::Charts::BuildCurveLineGraph(curve, m_graph, axes ? &m_style : nullptr);
}

void CViewGMCurveLineChart::OnInitialUpdate()
{
    BuildGraph(true);
    SetGraph(&m_graph, &m_style);
    OnGraphicsRescale();
}

void CViewGMCurveLineChart::OnUpdate(wxView* sender, wxObject* hint)
{
    if (Tarvex::TvWin::CHint::CodeOf(hint) != Groundel::kHintCurveChart || !m_pDoc)
    {
        return;
    }
    BuildGraph(false);
    CGrGraphView::OnUpdate(sender, hint);
    OnGraphicsRescale();
}

bool CViewGMCurveLineChart::OnClose(bool deleteWindow)
{
    return CloseDocumentTabView(*this, *this, deleteWindow);
}

int CViewGMCurveLineChart::TemplateSlot() const
{
    return Groundel::SlotOfView("CViewGMCurveLineChart");
}

std::string CViewGMCurveLineChart::ViewTitle() const
{
    return (m_pDoc ? m_pDoc->GetUserReadableName().utf8_string() : std::string()) + " : " + m_strTitle;
}

void CViewGMCurveLineChart::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}
