// The point entry: sums the movement sources of a stage at one point and turns the strain
// state into principal strains.
#include "groundelcal/calc/GroundelCal.h"

#include "groundelcal/calc/ExcavationTerms.h"
#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace Tarvex
{

void GroundelCal::AllSources(const GroundelData& model, int stage, double x, double y, double z,
                             int surfaceType, double* displacement, double* strain)
{
    // Constant-folded by the compiler; kept in this form so that the values are those of
    // the arcsine, bit for bit.
    const double pi = 2.0 * std::asin(1.0);
    const double sqrt2pi = std::sqrt(4.0 * std::asin(1.0));

    for (int c = 0; c < 3; ++c)
    {
        displacement[c] = 0.0;
        strain[c] = 0.0;
    }
    // Only MINE selects the mines; any other stored value counts as a tunnel problem.
    if (model.GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE)
    {
        std::array<double, 40> weights{};
        tun24_(weights.data(), pi);
        Mines(model, x, y, displacement, strain, weights.data(), pi);
    }
    else
    {
        Tunnels(model, stage, x, y, displacement, strain, z, surfaceType, pi, sqrt2pi);
    }
    Excavations(model, stage, Vec3<double>(x, y, z), displacement, strain);
}

void GroundelCal::StoreResults(const double* displacement, const double* strain, double* vertical,
                               double* horizontal, double* principal)
{
    double principalAll[6];
    tun27_(C_2, strain, principalAll);
    *vertical = displacement[2];
    horizontal[0] = displacement[0];
    horizontal[1] = displacement[1];
    principal[0] = principalAll[0];
    principal[1] = principalAll[1];
    principal[2] = principalAll[2];
}

int GroundelCal::tun21_(const GroundelData& model, int stage, double x, double y, double z, int surfaceType,
                        double* vertical, double* horizontal, double* principal)
{
    double displacement[3];
    double strain[3];
    AllSources(model, stage, x, y, z, surfaceType, displacement, strain);
    StoreResults(displacement, strain, vertical, horizontal, principal);
    return 0;
}

namespace
{

// Points of one pass: small enough that a block's arrays stay in the first-level cache while
// every tunnel is added to them.
constexpr std::size_t kBlock = 256;

// A block's structure-of-arrays: the points, the six sums (x, y, z displacement; exx, eyy,
// gxy); each array kBlock long.
struct SBlock
{
    enum EArray
    {
        X,
        Y,
        Z,
        Sums,
        Count = Sums + 6
    };
    std::vector<double> values = std::vector<double>(Count * kBlock);
    double* operator[](int a) { return values.data() + static_cast<std::size_t>(a) * kBlock; }
};

// The thread's block, through a call: in a shared library GCC asks the runtime for a
// thread-local variable's address again at every use, even through a reference to it.
[[gnu::noinline]] SBlock& ThreadBlock()
{
    thread_local SBlock block;
    return block;
}

// Puts points [0, n) into the block's coordinate arrays, the lanes past n repeating the last
// point (their results are not used); gives n rounded up to whole vectors.
std::size_t FillBlock(SBlock& block, const Vec3<double>* points, std::size_t n)
{
    const std::size_t padded = (n + Simd::kPad - 1) / Simd::kPad * Simd::kPad;
    double* const X = block[SBlock::X];
    double* const Y = block[SBlock::Y];
    double* const Z = block[SBlock::Z];
    for (std::size_t j = 0; j < n; ++j)
    {
        X[j] = points[j].x;
        Y[j] = points[j].y;
        Z[j] = points[j].z;
    }
    std::fill(X + n, X + padded, X[n - 1]);
    std::fill(Y + n, Y + padded, Y[n - 1]);
    std::fill(Z + n, Z + padded, Z[n - 1]);
    return padded;
}

} // namespace

struct GroundelCal::CStageSources::SImpl
{
    bool mines = false;
    std::vector<STunnelTerms> tunnels;
    SPreparedMines panels;
    std::optional<CExcavationTerms> excavations;
};

GroundelCal::CStageSources::CStageSources(const GroundelData& model, int stage) : m(std::make_unique<SImpl>())
{
    const double pi = 2.0 * std::asin(1.0);
    const double sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
    m->mines = model.GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE;
    if (m->mines)
    {
        std::array<double, 40> weights{};
        tun24_(weights.data(), pi);
        PrepareMines(model, weights.data(), pi, m->panels);
    }
    else
    {
        m->tunnels = PrepareTunnels(model, stage, pi, sqrt2pi);
    }
    if (model.NumPolygonalExcavations() + model.NumCircularExcavations() > 0)
    {
        m->excavations.emplace(model, stage);
    }
}

GroundelCal::CStageSources::~CStageSources() = default;

int GroundelCal::tun21_(const GroundelData& model, int stage, int count, const Vec3<double>* points,
                        const int* surfaceTypes, double* vertical, double* horizontal, double* principal)
{
    if (count > 0)
    {
        ManyPoints(CStageSources(model, stage), static_cast<std::size_t>(count), points, surfaceTypes,
                   vertical, horizontal, principal, nullptr);
    }
    return 0;
}

int GroundelCal::tun21_(const CStageSources& sources, int count, const Vec3<double>* points,
                        const int* surfaceTypes, double* vertical, double* horizontal, double* principal,
                        const Simd::SKeepAbove* keep)
{
    if (count > 0)
    {
        ManyPoints(sources, static_cast<std::size_t>(count), points, surfaceTypes, vertical, horizontal,
                   principal, nullptr, keep);
    }
    return 0;
}

int GroundelCal::tun28_(const GroundelData& model, int stage, int count, const Vec3<double>* points,
                        const int* surfaceTypes, double* displacement)
{
    if (count > 0)
    {
        tun28_(CStageSources(model, stage), count, points, surfaceTypes, displacement);
    }
    return 0;
}

int GroundelCal::tun28_(const CStageSources& sources, int count, const Vec3<double>* points,
                        const int* surfaceTypes, double* displacement)
{
    if (count > 0)
    {
        ManyPoints(sources, static_cast<std::size_t>(count), points, surfaceTypes, nullptr, nullptr, nullptr,
                   displacement);
    }
    return 0;
}

void GroundelCal::InsideExcavations(const CStageSources& sources, std::size_t count,
                                    const Vec3<double>* points, char* inside)
{
    std::fill(inside, inside + count, 0);
    const std::optional<CExcavationTerms>& excavations = sources.m->excavations;
    if (!excavations || excavations->Empty())
        return;
    SBlock& block = ThreadBlock();
    for (std::size_t first = 0; first < count; first += kBlock)
    {
        const std::size_t n = std::min(kBlock, count - first);
        FillBlock(block, points + first, n);
        excavations->Inside(n, block[SBlock::X], block[SBlock::Y], block[SBlock::Z], inside + first);
    }
}

void GroundelCal::ManyPoints(const CStageSources& sources, std::size_t total, const Vec3<double>* points,
                             const int* surfaceTypes, double* vertical, double* horizontal, double* principal,
                             double* displacement, const Simd::SKeepAbove* keep)
{
    const double pi = 2.0 * std::asin(1.0);
    const double sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
    const bool mines = sources.m->mines;
    const std::vector<STunnelTerms>& tunnels = sources.m->tunnels;
    const SPreparedMines& panels = sources.m->panels;
    const std::optional<CExcavationTerms>& excavations = sources.m->excavations;

    SBlock& block = ThreadBlock();
    double* const sums[6] = {block[SBlock::Sums],     block[SBlock::Sums + 1], block[SBlock::Sums + 2],
                             block[SBlock::Sums + 3], block[SBlock::Sums + 4], block[SBlock::Sums + 5]};
    for (std::size_t first = 0; first < total; first += kBlock)
    {
        const std::size_t n = std::min(kBlock, total - first);
        const Vec3<double>* p = points + first;
        const std::size_t padded = FillBlock(block, p, n);
        // Only the block's padded points: a short run of points (a line's) would otherwise clear
        // the whole block's sums, many times what it fills.
        for (double* sum : sums)
            std::fill(sum, sum + padded, 0.0);

        if (mines)
        {
            for (const Simd::SMineTerms& panel : panels.terms)
            {
                Simd::AddMine(panel, padded, block[SBlock::X], block[SBlock::Y], sums);
            }
        }
        else if (!tunnels.empty())
        {
            TunnelsOnBlock(tunnels, n, padded, p, surfaceTypes + first, block[SBlock::X], block[SBlock::Y],
                           block[SBlock::Z], pi, sqrt2pi, sums, principal != nullptr);
        }
        if (excavations && !excavations->Empty())
        {
            excavations->AddMovements(n, block[SBlock::X], block[SBlock::Y], block[SBlock::Z], sums);
        }
        if (!principal)
        {
            for (std::size_t j = 0; j < n; ++j)
            {
                const std::size_t k = 3 * (first + j);
                displacement[k] = sums[0][j];
                displacement[k + 1] = sums[1][j];
                displacement[k + 2] = sums[2][j];
            }
            continue;
        }
        Simd::StoreResults(n, sums, vertical + first, horizontal + 2 * first, principal + 3 * first, keep);
    }
}

int GroundelCal::tun28_(const GroundelData& model, int stage, double x, double y, double z, int surfaceType,
                        double directionX, double directionY, double* result)
{
    double displacement[3];
    double strain[3];
    AllSources(model, stage, x, y, z, surfaceType, displacement, strain);

    const double theta = std::fabs(directionX) < 1e-6 ? std::asin(1.0) : std::atan(directionY / directionX);
    result[0] = displacement[0];
    result[1] = displacement[1];
    result[2] = displacement[2];
    result[3] = displacement[0] * std::cos(theta) + displacement[1] * std::sin(theta);
    return 0;
}

void GroundelCal::Excavations(const GroundelData& model, int stage, const Vec3<double>& point,
                              double* displacement, double* /*strain*/)
{
    const CExcavationTerms excavations(model, stage);
    if (!excavations.Inside(point))
    {
        excavations.AddMovements(point, displacement);
    }
}

int GroundelCal::tun27_(int n, const double* strain, double* out)
{
    double c = (strain[0] + strain[1]) / 2.0;
    if (std::fabs(c) < 1e-20)
    {
        c = 1e-20;
    }
    const double b = strain[0] - c;
    // Halving is exact: the plane mode needs no division.
    const double e = n == 2 ? strain[2] * 0.5 : strain[2] / n;
    const double R = std::sqrt(b * b + e * e);
    double angle = std::asin(1.0);
    // |R + b| / R >= 1e-6 tested as a product; R > 0 when it is reached.
    if (R > 1e-10 * std::fabs(b) && std::fabs(R + b) >= 1e-6 * R && std::fabs(R + b) > 1e-10 * std::fabs(e))
    {
        angle = std::atan(e / (R + b));
    }
    out[0] = c + R;
    out[1] = c - R;
    out[2] = angle;
    out[3] = n * c;
    out[4] = n * R;
    out[5] = R / c;
    return 0;
}

double GroundelCal::pow_ri(double x, int n)
{
    if (n == 0)
    {
        return 1.0;
    }
    double base = n < 0 ? 1.0 / x : x;
    // Negated in unsigned arithmetic: |INT_MIN| does not fit an int.
    unsigned count = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    double result = 1.0;
    while (count != 0)
    {
        if (count & 1u)
        {
            result *= base;
        }
        count >>= 1;
        if (count != 0)
        {
            base *= base;
        }
    }
    return result;
}

} // namespace Tarvex
