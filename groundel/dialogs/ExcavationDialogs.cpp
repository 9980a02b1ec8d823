/*
 * Lets the user edit the circular excavations on a working list, with the shown values held in
 * members in the user's units. Loading copies the current excavation into those members and then
 * into the controls; reading, checking and writing take the values back the same way, so a read
 * has to come before a check or a write. Moving to another excavation with unsaved edits asks
 * whether to save, and a yes stores the whole list in the document at once, so Cancel does not
 * undo it. OK only updates the working list, and the function that opened the dialog stores it.
 */
#include "groundel/dialogs/ExcavationDialogs.h"

#include "groundel/app/GroundelApp.h"
#include "groundel/app/GroundelDoc.h"
#include "groundel/app/MainFrame.h"
#include "groundel/app/core/DocumentFiles.h"
#include "groundel/dialogs/RailDialogs.h"
#include "groundel/dialogs/StageDialogs.h"
#include "groundel/tables/DialogFactory.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/units/Unit.h"
#include "tvwin/PromptService.h"

#include <fmt/printf.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Groundel::Dialogs
{

namespace
{

using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;
namespace TvWin = Tarvex::TvWin;

// Serves both as the title of the name prompt and as the name it suggests.
constexpr const char* kTitleNew = "New Excavation";
constexpr const char* kPromptName = "Excavation Name";
// Identifies this kind of excavation to the input and output explorers, to the stage reference
// check and in the hint sent on OK.
constexpr int kModuleCircular = 15;

// Lists the curve names for one direction. The model counts curves from 1 but the result counts
// from 0, so curve 1 is at position 0. Excavations store that position: a stored 2 means the
// model's curve 3.
std::vector<std::string> CurveNames(const GroundelData& model, Tarvex::GeoGlobal::EDirection d)
{
    std::vector<std::string> names;
    for (int i = 1; i <= model.NumGMCurves(d); ++i)
    {
        names.push_back(model.GetGMCurve(d, i).GetName());
    }
    return names;
}

// The explorers live in the main frame; a dialog shown without one refreshes nothing.
void RefreshExplorers(CGroundelDoc& doc, int input, int output)
{
    if (CMainFrame* frame = wxGetApp().MainFrame())
    {
        // Zero stands for no refresh of that explorer, so a caller can update just one of the two.
        if (input != 0)
        {
            frame->RefreshInputExplorer(doc, input);
        }
        if (output != 0)
        {
            frame->RefreshOutputExplorer(doc, output);
        }
    }
}

} // namespace

// Builds the controls, binds their events, then fills the working list and loads the current
// excavation. Loading comes last because it writes to nearly every control and needs the list in
// place. In single mode the user can edit the values and the name but cannot add, copy, delete or
// switch.
CDlgCircularExcavations::CDlgCircularExcavations(wxWindow* parent, CGroundelDoc& doc,
                                                 const CCircularExcavation& excavation, int n, bool single)
    : wxDialog(parent, wxID_ANY, "Circular Excavations"), m_doc(doc), m_single(single)
{
    const auto& units = doc.Files().m_units;
    const GroundelData& model = doc.Data();
    // Model values are multiplied by this factor for display and divided by it when written back.
    // With a factor of 1000, a diameter of 2.5 is shown as 2500 and stored as 2.5 again.
    m_factor = units.Conversion(Tarvex::dimLength);
    const wxString unit = wxString::FromUTF8(units.Label(Tarvex::dimLength, false, false));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxFlexGridSizer(4, FromDIP(6), FromDIP(8));
    // Columns count from 0, so the name list, the fourth cell, takes the spare width.
    head->AddGrowableCol(3);
    head->Add(new wxStaticText(this, wxID_ANY, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
    // The text is a placeholder until LoadCurrentExcavation sets the number or N/A.
    m_ref = new wxStaticText(this, kIdCircRef, "<ref>", wxDefaultPosition, FromDIP(wxSize(36, -1)));
    head->Add(m_ref, 0, wxALIGN_CENTER_VERTICAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_names = new wxChoice(this, kIdCircNames, wxDefaultPosition, FromDIP(wxSize(360, -1)));
    head->Add(m_names, 1, wxEXPAND);
    sizer->Add(head, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_new = new wxButton(this, kIdCircNew, "&New");
    m_copy = new wxButton(this, kIdCircCopy, "&Copy");
    m_delete = new wxButton(this, kIdCircDelete, "&Delete");
    m_rename = new wxButton(this, kIdCircRename, "&Rename");
    for (auto* b : {m_new, m_copy, m_delete, m_rename})
    {
        buttons->Add(b, 0, wxLEFT, FromDIP(6));
    }
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxTOP, FromDIP(12));

    sizer->Add(new wxStaticText(this, wxID_ANY, "Vertical ground movement curve:"), 0, wxLEFT | wxRIGHT | wxTOP,
               FromDIP(12));
    // The curve choices are filled only here, so their positions match the stored curve indexes as
    // long as the model's curves stay the same while the dialog is open.
    m_verticalList = new wxChoice(this, kIdCircVertical, wxDefaultPosition, wxDefaultSize,
                                  ChoiceTexts(CurveNames(model, VERTICAL)));
    sizer->Add(m_verticalList, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    sizer->Add(new wxStaticText(this, wxID_ANY, "Horizontal ground movement curve:"), 0, wxLEFT | wxRIGHT | wxTOP,
               FromDIP(12));
    m_horizontalList = new wxChoice(this, kIdCircHorizontal, wxDefaultPosition, wxDefaultSize,
                                    ChoiceTexts(CurveNames(model, HORIZONTAL)));
    sizer->Add(m_horizontalList, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    // Six columns hold two groups of label, field and unit side by side.
    auto* values = new wxFlexGridSizer(6, FromDIP(6), FromDIP(8));
    auto edit = [this](int id) {
        return new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(90, -1)), wxTE_RIGHT);
    };
    auto addRow = [&](wxWindow* leftLabel, wxWindow* left, bool leftUnit, const char* rightLabel, wxTextCtrl* right) {
        values->Add(leftLabel, 0, wxALIGN_CENTER_VERTICAL);
        values->Add(left, 0, wxALIGN_CENTER_VERTICAL);
        // A row without a left unit still adds an empty text, because the grid places items by
        // count and a missing cell would shift everything after it.
        values->Add(leftUnit ? new wxStaticText(this, wxID_ANY, unit) : new wxStaticText(this, wxID_ANY, ""), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(24));
        values->Add(new wxStaticText(this, wxID_ANY, rightLabel), 0, wxALIGN_CENTER_VERTICAL);
        values->Add(right, 0, wxALIGN_CENTER_VERTICAL);
        values->Add(new wxStaticText(this, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
    };
    // The order of these two texts must follow the values of EContribution, since WriteCurrent
    // casts the selected position straight to that type. The fields are created down the left
    // column and then down the right one, which is the order the Tab key follows, although they
    // are laid out row by row.
    m_contributionList = new wxChoice(this, kIdCircContribution, wxDefaultPosition, FromDIP(wxSize(90, -1)),
                                      ChoiceTexts({ServeString(CExcavation::CONTRIBUTION_STRING_IDS[0]),
                                                   ServeString(CExcavation::CONTRIBUTION_STRING_IDS[1])}));
    m_surfaceEdit = edit(kIdCircSurfaceLevel);
    m_baseEdit = edit(kIdCircBaseLevel);
    m_diameterEdit = edit(kIdCircDiameter);
    m_xEdit = edit(kIdCircCentreX);
    m_yEdit = edit(kIdCircCentreY);
    addRow(new wxStaticText(this, wxID_ANY, "Contribution:"), m_contributionList, false, "Diameter:", m_diameterEdit);
    addRow(new wxStaticText(this, wxID_ANY, "Surface level:"), m_surfaceEdit, true, "Centre (x):", m_xEdit);
    addRow(new wxStaticText(this, wxID_ANY, "Base level:"), m_baseEdit, true, "Centre (y):", m_yEdit);
    sizer->Add(values, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    auto* level = new wxBoxSizer(wxHORIZONTAL);
    m_applyCheck = new wxCheckBox(this, kIdCircApplyToLevel,
                                  "If surface movement curves are selected apply them between surface and ");
    m_levelEdit = edit(kIdCircSurfaceCurveLevel);
    level->Add(m_applyCheck, 0, wxALIGN_CENTER_VERTICAL);
    level->Add(m_levelEdit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    level->Add(new wxStaticText(this, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    sizer->Add(level, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(sizer);

    m_new->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); });
    m_names->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelectExcavation(e.GetSelection()); });
    m_verticalList->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCurveChosen(VERTICAL, e.GetSelection()); });
    m_horizontalList->Bind(wxEVT_CHOICE,
                           [this](wxCommandEvent& e) { OnCurveChosen(HORIZONTAL, e.GetSelection()); });
    // Typing only marks the excavation as changed. The text is not parsed until ReadControls runs,
    // so a half-typed number raises no message. The flag m_filling keeps the dialog's own filling
    // from counting as an edit.
    for (auto* box : {m_surfaceEdit, m_baseEdit, m_diameterEdit, m_xEdit, m_yEdit, m_levelEdit})
    {
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!m_filling)
            {
                m_list.changed = true;
                UpdateControls();
            }
        });
    }
    // No m_filling test is needed here, because setting a choice or a check box from code sends no
    // event. A choice without a selection gives -1, which is taken as 0.
    auto fieldChanged = [this](wxCommandEvent&) {
        m_contribution = std::max(0, m_contributionList->GetSelection());
        m_applyToLevel = m_applyCheck->GetValue();
        m_list.changed = true;
        UpdateControls();
    };
    m_contributionList->Bind(wxEVT_CHOICE, fieldChanged);
    m_applyCheck->Bind(wxEVT_CHECKBOX, fieldChanged);
    BindDialogHelp(*this, 29);

    m_list.Init(model.GetCircularExcavations(), &excavation, n, single);
    m_names->Set(ChoiceTexts(m_list.Names()));
    LoadCurrentExcavation();
}

// Copies the current excavation into the members, converted to the user's units, and refreshes all
// the controls. It has to run after each change of the current excavation, or the next read and
// write would put the old values into the new one.
void CDlgCircularExcavations::LoadCurrentExcavation()
{
    const GroundelData& model = m_doc.Data();
    if (m_list.Empty())
    {
        m_vertical = m_horizontal = 0;
        m_surface = 0;
        m_contribution = 0;
    }
    else if (m_list.HasCurrent())
    {
        const auto& e = m_list.Current();
        m_vertical = e.GetGMCurve(VERTICAL);
        m_horizontal = e.GetGMCurve(HORIZONTAL);
        m_surface = e.GetSurfaceLevel() * m_factor;
        m_base = e.GetBaseLevel() * m_factor;
        m_diameter = e.GetDiameter() * m_factor;
        m_x = e.GetCentre().x * m_factor;
        m_y = e.GetCentre().y * m_factor;
        m_contribution = e.GetContribution();
        m_applyToLevel = e.GetAllowGMCalcnToLevel();
        m_level = e.GetAllowGMCalcnToLevelValue() * m_factor;
        // Old files may name curves that have since been deleted.
        if (m_vertical < 0 || m_vertical >= model.NumGMCurves(VERTICAL))
        {
            m_vertical = 0;
            TvWin::MessageBox(kVerticalCurveDeleted, TvWin::kOk);
        }
        if (m_horizontal < 0 || m_horizontal >= model.NumGMCurves(HORIZONTAL))
        {
            m_horizontal = 0;
            TvWin::MessageBox(kHorizontalCurveDeleted, TvWin::kOk);
        }
    }
    m_list.Loaded();
    // The reference counts from 1, so the first excavation, at index 0, is shown as 1.
    m_ref->SetLabel(m_list.Empty() ? wxString("N/A") : wxString::FromUTF8(fmt::sprintf("%i", m_list.current + 1)));
    FillControls();
    UpdateControls();
}

// Writes the members to the controls, which also discards any text that was never read into them.
// Callers use it to put the old state back after a refused or cancelled change.
void CDlgCircularExcavations::FillControls()
{
    m_filling = true;
    m_names->SetSelection(m_list.HasCurrent() ? m_list.current : wxNOT_FOUND);
    // With no curves in the list, index 0 is out of range and nothing is selected; ReadControls
    // turns that back into 0.
    m_verticalList->SetSelection(m_vertical < static_cast<int>(m_verticalList->GetCount()) ? m_vertical : wxNOT_FOUND);
    m_horizontalList->SetSelection(m_horizontal < static_cast<int>(m_horizontalList->GetCount()) ? m_horizontal
                                                                                                 : wxNOT_FOUND);
    m_contributionList->SetSelection(m_contribution);
    m_surfaceEdit->ChangeValue(NumberText(m_surface));
    m_baseEdit->ChangeValue(NumberText(m_base));
    m_diameterEdit->ChangeValue(NumberText(m_diameter));
    m_xEdit->ChangeValue(NumberText(m_x));
    m_yEdit->ChangeValue(NumberText(m_y));
    m_levelEdit->ChangeValue(NumberText(m_level));
    m_applyCheck->SetValue(m_applyToLevel);
    m_filling = false;
}

// Reads the choices first and then the numbers, stopping at the first one that fails. Members read
// before that point already hold their new values, so a false result does not mean that nothing
// changed.
bool CDlgCircularExcavations::ReadControls()
{
    m_contribution = std::max(0, m_contributionList->GetSelection());
    m_applyToLevel = m_applyCheck->GetValue();
    m_vertical = std::max(0, m_verticalList->GetSelection());
    m_horizontal = std::max(0, m_horizontalList->GetSelection());
    return ReadNumber(m_surfaceEdit, m_surface) && ReadNumber(m_baseEdit, m_base) &&
           ReadNumber(m_diameterEdit, m_diameter) && ReadNumber(m_xEdit, m_x) && ReadNumber(m_yEdit, m_y) &&
           ReadNumber(m_levelEdit, m_level);
}

// Enables the controls according to the list, the mode and the chosen curves. It changes no
// values, so it can be called after any edit.
void CDlgCircularExcavations::UpdateControls()
{
    const bool empty = m_list.Empty();
    m_delete->Enable(!empty && !m_single);
    m_copy->Enable(!empty && !m_single);
    m_new->Enable(!m_single);
    m_names->Enable(!empty && !m_single);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_rename, m_verticalList, m_horizontalList, m_contributionList,
                                                       m_surfaceEdit, m_baseEdit, m_diameterEdit, m_xEdit, m_yEdit})
    {
        w->Enable(!empty);
    }
    // The curve test needs an excavation, so a copy takes the curves now shown and the working
    // list stays untouched. An empty list uses a default excavation.
    CCircularExcavation probe = m_list.HasCurrent() ? m_list.Current() : CCircularExcavation();
    probe.SetGMCurve(VERTICAL, m_vertical);
    probe.SetGMCurve(HORIZONTAL, m_horizontal);
    const bool surfaceOnly = m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(probe);
    m_applyCheck->Enable(surfaceOnly);
    // The level can be typed only when the chosen curves call for it and the box is ticked.
    m_levelEdit->Enable(surfaceOnly && m_applyCheck->GetValue());
}

