// The tunnel formulas per (point x tunnel).
//
// BM_SurfaceTrough500: a 500 x 500 surface grid under ten tunnels, displacements and principal
// strains as the solver stores them, timed in one run three ways over the same points: the
// vector path (the many-points tun21_, a grid row of 500 points per call, as the solver calls
// it), the scalar path (the one-point tun21_), and a bare vector-exponential loop (the three
// exponentials a tunnel-point cannot do without, across the trough and at the two ends, after
// projecting the point on the tunnel's axis, with the trough's own exponential, and again with
// Highway's exponential for any argument). Counters: ns per point-tunnel of each, from each
// one's fastest iteration, the vector path's ratio to both bare loops and the scalar path's
// speed-up over it.
//
// BM_TunnelVsBaseline times a formula pass against the scalar transcendental functions of one
// tunnel-point (one exponential and two normal integrals) over the same points in turn and
// reports their ratio, for the point-by-point entry (argument 0) and for the entry that takes
// all points of a stage at once (argument 1); the other benchmarks give the parts on their own.
#include "bench_excavations.h"
#include "bench_tunnels.h"
#include "groundelcal/calc/GroundelCal.h"
#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/model/GroundelData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace Tarvex
{
// The benchmark's window on the formulas' own normal integral.
class GroundelCalProbe
{
public:
    static double Phi(double x)
    {
        double phi = 0.0;
        GroundelCal::tun25_(x, phi, 100.0);
        return phi;
    }
};
} // namespace Tarvex

namespace
{

constexpr double kLength = 2000.0;
constexpr double kTroughWidth = 0.43 * 25.0 + 1.1; // O'Reilly and New, cohesive, 25 m deep

// `count` parallel tunnels 2 km long, 25 m deep, 4 m apart across.
GroundelData Tunnels(int count)
{
    GroundelData model;
    for (int o = 1; o <= count; ++o)
        model.SetTunnel(o, BenchTunnel(0.0, kLength, 4.0 * (o - 1), 25.0));
    return model;
}

struct SPoint
{
    double x;
    double y;
};

// 64 x 64 surface points over the trough: along the whole tunnel and its ends, up to 3 trough
// widths to each side.
std::vector<SPoint> Grid()
{
    std::vector<SPoint> points;
    for (int a = 0; a < 64; ++a)
    {
        for (int b = 0; b < 64; ++b)
        {
            points.push_back(
                {-40.0 + (kLength + 80.0) * a / 63.0, -3.0 * kTroughWidth + 6.0 * kTroughWidth * b / 63.0});
        }
    }
    return points;
}

double FormulaPass(const GroundelData& model, const std::vector<SPoint>& points)
{
    double sum = 0.0;
    for (const SPoint& p : points)
    {
        double vertical = 0.0;
        double horizontal[2];
        double principal[3];
        Tarvex::GroundelCal::tun21_(model, 0, p.x, p.y, 0.0, 0, &vertical, horizontal, principal);
        sum += vertical + horizontal[0] + principal[0];
    }
    return sum;
}

struct SBatch
{
    std::vector<Vec3<double>> points;
    std::vector<int> types;
    std::vector<double> vertical;
    std::vector<double> horizontal;
    std::vector<double> principal;

    explicit SBatch(const std::vector<SPoint>& grid)
        : types(grid.size(), 0), vertical(grid.size()), horizontal(2 * grid.size()),
          principal(3 * grid.size())
    {
        for (const SPoint& p : grid)
        {
            points.emplace_back(p.x, p.y, 0.0);
        }
    }
};

double BatchPass(const GroundelData& model, SBatch& batch)
{
    Tarvex::GroundelCal::tun21_(model, 0, static_cast<int>(batch.points.size()), batch.points.data(),
                                batch.types.data(), batch.vertical.data(), batch.horizontal.data(),
                                batch.principal.data());
    return batch.vertical.back() + batch.horizontal.back() + batch.principal.back();
}

double BaselinePass(const std::vector<SPoint>& points)
{
    double sum = 0.0;
    for (const SPoint& p : points)
    {
        const double t = p.y / kTroughWidth;
        sum += std::exp(-(t * t) / 2.0) + Tarvex::GroundelCalProbe::Phi(p.x / kTroughWidth) +
               Tarvex::GroundelCalProbe::Phi((p.x - kLength) / kTroughWidth);
    }
    return sum;
}

void BM_TunnelVsBaseline(benchmark::State& state)
{
    const bool batched = state.range(0) != 0;
    const int tunnels = static_cast<int>(state.range(1));
    const GroundelData model = Tunnels(tunnels);
    const std::vector<SPoint> points = Grid();
    SBatch batch(points);
    using Clock = std::chrono::steady_clock;
    Clock::duration formula{};
    Clock::duration baseline{};
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BaselinePass(points));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(batched ? BatchPass(model, batch) : FormulaPass(model, points));
        const auto t2 = Clock::now();
        baseline += t1 - t0;
        formula += t2 - t1;
    }
    const double runs = static_cast<double>(state.iterations()) * static_cast<double>(points.size());
    const double formulaNs = std::chrono::duration<double, std::nano>(formula).count() / (runs * tunnels);
    const double baselineNs = std::chrono::duration<double, std::nano>(baseline).count() / runs;
    state.counters["ns_per_tunnel_point"] = formulaNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["ratio"] = formulaNs / baselineNs;
}

