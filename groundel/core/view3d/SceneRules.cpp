/*
 * Holds the rules by which the 3D view decides what to redraw, how to fit the model in the
 * picture, and which shapes and colours its assets get. For the fit, a box starts inverted from
 * EmptyBox, grows by the visible assets and perhaps the grid, is made usable by MakeScalable and
 * then gives its factor in ModelScale; that order matters. Symbol faces, outline and ridge take
 * their proportions from one shape function, so what is drawn and what is picked agree. Result
 * colours first check that results exist, then map a damage category to a colour.
 */
#include "groundel/core/view3d/SceneRules.h"

#include "groundel/core/document/ViewHints.h"
#include "groundelcal/model/GroundelData.h"
#include "vistane/core/grids/Grids.h"

#include <algorithm>
#include <limits>

using Tarvex::Data::CGraphicSettings;

namespace Groundel::View3D
{

namespace
{

// A NaN coordinate fails the comparison inside std::min and std::max and leaves its side
// unchanged, but an infinite one gets through. Callers that may hold infinite values must check
// first, as GrowBox does.
void Grow(Vec3<float>& min, Vec3<float>& max, const Vec3<double>& p)
{
    min.x = std::min(min.x, static_cast<float>(p.x));
    min.y = std::min(min.y, static_cast<float>(p.y));
    min.z = std::min(min.z, static_cast<float>(p.z));
    max.x = std::max(max.x, static_cast<float>(p.x));
    max.y = std::max(max.y, static_cast<float>(p.y));
    max.z = std::max(max.z, static_cast<float>(p.z));
}

// Grows by a box given as two corners, only when every value is a number.
bool GrowBox(Vec3<float>& min, Vec3<float>& max, const Vec3<double>& lo, const Vec3<double>& hi)
{
    // Both corners are checked before either is used, so a bad box never leaves the extent half
    // grown.
    if (!Finite(lo) || !Finite(hi))
    {
        return false;
    }
    Grow(min, max, lo);
    Grow(min, max, hi);
    return true;
}

bool DisplacementLineExists(const GroundelData& model, int line)
{
    return line >= 1 && line <= model.NumDisplacementLines(false);
}

} // namespace

Colour BuildingCategoryColour(int category)
{
    static constexpr Colour colours[] = {Rgb(0, 128, 0), Rgb(173, 255, 47), Rgb(255, 255, 0), Rgb(255, 165, 0),
                                         Rgb(238, 0, 0)};
    // Categories outside the table take the nearest end: -1 gives the green of 0, and 7 the red of
    // 4.
    return colours[std::clamp(category, 0, 4)];
}

Colour UtilityCategoryColour(int category)
{
    static constexpr Colour colours[] = {Rgb(0, 128, 0), Rgb(255, 165, 0), Rgb(238, 0, 0)};
    return colours[std::clamp(category, 0, 2)];
}

// Sorts a change hint into the one action the view takes for it. A hint that should redraw the
// picture has to be listed here, because unlisted ones end in Ignore.
EHintAction ClassifyHint(long hint)
{
    switch (hint)
    {
    case kHintStages: return EHintAction::Stages;
    case kHintFileRenamed: return EHintAction::Title;
    case kHintAnalysisStarted: return EHintAction::AnalysisStarted;
    case kHintResultsDeleted: return EHintAction::ResultsDeleted;
    // Input modules; mines change the picture as much as tunnels do.
    case kHintUnits: case kHintSpecification: case kHintPolylines: case kHintDisplacementData:
    case kHintDisplacementPoints: case kHintDisplacementLines: case kHintDisplacementPolylines:
    case kHintDisplacementGrids: case kHintImportedDisplacements: case kHintBackgroundData:
    case kHintTunnels: case kHintMines: case kHintPolygonalExcavations: case kHintCircularExcavations:
    case kHintSpecificBuildings: case kHintGenericBuildings: case kHintUtilityDimensions:
    case kHintSpecificUtilities: case kHintGenericUtilities: case kHintRailTracks: case kHintStageProperties:
    // Segment combinations, stage shown, analysis finished, background change, display settings;
    // an aborted or failed run deletes what the picture coloured by.
    case kHintSpecificSegmentCombinations: case kHintStageShown: case kHintAnalysisFinished:
    case kHintAnalysisFailed: case kHintBackgroundChanged: case kHintGraphicSettingsApplied:
        return EHintAction::Refresh;
    default: return EHintAction::Ignore;
    }
}

bool RefreshesStageBar(long hint)
{
    // This is asked separately from ClassifyHint: kHintStageShown both redraws the picture and
    // refreshes the bar, while kHintFileOpened has no case in that switch.
    return hint == kHintFileOpened || hint == kHintStageShown;
}

// The box starts inside out, so the first point grown into it becomes both its corners: after (1,
// 2, 3) alone, min and max are both (1, 2, 3).
void EmptyBox(Vec3<float>& min, Vec3<float>& max)
{
    const float big = std::numeric_limits<float>::max();
    min = {big, big, big};
    max = {-big, -big, -big};
}

// Repairs a box so that ModelScale gets at least one axis with a positive extent. It must run
// after all growing, since the values it puts in would otherwise count as part of the model.
void MakeScalable(Vec3<float>& min, Vec3<float>& max)
{
    float* lo[] = {&min.x, &min.y, &min.z};
    float* hi[] = {&max.x, &max.y, &max.z};
    // Written as a negation so that a NaN on any axis also counts as empty. One inverted axis is
    // enough to replace all three.
    const bool empty = !(min.x <= max.x && min.y <= max.y && min.z <= max.z);
    for (int i = 0; i < 3; ++i)
    {
        // When the box is not empty, only the axis with an infinite end is replaced and the others
        // keep their values.
        if (empty || !std::isfinite(*lo[i]) || !std::isfinite(*hi[i]))
        {
            *lo[i] = -0.5f;
            *hi[i] = 0.5f;
        }
    }
    // A point or a line has no extent anywhere worth scaling by: it shows in a unit box.
    if (max.x - min.x <= 0.0f && max.y - min.y <= 0.0f)
    {
        // Only the flat axes are widened. The point (10, 20, 5) becomes 9.5 to 10.5, 19.5 to 20.5
        // and 4.5 to 5.5; an upright line from z 0 to 8 keeps its z range.
        for (int i = 0; i < 3; ++i)
        {
            if (*hi[i] - *lo[i] <= 0.0f)
            {
                *lo[i] -= 0.5f;
                *hi[i] += 0.5f;
            }
        }
    }
}

// Gives the factor that makes the longest axis 4 units long. Extents of 100, 50 and 0 give 0.04,
// 0.08 and infinity, so the result is 0.04. An inverted box would give negative factors, so
// MakeScalable comes first.
double ModelScale(const Vec3<float>& min, const Vec3<float>& max)
{
    // A flat axis gives an infinite factor, which the smallest leaves out.
    const float sx = 4.0f / (max.x - min.x);
    const float sy = 4.0f / (max.y - min.y);
    const float sz = 4.0f / (max.z - min.z);
    return std::min({static_cast<double>(sx), static_cast<double>(sy), static_cast<double>(sz)});
}

// Grows the caller's box by each asset that is shown, and returns whether anything was added. The
// box is not reset here, so the caller starts it with EmptyBox. On false it is unchanged and may
// still be inverted.
bool ExtentOfAssets(const GroundelData& m, int stage, Vec3<float>& min, Vec3<float>& max)
{
    bool any = false;
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        // Visibility is looked up from 0 but the assets are numbered from 1, hence i - 1 here and
        // in the loops below.
        if (!m.GetTunnelVisibility(i - 1) || !m.IsTunnelInStage(i, stage))
        {
            continue;
        }
        const GeoTunnel& t = m.GetTunnel(i);
        if (GrowBox(min, max, {t.GetXMin(), t.GetYMin(), t.GetZMin()}, {t.GetXMax(), t.GetYMax(), t.GetZMax()}))
        {
            any = true;
            // For this derivation the two interface levels belong in the picture too. They stretch
            // z only, and only after the tunnel's own box was accepted, because a level has no
            // plan position.
            if (t.GetkDerivation(0) == GeoTunnel::K_SELBY && std::isfinite(t.GetSoilInterfaceLevel1()) &&
                std::isfinite(t.GetSoilInterfaceLevel2()))
            {
                min.z = std::min({min.z, static_cast<float>(t.GetSoilInterfaceLevel1()),
                                  static_cast<float>(t.GetSoilInterfaceLevel2())});
                max.z = std::max({max.z, static_cast<float>(t.GetSoilInterfaceLevel1()),
                                  static_cast<float>(t.GetSoilInterfaceLevel2())});
            }
        }
    }
    for (int i = 1; i <= m.NumMines(); ++i)
    {
        // Mines are filtered by visibility alone; unlike tunnels and excavations, they are not
        // tested against the stage.
        if (!m.GetMineVisibility(i - 1))
        {
            continue;
        }
        const GeoMine& mine = m.GetMine(i);
        const auto level = GeoMine::GROUND_SURFACE;
        any |= GrowBox(min, max, {mine.GetXMin(level), mine.GetYMin(level), mine.GetZMin(level)},
                       {mine.GetXMax(level), mine.GetYMax(level), mine.GetZMax(level)});
    }
    const auto excavation = [&](const CExcavation& e)
    { any |= GrowBox(min, max, {e.GetXMin(), e.GetYMin(), e.GetZMin()}, {e.GetXMax(), e.GetYMax(), e.GetZMax()}); };
    for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
    {
        // An excavation without corners has no extent to add, so the count is tested before its
        // limits are read.
        if (m.GetPolygonalExcavationVisibility(i - 1) && m.IsPolygonalExcavationInStage(i, stage) &&
            m.GetPolygonalExcavation(i).NumCoords() > 0)
        {
            excavation(m.GetPolygonalExcavation(i));
        }
    }
    for (int i = 1; i <= m.NumCircularExcavations(); ++i)
    {
        if (m.GetCircularExcavationVisibility(i - 1) && m.IsCircularExcavationInStage(i, stage))
        {
            excavation(m.GetCircularExcavation(i));
        }
    }
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        Vec3<double> a, e, ar, er;
        // The line number is checked before the extent is asked for, so a building that refers to
        // a line no longer there is left out.
        if (m.GetSpecificBuildingVisibility(i - 1) && DisplacementLineExists(m, m.GetSpecificBuilding(i).GetLine()) &&
            m.GetSpecificBuildingExtent(i, a, e, ar, er))
        {
            // Plan limits come from the diagonal between base start a and raised end er. The base
            // may slope, so the bottom is the lower of a.z and e.z and the top the higher of ar.z
            // and er.z.
            any |= GrowBox(min, max, {std::min(a.x, er.x), std::min(a.y, er.y), std::min(a.z, e.z)},
                           {std::max(a.x, er.x), std::max(a.y, er.y), std::max(ar.z, er.z)});
        }
    }
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
    {
        const CSpecificUtility& u = m.GetSpecificUtility(i);
        const bool polyline = u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE;
        // A utility follows either a polyline or a line, and its number must be checked against
        // the count of that same kind.
        const int along = polyline ? u.GetDisplacementPolyline() : u.GetDisplacementLine();
        const int count = polyline ? m.NumDisplacementPolylines(false) : m.NumDisplacementLines(false);
        Vec3<double> s, e;
        if (m.GetSpecificUtilityVisibility(i - 1) && along >= 1 && along <= count &&
            m.GetSpecificUtilityExtent(u, s, e))
        {
            any |= GrowBox(min, max, s, e);
        }
    }
    for (int i = 1; i <= m.NumRailTracks(); ++i)
    {
        Vec3<double> lo, hi;
        if (m.GetRailTrackVisibility(i - 1) && m.ValidRailTrack(i, false) && m.GetRailTrackExtent(i, lo, hi))
        {
            any |= GrowBox(min, max, lo, hi);
        }
    }
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        const Tarvex::Data::CPolylinePlus& p = m.GetPolyline(i);
        if (!p.GetShow())
        {
            continue;
        }
        for (int j = 0; j < p.NumPoint(); ++j)
        {
            // Points are tested one by one, so a point without proper numbers does not keep the
            // rest of its polyline out of the box.
            if (Finite(p.Point(j)))
            {
                Grow(min, max, p.Point(j));
                any = true;
            }
        }
    }
    return any;
}

