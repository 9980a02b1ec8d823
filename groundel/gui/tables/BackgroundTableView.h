#pragma once

// The window of the background-data table: its own context menu of drawing commands and the
// records the grid's selection covers.

#include "groundel/gui/tables/TableGridView.h"

namespace Groundel::Tables
{

class CTableBackgroundData;

class CTableBackgroundDataView : public CTableGridView
{
public:
    int TemplateSlot() const override;
    CTableBackgroundData* BackgroundTable();
    // The records whose every column is selected in the grid.
    std::vector<int> SelectedRecords();
    // Runs a command of the context menu by its id (without the top bit).
    void RunMenuCommand(int id);

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;

private:
    void ShowMenu();

    wxDECLARE_DYNAMIC_CLASS(CTableBackgroundDataView);
};

} // namespace Groundel::Tables
