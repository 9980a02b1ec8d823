/*
 * Runs the preferences dialog and a second dialog built around a settings tree. CDlgPreferences
 * works on its own set of values: Initialise loads them, Prepare builds the controls once and
 * fills them, and TransferDataFromWindow takes the controls back only when all the edits pass
 * their checks. The preferences object changes only when the caller runs StoreData, so the dialog
 * itself never writes to it. CDlgPageSetup gets its tree from a function the caller supplies and
 * applies the tree's settings on OK.
 */
#include "pellar/gui/prefs/DlgPreferences.h"

#include "groundelcal/model/PrefData.h"
#include "pellar/gui/controls/GeoTrCtrl.h"
#include "tvwin/CompanyDialogs.h"
#include "tvwin/Help.h"
#include "tvwin/core/PromptService.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fmt/format.h>

namespace
{
// Gives null when the id is absent or belongs to another type of control. The callers below use
// the result untested, so they rely on Build having made a matching control.
template <class T> T* Child(const wxWindow* parent, int id)
{
    return dynamic_cast<T*>(parent->FindWindow(id));
}

wxString FormatFloat(float value)
{
    // The g format keeps at most six significant digits and drops trailing zeros: 0.0001 shows as
    // 0.0001 and 0.00001 as 1e-05.
    return wxString::FromUTF8(fmt::format("{:g}", value));
}
} // namespace

