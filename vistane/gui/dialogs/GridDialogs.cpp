/*
 * Puts the chooser of the current grid and its plane and layout editors on the screen. The chooser
 * fills two keyed combo boxes from the grids object, finds out which record an edit button means,
 * then builds an editor on the stack, sets its record and flags, transfers the data and runs it
 * through the replaceable modal runner. On OK an editor checks the typed text and writes straight
 * into the shared grids object, so an accepted edit stays even when the chooser is then cancelled.
 * Only the chooser's own OK changes which plane and layout are current.
 */
#include "vistane/gui/dialogs/GridDialogs.h"

#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/grids/Grids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fmt/format.h>

namespace Tarvex
{

namespace
{
// Dimension number handed to the unit object wherever a length is converted or labelled here.
constexpr int kLength = 2;

std::string Text(const wxTextCtrl* edit)
{
    return edit->GetValue().ToStdString(wxConvUTF8);
}

// The g format keeps six significant digits and drops trailing zeros: 2.50 shows as 2.5 and
// 1234567 as 1.23457e+06.
wxString Number(double value)
{
    return wxString::FromUTF8(fmt::format("{:g}", value));
}
} // namespace

// The runner is a function-local static returned by reference, so assigning to the result changes
// how later editors are run for the rest of the process.
ModalRunner& GridDialogModalRunner()
{
    static ModalRunner runner = [](wxDialog& dialog) { return dialog.ShowModal(); };
    return runner;
}

// ---- key combo box

CKeyComboBoxX::CKeyComboBoxX(wxWindow* parent, int id)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(220, -1), 0, nullptr, wxCB_DROPDOWN)
{
    Bind(wxEVT_TEXT, &CKeyComboBoxX::OnText, this);
    Bind(wxEVT_COMBOBOX, &CKeyComboBoxX::OnSelect, this);
    Bind(wxEVT_KILL_FOCUS, &CKeyComboBoxX::OnKillFocus, this);
}

void CKeyComboBoxX::LoadItems()
{
    // Text events raised while the control is refilled must not reach the logic as typing; OnText
    // returns early while this flag is set.
    m_loading = true;
    Clear();
    for (const auto& item : m_logic.Items())
    {
        Append(wxString::FromUTF8(item.text));
    }
    // Without a selected item the box shows the text the logic holds, so that a typed entry is not
    // left blank by the Clear above.
    if (m_logic.GetCurSel() >= 0)
    {
        wxComboBox::SetSelection(m_logic.GetCurSel());
    }
    else
    {
        ChangeValue(wxString::FromUTF8(m_logic.EditText()));
    }
    m_loading = false;
}

void CKeyComboBoxX::SetCurSel(int index)
{
    m_logic.SetCurSel(index);
    m_loading = true;
    wxComboBox::SetSelection(index);
    m_loading = false;
}

// The logic looks the key up and gives the item's index, or a negative number when there is none
// to select; the control then shows the logic's own edit text.
int CKeyComboBoxX::SetCurData(int key)
{
    const int index = m_logic.SetCurData(key);
    m_loading = true;
    if (index >= 0)
        wxComboBox::SetSelection(index);
    else
        ChangeValue(wxString::FromUTF8(m_logic.EditText()));
    m_loading = false;
    return index;
}

void CKeyComboBoxX::TypeText(const wxString& text)
{
    // ChangeValue sends no text event, so OnText does not run and the logic has to be told here.
    ChangeValue(text);
    m_logic.OnEditChange(text.ToStdString(wxConvUTF8));
}

void CKeyComboBoxX::OnText(wxCommandEvent& event)
{
    if (m_loading)
    {
        return;
    }
    // Skip passes the event on to further handlers, so they hear only of edits for which the logic
    // returned true.
    if (m_logic.OnEditChange(GetValue().ToStdString(wxConvUTF8)))
    {
        event.Skip();
    }
}

