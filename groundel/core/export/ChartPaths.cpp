#include "groundel/core/export/ChartPaths.h"

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ExporterBDA.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Groundel::Export
{

namespace
{
constexpr std::array<int, 38> kFactoryCodes = {103, 104, 107, 108, 111, 112, 113, 114, 116, 117, 118, 119, 120,
                                               121, 122, 123, 124, 127, 128, 129, 130, 131, 132, 133, 134, 135,
                                               137, 138, 139, 140, 141, 142, 143, 144, 146, 147, 148, 149};

bool In(int code, int first, int last)
{
    return code >= first && code <= last;
}

const char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
} // namespace

bool& ChartExportPathOptions::operator[](int n)
{
    bool* const all[kCount] = {&bChartsFolder,   &bStageCode,      &bStageIndex,     &bStageName,
                               &bEntitiesFolder, &bEntityCode,     &bEntityIndex,    &bEntityName,
                               &bGroupingFolder, &bFileStageCode,  &bFileStageIndex, &bFileEntityCode,
                               &bFileEntityIndex, &bFileEntityName};
    return *all[std::clamp(n, 0, kCount - 1)];
}

bool ChartExportPathOptions::operator[](int n) const
{
    return const_cast<ChartExportPathOptions&>(*this)[n];
}

ChartExportPathOptions ChartExportPathOptions::Deep(bool genericKinds)
{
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
                       [](int code) { return In(code, 110, 114) || In(code, 126, 144); });
}

bool StagesTold(const ChartExportPathOptions& o, int stage)
{
    if (stage != -1)
    {
        return true;
    }
    if (o.bStageCode)
    {
        return o.bStageIndex || o.bFileStageIndex;
    }
    return o.bStageIndex || o.bStageName || o.bFileStageIndex;
}

bool FactoryHasChart(int code)
{
    return std::find(kFactoryCodes.begin(), kFactoryCodes.end(), code) != kFactoryCodes.end();
}

std::string EntityKindCode(int code)
{
    if (code == 103)
        return "DL";
    if (code == 104)
        return "DP";
    if (In(code, 107, 108))
        return "SB";
    if (In(code, 110, 114))
        return "GB";
    if (In(code, 116, 124))
        return "SU";
    if (In(code, 126, 144))
        return "GU";
    if (In(code, 146, 149))
        return "RT";
    return {};
}

std::string GroupingTag(int code)
{
    if (code == 111 || code == 112 || In(code, 127, 135))
        return "BT";
    if (code == 113 || code == 114)
        return "BB";
    if (In(code, 136, 144))
        return "BU";
    return {};
}

std::string ChartTags(int code, const Charts::ChartSelection& s)
{
    std::string tags;
    if (code == 111 || code == 112 || In(code, 127, 135))
        tags += fmt::format(" T{}", s.iTransect + 1);
    if (code == 107 || code == 108 || In(code, 110, 114))
        tags += fmt::format(" O{}", s.iOffset + 1);
    if (code == 112)
        tags += fmt::format(" H{}", s.iLH + 1);
    if (code == 107 || code == 108 || code == 111 || code == 112)
        tags += s.bCombined ? " CS" : " US";
    // A by-building chart is drawn once for the segments and again for their combinations:
    // without a tag of its own the second file would replace the first. The uncombined one
    // keeps its plain name.
    if ((code == 113 || code == 114) && s.bCombined)
        tags += " CS";
    if (code == 108 || code == 112)
        tags += fmt::format("{}", s.iSegment + 1);
    return tags;
}

std::string PathPartName(const std::string& name)
{
    std::string valid = ValidFileName(name);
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
        std::string level = o.bStageCode ? "ST" : "";
        if (o.bStageIndex)
        {
            level += index + (o.bStageName ? " - " : "");
        }
        if (o.bStageName)
        {
            level += ValidFileName(p.stageName);
        }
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
    if (o.bGroupingFolder && !GroupingTag(p.code).empty())
    {
        path.folders.push_back(GroupingTag(p.code));
    }
    std::string file;
    if (o.bFileStageCode)
        file += "ST";
    if (o.bFileStageIndex)
        file += index;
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
    int first = 0, last = -1;
    switch (moduleId)
    {
    case 7: first = last = 103; break;
    case 8: first = last = 104; break;
    case 20: first = 107, last = 108; break;
    case 22: first = 110, last = 114; break;
    case 27: first = 116, last = 124; break;
    case 28: first = 126, last = 144; break;
    case 30: first = 146, last = 149; break;
    default: return false;
    }
    for (int code = first; code <= last; ++code)
    {
        if (codes.count(code))
        {
            return true;
        }
    }
    return false;
}

} // namespace Groundel::Export
