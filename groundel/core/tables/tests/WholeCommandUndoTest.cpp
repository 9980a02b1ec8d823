// Undo right after each editing command that changes a part of the input as a whole: the
// model is the one before the command (not the one before an earlier edit), Redo brings the
// command's model back, and a second Undo reaches the earlier edit.

#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/testsupport/ScriptedDialogs.h"

#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/dialogs/ProblemTypeForm.h"
#include "groundel/core/tables/Table3DPolylines.h"
#include "groundel/core/tables/TableBackgroundData.h"
#include "groundel/core/tables/TableDamageCategoryStrains.h"
#include "groundel/core/tables/TableImportedDisplacements.h"
#include "groundel/core/tables/UndoApplier.h"
#include "groundelcal/fileio/ModelFile.h"
#include "tvdata/model/Settings.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{

using namespace Groundel::Tables;
using namespace Groundel::Dialogs;
using Groundel::Tables::Testing::CFakeTableDocument;

// Runs editing commands on a freshly built small model and judges undo by comparing serialised
// texts, not table or log internals. The scripted dialogs answer the translate and crop questions
// with fixed values, the fixture joins model and undo log, and Commands() lists the edits by name.
// The main test takes a snapshot of the filled model, after a logged rename and after the command,
// then checks Undo and Redo against these. No table outlives its command, so the log must restore
// the model without one.
class CCommandDialogs : public Testing::CScriptedDialogs
{
public:
    bool EditTranslate(CTranslateLogic& d, const std::string&) override
    {
        d.Values() = {100, -5, 2};
        return true;
    }
    bool EditCropDXF(CCropDXFLogic& d, int) override
    {
        // The limits 9.5 and 1.5 stay just under the circle's centre x of 10 and the polyline's
        // elevation of 2.
        d.Crop() = {-100, 9.5, -100, 100, -100, 1.5};
        return !d.Check();
    }
};

struct SEditFixture
{
    CFakeTableDocument doc;
    CCommandDialogs dialogs;
    Tarvex::TvWin::CScriptedPrompts prompts;
    // Members are destroyed in reverse order, so the scope, which is built on prompts, has to be
    // declared after it.
    Tarvex::TvWin::CPromptScope scope{prompts};
    Tarvex::Data::CHistory history;

    SEditFixture()
    {
        // The lambda keeps the address of this fixture, so the fixture must not be copied or moved
        // once built; the tests hold it as a local and pass it by reference.
        doc.log.SetApplier([this](const CUndoRedoManager::SEntry& e) { ApplyUndoRecord(doc.model, doc.log, e); });
        GroundelData& m = doc.model;
        Tarvex::Data::CDXFData& d = m.GetDXFData();
        Tarvex::Data::CDXFLine a;
        a.m_end = {1, 0, 0};
        d.m_lines = {a};
        Tarvex::Data::CDXFLWPolyline w;
        w.m_points = {{-1, -1}, {0, 4}};
        w.m_elevation = 2;
        d.m_lwPolylines = {w};
        Tarvex::Data::CDXFCircle c;
        c.m_centre = {10, 10, 0};
        c.m_radius = 1;
        d.m_circles = {c};
        // (1, 2, 3) occurs twice in this set, so the duplicates command has something to delete.
        m.AddImportedDispacementSet({{{1, 2, 3}, {0.001, 0.002, -0.003}}, {{1, 2, 3}, {0, 0, 0}}}, "north");
        m.AddImportedDispacementSet({{{0, 0, 0}, {0, 0, 0}}}, "south");
        m.GetPolylines() = {Tarvex::Data::CPolylinePlus("Kerb"), Tarvex::Data::CPolylinePlus("Wall")};
    }
    // Gives the model as module texts, so two states compare with == on a map of strings; a change
    // that leaves these texts alone would go unnoticed.
    std::map<std::string, std::string> Texts()
    {
        return Groundel::ModelFile::ModuleTexts({doc.model, history, doc.units});
    }
};

struct SCommand
{
    const char* name;
    std::function<void(SEditFixture&)> run;
};

