// The model keeps references by number right when rows that records refer to are deleted or
// inserted: displacement lines and polylines, plan polylines, stages, strain sets, utility
// dimensions and criteria, rail criteria.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"

#include <algorithm>

using GroundelModel::EraseReferrers;
using GroundelModel::FindReferrer;
using GroundelModel::FirstReferrerOf;
using GroundelModel::LowerReferences;
using GroundelModel::RaiseReferences;
using GroundelModel::Reference;
using GroundelModel::RowRange;

namespace
{

// Condition for kUtilityDisplacementPolyline. A polyline number held by a utility with another
// type of displacement data must not count as a reference.
bool OnDisplacementPolyline(const CSpecificUtility& u)
{
    return u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE;
}

// A Reference joins the getter and setter of one numbered link, so the same helpers can find,
// raise or lower it for different record types.
const Reference<CSpecificBuilding> kBuildingLine{[](const CSpecificBuilding& b) { return b.GetLine(); },
                                                 [](CSpecificBuilding& b, int n) { b.SetLine(n); }};

// The OnLine condition limits this link to the utilities it accepts. The building link above has
// no condition, so the line number of every specific building counts.
const Reference<CSpecificUtility> kUtilityLine{[](const CSpecificUtility& u)
                                               { return u.GetDisplacementLine(); },
                                               [](CSpecificUtility& u, int n) { u.SetLine(n); }, GroundelModel::OnLine};

// Displacement lines and displacement polylines are numbered separately. Without the condition, a
// change to the polyline rows could alter utilities that take their data from elsewhere.
const Reference<CSpecificUtility> kUtilityDisplacementPolyline{
    [](const CSpecificUtility& u) { return u.GetDisplacementPolyline(); },
    [](CSpecificUtility& u, int n) { u.SetDisplacementPolyline(n); }, OnDisplacementPolyline};

// A template, because generic buildings, generic utilities and rail tracks reach their plan
// polyline through the same getter and setter names.
template <class T> Reference<T> PolylineOf()
{
    return {[](const T& r) { return r.GetPolyline(); }, [](T& r, int n) { r.SetPolyline(n); }};
}

// The set number sits inside the damage properties. The setter changes it through the non-const
// getter, which therefore has to give access to the building's own properties.
const Reference<CSpecificBuilding> kSpecificBuildingStrains{
    [](const CSpecificBuilding& b) { return b.GetBuildingDamageProperties().GetDamageCategoryStrains(); },
    [](CSpecificBuilding& b, int n) { b.GetBuildingDamageProperties().SetDamageCategoryStrains(n); }};

const Reference<CGenericBuilding> kGenericBuildingStrains{
    [](const CGenericBuilding& b) { return b.GetBuildingDamageProperties().GetDamageCategoryStrains(); },
    [](CGenericBuilding& b, int n)
    {
        // The changed copy is handed back whole, so the building's other damage properties keep
        // their values.
        CBuildingDamageProperties properties = b.GetBuildingDamageProperties();
        properties.SetDamageCategoryStrains(n);
        b.SetBuildingDamageProperties(std::move(properties));
    }};

template <class T> Reference<T> DimensionOf()
{
    return {[](const T& u) { return u.GetDimension(); }, [](T& u, int n) { u.SetDimension(n); }};
}

// Serves two separate tables. For utilities the number means a utility criteria record, for rail
// tracks a rail criteria record, so renumbering one table must not touch records that use the
// other.
template <class T> Reference<T> CriteriaOf()
{
    return {[](const T& r) { return r.GetCriteria(); }, [](T& r, int n) { r.SetCriteria(n); }};
}

} // namespace

// ---- displacement lines

bool GroundelData::AnyBuildingOnAnyOfTheLines(int& building, int& line, int first, int last) const
{
    // The range is cut to the displacement lines that exist, so `last` may lie beyond the end.
    const RowRange rows = RowRange(first, last).ClippedTo(NumDisplacementLines(false));
    return FindReferrer(GetSpecificBuildings(), kBuildingLine, rows, building, line);
}

