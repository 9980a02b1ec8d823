#pragma once

// The rail acceptance criteria and rail track dialogs: windows over their logic classes.

#include "groundel/core/dialogs/RailDialogRules.h"

#include <wx/dialog.h>

#include <array>
#include <optional>

class wxChoice;
class wxTextCtrl;

namespace Groundel::Dialogs
{

class CDlgRailAcceptanceCriteria : public wxDialog
{
public:
    CDlgRailAcceptanceCriteria(wxWindow* parent, CRailCriteriaDialogLogic& logic);

private:
    void ApplyEnabling();
    bool TransferDataFromWindow() override;

    CRailCriteriaDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    std::array<wxChoice*, CRailCriteriaDialogLogic::kSlots> m_checks{};
    std::array<wxTextCtrl*, CRailCriteriaDialogLogic::kSlots> m_values{};
};

class CDlgRailTrackData : public wxDialog
{
public:
    CDlgRailTrackData(wxWindow* parent, CRailTrackDialogLogic& logic);

private:
    // Every control into the logic; false (after the number message) at the first number box
    // that holds no number, whose value is then not taken.
    bool ReadControls();
    bool TransferDataFromWindow() override;

    CRailTrackDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_subName = nullptr;
    wxChoice* m_polyline = nullptr;
    wxTextCtrl* m_length = nullptr;
    wxTextCtrl* m_start = nullptr;
    wxTextCtrl* m_end = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxChoice* m_criteria = nullptr;
    wxTextCtrl* m_interval = nullptr;
    wxChoice* m_surface = nullptr;
};

// A number box as the dialogs show one: the value rounded to the preferences' decimal places
// (DialogNumberText).
wxString NumberText(double value);
// A number box's text as a number in the C locale, blanks around it and a leading "+" allowed;
// nothing when it is not wholly a number the calculations can take (Helmid::Util::IsUsableNumber).
std::optional<double> ParseNumber(const wxString& text);
// Reads a number box into `value`, which holds what the box was filled with; a box whose text is
// still NumberText(value) leaves `value` exactly as it is. False (after saying so, the focus on
// the box) when ParseNumber finds no usable number in an edited box; a number outside the rule
// is refused with Helmid::Util::kUnusableNumberMessage.
bool ReadNumber(wxTextCtrl* box, double& value);

} // namespace Groundel::Dialogs
