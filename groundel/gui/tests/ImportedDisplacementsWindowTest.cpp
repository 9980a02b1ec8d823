// The imported displacement sets as a user reaches them: a model with two sets, the table
// opened by its command, a tab renamed; the CSV results export run by its command and read
// back by the CSV import command; pictures of the table and of the export dialog.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/app/ExchangeCommands.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/export/CSVResultsExport.h"
#include "groundel/core/tables/TableImportedDisplacements.h"
#include "groundel/gui/tables/ImportedDisplacementsView.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/dialogs/SiblingImportDialogs.h"
#include "pellar/core/exchange/ImportedDisplacementsCSV.h"
#include "pellar/gui/dialogs/CSVDialogs.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/DialogDriving.h"
#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The sibling import's second choice of results.
constexpr int kSiblingRadioSecond = Groundel::Cmd::WxId(33346);
// The sibling import's fourth choice of results.
constexpr int kSiblingRadioFourth = Groundel::Cmd::WxId(33349);
// The sibling import's fifth choice of results.
constexpr int kSiblingRadioFifth = Groundel::Cmd::WxId(33347);
// The label over the sibling import's choices.
constexpr int kSiblingRadiosLabel = Groundel::Cmd::WxId(33348);
} // namespace

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;
using Tarvex::Data::CImportedDisplacement;

