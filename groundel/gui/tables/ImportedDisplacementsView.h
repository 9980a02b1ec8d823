#pragma once

// The imported displacements table in its tab: a tab per set above the grid, the tabs' own
// menu (rename, delete) and the sets' menu on the grid (Delete All, Delete Duplicates).

#include "groundel/gui/tables/TableGridView.h"

class wxNotebook;

namespace Groundel::Tables
{

class CTableImportedDisplacements;

class CTableImportedDisplacementsView : public CTableGridView
{
public:
    int TemplateSlot() const override;
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    CTableImportedDisplacements* Sets();
    wxNotebook* Tabs() { return m_tabs; }
    // The gestures of the tabs, as the user makes them: 1 when done.
    int RenamePage(int page, const std::string& name);
    // Rename... on a tab: asks for the new name, proposing the present one; Cancel keeps it.
    int AskRenamePage(int page);
    int DeletePage(int page);
    void ShowPage(int page);
    // Menu commands 33155 and 33356; Delete All closes the table when the last set goes.
    void OnMenuCommand(int id);

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;

private:
    void SyncTabs();
    void OnTabMenu(int page, const wxPoint& where);

    wxNotebook* m_tabs = nullptr;
    bool m_syncing = false;

    wxDECLARE_DYNAMIC_CLASS(CTableImportedDisplacementsView);
};

} // namespace Groundel::Tables
