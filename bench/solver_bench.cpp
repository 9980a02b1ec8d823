// A whole analysis run of a large model: a 500 x 500 displacement grid under ten tunnels with
// four construction stages, re-entrant-corner smoothing off (5 stage indices) and on (10).
//
// Reported:
// - BM_Solve/<smoothing>/<threads>: time per run; counter "pts*src*stg/s" = grid points x
//   tunnels x stage indices per second; for the all-threads run "speedup" = the one-thread
//   time over this one (fastest runs), and "threads"; "cores used" = process CPU time over wall time, which
//   tells a run starved by other work on the machine from one that does not scale; and
//   "cpu efficiency" = one thread's CPU time over all threads' CPU time for the same run.
// - "first run s": an untimed run before the timed ones (a model the benchmark has just built,
//   or one last solved with another thread count); the timed runs re-run the analysis on a
//   model solved before, as a user does after every edit.
// - "best s": the fastest timed run, the one least disturbed by other work on the machine;
//   the speed-up and the store share are found from it.
// - For the one-thread run, "formulas s": the same point formulas alone (the many-points
//   tun21_ on the stage's sources made once, one grid row per call, every stage index) on
//   this thread, the fastest of as many passes as timed runs, and "store share": the part of
//   the fastest solve that is not that,
//   i.e. placing, storing and the loops around them; and "bare write share": the least that
//   storing could take, the time the C library's memset takes to write as many bytes as the
//   stored results over memory written before, against the same solve.
// - BM_SolveExcavations/<threads>: the same run (smoothing off) with a polygonal excavation and
//   a shaft among the tunnels, open in every stage; "best s" and "pts/s", grid points x stage
//   indices per second.
// - Before the timings, for each smoothing setting, a run in a fresh child process: the peak
//   resident memory it added, per stored result point, against the bytes the stored results
//   themselves take (the result records and their row vectors).
#include "bench_excavations.h"
#include "bench_tunnels.h"
#include "groundelcal/calc/GroundelCal.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kSide = 500; // grid points along each side
constexpr int kTunnels = 10;
constexpr int kStages = 4;
constexpr int kTimedRuns = 5;

// With `excavations`, the benchmarks' pit and shaft (bench_excavations.h) at the middle of the
// grid, open in every stage; without `grid`, no grid.
GroundelData LargeModel(bool smoothing, bool excavations = false, bool grid = true)
{
    GroundelData model;
    AddTenTunnels(model);
    if (excavations)
        AddBenchExcavations(model, false, {250.0, 250.0}, 0.0);
    // Stage s bores tunnels 1 .. 2s + 2.
    for (int s = 1; s <= kStages; ++s)
    {
        CStage stage;
        stage.GetTunnels().SetText("1-" + std::to_string(2 * s + 2));
        if (excavations)
        {
            stage.GetPolygonalExcavations().SetText("1");
            stage.GetCircularExcavations().SetText("1");
        }
        model.SetStage(s, stage);
    }
    CReEntrantCornerOptions options;
    options.SetReEntrantCornerSmoothing(smoothing);
    model.SetReEntrantCornerOptions(options);
    if (!grid)
        return model;

    Tarvex::Data::CDisplacementGrid points;
    points.SetStart({0.0, 0.0, 0.0});
    points.SetEnd({499.0, 0.0, 0.0});
    points.SetIntervalsAlongLine(kSide - 1);
    points.SetIntervalsAlongExtrusion(kSide - 1);
    points.SetExtrusionDistance(499.0);
    points.SetExtrusionDirection(1);
    model.SetDisplacementGrid(1, points);
    return model;
}

double StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
    {
        if (line.compare(0, n, field) == 0)
            return std::stod(line.substr(n + 1));
    }
    return 0.0;
}

