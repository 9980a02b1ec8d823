// The warning checks of tunnels, displacement items, imported sets, generic utilities and
// stages, and the depth range of the Mair et al. sub-surface method.
#include "groundelcal/checks/CheckProtocol.h"
#include "groundelcal/checks/MessageUnits.h"
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <cmath>
#include <functional>

using Tarvex::Data::CDisplacementData;
using Tarvex::Data::CDisplacementGrid;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CDisplacementPoint;
using Tarvex::Data::SinkelGroundelData;

namespace
{

constexpr unsigned kNegativeVolumeLoss = 396;
constexpr unsigned kSameName = 215;
// Pairs beyond this limit are not listed. The first one past it produces a single closing text
// saying that there may be more.
constexpr int kMaxNamePairs = 25;

using BaseCheck = bool (SinkelGroundelData::*)(std::vector<std::string>&) const;

// The full form of a displacement warning check: the base model's check on the caller's list
// as it stands, then the codes. Those checks cannot be cancelled.
bool DisplacementWarningsFullForm(const GroundelData& model, BaseCheck check, ECheckCode code,
                                  std::vector<std::string>& messages, ICheckWindow* window, unsigned message)
{
    // The base check runs to its end before the window is sent anything, so the caller's list
    // already holds its texts when the first code arrives.
    const bool found = (model.*check)(messages);
    // The tick goes out whether or not something was found. The check's own code follows it only
    // on a find, so the window gets one or two codes per call, in this order.
    SendCheckCode(window, message, CHECK_TICK);
    if (found)
    {
        SendCheckCode(window, message, code);
    }
    return found;
}

// Tells whether some item is both switched on for calculation and of type 'Sub-surface'. The
// callable turns a number from 1 to count into the item, so one template serves grids, lines and
// points, which have separate getters. A count of 0 gives false.
template <class Items> bool AnySubSurface(int count, Items item)
{
    for (int i = 1; i <= count; ++i)
    {
        const CDisplacementData& d = item(i);
        if (d.GetCalculate() && d.GetSurfaceType() == CDisplacementData::SubSurface)
        {
            return true;
        }
    }
    return false;
}

// Calls `visit` with every result location of displacement item `d` (the joint numbering of
// points, lines, polylines and grids) until it returns true; true then.
bool AnyLocation(const GroundelData& model, int d, const std::function<bool(const Vec3<double>&)>& visit)
{
    // The item's dynamic type decides how its locations are walked. A null item fails each cast,
    // is turned away by the null test further down and ends as false.
    const CDisplacementData* item = model.GetDisplacementData(d);
    if (const auto* point = dynamic_cast<const CDisplacementPoint*>(item))
    {
        // A point has a single location, so the visitor's answer is the answer for the item.
        return visit(point->GetPoint());
    }
    if (const auto* line = dynamic_cast<const CDisplacementLine*>(item))
    {
        // Locations count from 0, although the items themselves are numbered from 1.
        for (int i = 0; i < line->NumI(); ++i)
        {
            if (visit(line->GetLocation(i)))
            {
                return true;
            }
        }
        return false;
    }
    if (const auto* grid = dynamic_cast<const CDisplacementGrid*>(item))
    {
        for (int i = 0; i < grid->NumI(); ++i)
        {
            for (int j = 0; j < grid->NumJ(); ++j)
            {
                if (visit(grid->GetLocation(i, j)))
                {
                    return true;
                }
            }
        }
        return false;
    }
    // Points, lines and grids have been dealt with above, so what remains is treated as a
    // polyline. Its own number is the joint number less the points and lines before it: with 3
    // points and 2 lines, item 6 is polyline 1.
    if (item != nullptr)
    {
        // A displacement polyline; its locations follow its plan polyline, when it has one.
        const int n = d - model.NumDisplacementPoints() - model.NumDisplacementLines();
        for (int i = 0; i < item->NumI(); ++i)
        {
            const Vec3<double> location = model.GetDisplacementPolylineLocation(n, i);
            // A location whose x is NaN is passed over. Comparisons with NaN are false, so a
            // visitor that rejects by comparison, as belowCrown does, could otherwise let it
            // through as a hit.
            if (!std::isnan(location.x) && visit(location))
            {
                return true;
            }
        }
    }
    return false;
}

// Appends one text when tunnel t reaches above the ground, which is the tunnel's own ground
// level where its method reads it, and otherwise the level of the surface data over it.
void CrownAboveGround(const GroundelData& model, int t, bool subSurfaceData, std::vector<std::string>& messages)
{
    const GeoTunnel& tunnel = model.GetTunnel(t);
    // The widest bore of any stage: a stage property may widen it where the record does not.
    double diameter = 0.0;
    // Stage indices run from 0 here. Diameters of 4 and 6 in two stages give 6, and so a radius of
    // 3 in the tests below.
    for (int s = 0; s < model.NumStages(true, false); ++s)
    {
        diameter = std::max(diameter, model.GetStageDependentProperty(s, CStageProperty::TUNNEL, t, CStageProperty::DIAMETER, 1));
    }
    const double radius = diameter / 2.0;
    // The tunnel's own ground levels are used, and shown to the user, only where its method
    // reads them for sub-surface data.
    const int method = tunnel.GetSubSurfaceMethod();
    // Both parts must hold: there are calculated sub-surface data, and the tunnel uses one of the
    // two methods named here. A tunnel that passes this test at both ends still goes on to the
    // surface data test.
    if (subSurfaceData && (method == GeoTunnel::SSM_MAIR_ET_AL || method == GeoTunnel::SSM_HARRIS_AND_ALVARADO))
    {
        const double axes[] = {tunnel.GetZCentreLine1(), tunnel.GetZCentreLine2()};
        const double grounds[] = {tunnel.GetGroundLevel1(), tunnel.GetGroundLevel2()};
        for (int end = 1; end <= 2; ++end)
        {
            // With the axis at -5 and a diameter of 6 the crown is at -2. A ground level of -3 is
            // reported, a ground level of 0 is not, and a crown exactly at ground level passes.
            const double crown = axes[end - 1] + radius;
            if (crown > grounds[end - 1])
            {
                messages.push_back(fmt::sprintf(
                    "Tunnel %i's crown at End Point %i, at level %s for a diameter of %s, lies above its Ground "
                    "Level of %s. A tunnel must lie below the ground: results should be treated with caution and "
                    "verified.",
                    t, end, MessageLength(crown), MessageLength(diameter), MessageLength(grounds[end - 1])));
                // Leaving at the first find keeps the report to one text per tunnel, even when the
                // other end or some surface data would qualify too.
                return;
            }
        }
    }
    // Elsewhere the ground is where the surface data lie: one of their locations over the bore
    // and below its crown is ground the tunnel cuts through.
    const double length = tunnel.GetPlanLength();
    for (int d = 1; d <= model.NumDisplacementData(); ++d)
    {
        const CDisplacementData* item = model.GetDisplacementData(d);
        // Only items that are calculated and of type 'Surface' stand for the ground. A sub-surface
        // item may well lie below the crown without saying anything about the ground level.
        if (item == nullptr || !item->GetCalculate() || item->GetSurfaceType() != CDisplacementData::Surface)
        {
            continue;
        }
        const auto belowCrown = [&](const Vec3<double>& at)
        {
            // In the tunnel's own axes x runs along the plan centre line from its start and y is
            // the distance to the side, so the plan test becomes a plain rectangle test whatever
            // the tunnel's direction.
            const Vec2<double> local = GroundelData::LocalXYReTunnelFromGlobalXY({at.x, at.y}, tunnel);
            // The edges of the rectangle count as over the bore. For a plan length of 100 and a
            // radius of 3, the local position (50, 2) is tested further, while (50, 4) and (-1, 0)
            // are left out.
            if (local.x < 0.0 || local.x > length || std::fabs(local.y) > radius)
            {
                return false;
            }
            // The axis level is taken at this position along the tunnel, so a sloping tunnel is
            // compared with the ground locally. It is read for stage index 0, while the radius is
            // the widest of the stages. A location level with the crown is not below it.
            return at.z < model.GetLevelsForTunnelCalcs(t, 0, local, at.z).axisLevel + radius;
        };
        // The walk stops at the first location that qualifies, and the text names the item, not
        // the location.
        if (AnyLocation(model, d, belowCrown))
        {
            messages.push_back(fmt::sprintf(
                "Tunnel %i's crown, for a diameter of %s, lies above Displacement Data %i, which is of type "
                "'Surface' and lies over the tunnel. A tunnel must lie below the ground: results should be "
                "treated with caution and verified.",
                t, MessageLength(diameter), d));
            return;
        }
    }
}

} // namespace

