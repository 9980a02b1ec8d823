#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/core/document/UndoInputParts.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/analysis/BackgroundJob.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "groundel/core/view3d/Commands3D.h"
#include "groundel/core/view3d/GridBuilds.h"
#include "groundel/core/view3d/Labels3D.h"
#include "groundel/core/view3d/Legend3D.h"
#include "groundel/core/view3d/Projection3D.h"
#include "groundel/core/view3d/SceneRules.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/PrintParameters.h"
#include "tvwin/core/PromptService.h"
#include "tvutil/units/Unit.h"
#include "vistane/core/view/DisplacementRules.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

using namespace Groundel::View3D;
using Tarvex::Data::CGraphicSettings;
using Vistane::Colour;

wxIMPLEMENT_DYNAMIC_CLASS(C3DGraphics, wxView);

// The OpenGL base answers its own numbers, which must be the document's.
static_assert(COpenGLView::kHintRefresh == Groundel::kHintGraphicSettingsApplied);
static_assert(COpenGLView::kHintSettingsReset == Groundel::kHintGraphicSettingsReset);

namespace
{

// The checkerboard of the strata and the soil interface: rows alternate AA.. and 55...
const GLubyte* StipplePattern()
{
    static GLubyte pattern[128];
    static bool made = false;
    if (!made)
    {
        for (int row = 0; row < 32; ++row)
        {
            for (int b = 0; b < 4; ++b)
            {
                pattern[row * 4 + b] = row % 2 == 0 ? 0xAA : 0x55;
            }
        }
        made = true;
    }
    return pattern;
}

void Vertex(const Vec3<float>& p)
{
    glVertex3f(p.x, p.y, p.z);
}

void Normal(const Vec3<float>& a, const Vec3<float>& b, const Vec3<float>& c)
{
    Vec3<double> n;
    COpenGLView::CalculateSurfaceNormal(Vec3<double>(a), Vec3<double>(b), Vec3<double>(c), n);
    COpenGLView::NormaliseVector(n);
    glNormal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
}

} // namespace

// The workers making big grids' arrays, one per grid: a new build of a grid cancels only that
// grid's build before.
struct C3DGraphics::SGridBuilds
{
    std::map<int, std::unique_ptr<Groundel::CBackgroundJob<Vistane::SGridScene>>> jobs;
    std::optional<wxString> statusBefore; // the status line the progress took over
};

C3DGraphics::C3DGraphics() : m_gridBuilds(std::make_unique<SGridBuilds>())
{
    m_sceneList = kNotBuilt;
    SetStage(0);
    m_viewQuadric = gluNewQuadric();
}

C3DGraphics::~C3DGraphics()
{
    // No news may reach a view that is gone, and the status line is not left telling of it.
    CancelGridBuilds();
    auto* main = wxTheApp ? dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (m_gridBuilds->statusBefore && main && !main->IsBeingDeleted() && main->GetStatusBar())
    {
        main->GetStatusBar()->SetStatusText(*m_gridBuilds->statusBefore, 0);
    }
    if (m_ownLists != 0 && MakeCurrent())
    {
        glDeleteLists(m_ownLists, 2);
    }
    if (m_viewQuadric)
    {
        gluDeleteQuadric(m_viewQuadric);
    }
}

std::function<void(int)>& C3DGraphics::HelpOpener()
{
    static std::function<void(int)> opener = [](int topic) { Tarvex::Help::ShowContextHelp(topic); };
    return opener;
}

C3DGraphics::ShpExporter& C3DGraphics::ShpExport()
{
    static ShpExporter exporter;
    return exporter;
}

GroundelData* C3DGraphics::Model() const
{
    return m_pDoc ? &m_pDoc->Data() : nullptr;
}

Tarvex::Data::CGraphicSettings* C3DGraphics::Settings() const
{
    return m_pDoc ? &m_pDoc->Data().GetGraphicSettings() : nullptr;
}

CFrameStages* C3DGraphics::StageFrame() const
{
    return dynamic_cast<CFrameStages*>(GetFrame());
}

// ---- lifecycle

bool C3DGraphics::OnCreate(wxDocument* doc, long flags)
{
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    m_pDoc = dynamic_cast<CGroundelDoc*>(doc);
    if (!parent || !m_pDoc || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    auto* frame = new CFrameStages(doc, this, parent, GetViewTitle());
    SetFrame(frame);
    if (CreateCanvas(frame))
    {
        frame->SetViewWindow(m_canvas);
        BindCommands();
        BindInput();
    }
    m_pDoc->Views().Add(this);
    frame->Show();
    OnInitialUpdate();
    // The new tab is the current view at once, so the ribbon's display commands and their
    // states reach it before the window system reports the activation, if it ever does.
    Activate(true);
    return true;
}

bool C3DGraphics::OnClose(bool deleteWindow)
{
    // Closing the 3D tab is closing one view: the document goes (and asks) only with its last one.
    if (!Tarvex::CloseModelDocView(*this, *this, deleteWindow))
    {
        return false;
    }
    if (m_bGraphicInput)
    {
        ClearPointerStatus();
    }
    return true;
}

void C3DGraphics::BindCommands()
{
    // The frame goes through this view's run lock; commands and their states through its rules
    // before the base's.
    m_canvas->Unbind(wxEVT_PAINT, &C3DGraphics::OnPaint, static_cast<COpenGLView*>(this));
    m_canvas->Bind(wxEVT_PAINT, &C3DGraphics::OnPaintLocked, this);
    m_canvas->Unbind(wxEVT_SIZE, &C3DGraphics::OnSize, static_cast<COpenGLView*>(this));
    m_canvas->Bind(wxEVT_SIZE, &C3DGraphics::OnSizeRebinding, this);
    for (wxEvtHandler* handler : {static_cast<wxEvtHandler*>(m_canvas), static_cast<wxEvtHandler*>(this)})
    {
        handler->Unbind(wxEVT_MENU, &C3DGraphics::OnCommand, static_cast<COpenGLView*>(this));
        handler->Unbind(wxEVT_UPDATE_UI, &C3DGraphics::OnUpdateCommand, static_cast<COpenGLView*>(this));
        handler->Bind(wxEVT_MENU, &C3DGraphics::OnCommandEvent, this);
        handler->Bind(wxEVT_UPDATE_UI, &C3DGraphics::OnUpdateUI, this);
    }
    Tarvex::Help::BindHelpKey(*m_canvas, [this] { OnHelp(); });
}

void C3DGraphics::OnInitialUpdate()
{
    if (!m_pDoc)
    {
        return;
    }
    SetData(&m_pDoc->Data());
    SetGrSettings(&m_pDoc->Data().GetGraphicSettings());
    SetUnits(&m_pDoc->Files().m_units);
    SetViewInformation();
    m_bGraphicInput = false;
    m_bSnapToGrid = false;
    m_selection.Reset();
    m_inputState.Reset();
    ResetInputElements();
    if (CFrameStages* frame = StageFrame())
    {
        frame->SetFrameTitle(GetViewTitle());
        frame->SetTitle(GetViewTitle());
        frame->StageBar()->CreateControls();
    }
    const GroundelData& model = m_pDoc->Data();
    SetStage(model.GetUISmoothed() ? model.NumActualStages(true, false) : 0);
    if (CFrameStages* frame = StageFrame(); frame && frame->StageBar()->Combo())
    {
        const int entries = frame->StageBar()->Entries();
        if (ResultStage() < entries)
        {
            frame->StageBar()->Combo()->SetSelection(ResultStage());
        }
    }
    CalculateExtents();
    PrepareResultRanges();
}

void C3DGraphics::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    // The main frame shows the view's context page while the view is in front (IRibbonClient).
    COpenGLView::OnActivateView(activate, activeView, deactiveView);
}

