// The table engine's order of calls, played through the gestures a grid window makes.

#include "tvwin/core/PromptService.h"
#include "tvwin/core/table/GXGridTable.h"
#include "tvwin/core/table/TableView.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace
{

using Tarvex::CTableView;

// A table over a plain list of (name, number, yes/no) rows that records every call.
class CRecordingTable : public CTableView
{
public:
    void CreateTableView() override
    {
        Header(1, 1, 0, 0, "Ref.");
        AddStringField(10, Tarvex::kFlagEditable);
        AddDoubleField(8, 2, Tarvex::kFlagEditable);
        AddBOOLField(4, Tarvex::kFlagEditable, {"No", "Yes"});
        SetFieldDefault(2, "7");
        SetUp(Tarvex::CTableViewSetUp("Rows", static_cast<int>(names.size()), true));
        if (lockRow > 0)
        {
            SetDisplayFlag(lockRow, 2, Tarvex::kFlagHidden);
        }
    }
    void LoadRec(int n) override
    {
        SetFieldValue(n, 1, names[static_cast<std::size_t>(n - 1)]);
        SetFieldValue(n, 2, values[static_cast<std::size_t>(n - 1)]);
        SetFieldValue(n, 3, flags[static_cast<std::size_t>(n - 1)] ? 2 : 1);
    }
    void SaveRec(int n) override
    {
        calls.push_back("SaveRec " + std::to_string(n) + (IsPasting() ? " pasting" : ""));
        if (n > static_cast<int>(names.size()))
        {
            names.resize(static_cast<std::size_t>(n));
            values.resize(static_cast<std::size_t>(n));
            flags.resize(static_cast<std::size_t>(n));
        }
        names[static_cast<std::size_t>(n - 1)] = GetStringFieldValue(n, 1);
        values[static_cast<std::size_t>(n - 1)] = GetDoubleFieldValue(n, 2);
        flags[static_cast<std::size_t>(n - 1)] = GetBOOLFieldValue(n, 3);
    }
    void MoveRec(int type, int first, int last, int count) override
    {
        calls.push_back("MoveRec " + std::to_string(type) + " " + std::to_string(first) + " " + std::to_string(last) +
                        " " + std::to_string(count));
        if (type == 1)
        {
            names.erase(names.begin() + first - 1, names.begin() + std::min<int>(last, int(names.size()) + 0));
        }
    }
    bool ValidateField(int n, int field) override
    {
        calls.push_back("ValidateField " + std::to_string(n) + " " + std::to_string(field));
        if (duringCheck)
        {
            duringCheck();
        }
        return GetFieldText(n, field) != "bad" && !(refuseBlank && IsFieldBlank(n, field));
    }
    bool ValidateRec(int n) override
    {
        calls.push_back("ValidateRec " + std::to_string(n) + " blank2=" + (IsFieldBlank(n, 2) ? "1" : "0"));
        if (duringCheck)
        {
            duringCheck();
        }
        return true;
    }
    bool ValidateMove(int type, int first, int last) override
    {
        calls.push_back("ValidateMove " + std::to_string(type) + " " + std::to_string(first) + " " +
                        std::to_string(last));
        return allowMove;
    }
    bool OnStartEditing(int row, int col) override
    {
        calls.push_back("OnStartEditing " + std::to_string(row) + " " + std::to_string(col));
        return CTableView::OnStartEditing(row, col);
    }

    std::vector<std::string> names{"a", "b", "c"};
    std::vector<double> values{1, 2, 3};
    std::vector<bool> flags{false, true, false};
    std::vector<std::string> calls;
    bool allowMove = true;
    int lockRow = 0;
    // A blank cell refused by its check, as a number every record needs is.
    bool refuseBlank = false;
    // Work that the window runs while a check asks the user (its queued events).
    std::function<void()> duringCheck;
};

TEST(TableCore, EditingLeavingARowAndMovingRowsCallInOrder)
{
    CRecordingTable t;
    t.RegenerateTableView();
    EXPECT_EQ(t.GetFieldText(2, 3), "Yes");
    EXPECT_TRUE(t.GetBOOLFieldValue(2, 3)) << "read by position in the field's own list";

    ASSERT_TRUE(t.BeginEdit(1, 1));
    EXPECT_FALSE(t.EnterText("bad")) << "a refused field keeps the editor";
    EXPECT_FALSE(t.GotoRecord(2));
    EXPECT_TRUE(t.EnterText("A"));
    EXPECT_TRUE(t.TypeCell(1, 2, "not a number"));
    EXPECT_TRUE(t.GotoRecord(3));
    EXPECT_EQ(t.names[0], "A");
    EXPECT_EQ(t.calls, (std::vector<std::string>{"OnStartEditing 1 1", "ValidateField 1 1", "ValidateField 1 1",
                                                 "OnStartEditing 1 2", "ValidateField 1 2",
                                                 "ValidateRec 1 blank2=1", "SaveRec 1"}));

    t.calls.clear();
    ASSERT_TRUE(t.InsertRows(2, 2));
    t.allowMove = false;
    EXPECT_FALSE(t.DeleteRows(1, 1));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"ValidateMove 4 2 3", "MoveRec 4 2 3 2", "ValidateMove 1 1 1"}));
}

