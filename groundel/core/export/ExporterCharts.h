#pragma once

// The bulk chart export: for every chosen chart kind, every stage asked for and every object of
// the kind, the chart the user would see in its window, drawn off screen and written as a file
// in a folder tree. Questions and messages go through the prompt service; the progress window
// is reached through a small interface so that the run is tested without a display.

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/export/ChartImages.h"
#include "groundel/core/export/ChartPaths.h"
#include "groundel/core/export/ExporterBDA.h"

#include <set>
#include <string>

namespace Groundel::Export
{

// What the run tells its progress window.
class IChartExportProgress
{
public:
    virtual ~IChartExportProgress() = default;
    // Called once with the number of steps before the first step.
    virtual void Start(int steps) = 0;
    virtual void SetMessage(const std::string& text) = 0;
    virtual void StepIt() = 0;
};

// The outcome of one run: refused (bad root, size or stage, or no drawing surface: nothing was
// written), or the number of distinct files written and of files that could not be written.
struct SChartExportResult
{
    bool accepted = false;
    int written = 0;
    int failed = 0;
};

class CExporterCharts : public CExporter
{
public:
    // The three records are the creator's and must outlive the exporter.
    CExporterCharts(const SExportDocument* doc, const std::set<int>* codes, const ChartExportPathOptions* paths,
                    const Charts::ChartExportFilter* filter);
    CExporterCharts(const CExporterCharts&) = delete;
    CExporterCharts& operator=(const CExporterCharts&) = delete;
    ~CExporterCharts() = default;

    void Export(const std::string& folder) override;
    // The same, giving the counts (the automation server's way).
    SChartExportResult Run(const std::string& folder);
    const SChartExportResult& Result() const { return m_result; }

    // The progress window of the run (none: nothing is shown).
    IChartExportProgress* m_pProgress = nullptr;

    // ---- one chart, and its path (creating its folders)
    void ExportChart(int code, IChartImageTarget& target, const Charts::ChartSelection& selection);
    std::filesystem::path BuildChartFilePath(int code, const Charts::ChartSelection& selection);

    // Why a run was refused, empty when it was not: the texts of the refusals.
    static std::string CheckRun(const std::string& folder, int width, int height, int stage, int stages,
                                bool automation);

    const std::set<int>* m_pChartCodes;
    const ChartExportPathOptions* m_pPathOptions;
    const Charts::ChartExportFilter* m_pFilter;
    std::filesystem::path m_strFolder;
    int m_nChartsExported = 0;

private:
    void ExportDisplacementLineCharts(IChartImageTarget& target, bool polylines);
    void ExportSpecificBuildingCharts(IChartImageTarget& target);
    void ExportGenericBuildingCharts(IChartImageTarget& target);
    void ExportSpecificUtilityCharts(IChartImageTarget& target);
    void ExportGenericUtilityCharts(IChartImageTarget& target);
    void ExportRailTrackCharts(IChartImageTarget& target);
    // The chosen codes of first..last, in ascending order, with the current selection.
    void ExportCodes(int first, int last, IChartImageTarget& target);
    bool Chosen(int code) const { return m_pChartCodes->count(code) != 0; }
    bool StageChosen(int stage) const { return m_iStage == -1 || m_iStage == stage; }
    // Runs `perObject(stage, number)` for every chosen stage and object of the family, with
    // the selection's stage and entity set, and steps the progress after each object.
    template <class PerObject> void ForEachStageAndObject(int moduleId, PerObject&& perObject);
    void Message(const std::string& text);
    void Step();
    std::string EntityName(int code, int number) const;

    Charts::ChartSelection m_selection;
    std::set<std::filesystem::path> m_written;
    std::set<std::filesystem::path> m_failedPaths;
    SChartExportResult m_result;
    int m_stages = 0;
};

namespace Texts
{
inline constexpr const char* kChartsExported = "%i charts exported successfully";
inline constexpr const char* kChartsFailed = "%i charts exported, but %i chart file(s) could not be written.";
inline constexpr const char* kExportProgress = "Export Progress";
inline constexpr const char* kBadRoot =
    "The charts cannot be exported to \"%s\": choose a complete folder path.";
inline constexpr const char* kBadSize = "The image width and height must be whole numbers from 10 to 2000 pixels.";
inline constexpr const char* kBadStage = "Stage index %i does not exist in this model.";
inline constexpr const char* kNoSurface = "The chart images could not be drawn: no drawing surface of %i x %i "
                                          "pixels could be made. Nothing was exported.";
} // namespace Texts

} // namespace Groundel::Export
