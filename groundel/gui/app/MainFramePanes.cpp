// The main frame's docking panes: the two explorers and the property panes.
#include "groundel/gui/app/MainFrame.h"

#include "groundel/gui/app/PropertyPanes.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/document/ViewHints.h"

#include <wx/ribbon/page.h>

namespace
{
using Groundel::Cmd::WxId;

// The docking manager's name of an explorer pane (205 input, 340 output).
wxString ExplorerPaneName(int paneId)
{
    // An input id of 205 gives "explorer205". AddPane and each GetPane here build the name through
    // this function, so they have to agree on it for a pane to be found again.
    return wxString::Format("explorer%d", paneId);
}
} // namespace

// Makes both explorers as children of the frame, docks them on the left and hooks them to the
// table documents. It only adds the panes; no layout update is done here.
void CMainFrame::BuildExplorers()
{
    m_inputExplorer = new CInputExplorer(this);
    m_outputExplorer = new COutputExplorer(this);
    int position = 0;
    // The order of this list is the order in the dock: the input explorer gets position 0 and the
    // output explorer 1.
    for (CExplorerPane* pane : {static_cast<CExplorerPane*>(m_inputExplorer), static_cast<CExplorerPane*>(m_outputExplorer)})
    {
        const bool input = pane == m_inputExplorer;
        DockManager().AddPane(pane, wxAuiPaneInfo()
                                        .Name(ExplorerPaneName(input ? CInputExplorer::kPaneId : COutputExplorer::kPaneId))
                                        .Caption(input ? CInputExplorer::kCaption : COutputExplorer::kCaption)
                                        .Left()
                                        .Layer(1)
                                        .Position(position++)
                                        .BestSize(FromDIP(wxSize(325, 200)))
                                        .MinSize(FromDIP(wxSize(160, 120))));
    }
    // The tables tell the explorers of the document they edit, which is the active one.
    Groundel::Tables::CGroundelTableDocument::InputExplorerRefresh() = [this](int item) {
        // The hook passes an item but no document, so nothing is compared here as
        // RefreshInputExplorer does. It holds the frame's plain pointer, so the frame must outlive
        // any call of it.
        if (m_inputExplorer)
        {
            m_inputExplorer->RefreshItem(item);
        }
    };
    Groundel::Tables::CGroundelTableDocument::OutputExplorerRefresh() = [this](int code) {
        if (m_outputExplorer)
        {
            m_outputExplorer->RefreshItem(code);
        }
    };
}

bool CMainFrame::ExplorerShown(int paneId) const
{
    // A name the manager doesn't know yields its null pane, for which IsOk is false, so an unknown
    // id counts as not shown. The cast is only there to reach the manager; nothing is changed.
    const wxAuiPaneInfo& pane = const_cast<CMainFrame*>(this)->DockManager().GetPane(ExplorerPaneName(paneId));
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::RefreshInputExplorer(CGroundelDoc& doc, int item)
{
    // An explorer displaying another document is left alone, since the item belongs to doc.
    if (m_inputExplorer && m_inputExplorer->Document() == &doc)
    {
        m_inputExplorer->RefreshItem(item);
    }
}

void CMainFrame::RefreshOutputExplorer(CGroundelDoc& doc, int code)
{
    if (m_outputExplorer && m_outputExplorer->Document() == &doc)
    {
        m_outputExplorer->RefreshItem(code);
    }
}

void CMainFrame::ToggleBothExplorers()
{
    // Both explorers shown, or both hidden.
    wxAuiPaneInfo& input = DockManager().GetPane(ExplorerPaneName(CInputExplorer::kPaneId));
    wxAuiPaneInfo& output = DockManager().GetPane(ExplorerPaneName(COutputExplorer::kPaneId));
    // With one shown and one hidden this is false, so both get shown; only when both are in sight
    // does the command hide them.
    const bool bothShown = input.IsOk() && output.IsOk() && input.IsShown() && output.IsShown();
    if (input.IsOk())
    {
        input.Show(!bothShown);
    }
    if (output.IsOk())
    {
        output.Show(!bothShown);
    }
    // Show only sets a flag in the pane's record; the layout changes on Update, done once for both
    // panes.
    DockManager().Update();
}

void CMainFrame::ToggleExplorer(int paneId)
{
    wxAuiPaneInfo& pane = DockManager().GetPane(ExplorerPaneName(paneId));
    if (pane.IsOk())
    {
        pane.Show(!pane.IsShown());
        DockManager().Update();
    }
}

void CMainFrame::SetFramePaneState(wxWindow* child, int state)
{
    if (child)
    {
        // The number itself is kept in the client data pointer, which points at nothing. It must
        // never be dereferenced or freed, and the child's client data can't serve another purpose.
        child->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(state)));
    }
}

int CMainFrame::GetFramePaneState(wxWindow* child) const
{
    // A child whose state was never set has null client data and so reads as 0, the same as no
    // child.
    return child ? static_cast<int>(reinterpret_cast<intptr_t>(child->GetClientData())) : 0;
}

unsigned CMainFrame::PaneID(int type) const
{
    return Groundel::PropertyPaneId(type);
}

Tarvex::CPaneModifyProperties* CMainFrame::CreatePaneProperties(int type)
{
    return CreateGroundelPane(type);
}

wxString CMainFrame::PaneTitle(int type) const
{
    return wxString::FromUTF8(Groundel::PropertyPaneTitle(type));
}

int CMainFrame::NumPanes() const
{
    return Groundel::kNumPropertyPanes;
}

void CMainFrame::RepositionViews()
{
    wxAuiNotebook* tabs = GetNotebook();
    if (!tabs)
    {
        return;
    }
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    {
        wxWindow* child = tabs->GetPage(i);
        // Each page is placed again by the state SetFramePaneState left on it.
        RepositionFrame(child, GetFramePaneState(child));
    }
}

void CMainFrame::RenewPropertyPanes()
{
    for (int type = 0; type < NumPanes(); ++type)
    {
        // The cast gives null for a missing pane and for one of another class, and a pane without
        // a window handle is passed over too.
        if (auto* pane = dynamic_cast<CGroundelPaneModifyProperties*>(Pane(type)); pane && pane->GetHandle())
        {
            pane->RenewUtils();
        }
    }
}

void CMainFrame::OnDocumentHint(CGroundelDoc& doc, long hint)
{
    // Dropped before the test below, so a hint from a document in the background clears the cached
    // facts as well.
    m_modelFacts.reset();
    if (&doc != ActiveDocument())
    {
        return;
    }
    // An analysis hint ends here: the property panes are renewed, and UpdateDockingPanes is not
    // called for it.
    if (Groundel::IsAnalysisHint(hint))
    {
        RenewPropertyPanes();
        return;
    }
    UpdateDockingPanes(hint);
}
