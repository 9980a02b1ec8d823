/*
 * Draws displacement points, lines, grids and polylines, imported displacements, background
 * drawings and their labels with fixed-function OpenGL. Options settles what is shown, and
 * DisplayedResult turns a result into a value and a deflection. Grids take a longer path: a key
 * describes the picture wanted, the keeper says whether a scene must be built, and large scenes
 * can be copied into display lists in slices on idle time before they are drawn. Result ranges are
 * cached against m_dataChange, so a change of results has to change that number too. GLEW's header
 * must come before other OpenGL headers.
 */
#include <GL/glew.h>

#include "vistane/gui/opengl/OpenGLView.h"

#include "vistane/core/exchange/ContourShapefile.h"
#include "vistane/core/view/DisplacementRules.h"
#include "vistane/core/view/ViewContouring.h"

#include "tvdata/geometry/Contour.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <GL/glu.h>

#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

using namespace Tarvex::Data;
using Vistane::DisplayedResult;
using Vistane::Rgb;

namespace
{
// Dimension number given to Value for displacements; ResultValue takes its dimension from the
// result type instead.
constexpr int kDisplacementDimension = 6;
// Grey marks a shape that serves as background to another, such as an undeflected grid under its
// contours; blue marks the shape in front.
const Vistane::Colour kGrey = Rgb(195, 195, 195);
const Vistane::Colour kBlue = Rgb(0, 0, 255);
const Vistane::Colour kBlack = Rgb(0, 0, 0);
const Vistane::Colour kMagenta = Rgb(255, 0, 255);
const Vistane::Colour kBackgroundGrey = Rgb(205, 205, 205);
const Vistane::Colour kImported = Rgb(200, 150, 100);

void Vertex(const Vec3<double>& p)
{
    glVertex3d(p.x, p.y, p.z);
}
} // namespace

int COpenGLView::ResultType() const
{
    return m_settings ? m_settings->GetResultType() : 0;
}

// m_settings is used unchecked, so callers test it first.
COpenGLView::SOptions COpenGLView::Options() const
{
    // A deflected shape asked for at a stage without results has nothing to draw: the data are
    // drawn undeflected then, not left out (after the results are deleted, say).
    const bool deflectedAsked = m_settings->GetDeflected() != 0;
    const bool deflected = deflectedAsked && m_model && m_model->ResultsExist(ResultStage());
    // Asking for the deflected shape alone at a stage without results gives undeflected true and
    // deflected false.
    return {ResultStage(),
            ResultType(),
            m_settings->GetUndeflected() != 0 || (deflectedAsked && !deflected),
            deflected,
            m_settings->GetDisplayValues() != 0,
            m_settings->GetDisplayNodes() != 0};
}

int COpenGLView::LabelMode() const
{
    return m_settings ? m_settings->GetLabelStyle() : 0;
}

std::string COpenGLView::DisplacementValue(double si) const
{
    // A copy, so the view's own number format keeps its settings. Without graphic settings the
    // number of figures falls back to 3.
    Tarvex::Util::CNumFormat format = m_numFormat;
    format.SetFormat(2);
    format.SetDecDecPla(m_settings ? m_settings->GetPreferencesDecSigFigs() : 3, false);
    return Value(si, kDisplacementDimension, format);
}

// Differs from DisplacementValue in its dimension, which follows the current result type, so that
// the unit conversion suits what is shown.
std::string COpenGLView::ResultValue(double si) const
{
    Tarvex::Util::CNumFormat format = m_numFormat;
    format.SetFormat(2);
    format.SetDecDecPla(m_settings ? m_settings->GetPreferencesDecSigFigs() : 3, false);
    return Value(si, Vistane::ResultDimension(ResultType()), format);
}

std::string COpenGLView::Label(int mode, const std::string& prefix, int number, const std::string& name) const
{
    return Vistane::RecordLabel(mode, prefix, number, name);
}

// glPointSize may not be called between glBegin and glEnd, and glBegin cannot be nested, so a
// marker must not be drawn while another primitive is open. The size goes back to 1 for whatever
// is drawn next.
void COpenGLView::NodeMarker(const Vec3<double>& p) const
{
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    Vertex(p);
    glEnd();
    glPointSize(1.0f);
}

// Items are numbered from 1. Without a model, or with a number outside the range, the answer is
// false and the item is not looked up; the line, grid and polyline tests below work the same way.
bool COpenGLView::IsDisplacementPointToBeDrawn(int i) const
{
    return m_model && i >= 1 && i <= m_model->NumDisplacementPoints(false) && m_model->GetDisplacementPoint(i).GetShow();
}

bool COpenGLView::IsDisplacementLineToBeDrawn(int i) const
{
    return m_model && i >= 1 && i <= m_model->NumDisplacementLines(false) && m_model->GetDisplacementLine(i).GetShow();
}

bool COpenGLView::IsDisplacementGridToBeDrawn(int i) const
{
    return m_model && i >= 1 && i <= m_model->NumDisplacementGrids(false) && m_model->GetDisplacementGrid(i).GetShow();
}

bool COpenGLView::IsDisplacementPolylineToBeDrawn(int i) const
{
    return m_model && i >= 1 && i <= m_model->NumDisplacementPolylines(false) &&
           m_model->GetDisplacementPolyline(i).GetShow();
}

// Finds the smallest and largest result and keeps the answer by model version, type, time step,
// point type and stage. When nothing is found it returns false and leaves min and max as the
// caller passed them; that answer is kept as well, so the search is not repeated.
bool COpenGLView::MinMaxResults(int type, int pointType, int stage, double& min, double& max)
{
    for (const SMinMax& kept : m_minMaxKept)
        if (kept.dataChange == m_dataChange && kept.model == m_model && kept.type == type &&
            kept.step == m_timeStep && kept.pointType == pointType && kept.stage == stage)
        {
            if (kept.found)
                min = kept.min, max = kept.max;
            return kept.found;
        }
    // Gone stale with the model: only what this version of it gave is kept.
    std::erase_if(m_minMaxKept, [this](const SMinMax& kept) { return kept.dataChange != m_dataChange; });
    SMinMax found{m_dataChange, m_model, type, m_timeStep, pointType, stage, false, 0.0, 0.0};
    // The caller's values are the starting point handed to the model's search. The cache key
    // leaves them out, so callers that ask the same question should pass the same start values.
    double lo = min, hi = max;
    // Point type 3 takes the grids alone, and 5 takes kinds 1, 2 and 4 as well; a negative stage
    // stands for the whole set of stages.
    if (m_model && stage < 0 && (pointType == 3 || pointType == 5))
    {
        // Over every stage, the grids' part is made of the ranges each grid keeps, in the
        // model's order of kinds and items (a tie keeps the value met first, as its one pass
        // does).
        double all = std::numeric_limits<double>::infinity(), allHi = -all;
        const auto take = [&](double l, double h)
        {
            all = std::min(all, l);
            allHi = std::max(allHi, h);
        };
        for (const int kind : {1, 2, 3, 4})
        {
            if (kind == 3)
            {
                for (int grid = 1; grid <= m_model->NumDisplacementGrids(false); ++grid)
                    if (double l = 0.0, h = 0.0; GridRange(type, grid, l, h))
                        take(l, h);
            }
            else if (double l = 0.0, h = 0.0;
                     pointType == 5 && m_model->GetMinMaxResultsValues(type, false, l, h, m_timeStep, kind, stage))
            {
                take(l, h);
            }
        }
        // The limits start at plus and minus infinity, so this is false when no range was taken.
        // Ranges of 2 to 5 and -1 to 3 together give -1 to 5.
        found.found = all <= allHi;
        if (found.found)
            lo = all, hi = allHi;
    }
    else
    {
        found.found = m_model && m_model->GetMinMaxResultsValues(type, false, lo, hi, m_timeStep, pointType, stage);
    }
    found.min = lo;
    found.max = hi;
    m_minMaxKept.push_back(found);
    if (found.found)
        min = lo, max = hi;
    return found.found;
}

