#pragma once

// The main frame: tabbed MDI on wxAUI under a ribbon, docked explorers and property panes, the
// status bar, hidden classic tool bars, the timed backup, the visual style kept in the
// settings, and the commands the frame itself answers. The 70 template slots through which
// the rest of the program opens views of the document are reached through OpenSlot.

#include "groundel/core/program/AppServices.h"
#include "groundel/core/commands/CommandRules.h"
#include "groundel/core/ids/Commands.h"
#include "pellar/gui/frames/PropertyPaneFrame.h"

#include <wx/timer.h>

#include <array>
#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <string>
#include <unordered_map>

class CGroundelDoc;
class CTvtViewGridGeo;
class CInputExplorer;
class COutputExplorer;
class wxAuiToolBar;
class wxMenu;
class CMainRibbonBar;
class wxRibbonBar;
class wxRibbonButtonBarEvent;
class wxUpdateUIEvent;
namespace Tarvex
{
class CFontComboBoxButton;
}

namespace Groundel
{
// The view class each table or form command opens (its command id, not yet a wx id).
const std::map<int, const char*>& ViewCommands();
struct SRibbonItem;
}

class CMainFrame : public CPropertyPaneFrame, public Groundel::IMainWindow
{
public:
    static constexpr int kBackupTimer = 48910;
    static constexpr int kLockKeysTimer = 48911;
    // How often the lock keys are read while no key reaches the frame (one pressed in a
    // dialog or another program shows within that).
    static constexpr int kLockKeysInterval = 1000;
    static constexpr int kQuickLockInterval = 100;
    static constexpr int kQuickLockReads = 20;

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;
    // The window's own, not the panes' of the base.
    using CPropertyPaneFrameBase::IsShown;

    // The document of the active tab, or null.
    CGroundelDoc* ActiveDocument() const;
    // The active document, unless it is still being opened: what the title and explorers show.
    CGroundelDoc* ShownDocument() const;
    // Opens the view of a template slot (1 to 70) for the active document; false when the
    // slot has no view in this build (slot 1 always has one).
    bool OpenSlot(int slot);
    // Opens the view of a view class for the active document; false when it has no window yet.
    bool OpenView(const char* viewClass);
    // Opens the result chart of an output code (103 to 149) for the active document at `stage`
    // on the first entity; false when there is no document or the code has no chart.
    bool OpenChartView(int code, int stage);
    // The grid form of the text output ("Grid Output") for the active document, or null (the
    // reason shown) when there is none or it cannot be opened.
    CTvtViewGridGeo* OpenGridOutputView();
    // "<file> - Tarvex Groundel 20.2", or the program's name without a document.
    void RefreshTitle();

    // ---- look: ids Cmd::kLookPlain to Cmd::kLookWindows10, kept in the settings ("ApplicationLook")
    void SetApplicationLook(int look);
    int ApplicationLook() const { return m_look; }

    // ---- ribbon
    wxRibbonBar* Ribbon() const;
    CMainRibbonBar* MainRibbon() const { return m_ribbon; }
    // Shows or hides the pages of a context category (Cmd::kView3DContext, Cmd::kView2DContext);
    // a shown context becomes the active page. The frame shows the one the view in front wants.
    void ShowContextCategory(int context, bool show);
    bool ContextCategoryShown(int context) const;
    // The "Quick Font" list shows the font scale of the active view that has one (percent).
    // The Groundel tool bar's font-size list shows it too.
    void SelectQuickFont(int percent) override;
    Tarvex::CFontComboBoxButton* ToolBarFontList() const { return m_fontList; }
    int QuickFontPercent() const { return m_quickFontPercent; }

    // ---- panes, tool bars and explorers
    wxAuiToolBar* ClassicToolBar(int toggle) const;
    void ToggleClassicToolBar(int toggle);
    bool ClassicToolBarShown(int toggle) const;
    // Rebuilds the property panes' grids, e.g. when an analysis starts or ends (editing follows
    // the running flag), and passes a document's hint on to them.
    void RenewPropertyPanes();
    void OnDocumentHint(CGroundelDoc& doc, long hint);

    // ---- explorers (panes 205 and 340), which follow the active document
    CInputExplorer* InputExplorer() const { return m_inputExplorer; }
    COutputExplorer* OutputExplorer() const { return m_outputExplorer; }
    bool ExplorerShown(int paneId) const;
    // A document asks its explorer items to be refreshed (only the active one is shown).
    void RefreshInputExplorer(CGroundelDoc& doc, int item);
    void RefreshOutputExplorer(CGroundelDoc& doc, int code);