// Chooses the construction grid's limits and spacing from the plan of the assets' box. Without
// assets the box means nothing, so only the reset flag is set and the caller must look at it
// first.
SGridFit FitConstructionGrid(const Vec3<float>& min, const Vec3<float>& max, bool any)
{
    SGridFit fit;
    if (!any)
    {
        fit.reset = true;
        return fit;
    }
    fit.min = {min.x, min.y};
    fit.max = {max.x, max.y};
    if (min.x + 16.0f > max.x)
    {
        fit.max.x = min.x + 16.0f;
    }
    else if (min.y + 16.0f > max.y)
    {
        fit.max.y = max.y + 16.0f;
    }
    else
    {
        fit.defaultSpacing = false;
        // Forty spacings span each direction, so an extent of 400 by 200 gets a spacing of 10 by
        // 5.
        fit.spacing = {(max.x - min.x) / 40.0f, (max.y - min.y) / 40.0f};
    }
    return fit;
}

bool ApplyGridFit(const SGridFit& fit, Tarvex::CGrids& grids)
{
    if (fit.reset)
    {
        // The grids are left untouched on a reset; false tells the caller that the limits were not
        // set.
        return false;
    }
    grids.SetConsGridMinExt(fit.min);
    grids.SetConsGridMaxExt(fit.max);
    if (!fit.defaultSpacing)
    {
        grids.Get_default_layout().SetSpacing(fit.spacing);
    }
    return true;
}

