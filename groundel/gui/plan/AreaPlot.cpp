#include "groundel/gui/plan/AreaPlot.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/program/AppServices.h"
#include "groundel/core/analysis/BackgroundJob.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/dialogs/ChartChoiceDialogs.h"
#include "groundel/gui/plan/PlanDialogs.h"
#include "groundel/core/plan/PlanContourBuild.h"
#include "groundel/core/plan/PlanTemplate.h"
#include "groundel/core/plan/PlanVectors.h"
#include "groundel/gui/view3d/input/ProgramCursors.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/plot/Elements.h"
#include "pellar/core/plot/PlotCommands.h"
#include "tvdata/model/Spectrum.h"
#include "tvutil/units/Unit.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/view/DisplacementRules.h"

#include <fmt/printf.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

wxIMPLEMENT_DYNAMIC_CLASS(AreaPlot, wxView);

using namespace Groundel::Plan;
using Tarvex::Draw::IPainter;
using Tarvex::Draw::SFont;
using Tarvex::Draw::SPen;
using Tarvex::Draw::SPoint;

namespace
{
constexpr int kLength = 2;
// The program's cursor shown over the grid in annotate mode.
constexpr int kAnnotateCursor = 217;

SPen Pen(Tarvex::Draw::Colour colour, int width)
{
    SPen pen;
    pen.colour = colour;
    pen.width = width;
    return pen;
}

constexpr int kDisplacement = 6;

class CDialogChooser : public IChartChooser
{
public:
    CDialogChooser(wxWindow* parent, CGroundelDoc& doc) : m_parent(parent), m_doc(doc) {}
    bool ChooseBuildingResultsChart(bool generic, int& result, int& arrangement) override
    {
        return Groundel::Dialogs::ChooseBuildingResultsChart(m_parent, m_doc, generic, result, arrangement);
    }
    bool ChooseUtilityResultsChart(bool generic, int utility, int& result, int& arrangement) override
    {
        return Groundel::Dialogs::ChooseUtilityResultsChart(m_parent, m_doc, generic, utility, result, arrangement);
    }
    bool ChooseRailTrackResultsChart(int stage, int track, int& result) override
    {
        return Groundel::Dialogs::ChooseRailTrackResultsChart(m_parent, m_doc, stage, track, result);
    }

private:
    wxWindow* m_parent;
    CGroundelDoc& m_doc;
};

std::string ResultName(EResult r, bool prompt)
{
    switch (r)
    {
    case EResult::Horizontal: return "Horizontal Displacement";
    case EResult::Major: return prompt ? "Major Principal Strain" : "Major Strains";
    case EResult::Minor: return prompt ? "Minor Principal Strain" : "Minor Strains";
    default: return "Vertical Settlement";
    }
}
} // namespace

struct AreaPlot::SContourCache
{
    std::optional<Groundel::Plan::SContourBuild> built;
    std::optional<Groundel::Plan::SContourKey> pending;
    Groundel::CBackgroundJob<Groundel::Plan::SContourBuild> job;

    // The worker only wakes the window; everything else happens on the window's thread.
    explicit SContourCache(AreaPlot& view)
        : job([&view](std::function<void()> news) { view.CallAfter(std::move(news)); })
    {
    }
};

AreaPlot::AreaPlot() : m_contourCache(std::make_unique<SContourCache>(*this))
{
    m_contourCache->job.OnProgress([this](int) { OnContourNews(); });
    m_contourCache->job.OnDone(
        [this](std::optional<Groundel::Plan::SContourBuild> built)
        {
            if (built)
                m_contourCache->built = std::move(built);
            OnContourNews();
            // The traced contours have come: the view draws them (or traces them again).
            m_contourCache->pending.reset();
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
}

AreaPlot::ValueDialog& AreaPlot::IntervalDialogRunner()
{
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
    static ChartOpener opener;
    return opener;
}

bool AreaPlot::OnCreate(wxDocument* doc, long flags)
{
    auto* groundelDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!groundelDoc || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    if (parent)
    {
        auto* frame = new CFrameStages(doc, this, parent, doc->GetUserReadableName() + " : Plan");
        frame->SetViewWindow(CreateCanvas(frame));
        SetFrame(frame);
        Tarvex::Help::BindHelpKey(*frame, [] { Tarvex::Help::ShowContextHelp(173); });
        frame->Show();
        Canvas()->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            MouseMoveAt(Map().DPtoLP(SPoint{e.GetX(), e.GetY()}));
            e.Skip();
        });
        Canvas()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            if (!IsRectDragging())
                ClickAt(Map().DPtoLP(SPoint{e.GetX(), e.GetY()}));
            e.Skip();
        });
        Canvas()->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            bool strains = true, displacements = true;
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
            if (popup == 1)
            {
                item(31726, "&Vertical displacement", displacements, r == EResult::Vertical);
                item(31727, "&Horizontal displacement", displacements, r == EResult::Horizontal);
                item(31728, "Ma&jor principal strain", strains, r == EResult::Major);
                item(31732, "Mi&nor principal strain", strains, r == EResult::Minor);
            }
            else
            {
                item(31734, "Horizontal displacement", true, r == EResult::Horizontal);
                item(31735, "Strain crosses", strains, r == EResult::Major || r == EResult::Minor);
            }
            const int chosen = Canvas()->GetPopupMenuSelectionFromUser(menu, e.GetPosition());
            if (chosen != wxID_NONE)
                OnCommand(chosen);
        });
        frame->StageBar()->CreateControls();
        frame->Layout();
    }
    groundelDoc->Views().Add(this);
    BindPlanCommands();
    OnInitialUpdate();
    return true;
}

