// The commands the main frame answers: the update rules, the dispatch by command id and the
// frame's and application's handlers.
#include "groundel/gui/app/MainFrame.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/DxfImportCommand.h"
#include "groundel/gui/app/ExportCommands.h"
#include "groundel/gui/app/ExchangeCommands.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/gui/dialogs/GeoTestDlg.h"
#include "groundel/gui/dialogs/SegmentCombinationDialogs.h"
#include "groundel/gui/dialogs/UtilityDialogs.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/commands/FrameRules.h"
#include "groundel/core/commands/HelpTopics.h"
#include "groundel/core/document/RevertToBackup.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/program/Globals.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "tvwin/Help.h"
#include "tvwin/HistoryDialog.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/RepositionView.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

namespace
{
using Groundel::Cmd::WxId;
} // namespace

// The view class each table or form command opens.
const std::map<int, const char*>& Groundel::ViewCommands()
{
    using namespace Groundel::Cmd;
    static const std::map<int, const char*> views = {
        {kDataDisplacementPoints, "CTableDisplacementPoints"},
        {kDataDisplacementLines, "CTableDisplacementLines"},
        {kDataDisplacementPolylines, "CTableDisplacementPolylines"},
        {kDataDisplacementGrids, "CTableDisplacementGrids"},
        {kDataImportedDisplacements, "CTableImportedDisplacements"},
        {kDataBackgroundData, "CTableBackgroundData"},
        {kDataPolylines, "CTable3DPolylines"},
        {kDataTunnels, "CTableTunnels"},
        {kDataMines, "CTableMines"},
        {kDataGMCurves, "CViewGMCurves"},
        {kDataDamageCategoryStrains, "CTableDamageCategoryStrains"},
        {kDataSpecificBuildings, "CTableSpecificBuildings"},
        {kDataGenericBuildings, "CTableGenericBuildings"},
        {kDataUtilityDimensions, "CTableUtilitiesDimensions"},
        {kDataAcceptanceCriteria, "CTableAcceptanceCriteria"},
        {kDataSpecificUtilities, "CTableSpecificUtilities"},
        {kDataGenericUtilities, "CTableGenericUtilities"},
        {kDataRailAcceptanceCriteria, "CTableRailAcceptanceCriteria"},
        {kDataRailTracks, "CTableRailTracks"},
        {kDataStages, "CTableStages"},
        {kDataStageProperties, "CTableStageProperties"},
        {kDataSpecification, "ProblemType"},
        {kViewPlan, "AreaPlot"},
        {kView3DGraphics, "C3DGraphics"},
    };
    return views;
}

void CMainFrame::ApplyCommandRule(int command, wxUpdateUIEvent& event)
{
    // Asked from outside an update pass: the facts are read as they stand now.
    m_modelFacts.reset();
    ApplyPassRule(command, event);
}

void CMainFrame::ApplyPassRule(int command, wxUpdateUIEvent& event)
{
    // An update pass asks every command of the ribbon, the menus and the tool bars in turn: the
    // model's facts are read once for all of them, and read again after anything could change them.
    CGroundelDoc* doc = ShownDocument();
    if (!m_modelFacts || m_modelFactsDoc != doc)
    {
        std::error_code error;
        m_modelFacts = doc ? Groundel::FrameFactsOf(doc->Data(), doc->AnalysisRunning(),
                                                    std::filesystem::exists(doc->Files().ManualBackupPath(), error))
                           : Groundel::SFrameFacts{};
        m_modelFactsDoc = doc;
    }
    Groundel::SFrameFacts facts = *m_modelFacts;
    facts.applicationLook = m_look;
    facts.inputExplorer = ExplorerShown(CInputExplorer::kPaneId);
    facts.outputExplorer = ExplorerShown(COutputExplorer::kPaneId);
    const auto& bars = Groundel::ClassicToolBars();
    // The facts hold the bars in the order: standard, Groundel, plan, 3D graphics, graphical input.
    const int toggles[] = {Groundel::Cmd::kToolBarStandard, Groundel::Cmd::kToolBarGroundel,
                           Groundel::Cmd::kToolBarPlan, Groundel::Cmd::kToolBar3DGraphics,
                           Groundel::Cmd::kToolBarGraphicalInput};
    static_assert(std::size(toggles) == std::size(Groundel::SFrameFacts{}.toolBars));
    for (size_t b = 0; b < std::size(toggles) && b < bars.size(); ++b)
    {
        facts.toolBars[b] = ClassicToolBarShown(toggles[b]);
    }
    if (const auto state = Groundel::CommandRule(command, facts))
    {
        event.Enable(state->enabled);
        if (Groundel::ShowsCheckMark(command))
        {
            event.Check(state->checked);
        }
    }
}

