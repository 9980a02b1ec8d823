#pragma once

// The contour arithmetic of the plan view, free of any window: the value contoured at a grid
// point, the range, interval and level count, the halving to at least four levels, the four
// triangles of a cell, where a contour line is labelled on the edge of the visible grid, and
// the rows of the colour key.

#include "tvdata/geometry/Vec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CDisplacementGrid;
class GeoDispResult;
} // namespace Tarvex::Data

namespace Groundel::Plan
{


// The one result the view contours, annotates or draws as vectors.
enum class EResult
{
    None,
    Vertical,
    Horizontal,
    Major,
    Minor
};

// The value of a result at a grid point in the user's units: movements times the displacement
// factor (horizontal = the resultant of x and y), strains as stored.
double ResultValue(const Tarvex::Data::GeoDispResult& result, EResult type, double displacementFactor);

// An interval or scale typed or stored that the drawing cannot use (zero, negative or not a
// number) counts as automatic.
constexpr double kAutomatic = 1e20;
bool IsUsableStoredValue(double value);

struct SContourRange
{
    double min = 1e10;
    double max = -1e10;
    double interval = 0.0;
    int levels = 0;
    // The user's interval asks for more than kWarnLevels levels: the caller warns once.
    bool tooMany = false;
    // The user's interval would give more levels than can be traced: the automatic one is used.
    bool fellBack = false;
};

constexpr int kWarnLevels = 100;
// More levels than this are never traced: a tiny stored interval would keep the paint busy for
// minutes and overflow the count.
constexpr int kMaxLevels = 20000;

// Range over the values (points in excavations already left out), the interval (the stored one
// when usable, else 10^floor(log10(range))) and the level count. False for no values or a range
// that is not finite and positive: nothing is contoured then.
bool ComputeContourRange(const std::vector<double>& values, double storedInterval, SContourRange& out);

// The levels actually drawn: the first whole level L, the interval J after halving to at least
// four levels, K levels, and the colour range that starts at the lowest level drawn.
struct SContourPlan
{
    double first = 0.0;    // L
    double interval = 0.0; // J
    int levels = 0;        // K
    double colourMin = 0.0;
    double colourMax = 0.0;
    float lowest = 0.0f;
    float highest = 0.0f;
    // The level of step S = 0 .. K + 1.
    double Level(int s) const { return (s - 1) * interval + first; }
};

double FirstLevel(double min, double interval);
SContourPlan PlanLevels(const SContourRange& range);

// A colour of spectrum kind 3 over [lo, hi] with the count of colours.
std::uint32_t LevelColour(double level, double lo, double hi, int colours);

// One filled band: the values from `lower` to `lower` + the plan's interval, in `colour`.
struct SBand
{
    double lower = 0.0;
    std::uint32_t colour = 0;
};
// The bands of a plan, lowest first: the K + 2 levels from L - J to L + K J, each coloured from
// a spectrum of K + 2 colours over the plan's colour range. The tracing fills with these and
// the colour key lists these, so a band and its key row can never disagree. Empty for a plan
// without levels.
std::vector<SBand> PlanBands(const SContourPlan& plan);

// One grid cell: corners P0..P3 round its edge (display length units) with their values.
struct SCell
{
    Vec3<double> p[4];
    double q[4] = {0, 0, 0, 0};
};

// The grid geometry the cells need, from the grid record.
struct SGridFrame
{
    int direction = 1;    // extrusion direction
    int e = 1;            // points along the extrusion
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, z1 = 0, extrusion = 0;
    // Extents in SI, from the grid's corners.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int nx = 0, ny = 0;   // cells along x and y
};
SGridFrame FrameOf(const Tarvex::Data::CDisplacementGrid& grid);

// Whether base index M starts no cell: the last point along the extrusion or on the grid line's
// far end (stored coordinates, tolerance 0.001 m).
bool IsEdgeBase(const SGridFrame& frame, const Vec3<double>& pointM);

// The cell with base index M; `point(k)` and `value(k)` read result k. Coordinates are scaled
// by the length factor.
SCell BuildCell(const SGridFrame& frame, int m, double lengthFactor, const std::function<Vec3<double>(int)>& point,
                const std::function<double(int)>& value);

// What one traced level of one cell gives: a filled polygon or a line piece, with its colour.
struct STraced
{
    std::vector<Vec3<double>> points;
    double level = 0.0;
    std::uint32_t colour = 0;
};
// The cell traced level by level over four triangles about its centre. `plan.lowest` and
// `plan.highest` widen by every level traced.
std::vector<STraced> TraceCell(const SCell& cell, SContourPlan& plan, bool fill);

// Where a contour piece (display units) crosses edge 1 left, 2 right, 3 bottom, 4 top of the
// visible grid box.
struct SBox
{
    double left = 0, right = 0, bottom = 0, top = 0;
};
bool ContourLabelPosition(const SBox& visible, double x0, double x1, double y0, double y1, int edge, double& lx,
                          double& ly);
// A contour level as its edge label: decimal places, "0" for exactly zero.
std::string LevelLabel(double level);

// The rows of the colour key, top of the plot downward.
struct SKeyRow
{
    double band = 0.0; // the band's lower value
    std::uint32_t colour = 0;
    std::string text;
};
// The key of the plan's bands over the data up to `dataMax`: from the lowest band drawn to the
// band holding the largest value, every band when there are 20 or fewer, otherwise every
// second, fourth... one. Each row carries its band's own colour and lower value. Empty when the
// plan has no bands or the range cannot make them.
std::vector<SKeyRow> ColourKeyRows(const SContourPlan& plan, double dataMax, double zeroTolerance,
                                   const std::function<std::string(double)>& format);

// The caption of the contours; displacement and strain forms.
std::string ContourCaption(EResult type, int grid, double level, const std::string& lengthLabel, double interval,
                           const std::string& displacementLabel);
// The caption of a grid that cannot be contoured (not calculated, or extruded along Z).
std::string ContourUnavailableCaption(int grid, bool extrudedAlongZ);
// The caption of a grid whose contours were traced elsewhere and failed for `reason`.
std::string ContourFailedCaption(int grid, const std::string& reason);

} // namespace Groundel::Plan
