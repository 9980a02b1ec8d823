/*
 * Makes the vertex arrays of one displacement grid and keeps track of which of them are wanted.
 * GridSceneInput copies what is needed from the model, BuildGridScene turns that copy into a
 * scene, first thinning it through AtScreenResolution when the screen cannot show every cell, and
 * CGridSceneKeeper decides whether the finished scene is still of use. The scene key ties these
 * steps together: it is carried unchanged from the input to the scene, and the keeper compares it
 * to tell a current build from a stale one. A build that Want asks for should end in Offer,
 * Abandon or Fail.
 */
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

// Leaves levels, interval and drawable at their defaults, so the caller must set them before a
// build that needs them.
SGridSceneInput GridSceneInput(const Tarvex::Data::CDisplacementGrid& grid, const SGridSceneKey& key)
{
    SGridSceneInput in;
    in.key = key;
    in.shape = {grid.NumI(), grid.NumJ()};
    // The fields GetLocation reads, and nothing of the results.
    auto geometry = std::make_shared<Tarvex::Data::CDisplacementGrid>();
    geometry->SetStart(grid.GetStart());
    geometry->SetEnd(grid.GetEnd());
    geometry->SetIntervalsAlongLine(grid.GetIntervalsAlongLine());
    geometry->SetIntervalsAlongExtrusion(grid.GetIntervalsAlongExtrusion());
    geometry->SetExtrusionDistance(grid.GetExtrusionDistance());
    geometry->SetExtrusionDirection(grid.GetExtrusionDirection());
    in.geometry = std::move(geometry);
    if (!DrawnNodeByNode(grid))
    {
        // More nodes than any view walks (and than an analysis may fill): the grid is its
        // outline, one cell through its corners, and nothing of results.
        const std::vector<int> rows = in.shape.a > 1 ? std::vector<int>{0, in.shape.a - 1} : std::vector<int>{0};
        const std::vector<int> columns =
            in.shape.c > 1 ? std::vector<int>{0, in.shape.c - 1} : std::vector<int>{0};
        // Rows run in the outer loop, which gives the j * c + m order for the reduced shape. A
        // grid of 1000 x 2000 nodes becomes 2 x 2 with nodes (0, 0), (0, 1999), (999, 0) and (999,
        // 1999). As `nodes` is filled now, the build does not go back to `geometry`.
        for (const int j : rows)
            for (const int m : columns)
                in.nodes.push_back(grid.GetLocation(j, m));
        in.shape = {static_cast<int>(rows.size()), static_cast<int>(columns.size())};
        return in;
    }
    // Without a known result type there is nothing to show per node. The arrays then stay empty,
    // and the build takes zeros in their place.
    if ((!key.contoured && !key.deflected) || key.type < 1 || key.type > 5)
        return in;
    const std::size_t count = static_cast<std::size_t>(in.shape.a) * static_cast<std::size_t>(in.shape.c);
    if (key.contoured)
        in.values.reserve(count);
    if (key.deflected)
        in.moved.reserve(count);
    std::size_t k = 0;
    grid.ForEachResult(key.stage,
                       [&](const Tarvex::Data::GeoDispResult& r)
                       {
                           // Results beyond the grid's nodes are skipped, so `values` and `moved`
                           // never outgrow the shape. Fewer results are allowed, and PerNode fills
                           // the rest.
                           if (k++ >= count)
                               return;
                           const SDisplayedResult shown = DisplayedResult(r, key.type, key.deflectionScale);
                           if (key.contoured)
                               in.values.push_back(shown.value);
                           // The axis scale applies to the point only, and the deflection is added
                           // after it. With contours on, the mesh stays at the undeflected place.
                           if (key.deflected)
                               in.moved.push_back(Vec3<double>(r.GetPoint().x * key.scale[0],
                                                               r.GetPoint().y * key.scale[1],
                                                               r.GetPoint().z * key.scale[2]) +
                                                  (key.contoured ? Vec3<double>() : shown.deflection));
                       });
    return in;
}

