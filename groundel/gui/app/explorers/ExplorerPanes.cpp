/*
 * Shows the nodes of an explorer model in a tree control and turns double-clicks into frame
 * commands or result charts. SetDocument wraps the document in a link for the model to read
 * through, then Mirror fills the control; later RefreshItem calls redo either the whole tree or
 * one node. Tree items carry their node's index and m_items maps that index back to the item, so
 * both are renewed together. On activation the index leads to the node's data, which the derived
 * explorer resolves to an action. The document pointer is not owned, so RefreshItem and
 * ActivateItem first check it against the document manager's list.
 */
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/IconColours.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/base/ExplorerImages.h"
#include "groundel/gui/base/TreeExpansion.h"
#include "groundel/core/report/ResultsReport.h"
#include "tvwin/ModelDoc.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>

using Groundel::EExplorer;

// What the plain tree reads of the program's document.
class CExplorerPane::CDocumentLink : public Groundel::IExplorerDocument
{
public:
    explicit CDocumentLink(CGroundelDoc& doc) : m_doc(doc) {}
    const GroundelData& Data() const override { return m_doc.Data(); }
    bool AnalysisRunning() const override { return m_doc.AnalysisRunning(); }
    int TextOutputRows(int code) const override
    {
        // Without an application the preferences go in as null, while the other sources still come
        // from the document.
        Groundel::IApplication* app = Groundel::Application();
        const Groundel::Report::SReportSource source{&m_doc.Data(), &m_doc.Files().Units(), &m_doc.Files().History(),
                                                     app ? &app->Preferences() : nullptr,
                                                     m_doc.Files().CurrentFilePath()};
        return Groundel::Report::CountTextOutputRows(&source, code, 0, -1);
    }
    void SetGMCurveDirection(int direction) override { m_doc.m_iGMCurveDirection = direction; }
    void ClearPendingChartSelection() override
    {
        m_doc.m_iCurrentObject = 0;
        m_doc.m_iCurrentSubObject = 0;
    }
    void SetOutputCode(int code) override { m_doc.m_iOutputCode = code; }

private:
    CGroundelDoc& m_doc;
};

namespace
{
// Holds an index into the model's nodes, not a pointer; it is good only until the model is
// rebuilt, after which Mirror replaces every item.
class CNodeData : public wxTreeItemData
{
public:
    explicit CNodeData(int node) : node(node) {}
    int node;
};

// The main frame: the top-level window, or the owner of a floating pane's frame.
wxWindow* CommandTarget(wxWindow* pane)
{
    wxWindow* top = wxGetTopLevelParent(pane);
    // A floating pane's frame is itself a top-level window, so the search would stop there; its
    // parent leads on to the main frame.
    if (auto* floating = dynamic_cast<wxAuiFloatingFrame*>(top); floating && floating->GetParent())
    {
        top = wxGetTopLevelParent(floating->GetParent());
    }
    return top;
}
} // namespace

CExplorerPane::CExplorerPane(wxWindow* parent, EExplorer explorer, int treeId)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(325, 200), wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE),
      m_model(explorer)
{
    // wxAutoBufferedPaintDC needs this style, and OnPaint then has to clear the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_tree = new wxTreeCtrl(this, treeId, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
    // The control takes ownership of an assigned image list and deletes it, so the list must not
    // be shared with another owner.
    m_tree->AssignImageList(Groundel::ExplorerImages(explorer));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The one-pixel border leaves room for the line that OnPaint draws around the tree.
    sizer->Add(m_tree, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
    Groundel::FollowTreeExpansionImages(*m_tree);

    // The tree's ids 342 and 341 are also the wx ids of the frame's "Segment Combinations"
    // commands (33110 and 33109 lose their top bit). The idle update of the tree's own id would
    // climb to the frame and take that command's state: a model without results would disable
    // the tree, which then ignores the mouse. The tree's state is its own, so its update ends here.
    m_tree->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {});
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) { ActivateItem(event.GetItem()); });
    m_tree->Bind(wxEVT_CONTEXT_MENU, &CExplorerPane::OnContextMenu, this);
    Bind(wxEVT_PAINT, &CExplorerPane::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_tree->SetFocus(); });
    for (const Groundel::STreeMenuEntry& entry : Groundel::TreeExpansionMenuEntries())
    {
        Bind(wxEVT_MENU, &CExplorerPane::OnTreeCommand, this, Groundel::Cmd::WxId(entry.command));
    }
}

// Defined here because destroying m_link needs the complete CDocumentLink, which the header only
// declares.
CExplorerPane::~CExplorerPane() = default;

