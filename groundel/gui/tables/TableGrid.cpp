#include "groundel/gui/tables/TableGrid.h"

#include <wx/app.h>
#include <wx/settings.h>

#include "groundel/core/commands/FrameLayout.h"

#include "tvwin/core/table/HeaderLayout.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

namespace Groundel::Tables
{

namespace
{

const wxColour kHeaderColour(236, 236, 236);

// A question asked while a table had the focus (a check, the results question) hands the focus
// back to that table when it closes, so that the keys go on where the user was typing.
class CFocusReturn : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override
    {
        CTableGrid* grid = nullptr;
        for (wxWindow* w = wxWindow::FindFocus(); w && !grid; w = w->GetParent())
        {
            grid = dynamic_cast<CTableGrid*>(w);
        }
        m_grids.emplace_back(grid);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (m_grids.empty())
        {
            return;
        }
        wxWeakRef<CTableGrid> grid = m_grids.back();
        m_grids.pop_back();
        if (grid && wxTheApp)
        {
            wxTheApp->CallAfter([grid] {
                if (grid)
                {
                    grid->TakeFocusBack();
                }
            });
        }
    }

private:
    std::vector<wxWeakRef<CTableGrid>> m_grids;
};

} // namespace

int CTableGridAdapter::GetNumberRows()
{
    if (m_detached)
    {
        return m_rows;
    }
    return HeaderRows() + m_core.GetTotalRecs() + (m_core.HasAppendRow() ? 1 : 0);
}

int CTableGridAdapter::GetNumberCols()
{
    return m_detached ? m_cols : m_core.GetTotalFields() + 1;
}

void CTableGridAdapter::Detach()
{
    if (m_detached)
    {
        return;
    }
    m_headerRows = HeaderRows();
    m_rows = GetNumberRows();
    m_cols = GetNumberCols();
    m_detached = true;
}

wxString CTableGridAdapter::GetValue(int row, int col)
{
    if (m_detached)
    {
        return wxString();
    }
    if (row < HeaderRows())
    {
        for (const auto& h : m_core.HeaderCells())
        {
            if (h.firstRow - 1 == row && h.firstCol == col)
            {
                return wxString::FromUTF8(h.text);
            }
        }
        return wxString();
    }
    const int n = RecordOfRow(row);
    if (col == 0)
    {
        return n <= m_core.GetTotalRecs() ? wxString::Format("%d", n) : wxString("*");
    }
    return wxString::FromUTF8(m_core.DisplayText(n, col));
}

void CTableGridAdapter::SetValue(int, int, const wxString&)
{
    // Cells change through the engine's gestures only (see CTableGrid::OnCellChanging).
}

CTableGrid::CTableGrid(wxWindow* parent, Tarvex::CTableCore& core, std::function<void()> wizard,
                       std::function<void()> help)
    // A grid on a page not yet laid out (a tab not shown) keeps the size it is made with, with
    // its scroll bars on: made at wx's default, the scroll bars had less room than they need.
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(120, 90))), m_core(core),
      m_adapter(new CTableGridAdapter(core)), m_wizard(std::move(wizard)), m_help(std::move(help))
{
    SetTable(m_adapter, true, wxGridSelectCells);
    m_rows = GetNumberRows();
    m_cols = GetNumberCols();
    SetColLabelSize(0);
    SetRowLabelSize(0);
    SetDefaultCellOverflow(false);
    Bind(wxEVT_GRID_SELECT_CELL, &CTableGrid::OnSelectCell, this);
    Bind(wxEVT_GRID_EDITOR_SHOWN, &CTableGrid::OnEditorShown, this);
    Bind(wxEVT_GRID_EDITOR_HIDDEN, &CTableGrid::OnEditorHidden, this);
    Bind(wxEVT_GRID_CELL_CHANGING, &CTableGrid::OnCellChanging, this);
    Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CTableGrid::OnDoubleClick, this);
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CTableGrid::OnLeftClick, this);
    Bind(wxEVT_TIMER, &CTableGrid::OnSlowClick, this, m_slowClick.GetId());
    Bind(wxEVT_CHAR_HOOK, &CTableGrid::OnKey, this);
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CTableGrid::OnRightClick, this);
    core.SetChangedCallback([this] { CallAfter([this] { Sync(); }); });
    // One hook for every table, kept for the program's life.
    static CFocusReturn* const focusReturn = [] {
        auto* hook = new CFocusReturn;
        hook->Register();
        return hook;
    }();
    static_cast<void>(focusReturn);
    Sync();
}