int ScreenCells(double pixels)
{
    // Written as a negated comparison so that a NaN is caught too. The upper limit also keeps the
    // doubling within int: the largest answer is 2^30, just above 1e9.
    if (!(pixels >= 0.0) || pixels > 1e9)
        return 0;
    // Examples: 10 pixels give 64 cells, 64 give 64, and 65 give 128.
    int cells = 64;
    while (cells < pixels)
        cells *= 2;
    return cells;
}

std::optional<SGridSceneInput> AtScreenResolution(const SGridSceneInput& in)
{
    const SGridSceneKey& k = in.key;
    const int a = in.shape.a, c = in.shape.c;
    if (k.deflected || k.nodes || a < 2 || c < 2 || (in.nodes.empty() && !in.geometry))
        return std::nullopt;
    // The limit is used only when it is set and smaller than the number of cells: 1001 nodes with
    // a limit of 256 give 256 cells, with 1024 or 0 they give 1000.
    const auto cells = [](int nodes, int most) { return most > 0 && nodes - 1 > most ? most : nodes - 1; };
    const int ca = cells(a, k.screenCells[0]), cc = cells(c, k.screenCells[1]);
    // This also ends the recursion of BuildGridScene: a thinned grid has the limit's number of
    // cells at most, so a second pass finds nothing to reduce.
    if (ca == a - 1 && cc == c - 1)
        return std::nullopt;
    const std::size_t count = static_cast<std::size_t>(a) * static_cast<std::size_t>(c);
    // Nodes are worked out from the geometry only where a sample needs them, so a big grid is
    // thinned without first making all its nodes.
    const auto node = [&](int j, int m)
    {
        return in.nodes.empty() ? in.geometry->GetLocation(j, m)
                                : in.nodes[static_cast<std::size_t>(j) * static_cast<std::size_t>(c) + m];
    };
    // Past the results held a node shows 0, as PerNode gives it.
    const auto value = [&](int j, int m)
    {
        const std::size_t i = static_cast<std::size_t>(j) * static_cast<std::size_t>(c) + m;
        return i < in.values.size() && i < count ? in.values[i] : 0.0;
    };
    // Sample s of `samples` cells over `nodes` nodes: the cell it falls in and where in it.
    const auto place = [](int s, int samples, int nodes)
    {
        // With 1001 nodes and 256 samples, s = 1 gives f = 3.90625, so cell 3 at 0.90625. The last
        // sample, s = 256, gives f = 1000, which is held at cell 999 with a share of 1.0, so that
        // the node after it still exists.
        const double f = static_cast<double>(s) * (nodes - 1) / samples;
        const int first = std::min(static_cast<int>(f), nodes - 2);
        return std::pair{first, f - first};
    };
    SGridSceneInput out;
    // The key stays that of the request although the shape is smaller. The keeper would otherwise
    // not recognise the finished scene.
    out.key = k;
    out.shape = {ca + 1, cc + 1};
    out.levels = in.levels;
    out.interval = in.interval;
    out.drawable = in.drawable;
    const std::size_t samples = static_cast<std::size_t>(ca + 1) * static_cast<std::size_t>(cc + 1);
    out.nodes.reserve(samples);
    const bool values = k.contoured && !in.values.empty();
    if (values)
        out.values.reserve(samples);
    for (int J = 0; J <= ca; ++J)
    {
        const std::pair<int, double> row = place(J, ca, a);
        const int j = row.first;
        const double tj = row.second;
        for (int M = 0; M <= cc; ++M)
        {
            const std::pair<int, double> column = place(M, cc, c);
            const int m = column.first;
            const double tm = column.second;
            // Interpolates along the two rows around the sample and then between them. The
            // accessor is a parameter so that positions and values get the same weights.
            const auto mix = [&](auto at)
            {
                const auto low = at(j, m) * (1.0 - tm) + at(j, m + 1) * tm;
                const auto high = at(j + 1, m) * (1.0 - tm) + at(j + 1, m + 1) * tm;
                return low * (1.0 - tj) + high * tj;
            };
            out.nodes.push_back(mix(node));
            if (values)
                out.values.push_back(mix(value));
        }
    }
    return out;
}

