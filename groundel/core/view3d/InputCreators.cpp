/*
 * Turns what was drawn or picked in the 3D view into records of the model. Each creator fills a
 * record with a name and starting values, shows it in a dialog through m_dialogs, and writes to
 * the model only what the dialog hands back, so a cancelled dialog changes nothing there. Writing
 * goes through the document's undo log, after which the document is marked modified and the
 * explorer and views are told. The result is true only when something was stored. Lines and
 * polylines are picked by 1-based number, and a number out of range is refused before any dialog
 * opens.
 */
#include "groundel/core/view3d/InputCreators.h"

#include "groundel/core/document/ViewHints.h"
#include "groundel/core/view3d/InputUndo.h"
#include "groundel/core/view3d/SceneRules.h"

#include "groundelcal/model/GroundelData.h"
#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvutil/strings/NameTemplate.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <cmath>
#include <optional>

namespace Groundel::View3D
{

using namespace Tarvex::Data;

double Rounded3(double v)
{
    return Tarvex::GeoGlobal::CutDownDecimalPlaces(v, 3);
}

namespace
{

Vec3<double> Rounded3(const Vec3<double>& p)
{
    // The qualification is needed: inside the unnamed namespace this overload hides the one taking
    // a double, so a plain Rounded3(p.x) would not find it.
    return {View3D::Rounded3(p.x), View3D::Rounded3(p.y), View3D::Rounded3(p.z)};
}

void SetEnd1(GeoTunnel& t, const Vec3<double>& p)
{
    t.SetXCentreLine1(p.x);
    t.SetYCentreLine1(p.y);
    t.SetZCentreLine1(p.z);
}

void SetEnd2(GeoTunnel& t, const Vec3<double>& p)
{
    t.SetXCentreLine2(p.x);
    t.SetYCentreLine2(p.y);
    t.SetZCentreLine2(p.z);
}

// Where a building or utility placed on a line ends: at the line's plan length, as the data
// checks measure it (a sloping line is longer in space), and unrounded, since a length rounded
// up to the millimetre would end past the line and fail those checks.
double PlacedLineEnd(const GroundelData& m, int line)
{
    return m.GetDisplacementLine(line).GetLength(true);
}

} // namespace

bool CEntityCreator::Mining() const
{
    // Any problem type other than TUNNEL counts; the displacement dialogs take the answer as their
    // last argument.
    return m_doc.Model().GetGeneral().GetProblemType() != GeoGroundelGeneral::TUNNEL;
}

// The common last step after a record is written. The explorer gets moduleId and the views get
// hint; the callers here pass the same constant for both. It must follow the write, so that
// whoever is refreshed reads the new record.
void CEntityCreator::Stored(int moduleId, long hint, bool toAll)
{
    m_doc.SetModified();
    m_doc.RefreshExplorer(moduleId);
    m_doc.SendHint(hint, toAll);
}

// Makes one tunnel from a drawn line of two points, or one per segment from a longer one, with a
// single dialog for them all. The drawn element is reset on every path, whether the tunnels were
// stored, the dialog was cancelled or there were too few points.
bool CEntityCreator::CreateTunnels(Tarvex::CMultipleLinesElement& element)
{
    GroundelData& m = m_doc.Model();
    const int k = element.NumPoint();
    bool stored = false;
    if (k >= 2)
    {
        const int n = m.NumTunnels();
        GeoTunnel tunnel;
        // Taken from a fresh tunnel before SetName replaces it, since the segments below need the
        // template again for their own numbers.
        const std::string nameTemplate = tunnel.GetName();
        // The range of numbers the new tunnels will take: with 5 tunnels in the model and 4 points
        // drawn, the 3 segments become "6 - 8".
        const std::string ref = k == 2 ? std::string() : fmt::sprintf("%i - %i", n + 1, n + k - 1);
        tunnel.SetName(k == 2 ? Tarvex::Util::ReplaceHash(nameTemplate, n + 1) : ref);
        SetEnd1(tunnel, Rounded3(element.Point3D(0)));
        // For a longer line the dialog shows one tunnel running from the first point to the last;
        // the points between come back in when it is split.
        SetEnd2(tunnel, Rounded3(element.Point3D(k - 1)));
        const bool subSurface = m.NumSurfaceTypeDisplacements(1) > 0;
        if (const auto edited = m_dialogs.Tunnel(n + 1, ref, k == 2, tunnel, m_doc.Units(), subSurface))
        {
            // All the segments of one drawing go in one Undo step.
            Tables::LogBatchStart(m_doc.UndoLog());
            if (k == 2)
            {
                UndoableAppend(m_doc.UndoLog(), m.GetTunnels(), *edited);
            }
            else
            {
                // One tunnel per segment with the dialog's properties; only the outer ends
                // keep what the dialog may have moved.
                for (int i = 0; i <= k - 2; ++i)
                {
                    GeoTunnel segment = *edited;
                    if (i > 0)
                    {
                        SetEnd1(segment, Rounded3(element.Point3D(i)));
                    }
                    if (i < k - 2)
                    {
                        SetEnd2(segment, Rounded3(element.Point3D(i + 1)));
                    }
                    // The count is read again for each segment because the append below raises it,
                    // which gives consecutive numbers. The name from the dialog is replaced here.
                    segment.SetName(Tarvex::Util::ReplaceHash(nameTemplate, m.NumTunnels() + 1));
                    UndoableAppend(m_doc.UndoLog(), m.GetTunnels(), segment);
                }
            }
            Tables::LogBatchEnd(m_doc.UndoLog());
            Stored(kHintTunnels, kHintTunnels);
            stored = true;
        }
    }
    element.Default();
    return stored;
}

// Both ends must be finite before anything is built, so a point that could not be placed on the
// plane opens no dialog.
bool CEntityCreator::CreateDisplacementLine(const Vec3<double>& start, const Vec3<double>& end)
{
    if (!Finite(start) || !Finite(end))
    {
        return false;
    }
    GroundelData& m = m_doc.Model();
    const int n = m.NumDisplacementLines(false);
    CDisplacementLine line(fmt::sprintf("Displacement Line %i", n + 1));
    line.SetStart(Rounded3(start));
    line.SetEnd(Rounded3(end));
    // Starting values only; the dialog receives the record next and what it returns is what gets
    // stored.
    line.SetIntervalsAlongLine(2);
    line.SetCalculate(true);
    const auto edited = m_dialogs.DisplacementLine(line, m_doc.Units(), Mining());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetDisplacementLines(), *edited);
    Stored(kHintDisplacementData, kHintDisplacementData);
    // The explorer counts lines on a leaf of their own, as it counts points and grids.
    m_doc.RefreshExplorer(kHintDisplacementLines);
    return true;
}

