// The 3D view's graphical input on the window: commands and their states, the mouse and the
// keys, the overlays on the kept frame, the context menus, and the dialogs and the document as
// the headless input classes of groundel/core/view3d see them.

#include "groundel/gui/view3d/View3DGraphics.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/program/AppServices.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/view3d/ConstructionGrid3D.h"
#include "groundel/core/view3d/InputCursors.h"
#include "groundel/core/view3d/InputEditing.h"
#include "groundel/core/view3d/InputGeometry.h"
#include "groundel/core/view3d/InputMouse.h"
#include "groundel/core/view3d/Projection3D.h"
#include "groundel/core/view3d/SceneRules.h"
#include "groundel/gui/view3d/input/AmbiguousSelection.h"
#include "groundel/gui/view3d/input/ProgramCursors.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/geometry/PolygonOps.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "vistane/gui/dialogs/GridDialogs.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cmath>
#include <map>
#include <span>

using namespace Groundel::View3D;
using Vistane::Colour;

// What is drawn over the kept frame: each overlay once, drawn again it is gone.
struct S3DInputOverlays
{
    enum EShape
    {
        Lines,    // pairs of points
        Loop,     // a closed outline
        Strip,    // an open outline
        Band,     // a stippled quadrilateral
        AreaRect, // the dotted selection rectangle: left, top, right, bottom
    };
    // Two items are equal only if all five fields are, so the same points in another colour or
    // width count as another overlay. The defaults invert what lies below: GL_EQUIV yields not
    // (source xor destination), and with the black source of colour 0 that is the complement of
    // the pixel, so white turns black.
    struct SItem
    {
        EShape shape = Lines;
        unsigned op = GL_EQUIV;
        Colour colour = 0;
        int width = 1;
        std::vector<wxPoint> points;
        bool operator==(const SItem& o) const
        {
            return shape == o.shape && op == o.op && colour == o.colour && width == o.width && points == o.points;
        }
    };
    std::vector<SItem> items;

    // An item equal to one already listed takes that one out instead of being added, just as an
    // inverting line drawn twice restores its pixels. A caller that wants its item shown therefore
    // has to start from a cleared list, as ApplyMouseOutcome does when the outcome asks for fresh
    // overlays.
    void Toggle(const SItem& item)
    {
        const auto found = std::find(items.begin(), items.end(), item);
        if (found != items.end())
        {
            items.erase(found);
        }
        else
        {
            items.push_back(item);
        }
    }

    // The centre of the cross in canvas pixels, y downwards. Only crossShown decides whether it is
    // drawn, so the position may be left over from an earlier move.
    wxPoint cross;
    bool crossShown = false;
    bool hoverHit = false;
    bool showPointerStatus = false;
    bool vertexCursor = false;
    Vec3<double> hoverPoint;
    // At most the first 20 bytes of the radius tip on the canvas, empty while none is shown.
    // TrackInputHover compares with it to set the tooltip only on a change, and DropRadiusTip uses
    // it to know whether there is a tip to take away.
    std::string lastTip;
};

