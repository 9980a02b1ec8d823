// Inserting and deleting rows and the wizard's store, the same for every kind of record list:
// each move is one undo step that puts the list back as it was, and every change tells the
// explorer and the other views what the table kind names.

#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/tables/TableGenericUtilities.h"
#include "groundel/core/tables/TableMines.h"
#include "groundel/core/tables/TableRailAcceptanceCriteria.h"
#include "groundel/core/tables/TableTunnels.h"
#include "groundel/core/tables/TableUtilitiesDimensions.h"
#include "groundel/core/tables/UndoApplier.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
using Names = std::vector<std::string>;
namespace Tv = Tarvex::TvWin;

// Reduces a list to its names in order, so that lists of different record types can be compared
// with one plain vector.
template <class R>
Names NamesOf(const std::vector<R>& records)
{
    Names out;
    for (const R& r : records)
    {
        out.push_back(r.GetName());
    }
    return out;
}

// Replaces the whole list directly in the model, past the undo log, so seeding does not count as
// an undo step. Each record starts from the same New() the undo code supplies for its type.
template <class R>
void Seed(std::vector<R>& records, const Names& names)
{
    records.clear();
    for (const std::string& n : names)
    {
        R r = SUndoKind<R>::New();
        r.SetName(n);
        records.push_back(r);
    }
}

// One kind of table: how to build it, its records' names in the model, and the wizard's edit.
struct SKindCase
{
    const char* kind;
    std::function<std::unique_ptr<CGroundelTableView>(CFakeTableDocument&)> make;
    std::function<void(GroundelData&, const Names&)> seed;
    std::function<Names(GroundelData&)> names;
    // Sets what the scripted dialog does the next time it opens. It changes nothing in the model,
    // and the edit stays in place until another one replaces it.
    std::function<void(CScriptedDialogs&, const std::string&)> renameInWizard;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SKindCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SKindCase& c, std::ostream* os) { *os << c.kind; }

// The table type is given by the caller and the record type is deduced from the accessor. The
// accessor is captured by value, so the functions remain usable after this call returns, and each
// call reads the list from the model it is given.
template <class Table, class R>
SKindCase Case(const char* kind, std::vector<R>& (GroundelData::*records)(),
               std::function<void(CScriptedDialogs&, const std::string&)> rename)
{
    return {kind, [](CFakeTableDocument& doc) { return std::make_unique<Table>(doc); },
            [records](GroundelData& m, const Names& n) { Seed((m.*records)(), n); },
            [records](GroundelData& m) { return NamesOf((m.*records)()); }, std::move(rename)};
}

std::vector<SKindCase> Cases()
{
    using namespace Groundel::Dialogs;
    return {
        // A deletion repaints at once.
        Case<CTableMines>("mines", &GroundelData::GetMines,
                          [](CScriptedDialogs& d, const std::string& n) {
                              // The name is captured by value because the dialog runs later,
                              // inside OnWizard, when the argument may be gone.
                              d.mineEdit = [n](CMineDialogLogic& l) { l.name = n; };
                          }),
        Case<CTableTunnels>("tunnels", &GroundelData::GetTunnels,
                            [](CScriptedDialogs& d, const std::string& n) {
                                d.tunnelEdit = [n](CTunnelDialogLogic& l) { l.name = n; };
                            }),
        // Tracks refer to criteria: the move's own undo step holds the renumbering.
        Case<CTableRailAcceptanceCriteria>("rail criteria", &GroundelData::GetRailAcceptanceCriteria,
                                           [](CScriptedDialogs& d, const std::string& n) {
                                               d.criteriaEdit = [n](CRailCriteriaDialogLogic& l) { l.name = n; };
                                           }),
        // Utilities refer to dimensions: the reference upkeep opens the move's undo step.
        Case<CTableUtilitiesDimensions>("utility dimensions", &GroundelData::GetUtilityDimensions,
                                        [](CScriptedDialogs& d, const std::string& n) {
                                            d.dimensionEdit = [n](SUtilityDimensionDialogData& l) { l.name = n; };
                                        }),
        Case<CTableGenericUtilities>("generic utilities", &GroundelData::GetGenericUtilities,
                                     [](CScriptedDialogs& d, const std::string& n) {
                                         d.genericEdit = [n](CGenericUtilityDialogLogic& l) { l.name = n; };
                                     }),
    };
}

// GoogleTest makes a new fixture for each test and table kind. The undo log therefore starts
// empty, and a test can count its steps by undoing until nothing is left.
class RecordMoves : public ::testing::TestWithParam<SKindCase>
{
protected:
    void SetUp() override
    {
        // Undo reaches the model through this function, for every record type the cases use.
        doc.log.SetApplier([this](const Tarvex::CUndoRedoManager::SEntry& e) { ApplyUndoRecord(doc.model, doc.log, e); });
    }
    // The explorer items and hints one change sent, cleared for the next.
    void ExpectToldOthers(const CGroundelTableView& table, const std::string& step)
    {
        std::vector<int> hints;
        for (const auto& h : doc.hints)
        {
            // Only the second member of each recorded hint is compared, converted to int to match
            // the list in the table's Kind().
            hints.push_back(static_cast<int>(h.second));
        }
        // Whole lists are compared, so a missing, repeated or reordered notice fails too. The
        // expected lists come from the table kind itself and are the same for inserting, deleting
        // and storing.
        EXPECT_EQ(doc.explorer, table.Kind().explorerItems) << step;
        EXPECT_EQ(hints, table.Kind().hintsSent) << step;
        EXPECT_TRUE(doc.modified) << step;
        // Without clearing, the next step would be compared with the notices of both steps.
        doc.explorer.clear();
        doc.hints.clear();
        doc.modified = false;
    }

