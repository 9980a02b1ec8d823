#pragma once

#include "groundelcal/export/CSVTextFile.h"
#include "groundelcal/export/ExportItemsCSV.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

class GroundelData;

// The building sections of the damage-result CSV file. Every row starts with its section tag
// and, unless the selection omits it, the stage index; values are converted to `units`.
// The writers report nothing: a stage or building without results gives no rows.

// "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS" and "BDA_SPECIFIC_RESULT_COMBINED_SEGMENTS", each
// when its choice is ticked, after one unit block.
void WriteCSVBDAResults(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& units,
                        const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection);

// "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS_CRITICAL_VALUES": one row per building and vertical
// offset, with or without results.
void WriteCSVBDAResults_CritValues(const GroundelData& data, CCSVTextFile& file,
                                   const Tarvex::Data::CUnit& units,
                                   const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection);

// "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS" and "BDA_GENERIC_RESULT_COMBINED_SEGMENTS" with the
// chosen columns only; nothing at all when no column is chosen.
void WriteCSVGenericBDAResults(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& units,
                               const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                               const CBDAExportItems& columns);
