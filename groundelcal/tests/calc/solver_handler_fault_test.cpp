// A progress handler that throws: the run goes on to the same results, the handler is not
// called again, the fault is kept; and a family whose item preparation throws anything keeps
// the reason and runs its other items.
#include "solver_fixture.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

using namespace SolverFixture;
using Tarvex::GroundelSolver;
using Tarvex::Data::CSinkelGroundelPrefData;

namespace Tarvex
{
// The tests' window on the family loop whose items split into units.
class GroundelSolverFaultProbe
{
public:
    static void RunFamilyUnits(GroundelSolver& solver, int n, const std::function<int(int)>& prepare,
                               const std::function<void(int, int)>& unit)
    {
        solver.RunFamilyUnits(Progress::DisplacementLines, 0, n, prepare, unit);
    }
};
} // namespace Tarvex

namespace
{

// Throws at the `failAt`-th event it receives (from 1), counting the events it is given.
class ThrowingHandler : public MessageHandler
{
public:
    explicit ThrowingHandler(int failAt, bool standard = true) : m_failAt(failAt), m_standard(standard) {}

    void Notify(const Tarvex::Progress::SEvent& event) override
    {
        const int n = ++received;
        if (event.IsTick())
            ++ticks;
        if (n == m_failAt)
        {
            if (m_standard)
                throw std::runtime_error("window gone");
            throw 42;
        }
    }

    std::atomic<int> received{0};
    std::atomic<int> ticks{0};

private:
    int m_failAt;
    bool m_standard;
};

} // namespace

TEST(SolverHandlerFault, AThrowingHandlerIsDroppedAndTheRunCompletes)
{
    // Large enough that the grid rows and the points tick from several threads at once.
    const auto model = []
    {
        GroundelData m = PointsModel(200, 2);
        Tarvex::Data::CDisplacementGrid grid;
        grid.SetStart({480.0, -30.0, 0.0});
        grid.SetEnd({520.0, -30.0, 0.0});
        grid.SetIntervalsAlongLine(80);
        grid.SetIntervalsAlongExtrusion(60);
        grid.SetExtrusionDistance(60.0);
        m.SetDisplacementGrid(1, grid);
        return m;
    };
    GroundelData expected = model();
    CSinkelGroundelPrefData preferences;
    ASSERT_TRUE(GroundelSolver(&expected, &preferences, nullptr, {}).Solve());

    const int threads = omp_get_max_threads();
    omp_set_num_threads(std::max(threads, 4));
    // Event 1 is code 33 on the calling thread; event 3 is a tick from inside the team's
    // critical section; the last case throws something that is no std::exception.
    const std::pair<int, bool> cases[] = {{1, true}, {3, true}, {40, false}};
    for (const auto& [failAt, standard] : cases)
    {
        GroundelData m = model();
        ThrowingHandler handler(failAt, standard);
        GroundelSolver solver(&m, &preferences, &handler, {});
        ASSERT_TRUE(solver.Solve()) << failAt;
        EXPECT_EQ(handler.received.load(), failAt) << "called again after it threw";
        EXPECT_EQ(AllResults(m), AllResults(expected)) << failAt;
        ASSERT_EQ(solver.GetMessages().size(), 1u) << failAt;
        EXPECT_EQ(solver.GetMessages()[0],
                  std::string("The progress handler failed and was not called again in this run: ") +
                      (standard ? "window gone" : "unknown error"));

        // The next run starts with the handler in place again.
        ThrowingHandler quiet(-1);
        GroundelSolver again(&m, &preferences, &quiet, {});
        ASSERT_TRUE(again.Solve());
        EXPECT_TRUE(again.GetMessages().empty());
        EXPECT_GT(quiet.ticks.load(), 0);
    }
    omp_set_num_threads(threads);
}

TEST(SolverHandlerFault, APreparationThatThrowsAnythingKeepsTheReason)
{
    GroundelData model;
    CSinkelGroundelPrefData preferences;
    GroundelSolver solver(&model, &preferences, nullptr, {});
    // Units of one item run on several threads at once.
    std::array<std::atomic<int>, 6> done{};
    Tarvex::GroundelSolverFaultProbe::RunFamilyUnits(
        solver, 6,
        [](int i)
        {
            if (i == 2)
                throw std::runtime_error("no geometry");
            if (i == 4)
                throw 7;
            return 3;
        },
        [&](int i, int) { done[static_cast<std::size_t>(i - 1)].fetch_add(1); });
    std::vector<int> counts;
    for (const auto& n : done)
        counts.push_back(n.load());
    EXPECT_EQ(counts, (std::vector<int>{3, 0, 3, 0, 3, 3}));
    std::vector<std::string> messages = solver.GetMessages();
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<std::string>{"Stage 0, Displacement Line 2 was skipped: no geometry",
                                                  "Stage 0, Displacement Line 4 was skipped: unknown error"}));
}
