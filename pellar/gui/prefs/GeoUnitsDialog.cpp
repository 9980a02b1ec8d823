/*
 * Builds a dialog of unit rows from a model and keeps the controls and the model in step.
 * Initialise must run first, since it fills the model and creates the controls from its rows. A
 * choice made in a row goes to the model and the rows are then refreshed from it; presets and
 * defaults take the same path. OK reads the lists back and commits the model, after which
 * GetValues gives the caller the result.
 */
#include "pellar/gui/prefs/GeoUnitsDialog.h"

#include "tvwin/Help.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

GeoUnitsDialog::GeoUnitsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Units")
{
    // With no help id of its own the dialog's context help topic answers.
    Tarvex::Help::BindHelpKey(*this, [this] { Tarvex::Help::ShowContextHelp(m_helpId != 0 ? m_helpId : kContextHelpId); });
}

void GeoUnitsDialog::Initialise(bool displacement, bool force, bool length, bool mass, bool stress, bool time,
                                bool acceleration, bool strain, const Tarvex::Data::CUnit& units)
{
    m_model.Initialise({displacement, force, length, mass, stress, time, acceleration, strain}, units);
    Build();
}

// Can run again for a new set of rows: the old controls go first, and the two pointer lists are
// emptied with them because they would otherwise point at destroyed windows. Both lists are filled
// in row order, so index r means the same row in the model and in each list.
void GeoUnitsDialog::Build()
{
    DestroyChildren();
    m_combos.clear();
    m_conversions.clear();
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Select the units to be used for entering data and viewing results");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 8, 16);
    for (const char* head : {"Quantity", "Unit", "Conversion factor"})
    {
        grid->Add(new wxStaticText(box, wxID_ANY, head));
    }
    const auto& rows = m_model.Rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        // Control ids are a base plus the row index. Eight rows use 31501 to 31508, 31509 to 31516
        // and 31518 to 31525; a ninth list would take 31526, which is kDefaults.
        const int n = static_cast<int>(r);
        grid->Add(new wxStaticText(box, kFirstLabel + n, rows[r].label), 0, wxALIGN_CENTER_VERTICAL);
        auto* combo = new wxChoice(box, kFirstCombo + n, wxDefaultPosition, wxSize(110, -1));
        for (const std::string& name : rows[r].names)
        {
            combo->Append(wxString::FromUTF8(name));
        }
        combo->Bind(wxEVT_CHOICE, [this, r](wxCommandEvent& event) {
            m_model.Select(r, event.GetSelection());
            TransferDataToWindow();
        });
        grid->Add(combo);
        auto* conversion = new wxStaticText(box, kFirstConversion + n, wxEmptyString, wxDefaultPosition,
                                            wxSize(180, -1));
        grid->Add(conversion, 0, wxALIGN_CENTER_VERTICAL);
        m_combos.push_back(combo);
        m_conversions.push_back(conversion);
    }
    group->Add(grid, 0, wxALL, 8);

    auto* presets = new wxStaticBoxSizer(wxHORIZONTAL, this, "Reset Units");
    // The ids pair by position with PresetNames(), so the two must keep the same order.
    const int ids[] = {kSI, kKNm, kKipFt, kKipIn};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::string name = Pellar::CUnitsDialogModel::PresetNames()[i];
        presets->Add(new wxButton(presets->GetStaticBox(), ids[i], name), 0, wxALL, 4);
        Bind(wxEVT_BUTTON, [this, name](wxCommandEvent&) { Preset(name); }, ids[i]);
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Defaults(); }, kDefaults);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(group, 0, wxEXPAND);
    left->Add(presets, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxBOTTOM, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 1, wxEXPAND | wxALL, 10);
    all->Add(buttons, 0, wxTOP | wxRIGHT, 18);
    SetSizer(all);
    TransferDataToWindow();
    GetSizer()->SetSizeHints(this);
    Fit();
}

bool GeoUnitsDialog::TransferDataToWindow()
{
    const auto& rows = m_model.Rows();
    for (std::size_t r = 0; r < rows.size() && r < m_combos.size(); ++r)
    {
        m_combos[r]->SetSelection(rows[r].selection);
        m_conversions[r]->SetLabel(wxString::FromUTF8(rows[r].conversion));
    }
    return true;
}

// wxDialog calls this when OK is pressed, before ShowModal returns, so the commit is done by the
// time the caller asks for the values. Cancel does not come here.
bool GeoUnitsDialog::TransferDataFromWindow()
{
    for (std::size_t r = 0; r < m_combos.size(); ++r)
    {
        m_model.Select(r, m_combos[r]->GetSelection());
    }
    m_model.Commit();
    return true;
}

void GeoUnitsDialog::Preset(const std::string& name)
{
    m_model.ApplyPreset(name);
    TransferDataToWindow();
}

void GeoUnitsDialog::Defaults()
{
    m_model.Defaults();
    TransferDataToWindow();
}
