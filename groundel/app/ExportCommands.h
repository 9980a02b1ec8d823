#pragma once

// The export commands of the main frame, on the document the command was given for.

class CGroundelDoc;

// Building-damage export (31842): the rules keep it disabled; it runs when sent directly.
// Nothing happens without a document.
void OnExportBuildingDamage(CGroundelDoc* doc);