void C3DGraphics::OnUpdate(wxView* /*sender*/, wxObject* hintObject)
{
    const long hint = Tarvex::TvWin::CHint::CodeOf(hintObject);
    if (!m_pDoc)
    {
        return;
    }
    // Any news of the document may have changed what the grids' arrays and the kept ranges
    // were made from, but another stage shown changes nothing of the model.
    if (hint != Groundel::kHintStageShown)
    {
        MarkDataChanged();
    }
    CFrameStages* frame = StageFrame();
    if (RefreshesStageBar(hint) && frame && frame->StageBar()->Combo())
    {
        frame->StageBar()->RefreshStages();
    }
    GroundelData& model = m_pDoc->Data();
    switch (ClassifyHint(hint))
    {
    case EHintAction::Ignore:
        if (hint == kHintSettingsReset)
        {
            COpenGLView::OnUpdate(nullptr, hintObject);
        }
        return;
    case EHintAction::Stages:
        if (frame && frame->StageBar()->Combo())
        {
            frame->StageBar()->FillStageCombo();
            int stage = ResultStage();
            if (stage > model.NumStages(false, false))
            {
                stage = 0;
            }
            if (stage < frame->StageBar()->Entries())
            {
                frame->StageBar()->Combo()->SetSelection(stage);
            }
            frame->ChangeStage(stage);
        }
        break;
    case EHintAction::Title:
        if (frame)
        {
            frame->SetFrameTitle(GetViewTitle());
            frame->SetTitle(GetViewTitle());
        }
        break;
    case EHintAction::AnalysisStarted:
    {
        // The run ends input as switching it off does: the stage list comes back, so that the
        // results can be stepped through, and the tool bars show input off.
        const bool wasInput = m_bGraphicInput;
        m_inputState.AnalysisStarted();
        ApplyInputEffect(SModeEffect{.handled = true, .resetElements = wasInput, .rebuild = wasInput});
        m_pDoc->Files().m_bGraphicalInput = false;
        m_pDoc->m_bInputModeForToolBar = false;
        if (frame)
        {
            frame->EnableStageSelection(true);
        }
        break;
    }
    case EHintAction::ResultsDeleted:
        if (model.ResultsExist(ResultStage()) && m_bGraphicInput)
        {
            m_bGraphicInput = false;
            m_pDoc->Files().m_bGraphicalInput = false;
            SetCursorMode(CURSOR_ROTATE);
        }
        break;
    case EHintAction::Refresh: break;
    }
    // Records may have moved: picked numbers would name others.
    if (Groundel::IsModuleHint(hint))
    {
        m_selection.Reset();
    }
    Refresh(hint);
}

void C3DGraphics::Refresh(long hint)
{
    SetUnits(&m_pDoc->Files().m_units);
    if (MakeCurrent())
    {
        SetFrustum();
    }
    if (hint != Groundel::kHintAll)
    {
        CalculateExtents();
    }
    MarkListsStale();
    Invalidate();
}

void C3DGraphics::OnBackgroundDataDeleted()
{
    if (!m_pDoc)
    {
        return;
    }
    if (Tarvex::IsTarvexViewOpen(*m_pDoc, "Background Data", true))
    {
        m_pDoc->SendHint(Groundel::kHintBackgroundDeletedIn3D);
        return;
    }
    if (!m_pDoc->Data().GetDXFData().IsEmpty())
    {
        Groundel::Tables::CInputPartsBefore(m_pDoc->Data(), GroundelData::PART_BACKGROUND).Log(m_pDoc->UndoManager());
    }
    m_pDoc->Data().GetDXFData().Empty();
    if (Groundel::IMainWindow* main = Groundel::MainWindow())
    {
        main->RefreshInputExplorer(*m_pDoc, 0);
    }
}

bool C3DGraphics::IsPointLocationValid(const Vec3<double>& point) const
{
    const GroundelData* model = Model();
    return !model || !model->IsPointInAnyExcavation(point, ResultStage());
}

void C3DGraphics::OnRButtonDown(wxMouseEvent& event)
{
    event.Skip();
}

int C3DGraphics::TemplateSlot() const
{
    return Groundel::SlotOfView("C3DGraphics");
}

std::string C3DGraphics::ViewTitle() const
{
    return GetFrame() ? GetFrame()->GetLabel().utf8_string() : GetViewTitle().utf8_string();
}

void C3DGraphics::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}

// ---- frame

void C3DGraphics::OnPaintLocked(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(m_canvas);
    // GTK paints a newly shown tab twice in one turn of the loop, the second time with
    // nothing asked since the first: that paint shows the frame just drawn again, so the
    // window's thread never draws two frames of a large model back to back.
    if (m_frameJustDrawn && RefreshesAsked() == m_refreshesAtFrame && !m_bGraphicInput &&
        m_lastFrameWidth == m_clientWidth && m_lastFrameHeight == m_clientHeight && !m_lastFrame.empty())
    {
        // Drawn again on the next turn all the same: whatever changed without asking shows then.
        m_frameOwed = true;
        ShowLastFrame();
        return;
    }
    DrawLockedFrame();
}

void C3DGraphics::OnSizeRebinding(wxSizeEvent& event)
{
    // The document may have replaced its model or settings since the last size: bind again.
    m_pDoc = dynamic_cast<CGroundelDoc*>(GetDocument());
    if (!m_pDoc)
    {
        return;
    }
    SetData(&m_pDoc->Data());
    SetGrSettings(&m_pDoc->Data().GetGraphicSettings());
    SetUnits(&m_pDoc->Files().m_units);
    m_pDoc->Data().GetGraphicSettings().SetPreferencesDecSigFigs(Groundel::Application()->Preferences().DecDecPla());
    COpenGLView::OnSize(event);
}

bool& C3DGraphics::DrawingStopped()
{
    static bool stopped = false;
    return stopped;
}

void C3DGraphics::AfterCameraSetUp()
{
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR)
    {
        return;
    }
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Told once per view: the box's own repaint would raise it again, box after box.
    if (!m_setUpErrorTold)
    {
        m_setUpErrorTold = true;
        TellGLError(code);
    }
}

void C3DGraphics::OnFrameGLError(unsigned code)
{
    if (!DrawingStopped())
    {
        DrawingStopped() = true;
        TellGLError(code);
    }
}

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

std::function<bool(const Vec3<double>&)> C3DGraphics::PointLocationRule() const
{
    const GroundelData* model = Model();
    return model ? OutsideExcavationsRule(*model, ResultStage()) : std::function<bool(const Vec3<double>&)>();
}

bool C3DGraphics::GridBuildsRunning() const
{
    return std::any_of(m_gridBuilds->jobs.begin(), m_gridBuilds->jobs.end(),
                       [](const auto& job) { return job.second->Busy(); });
}

void C3DGraphics::StartGridBuilds()
{
    std::vector<Vistane::SGridSceneInput> wanted = TakeWantedGrids();
    for (Vistane::SGridSceneInput& input : wanted)
    {
        const int grid = input.key.grid;
        auto& job = m_gridBuilds->jobs[grid];
        if (!job)
        {
            // The worker only wakes the window; everything else happens on the window's thread.
            job = std::make_unique<Groundel::CBackgroundJob<Vistane::SGridScene>>(
                [this](std::function<void()> news) { CallAfter(std::move(news)); });
            job->OnProgress([this](int) { ShowGridStatus(); });
            job->OnDone([this, grid](std::optional<Vistane::SGridScene> built) { OnGridBuilt(grid, std::move(built)); });
        }
        job->Start(std::move(input),
                   [](const Vistane::SGridSceneInput& snapshot, const std::atomic<bool>& cancel,
                      const std::function<void(int)>& progress)
                   { return Vistane::BuildGridScene(snapshot, 0, &cancel, progress); });
    }
    if (!wanted.empty())
    {
        ShowGridStatus();
    }
}

