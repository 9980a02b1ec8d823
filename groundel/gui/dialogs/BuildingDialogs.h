#pragma once

// The specific building, generic building and damage-category strains dialogs: windows over
// their logic classes.

#include "groundel/core/dialogs/BuildingDialogRules.h"

#include <wx/dialog.h>

#include <array>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace Groundel::Dialogs
{

class CDlgSpecificBuilding : public wxDialog
{
public:
    CDlgSpecificBuilding(wxWindow* parent, CSpecificBuildingDialogLogic& logic);

private:
    void ShowBending();
    bool TransferDataFromWindow() override;

    CSpecificBuildingDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_subName = nullptr;
    wxChoice* m_line = nullptr;
    wxTextCtrl* m_lineLength = nullptr;
    wxTextCtrl* m_start = nullptr;
    wxTextCtrl* m_end = nullptr;
    wxTextCtrl* m_offsets = nullptr;
    wxTextCtrl* m_sensitivity = nullptr;
    wxChoice* m_strains = nullptr;
    wxTextCtrl* m_poisson = nullptr;
    wxTextCtrl* m_eOverG = nullptr;
    wxTextCtrl* m_height = nullptr;
    wxCheckBox* m_defaults = nullptr;
    std::array<wxTextCtrl*, 6> m_bending{};
};

class CDlgGenericBuilding : public wxDialog
{
public:
    CDlgGenericBuilding(wxWindow* parent, CGenericBuildingDialogLogic& logic);

private:
    void ApplyShowRule();
    // Every control read back into the logic, the numbers through the number check (its
    // message on the first box that holds none): false when one was refused.
    bool ReadControls();
    // A name, property or strain-set change: everything is read back, then the show rule.
    void OnValuesChanged();
    bool TransferDataFromWindow() override;

    CGenericBuildingDialogLogic& m_logic;
    bool m_reading = false;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_polyline = nullptr;
    wxTextCtrl* m_lOverH = nullptr;
    wxTextCtrl* m_offsets = nullptr;
    wxTextCtrl* m_sensitivity = nullptr;
    wxChoice* m_strains = nullptr;
    wxTextCtrl* m_poisson = nullptr;
    wxTextCtrl* m_eOverG = nullptr;
    wxCheckBox* m_defaults = nullptr;
    std::array<wxTextCtrl*, 6> m_bending{};
    std::array<wxTextCtrl*, 6> m_placeholders{};
    wxTextCtrl* m_interval = nullptr;
    wxTextCtrl* m_length = nullptr;
    wxTextCtrl* m_points = nullptr;
};

class CDlgDamageCategoryStrainsData : public wxDialog
{
public:
    CDlgDamageCategoryStrainsData(wxWindow* parent, CDamageCategoryStrainsDialogLogic& logic);

private:
    bool TransferDataFromWindow() override;

    CDamageCategoryStrainsDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    std::array<wxTextCtrl*, 4> m_limits{};
};

} // namespace Groundel::Dialogs
