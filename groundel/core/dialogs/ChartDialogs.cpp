/*
 * Decides which results charts apply to a building, utility or rail track, and runs the checks
 * behind the bulk chart export dialogs. The enabling functions turn radio positions and model data
 * into plain flags. For export, ChartExportTree has CTreeBuilder walk ranges of output codes into
 * a flat list of nodes linked by parent index, while ConfirmChartSelections weighs stages against
 * the entities behind the chosen codes before asking the user. Nothing is kept between calls
 * except the group table, which is built once.
 */
#include "groundel/core/dialogs/ChartDialogs.h"

#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/Explorers.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace Groundel::Dialogs
{

SBuildingChartEnabling BuildingChartEnabling(bool generic, int arrangement)
{
    SBuildingChartEnabling e;
    // Arrangement 1 counts only for generic buildings; a specific building gets the by-transect
    // flags whatever arrangement is passed.
    const bool byBuilding = generic && arrangement == 1;
    e.by = generic;
    e.displacement = e.interaction = !byBuilding;
    e.maxTensileStrain = byBuilding;
    return e;
}

std::string ResetBuildingChartResult(bool generic, int arrangement, int& result)
{
    // Results are 0 displacement, 1 interaction, 2 maximum tensile strain. These resets must match
    // BuildingChartEnabling, or a disabled result could stay selected.
    if (arrangement == 0 && result == 2)
    {
        result = 0;
        return ChartChoiceTexts::kMaxTensileByTransect;
    }
    if (generic && arrangement == 1 && result != 2)
    {
        // Read before `result` is overwritten, because the warning depends on the old choice: 1
        // becomes 2 and returns the interaction text.
        const bool interaction = result == 1;
        result = 2;
        return interaction ? ChartChoiceTexts::kInteractionByBuilding : ChartChoiceTexts::kDisplacementByBuilding;
    }
    return {};
}

SUtilityChartEnabling UtilityChartEnabling(const GroundelData& data, bool generic, int utility)
{
    SUtilityChartEnabling e;
    e.by = generic;
    const int count = generic ? data.NumGenericUtilities() : data.NumSpecificUtilities();
    if (utility >= 1 && utility <= count)
    {
        const CUtility& u = generic ? static_cast<const CUtility&>(data.GetGenericUtility(utility))
                                    : static_cast<const CUtility&>(data.GetSpecificUtility(utility));
        e.pulloutAndRotation = u.GetUtilityType() != CUtility::CONTINUOUS;
    }
    return e;
}

SRailChartEnabling RailChartEnabling(const GroundelData& data, int stage, int track)
{
    SRailChartEnabling e;
    // Unlike an unknown utility, a missing track leaves every flag false, and the return keeps
    // GetRailTrack from being called for it.
    if (!data.RailTrackExists(track))
    {
        return e;
    }
    const CRailTrack& t = data.GetRailTrack(track);
    e.verticalAndCant = t.AnyValidResults(stage, CRailAcceptanceCriteria::CANT);
    e.shortTwist = t.AnyValidResults(stage, CRailAcceptanceCriteria::TWIST_SHORT);
    e.longTwist = t.AnyValidResults(stage, CRailAcceptanceCriteria::TWIST_LONG);
    return e;
}

namespace
{
// The output explorer's groups from "Charts" on, in its order: a group opens where its first
// code is met inside its parent's range.
const std::vector<SOutputGroup>& ChartGroups()
{
    static const std::vector<SOutputGroup> groups = []
    {
        // The table must hold a group starting at kCharts + 1, since ChartExportTree takes the
        // front of this list as its root.
        const auto& all = OutputGroups();
        // The group under the "Charts" caption item starts just after it.
        const auto charts =
            std::find_if(all.begin(), all.end(), [](const SOutputGroup& g) { return g.first == Output::kCharts + 1; });
        return std::vector<SOutputGroup>(charts, all.end());
    }();
    return groups;
}

struct CTreeBuilder
{
    const GroundelData& data;
    std::vector<SChartTreeNode> nodes;
    // Codes already placed, so a code met again does not get a second leaf.
    std::set<int> leaves;

    // Fills codes first..last below `parent`; `group` is the table row of the range.
    void Fill(int parent, int group, int first, int last)
    {
        int code = first;
        while (code <= last)
        {
            int sub = -1;
            const auto& groups = ChartGroups();
            // Starting after `group` keeps a range from matching itself and recursing forever.
            // When two groups start at the same code, the earlier row is opened first and the
            // later one is found inside it, so outer groups must precede inner ones.
            for (int g = group + 1; g < static_cast<int>(groups.size()); ++g)
            {
                if (groups[g].first == code && groups[g].last <= last)
                {
                    sub = g;
                    break;
                }
            }
            if (sub >= 0)
            {
                // An index, not a reference, because the recursive call can grow the vector and
                // move its nodes.
                const int node = static_cast<int>(nodes.size());
                nodes.push_back({parent, groups[sub].caption, kChartGroupData, true});
                Fill(node, sub, groups[sub].first, groups[sub].last);
                // Empty inner groups have already removed themselves, so an unchanged size means
                // no leaf was added and this group is still the last node.
                if (static_cast<int>(nodes.size()) == node + 1)
                {
                    nodes.pop_back(); // a group without leaves goes again
                }
                // Skips the whole subrange even if the group was removed. With 10..20 holding a
                // group 12..15, codes 10 and 11 are tried here, 12..15 in the recursion, and the
                // loop resumes at 16.
                code = groups[sub].last + 1;
                continue;
            }
            const SOutputItem* row = FindOutputItem(code);
            if (row && row->exportOffered && !leaves.count(code) && IsItemAvailable(data, code) && row->titleId != 0)
            {
                nodes.push_back({parent, OutputItemTitle(code), code, false});
                leaves.insert(code);
            }
            ++code;
        }
    }
};
} // namespace

std::vector<SChartTreeNode> ChartExportTree(const GroundelData& data)
{
    CTreeBuilder builder{data, {}, {}};
    const SOutputGroup& charts = ChartGroups().front();
    builder.nodes.push_back({-1, charts.caption, kChartGroupData, true});
    builder.Fill(0, 0, charts.first, charts.last);
    // Only the root is left, so the caller gets an empty tree rather than a lone caption.
    if (builder.nodes.size() == 1)
    {
        builder.nodes.clear();
    }
    return builder.nodes;
}

int ChartEntities(const GroundelData& data, const std::set<int>& codes)
{
    // A set, so several chart kinds of one family count its records once: two kinds over 30
    // records give 30, not 60. Codes with family 0 add nothing.
    std::set<int> families;
    for (int code : codes)
        if (const int family = ChartFamily(code))
            families.insert(family);
    int entities = 0;
    for (int family : families)
    {
        entities += data.NumRecord(family);
    }
    return entities;
}

std::string LongChartExportQuestion(int stages, int entities)
{
    // Widened before multiplying so that large counts cannot overflow int. 10 stages by 10
    // entities gives 100 and passes without a question.
    if (static_cast<long long>(stages) * entities <= 100)
    {
        return {};
    }
    std::string text = "You have chosen to export charts for ";
    // A count of 1 is left out: 1 stage and 150 entities reads "150 entities", while 30 stages and
    // 5 entities reads "5 entities and 30 stages".
    if (entities > 1)
    {
        text += fmt::sprintf("%i", entities) + " entities";
    }
    if (stages > 1)
    {
        if (entities > 1)
        {
            text += " and ";
        }
        text += fmt::sprintf("%i", stages) + " stages";
    }
    return text + ". This may take a considerable time.\n\nDo you wish to continue?";
}

bool ConfirmChartSelections(const GroundelData& data, const std::set<int>& codes, int stage, int stagesInList)
{
    const int stages = stage == stagesInList ? stagesInList : 1;
    const std::string question = LongChartExportQuestion(stages, ChartEntities(data, codes));
    namespace Tv = Tarvex::TvWin;
    return question.empty() || Tv::MessageBox(question, Tv::kYesNo | Tv::kIconQuestion) == Tv::kAnswerYes;
}

namespace
{
std::optional<int> ReadImageSide(const std::string& text, int minSide, int maxSide)
{
    // The cast is needed because isspace is undefined for negative char values other than EOF.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    const std::string digits = text.substr(first, last - first);
    if (digits.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long number = std::strtol(digits.c_str(), &end, 10);
    // Requiring `end` at the end of the text rejects input such as "12a" or "12.5", which strtol
    // would read as 12. The range check also makes the cast to int lossless.
    if (errno == ERANGE || end != digits.c_str() + digits.size() || number < minSide || number > maxSide)
        return std::nullopt;
    return static_cast<int>(number);
}
} // namespace

std::optional<SImageSize> AcceptImageSize(const std::string& width, const std::string& height, int minSide,
                                          int maxSide, int& badSide)
{
    const std::optional<int> sides[] = {ReadImageSide(width, minSide, maxSide),
                                        ReadImageSide(height, minSide, maxSide)};
    // Width is tested first, so when both sides are bad only the width is reported, with a single
    // message.
    for (int n = 0; n < 2; ++n)
    {
        if (!sides[n])
        {
            badSide = n;
            Tarvex::TvWin::MessageBox(kImageSideMessage, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
            return std::nullopt;
        }
    }
    badSide = -1;
    return SImageSize{*sides[0], *sides[1]};
}

bool AcceptChartPaths(bool stagesTold)
{
    if (!stagesTold)
        Tarvex::TvWin::MessageBox(kStagesOverwriteMessage, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
    return stagesTold;
}

std::vector<std::string> DamageCategoryTexts()
{
    return {"Cat. 1 (Very Slight)", "Cat. 2 (Slight)", "Cat. 3 (Moderate)", "Cat. 4 (Severe)"};
}

} // namespace Groundel::Dialogs