// Two opposite corners at the same elevation are enough, as Grow treats each axis on its own.
void GrowBoxByGrid(Vec3<float>& min, Vec3<float>& max, const Vec2<float>& gridMin, const Vec2<float>& gridMax,
                   float elevation)
{
    Grow(min, max, {gridMin.x, gridMin.y, elevation});
    Grow(min, max, {gridMax.x, gridMax.y, elevation});
}

// Gives the turn that lays a cylinder modelled along z onto direction d. The axis is d cross z and
// the angle is negative, which turns z towards d: for d (1, 0, 0) the axis is (0, -1, 0) and the
// angle -90 degrees.
SAxisRotation RotationOntoZ(const Vec3<double>& d)
{
    SAxisRotation r;
    const double length = d.Length();
    // The negated test also catches a NaN length; the default rotation is returned and nothing is
    // divided by zero.
    if (!(length > 0.0))
    {
        return r;
    }
    const Vec3<double> axis(d.y, -d.x, 0.0);
    if (axis.Length() == 0.0)
    {
        // Upright: no plan direction to turn about; the cylinder stays on the z axis.
        r.degrees = d.z < 0.0 ? 180.0 : 0.0;
        return r;
    }
    // Rounding can push the ratio just past 1, for which acos would return NaN; the clamp prevents
    // that.
    r.degrees = -std::acos(std::clamp(d.z / length, -1.0, 1.0)) * 180.0 / M_PI;
    r.axis = axis;
    return r;
}

