#pragma once

// The 3D view's input cursors: one 32x32 PNG picture each, built into the library, with the
// point that clicks, keyed by cursor resource id. Drawn by groundel/resources/cursors/draw-cursors.py.

#include <span>
#include <string_view>

namespace Groundel::View3D
{

inline constexpr int kCursorSize = 32;

// The system cursor shown when a picture cannot be loaded.
enum class EStockCursor
{
    Arrow,
    Cross,
    Sizing,
    Bullseye,
    Hand,
};

struct SInputCursor
{
    int id = 0;
    const char* file = "";
    int hotX = 0;
    int hotY = 0;
    EStockCursor stock = EStockCursor::Cross;
};

// Every cursor the view sets, by id.
std::span<const SInputCursor> InputCursors();
// Null for an id that has no picture.
const SInputCursor* FindInputCursor(int id);
// The cursor the pointer shows in the input's element mode and cursor mode: the select arrow,
// the rotate hand, the entity being entered, or the vertex mover over an entered vertex;
// 0 keeps the cursor the view has.
int InputCursorId(int elementMode, int cursorMode, bool overVertex);
// The PNG bytes of a picture by its file name; empty for a name the library does not hold.
std::span<const unsigned char> CursorPicture(std::string_view file);

} // namespace Groundel::View3D
