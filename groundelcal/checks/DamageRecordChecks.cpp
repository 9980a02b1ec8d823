// The checks of buildings, utilities and rail tracks: records the analysis cannot assess
// (errors) and records whose results need care (warnings).
#include "groundelcal/checks/CheckProtocol.h"
#include "groundelcal/model/GroundelData.h"

#include <set>

namespace
{

// String resource ids. The placeholders in each text must match the arguments given to AddString:
// the record number, and for the twist text the criteria number followed by its name.
constexpr unsigned kDefaultVerticalOffset = 276;
constexpr unsigned kContinuousPullout = 59;
constexpr unsigned kContinuousStrain = 64;
constexpr unsigned kShortTwistBaseTooLong = 460;

// A twist type counts as used when either its threshold or its limit is, since each of them needs
// the base.
bool UsesTwist(const CRailAcceptanceCriteria& criteria, int type)
{
    return criteria.IsThresholdUsed(type) || criteria.IsLimitUsed(type);
}

} // namespace

bool GroundelData::BuildingErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                  unsigned msg, const CheckCancelFlag* c) const
{
    // Must come before the first validity query: the constructor empties m, which would wipe
    // messages already written there.
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    bool found = false;
    for (int i = 1; i <= NumSpecificBuildings(); ++i)
    {
        if (check.Cancelled())
        {
            // Leaves without Finish and keeps the messages gathered so far. The caller has to read
            // `cancelled` to tell this false from a check that found nothing.
            return false;
        }
        // Receives the same list that check.Add writes to, so the messages for one building stay
        // together.
        const bool valid = ValidSpecificBuilding(i, true, m);
        // A ratio that is not a number is no more usable than a negative one.
        const bool positive = GetSpecificBuilding(i).GetBuildingDamageProperties().GetEOverG() > 0.0;
        if (!positive)
        {
            check.Add(fmt::sprintf("Specific Building %i's E/G must be positive", i));
        }
        // Both tests have already run by now, so a building that fails both is reported for both.
        found = found || !valid || !positive;
    }
    return check.Finish(CHECK_BUILDING_ERRORS, found);
}
// Defines the overload without the `cancelled` argument. Its local flag is dropped on return, so
// false from this form means either nothing found or stopped early.
GROUNDEL_CHECK_SHORT_FORM(BuildingErrors)

namespace
{

// The error checks that ask the model's validity query of each record in turn.
template <class Valid> bool EachRecordValid(CCheckProtocol& check, int count, ECheckCode code, Valid valid)
{
    bool found = false;
    for (int i = 1; i <= count; ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        // The query stands to the left of || on purpose. With `found` first, evaluation would stop
        // at the first invalid record and the later ones would never be asked, leaving their
        // messages out.
        found = !valid(i) || found;
    }
    return check.Finish(code, found);
}

} // namespace

bool GroundelData::GenericBuildingErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                         unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    // The lambda adapts the model's query to a call that takes only the record number. It captures
    // by reference, which holds because EachRecordValid calls it before returning and does not
    // keep it.
    return EachRecordValid(check, NumGenericBuildings(), CHECK_GENERIC_BUILDING_ERRORS,
                           [&](int i) { return ValidGenericBuilding(i, true, m); });
}
GROUNDEL_CHECK_SHORT_FORM(GenericBuildingErrors)

bool GroundelData::UtilityErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                 unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    return EachRecordValid(check, NumSpecificUtilities(), CHECK_UTILITY_ERRORS,
                           [&](int i) { return ValidSpecificUtility(i, true, m); });
}
GROUNDEL_CHECK_SHORT_FORM(UtilityErrors)

bool GroundelData::GenericUtilityErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                        unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    return EachRecordValid(check, NumGenericUtilities(), CHECK_GENERIC_UTILITY_ERRORS,
                           [&](int i) { return ValidGenericUtility(i, true, m); });
}
GROUNDEL_CHECK_SHORT_FORM(GenericUtilityErrors)

bool GroundelData::RailTrackErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                   unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    // The record number runs from 1 to NumRailTracks(), as for the other families, and goes to the
    // query unchanged.
    return EachRecordValid(check, NumRailTracks(), CHECK_RAIL_TRACK_ERRORS,
                           [&](int i) { return ValidRailTrack(i, true, m, true); });
}
GROUNDEL_CHECK_SHORT_FORM(RailTrackErrors)

bool GroundelData::BuildingWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                    unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    bool found = false;
    for (int i = 1; i <= NumSpecificBuildings(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        // Asked first so that every building is tested, even after one has been found to cross.
        found = SpecificBuildingCrossesExcavation(i, m) || found;
    }
    return check.Finish(CHECK_BUILDING_WARNINGS, found);
}
GROUNDEL_CHECK_SHORT_FORM(BuildingWarnings)

