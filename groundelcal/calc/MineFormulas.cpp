// Mines: an influence-function integration over the circle of influence around the point,
// 40 rings of 60 sectors, each sector centre on the effective panel adding its share.
#include "groundelcal/calc/GroundelCal.h"

#include "groundelcal/calc/TroughSimd.h"
#include "groundelcal/model/GroundelData.h"

#include <array>
#include <cmath>

namespace Tarvex
{

namespace
{

// The 60 sector directions, at 3, 9, 15 ... 357 degrees.
struct SSectors
{
    std::array<double, 60> cosPhi{};
    std::array<double, 60> sinPhi{};
    explicit SSectors(double pi)
    {
        for (int k = 0; k < 60; ++k)
        {
            const double phi = (2 * k + 1) * pi / 60.0;
            cosPhi[static_cast<std::size_t>(k)] = std::cos(phi);
            sinPhi[static_cast<std::size_t>(k)] = std::sin(phi);
        }
    }
};

} // namespace

// What a panel's integration needs besides the point.
struct GroundelCal::SMinePanel
{
    double x1;
    double y1;
    double ux;
    double uy;
    double W;
    double H;
    double R;
    double Smax;
    // The effective panel is the panel drawn in by the edge offset g on every side: from g to
    // Lp - g along the centre line and within W/2 - g of it.
    double alongMin;
    double alongMax;
    double acrossMax;
};

namespace
{

// One ring's radius and its factors: K of the strains, F of the horizontal movement.
struct SRing
{
    double r;
    double K;
    double F;
};

// Ring j of a panel of radius of influence R, greatest settlement Smax and cover H; w is the
// ring's weight.
SRing Ring(int j, double R, double Smax, double H, double w, double pi)
{
    const double r = (j + 0.5) * R / 40.0;
    const double omega = std::exp(-pi * r * r / (R * R));
    return {r, omega * Smax * r * 0.025 * pi / 30.0, Smax * w / 60.0 * r / H};
}

} // namespace

// false for a panel without plan length, without cover above the seam or without a radius of
// influence: it has no trough, and the integration would divide by zero.
bool GroundelCal::PrepareMinePanel(const GeoMine& mine, double pi, SMinePanel& panel)
{
    const double x1 = mine.GetXCentreLine1();
    const double y1 = mine.GetYCentreLine1();
    const double Lp = std::hypot(mine.GetXCentreLine2() - x1, mine.GetYCentreLine2() - y1);
    const double W = mine.GetPanelWidth();
    const double H = mine.GetLowerStratumThickness() + mine.GetUpperStratumThickness();
    const double R = mine.GetLowerStratumThickness() * std::tan(pi * mine.GetLowerAngleOfDraw() / 180.0) +
                     mine.GetUpperStratumThickness() * std::tan(pi * mine.GetUpperAngleOfDraw() / 180.0);
    if (!(Lp > 0.0) || !(H > 0.0) || !(R > 0.0))
    {
        return false;
    }
    const double f = W / H;
    double gFactor = 0.0;
    tun43_(f, gFactor);
    const double g = gFactor * H;
    double hFactor = 0.0;
    tun44_(f, hFactor);
    panel = {x1,
             y1,
             (mine.GetXCentreLine2() - x1) / Lp,
             (mine.GetYCentreLine2() - y1) / Lp,
             W,
             H,
             R,
             hFactor * 900.0 * mine.GetClosure(),
             g,
             Lp - g,
             W / 2.0 - g};
    return true;
}

int GroundelCal::tun24_(double* weights, double a)
{
    for (int j = 0; j < 40; ++j)
    {
        const double r0 = 0.025 * j;
        const double r1 = 0.025 * (j + 1);
        weights[j] = std::exp(-a * r0 * r0) - std::exp(-a * r1 * r1) + 0.00108;
    }
    return 0;
}

int GroundelCal::tun43_(double f, double& g)
{
    if (f <= 0.4)
    {
        g = 0.0;
    }
    else if (f <= 0.7)
    {
        g = (f - 0.4) * 0.11 / 0.3;
    }
    else if (f <= 1.0)
    {
        g = (f - 0.7) * 0.026 / 0.3 + 0.11;
    }
    else if (f < 1.2)
    {
        g = (f - 1.0) * 0.004 / 0.2 + 0.136;
    }
    else if (f >= 1.2)
    {
        g = 0.14;
    }
    return 0;
}

int GroundelCal::tun44_(double f, double& h)
{
    if (f <= 0.25)
    {
        h = 0.28;
    }
    else if (f <= 0.5)
    {
        h = (f - 0.25) * 0.52 * 4.0 + 0.28;
    }
    else if (f <= 0.75)
    {
        h = (f - 0.5) * 0.38 * 4.0 + 0.8;
    }
    else if (f <= 1.25)
    {
        h = 1.18 - (f - 0.75) * 0.28;
    }
    else if (f <= 2.0)
    {
        h = 1.04 - (f - 1.25) * 0.04 / 0.75;
    }
    else if (f > 2.0)
    {
        h = 1.0;
    }
    return 0;
}

int GroundelCal::Mines(const GroundelData& model, double x, double y, double* displacement, double* strain,
                       const double* ringWeights, double pi)
{
    for (int c = 0; c < 3; ++c)
    {
        displacement[c] = 0.0;
        strain[c] = 0.0;
    }
    const SSectors sectors(pi);
    const auto& cosPhi = sectors.cosPhi;
    const auto& sinPhi = sectors.sinPhi;

    for (const GeoMine& mine : model.GetMines())
    {
        SMinePanel panel;
        if (!PrepareMinePanel(mine, pi, panel))
        {
            continue;
        }
        const double x1 = panel.x1;
        const double y1 = panel.y1;
        const double ux = panel.ux;
        const double uy = panel.uy;
        const double H = panel.H;
        const double R = panel.R;
        const double Smax = panel.Smax;
        const double alongMin = panel.alongMin;
        const double alongMax = panel.alongMax;
        const double acrossMax = panel.acrossMax;

        double hx = 0.0;
        double hy = 0.0;
        double exx = 0.0;
        double eyy = 0.0;
        double gxy = 0.0;
        double fraction = 0.0;
        for (int j = 0; j < 40; ++j)
        {
            const double w = ringWeights[j];
            const auto [r, K, F] = Ring(j, R, Smax, H, w, pi);
            int counted = 0;
            for (std::size_t k = 0; k < 60; ++k)
            {
                const double qx = x + r * cosPhi[k] - x1;
                const double qy = y + r * sinPhi[k] - y1;
                const double along = qx * ux + qy * uy;
                const double across = qy * ux - qx * uy;
                if (along < alongMin || along > alongMax || across < -acrossMax || across > acrossMax)
                {
                    continue;
                }
                hx += F * cosPhi[k];
                hy += F * sinPhi[k];
                exx += -(1.0 - 2.0 * pi * r * r * cosPhi[k] * cosPhi[k] / (R * R)) * K / (H * R);
                eyy += -(1.0 - 2.0 * pi * r * r * sinPhi[k] * sinPhi[k] / (R * R)) * K / (H * R);
                gxy += -(4.0 * pi * r * r * cosPhi[k] * sinPhi[k] / (R * R)) * K / (H * R);
                ++counted;
            }
            fraction += counted * w / 60.0;
        }
        if (!std::isfinite(hx + hy + exx + eyy + gxy + Smax * fraction))
        {
            continue;
        }
        displacement[0] += hx;
        displacement[1] += hy;
        displacement[2] += Smax * fraction;
        // The sector directions are measured from the global x axis, so the strain sums are
        // already in the global axes: no rotation into them.
        strain[0] += 0.1 * exx;
        strain[1] += 0.1 * eyy;
        strain[2] += 0.1 * gxy;
    }
    return 0;
}

} // namespace Tarvex