SBuildingSymbol BuildingSymbolShape(float lengthF, float lengthU)
{
    SBuildingSymbol s;
    // Too short a length or height, or a NaN, leaves drawn unset. Callers test it before using the
    // other values, and the divisions below rely on both lengths being positive.
    if (!(lengthU >= 5e-6f) || !(lengthF >= 5e-6f))
    {
        return s;
    }
    s.drawn = true;
    // The pillar count is the whole ratio of length to height, at least 3, and is raised to the
    // next odd number: 20 by 5 gives 4, then 5.
    int k = std::max(3, static_cast<int>(lengthF / lengthU));
    k += k % 2 == 0 ? 1 : 0;
    s.pillars = k;
    // The length holds k pillars of one division, k - 1 gaps of three and a margin of one at each
    // end. Five pillars need 5 + 12 + 2 = 19 divisions.
    s.divisions = 4 * k - 1;
    const float n = lengthU / lengthF;
    // For a symbol at least as high as it is long, eave and gable follow the length instead of the
    // height. With length 5 and height 10, a is 0.05 and g 0.125, which are 0.5 and 1.25 high.
    if (n >= 1.0f)
    {
        s.a = 0.1f / n;
        s.g = 0.25f / n;
    }
    return s;
}

// Builds the symbol from base b, front vector f and height vector u: a base 0.2 of the height,
// pillars up to 0.9, an eave band and a gable. The faces must keep the proportions of
// BuildingOutline, or the outline will not match the picture.
std::vector<SFace> BuildingSymbolFaces(const Vec3<float>& b, const Vec3<float>& f, const Vec3<float>& u)
{
    const SBuildingSymbol shape = BuildingSymbolShape(f.Length(), u.Length());
    std::vector<SFace> faces;
    if (!shape.drawn)
    {
        return faces;
    }
    const auto quad = [&faces](const Vec3<float>& p, const Vec3<float>& up, const Vec3<float>& along)
    {
        // The second list names three of the corners in the opposite sense to the first.
        faces.push_back({{p, p + up, p + up + along, p + along}, {p + up + along, p + up, p}, false});
    };
    quad(b, u * 0.2f, f);
    const Vec3<float> s = f / static_cast<float>(shape.divisions);
    for (int j = 0; j < shape.pillars; ++j)
    {
        // Pillar j starts after the margin and four divisions for each pillar before it. With
        // three pillars and 11 divisions they start at 1, 5 and 9, and the last ends at 10.
        quad(b + u * 0.2f + s * static_cast<float>(1 + 4 * j), u * 0.7f, s);
    }
    const Vec3<float> t = b + u * 0.9f;
    quad(t, u * shape.a, f);
    const Vec3<float> eave = t + u * shape.a;
    const Vec3<float> ridge = BuildingRidge(b, f, u);
    faces.push_back({{eave, ridge, eave + f}, {eave + f, ridge, eave}, true});
    return faces;
}