bool GroundelData::AnyUtilityOnAnyOfTheLines(int& utility, int& line, int first, int last) const
{
    const RowRange rows = RowRange(first, last).ClippedTo(NumDisplacementLines(false));
    return FindReferrer(GetSpecificUtilities(), kUtilityLine, rows, utility, line);
}

// Renumbers specific buildings only. Do not combine it with
// AdjustLineIndicesOfBuildingsAndUtilities for the same deletion, or the buildings are lowered
// twice.
void GroundelData::AdjustLineIndicesOfBuildings(int first, int last)
{
    LowerReferences(GetSpecificBuildings(), kBuildingLine, RowRange(first, last));
}

void GroundelData::AdjustLineIndicesOfBuildingsAndUtilities(int first, int last)
{
    LowerReferences(GetSpecificBuildings(), kBuildingLine, RowRange(first, last));
    LowerReferences(GetSpecificUtilities(), kUtilityLine, RowRange(first, last));
}

void GroundelData::AdjustLineIndicesOfBuildingsAndUtilities(std::vector<int>& buildings,
                                                            std::vector<int>& utilities, int first, int last)
{
    const RowRange rows = RowRange(first, last).ClippedTo(NumDisplacementLines(false));
    LowerReferences(GetSpecificBuildings(), kBuildingLine, rows, &buildings);
    LowerReferences(GetSpecificUtilities(), kUtilityLine, rows, &utilities);
}

// Removes the buildings, not just their links. Building numbers obtained earlier may no longer fit
// afterwards.
void GroundelData::DeleteBuildings_DispLines(int first, int last)
{
    EraseReferrers(GetSpecificBuildings(), kBuildingLine,
                   RowRange(first, last).ClippedTo(NumDisplacementLines(false)));
}

void GroundelData::DeleteUtilities_DispLines(int first, int last)
{
    // A utility that fails the condition of kUtilityLine is kept, even if its stored line number
    // lies in the range.
    EraseReferrers(GetSpecificUtilities(), kUtilityLine, RowRange(first, last));
}

int GroundelData::IsBuildingThereOnDispLine(int line) const
{
    // No range and no output arguments: the answer for a single line is passed on just as
    // FirstReferrerOf gives it.
    return FirstReferrerOf(GetSpecificBuildings(), kBuildingLine, line);
}

int GroundelData::IsUtilityThereOnDispLine(int line) const
{
    return FirstReferrerOf(GetSpecificUtilities(), kUtilityLine, line);
}

// Takes the first new row and a count, not a last row. Buildings and utilities point into the same
// table of lines, so both must be raised.
void GroundelData::AdjustLineIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetSpecificBuildings(), kBuildingLine, first, count);
    RaiseReferences(GetSpecificUtilities(), kUtilityLine, first, count);
}

// ---- displacement polylines

bool GroundelData::AnyUtilityOnAnyOfTheDisplacementPolylines(int& utility, int& polyline, int first,
                                                             int last) const
{
    // A utility on a displacement line of the same number is passed over, thanks to the condition
    // in the reference.
    return FindReferrer(GetSpecificUtilities(), kUtilityDisplacementPolyline, RowRange(first, last), utility,
                        polyline);
}

// Only specific utilities are renumbered, as the building links defined above lead to displacement
// lines and not to displacement polylines.
void GroundelData::AdjustDisplacementPolylineIndicesOfUtilities(int first, int last)
{
    LowerReferences(GetSpecificUtilities(), kUtilityDisplacementPolyline, RowRange(first, last));
}

void GroundelData::AdjustDisplacementPolylineIndicesOfUtilities(std::vector<int>& utilities, int first,
                                                                int last)
{
    LowerReferences(GetSpecificUtilities(), kUtilityDisplacementPolyline, RowRange(first, last), &utilities);
}

// Inserting 2 rows before row 4 is passed as 4 and 2.
void GroundelData::AdjustDisplacementPolylineIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetSpecificUtilities(), kUtilityDisplacementPolyline, first, count);
}

// ---- plan polylines

bool GroundelData::AnyGenericBuildingOnAnyOfThePolylines(int& building, int& polyline, int first,
                                                         int last) const
{
    return FindReferrer(GetGenericBuildings(), PolylineOf<CGenericBuilding>(), RowRange(first, last),
                        building, polyline);
}