namespace
{

namespace IC = InputCommand;

constexpr Colour kInputBlue = Vistane::Rgb(0, 0, 255);

// Rounds to the nearest pixel, where a plain cast would cut off the fraction: a projected x of
// 10.6 becomes 11, not 10.
wxPoint Pixel(const SScreenPoint& p)
{
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

// The displacement records as this view draws them.
struct SViewDisplay : IDisplacementDisplay
{
    // Only a reference is held, so the object must not outlive the view. It is made on the stack
    // for a single pick or hit test.
    const COpenGLView& view;
    explicit SViewDisplay(const COpenGLView& v) : view(v) {}
    bool IsDrawn(int kind, int n) const override
    {
        switch (kind)
        {
        case kDisplacementLine: return view.IsDisplacementLineToBeDrawn(n);
        case kDisplacementPoint: return view.IsDisplacementPointToBeDrawn(n);
        case kDisplacementGrid: return view.IsDisplacementGridToBeDrawn(n);
        default: return false;
        }
    }
};

// Lets the headless creator, editor and deleter work on the open document. It is built on the
// stack for one command or mouse action, so its reference and its view pointer have to hold only
// that long.
class CViewDocument : public IInputDocument
{
public:
    CViewDocument(CGroundelDoc& doc, wxView* view) : m_doc(doc), m_view(view) {}
    GroundelData& Model() override { return m_doc.Data(); }
    const Tarvex::Data::CUnit& Units() const override { return m_doc.Files().Units(); }
    void SetModified() override { m_doc.Modify(true); }
    Tarvex::CUndoRedoManager& UndoLog() override { return m_doc.UndoManager(); }
    void RefreshExplorer(int id) override
    {
        if (Groundel::IMainWindow* main = Groundel::MainWindow())
        {
            main->RefreshInputExplorer(m_doc, id);
        }
    }
    void SendHint(long code, bool toAll) override
    {
        Tarvex::TvWin::CHint hint(code);
        // wxDocument::UpdateAllViews skips the view it is given as sender. Without toAll this view
        // therefore does not receive its own hint, while a null sender reaches it too.
        static_cast<wxDocument&>(m_doc).UpdateAllViews(toAll ? nullptr : m_view, &hint);
    }

private:
    CGroundelDoc& m_doc;
    wxView* m_view;
};

// An accepted edit comes back by value and an empty optional means that nothing was accepted, so
// the caller's record is not changed from in here. The two excavation dialogs are opened directly
// on m_parent; the other records go through the dialog factory.
class CViewDialogs : public IInputDialogs
{
public:
    CViewDialogs(CGroundelDoc& doc, wxWindow* parent) : m_doc(doc), m_parent(parent) {}
    using Factory = Groundel::Tables::IRecordDialogFactory;
    static Factory& F() { return Groundel::Tables::DialogFactory(); }

    std::optional<GeoTunnel> Tunnel(int n, const std::string& ref, bool nameEditable, const GeoTunnel& t,
                                    const Tarvex::Data::CUnit& units, bool sub) override
    {
        Groundel::Dialogs::CTunnelDialogLogic logic(n, t, units, sub);
        // An empty ref keeps the reference the logic object was constructed with. Both settings
        // have to be in place before EditTunnel, which works on this object.
        if (!ref.empty())
        {
            logic.ref = ref;
        }
        logic.nameEditable = nameEditable;
        return F().EditTunnel(logic) ? std::optional(logic.GetTunnel()) : std::nullopt;
    }
    std::optional<Tarvex::Data::CDisplacementLine> DisplacementLine(const Tarvex::Data::CDisplacementLine& l,
                                                                    const Tarvex::Data::CUnit& u, bool mining) override
    {
        return F().EditDisplacementLine(l, u, mining);
    }
    std::optional<Tarvex::Data::CDisplacementPoint> DisplacementPoint(const Tarvex::Data::CDisplacementPoint& p,
                                                                      const Tarvex::Data::CUnit& u, bool mining) override
    {
        return F().EditDisplacementPoint(p, u, mining);
    }
    std::optional<Tarvex::Data::CDisplacementGrid> DisplacementGrid(const Tarvex::Data::CDisplacementGrid& g,
                                                                    const Tarvex::Data::CUnit& u, bool mining) override
    {
        return F().EditDisplacementGrid(g, u, mining);
    }
    std::optional<Tarvex::Data::CDisplacementPolyline> DisplacementPolyline(
        const Tarvex::Data::CDisplacementPolyline& p, const Tarvex::Data::CUnit& u,
        const std::vector<Tarvex::Data::CPolylinePlus>& polylines, bool mining) override
    {
        return F().EditDisplacementPolyline(p, u, polylines, mining);
    }
    std::optional<std::vector<CPolygonalExcavation>> PolygonalExcavations(const CPolygonalExcavation& e, int n) override
    {
        Groundel::Dialogs::CDlgPolygonalExcavations dialog(m_parent, m_doc, e, n, true);
        if (dialog.ShowModal() != wxID_OK)
        {
            return std::nullopt;
        }
        return dialog.Excavations();
    }
    std::optional<std::vector<CCircularExcavation>> CircularExcavations(const CCircularExcavation& e, int n) override
    {
        Groundel::Dialogs::CDlgCircularExcavations dialog(m_parent, m_doc, e, n, true);
        if (dialog.ShowModal() != wxID_OK)
        {
            return std::nullopt;
        }
        return dialog.Excavations();
    }
    std::optional<CSpecificBuilding> SpecificBuilding(int n, const CSpecificBuilding& b, const GroundelData& m,
                                                      const Tarvex::Data::CUnit& u) override
    {
        Groundel::Dialogs::CSpecificBuildingDialogLogic logic(n, b, m, u);
        return F().EditSpecificBuilding(logic) ? std::optional(logic.GetSpecificBuilding()) : std::nullopt;
    }
    std::optional<CGenericBuilding> GenericBuilding(int n, const CGenericBuilding& b, const GroundelData& m,
                                                    const Tarvex::Data::CUnit& u) override
    {
        Groundel::Dialogs::CGenericBuildingDialogLogic logic(n, b, m, u);
        return F().EditGenericBuilding(logic) ? std::optional(logic.GetGenericBuilding()) : std::nullopt;
    }
    std::optional<CSpecificUtility> SpecificUtility(int n, const CSpecificUtility& s, const GroundelData& m,
                                                    const Tarvex::Data::CUnit& u) override
    {
        Groundel::Dialogs::CSpecificUtilityDialogLogic logic(n, s, m, u);
        return F().EditSpecificUtility(logic) ? std::optional(logic.GetSpecificUtility()) : std::nullopt;
    }
    std::optional<CGenericUtility> GenericUtility(int n, const CGenericUtility& g, const GroundelData& m,
                                                  const Tarvex::Data::CUnit& u) override
    {
        Groundel::Dialogs::CGenericUtilityDialogLogic logic(n, g, m, u);
        return F().EditGenericUtility(logic) ? std::optional(logic.GetGenericUtility()) : std::nullopt;
    }
    std::optional<CRailTrack> RailTrack(int n, const CRailTrack& t, const GroundelData& m,
                                        const Tarvex::Data::CUnit& u) override
    {
        Groundel::Dialogs::CRailTrackDialogLogic logic(n, t, m, u);
        return F().EditRailTrack(logic) ? std::optional(logic.GetRailTrack()) : std::nullopt;
    }
    std::optional<Tarvex::Data::CPolylinePlus> Polyline(int n, const Tarvex::Data::CPolylinePlus& p,
                                                        const Tarvex::Data::CUnit& u) override
    {
        return F().EditPolyline(n, p, u);
    }

private:
    CGroundelDoc& m_doc;
    wxWindow* m_parent;
};

// What ToggleInput can ask of the view, the document and the frame. The frame may be null, and
// then the stage selection is left alone. The host lives only for the call in OnInputCommand, so
// the callback may use what that call has at hand.
class CToggleHost : public IInputToggleHost
{
public:
    CToggleHost(C3DGraphics& view, CGroundelDoc& doc, CFrameStages* frame, std::function<void()> enterBase)
        : m_view(view), m_doc(doc), m_frame(frame), m_enterBase(std::move(enterBase))
    {
    }
    int ShownStage() const override { return m_view.ResultStage(); }
    bool ConfirmResultsInvalidation() override { return m_doc.ConfirmResultsInvalidation(true); }
    void SetToolBarInputMode(bool on) override { m_doc.m_bInputModeForToolBar = on; }
    void SetDocumentInput(bool on) override { m_doc.Files().SetGraphicalInput(on); }
    void EnterBaseModel() override { m_enterBase(); }
    void EnableStageSelection(bool on) override
    {
        if (m_frame)
        {
            m_frame->EnableStageSelection(on);
        }
    }
    void LogUsage(const std::string& e) override { Tarvex::TvWin::LogEvent(e); }

private:
    C3DGraphics& m_view;
    CGroundelDoc& m_doc;
    CFrameStages* m_frame;
    std::function<void()> m_enterBase;
};

} // namespace

// ---- state and commands

void C3DGraphics::BindInput()
{
    m_overlays = std::make_shared<S3DInputOverlays>();
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                                                     wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_RIGHT_DOWN})
    {
        // Unbind removes a handler only when event type, method and receiving object match those
        // of the Bind, hence the cast to the base class. The base handlers are not lost: the input
        // handlers call OnMouse, OnKey and OnContextMenu themselves where the view's normal
        // behaviour is wanted.
        m_canvas->Unbind(type, &C3DGraphics::OnMouse, static_cast<COpenGLView*>(this));
        m_canvas->Bind(type, &C3DGraphics::OnInputMouse, this);
    }
    // wx reports a double click as down, up, double click, up, so one more left release follows
    // this event.
    m_canvas->Bind(wxEVT_LEFT_DCLICK, &C3DGraphics::OnInputMouse, this);
    m_canvas->Bind(wxEVT_RIGHT_UP, &C3DGraphics::OnInputMouse, this);
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, &C3DGraphics::OnInputCaptureLost, this);
    m_canvas->Unbind(wxEVT_KEY_DOWN, &C3DGraphics::OnKey, static_cast<COpenGLView*>(this));
    m_canvas->Bind(wxEVT_KEY_DOWN, &C3DGraphics::OnInputKey, this);
    m_canvas->Unbind(wxEVT_CONTEXT_MENU, &C3DGraphics::OnContextMenu, static_cast<COpenGLView*>(this));
    m_canvas->Bind(wxEVT_CONTEXT_MENU, &C3DGraphics::OnInputContextMenu, this);
    // The view's accelerator: Ctrl+I switches input.
    wxAcceleratorEntry toggle(wxACCEL_CTRL, 'I', IC::kToggle);
    m_canvas->SetAcceleratorTable(wxAcceleratorTable(1, &toggle));
}

// The view's own flags and modes are the master copy, and m_inputState is refreshed from them
// before it is consulted. ApplyInputEffect goes the other way after a command. A command run on a
// stale state would write old values back into the view.
void C3DGraphics::SyncInputFromView()
{
    m_inputState.m_bGraphicInput = m_bGraphicInput;
    m_inputState.m_bSnapToGrid = m_bSnapToGrid;
    m_inputState.m_iCursorMode = GetCursorMode();
    m_inputState.m_iElementMode = GetElementMode();
}

void C3DGraphics::ApplyInputEffect(const SModeEffect& effect)
{
    // The pointer's place and the entry prompt belong to input: they go with it.
    // Another mode's entry prompt does not stay behind either, up to the next move of the
    // pointer.
    if (m_bGraphicInput && (!m_inputState.m_bGraphicInput || GetCursorMode() != m_inputState.m_iCursorMode))
    {
        ClearPointerStatus();
    }
    // The test above compares the view's old mode with the new one, so it has to come before these
    // lines overwrite the old values.
    m_bGraphicInput = m_inputState.m_bGraphicInput;
    m_bSnapToGrid = m_inputState.m_bSnapToGrid;
    SetCursorMode(static_cast<CURSOR>(m_inputState.m_iCursorMode));
    SetElementMode(static_cast<GraphicsMisc::ELEMENT_MODE>(m_inputState.m_iElementMode));
    if (effect.kindsChanged && m_pDoc)
    {
        // The kind last used in each group is kept with the document, and only when the command
        // changed one. The displacement kind is also copied to the view below, whether it changed
        // or not.
        m_pDoc->m_iLastExcavationKind = m_inputState.m_last.excavation;
        m_pDoc->m_iLastDisplacementKind = m_inputState.m_last.displacement;
        m_pDoc->m_iLastBuildingKind = m_inputState.m_last.building;
        m_pDoc->m_iLastUtilityKind = m_inputState.m_last.utility;
    }
    m_displacementInputKind = m_inputState.m_last.displacement;
    if (effect.resetElements)
    {
        ResetInputElements();
    }
    if (effect.emptyHover)
    {
        m_selection.m_vecHover.clear();
    }
    if (effect.rebuild)
    {
        MarkListsStale();
    }
    if (effect.invalidate)
    {
        Invalidate();
    }
    if (m_overlays)
    {
        // Only the list is emptied here. What is already on the screen goes with the next paint or
        // the next PresentOverlays.
        m_overlays->items.clear();
        m_overlays->crossShown = false;
    }
}