CTableGrid::~CTableGrid()
{
    Detach();
}

void CTableGrid::Detach()
{
    if (!m_detached)
    {
        m_core.SetChangedCallback({});
        m_adapter->Detach();
        m_detached = true;
    }
}

void CTableGrid::Sync()
{
    // A Sync queued before the table went finds only the window.
    if (m_syncing || m_detached)
    {
        return;
    }
    m_syncing = true;
    const int rows = m_adapter->GetNumberRows();
    const int cols = m_adapter->GetNumberCols();
    if (rows > m_rows)
    {
        wxGridTableMessage msg(m_adapter, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - m_rows);
        ProcessTableMessage(msg);
    }
    else if (rows < m_rows)
    {
        wxGridTableMessage msg(m_adapter, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, m_rows - rows);
        ProcessTableMessage(msg);
    }
    if (cols > m_cols)
    {
        wxGridTableMessage msg(m_adapter, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols - m_cols);
        ProcessTableMessage(msg);
    }
    else if (cols < m_cols)
    {
        wxGridTableMessage msg(m_adapter, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, m_cols - cols);
        ProcessTableMessage(msg);
    }
    m_rows = rows;
    m_cols = cols;
    ApplyLayout();
    const int lastRecord = std::max(1, m_core.GetTotalRecs() + (m_core.HasAppendRow() ? 1 : 0));
    const int row = m_adapter->RowOfRecord(std::clamp(m_core.GetCurrentRec(), 1, lastRecord));
    if (row < m_rows && (GetGridCursorRow() != row || GetGridCursorCol() < 1))
    {
        SetGridCursor(row, std::clamp(m_core.GetCurrentField(), 1, std::max(1, m_core.GetTotalFields())));
    }
    ForceRefresh();
    m_syncing = false;
}

void CTableGrid::ApplyLayout()
{
    const int headerRows = m_adapter->HeaderRows();
    const int charWidth = GetCharWidth();
    std::vector<int> widths(static_cast<std::size_t>(m_cols), 0);
    widths[0] = charWidth * 6;
    for (int f = 1; f <= m_core.GetTotalFields() && f < m_cols; ++f)
    {
        if (m_core.Field(f).flag != Tarvex::kFlagHidden)
        {
            // The field's width at least; wider where the records' texts need it, up to a limit.
            int widest = 0;
            for (int n = 1; n <= m_core.GetTotalRecs(); ++n)
            {
                widest = std::max(widest, GetTextExtent(wxString::FromUTF8(m_core.DisplayText(n, f))).x);
            }
            widths[static_cast<std::size_t>(f)] =
                std::clamp(widest + charWidth * 2, charWidth * (m_core.Field(f).width + 2), charWidth * 60);
        }
    }
    // Captions wrap at blanks over their header rows: columns take the width of a caption's
    // longest word, rows the height of its lines.
    const wxFont font = GetDefaultCellFont();
    const auto measure = [this, &font](const std::string& text) {
        int width = 0;
        GetTextExtent(wxString::FromUTF8(text), &width, nullptr, nullptr, nullptr, &font);
        return width;
    };
    int lineHeight = 0;
    GetTextExtent("Ay", nullptr, &lineHeight, nullptr, nullptr, &font);
    const Tarvex::SHeaderFit fit = Tarvex::FitHeader(m_core.HeaderCells(), headerRows, widths, measure, lineHeight,
                                                     GetDefaultRowSize(), charWidth * 2);
    for (int c = 0; c < m_cols; ++c)
    {
        if (fit.columnWidths[static_cast<std::size_t>(c)] > 0)
        {
            SetColSize(c, fit.columnWidths[static_cast<std::size_t>(c)]);
        }
        else
        {
            HideCol(c);
        }
    }
    for (int r = 0; r < headerRows && r < m_rows; ++r)
    {
        SetRowSize(r, fit.rowHeights[static_cast<std::size_t>(r)]);
    }
    for (int r = 0; r < m_rows; ++r)
    {
        for (int c = 0; c < m_cols; ++c)
        {
            SetCellSize(r, c, 1, 1);
            const bool header = r < headerRows;
            const int n = m_adapter->RecordOfRow(r);
            SetReadOnly(r, c, header || c == 0 || !m_core.IsCellEditable(n, c));
            SetCellBackgroundColour(r, c, header || c == 0 ? kHeaderColour : GetDefaultCellBackgroundColour());
            SetCellAlignment(r, c, header || c == 0 ? wxALIGN_CENTRE : wxALIGN_LEFT, wxALIGN_CENTRE);
            if (header)
            {
                // Long captions wrap over the header rows they span.
                SetCellRenderer(r, c, new wxGridCellAutoWrapStringRenderer);
            }
        }
    }
    for (const auto& h : m_core.HeaderCells())
    {
        const int rowSpan = h.lastRow - h.firstRow + 1;
        const int colSpan = h.lastCol - h.firstCol + 1;
        if (rowSpan > 1 || colSpan > 1)
        {
            SetCellSize(h.firstRow - 1, h.firstCol, rowSpan, colSpan);
        }
    }
    if (m_rows > headerRows)
    {
        FreezeTo(headerRows, 1);
    }
}