bool AreaPlot::OnClose(bool deleteWindow)
{
    if (!CloseDocumentTabView(*this, *this, deleteWindow))
        return false;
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
    ++m_modelChange;
    const long code = Tarvex::TvWin::CHint::CodeOf(hint);
    if (code == Groundel::kHintStages)
    {
        if (auto* frame = dynamic_cast<CFrameStages*>(GetFrame()); frame && Doc())
        {
            frame->StageBar()->FillStageCombo();
            const int n = Doc()->Data().NumStages(false, false);
            if (ResultStage() > n)
                SetStage(0);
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
    return {static_cast<int>(x * m_lengthFactor * m_dXScale), static_cast<int>(y * m_lengthFactor * m_dYScale)};
}

void AreaPlot::SetRange()
{
    m_dXMin = m_dYMin = kUnset;
    m_dXMax = m_dYMax = -kUnset;
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    const GroundelData& d = doc->Data();
    const auto widen = [this](double x, double y) {
        m_dXMin = std::min(m_dXMin, x);
        m_dXMax = std::max(m_dXMax, x);
        m_dYMin = std::min(m_dYMin, y);
        m_dYMax = std::max(m_dYMax, y);
    };
    for (int g = 1; g <= d.NumDisplacementGrids(); ++g)
    {
        const SGridFrame f = FrameOf(d.GetDisplacementGrid(g));
        widen(f.xmin, f.ymin);
        widen(f.xmax, f.ymax);
    }
    for (int n = 1; n <= d.NumDisplacementLines(); ++n)
    {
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
    const double f = doc->ChartUnits().Conversion(kLength);
    m_dUnitsPerMetre = f;
    if (m_dXMin > m_dXMax)
    {
        return; // nothing: the plot's default range
    }
    m_dXMin *= f;
    m_dXMax *= f;
    m_dYMin *= f;
    m_dYMax *= f;
}

void AreaPlot::DrawCross(IPainter& dc, SPoint at) const
{
    const int p = static_cast<int>(std::ceil(254.0 / dc.PixelsPerInchX()));
    const int q = static_cast<int>(std::ceil(254.0 / dc.PixelsPerInchY()));
    dc.Line({at.x - 10, at.y + 10}, {at.x + 10 + p, at.y - 10 - q});
    dc.Line({at.x - 10, at.y - 10}, {at.x + 10 + p, at.y + 10 + q});
}

void AreaPlot::DrawTarvexPlot(IPainter& dc)
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    GroundelData& d = doc->Data();
    const Tarvex::Data::CUnit& units = doc->ChartUnits();
    m_lengthFactor = units.Conversion(kLength);
    const std::string lengthLabel = units.Label(kLength, false, false);
    m_strXCaption = "x " + units.UnitString(kLength, true);
    m_strYCaption = "y " + units.UnitString(kLength, true);
    m_state.nGrids = d.NumDisplacementGrids();
    if (m_state.grid >= m_state.nGrids)
        m_state.grid = std::max(0, m_state.nGrids - 1);
    dc.SetBrush({0xFFFFFF, true});

    // Results are read only while no run is writing them.
    auto lock = doc->TryLockResults();
    m_bResultsReadable = lock.owns_lock();
    const int stage = ResultStage();
    const bool results = m_bResultsReadable && d.ResultsExist(stage);

    if (m_state.grid < m_state.nGrids)
    {
        const auto& g = d.GetDisplacementGrid(m_state.grid + 1);
        m_strCaption = fmt::sprintf("Grid %i (level %.3f%s)", m_state.grid + 1, g.GetStart().z * m_lengthFactor,
                                    lengthLabel);
    }
    if (m_state.showDisplacementData)
    {
        BuildHitRegions();
        if (m_state.showGrids)
            DrawDisplacementGrid(dc);
        if (m_state.showDisplacementPolylines)
            DrawDisplacementPolylines(dc);
        if (m_state.showLines)
            DrawDisplacementLines(dc);
        if (m_state.showPoints)
            DrawDisplacementPoints(dc, results);
        if (m_state.showImported)
            DrawImportedDisplacements(dc);
    }
    if (m_state.showVectors && results)
        DrawVectors(dc);
    bool contoursPending = false;
    m_keyPlan = {};
    if ((m_state.fillContours || m_state.lineContours) && m_bResultsReadable && d.DisplacementGridResultsExist(stage))
    {
        const Groundel::Plan::SContourBuild* built = Contours(stage);
        if (!built)
        {
            // Traced elsewhere: the plan is drawn without them until they arrive.
            contoursPending = true;
        }
        else if (built->ranged && std::fabs(built->range.max - built->range.min) >= 1e-10)
        {
            m_state.uniformField = 0;
            DrawContours(dc, *built);
        }
        else
        {
            m_state.uniformField = 1;
        }
    }
    dc.ResetClip();
    m_keyRows.clear();
    if (m_state.fillContours && !m_state.uniformField && results && !contoursPending)
        DrawColourKey(dc);
    if (m_bZoomed)
        dc.SetClip(Map().DPtoLP(m_rectClip));

    BuildHitRegions();
    if (m_state.showTunnels)
        DrawTunnelsAndMines(dc);
    if (m_state.showExcavations)
        DrawExcavations(dc);
    const SPlanPieces pieces = CollectPieces(d);
    const SPen buildingPen = Pen(Tarvex::Draw::Rgb(173, 136, 132), 4);
    const SPen utilityPen = Pen(Tarvex::Draw::Rgb(180, 188, 192), 1);
    const SPen genericBuildingPen{Tarvex::Draw::Rgb(173, 136, 132), 6, Tarvex::Draw::EPenStyle::User, {10, 8}};
    const SPen genericUtilityPen{Tarvex::Draw::Rgb(180, 188, 192), 6, Tarvex::Draw::EPenStyle::User, {10, 8}};
    const auto none = [](int) { return std::string(); };
    if (m_state.showSpecificBuildings)
        DrawPieces(dc, pieces.specificBuildings, buildingPen,
                   [&](int n) { return d.GetSpecificBuilding(n).GetName(); });
    if (m_state.showSpecificUtilities)
        DrawPieces(dc, pieces.specificUtilities, utilityPen,
                   [&](int n) { return d.GetSpecificUtility(n).GetName(); });
    if (m_state.showGenericBuildings)
    {
        DrawPieces(dc, pieces.genericBuildings, genericBuildingPen, none);
        DrawTransects(dc, true, false);
    }
    if (m_state.showGenericUtilities)
    {
        DrawPieces(dc, pieces.genericUtilities, genericUtilityPen, none);
        DrawTransects(dc, false, true);
    }
    if (m_state.showRailTracks)
        DrawRailTracks(dc);

    dc.ResetClip();
    dc.SetFont(SFont{"Arial", m_nFontSize, 0});
    dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
    dc.SetTextColour(0);
    dc.Text({static_cast<int>((m_dXMin + m_dXMax) * 0.5 * m_dXScale),
             static_cast<int>(m_dYMax * m_dYScale) + dc.PixelsPerInchY() / 10},
            m_strCaption);
    m_bResultsReadable = false;

    if (auto warning = m_levelWarning.Take())
    {
        // After the paint: a box inside the paint would start the paint again.
        CallAfter([text = *warning] { Tarvex::TvWin::MessageBox(text); });
    }
}

void AreaPlot::DrawDisplacementGrid(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    if (m_state.grid >= d.NumDisplacementGrids())
        return;
    const auto& g = d.GetDisplacementGrid(m_state.grid + 1);
    if (g.GetExtrusionDirection() != 0 && g.GetExtrusionDirection() != 1)
        return;
    const SGridFrame f = FrameOf(g);
    const double bx = f.direction == 1 ? f.x2 : f.x1 + f.extrusion;
    const double by = f.direction == 1 ? f.y1 + f.extrusion : f.y2;
    dc.SetPen(SelectPen(dc, 2, 0, 1));
    // A grid of more nodes than a view walks is drawn as its outline.
    const bool nodeByNode = Vistane::DrawnNodeByNode(g);
    Tarvex::Data::GRectangle rect(ToLogical(f.x1, by), ToLogical(bx, f.y1), nodeByNode ? f.nx : 1,
                                  nodeByNode ? f.ny : 1, nodeByNode ? 2 : 0, 0);
    rect.Draw(dc);
}

void AreaPlot::DrawDisplacementPolylines(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    dc.SetPen(SelectPen(dc, 2, 0, 1));
    for (int n = 1; n <= d.NumDisplacementPolylines(); ++n)
    {
        const auto& rec = d.GetDisplacementPolyline(n);
        if (!rec.GetCalculate() || rec.GetPolyline() < 1 || rec.GetPolyline() > d.NumPolylines())
            continue;
        const auto& pl = d.GetPolyline(rec.GetPolyline());
        std::vector<SPoint> points;
        for (const auto& p : pl.Points())
            points.push_back(ToLogical(p.x, p.y));
        if (points.size() >= 2)
            dc.Polyline(points);
        const int n2 = rec.GetIntervalsAlongLine();
        if (pl.NumPoint() > 0 && n2 >= 1 && Vistane::DrawnNodeByNode(rec))
        {
            const double len = pl.Len(false);
            for (int j = 0; j <= n2; ++j)
            {
                Vec3<double> at;
                if (pl.PointAt(len * j / n2, at) >= 0)
                    DrawCross(dc, ToLogical(at.x, at.y));
            }
        }
    }
}

void AreaPlot::DrawDisplacementLines(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    dc.SetPen(SelectPen(dc, 2, 0, 1));
    for (int n = 1; n <= d.NumDisplacementLines(); ++n)
    {
        const auto& line = d.GetDisplacementLine(n);
        if (!line.GetCalculate())
            continue;
        const SPoint a = ToLogical(line.GetStart().x, line.GetStart().y);
        const SPoint b = ToLogical(line.GetEnd().x, line.GetEnd().y);
        dc.Line(a, b);
        if (Vistane::DrawnNodeByNode(line))
            for (const auto& [x, y] : LineCrosses(a.x, a.y, b.x, b.y, line.GetIntervalsAlongLine()))
                DrawCross(dc, {x, y});
        if (m_state.labelDisplacementData)
        {
            dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
            dc.Text({static_cast<int>((a.x + b.x) * 0.5), static_cast<int>((a.y + b.y) * 0.5)},
                    fmt::sprintf("Line %d", n));
        }
    }
}

void AreaPlot::DrawDisplacementPoints(IPainter& dc, bool results)
{
    const GroundelData& d = Doc()->Data();
    const double c = Doc()->ChartUnits().Conversion(kDisplacement);
    dc.SetPen(SelectPen(dc, 2, 0, 1));
    dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
    for (int n = 1; n <= d.NumDisplacementPoints(); ++n)
    {
        const auto& pt = d.GetDisplacementPoint(n);
        if (!pt.GetCalculate())
            continue;
        const SPoint at = ToLogical(pt.GetPoint().x, pt.GetPoint().y);
        DrawCross(dc, at);
        if (m_state.labelDisplacementData)
        {
            dc.Text(at, fmt::sprintf("Point %d", n));
        }
        else if (m_state.annotate && results && pt.HasResultAtIndex(ResultStage(), 0))
        {
            const EResult r = m_state.Result();
            if (r == EResult::None)
                continue;
            dc.SetTextColour(SelectPen(dc, 2, 0, 1).colour);
            // Horizontal movement is the resultant of x and y, as the contours show it.
            dc.Text(at, fmt::sprintf("%6.4g", ResultValue(pt.GetResultFromIndex(ResultStage(), 0), r, c)));
            m_strCaption = ResultName(r, false);
        }
    }
}

void AreaPlot::DrawImportedDisplacements(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    for (int s = 1; s <= d.NumImportedDisplacementsSets(); ++s)
    {
        int k = 0;
        for (const auto& p : d.GetImportedDisplacementsSet(s).GetDisplacements())
        {
            ++k;
            const SPen pen = SelectPen(dc, 8, 0, 1);
            dc.SetPen(pen);
            dc.SetTextColour(pen.colour);
            const SPoint at = ToLogical(p.GetXpoint(), p.GetYpoint());
            DrawCross(dc, at);
            if (m_state.labelDisplacementData)
            {
                // The entry's number within its set.
                dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
                dc.Text(at, fmt::sprintf(" %i", k));
            }
        }
    }
}

void AreaPlot::DrawTunnelsAndMines(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    dc.SetPen(SelectPen(dc, 3, 1, 4));
    const auto label = [&](double x1, double y1, double x2, double y2, const std::string& name) {
        if (!m_state.labelElements)
            return;
        dc.SetFont(SFont{"Arial", static_cast<int>(0.85 * m_nFontSize), 0});
        dc.SetTextColour(0);
        dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
        dc.Text(ToLogical((x1 + x2) / 2, (y1 + y2) / 2), name);
    };
    const auto outline = [&](double x1, double y1, double x2, double y2, double h) {
        const auto corners = CentreLineOutline(x1, y1, x2, y2, h);
        std::vector<SPoint> pts;
        for (const auto& c : corners)
            pts.push_back(ToLogical(c.x, c.y));
        pts.push_back(pts.front());
        dc.Polyline(pts);
    };
    for (int n = 1; n <= d.NumTunnels(); ++n)
    {
        if (!d.IsTunnelInStage(n, ResultStage()))
            continue;
        const auto& t = d.GetTunnel(n);
        const double dia = d.GetStageDependentProperty(ResultStage(), 0, n, 0, 1);
        outline(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetXCentreLine2(), t.GetYCentreLine2(), 0.5 * dia);
        label(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetName());
    }
    for (int n = 1; n <= d.NumMines(); ++n)
    {
        const auto& m = d.GetMine(n);
        outline(m.GetXCentreLine1(), m.GetYCentreLine1(), m.GetXCentreLine2(), m.GetYCentreLine2(),
                0.5 * m.GetPanelWidth());
        label(m.GetXCentreLine1(), m.GetYCentreLine1(), m.GetXCentreLine2(), m.GetYCentreLine2(), m.GetName());
    }
}

void AreaPlot::DrawExcavations(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    dc.SetPen(SelectPen(dc, 5, 1, 4));
    dc.SetBrush({0xFFFFFF, true});
    const auto label = [&](const auto& e) {
        if (!m_state.labelElements)
            return;
        dc.SetFont(SFont{"Arial", static_cast<int>(0.85 * m_nFontSize), 0});
        dc.SetTextColour(0);
        dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
        dc.Text(ToLogical(e.GetCentroid().x, e.GetCentroid().y), e.GetName());
    };
    for (int n = 1; n <= d.NumPolygonalExcavations(); ++n)
    {
        if (!d.IsPolygonalExcavationInStage(n, ResultStage()))
            continue;
        const auto& e = d.GetPolygonalExcavation(n);
        std::vector<SPoint> pts;
        for (int i = 1; i <= e.NumCoords(); ++i)
            pts.push_back(ToLogical(e.GetCoord(i).x, e.GetCoord(i).y));
        if (!pts.empty())
        {
            pts.push_back(pts.front());
            dc.Polyline(pts);
        }
        label(e);
    }
    for (int n = 1; n <= d.NumCircularExcavations(); ++n)
    {
        if (!d.IsCircularExcavationInStage(n, ResultStage()))
            continue;
        const auto& e = d.GetCircularExcavation(n);
        const SPoint a = ToLogical(e.GetXMin(), e.GetYMax());
        const SPoint b = ToLogical(e.GetXMax(), e.GetYMin());
        dc.Ellipse({a.x, a.y, b.x, b.y});
        label(e);
    }
}

void AreaPlot::DrawPieces(IPainter& dc, const std::vector<std::vector<SPiece>>& records, const SPen& pen,
                          const std::function<std::string(int)>& name)
{
    dc.SetPen(pen);
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        for (const SPiece& p : records[i])
            dc.Line(ToLogical(p.first.x, p.first.y), ToLogical(p.second.x, p.second.y));
        const std::string text = m_state.labelElements && !records[i].empty() ? name(static_cast<int>(i) + 1) : "";
        if (!text.empty())
        {
            const SPiece& first = records[i].front();
            dc.SetFont(SFont{"Arial", static_cast<int>(0.85 * m_nFontSize), 0});
            dc.SetTextColour(0);
            dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
            dc.Text(ToLogical((first.first.x + first.second.x) / 2, (first.first.y + first.second.y) / 2), text);
            dc.SetPen(pen);
        }
    }
}

void AreaPlot::DrawTransects(IPainter& dc, bool buildings, bool utilities)
{
    const GroundelData& d = Doc()->Data();
    if (buildings)
    {
        dc.SetPen(Pen(Tarvex::Draw::Rgb(173, 136, 132), 1));
        for (int n = 1; n <= d.NumGenericBuildings(); ++n)
            for (int t = 1; t <= d.GetGenericBuilding(n).NumTransects(); ++t)
            {
                const auto p = d.GetGenericBuilding(n).GetTransect(t).GetPolyineIntersection();
                DrawCross(dc, ToLogical(p.x, p.y));
            }
    }
    if (utilities)
    {
        dc.SetPen(Pen(Tarvex::Draw::Rgb(180, 188, 192), 1));
        for (int n = 1; n <= d.NumGenericUtilities(); ++n)
            for (int t = 1; t <= d.GetGenericUtility(n).NumTransects(); ++t)
            {
                const auto& p = d.GetGenericUtility(n).GetTransect(t).GetPolyineIntersection();
                DrawCross(dc, ToLogical(p.x, p.y));
            }
    }
}

void AreaPlot::DrawRailTracks(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    const SPen pen = Pen(0, 5);
    for (int n = 1; n <= d.NumRailTracks(); ++n)
    {
        const auto& t = d.GetRailTrack(n);
        if (!d.ValidRailTrack(n, false) || t.GetPolyline() < 1 || t.GetPolyline() > d.NumPolylines())
            continue;
        const auto& pl = d.GetPolyline(t.GetPolyline());
        const auto pieces = PolylinePieces(pl, t.GetPolylineStart(), t.GetPolylineEnd());
        if (pieces.empty())
            continue;
        DrawPieces(dc, {pieces}, pen, [&](int) { return t.GetName(); });
        for (const SPiece& tick : SleeperTicks(pl, t.GetPolylineStart(), t.GetPolylineEnd()))
            dc.Line(ToLogical(tick.first.x, tick.first.y), ToLogical(tick.second.x, tick.second.y));
    }
}

void AreaPlot::DrawVectors(IPainter& dc)
{
    GroundelData& d = Doc()->Data();
    if (m_state.grid >= d.NumDisplacementGrids())
        return;
    const int n = m_state.grid + 1;
    const auto& g = d.GetDisplacementGrid(n);
    const bool horizontal = m_state.horizontalResult != 0;
    const SVectorPassStart start = VectorPassStart(horizontal, m_state.majorStrainResult || m_state.minorStrainResult,
                                                   n, g.GetCalculate(), g.GetExtrusionDirection());
    if (!start.caption.empty())
        m_strCaption = start.caption;
    if (!start.draw)
        return;
    const Tarvex::Data::CUnit& units = Doc()->ChartUnits();
    const double c = units.Conversion(kDisplacement);
    const int stage = ResultStage();
    const int count = g.NumResults(stage);
    dc.SetPen(SelectPen(dc, 4, 0, 1));
    double largest = -1e10, smallest = 1e10;
    for (int k = 0; k < count; ++k)
    {
        if (!g.HasResultAtIndex(stage, k))
            continue;
        const auto& r = g.GetResultFromIndex(stage, k);
        if (horizontal)
        {
            const double m = std::hypot(r.GetXdisplacement() * c, r.GetYdisplacement() * c);
            largest = std::max(largest, m);
            smallest = std::min(smallest, m);
        }
        else if (!d.IsPointInAnyExcavation(r.GetPoint(), stage))
        {
            largest = std::max(largest, std::max(r.GetMajorPrincipalStrain(), r.GetMinorPrincipalStrain()));
            smallest = std::min(smallest, std::min(r.GetMajorPrincipalStrain(), r.GetMinorPrincipalStrain()));
        }
    }
    if (!(largest - smallest >= 1e-10))
        return;
    const double scale = VectorScaleInUse(m_state.storedVectorScale, largest, m_dXMin, m_dXMax);
    if (!(scale > 0.0))
        return;
    m_dVectorScale = scale;
    for (int k = 0; k < count; ++k)
    {
        if (!g.HasResultAtIndex(stage, k))
            continue;
        const auto& r = g.GetResultFromIndex(stage, k);
        if (d.IsPointInAnyExcavation(r.GetPoint(), stage))
            continue;
        const SPoint p0 = ToLogical(r.GetXpoint(), r.GetYpoint());
        if (horizontal)
        {
            const SPoint tip{static_cast<int>(p0.x + r.GetXdisplacement() * c / scale * m_dXScale),
                             static_cast<int>(p0.y + r.GetYdisplacement() * c / scale * m_dYScale)};
            const SArrow a = ArrowStrokes(p0, tip);
            dc.Line(a.tail, a.tip);
            dc.Line(a.tip, a.barb1);
            dc.Line(a.tip, a.barb2);
        }
        else
        {
            const double alpha = r.GetPrincipalStrainAngle();
            const SMark major = StrainMark(p0, alpha, 0.5 * r.GetMajorPrincipalStrain() / scale, m_dXScale, m_dYScale);
            const SMark minor = StrainMark(p0, alpha + 1.5707963267948966, 0.5 * r.GetMinorPrincipalStrain() / scale,
                                           m_dXScale, m_dYScale);
            dc.Line(major.from, major.to);
            dc.Line(minor.from, minor.to);
        }
    }
    m_strCaption = VectorCaption(horizontal, n, g.GetStart().z * m_lengthFactor, units.Label(kLength, false, false),
                                 scale, units.Label(kDisplacement, false, false));
}

SBox AreaPlot::VisibleGridBox(const SGridFrame& f, double factor) const
{
    return {std::max(m_dXMin, f.xmin * factor), std::min(m_dXMax, f.xmax * factor),
            std::max(m_dYMin, f.ymin * factor), std::min(m_dYMax, f.ymax * factor)};
}

void AreaPlot::OnDraw(wxDC* dc)
{
    m_bWindowPaint = true;
    CPlot::OnDraw(dc);
    m_bWindowPaint = false;
}

bool AreaPlot::ContoursPending() const
{
    return m_contourCache->job.Busy() || m_contourCache->pending.has_value();
}

int AreaPlot::ContourProgress() const
{
    return m_contourCache->job.Progress();
}

const Groundel::Plan::SContourBuild* AreaPlot::Contours(int stage)
{
    using namespace Groundel::Plan;
    CGroundelDoc* doc = Doc();
    if (!doc || m_state.grid >= doc->Data().NumDisplacementGrids() || m_state.Result() == EResult::None)
        return nullptr;
    const GroundelData& d = doc->Data();
    SContourKey key;
    key.modelChange = m_modelChange;
    key.grid = m_state.grid + 1;
    key.stage = stage;
    key.type = m_state.Result();
    key.storedInterval = m_state.storedInterval;
    key.lengthFactor = m_lengthFactor;
    key.displacementFactor = doc->ChartUnits().Conversion(kDisplacement);
    key.fill = m_state.fillContours != 0;
    SContourCache& cache = *m_contourCache;
    if (!cache.built || !(cache.built->key == key))
    {
        if (cache.pending == key && cache.job.Pending())
            return nullptr;
        SContourInput input = ContourInput(d, key);
        const auto& g = d.GetDisplacementGrid(key.grid);
        input.traceCells = g.GetCalculate() && (g.GetExtrusionDirection() == 0 || g.GetExtrusionDirection() == 1);
        if (m_bWindowPaint && input.points.size() >= kContourPointsInBackground)
        {
            ++m_contourBuilds;
            cache.pending = key;
            cache.job.Start(std::move(input),
                            [](const SContourInput& snapshot, const std::atomic<bool>& cancel,
                               const std::function<void(int)>& progress)
                            { return BuildContours(snapshot, 0, &cancel, progress); });
            OnContourNews();
            return nullptr;
        }
        // Prints, exports and small grids are traced at once.
        cache.job.Cancel();
        cache.pending.reset();
        ++m_contourBuilds;
        cache.built = BuildContours(input);
    }
    const SContourBuild& built = *cache.built;
    if (built.ranged)
    {
        m_dInterval = built.range.interval;
        m_levelWarning.Traced(built.range.tooMany, m_state.storedInterval);
    }
    return &built;
}

void AreaPlot::OnContourNews()
{
    SContourCache& cache = *m_contourCache;
    // The progress goes to the status bar only; the view's own prompt stays as it was.
    const auto status = [](const std::string& text)
    {
        if (Groundel::IMainWindow* main = Groundel::MainWindow())
            main->ShowStatus(text);
    };
    if (cache.job.Busy())
    {
        status(fmt::sprintf("Contouring grid %i: %i%%", m_state.grid + 1, cache.job.Progress()));
        return;
    }
    status(m_strPrompt.empty() ? m_strStatusText : m_strPrompt);
    if (cache.pending)
        Invalidate();
}

bool AreaPlot::DrawBandsAsPicture(IPainter& dc, const Groundel::Plan::SGridFrame& f,
                                  const Tarvex::Draw::SRect& visible, const Groundel::Plan::SContourBuild& built)
{
    // On the screen a grid whose cells are smaller than a pixel is drawn as the picture its
    // band polygons make at that size, in one go; a print draws every polygon.
    const Tarvex::Plot::CLoMetricMap& map = Map();
    if (f.nx <= 0 || f.ny <= 0 || !Canvas())
        return false;
    const double cellX = std::fabs((f.xmax - f.xmin) * m_lengthFactor * m_dXScale / f.nx) * map.Kx();
    const double cellY = std::fabs((f.ymax - f.ymin) * m_lengthFactor * m_dYScale / f.ny) * map.Ky();
    if (cellX >= 1.0 && cellY >= 1.0)
        return false;
    const wxSize client = Canvas()->GetClientSize();
    Tarvex::Draw::SRect device = map.LPtoDP(visible).Normalised();
    device = {std::max(device.left, 0), std::max(device.top, 0), std::min(device.right, client.x),
              std::min(device.bottom, client.y)};
    if (device.right <= device.left || device.bottom <= device.top)
        return true;
    Groundel::Plan::SDeviceMapping toDevice;
    toDevice.ax = m_dXScale * map.Kx();
    toDevice.bx = map.viewportOrigin.x - map.windowOrigin.x * map.Kx();
    toDevice.ay = -m_dYScale * map.Ky();
    toDevice.by = map.viewportOrigin.y + map.windowOrigin.y * map.Ky();
    Groundel::Plan::SBandPicture picture = Groundel::Plan::BandPicture(
        built, toDevice, device.left, device.top, device.right - device.left, device.bottom - device.top);
    Tarvex::Draw::SImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.rgb = std::move(picture.rgb);
    dc.StretchImage(map.DPtoLP(device), image);
    return true;
}

void AreaPlot::DrawContours(IPainter& dc, const Groundel::Plan::SContourBuild& built)
{
    const GroundelData& d = Doc()->Data();
    if (d.NumDisplacementGrids() == 0 || m_state.grid >= d.NumDisplacementGrids())
        return;
    const int n = m_state.grid + 1;
    const auto& g = d.GetDisplacementGrid(n);
    if (!g.GetCalculate() || (g.GetExtrusionDirection() != 0 && g.GetExtrusionDirection() != 1))
    {
        m_strCaption = ContourUnavailableCaption(n, g.GetCalculate());
        return;
    }
    if (!built.ranged)
        return;
    m_dContourMin = built.range.min;
    m_dContourMax = built.range.max;
    const SContourPlan& plan = built.plan;
    if (plan.levels <= 0)
        return;
    m_dInterval = plan.interval;
    m_dContourMin = plan.colourMin;
    const Tarvex::Data::CUnit& units = Doc()->ChartUnits();
    m_strCaption = ContourCaption(m_state.Result(), n, g.GetStart().z * m_lengthFactor,
                                  units.Label(kLength, false, false), plan.interval,
                                  units.Label(kDisplacement, false, false));
    dc.SetFont(SFont{"Arial", static_cast<int>(m_nFontSize * 0.85), 0});
    const SGridFrame f = FrameOf(g);
    const SBox visible = VisibleGridBox(f, m_lengthFactor);
    Tarvex::Draw::SRect visibleL{static_cast<int>(visible.left * m_dXScale), static_cast<int>(visible.top * m_dYScale),
                                 static_cast<int>(visible.right * m_dXScale),
                                 static_cast<int>(visible.bottom * m_dYScale)};
    visibleL = visibleL.Normalised();
    const bool fill = m_state.fillContours != 0;
    // The values clicked in annotate mode go over the contours, however the bands were drawn.
    const auto writeAnnotations = [&] {
        dc.SetTextColour(0);
        dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
        for (const SAnnotation& a : m_state.annotations)
            dc.Text({static_cast<int>(a.x * m_dXScale), static_cast<int>(a.y * m_dYScale)},
                    fmt::sprintf("%6.4g", a.value));
    };
    if (fill && !dc.IsPrinting() && !m_bPrinting && DrawBandsAsPicture(dc, f, visibleL, built))
    {
        m_dInterval = plan.interval;
        m_fHighestLevel = plan.highest;
        m_fLowestLevel = plan.lowest;
        m_keyPlan = plan;
        dc.SetBrush({0xFFFFFF, true});
        writeAnnotations();
        return;
    }
    std::vector<SPoint> pts;
    for (const Groundel::Plan::SContourCell& cell : built.cells)
    {
        Tarvex::Draw::SRect cellL{static_cast<int>(cell.left * m_dXScale), static_cast<int>(cell.top * m_dYScale),
                                  static_cast<int>(cell.right * m_dXScale), static_cast<int>(cell.bottom * m_dYScale)};
        cellL = cellL.Normalised();
        if (cellL.right <= visibleL.left || cellL.left >= visibleL.right || cellL.bottom <= visibleL.top ||
            cellL.top >= visibleL.bottom)
            continue;
        for (std::uint32_t i = cell.firstPiece; i < cell.endPiece; ++i)
        {
            const Groundel::Plan::SContourPiece& piece = built.pieces[i];
            const Vec3<double>* p = built.points.data() + piece.first;
            dc.SetPen(Pen(piece.colour, 1));
            dc.SetBrush({piece.colour, false});
            pts.clear();
            for (std::uint32_t k = 0; k < piece.count; ++k)
                pts.push_back({static_cast<int>(p[k].x * m_dXScale), static_cast<int>(p[k].y * m_dYScale)});
            if (fill)
            {
                dc.Polygon(pts);
                continue;
            }
            for (int edge = 1; edge <= 4; ++edge)
            {
                double lx = 0, ly = 0;
                if (ContourLabelPosition(visible, p[0].x, p[1].x, p[0].y, p[1].y, edge, lx, ly))
                {
                    dc.SetTextColour(piece.colour);
                    dc.SetTextAlign(Tarvex::Draw::kAlignBottom);
                    dc.Text({static_cast<int>(lx * m_dXScale), static_cast<int>(ly * m_dYScale)},
                            LevelLabel(piece.level));
                }
            }
            dc.Line(pts[0], pts[1]);
        }
    }
    m_dInterval = plan.interval;
    m_fHighestLevel = plan.highest;
    m_fLowestLevel = plan.lowest;
    // The key lists the very bands just filled, in their colours.
    m_keyPlan = plan;
    dc.SetBrush({0xFFFFFF, true});
    writeAnnotations();
}

void AreaPlot::DrawColourKey(IPainter& dc)
{
    ReadNumFormat();
    m_keyRows = ColourKeyRows(m_keyPlan, m_dContourMax, m_dZeroTolerance,
                              [this](double v) { return Helmid::StringFrom(v, m_format); });
    const auto& rows = m_keyRows;
    dc.SetFont(SFont{"Arial", m_nFontSize, 0});
    dc.SetTextColour(0x000011);
    dc.SetTextAlign(Tarvex::Draw::kAlignBottom);
    const int x = static_cast<int>(m_dXMax * m_dXScale) + 30;
    int y = static_cast<int>(m_dYMax * m_dYScale) - 30;
    for (const SKeyRow& row : rows)
    {
        dc.SetPen(Pen(row.colour, 1));
        dc.SetBrush({row.colour, false});
        dc.Rectangle({x, y + 30, x + 60, y - 10});
        dc.Text({x + 65, y}, row.text);
        y -= 40;
    }
    dc.SetBrush({0xFFFFFF, true});
}

void AreaPlot::BuildHitRegions()
{
    CGroundelDoc* doc = Doc();
    if (!doc || m_bPrinting)
        return;
    m_regions.Build(CollectPieces(doc->Data()), m_lengthFactor, m_dXScale, m_dYScale);
}

// Commands -------------------------------------------------------------------------------

Groundel::Plan::SPlanModelFacts AreaPlot::Facts(bool lockHeld)
{
    SPlanModelFacts f;
    CGroundelDoc* doc = Doc();
    if (!doc)
        return f;
    const GroundelData& d = doc->Data();
    const int stage = ResultStage();
    std::unique_lock<std::mutex> lock;
    if (!lockHeld)
        lock = doc->TryLockResults();
    const bool readable = lockHeld || lock.owns_lock();
    f.resultsAtStage = readable && d.ResultsExist(stage);
    f.strainsValid = d.ValidStrains();
    f.grids = d.NumDisplacementGrids();
    f.lines = d.NumDisplacementLines();
    f.points = d.NumDisplacementPoints();
    f.displacementPolylines = d.NumDisplacementPolylines();
    f.importedSets = d.NumImportedDisplacementsSets();
    f.tunnels = d.NumTunnels() + d.NumMines();
    f.excavations = d.NumExcavations();
    f.specificBuildings = d.NumSpecificBuildings();
    f.genericBuildings = d.NumGenericBuildings();
    f.specificUtilities = d.NumSpecificUtilities();
    f.genericUtilities = d.NumGenericUtilities();
    f.railTracks = d.NumRailTracks();
    f.polylines = d.NumPolylines();
    if (readable)
    {
        f.specificUtilityResults =
            d.SpecificUtilityResultsExist(stage, -1, Tarvex::Data::CGraphicSettings::UDR_All);
        f.genericUtilityResults = d.GenericUtilityResultsExist(stage, -1);
        f.genericBuildingDamageResults = d.GenericBuildingDamageResultsExist(stage, -1, false);
        f.railResults = d.RailResultsExist(stage);
    }
    return f;
}

void AreaPlot::BindPlanCommands()
{
    using Tarvex::PlotCmd::WxId;
    static const int ids[] = {31695, 31668, 31669, 31670, 31672, 31664, 31753, 1112,  32838, 32839, 31682,
                              32840, 32829, 33327, 33312, 31665, 31741, 31671, 31699, 31701, 31714, 31802,
                              31689, 31726, 31727, 31728, 31732, 31734, 31735, 33022, 31725, 31733, 31707,
                              31708, 31709};
    for (int id : ids)
    {
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnCommand(id); }, WxId(id));
        Bind(wxEVT_UPDATE_UI,
             [this, id](wxUpdateUIEvent& ui) {
                 const SCommandState state = CommandState(id);
                 ui.Enable(state.enabled);
                 // Ribbon toggles ask without saying they are checkable; a plain menu item
                 // must not be checked.
                 if (ui.IsCheckable() || dynamic_cast<wxRibbonButtonBar*>(ui.GetEventObject()))
                     ui.Check(state.checked);
             },
             WxId(id));
    }
    for (int id = 33030; id <= 33038; ++id)
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnQuickFontPercent(id); }, WxId(id));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCustomFont(); }, WxId(33046));
    // The main frame's Quick Font list sends the chosen percent, 0 for Custom.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            if (e.GetInt() <= 0)
            {
                OnCustomFont();
                return;
            }
            SetCondensedFontPcent(e.GetInt());
            SetFontComboBoxSelection();
            Invalidate();
        },
        WxId(Groundel::Cmd::kQuickFont));
    // Printing is counted before the plot's own print command takes it; the plot always prints
    // on a calculation sheet.
    Bind(wxEVT_MENU,
         [](wxCommandEvent& e) {
             Tarvex::TvWin::LogEvent("print::2D");
             Tarvex::TvWin::LogEvent("print_calc_sheet::2D");
             e.Skip();
         },
         WxId(57607));
}

