// The plan view's contours: traced at once, or on a worker for a big grid while the window
// paints without them, then drawn with their colour key.
#include "groundel/gui/plan/AreaPlot.h"
#include "tvutil/format/DisplayText.h"
#include "groundel/gui/plan/AreaPlotParts.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/program/AppServices.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

using namespace Groundel::Plan;
using Tarvex::Draw::IPainter;
using Tarvex::Draw::SFont;
using Tarvex::Draw::SPoint;
using namespace Groundel::Plan::Drawing;

AreaPlot::ContourTracer& AreaPlot::ContourTracerHook()
{
    static ContourTracer tracer;
    return tracer;
}

void AreaPlot::ReleaseBuild(std::optional<Groundel::Plan::SContourBuild>& build)
{
    // The pieces of a big grid are hundreds of megabytes, and giving them back held the window
    // for a quarter of a second on a busy machine: the worker that frees closed models frees
    // them. Nothing refers to them once they are replaced.
    if (build)
        Groundel::ReleaseInBackground(
            [gone = std::make_shared<Groundel::Plan::SContourBuild>(std::move(*build))] {});
    build.reset();
}

bool AreaPlot::ContoursPending() const
{
    return m_contourCache->job.Busy() || m_contourCache->pending.has_value() || m_contourCache->snapshotDue;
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
    if (auto arrived = std::exchange(cache.arrived, std::nullopt))
    {
        ReleaseBuild(cache.built);
        cache.built = std::move(arrived);
        ++cache.builtSerial;
        cache.pending.reset();
    }
    if (!cache.built || !(cache.built->key == key))
    {
        if (cache.pending == key && cache.job.Pending())
            return nullptr;
        if (cache.failed == key)
        {
            m_strCaption = ContourFailedCaption(key.grid, cache.failure);
            return nullptr;
        }
        const auto& g = d.GetDisplacementGrid(key.grid);
        if (m_bWindowPaint && static_cast<std::size_t>(std::max(g.NumResults(key.stage), 0)) >=
                                  kContourPointsInBackground)
        {
            // The copy the worker traces is taken after this paint, in a turn of the event loop
            // of its own: a paint that draws the model and then copies a million results holds
            // the window for both.
            if (cache.pending != key || !cache.snapshotDue)
            {
                cache.job.Cancel(); // what it would give is not wanted any more
                cache.arrived.reset();
                cache.pending = key;
                if (!std::exchange(cache.snapshotDue, true))
                    CallAfter([this] { StartContourTrace(); });
                OnContourNews();
            }
            return nullptr;
        }
        // Prints, exports and small grids are traced at once.
        cache.job.Cancel();
        cache.pending.reset();
        cache.snapshotDue = false;
        ++m_contourBuilds;
        ReleaseBuild(cache.built);
        cache.built = BuildContours(TraceInput(d, key));
        ++cache.builtSerial;
    }
    const SContourBuild& built = *cache.built;
    if (built.ranged)
    {
        m_dInterval = built.range.interval;
        m_levelWarning.Traced(built.range.tooMany, m_state.storedInterval);
    }
    return &built;
}

Groundel::Plan::SContourInput AreaPlot::TraceFrame(const GroundelData& d, const Groundel::Plan::SContourKey& key)
{
    Groundel::Plan::SContourInput input = Groundel::Plan::ContourInputFrame(d, key);
    const auto& g = d.GetDisplacementGrid(key.grid);
    input.traceCells = g.GetCalculate() && (g.GetExtrusionDirection() == 0 || g.GetExtrusionDirection() == 1);
    return input;
}

Groundel::Plan::SContourInput AreaPlot::TraceInput(const GroundelData& d, const Groundel::Plan::SContourKey& key)
{
    Groundel::Plan::SContourInput input = TraceFrame(d, key);
    Groundel::Plan::CopyContourResults(d, input, -1, 0);
    return input;
}