// In a child of its own (nothing freed by earlier runs to reuse): resident memory added at the
// peak of one run, per stored result point, and the stored bytes per result point.
void MeasureMemory(bool smoothing)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipefd[0]);
        GroundelData model = LargeModel(smoothing);
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        const double before = StatusKiB("VmRSS:");
        Tarvex::GroundelSolver(&model, &preferences, nullptr, {}).Solve();
        const double peak = StatusKiB("VmHWM:");
        const int stages = model.NumStages(true, false);
        const double points = double(kSide) * kSide * stages;
        const double stored = points * sizeof(Tarvex::Data::GeoDispResult) +
                              double(kSide) * stages * sizeof(std::vector<Tarvex::Data::GeoDispResult>);
        char text[256];
        const int len = std::snprintf(
            text, sizeof text,
            "smoothing %s: %d stage indices, %.0f result points; peak memory added %.1f "
            "bytes per result point; stored results %.1f bytes per result point\n",
            smoothing ? "on " : "off", stages, points, (peak - before) * 1024.0 / points, stored / points);
        if (write(pipefd[1], text, static_cast<std::size_t>(len)) < 0)
            _exit(1);
        _exit(0);
    }
    close(pipefd[1]);
    char buffer[512] = {};
    const ssize_t got = read(pipefd[0], buffer, sizeof buffer - 1);
    close(pipefd[0]);
    waitpid(child, nullptr, 0);
    if (got > 0)
        std::fputs(buffer, stdout);
}

// Seconds for the point formulas of a whole solve alone: every grid point at every stage
// index, a row per call on the stage's sources made once, as the solver calls them.
double FormulaSeconds(const GroundelData& model)
{
    std::vector<Vec3<double>> row(kSide);
    const std::vector<int> types(kSide, 0);
    std::vector<double> vertical(kSide), horizontal(2 * kSide), principal(3 * kSide);
    double sink = 0.0;
    const double start = omp_get_wtime();
    for (int s = 0; s < model.NumStages(true, false); ++s)
    {
        const Tarvex::GroundelCal::CStageSources sources(model, s);
        for (int r = 0; r < kSide; ++r)
        {
            for (int c = 0; c < kSide; ++c)
                row[std::size_t(c)] = {double(r), double(c), 0.0};
            Tarvex::GroundelCal::tun21_(sources, kSide, row.data(), types.data(), vertical.data(), horizontal.data(),
                                        principal.data());
            sink += vertical[0];
        }
    }
    benchmark::DoNotOptimize(sink);
    return omp_get_wtime() - start;
}

// Seconds to write as many bytes as a solve stores, with the C library's memset over memory
// written before (as the solver's result memory is): the fastest of kTimedRuns passes.
double BareWriteSeconds(std::size_t bytes)
{
    static std::vector<unsigned char> memory;
    if (memory.size() < bytes)
        memory.assign(bytes, 1);
    double best = HUGE_VAL;
    for (int k = 0; k < kTimedRuns; ++k)
    {
        const double start = omp_get_wtime();
        std::memset(memory.data(), k, bytes);
        benchmark::ClobberMemory();
        best = std::min(best, omp_get_wtime() - start);
    }
    return best;
}

std::map<int, double> g_oneThreadSeconds; // by smoothing
std::map<int, double> g_oneThreadCpu;     // by smoothing

