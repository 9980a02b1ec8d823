#pragma once

// The click-by-click flow of entry mode, without a window: what a release of the left button,
// a double click and Esc do to the shape being entered in each mode, and when a creator runs.

#include "groundel/core/view3d/InputCreators.h"
#include "groundel/core/view3d/Picking.h"

#include <functional>
#include <optional>
#include <string>

namespace Groundel::View3D
{

// Model point to client pixels, as the last frame drew it.
using ClientProjector = std::function<SClientPoint(const Vec3<double>&)>;

enum class EReleaseEffect
{
    BaseOnly, // the entry goes on; nothing to redraw
    Redraw,   // display lists rebuilt, window repainted
};

// One release of the left button in entry mode.
struct SRelease
{
    int mode = 0;
    // The click on the construction plane (snapped when snapping is on); nothing when the
    // pointer's ray missed the plane.
    std::optional<Vec3<double>> point;
    SClientPoint client;
    bool shift = false;
    int hitLine = 0;     // the displacement line under the click, 0 for none
    int hitPolyline = 0; // the polyline under the click, 0 for none
};

// What the clicks of an entity mode do and how the entry ends, for the status line beside the
// pointer position; empty for the modes that enter nothing.
std::string EntryHint(int mode);

class CPointerInput
{
public:
    Tarvex::CMultipleLinesElement m_tunnelElement;
    Tarvex::CMultipleLinesElement m_polylineElement;
    Tarvex::CMultipleLinesElement m_lineElement;
    Tarvex::CPolygonalElement m_polygonElement;
    Tarvex::CGridElement m_gridElement;
    Vec3<double> m_vecCircleCentre;
    Vec3<double> m_vecCircleRim;
    bool m_bCircleCentreSet = false;
    bool m_bCircleRubberBand = false;
    Vec3<double> m_vecLastPoint;
    Vec3<double> m_vecCurrentPoint;

    // The five elements emptied and the circle forgotten.
    void ResetInputElements();
    EReleaseEffect Release(const SRelease& r, const ClientProjector& toClient, CEntityCreator& creator);
    // True when a creator ran.
    bool DoubleClick(int mode, CEntityCreator& creator);
    // One step back in the shape being entered; true when something changed.
    bool Escape(int mode);
    // The vertex of the tunnel (0), polygon (6) or polyline (9) element within 3 pixels; -1.
    int FindInputVertex(int elementKind, const SClientPoint& cursor, const ClientProjector& toClient) const;
    Tarvex::CMultipleLinesElement* LinesElement(int mode);

private:
    EReleaseEffect ReleaseMultipleLines(Tarvex::CMultipleLinesElement& element, int kind, const SRelease& r,
                                        const ClientProjector& toClient);
};

} // namespace Groundel::View3D