// The same pointer returns early, which keeps the user's expansion and scroll position; changes
// inside a document come through RefreshItem instead.
void CExplorerPane::SetDocument(CGroundelDoc* doc)
{
    if (doc == m_doc)
    {
        return;
    }
    auto link = doc ? std::make_unique<CDocumentLink>(*doc) : nullptr;
    // The model moves to the new link before the assignment below destroys the old one, so it is
    // never left pointing at a dead link between the two steps.
    m_model.SetDocument(link.get());
    m_link = std::move(link);
    m_doc = doc;
    Mirror();
}

bool CExplorerPane::DocumentClosed() const
{
    // A document closed without the frame telling us must not be read again.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    // Only the pointer's value is compared, so a deleted document is not dereferenced. Without a
    // manager the document counts as still open.
    return m_doc && manager && !manager->GetDocuments().Member(m_doc);
}

void CExplorerPane::RefreshItem(int code)
{
    if (DocumentClosed())
    {
        SetDocument(nullptr);
    }
    // The model decides how much has changed: a rebuild renumbers the nodes and needs a full
    // Mirror, while a single node keeps its index and its tree item.
    const Groundel::CExplorerTree::SRefresh done = m_model.RefreshItem(code);
    if (done.kind == Groundel::CExplorerTree::SRefresh::Rebuilt)
    {
        Mirror();
    }
    else if (done.kind == Groundel::CExplorerTree::SRefresh::Leaf)
    {
        MirrorLeaf(done.node);
    }
}

wxTreeItemId CExplorerPane::ItemOfCode(int code) const
{
    const int node = m_model.NodeOfCode(code);
    return node >= 0 ? m_items.at(static_cast<std::size_t>(node)) : wxTreeItemId();
}

void CExplorerPane::Mirror()
{
    m_tree->Freeze();
    m_tree->DeleteAllItems();
    // Sized for all nodes up front, because the recursion below stores each item at its node's
    // index and not in order of visit.
    m_items.assign(m_model.Nodes().size(), wxTreeItemId());
    const wxTreeItemId root = m_tree->AddRoot(wxString());
    // A lambda cannot name itself, so it receives itself as the first argument in order to recurse
    // into the children.
    const auto add = [this](const auto& self, const wxTreeItemId& parent, int node) -> void {
        const Groundel::SExplorerNode& n = m_model.Node(node);
        const wxTreeItemId item =
            m_tree->AppendItem(parent, wxString::FromUTF8(n.text), n.image, -1, new CNodeData(node));
        // Must be stored before MirrorLeaf, which looks the item up in m_items.
        m_items[static_cast<std::size_t>(node)] = item;
        MirrorLeaf(node);
        for (int child : n.children)
        {
            self(self, item, child);
        }
        // Expanded only after the children exist, since an item without children cannot open.
        // MirrorLeaf saw the group still collapsed and gave it the closed image, so the open one
        // is set here.
        if (n.expanded)
        {
            m_tree->Expand(item);
            m_tree->SetItemImage(item, Groundel::kImageGroupOpen);
        }
    };
    for (int top : m_model.TopNodes())
    {
        add(add, root, top);
    }
    m_tree->Thaw();
    // Expanding may have scrolled the control, so the first top node is brought back into view; an
    // empty model has none.
    if (m_model.TopNodes().size() > 0)
    {
        m_tree->ScrollTo(m_items.at(static_cast<std::size_t>(m_model.TopNodes().front())));
    }
}

