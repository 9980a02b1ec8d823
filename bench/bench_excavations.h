#pragma once

// The excavations the benchmarks put beside their points.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <vector>

// A polygonal excavation 10 m deep from `surface` with arcs, stiffened corners and transition
// zones, its outline (0, -20), (0, 0), (-10, 10), (20, 40), (20, -20) moved by `offset`, and a
// shaft 10 m across and 20 m deep at (50, 60) moved likewise; the model's excavations 1. The
// curves fall linearly with distance and do not change with depth: polynomials, or (`table`)
// data points 0.1 apart over 0..2 by 0..2 interpolated on their triangles.
inline void AddBenchExcavations(GroundelData& model, bool table, const Vec2<double>& offset,
                                double surface = 100.0)
{
    using Tarvex::GeoGlobal::HORIZONTAL;
    using Tarvex::GeoGlobal::VERTICAL;
    int curves[2] = {0, 0};
    for (auto direction : {HORIZONTAL, VERTICAL})
    {
        const double c0 = direction == HORIZONTAL ? 1.0 : 0.5;
        const double c1 = -c0 / 2.0;
        if (table)
        {
            CGMCurve curve(true, direction, CGMCurve::LINEAR, "table");
            std::vector<Vec3<double>> data;
            for (int a = 0; a <= 20; ++a)
                for (int b = 0; b <= 20; ++b)
                    data.emplace_back(0.1 * a, 0.1 * b, c0 + 0.1 * a * c1);
            curve.SetDataCoords(data);
            curve.Triangulate();
            model.SetGMCurve(direction, 1, curve);
            continue;
        }
        CGMCurve curve(true, direction, CGMCurve::POLYNOMIAL, "linear");
        curve.SetDataCoords(
            {{0.0, 0.0, c0}, {2.0, 0.0, c0 + 2.0 * c1}, {0.0, 2.0, c0}, {2.0, 2.0, c0 + 2.0 * c1}});
        curve.SetXOrder(1);
        curve.SetYOrder(0);
        curve.SetCoeffs({c0, c1});
        model.SetGMCurve(direction, 1, curve);
    }
    CPolygonalExcavation pit;
    pit.SetSurfaceLevel(surface);
    const std::vector<Vec2<double>> outline = {
        {0.0, -20.0}, {0.0, 0.0}, {-10.0, 10.0}, {20.0, 40.0}, {20.0, -20.0}};
    for (std::size_t v = 0; v < outline.size(); ++v)
    {
        const int n = static_cast<int>(v) + 1;
        pit.SetCoord(n, outline[v] + offset);
        pit.SetBaseLevel(n, surface - 10.0);
        pit.SetExcavationCorner(n, CExcavationCorner(true, true, 3.0, 0.67, 0.25, 0.6, 3.0, 0.67, 0.25, 0.8,
                                                     true, curves[1], curves[0]));
    }
    model.SetPolygonalExcavation(1, pit);
    CCircularExcavation shaft;
    shaft.SetSurfaceLevel(surface);
    shaft.SetDiameter(10.0);
    shaft.SetBaseLevel(surface - 20.0);
    shaft.SetCentre(Vec2<double>(50.0, 60.0) + offset);
    model.SetCircularExcavation(1, shaft);
}
