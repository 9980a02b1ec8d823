#pragma once

// The MDI child frame of a chart or report: a drop-list tool bar above the view. The view says
// what the lists hold and whether a choice is acceptable; the frame fills the bar, passes the
// user's choices on and puts rejected lists back to their last accepted entries.

#include "pellar/core/droplist/DroplistModel.h"
#include "tvwin/TabChildFrame.h"
#include "pellar/gui/droplist/ToolBarMultiDroplist.h"

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>

#include <memory>

using CFrameMultiDroplistBase = Tarvex::TvWin::CDocTabFrame;

class CFrameMultiDroplist : public CFrameMultiDroplistBase
{
public:
    CFrameMultiDroplist(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent,
                        const wxString& title = wxString());
    ~CFrameMultiDroplist() override;

    // Creates the tool bar's window (the frame's second creation step, once the derived
    // frame can answer CreateToolBarMultiDroplist); false when it cannot be made.
    bool CreateBar();
    // The view's window goes below the tool bar.
    void SetViewWindow(wxWindow* window);

    virtual void Initialise(const wxString& title, double percentage);
    void SetTitle(const wxString& title) override;
    void OnUpdateFrameTitle(bool addToTitle = true);
    const wxString& GetFrameTitle() const { return m_strTitle; }

    void ShowToolbar(bool show) { m_iPaneState = show ? 1 : 0; }
    int GetPaneState() const { return m_iPaneState; }
    void SetPaneState(int state) { m_iPaneState = state; }

    CToolBarMultiDroplist* GetToolBarMultiDroplist() const { return m_pToolBar; }
    const std::vector<int>& AcceptedSelections() const;

    // Reads the lists and passes them to the view (views call it after the model changed).
    void OnDroplist();
    // "+" and "-" of the zero-based set, and "...".
    void OnPlus(int set);
    void OnMinus(int set);
    void OnDots(int set);

    // The view of this frame that answers the drop-list contract, or null.
    Pellar::IDroplistView* DroplistView() const;

protected:
    virtual CToolBarMultiDroplist* CreateToolBarMultiDroplist();
    void OnSelectionChanged(std::vector<int>& selections);
    // Fills the bar from the view; false when the view rejected its first selections.
    bool InitialiseBar(const wxString& title, double percentage);

private:
    void OnSizeEvent(wxSizeEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnTool(wxCommandEvent& event);

    int m_iPaneState = 1;
    CToolBarMultiDroplist* m_pToolBar = nullptr; // a child window: destroyed with the frame
    std::unique_ptr<Pellar::CDroplistController> m_controller;
    wxString m_strTitle;
    wxWindow* m_viewWindow = nullptr;
};

class CFrameMultiDroplistEx : public CFrameMultiDroplist
{
public:
    using CFrameMultiDroplist::CFrameMultiDroplist;

protected:
    CToolBarMultiDroplist* CreateToolBarMultiDroplist() override { return new CToolBarMultiDroplistEx; }
};

// Whether a size change lays the tool bar out again: not for a minimised frame, nor for an
// extent of 0.
inline bool DroplistFrameRelayout(bool minimised, int width, int height)
{
    return !minimised && width > 0 && height > 0;
}
