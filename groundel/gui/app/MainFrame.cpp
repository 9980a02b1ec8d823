#include "groundel/gui/app/MainFrame.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/core/commands/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/DxfImportCommand.h"
#include "groundel/gui/app/ExportCommands.h"
#include "groundel/gui/app/ExchangeCommands.h"
#include "groundel/gui/app/PropertyPanes.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/report/ResultsView.h"
#include "pellar/gui/frames/TvtViewGeo.h"
#include "groundel/gui/tables/TableGridView.h"
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/gui/dialogs/GeoTestDlg.h"
#include "groundel/gui/dialogs/SegmentCombinationDialogs.h"
#include "groundel/gui/dialogs/UtilityDialogs.h"
#include "groundel/core/commands/AppCommands.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/commands/CommandRules.h"
#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/commands/FrameRules.h"
#include "groundel/core/commands/HelpTopics.h"
#include "groundel/core/document/RevertToBackup.h"
#include "groundel/core/program/Globals.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "pellar/gui/plot/FontComboBoxButton.h"
#include "support/registry/Settings.h"
#include "tvwin/Help.h"
#include "tvwin/HistoryDialog.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/RepositionView.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/sizer.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/utils.h>

#include <climits>
#include <set>

namespace
{
using Groundel::Cmd::WxId;

constexpr const char* kSettings = "Settings";
constexpr const char* kLookEntry = "ApplicationLook";
constexpr const char* kPlacementEntry = "WindowPlacement";
constexpr int kStyleButton = 33390; // the Style menu's drop-down on the Layout panel
constexpr int kRecentButton = 33389;
constexpr int kRibbonWindow = 59398;
constexpr int kStatusBarWindow = 59393;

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

// The docking manager's name of an explorer pane (205 input, 340 output).
wxString ExplorerPaneName(int paneId)
{
    return wxString::Format("explorer%d", paneId);
}

wxString Plain(const std::string& text)
{
    return wxString::FromUTF8(Groundel::PlainText(text));
}

// A stock picture where the toolkit has one; else a tile with the command's initials, coloured
// by the panel, so every button reads at a glance.
wxBitmap ButtonBitmap(int id, const std::string& text, int size, const wxColour& tint)
{
    if (const Groundel::SCommand* row = Groundel::FindCommand(id); row && *row->icon)
    {
        wxBitmap bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(row->icon), wxART_TOOLBAR, wxSize(size, size));
        if (bitmap.IsOk())
        {
            return bitmap;
        }
    }
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0xF4, 0xF4, 0xF4)));
    dc.Clear();
    dc.SetPen(wxPen(tint.ChangeLightness(70)));
    dc.SetBrush(wxBrush(tint));
    dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, size / 6.0);
    wxString initials;
    for (const wxString& word : wxSplit(Plain(text), ' '))
    {
        if (!word.empty() && initials.size() < 2 && wxIsalnum(word[0]))
        {
            initials += wxToupper(word[0]);
        }
    }
    wxFont font(wxFontInfo(size >= 32 ? 11 : 6).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const wxSize extent = dc.GetTextExtent(initials);
    dc.DrawText(initials, (size - extent.x) / 2, (size - extent.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxColour PanelTint(size_t panel)
{
    static const wxColour tints[] = {wxColour(0x2E, 0x6D, 0xB4), wxColour(0x3C, 0x8D, 0x5A), wxColour(0xB5, 0x6A, 0x1E),
                                     wxColour(0x7A, 0x4E, 0xA8), wxColour(0x1F, 0x8A, 0x8A), wxColour(0xA8, 0x3C, 0x3C),
                                     wxColour(0x55, 0x6B, 0x2F)};
    return tints[panel % (sizeof(tints) / sizeof(tints[0]))];
}

wxAcceleratorEntry AcceleratorOf(const Groundel::SAccelerator& a)
{
    int flags = wxACCEL_NORMAL;
    flags |= (a.modifiers & Groundel::kKeyCtrl) ? wxACCEL_CTRL : 0;
    flags |= (a.modifiers & Groundel::kKeyShift) ? wxACCEL_SHIFT : 0;
    int key = a.key;
    switch (a.key)
    {
    case Groundel::kKeyInsert: key = WXK_INSERT; break;
    case Groundel::kKeyDelete: key = WXK_DELETE; break;
    case Groundel::kKeyF1: key = WXK_F1; break;
    case Groundel::kKeyF6: key = WXK_F6; break;
    default:
        if (a.key >= Groundel::kKeyNumpad1 && a.key < Groundel::kKeyNumpad1 + 9)
        {
            key = WXK_NUMPAD1 + (a.key - Groundel::kKeyNumpad1);
        }
        break;
    }
    return wxAcceleratorEntry(flags, key, WxId(a.command));
}



// The plan and graphical-input tool bars' tips follow the active document: the tip of the
// button under the pointer is brought up to date before the bar shows it.
void RefreshToolBarTip(wxAuiToolBar& bar, int resource, const wxPoint& at, const CGroundelDoc* doc)
{
    wxAuiToolBarItem* item = bar.FindToolByPosition(at.x, at.y);
    if (item == nullptr || item->GetKind() == wxITEM_SEPARATOR)
    {
        return;
    }
    std::optional<std::string> tip;
    if (doc != nullptr)
    {
        const Groundel::SPlanShows shows{doc->m_bPlanSpecificBuildings != 0, doc->m_bPlanGenericBuildings != 0,
                                         doc->m_bPlanSpecificUtilities != 0, doc->m_bPlanGenericUtilities != 0};
        const Groundel::SInputKinds kinds{doc->m_bInputModeForToolBar, doc->m_iLastExcavationKind,
                                          doc->m_iLastDisplacementKind, doc->m_iLastBuildingKind,
                                          doc->m_iLastUtilityKind};
        tip = Groundel::ClassicToolBarTip(resource, item->GetId(), shows, kinds);
    }
    const wxString text = tip ? wxString::FromUTF8(*tip) : item->GetLabel();
    if (item->GetShortHelp() != text)
    {
        item->SetShortHelp(text);
        // The bar sets a tip only when the pointer enters a button: one already shown changes here.
        bar.SetToolTip(text);
    }
}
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

CMainFrame::CMainFrame(wxDocManager* manager) : m_backupTimer(this, kBackupTimer)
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
}

CMainFrame::~CMainFrame()
{
    m_backupTimer.Stop();
    Groundel::Tables::CGroundelTableDocument::InputExplorerRefresh() = {};
    Groundel::Tables::CGroundelTableDocument::OutputExplorerRefresh() = {};
}

void CMainFrame::BuildExplorers()
{
    m_inputExplorer = new CInputExplorer(this);
    m_outputExplorer = new COutputExplorer(this);
    int position = 0;
    for (CExplorerPane* pane : {static_cast<CExplorerPane*>(m_inputExplorer), static_cast<CExplorerPane*>(m_outputExplorer)})
    {
        const bool input = pane == m_inputExplorer;
        DockManager().AddPane(pane, wxAuiPaneInfo()
                                        .Name(ExplorerPaneName(input ? CInputExplorer::kPaneId : COutputExplorer::kPaneId))
                                        .Caption(input ? CInputExplorer::kCaption : COutputExplorer::kCaption)
                                        .Left()
                                        .Layer(1)
                                        .Position(position++)
                                        .BestSize(FromDIP(wxSize(325, 200)))
                                        .MinSize(FromDIP(wxSize(160, 120))));
    }
    // The tables tell the explorers of the document they edit, which is the active one.
    Groundel::Tables::CGroundelTableDocument::InputExplorerRefresh() = [this](int item) {
        if (m_inputExplorer)
        {
            m_inputExplorer->RefreshItem(item);
        }
    };
    Groundel::Tables::CGroundelTableDocument::OutputExplorerRefresh() = [this](int code) {
        if (m_outputExplorer)
        {
            m_outputExplorer->RefreshItem(code);
        }
    };
}

bool CMainFrame::ExplorerShown(int paneId) const
{
    const wxAuiPaneInfo& pane = const_cast<CMainFrame*>(this)->DockManager().GetPane(ExplorerPaneName(paneId));
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::RefreshInputExplorer(CGroundelDoc& doc, int item)
{
    if (m_inputExplorer && m_inputExplorer->Document() == &doc)
    {
        m_inputExplorer->RefreshItem(item);
    }
}

void CMainFrame::RefreshOutputExplorer(CGroundelDoc& doc, int code)
{
    if (m_outputExplorer && m_outputExplorer->Document() == &doc)
    {
        m_outputExplorer->RefreshItem(code);
    }
}


// ---- ribbon

// The active view's own toggles (the 3D view's contour and shape choices, say) are known only
// to its update handler: ask it, so that the popup's item can carry the tick it will be given.
bool CMainFrame::ShowsCheck(int wxId)
{
    wxUpdateUIEvent probe(wxId);
    probe.SetEventObject(this);
    ProcessWindowEvent(probe);
    return probe.GetSetChecked();
}

wxMenu* CMainFrame::MakeMenu(const std::vector<Groundel::SRibbonItem>& items)
{
    auto* menu = new wxMenu;
    for (const Groundel::SRibbonItem& item : items)
    {
        if (item.id == 0)
        {
            menu->AppendSeparator();
        }
        else if (!item.items.empty())
        {
            menu->AppendSubMenu(MakeMenu(item.items), wxString::FromUTF8(item.text));
        }
        else
        {
            menu->Append(WxId(item.id), wxString::FromUTF8(item.text), wxEmptyString,
                         Groundel::ShowsCheckMark(item.id) || ShowsCheck(WxId(item.id)) ? wxITEM_CHECK : wxITEM_NORMAL);
        }
    }
    return menu;
}

void CMainFrame::BuildRibbon()
{
    const Groundel::SRibbonLayout& layout = Groundel::MainRibbon();
    m_ribbon = new wxRibbonBar(this, WxId(kRibbonWindow), wxDefaultPosition, wxDefaultSize,
                               wxRIBBON_BAR_DEFAULT_STYLE | wxRIBBON_BAR_SHOW_HELP_BUTTON);
    const int large = FromDIP(32), small = FromDIP(16);
    // Drop-downs and their sub-items, by the wx id of the button.
    auto dropdowns = std::make_shared<std::map<int, std::vector<Groundel::SRibbonItem>>>();

    auto addButtons = [&](wxRibbonButtonBar* bar, const std::vector<Groundel::SRibbonItem>& items, size_t tint) {
        for (const Groundel::SRibbonItem& item : items)
        {
            if (item.id == 0)
            {
                continue;
            }
            const wxBitmap bitmap = ButtonBitmap(item.id, item.text, large, PanelTint(tint));
            const wxBitmap smallBitmap = ButtonBitmap(item.id, item.text, small, PanelTint(tint));
            const wxString label = Plain(item.text);
            const wxString tip = wxString::FromUTF8(Groundel::GroupButtonToolTip(item.id).value_or(
                Groundel::PromptToolTip(Groundel::CommandPrompt(item.id).value_or(""))));
            const Groundel::SCommand* row = Groundel::FindCommand(item.id);
            const auto kind = row ? row->kind : Groundel::ECommandKind::kButton;
            if (!item.items.empty())
            {
                bar->AddButton(WxId(item.id), label, bitmap, smallBitmap, wxNullBitmap, wxNullBitmap,
                               wxRIBBON_BUTTON_DROPDOWN, tip);
                (*dropdowns)[WxId(item.id)] = item.items;
            }
            else if (kind == Groundel::ECommandKind::kGroup)
            {
                // The quick font: its sizes drop down; the choice goes to the view with the focus.
                bar->AddDropdownButton(WxId(item.id), label, bitmap, wxString::FromUTF8(row->tip));
            }
            else if (kind == Groundel::ECommandKind::kToggle)
            {
                bar->AddToggleButton(WxId(item.id), label, bitmap, tip);
            }
            else
            {
                bar->AddButton(WxId(item.id), label, bitmap, tip);
            }
        }
    };

    // The File page stands for the application menu: the toolkit's ribbon has no such button.
    auto* file = new wxRibbonPage(m_ribbon, wxID_ANY, "File");
    {
        std::vector<std::vector<Groundel::SRibbonItem>> groups(1);
        for (const Groundel::SRibbonItem& item : layout.applicationMenu)
        {
            if (item.id == 0)
            {
                groups.emplace_back();
            }
            else
            {
                groups.back().push_back(item);
            }
        }
        const std::vector<std::string>& names = layout.applicationPanels;
        for (size_t g = 0; g < groups.size(); ++g)
        {
            auto* panel =
                new wxRibbonPanel(file, wxID_ANY, wxString::FromUTF8(names[std::min(g, names.size() - 1)]));
            auto* bar = new wxRibbonButtonBar(panel);
            addButtons(bar, groups[g], g);
            if (g == 0)
            {
                bar->AddDropdownButton(kRecentButton, wxString::FromUTF8(layout.recentDocumentsLabel),
                                       ButtonBitmap(kRecentButton, layout.recentDocumentsLabel, large, PanelTint(g)));
            }
        }
    }
    for (const Groundel::SRibbonPage& page : layout.pages)
    {
        const wxString label = page.context ? wxString::FromUTF8(page.contextName + ": " + page.name)
                                            : wxString::FromUTF8(page.name);
        auto* ribbonPage = new wxRibbonPage(m_ribbon, page.context ? WxId(page.context) : wxID_ANY, label);
        for (size_t p = 0; p < page.panels.size(); ++p)
        {
            // The panels of the daily work keep their buttons in sight; the others fold first.
            const bool keep = page.panels[p].name == "Analyse/Report" || page.panels[p].name == "Displacement Data";
            auto* panel = new wxRibbonPanel(ribbonPage, wxID_ANY, wxString::FromUTF8(page.panels[p].name),
                                            wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                            wxRIBBON_PANEL_DEFAULT_STYLE | (keep ? wxRIBBON_PANEL_NO_AUTO_MINIMISE : 0));
            auto* bar = new wxRibbonButtonBar(panel);
            addButtons(bar, page.panels[p].items, p);
            if (page.context == 0 && page.panels[p].name == "Layout")
            {
                bar->AddDropdownButton(kStyleButton, wxString::FromUTF8(layout.styleLabel),
                                       ButtonBitmap(kStyleButton, layout.styleLabel, large, PanelTint(p)),
                                       wxString::FromUTF8(layout.styleTip));
            }
        }
    }
    m_ribbon->Realize();
    m_ribbon->SetActivePage(size_t{1});
    ShowContextCategory(Groundel::Cmd::kView3DContext, false);
    ShowContextCategory(Groundel::Cmd::kView2DContext, false);

    m_ribbon->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED,
                   [this](wxRibbonButtonBarEvent& event)
                   {
                       wxCommandEvent command(wxEVT_MENU, event.GetId());
                       command.SetEventObject(this);
                       ProcessWindowEvent(command);
                   });
    m_ribbon->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED,
                   [this, dropdowns](wxRibbonButtonBarEvent& event)
                   {
                       if (event.GetId() == kRecentButton)
                       {
                           PopupRecentFiles(event);
                           return;
                       }
                       if (event.GetId() == kStyleButton)
                       {
                           wxMenu menu;
                           for (const Groundel::SRibbonItem& item : Groundel::StyleMenu())
                           {
                               menu.AppendRadioItem(WxId(item.id), wxString::FromUTF8(item.text));
                           }
                           event.PopupMenu(&menu);
                           return;
                       }
                       if (event.GetId() == WxId(Groundel::Cmd::kQuickFont))
                       {
                           wxMenu menu;
                           const auto& sizes = Tarvex::CFontComboBoxButton::Items();
                           for (size_t i = 0; i < sizes.size(); ++i)
                           {
                               menu.AppendRadioItem(static_cast<int>(wxID_HIGHEST + 1 + i),
                                                    wxString::FromUTF8(sizes[i].first));
                           }
                           const size_t shown = Groundel::QuickFontEntry(sizes, m_quickFontPercent);
                           menu.Check(static_cast<int>(wxID_HIGHEST + 1 + shown), true);
                           menu.Bind(wxEVT_MENU,
                                     [this, &sizes](wxCommandEvent& chosen)
                                     {
                                         const size_t index = static_cast<size_t>(chosen.GetId() - wxID_HIGHEST - 1);
                                         wxCommandEvent command(wxEVT_MENU, WxId(Groundel::Cmd::kQuickFont));
                                         command.SetInt(index < sizes.size() ? sizes[index].second : 0);
                                         ProcessWindowEvent(command);
                                     });
                           event.PopupMenu(&menu);
                           return;
                       }
                       const auto found = dropdowns->find(event.GetId());
                       if (found != dropdowns->end())
                       {
                           std::unique_ptr<wxMenu> menu(MakeMenu(found->second));
                           event.PopupMenu(menu.get());
                       }
                   });
    m_ribbon->Bind(wxEVT_RIBBONBAR_HELP_CLICK,
                   [this](wxRibbonBarEvent&)
                   {
                       wxMenu menu;
                       for (const Groundel::SRibbonItem& item : Groundel::MainRibbon().helpMenu)
                       {
                           if (item.id == 0)
                           {
                               menu.AppendSeparator();
                           }
                           else
                           {
                               menu.Append(WxId(item.id), wxString::FromUTF8(item.text));
                           }
                       }
                       PopupMenu(&menu, ScreenToClient(wxGetMousePosition()));
                   });
    DockManager().AddPane(m_ribbon, wxAuiPaneInfo()
                                        .Name("ribbon")
                                        .Top()
                                        .Layer(10)
                                        .CaptionVisible(false)
                                        .PaneBorder(false)
                                        .Floatable(false)
                                        .Movable(false)
                                        .Dockable(false)
                                        .CloseButton(false)
                                        .MinSize(wxSize(-1, m_ribbon->GetBestSize().y)));
}

void CMainFrame::PopupRecentFiles(wxRibbonButtonBarEvent& event)
{
    wxMenu menu;
    wxFileHistory* history = GetDocumentManager()->GetFileHistory();
    const size_t count = history ? history->GetCount() : 0;
    for (size_t i = 0; i < count; ++i)
    {
        menu.Append(Groundel::Cmd::WxId(Groundel::Cmd::kFileMru1) + static_cast<int>(i),
                    history->GetHistoryFile(i));
    }
    if (count == 0)
    {
        menu.Append(wxID_ANY, "(none)")->Enable(false);
    }
    event.PopupMenu(&menu);
}

void CMainFrame::ShowContextCategory(int context, bool show)
{
    if (!m_ribbon)
    {
        return;
    }
    for (size_t i = 0; i < m_ribbon->GetPageCount(); ++i)
    {
        if (m_ribbon->GetPage(i)->GetId() == WxId(context))
        {
            m_ribbon->ShowPage(i, show);
            m_ribbon->Realize();
            if (show)
            {
                m_ribbon->SetActivePage(i);
            }
            else if (m_ribbon->GetActivePage() == static_cast<int>(i))
            {
                m_ribbon->SetActivePage(size_t{1});
            }
        }
    }
}

void CMainFrame::FollowActiveView()
{
    // The view in front says which context page it wants; every other one goes, also once the
    // last view or the model has closed.
    const Groundel::IRibbonClient* client = nullptr;
    if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(GetActiveChild()); child && child->GetView())
    {
        client = dynamic_cast<const Groundel::IRibbonClient*>(child->GetView());
    }
    const int wanted = client ? client->RibbonContext() : 0;
    const int contexts[] = {Groundel::Cmd::kView3DContext, Groundel::Cmd::kView2DContext};
    for (int context : contexts)
    {
        if (context != wanted && ContextCategoryShown(context))
        {
            ShowContextCategory(context, false);
        }
    }
    if (wanted != 0 && !ContextCategoryShown(wanted))
    {
        ShowContextCategory(wanted, true);
    }
    if (const std::optional<int> percent = client ? client->RibbonFontPercent() : std::nullopt)
    {
        m_quickFontPercent = *percent;
    }
}

