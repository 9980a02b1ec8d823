#pragma once

// A frame of a large scene drawn over several turns of the event loop. The scene is a run of
// display lists in drawing order; each turn calls as many as fit in its share of time, so the
// window answers between them. The lists go to the window's back buffer, shown only once the
// last is called: the picture is the one a single call would make. Whatever else uses the
// window's context in between, or a new size, spoils the frame, which is then drawn anew.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Groundel::View3D
{

class CFrameTurns
{
public:
    // The time now in seconds, on any fixed origin.
    using Clock = std::function<double()>;
    static double SteadySeconds();

    explicit CFrameTurns(double turnSeconds, Clock clock = SteadySeconds);

    // A new frame of `lists` in a window of `width` x `height`.
    void Begin(std::vector<unsigned> lists, int width, int height);
    // Calls the lists from the next one on until the turn's share, counted from `turnStart`,
    // is spent; with `progress` one at least, so that every turn moves the frame on (the
    // first turn has spent its share on recording the scene when that took long). True once
    // the last list has been called.
    bool Run(double turnStart, bool progress, const std::function<void(unsigned)>& call);
    // The turn ends with the context used `uses` times so far.
    void Pause(std::uint64_t uses) { m_uses = uses; }
    // Whether the frame may go on: the context used no more since the pause, the window the same size.
    bool Intact(std::uint64_t uses, int width, int height) const;
    void End();

    void SetTurnSeconds(double seconds) { m_turnSeconds = seconds; }
    bool Active() const { return m_active; }
    std::size_t Next() const { return m_next; }
    double Now() const { return m_clock(); }

private:
    double m_turnSeconds;
    Clock m_clock;
    std::vector<unsigned> m_lists;
    std::size_t m_next = 0;
    std::uint64_t m_uses = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_active = false;
};

} // namespace Groundel::View3D
