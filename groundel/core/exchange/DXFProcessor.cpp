/*
 * Turns drawing entities on recognised layers into model objects and takes them out of the
 * drawing, leaving the rest as background. The four passes, for lines, polylines, lightweight
 * polylines and circles, each walk one list of the model's DXF data, choose a builder by layer
 * name and then delete what they handled. The builders append to the model and raise shared
 * counters, which number the generated names and later supply the figures of the summary.
 * HandlesLayer decides both what is deleted and what counts as background, so it has to agree with
 * the layer branches in the passes.
 */
#include "groundel/core/exchange/DXFProcessor.h"

#include "groundel/core/program/Globals.h"
#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{

using Tarvex::Data::CDXFData;
namespace G = Groundel::Globals;

// The values double as indexes into the four-element arrays of counts, so their order must stay
// line, polyline, lightweight polyline, circle.
enum EKind
{
    kLine = 0,
    kPoly = 1,
    kLWPoly = 2,
    kCircle = 3
};

// Compares layer names without regard to case, one byte at a time.
bool SameLayer(const std::string& a, const std::string& b)
{
    // The size test must come first: this form of std::equal takes no end for the second string
    // and would read past a shorter one. The casts are needed because std::tolower is undefined
    // for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Rounds down, never up, so that an end position cut this way does not pass the end of its line:
// 12.3456 becomes 12.345, where rounding to nearest would give 12.346.
double CutToThousandths(double v) { return std::floor(v * 1000.0) / 1000.0; }

// A lightweight polyline has plan points and a single elevation, so each point gets that same z.
// This lets both polyline kinds share one import routine.
std::vector<Vec3<double>> Points3(const Tarvex::Data::CDXFLWPolyline& w)
{
    std::vector<Vec3<double>> pts;
    pts.reserve(w.GetPoints().size());
    for (const auto& p : w.GetPoints())
    {
        pts.emplace_back(p, w.GetElevation());
    }
    return pts;
}

// Deletes, last to first, the entities of a list whose layer the pass handles.
template <class T>
void DeleteHandled(std::vector<T>& list, int kind)
{
    // Uses the same rule as the background count, so an entity is either deleted here or counted
    // as staying. The entities left keep their order.
    std::erase_if(list, [&](const T& e) { return CDXFProcessor::HandlesLayer(kind, e.GetLayer()); });
}

} // namespace

// A layer accepted here without a matching branch in the pass would have its entities deleted
// without being imported; a branch missing here would leave them in the drawing to be imported
// again by the next pass. A line on the excavations layer is not handled, since one segment cannot
// outline an excavation, and circles are handled on that layer alone.
bool CDXFProcessor::HandlesLayer(int kind, const std::string& layer)
{
    const bool segments = SameLayer(layer, G::kLayerBuildings) || SameLayer(layer, G::kLayerUtilities) ||
                          SameLayer(layer, G::kLayerTunnels) || SameLayer(layer, G::kLayerRailTracks);
    switch (kind)
    {
    case kLine:
        return segments;
    case kPoly:
    case kLWPoly:
        return segments || SameLayer(layer, G::kLayerExcavations);
    case kCircle:
        return SameLayer(layer, G::kLayerExcavations);
    default:
        return false;
    }
}

std::array<int, 4> CDXFProcessor::StayingBackground(const CDXFData& dxf, const std::array<int, 4>& firstNew)
{
    std::array<int, 4> n{};
    const auto count = [&](const auto& list, int kind) {
        // The maximum is taken while the value is still signed: a position of 0 would otherwise
        // become a huge index after subtracting 1. A position beyond the end of the list counts
        // nothing.
        for (std::size_t i = static_cast<std::size_t>(std::max(firstNew[kind], 1) - 1); i < list.size(); ++i)
        {
            n[kind] += HandlesLayer(kind, list[i].GetLayer()) ? 0 : 1;
        }
    };
    count(dxf.m_lines, kLine);
    count(dxf.m_polylines, kPoly);
    count(dxf.m_lwPolylines, kLWPoly);
    count(dxf.m_circles, kCircle);
    return n;
}

// True when nothing in the drawing would be imported, which includes an empty drawing, where both
// sides are zeros.
bool CDXFProcessor::BackgroundOnly(const CDXFData& drawing)
{
    const std::array<int, 4> staying = StayingBackground(drawing, {1, 1, 1, 1});
    return staying == std::array<int, 4>{drawing.NumLines(), drawing.NumPolylines(), drawing.NumLWPolylines(),
                                         drawing.NumCircles()};
}

