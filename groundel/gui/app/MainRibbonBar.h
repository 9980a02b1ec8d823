#pragma once

// The main frame's ribbon. Its context pages come and go with the view in front: the toolkit's
// Realize lays out every panel of every shown page again for that, tens of milliseconds on this
// ribbon (more on a busy machine) in the turn that opens a view. Here the tabs are measured
// again and the page that comes to the front is laid out in that turn; the other pages shown
// are laid out as the whole Realize would lay them out, one an idle turn, or at once when
// their tab is chosen first.

#include <wx/ribbon/bar.h>

#include <set>
#include <vector>

class CMainRibbonBar : public wxRibbonBar
{
public:
    CMainRibbonBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // Shows or hides a page that has been realized with the others, measures the tabs for the
    // pages shown, and lays out `front`, the page to be put in front next.
    void ShowRealizedPage(size_t page, bool show, size_t front);
    // Where each page's tab is drawn (empty for a hidden page), in page order.
    std::vector<wxRect> TabRects() const;
    // How often the whole ribbon has been laid out since it was made.
    int WholeLayouts() const { return m_wholeLayouts; }
    // Pages shown whose layout is still to be brought up to date.
    size_t PagesDue() const { return m_due.size(); }

    bool Realize() override;

private:
    void RealizeTabs();
    void RealizePage(size_t page);

    int m_wholeLayouts = 0;
    std::set<wxRibbonPage*> m_due;
    bool m_waitOneIdle = false;
};
