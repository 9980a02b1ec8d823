#pragma once

// The stage and stage-property dialogs: windows over their logic classes.

#include "groundel/core/dialogs/StageDialogRules.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <string>
#include <vector>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace Groundel::Dialogs
{

class CDlgStage : public wxDialog
{
public:
    CDlgStage(wxWindow* parent, const SStageDialogData& data);
    const SStageDialogData& Data() const { return m_data; }

private:
    bool TransferDataFromWindow() override;

    SStageDialogData m_data;
    wxTextCtrl* m_edits[5] = {};
};

class CDlgStageProperty : public wxDialog
{
public:
    CDlgStageProperty(wxWindow* parent, CStagePropertyDialogLogic& logic);

private:
    void ReadControls();
    void ShowPropertyLists();
    bool TransferDataFromWindow() override;

    CStagePropertyDialogLogic& m_logic;
    wxChoice* m_stage = nullptr;
    wxChoice* m_type = nullptr;
    wxTextCtrl* m_refs = nullptr;
    wxChoice* m_tunnel = nullptr;
    wxChoice* m_excavation = nullptr;
    wxTextCtrl* m_values = nullptr;
    wxStaticText* m_unit = nullptr;
};

// The entries of a drop-down list.
wxArrayString ChoiceTexts(const std::vector<std::string>& texts);
// Shows a failed check as the dialogs do: a warning with OK, the focus on its control.
void ShowCheckFailure(wxWindow& dialog, const SCheckFailure& failure, unsigned style);
// Opens the help topic of a dialog on F1.
void BindDialogHelp(wxWindow& dialog, int contextId);

} // namespace Groundel::Dialogs