void CTableGrid::OnSelectCell(wxGridEvent& event)
{
    if (m_syncing)
    {
        event.Skip();
        return;
    }
    const int row = event.GetRow();
    if (row < m_adapter->HeaderRows() || event.GetCol() < 1)
    {
        event.Veto();
        return;
    }
    // The grid moves its cursor before it closes the editor: the typed text belongs to the cell
    // being left, so it goes to the engine first.
    if (!FinishEdit())
    {
        event.Veto();
        return;
    }
    if (!m_core.GotoCell(m_adapter->RecordOfRow(row), event.GetCol()))
    {
        event.Veto();
        CallAfter([this] { Sync(); });
        return;
    }
    event.Skip();
}

void CTableGrid::OnEditorShown(wxGridEvent& event)
{
    // A control parked outside the grid window would open in the wrong place: the grid makes a
    // new one in the cell.
    if (wxGridCellEditor* editor = GetCellEditor(event.GetRow(), event.GetCol()))
    {
        if (editor->IsCreated() && editor->GetWindow()->GetParent() == this)
        {
            editor->Destroy();
        }
        editor->DecRef();
    }
    const int n = m_adapter->RecordOfRow(event.GetRow());
    if (!m_core.BeginEdit(n, event.GetCol()))
    {
        event.Veto();
        return;
    }
    event.Skip();
}

void CTableGrid::OnEditorHidden(wxGridEvent& event)
{
    event.Skip();
    // An editor closed with its text unchanged sends no change: the engine is told so here,
    // once the grid is done with the editor.
    CallAfter([this, row = event.GetRow(), col = event.GetCol()] {
        if (!m_detached && !m_refused && !m_core.IsCheckingField() && !IsCellEditControlEnabled() &&
            m_core.IsEditingCell())
        {
            if (!m_core.LeaveCellUnchanged())
            {
                ReopenEditor();
            }
            Sync();
        }
        DropHiddenEditor(row, col);
    });
}

wxGridCellEditor* CTableGrid::HiddenEditor(int row, int col) const
{
    if (m_detached || IsCellEditControlEnabled() || row < 0 || col < 0 || row >= GetNumberRows() ||
        col >= GetNumberCols())
    {
        return nullptr;
    }
    wxGridCellEditor* editor = GetCellEditor(row, col);
    if (editor != nullptr && (!editor->IsCreated() || editor->GetWindow()->IsShown()))
    {
        editor->DecRef();
        return nullptr;
    }
    return editor;
}

void CTableGrid::ParkHiddenEditor(int row, int col)
{
    // An editor closed by a key that also moves the cursor is still inside its own key event,
    // so it cannot be destroyed yet, and the move may scroll: it waits outside the scrolled grid
    // window until the closing call below drops it.
    if (wxGridCellEditor* editor = HiddenEditor(row, col))
    {
        if (editor->GetWindow()->GetParent() == GetGridWindow())
        {
            editor->GetWindow()->Reparent(this);
        }
        editor->DecRef();
    }
}