const std::vector<SCommand>& Commands()
{
    static const std::vector<SCommand> commands{
        {"crop the drawing",
         [](SEditFixture& f) {
             CTableBackgroundData table(f.doc);
             table.RegenerateTableView();
             table.Crop();
         }},
        {"translate the drawing",
         [](SEditFixture& f) {
             CTableBackgroundData table(f.doc);
             table.RegenerateTableView();
             table.TranslateAll();
         }},
        {"delete drawing entities",
         [](SEditFixture& f) {
             CTableBackgroundData table(f.doc);
             table.RegenerateTableView();
             table.DeleteSelected({1, 3});
         }},
        {"delete the whole drawing",
         [](SEditFixture& f) {
             CTableBackgroundData table(f.doc);
             table.RegenerateTableView();
             table.DeleteAll();
         }},
        {"rename an imported set",
         [](SEditFixture& f) {
             CTableImportedDisplacements table(f.doc);
             table.RegenerateTableView();
             table.MovePage(CTableImportedDisplacements::kPageRename, 0, "east");
         }},
        {"delete an imported set",
         [](SEditFixture& f) {
             CTableImportedDisplacements table(f.doc);
             table.RegenerateTableView();
             table.MovePage(CTableImportedDisplacements::kPageDelete, 1, "");
         }},
        {"delete imported duplicates",
         [](SEditFixture& f) {
             CTableImportedDisplacements table(f.doc);
             table.RegenerateTableView();
             table.DeleteDuplicates();
         }},
        {"add damage category strains",
         [](SEditFixture& f) {
             CTableDamageCategoryStrains table(f.doc);
             table.RegenerateTableView();
             // An ASSERT_TRUE that fails in here ends only this lambda; the test loop still goes
             // on to its own checks.
             ASSERT_TRUE(table.TypeCell(2, 1, "Brittle"));
             ASSERT_TRUE(table.GotoRecord(1));
         }},
        {"problem specification",
         [](SEditFixture& f) {
             CProblemTypeForm form(f.doc);
             form.Load();
             form.problemIndex = 1;
             form.smoothing = true;
             form.Changed();
             ASSERT_TRUE(form.Apply());
         }},
        {"paste polylines",
         [](SEditFixture& f) {
             CTable3DPolylines table(f.doc);
             table.RegenerateTableView();
             ASSERT_TRUE(table.GotoRecord(2));
             // Two rows are pasted at record 2 of a two-polyline model, and one Undo still has to
             // take back both.
             table.SetClipboard("Fence\t\nHedge\t\n");
             table.Paste();
         }},
    };
    return commands;
}

} // namespace

TEST(WholeCommandUndo, EachCommandIsOneStepThatUndoAndRedoTakeBackAndForth)
{
    for (const SCommand& command : Commands())
    {
        SCOPED_TRACE(command.name);
        SEditFixture f;
        const auto original = f.Texts();
        // An earlier edit, logged as the tables log it: Undo must not reach it first.
        Tarvex::Data::CPolylinePlus renamed = f.doc.model.GetPolyline(1);
        renamed.SetName("Renamed");
        UndoableSetPolyline(f.doc.log, f.doc.model.GetPolylines(), 1, renamed);
        const auto edited = f.Texts();

        command.run(f);
        const auto after = f.Texts();
        // The undo checks below prove little for a command without effect, so a failure here ends
        // the whole test, later commands included.
        ASSERT_NE(after, edited) << "the command changed nothing";

        // If the command had logged nothing, this would land on the original model; if it had
        // logged several entries, on a half-undone one. Neither equals edited.
        f.doc.log.Undo();
        EXPECT_EQ(f.Texts(), edited);
        f.doc.log.Redo();
        EXPECT_EQ(f.Texts(), after);
        // Two steps can be undone now, the rename and the command; these calls use up both, and a
        // leftover entry would show in CanUndo().
        f.doc.log.Undo();
        f.doc.log.Undo();
        EXPECT_EQ(f.Texts(), original);
        EXPECT_FALSE(f.doc.log.CanUndo());
    }
}

TEST(WholeCommandUndo, ACommandThatChangesNothingLogsNothing)
{
    SEditFixture f;
    // Renaming a set to its own name.
    CTableImportedDisplacements sets(f.doc);
    sets.RegenerateTableView();
    sets.MovePage(CTableImportedDisplacements::kPageRename, 0, "north");
    // The fixture fills the model without the log, so an entry found here could only come from the
    // rename.
    EXPECT_FALSE(f.doc.log.CanUndo());
}
