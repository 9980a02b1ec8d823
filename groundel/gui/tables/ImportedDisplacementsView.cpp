/*
 * Shows the imported displacement sets as tabs above one shared grid. The table object holds the
 * sets and the current page, and the tabs only mirror it. Changes of page, name or number of sets
 * go to the table first, then the grid is synced, and SyncTabs rebuilds the tabs from the table's
 * page names. While it does so, m_syncing keeps the tab handler from taking those changes for
 * clicks.
 */
#include "groundel/gui/tables/ImportedDisplacementsView.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/tables/TableImportedDisplacements.h"
#include "groundel/gui/tables/TableGrid.h"
#include "tvwin/Hint.h"
#include "tvwin/core/PromptService.h"

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableImportedDisplacementsView, wxView);

namespace Groundel::Tables
{

namespace
{
constexpr int kRenameTab = 1;
constexpr int kDeleteTab = 2;
// Command ids at or above 0x8000 are used without their top bit, as everywhere in the program.
constexpr int MenuId(int command)
{
    // For example, 33155 becomes 387, while an id below 32768 is returned unchanged.
    return command >= 0x8000 ? command - 0x8000 : command;
}
} // namespace

int CTableImportedDisplacementsView::TemplateSlot() const
{
    return SlotOfView("CTableImportedDisplacements");
}

std::unique_ptr<CGroundelTableView> CTableImportedDisplacementsView::MakeTable(ITableDocument& doc)
{
    auto table = std::make_unique<CTableImportedDisplacements>(doc);
    // The tolerance is read from the preferences once, when the table is made.
    table->SetDuplicateTolerance(Groundel::Application()->Preferences().GetImportedDispTolerance());
    return table;
}

CTableImportedDisplacements* CTableImportedDisplacementsView::Sets()
{
    return static_cast<CTableImportedDisplacements*>(Table());
}

bool CTableImportedDisplacementsView::OnCreate(wxDocument* doc, long flags)
{
    // The base goes first because the frame, its sizer, the grid and the table are all used below.
    if (!CTableGridView::OnCreate(doc, flags))
    {
        return false;
    }
    wxWindow* frame = GetFrame();
    m_tabs = new wxNotebook(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    // Index 0 puts the tabs ahead of what the sizer already holds, and proportion 0 gives them no
    // share of the spare height.
    frame->GetSizer()->Insert(0, m_tabs, 0, wxEXPAND);
    SyncTabs();
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (!m_syncing && event.GetSelection() != wxNOT_FOUND)
        {
            ShowPage(event.GetSelection());
        }
    });
    m_tabs->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) {
        const int page = m_tabs->HitTest(event.GetPosition());
        if (page != wxNOT_FOUND)
        {
            OnTabMenu(page, event.GetPosition());
        }
    });
    // Bound after the grid's own handler, so it runs first and the grid's row menu never shows.
    Grid()->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& event) {
        wxMenu menu;
        menu.Append(MenuId(CTableImportedDisplacements::kDeleteAll), "Delete All")
            ->Enable(Sets()->IsDeleteAllEnabled());
        menu.Append(MenuId(CTableImportedDisplacements::kDeleteDuplicates), "Delete Duplicates")
            ->Enable(Sets()->IsDeleteDuplicatesEnabled());
        const int chosen = Grid()->GetPopupMenuSelectionFromUser(menu, event.GetPosition());
        if (chosen != wxID_NONE)
        {
            // The menu returns the reduced id, but OnMenuCommand compares full ids, so the choice
            // is mapped back here.
            OnMenuCommand(chosen == MenuId(CTableImportedDisplacements::kDeleteAll)
                              ? CTableImportedDisplacements::kDeleteAll
                              : CTableImportedDisplacements::kDeleteDuplicates);
        }
    });
    frame->Layout();
    return true;
}

