#pragma once

// The 3D model view: the whole model of a document in OpenGL at the stage its stage bar shows,
// coloured by the damage results, with labels, a legend and the display commands of the
// "3D View" ribbon context. The decisions (scale, extents, colours, labels, legend rows,
// command rules, picking) are the plain classes of groundel/core/view3d; this class draws them.

#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/view3d/FrameTurns.h"
#include "groundel/core/view3d/Picking.h"
#include "groundel/core/view3d/InputModes.h"
#include "groundel/core/view3d/InputMouse.h"
#include "groundel/core/view3d/InputPointer.h"
#include "tvwin/ViewRegistry.h"
#include "vistane/gui/opengl/OpenGLView.h"

#include <wx/image.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CGroundelDoc;
class CFrameStages;
namespace Groundel::View3D
{
struct SLegendRowData;
struct SLegendBoxColours;
} // namespace Groundel::View3D
class wxStatusBar;
struct S3DInputOverlays;

class C3DGraphics : public COpenGLView, public Tarvex::TvWin::ITarvexView, public Groundel::IRibbonClient
{
public:
    static constexpr int kHelpContext = 10;
    static constexpr int kCmdTableWizard = 49031;
    static constexpr int kCmdScaleToFit = 31615;

    C3DGraphics();
    ~C3DGraphics() override;

    // ---- wxView
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnInitialUpdate();
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    // ---- COpenGLView
    void SetUpModelView() override;
    bool IsPointLocationValid(const Vec3<double>& point) const override;
    void BuildDisplayLists(bool rebuild) override;
    void RenderScene() override;
    bool ExtentOfData(Vec3<float>& min, Vec3<float>& max) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnBackgroundDataDeleted() override;
    std::string GLErrorSource() const override { return "C3DGraphics"; }
    // An error after the camera set-up is told and the frame goes on; one at the end of a
    // frame is told and stops the drawing of every 3D view for the rest of the session.
    void AfterCameraSetUp() override;
    void OnFrameGLError(unsigned code) override;
    static bool DrawingStoppedByGLError() { return DrawingStopped(); }
    // The standard legend width, or the width of the legend's rows when they are wider.
    int LegendPanelWidth() const override;
    // Measures the legend rows of this frame in the view's font.
    int MeasureLegend();

    // ---- ITarvexView
    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

    // ---- IRibbonClient: the 3D view's context page
    int RibbonContext() const override { return Groundel::Cmd::kView3DContext; }

    // ---- the frame
    // One frame under the document's run lock; while a run holds it the last picture is shown.
    bool DrawLockedFrame();
    void CalculateExtents();
    void OnScaleToFit();
    bool IsTunnelShown(int index) const;
    // The display lists are rebuilt at the next frame.
    void MarkListsStale() { m_sceneList = kNotBuilt; }
    bool ListsBuilt() const { return m_sceneList != kNotBuilt; }
    int ListBuilds() const { return m_listBuilds; }
    // How often the construction grid was sent to OpenGL.
    int GridRecordings() const { return m_gridRecordings; }
    // Display lists this view holds now: two once built, however often it was drawn or printed.
    int LiveLists() const { return m_liveLists; }
    int SkippedFrames() const { return m_skippedFrames; }
    int FramesDrawn() const { return m_framesDrawn; }
    const Vec3<float>& BoxMin() const { return m_boxMin; }
    const Vec3<float>& BoxMax() const { return m_boxMax; }
    double AxisScale() const { return m_axisScale[0]; }
    // The picture of the window as the last frame left it.
    wxImage Snapshot(int width, int height) { return RenderToImage(width, height); }
    // The last frame drawn in the window itself, as it was read back.
    wxImage LastFramePicture() const;

    // ---- big grids: their arrays are made on workers from copies, and drawn once they arrive
    bool MakesGridsElsewhere() const override { return true; }
    std::function<bool(const Vec3<double>&)> PointLocationRule() const override;
    void OnGridUploadNews() override { ShowGridStatus(); }
    bool FramePending() const override { return m_turns.Active(); }
    // Turns the last frame of a big scene has taken so far, its last one included.
    int FrameTurns() const { return m_frameTurns; }
    // Each turn of a frame: short enough that the window answers between them under load.
    static constexpr double kFrameTurnSeconds = 0.03;
    // The share of time a turn takes; kFrameTurnSeconds unless set.
    static double& TurnSeconds();
    // Some grid's arrays are being made on a worker.
    bool GridBuildsRunning() const;

