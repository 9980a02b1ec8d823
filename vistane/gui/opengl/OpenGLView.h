#pragma once

// The OpenGL view base of the program's 3D views: a wxView drawing fixed-function OpenGL on a
// wxGLCanvas. It owns the context, the bitmap-font lists, the camera, the projection, the
// lighting and the frame skeleton that calls the derived view's operations, and supplies the
// drawing of displacement data, background data, text, axes, titles and legends. The camera
// arithmetic, contour levels, labels and extents are plain classes of vistane/core/view.

#include "vistane/core/view/ContourLevels.h"
#include "vistane/core/view/GridScene.h"
#include "vistane/core/view/Navigation.h"
#include "vistane/core/view/ViewMath.h"
#include "vistane/core/StageView.h"
#include "vistane/core/opengl/BitmapFont.h"

#include "tvdata/geometry/Vec.h"
#include "tvutil/format/NumFormat.h"

#include <wx/docview.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxGLCanvas;
class wxGLContext;
class wxMenu;
class wxMouseEvent;
class wxKeyEvent;
class wxPaintEvent;
class wxSizeEvent;
class wxFocusEvent;
class wxContextMenuEvent;
class wxCommandEvent;
class wxUpdateUIEvent;
class wxImage;
class wxIdleEvent;
struct GLUquadric;

namespace Tarvex::Data
{
class SinkelGroundelData;
class CGraphicSettings;
class CUnit;
class CPrefData;
} // namespace Tarvex::Data

namespace GraphicsMisc
{
using SLegend = Vistane::SLegend;
enum ELEMENT_MODE : int
{
    kNoElement = -1,
    kNewEntity = 0,
    kSelecting = 1,
};
} // namespace GraphicsMisc

enum CURSOR : int
{
    CURSOR_SELECT = 0,
    CURSOR_ROTATE = 1,
};

class COpenGLView : public wxView, public CStageView
{
public:
    // A display-list id that is not built.
    static constexpr unsigned kNotBuilt = 1281;
    // Update hints the base answers.
    static constexpr long kHintRefresh = 200030;
    static constexpr long kHintSettingsReset = 200040;
    // Commands, as wx ids (ids at or above 0x8000 lose their top bit, as everywhere in the program).
    static constexpr int WxId(int id) { return id >= 0x8000 ? id - 0x8000 : id; }
    static constexpr int kMenuContext = 31566;
    static constexpr int kCmdSaveSettings = 31567;
    static constexpr int kCmdSettingsWizard = 31899;
    static constexpr int kCmdExportShp = 32792;
    static constexpr int kCmdDeleteBackground = 32782;
    static constexpr int kCmdRefresh = 32784;
    static constexpr int kCmdPrint = 57607;
    static constexpr int kCmdPrintPreview = 57609;
    static constexpr int kCmdTabbedPrintPreview = 49023;

    enum ELegendSymbol
    {
        LS_BOX = 0,
        LS_LINE = 1,
        LS_MIDDLE_LINE_DOT = 2,
        LS_CENTRE_DOT = 3,
        LS_MIDDLE_LINE = 4,
    };

    COpenGLView();
    ~COpenGLView() override;

    // Makes the canvas inside `parent`. Without an OpenGL visual of the kind the view needs the
    // user is told ("ChoosePixelFormat failed") and the view has no context: it draws nothing.
    bool CreateCanvas(wxWindow* parent);
    // Loads the OpenGL driver, which the first canvas of the program would otherwise load
    // while its window waits (a twentieth of a second and more with a software driver).
    static void LoadDriver();
    // How many times the canvas was asked to draw again (Refresh) since it was made: a paint
    // with no ask since the last frame is the toolkit showing an unchanged picture again.
    std::uint64_t RefreshesAsked() const;
    wxGLCanvas* Canvas() const { return m_canvas; }
    bool HasContext() const { return m_context != nullptr; }

    // ---- wxView
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    bool OnClose(bool deleteWindow) override;
    wxPrintout* OnCreatePrintout() override;

