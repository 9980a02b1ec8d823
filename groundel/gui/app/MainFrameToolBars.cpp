// The main frame's status bar, key bindings and the classic tool bars (hidden at start).
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/MainFrameParts.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/commands/FrameRules.h"
#include "pellar/core/plot/PlotCommands.h"
#include "pellar/gui/plot/FontComboBoxButton.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace
{
using Groundel::Cmd::WxId;
using Groundel::FrameParts::ButtonBitmap;
using Groundel::FrameParts::PanelTint;
using Groundel::FrameParts::Plain;

constexpr int kStatusBarWindow = 59393;

wxAcceleratorEntry AcceleratorOf(const Groundel::SAccelerator& a)
{
    // wxACCEL_NORMAL has no bits set, so Ctrl and Shift can be added to it. Other modifiers are
    // not carried over.
    int flags = wxACCEL_NORMAL;
    flags |= (a.modifiers & Groundel::kKeyCtrl) ? wxACCEL_CTRL : 0;
    flags |= (a.modifiers & Groundel::kKeyShift) ? wxACCEL_SHIFT : 0;
    // A key with no case below goes through unchanged, as letters and digits have the same code on
    // both sides.
    int key = a.key;
    switch (a.key)
    {
    case Groundel::kKeyInsert: key = WXK_INSERT; break;
    case Groundel::kKeyDelete: key = WXK_DELETE; break;
    case Groundel::kKeyF1: key = WXK_F1; break;
    case Groundel::kKeyF6: key = WXK_F6; break;
    default:
        // The nine numpad keys run on without gaps in both numberings: kKeyNumpad1 + 4 becomes
        // WXK_NUMPAD1 + 4, which is WXK_NUMPAD5.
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
    // Null where the pointer is over no button.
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
    // With no document, or no special tip for the button, the label serves, so a tip from an
    // earlier document doesn't linger.
    const wxString text = tip ? wxString::FromUTF8(*tip) : item->GetLabel();
    // Motion events come in a stream; the tip is touched only when its text differs.
    if (item->GetShortHelp() != text)
    {
        item->SetShortHelp(text);
        // The bar sets a tip only when the pointer enters a button: one already shown changes here.
        bar.SetToolTip(text);
    }
}
} // namespace

void CMainFrame::BuildStatusBar()
{
    wxStatusBar* bar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, WxId(kStatusBarWindow));
    // The message field takes what is left over. The three fixed fields are for the lock keys, and
    // RefreshLockIndicators relies on there being four in all.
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
    // The reader is set from outside; until then the fields keep their texts.
    if (!m_lockKeyReader)
    {
        return;
    }
    const std::array<bool, 3> locks = m_lockKeyReader();
    const auto texts = Groundel::LockIndicatorTexts(locks[0], locks[1], locks[2]);
    // Field 0 is the message, so the first lock goes to field 1 and texts are read at field - 1.
    for (int field = 1; field <= 3; ++field)
    {
        const wxString text = texts[static_cast<std::size_t>(field - 1)];
        // An unchanged text isn't set again, which spares the bar a repaint.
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
    // The table makes its own copy of the entries, so the vector may end with this method.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::BuildClassicToolBars()
{
    const auto& bars = Groundel::ClassicToolBars();
    const Groundel::SRibbonLayout& layout = Groundel::MainRibbon();
    // The index b also picks the tint, the dock row and the slot in m_toolBars. ClassicToolBar
    // looks a bar up by the same index, so the order of the list must stay fixed.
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
            // On this one bar the quick font is a list control; on another it would go on as an
            // ordinary button.
            if (spec.resource == Groundel::kGroundelToolBar && id == Groundel::Cmd::kQuickFont)
            {
                AddFontList(*bar);
                continue;
            }
            // The ribbon's wording comes first, then the command's label without its marks, and at
            // last the bare number, so a button is never without a text.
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
            // The text is label and first tip alike; RefreshToolBarTip returns to the label when
            // it has nothing better.
            bar->AddTool(WxId(id), wxString::FromUTF8(text), ButtonBitmap(id, text, size, PanelTint(b)),
                         wxString::FromUTF8(text), Groundel::ShowsCheckMark(id) ? wxITEM_CHECK : wxITEM_NORMAL);
            if (menu)
            {
                // The bar finds the button by id here, so it must have been added already.
                bar->SetToolDropDown(WxId(id), true);
            }
        }
        // Realized once all the buttons are in, so that the bar has its size when it is docked.
        bar->Realize();
        if (spec.resource == Groundel::kPlanToolBar || spec.resource == Groundel::kGraphicalInputToolBar)
        {
            bar->Bind(wxEVT_MOTION,
                      [this, bar, resource = spec.resource](wxMouseEvent& event)
                      {
                          RefreshToolBarTip(*bar, resource, event.GetPosition(), ActiveDocument());
                          // Skipped on purpose: the bar needs the motion itself to light up its
                          // buttons and show tips.
                          event.Skip();
                      });
        }
        bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN,
                  [this, bar, resource = spec.resource](wxAuiToolBarEvent& event)
                  {
                      // The event has a wx id, while the menus are kept by the command's own id,
                      // so the row is looked up to get back to it.
                      const Groundel::SCommand* row = Groundel::FindCommandByWxId(event.GetId());
                      const auto items = row ? Groundel::ToolBarButtonMenu(resource, row->id) : std::nullopt;
                      // Only the arrow opens the menu. A press on the button's face is skipped and
                      // goes on as a normal click.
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
        // Each bar gets a row of its own from 1 on: the first bar lies in row 1, the third in row
        // 3. The resource number keeps the pane names apart.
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

// The quick-font command as a list of the ribbon's sizes: a choice runs the command with its
// percent, as a pick from the ribbon's list does ("Custom", 0, opens the font dialog).
void CMainFrame::AddFontList(wxAuiToolBar& bar)
{
    auto* list = new Tarvex::CFontComboBoxButton(&bar, WxId(Groundel::Cmd::kQuickFont), 0, 0, FromDIP(80));
    // Filled before an entry is selected, since an index means nothing in an empty list.
    list->Populate();
    list->SetSelection(0);
    // The prompt's second line is its tip.
    const std::string prompt = Tarvex::PlotCmd::kQuickFontPrompt;
    // The tip starts after the line break: "a\nb" gives "b". With no break, npos + 1 wraps to 0
    // and the whole prompt is used.
    list->SetToolTip(wxString::FromUTF8(prompt.substr(prompt.find('\n') + 1)));
    list->Bind(wxEVT_CHOICE,
               [this, list](wxCommandEvent&)
               {
                   wxCommandEvent command(wxEVT_MENU, WxId(Groundel::Cmd::kQuickFont));
                   command.SetInt(list->GetFontSize());
                   ProcessWindowEvent(command);
               });
    bar.AddControl(list);
    // Kept for SelectQuickFont; the control itself belongs to the bar as its parent window.
    m_fontList = list;
}

// Brings both lists to a percent: the member decides the mark in the ribbon's drop-down the next
// time it opens, and the tool bar's list, if built, is moved at once. Both find their entry
// through QuickFontEntry.
void CMainFrame::SelectQuickFont(int percent)
{
    m_quickFontPercent = percent;
    if (m_fontList != nullptr)
    {
        m_fontList->SetSelection(
            static_cast<int>(Groundel::QuickFontEntry(Tarvex::CFontComboBoxButton::Items(), percent)));
    }
}

wxAuiToolBar* CMainFrame::ClassicToolBar(int toggle) const
{
    const auto& bars = Groundel::ClassicToolBars();
    for (size_t b = 0; b < bars.size(); ++b)
    {
        if (bars[b].toggle == toggle)
        {
            // The slot BuildClassicToolBars filled under the same index; a toggle that belongs to
            // no bar gives null.
            return m_toolBars[b];
        }
    }
    return nullptr;
}

bool CMainFrame::ClassicToolBarShown(int toggle) const
{
    wxAuiToolBar* bar = ClassicToolBar(toggle);
    // An unknown toggle stops at the null test and counts as not shown.
    return bar && const_cast<CMainFrame*>(this)->DockManager().GetPane(bar).IsShown();
}

void CMainFrame::ToggleClassicToolBar(int toggle)
{
    if (wxAuiToolBar* bar = ClassicToolBar(toggle))
    {
        // A reference to the manager's own record, so the change holds; Update then lays the frame
        // out anew.
        wxAuiPaneInfo& pane = DockManager().GetPane(bar);
        pane.Show(!pane.IsShown());
        DockManager().Update();
    }
}
