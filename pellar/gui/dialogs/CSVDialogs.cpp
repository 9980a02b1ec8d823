/*
 * Two modal dialogs, one for CSV import options and one for choosing what a CSV results export
 * contains, each keep a rules object as their state and treat the controls as a view of it. In the
 * export dialog a change of a check box or list runs Refresh, which reads the controls into the
 * rules and then writes values and enabling back. Number boxes show rounded text, so the helpers
 * at the top keep the exact value while that text is untouched. On OK the number texts are checked
 * first, because reading them otherwise falls back silently to the previous value.
 */
#include "pellar/gui/dialogs/CSVDialogs.h"

#include "pellar/core/dialogs/DisplacementDialogRules.h"
#include "tvwin/Help.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/core/table/TableView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fmt/format.h>

using Pellar::WxControlId;

namespace
{

// Six significant digits, so the text can be shorter than the value: 0.12345678 gives "0.123457"
// and 1234567 gives "1.23457e+06". ReadNumber compares against this exact text, so both have to
// use the same format.
wxString CSVNumber(double v)
{
    return wxString::FromUTF8(fmt::format("{:.6g}", v));
}

// `fallback` is the value the box was given: while the box still shows its text, that value is
// kept as it is, not read back rounded to the figures shown.
double ReadNumber(const wxTextCtrl* edit, double fallback)
{
    // With a fallback of 0.12345678 the box shows "0.123457"; if that is still its text,
    // 0.12345678 comes back. Parsing it would return 0.123457 and lose digits each time the dialog
    // is refreshed.
    if (edit && edit->GetValue() == CSVNumber(fallback))
    {
        return fallback;
    }
    double v = 0.0;
    // A null box or a text that does not parse also gives the fallback, without any sign to the
    // caller. Code that must not accept such text calls RefuseNotANumber beforehand.
    return edit && Tarvex::WholeDouble(edit->GetValue().utf8_string(), v) ? v : fallback;
}

constexpr const char* kNotANumber = "Please enter a number.";

// On OK: an enabled edit whose text is not a number is refused (the message, the focus on it)
// rather than read as the value it held before.
bool RefuseNotANumber(std::initializer_list<wxTextCtrl*> edits)
{
    // Stops at the first bad box, so the user gets one message at a time, in the order the caller
    // lists the boxes. Null entries are passed over.
    for (wxTextCtrl* edit : edits)
    {
        double v = 0.0;
        // A disabled box is skipped because the user could not correct it; ReadNumber later falls
        // back to the stored value if its text does not parse.
        if (edit != nullptr && edit->IsEnabled() && !Tarvex::WholeDouble(edit->GetValue().utf8_string(), v))
        {
            Tarvex::TvWin::MessageBox(kNotANumber, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
            edit->SetFocus();
            edit->SelectAll();
            return true;
        }
    }
    return false;
}

} // namespace

// ---- import options

CDlgCSVImport::CDlgCSVImport(const Tarvex::Data::CUnit& units,
                             const Tarvex::Data::SinkelGroundelData::SCSVImportData& data, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "CSV Results Import"), m_rules(units, data)
{
    // The rules object is built in the initialiser list, so its tolerance, unit label and skip
    // flag are ready to fill the controls here.
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_skip = new wxCheckBox(this, WxControlId(Pellar::kIdImportSkip), "Skip duplicate locations with tolerance");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_tolerance = new wxTextCtrl(this, WxControlId(Pellar::kIdImportTolerance), CSVNumber(m_rules.tolerance));
    row->Add(m_tolerance, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, FromDIP(6));
    row->Add(new wxStaticText(this, WxControlId(Pellar::kIdImportUnit), wxString::FromUTF8(m_rules.unitLabel)), 0,
             wxALIGN_CENTER_VERTICAL);
    top->Add(m_skip, 0, wxALL, FromDIP(10));
    top->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, FromDIP(28));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(10));
    SetSizerAndFit(top);
    m_skip->SetValue(m_rules.skip);
    // The flag goes into the rules before Enable runs, since Enable asks the rules, not the check
    // box, whether the tolerance applies.
    m_skip->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_rules.skip = m_skip->GetValue();
        Enable();
    });
    // SetValue on a check box sends no event, so the handler above has not run and the first
    // enabling has to be done by hand.
    Enable();
    CentreOnParent();
}

// Takes no argument and sets only the tolerance box; inside this class it hides
// wxWindow::Enable(bool), which still applies to the controls themselves.
void CDlgCSVImport::Enable()
{
    m_tolerance->Enable(m_rules.ToleranceEnabled());
}