bool GroundelData::AnyGenericUtilityOnAnyOfThePolylines(int& utility, int& polyline, int first,
                                                        int last) const
{
    return FindReferrer(GetGenericUtilities(), PolylineOf<CGenericUtility>(), RowRange(first, last), utility,
                        polyline);
}

// Rail tracks share the plan polylines with generic buildings and generic utilities, so finding
// out whether a polyline is in use takes this query as well as the two above.
bool GroundelData::AnyRailTrackOnAnyOfThePolylines(int& track, int& polyline, int first, int last) const
{
    return FindReferrer(GetRailTracks(), PolylineOf<CRailTrack>(), RowRange(first, last), track, polyline);
}

// Rail tracks are renumbered too, although the name does not say so. Displacement polylines are
// not, and need AdjustPolylineIndicesOfDisplacementPolylines.
void GroundelData::AdjustPolylineIndicesOfGenericBuildingsAndUtilities(int first, int last)
{
    const RowRange rows(first, last);
    LowerReferences(GetGenericBuildings(), PolylineOf<CGenericBuilding>(), rows);
    LowerReferences(GetGenericUtilities(), PolylineOf<CGenericUtility>(), rows);
    LowerReferences(GetRailTracks(), PolylineOf<CRailTrack>(), rows);
}

// There is one list for each record type, because the same number can stand for a building, a
// utility and a track.
void GroundelData::AdjustPolylineIndicesOfGenericBuildingsAndUtilities(std::vector<int>& buildings,
                                                                       std::vector<int>& utilities,
                                                                       std::vector<int>& railTracks,
                                                                       int first, int last)
{
    const RowRange rows(first, last);
    LowerReferences(GetGenericBuildings(), PolylineOf<CGenericBuilding>(), rows, &buildings);
    LowerReferences(GetGenericUtilities(), PolylineOf<CGenericUtility>(), rows, &utilities);
    LowerReferences(GetRailTracks(), PolylineOf<CRailTrack>(), rows, &railTracks);
}

// Covers all four kinds of record that follow plan polylines, using one range for all. The two
// methods it calls must not be called again for the same deletion.
void GroundelData::AdjustPolylineIndices(std::vector<int>& buildings, std::vector<int>& utilities,
                                         std::vector<int>& railTracks,
                                         std::vector<int>& displacementPolylines, int first, int last)
{
    AdjustPolylineIndicesOfGenericBuildingsAndUtilities(buildings, utilities, railTracks, first, last);
    AdjustPolylineIndicesOfDisplacementPolylines(displacementPolylines, first, last);
}

// Erases without renumbering. Buildings on later polylines keep their old numbers until an Adjust
// method lowers them.
void GroundelData::DeleteGenericBuildings_Polylines(int first, int last)
{
    EraseReferrers(GetGenericBuildings(), PolylineOf<CGenericBuilding>(), RowRange(first, last));
}

void GroundelData::DeleteGenericUtilities_Polylines(int first, int last)
{
    EraseReferrers(GetGenericUtilities(), PolylineOf<CGenericUtility>(), RowRange(first, last));
}

// A track's start and end are distances along its polyline, so they mean nothing once that
// polyline is gone.
void GroundelData::DeleteRailTracks_Polylines(int first, int last)
{
    EraseReferrers(GetRailTracks(), PolylineOf<CRailTrack>(), RowRange(first, last));
}

int GroundelData::IsGenericBuildingThereOnPolyline(int polyline) const
{
    return FirstReferrerOf(GetGenericBuildings(), PolylineOf<CGenericBuilding>(), polyline);
}

int GroundelData::IsGenericUtilityThereOnPolyline(int polyline) const
{
    return FirstReferrerOf(GetGenericUtilities(), PolylineOf<CGenericUtility>(), polyline);
}

int GroundelData::IsRailTrackThereOnPolyline(int polyline) const
{
    return FirstReferrerOf(GetRailTracks(), PolylineOf<CRailTrack>(), polyline);
}

