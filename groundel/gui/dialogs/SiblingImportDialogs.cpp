/*
 * Two dialogs ask what an import should bring in. Each leaves the question of which controls are
 * live to a rules class, asked in its Refresh, and hands over the result only in its OK handler:
 * to m_selections in the first, to m_kind and m_step in the second. Those handlers take the place
 * of the one built into wxDialog, so they have to call EndModal themselves.
 */
#include "groundel/gui/dialogs/SiblingImportDialogs.h"

#include "tvwin/core/PromptService.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

using namespace Groundel::Dialogs;

namespace
{
// Check box and radio ids of the four groups, top to bottom: locations, results, imported
// displacements, background (check, append, replace).
constexpr int kGroups[4][3] = {{31670, 31675, 31674}, {31673, 31681, 31680}, {31672, 31679, 31678}, {31671, 31676, 31677}};
// These tables share the group index, and the constructor, Read and Refresh repeat its order by
// hand: 0 locations, 1 results, 2 imported, 3 background. A change of order has to be made in all
// of them.
const char* const kGroupTitles[4] = {"Displacement Locations", "Displacement Results", "Imported Displacements",
                                     "Background Data"};
const char* const kCheckTexts[4] = {"Import Displacement Locations", "Import Displacement Results",
                                    "Import Imported Displacements", "Import Background Data"};
// wxWidgets wants a program's own window ids below 32767, so ids from 0x8000 up are moved down by
// 0x8000: 33346 becomes 578, while 31670 comes back as it is. A moved id must not meet another one
// in the same dialog.
constexpr int SiblingId(int id)
{
    return id >= 0x8000 ? id - 0x8000 : id;
}
} // namespace

CDlgSinkelGroundelImport::CDlgSinkelGroundelImport(const Tarvex::Data::SinkelGroundelData& model,
                                                   SSinkelGroundelImportSelections& selections, wxWindow* parent,
                                                   const std::string& applicationName)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(CSinkelGroundelImportRules::Title(applicationName))),
      m_model(CSinkelGroundelImportRules::ModelState(model)), m_selections(selections), m_edit(selections)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int gap = FromDIP(6);
    for (int g = 0; g < 4; ++g)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, kGroupTitles[g]);
        wxWindow* panel = box->GetStaticBox();
        m_checks[g] = new wxCheckBox(panel, SiblingId(kGroups[g][0]), kCheckTexts[g]);
        m_checks[g]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Refresh(); });
        box->Add(m_checks[g], 0, wxALL, gap);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP starts a new group here and the next button joins it, so the four pairs
        // switch independently.
        m_radios[g][0] = new wxRadioButton(panel, SiblingId(kGroups[g][1]), "Append to existing", wxDefaultPosition,
                                           wxDefaultSize, wxRB_GROUP);
        m_radios[g][1] = new wxRadioButton(panel, SiblingId(kGroups[g][2]), "Replace all existing");
        row->Add(m_radios[g][0], 0, wxRIGHT, FromDIP(16));
        row->Add(m_radios[g][1]);
        box->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
        top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    }
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(10));
    SetSizerAndFit(top);
    const bool flags[4] = {m_edit.m_bImportLocations, m_edit.m_bImportResults, m_edit.m_bImportImported,
                           m_edit.m_bImportBackground};
    const int modes[4] = {m_edit.m_iLocationsMode, m_edit.m_iResultsMode, m_edit.m_iImportedMode,
                          m_edit.m_iBackgroundMode};
    for (int g = 0; g < 4; ++g)
    {
        m_checks[g]->SetValue(flags[g]);
        // Mode 1 selects Replace; any other mode is shown as Append and read back as 0.
        m_radios[g][modes[g] == 1 ? 1 : 0]->SetValue(true);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // Refresh begins with Read, so it may run only once the controls show m_edit; earlier it would
    // overwrite m_edit with the controls' blank state. SetValue sends no event, so the first
    // enabling has to be asked for here.
    Refresh();
    CentreOnParent();
}