// Adds up the source entities by kind, in the index order of EKind. These count entities read, not
// objects made: a polyline on the buildings layer adds one here however many segments it has.
std::array<int, 4> CDXFProcessor::Recognised() const
{
    return {Counter(LinesBuildings) + Counter(LinesUtilities) + Counter(LinesTunnels) + Counter(LinesRailTracks),
            Counter(PolylinesUtilities) + Counter(PolylinesTunnels) + Counter(PolylinesExcavations) +
                Counter(PolylinesBuildings) + Counter(PolylinesRailTracks),
            Counter(LWPolylinesBuildings) + Counter(LWPolylinesExcavations) + Counter(LWPolylinesTunnels) +
                Counter(LWPolylinesUtilities) + Counter(LWPolylinesRailTracks),
            Counter(CirclesExcavations)};
}

// Appends the line at the end of the model's list. Callers then use the line count as the new
// line's number, so nothing else may add a line in between. From (0,0,0) to (3,4,12) the returned
// plan length is 5, not the 13 measured in space.
double CDXFProcessor::AppendDisplacementLine(const std::string& name, const Vec3<double>& a, const Vec3<double>& b)
{
    Tarvex::Data::CDisplacementLine line;
    line.SetName(name);
    line.SetStart(a);
    line.SetEnd(b);
    m_model->InsertDisplacementLine(m_model->NumDisplacementLines(false) + 1, line);
    Raise(DisplacementLines);
    // The plan length: a building or utility on the line may not end beyond it, and a sloping
    // line is longer in space than in plan.
    return line.GetLength(true);
}

// Makes a displacement line and one building that spans it from 0 to the shortened plan length.
void CDXFProcessor::BuildingSegment(const std::string& name, const Vec3<double>& a, const Vec3<double>& b)
{
    const double length = AppendDisplacementLine(name, a, b);
    CSpecificBuilding building;
    building.SetName(name);
    building.SetLine(m_model->NumDisplacementLines(false));
    building.SetLineStart(0.0);
    building.SetLineEnd(CutToThousandths(length));
    m_model->SetSpecificBuilding(m_model->NumSpecificBuildings() + 1, building);
    Raise(SubBuildings);
}

void CDXFProcessor::UtilitySegment(const std::string& name, const Vec3<double>& a, const Vec3<double>& b)
{
    const double length = AppendDisplacementLine(name, a, b);
    CSpecificUtility utility("Specific Utility #");
    utility.SetName(name);
    utility.SetLine(m_model->NumDisplacementLines(false));
    utility.SetLineStart(0.0);
    utility.SetLineEnd(length);
    m_model->SetSpecificUtility(m_model->NumSpecificUtilities() + 1, utility);
    Raise(SubUtilities);
    // The utility refers to a dimension and criteria by number; a model without them could not
    // be analysed, so the defaults the summary speaks of are made here.
    if (utility.GetDimension() > m_model->NumUtilityDimensions())
    {
        // A number above the count means the entry does not exist. With number 1 and no
        // dimensions, 1 > 0 and entry 1 is made; if the model already has one, it is kept and
        // used.
        m_model->SetUtilityDimension(utility.GetDimension(), CUtilityDimension(true, "Utility Dimension #"));
    }
    if (utility.GetCriteria() > m_model->NumAcceptanceCriteria())
    {
        m_model->SetAcceptanceCriteria(utility.GetCriteria(), CAcceptanceCriteria(true, "Acceptance Criteria #"));
    }
}

void CDXFProcessor::Tunnel(const std::string& name, const Vec3<double>& a, const Vec3<double>& b)
{
    GeoTunnel tunnel;
    tunnel.SetName(name);
    tunnel.SetXCentreLine1(a.x);
    tunnel.SetYCentreLine1(a.y);
    tunnel.SetZCentreLine1(a.z);
    tunnel.SetXCentreLine2(b.x);
    tunnel.SetYCentreLine2(b.y);
    tunnel.SetZCentreLine2(b.z);
    m_model->InsertTunnel(m_model->NumTunnels() + 1, tunnel);
    Raise(Tunnels);
}

// Stores the points as a polyline first, since the track refers to it by number and takes its
// extent from its length.
void CDXFProcessor::RailTrack(const std::string& name, const std::vector<Vec3<double>>& points)
{
    Tarvex::Data::CPolylinePlus polyline("Polyline #", 0);
    polyline.SetName(name);
    for (const auto& p : points)
    {
        polyline.AddPoint(p);
    }
    m_model->InsertPolyline(m_model->NumPolylines() + 1, polyline);
    Raise(Polylines);
    CRailTrack track;
    track.SetName(name);
    track.SetPolyline(m_model->NumPolylines());
    track.SetPolylineStart(0.0);
    // Measured on the local polyline and rounded down, for the same reason as a building's end.
    track.SetPolylineEnd(CutToThousandths(polyline.Len(false)));
    m_model->SetRailTrack(m_model->NumRailTracks() + 1, track);
    Raise(RailTracks);
    if (track.GetCriteria() > m_model->NumRailAcceptanceCriteria())
    {
        m_model->SetRailAcceptanceCriteria(track.GetCriteria(), CRailAcceptanceCriteria());
    }
}

