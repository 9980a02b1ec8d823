#pragma once

// The company details and print parameters printed on every page: small modal dialogs that
// keep their values in the application profile (section "Company").

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;
class wxChoice;

namespace Tarvex
{

// What the printed header shows of the user's company: its name (two lines at most), the
// path of its logo bitmap, and the header kind (0 calculation sheet, 1 company logo,
// 2 no header). Kept in the application profile so that every session prints the same.
struct SCompanyInfo
{
    std::string name;
    std::string bitmap;
    long header = 0;
};
SCompanyInfo ReadCompanyInfo();
void WriteCompanyInfo(const SCompanyInfo& info);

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
