/*
 * Stacks a scrolling tool bar of lists above the view's window in a vertical sizer and links the
 * two through a controller. CreateBar makes the bar and the controller together, so the handlers
 * test one of the two pointers before they act. A choice or a tool click is decoded into an
 * element and a zero-based set, then handed to the controller with the view, which is looked up
 * afresh for each call. A size change shares the width among the lists again.
 */
#include "pellar/gui/frames/FrameMultiDroplist.h"

#include "pellar/gui/frames/ViewMultiDroplist.h"

#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

using namespace Pellar;

namespace
{
// AcceptedSelections returns a reference, so its empty answer must be an object that outlives the
// call.
const std::vector<int> kNoSelections;
}

CFrameMultiDroplist::CFrameMultiDroplist(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent,
                                         const wxString& title)
    : CFrameMultiDroplistBase(doc, view, parent, wxID_ANY, title)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_SIZE, &CFrameMultiDroplist::OnSizeEvent, this);
    // Choice and tool events are command events: they climb from the bar through its scroller to
    // the frame, so binding here is enough.
    Bind(wxEVT_CHOICE, &CFrameMultiDroplist::OnChoice, this);
    Bind(wxEVT_TOOL, &CFrameMultiDroplist::OnTool, this);
}

CFrameMultiDroplist::~CFrameMultiDroplist() = default;

bool CFrameMultiDroplist::CreateBar()
{
    if (m_pToolBar)
    {
        return true;
    }
    CToolBarMultiDroplist* bar = CreateToolBarMultiDroplist();
    // The bar scrolls sideways when its lists, each wide enough for its longest entry, are
    // wider together than the window.
    auto* scroller = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL);
    if (!bar || !bar->Create(scroller, wxID_ANY))
    {
        // The bar may be null here, which delete accepts. m_pToolBar is still unset, so a later
        // call tries again from the start.
        delete bar;
        scroller->Destroy();
        return false;
    }
    scroller->SetScrollRate(10, 0);
    m_pToolBar = bar;
    m_controller = std::make_unique<CDroplistController>(*bar);
    // Position 0 keeps the bar on top even when the view's window was added first; its proportion
    // of 0 leaves the spare height to the view, which has 1.
    GetSizer()->Insert(0, scroller, 0, wxEXPAND);
    return true;
}

CToolBarMultiDroplist* CFrameMultiDroplist::CreateToolBarMultiDroplist()
{
    return new CToolBarMultiDroplist;
}

void CFrameMultiDroplist::SetViewWindow(wxWindow* window)
{
    if (m_viewWindow)
    {
        // Detach only takes the old window out of the sizer; it does not destroy it.
        GetSizer()->Detach(m_viewWindow);
    }
    m_viewWindow = window;
    if (window)
    {
        GetSizer()->Add(window, 1, wxEXPAND);
    }
    Layout();
}

const std::vector<int>& CFrameMultiDroplist::AcceptedSelections() const
{
    return m_controller ? m_controller->Accepted() : kNoSelections;
}

IDroplistView* CFrameMultiDroplist::DroplistView() const
{
    wxView* view = GetView();
    if (auto* chart = dynamic_cast<CViewMultiDroplistChart*>(view))
    {
        return chart;
    }
    if (auto* report = dynamic_cast<CViewMultiDroplistReport*>(view))
    {
        return report;
    }
    return nullptr;
}

bool CFrameMultiDroplist::InitialiseBar(const wxString& title, double percentage)
{
    SetTitle(title);
    IDroplistView* view = DroplistView();
    if (!view || !CreateBar())
    {
        return false;
    }
    if (!m_controller->Initialise(view, percentage))
    {
        return false;
    }
    // The width is shared only now that the lists have their entries, since no list may be cut
    // below its longest one.
    m_pToolBar->Resize(GetClientSize().x);
    Layout();
    return true;
}

void CFrameMultiDroplist::Initialise(const wxString& title, double percentage)
{
    InitialiseBar(title, percentage);
}

void CFrameMultiDroplist::SetTitle(const wxString& title)
{
    m_strTitle = title;
    OnUpdateFrameTitle();
}

void CFrameMultiDroplist::OnUpdateFrameTitle(bool)
{
    // The base's SetTitle is named explicitly: this class's own calls back into this method and
    // would recurse without end.
    CFrameMultiDroplistBase::SetTitle(m_strTitle);
}

void CFrameMultiDroplist::OnSelectionChanged(std::vector<int>& selections)
{
    if (m_controller)
    {
        m_controller->OnSelectionChanged(DroplistView(), selections);
    }
}

void CFrameMultiDroplist::OnDroplist()
{
    if (m_controller)
    {
        m_controller->OnDroplist(DroplistView());
    }
}

void CFrameMultiDroplist::OnPlus(int set)
{
    if (m_controller)
    {
        m_controller->Step(DroplistView(), set, 1);
    }
}

void CFrameMultiDroplist::OnMinus(int set)
{
    if (m_controller)
    {
        m_controller->Step(DroplistView(), set, -1);
    }
}

void CFrameMultiDroplist::OnDots(int set)
{
    if (m_controller)
    {
        // Only a chart hears about "..."; the lists are read again for any view.
        const bool chart = dynamic_cast<CViewMultiDroplistChart*>(GetView()) != nullptr;
        m_controller->Dots(DroplistView(), set, chart);
    }
}

void CFrameMultiDroplist::OnSizeEvent(wxSizeEvent& event)
{
    // Skipped first, so that the default size handling still runs.
    event.Skip();
    const wxSize size = event.GetSize();
    if (m_pToolBar && DroplistFrameRelayout(IsIconized(), size.x, size.y))
    {
        m_pToolBar->Resize(GetClientSize().x);
        m_pToolBar->ResetSelections();
    }
}

void CFrameMultiDroplist::OnChoice(wxCommandEvent& event)
{
    EDroplistElement element;
    int set = 0;
    // The element is read only after the lookup has succeeded. The set is not needed, because
    // OnDroplist reads all the lists.
    if (m_pToolBar && FindDroplistCommand(event.GetId(), element, set) && element == kDroplistList)
    {
        OnDroplist();
        return;
    }
    event.Skip();
}

void CFrameMultiDroplist::OnTool(wxCommandEvent& event)
{
    EDroplistElement element;
    int set = 0;
    if (!m_pToolBar || !FindDroplistCommand(event.GetId(), element, set))
    {
        event.Skip();
        return;
    }
    switch (element)
    {
    case kDroplistPlus:
        OnPlus(set);
        break;
    case kDroplistMinus:
        OnMinus(set);
        break;
    case kDroplistDots:
        OnDots(set);
        break;
    default:
        event.Skip();
        break;
    }
}
