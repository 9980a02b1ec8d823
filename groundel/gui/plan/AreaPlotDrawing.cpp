// The plan view's drawing of the model: grids, displacement data, tunnels, mines,
// excavations, buildings, utilities, rail tracks and vectors.
#include "groundel/gui/plan/AreaPlot.h"
#include "tvutil/format/DisplayText.h"
#include "groundel/gui/plan/AreaPlotParts.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/plan/PlanVectors.h"
#include "vistane/core/view/DisplacementRules.h"

#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Groundel::Plan;
using Tarvex::Draw::IPainter;
using Tarvex::Draw::SFont;
using Tarvex::Draw::SPen;
using Tarvex::Draw::SPoint;
using namespace Groundel::Plan::Drawing;

namespace
{
// A cross's two arms, each a device pixel longer at its far end, which a stroke leaves out.
std::array<std::pair<SPoint, SPoint>, 2> CrossArms(const IPainter& dc, SPoint at)
{
    // Logical units to one device pixel, at 254 units to the inch, rounded up so that the extra
    // length is never less than a pixel: at 96 pixels to the inch 254 / 96 = 2.65 becomes 3.
    const int p = static_cast<int>(std::ceil(254.0 / dc.PixelsPerInchX()));
    const int q = static_cast<int>(std::ceil(254.0 / dc.PixelsPerInchY()));
    // With p and q both 3, a cross at (100, 100) has arms from (90, 110) to (113, 87) and from
    // (90, 90) to (113, 113).
    return {{{{at.x - 10, at.y + 10}, {at.x + 10 + p, at.y - 10 - q}},
             {{at.x - 10, at.y - 10}, {at.x + 10 + p, at.y + 10 + q}}}};
}
} // namespace

// Strokes the arms as two separate lines with whatever pen the caller has set.
void AreaPlot::DrawCross(IPainter& dc, SPoint at) const
{
    for (const auto& [from, to] : CrossArms(dc, at))
        dc.Line(from, to);
}

// The stations in at are cross centres in logical units, already thinned and clipped by
// DrawDisplacementLines, which also decides crowded. Both branches draw the same segments and
// differ in the number of strokes.
void AreaPlot::DrawLineAndCrosses(IPainter& dc, SPoint a, SPoint b, const std::vector<std::pair<int, int>>& at,
                                  bool crowded) const
{
    // A line whose stations stand apart on the screen is stroked piece by piece, as it always
    // was: a screen smooths a path of many pieces a shade differently. A crowded one (a big
    // model seen whole) is one stroke, line and arms, thousands of strokes fewer.
    if (!crowded)
    {
        dc.Line(a, b);
        for (const auto& [x, y] : at)
            DrawCross(dc, {x, y});
        return;
    }
    std::vector<std::pair<SPoint, SPoint>> path;
    // One segment for the line and two arms for each cross, so 300 crosses make 601 segments
    // without the vector growing on the way.
    path.reserve(1 + 2 * at.size());
    path.push_back({a, b});
    for (const auto& [x, y] : at)
    {
        const auto arms = CrossArms(dc, {x, y});
        path.insert(path.end(), arms.begin(), arms.end());
    }
    dc.Lines(path);
}

// Refreshes what a paint reads from the document: unit factor, axis captions and the grid choice.
// GroundKey and DrawTarvexPlot both call it, so the key and the drawing work from the same values.
// The document is used untested here, so callers check it first.
void AreaPlot::PreparePaint()
{
    CGroundelDoc* doc = Doc();
    const Tarvex::Data::CUnit& units = doc->ChartUnits();
    m_lengthFactor = units.Conversion(kLength);
    m_strXCaption = "x " + units.UnitString(kLength, true);
    m_strYCaption = "y " + units.UnitString(kLength, true);
    m_state.nGrids = doc->Data().NumDisplacementGrids();
    // The chosen grid counts from 0. With 3 grids left a choice of 5 falls back to 2. With none it
    // becomes 0, which is still not below nGrids, so the drawing methods compare it with the
    // number of grids again before fetching one.
    if (m_state.grid >= m_state.nGrids)
        m_state.grid = std::max(0, m_state.nGrids - 1);
}

