/*
 * Lays out and reads the dialogs for specific buildings, generic buildings and damage category
 * strains. Each holds a reference to its caller's logic object, fills its controls from it, and on
 * OK writes them back in TransferDataFromWindow before calling the logic's Check; a false result
 * keeps the dialog open. Because values go straight into the logic, it can already hold new
 * entries after a refusal. The two building dialogs share the bending group, whose edits are
 * indexed by slot and not by screen position. The generic dialog also reads its controls back
 * while the user is typing.
 */
#include "groundel/gui/dialogs/BuildingDialogs.h"

#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "tvwin/core/PromptService.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>

namespace Groundel::Dialogs
{

namespace
{

// The rows of the bending edits as the dialogs lay them out: neutral-axis distance, bending-
// strain distance, second moment of area; each row's hogging and sagging slots.
constexpr std::array<std::array<int, 2>, 3> kBendingRows = {{{2, 5}, {1, 4}, {0, 3}}};
// One label for each row of kBendingRows, in the same order, so the two tables have to change
// together.
const char* const kBendingLabels[3] = {"Distance of N.A. from Edge of Beam in Tension",
                                       "Distance of Bending Strain from N.A.", "2nd Moment of Area (per unit width)"};

// Label, control and unit label in three columns.
class CRows
{
public:
    // Controls made through this object become children of the given parent. For a grid inside a
    // group that is the group's static box, as with the transect rows, and not the dialog.
    CRows(wxWindow* parent, wxFlexGridSizer* grid) : m_parent(parent), m_grid(grid) {}
    // Always fills three cells. A row without a unit still gets an empty label, or the next row's
    // label would slip into the unit column.
    void Add(const wxString& label, wxWindow* control, const std::string& unit = std::string())
    {
        m_grid->Add(new wxStaticText(m_parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        m_grid->Add(control, 1, wxEXPAND);
        m_grid->Add(new wxStaticText(m_parent, wxID_ANY, wxString::FromUTF8(unit)), 0, wxALIGN_CENTER_VERTICAL);
    }
    wxTextCtrl* Number(int id, double value, bool enabled = true)
    {
        auto* box = new wxTextCtrl(m_parent, id, NumberText(value), wxDefaultPosition, m_parent->FromDIP(wxSize(110, -1)),
                                   wxTE_RIGHT);
        box->Enable(enabled);
        return box;
    }
    wxTextCtrl* Text(int id, const std::string& value)
    {
        return new wxTextCtrl(m_parent, id, wxString::FromUTF8(value), wxDefaultPosition,
                              m_parent->FromDIP(wxSize(220, -1)));
    }
    wxChoice* Choice(int id, const std::vector<std::string>& entries, int position)
    {
        auto* choice = new wxChoice(m_parent, id, wxDefaultPosition, wxDefaultSize, ChoiceTexts(entries));
        // A position of -1 selects nothing. The building dialogs then keep the stored position
        // when they read the control back.
        choice->SetSelection(position);
        return choice;
    }

private:
    wxWindow* m_parent;
    wxFlexGridSizer* m_grid;
};

wxFlexGridSizer* NewGrid(wxWindow* parent)
{
    auto* grid = new wxFlexGridSizer(3, parent->FromDIP(5), parent->FromDIP(10));
    // Column 1 holds the controls, so they take up the extra width while labels and units keep
    // theirs.
    grid->AddGrowableCol(1);
    return grid;
}

// The group of the six bending edits; `placeholders` (generic) stand in the same places.
wxStaticBoxSizer* BendingGroup(wxWindow* parent, const SBendingValues& values, const std::array<int, 6>& ids,
                               const std::string& lengthUnit, const std::string& inertiaUnit,
                               std::array<wxTextCtrl*, 6>& edits, std::array<wxTextCtrl*, 6>* placeholders,
                               const std::array<int, 6>& placeholderIds)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, "Bending Parameters");
    wxWindow* owner = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(4, parent->FromDIP(5), parent->FromDIP(10));
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(2);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(owner, wxID_ANY, "Hogging"), 0, wxALIGN_CENTER_HORIZONTAL);
    grid->Add(new wxStaticText(owner, wxID_ANY, "Sagging"), 0, wxALIGN_CENTER_HORIZONTAL);
    grid->AddSpacer(0);
    for (std::size_t row = 0; row < kBendingRows.size(); ++row)
    {
        grid->Add(new wxStaticText(owner, wxID_ANY, kBendingLabels[row]), 0, wxALIGN_CENTER_VERTICAL);
        // Controls are created in screen order but stored by slot: 0 to 2 are hogging, 3 to 5
        // sagging. Row 0 holds slots 2 and 5, so its hogging edit becomes edits[2], with ids[2]
        // and values[2].
        for (int slot : kBendingRows[row])
        {
            const auto i = static_cast<std::size_t>(slot);
            auto* cell = new wxBoxSizer(wxHORIZONTAL);
            edits[i] = new wxTextCtrl(owner, ids[i], NumberText(values[i]), wxDefaultPosition,
                                      parent->FromDIP(wxSize(100, -1)), wxTE_RIGHT);
            cell->Add(edits[i], 1, wxEXPAND);
            // Edit and placeholder share one cell. A sizer gives a hidden window no room, so
            // showing just one of the two keeps the columns in place.
            if (placeholders)
            {
                (*placeholders)[i] = new wxTextCtrl(owner, placeholderIds[i], wxEmptyString, wxDefaultPosition,
                                                    parent->FromDIP(wxSize(100, -1)));
                (*placeholders)[i]->Disable();
                cell->Add((*placeholders)[i], 1, wxEXPAND);
            }
            grid->Add(cell, 1, wxEXPAND);
        }
        // Row 2 is the second moment of area and takes the inertia unit; the two rows above it are
        // lengths.
        grid->Add(new wxStaticText(owner, wxID_ANY, wxString::FromUTF8(row == 2 ? inertiaUnit : lengthUnit)), 0,
                  wxALIGN_CENTER_VERTICAL);
    }
    box->Add(grid, 1, wxEXPAND | wxALL, parent->FromDIP(6));
    return box;
}

// Reads in slot order, so the hogging second moment of area comes first although it stands in the
// bottom row. Slots ahead of a bad entry have already been overwritten when this returns false.
bool ReadBending(const std::array<wxTextCtrl*, 6>& edits, SBendingValues& values)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
    {
        if (!ReadNumber(edits[i], values[i]))
        {
            return false;
        }
    }
    return true;
}

