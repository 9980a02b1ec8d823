#pragma once

// The main frame: tabbed MDI on wxAUI, the File and Help menus, dropped files, and the 70
// template slots through which the rest of the program opens views of the document.

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

class CGroundelDoc;

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase
{
public:
    explicit CMainFrame(wxDocManager* manager);

    // The document of the active tab, or null.
    CGroundelDoc* ActiveDocument() const;
    // Opens the view of a template slot (1 to 70) for the active document; false when the
    // slot has no view in this build (slot 1 always has one).
    bool OpenSlot(int slot);
    // Opens the result chart of an output code (103 to 149) for the active document at `stage`
    // on the first entity; false when there is no document or the code has no chart.
    bool OpenChartView(int code, int stage);
    // "<file> - Tarvex Groundel 20.2", or the program's name without a document.
    void RefreshTitle();

private:
    void BuildMenus();
    void OnCommand(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnUpdateNeedsDocument(wxUpdateUIEvent& event);
    void OnIdleTitle(wxIdleEvent& event);
    void OnAnalyse(CGroundelDoc& doc);
};
