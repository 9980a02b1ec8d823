/*
 * Shows and edits ground movement curves in a document tab: a name list, a coordinate grid, the
 * fitting choices and the fitted equation. The rules and the data live in the editor form; the
 * view passes each user action to the form and then rewrites the controls from the form's state.
 * That one-way refresh means a change the form refuses simply disappears from the screen. The form
 * also calls back into the view, as its chart host, for work that involves other windows. Creation
 * builds the form before the controls, and closing asks the form before anything is taken apart.
 */
#include "groundel/gui/plan/ViewGMCurves.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/ModelDoc.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Lets wxWidgets create the view from its class information, which needs the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CViewGMCurves, wxView);

namespace
{

using CTitleFrame = Tarvex::TvWin::CDocTabFrame;
using EditorForm = Groundel::Dialogs::CGMCurveEditorForm;

constexpr int kIdName = 1036;
constexpr int kIdNew = 1038;
constexpr int kIdCopy = 1041;
constexpr int kIdDelete = 1040;
constexpr int kIdRename = 1042;
constexpr int kIdGrid = 1045;
constexpr int kIdSubSurface = 1083;
constexpr int kIdSurfaceOnly = 1081;
constexpr int kIdLinear = 1084;
constexpr int kIdPolynomial = 1082;
constexpr int kIdXOrder = 1033;
constexpr int kIdYOrder = 1035;
constexpr int kIdSigFigs = 1034;
constexpr int kIdEquation = 1043;
constexpr int kIdRSquared = 1044;
constexpr int kIdViewGraph = 1037;
constexpr int kIdApply = 1010;
constexpr int kIdUndo = 6023;
constexpr int kIdTabs = 1055;

// Replaces the box's content with the markup, split into plain and raised runs. For a run "x"
// followed by a raised "2", only the second is written between BeginStyle and EndStyle, so text
// after it returns to the baseline.
void ShowRuns(wxRichTextCtrl& box, const std::string& markup)
{
    box.Clear();
    for (const auto& [text, superscript] : Groundel::Dialogs::EquationRuns(markup))
    {
        if (superscript)
        {
            wxRichTextAttr raised;
            raised.SetTextEffects(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
            // The effect flags say which effect bits count; without them the superscript bit set
            // above would be ignored.
            raised.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
            box.BeginStyle(raised);
        }
        box.WriteText(wxString::FromUTF8(text));
        if (superscript)
        {
            box.EndStyle();
        }
    }
}

} // namespace

CViewGMCurves::CViewGMCurves() = default;
CViewGMCurves::~CViewGMCurves() = default;

bool CViewGMCurves::OnCreate(wxDocument* doc, long flags)
{
    m_pDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!m_pDoc || !parent || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    // The order matters: the form keeps working through the seam, so the seam is made first and is
    // told of its table once the form exists. The view is passed to the form as its chart host.
    m_seam = std::make_unique<Groundel::Tables::CGroundelTableDocument>(*m_pDoc, *this);
    m_form = std::make_unique<EditorForm>(*m_seam, static_cast<Groundel::Dialogs::IGMCurveChartHost&>(*this));
    m_seam->SetTable(m_form.get());

    auto* frame = new CTitleFrame(doc, this, parent, wxID_ANY, ViewTitle());
    SetFrame(frame);
    // The form must know its direction before the controls are built, because BuildGrid already
    // asks it for its table and WriteControls copies its state.
    m_form->Initialise(m_pDoc->m_iGMCurveDirection);
    BuildControls(frame);
    m_pDoc->Views().Add(this);
    WriteControls();
    frame->Show();
    frame->Layout();
    return true;
}

void CViewGMCurves::BuildControls(wxWindow* frame)
{
    m_panel = new wxPanel(frame);
    wxPanel* p = m_panel;
    const int gap = p->FromDIP(6);

    m_tabs = new wxNotebook(p, kIdTabs);
    // The pages are empty 1 by 1 panels. The notebook serves only as a direction switch, and one
    // set of controls below it is refilled for whichever tab is current.
    for (const char* tab : {"Horizontal", "Vertical"})
    {
        m_tabs->AddPage(new wxPanel(m_tabs, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), tab);
    }

    wxSizer* nameRow = BuildNameRow(p, gap);
    BuildGrid(p);
    wxSizer* kinds = BuildFittingChoices(p, gap);
    wxSizer* poly = BuildPolynomialBox(p, gap);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(poly, 1, wxEXPAND);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_grid, 1, wxEXPAND | wxRIGHT, gap);
    middle->Add(right, 0, wxEXPAND);

