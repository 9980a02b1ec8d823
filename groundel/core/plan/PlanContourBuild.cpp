/*
 * Copies a displacement grid's results out of the model, traces contour pieces from the copy on
 * several threads, and paints finished pieces into small RGB pictures. ContourInputFrame has to
 * come first; CopyContourResults then extends its arrays from wherever they end, and BuildContours
 * reads the copy without touching the model. Parallel parts write only to their own index range or
 * their own SPart, and the parts are joined in order, so the thread count does not affect the
 * result. BandPicture and LinePicture read a build through a device mapping, while TraceCellByCell
 * makes a build straight from the model on one thread.
 */
#include "groundel/core/plan/PlanContourBuild.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/geometry/Contour.h"
#include "tvdata/model/Spectrum.h"
#include "vistane/core/view/ParallelParts.h"

#include <algorithm>
#include <cmath>

namespace Groundel::Plan
{

using Vistane::ForEachPart;

// Leaves the three result arrays empty with capacity only, because CopyContourResults takes their
// size as its progress. traceCells keeps its default of true, so a caller that wants only the
// range has to clear it before building.
SContourInput ContourInputFrame(const GroundelData& d, const SContourKey& key)
{
    SContourInput in;
    in.key = key;
    const auto& g = d.GetDisplacementGrid(key.grid);
    in.frame = FrameOf(g);
    // Only the room: the pages are touched by the parts that fill them.
    const auto count = static_cast<std::size_t>(std::max(g.NumResults(key.stage), 0));
    in.points.reserve(count);
    in.values.reserve(count);
    in.present.reserve(count);
    // Excavations are numbered from 1 up to and including the count. They are stored by value so
    // that the later point tests need no model.
    for (int i = 1; i <= d.NumPolygonalExcavations(); ++i)
        if (d.IsPolygonalExcavationInStage(i, key.stage))
            in.polygonal.push_back(d.GetPolygonalExcavation(i));
    for (int i = 1; i <= d.NumCircularExcavations(); ++i)
        if (d.IsCircularExcavationInStage(i, key.stage))
            in.circular.push_back(d.GetCircularExcavation(i));
    return in;
}

// A negative count from the grid becomes 0, so the result can serve as a size or a loop bound.
int ContourResultCount(const GroundelData& d, const SContourKey& key)
{
    return std::max(d.GetDisplacementGrid(key.grid).NumResults(key.stage), 0);
}

// Resumes at the current size of in.points, so repeated calls walk through the results without a
// separate cursor. With 40000 results and most = 15000, successive calls return 15000, 30000 and
// 40000, and a further call copies nothing and returns 40000 again.
int CopyContourResults(const GroundelData& d, SContourInput& in, int most, unsigned threads)
{
    const auto& g = d.GetDisplacementGrid(in.key.grid);
    const int count = ContourResultCount(d, in.key);
    const int begin = static_cast<int>(in.points.size());
    const int end = most < 0 ? count : std::min(count, begin + most);
    if (end <= begin)
        return begin;
    // All three arrays grow together and before the parts start: the parts write by index, and a
    // resize while they run could move the storage under them. New entries start as zeros.
    in.points.resize(static_cast<std::size_t>(end));
    in.values.resize(static_cast<std::size_t>(end));
    in.present.resize(static_cast<std::size_t>(end));
    // The part count is rounded up so that a short tail gets its own part: 40000 results make 3
    // parts, the last covering offsets 32768 to 39999.
    constexpr int kPerPart = 16384;
    ForEachPart((end - begin + kPerPart - 1) / kPerPart, threads,
                [&](int part)
                {
                    const int first = begin + part * kPerPart;
                    const int last = std::min(end, first + kPerPart);
                    for (int k = first; k < last; ++k)
                    {
                        // A skipped index keeps the zeros from the resize, including present = 0,
                        // so the later entries still line up with their grid index.
                        if (!g.HasResultAtIndex(in.key.stage, k))
                            continue;
                        const auto& r = g.GetResultFromIndex(in.key.stage, k);
                        const auto i = static_cast<std::size_t>(k);
                        in.points[i] = r.GetPoint();
                        // The type and the displacement factor are applied during the copy, so
                        // changing either calls for a new copy and not just a new build.
                        in.values[i] = ResultValue(r, in.key.type, in.key.displacementFactor);
                        in.present[i] = 1;
                    }
                });
    return end;
}

SContourInput ContourInput(const GroundelData& d, const SContourKey& key)
{
    SContourInput in = ContourInputFrame(d, key);
    CopyContourResults(d, in, -1, 0);
    return in;
}

namespace
{

// Stops at the first excavation that contains the point, trying the polygonal ones first; with
// both lists empty the answer is false.
bool InAnyExcavation(const SContourInput& in, const Vec3<double>& p)
{
    const auto inside = [&p](const auto& e) { return e.IsPointInExcavation(p); };
    return std::any_of(in.polygonal.begin(), in.polygonal.end(), inside) ||
           std::any_of(in.circular.begin(), in.circular.end(), inside);
}

// What one part of the cells gave, with indices local to the part.
struct SPart
{
    std::vector<SContourCell> cells;
    std::vector<SContourPiece> pieces;
    std::vector<Vec3<double>> points;
    // Set once a cell passes the hole and edge tests, even if it then yields no piece; the merge
    // uses it to decide whether the drawn levels are widened.
    bool traced = false;
};

} // namespace

// There are four outcomes: nullopt when cancelled, a build with ranged false when the values give
// no range, a build with range and plan but no cells when there is nothing to trace, and the full
// build.
std::optional<SContourBuild> BuildContours(const SContourInput& in, unsigned threads,
                                           const std::atomic<bool>* cancel, const std::function<void(int)>& progress)
{
    // Relaxed order is enough because the flag only asks the work to stop and publishes no other
    // data. A null pointer means the build cannot be cancelled.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    SContourBuild build;
    build.key = in.key;
    const int count = static_cast<int>(in.points.size());

    // Each point is tested against the excavations once for the range (stored coordinates)
    // and once for the cells (single precision, as the cells have always been tested).
    std::vector<char> hole(in.points.size()), holeSingle(in.points.size());
    constexpr int kPointsPerPart = 16384;
    const int pointParts = (count + kPointsPerPart - 1) / kPointsPerPart;
    const bool excavations = !in.polygonal.empty() || !in.circular.empty();
    if (excavations)
    {
        ForEachPart(pointParts, threads,
                    [&](int part)
                    {
                        if (cancelled())
                            return;
                        const int end = std::min(count, (part + 1) * kPointsPerPart);
                        for (int k = part * kPointsPerPart; k < end; ++k)
                        {
                            const auto i = static_cast<std::size_t>(k);
                            const Vec3<double>& p = in.points[i];
                            // The flags are chars, not vector<bool>, so parts can write
                            // neighbouring entries at the same time without sharing a packed word.
                            hole[i] = in.present[i] && InAnyExcavation(in, p);
                            const Vec3<double> single{static_cast<float>(p.x), static_cast<float>(p.y),
                                                      static_cast<float>(p.z)};
                            // Rounding to float can move a point across an excavation's edge, so
                            // this flag may differ from the one above. The range uses the first
                            // and the cells use this one; swapping them would change which cells
                            // are drawn.
                            holeSingle[i] = InAnyExcavation(in, single);
                        }
                    });
        // Parts that saw the flag left their entries at 0, so going on would treat excavated
        // points as open ground.
        if (cancelled())
            return std::nullopt;
    }

    // Compacted list for the range only: missing results and points inside excavations are left
    // out, so its indices no longer match the grid.
    std::vector<double> values;
    values.reserve(in.values.size());
    for (std::size_t k = 0; k < in.values.size(); ++k)
        if (in.present[k] && !hole[k])
            values.push_back(in.values[k]);
    if (!ComputeContourRange(values, in.key.storedInterval, build.range))
        return build;
    build.ranged = true;
    build.plan = PlanLevels(build.range);
    // A reference, so the widening of lowest and highest at the end lands in the returned build.
    SContourPlan& plan = build.plan;
    // Written as a negated comparison so that a NaN interval also stops here. The build still
    // carries its range and plan.
    if (!in.traceCells || plan.levels <= 0 || !(plan.interval > 0.0))
        return build;

    // The levels and their colours are the same for every cell.
    std::vector<double> levels;
    std::vector<std::uint32_t> colours;
    for (const SBand& band : PlanBands(plan))
    {
        levels.push_back(band.lower);
        colours.push_back(band.colour);
    }

    const SGridFrame& f = in.frame;
    // Cell m reads points m, m + 1, m + f.e and m + f.e + 1, so the last usable base is count -
    // f.e - 2. With count 12 and f.e 4 there are 7 bases, and base 6 reads 6, 7, 10 and 11.
    const int cellCount = std::max(0, count - f.e - 1);
    constexpr int kCellsPerPart = 4096;
    const int parts = (cellCount + kCellsPerPart - 1) / kCellsPerPart;
    // One slot per part, allocated up front, lets the parts collect their output without a lock.
    std::vector<SPart> results(static_cast<std::size_t>(parts));
    Vistane::CPartProgress told(parts, progress);
    const auto point = [&](int k) { return in.points[static_cast<std::size_t>(k)]; };
    const auto value = [&](int k) { return in.values[static_cast<std::size_t>(k)]; };
    const bool fill = in.key.fill;
    ForEachPart(parts, threads,
                [&](int part)
                {
                    // Checked once per part: a part already running finishes its cells, and one
                    // that starts after the cancel leaves its slot empty and reports no progress.
                    if (cancelled())
                        return;
                    SPart& out = results[static_cast<std::size_t>(part)];
                    std::vector<Tarvex::Data::ContourPolygon> traced;
                    const int end = std::min(cellCount, (part + 1) * kCellsPerPart);
                    for (int m = part * kCellsPerPart; m < end; ++m)
                    {
                        const auto um = static_cast<std::size_t>(m), ue = static_cast<std::size_t>(f.e);
                        // One corner in an excavation is enough to drop the whole cell.
                        if (holeSingle[um] || holeSingle[um + 1] || holeSingle[um + ue] || holeSingle[um + ue + 1] ||
                            IsEdgeBase(f, in.points[um]))
                            continue;
                        const SCell cell = BuildCell(f, m, in.key.lengthFactor, point, value);
                        out.traced = true;
                        // The cell is split into four triangles that meet at the midpoint of
                        // corners 0 and 2, whose value is the mean of the four corners: values 1,
                        // 2, 3 and 6 give 3 there.
                        const Vec3<double> centre{(cell.p[0].x + cell.p[2].x) / 2, (cell.p[0].y + cell.p[2].y) / 2, 0};
                        const double qc = (cell.q[0] + cell.q[1] + cell.q[2] + cell.q[3]) / 4;
                        SContourCell box{cell.p[0].x, cell.p[2].y, cell.p[2].x, cell.p[0].y,
                                         static_cast<std::uint32_t>(out.pieces.size()), 0};
                        // Levels run outside and triangles inside, so a cell's pieces are stored
                        // level by level. The order matters because later pieces overwrite earlier
                        // ones in the pictures.
                        for (std::size_t s = 0; s < levels.size(); ++s)
                        {
                            for (int k = 0; k < 4; ++k)
                            {
                                const Vec3<double> tri[3] = {cell.p[k], cell.p[(k + 1) % 4], centre};
                                const double q[3] = {cell.q[k], cell.q[(k + 1) % 4], qc};
                                traced.clear();
                                Tarvex::Data::GeoContourTriangle(traced, tri, q, levels[s], plan.interval, fill);
                                for (const auto& piece : traced)
                                {
                                    // An area needs three points and a line two; anything shorter
                                    // cannot be drawn.
                                    if (fill ? piece.size() < 3 : piece.size() < 2)
                                        continue;
                                    // The start index is taken before the piece's points are
                                    // appended, so it names the first of them.
                                    out.pieces.push_back({static_cast<std::uint32_t>(out.points.size()),
                                                          static_cast<std::uint32_t>(piece.size()), colours[s],
                                                          levels[s]});
                                    out.points.insert(out.points.end(), piece.begin(), piece.end());
                                }
                            }
                        }
                        // endPiece is one past the last piece, so an equal firstPiece means the
                        // cell gave nothing and is not kept.
                        box.endPiece = static_cast<std::uint32_t>(out.pieces.size());
                        if (box.endPiece > box.firstPiece)
                            out.cells.push_back(box);
                    }
                    told.PartDone();
                });
    // Some slots may be empty after a cancel, so a partial result is dropped here. A cancel that
    // arrives later is not noticed and the merge completes.
    if (cancelled())
        return std::nullopt;

    bool traced = false;
    std::size_t pieceTotal = 0, pointTotal = 0, cellTotal = 0;
    for (const SPart& p : results)
    {
        traced = traced || p.traced;
        pieceTotal += p.pieces.size();
        pointTotal += p.points.size();
        cellTotal += p.cells.size();
    }
    build.cells.reserve(cellTotal);
    build.pieces.reserve(pieceTotal);
    build.points.reserve(pointTotal);
    for (SPart& p : results)
    {
        // Both bases are read before anything of this part is appended, and they turn local
        // indices into global ones. If earlier parts gave 10 pieces, a cell with local pieces 0 to
        // 3 becomes 10 to 13.
        const auto pieceBase = static_cast<std::uint32_t>(build.pieces.size());
        const auto pointBase = static_cast<std::uint32_t>(build.points.size());
        for (SContourCell c : p.cells)
        {
            c.firstPiece += pieceBase;
            c.endPiece += pieceBase;
            build.cells.push_back(c);
        }
        for (SContourPiece piece : p.pieces)
        {
            piece.first += pointBase;
            build.pieces.push_back(piece);
        }
        build.points.insert(build.points.end(), p.points.begin(), p.points.end());
        // Drops the part's buffers as soon as they are merged, so the copies do not all stay in
        // memory until the end.
        p = SPart();
    }
    // Every traced cell widens the drawn levels by all of them.
    if (traced)
        for (double level : levels)
        {
            plan.lowest = std::min(plan.lowest, static_cast<float>(level));
            plan.highest = std::max(plan.highest, static_cast<float>(level));
        }
    return build;
}

// Repeats the filters of BuildContours against the live model, so the model has to stay unchanged
// during the whole call. It has no cancel and no early return when the range fails.
SContourBuild TraceCellByCell(const GroundelData& d, const SContourKey& key)
{
    SContourBuild out;
    out.key = key;
    const auto& g = d.GetDisplacementGrid(key.grid);
    std::vector<double> values;
    for (int k = 0; k < g.NumResults(key.stage); ++k)
        if (g.HasResultAtIndex(key.stage, k) &&
            !d.IsPointInAnyExcavation(g.GetResultFromIndex(key.stage, k).GetPoint(), key.stage))
            values.push_back(ResultValue(g.GetResultFromIndex(key.stage, k), key.type, key.displacementFactor));
    out.ranged = ComputeContourRange(values, key.storedInterval, out.range);
    out.plan = PlanLevels(out.range);
    const SGridFrame f = FrameOf(g);
    const auto point = [&](int k) { return g.GetResultFromIndex(key.stage, k).GetPoint(); };
    const auto value = [&](int k)
    { return ResultValue(g.GetResultFromIndex(key.stage, k), key.type, key.displacementFactor); };
    for (int m = 0; m < g.NumResults(key.stage) - f.e - 1; ++m)
    {
        bool hole = false;
        // The corners are narrowed to float before the test, matching holeSingle in BuildContours,
        // while the range above uses the stored coordinates.
        for (int k : {m, m + 1, m + f.e, m + f.e + 1})
        {
            const auto p = point(k);
            hole = hole || d.IsPointInAnyExcavation({static_cast<float>(p.x), static_cast<float>(p.y),
                                                     static_cast<float>(p.z)},
                                                    key.stage);
        }
        if (hole || IsEdgeBase(f, point(m)))
            continue;
        const SCell cell = BuildCell(f, m, key.lengthFactor, point, value);
        SContourCell box{cell.p[0].x, cell.p[2].y, cell.p[2].x, cell.p[0].y,
                         static_cast<std::uint32_t>(out.pieces.size()), 0};
        // TraceCell does the splitting and levels for the cell; its pieces are stored in the order
        // it returns them.
        for (const STraced& t : TraceCell(cell, out.plan, key.fill))
        {
            out.pieces.push_back({static_cast<std::uint32_t>(out.points.size()),
                                  static_cast<std::uint32_t>(t.points.size()), t.colour, t.level});
            out.points.insert(out.points.end(), t.points.begin(), t.points.end());
        }
        box.endPiece = static_cast<std::uint32_t>(out.pieces.size());
        if (box.endPiece > box.firstPiece)
            out.cells.push_back(box);
    }
    return out;
}

namespace
{
// A white picture of the size asked for; an empty one when either side is not positive.
SBandPicture WhitePicture(int width, int height)
{
    SBandPicture picture;
    if (width <= 0 || height <= 0)
        return picture;
    picture.width = width;
    picture.height = height;
    // The product is formed in size_t because it can exceed an int: 40000 by 30000 pixels need 3.6
    // billion bytes.
    picture.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
    return picture;
}
} // namespace

SBandPicture BandPicture(const SContourBuild& built, const SDeviceMapping& map, int left, int top, int width,
                         int height)
{
    SBandPicture picture = WhitePicture(width, height);
    if (picture.rgb.empty())
        return picture;
    std::vector<double> xs, ys;
    // The first and last pixel centres within [from, to] of one axis; none when first > last.
    const auto centres = [](double from, double to, int size)
    {
        // Pixel i has its centre at i + 0.5. The span 2.2 to 4.7 gives pixels 2 to 4, while 2.6 to
        // 3.4 gives first 3 and last 2, meaning none. Taking min and max first allows for a
        // mapping that flips the axis.
        return std::pair{std::max(0, static_cast<int>(std::ceil(std::min(from, to) - 0.5))),
                         std::min(size - 1, static_cast<int>(std::floor(std::max(from, to) - 0.5)))};
    };
    for (const SContourCell& cell : built.cells)
    {
        // Most cells of a grid finer than the screen hold no pixel centre at all.
        const auto [cx0, cx1] =
            centres(cell.left * map.ax + map.bx - left, cell.right * map.ax + map.bx - left, width);
        const auto [cy0, cy1] =
            centres(cell.top * map.ay + map.by - top, cell.bottom * map.ay + map.by - top, height);
        if (cx0 > cx1 || cy0 > cy1)
            continue;
        for (std::uint32_t i = cell.firstPiece; i < cell.endPiece && i < built.pieces.size(); ++i)
        {
            const SContourPiece& piece = built.pieces[i];
            // Skips pieces that enclose no area, such as those of a line build, and ones whose
            // points would run past the list.
            if (piece.count < 3 || std::size_t{piece.first} + piece.count > built.points.size())
                continue;
            xs.clear();
            ys.clear();
            double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
            for (std::uint32_t k = 0; k < piece.count; ++k)
            {
                const Vec3<double>& p = built.points[piece.first + k];
                xs.push_back(p.x * map.ax + map.bx - left);
                ys.push_back(p.y * map.ay + map.by - top);
                x0 = std::min(x0, xs.back()), x1 = std::max(x1, xs.back());
                y0 = std::min(y0, ys.back()), y1 = std::max(y1, ys.back());
            }
            // The pixel centres inside the box: none for most pieces of a fine grid.
            const int px0 = std::max(0, static_cast<int>(std::ceil(x0 - 0.5)));
            const int px1 = std::min(width - 1, static_cast<int>(std::floor(x1 - 0.5)));
            const int py0 = std::max(0, static_cast<int>(std::ceil(y0 - 0.5)));
            const int py1 = std::min(height - 1, static_cast<int>(std::floor(y1 - 0.5)));
            if (px0 > px1 || py0 > py1)
                continue;
            // The pieces are convex (a cell cut by two levels): a centre is inside when it is on
            // one side of every edge, either way round.
            double turn = 0.0;
            for (std::size_t k = 0; k < xs.size(); ++k)
            {
                const std::size_t n = (k + 1) % xs.size();
                // Adds up twice the signed area, whose sign tells which way round the points run.
                // The square (0,0), (4,0), (4,4), (0,4) gives 32; a piece squashed to a line gives
                // 0 and is skipped.
                turn += xs[k] * ys[n] - xs[n] * ys[k];
            }
            if (turn == 0.0)
                continue;
            const double sense = turn > 0.0 ? 1.0 : -1.0;
            std::uint8_t r = piece.colour & 0xFF, g = (piece.colour >> 8) & 0xFF, b = (piece.colour >> 16) & 0xFF;
            // Pure white stands for no band in the picture, so a white piece gives up one step of
            // blue. The colour holds red in its lowest byte, then green, then blue.
            if (r == 255 && g == 255 && b == 255)
                b = 254;
            for (int py = py0; py <= py1; ++py)
                for (int px = px0; px <= px1; ++px)
                {
                    const double cx = px + 0.5, cy = py + 0.5;
                    bool inside = true;
                    for (std::size_t k = 0; k < xs.size() && inside; ++k)
                    {
                        const std::size_t n = (k + 1) % xs.size();
                        // The cross product is multiplied by the sense so that inside is never
                        // negative. Zero counts as inside, so a centre exactly on an edge shared
                        // by two pieces is not left white; the later piece takes it.
                        inside = sense * ((xs[n] - xs[k]) * (cy - ys[k]) - (ys[n] - ys[k]) * (cx - xs[k])) >= 0.0;
                    }
                    if (!inside)
                        continue;
                    std::uint8_t* out = picture.rgb.data() + (static_cast<std::size_t>(py) * width + px) * 3;
                    out[0] = r, out[1] = g, out[2] = b;
                }
        }
    }
    return picture;
}

SBandPicture LinePicture(const SContourBuild& built, const SDeviceMapping& map, int left, int top, int width,
                         int height)
{
    SBandPicture picture = WhitePicture(width, height);
    if (picture.rgb.empty())
        return picture;
    const auto plot = [&](double x, double y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // The negated test also rejects NaN. It comes before the casts, so they only see values
        // inside the picture, where truncation gives the pixel's column and row.
        if (!(x >= 0.0 && y >= 0.0 && x < width && y < height))
            return;
        std::uint8_t* out =
            picture.rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        out[0] = r, out[1] = g, out[2] = b;
    };
    for (const SContourCell& cell : built.cells)
    {
        const double cx0 = cell.left * map.ax + map.bx - left, cx1 = cell.right * map.ax + map.bx - left;
        const double cy0 = cell.top * map.ay + map.by - top, cy1 = cell.bottom * map.ay + map.by - top;
        // Compares the cell's extent with the picture instead of looking for pixel centres as
        // BandPicture does, because a line marks a pixel even when it misses the centre.
        if (std::max(cx0, cx1) < 0.0 || std::min(cx0, cx1) >= width || std::max(cy0, cy1) < 0.0 ||
            std::min(cy0, cy1) >= height)
            continue;
        for (std::uint32_t i = cell.firstPiece; i < cell.endPiece && i < built.pieces.size(); ++i)
        {
            const SContourPiece& piece = built.pieces[i];
            if (piece.count < 2 || std::size_t{piece.first} + piece.count > built.points.size())
                continue;
            // Only the first two points are drawn, so each piece is treated as a single segment.
            const Vec3<double>& a = built.points[piece.first];
            const Vec3<double>& b = built.points[piece.first + 1];
            const double ax = a.x * map.ax + map.bx - left, ay = a.y * map.ay + map.by - top;
            const double bx = b.x * map.ax + map.bx - left, by = b.y * map.ay + map.by - top;
            // Infinite or NaN ends would make the step count below meaningless and its cast to int
            // undefined.
            if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
                continue;
            std::uint8_t r = piece.colour & 0xFF, g = (piece.colour >> 8) & 0xFF, bl = (piece.colour >> 16) & 0xFF;
            if (r == 255 && g == 255 && bl == 255)
                bl = 254;
            // A step of at most a pixel along the piece marks every pixel it crosses; a cell's
            // piece spans a pixel or two, more only where the picture is not the way to draw.
            const double span = std::max(std::fabs(bx - ax), std::fabs(by - ay));
            // The longer axis sets the steps: from (1.2, 2.0) to (4.0, 2.5) the span is 2.8, so 3
            // steps plot four points in columns 1, 2, 3 and 4. The cap bounds the loop for very
            // long segments; a 100 by 50 picture allows at most 600 steps.
            const int steps = static_cast<int>(std::min(std::ceil(span), 4.0 * (width + height)));
            for (int k = 0; k <= steps; ++k)
            {
                // Two equal ends give zero steps, and this avoids dividing by zero while still
                // plotting one pixel.
                const double t = steps == 0 ? 0.0 : static_cast<double>(k) / steps;
                plot(ax + (bx - ax) * t, ay + (by - ay) * t, r, g, bl);
            }
        }
    }
    return picture;
}

} // namespace Groundel::Plan
