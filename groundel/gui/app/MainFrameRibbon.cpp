// The main frame's ribbon: its pages and panels built from the layout, the drop-downs and
// menus they open, and the context pages that follow the view in front.
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/MainFrameParts.h"
#include "groundel/gui/app/MainRibbonBar.h"

#include "groundel/core/commands/FrameLayout.h"
#include "pellar/gui/plot/FontComboBoxButton.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/utils.h>

namespace
{
using Groundel::Cmd::WxId;
using Groundel::FrameParts::ButtonBitmap;
using Groundel::FrameParts::PanelTint;
using Groundel::FrameParts::Plain;

// This id and the next are wx ids as they stand: they are given to the buttons and compared in
// OnRibbonDropdown without WxId, while the ribbon's window id does go through it.
constexpr int kStyleButton = 33390; // the Style menu's drop-down on the Layout panel
constexpr int kRecentButton = 33389;
constexpr int kRibbonWindow = 59398;

using RibbonDropdowns = std::map<int, std::vector<Groundel::SRibbonItem>>;

// The buttons of one panel, tinted by the panel's place; a drop-down's sub-items go to
// `dropdowns`, by the wx id of its button.
void AddRibbonButtons(wxRibbonButtonBar* bar, const std::vector<Groundel::SRibbonItem>& items, size_t tint,
                      int large, int small, RibbonDropdowns& dropdowns)
{
    for (const Groundel::SRibbonItem& item : items)
    {
        // An id of 0 is a separator, which a button bar has no use for.
        if (item.id == 0)
        {
            continue;
        }
        const wxBitmap bitmap = ButtonBitmap(item.id, item.text, large, PanelTint(tint));
        const wxBitmap smallBitmap = ButtonBitmap(item.id, item.text, small, PanelTint(tint));
        const wxString label = Plain(item.text);
        // The group's own tip comes first, then the one cut from the command's prompt; a command
        // with neither is given the tip of an empty prompt.
        const wxString tip = wxString::FromUTF8(Groundel::GroupButtonToolTip(item.id).value_or(
            Groundel::PromptToolTip(Groundel::CommandPrompt(item.id).value_or(""))));
        const Groundel::SCommand* row = Groundel::FindCommand(item.id);
        // An id without a row in the command table is treated as a plain button. The group kind
        // can therefore only come from a real row, which is why row->tip needs no null test below.
        const auto kind = row ? row->kind : Groundel::ECommandKind::kButton;
        // Sub-items are tested before the kind, so an entry that has them becomes a drop-down
        // whatever its row says.
        if (!item.items.empty())
        {
            bar->AddButton(WxId(item.id), label, bitmap, smallBitmap, wxNullBitmap, wxNullBitmap,
                           wxRIBBON_BUTTON_DROPDOWN, tip);
            // Keyed by the wx id because that is what the drop-down event carries. The map serves
            // all pages, so if a command has sub-items in two panels, the later list replaces the
            // earlier.
            dropdowns[WxId(item.id)] = item.items;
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
}
} // namespace

// The active view's own toggles (the 3D view's contour and shape choices, say) are known only
// to its update handler: ask it, so that the popup's item can carry the tick it will be given.
bool CMainFrame::ShowsCheck(int wxId)
{
    // GetSetChecked tells whether a handler called Check at all, not what it passed: Check(false)
    // gives true here too. That is the question asked, whether the item needs room for a tick.
    wxUpdateUIEvent probe(wxId);
    probe.SetEventObject(this);
    ProcessWindowEvent(probe);
    return probe.GetSetChecked();
}

// Builds the menu recursively, one level for each list of sub-items. The caller owns the result
// and must delete it; the submenus belong to their parent menu.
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
            // The text goes in with its access-key marks, which a menu understands; buttons get
            // theirs through Plain.
            menu->AppendSubMenu(MakeMenu(item.items), wxString::FromUTF8(item.text));
        }
        else
        {
            // The kind has to be settled now, since a normal item can't be ticked later. The probe
            // through ShowsCheck runs only when the command table doesn't already ask for a tick.
            menu->Append(WxId(item.id), wxString::FromUTF8(item.text), wxEmptyString,
                         Groundel::ShowsCheckMark(item.id) || ShowsCheck(WxId(item.id)) ? wxITEM_CHECK : wxITEM_NORMAL);
        }
    }
    return menu;
}

wxRibbonBar* CMainFrame::Ribbon() const
{
    return m_ribbon;
}

