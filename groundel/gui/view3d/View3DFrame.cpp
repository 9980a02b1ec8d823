// A frame of the 3D view: drawn under the results lock or the last one shown again, its
// picture kept, the extents and camera, the display lists and the two scenes.
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/View3DDrawing.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/view3d/Commands3D.h"
#include "groundel/core/view3d/Projection3D.h"
#include "groundel/core/view3d/SceneRules.h"

#include <wx/glcanvas.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Groundel::View3D;
using Tarvex::Data::CGraphicSettings;

bool C3DGraphics::DrawLockedFrame()
{
    if (!m_pDoc || m_frameUnderWay)
    {
        return false;
    }
    // Asked for a whole frame now: the one under way starts again.
    m_turns.End();
    if (DrawingStopped())
    {
        ShowLastFrame();
        return false;
    }
    // The run owns the model until it ends: the window keeps its last picture meanwhile.
    std::unique_lock<std::mutex> lock = m_pDoc->TryLockResults();
    if (!lock.owns_lock())
    {
        ++m_skippedFrames;
        ShowLastFrame();
        return false;
    }
    m_refreshesAtFrame = RefreshesAsked();
    m_frameUnderWay = true;
    m_turnsAllowed = !m_bGraphicInput && !DrawsGhost() && BigScene();
    m_frameStart = CFrameTurns::SteadySeconds();
    m_turns.SetTurnSeconds(TurnSeconds());
    m_frameTurns = 1;
    bool drawn = DrawFrame(true);
    m_turnsAllowed = false;
    m_frameUnderWay = false;
    if (FramePending())
    {
        // The rest on the next turns; the model may change meanwhile, which asks for a frame anew.
        glFlush();
        m_turns.Pause(ContextUses());
        drawn = false;
    }
    StartGridBuilds();
    if (drawn)
    {
        FrameShown();
    }
    return drawn;
}

double& C3DGraphics::TurnSeconds()
{
    static double seconds = kFrameTurnSeconds;
    return seconds;
}

void C3DGraphics::OnIdleTurn(wxIdleEvent& event)
{
    if (!FramePending())
    {
        event.Skip();
        return;
    }
    // The turn is the frame's alone: the grids' lists wait for the next.
    ContinueFrame();
    event.RequestMore();
}

void C3DGraphics::ContinueFrame()
{
    const double start = m_turns.Now();
    std::unique_lock<std::mutex> lock;
    if (m_pDoc && !m_frameUnderWay && !DrawingStopped())
    {
        lock = m_pDoc->TryLockResults();
    }
    if (!lock.owns_lock() || !m_turns.Intact(ContextUses(), m_clientWidth, m_clientHeight) || !MakeCurrent())
    {
        // Drawn anew by a paint: one while a run owns the model shows the last picture.
        m_turns.End();
        Invalidate();
        return;
    }
    ++m_frameTurns;
    m_frameUnderWay = true;
    m_drawing = true;
    if (!RunSceneTurn(start, true))
    {
        glFlush();
        m_turns.Pause(ContextUses());
    }
    else
    {
        m_turns.End();
        FinishScene();
        EndFrame(true);
        FrameShown();
    }
    m_drawing = false;
    m_frameUnderWay = false;
}

void C3DGraphics::FrameShown()
{
    ++m_framesDrawn;
    if (!m_frameJustDrawn)
    {
        m_frameJustDrawn = true;
        CallAfter(
            [this]
            {
                m_frameJustDrawn = false;
                if (std::exchange(m_frameOwed, false))
                {
                    Invalidate();
                }
            });
    }
    // The overlays go over the last whole picture, which a ghost frame does not replace.
    if (m_bGraphicInput && !DrawsGhost())
    {
        PresentOverlays();
    }
}

void C3DGraphics::KeepFrameImage()
{
    if (IsPrinting() || m_clientWidth <= 0 || m_clientHeight <= 0)
    {
        return;
    }
    m_lastFrameWidth = m_clientWidth;
    m_lastFrameHeight = m_clientHeight;
    m_lastFrame.resize(static_cast<std::size_t>(m_clientWidth) * m_clientHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_clientWidth, m_clientHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_lastFrame.data());
}

wxImage C3DGraphics::LastFramePicture() const
{
    wxImage image;
    if (m_lastFrame.empty())
    {
        return image;
    }
    image.Create(m_lastFrameWidth, m_lastFrameHeight, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < m_lastFrameHeight; ++y)
    {
        for (int x = 0; x < m_lastFrameWidth; ++x)
        {
            // OpenGL's rows run from the bottom.
            const unsigned char* in =
                m_lastFrame.data() +
                (static_cast<std::size_t>(m_lastFrameHeight - 1 - y) * m_lastFrameWidth + x) * 4;
            std::copy_n(in, 3, out + (static_cast<std::size_t>(y) * m_lastFrameWidth + x) * 3);
        }
    }
    return image;
}