namespace Tarvex
{

void GroundelCal::PrepareMines(const GroundelData& model, const double* ringWeights, double pi,
                               SPreparedMines& mines)
{
    // Every value below is computed by the expression Mines uses, so that the vector path adds
    // the same terms in the same order.
    constexpr std::size_t kRings = 40;
    constexpr std::size_t kSectors = 60;
    constexpr std::size_t kTerms = kRings * kSectors;
    const SSectors sectors(pi);
    const auto& cosPhi = sectors.cosPhi;
    const auto& sinPhi = sectors.sinPhi;
    mines.tables.clear();
    mines.terms.clear();
    for (const GeoMine& mine : model.GetMines())
    {
        SMinePanel panel;
        if (!PrepareMinePanel(mine, pi, panel))
        {
            continue;
        }
        const double H = panel.H;
        const double R = panel.R;
        Simd::SMineTerms terms;
        terms.x1 = panel.x1;
        terms.y1 = panel.y1;
        terms.ux = panel.ux;
        terms.uy = panel.uy;
        terms.alongMin = panel.alongMin;
        terms.alongMax = panel.alongMax;
        terms.acrossMax = panel.acrossMax;
        // Wide of the farthest sector centre by more than any rounding of the point's place.
        terms.reach = 1.01 * R + 1.0;
        terms.Smax = panel.Smax;
        terms.rings = kRings;
        terms.sectors = kSectors;

        std::vector<double> table(7 * kTerms + kRings);
        double* offsetX = table.data();
        double* offsetY = offsetX + kTerms;
        double* hx = offsetY + kTerms;
        double* hy = hx + kTerms;
        double* exx = hy + kTerms;
        double* eyy = exx + kTerms;
        double* gxy = eyy + kTerms;
        double* weight = gxy + kTerms;
        for (std::size_t j = 0; j < kRings; ++j)
        {
            const double w = ringWeights[j];
            const auto [r, K, F] = Ring(static_cast<int>(j), R, panel.Smax, H, w, pi);
            weight[j] = w;
            for (std::size_t k = 0; k < kSectors; ++k)
            {
                const std::size_t at = j * kSectors + k;
                offsetX[at] = r * cosPhi[k];
                offsetY[at] = r * sinPhi[k];
                hx[at] = F * cosPhi[k];
                hy[at] = F * sinPhi[k];
                exx[at] = -(1.0 - 2.0 * pi * r * r * cosPhi[k] * cosPhi[k] / (R * R)) * K / (H * R);
                eyy[at] = -(1.0 - 2.0 * pi * r * r * sinPhi[k] * sinPhi[k] / (R * R)) * K / (H * R);
                gxy[at] = -(4.0 * pi * r * r * cosPhi[k] * sinPhi[k] / (R * R)) * K / (H * R);
            }
        }
        terms.offsetX = offsetX;
        terms.offsetY = offsetY;
        terms.hx = hx;
        terms.hy = hy;
        terms.exx = exx;
        terms.eyy = eyy;
        terms.gxy = gxy;
        terms.ringWeight = weight;
        // The table's memory does not move when the vector of tables grows.
        mines.tables.push_back(std::move(table));
        mines.terms.push_back(terms);
    }
}

} // namespace Tarvex
