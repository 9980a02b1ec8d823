#include "vistane/core/view/GridScene.h"

#include "vistane/core/view/DisplacementRules.h"
#include "vistane/core/view/ParallelParts.h"
#include "vistane/core/view/ViewMath.h"

#include "tvdata/model/DisplacementData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vistane
{

SGridSceneInput GridSceneInput(const Tarvex::Data::CDisplacementGrid& grid, const SGridSceneKey& key)
{
    SGridSceneInput in;
    in.key = key;
    in.shape = {grid.NumI(), grid.NumJ()};
    in.nodes = GridNodes(grid);
    if (key.contoured || key.deflected)
    {
        const std::size_t count = in.nodes.size();
        in.points.reserve(count);
        in.displacements.reserve(count);
        grid.ForEachResult(key.stage,
                           [&](const Tarvex::Data::GeoDispResult& r)
                           {
                               if (in.points.size() >= count)
                                   return;
                               in.points.push_back(r.GetPoint());
                               in.displacements.push_back(r.GetDisplacement());
                           });
    }
    return in;
}

namespace
{

Vec3<double> Scale(const Vec3<double>& p, const std::array<double, 3>& s)
{
    return {p.x * s[0], p.y * s[1], p.z * s[2]};
}

// The node as the deflected drawing places it, and its shown value: every node of a grid sits
// at the origin with no value when the result type shows nothing.
struct SMoved
{
    std::vector<Vec3<double>> at;
    std::vector<double> value;
};

SMoved Moved(const SGridSceneInput& in)
{
    const SGridSceneKey& k = in.key;
    SMoved out;
    out.at.assign(in.nodes.size(), Vec3<double>());
    out.value.assign(in.nodes.size(), 0.0);
    if (k.type < 1 || k.type > 5)
        return out;
    const std::size_t n = std::min(in.points.size(), in.nodes.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const SDisplayedResult shown = DisplayedResult(in.displacements[i], k.type, k.deflectionScale);
        out.at[i] = Scale(in.points[i], k.scale) + (k.contoured ? Vec3<double>() : shown.deflection);
        out.value[i] = shown.value;
    }
    return out;
}

// The deflected cells whose four nodes may be drawn: their sides, and their faces as two
// triangles each with the cell's normal (R, P, Q) at every vertex.
void MeshArrays(const SGridSceneInput& in, const std::vector<char>& drawable, const SMoved& moved, bool faces,
                SGridArray& lines, SGridArray& triangles, unsigned threads, const std::atomic<bool>* cancel)
{
    const int a = in.shape.a, c = in.shape.c;
    if (a < 2 || c < 2 || moved.at.size() < static_cast<std::size_t>(a) * static_cast<std::size_t>(c))
        return;
    const auto node = [c](int j, int m) { return static_cast<std::size_t>(j) * c + m; };
    const int parts = (a - 1 + kGridRowsPerPart - 1) / kGridRowsPerPart;
    std::vector<SGridArray> partLines(static_cast<std::size_t>(parts)), partFaces(static_cast<std::size_t>(parts));
    ForEachPart(parts, threads,
                [&](int part)
                {
                    if (cancel && cancel->load(std::memory_order_relaxed))
                        return;
                    SGridArray& l = partLines[static_cast<std::size_t>(part)];
                    SGridArray& f = partFaces[static_cast<std::size_t>(part)];
                    const int end = std::min(a - 1, (part + 1) * kGridRowsPerPart);
                    for (int j = part * kGridRowsPerPart; j < end; ++j)
                        for (int m = 0; m + 1 < c; ++m)
                        {
                            const std::size_t k[4] = {node(j, m), node(j + 1, m), node(j + 1, m + 1), node(j, m + 1)};
                            if (!drawable[k[0]] || !drawable[k[1]] || !drawable[k[2]] || !drawable[k[3]])
                                continue;
                            const Vec3<double> loop[4] = {moved.at[k[0]], moved.at[k[1]], moved.at[k[2]],
                                                          moved.at[k[3]]};
                            for (int s = 0; s < 4; ++s)
                            {
                                PutVertex(l.xyz, loop[s]);
                                PutVertex(l.xyz, loop[(s + 1) % 4]);
                            }
                            if (!faces)
                                continue;
                            const Vec3<double> n = UnitSurfaceNormal(loop[2], loop[0], loop[1]);
                            for (int t : {0, 1, 2, 0, 2, 3})
                            {
                                PutVertex(f.xyz, loop[t]);
                                PutVertex(f.normals, n);
                            }
                        }
                });
    for (int p = 0; p < parts; ++p)
    {
        auto& l = partLines[static_cast<std::size_t>(p)];
        auto& f = partFaces[static_cast<std::size_t>(p)];
        lines.xyz.insert(lines.xyz.end(), l.xyz.begin(), l.xyz.end());
        triangles.xyz.insert(triangles.xyz.end(), f.xyz.begin(), f.xyz.end());
        triangles.normals.insert(triangles.normals.end(), f.normals.begin(), f.normals.end());
        l = SGridArray();
        f = SGridArray();
    }
}

} // namespace

std::optional<SGridScene> BuildGridScene(const SGridSceneInput& in, unsigned threads,
                                         const std::atomic<bool>* cancel, const std::function<void(int)>& progress)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    // Rough shares of the work, for the progress: which nodes may be drawn, the outlines, the
    // contours, the mesh.
    int told = -1;
    const auto tell = [&](int percent)
    {
        if (progress && percent > told)
        {
            told = percent;
            progress(percent);
        }
    };
    const SGridSceneKey& k = in.key;
    SGridScene scene;
    scene.key = k;
    const std::size_t count = in.nodes.size();

    std::vector<char> drawable(count, 1);
    if (in.drawable)
    {
        const int parts = static_cast<int>((count + 16383) / 16384);
        ForEachPart(parts, threads,
                    [&](int part)
                    {
                        if (cancelled())
                            return;
                        const std::size_t end = std::min(count, static_cast<std::size_t>(part + 1) * 16384);
                        for (std::size_t i = static_cast<std::size_t>(part) * 16384; i < end; ++i)
                            drawable[i] = in.drawable(in.nodes[i]) ? 1 : 0;
                    });
    }
    if (cancelled())
        return std::nullopt;
    tell(10);

    if (k.undeflected)
    {
        std::vector<Vec3<double>> scaled(count);
        for (std::size_t i = 0; i < count; ++i)
            scaled[i] = Scale(in.nodes[i], k.scale);
        SGridArray outline;
        outline.part = EGridPart::Outline;
        outline.xyz = CellOutlineSegments(scaled, in.shape, threads, cancel);
        scene.arrays.push_back(std::move(outline));
        if (k.nodes)
        {
            SGridArray marks;
            marks.part = EGridPart::Nodes;
            marks.primitive = 1;
            marks.xyz.reserve(count * 3);
            for (const auto& p : scaled)
                PutVertex(marks.xyz, p);
            scene.arrays.push_back(std::move(marks));
        }
    }
    if (cancelled())
        return std::nullopt;
    tell(25);

    const SMoved moved = k.contoured || k.deflected ? Moved(in) : SMoved();
    if (k.contoured)
    {
        SGridContourInput contour;
        contour.shape = in.shape;
        contour.nodes = in.nodes;
        contour.values = moved.value;
        contour.valid = drawable;
        contour.levels = in.levels;
        contour.interval = in.interval;
        contour.fill = k.fill;
        for (int axis = 0; axis < 3; ++axis)
            contour.scale[axis] = k.scale[static_cast<std::size_t>(axis)];
        std::vector<SLevelArrays> bands;
        if (!ContourArrays(contour, bands, threads, cancel, [&](int percent) { tell(25 + percent * 60 / 100); }))
            return std::nullopt;
        for (SLevelArrays& band : bands)
        {
            SGridArray array;
            array.part = EGridPart::Contours;
            array.primitive = k.fill ? 3 : 2;
            array.level = band.level;
            array.xyz = std::move(band.vertices);
            scene.arrays.push_back(std::move(array));
        }
    }
    if (cancelled())
        return std::nullopt;
    tell(85);

    if (k.deflected)
    {
        SGridArray lines, faces, marks;
        lines.part = EGridPart::MeshLines;
        faces.part = EGridPart::MeshFaces;
        faces.primitive = 3;
        marks.part = EGridPart::MeshNodes;
        marks.primitive = 1;
        MeshArrays(in, drawable, moved, k.filledPolygons, lines, faces, threads, cancel);
        if (k.nodes)
            for (const auto& p : moved.at)
                PutVertex(marks.xyz, p);
        scene.arrays.push_back(std::move(lines));
        scene.arrays.push_back(std::move(faces));
        scene.arrays.push_back(std::move(marks));
    }
    if (cancelled())
        return std::nullopt;
    tell(100);
    return scene;
}