    // ---- set-up
    void SetData(Tarvex::Data::SinkelGroundelData* model)
    {
        if (m_model != model)
            MarkDataChanged();
        m_model = model;
    }
    void SetGrSettings(Tarvex::Data::CGraphicSettings* settings) { m_settings = settings; }
    void SetUnits(Tarvex::Data::CUnit* units) { m_units = units; }
    void SetTimeStep(int step) { m_timeStep = step; }
    CURSOR GetCursorMode() const { return static_cast<CURSOR>(m_nav.cursorMode); }
    void SetCursorMode(CURSOR mode) { m_nav.cursorMode = mode; }
    GraphicsMisc::ELEMENT_MODE GetElementMode() const { return m_elementMode; }
    void SetElementMode(GraphicsMisc::ELEMENT_MODE mode) { m_elementMode = mode; }
    bool GetGhostStatus() const { return m_nav.ghost; }
    void SetGhostStatus(bool on) { m_nav.ghost = on; }
    // A navigation drag is under way and the "Ghost Image" setting is on.
    bool DrawsGhost() const;
    void SetScaling(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax, double sx, double sy,
                    double sz);
    static Vistane::Colour GetDefaultSequenceColour(int i) { return Vistane::GetDefaultSequenceColour(i); }
    // The document's title followed by " : 3D Graphics".
    wxString GetViewTitle() const;

    // ---- camera, as the navigation changes it
    const Vistane::CNavigation& Navigation() const { return m_nav; }
    Vistane::CNavigation& Navigation() { return m_nav; }
    double GetZoomFactor() const { return m_nav.zoom; }
    double GetDeflectionScaleFactor() const { return m_deflectionScale; }
    void CalculateDrawingCentre();
    void SetViewInformation();
    void SaveViewInformation();

    // ---- frame skeleton and GL state
    // One frame into the current buffer; false when nothing was drawn.
    bool DrawFrame(bool swap);
    void SetFrustum();
    void OnSizeGL(int cx, int cy);
    void SetBkColour();
    void SetUpLighting();
    void PositionLight();
    void CacheOriginalMatrices();
    Vistane::SMatrix4 CurrentModelView() const;
    // The last OpenGL error of a frame, and how often the user was told of one.
    unsigned LastGLError() const { return m_lastGLError; }
    int GLErrorReports() const { return m_glErrorReports; }

    // ---- coordinates (cached matrices of the last frame)
    wxPoint ModelToClient(const Vec3<double>& model) const;
    void ModelToClient(const Vec3<double>& model, Vec3<double>& out) const;
    bool ClientToModel(const Vec3<double>& client, Vec3<double>& out) const;
    void MarkSelectedItem(const Vec3<double>& p);
    void DrawGhost();
    static void CalculateSurfaceNormal(const Vec3<double>& p1, const Vec3<double>& p2, const Vec3<double>& p3,
                                       Vec3<double>& n);
    static void NormaliseVector(Vec3<double>& v);
    static double GetRandomValue();

    // ---- text
    void BuildFont();
    void KillFont();
    unsigned FontListBase() const { return m_fontListBase; }
    // Prepared text at the current raster position; drawn as it stands, never as a format.
    void glPrint(const std::string& text) const;
    // Prepared text at an unscaled model point, on a label background when asked.
    void glPrint(const Vec3<double>& at, const std::string& text);
    void DrawBoundingRectangleForLabel(const Vec3<double>& at, const std::string& text);
    std::string Value(double value, int dimension, const Tarvex::Util::CNumFormat& format) const;
    static int SetDecimals(const float& v) { return Vistane::SetDecimals(v); }
    void SetMaterialColour(Vistane::Colour c);
    void SetColour(Vistane::Colour c) const;
    void XAxisColour() const;
    void YAxisColour() const;
    void ZAxisColour() const;
    void CalculateAxisCoOrdinates(double& length);
    void DrawAxis(bool x, bool y, bool z);
    void RenderingAxis(bool x, bool y, bool z);
    void DrawTitle(const std::string& title);
    void DrawSubTitle(const std::string& title, Vistane::Colour colour);
    void DrawTitles(const std::string* lines, int n);
    int GetLegendWidth() const { return m_printing ? 300 : 200; }
    // How wide the legend actually is: a view whose legend rows are wider than the standard
    // width says so, and the panel and the room left for the model follow.
    virtual int LegendPanelWidth() const { return GetLegendWidth(); }
    void DrawLegendBackground();
    void DrawLegendContours(const std::vector<Vistane::SLegend>& rows, const std::string& title,
                            const std::string& subtitle, float& x, float& y, bool unit);
    void DrawLegendSymbol(Vistane::Colour colour, const std::string& text, const std::string& second, float& x,
                          float& y, ELegendSymbol kind);
    void DrawImportedDisplacementsLegend(Vistane::Colour colour, const std::string& text, float& x, float& y);
    void DrawBox(const float& x1, const float& x2, const float& y1, const float& y2, const float& z1,
                 const float& z2) const;
    void DrawGrid3D(const float& x1, const float& x2, const float& y1, const float& y2, const float& z1,
                    const float& z2) const;
    static int CountPoints(float level, float a, float b, float c, float d)
    {
        return Vistane::CountPoints(level, a, b, c, d);
    }