Groundel::Plan::SCommandState AreaPlot::CommandState(int id)
{
    return CPlanCommands::Update(m_state, id, Facts());
}

void AreaPlot::OnCommand(int id)
{
    switch (id)
    {
    case 31725: OnSetContourInterval(); return;
    case 31733: OnSetScaleFactor(); return;
    case 31707: OnSaveTemplate(); return;
    case 31708: OnLoadTemplate(); return;
    case 31709: OnResetDefaults(); return;
    default: break;
    }
    if (!CPlanCommands::Handles(id))
        return;
    CGroundelDoc* doc = Doc();
    SPlanDocumentFlags flags;
    if (doc)
        flags = {doc->m_bPlanSpecificBuildings, doc->m_bPlanGenericBuildings, doc->m_bPlanSpecificUtilities,
                 doc->m_bPlanGenericUtilities};
    CPlanCommands::Apply(m_state, id, doc ? &flags : nullptr, doc ? doc->Data().NumDisplacementGrids() : 0);
    if (doc)
    {
        doc->m_bPlanSpecificBuildings = flags.specificBuildings;
        doc->m_bPlanGenericBuildings = flags.genericBuildings;
        doc->m_bPlanSpecificUtilities = flags.specificUtilities;
        doc->m_bPlanGenericUtilities = flags.genericUtilities;
    }
    Invalidate();
}

