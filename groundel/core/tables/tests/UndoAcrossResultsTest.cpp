// Undo and Redo across a deletion of the results: a record logged while it still held its
// results (a rename keeps them) must not bring them back into a model whose other results are
// gone. After any step the model is either wholly analysed or not analysed at all, and what it
// saves is what a model without results saves.

#include "examples/ExampleModels.h"
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/tables/TableDispPoints.h"
#include "groundel/core/tables/TableTunnels.h"
#include "groundel/core/tables/UndoApplier.h"
#include "groundel/core/tables/Undoable.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/PrefData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{

using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
namespace Tv = Tarvex::TvWin;

// Solves in place, so the results land in the model passed in. An ASSERT that fails here leaves
// only this function; the caller carries on.
void Solve(GroundelData& data)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&data, &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
    ASSERT_TRUE(Groundel::AnyResultsExist(data));
}

// Records of every kind that holds results, and how many of them do.
struct SResultCount
{
    int records = 0;
    int withResults = 0;
};

// Each record counts once however many kinds of result it has. Buildings and utilities are asked
// through the model by number, from 1, and either of two answers is enough for a specific or
// generic building and for a specific utility.
SResultCount CountResults(GroundelData& m)
{
    SResultCount c;
    const auto add = [&c](bool has)
    {
        ++c.records;
        c.withResults += has ? 1 : 0;
    };
    for (const auto& r : m.GetDisplacementPoints())
        add(r.ResultsExist(-1));
    for (const auto& r : m.GetDisplacementLines())
        add(r.ResultsExist(-1));
    for (const auto& r : m.GetDisplacementPolylines())
        add(r.ResultsExist(-1));
    for (const auto& r : m.GetDisplacementGrids())
        add(r.ResultsExist(-1));
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
        add(m.SpecificBuildingDamageResultsExist(-1, i, false) || m.SpecificBuildingDamageResultsExist(-1, i, true));
    for (int i = 1; i <= m.NumGenericBuildings(); ++i)
        add(m.GenericBuildingDamageResultsExist(-1, i, false) || m.GenericBuildingDamageResultsExist(-1, i, true));
    for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
        add(m.SpecificUtilityPulloutAndRotationsExist(-1, i) || m.SpecificUtilityStrainsExist(-1, i));
    for (int i = 1; i <= m.NumGenericUtilities(); ++i)
        add(m.GenericUtilityResultsExist(-1, i));
    for (const auto& r : m.GetRailTracks())
        add(r.ResultsExist(-1));
    return c;
}

// Holds a solved model in the document and two references beside it: one with its results, one
// with them deleted. Tests assign the solved one back to doc.model to start afresh, then make
// edits and step through the log.
class UndoAcrossResults : public ::testing::Test
{
protected:
    UndoAcrossResults()
    {
        Groundel::Examples::SExample example = Groundel::Examples::TwinTunnels();
        doc.model = example.data;
        Solve(doc.model);
        analysed = doc.model;
        // Copied from the solved model and then cleared, so anything else a solve leaves in the
        // model is in the expected text too.
        withoutResults = doc.model;
        withoutResults.DeleteResults();
        doc.results = true;
        doc.deletesModelResults = true;
        // The lambda reads doc.model at each call, so a test can assign another model without
        // setting the applier again.
        doc.log.SetApplier([this](const CUndoRedoManager::SEntry& e) { ApplyUndoRecord(doc.model, doc.log, e); });
    }

