// The checks of the embedded-wall excavations: curves, levels and diameters that the movement
// calculation cannot use (errors); several or meeting excavations, re-entrant corners, and
// displacement objects that an excavation's curves cannot reach (warnings).
#include "groundelcal/checks/CheckProtocol.h"
#include "groundelcal/checks/ExcavationMeetings.h"
#include "groundelcal/model/GroundelData.h"

#include <cmath>
#include <initializer_list>

using Tarvex::Data::CEdge;
using Tarvex::Data::CIntersect;
using Tarvex::Data::CPolygon;
using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

constexpr unsigned kEmbeddedWallExcavation = 356;
constexpr unsigned kIntersects = 3671;
// This text is used as a format string and receives the list of excavation numbers as its one
// argument; the advice is appended to it unformatted.
constexpr unsigned kReEntrantCorners = 3904;
constexpr unsigned kReEntrantCornerAdvice = 3905;

// Horizontal comes first wherever both directions are walked, which fixes the order of the texts
// and decides which combination becomes the example of a reach warning.
constexpr std::initializer_list<EDirection> kDirections = {HORIZONTAL, VERTICAL};

const char* LowerWord(EDirection d)
{
    return d == VERTICAL ? "vertical" : "horizontal";
}

const char* TitleWord(EDirection d)
{
    return d == VERTICAL ? "Vertical" : "Horizontal";
}

// The curve a 0-based reference names, or null when the list has no such position.
const CGMCurve* ReferencedCurve(const GroundelData& model, EDirection d, int reference)
{
    // References count from 0 and GetGMCurve from 1, so reference 2 asks for curve 3 and needs at
    // least three curves in that direction. A negative reference gives null. The pointer leads
    // into the model, which keeps ownership.
    return reference >= 0 && reference < model.NumGMCurves(d) ? &model.GetGMCurve(d, reference + 1) : nullptr;
}

// The standard curves of the two directions come in pairs; one of a pair without the other
// fails. Vertical curve 7 has no partner and may stand alone.
bool FailsCiriaPairing(int vertical, int horizontal)
{
    // Both directions are tested because either reference can be a standard curve while the other
    // is not. The range is tested before the cast, so that only numbers of standard curves are
    // converted. Vertical 15 with horizontal 20 lies outside both ranges and passes.
    const bool verticalNeedsPartner =
        vertical >= 1 && vertical <= 13 && vertical != 7 &&
        horizontal != CGMCurve::GetHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(vertical));
    const bool horizontalNeedsPartner =
        horizontal >= 1 && horizontal <= 12 &&
        vertical != CGMCurve::GetVertStdPartnerCurve(static_cast<CGMCurve::EStdHorzCurve>(horizontal));
    return verticalNeedsPartner || horizontalNeedsPartner;
}

// Appends the missing-curve or incomplete-curve text of one curve reference. `where` is the
// middle of the text ("for side 2 of polygonal excavation XP1 : name").
void CheckCurveReference(const GroundelData& model, CCheckProtocol& check, EDirection d, int reference,
                         const std::string& where)
{
    // At most one text results per reference: the null test comes first, and only a curve that
    // exists is asked for its number of coordinates. One or no coordinate counts as incomplete.
    const CGMCurve* curve = ReferencedCurve(model, d, reference);
    if (curve == nullptr)
    {
        check.Add(fmt::sprintf("A %s ground movement curve does not exist %s.", LowerWord(d), where));
    }
    else if (curve->NumDataCoords() < 2)
    {
        check.Add(
            fmt::sprintf("The %s ground movement curve defined %s is incomplete. It should have atleast "
                         "two coordinates.",
                         LowerWord(d), where));
    }
}

// ---- meeting excavations

using Meetings = std::vector<std::array<std::set<int>, 2>>;

