// The show and label flags of the records, one at a time (0-based indices) and by kind, and
// the imported displacement sets that act in a stage.
#include "groundelcal/model/GroundelData.h"

#include <algorithm>

namespace
{

// Generic lambdas, so one predicate works for every record type that has GetShow or GetLabel. They
// are handed to KindFlag as its `flag`, which keeps the any/all logic in one place for both flags.
constexpr auto kShow = [](const auto& r) { return r.GetShow(); };
constexpr auto kLabel = [](const auto& r) { return r.GetLabel(); };

// The index counts from 0: with 3 records, 0 to 2 are accepted and 3 makes at() throw
// std::out_of_range. A negative index turns into a huge unsigned value in the cast, so it throws
// as well instead of reading before the first record.
template <class T> T& At(std::vector<T>& records, int index)
{
    return records.at(static_cast<std::size_t>(index));
}

// The overload for const vectors, used by the const getters; the bounds check is the same.
template <class T> const T& At(const std::vector<T>& records, int index)
{
    return records.at(static_cast<std::size_t>(index));
}

// False without records; with `all` every record's flag, otherwise any.
template <class T, class Flag> bool KindFlag(const std::vector<T>& records, bool all, Flag flag)
{
    // std::all_of is true on an empty range, so without this test a kind with no records would
    // report that all of them are shown or labelled.
    if (records.empty())
    {
        return false;
    }
    // Both algorithms stop at the first record that settles the answer. Flags {true, false} give
    // true for any and false for all.
    return all ? std::all_of(records.begin(), records.end(), flag)
               : std::any_of(records.begin(), records.end(), flag);
}

// Both kinds: any record of either, or (with `all`) both kinds present and every record.
template <class A, class B, class Flag>
bool BothKindsFlag(const std::vector<A>& a, const std::vector<B>& b, bool all, Flag flag)
{
    if (all)
    {
        // KindFlag is false for an empty kind, so this joins "every record" with "both kinds
        // present"; no separate test of emptiness is needed.
        return KindFlag(a, true, flag) && KindFlag(b, true, flag);
    }
    return KindFlag(a, false, flag) || KindFlag(b, false, flag);
}

// Overwrites the flag of every record. An empty kind has nothing to set, so KindFlag still returns
// false for it after SetShow(records, true).
template <class T> void SetShow(std::vector<T>& records, bool show)
{
    for (T& r : records)
    {
        r.SetShow(show);
    }
}

template <class T> void SetLabel(std::vector<T>& records, bool label)
{
    for (T& r : records)
    {
        r.SetLabel(label);
    }
}

} // namespace

