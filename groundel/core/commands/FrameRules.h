#pragma once

// Small rules of the main frame and the stage frame, kept apart from their windows: the
// stored visual style, the backup timer, and the stage tool bar's stepping, timing and layout.

#include <array>
#include <cstdint>

namespace Groundel
{

// ---- visual style: ids 32954 to 32965; anything else stored is replaced by 32959
inline constexpr int kDefaultApplicationLook = 32959;
int ValidApplicationLook(int stored);

// ---- timed backups: the timer's interval for a number of minutes; 0 (no timer) below one
// minute. Counted in 64 bits, so a huge value from a hand-edited settings file cannot wrap.
std::int64_t BackupTimerMilliseconds(long long minutes);

// ---- status bar: the texts of its CAPS, NUM and SCRL fields (panes 1 to 3) for the states
// of the three lock keys; a field is blank while its key is off.
std::array<const char*, 3> LockIndicatorTexts(bool capsLock, bool numLock, bool scrollLock);

// ---- F6 and Shift+F6: the pane after (or before) `current` among `count`, wrapping round; a
// focus in none of them (-1) goes to the first (or the last). -1 when there is none.
int NextPane(int current, int count, bool forward);

// ---- stage tool bar; n is the number of stage entries, a selection of -1 is none
int NextStage(int selection, int n);
int PreviousStage(int selection, int n);
// The animation's step for the speed slider's position within its range (2000 ms at the
// slowest, 200 at the fastest).
int AnimationIntervalMs(int position, int low, int high);

struct SStageBarState
{
    int entries = 0;
    int selection = -1;
    bool animating = false;
    bool selectionEnabled = true; // off while the 3D view takes graphical input
};
struct SStageBarEnabling
{
    bool combo, previous, next, animate, slider;
    bool operator==(const SStageBarEnabling&) const = default;
};
SStageBarEnabling StageBarEnabling(const SStageBarState& state);

// The width the combo box and the slider share: half of what the other buttons leave, at
// least 50.
int StageBarFreeWidth(int toolBarWidth, const std::array<int, 4>& otherButtons);

} // namespace Groundel
