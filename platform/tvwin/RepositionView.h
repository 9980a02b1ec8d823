#pragma once

// Where a child window goes when the docking panes of the main window change: the child's
// pane state picks its place inside the area the panes leave free.

#include <wx/gdicmn.h>

namespace Tarvex
{

// Pane states a child frame may carry. 0 leaves the child where it is (callers do not ask);
// the others place it inside the usable area.
enum EPaneState
{
    kPaneStateKeep = 0,
    kPaneStateFill = 1,      // the whole usable area
    kPaneStateLeftHalf = 2,  // the left half
    kPaneStateRightHalf = 3, // the right half
};

// The child's new rectangle for the state, always inside `usable`: unknown states keep the
// child's size and pull it inside the area. `windowSize` > 0 caps the width of the child.
wxRect RepositionView(const wxRect& usable, const wxRect& current, int state, int windowSize);

} // namespace Tarvex
