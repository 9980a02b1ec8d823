/*
 * One base dialog edits displacement points, lines, grids and polylines, and a separate small
 * dialog picks a grid. Each derived constructor turns its record into text fields, from which the
 * base builds the rows its kind needs, filing the edits and choices by id. On OK the controls are
 * gathered into fields again and passed to the rules, which either accept them or name the control
 * to correct.
 */
#include "pellar/gui/dialogs/DisplacementDialogs.h"

#include "tvdata/model/SinkelGroundelData.h"
#include "tvwin/core/PromptService.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Pellar
{

namespace
{

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

// The units pointer is dereferenced here and in the derived constructors, so it must not be null.
// Build runs before the derived class has set m_record and therefore works only from the fields
// passed in.
CDlgDisplacementBase::CDlgDisplacementBase(wxWindow* parent, EDisplacementKind kind, const Tarvex::Data::CUnit* units,
                                           bool surfaceVariant, bool mining, const SDisplacementFields& fields,
                                           const std::vector<std::string>& polylines)
    : wxDialog(parent, wxID_ANY, FromUtf8(CDisplacementDialogRules::Title(kind))),
      m_rules(kind, *units, surfaceVariant, mining)
{
    Build(fields, polylines);
}

// Filing the box under its id lets Fields, Control and ApplyEnabling find it without a member for
// each box. The caller still has to add it to a sizer.
wxTextCtrl* CDlgDisplacementBase::AddEdit(wxWindow* parent, int id, const std::string& text)
{
    auto* edit = new wxTextCtrl(parent, id, FromUtf8(text), wxDefaultPosition, FromDIP(wxSize(90, -1)));
    edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        ApplyEnabling();
        // Focus events have to be passed on, or the native control misses its own handling of
        // losing the focus.
        e.Skip();
    });
    m_edits[id] = edit;
    return edit;
}

wxChoice* CDlgDisplacementBase::AddChoice(wxWindow* parent, int id, const std::vector<std::string>& items,
                                          int selection)
{
    auto* choice = new wxChoice(parent, id);
    for (const std::string& item : items)
    {
        choice->Append(FromUtf8(item));
    }
    // A position outside the list becomes no selection: with three items 2 is selected, while 3
    // and -1 both give wxNOT_FOUND. This matters when a record refers to an entry that is not in
    // the list.
    choice->SetSelection(selection >= 0 && selection < static_cast<int>(items.size()) ? selection : wxNOT_FOUND);
    choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        ApplyEnabling();
        e.Skip();
    });
    m_choices[id] = choice;
    return choice;
}