bool C3DGraphics::OnInputCommand(int wxId)
{
    // Ids from 0x8000 arrive without their top bit.
    int id = wxId;
    // Ids from kSelect to kClear are accepted by their range, without asking FindInputCommand.
    // Another id that is not found is tried once more with 0x8000 added, so 5 is looked up as
    // 0x8005. False tells the caller that the id is no input command.
    if (!FindInputCommand(id) && (id < IC::kSelect || id > IC::kClear))
    {
        id = wxId + 0x8000;
        if (!FindInputCommand(id))
        {
            return false;
        }
    }
    if (!m_pDoc)
    {
        // The id is an input command, so it counts as handled even though there is no document to
        // act on.
        return true;
    }
    SyncInputFromView();
    switch (id)
    {
    case IC::kToggle:
    {
        CFrameStages* frame = StageFrame();
        // ToggleInput works through this host and may run the base model callback while it does
        // so. The callback brings the grid up to date, fits it if it has no nodes, and puts both
        // the frame and the view on stage 0.
        CToggleHost host(*this, *m_pDoc, frame,
                         [this, frame]
                         {
                             Groundel::CDocumentFiles& files = m_pDoc->Files();
                             files.UpdateConstructionGrid();
                             // A grid that was never laid out is fitted to the model.
                             if (files.GridLines().nodes.empty())
                             {
                                 FitConstructionGridToShownData();
                             }
                             if (frame && frame->StageBar()->Combo() && frame->StageBar()->Entries() > 0)
                             {
                                 frame->StageBar()->Combo()->SetSelection(0);
                             }
                             if (frame)
                             {
                                 frame->ChangeStage(0);
                                 frame->EnableStageSelection(false);
                             }
                             SetStage(0);
                         });
        // The new flags reach the view only here, after the host's work is done. The selection is
        // then reset, so no picks are carried from one mode into the other.
        ApplyInputEffect(m_inputState.ToggleInput(host));
        m_selection.Reset();
        return true;
    }
    case IC::kDefineGrid:
    {
        Tarvex::CGrids& grids = m_pDoc->Data().GetGrids();
        // The dialog is handed the document's own grids. After OK the grid is fitted again and the
        // half-entered polygon, tunnel and polyline are put back to their defaults, because their
        // points were placed with the grid as it was before. Cancel leaves the entries and the
        // drawing alone.
        Tarvex::CDlgCurrentGrid dialog(&grids, &m_pDoc->Files().Units(), m_canvas);
        if (dialog.ShowModal() != wxID_OK)
        {
            return true;
        }
        FitConstructionGridToShownData();
        m_pointer.m_polygonElement.Default();
        m_pointer.m_tunnelElement.Default();
        m_pointer.m_polylineElement.Default();
        MarkListsStale();
        Invalidate();
        return true;
    }
    // A menu command carries no modifier keys, so Ctrl is read from the keyboard at the moment the
    // command runs.
    case IC::kSelect: OnSelect(wxGetKeyState(WXK_CONTROL)); return true;
    case IC::kEdit: OnEdit(); return true;
    case IC::kDelete: OnDelete(); return true;
    case IC::kAddExcavation:
    {
        CViewDocument doc(*m_pDoc, this);
        CViewDialogs dialogs(*m_pDoc, m_canvas);
        CEntityCreator(doc, dialogs).CreatePolygonalExcavation(m_pointer.m_polygonElement);
        MarkListsStale();
        Invalidate();
        return true;
    }
    case IC::kClear:
        m_pointer.m_polygonElement.Default();
        MarkListsStale();
        Invalidate();
        return true;
    default: break;
    }
    // Ids without a case of their own change the headless state, which returns what the view has
    // to do about it. ApplyInputEffect then carries both the state and the follow-up work over to
    // the view.
    ApplyInputEffect(m_inputState.Command(id));
    return true;
}

// Resolves the id as OnInputCommand does, by a second look with 0x8000 added, but has no range for
// kSelect to kClear. False leaves the event to another handler.
bool C3DGraphics::OnInputUpdateUI(wxUpdateUIEvent& event)
{
    int id = event.GetId();
    if (!FindInputCommand(id))
    {
        id += 0x8000;
        if (!FindInputCommand(id))
        {
            return false;
        }
    }
    SyncInputFromView();
    const SCommandUpdate u = m_inputState.Update(id, Model(), m_pDoc && m_pDoc->AnalysisRunning());
    event.Enable(u.enabled);
    // An empty value means that the command has no check mark; calling Check for it would turn it
    // into a checkable item's state.
    if (u.checked)
    {
        event.Check(*u.checked);
    }
    return true;
}

// ---- pointer geometry

std::optional<Vec3<double>> C3DGraphics::ClientToConstructionPlane(int x, int y) const
{
    if (!m_pDoc)
    {
        return std::nullopt;
    }
    // A pixel stands for a whole line of sight. Depth 0 gives its point on the near clipping plane
    // and depth 1 its point on the far one, and the two together fix the ray that is cut with the
    // construction plane.
    Vec3<double> nearPoint, farPoint;
    if (!ClientToModel({static_cast<double>(x), static_cast<double>(y), 0.0}, nearPoint) ||
        !ClientToModel({static_cast<double>(x), static_cast<double>(y), 1.0}, farPoint))
    {
        return std::nullopt;
    }
    for (int i = 0; i < 3; ++i)
    {
        // The scene is drawn with each axis multiplied by its scale, so the unprojected points are
        // divided by it to get back to model coordinates. With a z scale of 2, a drawn height of
        // 10 is a model height of 5.
        const double s = m_axisScale[static_cast<std::size_t>(i)];
        (&nearPoint.x)[i] /= s;
        (&farPoint.x)[i] /= s;
    }
    const GroundelData& model = m_pDoc->Data();
    auto p = Groundel::View3D::ClientToConstructionPlane(nearPoint, farPoint, model.GetGrids().ConsGridAxis());
    // Snapping works on the point where the ray meets the plane, so it comes after the
    // intersection. Without an intersection there is nothing to snap and the result stays empty.
    if (p && m_bSnapToGrid)
    {
        p = model.GetGridSnapPoint(*p, m_pDoc->Files().Units());
    }
    return p;
}

// ---- mouse and keys

void C3DGraphics::OnInputMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    // With input off the event still goes through m_mouse, but without a model and with selecting
    // and entering both false. ApplyMouseOutcome is then not called, so it can rely on the
    // document and the overlays being there.
    const bool inputOn = m_bGraphicInput && m_pDoc && m_overlays;
    if (inputOn)
    {
        SyncInputFromView();
    }
    // wx hands out its event type numbers at run time, so they cannot be case labels and a map
    // takes the place of a switch.
    static const std::map<wxEventType, SMouseInput::EType> kTypes = {
        {wxEVT_LEFT_DOWN, SMouseInput::LeftDown},     {wxEVT_LEFT_UP, SMouseInput::LeftUp},
        {wxEVT_LEFT_DCLICK, SMouseInput::LeftDoubleClick}, {wxEVT_MIDDLE_DOWN, SMouseInput::MiddleDown},
        {wxEVT_MIDDLE_UP, SMouseInput::MiddleUp},     {wxEVT_RIGHT_DOWN, SMouseInput::RightDown},
        {wxEVT_RIGHT_UP, SMouseInput::RightUp},       {wxEVT_MOTION, SMouseInput::Motion},
        {wxEVT_MOUSEWHEEL, SMouseInput::Wheel}};
    const auto known = kTypes.find(type);
    if (known == kTypes.end())
    {
        event.Skip();
        return;
    }
    const wxPoint p = event.GetPosition();
    const SMouseInput in{known->second, {p.x, p.y}, event.LeftIsDown(), event.RightIsDown(), event.ControlDown()};
    GroundelData* model = inputOn ? &m_pDoc->Data() : nullptr;
    const SViewDisplay display(*this);
    // The scene bundles what picking needs: the projected outlines, the model, the filter for
    // displacement records and a way to ask the user. The question is asked from inside
    // m_mouse.OnMouse, so a modal list may open and close before that call returns.
    const SPickScene scene{m_screenCache, model, display,
                           [this, model](const std::vector<SelectedEntity>& hits)
                           {
                               const std::optional<int> chosen = CAmbiguousSelection::Choose(m_canvas, *model, hits);
                               // Cancelled: what the pointer was over is no longer shown as such.
                               if (!chosen)
                               {
                                   m_selection.m_vecHover.clear();
                                   DropOverlays();
                               }
                               return chosen;
                           }};
    // The headless mouse logic updates the selection and decides; the code below only carries the
    // decision out. Nothing is drawn and no entry is advanced before this returns.
    const SMouseOutcome out = m_mouse.OnMouse(in, inputOn, inputOn && m_inputState.Selecting(),
                                              inputOn && m_inputState.Entering(), m_selection, scene);
    if (out.action == SMouseOutcome::PassOn)
    {
        event.Skip();
        return;
    }
    // Navigation by the base view runs either before or after the input action. The outcome names
    // which, and the order matters because a view that has just moved projects the same pointer
    // position to another model point.
    if (out.navigate == SMouseOutcome::NavigateFirst)
    {
        OnMouse(event);
    }
    if (inputOn)
    {
        ApplyMouseOutcome(out, p, event.ShiftDown());
    }
    if (out.navigate == SMouseOutcome::NavigateAfter)
    {
        OnMouse(event);
    }
}

