#pragma once

// The Graphics Settings sheet: the Elements page with its element tree, the Displacement
// Locations page and the General page. The rules live in GraphicsSettingsRules; the pages here
// only move values between them and the controls.

#include "groundel/core/dialogs/GraphicsSettingsRules.h"
#include "pellar/gui/controls/GeoTrCtrl.h"
#include "pellar/core/controls/MirroredTree.h"

#include <wx/panel.h>
#include <wx/propdlg.h>

#include <functional>
#include <memory>

class CDispTreeCtrl;
class GroundelData;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace Tarvex::Data
{
class CUnit;
}

class CElementsTrCtrl : public CGeoTrCtrl
{
public:
    CElementsTrCtrl(wxWindow* parent, wxWindowID id);
    void SetData(GroundelData* model) { m_model = model; }
    void PopulateTree() override;
    void InsertItems() override;
    void ApplySettings() override;
    bool IsGroupChecked(const std::string& title) const { return m_tree.IsGroupChecked(State(), title); }
    const Pellar::CMirroredTree& TreeModel() const { return m_tree; }

private:
    void OnSelChanged(wxTreeEvent& event);
    GroundelData* m_model = nullptr;
    Pellar::CMirroredTree m_tree{"Elements", "Labels"};
};

class CPageElements : public wxPanel
{
public:
    CPageElements(wxWindow* parent, GroundelData& model, const Tarvex::Data::CUnit& units);
    GraphicsSettings::CElementsPage& Rules() { return m_rules; }
    CElementsTrCtrl* Tree() const { return m_tree; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void UpdateEnabling();
    void Rebuild();
    bool modified = false;
    // Defaults reloaded the values while another page was shown: the controls take them when
    // the page is next shown.
    bool reloaded = false;

private:
    GroundelData& m_model;
    GraphicsSettings::CElementsPage m_rules;
    CElementsTrCtrl* m_tree = nullptr;
    wxCheckBox *m_wire = nullptr, *m_fill = nullptr, *m_bauble = nullptr, *m_combined = nullptr;
    wxTextCtrl* m_diameter = nullptr;
    wxStaticText *m_diameterLabel = nullptr, *m_diameterUnit = nullptr;
    std::vector<wxRadioButton*> m_utility, m_rail;
};

class CGrSettingDisplacementsPage : public wxPanel
{
public:
    CGrSettingDisplacementsPage(wxWindow* parent, GroundelData& model, const Tarvex::Data::CUnit& units,
                                std::set<int> resultTypes);
    GraphicsSettings::CDisplacementsPage& Rules() { return m_rules; }
    CDispTreeCtrl* Tree() const { return m_tree; }
    GraphicsSettings::STreeGroups Groups() const;
    void PopulateResultCombo();
    void SetStatusOfControls(bool typeChanged);
    bool TransferDataToWindow() override;
    // False, with the message shown, for text that is not a number.
    bool TransferDataFromWindow() override;
    void Activate();
    // Where a refused contour range is put right.
    void FocusMaximum();
    bool modified = false;
    bool reloaded = false; // as on the elements page

private:
    GraphicsSettings::CDisplacementsPage m_rules;
    CDispTreeCtrl* m_tree = nullptr;
    wxChoice* m_result = nullptr;
    wxCheckBox *m_undeflected = nullptr, *m_deflected = nullptr, *m_nodes = nullptr, *m_values = nullptr,
               *m_fill = nullptr, *m_edit = nullptr;
    wxRadioButton* m_style[3] = {};
    wxTextCtrl* m_edits[3] = {};
    wxStaticText* m_labels[3] = {};
    wxStaticText* m_units[3] = {};
    int m_lastIndex = -1;
};

class CGrSettingGeneralPage : public wxPanel
{
public:
    CGrSettingGeneralPage(wxWindow* parent, Tarvex::Data::CGraphicSettings& settings, const Tarvex::Data::CUnit& units,
                          unsigned modeFlags);
    GraphicsSettings::CGeneralPage& Rules() { return m_rules; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void SetButtonStatus();
    bool modified = false;
    bool reloaded = false; // as on the elements page

private:
    GraphicsSettings::CGeneralPage m_rules;
    wxRadioButton *m_drawing = nullptr, *m_custom = nullptr;
    wxTextCtrl *m_x = nullptr, *m_y = nullptr;
    wxCheckBox *m_transparent = nullptr, *m_lighting = nullptr, *m_legend = nullptr, *m_perspective = nullptr,
               *m_ghost = nullptr, *m_labelBackground = nullptr, *m_background = nullptr, *m_backgroundLabels = nullptr;
    wxRadioButton* m_labelStyle[3] = {};
};

class CPropertySheet3DGraphics : public wxPropertySheetDialog
{
public:
    static constexpr int kDefaultsId = 31811;

    // `notify` sends a view-update hint to the document's views.
    CPropertySheet3DGraphics(wxWindow* parent, GroundelData& model, const Tarvex::Data::CUnit& units, unsigned flags,
                             std::function<void(long)> notify);

    CPageElements* Elements() const { return m_elements; }
    CGrSettingDisplacementsPage* Displacements() const { return m_displacements; }
    CGrSettingGeneralPage* General() const { return m_general; }
    // False when a page refused its values (its message shown).
    bool Apply();
    void Defaults();
    bool IsApplyEnabled() const;

private:
    GroundelData& m_model;
    const Tarvex::Data::CUnit& m_units;
    std::function<void(long)> m_notify;
    CPageElements* m_elements = nullptr;
    CGrSettingDisplacementsPage* m_displacements = nullptr;
    CGrSettingGeneralPage* m_general = nullptr;
};