    // The document's Undo and Redo commands: the results question, then the step.
    void Step(bool undo)
    {
        ASSERT_TRUE(doc.ConfirmResultsInvalidation(true));
        TakeUndoStep(doc.model, doc.log, undo);
        // A step can change whether the model holds results, so the flag is read back from the
        // model; tests that assign doc.model set it by hand.
        doc.results = Groundel::AnyResultsExist(doc.model);
    }
    // Text of each module by module name. History and units are the same for every call, so two
    // results differ only through the model.
    std::map<std::string, std::string> Texts(const GroundelData& m)
    {
        GroundelData copy(m);
        return Groundel::ModelFile::ModuleTexts({copy, history, doc.units});
    }
    // What Save writes is the model as it was, with no results: no item says it has some.
    void ExpectSavedWithoutResults(const char* when)
    {
        const auto now = Texts(doc.model);
        const auto expected = Texts(withoutResults);
        std::string differing;
        for (const auto& [module, text] : expected)
        {
            const auto found = now.find(module);
            // Collects the name of each expected module that is missing or reads differently, so
            // one failure message lists them all.
            differing += found == now.end() || found->second != text ? " " + module : "";
        }
        // The loop above visits expected modules only; comparing the sizes catches one that is
        // saved in excess.
        EXPECT_EQ(now.size(), expected.size()) << when;
        EXPECT_EQ(differing, "") << when << ": modules saved otherwise";
    }
    // No record holds results unless every one that the analysis filled does.
    void ExpectWholeOrNone(const char* when)
    {
        // Compares counts: if the analysis filled 12 records, 0 and 12 pass, while 1 to 11 mean
        // that a step restored some records with old results.
        const SResultCount now = CountResults(doc.model);
        const SResultCount whole = CountResults(analysed);
        EXPECT_TRUE(now.withResults == 0 || now.withResults == whole.withResults)
            << when << ": " << now.withResults << " of " << now.records << " records hold results";
        EXPECT_EQ(Groundel::AnyResultsExist(doc.model), now.withResults > 0) << when;
    }

    CFakeTableDocument doc;
    Tv::CScriptedPrompts prompts;
    // Must be declared after prompts, which it refers to: members are destroyed in reverse order,
    // so the scope ends first.
    Tv::CPromptScope scope{prompts};
    Tarvex::Data::CHistory history;
    GroundelData analysed;
    GroundelData withoutResults;
};

// Two edits through the tables, a rename that keeps the results and a diameter that deletes them,
// then two Undos and two Redos. The rename's log record is the one that still carries results when
// it is applied.
TEST_F(UndoAcrossResults, RenameThenAnInvalidatingEditUndoneBringsNoResultsBack)
{
    for (const bool analyseBetween : {false, true})
    {
        SCOPED_TRACE(analyseBetween ? "with an analysis after the edits" : "no analysis between");
        doc.model = analysed;
        doc.results = true;
        doc.log.Clear();
        // With few or no filled records the whole-or-none check would prove little, so the example
        // must fill more than ten.
        ASSERT_GT(CountResults(analysed).withResults, 10);
        // The prompts outlive a pass of the loop, so questions are counted from here and not from
        // zero.
        const std::size_t asked = prompts.MessageTexts().size();

        CTableDisplacementPoints points(doc);
        points.RegenerateTableView();
        ASSERT_TRUE(points.TypeCell(2, CTableDisplacementPoints::kName, "SM2b"));
        // The typed name is looked for in the model only after moving to another record.
        ASSERT_TRUE(points.GotoRecord(1));
        ASSERT_EQ(doc.model.GetDisplacementPoint(2).GetName(), "SM2b");
        ASSERT_TRUE(doc.model.GetDisplacementPoint(2).ResultsExist(-1)) << "a rename keeps the results";
        ASSERT_EQ(prompts.MessageTexts().size(), asked);

        CTableTunnels tunnels(doc);
        tunnels.RegenerateTableView();
        const double diameter = doc.model.GetTunnel(1).GetDiameter();
        // Queued before the edit, because the question comes up while the edit is being made.
        prompts.QueueAnswer(Tv::kAnswerOk);
        // std::to_string writes six decimals, so the comparison below relies on a diameter that
        // needs no more.
        ASSERT_TRUE(tunnels.TypeCell(1, CTableTunnels::kDiameter, std::to_string(diameter + 1)));
        ASSERT_TRUE(tunnels.GotoRecord(2));
        ASSERT_EQ(prompts.MessageTexts().size(), asked + 1);
        ASSERT_DOUBLE_EQ(doc.model.GetTunnel(1).GetDiameter(), diameter + 1);
        ASSERT_FALSE(Groundel::AnyResultsExist(doc.model));
        if (analyseBetween)
        {
            // Solving logs nothing, so the next Undo is still that of the diameter, now on a model
            // with fresh results.
            Solve(doc.model);
            doc.results = true;
        }

        // Undo takes the newest edit first: the diameter goes back while the point is still called
        // SM2b.
        Step(true);
        EXPECT_DOUBLE_EQ(doc.model.GetTunnel(1).GetDiameter(), diameter);
        ExpectWholeOrNone("after the first Undo");
        Step(true);
        EXPECT_EQ(doc.model.GetDisplacementPoint(2).GetName(), "Settlement marker SM2");
        ExpectWholeOrNone("after the second Undo");
        EXPECT_FALSE(Groundel::AnyResultsExist(doc.model));
        // Only now can the saved text be compared: both edits are undone, whereas after one Undo
        // the new name would still differ.
        ExpectSavedWithoutResults("after the second Undo");

        // Redo runs the other way, the rename first and then the diameter.
        Step(false);
        EXPECT_EQ(doc.model.GetDisplacementPoint(2).GetName(), "SM2b");
        ExpectWholeOrNone("after the first Redo");
        Step(false);
        EXPECT_DOUBLE_EQ(doc.model.GetTunnel(1).GetDiameter(), diameter + 1);
        ExpectWholeOrNone("after the second Redo");
        EXPECT_FALSE(Groundel::AnyResultsExist(doc.model));
    }
}

