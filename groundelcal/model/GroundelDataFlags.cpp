// Show and label flags of whole kinds of elements at once, and whether anything at all is
// shown or labelled.
#include "groundelcal/model/GroundelData.h"

namespace
{

// all: every element passes (false for none); otherwise some element passes. Elements are
// asked in order and the asking stops once the answer is known.
template <class Records, class Test>
bool Group(const Records& records, bool all, Test test)
{
    // An empty collection fails both ways. Without this test the loop would be skipped and
    // all=true would return true, reporting a kind with no elements as wholly shown.
    if (records.empty())
        return false;
    for (const auto& record : records)
    {
        // The first record whose answer differs from all settles the result. With all=true and
        // flags on, off, on, the second record differs and false comes back. With all=false and
        // flags off, on, the second differs and true comes back. If none differs, the answer is
        // all itself.
        if (test(record) != all)
            return !all;
    }
    return all;
}

// Two kinds as one: with all, both must be non-empty and pass whole.
template <class First, class Second, class Test>
bool Group2(const First& first, const Second& second, bool all, Test test)
{
    // Three labelled records in first and an empty second give false with all=true and true with
    // all=false.
    return all ? Group(first, true, test) && Group(second, true, test)
               : Group(first, false, test) || Group(second, false, test);
}

const auto kShown = [](const auto& r) { return r.GetShow(); };
const auto kLabelled = [](const auto& r) { return r.GetLabel(); };

// The list is taken by non-const reference, so the getter passed in must hand out the model's own
// list. A temporary copy would not bind here, and changes to it would be lost.
template <class Collection>
void SetShown(Collection& records, bool b)
{
    for (auto& r : records)
        r.SetShow(b);
}

template <class Collection>
void SetLabelled(Collection& records, bool b)
{
    for (auto& r : records)
        r.SetLabel(b);
}

} // namespace

// One getter and setter pair per kind and flag; the excavation lists are changed through
// their element accessors.
#define GROUNDEL_GROUP_FLAGS(Kind, List)                                                                           \
    bool GroundelData::Get##Kind##Visible(bool all) const { return Group(List(), all, kShown); }                  \
    bool GroundelData::Get##Kind##Labelled(bool all) const { return Group(List(), all, kLabelled); }

// Each line pastes its first argument into two method names and calls its second as the list
// getter. The getters are const, so they read through the const form of that list. A new kind
// needs a line here and matching declarations in the class.
GROUNDEL_GROUP_FLAGS(Tunnels, GetTunnels)
GROUNDEL_GROUP_FLAGS(PolygonalExcavations, GetPolygonalExcavations)
GROUNDEL_GROUP_FLAGS(CircularExcavations, GetCircularExcavations)
GROUNDEL_GROUP_FLAGS(SpecificBuildings, GetSpecificBuildings)
GROUNDEL_GROUP_FLAGS(GenericBuildings, GetGenericBuildings)
GROUNDEL_GROUP_FLAGS(SpecificUtilities, GetSpecificUtilities)
GROUNDEL_GROUP_FLAGS(GenericUtilities, GetGenericUtilities)
GROUNDEL_GROUP_FLAGS(RailTracks, GetRailTracks)
#undef GROUNDEL_GROUP_FLAGS

void GroundelData::SetTunnelsVisible(bool b) { SetShown(GetTunnels(), b); }
void GroundelData::SetTunnelsLabelled(bool b) { SetLabelled(GetTunnels(), b); }
void GroundelData::SetSpecificBuildingsVisible(bool b) { SetShown(GetSpecificBuildings(), b); }
void GroundelData::SetSpecificBuildingsLabelled(bool b) { SetLabelled(GetSpecificBuildings(), b); }
void GroundelData::SetGenericBuildingsVisible(bool b) { SetShown(GetGenericBuildings(), b); }
void GroundelData::SetGenericBuildingsLabelled(bool b) { SetLabelled(GetGenericBuildings(), b); }
void GroundelData::SetSpecificUtilitiesVisible(bool b) { SetShown(GetSpecificUtilities(), b); }
void GroundelData::SetSpecificUtilitiesLabelled(bool b) { SetLabelled(GetSpecificUtilities(), b); }
void GroundelData::SetGenericUtilitiesVisible(bool b) { SetShown(GetGenericUtilities(), b); }
void GroundelData::SetGenericUtilitiesLabelled(bool b) { SetLabelled(GetGenericUtilities(), b); }
void GroundelData::SetRailTracksVisible(bool b) { SetShown(GetRailTracks(), b); }
void GroundelData::SetRailTracksLabelled(bool b) { SetLabelled(GetRailTracks(), b); }

