/*
 * Turns a point list into anticlockwise Delaunay triangles by way of qhull. Triangulate first
 * drops non-finite and repeated points, then returns early if what remains spans no area. The
 * survivors go to qhull as a flat coordinate array, and its facets come back as triangles.
 * inputIndex ties the two numberings together: qhull's point ids are positions in it, and its
 * values are positions in the caller's list.
 */
#include "tvutil/geometry/Delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace Tarvex::Util
{

namespace
{

// Twice the signed area of triangle abc: positive when a, b, c run anticlockwise, zero when they
// lie on one line.
double Cross(const CDelaunay::SPoint& a, const CDelaunay::SPoint& b, const CDelaunay::SPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

struct FileCloser
{
    void operator()(FILE* f) const
    {
        if (f != nullptr)
        {
            std::fclose(f);
        }
    }
};

} // namespace

std::vector<CDelaunay::STriangle> CDelaunay::Triangulate(const std::vector<SPoint>& points)
{
    std::vector<STriangle> triangles;

    // Distinct finite points only: qhull must never see a repeated or non-finite coordinate.
    std::vector<int> inputIndex;
    std::map<std::pair<double, double>, int> seen;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const SPoint& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            continue;
        }
        // emplace succeeds only for a new coordinate pair, so the first of repeated points is the
        // one kept. NaN has to be gone by now, since it would break the map's ordering.
        if (seen.emplace(std::make_pair(p.x, p.y), static_cast<int>(i)).second)
        {
            inputIndex.push_back(static_cast<int>(i));
        }
    }
    if (inputIndex.size() < 3)
    {
        return triangles;
    }

    // All on one line: nothing to triangulate (and qhull would only report a flat input).
    double scale = 0.0;
    for (int i : inputIndex)
    {
        scale = std::max({scale, std::fabs(points[static_cast<std::size_t>(i)].x),
                          std::fabs(points[static_cast<std::size_t>(i)].y)});
    }
    // The tolerance follows the square of the largest coordinate, because Cross is a product of
    // two lengths: coordinates up to 1000 give 1e-7. The floor keeps it above zero when the square
    // underflows.
    const double areaTolerance = 1e-13 * std::max(scale * scale, 1e-300);
    {
        const SPoint& a = points[static_cast<std::size_t>(inputIndex[0])];
        std::size_t far = 1;
        double farDist = -1.0;
        for (std::size_t k = 1; k < inputIndex.size(); ++k)
        {
            const SPoint& b = points[static_cast<std::size_t>(inputIndex[k])];
            const double d = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            if (d > farDist)
            {
                farDist = d;
                far = k;
            }
        }
        // The point farthest from a makes the longest baseline from it; with a short one, points
        // well off the line could still fall under the tolerance.
        const SPoint& b = points[static_cast<std::size_t>(inputIndex[far])];
        bool flat = true;
        for (int i : inputIndex)
        {
            if (std::fabs(Cross(a, b, points[static_cast<std::size_t>(i)])) > areaTolerance)
            {
                flat = false;
                break;
            }
        }
        if (flat)
        {
            return triangles;
        }
    }

    std::vector<coordT> coords;
    coords.reserve(inputIndex.size() * 2);
    for (int i : inputIndex)
    {
        coords.push_back(points[static_cast<std::size_t>(i)].x);
        coords.push_back(points[static_cast<std::size_t>(i)].y);
    }

    // qhull reports its errors through a stream; keep them off the user's terminal.
    std::unique_ptr<FILE, FileCloser> errFile(std::fopen("/dev/null", "w"));

    qhT qhData;
    // qhull's macros, FORALLfacets among them, expand to code that expects a variable named qh.
    qhT* qh = &qhData;
    QHULL_LIB_CHECK
    qh_zero(qh, errFile.get());
    // "d" asks for Delaunay and "Qt" splits facets of co-circular points, so that each should have
    // three vertices. "Qz" adds a point at infinity, which is not in inputIndex.
    char command[] = "qhull d Qt Qbb Qc Qz";
    // False leaves coords owned by the vector, which must outlive qhull's use of it.
    const int exitCode = qh_new_qhull(qh, 2, static_cast<int>(inputIndex.size()), coords.data(), False, command,
                                      nullptr, errFile.get());
    if (exitCode == 0)
    {
        facetT* facet;
        FORALLfacets
        {
            if (facet->upperdelaunay)
            {
                continue;
            }
            STriangle t{};
            int k = 0;
            vertexT* vertex;
            vertexT** vertexp;
            bool ok = true;
            FOREACHvertex_(facet->vertices)
            {
                const int id = qh_pointid(qh, vertex->point);
                // Rejects a facet that would overrun the three slots or that uses a point outside
                // the input.
                if (k >= 3 || id < 0 || id >= static_cast<int>(inputIndex.size()))
                {
                    ok = false;
                    break;
                }
                // With points 0 and 1 equal, inputIndex is {0, 2, 3}, so id 1 is the caller's
                // point 2.
                t.index[static_cast<std::size_t>(k)] = inputIndex[static_cast<std::size_t>(id)];
                t.vertex[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(t.index[static_cast<std::size_t>(k)])];
                ++k;
            }
            if (!ok || k != 3)
            {
                continue;
            }
            const double area = Cross(t.vertex[0], t.vertex[1], t.vertex[2]);
            if (std::fabs(area) <= areaTolerance)
            {
                continue; // a sliver that triangulating a co-circular facet can leave
            }
            if (area < 0)
            {
                // Swapping two corners reverses the direction; both arrays change together so that
                // index and vertex still match.
                std::swap(t.index[1], t.index[2]);
                std::swap(t.vertex[1], t.vertex[2]);
            }
            triangles.push_back(t);
        }
    }
    // Runs after a failure too, and only once the facets have been read, as they live in this
    // memory. This call frees the long blocks, the next the short ones.
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0;
    int totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return triangles;
}

} // namespace Tarvex::Util
