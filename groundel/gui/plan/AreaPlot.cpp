/*
 * Builds the plan view's window, ties it to its document and keeps it in step with both until it
 * closes. The constructor connects the background contour job to the view; OnCreate then makes the
 * frame and canvas, turns mouse input into logical points or commands, and registers the view with
 * the document. OnUpdate counts the document's changes and asks for repaints, while SetRange works
 * out the extent of the model for the plot. The display state in m_state and the contour cache are
 * shared by these steps, and closing or destroying the view cancels the job first so that no
 * result comes back to it.
 */
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/plan/AreaPlotParts.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/program/AppServices.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/plan/PlanDialogs.h"
#include "pellar/core/plot/PlotCommands.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"

#include <wx/app.h>
#include <wx/choice.h>

#include <algorithm>
#include <optional>
#include <utility>

// Lets wxWidgets create the view from its class information at run time, which is why the
// constructor takes no arguments.
wxIMPLEMENT_DYNAMIC_CLASS(AreaPlot, wxView);

using namespace Groundel::Plan;
using Tarvex::Draw::SPoint;
using namespace Groundel::Plan::Drawing;

AreaPlot::AreaPlot() : m_contourCache(std::make_unique<SContourCache>(*this))
{
    m_contourCache->job.OnProgress([this](int) { OnContourNews(); });
    // Only the cache's own timer starts the next part of a trace; events of other timers are
    // skipped so that their handlers still get them.
    Bind(wxEVT_TIMER,
         [this](wxTimerEvent& event)
         {
             if (&event.GetTimer() == &m_contourCache->nextPart)
                 StartContourTrace();
             else
                 event.Skip();
         });
    m_contourCache->job.OnDone(
        [this](std::optional<Groundel::Plan::SContourBuild> built)
        {
            // The next paint takes them (and traces again when nothing came).
            m_contourCache->arrived = std::move(built);
            OnContourNews();
        });
    m_contourCache->job.OnFailed(
        [this](std::exception_ptr failure)
        {
            SContourCache& cache = *m_contourCache;
            // Moves the pending request to `failed` and empties `pending` in one step, so the view
            // stops waiting and still knows which request the failure text belongs to.
            cache.failed = std::exchange(cache.pending, std::nullopt);
            cache.failure = Groundel::FailureText(failure);
            OnContourNews();
            Invalidate();
        });
    SetStage(0);
    m_bKeyMargin = true;
    m_bRuler = false;
    if (Groundel::IMainWindow* main = Groundel::MainWindow())
    {
        m_strStatusText = main->StatusShown();
    }
}

AreaPlot::~AreaPlot()
{
    // No news may reach a view that is gone.
    m_contourCache->job.Cancel();
    // Two builds can exist at once: the one being drawn and one that arrived but no paint has
    // taken. The job is cancelled before this so that it delivers no further one.
    ReleaseBuild(m_contourCache->built);
    ReleaseBuild(m_contourCache->arrived);
}

AreaPlot::ValueDialog& AreaPlot::IntervalDialogRunner()
{
    // One runner shared by all plan views, returned by reference so that a caller can replace it.
    // The interval dialog has no use for the unit, just as the scale dialog below ignores the
    // label.
    static ValueDialog runner = [](const std::string& label, const std::string&, float& value) {
        return Groundel::Plan::RunIntervalDlg(wxTheApp->GetTopWindow(), label, value);
    };
    return runner;
}

AreaPlot::ValueDialog& AreaPlot::ScaleDialogRunner()
{
    static ValueDialog runner = [](const std::string&, const std::string& unit, float& value) {
        return Groundel::Plan::RunScaleDlg(wxTheApp->GetTopWindow(), unit, value);
    };
    return runner;
}

AreaPlot::ChartOpener& AreaPlot::ChartOpenerHook()
{
    // Starts empty, and calling an empty std::function throws, so it has to be tested before use.
    static ChartOpener opener;
    return opener;
}

