#include "pellar/gui/droplist/ToolBarMultiDroplist.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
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
} // namespace

CToolBarMultiDroplist::CToolBarMultiDroplist() = default;

CToolBarMultiDroplist::~CToolBarMultiDroplist() = default;

bool CToolBarMultiDroplist::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxAuiToolBar::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                              wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT))
    {
        return false;
    }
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
        list->Set(wxArrayString(entries.size(), entries.data()));
    }
    list->SetSelection(Selection(set));
    RefreshEnabling(set);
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
    int fixed = 0;
    for (std::size_t i = 0; i < GetToolCount(); ++i)
    {
        wxAuiToolBarItem* item = FindToolByIndex(static_cast<int>(i));
        EDroplistElement element;
        int set = 0;
        const bool isList = item->GetWindow() != nullptr &&
                            FindDroplistCommand(item->GetId(), element, set) && element == kDroplistList;
        if (!isList && (IsClassic() || static_cast<int>(i) >= FirstIndex()))
        {
            fixed += GetToolRect(item->GetId()).width > 0
                         ? GetToolRect(item->GetId()).width
                         : (item->GetSizerItem() ? item->GetSizerItem()->GetSize().x : 0);
        }
    }
    const int available = DroplistAvailableWidth(width, Percentage(), fixed);
    if (DroplistAvailableWidth(width, Percentage(), 0) == 0)
    {
        return;
    }
    const std::vector<int> widths = DroplistWidths(Settings(), available, IsClassic());
    if (widths == m_widths)
    {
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
