#include "groundel/automation/ChartExport.h"

namespace Groundel::Automation
{

int ExportChartsOfDocument(CGroundelDoc& /*doc*/, const SChartExportRequest& /*request*/)
{
    // Calls the bulk chart exporter (CExporterCharts::Export, in groundel/export) once that
    // lands, with the chart kinds 101..149 but 105 that the document offers, the Deep or Flat
    // layout, the image extension, 1000 x 500 pixels and the two skip filters; until then no
    // chart can be written.
    return -1;
}

} // namespace Groundel::Automation