    // ---- commands
    void OnDisplayCommand(int id);
    void OnFilePrint();
    void OnHelp();
    void OnTableWizard();
    void OnSettingsWizard();
    void OnExportToSHPFile();
    // What the SHP export command runs; the exporter sets it.
    using ShpExporter = std::function<void(C3DGraphics&)>;
    static ShpExporter& ShpExport();
    // What F1 calls with the help context; by default the help page in the browser.
    static std::function<void(int)>& HelpOpener();
    // What makes a big grid's arrays on the worker; empty (the default) is BuildGridScene.
    using GridSceneBuilder = std::function<std::optional<Vistane::SGridScene>(
        const Vistane::SGridSceneInput&, const std::atomic<bool>*, const std::function<void(int)>&)>;
    static GridSceneBuilder& GridSceneBuilderHook();

    CGroundelDoc* m_pDoc = nullptr;
    bool m_bGraphicInput = false;
    bool m_bSnapToGrid = false;
    Groundel::View3D::C3DSelection m_selection;
    Groundel::View3D::ScreenGeometryCache m_screenCache;
    int m_iLegendSize[3] = {5, 16, 25};

    // ---- graphical input (groundel/view3d/input/View3DInput.cpp)
    Groundel::View3D::CInputModeState m_inputState;
    Groundel::View3D::CPointerInput m_pointer;
    Groundel::View3D::CInputMouse m_mouse;
    // The input commands and their rules; false for any other id.
    bool OnInputCommand(int wxId);
    bool OnInputUpdateUI(wxUpdateUIEvent& event);
    void ResetInputElements() { m_pointer.ResetInputElements(); }
    // The plane point under a client pixel (snapped when snapping is on); nothing off the plane.
    std::optional<Vec3<double>> ClientToConstructionPlane(int x, int y) const;
    // What the mouse handlers do, as a user's events drive them.
    void OnInputMouse(wxMouseEvent& event);
    void OnInputCaptureLost(wxMouseCaptureLostEvent& event);
    void ApplyMouseOutcome(const Groundel::View3D::SMouseOutcome& out, const wxPoint& p, bool shift);
    void OutlineHover();
    void AddInputPoint(const wxPoint& p, bool shift);
    void OnInputKey(wxKeyEvent& event);
    void OnDelete();
    void OnEdit();
    void OnSelect(bool ctrl);
    int OverlayCount() const;
    // The window as input shows it: the last frame with the overlays over it.
    wxImage InputSnapshot();
    // The picture a paint shows when it re-shows the last frame instead of drawing one.
    wxImage LastFrameShown();

private:
    static bool& DrawingStopped();
    void BindInput();
    void SyncInputFromView();
    void ApplyInputEffect(const Groundel::View3D::SModeEffect& effect);
    void OnInputContextMenu(wxContextMenuEvent& event);
    void ShowInputContextMenu(const wxPoint& at);
    void TrackInputHover(const wxPoint& point);
    void PresentOverlays();
    void DropRadiusTip();
    // The pointer's outlines, bands and cross belong to the picture they were drawn over: a
    // new projection, an edit or a finished entry takes them off until the pointer moves.
    void DropOverlays();
    void DrawConstructionGrid();
    // The shapes being entered: the tunnel, the polyline and the excavation's plan polygon.
    void DrawInputElements(double elevation);
    void DrawPolygonalElement(double elevation);
    // The construction grid over the shown data, unless its layout locks the extents; and in
    // input mode the box that frames data and grid.
    void FitConstructionGridToData(const Vec3<float>& min, const Vec3<float>& max, bool any);
    void FitConstructionGridToShownData();
    void FrameConstructionGrid(Vec3<float>& min, Vec3<float>& max, bool any);
    void SetInputCursor();
    void ShowPointerStatus(const Vec3<double>& p, bool hoverHit);
    // The status line's idle text again, when input ends.
    void ClearPointerStatus();
    // What the pointer's status line last said: another window's text is not ours to clear.
    wxString m_pointerStatus;
    GroundelData* Model() const;
    Tarvex::Data::CGraphicSettings* Settings() const;
    CFrameStages* StageFrame() const;
    void BindCommands();
    void OnPaintLocked(wxPaintEvent& event);
    // The next turn of a frame left pending, on idle time.
    void OnIdleTurn(wxIdleEvent& event);
    void ContinueFrame();
    // What follows a frame shown: counted, and the paint the window may still owe it.
    void FrameShown();
    // What a frame draws after the scene: axes, legend, labels, and the picture kept.
    void FinishScene();
    // Calls the scene's lists the turn has time for; true once the last is called.
    bool RunSceneTurn(double start, bool progress);
    void CallGridList(unsigned list) override;
    // Ends the scene's list and records the rest in the next, after the grid's list when one
    // is given; false when the scene is recorded in one list.
    bool CutScene(unsigned gridList = 0);
    // A scene drawn over several turns: big grids or many assets.
    bool BigScene() const;
    void OnSizeRebinding(wxSizeEvent& event);
    void OnCommandEvent(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void KeepFrameImage();
    void ShowLastFrame();
    void Refresh(long hint);
    // Starts a worker for each grid the last recording of the lists asked for.
    void StartGridBuilds();
    // On the window's thread, when grid `grid`'s worker has ended: its arrays (nothing when it
    // failed), then the progress line.
    void OnGridBuilt(int grid, std::optional<Vistane::SGridScene> built);
    void ShowGridStatus();
    void CancelGridBuilds();

    // ---- renderers
    void Lighting(bool on) const;
    // The two passes of a solid: black outline, then the coloured faces, which the wireframe
    // setting leaves out (false: the entity ends).
    bool BeginSolidPass(int pass, bool wire) const;
    void EndSolidPass(int pass) const;
    void DrawNormalScene();
    void DrawInputModeScene();
    void DrawPolygonalExcavations();
    void DrawCircularExcavations();
    void DrawTunnels();
    void DrawMines();
    void DrawSpecificBuildings();
    void DrawGenericBuildings();
    void DrawBuildingSymbol(Vistane::Colour colour, const Vec3<float>& b, const Vec3<float>& bf,
                            const Vec3<float>& bu, bool legend);
    // Symbols drawn one after another: what a symbol leaves of the colour and blending is
    // set once at the run's end (EndBuildingSymbols), as the last symbol alone would leave it.
    struct SSymbolRun
    {
        enum EBlending
        {
            kAsItWas,
            kOn,
            kOff,
        };
        bool any = false;
        EBlending blending = kAsItWas;
        Vistane::Colour last{};
    };
    void DrawBuildingSymbol(SSymbolRun& run, Vistane::Colour colour, const Vec3<float>& b, const Vec3<float>& bf,
                            const Vec3<float>& bu, bool legend);
    void EndBuildingSymbols(const SSymbolRun& run);
    void DrawSpecificUtilities();
    void DrawGenericUtilities();
    void DrawPipe(const Vec3<double>& s, const Vec3<double>& e, double radius, const Vistane::Colour* sleeve);
    void DrawRailTracks();
    void DrawPolylines3D();
    void DrawPolyline(int number);
    void DrawLabels();
    void DrawLegend();
    void HighlightSelected();
    // The parts of HighlightSelected, in its order: displacement lines, points and grids;
    // tunnels and excavations; buildings, utilities and polylines.
    void HighlightSelectedPoints(const GroundelData& m);
    void HighlightSelectedExcavations(const GroundelData& m, int stage);
    void HighlightSelectedAssets(const GroundelData& m);
    void HighlightSegment(const Vec3<double>& a, const Vec3<double>& b) const;
    // A pipe's cylinder is coarser than a tunnel's or a shaft's: a model holds thousands.
    void Cylinder(const Vec3<double>& from, const Vec3<double>& d, double radius, double height, bool wire,
                  Vistane::Colour colour, bool pipe = false);
    // A cylinder of radius and height 1 in each style (solid, wire, a pipe's), and the sphere
    // of radius 1 of a building's result, recorded once: every pipe, tunnel, shaft and bauble
    // calls one scaled, so that recording a scene of thousands of assets does not lay out
    // each one's quads again, and the pipes' and baubles' few quads keep a frame of 1000
    // buildings and 1000 utilities quick to draw.
    void RecordUnitCylinders();
    wxImage ReadBackBuffer(int w, int h) const;
    // The last frame's picture drawn in window pixels, with the matrices of pixel space pushed
    // (for overlays); EndKeptFrame pops them.
    void BeginKeptFrame() const;
    void EndKeptFrame() const;
    void UnitCylinder(int kind) const;

    // ---- legend glyphs in window pixels
    void LegendVertex(double x, double y) const;
    void LegendText(float x, float y, const std::string& text);
    // One row of the legend at (x, y); a contour key moves `y` down its entries.
    void DrawLegendRow(const Groundel::View3D::SLegendRowData& row, float x, float& y);
    // A polygon, loop or lines (an OpenGL mode) through `points` from (ox, oy).
    void LegendShape(unsigned mode, std::initializer_list<std::pair<double, double>> points, double ox,
                     double oy) const;
    void LegendSegments(const std::vector<Vec2<double>>& points) const;
    // A tunnel's or utility's side view: shaded, or its wireframe when the view is wire.
    void LegendBox(const Groundel::View3D::SLegendBoxColours& colours, double ox, double oy);
    void LegendSideView(const Groundel::View3D::SLegendBoxColours& colours, double ox, double oy);
    void LegendExcavationSymbol(const Groundel::View3D::SLegendRowData& row, float x, float y);
    void LegendDrawOfMineSymbol(const Groundel::View3D::SLegendRowData& row, float x, float y);

    Vec3<float> m_boxMin;
    Vec3<float> m_boxMax;
    GLUquadric* m_viewQuadric = nullptr;
    unsigned m_unitCylinders[3] = {0, 0, 0}; // solid, wire, a pipe's; 0 until recorded
    unsigned m_unitSphere = 0;               // 0 until recorded
    std::vector<unsigned char> m_lastFrame;
    int m_lastFrameWidth = 0;
    int m_lastFrameHeight = 0;
    int m_listBuilds = 0;
    int m_gridRecordings = 0;
    bool m_setUpErrorTold = false;
    unsigned m_ownLists = 0;  // the first of the block of names the lists take
    unsigned m_ownCount = 0;  // names in the block: the scene's, the labels', the scene's later runs
    unsigned m_ownsUsed = 0;  // names taken so far while the scene is recorded
    unsigned m_labelsList = 0;
    // The scene in drawing order: its own lists, cut where a big grid's lists are called and
    // between groups of assets.
    std::vector<unsigned> m_sceneRuns;
    bool m_recordingScene = false;
    bool m_turnsAllowed = false; // the window's own frame, not a print or snapshot
    double m_frameStart = 0.0;
    int m_frameTurns = 0;
    // Assets from which a scene is drawn over several turns, and the places it is cut at
    // between groups of assets: a small scene is drawn in the turn that asks for it.
    static constexpr int kBigSceneAssets = 500;
    static constexpr std::size_t kSceneCuts = 5;
    // Buildings or utilities a run of the scene holds at most.
    static constexpr int kAssetsPerRun = 250;
    Groundel::View3D::CFrameTurns m_turns{kFrameTurnSeconds};
    int m_liveLists = 0;
    int m_skippedFrames = 0;
    int m_framesDrawn = 0;
    bool m_frameUnderWay = false;
    bool m_frameJustDrawn = false;        // until the loop turns after a frame
    bool m_frameOwed = false;             // a paint in that time re-showed the last frame
    std::uint64_t m_refreshesAtFrame = 0; // the canvas's RefreshesAsked when it began
    int m_legendWidth = 0; // the rows' measured width; 0 before the first frame
    std::shared_ptr<S3DInputOverlays> m_overlays; // made by BindInput
    bool m_readBack = false;
    wxImage m_presented;
    struct SGridBuilds;
    std::unique_ptr<SGridBuilds> m_gridBuilds;

    wxDECLARE_DYNAMIC_CLASS(C3DGraphics);
};
