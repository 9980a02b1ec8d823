#pragma once

// The results legend of the 3D model view as a list of rows, computed on every frame from the
// model, its graphic settings and the shown stage; the view only draws the rows.

#include "vistane/core/view/ViewMath.h"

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

// Pixels from the pen's x to where a row's text starts, as the view draws the row.
float LegendTextOffset(ELegendRow kind, const SLegendSize& size = {});

// The legend's width in pixels, from the pen's x to the end of its widest text plus a margin
// at the window's edge. `textWidth` measures a text in the view's font; `contourTexts` are
// the contour key's entries as the key prints them.
int LegendRowsWidth(const std::vector<SLegendRowData>& rows, const std::function<int(const std::string&)>& textWidth,
                    const std::vector<std::string>& contourTexts, const SLegendSize& size = {});

} // namespace Groundel::View3D