// Puts into one text the values the ground's strokes depend on, so that equal keys stand for equal
// pictures. A new setting that changes what DrawGround draws has to join the text as well. False
// means the ground has no key and key is left untouched.
bool AreaPlot::GroundKey(std::string& key)
{
    // The displacement data under the results: a thousand assets each on a line of its own
    // are tens of thousands of strokes, the same on every stage. Values written beside the
    // points (annotate mode) follow the stage and the results, so then the ground is drawn
    // with the rest.
    CGroundelDoc* doc = Doc();
    if (!doc || m_bPrinting || !m_state.showDisplacementData || m_state.annotate)
        return false;
    // Must come before the key is put together, since it sets the length factor and may move the
    // grid choice, and both are part of the text.
    PreparePaint();
    const Tarvex::Plot::CLoMetricMap& map = Map();
    // The separators keep neighbouring numbers apart: without them 1 followed by 23 would read the
    // same as 12 followed by 3.
    key = fmt::format("{}|{}|{}|{}|{},{},{},{}|{},{},{},{},{},{}|{}|{},{},{},{}|{}|{}", m_groundChange, m_state.grid,
                      m_lengthFactor, m_dUnitsPerMetre, map.pixelsPerInchX, map.pixelsPerInchY, map.windowOrigin.x,
                      map.windowOrigin.y, map.viewportOrigin.x, map.viewportOrigin.y, m_look.xScale, m_dYScale,
                      m_state.showGrids, m_state.showDisplacementPolylines, m_look.zoomed, m_rectClip.left,
                      m_rectClip.top, m_rectClip.right, m_rectClip.bottom,
                      fmt::format("{}{}{}{}", m_state.showLines, m_state.showPoints, m_state.showImported,
                                  m_state.labelDisplacementData),
                      m_nFontSize);
    return true;
}

// The time one part of the ground may take, 50 ms unless changed. It is a single value shared by
// all plan views, and the returned reference lets a caller set it.
std::chrono::milliseconds& AreaPlot::GroundPart()
{
    static std::chrono::milliseconds part{50};
    return part;
}

// Returns true once the ground is whole. On false the caller keeps resume and passes it back to go
// on from there: 0 means nothing is drawn yet, and any other value is the number, from 1, of the
// next displacement line.
bool AreaPlot::DrawGround(IPainter& dc, std::size_t& resume)
{
    // A big model's displacement lines (one for each of a thousand assets) are most of a
    // second of strokes on a busy machine: a window paint draws them for a while, shows them,
    // and the next paint draws the rest over the pixels kept. Each line is a stroke of its
    // own, so the picture ends as the one drawn in one go. Labels are written with whatever
    // font the painter holds, so a labelled ground is drawn whole.
    dc.SetBrush({0xFFFFFF, true});
    const bool inParts = m_bWindowPaint && !m_state.labelDisplacementData;
    // The greatest time point is never reached, so a ground not drawn in parts runs through in one
    // call.
    const auto until = inParts ? std::chrono::steady_clock::now() + GroundPart()
                               : std::chrono::steady_clock::time_point::max();
    // Grids and polylines belong to the first part alone and are not timed. Setting resume to 1
    // both marks them as done and names the first line to draw.
    if (resume == 0)
    {
        if (m_state.showGrids)
            DrawDisplacementGrid(dc);
        if (m_state.showDisplacementPolylines)
            DrawDisplacementPolylines(dc);
        resume = 1;
    }
    if (m_state.showLines)
    {
        int next = static_cast<int>(resume);
        const bool drawn = DrawDisplacementLines(dc, next, until);
        // Stored before the early return, or the next part would draw the same lines again.
        resume = static_cast<std::size_t>(next);
        if (!drawn)
            return false;
    }
    // Points and imported sets wait for the part that finishes the lines, so they lie on top just
    // as in a ground drawn whole. No result values are asked for, as GroundKey turns annotate mode
    // away.
    if (m_state.showPoints)
        DrawDisplacementPoints(dc, false);
    if (m_state.showImported)
        DrawImportedDisplacements(dc);
    return true;
}