    wxSizer* buttons = BuildButtonRow(p, gap);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_tabs, 0, wxEXPAND);
    column->Add(nameRow, 0, wxEXPAND | wxTOP | wxBOTTOM, gap);
    column->Add(kinds, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(middle, 1, wxEXPAND | wxBOTTOM, gap);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxALL | wxEXPAND, p->FromDIP(10));
    p->SetSizer(outer);

    // Binding dereferences the control members, so it has to follow all the Build calls.
    BindControls();

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(p, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
}

wxSizer* CViewGMCurves::BuildNameRow(wxWindow* p, int gap)
{
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    m_names = new wxChoice(p, kIdName, wxDefaultPosition, p->FromDIP(wxSize(260, -1)));
    m_new = new wxButton(p, kIdNew, "&New");
    m_copy = new wxButton(p, kIdCopy, "&Copy");
    m_delete = new wxButton(p, kIdDelete, "&Delete");
    m_rename = new wxButton(p, kIdRename, "&Rename");
    nameRow->Add(new wxStaticText(p, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    nameRow->Add(m_names, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    for (wxButton* b : {m_new, m_copy, m_delete, m_rename})
    {
        nameRow->Add(b, 0, wxRIGHT, gap);
    }
    return nameRow;
}

void CViewGMCurves::BuildGrid(wxWindow* p)
{
    // The table view is generated before the grid is constructed on it.
    m_form->Grid().RegenerateTableView();
    m_grid = new Groundel::Tables::CTableGrid(p, m_form->Grid(), {},
                                              [this] { m_seam->ShowHelp(EditorForm::kHelpContext); });
    m_grid->SetId(kIdGrid);
    m_grid->SetMinSize(p->FromDIP(wxSize(330, 200)));
    m_form->afterCoordsChanged = [this] {
        // The grid is still in its own event: the controls follow once it is done.
        m_panel->CallAfter([this] {
            WriteControls();
        });
    };
}

wxSizer* CViewGMCurves::BuildFittingChoices(wxWindow* p, int gap)
{
    auto* surface = new wxStaticBoxSizer(wxVERTICAL, p, "");
    // wxRB_GROUP on the first button of each pair starts a new group, so choosing a fitting method
    // does not clear the surface choice.
    m_subSurface = new wxRadioButton(surface->GetStaticBox(), kIdSubSurface, "Surface and sub-surface movements",
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_surfaceOnly = new wxRadioButton(surface->GetStaticBox(), kIdSurfaceOnly, "Surface movements only");
    surface->Add(m_subSurface, 0, wxALL, gap);
    surface->Add(m_surfaceOnly, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* method = new wxStaticBoxSizer(wxVERTICAL, p, "Curve Fitting Method");
    m_linear = new wxRadioButton(method->GetStaticBox(), kIdLinear, "Linear interpolation", wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    m_polynomial = new wxRadioButton(method->GetStaticBox(), kIdPolynomial, "Polynomial");
    method->Add(m_linear, 0, wxALL, gap);
    method->Add(m_polynomial, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // The two choices share a row above the grid, so the polynomial box below keeps room for
    // its equation and r² in a view no taller than the main window's client area.
    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    kinds->Add(surface, 1, wxEXPAND | wxRIGHT, gap);
    kinds->Add(method, 1, wxEXPAND);
    return kinds;
}

wxSizer* CViewGMCurves::BuildPolynomialBox(wxWindow* p, int gap)
{
    auto* poly = new wxStaticBoxSizer(wxVERTICAL, p, "Polynomial");
    wxWindow* box = poly->GetStaticBox();
    const char* captions[5] = {"x order:", "y order:", "Significant figures for output:", "Equation:",
                               "Coeff. of determination (r\u00b2):"};
    for (int i = 0; i < 5; ++i)
    {
        m_labels[i] = new wxStaticText(box, 1174 + i, wxString::FromUTF8(captions[i]));
    }
    auto* orders = new wxFlexGridSizer(2, gap, gap);
    orders->AddGrowableCol(1);
    const int ids[3] = {kIdXOrder, kIdYOrder, kIdSigFigs};
    // Pointers to the members let one loop create the three lists and store them; captions 0 to 2
    // go with them, while 3 and 4 head the equation and r² boxes.
    wxChoice** choices[3] = {&m_xOrder, &m_yOrder, &m_sigFigs};
    for (int i = 0; i < 3; ++i)
    {
        *choices[i] = new wxChoice(box, ids[i], wxDefaultPosition, p->FromDIP(wxSize(70, -1)));
        m_standIns[i] = new wxChoice(box, 1076 + i, wxDefaultPosition, p->FromDIP(wxSize(70, -1)));
        m_standIns[i]->Disable();
        auto* both = new wxBoxSizer(wxHORIZONTAL);
        both->Add(*choices[i]);
        both->Add(m_standIns[i]);
        orders->Add(m_labels[i], 0, wxALIGN_CENTER_VERTICAL);
        orders->Add(both);
    }
    poly->Add(orders, 0, wxALL | wxEXPAND, gap);
    const long rich = wxRE_READONLY | wxRE_MULTILINE | wxBORDER_SUNKEN;
    m_equation = new wxRichTextCtrl(box, kIdEquation, "", wxDefaultPosition, p->FromDIP(wxSize(300, 48)), rich);
    m_equationStandIn = new wxTextCtrl(box, 1069, "", wxDefaultPosition, p->FromDIP(wxSize(300, 48)),
                                       wxTE_MULTILINE | wxTE_READONLY);
    m_rSquared = new wxRichTextCtrl(box, kIdRSquared, "", wxDefaultPosition, p->FromDIP(wxSize(300, 28)),
                                    wxRE_READONLY | wxBORDER_SUNKEN);
    m_rSquaredStandIn = new wxTextCtrl(box, 1070, "", wxDefaultPosition, p->FromDIP(wxSize(300, -1)), wxTE_READONLY);
    // One line of text: a scroll bar would not fit in its height (GTK reports the scroll bar
    // squeezed below its own size) and nothing is ever hidden to scroll to.
    m_rSquared->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    for (wxTextCtrl* t : {m_equationStandIn, m_rSquaredStandIn})
    {
        t->Disable();
    }
    poly->Add(m_labels[3], 0, wxLEFT | wxRIGHT, gap);
    // The equation takes the box's spare height: a long equation, or the words of a fit that
    // failed, reads whole.
    poly->Add(m_equation, 1, wxALL | wxEXPAND, gap);
    poly->Add(m_equationStandIn, 1, wxALL | wxEXPAND, gap);
    poly->Add(m_labels[4], 0, wxLEFT | wxRIGHT, gap);
    poly->Add(m_rSquared, 0, wxALL | wxEXPAND, gap);
    poly->Add(m_rSquaredStandIn, 0, wxALL | wxEXPAND, gap);
    return poly;
}

wxSizer* CViewGMCurves::BuildButtonRow(wxWindow* p, int gap)
{
    m_viewGraph = new wxButton(p, kIdViewGraph, "&View Graph");
    m_apply = new wxButton(p, kIdApply, "&Apply");
    // Makes Enter press Apply.
    m_apply->SetDefault();
    m_undo = new wxButton(p, kIdUndo, "&Undo");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_viewGraph, 0, wxRIGHT, gap * 4);
    buttons->Add(m_apply, 0, wxRIGHT, gap);
    buttons->Add(m_undo);
    return buttons;
}

void CViewGMCurves::BindControls()
{
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        // A change made while WriteControls is filling the controls comes from the form, so it
        // must not be sent back to it.
        if (m_writing)
        {
            return;
        }
        // The form decides whether the tab may move: it checks the curve being left first.
        event.Veto();
        const int tab = event.GetSelection();
        // Runs after the notebook has finished its own event, so the form may ask questions or
        // move the tab without doing so inside the vetoed change.
        m_panel->CallAfter([this, tab] { OnTabChanging(tab); });
    });
    m_names->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectName(m_names->GetSelection()); });
    for (wxButton* b : {m_new, m_copy, m_delete, m_rename, m_viewGraph, m_apply, m_undo})
    {
        b->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { Press(event.GetId()); });
    }
    for (wxRadioButton* r : {m_subSurface, m_surfaceOnly, m_linear, m_polynomial})
    {
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) { Press(event.GetId()); });
    }
    for (wxChoice* c : {m_xOrder, m_yOrder, m_sigFigs})
    {
        c->Bind(wxEVT_CHOICE, [this, c](wxCommandEvent& event) { SelectOrder(event.GetId(), c->GetSelection()); });
    }
    Tarvex::Help::BindHelpKey(*m_panel, [this] { m_seam->ShowHelp(EditorForm::kHelpContext); });
}

