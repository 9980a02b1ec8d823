/*
 * Lets the user place a vertical cut through imported surfaces, by typing its end points or by
 * dragging two posts in an embedded 3D view. RunCutPlaneDialog drives the dialog: SetRequest fills
 * it, ShowModal runs it, and the members are read back after OK. The scene is built only once the
 * dialog is on screen. The end points in m_startX to m_endY are the shared state: typing and
 * dragging both store them first and then call MoveHandle, which places the post, rebuilds the
 * plane from those members and renders.
 */
#include "pellar/gui/geometry/DlgImportGeometry.h"

#include "pellar/tv3d/Camera.h"
#include "pellar/tv3d/Context.h"
#include "pellar/tv3d/Error.h"
#include "pellar/tv3d/Mesh.h"
#include "tvwin/core/PromptService.h"

#include <cmath>
#include <fmt/format.h>
#include <fmt/printf.h>
#include <glm/gtc/matrix_transform.hpp>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <charconv>
#include <cmath>

namespace Pellar
{

namespace
{

// A whole field read as a number in the C locale, blanks around it allowed.
bool ParseNumber(const wxString& text, double& value)
{
    // The text is trimmed and must then be consumed to its last character: " +2.5 " gives 2.5,
    // while "1e" stops after the 1 and is refused. A blank field also returns false. On failure
    // value keeps what it held.
    std::string s = text.ToStdString();
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
    {
        return false;
    }
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // std::from_chars accepts no leading plus sign, so one is stepped over. The size check leaves
    // a lone "+" in place, which then fails to parse.
    const char* begin = s.data() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
    // 1e400 comes back with an error code, and "inf" parses but is not finite. Both are refused,
    // so no infinite coordinate can reach the scene.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    {
        return false;
    }
    value = v;
    return true;
}

// 12.34567 is scaled and rounded to 12346 and shown as "12.346". -0.0002 rounds to -0, which
// compares equal to 0.0 and is therefore replaced by a plain 0.
wxString Number(double v)
{
    // A dragged post lands anywhere: to the millimetre it still fits its field. Levels and
    // northings read as (a, -b, c) turn a 0 into -0, which no one wants to read.
    const double shown = std::round(v * 1000.0) / 1000.0;
    return wxString::FromUTF8(fmt::format("{:.15g}", shown == 0.0 ? 0.0 : shown));
}

} // namespace

DlgImportGeometry::DlgImportGeometry(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Imported Geometry Data", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    BuildControls();
    Bind(wxEVT_SHOW, &DlgImportGeometry::OnShown, this);
    // These ids lie below 32767, so WxId would return them unchanged and they can be bound
    // directly. X and Y of a point share a handler because a post moves only when both of them
    // parse.
    Bind(wxEVT_TEXT, &DlgImportGeometry::OnChangeCutStart, this, IDC_CUT_START_X);
    Bind(wxEVT_TEXT, &DlgImportGeometry::OnChangeCutStart, this, IDC_CUT_START_Y);
    Bind(wxEVT_TEXT, &DlgImportGeometry::OnChangeCutEnd, this, IDC_CUT_END_X);
    Bind(wxEVT_TEXT, &DlgImportGeometry::OnChangeCutEnd, this, IDC_CUT_END_Y);
    Bind(wxEVT_BUTTON, &DlgImportGeometry::OnOk, this, wxID_OK);
}

DlgImportGeometry::~DlgImportGeometry()
{
    // The meshes hold GL objects of the view's context: release them while it is current.
    if (m_view.context)
    {
        m_view.context->MakeCurrent();
    }
    // The resets have to happen in this body: m_view is a member and is destroyed only after the
    // body has ended, when its context may no longer be there to release into.
    m_grabbed.reset();
    m_cutPlane.reset();
    m_startHandle.reset();
    m_endHandle.reset();
}

// The cast is unchecked, so the id must belong to a text control that BuildControls has already
// made.
wxTextCtrl* DlgImportGeometry::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(Control(id));
}