void AreaPlot::OnQuickFontPercent(int id)
{
    static const int percents[] = {50, 60, 70, 80, 100, 120, 150, 175, 200};
    if (id < 33030 || id > 33038)
        return;
    SetCondensedFontPcent(percents[id - 33030]);
    SetFontComboBoxSelection();
    Invalidate();
}

void AreaPlot::OnSetContourInterval()
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    const EResult r = m_state.Result();
    const std::string label = r == EResult::Vertical || r == EResult::Horizontal
                                  ? "Interval " + doc->ChartUnits().UnitString(kDisplacement, true)
                                  : std::string("Interval [%]");
    // The dialog refuses what the contours cannot use, so one question is enough.
    float value = static_cast<float>(m_dInterval);
    if (!IntervalDialogRunner()(label, "", value))
        return;
    m_state.storedInterval = value;
    Invalidate();
}

void AreaPlot::OnSetScaleFactor()
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    const std::string unit =
        m_state.horizontalResult ? doc->ChartUnits().Label(kDisplacement, false, false) : std::string("%");
    float value = static_cast<float>(m_dVectorScale);
    if (!ScaleDialogRunner()("Scale  1:", unit, value))
        return;
    m_state.storedVectorScale = value;
    Invalidate();
}

Groundel::Plan::SPlotLook AreaPlot::PlotLook() const
{
    Groundel::Plan::SPlotLook look;
    look.niceScale = m_bNiceScale;
    look.zoomed = m_bZoomed;
    look.fixedScale = m_bFixedScale;
    look.grid = m_bGrid;
    look.xScale = m_dXScale;
    look.xMin = m_dXMin;
    look.xMax = m_dXMax;
    look.yMin = m_dYMin;
    look.yMax = m_dYMax;
    look.fixedXScale = m_dFixedXScale;
    look.resetScroll = m_bResetScroll;
    look.zoomHistory = m_zoomHistory;
    return look;
}

