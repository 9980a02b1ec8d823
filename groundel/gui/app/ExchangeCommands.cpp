/*
 * Carries out three exchange commands: displacements in from CSV, results out to CSV, and a merge
 * of a sibling program's file. Each gathers the file and the choices first and returns early on a
 * refusal or Cancel. The two imports take a copy of the affected input before changing the model
 * and log it as an undo step afterwards; the export leaves the model as it is. Where a hook is set
 * in ExchangeDialogs(), it answers in place of the matching dialog.
 */
#include "groundel/gui/app/ExchangeCommands.h"
#include "groundel/core/document/UndoInputParts.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/LegacyModuleReader.h"
#include "groundel/core/exchange/SiblingImport.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/dialogs/SiblingImportDialogs.h"
#include "groundel/gui/export/ColumnTrees.h"
#include "groundel/core/export/CSVResultsExport.h"
#include "pellar/core/exchange/ImportedDisplacementsCSV.h"
#include "pellar/gui/dialogs/CSVDialogs.h"
#include "pellar/gui/prefs/GeoUnitsDialog.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/UnitsFileDialog.h"

#include <wx/utils.h>

#include <filesystem>

namespace Groundel
{

// One set of hooks for the whole program, built on first use. An empty hook means the real dialog
// is shown, so a hook that has been set stays in force until it is cleared.
SExchangeDialogs& ExchangeDialogs()
{
    static SExchangeDialogs dialogs;
    return dialogs;
}

namespace
{

using Tarvex::Data::CUnit;
using Data = Tarvex::Data::SinkelGroundelData;
namespace Prompt = Tarvex::TvWin;

// Returns false on Cancel, in which case the dialog's values are not fetched. A hook receives
// `units` itself and may change it directly.
bool AskUnits(bool displacement, bool length, CUnit& units, const wxString& title)
{
    if (ExchangeDialogs().units)
    {
        return ExchangeDialogs().units(displacement, length, units);
    }
    GeoUnitsDialog dialog(nullptr);
    dialog.Initialise(displacement, false, length, false, false, false, false, false, units);
    dialog.SetWindowHeader(title);
    if (dialog.ShowModal() != wxID_OK)
    {
        return false;
    }
    dialog.GetValues(units);
    return true;
}

// The document's hint goes out in either case; the explorers are refreshed just when there is a
// main window.
void RefreshAfterImport(CGroundelDoc& doc)
{
    doc.SendHint(kHintImportedDisplacements);
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->RefreshInputExplorer(doc, 0);
        frame->RefreshOutputExplorer(doc, 34);
    }
}

} // namespace

} // namespace Groundel

// The questions run from cheap to costly: file, refusal checks, results, settings. Returning at
// any of them leaves the model and its results untouched.
void OnImportDisplacementsCSV(CGroundelDoc* doc, wxWindow* parent)
{
    using namespace Groundel;
    Tarvex::TvWin::LogEvent("file::import::displacements");
    Prompt::SFileRequest request;
    request.defaultExtension = "csv";
    request.fileName = "Displacements.csv";
    request.filter = "Comma separated files (*.csv)|*.csv|";
    request.mustExist = true;
    const auto path = Prompt::Prompts().FileDialog(request);
    if (!path || !doc)
    {
        return;
    }
    // Refused before the results question: a refused file changes nothing.
    if (const std::string refusal = OpenRefusal(*path); !refusal.empty())
    {
        Prompt::MessageBox(refusal, Prompt::kOk | Prompt::kIconError);
        return;
    }
    // A file with nothing the import could take says why, and asks nothing.
    if (const auto refusal = Pellar::CImportedDisplacements().Refusal(std::filesystem::path(*path)); refusal.Refused())
    {
        Prompt::MessageBox(refusal.text, Prompt::kOk | refusal.style);
        return;
    }
    wxBusyCursor wait;
    // Asked before the settings, deleted only once a set has come in: a Cancel in the dialog or
    // a file with nothing to take keeps the results.
    if (!doc->Files().AskResultsInvalidation())
    {
        return;
    }
    // Starting values for the hook or the dialog, either of which may replace them.
    Data::SCSVImportData settings;
    settings.m_bSkipDuplicates = false;
    settings.m_dTolerance = 0.001;
    const CUnit& units = doc->Files().Units();
    bool confirmed = false;
    if (ExchangeDialogs().csvImport)
    {
        confirmed = ExchangeDialogs().csvImport(units, settings);
    }
    else
    {
        CDlgCSVImport dialog(units, settings, parent);
        confirmed = dialog.ShowModal() == wxID_OK;
        // Read after Cancel too; `confirmed` decides whether the settings are used.
        settings = dialog.GetImportSettings();
    }
    if (confirmed)
    {
        // The import asks and reports through these two callbacks. The units question goes through
        // AskUnits, so a units hook also answers questions raised in the middle of the import.
        Pellar::SImportPrompts prompts{
            [](bool d, bool l, CUnit& u) { return AskUnits(d, l, u, "Units"); },
            [](const std::string& text, unsigned style) { Prompt::MessageBox(text, Prompt::kOk | style); }};
        // Must be taken before Import, which writes straight into the document's data. It is
        // logged just when Import reports success, so an import that took nothing leaves no undo
        // step.
        const Tables::CInputPartsBefore before(doc->Data(), GroundelData::PART_IMPORTED_DISPLACEMENTS);
        if (Pellar::CImportedDisplacements().Import(std::filesystem::path(*path), doc->Data(), units, settings, prompts))
        {
            doc->Files().DeleteResultsForEdit();
            before.Log(doc->UndoManager());
            RefreshAfterImport(*doc);
            doc->Modify(true);
        }
    }
}