bool CMainFrame::ContextCategoryShown(int context) const
{
    for (size_t i = 0; m_ribbon && i < m_ribbon->GetPageCount(); ++i)
    {
        if (m_ribbon->GetPage(i)->GetId() == WxId(context))
        {
            return m_ribbon->IsPageShown(i);
        }
    }
    return false;
}

// ---- status bar, keys, tool bars

void CMainFrame::BuildStatusBar()
{
    wxStatusBar* bar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, WxId(kStatusBarWindow));
    const int widths[] = {-1, FromDIP(40), FromDIP(40), FromDIP(44)};
    bar->SetStatusWidths(4, widths);
    SetStatusText("Ready");
}

void CMainFrame::RefreshLockIndicators()
{
    wxStatusBar* bar = GetStatusBar();
    if (bar == nullptr || bar->GetFieldsCount() < 4)
    {
        return;
    }
    // Idle time follows every key press, so a lock key shows as soon as it changes.
    const auto texts = Groundel::LockIndicatorTexts(wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_NUMLOCK),
                                                    wxGetKeyState(WXK_SCROLL));
    for (int field = 1; field <= 3; ++field)
    {
        const wxString text = texts[static_cast<std::size_t>(field - 1)];
        if (bar->GetStatusText(field) != text)
        {
            bar->SetStatusText(text, field);
        }
    }
}

