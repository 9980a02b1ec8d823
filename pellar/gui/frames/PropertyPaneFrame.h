#pragma once

// The main window's base: an MDI frame that keeps a few property panes (titles, units,
// preferences...) docked at its right edge as one tabbed group, creates them on demand,
// remembers their order, and places the child frames beside them. The derived frame says how
// many pane types there are and how to make each.

#include "pellar/core/frames/PaneOrder.h"
#include "tvwin/PaneModifyProperties.h"

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>

#include <map>
#include <memory>

using CPropertyPaneFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CPropertyPaneFrame : public CPropertyPaneFrameBase, private Pellar::IPaneWindows
{
public:
    CPropertyPaneFrame();
    ~CPropertyPaneFrame() override;

    // After Create: the pane layout manager and one position per pane type.
    void InitialisePanes();
    void EnableDockingPanes();
    void EnablePaneDocking() { EnableDockingPanes(); }

    // Creates a pane window of its own (not one of the property panes) and docks it on the
    // side given (wxAUI_DOCK_*).
    bool CreateAndDockPane(wxWindow* pane, const wxString& caption, unsigned id, int direction);

    virtual void ShowAllDockingPanes(bool show);
    // Docks the property panes that have windows as one tabbed group at the right edge.
    void PositionPanes();
    void ClosePaneAndUpdatePaneOrder(int position);
    virtual void OnDataPropertyPaneItem(int type);
    virtual void RepositionViews();
    void RepositionFrame(wxWindow* child, int state);
    // The client area the panes leave for the child frames, at the origin.
    wxRect GetUsableClientRect() const;
    void UpdateDockingPanes(long hint);
    void DeletePropertyPanes();
    void ClosePropertyPanes();
    int PaneIndex(int type) const;
    int NumDocInstances() const;

    // The type's pane, or null while it has no object.
    Tarvex::CPaneModifyProperties* Pane(int type) const;
    // The tabbed group the panes dock in.
    wxAuiNotebook* PaneGroup() const { return m_group; }
    wxAuiManager& DockManager() { return m_manager; }

    virtual void SetFramePaneState(wxWindow* child, int state) = 0;
    // The pane state a child frame carries (0 when it carries none).
    virtual int GetFramePaneState(wxWindow* child) const;
    virtual unsigned PaneID(int type) const = 0;
    virtual Tarvex::CPaneModifyProperties* CreatePaneProperties(int type) = 0;
    virtual wxString PaneTitle(int type) const = 0;
    virtual int NumPanes() const = 0;

private:
    // The pane windows, for the order.
    void CreatePaneObject(int type) override;
    bool HasWindow(int type) const override;
    bool IsShown(int type) const override;
    bool CreatePaneWindow(int type) override;
    void UndockAll() override;
    void DestroyPaneWindow(int type) override;
    void ShowPane(int type) override;
    void PositionPanes(const std::vector<int>& order) override;

    void OnPageClose(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    // The group's caption names the pane in front.
    void FollowSelectedPane();

    wxAuiManager m_manager;
    wxAuiNotebook* m_group = nullptr;
    std::unique_ptr<Pellar::CPaneOrder> m_order;
    std::map<int, Tarvex::CPaneModifyProperties*> m_panes; // by type
};

// A docking dialog pane whose creation takes a default size.
class CPaneDialogPlus : public wxPanel
{
public:
    CPaneDialogPlus() = default;
    ~CPaneDialogPlus() override = default;

    bool Create(const wxString& caption, wxWindow* parent, bool hasGripper, unsigned templateId, long style,
                unsigned id, const wxSize& defaultSize);
};