// Carries out one decision of the mouse logic: first the stale overlays go, then the action runs,
// then the result is shown. Needs m_overlays to exist. Escape and a lost capture come through here
// too with wxDefaultPosition, so p means something only for actions that start from the pointer.
void C3DGraphics::ApplyMouseOutcome(const SMouseOutcome& out, const wxPoint& p, bool shift)
{
    S3DInputOverlays& o = *m_overlays;
    if (out.freshOverlays)
    {
        // Starting from an empty list keeps Toggle from cancelling an outline that is the same as
        // on the last move. The status flag is cleared as well, so the status line is written only
        // if this move finds a point on the plane.
        o.items.clear();
        o.crossShown = false;
        o.hoverHit = out.namesHover;
        o.showPointerStatus = false;
    }
    if (out.hideCross)
    {
        o.crossShown = false;
    }
    if (out.dropArea)
    {
        o.items.clear();
    }
    if (out.redraw)
    {
        // The cached drawing is marked stale before the repaint is requested, so that the repaint
        // records it anew with the changed selection or entry.
        MarkListsStale();
        Invalidate();
    }
    switch (out.action)
    {
    case SMouseOutcome::TrackEntry: TrackInputHover(p); break;
    case SMouseOutcome::HoverSelect:
        if (out.pointerStatus)
        {
            // A ray that misses the plane leaves showPointerStatus false, and the status bar then
            // keeps its last text.
            if (const auto plane = ClientToConstructionPlane(p.x, p.y))
            {
                o.hoverPoint = *plane;
                o.showPointerStatus = true;
            }
        }
        OutlineHover();
        if (out.areaRect)
        {
            S3DInputOverlays::SItem rect;
            rect.shape = S3DInputOverlays::AreaRect;
            // Two points are enough, the left top and the right bottom corner; PresentOverlays
            // builds the four sides from them.
            rect.points = {{out.areaRect->first.x, out.areaRect->first.y}, {out.areaRect->second.x, out.areaRect->second.y}};
            o.Toggle(rect);
        }
        break;
    case SMouseOutcome::AddPoint:
        // The click that places a circle opens its dialog: the radius tip must not stay over it.
        if (m_inputState.m_iCursorMode == kModeCircularExcavation && m_pointer.m_bCircleCentreSet &&
            !o.lastTip.empty())
        {
            m_canvas->UnsetToolTip();
            o.lastTip.clear();
        }
        // This can open a modal dialog and return only after it is closed. The tip is checked
        // again afterwards, because the entry may have ended in the meantime, and the leftovers of
        // the rubber band are dropped.
        AddInputPoint(p, shift);
        DropRadiusTip();
        // A point may have finished the entity behind a dialog: what was drawn for it goes.
        o.items.clear();
        o.crossShown = false;
        break;
    case SMouseOutcome::FinishEntry:
    {
        CViewDocument doc(*m_pDoc, this);
        CViewDialogs dialogs(*m_pDoc, m_canvas);
        CEntityCreator creator(doc, dialogs);
        // The double click ends an entry that takes any number of points, and the creator may then
        // show its dialog. A true result asks for a full redraw, since the model or the unfinished
        // entry has changed.
        if (m_pointer.DoubleClick(m_inputState.m_iCursorMode, creator))
        {
            MarkListsStale();
            Invalidate();
        }
        break;
    }
    case SMouseOutcome::ContextMenu: ShowInputContextMenu(p); break;
    case SMouseOutcome::CancelEntry:
        if (m_pointer.Escape(m_inputState.m_iCursorMode))
        {
            MarkListsStale();
            Invalidate();
        }
        DropRadiusTip();
        break;
    default: break;
    }
    // The cursor comes after the action, because TrackInputHover decides about the vertex cursor.
    // The overlays are put on the kept frame, so following the pointer does not need the scene to
    // be rendered again.
    if (out.freshOverlays)
    {
        SetInputCursor();
        PresentOverlays();
        if (o.showPointerStatus)
        {
            ShowPointerStatus(o.hoverPoint, o.hoverHit);
        }
    }
}

// The entities under the pointer show their outlines: inverted, or black when selected.
void C3DGraphics::OutlineHover()
{
    // Works from the screen positions in m_screenCache, not from the model, so an outline lies
    // where the entity was last projected. Kinds without a case get no points and therefore no
    // outline.
    S3DInputOverlays& o = *m_overlays;
    for (const SelectedEntity& hit : m_selection.m_vecHits)
    {
        S3DInputOverlays::SItem item;
        item.width = 2;
        // Colour 0 serves both cases: GL_COPY writes it as plain black, while GL_EQUIV uses it to
        // invert the pixels.
        item.op = m_selection.IsSelected(hit.index, hit.kind) ? GL_COPY : GL_EQUIV;
        const auto& c = m_screenCache;
        // Gives null for an index outside the cached list, so a hit whose entity has no projection
        // is passed over instead of being read out of bounds.
        const auto at = [](const auto& list, int i) -> decltype(&list[0])
        { return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr; };
        const auto trace = [&item](S3DInputOverlays::EShape shape, const auto& points)
        {
            item.shape = shape;
            for (const SScreenPoint& q : points)
            {
                item.points.push_back(Pixel(q));
            }
        };
        switch (hit.kind)
        {
        case kTunnel:
            if (auto* e = at(c.tunnels, hit.index))
            {
                trace(S3DInputOverlays::Lines, *e);
            }
            break;
        case kDisplacementLine:
            if (auto* e = at(c.displacementLines, hit.index))
            {
                trace(S3DInputOverlays::Lines, *e);
            }
            break;
        case kSpecificUtility:
            if (auto* e = at(c.specificUtilities, hit.index))
            {
                trace(S3DInputOverlays::Lines, *e);
            }
            break;
        case kDisplacementPoint:
            if (auto* e = at(c.displacementPoints, hit.index))
            {
                const wxPoint q = Pixel(*e);
                // Selected or not, a point's cross is the same blue inversion.
                item.op = GL_EQUIV;
                item.colour = kInputBlue;
                // The four points make two diagonals, each reaching 5 pixels either way. Around
                // (100, 50) they run from (105, 45) to (95, 55) and from (105, 55) to (95, 45).
                item.points = {{q.x + 5, q.y - 5}, {q.x - 5, q.y + 5}, {q.x + 5, q.y + 5}, {q.x - 5, q.y - 5}};
            }
            break;
        case kDisplacementGrid:
            if (auto* e = at(c.displacementGrids, hit.index))
            {
                trace(S3DInputOverlays::Loop, *e);
            }
            break;
        case kSpecificBuilding:
            if (auto* e = at(c.specificBuildings, hit.index))
            {
                trace(S3DInputOverlays::Loop, *e);
            }
            break;
        case kPolygonalExcavation:
            if (auto* e = at(c.polygonalExcavations, hit.index))
            {
                item.shape = S3DInputOverlays::Loop;
                for (int i = 0; i < e->polygon.NumPoint(); ++i)
                {
                    item.points.push_back({static_cast<int>(e->polygon.Point(i).x),
                                           static_cast<int>(e->polygon.Point(i).y)});
                }
            }
            break;
        case kCircularExcavation:
            if (auto* e = at(c.circularExcavations, hit.index))
            {
                item.shape = S3DInputOverlays::Loop;
                // The cache holds the circle as Bezier control points, because a circle seen at an
                // angle is an ellipse. They are flattened into a polygon that a plain line loop
                // can draw.
                const Tarvex::Data::CPolygon outline = FlattenBezierOutline(e->outline);
                for (int i = 0; i < outline.NumPoint(); ++i)
                {
                    item.points.push_back({static_cast<int>(outline.Point(i).x),
                                           static_cast<int>(outline.Point(i).y)});
                }
            }
            break;
        case kPolyline:
            if (auto* e = at(c.polylines, hit.index))
            {
                trace(S3DInputOverlays::Strip, *e);
            }
            break;
        default: break;
        }
        if (!item.points.empty())
        {
            o.Toggle(item);
        }
    }
}