// Each kind gets only the rows it uses, plus the name, calculate and surface rows that all of them
// have. Ids left out here are simply absent from the maps, which the other methods allow for,
// except for the surface choice, which must exist.
void CDlgDisplacementBase::Build(const SDisplacementFields& f, const std::vector<std::string>& polylines)
{
    const EDisplacementKind kind = m_rules.Kind();
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* rows = new wxFlexGridSizer(2, gap, gap * 2);
    rows->AddGrowableCol(1);
    // Captures rows by reference, so after rows is pointed at a new sizer further down, the same
    // lambda adds its labels to that one.
    const auto label = [&](const char* text, int id = wxID_ANY) {
        auto* l = new wxStaticText(this, id, text);
        rows->Add(l, 0, wxALIGN_CENTER_VERTICAL);
        return l;
    };
    label("Name");
    rows->Add(AddEdit(this, kIdDispName, f.name), 1, wxEXPAND);
    top->Add(rows, 0, wxEXPAND | wxALL, gap * 2);

    // A polyline dialog has no coordinate boxes; it chooses an existing polyline from a list
    // instead.
    if (kind != EDisplacementKind::Polyline)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, FromUtf8(m_rules.GeometryTitle()));
        box->GetStaticBox()->SetId(kIdDispGroup);
        wxWindow* boxWindow = box->GetStaticBox();
        auto* coords = new wxFlexGridSizer(4, gap, gap * 2);
        // Four columns hold the row label, X, Y and Z. This empty text fills the corner above the
        // row labels, so that the axis names stand over their boxes.
        coords->Add(new wxStaticText(boxWindow, wxID_ANY, ""));
        for (const char* axis : {"X", "Y", "Z (level)"})
        {
            coords->Add(new wxStaticText(boxWindow, wxID_ANY, axis), 0, wxALIGN_CENTER_HORIZONTAL);
        }
        coords->Add(new wxStaticText(boxWindow, wxID_ANY, "First point"), 0, wxALIGN_CENTER_VERTICAL);
        coords->Add(AddEdit(boxWindow, kIdDispX1, f.x1));
        coords->Add(AddEdit(boxWindow, kIdDispY1, f.y1));
        coords->Add(AddEdit(boxWindow, kIdDispZ1, f.z1));
        if (kind != EDisplacementKind::Point)
        {
            coords->Add(new wxStaticText(boxWindow, wxID_ANY, "Second point"), 0, wxALIGN_CENTER_VERTICAL);
            coords->Add(AddEdit(boxWindow, kIdDispX2, f.x2));
            coords->Add(AddEdit(boxWindow, kIdDispY2, f.y2));
            coords->Add(AddEdit(boxWindow, kIdDispZ2, f.z2));
        }
        box->Add(coords, 0, wxALL, gap);
        top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, gap * 2);
    }

    // A second two-column grid for the rows below the coordinates. The first one already belongs
    // to the top sizer and holds just the name.
    rows = new wxFlexGridSizer(2, gap, gap * 2);
    rows->AddGrowableCol(1);
    if (kind == EDisplacementKind::Polyline)
    {
        label("Polyline");
        rows->Add(AddChoice(this, kIdDispPolyline, polylines, f.polyline), 1, wxEXPAND);
    }
    if (kind != EDisplacementKind::Point)
    {
        label("No. of intervals along line");
        rows->Add(AddEdit(this, kIdDispIntervals, f.intervals));
    }
    if (kind == EDisplacementKind::Grid)
    {
        label("Direction of extrusion");
        rows->Add(AddChoice(this, kIdDispDirection, CDisplacementDialogRules::Directions(), f.direction), 1, wxEXPAND);
        label("Extrusion distance");
        auto* distance = new wxBoxSizer(wxHORIZONTAL);
        distance->Add(AddEdit(this, kIdDispExtrusion, f.extrusion));
        distance->Add(new wxStaticText(this, kIdDispExtrusionUnit, FromUtf8(m_rules.ExtrusionUnit())), 0,
                      wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
        rows->Add(distance);
        label("No. of intervals along extrusion");
        rows->Add(AddEdit(this, kIdDispExtrusionIntervals, f.extrusionIntervals));
    }
    if (kind == EDisplacementKind::Line || kind == EDisplacementKind::Polyline)
    {
        label("Interpolate imported displacements");
        rows->Add(AddChoice(this, kIdDispInterpolate, CDisplacementDialogRules::NoYes(), f.interpolate), 1, wxEXPAND);
    }
    label("Calculate");
    rows->Add(AddChoice(this, kIdDispCalculate, CDisplacementDialogRules::NoYes(), f.calculate), 1, wxEXPAND);
    // Created for every kind, even when the rules do not want it shown; ApplyEnabling hides the
    // label and the list together.
    m_surfaceLabel = label(kSurfaceTypeCaption, kIdDispSurfaceLabel);
    rows->Add(AddChoice(this, kIdDispSurface, CDisplacementDialogRules::SurfaceTypes(), f.surface), 1, wxEXPAND);
    top->Add(rows, 0, wxEXPAND | wxALL, gap * 2);

    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap * 2);
    Bind(wxEVT_BUTTON, &CDlgDisplacementBase::OnOk, this, wxID_OK);
    // The sizer has to be set before ApplyEnabling, which calls Layout. The size hints come
    // afterwards, so the minimum size is worked out with the surface row already shown or hidden.
    SetSizer(top);
    ApplyEnabling();
    top->SetSizeHints(this);
    CentreOnParent();
}