std::vector<std::pair<std::size_t, std::size_t>> VertexRuns(std::size_t vertices, int primitiveSize, std::size_t most)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    const std::size_t size = static_cast<std::size_t>(std::max(primitiveSize, 1));
    const std::size_t whole = vertices / size * size;
    const std::size_t step = std::max(most / size, std::size_t{1}) * size;
    for (std::size_t first = 0; first < whole; first += step)
        runs.emplace_back(first, std::min(step, whole - first));
    return runs;
}

void CGridSceneKeeper::Unwant()
{
    for (auto& [grid, entry] : m_grids)
        entry.wanted.reset();
}

bool CGridSceneKeeper::Want(const SGridSceneKey& key)
{
    SEntry& entry = m_grids[key.grid];
    entry.wanted = key;
    if ((entry.kept && entry.kept->key == key) || entry.asked == key)
        return false;
    entry.asked = key;
    return true;
}

const SGridScene* CGridSceneKeeper::Kept(const SGridSceneKey& key) const
{
    const auto found = m_grids.find(key.grid);
    return found != m_grids.end() && found->second.kept && found->second.kept->key == key ? &*found->second.kept
                                                                                          : nullptr;
}

SGridScene* CGridSceneKeeper::Kept(const SGridSceneKey& key)
{
    return const_cast<SGridScene*>(std::as_const(*this).Kept(key));
}

bool CGridSceneKeeper::Offer(SGridScene&& built)
{
    SEntry& entry = m_grids[built.key.grid];
    if (entry.asked == built.key)
        entry.asked.reset();
    if (entry.wanted != built.key)
        return false;
    entry.kept = std::move(built);
    return true;
}

void CGridSceneKeeper::Abandon(int grid)
{
    const auto found = m_grids.find(grid);
    if (found != m_grids.end())
        found->second.asked.reset();
}

bool CGridSceneKeeper::Pending() const
{
    return std::any_of(m_grids.begin(), m_grids.end(),
                       [](const auto& g)
                       { return g.second.wanted && !(g.second.kept && g.second.kept->key == *g.second.wanted); });
}

} // namespace Vistane