// Reads the number boxes in order, stopping at the first that is not a number; then the
// dialog's checks. False keeps the dialog open.
template <class Logic>
bool ReadAndCheck(wxWindow& dialog, std::initializer_list<std::pair<wxTextCtrl*, double*>> boxes,
                  const std::array<wxTextCtrl*, 6>& bending, Logic& logic)
{
    // The pointers lead into the logic itself, so each good number is stored at once. Stopping at
    // the first bad one means the user gets a single message at a time.
    for (auto [box, value] : boxes)
    {
        if (!ReadNumber(box, *value))
        {
            return false;
        }
    }
    if (!ReadBending(bending, logic.bending))
    {
        return false;
    }
    // Comes last because Check judges the logic's fields, which hold the entries on screen only
    // once every box has been read.
    if (const auto failure = logic.Check())
    {
        ShowCheckFailure(dialog, *failure, Tarvex::TvWin::kOk);
        return false;
    }
    return true;
}

bool ReadInteger(wxTextCtrl* box, int& value)
{
    long parsed = 0;
    // ToLong wants the whole string to be a whole number, so an empty box or 12.5 is refused.
    // Where long has 64 bits, 3000000000 parses but exceeds INT_MAX; the range test stops it
    // before the cast below would change its value. On refusal the caller's value stays as it was.
    if (!box->GetValue().Trim().Trim(false).ToLong(&parsed) || parsed < INT_MIN || parsed > INT_MAX)
    {
        Tarvex::TvWin::MessageBox("Please enter an integer.", Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        box->SetFocus();
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Only builds the sizer; the caller attaches it with SetSizerAndFit. The content has proportion 1,
// so any extra height goes to it and not to the button row.
wxSizer* Framed(wxDialog& dialog, wxSizer* content)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(content, 1, wxEXPAND | wxALL, dialog.FromDIP(12));
    sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialog.FromDIP(12));
    return sizer;
}

} // namespace

