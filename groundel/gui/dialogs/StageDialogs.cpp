/*
 * Builds the two stage dialogs and the small helpers that other dialogs share for list entries,
 * failed checks and F1 help. Each constructor fills its controls from the data it was given. On OK
 * wxWidgets calls TransferDataFromWindow, which reads the controls back and runs the check;
 * returning false keeps the dialog open. CDlgStage edits its own copy, which the caller fetches
 * with Data(), while CDlgStageProperty writes straight into the caller's logic object, even before
 * a check has passed.
 */
#include "groundel/gui/dialogs/StageDialogs.h"

#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/Help.h"
#include "tvwin/core/PromptService.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Groundel::Dialogs
{

namespace
{

// Gives UTF-8, the encoding the controls were filled from with FromUTF8, so text outside ASCII
// survives the round trip.
std::string Text(const wxTextCtrl* edit)
{
    return edit->GetValue().utf8_string();
}

} // namespace

// Keeps the order of the input, so a selection index in the control is also the index into texts.
// The dialogs store that index directly.
wxArrayString ChoiceTexts(const std::vector<std::string>& texts)
{
    wxArrayString a;
    for (const std::string& t : texts)
    {
        a.Add(wxString::FromUTF8(t));
    }
    return a;
}

// The message comes first and the focus moves after it has been closed, so the user lands in the
// control to correct. A negative focusId means that no control is to blame, and an id that the
// dialog does not contain leaves the focus where it was.
void ShowCheckFailure(wxWindow& dialog, const SCheckFailure& failure, unsigned style)
{
    Tarvex::TvWin::MessageBox(failure.text, style);
    if (wxWindow* control = failure.focusId >= 0 ? dialog.FindWindow(failure.focusId) : nullptr)
    {
        control->SetFocus();
    }
}

void BindDialogHelp(wxWindow& dialog, int contextId)
{
    // The id is captured by value because the handler runs long after this function has returned.
    // The help callback is looked up at each request rather than at binding, so one installed
    // later still takes effect; while none is set, the request does nothing.
    dialog.Bind(wxEVT_HELP, [contextId](wxHelpEvent&) {
        if (auto& help = Groundel::Tables::CGroundelTableDocument::Help())
        {
            help(contextId);
        }
    });
    Tarvex::Help::SendHelpOnF1(dialog);
}

// ---- stage

CDlgStage::CDlgStage(wxWindow* parent, const SStageDialogData& data)
    : wxDialog(parent, wxID_ANY, "Stage"), m_data(data)
{
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(10));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, kIdStageRef, wxString::FromUTF8(m_data.ref)), 0, wxALIGN_CENTER_VERTICAL);
    // The order of the rows fixes the index of each box in m_edits: 0 is the name, 1 the tunnels,
    // up to 4 for the imported sets. TransferDataFromWindow reads by these same numbers, so a row
    // added or moved here must be matched there.
    const struct
    {
        const char* label;
        int id;
        const std::string& value;
    } rows[] = {{"Name", kIdStageName, m_data.name},
                {"Tunnels", kIdStageTunnels, m_data.tunnels},
                {"Polygonal Excavations", kIdStagePolygonal, m_data.polygonal},
                {"Circular Excavations", kIdStageCircular, m_data.circular},
                {"Imported Displacement Sets", kIdStageImportedSets, m_data.importedSets}};
    int i = 0;
    for (const auto& r : rows)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, r.label), 0, wxALIGN_CENTER_VERTICAL);
        m_edits[i] = new wxTextCtrl(this, r.id, wxString::FromUTF8(r.value), wxDefaultPosition, FromDIP(wxSize(220, -1)));
        grid->Add(m_edits[i++], 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    BindDialogHelp(*this, 205);
}

