/*
 * Keeps a wxWidgets tree in step with a CTreeState, which holds the marks, enabled flags and owner
 * values. Changes go to the state first and are then mirrored to the control as text colours and
 * check images. The two sides find each other through a link stored in each control item and
 * through m_ids, which is indexed by state item. Items therefore have to be added with AddItem and
 * removed with DeleteAllTreeItems, or the two numberings drift apart. A click on a check box runs
 * through ClickCheckBox, which ends by telling the owner with an event.
 */
#include "pellar/gui/controls/GeoTrCtrl.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace
{
using Pellar::CTreeState;

// The state item that a control item stands for.
class CItemLink : public wxTreeItemData
{
public:
    explicit CItemLink(CTreeState::Item item) : m_item(item) {}
    CTreeState::Item m_item;
};

// Top-level items of the state are children of a hidden root, so a tree may have several.
constexpr long kForcedStyle = wxTR_HIDE_ROOT;
} // namespace

CBaseTreeControl::CBaseTreeControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    Create(parent, id, pos, size, style);
}

CBaseTreeControl::~CBaseTreeControl() = default;

bool CBaseTreeControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                              long style)
{
    if (!wxTreeCtrl::Create(parent, id, pos, size, style | kForcedStyle))
    {
        return false;
    }
    // AddItem hangs top-level items under this root, so it has to exist before the first item is
    // added.
    AddRoot(wxString());
    Bind(wxEVT_TREE_SEL_CHANGING, &CBaseTreeControl::OnSelChanging, this);
    return true;
}

wxTreeItemId CBaseTreeControl::AddItem(const wxTreeItemId& parent, const wxString& text, std::uint32_t data)
{
    const CTreeState::Item parentItem = ItemOf(parent);
    const CTreeState::Item item = m_state.Insert(parentItem, text.utf8_string(), data);
    const wxTreeItemId under = parentItem == CTreeState::kNone ? GetRootItem() : parent;
    // The control owns the link and deletes it together with the item.
    const wxTreeItemId id = AppendItem(under, text, -1, -1, new CItemLink(item));
    // IdOf uses the state item as an index, so each insert needs exactly one push, in the same
    // order: state item 2 must find its id in m_ids[2]. MirrorItem below already relies on it.
    m_ids.push_back(id);
    MirrorItem(item);
    return id;
}

// The hidden root stays, ready for a new build. State and ids are emptied together, and state
// items kept from before no longer mean anything.
void CBaseTreeControl::DeleteAllTreeItems()
{
    DeleteChildren(GetRootItem());
    m_state.Clear();
    m_ids.clear();
}

CTreeState::Item CBaseTreeControl::ItemOf(const wxTreeItemId& item) const
{
    if (!item.IsOk() || item == GetRootItem())
    {
        return CTreeState::kNone;
    }
    const auto* link = dynamic_cast<const CItemLink*>(GetItemData(item));
    return link ? link->m_item : CTreeState::kNone;
}

wxTreeItemId CBaseTreeControl::IdOf(CTreeState::Item item) const
{
    return m_state.IsValid(item) ? m_ids[static_cast<std::size_t>(item)] : wxTreeItemId();
}

std::vector<wxTreeItemId> CBaseTreeControl::TopItems() const
{
    std::vector<wxTreeItemId> ids;
    for (CTreeState::Item item : m_state.GetRoots())
    {
        ids.push_back(IdOf(item));
    }
    return ids;
}

std::uint32_t CBaseTreeControl::GetItemValue(const wxTreeItemId& item) const
{
    return m_state.GetData(ItemOf(item));
}

void CBaseTreeControl::SetItemValue(const wxTreeItemId& item, std::uint32_t data)
{
    m_state.SetData(ItemOf(item), data);
    Mirror();
}

void CBaseTreeControl::EnableItem(const wxTreeItemId& item, bool enable)
{
    m_state.EnableItem(ItemOf(item), enable);
    Mirror();
}

bool CBaseTreeControl::IsItemEnabled(const wxTreeItemId& item) const
{
    return m_state.IsItemEnabled(ItemOf(item));
}

wxTreeItemId CBaseTreeControl::GetTopParentItem(const wxTreeItemId& item) const
{
    return IdOf(m_state.GetTopParentItem(ItemOf(item)));
}

void CBaseTreeControl::ExpandTreeItem(const wxTreeItemId& item, EExpandCode code)
{
    for (CTreeState::Item target : m_state.ExpandTargets(ItemOf(item)))
    {
        const wxTreeItemId id = IdOf(target);
        switch (code)
        {
        case kExpand:
            Expand(id);
            break;
        case kCollapse:
            Collapse(id);
            break;
        case kToggle:
            Toggle(id);
            break;
        }
    }
}

// Redraws all items, not just the one that was changed, because a mark or an enabled flag can pass
// to ancestors and descendants. MirrorItem is virtual, so CGeoTrCtrl adds its check images here
// too.
void CBaseTreeControl::Mirror()
{
    for (CTreeState::Item item = 0; item < m_state.Count(); ++item)
    {
        MirrorItem(item);
    }
}