// Checks the members, not the controls, so ReadControls has to succeed first. All failures are
// shown one after another, and any of them makes the result false. Without a current excavation
// there is nothing to check.
bool CDlgCircularExcavations::CheckValues()
{
    if (!m_list.HasCurrent())
    {
        return true;
    }
    // The curves come from the members so that the check sees the choice on screen.
    CCircularExcavation probe = m_list.Current();
    probe.SetGMCurve(VERTICAL, m_vertical);
    probe.SetGMCurve(HORIZONTAL, m_horizontal);
    SLevelValues levels{m_surface, m_base, m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(probe),
                        m_applyToLevel, m_level};
    const auto failures = CheckCircularValues(levels, m_diameter);
    for (const auto& failure : failures)
    {
        ShowCheckFailure(*this, failure, TvWin::kOk);
    }
    return failures.empty();
}

// Puts the members into the current excavation of the working list, converted back to the model's
// units. The document is not touched.
void CDlgCircularExcavations::WriteCurrent()
{
    if (!m_list.HasCurrent())
    {
        return;
    }
    auto& e = m_list.Current();
    e.SetContribution(static_cast<CExcavation::EContribution>(m_contribution));
    e.SetSurfaceLevel(m_surface / m_factor);
    e.SetBaseLevel(m_base / m_factor);
    e.SetDiameter(m_diameter / m_factor);
    e.SetCentre(Vec2<double>(m_x / m_factor, m_y / m_factor));
    e.SetAllowGMCalcnToLevel(m_applyToLevel);
    e.SetAllowGMCalcnToLevelValue(m_level / m_factor);
    e.SetGMCurve(VERTICAL, m_vertical);
    e.SetGMCurve(HORIZONTAL, m_horizontal);
}

