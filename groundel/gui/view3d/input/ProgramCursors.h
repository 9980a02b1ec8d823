#pragma once

// The program's own cursors (the 3D view's input cursors and the plan view's annotate cursor)
// as the windows set them.

#include <wx/cursor.h>

namespace Groundel::View3D
{

// The cursor of a cursor resource id: its picture, or the system's nearest cursor when the
// picture does not load (the cross for an id without a picture). Loaded once, as the pointer
// sets it on every move.
wxCursor CursorOf(int id);

} // namespace Groundel::View3D
