#pragma once

#include "tvutil/util/Range.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Tarvex::Data
{

// An ordered list of (x, y) points with linear interpolation; x ascending is the caller's
// business. Name, titles and dimensions go with the points when a table is copied.
template <class T>
class CTableT
{
public:
    struct SPoint
    {
        T x;
        T y;
        bool operator==(const SPoint&) const = default;
    };

    CTableT() = default;
    virtual ~CTableT() = default;
    CTableT(const CTableT&) = default;
    CTableT& operator=(const CTableT&) = default;

    int NumPoint() const { return static_cast<int>(m_points.size()); }
    const SPoint& Point(int i) const { return m_points[static_cast<std::size_t>(i)]; }
    SPoint& Point(int i) { return m_points[static_cast<std::size_t>(i)]; }
    T GetX(int i) const { return Point(i).x; }
    T GetY(int i) const { return Point(i).y; }
    const std::vector<SPoint>& Points() const { return m_points; }

    // Sets point i; an i at or past the end grows the table (new points NaN) to hold it.
    void SetPoint(int i, T x, T y)
    {
        if (i < 0)
        {
            return;
        }
        if (i >= NumPoint())
        {
            Resize(i + 1);
        }
        m_points[static_cast<std::size_t>(i)] = {x, y};
    }
    void AddPoint(T x, T y) { m_points.push_back({x, y}); }
    // Keeps the first n points; missing ones are (NaN, NaN).
    void Resize(int n)
    {
        const T nan = std::numeric_limits<T>::quiet_NaN();
        m_points.resize(static_cast<std::size_t>(n < 0 ? 0 : n), SPoint{nan, nan});
    }
    void Empty() { m_points.clear(); }

    // Linear interpolation: the first pair with x_i <= x < x_(i+1); x equal to the last point's
    // x gives its y. Throws CRange with kind 3 when that pair is closer than 1e-10 in x or no pair
    // brackets x within the range; without bQuiet, kind 1 below the smallest x and kind 0 above
    // the largest; with bQuiet an x outside the range gives 0.
    T Interpolate(T x, bool bQuiet = false) const
    {
        using Range = Tarvex::Util::CRange<T>;
        if (m_points.empty())
        {
            if (bQuiet)
            {
                return T(0);
            }
            throw Range(Range::BadInterval, x);
        }
        T lo = m_points.front().x;
        T hi = m_points.front().x;
        for (const SPoint& p : m_points)
        {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        if (!(x >= lo))
        {
            if (bQuiet)
            {
                return T(0);
            }
            throw Range(Range::BelowMinimum, lo);
        }
        if (x > hi)
        {
            if (bQuiet)
            {
                return T(0);
            }
            throw Range(Range::AboveMaximum, hi);
        }
        for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
        {
            const SPoint& a = m_points[i];
            const SPoint& b = m_points[i + 1];
            if (a.x <= x && x < b.x)
            {
                if (b.x - a.x < T(1e-10))
                {
                    throw Range(Range::BadInterval, x);
                }
                return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            }
        }
        if (x == m_points.back().x)
        {
            return m_points.back().y;
        }
        throw Range(Range::BadInterval, x);
    }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& n) { m_name = n; }
    const std::string& GetXTitle() const { return m_xTitle; }
    const std::string& GetYTitle() const { return m_yTitle; }
    void SetTitles(const std::string& x, const std::string& y)
    {
        m_xTitle = x;
        m_yTitle = y;
    }
    int GetXDimension() const { return m_xDim; }
    int GetYDimension() const { return m_yDim; }
    void SetDimensions(int x, int y)
    {
        m_xDim = x;
        m_yDim = y;
    }

protected:
    std::vector<SPoint> m_points;
    std::string m_name;
    std::string m_xTitle;
    std::string m_yTitle;
    int m_xDim = 0;
    int m_yDim = 0;
};

using CTableD = CTableT<double>;

// A table that also carries spline coefficients; look-ups here are linear (the table's own),
// so only the points, names and the computed flag matter.
template <class T>
class CSplineT : public CTableT<T>
{
public:
    CSplineT() = default;

    // Takes the points, names, titles and dimensions of a table; coefficients must be
    // computed again.
    void SetTable(const CTableT<T>& table)
    {
        static_cast<CTableT<T>&>(*this) = table;
        m_bComputed = false;
    }
    bool IsComputed() const { return m_bComputed; }
    void SetComputed(bool b) { m_bComputed = b; }

    // Numerical derivative of the spline's points: a copy of the points described
    // "Derivative" with each y replaced by a three-point estimate of the slope (two points
    // give the chord's slope on both, one point gives 0).
    static void Derivative(const CSplineT& spline, CTableT<T>& out)
    {
        out = static_cast<const CTableT<T>&>(spline);
        out.SetName("Derivative");
        const int m = spline.NumPoint();
        auto X = [&](int i) { return spline.GetX(i); };
        auto Y = [&](int i) { return spline.GetY(i); };
        if (m == 1)
        {
            out.Point(0).y = T(0);
            return;
        }
        if (m == 2)
        {
            if (std::fabs(X(1) - X(0)) >= T(1e-10))
            {
                const T slope = (Y(1) - Y(0)) / (X(1) - X(0));
                out.Point(0).y = slope;
                out.Point(1).y = slope;
            }
            return;
        }
        if (m < 3)
        {
            return;
        }
        out.Point(0).y = (Y(1) - Y(0)) / (X(1) - X(0)) - (Y(2) - Y(1)) / (X(2) - X(1)) + (Y(2) - Y(0)) / (X(2) - X(0));
        const int a = m - 3, b = m - 2, c = m - 1;
        out.Point(c).y = (Y(c) - Y(b)) / (X(c) - X(b)) - (Y(b) - Y(a)) / (X(b) - X(a)) + (Y(c) - Y(a)) / (X(c) - X(a));
        for (int i = 1; i < m - 1; ++i)
        {
            const T hl = X(i) - X(i - 1);
            const T hr = X(i + 1) - X(i);
            out.Point(i).y = (Y(i + 1) - Y(i)) * hl / (hl + hr) / hr + (Y(i) - Y(i - 1)) * hr / (hl + hr) / hl;
        }
    }

private:
    bool m_bComputed = false;
};

} // namespace Tarvex::Data
