/*
 * Builds the standard curve lists by reusing one working curve per direction. Each data set,
 * either digitised samples or a few corner points, is fitted with a polynomial in x and copied
 * into the list positions that share its shape, each copy taking the name of its position.
 * Settings stay on the working curve from one set-up to the next, so the order of the calls
 * matters where a step changes only some of them, as the last vertical curve does.
 */
#include "groundelcal/sources/curves/StandardGMCurves.h"

#include <initializer_list>

using Tarvex::GeoGlobal::EDirection;

namespace
{

// Digitised curves, z in percent at x = 0, step, 2 step, ... along y = 0. Each x is i / n
// (n = 1 / step), so that it is the double nearest the decimal value and not a running sum.
struct SDataSet
{
    // Samples per unit of x: 20 gives a step of 0.05 and 10 a step of 0.1.
    double perUnit;
    std::vector<double> z;
};

// 31 values at 20 per unit, so x runs from 0 to 30 / 20 = 1.5.
const SDataSet kHA{20.0,
                   {0.0407, 0.0385, 0.0363, 0.0342, 0.0322, 0.0303, 0.0285, 0.0267, 0.025,  0.0234, 0.0219,
                    0.0204, 0.0189, 0.0176, 0.0163, 0.015,  0.0138, 0.0126, 0.0115, 0.0104, 0.0094, 0.0083,
                    0.0073, 0.0064, 0.0054, 0.0045, 0.0036, 0.0027, 0.0018, 0.0009, 0.0}};
const SDataSet kHB{20.0,
                   {0.0809, 0.0762, 0.0717, 0.0674, 0.0633, 0.0594, 0.0557, 0.0521, 0.0488, 0.0455, 0.0425,
                    0.0395, 0.0367, 0.034,  0.0315, 0.029,  0.0267, 0.0244, 0.0222, 0.0202, 0.0181, 0.0162,
                    0.0143, 0.0124, 0.0106, 0.0088, 0.007,  0.0053, 0.0035, 0.0018, 0.0}};
const SDataSet kHC{20.0,
                   {0.1014, 0.0953, 0.0894, 0.0837, 0.0783, 0.0731, 0.0681, 0.0633, 0.0587, 0.0544, 0.0502,
                    0.0462, 0.0424, 0.0388, 0.0354, 0.0321, 0.029,  0.0261, 0.0233, 0.0207, 0.0182, 0.0158,
                    0.0136, 0.0115, 0.0095, 0.0077, 0.0059, 0.0043, 0.0028, 0.0013, 0.0}};
const SDataSet kVA{20.0,
                   {0.05,   0.0467, 0.0434, 0.0402, 0.037,  0.0339, 0.0309, 0.028,  0.0252, 0.0225, 0.02,
                    0.0177, 0.0155, 0.0135, 0.0116, 0.0099, 0.0084, 0.0071, 0.0059, 0.0048, 0.0039, 0.0032,
                    0.0026, 0.002,  0.0016, 0.0013, 0.001,  0.0008, 0.0005, 0.0003, 0.0}};
// 41 values at 10 per unit reach x = 4. This set rises before it falls, with its peak of 0.073 at
// x = 0.7 and 0.8, and is fitted with order 4 below.
const SDataSet kVB{10.0, {0.039, 0.049, 0.056, 0.062, 0.067, 0.07,  0.072, 0.073, 0.073, 0.072, 0.07,
                          0.068, 0.065, 0.061, 0.058, 0.054, 0.05,  0.046, 0.042, 0.038, 0.034, 0.03,
                          0.027, 0.023, 0.02,  0.017, 0.014, 0.012, 0.01,  0.008, 0.007, 0.005, 0.004,
                          0.004, 0.003, 0.002, 0.002, 0.002, 0.001, 0.001, 0.0}};
const SDataSet kVC{10.0, {0.345, 0.327, 0.311, 0.294, 0.279, 0.264, 0.25,  0.237, 0.224, 0.212, 0.2,
                          0.189, 0.178, 0.168, 0.158, 0.149, 0.14,  0.132, 0.124, 0.116, 0.109, 0.101,
                          0.095, 0.088, 0.082, 0.076, 0.07,  0.065, 0.059, 0.054, 0.049, 0.044, 0.039,
                          0.034, 0.029, 0.025, 0.02,  0.015, 0.01,  0.005, 0.0}};
// The first 26 values of VC, then a steeper run-out to 3.5.
const SDataSet kVD{10.0, {0.345, 0.327, 0.311, 0.294, 0.279, 0.264, 0.25,  0.237, 0.224, 0.212, 0.2,   0.189,
                          0.178, 0.168, 0.158, 0.149, 0.14,  0.132, 0.124, 0.116, 0.109, 0.101, 0.095, 0.088,
                          0.082, 0.076, 0.068, 0.061, 0.053, 0.046, 0.038, 0.03,  0.023, 0.015, 0.008, 0.0}};
// 21 values at 10 per unit, ending at x = 2.
const SDataSet kVE{10.0, {0.305, 0.268, 0.234, 0.203, 0.174, 0.148, 0.125, 0.105, 0.086, 0.07, 0.056,
                          0.044, 0.034, 0.025, 0.018, 0.012, 0.008, 0.004, 0.002, 0.001, 0.0}};

std::vector<Vec3<double>> Points(const SDataSet& set)
{
    std::vector<Vec3<double>> points;
    for (std::size_t i = 0; i < set.z.size(); ++i)
    {
        points.emplace_back(static_cast<double>(i) / set.perUnit, 0.0, set.z[i]);
    }
    return points;
}

// The corners of the unit square at no movement: the "no ground movement" curves.
const std::vector<Vec3<double>> kNoMovement = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

// Sets the working curve up for one data set and fits it.
void SetUp(CGMCurve& curve, const std::vector<Vec3<double>>& points, int xOrder, int sigFigs,
           CGMCurve::EInterpolationMethod method, bool surfaceOnly)
{
    // The sampled curves have their points at y = 0, which says nothing about a change with y: a y
    // term would make the normal matrix singular and the fit would be refused. With order 0 the
    // polynomial depends on x alone.
    const int yOrder = 0;
    curve.SetDataCoords(points);
    curve.SetXOrder(xOrder);
    curve.SetYOrder(yOrder);
    curve.SetSigFigs(sigFigs);
    curve.SetInterpolationMethod(method);
    curve.SetSurfaceOnly(surfaceOnly);
    curve.SetEditable(false);
    std::vector<double> coeffs;
    // A refused fit hands back an empty vector, so a new data set needs at least xOrder + 1
    // distinct x values.
    CGMCurve::CalculateCoeffs(points, xOrder, yOrder, coeffs);
    curve.SetCoeffs(coeffs);
}

// Stores the working curve at each of the given standard positions under that position's name.
template <std::size_t N>
void Assign(std::vector<CGMCurve>& list, CGMCurve& curve, const std::array<const char*, N>& names,
            std::initializer_list<int> positions)
{
    for (int position : positions)
    {
        // The name is set before the copy, so positions that share points and fit still keep their
        // own names. The list must already hold the position, because elements are overwritten and
        // not appended.
        curve.SetName(names[static_cast<std::size_t>(position)]);
        list[static_cast<std::size_t>(position)] = curve;
    }
}

} // namespace

