/*
 * Builds the dialogs for background drawing data and runs them modally. ShowBackgroundEntityDialog
 * picks a dialog by entity kind; those dialogs only display, each building a body and handing it
 * to the shared Finish. The polyline ones add a table, its grid and a painted preview, linked by
 * the table's current record. The translate and crop dialogs write back: OK makes wxWidgets call
 * TransferDataFromWindow, which reads the edits through ReadBackgroundNumber and returns false to
 * keep the dialog open. The translate dialog edits its own logic, copied out on OK, while the crop
 * dialog works directly on its caller's.
 */
#include "groundel/gui/dialogs/BackgroundDialogs.h"

#include "tvutil/format/NumFormat.h"
#include "groundel/core/dialogs/PolylineSketch.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvutil/units/Unit.h"
#include "tvwin/Help.h"
#include "tvwin/core/PromptService.h"


#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace
{

constexpr const char* kNotANumber = "Please enter a number.";

// ReadBackgroundNumber compares an edit's text with the output of this function, so an edit that
// is read back must also be filled through it, or an untouched value would not be recognised.
wxString BackgroundNumber(double v)
{
    return wxString::FromUTF8(Tarvex::DialogNumberText(v, Tarvex::DialogPlaces()));
}

// The value of an edit, or a refusal with the focus on it.
bool ReadBackgroundNumber(wxTextCtrl* edit, double& value)
{
    // The value comes in holding what the box was filled from. If 2.34567 were shown as 2.346,
    // parsing the text would shift it by 0.00033.
    if (edit->GetValue() == BackgroundNumber(value))
    {
        return true; // untouched: keep the value, not its rounded text
    }
    double v = 0.0;
    wxString text = edit->GetValue();
    // Blanks at both ends go first, because ToCDouble succeeds only when the whole string is a
    // number. It expects a decimal point whatever the locale and fails on an empty box; isfinite
    // also turns away infinities and NaN.
    text.Trim(true).Trim(false);
    if (!text.ToCDouble(&v) || !std::isfinite(v))
    {
        Tarvex::TvWin::MessageBox(kNotANumber, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    // Written only after every test, so a refused entry leaves the caller's value as it was.
    value = v;
    return true;
}

// The help function is looked up at each event, so one installed after the dialog opened is still
// found. A context of 0 or an empty function shows no help.
void BindHelp(wxDialog& dialog, int helpContext)
{
    dialog.Bind(wxEVT_HELP, [helpContext](wxHelpEvent& e) {
        auto& help = Groundel::Tables::CGroundelTableDocument::Help();
        if (helpContext != 0 && help)
        {
            help(helpContext);
        }
        e.Skip();
    });
    Tarvex::Help::SendHelpOnF1(dialog);
}

} // namespace

namespace Tarvex
{

// The edits take consecutive ids from kIdTranslateX, so y has kIdTranslateX + 1. They stand in
// m_edits in the order of the logic's Values, and TransferDataFromWindow pairs the two by index.
CDlgTranslate::CDlgTranslate(const Data::CUnit& units, const std::string& prompt, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Translate"), m_logic(units)
{
    using namespace Groundel::Dialogs;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, kIdTranslatePrompt, wxString::FromUTF8(prompt)), 0, wxALL, FromDIP(10));
    auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(6));
    const char* axes[] = {"x", "y", "z"};
    const int unitIds[] = {1163, 1164, 1165};
    const wxString unit = wxString::FromUTF8(units.UnitString(dimLength, false));
    for (int i = 0; i < 3; ++i)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, axes[i]), 0, wxALIGN_CENTER_VERTICAL);
        m_edits[static_cast<std::size_t>(i)] =
            new wxTextCtrl(this, kIdTranslateX + i, BackgroundNumber(0.0), wxDefaultPosition, FromDIP(wxSize(110, -1)));
        grid->Add(m_edits[static_cast<std::size_t>(i)], 0);
        grid->Add(new wxStaticText(this, unitIds[i], unit), 0, wxALIGN_CENTER_VERTICAL);
    }
    sizer->Add(grid, 0, wxLEFT | wxRIGHT, FromDIP(20));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
}

// Each axis is stored as soon as it is read, so a refusal at y leaves the new x in the dialog's
// own logic. The caller's logic is not touched until RunTranslateDialog copies the values after
// OK.
bool CDlgTranslate::TransferDataFromWindow()
{
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (!ReadBackgroundNumber(m_edits[i], m_logic.Values()[i]))
        {
            return false;
        }
    }
    return true;
}

} // namespace Tarvex