// Range of one grid's results, cached like the ranges above since both MinMaxResults and
// DefaultContouring ask for it. When there is none, lo and hi keep the caller's values.
bool COpenGLView::GridRange(int type, int grid, double& lo, double& hi)
{
    for (const SGridRange& kept : m_gridRangesKept)
        if (kept.dataChange == m_dataChange && kept.model == m_model && kept.type == type && kept.grid == grid)
        {
            if (kept.found)
                lo = kept.lo, hi = kept.hi;
            return kept.found;
        }
    std::erase_if(m_gridRangesKept, [this](const SGridRange& kept) { return kept.dataChange != m_dataChange; });
    SGridRange found{m_dataChange, m_model, type, grid, false, 0.0, 0.0};
    // DefaultContourValues also gives a third value, which a range has no use for.
    double unused = 0.0;
    found.found = m_model && Tarvex::shape_file_util::DefaultContourValues(*m_model, grid, type, found.lo, found.hi, unused);
    m_gridRangesKept.push_back(found);
    if (found.found)
        lo = found.lo, hi = found.hi;
    return found.found;
}

// A hidden grid gets an entry of false rather than being left out. Showing or hiding a grid
// changes the map, which makes DefaultContouring work its values out again. Needs a model.
std::map<int, bool> COpenGLView::ShownGrids() const
{
    std::map<int, bool> shown;
    for (int k = 1; k <= m_model->NumDisplacementGrids(false); ++k)
        shown[k] = IsDisplacementGridToBeDrawn(k);
    return shown;
}

// Styles 1 and 2 are contoured: GridSceneKey asks for filled bands with 1 and for contour lines
// with 2.
bool COpenGLView::ContouredStyle() const
{
    const int style = m_settings ? m_settings->GetContourStyle() : 0;
    return style == 1 || style == 2;
}

// Fills the range and contouring caches ahead of drawing, so that a frame finds the answers ready.
// The numbers worked out here are themselves thrown away.
void COpenGLView::PrepareResultRanges()
{
    if (!m_model || !m_settings)
        return;
    const int type = ResultType();
    double min = 0.0, max = 0.0;
    MinMaxResults(type, 5, -1, min, max);
    if (!ContouredStyle())
        return;
    // Without a shown grid that has results no contours are drawn, so their range and default
    // levels are not needed.
    const std::map<int, bool> shown = ShownGrids();
    if (std::none_of(shown.begin(), shown.end(), [this](const auto& g)
                     { return g.second && m_model->GetDisplacementGrid(g.first).ResultsExist(-1); }))
        return;
    // The same start values as ShownGridScenes passes when it asks for this range.
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    MinMaxResults(type, 3, -1, min, max);
    double lo = 0.0, hi = 0.0, interval = 0.0;
    DefaultContouring(type, shown, lo, hi, interval);
}

// Keeps a single answer, for the last model version, result type and set of shown grids; a
// question that differs in one of these replaces it.
void COpenGLView::DefaultContouring(int type, const std::map<int, bool>& shown, double& lo, double& hi,
                                    double& interval)
{
    if (!m_defaultContouring || m_defaultContouring->dataChange != m_dataChange ||
        m_defaultContouring->type != type || m_defaultContouring->shown != shown)
    {
        SDefaultContouring found{m_dataChange, type, shown, 0.0, 0.0, 0.0};
        // The view's own numbering of result types: the model's defaults count another one.
        Vistane::DefaultViewContouring(
            shown, [this, type](int grid, double& lo, double& hi) { return GridRange(type, grid, lo, hi); },
            found.lo, found.hi, found.interval);
        m_defaultContouring = std::move(found);
    }
    lo = m_defaultContouring->lo;
    hi = m_defaultContouring->hi;
    interval = m_defaultContouring->interval;
}

void COpenGLView::SetDeformationScale()
{
    double min = 0.0;
    double max = 0.0;
    if (m_model && MinMaxResults(ResultType(), 5, -1, min, max) && max != 0.0)
    {
        // The scale is the inverse of the largest absolute result: for a range of -0.04 to 0.01 at
        // zoom 2 it is 2 x 0.5 / 0.04 = 25. Zoom is part of it, so a changed zoom needs this
        // worked out again.
        m_deflectionScale = m_nav.zoom * 0.5 / std::max(std::abs(min), std::abs(max));
    }
    else
    {
        m_deflectionScale = 0.0;
    }
}

void COpenGLView::SetDefaultContouringValues(CGraphicSettings& settings, const SinkelGroundelData* model,
                                             const std::map<int, bool>& grids, double& min, double& max,
                                             double& interval)
{
    // Levels the user has edited are left alone; the output arguments are then not touched either.
    if (settings.GetEditContouringValues() || !model)
    {
        return;
    }
    Vistane::DefaultViewContouring(*model, grids, settings.GetResultType(), min, max, interval);
    settings.SetContourInterval(interval);
    settings.SetMinValueToContour(min);
    settings.SetMaxValueToContour(max);
}

void COpenGLView::DrawDisplacementPoints()
{
    if (!m_model || !m_settings)
        return;
    // Unpacked by position, so swapping two fields of the same type in SOptions would change their
    // meaning here without a compile error.
    const auto [stage, type, undeflected, deflected, values, nodes] = Options();
    glDisable(GL_LIGHTING);
    if (undeflected)
    {
        // Grey when the deflected points follow in blue, blue when these are the only ones.
        SetMaterialColour(deflected ? kGrey : kBlue);
        for (int i = 1; i <= m_model->NumDisplacementPoints(false); ++i)
            if (IsDisplacementPointToBeDrawn(i))
                NodeMarker(Scaled(m_model->GetDisplacementPoint(i).GetPoint()));
        // Labels take a pass of their own, so the colour changes once instead of twice for each
        // point.
        SetMaterialColour(kBlack);
        for (int i = 1; i <= m_model->NumDisplacementPoints(false); ++i)
        {
            if (!IsDisplacementPointToBeDrawn(i))
                continue;
            const CDisplacementPoint& point = m_model->GetDisplacementPoint(i);
            std::string text = point.GetLabel() ? Label(LabelMode(), "DP", i, point.GetName()) : std::string();
            // With the deflected shape on, the value is written there instead. A scale of 0 will
            // do, because only the value is used and not the deflection.
            if (values && point.ResultsExist(stage) && !deflected && point.NumResults(stage) > 0)
            {
                const auto shown = DisplayedResult(point.GetResults(stage).front(), type, 0.0);
                if (shown.hasValue)
                    text += " " + DisplacementValue(shown.value);
            }
            const Vec3<double>& p = point.GetPoint();
            // The location test is given x and y, with z as 0. Values asked for on a point without
            // label or result leave the text empty, and then nothing is written.
            if ((point.GetLabel() || values) && !text.empty() && IsPointLocationValid(Vec3<double>(p.x, p.y, 0.0)))
                Text(p, text);
        }
    }
    if (deflected)
    {
        for (int i = 1; i <= m_model->NumDisplacementPoints(false); ++i)
        {
            if (!IsDisplacementPointToBeDrawn(i))
                continue;
            const CDisplacementPoint& point = m_model->GetDisplacementPoint(i);
            if (!point.ResultsExist(stage))
                continue;
            for (const GeoDispResult& r : point.GetResults(stage))
            {
                if (!IsPointLocationValid(Vec3<double>(r.GetXpoint(), r.GetYpoint(), 0.0)))
                    continue;
                const auto shown = DisplayedResult(r, type, m_deflectionScale);
                // The deflection is added after scaling, so the axis scale does not stretch it.
                const Vec3<double> at = Scaled(r.GetPoint()) + shown.deflection;
                SetMaterialColour(kBlue);
                NodeMarker(at);
                std::string text = point.GetLabel() ? Label(LabelMode(), "DP", i, point.GetName()) : std::string();
                // The word tells the two positions apart when both are drawn; a value, where there
                // is one to show, takes its place.
                if (values && shown.hasValue)
                    text += " " + DisplacementValue(shown.value);
                else if (undeflected)
                    text += " (Deflected)";
                // glRasterPos3d latches the current colour for the text that follows, so black has
                // to be set before it.
                SetMaterialColour(kBlack);
                glRasterPos3d(at.x, at.y, at.z);
                glPrint(text);
            }
        }
    }
}