// Works on a const model and records neither an undo step nor a modification. Cancel in the
// selection or the file dialog ends the command before anything is written.
void CGroundelDoc::OnExportCSVResults()
{
    using namespace Groundel;
    Tarvex::TvWin::LogEvent("file::export::csv_results");
    const GroundelData& model = Data();
    Data::SCSVExportData selection = Export::InitialCSVSelection(model);
    if (ExchangeDialogs().csvExport)
    {
        if (!ExchangeDialogs().csvExport(model, selection))
        {
            return;
        }
    }
    else
    {
        std::set<Tarvex::GeoGlobal::EResultType> types;
        model.ResultsTypes(types);
        // The dialog takes plain numbers, so the result types are copied from the enum set into a
        // set of int.
        std::set<int> typeNumbers(types.begin(), types.end());
        std::set<int> kinds;
        model.DispResultTypes(kinds);
        std::vector<std::string> stages;
        model.GetStagesDescriptions(true, stages, false, true, true);
        // The two "Settings..." buttons choose the columns of the generic building and utility
        // sections; the export below copies the choices as they are when it writes.
        CDlgCSVExport dialog(&model, Data::Groundel, typeNumbers, kinds, m_files.Units(), selection, stages, 134,
                             Export::ChooseBuildingExportColumns, Export::ChooseUtilityExportColumns, nullptr);
        if (dialog.ShowModal() != wxID_OK)
        {
            return;
        }
        selection = dialog.GetSelection();
    }
    const Export::SCSVFormats formats = Export::CSVFormats(Groundel::Application()->Preferences());
    // The file's units start from the document's and are chosen beside the file name; the
    // document's own are never switched.
    CUnit fileUnits;
    // These are the three dimensions the file dialog offers. Copying their selections one by one
    // into a separate unit set keeps the file's choice apart from the document's.
    for (int d : {Tarvex::dimDisplacement, Tarvex::dimLength, Tarvex::dimAngle})
    {
        fileUnits.SetCurSel(d, m_files.Units().GetCurSel(d));
    }
    // The document's own path, with the results' extension: proposed as it stands, Enter and
    // the overwrite question would write the CSV over the model.
    const std::string proposed =
        std::filesystem::path(GetFilename().utf8_string()).replace_extension(".csv").string();
    Tarvex::CUnitsFileDialog dialog(false, fileUnits, {Tarvex::dimDisplacement, Tarvex::dimLength, Tarvex::dimAngle},
                                    "csv", proposed,
                                    Tarvex::CUnitsFileDialog::kOverwritePrompt, "Comma separated files (*.csv)|*.csv||",
                                    "Export Results to CSV");
    if (!dialog.DoModal())
    {
        return;
    }
    // A scripted run has no unit choosers to click: its hook chooses the units instead.
    if (ExchangeDialogs().units && !ExchangeDialogs().units(true, true, fileUnits))
    {
        return;
    }
    const std::string path = dialog.GetPathName();
    // Stays at its default when no column choices have been made.
    Export::SExportColumnChoices columns;
    if (Export::ColumnChoices())
    {
        columns = *Export::ColumnChoices();
    }
    Export::ExportCSVResults(model, m_files.Units(), fileUnits, selection, columns, formats,
                             std::filesystem::path(path));
}