namespace Groundel::Dialogs
{

// ---- crop

CDlgCropDXF::CDlgCropDXF(CCropDXFLogic& logic, int helpContext, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Crop DXF Background Data"), m_logic(logic), m_helpContext(helpContext)
{
    BindHelp(*this, m_helpContext);
    const wxString unit = wxString::FromUTF8(logic.Units().Label(Tarvex::dimLength, false, false));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Value order of the logic: min x, max x, min y, max y, min z, max z.
    const struct
    {
        const char* title;
        std::array<double, 6>* values;
        std::array<int, 6> ids; // min x, max x, min y, max y, min z, max z
        bool editable;
        bool model;
    } groups[] = {
        {"Extent of Model Data", &logic.Model(), {31628, 31630, 31629, 31631, 31632, 31633}, false, true},
        {"Extent of DXF Data", &logic.Background(), {31634, 31636, 31635, 31637, 31638, 31639}, false, false},
        {"Crop DXF Data to Volume", &logic.Crop(), {31647, 31649, 31648, 31650, 31651, 31652}, true, false},
    };
    // One loop builds the three boxes. Only the last group is editable, and only its edits are
    // kept in m_crop, since nothing is read back from the two extents.
    for (const auto& g : groups)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, g.title);
        auto* grid = new wxFlexGridSizer(5, FromDIP(6), FromDIP(6));
        // Five columns: row title, three axes and unit. The spacers fill the two ends of the
        // heading row; without the first, the axis names would stand one column too far left.
        grid->AddSpacer(0);
        for (const char* axis : {"X", "Y", "Z"})
        {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, axis), 0, wxALIGN_CENTER_HORIZONTAL);
        }
        grid->AddSpacer(0);
        for (int row = 0; row < 2; ++row)
        {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, row == 0 ? "Min." : "Max."), 0,
                      wxALIGN_CENTER_VERTICAL);
            for (int axis = 0; axis < 3; ++axis)
            {
                // The rows run over minimum and maximum, but the values are stored in pairs per
                // axis. Maximum Y has axis 1 and row 1, so k = 1 * 2 + 1 = 3, which picks id 31650
                // in the crop group. The id lists follow this value order and not numeric order.
                const int k = axis * 2 + row;
                const bool unset = g.model && logic.ModelFieldIsUnset(k);
                auto* edit = new wxTextCtrl(box->GetStaticBox(), g.ids[static_cast<std::size_t>(k)],
                                            unset ? wxString("No Data") : BackgroundNumber((*g.values)[static_cast<std::size_t>(k)]),
                                            wxDefaultPosition, FromDIP(wxSize(100, -1)));
                edit->SetEditable(g.editable);
                if (!g.editable)
                {
                    // A box that cannot be edited takes the dialog's own colour, which sets it
                    // apart from the crop boxes.
                    edit->SetBackgroundColour(GetBackgroundColour());
                }
                if (g.editable)
                {
                    m_crop[static_cast<std::size_t>(k)] = edit;
                }
                grid->Add(edit, 0);
            }
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(grid, 0, wxALL, FromDIP(6));
        sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    }
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
    m_crop[0]->SetFocus();
}

bool CDlgCropDXF::TransferDataFromWindow()
{
    // Compared with what the boxes opened with: a bound left alone keeps its exact value, where
    // its rounded text would move the box inside the extent and crop the drawing's edge away.
    std::array<double, 6> values = m_logic.Crop();
    // Reading goes into the local copy, so a refusal at any of the six boxes leaves the logic's
    // volume unchanged.
    for (std::size_t i = 0; i < 6; ++i)
    {
        if (!ReadBackgroundNumber(m_crop[i], values[i]))
        {
            return false;
        }
    }
    // Check takes no arguments and judges what the logic holds, so the new volume has to be stored
    // first. It stays stored after a refusal, and the next OK compares the boxes with it.
    m_logic.Crop() = values;
    if (const auto refusal = m_logic.Check())
    {
        Tarvex::TvWin::MessageBox(refusal->text, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        // The refusal names a control by its id. If no child window has that id, the message
        // stands alone and the focus is not moved.
        if (wxWindow* w = FindWindow(refusal->focus))
        {
            w->SetFocus();
        }
        return false;
    }
    return true;
}

// ---- entity dialogs

CDlgBackgEntity::CDlgBackgEntity(wxWindow* parent, int record, const char* kind, int helpContext)
    : wxDialog(parent, wxID_ANY, "Background Data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_helpContext(helpContext)
{
    // The heading is made here but not yet placed in the dialog: Finish does that through m_top. A
    // derived constructor therefore builds its body first and calls Finish once, as its last step.
    BindHelp(*this, m_helpContext);
    auto* top = new wxFlexGridSizer(2, FromDIP(6), FromDIP(12));
    top->Add(new wxStaticText(this, 31638, "Background Data"));
    top->Add(new wxStaticText(this, kIdBackgRecord, wxString::Format("%i", record)));
    top->Add(new wxStaticText(this, wxID_ANY, "Entity:"));
    top->Add(new wxStaticText(this, kIdBackgKind, kind));
    m_top = top;
}

wxTextCtrl* CDlgBackgEntity::ValueEdit(int id, double value)
{
    auto* edit = new wxTextCtrl(this, id, BackgroundNumber(value), wxDefaultPosition, FromDIP(wxSize(100, -1)));
    edit->Disable();
    return edit;
}

// The body has proportion 1 and takes the extra height when the dialog is enlarged, while heading
// and buttons keep theirs. The dialog is fitted here, so controls added later would not count in
// its size.
void CDlgBackgEntity::Finish(wxSizer* body)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_top, 0, wxALL, FromDIP(10));
    sizer->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
}

