#pragma once

// The automation's bulk chart export into a folder.

#include <string>

class CGroundelDoc;

namespace Groundel::Automation
{

struct SChartExportRequest
{
    std::string folder;
    int layout = 0;            // 1 deep folders, otherwise flat
    int imageFormat = 0;       // 0 .jpg, 1 .bmp, 2 .wmf, others .jpg
    int buildingThreshold = 4; // 0..3 skip charts below that damage category
    int utilityThreshold = 2;  // 0 threshold, 1 limit
    int stage = -1;            // -1 all stages
};

// 0 when the charts were written, -1 otherwise.
int ExportChartsOfDocument(CGroundelDoc& doc, const SChartExportRequest& request);

} // namespace Groundel::Automation
