#include "groundel/gui/app/MainRibbonBar.h"

#include <wx/dcclient.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/page.h>

#include <utility>

CMainRibbonBar::CMainRibbonBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxRibbonBar(parent, id, pos, size, style)
{
    Bind(wxEVT_IDLE,
         [this](wxIdleEvent& event)
         {
             event.Skip();
             if (m_due.empty())
                 return;
             // Not in the idle pass that showed the page: that pass also draws the view that
             // came, and the window would be held for both.
             if (std::exchange(m_waitOneIdle, false))
             {
                 event.RequestMore();
                 return;
             }
             for (size_t i = 0; i < m_pages.GetCount(); ++i)
             {
                 if (m_due.count(m_pages.Item(i).page))
                 {
                     RealizePage(i);
                     if (!m_due.empty())
                         event.RequestMore();
                     return;
                 }
             }
             m_due.clear(); // pages hidden again meanwhile
         });
    Bind(wxEVT_RIBBONBAR_PAGE_CHANGING,
         [this](wxRibbonBarEvent& event)
         {
             event.Skip();
             if (const int page = GetPageNumber(event.GetPage()); page != wxNOT_FOUND && m_due.count(event.GetPage()))
                 RealizePage(static_cast<size_t>(page));
         });
}

bool CMainRibbonBar::Realize()
{
    ++m_wholeLayouts;
    m_due.clear();
    return wxRibbonBar::Realize();
}

void CMainRibbonBar::ShowRealizedPage(size_t page, bool show, size_t front)
{
    if (page >= GetPageCount() || IsPageShown(page) == show)
        return;
    ShowPage(page, show);
    RealizeTabs();
    m_waitOneIdle = true;
    for (size_t i = 0; i < m_pages.GetCount(); ++i)
    {
        if (m_pages.Item(i).shown)
            m_due.insert(m_pages.Item(i).page);
    }
    if (front < m_pages.GetCount() && m_pages.Item(front).shown)
        RealizePage(front);
}

// One page as the whole Realize lays it out: given the bar's page area, then its panels
// measured and placed from their least sizes.
void CMainRibbonBar::RealizePage(size_t page)
{
    wxRibbonPage* shown = m_pages.Item(page).page;
    m_due.erase(shown);
    RepositionPage(shown);
    shown->Realize();
}

// The tab half of the toolkit's Realize: each shown page's tab widths, their sums, the tabs'
// height and the bar's least size, then the tabs placed in the width there is.
void CMainRibbonBar::RealizeTabs()
{
    if (!m_art)
        return;
    wxClientDC dc(this);
    const int separation = m_art->GetMetric(wxRIBBON_ART_TAB_SEPARATION_SIZE);
    bool first = true;
    for (size_t i = 0; i < m_pages.GetCount(); ++i)
    {
        wxRibbonPageTabInfo& info = m_pages.Item(i);
        if (!info.shown)
            continue;
        const wxString label = (m_flags & wxRIBBON_BAR_SHOW_PAGE_LABELS) ? info.page->GetLabel() : wxString();
        const wxBitmap icon = (m_flags & wxRIBBON_BAR_SHOW_PAGE_ICONS) ? info.page->GetIcon() : wxNullBitmap;
        m_art->GetBarTabWidth(dc, this, label, icon, &info.ideal_width, &info.small_begin_need_separator_width,
                              &info.small_must_have_separator_width, &info.minimum_width);
        if (first)
        {
            m_tabs_total_width_ideal = info.ideal_width;
            m_tabs_total_width_minimum = info.minimum_width;
            first = false;
        }
        else
        {
            m_tabs_total_width_ideal += separation + info.ideal_width;
            m_tabs_total_width_minimum += separation + info.minimum_width;
        }
    }
    m_tab_height = m_art->GetTabCtrlHeight(dc, this, m_pages);
    RecalculateMinSize();
    RecalculateTabSizes();
    Refresh();
}

std::vector<wxRect> CMainRibbonBar::TabRects() const
{
    std::vector<wxRect> rects;
    for (size_t i = 0; i < m_pages.GetCount(); ++i)
        rects.push_back(m_pages.Item(i).shown ? m_pages.Item(i).rect : wxRect());
    return rects;
}
