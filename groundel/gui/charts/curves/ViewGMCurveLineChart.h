#pragma once

// The line chart of a surface-only ground-movement curve: the document's current curve as a
// graph of its data points and fit, opened by the curve editor's View Graph and following the
// editor's selection (kHintCurveChart).

#include "tvdata/graph/GraphData.h"
#include "tvwin/GrGraphView.h"
#include "tvwin/ViewRegistry.h"

class CGroundelDoc;

class CViewGMCurveLineChart : public Tarvex::CGrGraphView, public Tarvex::TvWin::ITarvexView
{
public:
    CViewGMCurveLineChart();
    ~CViewGMCurveLineChart() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnInitialUpdate() override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

    const Tarvex::Data::CGraphData& Graph() const { return m_graph; }

private:
    void BuildGraph(bool axes);

    CGroundelDoc* m_pDoc = nullptr;
    std::string m_strTitle;
    Tarvex::Data::CGraphData m_graph;
    Tarvex::Data::CGraphStyle m_style;

    wxDECLARE_DYNAMIC_CLASS(CViewGMCurveLineChart);
};