// Excavations are numbered from 1, so the last number is the count itself and an empty list makes
// no pass.
void GroundelData::SetPolygonalExcavationsVisible(bool b)
{
    for (int i = 1; i <= NumPolygonalExcavations(); ++i)
        GetPolygonalExcavation(i).SetShow(b);
}

void GroundelData::SetPolygonalExcavationsLabelled(bool b)
{
    for (int i = 1; i <= NumPolygonalExcavations(); ++i)
        GetPolygonalExcavation(i).SetLabel(b);
}

void GroundelData::SetCircularExcavationsVisible(bool b)
{
    for (int i = 1; i <= NumCircularExcavations(); ++i)
        GetCircularExcavation(i).SetShow(b);
}

void GroundelData::SetCircularExcavationsLabelled(bool b)
{
    for (int i = 1; i <= NumCircularExcavations(); ++i)
        GetCircularExcavation(i).SetLabel(b);
}

// With all=true a model that has excavations of one sort only gets false, even when every one of
// them is labelled. With all=false one labelled excavation of either sort is enough.
bool GroundelData::GetExcavationsLabelled(bool all) const
{
    return Group2(GetPolygonalExcavations(), GetCircularExcavations(), all, kLabelled);
}

// Setting true does not guarantee that GetExcavationsLabelled(true) then returns true, because
// that also needs at least one excavation of each sort. The same holds for the building and
// utility pairs below.
void GroundelData::SetExcavationsLabelled(bool b)
{
    SetPolygonalExcavationsLabelled(b);
    SetCircularExcavationsLabelled(b);
}

bool GroundelData::GetBuildingsLabelled(bool all) const
{
    return Group2(GetSpecificBuildings(), GetGenericBuildings(), all, kLabelled);
}

void GroundelData::SetBuildingsLabelled(bool b)
{
    SetSpecificBuildingsLabelled(b);
    SetGenericBuildingsLabelled(b);
}

bool GroundelData::GetUtilitiesLabelled(bool all) const
{
    return Group2(GetSpecificUtilities(), GetGenericUtilities(), all, kLabelled);
}

void GroundelData::SetUtilitiesLabelled(bool b)
{
    SetSpecificUtilitiesLabelled(b);
    SetGenericUtilitiesLabelled(b);
}

// The test asks for combined damage results and does not read the show flag through GetShow, so
// this getter has no setter beside it.
bool GroundelData::GetSpecificBuildingsWithCombinedSegmentsVisible(bool all) const
{
    return Group(GetSpecificBuildings(), all,
                 [](const CSpecificBuilding& b) { return b.BuildingDamageResultExists(-1, true); });
}

bool GroundelData::GetGenericBuildingsWithCombinedSegmentsVisible(bool all) const
{
    // A building passes as soon as one of its transects has combined segments. One without
    // transects does not pass, so it alone makes the all=true answer false.
    return Group(GetGenericBuildings(), all, [](const CGenericBuilding& b) {
        for (int t = 1; t <= b.NumTransects(); ++t)
        {
            if (b.GetTransect(t).CombinedSegmentsExist(-1, -1))
                return true;
        }
        return false;
    });
}

// Each kind is asked with all=false, so empty kinds add nothing and the first hit ends the chain.
// Background data counts as visible whenever its setting is not 0. A new kind of element must be
// added here by hand, or a model showing only that kind would be taken as blank.
bool GroundelData::GetAnythingVisible() const
{
    return GetDisplacementDataVisible(false) || GetImportedDisplacementsVisible(false) ||
           GetGraphicSettings().GetBackgroundData() != 0 || GetPolylinesVisible(false) || GetTunnelsVisible(false) ||
           GetPolygonalExcavationsVisible(false) || GetCircularExcavationsVisible(false) ||
           GetSpecificBuildingsVisible(false) || GetGenericBuildingsVisible(false) ||
           GetSpecificUtilitiesVisible(false) || GetGenericUtilitiesVisible(false) || GetRailTracksVisible(false);
}

// Works like GetAnythingVisible but over fewer kinds: imported displacements, background data and
// polylines are not asked for labels here.
bool GroundelData::GetAnythingLabelled() const
{
    return GetDisplacementDataLabelled(false) || GetTunnelsLabelled(false) || GetPolygonalExcavationsLabelled(false) ||
           GetCircularExcavationsLabelled(false) || GetSpecificBuildingsLabelled(false) ||
           GetGenericBuildingsLabelled(false) || GetSpecificUtilitiesLabelled(false) ||
           GetGenericUtilitiesLabelled(false) || GetRailTracksLabelled(false);
}