// Tells whether point p lies outside the depth range of the Mair et al. method for tunnel t in
// stage s. A tunnel that does not exist or uses another method gives false, so callers need not
// sort tunnels first.
bool GroundelData::WarningMairZOverZ0(int s, int t, const Vec3<double>& p) const
{
    // The existence test has to stay on the left, because the right-hand side already reads the
    // tunnel.
    if (!TunnelExists(t) || GetTunnel(t).GetSubSurfaceMethod() != GeoTunnel::SSM_MAIR_ET_AL)
    {
        return false;
    }
    const Vec2<double> local = LocalXYReTunnelFromGlobalXY({p.x, p.y}, GetTunnel(t));
    const SLevels levels = GetLevelsForTunnelCalcs(t, s, local, p.z);
    const double ground = levels.groundLevel;
    const double axis = levels.axisLevel;
    const double diameter =
        GetStageDependentProperty(s, CStageProperty::TUNNEL, t, CStageProperty::DIAMETER, 1);
    // The ratio is the depth of the point over the depth of the axis. With ground at 0 and the
    // axis at -20, a point at -17 gives 0.85 and is reported. The second test catches large bores:
    // a diameter of 12 puts the crown at -14, so a point at -15 is reported although its ratio is
    // only 0.75.
    return (ground - p.z) / (ground - axis) > 0.8 || axis + diameter / 2.0 > p.z;
}