// A released left button places the next point of the entity being entered.
void C3DGraphics::AddInputPoint(const wxPoint& p, bool shift)
{
    GroundelData& model = m_pDoc->Data();
    const SClientPoint cursor{p.x, p.y};
    const SViewDisplay display(*this);
    CViewDocument doc(*m_pDoc, this);
    CViewDialogs dialogs(*m_pDoc, m_canvas);
    CEntityCreator creator(doc, dialogs);
    const ClientProjector toClient = [this](const Vec3<double>& m)
    {
        const wxPoint c = ModelToClient(m);
        return SClientPoint{c.x, c.y};
    };
    // Gathers all that m_pointer.Release needs to know about the click. The point stays empty when
    // the ray misses the construction plane, and the mode decides whether a displacement line or a
    // polyline is looked for.
    SRelease r;
    r.mode = m_inputState.m_iCursorMode;
    r.point = ClientToConstructionPlane(p.x, p.y);
    r.client = cursor;
    r.shift = shift;
    if (r.mode == kModeSpecificBuilding || r.mode == kModeSpecificUtility)
    {
        // The lines are projected again right before the hit test, so the click is compared with
        // where they are in the present view. Specific buildings and utilities are placed on a
        // displacement line, which is why only these two modes look for one.
        ProjectDisplacementLines(model, [this](const Vec3<double>& q)
                                 { Vec3<double> c; ModelToClient(q, c); return SScreenPoint{c.x, c.y, c.z}; },
                                 m_screenCache);
        r.hitLine = HitDisplacementLine(cursor, m_screenCache, display);
    }
    else
    {
        ProjectPolylines(model, [this](const Vec3<double>& q)
                         { Vec3<double> c; ModelToClient(q, c); return SScreenPoint{c.x, c.y, c.z}; },
                         m_screenCache);
        // The callback passes on each polyline's show flag, so that the hit test can leave hidden
        // ones out.
        r.hitPolyline = HitPolyline(cursor, m_screenCache, [&model](int n) { return model.GetPolyline(n).GetShow(); });
    }
    // Release adds the point or completes the entity through the creator, which may show a dialog.
    // A redraw is requested only if it reports that something visible changed.
    if (m_pointer.Release(r, toClient, creator) == EReleaseEffect::Redraw)
    {
        MarkListsStale();
        Invalidate();
    }
}

// Prepares the overlays for a move during entry: the cross, the rubber band of the current mode
// and the line or polyline below the pointer. It only fills the overlay state; ApplyMouseOutcome
// puts it on the screen afterwards.
void C3DGraphics::TrackInputHover(const wxPoint& point)
{
    S3DInputOverlays& o = *m_overlays;
    const std::optional<Vec3<double>> plane = ClientToConstructionPlane(point.x, point.y);
    // A ray that misses the plane shows nothing and enters nothing.
    if (!plane)
    {
        return;
    }
    o.hoverPoint = *plane;
    // With snapping on, the cross is drawn at the snapped point projected back to the canvas, so
    // it jumps from one grid point to the next. Without snapping the pointer position is used as
    // it is.
    o.cross = m_bSnapToGrid ? ModelToClient(*plane) : point;
    o.crossShown = true;
    o.showPointerStatus = true;
    o.vertexCursor = false;
    const ClientProjector toClient = [this](const Vec3<double>& m)
    {
        const wxPoint c = ModelToClient(m);
        return SClientPoint{c.x, c.y};
    };
    const int mode = m_inputState.m_iCursorMode;
    // The band is stored by its two end points only. Its thickness is worked out when it is drawn,
    // from the direction of the line on the screen.
    const auto band = [&](const wxPoint& a, const wxPoint& b, Colour colour)
    {
        S3DInputOverlays::SItem item;
        item.shape = S3DInputOverlays::Band;
        item.colour = colour;
        item.width = 2;
        item.points = {a, b};
        o.Toggle(item);
    };
    GroundelData& model = m_pDoc->Data();
    switch (mode)
    {
    case kModeTunnel:
    case kModePolyline:
    case kModeDisplacementLine:
    {
        Tarvex::CMultipleLinesElement& e = *m_pointer.LinesElement(mode);
        // Draw mode means that a first point has been set. Before that there is no start to
        // stretch a band from, and only the cross follows the pointer.
        if (e.IsDrawMode())
        {
            e.SetEndVPoint(*plane);
            e.SetToBeErased(true);
            band(ModelToClient(e.GetStartVPoint()), ModelToClient(*plane),
                 mode == kModeTunnel ? kTunnelColour : mode == kModeDisplacementLine ? kInputBlue : kPolylineColour);
        }
        // FindInputVertex returns an index, so 0 is a hit too and the test is for >= 0.
        // Displacement lines are left out here and keep the ordinary cursor.
        if (mode != kModeDisplacementLine &&
            m_pointer.FindInputVertex(mode == kModeTunnel ? 0 : 9, {point.x, point.y}, toClient) >= 0)
        {
            o.vertexCursor = true;
        }
        break;
    }
    case kModeDisplacementGrid:
        if (m_pointer.m_gridElement.IsDrawMode())
        {
            Tarvex::CGridElement& g = m_pointer.m_gridElement;
            // The first point and the pointer are opposite corners, and the other two follow from
            // them. With f at (0, 0) and the pointer at (4, 3), the second corner is (0, 3) and
            // the fourth (4, 0), so the loop runs round the rectangle without crossing itself.
            // Both keep the elevation of the first point.
            const Vec3<double> f = g.GetModelFirstPoint();
            g.SetModelThirdPoint(*plane);
            g.SetModelSecondPoint({f.x, plane->y, f.z});
            g.SetModelFourthPoint({plane->x, f.y, f.z});
            g.SetToBeErased(true);
            S3DInputOverlays::SItem item;
            item.shape = S3DInputOverlays::Loop;
            item.colour = kInputBlue;
            item.points = {ModelToClient(f), ModelToClient(g.GetModelSecondPoint()), ModelToClient(*plane),
                           ModelToClient(g.GetModelFourthPoint())};
            o.Toggle(item);
        }
        break;
    case kModePolygonalExcavation:
        o.vertexCursor = m_pointer.FindInputVertex(6, {point.x, point.y}, toClient) >= 0;
        break;
    case kModeCircularExcavation:
        if (m_pointer.m_bCircleCentreSet)
        {
            m_pointer.m_vecCircleRim = *plane;
            m_pointer.m_bCircleRubberBand = true;
            const Vec3<double>& a = m_pointer.m_vecCircleCentre;
            // The square around the circle is projected corner by corner and the ellipse is fitted
            // into the result, so the preview follows the tilt of the view. If no square comes
            // back, the outline is left out, but the tip below is still brought up to date.
            if (const auto square = CircleBandSquare(a, *plane))
            {
                std::array<Vec2<double>, 4> corners;
                for (std::size_t i = 0; i < 4; ++i)
                {
                    const wxPoint c = ModelToClient((*square)[i]);
                    corners[i] = {static_cast<double>(c.x), static_cast<double>(c.y)};
                }
                // Four cubic Bezier arcs make the closed curve. Neighbouring arcs share an end
                // point, which takes 1 + 4 * 3 = 13 points.
                std::array<SClientPoint, 13> outline{};
                EllipseBezierPoints(outline, corners[0], corners[1], corners[2], corners[3]);
                const Tarvex::Data::CPolygon flat = FlattenBezierOutline(outline);
                S3DInputOverlays::SItem item;
                item.shape = S3DInputOverlays::Loop;
                item.colour = kExcavationColour;
                for (int i = 0; i < flat.NumPoint(); ++i)
                {
                    item.points.push_back({static_cast<int>(flat.Point(i).x), static_cast<int>(flat.Point(i).y)});
                }
                o.Toggle(item);
            }
            const Tarvex::Data::CUnit& units = m_pDoc->Files().Units();
            const std::string tip = CircleRadiusTip(a, *plane, units.Conversion(2), units.Label(2, false, false));
            // Both sides are cut to 20 bytes, since lastTip stores no more. Setting the tooltip
            // only when this part changes avoids renewing it on each pixel of movement.
            if (tip.substr(0, 20) != o.lastTip)
            {
                m_canvas->SetToolTip(wxString::FromUTF8(tip));
                o.lastTip = tip.substr(0, 20);
            }
        }
        break;
    default: break;
    }
    const auto project = [this](const Vec3<double>& q)
    {
        Vec3<double> c;
        ModelToClient(q, c);
        return SScreenPoint{c.x, c.y, c.z};
    };
    // The line or polyline the entity would be placed on.
    if (mode == kModeSpecificBuilding || mode == kModeSpecificUtility)
    {
        // These entities are placed on an existing line, not at a free point, so the line is
        // highlighted and the cross is hidden.
        o.crossShown = false;
        ProjectDisplacementLines(model, project, m_screenCache);
        // Zero means no hit here, unlike FindInputVertex, where it is a valid index. Any other
        // result indexes the cached lines directly.
        if (const int k = HitDisplacementLine({point.x, point.y}, m_screenCache, SViewDisplay(*this)))
        {
            const auto& ends = m_screenCache.displacementLines[static_cast<std::size_t>(k)];
            S3DInputOverlays::SItem item;
            item.width = 2;
            item.points = {Pixel(ends[0]), Pixel(ends[1])};
            o.Toggle(item);
        }
    }
    else if (mode == kModeDisplacementPolyline || mode == kModeGenericUtility || mode == kModeGenericBuilding ||
             mode == kModeRailTrack)
    {
        o.crossShown = false;
        ProjectPolylines(model, project, m_screenCache);
        // Zero again means no hit. The polyline found is traced as an open strip, so its last
        // point is not joined to its first.
        if (const int k = HitPolyline({point.x, point.y}, m_screenCache,
                                      [&model](int n) { return model.GetPolyline(n).GetShow(); }))
        {
            S3DInputOverlays::SItem item;
            item.shape = S3DInputOverlays::Strip;
            item.width = 2;
            for (const SScreenPoint& q : m_screenCache.polylines[static_cast<std::size_t>(k)])
            {
                item.points.push_back(Pixel(q));
            }
            o.Toggle(item);
        }
    }
    // The tip stays as long as a circle is being drawn; in any other state this takes away one
    // left from before.
    DropRadiusTip();
}