void DlgImportGeometry::BuildControls()
{
    SetClientSize(ConvertDialogToPixels(wxSize(583, 230)));
    const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    wxTextValidator numbers(wxFILTER_INCLUDE_CHAR_LIST);
    // The filter only limits which characters can be typed. "1-2" or "e" still gets through, so
    // ParseNumber has to judge the finished text.
    numbers.SetCharIncludes("0123456789.-+eE ");

    // Builds one box of two rows by three columns. The ids are indexed by column first and row
    // second, so ids[1][0] is the Y field of the "Min." row.
    const auto group = [&](const char* title, int y, const int ids[3][2], const int units[2]) {
        new wxStaticBox(this, wxID_ANY, title, at(7, y), size(228, 64));
        const char* const columns[] = {"X", "Y", "Z"};
        for (int c = 0; c < 3; ++c)
        {
            new wxStaticText(this, wxID_ANY, columns[c], at(58 + 56 * c, y + 12), size(20, 8));
        }
        const char* const rows[] = {"Min.", "Max."};
        for (int r = 0; r < 2; ++r)
        {
            new wxStaticText(this, wxID_ANY, rows[r], at(14, y + 25 + 17 * r), size(22, 8));
            for (int c = 0; c < 3; ++c)
            {
                const int id = ids[c][r];
                auto* edit = new wxTextCtrl(this, id, wxString(), at(38 + 56 * c, y + 23 + 17 * r), size(52, 13), 0,
                                            numbers);
                // The extent box sits at y = 7 and fails the y > 10 test, so its six fields are
                // display only. In the cut box at y = 78 X and Y can be edited, while Z stays
                // disabled because the cut is vertical.
                edit->Enable(id != IDC_CUT_START_Z && id != IDC_CUT_END_Z && y > 10);
            }
            new wxStaticText(this, units[r], "<UNIT>", at(208, y + 25 + 17 * r), size(24, 8));
        }
    };
    const int extentIds[3][2] = {{IDC_EXTENT_MIN_X, IDC_EXTENT_MAX_X},
                                 {IDC_EXTENT_MIN_Y, IDC_EXTENT_MAX_Y},
                                 {IDC_EXTENT_MIN_Z, IDC_EXTENT_MAX_Z}};
    const int extentUnits[2] = {IDC_EXTENT_MIN_UNIT, IDC_EXTENT_MAX_UNIT};
    group("Extent of imported data", 7, extentIds, extentUnits);
    const int cutIds[3][2] = {{IDC_CUT_START_X, IDC_CUT_END_X}, {IDC_CUT_START_Y, IDC_CUT_END_Y}, {IDC_CUT_START_Z, IDC_CUT_END_Z}};
    const int cutUnits[2] = {IDC_CUT_START_UNIT, IDC_CUT_END_UNIT};
    group("Vertical plane of cut", 78, cutIds, cutUnits);

    new wxStaticText(this, wxID_ANY, "Tolerance for line straightness : ", at(7, 154), size(120, 8));
    new wxTextCtrl(this, WxId(IDC_TOLERANCE), wxString(), at(128, 152), size(52, 13), 0, numbers);
    new wxStaticText(this, WxId(IDC_TOLERANCE_UNIT), "<UNIT>", at(184, 154), size(30, 8));

    auto* ok = new wxButton(this, wxID_OK, "OK", at(127, 209), size(50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", at(185, 209), size(50, 14));
    ok->SetDefault();
    // Reserves the rectangle for the 3D view. BuildScene reads its position and size, hides it and
    // puts the view there.
    m_placeholder = new wxStaticText(this, WxId(IDC_VIEW), wxString(), at(242, 7), size(334, 216), wxBORDER_SUNKEN);
}

void DlgImportGeometry::SetRequest(const SCutPlaneRequest& r)
{
    m_extent = {r.minX, r.minY, r.minZ, r.maxX, r.maxY, r.maxZ};
    m_map.centre = r.centre;
    m_map.scale = r.scale;
    m_halfExtent = r.halfExtent;
    m_scaledHalfExtent = r.scaledHalfExtent;
    // The surfaces are copied, since BuildScene uses them later from the event loop. A null
    // pointer gives an empty list, and the scene then shows the grid, posts and plane alone.
    m_surfaces = r.surfaces ? *r.surfaces : std::vector<LandXMLData::ImportedMesh>();
    m_lengthUnit = r.lengthUnit;
    m_angleUnit = r.angleUnit;
    m_tolerance = r.tolerance;

    const std::pair<int, double> extent[] = {{IDC_EXTENT_MIN_X, r.minX}, {IDC_EXTENT_MIN_Y, r.minY},
                                             {IDC_EXTENT_MIN_Z, r.minZ}, {IDC_EXTENT_MAX_X, r.maxX},
                                             {IDC_EXTENT_MAX_Y, r.maxY}, {IDC_EXTENT_MAX_Z, r.maxZ}};
    for (const auto& [id, v] : extent)
    {
        Edit(id)->ChangeValue(Number(v));
    }
    for (int id : {IDC_EXTENT_MIN_UNIT, IDC_EXTENT_MAX_UNIT, IDC_CUT_START_UNIT, IDC_CUT_END_UNIT})
    {
        Control(id)->SetLabel(wxString::FromUTF8(m_lengthUnit));
    }
    Control(IDC_TOLERANCE_UNIT)->SetLabel(wxString::FromUTF8(m_angleUnit));
    Edit(IDC_TOLERANCE)->ChangeValue(Number(m_tolerance));
    // InitialCut works from m_extent, so that has to be filled first. No post is moved here:
    // BuildScene places both from these members when it runs.
    CutPlane::InitialCut(m_extent, m_startX, m_startY, m_endX, m_endY);
    ShowCut();
}

// ChangeValue sends no text event, so writing the fields does not call the change handlers back.
// The fields hold rounded text while the members keep full precision; OnOk reads the fields, so a
// post dragged to 12.34567 is returned as 12.346.
void DlgImportGeometry::ShowCut()
{
    Edit(IDC_CUT_START_X)->ChangeValue(Number(m_startX));
    Edit(IDC_CUT_START_Y)->ChangeValue(Number(m_startY));
    Edit(IDC_CUT_END_X)->ChangeValue(Number(m_endX));
    Edit(IDC_CUT_END_Y)->ChangeValue(Number(m_endY));
}

void DlgImportGeometry::OnShown(wxShowEvent& event)
{
    event.Skip();
    // The GL context can be made current only once the dialog is on screen.
    if (event.IsShown() && !m_sceneRequested)
    {
        // Set before the call is queued, so that a second show event cannot queue another scene.
        m_sceneRequested = true;
        CallAfter([this] { BuildScene(); });
    }
}

void DlgImportGeometry::BuildScene()
{
    try
    {
        // The order matters: the view must exist before it can be positioned, and its context must
        // be current before the first mesh is made. A failure at any of these steps is thrown and
        // ends up in m_setupError.
        if (!m_view.Create(0, 0, this))
        {
            throw Tv3D::Error("The 3D view cannot be created on this display.");
        }
        m_view.SetCallbacks(&DlgImportGeometry::OnMouseButton, &DlgImportGeometry::OnCursorMove, nullptr, this);
        const wxRect rect = m_placeholder->GetRect();
        m_placeholder->Hide();
        m_viewWidth = static_cast<float>(rect.width);
        m_viewHeight = static_cast<float>(rect.height);
        m_view.SetPosition(rect.x, rect.y, rect.width, rect.height, false);
        // Everything below makes GL objects: in this view's context, whatever was current.
        if (!m_view.context->MakeCurrent())
        {
            throw Tv3D::Error("The 3D view's drawing context cannot be made current.");
        }
        const auto& ctx = m_view.context;

        const CutPlane::SGridPlan plan = CutPlane::GridPlan(m_halfExtent);
        auto grid = Tv3D::CreateGridMesh(ctx, plan.size, 100.0f, 10.0f);
        glm::mat4 m = grid->GetTransform();
        // The columns are scaled before the translation. glm::translate multiplies the offset by
        // the existing columns, so half the height range is scaled by m_map.scale.z as well. With
        // levels from 10 to 30 the grid is lowered by 10 model units, not by 10 scene units.
        m[0] *= m_map.scale.x * plan.unit;
        m[1] *= m_map.scale.y * plan.unit;
        m[2] *= m_map.scale.z;
        m = glm::translate(m, glm::vec3(0.0f, 0.0f, -static_cast<float>(m_extent.maxZ - m_extent.minZ) / 2.0f));
        grid->SetTransform(m);
        m_view.AddMesh(grid);

        int k = 0;
        for (const auto& surface : m_surfaces)
        {
            const struct
            {
                bool lines;
                glm::vec4 colour;
            } forms[] = {{false, {0.65f, 0.45f, 0.25f, 1.0f}}, {true, {0.0f, 0.0f, 0.0f, 0.25f}}};
            // A surface is added twice, first as solid brown faces and then as translucent black
            // lines over them.
            for (const auto& form : forms)
            {
                auto mesh = LandXMLData::GenerateGraphicsMesh(ctx, surface.points, surface.faces, form.colour,
                                                              m_map.centre, m_map.scale, {0, 1, 2}, form.lines, false);
                // A surface with nothing to draw yields no mesh, and k is then not advanced.
                if (!mesh)
                {
                    continue;
                }
                // Each added mesh is raised by a further 1/500 in its own coordinates: 0, 0.002,
                // 0.004 and so on. Without this the lines would lie exactly in the faces they
                // outline and the two would compete for the same depth.
                mesh->SetTransform(
                    glm::translate(mesh->GetTransform(), glm::vec3(0.0f, 0.0f, static_cast<float>(k) / 500.0f)));
                ++k;
                m_view.AddMesh(mesh);
            }
        }

        auto& camera = *ctx->camera;
        camera.target = glm::vec3(0.0f);
        camera.Update();
        const float S = m_scaledHalfExtent;
        // The eye looks at the origin from a distance that grows with the model: for S = 10 it
        // stands at (12, 12, 18).
        camera.eye = glm::vec3(1.2f * S, 1.2f * S, 1.8f * S);
        camera.Update();

        m_startHandle = Tv3D::CreateCylinderMesh(ctx, 30, {1.0f, 0.0f, 0.0f, 1.0f});
        m_endHandle = Tv3D::CreateCylinderMesh(ctx, 30, {0.0f, 1.0f, 0.0f, 1.0f});
        m_view.AddMesh(m_startHandle);
        m_view.AddMesh(m_endHandle);
        // Must be set before the two MoveHandle calls, since RebuildCutPlane returns early without
        // it and no plane would appear.
        m_sceneBuilt = true;
        MoveHandle(m_startHandle, m_startX, m_startY);
        MoveHandle(m_endHandle, m_endX, m_endY);
    }
    catch (const std::exception& e)
    {
        m_setupError = e.what();
    }
    catch (const std::exception* e)
    {
        // An exception thrown by pointer belongs to whoever catches it, so its text is copied
        // before it is deleted.
        m_setupError = e ? e->what() : "";
        delete e;
    }
    catch (const char* text)
    {
        m_setupError = text ? text : "";
    }
    if (!m_sceneBuilt)
    {
        if (m_setupError.empty())
        {
            m_setupError = "The 3D view cannot be created on this display.";
        }
        // EndModal may be called only while the modal loop runs. The wxID_ABORT result makes
        // RunCutPlaneDialog report m_setupError instead of a cancel.
        if (IsModal())
        {
            EndModal(wxID_ABORT);
        }
    }
}

// Callers store the new point in the members before calling, because the plane is rebuilt from
// those and not from x and y. Until the scene exists the handle is null and the call does nothing,
// so early typing is merely remembered.
void DlgImportGeometry::MoveHandle(const std::shared_ptr<Tv3D::Mesh>& handle, double x, double y)
{
    if (!handle)
    {
        return;
    }
    handle->SetTransform(CutPlane::PostTransform(m_map, m_extent, m_halfExtent, x, y));
    RebuildCutPlane();
    m_view.Render();
}

void DlgImportGeometry::RebuildCutPlane()
{
    if (!m_sceneBuilt)
    {
        return;
    }
    // Calls arrive from text and mouse events, when another context may be current, and the new
    // mesh must be made in this view's own.
    m_view.context->MakeCurrent();
    // The old plane is taken out of the view first, otherwise each move would leave one more
    // behind. On the first call there is none.
    if (m_cutPlane)
    {
        m_view.RemoveMesh(m_cutPlane);
    }
    m_cutPlane = Tv3D::MeshBuilder(m_view.context)
                     .SetDrawMode(4)
                     .SetVertices(CutPlane::CutPlaneVertices(m_map, m_extent, m_startX, m_startY, m_endX, m_endY))
                     .SetColour({10.0f, 10.0f, 0.0f, 0.8f})
                     .Build();
    m_view.AddMesh(m_cutPlane);
}

void DlgImportGeometry::OnChangeCutStart(wxCommandEvent&)
{
    // Half-typed text ("-", "1e") moves nothing and says nothing; OK reports what is wrong.
    double x = 0.0, y = 0.0;
    if (ParseNumber(Edit(IDC_CUT_START_X)->GetValue(), x) && ParseNumber(Edit(IDC_CUT_START_Y)->GetValue(), y))
    {
        m_startX = x;
        m_startY = y;
        MoveHandle(m_startHandle, x, y);
    }
}

void DlgImportGeometry::OnChangeCutEnd(wxCommandEvent&)
{
    double x = 0.0, y = 0.0;
    if (ParseNumber(Edit(IDC_CUT_END_X)->GetValue(), x) && ParseNumber(Edit(IDC_CUT_END_Y)->GetValue(), y))
    {
        m_endX = x;
        m_endY = y;
        MoveHandle(m_endHandle, x, y);
    }
}

void DlgImportGeometry::OnOk(wxCommandEvent&)
{
    // All five fields are parsed before any member is assigned. The first bad one gets the
    // message, the focus and a full selection, and the dialog stays open.
    double values[5] = {};
    const int ids[5] = {IDC_CUT_START_X, IDC_CUT_START_Y, IDC_CUT_END_X, IDC_CUT_END_Y, IDC_TOLERANCE};
    for (int i = 0; i < 5; ++i)
    {
        wxTextCtrl* edit = Edit(ids[i]);
        if (!ParseNumber(edit->GetValue(), values[i]))
        {
            Tarvex::TvWin::MessageBox(kEnterNumber, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
            edit->SetFocus();
            edit->SelectAll();
            return;
        }
    }
    // Both limits themselves are accepted. The message states them as literal text, so a change of
    // the constants needs a matching change there.
    if (values[4] < CutPlane::kMinTolerance || values[4] > CutPlane::kMaxTolerance)
    {
        Tarvex::TvWin::MessageBox(fmt::sprintf(kEnterNumberBetween, "0.1", "10"),
                                  Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        Edit(IDC_TOLERANCE)->SetFocus();
        Edit(IDC_TOLERANCE)->SelectAll();
        return;
    }
    m_startX = values[0];
    m_startY = values[1];
    m_endX = values[2];
    m_endY = values[3];
    m_tolerance = values[4];
    EndModal(wxID_OK);
}

// A left pick on either post starts a drag and remembers the cursor position as the base for the
// first movement. Any other call ends the drag and returns false.
bool DlgImportGeometry::OnMouseButton(Tv3D::View* view, void* dialog, Tv3D::MouseButton button, double x, double y)
{
    auto* self = static_cast<DlgImportGeometry*>(dialog);
    if (button == Tv3D::MouseButton::Left && view)
    {
        const auto picked = view->Pick(static_cast<int>(x), static_cast<int>(y));
        if (picked && (picked == self->m_startHandle || picked == self->m_endHandle))
        {
            self->m_grabbed = picked;
            self->m_dragging = true;
            self->m_lastX = x;
            self->m_lastY = y;
            return true;
        }
        // Picking another mesh lets go of the post. Picking empty space keeps m_grabbed, but with
        // m_dragging cleared cursor moves are ignored all the same.
        if (picked)
        {
            self->m_grabbed.reset();
        }
    }
    self->m_dragging = false;
    return false;
}

// Moves the grabbed post by the step since the last event, not since the start of the drag, which
// is why the last position is updated at the end.
bool DlgImportGeometry::OnCursorMove(Tv3D::View* view, void* dialog, double x, double y)
{
    auto* self = static_cast<DlgImportGeometry*>(dialog);
    if (!self->m_grabbed || !self->m_dragging || !view)
    {
        return false;
    }
    const glm::vec3 world = self->m_grabbed->ScreenDeltaToWorld(
        view->context, static_cast<float>(x - self->m_lastX), static_cast<float>(y - self->m_lastY), {1.0f, 1.0f, 0.0f});
    // Scene distances are divided by the view's scale to get back to model units: a step of 0.05
    // at a scale of 0.01 is 5 units. world.z is not used, so only the plan position changes.
    const double dx = world.x / self->m_map.scale.x;
    const double dy = world.y / self->m_map.scale.y;
    if (self->m_grabbed == self->m_startHandle)
    {
        self->m_startX += dx;
        self->m_startY += dy;
        self->MoveHandle(self->m_startHandle, self->m_startX, self->m_startY);
    }
    else if (self->m_grabbed == self->m_endHandle)
    {
        self->m_endX += dx;
        self->m_endY += dy;
        self->MoveHandle(self->m_endHandle, self->m_endX, self->m_endY);
    }
    self->ShowCut();
    self->m_lastX = x;
    self->m_lastY = y;
    return true;
}

// Writes to the request only after OK. Cancel leaves both arguments alone, and Failed puts the
// reason in error.
ECutPlaneAnswer RunCutPlaneDialog(SCutPlaneRequest& request, std::string& error)
{
    if (!wxTheApp)
    {
        error = "The cutting plane cannot be chosen without a window.";
        return ECutPlaneAnswer::Failed;
    }
    DlgImportGeometry dlg(wxTheApp->GetTopWindow());
    dlg.SetRequest(request);
    const int answer = dlg.ShowModal();
    if (answer == wxID_OK)
    {
        request.startX = dlg.m_startX;
        request.startY = dlg.m_startY;
        request.endX = dlg.m_endX;
        request.endY = dlg.m_endY;
        request.tolerance = dlg.m_tolerance;
        return ECutPlaneAnswer::Ok;
    }
    if (answer == wxID_ABORT)
    {
        error = dlg.SetupError();
        return ECutPlaneAnswer::Failed;
    }
    return ECutPlaneAnswer::Cancel;
}

namespace
{
// With Pellar's windows loaded, the imported geometry asks through them.
const bool kInstalled = [] {
    // Runs while the namespace constants are initialised; kInstalled exists only to trigger it. A
    // prompt that is already set is kept.
    SGeometryPrompts& prompts = GeometryPrompts();
    if (!prompts.message)
    {
        prompts.message = [](const std::string& text) { Tarvex::TvWin::MessageBox(text, Tarvex::TvWin::kOk); };
    }
    if (!prompts.cutPlane)
    {
        prompts.cutPlane = &RunCutPlaneDialog;
    }
    return true;
}();
} // namespace

} // namespace Pellar
