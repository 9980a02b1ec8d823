#pragma once

// What every input table shares: the document it edits, the results questions, the shared
// bodies of starting an edit, the Tab key, the paste as one undo step and the double click,
// the wizard's steps, and the explorer items and hints of each table kind.

#include "groundel/tables/TableDocument.h"
#include "tvwin/table/TableView.h"

#include <string>
#include <vector>

namespace Groundel::Tables
{

inline constexpr const char* kBlankEntry = "A blank entry is not acceptable";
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
    bool OnStartEditing(int row, int col) override;
    bool ProcessKeys(int key, bool down) override;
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
    // back as stored (a new row by regenerating the table) and the answer is false.
    bool SaveRowQuestion(int n, int records);
    // Explorer items, then hints to the other views.
    virtual void AfterEditNotification();
    // "A blank entry is not acceptable" when the cell is blank: false on Retry.
    bool AcceptBlank(int n, int field);

protected:
    // The wizard's dialog for record n: true on OK, having kept what it built for StoreWizardRecord.
    virtual bool RunRecordDialog(int /*n*/) { return false; }
    virtual void StoreWizardRecord(int /*n*/) {}
    // Setting up with the title, the record count and editable unless an analysis runs.
    void SetUpTable(int records);

private:
    ITableDocument& m_doc;
    const STableKind& m_kind;
};

} // namespace Groundel::Tables
