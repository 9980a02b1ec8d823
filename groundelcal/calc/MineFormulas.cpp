// Mines: an influence-function integration over the circle of influence around the point,
// 40 rings of 60 sectors, each sector centre on the effective panel adding its share.
#include "groundelcal/calc/GroundelCal.h"

#include "groundelcal/model/GroundelData.h"

#include <array>
#include <cmath>

namespace Tarvex
{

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
    // The 60 sector directions, at 3, 9, 15 ... 357 degrees.
    std::array<double, 60> cosPhi{};
    std::array<double, 60> sinPhi{};
    for (int k = 0; k < 60; ++k)
    {
        const double phi = (2 * k + 1) * pi / 60.0;
        cosPhi[static_cast<std::size_t>(k)] = std::cos(phi);
        sinPhi[static_cast<std::size_t>(k)] = std::sin(phi);
    }

    for (const GeoMine& mine : model.GetMines())
    {
        const double x1 = mine.GetXCentreLine1();
        const double y1 = mine.GetYCentreLine1();
        const double Lp = std::hypot(mine.GetXCentreLine2() - x1, mine.GetYCentreLine2() - y1);
        const double W = mine.GetPanelWidth();
        const double H = mine.GetLowerStratumThickness() + mine.GetUpperStratumThickness();
        const double R = mine.GetLowerStratumThickness() * std::tan(pi * mine.GetLowerAngleOfDraw() / 180.0) +
                         mine.GetUpperStratumThickness() * std::tan(pi * mine.GetUpperAngleOfDraw() / 180.0);
        // A panel without plan length, without cover above the seam or without a radius of
        // influence has no trough: the integration would divide by zero.
        if (!(Lp > 0.0) || !(H > 0.0) || !(R > 0.0))
        {
            continue;
        }
        const double ux = (mine.GetXCentreLine2() - x1) / Lp;
        const double uy = (mine.GetYCentreLine2() - y1) / Lp;
        const double f = W / H;
        double gFactor = 0.0;
        tun43_(f, gFactor);
        const double g = gFactor * H;
        double hFactor = 0.0;
        tun44_(f, hFactor);
        const double Smax = hFactor * 900.0 * mine.GetClosure();

        // The effective panel is the panel drawn in by the edge offset g on every side:
        // from g to Lp - g along the centre line and within W/2 - g of it.
        const double alongMin = g;
        const double alongMax = Lp - g;
        const double acrossMax = W / 2.0 - g;

        double hx = 0.0;
        double hy = 0.0;
        double exx = 0.0;
        double eyy = 0.0;
        double gxy = 0.0;
        double fraction = 0.0;
        for (int j = 0; j < 40; ++j)
        {
            const double r = (j + 0.5) * R / 40.0;
            const double w = ringWeights[j];
            const double omega = std::exp(-pi * r * r / (R * R));
            const double K = omega * Smax * r * 0.025 * pi / 30.0;
            const double F = Smax * w / 60.0 * r / H;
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