void CMainFrame::BindCommands()
{
    RegisterHandlers();
    for (const Groundel::SCommand& row : Groundel::CommandTable())
    {
        const int command = row.id;
        Bind(wxEVT_MENU, [this, command](wxCommandEvent& event) { OnCommand(command, event); }, WxId(command));
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) { OnCommandUpdate(command, event); },
             WxId(command));
    }
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, Groundel::Cmd::WxId(Groundel::Cmd::kFileMru1),
         Groundel::Cmd::WxId(Groundel::Cmd::kFileMru1) + Groundel::kRecentFiles - 1);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnBackupTick(); }, kBackupTimer);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&)
        {
            RefreshLockIndicators();
            if (m_quickLockReads > 0 && --m_quickLockReads == 0)
            {
                m_lockKeysTimer.Start(kLockKeysInterval);
            }
        },
        kLockKeysTimer);
    // A key pressed in the frame shows at once: read after the key has been handled, when the
    // server has switched the lock. A lock is let go on the key's release, which reaches no
    // frame, so after a lock key the timer reads quickly for a while.
    Bind(wxEVT_CHAR_HOOK,
         [this](wxKeyEvent& event)
         {
             CallAfter([this] { RefreshLockIndicators(); });
             const int key = event.GetKeyCode();
             if (key == WXK_CAPITAL || key == WXK_NUMLOCK || key == WXK_SCROLL)
             {
                 m_quickLockReads = kQuickLockReads;
                 m_lockKeysTimer.Start(kQuickLockInterval);
             }
             event.Skip();
         });
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleTitle, this);
}

void CMainFrame::OnCommandUpdate(int command, wxUpdateUIEvent& event)
{
    // A window whose own id is a command's wx id (a tree, a tool bar, a panel) asks for its own
    // state with that id: it is no command source, and the command's rule is not its state.
    if (!IsCommandSource(event.GetEventObject()))
    {
        event.Skip();
        return;
    }
    // The commands of a view or a document ask the view in front first, as their clicks go to
    // it; the frame's rule stands where none answers.
    const Groundel::SCommand* row = Groundel::FindCommand(command);
    if (row && (row->owner == Groundel::ECommandOwner::kViewOwns ||
                row->owner == Groundel::ECommandOwner::kDocumentOwns))
    {
        if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(GetActiveChild());
            child && child->GetView() && child->GetView()->ProcessEventLocally(event))
        {
            return;
        }
        if (CGroundelDoc* doc = ActiveDocument();
            doc && row->owner == Groundel::ECommandOwner::kDocumentOwns && doc->ProcessEventLocally(event))
        {
            return;
        }
    }
    ApplyPassRule(command, event);
}

bool CMainFrame::IsCommandSource(const wxObject* source) const
{
    return source == nullptr || source == this || dynamic_cast<const wxMenu*>(source) ||
           dynamic_cast<const wxRibbonButtonBar*>(source) || dynamic_cast<const wxAuiToolBar*>(source) ||
           dynamic_cast<const wxToolBar*>(source);
}

bool CMainFrame::HandlesCommand(int command) const
{
    return m_handlers.count(command) > 0;
}

void CMainFrame::OnCommand(int id, wxCommandEvent& event)
{
    m_modelFacts.reset();
    CGroundelDoc* doc = ActiveDocument();
    if (const auto handler = m_handlers.find(id); handler != m_handlers.end())
    {
        handler->second(doc);
        return;
    }
    // The commands of the tab in front (Print, Print Preview, the views' ribbon buttons) go to
    // that tab's view: the document manager knows no current view once a closed tab has
    // deactivated its own, and would pick the document's first.
    if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(GetActiveChild());
        child && child->GetView() && child->GetView()->ProcessEventLocally(event))
    {
        return;
    }
    const Groundel::SCommand* row = Groundel::FindCommand(id);
    if (doc && row && row->owner == Groundel::ECommandOwner::kDocumentOwns && doc->ProcessEventLocally(event))
    {
        return;
    }
    event.Skip();
}

