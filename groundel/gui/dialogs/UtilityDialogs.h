#pragma once

// The utility dialogs: windows over their logic classes, and the command that opens the
// strain-option dialog.

#include "groundel/core/dialogs/UtilityDialogRules.h"

#include <wx/dialog.h>

#include <array>

class CGroundelDoc;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

namespace Groundel::Dialogs
{

class CDlgUtilityData : public wxDialog
{
public:
    CDlgUtilityData(wxWindow* parent, CSpecificUtilityDialogLogic& logic);

private:
    void ReadChoices();
    // Every control into the logic, the number boxes in the order of the form; false (after the
    // number message) at the first box that holds no number, whose value is then not taken.
    bool ReadControls();
    void ApplyEnabling();
    bool TransferDataFromWindow() override;

    CSpecificUtilityDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_subName = nullptr;
    wxChoice* m_jointed = nullptr;
    wxChoice* m_dimension = nullptr;
    wxChoice* m_criteria = nullptr;
    wxRadioButton* m_onLine = nullptr;
    wxRadioButton* m_onPolyline = nullptr;
    wxChoice* m_line = nullptr;
    wxChoice* m_polyline = nullptr;
    wxTextCtrl* m_pipeLength = nullptr;
    wxTextCtrl* m_lineLength = nullptr;
    wxTextCtrl* m_start = nullptr;
    wxTextCtrl* m_end = nullptr;
    wxChoice* m_pullout = nullptr;
    wxChoice* m_strain = nullptr;
};

class CDlgGenericUtilityData : public wxDialog
{
public:
    CDlgGenericUtilityData(wxWindow* parent, CGenericUtilityDialogLogic& logic);

private:
    void ReadChoices();
    // As the specific utility dialog's.
    bool ReadControls();
    bool TransferDataFromWindow() override;

    CGenericUtilityDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_jointed = nullptr;
    wxChoice* m_dimension = nullptr;
    wxChoice* m_criteria = nullptr;
    wxChoice* m_polyline = nullptr;
    wxTextCtrl* m_pipeLength = nullptr;
    wxTextCtrl* m_interval = nullptr;
    wxTextCtrl* m_length = nullptr;
    wxTextCtrl* m_points = nullptr;
};

class CDlgUtilityDimension : public wxDialog
{
public:
    CDlgUtilityDimension(wxWindow* parent, SUtilityDimensionDialogData& data);

private:
    bool TransferDataFromWindow() override;

    SUtilityDimensionDialogData& m_data;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_internal = nullptr;
    wxTextCtrl* m_wall = nullptr;
};

class CDlgAccCriteriaParametersData : public wxDialog
{
public:
    CDlgAccCriteriaParametersData(wxWindow* parent, CAccCriteriaDialogLogic& logic);

private:
    void ApplyEnabling();
    bool TransferDataFromWindow() override;

    CAccCriteriaDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    std::array<wxChoice*, kCriteria> m_checks{};
    std::array<wxTextCtrl*, kCriteria> m_values{};
    std::array<wxTextCtrl*, kFactors> m_factors{};
};

class CDlgUtilityStrainCalcOptions : public wxDialog
{
public:
    CDlgUtilityStrainCalcOptions(wxWindow* parent, bool neglect);
    bool Neglect() const;
    CUtilityCalculationOptions GetUtilityCalculationOptions() const { return UtilityCalculationOptions(Neglect()); }

private:
    wxCheckBox* m_neglect = nullptr;
};

} // namespace Groundel::Dialogs

// The main frame's command 33025 on the active document (nothing without one).
void OnUtilityStrainCalcOptions(CGroundelDoc* doc, wxWindow* parent);