// Works in two parts: it first gathers whether sub-surface data exist and which tunnels use the
// methods in question, then tests volume loss, names, the method against the soil, the depth range
// and the crown. On a cancel it returns false without reaching Finish, so false does not by itself
// mean that nothing was found.
bool GroundelData::TunnelWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                  unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    bool subSurface = AnySubSurface(
        NumDisplacementGrids(), [this](int i) -> const CDisplacementData& { return GetDisplacementGrid(i); });
    if (check.Cancelled())
    {
        return false;
    }
    // The scan stands to the left of the || so that it runs even when a grid has already
    // qualified. The earlier result is then merged in rather than overwritten.
    subSurface =
        AnySubSurface(NumDisplacementLines(),
                      [this](int i) -> const CDisplacementData& { return GetDisplacementLine(i); }) ||
        subSurface;
    if (check.Cancelled())
    {
        return false;
    }
    subSurface =
        AnySubSurface(NumDisplacementPoints(),
                      [this](int i) -> const CDisplacementData& { return GetDisplacementPoint(i); }) ||
        subSurface;
    if (check.Cancelled())
    {
        return false;
    }
    // The sets hold tunnel numbers. They stay apart by soil because the wording below depends on
    // it, and the two Mair et al. sets are joined later for the depth test.
    std::set<int> mairCohesive;
    std::set<int> mairGranular;
    std::set<int> newBowersGranular;
    GetTunnelsOfSubSurfaceMethodAndSoil(GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::COHESIVE, mairCohesive);
    if (check.Cancelled())
    {
        return false;
    }
    GetTunnelsOfSubSurfaceMethodAndSoil(GeoTunnel::SSM_MAIR_ET_AL, GeoTunnel::GRANULAR, mairGranular);
    if (check.Cancelled())
    {
        return false;
    }
    GetTunnelsOfSubSurfaceMethodAndSoil(GeoTunnel::SSM_NEW_AND_BOWERS, GeoTunnel::GRANULAR,
                                        newBowersGranular);
    if (check.Cancelled())
    {
        return false;
    }

    for (int i = 1; i <= NumTunnels(); ++i)
    {
        // A loss of exactly zero is accepted.
        if (GetTunnel(i).GetPercentLoss() < 0.0)
        {
            check.AddString(kNegativeVolumeLoss, i);
        }
    }

    if (check.Cancelled())
    {
        return false;
    }
    int pairs = 0;
    // Starting l at j + 1 visits a pair once and never compares a tunnel with itself: three
    // tunnels of one name give 1-2, 1-3 and 2-3. Both loops test the count, so reaching the end of
    // the list stops the outer one too.
    for (int j = 1; j <= NumTunnels() && pairs <= kMaxNamePairs; ++j)
    {
        for (int l = j + 1; l <= NumTunnels() && pairs <= kMaxNamePairs; ++l)
        {
            if (check.Cancelled())
            {
                return false;
            }
            if (GetTunnel(j).GetName() != GetTunnel(l).GetName())
            {
                continue;
            }
            // The counter holds the pairs found before this one. Pairs 1 to 25 see 0 to 24 and are
            // listed. Pair 26 sees 25, adds the closing text and leaves the counter at 26, which
            // ends both loops, so that text appears once.
            if (pairs++ == kMaxNamePairs)
            {
                check.Add(fmt::sprintf(
                    "There may be other pairs of tunnels with identical names. Only %i are listed here.",
                    kMaxNamePairs));
            }
            else
            {
                check.AddString(kSameName, "Tunnel", j, l);
            }
        }
    }

    if (check.Cancelled())
    {
        return false;
    }
    // The depth test further down does not depend on the soil, so it works on the union of both
    // sets.
    std::set<int> mair = mairCohesive;
    mair.insert(mairGranular.begin(), mairGranular.end());
    const bool granular = !mairGranular.empty() || !newBowersGranular.empty();
    // Without calculated sub-surface data the choice of method has no effect here, and no text is
    // added. The New and Bowers method counts only in granular soil, since its tunnels in other
    // soil were not gathered.
    if (subSurface && (!mair.empty() || granular))
    {
        std::string text = "At least one set of displacement data is of type 'Sub-surface'. ";
        if (!mair.empty())
        {
            text += "At least one tunnel uses the 'Mair et al' sub-surface displacement method. ";
        }
        if (!mairGranular.empty())
        {
            text += "In addition, at least one tunnel lies in granular soil. ";
        }
        if (!mair.empty())
        {
            text += "The 'Mair et al' method has been derived for calculating sub-surface settlements in "
                    "cohesive "
                    "soil. ";
        }
        if (!newBowersGranular.empty())
        {
            text +=
                "At least one tunnel uses the 'New and Bowers' sub-surface displacement method and lies in "
                "granular soil. ";
        }
        // Granular soil puts the results as a whole in doubt. Otherwise the condition above can
        // only have been met by Mair et al. tunnels in cohesive soil, and the caution is limited
        // to horizontal displacements.
        if (granular)
        {
            text += "Results should be treated with caution. ";
        }
        else
        {
            text += "Horizontal displacement results should be treated with caution. ";
        }
        check.Add(text);
    }

    // One example of a location outside the range of the Mair et al. method is enough.
    const int stageIndices = NumStages(true, false);
    bool exampleFound = false;
    // The three loops all test exampleFound, so one find ends the whole search. With no Mair et
    // al. tunnel the set is empty and nothing is walked.
    for (auto t = mair.begin(); t != mair.end() && !exampleFound; ++t)
    {
        for (int s = 0; s < stageIndices && !exampleFound; ++s)
        {
            // A tunnel that is absent from the stage is not tested there, so the example comes
            // from a stage that contains it.
            if (!IsTunnelInStage(*t, s))
            {
                continue;
            }
            for (int d = 1; d <= NumDisplacementData() && !exampleFound; ++d)
            {
                if (AnyLocation(*this, d,
                                [&](const Vec3<double>& at) { return WarningMairZOverZ0(s, *t, at); }))
                {
                    check.Add(fmt::sprintf(
                        "The appropriateness of results should be checked where the 'Mair et al' sub-surface "
                        "displacement method has been used and displacement data are below the crown of the "
                        "tunnel "
                        "or give z/zo ratios that are greater than 0.8.  An example is Tunnel %i and "
                        "Displacement "
                        "Data %i.  There may be others.",
                        *t, d));
                    exampleFound = true;
                }
            }
        }
    }
    // A tunnel that reaches above the ground is no tunnel the formulas describe: they take its
    // volume loss from the whole bore and give movements of any size without a word.
    for (int t = 1; t <= NumTunnels(); ++t)
    {
        if (check.Cancelled())
        {
            return false;
        }
        // This helper appends straight to the protocol's list. At most one text per tunnel is
        // added.
        CrownAboveGround(*this, t, subSurface, check.Messages());
    }
    // The list is asked for its state last, once the crown test has had its turn.
    return check.Finish(CHECK_TUNNEL_WARNINGS, check.AnyMessage());
}
GROUNDEL_CHECK_SHORT_FORM(TunnelWarnings)


