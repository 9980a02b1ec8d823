#pragma once

// Where the plan draws the model's entities, in model coordinates (SI): the outline of a tunnel
// or mine, the piece of a line a building or utility covers, the pieces and sleeper ticks of a
// rail track; and the hit regions built from the same pieces.

#include "groundel/core/plan/PlanPicking.h"
#include "tvdata/geometry/Vec.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CPolyline;
}

namespace Groundel::Plan
{

using SPiece = std::pair<Vec3<double>, Vec3<double>>;

// The rectangle of width 2h round the centre line from a to b.
std::array<Vec3<double>, 4> CentreLineOutline(double ax, double ay, double bx, double by, double h);

// The piece of the line from `start` to `end` between two distances along it; none for a line
// of no length in plan.
std::optional<SPiece> LinePiece(const Vec3<double>& start, const Vec3<double>& end, double from, double to);

// The pieces of a polyline between two chainages, segment by segment.
std::vector<SPiece> PolylinePieces(const Tarvex::Data::CPolyline& polyline, double from, double to);

// Sleeper ticks of a rail track: every 4.5 m from the start chainage, 1.5 m to either side.
std::vector<SPiece> SleeperTicks(const Tarvex::Data::CPolyline& polyline, double from, double to);

// The cross positions of a displacement line of n intervals (logical units, integer steps),
// each point once: stations that land on one point draw one cross.
std::vector<std::pair<int, int>> LineCrosses(int x1, int y1, int x2, int y2, int n);

// Of a line's crosses in order along it, those a viewer tells apart: each kept cross stands at
// least `minPixels` from the one kept before it, measured on a device of `pixelsPerUnitX` and
// `pixelsPerUnitY` device pixels per logical unit. The ends of the line always keep theirs;
// a cross closer than that to the end one gives way to it.
std::vector<std::pair<int, int>> SeparateCrosses(const std::vector<std::pair<int, int>>& crosses,
                                                 double pixelsPerUnitX, double pixelsPerUnitY, double minPixels);

// The pieces each kind is drawn with, one list per record (empty for a record not drawn).
struct SPlanPieces
{
    std::vector<std::vector<SPiece>> lines, displacementPolylines, specificBuildings, specificUtilities,
        genericBuildings, genericUtilities, railTracks;
};
SPlanPieces CollectPieces(const GroundelData& data);

// The hit regions of one paint, in logical units.
class CPlanHitRegions
{
public:
    // Pieces scaled by `factor` and the plot scales.
    void Build(const SPlanPieces& pieces, double factor, double xScale, double yScale);
    void Clear();
    // 1-based records of a kind whose pieces lie under the point.
    std::vector<int> Hits(int kind, double x, double y) const;
    bool LineRegionsValid() const { return m_lineRegionsValid; }
    const std::vector<std::vector<SHitPiece>>& Kind(int kind) const;

private:
    std::array<std::vector<std::vector<SHitPiece>>, 8> m_kinds;
    bool m_lineRegionsValid = false;
};

} // namespace Groundel::Plan
