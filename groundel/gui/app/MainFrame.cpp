// The main frame's making, the views it opens for the active document, its title and the file
// history. Its other concerns are beside it: MainFrameRibbon.cpp (the ribbon and its menus),
// MainFrameToolBars.cpp (status bar, keys, classic tool bars), MainFramePanes.cpp (explorers and
// property panes), MainFrameCommands.cpp (update rules, dispatch, handlers) and
// MainFrameWindow.cpp (look, placement on the screen, timed backup).
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/MainFrameParts.h"
#include "tvwin/WxPrompts.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/commands/FrameRules.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "support/registry/Settings.h"

#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/sizer.h>

namespace
{
using Groundel::Cmd::WxId;
using Groundel::FrameParts::kLookEntry;
using Groundel::FrameParts::kSettings;

class CDropTarget : public wxFileDropTarget
{
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        for (const wxString& file : files)
        {
            wxGetApp().OpenDocumentFile(file.utf8_string());
        }
        return true;
    }
};
} // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : m_backupTimer(this, kBackupTimer), m_lockKeysTimer(this, kLockKeysTimer),
      m_lockKeyReader([] { return std::array<bool, 3>{wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_NUMLOCK),
                                                       wxGetKeyState(WXK_SCROLL)}; })
{
    Create(manager, nullptr, wxID_ANY, Groundel::DocumentTexts::kAppTitle, wxDefaultPosition, wxSize(1100, 720));
    SetMinSize(FromDIP(wxSize(640, 420)));
    // Every ribbon button asks its rule on each update pass, and a rule reads the model: a few
    // passes a second keep the buttons current without reading the model on every idle.
    wxUpdateUIEvent::SetUpdateInterval(150);
    RestorePlacement();
    // Tabs: a close button on the active one, a list of all at the right.
    if (wxAuiNotebook* tabs = GetNotebook())
    {
        tabs->SetWindowStyleFlag(wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                 wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    }
    InitialisePanes();
    BuildRibbon();
    BuildStatusBar();
    BuildClassicToolBars();
    BuildExplorers();
    EnableDockingPanes();
    PositionPanes();
    SetApplicationLook(Groundel::ValidApplicationLook(
        Helmid::Settings::getProfileInt(kSettings, kLookEntry, Groundel::kDefaultApplicationLook)));
    BuildAccelerators();
    BindCommands();
    SetDropTarget(new CDropTarget);
    DockManager().Update();
    StartBackupTimer();
    RefreshLockIndicators();
    m_lockKeysTimer.Start(kLockKeysInterval);
    Tarvex::TvWin::CWxPrompts::SetFocusHome([this] { FocusNextPane(true); });
}

CMainFrame::~CMainFrame()
{
    m_backupTimer.Stop();
    m_lockKeysTimer.Stop();
    Tarvex::TvWin::CWxPrompts::SetFocusHome({});
    Groundel::Tables::CGroundelTableDocument::InputExplorerRefresh() = {};
    Groundel::Tables::CGroundelTableDocument::OutputExplorerRefresh() = {};
}

CGroundelDoc* CMainFrame::ActiveDocument() const
{
    return dynamic_cast<CGroundelDoc*>(GetDocumentManager()->GetCurrentDocument());
}

CGroundelDoc* CMainFrame::ShownDocument() const
{
    // The messages of an open come while it runs: what a damaged file left half read is no
    // model to show behind them, nor is a document still without its name.
    CGroundelDoc* doc = ActiveDocument();
    return doc && !doc->IsOpening() ? doc : nullptr;
}

bool CMainFrame::OpenSlot(int slot)
{
    CGroundelDoc* doc = ActiveDocument();
    if (!doc || !Groundel::TemplateSlot(slot))
    {
        return false;
    }
    // A view of the slot already open comes to the front instead of a second one.
    if (Tarvex::TvWin::ITarvexView* open = Tarvex::ReopenTarvexView(*doc, slot))
    {
        if (auto* view = dynamic_cast<wxView*>(open))
        {
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame()))
            {
                child->Activate();
            }
        }
        return true;
    }
    return Tarvex::OpenTarvexView(*doc, slot) != nullptr;
}