// The standard OK handling of wxDialog calls this and closes the dialog only when it returns true,
// so returning false keeps it open with the bad box focused. The rules are left unchanged in that
// case.
bool CDlgCSVImport::TransferDataFromWindow()
{
    if (RefuseNotANumber({m_tolerance}))
    {
        return false;
    }
    m_rules.skip = m_skip->GetValue();
    // The old tolerance is passed as fallback, so an untouched box keeps its full precision.
    m_rules.tolerance = ReadNumber(m_tolerance, m_rules.tolerance);
    return true;
}

// ---- results export

namespace
{
// These numbers serve both as control ids and, for the check boxes, as keys of m_checks. A check
// box id used in ReadControls or ShowValues must have been created with the check lambda in the
// constructor, because at() throws for a missing key.
enum : int
{
    kGridsLinesPoints = 31701,
    kLoadCentres = 31702,
    kIntermediate = 31703,
    kSkip = 31704,
    kTolerance = 31705,
    kGridList = 31708,
    kResultList = 31710,
    kInterval = 31712,
    kMinimum = 31714,
    kMaximum = 31716,
    kEditContouring = 31718,
    kSpecificCombined = 31721,
    kSpecificUncombined = 31722,
    kSpecificUtilities = 31609,
    kGenericUncombined = 33008,
    kGenericCombined = 33009,
    kGenericUtilities = 33010,
    kBuildingSettings = 33011,
    kUtilitySettings = 33012,
    kStageList = 7026,
    kOmitStage = 7027,
    kKindList = 7029,
};
} // namespace

