#pragma once

// The building-damage export command: its settings, the folder chooser and the export.

#include "groundel/core/export/ExporterBDA.h"

#include <functional>

namespace Groundel::Export
{

// Shows Log.txt to the user with the desktop's default application (no shell); tests put
// their own opener here.
CExporterBDA::Opener& LogOpener();

// Image settings of the export (format, width, height) asked before the folder; false when
// the user cancels. While none is installed the defaults stay and the export goes on.
using ExportSettings = std::function<bool(CExporter& exporter)>;
ExportSettings& BuildingExportSettings();

// The command for one document: settings, then the folder chooser "Select the location" on
// the folder of the document's file, then the export into the chosen folder. Cancel in either
// exports nothing. The document is the one the command was given for, throughout.
void ExportBuildingDamage(const SExportDocument& document,
                          const Tarvex::Data::CSinkelGroundelPrefData* preferences);

} // namespace Groundel::Export
