/*
 * Runs the export behind two steps that can each end it early, the installed settings hook and
 * then the folder prompt; the hook and the log opener live in function-local statics that callers
 * replace by assignment.
 */
#include "groundel/gui/export/BuildingDamageExport.h"

#include "tvwin/core/PromptService.h"

#include <wx/utils.h>

namespace Groundel::Export
{

CExporterBDA::Opener& LogOpener()
{
    static CExporterBDA::Opener opener = [](const std::filesystem::path& file)
    { return wxLaunchDefaultApplication(wxString::FromUTF8(file.string())); };
    return opener;
}

ExportSettings& BuildingExportSettings()
{
    static ExportSettings settings;
    return settings;
}

void ExportBuildingDamage(const SExportDocument& document,
                          const Tarvex::Data::CSinkelGroundelPrefData* preferences)
{
    // Built before the hook is asked, because the hook receives this same exporter by reference
    // and what it sets must still be there when Export runs.
    CExporterBDA exporter(&document, preferences);
    if (BuildingExportSettings() && !BuildingExportSettings()(exporter))
    {
        return;
    }
    const std::optional<std::string> folder = Tarvex::TvWin::Prompts().FolderDialog(
        "Select the location", document.pathName.parent_path().string());
    if (!folder)
    {
        return;
    }
    exporter.m_openLog = LogOpener();
    exporter.Export(*folder);
}

} // namespace Groundel::Export