// User and system time of the whole process so far, seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_Solve(benchmark::State& state)
{
    const bool smoothing = state.range(0) != 0;
    const int threads = state.range(1) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1));
    static std::map<int, std::unique_ptr<GroundelData>> models;
    auto& model = models[smoothing];
    if (!model)
        model = std::make_unique<GroundelData>(LargeModel(smoothing));
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    omp_set_num_threads(threads);
    // A run the model has not seen before: its result memory is new to the process.
    {
        const double start = omp_get_wtime();
        Tarvex::GroundelSolver solver(model.get(), &preferences, nullptr, {});
        benchmark::DoNotOptimize(solver.Solve());
        state.counters["first run s"] = omp_get_wtime() - start;
    }
    double seconds = 0.0;
    double cpu = 0.0;
    double best = HUGE_VAL; // the run least disturbed by other work on the machine
    for (auto _ : state)
    {
        const double start = omp_get_wtime();
        const double startCpu = ProcessCpuSeconds();
        Tarvex::GroundelSolver solver(model.get(), &preferences, nullptr, {});
        benchmark::DoNotOptimize(solver.Solve());
        const double run = omp_get_wtime() - start;
        seconds += run;
        best = std::min(best, run);
        cpu += ProcessCpuSeconds() - startCpu;
    }
    // How many cores the run actually had: on a shared machine fewer than its threads.
    state.counters["cores used"] = cpu / seconds;
    seconds /= static_cast<double>(state.iterations());
    cpu /= static_cast<double>(state.iterations());
    const double work = double(kSide) * kSide * kTunnels * model->NumStages(true, false);
    state.counters["pts*src*stg/s"] = benchmark::Counter(work / seconds);
    state.counters["threads"] = threads;
    state.counters["best s"] = best;
    if (state.range(1) == 1)
    {
        // The fastest of as many formula passes as solves, against the fastest solve.
        double formulas = HUGE_VAL;
        for (int k = 0; k < kTimedRuns; ++k)
            formulas = std::min(formulas, FormulaSeconds(*model));
        state.counters["formulas s"] = formulas;
        state.counters["store share"] = 1.0 - formulas / best;
        const std::size_t stored =
            std::size_t(kSide) * kSide * std::size_t(model->NumStages(true, false)) * sizeof(Tarvex::Data::GeoDispResult);
        state.counters["bare write share"] = BareWriteSeconds(stored) / best;
        g_oneThreadSeconds[smoothing] = best;
        g_oneThreadCpu[smoothing] = cpu;
    }
    else if (g_oneThreadSeconds.count(smoothing))
    {
        state.counters["speedup"] = g_oneThreadSeconds[smoothing] / best;
        // CPU time of one thread over that of all: 1 when the extra threads waste nothing, so
        // that the speed-up is what the cores the machine gave the run allow.
        state.counters["cpu efficiency"] = g_oneThreadCpu[smoothing] / cpu;
    }
}

// One thread first, then all of them (0), for each smoothing setting.
BENCHMARK(BM_Solve)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"smoothing", "threads"})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(kTimedRuns);

// Solves the model on one thread (argument 1) or all (0), once untimed and then timed: time
// per run, "best s" and "pts/s", grid points x stage indices per second.
void TimeSolves(benchmark::State& state, GroundelData& model)
{
    const int threads = state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    omp_set_num_threads(threads);
    benchmark::DoNotOptimize(Tarvex::GroundelSolver(&model, &preferences, nullptr, {}).Solve());
    double best = HUGE_VAL;
    for (auto _ : state)
    {
        const double start = omp_get_wtime();
        Tarvex::GroundelSolver solver(&model, &preferences, nullptr, {});
        benchmark::DoNotOptimize(solver.Solve());
        best = std::min(best, omp_get_wtime() - start);
    }
    const double points = double(kSide) * kSide * model.NumStages(true, false);
    state.counters["pts/s"] =
        benchmark::Counter(points * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["best s"] = best;
    state.counters["threads"] = threads;
}

// The runs of a TimeSolves benchmark: one thread, then all.
void OneThreadAndAll(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
}

// The same grid and tunnels with the pit and shaft among them (smoothing off).
void BM_SolveExcavations(benchmark::State& state)
{
    static GroundelData model = LargeModel(false, true);
    TimeSolves(state, model);
}

BENCHMARK(BM_SolveExcavations)->Apply(OneThreadAndAll);

// The grid's points as 500 displacement lines of 500 points each, with the pit and shaft
// (smoothing off). Lines are computed in runs of points, so that this shows what a run costs
// beyond its points.
GroundelData LinesModel()
{
    GroundelData model = LargeModel(false, true, false);
    for (int r = 0; r < kSide; ++r)
    {
        Tarvex::Data::CDisplacementLine line;
        line.SetStart({double(r), 0.0, 0.0});
        line.SetEnd({double(r), double(kSide - 1), 0.0});
        line.SetIntervalsAlongLine(kSide - 1);
        model.SetDisplacementLine(r + 1, line);
    }
    return model;
}

void BM_SolveLines(benchmark::State& state)
{
    static GroundelData model = LinesModel();
    TimeSolves(state, model);
}

BENCHMARK(BM_SolveLines)->Apply(OneThreadAndAll);

} // namespace

int main(int argc, char** argv)
{
    // Before any thread team exists, so that the children fork cleanly.
    MeasureMemory(false);
    MeasureMemory(true);
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
