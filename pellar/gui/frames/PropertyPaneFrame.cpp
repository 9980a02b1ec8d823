/*
 * Keeps property panes as the pages of one notebook, which a wxAuiManager docks at the right edge.
 * The order object holds the sequence of panes and has the window work done through the private
 * IPaneWindows methods, while m_panes owns the pane objects by type. InitialisePanes must run once
 * the frame's window exists; before that, tests of m_order and m_group turn calls into no-ops.
 * Changes to the group end in FollowSelectedPane, which renews the caption and makes the manager
 * apply the pending layout.
 */
#include "pellar/gui/frames/PropertyPaneFrame.h"

#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "tvwin/RepositionView.h"

namespace
{
// AddPane and the later GetPane lookups must use the same name, or the group is not found.
const char* const kGroupName = "propertypanes";
}

CPropertyPaneFrame::CPropertyPaneFrame() = default;

CPropertyPaneFrame::~CPropertyPaneFrame()
{
    // The manager is hooked into this window's event handling and must let go before the window is
    // destroyed.
    m_manager.UnInit();
}

void CPropertyPaneFrame::InitialisePanes()
{
    // m_order doubles as the mark that the set-up is done; a second run would add the panes twice.
    if (m_order)
    {
        return;
    }
    m_manager.SetManagedWindow(this);
    wxWindow* client = GetClientWindow();
    m_manager.AddPane(client, wxAuiPaneInfo().Name("children").CenterPane().PaneBorder(false));
    // The children's tabs act on their own page events only. A frame passes every command event
    // to its active child first, and from there it climbs to the children's tabs: another tab
    // control's page change or close (a pane group's, a view's own) would otherwise activate or
    // close a child by that control's page number, or one past the end.
    if (client)
    {
        // A handler bound at run time is tried before the class's own, so an event that is not
        // skipped here never reaches the tabs' own handling.
        const auto ownEventsOnly = [client](wxAuiNotebookEvent& event) {
            if (event.GetEventObject() == client)
            {
                event.Skip();
            }
        };
        client->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, ownEventsOnly);
        client->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, ownEventsOnly);
    }
    m_group = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(325, 300)),
                                wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    m_group->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CPropertyPaneFrame::OnPageClose, this);
    m_group->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CPropertyPaneFrame::OnPageChanged, this);
    m_manager.AddPane(m_group, wxAuiPaneInfo()
                                   .Name(kGroupName)
                                   .Right()
                                   .BestSize(FromDIP(wxSize(325, 300)))
                                   .MinSize(FromDIP(wxSize(200, 150)))
                                   .CloseButton(false)
                                   .Hide());
    // IPaneWindows is a private base, so the conversion is made here, where it is accessible, and
    // not inside make_unique. NumPanes is pure virtual in this class, so this method cannot run
    // from its constructor.
    m_order = std::make_unique<Pellar::CPaneOrder>(static_cast<Pellar::IPaneWindows&>(*this), NumPanes());
    m_manager.Update();
}

void CPropertyPaneFrame::EnableDockingPanes()
{
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        if (panes[i].name != "children")
        {
            panes[i].Dockable(true);
        }
    }
}

bool CPropertyPaneFrame::CreateAndDockPane(wxWindow* pane, const wxString& caption, unsigned id,
                                           int direction)
{
    if (!pane ||
        !pane->Create(this, static_cast<wxWindowID>(id), wxDefaultPosition, FromDIP(wxSize(325, 200))))
    {
        return false;
    }
    // The caption is also the pane's name in the manager, so a lookup by name cannot tell two
    // panes with the same caption apart.
    m_manager.AddPane(pane, wxAuiPaneInfo().Name(caption).Caption(caption).Direction(direction).BestSize(
                                FromDIP(wxSize(325, 200))));
    m_manager.Update();
    return true;
}

Tarvex::CPaneModifyProperties* CPropertyPaneFrame::Pane(int type) const
{
    const auto it = m_panes.find(type);
    return it == m_panes.end() ? nullptr : it->second;
}

int CPropertyPaneFrame::PaneIndex(int type) const
{
    return m_order ? m_order->PaneIndex(type) : -1;
}

void CPropertyPaneFrame::CreatePaneObject(int type)
{
    // A factory that returned null leaves a null entry, which reads as no object, so the next call
    // asks the factory again.
    if (!Pane(type))
    {
        m_panes[type] = CreatePaneProperties(type);
    }
}

bool CPropertyPaneFrame::HasWindow(int type) const
{
    const Tarvex::CPaneModifyProperties* pane = Pane(type);
    return pane && pane->GetHandle();
}

