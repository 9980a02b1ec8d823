#include "groundel/core/view3d/InputMouse.h"

#include "groundel/core/view3d/InputEditing.h"

#include <cstdlib>

namespace Groundel::View3D
{

namespace
{

bool MovedPastThreshold(const SClientPoint& from, const SClientPoint& to)
{
    return std::abs(to.x - from.x) > CInputMouse::kDragThreshold ||
           std::abs(to.y - from.y) > CInputMouse::kDragThreshold;
}

// The released drag selects what its area takes in. The hit of the press that began it is
// dropped: left standing, a Delete or Edit would take the entity the drag started on instead of
// the area's selection.
void FinishDrag(const SClientPoint& at, C3DSelection& selection, const SPickScene& scene)
{
    selection.m_ptCurrent = at;
    selection.SelectArea(scene.cache, scene.data, scene.display);
    selection.m_iDragMode = 0;
    selection.m_vecHits.clear();
    selection.m_bHit = false;
}

} // namespace

SMouseOutcome CInputMouse::OnMouse(const SMouseInput& in, bool inputOn, bool selecting, bool entering,
                                   C3DSelection& selection, const SPickScene& scene)
{
    SMouseOutcome out;
    if (!inputOn)
    {
        selecting = entering = false;
        if (in.type == SMouseInput::LeftDoubleClick || in.type == SMouseInput::RightUp)
        {
            out.action = SMouseOutcome::PassOn;
        }
        else
        {
            out.navigate = SMouseOutcome::NavigateAfter;
        }
        return out;
    }
    switch (in.type)
    {
    case SMouseInput::Motion: return Motion(in, selecting, entering, selection, scene);
    case SMouseInput::LeftDown:
        m_leftDown = in.at;
        m_dragCancelled = false;
        if (selecting)
        {
            Pick(in, selection, scene);
            out.redraw = true;
        }
        out.navigate = SMouseOutcome::NavigateAfter;
        break;
    case SMouseInput::LeftUp:
        if (m_dragCancelled)
        {
            m_dragCancelled = false;
        }
        else if (selecting && selection.m_iDragMode != 0)
        {
            FinishDrag(in.at, selection, scene);
            out.redraw = true;
        }
        else if (entering)
        {
            out.action = SMouseOutcome::AddPoint;
        }
        out.navigate = SMouseOutcome::NavigateAfter;
        break;
    case SMouseInput::LeftDoubleClick:
        if (entering)
        {
            out.action = SMouseOutcome::FinishEntry;
        }
        break;
    case SMouseInput::RightDown:
        // Kept from the camera: the menu opens on release, after a possible crossing drag.
        m_rightDown = in.at;
        m_dragCancelled = false;
        break;
    case SMouseInput::RightUp:
        if (m_dragCancelled)
        {
            m_dragCancelled = false;
            break;
        }
        if (selecting && selection.m_iDragMode == 2)
        {
            FinishDrag(in.at, selection, scene);
            out.redraw = true;
            break;
        }
        if (selecting)
        {
            // The menu's commands act on what is under the pointer.
            selection.m_vecHits.clear();
            selection.m_bHit = false;
            selection.HitTest(scene.cache, in.at, scene.data, scene.display);
        }
        out.action = SMouseOutcome::ContextMenu;
        break;
    case SMouseInput::Wheel:
        out.hideCross = true;
        out.navigate = SMouseOutcome::NavigateAfter;
        break;
    case SMouseInput::MiddleDown:
    case SMouseInput::MiddleUp: out.navigate = SMouseOutcome::NavigateAfter; break;
    }
    return out;
}

SMouseOutcome CInputMouse::Motion(const SMouseInput& in, bool selecting, bool entering, C3DSelection& selection,
                                  const SPickScene& scene)
{
    SMouseOutcome out;
    out.navigate = SMouseOutcome::NavigateFirst;
    out.freshOverlays = true;
    if (entering)
    {
        out.action = SMouseOutcome::TrackEntry;
        out.pointerStatus = true;
        return out;
    }
    if (!selecting)
    {
        return out;
    }
    out.action = SMouseOutcome::HoverSelect;
    // The held button of a cancelled drag starts no new one.
    if (!m_dragCancelled && in.left && MovedPastThreshold(m_leftDown, in.at))
    {
        selection.m_iDragMode = 1;
        selection.m_ptAnchor = m_leftDown;
        selection.m_ptCurrent = in.at;
    }
    else if (!m_dragCancelled && in.right && MovedPastThreshold(m_rightDown, in.at))
    {
        selection.m_iDragMode = 2;
        selection.m_ptAnchor = m_rightDown;
        selection.m_ptCurrent = in.at;
    }
    else
    {
        selection.m_vecHits.clear();
        selection.m_bHit = false;
        // Over an entity the status line names it, at the pointer's place on the plane.
        out.namesHover = out.pointerStatus = selection.HitTest(scene.cache, in.at, scene.data, scene.display);
    }
    selection.m_vecHover = selection.m_vecHits;
    if (selection.m_iDragMode != 0)
    {
        out.areaRect = std::pair(selection.m_ptAnchor, in.at);
    }
    return out;
}

void CInputMouse::Pick(const SMouseInput& in, C3DSelection& selection, const SPickScene& scene)
{
    selection.m_vecHits.clear();
    if (!selection.HitTest(scene.cache, in.at, scene.data, scene.display))
    {
        // A click on nothing drops the selection.
        selection.Reset();
        return;
    }
    SettleHits(selection, scene.choose);
    if (selection.m_vecHits.size() != 1)
    {
        return;
    }
    // A selected entity clicked again leaves the selection; Ctrl adds to it; a plain click
    // selects the entity alone.
    const SelectedEntity e = selection.m_vecHits.front();
    if (selection.IsSelected(e.index, e.kind))
    {
        selection.RemoveEntities({e.index}, e.kind);
    }
    else if (in.ctrl)
    {
        selection.m_vecSelected.push_back(e);
    }
    else
    {
        selection.SelectOnly(e);
    }
}

SMouseOutcome CInputMouse::Escape(bool selecting, bool entering, C3DSelection& selection)
{
    SMouseOutcome out = CaptureLost(selection);
    if (selecting)
    {
        selection.m_vecSelected.clear();
        out.redraw = true;
    }
    else if (entering)
    {
        out.action = SMouseOutcome::CancelEntry;
    }
    return out;
}

SMouseOutcome CInputMouse::CaptureLost(C3DSelection& selection)
{
    SMouseOutcome out;
    if (selection.m_iDragMode != 0)
    {
        selection.m_iDragMode = 0;
        m_dragCancelled = true;
        out.redraw = out.dropArea = true;
    }
    return out;
}

} // namespace Groundel::View3D