void CKeyComboBoxX::OnSelect(wxCommandEvent& event)
{
    m_logic.OnSelChange(GetSelection());
    event.Skip();
}

void CKeyComboBoxX::OnKillFocus(wxFocusEvent& event)
{
    // wxWidgets needs focus events skipped so that the native control can finish its own handling.
    event.Skip();
    if (!m_logic.OnKillFocus())
    {
        // Focus must not be moved from inside a kill-focus handler, so pulling it back to the
        // refused entry waits until the current event is done.
        CallAfter([this] {
            SetFocus();
            SelectAll();
        });
    }
    else if (m_logic.GetCurSel() >= 0 && GetSelection() != m_logic.GetCurSel())
    {
        // The logic may have settled on an item that the control does not show as selected; this
        // brings the two into step.
        SetCurSel(m_logic.GetCurSel());
    }
}

// ---- plane editor

CDlgGridPlane::CDlgGridPlane(CGrids* grids, const Data::CUnit* units, wxWindow* parent)
    : wxDialog(parent, IDD_GRID_PLANE, "Grid Plane Definition"), m_grids(grids), m_units(units)
{
    // Three columns: caption, value, unit. Rows without a unit take an empty spacer, or the next
    // caption would slide into the third column.
    auto* grid = new wxFlexGridSizer(3, 5, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Grid Plane"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_number = new wxStaticText(this, IDC_PLANE_NUMBER, ""), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_name = new wxTextCtrl(this, IDC_PLANE_NAME, "", wxDefaultPosition, wxSize(200, -1)), 1, wxEXPAND);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Grid Elevation"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_elevation = new wxTextCtrl(this, IDC_PLANE_ELEVATION, ""), 1, wxEXPAND);
    grid->Add(m_unit = new wxStaticText(this, IDC_PLANE_UNIT, ""), 0, wxALIGN_CENTER_VERTICAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    // OnOK does not skip the event, so wxWidgets' own OK handling does not close the dialog;
    // Accept decides.
    Bind(wxEVT_BUTTON, &CDlgGridPlane::OnOK, this, wxID_OK);
}

void CDlgGridPlane::SetDefault()
{
    m_defaultName = "Grid plane #";
    m_defaultElevation = 0.0;
}

// Runs once from the caller and again when ShowModal initialises the dialog, so a second run must
// give the same picture. Record 0 means a new plane: with four planes it becomes 5 and, no longer
// 0, stays 5 the second time.
bool CDlgGridPlane::TransferDataToWindow()
{
    std::string number = kDefaultEntry;
    std::string name = kDefaultEntry;
    double elevation = 0.0;
    if (m_bUserDefined)
    {
        if (m_record == 0)
        {
            m_record = m_grids->NumGridPlane() + 1;
        }
        number = fmt::format("{}", m_record);
        // A number that is not yet a user plane, such as a new one, gets a proposed name and
        // elevation 0.
        if (m_grids->GridPlaneIsUser(m_record))
        {
            name = m_grids->GetGridPlane(m_record).GetName();
            elevation = m_grids->GetGridPlane(m_record).GetElevation();
        }
        else
        {
            name = NewPlaneName(m_record);
        }
    }
    m_number->SetLabel(wxString::FromUTF8(number));
    m_name->ChangeValue(wxString::FromUTF8(name));
    // The conversion factor is user units per metre: at 1000 per metre an elevation of 2.5 shows
    // as 2500, and Accept divides by 1000 again.
    m_elevation->ChangeValue(Number(elevation * m_units->Conversion(kLength)));
    m_unit->SetLabel(wxString::FromUTF8(m_units->UnitString(kLength)));
    m_number->Enable(m_bUserDefined);
    m_name->Enable(m_bUserDefined);
    m_elevation->Enable(m_bUserDefined);
    return true;
}

// An entry that is not user-defined is accepted without storing anything. For a user plane, a text
// that ReadNumber refuses brings up its message, returns the focus to the elevation and leaves the
// grids untouched.
bool CDlgGridPlane::Accept()
{
    if (m_bUserDefined)
    {
        double elevation = 0.0;
        std::string message;
        if (!ReadNumber(Text(m_elevation), elevation, message))
        {
            TvWin::MessageBox(message, TvWin::kOk | TvWin::kIconWarning);
            m_elevation->SetFocus();
            return false;
        }
        StorePlane(*m_grids, m_record, Text(m_name), elevation / m_units->Conversion(kLength));
    }
    return true;
}

void CDlgGridPlane::OnOK(wxCommandEvent& /*event*/)
{
    if (Accept())
    {
        EndModal(wxID_OK);
    }
}

// ---- layout editor

CDlgGridLayout::CDlgGridLayout(CGrids* grids, const Data::CUnit* units, wxWindow* parent)
    : wxDialog(parent, IDD_GRID_LAYOUT, "Grid Layout Definition"), m_grids(grids), m_units(units)
{
    auto* head = new wxFlexGridSizer(2, 5, 8);
    head->Add(new wxStaticText(this, wxID_ANY, "Grid Layout"), 0, wxALIGN_CENTER_VERTICAL);
    head->Add(m_number = new wxStaticText(this, IDC_LAYOUT_NUMBER, ""), 0, wxALIGN_CENTER_VERTICAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Lengths"), 0, wxALIGN_CENTER_VERTICAL);
    head->Add(m_unit = new wxStaticText(this, IDC_LAYOUT_UNIT, ""), 0, wxALIGN_CENTER_VERTICAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    head->Add(m_name = new wxTextCtrl(this, IDC_LAYOUT_NAME, "", wxDefaultPosition, wxSize(220, -1)), 1, wxEXPAND);

    auto* values = new wxFlexGridSizer(3, 5, 8);
    values->AddSpacer(0);
    values->Add(new wxStaticText(this, wxID_ANY, "x"), 0, wxALIGN_CENTER);
    values->Add(m_second = new wxStaticText(this, IDC_SECOND_LABEL, "y"), 0, wxALIGN_CENTER);
    // The edit boxes, the shown values and the typed values share this order: spacing, minimum,
    // maximum, with x before y. Changing it here means changing it in TransferDataToWindow and
    // Accept too.
    const int ids[6] = {IDC_SPACING_X, IDC_SPACING_Y, IDC_MIN_X, IDC_MIN_Y, IDC_MAX_X, IDC_MAX_Y};
    const char* rows[3] = {"Spacing", "Min Extent", "Max Extent"};
    for (int row = 0; row < 3; ++row)
    {
        values->Add(new wxStaticText(this, wxID_ANY, rows[row]), 0, wxALIGN_CENTER_VERTICAL);
        for (int col = 0; col < 2; ++col)
        {
            // Row 1, column 1 gives 3, the minimum y.
            const int i = row * 2 + col;
            m_edits[static_cast<std::size_t>(i)] = new wxTextCtrl(this, ids[i], "");
            values->Add(m_edits[static_cast<std::size_t>(i)], 1, wxEXPAND);
        }
        // The checkbox has a row of its own below the spacings; spacers fill the outer columns to
        // keep the three-column flow.
        if (row == 0)
        {
            values->AddSpacer(0);
            values->Add(m_auto = new wxCheckBox(this, IDC_AUTO_EXTENTS, "Automatic Extents"), 0, wxTOP | wxBOTTOM, 4);
            values->AddSpacer(0);
        }
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(head, 0, wxALL | wxEXPAND, 10);
    top->Add(values, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CDlgGridLayout::OnOK, this, wxID_OK);
    Bind(wxEVT_CHECKBOX, &CDlgGridLayout::OnAutoExtent, this, IDC_AUTO_EXTENTS);
}

bool CDlgGridLayout::TransferDataToWindow()
{
    m_unit->SetLabel(wxString::FromUTF8(m_units->Label(kLength, false, false)));
    m_second->SetLabel(m_bCartesian ? "y" : "theta");
    const SLayoutValues v = LayoutEditorValues(*m_grids, *m_units, m_record, m_bUserDefined, m_bCartesian);
    m_number->SetLabel(wxString::FromUTF8(v.number));
    m_name->ChangeValue(wxString::FromUTF8(v.name));
    const double shown[6] = {v.spacingX, v.spacingY, v.minX, v.minY, v.maxX, v.maxY};
    for (std::size_t i = 0; i < 6; ++i)
    {
        m_edits[i]->ChangeValue(Number(shown[i]));
    }
    // The checkbox must hold its value before Enabling reads it.
    m_auto->SetValue(v.automaticExtents);
    Enabling();
    // The second label changes between y and theta, so the sizers have to place the controls
    // again.
    Layout();
    return true;
}

// Name, number, spacings and the checkbox follow the user-defined flag, while the four extents
// follow the checkbox alone and are greyed when it is ticked.
void CDlgGridLayout::Enabling()
{
    m_name->Enable(m_bUserDefined);
    m_number->Enable(m_bUserDefined);
    m_edits[0]->Enable(m_bUserDefined);
    m_edits[1]->Enable(m_bUserDefined);
    m_auto->Enable(m_bUserDefined);
    for (std::size_t i = 2; i < 6; ++i)
    {
        m_edits[i]->Enable(!m_auto->GetValue());
    }
}

void CDlgGridLayout::OnAutoExtent(wxCommandEvent& /*event*/)
{
    Enabling();
}

void CDlgGridLayout::OnOK(wxCommandEvent& /*event*/)
{
    if (Accept())
    {
        EndModal(wxID_OK);
    }
}

// The six texts are checked before the user-defined flag is looked at, so a refused value keeps
// the dialog open for a standard layout too. Nothing is stored until the whole set has passed.
bool CDlgGridLayout::Accept()
{
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < 6; ++i)
    {
        texts[i] = Text(m_edits[i]);
    }
    std::array<double, 6> values{};
    std::string message;
    int refused = -1;
    if (!ReadLayoutTexts(texts, m_bCartesian, values, message, refused))
    {
        // The range message keeps the dialog open with the value to mend selected.
        TvWin::MessageBox(message, TvWin::kOk | TvWin::kIconWarning);
        // ReadLayoutTexts has to set refused to 0..5 when it returns false, as it is used here as
        // an index into the edit boxes.
        m_edits[static_cast<std::size_t>(refused)]->SetFocus();
        m_edits[static_cast<std::size_t>(refused)]->SelectAll();
        return false;
    }
    if (m_bUserDefined)
    {
        SLayoutValues typed;
        typed.name = Text(m_name);
        typed.spacingX = values[0], typed.spacingY = values[1];
        typed.minX = values[2], typed.minY = values[3];
        typed.maxX = values[4], typed.maxY = values[5];
        typed.automaticExtents = m_auto->GetValue();
        // Typed lengths go in as shown, together with the unit object, unlike the plane editor,
        // which divides before it stores.
        StoreLayout(*m_grids, *m_units, m_record, typed, m_bCartesian);
    }
    return true;
}

// ---- current grid

CDlgCurrentGrid::CDlgCurrentGrid(CGrids* grids, const Data::CUnit* units, wxWindow* parent)
    : wxDialog(parent, IDD_CURRENT_GRID, "Current Grid Definition"), m_grids(grids), m_units(units)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* planeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Grid Plane");
    planeBox->Add(m_planes = new CKeyComboBoxX(planeBox->GetStaticBox(), IDC_PLANE_COMBO), 1, wxALL, 5);
    planeBox->Add(new wxButton(planeBox->GetStaticBox(), IDC_EDIT_PLANE, "Grid Plane..."), 0, wxALL, 5);
    auto* layoutBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Grid Layout");
    layoutBox->Add(m_layouts = new CKeyComboBoxX(layoutBox->GetStaticBox(), IDC_LAYOUT_COMBO), 1, wxALL, 5);
    layoutBox->Add(new wxButton(layoutBox->GetStaticBox(), IDC_EDIT_LAYOUT, "Grid Layout..."), 0, wxALL, 5);
    top->Add(planeBox, 0, wxALL | wxEXPAND, 8);
    top->Add(layoutBox, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CDlgCurrentGrid::OnEditGridPlane, this, IDC_EDIT_PLANE);
    Bind(wxEVT_BUTTON, &CDlgCurrentGrid::OnEditGridLayout, this, IDC_EDIT_LAYOUT);
    Bind(wxEVT_BUTTON, &CDlgCurrentGrid::OnOk, this, wxID_OK);
    // A current reference to a plane that does not exist falls back to key 0.
    const int plane = m_grids->GridPlaneExist(m_grids->ConsGridRef()) ? m_grids->ConsGridRef() : 0;
    InitGridPlanes(plane, true, true);
    LoadLayouts(m_grids->ConsGridLayoutRef());
}

void CDlgCurrentGrid::InitGridPlanes(int selected, bool addNew, bool addStandard)
{
    // The logic is filled first and the control copies it afterwards; LoadItems alone would show
    // the old list again.
    FillPlaneList(m_planes->Logic(), *m_grids, selected, addNew, addStandard);
    m_planes->LoadItems();
}

void CDlgCurrentGrid::LoadLayouts(int selected)
{
    FillLayoutList(m_layouts->Logic(), *m_grids, selected);
    m_layouts->LoadItems();
}

void CDlgCurrentGrid::OnEditGridPlane(wxCommandEvent& /*event*/)
{
    SEditTarget target;
    if (!EditTarget(m_planes->Logic(), m_grids->NumGridPlane(), target))
    {
        return;
    }
    CDlgGridPlane dialog(m_grids, m_units, this);
    dialog.SetDefault();
    // The flag and record must be set before TransferDataToWindow, which works the shown values
    // out from them.
    dialog.SetUserDefined(target.userDefined);
    dialog.SetRecord(target.record);
    dialog.TransferDataToWindow();
    if (GridDialogModalRunner()(dialog) == wxID_OK && target.userDefined)
    {
        // The list selects the number the editor showed, even when the plane went to the end.
        InitGridPlanes(target.record, true, true);
    }
}

void CDlgCurrentGrid::OnEditGridLayout(wxCommandEvent& /*event*/)
{
    SEditTarget target;
    if (!EditTarget(m_layouts->Logic(), m_grids->NumGridLayout(), target))
    {
        return;
    }
    int plane = 0;
    // GetCurData returns 0 on success, so without a valid plane key the layout is edited as
    // Cartesian; with one, the plane decides between y and theta.
    const bool cartesian = m_planes->GetCurData(plane) != 0 || IsPlaneCartesian(*m_grids, plane);
    CDlgGridLayout dialog(m_grids, m_units, this);
    dialog.SetUserDefined(target.userDefined);
    dialog.SetRecord(target.record);
    dialog.SetCartesian(cartesian);
    dialog.TransferDataToWindow();
    if (GridDialogModalRunner()(dialog) == wxID_OK && target.userDefined)
    {
        LoadLayouts(target.record);
    }
}

void CDlgCurrentGrid::OnOk(wxCommandEvent& /*event*/)
{
    AcceptChoice();
    EndModal(wxID_OK);
}

// A combo box without a valid key leaves the present reference as it is. The extents are reset
// last, after both references have been settled.
void CDlgCurrentGrid::AcceptChoice()
{
    int key = 0;
    if (m_planes->GetCurData(key) == 0)
    {
        m_grids->SetConsGridRef(key);
    }
    if (m_layouts->GetCurData(key) == 0)
    {
        m_grids->SetConsGridLayoutRef(key);
    }
    m_grids->ConsGridInitExtents();
}

} // namespace Tarvex