    // ---- displacement data
    void DrawDisplacementPoints();
    void DrawDisplacementLines();
    void DrawDisplacementGrids(bool blend);
    void DrawDisplacementPolylines();
    void DrawPolylines();
    struct SNode
    {
        Vec3<double> p;
        double value = 0.0;
    };
    void GetDeflectedGridCoordinates(int grid, std::vector<SNode>& out) const;
    void SetDeformationScale();
    static void SetDefaultContouringValues(Tarvex::Data::CGraphicSettings& settings,
                                           const Tarvex::Data::SinkelGroundelData* model,
                                           const std::map<int, bool>& grids, double& min, double& max,
                                           double& interval);
    bool IsDisplacementPointToBeDrawn(int i) const;
    bool IsDisplacementLineToBeDrawn(int i) const;
    bool IsDisplacementGridToBeDrawn(int i) const;
    bool IsDisplacementPolylineToBeDrawn(int i) const;
    const std::vector<Vistane::SLegend>& ContourLegend() const { return m_contourLegend; }
    const std::vector<Vistane::SLegend>& ImportedLegend() const { return m_importedLegend; }
    // The owner tells the view that the model changed: the grids' arrays kept from the last
    // recording of the lists are made again. Other changes (selection, labels, input mode)
    // record the lists again from the arrays kept.
    void MarkDataChanged() { ++m_dataChange; }
    // The model's range of a result (GetMinMaxResultsValues, which reads every result),
    // kept until the model changes: the frame asks for it on every redraw.
    bool MinMaxResults(int type, int pointType, int stage, double& min, double& max);
    // Works out, and keeps, the result ranges and default contours the next frame asks for:
    // over a large grid they take a good part of a frame, which a view opening can spend
    // before its first paint instead of inside it.
    void PrepareResultRanges();
    // Each displacement grid's number and whether the view draws it.
    std::map<int, bool> ShownGrids() const;
    // Whether the settings draw contour lines or filled bands.
    bool ContouredStyle() const;
    // How many times a grid's arrays were made (or asked for elsewhere) since the view opened.
    int GridArrayBuilds() const { return m_gridArrayBuilds; }
    // Grids of at least this many nodes have their arrays made elsewhere when the view has a
    // maker for them (MakesGridsElsewhere); smaller ones, prints and images are made at once.
    static constexpr std::size_t kGridNodesElsewhere = 40000;
    // Copies of the grids whose arrays the last recording of the lists asked for elsewhere;
    // the lists leave those grids out until the arrays are offered back and handed to OpenGL.
    std::vector<Vistane::SGridSceneInput> TakeWantedGrids();
    // Arrays made elsewhere: kept when the view still shows what they were made from (true),
    // else dropped. Kept arrays go to OpenGL in slices on idle time, then the lists are
    // recorded again with them.
    bool OfferGridScene(Vistane::SGridScene&& scene);
    // A build made elsewhere ended without arrays: the next recording may ask again.
    void AbandonGridScene(int grid) { m_gridKeeper.Abandon(grid); }
    // A build made elsewhere failed: not asked for again while the view shows the same, and
    // GridFailure tells why.
    void FailGridScene(int grid, std::string reason) { m_gridKeeper.Fail(grid, std::move(reason)); }
    const std::string* GridFailure(int grid) const { return m_gridKeeper.Failure(grid); }
    // Some shown grid is not drawn yet: its arrays are being made or handed to OpenGL.
    bool GridsPending() const;
    // The share of the kept arrays handed to OpenGL, 0 to 100, and the first grid they are of;
    // -1 while none wait.
    int GridUploadProgress(int* grid = nullptr) const;

