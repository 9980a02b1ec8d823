/*
 * Two forms edit rail data through logic objects that the caller owns. The constructors fill the
 * controls from the logic, and on OK TransferDataFromWindow copies the controls back and lets the
 * logic's Check accept or refuse the result. wxWidgets closes the dialog only when that override
 * returns true, so false keeps it open with the user's text in place. Numbers leave through
 * NumberText and come back through ReadNumber, and the two have to agree on the format. The
 * criteria form copies its name and numbers only at OK, while the track form also copies during
 * editing.
 */
#include "groundel/gui/dialogs/RailDialogs.h"

#include "groundel/gui/dialogs/StageDialogs.h"
#include "tvutil/format/NumFormat.h"
#include "support/numbers/UsableNumber.h"
#include "tvwin/core/PromptService.h"


#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>
#include <cmath>

namespace Groundel::Dialogs
{

// ReadNumber compares against this text to recognise an untouched box, so the boxes it reads must
// be filled from here. If the decimal places changed while a dialog was open, untouched boxes
// would look edited and their rounded text would be taken.
wxString NumberText(double value)
{
    return wxString::FromUTF8(Tarvex::DialogNumberText(value, Tarvex::DialogPlaces()));
}

// Every class but Usable gives nothing, so a caller cannot tell plain words from an unusable
// number. ReadNumber classifies the text itself because its message depends on that difference.
std::optional<double> ParseNumber(const wxString& boxText)
{
    double parsed = 0;
    if (Helmid::Util::ClassifyNumberText(boxText.utf8_string(), parsed) != Helmid::Util::ENumberText::Usable)
    {
        return std::nullopt;
    }
    return parsed;
}

// `value` is first the reference for the edited test and then the destination. With two decimal
// places 1.23456 fills the box as "1.23": if the box still says "1.23" the result is true and
// 1.23456 is kept, while "1.24" is parsed and stored as 1.24.
bool ReadNumber(wxTextCtrl* box, double& value)
{
    // A box still showing the value's own text was not edited: keep the value itself, not the
    // rounded text, so OK on an untouched dialog leaves the model as it was.
    if (box->GetValue() == NumberText(value))
    {
        return true;
    }
    // Parsing goes to a local, so refused text never reaches `value`.
    double parsed = 0;
    const auto read = Helmid::Util::ClassifyNumberText(box->GetValue().utf8_string(), parsed);
    if (read != Helmid::Util::ENumberText::Usable)
    {
        // 1e308 or "nan" is a number the calculations cannot take: say so, not "a number".
        Tarvex::TvWin::MessageBox(read == Helmid::Util::ENumberText::Unusable ? Helmid::Util::kUnusableNumberMessage
                                                                             : "Please enter a number.",
                                  Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        box->SetFocus();
        return false;
    }
    value = parsed;
    return true;
}

// ---- rail acceptance criteria

CDlgRailAcceptanceCriteria::CDlgRailAcceptanceCriteria(wxWindow* parent, CRailCriteriaDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Rail Acceptance Criteria"), m_logic(logic)
{
    auto* top = new wxFlexGridSizer(2, FromDIP(6), FromDIP(10));
    top->AddGrowableCol(1);
    top->Add(new wxStaticText(this, wxID_ANY, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, kIdCriteriaRef, wxString::FromUTF8(m_logic.ref)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, kIdCriteriaName, wxString::FromUTF8(m_logic.name), wxDefaultPosition,
                            FromDIP(wxSize(220, -1)));
    top->Add(m_name, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(12));
    // The index into this table is the `type` part of a slot number, so the titles must keep the
    // order of the logic's checks and values.
    const char* groups[] = {"Cant", "Twist (Base 1)", "Twist (Base 2)"};
    for (int type = 0; type < 3; ++type)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, groups[type]);
        auto* grid = new wxFlexGridSizer(4, FromDIP(4), FromDIP(8));
        grid->AddGrowableCol(2);
        for (const bool limit : {false, true})
        {
            // The logic's slots hold the three thresholds first, 0 to 2, and then the three
            // limits, 3 to 5. For the Twist (Base 1) limit, type is 1 and the slot is 1 + 3 = 4.
            const int slot = type + (limit ? 3 : 0);
            const auto i = static_cast<std::size_t>(slot);
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, limit ? "Limit" : "Threshold"), 0,
                      wxALIGN_CENTER_VERTICAL);
            // Ids run by control order: the cant threshold, cant limit, short-base threshold...
            const int offset = type * 2 + (limit ? 1 : 0);
            // That same limit gets the id offset 1 * 2 + 1 = 3, so the two numbers are not
            // interchangeable: arrays go by slot, ids by offset.
            m_checks[i] = new wxChoice(box->GetStaticBox(), kIdCriteriaFirstCheck + offset, wxDefaultPosition,
                                       wxDefaultSize, ChoiceTexts({"Yes", "No"}));
            // The logic stores the list position itself, 0 for "Yes" and 1 for "No", so changing
            // the order of the texts would reverse the meaning of the checks.
            m_checks[i]->SetSelection(m_logic.checks[i]);
            m_checks[i]->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyEnabling(); });
            m_values[i] = new wxTextCtrl(box->GetStaticBox(), kIdCriteriaFirstValue + offset,
                                         NumberText(m_logic.values[i]), wxDefaultPosition, FromDIP(wxSize(90, -1)),
                                         wxTE_RIGHT);
            grid->Add(m_checks[i], 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(m_values[i], 1, wxEXPAND);
            grid->Add(new wxStaticText(box->GetStaticBox(), kIdCriteriaFirstUnit + offset,
                                       wxString::FromUTF8(m_logic.unitLabel)),
                      0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(grid, 1, wxEXPAND | wxALL, FromDIP(6));
        sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    }
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    // Has to follow the loops, because ApplyEnabling dereferences the controls they make.
    // SetSelection sends no event, so without this call the value boxes would all start enabled,
    // whatever the checks say.
    ApplyEnabling();
    BindDialogHelp(*this, 196);
}

// Stores each choice in the logic just before asking whether that slot's value box is live. A rule
// that looked at a later slot would still see its previous position, and would need the copying
// done in a loop of its own.
void CDlgRailAcceptanceCriteria::ApplyEnabling()
{
    for (int s = 0; s < CRailCriteriaDialogLogic::kSlots; ++s)
    {
        const auto i = static_cast<std::size_t>(s);
        // With nothing selected GetSelection gives -1, which becomes 0, "Yes".
        m_logic.checks[i] = std::max(0, m_checks[i]->GetSelection());
        m_values[i]->Enable(m_logic.IsValueEnabled(s));
    }
}

// Reads the boxes in slot order and stops at the first one refused. The name, the checks and the
// numbers read before that stay in the logic, so false does not mean the logic is unchanged.
// Disabled boxes are read too, so text typed before a box was disabled still counts.
bool CDlgRailAcceptanceCriteria::TransferDataFromWindow()
{
    m_logic.name = m_name->GetValue().utf8_string();
    ApplyEnabling();
    for (std::size_t i = 0; i < m_values.size(); ++i)
    {
        if (!ReadNumber(m_values[i], m_logic.values[i]))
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

// ---- rail track

CDlgRailTrackData::CDlgRailTrackData(wxWindow* parent, CRailTrackDialogLogic& logic)
    : wxDialog(parent, wxID_ANY, "Rail Track Data"), m_logic(logic)
{
    auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(10));
    grid->AddGrowableCol(1);
    const wxString unit = wxString::FromUTF8(m_logic.unitLabel);
    // Each call must add exactly three cells, because the grid places its children in order over
    // three columns. Without the spacer the next row's label would slide into the unit column. A
    // unitId of 0 means the row has no unit.
    const auto row = [&](const char* label, wxWindow* control, int unitId) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
        if (unitId != 0)
        {
            grid->Add(new wxStaticText(this, unitId, unit), 0, wxALIGN_CENTER_VERTICAL);
        }
        else
        {
            grid->AddSpacer(0);
        }
    };
    const auto number = [&](int id, double value) {
        return new wxTextCtrl(this, id, NumberText(value), wxDefaultPosition, FromDIP(wxSize(120, -1)), wxTE_RIGHT);
    };
    row("Ref.", new wxStaticText(this, kIdTrackRef, wxString::FromUTF8(m_logic.ref)), 0);
    m_name = new wxTextCtrl(this, kIdTrackName, wxString::FromUTF8(m_logic.name), wxDefaultPosition, FromDIP(wxSize(240, -1)));
    row("Rail Track", m_name, 0);
    m_subName = new wxTextCtrl(this, kIdTrackSubName, wxString::FromUTF8(m_logic.subName));
    row("Sub-Rail Track", m_subName, 0);
    m_polyline = new wxChoice(this, kIdTrackPolyline, wxDefaultPosition, wxDefaultSize, ChoiceTexts(m_logic.PolylineEntries()));
    m_polyline->SetSelection(m_logic.polylinePosition);
    row("Polyline", m_polyline, 0);
    m_length = number(kIdTrackPolylineLength, m_logic.polylineLength);
    row("Polyline Length", m_length, kIdTrackPolylineLengthUnit);
    grid->Add(new wxStaticText(this, wxID_ANY, "Distances along Polyline"), 0, wxALIGN_CENTER_VERTICAL | wxTOP, FromDIP(4));
    // Two empty cells complete the heading's row.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    m_start = number(kIdTrackStart, m_logic.start);
    row("    Start", m_start, kIdTrackStartUnit);
    m_end = number(kIdTrackEnd, m_logic.end);
    row("    End", m_end, kIdTrackEndUnit);
    m_width = number(kIdTrackWidth, m_logic.width);
    row("Track Width", m_width, 31149);
    m_criteria = new wxChoice(this, kIdTrackCriteria, wxDefaultPosition, wxDefaultSize, ChoiceTexts(m_logic.CriteriaEntries()));
    m_criteria->SetSelection(m_logic.criteriaPosition);
    row("Rail Acceptance Criteria", m_criteria, 0);
    m_interval = number(kIdTrackInterval, m_logic.interval);
    row("Assessment Interval", m_interval, 31150);
    m_surface = new wxChoice(this, kIdTrackSurface, wxDefaultPosition, wxDefaultSize,
                             ChoiceTexts(CRailTrackDialogLogic::SurfaceEntries()));
    m_surface->SetSelection(m_logic.surfacePosition);
    row("Surface Type for Tunnels", m_surface, 0);

    // The controls are read first so that ChoosePolyline works on the current entries, and the
    // length it leaves in the logic is shown afterwards. ChangeValue, unlike SetValue, sends no
    // wxEVT_TEXT; with SetValue the text handler below would run ReadControls again from inside
    // this one.
    m_polyline->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        ReadControls();
        m_logic.ChoosePolyline(m_polyline->GetSelection());
        m_length->ChangeValue(NumberText(m_logic.polylineLength));
    });
    // These read every control at once, so a number box holding no number is told while it is
    // typed; typing the track width reads nothing until OK or one of these.
    for (wxTextCtrl* box : {m_name, m_subName, m_length, m_start, m_end, m_interval})
    {
        // Bound after the boxes got their first text, so filling the form starts no read.
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadControls(); });
    }
    for (wxChoice* c : {m_criteria, m_surface})
    {
        c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ReadControls(); });
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    BindDialogHelp(*this, 197);
}