// Works the shape out again from the same two lengths, so the ridge fits the faces without being
// handed over. It lies halfway along f, above the eave band by the gable's height.
Vec3<float> BuildingRidge(const Vec3<float>& b, const Vec3<float>& f, const Vec3<float>& u)
{
    const SBuildingSymbol shape = BuildingSymbolShape(f.Length(), u.Length());
    return b + u * (0.9f + shape.a + shape.g) + f * 0.5f;
}

// Walks the silhouette from base start to base end: up the outer side of the first pillar, out to
// the eave, over the ridge and down the other side. The gaps between pillars are left out, so the
// number of points stays 13 for any length.
std::optional<std::array<Vec3<float>, 13>> BuildingOutline(const Vec3<float>& s, const Vec3<float>& e,
                                                          const Vec3<float>& raisedStart)
{
    const Vec3<float> v = raisedStart - s;
    const Vec3<float> l = e - s;
    const SBuildingSymbol shape = BuildingSymbolShape(l.Length(), v.Length());
    if (!shape.drawn)
    {
        return std::nullopt;
    }
    const Vec3<float> step = l / static_cast<float>(shape.divisions);
    const float a = shape.a, b = shape.g;
    // The last pillar ends one division short of the far end, which mirrors the single step taken
    // in at the start.
    const float last = static_cast<float>(shape.divisions - 1);
    return std::array<Vec3<float>, 13>{s,
                                       s + v * 0.2f,
                                       s + v * 0.2f + step,
                                       s + v * 0.9f + step,
                                       s + v * 0.9f,
                                       s + v * (0.9f + a),
                                       s + l * 0.5f + v * (0.9f + a + b),
                                       e + v * (0.9f + a),
                                       e + v * 0.9f,
                                       s + v * 0.9f + step * last,
                                       s + v * 0.2f + step * last,
                                       e + v * 0.2f,
                                       e};
}

double PipeRadius(const GroundelData& model, int dimension)
{
    if (dimension < 1 || dimension > model.NumUtilityDimensions())
    {
        // A dimension number that does not exist gives a thin pipe instead of an invalid lookup.
        return 0.01;
    }
    return model.GetUtilityDimension(dimension).GetDiameter() * 0.5;
}

double SleeveRadius(double pipeRadius)
{
    // The lower limit keeps the sleeve of a thin pipe visible: a radius of 0.3 gives 2.5, while 4
    // stays 4.
    return std::max(2.5, pipeRadius);
}