// Follows the same path as the displacement line, with one point to check and round.
bool CEntityCreator::CreateDisplacementPoint(const Vec3<double>& p)
{
    if (!Finite(p))
    {
        return false;
    }
    GroundelData& m = m_doc.Model();
    const int n = m.NumDisplacementPoints(false);
    CDisplacementPoint point(fmt::sprintf("Displacement Point %i", n + 1));
    point.SetPoint(Rounded3(p));
    point.SetCalculate(true);
    const auto edited = m_dialogs.DisplacementPoint(point, m_doc.Units(), Mining());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetDisplacementPoints(), *edited);
    Stored(kHintDisplacementPoints, kHintDisplacementPoints);
    return true;
}

bool CEntityCreator::CreateDisplacementGrid(Tarvex::CGridElement& grid)
{
    const Vec3<double> f = grid.GetModelFirstPoint();
    const Vec3<double> t = grid.GetModelThirdPoint();
    // The corners are read first because this resets the element. Doing it before the checks and
    // the dialog means the drawn grid is cleared even when nothing is stored.
    grid.Default();
    if (!Finite(f) || !Finite(t))
    {
        return false;
    }
    GroundelData& m = m_doc.Model();
    const int n = m.NumDisplacementGrids(false);
    CDisplacementGrid record(fmt::sprintf("Displacement Grid %i", n + 1));
    record.SetStart(Rounded3(f));
    // The grid is kept as a line along x plus an extrusion along y, both at the first corner's
    // level. Corners (0, 0) and (20, -5) give a line from x = 0 to 20 at y = 0 and an extrusion of
    // -5; the sign carries the direction of the drag.
    record.SetEnd(Rounded3(Vec3<double>(t.x, f.y, f.z)));
    record.SetExtrusionDistance(Rounded3(t.y - f.y));
    record.SetIntervalsAlongLine(10);
    record.SetIntervalsAlongExtrusion(10);
    record.SetCalculate(true);
    const auto edited = m_dialogs.DisplacementGrid(record, m_doc.Units(), Mining());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetDisplacementGrids(), *edited);
    Stored(kHintDisplacementGrids, kHintDisplacementGrids);
    return true;
}

