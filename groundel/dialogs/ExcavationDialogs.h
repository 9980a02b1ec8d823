#pragma once

// The dialog in which the user edits every circular excavation of the model at once, on a
// working list that the caller stores after OK.

#include "groundel/dialogs/core/ExcavationDialogs.h"

#include <wx/dialog.h>

class CGroundelDoc;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace Groundel::Dialogs
{

// Control ids of the circular excavations dialog; those from 0x8000 go without their top bit.
inline constexpr int kIdCircRef = 33339 - 0x8000;
inline constexpr int kIdCircNames = 1050;
inline constexpr int kIdCircNew = 1038;
inline constexpr int kIdCircCopy = 1041;
inline constexpr int kIdCircDelete = 1040;
inline constexpr int kIdCircRename = 1042;
inline constexpr int kIdCircVertical = 1052;
inline constexpr int kIdCircHorizontal = 1053;
inline constexpr int kIdCircContribution = 1193;
inline constexpr int kIdCircBaseLevel = 1068;
inline constexpr int kIdCircDiameter = 1069;
inline constexpr int kIdCircCentreX = 1065;
inline constexpr int kIdCircCentreY = 1071;
inline constexpr int kIdCircApplyToLevel = 31652;

class CDlgCircularExcavations : public wxDialog
{
public:
    // n is the 1-based number of `excavation`; in single-excavation mode it is shown alone
    // (appended when n is one past the model's list).
    CDlgCircularExcavations(wxWindow* parent, CGroundelDoc& doc, const CCircularExcavation& excavation, int n,
                            bool single);
    const std::vector<CCircularExcavation>& Excavations() const { return m_list.list; }
    bool Changed() const { return m_list.changed; }

    // The commands, as their buttons run them.
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnRename();
    void OnSelectExcavation(int position);
    void OnCurveChosen(Tarvex::GeoGlobal::EDirection d, int position);
    // OK's checks; the values reach the working list when they pass.
    bool TransferDataFromWindow() override;

private:
    void LoadCurrentExcavation();
    void FillControls();
    // False (after its message) when a number cannot be read.
    bool ReadControls();
    void UpdateControls();
    bool CheckValues();
    void WriteCurrent();
    void SaveCurrentExcavation();
    void AskSave();

    CGroundelDoc& m_doc;
    double m_factor = 1;
    bool m_single;
    CExcavationWorkingList<CCircularExcavation> m_list;
    // The values shown, in the user's units.
    int m_vertical = 0;
    int m_horizontal = 0;
    double m_surface = 3.0;
    double m_base = 0;
    double m_diameter = 2.0;
    double m_x = 0;
    double m_y = 0;
    double m_level = 0;
    int m_contribution = 0;
    bool m_applyToLevel = false;

    wxStaticText* m_ref = nullptr;
    wxChoice* m_names = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_copy = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_rename = nullptr;
    wxChoice* m_verticalList = nullptr;
    wxChoice* m_horizontalList = nullptr;
    wxChoice* m_contributionList = nullptr;
    wxTextCtrl* m_surfaceEdit = nullptr;
    wxTextCtrl* m_baseEdit = nullptr;
    wxTextCtrl* m_diameterEdit = nullptr;
    wxTextCtrl* m_xEdit = nullptr;
    wxTextCtrl* m_yEdit = nullptr;
    wxTextCtrl* m_levelEdit = nullptr;
    wxCheckBox* m_applyCheck = nullptr;
    bool m_filling = false;
};

// Opens the dialog over the whole list and stores what it returns (the frame's command).
void EditCircularExcavations(wxWindow* parent, CGroundelDoc& doc);

} // namespace Groundel::Dialogs