// ---- specific building

CDlgSpecificBuilding::CDlgSpecificBuilding(wxWindow* parent, CSpecificBuildingDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Specific Building Data"), m_logic(logic)
{
    CSpecificBuildingDialogLogic& l = m_logic;
    auto* grid = NewGrid(this);
    CRows rows(this, grid);
    rows.Add("Ref.", new wxStaticText(this, kIdSbRef, wxString::FromUTF8(l.ref)));
    rows.Add("Building", m_name = rows.Text(kIdSbName, l.name));
    rows.Add("Sub-building", m_subName = rows.Text(kIdSbSubName, l.subName));
    rows.Add("Displacement Line", m_line = rows.Choice(kIdSbLine, l.LineEntries(), l.linePosition));
    // For display only: the box is disabled, TransferDataFromWindow does not read it, and choosing
    // another line rewrites it.
    rows.Add("Line Length", m_lineLength = rows.Number(kIdSbLineLength, l.lineLength, false), l.lengthLabel);
    rows.Add("Distances along Displacement Line:", new wxStaticText(this, wxID_ANY, wxEmptyString));
    rows.Add("    Start", m_start = rows.Number(kIdSbStart, l.start), l.lengthLabel);
    rows.Add("    End", m_end = rows.Number(kIdSbEnd, l.end), l.lengthLabel);
    rows.Add("Vertical Offsets", m_offsets = rows.Text(kIdSbOffsets, l.offsets), l.lengthLabel);
    rows.Add("Vertical Displacement Limit Sensitivity", m_sensitivity = rows.Number(kIdSbSensitivity, l.sensitivity),
             l.displacementLabel);
    rows.Add("Damage Category Strains", m_strains = rows.Choice(kIdSbStrains, l.StrainEntries(), l.strainPosition));
    rows.Add("Poisson's Ratio", m_poisson = rows.Number(kIdSbPoisson, l.poisson));
    rows.Add("E/G", m_eOverG = rows.Number(kIdSbEOverG, l.eOverG));
    rows.Add("Height", m_height = rows.Number(kIdSbHeight, l.height), l.lengthLabel);
    m_defaults = new wxCheckBox(this, kIdSbDefaults, "Default Properties   ");
    m_defaults->SetValue(l.defaults);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(grid, 0, wxEXPAND);
    content->Add(m_defaults, 0, wxTOP | wxBOTTOM, FromDIP(8));
    // No placeholders are passed here: the six edits stay visible in this dialog, and ShowBending
    // enables or disables them.
    content->Add(BendingGroup(this, l.bending, kIdSbBending, l.lengthLabel, l.inertiaLabel, m_bending, nullptr, {}), 0,
                 wxEXPAND);
    SetSizerAndFit(Framed(*this, content));
    ShowBending();

    m_line->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The logic has to take the new line first, because the length shown next is read from it.
        m_logic.ChooseLine(m_line->GetSelection());
        m_lineLength->ChangeValue(NumberText(m_logic.lineLength));
    });
    m_defaults->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The derived values come from the height now shown.
        double height = m_logic.height;
        // Ticking needs a valid height. If the box holds none, the tick is taken back and the
        // logic is left alone; SetValue raises no checkbox event, so this handler is not entered
        // again. Unticking skips the reading and keeps the stored height.
        if (m_defaults->GetValue() && !ReadNumber(m_height, height))
        {
            m_defaults->SetValue(false);
            return;
        }
        m_logic.height = height;
        if (!m_defaults->GetValue())
        {
            // On unticking, the edits are read into the logic before the switch, so that it starts
            // from the bending values on screen.
            ReadBending(m_bending, m_logic.bending);
        }
        // Follows the height and bending updates above, and ShowBending comes after it to display
        // whatever the logic then holds.
        m_logic.SetDefaults(m_defaults->GetValue());
        ShowBending();
    });
    BindDialogHelp(*this, 43);
}