bool CPropertyPaneFrame::IsShown(int type) const
{
    // A pane behind another's tab is hidden by the tabs but still open; one the user closed
    // has left the group.
    return HasWindow(type) && m_group->GetPageIndex(Pane(type)) != wxNOT_FOUND;
}

bool CPropertyPaneFrame::CreatePaneWindow(int type)
{
    CreatePaneObject(type);
    Tarvex::CPaneModifyProperties* pane = Pane(type);
    // A pane that already has its window counts as success; only a missing object gives false.
    if (!pane || pane->GetHandle())
    {
        return pane != nullptr;
    }
    return pane->Create(m_group, PaneTitle(type), PaneID(type));
}

void CPropertyPaneFrame::UndockAll()
{
    while (m_group->GetPageCount() > 0)
    {
        // RemovePage lets go of a page without destroying its window. The later pages move down,
        // so taking page 0 until none is left empties the group.
        m_group->RemovePage(0);
    }
}

void CPropertyPaneFrame::DestroyPaneWindow(int type)
{
    // Destroyed at once: waiting for the window to go by itself could wait for ever.
    if (Tarvex::CPaneModifyProperties* pane = Pane(type))
    {
        // The page leaves the notebook and the entry leaves the map before the delete, so neither
        // is left holding a dangling pointer.
        const int page = m_group->GetPageIndex(pane);
        if (page != wxNOT_FOUND)
        {
            m_group->RemovePage(static_cast<size_t>(page));
        }
        m_panes.erase(type);
        delete pane;
    }
}

void CPropertyPaneFrame::ShowPane(int type)
{
    Tarvex::CPaneModifyProperties* pane = Pane(type);
    if (!pane)
    {
        return;
    }
    int page = m_group->GetPageIndex(pane);
    // The pane has no page when it was never attached or when the user closed it; adding it
    // without this test could give it two tabs.
    if (page == wxNOT_FOUND)
    {
        m_group->AddPage(pane, pane->GetCaption(), true);
        page = m_group->GetPageIndex(pane);
    }
    pane->Show();
    m_group->SetSelection(static_cast<size_t>(page));
    // This only sets the flag; the Update in FollowSelectedPane applies it.
    m_manager.GetPane(kGroupName).Show();
    FollowSelectedPane();
}

void CPropertyPaneFrame::FollowSelectedPane()
{
    if (!m_group)
    {
        return;
    }
    const int page = m_group->GetSelection();
    // With no page left the old caption stays, but Update still runs, because callers rely on it
    // to apply a group they have just hidden.
    if (page != wxNOT_FOUND)
    {
        m_manager.GetPane(kGroupName).Caption(m_group->GetPageText(static_cast<size_t>(page)));
    }
    m_manager.Update();
}

void CPropertyPaneFrame::PositionPanes()
{
    if (m_order)
    {
        PositionPanes(m_order->Panes());
    }
}

void CPropertyPaneFrame::PositionPanes(const std::vector<int>& order)
{
    // The group is hidden while its tabs are rebuilt. For the order 2, 0, 1 where type 0 has no
    // window, the tabs become 2 and 1, with 1 in front. A pane missing from the order stays out of
    // the group.
    ShowAllDockingPanes(false);
    UndockAll();
    for (int type : order)
    {
        if (!HasWindow(type))
        {
            continue;
        }
        Tarvex::CPaneModifyProperties* pane = Pane(type);
        pane->Show();
        // Each pane attached comes to the front, as a tab attached to a docked pane does.
        m_group->AddPage(pane, pane->GetCaption(), true);
    }
    ShowAllDockingPanes(true);
}

void CPropertyPaneFrame::ShowAllDockingPanes(bool show)
{
    if (!m_group)
    {
        return;
    }
    // An empty group stays hidden even when showing is asked for.
    m_manager.GetPane(kGroupName).Show(show && m_group->GetPageCount() > 0);
    FollowSelectedPane();
}

void CPropertyPaneFrame::ClosePaneAndUpdatePaneOrder(int position)
{
    if (m_order)
    {
        m_order->ClosePaneAndUpdatePaneOrder(position);
        PositionPanes();
    }
}

void CPropertyPaneFrame::OnDataPropertyPaneItem(int type)
{
    if (m_order)
    {
        // The pane is looked up after this call, since the order may have created or destroyed it.
        m_order->OnDataPropertyPaneItem(type);
        // The pane asked for is the one in front, wherever the order placed it.
        if (Tarvex::CPaneModifyProperties* pane = Pane(type); pane && m_group)
        {
            if (const int page = m_group->GetPageIndex(pane); page != wxNOT_FOUND)
            {
                m_group->SetSelection(static_cast<size_t>(page));
                FollowSelectedPane();
            }
        }
    }
}