// No controls are made here; they come when the dialog is initialised, so Initialise can set the
// values first.
CDlgPreferences::CDlgPreferences(bool showSaveAfterAnalysis, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferences"), m_showSaveAfterAnalysis(showSaveAfterAnalysis)
{
    Bind(wxEVT_INIT_DIALOG, &CDlgPreferences::OnInitDialog, this);
    // The help id is read when the key is pressed, so one assigned after construction still
    // counts. Zero means no help.
    Tarvex::Help::BindHelpKey(*this, [this] {
        if (m_helpId != 0)
            Tarvex::Help::ShowContextHelp(static_cast<int>(m_helpId));
    });
}

// With a null pointer the values stay as they are.
void CDlgPreferences::Initialise(const Tarvex::Data::CPrefData* prefs)
{
    if (prefs != nullptr)
    {
        m_values = Pellar::PreferencesValuesOf(*prefs);
    }
}

// Writes the last accepted values, not what the controls hold now; text still in an edit counts
// only once TransferDataFromWindow has taken it.
void CDlgPreferences::StoreData(Tarvex::Data::CPrefData* prefs) const
{
    if (prefs != nullptr)
    {
        Pellar::StorePreferencesValues(m_values, *prefs);
    }
}

// Makes the controls empty and connects their events; TransferDataToWindow fills them afterwards.
// It must run only once, since a second run would add every control again under the same ids.
void CDlgPreferences::Build()
{
    auto* numeric = new wxStaticBoxSizer(wxVERTICAL, this, "Numeric Format");
    // The controls of this group are children of the static box, not of the dialog. Lookups by id
    // still find them, because FindWindow searches all descendants.
    wxWindow* box = numeric->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    auto addRow = [&](const char* label, int id, const char* suffix) {
        grid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, wxSize(60, -1)), 0);
        grid->Add(new wxStaticText(box, wxID_ANY, suffix), 0, wxALIGN_CENTER_VERTICAL);
    };
    addRow("Engineering", PrefIds::kEngSigFig, "significant figures");
    addRow("Decimal", PrefIds::kDecDecPla, "decimal places");
    addRow("Scientific", PrefIds::kSciSigFig, "significant figures");
    numeric->Add(grid, 0, wxALL, 4);
    auto* zeroRow = new wxBoxSizer(wxHORIZONTAL);
    zeroRow->Add(new wxStaticText(box, wxID_ANY, "Smallest value distinguished from &zero"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    zeroRow->Add(new wxTextCtrl(box, PrefIds::kZero, wxEmptyString, wxDefaultPosition, wxSize(80, -1)), 0);
    numeric->Add(zeroRow, 0, wxALL, 4);

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxButton(this, PrefIds::kCompanyInfo, "Company Info..."), 0, wxEXPAND | wxBOTTOM, 6);
    side->Add(new wxButton(this, PrefIds::kPageSetup, "Page Setup..."), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(numeric, 1, wxEXPAND | wxRIGHT, 10);
    top->Add(side, 0);

    auto* backup = new wxBoxSizer(wxHORIZONTAL);
    backup->Add(new wxCheckBox(this, PrefIds::kSave, "&Timed backup every"), 0, wxALIGN_CENTER_VERTICAL);
    backup->Add(new wxTextCtrl(this, PrefIds::kSaveValue, wxEmptyString, wxDefaultPosition, wxSize(50, -1)), 0,
                wxLEFT, 6);
    auto* spin = new wxSpinButton(this, PrefIds::kSaveSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The button's range uses the same limits that TransferDataToWindow tests before setting its
    // position.
    spin->SetRange(Pellar::PreferencesChecks::kMinBackupMinutes, Pellar::PreferencesChecks::kMaxBackupMinutes);
    backup->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    backup->Add(new wxStaticText(this, PrefIds::kMinutes, "minutes"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);

    auto* welcome = new wxBoxSizer(wxHORIZONTAL);
    welcome->Add(new wxCheckBox(this, PrefIds::kWelcome, "Show &welcome screen"), 1);
    welcome->Add(new wxCheckBox(this, PrefIds::kAutoplay, "Auto-play demo videos"), 1, wxLEFT, 20);

    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    steps->Add(new wxStaticText(this, PrefIds::kUndoStepsLabel, "Number of undo steps"), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    steps->Add(new wxTextCtrl(this, PrefIds::kUndoSteps, wxEmptyString, wxDefaultPosition, wxSize(70, -1)), 0,
               wxLEFT, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, PrefIds::kRestoreDefaults, "&Restore Defaults"), 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);

    auto* all = new wxBoxSizer(wxVERTICAL);
    const int gap = wxTOP;
    all->Add(top, 0, wxEXPAND);
    all->Add(backup, 0, gap, 10);
    all->Add(new wxCheckBox(this, PrefIds::kSaveAfterAnalysis, "Save file after analysis"), 0, gap, 6);
    all->Add(welcome, 0, wxEXPAND | gap, 6);
    all->Add(new wxCheckBox(this, PrefIds::kNewInstance, "Open file in a new instance"), 0, gap, 6);
    all->Add(new wxCheckBox(this, PrefIds::kWizard, "&Begin new files using the New Model Wizard"), 0, gap, 6);
    all->Add(new wxCheckBox(this, PrefIds::kJSONDimensions, "Parameter dimensions in JSON files"), 0, gap, 6);
    all->Add(new wxCheckBox(this, PrefIds::kJSONLossless, "Save JSON data in lossless form"), 0, gap, 6);
    all->Add(new wxCheckBox(this, PrefIds::kUndo, "&Enable undo for edits"), 0, gap, 6);
    all->Add(new wxCheckBox(this, PrefIds::kSendLogs, "&Send application performance logs"), 0, gap, 6);
    all->Add(steps, 0, gap, 6);
    all->Add(buttons, 0, wxEXPAND | gap, 12);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(all, 1, wxEXPAND | wxALL, 10);
    SetSizer(outer);

    // Command events travel up from the control, so the dialog can handle them by id.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableInterval(); }, PrefIds::kSave);
    spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        Child<wxTextCtrl>(this, PrefIds::kSaveValue)->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    // Leaving a figures edit, or typing in the undo steps, checks the edits at once, so a bad
    // value is reported where it was typed.
    const auto checkSoon = [this] {
        // The message box of a failed check takes the focus too: no second check then.
        if (m_checking)
        {
            return;
        }
        // The check waits until the current event is finished, because a failed one opens a
        // message box and moves the focus, which must not happen in the middle of a focus change.
        CallAfter([this] {
            // The dialog may have closed, or another check may have begun, between queuing and
            // running.
            if (!IsShown() || m_checking)
            {
                return;
            }
            m_checking = true;
            // The result is not needed: a failure has already been reported, and a success has
            // stored the values in m_values.
            TransferDataFromWindow();
            // The flag is cleared by a further queued call, so focus events raised by the message
            // box and by the return to the faulty edit still find it set.
            CallAfter([this] { m_checking = false; });
        });
    };
    for (int id : {PrefIds::kEngSigFig, PrefIds::kDecDecPla, PrefIds::kSciSigFig})
    {
        FindWindow(id)->Bind(wxEVT_KILL_FOCUS, [checkSoon](wxFocusEvent& event) {
            // The native control needs to see the focus loss too, so the event is passed on.
            event.Skip();
            checkSoon();
        });
    }
    FindWindow(PrefIds::kUndoSteps)->Bind(wxEVT_TEXT, [checkSoon](wxCommandEvent& event) {
        event.Skip();
        checkSoon();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RestoreDefaults(); }, PrefIds::kRestoreDefaults);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Tarvex::CCompanyDialog(this).ShowModal(); }, PrefIds::kCompanyInfo);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Tarvex::CPrintParamsDialog(this).ShowModal(); }, PrefIds::kPageSetup);
    // From here on the transfer functions may look controls up by id.
    m_built = true;
}

