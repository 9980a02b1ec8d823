#pragma once

// The grid-table engine of the windowing library without any window: fields, header cells,
// the texts of the rows, the current cell and the order in which a table's own operations are
// called when the user edits, pastes, inserts or deletes rows. A window (a wxGrid over it)
// and the tests drive it through the same gestures, so a table behaves the same in both.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tarvex
{

// True when the whole text (blanks around it aside) is one number of the kind, read in the C
// locale; a cell and a dialog box read numbers alike.
bool WholeDouble(const std::string& text, double& value);
bool WholeInt(const std::string& text, int& value);

// What the table's window sets up: its title, the number of records and whether it may be
// edited at all.
class CTableViewSetUp
{
public:
    CTableViewSetUp() = default;
    CTableViewSetUp(std::string title, int records, bool editable)
        : m_title(std::move(title)), m_records(records), m_editable(editable)
    {
    }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& Title() const { return m_title; }
    int Records() const { return m_records; }
    bool Editable() const { return m_editable; }

private:
    std::string m_title;
    int m_records = 0;
    bool m_editable = true;
};

enum ETableFieldKind
{
    kStringField,
    kIntField,
    kDoubleField,
    kComboField,
    kBoolField,
    kSelectField
};

// The message for a number cell given text that is no number of its kind (the text trimmed,
// in quotes, then one of these); empty for a blank text or a cell of another kind.
inline constexpr const char* kNotANumber = " is not a number.";
inline constexpr const char* kNotAWholeNumber = " is not a whole number.";
std::string UnreadableNumberText(ETableFieldKind kind, const std::string& text);

// Display flags of fields and cells.
enum EDisplayFlag
{
    kFlagHidden = 0,   // a field: hidden column; a cell: shown blank and locked, value kept
    kFlagSpecial = 1,  // left to the grid that uses it
    kFlagReadOnly = 2,
    kFlagEditable = 3
};

struct STableField
{
    ETableFieldKind kind = kStringField;
    int width = 10;
    int decimals = 0;
    int flag = kFlagEditable;
    std::vector<std::string> choices;
    std::string format;
    std::string defaultText;
};

struct SHeaderCell
{
    int firstRow;
    int lastRow;
    int firstCol;
    int lastCol;
    std::string text;
};

// The rows of the grid are records 1..total, then the append row (total + 1). Row texts are
// what the cells hold; the typed kind of a cell is read from its text when asked for.
class CTableCore
{
public:
    virtual ~CTableCore();

    // ---- the operations a table overrides
    virtual void CreateTableView() = 0;
    virtual void LoadRec(int n) = 0;
    virtual void SaveRec(int /*n*/) {}
    // 1: first..last deleted; 4: count inserted before first.
    virtual void MoveRec(int /*type*/, int /*first*/, int /*last*/, int /*count*/) {}
    virtual bool ValidateField(int /*n*/, int /*field*/) { return true; }
    virtual bool ValidateRec(int /*n*/) { return true; }
    virtual bool ValidateMove(int /*type*/, int /*first*/, int /*last*/) { return true; }
    virtual bool OnStartEditing(int row, int col);
    virtual void OnEditPaste() { BasePaste(); }
    // A key pressed in the grid (wx key code); false swallows it.
    virtual bool ProcessKeys(int /*key*/, bool /*down*/) { return true; }
    virtual bool OnLButtonDblClkRowCol(int /*row*/, int /*col*/) { return false; }
    // A right click on a cell (row below 1: the header); false swallows it, no menu shows.
    virtual bool OnRButtonClickedRowCol(int /*row*/, int /*col*/) { return true; }
    // False for a grid of a fixed set of rows: the window shows no row to append to.
    virtual bool HasAppendRow() const { return true; }

    // ---- definition
    void ResetDefinition();
    void Header(int firstRow, int lastRow, int firstCol, int lastCol, const std::string& text, bool = false);
    int AddStringField(int width, int flag);
    int AddIntField(int width, int flag);
    int AddDoubleField(int width, int decimals, int flag, const std::string& format = "f");
    int AddComboField(int width, int flag, const std::vector<std::string>& choices);
    int AddBOOLField(int width, int flag, const std::vector<std::string>& choices);
    STableField& operator[](int field) { return m_fields.at(static_cast<std::size_t>(field - 1)); }
    const STableField& Field(int field) const { return m_fields.at(static_cast<std::size_t>(field - 1)); }
    void SetFieldDefault(int field, const std::string& text) { (*this)[field].defaultText = text; }
    void SetFieldDefault(int field, int value) { (*this)[field].defaultText = std::to_string(value); }
    std::string GetFieldDefaultText(int field) const { return Field(field).defaultText; }
    void SetUp(const CTableViewSetUp& setUp);
    const CTableViewSetUp& GetSetUp() const { return m_setUp; }
    bool IsEditable() const { return m_setUp.Editable(); }

    // ---- cells
    void SetFieldValue(int n, int field, const std::string& text);
    void SetFieldValue(int n, int field, double value);
    void SetFieldValue(int n, int field, int value);
    void SetBlankRec(int n);
    // The field's default in row n (a new row typed on the append row or pasted past the end).
    void SetFieldDefaultValue(int n, int field);
    std::string GetFieldText(int n, int field) const;
    std::string GetStringFieldValue(int n, int field) const { return GetFieldText(n, field); }
    // A cell that is not wholly a number of its kind counts as blank: NaN, or 0 for integers.
    double GetDoubleFieldValue(int n, int field) const;
    int GetIntFieldValue(int n, int field) const;
    // 1-based position of the cell's text in the field's own list; 0 when it is not there.
    int GetComboFieldValue(int n, int field) const;
    // A two-entry list: true for its second entry, whatever the entries say.
    bool GetBOOLFieldValue(int n, int field) const { return GetComboFieldValue(n, field) == 2; }
    bool IsFieldBlank(int n, int field) const;
    // Cell display flag: -1 when the cell takes its field's flag.
    void SetDisplayFlag(int n, int field, int flag);
    int DisplayFlag(int n, int field) const;
    // What the grid shows in a cell (blank for a cell with flag 0).
    std::string DisplayText(int n, int field) const;
    bool IsCellEditable(int n, int field) const;

    // ---- state
    int GetTotalRecs() const { return m_totalRecs; }
    void SetTotalRecs(int n);
    int GetTotalFields() const { return static_cast<int>(m_fields.size()); }
    int GetCurrentRec() const { return m_currentRec; }
    int GetCurrentField() const { return m_currentField; }
    int IsPasting() const { return m_pasting ? 1 : 0; }
    bool IsSavingRec() const { return m_saving; }
    int GetTotalSelectedRecs() const { return m_selectedRecs; }
    void SelectRecs(int first, int last);
    bool IsEditingCell() const { return m_editing; }
    // True while the check of a typed field or row, or the row's save, runs (it may ask the user,
    // and the window's queued work runs meanwhile): nothing else may enter, leave or commit then.
    bool IsCheckingField() const { return m_checking; }
    // The text as entered into the field being checked: a number cell keeps only a text that
    // reads as its number, so a check that reports a bad entry reads it here. Empty when no
    // field is being checked.
    const std::string& EnteredText() const { return m_enteredText; }
    bool IsRowDirty() const { return m_dirty; }
    // True when stored row n shows what its record would load (a number cell left blank aside,
    // which keeps the stored value): storing it changes nothing. The row's texts and cell states
    // stay as they are.
    bool RowShowsRecord(int n);
    const std::vector<SHeaderCell>& HeaderCells() const { return m_header; }
    int HeaderRows() const;
    std::string Title() const { return m_setUp.Title(); }

    // Rebuilds the definition and reloads every row.
    void RegenerateTableView();
    void RebuildTableView() { RegenerateTableView(); }
    // Commits the edited row (validate, then save); false when the row check refused it.
    bool ForceSaveRec(int n = 0, int = 0);
    bool GotoRecord(int n);
    // Moves the current cell (leaving the row commits it); false when the row check refused.
    bool GotoCell(int n, int field);

    // ---- gestures of the user, as the window or a test plays them
    bool BeginEdit(int n, int field);
    // Types text into the open editor and leaves the cell: false when the field check keeps
    // the editor open.
    bool EnterText(const std::string& text);
    // Leaves the open editor without typing anything new: true at once when the cell still holds
    // what it held when the edit began; a value the field check refused is checked again.
    bool LeaveCellUnchanged();
    // Escape in the open editor: the cell shows again what it held before the edit (a stored
    // row that had no other change is reloaded from its record, a fresh append row is blank).
    void CancelEdit();
    // Drops what was typed into the current row since it was last stored: a stored row shows its
    // record again, the append row goes blank.
    void DiscardRow();
    // BeginEdit + EnterText.
    bool TypeCell(int n, int field, const std::string& text);
    bool InsertRows(int first, int count);
    bool DeleteRows(int first, int last);
    // Tab-separated lines, pasted at the current cell.
    void SetClipboard(const std::string& text) { m_clipboard = text; }
    const std::string& Clipboard() const { return m_clipboard; }
    void Paste() { OnEditPaste(); }

    // A paste larger than this is refused with kPasteTooLarge.
    static constexpr int kMaxPasteRows = 100000;
    static const char* const kPasteTooLarge;

    // The window redraws when told; a test counts.
    void SetChangedCallback(std::function<void()> cb) { m_changed = std::move(cb); }

protected:
    // The paste of the base: each line fills a row from the current cell on (extra columns are
    // dropped, locked cells keep their text), then the row is checked and saved under
    // IsPasting; rows past the end append. A number cell given text that is no number of its
    // kind stops the paste there, saying so as a typed one does: the rows before it are stored.
    void BasePaste();
    void NotifyChanged() const;

private:
    std::vector<std::string>& RowTexts(int n);
    bool CommitRow();
    // False when the table regenerated itself instead of storing the row.
    bool SaveRow(int n);
    std::string Normalised(int field, const std::string& text) const;

    std::vector<STableField> m_fields;
    std::vector<SHeaderCell> m_header;
    CTableViewSetUp m_setUp;
    std::map<int, std::vector<std::string>> m_rows;
    std::map<std::pair<int, int>, int> m_cellFlags;
    int m_totalRecs = 0;
    int m_generation = 0;
    int m_currentRec = 1;
    int m_currentField = 1;
    int m_selectedRecs = 1;
    bool m_pasting = false;
    bool m_saving = false;
    bool m_editing = false;
    bool m_dirty = false;
    bool m_checking = false;
    std::string m_enteredText;
    // The cell's text and the row's state when the open edit began (see CancelEdit).
    std::string m_editSnapshot;
    bool m_dirtyBeforeEdit = false;
    std::string m_clipboard;
    std::function<void()> m_changed;
};

// A grid view of a document.
class CTableView : public CTableCore
{
public:
    // True when the update concerns this table; the base then regenerates it.
    virtual bool DoUpdateTableView(const void* /*sender*/, long /*hint*/) { return false; }
    virtual void MovePage(int /*page*/) {}
    void OnUpdate(const void* sender, long hint)
    {
        if (DoUpdateTableView(sender, hint))
        {
            RegenerateTableView();
        }
    }
};

// A grid inside a dialog or form.
class CTableDlg : public CTableCore
{
public:
    // Lets the dialog change the grid's context menu (ids of the items to keep enabled).
    virtual void ModifyMenuW(std::vector<int>& /*enabledItems*/) {}
};

} // namespace Tarvex
