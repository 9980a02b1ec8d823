#pragma once

// What every input table shares: the document it edits, the results questions (asked as a
// row is stored), the paste as one undo step and the double click,
// the wizard's steps and the storing of its record, the rows' insertion and deletion as one
// undo step, and the explorer items and hints of each table kind.

#include "groundel/core/tableseam/TableDocument.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/table/TableView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::Tables
{

inline constexpr const char* kBlankEntry = "A blank entry is not acceptable";
// Follow the entry's text in quotes.
inline constexpr const char* kNotANumber = Tarvex::kNotANumber;
inline constexpr const char* kNotAWholeNumber = Tarvex::kNotAWholeNumber;
inline constexpr const char* kWizardBlock =
    "The wizard does not operate on a block of records:\nonly on a single selected record or the current record.";

// The per-kind data of a table view: title, help context, explorer items refreshed and hints
// sent after an edit (in order), and the hints it answers.
struct STableKind
{
    const char* viewClass;
    const char* title;
    int helpContext;
    std::vector<int> explorerItems;
    std::vector<int> hintsSent;
    std::vector<int> hintsAnswered;
};

// The message for a number cell whose text is not empty but no number of its kind ("abc", or
// "2.5" where a whole number goes); empty otherwise.
std::string NotANumberText(const Tarvex::CTableCore& table, int n, int field);
// Shows that message (OK) when there is one: true when the entry is to be refused.
bool RefuseNotANumber(const Tarvex::CTableCore& table, int n, int field);

const std::vector<STableKind>& TableKinds();
// The kind of a view class name; throws std::out_of_range for an unknown one.
const STableKind& TableKind(const std::string& viewClass);

class CGroundelTableView : public Tarvex::CTableView
{
public:
    CGroundelTableView(ITableDocument& doc, const STableKind& kind) : m_doc(doc), m_kind(kind) {}

    ITableDocument& Doc() { return m_doc; }
    GroundelData& Model() { return m_doc.Model(); }
    const Tarvex::Data::CUnit& Units() const { return m_doc.Units(); }
    const STableKind& Kind() const { return m_kind; }

    // Shared bodies.
    bool DoUpdateTableView(const void* sender, long hint) override;
    void OnEditPaste() override;
    bool OnLButtonDblClkRowCol(int row, int col) override;

    // The wizard command (also a double click on a record cell).
    void OnWizard();
    virtual bool IsWizardEnabled() const;
    // F1 in the table.
    void OnHelp() { m_doc.ShowHelp(m_kind.helpContext); }

    // The question before an edit stores anything: true to go on (results deleted on OK).
    bool InlineResultsQuestion();
    // The results question as a row of `records` records is saved: on Cancel the row is put
    // back as stored (a new row by regenerating the table) and the answer is false. A row that
    // changes nothing is put back without a question.
    bool SaveRowQuestion(int n, int records);
    // The question as row n is stored (SaveRec): false, without asking, when the row changes nothing.
    bool StoreRowQuestion(int n);
    // Stored row n shows its record as it is (outside a paste).
    bool RowChangesNothing(int n);
    // Explorer items, then hints to the other views.
    virtual void AfterEditNotification();
    // "A blank entry is not acceptable" when the cell is blank: false on Retry. A number cell
    // holding text that is no number (or no whole number) is refused, saying so.
    bool AcceptBlank(int n, int field);
    // The undo step that a move's reference upkeep opens in ValidateMove: the move's own rows
    // join it and the move closes it, so that one undo puts the references and the rows back.
    void OpenMoveBatch();
    bool MoveBatchOpen() const { return m_moveBatchOpen; }

protected:
    // The wizard's dialog for record n: true on OK, having kept what it built for StoreWizardRecord.
    virtual bool RunRecordDialog(int /*n*/) { return false; }
    virtual void StoreWizardRecord(int /*n*/) {}
    // Whether what the wizard's dialog built is record n exactly as stored: OK on a dialog left
    // as it was is no edit (no results question, no undo step, the document not modified).
    virtual bool WizardRecordUnchanged(int /*n*/) { return false; }
    // Whether what the wizard's dialog built for record n leaves the results as they are (a
    // rename): stored without the results question.
    virtual bool WizardKeepsResults(int /*n*/) { return false; }
    // What the wizard's dialog kept, handed to `store`, then let go (also when there is none)
    // so that the next wizard starts afresh.
    template <class Kept, class Store>
    static void StoreFromWizard(std::optional<Kept>& kept, Store&& store)
    {
        if (kept)
        {
            std::invoke(store, *kept);
        }
        kept.reset();
    }
    // The same into record n of `records` as one undo entry: `make` turns what the dialog kept
    // into the record (by default it is the record).
    template <class R, class Kept, class Make = std::identity>
    void StoreFromWizard(std::vector<R>& records, int n, std::optional<Kept>& kept, Make&& make = {})
    {
        StoreFromWizard(kept, [&](Kept& k) { UndoableSetIfChanged(m_doc.UndoLog(), records, n, std::invoke(make, k)); });
    }

    // Whether `make` turns what the dialog kept into record n of `records` as it is.
    template <class R, class Kept, class Make>
    static bool WizardKeeps(const std::vector<R>& records, int n, const std::optional<Kept>& kept, Make&& make)
    {
        return kept && n >= 1 && n <= static_cast<int>(records.size()) &&
               std::invoke(make, *kept) == records[static_cast<std::size_t>(n - 1)];
    }

    // Whether the dialog kept for record n of `records` was left as it opened: for dialogs that
    // build a new record from their values, which differs from the stored one in what they do
    // not show (display flags, results) even when nothing was edited.
    template <class R, class Kept>
    static bool WizardLeftAsOpened(const std::vector<R>& records, int n, const std::optional<Kept>& kept)
    {
        return kept && n >= 1 && n <= static_cast<int>(records.size()) && kept->Unedited();
    }

    // Rows deleted (type 1) or inserted (type 4) in `records`, logged for undo inside the
    // move's undo step if one is open, then RecordsMoved.
    template <class R>
    void MoveRecords(std::vector<R>& records, int type, int first, int last, int count)
    {
        LogMove(m_doc.UndoLog(), records, type, first, last, count, m_moveBatchOpen);
        RecordsMoved();
    }
    // The end of every move: its undo step closed, the document modified, explorer and views told.
    void RecordsMoved();
    // Setting up with the title, the record count and editable unless an analysis runs.
    void SetUpTable(int records);

private:
    ITableDocument& m_doc;
    const STableKind& m_kind;
    bool m_moveBatchOpen = false;
};

} // namespace Groundel::Tables
