// The model's queries over its rail tracks, which lie along plan polylines.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"

#include <fmt/printf.h>

#include <cmath>
#include <limits>

using GroundelModel::AnyMatching;
using GroundelModel::Sum;

namespace
{

// Step 2 of the track check: the stretch lies on the polyline, in order and not empty; the
// message of the failure, empty when it passes.
std::string StretchFailure(const CRailTrack& track, int n, const Tarvex::Data::CPolyline& polyline, int p)
{
    const double length = polyline.Len(false);
    const double s = track.GetPolylineStart();
    const double e = track.GetPolylineEnd();
    // Both distances must lie from 0 to the polyline's length, ends included. On a 50 long
    // polyline, a stretch from 10 to 60 fails here.
    if (length < s || length < e || s < 0.0 || e < 0.0)
    {
        return fmt::sprintf("%s %i's start or end points are beyond the extent of %s %i.", "Rail Track", n,
                            "Polyline", p);
    }
    // Comes before the order test, so a tiny reversed stretch is reported as empty: 10.0005 to 10
    // ends here, not at the next test.
    if (s == e || std::fabs(s - e) < 0.001)
    {
        return fmt::sprintf("The start and end distances of %s %i along its %s are identical.", "Rail Track",
                            n, "Polyline");
    }
    if (s > e)
    {
        return fmt::sprintf("%s %i's start distance along its %s is greater than its end distance.",
                            "Rail Track", n, "Polyline");
    }
    return {};
}

// Changes only the point of `at`. Callers pass plus and minus half the track width as `offset` to
// get the two sides of the track.
void PlacePoint(const Tarvex::Data::CPolyline& polyline, double d, double offset,
                Tarvex::Data::GeoDispResult& at)
{
    at.SetPoint(polyline.GetPointOffsetFromPolyline(d, offset, 0.002));
}

} // namespace

int GroundelData::RailTrackHighestCriteria() const
{
    return GroundelModel::HighestReference(GetRailTracks(), NumRailAcceptanceCriteria(),
                                           &CRailTrack::GetCriteria);
}

int GroundelData::RailTrackHighestPolyline() const
{
    return GroundelModel::HighestReference(GetRailTracks(), NumPolylines(), &CRailTrack::GetPolyline);
}

// For callers that want only the verdict. Collecting is switched off and the message list is
// thrown away.
bool GroundelData::ValidRailTrack(int track, bool checkCriteria) const
{
    std::vector<std::string> unused;
    return ValidRailTrack(track, false, unused, checkCriteria);
}

// Checks the polyline reference, then the stretch, then on request the criteria. After a failure
// the result of `fail` decides whether to go on, so one routine serves both a quick verdict and a
// full list of messages.
bool GroundelData::ValidRailTrack(int track, bool collect, std::vector<std::string>& messages,
                                  bool checkCriteria) const
{
    const CRailTrack& t = GetRailTrack(track);
    GroundelModel::CheckList checks(collect, messages);
    const auto fail = [&checks](std::string message) { return checks.Fail(std::move(message)); };

    const int p = t.GetPolyline();
    // Polylines are numbered from 1. The stretch is examined only in the else branch, because
    // without a valid number there is no polyline to measure.
    if (p < 1 || p > NumPolylines())
    {
        if (!fail(fmt::sprintf("%s %i refers to Polyline %i. This polyline has not been defined.",
                               "Rail Track", track, p)))
        {
            return false;
        }
    }
    else if (std::string failure = StretchFailure(t, track, GetPolyline(p), p); !failure.empty())
    {
        if (!fail(std::move(failure)))
        {
            return false;
        }
    }
    // An earlier failure may have been recorded without returning, so the verdict comes from the
    // check list and is not simply true.
    if (!checkCriteria)
    {
        return checks.Valid();
    }

    const int c = t.GetCriteria();
    if (c < 1 || c > NumRailAcceptanceCriteria())
    {
        // Returns whatever `fail` answers, since there is no criteria record for the tests below
        // to read.
        fail(fmt::sprintf(
            "%s %i refers to Acceptance Criteria %i.  This Acceptance Criteria record does not exist.",
            "Rail Track", track, c));
        return false;
    }
    const CRailAcceptanceCriteria& criteria = GetRailAcceptanceCriteria(c);
    const auto negative = [&](int type, const char* level)
    {
        return fail(fmt::sprintf(
            "%s %i refers to Acceptance Criteria %i.  This Acceptance Criteria is negative for %s.",
            "Rail Track", track, c, CRailAcceptanceCriteria::CRITERIA_TITLES[type] + level));
    };
    // Thresholds of all types are tested before limits, which fixes the order of the messages. A
    // negative value that is not in use is ignored.
    for (int type = 0; type < CRailAcceptanceCriteria::NUM_TYPES; ++type)
    {
        if (criteria.IsThresholdUsed(type) && criteria.GetThresholdValue(type) < 0.0 &&
            !negative(type, " threshold"))
        {
            return false;
        }
    }
    for (int type = 0; type < CRailAcceptanceCriteria::NUM_TYPES; ++type)
    {
        if (criteria.IsLimitUsed(type) && criteria.GetLimitValue(type) < 0.0 && !negative(type, " limit"))
        {
            return false;
        }
    }
    return checks.Valid();
}