    // ---- background data, imported displacements, annotations
    void DrawBackgroundData();
    void DrawBackgroundDataLabels();
    bool DrawImportedDisplacements();
    void DrawImportedDispAnnotations();
    void DrawDispPointAnnotations();
    void DrawDispLineAnnotations();
    void DrawDispGridAnnotations();
    void DrawDispPolylineAnnotations();
    void DrawPolylineAnnotations();

    // ---- printing: the scene rendered off-screen at a size of its own
    wxImage RenderToImage(int width, int height);
    bool IsPrinting() const { return m_printing; }

    // ---- context menu and commands
    // The menu 31566 as the view shows it, with its items greyed as they should be.
    std::unique_ptr<wxMenu> CreateContextMenu() const;
    void BackgroundDataMenuItemStatus(wxMenu& menu) const;
    void GreyOutExportShp(wxMenu& menu) const;
    bool CanDeleteBackgroundData() const;
    bool CanExportShp() const;
    void OnGrfloatingSave();
    void OnGrfloatingDeleteBackgroundData();
    void OnRefresh();

    // ---- navigation and view commands
    void ZoomingAtAPoint();
    Vec3<float> TranslateScreenPanTo3DVector(int fromX, int fromY, int toX, int toY);
    void ZoomAndPositionForLegend();
    // Pixels the shown model reaches either side of the window centre in the home picture.
    double HomeModelRadius() const;
    void OnViewCommand(int command);
    void OnPerspective();
    void OnScaleToFit();
    // Zooms by `notches` wheel steps (positive forward) about the client point.
    void WheelAt(double notches, int clientX, int clientY);
    void Invalidate();

    // ---- the derived view's part
    virtual void SetUpModelView() = 0;
    virtual bool IsPointLocationValid(const Vec3<double>& /*point*/) const { return true; }
    bool IsPointLocationValid(const float& x, const float& y, const float& z) const
    {
        return IsPointLocationValid(Vec3<double>(x, y, z));
    }
    virtual void BuildDisplayLists(bool rebuild) = 0;
    virtual void RenderScene() = 0;
    virtual bool ExtentOfData(Vec3<float>& min, Vec3<float>& max);
    virtual void OnRButtonDown(wxMouseEvent& event);
    virtual void OnBackgroundDataDeleted() = 0;
    // Who the OpenGL error message names.
    virtual std::string GLErrorSource() const { return "COpenGLView"; }
    // Called in each frame once the camera is set up, before anything is drawn.
    virtual void AfterCameraSetUp() {}
    // An OpenGL error left at the end of a frame: by default the user is told once per view and
    // drawing goes on.
    virtual void OnFrameGLError(unsigned code);
    // The warning that names an OpenGL error, shown once the paint is over (a box inside the
    // paint would stop every view).
    void TellGLError(unsigned code);
    // Whether the owner makes big grids' arrays elsewhere (it takes TakeWantedGrids after each
    // frame and offers the arrays back); without one they are made at once.
    virtual bool MakesGridsElsewhere() const { return false; }
    // IsPointLocationValid as a test that reads nothing the window's thread changes, for the
    // arrays made elsewhere; empty when every point may be drawn.
    virtual std::function<bool(const Vec3<double>&)> PointLocationRule() const { return {}; }
    // Told after each slice of arrays handed to OpenGL, and when they are all drawn.
    virtual void OnGridUploadNews() {}
    // A frame drawn over several turns is under way in the back buffer: it is not shown yet,
    // and nothing else may use the context until it ends (the grids' lists wait meanwhile).
    virtual bool FramePending() const { return false; }

protected:
    // Writes the contours of the grids the user picks as shapefiles (the view's stage).
    void ExportToSHPFile(Tarvex::Data::SinkelGroundelData* model, Tarvex::Data::CUnit* units,
                         const Tarvex::Data::CPrefData* prefs, const wxString& documentPath);
    // The legend fit for the window, the legend and the model as they are now; true when it changed.
    bool UpdateLegendFit();
    // Width in pixels of a text in the view's font (loaded for measuring if not yet built).
    int TextWidth(const std::string& text);
    // Makes the window's context current; false without one.
    bool MakeCurrent();
    // How often the context was made current: a frame left for the next turn knows whether
    // anything used it meanwhile.
    std::uint64_t ContextUses() const { return m_contextUses; }
    // The end of a frame: OpenGL's errors told, then the back buffer shown when `swap`.
    void EndFrame(bool swap);
    // Calls one of a grid's display lists while the scene is recorded.
    virtual void CallGridList(unsigned list);
    // How many display lists the grids hold, drawable or not.
    std::size_t GridListCount() const;
    void DrawAtWindow(float x, float y, const std::string& text);
    Vec3<double> Scaled(const Vec3<double>& p) const { return {p.x * m_axisScale[0], p.y * m_axisScale[1], p.z * m_axisScale[2]}; }
    void NodeMarker(const Vec3<double>& p) const;
    int ResultType() const;
    // What the displacement drawings read of the settings, once per drawing.
    struct SOptions
    {
        int stage;
        int type;
        bool undeflected;
        bool deflected;
        bool values;
        bool nodes;
    };
    SOptions Options() const;
    std::string DisplacementValue(double si) const;
    std::string ResultValue(double si) const;
    std::string Label(int mode, const std::string& prefix, int number, const std::string& name) const;
    int LabelMode() const;
    void Text(const Vec3<double>& unscaled, const std::string& text);

