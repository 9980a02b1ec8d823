/*
 * Shows the background-data table in a grid view and runs its drawing commands from a popup menu.
 * MakeTable hands the table two callbacks, through which the table asks the view to close its
 * window or show the menu. The chosen command goes to RunMenuCommand, which calls the table.
 * SelectedRecords turns the grid's selection into record numbers afresh, both to enable Delete and
 * to carry it out.
 */
#include "groundel/gui/tables/BackgroundTableView.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/tables/TableBackgroundData.h"
#include "groundel/gui/tables/TableGrid.h"

#include <wx/menu.h>

#include <set>

wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableBackgroundDataView, wxView);

namespace Groundel::Tables
{

namespace
{
constexpr int kWizard = Cmd::WxId(Groundel::Cmd::kTableWizard);
constexpr int kDelete = Cmd::WxId(kCmdBackgroundDelete);
constexpr int kDeleteAll = Cmd::WxId(kCmdBackgroundDeleteAll);
constexpr int kTranslateAll = Cmd::WxId(kCmdBackgroundTranslateAll);
constexpr int kCrop = Cmd::WxId(kCmdBackgroundCrop);
} // namespace

int CTableBackgroundDataView::TemplateSlot() const
{
    return SlotOfView("CTableBackgroundData");
}

std::unique_ptr<CGroundelTableView> CTableBackgroundDataView::MakeTable(ITableDocument& doc)
{
    auto table = std::make_unique<CTableBackgroundData>(doc);
    // The frame closes after the command that emptied the drawing has returned.
    table->SetCloseWindow([this] {
        if (wxWindow* frame = GetFrame())
        {
            frame->CallAfter([frame] { frame->Close(); });
        }
    });
    table->SetShowMenu([this](int) { ShowMenu(); });
    return table;
}

CTableBackgroundData* CTableBackgroundDataView::BackgroundTable()
{
    // The cast holds because MakeTable builds this type. A null table stays null through it, so
    // callers test the result.
    return static_cast<CTableBackgroundData*>(Table());
}

std::vector<int> CTableBackgroundDataView::SelectedRecords()
{
    CTableGrid* grid = Grid();
    CTableBackgroundData* table = BackgroundTable();
    if (!grid || !table)
    {
        return {};
    }
    // The set merges rows covered by several blocks and returns the records in ascending order.
    std::set<int> records;
    const int header = table->HeaderRows();
    const int lastField = table->GetTotalFields();
    for (const wxGridBlockCoords& block : grid->GetSelectedBlocks())
    {
        // Column 0 carries the record number and fields start at 1, so with 5 fields a block over
        // columns 0-5 or 1-5 counts, while 2-5 is skipped. Each block is judged alone: two partial
        // blocks that together fill a row select nothing.
        if (block.GetLeftCol() > 1 || block.GetRightCol() < lastField)
        {
            continue;
        }
        for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row)
        {
            // Records count from 1: with 2 header rows, grid row 2 is record 1. Header rows give 0
            // or less and an append row gives more than the total, so the test below drops both.
            const int n = row - header + 1;
            if (n >= 1 && n <= table->GetTotalRecs())
            {
                records.insert(n);
            }
        }
    }
    return {records.begin(), records.end()};
}

void CTableBackgroundDataView::ShowMenu()
{
    if (!Grid())
    {
        return;
    }
    wxMenu menu;
    const CTableBackgroundData* table = BackgroundTable();
    menu.Append(kWizard, "&Wizard", CTableGrid::WizardStatusText())->Enable(table && table->IsWizardEnabled());
    menu.AppendSeparator();
    menu.Append(kDelete, "&Delete")->Enable(!SelectedRecords().empty());
    menu.Append(kDeleteAll, "Delete &All");
    menu.Append(kTranslateAll, "&Translate All");
    menu.Append(kCrop, "&Crop");
    CTableGrid::ShowHelpInStatusBar(menu, Grid());
    const int chosen = Grid()->GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE)
    {
        RunMenuCommand(chosen);
    }
}

void CTableBackgroundDataView::RunMenuCommand(int id)
{
    CTableBackgroundData* table = BackgroundTable();
    if (!table)
    {
        return;
    }
    // The wizard's state is tested again because this method is public and can be called without
    // the menu that greys the item.
    if (id == kWizard && table->IsWizardEnabled())
    {
        table->OnWizard();
    }
    else if (id == kDelete)
    {
        table->DeleteSelected(SelectedRecords());
    }
    else if (id == kDeleteAll)
    {
        table->DeleteAll();
    }
    else if (id == kTranslateAll)
    {
        table->TranslateAll();
    }
    else if (id == kCrop)
    {
        table->Crop();
    }
}

} // namespace Groundel::Tables