namespace
{

// "Geometry [m]" group with rows of labelled value edits.
wxSizer* GeometryGroup(wxWindow* parent, const Tarvex::Data::CUnit& units)
{
    // Callers get a plain wxSizer, so they parent their controls on the dialog and not on the
    // group's static box.
    return new wxStaticBoxSizer(
        wxVERTICAL, parent, wxString::FromUTF8("Geometry " + units.UnitString(Tarvex::dimLength, true)));
}

} // namespace

CDlgBackgLineData::CDlgBackgLineData(int record, const Tarvex::Data::CDXFLine& line, const Tarvex::Data::CUnit& units,
                                     int helpContext, wxWindow* parent)
    : CDlgBackgEntity(parent, record, "LINE", helpContext)
{
    const auto v = LineDialogValues(line, units);
    auto* group = GeometryGroup(this, units);
    auto* grid = new wxFlexGridSizer(4, FromDIP(6), FromDIP(6));
    grid->AddSpacer(0);
    for (const char* axis : {"x", "y", "z"})
    {
        grid->Add(new wxStaticText(this, wxID_ANY, axis), 0, wxALIGN_CENTER_HORIZONTAL);
    }
    for (int end = 0; end < 2; ++end)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, end == 0 ? "End Point 1" : "End Point 2"), 0,
                  wxALIGN_CENTER_VERTICAL);
        for (int k = 0; k < 3; ++k)
        {
            // The six values lie end by end. The y of End Point 2 has end 1 and k 1, giving index
            // 1 * 3 + 1 = 4 and id kIdBackgLineFirst + 4.
            grid->Add(ValueEdit(kIdBackgLineFirst + end * 3 + k, v[static_cast<std::size_t>(end * 3 + k)]));
        }
    }
    group->Add(grid, 0, wxALL, FromDIP(6));
    Finish(group);
}