bool CEntityCreator::CreateDisplacementPolyline(int polyline)
{
    GroundelData& m = m_doc.Model();
    if (polyline < 1 || polyline > m.NumPolylines())
    {
        return false;
    }
    const int n = m.NumDisplacementPolylines(false);
    CDisplacementPolyline record(fmt::sprintf("Displacement Polyline %i", n + 1));
    record.SetPolyline(polyline);
    // The dialog gets copies of all the model's polylines in number order, so polyline i is at
    // index i - 1.
    std::vector<CPolylinePlus> polylines;
    for (int i = 1; i <= m.NumPolylines(); ++i)
    {
        polylines.push_back(m.GetPolyline(i));
    }
    const auto edited = m_dialogs.DisplacementPolyline(record, m_doc.Units(), polylines, Mining());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetDisplacementPolylines(), *edited);
    Stored(kHintDisplacementPolylines, kHintDisplacementPolylines);
    return true;
}

namespace
{

// The ground level the model's excavations already stand on, if it has any. The construction
// plane the user clicks on is at level 0 unless moved, so a new excavation taken at the
// clicked level would sit far below a model whose ground is elsewhere (the station box's at
// 100 m) and move nothing at the surface without a word.
std::optional<double> ModelGroundLevel(const GroundelData& m)
{
    // A polygonal excavation is preferred over a circular one, and only the first of its kind is
    // asked, even if others have different levels.
    if (m.NumPolygonalExcavations() > 0)
    {
        return m.GetPolygonalExcavation(1).GetSurfaceLevel();
    }
    if (m.NumCircularExcavations() > 0)
    {
        return m.GetCircularExcavation(1).GetSurfaceLevel();
    }
    return std::nullopt;
}

} // namespace

// Makes an excavation from a drawn outline. With fewer than three points, or when the warning
// about re-entrant corners is cancelled, the element is left as drawn; once the dialog has been
// shown it is reset, whatever the answer.
bool CEntityCreator::CreatePolygonalExcavation(Tarvex::CPolygonalElement& element)
{
    if (element.NumPoint() < 3)
    {
        return false;
    }
    GroundelData& m = m_doc.Model();
    const int n = m.NumPolygonalExcavations();
    CPolygonalExcavation excavation;
    excavation.SetName(fmt::sprintf("Polygonal Excavation %d", n + 1));
    excavation.SetPolygon(element.GetPolygon());
    // The depths below the clicked level are kept; the levels move to the model's ground.
    const double clicked = element.GetSurfaceLevel();
    const double surface = ModelGroundLevel(m).value_or(clicked);
    std::vector<double> bases = element.GetBaseLevelVector();
    for (double& base : bases)
    {
        // All bases shift by the same amount as the surface. Clicked at 0 with a base at -10 in a
        // model whose ground is at 100, the base becomes 90, still 10 deep.
        base = Rounded3(base + (surface - clicked));
    }
    excavation.SetSurfaceLevel(Rounded3(surface));
    excavation.SetBaseLevels(bases);
    // Corners are numbered from 1, and each point of the outline gets a default one.
    for (int i = 1; i <= element.NumPoint(); ++i)
    {
        excavation.SetExcavationCorner(i, CExcavationCorner());
    }
    // Cancelling the warning keeps the outline on the screen for the user to change.
    if (element.IsReentrant() &&
        Tarvex::TvWin::MessageBox(std::string(kReentrantCorners) + kReentrantCornersAdvice,
                                  Tarvex::TvWin::kOkCancel | Tarvex::TvWin::kIconWarning) != Tarvex::TvWin::kAnswerOk)
    {
        return false;
    }
    const auto list = m_dialogs.PolygonalExcavations(excavation, n + 1);
    element.Default();
    if (!list)
    {
        return false;
    }
    // The dialog returns the whole list of excavations, not just the new one, so the list replaces
    // the model's instead of being appended to.
    UndoableStoreAll(m_doc.UndoLog(), m.GetPolygonalExcavations(), *list);
    m_doc.SetModified();
    m_doc.SendHint(kHintAll, true);
    m_doc.RefreshExplorer(kHintPolygonalExcavations);
    return true;
}

