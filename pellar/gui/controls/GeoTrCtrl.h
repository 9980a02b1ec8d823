#pragma once

// Tree controls whose items can be disabled (drawn grey, never selected) and, in CGeoTrCtrl,
// carry check boxes whose marks pass down to descendants and up to ancestors. The rules are
// CTreeState's; the control mirrors them after every change.

#include "pellar/core/controls/TreeState.h"

#include <wx/treectrl.h>

#include <cstdint>
#include <vector>

class CBaseTreeControl : public wxTreeCtrl
{
public:
    enum EExpandCode
    {
        kExpand,
        kCollapse,
        kToggle,
    };

    CBaseTreeControl() = default;
    CBaseTreeControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);
    ~CBaseTreeControl() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);

    // Inserts an item under `parent` (a top-level item when parent is not valid) carrying
    // the owner's 31-bit value in its data.
    wxTreeItemId AddItem(const wxTreeItemId& parent, const wxString& text, std::uint32_t data = 0);
    void DeleteAllTreeItems();

    std::uint32_t GetItemValue(const wxTreeItemId& item) const;
    void SetItemValue(const wxTreeItemId& item, std::uint32_t data);

    void EnableItem(const wxTreeItemId& item, bool enable);
    bool IsItemEnabled(const wxTreeItemId& item) const;
    wxTreeItemId GetTopParentItem(const wxTreeItemId& item) const;
    void ExpandTreeItem(const wxTreeItemId& item, EExpandCode code);

    Pellar::CTreeState& State() { return m_state; }
    const Pellar::CTreeState& State() const { return m_state; }
    Pellar::CTreeState::Item ItemOf(const wxTreeItemId& item) const;
    wxTreeItemId IdOf(Pellar::CTreeState::Item item) const;
    // The top-level items, in order.
    std::vector<wxTreeItemId> TopItems() const;

    // Shows the state's marks and enabled states in the control (all items, or one).
    void Mirror();
    virtual void MirrorItem(Pellar::CTreeState::Item item);

private:
    void OnSelChanging(wxTreeEvent& event);

    Pellar::CTreeState m_state;
    std::vector<wxTreeItemId> m_ids; // by state item
};

class CGeoTrCtrl : public CBaseTreeControl
{
public:
    CGeoTrCtrl() = default;
    CGeoTrCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);
    ~CGeoTrCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);

    bool GetCheck(const wxTreeItemId& item) const;
    void SetCheck(const wxTreeItemId& item, bool checked);

    void HandleCheckStatusOfAllChildItems(const wxTreeItemId& item);
    void HandleCheckStatusOfAllParentItems(const wxTreeItemId& item);
    void HandleEnablingOfAllChildItems(const wxTreeItemId& item, bool withCheck);
    void HandleEnablingOfAllParentItems(const wxTreeItemId& item, bool withCheck);
    void HandleEnablingOfAllRelatedItems(const wxTreeItemId& item, bool withCheck);
    void UpdateFromChildren(const wxTreeItemId& item);
    void UpdateEnablingFromChildren(const wxTreeItemId& item, bool withCheck);
    void CheckAllItems();

    // Builds the items; sets marks and states from the settings the tree edits; writes the
    // marks back. The owner calls the first two when it opens and the third on apply.
    virtual void PopulateTree() {}
    virtual void InsertItems() {}
    virtual void ApplySettings() {}

    // A click on the item's check box (also what a mouse click on one does): the item is
    // made the selection (refused for a grey item, which clears it); an enabled item takes
    // the other mark and passes it on; the owner is told in every case by a selection-changed
    // event from the tree.
    void ClickCheckBox(const wxTreeItemId& item);

    void MirrorItem(Pellar::CTreeState::Item item) override;

private:
    void MakeCheckImages();
    void OnLeftDown(wxMouseEvent& event);
};
