/*
 * Interpolates a value at a location from scattered data points, on top of small vector and 3x3
 * matrix helpers. interpolate_ has closest_pt__ collect the three nearest points and their values,
 * hands the points to rst_coord__ for local coordinates r and s, and blends the values with the
 * weights 1 - r - s, r and s. For a proper triangle rst_coord__ solves a linear system through
 * v_rst__ and inv3_; coinciding points and parallel edges take branches of their own, so that
 * system is not formed for them.
 */
#include "groundelcal/calc/VMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

int CVMath::v_copy__(const double* a, const double* s, double* out)
{
    const double f = *s;
    for (int c = 0; c < 3; ++c)
    {
        out[c] = f * a[c];
    }
    return 0;
}

int CVMath::v_mult__(const double* a, const double* s, double* out)
{
    return v_copy__(a, s, out);
}

int CVMath::v_minus__(const double* a, const double* b, double* out)
{
    for (int c = 0; c < 3; ++c)
    {
        out[c] = a[c] - b[c];
    }
    return 0;
}

double CVMath::v_dot__(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

int CVMath::v_cross__(const double* a, const double* b, double* out)
{
    // All three components are computed before the first write, so out may be the same array as a
    // or b.
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return 0;
}

double CVMath::v_mod__(const double* a)
{
    return std::sqrt(v_dot__(a, a));
}

int CVMath::v_unit__(double* a)
{
    // The length has to be taken before the loop, which overwrites the components it depends on.
    const double length = v_mod__(a);
    for (int c = 0; c < 3; ++c)
    {
        a[c] = length < 1e-20 ? 0.0 : a[c] / length;
    }
    return 0;
}

int CVMath::v_line__(const double* p, const double* d, double* out)
{
    double unit[3] = {d[0], d[1], d[2]};
    v_unit__(unit);
    const double along = v_dot__(p, unit);
    return v_copy__(d, &along, out);
}

int CVMath::v_prop__(const double* a, const double* p, double* out)
{
    const double aa = v_dot__(a, a);
    // The test is on the length, not on its square: aa itself may be as small as 1e-40 before the
    // quotient is replaced by 0.
    const double proportion = std::sqrt(aa) < 1e-20 ? 0.0 : v_dot__(p, a) / aa;
    out[0] = proportion;
    out[1] = 0.0;
    out[2] = 0.0;
    return 0;
}

int CVMath::inv3_(double* m)
{
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c01 = m[5] * m[6] - m[3] * m[8];
    const double c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    if (std::fabs(det) < 1e-10)
    {
        return 1;
    }
    // The adjugate is the transposed cofactor matrix, so c00, c01 and c02 stand in its first
    // column. It is complete before m is overwritten, because every entry reads the original
    // matrix.
    const double adj[9] = {c00, m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                           c01, m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                           c02, m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    for (int c = 0; c < 9; ++c)
    {
        m[c] = adj[c] / det;
    }
    return 0;
}

int CVMath::v_rst__(const double* a, const double* b, const double* c, const double* d, double* out)
{
    double m[9] = {a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]};
    double x[3] = {0.0, 0.0, 0.0};
    // A failed inversion leaves the original matrix in m, so the product is skipped and x keeps
    // its zeros.
    if (inv3_(m) == 0)
    {
        for (int r = 0; r < 3; ++r)
        {
            x[r] = m[3 * r] * d[0] + m[3 * r + 1] * d[1] + m[3 * r + 2] * d[2];
        }
    }
    out[0] = x[0];
    out[1] = x[1];
    out[2] = x[2];
    return 0;
}

int CVMath::check_swop__(double* a, double* b, int* i, int* j)
{
    if (*a > *b)
    {
        std::swap(*a, *b);
        std::swap(*i, *j);
    }
    return 0;
}

int CVMath::rst_coord__(const double* P, const int* mode, const double* P1, const double* P2,
                        const double* P3, double* out)
{
    double result[3] = {0.0, 0.0, 0.0};
    if (*mode == 3)
    {
        double e1[3];
        double e2[3];
        double d[3];
        v_minus__(P2, P1, e1);
        v_minus__(P3, P1, e2);
        v_minus__(P, P1, d);
        const bool noE1 = v_mod__(e1) < 1e-20;
        const bool noE2 = v_mod__(e2) < 1e-20;
        if (noE1 && noE2)
        {
            result[0] = 0.333333333333;
            result[1] = 0.333333333333;
        }
        else if (noE1)
        {
            // P1 and P2 coincide here while P3 lies apart. With r = 0.5 and s = 0 the blend
            // weights become 0.5, 0.5 and 0.
            result[0] = 0.5;
        }
        else
        {
            double normal[3];
            v_cross__(e1, e2, normal);
            if (v_mod__(normal) < 1e-20)
            {
                // The edges are parallel: the point's place along the longer one.
                double along[3];
                if (v_mod__(e1) >= v_mod__(e2))
                {
                    v_prop__(e1, d, along);
                    result[0] = along[0];
                }
                else
                {
                    v_prop__(e2, d, along);
                    result[1] = along[0];
                }
            }
            else
            {
                // The normal as third column takes up the part of d that is off the plane, so r
                // and s describe the projection of P on the triangle's plane.
                v_rst__(e1, e2, normal, d, result);
            }
        }
    }
    else if (*mode == 2)
    {
        double e[3];
        double d[3];
        v_minus__(P2, P1, e);
        v_minus__(P, P1, d);
        // A point a quarter of the way from P1 to P2 gives 2 * (0.25 - 0.5) = -0.5; coinciding
        // ends give 0.5.
        result[0] = v_mod__(e) < 1e-20 ? 0.5 : 2.0 * (v_dot__(d, e) / v_dot__(e, e) - 0.5);
    }
    out[0] = result[0];
    out[1] = result[1];
    out[2] = result[2];
    return 0;
}

int CVMath::closest_pt__(const double* P, const int* mode, const int* nValues, const int* nPoints,
                         const double* coords, const double* values, double* P1, double* P2, double* P3,
                         double* q1, double* q2, double* q3)
{
    double distance[3] = {1e30, 1e30, 1e30};
    int index[3] = {-1, -1, -1};
    for (int p = 0; p < *nPoints; ++p)
    {
        double d[3];
        v_minus__(coords + 3 * p, P, d);
        const double d2 = v_dot__(d, d);
        // The kept squared distances stay sorted ascending. A nearer point replaces the third and
        // moves up by at most two swaps: with 1, 4, 9 kept, a new 2 gives 1, 4, 2 and then 1, 2,
        // 4.
        if (d2 < distance[2])
        {
            distance[2] = d2;
            index[2] = p;
            check_swop__(&distance[1], &distance[2], &index[1], &index[2]);
            check_swop__(&distance[0], &distance[1], &index[0], &index[1]);
        }
    }
    if (*mode != 3 || index[0] < 0)
    {
        return 0;
    }
    for (int c = 1; c < 3; ++c)
    {
        if (index[c] < 0)
        {
            // A single data point fills all three places, which gives two zero edges and hence
            // equal weights of one value; two points give equal edges, handled as parallel.
            index[c] = index[c - 1];
        }
    }
    double* points[3] = {P1, P2, P3};
    double* outValues[3] = {q1, q2, q3};
    for (int c = 0; c < 3; ++c)
    {
        std::copy(coords + 3 * index[c], coords + 3 * index[c] + 3, points[c]);
        std::fill(outValues[c], outValues[c] + std::max(*nValues, 0), values[index[c]]);
    }
    return 0;
}

int CVMath::interpolate_(const int* /*unused*/, const int* mode, const double* P, double* value,
                         const int* nPoints, const double* coords, const double* values, const int* nValues,
                         int* /*flag*/)
{
    if (*mode != 3 || *nPoints < 1)
    {
        return 0;
    }
    // At least one value per point is needed, since the blend reads the first entry of each of the
    // three blocks in q.
    const int count = std::max(*nValues, 1);
    double P1[3];
    double P2[3];
    double P3[3];
    std::vector<double> q(3 * static_cast<std::size_t>(count));
    closest_pt__(P, mode, &count, nPoints, coords, values, P1, P2, P3, q.data(), q.data() + count,
                 q.data() + 2 * count);
    double rst[3];
    rst_coord__(P, mode, P1, P2, P3, rst);
    double r = rst[0];
    double s = rst[1];
    // Each of the three weights may fall to -0.5, so moderate extrapolation is kept: r = 0.7 and s
    // = 0.6 leave -0.3 for the nearest point. Beyond that the weights become a third each.
    if (r < -0.5 || s < -0.5 || r + s > 1.5)
    {
        r = 0.333333333333;
        s = 0.333333333333;
    }
    *value = (1.0 - r - s) * q[0] + r * q[static_cast<std::size_t>(count)] +
             s * q[2 * static_cast<std::size_t>(count)];
    return 0;
}
