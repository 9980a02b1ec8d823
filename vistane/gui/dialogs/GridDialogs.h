#pragma once

// The construction-grid dialogs: the current grid plane and layout, and the editors of one
// plane and one layout. Their rules live in GridDialogLogic; these classes wire them to
// controls. Values are shown in the user's length unit and stored in metres.

#include "vistane/core/dialogs/GridDialogLogic.h"
#include "vistane/core/dialogs/KeyComboLogic.h"

#include <wx/combobox.h>
#include <wx/dialog.h>

#include <functional>

class wxTextCtrl;
class wxStaticText;
class wxCheckBox;

namespace Tarvex
{

// How the dialogs run a modal dialog they open; tests replace it to answer without a window loop.
using ModalRunner = std::function<int(wxDialog&)>;
ModalRunner& GridDialogModalRunner();

// An editable combo box whose items carry an integer key and which accepts a typed number
// within optional bounds.
class CKeyComboBoxX : public wxComboBox
{
public:
    CKeyComboBoxX(wxWindow* parent, int id);

    CKeyComboLogic& Logic() { return m_logic; }
    const CKeyComboLogic& Logic() const { return m_logic; }
    void SetNumeric(bool b) { m_logic.SetNumeric(b); }
    void SetLo(int lo) { m_logic.SetLo(lo); }
    void SetHi(int hi) { m_logic.SetHi(hi); }
    void SetRange(int lo, int hi) { m_logic.SetRange(lo, hi); }
    void ResetRange() { m_logic.ResetRange(); }
    void SetCurSel(int index);
    int SetCurData(int key);
    int GetCurData(int& key) const { return m_logic.GetCurData(key); }
    // Shows the items of the logic in the control.
    void LoadItems();
    // As the user types: the text goes through the same rules as typing.
    void TypeText(const wxString& text);

private:
    void OnText(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    CKeyComboLogic m_logic;
    bool m_loading = false;
};

class CDlgGridPlane : public wxDialog
{
public:
    CDlgGridPlane(CGrids* grids, const Data::CUnit* units, wxWindow* parent);
    void SetRecord(int record) { m_record = record; }
    void SetUserDefined(bool b) { m_bUserDefined = b; }
    void SetDefault();
    bool TransferDataToWindow() override;
    // OK's work: false (the user told) keeps the dialog open.
    bool Accept();
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* NameEdit() const { return m_name; }
    wxTextCtrl* ElevationEdit() const { return m_elevation; }
    wxStaticText* NumberText() const { return m_number; }
    wxStaticText* UnitText() const { return m_unit; }

private:
    CGrids* m_grids;
    const Data::CUnit* m_units;
    int m_record = 0;
    bool m_bUserDefined = true;
    std::string m_defaultName;
    double m_defaultElevation = 0.0;
    wxStaticText* m_number = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_elevation = nullptr;
    wxStaticText* m_unit = nullptr;
};

class CDlgGridLayout : public wxDialog
{
public:
    CDlgGridLayout(CGrids* grids, const Data::CUnit* units, wxWindow* parent);
    void SetRecord(int record) { m_record = record; }
    void SetCartesian(bool b) { m_bCartesian = b; }
    void SetUserDefined(bool b) { m_bUserDefined = b; }
    bool TransferDataToWindow() override;
    void OnAutoExtent(wxCommandEvent& event);
    bool Accept();
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* Edit(int i) const { return m_edits[static_cast<std::size_t>(i)]; }
    wxTextCtrl* NameEdit() const { return m_name; }
    wxCheckBox* AutoExtents() const { return m_auto; }
    wxStaticText* SecondLabel() const { return m_second; }
    wxStaticText* UnitLabel() const { return m_unit; }

private:
    void Enabling();

    CGrids* m_grids;
    const Data::CUnit* m_units;
    int m_record = 0;
    bool m_bCartesian = true;
    bool m_bUserDefined = true;
    wxStaticText* m_number = nullptr;
    wxStaticText* m_unit = nullptr;
    wxStaticText* m_second = nullptr;
    wxTextCtrl* m_name = nullptr;
    std::array<wxTextCtrl*, 6> m_edits{}; // spacing x, y; minimum x, y; maximum x, y
    wxCheckBox* m_auto = nullptr;
};

class CDlgCurrentGrid : public wxDialog
{
public:
    CDlgCurrentGrid(CGrids* grids, const Data::CUnit* units, wxWindow* parent);
    void InitGridPlanes(int selected, bool addNew, bool addStandard);
    void LoadLayouts(int selected);
    void OnEditGridPlane(wxCommandEvent& event);
    void OnEditGridLayout(wxCommandEvent& event);
    // OK's work: the chosen plane and layout become current; the grid's own extents are emptied.
    void AcceptChoice();
    void OnOk(wxCommandEvent& event);

    CKeyComboBoxX* PlaneCombo() const { return m_planes; }
    CKeyComboBoxX* LayoutCombo() const { return m_layouts; }

private:
    CGrids* m_grids;
    const Data::CUnit* m_units;
    CKeyComboBoxX* m_planes = nullptr;
    CKeyComboBoxX* m_layouts = nullptr;
};

} // namespace Tarvex