// The same layers in the same order as DrawGround, but in one go and with values beside the points
// when results is set. A change to the order in one method needs the same change in the other, or
// the picture would depend on which of them drew it.
void AreaPlot::DrawDisplacementData(IPainter& dc, bool results)
{
    if (m_state.showGrids)
        DrawDisplacementGrid(dc);
    if (m_state.showDisplacementPolylines)
        DrawDisplacementPolylines(dc);
    if (m_state.showLines)
    {
        int first = 1;
        DrawDisplacementLines(dc, first);
    }
    if (m_state.showPoints)
        DrawDisplacementPoints(dc, results);
    if (m_state.showImported)
        DrawImportedDisplacements(dc);
}

// Draws from the bottom up: displacement data, vectors, contours, colour key, then tunnels,
// excavations, buildings, utilities and rail tracks, with the caption last. The caption waits
// because the methods before it may replace its text.
void AreaPlot::DrawTarvexPlot(IPainter& dc)
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    GroundelData& d = doc->Data();
    PreparePaint();
    const std::string lengthLabel = doc->ChartUnits().Label(kLength, false, false);
    dc.SetBrush({0xFFFFFF, true});

    // Results are read only while no run is writing them.
    auto lock = doc->TryLockResults();
    // The lock is held until the method returns, and the flag tells the methods called from here
    // that results may be read. If a run holds the results, the plan is still drawn, without
    // vectors, contours or values.
    m_bResultsReadable = lock.owns_lock();
    m_paintWhole = m_bResultsReadable;
    const int stage = ResultStage();
    // The flag is tested first, so the results are not even asked about while a run is writing
    // them.
    const bool results = m_bResultsReadable && d.ResultsExist(stage);

    if (m_state.grid < m_state.nGrids)
    {
        // The view counts grids from 0 and the model from 1, so choice 0 fetches and is captioned
        // as grid 1.
        const auto& g = d.GetDisplacementGrid(m_state.grid + 1);
        m_strCaption = Tarvex::DisplaySprintf("Grid %i (level %.3f%s)", m_state.grid + 1, g.GetStart().z * m_lengthFactor,
                                    lengthLabel);
    }
    if (m_state.showDisplacementData)
    {
        BuildHitRegions();
        // If the ground is already on the device, drawing the data again would only repeat its
        // strokes.
        if (!GroundDrawn())
            DrawDisplacementData(dc, results);
    }
    if (m_state.showVectors && results)
        DrawVectors(dc);
    bool contoursPending = false;
    m_keyPlan = {};
    if ((m_state.fillContours || m_state.lineContours) && m_bResultsReadable && d.DisplacementGridResultsExist(stage))
    {
        // A null result means the contours are not ready yet, which is kept apart from a field
        // that is ready but too even to contour.
        const Groundel::Plan::SContourBuild* built = Contours(stage);
        if (!built)
        {
            // Traced elsewhere: the plan is drawn without them until they arrive.
            contoursPending = true;
        }
        else if (built->ranged && std::fabs(built->range.max - built->range.min) >= 1e-10)
        {
            // Contours need a spread of at least 1e-10 between the least and greatest value. Below
            // that the field counts as uniform, and neither contours nor a colour key are drawn.
            m_state.uniformField = 0;
            DrawContours(dc, *built);
        }
        else
        {
            m_state.uniformField = 1;
        }
    }
    // The key is drawn without a clip, and the zoomed view's clip is set again after it for the
    // elements that follow.
    dc.ResetClip();
    // Emptied even when no key follows, so that rows of an earlier paint do not linger. The
    // pending test below is needed because uniformField still holds the last paint's answer while
    // contours are awaited.
    m_keyRows.clear();
    if (m_state.fillContours && !m_state.uniformField && results && !contoursPending)
        DrawColourKey(dc);
    if (m_look.zoomed)
        dc.SetClip(ClipLogical());

    BuildHitRegions();
    if (m_state.showTunnels)
        DrawTunnelsAndMines(dc);
    if (m_state.showExcavations)
        DrawExcavations(dc);
    const SPlanPieces pieces = CollectPieces(d);
    const SPen buildingPen = Pen(Tarvex::Draw::Rgb(173, 136, 132), 4);
    const SPen utilityPen = Pen(Tarvex::Draw::Rgb(180, 188, 192), 1);
    // Generic buildings and utilities share their colours with the specific ones and are told
    // apart by this wider, dashed pen.
    const SPen genericBuildingPen{Tarvex::Draw::Rgb(173, 136, 132), 6, Tarvex::Draw::EPenStyle::User, {10, 8}};
    const SPen genericUtilityPen{Tarvex::Draw::Rgb(180, 188, 192), 6, Tarvex::Draw::EPenStyle::User, {10, 8}};
    // An empty name makes DrawPieces leave the label out, so generic elements go unnamed even with
    // labels on.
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

    // The caption stands at the top edge of the plot, where a zoomed view's clip could cut it. The
    // font is set again because element labels leave one of 85% size behind.
    dc.ResetClip();
    dc.SetFont(SFont{"Arial", m_nFontSize, 0});
    dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
    dc.SetTextColour(0);
    dc.Text({static_cast<int>((m_look.xMin + m_look.xMax) * 0.5 * m_look.xScale),
             static_cast<int>(m_look.yMax * m_dYScale) + dc.PixelsPerInchY() / 10},
            m_strCaption);
    // Cleared while the lock is still held, so the flag does not outlast the right to read the
    // results.
    m_bResultsReadable = false;

    // The text is copied into the closure, since warning is gone by the time the closure runs.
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
    // Grids extruded in any direction other than 0 or 1 are not drawn here.
    if (g.GetExtrusionDirection() != 0 && g.GetExtrusionDirection() != 1)
        return;
    const SGridFrame f = FrameOf(g);
    // The corner opposite (x1, y1). In direction 1 a line from (0, 0) to (50, 0) extruded by 20
    // gives (50, 20). In direction 0 a line from (0, 0) to (0, 50) gives (20, 50).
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
        // A record names its polyline by number, and that number may be unset or beyond the list,
        // so it is checked before the polyline is fetched.
        if (!rec.GetCalculate() || rec.GetPolyline() < 1 || rec.GetPolyline() > d.NumPolylines())
            continue;
        const auto& pl = d.GetPolyline(rec.GetPolyline());
        std::vector<SPoint> points;
        for (const auto& p : pl.Points())
            points.push_back(ToLogical(p.x, p.y));
        if (points.size() >= 2)
            dc.Polyline(points);
        const int n2 = rec.GetIntervalsAlongLine();
        // At least one interval is required, which also keeps the division by n2 below from being
        // one by zero.
        if (pl.NumPoint() > 0 && n2 >= 1 && Vistane::DrawnNodeByNode(rec))
        {
            const double len = pl.Len(false);
            // Intervals give one cross more than their number, both ends included: a length of 30
            // in 3 intervals has crosses at 0, 10, 20 and 30.
            for (int j = 0; j <= n2; ++j)
            {
                Vec3<double> at;
                if (pl.PointAt(len * j / n2, at) >= 0)
                    DrawCross(dc, ToLogical(at.x, at.y));
            }
        }
    }
}

