/*
 * Shows a few document settings as radio buttons and check boxes in a tab, and moves values
 * between those controls and a form object that holds the edit. A click copies the controls into
 * the form, tells it of the change and refreshes what is enabled; Apply and Undo let the form act,
 * then write its values back. Hints about changes elsewhere arrive in OnUpdate, where the form
 * decides how much to refresh. OnCreate has to succeed first, as it builds the form the other
 * steps use.
 */
#include "groundel/gui/app/ProblemTypeView.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

wxIMPLEMENT_DYNAMIC_CLASS(ProblemType, wxView);

namespace
{
using CTitleFrame = Tarvex::TvWin::CDocTabFrame;
using TypeForm = Groundel::Dialogs::CProblemTypeForm;
} // namespace

ProblemType::ProblemType() = default;
ProblemType::~ProblemType() = default;

bool ProblemType::OnCreate(wxDocument* doc, long flags)
{
    auto* groundelDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    // wxView::OnCreate is tried last, once the document and the parent frame are known to be of
    // the needed types. A refusal leaves before anything is built, so m_form stays null, which
    // OnUpdate tests for.
    if (!groundelDoc || !parent || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    // The form is built on the seam, so the seam must exist first and outlive it. The member order
    // in the class gives that: m_form is declared later and so destroyed earlier. SetTable gets a
    // plain pointer and m_form stays the owner.
    m_seam = std::make_unique<Groundel::Tables::CGroundelTableDocument>(*groundelDoc, *this);
    m_form = std::make_unique<TypeForm>(*m_seam);
    m_seam->SetTable(m_form.get());

    auto* frame = new CTitleFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName() + " : " + kTitle);
    m_panel = new wxPanel(frame);
    wxPanel* p = m_panel;
    const int gap = p->FromDIP(8);

    auto* type = new wxStaticBoxSizer(wxVERTICAL, p, "Problem Type");
    m_tunnelling = new wxRadioButton(type->GetStaticBox(), TypeForm::kIdTunnelling,
                                     "Tunnelling and/or Embedded Wall Excavations", wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP);
    m_mining = new wxRadioButton(type->GetStaticBox(), TypeForm::kIdMining, "Mining");
    type->Add(m_tunnelling, 0, wxALL, gap);
    type->Add(m_mining, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* strain = new wxStaticBoxSizer(wxVERTICAL, p, "Utility Strain Calculation Options");
    m_neglect = new wxCheckBox(strain->GetStaticBox(), TypeForm::kIdNeglect, "Neglect beneficial contribution of axial strains");
    strain->Add(m_neglect, 0, wxALL, gap);

    auto* corners = new wxStaticBoxSizer(wxVERTICAL, p, "Re-entrant Corner Smoothing");
    m_smoothing = new wxCheckBox(corners->GetStaticBox(), TypeForm::kIdSmoothing, "Enable Re-entrant corner smoothing");
    corners->Add(m_smoothing, 0, wxALL, gap);

    m_apply = new wxButton(p, TypeForm::kIdApply, "Apply");
    m_apply->SetDefault();
    m_undo = new wxButton(p, TypeForm::kIdUndo, "Undo");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_apply, 0, wxRIGHT, gap);
    buttons->Add(m_undo);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(type, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(strain, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(corners, 0, wxEXPAND | wxBOTTOM, gap);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    // The form keeps its own size at the top left of the tab, as a form view does.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 0, wxALL, p->FromDIP(12));
    p->SetSizer(outer);

    // Setting a value from code sends no such event in wxWidgets, so WriteControls does not come
    // back through OnClicked.
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_tunnelling, m_mining})
    {
        control->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnClicked(); });
    }
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_neglect, m_smoothing})
    {
        control->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnClicked(); });
    }
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
    m_undo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Undo(); });
    Tarvex::Help::BindHelpKey(*p, [this] { m_seam->ShowHelp(TypeForm::kHelpContext); });

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(p, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    SetFrame(frame);
    groundelDoc->Views().Add(this);
    m_form->Load();
    WriteControls();
    ApplyEnabling();
    frame->Show();
    frame->Layout();
    return true;
}

void ProblemType::ReadControls()
{
    m_form->problemIndex = m_mining->GetValue() ? 1 : 0;
    m_form->neglect = m_neglect->GetValue();
    m_form->smoothing = m_smoothing->GetValue();
}

// An index other than 1 selects Tunnelling: a form holding 2 would show Tunnelling, and the next
// ReadControls would turn it into 0.
void ProblemType::WriteControls()
{
    (m_form->problemIndex == 1 ? m_mining : m_tunnelling)->SetValue(true);
    m_neglect->SetValue(m_form->neglect);
    m_smoothing->SetValue(m_form->smoothing);
}

void ProblemType::ApplyEnabling()
{
    const bool controls = m_form->ControlsEnabled();
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_tunnelling, m_mining, m_neglect, m_smoothing})
    {
        control->Enable(controls);
    }
    m_apply->Enable(m_form->ApplyEnabled());
    m_undo->Enable(m_form->ApplyEnabled());
}

// Takes over all four controls whichever was clicked, and before Changed, so the form judges the
// values now on screen. Enabling comes last because it asks the form.
void ProblemType::OnClicked()
{
    ReadControls();
    m_form->Changed();
    ApplyEnabling();
}

void ProblemType::Apply()
{
    ReadControls();
    m_form->Apply();
    WriteControls();
    ApplyEnabling();
}

// The controls are not read first: that would put the edit to be dropped into the form.
void ProblemType::Undo()
{
    m_form->Undo();
    WriteControls();
    ApplyEnabling();
}

void ProblemType::OnUpdate(wxView* sender, wxObject* hint)
{
    // A hint may come while there is no form yet, and one sent by this view needs no answer from
    // it.
    if (!m_form || sender == this)
    {
        return;
    }
    switch (TypeForm::OnHint(Tarvex::TvWin::CHint::CodeOf(hint)))
    {
    case TypeForm::kReload:
        m_form->Load();
        WriteControls();
        ApplyEnabling();
        m_panel->Refresh();
        break;
    // Leaves the values alone, so clicks not yet applied stay on screen.
    case TypeForm::kEnabling: ApplyEnabling(); break;
    case TypeForm::kIgnore: break;
    }
}

bool ProblemType::OnClose(bool deleteWindow)
{
    return CloseDocumentTabView(*this, *this, deleteWindow);
}

int ProblemType::TemplateSlot() const
{
    return Groundel::SlotOfView("ProblemType");
}

void ProblemType::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}
