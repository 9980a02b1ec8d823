/*
 * Gives the building-damage export pointers to the document's own model and units, not copies,
 * with its names as UTF-8 and the application's preferences.
 */
#include "groundel/app/ExportCommands.h"

#include "groundel/app/GroundelApp.h"
#include "groundel/app/GroundelDoc.h"
#include "groundel/export/BuildingDamageExport.h"

void OnExportBuildingDamage(CGroundelDoc* doc)
{
    if (!doc)
    {
        return;
    }
    const Groundel::Export::SExportDocument source{&doc->Data(), &doc->Files().m_units,
                                                   doc->GetFilename().utf8_string(),
                                                   doc->GetUserReadableName().utf8_string()};
    Groundel::Export::ExportBuildingDamage(source, &wxGetApp().Preferences());
}
