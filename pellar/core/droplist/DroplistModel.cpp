/*
 * Lays out the drop-list sets of a tool bar and keeps their entries and selections in step with
 * the view that supplies them. A user action reaches the controller, which reads or moves the
 * bar's selections and offers them to the view; the view either returns new contents, which refill
 * the bar, or refuses, and the bar goes back to the last accepted selections. The bar model checks
 * set and entry indexes against its own vectors, with -1 standing for no selection. It must be
 * initialised before it is filled, because that call sizes those vectors.
 */
#include "pellar/core/droplist/DroplistModel.h"

#include <algorithm>
#include <cmath>

namespace Pellar
{
namespace
{
// Entries returns a reference, so an unknown set needs an empty list that outlives the call.
const std::vector<wxString> kNoEntries;
} // namespace

// Compares wx ids rather than the table's raw ids: 34018 becomes 34018 - 32768 = 1250, so 1250
// yields element 2, set 1. When nothing matches, both outputs keep their old values.
bool FindDroplistCommand(int wxId, EDroplistElement& element, int& set)
{
    for (int e = 0; e < 5; ++e)
    {
        for (int s = 0; s < kMaxDroplistSets; ++s)
        {
            if (DroplistWxId(kDroplistIds[e][s]) == wxId)
            {
                element = static_cast<EDroplistElement>(e);
                set = s;
                return true;
            }
        }
    }
    return false;
}

int DroplistAvailableWidth(int width, double percentage, int fixed)
{
    const int share = static_cast<int>(width * percentage / 100.0);
    if (share <= 0)
    {
        return 0;
    }
    return share - fixed;
}

// Works in two stages: plain shares by weight first, then, only if some list is narrower than its
// need, a repeated redistribution.
std::vector<int> DroplistWidths(const std::vector<SButtonSetSettings>& settings, int available, bool classic,
                                const std::vector<int>& needed)
{
    const int shared = available - (classic ? 5 : 20);
    const auto need = [&](std::size_t i) { return i < needed.size() ? needed[i] : 0; };
    double total = 0;
    for (const auto& set : settings)
    {
        total += set.m_iDropdownWidth;
    }
    std::vector<int> widths;
    bool someShort = false;
    for (const auto& set : settings)
    {
        // The division is in floating point because total is a double; integer division would turn
        // most shares into 0. The test guards against weights that sum to zero.
        const int share = total > 0 ? static_cast<int>(set.m_iDropdownWidth / total * shared) : 0;
        const std::size_t index = widths.size();
        widths.push_back(std::max(share, 50));
        someShort = someShort || need(index) > widths.back();
    }
    if (!someShort)
    {
        return widths;
    }
    // A list that needs more than its share takes it from the others, which share what is left
    // by weight down to their own needs: widening one list alone would push the last ones off
    // the window's edge, though all of them fit.
    std::vector<bool> fixed(settings.size(), false);
    // Each repeat follows a pass that fixed at least one more list, so the loop ends. Example:
    // weights 100 and 100, shared 400, needs 250 and 60. The first pass offers 200 each and fixes
    // the first list at 250; the second offers the other the remaining 150, which covers its need,
    // and nothing changes any more.
    for (bool changed = true; changed;)
    {
        changed = false;
        double weight = 0;
        int left = shared;
        for (std::size_t i = 0; i < settings.size(); ++i)
        {
            if (fixed[i])
            {
                left -= widths[i];
            }
            else
            {
                weight += settings[i].m_iDropdownWidth;
            }
        }
        for (std::size_t i = 0; i < settings.size(); ++i)
        {
            if (fixed[i])
            {
                continue;
            }
            const int share = weight > 0 ? static_cast<int>(settings[i].m_iDropdownWidth / weight * left) : 0;
            const int least = std::max(50, need(i));
            widths[i] = std::max(share, least);
            if (share < least)
            {
                fixed[i] = true;
                changed = true;
            }
        }
    }
    return widths;
}

bool CDroplistBarModel::Initialise(const std::vector<SButtonSetSettings>& settings, double percentage)
{
    if (settings.size() > static_cast<std::size_t>(kMaxDroplistSets))
    {
        return false;
    }
    m_settings = settings;
    m_percentage = percentage;
    m_entries.assign(settings.size(), {});
    m_selection.assign(settings.size(), -1);
    // Notifies only after all vectors have their new size, so an override can query any set.
    for (int set = 0; set < NumSets(); ++set)
    {
        OnListChanged(set);
    }
    return true;
}

void CDroplistBarModel::SetDroplistContents(std::vector<int> selections, const DroplistContents& contents)
{
    // Lists beyond the contents keep their entries and selection, and get no notification.
    const std::size_t lists = std::min(contents.size(), m_entries.size());
    for (std::size_t i = 0; i < lists; ++i)
    {
        m_entries[i] = contents[i];
        const int index = i < selections.size() ? selections[i] : -1;
        m_selection[i] = (index >= 0 && index < static_cast<int>(m_entries[i].size())) ? index : -1;
        OnListChanged(static_cast<int>(i));
    }
}

void CDroplistBarModel::GetSelections(std::vector<int>& selections) const
{
    selections.clear();
    for (int selection : m_selection)
    {
        selections.push_back(std::max(selection, 0));
    }
}

void CDroplistBarModel::SetSelections(const std::vector<int>& selections)
{
    for (int set = 0; set < NumSets() && set < static_cast<int>(selections.size()); ++set)
    {
        Select(set, selections[static_cast<std::size_t>(set)]);
    }
}

void CDroplistBarModel::Select(int set, int index)
{
    if (set < 0 || set >= NumSets())
    {
        return;
    }
    const auto count = static_cast<int>(m_entries[static_cast<std::size_t>(set)].size());
    m_selection[static_cast<std::size_t>(set)] = (index >= 0 && index < count) ? index : -1;
    OnListChanged(set);
}

const std::vector<wxString>& CDroplistBarModel::Entries(int set) const
{
    return (set >= 0 && set < NumSets()) ? m_entries[static_cast<std::size_t>(set)] : kNoEntries;
}

int CDroplistBarModel::Selection(int set) const
{
    return (set >= 0 && set < NumSets()) ? m_selection[static_cast<std::size_t>(set)] : -1;
}

std::optional<bool> CDroplistBarModel::ListEnabled(int set) const
{
    if (set < 0 || set >= NumSets())
    {
        return std::nullopt;
    }
    return Entries(set).size() > 1;
}

std::optional<bool> CDroplistBarModel::PlusEnabled(int set) const
{
    if (set < 0 || set >= NumSets())
    {
        return std::nullopt;
    }
    // With no selection this compares 0 with the entry count, so "+" is off for an empty list and
    // on for a filled one, where a step selects the first entry.
    return Selection(set) + 1 != static_cast<int>(Entries(set).size());
}

std::optional<bool> CDroplistBarModel::MinusEnabled(int set) const
{
    if (set < 0 || set >= NumSets())
    {
        return std::nullopt;
    }
    return Selection(set) != 0;
}

bool CDroplistController::Initialise(IDroplistView* view, double percentage)
{
    if (!view)
    {
        return false;
    }
    std::vector<SButtonSetSettings> titles;
    view->GetDroplistTitles(titles);
    // Gives the view one zero per title to start from, so a view that writes nothing selects first
    // entries.
    m_accepted.assign(titles.size(), 0);
    view->GetDroplistSelections(m_accepted);
    DroplistContents contents;
    if (!view->GetDroplistContents(m_accepted, contents))
    {
        return false;
    }
    if (!m_bar.Initialise(titles, percentage))
    {
        return false;
    }
    m_bar.SetDroplistContents(m_accepted, contents);
    return true;
}

// A null view counts as a refusal. On acceptance the selections are stored after the view may have
// corrected them, so a later refusal restores the corrected values.
bool CDroplistController::OnSelectionChanged(IDroplistView* view, std::vector<int>& selections)
{
    DroplistContents contents;
    if (view && view->GetDroplistContents(selections, contents))
    {
        m_bar.SetDroplistContents(selections, contents);
        m_accepted = selections;
        return true;
    }
    // The refused contents never reached the bar, so the old indexes are applied to the entries it
    // already holds.
    m_bar.SetSelections(m_accepted);
    return false;
}

bool CDroplistController::OnDroplist(IDroplistView* view)
{
    std::vector<int> selections;
    m_bar.GetSelections(selections);
    return OnSelectionChanged(view, selections);
}

bool CDroplistController::Step(IDroplistView* view, int set, int delta)
{
    // Select turns an index outside the list into -1, which GetSelections then reports to the view
    // as 0.
    m_bar.Select(set, m_bar.Selection(set) + delta);
    return OnDroplist(view);
}

bool CDroplistController::Dots(IDroplistView* view, int set, bool callView)
{
    if (view && callView)
    {
        // The view numbers sets from 1. It is called before the selections are offered again, so
        // contents it changes during the call can show up in the refill.
        view->OnToolbarButtonDots(set + 1);
    }
    return OnDroplist(view);
}

} // namespace Pellar