// Offers the whole numbers from min to max, with index counting from 0. With 1 to 4 offered, index
// 2 shows 3. When min is above max the list is empty and nothing is selected.
void CViewGMCurves::FillChoice(wxChoice* choice, int min, int max, int index)
{
    wxArrayString items;
    for (int v = min; v <= max; ++v)
    {
        items.Add(wxString::Format("%i", v));
    }
    // Refilled only when the numbers differ, which avoids rebuilding the list on each refresh. Set
    // drops the selection, so the selection is made afterwards in either case.
    if (choice->GetStrings() != items)
    {
        choice->Set(items);
    }
    // An order outside the offered range shows no selection.
    choice->SetSelection(index >= 0 && index < static_cast<int>(items.size()) ? index : wxNOT_FOUND);
}

// Copies the form's state into the controls and never the other way, then updates what is enabled.
// It runs after nearly every action, including refused ones, so the screen falls back to what the
// form holds. Before the form and panel exist it does nothing.
void CViewGMCurves::WriteControls()
{
    if (!m_form || !m_panel)
    {
        return;
    }
    m_writing = true;
    EditorForm& f = *m_form;
    if (m_tabs->GetSelection() != f.Tab())
    {
        // ChangeSelection moves the tab without sending page events, unlike SetSelection, so the
        // form is not asked again about a move it has already made.
        m_tabs->ChangeSelection(static_cast<size_t>(f.Tab()));
    }
    wxArrayString names;
    for (const std::string& n : f.Names())
    {
        names.Add(wxString::FromUTF8(n));
    }
    if (m_names->GetStrings() != names)
    {
        m_names->Set(names);
    }
    m_names->SetSelection(f.m_iNameIndex >= 0 && f.m_iNameIndex < static_cast<int>(names.size()) ? f.m_iNameIndex
                                                                                                : wxNOT_FOUND);
    (f.m_iSurfaceOnly == 1 ? m_surfaceOnly : m_subSurface)->SetValue(true);
    (f.m_iFitMethod == 1 ? m_polynomial : m_linear)->SetValue(true);
    FillChoice(m_xOrder, f.m_iMinOrder, f.m_iMaxOrder, f.m_iXOrderIndex);
    FillChoice(m_yOrder, f.m_iMinOrder, f.m_iMaxOrder, f.m_iYOrderIndex);
    FillChoice(m_sigFigs, f.m_iMinSigFigs, f.m_iMaxSigFigs, f.m_iSigFigsIndex);
    ShowRuns(*m_equation, f.EquationText());
    ShowRuns(*m_rSquared, f.m_strRSquared);
    m_grid->Sync();
    m_grid->ForceRefresh();
    m_writing = false;
    ApplyEnabling();
}