bool GroundelData::GenericBuildingWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                           unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    bool found = false;
    // Stages are the outer loop, so messages come grouped by stage, and the cancel flag is polled
    // for each pair. With 5 stage indices and 3 buildings the crossing test runs 15 times, while
    // the offset message appears at most 3 times.
    for (int s = 0; s < NumStages(true, false); ++s)
    {
        for (int k = 1; k <= NumGenericBuildings(); ++k)
        {
            if (check.Cancelled())
            {
                return false;
            }
            // Told once per building; PrepareForAnalysis applies the default.
            if (s == 0 && !GetGenericBuilding(k).GetBuildingDamageProperties().AnyVerticalOffset())
            {
                check.AddString(kDefaultVerticalOffset, k);
                found = true;
            }
            // The crossing is tested at every stage index, unlike the offset above, which does not
            // depend on the stage.
            found = GenericBuildingCrossesExcavation(s, k, m) || found;
        }
    }
    return check.Finish(CHECK_GENERIC_BUILDING_WARNINGS, found);
}
GROUNDEL_CHECK_SHORT_FORM(GenericBuildingWarnings)

bool GroundelData::UtilityWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                   unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    bool found = false;
    for (int j = 1; j <= NumSpecificUtilities(); ++j)
    {
        if (check.Cancelled())
        {
            return false;
        }
        // Comes before the type test below, so utilities on displacement lines are tested for
        // crossings too.
        found = UtilityCrossesExcavation(j, m) || found;
        const CSpecificUtility& utility = GetSpecificUtility(j);
        // The two continuity settings are looked at only for utilities on a displacement polyline.
        // They are independent, so one utility can get both messages.
        if (utility.GetDisplacementDataType() != CSpecificUtility::DISPLACEMENT_POLYLINE)
        {
            continue;
        }
        if (utility.GetPolySegContinuousPullouts())
        {
            check.AddString(kContinuousPullout, j);
            found = true;
        }
        if (utility.GetPolySegContinuousStrains())
        {
            check.AddString(kContinuousStrain, j);
            found = true;
        }
    }
    return check.Finish(CHECK_UTILITY_WARNINGS, found);
}
GROUNDEL_CHECK_SHORT_FORM(UtilityWarnings)

bool GroundelData::RailTrackWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                     unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::WARNINGS, m, cancelled, p, w, msg, c);
    bool found = false;
    // Three separate passes over the tracks keep the messages in order: crossings first, then
    // twist bases, then thresholds against limits.
    for (int i = 1; i <= NumRailTracks(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        found = RailTrackCrossesExcavation(i, m) || found;
    }
    // Each criteria record is told once, however many tracks use it.
    std::set<int> told;
    for (int i = 1; i <= NumRailTracks(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const int number = GetRailTrack(i).GetCriteria();
        // A criteria number that does not exist is skipped, because the record is fetched by that
        // number just below.
        if (!RailAcceptanceCriteriaExists(number) || told.count(number) != 0)
        {
            continue;
        }
        const CRailAcceptanceCriteria& criteria = GetRailAcceptanceCriteria(number);
        // Bases are compared only when both twist types are in use, and equal bases warn as well:
        // 3 against 3 is told, 2 against 3 is not.
        if (UsesTwist(criteria, CRailAcceptanceCriteria::TWIST_SHORT) &&
            UsesTwist(criteria, CRailAcceptanceCriteria::TWIST_LONG) &&
            criteria.GetBase(CRailAcceptanceCriteria::TWIST_SHORT) >=
                criteria.GetBase(CRailAcceptanceCriteria::TWIST_LONG))
        {
            check.AddString(kShortTwistBaseTooLong, number, criteria.GetName());
            // Entered only when a message was given. A record without one is compared again for
            // the next track that uses it, with the same outcome and no message.
            told.insert(number);
            found = true;
        }
    }
    // A threshold above its limit leaves category 1 out: the limit is exceeded first. Each
    // criteria record is looked at once. The values are said in millimetres, as the criteria's
    // table and dialog show them.
    std::set<int> examined;
    for (int i = 1; i <= NumRailTracks(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const int number = GetRailTrack(i).GetCriteria();
        // insert reports false in `second` when the number was already there, so one call both
        // tests and records. For tracks with criteria 2, 2 and 5, the second track is skipped. The
        // record is marked at first sight, not after a message, because the loop below can give
        // several messages for one record.
        if (!RailAcceptanceCriteriaExists(number) || !examined.insert(number).second)
        {
            continue;
        }
        const CRailAcceptanceCriteria& criteria = GetRailAcceptanceCriteria(number);
        for (int type = 0; type < CRailAcceptanceCriteria::NUM_TYPES; ++type)
        {
            // Both values must be in use, and equality is accepted. A threshold of 0.005 with a
            // limit of 0.003 is told as 5 mm against 3 mm.
            if (criteria.IsThresholdUsed(type) && criteria.IsLimitUsed(type) &&
                criteria.GetThresholdValue(type) > criteria.GetLimitValue(type))
            {
                const std::string& title = CRailAcceptanceCriteria::CRITERIA_TITLES[static_cast<std::size_t>(type)];
                check.Add(fmt::sprintf("Rail Acceptance Criteria %i (name \"%s\") is referred to by at least one "
                                       "Rail Track. Its %s threshold (%G mm) is greater than its %s limit (%G mm), so no "
                                       "point can reach the threshold's damage category. This is probably not "
                                       "intended.",
                                       number, criteria.GetName(), title, criteria.GetThresholdValue(type) * 1000.0,
                                       title, criteria.GetLimitValue(type) * 1000.0));
                found = true;
            }
        }
    }
    // One code is sent however many of the three passes found something.
    return check.Finish(CHECK_RAIL_TRACK_WARNINGS, found);
}
GROUNDEL_CHECK_SHORT_FORM(RailTrackWarnings)
