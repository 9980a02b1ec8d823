#pragma once

// A drop-down list of many entries (a chart's 1000 buildings) kept as quick to fill, size and
// open as a short one. On GTK, the list's menu looks up, for every row it measures or fills, that
// row's menu item by walking all of its items (to follow per-row sensitivity and separators that
// these lists never have), and every size request of the list and of its opened menu shapes the
// text of every entry again: n entries cost n squared, and more than a second for 1000. The
// look-ups are switched off, and a list of many entries gives all its rows the size of its widest
// row, measured once per filling; what the list and its menu show stays the same. Elsewhere both
// calls do nothing.

#include <wx/string.h>

#include <vector>

class wxChoice;

namespace Pellar
{

// From this many entries a list's rows share one measured size.
inline constexpr std::size_t kLongChoiceEntries = 100;

// Before the list is filled with that many entries: its menu stops searching its items for
// every row, and, when the list holds or gets kLongChoiceEntries or more, lets go of its items
// until FitLongChoice.
void PrepareLongChoice(wxChoice& list, std::size_t entries);
// After the list is filled with `entries`: the menu makes its items again; a list of kLongChoiceEntries or more gives every row
// the size of the widest (`widest`, an index into `entries`), and of the tallest of those whose
// text is not plain ASCII (another script may need a taller line); a shorter list measures each
// row as before.
void FitLongChoice(wxChoice& list, const std::vector<wxString>& entries, std::size_t widest);
// Just before the list is destroyed: its menu, destroyed with it, lets go of its items at once
// instead of one by one as the list empties on its way out.
void ForgetLongChoice(wxChoice& list);

} // namespace Pellar