// Writes the pair into the sets of both partners but counts it once. If polygonal 1 meets circular
// 3, polygonal[0] gets 3 in its circular set, circular[2] gets 1 in its polygonal set, and pairs
// grows by one. The sets ignore a repeated entry but the counter does not, so a pair must not be
// entered twice.
void Enter(SExcavationMeetings& m, Meetings& first, int a, CExcavation::EShape shapeA, Meetings& second,
           int b, CExcavation::EShape shapeB)
{
    first[static_cast<std::size_t>(a - 1)][shapeB].insert(b);
    second[static_cast<std::size_t>(b - 1)][shapeA].insert(a);
    ++m.pairs;
}

// Looking at one partner is enough, because Enter always records a pair on both sides.
bool Knows(const Meetings& list, int a, CExcavation::EShape shape, int b)
{
    return list[static_cast<std::size_t>(a - 1)][shape].count(b) != 0;
}

// The polygons are taken by value because RemoveCoincident changes them, and the model must stay
// as it is. Of the counts NumPoly can give, 2 is read as two outlines that remain apart; any other
// is a meeting.
bool PolygonsMeet(CPolygon a, CPolygon b)
{
    try
    {
        a.RemoveCoincident();
        b.RemoveCoincident();
        return CIntersect(0.001).NumPoly(a, b) != 2;
    }
    catch (...)
    {
        // Geometry the intersection cannot handle: the pair is taken as apart.
        return false;
    }
}

// The comparison is strict, so a corner lying exactly on the circle does not count here. A zero or
// negative diameter matches nothing, as a length is never below such a radius.
bool VertexWithinCircle(const CPolygon& polygon, const CCircularExcavation& shaft)
{
    const double radius = shaft.GetDiameter() / 2.0;
    for (int v = 0; v < polygon.NumPoint(); ++v)
    {
        if ((polygon.Point(v) - shaft.GetCentre()).Length() < radius)
        {
            return true;
        }
    }
    return false;
}

// Finds a circle that reaches a side between its ends, which the corner test cannot see. Touching
// is enough here, since the distance may equal the radius.
bool SideNearCentre(const CPolygon& polygon, const CCircularExcavation& shaft)
{
    const Vec2<double>& c = shaft.GetCentre();
    const double radius = shaft.GetDiameter() / 2.0;
    for (int e = 0; e < polygon.NumPoint(); ++e)
    {
        const CEdge edge = polygon.Edge(e);
        const Vec2<double>& s = edge.Start();
        const Vec2<double> u = edge.UnitVector();
        // t is how far along the side the foot of the perpendicular from the centre lies, and
        // distance is the length of that perpendicular. For a side from (0,0) to (10,0), a centre
        // at (4,3) and a radius of 3, t is 4 and the distance 3, so the circle meets the side.
        const double t = (c.x - s.x) * u.x + (c.y - s.y) * u.y;
        const double distance = std::fabs((c.x - s.x) * u.y - (c.y - s.y) * u.x);
        // The foot must fall strictly inside the side. Without this limit, a circle close to the
        // side's extension beyond an end would count as meeting it.
        if (t > 0.0 && t < edge.Length() && distance <= radius)
        {
            return true;
        }
    }
    return false;
}

// ---- warning texts

// " PE2 : name": an excavation as the warnings name it.
std::string Entry(const CExcavation& e, int number)
{
    return fmt::sprintf(" %s%i : %s", e.GetPrefix(), number, e.GetName());
}

// "Embedded Wall Excavation PE1 : a intersects  PE2 : b,  CE1 : c, and  CE2 : d." The polygonal
// and circular excavations met form one list.
std::string MeetingText(const GroundelData& model, const CExcavation& e, int number,
                        const std::array<std::set<int>, 2>& met)
{
    // The sets are ordered, so partners appear by rising number, polygonal ones before circular
    // ones. The callers pass only excavations with at least one partner; with none, the sentence
    // would end after the verb.
    std::vector<std::string> entries;
    for (const int p : met[CExcavation::POLYGONAL])
    {
        entries.push_back(Entry(model.GetPolygonalExcavation(p), p));
    }
    for (const int c : met[CExcavation::CIRCULAR])
    {
        entries.push_back(Entry(model.GetCircularExcavation(c), c));
    }
    std::string text = CCheckProtocol::Text(kEmbeddedWallExcavation) + Entry(e, number) + " " +
                       CCheckProtocol::Text(kIntersects) + " ";
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
        {
            // The last of several entries gets the \", and \" form, even when there are just two.
            // Each entry starts with a blank of its own, hence the double spaces in the text.
            text += i + 1 == entries.size() ? ", and " : ", ";
        }
        text += entries[i];
    }
    return text + ".";
}