void CDlgPreferences::Prepare()
{
    if (!m_built)
    {
        Build();
    }
    // The tick follows from the interval: 15 minutes ticks the box, 0 clears it. It must be set
    // before the transfer below shows it.
    m_values.save = m_values.saveValue > 0;
    TransferDataToWindow();
    if (!m_showSaveAfterAnalysis)
    {
        m_values.saveFileAfterAnalysis = false;
        FindWindow(PrefIds::kSaveAfterAnalysis)->Hide();
    }
    FindWindow(PrefIds::kNewInstance)->Show(m_showNewInstance);
    FindWindow(PrefIds::kWizard)->Show(m_showWizard);
    // Sizing comes after the hiding above, so hidden rows take up no room in the minimum size or
    // the fitted one.
    GetSizer()->SetSizeHints(this);
    Fit();
}

void CDlgPreferences::OnInitDialog(wxInitDialogEvent& event)
{
    Prepare();
    // Prepare has already filled the controls, so the event stops here instead of going on to
    // wxDialog's own handler, which would transfer the data again.
    event.Skip(false);
}

// Copies m_values into every control. Before Build there is nothing to fill, and it reports
// success.
bool CDlgPreferences::TransferDataToWindow()
{
    if (!m_built)
    {
        return true;
    }
    auto setCheck = [this](int id, bool value) { Child<wxCheckBox>(this, id)->SetValue(value); };
    // ChangeValue sends no text event. SetValue would send one, and filling the undo steps would
    // then start a check on a half-filled dialog.
    auto setText = [this](int id, const wxString& text) { Child<wxTextCtrl>(this, id)->ChangeValue(text); };
    setCheck(PrefIds::kWizard, m_values.wizard);
    setCheck(PrefIds::kSave, m_values.save);
    setCheck(PrefIds::kSaveAfterAnalysis, m_values.saveFileAfterAnalysis);
    setCheck(PrefIds::kWelcome, m_values.welcome);
    setText(PrefIds::kSaveValue, wxString::Format("%d", m_values.saveValue));
    // An interval outside the limits, such as 0 for no backup, still shows in the edit but leaves
    // the spin button where it was.
    if (m_values.saveValue >= Pellar::PreferencesChecks::kMinBackupMinutes &&
        m_values.saveValue <= Pellar::PreferencesChecks::kMaxBackupMinutes)
    {
        Child<wxSpinButton>(this, PrefIds::kSaveSpin)->SetValue(m_values.saveValue);
    }
    setText(PrefIds::kEngSigFig, wxString::Format("%d", m_values.engSigFig));
    setText(PrefIds::kDecDecPla, wxString::Format("%d", m_values.decDecPla));
    setText(PrefIds::kSciSigFig, wxString::Format("%d", m_values.sciSigFig));
    setText(PrefIds::kZero, FormatFloat(m_values.zero));
    setCheck(PrefIds::kUndo, m_values.undo);
    setText(PrefIds::kUndoSteps, wxString::Format("%u", m_values.undoSteps));
    setCheck(PrefIds::kNewInstance, m_values.openFileNewInstance);
    setCheck(PrefIds::kJSONLossless, m_values.jsonLossless);
    setCheck(PrefIds::kJSONDimensions, m_values.jsonDimensions);
    setCheck(PrefIds::kSendLogs, m_values.sendLogs);
    setCheck(PrefIds::kAutoplay, m_values.autoplay);
    // Reads the backup tick from its box, so it has to follow the setCheck calls.
    EnableInterval();
    return true;
}