// Stores the edits in the document while the dialog stays open. Existing results no longer fit the
// changed input, so the user must first agree to lose them; on Cancel the model and its results
// stay as they are.
void CDlgCircularExcavations::SaveCurrentExcavation()
{
    WriteCurrent();
    if (m_doc.Data().ResultsExist(-1))
    {
        if (TvWin::MessageBox(DocumentTexts::kInvalidateResults, TvWin::kOkCancel) != TvWin::kAnswerOk)
        {
            return;
        }
        m_doc.DeleteResultsAndCloseViews();
        m_doc.SendHint(152);
        RefreshExplorers(m_doc, 0, 152);
    }
    // The whole working list replaces the model's, so excavations added, renamed or removed since
    // the last store go in too.
    m_doc.Data().SetCircularExcavations(m_list.list);
    m_doc.Modify(true);
    RefreshExplorers(m_doc, kModuleCircular, 0);
    m_list.Loaded();
}

// Settles the pending edits before the current excavation changes or is copied. Callers read and
// check the controls first, because a yes writes the members as they stand.
void CDlgCircularExcavations::AskSave()
{
    m_list.changed = false;
    if (TvWin::MessageBox(kSaveCircularQuestion, TvWin::kOkCancel) == TvWin::kAnswerOk)
    {
        SaveCurrentExcavation();
    }
    else
    {
        // Declining drops every edit of this excavation, the curves written at once included.
        m_list.Restore();
        LoadCurrentExcavation();
    }
}