void CTableImportedDisplacementsView::SyncTabs()
{
    // A call that comes before OnCreate has made the notebook does nothing.
    if (!m_tabs)
    {
        return;
    }
    m_syncing = true;
    const auto names = Sets()->PageNames();
    // Surplus tabs go from the end, whichever set was deleted, because the loop below rewrites all
    // the labels. With sets A, B and C, deleting B removes the third tab and relabels the other
    // two A and C.
    while (m_tabs->GetPageCount() > names.size())
    {
        m_tabs->DeletePage(m_tabs->GetPageCount() - 1);
    }
    for (std::size_t p = 0; p < names.size(); ++p)
    {
        if (p >= m_tabs->GetPageCount())
        {
            // The pages are tabs only: the one grid below shows the chosen set.
            m_tabs->AddPage(new wxPanel(m_tabs, wxID_ANY, wxDefaultPosition, wxSize(0, 0)), wxString());
        }
        m_tabs->SetPageText(p, wxString::FromUTF8(names[p]));
    }
    if (!names.empty())
    {
        // ChangeSelection sends no page-changed event, unlike SetSelection.
        m_tabs->ChangeSelection(static_cast<std::size_t>(Sets()->CurrentPage()));
    }
    m_syncing = false;
    if (GetFrame())
    {
        GetFrame()->Layout();
    }
}

void CTableImportedDisplacementsView::ShowPage(int page)
{
    // The page is set before the grid syncs, since the grid reads its rows and columns from the
    // table's current page.
    Sets()->SetCurrentPage(page);
    Grid()->Sync();
    SyncTabs();
}

int CTableImportedDisplacementsView::RenamePage(int page, const std::string& name)
{
    const int done = Sets()->MovePage(CTableImportedDisplacements::kPageRename, page, name);
    Grid()->Sync();
    SyncTabs();
    return done;
}

int CTableImportedDisplacementsView::DeletePage(int page)
{
    // The tabs and grid are refreshed whatever the result, so they match the table even if nothing
    // was deleted.
    const int done = Sets()->MovePage(CTableImportedDisplacements::kPageDelete, page, std::string());
    Grid()->Sync();
    SyncTabs();
    return done;
}

int CTableImportedDisplacementsView::AskRenamePage(int page)
{
    // The page is checked before its label is read, as this method can be called with any number.
    // A page out of range returns 0 without asking.
    if (!m_tabs || page < 0 || static_cast<std::size_t>(page) >= m_tabs->GetPageCount())
    {
        return 0;
    }
    const auto name = Tarvex::TvWin::Prompts().AskText(
        "Name", "Rename", m_tabs->GetPageText(static_cast<std::size_t>(page)).utf8_string());
    return name ? RenamePage(page, *name) : 0;
}

void CTableImportedDisplacementsView::OnTabMenu(int page, const wxPoint& where)
{
    wxMenu menu;
    menu.Append(kRenameTab, "&Rename...");
    menu.Append(kDeleteTab, "&Delete");
    const int chosen = m_tabs->GetPopupMenuSelectionFromUser(menu, where);
    if (chosen == kRenameTab)
    {
        AskRenamePage(page);
    }
    else if (chosen == kDeleteTab)
    {
        DeletePage(page);
    }
}

void CTableImportedDisplacementsView::OnMenuCommand(int id)
{
    if (id == CTableImportedDisplacements::kDeleteAll)
    {
        // The frame closes only when DeleteAll returns true.
        if (Sets()->DeleteAll() && GetFrame())
        {
            GetFrame()->Close();
        }
        return;
    }
    if (id == CTableImportedDisplacements::kDeleteDuplicates)
    {
        Sets()->DeleteDuplicates();
        Grid()->Sync();
    }
}

void CTableImportedDisplacementsView::OnUpdate(wxView* sender, wxObject* hint)
{
    // The base handles the hint first. The tabs then follow only if another sender caused the
    // update and the table reports that the hint concerns it; this view's own page changes have
    // already called SyncTabs.
    CTableGridView::OnUpdate(sender, hint);
    if (sender != this && Table() && Table()->DoUpdateTableView(sender, Tarvex::TvWin::CHint::CodeOf(hint)))
    {
        SyncTabs();
    }
}

} // namespace Groundel::Tables