bool AreaPlot::OnCreate(wxDocument* doc, long flags)
{
    auto* groundelDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    // The document's type is tested first, so the base class is not set up for a document the plan
    // cannot show.
    if (!groundelDoc || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    // Without an MDI parent the view gets no frame or canvas but is still registered and bound to
    // its commands. Other methods therefore test GetFrame() and Canvas() before using them.
    if (parent)
    {
        auto* frame = new CFrameStages(doc, this, parent, doc->GetUserReadableName() + " : Plan");
        // The handlers below are bound to the canvas, so it has to be created before them.
        frame->SetViewWindow(CreateCanvas(frame));
        SetFrame(frame);
        Tarvex::Help::BindHelpKey(*frame, [] { Tarvex::Help::ShowContextHelp(173); });
        frame->Show();
        Canvas()->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            // Mouse events come in device pixels; the plot's mapping turns them into the logical
            // units that MouseMoveAt and ClickAt expect.
            MouseMoveAt(Map().DPtoLP(SPoint{e.GetX(), e.GetY()}));
            e.Skip();
        });
        Canvas()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            // A release that ends a rectangle drag or completes a zoom is not a click.
            // ReleaseZooms is asked only when no rectangle is being dragged.
            if (!IsRectDragging() && !ReleaseZooms(e.GetPosition()))
                ClickAt(Map().DPtoLP(SPoint{e.GetX(), e.GetY()}));
            e.Skip();
        });
        Canvas()->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            bool strains = true, displacements = true;
            // Returns which menu fits the spot: 0 for none, 1 for the contour results, anything
            // else for vectors and crosses. The two flags are filled in by reference and grey out
            // results that cannot be chosen.
            const int popup = CPlanCommands::ContextMenu(m_state, Facts(), m_rectPlotDevice.Contains({e.GetX(), e.GetY()}),
                                                         strains, displacements);
            if (popup == 0)
                return;
            wxMenu menu;
            const auto item = [&](int id, const char* text, bool enabled, bool checked) {
                menu.AppendCheckItem(Tarvex::PlotCmd::WxId(id), text);
                menu.Enable(Tarvex::PlotCmd::WxId(id), enabled);
                menu.Check(Tarvex::PlotCmd::WxId(id), checked);
            };
            const EResult r = m_state.Result();
            using namespace Groundel::Cmd;
            if (popup == 1)
            {
                item(kPlanContoursVertical, "&Vertical displacement", displacements, r == EResult::Vertical);
                item(kPlanContoursHorizontal, "&Horizontal displacement", displacements,
                     r == EResult::Horizontal);
                item(kPlanContoursMajorStrain, "Ma&jor principal strain", strains, r == EResult::Major);
                item(kPlanContoursMinorStrain, "Mi&nor principal strain", strains, r == EResult::Minor);
            }
            else
            {
                item(kPlanVectorsHorizontal, "Horizontal displacement", true, r == EResult::Horizontal);
                // One entry stands for both strain results, so it is ticked for either of them.
                item(kPlanStrainCrosses, "Strain crosses", strains,
                     r == EResult::Major || r == EResult::Minor);
            }
            // Waits for the choice and returns its id instead of sending a menu event, so the
            // command is passed on by hand. Dismissing the menu gives wxID_NONE.
            const int chosen = Canvas()->GetPopupMenuSelectionFromUser(menu, e.GetPosition());
            if (chosen != wxID_NONE)
                OnCommand(chosen);
        });
        frame->StageBar()->CreateControls();
        frame->Layout();
    }
    groundelDoc->Views().Add(this);
    BindPlanCommands();
    // Comes last because it sets the title of the frame made above.
    OnInitialUpdate();
    return true;
}

bool AreaPlot::OnClose(bool deleteWindow)
{
    // Closing can be refused here, so nothing of the view is taken down before this point and a
    // refused close leaves it working.
    if (!CloseDocumentTabView(*this, *this, deleteWindow))
        return false;
    MarkClosing();
    // A window must not be destroyed while it holds the mouse capture.
    if (Canvas() && Canvas()->HasCapture())
        Canvas()->ReleaseMouse();
    m_state.captured = 0;
    m_contourCache->job.Cancel();
    Activate(false);
    return true;
}

