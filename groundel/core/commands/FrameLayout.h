#pragma once

// What the main window is made of, as data the windows are built from: the ribbon's pages,
// panels and buttons, the key bindings, the classic tool bars and their drop-down menus, the
// property panes, and the few texts that depend on the document (tool tips).
// Kept free of the toolkit so the layout can be checked without a display.

#include "groundel/core/commands/CommandTable.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Groundel
{

// A ribbon element: text ("&" marks the access key) and command id; sub-items make it a
// drop-down. Id 0 is a separator in menus. The text is the command row's label, but for the
// few places that name a command their own way (FrameLayout.cpp: kOwnTexts).
struct SRibbonItem
{
    std::string text;
    int id = 0;
    std::vector<SRibbonItem> items;
};

struct SRibbonPanel
{
    std::string name;
    std::vector<SRibbonItem> items;
};

// A page (a category); `context` is 0 for the pages always shown, else the id of the context
// category it belongs to (shown only while the view of that context is active).
struct SRibbonPage
{
    std::string name;
    int context = 0;
    std::string contextName;
    std::vector<SRibbonPanel> panels;
};

struct SRibbonLayout
{
    std::vector<int> quickAccess;
    // The application menu: the main button's id and its items (separators have id 0).
    int applicationButton = Cmd::kApplicationButton;
    std::vector<SRibbonItem> applicationMenu;
    // The File page shows the application menu as panels, one between each two separators.
    std::vector<std::string> applicationPanels = {"File", "Import", "Export", "Print", "Close"};
    std::string recentDocumentsLabel = "Recent Documents";
    // The Style drop-down on the Home page's Layout panel (the looks of StyleMenu).
    std::string styleLabel = "Style";
    std::string styleTip = "Modify the program's appearance";
    std::vector<SRibbonPage> pages;
    // The menu of the ribbon's help button.
    std::vector<SRibbonItem> helpMenu;
};

const SRibbonLayout& MainRibbon();

// Every command id the ribbon carries, depth first, once each.
std::vector<int> RibbonCommandIds(const SRibbonLayout& layout);
// The text of a command on the ribbon, without the access-key marks ("" when not on it).
std::string RibbonCommandText(const SRibbonLayout& layout, int id);
// A text as a button shows it: without the access-key marks.
std::string PlainText(std::string text);

// Tool tips of the drop-down group buttons.
std::optional<std::string> GroupButtonToolTip(int id);

// A command's prompt: the status-bar line, a line break and the short tool tip
// ("Open the Wizard\nWizard"); nothing for a command without one.
std::optional<std::string> CommandPrompt(int id);
// The two halves of a prompt; a prompt without a line break is its own tip.
std::string PromptStatusText(const std::string& prompt);
std::string PromptToolTip(const std::string& prompt);

// The commands that the layout gives no way in (no ribbon element or menu item, key, tool bar
// button or explorer item), each with the reason; every other command of the table has one.
const std::map<int, std::string>& CommandsWithoutWayIn();

// ---- key bindings, from the command table
struct SAccelerator
{
    int modifiers;
    int key; // an upper-case letter, or an ESpecialKey (CommandTable.h)
    int command;
};
const std::vector<SAccelerator>& FrameAccelerators();

// ---- the five classic tool bars (hidden at start; the ribbon carries their commands), by
// their resource numbers
inline constexpr int kStandardToolBar = 195;
inline constexpr int kGraphicalInputToolBar = 328;
inline constexpr int kPlanToolBar = 482;
inline constexpr int kGroundelToolBar = 483;
inline constexpr int k3DGraphicsToolBar = 484;
struct SClassicToolBar
{
    std::string className;
    int resource;
    int toggle;
    std::string menuText;
    std::vector<int> buttons; // 0 is a separator
};
const std::vector<SClassicToolBar>& ClassicToolBars();
// The menu a tool bar button drops down (its buttons become menu buttons), or none.
std::optional<std::vector<SRibbonItem>> ToolBarButtonMenu(int resource, int button);

// The plan tool bar's tips for the building and utility buttons, by what the plan view shows;
// nothing leaves the button's own tip.
struct SPlanShows
{
    bool specificBuildings = false, genericBuildings = false;
    bool specificUtilities = false, genericUtilities = false;
};
std::optional<std::string> PlanToolBarTip(int button, const SPlanShows& shows);

// The graphical input tool bar's tips, by the kinds the 3D view's input commands chose.
struct SInputKinds
{
    bool inputMode = false;
    int excavation = 1, displacement = 3, building = 0, utility = 0;
};
std::optional<std::string> GraphicalInputToolBarTip(int button, const SInputKinds& kinds);
// The tip of a button of tool bar `resource` (the plan or the graphical input bar) that follows
// the document; nothing leaves the button's own text.
std::optional<std::string> ClassicToolBarTip(int resource, int button, const SPlanShows& shows,
                                             const SInputKinds& kinds);

// ---- property panes: 0 Titles, 1 Units, 2 Preferences
inline constexpr int kNumPropertyPanes = 3;
unsigned PropertyPaneId(int type);
std::string PropertyPaneTitle(int type);
// The hint a pane sends to the views after an edit.
long PropertyPaneHint(int type);
// Whether an edit in the pane changes what the model file holds (titles, units) and so
// marks the document modified; preferences are the user's settings, kept apart from it.
bool PaneEditModifiesDocument(int type);

// ---- look: how a stored application look is drawn here
struct SLookStyle
{
    bool aui = false;             // the flat art of the docking library rather than the classic one
    unsigned primary = 0, secondary = 0, tertiary = 0; // colours 0xRRGGBB; all 0: the art's own
    bool operator==(const SLookStyle&) const = default;
};
SLookStyle LookStyle(int look);
// The looks the Style menu offers, with their texts.
const std::vector<SRibbonItem>& StyleMenu();

// ---- texts of frame commands
inline constexpr const char* kGridViewNoMemory = "Insufficient memory to open grid view";
inline constexpr const char* kGridViewFailed = "Failed to open grid view for output";

// The e-mail program's command for a new message to the support address (a setting); an
// address that could be read as an option or holds blanks falls back to the default.
std::vector<std::string> SupportMailCommand(const std::string& address);

// The local video index beside the help folder, or "" when the help path is too short.
std::string LocalVideoIndex(const std::string& helpFilePath);

// The entry of the ribbon's "Quick Font" list (its text and percent, 0 for "Custom") that
// shows a view's font scale: the size of that percent, else "Custom" (the last entry).
std::size_t QuickFontEntry(const std::vector<std::pair<std::string, int>>& sizes, int percent);

} // namespace Groundel

namespace Groundel
{
// ---- the main window's place on the screen, kept in the settings as "x,y,width,height,max"
struct SWindowPlacement
{
    int x = 0, y = 0, width = 0, height = 0;
    bool maximised = false;
    bool operator==(const SWindowPlacement&) const = default;
};
// Nothing for text that is not a placement or one too small to use (the default stands then).
std::optional<SWindowPlacement> ParseWindowPlacement(const std::string& text);
std::string FormatWindowPlacement(const SWindowPlacement& placement);
} // namespace Groundel