// One session carries every stage in turn: rename by tab, the export dialog, export, a cancelled
// import, a real import, Undo and Redo. Later counts build on earlier ones, so the two sets made
// at the start must survive up to the import, which then adds set 3. Tab pages count from 0 and
// sets from 1, so page 1 is set 2.
TEST(ImportedDisplacementsWindow, TwoSetsRenamedExportedAndImported)
{
    // The session opens a copy, so the shipped example stays as it is. The process id in both
    // names keeps test runs going on at the same time from sharing a file.
    const fs::path copy = fs::temp_directory_path() / ("imported-sets-" + std::to_string(::getpid()) + ".gnd");
    fs::copy_file(std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd", copy,
                  fs::copy_options::overwrite_existing);
    const fs::path csv = fs::temp_directory_path() / ("imported-sets-" + std::to_string(::getpid()) + ".csv");
    // Declared ahead of the session, so it is destroyed after it and the files go once the program
    // is down, on an early return from a failed ASSERT too. Removing a path that does not exist is
    // no error, which covers a stop before the CSV is written.
    struct SRemove
    {
        std::vector<fs::path> paths;
        ~SRemove()
        {
            for (const auto& p : paths)
                fs::remove(p);
        }
    } remove{{copy, csv}};
    GroundelGuiTest::CProgramSession session("imported-sets", copy.string());
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    // The answers to the program's prompts are queued here ahead of the command that asks for
    // them, and what was asked can be read back from the records. The scope ends before the
    // prompts it refers to, and both end before the session.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();
    // Clears sets 1 to N, so that the two added below become sets 1 and 2 whatever the example
    // holds.
    model.DeleteImportedDisplacementsSet(1, model.NumImportedDisplacementsSets());
    std::vector<CImportedDisplacement> north, south;
    for (int i = 0; i < 12; ++i)
    {
        // Each entry is a position followed by its displacement, in metres. At i = 11 the north
        // point lies at x = 110, y = 5 and moves -0.011 in z; its south twin at y = -5 moves
        // 0.0055 in x and -0.022 in z.
        north.push_back({{10.0 * i, 5, 0}, {0, 0, -0.001 * i}});
        south.push_back({{10.0 * i, -5, 0}, {0.0005 * i, 0, -0.002 * i}});
    }
    model.AddImportedDispacementSet(north, "Survey north");
    model.AddImportedDispacementSet(south, "Survey south");
    // The sets went straight into the model, not through a command, so results and open views are
    // dropped first and the table opened next is built on the new sets.
    doc->DeleteResultsAndCloseViews();

    session.Command(WxId(Groundel::Cmd::kDataImportedDisplacements));
    PumpEvents({}, 600);
    auto* view = dynamic_cast<Groundel::Tables::CTableImportedDisplacementsView*>(
        doc->Views().FindSlot(Groundel::SlotOfView("CTableImportedDisplacements")));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Tabs(), nullptr);
    EXPECT_EQ(view->Tabs()->GetPageCount(), 2u);
    // A rename has to reach three places: the set in the model, the text of the tab and the
    // document's modified state. The return value is 1 when the name is taken; a cancelled request
    // below gives 0.
    EXPECT_EQ(view->RenamePage(1, "Survey south (March)"), 1);
    EXPECT_EQ(model.GetImportedDisplacementsSet(2).GetName(), "Survey south (March)");
    EXPECT_EQ(view->Tabs()->GetPageText(1), "Survey south (March)");
    EXPECT_TRUE(doc->IsModified());
    // Rename... asks for the name, proposing the tab's own; Cancel keeps it.
    prompts.QueueText(std::string("Survey north (April)"));
    // An empty optional stands for Cancel. Answers are used in the order queued, so page 0 gets
    // the April name and page 1 gets the Cancel.
    prompts.QueueText(std::nullopt);
    EXPECT_EQ(view->AskRenamePage(0), 1);
    EXPECT_EQ(view->AskRenamePage(1), 0);
    ASSERT_GE(prompts.Records().size(), 2u);
    // Counted from the end, because the records hold earlier prompts as well: the last but one is
    // the request for page 0, the last the one for page 1. The latter must propose the name given
    // by RenamePage, not the one the set was created with.
    const auto& asked = prompts.Records()[prompts.Records().size() - 2];
    EXPECT_EQ(asked.kind, Tarvex::TvWin::SPromptRecord::Text);
    EXPECT_EQ(asked.text, "Name");
    EXPECT_EQ(asked.caption, "Rename");
    EXPECT_EQ(asked.initial, "Survey north");
    EXPECT_EQ(prompts.Records().back().initial, "Survey south (March)");
    EXPECT_EQ(model.GetImportedDisplacementsSet(1).GetName(), "Survey north (April)");
    EXPECT_EQ(view->Tabs()->GetPageText(0), "Survey north (April)");
    EXPECT_EQ(model.GetImportedDisplacementsSet(2).GetName(), "Survey south (March)");
    view->ShowPage(1);
    PumpEvents({}, 400);
    EXPECT_EQ(view->Table()->GetTotalRecs(), 12);
    EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(view->GetFrame(), "imported-displacements-table.png").IsOk());

    // The export dialog as the command shows it.
    {
        const auto initial = Groundel::Export::InitialCSVSelection(model);
        std::vector<std::string> stages;
        model.GetStagesDescriptions(true, stages, false, true, true);
        // Taken before the dialog exists, so that faults logged earlier in the run are not blamed
        // on it.
        const std::size_t faultsBefore = GroundelGuiTest::ToolkitFaults().size();
        // Shown without a modal loop, so the test goes on while the dialog is up and can measure
        // it.
        auto* dialog = new CDlgCSVExport(&model, 1, {1, 2, 3, 4}, {0}, doc->Files().Units(), initial, stages, 134, {},
                                         {}, session.Frame());
        dialog->Show();
        PumpEvents({}, 500);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "csv-export-dialog.png").IsOk());
        // Every control at least as large as it asks to be: GTK says so when one is squeezed.
        EXPECT_EQ(GroundelGuiTest::ToolkitFaultsSince(faultsBefore), std::vector<std::string>{});
        // Looks at the check boxes one level down, inside the dialog's direct children. A box
        // narrower than its best size would cut its label short.
        for (wxWindow* control : dialog->GetChildren())
        {
            for (wxWindow* inner : control->GetChildren())
            {
                if (auto* check = dynamic_cast<wxCheckBox*>(inner); check && check->IsShown())
                {
                    EXPECT_GE(check->GetSize().x, check->GetBestSize().x) << check->GetLabel();
                }
            }
        }
        // A top-level window is closed with Destroy, not delete, since events for it may still be
        // waiting.
        dialog->Destroy();
    }

    // The CSV results file by its command, in millimetres, then read back by the import.
    auto& hooks = Groundel::ExchangeDialogs();
    // The hooks stand in for the exchange dialogs: each fills in the settings a user would choose
    // and returns true for OK or false for Cancel. They stay in force until they are reset below.
    hooks.csvExport = [](const GroundelData&, Tarvex::Data::SinkelGroundelData::SCSVExportData& s) {
        s.m_bDisplacements = true;
        return true;
    };
    hooks.units = [](bool, bool, Tarvex::Data::CUnit& units) {
        units.SetCurSel(Tarvex::dimDisplacement, 1);
        return true;
    };
    hooks.csvImport = [](const Tarvex::Data::CUnit&, Tarvex::Data::SinkelGroundelData::SCSVImportData&) { return true; };
    // The units hook picks another displacement unit for the file. That choice must stay with the
    // export, so the document's own units are compared afterwards.
    const auto unitsBefore = doc->Files().Units();
    prompts.QueuePath(csv.string());
    session.Command(WxId(Groundel::Cmd::kFileExportCsv));
    PumpEvents({}, 300);
    ASSERT_TRUE(fs::exists(csv));
    EXPECT_EQ(doc->Files().Units(), unitsBefore);
    // The save dialog starts from the document's own path and name, with the results' extension.
    {
        const auto& records = prompts.Records();
        // Searched from the newest record back, so the latest prompt with this caption is the one
        // checked.
        const auto asked = std::find_if(records.rbegin(), records.rend(),
                                        [](const auto& r) { return r.caption == "Export Results to CSV"; });
        ASSERT_NE(asked, records.rend());
        EXPECT_EQ(asked->initial, copy.stem().string() + ".csv");
        EXPECT_EQ(asked->text, "Comma separated files (*.csv)|*.csv");
    }
    // Appended as the last line so that it becomes the last displacement of the imported set. The
    // file is in millimetres, so its final 6 must arrive as 0.006 m. The temporary stream closes
    // at the end of the statement, before the import reads the file.
    std::ofstream(csv, std::ios::app) << "POINT_RESULT,1,2,3,4,5,6\n";
    // Cancel in the import settings: nothing comes in and nothing is logged.
    const int steps = doc->UndoManager().NumEntries();
    // The path is still answered, so the import gets as far as its settings and is cancelled
    // there. The set count and the number of undo entries must both stay put.
    hooks.csvImport = [](const Tarvex::Data::CUnit&, Tarvex::Data::SinkelGroundelData::SCSVImportData&) { return false; };
    prompts.QueuePath(csv.string());
    session.Command(WxId(Groundel::Cmd::kImportDisplacements));
    PumpEvents({}, 300);
    EXPECT_EQ(model.NumImportedDisplacementsSets(), 2);
    EXPECT_EQ(doc->UndoManager().NumEntries(), steps);
    hooks.csvImport = [](const Tarvex::Data::CUnit&, Tarvex::Data::SinkelGroundelData::SCSVImportData&) { return true; };
    // The cancelled run used up its queued path, so the same file is queued again.
    prompts.QueuePath(csv.string());
    session.Command(WxId(Groundel::Cmd::kImportDisplacements));
    PumpEvents({}, 300);
    hooks = {};
    // Stops here if the set did not arrive, since set 3 is read next.
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 3);
    const auto& imported = model.GetImportedDisplacementsSet(3);
    ASSERT_GE(imported.NumDisplacements(), 1);
    EXPECT_DOUBLE_EQ(imported.GetDisplacements().back().GetZdisplacement(), 0.006);
    // The table has been open since before the import, so its tabs must follow the model without
    // being reopened.
    EXPECT_EQ(view->Tabs()->GetPageCount(), 3u);

    // The import is one step: Undo takes the set out again, Redo brings it back.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    EXPECT_EQ(model.NumImportedDisplacementsSets(), 2);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    EXPECT_EQ(model.NumImportedDisplacementsSets(), 3);
}