void CViewGMCurves::ApplyEnabling()
{
    const Groundel::Dialogs::SGMCurveEnabling e = m_form->Enabling();
    m_apply->Enable(e.applyUndo);
    m_undo->Enable(e.applyUndo);
    m_subSurface->Enable(e.subSurface);
    m_surfaceOnly->Enable(e.surfaceOnly);
    m_delete->Enable(e.deleteRename);
    m_rename->Enable(e.deleteRename);
    m_copy->Enable(e.copy);
    m_linear->Enable(e.fitMethod);
    m_polynomial->Enable(e.fitMethod);
    m_xOrder->Enable(e.fitMethod);
    m_yOrder->Enable(e.yOrder);
    m_sigFigs->Enable(e.sigFigs);
    m_rSquared->Enable(false);
    m_viewGraph->Enable(e.viewGraph);
    m_new->Enable(e.newAndNames);
    m_names->Enable(e.newAndNames);
    const bool poly = e.polynomialShown;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_xOrder, m_yOrder, m_sigFigs, m_equation, m_rSquared})
    {
        w->Show(poly);
    }
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_standIns[0], m_standIns[1], m_standIns[2],
                                                        m_equationStandIn, m_rSquaredStandIn})
    {
        w->Show(!poly);
    }
    for (wxStaticText* label : m_labels)
    {
        label->Enable(poly);
    }
    // Showing and hiding changes what the sizers hold, so the panel is laid out again.
    m_panel->Layout();
    m_panel->Refresh();
}

