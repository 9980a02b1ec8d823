#pragma once

// The export commands of the main frame, on the document the command was given for.

#include "groundel/export/core/ExporterCharts.h"

#include <set>
#include <string>

class CGroundelDoc;
class wxFrame;

// Building-damage export (31842): the rules keep it disabled; it runs when sent directly.
// Nothing happens without a document.
void OnExportBuildingDamage(CGroundelDoc* doc);

// Export Charts (32886): the selections, settings, folder and file-path choices, then the
// bulk chart export with its progress window. Nothing happens without a document.
void OnExportCharts(CGroundelDoc* doc, wxFrame* frame);

// The bulk chart export with no dialog, progress window or box (automation): the chosen
// kinds, layout, skips, image format (0 JPEG, 1 BMP, 2 WMF) at 1000 x 500, stage (-1 all).
Groundel::Export::SChartExportResult ExportChartsQuietly(CGroundelDoc& doc, const std::set<int>& codes,
                                                         const Groundel::Export::ChartExportPathOptions& paths,
                                                         const Groundel::Charts::ChartExportFilter& filter,
                                                         int format, int stage, const std::string& folder);
