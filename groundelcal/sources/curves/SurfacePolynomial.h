#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Storage.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/geometry/Vec.h"

#include <array>
#include <string>
#include <vector>

namespace Tarvex::Data
{

// A named set of data points (x, y, z) and the polynomial surface z(x, y) of chosen orders in
// x and y fitted to them by least squares.
//
// Coefficient k (0-based) multiplies x^(k mod d) * y^(k div d) with d = x order + 1: the x
// power runs fastest. Data points are numbered from 1 in the interface. Setting the points or
// the orders does not refit: CalculateCoeffs does.
class CSurfacePolynomial
{
public:
    enum ECalcResultCode : int
    {
        RANK_DEFICIENT = 0, // the normal equations are singular: no coefficients
        TOO_FEW_POINTS = 1, // fewer points than the orders need: no coefficients
        SUCCESS = 2
    };

    static Key KeyID() { return Key::SurfacePolynomial; }
    static CVersion Version() { return CVersion(1, 1); }

    CSurfacePolynomial();
    // A record read from the data file (as a record of its own at file level).
    explicit CSurfacePolynomial(const FileIO::CDataFile& file);
    CSurfacePolynomial(const CSurfacePolynomial&) = default;
    CSurfacePolynomial& operator=(const CSurfacePolynomial&) = default;
    CSurfacePolynomial(CSurfacePolynomial&&) = default;
    CSurfacePolynomial& operator=(CSurfacePolynomial&&) = default;
    virtual ~CSurfacePolynomial();

    // ---- plain accessors
    const std::string& GetName() const { return m_name.Get(); }
    void SetName(const std::string& name) { m_name = name; }
    const std::vector<Vec3<double>>& GetDataCoords() const { return m_dataCoords; }
    void SetDataCoords(const std::vector<Vec3<double>>& coords);
    const std::vector<double>& GetCoeffs() const { return m_coeffs; }
    void SetCoeffs(const std::vector<double>& coeffs) { m_coeffs = coeffs; }
    int GetXOrder() const { return m_xOrder.Get(); }
    void SetXOrder(const int& order) { m_xOrder = order; }
    int GetYOrder() const { return m_yOrder.Get(); }
    void SetYOrder(const int& order) { m_yOrder = order; }
    int GetSigFigs() const { return m_sigFigs.Get(); }
    void SetSigFigs(const int& sigFigs) { m_sigFigs = sigFigs; }

    // ---- data points, numbered from 1
    bool DataCoordExist(int number) const { return number >= 1 && number <= NumDataCoords(); }
    int NumDataCoords() const { return static_cast<int>(m_dataCoords.size()); }
    // Throws std::out_of_range for a number that does not exist.
    const Vec3<double>& GetDataCoord(int number) const;
    // A number past the end first grows the list with NaN points; numbers below 1 are ignored.
    void SetDataCoord(int number, const Vec3<double>& point);
    void SetDataCoord(int number, const Vec3<float>& point);
    // Inserts n NaN points before point `number` (count + 1 appends); other numbers are
    // clamped into that range.
    void InsertDataCoord(int number, int n);
    // last -1 removes `first` only; last < first removes nothing; otherwise first to last,
    // last cut to the count.
    void DeleteDataCoord(int first, int last);
    // Extremes over the points (from the first point on; a later point that is not a number
    // does not count); NaN for a polynomial without points. Kept as the points change, so
    // that asking costs nothing: every excavation wall asks for its curves' extents.
    double GetMinDataX() const { return m_extremes.value[0]; }
    double GetMaxDataX() const { return m_extremes.value[1]; }
    double GetMinDataY() const { return m_extremes.value[2]; }
    double GetMaxDataY() const { return m_extremes.value[3]; }
    double GetMinDataZ() const { return m_extremes.value[4]; }
    double GetMaxDataZ() const { return m_extremes.value[5]; }

    // ---- the polynomial
    ECalcResultCode CalculateCoeffs();
    static ECalcResultCode CalculateCoeffs(const std::vector<Vec3<double>>& points, int xOrder, int yOrder,
                                           std::vector<double>& coeffs);
    double GetPolynomialZ(const double& x, const double& y) const;
    static double GetPolynomialZ(const std::vector<double>& coeffs, const double& x, const double& y,
                                 int xOrder);
    // The coefficient of x^i * y^j; 0 when the polynomial holds no such coefficient.
    double GetCoefficient(int i, int j) const;
    bool IsPolynomialValid() const;
    static bool IsPolynomialValid(const std::vector<double>& coeffs, int xOrder, int yOrder);
    // Coefficient of determination of the fit over the points (NaN without points).
    double GetRSquared() const;
    static double GetRSquared(const std::vector<Vec3<double>>& points, const std::vector<double>& coeffs,
                              int xOrder);
    double GradientWRTX(double x, double y) const;
    double GradientWRTY(double x, double y) const;
    // The equation, highest term first, with magnitudes in scientific notation; powers as
    // "x<sup>2</sup>" with `html`, as "(x^2)" without.
    void StringifyEquation(bool html, std::string& text) const;
    static void StringifyEquation(const std::vector<double>& coeffs, int sigFigs, bool html, int xOrder,
                                  std::string& text);
    void StringifyRSquared(std::string& text) const;
    static void StringifyRSquared(double value, int sigFigs, std::string& text);

    // ---- storage. `object` is true for a polynomial nested in another record.
    CSurfacePolynomial& Read(const FileIO::CDataFile& file, bool object);
    void Write(FileIO::CDataFile& file, bool object) const;
    // The layout of curve records of versions 3 to 5, which held the polynomial inline.
    CSurfacePolynomial& ReadVersion5AndBelow(const FileIO::CDataFile& file, int version);

    bool operator==(const CSurfacePolynomial&) const = default;

private:
    void ReadOrdersAndFit(const FileIO::CDataFile& file);
    // The extremes over points [from, end) taken into those over the points before them;
    // from 0, over all of them.
    void TakeExtremes(std::size_t from);

    // Derived from the points, so no part of a comparison.
    struct SExtremes
    {
        std::array<double, 6> value; // min x, max x, min y, max y, min z, max z
        SExtremes();
        bool operator==(const SExtremes&) const { return true; }
    };

    Storage<std::string> m_name;
    std::vector<Vec3<double>> m_dataCoords;
    SExtremes m_extremes;
    std::vector<double> m_coeffs;
    Storage<int> m_sigFigs;
    Storage<int> m_xOrder;
    Storage<int> m_yOrder;
};

} // namespace Tarvex::Data