    // ---- status bar
    // Reads the Caps, Num and Scroll Lock states; the X server by default. Each reading is a
    // round trip to the server, so it happens on key presses and a slow timer, not on idle.
    using LockKeyReader = std::function<std::array<bool, 3>()>;
    void SetLockKeyReader(LockKeyReader reader) { m_lockKeyReader = std::move(reader); }
    // The CAPS, NUM and SCRL fields follow the lock keys.
    void RefreshLockIndicators();

    // ---- timed backup
    bool BackupTimerRunning() const { return m_backupTimer.IsRunning(); }
    // What a tick of the backup timer does: the active document's automatic backup, unless
    // it holds results.
    void OnBackupTick();

    // ---- frame commands that tests drive
    // The rule state of a command id on the active document.
    void ApplyCommandRule(int command, wxUpdateUIEvent& event);
    // Whether the frame itself (or the application through it) answers a command id.
    bool HandlesCommand(int command) const;

    // CPropertyPaneFrame
    void SetFramePaneState(wxWindow* child, int state) override;
    int GetFramePaneState(wxWindow* child) const override;
    unsigned PaneID(int type) const override;
    Tarvex::CPaneModifyProperties* CreatePaneProperties(int type) override;
    wxString PaneTitle(int type) const override;
    int NumPanes() const override;
    void RepositionViews() override;

    // Groundel::IMainWindow: what the windows below the frame may ask of it (the explorer
    // refreshes, the document hint, the context categories, the quick font and the grid
    // output above are its too).
    std::string StatusShown() const override;
    void ShowStatus(const std::string& text) override;
    void ShowAndRaise() override;

private:
    void BuildRibbon();
    void BuildStatusBar();
    void BuildAccelerators();
    void BuildClassicToolBars();
    void AddFontList(wxAuiToolBar& bar);
    void BuildExplorers();
    void BindCommands();
    void RestorePlacement();
    void SavePlacement();
    void StartBackupTimer();
    wxMenu* MakeMenu(const std::vector<Groundel::SRibbonItem>& items);
    bool ShowsCheck(int wxId);
    void PopupRecentFiles(wxRibbonButtonBarEvent& event);
    // `dropdowns`: the menus of the ribbon's drop-down buttons, by the wx id of the button.
    void OnRibbonDropdown(wxRibbonButtonBarEvent& event,
                          const std::map<int, std::vector<Groundel::SRibbonItem>>& dropdowns);
    void PopupHelpMenu();

    // The frame's and the application's handlers by command id; the command table says which
    // commands exist, and those without a handler here go to the view in front.
    void RegisterHandlers();
    void OnCommand(int command, wxCommandEvent& event);
    void OnCommandUpdate(int command, wxUpdateUIEvent& event);
    // The rule state within an update pass, from the facts read once for the pass.
    void ApplyPassRule(int command, wxUpdateUIEvent& event);
    // Menus, tool bars, the ribbon and the frame's own probes; not a window that shares an id.
    bool IsCommandSource(const wxObject* source) const;
    // The context pages and the Quick Font list follow the view in front.
    void FollowActiveView();
    void ToggleBothExplorers();
    void ToggleExplorer(int paneId);
    void OpenHelp();
    void OnRecentFile(wxCommandEvent& event);
    void OnIdleTitle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAnalyse(CGroundelDoc& doc);
    void OnRevertToBackup(CGroundelDoc& doc);
    // File > Export > Export Tabular Output: the text output exports itself; the active one,
    // else one open for the document, else the report of the whole model, opened first.
    void OnExportTabularOutput(CGroundelDoc& doc);
    void OnPositionChild(int position);
    void OnHelpF1();
    // F6 and Shift+F6: the focus to the next or previous of the tab in front and the shown
    // explorers.
    void FocusNextPane(bool forward);
    // Keys reach the frame's accelerators only from a window that has the focus: once the last
    // tab has gone, the input explorer (or the frame) takes it.
    void FocusWithoutTabs();

    CMainRibbonBar* m_ribbon = nullptr;
    int m_quickFontPercent = 100;
    Tarvex::CFontComboBoxButton* m_fontList = nullptr;
    CInputExplorer* m_inputExplorer = nullptr;
    COutputExplorer* m_outputExplorer = nullptr;
    std::array<wxAuiToolBar*, 5> m_toolBars{};
    wxTimer m_backupTimer;
    wxTimer m_lockKeysTimer;
    LockKeyReader m_lockKeyReader;
    // Quick readings left after a lock key.
    int m_quickLockReads = 0;
    int m_look = Groundel::Cmd::kLookVS2008;
    std::unordered_map<int, std::function<void(CGroundelDoc*)>> m_handlers;
    // The active model's facts for the update pass under way (see ApplyCommandRule).
    std::optional<Groundel::SFrameFacts> m_modelFacts;
    CGroundelDoc* m_modelFactsDoc = nullptr;
    // The document the property panes were last filled from.
    CGroundelDoc* m_paneDocument = nullptr;
};