// Adds an excavation with default values under a new name and makes its values the ones shown. The
// present values must be valid first, unless the list is empty and there are none to check.
void CDlgCircularExcavations::OnNew()
{
    if (!m_list.Empty() && (!ReadControls() || !CheckValues()))
    {
        return;
    }
    if (m_list.changed)
    {
        AskSave();
    }
    // A name already in use brings the prompt back; the loop ends with a free name or with Cancel.
    for (;;)
    {
        const auto name = Tables::DialogFactory().EditString(kTitleNew, kPromptName, kTitleNew);
        if (!name)
        {
            UpdateControls();
            return;
        }
        if (NameInUse(m_list.Names(), *name))
        {
            TvWin::MessageBox(fmt::sprintf(kNameExists, *name), TvWin::kOk);
            continue;
        }
        CCircularExcavation e;
        e.SetName(*name);
        m_list.Append(e);
        // The name list holds its own texts, so it is filled again after each change of the
        // working list, before loading selects the current entry.
        m_names->Set(ChoiceTexts(m_list.Names()));
        LoadCurrentExcavation();
        return;
    }
}

// Copies the current excavation under a new name. The copy is taken after the save question, so it
// holds either the saved edits or, if they were declined, the restored values.
void CDlgCircularExcavations::OnCopy()
{
    if (!m_list.HasCurrent() || !ReadControls() || !CheckValues())
    {
        return;
    }
    if (m_list.changed)
    {
        AskSave();
    }
    const auto name = Tables::DialogFactory().EditString(kTitleNew, kPromptName,
                                                         MakeCopyName(m_list.Names(), m_list.Current().GetName()));
    if (!name)
    {
        UpdateControls();
        return;
    }
    if (NameInUse(m_list.Names(), *name))
    {
        TvWin::MessageBox(fmt::sprintf(kNameExists, *name), TvWin::kOk);
        OnNew();
        return;
    }
    CCircularExcavation copy = m_list.Current();
    copy.SetName(*name);
    m_list.Append(copy);
    m_names->Set(ChoiceTexts(m_list.Names()));
    LoadCurrentExcavation();
}

