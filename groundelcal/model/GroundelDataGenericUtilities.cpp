// The model's queries over its generic utilities, which are assessed along transects laid
// across a plan polyline.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"
#include "groundelcal/model/TransectLayout.h"
#include "groundelcal/model/UtilityChecks.h"
#include "tvdata/model/ResultLimits.h"

#include <fmt/printf.h>

#include <cmath>
#include <limits>

using GroundelModel::AnyMatching;
using GroundelModel::Sum;

// Polylines are numbered from 1, so 0, negative numbers and numbers above the count give null. The
// pointer refers to the model's own polyline and is not the caller's to delete; do not keep it
// across changes to the polylines.
const Tarvex::Data::CPolylinePlus* GroundelData::GenericUtilityPolyline(int utility) const
{
    const int p = GetGenericUtility(utility).GetPolyline();
    return p >= 1 && p <= NumPolylines() ? &GetPolyline(p) : nullptr;
}

int GroundelData::GenericUtilityHighestPolyline() const
{
    return GroundelModel::HighestReference(GetGenericUtilities(), NumPolylines(),
                                           &CGenericUtility::GetPolyline);
}

// This one and the criteria query read their number through CUtility, the general utility type,
// whereas the polyline number belongs to CGenericUtility.
int GroundelData::GenericUtilityHighestDimension() const
{
    return GroundelModel::HighestReference(GetGenericUtilities(), NumUtilityDimensions(),
                                           &CUtility::GetDimension);
}

int GroundelData::GenericUtilityHighestCriteria() const
{
    return GroundelModel::HighestReference(GetGenericUtilities(), NumAcceptanceCriteria(),
                                           &CUtility::GetCriteria);
}

// Works in two modes. With collect, checking goes on after a failure so that the user sees several
// messages at once; without it, the first failure ends the check. CheckList carries the mode, and
// its Fail answers whether to continue.
bool GroundelData::ValidGenericUtility(int utility, bool collect, std::vector<std::string>& messages) const
{
    const CGenericUtility& u = GetGenericUtility(utility);
    GroundelModel::CheckList checks(collect, messages);
    const char* kind = "Generic Utility";
    // An undefined polyline ends the check even when collecting, so everything below can count on
    // the polyline being there.
    if (GenericUtilityPolyline(utility) == nullptr)
    {
        checks.Fail(fmt::sprintf("%s %i refers to Polyline %i. This polyline has not been defined.", kind,
                                 utility, u.GetPolyline()));
        return false;
    }
    // The return value is not used. The failures are held in checks, and the test that follows
    // decides whether to go on.
    GroundelModel::CheckTransectLayout(*this, u.GetPolyline(), u.GetInterval(), u.GetLength(),
                                       u.GetDispPoints(), kind, utility, "",
                                       [&](std::string message) { return checks.Fail(std::move(message)); });
    // When collecting, a faulty layout does not stop the pipe and table checks from adding their
    // messages.
    if (!collect && !checks.Valid())
    {
        return false;
    }
    // Pipe length matters only for jointed utilities; for other types it is not looked at,
    // whatever it holds.
    if (u.GetUtilityType() == CUtility::JOINTED)
    {
        const double pipe = u.GetPipeLength();
        // Each pair reads as "the fault is present and Fail says stop", so when collecting the
        // next pair is still tried. A pipe length of -0.0005 is then reported as both zero and
        // negative, while -2 is reported as negative only. A pipe of 12 on a transect length of 10
        // fails the first pair.
        if ((pipe > u.GetLength() &&
             !checks.Fail(
                 fmt::sprintf("Generic Utility %i's pipe length is greater than its polyline's transect "
                              "length.",
                              utility))) ||
            (std::fabs(pipe) < 0.001 &&
             !checks.Fail(fmt::sprintf("Generic Utility %i's pipe segment length is zero", utility))) ||
            (pipe < 0.0 &&
             !checks.Fail(fmt::sprintf("Generic Utility %i's pipe segment length is negative.", utility))))
        {
            return false;
        }
    }
    // The same list is passed on, so messages about the tables join those already gathered.
    return GroundelModel::CheckUtilityTables(*this, u, kind, utility, checks);
}