bool CEntityCreator::CreateCircularExcavation(const Vec3<double>& centre, const Vec3<double>& rim)
{
    // Measured in plan, ignoring any difference in z: a centre at (0, 0) and a rim at (3, 4) give
    // a diameter of 10.
    const double diameter = 2.0 * std::hypot(rim.x - centre.x, rim.y - centre.y);
    // A circle without a radius, or off the plane, is no excavation.
    if (!Finite(centre) || !Finite(rim) || !(diameter > 0.0))
    {
        return false;
    }
    GroundelData& m = m_doc.Model();
    const int n = m.NumCircularExcavations();
    CCircularExcavation excavation;
    excavation.SetName(fmt::sprintf("Circular Excavation %i", n + 1));
    excavation.SetDiameter(Rounded3(diameter));
    excavation.SetCentre(Vec2<double>(Rounded3(centre.x), Rounded3(centre.y)));
    // As for a polygonal excavation, the model's ground wins over the clicked level. The base
    // starts 10 below whichever is used.
    const double surface = ModelGroundLevel(m).value_or(centre.z);
    excavation.SetSurfaceLevel(Rounded3(surface));
    excavation.SetBaseLevel(Rounded3(surface - 10.0));
    const auto list = m_dialogs.CircularExcavations(excavation, n + 1);
    if (!list)
    {
        return false;
    }
    // Here too the dialog hands back the complete list, which is stored in place of the old one.
    UndoableStoreAll(m_doc.UndoLog(), m.GetCircularExcavations(), *list);
    Stored(kHintCircularExcavations, kHintCircularExcavations);
    return true;
}

// Places a building on an existing displacement line. The range check must come first, as the
// line's length is read from the model by that number.
bool CEntityCreator::CreateSpecificBuilding(int line)
{
    GroundelData& m = m_doc.Model();
    if (line < 1 || line > m.NumDisplacementLines(false))
    {
        return false;
    }
    const int n = m.NumSpecificBuildings();
    CSpecificBuilding building;
    building.SetName(fmt::sprintf("Building %i", n + 1));
    building.SetLine(line);
    building.SetLineStart(0.0);
    // The building first spans the whole line. A line going 3 in x, 4 in y and 12 in z ends at 5,
    // its plan length, not at 13.
    building.SetLineEnd(PlacedLineEnd(m, line));
    const auto edited = m_dialogs.SpecificBuilding(n + 1, building, m, m_doc.Units());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetSpecificBuildings(), *edited);
    Stored(kHintSpecificBuildings, kHintSpecificBuildings);
    return true;
}