void CMainFrame::BuildAccelerators()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const Groundel::SAccelerator& a : Groundel::FrameAccelerators())
    {
        entries.push_back(AcceleratorOf(a));
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::BuildClassicToolBars()
{
    const auto& bars = Groundel::ClassicToolBars();
    const Groundel::SRibbonLayout& layout = Groundel::MainRibbon();
    for (size_t b = 0; b < bars.size(); ++b)
    {
        const Groundel::SClassicToolBar& spec = bars[b];
        // No id of the bar's own: a resource number is also the wx id of a command (483 is 33251
        // without its top bit), and the bar would take that command's update rule, the whole
        // bar disabled while the command is off.
        auto* bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT);
        const int size = FromDIP(16);
        for (int id : spec.buttons)
        {
            if (id == 0)
            {
                bar->AddSeparator();
                continue;
            }
            std::string text = Groundel::RibbonCommandText(layout, id);
            if (const Groundel::SCommand* row = Groundel::FindCommand(id); text.empty() && row)
            {
                text = Groundel::PlainText(row->label);
            }
            if (text.empty())
            {
                text = std::to_string(id);
            }
            const bool menu = Groundel::ToolBarButtonMenu(spec.resource, id).has_value();
            bar->AddTool(WxId(id), wxString::FromUTF8(text), ButtonBitmap(id, text, size, PanelTint(b)),
                         wxString::FromUTF8(text), Groundel::ShowsCheckMark(id) ? wxITEM_CHECK : wxITEM_NORMAL);
            if (menu)
            {
                bar->SetToolDropDown(WxId(id), true);
            }
        }
        bar->Realize();
        if (spec.resource == Groundel::kPlanToolBar || spec.resource == Groundel::kGraphicalInputToolBar)
        {
            bar->Bind(wxEVT_MOTION,
                      [this, bar, resource = spec.resource](wxMouseEvent& event)
                      {
                          RefreshToolBarTip(*bar, resource, event.GetPosition(), ActiveDocument());
                          event.Skip();
                      });
        }
        bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN,
                  [this, bar, resource = spec.resource](wxAuiToolBarEvent& event)
                  {
                      const Groundel::SCommand* row = Groundel::FindCommandByWxId(event.GetId());
                      const auto items = row ? Groundel::ToolBarButtonMenu(resource, row->id) : std::nullopt;
                      if (items && event.IsDropDownClicked())
                      {
                          std::unique_ptr<wxMenu> menu(MakeMenu(*items));
                          bar->PopupMenu(menu.get(), bar->ScreenToClient(wxGetMousePosition()));
                      }
                      else
                      {
                          event.Skip();
                      }
                  });
        DockManager().AddPane(bar, wxAuiPaneInfo()
                                       .Name(wxString::Format("toolbar%d", spec.resource))
                                       .Caption(Plain(spec.menuText))
                                       .ToolbarPane()
                                       .Top()
                                       .Row(1 + static_cast<int>(b))
                                       .Hide());
        m_toolBars[b] = bar;
    }
}

