#pragma once

// The 3D view's mouse during graphical input, without a window: which presses pick, which
// movements become an area drag (window from the left button, crossing from the right), what
// the pointer hovers over, when a point is placed, and when the camera has the event too.
// The window turns its mouse events into SMouseInput, does the projection and drawing work,
// and applies the SMouseOutcome it gets back.

#include "groundel/core/view3d/Picking.h"

#include <functional>
#include <optional>
#include <vector>

namespace Groundel::View3D
{

struct SMouseInput
{
    enum EType
    {
        LeftDown,
        LeftUp,
        LeftDoubleClick,
        MiddleDown,
        MiddleUp,
        RightDown,
        RightUp,
        Motion,
        Wheel,
    };
    EType type = Motion;
    SClientPoint at;
    bool left = false;  // the left button is held
    bool right = false; // the right button is held
    bool ctrl = false;
};

// What is under the pointer, as the last frame drawn in select mode shows it.
struct SPickScene
{
    const ScreenGeometryCache& cache;
    const GroundelData* data = nullptr;
    const IDisplacementDisplay& display;
    // Among two or more entities under a click the user picks one; nothing when cancelled.
    std::function<std::optional<int>(const std::vector<SelectedEntity>&)> choose;
};

struct SMouseOutcome
{
    enum ENavigate
    {
        NoNavigation,
        NavigateFirst, // the camera moves before the input reacts (pointer motion)
        NavigateAfter, // the camera sees the button after the input has reacted
    };
    enum EAction
    {
        NoAction,
        PassOn,        // not for this view: the event goes on unhandled
        TrackEntry,    // the entity being entered follows the pointer: bands, cross, radius
        HoverSelect,   // the hits under the pointer are outlined and become the hover list
        AddPoint,      // a released left button places the next point of the entity
        FinishEntry,   // a double click ends the entity being entered
        ContextMenu,   // the input's context menu opens at the pointer
        CancelEntry,   // Escape drops the entity being entered, or its last point
    };
    ENavigate navigate = NoNavigation;
    bool freshOverlays = false; // the pointer moved: the overlays, cursor and status start afresh
    EAction action = NoAction;
    bool redraw = false;        // the selection changed: rebuild the lists and draw again
    bool pointerStatus = false; // the status line shows the pointer's place on the plane
    bool namesHover = false;    // ... and names the entity under it
    bool hideCross = false;     // the entry cross goes until the pointer moves again
    bool dropArea = false;      // a drag was cancelled: its rectangle goes
    // The area being dragged over, from the anchor to the pointer.
    std::optional<std::pair<SClientPoint, SClientPoint>> areaRect;
};

class CInputMouse
{
public:
    // A press moved further than this many pixels either way starts an area drag.
    static constexpr int kDragThreshold = 4;

    // One mouse event; `selecting` and `entering` are the input's element modes (neither while
    // graphical input is off, when the camera alone handles the mouse).
    SMouseOutcome OnMouse(const SMouseInput& in, bool inputOn, bool selecting, bool entering,
                          C3DSelection& selection, const SPickScene& scene);
    // Escape while selecting drops the selection and any area drag; while entering it goes to
    // the entity being entered. A cancelled drag stays cancelled until its button is released:
    // that release neither selects nor opens the menu.
    SMouseOutcome Escape(bool selecting, bool entering, C3DSelection& selection);
    // The window lost the mouse in the middle of a drag: the drag ends and selects nothing.
    SMouseOutcome CaptureLost(C3DSelection& selection);

private:
    SMouseOutcome Motion(const SMouseInput& in, bool selecting, bool entering, C3DSelection& selection,
                         const SPickScene& scene);
    static void Pick(const SMouseInput& in, C3DSelection& selection, const SPickScene& scene);

    SClientPoint m_leftDown;
    SClientPoint m_rightDown;
    bool m_dragCancelled = false;
};

} // namespace Groundel::View3D
