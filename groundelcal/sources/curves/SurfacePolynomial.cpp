/*
 * Fits a polynomial surface z(x, y) to a list of points by least squares, then evaluates,
 * differentiates, prints and stores it. Coefficients sit in one flat vector: with d = xOrder + 1,
 * element k belongs to x^(k mod d) * y^(k div d), and the fit, evaluation, gradients and text rely
 * on that layout. Editing the points refreshes their extremes but leaves the coefficients as they
 * were until CalculateCoeffs runs again. Records hold the points and orders but not the
 * coefficients, so reading one ends in a new fit.
 */
#include "groundelcal/sources/curves/SurfacePolynomial.h"

#include "groundelcal/sources/SourceNames.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvutil/format/NumFormat.h"

#include <Eigen/Dense>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Names = Groundel::Names;
namespace Tarvex::Data
{

namespace
{

// Point coordinates are written without a unit and read as lengths; both store SI as it is.

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The most terms a fit is made with (orders up to 31 in both x and y).
constexpr long long kMaxFitTerms = 1024;

// Power 0 gives no text, so the constant term prints as a bare number, and power 1 gives the
// variable alone. Higher powers become a superscript in HTML and, for example, (x^2) in plain
// text.
std::string PowerText(const char* variable, int power, bool html)
{
    if (power == 0)
    {
        return {};
    }
    if (power == 1)
    {
        return variable;
    }
    return html ? fmt::format("{}<sup>{}</sup>", variable, power) : fmt::format("({}^{})", variable, power);
}

Util::CNumFormat ScientificFormat(int sigFigs)
{
    Util::CNumFormat format;
    format.SetFormat(Util::Scientific);
    format.SetSciSigFig(sigFigs);
    return format;
}

} // namespace

// Orders 1 and 1 stand for four terms: 1, x, y and xy.
CSurfacePolynomial::CSurfacePolynomial()
    : m_name(Names::Source::kName, std::string()), m_sigFigs(Names::SurfacePolynomial::kSigFigsLabel, 6), m_xOrder(Names::SurfacePolynomial::kXOrderLabel, 1),
      m_yOrder(Names::SurfacePolynomial::kYOrderLabel, 1)
{
}

// Delegating first gives the stored members their labels and defaults, which Read needs when it
// looks fields up by label.
CSurfacePolynomial::CSurfacePolynomial(const FileIO::CDataFile& file) : CSurfacePolynomial()
{
    Read(file, false);
}

CSurfacePolynomial::~CSurfacePolynomial() = default;

// Points are numbered from 1. A number outside the list throws std::out_of_range; 0 does too,
// because it wraps to a huge index.
const Vec3<double>& CSurfacePolynomial::GetDataCoord(int number) const
{
    return m_dataCoords.at(static_cast<std::size_t>(number - 1));
}


// Replaces point number, counted from 1, or grows the list to reach it. Growing past the next free
// number fills the gap with NaN points: with 3 points, setting number 6 leaves 4 and 5 as NaN.
// Numbers below 1 are ignored.
void CSurfacePolynomial::SetDataCoord(int number, const Vec3<double>& point)
{
    if (number < 1)
    {
        return;
    }
    if (number > NumDataCoords())
    {
        // Points added at the end (as a record is read) extend the extremes.
        const std::size_t before = m_dataCoords.size();
        m_dataCoords.resize(static_cast<std::size_t>(number), Vec3<double>(kNaN, kNaN, kNaN));
        m_dataCoords.back() = point;
        TakeExtremes(before);
        return;
    }
    m_dataCoords[static_cast<std::size_t>(number - 1)] = point;
    // The replaced point may have been the one holding an extreme, so the whole list is scanned
    // again.
    TakeExtremes(0);
}

void CSurfacePolynomial::SetDataCoords(const std::vector<Vec3<double>>& coords)
{
    m_dataCoords = coords;
    TakeExtremes(0);
}

CSurfacePolynomial::SExtremes::SExtremes()
{
    // NaN marks extremes that have no points behind them.
    value.fill(kNaN);
}

// Updates the extremes, held as min and max of x, then y, then z. With from = 0 they are rebuilt
// from the whole list; with a larger value only the points from that index on are merged in, so
// the stored extremes must already cover the earlier ones.
void CSurfacePolynomial::TakeExtremes(std::size_t from)
{
    if (from == 0)
    {
        // This comes before the empty test so that a list that has lost its last point goes back
        // to NaN.
        m_extremes.value.fill(kNaN);
    }
    if (m_dataCoords.empty())
    {
        return;
    }
    std::array<double, 6>& v = m_extremes.value;
    if (from == 0)
    {
        const Vec3<double>& first = m_dataCoords.front();
        v = {first.x, first.x, first.y, first.y, first.z, first.z};
    }
    for (std::size_t k = from; k < m_dataCoords.size(); ++k)
    {
        const Vec3<double>& p = m_dataCoords[k];
        // The argument order matters: a NaN coordinate in a later point compares false, so
        // std::min and std::max keep the extreme they already had.
        v[0] = std::min(v[0], p.x);
        v[1] = std::max(v[1], p.x);
        v[2] = std::min(v[2], p.y);
        v[3] = std::max(v[3], p.y);
        v[4] = std::min(v[4], p.z);
        v[5] = std::max(v[5], p.z);
    }
}

void CSurfacePolynomial::SetDataCoord(int number, const Vec3<float>& point)
{
    SetDataCoord(number, Vec3<double>(point));
}

// Opens n places before point number, filled with NaN until SetDataCoord gives them values.
void CSurfacePolynomial::InsertDataCoord(int number, int n)
{
    if (n <= 0)
    {
        return;
    }
    // An out-of-range number is pulled to the nearest end: with 3 points, 10 becomes 4 and the new
    // places are appended, while 0 becomes 1 and they go in front.
    const int at = std::clamp(number, 1, NumDataCoords() + 1) - 1;
    m_dataCoords.insert(m_dataCoords.begin() + at, static_cast<std::size_t>(n),
                        Vec3<double>(kNaN, kNaN, kNaN));
    TakeExtremes(0);
}

// Removes points first to last, both included and counted from 1; a last of -1 removes first
// alone. A missing first or a reversed range changes nothing.
void CSurfacePolynomial::DeleteDataCoord(int first, int last)
{
    if (!DataCoordExist(first))
    {
        return;
    }
    if (last == -1)
    {
        last = first;
    }
    if (last < first)
    {
        return;
    }
    last = std::min(last, NumDataCoords());
    // The end iterator is exclusive, so last needs no - 1: removing 2 to 4 erases indices 1, 2 and
    // 3.
    m_dataCoords.erase(m_dataCoords.begin() + (first - 1), m_dataCoords.begin() + last);
    TakeExtremes(0);
}


CSurfacePolynomial::ECalcResultCode CSurfacePolynomial::CalculateCoeffs()
{
    return CalculateCoeffs(m_dataCoords, GetXOrder(), GetYOrder(), m_coeffs);
}

// Solves the normal equations of the least-squares fit. The output is cleared first and filled
// only on success, so after a failure IsPolynomialValid is false and GetPolynomialZ gives 0.
CSurfacePolynomial::ECalcResultCode
CSurfacePolynomial::CalculateCoeffs(const std::vector<Vec3<double>>& points, int xOrder, int yOrder,
                                    std::vector<double>& coeffs)
{
    coeffs.clear();
    const long long n = static_cast<long long>(points.size());
    // Negative orders (possible only from a damaged file) describe no polynomial.
    if (xOrder < 0 || yOrder < 0 || xOrder >= n || yOrder >= n)
    {
        return TOO_FEW_POINTS;
    }
    const long long d = xOrder + 1;
    const long long terms = d * (yOrder + 1);
    // The normal matrix is the Gram matrix of n sample rows, so its rank cannot exceed n:
    // with more terms than points it is singular, and building it would only cost time.
    if (terms > n)
    {
        return RANK_DEFICIENT;
    }
    // A stored record can ask for any orders; beyond this many terms a fit means nothing
    // numerically and would tie the program up for hours while a file loads.
    if (terms > kMaxFitTerms)
    {
        return RANK_DEFICIENT;
    }
    // Entry (r, c) of the normal matrix is the moment sum of y^(c div d + r div d) *
    // x^(c mod d + r mod d) over the points: each moment is summed once and shared.
    const long long xPowers = 2 * xOrder + 1;
    const long long yPowers = 2 * yOrder + 1;
    std::vector<double> moments(static_cast<std::size_t>(xPowers * yPowers), 0.0);
    for (long long py = 0; py < yPowers; ++py)
    {
        for (long long px = 0; px < xPowers; ++px)
        {
            double sum = 0.0;
            for (const Vec3<double>& p : points)
            {
                // pow gives 1 for a zero exponent even at base 0, so points on y = 0 still count
                // in the moments with py = 0.
                sum += std::pow(p.y, static_cast<double>(py)) * std::pow(p.x, static_cast<double>(px));
            }
            moments[static_cast<std::size_t>(py * xPowers + px)] = sum;
        }
    }
    const Eigen::Index k = static_cast<Eigen::Index>(terms);
    Eigen::MatrixXd a(k, k);
    Eigen::VectorXd b(k);
    for (Eigen::Index r = 0; r < k; ++r)
    {
        for (Eigen::Index c = 0; c < k; ++c)
        {
            // With xOrder 3 and yOrder 0, entries (2, 3) and (3, 2) both read the sum of x^5, and
            // the 16 entries share 7 moments.
            a(r, c) = moments[static_cast<std::size_t>((c / d + r / d) * xPowers + (c % d + r % d))];
        }
        // The right-hand side is the sum of each basis term times z.
        double sum = 0.0;
        for (const Vec3<double>& p : points)
        {
            sum +=
                std::pow(p.y, static_cast<double>(r / d)) * std::pow(p.x, static_cast<double>(r % d)) * p.z;
        }
        b(r) = sum;
    }
    // Enough points can still be badly placed, for example all on y = 0 with a y order of 1. Full
    // pivoting reveals the rank, so such a fit is refused instead of returning arbitrary
    // coefficients.
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(a);
    if (lu.rank() != k)
    {
        return RANK_DEFICIENT;
    }
    const Eigen::VectorXd solution = lu.solve(b);
    coeffs.assign(solution.data(), solution.data() + solution.size());
    return SUCCESS;
}

double CSurfacePolynomial::GetPolynomialZ(const double& x, const double& y) const
{
    return GetPolynomialZ(m_coeffs, x, y, GetXOrder());
}

// Only the x order is needed, since the vector's length implies the y order. It must be the order
// the coefficients were fitted with, or terms are paired with the wrong powers. An empty vector
// gives 0.
double CSurfacePolynomial::GetPolynomialZ(const std::vector<double>& coeffs, const double& x, const double& y,
                                          int xOrder)
{
    if (xOrder < 0)
    {
        return 0.0;
    }
    // Powers 0 and 1 are what pow gives (1 for any base, the base itself), without the call:
    // most terms of the usual low orders are these, and the movement of every point next to
    // an excavation asks for the polynomial several times.
    const auto power = [](double base, std::size_t n)
    { return n == 0 ? 1.0 : n == 1 ? base : std::pow(base, static_cast<double>(n)); };
    const std::size_t d = static_cast<std::size_t>(xOrder) + 1;
    double z = 0.0;
    // The test decrements k after comparing, so the unsigned index runs down to 0 without
    // wrapping. With xOrder 1, k = 3 is the xy term, 2 is y, 1 is x and 0 the constant.
    for (std::size_t k = coeffs.size(); k-- > 0;)
    {
        z += coeffs[k] * power(x, k % d) * power(y, k / d);
    }
    return z;
}

double CSurfacePolynomial::GetCoefficient(int i, int j) const
{
    // The coefficient of x^i * y^j. The index is worked out in 64 bits so that large arguments
    // cannot overflow it; a negative power or an index past the end gives 0.
    const long long k = static_cast<long long>(i) + static_cast<long long>(j) * (GetXOrder() + 1LL);
    if (i < 0 || j < 0 || k >= static_cast<long long>(m_coeffs.size()))
    {
        return 0.0;
    }
    return m_coeffs[static_cast<std::size_t>(k)];
}

bool CSurfacePolynomial::IsPolynomialValid() const
{
    return IsPolynomialValid(m_coeffs, GetXOrder(), GetYOrder());
}

// The count must match the orders exactly: orders 3 and 0 need 4 coefficients, orders 1 and 1 also
// 4.
bool CSurfacePolynomial::IsPolynomialValid(const std::vector<double>& coeffs, int xOrder, int yOrder)
{
    return !coeffs.empty() && xOrder >= 0 && yOrder >= 0 &&
           static_cast<long long>(coeffs.size()) == (xOrder + 1LL) * (yOrder + 1LL);
}

double CSurfacePolynomial::GetRSquared() const
{
    return GetRSquared(m_dataCoords, m_coeffs, GetXOrder());
}

double CSurfacePolynomial::GetRSquared(const std::vector<Vec3<double>>& points,
                                       const std::vector<double>& coeffs, int xOrder)
{
    double mean = 0.0;
    for (const Vec3<double>& p : points)
    {
        mean += p.z;
    }
    mean /= static_cast<double>(points.size());
    double ssTot = 0.0;
    double ssRes = 0.0;
    for (const Vec3<double>& p : points)
    {
        ssTot += (mean - p.z) * (mean - p.z);
        const double residual = p.z - GetPolynomialZ(coeffs, p.x, p.y, xOrder);
        ssRes += residual * residual;
    }
    // This is 1 - ssRes / ssTot. With no points it is 0 / 0, and a zero ssTot likewise gives a
    // non-finite value, which StringifyRSquared shows as a dash.
    return (ssTot - ssRes) / ssTot;
}

// Differentiates term by term: c * x^3 * y^2 contributes 3c * x^2 * y^2.
double CSurfacePolynomial::GradientWRTX(double x, double y) const
{
    const int xOrder = GetXOrder();
    if (xOrder < 0)
    {
        return 0.0;
    }
    const std::size_t d = static_cast<std::size_t>(xOrder) + 1;
    double g = 0.0;
    for (std::size_t k = 0; k < m_coeffs.size(); ++k)
    {
        const std::size_t i = k % d;
        // Terms without x have a zero derivative. They must be skipped, because i is unsigned and
        // i - 1 would wrap to a huge exponent.
        if (i > 0)
        {
            g += static_cast<double>(i) * m_coeffs[k] * std::pow(x, static_cast<double>(i - 1)) *
                 std::pow(y, static_cast<double>(k / d));
        }
    }
    return g;
}

double CSurfacePolynomial::GradientWRTY(double x, double y) const
{
    const int xOrder = GetXOrder();
    if (xOrder < 0)
    {
        return 0.0;
    }
    // The y derivative still needs the x order, because it is what splits k into the two powers.
    const std::size_t d = static_cast<std::size_t>(xOrder) + 1;
    double g = 0.0;
    for (std::size_t k = 0; k < m_coeffs.size(); ++k)
    {
        const std::size_t j = k / d;
        if (j > 0)
        {
            g += static_cast<double>(j) * m_coeffs[k] * std::pow(x, static_cast<double>(k % d)) *
                 std::pow(y, static_cast<double>(j - 1));
        }
    }
    return g;
}

void CSurfacePolynomial::StringifyEquation(bool html, std::string& text) const
{
    StringifyEquation(m_coeffs, GetSigFigs(), html, GetXOrder(), text);
}

// Writes the terms from the highest index down to the constant: coefficients {2, -3} with xOrder 1
// read as minus 3 times x, plus 2.
void CSurfacePolynomial::StringifyEquation(const std::vector<double>& coeffs, int sigFigs, bool html,
                                           int xOrder, std::string& text)
{
    text.clear();
    if (coeffs.empty() || xOrder < 0)
    {
        return;
    }
    const Util::CNumFormat format = ScientificFormat(sigFigs);
    const std::size_t d = static_cast<std::size_t>(xOrder) + 1;
    for (std::size_t k = coeffs.size(); k-- > 0;)
    {
        const bool first = k + 1 == coeffs.size();
        // The absolute value is formatted because the sign is written separately, as a leading
        // minus or as a spaced operator between terms.
        const std::string magnitude = Helmid::StringFrom(std::fabs(coeffs[k]), format);
        // A coefficient too small for the format reads as zero, and a zero has no sign.
        const bool negative = coeffs[k] < 0.0 && magnitude.find_first_of("123456789") < magnitude.find_first_of("Ee");
        if (negative)
        {
            text += first ? "-" : " - ";
        }
        else if (!first)
        {
            text += " + ";
        }
        text += magnitude;
        text += PowerText("x", static_cast<int>(k % d), html);
        text += PowerText("y", static_cast<int>(k / d), html);
    }
}

void CSurfacePolynomial::StringifyRSquared(std::string& text) const
{
    StringifyRSquared(GetRSquared(), GetSigFigs(), text);
}

void CSurfacePolynomial::StringifyRSquared(double value, int sigFigs, std::string& text)
{
    // R² has no value when the points' z do not vary (or there are none): it reads as none
    // rather than as "NaN".
    if (!std::isfinite(value))
    {
        text = "-";
        return;
    }
    text = Helmid::StringFrom(value, ScientificFormat(sigFigs));
}

// ---- storage

void CSurfacePolynomial::Write(FileIO::CDataFile& file, bool object) const
{
    // JSON fields go out under labels, and the object flag plays no part in this branch.
    if (file.IsJson())
    {
        file.WriteObjectStart(Names::SurfacePolynomial::kObjectId);
        file.WriteString(m_name);
        file.WriteArrayStart(Names::SurfacePolynomial::kPointsArrayId, Dimension::Length);
        for (const Vec3<double>& p : m_dataCoords)
        {
            file.WriteObjectStart();
            file.WriteDouble(Names::SurfacePolynomial::kWriteX, p.x);
            file.WriteDouble(Names::SurfacePolynomial::kWriteY, p.y);
            file.WriteDouble(Names::SurfacePolynomial::kWriteZ, p.z);
            file.WriteObjectEnd();
        }
        file.WriteArrayEnd();
        file.WriteInt(m_xOrder);
        file.WriteInt(m_yOrder);
        file.WriteInt(m_sigFigs);
        file.WriteObjectEnd();
        return;
    }
    file.WriteHeader(RecordHeader<CSurfacePolynomial>(), object);
    file.WriteString(m_name.Get());
    // Values here have no labels, so their order is the format: the count must precede the points,
    // and Read has to take the fields in the same sequence.
    file.WriteInt(NumDataCoords());
    for (const Vec3<double>& p : m_dataCoords)
    {
        file.WriteDouble(p.x);
        file.WriteDouble(p.y);
        file.WriteDouble(p.z);
    }
    file.WriteInt(GetXOrder());
    file.WriteInt(GetYOrder());
    file.WriteInt(GetSigFigs());
    file.WriteEnd(object);
}

// Takes either format that Write produces. The branches differ in how they reach the name and
// points; the orders, the fit and the record end are shared.
CSurfacePolynomial& CSurfacePolynomial::Read(const FileIO::CDataFile& file, bool object)
{
    if (file.IsJson())
    {
        file.ReadString(m_name);
        if (file.SelectValueArray(Names::SurfacePolynomial::kPointsArrayId))
        {
            const FileIO::JsonValue& elements = file.GetCurrentRJObject();
            int number = 1;
            for (const FileIO::JsonValue& element : elements)
            {
                file.SetCurrentRJObject(element);
                const double x = file.ReadDouble(Names::SurfacePolynomial::kReadX);
                const double y = file.ReadDouble(Names::SurfacePolynomial::kReadY);
                const double z = file.ReadDouble(Names::SurfacePolynomial::kReadZ);
                file.FinishCurrentObject();
                // On an object without points each call appends, so the extremes grow point by
                // point without rescanning the list.
                SetDataCoord(number++, Vec3<double>(x, y, z));
            }
            file.FinishCurrentArray();
        }
    }
    else
    {
        CKeyParam header;
        file.ReadHeader(header, object);
        file.CheckVersion(Version());
        m_name = file.ReadString();
        const int count = file.ReadCount();
        for (int i = 1; i <= count; ++i)
        {
            const double x = file.ReadDouble();
            const double y = file.ReadDouble();
            const double z = file.ReadDouble();
            SetDataCoord(i, Vec3<double>(x, y, z));
        }
    }
    // The fit uses the points, so they must be in place before this call.
    ReadOrdersAndFit(file);
    file.ReadEnd(object);
    return *this;
}

// The result of the fit is not passed on: a record whose orders do not suit its points still
// loads, without coefficients.
void CSurfacePolynomial::ReadOrdersAndFit(const FileIO::CDataFile& file)
{
    file.ReadInt(m_xOrder);
    file.ReadInt(m_yOrder);
    file.ReadInt(m_sigFigs);
    CalculateCoeffs();
}

// The older layout has no header or version check here and goes straight to the name. Its fields
// follow the same order as the current unlabelled record.
CSurfacePolynomial& CSurfacePolynomial::ReadVersion5AndBelow(const FileIO::CDataFile& file, int /*version*/)
{
    m_name = file.ReadString();
    const int count = file.ReadCount();
    for (int i = 1; i <= count; ++i)
    {
        const double x = file.ReadDouble();
        const double y = file.ReadDouble();
        const double z = file.ReadDouble();
        SetDataCoord(i, Vec3<double>(x, y, z));
    }
    m_xOrder = file.ReadInt();
    m_yOrder = file.ReadInt();
    m_sigFigs = file.ReadInt();
    CalculateCoeffs();
    // In a binary file the end marks are consumed only if present. The object end is looked for
    // first and the module end after it, so both can be taken in one call.
    if (file.IsBinary())
    {
        if (file.PeekObjectEnd())
        {
            file.ReadToEnd(1);
        }
        if (file.PeekModuleEnd())
        {
            file.ReadToEnd(2);
        }
    }
    return *this;
}

} // namespace Tarvex::Data
