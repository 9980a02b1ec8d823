#pragma once

// The results legend of the 3D model view as a list of rows, computed on every frame from the
// model, its graphic settings and the shown stage; the view only draws the rows.

#include "vistane/core/view/ViewMath.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class GroundelData;

namespace Groundel::View3D
{

// Legend metrics in pixels: gap, row height, symbol width.
struct SLegendSize
{
    int gap = 5;
    int row = 16;
    int symbol = 25;
};

enum class ELegendRow
{
    Status,           // "NO RESULTS", "SMOOTHED RESULTS" or "RAW RESULTS"
    Heading,          // "Legend" and the titles of the result keys
    Tunnel,
    SoilInterface,
    Excavation,
    Mine,
    DrawOfMine,
    Polyline,         // a legend symbol of the base view: `symbol` is its kind
    Building,         // building symbol in `colour`
    UtilityResult,    // circle and side view in the colours of category `category`
    Utility,          // plain utility row
    RailTrack,        // rail symbol in `colour`, line width `lineWidth`
    Contours,         // the contour key with `text` as its title
    Symbol,           // a legend symbol of the base view in `colour`, kind `symbol`
    Gap,              // nothing drawn: the pen moves down
};

struct SLegendRowData
{
    ELegendRow kind = ELegendRow::Gap;
    std::string text;
    Vistane::Colour colour = 0;
    int category = 0;
    int symbol = 0;
    float lineWidth = 1.0f;
    float advance = 0.0f; // how far the pen moves down after the row
};

// The status line's text.
std::string LegendStatus(const GroundelData& model);

// The rows, top to bottom. `tunnelShown(i)` answers whether the zero-based tunnel i is shown and
// takes part in the stage.
std::vector<SLegendRowData> LegendRows(const GroundelData& model, int stage, const SLegendSize& size = {});

// The small glyphs of the rows, in window pixels from the pen (x, y), y upwards; each pair of
// points is one segment.
// The end circle of a tunnel or utility: 36 segments round the circle of diameter 11 that
// fills the glyph's box.
std::vector<Vec2<double>> LegendCircleSegments(double x, double y);
// The rail track: a line 25 pixels long a quarter of the row height up, and four ticks 8 high.
std::vector<Vec2<double>> LegendRailTrackSegments(double x, double y, double rowHeight);

// The side view of a tunnel or utility row: its fill, and the colours of its lower and upper
// edge when lit. `category` is the result row's (0 pass, 1 threshold failed, 2 limit failed).
struct SLegendBoxColours
{
    Vistane::Colour unlit = 0;
    Vistane::Colour lower = 0;
    Vistane::Colour upper = 0;
};
SLegendBoxColours LegendBoxColours(ELegendRow kind, int category);
// The colours of the box's corners (x, y), (x + 9, y), (x + 9, y + 11), (x, y + 11): the fill
// throughout unlit, lit the lower edge below and the upper edge above.
std::array<Vistane::Colour, 4> LegendBoxCorners(const SLegendBoxColours& colours, bool lighting);

// Pixels from the pen's x to where a row's text starts, as the view draws the row.
float LegendTextOffset(ELegendRow kind, const SLegendSize& size = {});

// The legend's width in pixels, from the pen's x to the end of its widest text plus a margin
// at the window's edge. `textWidth` measures a text in the view's font; `contourTexts` are
// the contour key's entries as the key prints them.
int LegendRowsWidth(const std::vector<SLegendRowData>& rows, const std::function<int(const std::string&)>& textWidth,
                    const std::vector<std::string>& contourTexts, const SLegendSize& size = {});

} // namespace Groundel::View3D
