// The point entry: sums the movement sources of a stage at one point and turns the strain
// state into principal strains.
#include "groundelcal/calc/GroundelCal.h"

#include "groundelcal/model/GroundelData.h"

#include <array>
#include <cmath>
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

int GroundelCal::tun21_(const GroundelData& model, int stage, int count, const Vec3<double>* points,
                        const int* surfaceTypes, double* vertical, double* horizontal, double* principal)
{
    if (count <= 0)
    {
        return 0;
    }
    const double pi = 2.0 * std::asin(1.0);
    const double sqrt2pi = std::sqrt(4.0 * std::asin(1.0));
    // Per point: the displacement, then the strain.
    std::vector<double> sums(6 * static_cast<std::size_t>(count), 0.0);
    const auto displacement = [&sums](int j) { return &sums[6 * static_cast<std::size_t>(j)]; };
    const auto strain = [&sums](int j) { return &sums[6 * static_cast<std::size_t>(j) + 3]; };
    if (model.GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE)
    {
        std::array<double, 40> weights{};
        tun24_(weights.data(), pi);
        for (int j = 0; j < count; ++j)
        {
            Mines(model, points[j].x, points[j].y, displacement(j), strain(j), weights.data(), pi);
        }
    }
    else
    {
        TunnelsAtPoints(model, stage, count, points, surfaceTypes, pi, sqrt2pi, sums.data());
    }
    for (int j = 0; j < count; ++j)
    {
        Excavations(model, stage, points[j], displacement(j), strain(j));
        StoreResults(displacement(j), strain(j), vertical + j, horizontal + 2 * j, principal + 3 * j);
    }
    return 0;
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
                              double* displacement, double* strain)
{
    if (model.IsPointInAnyExcavation(point, stage))
    {
        return;
    }
    for (int i = 1; i <= model.NumPolygonalExcavations(); ++i)
    {
        if (model.IsPolygonalExcavationInStage(i, stage))
        {
            model.GetPolygonalExcavation(i).PointMovementsAndStrains(model, stage, i, point, displacement,
                                                                     strain);
        }
    }
    for (int j = 1; j <= model.NumCircularExcavations(); ++j)
    {
        if (model.IsCircularExcavationInStage(j, stage))
        {
            model.GetCircularExcavation(j).PointMovementsAndStrains(model, stage, j, point, displacement,
                                                                    strain);
        }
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
