/*
 * Asks the user for one number in a modal dialog and hands it back by reference. Both entry points
 * use the same private dialog with their own title, caption and unit, starting from the caller's
 * current value. The text is parsed when OK is pressed, so a dialog that closed with OK holds an
 * accepted number. Cancel leaves the caller's value as it was.
 */
#include "groundel/gui/plan/PlanDialogs.h"

#include "groundel/core/plan/PlanState.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Groundel::Plan
{

namespace
{
// One number between a caption and an optional unit; OK stays open on a value the plan cannot
// use, as a number field refuses text.
class CValueDialog : public wxDialog
{
public:
    CValueDialog(wxWindow* parent, const wxString& title, const wxString& caption, const wxString& unit, float value)
        : wxDialog(parent, wxID_ANY, title)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        // The g format drops trailing zeros, so 250.0 appears as 250.
        m_edit = new wxTextCtrl(this, 1099 - 0, wxString::FromUTF8(fmt::format("{:g}", value)));
        row->Add(m_edit, 1, wxALIGN_CENTER_VERTICAL);
        if (!unit.empty())
            row->Add(new wxStaticText(this, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(row, 0, wxEXPAND | wxALL, FromDIP(10));
        column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
        SetSizerAndFit(column);
        // OnOk does not skip the event, so the standard OK handling of wxDialog does not run and a
        // refused value keeps the dialog open.
        Bind(wxEVT_BUTTON, &CValueDialog::OnOk, this, wxID_OK);
    }
    float Value() const { return m_value; }

private:
    void OnOk(wxCommandEvent&)
    {
        if (!ParseDialogValue(m_edit->GetValue().utf8_string(), m_value))
        {
            Tarvex::TvWin::MessageBox("Please enter a number greater than zero.");
            m_edit->SetFocus();
            return;
        }
        EndModal(wxID_OK);
    }
    wxTextCtrl* m_edit = nullptr;
    float m_value = 0.0f;
};
} // namespace

bool RunIntervalDlg(wxWindow* parent, const std::string& label, float& value)
{
    // The empty unit leaves out the label after the field.
    CValueDialog dialog(parent, "Interval", wxString::FromUTF8(label), wxString(), value);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    value = dialog.Value();
    return true;
}

bool RunScaleDlg(wxWindow* parent, const std::string& unit, float& value)
{
    CValueDialog dialog(parent, "Scale Factor", "Scale  1:", wxString::FromUTF8(unit), value);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    value = dialog.Value();
    return true;
}

} // namespace Groundel::Plan