void C3DGraphics::OnGridBuilt(int grid, std::optional<Vistane::SGridScene> built)
{
    if (built)
    {
        // Dropped when the view has moved on meanwhile.
        OfferGridScene(std::move(*built));
    }
    else
    {
        AbandonGridScene(grid);
    }
    ShowGridStatus();
}

void C3DGraphics::ShowGridStatus()
{
    auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar || bar->GetFieldsCount() < 1)
    {
        return;
    }
    int grid = 0;
    int built = -1;
    for (const auto& [g, job] : m_gridBuilds->jobs)
    {
        if (job->Busy())
        {
            grid = g;
            built = job->Progress();
            break;
        }
    }
    int uploading = 0;
    const int uploaded = GridUploadProgress(&uploading);
    if (built < 0 && uploaded < 0)
    {
        // Done: the line the progress took over comes back.
        if (m_gridBuilds->statusBefore)
        {
            bar->SetStatusText(*std::exchange(m_gridBuilds->statusBefore, std::nullopt), 0);
        }
        return;
    }
    if (!m_gridBuilds->statusBefore)
    {
        m_gridBuilds->statusBefore = bar->GetStatusText(0);
    }
    const std::string text =
        built >= 0 ? GridBuildStatus(grid, built, -1) : GridBuildStatus(uploading, 100, uploaded);
    bar->SetStatusText(wxString::FromUTF8(text), 0);
}

void C3DGraphics::CancelGridBuilds()
{
    for (auto& [grid, job] : m_gridBuilds->jobs)
    {
        job->Cancel();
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

void C3DGraphics::HighlightSelected()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const auto segment = [this](const Vec3<double>& a, const Vec3<double>& b)
    {
        const Vec3<double> sa = Scaled(a), sb = Scaled(b);
        glBegin(GL_LINES);
        glVertex3d(sa.x, sa.y, sa.z);
        glVertex3d(sb.x, sb.y, sb.z);
        glEnd();
    };
    glLineWidth(2.0f);
    SetMaterialColour(kDisplacementColour);
    for (int i = 1; i <= m.NumDisplacementLines(false); ++i)
    {
        if (IsDisplacementLineToBeDrawn(i) && m_selection.IsSelected(i, kDisplacementLine))
        {
            segment(m.GetDisplacementLine(i).GetStart(), m.GetDisplacementLine(i).GetEnd());
        }
    }
    glLineWidth(1.7f);
    for (int i = 1; i <= m.NumDisplacementPoints(false); ++i)
    {
        if (IsDisplacementPointToBeDrawn(i) && m_selection.IsSelected(i, kDisplacementPoint))
        {
            MarkSelectedItem(m.GetDisplacementPoint(i).GetPoint());
        }
    }
    glLineWidth(2.0f);
    SetMaterialColour(kDisplacementColour);
    for (int i = 1; i <= m.NumDisplacementGrids(false); ++i)
    {
        const auto& g = m.GetDisplacementGrid(i);
        const int rows = g.NumI(), columns = g.NumJ();
        if (!IsDisplacementGridToBeDrawn(i) || rows < 1 || columns < 1 || !m_selection.IsSelected(i, kDisplacementGrid))
        {
            continue;
        }
        const std::pair<int, int> corners[] = {{0, 0}, {rows - 1, 0}, {rows - 1, columns - 1}, {0, columns - 1}};
        glBegin(GL_LINE_LOOP);
        for (const auto& [r, c] : corners)
        {
            const Vec3<double> p = Scaled(g.GetLocation(r, c));
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
    }
    SetMaterialColour(kTunnelColour);
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        if (IsTunnelShown(i - 1) && m_selection.IsSelected(i - 1, kTunnel))
        {
            const GeoTunnel& t = m.GetTunnel(i);
            segment({t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1()},
                    {t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetZCentreLine2()});
        }
    }
    glLineWidth(1.7f);
    SetMaterialColour(Vistane::Rgb(0, 255, 0));
    for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
    {
        if (!m.GetPolygonalExcavationVisibility(i - 1) || !m.IsPolygonalExcavationInStage(i, stage) ||
            !m_selection.IsSelected(i, kPolygonalExcavation))
        {
            continue;
        }
        const double top = m.GetPolygonalExcavation(i).GetSurfaceLevel();
        const std::vector<SCorner> corners = PolygonalExcavationCorners(m, stage, i);
        const auto vertex = [this, top](const SCorner& c, bool surface)
        {
            const Vec3<double> p = Scaled({c.plan.x, c.plan.y, surface ? top : c.base});
            glVertex3d(p.x, p.y, p.z);
        };
        for (const bool surface : {true, false})
        {
            glBegin(GL_LINE_LOOP);
            for (const SCorner& c : corners)
            {
                vertex(c, surface);
            }
            glEnd();
        }
        // Each side as its own loop, so the walls read as panels.
        for (std::size_t k = 0; k < corners.size(); ++k)
        {
            const SCorner& a = corners[k];
            const SCorner& b = corners[(k + 1) % corners.size()];
            glBegin(GL_LINE_LOOP);
            vertex(a, true);
            vertex(b, true);
            vertex(b, false);
            vertex(a, false);
            glEnd();
        }
    }
    SetMaterialColour(kExcavationColour);
    for (int i = 1; i <= m.NumCircularExcavations(); ++i)
    {
        if (!m.GetCircularExcavationVisibility(i - 1) || !m.IsCircularExcavationInStage(i, stage) ||
            !m_selection.IsSelected(i, kCircularExcavation))
        {
            continue;
        }
        const CCircularExcavation& e = m.GetCircularExcavation(i);
        const double r = e.GetDiameter() * 0.5 * m_axisScale[0];
        const Vec3<double> c = Scaled({e.GetCentre().x, e.GetCentre().y, 0.0});
        for (const double level : {m.GetStageDependentProperty(stage, 2, i, 0, -1), e.GetSurfaceLevel()})
        {
            if (!std::isfinite(level) || !std::isfinite(r) || !Finite(c))
            {
                continue;
            }
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < 1000; ++k)
            {
                const double angle = k * 2.0 * M_PI / 1000.0;
                glVertex3d(c.x + r * std::cos(angle), c.y + r * std::sin(angle), level * m_axisScale[2]);
            }
            glEnd();
        }
    }
    glLineWidth(2.0f);
    SetMaterialColour(kBuildingColour);
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        Vec3<double> a, e, ar, er;
        if (!m.GetSpecificBuildingVisibility(i - 1) || !m_selection.IsSelected(i, kSpecificBuilding) ||
            !m.GetSpecificBuildingExtent(i, a, e, ar, er))
        {
            continue;
        }
        if (const auto outline = BuildingOutline(Vec3<float>(a), Vec3<float>(e), Vec3<float>(ar)))
        {
            glBegin(GL_LINE_LOOP);
            for (const Vec3<float>& p : *outline)
            {
                const Vec3<double> sp = Scaled(Vec3<double>(p));
                glVertex3d(sp.x, sp.y, sp.z);
            }
            glEnd();
        }
    }
    glLineWidth(1.7f);
    SetMaterialColour(kPipeColour);
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
    {
        Vec3<double> s, e;
        if (m.GetSpecificUtilityVisibility(i - 1) && m_selection.IsSelected(i, kSpecificUtility) &&
            m.GetSpecificUtilityExtent(m.GetSpecificUtility(i), s, e))
        {
            segment(s, e);
        }
    }
    glLineWidth(2.0f);
    SetMaterialColour(kPolylineColour);
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        const auto& p = m.GetPolyline(i);
        if (p.GetShow() && m_selection.IsSelected(i, kPolyline))
        {
            for (int j = 0; j + 1 < p.NumPoint(); ++j)
            {
                segment(p.Point(j), p.Point(j + 1));
            }
        }
    }
    SetMaterialColour(kDisplacementColour);
    for (int i = 1; i <= m.NumDisplacementPolylines(false); ++i)
    {
        const int followed = m.GetDisplacementPolyline(i).GetPolyline();
        if (!IsDisplacementPolylineToBeDrawn(i) || followed < 1 || followed > m.NumPolylines() ||
            !m_selection.IsSelected(i, kDisplacementPolyline))
        {
            continue;
        }
        const auto& p = m.GetPolyline(followed);
        for (int j = 0; j + 1 < p.NumPoint(); ++j)
        {
            segment(p.Point(j), p.Point(j + 1));
        }
    }
    glLineWidth(1.0f);
}