// Draws lines from number next on and leaves next at the first line not yet drawn. Returns false
// when time ran out before the end, and true when next has passed the last line.
bool AreaPlot::DrawDisplacementLines(IPainter& dc, int& next, std::chrono::steady_clock::time_point until)
{
    const GroundelData& d = Doc()->Data();
    dc.SetPen(SelectPen(dc, 2, 0, 1));
    // The clip, widened by a cross's reach, so that crosses half inside still show.
    const Tarvex::Draw::SRect clip = ClipLogical().Normalised();
    // Normalised comes first because taking 40 from top and adding 40 to bottom widens the
    // rectangle only if top is the smaller. A cross reaches 10 units and about a pixel more, well
    // within 40.
    const Tarvex::Draw::SRect visible{clip.left - 40, clip.top - 40, clip.right + 40, clip.bottom + 40};
    bool drewOne = false; // each part draws at least one line, so that the ground gets whole
    // The counter is a reference to next, so the place reached survives the early return without
    // being copied back.
    for (int& n = next; n <= d.NumDisplacementLines(); ++n)
    {
        // The clock is looked at between lines, not within one, so a part may overrun by the line
        // in hand. Lines not marked for calculation do not count as drawn.
        if (drewOne && std::chrono::steady_clock::now() >= until)
            return false;
        const auto& line = d.GetDisplacementLine(n);
        if (!line.GetCalculate())
            continue;
        const SPoint a = ToLogical(line.GetStart().x, line.GetStart().y);
        const SPoint b = ToLogical(line.GetEnd().x, line.GetEnd().y);
        // Crosses closer together than a few pixels run into one smudge: a device shows those
        // its pixels tell apart, so a print, of far more dots to the inch, keeps more of them.
        std::vector<std::pair<int, int>> crosses;
        bool crowded = false;
        if (Vistane::DrawnNodeByNode(line))
        {
            const std::vector<std::pair<int, int>> stations =
                LineCrosses(a.x, a.y, b.x, b.y, line.GetIntervalsAlongLine());
            // The factors are pixels per logical unit. At 96 pixels to the inch stations 5 units
            // apart are 1.9 pixels apart, at 600 they are 11.8.
            crosses =
                SeparateCrosses(stations, dc.PixelsPerInchX() / 254.0, dc.PixelsPerInchY() / 254.0, kCrossGapPixels);
            // Decided before the crosses outside the view are dropped. Afterwards a zoomed view
            // would count as crowded merely because some crosses lie off the plot, and its strokes
            // would change.
            crowded = crosses.size() < stations.size();
            // Zoomed in, most crosses of a big model fall outside the plot and are clipped away.
            if (m_look.zoomed)
                std::erase_if(crosses, [&](const std::pair<int, int>& c)
                              { return !visible.Contains({c.first, c.second}); });
        }
        DrawLineAndCrosses(dc, a, b, crosses, crowded);
        drewOne = true;
        if (m_state.labelDisplacementData)
        {
            dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
            dc.Text({static_cast<int>((a.x + b.x) * 0.5), static_cast<int>((a.y + b.y) * 0.5)},
                    fmt::sprintf("Line %d", n));
        }
    }
    return true;
}