// Sets visibility and enabling from the rules alone and reads no control, so it can be repeated at
// any time after Build.
void CDlgDisplacementBase::ApplyEnabling()
{
    const bool shown = m_rules.SurfaceRowShown();
    m_surfaceLabel->Show(shown);
    m_choices.at(kIdDispSurface)->Show(shown);
    for (int id : {kIdDispZ1, kIdDispZ2})
    {
        // The level boxes differ by kind: a point has only the first, a line or grid has both and
        // a polyline has none. Looking them up with find lets the missing ones pass.
        if (const auto it = m_edits.find(id); it != m_edits.end())
        {
            it->second->Enable(m_rules.LevelsEnabled());
        }
    }
    // Showing or hiding the surface row does not move the other controls by itself; the sizer has
    // to lay them out again.
    Layout();
}

// Finds the control to focus after a failed check. Ids outside the two maps, such as the group
// box, are looked for among the child windows, and the result is null if nothing matches.
wxWindow* CDlgDisplacementBase::Control(int id) const
{
    if (const auto it = m_edits.find(id); it != m_edits.end())
    {
        return it->second;
    }
    if (const auto it = m_choices.find(id); it != m_choices.end())
    {
        return it->second;
    }
    return FindWindow(id);
}

// Collects the same structure for every kind: a text box that was not built gives an empty string
// and a missing list gives its fallback. A point, for example, returns empty second coordinates
// and -1 for the polyline.
SDisplacementFields CDlgDisplacementBase::Fields() const
{
    SDisplacementFields f;
    const auto text = [this](int id) {
        const auto it = m_edits.find(id);
        return it == m_edits.end() ? std::string() : it->second->GetValue().ToStdString(wxConvUTF8);
    };
    const auto choice = [this](int id, int fallback) {
        const auto it = m_choices.find(id);
        // The fallback stands for a list that does not exist. An existing list with nothing
        // selected returns wxNOT_FOUND instead.
        return it == m_choices.end() ? fallback : it->second->GetSelection();
    };
    f.name = text(kIdDispName);
    f.x1 = text(kIdDispX1);
    f.y1 = text(kIdDispY1);
    f.z1 = text(kIdDispZ1);
    f.x2 = text(kIdDispX2);
    f.y2 = text(kIdDispY2);
    f.z2 = text(kIdDispZ2);
    f.intervals = text(kIdDispIntervals);
    f.extrusion = text(kIdDispExtrusion);
    f.extrusionIntervals = text(kIdDispExtrusionIntervals);
    f.direction = choice(kIdDispDirection, 0);
    f.polyline = choice(kIdDispPolyline, -1);
    f.calculate = choice(kIdDispCalculate, 1);
    f.interpolate = choice(kIdDispInterpolate, 1);
    f.surface = choice(kIdDispSurface, 0);
    return f;
}

// The event is not skipped, so the standard OK handling does not run and the dialog closes only
// through EndModal below. A failed check leaves everything typed in place.
void CDlgDisplacementBase::OnOk(wxCommandEvent& /*event*/)
{
    const SDisplacementCheck check = m_rules.Check(Fields());
    if (!check.ok)
    {
        Tarvex::TvWin::MessageBox(check.message, Tarvex::TvWin::kOk);
        // The control named by the check may not exist in this kind of dialog, hence the test
        // before focusing.
        if (wxWindow* control = Control(check.control))
        {
            control->SetFocus();
        }
        return;
    }
    EndModal(wxID_OK);
}

// The base constructor needs the fields as an argument, before its own rules member exists, so a
// temporary rules object converts the record. It must get the same kind, units and flags as the
// base, or the texts would not match the rules that later check them.
CDlgDisplacementPoint::CDlgDisplacementPoint(const Tarvex::Data::CDisplacementPoint& point,
                                             const Tarvex::Data::CUnit* units, bool surfaceVariant, bool mining,
                                             wxWindow* parent)
    : CDlgDisplacementBase(parent, EDisplacementKind::Point, units, surfaceVariant, mining,
                           CDisplacementDialogRules(EDisplacementKind::Point, *units, surfaceVariant, mining).FieldsOf(point)),
      m_record(point)
{
}