// Builds the File page, then the layout's pages, realizes the bar, hides the context pages, binds
// the events and docks it last. The File page must stay first, because other code takes page 1 as
// the one to fall back on.
void CMainFrame::BuildRibbon()
{
    const Groundel::SRibbonLayout& layout = Groundel::MainRibbon();
    m_ribbon = new CMainRibbonBar(this, WxId(kRibbonWindow), wxDefaultPosition, wxDefaultSize,
                               wxRIBBON_BAR_DEFAULT_STYLE | wxRIBBON_BAR_SHOW_HELP_BUTTON);
    const int large = FromDIP(32), small = FromDIP(16);
    // Drop-downs and their sub-items, by the wx id of the button.
    auto dropdowns = std::make_shared<RibbonDropdowns>();

    // The File page stands for the application menu: the toolkit's ribbon has no such button.
    auto* file = new wxRibbonPage(m_ribbon, wxID_ANY, "File");
    {
        // Starts with one empty group, and each id of 0 opens another: entries 7, 8, 0, 9 give the
        // groups {7, 8} and {9}, each a panel of its own.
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
            // Groups beyond the names share the last one: with two names and three groups the
            // indexes are 0, 1, 1. The list of names must not be empty, or size() - 1 would wrap
            // round.
            auto* panel =
                new wxRibbonPanel(file, wxID_ANY, wxString::FromUTF8(names[std::min(g, names.size() - 1)]));
            auto* bar = new wxRibbonButtonBar(panel);
            AddRibbonButtons(bar, groups[g], g, large, small, *dropdowns);
            // The recent documents go on the first panel, after its own buttons; their list is
            // made afresh at each opening, so nothing is put in the map.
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
        // A context page carries its context as window id, which is how ShowContextCategory and
        // ContextCategoryShown find it. Ordinary pages need no fixed id.
        auto* ribbonPage = new wxRibbonPage(m_ribbon, page.context ? WxId(page.context) : wxID_ANY, label);
        for (size_t p = 0; p < page.panels.size(); ++p)
        {
            // The panels of the daily work keep their buttons in sight; the others fold first.
            const bool keep = page.panels[p].name == "Analyse/Report" || page.panels[p].name == "Displacement Data";
            auto* panel = new wxRibbonPanel(ribbonPage, wxID_ANY, wxString::FromUTF8(page.panels[p].name),
                                            wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                            wxRIBBON_PANEL_DEFAULT_STYLE | (keep ? wxRIBBON_PANEL_NO_AUTO_MINIMISE : 0));
            auto* bar = new wxRibbonButtonBar(panel);
            AddRibbonButtons(bar, page.panels[p].items, p, large, small, *dropdowns);
            // The test of the context keeps the Style button off a context page that has a panel
            // of the same name.
            if (page.context == 0 && page.panels[p].name == "Layout")
            {
                bar->AddDropdownButton(kStyleButton, wxString::FromUTF8(layout.styleLabel),
                                       ButtonBitmap(kStyleButton, layout.styleLabel, large, PanelTint(p)),
                                       wxString::FromUTF8(layout.styleTip));
            }
        }
    }
    // Realizing comes before the pages are shown or hidden, as the bar works out its tabs and
    // sizes here.
    m_ribbon->Realize();
    // Index 0 is the File page, so 1 is the first page of the layout.
    m_ribbon->SetActivePage(size_t{1});
    // Both context pages start hidden, until FollowActiveView finds a view that wants one.
    ShowContextCategory(Groundel::Cmd::kView3DContext, false);
    ShowContextCategory(Groundel::Cmd::kView2DContext, false);

    m_ribbon->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED,
                   [this](wxRibbonButtonBarEvent& event)
                   {
                       // The click is sent again as a menu command with the same id, so that a
                       // button and a menu item run the same handler of the frame.
                       wxCommandEvent command(wxEVT_MENU, event.GetId());
                       command.SetEventObject(this);
                       ProcessWindowEvent(command);
                   });
    // The lambda's copy of the shared pointer keeps the map alive once BuildRibbon has returned.
    m_ribbon->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED,
                   [this, dropdowns](wxRibbonButtonBarEvent& event) { OnRibbonDropdown(event, *dropdowns); });
    m_ribbon->Bind(wxEVT_RIBBONBAR_HELP_CLICK, [this](wxRibbonBarEvent&) { PopupHelpMenu(); });
    // Layer 10 puts the ribbon outside the explorers' layer 1, so it runs over the full width
    // above them. The minimum height is taken from the realized bar; -1 leaves the width open.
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