// Everything is asked before anything is changed: file, selections, time step, summary, and last
// the loss of results. A No or Cancel at any point therefore leaves the document as it was.
void CGroundelDoc::OnImportSinkel()
{
    using namespace Groundel;
    Prompt::SFileRequest request;
    request.defaultExtension = "skd";
    request.filter = kSiblingFilter;
    request.mustExist = true;
    const auto path = Prompt::Prompts().FileDialog(request);
    if (!path)
    {
        return;
    }
    Tarvex::TvWin::LogEvent("file::import::sinkel");
    SSiblingFile file;
    std::vector<SSiblingMessage> messages;
    const bool read = ReadSiblingFile(std::filesystem::path(*path), file, messages);
    // Shown whether or not the reading succeeded, so a file that was read can still bring messages
    // with it.
    for (const SSiblingMessage& m : messages)
    {
        Prompt::MessageBox(m.text, m.style);
    }
    if (!read)
    {
        return;
    }
    SSinkelGroundelImportSelections selections = InitialSelections(file);
    if (ExchangeDialogs().siblingChoice)
    {
        if (!ExchangeDialogs().siblingChoice(Data(), selections))
        {
            return;
        }
    }
    else
    {
        CDlgSinkelGroundelImport dialog(Data(), selections, nullptr);
        if (dialog.ShowModal() != wxID_OK)
        {
            return;
        }
    }
    int kind = 0;
    int step = 0;
    // A file without consolidation time steps skips the question and merges with kind and step
    // both 0.
    const int steps = ConsolidationTimeSteps(file);
    if (steps > 0)
    {
        const auto texts = TimeStepTexts(steps, file.timeStepYears);
        // Steps count from 0 and the last one is proposed: with 5 steps that is step 4.
        step = steps - 1;
        if (ExchangeDialogs().siblingResults)
        {
            if (!ExchangeDialogs().siblingResults(texts, kind, step))
            {
                return;
            }
        }
        else
        {
            CDlgSinkelResultsImport dialog(texts, kind, step, nullptr);
            if (dialog.ShowModal() != wxID_OK)
            {
                return;
            }
        }
    }
    const std::string summary = ImportSummary(Data(), file, selections);
    // An empty summary means the selections bring nothing in, so the command ends before the
    // results are put at risk.
    if (summary.empty())
    {
        Prompt::MessageBox(kNothingToImport, Prompt::kOk | Prompt::kIconWarning);
        return;
    }
    if (Prompt::MessageBox(summary, Prompt::kYesNo | Prompt::kIconQuestion) != Prompt::kAnswerYes)
    {
        return;
    }
    if (Data().ResultsExist(-1))
    {
        if (Prompt::MessageBox(DocumentTexts::ResultsQuestionText(Data()), Prompt::kOkCancel) != Prompt::kAnswerOk)
        {
            return;
        }
        // The last question has been answered by now. The views go together with the results they
        // show, and the hint and the explorer refresh tell the rest of the program.
        DeleteResultsAndCloseViews();
        SendHint(Groundel::kHintResultsDeleted);
        RefreshOutputExplorer(Groundel::kHintResultsDeleted);
    }
    if (selections.m_bImportLocations)
    {
        Prompt::MessageBox(kSurfaceTypeNotice, Prompt::kOk | Prompt::kIconInformation);
    }
    // Holds the whole input, since the selections decide which parts the merge touches. It has to
    // precede the merge, and the step is logged once the merge is done.
    const Groundel::Tables::CInputPartsBefore before(Data(), GroundelData::PART_ALL_INPUT);
    MergeSiblingFile(Data(), file, selections, kind, step, std::filesystem::path(*path).extension().string(),
                     Groundel::Application()->Preferences().GetImportedDispTolerance());
    before.Log(UndoManager());
    Modify(true);
    // Sent whatever was selected, so views of these kinds refresh even if their data did not
    // change.
    for (long hint : {Groundel::kHintBackgroundData, Groundel::kHintDisplacementData,
                      Groundel::kHintPolylines, Groundel::kHintImportedDisplacements})
    {
        SendHint(hint);
    }
    RefreshInputExplorer(0);
}