// Works out where results are needed along the track. The list is cleared first, so a missing
// track, polyline or criteria record gives an empty list and not the previous contents.
void GroundelData::GetRailTrackResultsPositions(int track, std::vector<CRailTrack::SRailResult>& points) const
{
    points.clear();
    if (!RailTrackExists(track))
    {
        return;
    }
    const CRailTrack& t = GetRailTrack(track);
    const int p = t.GetPolyline();
    const int c = t.GetCriteria();
    if (p < 1 || p > NumPolylines() || !RailAcceptanceCriteriaExists(c))
    {
        return;
    }
    const Tarvex::Data::CPolyline& polyline = GetPolyline(p);
    const CRailAcceptanceCriteria& criteria = GetRailAcceptanceCriteria(c);
    // Half the width, as points are placed on both sides of the polyline: a width of 1.5 gives
    // offsets of 0.75 and -0.75.
    const double w = t.GetWidth() / 2.0;
    const double s = t.GetPolylineStart();
    const double e = t.GetPolylineEnd();
    const double interval = t.GetAssessmentInterval();
    // A threshold or a limit alone is enough to need the points. The twist test below uses the
    // same rule.
    const bool cant = criteria.IsThresholdUsed(CRailAcceptanceCriteria::CANT) ||
                      criteria.IsLimitUsed(CRailAcceptanceCriteria::CANT);
    const int count = t.NumAssessmentPoints();
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        CRailTrack::SRailResult& r = points.emplace_back();
        // Chainage counts from the start of the track, while `d` counts from the start of the
        // polyline. With a start of 10 and an interval of 5, the third point has chainage 10 and
        // lies at 20.
        r.m_dChainage = k * interval;
        const double d = s + k * interval;
        if (cant)
        {
            r.m_bCantValid = true;
            PlacePoint(polyline, d, w, r.m_CantPoints[0]);
            PlacePoint(polyline, d, -w, r.m_CantPoints[1]);
        }
        for (int b = 0; b < 2; ++b)
        {
            // Index 0 or 1 of the twist arrays belongs to criteria type 1 or 2.
            const int type = b + 1;
            if (!criteria.IsThresholdUsed(type) && !criteria.IsLimitUsed(type))
            {
                continue;
            }
            const double f = criteria.GetBase(type) / 2.0;
            // The whole base must fit inside the stretch. For a track from 10 to 50 with a base of
            // 4, the point at 10 would need 8 and is left without twist, while the point at 15
            // uses 13 and 17.
            if (s <= d - f && e >= d + f)
            {
                r.m_bTwistValid[b] = true;
                PlacePoint(polyline, d - f, w, r.m_TwistPoints[b][0][0]);
                PlacePoint(polyline, d - f, -w, r.m_TwistPoints[b][0][1]);
                PlacePoint(polyline, d + f, w, r.m_TwistPoints[b][1][0]);
                PlacePoint(polyline, d + f, -w, r.m_TwistPoints[b][1][1]);
            }
        }
    }
}

// Tests only the points that GetRailTrackResultsPositions places, not the track between them.
// Messages are added to the list without clearing it, and a track with no points gives false.
bool GroundelData::RailTrackCrossesExcavation(int track, std::vector<std::string>& messages) const
{
    std::vector<CRailTrack::SRailResult> points;
    GetRailTrackResultsPositions(track, points);
    bool crosses = false;
    const auto report = [&](const char* what)
    {
        messages.push_back(fmt::sprintf(
            "Rail Track %i requires calculations for %s but crosses at least one excavation.", track, what));
        crosses = true;
    };
    const auto inside = [&](const Tarvex::Data::GeoDispResult& r)
    { return IsPointInAnyExcavationOfAnyStage(r.GetPoint()); };
    for (const CRailTrack::SRailResult& r : points)
    {
        // The flag is read first, because the cant points are placed only when it is set. One hit
        // is enough, so each calculation adds at most one message.
        if (r.m_bCantValid && (inside(r.m_CantPoints[0]) || inside(r.m_CantPoints[1])))
        {
            report("Cant");
            break;
        }
    }
    // Same order as the twist arrays. The bases are searched separately, so both can be reported
    // for one track.
    const char* bases[2] = {"Twist (short base)", "Twist (long base)"};
    for (int b = 0; b < 2; ++b)
    {
        for (const CRailTrack::SRailResult& r : points)
        {
            if (r.m_bTwistValid[b] && (inside(r.m_TwistPoints[b][0][0]) || inside(r.m_TwistPoints[b][0][1]) ||
                                       inside(r.m_TwistPoints[b][1][0]) || inside(r.m_TwistPoints[b][1][1])))
            {
                report(bases[b]);
                break;
            }
        }
    }
    return crosses;
}

