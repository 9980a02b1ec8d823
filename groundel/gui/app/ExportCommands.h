#pragma once

// The export commands of the main frame, on the document the command was given for.

#include "groundel/core/export/ExporterCharts.h"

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