void COpenGLView::DrawDisplacementLines()
{
    if (!m_model || !m_settings)
        return;
    const auto [stage, type, undeflected, deflected, values, nodes] = Options();
    glDisable(GL_LIGHTING);
    for (int i = 1; i <= m_model->NumDisplacementLines(false); ++i)
    {
        if (!IsDisplacementLineToBeDrawn(i))
            continue;
        const CDisplacementLine& line = m_model->GetDisplacementLine(i);
        // A negative interval count is treated as 0.
        const int n = std::max(line.GetIntervalsAlongLine(), 0);
        // A line of more nodes than any view walks is its two ends; the arrays follow the
        // results held, never the count the file gives.
        const bool nodeByNode = Vistane::DrawnNodeByNode(line);
        const std::vector<GeoDispResult> results =
            nodeByNode ? line.GetResults(stage) : std::vector<GeoDispResult>();
        // A line of n intervals has n + 1 nodes: with 4 intervals and 7 results 5 are used, with 3
        // results only those 3.
        const std::size_t shown = std::min(results.size(), static_cast<std::size_t>(n) + 1);
        // Three arrays run in parallel by node: the model point for the location test, the scaled
        // and deflected point with its value, and whether there is a value to write.
        std::vector<Vec3<double>> plain(shown);
        std::vector<SNode> moved(shown);
        std::vector<bool> hasValue(shown, false);
        for (std::size_t k = 0; k < shown; ++k)
        {
            const auto shown = DisplayedResult(results[k], type, m_deflectionScale);
            plain[k] = results[k].GetPoint();
            moved[k] = {Scaled(results[k].GetPoint()) + shown.deflection, shown.value};
            hasValue[k] = shown.hasValue;
        }
        if (undeflected)
        {
            SetMaterialColour(deflected ? kGrey : kBlue);
            glLineWidth(deflected ? 1.0f : 2.0f);
            glBegin(GL_LINES);
            Vertex(Scaled(line.GetStart()));
            Vertex(Scaled(line.GetEnd()));
            glEnd();
            // With no intervals GetLocation is not asked, and the single marker goes at the start
            // of the line.
            if (nodes && nodeByNode)
                for (int m = 0; m <= n; ++m)
                    NodeMarker(Scaled(n > 0 ? line.GetLocation(m) : line.GetStart()));
            SetMaterialColour(kBlack);
            // Values go to the undeflected nodes only while the deflected line is off; otherwise
            // they are written at the moved nodes further down.
            if (!deflected && values && line.ResultsExist(stage))
                for (std::size_t k = 0; k < shown; ++k)
                    if (hasValue[k] && IsPointLocationValid(plain[k]))
                        Text(plain[k], ResultValue(moved[k].value));
            if (line.GetLabel())
                Text((line.GetStart() + line.GetEnd()) * 0.5, Label(LabelMode(), "DL", i, line.GetName()));
        }
        // A line that is not drawn node by node has no nodes in the arrays, so shown is 0 and its
        // deflected shape is left out.
        if (deflected && shown > 0 && m_model->ResultsExist(stage) && line.ResultsExist(stage))
        {
            SetMaterialColour(kBlue);
            glLineWidth(2.0f);
            glBegin(GL_LINES);
            for (std::size_t k = 0; k + 1 < shown; ++k)
            {
                // Separate segments and not a strip: an invalid node takes away the segments that
                // touch it and leaves a gap, where a strip would bridge it.
                if (IsPointLocationValid(plain[k]) && IsPointLocationValid(plain[k + 1]))
                {
                    Vertex(moved[k].p);
                    Vertex(moved[k + 1].p);
                }
            }
            glEnd();
            if (nodes)
                for (std::size_t k = 0; k < shown; ++k)
                    NodeMarker(moved[k].p);
            if (values)
            {
                SetMaterialColour(kBlack);
                for (std::size_t k = 0; k < shown; ++k)
                {
                    if (hasValue[k] && IsPointLocationValid(plain[k]))
                    {
                        glRasterPos3d(moved[k].p.x, moved[k].p.y, moved[k].p.z);
                        glPrint(ResultValue(moved[k].value));
                    }
                }
            }
        }
        // Line width is OpenGL state that lasts, so it goes back to 1 before the next line's
        // markers and labels.
        glLineWidth(1.0f);
    }
}

// Fills one entry per node with its drawn place and value, in the order ForEachResult delivers
// them. The list is empty for a grid not drawn node by node, and entries stay at their defaults
// when the result type is outside 1 to 5 or the results run short.
void COpenGLView::GetDeflectedGridCoordinates(int i, std::vector<SNode>& out) const
{
    const CDisplacementGrid& grid = m_model->GetDisplacementGrid(i);
    out.clear();
    if (!Vistane::DrawnNodeByNode(grid))
        return;
    out.assign(static_cast<std::size_t>(grid.NumI()) * static_cast<std::size_t>(grid.NumJ()), SNode());
    const int type = ResultType();
    if (type < 1 || type > 5)
        return;
    const bool contoured = ContouredStyle();
    std::size_t k = 0;
    grid.ForEachResult(ResultStage(),
                       [&](const GeoDispResult& result)
                       {
                           // Results beyond NumI x NumJ are ignored, so a count that disagrees
                           // with the grid cannot write past the end.
                           if (k >= out.size())
                               return;
                           const auto shown = DisplayedResult(result, type, m_deflectionScale);
                           // In a contoured style the nodes keep their undeflected place and only
                           // the value is taken.
                           out[k++] = {Scaled(result.GetPoint()) + (contoured ? Vec3<double>() : shown.deflection),
                                       shown.value};
                       });
}

// Draws a run of one array; first and count are in vertices, not floats.
void COpenGLView::DrawVertexArray(const Vistane::SGridArray& array, std::size_t first, std::size_t count)
{
    if (count == 0)
        return;
    // Recorded into a list at once: the list keeps its own copy of the vertices.
    const bool normals = array.normals.size() == array.xyz.size();
    glEnableClientState(GL_VERTEX_ARRAY);
    // Three packed floats per vertex. OpenGL reads them during glDrawArrays, so the array has to
    // stay alive and unmoved until that call is over.
    glVertexPointer(3, GL_FLOAT, 0, array.xyz.data());
    // Normals are used only when there are as many floats as for the vertices; a shorter array
    // would be read past its end.
    if (normals)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, array.normals.data());
    }
    // Primitive 1 means points and 3 triangles; other numbers are drawn as lines.
    const GLenum mode = array.primitive == 1 ? GL_POINTS : array.primitive == 3 ? GL_TRIANGLES : GL_LINES;
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
    if (normals)
        glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Keys are compared to decide whether a kept scene can serve again, so a key carries what changes