void GroundelData::GetRailTrackDescription(std::string& text, int track, bool withSubName, bool withPrefix,
                                           bool withNumber) const
{
    const CRailTrack& t = GetRailTrack(track);
    text = GroundelModel::Caption("Rail Track", track, t.GetName(), withPrefix, withNumber);
    if (withSubName)
    {
        text += "/" + t.GetSubRailTrackName();
    }
}

void GroundelData::GetRailTracksDescriptions(std::vector<std::string>& texts, bool withSubName,
                                             bool withPrefix, bool withNumber) const
{
    GroundelModel::Describe(texts, NumRailTracks(),
                            [&](std::string& text, int i)
                            { GetRailTrackDescription(text, i, withSubName, withPrefix, withNumber); });
}

// The point of the track's polyline at a distance; NaN when it cannot be placed.
static Vec3<double> RailPointAt(const GroundelData& model, const CRailTrack& track, double distance)
{
    // Starts as NaN so that a track without a valid polyline does not yield a point that looks
    // real.
    Vec3<double> point(GroundelModel::kNaN, GroundelModel::kNaN, GroundelModel::kNaN);
    const int p = track.GetPolyline();
    if (p >= 1 && p <= model.NumPolylines())
    {
        model.GetPolyline(p).PointAt(distance, point);
    }
    return point;
}

Vec3<double> GroundelData::GetRailTrackStart(int track) const
{
    const CRailTrack& t = GetRailTrack(track);
    return RailPointAt(*this, t, t.GetPolylineStart());
}

Vec3<double> GroundelData::GetRailTrackEnd(int track) const
{
    const CRailTrack& t = GetRailTrack(track);
    return RailPointAt(*this, t, t.GetPolylineEnd());
}

// Box around the used stretch of the polyline, not the whole of it and without the track's width.
// On false, `min` and `max` are left untouched.
bool GroundelData::GetRailTrackExtent(int track, Vec3<double>& min, Vec3<double>& max) const
{
    const CRailTrack& t = GetRailTrack(track);
    const int p = t.GetPolyline();
    // The range test has to come first, as StretchFailure needs an existing polyline. Only whether
    // its message is empty matters here.
    if (p < 1 || p > NumPolylines() || !StretchFailure(t, track, GetPolyline(p), p).empty())
    {
        return false;
    }
    const Tarvex::Data::CPolyline& polyline = GetPolyline(p);
    const double s = t.GetPolylineStart();
    const double e = t.GetPolylineEnd();
    constexpr double tolerance = 1e-6;
    min = {polyline.GetXmin(s, e, tolerance), polyline.GetYmin(s, e, tolerance),
           polyline.GetZmin(s, e, tolerance)};
    max = {polyline.GetXmax(s, e, tolerance), polyline.GetYmax(s, e, tolerance),
           polyline.GetZmax(s, e, tolerance)};
    return true;
}

int GroundelData::NumRailTrackResults(int stage, int track) const
{
    // Tracks count from 1 and stage indices from 0, hence the different bounds: 3 tracks give 1
    // and 4, 3 stage indices give 0 and 3.
    return Sum(track, 1, NumRailTracks() + 1,
               [&](int j) {
                   return Sum(stage, 0, NumAnalysisStageIndices(),
                              [&](int i) { return GetRailTrack(j).NumResults(i); });
               });
}

// Asks the tracks themselves and stops at the first that has results. A model without tracks gives
// false.
bool GroundelData::RailResultsExist(int stage) const
{
    for (const CRailTrack& t : GetRailTracks())
    {
        if (t.ResultsExist(stage))
        {
            return true;
        }
    }
    return false;
}

// Judges by the same NumResults counts that NumRailTrackResults adds up, but needs only one that
// is above zero.
bool GroundelData::RailDamageResultsExist(int stage, int track) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(track, 1, NumRailTracks() + 1,
                                              [&](int j) { return GetRailTrack(j).NumResults(i) > 0; });
                       });
}

// Clears the stage's results on every track and keeps the tracks themselves.
void GroundelData::DeleteRailResults(int stage)
{
    for (CRailTrack& t : GetRailTracks())
    {
        t.DeleteResults(stage);
    }
}