// Marks the points and writes either their numbers or their values beside them. Labels take
// precedence, so values appear only in annotate mode with labels off, and only at points that have
// a result for the stage.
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
            dc.Text(at, Tarvex::DisplaySprintf("%6.4g", ResultValue(pt.GetResultFromIndex(ResultStage(), 0), r, c)));
            // Set once a value has really been written, so a plan without values keeps the grid's
            // caption.
            m_strCaption = ResultName(r, false);
        }
    }
}

void AreaPlot::DrawImportedDisplacements(IPainter& dc)
{
    const GroundelData& d = Doc()->Data();
    for (int s = 1; s <= d.NumImportedDisplacementsSets(); ++s)
    {
        // Starts again in each set, so the same number can stand beside points of different sets.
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
    // Writes the name at the middle of the centre line in 85% of the plot's font size: 100 becomes
    // 85.
    const auto label = [&](double x1, double y1, double x2, double y2, const std::string& name) {
        if (!m_state.labelElements)
            return;
        dc.SetFont(SFont{"Arial", static_cast<int>(0.85 * m_nFontSize), 0});
        dc.SetTextColour(0);
        dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
        dc.Text(ToLogical((x1 + x2) / 2, (y1 + y2) / 2), name);
    };
    // Takes the half width h. The first corner is repeated at the end because a polyline does not
    // close itself.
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
        // The diameter can differ from stage to stage, so it is fetched for the stage shown and
        // halved for the outline: 6 gives 3.
        const double dia = d.GetStageDependentProperty(ResultStage(), 0, n, 0, 1);
        outline(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetXCentreLine2(), t.GetYCentreLine2(), 0.5 * dia);
        label(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetName());
    }
    // Unlike tunnels, mines are not tested against the stage, so they show in all of them.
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
    // Serves polygonal and circular excavations alike, since both offer a centroid and a name.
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
        // An excavation without corners has no first point to repeat, and front on an empty vector
        // is undefined.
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
        // The ellipse is given by two opposite corners of its bounding box, so a circle comes out
        // flattened where the x and y scales differ.
        const SPoint a = ToLogical(e.GetXMin(), e.GetYMax());
        const SPoint b = ToLogical(e.GetXMax(), e.GetYMin());
        dc.Ellipse({a.x, a.y, b.x, b.y});
        label(e);
    }
}

