#pragma once

// The specific buildings table in its tab: the pages "All Data", "Geometry" and "Bending
// Parameters" as tabs above the one grid, each showing its share of the columns.

#include "groundel/gui/tables/TableGridView.h"

class wxNotebook;

namespace Groundel::Tables
{

class CTableSpecificBuildings;

class CTableSpecificBuildingsView : public CTableGridView
{
public:
    int TemplateSlot() const override;
    bool OnCreate(wxDocument* doc, long flags) override;

    CTableSpecificBuildings* Buildings();
    wxNotebook* Tabs() { return m_tabs; }
    // Turns to a page as a click on its tab does; false (and the page stays) when the row
    // being typed is refused.
    bool ShowPage(int page);

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;

private:
    bool TurnTo(int page);

    wxNotebook* m_tabs = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CTableSpecificBuildingsView);
};

} // namespace Groundel::Tables
