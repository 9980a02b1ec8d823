/*
 * Works out the plan geometry of the model's entities and tells which of them lie under a point.
 * CollectPieces reads the model and reduces each entity to straight pieces, using LinePiece or
 * PolylinePieces where only a stretch of a line counts. CPlanHitRegions::Build scales those pieces
 * into hit regions, which Hits then searches, so it has to run again when the pieces or the scale
 * change. Entities keep their place in these lists: slot i stands for number i + 1. The remaining
 * functions stand alone and compute outlines, sleeper ticks and crosses along a line.
 */
#include "groundel/core/plan/PlanEntities.h"

#include "groundelcal/model/GroundelData.h"

#include <cmath>
#include <cstdint>

namespace Groundel::Plan
{

// h is half the width. The corners run right of A, left of A, left of B, right of B as seen from A
// to B, so they can be joined in order. A (0, 0), B (10, 0) and h = 2 give (0, -2), (0, 2), (10,
// 2), (10, -2).
std::array<Vec3<double>, 4> CentreLineOutline(double ax, double ay, double bx, double by, double h)
{
    const double theta = std::atan2(by - ay, bx - ax);
    const double u = h * std::sin(theta), v = h * std::cos(theta);
    return {Vec3<double>{ax + u, ay - v, 0}, Vec3<double>{ax - u, ay + v, 0}, Vec3<double>{bx - u, by + v, 0},
            Vec3<double>{bx + u, by - v, 0}};
}

// from and to are distances from s in plan and are not clamped, so values outside the line extend
// it in the same direction. From (0, 0) to (3, 4) the length is 5, and distance 1 gives (0.6,
// 0.8).
std::optional<SPiece> LinePiece(const Vec3<double>& s, const Vec3<double>& e, double from, double to)
{
    const double len = std::hypot(e.x - s.x, e.y - s.y);
    // A line without length has no direction to measure along; the negated test also stops NaN.
    if (!(len > 0.0) || !std::isfinite(len))
    {
        return std::nullopt;
    }
    const auto at = [&](double d) {
        return Vec3<double>{s.x + d / len * (e.x - s.x), s.y + d / len * (e.y - s.y), 0};
    };
    return SPiece{at(from), at(to)};
}

// Walks the segments with d and t as the chainages of each one's start and end, keeping the part
// between s and e. Two segments of 10 with s = 5 and e = 15 give one piece over 5 to 10 and one
// over 10 to 15. Limits beyond the polyline simply end at its first or last point.
std::vector<SPiece> PolylinePieces(const Tarvex::Data::CPolyline& pl, double s, double e)
{
    std::vector<SPiece> out;
    double d = 0.0;
    for (int j = 1; j <= pl.NumSegments(); ++j)
    {
        const Vec3<double>& a = pl.Point(j - 1);
        const Vec3<double>& b = pl.Point(j);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double t = d + len;
        if (d > e)
        {
            break;
        }
        if (s <= t)
        {
            Vec3<double> from = a, to = b;
            // Only the segment holding s or e is shortened; the others keep their vertices.
            if (s > d)
            {
                pl.PointAt(s, from);
            }
            if (e <= t)
            {
                pl.PointAt(e, to);
            }
            out.push_back({from, to});
        }
        d = t;
    }
    return out;
}

// Ticks stand 4.5 apart counted from `from`, and each reaches 1.5 to either side of the polyline.
// A span of zero can still give one tick, a negative one gives none.
std::vector<SPiece> SleeperTicks(const Tarvex::Data::CPolyline& pl, double from, double to)
{
    std::vector<SPiece> ticks;
    const double span = to - from;
    if (!(span >= 0.0) || !std::isfinite(span))
    {
        return ticks;
    }
    // A tick has a place only on the polyline (its length and the tolerance): chainages a file
    // puts far beyond it are not walked tick by tick.
    constexpr double kStep = 4.5, kTolerance = 0.002;
    // Skips whole steps before the polyline's start so that the spacing still counts from `from`.
    // With from = -10, to = 20 and length 12, first is 3 and last is 4, which puts ticks at 3.5
    // and 8.
    const double first = from < -kTolerance ? std::ceil((-kTolerance - from) / kStep) : 0.0;
    const double last = std::floor((std::min(to, pl.Len(false) + kTolerance) - from) / kStep);
    // Past 2^53 a count of ticks can no longer be stepped one by one.
    if (!(last >= first) || !(last < 9.0e15))
    {
        return ticks;
    }
    for (double k = first; k <= last; ++k)
    {
        const double ch = from + kStep * k;
        const Vec3<double> a = pl.GetPointOffsetFromPolyline(ch, 1.5, kTolerance);
        const Vec3<double> b = pl.GetPointOffsetFromPolyline(ch, -1.5, kTolerance);
        // A tick is kept only when both of its ends have a finite x.
        if (std::isfinite(a.x) && std::isfinite(b.x))
        {
            ticks.push_back({a, b});
        }
    }
    return ticks;
}

// Example: from x = 0 to 3 with n = 10, the walk visits stations 0, 4, 7 and 10 and returns x = 0,
// 1, 2 and 3. A line without extent returns its single point.
std::vector<std::pair<int, int>> LineCrosses(int x1, int y1, int x2, int y2, int n)
{
    std::vector<std::pair<int, int>> out;
    if (n < 1)
    {
        return out;
    }
    // Station i of n sits at start + (end - start) * i / n, rounded toward zero. Stations
    // closer than one unit land on the same point and would draw the same cross again, so the
    // walk goes from one change of point to the next: at most |dx| + |dy| + 1 points, however
    // many stations a line read from a file has.
    using Wide = __int128;
    // Widened before subtracting, since the difference of two ints can exceed an int: -2000000000
    // to 2000000000 is 4000000000.
    const std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
    const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const auto offset = [n](std::int64_t d, std::int64_t i) { return static_cast<std::int64_t>(Wide{d} * i / n); };
    // The first station past i whose offset along a side of extent `a` differs from station i's.
    const auto nextChange = [n](std::int64_t a, std::int64_t i) -> std::int64_t
    {
        // This side never changes, so it answers with a station past the end and leaves the choice
        // to the other side.
        if (a == 0)
        {
            return std::int64_t{n} + 1;
        }
        // k is the next whole offset, and the station reaching it is k * n / a rounded up. For a =
        // 3, n = 10 and i = 0, k is 1 and the station is 4. Absolute extents are enough because
        // offset rounds toward zero for both signs.
        const Wide k = Wide{a} * i / n + 1;
        return static_cast<std::int64_t>((k * n + a - 1) / a);
    };
    for (std::int64_t i = 0; i <= n; i = std::min(nextChange(ax, i), nextChange(ay, i)))
    {
        out.emplace_back(static_cast<int>(x1 + offset(dx, i)), static_cast<int>(y1 + offset(dy, i)));
    }
    return out;
}

// Thins the crosses so that neighbours are at least minPixels apart on screen, always keeping the
// first and the last. With one pixel per unit and a minimum of 10, crosses at 0, 6, 12, 18, 24 and
// 30 become 0, 12 and 30.
std::vector<std::pair<int, int>> SeparateCrosses(const std::vector<std::pair<int, int>>& crosses,
                                                 double pixelsPerUnitX, double pixelsPerUnitY, double minPixels)
{
    if (crosses.size() <= 2)
    {
        return crosses;
    }
    const double least = minPixels * minPixels;
    const auto apart = [&](const std::pair<int, int>& a, const std::pair<int, int>& b)
    {
        const double dx = (static_cast<double>(b.first) - a.first) * pixelsPerUnitX;
        const double dy = (static_cast<double>(b.second) - a.second) * pixelsPerUnitY;
        return dx * dx + dy * dy >= least;
    };
    std::vector<std::pair<int, int>> kept{crosses.front()};
    const std::pair<int, int>& last = crosses.back();
    for (std::size_t i = 1; i + 1 < crosses.size(); ++i)
    {
        // The test against the last cross is needed because that one is added regardless; without
        // it, 24 in the example would stay and crowd 30.
        if (apart(kept.back(), crosses[i]) && apart(crosses[i], last))
        {
            kept.push_back(crosses[i]);
        }
    }
    kept.push_back(last);
    return kept;
}

namespace
{
std::vector<SPiece> Segments(const Tarvex::Data::CPolyline& pl)
{
    std::vector<SPiece> out;
    for (int j = 1; j <= pl.NumSegments(); ++j)
    {
        out.push_back({pl.Point(j - 1), pl.Point(j)});
    }
    return out;
}

bool PolylineExists(const GroundelData& d, int n)
{
    return n >= 1 && n <= d.NumPolylines();
}
} // namespace

// Every list is sized to its entity count first, and an entity that fails its checks leaves an
// empty slot. Skipping the slot instead would shift the numbers that Hits returns.
SPlanPieces CollectPieces(const GroundelData& d)
{
    SPlanPieces p;
    p.lines.resize(d.NumDisplacementLines());
    for (int n = 1; n <= d.NumDisplacementLines(); ++n)
    {
        const auto& line = d.GetDisplacementLine(n);
        p.lines[n - 1].push_back({line.GetStart(), line.GetEnd()});
    }
    p.displacementPolylines.resize(d.NumDisplacementPolylines());
    for (int n = 1; n <= d.NumDisplacementPolylines(); ++n)
    {
        const int pl = d.GetDisplacementPolyline(n).GetPolyline();
        if (PolylineExists(d, pl))
            p.displacementPolylines[n - 1] = Segments(d.GetPolyline(pl));
    }
    p.specificBuildings.resize(d.NumSpecificBuildings());
    for (int n = 1; n <= d.NumSpecificBuildings(); ++n)
    {
        // The validity check comes before the line is looked up, because the building's line
        // number is used as an index right after.
        if (!d.ValidSpecificBuilding(n))
            continue;
        const auto& b = d.GetSpecificBuilding(n);
        const auto& line = d.GetDisplacementLine(b.GetLine());
        if (auto piece = LinePiece(line.GetStart(), line.GetEnd(), b.GetLineStart(), b.GetLineEnd()))
            p.specificBuildings[n - 1].push_back(*piece);
    }
    p.specificUtilities.resize(d.NumSpecificUtilities());
    for (int n = 1; n <= d.NumSpecificUtilities(); ++n)
    {
        if (!d.ValidSpecificUtility(n))
            continue;
        const auto& u = d.GetSpecificUtility(n);
        // Any type other than DISPLACEMENT_LINE is read as a displacement polyline, which in turn
        // names the polyline holding the geometry.
        if (u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_LINE)
        {
            const auto& line = d.GetDisplacementLine(u.GetDisplacementLine());
            if (auto piece = LinePiece(line.GetStart(), line.GetEnd(), u.GetLineStart(), u.GetLineEnd()))
                p.specificUtilities[n - 1].push_back(*piece);
        }
        else
        {
            const int pl = d.GetDisplacementPolyline(u.GetDisplacementPolyline()).GetPolyline();
            if (PolylineExists(d, pl))
                p.specificUtilities[n - 1] = PolylinePieces(d.GetPolyline(pl), u.GetLineStart(), u.GetLineEnd());
        }
    }
    p.genericBuildings.resize(d.NumGenericBuildings());
    for (int n = 1; n <= d.NumGenericBuildings(); ++n)
    {
        const int pl = d.GetGenericBuilding(n).GetPolyline();
        if (d.ValidGenericBuilding(n) && PolylineExists(d, pl))
            p.genericBuildings[n - 1] = Segments(d.GetPolyline(pl));
    }
    p.genericUtilities.resize(d.NumGenericUtilities());
    for (int n = 1; n <= d.NumGenericUtilities(); ++n)
    {
        const int pl = d.GetGenericUtility(n).GetPolyline();
        if (d.ValidGenericUtility(n) && PolylineExists(d, pl))
            p.genericUtilities[n - 1] = Segments(d.GetPolyline(pl));
    }
    p.railTracks.resize(d.NumRailTracks());
    for (int n = 1; n <= d.NumRailTracks(); ++n)
    {
        const auto& t = d.GetRailTrack(n);
        // Only the track's own chainages: a click beside the polyline outside them is no track.
        if (d.ValidRailTrack(n, false) && PolylineExists(d, t.GetPolyline()))
            p.railTracks[n - 1] = PolylinePieces(d.GetPolyline(t.GetPolyline()), t.GetPolylineStart(),
                                                 t.GetPolylineEnd());
    }
    return p;
}

void CPlanHitRegions::Clear()
{
    for (auto& k : m_kinds)
        k.clear();
    m_lineRegionsValid = false;
}

// Hit pieces are stored multiplied by f and by xs or ys, so the point given to Hits must be in the
// same scaled coordinates.
void CPlanHitRegions::Build(const SPlanPieces& pieces, double f, double xs, double ys)
{
    Clear();
    const auto make = [&](const std::vector<std::vector<SPiece>>& in, std::vector<std::vector<SHitPiece>>& out) {
        out.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            for (const SPiece& piece : in[i])
                out[i].push_back(MakeHitPiece(piece.first.x * f * xs, piece.first.y * f * ys,
                                              piece.second.x * f * xs, piece.second.y * f * ys));
    };
    make(pieces.lines, m_kinds[kPickLine]);
    make(pieces.displacementPolylines, m_kinds[kPickDisplacementPolyline]);
    make(pieces.specificBuildings, m_kinds[kPickSpecificBuilding]);
    make(pieces.genericBuildings, m_kinds[kPickGenericBuilding]);
    make(pieces.specificUtilities, m_kinds[kPickSpecificUtility]);
    make(pieces.genericUtilities, m_kinds[kPickGenericUtility]);
    make(pieces.railTracks, m_kinds[kPickRailTrack]);
    // Set last, once all seven kinds are filled; Clear resets it.
    m_lineRegionsValid = true;
}

// A kind outside the container makes at() throw, and a negative one does too, as it turns into a
// huge index. Hits returns an empty list for kinds outside 1 to 7 instead.
const std::vector<std::vector<SHitPiece>>& CPlanHitRegions::Kind(int kind) const
{
    return m_kinds.at(static_cast<std::size_t>(kind));
}

// Returns the 1-based numbers of all entities under the point in ascending order, so overlapping
// entities are all reported and the caller chooses.
std::vector<int> CPlanHitRegions::Hits(int kind, double x, double y) const
{
    std::vector<int> out;
    if (kind < 1 || kind > 7)
        return out;
    const auto& records = m_kinds[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        if (IsOnAnyPiece(records[i], x, y))
            out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

} // namespace Groundel::Plan