TEST(TableCore, PasteSavesEachRowAppendsAndDropsExtraColumns)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CRecordingTable t;
    t.lockRow = 3;
    t.RegenerateTableView();
    ASSERT_TRUE(t.GotoRecord(3));
    t.SetClipboard("x\t9\tYes\tdropped\r\ny\t\tNo\r\n");
    t.Paste();
    EXPECT_EQ(t.calls, (std::vector<std::string>{"ValidateRec 3 blank2=0", "SaveRec 3 pasting",
                                                 "ValidateRec 4 blank2=1", "SaveRec 4 pasting"}));
    EXPECT_EQ(t.GetTotalRecs(), 4);
    EXPECT_EQ(t.values[2], 3.0) << "a locked cell keeps its value";
    EXPECT_EQ(t.DisplayText(3, 2), "");
    EXPECT_TRUE(t.flags[2]);
    EXPECT_EQ(t.names[3], "y");
    EXPECT_FALSE(t.IsPasting());
}

TEST(TableCore, APastedNumberThatCannotBeReadStopsThePasteNamingIt)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CRecordingTable t;
    t.RegenerateTableView();
    ASSERT_TRUE(t.GotoRecord(1));
    t.SetClipboard("p\t1.5\tNo\nq\t 2,5 \tYes\nr\t7\tYes\n");
    t.Paste();
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"\"2,5\" is not a number."});
    EXPECT_EQ(t.calls, (std::vector<std::string>{"ValidateRec 1 blank2=0", "SaveRec 1 pasting"}))
        << "the rows before it are stored, it and the rows after it are not";
    EXPECT_EQ(t.names[0], "p");
    EXPECT_EQ(t.values[0], 1.5);
    EXPECT_EQ(t.names[1], "b") << "the refused row shows its record again";
    EXPECT_EQ(t.GetFieldText(2, 1), "b");
    EXPECT_EQ(t.GetCurrentRec(), 2);
    EXPECT_EQ(t.GetCurrentField(), 2);
    EXPECT_FALSE(t.IsPasting());
}

TEST(TableCore, AStoredRowShowsItsRecordAsTheTableFormatsIt)
{
    CRecordingTable t;
    t.RegenerateTableView();
    ASSERT_TRUE(t.TypeCell(1, 2, " 2.5"));
    EXPECT_EQ(t.GetFieldText(1, 2), "2.5") << "typed text until the row is stored";
    ASSERT_TRUE(t.ForceSaveRec());
    EXPECT_EQ(t.GetFieldText(1, 2), "2.50");
    // The largest value a cell takes is too large for fixed decimals: it shows with an
    // exponent, and is stored whole.
    ASSERT_TRUE(t.TypeCell(2, 2, "-1e15"));
    ASSERT_TRUE(t.ForceSaveRec());
    EXPECT_EQ(t.GetFieldText(2, 2), "-1.00E+15");
    EXPECT_EQ(t.values[1], -1e15);
    ASSERT_TRUE(t.TypeCell(4, 1, "d"));
    EXPECT_EQ(t.GetFieldText(4, 2), "7.00") << "a new row's default in the column's format";
    ASSERT_TRUE(t.TypeCell(4, 2, "1.23456"));
    ASSERT_TRUE(t.GotoRecord(1));
    EXPECT_EQ(t.values[3], 1.23456) << "stored as typed";
    EXPECT_EQ(t.GetFieldText(4, 2), "1.23");
    EXPECT_EQ(t.GetTotalRecs(), 4);
}

