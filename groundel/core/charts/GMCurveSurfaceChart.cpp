#include "groundel/core/charts/GMCurveSurfaceChart.h"

#include "groundel/core/charts/GMCurveLineChart.h"
#include "pellar/core/geoglobal/GeoGlobal.h"
#include "tvdata/model/Spectrum.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Groundel::Charts
{

namespace
{

// Far more levels than a key can show; beyond it the interval is not usable.
constexpr int kMaxLevels = 1000;

double Round4(double v)
{
    return std::round(v * 1e4) / 1e4;
}

} // namespace

std::optional<SCurveContourLevels> CurveContourLevels(double min, double max)
{
    const double range = max - min;
    if (!std::isfinite(min) || !std::isfinite(max) || !(range > 0))
    {
        return std::nullopt;
    }
    const double s = Tarvex::GeoGlobal::GetInterval(static_cast<float>(min), static_cast<float>(max));
    if (!std::isfinite(s) || !(s > 0) || range / s > kMaxLevels)
    {
        return std::nullopt;
    }
    SCurveContourLevels levels;
    levels.interval = s;
    const int c = static_cast<int>((range - std::fmod(range, s)) / s);
    levels.count = c + 1;
    levels.first = std::floor(min / s) * s;
    levels.last = levels.first + (c + 1) * s;
    return levels;
}

std::vector<std::string> CurveKeyTexts(const SCurveContourLevels& levels,
                                       const std::function<std::string(double)>& format)
{
    auto text = [&format](double v) {
        if (v == 0)
        {
            return std::string("0");
        }
        std::string t = format ? format(v) : std::string();
        return t.empty() ? fmt::sprintf("%.0f", v) : t;
    };
    std::vector<std::string> rows;
    if (!(levels.interval > 0))
    {
        return rows;
    }
    // Counted rather than stepped, so that rounding cannot add or drop a row.
    const int steps = static_cast<int>(std::llround((levels.last - levels.first) / levels.interval));
    // Each level is a whole number of intervals, so the level at zero is exactly 0 and is
    // written "0", never as a sliver either side of it ("-0.00").
    const long long base = std::llround(levels.first / levels.interval);
    for (int k = 0; k <= steps && k <= kMaxLevels; ++k)
    {
        const double f = static_cast<double>(base + k) * levels.interval;
        if (k == 0)
        {
            rows.push_back("< " + text(f + levels.interval));
        }
        else if (Round4(f) != Round4(levels.last))
        {
            rows.push_back(text(f) + " : " + text(f + levels.interval));
        }
        else
        {
            rows.push_back("> " + text(f));
        }
    }
    return rows;
}

std::vector<std::string> WrapLegendText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    std::string word;
    while (words >> word)
    {
        if (line.size() + 1 + word.size() < 23)
        {
            if (!line.empty())
            {
                line += ' ';
            }
        }
        else if (!line.empty())
        {
            lines.push_back(line);
            line.clear();
        }
        line += word;
    }
    if (line.size() > 1)
    {
        lines.push_back(line);
    }
    return lines;
}

double DataPointRadius(double rangeX, double rangeY)
{
    const double range = std::max(rangeX, rangeY);
    return std::isfinite(range) && range > 0 ? 0.05 / range : 0.05;
}

double DataPointRadius(double rangeX, double rangeY, double rangeZ)
{
    const double radius = DataPointRadius(rangeX, rangeY);
    const auto [sx, sy] = CurveAxisScales(rangeX, rangeY, rangeZ);
    const double plan = std::max(rangeX * sx, rangeY * sy);
    return std::isfinite(plan) && plan > 0 ? std::min(radius, 0.01 * plan) : radius;
}

std::pair<double, double> SCurveSurface::ValueRange() const
{
    double lo = 0;
    double hi = 0;
    auto take = [&lo, &hi](double z) {
        if (std::isfinite(z))
        {
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    };
    if (triangles)
    {
        for (const auto& t : curve.GetDelaunayTriangles())
        {
            take(t.m_z1);
            take(t.m_z2);
            take(t.m_z3);
        }
    }
    else
    {
        for (const auto& p : grid)
        {
            take(p.z);
        }
    }
    return {lo, hi};
}

SCurveSurface BuildCurveSurface(const CGMCurve& curve)
{
    SCurveSurface s;
    s.curve = curve;
    s.triangles = !curve.GetSurfaceOnly() && curve.GetInterpolationMethod() == CGMCurve::LINEAR;
    if (s.triangles)
    {
        s.curve.Triangulate();
    }
    const auto& points = s.curve.GetDataCoords();
    if (!points.empty())
    {
        s.maxX = s.curve.GetMaxDataX();
        s.maxY = s.curve.GetMaxDataY();
        s.maxZ = s.curve.GetMaxDataZ();
        s.zExtent = std::max(std::fabs(s.curve.GetMinDataZ()), std::fabs(s.curve.GetMaxDataZ()));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.grid.fill(Vec3<double>(nan, nan, nan));
    if (!s.triangles)
    {
        const int n = SCurveSurface::kGrid - 1;
        for (int i = 0; i <= n; ++i)
        {
            for (int j = 0; j <= n; ++j)
            {
                const double x = i * s.maxX / n;
                const double y = j * s.maxY / n;
                bool flag = false;
                s.grid[static_cast<std::size_t>(i * SCurveSurface::kGrid + j)] =
                    Vec3<double>(x, y, s.curve.GetZ(x, y, flag));
            }
        }
    }
    for (const auto& p : points)
    {
        bool flag = false;
        s.fitted.push_back(s.curve.GetZ(p.x, p.y, flag));
    }
    return s;
}

std::pair<double, double> CurveAxisScales(double dx, double dy, double dz)
{
    const double big = std::max({dx, dy, dz});
    if (!(dz != 0) || !(big > 0))
    {
        return {1.0, 1.0};
    }
    const double q = std::min({dx, dy, dz}) / big;
    return {dx * q, 3 * dy * q};
}

std::array<std::string, 3> CurveSurfaceTitles(const CGMCurve& curve)
{
    return {fmt::format("{} : \"{}\"", kCurveChartTitle, curve.GetName()), curve.GetZTitle(), CurveFitText(curve)};
}

std::array<std::string, 3> CurveAxisDescriptions(const CGMCurve& curve)
{
    static const char* horizontal[3] = {"Distance from wall / wall depth or max. excavation depth%s",
                                        "Depth / wall depth or max. excavation depth%s",
                                        "Horizontal movement / wall depth or max. excavation depth%s"};
    static const char* vertical[3] = {"Distance from wall / wall depth or max. excavation depth%s",
                                      "Depth / wall depth or max. excavation depth%s",
                                      "Settlement / wall depth or max. excavation depth%s"};
    const char** texts = curve.GetDirection() == Tarvex::GeoGlobal::VERTICAL ? vertical : horizontal;
    return {fmt::sprintf(texts[0], ""), fmt::sprintf(texts[1], ""), fmt::sprintf(texts[2], "")};
}

std::vector<std::uint32_t> CurveKeyColours(const SCurveContourLevels& levels)
{
    std::vector<std::uint32_t> colours;
    if (!(levels.interval > 0))
    {
        return colours;
    }
    const Tarvex::Data::CSpectrum spectrum(levels.count + 2, 3);
    const int steps = static_cast<int>(std::llround((levels.last - levels.first) / levels.interval));
    for (int k = 0; k <= steps && k <= kMaxLevels; ++k)
    {
        colours.push_back(spectrum.Colour(levels.first + k * levels.interval, levels.first, levels.last));
    }
    return colours;
}

} // namespace Groundel::Charts