void AreaPlot::SetPlotLook(const Groundel::Plan::SPlotLook& look)
{
    m_bNiceScale = look.niceScale;
    m_bZoomed = look.zoomed;
    m_bFixedScale = look.fixedScale;
    m_bGrid = look.grid;
    m_dXScale = look.xScale;
    m_dXMin = look.xMin;
    m_dXMax = look.xMax;
    m_dYMin = look.yMin;
    m_dYMax = look.yMax;
    m_dFixedXScale = look.fixedXScale;
    m_bResetScroll = look.resetScroll;
    m_zoomHistory = look.zoomHistory;
}

void AreaPlot::OnResetDefaults()
{
    Groundel::Plan::SPlotLook look = PlotLook();
    ResetPlanView(m_state, look, m_levelWarning);
    SetPlotLook(look);
    OnInitialUpdate();
    Invalidate();
}

void AreaPlot::OnSaveTemplate()
{
    Tarvex::TvWin::SFileRequest request;
    request.save = true;
    request.fileName = "file1.vmt";
    request.defaultExtension = "vmt";
    request.filter = kTemplateFilter;
    request.overwritePrompt = true;
    const auto path = Tarvex::TvWin::Prompts().FileDialog(request);
    if (!path)
        return;
    if (!WriteTemplateFile(*path, TemplateOf(m_state, PlotLook())))
        Tarvex::TvWin::MessageBox(kTemplateWriteError);
}

