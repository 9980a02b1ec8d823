/*
 * Stores the company's name, logo path and header kind in the program's settings and lets the user
 * edit them in two dialogs. Both dialogs fill their controls from ReadCompanyInfo when built; on
 * OK each reads the record again, replaces the fields it shows and writes the whole record back,
 * so the fields of the other dialog survive. Cancel writes nothing.
 */
#include "tvwin/CompanyDialogs.h"

#include "support/registry/Settings.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Tarvex
{
namespace
{
constexpr const char* kCompanySection = "Company";
} // namespace

// Kept in the program's profile with its other settings (the wx default configuration would
// be a file of its own in the home folder).
SCompanyInfo ReadCompanyInfo()
{
    SCompanyInfo info;
    info.name = Helmid::Settings::getProfileString(kCompanySection, "Name");
    info.bitmap = Helmid::Settings::getProfileString(kCompanySection, "Bitmap");
    info.header = Helmid::Settings::getProfileInt(kCompanySection, "Header", 0);
    // A stored kind outside 0 to 2 counts as 0, the calculation sheet, so callers can use it as a
    // list index.
    if (info.header < 0 || info.header > 2)
    {
        info.header = 0;
    }
    return info;
}

void WriteCompanyInfo(const SCompanyInfo& info)
{
    Helmid::Settings::writeProfileString(kCompanySection, "Name", info.name);
    Helmid::Settings::writeProfileString(kCompanySection, "Bitmap", info.bitmap);
    Helmid::Settings::writeProfileInt(kCompanySection, "Header", static_cast<int>(info.header));
}

CCompanyDialog::CCompanyDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Company Information")
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Company name"), 0, wxALIGN_CENTER_VERTICAL);
    // Multi-line, because SheetHeader prints up to two lines of the name.
    m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(260, 50), wxTE_MULTILINE);
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Bitmap"), 0, wxALIGN_CENTER_VERTICAL);
    m_bitmap = new wxTextCtrl(this, wxID_ANY);
    grid->Add(m_bitmap, 1, wxEXPAND);
    const SCompanyInfo info = ReadCompanyInfo();
    // The record holds UTF-8; OnOK converts back the same way.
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
    // Skipping lets wxDialog's own OK handling run after the values are stored; without it the
    // dialog would stay open.
    event.Skip();
}

CPrintParamsDialog::CPrintParamsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Page Setup")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Print Parameters"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    const wxString choices[] = {"Calculation Sheet", "Company Logo", "No Header"};
    m_header = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices);
    // The index in choices is the stored header kind, so the entries must keep the order 0, 1, 2
    // that SheetHeader tests.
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
    // Name and bitmap go back as just read.
    info.header = m_header->GetSelection();
    WriteCompanyInfo(info);
    // As in CCompanyDialog, the skipped event goes on to close the dialog.
    event.Skip();
}

} // namespace Tarvex
