/*
 * Gathers the available chart codes, turns the request into path options and a filter, passes them
 * all to ExportChartsQuietly and reduces its result to a return code.
 */
#include "groundel/automation/ChartExport.h"

#include "groundel/app/GroundelDoc.h"
#include "groundel/app/core/Availability.h"
#include "groundel/app/ExportCommands.h"
#include "groundel/charts/core/ResultsChart.h"
#include "groundel/export/core/ChartPaths.h"

#include <set>

namespace Groundel::Automation
{

int ExportChartsOfDocument(CGroundelDoc& doc, const SChartExportRequest& request)
{
    // Every chart kind the document can show; the kind of "any location" needs a point to be
    // picked, so it is never exported.
    std::set<int> codes;
    for (int code = 101; code <= 149; ++code)
    {
        if (code != 105 && IsItemAvailable(doc.Data(), code))
        {
            codes.insert(code);
        }
    }
    // The codes must be complete by now: the deep layout depends on whether a generic kind is
    // among them.
    const Export::ChartExportPathOptions paths = request.layout == 1
                                                     ? Export::ChartExportPathOptions::Deep(Export::AnyGenericKind(codes))
                                                     : Export::ChartExportPathOptions::Flat();
    Charts::ChartExportFilter filter;
    filter.bIgnoreAllZero = false;
    // A threshold outside 0 to 3, such as the default 4, switches this filter off and leaves
    // iDamageCategory unset here.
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
    // One failed chart is enough for -1, even when the export was accepted.
    return result.accepted && result.failed == 0 ? 0 : -1;
}

} // namespace Groundel::Automation
