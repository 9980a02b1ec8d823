/*
 * Each dialog owns its rules object by value and answers for its settings from it, so a result can
 * be taken after the window has closed but while the dialog object still exists. The controls
 * reach the rules only when the dialog reads them, so text typed since the last read is not yet
 * part of the result.
 */
#pragma once

// The CSV import options and CSV results export dialogs: windows over CCSVImportRules and
// CCSVExportRules, which hold everything they decide.

#include "pellar/core/dialogs/CSVExchangeRules.h"

#include <wx/dialog.h>

#include <functional>
#include <map>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxStaticText;
class wxButton;

class CDlgCSVImport : public wxDialog
{
public:
    CDlgCSVImport(const Tarvex::Data::CUnit& units, const Tarvex::Data::SinkelGroundelData::SCSVImportData& data,
                  wxWindow* parent);
    Tarvex::Data::SinkelGroundelData::SCSVImportData GetImportSettings() const { return m_rules.GetImportSettings(); }
    // Gives direct access to the live rules; changing them this way does not update the controls.
    Pellar::CCSVImportRules& Rules() { return m_rules; }
    bool TransferDataFromWindow() override;

private:
    void Enable();

    Pellar::CCSVImportRules m_rules;
    // The controls are child windows that wxWidgets destroys with the dialog, so these pointers
    // are never deleted here.
    wxCheckBox* m_skip = nullptr;
    wxTextCtrl* m_tolerance = nullptr;
};

// Refresh in this class hides wxWindow::Refresh, so calling it on this type reruns the rules and
// does not request a repaint.
class CDlgCSVExport : public wxDialog
{
public:
    using Callback = std::function<void()>;
    CDlgCSVExport(const Tarvex::Data::SinkelGroundelData* model, int program, const std::set<int>& resultTypes,
                  const std::set<int>& dispKinds, const Tarvex::Data::CUnit& units,
                  const Tarvex::Data::SinkelGroundelData::SCSVExportData& initial,
                  const std::vector<std::string>& stageNames, int helpId, Callback buildingColumns,
                  Callback utilityColumns, wxWindow* parent);

    Tarvex::Data::SinkelGroundelData::SCSVExportData GetSelection() const { return m_rules.GetSelection(); }
    Pellar::CCSVExportRules& Rules() { return m_rules; }
    // Reads the controls, applies the rules and shows the result (what every change does).
    void Refresh();
    // Opens the help topic of an id (F1); the program installs it.
    static std::function<void(int)>& HelpHandler();

private:
    void ReadControls();
    void ShowValues();
    void OnOk();

    Pellar::CCSVExportRules m_rules;
    int m_program;
    int m_helpId;
    Callback m_buildingColumns;
    Callback m_utilityColumns;
    // Keyed by control id and filled once during construction; lookups use at(), so an unknown id
    // throws.
    std::map<int, wxCheckBox*> m_checks;
    wxChoice* m_grids = nullptr;
    wxChoice* m_results = nullptr;
    wxChoice* m_kinds = nullptr;
    wxChoice* m_stages = nullptr;
    wxTextCtrl* m_interval = nullptr;
    wxTextCtrl* m_minimum = nullptr;
    wxTextCtrl* m_maximum = nullptr;
    wxTextCtrl* m_tolerance = nullptr;
    std::vector<wxStaticText*> m_valueUnits;
    std::vector<wxStaticText*> m_contourLabels;
    wxStaticText* m_lengthUnit = nullptr;
    wxStaticText* m_kindLabel = nullptr;
    wxButton* m_buildingSettings = nullptr;
    wxButton* m_utilitySettings = nullptr;
    wxWindow* m_damageBox = nullptr;
    wxWindow* m_stageBox = nullptr;
};