// Disabled controls are read too, and disabling one does not clear it. Asking only the Replace
// button is enough, since one button of each pair is always set.
void CDlgSinkelGroundelImport::Read()
{
    m_edit.m_bImportLocations = m_checks[0]->GetValue();
    m_edit.m_bImportResults = m_checks[1]->GetValue();
    m_edit.m_bImportImported = m_checks[2]->GetValue();
    m_edit.m_bImportBackground = m_checks[3]->GetValue();
    m_edit.m_iLocationsMode = m_radios[0][1]->GetValue() ? 1 : 0;
    m_edit.m_iResultsMode = m_radios[1][1]->GetValue() ? 1 : 0;
    m_edit.m_iImportedMode = m_radios[2][1]->GetValue() ? 1 : 0;
    m_edit.m_iBackgroundMode = m_radios[3][1]->GetValue() ? 1 : 0;
}

// Runs when a check box changes. The radios have no handler, so their state waits for the next
// Read. The rules judge the current edits against the model's state, which is taken once in the
// constructor.
void CDlgSinkelGroundelImport::Refresh()
{
    Read();
    const auto e = CSinkelGroundelImportRules::Enabled(m_model, m_edit);
    const bool checks[4] = {e.locations, e.results, e.imported, e.background};
    const bool modes[4] = {e.locationsModes, e.resultsModes, e.importedModes, e.backgroundModes};
    for (int g = 0; g < 4; ++g)
    {
        m_checks[g]->Enable(checks[g]);
        m_radios[g][0]->Enable(modes[g]);
        m_radios[g][1]->Enable(modes[g]);
    }
    if (wxWindow* ok = FindWindow(wxID_OK))
    {
        ok->Enable(e.ok);
    }
}

// Reads again because a radio may have changed since the last Refresh. When CheckOK refuses, its
// message is shown and the dialog stays open with the entries kept.
void CDlgSinkelGroundelImport::OnOk()
{
    Read();
    std::string message;
    if (!CSinkelGroundelImportRules::CheckOK(m_edit, message))
    {
        Tarvex::TvWin::MessageBox(message, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError);
        return;
    }
    m_selections = m_edit;
    EndModal(wxID_OK);
}

// ---- results and time step

CDlgSinkelResultsImport::CDlgSinkelResultsImport(const std::vector<std::string>& steps, int& kind, int& step,
                                                 wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Sinkel Imported Results"), m_rules(steps, kind, step), m_kind(kind), m_step(step)
{
    // The position in this table is the result kind, 0 to 4, and also picks the name, so
    // ResultNames must give at least five.
    constexpr int kRadioIds[5] = {1081, 33346, 31671, 33349, 33347};
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Displacement Results to Import");
    const auto& names = CSinkelResultsImportRules::ResultNames();
    for (int i = 0; i < 5; ++i)
    {
        m_radios[static_cast<std::size_t>(i)] =
            new wxRadioButton(box->GetStaticBox(), SiblingId(kRadioIds[i]), wxString::FromUTF8(names[static_cast<std::size_t>(i)]),
                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        // `i` is captured by value, so each button keeps its own kind after the loop has ended.
        m_radios[static_cast<std::size_t>(i)]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_rules.kind = i;
            Refresh();
        });
        box->Add(m_radios[static_cast<std::size_t>(i)], 0, wxALL, FromDIP(4));
    }
    top->Add(box, 0, wxEXPAND | wxALL, FromDIP(10));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, SiblingId(33348), "Time Step:");
    m_stepLabel = label;
    m_steps = new wxChoice(this, 1076);
    for (const auto& t : m_rules.Steps())
    {
        m_steps->Append(wxString::FromUTF8(t));
    }
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    row->Add(m_steps, 1);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(10));
    SetSizerAndFit(top);
    // The kind indexes the array unchecked, so it must lie in 0 to 4 by now. A negative step
    // leaves the time step choice empty.
    m_radios[static_cast<std::size_t>(m_rules.kind)]->SetValue(true);
    if (m_rules.step >= 0)
    {
        m_steps->SetSelection(m_rules.step);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_kind = m_rules.kind;
        // The time step is taken from its control only now, whereas the radios keep the kind up to
        // date. With nothing selected, the step held by the rules is passed on.
        const int chosen = m_steps->GetSelection();
        m_step = chosen == wxNOT_FOUND ? m_rules.step : chosen;
        EndModal(wxID_OK);
    }, wxID_OK);
    Refresh();
    CentreOnParent();
}

// Unlike the other dialog's Refresh this reads nothing from the controls, so m_rules.kind has to
// be set before the call.
void CDlgSinkelResultsImport::Refresh()
{
    m_steps->Enable(m_rules.TimeStepEnabled());
    m_stepLabel->Enable(m_rules.TimeStepEnabled());
}
