// Rail acceptance criteria and rail tracks: defaults, result store, maxima, damage categories
// and the stored forms.

#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/damage/rail/RailTrack.h"
#include "../support/record_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace record_file;
using Tarvex::Data::Key;

namespace
{
using Criteria = CRailAcceptanceCriteria;

// Marks cant and short twist as valid and leaves the long twist flag as constructed, which the
// validity checks further down rely on. Only some elements of each array are filled, at differing
// indices, so that a stored form that mixes up positions shows.
CRailTrack::SRailResult Point(double chainage, double cant, double shortTwist, double longTwist)
{
    CRailTrack::SRailResult p;
    p.m_dChainage = chainage;
    p.m_bCantValid = true;
    p.m_bTwistValid[0] = true;
    p.m_dCant = cant;
    p.m_dTwistCant[0][0] = cant;
    p.m_dTwistCant[1][1] = -cant;
    p.m_dTwist[0] = shortTwist;
    p.m_dTwist[1] = longTwist;
    p.m_CantPoints[1].SetPoint(chainage, 1.5, -2);
    p.m_CantPoints[1].SetZdisplacement(-0.004);
    p.m_TwistPoints[1][0][1].SetPoint(chainage, -0.75, 3);
    return p;
}

// Compares what Point fills, plus the long twist flag. A member added to Point needs a line here
// too, or a round trip that loses it would still pass.
void ExpectSamePoint(const CRailTrack::SRailResult& a, const CRailTrack::SRailResult& b)
{
    EXPECT_EQ(a.m_dChainage, b.m_dChainage);
    EXPECT_EQ(a.m_bCantValid, b.m_bCantValid);
    EXPECT_EQ(a.m_bTwistValid[0], b.m_bTwistValid[0]);
    EXPECT_EQ(a.m_bTwistValid[1], b.m_bTwistValid[1]);
    EXPECT_EQ(a.m_dCant, b.m_dCant);
    EXPECT_EQ(a.m_dTwistCant[0][0], b.m_dTwistCant[0][0]);
    EXPECT_EQ(a.m_dTwistCant[1][1], b.m_dTwistCant[1][1]);
    EXPECT_EQ(a.m_dTwist[0], b.m_dTwist[0]);
    EXPECT_EQ(a.m_dTwist[1], b.m_dTwist[1]);
    EXPECT_EQ(a.m_CantPoints[1], b.m_CantPoints[1]);
    EXPECT_EQ(a.m_TwistPoints[1][0][1], b.m_TwistPoints[1][0][1]);
}

class RailForms : public ::testing::TestWithParam<int>
{
};
// Runs each RailForms test twice, once for the binary form and once for JSON.
INSTANTIATE_TEST_SUITE_P(Both, RailForms, ::testing::Values(kBinary, kJson), FormName);
} // namespace

TEST(RailAcceptanceCriteria, Defaults)
{
    const Criteria c;
    EXPECT_EQ(c.GetName(), "Rail Acceptance Criteria #");
    // The three arrays are indexed by criteria type: cant, short twist, long twist. Cant is
    // compared directly rather than over a length, hence its base of 0.
    const double thresholds[] = {0.02, 0.01, 0.02};
    const double limits[] = {0.03, 0.015, 0.03};
    const double bases[] = {0, 3.5, 10};
    for (int t = 0; t < Criteria::NUM_TYPES; ++t)
    {
        EXPECT_EQ(c.GetThresholdValue(t), thresholds[t]);
        EXPECT_EQ(c.GetLimitValue(t), limits[t]);
        EXPECT_EQ(c.GetBase(t), bases[t]);
        EXPECT_TRUE(c.IsThresholdUsed(t));
        EXPECT_TRUE(c.IsLimitUsed(t));
    }
    EXPECT_EQ(Criteria::CRITERIA_TITLES[2], "Twist (long base)");
}