// The Recent Documents, Style and Quick Font lists, and the menus of the drop-down buttons.
void CMainFrame::OnRibbonDropdown(wxRibbonButtonBarEvent& event, const RibbonDropdowns& dropdowns)
{
    // The three lists that are not in the map are told apart by id first; whatever remains is
    // looked up among the drop-downs.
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
            // Radio items added one after another form a single group, so only one style carries
            // the mark.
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
            // The id holds the entry's place: the third size, i = 2, gets wxID_HIGHEST + 3, and
            // the handler below subtracts wxID_HIGHEST + 1 to get 2 back.
            menu.AppendRadioItem(static_cast<int>(wxID_HIGHEST + 1 + i),
                                 wxString::FromUTF8(sizes[i].first));
        }
        // Marks the entry for the percent last set by FollowActiveView or SelectQuickFont.
        const size_t shown = Groundel::QuickFontEntry(sizes, m_quickFontPercent);
        menu.Check(static_cast<int>(wxID_HIGHEST + 1 + shown), true);
        // Bound to the menu itself and not skipped, so these passing ids stay here and can't be
        // taken for a command of the frame. What leaves is the quick-font command with its
        // percent.
        menu.Bind(wxEVT_MENU,
                  [this, &sizes](wxCommandEvent& chosen)
                  {
                      const size_t index = static_cast<size_t>(chosen.GetId() - wxID_HIGHEST - 1);
                      wxCommandEvent command(wxEVT_MENU, WxId(Groundel::Cmd::kQuickFont));
                      // An id below the range wraps to a huge index and fails this test like one
                      // above it; both give 0.
                      command.SetInt(index < sizes.size() ? sizes[index].second : 0);
                      ProcessWindowEvent(command);
                  });
        event.PopupMenu(&menu);
        return;
    }
    const auto found = dropdowns.find(event.GetId());
    if (found != dropdowns.end())
    {
        // MakeMenu hands over ownership and the popup doesn't take it. PopupMenu returns only
        // after the menu has closed, so the menu can go at the end of this block.
        std::unique_ptr<wxMenu> menu(MakeMenu(found->second));
        event.PopupMenu(menu.get());
    }
}

void CMainFrame::PopupHelpMenu()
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
    // The help event has no popup of its own, as the button bar's events do, so the menu opens at
    // the pointer, turned into the frame's client coordinates.
    PopupMenu(&menu, ScreenToClient(wxGetMousePosition()));
}

void CMainFrame::PopupRecentFiles(wxRibbonButtonBarEvent& event)
{
    wxMenu menu;
    wxFileHistory* history = GetDocumentManager()->GetFileHistory();
    // No history and an empty one both give 0 and lead to the "(none)" entry.
    const size_t count = history ? history->GetCount() : 0;
    for (size_t i = 0; i < count; ++i)
    {
        // WxId is applied to the first id only and the place is added after it: the third file, i
        // = 2, has the first one's wx id plus 2. The ids thus follow the order of the history.
        menu.Append(Groundel::Cmd::WxId(Groundel::Cmd::kFileMru1) + static_cast<int>(i),
                    history->GetHistoryFile(i));
    }
    if (count == 0)
    {
        // Disabled, so it can't be chosen; without it the popup would be empty.
        menu.Append(wxID_ANY, "(none)")->Enable(false);
    }
    event.PopupMenu(&menu);
}

void CMainFrame::ShowContextCategory(int context, bool show)
{
    // Without a ribbon there is nothing to switch.
    if (!m_ribbon)
    {
        return;
    }
    for (size_t i = 0; i < m_ribbon->GetPageCount(); ++i)
    {
        if (m_ribbon->GetPage(i)->GetId() == WxId(context))
        {
            // The page in front after this: the one shown, else the Home page when the one
            // going was in front.
            const bool wasInFront = m_ribbon->GetActivePage() == static_cast<int>(i);
            // The last argument is the page to be in front: showing page 4 gives 4, hiding it
            // while in front gives 1, and hiding it while page 2 is in front leaves 2.
            m_ribbon->ShowRealizedPage(i, show, show ? i : wasInFront ? 1 : static_cast<size_t>(m_ribbon->GetActivePage()));
            if (show)
            {
                m_ribbon->SetActivePage(i);
            }
            else if (m_ribbon->GetActivePage() == static_cast<int>(i))
            {
                // Reached only if the hidden page still counts as the active one after the call
                // above.
                m_ribbon->SetActivePage(size_t{1});
            }
        }
    }
}