// Ticks are counted from start in steps of 7.5, but only those on the route are returned. With
// start -10, end 20 and a route of 15, first is 2 and last is 3, which gives ticks at 5 and 12.5.
std::vector<double> RailTickChainages(double start, double end, double routeLength)
{
    std::vector<double> out;
    if (!std::isfinite(start) || !std::isfinite(end) || end < start)
    {
        return out;
    }
    constexpr double kStep = 7.5, kTolerance = 0.002;
    // Ticks before the route are skipped by arithmetic, not by looping over them. The tolerance
    // keeps a tick that rounding puts just outside either end.
    const double first = start < -kTolerance ? std::ceil((-kTolerance - start) / kStep) : 0.0;
    const double last = std::floor((std::min(end, routeLength + kTolerance) - start) / kStep);
    // Past 2^53 a count of ticks can no longer be stepped one by one.
    if (!(last >= first) || !(last < 9.0e15))
    {
        return out;
    }
    for (double q = first; q <= last; ++q)
    {
        out.push_back(start + kStep * q);
    }
    return out;
}

// Cuts the stretch between two chainages out of a polyline, as one pair of points for each
// segment. For vertices at chainages 0, 10 and 20, a stretch from 4 to 14 gives the pairs 4 to 10
// and 10 to 14.
std::vector<std::pair<Vec3<double>, Vec3<double>>> PolylinePart(const Tarvex::Data::CPolyline& p, double start,
                                                                 double end)
{
    std::vector<std::pair<Vec3<double>, Vec3<double>>> out;
    if (p.NumPoint() < 2)
    {
        return out;
    }
    Vec3<double> s, e;
    const int j0 = p.PointAt(start, s);
    int je = p.PointAt(end, e);
    if (j0 < 0 || je < 0)
    {
        return out;
    }
    // Segments are numbered from 0 by their first point, so the last one starts at the second-last
    // point; without this, Point(j + 1) could run past the end.
    je = std::min(je, p.NumPoint() - 2);
    for (int j = j0; j <= je; ++j)
    {
        const Vec3<double> from = j == j0 ? s : p.Point(j);
        const Vec3<double> to = j == je ? e : p.Point(j + 1);
        if (Finite(from) && Finite(to))
        {
            out.emplace_back(from, to);
        }
    }
    return out;
}

// Lists the straight pieces of a utility's pipe. A utility on a displacement line has at most one;
// one on a polyline has a piece per segment. A broken reference gives an empty list, so callers
// need no checks of their own.
std::vector<std::pair<Vec3<double>, Vec3<double>>> SpecificUtilityPipes(const GroundelData& m, int i)
{
    std::vector<std::pair<Vec3<double>, Vec3<double>>> out;
    const CSpecificUtility& u = m.GetSpecificUtility(i);
    if (u.GetDisplacementDataType() != CSpecificUtility::DISPLACEMENT_POLYLINE)
    {
        if (!DisplacementLineExists(m, u.GetDisplacementLine()))
        {
            return out;
        }
        const Vec3<double> s = m.GetSpecificUtilityStart(i);
        const Vec3<double> e = m.GetSpecificUtilityEnd(i);
        if (Finite(s) && Finite(e))
        {
            out.emplace_back(s, e);
        }
        return out;
    }
    const int dp = u.GetDisplacementPolyline();
    if (dp < 1 || dp > m.NumDisplacementPolylines(false))
    {
        return out;
    }
    // Two references are followed, from utility to displacement polyline and from there to the
    // polyline itself, and each number is checked before use.
    const int along = m.GetDisplacementPolyline(dp).GetPolyline();
    if (along < 1 || along > m.NumPolylines())
    {
        return out;
    }
    const Tarvex::Data::CPolylinePlus& p = m.GetPolyline(along);
    const int c = p.Segment(u.GetLineStart(), 0.002);
    const int e = p.Segment(u.GetLineEnd(), 0.002);
    if (c < 1 || e < 1)
    {
        return out;
    }
    Vec3<double> startPoint, endPoint;
    p.PointAt(u.GetLineStart(), startPoint);
    p.PointAt(u.GetLineEnd(), endPoint);
    // Segments count from 1 here, unlike in PolylinePart: segment j runs from Point(j - 1) to
    // Point(j). The first and last pieces are cut at the utility's own start and end.
    for (int j = c; j <= e && j <= p.NumPoint() - 1; ++j)
    {
        const Vec3<double> from = j == c ? startPoint : p.Point(j - 1);
        const Vec3<double> to = j == e ? endPoint : p.Point(j);
        if (Finite(from) && Finite(to))
        {
            out.emplace_back(from, to);
        }
    }
    return out;
}