// The order matters: the rules are set up first, then the controls are created, the lists filled
// and the handlers bound, and ShowValues runs before the dialog is sized. The two callbacks open
// the column settings and may be empty.
CDlgCSVExport::CDlgCSVExport(const Tarvex::Data::SinkelGroundelData* model, int program,
                             const std::set<int>& resultTypes, const std::set<int>& dispKinds,
                             const Tarvex::Data::CUnit& units,
                             const Tarvex::Data::SinkelGroundelData::SCSVExportData& initial,
                             const std::vector<std::string>& stageNames, int helpId, Callback buildingColumns,
                             Callback utilityColumns, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "CSV Results Export"),
      m_rules(model, program, resultTypes, dispKinds, units, initial, stageNames), m_program(program),
      m_helpId(helpId), m_buildingColumns(std::move(buildingColumns)), m_utilityColumns(std::move(utilityColumns))
{
    const int gap = FromDIP(6);
    // Creates a check box, files it in m_checks under its id and makes each click rerun the rules.
    // The inner handler captures only the dialog, so it stays valid after this local lambda is
    // gone.
    auto check = [this](wxWindow* parent, int id, const char* text) {
        auto* box = new wxCheckBox(parent, WxControlId(id), text);
        m_checks[id] = box;
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Refresh(); });
        return box;
    };
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    // Left: displacements and contours.
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* disp = new wxStaticBoxSizer(wxVERTICAL, this, "Displacements");
    // The controls of a group are children of its static box, not of the dialog, so disabling the
    // box also disables everything inside it. ShowValues relies on this for the damage and stage
    // groups.
    wxWindow* dp = disp->GetStaticBox();
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    m_kindLabel = new wxStaticText(dp, wxID_ANY, "Result Type");
    m_kinds = new wxChoice(dp, WxControlId(kKindList));
    kindRow->Add(m_kindLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    kindRow->Add(m_kinds, 1);
    disp->Add(kindRow, 0, wxEXPAND | wxALL, gap);
    disp->Add(check(dp, kGridsLinesPoints, "Grids, lines and points"), 0, wxALL, gap);
    disp->Add(check(dp, kLoadCentres, "Load centres"), 0, wxALL, gap);
    disp->Add(check(dp, kIntermediate, "Intermediate points"), 0, wxALL, gap);
    disp->Add(check(dp, kSkip, "Skip duplicate locations with tolerance"), 0, wxALL, gap);
    auto* tolRow = new wxBoxSizer(wxHORIZONTAL);
    m_tolerance = new wxTextCtrl(dp, WxControlId(kTolerance));
    m_lengthUnit = new wxStaticText(dp, wxID_ANY, wxString());
    tolRow->Add(m_tolerance, 1, wxRIGHT, gap);
    tolRow->Add(m_lengthUnit, 0, wxALIGN_CENTER_VERTICAL);
    disp->Add(tolRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    left->Add(disp, 0, wxEXPAND | wxALL, gap);

    auto* contours = new wxStaticBoxSizer(wxVERTICAL, this, "Contours");
    wxWindow* cp = contours->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, gap, gap);
    grid->AddGrowableCol(1);
    m_grids = new wxChoice(cp, WxControlId(kGridList));
    m_results = new wxChoice(cp, WxControlId(kResultList));
    grid->Add(new wxStaticText(cp, wxID_ANY, "Grid"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_grids, 1, wxEXPAND);
    // The grid has three columns: label, control and unit. The lists have no unit, so an empty
    // cell completes the row; without it the next label would slide into the third column.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(cp, wxID_ANY, "Result"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_results, 1, wxEXPAND);
    grid->AddSpacer(0);
    // Each entry points at the member that receives the new box, so one loop can build the three
    // rows and still leave m_interval, m_minimum and m_maximum set.
    const struct
    {
        const char* label;
        int id;
        wxTextCtrl** edit;
    } values[] = {{"Interval", kInterval, &m_interval},
                  {"Minimum value", kMinimum, &m_minimum},
                  {"Maximum value", kMaximum, &m_maximum}};
    for (const auto& v : values)
    {
        auto* label = new wxStaticText(cp, wxID_ANY, v.label);
        m_contourLabels.push_back(label);
        *v.edit = new wxTextCtrl(cp, WxControlId(v.id));
        // Starts empty with a width of 40 reserved, because the unit text is not set until
        // ShowValues runs.
        auto* unit = new wxStaticText(cp, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(40), -1));
        m_valueUnits.push_back(unit);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(*v.edit, 1, wxEXPAND);
        grid->Add(unit, 0, wxALIGN_CENTER_VERTICAL);
    }
    contours->Add(grid, 0, wxEXPAND | wxALL, gap);
    contours->Add(check(cp, kEditContouring, "Edit contouring values"), 0, wxALL, gap);
    left->Add(contours, 0, wxEXPAND | wxALL, gap);
    columns->Add(left, 1, wxEXPAND);

    // Right: damage results and the stage.
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* buildings = new wxStaticBoxSizer(wxVERTICAL, this, "Building Damage Results");
    wxWindow* bp = buildings->GetStaticBox();
    m_damageBox = bp;
    buildings->Add(new wxStaticText(bp, wxID_ANY, "Specific"), 0, wxLEFT | wxTOP, gap);
    buildings->Add(check(bp, kSpecificUncombined, "Uncombined segments"), 0, wxALL, gap);
    buildings->Add(check(bp, kSpecificCombined, "Combined segments"), 0, wxALL, gap);
    buildings->Add(new wxStaticText(bp, wxID_ANY, "Generic"), 0, wxLEFT | wxTOP, gap);
    buildings->Add(check(bp, kGenericUncombined, "Uncombined segments"), 0, wxALL, gap);
    buildings->Add(check(bp, kGenericCombined, "Combined segments"), 0, wxALL, gap);
    m_buildingSettings = new wxButton(bp, WxControlId(kBuildingSettings), "Settings...");
    buildings->Add(m_buildingSettings, 0, wxALL | wxALIGN_RIGHT, gap);
    right->Add(buildings, 0, wxEXPAND | wxALL, gap);
    auto* utilities = new wxStaticBoxSizer(wxVERTICAL, this, "Utility Damage Results");
    wxWindow* up = utilities->GetStaticBox();
    utilities->Add(check(up, kSpecificUtilities, "Specific"), 0, wxALL, gap);
    auto* genericRow = new wxBoxSizer(wxHORIZONTAL);
    genericRow->Add(check(up, kGenericUtilities, "Generic"), 1, wxALIGN_CENTER_VERTICAL);
    m_utilitySettings = new wxButton(up, WxControlId(kUtilitySettings), "Settings...");
    genericRow->Add(m_utilitySettings, 0);
    utilities->Add(genericRow, 0, wxEXPAND | wxALL, gap);
    right->Add(utilities, 0, wxEXPAND | wxALL, gap);
    auto* stage = new wxStaticBoxSizer(wxVERTICAL, this, "Stage");
    wxWindow* sp = stage->GetStaticBox();
    m_stageBox = sp;
    m_stages = new wxChoice(sp, WxControlId(kStageList));
    stage->Add(m_stages, 0, wxEXPAND | wxALL, gap);
    stage->Add(check(sp, kOmitStage, "Omit stage ref. (for import by Tarvex Sinkel)"), 0, wxALL, gap);
    right->Add(stage, 0, wxEXPAND | wxALL, gap);
    columns->Add(right, 1, wxEXPAND);
    // The right column is hidden, not left out: ReadControls and ShowValues look up its check
    // boxes and lists whatever the program is, so they must exist. ShowValues changes only
    // enabling, never visibility, so the column stays hidden.
    if (m_program == Tarvex::Data::SinkelGroundelData::Sinkel)
    {
        // The sibling product has no damage results: its dialog ends at the contours.
        right->ShowItems(false);
    }

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(10));

    // Entries are added in the order of the rules' own lists, because ReadControls stores the bare
    // list position in the rules. Sorting or filtering them here would make a position refer to
    // another entry.
    for (const auto& item : m_rules.grids)
        m_grids->Append(wxString::FromUTF8(item.text));
    for (const auto& item : m_rules.resultTypes)
        m_results->Append(wxString::FromUTF8(item.text));
    for (const auto& item : m_rules.dispKinds)
        m_kinds->Append(wxString::FromUTF8(item.text));
    for (const auto& name : m_rules.stages)
        m_stages->Append(wxString::FromUTF8(name));
    for (wxChoice* list : {m_grids, m_results, m_kinds, m_stages})
    {
        list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Refresh(); });
    }
    // Calling an empty std::function throws, hence the test; with no callback the button does
    // nothing.
    m_buildingSettings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_buildingColumns)
            m_buildingColumns();
    });
    m_utilitySettings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_utilityColumns)
            m_utilityColumns();
    });
    // The handler does not skip the event, so the dialog's standard OK processing does not run and
    // OnOk alone decides whether to close.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        // A help id of 0 means no topic, and an empty handler is tolerated too. The event is
        // passed on in either case.
        if (m_helpId != 0 && HelpHandler())
            HelpHandler()(m_helpId);
        event.Skip();
    });
    Tarvex::Help::SendHelpOnF1(*this);
    // Set once here because ShowValues never writes the tolerance; what the user types there stays
    // as typed through later refreshes.
    m_tolerance->SetValue(CSVNumber(m_rules.tolerance));
    ShowValues();
    // Sized once the lists hold their entries and the unit labels their texts: fitted before,
    // the dialog kept the width of empty lists and squeezed the check boxes beside them below
    // their own width.
    SetSizerAndFit(top);
    CentreOnParent();
}

