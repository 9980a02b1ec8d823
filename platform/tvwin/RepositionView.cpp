/*
 * Works out a child window's rectangle from its pane state, then caps its width and pulls it
 * inside the usable area.
 */
#include "tvwin/RepositionView.h"

#include <algorithm>

namespace Tarvex
{

wxRect RepositionView(const wxRect& usable, const wxRect& current, int state, int windowSize)
{
    wxRect result = current;
    switch (state)
    {
    // Returned untouched: neither the width cap nor the clamping below applies.
    case kPaneStateKeep:
        return current;
    case kPaneStateFill:
        result = usable;
        break;
    case kPaneStateLeftHalf:
        result = wxRect(usable.x, usable.y, usable.width / 2, usable.height);
        break;
    case kPaneStateRightHalf:
        // The right half takes the odd pixel: a width of 801 splits into 400 and 401, leaving no
        // gap.
        result =
            wxRect(usable.x + usable.width / 2, usable.y, usable.width - usable.width / 2, usable.height);
        break;
    default:
        break;
    }
    if (windowSize > 0)
    {
        result.width = std::min(result.width, windowSize);
    }
    // Sizes go first, since the position limits below are computed from the fitted size.
    result.width = std::clamp(result.width, 0, std::max(0, usable.width));
    result.height = std::clamp(result.height, 0, std::max(0, usable.height));
    result.x = std::clamp(result.x, usable.x, usable.x + usable.width - result.width);
    result.y = std::clamp(result.y, usable.y, usable.y + usable.height - result.height);
    return result;
}

} // namespace Tarvex
