#pragma once

// "Batch Testing": whether to run the regression test over chosen files or to update them as
// the new references, and whether passing files keep their logs.

#include <wx/dialog.h>

#include <functional>
#include <optional>

class wxCheckBox;
class wxRadioButton;

struct SBatchChoice
{
    bool update = false;
    bool keepLog = true;
};

class GeoTestDlg : public wxDialog
{
public:
    explicit GeoTestDlg(wxWindow* parent);

    bool KeepLog() const { return m_keepLog; }
    bool Update() const { return m_mode == 1; }

    static constexpr int kRun = 1158;
    static constexpr int kUpdate = 1159;
    static constexpr int kKeepLog = 1160;

private:
    void OnMode(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxRadioButton* m_run = nullptr;
    wxRadioButton* m_updateButton = nullptr;
    wxCheckBox* m_keepLogBox = nullptr;
    bool m_keepLog = true;
    int m_mode = 0;
};

namespace Groundel::Dialogs
{
// What the user chose, or nothing on Cancel. Tests answer in place of the dialog.
std::function<std::optional<SBatchChoice>(wxWindow*)>& BatchChoiceSource();
// Batch testing (command 31745): the dialog, then the test run or the update of the chosen
// files, with the report offered at the end.
void OnBatchTesting(wxWindow* parent);
} // namespace Groundel::Dialogs