// The record at index i belongs to element i + 1. An element without pieces must therefore keep an
// empty record in its place, or the names after it would shift.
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
            // The label sits at the middle of the element's first piece, not of the whole element.
            // The pen is set again after the text, ready for the next record.
            const SPiece& first = records[i].front();
            dc.SetFont(SFont{"Arial", static_cast<int>(0.85 * m_nFontSize), 0});
            dc.SetTextColour(0);
            dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
            dc.Text(ToLogical((first.first.x + first.second.x) / 2, (first.first.y + first.second.y) / 2), text);
            dc.SetPen(pen);
        }
    }
}

// Marks with a cross where the transects of generic elements meet their polylines. The pens are
// thin and solid, in the colour of the dashed lines they lie on.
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
        // The polyline's number is checked apart from the track's own validity, before it is used
        // to fetch the polyline.
        if (!d.ValidRailTrack(n, false) || t.GetPolyline() < 1 || t.GetPolyline() > d.NumPolylines())
            continue;
        const auto& pl = d.GetPolyline(t.GetPolyline());
        const auto pieces = PolylinePieces(pl, t.GetPolylineStart(), t.GetPolylineEnd());
        if (pieces.empty())
            continue;
        // The track is passed as a list of one record, so the name function ignores its number and
        // returns this track's name. The sleeper ticks below rely on the pen that DrawPieces
        // leaves set.
        DrawPieces(dc, {pieces}, pen, [&](int) { return t.GetName(); });
        for (const SPiece& tick : SleeperTicks(pl, t.GetPolylineStart(), t.GetPolylineEnd()))
            dc.Line(ToLogical(tick.first.x, tick.first.y), ToLogical(tick.second.x, tick.second.y));
    }
}