namespace
{

Vec3<double> Scale(const Vec3<double>& p, const std::array<double, 3>& s)
{
    return {p.x * s[0], p.y * s[1], p.z * s[2]};
}

// `values` per node: what the copy holds, 0 past it.
template <class T> std::vector<T> PerNode(const std::vector<T>& values, std::size_t count)
{
    // Takes at most `count` entries, then pads with T() up to exactly `count`, so callers can
    // index by node without a check.
    std::vector<T> out(values.begin(),
                       values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), count)));
    out.resize(count, T());
    return out;
}

// The deflected cells whose four nodes may be drawn: their sides, and their faces as two
// triangles each with the cell's normal (R, P, Q) at every vertex.
void MeshArrays(const SGridSceneInput& in, const std::vector<char>& drawable,
                const std::vector<Vec3<double>>& moved, bool faces, SGridArray& lines, SGridArray& triangles,
                unsigned threads, const std::atomic<bool>* cancel)
{
    const int a = in.shape.a, c = in.shape.c;
    // Adds nothing for a grid without cells or with too few moved nodes. `drawable` is not checked
    // here and must have an entry for each node.
    if (a < 2 || c < 2 || moved.size() < static_cast<std::size_t>(a) * static_cast<std::size_t>(c))
        return;
    const auto node = [c](int j, int m) { return static_cast<std::size_t>(j) * c + m; };
    const int parts = (a - 1 + kGridRowsPerPart - 1) / kGridRowsPerPart;
    // How many cells are drawn is not known beforehand, so each part collects its own arrays and
    // no two threads append to the same vector.
    std::vector<SGridArray> partLines(static_cast<std::size_t>(parts)),
        partFaces(static_cast<std::size_t>(parts));
    ForEachPart(
        parts, threads,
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
                    // Goes round the cell, so that consecutive corners are its sides and 0-1-2
                    // with 0-2-3 covers its face.
                    const std::size_t k[4] = {node(j, m), node(j + 1, m), node(j + 1, m + 1), node(j, m + 1)};
                    if (!drawable[k[0]] || !drawable[k[1]] || !drawable[k[2]] || !drawable[k[3]])
                        continue;
                    const Vec3<double> loop[4] = {moved[k[0]], moved[k[1]], moved[k[2]], moved[k[3]]};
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
    // Joined in part order, so the arrays come out the same for any number of threads. Each part
    // is let go once copied to limit the memory held. After a cancel the arrays may be incomplete,
    // and BuildGridScene then discards them.
    for (int p = 0; p < parts && !(cancel && cancel->load(std::memory_order_relaxed)); ++p)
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
                                         const std::atomic<bool>* cancel,
                                         const std::function<void(int)>& progress)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    // Rough shares of the work, for the progress: which nodes may be drawn, the outlines, the
    // contours, the mesh.
    int told = -1;
    // Reports only a rise, so the share never goes back and the same number is not told twice.
    const auto tell = [&](int percent)
    {
        if (progress && percent > told)
        {
            told = percent;
            progress(percent);
        }
    };
    // A grid of more cells than its sides span pixels is made as the screen can show it.
    if (std::optional<SGridSceneInput> screen = AtScreenResolution(in))
        return BuildGridScene(*screen, threads, cancel, progress);
    const SGridSceneKey& k = in.key;
    SGridScene scene;
    scene.key = k;
    const std::vector<Vec3<double>> found =
        in.nodes.empty() && in.geometry ? GridNodes(*in.geometry) : std::vector<Vec3<double>>();
    // A reference to whichever array holds the nodes, to spare a copy; `found` has to live as long
    // as it does.
    const std::vector<Vec3<double>>& nodes = in.nodes.empty() ? found : in.nodes;
    const std::size_t count = nodes.size();

    // Holds char and not bool, because std::vector<bool> packs its entries into shared bytes,
    // which threads could not write side by side.
    std::vector<char> drawable(count, 1);
    if (in.drawable)
    {
        // Parts of 16384 nodes, rounded up: 40000 nodes make 3 parts, the last from 32768 to
        // 39999. The in.drawable function may be called from several threads at once, so it must
        // allow that.
        const int parts = static_cast<int>((count + 16383) / 16384);
        ForEachPart(parts, threads,
                    [&](int part)
                    {
                        if (cancelled())
                            return;
                        const std::size_t end = std::min(count, static_cast<std::size_t>(part + 1) * 16384);
                        for (std::size_t i = static_cast<std::size_t>(part) * 16384; i < end; ++i)
                            drawable[i] = in.drawable(nodes[i]) ? 1 : 0;
                    });
    }
    if (cancelled())
        return std::nullopt;
    tell(10);

    // The outline and the node marks take every cell and node without asking `drawable`; that
    // filter acts on the contours and on the sides and faces of the mesh.
    if (k.undeflected)
    {
        std::vector<Vec3<double>> scaled(count);
        for (std::size_t i = 0; i < count; ++i)
            scaled[i] = Scale(nodes[i], k.scale);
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

    if (k.contoured)
    {
        SGridContourInput contour;
        contour.shape = in.shape;
        contour.nodes = nodes;
        // ContourArrays gives empty levels when any of its arrays is shorter than the shape, so
        // missing results are filled with zeros first.
        contour.values = PerNode(in.values, count);
        contour.valid = drawable;
        contour.levels = in.levels;
        contour.interval = in.interval;
        contour.fill = k.fill;
        for (int axis = 0; axis < 3; ++axis)
            contour.scale[axis] = k.scale[static_cast<std::size_t>(axis)];
        std::vector<SLevelArrays> bands;
        // Maps the contours' own 0 to 100 onto 25 to 85 of the whole: 50 is told as 55.
        if (!ContourArrays(contour, bands, threads, cancel,
                           [&](int percent) { tell(25 + percent * 60 / 100); }))
            return std::nullopt;
        // Each level gets its array, empty ones included, in the order of in.levels, which is then
        // also the drawing order.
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
        // Nodes past the results land at the origin. The marks below are made for all of `moved`,
        // whether or not a node is drawable.
        const std::vector<Vec3<double>> moved = PerNode(in.moved, count);
        MeshArrays(in, drawable, moved, k.filledPolygons, lines, faces, threads, cancel);
        if (k.nodes)
            for (const auto& p : moved)
                PutVertex(marks.xyz, p);
        scene.arrays.push_back(std::move(lines));
        scene.arrays.push_back(std::move(faces));
        scene.arrays.push_back(std::move(marks));
    }
    // MeshArrays has no return value to tell of a cancel, so this check keeps a partly joined mesh
    // from going out.
    if (cancelled())
        return std::nullopt;
    tell(100);
    return scene;
}

std::vector<std::pair<std::size_t, std::size_t>> VertexRuns(std::size_t vertices, int primitiveSize,
                                                            std::size_t most)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // A size below 1 counts as 1, which avoids a division by zero. For 100 vertices in triangles
    // with `most` = 32, whole is 99 and step is 30, giving (0, 30), (30, 30), (60, 30) and (90,
    // 9); the odd vertex is dropped. If `most` is smaller than one primitive, a run still holds
    // one whole primitive and so exceeds `most`.
    const std::size_t size = static_cast<std::size_t>(std::max(primitiveSize, 1));
    const std::size_t whole = vertices / size * size;
    const std::size_t step = std::max(most / size, std::size_t{1}) * size;
    for (std::size_t first = 0; first < whole; first += step)
        runs.emplace_back(first, std::min(step, whole - first));
    return runs;
}

