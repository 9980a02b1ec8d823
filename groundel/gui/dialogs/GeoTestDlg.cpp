/*
 * Asks whether to run the test procedure or update its test files, then does the chosen one.
 * OnBatchTesting gets the choice from the function held by BatchChoiceSource, which by default
 * shows the modal dialog and yields nothing unless it ends with OK. Only then is a test procedure
 * built from the application's preferences and started.
 */
#include "groundel/gui/dialogs/GeoTestDlg.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/core/regression/TestProcedure.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/utils.h>

GeoTestDlg::GeoTestDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Batch Testing")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The run choice leads the group; the update choice stands above it.
    m_run = new wxRadioButton(this, kRun, "&Run the test procedure", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    // Joins the radio group opened by the run button because it is created directly after it; the
    // sizer order has no effect on grouping.
    m_updateButton = new wxRadioButton(this, kUpdate, "&Update the test files");
    m_keepLogBox = new wxCheckBox(this, kKeepLog, "Keep the test report files when the test is successful");
    top->Add(m_updateButton, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(24));
    top->Add(m_run, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(24));
    auto* keepRow = new wxBoxSizer(wxHORIZONTAL);
    keepRow->AddSpacer(FromDIP(46));
    keepRow->Add(m_keepLogBox);
    keepRow->AddSpacer(FromDIP(24));
    top->Add(keepRow, 0, wxTOP, FromDIP(24));
    top->AddSpacer(FromDIP(12));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    top->Add(buttons, 0, wxALL, FromDIP(12));
    SetSizerAndFit(top);

    // SetValue sends no event, so OnMode does not run here; the check box starts enabled, which
    // already matches this choice.
    m_run->SetValue(true);
    m_keepLogBox->SetValue(true);
    Bind(wxEVT_RADIOBUTTON, &GeoTestDlg::OnMode, this, kRun);
    Bind(wxEVT_RADIOBUTTON, &GeoTestDlg::OnMode, this, kUpdate);
    Bind(wxEVT_BUTTON, &GeoTestDlg::OnOk, this, wxID_OK);
    CentreOnParent();
}

void GeoTestDlg::OnMode(wxCommandEvent&)
{
    // Disabling leaves the tick as it was, so it returns unchanged when the user switches back to
    // running.
    m_keepLogBox->Enable(m_run->GetValue());
}

void GeoTestDlg::OnOk(wxCommandEvent&)
{
    m_keepLog = m_keepLogBox->GetValue();
    m_mode = m_updateButton->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
}

namespace Groundel::Dialogs
{

// Returns a reference to the one stored function, so assigning to it replaces the dialog for later
// calls.
std::function<std::optional<SBatchChoice>(wxWindow*)>& BatchChoiceSource()
{
    static std::function<std::optional<SBatchChoice>(wxWindow*)> source = [](wxWindow* parent)
    {
        GeoTestDlg dialog(parent);
        if (dialog.ShowModal() != wxID_OK)
        {
            return std::optional<SBatchChoice>();
        }
        return std::optional<SBatchChoice>(SBatchChoice{dialog.Update(), dialog.KeepLog()});
    };
    return source;
}

void OnBatchTesting(wxWindow* parent)
{
    const std::optional<SBatchChoice> choice = BatchChoiceSource()(parent);
    if (!choice)
    {
        return;
    }
    Groundel::CTestProcedure procedure(false, Groundel::Application()->Preferences());
    procedure.SetReportOpener([](const std::string& path)
                              { return wxLaunchDefaultApplication(wxString::FromUTF8(path)); });
    // Created after the dialog has closed, and restores the cursor on leaving the function.
    wxBusyCursor busy;
    if (choice->update)
    {
        procedure.Update();
    }
    else
    {
        procedure.RunBatch(choice->keepLog);
    }
}

} // namespace Groundel::Dialogs
