#pragma once

// The automation's bulk chart export into a folder; the request has passed the checks of
// CAutomationCalls::CheckChartExport.

#include <string>

class CGroundelDoc;

namespace Groundel::Automation
{

struct SChartExportRequest
{
    std::string folder;
    int layout = 0;            // 0 flat, 1 deep folders
    int imageFormat = 0;       // 0 .jpg, 1 .bmp, 2 .wmf
    int buildingThreshold = 4; // 0..3 skip charts below that damage category, 4 no filter
    int utilityThreshold = 2;  // 0 threshold, 1 limit, 2 no filter
    int stage = -1;            // -1 all stages
};

// 0 when the charts were written, -1 otherwise.
int ExportChartsOfDocument(CGroundelDoc& doc, const SChartExportRequest& request);

} // namespace Groundel::Automation