void CPropertyPaneFrame::OnPageClose(wxAuiNotebookEvent& event)
{
    // The user closed a pane: it is hidden now and closed for good on the next request.
    event.Veto();
    const int page = event.GetSelection();
    if (page == wxNOT_FOUND)
    {
        return;
    }
    wxWindow* window = m_group->GetPage(static_cast<size_t>(page));
    // The veto keeps the notebook from destroying the page, so it is taken out by hand. The pane
    // object and its window live on in m_panes, and ShowPane can attach them again.
    m_group->RemovePage(static_cast<size_t>(page));
    window->Hide();
    if (m_group->GetPageCount() == 0)
    {
        m_manager.GetPane(kGroupName).Hide();
    }
    FollowSelectedPane();
}

void CPropertyPaneFrame::OnPageChanged(wxAuiNotebookEvent& event)
{
    // Handled here, so that it goes no further: the children's tabs must not see it.
    if (event.GetEventObject() == m_group)
    {
        FollowSelectedPane();
        return;
    }
    // A tab control inside a pane sends the same kind of event, which climbs to the group; its
    // page numbers mean nothing here.
    event.Skip();
}

int CPropertyPaneFrame::GetFramePaneState(wxWindow* child) const
{
    const auto* frame = dynamic_cast<const CFrameMultiDroplist*>(child);
    return frame ? frame->GetPaneState() : 0;
}

void CPropertyPaneFrame::RepositionViews()
{
    wxWindow* client = GetClientWindow();
    if (!client)
    {
        return;
    }
    auto* notebook = dynamic_cast<wxAuiNotebook*>(client);
    if (!notebook)
    {
        return;
    }
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
    {
        wxWindow* child = notebook->GetPage(i);
        RepositionFrame(child, GetFramePaneState(child));
    }
}

void CPropertyPaneFrame::RepositionFrame(wxWindow* child, int state)
{
    if (!child)
    {
        return;
    }
    // The state is handed over before the test, so the keep state reaches the child as well,
    // though the child is then neither moved nor shown.
    SetFramePaneState(child, state);
    if (state == Tarvex::kPaneStateKeep)
    {
        return;
    }
    const wxRect rect = Tarvex::RepositionView(GetUsableClientRect(), child->GetRect(), state, 0);
    child->SetSize(rect);
    child->Show();
}

wxRect CPropertyPaneFrame::GetUsableClientRect() const
{
    const wxWindow* client = GetClientWindow();
    return wxRect(wxPoint(0, 0), client ? client->GetClientSize() : GetClientSize());
}

void CPropertyPaneFrame::UpdateDockingPanes(long hint)
{
    for (auto& [type, pane] : m_panes)
    {
        // This asks the window itself, unlike IsShown(type): a pane hidden behind another's tab
        // gets no update.
        if (pane && pane->GetHandle() && pane->IsShown())
        {
            pane->OnUpdate(hint);
        }
    }
}

void CPropertyPaneFrame::DeletePropertyPanes()
{
    if (m_group)
    {
        // The pages come out first, so the notebook holds no pointer to a pane deleted below.
        UndockAll();
    }
    for (auto& [type, pane] : m_panes)
    {
        delete pane;
    }
    m_panes.clear();
    if (m_order)
    {
        // The order is told last: should it call back for a pane, the map is already empty and
        // nothing is deleted twice.
        m_order->DeletePropertyPanes();
    }
    ShowAllDockingPanes(false);
}

void CPropertyPaneFrame::ClosePropertyPanes()
{
    DeletePropertyPanes();
}

int CPropertyPaneFrame::NumDocInstances() const
{
    const wxDocManager* manager = GetDocumentManager();
    return manager ? static_cast<int>(const_cast<wxDocManager*>(manager)->GetDocuments().size()) : 0;
}

bool CPaneDialogPlus::Create(const wxString& caption, wxWindow* parent, bool, unsigned, long style,
                             unsigned id, const wxSize& defaultSize)
{
    // The gripper flag and the template id are ignored. Tab traversal is added to whatever style
    // is given, so the Tab key moves between the pane's controls.
    if (!parent || !wxPanel::Create(parent, static_cast<wxWindowID>(id), wxDefaultPosition, wxDefaultSize,
                                    style | wxTAB_TRAVERSAL))
    {
        return false;
    }
    SetName(caption);
    // A default size of 0 by 0 means that the size from creation is kept.
    if (defaultSize != wxSize(0, 0))
    {
        SetSize(defaultSize);
    }
    return true;
}