// ---- renderers

void C3DGraphics::Lighting(bool on) const
{
    if (on && Settings()->GetLighting())
    {
        glEnable(GL_LIGHTING);
    }
    else
    {
        glDisable(GL_LIGHTING);
    }
}

bool C3DGraphics::BeginSolidPass(int pass, bool wire) const
{
    if (pass == 1)
    {
        // Input mode manages blending for its whole scene.
        if (!m_bGraphicInput)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        return !wire;
    }
    return true;
}

void C3DGraphics::EndSolidPass(int pass) const
{
    if (pass == 1 && !m_bGraphicInput)
    {
        glDisable(GL_BLEND);
    }
}

void C3DGraphics::Cylinder(const Vec3<double>& from, const Vec3<double>& d, double radius, double height, bool wire,
                           Colour colour)
{
    if (!m_viewQuadric || !(height > 0.0) || !Finite(from) || !Finite(d))
    {
        return;
    }
    SetMaterialColour(wire ? kBlack : colour);
    const SAxisRotation r = RotationOntoZ(d);
    glPushMatrix();
    const Vec3<double> p = Scaled(from);
    glTranslated(p.x, p.y, p.z);
    glRotated(r.degrees, r.axis.x, r.axis.y, r.axis.z);
    // The normals come out whole again: the frame normalises them.
    glScaled(radius, radius, height);
    if (const unsigned unit = m_unitCylinders[wire ? 1 : 0]; unit != 0)
    {
        glCallList(unit);
    }
    else
    {
        UnitCylinder(wire);
    }
    glPopMatrix();
}

void C3DGraphics::UnitCylinder(bool wire) const
{
    gluQuadricDrawStyle(m_viewQuadric, wire ? GLU_LINE : GLU_FILL);
    gluQuadricNormals(m_viewQuadric, GLU_SMOOTH);
    gluCylinder(m_viewQuadric, 1.0, 1.0, 1.0, wire ? 16 : 32, wire ? 8 : 32);
}

void C3DGraphics::RecordUnitCylinders()
{
    for (const bool wire : {false, true})
    {
        unsigned& list = m_unitCylinders[wire ? 1 : 0];
        if (list != 0 || !m_viewQuadric || (list = glGenLists(1)) == 0)
        {
            continue;
        }
        glNewList(list, GL_COMPILE);
        UnitCylinder(wire);
        glEndList();
    }
}