// Renames the current excavation in the working list and asks again while the name is refused.
// Each new prompt starts from the present name, not from the refused one.
void CDlgCircularExcavations::OnRename()
{
    if (!m_list.HasCurrent())
    {
        return;
    }
    for (;;)
    {
        const auto name = Tables::DialogFactory().EditString("Rename Excavation", kPromptName, m_list.Current().GetName());
        if (!name)
        {
            return;
        }
        if (!m_list.RenameCurrent(*name))
        {
            TvWin::MessageBox(fmt::sprintf(kNameExists, *name), TvWin::kOk);
            continue;
        }
        // Replacing the items loses the selection, which FillControls sets again.
        m_names->Set(ChoiceTexts(m_list.Names()));
        FillControls();
        UpdateControls();
        return;
    }
}

void CDlgCircularExcavations::OnDelete()
{
    m_list.changed = false;
    // Stages refer to excavations by numbers from 1, so the one at index 0 is asked about as 1. If
    // the user does not confirm, the excavation stays.
    if (!m_list.HasCurrent() ||
        !m_doc.Files().ConfirmStageReferences(kModuleCircular, 0, m_list.current + 1, m_list.current + 1))
    {
        return;
    }
    m_list.RemoveCurrent();
    m_names->Set(ChoiceTexts(m_list.Names()));
    LoadCurrentExcavation();
}

