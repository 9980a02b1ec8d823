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
    const bool drawn = DrawFrame(true);
    m_frameUnderWay = false;
    m_framesDrawn += drawn ? 1 : 0;
    if (drawn && !m_frameJustDrawn)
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
    StartGridBuilds();
    // The overlays go over the last whole picture, which a ghost frame does not replace.
    if (drawn && m_bGraphicInput && !DrawsGhost())
    {
        PresentOverlays();
    }
    return drawn;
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
    glPushMatrix();
    if (m_sceneList != kNotBuilt)
    {
        glCallList(m_sceneList);
    }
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
    else if (m_sceneList != kNotBuilt)
    {
        glCallList(m_sceneList + 1);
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
    if (m_ownLists != 0)
    {
        glDeleteLists(m_ownLists, 2);
        m_liveLists -= 2;
        m_ownLists = 0;
    }
    // Before the recording: a list cannot be made while another is recorded.
    RecordUnitCylinders();
    GLuint lists = glGenLists(2);
    if (lists == kNotBuilt)
    {
        // That name means "not built": every frame would record the lists again.
        const GLuint other = glGenLists(2);
        glDeleteLists(lists, 2);
        lists = other;
    }
    if (lists == 0)
    {
        m_sceneList = kNotBuilt;
        return;
    }
    m_ownLists = lists;
    m_liveLists += 2;
    m_sceneList = lists;
    ++m_listBuilds;
    const CGraphicSettings& s = *Settings();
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
    glNewList(m_sceneList + 1, GL_COMPILE);
    if (!s.GetLabelBackground())
    {
        glDisable(GL_BLEND);
        DrawLabels();
        glEnable(GL_BLEND);
    }
    glEndList();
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
    if (m.AreGenericBuildingsVisible())
    {
        DrawGenericBuildings();
    }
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
    if (m.GetPolylinesVisible(false))
    {
        DrawPolylines3D();
    }
    if (m.AreGenericUtilitiesVisible())
    {
        DrawGenericUtilities();
    }
    if (m.AreRailTracksVisible())
    {
        DrawRailTracks();
    }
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