// Every kind of record that holds results, logged with them and restored after the results
// were deleted: by Undo, and by Redo of a step logged while the results were there.
TEST_F(UndoAcrossResults, NoKindOfRecordBringsItsOldResultsBack)
{
    struct SKind
    {
        const char* name;
        std::function<void(GroundelData&, CUndoRedoManager&)> rename;
    };
    // Builds a rename from a function that returns a kind's list and the Undoable function that
    // sets one record in it. It bypasses the tables, so no results question is asked and the model
    // keeps its results.
    const auto renamer = [](auto records, auto set)
    {
        return [records, set](GroundelData& m, CUndoRedoManager& log)
        {
            auto& list = records(m);
            // A copy, so the list still holds the old name and results when set logs them. The
            // list must not be empty: the example needs a record of each kind. Number 1 in the
            // call below is this front record.
            auto record = list.front();
            record.SetName(record.GetName() + " (renamed)");
            set(log, list, 1, record);
        };
    };
    // The same nine kinds that CountResults goes through; another kind with results needs a row
    // here and a loop there. The accessors return auto& because plain auto would copy the list,
    // which auto& list could not bind to.
    const SKind kinds[] = {
        {"point", renamer([](GroundelData& m) -> auto& { return m.GetDisplacementPoints(); }, UndoableSetDisplacementPoint)},
        {"line", renamer([](GroundelData& m) -> auto& { return m.GetDisplacementLines(); }, UndoableSetDisplacementLine)},
        {"displacement polyline", renamer([](GroundelData& m) -> auto& { return m.GetDisplacementPolylines(); }, UndoableSetDisplacementPolyline)},
        {"grid", renamer([](GroundelData& m) -> auto& { return m.GetDisplacementGrids(); }, UndoableSetDisplacementGrid)},
        {"specific building", renamer([](GroundelData& m) -> auto& { return m.GetSpecificBuildings(); }, UndoableSetSpecificBuilding)},
        {"generic building", renamer([](GroundelData& m) -> auto& { return m.GetGenericBuildings(); }, UndoableSetGenericBuilding)},
        {"specific utility", renamer([](GroundelData& m) -> auto& { return m.GetSpecificUtilities(); }, UndoableSetSpecificUtility)},
        {"generic utility", renamer([](GroundelData& m) -> auto& { return m.GetGenericUtilities(); }, UndoableSetGenericUtility)},
        {"rail track", renamer([](GroundelData& m) -> auto& { return m.GetRailTracks(); }, UndoableSetRailTrack)},
    };
    for (const SKind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        doc.model = analysed;
        doc.log.Clear();
        kind.rename(doc.model, doc.log);
        // Another edit's question deletes every result (what the tunnel's diameter did).
        doc.model.DeleteResults();
        doc.results = false;
        // The logged record was taken with results and the model now has none, so restoring it
        // unchanged would leave one filled record among empty ones.
        Step(true);
        ExpectWholeOrNone("after Undo");
        ExpectSavedWithoutResults("after Undo");

        // The rename logged again on an analysed model, undone (asking first), then redone.
        doc.model = analysed;
        doc.results = true;
        doc.log.Clear();
        kind.rename(doc.model, doc.log);
        Step(true);
        ExpectWholeOrNone("Undo asked first");
        ExpectSavedWithoutResults("Undo asked first");
        // The saved text is not compared after this step, since the redone name differs from the
        // reference model's.
        Step(false);
        ExpectWholeOrNone("after Redo");
        EXPECT_FALSE(Groundel::AnyResultsExist(doc.model));
    }
}

} // namespace