bool GroundelData::ValidGenericUtility(int utility) const
{
    std::vector<std::string> unused;
    return ValidGenericUtility(utility, false, unused);
}

// One valid utility is enough: with one sound and four faulty the answer is true. A model without
// generic utilities gives false.
bool GroundelData::ValidGenericUtilities() const
{
    for (int i = 1; i <= NumGenericUtilities(); ++i)
    {
        if (ValidGenericUtility(i))
        {
            return true;
        }
    }
    return false;
}

void GroundelData::GetGenericUtilityDescription(std::string& text, int utility, bool withKind,
                                                bool withNumber) const
{
    text = GroundelModel::Caption("Generic Utility", utility, GetGenericUtility(utility).GetName(), withKind,
                                  withNumber);
}

void GroundelData::GetGenericUtilitiesDescriptions(std::vector<std::string>& texts, bool withKind,
                                                   bool withNumber) const
{
    GroundelModel::Describe(texts, NumGenericUtilities(),
                            [&](std::string& text, int i)
                            { GetGenericUtilityDescription(text, i, withKind, withNumber); });
}

// The counterpart of the building layout, without vertical offsets: one transect per station, with
// the same row of points for every stage index.
void GroundelData::PopulateGenericUtilityTransectsAndTheirPoints(int utility)
{
    CGenericUtility& u = GetGenericUtility(utility);
    // Deleting comes before the tests, so a utility that cannot be laid out ends without
    // transects, and results tied to the old layout do not survive a change of input.
    u.DeleteTransects();
    const Tarvex::Data::CPolylinePlus* polyline = GenericUtilityPolyline(utility);
    // Counts beyond what this computer can hold are the checks' to refuse, with a message; laid
    // here, they would exhaust the memory first.
    if (polyline == nullptr || GenericUtilityResultPoints(utility) > Tarvex::Data::MaxResultPoints())
    {
        return;
    }
    const double interval = u.GetInterval();
    const double length = u.GetLength();
    const int points = u.GetDispPoints();
    const int stages = NumAnalysisStageIndices();
    const int count = GroundelModel::TransectCount(polyline->Len(false), interval);
    for (int i = 0; i < count; ++i)
    {
        GroundelModel::TransectStation station;
        // Chainages without a station are passed over, so u.NumTransects() may be lower than
        // count.
        if (!GroundelModel::TransectStationAt(*polyline, i * interval, station))
        {
            continue;
        }
        CUtilityTransect transect;
        transect.SetPolylineIntersection(station.point);
        for (int k = 0; k < points; ++k)
        {
            // The points lie on a straight line through the station, each moved along the across
            // direction by its own offset.
            const Vec3<double> at =
                station.point + station.across * GroundelModel::TransectPointOffset(length, points, k);
            // Points are added in the same order for every stage, so a point number means the same
            // place in all of them.
            for (int s = 0; s < stages; ++s)
            {
                transect.AddResult(s, Tarvex::Data::GeoDispResult(at.x, at.y, at.z));
            }
        }
        u.AddTransect(transect);
    }
}

// Lays out all generic buildings and utilities. Polylines, intervals and stages must be set first,
// as the layout is built from them. Each call replaces the earlier transects, so results stored on
// those are lost.
void GroundelData::SetupTransects()
{
    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        PopulateGenericBuildingTransectsAndTheirPoints(i);
    }
    for (int i = 1; i <= NumGenericUtilities(); ++i)
    {
        PopulateGenericUtilityTransectsAndTheirPoints(i);
    }
}