// Raises the same four kinds of record that AdjustPolylineIndices lowers. Leaving one out would
// make it point to a different polyline after the insertion.
void GroundelData::AdjustPolylineIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetGenericBuildings(), PolylineOf<CGenericBuilding>(), first, count);
    RaiseReferences(GetGenericUtilities(), PolylineOf<CGenericUtility>(), first, count);
    RaiseReferences(GetRailTracks(), PolylineOf<CRailTrack>(), first, count);
    // Displacement polylines have no Reference here, so their links are raised by hand. With 2
    // rows inserted at 3, a link to 3 becomes 5 and a link to 2 stays. A count of zero or less
    // skips the loop.
    for (int i = 1; count > 0 && i <= NumDisplacementPolylines(false); ++i)
    {
        Tarvex::Data::CDisplacementPolyline& p = GetDisplacementPolyline(i);
        if (p.GetPolyline() >= first)
        {
            p.SetPolyline(p.GetPolyline() + count);
        }
    }
}

// ---- stages

bool GroundelData::AnyStagePropertiesForStages(int& property, int& stage, int first, int last) const
{
    // Properties and stages are searched from 1, so 0 in both outputs means that nothing was
    // found.
    property = 0;
    stage = 0;
    // With Smoothing() on, stage numbers run up to twice the number of records: 3 records allow 1
    // to 6. The part of the range beyond that is not searched.
    const int highest = Smoothing() ? 2 * NumStageRecords() : NumStageRecords();
    // Stages form the outer loop, so the lowest stage wins and not the lowest property. If
    // property 1 is for stage 4 and property 2 for stage 3, the range 3 to 4 gives property 2.
    for (int a = first; a <= last && a <= highest; ++a)
    {
        for (int i = 1; i <= NumStageProperties(); ++i)
        {
            if (GetStageProperty(i).GetStage() == a)
            {
                property = i;
                stage = a;
                return true;
            }
        }
    }
    return false;
}

// `deleted` picks between the two directions: true for stages that were removed, false for stages
// that were inserted. The range holds the numbers of those stages in both cases.
void GroundelData::AdjustStageIndicesOfStageProperties(bool deleted, int first, int last)
{
    // An empty range must not reach RaiseReferences below, where its size is used as the number of
    // inserted rows.
    if (last < first)
    {
        return;
    }
    const RowRange rows(first, last);
    const Reference<CStageProperty> stageOf{[](const CStageProperty& p) { return p.GetStage(); },
                                            [](CStageProperty& p, int s) { p.SetStage(s); }};
    if (deleted)
    {
        // Erasing has to come before lowering. When stages 3 and 4 go, a property of stage 5 is
        // lowered to 3, and erasing afterwards would remove it as well.
        EraseReferrers(GetStageProperties(), stageOf, rows);
        LowerReferences(GetStageProperties(), stageOf, rows);
    }
    else
    {
        // The range is turned into a start and a count: inserted stages 3 to 5 raise later
        // references by 3.
        RaiseReferences(GetStageProperties(), stageOf, rows.first, rows.Size());
    }
}

// ---- damage-category strain sets

bool GroundelData::AnySpecificBuildingRefersToDamageCategoryStrains(int& building, int& set, int first,
                                                                    int last) const
{
    // Finds specific buildings only. Generic buildings choose from the same strain sets and have
    // their own query below.
    return FindReferrer(GetSpecificBuildings(), kSpecificBuildingStrains, RowRange(first, last), building,
                        set);
}

bool GroundelData::AnyGenericBuildingRefersToDamageCategoryStrains(int& building, int& set, int first,
                                                                   int last) const
{
    return FindReferrer(GetGenericBuildings(), kGenericBuildingStrains, RowRange(first, last), building, set);
}

// Both building types must be lowered together, otherwise one of them would point to a different
// strain set after the deletion.
void GroundelData::AdjustDamageCategoryStrainsIndicesOfBuildings(int first, int last)
{
    LowerReferences(GetSpecificBuildings(), kSpecificBuildingStrains, RowRange(first, last));
    LowerReferences(GetGenericBuildings(), kGenericBuildingStrains, RowRange(first, last));
}

void GroundelData::AdjustDamageCategoryStrainsIndicesOfBuildings(std::vector<int>& specific,
                                                                 std::vector<int>& generic, int first,
                                                                 int last)
{
    // Specific and generic buildings are numbered separately, so each kind gets its own list.
    LowerReferences(GetSpecificBuildings(), kSpecificBuildingStrains, RowRange(first, last), &specific);
    LowerReferences(GetGenericBuildings(), kGenericBuildingStrains, RowRange(first, last), &generic);
}

