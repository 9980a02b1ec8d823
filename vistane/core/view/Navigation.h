#pragma once

// The camera of the OpenGL view as the mouse, the wheel, the keys and the view commands
// change it. The window feeds events in and repaints; the pan vectors come from whatever
// projection the view has, so tests give a fake one.

#include "vistane/core/view/ViewMath.h"

#include "tvdata/geometry/Vec.h"

namespace Vistane
{

// Model-space vector between two client points (y down), as the view's projection gives it.
class IPanProjection
{
public:
    virtual ~IPanProjection() = default;
    virtual Vec3<float> PanVector(int fromX, int fromY, int toX, int toY) = 0;
};

struct SMouseState
{
    bool left = false;
    bool middle = false;
    bool shift = false;
    bool ctrl = false;
};

// Where the picture goes while a legend panel covers the window's right edge: the whole
// picture is scaled by `scale` about the window's vertical middle and its centre moved to
// `centreX` pixels from the left. The user's zoom and pan stay as they are, so a zoom saved
// with the view means the same with the panel on or off, at any window size.
struct SLegendFit
{
    double scale = 1.0;
    double centreX = 0.0; // 0: the window's own centre
    bool active = false;

    bool operator==(const SLegendFit&) const = default;
    // The window transform as a matrix applied after the projection.
    SMatrix4 Matrix(int width) const;
};

// The fit for a panel `legendWidth` pixels wide at the right of a window `width` wide, for a
// model that reaches `modelRadius` pixels either side of the window centre in its home picture
// (zoom 1, no pan): a model clear of the panel stays put; one that reaches under it moves left,
// and shrinks when it is wider than the room the panel leaves.
SLegendFit LegendFit(int width, int legendWidth, double modelRadius);

// View command ids.
enum EViewCommand : int
{
    kViewX = 31600,
    kViewY = 31611,
    kViewZ = 31612,
    kIsometric = 31613,
    kPerspective = 31614,
    kScaleToFit = 31615,
};

class CNavigation
{
public:
    enum ECursorMode
    {
        kSelect = 0,
        kRotate = 1,
    };
    enum EAction
    {
        kNone,
        kPanned,
        kRotated,
        kZoomed,
        kDragged, // a left drag in another cursor mode: the view changed, nothing turned
    };

    // Left button: remember where, start a drag.
    void LButtonDown(int x, int y);
    // True when the window must repaint (the ghost was shown).
    bool LButtonUp();
    void MButtonDown(int x, int y);
    void MButtonUp();
    EAction MouseMove(int x, int y, const SMouseState& mouse, IPanProjection& projection);
    // One wheel step: zoom in for forward. False when the zoom stays (at its bounds).
    bool WheelStep(bool forward);
    // A turn of the wheel by `notches` (positive forward, fractions from fine-grained wheels
    // and touchpads): the zoom changes by the step's factor per notch, within its bounds.
    // False when the zoom stays.
    bool WheelTurn(double notches);
    // Room for the legend panel: with the option on, `legendFit` moves (and if need be
    // shrinks) the picture out from under a panel `legendWidth` pixels wide; with it off the
    // picture fills the window. Recomputed on every frame from the window and legend as they
    // are, never folded into the zoom. True when the fit changed.
    bool ZoomAndPositionForLegend(bool legendOption, int width, int legendWidth, double modelRadius);
    // 31600, 31611, 31612, 31613: standard rotations; false for another id.
    bool StandardView(int command);
    // Z resets the zoom; true when the key was one of them.
    bool KeyDown(int keyCode);
    void ScaleToFit();
    // From settings or a file: held within the zoom bounds.
    void SetZoom(double zoom);

    Vec3<double> rotation;
    Vec3<double> pan;
    double zoom = 1.0;
    int cursorMode = kRotate;
    bool ghost = false;
    bool viewChanged = false;
    bool zoomPending = false;
    SLegendFit legendFit;
    bool leftDown = false;
    int lastX = 0, lastY = 0;
    int downX = 0, downY = 0;

private:
    // Adds a pan step; a step that is not a number (an unprojection failed) is ignored.
    bool AddPan(const Vec3<float>& d);
};

} // namespace Vistane