// Works out the ends from the polyline and the interval, not from the stored transects, so it can
// be asked before SetupTransects has run. The two output points are written only when it returns
// true.
bool GroundelData::GetGenericUtilityTransectStartAndEnd(int utility, int transect, Vec3<double>& start,
                                                        Vec3<double>& end) const
{
    if (utility < 1 || utility > NumGenericUtilities())
    {
        return false;
    }
    const Tarvex::Data::CPolylinePlus* polyline = GenericUtilityPolyline(utility);
    if (polyline == nullptr)
    {
        return false;
    }
    const CGenericUtility& u = GetGenericUtility(utility);
    const double interval = u.GetInterval();
    const double length = polyline->Len(false);
    // Stations stand at every whole interval; a polyline that is not a whole number of
    // intervals long has one more transect end, at its last vertex.
    const int stations = GroundelModel::TransectCount(length, interval);
    // Without any station there is no chainage to place a transect at, and the whole-number test
    // below would have no last station to compare with.
    if (stations == 0)
    {
        return false;
    }
    // Compares the length in intervals with the number of gaps between stations. For 30 m at 10 m
    // there are 4 stations and 3 - 3 = 0, so the last number is 4. For 25 m there are 3 stations
    // and 2.5 - 2 = 0.5, so one end transect is added and the last number is again 4. The
    // tolerance absorbs rounding in the division.
    const bool wholeNumber = std::fabs(length / interval - (stations - 1)) <= 1e-9;
    const int last = wholeNumber ? stations : stations + 1;
    if (transect < 1 || transect > last)
    {
        return false;
    }
    // The last transect uses the length itself rather than a multiple of the interval. At 25 m
    // with 10 m spacing, transect 2 stands at 10 and transect 4 at 25. In the whole-number case
    // this also keeps a rounded product from landing just past the end.
    const double chainage = transect < last ? (transect - 1) * interval : length;
    GroundelModel::TransectStation station;
    if (!GroundelModel::TransectStationAt(*polyline, chainage, station))
    {
        return false;
    }
    // The ends lie half a transect length to either side of the polyline, with start on the side
    // that across points to. A length of 8 puts them 4 away from the station each.
    const Vec3<double> half = station.across * (u.GetLength() / 2.0);
    start = station.point + half;
    end = station.point - half;
    return true;
}

// Counts from the current polyline and interval, not from the transects held by the utility. An
// undefined polyline or one with fewer than two points counts as 0.
int GroundelData::NumGenericUtilityTransects(int utility) const
{
    return Sum(utility, 1, NumGenericUtilities() + 1,
               [&](int j)
               {
                   const Tarvex::Data::CPolylinePlus* polyline = GenericUtilityPolyline(j);
                   return polyline != nullptr && polyline->NumPoint() >= 2
                              ? GroundelModel::TransectCount(polyline->Len(false),
                                                             GetGenericUtility(j).GetInterval())
                              : 0;
               });
}

// The utility and transect numbers are not checked here, so they must be valid before the call.
Vec3<double> GroundelData::GetUtilityTransectPointAtADistFromItsStart(int stage, int utility, int transect,
                                                                      double distance) const
{
    const CUtilityTransect& t = GetGenericUtility(utility).GetTransect(transect);
    const int m = t.NumHorizontalMovementResults(stage);
    // No movement results means no line to measure along. The caller has to test for this with
    // std::isnan, as NaN compares unequal even to itself.
    if (m == 0)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan};
    }
    // The first and last points define the line, and distance is measured from the first. From (0,
    // 0, 0) to (6, 8, 0) the length is 10, so a distance of 5 gives (3, 4, 0). Distances are not
    // limited to the transect: 15 gives (9, 12, 0), beyond its end.
    const Vec3<double> a = t.GetPoint(stage, 1);
    const Vec3<double> d = t.GetPoint(stage, m) - a;
    const double length = d.Length();
    // With a single point, or ends that coincide, the length is practically zero. The first point
    // is then returned, since the division would give no usable direction.
    return length < std::numeric_limits<double>::epsilon() ? a : a + d * (distance / length);
}

// Searches stage by stage and, within each stage, utility by utility. Stage indices start at 0 and
// utility numbers at 1, which is why the two ranges are written differently.
bool GroundelData::GenericUtilityHorizontalMovementResultsExist(int stage, int utility) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(
                               utility, 1, NumGenericUtilities() + 1,
                               [&](int j) { return GetGenericUtility(j).HorizontalMovementResultsExist(i); });
                       });
}

bool GroundelData::GenericUtilityPulloutAndRotationsExist(int stage, int utility) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(utility, 1, NumGenericUtilities() + 1,
                                              [&](int j)
                                              { return GetGenericUtility(j).PulloutAndRotationsExist(i); });
                       });
}

bool GroundelData::GenericUtilityStrainsExist(int stage, int utility) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(utility, 1, NumGenericUtilities() + 1,
                                              [&](int j)
                                              { return GetGenericUtility(j).UtilityStrainsExist(i); });
                       });
}