// Raises both building types by the number of new sets. As with lowering, a second call for the
// same insertion would move the links too far.
void GroundelData::AdjustDamageCategoryStrainsIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetSpecificBuildings(), kSpecificBuildingStrains, first, count);
    RaiseReferences(GetGenericBuildings(), kGenericBuildingStrains, first, count);
}

// ---- utility dimensions

bool GroundelData::AnyUtilityRefersToDimension(int& utility, int& dimension, int first, int last) const
{
    return FindReferrer(GetSpecificUtilities(), DimensionOf<CSpecificUtility>(), RowRange(first, last),
                        utility, dimension);
}

bool GroundelData::AnyGenericUtilityRefersToDimension(int& utility, int& dimension, int first, int last) const
{
    // DimensionOf carries no condition, so every generic utility in the model is considered.
    return FindReferrer(GetGenericUtilities(), DimensionOf<CGenericUtility>(), RowRange(first, last), utility,
                        dimension);
}

// Specific and generic utilities take their dimensions from one table, so one range applies to
// both.
void GroundelData::AdjustDimensionIndicesOfSpecificAndGenericUtilities(int first, int last)
{
    LowerReferences(GetSpecificUtilities(), DimensionOf<CSpecificUtility>(), RowRange(first, last));
    LowerReferences(GetGenericUtilities(), DimensionOf<CGenericUtility>(), RowRange(first, last));
}

void GroundelData::AdjustDimensionIndicesOfSpecificAndGenericUtilities(std::vector<int>& specific,
                                                                       std::vector<int>& generic, int first,
                                                                       int last)
{
    LowerReferences(GetSpecificUtilities(), DimensionOf<CSpecificUtility>(), RowRange(first, last),
                    &specific);
    LowerReferences(GetGenericUtilities(), DimensionOf<CGenericUtility>(), RowRange(first, last), &generic);
}

// Looks at specific utilities only. For generic ones, use AnyGenericUtilityRefersToDimension with
// the same number as first and last.
int GroundelData::IsUtilityReferringToDimension(int dimension) const
{
    return FirstReferrerOf(GetSpecificUtilities(), DimensionOf<CSpecificUtility>(), dimension);
}

// Erases from two separate lists, so the order of the two calls does not matter. Utilities with
// later dimensions still need their numbers lowered afterwards.
void GroundelData::DeleteUtilities_Dimensions(int first, int last)
{
    EraseReferrers(GetSpecificUtilities(), DimensionOf<CSpecificUtility>(), RowRange(first, last));
    EraseReferrers(GetGenericUtilities(), DimensionOf<CGenericUtility>(), RowRange(first, last));
}

void GroundelData::AdjustDimensionIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetSpecificUtilities(), DimensionOf<CSpecificUtility>(), first, count);
    RaiseReferences(GetGenericUtilities(), DimensionOf<CGenericUtility>(), first, count);
}

// ---- utility acceptance criteria

bool GroundelData::AnySpecificUtilityRefersToCriteria(int& utility, int& criteria, int first, int last) const
{
    // The numbers here belong to the utility criteria table, which is separate from the rail
    // criteria further down.
    return FindReferrer(GetSpecificUtilities(), CriteriaOf<CSpecificUtility>(), RowRange(first, last),
                        utility, criteria);
}

bool GroundelData::AnyGenericUtilityRefersToCriteria(int& utility, int& criteria, int first, int last) const
{
    return FindReferrer(GetGenericUtilities(), CriteriaOf<CGenericUtility>(), RowRange(first, last), utility,
                        criteria);
}

// Rail tracks are left out on purpose of the table: their CriteriaOf number refers to rail
// criteria and is lowered by AdjustCriteriaIndicesOfRailTracks.
void GroundelData::AdjustCriteriaIndicesOfSpecificAndGenericUtilities(int first, int last)
{
    LowerReferences(GetSpecificUtilities(), CriteriaOf<CSpecificUtility>(), RowRange(first, last));
    LowerReferences(GetGenericUtilities(), CriteriaOf<CGenericUtility>(), RowRange(first, last));
}