void C3DGraphics::DropOverlays()
{
    // Asks for a repaint only if something was showing, so that calling it with nothing on the
    // screen costs nothing.
    if (m_overlays && (!m_overlays->items.empty() || m_overlays->crossShown))
    {
        m_overlays->items.clear();
        m_overlays->crossShown = false;
        Invalidate();
    }
}

void C3DGraphics::DropRadiusTip()
{
    // The radius belongs to the circle being drawn: once it is placed, given up or another mode
    // is on, the tip goes with it.
    S3DInputOverlays& o = *m_overlays;
    // Both conditions are needed: the mode alone stays on after a circle is placed, and a centre
    // alone says nothing about the mode. m_overlays must exist when this is called.
    const bool drawing = m_inputState.m_iCursorMode == kModeCircularExcavation && m_pointer.m_bCircleCentreSet;
    if (!drawing && !o.lastTip.empty())
    {
        m_canvas->UnsetToolTip();
        o.lastTip.clear();
    }
}

void C3DGraphics::OnInputKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (m_bGraphicInput && m_pDoc)
    {
        SyncInputFromView();
        if (key == WXK_ESCAPE && m_overlays)
        {
            // Escape takes the same path as a mouse outcome, so overlays, entry and tip are
            // cleaned up in one place. There is no pointer position to pass on.
            ApplyMouseOutcome(m_mouse.Escape(m_inputState.Selecting(), m_inputState.Entering(), m_selection),
                              wxDefaultPosition, false);
        }
        else if (key == WXK_DELETE && m_inputState.Selecting())
        {
            OnDelete();
        }
    }
    // The base handler gets the key in any case, also after Escape or Delete has been used above,
    // so the view's own keys keep working during input.
    OnKey(event);
}

void C3DGraphics::OnInputCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_overlays)
    {
        // wx requires a window that captures the mouse to handle this event. The button release
        // may never arrive once the capture is gone, so a drag in progress has to be ended here.
        ApplyMouseOutcome(m_mouse.CaptureLost(m_selection), wxDefaultPosition, false);
    }
}

void C3DGraphics::OnInputContextMenu(wxContextMenuEvent& event)
{
    if (!m_bGraphicInput)
    {
        OnContextMenu(event);
        return;
    }
    // The mouse's menu opens on the right button's release; the keyboard's here.
    const wxPoint at = event.GetPosition();
    // wx gives a menu event from the keyboard the default position, as no pointer is involved. The
    // menu then opens at the top left corner of the canvas.
    if (at == wxDefaultPosition || at.x < 0 || at.y < 0)
    {
        ShowInputContextMenu({0, 0});
    }
}

void C3DGraphics::ShowInputContextMenu(const wxPoint& at)
{
    SyncInputFromView();
    // The view's ordinary menu is made first, because it is either shown by itself or added below
    // the input commands. The unique_ptr owns it, and PopupMenu returns only after the menu is
    // closed, so it lives long enough.
    std::unique_ptr<wxMenu> base = CreateContextMenu();
    wxMenu menu;
    if (m_inputState.Selecting())
    {
        menu.Append(IC::kSelect, "&Select");
        menu.Append(IC::kEdit, "&Edit");
        menu.Append(IC::kDelete, "&Delete");
    }
    else if (m_inputState.Entering() && m_inputState.m_iCursorMode == kModePolygonalExcavation)
    {
        menu.Append(IC::kAddExcavation, "Add &Excavation");
        menu.Append(IC::kClear, "&Clear");
    }
    // No input command fits the present mode, for example while a tunnel is being entered, so the
    // view's ordinary menu is shown unchanged.
    if (menu.GetMenuItemCount() == 0)
    {
        m_canvas->PopupMenu(base.get(), at);
        return;
    }
    menu.AppendSeparator();
    for (const wxMenuItem* item : base->GetMenuItems())
    {
        // A menu item belongs to a single menu, so each one is made anew from its id and label.
        // The enabled state is not part of these and is carried over separately.
        wxMenuItem* copy = menu.Append(item->GetId(), item->GetItemLabel());
        copy->Enable(item->IsEnabled());
    }
    if (m_inputState.Entering())
    {
        // An excavation needs at least three corners to enclose an area, while a single one is
        // enough to have something to clear. With two corners Clear is enabled and Add Excavation
        // is not.
        const int vertices = m_pointer.m_polygonElement.NumPoint();
        menu.Enable(IC::kAddExcavation, vertices >= 3);
        menu.Enable(IC::kClear, vertices > 0);
    }
    else if (!m_selection.m_vecSelected.empty())
    {
        // Something is selected and the pointer is on an entity. Select is offered only if the
        // first hit is not selected yet; Edit and Delete stay enabled.
        if (m_selection.m_bHit && !m_selection.m_vecHits.empty())
        {
            const SelectedEntity& first = m_selection.m_vecHits.front();
            menu.Enable(IC::kSelect, !m_selection.IsSelected(first.index, first.kind));
        }
        else
        {
            // The click was beside everything, so the commands refer to the selection. It is not
            // empty here, so fewer than two means exactly one, the only case in which Edit has a
            // clear target. Delete stays enabled for any number.
            menu.Enable(IC::kSelect, false);
            menu.Enable(IC::kEdit, m_selection.m_vecSelected.size() < 2);
        }
    }
    else if (!m_selection.m_bHit)
    {
        // Nothing is selected and nothing was hit, so none of the three commands has a target.
        // With a hit but no selection, all three stay enabled.
        menu.Enable(IC::kSelect, false);
        menu.Enable(IC::kEdit, false);
        menu.Enable(IC::kDelete, false);
    }
    m_canvas->PopupMenu(&menu, at);
}

// ---- selection commands

namespace
{

// The ambiguity list over the view, on the document's model.
AmbiguityChooser ListChooser(wxWindow* parent, const GroundelData& model)
{
    // The model is captured by reference and the parent as a pointer, so the chooser must be used
    // while both exist. The callers pass it straight into a call and do not keep it.
    return [parent, &model](const std::vector<SelectedEntity>& hits)
    { return CAmbiguousSelection::Choose(parent, model, hits); };
}

} // namespace