TEST_P(RailForms, CriteriaRoundTripLeavesTheCantBaseOut)
{
    Criteria c("Mainline");
    c.SetThresholdValue(Criteria::TWIST_LONG, 0.025);
    c.SetLimitUsed(Criteria::CANT, false);
    c.SetThresholdUsed(Criteria::TWIST_SHORT, false);
    c.SetBase(Criteria::TWIST_SHORT, 3.0);
    // The stored forms leave the cant base out. Setting it to 5 here makes the 0 read back below
    // meaningful, since that can only be the default of the new object.
    c.SetBase(Criteria::CANT, 5.0);
    const Criteria read = RoundTrip(c, GetParam(), 2, WriteOwnEnd());
    EXPECT_EQ(read.GetName(), "Mainline");
    EXPECT_EQ(read.GetThresholdValue(Criteria::TWIST_LONG), 0.025);
    EXPECT_FALSE(read.IsLimitUsed(Criteria::CANT));
    EXPECT_FALSE(read.IsThresholdUsed(Criteria::TWIST_SHORT));
    // This flag was not changed; it shows that switching off the short twist threshold leaves the
    // limit flag beside it alone.
    EXPECT_TRUE(read.IsLimitUsed(Criteria::TWIST_SHORT));
    EXPECT_EQ(read.GetBase(Criteria::TWIST_SHORT), 3.0);
    EXPECT_EQ(read.GetBase(Criteria::CANT), 0.0);
}

TEST(RailAcceptanceCriteria, JsonCarriesTitlesAndReadsPartialArrays)
{
    Criteria c;
    const Bytes bytes = WriteModule(kJson, 2, 1, [&](CDataFile& f, int) { c.Write(f); });
    const std::string text(bytes.begin(), bytes.end());
    // The quotes around the title make the search match a whole JSON string instead of part of a
    // longer one.
    for (const std::string& title : Criteria::CRITERIA_TITLES)
        EXPECT_NE(text.find('"' + title + '"'), std::string::npos) << title;

    // A file whose array holds the cant element only changes the cant values.
    Criteria cantOnly;
    cantOnly.SetThresholdValue(Criteria::CANT, 0.05);
    // Differs from the default of 0.01, so a short twist value that survived the trimming would be
    // read back as 0.5.
    cantOnly.SetThresholdValue(Criteria::TWIST_SHORT, 0.5);
    const Bytes written = WriteModule(kJson, 2, 1, [&](CDataFile& f, int) { cantOnly.Write(f); });
    auto json = nlohmann::ordered_json::parse(written.begin(), written.end());
    // Goes through modules, records and members and cuts each array of three to its first element.
    // Choosing by size keeps member names out of the test, but any other array of three added to
    // the record would be cut as well.
    for (auto& [module, records] : json.items())
        if (records.is_array())
            for (auto& record : records)
                for (auto& [member, value] : record.items())
                    if (value.is_array() && value.size() == 3)
                        value.erase(value.begin() + 1, value.end());
    const std::string trimmed = json.dump();
    Criteria read;
    ReadModule(Bytes(trimmed.begin(), trimmed.end()), kJson, [&](const CDataFile& f, int) { read.Read(f); });
    EXPECT_EQ(read.GetThresholdValue(Criteria::CANT), 0.05);
    // A missing element leaves the value the object already had, here the constructor's 0.01.
    EXPECT_EQ(read.GetThresholdValue(Criteria::TWIST_SHORT), 0.01);
}

TEST(RailAcceptanceCriteria, VersionOneRecordsKeepTheirBases)
{
    // A version 1 record holds threshold, threshold flag, limit and limit flag for each type, but
    // no bases. The bases therefore stay as the constructor set them, 3.5 and 10.
    Criteria read;
    const Bytes bytes = WriteModule(kBinary, 1, 1,
                                    WithEnd(
                                        [](CDataFile& f, int)
                                        {
                                            f.WriteInt(1);
                                            f.WriteString("Old");
                                            for (int t = 0; t < 3; ++t)
                                            {
                                                f.WriteDouble(0.1 * (t + 1));
                                                f.WriteBool(true);
                                                f.WriteDouble(0.2 * (t + 1));
                                                f.WriteBool(false);
                                            }
                                        }));
    ReadModule(bytes, kBinary, [&](const CDataFile& f, int) { read.Read(f); });
    EXPECT_EQ(read.GetName(), "Old");
    // The limit was written as 0.2 * 3, which is not exactly the double 0.6, so the comparison
    // allows for rounding.
    EXPECT_DOUBLE_EQ(read.GetLimitValue(Criteria::TWIST_LONG), 0.6);
    EXPECT_FALSE(read.IsLimitUsed(Criteria::TWIST_LONG));
    EXPECT_EQ(read.GetBase(Criteria::TWIST_SHORT), 3.5);
    EXPECT_EQ(read.GetBase(Criteria::TWIST_LONG), 10.0);
}