bool GroundelData::DisplacementPointWarnings(CheckList& m, bool&, IProgressSink*, ICheckWindow* w,
                                             unsigned msg, const CheckCancelFlag*) const
{
    // The progress sink and the cancel flag are not used, and the caller's cancelled variable
    // keeps its value.
    return DisplacementWarningsFullForm(*this, &SinkelGroundelData::DisplacementPointWarnings,
                                        CHECK_DISPLACEMENT_POINT_WARNINGS, m, w, msg);
}

// The short form just fills the list and returns the result. It sends no codes, even when a window
// is passed.
bool GroundelData::DisplacementPointWarnings(CheckList& m, IProgressSink*, ICheckWindow*, unsigned,
                                             const CheckCancelFlag*) const
{
    return SinkelGroundelData::DisplacementPointWarnings(m);
}

bool GroundelData::DisplacementLineWarnings(CheckList& m, bool&, IProgressSink*, ICheckWindow* w,
                                            unsigned msg, const CheckCancelFlag*) const
{
    // Lines differ from points only in the base check that is run and the code that is sent on a
    // find. Keep the two arguments paired, as nothing ties them together at compile time.
    return DisplacementWarningsFullForm(*this, &SinkelGroundelData::DisplacementLineWarnings,
                                        CHECK_DISPLACEMENT_LINE_WARNINGS, m, w, msg);
}