void CMainFrame::RegisterHandlers()
{
    using namespace Groundel::Cmd;
    CGroundelApp& app = wxGetApp();
    // A handler that needs the model runs only with one; the rest take what they find.
    auto on = [this](int id, std::function<void()> run) { m_handlers[id] = [run](CGroundelDoc*) { run(); }; };
    auto onModel = [this](int id, std::function<void(CGroundelDoc&)> run)
    {
        m_handlers[id] = [run](CGroundelDoc* doc)
        {
            if (doc)
            {
                run(*doc);
            }
        };
    };
    for (const auto& command : Groundel::ViewCommands())
    {
        const auto id = command.first;
        onModel(id, [this, id, viewClass = command.second](CGroundelDoc&)
                {
                    if (id == kViewPlan)
                    {
                        Tarvex::TvWin::LogEvent("view::plan");
                    }
                    OpenView(viewClass);
                });
    }
    for (int id = kWindowPosition1; id <= kWindowPosition9; ++id)
    {
        on(id, [this, id] { OnPositionChild(id - kWindowPosition1 + 1); });
    }
    for (int id = kLookPlain; id <= kLookWindows10; ++id)
    {
        on(id, [this, id] { SetApplicationLook(id); });
    }
    for (const auto& bar : Groundel::ClassicToolBars())
    {
        on(bar.toggle, [this, toggle = bar.toggle] { ToggleClassicToolBar(toggle); });
    }
    on(kFileNew, [&app] { app.OnFileNew(); });
    on(kFileOpen, [&app] { app.OnFileOpen(); });
    onModel(kFileClose,
            [this](CGroundelDoc& doc)
            {
                if (GetDocumentManager()->CloseDocument(&doc))
                {
                    CallAfter([this] { FocusWithoutTabs(); });
                }
            });
    on(kNextPane, [this] { FocusNextPane(true); });
    on(kPreviousPane, [this] { FocusNextPane(false); });
    onModel(kFileSave, [](CGroundelDoc& doc) { doc.Save(); });
    onModel(kFileSaveAs, [](CGroundelDoc& doc) { doc.SaveAs(); });
    on(kAppExit, [this] { Close(); });
    on(kAppAbout, [&app] { app.OnAbout(); });
    on(kAboutGroundel, [&app] { app.OnAbout(); });
    on(kManual, [this] { OpenHelp(); });
    on(kTopicsFinder, [] { Tarvex::Help::ShowContextHelp(Groundel::Help::kMainWindow); });
    on(kF1Topic, [this] { OnHelpF1(); });
    on(kReleaseNotes, [&app] { app.OnHelpPage(Groundel::kReleaseNotesPage, Groundel::kReleaseNotesMissing); });
    on(kStartDialog, [&app] { app.OnStartDialog(); });
    onModel(kAnalyse, [this](CGroundelDoc& doc) { OnAnalyse(doc); });
    onModel(kDeleteResults, [](CGroundelDoc& doc) { doc.ConfirmResultsInvalidation(true); });
    on(kFilePrintSetup, [&app] { app.OnPrintSetup(); });
    on(kTutorials, [&app] { app.OnTutorials(); });
    on(kChangeLog, [] { Tarvex::TvWeb::ConnectToTarvexHomePage(Groundel::ChangeLogWebPage()); });
    on(kManualPdf, [] { Tarvex::Help::DoAppHelpPDF(Groundel::kApplicationName); });
    on(kTarvexHome, [] { Tarvex::Help::DoTarvexHome(); });
    on(kAppHome, [] { Tarvex::Help::DoAppHome(Groundel::kApplicationName); });
    on(kDocumentation, [] { Tarvex::Help::DoDocumentation(Groundel::kApplicationName); });
    on(kUserVoice, [] { Tarvex::Help::DoUserVoice(Groundel::kApplicationName); });
    on(kTechSupport, [] { Tarvex::Help::DoTechSupport(); });
    on(kContactSupport, [] { Tarvex::Help::DoContactSupport(); });
    on(kCheckForUpdates, [] { Tarvex::Help::DoCheckForUpdates(Groundel::kApplicationName); });
    on(kWebProductPage, [] { Tarvex::TvWeb::ConnectToTarvexHomePage(Groundel::Globals::kWebProduct); });
    on(kWebSupportPage, [] { Tarvex::TvWeb::ConnectToTarvexHomePage(Groundel::Globals::kWebSupport); });
    on(kVideos, [&app] { app.OnVideos(); });
    on(kSupportMail, [&app] { app.OnSupportMail(); });
    onModel(kGraphicsSettings, [this](CGroundelDoc& doc)
            {
                // In graphical input the general page does not offer transparency (bit 0).
                const unsigned flags = doc.Files().GraphicalInput() ? ~1u : ~0u;
                CPropertySheet3DGraphics sheet(this, doc.Data(), doc.Files().Units(), flags,
                                               [d = &doc](long hint) { d->GraphicSettingsChanged(hint); });
                sheet.ShowModal();
            });
    onModel(kDataTitles, [this](CGroundelDoc&) { OnDataPropertyPaneItem(0); });
    onModel(kDataUnits, [this](CGroundelDoc&) { OnDataPropertyPaneItem(1); });
    onModel(kDataPreferences, [this](CGroundelDoc&) { OnDataPropertyPaneItem(2); });
    on(kViewExplorers, [this] { ToggleBothExplorers(); });
    on(kViewInputExplorer, [this] { ToggleExplorer(CInputExplorer::kPaneId); });
    on(kViewOutputExplorer, [this] { ToggleExplorer(COutputExplorer::kPaneId); });
    onModel(kRevertToBackup, [this](CGroundelDoc& doc) { OnRevertToBackup(doc); });
    m_handlers[kExportBuildingDamage] = [](CGroundelDoc* doc) { OnExportBuildingDamage(doc); };
    onModel(kDataPolygonalExcavations,
            [this](CGroundelDoc& doc) { Groundel::Dialogs::EditPolygonalExcavations(this, doc); });
    onModel(kDataCircularExcavations,
            [this](CGroundelDoc& doc) { Groundel::Dialogs::EditCircularExcavations(this, doc); });
    m_handlers[kExportCharts] = [this](CGroundelDoc* doc) { OnExportCharts(doc, this); };
    for (int id : {kDataSpecificBuildingSegmentCombinations, kDataGenericBuildingSegmentCombinations})
    {
        onModel(id, [this, generic = id == kDataGenericBuildingSegmentCombinations](CGroundelDoc& doc)
                {
                    Groundel::Dialogs::RunSegmentCombinations(this, doc, generic, [this, d = &doc](int code) {
                        RefreshInputExplorer(*d, code);
                        RefreshOutputExplorer(*d, code);
                    });
                });
    }
    m_handlers[kUtilityStrainOptions] = [this](CGroundelDoc* doc) { OnUtilityStrainCalcOptions(doc, this); };
    onModel(kFileImportDxf, [](CGroundelDoc& doc) { Groundel::OnImportDXF(doc); });
    m_handlers[kImportDisplacements] = [this](CGroundelDoc* doc) { OnImportDisplacementsCSV(doc, this); };
    on(kBatchTesting, [this] { Groundel::Dialogs::OnBatchTesting(this); });
    onModel(kFileHistory, [this](CGroundelDoc& doc)
            {
                doc.SendHint(Groundel::kHintBeforeFileHistory);
                Tarvex::CHistoryDialog dialog(this);
                dialog.SetHistory(doc.Files().History());
                dialog.ShowModal();
            });
    onModel(kTextOutputResults, [this](CGroundelDoc&) { OpenSlot(Groundel::SlotOfView("CResultsView") + 1); });
    onModel(kFileExportText, [this](CGroundelDoc& doc) { OnExportTabularOutput(doc); });
    onModel(kTextOutputInput, [this](CGroundelDoc&) { OpenSlot(Groundel::SlotOfView("CResultsView")); });
}

