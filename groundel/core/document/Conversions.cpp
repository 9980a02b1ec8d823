/*
 * Brings the model of an old file up to date, in passes that the document runs once the modules
 * are read. Old results are first copied into the current form, then disabled excavations become a
 * stage. For a file that is not JSON, polylines and utility data follow, and their pass reports
 * whether the results must go. Last, old coordinate sets become displacement lines and, in a
 * regression run, results move to their items. The first and last passes share the current results
 * held in the legacy read state, so their order matters.
 */
#include "groundel/core/document/Conversions.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/ResultLimits.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <cmath>
#include <map>
#include <set>

namespace Groundel
{

namespace
{

// An empty list is this model's "none".
Tarvex::Data::CBasicList EnabledList(const std::vector<int>& numbers)
{
    Tarvex::Data::CBasicList list;
    for (int n : numbers)
    {
        list.Add(n);
    }
    return list;
}

// Bending factors that the lever arm of old utilities stood for.
void SetBendingFactorsFromLeverArm(GroundelData& data, int criteria, int leverArm)
{
    // A criteria number out of range (damaged or hostile file) is left alone.
    if (criteria < 1 || criteria > data.NumAcceptanceCriteria())
    {
        return;
    }
    // Criteria are looked up by number, so utilities naming the same one share its factors: the
    // utility converted last decides them.
    CAcceptanceCriteria& c = data.GetAcceptanceCriteria(criteria);
    if (leverArm == 1)
    {
        c.SetBendingFactorTension(2.0);
        c.SetBendingFactorCompression(0.0);
    }
    else
    {
        c.SetBendingFactorTension(1.0);
        c.SetBendingFactorCompression(1.0);
    }
}

// Record is a generic building or a generic utility. Its polyline number counts from 1, so number
// 3 reads polylines[2]; the old list must still be filled when this runs.
template <class Record>
void TakeFromOldPolyline(Record& record, const std::vector<Tarvex::Data::CPolylinePlusLegacy>& polylines)
{
    const int n = record.GetPolyline();
    if (n < 1 || n > static_cast<int>(polylines.size()))
    {
        return; // keeps its interval, length and number of points
    }
    const auto& old = polylines[static_cast<std::size_t>(n - 1)];
    record.SetInterval(old.GetInterval());
    record.SetLength(old.GetLength());
    record.SetDispPoints(old.GetDispPoints());
}
// Each coordinate equal, or closer than a micrometre.
bool SamePoint(const Vec3<double>& a, const Vec3<double>& b)
{
    // The equality test lets equal infinities match, whose difference is not a number. Otherwise
    // 12.0000004 matches 12, and 12.000002 does not.
    const auto near = [](double x, double y) { return x == y || std::fabs(x - y) < 1e-6; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// Scanning an item's locations for a result is bounded by what the item could ever hold: a
// damaged file's interval counts must not make opening it run for hours.
bool Scannable(std::uint64_t locations)
{
    return locations <= Tarvex::Data::MaxResultPoints();
}

// The n-th distinct point group of a kind met so far, counting from 1.
class CGroupNumbers
{
public:
    // Numbers follow the order in which groups are first met: groups 7, 7, 3 of one kind give 1,
    // 1, 2, and another kind starts again at 1. The results must therefore come in their stored
    // order.
    int Number(int kind, int group)
    {
        auto& seen = m_groups[kind];
        auto found = seen.find(group);
        if (found == seen.end())
        {
            // The size is taken before the insertion, so the first group gets 0 + 1.
            found = seen.emplace(group, static_cast<int>(seen.size()) + 1).first;
        }
        return found->second;
    }

private:
    std::map<int, std::map<int, int>> m_groups;
};

// The result goes to the first location along the item that lies on its point.
template <class Item, class Locate>
void SetAtFirstMatch(Item& item, const Vec3<double>& at, const Tarvex::Data::GeoDispResult& result, Locate locate)
{
    if (!Scannable(item.NumResultLocations()))
    {
        return;
    }
    // Where two locations coincide, as on a closed line, the earlier one takes the result. A
    // result that lies on no location is dropped.
    for (int i = 0; i < item.NumI(); ++i)
    {
        if (SamePoint(locate(i), at))
        {
            item.SetResult(0, i, 0, result);
            return;
        }
    }
}

void HandResultToItem(GroundelData& data, const Tarvex::Data::GeoDispResult& result, CGroupNumbers& numbers)
{
    using Tarvex::Data::GeoDispResult;
    const int kind = result.GetPointType();
    const Vec3<double> at = result.GetPoint();
    // Numbered before any check, so a group whose result is then dropped still uses up its number
    // and the groups after it keep their items. Numbers start at 1, which is why the cases test
    // only the upper end.
    const int n = numbers.Number(kind, result.GetPointGroup());
    switch (kind)
    {
    case GeoDispResult::DisplacementPointType:
        if (n <= data.NumDisplacementPoints())
        {
            // A point has a single place for its result, so the group's number alone decides and
            // the coordinates are not compared.
            data.GetDisplacementPoint(n).SetResult(0, 0, 0, result);
        }
        break;
    case GeoDispResult::DisplacementPolylineType:
    {
        if (n > data.NumDisplacementPolylines())
        {
            break;
        }
        auto& item = data.GetDisplacementPolyline(n);
        // The item must name an existing polyline before its locations are asked for; otherwise
        // the result is dropped.
        if (item.GetPolyline() >= 1 && item.GetPolyline() <= data.NumPolylines())
        {
            SetAtFirstMatch(item, at, result, [&](int i) { return data.GetDisplacementPolylineLocation(n, i); });
        }
        break;
    }
    case GeoDispResult::DisplacementLineType:
    {
        if (n > data.NumDisplacementLines())
        {
            break;
        }
        auto& item = data.GetDisplacementLine(n);
        SetAtFirstMatch(item, at, result, [&](int i) { return item.GetLocation(i); });
        break;
    }
    case GeoDispResult::GridPointType:
    {
        if (n > data.NumDisplacementGrids())
        {
            break;
        }
        auto& item = data.GetDisplacementGrid(n);
        if (!Scannable(item.NumResultLocations()))
        {
            break;
        }
        // Both ends count: 4 intervals along the line and 2 along the extrusion give 5 x 3 = 15
        // locations. This is why the size is checked before the scan.
        for (int m = 0; m <= item.GetIntervalsAlongLine(); ++m)
        {
            for (int i = 0; i <= item.GetIntervalsAlongExtrusion(); ++i)
            {
                if (SamePoint(item.GetLocation(m, i), at))
                {
                    item.SetResult(0, m, i, result);
                    return;
                }
            }
        }
        break;
    }
    default:
        break; // no item of that kind
    }
}
} // namespace

std::string SpacedNumbers(const std::vector<int>& numbers)
{
    std::string text;
    for (int n : numbers)
    {
        text += (text.empty() ? "" : " ") + std::to_string(n);
    }
    return text;
}

std::string DisabledExcavationsMessage(const std::vector<int>& polygonal, const std::vector<int>& circular)
{
    std::string text = "This data file is from a version of Groundel in which excavations could be disabled. "
                       "This behaviour is now controlled by Stages.\n\n";
    if (!polygonal.empty())
    {
        text += "The following Polygonal Excavations were disabled:\n\n" + SpacedNumbers(polygonal) + "\n\n";
    }
    if (!circular.empty())
    {
        text += "The following Circular Excavations were disabled:\n\n" + SpacedNumbers(circular) + "\n\n";
    }
    return text + "A Stage will be created to reflect these disabled excavations.";
}

bool ConvertDisabledExcavations(GroundelData& data)
{
    std::vector<int> disabledPolygonal;
    std::vector<int> enabledPolygonal;
    std::vector<int> disabledCircular;
    std::vector<int> enabledCircular;
    for (int i = 1; i <= data.NumPolygonalExcavations(); ++i)
    {
        (data.GetPolygonalExcavation(i).IsEnabled() ? enabledPolygonal : disabledPolygonal).push_back(i);
    }
    for (int i = 1; i <= data.NumCircularExcavations(); ++i)
    {
        (data.GetCircularExcavation(i).IsEnabled() ? enabledCircular : disabledCircular).push_back(i);
    }
    if (disabledPolygonal.empty() && disabledCircular.empty())
    {
        return true;
    }
    using namespace Tarvex::TvWin;
    // Asked before anything is changed, so a cancel leaves the model as it was read.
    if (MessageBox(DisabledExcavationsMessage(disabledPolygonal, disabledCircular),
                   kOkCancel | kIconInformation) == kAnswerCancel)
    {
        return false;
    }
    // The stage goes after the existing ones: with two stages in the file it becomes "Stage 3
    // (legacy)".
    const int number = static_cast<int>(data.GetStages().size()) + 1;
    CStage stage;
    stage.SetName("Stage " + std::to_string(number) + " (legacy)");
    // The stage lists what stays in: of four polygonal excavations with the second disabled, it
    // holds 1, 3 and 4. If all are disabled the list is empty, which means none.
    stage.SetPolygonalExcavations(EnabledList(enabledPolygonal));
    stage.SetCircularExcavations(EnabledList(enabledCircular));
    stage.SetTunnels(Tarvex::Data::CBasicList("all"));
    data.SetStage(number, stage);
    return true;
}

bool ConvertLegacyData(GroundelData& data, std::vector<Tarvex::Data::CPolylinePlusLegacy>& legacyPolylines)
{
    if (!legacyPolylines.empty())
    {
        // Buildings and utilities take their values while the old list is still there; it is
        // cleared at the end of this block.
        for (int i = 1; i <= data.NumGenericBuildings(); ++i)
        {
            CGenericBuilding& building = data.GetGenericBuilding(i);
            if (building.GetReadVersion() >= 2)
            {
                TakeFromOldPolyline(building, legacyPolylines);
            }
        }
        for (int i = 1; i <= data.NumGenericUtilities(); ++i)
        {
            TakeFromOldPolyline(data.GetGenericUtility(i), legacyPolylines);
        }
        // The current polylines go first, so that the old ones are inserted from number 1 in their
        // old order. Records refer to polylines by number, and the third old polyline must become
        // polyline 3.
        if (data.NumPolylines() > 0)
        {
            data.DeletePolyline(1, data.NumPolylines());
        }
        for (const auto& old : legacyPolylines)
        {
            Tarvex::Data::CPolylinePlus polyline("Polyline #", old.Flags());
            polyline.SetName(old.Name());
            polyline.SetPoints(old.Points());
            // The old record kept the two flags the other way round.
            polyline.SetShow(old.GetLabel());
            polyline.SetLabel(old.GetShow());
            data.InsertPolyline(data.NumPolylines() + 1, polyline);
        }
        // Emptied so that a second call would not rebuild the polylines.
        legacyPolylines.clear();
    }

    bool oldUtilityData = false;
    for (int i = 1; i <= data.NumSpecificUtilities(); ++i)
    {
        const CSpecificUtility& utility = data.GetSpecificUtility(i);
        // Version 9 already has its own bending factors and keeps them, yet the test below still
        // counts it as old data.
        if (utility.GetReadVersion() < 9)
        {
            SetBendingFactorsFromLeverArm(data, utility.GetCriteria(), static_cast<int>(utility.GetLeverArm()));
        }
        // Strains of the first strain version were computed without the radius of curvature.
        oldUtilityData = oldUtilityData || utility.GetReadVersion() <= 9 || utility.GetUtilityStrainVersion(0) <= 1;
    }
    // The option is set only when the file carried one for the whole model. It is then copied to
    // each specific utility, for pullouts and strains alike; without it the utilities keep their
    // own settings.
    if (const auto continuous = data.GetUtilityCalcOptions().GetPolylineSegmentsContinuous())
    {
        for (int i = 1; i <= data.NumSpecificUtilities(); ++i)
        {
            data.GetSpecificUtility(i).SetPolySegContinuousPullouts(*continuous);
            data.GetSpecificUtility(i).SetPolySegContinuousStrains(*continuous);
        }
    }
    for (int i = 1; i <= data.NumGenericUtilities(); ++i)
    {
        const CGenericUtility& utility = data.GetGenericUtility(i);
        if (utility.GetReadVersion() < 7)
        {
            SetBendingFactorsFromLeverArm(data, utility.GetCriteria(), static_cast<int>(utility.GetLeverArm()));
            oldUtilityData = true;
        }
        for (int t = 1; t <= utility.NumTransects(); ++t)
        {
            // 0: a transect laid by the program, never read from a file.
            const CUtilityTransect& transect = utility.GetTransect(t);
            // A read version of 0 passes the version test only: a strain version of 1 or less
            // still marks the data as old.
            const int read = transect.GetReadVersion();
            oldUtilityData = oldUtilityData || (read >= 1 && read <= 3) || transect.GetUtilityStrainVersion(0) <= 1;
        }
    }
    for (int i = 1; i <= data.NumAcceptanceCriteria(); ++i)
    {
        oldUtilityData = oldUtilityData || data.GetAcceptanceCriteria(i).GetReadVersion() < 2;
    }
    bool stiffenedCorners = false;
    if (!GroundelData::c_ReentrantCorners_BetaVersion)
    {
        // Needed by the call to return its list; only the yes or no is used here.
        std::vector<int> corners;
        for (int i = 1; i <= data.NumPolygonalExcavations(); ++i)
        {
            stiffenedCorners = stiffenedCorners || data.GetPolygonalExcavation(i).GetStiffenedReEntrantCorners(corners);
        }
    }
    // On true the caller deletes the results, except in a regression run.
    return oldUtilityData || stiffenedCorners;
}

void ConvertLegacyResults(SLegacyReadState& state)
{
    // Results the file holds in the current form win over the converted ones.
    if (state.currentResultsRead)
    {
        return;
    }
    for (std::size_t k = 0; k < state.oldResults.size(); ++k)
    {
        const auto& old = state.oldResults[k];
        Tarvex::Data::GeoDispResult result;
        result.SetPointGroup(old.GetPointGroup());
        result.SetPoint(old.GetPoint());
        result.SetDisplacement(old.GetDisplacement());
        result.SetMajorPrincipalStrain(old.GetMajorPrincipalStrain());
        result.SetMinorPrincipalStrain(old.GetMinorPrincipalStrain());
        result.SetPrincipalStrainAngle(old.GetPrincipalStrainAngle());
        // The list grows only when it is too short, so old result k lands at place k and entries
        // beyond the old results stay.
        if (state.currentResults.size() < k + 1)
        {
            state.currentResults.resize(k + 1);
        }
        state.currentResults[k] = result;
    }
}

void ConvertLegacyDisplacements(GroundelData& data, SLegacyReadState& state, int coordinateSetVersion, int runMode)
{
    // Version 2 has its items renamed by number, replacing any names they hold; version 3 keeps
    // them.
    if (coordinateSetVersion < 3)
    {
        const auto name = [](const char* kind, int n) { return fmt::sprintf("%s %i", kind, n); };
        for (int i = 1; i <= data.NumDisplacementPoints(); ++i)
        {
            data.GetDisplacementPoint(i).SetName(name("Point", i));
        }
        for (int i = 1; i <= data.NumDisplacementLines(); ++i)
        {
            data.GetDisplacementLine(i).SetName(name("Line", i));
        }
        for (int i = 1; i <= data.NumDisplacementGrids(); ++i)
        {
            data.GetDisplacementGrid(i).SetName(name("Grid", i));
        }
    }
    for (const auto& set : state.coordinateSets)
    {
        data.InsertDisplacementLine(data.NumDisplacementLines() + 1, set.ToDisplacementLine());
    }
    state.coordinateSets.clear();

    if (runMode == 1 && !state.currentResults.empty())
    {
        // One numbering serves the whole list; a fresh one for each result would make every group
        // number 1.
        CGroupNumbers numbers;
        for (const auto& result : state.currentResults)
        {
            HandResultToItem(data, result, numbers);
        }
        state.currentResults.clear();
    }
}

} // namespace Groundel