// This and the other accessors by index, down to SetGenericUtilityLabelling, go through At: a bad
// index throws rather than reading as "not shown". Callers that hold 1-based record numbers must
// subtract 1 first.
bool GroundelData::GetRailTrackVisibility(int index) const
{
    return At(GetRailTracks(), index).GetShow();
}
// The flag is changed in the model's own record through the non-const At; no undo entry or redraw
// is requested here.
void GroundelData::SetRailTrackVisibility(int index, bool show)
{
    At(GetRailTracks(), index).SetShow(show);
}
bool GroundelData::GetRailTrackLabelling(int index) const
{
    return At(GetRailTracks(), index).GetLabel();
}
void GroundelData::SetRailTrackLabelling(int index, bool label)
{
    At(GetRailTracks(), index).SetLabel(label);
}
bool GroundelData::GetTunnelVisibility(int index) const
{
    return At(GetTunnels(), index).GetShow();
}
void GroundelData::SetTunnelVisibility(int index, bool show)
{
    At(GetTunnels(), index).SetShow(show);
}
bool GroundelData::GetTunnelLabelling(int index) const
{
    return At(GetTunnels(), index).GetLabel();
}
void GroundelData::SetTunnelLabelling(int index, bool label)
{
    At(GetTunnels(), index).SetLabel(label);
}
bool GroundelData::GetMineVisibility(int index) const
{
    return At(GetMines(), index).GetShow();
}
void GroundelData::SetMineVisibility(int index, bool show)
{
    At(GetMines(), index).SetShow(show);
}
bool GroundelData::GetMineLabelling(int index) const
{
    return At(GetMines(), index).GetLabel();
}
void GroundelData::SetMineLabelling(int index, bool label)
{
    At(GetMines(), index).SetLabel(label);
}
bool GroundelData::GetPolygonalExcavationVisibility(int index) const
{
    return At(GetPolygonalExcavations(), index).GetShow();
}
void GroundelData::SetPolygonalExcavationVisibility(int index, bool show)
{
    // Writes to excavations go through the container member's GetAll, while reads use
    // GetPolygonalExcavations(). Both must give the same records in the same order, or an index
    // would read one record and change another.
    At(m_PolygonalExcavations.GetAll(), index).SetShow(show);
}
bool GroundelData::GetPolygonalExcavationLabelling(int index) const
{
    return At(GetPolygonalExcavations(), index).GetLabel();
}
void GroundelData::SetPolygonalExcavationLabelling(int index, bool label)
{
    At(m_PolygonalExcavations.GetAll(), index).SetLabel(label);
}
bool GroundelData::GetCircularExcavationVisibility(int index) const
{
    return At(GetCircularExcavations(), index).GetShow();
}
void GroundelData::SetCircularExcavationVisibility(int index, bool show)
{
    // Circular excavations are indexed apart from polygonal ones: index 0 here is the first
    // circular record, however many polygonal ones there are.
    At(m_CircularExcavations.GetAll(), index).SetShow(show);
}
bool GroundelData::GetCircularExcavationLabelling(int index) const
{
    return At(GetCircularExcavations(), index).GetLabel();
}
void GroundelData::SetCircularExcavationLabelling(int index, bool label)
{
    At(m_CircularExcavations.GetAll(), index).SetLabel(label);
}
bool GroundelData::GetSpecificBuildingVisibility(int index) const
{
    return At(GetSpecificBuildings(), index).GetShow();
}
void GroundelData::SetSpecificBuildingVisibility(int index, bool show)
{
    At(GetSpecificBuildings(), index).SetShow(show);
}
bool GroundelData::GetSpecificBuildingLabelling(int index) const
{
    return At(GetSpecificBuildings(), index).GetLabel();
}
void GroundelData::SetSpecificBuildingLabelling(int index, bool label)
{
    At(GetSpecificBuildings(), index).SetLabel(label);
}
bool GroundelData::GetGenericBuildingVisibility(int index) const
{
    return At(GetGenericBuildings(), index).GetShow();
}
void GroundelData::SetGenericBuildingVisibility(int index, bool show)
{
    At(GetGenericBuildings(), index).SetShow(show);
}
bool GroundelData::GetGenericBuildingLabelling(int index) const
{
    return At(GetGenericBuildings(), index).GetLabel();
}
void GroundelData::SetGenericBuildingLabelling(int index, bool label)
{
    At(GetGenericBuildings(), index).SetLabel(label);
}
bool GroundelData::GetSpecificUtilityVisibility(int index) const
{
    return At(GetSpecificUtilities(), index).GetShow();
}
void GroundelData::SetSpecificUtilityVisibility(int index, bool show)
{
    At(GetSpecificUtilities(), index).SetShow(show);
}
bool GroundelData::GetSpecificUtilityLabelling(int index) const
{
    return At(GetSpecificUtilities(), index).GetLabel();
}
void GroundelData::SetSpecificUtilityLabelling(int index, bool label)
{
    At(GetSpecificUtilities(), index).SetLabel(label);
}
bool GroundelData::GetGenericUtilityVisibility(int index) const
{
    return At(GetGenericUtilities(), index).GetShow();
}
void GroundelData::SetGenericUtilityVisibility(int index, bool show)
{
    At(GetGenericUtilities(), index).SetShow(show);
}
bool GroundelData::GetGenericUtilityLabelling(int index) const
{
    return At(GetGenericUtilities(), index).GetLabel();
}
void GroundelData::SetGenericUtilityLabelling(int index, bool label)
{
    At(GetGenericUtilities(), index).SetLabel(label);
}

// One shown tunnel is enough, as in GetTunnelsVisible(false). The Are...Visible functions all
// follow this any-record rule.
bool GroundelData::AreTunnelsVisible() const
{
    return KindFlag(GetTunnels(), false, kShow);
}
bool GroundelData::AreMinesVisible() const
{
    return KindFlag(GetMines(), false, kShow);
}
bool GroundelData::ArePolygonalExcavationsVisible() const
{
    return KindFlag(GetPolygonalExcavations(), false, kShow);
}
bool GroundelData::AreCircularExcavationsVisible() const
{
    return KindFlag(GetCircularExcavations(), false, kShow);
}
// True as soon as either kind has a shown record; a kind without records adds nothing to the
// answer.
bool GroundelData::AreExcavationsVisible() const
{
    return ArePolygonalExcavationsVisible() || AreCircularExcavationsVisible();
}
bool GroundelData::AreSpecificBuildingsVisible() const
{
    return KindFlag(GetSpecificBuildings(), false, kShow);
}
bool GroundelData::AreGenericBuildingsVisible() const
{
    return KindFlag(GetGenericBuildings(), false, kShow);
}
bool GroundelData::AreSpecificUtilitiesVisible() const
{
    return KindFlag(GetSpecificUtilities(), false, kShow);
}
bool GroundelData::AreGenericUtilitiesVisible() const
{
    return KindFlag(GetGenericUtilities(), false, kShow);
}
bool GroundelData::AreRailTracksVisible() const
{
    return KindFlag(GetRailTracks(), false, kShow);
}