    CFakeTableDocument doc;
    CScriptedDialogs dialogs;
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

TEST_P(RecordMoves, InsertsAndDeletesAtEitherEndAndBetweenUndoOneStepEach)
{
    const SKindCase& c = GetParam();
    c.seed(doc.model, {"A", "B", "C"});
    const auto table = c.make(doc);
    table->RegenerateTableView();

    struct SStep
    {
        const char* what;
        std::function<bool()> move;
    };
    // The steps build on each other. With - for a new record, A B C becomes - A B C, then - A B C
    // - -, then A B C - -, then A B C, then A C. Row 5 of the second step is the one just past the
    // four records.
    const std::vector<SStep> steps = {
        {"insert at the top", [&] { return table->InsertRows(1, 1); }},
        {"insert two after the last", [&] { return table->InsertRows(5, 2); }},
        {"delete the top", [&] { return table->DeleteRows(1, 1); }},
        {"delete the last two", [&] { return table->DeleteRows(4, 5); }},
        {"delete between", [&] { return table->DeleteRows(2, 2); }},
    };
    std::vector<Names> before;
    for (const SStep& s : steps)
    {
        // Taken before the move, so entry i is the list that undoing step i must restore.
        before.push_back(c.names(doc.model));
        ASSERT_TRUE(s.move()) << s.what;
        ExpectToldOthers(*table, s.what);
        // The table's own count has to follow the model at once, with no regenerate between moves.
        EXPECT_EQ(table->GetTotalRecs(), static_cast<int>(c.names(doc.model).size())) << s.what;
    }
    const Names after = c.names(doc.model);
    ASSERT_EQ(after, (Names{"A", "C"}));
    // The inserted records were new ones, not copies of their neighbours.
    ASSERT_EQ(before[2].size(), 6u);
    EXPECT_NE(before[2][0], "A");
    EXPECT_EQ((Names{before[2][1], before[2][2], before[2][3]}), (Names{"A", "B", "C"}));

    // Undo takes back the latest move first, so the snapshots are read from the end: the first
    // Undo turns A C into A B C.
    for (auto it = before.rbegin(); it != before.rend(); ++it)
    {
        ASSERT_TRUE(doc.log.CanUndo());
        doc.log.Undo();
        EXPECT_EQ(c.names(doc.model), *it);
    }
    EXPECT_FALSE(doc.log.CanUndo()) << "one undo step a move";
    // No results are set and no other list is seeded, so nothing refers to the deleted rows and no
    // question is due, even for the kinds that others refer to.
    EXPECT_TRUE(prompts.MessageTexts().empty());
}

TEST_P(RecordMoves, WizardStoresTheRecordOrAppendsItAsOneUndoStep)
{
    const SKindCase& c = GetParam();
    c.seed(doc.model, {"A", "B", "C"});
    const auto table = c.make(doc);
    table->RegenerateTableView();

    c.renameInWizard(dialogs, "W");
    // Record 2 exists, so the wizard replaces it in place and the count stays at three.
    ASSERT_TRUE(table->GotoRecord(2));
    table->OnWizard();
    EXPECT_EQ(c.names(doc.model), (Names{"A", "W", "C"}));
    ExpectToldOthers(*table, "stored");

    c.renameInWizard(dialogs, "Z");
    // Three records make row 4 the append row, where the wizard adds a record.
    ASSERT_TRUE(table->GotoRecord(4));
    table->OnWizard();
    EXPECT_EQ(c.names(doc.model), (Names{"A", "W", "C", "Z"}));
    EXPECT_EQ(table->GetTotalRecs(), 4);
    ExpectToldOthers(*table, "appended");

    // Cancelled: nothing stored, and the next OK does not store what the last one kept.
    dialogs.ok = false;
    // The edit that renames to "Z" is still installed, so only the cancelled result keeps record 1
    // from being renamed.
    ASSERT_TRUE(table->GotoRecord(1));
    table->OnWizard();
    EXPECT_EQ(c.names(doc.model), (Names{"A", "W", "C", "Z"}));

    // This Undo has to remove the appended record. Had the cancelled wizard left an entry in the
    // log, that entry would be undone here and Z would remain.
    doc.log.Undo();
    EXPECT_EQ(c.names(doc.model), (Names{"A", "W", "C"}));
    doc.log.Undo();
    EXPECT_EQ(c.names(doc.model), (Names{"A", "B", "C"}));
    EXPECT_FALSE(doc.log.CanUndo());
    EXPECT_TRUE(prompts.MessageTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(TableKinds, RecordMoves, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SKindCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "rail criteria" becomes "rail_criteria". The names must
                             // also differ from one another, so each kind needs its own text.
                             std::string n = info.param.kind;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

} // namespace