std::array<std::vector<CGMCurve>, 2> MakeStandardGMCurves()
{
    using C = CGMCurve;
    constexpr auto kPoly = C::POLYNOMIAL;
    std::array<std::vector<CGMCurve>, 2> lists;
    auto& horz = lists[Tarvex::GeoGlobal::HORIZONTAL];
    auto& vert = lists[Tarvex::GeoGlobal::VERTICAL];
    // Default curves only hold the places; they are editable and horizontal. The steps below
    // overwrite each of the 13 and 16 positions, so a new enumerator needs an Assign of its own or
    // its place keeps the default.
    horz.assign(C::NUM_STD_HORZ_CURVES, CGMCurve());
    vert.assign(C::NUM_STD_VERT_CURVES, CGMCurve());
    const auto& hNames = C::STD_HORZ_GM_CURVE_NAMES;
    const auto& vNames = C::STD_VERT_GM_CURVE_NAMES;

    CGMCurve h(false, Tarvex::GeoGlobal::HORIZONTAL);
    // Order 0 fits a single constant, the mean of four zeros, so the polynomial is 0 everywhere.
    SetUp(h, kNoMovement, 0, 3, kPoly, false);
    Assign(horz, h, hNames, {C::STD_HORZ_NONE});
    SetUp(h, Points(kHA), 3, 5, kPoly, true);
    Assign(horz, h, hNames, {C::STD_HORZ_C580_CONTIGUOUS_PILE, C::STD_HORZ_C760_CONTIGUOUS_PILE});
    SetUp(h, Points(kHB), 3, 5, kPoly, true);
    Assign(horz, h, hNames, {C::STD_HORZ_C580_SECANT_PILE, C::STD_HORZ_C760_SECANT_PILE});
    // Two points and two terms give the exact line through both, here z = 0.05 - x / 30, which
    // reaches 0 at x = 1.5.
    SetUp(h, {{0, 0, 0.05}, {1.5, 0, 0}}, 1, 3, kPoly, true);
    Assign(horz, h, hNames, {C::STD_HORZ_C580_PLANAR_DIAPHRAGM, C::STD_HORZ_C760_PLANAR_DIAPHRAGM});
    SetUp(h, Points(kHC), 3, 5, kPoly, true);
    Assign(horz, h, hNames, {C::STD_HORZ_C580_COUNTERFORT_DIAPHRAGM, C::STD_HORZ_C760_COUNTERFORT_DIAPHRAGM});
    SetUp(h, {{0, 0, 0.15}, {4, 0, 0}}, 1, 3, kPoly, true);
    Assign(horz, h, hNames, {C::STD_HORZ_C580_HIGH_STIFFNESS_CLAY, C::STD_HORZ_C760_HIGH_STIFFNESS_CLAY});
    SetUp(h, {{0, 0, 0.4}, {4, 0, 0}}, 1, 2, kPoly, true);
    Assign(horz, h, hNames, {C::STD_HORZ_C580_LOW_STIFFNESS_CLAY, C::STD_HORZ_C760_LOW_STIFFNESS_CLAY});

    // SetUp leaves the direction alone, so it has to be right on the working curve from the start.
    CGMCurve v(false, Tarvex::GeoGlobal::VERTICAL);
    SetUp(v, kNoMovement, 1, 3, kPoly, false);
    Assign(vert, v, vNames, {C::STD_VERT_NONE});
    SetUp(v, {{0, 0, 0.04}, {2, 0, 0}}, 1, 2, kPoly, true);
    Assign(vert, v, vNames, {C::STD_VERT_C580_CONTIGUOUS_PILE, C::STD_VERT_C760_CONTIGUOUS_PILE});
    SetUp(v, {{0, 0, 0.05}, {2, 0, 0}}, 1, 2, kPoly, true);
    Assign(vert, v, vNames, {C::STD_VERT_C580_SECANT_PILE, C::STD_VERT_C760_SECANT_PILE});
    SetUp(v, Points(kVA), 4, 5, kPoly, true);
    Assign(vert, v, vNames,
           {C::STD_VERT_C580_PLANAR_DIAPHRAGM, C::STD_VERT_C580_COUNTERFORT_DIAPHRAGM,
            C::STD_VERT_C760_PLANAR_DIAPHRAGM, C::STD_VERT_C760_COUNTERFORT_DIAPHRAGM});
    // The two low-stiffness positions do not share a set: this one runs to x = 4, the next ends at
    // 3.5.
    SetUp(v, Points(kVC), 3, 5, kPoly, true);
    Assign(vert, v, vNames, {C::STD_VERT_C580_LOW_STIFFNESS_CLAY});
    SetUp(v, Points(kVD), 3, 5, kPoly, true);
    Assign(vert, v, vNames, {C::STD_VERT_C760_LOW_STIFFNESS_CLAY});
    // The method is linear, yet a cubic is fitted and stored too, so coefficients are there if the
    // method is switched.
    SetUp(v, Points(kVE), 3, 3, C::LINEAR, true);
    Assign(vert, v, vNames, {C::STD_VERT_C580_SAND, C::STD_VERT_C760_SAND});
    // Keep this set-up directly before the clay curve, which takes over its x order of 4 and its
    // five coefficients. That works because SetDataCoords replaces the points without touching the
    // coefficients.
    SetUp(v, Points(kVB), 4, 5, kPoly, true);
    Assign(vert, v, vNames, {C::STD_VERT_C580_HIGH_STIFFNESS_CLAY, C::STD_VERT_C760_HIGH_STIFFNESS_CLAY});
    // The clay run-out is read by linear interpolation only and gets no fit of its own: it
    // keeps the orders and coefficients of the curve set up before it.
    v.SetDataCoords({{0, 0, 1}, {0.75, 0, 1}, {3.5, 0, 0}});
    v.SetSigFigs(3);
    v.SetInterpolationMethod(C::LINEAR);
    Assign(vert, v, vNames, {C::STD_VERT_C760_CLAY});
    return lists;
}
