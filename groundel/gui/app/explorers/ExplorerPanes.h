#pragma once

// The two docking explorers of the main frame: a tree control that mirrors the plain explorer
// tree of the active document. A double-click sends the item's command to the main frame as
// a menu command (or opens a result chart); the frame docks them as panes 205 and 340, tells
// them the active document and passes on the refresh requests of the rest of the program.

#include "groundel/core/outputs/Explorers.h"

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

class CGroundelDoc;

class CExplorerPane : public wxPanel
{
public:
    ~CExplorerPane() override;

    // The active document; another one rebuilds the tree for it, null empties it.
    void SetDocument(CGroundelDoc* doc);
    CGroundelDoc* Document() const { return m_doc; }
    // An item code or a rebuild code; ignored while no document is shown.
    void RefreshItem(int code);

    wxTreeCtrl* Tree() const { return m_tree; }
    const Groundel::CExplorerTree& Model() const { return m_model; }
    // The tree item of a leaf, invalid when the code has none.
    wxTreeItemId ItemOfCode(int code) const;
    // What a double-click on the item does.
    void ActivateItem(const wxTreeItemId& item);

protected:
    CExplorerPane(wxWindow* parent, Groundel::EExplorer explorer, int treeId);
    // The item's double-click; `data` is the leaf's code with its disabled bit, or the group mark.
    virtual void OnActivated(unsigned data) = 0;
    // Sends a command to the main frame as the menu would, unless its update rule disables it.
    void SendCommand(int command);
    Groundel::IExplorerDocument* ShownDocument() const { return m_model.Document(); }

private:
    class CDocumentLink;

    void Mirror();
    void MirrorLeaf(int node);
    bool DocumentClosed() const;
    void OnPaint(wxPaintEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnTreeCommand(wxCommandEvent& event);

    wxTreeCtrl* m_tree = nullptr;
    Groundel::CExplorerTree m_model;
    CGroundelDoc* m_doc = nullptr;
    std::unique_ptr<CDocumentLink> m_link;
    std::vector<wxTreeItemId> m_items; // the tree item of each node of the model
    wxPoint m_contextPoint;
};

class CInputExplorer : public CExplorerPane
{
public:
    static constexpr int kPaneId = 205;
    static constexpr const char* kCaption = "Input Explorer";
    explicit CInputExplorer(wxWindow* parent);

protected:
    void OnActivated(unsigned data) override;
};

class COutputExplorer : public CExplorerPane
{
public:
    static constexpr int kPaneId = 340;
    static constexpr const char* kCaption = "Output Explorer";
    explicit COutputExplorer(wxWindow* parent);

protected:
    void OnActivated(unsigned data) override;
};

namespace Groundel
{
// Opens the result chart of an output code on one object of the document (the chart's view
// in its drop-list frame); false for a code without chart or a chart this build lacks.
bool OpenChartView(CGroundelDoc& doc, int code, int objectIndex);
} // namespace Groundel
