#pragma once

// The drop-list sets of a chart or report window's tool bar, apart from the window: up to
// seven sets, each a title, a list, "+" and "-" buttons and a "..." button; their command ids,
// the widths the lists share, which buttons are enabled, and the contract between the frame
// and the view that decides what the lists hold.

#include <wx/string.h>

#include <optional>
#include <vector>

namespace Pellar
{

inline constexpr int kMaxDroplistSets = 7;

enum EDroplistElement
{
    kDroplistTitle = 0,
    kDroplistList = 1,
    kDroplistPlus = 2,
    kDroplistMinus = 3,
    kDroplistDots = 4,
};

// The command ids, by element (row) and set (column).
inline constexpr int kDroplistIds[5][kMaxDroplistSets] = {
    {34009, 34010, 34011, 34012, 34025, 33006, 33011}, {34013, 34014, 34015, 34016, 34026, 33007, 33012},
    {34017, 34018, 34019, 34020, 34027, 33008, 33013}, {34021, 34022, 34023, 34024, 34028, 33009, 33014},
    {34029, 34030, 34031, 34032, 34033, 33010, 33015},
};

// wx ids stay below 0x8000: a command id at or above it is used without its top bit.
constexpr int DroplistWxId(int commandId)
{
    return commandId >= 0x8000 ? commandId - 0x8000 : commandId;
}
inline int DroplistWxId(EDroplistElement element, int set)
{
    return DroplistWxId(kDroplistIds[element][set]);
}
// The element and zero-based set of a wx id; false for an id of no set.
bool FindDroplistCommand(int wxId, EDroplistElement& element, int& set);

struct SButtonSetSettings
{
    wxString m_title;
    int m_iDropdownWidth = 100; // pixels: the list's first width and its weight in the share
    bool m_bShowPlusMinus = true;
    bool m_bShowDots = true;
};

using DroplistContents = std::vector<std::vector<wxString>>;

// The width left for the lists: the window width times the percentage, less the buttons
// that are not lists (`fixed`). 0 when nothing is left to share.
int DroplistAvailableWidth(int width, double percentage, int fixed);
// Each list's width from the available width: its weight's share of (available - 5) on the
// classic bar and of (available - 20) on the Ex bar, at least 50 pixels, and never narrower than
// what the list needs to show its longest entry whole (`needed`, by set; missing sets need
// nothing): a list cut to "B..." cannot be read. A list that needs more than its share takes it
// from the others as far as their own needs allow; only when the needs together pass the width
// does the bar grow past the window and scroll.
std::vector<int> DroplistWidths(const std::vector<SButtonSetSettings>& settings, int available, bool classic,
                                const std::vector<int>& needed = {});

// The lists' entries and selections, and the buttons' enabling, of one tool bar.
class CDroplistBarModel
{
public:
    virtual ~CDroplistBarModel() = default;

    // False (and nothing set up) for more than seven sets.
    virtual bool Initialise(const std::vector<SButtonSetSettings>& settings, double percentage);
    // Fills as many lists as the contents hold (no more than the sets) and selects in each
    // the entry given; an entry outside its list leaves the list without selection.
    void SetDroplistContents(std::vector<int> selections, const DroplistContents& contents);
    // One entry per set, the selected index, 0 for a list without selection.
    void GetSelections(std::vector<int>& selections) const;
    void SetSelections(const std::vector<int>& selections);
    // Selects entry `index` of list `set`; outside the list, no entry is selected.
    void Select(int set, int index);

    int NumSets() const { return static_cast<int>(m_settings.size()); }
    double Percentage() const { return m_percentage; }
    const std::vector<SButtonSetSettings>& Settings() const { return m_settings; }
    const std::vector<wxString>& Entries(int set) const;
    int Selection(int set) const; // -1 for none

    // Enabling of set N's list, "+" and "-": nothing is decided (nullopt) for a set not in use.
    std::optional<bool> ListEnabled(int set) const;
    std::optional<bool> PlusEnabled(int set) const;
    std::optional<bool> MinusEnabled(int set) const;

protected:
    // The window shows list `set` again (entries and selection).
    virtual void OnListChanged(int /*set*/) {}

private:
    std::vector<SButtonSetSettings> m_settings;
    double m_percentage = 100.0;
    std::vector<std::vector<wxString>> m_entries;
    std::vector<int> m_selection;
};

// What a chart or report view tells its frame.
class IDroplistView
{
public:
    virtual ~IDroplistView() = default;
    virtual void GetDroplistTitles(std::vector<SButtonSetSettings>& titles) = 0;
    virtual void GetDroplistSelections(std::vector<int>& selections) = 0;
    // True when the view accepts the selections (and shows them); it may correct them.
    virtual bool GetDroplistContents(std::vector<int>& selections, DroplistContents& contents) = 0;
    virtual void OnToolbarButtonDots(int /*set*/) {}
};

// The frame's side of the contract: the last accepted selections, and what a change, a
// step or a "..." press does to the bar.
class CDroplistController
{
public:
    explicit CDroplistController(CDroplistBarModel& bar) : m_bar(bar) {}

    // Fills the bar from the view; false (bar left as it is) when the view rejects its own
    // first selections or gives more than seven sets.
    bool Initialise(IDroplistView* view, double percentage);
    // The lists changed: the view accepts (the bar shows the new contents) or rejects (every
    // list shows its last accepted entry again). True when accepted.
    bool OnSelectionChanged(IDroplistView* view, std::vector<int>& selections);
    // Reads the bar's selections and passes them on.
    bool OnDroplist(IDroplistView* view);
    // "+" (delta 1) or "-" (delta -1) of the zero-based set.
    bool Step(IDroplistView* view, int set, int delta);
    // "..." of the zero-based set; `callView` false for a view whose presses are not passed.
    bool Dots(IDroplistView* view, int set, bool callView);

    const std::vector<int>& Accepted() const { return m_accepted; }

private:
    CDroplistBarModel& m_bar;
    std::vector<int> m_accepted;
};

} // namespace Pellar
