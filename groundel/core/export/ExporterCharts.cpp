/*
 * Draws a model's chosen result charts into image files, one folder tree per run. Run checks the
 * request, opens a single drawing target and passes it to one method per selected chart family.
 * Those methods walk stages and objects through ForEachStageAndObject and describe the current
 * chart in the shared m_selection, which ExportChart reads to set up the chart and compose its
 * path. Because that selection is shared, each loop must set its index before the charts that
 * depend on it are drawn. Paths written and paths failed are collected along the way and become
 * the counts in the result.
 */
#include "groundel/core/export/ExporterCharts.h"

#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

namespace Groundel::Export
{

namespace
{
namespace TvWin = Tarvex::TvWin;
using Charts::ChartSelection;

// Decides two things in this exporter: whether CheckRun applies its stricter folder test, and
// whether Run may open message boxes. In this mode the outcome reaches the caller through the
// returned result alone.
bool Automation()
{
    return RunMode() == 2;
}
} // namespace

// Holds the program-wide factory as a function-local static, so it exists from the first call
// whatever the initialisation order. CExporter's constructor copies it, so assigning a new factory
// affects only exporters created afterwards. Until something is assigned it is empty, which Run
// treats as having no drawing surface.
ChartImageTargetFactory& ChartImageTargets()
{
    static ChartImageTargetFactory factory;
    return factory;
}

std::filesystem::path WithImageExtension(const std::filesystem::path& path, int kind)
{
    std::filesystem::path out = path;
    // Appends instead of replacing, so a dot inside a name survives: "Level 1.5" keeps its ".5",
    // which replace_extension would cut off. A kind outside 0 to 2 falls back to the first
    // extension rather than reading past the table.
    out += kChartImageExtensions[kind >= 0 && kind <= 2 ? kind : 0];
    return out;
}

// Only the pointers are stored: the codes, path options and filter must outlive the exporter's
// last Run. A null one is accepted here, but makes Run return before it does anything.
CExporterCharts::CExporterCharts(const SExportDocument* doc, const std::set<int>* codes,
                                 const ChartExportPathOptions* paths, const Charts::ChartExportFilter* filter)
    : CExporter(doc), m_pChartCodes(codes), m_pPathOptions(paths),
      m_pFilter(filter)
{
    // Here -1 stands for all stages. The base class default of 0 would restrict the run to the
    // first stage.
    m_iStage = -1;
}

// Returns the text of the first rule broken, or an empty string when the run may go ahead. Folder,
// size and stage are tested in that order, so a request with several errors reports only one.
std::string CExporterCharts::CheckRun(const std::string& folder, int width, int height, int stage, int stages,
                                      bool automation)
{
    // A relative folder would depend on the process's current directory, and an embedded NUL would
    // end the path early in system calls that take C strings.
    const std::filesystem::path root(folder);
    // An automation client names its folder itself: "a/../b" or "a/./b" is not taken on
    // trust, since the folder it leads to is not the one named.
    if (folder.empty() || !root.is_absolute() || folder.find('\0') != std::string::npos ||
        (automation && root.lexically_normal() != root && root.lexically_normal() != root / ""))
    {
        return fmt::sprintf(Texts::kBadRoot, folder);
    }
    if (width < kMinImageSide || width > kMaxImageSide || height < kMinImageSide || height > kMaxImageSide)
    {
        return Texts::kBadSize;
    }
    // Stage indexes count from 0, with -1 for all of them: a model with 4 stages accepts -1 to 3
    // and refuses 4.
    if (stage < -1 || stage >= stages)
    {
        return fmt::sprintf(Texts::kBadStage, stage);
    }
    return {};
}

void CExporterCharts::Export(const std::string& folder)
{
    Run(folder);
}

// Progress display is optional: without a progress object, this and Step do nothing and the export
// runs the same.
void CExporterCharts::Message(const std::string& text)
{
    if (m_pProgress)
    {
        m_pProgress->SetMessage(text);
    }
}

void CExporterCharts::Step()
{
    if (m_pProgress)
    {
        m_pProgress->StepIt();
    }
}

// Returns early, without marking the result accepted, when a pointer is missing, CheckRun refuses
// or no surface can be made. Once accepted, single images that cannot be written do not stop the
// run; they are counted.
SChartExportResult CExporterCharts::Run(const std::string& folder)
{
    // Everything a previous run left is cleared first, so the same exporter can run again and an
    // early return never hands back old counts.
    m_result = {};
    m_written.clear();
    m_failedPaths.clear();
    m_nChartsExported = 0;
    if (!m_pDoc || !m_pDoc->data || !m_pDoc->charts || !m_pChartCodes || !m_pPathOptions || !m_pFilter)
    {
        return m_result;
    }
    const GroundelData& data = *m_pDoc->data;
    m_stages = data.NumStages(true, false);
    const std::string trimmed = Trimmed(folder);
    if (const std::string refusal = CheckRun(trimmed, m_size.cx, m_size.cy, m_iStage, m_stages, Automation());
        !refusal.empty())
    {
        if (!Automation())
        {
            TvWin::MessageBox(refusal, TvWin::kOk | TvWin::kIconWarning);
        }
        return m_result;
    }
    m_strFolder = trimmed;

    std::unique_ptr<IChartImageTarget> target = m_makeTarget ? m_makeTarget() : nullptr;
    // A target that exists but fails to initialise is still released before it is dropped, as it
    // is at the end of a normal run.
    if (!target || !target->Initialise(m_iImageType, m_size.cx, m_size.cy))
    {
        if (target)
        {
            target->Release();
        }
        if (!Automation())
        {
            TvWin::MessageBox(fmt::sprintf(Texts::kNoSurface, m_size.cx, m_size.cy), TvWin::kOk | TvWin::kIconError);
        }
        return m_result;
    }
    // Accepted means that the checks passed and a surface exists, not that any file was written.
    // The folder is created only after this point, so a refused run leaves nothing on disk.
    m_result.accepted = true;
    std::error_code error;
    std::filesystem::create_directories(m_strFolder, error);

    const int stagesToExport = m_iStage == -1 ? m_stages : 1;
    long long objects = 0;
    // The progress total must match the calls to Step, one per object and exported stage, so only
    // selected families count. With 3 stages, 10 displacement lines and 4 rail tracks selected,
    // that gives 3 * 14 = 42 steps.
    for (int family : kChartFamilies)
    {
        if (AnyChartOfKindSelected(*m_pChartCodes, family))
        {
            objects += data.NumRecord(family);
        }
    }
    if (m_pProgress)
    {
        const long long steps = stagesToExport * objects;
        // The product is computed in long long, so it can exceed the int range that Start takes
        // and is capped instead of wrapping to a negative total.
        m_pProgress->Start(steps > INT_MAX ? INT_MAX : static_cast<int>(steps));
    }

    if (AnyChartOfKindSelected(*m_pChartCodes, 7))
        ExportDisplacementLineCharts(*target, false);
    if (AnyChartOfKindSelected(*m_pChartCodes, 8))
        ExportDisplacementLineCharts(*target, true);
    if (AnyChartOfKindSelected(*m_pChartCodes, 20))
        ExportSpecificBuildingCharts(*target);
    if (AnyChartOfKindSelected(*m_pChartCodes, 22))
        ExportGenericBuildingCharts(*target);
    if (AnyChartOfKindSelected(*m_pChartCodes, 27))
        ExportSpecificUtilityCharts(*target);
    if (AnyChartOfKindSelected(*m_pChartCodes, 28))
        ExportGenericUtilityCharts(*target);
    if (AnyChartOfKindSelected(*m_pChartCodes, 30))
        ExportRailTrackCharts(*target);
    target->Release();

    m_result.written = m_nChartsExported;
    int failed = 0;
    // A path that failed once but was written by another drawing is not a failure. If A and B
    // failed and A was also written, the result reports 1.
    for (const auto& path : m_failedPaths)
    {
        failed += m_written.count(path) ? 0 : 1;
    }
    m_result.failed = failed;
    if (!Automation())
    {
        if (failed == 0)
        {
            TvWin::MessageBox(fmt::sprintf(Texts::kChartsExported, m_nChartsExported),
                              TvWin::kOk | TvWin::kIconInformation);
        }
        else
        {
            TvWin::MessageBox(fmt::sprintf(Texts::kChartsFailed, m_nChartsExported, failed),
                              TvWin::kOk | TvWin::kIconWarning);
        }
    }
    return m_result;
}

// Calls perObject with the stage index from 0 and the object number from 1, while the selection
// holds both from 0. Stages not chosen are passed over without a step, in line with the total Run
// computed.
template <class PerObject> void CExporterCharts::ForEachStageAndObject(int moduleId, PerObject&& perObject)
{
    // Clears what the previous family left behind. This happens once per family, not per object,
    // so any further index a callback sets stays until it is overwritten.
    m_selection = {};
    const int count = m_pDoc->data->NumRecord(moduleId);
    for (int i = 0; i < m_stages; ++i)
    {
        if (!StageChosen(i))
            continue;
        m_selection.iStage = i;
        for (int j = 1; j <= count; ++j)
        {
            m_selection.iEntity = j - 1;
            perObject(i, j);
            Step();
        }
    }
}

// Maps a chart code to the record it belongs to and returns that record's name; number counts from
// 1. Specific buildings and utilities add their sub-name, since several may share the first one.
// Codes between the ranges, such as 115 or 145, give an empty name.
std::string CExporterCharts::EntityName(int code, int number) const
{
    const GroundelData& data = *m_pDoc->data;
    if (code == Output::kDisplacementLineChart)
        return data.GetDisplacementLine(number).GetName();
    if (code == Output::kDisplacementPolylineChart)
        return data.GetDisplacementPolyline(number).GetName();
    if (code == 107 || code == 108)
    {
        const auto& b = data.GetSpecificBuilding(number);
        return b.GetName() + " - " + b.GetSubBuildingName();
    }
    if (code >= 110 && code <= 114)
        return data.GetGenericBuilding(number).GetName();
    if (code >= 116 && code <= 124)
    {
        const auto& u = data.GetSpecificUtility(number);
        return u.GetName() + " - " + u.GetSubUtilityName();
    }
    if (code >= 126 && code <= 144)
        return data.GetGenericUtility(number).GetName();
    if (code >= 146 && code <= 149)
        return data.GetRailTrack(number).GetName();
    return {};
}

std::filesystem::path CExporterCharts::BuildChartFilePath(int code, const ChartSelection& s)
{
    SChartPathParts parts;
    parts.stageIndex = s.iStage;
    parts.stageName = m_pDoc->data->GetStageName(s.iStage);
    parts.code = code;
    // The selection counts objects from 0 and the record getters from 1, hence the +1 here and in
    // the name lookup.
    parts.objectNumber = s.iEntity + 1;
    parts.entityName = EntityName(code, s.iEntity + 1);
    parts.title = Charts::ChartString(ChartViewTitleId(code));
    parts.tags = ChartTags(code, s);
    const SChartPath path = ComposeChartPath(*m_pPathOptions, parts);
    std::filesystem::path folder = m_strFolder;
    std::error_code error;
    // create_directory makes a single level and needs its parent, so the folders are made from the
    // outside in. One that already exists is not an error, which matters because many charts share
    // a folder.
    for (const std::string& level : path.folders)
    {
        folder /= level;
        std::filesystem::create_directory(folder, error);
    }
    return folder / path.fileName;
}

void CExporterCharts::ExportChart(int code, IChartImageTarget& target, const ChartSelection& selection)
{
    // A code without a chart is passed over silently and counts neither as written nor as failed.
    // The same goes for a chart the filter rejects below.
    if (!FactoryHasChart(code))
    {
        return;
    }
    std::unique_ptr<Charts::CResultsChart> chart = Charts::CreateChart(code);
    if (!chart)
    {
        return;
    }
    const std::filesystem::path path = BuildChartFilePath(code, selection);
    // The order matters: the chart needs its document before it can be set up, and the filter is
    // asked about the chart as set up for this selection.
    chart->SetDoc(m_pDoc->charts);
    chart->SetUpChart(selection);
    if (!chart->MeetsExportFilter(*m_pFilter))
    {
        return;
    }
    target.Draw(*chart);
    // A file counts once however often it is written: two drawings of one path are one file.
    if (target.WriteImage(path))
    {
        if (m_written.insert(path).second)
        {
            ++m_nChartsExported;
        }
    }
    else
    {
        m_failedPaths.insert(path);
    }
}

void CExporterCharts::ExportDisplacementLineCharts(IChartImageTarget& target, bool polylines)
{
    const int code = polylines ? Output::kDisplacementPolylineChart : Output::kDisplacementLineChart;
    ForEachStageAndObject(polylines ? 8 : 7,
                          [&](int i, int j)
                          {
                              Message(fmt::sprintf(polylines
                                                       ? "Exporting charts for Stage %i, Displacement Polyline %i \"%s\""
                                                       : "Exporting charts for Stage %i, Displacement Line %i \"%s\"",
                                                   i, j, EntityName(code, j)));
                              if (Chosen(code))
                                  ExportChart(code, target, m_selection);
                          });
}

// Draws chart 107 once per vertical offset and pass, and 108 once per segment of that pass. If one
// offset has 3 separate and 1 combined segment and a second has 2 separate ones only, that is
// three drawings of 107 and six of 108.
void CExporterCharts::ExportSpecificBuildingCharts(IChartImageTarget& target)
{
    const GroundelData& data = *m_pDoc->data;
    ForEachStageAndObject(
        20,
        [&](int i, int j)
        {
            Message(fmt::sprintf("Exporting charts for Stage %i, Specific Building %i \"%s\"", i, j, EntityName(107, j)));
            const CSpecificBuilding& b = data.GetSpecificBuilding(j);
            for (int k = 0; k < b.GetBuildingDamageProperties().NumberOfVerticalOffsets(); ++k)
            {
                m_selection.iOffset = k;
                for (const bool combined : {false, true})
                {
                    // The combined pass comes last, so break skips just that pass and the next
                    // offset still gets its turn.
                    if (combined && !b.CombinedSegmentsExist(i, k))
                        break;
                    m_selection.bCombined = combined;
                    if (Chosen(107))
                        ExportChart(107, target, m_selection);
                    // The segment count belongs to this stage, pass and offset, so it is read
                    // again inside the loops.
                    const int n = b.NumBuildingDamageResults(i, combined, k);
                    for (int l = 1; l <= n; ++l)
                    {
                        m_selection.iSegment = l - 1;
                        if (Chosen(108))
                            ExportChart(108, target, m_selection);
                    }
                }
            }
        });
}

// Works in two parts: charts 111 and 112 for each transect, then 113 and 114 for the building as a
// whole. With 2 transects, 1 offset, no combined segments, 4 segments and 3 L/H levels, 111 is
// drawn 2 times and 112 2 * 4 * 3 = 24 times.
void CExporterCharts::ExportGenericBuildingCharts(IChartImageTarget& target)
{
    const GroundelData& data = *m_pDoc->data;
    ForEachStageAndObject(
        22,
        [&](int i, int j)
        {
            const CGenericBuilding& b = data.GetGenericBuilding(j);
            // Code 110 serves only to pick the generic-building name; no chart of that code is
            // drawn here.
            const std::string name = EntityName(110, j);
            const int offsets = b.GetBuildingDamageProperties().NumberOfVerticalOffsets();
            for (int t = 1; t <= b.NumTransects(); ++t)
            {
                m_selection.iTransect = t - 1;
                Message(fmt::sprintf("Exporting charts for Stage %i, by Transect for Generic Building %i \"%s\", "
                                     "Transect %i",
                                     i, j, name, t));
                const CBuildingTransect& transect = b.GetTransect(t);
                for (int k = 0; k < offsets; ++k)
                {
                    m_selection.iOffset = k;
                    for (const bool combined : {false, true})
                    {
                        if (combined && !b.CombinedSegmentsExist(i, t, k))
                            break;
                        m_selection.bCombined = combined;
                        if (Chosen(111))
                            ExportChart(111, target, m_selection);
                        // Both passes draw every (segment, L/H) pair; the counts are those of
                        // the first L/H level, as the transect keeps them.
                        const int n = transect.NumBuildingDamageResults(i, combined, k);
                        for (int s = 1; s <= n; ++s)
                        {
                            m_selection.iSegment = s - 1;
                            for (int h = 1; h <= b.NumLOverH(); ++h)
                            {
                                m_selection.iLH = h - 1;
                                if (Chosen(112))
                                    ExportChart(112, target, m_selection);
                            }
                        }
                    }
                }
            }
            Message(fmt::sprintf("Exporting charts for Stage %i, by Building for Generic Building %i: \"%s\"", i, j,
                                 name));
            // Outside the transect loop, so these charts are drawn once per offset and pass
            // however many transects there are.
            for (int o = 1; o <= offsets; ++o)
            {
                m_selection.iOffset = o - 1;
                for (const bool combined : {false, true})
                {
                    if (combined && !b.CombinedSegmentsExist(i, -1, o - 1))
                        break;
                    m_selection.bCombined = combined;
                    for (int code : {113, 114})
                        if (Chosen(code))
                            ExportChart(code, target, m_selection);
                }
            }
        });
}

void CExporterCharts::ExportSpecificUtilityCharts(IChartImageTarget& target)
{
    ForEachStageAndObject(27,
                          [&](int i, int j)
                          {
                              const CSpecificUtility& u = m_pDoc->data->GetSpecificUtility(j);
                              Message(fmt::sprintf("Exporting charts for Stage %i, Specific Utility %i \"%s - %s\"", i,
                                                   j, u.GetName(), u.GetSubUtilityName()));
                              ExportCodes(116, 124, target);
                          });
}

// Codes 127 to 135 are drawn for each transect and 136 to 144 once per utility. With all codes
// chosen, 5 transects lead to at most 5 * 9 + 9 = 54 drawings per stage.
void CExporterCharts::ExportGenericUtilityCharts(IChartImageTarget& target)
{
    ForEachStageAndObject(
        28,
        [&](int i, int j)
        {
            const CGenericUtility& u = m_pDoc->data->GetGenericUtility(j);
            for (int t = 1; t <= u.NumTransects(); ++t)
            {
                m_selection.iTransect = t - 1;
                Message(fmt::sprintf("Exporting charts for Stage %i, by Transect for Generic Utility %i \"%s\", "
                                     "Transect %i",
                                     i, j, u.GetName(), t));
                ExportCodes(127, 135, target);
            }
            Message(fmt::sprintf("Exporting charts for Stage %i, by Utility for Generic Utility %i \"%s\"", i, j,
                                 u.GetName()));
            ExportCodes(136, 144, target);
        });
}

void CExporterCharts::ExportRailTrackCharts(IChartImageTarget& target)
{
    ForEachStageAndObject(30,
                          [&](int i, int j)
                          {
                              Message(fmt::sprintf("Exporting charts for Stage %i, Rail Track %i \"%s\"", i, j,
                                                   m_pDoc->data->GetRailTrack(j).GetName()));
                              ExportCodes(146, 149, target);
                          });
}

// Both ends of the range are included. The caller must have filled m_selection, as every code in
// the range is drawn with the same one.
void CExporterCharts::ExportCodes(int first, int last, IChartImageTarget& target)
{
    for (int code = first; code <= last; ++code)
    {
        if (Chosen(code))
        {
            ExportChart(code, target, m_selection);
        }
    }
}

} // namespace Groundel::Export