void AreaPlot::OnLoadTemplate()
{
    Tarvex::TvWin::SFileRequest request;
    request.fileName = "*.vmt";
    request.defaultExtension = "vmt";
    request.filter = kTemplateFilter;
    request.mustExist = true;
    const auto path = Tarvex::TvWin::Prompts().FileDialog(request);
    if (!path)
        return;
    // All or nothing: a file that is not one whole, sound template changes nothing.
    const auto t = ReadTemplateFile(*path);
    if (!t)
    {
        Tarvex::TvWin::MessageBox(kTemplateReadError);
        return;
    }
    Groundel::Plan::SPlotLook look = PlotLook();
    ApplyTemplate(*t, m_state, look);
    SetPlotLook(look);
    Invalidate();
}

// Mouse --------------------------------------------------------------------------------

void AreaPlot::SetStatus(const std::string& text)
{
    m_strPrompt = text;
    if (Groundel::IMainWindow* main = Groundel::MainWindow())
    {
        main->ShowStatus(text);
    }
}

std::string AreaPlot::ChoiceText(int kind, int record, bool prompt)
{
    const GroundelData& d = Doc()->Data();
    std::string text;
    switch (kind)
    {
    case kPickLine:
        return prompt ? d.GetDisplacementLine(record).GetName()
                      : fmt::sprintf("Displacement Line %i", record) + ": " + d.GetDisplacementLine(record).GetName();
    case kPickDisplacementPolyline:
        return prompt ? d.GetDisplacementPolyline(record).GetName()
                      : fmt::sprintf("Displacement Polyline %i", record) + ": " +
                            d.GetDisplacementPolyline(record).GetName();
    case kPickSpecificBuilding: d.GetSpecificBuildingDescription(text, record, true, !prompt, true); break;
    case kPickGenericBuilding: d.GetGenericBuildingDescription(text, record, !prompt, true); break;
    case kPickSpecificUtility: d.GetSpecificUtilityDescription(text, record, true, !prompt, true); break;
    case kPickGenericUtility: d.GetGenericUtilityDescription(text, record, !prompt, true); break;
    case kPickRailTrack: d.GetRailTrackDescription(text, record, true, !prompt, true); break;
    default: break;
    }
    return text;
}