// Moves to another excavation only if the present values can be read and pass the checks.
void CDlgCircularExcavations::OnSelectExcavation(int position)
{
    if (ReadControls() && CheckValues() && position >= 0 && position < static_cast<int>(m_list.list.size()))
    {
        if (m_list.changed)
        {
            AskSave();
        }
        m_list.Select(position);
        LoadCurrentExcavation();
    }
    // After a refusal the name list already shows the new entry, so this sets it back to the
    // current one. After a successful move it just repeats the same values.
    FillControls();
}

// Applies a new curve in one direction together with the partner that PairCurveChange gives for
// the other, asking first if that function returns a question.
void CDlgCircularExcavations::OnCurveChosen(Tarvex::GeoGlobal::EDirection d, int position)
{
    const int oldVertical = m_vertical;
    const int oldHorizontal = m_horizontal;
    // Typed values are kept, since the controls are filled again below.
    const bool read = ReadControls();
    // ReadControls has just taken the new selection into the members. The old indexes are put back
    // so that the pairing sees the old partner and a cancel can restore both lists.
    m_vertical = oldVertical;
    m_horizontal = oldHorizontal;
    if (!read)
    {
        // Only the curve lists go back; the typed text is left for the user to correct.
        m_verticalList->SetSelection(m_vertical);
        m_horizontalList->SetSelection(m_horizontal);
        return;
    }
    // These are references, so the assignments below set the right members for either direction.
    // Choosing position 2 for the vertical curve sets m_vertical to 2 and m_horizontal to the
    // partner.
    int& changed = d == VERTICAL ? m_vertical : m_horizontal;
    int& other = d == VERTICAL ? m_horizontal : m_vertical;
    const auto pairing = PairCurveChange(d, position, other);
    if (!pairing.question.empty() &&
        TvWin::MessageBox(pairing.question, TvWin::kOkCancel | TvWin::kIconInformation) != TvWin::kAnswerOk)
    {
        FillControls(); // the old curve again
        return;
    }
    changed = position;
    other = pairing.partner;
    if (m_list.HasCurrent())
    {
        m_list.Current().SetGMCurve(VERTICAL, m_vertical);
        m_list.Current().SetGMCurve(HORIZONTAL, m_horizontal);
    }
    FillControls();
    // Set after filling, so that AskSave is offered for the curve change, whose indexes are
    // already in the working list.
    m_list.changed = true;
    UpdateControls();
}

// wxWidgets calls this when OK is pressed, and a false result keeps the dialog open. An empty list
// passes without value checks, so a user can delete every excavation and confirm.
bool CDlgCircularExcavations::TransferDataFromWindow()
{
    if (!ReadControls())
    {
        return false;
    }
    if (m_list.HasCurrent())
    {
        if (!CheckValues())
        {
            return false;
        }
        WriteCurrent();
    }
    RefreshExplorers(m_doc, kModuleCircular, kModuleCircular);
    m_doc.SendHint(kModuleCircular);
    return true;
}

void EditCircularExcavations(wxWindow* parent, CGroundelDoc& doc)
{
    CDlgCircularExcavations dialog(parent, doc, CCircularExcavation(), 0, false);
    // The question about losing results comes only after OK, since a cancelled dialog ends the
    // test early. Refusing it leaves the model without the final list.
    if (dialog.ShowModal() != wxID_OK || !doc.ConfirmResultsInvalidation(true))
    {
        return;
    }
    doc.Data().SetCircularExcavations(dialog.Excavations());
    doc.Modify(true);
    doc.SendHint(0);
    RefreshExplorers(doc, kModuleCircular, 0);
}

} // namespace Groundel::Dialogs
