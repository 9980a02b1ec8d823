#pragma once

// The three dialogs of the bulk chart export: what to export (chart kinds, stage, what to
// skip), the image format and size, and how folders and file names are built, with a sample
// path in the main window's status bar. Their rules are in core/dialogs and core/export.

#include "groundel/core/dialogs/ChartExportTree.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ChartPaths.h"

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <array>
#include <map>
#include <set>

class GroundelData;
class wxCheckBox;
class wxChoice;
class wxFrame;
class wxStatusBar;
class wxTextCtrl;

class CDlgChartExportSelections : public wxDialog
{
public:
    CDlgChartExportSelections(const GroundelData& data, wxWindow* parent);

    // Chosen on OK: the stage position (n = "All"), the kinds and what to skip.
    int m_iStage = 0;
    std::set<int> m_codes;
    Groundel::Charts::ChartExportFilter m_filter;
    // The list positions the opener presets: level "Limit", category 4.
    int m_iLevel = 1;
    int m_iCategory = 3;

    // The stage count of the list (without "All").
    int NumStages() const { return m_stages; }
    wxTreeCtrl& Tree() { return *m_tree; }
    // A click on a node's check box, as the mouse gives it.
    void ClickCheckBox(const wxTreeItemId& item);
    bool TransferDataToWindow() override;

private:
    void OnOk();
    void RefreshLists();

    const GroundelData& m_data;
    int m_stages = 0;
    wxTreeCtrl* m_tree = nullptr;
    Groundel::CChartExportTree m_model;
    std::map<wxTreeItemId, int> m_nodes; // tree item -> model node
    std::map<int, wxTreeItemId> m_leaves; // chart code -> leaf
    wxChoice* m_stageList = nullptr;
    wxCheckBox* m_allZero = nullptr;
    wxCheckBox* m_utilityRail = nullptr;
    wxCheckBox* m_building = nullptr;
    wxChoice* m_levels = nullptr;
    wxChoice* m_categories = nullptr;
    wxPoint m_menuPoint;
};

class CDlgChartExportSettings : public wxDialog
{
public:
    CDlgChartExportSettings(wxWindow* parent, int format = 0, int width = 1000, int height = 500);

    int m_iFormat;
    int m_iWidth;
    int m_iHeight;

private:
    void OnOk();

    wxChoice* m_format = nullptr;
    wxTextCtrl* m_width = nullptr;
    wxTextCtrl* m_height = nullptr;
};

class CDlgChartExportFilePaths : public wxDialog
{
public:
    // `frame`: the main window whose status bar shows the sample (none: no sample is shown).
    CDlgChartExportFilePaths(const std::set<int>& codes, const std::string& root, const std::string& extension,
                             int stage, wxFrame* frame, wxWindow* parent);
    ~CDlgChartExportFilePaths() override;

    // Chosen on OK.
    Groundel::Export::ChartPathOptions m_options;

    void ApplyPreset(bool deep);
    wxCheckBox& Box(int n) { return *m_boxes[static_cast<std::size_t>(n)]; }
    std::string SampleText() const;

private:
    void Read();
    void ShowSample();
    void RestoreStatusBar();
    void OnOk();

    bool m_generic;
    std::string m_root;
    std::string m_extension;
    int m_stage;
    wxStatusBar* m_statusBar = nullptr;
    bool m_statusBarWasShown = false;
    bool m_restored = false;
    Groundel::Export::ChartPathOptions m_edit;
    std::array<wxCheckBox*, Groundel::Export::ChartExportPathOptions::kCount> m_boxes{};
    wxWindow* m_groupingNote = nullptr;
};