void CTableGrid::DropHiddenEditor(int row, int col)
{
    // wx keeps a closed editor's control as a hidden child of the grid window, and the grid's
    // scrolling moves every child, hidden or not, which GTK reports as a critical on each
    // scroll. The control is made again the next time the cell is edited.
    if (wxGridCellEditor* editor = HiddenEditor(row, col))
    {
        editor->Destroy();
        editor->DecRef();
    }
}

void CTableGrid::OnCellChanging(wxGridEvent& event)
{
    // The engine holds the text (possibly rewritten); the window shows it from there.
    event.Veto();
    if (m_cancelling || m_detached)
    {
        return;
    }
    const wxString typed = event.GetString();
    if (!m_core.EnterText(typed.ToStdString(wxConvUTF8)))
    {
        // A number cell keeps no text that is no number: the editor gives the user's back.
        ReopenEditor(typed);
    }
    CallAfter([this] { Sync(); });
}

void CTableGrid::ReopenEditor(const wxString& typed)
{
    m_refused = true;
    CallAfter([this, typed] {
        m_refused = false;
        if (m_detached)
        {
            return;
        }
        // The message box that refused the entry had the focus: the keys typed next belong to
        // the table again, not to whatever window the toolkit gives the focus back to.
        if (!m_core.IsEditingCell())
        {
            GetGridWindow()->SetFocus();
            return;
        }
        PlaceCursor(m_adapter->RowOfRecord(m_core.GetCurrentRec()), m_core.GetCurrentField());
        EnableCellEditControl();
        if (wxWindow* editor = EditorWindow())
        {
            editor->SetFocus();
        }
        if (auto* text = dynamic_cast<wxTextCtrl*>(EditorWindow()); text && !typed.empty())
        {
            text->ChangeValue(typed);
            text->SelectAll();
        }
    });
}

wxWindow* CTableGrid::EditorWindow() const
{
    if (!IsCellEditControlShown())
    {
        return nullptr;
    }
    const wxGridCellEditorPtr editor =
        GetCellAttrPtr(GetGridCursorCoords())->GetEditorPtr(this, GetGridCursorRow(), GetGridCursorCol());
    return editor ? editor->GetWindow() : nullptr;
}

void CTableGrid::TakeFocusBack()
{
    if (m_detached || !IsShownOnScreen())
    {
        return;
    }
    wxWindow* const focus = wxWindow::FindFocus();
    for (wxWindow* w = focus; w; w = w->GetParent())
    {
        if (w == this)
        {
            return;
        }
    }
    if (!focus)
    {
        // No window of the program has the focus (the box closed on a desktop without a window
        // manager to hand it back): the table's window takes it again.
        wxGetTopLevelParent(this)->Raise();
    }
    wxWindow* const editor = EditorWindow();
    (editor ? editor : GetGridWindow())->SetFocus();
}

wxChar CTableGrid::TypedCharacter(const wxKeyEvent& event)
{
    // A key event before its character carries letters in capitals: Shift and Caps Lock decide.
    const wxChar c = static_cast<wxChar>(event.GetUnicodeKey());
    if (!wxIsalpha(c))
    {
        return c;
    }
    return event.ShiftDown() != wxGetKeyState(WXK_CAPITAL) ? static_cast<wxChar>(wxToupper(c))
                                                           : static_cast<wxChar>(wxTolower(c));
}

void CTableGrid::StartEditorWith(wxChar c)
{
    EnableCellEditControl();
    if (!IsCellEditControlShown())
    {
        return;
    }
    if (auto* text = dynamic_cast<wxTextCtrl*>(EditorWindow()))
    {
        // Focus first: taking the focus selects the whole text, and the next key would replace it.
        text->SetFocus();
        text->SetValue(wxString(c));
        text->SetInsertionPointEnd();
        wxWeakRef<wxTextCtrl> weak(text);
        CallAfter([weak] {
            if (weak && weak->HasSelection())
            {
                weak->SetInsertionPointEnd();
            }
        });
    }
}

