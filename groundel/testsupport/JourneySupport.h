#pragma once

// What the journey tests need beyond the shared window-test support: a user's mouse and
// keyboard (real X events through wxUIActionSimulator, so they pass through GTK, the focus and
// the controls' own handlers exactly as a person's would), a watch on wx assertions, and a
// count of the menus that opened.

#include "GuiTestSupport.h"

#include "groundel/core/outputs/TemplateTable.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CExplorerPane;

namespace GroundelJourney
{

// Every wx assertion while a journey runs: recorded and reported as a failure of the test that
// raised it (a user would have seen a box). Installed for the length of a test.
class CAssertionWatch
{
public:
    CAssertionWatch();
    ~CAssertionWatch();
    CAssertionWatch(const CAssertionWatch&) = delete;
    CAssertionWatch& operator=(const CAssertionWatch&) = delete;

    // Puts the watch back in place when something installed another handler meanwhile (the
    // program's start-up may).
    void Renew();
    // The assertions raised since the watch began.
    static std::vector<std::string> Raised();

private:
    wxAssertHandler_t m_previous = nullptr;
};

// Saves the whole screen, popups included, to <build>/screenshots/<name>.
void SaveScreen(const std::string& name);

// The menus the screen shows now: the toolkit's popup windows that hold a menu, whoever
// opened them (the program or the toolkit itself).
int MenusOnScreen();

// Counts the menus that open (a context menu is a wxEVT_MENU_OPEN of a popup menu).
class CMenuWatch : public wxEventFilter
{
public:
    CMenuWatch();
    ~CMenuWatch() override;
    int FilterEvent(wxEvent& event) override;
    int Opened() const { return m_opened; }

private:
    int m_opened = 0;
};

// The user at the keyboard and the mouse. Each gesture is followed by a short pump, so that
// the X server's events reach the program before the next one.
class CUser
{
public:
    void MoveTo(wxWindow* window, wxPoint client);
    void Click(wxWindow* window, wxPoint client, int button = wxMOUSE_BTN_LEFT);
    void ClickCentre(wxWindow* window, int button = wxMOUSE_BTN_LEFT);
    void DoubleClick(wxWindow* window, wxPoint client);
    void Type(const std::string& text);
    void Press(int key, int modifiers = wxMOD_NONE);
    // Clicks into an edit box, selects all it holds and types the text over it.
    void Retype(wxWindow* box, const std::string& text);
    // The window of a grid cell and the cell's centre in it, the cell scrolled into view.
    static std::pair<wxWindow*, wxPoint> CellCentre(wxGrid* grid, int row, int col);
    // Clicks a grid cell (row and column of the grid, header rows counted).
    void ClickCell(wxGrid* grid, int row, int col, int button = wxMOUSE_BTN_LEFT);
    // What a right click brought up: the program's menus that opened, the most menus on the
    // screen at once (the toolkit's own included), and those still open after Escape.
    struct SContextMenus
    {
        int opened = 0;
        int onScreen = 0;
        int left = 0;
    };
    // Right-clicks at a point of a window and, once a menu is up, saves a picture of the window
    // (`picture`, when given) and closes the menu with Escape.
    SContextMenus RightClickAndDismiss(wxWindow* window, wxPoint client, const std::string& picture = {});

private:
    wxUIActionSimulator m_sim;
};

// The base of every journey: it watches for wx assertions from its start to its end. The
// program's start-up may install a handler of its own, so a journey calls Watch() once the
// program is up to put ours back on top.
class CJourneyTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void Watch() { m_asserts->Renew(); }

private:
    std::unique_ptr<CAssertionWatch> m_asserts;
};

// The document's open view of a class (its slot in the view registry), or null.
template <class View> View* ViewOf(CGroundelDoc* doc, const char* viewClass)
{
    return doc ? dynamic_cast<View*>(doc->Views().FindSlot(Groundel::SlotOfView(viewClass))) : nullptr;
}

// A journey whose questions are answered by a script: Begin() gives the started program's
// document, the script in place and the frame sized to show the ribbon whole; null when the
// program did not start.
class CScriptedJourneyTest : public CJourneyTest
{
protected:
    void TearDown() override;
    CGroundelDoc* Begin(GroundelGuiTest::CProgramSession& session);

    Tarvex::TvWin::CScriptedPrompts m_prompts;
    std::unique_ptr<Tarvex::TvWin::CPromptScope> m_scope;
};

// The middle of a tree node's text, the node scrolled into view; wxDefaultPosition when the
// tree shows no text for it.
wxPoint TreeItemCentre(wxTreeCtrl* tree, const wxTreeItemId& item);

// A point of the node's row where the tree's own hit test reports `part` (a wxTREE_HITTEST_
// flag, such as the check box's ONITEMSTATEICON), the node scrolled into view;
// wxDefaultPosition when there is none.
wxPoint TreeItemPart(wxTreeCtrl* tree, const wxTreeItemId& item, int part);

// The children of a tree node, in order.
std::vector<wxTreeItemId> TreeChildren(wxTreeCtrl* tree, const wxTreeItemId& node);

// Double-clicks an explorer leaf (by its item code) with the mouse, as a user opens a view.
void DoubleClickExplorerItem(CUser& user, CExplorerPane* pane, int code);

// Analyse from the ribbon, wait for the run to end well, then OK with the mouse. `beforeOk`
// runs while the finished analysis window is still up (a picture of it, say).
void AnalyseAndClickOk(GroundelGuiTest::CProgramSession& session, CUser& user,
                       const std::function<void()>& beforeOk = {});

// A window's picture, repainted first, as <build>/screenshots/<name>.png.
void Snap(wxWindow* window, const std::string& name);

} // namespace GroundelJourney