// Any one of the three result kinds is enough. DeleteGenericUDResults removes only the last two,
// so movement results can keep this true afterwards.
bool GroundelData::GenericUtilityResultsExist(int stage, int utility) const
{
    return GenericUtilityHorizontalMovementResultsExist(stage, utility) ||
           GenericUtilityPulloutAndRotationsExist(stage, utility) ||
           GenericUtilityStrainsExist(stage, utility);
}

// Sum over the selected stage indices and every transect of the selected utilities.
template <class Count>
static int SumOverTransects(const GroundelData& model, int stages, int stage, int utility, Count&& count)
{
    // The callback is given one transect and one stage index at a time, and its answers are added.
    // Two utilities with 3 transects each and one selected stage lead to 6 calls.
    return Sum(utility, 1, model.NumGenericUtilities() + 1,
               [&](int j)
               {
                   const CGenericUtility& u = model.GetGenericUtility(j);
                   return Sum(stage, 0, stages,
                              [&](int i)
                              {
                                  int n = 0;
                                  for (int t = 1; t <= u.NumTransects(); ++t)
                                  {
                                      n += count(u.GetTransect(t), i);
                                  }
                                  return n;
                              });
               });
}

// Takes no utility number and hands on -1 in its place, where the strain count below passes the
// caller's choice.
int GroundelData::NumGenericUtilityPulloutAndRotations(int stage) const
{
    return SumOverTransects(*this, NumAnalysisStageIndices(), stage, -1,
                            [](const CUtilityTransect& t, int i) { return t.NumPulloutAndRotations(i); });
}

int GroundelData::NumGenericUtilityStrains(int stage, int utility) const
{
    return SumOverTransects(*this, NumAnalysisStageIndices(), stage, utility,
                            [](const CUtilityTransect& t, int i) { return t.NumUtilityStrains(i); });
}

// Removes the damage results but keeps the movements they were derived from. The stage goes to the
// transects as given, whereas the building version works through the stage indices itself.
void GroundelData::DeleteGenericUDResults(int stage)
{
    for (CGenericUtility& u : GetGenericUtilities())
    {
        for (int t = 1; t <= u.NumTransects(); ++t)
        {
            u.GetTransect(t).DeletePulloutAndRotations(stage);
            u.GetTransect(t).DeleteUtilityStrains(stage);
        }
    }
}

// Once a stage has no movement results left, GetUtilityTransectPointAtADistFromItsStart gives NaN
// for it and GenericUtilityCrossesExcavation finds no points to test.
void GroundelData::DeleteGenericUtilityMovementResults(int stage)
{
    for (CGenericUtility& u : GetGenericUtilities())
    {
        for (int t = 1; t <= u.NumTransects(); ++t)
        {
            u.GetTransect(t).DeleteHorizontalMovementResults(stage);
        }
    }
}

// Tests the result points of every transect against the excavations of the given stage. Messages
// are appended to what the caller already holds. They are warnings about the results, not a
// refusal of the input.
bool GroundelData::GenericUtilityCrossesExcavation(int stage, int utility,
                                                   std::vector<std::string>& messages) const
{
    if (GenericUtilityPolyline(utility) == nullptr)
    {
        return false;
    }
    const CGenericUtility& u = GetGenericUtility(utility);
    bool crosses = false;
    for (int t = 1; t <= u.NumTransects(); ++t)
    {
        const CUtilityTransect& transect = u.GetTransect(t);
        // A stage without movement results makes no pass, so such a transect counts as not
        // crossing.
        for (int p = 1; p <= transect.NumHorizontalMovementResults(stage); ++p)
        {
            if (IsPointInAnyExcavation(transect.GetPoint(stage, p), stage))
            {
                messages.push_back(
                    fmt::sprintf("Transect %i of Generic Utility %i crosses at least one excavation in "
                                 "Stage %i. Its utility damage results in that area should be treated "
                                 "with caution.",
                                 t, utility, stage));
                crosses = true;
                // One message per transect is enough: with points 2 and 3 of 5 inside, only point
                // 2 is reported. The outer loop carries on, so other transects still get their
                // own.
                break;
            }
        }
    }
    return crosses;
}