// Runs again and again during editing, which works because ReadNumber leaves the value of an
// untouched box alone. The order is length, start, end, width, interval: if the end is refused,
// length and start are already stored, and width and interval are not looked at.
bool CDlgRailTrackData::ReadControls()
{
    m_logic.name = m_name->GetValue().utf8_string();
    m_logic.subName = m_subName->GetValue().utf8_string();
    // With nothing selected the polyline and the criteria keep the position they had, while the
    // surface falls back to entry 0.
    m_logic.polylinePosition = m_polyline->GetSelection() >= 0 ? m_polyline->GetSelection() : m_logic.polylinePosition;
    m_logic.criteriaPosition = m_criteria->GetSelection() >= 0 ? m_criteria->GetSelection() : m_logic.criteriaPosition;
    m_logic.surfacePosition = std::max(0, m_surface->GetSelection());
    // The polyline length box must hold a number like the others, but the track never takes
    // what is typed there.
    for (auto [box, value] : {std::pair{m_length, &m_logic.polylineLength}, std::pair{m_start, &m_logic.start},
                              std::pair{m_end, &m_logic.end}, std::pair{m_width, &m_logic.width},
                              std::pair{m_interval, &m_logic.interval}})
    {
        if (!ReadNumber(box, *value))
        {
            return false;
        }
    }
    return true;
}

// Reading again matters even after the edit handlers have run, because a newly typed track width
// may not have reached the logic yet, and Check has to judge it with the rest.
bool CDlgRailTrackData::TransferDataFromWindow()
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

} // namespace Groundel::Dialogs