    // Event handlers of the canvas.
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);

    wxGLCanvas* m_canvas = nullptr;
    wxGLContext* m_context = nullptr;
    std::array<float, 3> m_background{1.0f, 1.0f, 1.0f};
    std::array<float, 4> m_material{0.5f, 0.5f, 0.5f, 1.0f};
    std::array<std::array<double, 3>, 7> m_axisModel{};
    std::array<std::array<double, 3>, 7> m_axisWindow{};
    std::array<float, 4> m_lightPosition{0, 0, 0, 1};
    std::array<float, 3> m_centreTranslation{0, 0, 0};
    std::array<float, 3> m_drawingCentre{0, 0, 0};
    std::array<double, 3> m_axisScale{1.0, 1.0, 1.0};
    double m_deflectionScale = 0.1;
    std::array<double, 4> m_further{1.0, 1.0, 15.0, 14.0};
    std::array<float, 6> m_extents{0, 0, 0, 0, 0, 0};
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    unsigned m_lastGLError = 0;
    int m_glErrorReports = 0;
    int m_timeStep = 0;
    double m_aspect = 1.0;
    bool m_focusLost = false;
    bool m_printing = false;
    bool m_drawing = false; // this view's frame is under way
    std::uint64_t m_contextUses = 0;
    GLUquadric* m_quadric = nullptr;
    std::vector<Vistane::SLegend> m_contourLegend;
    std::vector<Vistane::SLegend> m_importedLegend;
    Tarvex::Data::SinkelGroundelData* m_model = nullptr;
    Tarvex::Data::CGraphicSettings* m_settings = nullptr;
    Tarvex::Data::CUnit* m_units = nullptr;
    GraphicsMisc::ELEMENT_MODE m_elementMode = GraphicsMisc::kNoElement;
    unsigned m_fontListBase = kNotBuilt;
    int m_displacementInputKind = 3;
    Tarvex::Util::CNumFormat m_numFormat;
    Vistane::SViewport m_viewport;
    Vistane::SMatrix4 m_modelView;
    Vistane::SMatrix4 m_projection;
    Vec3<double> m_zoomPoint;
    int m_wheelX = 0;
    int m_wheelY = 0;
    unsigned m_sceneList = kNotBuilt;
    Vistane::CNavigation m_nav;
    Vistane::CBitmapFont m_font;

