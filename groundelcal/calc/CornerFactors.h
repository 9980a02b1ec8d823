#pragma once

// The factors by which stiffened corners of a polygonal excavation scale the movements near
// them. Each reads a three-point table at its argument: the first y below the first abscissa,
// the last y above the last, linear between neighbouring points (abscissae in the order
// listed). Angles in degrees.
namespace Tarvex
{

// Table (0, 0), (90, p1*), (180, 1) at the corner angle A.
double Calc_p1(double angle, double p1Star);
// Table (0, 0), (p1*, p2*), (1, 0.5) at p1.
double Calc_p2(double p1, double p1Star, double p2Star);
// Table (0, pa), ((180 - theta) / 2, pb), (180 - theta, 0) at the angle.
double Calc_pa_or_pb(double theta, double pa, double pb, double angle);

} // namespace Tarvex
