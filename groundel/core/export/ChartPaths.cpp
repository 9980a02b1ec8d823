/*
 * Decides the folder levels and file name under which each exported chart is stored. The switches
 * in ChartExportPathOptions say which parts appear, the code lookups and ChartTags supply short
 * texts for the chart's kind and settings, and ComposeChartPath joins them with the model's names
 * into an SChartPath. That result holds no root: Under adds one for a real path, Text for display.
 * SamplePathText runs made-up parts through the same composer, so the sample follows the same
 * rules as the exported files.
 */
#include "groundel/core/export/ChartPaths.h"

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ExporterBDA.h"
#include "groundel/core/outputs/OutputItems.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Groundel::Export
{

namespace
{
bool IsGenericKind(int code)
{
    const int family = ChartFamily(code);
    return family == Output::kGenericBuildingsFamily || family == Output::kGenericUtilitiesFamily;
}

// The preferred separator is a wide character on Windows, hence the cast before it is joined to
// std::string.
const char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
} // namespace

bool& ChartExportPathOptions::operator[](int n)
{
    // The order of these addresses is the dialog's order, so a new switch needs a place here as
    // well as a higher kCount; a missing entry would be a null pointer.
    bool* const all[kCount] = {&bChartsFolder,   &bStageCode,      &bStageIndex,     &bStageName,
                               &bEntitiesFolder, &bEntityCode,     &bEntityIndex,    &bEntityName,
                               &bGroupingFolder, &bFileStageCode,  &bFileStageIndex, &bFileEntityCode,
                               &bFileEntityIndex, &bFileEntityName};
    // Out-of-range positions go to the nearest end: -1 gives bChartsFolder and 20 gives
    // bFileEntityName.
    return *all[std::clamp(n, 0, kCount - 1)];
}

bool ChartExportPathOptions::operator[](int n) const
{
    // The cast lets both operators share one table. The object is not changed, since the bool is
    // read and returned by value.
    return const_cast<ChartExportPathOptions&>(*this)[n];
}

ChartExportPathOptions ChartExportPathOptions::Deep(bool genericKinds)
{
    // For stage 0 and object 7 of kind GB the levels are Charts, ST0, GB and GB7, then the
    // grouping tag if switched on and present. The file name leaves the stage out, because the
    // folder tells it.
    ChartExportPathOptions o;
    o.bChartsFolder = o.bStageCode = o.bStageIndex = true;
    o.bEntitiesFolder = o.bEntityCode = o.bEntityIndex = true;
    o.bGroupingFolder = genericKinds;
    o.bFileEntityCode = o.bFileEntityIndex = o.bFileEntityName = true;
    return o;
}

ChartExportPathOptions ChartExportPathOptions::Flat()
{
    ChartExportPathOptions o;
    o.bFileStageCode = o.bFileStageIndex = true;
    o.bFileEntityCode = o.bFileEntityIndex = o.bFileEntityName = true;
    return o;
}

bool AnyGenericKind(const std::set<int>& codes)
{
    return std::any_of(codes.begin(), codes.end(),
                       [](int code) { return IsGenericKind(code); });
}

bool StagesTold(const ChartExportPathOptions& o, int stage)
{
    if (stage != -1)
    {
        return true;
    }
    // With the code on, a stage name does not count: bStageCode and bStageName without an index
    // give false, while bStageName alone gives true.
    if (o.bStageCode)
    {
        return o.bStageIndex || o.bFileStageIndex;
    }
    return o.bStageIndex || o.bStageName || o.bFileStageIndex;
}

bool FactoryHasChart(int code)
{
    const SOutputItem* row = FindOutputItem(code);
    return row && row->exportDrawn;
}

std::string EntityKindCode(int code)
{
    return ChartFamilyKindCode(ChartFamily(code));
}

std::string GroupingTag(int code)
{
    // The lookup comes first so that InnermostOutputGroup is asked about known codes only; an
    // unknown code or one without a group yields an empty tag.
    const SOutputGroup* group = FindOutputItem(code) ? InnermostOutputGroup(code) : nullptr;
    return group ? group->pathTag : "";
}

std::string ChartTags(int code, const Charts::ChartSelection& s)
{
    using namespace Output;
    const int family = ChartFamily(code);
    const bool byBuilding = code == kGenericBuildingDisplacementChart || code == kGenericBuildingMaxTensileStrainChart;
    const bool interaction =
        code == kSpecificBuildingDamageInteractionChart || code == kGenericBuildingTransectDamageInteractionChart;
    const bool bySegments = interaction || code == kSpecificBuildingDisplacementChart ||
                            code == kGenericBuildingTransectDisplacementChart;
    // Selection indices are zero-based and printed plus one. A generic transect interaction chart
    // in group BT with transect 3, offset 1, iLH 1, segment 3 and uncombined segments gives " T4
    // O2 H2 US4".
    std::string tags;
    if (GroupingTag(code) == "BT")
        tags += fmt::format(" T{}", s.iTransect + 1);
    if (family == kSpecificBuildingsFamily || family == kGenericBuildingsFamily)
        tags += fmt::format(" O{}", s.iOffset + 1);
    if (code == kGenericBuildingTransectDamageInteractionChart)
        tags += fmt::format(" H{}", s.iLH + 1);
    if (bySegments)
        tags += s.bCombined ? " CS" : " US";
    // A by-building chart is drawn once for the segments and again for their combinations:
    // without a tag of its own the second file would replace the first. The uncombined one
    // keeps its plain name.
    if (byBuilding && s.bCombined)
        tags += " CS";
    // No blank before the number: it completes the CS or US just added, which every interaction
    // chart has.
    if (interaction)
        tags += fmt::format("{}", s.iSegment + 1);
    return tags;
}

std::string PathPartName(const std::string& name)
{
    std::string valid = ValidFileName(name);
    // Checked after ValidFileName, since its result is what reaches the disk. An embedded null
    // character is refused too, because system calls would end the name there.
    if (valid.empty() || valid == "." || valid == ".." || valid.find('\0') != std::string::npos)
    {
        return "_";
    }
    return valid;
}

std::filesystem::path SChartPath::Under(const std::filesystem::path& root) const
{
    std::filesystem::path path = root;
    for (const std::string& folder : folders)
    {
        // The operator discards the path so far if its right side is absolute, so folders must
        // hold plain names.
        path /= folder;
    }
    return path / fileName;
}

std::string SChartPath::Text(const std::string& root) const
{
    std::string text = root;
    for (const std::string& folder : folders)
    {
        text += kSeparator + folder;
    }
    return text + kSeparator + fileName;
}

SChartPath ComposeChartPath(const ChartExportPathOptions& o, const SChartPathParts& p)
{
    SChartPath path;
    const std::string kind = EntityKindCode(p.code);
    const std::string index = fmt::format("{}", p.stageIndex);
    const std::string number = fmt::format("{}", p.objectNumber);
    if (o.bChartsFolder)
    {
        path.folders.push_back("Charts");
    }
    if (o.bStageCode || o.bStageIndex || o.bStageName)
    {
        // Code, index and name together give "ST0 - Base Model"; the dash appears only when index
        // and name are both on.
        std::string level = o.bStageCode ? "ST" : "";
        if (o.bStageIndex)
        {
            level += index + (o.bStageName ? " - " : "");
        }
        if (o.bStageName)
        {
            level += ValidFileName(p.stageName);
        }
        // The joined level is checked again, as a stage name on its own may be empty.
        path.folders.push_back(PathPartName(level));
    }
    if (o.bEntitiesFolder)
    {
        path.folders.push_back(PathPartName(kind));
    }
    if (o.bEntityCode || o.bEntityIndex || o.bEntityName)
    {
        std::string level = o.bEntityCode ? kind : "";
        if (o.bEntityIndex)
        {
            level += number + (o.bEntityName ? " - " : "");
        }
        if (o.bEntityName)
        {
            level += ValidFileName(p.entityName);
        }
        path.folders.push_back(PathPartName(level));
    }
    // Charts without a grouping tag skip this level instead of getting an empty folder.
    if (o.bGroupingFolder && !GroupingTag(p.code).empty())
    {
        path.folders.push_back(GroupingTag(p.code));
    }
    std::string file;
    if (o.bFileStageCode)
        file += "ST";
    if (o.bFileStageIndex)
        file += index;
    // One blank closes the stage part whether one or both of its switches are on.
    if (o.bFileStageCode || o.bFileStageIndex)
        file += " ";
    if (o.bFileEntityCode)
        file += kind;
    if (o.bFileEntityIndex)
        file += number;
    if (o.bFileEntityCode || o.bFileEntityIndex)
        file += " ";
    if (o.bFileEntityName)
        file += ValidFileName(p.entityName) + " - ";
    // Title and tags have no switch, so even with all options off the file name tells the chart
    // and its settings.
    file += ValidFileName(p.title) + p.tags;
    path.fileName = PathPartName(file);
    return path;
}

std::string SamplePathText(const ChartExportPathOptions& options, const std::string& root,
                           const std::string& extension)
{
    const SChartPathParts sample{0, "Base Model", 112, 7, "High Street", "Building Damage Interaction",
                                 " T4 O2 H2 US4"};
    return "Sample file path: " + ComposeChartPath(options, sample).Text(root) + extension;
}

bool AnyChartOfKindSelected(const std::set<int>& codes, int moduleId)
{
    // Zero is ruled out first, so a code whose family comes back as 0 cannot count as a match.
    return moduleId != 0 &&
           std::any_of(codes.begin(), codes.end(), [moduleId](int code) { return ChartFamily(code) == moduleId; });
}

} // namespace Groundel::Export