std::vector<SCorner> PolygonalExcavationCorners(const GroundelData& m, int stage, int i)
{
    // NumberClockwise changes the polygon, so it works on a copy and the model stays as it is. The
    // old direction is read before that call because the corner numbers below depend on it.
    CPolygonalExcavation copy = m.GetPolygonalExcavation(i);
    const bool clockwise = copy.GetPolygon().IsClockwise();
    if (!clockwise)
    {
        copy.NumberClockwise();
    }
    const int n = copy.NumCoords();
    std::vector<SCorner> corners;
    for (int k = 1; k <= n; ++k)
    {
        // The stage property is looked up by the corner's number in the model, so a reversed order
        // has to be undone. With four corners turned round, corner 1 of the copy takes the
        // property of corner 4.
        const int b = clockwise ? k : n + 1 - k;
        corners.push_back({copy.GetCoord(k), m.GetStageDependentProperty(stage, 1, i, 0, b)});
    }
    return corners;
}

// The grouping of kinds must match the switch in UtilityDamageCategory: 1 and 2 read pullout and
// rotation results, 3 to 5 read strains. Kind 0 and unknown kinds have no results.
bool UtilityKindResultsExist(const GroundelData& m, int stage, bool generic, int utility, int kind)
{
    switch (kind)
    {
    case 1:
    case 2:
        return generic ? m.GenericUtilityPulloutAndRotationsExist(stage, utility)
                       : m.SpecificUtilityPulloutAndRotationsExist(stage, utility);
    case 3:
    case 4:
    case 5: return generic ? m.GenericUtilityStrainsExist(stage, utility) : m.SpecificUtilityStrainsExist(stage, utility);
    default: return false;
    }
}

int UtilityDamageCategory(const GroundelData& m, int stage, bool generic, int utility, int kind)
{
    // The two utility types differ, so both sides are cast to their common base for the
    // conditional to have one type.
    const CUtility& u = generic ? static_cast<const CUtility&>(m.GetGenericUtility(utility))
                                : static_cast<const CUtility&>(m.GetSpecificUtility(utility));
    const int criteriaNumber = u.GetCriteria();
    if (criteriaNumber < 1 || criteriaNumber > m.NumAcceptanceCriteria())
    {
        // Without valid criteria nothing can be graded, and category 0 is returned. Its colour is
        // that of a real category 0, so callers cannot tell the two apart.
        return 0;
    }
    const CAcceptanceCriteria criteria = m.GetAcceptanceCriteria(criteriaNumber);
    const bool neglect = m.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    const auto pullout = [&](int type)
    {
        return generic ? m.GetGenericUtility(utility).GetPulloutOrRotationCategory(stage, type, criteria)
                       : m.GetSpecificUtility(utility).GetPulloutOrRotationCategory(stage, type, criteria);
    };
    const auto strain = [&](int type)
    {
        return generic ? m.GetGenericUtility(utility).GetStrainCategory(stage, type, criteria, neglect)
                       : m.GetSpecificUtility(utility).GetStrainCategory(stage, type, criteria, neglect);
    };
    switch (kind)
    {
    case 1: return pullout(CPulloutAndRotation::ROTATION_DEGREES_FACTORED);
    case 2: return pullout(CPulloutAndRotation::PULLOUT_TOTAL_FACTORED);
    case 3: return strain(CUtilityStrain::TOTAL_TENSILE_FACTORED);
    case 4: return strain(CUtilityStrain::TOTAL_COMPRESSIVE_FACTORED);
    case 5: return strain(CUtilityStrain::RADIUS_OF_CURVATURE);
    default: return 0;
    }
}

Colour SpecificBuildingColour(const GroundelData& m, const CGraphicSettings& settings, int stage, int i)
{
    // Builds the colour rules for a single building; a loop over many can keep one
    // CSpecificBuildingColours and call Of, so that the settings are read once.
    return CSpecificBuildingColours(m, settings, stage).Of(i);
}