// the picture. Fields that do not apply stay at their defaults, and a change in them then causes
// no rebuild.
Vistane::SGridSceneKey COpenGLView::GridSceneKey(int g, double lo, double hi, double interval,
                                                 bool contoured) const
{
    const auto [stage, type, undeflected, deflected, values, nodes] = Options();
    Vistane::SGridSceneKey key;
    key.dataChange = m_dataChange;
    key.grid = g;
    key.undeflected = undeflected;
    // The deflected mesh counts only when both the grid and the model have results at this stage.
    key.deflected =
        deflected && m_model->GetDisplacementGrid(g).ResultsExist(stage) && m_model->ResultsExist(stage);
    key.nodes = nodes;
    key.contoured = contoured;
    // The outlines alone are the same at every stage and for every result.
    if (key.contoured || key.deflected)
    {
        key.stage = stage;
        key.type = type;
    }
    // Levels matter to contoured scenes only; editing them leaves the key of a plain mesh as it
    // was.
    if (contoured)
    {
        key.fill = m_settings->GetContourStyle() == 1;
        key.lo = lo, key.hi = hi, key.interval = interval;
    }
    if (key.deflected)
    {
        key.filledPolygons = m_settings->GetFilledPolygons() != 0;
        key.deflectionScale = m_deflectionScale;
    }
    key.scale = m_axisScale;
    // On the screen no more cells are drawn than the grid's sides span pixels; a print is
    // drawn at its own resolution, cell by cell.
    if (!m_printing)
    {
        const CDisplacementGrid& grid = m_model->GetDisplacementGrid(g);
        // Distance in pixels on the screen between the first node and node (i, j), or -1 when the
        // grid is empty or one of the two cannot be projected.
        const auto span = [&](int i, int j) -> double
        {
            Vec3<double> from, to;
            if (grid.NumI() < 1 || grid.NumJ() < 1 ||
                !Vistane::Project(Scaled(grid.GetLocation(0, 0)), m_modelView, m_projection, m_viewport, from) ||
                !Vistane::Project(Scaled(grid.GetLocation(i, j)), m_modelView, m_projection, m_viewport, to))
                return -1.0;
            return std::hypot(to.x - from.x, to.y - from.y);
        };
        // A side of no more cells than that is drawn cell by cell, whatever its span: its key
        // stays the same as the view turns.
        const auto most = [](int cells, int nodes) { return cells > 0 && cells < nodes - 1 ? cells : 0; };
        // With 101 nodes a side has 100 cells: an answer of 40 is kept as 40, while 100 or 250
        // becomes 0, which stands for cell by cell.
        key.screenCells = {most(Vistane::ScreenCells(span(grid.NumI() - 1, 0)), grid.NumI()),
                           most(Vistane::ScreenCells(span(0, grid.NumJ() - 1)), grid.NumJ())};
    }
    return key;
}

// False only while the display lists of this very scene are still being filled, so that a large
// grid is not sent whole in the meantime. A print does not wait: the arrays are still there until
// the lists are ready.
bool COpenGLView::GridDrawable(const Vistane::SGridScene& scene) const
{
    const auto found = m_gridLists.find(scene.key.grid);
    return found == m_gridLists.end() || !(found->second.key == scene.key) || found->second.ready ||
           m_printing;
}

// Draws the arrays of one part, from display lists when these are ready for exactly this key and
// from the arrays themselves otherwise. Once the lists are ready the arrays have been emptied, so
// the test here has to agree with UploadGridLists. The callback runs ahead of each array, which
// lets the contours set a colour per band.
void COpenGLView::DrawGridPart(const Vistane::SGridScene& scene, Vistane::EGridPart part, float lineWidth,
                               const std::function<void(const Vistane::SGridArray&)>& before)
{
    const auto found = m_gridLists.find(scene.key.grid);
    const bool listed = found != m_gridLists.end() && found->second.key == scene.key && found->second.ready;
    for (std::size_t i = 0; i < scene.arrays.size(); ++i)
    {
        const Vistane::SGridArray& array = scene.arrays[i];
        if (array.part != part)
            continue;
        if (before)
            before(array);
        glLineWidth(lineWidth);
        if (array.primitive == 1)
            glPointSize(5.0f);
        if (listed)
        {
            // The lists are indexed like the scene's arrays, and one array may be spread over
            // several lists.
            for (unsigned list : found->second.lists[i])
                CallGridList(list);
        }
        else
        {
            DrawVertexArray(array, 0, array.Vertices());
        }
        if (array.primitive == 1)
            glPointSize(1.0f);
        glLineWidth(1.0f);
    }
}

void COpenGLView::DrawDisplacementGrids(bool blend)
{
    if (!m_model || !m_settings)
        return;
    const SOptions options = Options();
    const bool contouredStyle = ContouredStyle();
    glDisable(GL_LIGHTING);

    std::optional<Vistane::CContourLevels> levels;
    // Has to come first: it fills levels, which the results pass needs for its colours and legend,
    // and has wanted scenes built or queued.
    const std::map<int, Vistane::SGridSceneKey> keys = ShownGridScenes(options, contouredStyle, levels);
    // The outlines go down for the whole set of grids before any results, so one grid's outline is
    // not drawn after another's contours.
    if (options.undeflected)
    {
        for (const auto& [g, key] : keys)
            DrawUndeflectedGrid(g, key, options, contouredStyle);
    }
    // Built anew each time. The contoured grids share one set of levels, so a later grid writes
    // the same rows again.
    m_contourLegend.clear();
    for (const auto& [g, key] : keys)
        DrawGridResults(g, key, options, contouredStyle, levels, blend);
}

std::optional<Vistane::CContourLevels> COpenGLView::ShownContourLevels(int type)
{
    double lo = m_settings->GetMinValueToContour();
    double hi = m_settings->GetMaxValueToContour();
    double interval = m_settings->GetContourInterval();
    double dlo = 0, dhi = 0, dinterval = 0;
    // The defaults are needed in either case: as the levels themselves, or as the fallback for
    // edited ones.
    DefaultContouring(type, ShownGrids(), dlo, dhi, dinterval);
    if (!m_settings->GetEditContouringValues())
    {
        lo = dlo, hi = dhi, interval = dinterval;
    }
    // An interval that cannot contour the range falls back to the model's defaults.
    std::optional<Vistane::CContourLevels> levels;
    levels.emplace(lo, hi, interval, dlo, dhi, dinterval);
    // An empty answer tells ShownGridScenes to draw the grids without contours.
    if (!levels->Valid())
        levels.reset();
    return levels;
}

// Gives the scene key of each shown grid, by grid number, and sees to it that wanted scenes get
// made. Needs a model and settings, and leaves levels empty when no grid is contoured.
std::map<int, Vistane::SGridSceneKey> COpenGLView::ShownGridScenes(const SOptions& options, bool contouredStyle,
                                                                   std::optional<Vistane::CContourLevels>& levels)
{
    // The levels are worked out once, for the first grid that is contoured.
    bool levelsFound = false;
    std::map<int, Vistane::SGridSceneKey> keys;
    for (int g = 1; g <= m_model->NumDisplacementGrids(false); ++g)
    {
        if (!IsDisplacementGridToBeDrawn(g))
            continue;
        const CDisplacementGrid& grid = m_model->GetDisplacementGrid(g);
        bool contoured = false;
        if (contouredStyle && grid.ResultsExist(-1) && m_model->ResultsExist(options.stage) &&
            grid.ResultsExist(options.stage))
        {
            // If no range is found these stay as they are and the difference is far below zero, so
            // the grid is not contoured; neither is one whose range is narrower than 1e-10.
            double min = std::numeric_limits<double>::max();
            double max = -std::numeric_limits<double>::max();
            MinMaxResults(options.type, 3, -1, min, max);
            if (max - min >= 1e-10)
            {
                if (!levelsFound)
                {
                    levels = ShownContourLevels(options.type);
                    levelsFound = true;
                }
                contoured = levels.has_value();
            }
        }
        const Vistane::SGridSceneKey key =
            contoured ? GridSceneKey(g, levels->Lo(), levels->Hi(), levels->Interval(), true)
                      : GridSceneKey(g, 0, 0, 0, false);
        keys[g] = key;
        // A scene is made when the keeper asks for it. A print also makes one when the exact scene
        // is not kept, since it cannot wait for one that is still on its way.
        if (m_gridKeeper.Want(key) || (m_printing && !m_gridKeeper.Kept(key)))
            MakeGridScene(key, contoured ? &*levels : nullptr);
    }
    return keys;
}