// The counterpart of CreateSpecificBuilding for a utility: same check of the line, same starting
// span from 0 to the plan length.
bool CEntityCreator::CreateSpecificUtility(int line)
{
    GroundelData& m = m_doc.Model();
    if (line < 1 || line > m.NumDisplacementLines(false))
    {
        return false;
    }
    const int n = m.NumSpecificUtilities();
    CSpecificUtility utility("Specific Utility #");
    // Replaces the name given to the constructor, so the dialog opens with a numbered one.
    utility.SetName(fmt::sprintf("Utility %i", n + 1));
    utility.SetLine(line);
    utility.SetLineStart(0.0);
    utility.SetLineEnd(PlacedLineEnd(m, line));
    const auto edited = m_dialogs.SpecificUtility(n + 1, utility, m, m_doc.Units());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetSpecificUtilities(), *edited);
    Stored(kHintSpecificUtilities, kHintSpecificUtilities);
    return true;
}

// Keeps all the drawn points in one record, unlike CreateTunnels, which splits them into segments.
// The element is reset even after a cancel or when fewer than two points were drawn.
bool CEntityCreator::CreatePolyline(Tarvex::CMultipleLinesElement& element)
{
    GroundelData& m = m_doc.Model();
    bool stored = false;
    if (element.NumPoint() >= 2)
    {
        const int n = m.NumPolylines();
        CPolylinePlus polyline("Polyline #");
        polyline.SetName(fmt::sprintf("Polyline %i", n + 1));
        for (int i = 0; i < element.NumPoint(); ++i)
        {
            polyline.AddPoint(Rounded3(element.Point3D(i)));
        }
        if (const auto edited = m_dialogs.Polyline(n + 1, polyline, m_doc.Units()))
        {
            UndoableAppend(m_doc.UndoLog(), m.GetPolylines(), *edited);
            Stored(kHintPolylines, kHintPolylines);
            stored = true;
        }
    }
    element.Default();
    return stored;
}

// Refers to an existing polyline by number and copies none of its points. The dialog also gets the
// model, along with n + 1, the place the utility takes when appended.
bool CEntityCreator::CreateGenericUtility(int polyline)
{
    GroundelData& m = m_doc.Model();
    if (polyline < 1 || polyline > m.NumPolylines())
    {
        return false;
    }
    const int n = m.NumGenericUtilities();
    CGenericUtility utility("Generic Utility #");
    utility.SetName(fmt::sprintf("Generic Utility %i", n + 1));
    utility.SetPolyline(polyline);
    const auto edited = m_dialogs.GenericUtility(n + 1, utility, m, m_doc.Units());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetGenericUtilities(), *edited);
    Stored(kHintGenericUtilities, kHintGenericUtilities);
    return true;
}

// Runs as CreateGenericUtility does, but counts and appends among the generic buildings, so the
// two kinds are numbered separately.
bool CEntityCreator::CreateGenericBuilding(int polyline)
{
    GroundelData& m = m_doc.Model();
    if (polyline < 1 || polyline > m.NumPolylines())
    {
        return false;
    }
    const int n = m.NumGenericBuildings();
    CGenericBuilding building("Generic Building #");
    building.SetName(fmt::sprintf("Generic Building %i", n + 1));
    building.SetPolyline(polyline);
    const auto edited = m_dialogs.GenericBuilding(n + 1, building, m, m_doc.Units());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetGenericBuildings(), *edited);
    Stored(kHintGenericBuildings, kHintGenericBuildings);
    return true;
}

// The third record laid on a picked polyline. Nothing reaches the undo log until the dialog has
// returned a track, so a cancel leaves no empty step to undo.
bool CEntityCreator::CreateRailTrack(int polyline)
{
    GroundelData& m = m_doc.Model();
    if (polyline < 1 || polyline > m.NumPolylines())
    {
        return false;
    }
    const int n = m.NumRailTracks();
    CRailTrack track;
    track.SetName(fmt::sprintf("Rail Track %i", n + 1));
    track.SetPolyline(polyline);
    const auto edited = m_dialogs.RailTrack(n + 1, track, m, m_doc.Units());
    if (!edited)
    {
        return false;
    }
    UndoableAppend(m_doc.UndoLog(), m.GetRailTracks(), *edited);
    Stored(kHintRailTracks, kHintRailTracks);
    return true;
}

} // namespace Groundel::View3D
