#include "pellar/gui/droplist/ToolBarMultiDroplist.h"

#include "pellar/gui/droplist/LongChoice.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>

using namespace Pellar;

namespace
{
wxBitmap ButtonBitmap(wxWindow* window, const wxString& text)
{
    const wxSize size = window->FromDIP(wxSize(16, 15));
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxFont font = window->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

// What a list adds to the text it shows (its frame, padding and drop-down arrow), measured
// once on a list the toolkit sized for a known text.
int ListDecoration(wxWindow* parent)
{
    static int decoration = -1;
    if (decoration < 0)
    {
        const wxString sample = "MMMM";
        auto* probe = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, &sample);
        probe->Hide();
        decoration = std::max(probe->GetBestSize().x - probe->GetTextExtent(sample).x, parent->FromDIP(24));
        probe->Destroy();
    }
    return decoration;
}

// The width a list needs to show its longest entry whole, and which entry that is.
int NeededWidth(wxChoice* list, const std::vector<wxString>& entries, std::size_t& widest)
{
    int text = 0;
    widest = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const int extent = list->GetTextExtent(entries[i]).x;
        if (extent > text)
        {
            text = extent;
            widest = i;
        }
    }
    return text > 0 ? text + ListDecoration(list->GetParent()) : 0;
}

// The scroller the bar sits in, when it has one: it is as high as the bar (and its scroll bar
// when the bar is wider than the window) and scrolls the bar sideways.
void FitScroller(wxAuiToolBar* bar)
{
    auto* scroller = dynamic_cast<wxScrolledWindow*>(bar->GetParent());
    if (!scroller)
    {
        return;
    }
    const wxSize size = bar->GetBestSize();
    bar->SetMinSize(size);
    bar->SetSize(size);
    scroller->SetVirtualSize(size);
    const bool scrolls = size.x > scroller->GetClientSize().x && scroller->GetClientSize().x > 0;
    const int height = size.y + (scrolls ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, scroller) : 0);
    if (scroller->GetMinSize().y != height)
    {
        scroller->SetMinSize(wxSize(-1, height));
        if (wxWindow* frame = scroller->GetParent())
        {
            frame->Layout();
        }
    }
}
} // namespace

CToolBarMultiDroplist::CToolBarMultiDroplist() = default;

CToolBarMultiDroplist::~CToolBarMultiDroplist()
{
    for (wxChoice* list : m_lists)
    {
        if (list)
        {
            Pellar::ForgetLongChoice(*list);
        }
    }
}

bool CToolBarMultiDroplist::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxAuiToolBar::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                              wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT))
    {
        return false;
    }
    // Tight packing: a bar of five or six sets must leave its lists the room to show their
    // entries whole in a window beside the explorers.
    SetToolPacking(FromDIP(1));
    SetToolBorderPadding(FromDIP(2));
    Bind(wxEVT_CHOICE, &CToolBarMultiDroplist::OnChoice, this);
    return true;
}

bool CToolBarMultiDroplist::Initialise(const std::vector<SButtonSetSettings>& settings, double percentage)
{
    if (settings.size() > static_cast<std::size_t>(kMaxDroplistSets))
    {
        return false;
    }
    ClearTools();
    m_lists.fill(nullptr);
    m_titles.fill(nullptr);
    m_needed.fill(0);
    const wxBitmap plus = ButtonBitmap(this, "+");
    const wxBitmap minus = ButtonBitmap(this, "-");
    const wxBitmap dots = ButtonBitmap(this, "...");
    for (std::size_t i = 0; i < settings.size(); ++i)
    {
        const int set = static_cast<int>(i);
        const SButtonSetSettings& s = settings[i];
        m_titles[i] = new wxStaticText(this, DroplistWxId(kDroplistTitle, set), s.m_title);
        AddControl(m_titles[i]);
        AddSpacer(FromDIP(4));
        m_lists[i] = new wxChoice(this, DroplistWxId(kDroplistList, set), wxDefaultPosition,
                                  wxSize(std::max(s.m_iDropdownWidth, 50), -1));
        AddControl(m_lists[i]);
        if (s.m_bShowPlusMinus)
        {
            AddTool(DroplistWxId(kDroplistPlus, set), "+", plus, "Next");
            AddTool(DroplistWxId(kDroplistMinus, set), "-", minus, "Previous");
        }
        if (s.m_bShowDots)
        {
            AddTool(DroplistWxId(kDroplistDots, set), "...", dots, "More");
        }
        if (i + 1 < settings.size())
        {
            AddSeparator();
        }
    }
    CDroplistBarModel::Initialise(settings, percentage);
    m_widths.clear();
    Realize();
    return true;
}