void COpenGLView::MakeGridScene(const Vistane::SGridSceneKey& key, const Vistane::CContourLevels* levels)
{
    ++m_gridArrayBuilds;
    Vistane::SGridSceneInput input = Vistane::GridSceneInput(m_model->GetDisplacementGrid(key.grid), key);
    if (levels)
    {
        input.levels = levels->Levels();
        input.interval = levels->Interval();
    }
    input.drawable = PointLocationRule();
    // Where PointLocationRule gives nothing, the fallback calls back into this view, so such an
    // input must not be used after the view is gone.
    if (!input.drawable)
        input.drawable = [this](const Vec3<double>& p) { return IsPointLocationValid(p); };
    const std::size_t count = static_cast<std::size_t>(input.shape.a) * static_cast<std::size_t>(input.shape.c);
    // A large grid is queued for TakeWantedGrids if the view has somewhere else to build it, and
    // its scene comes back through OfferGridScene. A print builds on the spot, because it needs
    // the scene in this same drawing.
    if (MakesGridsElsewhere() && !m_printing && count >= kGridNodesElsewhere)
    {
        m_gridsWanted.push_back(std::move(input));
        return;
    }
    // Every cell of a grid, made once per change, on all cores.
    if (auto built = Vistane::BuildGridScene(input))
        OfferGridScene(std::move(*built));
    else
        m_gridKeeper.Abandon(key.grid);
}

// Prefers the scene made for this key and otherwise takes the one the keeper has standing in for
// it, so the grid need not vanish while a new scene is made. Null when there is neither, or when
// the one found is still being uploaded.
const Vistane::SGridScene* COpenGLView::DrawableGridScene(const Vistane::SGridSceneKey& key) const
{
    const Vistane::SGridScene* scene = m_gridKeeper.Kept(key);
    if (!scene)
        scene = m_gridKeeper.Standing(key);
    return scene && GridDrawable(*scene) ? scene : nullptr;
}

void COpenGLView::DrawUndeflectedGrid(int g, const Vistane::SGridSceneKey& key, const SOptions& options,
                                      bool contouredStyle)
{
    const auto [stage, type, undeflected, deflected, values, nodes] = options;
    const CDisplacementGrid& grid = m_model->GetDisplacementGrid(g);
    if (const Vistane::SGridScene* scene = DrawableGridScene(key))
    {
        // Grey when a deflected mesh or contours are to be drawn over the outline.
        SetMaterialColour(deflected || contouredStyle ? kGrey : kBlue);
        DrawGridPart(*scene, Vistane::EGridPart::Outline, 1.0f);
        DrawGridPart(*scene, Vistane::EGridPart::Nodes, 1.0f);
    }
    // Black serves both the values and the label below, so it is set outside the condition.
    SetMaterialColour(kBlack);
    if (values && !deflected && grid.ResultsExist(stage) && type >= 1 && type <= 5)
    {
        const std::vector<Vec3<double>> plain = Vistane::GridNodes(grid);
        std::vector<SNode> moved;
        GetDeflectedGridCoordinates(g, moved);
        // The two arrays pair up node by node. For a grid not drawn node by node moved is empty,
        // and the shorter length ends the loop at once.
        for (std::size_t k = 0; k < plain.size() && k < moved.size(); ++k)
            if (IsPointLocationValid(plain[k]))
                Text(plain[k], ResultValue(moved[k].value));
    }
    if (grid.GetLabel() && grid.NumI() > 0 && grid.NumJ() > 0)
    {
        // The label sits midway between the first node and the opposite corner.
        const Vec3<double> centre =
            (grid.GetLocation(0, 0) + grid.GetLocation(grid.NumI() - 1, grid.NumJ() - 1)) * 0.5;
        Text(centre, Label(LabelMode(), "DG", g, grid.GetName()));
    }
}