void BM_TunnelPoints(benchmark::State& state)
{
    const GroundelData model = Tunnels(static_cast<int>(state.range(1)));
    const std::vector<SPoint> points = Grid();
    SBatch batch(points);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(state.range(0) != 0 ? BatchPass(model, batch) : FormulaPass(model, points));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()) * state.range(1));
}

void BM_Baseline(benchmark::State& state)
{
    const std::vector<SPoint> points = Grid();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(BaselinePass(points));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// A point of a mine problem: 2400 sector tests per panel; point by point (argument 0) or all
// points at once on the vector path (1).
void BM_MinePoints(benchmark::State& state)
{
    GroundelData model;
    GeoGroundelGeneral general;
    general.SetProblemType(GeoGroundelGeneral::MINE);
    model.SetGeneral(general);
    GeoMine mine;
    mine.SetXCentreLine2(1000.0);
    mine.SetPanelWidth(400.0);
    mine.SetLowerStratumThickness(100.0);
    mine.SetUpperStratumThickness(100.0);
    mine.SetLowerAngleOfDraw(35.0);
    mine.SetUpperAngleOfDraw(35.0);
    mine.SetClosure(2.0);
    model.SetMine(1, mine);
    std::vector<SPoint> points;
    for (int a = 0; a < 16; ++a)
    {
        for (int b = 0; b < 16; ++b)
        {
            points.push_back({-200.0 + 1400.0 * a / 15.0, -400.0 + 800.0 * b / 15.0});
        }
    }
    SBatch batch(points);
    const bool batched = state.range(0) != 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(batched ? BatchPass(model, batch) : FormulaPass(model, points));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// The points of one stage and surface type through tun21_, point by point (argument 0 = 0)
// or all at once (1).
void TimePoints(benchmark::State& state, const GroundelData& model, int stage, const std::vector<Vec3<double>>& points,
                int type)
{
    const std::vector<int> types(points.size(), type);
    std::vector<double> vertical(points.size()), horizontal(2 * points.size()), principal(3 * points.size());
    const bool batched = state.range(0) != 0;
    for (auto _ : state)
    {
        if (batched)
        {
            Tarvex::GroundelCal::tun21_(model, stage, static_cast<int>(points.size()), points.data(), types.data(),
                                        vertical.data(), horizontal.data(), principal.data());
            benchmark::DoNotOptimize(vertical.back());
            continue;
        }
        for (const Vec3<double>& p : points)
        {
            double v = 0.0, h[2], e[3];
            Tarvex::GroundelCal::tun21_(model, stage, p.x, p.y, p.z, type, &v, h, e);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// A 64 x 64 grid of points, 1.5 m apart, around the benchmarks' polygonal excavation and shaft
// (bench_excavations.h), in the smoothed base model; point by point (argument 0) or all points
// at once (1).
void ExcavationPoints(benchmark::State& state, bool table)
{
    GroundelData model;
    AddBenchExcavations(model, table, {0.0, 0.0});
    std::vector<Vec3<double>> points;
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            points.emplace_back(-40.0 + 1.5 * a, -40.0 + 1.5 * b, 100.0);
    TimePoints(state, model, 1, points, 0);
}

void BM_ExcavationPoints(benchmark::State& state)
{
    ExcavationPoints(state, false);
}

void BM_ExcavationTablePoints(benchmark::State& state)
{
    ExcavationPoints(state, true);
}

// Sub-surface points 10 m below ground over the 64 x 64 grid under one tunnel whose
// sub-surface method is argument 1 (1 New and Bowers, 2 Harris and Alvarado); point by point
// (argument 0 = 0) or all points at once (1).
void BM_SubSurfacePoints(benchmark::State& state)
{
    GroundelData model;
    GeoTunnel tunnel = BenchTunnel(0.0, kLength, 0.0, 25.0);
    tunnel.SetSubSurfaceMethod(static_cast<GeoTunnel::ESubSurfaceMethod>(state.range(1)));
    tunnel.Setm(0.6);
    model.SetTunnel(1, tunnel);
    std::vector<Vec3<double>> points;
    for (const SPoint& p : Grid())
        points.emplace_back(p.x, p.y, -10.0);
    TimePoints(state, model, 0, points, 1);
}

// The solver benchmark's layout: ten tunnels under a 500 x 500 grid of surface points 1 m
// apart.
constexpr int kSide = 500;
constexpr int kTen = 10;

void BM_SurfaceTrough500(benchmark::State& state)
{
    GroundelData model;
    AddTenTunnels(model);
    const std::size_t n = std::size_t(kSide) * kSide;
    std::vector<Vec3<double>> points;
    points.reserve(n);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            points.emplace_back(double(c), double(r), 0.0);
    const std::vector<int> types(kSide, 0);
    std::vector<double> vertical(kSide), horizontal(2 * kSide), principal(3 * kSide);

    // The bare loop's inputs: the rows' coordinates as arrays, each tunnel's frame.
    std::vector<double> xs(n), ys(n);
    for (std::size_t j = 0; j < n; ++j)
    {
        xs[j] = points[j].x;
        ys[j] = points[j].y;
    }
    std::vector<Tarvex::Simd::STroughTerms> frames(kTen);
    for (int o = 1; o <= kTen; ++o)
    {
        const GeoTunnel& t = model.GetTunnel(o);
        Tarvex::Simd::STroughTerms& f = frames[std::size_t(o - 1)];
        f.x1 = t.GetXCentreLine1();
        f.y1 = t.GetYCentreLine1();
        f.lx = t.GetXCentreLine2() - f.x1;
        f.ly = t.GetYCentreLine2() - f.y1;
        f.L = std::hypot(f.lx, f.ly);
        f.invL = 1.0 / f.L;
    }
    const double i = 0.43 * 20.0 + 1.1;

    // Each part's fastest iteration: on a shared machine the one least disturbed by other work.
    using Clock = std::chrono::steady_clock;
    Clock::duration vector = Clock::duration::max();
    Clock::duration scalar = Clock::duration::max();
    Clock::duration bare = Clock::duration::max();
    Clock::duration bareGeneral = Clock::duration::max();
    double sink = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        for (int r = 0; r < kSide; ++r)
        {
            Tarvex::GroundelCal::tun21_(model, 0, kSide, points.data() + std::size_t(r) * kSide, types.data(),
                                        vertical.data(), horizontal.data(), principal.data());
            sink += vertical[250] + principal[250];
        }
        const auto t1 = Clock::now();
        for (const Vec3<double>& p : points)
        {
            double v = 0.0, h[2], s[3];
            Tarvex::GroundelCal::tun21_(model, 0, p.x, p.y, p.z, 0, &v, h, s);
            sink += v;
        }
        const auto t2 = Clock::now();
        for (int r = 0; r < kSide; ++r)
            for (const Tarvex::Simd::STroughTerms& f : frames)
                sink += Tarvex::Simd::TroughExpSum(f, i, kSide, xs.data() + std::size_t(r) * kSide,
                                                   ys.data() + std::size_t(r) * kSide);
        const auto t3 = Clock::now();
        for (int r = 0; r < kSide; ++r)
            for (const Tarvex::Simd::STroughTerms& f : frames)
                sink += Tarvex::Simd::TroughExpSum(f, i, kSide, xs.data() + std::size_t(r) * kSide,
                                                   ys.data() + std::size_t(r) * kSide, true);
        const auto t4 = Clock::now();
        bareGeneral = std::min(bareGeneral, t4 - t3);
        vector = std::min(vector, t1 - t0);
        scalar = std::min(scalar, t2 - t1);
        bare = std::min(bare, t3 - t2);
    }
    benchmark::DoNotOptimize(sink);
    const double pointTunnels = double(n) * kTen;
    const auto ns = [&](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count() / pointTunnels; };
    state.counters["vector_ns"] = ns(vector);
    state.counters["scalar_ns"] = ns(scalar);
    state.counters["bare_exp_ns"] = ns(bare);
    state.counters["vector/bare_exp"] = ns(vector) / ns(bare);
    state.counters["bare_hwy_exp_ns"] = ns(bareGeneral);
    state.counters["vector/bare_hwy_exp"] = ns(vector) / ns(bareGeneral);
    state.counters["scalar/vector"] = ns(scalar) / ns(vector);
}

} // namespace

BENCHMARK(BM_SurfaceTrough500)->Unit(benchmark::kMillisecond)->Iterations(7);
// Arguments: batched (0 point by point, 1 all points at once), number of tunnels.
BENCHMARK(BM_TunnelVsBaseline)->ArgsProduct({{0, 1}, {1, 4}});
BENCHMARK(BM_TunnelPoints)->ArgsProduct({{0, 1}, {1, 4}});
BENCHMARK(BM_Baseline);
BENCHMARK(BM_MinePoints)->Arg(0)->Arg(1);
BENCHMARK(BM_ExcavationPoints)->Arg(0)->Arg(1);
BENCHMARK(BM_ExcavationTablePoints)->Arg(0)->Arg(1);
// Arguments: batched, sub-surface method (1 New and Bowers, 2 Harris and Alvarado).
BENCHMARK(BM_SubSurfacePoints)->ArgsProduct({{0, 1}, {1, 2}});