bool AreaPlot::IsOverGrid(SPoint p)
{
    CGroundelDoc* doc = Doc();
    if (!doc || m_state.grid >= doc->Data().NumDisplacementGrids())
        return false;
    const SBox v = VisibleGridBox(FrameOf(doc->Data().GetDisplacementGrid(m_state.grid + 1)), m_lengthFactor);
    Tarvex::Draw::SRect r{static_cast<int>(v.left * m_dXScale), static_cast<int>(v.bottom * m_dYScale),
                          static_cast<int>(v.right * m_dXScale), static_cast<int>(v.top * m_dYScale)};
    return r.Normalised().Contains(p);
}

void AreaPlot::MouseMoveAt(SPoint p)
{
    if (!m_bActive || !(m_state.chartMode || m_state.annotate))
        return;
    CGroundelDoc* doc = Doc();
    const bool overGrid = IsOverGrid(p);
    wxWindow* canvas = Canvas();
    const auto capture = [&](const wxCursor& cursor) {
        if (canvas && !canvas->HasCapture())
            canvas->CaptureMouse();
        if (canvas)
            canvas->SetCursor(cursor);
        m_state.captured = 1;
    };
    if (m_state.annotate && overGrid)
    {
        capture(Groundel::View3D::CursorOf(kAnnotateCursor));
        SetStatus(AnnotatePrompt(ResultName(m_state.Result(), true)));
        if (!m_state.chartMode)
            return;
    }
    if (m_state.chartMode && doc)
    {
        auto lock = doc->TryLockResults();
        if (lock.owns_lock())
        {
            const GroundelData& d = doc->Data();
            const SPlanModelFacts f = Facts(true);
            const bool anything = CPlanCommands::Update(m_state, 31689, f).enabled;
            if (anything)
            {
                const bool shown[8] = {false,
                                       m_state.showDisplacementData != 0,
                                       m_state.showDisplacementData != 0,
                                       m_state.showSpecificBuildings != 0,
                                       m_state.showGenericBuildings != 0,
                                       m_state.showSpecificUtilities != 0,
                                       m_state.showGenericUtilities != 0,
                                       m_state.showRailTracks != 0};
                // Displacement lines and polylines count only inside the plotted window: beyond
                // it (a zoomed plan) they are clipped away and nothing of them is seen.
                const auto between = [](double v, double a, double b) {
                    return v >= std::min(a, b) && v <= std::max(a, b);
                };
                const bool insidePlot =
                    between(p.x, static_cast<int>(m_dXMin * m_dXScale), static_cast<int>(m_dXMax * m_dXScale)) &&
                    between(p.y, static_cast<int>(m_dYMin * m_dYScale), static_cast<int>(m_dYMax * m_dYScale));
                std::vector<int> kinds;
                for (int kind = 1; kind <= 7; ++kind)
                {
                    if (!shown[kind])
                        continue;
                    m_picked[kind].clear();
                    if ((kind == kPickLine || kind == kPickDisplacementPolyline) && !insidePlot)
                        continue;
                    for (int record : m_regions.Hits(kind, p.x, p.y))
                    {
                        // Regions are those of the last paint: a record deleted since is no hit.
                        if (IsPickable(d, kind, record))
                            m_picked[kind].push_back(record);
                    }
                    if (!m_picked[kind].empty())
                        kinds.push_back(kind);
                }
                if (!kinds.empty())
                {
                    capture(wxCursor(wxCURSOR_CROSS));
                    if (kinds.size() == 1)
                    {
                        std::vector<std::string> names;
                        for (int record : m_picked[kinds[0]])
                            names.push_back(ChoiceText(kinds[0], record, true));
                        SetStatus(HoverPrompt(kinds[0], JoinNames(names)));
                    }
                    else
                    {
                        SetStatus(kMultiplePrompt);
                    }
                    return;
                }
            }
        }
    }
    if ((m_state.captured && !overGrid) || (overGrid && !m_state.annotate))
    {
        if (canvas && canvas->HasCapture())
            canvas->ReleaseMouse();
        if (canvas)
            canvas->SetCursor(wxNullCursor);
        m_state.captured = 0;
        SetStatus(m_strStatusText);
    }
}

