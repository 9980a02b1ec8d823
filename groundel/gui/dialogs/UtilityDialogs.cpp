/*
 * Shows the utility dialogs as wxWidgets windows: specific utility, generic utility, pipe
 * dimension, acceptance criteria and strain options. Apart from the strain options, a constructor
 * fills its controls from the logic or data object it was given, and events and OK carry the
 * controls' contents back into it. OK goes through TransferDataFromWindow, which reads the
 * controls first and then runs the check, so the check sees what is on screen; a false result
 * keeps the dialog open. Reading also happens while the user edits, so the object changes before
 * OK. The strain dialog only yields one flag, which the function at the end passes on to the
 * document.
 */
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/gui/dialogs/UtilityDialogs.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "tvwin/core/PromptService.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>

namespace Groundel::Dialogs
{

namespace
{

// The logic objects hold UTF-8 in std::string while wx controls take wxString. The way back is
// utf8_string(), so non-ASCII names survive the round trip only if both ends keep to UTF-8.
wxString Text(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// Reads a whole-number box; false (after saying so, the focus on the box) when it is not one.
bool ReadUtilityInteger(wxTextCtrl* box, int& value)
{
    std::string text = box->GetValue().utf8_string();
    const auto first = text.find_first_not_of(" \t");
    // Trims blanks and tabs at both ends: " 12 " has its first other character at 1 and its last
    // at 2, so two characters from position 1 are kept. A box of blanks alone becomes empty text,
    // which is refused below.
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // std::from_chars takes a leading minus but no leading plus, so the plus is stepped over here
    // to let "+5" read as 5.
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    int parsed = 0;
    const auto r = std::from_chars(begin, text.data() + text.size(), parsed);
    // Three refusals: nothing typed, no digits or a value too large for int, and text left over
    // after the number. "3.5" parses as 3 but stops at the point, short of the end, so it is
    // refused instead of being cut to 3.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    {
        Tarvex::TvWin::MessageBox("Please enter an integer.", Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        box->SetFocus();
        return false;
    }
    // Stored only after every check has passed, so the caller's number survives a refused text.
    value = parsed;
    return true;
}

// Label, control and unit caption (or nothing) as one row of a three-column grid.
class CUtilityRows
{
public:
    // The parent is the window that the labels and unit captions are created in. For rows inside a
    // static box it must be that box, the same parent the controls were given. The grid has to
    // have three columns, since Add fills three cells a time.
    CUtilityRows(wxWindow* parent, wxFlexGridSizer* grid) : m_parent(parent), m_grid(grid) {}
    // The control must already exist; this only places it. A unitId of 0 means the row has no
    // unit, and a unit text passed with it would not be shown.
    void Add(const wxString& label, wxWindow* control, int unitId = 0, const wxString& unit = wxString())
    {
        m_grid->Add(new wxStaticText(m_parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        m_grid->Add(control, 1, wxEXPAND);
        if (unitId != 0)
        {
            m_grid->Add(new wxStaticText(m_parent, unitId, unit), 0, wxALIGN_CENTER_VERTICAL);
        }
        else
        {
            // The third cell has to be filled even without a unit. Left out, the next row's label
            // would land in the unit column and every later row would shift by one cell.
            m_grid->AddSpacer(0);
        }
    }

private:
    wxWindow* m_parent;
    wxFlexGridSizer* m_grid;
};

// Gaps are 6 between rows and 10 between columns, in units scaled to the window's display. Column
// 1, the controls, takes the extra width when the dialog is wider than needed. The grid belongs to
// nobody until it is added to another sizer, which then deletes it.
wxFlexGridSizer* ThreeColumns(wxWindow& w)
{
    auto* grid = new wxFlexGridSizer(3, w.FromDIP(6), w.FromDIP(10));
    grid->AddGrowableCol(1);
    return grid;
}

wxTextCtrl* NumberBox(wxWindow* parent, int id, double value)
{
    // The height of -1 leaves the choice to the platform; only the width is fixed.
    return new wxTextCtrl(parent, id, NumberText(value), wxDefaultPosition, parent->FromDIP(wxSize(110, -1)),
                          wxTE_RIGHT);
}

// A position outside the entries leaves the list without a selection: with three entries, 3 or -1
// selects nothing. Position then hands back the stored number when the list is read, so opening
// the dialog does not silently replace it with the first entry.
wxChoice* Choice(wxWindow* parent, int id, const std::vector<std::string>& entries, int selection)
{
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, ChoiceTexts(entries));
    if (selection >= 0 && selection < static_cast<int>(entries.size()))
    {
        choice->SetSelection(selection);
    }
    return choice;
}

// A drop list's position, or `kept` while nothing is chosen.
int Position(const wxChoice* choice, int kept)
{
    return choice->GetSelection() >= 0 ? choice->GetSelection() : kept;
}

} // namespace

// ---- specific utility

CDlgUtilityData::CDlgUtilityData(wxWindow* parent, CSpecificUtilityDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Specific Utility Data"), m_logic(logic)
{
    const wxString unit = Text(m_logic.unitLabel);
    auto* grid = ThreeColumns(*this);
    CUtilityRows rows(this, grid);
    rows.Add("Ref.", new wxStaticText(this, kIdUtilityRef, Text(m_logic.ref)));
    m_name = new wxTextCtrl(this, kIdUtilityName, Text(m_logic.name), wxDefaultPosition, FromDIP(wxSize(240, -1)));
    rows.Add("Utility", m_name);
    m_subName = new wxTextCtrl(this, kIdSubUtilityName, Text(m_logic.subName));
    rows.Add("Sub-utility", m_subName);
    m_jointed = Choice(this, kIdUtilityJointed, NoYesEntries(), m_logic.jointed);
    rows.Add("Jointed", m_jointed);
    m_dimension = Choice(this, kIdUtilityDimension, m_logic.DimensionEntries(), m_logic.dimensionPosition);
    rows.Add("Dimension", m_dimension);
    m_criteria = Choice(this, kIdUtilityCriteria, m_logic.CriteriaEntries(), m_logic.criteriaPosition);
    rows.Add("Acceptance Criteria and Factors", m_criteria);

    auto* type = new wxStaticBoxSizer(wxHORIZONTAL, this, "Displacement Data Type");
    // wxRB_GROUP starts the group and the next button joins it by not having the style, so
    // choosing one clears the other. Another radio button created between them would join the
    // group too.
    m_onLine = new wxRadioButton(type->GetStaticBox(), kIdUtilityLineRadio, "Line", wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP);
    m_onPolyline = new wxRadioButton(type->GetStaticBox(), kIdUtilityPolylineRadio, "Polyline");
    (m_logic.dataType == 1 ? m_onPolyline : m_onLine)->SetValue(true);
    type->Add(m_onLine, 0, wxALL, FromDIP(4));
    type->Add(m_onPolyline, 0, wxALL, FromDIP(4));

    auto* lower = ThreeColumns(*this);
    CUtilityRows lowerRows(this, lower);
    m_line = Choice(this, kIdUtilityLine, m_logic.LineEntries(), m_logic.linePosition);
    lowerRows.Add("Displacement Line", m_line);
    m_polyline = Choice(this, kIdUtilityPolyline, m_logic.PolylineEntries(), m_logic.polylinePosition);
    lowerRows.Add("Displacement Polyline", m_polyline);
    m_pipeLength = NumberBox(this, kIdUtilityPipeLength, m_logic.pipeLength);
    lowerRows.Add("Pipe Length", m_pipeLength, 31170, unit);
    m_lineLength = NumberBox(this, kIdUtilityLineLength, m_logic.lineLength);
    // Display only: the length is worked out by the logic when a line or polyline is chosen, and
    // the handlers below write it here.
    m_lineLength->Disable();
    lowerRows.Add("Line Length", m_lineLength, 31143, unit);

    auto* distances = new wxStaticBoxSizer(wxVERTICAL, this, "Distances along Displacement Line/Polyline");
    // The dialog is passed only to scale the gaps. The controls themselves are children of the
    // static box, as wxWidgets expects for windows laid out in a static box sizer.
    auto* distanceGrid = ThreeColumns(*this);
    CUtilityRows distanceRows(distances->GetStaticBox(), distanceGrid);
    m_start = NumberBox(distances->GetStaticBox(), kIdUtilityStart, m_logic.start);
    distanceRows.Add("Start", m_start, 31145, unit);
    m_end = NumberBox(distances->GetStaticBox(), kIdUtilityEnd, m_logic.end);
    distanceRows.Add("End", m_end, 31148, unit);
    distances->Add(distanceGrid, 1, wxEXPAND | wxALL, FromDIP(6));

    auto* segments = new wxStaticBoxSizer(wxHORIZONTAL, this, "Treat polyline segments as continuous");
    // The sizer creates its box without a chosen id, so the id is set afterwards to let the box be
    // found by it.
    segments->GetStaticBox()->SetId(kIdUtilitySegmentsBox);
    m_pullout = Choice(segments->GetStaticBox(), kIdUtilityPullout, NoYesEntries(), m_logic.pullout);
    m_strain = Choice(segments->GetStaticBox(), kIdUtilityStrain, NoYesEntries(), m_logic.strain);
    segments->Add(new wxStaticText(segments->GetStaticBox(), wxID_ANY, "Pullout"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    segments->Add(m_pullout, 0, wxALL, FromDIP(4));
    segments->Add(new wxStaticText(segments->GetStaticBox(), wxID_ANY, "Strain"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    segments->Add(m_strain, 0, wxALL, FromDIP(4));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(type, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(lower, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(distances, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(segments, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    // Fits the window to what the sizers hold and makes that its smallest size, so everything has
    // to be added before this call.
    SetSizerAndFit(sizer);

    // Handlers are bound only after all controls exist, because ApplyEnabling and ReadControls
    // touch nearly all of them. These three lists go through ApplyEnabling, which reads the
    // controls and then refreshes what can be edited.
    for (wxChoice* c : {m_jointed, m_pullout, m_strain})
    {
        c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyEnabling(); });
    }
    for (wxRadioButton* r : {m_onLine, m_onPolyline})
    {
        // Both buttons are bound since the event comes from the one that becomes selected; with
        // only one bound, a switch in the other direction would leave the enabling stale.
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ApplyEnabling(); });
    }
    // The names, the distances and a new dimension or criteria read every control at once, so
    // a distance that is no number is told while it is typed. The pipe length is read at OK
    // and by the other choices.
    for (wxTextCtrl* box : {m_name, m_subName, m_lineLength, m_start, m_end})
    {
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
    }
    for (wxChoice* c : {m_dimension, m_criteria})
    {
        c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ReadControls(); });
    }
    m_line->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The result is ignored on purpose of order: the names and lists are stored before any
        // number is tried, so the new line is followed even if a number box holds bad text.
        ReadControls();
        m_logic.ChooseLine(m_line->GetSelection());
        // ChangeValue sends no text event, unlike SetValue. The length box is bound to
        // ReadControls above, so SetValue would read all the controls a second time and could
        // repeat a message about a bad number.
        m_lineLength->ChangeValue(NumberText(m_logic.lineLength));
    });
    m_polyline->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ReadControls();
        m_logic.ChoosePolyline(m_polyline->GetSelection());
        // Line and polyline share this one length box, so it shows the length for whichever list
        // was used last.
        m_lineLength->ChangeValue(NumberText(m_logic.lineLength));
    });
    // Sets the first enabled state. It also reads the boxes back, so the logic's numbers are from
    // here on those that the displayed texts give.
    ApplyEnabling();
    BindDialogHelp(*this, 117);
}

// Each list falls back on the value already held, so an empty or unselected list leaves its field
// alone. None of this can fail, which lets ReadControls run it before the numbers.
void CDlgUtilityData::ReadChoices()
{
    m_logic.jointed = Position(m_jointed, m_logic.jointed);
    m_logic.dimensionPosition = Position(m_dimension, m_logic.dimensionPosition);
    m_logic.criteriaPosition = Position(m_criteria, m_logic.criteriaPosition);
    m_logic.linePosition = Position(m_line, m_logic.linePosition);
    m_logic.polylinePosition = Position(m_polyline, m_logic.polylinePosition);
    m_logic.pullout = Position(m_pullout, m_logic.pullout);
    m_logic.strain = Position(m_strain, m_logic.strain);
    // Only 1 is polyline and the constructor shows anything else as line, so any other stored
    // number comes back as 0.
    m_logic.dataType = m_onPolyline->GetValue() ? 1 : 0;
}

// Names and choices are stored first, then the pipe length, start and end in that order, stopping
// at the first text that is no number. If start is bad, the names, choices and pipe length are
// already new while end keeps its earlier value. A false result therefore does not mean that
// nothing changed.
bool CDlgUtilityData::ReadControls()
{
    m_logic.name = m_name->GetValue().utf8_string();
    m_logic.subName = m_subName->GetValue().utf8_string();
    ReadChoices();
    // The followed length is shown only; what the box holds is not the record's.
    for (auto [box, value] : {std::pair{m_pipeLength, &m_logic.pipeLength}, std::pair{m_start, &m_logic.start},
                              std::pair{m_end, &m_logic.end}})
    {
        if (!ReadNumber(box, *value))
        {
            return false;
        }
    }
    return true;
}

// Reads first because the logic's answers depend on the current choices. A bad number does not
// stop the enabling, as the choices are stored before the numbers are tried. The polyline list,
// pullout and strain share one condition and switch together.
void CDlgUtilityData::ApplyEnabling()
{
    ReadControls();
    m_pipeLength->Enable(m_logic.IsPipeLengthEnabled());
    m_line->Enable(m_logic.IsLineEnabled());
    for (wxWindow* w : {static_cast<wxWindow*>(m_polyline), static_cast<wxWindow*>(m_pullout),
                        static_cast<wxWindow*>(m_strain)})
    {
        w->Enable(m_logic.IsPolylineEnabled());
    }
}

// wxDialog calls this on OK and closes only if it returns true; Cancel does not come through here.
// The check runs only when all numbers were read, so it does not judge a mix of new and old ones.
bool CDlgUtilityData::TransferDataFromWindow()
{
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

// ---- generic utility

CDlgGenericUtilityData::CDlgGenericUtilityData(wxWindow* parent, CGenericUtilityDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Generic Utility Data"), m_logic(logic)
{
    const wxString unit = Text(m_logic.unitLabel);
    auto* grid = ThreeColumns(*this);
    CUtilityRows rows(this, grid);
    rows.Add("Ref.", new wxStaticText(this, kIdUtilityRef, Text(m_logic.ref)));
    m_name = new wxTextCtrl(this, kIdGenericName, Text(m_logic.name), wxDefaultPosition, FromDIP(wxSize(240, -1)));
    rows.Add("Name", m_name);
    m_jointed = Choice(this, kIdGenericJointed, NoYesEntries(), m_logic.jointed);
    rows.Add("Jointed", m_jointed);
    m_dimension = Choice(this, kIdUtilityDimension, m_logic.DimensionEntries(), m_logic.dimensionPosition);
    rows.Add("Dimension", m_dimension);
    m_criteria = Choice(this, kIdUtilityCriteria, m_logic.CriteriaEntries(), m_logic.criteriaPosition);
    rows.Add("Acceptance Criteria and Factors", m_criteria);
    m_polyline = Choice(this, kIdGenericPolyline, m_logic.PolylineEntries(), m_logic.polylinePosition);
    rows.Add("Polyline", m_polyline);
    m_pipeLength = NumberBox(this, kIdUtilityPipeLength, m_logic.pipeLength);
    rows.Add("Pipe Length", m_pipeLength, 31170, unit);

    auto* transect = new wxStaticBoxSizer(wxVERTICAL, this, "Transect");
    auto* transectGrid = ThreeColumns(*this);
    CUtilityRows transectRows(transect->GetStaticBox(), transectGrid);
    m_interval = NumberBox(transect->GetStaticBox(), kIdGenericInterval, m_logic.interval);
    transectRows.Add("Interval", m_interval, 31623, unit);
    m_length = NumberBox(transect->GetStaticBox(), kIdGenericLength, m_logic.length);
    transectRows.Add("Length", m_length, 31624, unit);
    // A count, so it is shown with %d and read by ReadUtilityInteger, where the boxes made by
    // NumberBox hold doubles.
    m_points = new wxTextCtrl(transect->GetStaticBox(), kIdGenericPoints, wxString::Format("%d", m_logic.points),
                              wxDefaultPosition, FromDIP(wxSize(110, -1)), wxTE_RIGHT);
    transectRows.Add("Number of Displacement Points", m_points);
    transect->Add(transectGrid, 1, wxEXPAND | wxALL, FromDIP(6));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(transect, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    // The name and each list read every control at once; typing in a number box reads nothing
    // until OK or one of those.
    for (wxChoice* c : {m_jointed, m_dimension, m_criteria, m_polyline})
    {
        c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            // The read may stop at a bad number, but the lists are stored by then, so the enabling
            // on the next line still follows the new choice.
            ReadControls();
            m_pipeLength->Enable(m_logic.IsPipeLengthEnabled());
        });
    }
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
    // The first state comes straight from the logic, without reading the controls, so opening this
    // dialog cannot raise a message about a number.
    m_pipeLength->Enable(m_logic.IsPipeLengthEnabled());
    BindDialogHelp(*this, 118);
}

void CDlgGenericUtilityData::ReadChoices()
{
    m_logic.jointed = Position(m_jointed, m_logic.jointed);
    m_logic.dimensionPosition = Position(m_dimension, m_logic.dimensionPosition);
    m_logic.criteriaPosition = Position(m_criteria, m_logic.criteriaPosition);
    m_logic.polylinePosition = Position(m_polyline, m_logic.polylinePosition);
}

// The point count comes last, after pipe length, interval and length, so the user is told of one
// bad box at a time. What was read before the failing box stays stored.
bool CDlgGenericUtilityData::ReadControls()
{
    m_logic.name = m_name->GetValue().utf8_string();
    ReadChoices();
    for (auto [box, value] : {std::pair{m_pipeLength, &m_logic.pipeLength}, std::pair{m_interval, &m_logic.interval},
                              std::pair{m_length, &m_logic.length}})
    {
        if (!ReadNumber(box, *value))
        {
            return false;
        }
    }
    return ReadUtilityInteger(m_points, m_logic.points);
}

// Same order as in the specific utility dialog: read everything, then check, and stay open if
// either fails.
bool CDlgGenericUtilityData::TransferDataFromWindow()
{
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

// ---- utility dimension

CDlgUtilityDimension::CDlgUtilityDimension(wxWindow* parent, SUtilityDimensionDialogData& data)
    : wxDialog(parent, wxID_ANY, "Utility Dimension"), m_data(data)
{
    const wxString unit = Text(m_data.unitLabel);
    auto* grid = ThreeColumns(*this);
    CUtilityRows rows(this, grid);
    rows.Add("Ref.", new wxStaticText(this, kIdDimensionRef, Text(m_data.ref)));
    m_name = new wxTextCtrl(this, kIdDimensionName, Text(m_data.name), wxDefaultPosition, FromDIP(wxSize(240, -1)));
    rows.Add("Name", m_name);
    m_internal = NumberBox(this, kIdDimensionInternal, m_data.internalDiameter);
    rows.Add("Internal diameter", m_internal, 31105, unit);
    m_wall = NumberBox(this, kIdDimensionWall, m_data.wallThickness);
    rows.Add("Thickness", m_wall, 31106, unit);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    // Every change of text reads the three boxes, so a value that is no number is told while
    // it is typed; the members keep what was read before it.
    for (wxTextCtrl* box : {m_name, m_internal, m_wall})
    {
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_data.name = m_name->GetValue().utf8_string();
            // The wall is read only if the internal diameter was fine, so one keystroke gives at
            // most one message. The name is stored in either case.
            if (ReadNumber(m_internal, m_data.internalDiameter))
            {
                ReadNumber(m_wall, m_data.wallThickness);
            }
        });
    }
    BindDialogHelp(*this, 96);
}

bool CDlgUtilityDimension::TransferDataFromWindow()
{
    // Works on a copy so that a failed read or a refused check at OK leaves m_data untouched.
    // Without it, a good diameter followed by a bad thickness would be half stored.
    SUtilityDimensionDialogData d = m_data;
    d.name = m_name->GetValue().utf8_string();
    // The || stops at the first failure, so the thickness box is not read, nor reported, while the
    // diameter is bad.
    if (!ReadNumber(m_internal, d.internalDiameter) || !ReadNumber(m_wall, d.wallThickness))
    {
        return false;
    }
    if (const auto failure = CheckUtilityDimension(d))
    {
        ShowCheckFailure(*this, *failure, Tarvex::TvWin::kOk);
        return false;
    }
    // Committed in one step, after both the read and the check have passed.
    m_data = d;
    return true;
}

// ---- acceptance criteria

CDlgAccCriteriaParametersData::CDlgAccCriteriaParametersData(wxWindow* parent, CAccCriteriaDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Acceptance Criteria and Parameters Data"), m_logic(logic)
{
    auto* top = new wxFlexGridSizer(2, FromDIP(6), FromDIP(10));
    top->AddGrowableCol(1);
    top->Add(new wxStaticText(this, wxID_ANY, "Acceptance Criteria and Factors"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, kIdAccCriteriaRef, Text(m_logic.ref)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, kIdAccCriteriaName, Text(m_logic.name), wxDefaultPosition, FromDIP(wxSize(300, -1)));
    top->Add(m_name, 1, wxEXPAND);

    auto* criteria = new wxStaticBoxSizer(wxHORIZONTAL, this, "Acceptance Criteria");
    // Captions by group and row; both tables are indexed by the same g below, so they must stay in
    // the same order.
    const char* groups[] = {"Pullout", "Rotation", "Allowable Strain", "Radius of Curvature"};
    const char* rowsOf[][2] = {{"Threshold", "Limit"}, {"Threshold", "Limit"}, {"Tension", "Compression"},
                               {"Threshold", "Limit"}};
    for (int g = 0; g < 4; ++g)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, criteria->GetStaticBox(), groups[g]);
        wxWindow* boxWindow = box->GetStaticBox();
        // Four columns: caption, yes/no list, value and unit.
        auto* grid = new wxFlexGridSizer(4, FromDIP(4), FromDIP(6));
        for (int r = 0; r < 2; ++r)
        {
            // Two criteria per group, numbered 0 to 7 across the form: Compression under Allowable
            // Strain is g = 2, r = 1, so criterion 5. The same number indexes the lists, values,
            // ids and logic arrays, so reordering the groups here alone would tie captions to the
            // wrong criteria.
            const int c = 2 * g + r;
            const auto i = static_cast<std::size_t>(c);
            m_checks[i] = Choice(boxWindow, kIdCriterionChecks[i], NoYesEntries(), m_logic.checks[i]);
            m_checks[i]->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyEnabling(); });
            m_values[i] = new wxTextCtrl(boxWindow, kIdCriterionValues[i], NumberText(m_logic.values[i]),
                                         wxDefaultPosition, FromDIP(wxSize(80, -1)), wxTE_RIGHT);
            grid->Add(new wxStaticText(boxWindow, wxID_ANY, rowsOf[g][r]), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(m_checks[i], 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(m_values[i], 0, wxALIGN_CENTER_VERTICAL);
            // An id of 0 marks a criterion without a unit caption; the spacer in the other branch
            // keeps its row at four cells.
            if (kIdCriterionUnits[i] != 0)
            {
                grid->Add(new wxStaticText(boxWindow, kIdCriterionUnits[i], Text(m_logic.UnitLabel(c))), 0,
                          wxALIGN_CENTER_VERTICAL);
            }
            else
            {
                grid->AddSpacer(0);
            }
        }
        box->Add(grid, 0, wxALL, FromDIP(4));
        criteria->Add(box, 0, wxEXPAND | wxALL, FromDIP(4));
    }

    auto* factors = new wxStaticBoxSizer(wxHORIZONTAL, this, "Factors");
    // The group captions end with a blank, as the form has always had them.
    const struct
    {
        const char* group;
        std::vector<std::pair<const char*, int>> boxes; // caption, factor
    } factorGroups[] = {{"Pullout ", {{"Axial", 0}, {"Flexural", 1}}},
                        {"Rotation", {{"", 2}}},
                        {"Axial Strain ", {{"Tension", 3}, {"Compression", 4}}},
                        {"Flexural Strain ", {{"Tension", 5}, {"Compression", 6}}}};
    // The number beside each caption is the index into the logic's factors and the ids, so a box
    // stays tied to its factor wherever its group is placed. The numbers 0 to 6 each occur once; a
    // skipped one would leave an m_factors entry without a box for OK to read.
    for (const auto& g : factorGroups)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, factors->GetStaticBox(), g.group);
        wxWindow* boxWindow = box->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(6));
        for (const auto& [caption, f] : g.boxes)
        {
            const auto i = static_cast<std::size_t>(f);
            m_factors[i] = new wxTextCtrl(boxWindow, kIdFactors[i], NumberText(m_logic.factors[i]), wxDefaultPosition,
                                          FromDIP(wxSize(70, -1)), wxTE_RIGHT);
            // Added even for the empty caption under Rotation, since the label has to take the
            // first of the two cells for the box to stand in the second.
            grid->Add(new wxStaticText(boxWindow, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(m_factors[i], 0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(grid, 0, wxALL, FromDIP(4));
        factors->Add(box, 0, wxEXPAND | wxALL, FromDIP(4));
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(criteria, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(factors, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    // Comes after the loops because it visits each list and value box by index and needs them all
    // created.
    ApplyEnabling();
    BindDialogHelp(*this, 97);
}

// Stores each list's position before asking whether its value can be edited, since the answer may
// depend on it. No number is read here, so changing a list raises no message about a half-typed
// value.
void CDlgAccCriteriaParametersData::ApplyEnabling()
{
    for (int c = 0; c < kCriteria; ++c)
    {
        const auto i = static_cast<std::size_t>(c);
        m_logic.checks[i] = Position(m_checks[i], m_logic.checks[i]);
        m_values[i]->Enable(m_logic.IsValueEnabled(c));
    }
}

bool CDlgAccCriteriaParametersData::TransferDataFromWindow()
{
    m_logic.name = m_name->GetValue().utf8_string();
    ApplyEnabling();
    // Disabled boxes are read too, so a bad text left in a value that was then switched off still
    // stops OK. Reading goes straight into the logic: a failure at criterion 3 leaves 0 to 2
    // already updated.
    for (std::size_t i = 0; i < m_values.size(); ++i)
    {
        if (!ReadNumber(m_values[i], m_logic.values[i]))
        {
            return false;
        }
    }
    // Factors follow the criteria, so a bad criterion is reported before a bad factor. The check
    // comes only after both loops.
    for (std::size_t i = 0; i < m_factors.size(); ++i)
    {
        if (!ReadNumber(m_factors[i], m_logic.factors[i]))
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

// ---- strain options

CDlgUtilityStrainCalcOptions::CDlgUtilityStrainCalcOptions(wxWindow* parent, bool neglect)
    : wxDialog(parent, wxID_ANY, "Strain Calculation Options")
{
    // This dialog keeps its answer in the check box alone and needs no transfer step; the caller
    // asks Neglect() after the dialog has closed.
    m_neglect = new wxCheckBox(this, kIdNeglectAxial, "Neglect beneficial contribution of axial strains");
    m_neglect->SetValue(neglect);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_neglect, 0, wxALL, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    BindDialogHelp(*this, 159);
}

// Reads the check box itself, so it has to be called while the dialog object still exists.
bool CDlgUtilityStrainCalcOptions::Neglect() const
{
    return m_neglect->GetValue();
}

} // namespace Groundel::Dialogs

// Hands the work to EditUtilityStrainOptions through three callbacks: one asks the user, one
// prepares the document for the change and may refuse it, and one announces the change. This keeps
// windows and document calls out of the editing function. Does nothing without a document.
void OnUtilityStrainCalcOptions(CGroundelDoc* doc, wxWindow* parent)
{
    using namespace Groundel::Dialogs;
    if (!doc)
    {
        return;
    }
    EditUtilityStrainOptions(
        doc->Data(), doc->AnalysisRunning(),
        [parent](bool neglect) -> std::optional<bool> {
            CDlgUtilityStrainCalcOptions dialog(parent, neglect);
            // Cancel gives an empty optional, which differs from false: false is a real answer,
            // the box left unticked. The flag is copied out before the dialog on the stack is
            // destroyed.
            return dialog.ShowModal() == wxID_OK ? std::optional(dialog.Neglect()) : std::nullopt;
        },
        [doc] {
            // Said yes to, the option is stored next: its undo step holds it as it was.
            if (!doc->ConfirmResultsInvalidation(true))
            {
                // Refusing returns before the undo step is logged, so a declined change leaves no
                // empty step behind.
                return false;
            }
            Groundel::Tables::CInputPartsBefore(doc->Data(), GroundelData::PART_SPECIFICATION).Log(doc->UndoManager());
            return true;
        },
        [doc] {
            // Marks the document as modified before the hint goes out, so whatever reacts to the
            // hint finds it already marked.
            doc->Modify(true);
            doc->SendHint(Groundel::kHintAll);
        });
}