// ---- reach of the curves

// Displacement objects that one kind of curve cannot reach: how many combinations failed and
// the first of them.
struct SReach
{
    int failures = 0;
    std::string example;

    void Fail(const std::string& combination)
    {
        // The counter is raised on every call, but only the first call stores its text, so the
        // example is the first failure in the order of the walk.
        if (failures++ == 0)
        {
            example = combination;
        }
    }
};

// Walks every combination of an excavation (each side of a polygonal one), a direction whose
// curve exists and is (or, with surfaceOnly false, is not) surface-only, and a displacement
// grid, line or point that is to be calculated. `judge` gets the excavation and the object's
// levels and returns the reach that the combination fails, or null. False when cancelled.
template <class Judge>
bool WalkCurveReach(const GroundelData& model, CCheckProtocol& check, bool surfaceOnly, Judge judge)
{
    // Walks the displacement objects for one excavation or side and one direction. It returns
    // false only for a cancel; a failed reach is noted in the SReach that the judge returned and
    // does not stop the walk.
    const auto objects = [&](const CExcavation& e, const std::string& prefix, EDirection d)
    {
        const auto visit = [&](const char* word, int number, std::initializer_list<double> levels)
        {
            // An object is judged once with all its levels, so a line with both ends out of reach
            // adds one failure, not two.
            if (SReach* reach = judge(e, levels))
            {
                reach->Fail(fmt::sprintf("%s/%s %i/%s", prefix, word, number, TitleWord(d)));
            }
        };
        for (int g = 1; g <= model.NumDisplacementGrids(); ++g)
        {
            if (check.Cancelled())
            {
                return false;
            }
            const Tarvex::Data::CDisplacementGrid& grid = model.GetDisplacementGrid(g);
            if (grid.GetCalculate())
            {
                // A grid is judged by its two corner levels alone, as a line below is by its two
                // ends.
                visit("Grid", g, {grid.GetCornerLevel(0), grid.GetCornerLevel(1)});
            }
        }
        for (int l = 1; l <= model.NumDisplacementLines(); ++l)
        {
            if (check.Cancelled())
            {
                return false;
            }
            const Tarvex::Data::CDisplacementLine& line = model.GetDisplacementLine(l);
            if (line.GetCalculate())
            {
                visit("Line", l, {line.GetStart().z, line.GetEnd().z});
            }
        }
        for (int p = 1; p <= model.NumDisplacementPoints(); ++p)
        {
            if (check.Cancelled())
            {
                return false;
            }
            const Tarvex::Data::CDisplacementPoint& point = model.GetDisplacementPoint(p);
            if (point.GetCalculate())
            {
                visit("Point", p, {point.GetPoint().z});
            }
        }
        return true;
    };
    const auto curve = [&](EDirection d, int reference)
    {
        const CGMCurve* c = ReferencedCurve(model, d, reference);
        // A reference without a curve is passed over in both modes, so it adds no reach failure;
        // ExcavationErrors reports such references.
        return c != nullptr && c->GetSurfaceOnly() == surfaceOnly;
    };

    for (int x = 1; x <= model.NumPolygonalExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CPolygonalExcavation& e = model.GetPolygonalExcavation(x);
        for (int side = 1; side <= e.NumExcavationCorners(); ++side)
        {
            if (check.Cancelled())
            {
                return false;
            }
            const std::string prefix = fmt::sprintf("Excavation XP%i/Side %i", x, side);
            for (const EDirection d : kDirections)
            {
                if (check.Cancelled())
                {
                    return false;
                }
                // The objects are walked only when the curve is of the wanted kind. A false from
                // `objects` therefore always means a cancel here, and it is passed straight up.
                if (curve(d, e.GetExcavationCornerRef(side).GetGMCurve(d)) && !objects(e, prefix, d))
                {
                    return false;
                }
            }
        }
    }
    for (int x = 1; x <= model.NumCircularExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CCircularExcavation& e = model.GetCircularExcavation(x);
        const std::string prefix = fmt::sprintf("Excavation XC%i", x);
        for (const EDirection d : kDirections)
        {
            if (check.Cancelled())
            {
                return false;
            }
            // A circular excavation has one curve reference per direction instead of one per side,
            // so each object is judged at most twice for it.
            if (curve(d, e.GetGMCurve(d)) && !objects(e, prefix, d))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Runs four passes: polygon against polygon, circle against circle, polygon corners inside
// circles, and polygon sides reaching circles. The result is sized and zeroed first, so `m` may be
// reused. After a cancel it returns false and `m` holds only the pairs found so far.
bool FindMeetingExcavations(const GroundelData& model, SExcavationMeetings& m,
                            const std::function<bool()>& cancelled)
{
    const int polygons = model.NumPolygonalExcavations();
    const int shafts = model.NumCircularExcavations();
    m.polygonal.assign(static_cast<std::size_t>(polygons), {});
    m.circular.assign(static_cast<std::size_t>(shafts), {});
    m.pairs = 0;
    // The function itself is tested before it is called, because calling an empty std::function
    // throws.
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
    constexpr auto P = CExcavation::POLYGONAL;
    constexpr auto C = CExcavation::CIRCULAR;

    for (int a = 1; a <= polygons; ++a)
    {
        // Starting at a + 1 visits each pair once and keeps an excavation from being compared with
        // itself.
        for (int b = a + 1; b <= polygons; ++b)
        {
            if (stop())
            {
                return false;
            }
            if (PolygonsMeet(model.GetPolygonalExcavation(a).GetPolygon(),
                             model.GetPolygonalExcavation(b).GetPolygon()))
            {
                Enter(m, m.polygonal, a, P, m.polygonal, b, P);
            }
        }
    }
    for (int a = 1; a <= shafts; ++a)
    {
        for (int b = a + 1; b <= shafts; ++b)
        {
            if (stop())
            {
                return false;
            }
            const CCircularExcavation& sa = model.GetCircularExcavation(a);
            const CCircularExcavation& sb = model.GetCircularExcavation(b);
            // Two circles meet when their centres are closer than the sum of the radii. With
            // diameters 4 and 6 that sum is 5: centres 4.9 apart meet, centres exactly 5 apart
            // only touch and do not count.
            if (!Knows(m.circular, a, C, b) &&
                (sa.GetCentre() - sb.GetCentre()).Length() < sa.GetDiameter() / 2.0 + sb.GetDiameter() / 2.0)
            {
                Enter(m, m.circular, a, C, m.circular, b, C);
            }
        }
    }
    for (int c = 1; c <= shafts; ++c)
    {
        for (int p = 1; p <= polygons; ++p)
        {
            if (stop())
            {
                return false;
            }
            // First of the two tests between a circle and a polygon; one corner inside the circle
            // is enough.
            if (!Knows(m.circular, c, P, p) &&
                VertexWithinCircle(model.GetPolygonalExcavation(p).GetPolygon(),
                                   model.GetCircularExcavation(c)))
            {
                Enter(m, m.circular, c, C, m.polygonal, p, P);
            }
        }
    }
    for (int p = 1; p <= polygons; ++p)
    {
        for (int c = 1; c <= shafts; ++c)
        {
            if (stop())
            {
                return false;
            }
            // A pair already found by its corners is skipped. A circle over a corner can also
            // reach the adjoining sides, and entering the pair again would count it twice in
            // `pairs`.
            if (!Knows(m.polygonal, p, C, c) &&
                SideNearCentre(model.GetPolygonalExcavation(p).GetPolygon(), model.GetCircularExcavation(c)))
            {
                Enter(m, m.polygonal, p, P, m.circular, c, C);
            }
        }
    }
    return true;
}

bool GroundelData::ExcavationErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                    unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    const char* pairs = "CIRIA ground movement curves must be applied in pairs. ";

    // The tests run in separate loops so that the texts are grouped by test and not by excavation.
    // Joining the loops would reorder the list that the user sees.
    for (int x = 1; x <= NumPolygonalExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CPolygonalExcavation& e = GetPolygonalExcavation(x);
        for (int side = 1; side <= e.NumExcavationCorners(); ++side)
        {
            const CExcavationCorner& corner = e.GetExcavationCornerRef(side);
            // Takes the two references of the same side, so a pair split over two sides does not
            // satisfy the requirement.
            if (FailsCiriaPairing(corner.GetGMCurve(VERTICAL), corner.GetGMCurve(HORIZONTAL)))
            {
                check.Add(pairs + fmt::sprintf("Side %i of Polygonal Excavation %i fails this requirement.",
                                               side, x));
            }
        }
    }
    for (int x = 1; x <= NumCircularExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CCircularExcavation& e = GetCircularExcavation(x);
        if (FailsCiriaPairing(e.GetGMCurve(VERTICAL), e.GetGMCurve(HORIZONTAL)))
        {
            check.Add(pairs + fmt::sprintf("Circular Excavation %i fails this requirement.", x));
        }
    }
    for (int x = 1; x <= NumPolygonalExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CPolygonalExcavation& e = GetPolygonalExcavation(x);
        for (int side = 1; side <= e.NumExcavationCorners(); ++side)
        {
            const std::string where =
                fmt::sprintf("for side %i of polygonal excavation XP%i : %s", side, x, e.GetName());
            for (const EDirection d : kDirections)
            {
                // Each side can give up to two texts, one per direction, both with the same
                // `where`.
                CheckCurveReference(*this, check, d, e.GetExcavationCornerRef(side).GetGMCurve(d), where);
            }
        }
    }
    for (int x = 1; x <= NumPolygonalExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CPolygonalExcavation& e = GetPolygonalExcavation(x);
        // The highest base level is compared, so one base above the surface is enough for the
        // error. Equal levels pass.
        if (e.GetMaxBaseLevel() > e.GetSurfaceLevel())
        {
            check.Add(
                fmt::sprintf("Polygonal Excavation %i : %s - The surface level of the excavation must not be "
                             "lower than the base level.",
                             x, e.GetName()));
        }
    }
    const char* allowAboveSurface =
        "The surface level should be greater than the level up to which, the surface "
        "movement curves are applied.";
    for (int x = 1; x <= NumPolygonalExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CPolygonalExcavation& e = GetPolygonalExcavation(x);
        // The level matters only when the option is on and a surface-only curve is in use; a value
        // left over from a switched-off option is ignored. A level equal to the surface is
        // accepted.
        if (IsThereAnyCurveWith_SurfaceMovementsOnly(e) && e.GetAllowGMCalcnToLevel() &&
            e.GetAllowGMCalcnToLevelValue() > e.GetSurfaceLevel())
        {
            check.Add(fmt::sprintf("Polygonal Excavation %i : %s - ", x, e.GetName()) + allowAboveSurface);
        }
    }
    for (int x = 1; x <= NumCircularExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CCircularExcavation& e = GetCircularExcavation(x);
        const std::string where = fmt::sprintf("for circular excavation XC%i : %s", x, e.GetName());
        for (const EDirection d : kDirections)
        {
            CheckCurveReference(*this, check, d, e.GetGMCurve(d), where);
        }
    }
    for (int x = 1; x <= NumCircularExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CCircularExcavation& e = GetCircularExcavation(x);
        const std::string head = fmt::sprintf("Circular Excavation %i : %s - ", x, e.GetName());
        // The two diameter tests are independent. A diameter of 0 gives the first text and -2 the
        // second, while a tiny negative value such as -1e-11 gives both.
        if (std::fabs(e.GetDiameter()) < 1e-10)
        {
            check.Add(head + "Diameter cannot be zero. ");
        }
        if (e.GetDiameter() < 0.0)
        {
            check.Add(head + "Diameter cannot be negative. ");
        }
    }
    for (int x = 1; x <= NumCircularExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CCircularExcavation& e = GetCircularExcavation(x);
        const std::string head = fmt::sprintf("Circular Excavation %i : %s - ", x, e.GetName());
        // Unlike for the polygonal excavations, the base level and the option are tested in one
        // loop, so the two texts of one circular excavation stand together.
        if (e.GetBaseLevel() > e.GetSurfaceLevel())
        {
            check.Add(head + "The surface level of the excavation must not be lower than the base level. ");
        }
        if (IsThereAnyCurveWith_SurfaceMovementsOnly(e) && e.GetAllowGMCalcnToLevel() &&
            e.GetAllowGMCalcnToLevelValue() > e.GetSurfaceLevel())
        {
            check.Add(head + allowAboveSurface);
        }
    }
    return check.Finish(CHECK_EXCAVATION_ERRORS, check.AnyMessage());
}
GROUNDEL_CHECK_SHORT_FORM(ExcavationErrors)

bool GroundelData::ExcavationWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                      unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    // Counts what was found and not the texts added: a meeting pair gives two texts but counts
    // once. Only whether it is zero matters at the end.
    int findings = 0;

    if (NumExcavations() >= 2)
    {
        check.Add(
            "Multiple excavations have been specified.  Displacements resulting from each  excavation are "
            "summed with no account taken of the interactions between excavations (e.g. overlapping zones "
            "of influence or 'shielding' of one excavation by another).");
        findings = 1;
    }

    SExcavationMeetings meetings;
    // The search polls through the check object, which records the cancel in the caller's flag;
    // passing the raw flag would stop the search without that record.
    if (!FindMeetingExcavations(*this, meetings, [&check] { return check.Cancelled(); }))
    {
        return false;
    }
    findings += meetings.pairs;
    for (int x = 1; x <= NumPolygonalExcavations(); ++x)
    {
        const auto& met = meetings.polygonal[static_cast<std::size_t>(x - 1)];
        // Index 0 holds the polygonal partners and index 1 the circular ones. Because pairs are
        // stored on both sides, a meeting of PE1 and PE2 is told once from each excavation's view.
        if (!met[0].empty() || !met[1].empty())
        {
            check.Add(MeetingText(*this, GetPolygonalExcavation(x), x, met));
        }
    }
    for (int x = 1; x <= NumCircularExcavations(); ++x)
    {
        const auto& met = meetings.circular[static_cast<std::size_t>(x - 1)];
        if (!met[0].empty() || !met[1].empty())
        {
            check.Add(MeetingText(*this, GetCircularExcavation(x), x, met));
        }
    }

    std::string reEntrant;
    for (int x = 1; x <= NumPolygonalExcavations(); ++x)
    {
        if (check.Cancelled())
        {
            return false;
        }
        if (!GetPolygonalExcavation(x).GetPolygon().IsConvex())
        {
            // The numbers are gathered into one text for all excavations concerned: if 1 and 3 are
            // not convex, the list reads \"1, 3\".
            reEntrant += (reEntrant.empty() ? "" : ", ") + std::to_string(x);
        }
    }
    if (!reEntrant.empty())
    {
        check.Add(fmt::sprintf(CCheckProtocol::Text(kReEntrantCorners), reEntrant) +
                  CCheckProtocol::Text(kReEntrantCornerAdvice));
        ++findings;
    }

    // Surface-only curves reach only the surface level, or with the option the levels
    // between the chosen level and the surface.
    SReach surface;
    // Kept apart from `surface` because the excavations that use the option need a different
    // explanation; a combination goes to one of the two, never to both.
    SReach allowed;
    const bool walked = WalkCurveReach(
        *this, check, true,
        [&](const CExcavation& e, std::initializer_list<double> levels)
        {
            const double top = e.GetSurfaceLevel();
            for (const double z : levels)
            {
                // Without the option, a level must match the surface within 0.0001: for a surface
                // at 100, a level of 99.9 fails. The comparison is negated so that a NaN level,
                // for which it is false, counts as a failure.
                if (!e.GetAllowGMCalcnToLevel() && !(std::fabs(z - top) < 0.0001))
                {
                    return &surface;
                }
                // With the option set to 90 and the surface at 100, a level of 95 is reached while
                // 89 and 101 are not. Both limits belong to the range, with no tolerance.
                if (e.GetAllowGMCalcnToLevel() && !(z >= e.GetAllowGMCalcnToLevelValue() && z <= top))
                {
                    return &allowed;
                }
            }
            // The cast gives this return the same type as the others; a plain nullptr would stop
            // the compiler from deducing the lambda's result type.
            return static_cast<SReach*>(nullptr);
        });
    if (!walked)
    {
        return false;
    }
    // Shared by the three reach texts; it takes the first failed combination and the number of the
    // others, in that order.
    const char* example =
        "  An example of such a combination, for which displacements will not be calculated is %s. "
        "This is an example only. There are %i others.";
    // Failures count combinations, not objects. One excavation with four sides, surface-only
    // curves in both directions and three points off its level gives 4 x 2 x 3 = 24 failures, so
    // the text names one and speaks of 23 others.
    if (surface.failures > 0)
    {
        check.Add(
            std::string("If an embedded wall excavation is assigned a 'surface' ground movement curve "
                        "then displacements induced by it can only be calculated for those points that are "
                        "level with the embedded wall excavation's 'surface level'. Others are ignored.") +
            fmt::sprintf(example, surface.example, surface.failures - 1));
    }
    if (allowed.failures > 0)
    {
        check.Add(
            std::string(
                "If an embedded wall excavation is assigned a 'surface' ground movement curve and if the "
                "'allow "
                "movement calculation to level' option is checked for the excavation then displacements "
                "induced "
                "by it are calculated for points at the surface, and points below the surface to the level "
                "specified. Others are ignored.") +
            fmt::sprintf(example, allowed.example, allowed.failures - 1));
    }
    findings += surface.failures;

    // Other curves reach every level up to the surface.
    SReach below;
    // The second walk takes the curves that the first one left out, so no combination is judged in
    // both.
    if (!WalkCurveReach(*this, check, false,
                        [&](const CExcavation& e, std::initializer_list<double> levels)
                        {
                            for (const double z : levels)
                            {
                                // A level equal to the surface is within reach. One level above it
                                // fails the whole object, even if its other end lies below.
                                if (z > e.GetSurfaceLevel())
                                {
                                    return &below;
                                }
                            }
                            return static_cast<SReach*>(nullptr);
                        }))
    {
        return false;
    }
    if (below.failures > 0)
    {
        check.Add(
            std::string(
                "If an embedded wall excavation is assigned a 'sub-surface' ground movement curve then "
                "displacements induced by it can only be calculated for those points that are level with or "
                "below the embedded wall excavation's 'surface level'. Others are ignored.") +
            fmt::sprintf(example, below.example, below.failures - 1));
    }
    findings += below.failures;
    // The failures with the option are not part of `findings`, so they are tested separately.
    // Without that second condition, a model whose only warning is the option text would return
    // false and send no warning code.
    return check.Finish(CHECK_EXCAVATION_WARNINGS, findings != 0 || allowed.failures != 0);
}
GROUNDEL_CHECK_SHORT_FORM(ExcavationWarnings)
