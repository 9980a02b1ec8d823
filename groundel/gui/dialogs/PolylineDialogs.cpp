/*
 * Lets the user edit a polyline's name and points next to a live plan sketch, edit a single line
 * of text, and opens the record dialogs that the tables ask for. A polyline's coordinates are
 * converted to the user's length unit when the dialog opens and back to the stored unit when the
 * result is read. In between, m_rows holds them: the table object works on it through a pointer,
 * and the grid and the sketch are redrawn from it after an accepted entry. Grid events carry typed
 * text to the table, and a refused entry sets m_refused, which keeps the cursor and the dialog in
 * place until the message has been shown.
 */
#include "groundel/gui/dialogs/PolylineDialogs.h"

#include "groundel/gui/dialogs/BuildingDialogs.h"
#include "groundel/gui/dialogs/BackgroundDialogs.h"
#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "groundel/gui/dialogs/TunnelMineDialogs.h"
#include "groundel/gui/dialogs/UtilityDialogs.h"
#include "groundel/core/dialogs/PolylineSketch.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "pellar/gui/dialogs/DisplacementDialogs.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/core/table/TableView.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace Groundel::Dialogs
{

namespace
{

// Grey draws the axes, slate the segments and outlines, and red fills the vertex dots of the
// sketch.
const wxColour kGrey(169, 169, 169);
const wxColour kSlate(72, 61, 139);
const wxColour kPolylineRed(238, 0, 0);

// Runs the dialogs modally over the application's top window. Methods that return an optional work
// from a const input and give nullopt unless OK was pressed. Methods that return bool pass the
// caller's own object to the dialog, so the caller finds the outcome in that object and uses the
// bool to tell OK from the rest.
class CWxDialogFactory : public Groundel::Tables::IRecordDialogFactory
{
public:
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int record, const Tarvex::Data::CPolylinePlus& p,
                                                            const Tarvex::Data::CUnit& units) override
    {
        CDlgPolyline dialog(wxTheApp->GetTopWindow(), record, p, units);
        if (dialog.ShowModal() != wxID_OK)
        {
            return std::nullopt;
        }
        // Must be read while the dialog still exists, since the name is taken from its text
        // control.
        return dialog.GetPolyline();
    }
    std::optional<std::string> EditString(const std::string& title, const std::string& prompt,
                                          const std::string& value) override
    {
        CDlgStringEditor dialog(wxTheApp->GetTopWindow(), title, prompt, value);
        if (dialog.ShowModal() != wxID_OK)
        {
            return std::nullopt;
        }
        return dialog.Value();
    }
    std::optional<SStageDialogData> EditStage(const SStageDialogData& data) override
    {
        CDlgStage dialog(wxTheApp->GetTopWindow(), data);
        // The explicit std::optional is needed: a bare value and nullopt have no common type for
        // the conditional.
        return dialog.ShowModal() == wxID_OK ? std::optional(dialog.Data()) : std::nullopt;
    }
    bool EditStageProperty(CStagePropertyDialogLogic& logic) override
    {
        // The temporary dialog lives until the end of the full expression, so it outlasts
        // ShowModal and is destroyed before the caller gets the result.
        return CDlgStageProperty(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditRailAcceptanceCriteria(CRailCriteriaDialogLogic& logic) override
    {
        return CDlgRailAcceptanceCriteria(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditRailTrack(CRailTrackDialogLogic& logic) override
    {
        return CDlgRailTrackData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditTunnel(CTunnelDialogLogic& logic) override
    {
        return CDlgTunnelData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditMine(CMineDialogLogic& logic) override
    {
        return CDlgMineData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditSpecificBuilding(CSpecificBuildingDialogLogic& logic) override
    {
        return CDlgSpecificBuilding(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditGenericBuilding(CGenericBuildingDialogLogic& logic) override
    {
        return CDlgGenericBuilding(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditDamageCategoryStrains(CDamageCategoryStrainsDialogLogic& logic) override
    {
        return CDlgDamageCategoryStrainsData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditSpecificUtility(CSpecificUtilityDialogLogic& logic) override
    {
        return CDlgUtilityData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditGenericUtility(CGenericUtilityDialogLogic& logic) override
    {
        return CDlgGenericUtilityData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    bool EditUtilityDimension(SUtilityDimensionDialogData& data) override
    {
        return CDlgUtilityDimension(wxTheApp->GetTopWindow(), data).ShowModal() == wxID_OK;
    }
    bool EditAcceptanceCriteria(CAccCriteriaDialogLogic& logic) override
    {
        return CDlgAccCriteriaParametersData(wxTheApp->GetTopWindow(), logic).ShowModal() == wxID_OK;
    }
    void ShowBackgroundEntity(int n, const Tarvex::Data::CDXFData& dxf, const Tarvex::Data::CUnit& units,
                              int helpContext) override
    {
        ShowBackgroundEntityDialog(n, dxf, units, helpContext);
    }
    bool EditTranslate(CTranslateLogic& logic, const std::string& prompt) override
    {
        return RunTranslateDialog(logic, prompt);
    }
    bool EditCropDXF(CCropDXFLogic& logic, int helpContext) override { return RunCropDialog(logic, helpContext); }
    // The tables always offer the surface-type choice. The shared dialogs know no help book:
    // F1 in them opens the topic of their table.
    std::optional<Tarvex::Data::CDisplacementPoint> EditDisplacementPoint(const Tarvex::Data::CDisplacementPoint& p,
                                                                          const Tarvex::Data::CUnit& units,
                                                                          bool mining) override
    {
        Pellar::CDlgDisplacementPoint dialog(p, &units, true, mining, wxTheApp->GetTopWindow());
        // Has to come before ShowModal, which does not return until the dialog is closed.
        BindDialogHelp(dialog, 181);
        return dialog.ShowModal() == wxID_OK ? std::optional(dialog.GetDisplacementPoint()) : std::nullopt;
    }
    std::optional<Tarvex::Data::CDisplacementLine> EditDisplacementLine(const Tarvex::Data::CDisplacementLine& l,
                                                                        const Tarvex::Data::CUnit& units,
                                                                        bool mining) override
    {
        Pellar::CDlgDisplacementLine dialog(l, &units, true, mining, wxTheApp->GetTopWindow());
        BindDialogHelp(dialog, 182);
        return dialog.ShowModal() == wxID_OK ? std::optional(dialog.GetDisplacementLine()) : std::nullopt;
    }
    std::optional<Tarvex::Data::CDisplacementPolyline> EditDisplacementPolyline(
        const Tarvex::Data::CDisplacementPolyline& d, const Tarvex::Data::CUnit& units,
        const std::vector<Tarvex::Data::CPolylinePlus>& polylines, bool mining) override
    {
        Pellar::CDlgDisplacementPolyline dialog(d, &units, polylines, true, mining, wxTheApp->GetTopWindow());
        BindDialogHelp(dialog, 183);
        return dialog.ShowModal() == wxID_OK ? std::optional(dialog.GetDisplacementPolyline()) : std::nullopt;
    }
    std::optional<Tarvex::Data::CDisplacementGrid> EditDisplacementGrid(const Tarvex::Data::CDisplacementGrid& g,
                                                                        const Tarvex::Data::CUnit& units,
                                                                        bool mining) override
    {
        Pellar::CDlgDisplacementGrid dialog(g, &units, true, mining, wxTheApp->GetTopWindow());
        BindDialogHelp(dialog, 21);
        return dialog.ShowModal() == wxID_OK ? std::optional(dialog.GetDisplacementGrid()) : std::nullopt;
    }
};

} // namespace

// m_polyline is a copy that the dialog leaves as it was given, so that GetPolyline can compare the
// rows with the stored coordinates. m_units is only a reference, so the unit object must outlive
// the dialog.
CDlgPolyline::CDlgPolyline(wxWindow* parent, int record, const Tarvex::Data::CPolylinePlus& polyline,
                           const Tarvex::Data::CUnit& units)
    : wxDialog(parent, wxID_ANY, "Polylines", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_record(record), m_polyline(polyline), m_units(units)
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    for (const auto& p : m_polyline.Points())
    {
        // Rows hold display values. With a factor of 1000, a stored x of 1.5 becomes 1500 here and
        // is divided by 1000 again in GetPolyline.
        m_rows.push_back(Tarvex::CGXVector<double>{p.x * f, p.y * f, p.z * f});
    }
    // The table gets a pointer, not the rows themselves, so its edits land in m_rows, where
    // OnPaintSketch and GetPolyline read them.
    m_table.SetRows(&m_rows);
    const std::string unit = m_units.UnitString(Tarvex::dimLength, true);
    m_table.SetColumnCaptions({"x " + unit, "y " + unit, "z " + unit});

    auto* top = new wxFlexGridSizer(2, FromDIP(8), FromDIP(8));
    top->Add(new wxStaticText(this, kIdPolylineRefLabel, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, kIdPolylineRef, wxString::Format("%i", m_record)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, kIdPolylineNameLabel, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, kIdPolylineName, wxString::FromUTF8(m_polyline.GetName()));
    top->Add(m_name, 1, wxEXPAND);
    top->AddGrowableCol(1);

    m_grid = new wxGrid(this, kIdPolylinePoints, wxDefaultPosition, FromDIP(wxSize(330, 260)));
    // Starts with no rows; FillGrid below appends as many as the points need.
    m_grid->CreateGrid(0, 3);
    m_grid->SetRowLabelSize(FromDIP(40));
    for (int c = 0; c < 3; ++c)
    {
        m_grid->SetColLabelValue(c, wxString::FromUTF8(m_table.ColumnCaptions()[static_cast<std::size_t>(c)]));
        m_grid->SetColSize(c, FromDIP(90));
    }
    FillGrid();
    // The changing event is used because it comes before the grid stores the text and can be
    // vetoed; the changed event would come too late to refuse an entry.
    m_grid->Bind(wxEVT_GRID_CELL_CHANGING, &CDlgPolyline::OnCellChanging, this);
    m_grid->Bind(wxEVT_GRID_SELECT_CELL, &CDlgPolyline::OnSelectCell, this);
    m_grid->Bind(wxEVT_GRID_TABBING, &CDlgPolyline::OnTab, this);

    m_sketch = new wxPanel(this, kIdPolylineSketch, wxDefaultPosition, FromDIP(wxSize(260, 260)), wxBORDER_SUNKEN);
    // Tells wx not to erase the background before painting, which avoids flicker. In return
    // OnPaintSketch has to cover the whole client area itself.
    m_sketch->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_sketch->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintSketch(); });
    // The drawing is scaled to the panel, so a new size needs a full repaint and not just the
    // newly exposed strip. Skip leaves the event to wx's own handling as well.
    m_sketch->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        m_sketch->Refresh();
        e.Skip();
    });

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(m_grid, 1, wxEXPAND | wxRIGHT, FromDIP(8));
    middle->Add(m_sketch, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(10));
    sizer->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
    // Comes last because SetCurrentPoint uses both the grid and the sketch. An empty polyline has
    // no point to make current.
    if (m_table.NumRows() > 0)
    {
        SetCurrentPoint(1);
    }
}

// Brings the grid in line with the table by rewriting every cell the table covers. It is called
// again after each accepted entry, because typing on the last row makes a point and a fresh blank
// row must follow it.
void CDlgPolyline::FillGrid()
{
    // One row per point, then the row on which a new point is typed.
    const int want = m_table.NumRows() + 1;
    // Three points want four rows. When a fourth point is typed, want becomes 5 and one row is
    // appended.
    if (m_grid->GetNumberRows() < want)
    {
        m_grid->AppendRows(want - m_grid->GetNumberRows());
    }
    // The table counts rows and columns from 1, the grid from 0, hence the shift by one. The last
    // pass, r == want, writes the new point's row.
    for (int r = 1; r <= want; ++r)
    {
        for (int c = 1; c <= 3; ++c)
        {
            m_grid->SetCellValue(r - 1, c - 1, wxString::FromUTF8(m_table.CellText(r, c)));
        }
    }
}

// Offers the typed text to the table before the grid stores it. The table decides: if it takes the
// text, the grid is refilled from the table, otherwise the veto leaves the cell with its former
// text.
void CDlgPolyline::OnCellChanging(wxGridEvent& event)
{
    const wxString typed = event.GetString();
    if (!m_table.SetCell(event.GetRow() + 1, event.GetCol() + 1, typed.ToStdString(wxConvUTF8)))
    {
        event.Veto();
        // A cell emptied keeps its value; anything else typed is no number, which is said and
        // given back in the cell's editor rather than dropped. Said once the grid is done with
        // the editor: a box opened inside its closing would take the focus from it midway.
        if (!typed.Strip(wxString::both).empty())
        {
            // Set at once, not in the deferred call, because OnTab and TransferDataFromWindow
            // close the editor themselves and test the flag straight afterwards.
            m_refused = true;
            // Text, row and column are captured by value, since the event no longer exists when
            // the call runs.
            CallAfter([this, typed, row = event.GetRow(), col = event.GetCol()] { RefuseEntry(row, col, typed); });
        }
        return;
    }
    // Deferred because the grid writes the typed text into the cell after this handler returns,
    // which would overwrite what FillGrid had put there.
    CallAfter([this] {
        FillGrid();
        m_sketch->Refresh();
    });
}

// Runs from the event loop after OnCellChanging has vetoed an entry. The veto put the old value
// back in the cell, so the refused text is carried in and placed in a newly opened editor,
// selected for correction.
void CDlgPolyline::RefuseEntry(int row, int col, const wxString& typed)
{
    Tarvex::TvWin::MessageBox("\"" + typed.Strip(wxString::both).ToStdString(wxConvUTF8) + "\"" + Tarvex::kNotANumber,
                              Tarvex::TvWin::kOk | Tarvex::TvWin::kIconError);
    // Cleared once the message has been closed. From here OK and Tab are judged afresh, by
    // committing whatever the reopened editor then holds.
    m_refused = false;
    m_grid->SetFocus();
    m_grid->SetGridCursor(row, col);
    m_grid->EnableCellEditControl();
    if (m_grid->IsCellEditControlShown())
    {
        wxGridCellEditor* editor = m_grid->GetCellEditor(row, col);
        // Only an editor built on a text control can take the text back; with another kind the
        // cell just opens on its stored value.
        if (auto* text = editor ? dynamic_cast<wxTextCtrl*>(editor->GetWindow()) : nullptr)
        {
            text->SetFocus();
            // ChangeValue sets the text without sending a text-changed event, as SetValue would.
            text->ChangeValue(typed);
            text->SelectAll();
        }
        if (editor)
        {
            // GetCellEditor hands out a counted reference, which must be released whether or not
            // the cast above succeeded.
            editor->DecRef();
        }
    }
}

// Inside a row Tab is left to the grid; at a row's end it wraps. With columns 0 to 2, Tab on row
// 0, column 2 goes to row 1, column 0, and Shift+Tab there goes back to row 0, column 2.
void CDlgPolyline::OnTab(wxGridEvent& event)
{
    const bool forward = !event.ShiftDown();
    const int row = m_grid->GetGridCursorRow();
    const int col = m_grid->GetGridCursorCol();
    const int last = m_grid->GetNumberCols() - 1;
    if (forward ? col < last : col > 0)
    {
        event.Skip();
        return;
    }
    // Over a row's end the cursor goes on to the next point (the new point's row after the last)
    // or back to the previous one, as in a table: left where it was, the keys typed for the next
    // point overwrote the z just entered. The value being typed is stored first.
    if (m_grid->IsCellEditControlEnabled())
    {
        // Closing the editor saves its value, which runs OnCellChanging before this call returns,
        // so m_refused is up to date on the next line.
        m_grid->DisableCellEditControl();
    }
    // The cursor stays on the refused cell, where RefuseEntry will reopen the editor. The event is
    // not skipped, so the grid does not move it either.
    if (m_refused)
    {
        return;
    }
    // OnCellChanging has only queued its refill. Filling now makes sure that a point just
    // completed on the last row already has a blank row below it to move to.
    FillGrid();
    const int next = row + (forward ? 1 : -1);
    // Shift+Tab on the first cell gives -1, and Tab at the end of the last row gives the row
    // count; in both cases the cursor stays.
    if (next < 0 || next >= m_grid->GetNumberRows())
    {
        return;
    }
    m_grid->SetGridCursor(next, forward ? 0 : last);
    m_grid->MakeCellVisible(next, forward ? 0 : last);
}

// The row is taken from the event because the grid sends it before its own cursor has moved. It
// may be the blank last row, which is one past the last point.
void CDlgPolyline::OnSelectCell(wxGridEvent& event)
{
    m_table.SetCurrentRow(event.GetRow() + 1);
    m_sketch->Refresh();
    event.Skip();
}

void CDlgPolyline::SetCurrentPoint(int row)
{
    m_table.SetCurrentRow(row);
    // Row 1 here is grid row 0. The cursor goes to the x column, ready for typing.
    m_grid->SetGridCursor(row - 1, 0);
    m_sketch->Refresh();
}

// Paints in layers, back to front: frame, axes, closing line, marker of the current point,
// segments, vertex dots. The scaling is worked out anew from the panel size and the rows on each
// paint, so a Refresh is all that other methods need to call.
void CDlgPolyline::OnPaintSketch()
{
    wxPaintDC dc(m_sketch);
    const wxSize size = m_sketch->GetClientSize();
    const double f = m_units.Conversion(Tarvex::dimLength);
    std::vector<Vec3<double>> points;
    for (const auto& r : m_rows)
    {
        // Divided back to the stored unit, so the sketch gets the same coordinates whichever unit
        // the user works in.
        points.emplace_back(r[0] / f, r[1] / f, r[2] / f);
    }
    const CPolylineSketch sketch(size.x, size.y, points);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // Fills the whole client area, which nothing else erases.
    dc.DrawRectangle(0, 0, size.x, size.y);

    dc.SetPen(wxPen(kGrey, 1, wxPENSTYLE_DOT));
    const SSketchPoint origin = sketch.Device(sketch.Logical(0.0, 0.0));
    if (sketch.ShowsXAxis())
    {
        dc.DrawLine(0, origin.y, size.x, origin.y);
    }
    if (sketch.ShowsYAxis())
    {
        dc.DrawLine(origin.x, 0, origin.x, size.y);
    }
    // Without points only the frame and the axes appear.
    if (points.empty())
    {
        return;
    }
    std::vector<wxPoint> device;
    for (const auto& p : points)
    {
        const SSketchPoint d = sketch.Device(sketch.Logical(p.x, p.y));
        device.emplace_back(d.x, d.y);
    }
    const wxPen solid(kSlate, 2, wxPENSTYLE_SOLID);
    // The dotted line closes the shape from the last point to the first. With two points it would
    // merely run over their one segment.
    if (device.size() > 2)
    {
        dc.SetPen(wxPen(kSlate, 2, wxPENSTYLE_DOT));
        dc.DrawLine(device.back(), device.front());
    }
    const int current = m_table.CurrentRow();
    // The current row can be the new point's row. With three points, row 2 marks device[1], while
    // row 4 has no point and marks nothing.
    if (current >= 1 && current <= static_cast<int>(device.size()))
    {
        dc.SetPen(solid);
        dc.SetBrush(*wxWHITE_BRUSH);
        // Drawn before the segments and dots so that they stay on top. Its 65 exceeds their 40 and
        // 25, so it shows as a ring around the point.
        dc.DrawCircle(device[static_cast<std::size_t>(current - 1)], sketch.DeviceLength(65));
    }
    dc.SetPen(solid);
    dc.SetBrush(wxBrush(kPolylineRed));
    for (std::size_t i = 1; i < device.size(); ++i)
    {
        dc.DrawLine(device[i - 1], device[i]);
    }
    for (std::size_t i = 0; i < device.size(); ++i)
    {
        // The first vertex gets the larger dot, which shows where the polyline starts and so which
        // way it runs.
        dc.DrawCircle(device[i], sketch.DeviceLength(i == 0 ? 40 : 25));
    }
}

// wx calls this on OK, and a false result keeps the dialog open.
bool CDlgPolyline::TransferDataFromWindow()
{
    if (m_grid->IsCellEditControlShown())
    {
        // Commits a value still being typed, which would otherwise be missing from the result.
        // OnCellChanging runs inside this call and may set m_refused.
        m_grid->SaveEditControlValue();
        m_grid->HideCellEditControl();
    }
    // A refused entry is given back for mending: the dialog stays.
    return !m_refused;
}

// Reads the name control and m_rows, so it gives the edited state only after
// TransferDataFromWindow has committed an open cell.
Tarvex::Data::CPolylinePlus CDlgPolyline::GetPolyline() const
{
    Tarvex::Data::CPolylinePlus p("Polyline #");
    p.SetName(m_name->GetValue().ToStdString(wxConvUTF8));
    const double f = m_units.Conversion(Tarvex::dimLength);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
    {
        const auto& r = m_rows[i];
        // A coordinate left as shown keeps the stored value bit for bit.
        const bool had = i < static_cast<std::size_t>(m_polyline.NumPoint());
        // The default vector is a filler for new rows; the expressions below read it only when had
        // is true.
        const Vec3<double> old = had ? m_polyline.Point(static_cast<int>(i)) : Vec3<double>();
        p.AddPoint({had ? ShownOrStored(r[0], old.x, f) : r[0] / f, had ? ShownOrStored(r[1], old.y, f) : r[1] / f,
                    had ? ShownOrStored(r[2], old.z, f) : r[2] / f});
    }
    return p;
}

// The caller passes the prompt without a colon, which is added here. m_value starts as the given
// text and keeps it unless OK is pressed.
CDlgStringEditor::CDlgStringEditor(wxWindow* parent, const std::string& title, const std::string& prompt,
                                   const std::string& value)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title)), m_value(value)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, kIdStringPrompt, wxString::FromUTF8(prompt + ":")), 0, wxALL, FromDIP(10));
    m_edit = new wxTextCtrl(this, kIdStringValue, wxString::FromUTF8(value), wxDefaultPosition,
                            FromDIP(wxSize(280, -1)));
    sizer->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
    // The name is what the box is for: it takes the keys at once, its text selected so that
    // typing replaces the suggestion. Set when the dialog starts, after the toolkit has given
    // the focus to the default button.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        // Lets wx's own initialisation of the dialog run too.
        e.Skip();
        CallAfter([this] {
            m_edit->SetFocus();
            m_edit->SelectAll();
        });
    });
}

// Copies the text out on OK, so Value does not depend on the control. It accepts any text, an
// empty one included.
bool CDlgStringEditor::TransferDataFromWindow()
{
    m_value = m_edit->GetValue().ToStdString(wxConvUTF8);
    return true;
}

void InstallDialogFactory()
{
    // Static, so the pointer handed over stays valid after this function returns. A second call
    // registers the same object again.
    static CWxDialogFactory factory;
    Groundel::Tables::SetDialogFactory(&factory);
}

} // namespace Groundel::Dialogs