void AreaPlot::StartContourTrace()
{
    using namespace Groundel::Plan;
    SContourCache& cache = *m_contourCache;
    if (!cache.snapshotDue || !cache.pending)
    {
        cache.snapshotDue = false;
        cache.copy.reset();
        return;
    }
    const SContourKey key = *cache.pending;
    CGroundelDoc* doc = Doc();
    // The paint that asked saw the model as it is now, with its results readable; anything
    // else and the next paint asks again for what it shows then. Every part of the copy is
    // taken under the same test: a change between two parts counts in the view's changes.
    auto lock = doc ? doc->TryLockResults() : std::unique_lock<std::mutex>();
    if (!doc || !lock.owns_lock() || key.modelChange != m_modelChange ||
        key.grid > doc->Data().NumDisplacementGrids() || !doc->Data().DisplacementGridResultsExist(key.stage))
    {
        cache.snapshotDue = false;
        cache.copy.reset();
        cache.pending.reset();
        Invalidate();
        return;
    }
    const GroundelData& d = doc->Data();
    if (!cache.copy || !(cache.copy->key == key))
        cache.copy = TraceFrame(d, key);
    // A part at a time on this thread alone: on a busy machine a copy spread over every core
    // waits for the slowest of them, and the window with it.
    if (CopyContourResults(d, *cache.copy, kContourCopyPart, 1) < ContourResultCount(d, key))
    {
        cache.nextPart.StartOnce(1);
        return;
    }
    cache.snapshotDue = false;
    ++m_contourBuilds;
    cache.job.Start(*std::exchange(cache.copy, std::nullopt),
                    [tracer = ContourTracerHook()](const SContourInput& snapshot, const std::atomic<bool>& cancel,
                                                   const std::function<void(int)>& progress)
                    {
                        return tracer ? tracer(snapshot, &cancel, progress)
                                      : BuildContours(snapshot, 0, &cancel, progress);
                    });
    OnContourNews();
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
                                  const Tarvex::Draw::SRect& visible, const Groundel::Plan::SContourBuild& built,
                                  bool fill)
{
    // On the screen a grid whose cells are smaller than a pixel is drawn as the picture its
    // band polygons (or its lines) make at that size, in one go; a print draws every piece.
    const Tarvex::Plot::CLoMetricMap& map = Map();
    if (f.nx <= 0 || f.ny <= 0 || !Canvas())
        return false;
    const double cellX = std::fabs((f.xmax - f.xmin) * m_lengthFactor * m_look.xScale / f.nx) * map.Kx();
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
    toDevice.ax = m_look.xScale * map.Kx();
    toDevice.bx = map.viewportOrigin.x - map.windowOrigin.x * map.Kx();
    toDevice.ay = -m_dYScale * map.Ky();
    toDevice.by = map.viewportOrigin.y + map.windowOrigin.y * map.Ky();
    // A paint of the same bands at the same place (the window uncovered, the model's other
    // entities redrawn) takes the picture made last time.
    SContourCache::SPicture& kept = m_contourCache->picture;
    const SContourCache::SPicture wanted{&built == &*m_contourCache->built ? m_contourCache->builtSerial : 0,
                                         toDevice, device, {}, fill};
    if (wanted.serial == 0 || !kept.SameAs(wanted))
    {
        Groundel::Plan::SBandPicture picture =
            (fill ? Groundel::Plan::BandPicture : Groundel::Plan::LinePicture)(
                built, toDevice, device.left, device.top, device.right - device.left, device.bottom - device.top);
        kept = wanted;
        kept.image.width = picture.width;
        kept.image.height = picture.height;
        kept.image.rgb = std::move(picture.rgb);
    }
    dc.StretchImage(map.DPtoLP(device), kept.image);
    if (wanted.serial == 0)
        kept = {};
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
    Tarvex::Draw::SRect visibleL{static_cast<int>(visible.left * m_look.xScale), static_cast<int>(visible.top * m_dYScale),
                                 static_cast<int>(visible.right * m_look.xScale),
                                 static_cast<int>(visible.bottom * m_dYScale)};
    visibleL = visibleL.Normalised();
    const bool fill = m_state.fillContours != 0;
    // The values clicked in annotate mode go over the contours, however the bands were drawn.
    const auto writeAnnotations = [&] {
        dc.SetTextColour(0);
        dc.SetTextAlign(Tarvex::Draw::kAlignBottom | Tarvex::Draw::kAlignCentre);
        for (const SAnnotation& a : m_state.annotations)
            dc.Text({static_cast<int>(a.x * m_look.xScale), static_cast<int>(a.y * m_dYScale)},
                    Tarvex::DisplaySprintf("%6.4g", a.value));
    };
    const bool onScreen = !dc.IsPrinting() && !m_bPrinting;
    if (fill && onScreen && DrawBandsAsPicture(dc, f, visibleL, built, true))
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
    // Line contours go out as one stroke per level, after the walk: a big grid has a hundred
    // thousand pieces, and a stroke and a pen each held the window for most of a second.
    struct SLevelStroke
    {
        Tarvex::Draw::Colour colour;
        std::vector<std::pair<SPoint, SPoint>> segments;
    };
    std::vector<SLevelStroke> strokes;
    std::unordered_map<Tarvex::Draw::Colour, std::size_t> strokeOf;
    struct SLabel
    {
        Tarvex::Draw::Colour colour;
        SPoint at;
        double level;
    };
    std::vector<SLabel> labels;
    const bool linesDrawn = !fill && onScreen && DrawBandsAsPicture(dc, f, visibleL, built, false);
    for (const Groundel::Plan::SContourCell& cell : built.cells)
    {
        Tarvex::Draw::SRect cellL{static_cast<int>(cell.left * m_look.xScale), static_cast<int>(cell.top * m_dYScale),
                                  static_cast<int>(cell.right * m_look.xScale), static_cast<int>(cell.bottom * m_dYScale)};
        cellL = cellL.Normalised();
        if (cellL.right <= visibleL.left || cellL.left >= visibleL.right || cellL.bottom <= visibleL.top ||
            cellL.top >= visibleL.bottom)
            continue;
        for (std::uint32_t i = cell.firstPiece; i < cell.endPiece; ++i)
        {
            const Groundel::Plan::SContourPiece& piece = built.pieces[i];
            const Vec3<double>* p = built.points.data() + piece.first;
            pts.clear();
            for (std::uint32_t k = 0; k < piece.count; ++k)
                pts.push_back({static_cast<int>(p[k].x * m_look.xScale), static_cast<int>(p[k].y * m_dYScale)});
            if (fill)
            {
                dc.SetPen(Pen(piece.colour, 1));
                dc.SetBrush({piece.colour, false});
                dc.Polygon(pts);
                continue;
            }
            for (int edge = 1; edge <= 4; ++edge)
            {
                double lx = 0, ly = 0;
                if (ContourLabelPosition(visible, p[0].x, p[1].x, p[0].y, p[1].y, edge, lx, ly))
                    labels.push_back({piece.colour,
                                      {static_cast<int>(lx * m_look.xScale), static_cast<int>(ly * m_dYScale)},
                                      piece.level});
            }
            if (linesDrawn)
                continue;
            const auto [at, added] = strokeOf.try_emplace(piece.colour, strokes.size());
            if (added)
                strokes.push_back({piece.colour, {}});
            strokes[at->second].segments.push_back({pts[0], pts[1]});
        }
    }
    // The labels first, as each was written before its own line was drawn through it.
    dc.SetTextAlign(Tarvex::Draw::kAlignBottom);
    for (const SLabel& label : labels)
    {
        dc.SetTextColour(label.colour);
        dc.Text(label.at, LevelLabel(label.level));
    }
    for (const SLevelStroke& stroke : strokes)
    {
        dc.SetPen(Pen(stroke.colour, 1));
        dc.Lines(stroke.segments);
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
    const int x = static_cast<int>(m_look.xMax * m_look.xScale) + 30;
    int y = static_cast<int>(m_look.yMax * m_dYScale) - 30;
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