private:
    friend class COpenGLPrintout;
    // A run of vertices small enough that handing it to OpenGL keeps the window's waits short;
    // arrays of a grid that reach it go to OpenGL in such runs on idle time.
    static constexpr std::size_t kVerticesPerList = std::size_t{1} << 18;
    // The run each of those lists holds: half that, as a frame may stop between two lists.
    static constexpr std::size_t kVerticesPerRun = kVerticesPerList / 2;
    // A grid's arrays in OpenGL: one display list per run of each array, made a few at a time.
    struct SGridLists
    {
        Vistane::SGridSceneKey key;
        std::vector<std::vector<unsigned>> lists; // per array of the scene
        std::size_t array = 0;                    // the next array to hand over
        std::size_t verticesDone = 0;
        std::size_t verticesTotal = 0;
        bool ready = false;
    };
    static void DrawVertexArray(const Vistane::SGridArray& array, std::size_t first, std::size_t count);
    // What grid g's arrays are made from as the settings and the model stand.
    Vistane::SGridSceneKey GridSceneKey(int g, double lo, double hi, double interval, bool contoured) const;
    // Draws one part of a kept grid: from its lists once handed over, else from its arrays.
    void DrawGridPart(const Vistane::SGridScene& scene, Vistane::EGridPart part, float lineWidth,
                      const std::function<void(const Vistane::SGridArray&)>& before = {});
    // Whether a kept grid may be drawn now: not while its arrays wait to be handed over.
    bool GridDrawable(const Vistane::SGridScene& scene) const;
    // The parts of DrawDisplacementGrids. The contour levels the settings ask for at `type`,
    // or none when their interval cannot contour the range.
    std::optional<Vistane::CContourLevels> ShownContourLevels(int type);
    // The key of every grid shown, its arrays made now or asked for elsewhere when wanted;
    // `levels` are set once a grid is contoured.
    std::map<int, Vistane::SGridSceneKey> ShownGridScenes(const SOptions& options, bool contouredStyle,
                                                          std::optional<Vistane::CContourLevels>& levels);
    void MakeGridScene(const Vistane::SGridSceneKey& key, const Vistane::CContourLevels* levels);
    // The grid's arrays kept or standing for the key, when they may be drawn now; else null.
    const Vistane::SGridScene* DrawableGridScene(const Vistane::SGridSceneKey& key) const;
    void DrawUndeflectedGrid(int g, const Vistane::SGridSceneKey& key, const SOptions& options, bool contouredStyle);
    // The contours and the deflected shape of grid g at the stage shown, when it has results.
    void DrawGridResults(int g, const Vistane::SGridSceneKey& key, const SOptions& options, bool contouredStyle,
                         const std::optional<Vistane::CContourLevels>& levels, bool blend);
    void DrawDeflectedGrid(int g, const Vistane::SGridScene* scene, bool values, bool blend);
    // Hands over display lists for up to `seconds`; true while more remain.
    bool UploadGridLists(double seconds);
    void FreeGridLists(SGridLists& lists);
    Vistane::CGridSceneKeeper m_gridKeeper;
    std::vector<Vistane::SGridSceneInput> m_gridsWanted;
    std::map<int, SGridLists> m_gridLists;
    std::vector<unsigned> m_listsToFree;
    std::uint64_t m_dataChange = 0;
    int m_gridArrayBuilds = 0;
    struct SMinMax
    {
        std::uint64_t dataChange = 0;
        const void* model = nullptr;
        int type = 0, step = 0, pointType = 0, stage = 0;
        bool found = false;
        double min = 0.0, max = 0.0;
    };
    std::vector<SMinMax> m_minMaxKept;
    // One grid's range of a result over every stage: the model's range over all stages and the
    // default contours are both made of these, so a grid is read once for the three ranges a
    // view's first frame asks for.
    struct SGridRange
    {
        std::uint64_t dataChange = 0;
        const void* model = nullptr;
        int type = 0, grid = 0;
        bool found = false;
        double lo = 0.0, hi = 0.0;
    };
    std::vector<SGridRange> m_gridRangesKept;
    bool GridRange(int type, int grid, double& lo, double& hi);
    // The model's default contouring of the shown grids (every result of every stage), kept
    // until the model, the result type or the grids shown change.
    struct SDefaultContouring
    {
        std::uint64_t dataChange = 0;
        int type = 0;
        std::map<int, bool> shown;
        double lo = 0.0, hi = 0.0, interval = 0.0;
    };
    std::optional<SDefaultContouring> m_defaultContouring;
    void DefaultContouring(int type, const std::map<int, bool>& shown, double& lo, double& hi,
                           double& interval);
};