void CTableGrid::PlaceCursor(int row, int col)
{
    const bool syncing = m_syncing;
    m_syncing = true;
    SetGridCursor(row, col);
    m_syncing = syncing;
}

bool CTableGrid::FinishEdit()
{
    if (m_core.IsCheckingField())
    {
        return false; // a question of the field check is still open
    }
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    if (IsCellEditControlEnabled())
    {
        DisableCellEditControl();
    }
    if (m_refused)
    {
        return false;
    }
    if (m_core.IsEditingCell() && !m_core.LeaveCellUnchanged())
    {
        ReopenEditor();
        return false;
    }
    ParkHiddenEditor(row, col);
    return true;
}

bool CTableGrid::CommitEdits()
{
    if (m_detached)
    {
        return true;
    }
    const bool committed = FinishEdit() && m_core.ForceSaveRec();
    Sync();
    return committed;
}

void CTableGrid::CancelEditor()
{
    m_cancelling = true;
    DisableCellEditControl();
    m_cancelling = false;
    m_core.CancelEdit();
    Sync();
}

void CTableGrid::CommitAndMoveDown()
{
    const int field = m_core.GetCurrentField();
    if (!FinishEdit() || !m_core.ForceSaveRec())
    {
        Sync();
        return;
    }
    Sync();
    const int next = m_core.GetCurrentRec() + 1;
    if (m_adapter->RowOfRecord(next) < GetNumberRows())
    {
        GoToCell(m_adapter->RowOfRecord(next), field);
    }
}

void CTableGrid::MoveByTab(bool forward)
{
    if (!FinishEdit())
    {
        return;
    }
    const int fields = m_core.GetTotalFields();
    int n = m_core.GetCurrentRec();
    int field = m_core.GetCurrentField();
    const auto shown = [this](int f) { return IsColShown(f); };
    do
    {
        field += forward ? 1 : -1;
    } while (field >= 1 && field <= fields && !shown(field));
    if (field < 1 || field > fields)
    {
        // Over the row's end: the row is committed as it is left.
        if (forward && !m_core.ForceSaveRec())
        {
            Sync();
            return;
        }
        Sync();
        n += forward ? 1 : -1;
        field = forward ? 1 : fields;
        while (field >= 1 && field <= fields && !shown(field))
        {
            field += forward ? 1 : -1;
        }
        if (n < 1 || m_adapter->RowOfRecord(n) >= GetNumberRows() || field < 1 || field > fields)
        {
            return;
        }
    }
    GoToCell(m_adapter->RowOfRecord(n), field);
}

void CTableGrid::OnLeftClick(wxGridEvent& event)
{
    // The grid opens the editor of the current cell as soon as it is clicked, and the editor
    // then takes the second click of a double click, which never opened the record dialog. The
    // editor waits for the double-click time instead, and a double click stops it.
    const wxGridCellCoords cell(event.GetRow(), event.GetCol());
    if (cell != GetGridCursorCoords() || IsCellEditControlEnabled() || event.ControlDown() || event.ShiftDown())
    {
        m_slowClick.Stop();
        event.Skip();
        return;
    }
    m_slowClickCell = cell;
    const int wait = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
    m_slowClick.StartOnce(wait > 0 ? wait : 500);
}

void CTableGrid::OnSlowClick(wxTimerEvent&)
{
    // Only while the table still has the focus: a dialog opened meanwhile (the wizard's key
    // came before the wait ended) must not lose its keys to an editor opened behind it.
    wxWindow* focus = wxWindow::FindFocus();
    const bool focused = focus && (focus == this || IsDescendant(focus));
    if (!m_detached && focused && m_slowClickCell == GetGridCursorCoords() && !IsCellEditControlEnabled() &&
        CanEnableCellControl())
    {
        EnableCellEditControl();
    }
}

void CTableGrid::OnDoubleClick(wxGridEvent& event)
{
    m_slowClick.Stop();
    const int n = m_adapter->RecordOfRow(event.GetRow());
    // The wizard stores the current row first: an open editor hands its text over before.
    if (event.GetRow() >= m_adapter->HeaderRows() && FinishEdit())
    {
        m_core.OnLButtonDblClkRowCol(n, event.GetCol());
    }
}