// Copies from the logic to the screen only, so anything typed but not yet read is lost; callers
// update the logic first. ChangeValue, unlike SetValue, sends no text event.
void CDlgSpecificBuilding::ShowBending()
{
    for (std::size_t i = 0; i < m_bending.size(); ++i)
    {
        m_bending[i]->ChangeValue(NumberText(m_logic.bending[i]));
        m_bending[i]->Enable(m_logic.BendingEnabled());
    }
}

bool CDlgSpecificBuilding::TransferDataFromWindow()
{
    CSpecificBuildingDialogLogic& l = m_logic;
    l.name = m_name->GetValue().utf8_string();
    l.subName = m_subName->GetValue().utf8_string();
    // GetSelection gives -1 when nothing is selected. The stored position then stays, so -1 is not
    // written over it.
    l.linePosition = m_line->GetSelection() >= 0 ? m_line->GetSelection() : l.linePosition;
    l.strainPosition = m_strains->GetSelection() >= 0 ? m_strains->GetSelection() : l.strainPosition;
    l.offsets = m_offsets->GetValue().utf8_string();
    l.defaults = m_defaults->GetValue();
    // Texts, choices and the tick have been stored by now, so Check sees the whole dialog. The
    // bending edits are read too, whether or not they are enabled.
    return ReadAndCheck(*this,
                        {{m_start, &l.start}, {m_end, &l.end}, {m_sensitivity, &l.sensitivity}, {m_poisson, &l.poisson},
                         {m_eOverG, &l.eOverG}, {m_height, &l.height}},
                        m_bending, l);
}

// ---- generic building

