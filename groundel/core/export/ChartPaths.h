#pragma once

// Where an exported chart goes: the fourteen folder and file-name switches, the two presets, the
// check that charts of several stages stay apart, and the one composer of folder levels and file
// names that both the exporter and the file-paths dialog's sample use. Every part that comes
// from a name is put into file-name form, and a part that would not be a folder or file of its
// own ("", ".", "..") becomes "_", so every path stays below the chosen root.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Groundel::Charts
{
struct ChartSelection;
}

namespace Groundel::Export
{

struct ChartExportPathOptions
{
    bool bChartsFolder = false;
    bool bStageCode = false;
    bool bStageIndex = false;
    bool bStageName = false;
    bool bEntitiesFolder = false;
    bool bEntityCode = false;
    bool bEntityIndex = false;
    bool bEntityName = false;
    bool bGroupingFolder = false;
    bool bFileStageCode = false;
    bool bFileStageIndex = false;
    bool bFileEntityCode = false;
    bool bFileEntityIndex = false;
    bool bFileEntityName = false;

    static constexpr int kCount = 14;
    // Position n in the dialog's order (0 "Charts" .. 13 file "Entity Name").
    bool& operator[](int n);
    bool operator[](int n) const;
    bool operator==(const ChartExportPathOptions&) const = default;

    // The deep folder tree; the by-transect/by-entity level only when generic kinds are chosen.
    static ChartExportPathOptions Deep(bool genericKinds);
    // Every file directly in the root, told apart by its name.
    static ChartExportPathOptions Flat();
};
// The file-paths dialog's name for the same record.
using ChartPathOptions = ChartExportPathOptions;

// Whether the chosen chart kinds include a generic building or generic utility chart.
bool AnyGenericKind(const std::set<int>& codes);

// With all stages exported (stage -1) the stage must be told by the folder or the file name:
// with the stage code on, its index must be there too (folder or file); without the code, the
// folder's index or name, or the file's index.
bool StagesTold(const ChartExportPathOptions& options, int stage);

// ---- the chart factory's table
// Whether the factory makes a chart for the code (38 codes; not 105, not 136).
bool FactoryHasChart(int code);
// "DL", "DP", "SB", "GB", "SU", "GU", "RT"; empty for a code of no family.
std::string EntityKindCode(int code);
// "BT", "BB", "BU" or empty.
std::string GroupingTag(int code);
// The chart's tags in the file name: " T2 O1 H3 US1" and the like; a by-building chart of
// combined segments ends in " CS".
std::string ChartTags(int code, const Charts::ChartSelection& selection);

// The parts one chart's path is made of, as they come from the model.
struct SChartPathParts
{
    int stageIndex = 0;
    std::string stageName;
    int code = 0;
    int objectNumber = 0; // 1-based
    std::string entityName;
    std::string title; // the chart title
    std::string tags;  // from ChartTags
};

struct SChartPath
{
    std::vector<std::string> folders; // levels below the root, in order
    std::string fileName;             // without extension
    // root / folders... / fileName
    std::filesystem::path Under(const std::filesystem::path& root) const;
    // The same with "\" between the parts (the sample text).
    std::string Text(const std::string& root) const;
};

SChartPath ComposeChartPath(const ChartExportPathOptions& options, const SChartPathParts& parts);

// The file-paths dialog's sample: "Sample file path: " + root + "\..." + extension.
std::string SamplePathText(const ChartExportPathOptions& options, const std::string& root,
                           const std::string& extension);

// A name in file-name form that is also a folder or file of its own.
std::string PathPartName(const std::string& name);

// The chart families of the bulk export by data module id: true when `codes` holds a code of
// the family's range (7: 103; 8: 104; 20: 107-108; 22: 110-114; 27: 116-124; 28: 126-144;
// 30: 146-149); false for any other module id.
bool AnyChartOfKindSelected(const std::set<int>& codes, int moduleId);
// The seven module ids in the order the families run.
inline constexpr int kChartFamilies[] = {7, 8, 20, 22, 27, 28, 30};

} // namespace Groundel::Export