CDlgBackgCircleData::CDlgBackgCircleData(int record, const Tarvex::Data::CDXFCircle& circle,
                                         const Tarvex::Data::CUnit& units, int helpContext, wxWindow* parent)
    : CDlgBackgEntity(parent, record, "CIRCLE", helpContext)
{
    const auto v = CircleDialogValues(circle, units);
    auto* group = GeometryGroup(this, units);
    auto* grid = new wxFlexGridSizer(4, FromDIP(6), FromDIP(6));
    grid->AddSpacer(0);
    for (const char* axis : {"x", "y", "z"})
    {
        grid->Add(new wxStaticText(this, wxID_ANY, axis), 0, wxALIGN_CENTER_HORIZONTAL);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, "Centre"), 0, wxALIGN_CENTER_VERTICAL);
    for (int k = 0; k < 3; ++k)
    {
        grid->Add(ValueEdit(kIdBackgCircleCentre + k, v[static_cast<std::size_t>(k)]));
    }
    // Values 0 to 2 are the centre and value 3 is the diameter. This is the last row, so it can
    // leave two of the four columns empty without shifting anything.
    grid->Add(new wxStaticText(this, wxID_ANY, "Diameter"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(ValueEdit(kIdBackgCircleDiameter, v[3]));
    group->Add(grid, 0, wxALL, FromDIP(6));
    Finish(group);
}

// Keeps its own copy of the points for the preview. The grid cannot be made here: the table is a
// member of the derived class, which is constructed after this base, so AddPointList waits for the
// derived constructor's body.
CDlgBackgPolyBase::CDlgBackgPolyBase(wxWindow* parent, int record, const char* kind, int helpContext,
                                     std::vector<Vec3<double>> points, wxColour line)
    : CDlgBackgEntity(parent, record, kind, helpContext), m_points(std::move(points)), m_line(line)
{
}

// The table is borrowed, not owned: m_table and the grid both refer to it, so it has to stay alive
// until DetachPointList has run. Its view is regenerated before the grid is built on it.
void CDlgBackgPolyBase::AddPointList(Tarvex::CTableDlg& table, wxSizer* body)
{
    m_table = &table;
    table.RegenerateTableView();
    m_grid = new Tables::CTableGrid(this, table);
    m_grid->SetId(kIdBackgTable);
    m_grid->SetMinSize(FromDIP(wxSize(300, 240)));
    m_grid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
        e.Skip();
        // Deferred so that the repaint comes after the grid has handled the selection and
        // OnPaintPreview finds the new current record. The panel is created further down; the
        // pointer is read only when the call runs.
        CallAfter([this] { m_preview->Refresh(); });
    });
    // Enter moves on in the table; the window follows its current cell.
    m_grid->GetGridWindow()->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
        e.Skip();
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
        {
            // Sync comes before the repaint, and both wait for the key's release, when the press
            // that moves the cell has already been handled.
            m_grid->Sync();
            m_preview->Refresh();
        }
    });
    m_preview = new wxPanel(this, kIdBackgPreview, wxDefaultPosition, FromDIP(wxSize(260, 240)), wxBORDER_SUNKEN);
    // OnPaintPreview fills the whole client area itself, so a separate background erase would only
    // add flicker.
    m_preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintPreview(); });
    m_preview->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // The sketch is scaled to the client size, so a resize can move every point and the whole
        // panel has to be redrawn, not just the newly exposed strip.
        m_preview->Refresh();
        e.Skip();
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_grid, 1, wxEXPAND | wxRIGHT, FromDIP(8));
    row->Add(m_preview, 1, wxEXPAND);
    body->Add(row, 1, wxEXPAND | wxTOP, FromDIP(6));
}

// Runs in the derived destructors' bodies, which is before their table member is destroyed.
// Without a grid there is nothing to let go of.
void CDlgBackgPolyBase::DetachPointList()
{
    if (m_grid)
    {
        m_grid->Detach();
    }
}

// Paints from back to front: ground, axes, closing line, ring, segments, markers. Later steps
// cover earlier ones, so the order decides what stays visible. Only x and y are used, and the
// sketch is rebuilt at each paint from the present panel size.
void CDlgBackgPolyBase::OnPaintPreview()
{
    wxPaintDC dc(m_preview);
    const wxSize size = m_preview->GetClientSize();
    const CPolylineSketch sketch(size.x, size.y, m_points);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);

    dc.SetPen(wxPen(wxColour(169, 169, 169), 1, wxPENSTYLE_DOT));
    const SSketchPoint origin = sketch.Device(sketch.Logical(0.0, 0.0));
    if (sketch.ShowsXAxis())
    {
        dc.DrawLine(0, origin.y, size.x, origin.y);
    }
    if (sketch.ShowsYAxis())
    {
        dc.DrawLine(origin.x, 0, origin.x, size.y);
    }
    // An empty point list still shows the ground and the axes.
    if (m_points.empty())
    {
        return;
    }
    std::vector<wxPoint> device;
    for (const auto& p : m_points)
    {
        const SSketchPoint d = sketch.Device(sketch.Logical(p.x, p.y));
        device.emplace_back(d.x, d.y);
    }
    // From three points on, a dotted line joins the last point to the first. With two points it
    // would lie on their only segment.
    if (device.size() > 2)
    {
        dc.SetPen(wxPen(m_line, 2, wxPENSTYLE_DOT));
        dc.DrawLine(device.back(), device.front());
    }
    const wxPen solid(m_line, 2, wxPENSTYLE_SOLID);
    // Records count from 1 and points from 0, so record 3 rings device[2]. Without a table, or
    // with a current record outside the list, no ring is drawn.
    const int current = m_table ? m_table->GetCurrentRec() : 0;
    if (current >= 1 && current <= static_cast<int>(device.size()))
    {
        dc.SetPen(solid);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawCircle(device[static_cast<std::size_t>(current - 1)], sketch.DeviceLength(65));
    }
    dc.SetPen(solid);
    dc.SetBrush(wxBrush(wxColour(238, 0, 0)));
    for (std::size_t i = 1; i < device.size(); ++i)
    {
        dc.DrawLine(device[i - 1], device[i]);
    }
    for (std::size_t i = 0; i < device.size(); ++i)
    {
        // The first point gets the larger marker, 40 against 25, which shows where the polyline
        // starts. Both are smaller than the ring's 65, so the ring remains visible around them.
        dc.DrawCircle(device[i], sketch.DeviceLength(i == 0 ? 40 : 25));
    }
}