// Goes through the grid's results twice, first for the range that fixes the scale, then to draw.
// It reads results, so it must run while DrawTarvexPlot holds the lock.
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
    // The caption is taken before the draw test, so it can still be shown when no vectors are
    // drawn.
    if (!start.caption.empty())
        m_strCaption = start.caption;
    if (!start.draw)
        return;
    const Tarvex::Data::CUnit& units = Doc()->ChartUnits();
    const double c = units.Conversion(kDisplacement);
    const int stage = ResultStage();
    const int count = g.NumResults(stage);
    dc.SetPen(SelectPen(dc, 4, 0, 1));
    // The limits start the wrong way round. If no result is counted, the difference stays at -2e10
    // and the test after the loop ends the method.
    double largest = -1e10, smallest = 1e10;
    for (int k = 0; k < count; ++k)
    {
        if (!g.HasResultAtIndex(stage, k))
            continue;
        const auto& r = g.GetResultFromIndex(stage, k);
        if (horizontal)
        {
            // The length of the movement in chart units: 3 in x and 4 in y give 5.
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
    // Results without any spread get no vectors. Written as a negated comparison, the test also
    // turns away a NaN, as the scale test below does.
    if (!(largest - smallest >= 1e-10))
        return;
    const double scale = VectorScaleInUse(m_state.storedVectorScale, largest, m_look.xMin, m_look.xMax);
    if (!(scale > 0.0))
        return;
    m_dVectorScale = scale;
    for (int k = 0; k < count; ++k)
    {
        if (!g.HasResultAtIndex(stage, k))
            continue;
        const auto& r = g.GetResultFromIndex(stage, k);
        // Points inside an excavation at this stage get no arrow or strain mark.
        if (d.IsPointInAnyExcavation(r.GetPoint(), stage))
            continue;
        const SPoint p0 = ToLogical(r.GetXpoint(), r.GetYpoint());
        if (horizontal)
        {
            // Movement divided by the scale is a length on the plan, which the axis scales turn
            // into logical units: a movement of 20 at a scale of 10 is 2 plan units long.
            const SPoint tip{static_cast<int>(p0.x + r.GetXdisplacement() * c / scale * m_look.xScale),
                             static_cast<int>(p0.y + r.GetYdisplacement() * c / scale * m_dYScale)};
            const SArrow a = ArrowStrokes(p0, tip);
            dc.Line(a.tail, a.tip);
            dc.Line(a.tip, a.barb1);
            dc.Line(a.tip, a.barb2);
        }
        else
        {
            const double alpha = r.GetPrincipalStrainAngle();
            // The mark is given half the scaled strain: 0.004 at a scale of 0.001 passes 2. The
            // minor strain's mark is turned by a quarter circle, pi / 2, from the major one's.
            const SMark major = StrainMark(p0, alpha, 0.5 * r.GetMajorPrincipalStrain() / scale, m_look.xScale, m_dYScale);
            const SMark minor = StrainMark(p0, alpha + 1.5707963267948966, 0.5 * r.GetMinorPrincipalStrain() / scale,
                                           m_look.xScale, m_dYScale);
            dc.Line(major.from, major.to);
            dc.Line(minor.from, minor.to);
        }
    }
    // Replaces the caption set at the start, now that the scale in use is known.
    m_strCaption = VectorCaption(horizontal, n, g.GetStart().z * m_lengthFactor, units.Label(kLength, false, false),
                                 scale, units.Label(kDisplacement, false, false));
}

// The part of the grid that lies within the view, with factor applied to the grid's limits first.
// A view of 0 to 100 and a grid of 20 to 150 give 20 to 100. If they do not meet, the minimum
// exceeds the maximum, as in 120 to 100, and the caller has to expect that.
SBox AreaPlot::VisibleGridBox(const SGridFrame& f, double factor) const
{
    return {std::max(m_look.xMin, f.xmin * factor), std::min(m_look.xMax, f.xmax * factor),
            std::max(m_look.yMin, f.ymin * factor), std::min(m_look.yMax, f.ymax * factor)};
}

void AreaPlot::OnDraw(wxDC* dc)
{
    // Set just for the time of the window's own paint. DrawGround reads it to decide whether it
    // may stop part way, so drawing that does not come through here gets its ground whole.
    m_bWindowPaint = true;
    CPlot::OnDraw(dc);
    m_bWindowPaint = false;
}