// The qualified call asks the base model about its own data; without the qualifier the function
// would call itself without end. Each kind held by this class has its own term, so a new kind
// needs one too, or a model showing only that kind would report nothing visible.
bool GroundelData::GetAnythingVisible() const
{
    // Mines are drawn as well, so they count too.
    return SinkelGroundelData::GetAnythingVisible() || AreTunnelsVisible() || AreMinesVisible() ||
           AreExcavationsVisible() || AreSpecificBuildingsVisible() || AreGenericBuildingsVisible() ||
           AreSpecificUtilitiesVisible() || AreGenericUtilitiesVisible() || AreRailTracksVisible();
}

bool GroundelData::GetAnythingLabelled() const
{
    // Passing false asks for at least one labelled record in each group. The show flags are not
    // consulted here.
    return SinkelGroundelData::GetAnythingLabelled() || KindFlag(GetTunnels(), false, kLabel) ||
           KindFlag(GetMines(), false, kLabel) || GetExcavationsLabelled(false) ||
           GetBuildingsLabelled(false) || GetUtilitiesLabelled(false) || GetRailTracksLabelled(false);
}

// Calling this with false and then true tells none, some and all apart: with 1 of 3 tunnels shown
// the answers are true and false, with all 3 shown both are true. Without tunnels both are false.
// The other functions by kind that take `all` work the same way.
bool GroundelData::GetTunnelsVisible(bool all) const
{
    return KindFlag(GetTunnels(), all, kShow);
}
bool GroundelData::GetPolygonalExcavationsVisible(bool all) const
{
    return KindFlag(GetPolygonalExcavations(), all, kShow);
}
bool GroundelData::GetCircularExcavationsVisible(bool all) const
{
    return KindFlag(GetCircularExcavations(), all, kShow);
}
bool GroundelData::GetSpecificBuildingsVisible(bool all) const
{
    return KindFlag(GetSpecificBuildings(), all, kShow);
}
bool GroundelData::GetGenericBuildingsVisible(bool all) const
{
    return KindFlag(GetGenericBuildings(), all, kShow);
}
bool GroundelData::GetSpecificUtilitiesVisible(bool all) const
{
    return KindFlag(GetSpecificUtilities(), all, kShow);
}
bool GroundelData::GetGenericUtilitiesVisible(bool all) const
{
    return KindFlag(GetGenericUtilities(), all, kShow);
}
bool GroundelData::GetRailTracksVisible(bool all) const
{
    return KindFlag(GetRailTracks(), all, kShow);
}
bool GroundelData::GetTunnelsLabelled(bool all) const
{
    return KindFlag(GetTunnels(), all, kLabel);
}
bool GroundelData::GetPolygonalExcavationsLabelled(bool all) const
{
    return KindFlag(GetPolygonalExcavations(), all, kLabel);
}
bool GroundelData::GetCircularExcavationsLabelled(bool all) const
{
    return KindFlag(GetCircularExcavations(), all, kLabel);
}
bool GroundelData::GetSpecificBuildingsLabelled(bool all) const
{
    return KindFlag(GetSpecificBuildings(), all, kLabel);
}
bool GroundelData::GetGenericBuildingsLabelled(bool all) const
{
    return KindFlag(GetGenericBuildings(), all, kLabel);
}
bool GroundelData::GetSpecificUtilitiesLabelled(bool all) const
{
    return KindFlag(GetSpecificUtilities(), all, kLabel);
}
bool GroundelData::GetGenericUtilitiesLabelled(bool all) const
{
    return KindFlag(GetGenericUtilities(), all, kLabel);
}
bool GroundelData::GetRailTracksLabelled(bool all) const
{
    return KindFlag(GetRailTracks(), all, kLabel);
}

// Whether any (every) building holds combined segments, shown or not: the settings and
// commands of combined segments apply to the model's results, not to what is drawn.
bool GroundelData::GetSpecificBuildingsWithCombinedSegmentsVisible(bool all) const
{
    // With `all`, a single building without such a result makes the answer false, and so does a
    // model without specific buildings.
    return KindFlag(GetSpecificBuildings(), all,
                    [](const CSpecificBuilding& b) { return b.BuildingDamageResultExists(-1, true); });
}

bool GroundelData::GetGenericBuildingsWithCombinedSegmentsVisible(bool all) const
{
    return KindFlag(GetGenericBuildings(), all,
                    [](const CGenericBuilding& b)
                    {
                        // Transects are numbered from 1. One transect with combined segments is
                        // enough for its building; a building without transects skips the loop and
                        // counts as having none, which turns the answer false when `all` is set.
                        for (int t = 1; t <= b.NumTransects(); ++t)
                        {
                            if (b.GetTransect(t).CombinedSegmentsExist(-1, -1))
                                return true;
                        }
                        return false;
                    });
}