// Hands the list's position to the form, which works on the curve at that index. With nothing
// selected this is wxNOT_FOUND, so the form has to cope with -1.
void CViewGMCurves::ReadNameSelection()
{
    m_form->m_iNameIndex = m_names->GetSelection();
}

// Common path for the buttons and radio buttons, and callable with an id without a real click. It
// closes an open cell editor, passes on the selected name, runs the form's handler and rewrites
// the controls. The first two steps must come before the handler, which would otherwise act on old
// coordinates or another curve.
void CViewGMCurves::Press(int controlId)
{
    if (!m_form)
    {
        return;
    }
    // A cell being typed in counts before any button does.
    if (m_grid->IsCellEditControlShown())
    {
        m_grid->DisableCellEditControl();
    }
    ReadNameSelection();
    EditorForm& f = *m_form;
    switch (controlId)
    {
    case kIdNew: f.OnNew(); break;
    case kIdCopy: f.OnCopy(); break;
    case kIdDelete: f.OnDelete(); break;
    case kIdRename: f.OnRename(); break;
    case kIdViewGraph: f.OnViewGraph(); break;
    case kIdApply: f.OnApply(); break;
    case kIdUndo: f.OnUndo(); break;
    case kIdSubSurface: f.OnSurfaceSetting(0); break;
    case kIdSurfaceOnly: f.OnSurfaceSetting(1); break;
    case kIdLinear: f.OnFitMethod(0); break;
    case kIdPolynomial: f.OnFitMethod(1); break;
    // An id that is not listed changes nothing, so there is nothing to rewrite.
    default: return;
    }
    if (m_form)
    {
        WriteControls();
    }
}

void CViewGMCurves::SelectName(int index)
{
    // The new index goes to the form as an argument and is not stored here, so the form still
    // knows which curve is being left. WriteControls then shows whichever name the form settled
    // on.
    m_form->OnSelChangeName(index);
    WriteControls();
}

void CViewGMCurves::SelectTab(int tab)
{
    OnTabChanging(tab);
}

void CViewGMCurves::OnTabChanging(int tab)
{
    if (m_form)
    {
        // The form may refuse the move; WriteControls then finds Tab() unchanged and the notebook
        // stays where it was.
        m_form->OnSelChangeTab(tab);
        WriteControls();
    }
}

// Stores the chosen list position, not the number shown, and then tells the form which list
// changed. With orders 1 to 4 offered, picking 3 stores 2. An id other than the two orders is
// taken as the significant figures.
void CViewGMCurves::SelectOrder(int controlId, int index)
{
    ReadNameSelection();
    EditorForm& f = *m_form;
    switch (controlId)
    {
    case kIdXOrder:
        f.m_iXOrderIndex = index;
        f.OnSelChangeXOrder();
        break;
    case kIdYOrder:
        f.m_iYOrderIndex = index;
        f.OnSelChangeYOrder();
        break;
    default:
        f.m_iSigFigsIndex = index;
        f.OnSelChangeSigFigs();
        break;
    }
    WriteControls();
}

