#include "tvwin/CompanyDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Tarvex
{

CCompanyDialog::CCompanyDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Company Information")
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Company name"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(260, 50), wxTE_MULTILINE);
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Bitmap"), 0, wxALIGN_CENTER_VERTICAL);
    m_bitmap = new wxTextCtrl(this, wxID_ANY);
    grid->Add(m_bitmap, 1, wxEXPAND);
    if (wxConfigBase* config = wxConfigBase::Get())
    {
        m_name->SetValue(config->Read("/Company/Name", wxString()));
        m_bitmap->SetValue(config->Read("/Company/Bitmap", wxString()));
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CCompanyDialog::OnOK, this, wxID_OK);
}

void CCompanyDialog::OnOK(wxCommandEvent& event)
{
    if (wxConfigBase* config = wxConfigBase::Get())
    {
        config->Write("/Company/Name", m_name->GetValue());
        config->Write("/Company/Bitmap", m_bitmap->GetValue());
        config->Flush();
    }
    event.Skip();
}

CPrintParamsDialog::CPrintParamsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Page Setup")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Print Parameters"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    const wxString choices[] = {"Calculation Sheet", "Company Logo", "No Header"};
    m_header = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices);
    long header = 0;
    if (wxConfigBase* config = wxConfigBase::Get())
    {
        header = config->ReadLong("/Company/Header", 0);
    }
    m_header->SetSelection(header >= 0 && header < 3 ? static_cast<int>(header) : 0);
    row->Add(m_header, 1);
    top->Add(row, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CPrintParamsDialog::OnOK, this, wxID_OK);
}

void CPrintParamsDialog::OnOK(wxCommandEvent& event)
{
    if (wxConfigBase* config = wxConfigBase::Get())
    {
        config->Write("/Company/Header", static_cast<long>(m_header->GetSelection()));
        config->Flush();
    }
    event.Skip();
}

} // namespace Tarvex
