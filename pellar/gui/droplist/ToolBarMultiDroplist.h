#pragma once

// The tool bar of a chart or report window: up to seven sets of a title, a drop-down list,
// "+", "-" and "...". The bar lays out and shows what its model (CDroplistBarModel) holds;
// the frame decides what a choice means. CToolBarMultiDroplist shares the lists' width as
// the classic bar did, CToolBarMultiDroplistEx as the newer one; both lay out the same way.

#include "pellar/core/droplist/DroplistModel.h"

#include <wx/aui/auibar.h>

#include <array>
#include <vector>

class wxChoice;
class wxStaticText;

class CToolBarMultiDroplist : public wxAuiToolBar, public Pellar::CDroplistBarModel
{
public:
    using SButtonSetSettings = Pellar::SButtonSetSettings;

    CToolBarMultiDroplist();
    ~CToolBarMultiDroplist() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Builds the sets' controls; false (and nothing built) for more than seven sets.
    bool Initialise(const std::vector<SButtonSetSettings>& settings, double percentage) override;
    virtual int GetStartTitle() const { return 0; }
    // The number of the bar's own buttons before the first set.
    virtual int FirstIndex() const { return 0; }
    virtual bool IsClassic() const { return true; }

    // Shares `width` (the bar's own width when not given) among the lists; no list is cut
    // below its longest entry, and a bar in a scroller grows past the window and scrolls.
    void Resize(int width);
    void Resize() { Resize(GetClientSize().x); }
    // Shows every list's selection again.
    void ResetSelections();
    void OnPlus(int set) { Select(set, Selection(set) + 1); }
    void OnMinus(int set) { Select(set, Selection(set) - 1); }

    wxChoice* GetList(int set) const;
    wxStaticText* GetTitleLabel(int set) const;
    // The width each list was last given.
    const std::vector<int>& ListWidths() const { return m_widths; }

protected:
    void OnListChanged(int set) override;

private:
    void RefreshEnabling(int set);
    void OnChoice(wxCommandEvent& event);

    std::array<wxChoice*, Pellar::kMaxDroplistSets> m_lists{};
    std::array<wxStaticText*, Pellar::kMaxDroplistSets> m_titles{};
    std::array<int, Pellar::kMaxDroplistSets> m_needed{}; // by set: the width its longest entry needs
    std::vector<int> m_widths;
    bool m_bInResize = false;
    int m_iLastWidth = 0; // the width last shared, for a relayout when the entries change
};

class CToolBarMultiDroplistEx : public CToolBarMultiDroplist
{
public:
    bool IsClassic() const override { return false; }
    using CToolBarMultiDroplist::Resize;
    // The height is not used.
    void Resize(int width, int /*height*/) { CToolBarMultiDroplist::Resize(width); }
};
