#pragma once

// The company details and print parameters printed on every page: small modal dialogs that
// keep their values in the application profile (section "Company").

#include <wx/dialog.h>

class wxTextCtrl;
class wxChoice;

namespace Tarvex
{

class CCompanyDialog : public wxDialog
{
public:
    explicit CCompanyDialog(wxWindow* parent);

private:
    void OnOK(wxCommandEvent& event);
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_bitmap = nullptr;
};

class CPrintParamsDialog : public wxDialog
{
public:
    explicit CPrintParamsDialog(wxWindow* parent);

private:
    void OnOK(wxCommandEvent& event);
    wxChoice* m_header = nullptr;
};

} // namespace Tarvex