namespace
{
// Whether the explorer's tree shows an item with this text.
bool TreeShows(wxTreeCtrl* tree, const wxString& text)
{
    // Walks the whole tree with a stack of its own instead of recursion. Children are pushed
    // whether or not their parent is expanded, so an item in a collapsed branch counts as shown.
    // The text must match in full.
    std::vector<wxTreeItemId> open{tree->GetRootItem()};
    while (!open.empty())
    {
        const wxTreeItemId item = open.back();
        open.pop_back();
        // An empty tree has an invalid root: it is skipped here, the stack runs out and the answer
        // is false.
        if (!item.IsOk())
            continue;
        // The root's text is left out of the comparison, but its children are still visited.
        if (item != tree->GetRootItem() && tree->GetItemText(item) == text)
            return true;
        // The cookie holds the place in one item's list of children, so each item gets a fresh
        // one, set by GetFirstChild and advanced by GetNextChild.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            open.push_back(child);
    }
    return false;
}
} // namespace

// A model with no imported sets takes one from a CSV file: both explorers show it, and Undo
// takes it out of both again (a stale output leaf opened a blank text tab), Redo back in.
TEST(ImportedDisplacementsUndoWindow, UndoOfAnImportTakesItOutOfBothExplorers)
{
    const fs::path csv = fs::temp_directory_path() / ("imported-undo-" + std::to_string(::getpid()) + ".csv");
    GroundelGuiTest::CProgramSession session("imported-undo");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& model = doc->Data();
    model.DeleteImportedDisplacementsSet(1, model.NumImportedDisplacementsSets());
    // Solved first, so that there are results for the CSV export below to write.
    doc->SolveSynchronously();
    PumpEvents({}, 300);
    CExplorerPane* input = session.Frame()->InputExplorer();
    CExplorerPane* output = session.Frame()->OutputExplorer();
    ASSERT_NE(output, nullptr);
    session.Frame()->RefreshInputExplorer(*doc, 0);
    session.Frame()->RefreshOutputExplorer(*doc, 34);
    PumpEvents({}, 200);
    // The starting point: without the entry here, finding it after the import would say nothing
    // about the import.
    ASSERT_FALSE(TreeShows(output->Tree(), "Imported Displacements"));

    auto& hooks = Groundel::ExchangeDialogs();
    hooks.csvExport = [](const GroundelData&, Tarvex::Data::SinkelGroundelData::SCSVExportData& s) {
        s.m_bDisplacements = true;
        return true;
    };
    hooks.csvImport = [](const Tarvex::Data::CUnit&, Tarvex::Data::SinkelGroundelData::SCSVImportData&) { return true; };
    // The path is queued once for each prompt: here for the export's save dialog, then again for
    // the import's open dialog.
    prompts.QueuePath(csv.string());
    session.Command(WxId(Groundel::Cmd::kFileExportCsv));
    PumpEvents({}, 300);
    ASSERT_TRUE(fs::exists(csv));
    prompts.QueuePath(csv.string());
    session.Command(WxId(Groundel::Cmd::kImportDisplacements));
    PumpEvents({}, 300);
    // Hooks and file are cleared before the checks, so a failed ASSERT from here on leaves neither
    // behind for the next test.
    hooks = {};
    fs::remove(csv);
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 1);
    EXPECT_TRUE(TreeShows(output->Tree(), "Imported Displacements"));

    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    // Gives the explorers time to follow the Undo before their trees are read.
    PumpEvents({}, 300);
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 0);
    EXPECT_FALSE(TreeShows(output->Tree(), "Imported Displacements")) << "the output explorer follows the undo";
    EXPECT_FALSE(TreeShows(input->Tree(), "Imported Displacements"));
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    PumpEvents({}, 300);
    ASSERT_EQ(model.NumImportedDisplacementsSets(), 1);
    EXPECT_TRUE(TreeShows(output->Tree(), "Imported Displacements"));
}