wxString CTableGrid::WizardStatusText()
{
    return wxString::FromUTF8(PromptStatusText(CommandPrompt(kWizardCommand).value_or("")));
}

void CTableGrid::ShowHelpInStatusBar(wxMenu& menu, wxWindow* owner)
{
    menu.Bind(wxEVT_MENU_HIGHLIGHT,
              [&menu, owner](wxMenuEvent& event)
              {
                  auto* frame = wxDynamicCast(wxGetTopLevelParent(owner), wxFrame);
                  if (frame == nullptr)
                  {
                      event.Skip();
                      return;
                  }
                  const wxMenuItem* item = menu.FindItem(event.GetMenuId());
                  frame->DoGiveHelp(item ? item->GetHelp() : wxString(), true);
              });
}

void CTableGrid::OnRightClick(wxGridEvent& event)
{
    const int n = m_adapter->RecordOfRow(event.GetRow());
    if (!m_core.OnRButtonClickedRowCol(event.GetRow() >= m_adapter->HeaderRows() ? n : 0, event.GetCol()) ||
        !FinishEdit())
    {
        return;
    }
    if (event.GetRow() >= m_adapter->HeaderRows() && n != m_core.GetCurrentRec())
    {
        m_core.GotoCell(n, std::max(1, event.GetCol()));
        Sync();
    }
    // Command ids at or above 0x8000 are used without their top bit, as everywhere in the program.
    constexpr auto id = [](int command) { return command >= 0x8000 ? command - 0x8000 : command; };
    const bool editable = m_core.IsEditable();
    wxMenu menu;
    menu.Append(id(kInsertCommand), "&Insert Row\tIns")->Enable(editable);
    menu.Append(id(kDeleteCommand), "&Delete Row\tCtrl+Del")->Enable(editable && n <= m_core.GetTotalRecs());
    menu.Append(id(kPasteCommand), "&Paste\tCtrl+V")->Enable(editable);
    if (m_wizard)
    {
        menu.AppendSeparator();
        menu.Append(id(kWizardCommand), "&Wizard...\tCtrl+W", WizardStatusText())
            ->Enable(!m_wizardEnabled || m_wizardEnabled());
    }
    ShowHelpInStatusBar(menu, this);
    const int chosen = GetPopupMenuSelectionFromUser(menu, event.GetPosition());
    if (chosen == id(kInsertCommand))
    {
        m_core.InsertRows(m_core.GetCurrentRec(), 1);
    }
    else if (chosen == id(kDeleteCommand))
    {
        const int first = m_core.GetCurrentRec();
        m_core.DeleteRows(first, first + m_core.GetTotalSelectedRecs() - 1);
    }
    else if (chosen == id(kPasteCommand))
    {
        PasteFromClipboard();
    }
    else if (chosen == id(kWizardCommand) && m_wizard && (!m_wizardEnabled || m_wizardEnabled()))
    {
        m_wizard();
    }
}

bool CTableGrid::ClipboardHoldsCells()
{
    wxTextDataObject data;
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    wxString text = data.GetText();
    text.Trim();
    return text.find_first_of("\t\n") != wxString::npos;
}

void CTableGrid::PasteFromClipboard()
{
    wxTextDataObject data;
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    m_core.SetClipboard(data.GetText().ToStdString(wxConvUTF8));
    m_core.Paste();
}

std::string CTableGrid::ShownSelectionText() const
{
    int top = GetGridCursorRow(), bottom = top, left = GetGridCursorCol(), right = left;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
    {
        top = block.GetTopRow(), bottom = block.GetBottomRow();
        left = block.GetLeftCol(), right = block.GetRightCol();
        break;
    }
    std::string text;
    const int headerRows = m_adapter->HeaderRows();
    for (int row = std::max(top, headerRows); row <= bottom; ++row)
    {
        const int n = row - headerRows + 1;
        if (n < 1 || n > m_core.GetTotalRecs())
        {
            continue;
        }
        std::string line;
        bool first = true;
        for (int f = std::max(1, left); f <= right && f <= m_core.GetTotalFields(); ++f)
        {
            if (!IsColShown(f))
            {
                continue;
            }
            line += (first ? "" : "\t") + m_core.DisplayText(n, f);
            first = false;
        }
        text += line + "\n";
    }
    return text;
}