wxAuiToolBar* CMainFrame::ClassicToolBar(int toggle) const
{
    const auto& bars = Groundel::ClassicToolBars();
    for (size_t b = 0; b < bars.size(); ++b)
    {
        if (bars[b].toggle == toggle)
        {
            return m_toolBars[b];
        }
    }
    return nullptr;
}

bool CMainFrame::ClassicToolBarShown(int toggle) const
{
    wxAuiToolBar* bar = ClassicToolBar(toggle);
    return bar && const_cast<CMainFrame*>(this)->DockManager().GetPane(bar).IsShown();
}

void CMainFrame::ToggleClassicToolBar(int toggle)
{
    if (wxAuiToolBar* bar = ClassicToolBar(toggle))
    {
        wxAuiPaneInfo& pane = DockManager().GetPane(bar);
        pane.Show(!pane.IsShown());
        DockManager().Update();
    }
}

// ---- look

void CMainFrame::SetApplicationLook(int look)
{
    wxBusyCursor wait;
    const int valid = Groundel::ValidApplicationLook(look);
    const Groundel::SLookStyle style = Groundel::LookStyle(valid);
    if (m_ribbon)
    {
        wxRibbonArtProvider* art = style.aui ? static_cast<wxRibbonArtProvider*>(new wxRibbonAUIArtProvider)
                                             : static_cast<wxRibbonArtProvider*>(new wxRibbonMSWArtProvider);
        m_ribbon->SetArtProvider(art);
        if (style.primary || style.secondary || style.tertiary)
        {
            auto colour = [](unsigned rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
            m_ribbon->GetArtProvider()->SetColourScheme(colour(style.primary), colour(style.secondary),
                                                        colour(style.tertiary));
        }
        m_ribbon->Realize();
    }
    if (wxAuiNotebook* tabs = GetNotebook())
    {
        if (style.aui)
        {
            tabs->SetArtProvider(new wxAuiDefaultTabArt);
        }
        else
        {
            tabs->SetArtProvider(new wxAuiSimpleTabArt);
        }
    }
    Refresh(true);
    Update();
    m_look = valid;
    Helmid::Settings::writeProfileInt(kSettings, kLookEntry, valid);
}

// ---- placement and timers

void CMainFrame::RestorePlacement()
{
    const auto placement =
        Groundel::ParseWindowPlacement(Helmid::Settings::getProfileString(kSettings, kPlacementEntry, ""));
    if (!placement)
    {
        return;
    }
    const wxRect rect(placement->x, placement->y, placement->width, placement->height);
    // A place no screen shows (a monitor since removed) keeps the default.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft() + wxPoint(40, 20)) == wxNOT_FOUND)
    {
        return;
    }
    SetSize(rect);
    if (placement->maximised)
    {
        Maximize(true);
    }
}

void CMainFrame::SavePlacement()
{
    if (IsIconized())
    {
        return;
    }
    const wxRect rect = GetRect();
    Groundel::SWindowPlacement p{rect.x, rect.y, rect.width, rect.height, IsMaximized()};
    Helmid::Settings::writeProfileString(kSettings, kPlacementEntry, Groundel::FormatWindowPlacement(p));
}

void CMainFrame::StartBackupTimer()
{
    const auto& prefs = wxGetApp().Preferences();
    if (!prefs.GetSave())
    {
        return;
    }
    const std::int64_t ms = Groundel::BackupTimerMilliseconds(prefs.GetSaveValue());
    if (ms > 0)
    {
        m_backupTimer.Start(static_cast<int>(std::min<std::int64_t>(ms, INT_MAX)));
    }
}

void CMainFrame::OnBackupTick()
{
    CGroundelDoc* doc = ActiveDocument();
    if (doc && !doc->Data().ResultsExist(-1))
    {
        doc->Files().SaveAutoBackup();
    }
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    m_backupTimer.Stop();
    SavePlacement();
    event.Skip();
}

// ---- panes

void CMainFrame::SetFramePaneState(wxWindow* child, int state)
{
    if (child)
    {
        child->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(state)));
    }
}

