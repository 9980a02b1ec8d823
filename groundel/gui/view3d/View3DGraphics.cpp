#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/View3DDrawing.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/dialogs/GraphicsSettingsSheet.h"
#include "groundel/core/view3d/Commands3D.h"
#include "groundel/core/view3d/SceneRules.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/PrintParameters.h"

#include <GL/glu.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/module.h>

using namespace Groundel::View3D;

wxIMPLEMENT_DYNAMIC_CLASS(C3DGraphics, wxView);

// The OpenGL base answers its own numbers, which must be the document's.
static_assert(COpenGLView::kHintRefresh == Groundel::kHintGraphicSettingsApplied);
static_assert(COpenGLView::kHintSettingsReset == Groundel::kHintGraphicSettingsReset);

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
        glDeleteLists(m_ownLists, static_cast<GLsizei>(m_ownCount));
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
    m_canvas->Bind(wxEVT_IDLE, &C3DGraphics::OnIdleTurn, this);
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
    SetUnits(&m_pDoc->Files().Units());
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
    // The pointer's place and the entry prompt speak of this view: they go when another window
    // comes to the front, unless that one has written the line since.
    auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!activate && bar && !m_pointerStatus.empty() && bar->GetStatusText(0) == m_pointerStatus)
    {
        ClearPointerStatus();
    }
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
        m_pDoc->Files().SetGraphicalInput(false);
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
            m_pDoc->Files().SetGraphicalInput(false);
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
    DropOverlays();
    SetUnits(&m_pDoc->Files().Units());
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
    if (FramePending())
    {
        // The frame under way is shown when it ends, and drawn again on the turn after, as a
        // second paint of a frame just drawn is: a newly shown tab's first frame may come out
        // blank. A drag shows the model's box at once: the old camera's frame is of no use.
        if (!DrawsGhost())
        {
            m_frameOwed = true;
            return;
        }
        m_turns.End();
    }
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
    SetUnits(&m_pDoc->Files().Units());
    m_pDoc->Data().GetGraphicSettings().SetPreferencesDecSigFigs(Groundel::Application()->Preferences().DecDecPla());
    COpenGLView::OnSize(event);
}

namespace
{
bool g_drawingStopped = false;

// The stop is the session's: a process that starts the program again (an embedding host, a
// test program that runs sessions one after another) draws its 3D views again.
class CDrawingStopLifetime : public wxModule
{
public:
    bool OnInit() override
    {
        g_drawingStopped = false;
        return true;
    }
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(CDrawingStopLifetime);
};

wxIMPLEMENT_DYNAMIC_CLASS(CDrawingStopLifetime, wxModule);
} // namespace

bool& C3DGraphics::DrawingStopped()
{
    return g_drawingStopped;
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

// ---- commands

void C3DGraphics::OnCommandEvent(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (OnInputCommand(id))
    {
        return;
    }
    DropOverlays();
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
    CPropertySheet3DGraphics sheet(wxTheApp->GetTopWindow(), doc->Data(), doc->Files().Units(), ~0u,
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
        ExportToSHPFile(&m_pDoc->Data(), &m_pDoc->Files().Units(), &Groundel::Application()->Preferences(), m_pDoc->GetFilename());
    }
}