wxChoice* CToolBarMultiDroplist::GetList(int set) const
{
    return (set >= 0 && set < kMaxDroplistSets) ? m_lists[static_cast<std::size_t>(set)] : nullptr;
}

wxStaticText* CToolBarMultiDroplist::GetTitleLabel(int set) const
{
    return (set >= 0 && set < kMaxDroplistSets) ? m_titles[static_cast<std::size_t>(set)] : nullptr;
}

void CToolBarMultiDroplist::OnListChanged(int set)
{
    wxChoice* list = GetList(set);
    if (!list)
    {
        return;
    }
    const std::vector<wxString>& entries = Entries(set);
    bool same = static_cast<int>(list->GetCount()) == static_cast<int>(entries.size());
    for (std::size_t i = 0; same && i < entries.size(); ++i)
    {
        same = list->GetString(static_cast<unsigned>(i)) == entries[i];
    }
    if (!same)
    {
        Pellar::PrepareLongChoice(*list, entries.size());
        list->Set(wxArrayString(entries.size(), entries.data()));
        // Measured once per filling: the bar is laid out again on every size change.
        std::size_t widest = 0;
        m_needed[static_cast<std::size_t>(set)] = NeededWidth(list, entries, widest);
        Pellar::FitLongChoice(*list, entries, widest);
    }
    list->SetSelection(Selection(set));
    RefreshEnabling(set);
    if (!same && m_iLastWidth > 0)
    {
        Resize(m_iLastWidth); // a longer entry may need a wider list
    }
}

void CToolBarMultiDroplist::RefreshEnabling(int set)
{
    if (wxChoice* list = GetList(set))
    {
        list->Enable(ListEnabled(set).value_or(list->IsEnabled()));
    }
    for (auto [element, enabled] :
         {std::pair{kDroplistPlus, PlusEnabled(set)}, std::pair{kDroplistMinus, MinusEnabled(set)}})
    {
        const int id = DroplistWxId(element, set);
        if (enabled && FindTool(id))
        {
            EnableTool(id, *enabled);
        }
    }
    Refresh();
}

void CToolBarMultiDroplist::ResetSelections()
{
    for (int set = 0; set < NumSets(); ++set)
    {
        if (wxChoice* list = GetList(set))
        {
            list->SetSelection(Selection(set));
        }
    }
}

void CToolBarMultiDroplist::Resize(int width)
{
    if (NumSets() == 0 || !GetParent() || m_bInResize)
    {
        return;
    }
    // Everything on the bar that is not a list (titles, buttons, spacers and the bar's own
    // margins) keeps its width: the bar's laid-out width less what the lists have now.
    int lists = 0;
    std::vector<int> needed;
    for (int set = 0; set < NumSets(); ++set)
    {
        wxChoice* list = GetList(set);
        lists += list->GetMinSize().x > 0 ? list->GetMinSize().x : list->GetSize().x;
        needed.push_back(m_needed[static_cast<std::size_t>(set)]);
    }
    const int fixed = std::max(GetBestSize().x - lists, 0);
    if (DroplistAvailableWidth(width, Percentage(), 0) == 0)
    {
        return;
    }
    m_iLastWidth = width;
    const int available = DroplistAvailableWidth(width, Percentage(), fixed);
    const std::vector<int> widths = DroplistWidths(Settings(), available, IsClassic(), needed);
    if (widths == m_widths)
    {
        FitScroller(this);
        return;
    }
    m_bInResize = true;
    m_widths = widths;
    for (int set = 0; set < NumSets(); ++set)
    {
        wxChoice* list = GetList(set);
        const wxSize size(widths[static_cast<std::size_t>(set)], list->GetBestSize().y);
        list->SetMinSize(size);
        list->SetSize(size);
        if (wxAuiToolBarItem* item = FindTool(list->GetId()))
        {
            item->SetMinSize(size);
        }
    }
    Realize();
    FitScroller(this);
    m_bInResize = false;
}

void CToolBarMultiDroplist::OnChoice(wxCommandEvent& event)
{
    EDroplistElement element;
    int set = 0;
    if (FindDroplistCommand(event.GetId(), element, set) && element == kDroplistList)
    {
        Select(set, event.GetSelection());
    }
    event.Skip(); // the frame passes the change to its view
}