void COpenGLView::DrawGridResults(int g, const Vistane::SGridSceneKey& key, const SOptions& options,
                                  bool contouredStyle, const std::optional<Vistane::CContourLevels>& levels,
                                  bool blend)
{
    const CDisplacementGrid& grid = m_model->GetDisplacementGrid(g);
    if (!grid.ResultsExist(-1) || !m_model->ResultsExist(options.stage) || !grid.ResultsExist(options.stage))
        return;
    const Vistane::SGridScene* scene = DrawableGridScene(key);
    SetMaterialColour(contouredStyle ? kGrey : kBlue);
    if (blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // key.contoured is set only where ShownGridScenes found levels, and that is what makes using
    // levels here valid without a test.
    if (key.contoured)
    {
        // Filled bands need polygon fill, whatever mode was set before.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (scene)
            DrawGridPart(*scene, Vistane::EGridPart::Contours, key.fill ? 1.0f : 2.0f,
                         [&](const Vistane::SGridArray& band) { SetMaterialColour(levels->ColourOf(band.level)); });
        // The legend shows levels in the user's unit: with a factor of 1000, a level of 0.005
        // reads 5. Without a unit object the factor is 1.
        const double factor = m_units ? m_units->Conversion(Vistane::ResultDimension(options.type)) : 1.0;
        const Tarvex::Util::CNumFormat format(1, 4, 1e-10, false);
        m_contourLegend = levels->LegendRows(key.fill, [&](double level)
                                             { return Helmid::StringFrom(level * factor, format); });
    }
    if (options.deflected)
        DrawDeflectedGrid(g, scene, options.values, blend);
    if (blend)
        glDisable(GL_BLEND);
}

void COpenGLView::DrawDeflectedGrid(int g, const Vistane::SGridScene* scene, bool values, bool blend)
{
    const bool filled = m_settings->GetFilledPolygons();
    const bool lighting = m_settings->GetLighting();
    if (values)
    {
        const std::vector<Vec3<double>> plain = Vistane::GridNodes(m_model->GetDisplacementGrid(g));
        std::vector<SNode> moved;
        GetDeflectedGridCoordinates(g, moved);
        SetMaterialColour(kBlack);
        for (std::size_t k = 0; k < plain.size() && k < moved.size(); ++k)
            if (IsPointLocationValid(plain[k]))
            {
                glRasterPos3d(moved[k].p.x, moved[k].p.y, moved[k].p.z);
                glPrint(ResultValue(moved[k].value));
            }
    }
    if (filled)
    {
        SetMaterialColour(kBlack);
        if (lighting)
        {
            // The mesh can be seen from either side, so back faces are lit as well; flat shading
            // gives a face one even shade.
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
            glEnable(GL_LIGHTING);
            glShadeModel(GL_FLAT);
        }
    }
    else
    {
        // A wire mesh is drawn without blending. It is switched on again after the mesh, because
        // the caller still counts on it being on.
        SetMaterialColour(kBlue);
        if (blend)
            glDisable(GL_BLEND);
    }
    if (scene)
    {
        DrawGridPart(*scene, Vistane::EGridPart::MeshLines, 2.0f);
        DrawGridPart(*scene, Vistane::EGridPart::MeshFaces, 1.0f);
        DrawGridPart(*scene, Vistane::EGridPart::MeshNodes, 1.0f);
    }
    if (!filled && blend)
        glEnable(GL_BLEND);
    // Puts back smooth shading and unlit drawing for what follows.
    if (filled && lighting)
    {
        glShadeModel(GL_SMOOTH);
        glDisable(GL_LIGHTING);
    }
}

// The exchange leaves the queue empty, so an input is handed out once.
std::vector<Vistane::SGridSceneInput> COpenGLView::TakeWantedGrids()
{
    return std::exchange(m_gridsWanted, {});
}

// Takes in a finished scene, whether built here or elsewhere. When the keeper refuses it the
// answer is false, and the display lists stay as they were.
bool COpenGLView::OfferGridScene(Vistane::SGridScene&& scene)
{
    // Grid, key and vertex count are read before the scene is moved into the keeper; afterwards it
    // holds nothing to rely on.
    const int g = scene.key.grid;
    const Vistane::SGridSceneKey key = scene.key;
    std::size_t vertices = 0;
    for (const auto& array : scene.arrays)
        vertices += array.Vertices();
    if (!m_gridKeeper.Offer(std::move(scene)))
        return false;
    // Whatever OpenGL held of the grid before is stale now.
    if (const auto found = m_gridLists.find(g); found != m_gridLists.end())
    {
        FreeGridLists(found->second);
        m_gridLists.erase(found);
    }
    // Big arrays go to OpenGL a run at a time on idle time, not into the lists in one go.
    if (MakesGridsElsewhere() && vertices >= kVerticesPerList)
    {
        // Until UploadGridLists marks this entry ready, GridDrawable holds the scene back. A
        // smaller scene gets no entry and is drawn straight from its arrays.
        SGridLists& lists = m_gridLists[g];
        lists.key = key;
        lists.verticesTotal = vertices;
        // One slot for each array of the kept scene, so that lists and arrays share an index.
        lists.lists.resize(m_gridKeeper.Kept(key)->arrays.size());
    }
    return true;
}

// Only queues the names, so it can be called without a current OpenGL context; UploadGridLists
// does the deleting.
void COpenGLView::FreeGridLists(SGridLists& lists)
{
    for (auto& runs : lists.lists)
        m_listsToFree.insert(m_listsToFree.end(), runs.begin(), runs.end());
    lists.lists.clear();
}

void COpenGLView::CallGridList(unsigned list)
{
    glCallList(list);
}

// Counts the lists that belong to grids, not those still waiting to be deleted.
std::size_t COpenGLView::GridListCount() const
{
    std::size_t count = 0;
    for (const auto& [g, lists] : m_gridLists)
        for (const auto& runs : lists.lists)
            count += runs.size();
    return count;
}

bool COpenGLView::GridsPending() const
{
    // A frame still being drawn has not shown its grids yet.
    if (m_gridKeeper.Pending() || FramePending())
        return true;
    return std::any_of(m_gridLists.begin(), m_gridLists.end(), [](const auto& g) { return !g.second.ready; });
}

// Percentage over the unfinished grids taken together, weighted by vertices and rounded down:
// 30000 of 100000 and 0 of 50000 give 20. With nothing being uploaded it is -1, and grid is left
// untouched.
int COpenGLView::GridUploadProgress(int* grid) const
{
    std::size_t done = 0, total = 0;
    for (const auto& [g, lists] : m_gridLists)
        if (!lists.ready)
        {
            // The total is still 0 only at the first unfinished grid, so that is the one reported.
            if (grid && total == 0)
                *grid = g;
            done += lists.verticesDone;
            total += lists.verticesTotal;
        }
    return total == 0 ? -1 : static_cast<int>(100 * done / total);
}

// Works until the given seconds are spent. It returns true when it stopped for time with work left
// and false when it got through. The clock is read between steps, so a single step can overrun.
// Progress is kept in the list records, and the next call carries on from there. The OpenGL
// context must be current.
bool COpenGLView::UploadGridLists(double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Freeing a big grid's lists takes long too: a few at a time, the newest first.
    while (!m_listsToFree.empty())
    {
        if (spent() >= seconds)
        {
            OnGridUploadNews();
            return true;
        }
        glDeleteLists(m_listsToFree.back(), 1);
        m_listsToFree.pop_back();
    }
    bool finished = false;
    for (auto it = m_gridLists.begin(); it != m_gridLists.end();)
    {
        SGridLists& lists = it->second;
        Vistane::SGridScene* scene = m_gridKeeper.Kept(lists.key);
        if (!scene)
        {
            // Not what the view shows any more.
            FreeGridLists(lists);
            it = m_gridLists.erase(it);
            continue;
        }
        bool dropped = false;
        // Each pass does one step: it compiles the next run of the current array, or moves on to
        // the next array when its runs are done.
        while (!lists.ready && lists.array < scene->arrays.size())
        {
            if (spent() >= seconds)
            {
                OnGridUploadNews();
                return true;
            }
            const Vistane::SGridArray& array = scene->arrays[lists.array];
            std::vector<unsigned>& made = lists.lists[lists.array];
            // The runs are worked out afresh on each pass, and made.size() is the next one to do:
            // with 3 runs and 1 made, runs[1] follows. This needs the arrays to stay unchanged
            // until the upload is complete.
            const auto runs = Vistane::VertexRuns(array.Vertices(), array.primitive, kVerticesPerRun);
            if (made.size() < runs.size())
            {
                const auto [first, count] = runs[made.size()];
                const GLuint list = glGenLists(1);
                if (list == 0)
                {
                    // OpenGL has no names left: the lists take the arrays whole, as small
                    // grids' are.
                    FreeGridLists(lists);
                    // With the record gone, DrawGridPart draws from the arrays, which are still
                    // whole because they are emptied only after the last run.
                    dropped = true;
                    break;
                }
                glNewList(list, GL_COMPILE);
                DrawVertexArray(array, first, count);
                glEndList();
                made.push_back(list);
                lists.verticesDone += count;
                continue;
            }
            ++lists.array;
            if (lists.array == scene->arrays.size())
            {
                // OpenGL holds its own copies now.
                for (auto& a : scene->arrays)
                {
                    // Swapping with an empty vector gives the memory back, which clear alone need
                    // not do. From here on the scene can be drawn only from its lists.
                    std::vector<float>().swap(a.xyz);
                    std::vector<float>().swap(a.normals);
                }
                lists.ready = true;
                finished = true;
            }
        }
        if (dropped)
        {
            it = m_gridLists.erase(it);
            // The grid can be drawn now, from its arrays, so this calls for a new picture just as
            // a completed upload does.
            finished = true;
            continue;
        }
        ++it;
    }
    if (finished)
    {
        // The recorded scene was made while these grids were held back, so it has to be recorded
        // again; a repaint alone would show the old one.
        m_sceneList = kNotBuilt;
        Invalidate();
    }
    OnGridUploadNews();
    return false;
}

void COpenGLView::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // A frame still being drawn goes first; uploads wait for a later idle event.
    if (FramePending())
        return;
    // With nothing to free or upload the context is not touched and no further idle events are
    // asked for.
    if (m_listsToFree.empty() &&
        std::all_of(m_gridLists.begin(), m_gridLists.end(), [](const auto& g) { return g.second.ready; }))
        return;
    if (!MakeCurrent())
        return;
    // Slices of about 30 ms keep the window responsive; RequestMore brings the next slice without
    // waiting for another event.
    if (UploadGridLists(0.03))
        event.RequestMore();
}