void C3DGraphics::DrawPolygonalExcavations()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const bool wire = Settings()->GetWireFrame();
    Lighting(true);
    for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
    {
        if (!m.GetPolygonalExcavationVisibility(i - 1) || !m.IsPolygonalExcavationInStage(i, stage))
        {
            continue;
        }
        const std::vector<SCorner> corners = PolygonalExcavationCorners(m, stage, i);
        const float top = static_cast<float>(m.GetPolygonalExcavation(i).GetSurfaceLevel());
        const auto at = [this](const SCorner& c, float z)
        { return Vec3<float>(Scaled({c.plan.x, c.plan.y, static_cast<double>(z)})); };
        bool finite = std::isfinite(top);
        for (const SCorner& c : corners)
        {
            finite = finite && std::isfinite(c.plan.x) && std::isfinite(c.plan.y) && std::isfinite(c.base);
        }
        if (!finite || corners.size() < 3)
        {
            continue;
        }
        const std::size_t n = corners.size();
        for (int pass = 0; pass < 2; ++pass)
        {
            if (!BeginSolidPass(pass, wire))
            {
                break;
            }
            const GLenum mode = pass == 0 ? GL_LINE_STRIP : GL_POLYGON;
            SetMaterialColour(pass == 0 ? kBlack : kExcavationColour);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
            glBegin(mode);
            for (std::size_t k = 0; k < n; ++k)
            {
                Normal(at(corners[n - 1], static_cast<float>(corners[n - 1].base)),
                       at(corners[n - 2], static_cast<float>(corners[n - 2].base)),
                       at(corners[n - 3], static_cast<float>(corners[n - 3].base)));
                Vertex(at(corners[k], static_cast<float>(corners[k].base)));
            }
            glEnd();
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
            for (std::size_t j = 0; j < n; ++j)
            {
                const SCorner& a = corners[j];
                const SCorner& b = corners[(j + 1) % n];
                Normal(at(b, static_cast<float>(b.base)), at(b, top), at(a, top));
                glBegin(mode);
                Vertex(at(a, top));
                Vertex(at(b, top));
                Vertex(at(b, static_cast<float>(b.base)));
                Vertex(at(a, static_cast<float>(a.base)));
                glEnd();
            }
            EndSolidPass(pass);
        }
    }
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawCircularExcavations()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const bool wire = Settings()->GetWireFrame();
    const double sx = m_axisScale[0], sy = m_axisScale[1], sz = m_axisScale[2];
    Lighting(true);
    for (int i = 1; i <= m.NumCircularExcavations(); ++i)
    {
        if (!m.GetCircularExcavationVisibility(i - 1) || !m.IsCircularExcavationInStage(i, stage))
        {
            continue;
        }
        const CCircularExcavation& e = m.GetCircularExcavation(i);
        const double base = m.GetStageDependentProperty(stage, 2, i, 0, -1);
        const double surface = e.GetSurfaceLevel();
        const double r = e.GetDiameter() * 0.5 * sx;
        const double cx = e.GetCentre().x * sx, cy = e.GetCentre().y * sy;
        if (!std::isfinite(base) || !std::isfinite(surface) || !std::isfinite(r) || !std::isfinite(cx) ||
            !std::isfinite(cy))
        {
            continue;
        }
        const auto rim = [&](int k)
        {
            const double angle = k * 2.0 * M_PI / 1000.0;
            return Vec3<float>(static_cast<float>(cx + r * std::cos(angle)), static_cast<float>(cy + r * std::sin(angle)),
                               static_cast<float>(base * sz));
        };
        for (int pass = 0; pass < 2; ++pass)
        {
            if (!BeginSolidPass(pass, wire))
            {
                break;
            }
            SetMaterialColour(pass == 0 ? kBlack : kExcavationColour);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
            glBegin(pass == 0 ? GL_LINE_STRIP : GL_POLYGON);
            Normal(rim(2), rim(1), rim(0));
            for (int k = 0; k < 1000; ++k)
            {
                Vertex(rim(k));
            }
            glEnd();
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
            const double height = surface - base;
            if (height > 0.0)
            {
                Cylinder({e.GetCentre().x, e.GetCentre().y, base}, {0.0, 0.0, 1.0}, r, height * sz, wire,
                         kExcavationColour);
            }
            EndSolidPass(pass);
        }
    }
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawTunnels()
{
    const GroundelData& m = *Model();
    const int stage = ResultStage();
    const bool wire = Settings()->GetWireFrame();
    Lighting(true);
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        if (!m.GetTunnelVisibility(i - 1) || !m.IsTunnelInStage(i, stage))
        {
            continue;
        }
        const GeoTunnel& t = m.GetTunnel(i);
        const Vec3<double> p1(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1());
        const Vec3<double> p2(t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetZCentreLine2());
        const double diameter = m.GetStageDependentProperty(stage, 0, i, 0, -1);
        if (!Finite(p1) || !Finite(p2) || !std::isfinite(diameter))
        {
            continue;
        }
        const Vec3<double> d = p2 - p1;
        const double length = (Scaled(p2) - Scaled(p1)).Length();
        Cylinder(p1, d, 0.5 * diameter * m_axisScale[0], length, wire, kTunnelColour);
        if (t.GetkDerivation(0) != GeoTunnel::K_SELBY)
        {
            continue;
        }
        Vec3<double> n(d.y, -d.x, 0.0);
        const double nl = n.Length();
        n = nl < 1.1920929e-7 ? Vec3<double>() : n / nl;
        const Vec3<double> h = n * (diameter / 2.0);
        const double l1 = t.GetSoilInterfaceLevel1(), l2 = t.GetSoilInterfaceLevel2();
        const Vec3<float> band[] = {Vec3<float>(Scaled({p1.x - h.x, p1.y - h.y, l1})),
                                    Vec3<float>(Scaled({p2.x - h.x, p2.y - h.y, l2})),
                                    Vec3<float>(Scaled({p2.x + h.x, p2.y + h.y, l2})),
                                    Vec3<float>(Scaled({p1.x + h.x, p1.y + h.y, l1}))};
        SetMaterialColour(kStrataColour);
        glEnable(GL_POLYGON_STIPPLE);
        glBegin(GL_LINE_STRIP);
        for (const Vec3<float>& v : band)
        {
            Vertex(v);
        }
        Vertex(band[0]);
        glEnd();
        glPolygonStipple(StipplePattern());
        glBegin(GL_POLYGON);
        for (const Vec3<float>& v : band)
        {
            Vertex(v);
        }
        glEnd();
        glDisable(GL_POLYGON_STIPPLE);
    }
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawMines()
{
    const GroundelData& m = *Model();
    const bool wire = Settings()->GetWireFrame();
    Lighting(true);
    for (int i = 1; i <= m.NumMines(); ++i)
    {
        if (!m.GetMineVisibility(i - 1))
        {
            continue;
        }
        const GeoMine& mine = m.GetMine(i);
        Vec3<float> P[4][5];
        bool finite = true;
        for (int l = 0; l < 4; ++l)
        {
            for (int c = 1; c <= 4; ++c)
            {
                const Vec3<double> corner = mine.GetCornerCoords(static_cast<GeoMine::EMineLevel>(l), c);
                finite = finite && Finite(corner);
                P[l][c] = Vec3<float>(Scaled(corner));
            }
        }
        if (!finite)
        {
            continue;
        }
        const auto face = [](GLenum mode, const Vec3<float>& a, const Vec3<float>& b, const Vec3<float>& c,
                             const Vec3<float>& d, const Vec3<float>& na, const Vec3<float>& nb,
                             const Vec3<float>& nc)
        {
            Normal(na, nb, nc);
            glBegin(mode);
            Vertex(a);
            Vertex(b);
            Vertex(c);
            Vertex(d);
            Vertex(a);
            glEnd();
        };
        for (int pass = 0; pass < 2; ++pass)
        {
            if (!BeginSolidPass(pass, wire))
            {
                break;
            }
            const GLenum mode = pass == 0 ? GL_LINE_STRIP : GL_POLYGON;
            SetMaterialColour(pass == 0 ? kBlack : kMineColour);
            face(mode, P[0][1], P[0][2], P[0][3], P[0][4], P[0][1], P[0][4], P[0][3]);
            face(mode, P[1][1], P[1][2], P[1][3], P[1][4], P[1][4], P[1][1], P[1][2]);
            for (int c = 1; c <= 4; ++c)
            {
                const int d = c % 4 + 1;
                face(mode, P[0][c], P[0][d], P[1][d], P[1][c], P[0][d], P[1][d], P[1][c]);
            }
            EndSolidPass(pass);
        }
        SetMaterialColour(kStrataColour);
        glEnable(GL_POLYGON_STIPPLE);
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int l = 1; l <= 2; ++l)
            {
                for (int c = 1; c <= 4; ++c)
                {
                    const int d = c % 4 + 1;
                    if (pass == 1)
                    {
                        glPolygonStipple(StipplePattern());
                    }
                    face(pass == 0 ? GL_LINE_STRIP : GL_POLYGON, P[l][c], P[l][d], P[l + 1][d], P[l + 1][c], P[l][d],
                         P[l + 1][d], P[l + 1][c]);
                }
            }
        }
    }
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawBuildingSymbol(Colour colour, const Vec3<float>& b, const Vec3<float>& bf,
                                     const Vec3<float>& bu, bool legend)
{
    const GroundelData& m = *Model();
    const CGraphicSettings& s = *Settings();
    const Vec3<float> f = bf - b;
    const Vec3<float> u = bu - b;
    const std::vector<SFace> faces = BuildingSymbolFaces(b, f, u);
    if (faces.empty())
    {
        return;
    }
    const bool results = m.ResultsExist(ResultStage());
    const bool fill = s.GetBuildingDamageResultsFill() != 0;
    const bool bauble = s.GetBuildingDamageResultsBauble() != 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        if (!BeginSolidPass(pass, s.GetWireFrame() && !legend && !(results && fill)))
        {
            break;
        }
        SetMaterialColour(pass == 0 ? kBlack : colour);
        // The settings keep no separate switch for the faces: they are always drawn.
        for (const SFace& face : faces)
        {
            Normal(face.normalFrom[0], face.normalFrom[1], face.normalFrom[2]);
            glBegin(pass == 0 ? GL_LINE_STRIP : GL_POLYGON);
            for (const Vec3<float>& v : face.vertices)
            {
                Vertex(v);
            }
            if (pass == 0)
            {
                Vertex(face.vertices.front());
            }
            glEnd();
        }
        if (pass == 1)
        {
            if (results && bauble && m_viewQuadric)
            {
                const Vec3<float> ridge = BuildingRidge(b, f, u);
                gluQuadricDrawStyle(m_viewQuadric, GLU_FILL);
                gluQuadricNormals(m_viewQuadric, GLU_SMOOTH);
                glPushMatrix();
                glTranslatef(ridge.x, ridge.y, ridge.z);
                gluSphere(m_viewQuadric, s.GetBuildingDamageResultsBaubleDiameter() * m_axisScale[0], 24, 24);
                glPopMatrix();
            }
            if (!m_bGraphicInput)
            {
                glDisable(GL_BLEND);
            }
        }
    }
}

