// The plan view under the pointer: the status line, picking an entity, opening its chart
// and placing annotations.
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/plan/AreaPlotParts.h"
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
#include <utility>

using namespace Groundel::Plan;
using Tarvex::Draw::SPoint;
using namespace Groundel::Plan::Drawing;

namespace
{
// Answers the chooser's questions with dialogs over the parent window, passing each result back
// unchanged. It owns neither the window nor the document, so both must outlive it; ClickAt keeps
// one on the stack for a single OpenPickedChart call.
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
} // namespace

// Records where the drawn entities lie, for MouseMoveAt to test the pointer against. A printing
// pass leaves the earlier regions in place, since a printed page need not share the window's
// scales.
void AreaPlot::BuildHitRegions()
{
    CGroundelDoc* doc = Doc();
    if (!doc || m_bPrinting)
        return;
    m_regions.Build(CollectPieces(doc->Data()), m_lengthFactor, m_look.xScale, m_dYScale);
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
    // m_state.grid counts from 0 while the document's grids count from 1, hence the + 1 below.
    // With no grids, index 0 already fails this test.
    if (!doc || m_state.grid >= doc->Data().NumDisplacementGrids())
        return false;
    const SBox v = VisibleGridBox(FrameOf(doc->Data().GetDisplacementGrid(m_state.grid + 1)), m_lengthFactor);
    // Scaling can turn the edges round: with a y scale of -2, edges 10 and 50 become -20 and -100.
    // Normalised puts them in order before the test.
    Tarvex::Draw::SRect r{static_cast<int>(v.left * m_look.xScale), static_cast<int>(v.bottom * m_dYScale),
                          static_cast<int>(v.right * m_look.xScale), static_cast<int>(v.top * m_dYScale)};
    return r.Normalised().Contains(p);
}

// Handles a pointer move by settling the cursor and capture, the status text, and m_picked, the
// hit lists that ClickAt reads later. An entity under the pointer wins over the annotation prompt.
void AreaPlot::MouseMoveAt(SPoint p)
{
    if (!m_bActive || !(m_state.chartMode || m_state.annotate))
        return;
    CGroundelDoc* doc = Doc();
    const bool overGrid = IsOverGrid(p);
    wxWindow* canvas = Canvas();
    // Captures only when not yet captured, because wxWidgets wants each CaptureMouse matched by a
    // ReleaseMouse and the block at the end releases once. Capture keeps moves coming after the
    // pointer leaves the canvas, so the cursor can still be put back.
    const auto capture = [&](const wxCursor& cursor) {
        if (canvas && !canvas->HasCapture())
            canvas->CaptureMouse();
        if (canvas)
            canvas->SetCursor(cursor);
        m_state.captured = 1;
    };
    // With chart mode also on, this is only a starting point: a hit below replaces the cursor and
    // prompt. With no hit the annotation prompt stays, since neither half of the last condition
    // holds.
    if (m_state.annotate && overGrid)
    {
        capture(Groundel::View3D::CursorOf(kAnnotateCursor));
        SetStatus(AnnotatePrompt(ResultName(m_state.Result(), true)));
        if (!m_state.chartMode)
            return;
    }
    if (m_state.chartMode && doc)
    {
        // Tries the lock without waiting, so a run that holds the results does not stall the
        // pointer.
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
                    // Takes the limits in either order, because a negative scale swaps minimum and
                    // maximum. The limits themselves count as inside.
                    return v >= std::min(a, b) && v <= std::max(a, b);
                };
                const bool insidePlot =
                    between(p.x, static_cast<int>(m_look.xMin * m_look.xScale), static_cast<int>(m_look.xMax * m_look.xScale)) &&
                    between(p.y, static_cast<int>(m_look.yMin * m_dYScale), static_cast<int>(m_look.yMax * m_dYScale));
                std::vector<int> kinds;
                for (int kind = 1; kind <= 7; ++kind)
                {
                    if (!shown[kind])
                        continue;
                    // Cleared before the window test, so a line hit earlier does not stay
                    // clickable once the pointer is outside the plotted window.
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
                    // Leaves before the release below, which would otherwise drop the capture just
                    // taken, for instance over a building outside the grid.
                    return;
                }
            }
        }
    }
    // Two cases restore the plain state: the pointer is off the grid while captured, or over the
    // grid with annotating off. Off the grid with nothing captured, the status line is left alone.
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