TEST(TableCore, AnEditorLeftUnchangedEscapedOrDroppedKeepsTheStoredValues)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CRecordingTable t;
    t.RegenerateTableView();

    // Leaving an editor without a change checks nothing and leaves the row clean.
    ASSERT_TRUE(t.BeginEdit(2, 1));
    EXPECT_TRUE(t.LeaveCellUnchanged());
    EXPECT_FALSE(t.IsEditingCell());
    EXPECT_FALSE(t.IsRowDirty());
    EXPECT_EQ(t.calls, (std::vector<std::string>{"OnStartEditing 2 1"}));

    // A refused value is checked again when the editor is left as it is; Escape then shows the
    // stored value and the row has nothing to store.
    t.calls.clear();
    ASSERT_TRUE(t.BeginEdit(2, 1));
    EXPECT_FALSE(t.EnterText("bad"));
    EXPECT_FALSE(t.LeaveCellUnchanged());
    EXPECT_EQ(t.calls, (std::vector<std::string>{"OnStartEditing 2 1", "ValidateField 2 1", "ValidateField 2 1"}));
    t.CancelEdit();
    EXPECT_FALSE(t.IsEditingCell());
    EXPECT_EQ(t.GetFieldText(2, 1), "b");
    EXPECT_TRUE(t.GotoRecord(3));
    EXPECT_EQ(t.names[1], "b");

    // In a row with an accepted change, Escape undoes only the cell being edited.
    ASSERT_TRUE(t.TypeCell(3, 2, "7"));
    ASSERT_TRUE(t.BeginEdit(3, 1));
    EXPECT_FALSE(t.EnterText("bad"));
    t.CancelEdit();
    EXPECT_EQ(t.GetFieldText(3, 1), "c");
    EXPECT_EQ(t.GetFieldText(3, 2), "7");
    EXPECT_TRUE(t.IsRowDirty());

    // Escape outside an editor drops the row's changes: a stored row shows its record, the
    // append row goes blank and nothing is saved.
    t.DiscardRow();
    EXPECT_EQ(t.GetFieldText(3, 2), "3.00");
    ASSERT_TRUE(t.GotoRecord(4));
    ASSERT_TRUE(t.TypeCell(4, 1, "new"));
    t.DiscardRow();
    EXPECT_EQ(t.GetFieldText(4, 1), "");
    EXPECT_TRUE(t.GotoRecord(1));
    EXPECT_EQ(t.GetTotalRecs(), 3);
    EXPECT_EQ(t.names.size(), 3u);
}

TEST(TableCore, NothingEntersLeavesOrCommitsWhileACheckAsks)
{
    CRecordingTable t;
    t.RegenerateTableView();
    std::vector<bool> answers;
    t.duringCheck = [&] {
        EXPECT_TRUE(t.IsCheckingField());
        answers.push_back(t.EnterText("x"));
        answers.push_back(t.LeaveCellUnchanged());
        answers.push_back(t.ForceSaveRec());
        t.CancelEdit();
    };
    ASSERT_TRUE(t.BeginEdit(1, 1));
    ASSERT_TRUE(t.EnterText("A"));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(t.GetFieldText(1, 1), "A");
    answers.clear();
    ASSERT_TRUE(t.ForceSaveRec());
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false})) << "the row's own check";
    EXPECT_EQ(t.names[0], "A");
    EXPECT_FALSE(t.IsCheckingField());
}