void CBaseTreeControl::MirrorItem(CTreeState::Item item)
{
    const bool enabled = m_state.IsItemEnabled(item);
    SetItemTextColour(IdOf(item),
                      wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
}

void CBaseTreeControl::OnSelChanging(wxTreeEvent& event)
{
    const CTreeState::Item item = ItemOf(event.GetItem());
    if (item != CTreeState::kNone && !m_state.IsItemEnabled(item))
    {
        event.Veto();
        // The clearing is put off until the current event has been handled, so the selection is
        // not changed from inside its own change notification.
        CallAfter([this]() { UnselectAll(); });
        return;
    }
    event.Skip();
}

CGeoTrCtrl::CGeoTrCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

CGeoTrCtrl::~CGeoTrCtrl() = default;

bool CGeoTrCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!CBaseTreeControl::Create(parent, id, pos, size, style))
    {
        return false;
    }
    // The images have to be in place before items are added, since MirrorItem sets no check image
    // without a list.
    MakeCheckImages();
    Bind(wxEVT_LEFT_DOWN, &CGeoTrCtrl::OnLeftDown, this);
    return true;
}

void CGeoTrCtrl::MakeCheckImages()
{
    const wxSize size = FromDIP(wxSize(16, 16));
    auto* images = new wxImageList(size.x, size.y, true, 3);
    // The order fixes the image numbers that MirrorItem uses: 0 unchecked, 1 checked, 2 partly
    // checked.
    for (int flags : {0, static_cast<int>(wxCONTROL_CHECKED), static_cast<int>(wxCONTROL_UNDETERMINED)})
    {
        // The inner block ends the DC's life first, so the bitmap is no longer selected into it
        // when it is added to the list.
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
            dc.Clear();
            wxRendererNative::Get().DrawCheckBox(this, dc, wxRect(size), flags);
        }
        images->Add(bitmap);
    }
    // Assigning, unlike setting, hands the list over to the control, which deletes it.
    AssignStateImageList(images);
}

bool CGeoTrCtrl::GetCheck(const wxTreeItemId& item) const
{
    return State().GetCheck(ItemOf(item));
}

void CGeoTrCtrl::SetCheck(const wxTreeItemId& item, bool checked)
{
    State().SetCheck(ItemOf(item), checked);
    Mirror();
}

// Like the methods after it, this leaves the rule to CTreeState and then redraws. Code that
// changes State() directly has to call Mirror itself.
void CGeoTrCtrl::HandleCheckStatusOfAllChildItems(const wxTreeItemId& item)
{
    State().HandleCheckStatusOfAllChildItems(ItemOf(item));
    Mirror();
}

void CGeoTrCtrl::HandleCheckStatusOfAllParentItems(const wxTreeItemId& item)
{
    State().HandleCheckStatusOfAllParentItems(ItemOf(item));
    Mirror();
}

void CGeoTrCtrl::HandleEnablingOfAllChildItems(const wxTreeItemId& item, bool withCheck)
{
    State().HandleEnablingOfAllChildItems(ItemOf(item), withCheck);
    Mirror();
}

void CGeoTrCtrl::HandleEnablingOfAllParentItems(const wxTreeItemId& item, bool withCheck)
{
    State().HandleEnablingOfAllParentItems(ItemOf(item), withCheck);
    Mirror();
}

void CGeoTrCtrl::HandleEnablingOfAllRelatedItems(const wxTreeItemId& item, bool withCheck)
{
    State().HandleEnablingOfAllRelatedItems(ItemOf(item), withCheck);
    Mirror();
}

void CGeoTrCtrl::UpdateFromChildren(const wxTreeItemId& item)
{
    State().UpdateFromChildren(ItemOf(item));
    Mirror();
}

void CGeoTrCtrl::UpdateEnablingFromChildren(const wxTreeItemId& item, bool withCheck)
{
    State().UpdateEnablingFromChildren(ItemOf(item), withCheck);
    Mirror();
}

void CGeoTrCtrl::CheckAllItems()
{
    State().CheckAllItems();
    Mirror();
}

void CGeoTrCtrl::MirrorItem(CTreeState::Item item)
{
    CBaseTreeControl::MirrorItem(item);
    if (GetStateImageList())
    {
        // GetCheck is asked first, so the partly checked image appears only on an item that also
        // counts as checked; if GetCheck is false the result is 0 whatever IsPartlyChecked says.
        SetItemState(IdOf(item), !State().GetCheck(item) ? 0 : State().IsPartlyChecked(item) ? 2 : 1);
    }
}

void CGeoTrCtrl::ClickCheckBox(const wxTreeItemId& item)
{
    const CTreeState::Item stateItem = ItemOf(item);
    if (stateItem == CTreeState::kNone)
    {
        return;
    }
    // A grey item is refused as the selection like any other attempt, which leaves no item
    // selected; its mark stays as it is.
    SelectItem(item);
    State().ClickCheckBox(stateItem);
    Mirror();
    // Selecting an item that is already selected reports no change, and a report from SelectItem
    // above comes before the mark has changed. This event is sent by hand so that handlers run
    // once the new marks are in the state.
    wxTreeEvent notify(wxEVT_TREE_SEL_CHANGED, this, item);
    GetEventHandler()->ProcessEvent(notify);
}

void CGeoTrCtrl::OnLeftDown(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON))
    {
        // The event is not passed on, so the control would not take the focus by itself.
        SetFocus();
        ClickCheckBox(item);
        return; // the control's own click would toggle the mark a second time
    }
    event.Skip();
}