// Sets the context pages by the view in front. The old page is hidden before the new one is shown:
// going from a 3D to a 2D view, the 3D page leaves first, then the 2D page appears and comes to
// the front.
void CMainFrame::FollowActiveView()
{
    // The view in front says which context page it wants; every other one goes, also once the
    // last view or the model has closed.
    const Groundel::IRibbonClient* client = nullptr;
    // With no active child, a child of another class or a child without a view, the client stays
    // null.
    if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(GetActiveChild()); child && child->GetView())
    {
        // A view that doesn't implement the interface also gives null, and so is treated like no
        // view at all.
        client = dynamic_cast<const Groundel::IRibbonClient*>(child->GetView());
    }
    // 0 stands for no context page, and then the loop below hides each one that is shown.
    const int wanted = client ? client->RibbonContext() : 0;
    const int contexts[] = {Groundel::Cmd::kView3DContext, Groundel::Cmd::kView2DContext};
    for (int context : contexts)
    {
        if (context != wanted && ContextCategoryShown(context))
        {
            ShowContextCategory(context, false);
        }
    }
    // Done only when the page isn't up yet: showing it also brings it to the front, which would
    // pull the user off another page each time this runs.
    if (wanted != 0 && !ContextCategoryShown(wanted))
    {
        ShowContextCategory(wanted, true);
    }
    // A view without a percent of its own leaves the last one standing, so the drop-down keeps its
    // mark.
    if (const std::optional<int> percent = client ? client->RibbonFontPercent() : std::nullopt)
    {
        m_quickFontPercent = *percent;
    }
}

bool CMainFrame::ContextCategoryShown(int context) const
{
    // The ribbon is tested in the loop's condition, so without one the answer is false.
    for (size_t i = 0; m_ribbon && i < m_ribbon->GetPageCount(); ++i)
    {
        if (m_ribbon->GetPage(i)->GetId() == WxId(context))
        {
            return m_ribbon->IsPageShown(i);
        }
    }
    return false;
}

namespace Groundel::FrameParts
{
wxString Plain(const std::string& text)
{
    return wxString::FromUTF8(Groundel::PlainText(text));
}

// A stock picture where the toolkit has one; else a tile with the command's initials, coloured
// by the panel, so every button reads at a glance.
wxBitmap ButtonBitmap(int id, const std::string& text, int size, const wxColour& tint)
{
    // The row's icon must not be null: its first character is read to see whether a name is given.
    if (const Groundel::SCommand* row = Groundel::FindCommand(id); row && *row->icon)
    {
        wxBitmap bitmap = wxArtProvider::GetBitmap(wxString::FromUTF8(row->icon), wxART_TOOLBAR, wxSize(size, size));
        // The art provider may not know the name, and then the tile below is drawn as for a
        // command without an icon.
        if (bitmap.IsOk())
        {
            return bitmap;
        }
    }
    // At 24 bits there is no transparency, so the light grey fill is what shows around the rounded
    // corners.
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0xF4, 0xF4, 0xF4)));
    dc.Clear();
    // Below 100 the colour gets darker, so the outline is a deeper shade of the tint.
    dc.SetPen(wxPen(tint.ChangeLightness(70)));
    dc.SetBrush(wxBrush(tint));
    // At size 32 this is a 30 by 30 tile, one pixel in from each edge, with a corner radius of
    // about 5.3.
    dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, size / 6.0);
    wxString initials;
    for (const wxString& word : wxSplit(Plain(text), ' '))
    {
        // Takes the first two words that begin with a letter or digit: "Move - Copy All" gives
        // "MC", the dash being passed over. A text with no such word leaves the tile blank.
        if (!word.empty() && initials.size() < 2 && wxIsalnum(word[0]))
        {
            initials += wxToupper(word[0]);
        }
    }
    // The size is in real pixels: a small button of 16 at double scaling arrives as 32 and gets
    // the larger font.
    wxFont font(wxFontInfo(size >= 32 ? 11 : 6).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const wxSize extent = dc.GetTextExtent(initials);
    // Centred by the measured text: 18 by 14 pixels on a tile of 32 start at 7, 9.
    dc.DrawText(initials, (size - extent.x) / 2, (size - extent.y) / 2);
    // The bitmap must be released from the drawing context before it is handed out and used
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxColour PanelTint(size_t panel)
{
    static const wxColour tints[] = {wxColour(0x2E, 0x6D, 0xB4), wxColour(0x3C, 0x8D, 0x5A), wxColour(0xB5, 0x6A, 0x1E),
                                     wxColour(0x7A, 0x4E, 0xA8), wxColour(0x1F, 0x8A, 0x8A), wxColour(0xA8, 0x3C, 0x3C),
                                     wxColour(0x55, 0x6B, 0x2F)};
    // The seven tints repeat: panel 6 takes the last one, panel 7 the first again.
    return tints[panel % (sizeof(tints) / sizeof(tints[0]))];
}
} // namespace Groundel::FrameParts
