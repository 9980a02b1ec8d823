#pragma once

#include "groundelcal/export/CSVTextFile.h"
#include "groundelcal/export/UDAExportItems.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

class GroundelData;

// The utility sections of the damage-result CSV file. Every section starts with its unit
// block; every row with its tag and, unless the selection omits it, the stage index. Values
// are converted to `units` and written with the formats: `fixed` (decimal places) for most,
// `engineering` for the strain components and `scientific` for radii of curvature. The
// acceptance checks ("OK", "Fails", "-") are made against each utility's criteria.

// The three specific sections in file order: coordinates, pull-outs, strains.
void WriteCSVUDAResults(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& units,
                        const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                        const Tarvex::Util::CFormat& fixed, const Tarvex::Util::CFormat& engineering,
                        const Tarvex::Util::CFormat& scientific);

// "UDA_SPECIFIC_RESULT_COODS_DISPS": the joints of Jointed specific utilities.
void WriteCSVUDACoodsDisps(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& units,
                           const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                           const Tarvex::Util::CFormat& fixed);
// "UDA_SPECIFIC_RESULT_PULLOUTS_ROTATIONS": the joints of Jointed specific utilities.
void WriteCSVUDAPulloutsRotations(const GroundelData& data, CCSVTextFile& file,
                                  const Tarvex::Data::CUnit& units,
                                  const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                                  const Tarvex::Util::CFormat& fixed);
// "UDA_SPECIFIC_RESULT_STRAINS": the strain points of Jointed specific utilities.
void WriteCSVUDAStrains(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& units,
                        const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                        const Tarvex::Util::CFormat& fixed, const Tarvex::Util::CFormat& engineering,
                        const Tarvex::Util::CFormat& scientific);

// The generic sections write the chosen columns only, and nothing at all (no unit block
// either) when no column is chosen.
// "UDA_GENERIC_RESULT_COODS_DISPS": the joints of the transects of Jointed generic utilities.
void WriteCSVGenericUDACoodsDisps(const GroundelData& data, CCSVTextFile& file,
                                  const Tarvex::Data::CUnit& units,
                                  const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                                  const CUDAExportCSVDisps& columns, const Tarvex::Util::CFormat& fixed,
                                  const Tarvex::Util::CFormat& engineering,
                                  const Tarvex::Util::CFormat& scientific);
// "UDA_GENERIC_RESULT_PULLOUTS_ROTATIONS": the joints of the transects of Jointed generic
// utilities.
void WriteCSVGenericUDAPulloutsRotations(const GroundelData& data, CCSVTextFile& file,
                                         const Tarvex::Data::CUnit& units,
                                         const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                                         const CUDAExportCSVPR& columns, const Tarvex::Util::CFormat& fixed,
                                         const Tarvex::Util::CFormat& engineering,
                                         const Tarvex::Util::CFormat& scientific);
// "UDA_GENERIC_RESULT_STRAINS": the strain points of the transects of every generic utility.
void WriteCSVGenericUDAStrains(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& units,
                               const Tarvex::Data::SinkelGroundelData::SCSVExportData& selection,
                               const CUDAExportCSVStrains& columns, const Tarvex::Util::CFormat& fixed,
                               const Tarvex::Util::CFormat& engineering,
                               const Tarvex::Util::CFormat& scientific);
