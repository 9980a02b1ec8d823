#pragma once

// The abstract chart and report views of the drop-list windows: each tells its frame the
// lists' titles, first selections and contents (IDroplistView) and shows what is chosen.

#include "pellar/core/droplist/DroplistModel.h"
#include "pellar/gui/frames/TvtViewGeo.h"
#include "tvdata/graph/GraphData.h"
#include "tvwin/GrGraphView.h"

#include <wx/weakref.h>

#include <memory>

namespace Tarvex
{
class CModelDoc;
}

class CViewMultiDroplistChart : public Tarvex::CGrGraphView, public Pellar::IDroplistView
{
public:
    CViewMultiDroplistChart();
    ~CViewMultiDroplistChart() override;

    void SetDoc(Tarvex::CModelDoc* doc) { m_pDoc = doc; }
    Tarvex::CModelDoc* GetDoc() const { return m_pDoc; }

    // The graph's first update, then the frame's lists.
    void OnInitialUpdate() override;

    // The document's title, " : ", the view title.
    wxString GetTitle() const;
    const wxString& GetWindowTitle() const { return m_strViewTitle; }

    // The graph model and its style, created with the view and painted by it.
    Tarvex::Data::CGraphData& GraphData() { return *m_pGraphData; }
    Tarvex::Data::CGraphStyle& GraphStyle() { return *m_pGraphStyle; }

protected:
    // Gives the frame this view's title again.
    void UpdateTitle();
    void SetViewTitle(const wxString& title) { m_strViewTitle = title; }

    wxString m_strTitle2;
    wxString m_strViewTitle;
    std::unique_ptr<Tarvex::Data::CGraphData> m_pGraphData;
    std::unique_ptr<Tarvex::Data::CGraphStyle> m_pGraphStyle;

private:
    void InitialiseFrame();

    Tarvex::CModelDoc* m_pDoc = nullptr;
};

class CViewMultiDroplistReport : public CTvtViewGeo, public Pellar::IDroplistView
{
public:
    CViewMultiDroplistReport() = default;

    // The report's grid copy, when the user opened one; cleared when the grid view goes.
    void SetGridView(CTvtViewGridGeo* grid) { m_pGridView = grid; }
    CTvtViewGridGeo* GetGridView() const { return m_pGridView.get(); }

private:
    wxWeakRef<CTvtViewGridGeo> m_pGridView;
};