CDlgGenericBuilding::CDlgGenericBuilding(wxWindow* parent, CGenericBuildingDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Generic Building Data"), m_logic(logic)
{
    CGenericBuildingDialogLogic& l = m_logic;
    auto* grid = NewGrid(this);
    CRows rows(this, grid);
    rows.Add("Ref.", new wxStaticText(this, kIdGbRef, wxString::FromUTF8(l.ref)));
    rows.Add("Name", m_name = rows.Text(kIdGbName, l.name));
    rows.Add("Polyline", m_polyline = rows.Choice(kIdGbPolyline, l.PolylineEntries(), l.polylinePosition));
    rows.Add("L/H Values", m_lOverH = rows.Text(kIdGbLOverH, l.lOverH));
    rows.Add("Vertical Offsets", m_offsets = rows.Text(kIdGbOffsets, l.offsets), l.lengthLabel);
    rows.Add("Vertical Displacement Limit Sensitivity", m_sensitivity = rows.Number(kIdGbSensitivity, l.sensitivity),
             l.displacementLabel);
    rows.Add("Damage Category Strains", m_strains = rows.Choice(kIdGbStrains, l.StrainEntries(), l.strainPosition));
    rows.Add("Poisson's Ratio", m_poisson = rows.Number(kIdGbPoisson, l.poisson));
    rows.Add("E/G", m_eOverG = rows.Number(kIdGbEOverG, l.eOverG));
    m_defaults = new wxCheckBox(this, kIdGbDefaults, "Default Properties   ");
    m_defaults->SetValue(l.defaults);

    auto* transect = new wxStaticBoxSizer(wxVERTICAL, this, "Transect");
    // Grid and rows both use the static box as parent, which makes the transect controls children
    // of their group.
    auto* transectGrid = NewGrid(transect->GetStaticBox());
    CRows transectRows(transect->GetStaticBox(), transectGrid);
    transectRows.Add("Interval", m_interval = transectRows.Number(kIdGbInterval, l.interval), l.lengthLabel);
    transectRows.Add("Length", m_length = transectRows.Number(kIdGbLength, l.length), l.lengthLabel);
    // Made directly and not through Number, because this is a whole number: it is written with %d
    // and read back by ReadInteger.
    m_points = new wxTextCtrl(transect->GetStaticBox(), kIdGbPoints, wxString::Format("%d", l.points), wxDefaultPosition,
                              FromDIP(wxSize(110, -1)), wxTE_RIGHT);
    transectRows.Add("Number of Displacement Points", m_points);
    transect->Add(transectGrid, 1, wxEXPAND | wxALL, FromDIP(6));

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(grid, 0, wxEXPAND);
    content->Add(m_defaults, 0, wxTOP | wxBOTTOM, FromDIP(8));
    content->Add(BendingGroup(this, l.bending, kIdGbBending, l.lengthLabel, l.inertiaLabel, m_bending, &m_placeholders,
                              kIdGbPlaceholders),
                 0, wxEXPAND);
    content->Add(transect, 0, wxEXPAND | wxTOP, FromDIP(8));
    // Runs before the fit, so that the dialog is measured with either the edits or the
    // placeholders hidden and not with both side by side.
    ApplyShowRule();
    SetSizerAndFit(Framed(*this, content));
    m_defaults->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyShowRule(); });
    m_polyline->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyShowRule(); });
    // Each of these changes reads every control back, so a box left without a number (being
    // retyped, say) is reported at once. After the event, so the box has its text.
    const auto changed = [this](wxCommandEvent& e) {
        e.Skip();
        CallAfter([this] { OnValuesChanged(); });
    };
    // The bindings come after the controls have their first values, so filling the dialog does not
    // set off a read. Interval, length, number of points, offsets and L/H values are not bound;
    // they are read along with the others, or on OK.
    for (wxTextCtrl* box : {m_name, m_poisson, m_eOverG, m_sensitivity})
    {
        box->Bind(wxEVT_TEXT, changed);
    }
    for (wxTextCtrl* box : m_bending)
    {
        box->Bind(wxEVT_TEXT, changed);
    }
    m_strains->Bind(wxEVT_CHOICE, changed);
    BindDialogHelp(*this, 114);
}

// Copies the screen into the logic and reports whether every number could be read. Texts, choices
// and the tick are stored in any case; numbers are stored up to the first bad one. Both
// OnValuesChanged and TransferDataFromWindow go through here.
bool CDlgGenericBuilding::ReadControls()
{
    CGenericBuildingDialogLogic& l = m_logic;
    l.name = m_name->GetValue().utf8_string();
    l.polylinePosition = m_polyline->GetSelection() >= 0 ? m_polyline->GetSelection() : l.polylinePosition;
    l.strainPosition = m_strains->GetSelection() >= 0 ? m_strains->GetSelection() : l.strainPosition;
    l.lOverH = m_lOverH->GetValue().utf8_string();
    l.offsets = m_offsets->GetValue().utf8_string();
    l.defaults = m_defaults->GetValue();
    // In the order the boxes stand in the dialog.
    for (auto [box, value] : {std::pair{m_sensitivity, &l.sensitivity}, std::pair{m_poisson, &l.poisson},
                              std::pair{m_eOverG, &l.eOverG}})
    {
        if (!ReadNumber(box, *value))
        {
            return false;
        }
    }
    // The && chain stops at the first failure, so later boxes are neither read nor reported in the
    // same pass.
    return ReadBending(m_bending, l.bending) && ReadNumber(m_interval, l.interval) &&
           ReadNumber(m_length, l.length) && ReadInteger(m_points, l.points);
}

// Runs through CallAfter, so it can arrive once the dialog is no longer shown; the IsShown test
// drops such a late call, as well as one that comes before the dialog appears.
void CDlgGenericBuilding::OnValuesChanged()
{
    // The number message itself moves the focus and may come back here: one at a time.
    if (m_reading || !IsShown())
    {
        return;
    }
    m_reading = true;
    // The result is not needed, since nothing closes here. The show rule is applied even after a
    // bad number, which keeps the bending group in step with the tick.
    ReadControls();
    ApplyShowRule();
    m_reading = false;
}