void C3DGraphics::OnSelect(bool ctrl)
{
    if (!m_bGraphicInput || !m_pDoc || m_selection.m_vecHits.empty())
    {
        return;
    }
    // Narrows several hits down, asking the user through the list where needed. The selection
    // changes only if exactly one hit is left; otherwise it stays as it was and the view is merely
    // redrawn.
    SettleHits(m_selection, ListChooser(m_canvas, m_pDoc->Data()));
    if (m_selection.m_vecHits.size() == 1)
    {
        if (ctrl)
        {
            // Ctrl adds the hit to what is already selected, while a plain Select makes it the
            // whole selection.
            m_selection.m_vecSelected.push_back(m_selection.m_vecHits.front());
        }
        else
        {
            m_selection.SelectOnly(m_selection.m_vecHits.front());
        }
    }
    MarkListsStale();
    Invalidate();
}

void C3DGraphics::OnEdit()
{
    if (!m_bGraphicInput || !m_pDoc)
    {
        return;
    }
    CViewDocument doc(*m_pDoc, this);
    CViewDialogs dialogs(*m_pDoc, m_canvas);
    CEntityEditor editor(doc, dialogs);
    // The target is empty when there is nothing to edit or no choice was made, and then no dialog
    // opens. The redraw below is requested either way.
    if (const std::optional<SelectedEntity> target = EditTarget(m_selection, ListChooser(m_canvas, m_pDoc->Data())))
    {
        editor.EditPickedEntity(*target);
    }
    MarkListsStale();
    Invalidate();
}

void C3DGraphics::OnDelete()
{
    if (!m_bGraphicInput || !m_pDoc)
    {
        return;
    }
    CViewDocument doc(*m_pDoc, this);
    // The deleter is given the selection itself and the chooser, so it can ask which entity is
    // meant before it removes anything.
    CEntityDeleter(doc).OnDelete(m_selection, ListChooser(m_canvas, m_pDoc->Data()));
    // The area being dragged and the outlines were drawn over what is now gone.
    DropOverlays();
    // Hits are remembered by kind and index. After a deletion an index may be past the end or
    // belong to another entity, so the remembered ones must not be used again before the next
    // pick.
    m_selection.m_vecHits.clear();
    m_selection.m_vecHover.clear();
    m_selection.m_bHit = false;
    MarkListsStale();
    Invalidate();
}

// ---- drawing

int C3DGraphics::OverlayCount() const
{
    // The cross counts as one overlay next to the items: two outlines and a cross give 3. Before
    // BindInput has made the overlay state the count is 0.
    return m_overlays ? static_cast<int>(m_overlays->items.size()) + (m_overlays->crossShown ? 1 : 0) : 0;
}

void C3DGraphics::SetInputCursor()
{
    if (!m_canvas || !m_overlays)
    {
        return;
    }
    const int id = InputCursorId(m_inputState.m_iElementMode, m_inputState.m_iCursorMode, m_overlays->vertexCursor);
    // An id of 0 means that input has no cursor of its own for this state, and the canvas keeps
    // the one it has.
    if (id != 0)
    {
        m_canvas->SetCursor(CursorOf(id));
    }
}

void C3DGraphics::ShowPointerStatus(const Vec3<double>& p, bool hoverHit)
{
    // The status bar belongs to the main frame, not to this view. If the top window is no wxFrame
    // or has no status bar, nothing is shown and m_pointerStatus stays as it was.
    auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar || !m_pDoc)
    {
        return;
    }
    const Tarvex::Data::CUnit& units = m_pDoc->Files().Units();
    // The entity is named only if the outcome reported a hover hit; otherwise an empty name goes
    // into the text and the line gives just the position.
    const std::string entity = hoverHit ? HoverEntityName(m_pDoc->Data(), m_selection.m_vecHover) : std::string();
    std::string text = PointerStatusText(p, units.Conversion(2), units.Label(2, true, false), entity);
    // While an entity is entered the line also says how its entry goes on and ends.
    if (const std::string hint = m_inputState.Entering() ? EntryHint(GetCursorMode()) : std::string(); !hint.empty())
    {
        text += "     " + hint;
    }
    m_pointerStatus = wxString::FromUTF8(text);
    bar->SetStatusText(m_pointerStatus, 0);
}

void C3DGraphics::ClearPointerStatus()
{
    auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    if (wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
    {
        // The first field is shared with the rest of the program, so it gets the neutral text back
        // instead of being left blank.
        bar->SetStatusText("Ready", 0);
    }
    m_pointerStatus.clear();
}

void C3DGraphics::FitConstructionGridToData(const Vec3<float>& min, const Vec3<float>& max, bool any)
{
    Groundel::CDocumentFiles& files = m_pDoc->Files();
    Tarvex::CGrids& grids = m_pDoc->Data().GetGrids();
    // A locked extent was fixed on purpose and is never fitted to the data. This method does not
    // test m_pDoc itself; its callers do so first.
    if (grids.ConsGridLayout(files.Units()).IsExtentLocked())
    {
        return;
    }
    const SGridFit fit = FitConstructionGrid(min, max, any);
    if (fit.reset)
    {
        // The fit has nothing usable to go by, so the extents are reset and the spacing is not
        // touched.
        files.ResetConstructionGridExtents();
        return;
    }
    // The default spacing is set before the fit is applied, so that values coming from the fit are
    // not overwritten by it.
    files.SetDefaultConstructionGridSpacing();
    ApplyGridFit(fit, grids);
}

void C3DGraphics::FitConstructionGridToShownData()
{
    if (!m_pDoc)
    {
        return;
    }
    Vec3<float> min, max;
    // The box starts out empty so that the data can grow it from nothing. The flag from
    // ExtentOfData tells whether anything was found, as the box must not be taken for an extent
    // otherwise.
    EmptyBox(min, max);
    const bool any = ExtentOfData(min, max);
    FitConstructionGridToData(min, max, any);
    m_pDoc->Files().UpdateConstructionGrid();
}

void C3DGraphics::FrameConstructionGrid(Vec3<float>& min, Vec3<float>& max, bool any)
{
    if (!m_pDoc)
    {
        return;
    }
    // The grid is fitted to the box of the data alone, and only then is the box enlarged by the
    // grid. In the other order the grid would be fitted to its own extent. The caller gets back a
    // box that covers both.
    FitConstructionGridToData(min, max, any);
    m_pDoc->Files().UpdateConstructionGrid();
    const Tarvex::CGrids& grids = m_pDoc->Data().GetGrids();
    const Tarvex::Data::CUnit& units = m_pDoc->Files().Units();
    GrowBoxByGrid(min, max, grids.ConsGridMinExtent(units), grids.ConsGridMaxExtent(units), grids.ConsGridElevation());
}

void C3DGraphics::DrawConstructionGrid()
{
    if (!m_pDoc)
    {
        return;
    }
    const Groundel::CDocumentFiles& files = m_pDoc->Files();
    const GridTickRows& ticks = files.GridLines().ticks;
    // Vertices are scaled by hand with Scaled, the counterpart of the division in
    // ClientToConstructionPlane. Both must use the same scale, or picked points would not lie
    // under the pointer.
    const auto vertex = [this](const Vec3<double>& p)
    {
        const Vec3<double> s = Scaled(p);
        glVertex3d(s.x, s.y, s.z);
    };
    ++m_gridRecordings;
    glDisable(GL_LIGHTING);
    SetMaterialColour(Vistane::Rgb(150, 150, 0));
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    // Between glBegin and glEnd OpenGL accepts little besides vertices, so colour and line width
    // are set before. The callback sends two vertices for each segment, as GL_LINES expects.
    ConstructionGridSegments(ticks, ConstructionGridAxisEnds(m_pDoc->Data().GetGrids(), files.Units()),
                             [&vertex](const Vec3<double>& a, const Vec3<double>& b)
                             {
                                 vertex(a);
                                 vertex(b);
                             });
    glEnd();
    // The entities being entered are recorded together with the grid. A change to them therefore
    // shows only once the lists have been marked stale, as the input code does after each such
    // step.
    DrawInputElements(ConstructionGridElevation(ticks));
}

void C3DGraphics::DrawInputElements(double elevation)
{
    const auto vertex = [this](const Vec3<double>& p)
    {
        const Vec3<double> s = Scaled(p);
        glVertex3d(s.x, s.y, s.z);
    };
    // The tunnel and the polyline being entered, a segment between each pair of points.
    const struct
    {
        const Tarvex::CPickedPoints& points;
        Vistane::Colour colour;
        float width;
    } lines[] = {{m_pointer.m_tunnelElement, Vistane::Rgb(149, 128, 112), 1.5f},
                 {m_pointer.m_polylineElement, Vistane::Rgb(255, 0, 255), 1.0f}};
    for (const auto& line : lines)
    {
        SetMaterialColour(line.colour);
        glLineWidth(line.width);
        glBegin(GL_LINES);
        // With fewer than two points the loop does not run. Three points give two segments, 0 to 1
        // and 1 to 2, so inner points are sent twice because GL_LINES takes its vertices in pairs.
        for (int i = 0; i + 1 < line.points.NumPoint(); ++i)
        {
            vertex(line.points.Point3D(i));
            vertex(line.points.Point3D(i + 1));
        }
        glEnd();
        glLineWidth(1.0f);
    }
    DrawPolygonalElement(elevation);
}

void C3DGraphics::DrawPolygonalElement(double elevation)
{
    // The plan polygon lies on the construction plane, a small ball at each corner.
    const Tarvex::CPolygonalElement& polygon = m_pointer.m_polygonElement;
    SetMaterialColour(Vistane::Rgb(178, 190, 181));
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < polygon.NumPoint(); ++i)
    {
        const Vec3<double> p = polygon.Point3D(i);
        // The stored height of the corner is replaced by the elevation of the grid, so the outline
        // stays on the plane even if that has been moved since the corner was placed.
        const Vec3<double> s = Scaled({p.x, p.y, elevation});
        glVertex3d(s.x, s.y, s.z);
    }
    glEnd();
    glLineWidth(1.0f);
    // Without a quadric the balls cannot be drawn, and the outline alone has to do.
    if (!m_viewQuadric)
    {
        return;
    }
    gluQuadricDrawStyle(m_viewQuadric, GLU_FILL);
    gluQuadricNormals(m_viewQuadric, GLU_SMOOTH);
    for (int i = 0; i < polygon.NumPoint(); ++i)
    {
        const Vec3<double> p = polygon.Point3D(i);
        const Vec3<double> s = Scaled({p.x, p.y, elevation});
        glPushMatrix();
        // Only the centre is scaled and the ball itself is moved there, so it stays round when the
        // axes have different scales. Push and pop keep one corner's shift from adding to the
        // next.
        glTranslated(s.x, s.y, s.z);
        gluSphere(m_viewQuadric, 0.02, 10, 10);
        glPopMatrix();
    }
}

