#pragma once

// The ground-movement-curve editor: a form in a tab of the main frame (command 31761) that
// edits the horizontal and vertical curves on working copies until Apply, with the curve's
// points in a grid, its polynomial fit and a chart of it.

#include "groundel/core/dialogs/GMCurveEditor.h"
#include "tvwin/ViewRegistry.h"

#include <wx/docview.h>

#include <memory>

class wxBusyInfo;
class wxButton;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxRichTextCtrl;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;
class CGroundelDoc;

namespace Groundel::Tables
{
class CGroundelTableDocument;
class CTableGrid;
} // namespace Groundel::Tables

class CViewGMCurves : public wxView, public Tarvex::TvWin::ITarvexView, private Groundel::Dialogs::IGMCurveChartHost
{
public:
    static constexpr const char* kTitle = "Ground Movement Curves";

    CViewGMCurves();
    ~CViewGMCurves() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;

    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

    Groundel::Dialogs::CGMCurveEditorForm& Form() { return *m_form; }
    wxPanel* Panel() const { return m_panel; }
    // The controls as a user works them (tests).
    void Press(int controlId);
    void SelectName(int index);
    void SelectTab(int tab);
    void SelectOrder(int controlId, int index);
    std::string EquationShown() const;
    // The chart view of this document that follows the editor, or null.
    Tarvex::TvWin::ITarvexView* FindCurveChart() const;

private:
    // IGMCurveChartHost
    bool CurveChartOpen() const override { return FindCurveChart() != nullptr; }
    void CloseCurveChart() override;
    void SetCurrentCurve(int direction, int key) override;
    void OpenCurveChart(bool lineChart) override;
    void ShowTriangulationWait(bool shown) override;

    void BuildControls(wxWindow* frame);
    // The parts of the panel, made in the order the keyboard walks them; each returns its sizer.
    wxSizer* BuildNameRow(wxWindow* p, int gap);
    void BuildGrid(wxWindow* p);
    wxSizer* BuildFittingChoices(wxWindow* p, int gap);
    wxSizer* BuildPolynomialBox(wxWindow* p, int gap);
    wxSizer* BuildButtonRow(wxWindow* p, int gap);
    void BindControls();
    void WriteControls();
    void ApplyEnabling();
    void FillChoice(wxChoice* choice, int min, int max, int index);
    void ReadNameSelection();
    void OnTabChanging(int tab);

    CGroundelDoc* m_pDoc = nullptr;
    std::unique_ptr<Groundel::Tables::CGroundelTableDocument> m_seam;
    std::unique_ptr<Groundel::Dialogs::CGMCurveEditorForm> m_form;
    std::unique_ptr<wxBusyInfo> m_wait;
    wxPanel* m_panel = nullptr;
    wxNotebook* m_tabs = nullptr;
    wxChoice* m_names = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_copy = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_rename = nullptr;
    Groundel::Tables::CTableGrid* m_grid = nullptr;
    wxRadioButton* m_subSurface = nullptr;
    wxRadioButton* m_surfaceOnly = nullptr;
    wxRadioButton* m_linear = nullptr;
    wxRadioButton* m_polynomial = nullptr;
    wxStaticText* m_labels[5] = {};
    wxChoice* m_xOrder = nullptr;
    wxChoice* m_yOrder = nullptr;
    wxChoice* m_sigFigs = nullptr;
    wxChoice* m_standIns[3] = {};
    wxRichTextCtrl* m_equation = nullptr;
    wxRichTextCtrl* m_rSquared = nullptr;
    wxTextCtrl* m_equationStandIn = nullptr;
    wxTextCtrl* m_rSquaredStandIn = nullptr;
    wxButton* m_viewGraph = nullptr;
    wxButton* m_apply = nullptr;
    wxButton* m_undo = nullptr;
    bool m_writing = false;

    wxDECLARE_DYNAMIC_CLASS(CViewGMCurves);
};