void CTableGrid::CopyToClipboard() const
{
    const std::string text = ShownSelectionText();
    if (!text.empty() && wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
    }
}

void CTableGrid::OnKey(wxKeyEvent& event)
{
    // A key after a click on the current cell is an answer of its own: the editor that the
    // click would open once the double-click time is over stays shut.
    m_slowClick.Stop();
    const int key = event.GetKeyCode();
    if (!m_core.ProcessKeys(key, true))
    {
        return;
    }
    const bool editing = IsCellEditControlEnabled();
    const bool plain = !event.ControlDown() && !event.AltDown();
    if (key == WXK_ESCAPE && editing)
    {
        CancelEditor();
    }
    else if (key == WXK_ESCAPE && m_core.IsRowDirty())
    {
        // A second Escape drops the whole unstored row, so a row that its check refuses
        // never holds the table open.
        m_core.DiscardRow();
        Sync();
    }
    else if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && plain)
    {
        CommitAndMoveDown();
    }
    else if (key == WXK_TAB && plain)
    {
        MoveByTab(!event.ShiftDown());
    }
    else if (editing && plain && (key == WXK_UP || key == WXK_DOWN) &&
             dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()))
    {
        // A text editor has no use for Up and Down: they leave the cell as they do in the grid.
        if (FinishEdit())
        {
            key == WXK_UP ? MoveCursorUp(false) : MoveCursorDown(false);
        }
    }
    else if (event.ControlDown() && key == 'W' && m_wizard)
    {
        if (FinishEdit())
        {
            m_wizard();
        }
    }
    else if (key == WXK_F1 && m_help)
    {
        m_help();
    }
    else if (editing && event.ControlDown() && key == 'V' && ClipboardHoldsCells())
    {
        // Several cells are a paste into the table from the current cell across, not text for
        // the one cell being typed in.
        CancelEditor();
        PasteFromClipboard();
    }
    else if (editing && plain && event.GetUnicodeKey() >= WXK_SPACE && event.GetUnicodeKey() != WXK_DELETE &&
             EditorWindow() && wxWindow::FindFocus() != EditorWindow() && dynamic_cast<wxTextCtrl*>(EditorWindow()))
    {
        // The editor opened by the key before has not taken the focus yet (typing faster than
        // the toolkit moves it): the character belongs in the editor, after what it holds, not
        // to the grid, which would drop it and leave the first character alone in the cell.
        auto* text = static_cast<wxTextCtrl*>(EditorWindow());
        text->SetInsertionPointEnd();
        text->WriteText(wxString(TypedCharacter(event)));
        text->SetFocus();
    }
    else if (editing)
    {
        event.Skip();
    }
    else if (plain && (key == WXK_F2 || (event.GetUnicodeKey() >= WXK_SPACE && event.GetUnicodeKey() != WXK_DELETE)))
    {
        // A key that opens the editor: the table may refuse the edit before the grid sees the
        // key, so the editor is opened here and given the character.
        const int n = m_core.GetCurrentRec();
        const int field = m_core.GetCurrentField();
        if (!m_core.IsCellEditable(n, field))
        {
            event.Skip();
            return;
        }
        if (!m_core.OnStartEditing(n, field))
        {
            Sync();
            return;
        }
        if (key == WXK_F2)
        {
            event.Skip();
            return;
        }
        StartEditorWith(TypedCharacter(event));
    }
    else if (event.ControlDown() && key == 'V')
    {
        PasteFromClipboard();
    }
    else if (event.ControlDown() && key == 'C')
    {
        CopyToClipboard();
    }
    else if (key == WXK_INSERT)
    {
        m_core.InsertRows(m_core.GetCurrentRec(), 1);
    }
    else if (event.ControlDown() && key == WXK_DELETE)
    {
        const int first = m_core.GetCurrentRec();
        m_core.DeleteRows(first, first + m_core.GetTotalSelectedRecs() - 1);
    }
    else
    {
        event.Skip();
    }
}

} // namespace Groundel::Tables