int CMainFrame::GetFramePaneState(wxWindow* child) const
{
    return child ? static_cast<int>(reinterpret_cast<intptr_t>(child->GetClientData())) : 0;
}

unsigned CMainFrame::PaneID(int type) const
{
    return Groundel::PropertyPaneId(type);
}

Tarvex::CPaneModifyProperties* CMainFrame::CreatePaneProperties(int type)
{
    return CreateGroundelPane(type);
}

wxString CMainFrame::PaneTitle(int type) const
{
    return wxString::FromUTF8(Groundel::PropertyPaneTitle(type));
}

int CMainFrame::NumPanes() const
{
    return Groundel::kNumPropertyPanes;
}

void CMainFrame::RepositionViews()
{
    wxAuiNotebook* tabs = GetNotebook();
    if (!tabs)
    {
        return;
    }
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    {
        wxWindow* child = tabs->GetPage(i);
        RepositionFrame(child, GetFramePaneState(child));
    }
}

void CMainFrame::RenewPropertyPanes()
{
    for (int type = 0; type < NumPanes(); ++type)
    {
        if (auto* pane = dynamic_cast<CGroundelPaneModifyProperties*>(Pane(type)); pane && pane->GetHandle())
        {
            pane->RenewUtils();
        }
    }
}

void CMainFrame::OnDocumentHint(CGroundelDoc& doc, long hint)
{
    m_modelFacts.reset();
    if (&doc != ActiveDocument())
    {
        return;
    }
    if (Groundel::IsAnalysisHint(hint))
    {
        RenewPropertyPanes();
        return;
    }
    UpdateDockingPanes(hint);
}