// Builds an excavation with one corner per point, each corner keeping its own z as base level.
// Corners are numbered from 1, and coordinates, base levels and corner records must stay in step.
void CDXFProcessor::PolygonalExcavation(const std::string& name, const std::vector<Vec3<double>>& points)
{
    // Fewer than three points enclose no area, so neither the model nor the excavation counter
    // changes.
    if (points.size() < 3)
    {
        return;
    }
    CPolygonalExcavation e;
    e.SetName(name);
    // Starts from the first point rather than zero, so that outlines lying wholly below zero get
    // the right maximum.
    double top = points.front().z;
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const int i = static_cast<int>(k) + 1;
        e.SetCoord(i, Vec2<double>(points[k].x, points[k].y));
        e.SetBaseLevel(i, points[k].z);
        e.SetExcavationCorner(i, CExcavationCorner());
        top = std::max(top, points[k].z);
    }
    // The surface is assumed to be 10 above the highest corner: base levels of 5, 7 and 6 give 17.
    e.SetSurfaceLevel(top + 10.0);
    const Vec3<double>& first = points.front();
    const Vec3<double>& last = points.back();
    // Compares in plan only, so an outline whose ends differ just in level still counts as closed.
    // A rectangle drawn with five points ends up with four corners.
    if (Vec2<double>(last.x - first.x, last.y - first.y).Length() < 0.001)
    {
        // A closed outline repeats its first point; the excavation closes itself.
        const int n = e.NumCoords();
        e.DeleteCoord(n, -1);
        e.DeleteBaseLevel(n, -1);
        e.DeleteExcavationCorner(n, -1);
    }
    m_model->SetPolygonalExcavation(m_model->NumPolygonalExcavations() + 1, e);
    Raise(PolygonalExcavations);
}

// Shared by both polyline kinds; the kind affects only the counters and the word used in names.
// Buildings, utilities and tunnels get one object per segment, while excavations and rail tracks
// take the whole outline as one object.
void CDXFProcessor::Polyline(int kind, const std::string& layer, const std::vector<Vec3<double>>& points)
{
    const bool poly = kind == kPoly;
    const char* word = poly ? "POLYLINE" : "LWPOLYLINE";
    const auto segments = [&](ECounter counter, const char* letter, auto make) {
        // Raised once per polyline, so its segments share a number. If it returns 2 for a polyline
        // of four points on the buildings layer, the names are POLYLINE B2.1, B2.2 and B2.3.
        const int number = Raise(counter);
        for (std::size_t s = 1; s < points.size(); ++s)
        {
            make(fmt::sprintf("%s %s%i.%i", word, letter, number, static_cast<int>(s)), points[s - 1], points[s]);
        }
    };
    if (SameLayer(layer, G::kLayerBuildings))
    {
        segments(poly ? PolylinesBuildings : LWPolylinesBuildings, "B",
                 [&](const std::string& n, const auto& a, const auto& b) { BuildingSegment(n, a, b); });
        // Counts the whole polyline as one building; its segments are counted as sub-buildings by
        // BuildingSegment.
        Raise(SpecificBuildings);
    }
    else if (SameLayer(layer, G::kLayerUtilities))
    {
        segments(poly ? PolylinesUtilities : LWPolylinesUtilities, "U",
                 [&](const std::string& n, const auto& a, const auto& b) { UtilitySegment(n, a, b); });
        Raise(SpecificUtilities);
    }
    else if (SameLayer(layer, G::kLayerTunnels))
    {
        segments(poly ? PolylinesTunnels : LWPolylinesTunnels, "T",
                 [&](const std::string& n, const auto& a, const auto& b) { Tunnel(n, a, b); });
    }
    else if (SameLayer(layer, G::kLayerExcavations))
    {
        const int number = Raise(poly ? PolylinesExcavations : LWPolylinesExcavations);
        PolygonalExcavation(fmt::sprintf("%s E%i", word, number), points);
    }
    else if (SameLayer(layer, G::kLayerRailTracks))
    {
        const int number = Raise(poly ? PolylinesRailTracks : LWPolylinesRailTracks);
        RailTrack(fmt::sprintf("%s R%i", word, number), points);
    }
}