void COpenGLView::DrawDisplacementPolylines()
{
    if (!m_model || !m_settings)
        return;
    const auto [stage, type, undeflected, deflected, values, nodes] = Options();
    glDisable(GL_LIGHTING);
    for (int i = 1; i <= m_model->NumDisplacementPolylines(false); ++i)
    {
        if (!IsDisplacementPolylineToBeDrawn(i))
            continue;
        const CDisplacementPolyline& item = m_model->GetDisplacementPolyline(i);
        const int geometry = item.GetPolyline();
        // The item names its geometry by a number counted from 1; where no polyline has that
        // number, the item is skipped.
        if (geometry < 1 || geometry > m_model->NumPolylines())
            continue;
        const CPolylinePlus& polyline = m_model->GetPolyline(geometry);
        const int n = std::max(item.GetIntervalsAlongLine(), 0);
        if (undeflected)
        {
            SetMaterialColour(kBlue);
            glBegin(GL_LINE_STRIP);
            for (int k = 0; k < polyline.NumPoint(); ++k)
                Vertex(Scaled(polyline.Point(k)));
            glEnd();
            if (nodes && n > 0 && Vistane::DrawnNodeByNode(item))
            {
                // Nodes are spread evenly along the length: 10 long with 4 intervals gives 0, 2.5,
                // 5, 7.5 and 10. A negative answer from PointAt means no marker.
                const double length = polyline.Len(false);
                for (int j = 0; j <= n; ++j)
                {
                    Vec3<double> p;
                    if (polyline.PointAt(length * j / n, p) >= 0)
                        NodeMarker(Scaled(p));
                }
            }
        }
        if (deflected && m_model->ResultsExist(-1) && item.ResultsExist(stage))
        {
            const std::vector<GeoDispResult> results = item.GetResults(stage);
            SetMaterialColour(kBlue);
            glLineWidth(2.0f);
            glBegin(GL_LINES);
            // Written as k + 1 < size because size - 1 would wrap round to a huge number when
            // there are no results.
            for (std::size_t k = 0; k + 1 < results.size(); ++k)
            {
                if (IsPointLocationValid(results[k].GetPoint()) && IsPointLocationValid(results[k + 1].GetPoint()))
                {
                    Vertex(Scaled(results[k].GetPoint()) + DisplayedResult(results[k], type, m_deflectionScale).deflection);
                    Vertex(Scaled(results[k + 1].GetPoint()) +
                           DisplayedResult(results[k + 1], type, m_deflectionScale).deflection);
                }
            }
            glEnd();
            glLineWidth(1.0f);
            // Markers need a second pass: NodeMarker opens its own primitive, which cannot be done
            // inside the segments' glBegin and glEnd.
            for (const GeoDispResult& r : results)
            {
                if (!IsPointLocationValid(r.GetPoint()))
                    continue;
                const auto shown = DisplayedResult(r, type, m_deflectionScale);
                const Vec3<double> at = Scaled(r.GetPoint()) + shown.deflection;
                if (nodes)
                {
                    SetMaterialColour(kBlue);
                    NodeMarker(at);
                }
                if (values && shown.hasValue)
                {
                    SetMaterialColour(kBlack);
                    glRasterPos3d(at.x, at.y, at.z);
                    glPrint(DisplacementValue(shown.value));
                }
            }
        }
    }
}

void COpenGLView::DrawPolylines()
{
    if (!m_model)
        return;
    glDisable(GL_LIGHTING);
    SetMaterialColour(kMagenta);
    for (int i = 1; i <= m_model->NumPolylines(); ++i)
    {
        const CPolylinePlus& polyline = m_model->GetPolyline(i);
        if (!polyline.GetShow())
            continue;
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k < polyline.NumPoint(); ++k)
            Vertex(Scaled(polyline.Point(k)));
        glEnd();
    }
}

// ---- background data, imported displacements, annotations

void COpenGLView::DrawBackgroundData()
{
    if (!m_model)
        return;
    const CDXFData& dxf = m_model->GetDXFData();
    glDisable(GL_LIGHTING);
    SetMaterialColour(kBackgroundGrey);
    // Separate lines can share one batch; the polylines below take a strip each, or they would be
    // joined to one another.
    glBegin(GL_LINES);
    for (const CDXFLine& l : dxf.m_lines)
    {
        Vertex(Scaled(l.m_start));
        Vertex(Scaled(l.m_end));
    }
    glEnd();
    for (const CDXFPolyline& p : dxf.m_polylines)
    {
        glBegin(GL_LINE_STRIP);
        for (const auto& q : p.m_points)
            Vertex(Scaled(q));
        glEnd();
    }
    for (const CDXFLWPolyline& p : dxf.m_lwPolylines)
    {
        glBegin(GL_LINE_STRIP);
        // The points of a light-weight polyline lie in a plane, so its one elevation supplies z.
        for (const auto& q : p.m_points)
            Vertex(Scaled(Vec3<double>(q, p.m_elevation)));
        glEnd();
    }
    // Circles are drawn with the quadric and are left out when there is none.
    if (m_quadric)
    {
        gluQuadricDrawStyle(m_quadric, GLU_LINE);
        for (const CDXFCircle& c : dxf.m_circles)
        {
            const Vec3<double> centre = Scaled(c.m_centre);
            glPushMatrix();
            glTranslated(centre.x, centre.y, centre.z);
            // A circle is a wire cylinder only 0.001 high with 100 slices. Its centre was scaled
            // beforehand, and the radius takes the x scale here.
            const double r = c.m_radius * m_axisScale[0];
            gluCylinder(m_quadric, r, r, 0.001 * m_axisScale[2], 100, 100);
            glPopMatrix();
        }
    }
    DrawBackgroundDataLabels();
}

void COpenGLView::DrawBackgroundDataLabels()
{
    if (!m_model || !m_model->GetGraphicSettings().GetBackgroundDataLabels())
        return;
    const CDXFData& dxf = m_model->GetDXFData();
    SetMaterialColour(kBackgroundGrey);
    // One numbering over the whole drawing: lines, polylines, light-weight polylines, circles.
    int number = 0;
    // Kept across the loops, because the anchor of the item before is handed in along with each
    // polyline's points.
    Vec3<double> anchor;
    for (const CDXFLine& l : dxf.m_lines)
    {
        anchor = (l.m_start + l.m_end) * 0.5;
        Text(anchor, std::to_string(++number));
    }
    for (const CDXFPolyline& p : dxf.m_polylines)
    {
        anchor = Vistane::BackgroundPolylineAnchor(p.m_points, anchor);
        Text(anchor, std::to_string(++number));
    }
    // The count runs on: after 2 lines and 3 polylines the first of these is number 6.
    for (const CDXFLWPolyline& p : dxf.m_lwPolylines)
    {
        std::vector<Vec3<double>> points;
        for (const auto& q : p.m_points)
            points.emplace_back(q, p.m_elevation);
        anchor = Vistane::BackgroundPolylineAnchor(points, anchor);
        Text(anchor, std::to_string(++number));
    }
    for (const CDXFCircle& c : dxf.m_circles)
    {
        anchor = c.m_centre;
        Text(anchor, std::to_string(++number));
    }
}