void C3DGraphics::DrawSpecificBuildings()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLineWidth(1.0f);
    Lighting(true);
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        Vec3<double> a, e, ar, er;
        if (!m.GetSpecificBuildingVisibility(i - 1) || !m.GetSpecificBuildingExtent(i, a, e, ar, er) || !Finite(a) ||
            !Finite(e) || !Finite(ar))
        {
            continue;
        }
        DrawBuildingSymbol(SpecificBuildingColour(m, *Settings(), ResultStage(), i), Vec3<float>(Scaled(a)),
                           Vec3<float>(Scaled(e)), Vec3<float>(Scaled(ar)), false);
    }
    glPopAttrib();
}

void C3DGraphics::DrawGenericBuildings()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    for (int i = 1; i <= m.NumGenericBuildings(); ++i)
    {
        const CGenericBuilding& b = m.GetGenericBuilding(i);
        if (!m.ValidGenericBuilding(i) || !b.GetShow())
        {
            continue;
        }
        DrawPolyline(b.GetPolyline());
        const int transects = m.NumGenericBuildingTransects(i);
        if (b.GetPolyline() < 1 || b.GetPolyline() > m.NumPolylines() ||
            m.GetPolyline(b.GetPolyline()).NumPoint() < 2 || transects < 2)
        {
            continue;
        }
        const Colour colour = GenericBuildingColour(m, *Settings(), ResultStage(), i);
        for (const int t : {1, transects})
        {
            Vec3<double> s, e;
            if (m.GetGenericBuildingTransectStartAndEnd(i, t, s, e) && Finite(s) && Finite(e))
            {
                DrawBuildingSymbol(colour, Vec3<float>(Scaled(s)), Vec3<float>(Scaled(e)),
                                   Vec3<float>(Scaled({s.x, s.y, s.z + 10.0})), false);
            }
        }
    }
    glPopAttrib();
}

void C3DGraphics::DrawPipe(const Vec3<double>& s, const Vec3<double>& e, double radius, const Colour* sleeve)
{
    const double length = (Scaled(e) - Scaled(s)).Length();
    const bool wire = Settings()->GetWireFrame();
    Cylinder(s, e - s, radius * m_axisScale[0], length, wire, kPipeColour);
    if (sleeve)
    {
        Cylinder(s, e - s, SleeveRadius(radius) * m_axisScale[0], length, false, *sleeve);
    }
}

void C3DGraphics::DrawSpecificUtilities()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    std::vector<std::string> discarded;
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
    {
        if (!m.GetSpecificUtilityVisibility(i - 1) || !m.ValidSpecificUtility(i, false, discarded))
        {
            continue;
        }
        const double radius = PipeRadius(m, m.GetSpecificUtility(i).GetDimension());
        const std::optional<Colour> sleeve = SpecificUtilitySleeve(m, *Settings(), ResultStage(), i);
        for (const auto& [s, e] : SpecificUtilityPipes(m, i))
        {
            DrawPipe(s, e, radius, sleeve ? &*sleeve : nullptr);
        }
    }
    glPopAttrib();
    glDisable(GL_LIGHTING);
}

void C3DGraphics::DrawGenericUtilities()
{
    const GroundelData& m = *Model();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    std::vector<std::string> discarded;
    for (int i = 1; i <= m.NumGenericUtilities(); ++i)
    {
        const CGenericUtility& u = m.GetGenericUtility(i);
        const int transects = m.NumGenericUtilityTransects(i);
        if (!m.ValidGenericUtility(i, false, discarded) || !u.GetShow() || u.GetPolyline() < 1 ||
            u.GetPolyline() > m.NumPolylines() || m.GetPolyline(u.GetPolyline()).NumPoint() < 2 || transects < 2)
        {
            continue;
        }
        const auto& route = m.GetPolyline(u.GetPolyline());
        SetMaterialColour(kPipeColour);
        glBegin(GL_POINTS);
        for (int j = 0; j < transects; ++j)
        {
            Vec3<double> p;
            if (route.PointAt(j * u.GetInterval(), p) != -1 && Finite(p))
            {
                const Vec3<double> sp = Scaled(p);
                glVertex3d(sp.x, sp.y, sp.z);
            }
        }
        glEnd();
        const double radius = PipeRadius(m, u.GetDimension());
        const std::optional<Colour> sleeve = GenericUtilitySleeve(m, *Settings(), ResultStage(), i);
        for (const int t : {1, transects})
        {
            Vec3<double> s, e;
            if (m.GetGenericUtilityTransectStartAndEnd(i, t, s, e) && Finite(s) && Finite(e))
            {
                DrawPipe(s, e, radius, sleeve ? &*sleeve : nullptr);
            }
        }
    }
    glPopAttrib();
}

void C3DGraphics::DrawRailTracks()
{
    const GroundelData& m = *Model();
    const bool wire = Settings()->GetWireFrame();
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    SetMaterialColour(kBlack);
    glLineWidth(wire ? 1.0f : 4.0f);
    for (int i = 1; i <= m.NumRailTracks(); ++i)
    {
        const CRailTrack& t = m.GetRailTrack(i);
        if (!m.GetRailTrackVisibility(i - 1) || !m.ValidRailTrack(i, false) || t.GetPolyline() < 1 ||
            t.GetPolyline() > m.NumPolylines())
        {
            continue;
        }
        const Colour colour = RailTrackColour(m, *Settings(), ResultStage(), i);
        if (colour != kBlack)
        {
            SetMaterialColour(colour);
        }
        const auto& route = m.GetPolyline(t.GetPolyline());
        const auto segments = PolylinePart(route, t.GetPolylineStart(), t.GetPolylineEnd());
        glBegin(GL_LINES);
        for (const auto& [a, b] : segments)
        {
            const Vec3<double> sa = Scaled(a), sb = Scaled(b);
            glVertex3d(sa.x, sa.y, sa.z);
            glVertex3d(sb.x, sb.y, sb.z);
        }
        if (!segments.empty())
        {
            for (const double c : RailTickChainages(t.GetPolylineStart(), t.GetPolylineEnd(), route.Len(false)))
            {
                const Vec3<double> l = route.GetPointOffsetFromPolyline(c, 2.5, 0.002);
                const Vec3<double> r = route.GetPointOffsetFromPolyline(c, -2.5, 0.002);
                if (Finite(l) && Finite(r))
                {
                    const Vec3<double> sl = Scaled(l), sr = Scaled(r);
                    glVertex3d(sl.x, sl.y, sl.z);
                    glVertex3d(sr.x, sr.y, sr.z);
                }
            }
        }
        glEnd();
    }
    glLineWidth(1.0f);
    if (!m_bGraphicInput)
    {
        glDisable(GL_BLEND);
    }
    glDisable(GL_LIGHTING);
    glPopAttrib();
}

void C3DGraphics::DrawPolylines3D()
{
    const GroundelData& m = *Model();
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        if (m.GetPolyline(i).GetShow())
        {
            DrawPolyline(i);
        }
    }
}

void C3DGraphics::DrawPolyline(int number)
{
    const GroundelData& m = *Model();
    if (number < 1 || number > m.NumPolylines() || m.GetPolyline(number).NumPoint() < 2)
    {
        return;
    }
    const auto& p = m.GetPolyline(number);
    glPushAttrib(GL_LIGHTING_BIT);
    Lighting(true);
    for (int j = 0; j + 1 < p.NumPoint(); ++j)
    {
        if (!Finite(p.Point(j)) || !Finite(p.Point(j + 1)))
        {
            continue;
        }
        SetMaterialColour(kPolylineColour);
        const Vec3<double> a = Scaled(p.Point(j)), b = Scaled(p.Point(j + 1));
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();
    }
    glPopAttrib();
}

