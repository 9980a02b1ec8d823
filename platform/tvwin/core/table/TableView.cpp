/*
 * Runs the editing cycle of a grid table and calls the derived table's hooks at fixed points.
 * RegenerateTableView builds the fields through CreateTableView and fills the row texts through
 * LoadRec. An edit goes from BeginEdit to EnterText, which checks the field and marks the row
 * dirty, then to CommitRow, which checks the row and stores it through SaveRow. Moving to another
 * row, inserting, deleting and pasting commit a dirty row first and stop if that fails. Cells are
 * held as text and parsed when read. The editing, dirty and checking flags are shared by these
 * gestures and decide which of them may run.
 */
#include "tvwin/core/table/TableView.h"

#include "support/numbers/UsableNumber.h"
#include "tvwin/core/PromptService.h"
#include "tvutil/format/NumFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

namespace Tarvex
{

const char* const CTableCore::kPasteTooLarge =
    "The clipboard holds too many rows to paste (more than 100000).";

namespace
{

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
    {
        return std::string();
    }
    // A non-blank character is known to exist here, so the search from the end cannot fail.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// True when the whole text (blanks around it aside) is one number of the type.
template <class T>
bool WholeNumber(const std::string& text, T& value)
{
    const std::string t = Trimmed(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars accepts a minus sign but not a plus, so a leading plus is stepped over.
    if (first != last && *first == '+')
    {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    // The end test refuses "12a", though value has already been set to 12 by then, so callers may
    // use it only on true. For a double, "inf" and "nan" pass, which is why callers that need a
    // finite number test for it themselves.
    return !t.empty() && ec == std::errc() && end == last;
}

} // namespace

bool WholeDouble(const std::string& text, double& value)
{
    return WholeNumber(text, value);
}

bool WholeInt(const std::string& text, int& value)
{
    return WholeNumber(text, value);
}

namespace
{

// Empty parts are kept, so pasted cells stay in their columns: "a", two tabs and "b" give three
// parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true)
    {
        const auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
        {
            break;
        }
        start = at + 1;
    }
    return parts;
}

} // namespace

CTableCore::~CTableCore() = default;

bool CTableCore::OnStartEditing(int row, int col)
{
    return IsEditable() && row >= 1 && row <= m_totalRecs + 1 && col >= 1 && col <= GetTotalFields() &&
           IsCellEditable(row, col);
}

// Cell flags go too, as they are keyed by row and field number; CreateTableView or LoadRec has to
// set them again. Row texts are left to the caller.
void CTableCore::ResetDefinition()
{
    m_fields.clear();
    m_header.clear();
    m_cellFlags.clear();
}

void CTableCore::Header(int firstRow, int lastRow, int firstCol, int lastCol, const std::string& text, bool)
{
    m_header.push_back({firstRow, lastRow, firstCol, lastCol, text});
}

// The count after the push is the new field's 1-based number, which is what the other methods
// take.
int CTableCore::AddStringField(int width, int flag)
{
    m_fields.push_back({kStringField, width, 0, flag, {}, {}, {}});
    return GetTotalFields();
}

int CTableCore::AddIntField(int width, int flag)
{
    m_fields.push_back({kIntField, width, 0, flag, {}, {}, {}});
    return GetTotalFields();
}

int CTableCore::AddDoubleField(int width, int decimals, int flag, const std::string& format)
{
    m_fields.push_back({kDoubleField, width, decimals, flag, {}, format, {}});
    return GetTotalFields();
}

int CTableCore::AddComboField(int width, int flag, const std::vector<std::string>& choices)
{
    m_fields.push_back({kComboField, width, 0, flag, choices, {}, {}});
    return GetTotalFields();
}

int CTableCore::AddBOOLField(int width, int flag, const std::vector<std::string>& choices)
{
    m_fields.push_back({kBoolField, width, 0, flag, choices, {}, {}});
    return GetTotalFields();
}

// Takes over the record count, but loads no rows; RegenerateTableView does that.
void CTableCore::SetUp(const CTableViewSetUp& setUp)
{
    m_setUp = setUp;
    m_totalRecs = std::max(0, setUp.Records());
}

int CTableCore::HeaderRows() const
{
    int rows = 1;
    for (const SHeaderCell& h : m_header)
    {
        rows = std::max(rows, h.lastRow);
    }
    return rows;
}

// Creates the row when it is absent and fits it to the current fields, so field - 1 is a valid
// index for a checked field. The reference holds while the row stays in the map, since adding
// other rows does not move it.
std::vector<std::string>& CTableCore::RowTexts(int n)
{
    std::vector<std::string>& row = m_rows[n];
    row.resize(m_fields.size());
    return row;
}

std::string UnreadableNumberText(ETableFieldKind kind, const std::string& text)
{
    const std::string shown = Trimmed(text);
    if (shown.empty() || (kind != kIntField && kind != kDoubleField))
    {
        return {};
    }
    int i = 0;
    double d = 0;
    // The conditional binds more loosely than &&, so the finite test belongs to the double branch
    // alone.
    if (kind == kIntField ? WholeInt(shown, i) : WholeDouble(shown, d) && std::isfinite(d))
    {
        return {};
    }
    return "\"" + shown + "\"" + (kind == kIntField ? kNotAWholeNumber : kNotANumber);
}

std::string CTableCore::Normalised(int field, const std::string& text) const
{
    // A cell holds only what its kind can read; anything else leaves it blank.
    const STableField& f = Field(field);
    switch (f.kind)
    {
    case kIntField:
    {
        int v = 0;
        return WholeInt(text, v) ? Trimmed(text) : std::string();
    }
    case kDoubleField:
    {
        double v = 0;
        return WholeDouble(text, v) && std::isfinite(v) ? Trimmed(text) : std::string();
    }
    case kComboField:
    case kBoolField:
        // The match is exact and untrimmed: " Yes" goes blank when the list holds "Yes".
        return std::find(f.choices.begin(), f.choices.end(), text) != f.choices.end() ? text : std::string();
    default:
        return text;
    }
}

// The text is stored as given, without a check against the field's kind and without a change
// notice; EnterText and BasePaste normalise before they call this.
void CTableCore::SetFieldValue(int n, int field, const std::string& text)
{
    if (field < 1 || field > GetTotalFields() || n < 1)
    {
        return;
    }
    RowTexts(n)[static_cast<std::size_t>(field - 1)] = text;
}

void CTableCore::SetFieldValue(int n, int field, double value)
{
    if (field < 1 || field > GetTotalFields())
    {
        return;
    }
    const STableField& f = Field(field);
    // A NaN or infinity is stored as a blank, which GetDoubleFieldValue reads back as NaN.
    SetFieldValue(n, field, std::isfinite(value) ? Tarvex::FixedText(value, std::max(0, f.decimals)) : std::string());
}

void CTableCore::SetFieldValue(int n, int field, int value)
{
    const STableField* f = field >= 1 && field <= GetTotalFields() ? &Field(field) : nullptr;
    if (f && (f->kind == kComboField || f->kind == kBoolField))
    {
        // A combo cell is given its 1-based entry.
        const bool inList = value >= 1 && value <= static_cast<int>(f->choices.size());
        SetFieldValue(n, field, inList ? f->choices[static_cast<std::size_t>(value - 1)] : std::string());
        return;
    }
    SetFieldValue(n, field, std::to_string(value));
}

// Field throws for a number outside the definition, so unlike SetFieldValue this needs a valid
// field.
void CTableCore::SetFieldDefaultValue(int n, int field)
{
    // A number is shown as the column shows its stored values.
    const STableField& f = Field(field);
    double value = 0;
    if (f.kind == kDoubleField && WholeDouble(f.defaultText, value))
    {
        SetFieldValue(n, field, value);
    }
    else
    {
        SetFieldValue(n, field, f.defaultText);
    }
}

void CTableCore::SetBlankRec(int n)
{
    m_rows[n] = std::vector<std::string>(m_fields.size());
}

// Looks the row up without creating it, so reading an unknown row leaves the map unchanged and
// gives an empty text.
std::string CTableCore::GetFieldText(int n, int field) const
{
    const auto it = m_rows.find(n);
    if (it == m_rows.end() || field < 1 || field > static_cast<int>(it->second.size()))
    {
        return std::string();
    }
    return it->second[static_cast<std::size_t>(field - 1)];
}

double CTableCore::GetDoubleFieldValue(int n, int field) const
{
    double v = 0;
    return WholeDouble(GetFieldText(n, field), v) && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

// A blank and a stored 0 both come back as 0; IsFieldBlank tells them apart.
int CTableCore::GetIntFieldValue(int n, int field) const
{
    int v = 0;
    return WholeInt(GetFieldText(n, field), v) ? v : 0;
}

int CTableCore::GetComboFieldValue(int n, int field) const
{
    if (field < 1 || field > GetTotalFields())
    {
        return 0;
    }
    const auto& choices = Field(field).choices;
    // The first match wins, so a repeated choice reads back as its earliest position.
    const auto it = std::find(choices.begin(), choices.end(), GetFieldText(n, field));
    return it == choices.end() ? 0 : static_cast<int>(it - choices.begin()) + 1;
}

bool CTableCore::IsFieldBlank(int n, int field) const
{
    if (field < 1 || field > GetTotalFields())
    {
        return true;
    }
    const std::string text = GetFieldText(n, field);
    // Text the field's kind cannot read counts as blank too, such as "abc" in an integer column.
    return Trimmed(text).empty() || Normalised(field, text).empty();
}

void CTableCore::SetDisplayFlag(int n, int field, int flag)
{
    if (flag < 0)
    {
        m_cellFlags.erase({n, field});
    }
    else
    {
        m_cellFlags[{n, field}] = flag;
    }
}

int CTableCore::DisplayFlag(int n, int field) const
{
    const auto it = m_cellFlags.find({n, field});
    if (it != m_cellFlags.end())
    {
        return it->second;
    }
    // A field outside the definition reports read-only, so IsCellEditable refuses it.
    return field >= 1 && field <= GetTotalFields() ? Field(field).flag : kFlagReadOnly;
}

std::string CTableCore::DisplayText(int n, int field) const
{
    return DisplayFlag(n, field) == kFlagHidden ? std::string() : GetFieldText(n, field);
}

bool CTableCore::IsCellEditable(int n, int field) const
{
    return IsEditable() && DisplayFlag(n, field) == kFlagEditable && n >= 1 && n <= m_totalRecs + 1;
}

void CTableCore::SetTotalRecs(int n)
{
    m_totalRecs = std::max(0, n);
    NotifyChanged();
}

void CTableCore::SelectRecs(int first, int last)
{
    m_currentRec = first;
    // A reversed range counts as one row: 5 to 3 gives max(1, -1) = 1.
    m_selectedRecs = std::max(1, last - first + 1);
}

void CTableCore::NotifyChanged() const
{
    if (m_changed)
    {
        m_changed();
    }
}

bool CTableCore::SaveRow(int n)
{
    // SaveRec may call RegenerateTableView, which raises this counter and replaces the row texts.
    // Comparing it afterwards keeps such a row from being counted as appended.
    const int generation = m_generation;
    m_saving = true;
    SaveRec(n);
    m_saving = false;
    if (generation != m_generation)
    {
        return false; // the table put itself back from the model: nothing was stored
    }
    // Storing the append row lengthens the table: with 3 records, saving row 4 makes the total 4
    // and opens a blank row 5.
    if (n > m_totalRecs)
    {
        m_totalRecs = n;
        SetBlankRec(n + 1);
    }
    // The row shows what was stored, as the table formats it (units, decimals), not the typed text.
    if (!m_pasting)
    {
        // Skipped during a paste, because BasePaste reloads the whole table once at its end.
        LoadRec(n);
    }
    return true;
}

// Drops an open edit and any unsaved typing without committing. The fields must be rebuilt before
// the rows, since SetBlankRec sizes a row by the field count.
void CTableCore::RegenerateTableView()
{
    ++m_generation;
    ResetDefinition();
    m_rows.clear();
    m_editing = false;
    m_dirty = false;
    CreateTableView();
    for (int n = 1; n <= m_totalRecs; ++n)
    {
        SetBlankRec(n);
        LoadRec(n);
    }
    SetBlankRec(m_totalRecs + 1);
    // The current cell stays where it was if it still exists: row 9 of a table now holding 4
    // records becomes row 5, the append row.
    m_currentRec = std::clamp(m_currentRec, 1, m_totalRecs + 1);
    m_currentField = std::clamp(m_currentField, 1, std::max(1, GetTotalFields()));
    NotifyChanged();
}

bool CTableCore::CommitRow()
{
    if (!m_dirty)
    {
        return true;
    }
    if (m_checking)
    {
        return false; // the row's own check or save is asking the user
    }
    const int n = m_currentRec;
    // While ValidateRec runs the row is still dirty, so a nested CommitRow fails instead of
    // starting a second check.
    m_checking = true;
    const bool accepted = ValidateRec(n);
    m_checking = false;
    if (!accepted)
    {
        return false;
    }
    // Cleared before the save, so a CommitRow reached from inside SaveRec returns true at once
    // instead of storing the row twice.
    m_dirty = false;
    m_checking = true;
    SaveRow(n);
    m_checking = false;
    NotifyChanged();
    return true;
}

// Both arguments are ignored: the row committed is the current one, and an open editor blocks it.
bool CTableCore::ForceSaveRec(int, int)
{
    if (m_editing)
    {
        return false;
    }
    return CommitRow();
}

bool CTableCore::GotoRecord(int n)
{
    if (n < 1 || n > m_totalRecs + 1)
    {
        return false;
    }
    // Going to the row that is already current commits nothing; it just resets the selection to
    // one row.
    if (n != m_currentRec && (m_editing || !CommitRow()))
    {
        return false;
    }
    m_currentRec = n;
    m_selectedRecs = 1;
    NotifyChanged();
    return true;
}

bool CTableCore::GotoCell(int n, int field)
{
    // The field is tested first, so a bad field number fails before the old row is committed.
    if (field < 1 || field > GetTotalFields() || (n != m_currentRec && !GotoRecord(n)))
    {
        return false;
    }
    m_currentField = field;
    return true;
}

bool CTableCore::BeginEdit(int n, int field)
{
    if (m_editing)
    {
        // Asking again for the cell being edited succeeds and keeps the first snapshot; another
        // cell is refused until this edit ends.
        return n == m_currentRec && field == m_currentField;
    }
    if (n != m_currentRec && !GotoRecord(n))
    {
        return false;
    }
    // The current cell moves here even if the edit is then refused, as on a locked cell.
    m_currentField = field;
    if (!OnStartEditing(n, field))
    {
        return false;
    }
    m_editing = true;
    m_editSnapshot = GetFieldText(n, field);
    m_dirtyBeforeEdit = m_dirty;
    return true;
}

bool CTableCore::LeaveCellUnchanged()
{
    if (m_checking)
    {
        return false;
    }
    if (!m_editing)
    {
        return true;
    }
    const std::string text = GetFieldText(m_currentRec, m_currentField);
    // EnterText writes its value before checking it, so a refused value normally differs from the
    // snapshot and goes through the check again.
    if (text == m_editSnapshot)
    {
        m_editing = false;
        NotifyChanged();
        return true;
    }
    return EnterText(text);
}

bool CTableCore::RowShowsRecord(int n)
{
    if (n < 1 || n > m_totalRecs)
    {
        return false;
    }
    // LoadRec writes into this same row and may change cell flags, so both are copied here and put
    // back once the comparison is done.
    const std::vector<std::string> typed = RowTexts(n);
    const auto flags = m_cellFlags;
    LoadRec(n);
    // A number cell left blank keeps the stored value when the row is stored.
    const std::vector<std::string>& stored = RowTexts(n);
    bool same = true;
    for (int f = 1; f <= GetTotalFields() && same; ++f)
    {
        const std::string& t = typed[static_cast<std::size_t>(f - 1)];
        same = t == stored[static_cast<std::size_t>(f - 1)] || (Field(f).kind == kDoubleField && Trimmed(t).empty());
    }
    m_rows[n] = typed;
    m_cellFlags = flags;
    return same;
}

void CTableCore::CancelEdit()
{
    if (!m_editing || m_checking)
    {
        return;
    }
    const int n = m_currentRec;
    m_editing = false;
    m_dirty = m_dirtyBeforeEdit;
    // If the row was clean before the edit, the whole row is reset, which also removes defaults
    // that a refused EnterText filled in. If it was already dirty, just this cell goes back and
    // the other typed cells stay.
    if (!m_dirty && n > m_totalRecs)
    {
        SetBlankRec(n);
    }
    else if (!m_dirty)
    {
        LoadRec(n);
    }
    else
    {
        SetFieldValue(n, m_currentField, m_editSnapshot);
    }
    NotifyChanged();
}

bool CTableCore::EnterText(const std::string& text)
{
    if (!m_editing || m_checking)
    {
        return false;
    }
    const int n = m_currentRec;
    const int field = m_currentField;
    double typed = 0;
    if (Field(field).kind == kDoubleField &&
        Helmid::Util::ClassifyNumberText(text, typed) == Helmid::Util::ENumberText::Unusable)
    {
        // A number the calculations cannot take would be stored as a blank and read as 0 later:
        // refuse it here, with the cell and the row as they were. While the box is up the
        // window's queued work (the editor closing as the box takes the focus) must neither
        // check the cell again nor end the edit: the box counts as the field's check.
        m_checking = true;
        Tarvex::TvWin::MessageBox(Helmid::Util::kUnusableNumberMessage, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        m_checking = false;
        return false;
    }
    // Taken before the dirty flag is set below, so the defaults go in with the first entry on the
    // append row and not again with later cells.
    const bool newRow = n > m_totalRecs && !m_dirty;
    if (newRow)
    {
        // A new row starts from the field defaults.
        for (int f = 1; f <= GetTotalFields(); ++f)
        {
            // The edited field is left out so that a blank typed there stays blank, and cells that
            // already hold text keep it.
            if (f != field && GetFieldText(n, f).empty())
            {
                SetFieldDefaultValue(n, f);
            }
        }
    }
    SetFieldValue(n, field, Normalised(field, text));
    m_dirty = true;
    m_checking = true;
    // Holds the raw text for ValidateField, as the cell may already be blank: "abc" in an integer
    // column is stored as an empty text.
    m_enteredText = text;
    const bool accepted = ValidateField(n, field);
    m_enteredText.clear();
    m_checking = false;
    // On refusal the editor stays open with the new value in the cell and the row marked dirty;
    // CancelEdit is what puts the old state back.
    if (!accepted)
    {
        NotifyChanged();
        return false;
    }
    m_editing = false;
    NotifyChanged();
    return true;
}

void CTableCore::DiscardRow()
{
    // Does nothing while an editor is open, so CancelEdit has to come first.
    if (m_editing || !m_dirty)
    {
        return;
    }
    m_dirty = false;
    if (m_currentRec > m_totalRecs)
    {
        SetBlankRec(m_currentRec);
    }
    else
    {
        LoadRec(m_currentRec);
    }
    NotifyChanged();
}

bool CTableCore::TypeCell(int n, int field, const std::string& text)
{
    return BeginEdit(n, field) && EnterText(text);
}

bool CTableCore::InsertRows(int first, int count)
{
    if (!IsEditable() || count < 1 || first < 1 || first > m_totalRecs + 1 || m_editing || !CommitRow())
    {
        return false;
    }
    // Inserting 2 rows before row 3 gives the range 3 to 4.
    const int last = first + count - 1;
    if (!ValidateMove(4, first, last))
    {
        return false;
    }
    // ValidateMove has seen the old count; MoveRec and the reload work with the new one. Texts and
    // flags are keyed by row number, so the table is rebuilt rather than shifted.
    m_totalRecs += count;
    MoveRec(4, first, last, count);
    RegenerateTableView();
    return true;
}

bool CTableCore::DeleteRows(int first, int last)
{
    if (!IsEditable() || first < 1 || last < first || first > m_totalRecs || m_editing || !CommitRow())
    {
        return false;
    }
    if (!ValidateMove(1, first, last))
    {
        return false;
    }
    // The range may run past the last record, for instance over the append row: deleting 7 to 12
    // of 8 records gives stop 8, count 2 and 6 left.
    const int stop = std::min(last, m_totalRecs);
    const int count = stop - first + 1;
    m_totalRecs -= count;
    MoveRec(1, first, last, count);
    RegenerateTableView();
    return true;
}

void CTableCore::BasePaste()
{
    if (!IsEditable() || m_editing || !CommitRow())
    {
        return;
    }
    std::string text = m_clipboard;
    // Carriage returns go so that both line-ending styles split alike. One final newline is then
    // dropped, as it would otherwise paste as an extra row.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (!text.empty() && text.back() == '\n')
    {
        text.pop_back();
    }
    if (text.empty())
    {
        return;
    }
    const std::vector<std::string> lines = Split(text, '\n');
    if (static_cast<int>(lines.size()) > kMaxPasteRows)
    {
        TvWin::MessageBox(kPasteTooLarge, TvWin::kOk | TvWin::kIconWarning);
        return;
    }
    // The pasted columns go to the columns the table shows, from the current one on: a hidden
    // column (one a page or the problem type leaves out) takes no cell, so a block copied from
    // what the user sees lands in the same columns and loses none of its values.
    std::vector<int> targets;
    // With field 2 of 4 hidden and field 1 current, the targets are 1, 3 and 4, so the third
    // pasted cell lands in field 4.
    for (int f = std::max(1, m_currentField); f <= GetTotalFields(); ++f)
    {
        if (Field(f).flag != kFlagHidden)
        {
            targets.push_back(f);
        }
    }
    m_pasting = true;
    int n = m_currentRec;
    bool unreadable = false;
    for (const std::string& line : lines)
    {
        // Defaults go in first because a line may hold fewer cells than the table has fields. Each
        // appended row raises the total when saved, so n is at most one past it.
        if (n > m_totalRecs)
        {
            SetBlankRec(n);
            for (int f = 1; f <= GetTotalFields(); ++f)
            {
                SetFieldDefaultValue(n, f);
            }
        }
        const std::vector<std::string> cells = Split(line, '\t');
        for (std::size_t c = 0; c < cells.size(); ++c)
        {
            if (c >= targets.size())
            {
                break; // columns beyond the table are dropped
            }
            const int field = targets[c];
            if (DisplayFlag(n, field) != kFlagEditable)
            {
                // The pasted cell is used up although the locked one keeps its text, so the values
                // after it stay in their own columns.
                continue;
            }
            if (const std::string refused = UnreadableNumberText(Field(field).kind, cells[c]); !refused.empty())
            {
                // The cell at fault becomes the current one before the message. Cells of this line
                // already written are not saved, and the rebuild at the end replaces them.
                m_currentRec = n;
                m_currentField = field;
                TvWin::MessageBox(refused, TvWin::kOk | TvWin::kIconError);
                unreadable = true;
                break;
            }
            SetFieldValue(n, field, Normalised(field, cells[c]));
        }
        if (unreadable)
        {
            break;
        }
        m_currentRec = n;
        if (!ValidateRec(n))
        {
            break;
        }
        // A false result means the table regenerated itself during the save, so the remaining
        // lines are not applied to it.
        if (!SaveRow(n))
        {
            break;
        }
        ++n;
    }
    // Paste mode ends before the rebuild, which reloads the stored rows in their formatted form
    // and drops a row that was refused.
    m_pasting = false;
    RegenerateTableView();
}

} // namespace Tarvex