// Settles once which results are coloured by. The initialiser of m_combined reads m_byResults, so
// m_byResults must stay declared before it in the class, whatever the order written here.
CSpecificBuildingColours::CSpecificBuildingColours(const GroundelData& model, const CGraphicSettings& settings,
                                                   int stage)
    : m_model(model), m_stage(stage),
      m_byResults(settings.GetBuildingDamageResultsFill() || settings.GetBuildingDamageResultsBauble()),
      m_combined(m_byResults && settings.GetCombinedSegments() &&
                 model.GetSpecificBuildingsWithCombinedSegmentsVisible(false))
{
}

Colour CSpecificBuildingColours::Of(int i) const
{
    if (!m_byResults)
    {
        return kBuildingColour;
    }
    const CSpecificBuilding& b = m_model.GetSpecificBuilding(i);
    if (b.BuildingDamageResultsExist(m_stage, m_combined))
    {
        return BuildingCategoryColour(b.GetMaxBuildingDamageCategory(m_stage, m_combined));
    }
    // A building without results gets the special colour only when the stage has results at all;
    // before an analysis it keeps its plain one.
    return m_model.ResultsExist(m_stage) ? kNoResultsOfItsOwn : kBuildingColour;
}

Colour GenericBuildingColour(const GroundelData& m, const CGraphicSettings& settings, int stage, int i)
{
    if (!m.AreGenericBuildingsVisible() || !m.ResultsExist(-1) ||
        (!settings.GetBuildingDamageResultsFill() && !settings.GetBuildingDamageResultsBauble()))
    {
        return kBuildingColour;
    }
    const bool combined = settings.GetCombinedSegments() != 0;
    // Without results of its own at this stage a building has no category to show: the
    // "pass" colour would claim an assessment that was not made.
    if (!m.GenericBuildingDamageResultsExist(stage, i, combined))
    {
        return kNoResultsOfItsOwn;
    }
    return BuildingCategoryColour(m.GetGenericBuilding(i).GetMaxBuildingDamageCategory(stage, combined));
}

std::optional<Colour> SpecificUtilitySleeve(const GroundelData& m, const CGraphicSettings& settings, int stage,
                                            int i)
{
    const int kind = settings.GetUtilityDamageResultType();
    if (kind == 0 || !UtilityKindResultsExist(m, stage, false, i, kind))
    {
        return std::nullopt;
    }
    return UtilityCategoryColour(UtilityDamageCategory(m, stage, false, i, kind));
}

// Once there are generic results, a utility without its own still gets a sleeve, in the colour for
// no results. SpecificUtilitySleeve returns none in that case.
std::optional<Colour> GenericUtilitySleeve(const GroundelData& m, const CGraphicSettings& settings, int stage, int i)
{
    const int kind = settings.GetUtilityDamageResultType();
    if (!m.AreGenericUtilitiesVisible() || kind == 0 || !m.GenericUtilityResultsExist(-1, -1))
    {
        return std::nullopt;
    }
    if (!UtilityKindResultsExist(m, stage, true, i, kind))
    {
        return kNoResultsOfItsOwn;
    }
    return UtilityCategoryColour(UtilityDamageCategory(m, stage, true, i, kind));
}

Colour RailTrackColour(const GroundelData& m, const CGraphicSettings& settings, int stage, int i)
{
    const int kind = settings.GetRailDamageResultType();
    if (kind == 0 || !m.RailDamageResultsExist(stage, -1))
    {
        return kBlack;
    }
    const CRailTrack& track = m.GetRailTrack(i);
    const int criteria = track.GetCriteria();
    // The setting counts result kinds from 1 and the track from 0, so kinds 1 to 3 become 0 to 2
    // below. Any other kind, or missing criteria, is drawn in the colour of category 0.
    if (kind > 3 || criteria < 1 || criteria > m.NumRailAcceptanceCriteria())
    {
        return UtilityCategoryColour(0);
    }
    const CRailAcceptanceCriteria copy = m.GetRailAcceptanceCriteria(criteria);
    return UtilityCategoryColour(track.GetDamageCategory(stage, copy, kind - 1));
}

} // namespace Groundel::View3D