CDlgDisplacementLine::CDlgDisplacementLine(const Tarvex::Data::CDisplacementLine& line,
                                           const Tarvex::Data::CUnit* units, bool surfaceVariant, bool mining,
                                           wxWindow* parent)
    : CDlgDisplacementBase(parent, EDisplacementKind::Line, units, surfaceVariant, mining,
                           CDisplacementDialogRules(EDisplacementKind::Line, *units, surfaceVariant, mining).FieldsOf(line)),
      m_record(line)
{
}

CDlgDisplacementGrid::CDlgDisplacementGrid(const Tarvex::Data::CDisplacementGrid& grid,
                                           const Tarvex::Data::CUnit* units, bool surfaceVariant, bool mining,
                                           wxWindow* parent)
    : CDlgDisplacementBase(parent, EDisplacementKind::Grid, units, surfaceVariant, mining,
                           CDisplacementDialogRules(EDisplacementKind::Grid, *units, surfaceVariant, mining).FieldsOf(grid)),
      m_record(grid)
{
}

// The conversion also gets the number of polylines, and their names fill the list. AddChoice
// checks the resulting position against the names once more and selects nothing if it is out of
// range.
CDlgDisplacementPolyline::CDlgDisplacementPolyline(const Tarvex::Data::CDisplacementPolyline& polyline,
                                                   const Tarvex::Data::CUnit* units,
                                                   const std::vector<Tarvex::Data::CPolylinePlus>& polylines,
                                                   bool surfaceVariant, bool mining, wxWindow* parent)
    : CDlgDisplacementBase(parent, EDisplacementKind::Polyline, units, surfaceVariant, mining,
                           CDisplacementDialogRules(EDisplacementKind::Polyline, *units, surfaceVariant, mining)
                               .FieldsOf(polyline, static_cast<int>(polylines.size())),
                           CDisplacementDialogRules::PolylineNames(polylines)),
      m_record(polyline)
{
}

} // namespace Pellar

namespace Tarvex
{

DlgGridSelection::DlgGridSelection(const Tarvex::Data::SinkelGroundelData* model, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Grid Selection")
{
    if (model != nullptr)
    {
        m_entries = Pellar::GridSelectionEntries(*model);
    }
    else
    {
        // Without a model the list still gets one entry, so both queries below work: GetGrid
        // returns -1 and IsAllSelected returns true.
        m_entries.emplace_back("All", -1);
    }
    const int gap = FromDIP(12);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Grid:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap / 2);
    m_list = new wxChoice(this, Pellar::kIdGridSelectionList);
    // The list follows the order of m_entries, so a list position is also an index into it;
    // GetGrid depends on this.
    for (const auto& entry : m_entries)
    {
        m_list->Append(wxString::FromUTF8(entry.first));
    }
    m_list->SetSelection(0);
    row->Add(m_list, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, gap);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);
    // Has to follow SetSizerAndFit, which sets a minimum size of its own and would replace this
    // one. The -1 leaves the height free.
    SetMinSize(FromDIP(wxSize(260, -1)));
    Fit();
}

// Translates the list position into the number stored with that entry. With no selection the
// result is -1, the same as the entry made when there is no model.
int DlgGridSelection::GetGrid() const
{
    const int position = m_list->GetSelection();
    return position >= 0 && position < static_cast<int>(m_entries.size()) ? m_entries[position].second : -1;
}

// Compares positions, not the result of GetGrid, because -1 there can also mean that nothing is
// selected. With three grids the entries run from 0 to 3 and position 3 counts as all.
bool DlgGridSelection::IsAllSelected() const
{
    // "All" follows the listed grids.
    return m_list->GetSelection() == static_cast<int>(m_entries.size()) - 1;
}

} // namespace Tarvex