int AreaPlot::TemplateSlot() const
{
    return Groundel::SlotOfView("AreaPlot");
}

std::string AreaPlot::ViewTitle() const
{
    return GetFrame() ? GetFrame()->GetLabel().utf8_string() : std::string();
}

void AreaPlot::CloseView()
{
    if (GetFrame())
        GetFrame()->Close();
}

CGroundelDoc* AreaPlot::Doc() const
{
    // The view's own document: another document's frame being active changes nothing here.
    return dynamic_cast<CGroundelDoc*>(GetDocument());
}

void AreaPlot::OnInitialUpdate()
{
    CPlot::OnInitialUpdate();
    if (auto* frame = dynamic_cast<CFrameStages*>(GetFrame()); frame && m_pDoc)
    {
        frame->SetFrameTitle(m_pDoc->GetUserReadableName() + " : Plan");
        frame->SetLabel(m_pDoc->GetUserReadableName() + " : Plan");
    }
}

void AreaPlot::Invalidate()
{
    Repaint();
}

void AreaPlot::OnUpdate(wxView*, wxObject* hint)
{
    // The counters only go up, so anything cached under an older number can be recognised as
    // stale. Showing another stage takes m_modelChange from 4 to 5, say, and leaves m_groundChange
    // as it was.
    ++m_modelChange;
    const long code = Tarvex::TvWin::CHint::CodeOf(hint);
    // Another stage shown changes the results, not the displacement data under them.
    if (code != Groundel::kHintStageShown)
        ++m_groundChange;
    if (code == Groundel::kHintStages)
    {
        if (auto* frame = dynamic_cast<CFrameStages*>(GetFrame()); frame && Doc())
        {
            frame->StageBar()->FillStageCombo();
            const int n = Doc()->Data().NumStages(false, false);
            // The stage on show may have been removed: with stage 5 shown and 3 left, the view
            // falls back to 0, while stage 3 itself would stay.
            if (ResultStage() > n)
                SetStage(0);
            // Selecting an entry beyond the end of the list is an error in wxWidgets, so stage 3
            // is selected only if the list has at least four entries.
            if (frame->StageBar()->Combo() && ResultStage() < static_cast<int>(frame->StageBar()->Combo()->GetCount()))
                frame->StageBar()->Combo()->SetSelection(ResultStage());
            frame->ChangeStage(ResultStage());
        }
        Invalidate();
        return;
    }
    if (PlanRepaintsOn(code))
        Invalidate();
}

void AreaPlot::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    m_bActive = activate;
    // Losing the front in the middle of a drag ends it: the capture, the cursor and the flag are
    // reset together, or later mouse moves would still count as part of the drag.
    if (!activate && m_state.captured)
    {
        if (Canvas() && Canvas()->HasCapture())
            Canvas()->ReleaseMouse();
        if (Canvas())
            Canvas()->SetCursor(wxNullCursor);
        m_state.captured = 0;
    }
    // The main frame shows the plan's context page and font scale while it is in front
    // (IRibbonClient).
    SetFontComboBoxSelection();
    CPlot::OnActivateView(activate, activeView, deactiveView);
}

SPoint AreaPlot::ToLogical(double x, double y) const
{
    // Converts to the display unit, scales, then cuts the fraction off towards zero: 12.5 with a
    // length factor of 1 and a scale of 10.1 gives 126.25, hence 126, and -12.5 gives -126.
    return {static_cast<int>(x * m_lengthFactor * m_look.xScale), static_cast<int>(y * m_lengthFactor * m_dYScale)};
}