void CMainFrame::OnAnalyse(CGroundelDoc& doc)
{
    // The analysis reads the model: a row still being typed in a table goes into it first.
    if (!doc.Views().CommitEdits())
    {
        return;
    }
    for (const std::string& event : Groundel::AnalyseUsageEvents(doc.Data()))
    {
        Tarvex::TvWin::LogEvent(event);
    }
    // An open analysis window runs again; otherwise opening it starts the run.
    const int slot = Groundel::SlotOfView("CDlgDataCheckAnalProg");
    if (auto* open = dynamic_cast<CDlgDataCheckAnalProg*>(doc.Views().FindSlot(slot)))
    {
        open->Activate(true);
        open->StartAnalysis();
        return;
    }
    OpenSlot(slot);
}

void CMainFrame::OnRevertToBackup(CGroundelDoc& doc)
{
    // The document object goes with the close: keep what the reopening needs first.
    const std::filesystem::path path = doc.Files().CurrentFilePath();
    const std::filesystem::path backup = doc.Files().ManualBackupPath();
    Groundel::SRevertSteps steps;
    steps.close = [&]
    {
        doc.Modify(false);
        GetDocumentManager()->CloseDocument(&doc, true);
    };
    // A big model is read on the worker, as an open is: the window goes on meanwhile.
    steps.reopenHere = [](const std::filesystem::path& file)
    {
        return wxGetApp().ReopenHere(file.string(),
                                     [](CGroundelDoc& reopened) { reopened.SendHint(Groundel::kHintAll); });
    };
    Groundel::RevertToManualBackup(path, backup, steps);
}

