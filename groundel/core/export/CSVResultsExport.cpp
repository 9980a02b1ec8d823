/*
 * Turns a selection of results into one CSV text and stores it at a chosen path. ExportCSVResults
 * is the outer step: it checks the target, lets WriteCSVResults fill a CCSVTextFile section by
 * section, then hands the collected text to a save function, so nothing is saved when a section
 * writer throws. InitialCSVSelection and CSVFormats prepare the selection and the number formats
 * that those two take as arguments. Problems reach the user as message boxes and the caller as a
 * bool.
 */
#include "groundel/core/export/CSVResultsExport.h"

#include "groundelcal/export/BuildingDamageCSV.h"
#include "groundelcal/export/CSVTextFile.h"
#include "groundelcal/export/UtilityDamageCSV.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/util/AtomicFile.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

namespace Groundel::Export
{

SCSVExportData InitialCSVSelection(const GroundelData& data)
{
    // Fields not assigned below, such as the grids, the contour result type, the load centres and
    // the intermediate points, keep what default construction gives them.
    SCSVExportData s;
    s.m_iStage = 0;
    s.m_iNumStages = data.NumStages(true, false);
    s.m_bDisplacements = data.ResultsExist(-1);
    s.m_bSpecificBuildingsUncombined = data.SpecificBuildingDamageResultsExist(-1, -1, false);
    s.m_bSpecificBuildingsCombined = data.SpecificBuildingDamageResultsExist(-1, -1, true);
    s.m_bSpecificUtilities =
        data.SpecificUtilityResultsExist(-1, -1, Tarvex::Data::CGraphicSettings::UDR_All);
    s.m_bGenericBuildingsUncombined = data.GenericBuildingDamageResultsExist(-1, -1, false);
    s.m_bGenericBuildingsCombined = data.GenericBuildingDamageResultsExist(-1, -1, true);
    s.m_bGenericUtilities = data.GenericUtilityResultsExist(-1, -1);
    s.m_bOmitStageReference = true;
    s.m_iContouringOption = 0;
    return s;
}

SCSVFormats CSVFormats(const Tarvex::Data::CSinkelGroundelPrefData& preferences)
{
    using namespace Tarvex::Util;
    // The braces fill SCSVFormats by position: Decimal becomes fixed, then engineering, then
    // scientific. All three members have one type, so reordering the struct would swap the formats
    // without a compile error.
    return {CFormat(preferences.NumFormat(Decimal)), CFormat(preferences.NumFormat(Engineering)),
            CFormat(preferences.NumFormat(Scientific))};
}

bool WriteCSVResults(const GroundelData& data, CCSVTextFile& file, const Tarvex::Data::CUnit& documentUnits,
                     const Tarvex::Data::CUnit& fileUnits, const SCSVExportData& selection,
                     const SExportColumnChoices& columns, const SCSVFormats& formats)
{
    // A copy carries the file's displacement and length units, so the document's own units
    // stay as they are even when a writer throws.
    Tarvex::Data::CUnit sectionUnits = documentUnits;
    sectionUnits.SetCurSel(Tarvex::dimDisplacement, fileUnits.GetCurSel(Tarvex::dimDisplacement));
    sectionUnits.SetCurSel(Tarvex::dimLength, fileUnits.GetCurSel(Tarvex::dimLength));
    // Stays true when the contour section is skipped, so a false result can come from the contour
    // writer alone.
    bool intervalsKept = true;
    std::string text;
    // Contours need both a grid and a non-zero result type; with either one lacking, the section
    // is left out.
    if (!selection.m_grids.empty() && selection.m_iContourResultType != 0)
    {
        intervalsKept = data.WriteCSVContourResults(text, sectionUnits, selection);
        file.WriteString(text);
        // The displacement section reuses this string, so it is emptied once the contour text has
        // been handed to the file.
        text.clear();
    }
    if (selection.m_bDisplacements || selection.m_bLoadCentres || selection.m_bIntermediatePoints)
    {
        data.WriteCSVDisplacementResults(text, sectionUnits, selection);
        file.WriteString(text);
    }
    if (selection.m_bSpecificBuildingsUncombined || selection.m_bSpecificBuildingsCombined)
    {
        WriteCSVBDAResults(data, file, sectionUnits, selection);
        // Critical values belong to the uncombined segments: a selection of combined results alone
        // gets the main building section without them.
        if (selection.m_bSpecificBuildingsUncombined)
        {
            WriteCSVBDAResults_CritValues(data, file, sectionUnits, selection);
        }
    }
    if (selection.m_bSpecificUtilities)
    {
        WriteCSVUDAResults(data, file, fileUnits, selection, formats.fixed, formats.engineering, formats.scientific);
    }
    if (selection.m_bGenericBuildingsUncombined || selection.m_bGenericBuildingsCombined)
    {
        const CBDAExportItems building = columns.building;
        WriteCSVGenericBDAResults(data, file, fileUnits, selection, building);
    }
    if (selection.m_bGenericUtilities)
    {
        const SExportColumnChoices copy = columns;
        WriteCSVGenericUDACoodsDisps(data, file, fileUnits, selection, copy.disps, formats.fixed, formats.engineering,
                                     formats.scientific);
        WriteCSVGenericUDAPulloutsRotations(data, file, fileUnits, selection, copy.pullouts, formats.fixed,
                                            formats.engineering, formats.scientific);
        WriteCSVGenericUDAStrains(data, file, fileUnits, selection, copy.strains, formats.fixed, formats.engineering,
                                  formats.scientific);
    }
    return intervalsKept;
}

bool ExportCSVResults(const GroundelData& data, const Tarvex::Data::CUnit& documentUnits,
                      const Tarvex::Data::CUnit& fileUnits, const SCSVExportData& selection,
                      const SExportColumnChoices& columns, const SCSVFormats& formats,
                      const std::filesystem::path& target, const SaveText& save)
{
    using namespace Tarvex::TvWin;
    // Replaced only when it is a file: a pipe, a device or a socket of that name is refused as
    // Open refuses it.
    if (const std::string refusal = Tarvex::Util::WriteTargetRefusal(target); !refusal.empty())
    {
        // The refusal text is the whole report here; the function returns before any section is
        // built, so the general write error does not follow it.
        MessageBox(refusal, kOk | kIconWarning);
        return false;
    }
    CCSVTextFile file(target);
    bool written = false;
    try
    {
        // False is not a failure. With one interval reset, the user sees that message, the save
        // still goes ahead, and the function returns true if it succeeds.
        if (!WriteCSVResults(data, file, documentUnits, fileUnits, selection, columns, formats))
        {
            MessageBox(kContourIntervalsReset, kOk);
        }
        // An empty std::function tests as false, so the default argument leads to
        // ReplaceFileAtomically.
        written = save ? save(file.GetText(), target) : Tarvex::Util::ReplaceFileAtomically(target, file.GetText());
    }
    catch (const std::exception&)
    {
        // Section writers and the save share this handler, so an exception from either ends in the
        // same write error below.
        written = false;
    }
    if (!written)
    {
        MessageBox(fmt::sprintf(kWriteError, target.string()), kOk | kIconWarning);
    }
    return written;
}

} // namespace Groundel::Export