// Says whether a record number from the hit regions still names an entity to chart. Records count
// from 1, so with 4 rail tracks 1 to 4 pass while 0 and 5 fail.
bool AreaPlot::IsPickable(const GroundelData& d, int kind, int record)
{
    if (record < 1)
        return false;
    switch (kind)
    {
    // The range test comes first, so the line is not fetched with a number beyond the end.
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

// Works from the hits of the last MouseMoveAt; the click position itself matters only for an
// annotation. One candidate goes straight on to its chart, while several are put to the user
// first.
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
        // This order is also the order of the list and decides the preselection: specific
        // utilities (5) come before generic buildings (4). Entities with equal wording share one
        // entry, which stands for the first of them.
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
        // AddAnnotation reads the results without locking them itself and relies on the lock held
        // here.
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
    // Released here so that the lock is not held while the chart dialogs are open.
    lock.unlock();
    CDialogChooser chooser(Canvas(), *doc);
    // The chart is of this view's model and of the entity clicked, whichever window is active.
    const ChartOpener open = ChartOpenerHook() ? ChartOpenerHook() : ChartOpener([doc](int code, int stage, int entity) {
        doc->m_iCurrentObject = entity;
        ::OpenChartView(*doc, code, stage, entity);
    });
    OpenPickedChart(kind, record, ResultStage(), chooser, open);
}

// Labels the clicked point with an interpolated result. It finds the grid cell, takes the first
// stored result inside it as the lower-left corner, reaches the other three corners by index and
// blends the four values.
void AreaPlot::AddAnnotation(SPoint logical)
{
    CGroundelDoc* doc = Doc();
    if (!doc || m_state.grid >= doc->Data().NumDisplacementGrids() || !(m_look.xScale != 0) || !(m_dYScale != 0))
        return;
    const GroundelData& d = doc->Data();
    const auto& g = d.GetDisplacementGrid(m_state.grid + 1);
    // Undoes the drawing scale but not m_lengthFactor, which is why grid limits and result points
    // are multiplied by L before they are compared with px and py.
    const double px = logical.x / m_look.xScale, py = logical.y / m_dYScale;
    const SGridFrame f = FrameOf(g);
    const double L = m_lengthFactor;
    const auto cell = CellAt(px, py, f.xmin * L, f.xmax * L, f.ymin * L, f.ymax * L, f.nx, f.ny);
    if (!cell)
        return;
    // k counts columns from the left and i counts rows from the bottom. With x limits 0 to 100, L
    // of 1 and nx of 10, w is 10, and k of 3 gives a left edge of 30.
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
        // The tolerance keeps rounding from shutting out a corner that lies exactly on the cell's
        // edge.
        if (x < left - 1e-9 || x > left + w + 1e-9 || y < bottom - 1e-9 || y > bottom + h + 1e-9)
            continue;
        // For direction 1 the next index is one point up, otherwise one point to the right. With j
        // of 7 and e of 5, top left and bottom right are 8 and 12 for direction 1, or 12 and 8
        // otherwise; top right is 13 either way.
        const int tl = f.direction == 1 ? j + 1 : j + f.e;
        const int br = f.direction == 1 ? j + f.e : j + 1;
        const int tr = j + f.e + 1;
        if (tr >= count || !g.HasResultAtIndex(stage, tl) || !g.HasResultAtIndex(stage, br) ||
            !g.HasResultAtIndex(stage, tr))
            return;
        const auto v = [&](int k) { return ResultValue(g.GetResultFromIndex(stage, k), type, 1.0); };
        double value = type == EResult::None ? 0.0 : InterpolateCell(px, py, left, bottom, w, h, v(j), v(tl), v(br), v(tr));
        // Only displacements are turned into chart units; values of other types are stored as
        // ResultValue gives them.
        if (type == EResult::Vertical || type == EResult::Horizontal)
            value *= doc->ChartUnits().Conversion(kDisplacement);
        m_state.annotations.push_back({px, py, value});
        Invalidate();
        return;
    }
}