// Returns the equation as plain text, so raised digits lose their style: x with a raised 2 reads
// as x2. Before the controls are built it is empty.
std::string CViewGMCurves::EquationShown() const
{
    return m_equation ? m_equation->GetValue().utf8_string() : std::string();
}

// Finds the chart by its window title, made of the document name, " : " and the chart title. The
// chart view must build its title in the same form, or the search returns null and CloseCurveChart
// does nothing.
Tarvex::TvWin::ITarvexView* CViewGMCurves::FindCurveChart() const
{
    if (!m_pDoc)
    {
        return nullptr;
    }
    const std::string title = m_pDoc->GetUserReadableName().utf8_string() + " : " + Groundel::Dialogs::kCurveChartTitle;
    return m_pDoc->Views().FindTitle(title, true);
}

void CViewGMCurves::CloseCurveChart()
{
    if (Tarvex::TvWin::ITarvexView* chart = FindCurveChart())
    {
        chart->CloseView();
    }
}

// Leaves the direction and curve key in the document, where other views can read them. OnCreate
// starts the form from the same direction, so an editor opened later begins on that tab.
void CViewGMCurves::SetCurrentCurve(int direction, int key)
{
    m_pDoc->m_iGMCurveDirection = direction;
    m_pDoc->m_iCurrentSubObject = key;
}

void CViewGMCurves::OpenCurveChart(bool lineChart)
{
    // The slot is looked up by class name, and 0 means that no such view is registered, in which
    // case nothing opens.
    const int slot = Groundel::SlotOfView(lineChart ? "CViewGMCurveLineChart" : "CViewGMCurveSurfaceChart");
    if (slot != 0)
    {
        Tarvex::OpenTarvexView(*m_pDoc, slot);
    }
}

// The message stays up for as long as m_wait holds the object, so a call with true needs a later
// call with false. A call with false when nothing is shown has no effect.
void CViewGMCurves::ShowTriangulationWait(bool shown)
{
    if (!shown)
    {
        m_wait.reset();
        return;
    }
    m_wait = std::make_unique<wxBusyInfo>(wxBusyInfoFlags()
                                              .Parent(m_panel)
                                              .Title("Performing Triangulation")
                                              .Text("Performing triangulation.\n\nPlease wait..."));
}

void CViewGMCurves::OnUpdate(wxView* sender, wxObject* hint)
{
    // The view's own changes are already on screen, so its own notifications are skipped.
    if (!m_form || sender == this)
    {
        return;
    }
    // The form turns the hint into one of three answers. A refill covers the enabling too, as
    // WriteControls ends with ApplyEnabling.
    switch (m_form->OnHint(Tarvex::TvWin::CHint::CodeOf(hint)))
    {
    case EditorForm::kRefill: WriteControls(); break;
    case EditorForm::kEnabling: ApplyEnabling(); break;
    case EditorForm::kIgnore: break;
    }
}

bool CViewGMCurves::OnClose(bool deleteWindow)
{
    // Its tab closed (not the whole document): changes not yet applied are asked about.
    if (!deleteWindow && m_form && !m_form->CanClose())
    {
        return false;
    }
    // From here the close goes ahead. The callback is cleared because its lambda reaches the panel
    // and the controls, which a late table change must not touch once the tab is being taken down.
    if (m_form)
    {
        m_form->OnDestroy();
        m_form->afterCoordsChanged = nullptr;
    }
    if (m_grid)
    {
        m_grid->Detach();
    }
    return CloseDocumentTabView(*this, *this, deleteWindow);
}

int CViewGMCurves::TemplateSlot() const
{
    // Uses the same lookup by class name as OpenCurveChart, so the name must match the template
    // table's entry.
    return Groundel::SlotOfView("CViewGMCurves");
}

std::string CViewGMCurves::ViewTitle() const
{
    return (m_pDoc ? m_pDoc->GetUserReadableName().utf8_string() : std::string()) + " : " + kTitle;
}

void CViewGMCurves::CloseView()
{
    if (GetFrame())
    {
        // Close sends the frame a close event, which can still be refused, rather than destroying
        // the window outright.
        GetFrame()->Close();
    }
}