// ---- commands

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
    steps.reopenHere = [](const std::filesystem::path& file)
    { return wxGetApp().OpenDocumentFile(file.string(), true) != nullptr; };
    if (Groundel::RevertToManualBackup(path, backup, steps))
    {
        if (CGroundelDoc* reopened = ActiveDocument())
        {
            reopened->SendHint(Groundel::kHintAll);
        }
    }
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
    onModel(kFileClose, [this](CGroundelDoc& doc) { GetDocumentManager()->CloseDocument(&doc); });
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
                const unsigned flags = doc.Files().m_bGraphicalInput ? ~1u : ~0u;
                CPropertySheet3DGraphics sheet(this, doc.Data(), doc.Files().m_units, flags,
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
                dialog.SetHistory(doc.Files().m_history);
                dialog.ShowModal();
            });
    onModel(kTextOutputResults, [this](CGroundelDoc&) { OpenSlot(Groundel::SlotOfView("CResultsView") + 1); });
    onModel(kFileExportText, [this](CGroundelDoc& doc) { OnExportTabularOutput(doc); });
    onModel(kTextOutputInput, [this](CGroundelDoc&) { OpenSlot(Groundel::SlotOfView("CResultsView")); });
}

void CMainFrame::ToggleBothExplorers()
{
    // Both explorers shown, or both hidden.
    wxAuiPaneInfo& input = DockManager().GetPane(ExplorerPaneName(CInputExplorer::kPaneId));
    wxAuiPaneInfo& output = DockManager().GetPane(ExplorerPaneName(COutputExplorer::kPaneId));
    const bool bothShown = input.IsOk() && output.IsOk() && input.IsShown() && output.IsShown();
    if (input.IsOk())
    {
        input.Show(!bothShown);
    }
    if (output.IsOk())
    {
        output.Show(!bothShown);
    }
    DockManager().Update();
}

void CMainFrame::ToggleExplorer(int paneId)
{
    wxAuiPaneInfo& pane = DockManager().GetPane(ExplorerPaneName(paneId));
    if (pane.IsOk())
    {
        pane.Show(!pane.IsShown());
        DockManager().Update();
    }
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

CGroundelDoc* CMainFrame::ActiveDocument() const
{
    return dynamic_cast<CGroundelDoc*>(GetDocumentManager()->GetCurrentDocument());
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

CGroundelDoc* CMainFrame::ShownDocument() const
{
    // The messages of an open come while it runs: what a damaged file left half read is no
    // model to show behind them, nor is a document still without its name.
    CGroundelDoc* doc = ActiveDocument();
    return doc && !doc->IsOpening() ? doc : nullptr;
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
    RefreshLockIndicators();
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

// ---- Groundel::IMainWindow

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
