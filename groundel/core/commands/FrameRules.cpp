/*
 * Stateless arithmetic for the frame and stage bar: each result depends only on the arguments, so
 * calls need no order. Unusable input gets a fallback value rather than an error. Stage and pane
 * indices count from 0 and wrap at both ends.
 */
#include "groundel/core/commands/FrameRules.h"

#include <algorithm>

namespace Groundel
{

int ValidApplicationLook(int stored)
{
    return stored >= 32954 && stored <= 32965 ? stored : kDefaultApplicationLook;
}

std::int64_t BackupTimerMilliseconds(long long minutes)
{
    if (minutes < 1)
    {
        return 0;
    }
    // A timer longer than a year is no timed backup: the largest sensible one.
    constexpr long long kMaxMinutes = 365LL * 24 * 60;
    // Clamping comes before multiplying, so the product cannot overflow; the cap still gives
    // 31,536,000,000 ms, too big for 32 bits.
    return static_cast<std::int64_t>(std::min(minutes, kMaxMinutes)) * 60000;
}

std::array<const char*, 3> LockIndicatorTexts(bool capsLock, bool numLock, bool scrollLock)
{
    return {capsLock ? "CAP" : "", numLock ? "NUM" : "", scrollLock ? "SCRL" : ""};
}

int NextStage(int selection, int n)
{
    const int a = selection < 0 ? 0 : selection;
    // No selection counts as entry 0, so -1 steps to 1 when n is 5.
    return a + 1 > n - 1 ? 0 : a + 1;
}

int PreviousStage(int selection, int n)
{
    const int a = selection - 1;
    return selection < 0 || a < 0 ? std::max(n - 1, 0) : a;
}

int AnimationIntervalMs(int position, int low, int high)
{
    if (high <= low)
    {
        return 2000;
    }
    // With range 0 to 10, position 5 gives -5 * 1800 / 10 + 2000 = 1100.
    const double interval = static_cast<double>(low - position) * 1800.0 / (high - low) + 2000.0;
    return static_cast<int>(interval);
}

SStageBarEnabling StageBarEnabling(const SStageBarState& s)
{
    SStageBarEnabling e{};
    e.combo = s.entries >= 2 && !s.animating && s.selectionEnabled;
    // Selection -1 passes this test and the one for next.
    e.previous = s.entries > 1 && !s.animating && s.selection != 0 && s.selectionEnabled;
    e.next = s.entries >= 2 && !s.animating && s.selection != s.entries - 1 && s.selectionEnabled;
    e.animate = s.entries > 1 && s.selectionEnabled;
    e.slider = e.animate;
    return e;
}

int StageBarFreeWidth(int toolBarWidth, const std::array<int, 4>& others)
{
    int rest = toolBarWidth;
    for (int w : others)
    {
        rest -= w;
    }
    return std::max(rest / 2, 50);
}

int NextPane(int current, int count, bool forward)
{
    if (count <= 0)
    {
        return -1;
    }
    if (current < 0 || current >= count)
    {
        return forward ? 0 : count - 1;
    }
    // Adding count keeps the remainder non-negative: from 0 of 3, back gives 2.
    return forward ? (current + 1) % count : (current + count - 1) % count;
}

} // namespace Groundel