TEST(RailTrack, NewTrackHasNoResults)
{
    const CRailTrack track;
    EXPECT_EQ(track.GetName(), "Rail Track #");
    EXPECT_EQ(track.GetSubRailTrackName(), "Sub #");
    EXPECT_EQ(track.GetWidth(), 1.5);
    EXPECT_TRUE(track.GetShow());
    EXPECT_TRUE(track.GetLabel());
    // Stage -1 asks about all stages together.
    EXPECT_FALSE(track.ResultsExist(-1));
    EXPECT_EQ(track.NumResults(0), 0);
    // With no results the search returns its start value, the lowest double, not 0.
    EXPECT_EQ(track.GetMaxResultValue(-1, Criteria::CANT), std::numeric_limits<double>::lowest());
    // That start value must not be taken as a magnitude: its absolute value would lie past every
    // limit and give the worst category to a track without results.
    for (int type = 0; type < Criteria::NUM_TYPES; ++type)
        EXPECT_EQ(track.GetDamageCategory(-1, Criteria(), type), CRailTrack::CATEGORY_0);
    EXPECT_FALSE(CRailTrack::AreRailTracksSelected({}));
}

TEST(RailTrack, ResizeResultsCountsAssessmentPoints)
{
    struct Case
    {
        double start, end, interval;
        int points;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The count is the number of whole intervals plus one: 0 to 10 by 3 gives points at 0, 3, 6
    // and 9, and equal ends give one point. A reversed range, a zero interval, an infinite end or
    // a quotient that overflows, as 1e300 / 1e-300 does, gives none.
    for (const Case c : {Case{0, 10, 3, 4}, Case{5, 5, 3, 1}, Case{10, 0, 3, 0}, Case{0, 10, 0, 0},
                         Case{0, 0, 0, 0}, Case{0, inf, 1, 0}, Case{0, 1e300, 1e-300, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " by " << c.interval);
        CRailTrack track;
        track.SetPolylineStart(c.start);
        track.SetPolylineEnd(c.end);
        track.SetAssessmentInterval(c.interval);
        track.ResizeResults(3);
        // All three stages must exist even when they get no points.
        ASSERT_EQ(track.GetResults().size(), 3u);
        EXPECT_EQ(track.NumResults(2), c.points);
    }
}

TEST(RailTrack, ResultStoreEditing)
{
    CRailTrack track;
    // Setting stage 2 on an empty track also creates stages 0 and 1, both without points.
    track.SetResults(2, {Point(0, 0, 0, 0), Point(3, 0, 0, 0), Point(6, 0, 0, 0), Point(9, 0, 0, 0)});
    EXPECT_EQ(track.GetResults().size(), 3u);
    EXPECT_TRUE(track.ResultsExist(-1));
    EXPECT_FALSE(track.ResultsExist(1));
    // Points count from 1, so four points make 4 the last valid index and 0 an invalid one.
    EXPECT_TRUE(track.ResultExists(2, 4));
    EXPECT_FALSE(track.ResultExists(2, 5));
    EXPECT_FALSE(track.ResultExists(2, 0));

    // A last index of -1 deletes the given point alone. The point at chainage 3 goes and the one
    // at 6 takes its place.
    track.DeleteResult(2, 2, -1);
    ASSERT_EQ(track.NumResults(2), 3);
    EXPECT_EQ(track.GetResult(2, 2).m_dChainage, 6);
    // A last index past the end is cut to the end, so points 2 and 3 go and point 1 stays.
    track.DeleteResult(2, 2, 99);
    EXPECT_EQ(track.NumResults(2), 1);
    track.DeleteResult(2, 1, 0); // last before first: nothing
    EXPECT_EQ(track.NumResults(2), 1);

    // Writing point 3 into an empty stage fills positions 1 and 2 with default points, whose
    // chainage is 0.
    track.SetResult(0, 3, Point(7, 0, 0, 0));
    EXPECT_EQ(track.NumResults(0), 3);
    EXPECT_EQ(track.GetResult(0, 1).m_dChainage, 0);
    // Deleting one stage empties it but keeps its entry, so stage numbers do not shift. With -1
    // the entries themselves go.
    track.DeleteResults(2);
    EXPECT_EQ(track.GetResults().size(), 3u);
    EXPECT_EQ(track.NumResults(2), 0);
    track.DeleteResults(-1);
    EXPECT_TRUE(track.GetResults().empty());
}

TEST(RailTrack, DamageCategoriesAtAndAroundTheLevels)
{
    struct Case
    {
        const char* what;
        int type;
        double value;     // largest |cant| or |twist| of stage 1
        bool thresholdOn; // of the criteria type
        int category;
    };
    // Default criteria: cant 0.02 / 0.03, short twist 0.01 / 0.015 over 3.5 m, long twist
    // 0.02 / 0.03 over 10 m; comparisons are strict and on absolute values.
    const Case cases[] = {
        {"cant below threshold", Criteria::CANT, 0.0199, true, 0},
        {"cant at threshold", Criteria::CANT, 0.02, true, 0},
        {"cant past threshold", Criteria::CANT, 0.0201, true, 1},
        {"cant at limit", Criteria::CANT, 0.03, true, 1},
        {"cant past limit", Criteria::CANT, 0.0301, true, 2},
        {"negative cant past limit", Criteria::CANT, -0.04, true, 2},
        {"limit without threshold", Criteria::CANT, 0.04, false, 2},
        {"short twist 0.0105 over the base", Criteria::TWIST_SHORT, 0.003, true, 1},
        {"short twist without threshold", Criteria::TWIST_SHORT, 0.003, false, 0},
        {"short twist past limit", Criteria::TWIST_SHORT, -0.005, true, 2},
        {"long twist at threshold", Criteria::TWIST_LONG, 0.002, true, 0},
        {"long twist past limit", Criteria::TWIST_LONG, 0.0031, true, 2},
    };
    // Twist is multiplied by its base before it is compared. Short twist 0.003 gives 0.003 * 3.5 =
    // 0.0105, past the threshold of 0.01 but under the limit of 0.015; -0.005 gives a magnitude of
    // 0.0175, past both. The limit is tested on its own, so cant 0.04 is category 2 even with the
    // threshold off, whereas short twist 0.003 drops to 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Criteria criteria;
        criteria.SetThresholdUsed(c.type, c.thresholdOn);
        CRailTrack track;
        const double v = c.value;
        // The first point holds small values for all types, and the second holds the tested value
        // for its own type and 0 for the others. The worst point is thus not the first, and a
        // mix-up of types would change the category.
        track.SetResults(1, {Point(0, 0.001, 0.0005, 0.0005), Point(3, c.type == Criteria::CANT ? v : 0,
                                                                    c.type == Criteria::TWIST_SHORT ? v : 0,
                                                                    c.type == Criteria::TWIST_LONG ? v : 0)});
        // A worse value in another stage does not count for stage 1.
        track.SetResults(2, {Point(0, 1, 1, 1)});
        EXPECT_EQ(track.GetDamageCategory(1, criteria, c.type), c.category);
        // The maximum is the absolute value without the base: short twist -0.005 gives 0.005 here,
        // not 0.0175.
        EXPECT_DOUBLE_EQ(track.GetMaxResultValue(1, c.type),
                         std::max(std::abs(v), c.type == 0 ? 0.001 : 0.0005));
    }
    CRailTrack track;
    track.SetResults(0, {Point(0, 0.5, 0, 0)});
    Criteria limitHalf;
    limitHalf.SetLimitValue(Criteria::CANT, 0.5);
    // With the threshold on, a cant of 0.5 would be category 1. Switching it off leaves the limit
    // alone to decide, and a value equal to the limit does not pass it.
    limitHalf.SetThresholdUsed(Criteria::CANT, false);
    EXPECT_EQ(track.GetDamageCategory(0, limitHalf, Criteria::CANT), CRailTrack::CATEGORY_0);
    // Validity follows the flags, not the values: short twist is 0 here but flagged valid. An
    // unknown type such as 7 gives false.
    EXPECT_TRUE(track.AnyValidResults(0, Criteria::TWIST_SHORT));
    EXPECT_FALSE(track.AnyValidResults(0, Criteria::TWIST_LONG));
    EXPECT_FALSE(track.AnyValidResults(0, 7));
}

TEST_P(RailForms, TrackRoundTripKeepsSettingsAndEveryStage)
{
    CRailTrack track("Up fast");
    track.SetSubRailTrackName("Platform 2");
    track.SetCriteria(3);
    track.SetPolyline(2);
    track.SetPolylineStart(1.25);
    track.SetPolylineEnd(40);
    // Differs from the default width of 1.5, so a width that was not stored would show; the label
    // is switched off for the same reason.
    track.SetWidth(1.435);
    track.SetAssessmentInterval(2);
    track.SetSurfaceType(Tarvex::Data::CDisplacementData::SubSurface);
    track.SetLabel(false);
    track.SetResults(0, {Point(0, 0.001, 0.002, 0.003), Point(2, -0.004, 0.005, -0.006)});
    track.SetResults(2, {Point(4, 0.007, 0, 0)}); // stage 1 stays empty

    const CRailTrack read = RoundTrip(track, GetParam(), 2, WriteOwnEnd());
    EXPECT_EQ(read.GetName(), "Up fast");
    EXPECT_EQ(read.GetSubRailTrackName(), "Platform 2");
    EXPECT_EQ(read.GetCriteria(), 3);
    EXPECT_EQ(read.GetPolyline(), 2);
    EXPECT_EQ(read.GetPolylineStart(), 1.25);
    EXPECT_EQ(read.GetPolylineEnd(), 40);
    EXPECT_EQ(read.GetWidth(), 1.435);
    EXPECT_EQ(read.GetAssessmentInterval(), 2);
    EXPECT_EQ(read.GetSurfaceType(), Tarvex::Data::CDisplacementData::SubSurface);
    EXPECT_FALSE(read.GetLabel());
    ASSERT_EQ(read.GetResults().size(), 3u);
    ASSERT_EQ(read.NumResults(0), 2);
    // The empty stage in the middle must be stored too, or the results of stage 2 would come back
    // as stage 1.
    EXPECT_EQ(read.NumResults(1), 0);
    ASSERT_EQ(read.NumResults(2), 1);
    // Point 2 is the one with negative cant and long twist, so signs are checked as well.
    ExpectSamePoint(read.GetResult(0, 2), track.GetResult(0, 2));
    ExpectSamePoint(read.GetResult(2, 1), track.GetResult(2, 1));
}

TEST(RailTrack, JsonReadAppendsStagesToThoseHeld)
{
    CRailTrack written;
    written.SetResults(0, {Point(1, 0, 0, 0)});
    CRailTrack into;
    // Creates stages 0 and 1 in the target, so the one stage that is read is appended as stage 2.
    // A track that should end up equal to the stored one must therefore be empty before a JSON
    // read.
    into.SetResults(1, {Point(5, 0, 0, 0)});
    const Bytes bytes = WriteModule(kJson, 1, 1, [&](CDataFile& f, int) { written.Write(f); });
    ReadModule(bytes, kJson, [&](const CDataFile& f, int) { into.Read(f); });
    ASSERT_EQ(into.GetResults().size(), 3u);
    EXPECT_EQ(into.GetResult(2, 1).m_dChainage, 1);
}

TEST(RailTrack, HostileCountsFailCleanly)
{
    // A stage count far beyond the bytes of the file must not size anything.
    const Bytes hostile = WriteModule(kBinary, 1, 1,
                                      WithEnd(
                                          [](CDataFile& f, int)
                                          {
                                              // The version comes first, then the two names and
                                              // the settings, so the reader gets through valid
                                              // fields before it meets the stage count.
                                              f.WriteInt(1);
                                              f.WriteString("Track");
                                              f.WriteString("Sub");
                                              f.WriteInt(1);
                                              f.WriteInt(1);
                                              for (int i = 0; i < 4; ++i)
                                                  f.WriteDouble(1);
                                              f.WriteBool(true);
                                              f.WriteBool(true);
                                              f.WriteInt(0);
                                              f.WriteInt(std::numeric_limits<int>::max());
                                          }));
    CRailTrack read;
    EXPECT_THROW(ReadModule(hostile, kBinary, [&](const CDataFile& f, int) { read.Read(f); }),
                 Tarvex::FileIO::CDataFileException);
    // The exception must leave no stage behind, not even empty ones created before the read
    // failed.
    EXPECT_TRUE(read.GetResults().empty());
}