void CGridSceneKeeper::Unwant()
{
    // Only the wish is cleared. What is kept can serve the next Want at once, and `asked` stays so
    // that a build under way is not started twice.
    for (auto& [grid, entry] : m_grids)
        entry.wanted.reset();
}

bool CGridSceneKeeper::Want(const SGridSceneKey& key)
{
    SEntry& entry = m_grids[key.grid];
    entry.wanted = key;
    // A failed key is refused here as well, because Fail leaves `asked` set. Asking for another
    // key of the grid overwrites `asked`, after which the earlier key can be asked for again.
    if ((entry.kept && entry.kept->key == key) || entry.asked == key)
        return false;
    entry.asked = key;
    return true;
}

const SGridScene* CGridSceneKeeper::Kept(const SGridSceneKey& key) const
{
    const auto found = m_grids.find(key.grid);
    // The pointer leads into the entry itself, so a later Offer that is kept for this grid
    // replaces what it points to.
    return found != m_grids.end() && found->second.kept && found->second.kept->key == key
               ? &*found->second.kept
               : nullptr;
}

SGridScene* CGridSceneKeeper::Kept(const SGridSceneKey& key)
{
    // std::as_const picks the const overload, without which this would call itself forever.
    // Casting the const away is allowed because the keeper is not const here.
    return const_cast<SGridScene*>(std::as_const(*this).Kept(key));
}

