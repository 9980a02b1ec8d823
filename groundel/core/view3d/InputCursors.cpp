/*
 * Holds the fixed table of pointer pictures and decides which of them the pointer shows.
 * InputCursorId maps the input's element mode and cursor mode to a cursor id, and FindInputCursor
 * turns such an id into its table entry with picture name, click point and fallback cursor. The
 * two are linked only by the id numbers, so a new entry mode needs both a table row and a case in
 * the switch. The table is constant and nothing here keeps state between calls.
 */
#include "groundel/core/view3d/InputCursors.h"
#include "groundel/core/view3d/InputModes.h"

#include <algorithm>

namespace Groundel::View3D
{

namespace
{

// The entry cursors click at the centre of their cross-hair; the glyph beside it names the kind.
constexpr int kCross = 10;

// Rows are found by id, so their order is free, but ids must stay unique because the search stops
// at the first match.
constexpr SInputCursor kCursors[] = {
    {332, "cursor-tunnel.png", kCross, kCross, EStockCursor::Cross},
    {333, "cursor-displacement-line.png", kCross, kCross, EStockCursor::Cross},
    {334, "cursor-displacement-grid.png", kCross, kCross, EStockCursor::Cross},
    {335, "cursor-polygonal-excavation.png", kCross, kCross, EStockCursor::Cross},
    {336, "cursor-circular-excavation.png", kCross, kCross, EStockCursor::Cross},
    {337, "cursor-displacement-point.png", kCross, kCross, EStockCursor::Cross},
    {338, "cursor-rotate.png", 16, 16, EStockCursor::Sizing},
    {385, "cursor-building.png", kCross, kCross, EStockCursor::Hand},
    {445, "cursor-select.png", 1, 1, EStockCursor::Arrow},
    {31107, "cursor-vertex.png", 15, 15, EStockCursor::Bullseye},
    {31129, "cursor-utility.png", kCross, kCross, EStockCursor::Hand},
    {31141, "cursor-polyline.png", kCross, kCross, EStockCursor::Cross},
    {33306, "cursor-rail-track.png", kCross, kCross, EStockCursor::Hand},
    // The plan view's annotate cursor: the value is written where the cross-hair points.
    {217, "cursor-annotate.png", kCross, kCross, EStockCursor::Cross},
};

} // namespace

std::span<const SInputCursor> InputCursors()
{
    return kCursors;
}

const SInputCursor* FindInputCursor(int id)
{
    // The pointer returned points into the static table, so it stays valid and must not be freed.
    // An id of 0, which InputCursorId gives for no change, matches no row and yields null.
    const auto* found = std::find_if(std::begin(kCursors), std::end(kCursors), [id](const SInputCursor& c) { return c.id == id; });
    return found == std::end(kCursors) ? nullptr : found;
}

int InputCursorId(int elementMode, int cursorMode, bool overVertex)
{
    if (elementMode == kElementSelecting)
    {
        return 445;
    }
    if (elementMode == kElementNone)
    {
        return cursorMode == kModeRotate ? 338 : 0;
    }
    if (elementMode != kElementEntering)
    {
        return 0;
    }
    // Reached only while entering, so a vertex does not alter the select or rotate cursor. It
    // comes before the switch to win over the kind: a tunnel being entered over a vertex gives
    // 31107, not 332.
    if (overVertex)
    {
        return 31107;
    }
    switch (cursorMode)
    {
    case kModeTunnel: return 332;
    case kModeDisplacementLine: return 333;
    case kModeDisplacementPoint: return 337;
    case kModeDisplacementGrid: return 334;
    case kModePolygonalExcavation: return 335;
    case kModeCircularExcavation: return 336;
    case kModeSpecificBuilding:
    case kModeGenericBuilding: return 385;
    case kModeSpecificUtility:
    case kModeGenericUtility: return 31129;
    case kModePolyline: return 31141;
    case kModeRailTrack: return 33306;
    default: return 0;
    }
}

} // namespace Groundel::View3D