bool CMainFrame::OpenView(const char* viewClass)
{
    const int slot = Groundel::SlotOfView(viewClass);
    return slot != 0 && OpenSlot(slot);
}

bool CMainFrame::OpenChartView(int code, int stage)
{
    CGroundelDoc* doc = ActiveDocument();
    return doc && ::OpenChartView(*doc, code, stage);
}

CTvtViewGridGeo* CMainFrame::OpenGridOutputView()
{
    CGroundelDoc* doc = ActiveDocument();
    if (!doc)
    {
        return nullptr;
    }
    try
    {
        auto* grid = new CTvtViewGridGeo;
        grid->SetDocument(doc);
        auto* frame = new Tarvex::TvWin::CDocTabFrame(doc, grid, this, wxID_ANY,
                                                                                      "Grid Output");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid->CreateOutputWindow(frame), 1, wxEXPAND);
        frame->SetSizer(sizer);
        grid->SetFrame(frame);
        frame->Show();
        return grid;
    }
    catch (const std::bad_alloc&)
    {
        Tarvex::TvWin::MessageBox(Groundel::kGridViewNoMemory, Tarvex::TvWin::kIconWarning);
    }
    catch (const std::exception&)
    {
        Tarvex::TvWin::MessageBox(Groundel::kGridViewFailed, Tarvex::TvWin::kIconWarning);
    }
    return nullptr;
}

void CMainFrame::RefreshTitle()
{
    const CGroundelDoc* doc = ShownDocument();
    const wxString title = doc ? wxString::FromUTF8(const_cast<CGroundelDoc*>(doc)->Files().MainWindowTitle())
                               : wxString(Groundel::DocumentTexts::kAppTitle);
    if (GetTitle() != title)
    {
        SetTitle(title);
    }
}

void CMainFrame::OnIdleTitle(wxIdleEvent& event)
{
    // Idle time follows every change of the model: the next update pass reads its facts anew.
    m_modelFacts.reset();
    // The active tab decides the title and what the explorers show; tabs change in many ways,
    // so follow them here.
    RefreshTitle();
    FollowActiveView();
    CGroundelDoc* doc = ShownDocument();
    if (m_inputExplorer)
    {
        m_inputExplorer->SetDocument(doc);
        m_outputExplorer->SetDocument(doc);
    }
    // The panes show the active model, and nothing without one: an edit goes to the active
    // model with every value the grid shows, so a grid still showing another model's (or a
    // closed one's) values would write those into it.
    if (doc != m_paneDocument)
    {
        m_paneDocument = doc;
        RenewPropertyPanes();
    }
    event.Skip();
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    wxFileHistory* history = GetDocumentManager()->GetFileHistory();
    const size_t index = static_cast<size_t>(event.GetId() - Groundel::Cmd::WxId(Groundel::Cmd::kFileMru1));
    if (history && index < history->GetCount())
    {
        const std::string path = history->GetHistoryFile(index).utf8_string();
        if (Groundel::ResolveRecentChoice(path) == Groundel::ERecentChoice::Missing)
        {
            Tarvex::TvWin::MessageBox(Groundel::MissingFileText(path));
            wxGetApp().RemoveRecentFile(path);
            return;
        }
        wxGetApp().OpenDocumentFile(path);
    }
}

std::string CMainFrame::StatusShown() const
{
    wxStatusBar* bar = GetStatusBar();
    return bar && bar->GetFieldsCount() > 0 ? bar->GetStatusText(0).utf8_string() : std::string();
}

void CMainFrame::ShowStatus(const std::string& text)
{
    if (wxStatusBar* bar = GetStatusBar(); bar && bar->GetFieldsCount() > 0)
    {
        bar->SetStatusText(wxString::FromUTF8(text), 0);
    }
}

void CMainFrame::ShowAndRaise()
{
    Show();
    Raise();
}
