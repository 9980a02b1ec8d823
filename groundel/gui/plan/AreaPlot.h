#pragma once

// The plan view: the model from above at the stage of the stage tool bar, with line or filled
// contours of a displacement grid and their colour key, or vectors and strain crosses; the
// "2D View" commands, annotation and click-to-chart, and display templates. The arithmetic
// lives in groundel/core/plan; this class draws it and wires it to the window.

#include "groundel/core/commands/CommandTable.h"
#include "groundel/core/plan/PlanContours.h"
#include "groundel/core/plan/PlanEntities.h"
#include "groundel/core/plan/PlanLook.h"
#include "groundel/core/plan/PlanState.h"
#include "pellar/gui/plot/Plot.h"
#include "tvwin/ViewRegistry.h"
#include "vistane/core/StageView.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CGroundelDoc;
class GroundelData;

namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Plan
{
struct SContourBuild;
struct SContourInput;
struct SContourKey;
}

class AreaPlot : public Tarvex::CPlot,
                 public CStageView,
                 public Tarvex::TvWin::ITarvexView,
                 public Groundel::IRibbonClient
{
public:
    AreaPlot();
    ~AreaPlot() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnInitialUpdate() override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void SetRange() override;
    void DrawTarvexPlot(Tarvex::Draw::IPainter& dc) override;
    void OnDraw(wxDC* dc) override;
    std::string GetTitle() const override { return "Plan"; }

    // ITarvexView
    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

    // IRibbonClient: the plan's context page, and its font scale in the Quick Font list.
    int RibbonContext() const override { return Groundel::Cmd::kView2DContext; }
    std::optional<int> RibbonFontPercent() const override { return CondensedFontPcent(); }

    // The commands as a user sends them (tests use them too).
    void OnCommand(int id);
    Groundel::Plan::SCommandState CommandState(int id);
    void OnSetContourInterval();
    void OnSetScaleFactor();
    void OnLoadTemplate();
    void OnSaveTemplate();
    void OnResetDefaults();
    void OnQuickFontPercent(int id);
    // Mouse, in logical units of the last paint.
    void MouseMoveAt(Tarvex::Draw::SPoint logical);
    void ClickAt(Tarvex::Draw::SPoint logical);

    Groundel::Plan::SPlanDisplay& Display() { return m_state; }
    const std::string& Caption() const { return m_strCaption; }
    double Interval() const { return m_dInterval; }
    double VectorScale() const { return m_dVectorScale; }
    const std::string& StatusPrompt() const { return m_strPrompt; }
    Tarvex::Draw::SPoint ToLogical(double x, double y) const;
    // Contours of a grid this big or bigger are traced off the window's thread.
    static constexpr std::size_t kContourPointsInBackground = 40000;
    // The least distance, in device pixels, between two crosses drawn on a displacement line.
    static constexpr double kCrossGapPixels = 4.0;
    // Whether the window waits for contours being traced, and how far they are (0 to 100).
    bool ContoursPending() const;
    int ContourProgress() const;
    // How many times contours were traced since the view opened.
    int ContourBuilds() const { return m_contourBuilds; }
    // The colour key's rows as the last paint drew them, top of the plot downward; empty when
    // no key was drawn.
    const std::vector<Groundel::Plan::SKeyRow>& KeyRows() const { return m_keyRows; }

    // What the dialogs answer; tests put scripted answers in place of the windows.
    using ValueDialog = std::function<bool(const std::string& label, const std::string& unit, float& value)>;
    static ValueDialog& IntervalDialogRunner();
    static ValueDialog& ScaleDialogRunner();
    // Where a picked chart opens; empty (the default) opens it on the view's own document.
    using ChartOpener = std::function<void(int code, int stage, int entity)>;
    static ChartOpener& ChartOpenerHook();
    // What traces a big grid's contours on the worker; empty (the default) is BuildContours.
    using ContourTracer = std::function<Groundel::Plan::SContourBuild(
        const Groundel::Plan::SContourInput&, const std::atomic<bool>*, const std::function<void(int)>&)>;
    static ContourTracer& ContourTracerHook();
    // How long one window paint draws the ground before it shows what it has (50 ms; a test
    // makes it nothing, so that each paint draws one line).
    static std::chrono::milliseconds& GroundPart();

private:
    CGroundelDoc* Doc() const;
    // What the update rules read; `lockHeld` when the caller holds the results already.
    Groundel::Plan::SPlanModelFacts Facts(bool lockHeld = false);
    void Invalidate();
    void BindPlanCommands();
    void SetStatus(const std::string& text);

    // The passes.
    // Units, captions and the grid shown, as the paint and its ground read them.
    void PreparePaint();
    bool GroundKey(std::string& key) override;
    bool LastPaintWhole() const override { return m_paintWhole; }
    bool DrawGround(Tarvex::Draw::IPainter& dc, std::size_t& resume) override;
    void DrawDisplacementData(Tarvex::Draw::IPainter& dc, bool results);
    void DrawCross(Tarvex::Draw::IPainter& dc, Tarvex::Draw::SPoint at) const;
    // A displacement line from a to b and its crosses at logical points, in the pen set;
    // `crowded` where some crosses were left out as too close.
    void DrawLineAndCrosses(Tarvex::Draw::IPainter& dc, Tarvex::Draw::SPoint a, Tarvex::Draw::SPoint b,
                            const std::vector<std::pair<int, int>>& at, bool crowded) const;
    void DrawDisplacementGrid(Tarvex::Draw::IPainter& dc);
    void DrawDisplacementPolylines(Tarvex::Draw::IPainter& dc);
    // Lines `next` (1-based) and on; stops at `until` after a line, with `next` the line to go
    // on from, and says whether all are drawn.
    bool DrawDisplacementLines(Tarvex::Draw::IPainter& dc, int& next,
                               std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
    void DrawDisplacementPoints(Tarvex::Draw::IPainter& dc, bool results);
    void DrawImportedDisplacements(Tarvex::Draw::IPainter& dc);
    void DrawTunnelsAndMines(Tarvex::Draw::IPainter& dc);
    void DrawExcavations(Tarvex::Draw::IPainter& dc);
    void DrawPieces(Tarvex::Draw::IPainter& dc, const std::vector<std::vector<Groundel::Plan::SPiece>>& records,
                    const Tarvex::Draw::SPen& pen, const std::function<std::string(int)>& name);
    void DrawTransects(Tarvex::Draw::IPainter& dc, bool buildings, bool utilities);
    void DrawRailTracks(Tarvex::Draw::IPainter& dc);
    void DrawVectors(Tarvex::Draw::IPainter& dc);
    struct SContourCache;
    // The traced contours of the shown grid, stage, result and settings: from the last build
    // when nothing they depend on changed, else traced now (printing, export, small grids) or
    // started on a worker (a big grid in the window), nothing meanwhile.
    const Groundel::Plan::SContourBuild* Contours(int stage);
    void OnContourNews();
    // Lets go of a build that is not drawn any more.
    static void ReleaseBuild(std::optional<Groundel::Plan::SContourBuild>& build);
    // Copies the next part of what the pending tracing reads, in a turn of the event loop of
    // its own, and starts the tracing on the worker once the copy is whole.
    void StartContourTrace();
    // How many results one turn of the copy takes.
    static constexpr int kContourCopyPart = 131072;
    // What the tracing of `key` reads, without the results (TraceInput: with them).
    static Groundel::Plan::SContourInput TraceFrame(const GroundelData& d, const Groundel::Plan::SContourKey& key);
    static Groundel::Plan::SContourInput TraceInput(const GroundelData& d, const Groundel::Plan::SContourKey& key);
    void DrawContours(Tarvex::Draw::IPainter& dc, const Groundel::Plan::SContourBuild& built);
    // False where the bands (or, without `fill`, the lines) are drawn piece by piece.
    bool DrawBandsAsPicture(Tarvex::Draw::IPainter& dc, const Groundel::Plan::SGridFrame& frame,
                            const Tarvex::Draw::SRect& visible, const Groundel::Plan::SContourBuild& built,
                            bool fill);
    void DrawColourKey(Tarvex::Draw::IPainter& dc);
    void BuildHitRegions();
    void AddAnnotation(Tarvex::Draw::SPoint logical);
    bool IsOverGrid(Tarvex::Draw::SPoint logical);
    Groundel::Plan::SBox VisibleGridBox(const Groundel::Plan::SGridFrame& frame, double factor) const;
    std::string ChoiceText(int kind, int record, bool prompt);
    // Whether a hit record of a kind is still in the model and may be picked.
    static bool IsPickable(const GroundelData& d, int kind, int record);

    // Whether the last paint could read the results.
    bool m_paintWhole = true;
    Groundel::Plan::SPlanDisplay m_state;
    Groundel::Plan::CPlanHitRegions m_regions;
    bool m_bActive = false;
    std::string m_strCaption;
    std::string m_strStatusText;
    std::string m_strPrompt;
    float m_fHighestLevel = 0.0f;
    float m_fLowestLevel = 0.0f;
    double m_dZeroTolerance = 1e-10;
    double m_dContourMin = 1e10;
    double m_dContourMax = -9e10;
    double m_dInterval = 0.0;
    double m_dVectorScale = 0.0;
    // The too-many-levels warning: shown once after the paint that found it.
    Groundel::Plan::CContourLevelWarning m_levelWarning;
    std::array<std::vector<int>, 8> m_picked;
    // Held for the length of one paint: the worker writes results while it runs.
    bool m_bResultsReadable = false;
    double m_lengthFactor = 1.0;
    // Every update the document sends counts as a change of what the contours came from.
    std::uint64_t m_modelChange = 0;
    std::uint64_t m_groundChange = 0;
    bool m_bWindowPaint = false;
    int m_contourBuilds = 0;
    std::unique_ptr<SContourCache> m_contourCache;
    std::vector<Groundel::Plan::SKeyRow> m_keyRows;
    // The levels of the contours the paint filled; no levels when it filled none.
    Groundel::Plan::SContourPlan m_keyPlan;

    wxDECLARE_DYNAMIC_CLASS(AreaPlot);
};