// With `all`, two labelled polygonal excavations and no circular ones give false, because both
// kinds must be present; without `all` the same model gives true.
bool GroundelData::GetExcavationsLabelled(bool all) const
{
    return BothKindsFlag(GetPolygonalExcavations(), GetCircularExcavations(), all, kLabel);
}
bool GroundelData::GetBuildingsLabelled(bool all) const
{
    return BothKindsFlag(GetSpecificBuildings(), GetGenericBuildings(), all, kLabel);
}
bool GroundelData::GetUtilitiesLabelled(bool all) const
{
    return BothKindsFlag(GetSpecificUtilities(), GetGenericUtilities(), all, kLabel);
}

// Sets all tunnels alike, so choices made one at a time with SetTunnelVisibility are lost; a
// caller that wants them back must save them first.
void GroundelData::SetTunnelsVisible(bool show)
{
    SetShow(GetTunnels(), show);
}
void GroundelData::SetPolygonalExcavationsVisible(bool show)
{
    // Goes through the container member, as the setter by index does.
    SetShow(m_PolygonalExcavations.GetAll(), show);
}
void GroundelData::SetCircularExcavationsVisible(bool show)
{
    SetShow(m_CircularExcavations.GetAll(), show);
}
void GroundelData::SetSpecificBuildingsVisible(bool show)
{
    SetShow(GetSpecificBuildings(), show);
}
void GroundelData::SetGenericBuildingsVisible(bool show)
{
    SetShow(GetGenericBuildings(), show);
}
void GroundelData::SetSpecificUtilitiesVisible(bool show)
{
    SetShow(GetSpecificUtilities(), show);
}
void GroundelData::SetGenericUtilitiesVisible(bool show)
{
    SetShow(GetGenericUtilities(), show);
}
void GroundelData::SetRailTracksVisible(bool show)
{
    SetShow(GetRailTracks(), show);
}
void GroundelData::SetTunnelsLabelled(bool label)
{
    SetLabel(GetTunnels(), label);
}
void GroundelData::SetPolygonalExcavationsLabelled(bool label)
{
    SetLabel(m_PolygonalExcavations.GetAll(), label);
}
void GroundelData::SetCircularExcavationsLabelled(bool label)
{
    SetLabel(m_CircularExcavations.GetAll(), label);
}
void GroundelData::SetSpecificBuildingsLabelled(bool label)
{
    SetLabel(GetSpecificBuildings(), label);
}
void GroundelData::SetGenericBuildingsLabelled(bool label)
{
    SetLabel(GetGenericBuildings(), label);
}
void GroundelData::SetSpecificUtilitiesLabelled(bool label)
{
    SetLabel(GetSpecificUtilities(), label);
}
void GroundelData::SetGenericUtilitiesLabelled(bool label)
{
    SetLabel(GetGenericUtilities(), label);
}
void GroundelData::SetRailTracksLabelled(bool label)
{
    SetLabel(GetRailTracks(), label);
}
void GroundelData::SetExcavationsLabelled(bool label)
{
    SetPolygonalExcavationsLabelled(label);
    SetCircularExcavationsLabelled(label);
}
// After SetBuildingsLabelled(true), GetBuildingsLabelled(true) can still be false: if one of the
// two kinds has no records, there is nothing to label and BothKindsFlag fails on it.
void GroundelData::SetBuildingsLabelled(bool label)
{
    SetSpecificBuildingsLabelled(label);
    SetGenericBuildingsLabelled(label);
}
void GroundelData::SetUtilitiesLabelled(bool label)
{
    SetSpecificUtilitiesLabelled(label);
    SetGenericUtilitiesLabelled(label);
}

// Returns set numbers counted from 1, in ascending order; the list is empty when there are no sets
// or the stage includes none.
std::vector<int> GroundelData::ImportedSetsToInclude(int k) const
{
    std::vector<int> sets;
    const int count = NumImportedDisplacementsSets();
    const int n = NumStageRecords();
    // With 3 stage records, k = 0 and k = 4 are the base cases and take every set; any other k
    // depends on its stage record.
    const bool base = k == 0 || k == n + 1;
    const int record = StageRecordOfIndex(k);
    // Record 0 means that the index has no stage record, so no set acts; leaving here keeps the
    // loop from asking m_Stages for record 0.
    if (!base && record == 0)
    {
        return sets;
    }
    for (int i = 1; i <= count; ++i)
    {
        // `base` is tested first, so m_Stages is not consulted for an index that needs no record.
        // With 3 sets, a stage that includes 1 and 3 gives {1, 3}, while a base case gives {1, 2,
        // 3}.
        if (base || m_Stages.Get(record).GetImportedDisplacementSets().IsIncluded(i))
        {
            sets.push_back(i);
        }
    }
    return sets;
}
