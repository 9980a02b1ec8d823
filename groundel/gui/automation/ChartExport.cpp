/*
 * Turns a chart export request into the inputs of the bulk exporter and runs it without user
 * interaction. The chart kinds come from the output item table, narrowed to what the document has
 * available, while the layout and thresholds become path options and a skip filter. A helper then
 * hands these to the exporter by address, and its result is reduced to 0 or -1.
 */
#include "groundel/gui/automation/ChartExport.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/gui/export/ChartImageTarget.h"
#include "groundel/core/export/ChartPaths.h"
#include "groundel/core/export/ExporterCharts.h"

#include <set>

namespace Groundel::Automation
{
namespace
{
// The bulk chart export with no dialog, progress window or box: the chosen kinds, layout,
// skips, image format (0 JPEG, 1 BMP, 2 WMF) at 1000 x 500, stage (-1 all).
Export::SChartExportResult ExportChartsQuietly(CGroundelDoc& doc, const std::set<int>& codes,
                                               const Export::ChartExportPathOptions& paths,
                                               const Charts::ChartExportFilter& filter, int format, int stage,
                                               const std::string& folder)
{
    InstallChartImageTargets();
    const Export::SExportDocument source{&doc.Data(), &doc.Files().Units(), doc.GetFilename().utf8_string(),
                                         doc.GetUserReadableName().utf8_string(), &doc};
    // The exporter is given addresses of locals and of the caller's arguments, so all of them must
    // stay alive until Run returns.
    Export::CExporterCharts exporter(&source, &codes, &paths, &filter);
    exporter.m_iImageType = format;
    exporter.m_size = {1000, 500};
    exporter.m_iStage = stage;
    return exporter.Run(folder);
}
} // namespace

int ExportChartsOfDocument(CGroundelDoc& doc, const SChartExportRequest& request)
{
    // Every chart kind the document can show; the kind of "any location" needs a point to be
    // picked, so it is never exported.
    std::set<int> codes;
    for (const SOutputItem& item : OutputItems())
    {
        if (item.view == EOutputView::kChart && item.code != Output::kAnyLocationChart &&
            IsItemAvailable(doc.Data(), item.code))
        {
            codes.insert(item.code);
        }
    }
    // Deep layout depends on the collected kinds, so the set must be complete by here. Any layout
    // other than 1 gives flat paths.
    const Export::ChartExportPathOptions paths = request.layout == 1
                                                     ? Export::ChartExportPathOptions::Deep(Export::AnyGenericKind(codes))
                                                     : Export::ChartExportPathOptions::Flat();
    Charts::ChartExportFilter filter;
    // The request has no setting for this skip, so it is always off.
    filter.bIgnoreAllZero = false;
    // A threshold of 2 turns the filter on with category 2; 4 or a negative value leaves it off
    // and the category untouched.
    filter.bIgnoreBuildingBelow = request.buildingThreshold >= 0 && request.buildingThreshold <= 3;
    if (filter.bIgnoreBuildingBelow)
    {
        filter.iDamageCategory = request.buildingThreshold;
    }
    filter.bIgnoreUtilityRailBelow = request.utilityThreshold == 0 || request.utilityThreshold == 1;
    if (filter.bIgnoreUtilityRailBelow)
    {
        filter.iCriterion = request.utilityThreshold;
    }
    const Export::SChartExportResult result =
        ExportChartsQuietly(doc, codes, paths, filter, request.imageFormat, request.stage, request.folder);
    // A single failed chart gives -1, even when the run itself was accepted.
    return result.accepted && result.failed == 0 ? 0 : -1;
}

} // namespace Groundel::Automation
