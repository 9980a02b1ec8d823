// The work the views do for a large site before they draw anything: a 1000 x 1000 displacement
// grid (GROUNDEL_BENCH_SIDE sets another side), 1000 specific buildings and 1000 specific
// utilities over the twin tunnels, analysed once before the timings. Drawing itself is not
// timed here; the window's own waits are measured by hand under Xvfb.
//
// Plan view, vertical settlement at the last stage, line (/0) and filled (/1) contours:
// - BM_PlanTraceCellByCell: tracing as the paint did it before, on the window's thread, every
//   paint: each cell's corners tested against the excavations, each cell traced.
// - BM_PlanContourCopy: what the window's thread still does once per change: copying the
//   points, values and excavations the tracing reads.
// - BM_PlanContourBuild/<fill>/<threads>: the tracing of that copy on a worker, with one
//   thread and with one per core (0); it is kept until the model, stage, result or settings
//   change.
// 3D view, the arrays its display lists take run by run:
// - BM_GridOutlines/<threads>: every cell's outline.
// - BM_GridContours/<fill>/<threads>: line or filled contours of the settlement, ten levels.
// - BM_GridSceneCopy/<contoured>: what the window's thread still does once per change: copying
//   the grid's geometry and, for contours, the value each result shows.
// - BM_GridSceneBuild/<fill>/<threads>: all the arrays of the grid (outlines and contours)
//   made from that copy, as the worker makes them.
#include "examples/ExampleModels.h"
#include "groundel/core/plan/PlanContourBuild.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"
#include "vistane/core/view/GridArrays.h"
#include "vistane/core/view/GridScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{

int Side()
{
    const char* side = std::getenv("GROUNDEL_BENCH_SIDE");
    return side ? std::max(2, std::atoi(side)) : 1000;
}

const GroundelData& Site()
{
    static const GroundelData site = []
    {
        const auto start = std::chrono::steady_clock::now();
        Groundel::Examples::SExample example = Groundel::Examples::LargeSite(Side(), 1000);
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver(&example.data, &preferences, nullptr, {}).Solve();
        std::fprintf(stderr, "large site: %d grid points, %d buildings, %d utilities, analysed in %.1f s\n",
                     example.data.GetDisplacementGrid(1).NumResults(1), example.data.NumSpecificBuildings(),
                     example.data.NumSpecificUtilities(),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return example.data;
    }();
    return site;
}

Groundel::Plan::SContourKey PlanKey(bool fill)
{
    Groundel::Plan::SContourKey key;
    key.grid = 1;
    key.stage = Site().NumStages(false, false);
    key.type = Groundel::Plan::EResult::Vertical;
    key.storedInterval = Groundel::Plan::kAutomatic;
    key.lengthFactor = 1.0;
    key.displacementFactor = 1000.0;
    key.fill = fill;
    return key;
}

void BM_PlanTraceCellByCell(benchmark::State& state)
{
    const auto key = PlanKey(state.range(0) != 0);
    std::size_t pieces = 0;
    for (auto _ : state)
        pieces = Groundel::Plan::TraceCellByCell(Site(), key).pieces.size();
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_PlanContourCopy(benchmark::State& state)
{
    const auto key = PlanKey(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Groundel::Plan::ContourInput(Site(), key).points.size());
}

void BM_PlanContourBuild(benchmark::State& state)
{
    const auto input = Groundel::Plan::ContourInput(Site(), PlanKey(state.range(0) != 0));
    std::size_t pieces = 0;
    for (auto _ : state)
        pieces = Groundel::Plan::BuildContours(input, static_cast<unsigned>(state.range(1)))->pieces.size();
    state.counters["pieces"] = static_cast<double>(pieces);
}

// The grid's nodes and settlements as the 3D view reads them.
const Vistane::SGridContourInput& GridInput()
{
    static const Vistane::SGridContourInput input = []
    {
        const auto& grid = Site().GetDisplacementGrid(1);
        const int stage = Site().NumStages(false, false);
        Vistane::SGridContourInput in;
        in.shape = {grid.NumI(), grid.NumJ()};
        double lo = 0, hi = 0;
        for (const auto& r : grid.GetResults(stage))
        {
            in.nodes.push_back(r.GetPoint());
            in.values.push_back(r.GetZdisplacement());
            in.valid.push_back(1);
            lo = std::min(lo, in.values.back());
            hi = std::max(hi, in.values.back());
        }
        in.interval = (hi - lo) / 10.0;
        for (int l = 0; l <= 10; ++l)
            in.levels.push_back(lo + l * in.interval);
        in.scale[0] = in.scale[1] = in.scale[2] = 0.002;
        return in;
    }();
    return input;
}

void BM_GridOutlines(benchmark::State& state)
{
    const auto& in = GridInput();
    std::vector<Vec3<double>> scaled;
    for (const auto& p : in.nodes)
        scaled.emplace_back(p.x * in.scale[0], p.y * in.scale[1], p.z * in.scale[2]);
    for (auto _ : state)
        benchmark::DoNotOptimize(Vistane::CellOutlineSegments(scaled, in.shape, static_cast<unsigned>(state.range(0))));
}

void BM_GridContours(benchmark::State& state)
{
    Vistane::SGridContourInput in = GridInput();
    in.fill = state.range(0) != 0;
    std::vector<Vistane::SLevelArrays> out;
    for (auto _ : state)
        Vistane::ContourArrays(in, out, static_cast<unsigned>(state.range(1)));
    std::size_t floats = 0;
    for (const auto& level : out)
        floats += level.vertices.size();
    state.counters["vertices"] = static_cast<double>(floats / 3);
}

Vistane::SGridSceneKey SceneKey(bool fill)
{
    Vistane::SGridSceneKey key;
    key.grid = 1;
    key.stage = Site().NumStages(false, false);
    key.type = 5;
    key.undeflected = true;
    key.contoured = true;
    key.fill = fill;
    key.scale = {0.002, 0.002, 0.002};
    const auto& in = GridInput();
    key.lo = in.levels.front();
    key.hi = in.levels.back();
    key.interval = in.interval;
    return key;
}

void BM_GridSceneCopy(benchmark::State& state)
{
    auto key = SceneKey(false);
    key.contoured = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Vistane::GridSceneInput(Site().GetDisplacementGrid(1), key).values.size());
}

void BM_GridSceneBuild(benchmark::State& state)
{
    Vistane::SGridSceneInput in =
        Vistane::GridSceneInput(Site().GetDisplacementGrid(1), SceneKey(state.range(0) != 0));
    in.levels = GridInput().levels;
    in.interval = GridInput().interval;
    std::size_t vertices = 0;
    for (auto _ : state)
    {
        vertices = 0;
        const std::optional<Vistane::SGridScene> scene =
            Vistane::BuildGridScene(in, static_cast<unsigned>(state.range(1)));
        for (const auto& array : scene->arrays)
            vertices += array.Vertices();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}

} // namespace

BENCHMARK(BM_PlanTraceCellByCell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlanContourCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlanContourBuild)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridOutlines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridContours)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridSceneCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridSceneBuild)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(2);
