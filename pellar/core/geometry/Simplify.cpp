// Resampling a TIN surface on a regular plan grid.

#include "pellar/core/geometry/LandXMLData.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace Pellar
{

namespace
{

constexpr std::size_t kBuckets = 101;
// Past this many nodes the grid is no resampling any more, whatever the target asks.
constexpr double kMaxNodes = 1e8;
// A face is listed in every bucket its plan box touches. The faces of a surface lie side by
// side, so their boxes cover the plan a few times over plus a few buckets each; faces that each
// span the whole plan (a drawing of one block inserted many times over itself) would be listed
// once per bucket each, so the lists have a budget past which the faces are no surface to
// resample, and the work stays linear in the faces.
constexpr std::size_t kPlanCoverings = 16;
constexpr std::size_t kEntriesPerFace = 8;
constexpr std::size_t kMaxBucketEntries = std::size_t(1) << 26;

using Triangle = std::array<Vec3<double>, 3>;

std::size_t ClampBucket(double v)
{
    if (!(v > 0.0))
    {
        return 0;
    }
    return v >= static_cast<double>(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(v);
}

std::size_t ClampRoundedBucket(double v)
{
    return ClampBucket(std::round(v));
}

// On an edge or a corner counts as inside; each test is rounded to single precision.
bool Contains(const Triangle& t, double qx, double qy)
{
    const Vec3<double>&a = t[0], &b = t[1], &c = t[2];
    const float d1 = static_cast<float>((a.y - b.y) * (qx - b.x) - (qy - b.y) * (a.x - b.x));
    const float d2 = static_cast<float>((qx - c.x) * (b.y - c.y) - (qy - c.y) * (b.x - c.x));
    const float d3 = static_cast<float>((c.y - a.y) * (qx - a.x) - (c.x - a.x) * (qy - a.y));
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

double Level(const Triangle& t, double x, double y)
{
    const Vec3<double>&c1 = t[0], &c2 = t[1], &c3 = t[2];
    const double det = (c1.y - c3.y) * (c3.x - c2.x) + (c1.x - c3.x) * (c2.y - c3.y);
    const double w1 = ((c3.x - c2.x) * (y - c3.y) + (c2.y - c3.y) * (x - c3.x)) / det;
    const double w2 = ((c3.y - c1.y) * (x - c3.x) + (c1.x - c3.x) * (y - c3.y)) / det;
    return c2.z * w2 + c1.z * w1 + (1.0 - w1 - w2) * c3.z;
}

std::uint64_t RoundAway(double v)
{
    return static_cast<std::uint64_t>(std::round(v));
}

} // namespace

LandXMLData::ImportedMesh LandXMLData::Simplify(const ImportedMesh& mesh, int target) const
{
    ImportedMesh out;
    const double W = m_dSizeX;
    const double H = m_dSizeY;
    const double o = static_cast<double>(target / 2);
    if (!(W > 0.0) || !(H > 0.0) || !std::isfinite(W) || !std::isfinite(H) || !(o > 0.0))
    {
        return out;
    }
    const double u = std::ceil(std::sqrt(o * W / H));
    const double a = u * H / W;
    const double s1 = o > std::floor(a) * u ? H / std::ceil(a) : W / u;
    const double w = std::ceil(std::sqrt(o * H / W));
    const double b = w * W / H;
    const double s2 = o > std::floor(b) * w ? W / std::ceil(b) : H / w;
    const double s = std::max(s2, s1);
    const double fx = W / s;
    const double fy = H / s;
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx * fy > kMaxNodes)
    {
        return out;
    }
    const std::uint64_t nx = RoundAway(fx);
    const std::uint64_t ny = RoundAway(fy);
    if (nx < 2 || ny < 2)
    {
        return out;
    }

    const double cw = W / 100.0;
    const double ch = H / 100.0;
    // The usable faces in their order (the first that holds a point gives its level), each with
    // the buckets its plan box touches; counted before anything is listed.
    struct SPlaced
    {
        Triangle t;
        std::size_t cFirst, cLast, rFirst, rLast;
    };
    std::vector<SPlaced> placed;
    std::size_t entries = 0;
    const PointIndex index(mesh.points);
    for (const auto& face : mesh.faces)
    {
        std::array<const Vec3<double>*, 3> corner{};
        if (!index.Corners(face, corner))
        {
            continue;
        }
        const Triangle t{*corner[0], *corner[1], *corner[2]};
        double c0 = 1e300, c1 = -1e300, r0 = 1e300, r1 = -1e300;
        for (const auto& p : t)
        {
            const double c = (p.x - m_dMinX) / cw;
            const double r = (p.y - m_dMinY) / ch;
            c0 = std::min(c0, c);
            c1 = std::max(c1, c);
            r0 = std::min(r0, r);
            r1 = std::max(r1, r);
        }
        const SPlaced box{t, ClampBucket(std::trunc(c0)), ClampRoundedBucket(c1), ClampBucket(std::trunc(r0)),
                          ClampRoundedBucket(r1)};
        if (box.cLast < box.cFirst || box.rLast < box.rFirst)
        {
            continue;
        }
        entries += (box.cLast - box.cFirst + 1) * (box.rLast - box.rFirst + 1);
        if (entries > kMaxBucketEntries)
        {
            return out;
        }
        placed.push_back(box);
    }
    if (entries > kPlanCoverings * kBuckets * kBuckets + kEntriesPerFace * placed.size())
    {
        return out;
    }
    std::vector<std::vector<std::uint32_t>> buckets(kBuckets * kBuckets);
    for (std::uint32_t number = 0; number < placed.size(); ++number)
    {
        const SPlaced& face = placed[number];
        for (std::size_t c = face.cFirst; c <= face.cLast; ++c)
        {
            for (std::size_t r = face.rFirst; r <= face.rLast; ++r)
            {
                buckets[c * kBuckets + r].push_back(number);
            }
        }
    }

    std::map<std::pair<std::uint64_t, std::uint64_t>, int> ids;
    for (std::uint64_t i = 0; i < ny; ++i)
    {
        for (std::uint64_t j = 0; j < nx; ++j)
        {
            const double x = static_cast<double>(j) / static_cast<double>(nx - 1) * W + m_dMinX;
            const double y = static_cast<double>(i) / static_cast<double>(ny - 1) * H + m_dMinY;
            const auto& bucket =
                buckets[ClampBucket(std::trunc((x - m_dMinX) / cw)) * kBuckets + ClampBucket(std::trunc((y - m_dMinY) / ch))];
            int id = -1;
            for (const std::uint32_t number : bucket)
            {
                const Triangle& t = placed[number].t;
                if (!Contains(t, x, y))
                {
                    continue;
                }
                // A face standing upright (no plan area) "contains" the points of its trace but
                // has no one level there: the next face gives it.
                const double z = Level(t, x, y);
                if (std::isfinite(z))
                {
                    id = static_cast<int>(out.points.size());
                    out.points.emplace(id, Vec3<double>(x, y, z));
                    break;
                }
            }
            ids[{j, i}] = id;
        }
    }

    const auto node = [&](std::uint64_t c, std::uint64_t i) { return ids.at({c, i}); };
    for (std::uint64_t i = 0; i + 1 < ny; ++i)
    {
        for (std::uint64_t c = 0; c + 1 < nx; ++c)
        {
            const int n00 = node(c, i), n10 = node(c + 1, i), n01 = node(c, i + 1), n11 = node(c + 1, i + 1);
            if (n00 >= 0 && n10 >= 0 && n01 >= 0)
            {
                out.faces.push_back({n00, n10, n01});
            }
            if (n10 >= 0 && n11 >= 0 && n01 >= 0)
            {
                out.faces.push_back({n10, n11, n01});
            }
        }
    }
    return out;
}

} // namespace Pellar