void C3DGraphics::ShowLastFrame()
{
    if (m_lastFrame.empty() || !MakeCurrent())
    {
        return;
    }
    glViewport(0, 0, m_clientWidth, m_clientHeight);
    glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BeginKeptFrame();
    EndKeptFrame();
    if (m_readBack)
    {
        m_presented = ReadBackBuffer(m_clientWidth, m_clientHeight);
    }
    m_canvas->SwapBuffers();
}

void C3DGraphics::BeginKeptFrame() const
{
    glViewport(0, 0, m_clientWidth, m_clientHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, m_clientWidth, 0, m_clientHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // The frame leaves blending on, and the picture's alpha is the clear colour's: blended,
    // the picture would vanish into the background.
    glDisable(GL_BLEND);
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(m_lastFrameWidth, m_lastFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_lastFrame.data());
}

void C3DGraphics::EndKeptFrame() const
{
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

wxImage C3DGraphics::ReadBackBuffer(int w, int h) const
{
    wxImage picture(w, h);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (int y = 0; y < h; ++y)
    {
        std::copy_n(rgb.data() + static_cast<std::size_t>(h - 1 - y) * w * 3, static_cast<std::size_t>(w) * 3,
                    picture.GetData() + static_cast<std::size_t>(y) * w * 3);
    }
    return picture;
}

wxImage C3DGraphics::LastFrameShown()
{
    m_readBack = true;
    ShowLastFrame();
    m_readBack = false;
    return m_presented;
}

void C3DGraphics::CalculateExtents()
{
    Vec3<float> min, max;
    EmptyBox(min, max);
    bool any = false;
    if (const GroundelData* model = Model())
    {
        any = COpenGLView::ExtentOfData(min, max);
        any = ExtentOfAssets(*model, ResultStage(), min, max) || any;
    }
    if (m_bGraphicInput)
    {
        FrameConstructionGrid(min, max, any);
    }
    // Nothing shown, or a single point: the camera still gets a finite, positive scale.
    MakeScalable(min, max);
    m_boxMin = min;
    m_boxMax = max;
    const double scale = ModelScale(min, max);
    SetScaling(min.x, max.x, min.y, max.y, min.z, max.z, scale, scale, scale);
}

bool C3DGraphics::ExtentOfData(Vec3<float>& min, Vec3<float>& max)
{
    const bool base = COpenGLView::ExtentOfData(min, max);
    const GroundelData* model = Model();
    return (model && ExtentOfAssets(*model, ResultStage(), min, max)) || base;
}

bool C3DGraphics::IsTunnelShown(int index) const
{
    const GroundelData* model = Model();
    return model && index >= 0 && index < model->NumTunnels() && model->GetTunnelVisibility(index) &&
           model->IsTunnelInStage(index + 1, ResultStage());
}

void C3DGraphics::SetUpModelView()
{
    SetBkColour();
    glClearDepth(1.0);
    const CGraphicSettings* settings = Settings();
    m_material[3] = settings && settings->GetTransparent() ? 0.5f : 1.0f;
    const double scale = ModelScale(m_boxMin, m_boxMax);
    m_axisScale = {scale, scale, scale};
    SetDeformationScale();
    CalculateDrawingCentre();
    if (settings && settings->GetRotationCentre())
    {
        m_centreTranslation[0] = static_cast<float>(-settings->GetXCentre() * scale);
        m_centreTranslation[1] = static_cast<float>(-settings->GetYCentre() * scale);
    }
    else
    {
        m_centreTranslation[0] = static_cast<float>(-m_drawingCentre[0] * scale);
        m_centreTranslation[1] = static_cast<float>(-m_drawingCentre[1] * scale);
    }
    m_centreTranslation[2] = static_cast<float>(-m_drawingCentre[2] * scale);
    // Room for the legend once the model's scale and centre of this frame are known.
    MeasureLegend();
    ZoomAndPositionForLegend();
    const Vistane::CNavigation& n = Navigation();
    glTranslated(n.pan.x, n.pan.y, n.pan.z);
    glRotated(n.rotation.x, 1, 0, 0);
    glRotated(n.rotation.y, 0, 1, 0);
    glRotated(n.rotation.z, 0, 0, 1);
    glTranslatef(m_centreTranslation[0], m_centreTranslation[1], m_centreTranslation[2]);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    PositionLight();
    SetUpLighting();
}

void C3DGraphics::RenderScene()
{
    if (m_sceneList != kNotBuilt)
    {
        if (m_turnsAllowed && m_sceneRuns.size() > 1)
        {
            // A big grid's triangles keep software OpenGL busy for a large part of a second:
            // what does not fit this turn is drawn on the next ones.
            m_turns.Begin(m_sceneRuns, m_clientWidth, m_clientHeight);
            if (!RunSceneTurn(m_frameStart, false))
            {
                return;
            }
            m_turns.End();
        }
        else
        {
            glPushMatrix();
            std::for_each(m_sceneRuns.begin(), m_sceneRuns.end(), [](unsigned list) { glCallList(list); });
            glPopMatrix();
        }
    }
    FinishScene();
}

bool C3DGraphics::RunSceneTurn(double start, bool progress)
{
    // Each turn leaves the matrix stack as it found it, so a frame given up leaves nothing on
    // it; the scene's lists leave the model view as they found it too.
    glPushMatrix();
    const bool done = m_turns.Run(start, progress, [](unsigned list) { glCallList(list); });
    glPopMatrix();
    return done;
}

void C3DGraphics::FinishScene()
{
    glPushMatrix();
    RenderingAxis(true, true, true);
    // The legend is laid out in window pixels at the depth of the rotation centre.
    Vec3<double> centre;
    if (Vistane::Project({-m_centreTranslation[0], -m_centreTranslation[1], -m_centreTranslation[2]}, m_modelView,
                         m_projection, m_viewport, centre) &&
        std::isfinite(centre.z))
    {
        m_axisWindow[0][2] = centre.z;
    }
    DrawLegend();
    const CGraphicSettings* settings = Settings();
    if (settings && settings->GetLabelBackground())
    {
        glDisable(GL_BLEND);
        DrawLabels();
        glEnable(GL_BLEND);
    }
    else if (m_labelsList != 0)
    {
        glCallList(m_labelsList);
    }
    glPopMatrix();
    glFinish();
    // Refill what the hit tests read, as this frame shows it.
    if (m_bGraphicInput && GetElementMode() == GraphicsMisc::kSelecting && Model())
    {
        const Projector project = [this](const Vec3<double>& p)
        {
            Vec3<double> client;
            ModelToClient(p, client);
            return SScreenPoint{client.x, client.y, client.z};
        };
        ProjectAll(*Model(), project, m_screenCache);
    }
    KeepFrameImage();
}

void C3DGraphics::OnScaleToFit()
{
    MarkListsStale();
    if (!m_bGraphicInput)
    {
        COpenGLView::OnScaleToFit();
        return;
    }
    CalculateExtents();
    Navigation().SetZoom(1.0);
    Navigation().pan = {0.0, 0.0, 0.0};
    if (MakeCurrent())
    {
        SetFrustum();
    }
    Invalidate();
}

// ---- display lists

void C3DGraphics::BuildDisplayLists(bool /*rebuild*/)
{
    if (!Model())
    {
        return;
    }
    // Snapshots, prints and the base's own commands mark the lists stale by forgetting their
    // name: the pair this view made last is freed here, whatever the scene list says now.
    m_turns.End();
    m_sceneRuns.clear();
    m_labelsList = 0;
    if (m_ownLists != 0)
    {
        glDeleteLists(m_ownLists, static_cast<GLsizei>(m_ownCount));
        m_liveLists -= static_cast<int>(m_ownCount);
        m_ownLists = 0;
        m_ownCount = 0;
    }
    // Before the recording: a list cannot be made while another is recorded.
    RecordUnitCylinders();
    // The scene, the labels, and a run of the scene after each of the grids' lists and after
    // each big group of assets, when the scene is big enough to be drawn over several turns.
    const GroundelData& m = *Model();
    const std::size_t assetRuns =
        static_cast<std::size_t>((m.NumSpecificBuildings() + m.NumSpecificUtilities()) / kAssetsPerRun);
    const auto count = static_cast<GLsizei>(2 + (BigScene() ? GridListCount() + kSceneCuts + assetRuns : 0));
    GLuint lists = glGenLists(count);
    if (lists == kNotBuilt)
    {
        // That name means "not built": every frame would record the lists again.
        const GLuint other = glGenLists(count);
        glDeleteLists(lists, count);
        lists = other;
    }
    if (lists == 0)
    {
        m_sceneList = kNotBuilt;
        return;
    }
    m_ownLists = lists;
    m_ownCount = static_cast<unsigned>(count);
    m_ownsUsed = 2;
    m_liveLists += count;
    m_sceneList = lists;
    m_labelsList = lists + 1;
    m_sceneRuns.push_back(lists);
    ++m_listBuilds;
    const CGraphicSettings& s = *Settings();
    m_recordingScene = true;
    glNewList(m_sceneList, GL_COMPILE);
    glDisable(GL_LIGHTING);
    if (s.GetTransparent())
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (m_bGraphicInput)
    {
        DrawInputModeScene();
    }
    else
    {
        DrawNormalScene();
    }
    glEndList();
    m_recordingScene = false;
    glNewList(m_labelsList, GL_COMPILE);
    if (!s.GetLabelBackground())
    {
        glDisable(GL_BLEND);
        DrawLabels();
        glEnable(GL_BLEND);
    }
    glEndList();
}

bool C3DGraphics::BigScene() const
{
    const GroundelData* m = Model();
    return m && (GridListCount() > 0 || m->NumSpecificBuildings() + m->NumSpecificUtilities() +
                                                m->NumGenericBuildings() + m->NumGenericUtilities() +
                                                m->NumRailTracks() >=
                                            kBigSceneAssets);
}

void C3DGraphics::CallGridList(unsigned list)
{
    if (!CutScene(list))
    {
        glCallList(list);
    }
}

bool C3DGraphics::CutScene(unsigned gridList)
{
    if (!m_recordingScene || m_ownsUsed >= m_ownCount)
    {
        return false;
    }
    // The scene goes on in a list of its own (after the grid's), so that a frame may stop
    // between them; called in this order the lists draw what the one list would.
    glEndList();
    const unsigned next = m_ownLists + m_ownsUsed++;
    if (gridList != 0)
    {
        m_sceneRuns.push_back(gridList);
    }
    m_sceneRuns.push_back(next);
    glNewList(next, GL_COMPILE);
    return true;
}

void C3DGraphics::DrawNormalScene()
{
    const GroundelData& m = *Model();
    if (m.AreExcavationsVisible())
    {
        DrawPolygonalExcavations();
        DrawCircularExcavations();
    }
    if (m.AreSpecificBuildingsVisible())
    {
        DrawSpecificBuildings();
    }
    CutScene();
    if (m.AreGenericBuildingsVisible())
    {
        DrawGenericBuildings();
    }
    CutScene();
    if (m.AreTunnelsVisible())
    {
        DrawTunnels();
    }
    if (m.AreMinesVisible())
    {
        DrawMines();
    }
    if (GroupShown(m, EDisplacementGroup::Polylines))
    {
        DrawDisplacementPolylines();
    }
    if (GroupShown(m, EDisplacementGroup::Lines))
    {
        DrawDisplacementLines();
    }
    if (GroupShown(m, EDisplacementGroup::Points))
    {
        DrawDisplacementPoints();
    }
    DrawImportedDisplacements();
    if (m.AreSpecificUtilitiesVisible())
    {
        DrawSpecificUtilities();
    }
    CutScene();
    if (m.GetPolylinesVisible(false))
    {
        DrawPolylines3D();
    }
    if (m.AreGenericUtilitiesVisible())
    {
        DrawGenericUtilities();
    }
    CutScene();
    if (m.AreRailTracksVisible())
    {
        DrawRailTracks();
    }
    CutScene();
    if (GroupShown(m, EDisplacementGroup::Grids))
    {
        DrawDisplacementGrids(true);
    }
    if (Settings()->GetBackgroundData())
    {
        DrawBackgroundData();
    }
}

void C3DGraphics::DrawInputModeScene()
{
    const GroundelData& m = *Model();
    // Recorded with the rest: a grid may hold a million nodes, too many to send each frame.
    DrawConstructionGrid();
    if (GroupShown(m, EDisplacementGroup::Points))
    {
        DrawDisplacementPoints();
    }
    HighlightSelected();
    if (Settings()->GetBackgroundData())
    {
        DrawBackgroundData();
    }
    // The rest of the model as a faint ghost behind what is being picked.
    const float alpha = m_material[3];
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    m_material[3] = 0.1f;
    if (m.AreTunnelsVisible() && m.NumTunnels() > 0)
    {
        DrawTunnels();
    }
    m_material[3] = 0.3f;
    if (GroupShown(m, EDisplacementGroup::Lines))
    {
        DrawDisplacementLines();
    }
    if (GroupShown(m, EDisplacementGroup::Polylines))
    {
        DrawDisplacementPolylines();
    }
    if (GroupShown(m, EDisplacementGroup::Grids))
    {
        DrawDisplacementGrids(false);
    }
    m_material[3] = 0.1f;
    if (m.AreExcavationsVisible())
    {
        DrawPolygonalExcavations();
        DrawCircularExcavations();
    }
    if (m.AreSpecificBuildingsVisible())
    {
        DrawSpecificBuildings();
    }
    if (m.AreSpecificUtilitiesVisible())
    {
        DrawSpecificUtilities();
    }
    if (m.AreRailTracksVisible())
    {
        DrawRailTracks();
    }
    m_material[3] = 0.3f;
    if (m.GetPolylinesVisible(false))
    {
        DrawPolylines3D();
    }
    m_material[3] = alpha;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