// One handler is shared by all export dialogs. It is created on the first call with a default that
// shows context help, and since a reference is returned, a caller replaces it by assigning to the
// result.
std::function<void(int)>& CDlgCSVExport::HelpHandler()
{
    static std::function<void(int)> handler = [](int id) { Tarvex::Help::ShowContextHelp(id); };
    return handler;
}

// Copies the state of the controls into the rules without checking it. A list with nothing
// selected gives wxNOT_FOUND, which is -1, so the rules must cope with that position.
void CDlgCSVExport::ReadControls()
{
    auto checked = [this](int id) { return m_checks.at(id)->GetValue(); };
    m_rules.gridsLinesPoints = checked(kGridsLinesPoints);
    m_rules.loadCentres = checked(kLoadCentres);
    m_rules.intermediate = checked(kIntermediate);
    m_rules.skipDuplicates = checked(kSkip);
    m_rules.editContouring = checked(kEditContouring);
    m_rules.specificUncombined = checked(kSpecificUncombined);
    m_rules.specificCombined = checked(kSpecificCombined);
    m_rules.genericUncombined = checked(kGenericUncombined);
    m_rules.genericCombined = checked(kGenericCombined);
    m_rules.specificUtilities = checked(kSpecificUtilities);
    m_rules.genericUtilities = checked(kGenericUtilities);
    m_rules.omitStage = checked(kOmitStage);
    m_rules.grid = m_grids->GetSelection();
    m_rules.resultType = m_results->GetSelection();
    m_rules.dispKind = m_kinds->GetSelection();
    m_rules.stage = m_stages->GetSelection();
    // The previous value is the fallback, so an untouched box keeps its exact number and a text
    // that does not parse leaves the rules as they were.
    m_rules.interval = ReadNumber(m_interval, m_rules.interval);
    m_rules.minimum = ReadNumber(m_minimum, m_rules.minimum);
    m_rules.maximum = ReadNumber(m_maximum, m_rules.maximum);
    m_rules.tolerance = ReadNumber(m_tolerance, m_rules.tolerance);
}