void GroundelData::AdjustCriteriaIndicesOfSpecificAndGenericUtilities(std::vector<int>& specific,
                                                                      std::vector<int>& generic, int first,
                                                                      int last)
{
    LowerReferences(GetSpecificUtilities(), CriteriaOf<CSpecificUtility>(), RowRange(first, last), &specific);
    LowerReferences(GetGenericUtilities(), CriteriaOf<CGenericUtility>(), RowRange(first, last), &generic);
}

// Answers for specific utilities only, so a criteria record used just by generic utilities is not
// noticed here.
int GroundelData::IsUtilityReferringToCriteria(int criteria) const
{
    return FirstReferrerOf(GetSpecificUtilities(), CriteriaOf<CSpecificUtility>(), criteria);
}

// Removes whole utilities of both kinds, not just their link to the criteria.
void GroundelData::DeleteUtilities_Criteria(int first, int last)
{
    EraseReferrers(GetSpecificUtilities(), CriteriaOf<CSpecificUtility>(), RowRange(first, last));
    EraseReferrers(GetGenericUtilities(), CriteriaOf<CGenericUtility>(), RowRange(first, last));
}

// `first` and `count` describe rows inserted into the utility criteria table, and must not be used
// for rail criteria rows.
void GroundelData::AdjustCriteriaIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetSpecificUtilities(), CriteriaOf<CSpecificUtility>(), first, count);
    RaiseReferences(GetGenericUtilities(), CriteriaOf<CGenericUtility>(), first, count);
}

// ---- rail acceptance criteria

bool GroundelData::AnyRailTrackRefersToCriteria(int& track, int& criteria, int first, int last) const
{
    return FindReferrer(GetRailTracks(), CriteriaOf<CRailTrack>(), RowRange(first, last), track, criteria);
}

// Rail tracks are the only records renumbered for rail criteria, so one call is enough.
void GroundelData::AdjustCriteriaIndicesOfRailTracks(int first, int last)
{
    LowerReferences(GetRailTracks(), CriteriaOf<CRailTrack>(), RowRange(first, last));
}

void GroundelData::AdjustCriteriaIndicesOfRailTracks(std::vector<int>& tracks, int first, int last)
{
    LowerReferences(GetRailTracks(), CriteriaOf<CRailTrack>(), RowRange(first, last), &tracks);
}

// Rail counterpart of AdjustCriteriaIndicesForInsertion. Mixing up the two would shift the links
// of the wrong record type.
void GroundelData::AdjustRailCriteriaIndicesForInsertion(int first, int count)
{
    RaiseReferences(GetRailTracks(), CriteriaOf<CRailTrack>(), first, count);
}

// ---- consolidation results

Tarvex::Data::CImportedDisplacement
GroundelData::ConvertConsolidationResultToImportedDisplacement(const Tarvex::Data::GeoConsResult& result,
                                                               int entry, ESinkelResultType type)
{
    // Stays zero when the entry does not exist or the type matches none of the cases, so the
    // caller still gets a displacement at the result's point.
    double dz = 0.0;
    // The negative test has to precede the cast, since -1 as an unsigned size would become a huge
    // index.
    if (entry >= 0 && entry < result.NumEntries())
    {
        const auto& s = result.entries[static_cast<std::size_t>(entry)];
        switch (type)
        {
        case SRT_IMMEDIATE:
            dz = s[0];
            break;
        case SRT_PRIMARY_CONSOLIDATION:
            dz = s[1];
            break;
        case SRT_SECONDARY_CONSOLIDATION:
            dz = s[2];
            break;
        case SRT_TOTAL_CONSOLIDATION:
            // Leaves out the immediate part. Values of 4, 10 and 1 give 11 here, and 15 for
            // SRT_TOTAL.
            dz = s[1] + s[2];
            break;
        case SRT_TOTAL:
            dz = s[0] + s[1] + s[2];
            break;
        }
    }
    // The movement is purely vertical, and the sign of `dz` is passed on unchanged.
    return Tarvex::Data::CImportedDisplacement(result.point, Vec3<double>(0.0, 0.0, dz));
}
