#pragma once

// The straight tunnels the benchmarks put under their points.
#include "groundelcal/model/GroundelData.h"

// A tunnel along x from x1 to x2 at y, its axis `depth` below ground level 0, 6 m bore, 1.5 %
// volume loss, O'Reilly and New in cohesive soil at the surface and below it.
inline GeoTunnel BenchTunnel(double x1, double x2, double y, double depth)
{
    GeoTunnel t;
    t.SetXCentreLine1(x1);
    t.SetYCentreLine1(y);
    t.SetXCentreLine2(x2);
    t.SetYCentreLine2(y);
    t.SetZCentreLine1(-depth);
    t.SetZCentreLine2(-depth);
    t.SetGroundLevel1(0.0);
    t.SetGroundLevel2(0.0);
    t.SetNumLayers(1);
    t.SetDiameter(6.0);
    t.SetPercentLoss(1.5);
    t.SetSoilType(GeoTunnel::COHESIVE);
    t.SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
    t.SetkDerivation(1, GeoTunnel::K_OREILLY_AND_NEW);
    return t;
}

// The large model's tunnels: ten 700 m long along x, 50 m apart, axis 20 m deep, over the
// square 0..500 m.
inline void AddTenTunnels(GroundelData& model)
{
    for (int o = 1; o <= 10; ++o)
        model.SetTunnel(o, BenchTunnel(-100.0, 600.0, 25.0 + 50.0 * (o - 1), 20.0));
}
