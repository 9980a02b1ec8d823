#include "tvwin/CompanyDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Tarvex
{

SCompanyInfo ReadCompanyInfo()
{
    SCompanyInfo info;
    if (wxConfigBase* config = wxConfigBase::Get())
    {
        info.name = config->Read("/Company/Name", wxString()).utf8_string();
        info.bitmap = config->Read("/Company/Bitmap", wxString()).utf8_string();
        info.header = config->ReadLong("/Company/Header", 0);
    }
    if (info.header < 0 || info.header > 2)
    {
        info.header = 0;
    }
    return info;
}

void WriteCompanyInfo(const SCompanyInfo& info)
{
    if (wxConfigBase* config = wxConfigBase::Get())
    {
        config->Write("/Company/Name", wxString::FromUTF8(info.name));
        config->Write("/Company/Bitmap", wxString::FromUTF8(info.bitmap));
        config->Write("/Company/Header", info.header);
        config->Flush();
    }
}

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
    const SCompanyInfo info = ReadCompanyInfo();
    m_name->SetValue(wxString::FromUTF8(info.name));
    m_bitmap->SetValue(wxString::FromUTF8(info.bitmap));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CCompanyDialog::OnOK, this, wxID_OK);
}

void CCompanyDialog::OnOK(wxCommandEvent& event)
{
    SCompanyInfo info = ReadCompanyInfo();
    info.name = m_name->GetValue().utf8_string();
    info.bitmap = m_bitmap->GetValue().utf8_string();
    WriteCompanyInfo(info);
    event.Skip();
}

CPrintParamsDialog::CPrintParamsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Page Setup")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Print Parameters"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    const wxString choices[] = {"Calculation Sheet", "Company Logo", "No Header"};
    m_header = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices);
    m_header->SetSelection(static_cast<int>(ReadCompanyInfo().header));
    row->Add(m_header, 1);
    top->Add(row, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CPrintParamsDialog::OnOK, this, wxID_OK);
}

void CPrintParamsDialog::OnOK(wxCommandEvent& event)
{
    SCompanyInfo info = ReadCompanyInfo();
    info.header = m_header->GetSelection();
    WriteCompanyInfo(info);
    event.Skip();
}

} // namespace Tarvex
