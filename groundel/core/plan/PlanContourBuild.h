#pragma once

// The contours of a displacement grid traced ahead of the paint. A grid of a million points
// takes seconds to trace, so the view copies what the tracing reads (the points, their
// values and the excavations of the stage) on its own thread and traces the copy elsewhere;
// the paint then only draws the pieces kept here, as long as nothing they came from changes.

#include "groundel/core/plan/PlanContours.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class GroundelData;

namespace Groundel::Plan
{

// Everything a build depends on: a change of any of these calls for a new build.
struct SContourKey
{
    std::uint64_t modelChange = 0; // the view counts the document's changes
    int grid = 0;                  // 1-based
    int stage = 0;
    EResult type = EResult::None;
    double storedInterval = 0.0;
    double lengthFactor = 1.0;
    double displacementFactor = 1.0;
    bool fill = false;
    bool operator==(const SContourKey&) const = default;
};

// A copy of what the tracing reads, independent of the model.
struct SContourInput
{
    SContourKey key;
    SGridFrame frame;
    std::vector<Vec3<double>> points; // per result index; the origin where there is no result
    std::vector<double> values;       // per result index; 0 where there is no result
    std::vector<char> present;        // whether the result exists
    std::vector<CPolygonalExcavation> polygonal; // the excavations open in the stage
    std::vector<CCircularExcavation> circular;
    // False for a grid that is contoured in no cell (not calculated, or extruded along Z):
    // only its range is found.
    bool traceCells = true;
};

// Copies grid `key.grid` at `key.stage` (the caller holds the results), on all cores.
SContourInput ContourInput(const GroundelData& data, const SContourKey& key);

// The same copy taken a part at a time, so that a window copying a million results stays live
// between the parts: ContourInputFrame copies all but the results (and makes room for them),
// then each CopyContourResults copies the next `most` of them (all the rest when negative) on
// up to `threads` threads (0: every core) and returns how many are copied now; the copy is whole
// at ContourResultCount. The model must not change between the parts (the caller holds the
// results for each and checks that nothing changed in between).
SContourInput ContourInputFrame(const GroundelData& data, const SContourKey& key);
int ContourResultCount(const GroundelData& data, const SContourKey& key);
int CopyContourResults(const GroundelData& data, SContourInput& input, int most, unsigned threads);

// One traced piece: `count` points from `first` in the build's point list.
struct SContourPiece
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t colour = 0;
    double level = 0.0;
};

// A cell that gave pieces: its box in display units (left = x of P0, top = y of P2, right = x
// of P2, bottom = y of P0, as the visibility test takes it) and its pieces.
struct SContourCell
{
    double left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t firstPiece = 0, endPiece = 0;
};

struct SContourBuild
{
    SContourKey key;
    // False when the values give no range (none outside the excavations, or not finite).
    bool ranged = false;
    SContourRange range;
    // The levels after halving; `lowest` and `highest` widened by every level traced.
    SContourPlan plan;
    std::vector<SContourCell> cells; // in base-index order, as the paint draws them
    std::vector<SContourPiece> pieces;
    std::vector<Vec3<double>> points;
};

// Traces every cell of the copy (cells outside the view are dropped only when drawn), in
// `threads` parts at once (0: as many as the machine has). Nothing when `cancel` is set
// before the end. `progress` hears the share done, 0 to 100, now and then.
std::optional<SContourBuild> BuildContours(const SContourInput& input, unsigned threads = 0,
                                           const std::atomic<bool>* cancel = nullptr,
                                           const std::function<void(int)>& progress = {});

// Where the plot puts a plan point (the pieces' display units) on its device: x * ax + bx and
// y * ay + by, in pixels.
struct SDeviceMapping
{
    double ax = 1.0, bx = 0.0, ay = 1.0, by = 0.0;
};

// A picture in device pixels, 24-bit RGB rows from the top; pure white is no band.
struct SBandPicture
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// The filled bands as the screen shows them, for a grid whose cells are smaller than a pixel:
// the device pixels (left, top) to (left + width, top + height), each the colour of the last
// piece (in drawing order) that covers its centre, white where none does. Polygons that small
// make that picture; drawn as one picture they cost the window a blit, not a polygon each.
// A band coloured pure white is kept one step off it, so that it still shows.
SBandPicture BandPicture(const SContourBuild& built, const SDeviceMapping& map, int left, int top, int width,
                         int height);

// The contour lines as the screen shows them, for a grid whose cells are smaller than a pixel:
// each device pixel of the rectangle that a piece's line crosses takes its colour (the last
// piece's, in drawing order), white where none does. A hundred thousand strokes under a pixel
// each draw a line a user sees as this, at a thousandth of the cost.
SBandPicture LinePicture(const SContourBuild& built, const SDeviceMapping& map, int left, int top, int width,
                         int height);

// The same pieces traced as the paint once did it, cell after cell on one thread, reading the
// model itself: the reference the builds are checked and measured against.
SContourBuild TraceCellByCell(const GroundelData& data, const SContourKey& key);

} // namespace Groundel::Plan