// Update comes first, so that the values shown are the rules' state after it has run. The controls
// are then set from the rules and from the enabling flags it returned.
void CDlgCSVExport::ShowValues()
{
    const auto e = m_rules.Update();
    const std::pair<int, bool> states[] = {
        {kGridsLinesPoints, m_rules.gridsLinesPoints}, {kLoadCentres, m_rules.loadCentres},
        {kIntermediate, m_rules.intermediate},         {kSkip, m_rules.skipDuplicates},
        {kEditContouring, m_rules.editContouring},     {kSpecificUncombined, m_rules.specificUncombined},
        {kSpecificCombined, m_rules.specificCombined}, {kGenericUncombined, m_rules.genericUncombined},
        {kGenericCombined, m_rules.genericCombined},   {kSpecificUtilities, m_rules.specificUtilities},
        {kGenericUtilities, m_rules.genericUtilities}, {kOmitStage, m_rules.omitStage}};
    // SetValue sends no check box event, so writing the states back does not start another
    // Refresh.
    for (const auto& [id, value] : states)
        m_checks.at(id)->SetValue(value);
    // Grids, lines and points is missing from this table because its box is never disabled here.
    // The box for editing contours follows the same flag as the contour labels, while the three
    // value boxes have a flag of their own.
    const std::pair<int, bool> enabled[] = {
        {kLoadCentres, e.loadCentres},
        {kIntermediate, e.intermediate},
        {kSkip, e.skipDuplicates},
        {kEditContouring, e.contourLabels},
        {kSpecificUncombined, e.specificUncombined},
        {kSpecificCombined, e.specificCombined},
        {kGenericUncombined, e.genericUncombined},
        {kGenericCombined, e.genericCombined},
        {kSpecificUtilities, e.specificUtilities},
        {kGenericUtilities, e.genericUtilities},
        {kOmitStage, e.omitStage}};
    for (const auto& [id, value] : enabled)
        m_checks.at(id)->Enable(value);
    // Disabling the group box overrides the states just set on the check boxes inside it; they
    // take effect again once the group is enabled.
    m_damageBox->Enable(e.damageGroup);
    m_buildingSettings->Enable(e.buildingSettings);
    m_utilitySettings->Enable(e.utilitySettings);
    m_stageBox->Enable(e.stageGroup);
    m_stages->Enable(e.stageGroup && e.stageList);
    m_kinds->Enable(e.dispKindList);
    m_kindLabel->Enable(e.dispKindList);
    m_grids->Enable(e.gridList);
    m_results->Enable(e.resultList);
    m_tolerance->Enable(e.tolerance);
    m_lengthUnit->SetLabel(wxString::FromUTF8(m_rules.LengthUnitLabel()));
    for (wxStaticText* label : m_contourLabels)
        label->Enable(e.contourLabels);
    for (wxStaticText* unit : m_valueUnits)
    {
        unit->SetLabel(wxString::FromUTF8(m_rules.ResultUnitLabel()));
        unit->Enable(e.contourLabels);
    }
    // ChangeValue sends no text event, unlike SetValue. A box whose text did not parse gets the
    // last good value back here, since ReadControls kept that value.
    for (wxTextCtrl* edit : {m_interval, m_minimum, m_maximum})
        edit->Enable(e.contourEdits);
    m_interval->ChangeValue(CSVNumber(m_rules.interval));
    m_minimum->ChangeValue(CSVNumber(m_rules.minimum));
    m_maximum->ChangeValue(CSVNumber(m_rules.maximum));
    // A position of -1 clears the selection. Setting it from code sends no choice event, so this
    // does not call Refresh again.
    m_grids->SetSelection(m_rules.grid);
    m_results->SetSelection(m_rules.resultType);
    m_kinds->SetSelection(m_rules.dispKind);
    m_stages->SetSelection(m_rules.stage);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(e.ok);
}

// Reading must come before showing: in the other order ShowValues would overwrite the user's
// change with the old state of the rules.
void CDlgCSVExport::Refresh()
{
    ReadControls();
    ShowValues();
}

void CDlgCSVExport::OnOk()
{
    // Must run before ReadControls, which would quietly replace a bad text such as "abc" by the
    // old number and let the dialog close.
    if (RefuseNotANumber({m_tolerance, m_interval, m_minimum, m_maximum}))
    {
        return;
    }
    ReadControls();
    std::string message;
    // The rules judge the combination of choices and supply the message; on failure the dialog
    // stays open with the values already stored in the rules.
    if (!m_rules.CheckOK(message))
    {
        Tarvex::TvWin::MessageBox(message, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        m_interval->SetFocus();
        return;
    }
    // The caller can now take the result from GetSelection, which answers from the rules and not
    // from the controls.
    EndModal(wxID_OK);
}