// ---- labels

void C3DGraphics::DrawLabels()
{
    const GroundelData& m = *Model();
    const CGraphicSettings& s = *Settings();
    const int stage = ResultStage();
    const int mode = s.GetLabelStyle();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0.0f, 0.0f, 0.0f);
    const auto group = [&](ELabelGroup g)
    {
        if (!LabelGroupShown(m, g))
        {
            return;
        }
        for (const SLabel3D& label : LabelsOf(m, g, stage, mode))
        {
            if (s.GetLabelBackground())
            {
                glPrint(label.anchor, label.text);
            }
            else
            {
                const Vec3<double> p = Scaled(label.anchor);
                glRasterPos3d(p.x, p.y, p.z);
                glPrint(label.text);
            }
        }
    };
    group(ELabelGroup::PolygonalExcavations);
    group(ELabelGroup::CircularExcavations);
    group(ELabelGroup::SpecificBuildings);
    group(ELabelGroup::Tunnels);
    group(ELabelGroup::Mines);
    if (GroupShown(m, EDisplacementGroup::Grids))
    {
        DrawDispGridAnnotations();
    }
    if (GroupShown(m, EDisplacementGroup::Polylines))
    {
        DrawDispPolylineAnnotations();
    }
    if (GroupShown(m, EDisplacementGroup::Lines))
    {
        DrawDispLineAnnotations();
    }
    if (GroupShown(m, EDisplacementGroup::Points))
    {
        DrawDispPointAnnotations();
    }
    if (m.GetImportedDisplacementsVisible(false))
    {
        DrawImportedDispAnnotations();
    }
    glColor3f(0.0f, 0.0f, 0.0f);
    group(ELabelGroup::SpecificUtilities);
    group(ELabelGroup::RailTracks);
    group(ELabelGroup::Polylines);
    glPopAttrib();
}

// ---- legend

int C3DGraphics::LegendPanelWidth() const
{
    return std::max(GetLegendWidth(), m_legendWidth);
}

int C3DGraphics::MeasureLegend()
{
    const GroundelData* model = Model();
    if (!model)
    {
        return m_legendWidth = 0;
    }
    const SLegendSize size{m_iLegendSize[0], m_iLegendSize[1], m_iLegendSize[2]};
    // The contour key's entries as the base view prints them.
    std::vector<std::string> contours;
    const CGraphicSettings& s = *Settings();
    const int style = s.GetContourStyle();
    const bool unit = (style == 1 || style == 2) && model->ResultsExist(ResultStage()) && m_units;
    for (const Vistane::SLegend& entry : ContourLegend())
    {
        contours.push_back(entry.text + " " +
                           (unit ? m_units->UnitString(Vistane::ResultDimension(s.GetResultType()), true) : ""));
    }
    m_legendWidth = LegendRowsWidth(LegendRows(*model, ResultStage(), size),
                                    [this](const std::string& text) { return TextWidth(text); }, contours, size);
    return m_legendWidth;
}

void C3DGraphics::LegendVertex(double x, double y) const
{
    Vec3<double> p;
    if (Vistane::UnProject({x, y, m_axisWindow[0][2]}, m_modelView, m_projection, m_viewport, p))
    {
        glVertex3d(p.x, p.y, p.z);
    }
}

void C3DGraphics::LegendText(float x, float y, const std::string& text)
{
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawAtWindow(x, y, text);
}