bool CDlgStage::TransferDataFromWindow()
{
    // Starting from a copy carries over the reference, which has no edit box. It also leaves
    // m_data untouched when the check fails, so Data() never returns rejected input.
    SStageDialogData d = m_data;
    d.name = Text(m_edits[0]);
    d.tunnels = Text(m_edits[1]);
    d.polygonal = Text(m_edits[2]);
    d.circular = Text(m_edits[3]);
    d.importedSets = Text(m_edits[4]);
    if (const auto failure = CheckStageDialog(d))
    {
        ShowCheckFailure(*this, *failure, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        return false;
    }
    m_data = d;
    return true;
}

// ---- stage property

CDlgStageProperty::CDlgStageProperty(wxWindow* parent, CStagePropertyDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Stage Properties"), m_logic(logic)
{
    // Three columns hold the caption, the control and the unit. A row without a unit ends with a
    // spacer, because the sizer fills its cells in sequence and a missing one would shift every
    // later row.
    auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(10));
    grid->AddGrowableCol(1);
    const auto label = [&](const char* text) { grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL); };
    label("Ref.");
    grid->Add(new wxStaticText(this, kIdPropertyRef, wxString::FromUTF8(m_logic.ref)), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    label("Stage");
    m_stage = new wxChoice(this, kIdPropertyStage, wxDefaultPosition, FromDIP(wxSize(220, -1)),
                           ChoiceTexts(m_logic.StageEntries()));
    grid->Add(m_stage, 1, wxEXPAND);
    grid->AddSpacer(0);
    label("Element Type");
    m_type = new wxChoice(this, kIdPropertyElementType, wxDefaultPosition, wxDefaultSize,
                          ChoiceTexts(CStagePropertyDialogLogic::ElementTypeEntries()));
    grid->Add(m_type, 1, wxEXPAND);
    grid->AddSpacer(0);
    label("Element Refs.");
    m_refs = new wxTextCtrl(this, kIdPropertyRefs, wxString::FromUTF8(m_logic.refs));
    grid->Add(m_refs, 1, wxEXPAND);
    grid->AddSpacer(0);
    label("Property");
    // The two property lists share one place: only the one of the element type shows.
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_tunnel = new wxChoice(this, kIdPropertyTunnel, wxDefaultPosition, wxDefaultSize,
                            ChoiceTexts(CStagePropertyDialogLogic::TunnelPropertyEntries()));
    m_excavation = new wxChoice(this, kIdPropertyExcavation, wxDefaultPosition, wxDefaultSize,
                                ChoiceTexts(CStagePropertyDialogLogic::ExcavationPropertyEntries()));
    lists->Add(m_tunnel, 1, wxEXPAND);
    lists->Add(m_excavation, 1, wxEXPAND);
    grid->Add(lists, 1, wxEXPAND);
    grid->AddSpacer(0);
    label("Value(s)");
    m_values = new wxTextCtrl(this, kIdPropertyValues, wxString::FromUTF8(m_logic.values));
    grid->Add(m_values, 1, wxEXPAND);
    m_unit = new wxStaticText(this, kIdPropertyUnit, wxString::FromUTF8(m_logic.UnitLabel()), wxDefaultPosition,
                              FromDIP(wxSize(40, -1)));
    grid->Add(m_unit, 0, wxALIGN_CENTER_VERTICAL);

    // SetSelection sends no choice event, so the handler bound below does not run while the dialog
    // is being filled.
    m_stage->SetSelection(m_logic.stagePosition);
    m_type->SetSelection(m_logic.elementType);
    m_tunnel->SetSelection(m_logic.tunnelProperty);
    m_excavation->SetSelection(m_logic.excavationProperty);
    // The controls are read first because ShowPropertyLists asks the logic, not the control, which
    // list belongs to the element type.
    m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ReadControls();
        ShowPropertyLists();
    });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    // One of the two lists must be hidden before Fit measures the dialog. Sizers leave hidden
    // windows out, so the width is then worked out for one list and not for both side by side.
    SetSizer(sizer);
    ShowPropertyLists();
    Fit();
    BindDialogHelp(*this, 206);
}

void CDlgStageProperty::ReadControls()
{
    // GetSelection returns -1 when nothing is selected. The element type and the two properties
    // turn that into 0, the first entry, whereas the stage position is passed on as it is.
    m_logic.stagePosition = m_stage->GetSelection();
    m_logic.elementType = std::max(0, m_type->GetSelection());
    m_logic.refs = Text(m_refs);
    m_logic.tunnelProperty = std::max(0, m_tunnel->GetSelection());
    m_logic.excavationProperty = std::max(0, m_excavation->GetSelection());
    m_logic.values = Text(m_values);
}

void CDlgStageProperty::ShowPropertyLists()
{
    // Both lists keep their own selection while hidden, so switching the element type back and
    // forth loses neither. The unit is refreshed as well, and Layout then gives the freed space to
    // the list that is now visible.
    m_tunnel->Show(m_logic.TunnelPropertyShown());
    m_excavation->Show(m_logic.ExcavationPropertyShown());
    m_unit->SetLabel(wxString::FromUTF8(m_logic.UnitLabel()));
    Layout();
}

bool CDlgStageProperty::TransferDataFromWindow()
{
    // The check works on the logic object, so the controls must be stored there first. After a
    // failure the logic therefore holds the rejected input, while the dialog stays open for
    // correction.
    ReadControls();
    if (const auto failure = m_logic.Check())
    {
        ShowCheckFailure(*this, *failure, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        return false;
    }
    return true;
}

} // namespace Groundel::Dialogs
