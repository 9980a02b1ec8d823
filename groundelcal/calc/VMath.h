#pragma once

// Three-dimensional vector routines in the manner of a numerical library, and the linear
// interpolation of scattered values over the triangle of the three data points nearest to a
// location. Vectors are three consecutive doubles, the coordinates of n points 3n doubles
// (x, y, z per point); counts and modes are passed by pointer. Routines return 0 unless said.
// Every routine keeps its work in local storage, so calls may overlap on several threads.
class CVMath
{
public:
    // out = s * a.
    static int v_copy__(const double* a, const double* s, double* out);
    static int v_mult__(const double* a, const double* s, double* out);
    // out = a - b.
    static int v_minus__(const double* a, const double* b, double* out);
    static double v_dot__(const double* a, const double* b);
    // out = a x b.
    static int v_cross__(const double* a, const double* b, double* out);
    static double v_mod__(const double* a);
    // a becomes a / |a|, or the zero vector when |a| < 1e-20.
    static int v_unit__(double* a);
    // out = (p . u) d, u the unit vector of d: the projection of p on the line of d when d is
    // a unit vector.
    static int v_line__(const double* p, const double* d, double* out);
    // out = (p . a / a . a, 0, 0): where p lies along a, in lengths of a; 0 for an a shorter
    // than 1e-20. The local coordinates of a point in a triangle whose edges are parallel.
    static int v_prop__(const double* a, const double* p, double* out);
    // Inverts the 3x3 matrix m (row by row) in place through its adjugate; returns 1 and leaves
    // m as it is when |det| < 1e-10.
    static int inv3_(double* m);
    // out = x solving [a b c] x = d (a, b, c the columns); zero when that matrix is singular.
    static int v_rst__(const double* a, const double* b, const double* c, const double* d, double* out);
    // When *a > *b: swaps a with b and i with j.
    static int check_swop__(double* a, double* b, int* i, int* j);
    // Local coordinates of P. Mode 3: (r, s, t) with P - P1 = r (P2 - P1) + s (P3 - P1) + t N,
    // N the triangle's normal. Mode 2: out[0] from -1 at P1 to 1 at P2. out: three doubles.
    static int rst_coord__(const double* P, const int* mode, const double* P1, const double* P2,
                           const double* P3, double* out);
    // The three data points nearest to P (a later point displaces a kept one only when strictly
    // nearer). Mode 3 copies them, nearest first, to P1, P2, P3 and their value, repeated
    // nValues times, to q1, q2, q3. With fewer than three points the farthest one found fills
    // the missing places.
    static int closest_pt__(const double* P, const int* mode, const int* nValues, const int* nPoints,
                            const double* coords, const double* values, double* P1, double* P2, double* P3,
                            double* q1, double* q2, double* q3);
    // Mode 3: the value at P interpolated linearly over the triangle of the three nearest data
    // points, or their plain mean when P lies far outside it. Other modes leave value as it is;
    // so does a call without data points. The flag is left as it is.
    static int interpolate_(const int* unused, const int* mode, const double* P, double* value,
                            const int* nPoints, const double* coords, const double* values,
                            const int* nValues, int* flag);
};
