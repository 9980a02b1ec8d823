/*
 * Shows one of two explorer trees in a native tree control and turns a double-click on a node into
 * a frame command or a chart view. The pane's model builds the nodes from the document, which it
 * reads through a small link object, and the pane copies them into the control. Each tree item
 * carries its node's index, and m_items leads from that index back to the item, so the two must be
 * rebuilt together. Activation goes through the pane to the derived explorer, which picks the
 * action. Pictures are drawn in code and ordered to suit the image numbers held by the nodes.
 */
#include "groundel/app/explorers/Explorers.h"
#include "groundel/charts/ViewGroundelResultsChart.h"

#include "groundel/app/CommandIds.h"
#include "groundel/app/core/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/app/GroundelDoc.h"
#include "groundel/app/core/IconColours.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/app/explorers/TreeExpansion.h"
#include "groundel/report/core/ResultsReport.h"
#include "tvwin/ModelDoc.h"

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
    // Keeps only a reference, so the link is usable only as long as the document lives;
    // RefreshItem drops it once the document has left the document manager's list.
    explicit CDocumentLink(CGroundelDoc& doc) : m_doc(doc) {}
    const GroundelData& Data() const override { return m_doc.Data(); }
    bool AnalysisRunning() const override { return m_doc.AnalysisRunning(); }
    int TextOutputRows(int code) const override
    {
        Groundel::IApplication* app = Groundel::Application();
        // The source points into the document and is used for this one count; without an
        // application object its preferences pointer is null.
        const Groundel::Report::SReportSource source{&m_doc.Data(), &m_doc.Files().m_units, &m_doc.Files().m_history,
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
// The key colour that Picture masks out: a drawing that used it would get holes. The mask is made
// after the colour reduction, so the colour has to come through that step unchanged.
const wxColour kTransparent(255, 0, 255);

// Ties a tree item to its node in the model. The index holds only until the model is rebuilt,
// after which Mirror replaces all items; the tree control owns and deletes this object.
class CNodeData : public wxTreeItemData
{
public:
    explicit CNodeData(int node) : node(node) {}
    int node;
};

// 16 x 16 pictures on the transparent colour, drawn so that no image file can go missing.
template <class Draw>
wxBitmap Picture(Draw draw)
{
    wxBitmap bitmap(16, 16, 24);
    {
        // The inner scope destroys the device context before the bitmap is read or masked, because
        // a bitmap must not be used elsewhere while it is selected into one.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kTransparent));
        dc.Clear();
        draw(dc);
    }
    if (!Groundel::HighColourIcons())
    {
        wxImage image = bitmap.ConvertToImage();
        // Works in place on the image's RGB bytes. The count is in pixels, not bytes: 16 x 16
        // gives 256 for a buffer of 768 bytes.
        Groundel::ReduceToFourBitColours(image.GetData(),
                                         static_cast<std::size_t>(image.GetWidth()) * image.GetHeight());
        bitmap = wxBitmap(image, 24);
    }
    bitmap.SetMask(new wxMask(bitmap, kTransparent));
    return bitmap;
}

void Folder(wxDC& dc, bool open)
{
    dc.SetPen(wxPen(wxColour(150, 110, 30)));
    dc.SetBrush(wxBrush(wxColour(230, 180, 60)));
    dc.DrawRectangle(1, 2, 6, 3);
    dc.DrawRectangle(1, 4, 14, 10);
    if (open)
    {
        dc.SetBrush(wxBrush(wxColour(255, 226, 130)));
        const wxPoint flap[] = {{4, 7}, {15, 7}, {13, 13}, {1, 13}};
        dc.DrawPolygon(4, flap);
    }
}

// Lines are two pixels apart from y = 4, so a count of 5 draws at 4, 6, 8, 10 and 12. A sixth
// would land on the sheet's bottom edge at 14.
void Page(wxDC& dc, const wxColour& lines, int count)
{
    dc.SetPen(wxPen(wxColour(110, 110, 110)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(3, 1, 10, 14);
    dc.SetPen(wxPen(lines));
    for (int i = 0; i < count; ++i)
    {
        dc.DrawLine(5, 4 + 2 * i, 11, 4 + 2 * i);
    }
}

// The order of the Add calls fixes the image numbers: 0 and 1 are the closed and open folder, 2 to
// 4 depend on the explorer. Nodes pass their image number straight to the control, so a picture
// inserted in between would shift the others. The caller receives ownership of the new list.
wxImageList* Images(EExplorer explorer)
{
    auto* images = new wxImageList(16, 16, true, 5);
    images->Add(Picture([](wxDC& dc) { Folder(dc, false); }));
    images->Add(Picture([](wxDC& dc) { Folder(dc, true); }));
    if (explorer == EExplorer::Input)
    {
        images->Add(Picture([](wxDC& dc) { Page(dc, wxColour(200, 200, 200), 0); }));
        images->Add(Picture([](wxDC& dc) { Page(dc, wxColour(30, 90, 200), 5); }));
        images->Add(Picture([](wxDC& dc) {
            // a pencil over a sheet: drawing on the model
            Page(dc, wxColour(200, 200, 200), 0);
            dc.SetPen(wxPen(wxColour(200, 120, 20), 3));
            dc.DrawLine(13, 3, 5, 11);
            dc.SetPen(wxPen(wxColour(60, 60, 60), 2));
            dc.DrawLine(5, 11, 3, 13);
        }));
    }
    else
    {
        images->Add(Picture([](wxDC& dc) { Page(dc, wxColour(90, 90, 90), 5); }));
        images->Add(Picture([](wxDC& dc) {
            // a framed landscape: the plan and 3D views
            dc.SetPen(wxPen(wxColour(60, 60, 60)));
            dc.SetBrush(wxBrush(wxColour(170, 210, 245)));
            dc.DrawRectangle(1, 2, 14, 12);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(70, 150, 70)));
            const wxPoint hill[] = {{2, 13}, {7, 6}, {10, 10}, {12, 8}, {14, 13}};
            dc.DrawPolygon(5, hill);
        }));
        images->Add(Picture([](wxDC& dc) {
            // a bar chart: the result charts
            dc.SetPen(wxPen(wxColour(60, 60, 60)));
            dc.DrawLine(2, 1, 2, 14);
            dc.DrawLine(2, 14, 15, 14);
            const wxColour bars[] = {{40, 100, 210}, {60, 170, 60}, {210, 60, 50}};
            const int heights[] = {6, 11, 8};
            for (int i = 0; i < 3; ++i)
            {
                dc.SetBrush(wxBrush(bars[i]));
                // Bars start at x = 4, 8 and 12 and stand on the axis at y = 14: a height of 11
                // puts the top at y = 3.
                dc.DrawRectangle(4 + 4 * i, 14 - heights[i], 3, heights[i]);
            }
        }));
    }
    return images;
}

// The main frame: the top-level window, or the owner of a floating pane's frame.
wxWindow* CommandTarget(wxWindow* pane)
{
    wxWindow* top = wxGetTopLevelParent(pane);
    // While the pane floats, its top-level window is the floating frame, which is not the one that
    // handles the commands; that frame's parent leads back to the main frame.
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
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_tree = new wxTreeCtrl(this, treeId, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
    // The control takes ownership of the list here, so nothing else may delete it.
    m_tree->AssignImageList(Images(explorer));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The one-pixel border leaves room for the outline that OnPaint draws around the tree.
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
    // The context menu is shown with this pane as its command handler, so its entries are bound
    // here and not on the frame.
    for (const Groundel::STreeMenuEntry& entry : Groundel::TreeExpansionMenuEntries())
    {
        Bind(wxEVT_MENU, &CExplorerPane::OnTreeCommand, this, Groundel::Cmd::WxId(entry.command));
    }
}

// Defaulted here, below the definition of CDocumentLink, since a smart pointer can delete the link
// only where its type is complete.
CExplorerPane::~CExplorerPane() = default;

void CExplorerPane::SetDocument(CGroundelDoc* doc)
{
    if (doc == m_doc)
    {
        return;
    }
    auto link = doc ? std::make_unique<CDocumentLink>(*doc) : nullptr;
    // The model must switch to the new link before the assignment to m_link destroys the old one,
    // or it would be left with a dangling pointer. A null document gives the model a null link,
    // and Mirror then shows what the model holds without one.
    m_model.SetDocument(link.get());
    m_link = std::move(link);
    m_doc = doc;
    Mirror();
}

bool CExplorerPane::DocumentClosed() const
{
    // A document closed without the frame telling us must not be read again.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    // Only the pointer value is compared, so this works even when the document is already deleted.
    // With no document set, or no manager, the answer is false.
    return m_doc && manager && !manager->GetDocuments().Member(m_doc);
}

void CExplorerPane::RefreshItem(int code)
{
    // This check comes before the model refreshes, because the model would read the document
    // through the link.
    if (DocumentClosed())
    {
        SetDocument(nullptr);
    }
    const Groundel::CExplorerTree::SRefresh done = m_model.RefreshItem(code);
    // A rebuild can renumber the nodes, so the whole control is filled again; a leaf change
    // touches one item and keeps expansion, selection and scroll position. For other outcomes the
    // control stays as it is.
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
    // A code without a node gives a negative index, answered with an invalid item that callers
    // must test with IsOk.
    return node >= 0 ? m_items.at(static_cast<std::size_t>(node)) : wxTreeItemId();
}

void CExplorerPane::Mirror()
{
    m_tree->Freeze();
    m_tree->DeleteAllItems();
    // Sized up front so that each item can be stored under its node's index, whatever order the
    // tree is walked in.
    m_items.assign(m_model.Nodes().size(), wxTreeItemId());
    const wxTreeItemId root = m_tree->AddRoot(wxString());
    // A lambda cannot name itself, so it receives itself as the first argument in order to recurse
    // into the children.
    const auto add = [this](const auto& self, const wxTreeItemId& parent, int node) -> void {
        const Groundel::SExplorerNode& n = m_model.Node(node);
        const wxTreeItemId item =
            m_tree->AppendItem(parent, wxString::FromUTF8(n.text), n.image, -1, new CNodeData(node));
        m_items[static_cast<std::size_t>(node)] = item;
        // Needs the entry in m_items stored just before. A group gets the closed folder here, as
        // it is not expanded yet.
        MirrorLeaf(node);
        for (int child : n.children)
        {
            self(self, item, child);
        }
        // Expansion waits until the children are in, since an item without children cannot be
        // expanded.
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
    // Groups take their picture from the control's current state, not from the node, so one the
    // user has opened keeps its open folder. They return before the colouring, which applies to
    // leaves only.
    if (n.IsGroup())
    {
        m_tree->SetItemImage(item, m_tree->IsExpanded(item) ? Groundel::kImageGroupOpen : Groundel::kImageGroupClosed);
        return;
    }
    m_tree->SetItemImage(item, n.image);
    m_tree->SetItemTextColour(item, n.Disabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
}

void CExplorerPane::ActivateItem(const wxTreeItemId& item)
{
    // A stale document is turned away here because the derived OnActivated reads it.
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
    // Only a handler that explicitly disables the command stops it. If nobody answers the update
    // event, or the answer leaves the enabled state alone, the command still runs.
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
    // Grows the rectangle into the sizer's border: a tree at (1, 1) of 323 x 198 gives an outline
    // at (0, 0) of 325 x 200.
    frame.Inflate(1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
}

void CExplorerPane::OnContextMenu(wxContextMenuEvent& event)
{
    // Kept in screen coordinates as a member, because OnTreeCommand needs the point later to find
    // the item that was clicked.
    m_contextPoint = event.GetPosition();
    if (m_contextPoint == wxDefaultPosition)
    {
        // From the keyboard: at the selected node, or the tree's corner.
        wxRect rect;
        const wxTreeItemId selected = m_tree->GetSelection();
        // GetBoundingRect fails for an item that is not visible, and the corner is used then as
        // well. Otherwise the point lies 4 pixels into the label at half its height, so it hits
        // the selected item.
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
    // The dereference relies on ActivateItem, which returns early when the pane has no document.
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
        Groundel::OpenChartView(*Document(), action.id, 0);
    }
}

// Each call builds a new list, which the caller must own or hand to a control.
wxImageList* Groundel::OutputExplorerImages()
{
    return Images(EExplorer::Output);
}

// Stores the object choice in the document before the view opens. The leading :: on the final call
// matters: without it the name would find this function again and recurse without end.
bool Groundel::OpenChartView(CGroundelDoc& doc, int code, int objectIndex)
{
    doc.m_iCurrentObject = objectIndex;
    doc.m_iCurrentSubObject = 0;
    // The charts open at the base model on their first entity.
    return ::OpenChartView(doc, code, 0);
}