void C3DGraphics::DrawLegend()
{
    const GroundelData* model = Model();
    if (!model)
    {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const CGraphicSettings& s = *Settings();
    const bool wire = s.GetWireFrame() != 0;
    const float gap = static_cast<float>(m_iLegendSize[0]);
    const float symbolWidth = static_cast<float>(m_iLegendSize[2]);
    const float x0 = static_cast<float>(std::max(m_clientWidth - LegendPanelWidth(), 0));
    float x = x0;
    float y = static_cast<float>(m_clientHeight - 25);
    if (s.GetLegendBackGround())
    {
        DrawLegendBackground();
        glDisable(GL_DEPTH_TEST);
    }
    const auto quad = [this](GLenum mode, std::initializer_list<std::pair<double, double>> points, double ox, double oy)
    {
        glBegin(mode);
        for (const auto& [px, py] : points)
        {
            LegendVertex(ox + px, oy + py);
        }
        glEnd();
    };
    const auto segments = [this](const std::vector<Vec2<double>>& points)
    {
        glBegin(GL_LINES);
        for (const Vec2<double>& p : points)
        {
            LegendVertex(p.x, p.y);
        }
        glEnd();
    };
    const auto circle = [&](Colour colour, double ox, double oy)
    {
        SetColour(colour);
        segments(LegendCircleSegments(ox, oy));
    };
    // The side view in its fill, or lit from above in its edge colours.
    const bool lit = s.GetLighting() != 0;
    const auto box = [&](const SLegendBoxColours& colours, double ox, double oy)
    {
        const std::array<Colour, 4> corners = LegendBoxCorners(colours, lit);
        const std::pair<double, double> at[4] = {{0, 0}, {9, 0}, {9, 11}, {0, 11}};
        glShadeModel(GL_SMOOTH);
        glBegin(GL_QUADS);
        for (std::size_t k = 0; k < 4; ++k)
        {
            SetColour(corners[k]);
            LegendVertex(ox + at[k].first, oy + at[k].second);
        }
        glEnd();
    };
    const auto sideView = [&](const SLegendBoxColours& colours, double ox, double oy)
    {
        if (wire)
        {
            SetColour(kBlack);
            quad(GL_LINE_LOOP, {{0, 0}, {9, 0}, {9, 11}, {0, 11}}, ox, oy);
            glBegin(GL_LINES);
            for (int i = 0; i <= 10; i += 2)
            {
                LegendVertex(ox, oy + i);
                LegendVertex(ox + 9, oy + i);
            }
            for (int j = 0; j <= 9; j += 3)
            {
                LegendVertex(ox + j, oy);
                LegendVertex(ox + j, oy + 11);
            }
            glEnd();
            return;
        }
        box(colours, ox, oy);
    };
    for (const SLegendRowData& row : LegendRows(*model, ResultStage(), {m_iLegendSize[0], m_iLegendSize[1], m_iLegendSize[2]}))
    {
        switch (row.kind)
        {
        case ELegendRow::Status:
        case ELegendRow::Heading: LegendText(x, y, row.text); break;
        case ELegendRow::Tunnel:
        case ELegendRow::Utility:
            circle(row.colour, x, y);
            sideView(LegendBoxColours(row.kind, row.category), x + gap + 11, y);
            LegendText(x + gap + 11 + gap + 9, y, row.text);
            break;
        case ELegendRow::UtilityResult:
            circle(row.colour, x, y);
            box(LegendBoxColours(row.kind, row.category), x + gap + 11, y);
            LegendText(x + gap + 11 + gap + 9, y, row.text);
            break;
        case ELegendRow::SoilInterface:
            SetColour(row.colour);
            quad(GL_LINE_LOOP, {{0, 0}, {symbolWidth, 0}, {symbolWidth, 11}, {0, 11}}, x, y);
            glEnable(GL_POLYGON_STIPPLE);
            glPolygonStipple(StipplePattern());
            quad(GL_POLYGON, {{0, 0}, {symbolWidth, 0}, {symbolWidth, 11}, {0, 11}}, x, y);
            glDisable(GL_POLYGON_STIPPLE);
            LegendText(x + symbolWidth + gap, y, row.text);
            break;
        case ELegendRow::Excavation:
        case ELegendRow::Mine:
            if (!wire || row.kind == ELegendRow::Mine)
            {
                SetColour(row.colour);
                if (row.kind == ELegendRow::Excavation)
                {
                    quad(GL_POLYGON, {{5, 5}, {21, 5}, {21, 13}, {5, 13}}, x, y);
                    quad(GL_POLYGON, {{0, 0}, {5, 5}, {5, 13}, {0, 8}}, x, y);
                }
                quad(GL_POLYGON, {{0, 0}, {16, 0}, {16, 8}, {0, 8}}, x, y);
                quad(GL_POLYGON, {{16, 8}, {21, 13}, {21, 5}, {16, 0}}, x, y);
                quad(GL_POLYGON, {{0, 8}, {16, 8}, {21, 13}, {5, 13}}, x, y);
            }
            SetColour(kBlack);
            quad(GL_LINE_LOOP, {{0, 0}, {16, 0}, {16, 8}, {0, 8}}, x, y);
            quad(GL_LINE_LOOP, {{16, 8}, {21, 13}, {21, 5}, {16, 0}}, x, y);
            quad(GL_LINE_LOOP, {{0, 8}, {16, 8}, {21, 13}, {5, 13}}, x, y);
            quad(GL_LINES, {{5, 13}, {5, 8}}, x, y);
            LegendText(x + symbolWidth + gap, y, row.text);
            break;
        case ELegendRow::DrawOfMine:
            SetColour(row.colour);
            glEnable(GL_POLYGON_STIPPLE);
            glPolygonStipple(StipplePattern());
            quad(GL_POLYGON, {{3, 0}, {8, 5}, {5, 13}, {0, 8}}, x, y);
            quad(GL_POLYGON, {{3, 0}, {13, 0}, {16, 8}, {0, 8}}, x, y);
            quad(GL_POLYGON, {{13, 0}, {18, 5}, {21, 13}, {16, 8}}, x, y);
            quad(GL_POLYGON, {{8, 5}, {18, 5}, {21, 13}, {5, 13}}, x, y);
            glDisable(GL_POLYGON_STIPPLE);
            quad(GL_LINE_LOOP, {{3, 0}, {13, 0}, {16, 8}, {0, 8}}, x, y);
            quad(GL_LINE_LOOP, {{13, 0}, {18, 5}, {21, 13}, {16, 8}}, x, y);
            quad(GL_LINE_LOOP, {{0, 8}, {16, 8}, {21, 13}, {5, 13}}, x, y);
            quad(GL_LINES, {{5, 13}, {5, 8}}, x, y);
            LegendText(x + symbolWidth + gap, y, row.text);
            break;
        case ELegendRow::Polyline:
        case ELegendRow::Symbol:
        {
            float penY = y;
            DrawLegendSymbol(row.colour, row.text, "", x, penY, static_cast<ELegendSymbol>(row.symbol));
            break;
        }
        case ELegendRow::Building:
        {
            Vec3<double> b, bf, bu;
            const auto unproject = [this](double px, double py, Vec3<double>& out)
            { return Vistane::UnProject({px, py, m_axisWindow[0][2]}, m_modelView, m_projection, m_viewport, out); };
            if (unproject(x, y, b) && unproject(x + symbolWidth, y, bf) && unproject(x, y + 10, bu))
            {
                DrawBuildingSymbol(row.colour, Vec3<float>(b), Vec3<float>(bf), Vec3<float>(bu), true);
            }
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_LIGHTING);
            LegendText(x + symbolWidth + gap, y, row.text);
            break;
        }
        case ELegendRow::RailTrack:
            SetColour(row.colour);
            glLineWidth(row.lineWidth);
            segments(LegendRailTrackSegments(x, y, m_iLegendSize[1]));
            glLineWidth(1.0f);
            LegendText(x + symbolWidth + gap, y, row.text);
            break;
        case ELegendRow::Contours:
        {
            float penY = y;
            DrawLegendContours(ContourLegend(), row.text, "", x, penY, true);
            y = penY;
            break;
        }
        case ELegendRow::Gap: break;
        }
        x = x0;
        y -= row.advance;
    }
    glEnable(GL_DEPTH_TEST);
}

// ---- commands

void C3DGraphics::OnCommandEvent(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (OnInputCommand(id))
    {
        return;
    }
    // The display commands' ids lie above 0x8000 and arrive as their wx ids.
    if (FindCommand3D(id + 0x8000))
    {
        OnDisplayCommand(id + 0x8000);
        return;
    }
    switch (id)
    {
    case WxId(kCmdPrint):
    case wxID_PRINT:
        OnFilePrint();
        COpenGLView::OnCommand(event);
        return;
    case WxId(kCmdTableWizard): OnTableWizard(); return;
    case kCmdSettingsWizard: OnSettingsWizard(); return;
    case WxId(kCmdExportShp): OnExportToSHPFile(); return;
    case kCmdScaleToFit: OnScaleToFit(); return;
    default: COpenGLView::OnCommand(event);
    }
}

void C3DGraphics::OnUpdateUI(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    const int command = id + 0x8000;
    if (OnInputUpdateUI(event))
    {
        return;
    }
    if (FindCommand3D(command) && m_pDoc)
    {
        C3DCommandState state(m_pDoc->Data(), ResultStage());
        event.Enable(state.Enabled(command));
        event.Check(state.Checked(command));
        return;
    }
    if (id == WxId(kCmdTableWizard) || id == kCmdSettingsWizard)
    {
        event.Enable(m_pDoc != nullptr);
        return;
    }
    COpenGLView::OnUpdateCommand(event);
}

void C3DGraphics::OnDisplayCommand(int id)
{
    if (!m_pDoc)
    {
        return;
    }
    C3DCommandState(m_pDoc->Data(), ResultStage()).Execute(id);
    m_pDoc->SendHint(Groundel::kHintGraphicSettingsApplied);
}

void C3DGraphics::OnFilePrint()
{
    Tarvex::TvWin::LogEvent("print::3D");
    if (Tarvex::GetGraphicsPrintParameters().IsSheet())
    {
        Tarvex::TvWin::LogEvent("print_calc_sheet::3D");
    }
}

void C3DGraphics::OnHelp()
{
    if (HelpOpener())
    {
        HelpOpener()(kHelpContext);
    }
}

void C3DGraphics::OnTableWizard()
{
    if (!m_pDoc)
    {
        return;
    }
    CGroundelDoc* doc = m_pDoc;
    CPropertySheet3DGraphics sheet(wxTheApp->GetTopWindow(), doc->Data(), doc->Files().m_units, ~0u,
                                   [doc](long hint) { doc->GraphicSettingsChanged(hint); });
    sheet.ShowModal();
}

void C3DGraphics::OnSettingsWizard()
{
    if (wxWindow* main = wxTheApp->GetTopWindow())
    {
        wxCommandEvent command(wxEVT_MENU, WxId(Groundel::Cmd::kGraphicsSettings));
        command.SetEventObject(main);
        main->GetEventHandler()->ProcessEvent(command);
    }
    MarkListsStale();
    Invalidate();
}

void C3DGraphics::OnExportToSHPFile()
{
    if (ShpExport())
    {
        ShpExport()(*this);
    }
    else if (m_pDoc)
    {
        ExportToSHPFile(&m_pDoc->Data(), &m_pDoc->Files().m_units, &Groundel::Application()->Preferences(), m_pDoc->GetFilename());
    }
}
