#pragma once

// Everything the 3D view draws of one displacement grid as vertex arrays, made from a copy of
// the grid so that a big grid can be made on a worker while the window stays live: the cell
// outlines, the node marks, the contour bands and the deflected mesh. The window's thread only
// copies what the making reads (GridSceneInput) and, once the arrays arrive, hands them to
// OpenGL; CGridSceneKeeper says which arrays are still wanted and which came too late.

#include "vistane/core/view/GridArrays.h"

#include "tvdata/geometry/Vec.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CDisplacementGrid;
}

namespace Vistane
{

// What a grid's arrays are made from: any difference calls for new arrays.
struct SGridSceneKey
{
    std::uint64_t dataChange = 0; // the view counts the model's changes
    int grid = 0;                 // 1-based
    int stage = 0;
    int type = 0; // result type, as the views number them
    bool undeflected = false;
    bool deflected = false;
    bool nodes = false;
    bool contoured = false;      // contour bands are wanted (and the range allows them)
    bool fill = false;           // filled bands, not lines
    bool filledPolygons = false; // the deflected mesh has faces
    double lo = 0.0, hi = 0.0, interval = 0.0;
    double deflectionScale = 0.0;
    std::array<double, 3> scale{1.0, 1.0, 1.0};
    // The most cells drawn along the grid's rows and along its columns (ScreenCells of the
    // pixels each side spans on the screen); 0: every cell.
    std::array<int, 2> screenCells{0, 0};
    bool operator==(const SGridSceneKey&) const = default;
};

// The cells a side spanning `pixels` on the screen needs so that none is bigger than a pixel:
// the power of two at or above the span, at least 64 (a side seen edge on spans none); 0 (every
// cell) when the span is unknown (negative, not a number, or past any screen).
// Powers of two: a zoom or a turn of the view makes the grid again only when the span halves
// or doubles.
int ScreenCells(double pixels);

// The parts of a grid's picture, each drawn in its own colour and width.
enum class EGridPart
{
    Outline,   // undeflected cell sides: line segments
    Nodes,     // undeflected nodes: points
    Contours,  // one band or line set per level: triangles or segments
    MeshLines, // sides of the deflected cells: line segments
    MeshFaces, // faces of the deflected cells: triangles with a normal per vertex
    MeshNodes, // deflected nodes: points
};

struct SGridArray
{
    EGridPart part = EGridPart::Outline;
    double level = 0.0;         // Contours only
    std::vector<float> xyz;     // scaled
    std::vector<float> normals; // MeshFaces only
    // Vertices per primitive: 1 points, 2 segments, 3 triangles.
    int primitive = 2;
    std::size_t Vertices() const { return xyz.size() / 3; }
};

struct SGridScene
{
    SGridSceneKey key;
    std::vector<SGridArray> arrays; // in drawing order
};

// A copy of what the arrays are made from, independent of the model. The window's thread
// copies little: the grid's geometry without its results (the worker finds the nodes), and per
// result only what the key draws of it.
struct SGridSceneInput
{
    SGridSceneKey key;
    SGridShape shape;
    // The nodes as stored, node (j, m) at j * c + m; when empty, those of `geometry`.
    std::vector<Vec3<double>> nodes;
    std::shared_ptr<const Tarvex::Data::CDisplacementGrid> geometry;
    // Per result, in node order (a node past the results shows 0 at the origin, as the
    // deflected drawing always placed it): the shown value (contoured), and where the
    // deflected drawing puts it, scaled (deflected).
    std::vector<double> values;
    std::vector<Vec3<double>> moved;
    std::vector<double> levels; // the contour levels, when contoured
    double interval = 0.0;
    // Whether a node may be drawn (outside the excavations of the stage); every node when empty.
    // It runs on the worker, so it must read nothing that the window's thread changes.
    std::function<bool(const Vec3<double>&)> drawable;
};

// Copies what the arrays of `grid` need at `key.stage`: its geometry always, what its results
// show when the key shows contours or the deflected mesh.
SGridSceneInput GridSceneInput(const Tarvex::Data::CDisplacementGrid& grid, const SGridSceneKey& key);

// The grid as the screen can show it, when it has more cells along a side than the key's
// screenCells: its nodes and values sampled at that many cells, so that no cell drawn is
// smaller than half a pixel. The nodes stay on the grid's plane (a grid is a parallelogram, so
// sampling between nodes is exact) and the values are interpolated between the four nodes
// around, so the outlines (at that size a solid fill) and the contour bands make the same
// picture at screen resolution. Nothing when every cell is drawn as it is, and never for node
// marks or the deflected mesh, which show each node where it is.
std::optional<SGridSceneInput> AtScreenResolution(const SGridSceneInput& input);

// Makes the arrays, in `threads` parts at once (0: one per core). Nothing when `cancel` is set
// before the end. `progress` hears the share done, 0 to 100.
std::optional<SGridScene> BuildGridScene(const SGridSceneInput& input, unsigned threads = 0,
                                         const std::atomic<bool>* cancel = nullptr,
                                         const std::function<void(int)>& progress = {});

// Splits `vertices` into runs of at most `most` vertices that end on whole primitives of
// `primitiveSize` vertices: (first, count) each. OpenGL takes a big array run by run.
std::vector<std::pair<std::size_t, std::size_t>> VertexRuns(std::size_t vertices, int primitiveSize,
                                                            std::size_t most);

// Which grids' arrays the view has, wants and waits for. The view asks for the arrays of its
// present key before it draws a grid; a build that arrives for any other key is stale (the
// model, the stage, the result type or a setting changed meanwhile) and is dropped.
class CGridSceneKeeper
{
public:
    // The view records its picture again: it wants only what it asks for from now on.
    void Unwant();
    // The view is about to draw the grid of `key.grid` from `key`. True when arrays must be made
    // for it: none are kept for that key and none are being made.
    bool Want(const SGridSceneKey& key);
    // The arrays kept for `key`, or null.
    const SGridScene* Kept(const SGridSceneKey& key) const;
    SGridScene* Kept(const SGridSceneKey& key);
    // What is kept for the grid of `key` when it differs from `key` only in the cells the screen
    // asks for (the view was zoomed or turned): the same picture at the former size, drawn
    // while the new size is made. Null otherwise.
    const SGridScene* Standing(const SGridSceneKey& key) const;
    // A build arrives: kept (true) when it is what the view wants now of its grid; otherwise
    // dropped. It replaces what was kept for that grid.
    bool Offer(SGridScene&& built);
    // A build ended without arrays (cancelled): it may be asked for again.
    void Abandon(int grid);
    // A build failed: its key is not asked for again (it would fail again), and the view says
    // why until it wants another key of that grid.
    void Fail(int grid, std::string reason);
    // Why the arrays the view wants of `grid` could not be made; null when they did not fail.
    const std::string* Failure(int grid) const;
    // Some grid is wanted whose arrays are not kept yet and have not failed.
    bool Pending() const;

private:
    struct SEntry
    {
        std::optional<SGridSceneKey> wanted;
        std::optional<SGridSceneKey> asked;
        std::optional<SGridScene> kept;
        std::optional<SGridSceneKey> failed;
        std::string failure;
    };
    std::map<int, SEntry> m_grids;
};

} // namespace Vistane