// wx calls this when OK is pressed, and false keeps the dialog open. The early checks queued in
// Build use it too, so it can run many times before the dialog closes.
bool CDlgPreferences::TransferDataFromWindow()
{
    if (!m_built)
    {
        return true;
    }
    auto check = [this](int id) { return Child<wxCheckBox>(this, id)->GetValue(); };
    auto text = [this](int id) { return Child<wxTextCtrl>(this, id)->GetValue().utf8_string(); };
    // Work goes on in a copy. It starts from m_values so that anything without a control is kept,
    // and a failed check leaves m_values untouched.
    Pellar::SPreferencesValues values = m_values;
    values.wizard = check(PrefIds::kWizard);
    values.save = check(PrefIds::kSave);
    values.saveFileAfterAnalysis = check(PrefIds::kSaveAfterAnalysis);
    values.welcome = check(PrefIds::kWelcome);
    values.undo = check(PrefIds::kUndo);
    values.openFileNewInstance = check(PrefIds::kNewInstance);
    values.jsonLossless = check(PrefIds::kJSONLossless);
    values.jsonDimensions = check(PrefIds::kJSONDimensions);
    values.sendLogs = check(PrefIds::kSendLogs);
    values.autoplay = check(PrefIds::kAutoplay);
    // The sequence of these texts must match the order array below, which turns a fault's index
    // back into a control.
    const Pellar::PreferencesChecks::SEditTexts texts{text(PrefIds::kSaveValue), text(PrefIds::kEngSigFig),
                                                      text(PrefIds::kDecDecPla), text(PrefIds::kSciSigFig),
                                                      text(PrefIds::kZero),      text(PrefIds::kUndoSteps)};
    // Exchange sets the numbers in the copy from the texts and returns a fault if one is not
    // acceptable.
    if (const auto fault = Pellar::PreferencesChecks::Exchange(texts, values))
    {
        static const int order[] = {PrefIds::kSaveValue, PrefIds::kEngSigFig, PrefIds::kDecDecPla,
                                    PrefIds::kSciSigFig, PrefIds::kZero,      PrefIds::kUndoSteps};
        Tarvex::TvWin::MessageBox(fault->message, Tarvex::TvWin::kOk | Tarvex::TvWin::kIconWarning);
        // The focus moves after the message box has closed, since the box takes it while open. A
        // fault with edit 2, for instance, leads to kDecDecPla, the third entry.
        if (wxWindow* edit = FindWindow(order[fault->edit]))
        {
            edit->SetFocus();
        }
        return false;
    }
    m_values = values;
    return true;
}

// Changes only the dialog's values and controls; the preferences object keeps its settings until
// StoreData runs.
void CDlgPreferences::RestoreDefaults()
{
    // The boxes the defaults leave alone keep what is ticked now; the edits all take their
    // defaults, so what they hold is not checked first.
    auto check = [this](int id) { return Child<wxCheckBox>(this, id)->GetValue(); };
    m_values.openFileNewInstance = check(PrefIds::kNewInstance);
    m_values.jsonLossless = check(PrefIds::kJSONLossless);
    m_values.jsonDimensions = check(PrefIds::kJSONDimensions);
    m_values.sendLogs = check(PrefIds::kSendLogs);
    m_values.autoplay = check(PrefIds::kAutoplay);
    m_values.RestoreDefaults();
    // This rewrites every control from m_values, so ticks not copied above would be lost.
    TransferDataToWindow();
}

// Disabling the edit keeps its text, and TransferDataFromWindow reads and checks that text even
// while the backup box is clear.
void CDlgPreferences::EnableInterval()
{
    const bool on = Child<wxCheckBox>(this, PrefIds::kSave)->GetValue();
    FindWindow(PrefIds::kSaveValue)->Enable(on);
    FindWindow(PrefIds::kSaveSpin)->Enable(on);
}

// The tree is made by makeTree, which must return a valid control because it is used at once. It
// is created inside the static box, so wx destroys it together with the dialog.
CDlgPageSetup::CDlgPageSetup(wxWindow* parent, CGeoTrCtrl* (*makeTree)(wxWindow* parent, wxWindowID id),
                             const wxString& caption, const wxString& group)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, group);
    m_tree = makeTree(box->GetStaticBox(), PrefIds::kPageSetupTree);
    // The minimum size is set before SetSizerAndFit, which takes it into the dialog's first size;
    // the tree is filled only later, so its contents play no part in that.
    m_tree->SetMinSize(wxSize(380, 360));
    box->Add(m_tree, 1, wxEXPAND | wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(box, 1, wxEXPAND | wxALL, 10);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(all);
    LoadTreeParameters();
    m_tree->SetFocus();
    Bind(wxEVT_BUTTON, &CDlgPageSetup::OnOK, this, wxID_OK);
}

void CDlgPageSetup::LoadTreeParameters()
{
    m_tree->PopulateTree();
    m_tree->InsertItems();
}

void CDlgPageSetup::OnOK(wxCommandEvent& event)
{
    // The settings are applied only on this path; Cancel closes the dialog without calling
    // ApplySettings.
    m_tree->ApplySettings();
    // Passing the event on lets wxDialog's own OK handler run; without it the dialog would stay
    // open.
    event.Skip();
}