void CDlgGenericBuilding::ApplyShowRule()
{
    // The tick is copied first so that BendingShown is asked about the state now on screen.
    m_logic.defaults = m_defaults->GetValue();
    for (std::size_t i = 0; i < m_bending.size(); ++i)
    {
        // For each slot exactly one of edit and placeholder is visible. A hidden edit keeps its
        // text, and ReadControls still reads it.
        m_bending[i]->Show(m_logic.BendingShown());
        m_bending[i]->Enable(m_logic.BendingShown());
        m_placeholders[i]->Show(!m_logic.BendingShown());
    }
    // Showing and hiding does not move anything by itself; the sizers have to be run again to give
    // the visible controls their places.
    Layout();
}

bool CDlgGenericBuilding::TransferDataFromWindow()
{
    // Reads everything again even after OnValuesChanged, because changes in the unbound boxes
    // start no read of their own.
    if (!ReadControls())
    {
        return false;
    }
    if (const auto failure = m_logic.Check())
    {
        ShowCheckFailure(*this, *failure, Tarvex::TvWin::kOk);
        return false;
    }
    return true;
}

// ---- damage-category strains

CDlgDamageCategoryStrainsData::CDlgDamageCategoryStrainsData(wxWindow* parent, CDamageCategoryStrainsDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Damage Category Strains Data"), m_logic(logic)
{
    auto* grid = NewGrid(this);
    CRows rows(this, grid);
    rows.Add("Ref.", new wxStaticText(this, kIdDcsRef, wxString::FromUTF8(m_logic.ref)));
    rows.Add("Name", m_name = rows.Text(kIdDcsName, m_logic.name));
    auto* limits = new wxStaticBoxSizer(wxVERTICAL, this, "Strain Limits between Categories");
    auto* limitGrid = new wxFlexGridSizer(2, FromDIP(5), FromDIP(10));
    limitGrid->AddGrowableCol(1);
    // Label, edit, their ids and the logic's limit all share the index k, so the arrays have to
    // keep the same order and length.
    for (std::size_t k = 0; k < m_limits.size(); ++k)
    {
        limitGrid->Add(new wxStaticText(limits->GetStaticBox(), kIdDcsLabels[k],
                                        CDamageCategoryStrainsDialogLogic::CategoryLabel(static_cast<int>(k))),
                       0, wxALIGN_CENTER_VERTICAL);
        m_limits[k] = new wxTextCtrl(limits->GetStaticBox(), kIdDcsLimits[k], NumberText(m_logic.limits[k]),
                                     wxDefaultPosition, FromDIP(wxSize(110, -1)), wxTE_RIGHT);
        limitGrid->Add(m_limits[k], 1, wxEXPAND);
    }
    limits->Add(limitGrid, 1, wxEXPAND | wxALL, FromDIP(6));
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(grid, 0, wxEXPAND);
    content->Add(limits, 0, wxEXPAND | wxTOP, FromDIP(8));
    SetSizerAndFit(Framed(*this, content));
    BindDialogHelp(*this, 44);
}

// The name and each valid limit go into the logic as they are read. A bad limit stops the loop
// with the earlier ones already stored, and Check runs only when all of them are numbers.
bool CDlgDamageCategoryStrainsData::TransferDataFromWindow()
{
    m_logic.name = m_name->GetValue().utf8_string();
    for (std::size_t k = 0; k < m_limits.size(); ++k)
    {
        if (!ReadNumber(m_limits[k], m_logic.limits[k]))
        {
            return false;
        }
    }
    if (const auto failure = m_logic.Check())
    {
        ShowCheckFailure(*this, *failure, Tarvex::TvWin::kOk);
        return false;
    }
    return true;
}

} // namespace Groundel::Dialogs
