#pragma once

// The building-damage export: for every specific building of an analysed model a folder of CSV
// files (and, through the chart hooks, chart images), grouped by building name. Specific
// buildings that share a name are the sub-buildings of one building. Why a building or a
// sub-building was left out, or why a name had to change, goes to Log.txt beside the folders.
// No window is touched here: questions and messages go through the prompt service, and the
// log is opened through a replaceable opener.

#include "groundel/core/export/ChartImages.h"
#include "groundelcal/model/PrefData.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class GroundelData;
class GroundelBuildingSummary;
namespace Tarvex::Data
{
class CUnit;
}
namespace Groundel::Charts
{
class IChartDocument;
}

namespace Groundel::Export
{

// What an exporter reads of its document. The exporter reads the model and changes nothing.
struct SExportDocument
{
    GroundelData* data = nullptr;
    const Tarvex::Data::CUnit* units = nullptr;
    std::filesystem::path pathName; // the model's data file; empty while it has none
    std::string title;              // as the document shows it
    // What the chart images read: the model, the units and the pending chart selection.
    Charts::IChartDocument* charts = nullptr;
};

// The file-name form of a record name: "," becomes "_", "/" and "\" become "#". True when the
// form differs from the name.
bool MakeValidFileName(const std::string& name, std::string& valid);
std::string ValidFileName(const std::string& name);
// The text without white space at either end (a chosen folder as the exporters take it).
std::string Trimmed(const std::string& text);

class CExporter
{
public:
    struct SSize
    {
        int cx = 1000;
        int cy = 500;
    };

    virtual void Export(const std::string& folder) = 0;

    int m_iImageType = 0; // chart images: 0 JPEG, 1 BMP, 2 WMF
    SSize m_size;
    const SExportDocument* m_pDoc = nullptr;
    int m_iStage = 0;
    // Where chart images are drawn: the program's target unless the creator sets another.
    ChartImageTargetFactory m_makeTarget;

protected:
    explicit CExporter(const SExportDocument* doc) : m_pDoc(doc), m_makeTarget(ChartImageTargets()) {}
    CExporter(const CExporter&) = default;
    CExporter& operator=(const CExporter&) = default;
    // Exporters live on their creator's stack and are destroyed as their own type.
    ~CExporter() = default;
};

struct SubBuildingEntry
{
    std::string m_strName; // file-name form of the sub-building name: its folder
    int m_iBuilding = 0;   // the specific building, from 1
};

struct BuildingGroup
{
    std::string m_strName; // file-name form of the building name: its folder
    std::vector<SubBuildingEntry> m_subBuildings;
};

class CExporterBDA : public CExporter
{
public:
    // Shows a written log to the user; false when it could not.
    using Opener = std::function<bool(const std::filesystem::path& file)>;

    // The document is the creator's; it must outlive the exporter. Number formats come from
    // the preferences given (the defaults without).
    explicit CExporterBDA(const SExportDocument* doc,
                          const Tarvex::Data::CSinkelGroundelPrefData* preferences = nullptr);
    CExporterBDA(const CExporterBDA&) = delete;
    CExporterBDA& operator=(const CExporterBDA&) = delete;
    ~CExporterBDA() = default;

    void Export(const std::string& folder) override;

    void GroupBuildings(std::string& log);
    // The critical segments of every building at a stage, one summary per group in group
    // order, for the text report; `log` receives the grouping's messages.
    void CollectBuildingSummaries(int stage, std::vector<GroundelBuildingSummary>& summaries, std::string& log);
    void AddBuildingToGroup(int building, std::string& log);

    // ---- the file writers; `folder` is the building's or the sub-building's folder
    std::string FileHeader(int building, bool withSubBuilding, int offset) const;
    void WriteSubBuildingResponse(const std::filesystem::path& folder, int group, int entry, double t,
                                  double d, double g);
    // Building_Response.csv; false when it could not be written.
    bool WriteBuildingResponse(const std::filesystem::path& folder, int group, double t, double d, double g);
    void WriteClassificationOfDamage(int strainSet, const std::filesystem::path& folder,
                                     const std::string& header);
    void WriteCriticalSubBuilding(int building, int offset, int segment, const std::filesystem::path& folder,
                                  const std::string& header);
    void WriteSubBuildingDetails(const std::filesystem::path& folder, int building);
    void WriteSubBuildingStrains(const std::filesystem::path& folder, int building);
    void WriteHorizontalDisplacement(const std::filesystem::path& folder, int building);
    void WriteVerticalDisplacement(const std::filesystem::path& folder, int building);
    void ExportDisplacementCharts(const std::filesystem::path& folder, int building);
    void ExportInteractionCharts(const std::filesystem::path& folder, int building);

    std::filesystem::path m_strFolder;
    std::string m_strTitle;
    std::vector<BuildingGroup> m_groups;

    Opener m_openLog;

    // Files that could not be written during the last Export.
    int FailedFiles() const { return m_failedFiles; }

private:
    const GroundelData& Data() const;
    const Tarvex::Data::CUnit& Units() const;
    // The folder or file-name form of a name, logged when it differs from the name. Besides
    // the three replacements, a name that would not be a folder of its own ("", ".", "..")
    // or that holds a NUL byte becomes "_": every path stays below the chosen folder.
    std::string FolderName(const std::string& name, std::string& log) const;
    void ExportBuilding(int group, std::string& log);
    bool WriteFile(const std::filesystem::path& file, const std::string& text);
    bool WriteLog(const std::string& log);
    // Draws one chart image of the building and writes it; a file not written is counted.
    void WriteChartImage(IChartImageTarget& target, Charts::CResultsChart& chart, const std::filesystem::path& file);
    // Runs `draw` with a target of the exporter's kind and size, the chart of `code` and the
    // document's pending offset kept; a surface that cannot be made counts as one failure.
    template <class Draw> void WithChart(int code, int building, Draw&& draw);

    Tarvex::Data::CSinkelGroundelPrefData m_preferences;
    int m_failedFiles = 0;
};

// Texts of the export.
namespace Texts
{
inline constexpr const char* kSuccess = "Building data exported sucessfully";
inline constexpr const char* kWriteError = "Error writing file\n%s";
inline constexpr const char* kFailedFiles = "Building data exported, but %i file(s) could not be written.";
} // namespace Texts

} // namespace Groundel::Export