// A file the import could take nothing from says why, naming its first unreadable line, and
// asks nothing: neither the results question nor the import settings, and the results stay.
TEST(ImportedDisplacementsUndoWindow, AFileWithNothingToTakeSaysWhyAndAsksNothing)
{
    const fs::path csv = fs::temp_directory_path() / ("imported-nothing-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(csv) << "UNIT_DISP,0\nUNIT_LENGTH,0\nPOINT_RESULT,1,2,3\n";
    GroundelGuiTest::CProgramSession session("imported-nothing");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    PumpEvents({}, 300);
    GroundelData& model = doc->Data();
    // There must be results at the start, or finding them still there at the end would mean
    // nothing.
    ASSERT_TRUE(model.ResultsExist(-1));
    const int sets = model.NumImportedDisplacementsSets();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    int settingsAsked = 0;
    auto& hooks = Groundel::ExchangeDialogs();
    // Answers OK rather than Cancel, so an import that wrongly got this far would also show in the
    // set count. It holds a reference to the local counter, so the hooks are reset before the test
    // returns.
    hooks.csvImport = [&](const Tarvex::Data::CUnit&, Tarvex::Data::SinkelGroundelData::SCSVImportData&)
    {
        ++settingsAsked;
        return true;
    };
    prompts.QueuePath(csv.string());
    session.Command(WxId(Groundel::Cmd::kImportDisplacements));
    PumpEvents({}, 300);
    hooks = {};
    fs::remove(csv);
    std::vector<std::string> messages;
    for (const auto& record : prompts.Records())
    {
        // The file prompt leaves a record too, so only messages are collected. Comparing with a
        // list of one also fails on a second message.
        if (record.kind == Tarvex::TvWin::SPromptRecord::Message)
        {
            messages.push_back(record.text);
        }
    }
    // The text is built from the inside out: the token count 4 goes into its own phrase, which
    // then follows the line number 3, and the expected form of a result line closes the message.
    EXPECT_EQ(messages, std::vector<std::string>{fmt::sprintf(Pellar::kNoReadableLine, 3,
                                                              fmt::sprintf(Pellar::kTokenCount, 4)) +
                                                 "\n\n" + Pellar::kResultLineForm});
    EXPECT_EQ(settingsAsked, 0);
    EXPECT_TRUE(model.ResultsExist(-1));
    EXPECT_EQ(model.NumImportedDisplacementsSets(), sets);
}

// The choice of the Sinkel result to import: greyed time steps for "Immediate", the last step
// chosen whatever lower preset the opener gives, and OK handing back the type and step chosen.
TEST(SinkelResultsDialogWindow, HandsBackTheTypeAndTimeStep)
{
    GroundelGuiTest::CProgramSession session("sinkel-results-dialog");
    ASSERT_TRUE(session.Started());
    std::vector<std::string> steps;
    // Eleven entries, 0 to 10, so the last step is index 10.
    for (int i = 0; i <= 10; ++i)
    {
        steps.push_back(std::to_string(i) + ": " + std::to_string(i) + ".000 years");
    }
    // In the order of the type handed back: the index of a radio button here is the value expected
    // in kind, so radios[0] is "Immediate".
    const int radios[] = {1081, kSiblingRadioSecond, 31671, kSiblingRadioFourth, kSiblingRadioFifth};
    int kind = 0;
    int step = 3;
    std::vector<bool> stepListEnabled;
    int shownStep = -1;
    // Set up before ShowModal, which blocks until the dialog closes; the callback runs while it is
    // up and writes its findings to the locals above.
    GroundelGuiTest::WhenDialogShown<CDlgSinkelResultsImport>(
        [&](CDlgSinkelResultsImport& dialog)
        {
            auto* list = wxDynamicCast(dialog.FindWindow(1076), wxChoice);
            wxWindow* label = dialog.FindWindow(kSiblingRadiosLabel);
            if (!list || !label)
            {
                // With a control missing, the dialog is cancelled so that ShowModal returns and
                // the check on wxID_OK fails instead of the test hanging.
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            // Read before any click: the opener asked for step 3, but the dialog must show 10.
            shownStep = list->GetSelection();
            stepListEnabled.push_back(list->IsEnabled() && label->IsEnabled());
            // One entry is already recorded for the dialog as opened, greyed. The clicks then give
            // on for 3, greyed for 0 and on for 1, 4, 2 and 3, so the list is seen to grey and
            // come back. Ending on index 3 fixes the type handed back.
            for (int r : {radios[3], radios[0], radios[1], radios[4], radios[2], radios[3]})
            {
                GroundelGuiTest::ClickRadio(dialog.FindWindow(r));
                stepListEnabled.push_back(list->IsEnabled() && label->IsEnabled());
            }
            // Setting the selection from code sends no choice event, so step 4 can reach the
            // caller only if the dialog reads the list itself.
            list->SetSelection(4);
            GroundelGuiTest::PressButton(dialog, wxID_OK);
        });
    // kind and step serve both ways: they give the presets and, after OK, hold what was chosen.
    CDlgSinkelResultsImport dialog(steps, kind, step, session.Frame());
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(shownStep, 10);
    EXPECT_EQ(stepListEnabled, (std::vector<bool>{false, true, false, true, true, true, true}));
    EXPECT_EQ(kind, 3) << "Total Consolidation";
    EXPECT_EQ(step, 4);
}