void CMainFrame::OnExportTabularOutput(CGroundelDoc& doc)
{
    CResultsView* report = nullptr;
    if (wxView* active = GetDocumentManager()->GetCurrentView(); active && active->GetDocument() == &doc)
    {
        report = dynamic_cast<CResultsView*>(active);
    }
    for (Tarvex::TvWin::ITarvexView* view : doc.Views().Views())
    {
        if (!report)
        {
            report = dynamic_cast<CResultsView*>(view);
        }
    }
    if (!report)
    {
        // Nothing on screen to export: the whole model's report, with its results when it has any.
        const bool results = Groundel::AnyResultsExist(doc.Data());
        doc.m_iOutputCode = results ? 36 : 38;
        const int slot = Groundel::SlotOfView("CResultsView") + (results ? 1 : 0);
        report = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(doc, slot));
    }
    if (report)
    {
        report->OnExportTextOutput();
    }
}

void CMainFrame::OnPositionChild(int position)
{
    wxAuiMDIChildFrame* child = GetActiveChild();
    if (!child)
    {
        return;
    }
    // Tabbed children fill the client area: a position is kept for when they float.
    const wxRect usable = GetUsableClientRect();
    const wxRect current = child->GetRect();
    const wxRect placed = Tarvex::RepositionView(usable, current, position, 0);
    child->SetSize(placed);
    child->Show();
}

void CMainFrame::OpenHelp()
{
    // The book opens at its contents.
    wxGetApp().OnHelpPage("index.html", Groundel::Help::kHelpMissing);
}

void CMainFrame::OnHelpF1()
{
    // Views and dialogs catch F1 themselves; what reaches the frame is a pane, the frame with
    // no view, or a window without a topic of its own.
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* w = focus; w; w = w->GetParent())
    {
        if (auto* pane = dynamic_cast<Tarvex::CPaneModifyProperties*>(w))
        {
            if (const auto id = Groundel::Help::PaneHelpContext(pane->GetCaption().utf8_string()))
            {
                Tarvex::Help::ShowContextHelp(*id);
            }
            return;
        }
    }
    if (!GetActiveChild())
    {
        Tarvex::Help::ShowContextHelp(Groundel::Help::kMainWindow);
    }
}

void CMainFrame::FocusNextPane(bool forward)
{
    std::vector<wxWindow*> panes;
    if (wxWindow* child = GetActiveChild())
    {
        panes.push_back(child);
    }
    for (wxWindow* explorer : {static_cast<wxWindow*>(m_inputExplorer), static_cast<wxWindow*>(m_outputExplorer)})
    {
        if (explorer && DockManager().GetPane(explorer).IsShown())
        {
            panes.push_back(explorer);
        }
    }
    int current = -1;
    for (wxWindow* w = wxWindow::FindFocus(); w && current < 0; w = w->GetParent())
    {
        const auto at = std::find(panes.begin(), panes.end(), w);
        current = at == panes.end() ? -1 : static_cast<int>(at - panes.begin());
    }
    const int next = Groundel::NextPane(current, static_cast<int>(panes.size()), forward);
    if (next >= 0)
    {
        // A tab's frame does not pass the focus on by itself: the first window in it that
        // takes the keyboard (the grid, the canvas) gets it.
        const std::function<wxWindow*(wxWindow*)> focusable = [&focusable](wxWindow* w) -> wxWindow*
        {
            for (wxWindow* child : w->GetChildren())
            {
                if (wxWindow* inner = child->IsShown() ? focusable(child) : nullptr)
                {
                    return inner;
                }
            }
            return w->AcceptsFocus() ? w : nullptr;
        };
        wxWindow* pane = panes[static_cast<size_t>(next)];
        wxWindow* target = focusable(pane);
        (target ? target : pane)->SetFocus();
    }
}

void CMainFrame::FocusWithoutTabs()
{
    if (GetActiveChild())
    {
        return;
    }
    if (m_inputExplorer && DockManager().GetPane(m_inputExplorer).IsShown())
    {
        m_inputExplorer->Tree()->SetFocus();
    }
    else
    {
        SetFocus();
    }
}