TEST(GXGridTable, EditsRowsInPlace)
{
    std::vector<Tarvex::CGXVector<double>> rows{{1, 2, 3}};
    Tarvex::CGXGridTable grid;
    grid.SetRows(&rows);
    EXPECT_TRUE(grid.SetCell(2, 1, " 4.5 "));
    EXPECT_FALSE(grid.SetCell(1, 1, "nan"));
    EXPECT_FALSE(grid.SetCell(1, 4, "1"));
    EXPECT_FALSE(grid.SetCell(4, 1, "1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], 4.5);
    EXPECT_EQ(grid.CellText(1, 3), "3");
    grid.DeleteRows(1, 9);
    EXPECT_TRUE(rows.empty());
}

} // namespace

// A typed number the calculations cannot take is refused where it is typed, with the reason,
// and the row keeps what it had; one too small to hold is 0, and words stay the table's
// business (its own checks see them as blank).
TEST(TableCore, ATypedNumberOutsideTheUsableRangeIsRefusedInTheCell)
{
    struct SCase
    {
        const char* text;
        bool refused;
    };
    const SCase cases[] = {{"1e308", true},  {"-1e308", true}, {"nan", true},    {" inf", true},
                           {"-infinity", true}, {"1e400", true}, {"2e15", true}, {"1e15", false},
                           {"-5", false},    {"0", false},     {"1e-400", false}, {"x", false}};
    for (const SCase& c : cases)
    {
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        CRecordingTable t;
        t.RegenerateTableView();
        ASSERT_TRUE(t.BeginEdit(1, 2));
        EXPECT_EQ(t.EnterText(c.text), !c.refused) << c.text;
        if (c.refused)
        {
            EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Please enter a number between -1E+15 and 1E+15."})
                << c.text;
            EXPECT_EQ(t.GetFieldText(1, 2), "1.00") << c.text << ": the cell keeps its value";
            EXPECT_TRUE(t.IsEditingCell()) << c.text << ": the editor stays open for a new value";
            t.CancelEdit();
            EXPECT_TRUE(t.GotoRecord(2));
            EXPECT_EQ(t.values[0], 1.0) << c.text << ": the record is as it was";
        }
        else
        {
            EXPECT_TRUE(prompts.MessageTexts().empty()) << c.text;
        }
    }
}

namespace
{

// Prompts that run the window's queued work while a box is up, as a modal box's event loop does.
class CPromptsRunningWork : public Tarvex::TvWin::CScriptedPrompts
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override
    {
        const int answer = CScriptedPrompts::MessageBox(text, caption, style);
        if (whileShown)
        {
            whileShown();
        }
        return answer;
    }
    std::function<void()> whileShown;
};

} // namespace

// The box refusing a number out of range takes the focus, and the editor closing behind it must
// neither check the cell a second time (a second box over the first) nor end the edit: one box
// per refused entry, and the editor is still open for the next try.
TEST(TableCore, NothingIsCheckedAgainWhileAnOutOfRangeNumberIsRefused)
{
    for (const bool refusedBefore : {false, true})
    {
        CPromptsRunningWork prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        CRecordingTable t;
        t.refuseBlank = true;
        t.RegenerateTableView();
        ASSERT_TRUE(t.BeginEdit(1, 2));
        if (refusedBefore)
        {
            // A first entry refused ("abc" reads as blank) leaves the cell blank, the editor open.
            EXPECT_FALSE(t.EnterText(""));
            ASSERT_TRUE(t.IsEditingCell());
        }
        std::vector<bool> answers;
        prompts.whileShown = [&] {
            EXPECT_TRUE(t.IsCheckingField());
            answers.push_back(t.LeaveCellUnchanged());
            answers.push_back(t.EnterText("5"));
        };
        t.calls.clear();
        EXPECT_FALSE(t.EnterText("1e309"));
        prompts.whileShown = nullptr;
        EXPECT_EQ(answers, (std::vector<bool>{false, false})) << refusedBefore;
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Please enter a number between -1E+15 and 1E+15."})
            << refusedBefore;
        EXPECT_EQ(t.calls, std::vector<std::string>{}) << "no field check ran";
        EXPECT_FALSE(t.IsCheckingField());
        EXPECT_TRUE(t.IsEditingCell()) << "the editor stays open for a new value";
        EXPECT_EQ(t.GetFieldText(1, 2), refusedBefore ? "" : "1.00");
        ASSERT_TRUE(t.EnterText("4"));
        EXPECT_EQ(t.GetFieldText(1, 2), "4");
    }
}