CDlgBackgPolylineData::CDlgBackgPolylineData(int record, const Tarvex::Data::CDXFPolyline& polyline,
                                             const Tarvex::Data::CUnit& units, int helpContext, wxWindow* parent)
    : CDlgBackgPolyBase(parent, record, "POLYLINE", helpContext, polyline.GetPoints(), wxColour(72, 61, 139)),
      m_coords(polyline, units, false, 0)
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    AddPointList(m_coords, body);
    Finish(body);
}

namespace
{
// Gives each vertex the polyline's single elevation as its z, because the base class takes
// three-dimensional points.
std::vector<Vec3<double>> Raised(const Tarvex::Data::CDXFLWPolyline& w)
{
    std::vector<Vec3<double>> pts;
    for (const auto& p : w.GetPoints())
    {
        pts.emplace_back(p, w.GetElevation());
    }
    return pts;
}
} // namespace

CDlgBackgLWPolylineData::CDlgBackgLWPolylineData(int record, const Tarvex::Data::CDXFLWPolyline& polyline,
                                                 const Tarvex::Data::CUnit& units, int helpContext, wxWindow* parent)
    : CDlgBackgPolyBase(parent, record, "LWPOLYLINE", helpContext, Raised(polyline), wxColour(139, 0, 139)),
      m_coords(polyline, units, false, 0)
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* elevation = new wxBoxSizer(wxHORIZONTAL);
    elevation->Add(new wxStaticText(this, wxID_ANY, "Elevation"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    elevation->Add(ValueEdit(kIdBackgElevation, ShownBackgroundValue(polyline.GetElevation(), units)), 0,
                   wxRIGHT, FromDIP(6));
    elevation->Add(new wxStaticText(this, kIdBackgElevationUnit,
                                    wxString::FromUTF8(units.Label(Tarvex::dimLength, false, false))),
                   0, wxALIGN_CENTER_VERTICAL);
    body->Add(elevation, 0);
    AddPointList(m_coords, body);
    Finish(body);
}

// The number n runs over all kinds and is what the dialog shows as its record; i is the position
// within the entity's own kind, as the getters need it. An entity of none of the four kinds opens
// nothing. ShowModal's result is dropped because these dialogs change nothing.
void ShowBackgroundEntityDialog(int n, const Tarvex::Data::CDXFData& dxf, const Tarvex::Data::CUnit& units,
                                int helpContext)
{
    wxWindow* parent = wxTheApp->GetTopWindow();
    const int i = dxf.IndexInKind(n);
    if (dxf.IsLine(n))
    {
        CDlgBackgLineData(n, dxf.GetLine(i), units, helpContext, parent).ShowModal();
    }
    else if (dxf.IsPolyline(n))
    {
        CDlgBackgPolylineData(n, dxf.GetPolyline(i), units, helpContext, parent).ShowModal();
    }
    else if (dxf.IsLWPolyline(n))
    {
        CDlgBackgLWPolylineData(n, dxf.GetLWPolyline(i), units, helpContext, parent).ShowModal();
    }
    else if (dxf.IsCircle(n))
    {
        CDlgBackgCircleData(n, dxf.GetCircle(i), units, helpContext, parent).ShowModal();
    }
}

// The dialog is built from the units alone and opens on zeros, so values already in the logic are
// not shown. Cancel returns false and leaves them as they were.
bool RunTranslateDialog(CTranslateLogic& logic, const std::string& prompt)
{
    Tarvex::CDlgTranslate dialog(logic.Units(), prompt, wxTheApp->GetTopWindow());
    if (dialog.ShowModal() != wxID_OK)
    {
        return false;
    }
    logic.Values() = dialog.Logic().Values();
    return true;
}

// True means that OK was pressed and TransferDataFromWindow accepted the volume. No copying
// follows, because the dialog holds the caller's logic by reference.
bool RunCropDialog(CCropDXFLogic& logic, int helpContext)
{
    return CDlgCropDXF(logic, helpContext, wxTheApp->GetTopWindow()).ShowModal() == wxID_OK;
}

} // namespace Groundel::Dialogs
