// Torsion constant of sections of growing vertex count. Up to about 400 vertices a regular
// polygon is cut into about 128 pi elements whatever its vertex count; beyond that every edge
// is one element, so the element count (the "elements" counter) follows the vertex count and
// the cost grows with its cube (LU) and square (assembly).
#include "tarvex/section_profiles/torsion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace
{

using tarvex::section_profiles::Point;
using tarvex::section_profiles::Polygon;
using tarvex::section_profiles::Section;

Polygon RegularPolygon(int n, double radius)
{
    Polygon polygon;
    for (int i = 0; i < n; ++i)
    {
        const double angle = 2.0 * std::numbers::pi * i / n;
        polygon.push_back(radius * Point(std::cos(angle), std::sin(angle)));
    }
    return polygon;
}

// Elements the solver makes of one regular polygon of circumradius `radius` inside a unit box
// of side 2 (outer circumradius 1): 128 per unit of normalised length, at least 1 per edge.
double Elements(int n, double radius)
{
    const double edge = 2.0 * radius * std::sin(std::numbers::pi / n) / 2.0;
    return n * std::max(1.0, std::ceil(128.0 * edge));
}

void Run(benchmark::State& state, const Section& section, double elements)
{
    double J = 0.0;
    for (auto _ : state)
    {
        J = tarvex::section_profiles::TorsionConstant(section);
        benchmark::DoNotOptimize(J);
    }
    state.counters["elements"] = elements;
    state.counters["J"] = J;
    // Matrix entries per second: flat while the assembly dominates, falling once the LU does.
    state.counters["entries"] =
        benchmark::Counter(elements * elements, benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(static_cast<benchmark::IterationCount>(elements));
}

void BM_TorsionRegularPolygon(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Run(state, {RegularPolygon(n, 1.0)}, Elements(n, 1.0));
}

void BM_TorsionTube(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Run(state, {RegularPolygon(n, 1.0), RegularPolygon(n, 0.5)}, Elements(n, 1.0) + Elements(n, 0.5));
}

void VertexCounts(benchmark::internal::Benchmark* b)
{
    for (const int n : {8, 32, 128, 512, 1024, 2048})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_TorsionRegularPolygon)->Apply(VertexCounts)->Arg(4096);
// Outer and hole of n vertices each; at n = 2048 the model reaches the element bound.
BENCHMARK(BM_TorsionTube)->Apply(VertexCounts);
