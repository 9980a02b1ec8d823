/*
 * Brings a model that was read from an old data file into the current form, in place.
 * ConvertDisabledExcavations replaces the enabled flags of single excavations by a stage, after
 * asking the user. ConvertLegacyData rebuilds the polylines, hands their old settings to the
 * records that referred to them, derives bending factors, spreads the continuity option and
 * reports whether old data was met. Numbers of model records start at 1, while the vector of old
 * polylines starts at 0.
 */
#include "groundel/app/core/Conversions.h"

#include "groundelcal/model/GroundelData.h"
#include "tvwin/PromptService.h"

namespace Groundel
{

namespace
{
// Joins the numbers with single blanks and none at the ends: 2 and 5 give "2 5", and an empty list
// gives an empty text.
std::string Numbers(const std::vector<int>& numbers)
{
    std::string text;
    for (int n : numbers)
    {
        text += (text.empty() ? "" : " ") + std::to_string(n);
    }
    return text;
}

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
    CAcceptanceCriteria& c = data.GetAcceptanceCriteria(criteria);
    // Both choices add up to 2: lever arm 1 puts all of it on tension, any other value splits it
    // evenly. The factors belong to the criteria, not to the utility, so when two old utilities
    // name the same criteria the one converted later decides.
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

// Copies the three settings that an old polyline held into a record that refers to it by number.
// The number starts at 1, so polyline 3 is read from index 2. Serves generic buildings and generic
// utilities alike, and has to run while the old list is still filled.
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
} // namespace

// A kind of excavation gets its paragraph only when its list has entries, so a file with disabled
// polygonal excavations alone says nothing of circular ones.
std::string DisabledExcavationsMessage(const std::vector<int>& polygonal, const std::vector<int>& circular)
{
    std::string text = "This data file is from a version of Groundel in which excavations could be disabled. "
                       "This behaviour is now controlled by Stages.\n\n";
    if (!polygonal.empty())
    {
        text += "The following Polygonal Excavations were disabled:\n\n" + Numbers(polygonal) + "\n\n";
    }
    if (!circular.empty())
    {
        text += "The following Circular Excavations were disabled:\n\n" + Numbers(circular) + "\n\n";
    }
    return text + "A Stage will be created to reflect these disabled excavations.";
}

// True covers two cases: nothing was disabled, or the stage was made. The model is not changed
// before the user has answered, so a cancel leaves it as it was read.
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
    if (MessageBox(DisabledExcavationsMessage(disabledPolygonal, disabledCircular),
                   kOkCancel | kIconInformation) == kAnswerCancel)
    {
        return false;
    }
    // The new stage goes behind the existing ones: with two stages in the file it becomes number
    // 3, "Stage 3 (legacy)". If excavation 2 of 3 was disabled, its list holds 1 and 3.
    const int number = static_cast<int>(data.GetStages().size()) + 1;
    CStage stage;
    stage.SetName("Stage " + std::to_string(number) + " (legacy)");
    stage.SetPolygonalExcavations(EnabledList(enabledPolygonal));
    stage.SetCircularExcavations(EnabledList(enabledCircular));
    // Only excavations carried the old flag, so the stage takes in all tunnels.
    stage.SetTunnels(Tarvex::Data::CBasicList("all"));
    data.SetStage(number, stage);
    return true;
}

// The order of the steps matters: the records take their settings from the old polylines before
// that list is cleared. It is empty on return, so a second call would skip the whole polyline
// step.
bool ConvertLegacyData(GroundelData& data, std::vector<Tarvex::Data::CPolylinePlusLegacy>& legacyPolylines)
{
    if (!legacyPolylines.empty())
    {
        for (int i = 1; i <= data.NumGenericBuildings(); ++i)
        {
            CGenericBuilding& building = data.GetGenericBuilding(i);
            // Building records read at a version below 2 keep their own interval, length and
            // number of points. Generic utilities have no such limit and are all passed on.
            if (building.GetReadVersion() >= 2)
            {
                TakeFromOldPolyline(building, legacyPolylines);
            }
        }
        for (int i = 1; i <= data.NumGenericUtilities(); ++i)
        {
            TakeFromOldPolyline(data.GetGenericUtility(i), legacyPolylines);
        }
        // The current polylines have to go first. The old ones are then appended in their order,
        // so old polyline 1 becomes polyline 1 again and the numbers held by other records still
        // fit.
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
        legacyPolylines.clear();
    }

    bool oldUtilityData = false;
    for (int i = 1; i <= data.NumSpecificUtilities(); ++i)
    {
        const CSpecificUtility& utility = data.GetSpecificUtility(i);
        // The two limits differ on purpose of the version: a utility read at version 9 keeps its
        // bending factors but still counts as old data, one at version 8 gets new factors and
        // counts too, and one at version 10 does neither.
        if (utility.GetReadVersion() < 9)
        {
            SetBendingFactorsFromLeverArm(data, utility.GetCriteria(), static_cast<int>(utility.GetLeverArm()));
        }
        oldUtilityData = oldUtilityData || utility.GetReadVersion() <= 9;
    }
    // Tests whether the option is present, not what it says, so a stored false is copied as well.
    // The single value goes to both the pullout and the strain setting of each specific utility.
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
        // Here one limit serves both purposes: a generic utility below version 7 gets new factors
        // and marks the file as old.
        if (utility.GetReadVersion() < 7)
        {
            SetBendingFactorsFromLeverArm(data, utility.GetCriteria(), static_cast<int>(utility.GetLeverArm()));
            oldUtilityData = true;
        }
        for (int t = 1; t <= utility.NumTransects(); ++t)
        {
            // 0: a transect laid by the program, never read from a file.
            const int read = utility.GetTransect(t).GetReadVersion();
            oldUtilityData = oldUtilityData || (read >= 1 && read <= 3);
        }
    }
    for (int i = 1; i <= data.NumAcceptanceCriteria(); ++i)
    {
        oldUtilityData = oldUtilityData || data.GetAcceptanceCriteria(i).GetReadVersion() < 2;
    }
    bool stiffenedCorners = false;
    if (!GroundelData::c_ReentrantCorners_BetaVersion)
    {
        std::vector<int> corners;
        for (int i = 1; i <= data.NumPolygonalExcavations(); ++i)
        {
            // Once one excavation has reported stiffened corners, the rest are not asked. The list
            // of corners is only there to be filled by the call; nothing reads it afterwards.
            stiffenedCorners = stiffenedCorners || data.GetPolygonalExcavation(i).GetStiffenedReEntrantCorners(corners);
        }
    }
    return oldUtilityData || stiffenedCorners;
}

} // namespace Groundel