bool COpenGLView::DrawImportedDisplacements()
{
    m_importedLegend.clear();
    if (m_model && m_settings && (m_settings->GetDeflected() || m_settings->GetUndeflected()))
    {
        glDisable(GL_LIGHTING);
        const int type = ResultType();
        const bool undeflected = m_settings->GetUndeflected();
        const bool deflected = m_settings->GetDeflected();
        const bool values = m_settings->GetDisplayValues();
        for (int s = 1; s <= m_model->NumImportedDisplacementsSets(); ++s)
        {
            const CImportedDisplacementsSet& set = m_model->GetImportedDisplacementsSet(s);
            if (!set.GetShow())
                continue;
            // Starts again in each set, so the same ID can turn up in several sets.
            int id = 0;
            for (const CImportedDisplacement& d : set.GetDisplacements())
            {
                ++id;
                const Vec3<double> P = Scaled(d.GetPoint());
                if (undeflected)
                {
                    SetMaterialColour(kImported);
                    NodeMarker(P);
                }
                // Q stays on P unless a deflection is worked out below, so both places can be used
                // without a further test.
                Vec3<double> Q = P;
                Vistane::SDisplayedResult shown;
                if (deflected || values)
                {
                    shown = DisplayedResult(d.GetDisplacement(), type, m_deflectionScale);
                    Q = P + shown.deflection;
                }
                if (deflected)
                {
                    SetMaterialColour(kImported);
                    NodeMarker(Q);
                }
                if (set.GetLabel() || values)
                {
                    const std::string idText = set.GetLabel() ? " ID" + std::to_string(id) : std::string();
                    const std::string value = shown.hasValue ? " " + DisplacementValue(shown.value) : std::string();
                    SetMaterialColour(kBlack);
                    glRasterPos3d(P.x, P.y, P.z);
                    glPrint(idText + (values && undeflected && !deflected ? value : std::string()));
                    glRasterPos3d(Q.x, Q.y, Q.z);
                    glPrint(idText + (values ? value : set.GetLabel() && undeflected ? " (Deflected)" : ""));
                }
            }
        }
    }
    // The legend was emptied on entry, so this is its one row, present even when no set is shown.
    m_importedLegend.insert(m_importedLegend.begin(), Vistane::SLegend{"Imported displacement", kImported});
    return false;
}

void COpenGLView::DrawImportedDispAnnotations()
{
    if (!m_model || !m_settings)
        return;
    // Saves the current colour and raster position, which glPopAttrib puts back at the end. The
    // early return has to stay above this line, so that pushes and pops balance.
    glPushAttrib(GL_CURRENT_BIT);
    const int type = ResultType();
    if (m_settings->GetUndeflected())
    {
        int k = 0;
        for (int s = 1; s <= m_model->NumImportedDisplacementsSets(); ++s)
        {
            const CImportedDisplacementsSet& set = m_model->GetImportedDisplacementsSet(s);
            if (!set.GetShow() || !set.GetLabel())
                continue;
            // Counts only sets that are shown and labelled: with the first set hidden, the second
            // is written as ID1-1, ID1-2 and so on.
            ++k;
            int g = 0;
            for (const CImportedDisplacement& d : set.GetDisplacements())
                Text(d.GetPoint(), " ID" + std::to_string(k) + "-" + std::to_string(++g));
        }
    }
    if (m_settings->GetDeflected())
    {
        for (int s = 1; s <= m_model->NumImportedDisplacementsSets(); ++s)
        {
            const CImportedDisplacementsSet& set = m_model->GetImportedDisplacementsSet(s);
            if (!set.GetLabel())
                continue;
            int g = 0;
            for (const CImportedDisplacement& d : set.GetDisplacements())
            {
                ++g;
                const auto shown = DisplayedResult(d.GetDisplacement(), type, m_deflectionScale);
                // Types without a value have no deflected place either: nothing to write.
                if (!shown.hasValue)
                    continue;
                const Vec3<double> at = Scaled(d.GetPoint()) + shown.deflection;
                const std::string text = m_settings->GetDisplayValues()
                                             ? " ID" + std::to_string(g) + ": " + DisplacementValue(shown.value)
                                             : " ID" + std::to_string(g) + " (Deflected)";
                glRasterPos3d(at.x, at.y, at.z);
                glPrint(text);
            }
        }
    }
    glPopAttrib();
}

void COpenGLView::DrawDispGridAnnotations()
{
    if (!m_model || !m_settings)
        return;
    // Labels are written when the undeflected shape is on, or when the deflected one is on and the
    // stage has results. The line and polyline labels use the same test.
    if (!(m_settings->GetUndeflected() || (m_settings->GetDeflected() && m_model->ResultsExist(ResultStage()))))
        return;
    SetMaterialColour(kBlack);
    for (int g = 1; g <= m_model->NumDisplacementGrids(false); ++g)
    {
        const CDisplacementGrid& grid = m_model->GetDisplacementGrid(g);
        if (grid.GetShow() && grid.GetLabel() && grid.NumI() > 0 && grid.NumJ() > 0)
        {
            const Vec3<double> centre =
                (grid.GetLocation(0, 0) + grid.GetLocation(grid.NumI() - 1, grid.NumJ() - 1)) * 0.5;
            Text(centre, Label(LabelMode(), "DG", g, grid.GetName()));
        }
    }
}

void COpenGLView::DrawDispLineAnnotations()
{
    if (!m_model || !m_settings)
        return;
    if (!(m_settings->GetUndeflected() || (m_settings->GetDeflected() && m_model->ResultsExist(ResultStage()))))
        return;
    SetMaterialColour(kBlack);
    for (int i = 1; i <= m_model->NumDisplacementLines(false); ++i)
    {
        const CDisplacementLine& line = m_model->GetDisplacementLine(i);
        if (line.GetShow() && line.GetLabel())
            Text((line.GetStart() + line.GetEnd()) * 0.5, Label(LabelMode(), "DL", i, line.GetName()));
    }
}

void COpenGLView::DrawDispPolylineAnnotations()
{
    if (!m_model || !m_settings)
        return;
    if (!(m_settings->GetUndeflected() || (m_settings->GetDeflected() && m_model->ResultsExist(ResultStage()))))
        return;
    SetMaterialColour(kBlack);
    for (int i = 1; i <= m_model->NumDisplacementPolylines(false); ++i)
    {
        const CDisplacementPolyline& item = m_model->GetDisplacementPolyline(i);
        const int geometry = item.GetPolyline();
        if (!item.GetShow() || !item.GetLabel() || geometry < 1 || geometry > m_model->NumPolylines())
            continue;
        const CPolylinePlus& p = m_model->GetPolyline(geometry);
        // The label sits halfway along the first segment, which takes at least two points.
        if (p.NumPoint() >= 2)
            Text((p.Point(0) + p.Point(1)) * 0.5, Label(LabelMode(), "DPL", i, item.GetName()));
    }
}

void COpenGLView::DrawPolylineAnnotations()
{
    if (!m_model)
        return;
    SetMaterialColour(kBlack);
    for (int i = 1; i <= m_model->NumPolylines(); ++i)
    {
        const CPolylinePlus& p = m_model->GetPolyline(i);
        if (p.GetShow() && p.GetLabel() && p.NumPoint() >= 2)
            Text((p.Point(0) + p.Point(1)) * 0.5, Vistane::PolylineLabel(LabelMode(), i, p.GetName()));
    }
}

void COpenGLView::DrawDispPointAnnotations()
{
    if (!m_model || !m_settings)
        return;
    const int stage = ResultStage();
    if (!(m_settings->GetUndeflected() || m_model->ResultsExist(stage)))
        return;
    SetMaterialColour(kBlack);
    const int type = ResultType();
    for (int i = 1; i <= m_model->NumDisplacementPoints(false); ++i)
    {
        const CDisplacementPoint& point = m_model->GetDisplacementPoint(i);
        if (!point.GetShow() || !point.GetLabel() || !IsPointLocationValid(point.GetPoint()))
            continue;
        std::string text = Label(LabelMode(), "DP", i, point.GetName());
        if (point.NumResults(stage) > 0)
        {
            // Copied and not bound by reference, so it stays valid below even if GetResults hands
            // back a temporary list.
            const GeoDispResult first = point.GetResults(stage).front();
            const auto shown = DisplayedResult(first, type, m_deflectionScale);
            if (shown.hasValue)
                text += " " + DisplacementValue(shown.value);
            const Vec3<double> at = Scaled(point.GetPoint()) + shown.deflection;
            glRasterPos3d(at.x, at.y, at.z);
            glPrint(m_settings->GetDisplayValues() ? text : text + " (Deflected)");
        }
        // Text is given the model point unscaled, whereas glRasterPos3d above is given the scaled
        // one.
        if (m_settings->GetUndeflected())
            Text(point.GetPoint(), text);
    }
}