bool GroundelData::DisplacementLineWarnings(CheckList& m, IProgressSink*, ICheckWindow*, unsigned,
                                            const CheckCancelFlag*) const
{
    return SinkelGroundelData::DisplacementLineWarnings(m);
}

bool GroundelData::DisplacementPolylineWarnings(CheckList& m, bool&, IProgressSink*, ICheckWindow* w,
                                                unsigned msg, const CheckCancelFlag*) const
{
    return DisplacementWarningsFullForm(*this, &SinkelGroundelData::DisplacementPolylineWarnings,
                                        CHECK_DISPLACEMENT_POLYLINE_WARNINGS, m, w, msg);
}

bool GroundelData::DisplacementPolylineWarnings(CheckList& m, IProgressSink*, ICheckWindow*, unsigned,
                                                const CheckCancelFlag*) const
{
    // The class name in front selects the base model's check instead of the overloads declared
    // here.
    return SinkelGroundelData::DisplacementPolylineWarnings(m);
}

bool GroundelData::DisplacementGridWarnings(CheckList& m, bool&, IProgressSink*, ICheckWindow* w,
                                            unsigned msg, const CheckCancelFlag*) const
{
    return DisplacementWarningsFullForm(*this, &SinkelGroundelData::DisplacementGridWarnings,
                                        CHECK_DISPLACEMENT_GRID_WARNINGS, m, w, msg);
}

bool GroundelData::DisplacementGridWarnings(CheckList& m, IProgressSink*, ICheckWindow*, unsigned,
                                            const CheckCancelFlag*) const
{
    return SinkelGroundelData::DisplacementGridWarnings(m);
}

// Runs the base check first, then reports. Unlike the displacement checks it has one form for both
// uses: with no window or a message of 0 the caller gets just the list and the result.
bool GroundelData::ImportedDisplacementSetWarnings(CheckList& m, ICheckWindow* w, unsigned msg) const
{
    const bool found = SinkelGroundelData::ImportedDisplacementSetWarnings(m);
    if (w != nullptr && msg != 0)
    {
        SendCheckCode(w, msg, CHECK_TICK);
        if (found)
        {
            SendCheckCode(w, msg, CHECK_IMPORTED_DISPLACEMENT_SET_WARNINGS);
        }
    }
    return found;
}

// Adds no text and finishes with false. In a model without stages or generic utilities the loops
// never ask about a cancel.
bool GroundelData::GenericUtilityWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                          unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    // Nothing is tested yet; the walk keeps the check answering an abort like the others.
    for (int s = 0; s < NumStages(true, false); ++s)
    {
        for (int u = 1; u <= NumGenericUtilities(); ++u)
        {
            if (check.Cancelled())
            {
                return false;
            }
        }
    }
    return check.Finish(CHECK_GENERIC_UTILITY_WARNINGS, false);
}
GROUNDEL_CHECK_SHORT_FORM(GenericUtilityWarnings)

bool GroundelData::StageWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                 unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    // Nothing is tested yet; the walk keeps the check answering an abort like the others.
    for (int s = 1; StageExists(s); ++s)
    {
        if (check.Cancelled())
        {
            return false;
        }
    }
    for (int i = 1; i <= NumStageProperties(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
    }
    // The constant false reports that nothing was found, but Finish is still called so that the
    // check ends in the same way as the others.
    return check.Finish(CHECK_STAGE_WARNINGS, false);
}
GROUNDEL_CHECK_SHORT_FORM(StageWarnings)