void C3DGraphics::PresentOverlays()
{
    // There must be a kept frame to draw on and a current GL context to draw with. Before the
    // first rendering this does nothing.
    if (!m_overlays || m_lastFrame.empty() || !MakeCurrent())
    {
        return;
    }
    const int w = m_clientWidth;
    const int h = m_clientHeight;
    // The frame has to be in place before the items are drawn, since their logic operations
    // combine with the pixels already there.
    BeginKeptFrame();
    // Window coordinates grow downwards and OpenGL's upwards, so y is turned over: in a canvas 600
    // pixels high, y = 20 becomes 580.
    const auto v = [h](const wxPoint& p) { glVertex2i(p.x, h - p.y); };
    static GLubyte stipple[128];
    for (int row = 0; row < 32; ++row)
    {
        for (int b = 0; b < 4; ++b)
        {
            // The pattern is 32 rows of 4 bytes. 0xAA and 0x55 are alternating bits shifted by one
            // against each other, so even and odd rows together form a checkerboard that lets half
            // the pixels through.
            stipple[row * 4 + b] = row % 2 == 0 ? 0xAA : 0x55;
        }
    }
    S3DInputOverlays& o = *m_overlays;
    glEnable(GL_COLOR_LOGIC_OP);
    for (const S3DInputOverlays::SItem& item : o.items)
    {
        // Blue with GL_EQUIV inverts red and green and leaves blue alone: on white it gives blue,
        // on black yellow, so the line shows on either.
        glLogicOp(item.op);
        glColor4f(Vistane::RedOf(item.colour) / 255.0f, Vistane::GreenOf(item.colour) / 255.0f,
                  Vistane::BlueOf(item.colour) / 255.0f, 1.0f);
        glLineWidth(static_cast<float>(item.width));
        switch (item.shape)
        {
        case S3DInputOverlays::Lines:
            glBegin(GL_LINES);
            for (const wxPoint& p : item.points)
            {
                v(p);
            }
            glEnd();
            break;
        case S3DInputOverlays::Loop:
        case S3DInputOverlays::Strip:
            glBegin(item.shape == S3DInputOverlays::Loop ? GL_LINE_LOOP : GL_LINE_STRIP);
            for (const wxPoint& p : item.points)
            {
                v(p);
            }
            glEnd();
            break;
        case S3DInputOverlays::Band:
        {
            const wxPoint a = item.points[0], b = item.points[1];
            // The offset is worked out with y upwards, so the y difference is negated on the way
            // in and the result is negated again for d. A zero offset would give a quadrilateral
            // without area, and nothing is drawn.
            const SClientPoint off = LineRubberBandOffset(b.x - a.x, -(b.y - a.y));
            if (off.x == 0 && off.y == 0)
            {
                break;
            }
            const wxPoint d(off.x, -off.y);
            glEnable(GL_POLYGON_STIPPLE);
            glPolygonStipple(stipple);
            glBegin(GL_POLYGON);
            // The corners go round the band in order so that the polygon does not cross itself.
            // For a line from (10, 10) to (50, 10) and d = (0, 1) they are (10, 11), (10, 9), (50,
            // 9) and (50, 11).
            v(a + d);
            v(a - d);
            v(b - d);
            v(b + d);
            glEnd();
            glDisable(GL_POLYGON_STIPPLE);
            break;
        }
        case S3DInputOverlays::AreaRect:
        {
            // Top and bottom are turned over like the other points, so t is the larger number
            // here. With h = 100, a rectangle from y = 20 to y = 60 gives t = 80 and btm = 40.
            const int l = item.points[0].x, t = h - item.points[0].y;
            const int r = item.points[1].x, btm = h - item.points[1].y;
            glPushAttrib(GL_POLYGON_BIT);
            glEnable(GL_POLYGON_STIPPLE);
            glPolygonStipple(stipple);
            // Each side is a filled bar 2 pixels thick, as the polygon stipple does not act on
            // lines. The upright bars stop 1 pixel short of the level ones: an overlap would be
            // inverted twice and vanish at the corners.
            glRecti(l - 1, t + 1, r + 1, t - 1);
            glRecti(l - 1, btm + 1, r + 1, btm - 1);
            glRecti(l - 1, t - 1, l + 1, btm + 1);
            glRecti(r - 1, t - 1, r + 1, btm + 1);
            glPopAttrib();
            break;
        }
        }
    }
    if (o.crossShown)
    {
        // XOR with full green and blue flips these two channels and leaves red as it is, so the
        // cross is red on white and cyan on black.
        glLogicOp(GL_XOR);
        glColor4f(0, 1, 1, 0);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        const wxPoint c = o.cross;
        v({c.x + 5, c.y + 5});
        v({c.x - 5, c.y - 5});
        v({c.x + 5, c.y - 5});
        v({c.x - 5, c.y + 5});
        glEnd();
    }
    // Line width and logic operation are put back, because a logic operation left on would also
    // combine later drawing with the pixels below it.
    glLineWidth(1.0f);
    glDisable(GL_COLOR_LOGIC_OP);
    EndKeptFrame();
    glFlush();
    if (m_readBack)
    {
        // The picture is read before the buffers are swapped, as the contents of the back buffer
        // are undefined afterwards.
        m_presented = ReadBackBuffer(w, h);
    }
    m_canvas->SwapBuffers();
}

wxImage C3DGraphics::InputSnapshot()
{
    // The flag makes PresentOverlays keep a copy of what it draws, and it is cleared at once so
    // that ordinary moves do not pay for reading back. If PresentOverlays has no frame to draw on,
    // the picture from the last read is returned.
    m_readBack = true;
    PresentOverlays();
    m_readBack = false;
    return m_presented;
}