void CExplorerPane::MirrorLeaf(int node)
{
    const Groundel::SExplorerNode& n = m_model.Node(node);
    const wxTreeItemId item = m_items.at(static_cast<std::size_t>(node));
    m_tree->SetItemText(item, wxString::FromUTF8(n.text));
    if (n.IsGroup())
    {
        // A group's image follows the control's state, not the model's flag, because the user may
        // have opened or closed it since the last Mirror.
        m_tree->SetItemImage(item, m_tree->IsExpanded(item) ? Groundel::kImageGroupOpen : Groundel::kImageGroupClosed);
        return;
    }
    m_tree->SetItemImage(item, n.image);
    // Both colours are set explicitly, so a leaf that becomes available again loses its grey.
    m_tree->SetItemTextColour(item, n.Disabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
}

void CExplorerPane::ActivateItem(const wxTreeItemId& item)
{
    // The closed check comes before the action, because the derived handlers read the document.
    // Unlike RefreshItem, this leaves the pane's content as it is.
    if (!item.IsOk() || !m_doc || DocumentClosed())
    {
        return;
    }
    const auto* data = dynamic_cast<CNodeData*>(m_tree->GetItemData(item));
    if (data)
    {
        OnActivated(m_model.Node(data->node).data);
    }
}

void CExplorerPane::SendCommand(int command)
{
    wxWindow* frame = CommandTarget(this);
    if (!frame)
    {
        return;
    }
    const int id = Groundel::Cmd::WxId(command);
    // As from a menu: a command the frame's rule disables does not run.
    wxUpdateUIEvent update(id);
    update.SetEventObject(frame);
    // The command is dropped only if a handler answered and explicitly disabled it. With no
    // handler, or one that never called Enable, it is sent.
    if (frame->ProcessWindowEvent(update) && update.GetSetEnabled() && !update.GetEnabled())
    {
        return;
    }
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

void CExplorerPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    wxRect frame = m_tree->GetRect();
    // In a client area of 325 by 200 the tree sits at (1, 1) with size 323 by 198; inflated by one
    // it becomes (0, 0) with 325 by 200, the pane's outer edge.
    frame.Inflate(1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
}

void CExplorerPane::OnContextMenu(wxContextMenuEvent& event)
{
    // Kept in screen coordinates after the menu closes, because OnTreeCommand uses it to find the
    // item meant by the expand and collapse commands.
    m_contextPoint = event.GetPosition();
    if (m_contextPoint == wxDefaultPosition)
    {
        // From the keyboard: at the selected node, or the tree's corner.
        wxRect rect;
        const wxTreeItemId selected = m_tree->GetSelection();
        // A selected row at (20, 36) that is 18 high gives (24, 45) before conversion to the
        // screen. A row that is not visible has no rectangle and falls back to the corner.
        m_contextPoint = m_tree->ClientToScreen(selected.IsOk() && m_tree->GetBoundingRect(selected, rect, true)
                                                    ? rect.GetPosition() + wxPoint(4, rect.height / 2)
                                                    : wxPoint(4, 4));
    }
    if (m_doc)
    {
        Groundel::ShowTreeExpansionMenu(*m_tree, m_contextPoint, *this);
    }
}

void CExplorerPane::OnTreeCommand(wxCommandEvent& event)
{
    if (!m_doc)
    {
        return;
    }
    using namespace Groundel;
    const int id = event.GetId();
    if (id == Cmd::WxId(kCmdTreeExpandAll))
        TreeExpandAll(*m_tree);
    else if (id == Cmd::WxId(kCmdTreeCollapseAll))
        TreeCollapseAll(*m_tree);
    else if (id == Cmd::WxId(kCmdTreeExpandItem))
        TreeExpandItemAt(*m_tree, m_contextPoint);
    else if (id == Cmd::WxId(kCmdTreeCollapseItem))
        TreeCollapseItemAt(*m_tree, m_contextPoint);
}

// ---- the two explorers

CInputExplorer::CInputExplorer(wxWindow* parent) : CExplorerPane(parent, EExplorer::Input, 342)
{
}

void CInputExplorer::OnActivated(unsigned data)
{
    // The dereference relies on ActivateItem, which calls this only while a document is set and
    // therefore linked to the model.
    const Groundel::SExplorerAction action = Groundel::InputDoubleClick(*ShownDocument(), data);
    if (action.kind == Groundel::SExplorerAction::Command)
    {
        SendCommand(action.id);
    }
}

COutputExplorer::COutputExplorer(wxWindow* parent) : CExplorerPane(parent, EExplorer::Output, 341)
{
    SetLabel(kCaption);
}

void COutputExplorer::OnActivated(unsigned data)
{
    const Groundel::SExplorerAction action = Groundel::OutputDoubleClick(ShownDocument(), data);
    if (action.kind == Groundel::SExplorerAction::Command)
    {
        SendCommand(action.id);
    }
    else if (action.kind == Groundel::SExplorerAction::Chart && Document())
    {
        // A chart bypasses the frame's command rule and opens directly on the document, starting
        // at object 0.
        Groundel::OpenChartView(*Document(), action.id, 0);
    }
}

// The call below needs its leading colons: without them the name would resolve to this function
// and recurse. The object index travels through the document's fields, not the call, so index 3
// sets the current object to 3 and the sub-object to 0 before the view opens.
bool Groundel::OpenChartView(CGroundelDoc& doc, int code, int objectIndex)
{
    doc.m_iCurrentObject = objectIndex;
    doc.m_iCurrentSubObject = 0;
    // The charts open at the base model on their first entity.
    return ::OpenChartView(doc, code, 0);
}
