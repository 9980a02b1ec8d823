#include "groundel/gui/tables/SpecificBuildingsView.h"

#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/tables/TableSpecificBuildings.h"
#include "groundel/gui/tables/TableGrid.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableSpecificBuildingsView, wxView);

namespace Groundel::Tables
{

int CTableSpecificBuildingsView::TemplateSlot() const
{
    return SlotOfView("CTableSpecificBuildings");
}

std::unique_ptr<CGroundelTableView> CTableSpecificBuildingsView::MakeTable(ITableDocument& doc)
{
    return std::make_unique<CTableSpecificBuildings>(doc);
}

CTableSpecificBuildings* CTableSpecificBuildingsView::Buildings()
{
    return static_cast<CTableSpecificBuildings*>(Table());
}

bool CTableSpecificBuildingsView::OnCreate(wxDocument* doc, long flags)
{
    if (!CTableGridView::OnCreate(doc, flags))
    {
        return false;
    }
    wxWindow* frame = GetFrame();
    m_tabs = new wxNotebook(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    for (const std::string& name : CTableSpecificBuildings::PageNames())
    {
        // The pages are tabs only: the one grid below shows the chosen page's columns.
        m_tabs->AddPage(new wxPanel(m_tabs, wxID_ANY, wxDefaultPosition, wxSize(0, 0)), wxString::FromUTF8(name));
    }
    m_tabs->ChangeSelection(static_cast<std::size_t>(Buildings()->Page()));
    frame->GetSizer()->Insert(0, m_tabs, 0, wxEXPAND);
    // Turned once the tab has changed: the toolkit does not always honour a veto of the
    // change, so a refused row turns the tab back instead.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        const int page = event.GetSelection();
        if (page != wxNOT_FOUND && page != Buildings()->Page() && !TurnTo(page))
        {
            m_tabs->ChangeSelection(static_cast<std::size_t>(Buildings()->Page()));
        }
    });
    frame->Layout();
    return true;
}

bool CTableSpecificBuildingsView::ShowPage(int page)
{
    if (!TurnTo(page))
    {
        return false;
    }
    if (m_tabs)
    {
        m_tabs->ChangeSelection(static_cast<std::size_t>(Buildings()->Page()));
    }
    return true;
}

bool CTableSpecificBuildingsView::TurnTo(int page)
{
    // The row being typed is stored (or refused with its message) before the columns change.
    if (!CommitEdits())
    {
        return false;
    }
    Buildings()->MovePage(page);
    Grid()->Sync();
    return true;
}

} // namespace Groundel::Tables