void AreaPlot::SetRange()
{
    // The limits start inside out, so the first point sets all four, and a minimum still above its
    // maximum at the end means that nothing was found.
    m_look.xMin = m_look.yMin = kUnset;
    m_look.xMax = m_look.yMax = -kUnset;
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    const GroundelData& d = doc->Data();
    // Grows the box to take in one point: (2, 5) and then (-1, 7) give x from -1 to 2 and y from 5
    // to 7.
    const auto widen = [this](double x, double y) {
        m_look.xMin = std::min(m_look.xMin, x);
        m_look.xMax = std::max(m_look.xMax, x);
        m_look.yMin = std::min(m_look.yMin, y);
        m_look.yMax = std::max(m_look.yMax, y);
    };
    for (int g = 1; g <= d.NumDisplacementGrids(); ++g)
    {
        const SGridFrame f = FrameOf(d.GetDisplacementGrid(g));
        widen(f.xmin, f.ymin);
        widen(f.xmax, f.ymax);
    }
    for (int n = 1; n <= d.NumDisplacementLines(); ++n)
    {
        // Both ends are needed, as a line may run in any direction.
        widen(d.GetDisplacementLine(n).GetStart().x, d.GetDisplacementLine(n).GetStart().y);
        widen(d.GetDisplacementLine(n).GetEnd().x, d.GetDisplacementLine(n).GetEnd().y);
    }
    for (int n = 1; n <= d.NumDisplacementPoints(); ++n)
        widen(d.GetDisplacementPoint(n).GetPoint().x, d.GetDisplacementPoint(n).GetPoint().y);
    for (int s = 1; s <= d.NumImportedDisplacementsSets(); ++s)
        for (const auto& p : d.GetImportedDisplacementsSet(s).GetDisplacements())
            widen(p.GetXpoint(), p.GetYpoint());
    for (int n = 1; n <= d.NumTunnels(); ++n)
    {
        const auto& t = d.GetTunnel(n);
        // This value is read for the stage shown, so the range can differ between stages. It is
        // added in full on each side: a centre line from x = 10 to 30 with a value of 6 takes up 4
        // to 36.
        const double dia = d.GetStageDependentProperty(ResultStage(), 0, n, 0, 1);
        widen(std::min(t.GetXCentreLine1(), t.GetXCentreLine2()) - dia,
              std::min(t.GetYCentreLine1(), t.GetYCentreLine2()) - dia);
        widen(std::max(t.GetXCentreLine1(), t.GetXCentreLine2()) + dia,
              std::max(t.GetYCentreLine1(), t.GetYCentreLine2()) + dia);
    }
    for (int n = 1; n <= d.NumMines(); ++n)
    {
        const auto& m = d.GetMine(n);
        const double w = m.GetPanelWidth() / 2;
        widen(m.GetXCentreLine1() - w, m.GetYCentreLine1() - w);
        widen(m.GetXCentreLine2() + w, m.GetYCentreLine2() + w);
    }
    for (int n = 1; n <= d.NumPolygonalExcavations(); ++n)
    {
        const auto& e = d.GetPolygonalExcavation(n);
        widen(e.GetXMin(), e.GetYMin());
        widen(e.GetXMax(), e.GetYMax());
    }
    for (int n = 1; n <= d.NumCircularExcavations(); ++n)
    {
        const auto& e = d.GetCircularExcavation(n);
        widen(e.GetXMin(), e.GetYMin());
        widen(e.GetXMax(), e.GetYMax());
    }
    for (int n = 1; n <= d.NumPolylines(); ++n)
        for (const auto& p : d.GetPolyline(n).Points())
            widen(p.x, p.y);
    // The limits are gathered in the model's own unit and converted once at the end. The factor is
    // stored before the return for an empty model, so it is up to date in that case too.
    const double f = doc->ChartUnits().Conversion(kLength);
    m_dUnitsPerMetre = f;
    if (m_look.xMin > m_look.xMax)
    {
        return; // nothing: the plot's default range
    }
    m_look.xMin *= f;
    m_look.xMax *= f;
    m_look.yMin *= f;
    m_look.yMax *= f;
}