const SGridScene* CGridSceneKeeper::Standing(const SGridSceneKey& key) const
{
    const auto found = m_grids.find(key.grid);
    if (found == m_grids.end() || !found->second.kept)
        return nullptr;
    // Compares whole keys after levelling screenCells, so a field added to the key later counts as
    // a difference without a change here.
    SGridSceneKey resized = found->second.kept->key;
    resized.screenCells = key.screenCells;
    return resized == key ? &*found->second.kept : nullptr;
}

bool CGridSceneKeeper::Offer(SGridScene&& built)
{
    SEntry& entry = m_grids[built.key.grid];
    // Cleared only for the same key: a stale build that arrives must not cancel the note of a
    // newer one still being made.
    if (entry.asked == built.key)
        entry.asked.reset();
    // An empty `wanted` differs from any key, so a build arriving after Unwant is dropped too. The
    // scene kept before then stays in place.
    if (entry.wanted != built.key)
        return false;
    entry.kept = std::move(built);
    return true;
}

void CGridSceneKeeper::Abandon(int grid)
{
    const auto found = m_grids.find(grid);
    // With `asked` still set, Want would go on answering that the arrays are being made.
    if (found != m_grids.end())
        found->second.asked.reset();
}

void CGridSceneKeeper::Fail(int grid, std::string reason)
{
    const auto found = m_grids.find(grid);
    if (found == m_grids.end() || !found->second.asked)
        return;
    // The failed key is taken from `asked`, so a failure with nothing asked for is ignored.
    // `asked` is kept on purpose, as Want relies on it to refuse the key.
    found->second.failed = found->second.asked;
    found->second.failure = std::move(reason);
}

const std::string* CGridSceneKeeper::Failure(int grid) const
{
    const auto found = m_grids.find(grid);
    // `wanted` is tested first because two empty optionals compare equal, which would report a
    // failure where none happened.
    return found != m_grids.end() && found->second.wanted && found->second.failed == found->second.wanted
               ? &found->second.failure
               : nullptr;
}

bool CGridSceneKeeper::Pending() const
{
    // A grid whose older scene is still kept counts as pending as long as that scene's key is not
    // the wanted one.
    return std::any_of(m_grids.begin(), m_grids.end(),
                       [](const auto& g) {
                           return g.second.wanted &&
                                  !(g.second.kept && g.second.kept->key == *g.second.wanted) &&
                                  g.second.failed != g.second.wanted;
                       });
}

} // namespace Vistane