bool AreaPlot::IsPickable(const GroundelData& d, int kind, int record)
{
    if (record < 1)
        return false;
    switch (kind)
    {
    case kPickLine: return record <= d.NumDisplacementLines() && d.GetDisplacementLine(record).GetCalculate();
    case kPickDisplacementPolyline:
        return record <= d.NumDisplacementPolylines() && d.GetDisplacementPolyline(record).GetCalculate();
    case kPickSpecificBuilding: return record <= d.NumSpecificBuildings();
    case kPickGenericBuilding: return record <= d.NumGenericBuildings();
    case kPickSpecificUtility: return record <= d.NumSpecificUtilities();
    case kPickGenericUtility: return record <= d.NumGenericUtilities();
    case kPickRailTrack: return record <= d.NumRailTracks();
    default: return false;
    }
}

void AreaPlot::ClickAt(SPoint p)
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    auto lock = doc->TryLockResults();
    if (!lock.owns_lock())
        return; // a run is writing the results
    std::vector<std::string> texts;
    std::map<std::string, std::pair<int, int>> chosen; // text -> kind, record
    const bool shown[8] = {false,
                           m_state.showDisplacementData != 0,
                           m_state.showDisplacementPolylines != 0,
                           m_state.showSpecificBuildings != 0,
                           m_state.showGenericBuildings != 0,
                           m_state.showSpecificUtilities != 0,
                           m_state.showGenericUtilities != 0,
                           m_state.showRailTracks != 0};
    std::string preselected;
    if (m_state.chartMode)
    {
        for (int kind : {1, 2, 3, 5, 4, 6, 7})
        {
            if (!shown[kind])
                continue;
            for (int record : m_picked[kind])
            {
                // The hits are those of the last move: a record removed since (an undo from the
                // keyboard while the pointer stayed still) is no longer there to name or chart.
                if (!IsPickable(doc->Data(), kind, record))
                    continue;
                const std::string text = ChoiceText(kind, record, false);
                if (chosen.emplace(text, std::pair{kind, record}).second)
                    texts.push_back(text);
                if (preselected.empty())
                    preselected = text;
            }
        }
    }
    if (chosen.empty())
    {
        if (m_state.ClickAnnotatesBesideEntities())
            AddAnnotation(p);
        return;
    }
    std::string text = texts.front();
    if (texts.size() > 1)
    {
        const auto first = std::find(texts.begin(), texts.end(), preselected);
        const auto answer = Tarvex::TvWin::Prompts().ChooseOne(
            Groundel::Plan::kAmbiguousMessage, "Entity", texts,
            first == texts.end() ? 0 : static_cast<std::size_t>(first - texts.begin()));
        if (!answer)
            return;
        text = texts[*answer];
    }
    const auto [kind, record] = chosen[text];
    lock.unlock();
    CDialogChooser chooser(Canvas(), *doc);
    // The chart is of this view's model and of the entity clicked, whichever window is active.
    const ChartOpener open = ChartOpenerHook() ? ChartOpenerHook() : ChartOpener([doc](int code, int stage, int entity) {
        doc->m_iCurrentObject = entity;
        ::OpenChartView(*doc, code, stage, entity);
    });
    OpenPickedChart(kind, record, ResultStage(), chooser, open);
}

void AreaPlot::AddAnnotation(SPoint logical)
{
    CGroundelDoc* doc = Doc();
    if (!doc || m_state.grid >= doc->Data().NumDisplacementGrids() || !(m_dXScale != 0) || !(m_dYScale != 0))
        return;
    const GroundelData& d = doc->Data();
    const auto& g = d.GetDisplacementGrid(m_state.grid + 1);
    const double px = logical.x / m_dXScale, py = logical.y / m_dYScale;
    const SGridFrame f = FrameOf(g);
    const double L = m_lengthFactor;
    const auto cell = CellAt(px, py, f.xmin * L, f.xmax * L, f.ymin * L, f.ymax * L, f.nx, f.ny);
    if (!cell)
        return;
    const double w = (f.xmax - f.xmin) * L / f.nx, h = (f.ymax - f.ymin) * L / f.ny;
    const double left = f.xmin * L + cell->k * w, bottom = f.ymin * L + cell->i * h;
    const int stage = ResultStage();
    const int count = g.NumResults(stage);
    const EResult type = m_state.Result();
    for (int j = 0; j < count; ++j)
    {
        if (!g.HasResultAtIndex(stage, j))
            continue;
        const auto& r = g.GetResultFromIndex(stage, j);
        const double x = r.GetXpoint() * L, y = r.GetYpoint() * L;
        if (x < left - 1e-9 || x > left + w + 1e-9 || y < bottom - 1e-9 || y > bottom + h + 1e-9)
            continue;
        const int tl = f.direction == 1 ? j + 1 : j + f.e;
        const int br = f.direction == 1 ? j + f.e : j + 1;
        const int tr = j + f.e + 1;
        if (tr >= count || !g.HasResultAtIndex(stage, tl) || !g.HasResultAtIndex(stage, br) ||
            !g.HasResultAtIndex(stage, tr))
            return;
        const auto v = [&](int k) { return ResultValue(g.GetResultFromIndex(stage, k), type, 1.0); };
        double value = type == EResult::None ? 0.0 : InterpolateCell(px, py, left, bottom, w, h, v(j), v(tl), v(br), v(tr));
        if (type == EResult::Vertical || type == EResult::Horizontal)
            value *= doc->ChartUnits().Conversion(kDisplacement);
        m_state.annotations.push_back({px, py, value});
        Invalidate();
        return;
    }
}