void CDXFProcessor::ProcessLines()
{
    CDXFData& dxf = m_model->GetDXFData();
    // The builders run inside this loop on references into the list, so deletion has to wait until
    // the loop has ended.
    for (const auto& l : dxf.m_lines)
    {
        const std::string& layer = l.GetLayer();
        const Vec3<double>& a = l.GetStartPoint();
        const Vec3<double>& b = l.GetEndPoint();
        if (SameLayer(layer, G::kLayerBuildings))
        {
            BuildingSegment(fmt::sprintf("LINE B%i", Raise(LinesBuildings)), a, b);
            Raise(SpecificBuildings);
        }
        else if (SameLayer(layer, G::kLayerUtilities))
        {
            UtilitySegment(fmt::sprintf("LINE U%i", Raise(LinesUtilities)), a, b);
            Raise(SpecificUtilities);
        }
        else if (SameLayer(layer, G::kLayerTunnels))
        {
            Tunnel(fmt::sprintf("LINE T%i", Raise(LinesTunnels)), a, b);
        }
        else if (SameLayer(layer, G::kLayerRailTracks))
        {
            // The two ends make a two-point polyline, so a single line follows the same path as a
            // longer track.
            RailTrack(fmt::sprintf("LINE R%i", Raise(LinesRailTracks)), {a, b});
        }
    }
    // Removing the imported lines also keeps a later pass over the same drawing from importing
    // them twice.
    DeleteHandled(dxf.m_lines, kLine);
}

void CDXFProcessor::ProcessPolylines()
{
    CDXFData& dxf = m_model->GetDXFData();
    for (const auto& p : dxf.m_polylines)
    {
        Polyline(kPoly, p.GetLayer(), p.GetPoints());
    }
    DeleteHandled(dxf.m_polylines, kPoly);
}

void CDXFProcessor::ProcessLWPolylines()
{
    CDXFData& dxf = m_model->GetDXFData();
    for (const auto& w : dxf.m_lwPolylines)
    {
        Polyline(kLWPoly, w.GetLayer(), Points3(w));
    }
    DeleteHandled(dxf.m_lwPolylines, kLWPoly);
}

void CDXFProcessor::ProcessCircles()
{
    CDXFData& dxf = m_model->GetDXFData();
    for (const auto& c : dxf.m_circles)
    {
        if (SameLayer(c.GetLayer(), G::kLayerExcavations))
        {
            CCircularExcavation e;
            e.SetName(fmt::sprintf("CIRCLE E%i", Raise(CirclesExcavations)));
            e.SetCentre(Vec2<double>(c.GetCentre().x, c.GetCentre().y));
            e.SetDiameter(c.GetDiameter());
            // A circle has one level, its centre's z, which becomes the base; the surface is set
            // 10 above it, as for polygonal outlines.
            e.SetBaseLevel(c.GetCentre().z);
            e.SetSurfaceLevel(c.GetCentre().z + 10.0);
            m_model->SetCircularExcavation(m_model->NumCircularExcavations() + 1, e);
            Raise(CircularExcavations);
        }
    }
    DeleteHandled(dxf.m_circles, kCircle);
}

// Fills the text from the counters, so it describes the import only once the passes have run. The
// background counts come from the caller. The arguments must follow the text's order: the path,
// four entity counts, ten object counts and four background counts.
std::string CDXFProcessor::Summary(const std::string& path, const std::array<int, 4>& background) const
{
    const std::array<int, 4> r = Recognised();
    return fmt::sprintf(
        "File:\n\n%s\n\ncontains the following DXF entities in recognisable layers that\nGroundel can interpret as "
        "data entities:\n\n\tLINEs:\t\t%i\n\tPOLYLINEs:\t%i\n\tLWPOLYLINEs:\t%i\n\tCIRCLEs:\t\t%i\n\nThese have been "
        "imported to produce:\n\n\tTunnels:\t\t\t%i\n\tPolygonal Excavations:\t%i\n\tCircular Excavations:\t%i\n\t"
        "Specific Buildings:\t\t%i\n\tSub-buildings:\t\t%i\n\tSpecific Utilities:\t\t%i\n\tSub-utilities:\t\t%i\n\t"
        "Displacement Lines:\t%i\n\tPolylines:\t\t%i\n\tRail Tracks:\t\t%i\n\nDefault values have been assumed for "
        "non-geometric Tunnel,\nExcavation, Building, Utility and Displacement Line data. Please review and, where "
        "necessary, reset this data.\n\nThe following have been read in unrecognisable layers and\nso are "
        "interpreted as background image data:\n\n\tLINEs:\t\t%i\n\tPOLYLINEs:\t%i\n\tLWPOLYLINEs:\t%i\n\t"
        "CIRCLEs:\t\t%i\n\n",
        path, r[0], r[1], r[2], r[3], Counter(Tunnels), Counter(PolygonalExcavations), Counter(CircularExcavations),
        Counter(SpecificBuildings), Counter(SubBuildings), Counter(SpecificUtilities), Counter(SubUtilities),
        Counter(DisplacementLines), Counter(Polylines), Counter(RailTracks), background[0], background[1],
        background[2], background[3]);
}
