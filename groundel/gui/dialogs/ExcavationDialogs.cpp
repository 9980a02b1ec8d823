/*
 * Runs the two modal editors for circular and polygonal excavations. In each dialog
 * LoadCurrentExcavation turns the current record of m_list into members in display units,
 * FillControls shows them and ReadControls takes the typed text back, so a read has to come before
 * the checks and writes that use those members. OK checks the current record and writes it to the
 * list; the Edit functions then store the list in the document as an undoable step once the user
 * accepts losing the results. Polygon corners and side curves bypass the members: two table grids
 * edit them and OnGridExcavationChanged receives the whole record.
 */
#include "groundel/gui/dialogs/ExcavationDialogs.h"

#include "groundel/core/program/AppServices.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tables/Undoable.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"

#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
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

// Collects the names for a curve list in model order. The model counts curves from 1 but a list
// counts from 0, so curve 1 lands at position 0. The dialogs use the list position directly as the
// curve number of an excavation, so filtering or sorting here would make stored numbers point at
// other curves.
std::vector<std::string> CurveNames(const GroundelData& model, Tarvex::GeoGlobal::EDirection d)
{
    std::vector<std::string> names;
    for (int i = 1; i <= model.NumGMCurves(d); ++i)
    {
        names.push_back(model.GetGMCurve(d, i).GetName());
    }
    return names;
}

// The controls that both dialogs have, in the order the enabling rules name them.
struct SCommonControls
{
    // The member order matters: both UpdateControls methods fill this struct with a plain brace
    // list, and since every member is a wxWindow pointer, a swapped pair would still compile and
    // enable the wrong control.
    wxWindow* add;
    wxWindow* copy;
    wxWindow* remove;
    wxWindow* names;
    wxWindow* rename;
    wxWindow* applyToLevel;
    wxWindow* level;
};

// Applies one set of computed states to a dialog. The controls in `values` share a single state,
// and their number differs: the circular dialog passes eight, the polygonal one two, because its
// corners and curves sit in grids.
void EnableControls(const SExcavationControls& states, const SCommonControls& c,
                    std::initializer_list<wxWindow*> values)
{
    c.add->Enable(states.add);
    c.copy->Enable(states.copy);
    c.remove->Enable(states.remove);
    c.names->Enable(states.names);
    c.rename->Enable(states.rename);
    for (wxWindow* w : values)
    {
        w->Enable(states.values);
    }
    c.applyToLevel->Enable(states.applyToLevel);
    c.level->Enable(states.level);
}

// The explorers live in the main frame; a dialog shown without one refreshes nothing.
void RefreshExplorers(CGroundelDoc& doc, int input, int output)
{
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        // Zero means "leave this explorer alone", so a caller can refresh the input side, the
        // output side or both.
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

// Saving an excavation invalidates the analysis: the user agrees first, then the results go
// with the views that show them. False when the user keeps the results (nothing is saved).
template <class Excavation>
bool CExcavationDocOwner<Excavation>::ResultsGiveWay()
{
    // With no results there is nothing to lose, so saving goes ahead without a question.
    if (!m_ownerDoc.Data().ResultsExist(-1))
    {
        return true;
    }
    // Any answer other than OK counts as a refusal, and this happens before anything is deleted.
    if (TvWin::MessageBox(DocumentTexts::kInvalidateResults, TvWin::kOkCancel) != TvWin::kAnswerOk)
    {
        return false;
    }
    // The results are deleted before the hint and the explorer refresh, so whatever reacts to
    // those finds them already gone. The input explorer is left out (0), since the excavations
    // themselves have not changed here.
    m_ownerDoc.DeleteResultsAndCloseViews();
    m_ownerDoc.SendHint(kHintResultsDeleted);
    RefreshExplorers(m_ownerDoc, 0, kHintResultsDeleted);
    return true;
}

template <class Excavation>
std::optional<std::string> CExcavationDocOwner<Excavation>::AskName(const std::string& title,
                                                                    const std::string& prompt,
                                                                    const std::string& proposal)
{
    return Tables::DialogFactory().EditString(title, prompt, proposal);
}

// The member templates are defined in this source file, so they have to be instantiated here for
// each excavation type; another type would need its own line or it would fail to link.
template class CExcavationDocOwner<CCircularExcavation>;
template class CExcavationDocOwner<CPolygonalExcavation>;

// Builds the controls, binds the events and then loads the first record, in that order: loading
// writes into the controls, and the list has to be initialised before its names can be shown.
// `excavation`, `n` and `single` go on to m_list.Init, and `single` also takes part in the
// enabling rules.
CDlgCircularExcavations::CDlgCircularExcavations(wxWindow* parent, CGroundelDoc& doc,
                                                 const CCircularExcavation& excavation, int n, bool single)
    : wxDialog(parent, wxID_ANY, "Circular Excavations"), CExcavationDocOwner(doc), m_doc(doc),
      m_single(single)
{
    const auto& units = doc.Files().Units();
    const GroundelData& model = doc.Data();
    // Stored lengths times m_factor give the shown ones. With a factor of 1000, a stored 2.5 is
    // loaded as 2500. The members m_surface, m_base, m_diameter, m_x, m_y and m_level are in shown
    // units throughout.
    m_factor = units.Conversion(Tarvex::dimLength);
    const wxString unit = wxString::FromUTF8(units.Label(Tarvex::dimLength, false, false));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxFlexGridSizer(4, FromDIP(6), FromDIP(8));
    head->AddGrowableCol(3);
    head->Add(new wxStaticText(this, wxID_ANY, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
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
    // Filled once from the model; the position in this list is the curve number that goes into the
    // excavation.
    m_verticalList = new wxChoice(this, kIdCircVertical, wxDefaultPosition, wxDefaultSize,
                                  ChoiceTexts(CurveNames(model, VERTICAL)));
    sizer->Add(m_verticalList, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    sizer->Add(new wxStaticText(this, wxID_ANY, "Horizontal ground movement curve:"), 0, wxLEFT | wxRIGHT | wxTOP,
               FromDIP(12));
    m_horizontalList = new wxChoice(this, kIdCircHorizontal, wxDefaultPosition, wxDefaultSize,
                                    ChoiceTexts(CurveNames(model, HORIZONTAL)));
    sizer->Add(m_horizontalList, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    auto* values = new wxFlexGridSizer(6, FromDIP(6), FromDIP(8));
    auto edit = [this](int id) {
        return new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(90, -1)), wxTE_RIGHT);
    };
    // Adds one full row of six cells: label, control and unit, twice. The sizer places cells
    // purely by count, so a row with fewer would shift the rows after it.
    auto addRow = [&](wxWindow* leftLabel, wxWindow* left, bool leftUnit, const char* rightLabel, wxTextCtrl* right) {
        values->Add(leftLabel, 0, wxALIGN_CENTER_VERTICAL);
        values->Add(left, 0, wxALIGN_CENTER_VERTICAL);
        // A field without a unit still gets an empty text, which fills the third cell and keeps
        // the right half of the row in its columns.
        values->Add(leftUnit ? new wxStaticText(this, wxID_ANY, unit) : new wxStaticText(this, wxID_ANY, ""), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(24));
        values->Add(new wxStaticText(this, wxID_ANY, rightLabel), 0, wxALIGN_CENTER_VERTICAL);
        values->Add(right, 0, wxALIGN_CENTER_VERTICAL);
        values->Add(new wxStaticText(this, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
    };
    // The position chosen here is cast straight to EContribution in WriteCurrent, so the order of
    // the two texts has to follow the values of that enumeration.
    m_contributionList = new wxChoice(this, kIdCircContribution, wxDefaultPosition, FromDIP(wxSize(120, -1)),
                                      ChoiceTexts({ServeString(CExcavation::CONTRIBUTION_STRING_IDS[0]),
                                                   ServeString(CExcavation::CONTRIBUTION_STRING_IDS[1])}));
    // Tab follows the order of creation, not the layout: it runs down the left column
    // (contribution, surface, base) and then down the right one (diameter, x, y), although the
    // rows are added across.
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
    // Each keystroke marks the record as changed but does not parse the text; the numbers are read
    // later by ReadControls. Text set while FillControls runs does not count as a user's change.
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
    auto fieldChanged = [this](wxCommandEvent&) {
        // GetSelection gives -1 when nothing is selected, which max turns into the first entry, so
        // the value is a usable enumeration position.
        m_contribution = std::max(0, m_contributionList->GetSelection());
        m_applyToLevel = m_applyCheck->GetValue();
        m_list.changed = true;
        UpdateControls();
    };
    m_contributionList->Bind(wxEVT_CHOICE, fieldChanged);
    m_applyCheck->Bind(wxEVT_CHECKBOX, fieldChanged);
    BindDialogHelp(*this, 29);

    // The list comes first, since the names and the loaded record are taken from it. Setting the
    // names clears the selection, and LoadCurrentExcavation then selects the current one through
    // FillControls.
    m_list.Init(model.GetCircularExcavations(), &excavation, n, single);
    m_names->Set(ChoiceTexts(m_list.Names()));
    LoadCurrentExcavation();
}

// Takes the current record into the members and shows it. Anything typed but not yet read is
// overwritten, so callers that want to keep it have to read the controls first. With an empty list
// the reference shows "N/A".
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
        // From here on the numbers are in shown units; WriteCurrent passes the same factor when it
        // stores them.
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
            // Valid numbers run from 0 to the count less one: with three curves, 2 is kept and 3
            // falls back to 0 with a message. The replacement goes into the member here and
            // reaches the record when the curves are next written.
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
    // The list position counts from 0 and the shown reference from 1, so position 4 reads as 5.
    m_ref->SetLabel(m_list.Empty() ? wxString("N/A")
                                        : wxString::FromUTF8(fmt::sprintf("%i", m_list.current + 1)));
    FillControls();
    UpdateControls();
}

// Shows the members in the controls without marking the record as changed. Callers use it to put
// back the old values after a refused change as well as to show new ones.
void CDlgCircularExcavations::FillControls()
{
    // ChangeValue sends no text event, unlike SetValue; the flag additionally tells the text
    // handlers to ignore whatever arrives while the controls are being filled.
    m_filling = true;
    m_names->SetSelection(m_list.HasCurrent() ? m_list.current : wxNOT_FOUND);
    // A number beyond the end of the list shows as no selection. This also covers a model without
    // curves: with a count of 0, even number 0 fails the comparison.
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

// Moves the controls into the members and returns false when a number cannot be read. The record
// is not touched; that is left to WriteCurrent.
bool CDlgCircularExcavations::ReadControls()
{
    m_contribution = std::max(0, m_contributionList->GetSelection());
    m_applyToLevel = m_applyCheck->GetValue();
    m_vertical = std::max(0, m_verticalList->GetSelection());
    m_horizontal = std::max(0, m_horizontalList->GetSelection());
    // The chain stops at the first edit that fails. If the diameter fails, the surface and base
    // levels are already taken over while x, y and the curve level keep their earlier values, so
    // the members must not be written to the record after a false result.
    return ReadNumber(m_surfaceEdit, m_surface) && ReadNumber(m_baseEdit, m_base) &&
           ReadNumber(m_diameterEdit, m_diameter) && ReadNumber(m_xEdit, m_x) && ReadNumber(m_yEdit, m_y) &&
           ReadNumber(m_levelEdit, m_level);
}

// Works out which controls are usable. It depends on whether the list is empty, on single mode, on
// the chosen curves and on the check box, so it has to run again after a change to any of these.
void CDlgCircularExcavations::UpdateControls()
{
    // The curves are set on a copy, so the question about surface-only curves is answered for what
    // is selected now, while the record in the list stays as it is.
    CCircularExcavation probe = m_list.HasCurrent() ? m_list.Current() : CCircularExcavation();
    probe.SetGMCurve(VERTICAL, m_vertical);
    probe.SetGMCurve(HORIZONTAL, m_horizontal);
    const auto states = ExcavationControls(m_list.Empty(), m_single,
                                           m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(probe),
                                           m_applyCheck->GetValue());
    EnableControls(states, {m_new, m_copy, m_delete, m_names, m_rename, m_applyCheck, m_levelEdit},
                   {m_verticalList, m_horizontalList, m_contributionList, m_surfaceEdit, m_baseEdit,
                    m_diameterEdit, m_xEdit, m_yEdit});
}

// Checks the members, not the controls, so ReadControls has to have succeeded first. With no
// current excavation there is nothing to check and the result is true.
bool CDlgCircularExcavations::CheckValues()
{
    if (!m_list.HasCurrent())
    {
        return true;
    }
    CCircularExcavation probe = m_list.Current();
    probe.SetGMCurve(VERTICAL, m_vertical);
    probe.SetGMCurve(HORIZONTAL, m_horizontal);
    // The limits are compared in shown units, the same units the user typed.
    SLevelValues levels{m_surface, m_base, m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(probe),
                        m_applyToLevel, m_level};
    const auto failures = CheckCircularValues(levels, m_diameter);
    // Every failure is shown in turn rather than just the first, and a single one is enough to
    // refuse the values.
    for (const auto& failure : failures)
    {
        ShowCheckFailure(*this, failure, TvWin::kOk);
    }
    return failures.empty();
}

// Puts the members into the current record of the list. It does no checking of its own:
// TransferDataFromWindow calls it after ReadControls and CheckValues have both passed.
void CDlgCircularExcavations::WriteCurrent()
{
    if (!m_list.HasCurrent())
    {
        return;
    }
    // This is a reference into the list, so the setters below change the list's own record.
    auto& e = m_list.Current();
    const double f = m_factor;
    e.SetContribution(static_cast<CExcavation::EContribution>(m_contribution));
    // The getter is read before the setter runs, so ShownOrStored receives the shown value, the
    // value still stored and the factor between them. The other lengths below follow the same
    // pattern.
    e.SetSurfaceLevel(ShownOrStored(m_surface, e.GetSurfaceLevel(), f));
    e.SetBaseLevel(ShownOrStored(m_base, e.GetBaseLevel(), f));
    e.SetDiameter(ShownOrStored(m_diameter, e.GetDiameter(), f));
    e.SetCentre(Vec2<double>(ShownOrStored(m_x, e.GetCentre().x, f), ShownOrStored(m_y, e.GetCentre().y, f)));
    e.SetAllowGMCalcnToLevel(m_applyToLevel);
    e.SetAllowGMCalcnToLevelValue(ShownOrStored(m_level, e.GetAllowGMCalcnToLevelValue(), f));
    e.SetGMCurve(VERTICAL, m_vertical);
    e.SetGMCurve(HORIZONTAL, m_horizontal);
}

// The excavations drawn in the 3D view are logged for undo by their numbers, so every other
// change of the lists is logged too (the whole list as one step): else an Undo would reach a
// record that has moved.
void CDlgCircularExcavations::Store(const std::vector<CCircularExcavation>& list)
{
    // The undoable store comes first, so the input explorer that is refreshed at the end reads the
    // new list.
    Tables::UndoableStoreAll(m_doc.UndoManager(), m_doc.Data().GetCircularExcavations(), list);
    m_doc.Modify(true);
    RefreshExplorers(m_doc, GroundelData::MOD_CIRCULAR_EXCAVATIONS, 0);
}

void CDlgCircularExcavations::ShowNames()
{
    m_names->Set(ChoiceTexts(m_list.Names()));
}

void CDlgCircularExcavations::OnNew()
{
    m_flow.New();
}

void CDlgCircularExcavations::OnCopy()
{
    m_flow.Copy();
}

// A rename that does not go through leaves the controls alone; after a successful one they are
// filled again from the members, which also selects the current name.
void CDlgCircularExcavations::OnRename()
{
    if (m_flow.Rename())
    {
        FillControls();
        UpdateControls();
    }
}

// Removes the current excavation from the list after the user has agreed to what happens to stages
// that refer to it. A refusal leaves the list as it was.
void CDlgCircularExcavations::OnDelete()
{
    m_list.changed = false;
    if (!m_list.HasCurrent() ||
        !m_doc.Files().ConfirmStageReferences(GroundelData::MOD_CIRCULAR_EXCAVATIONS, 0, m_list.current + 1,
                                              m_list.current + 1))
    {
        return;
    }
    m_list.RemoveCurrent();
    // The names have to match the shortened list before the next record is loaded, since loading
    // selects by position.
    m_names->Set(ChoiceTexts(m_list.Names()));
    LoadCurrentExcavation();
}

void CDlgCircularExcavations::OnSelectExcavation(int position)
{
    m_flow.Select(position);
}

// Handles a new choice in either curve list. The vertical and horizontal curves can be tied to
// each other, so one choice may change both, and the user may turn the pair down. Until that is
// settled the members keep the old numbers.
void CDlgCircularExcavations::OnCurveChosen(Tarvex::GeoGlobal::EDirection d, int position)
{
    // ReadControls also reads the two curve lists, where the new choice is already selected. The
    // old numbers are kept and put back after the read, so that a refusal can restore them.
    const int oldVertical = m_vertical;
    const int oldHorizontal = m_horizontal;
    // Typed values are kept, since the controls are filled again below.
    const bool read = ReadControls();
    m_vertical = oldVertical;
    m_horizontal = oldHorizontal;
    if (!read)
    {
        // A typed number could not be read, so the curve choice is undone too. Just the two lists
        // are reset, which leaves the faulty text in its box for the user to correct.
        m_verticalList->SetSelection(m_vertical);
        m_horizontalList->SetSelection(m_horizontal);
        return;
    }
    // The references let the same steps serve both directions: for a vertical choice `changed` is
    // m_vertical and `other` is m_horizontal, otherwise the reverse.
    int& changed = d == VERTICAL ? m_vertical : m_horizontal;
    int& other = d == VERTICAL ? m_horizontal : m_vertical;
    // An empty question means the choice needs no consent. The partner is taken over below in
    // either case, so it has to hold a valid number even when nothing was asked.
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
        // The curves go into the record at once, while the typed numbers stay in the members until
        // WriteCurrent.
        m_list.Current().SetGMCurve(VERTICAL, m_vertical);
        m_list.Current().SetGMCurve(HORIZONTAL, m_horizontal);
    }
    FillControls();
    m_list.changed = true;
    UpdateControls();
}

// wxDialog calls this when OK is pressed, and false keeps the dialog open. The order is read,
// check, write: the checks need fresh members and the record must not receive values that failed.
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
    RefreshExplorers(m_doc, GroundelData::MOD_CIRCULAR_EXCAVATIONS, GroundelData::MOD_CIRCULAR_EXCAVATIONS);
    m_doc.SendHint(kHintCircularExcavations);
    return true;
}

// Opens the dialog on the whole list. The question about the results comes after OK, so a user who
// cancels is not asked, and a refusal leaves the document's excavations without this store.
void EditCircularExcavations(wxWindow* parent, CGroundelDoc& doc)
{
    CDlgCircularExcavations dialog(parent, doc, CCircularExcavation(), 0, false);
    if (dialog.ShowModal() != wxID_OK || !doc.ConfirmResultsInvalidation(true))
    {
        return;
    }
    // The list is stored and the document marked as modified before the hint goes out, so views
    // that redraw on it use the new excavations.
    Tables::UndoableStoreAll(doc.UndoManager(), doc.Data().GetCircularExcavations(), dialog.Excavations());
    doc.Modify(true);
    doc.SendHint(kHintAll);
    RefreshExplorers(doc, GroundelData::MOD_CIRCULAR_EXCAVATIONS, 0);
}

// ---- polygonal excavations

namespace
{

// Grey serves the hatching and the axes of the sketch, red the corners and sides.
const wxColour kSketchGrey(199, 199, 199);
const wxColour kSketchRed(255, 0, 0);

// Enter moves on as Tab does, also from an open editor: the grid's own Tab takes it, so the
// typed text goes to the cell it was typed in (an unchanged text included), hidden cells are
// passed over and the row is stored over its end, exactly as with Tab.
void BindEnterAsTab(Tables::CTableGrid& window)
{
    // The hook sees the key before an open cell editor does. Enter with a modifier is passed on
    // unchanged.
    window.Bind(wxEVT_CHAR_HOOK, [&window](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers())
        {
            event.Skip();
            return;
        }
        // The copy is sent to the same window and comes through this handler again. Its key is now
        // Tab, so the test above skips it on to the grid's own handling and the call does not
        // repeat itself.
        wxKeyEvent tab(event);
        tab.m_keyCode = WXK_TAB;
        tab.m_uniChar = WXK_TAB;
        window.ProcessWindowEvent(tab);
    });
}

} // namespace

// Same order as the circular dialog: controls, events, then data. The tables are created first
// because BuildGrids shows them in windows, and the notebook events are bound after BuildGrids, so
// adding the pages does not run the handlers.
CDlgPolygonalExcavations::CDlgPolygonalExcavations(wxWindow* parent, CGroundelDoc& doc,
                                                   const CPolygonalExcavation& excavation, int n, bool single)
    : wxDialog(parent, wxID_ANY, "Polygonal Excavations", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      CExcavationDocOwner(doc), m_doc(doc), m_single(single)
{
    const auto& units = doc.Files().Units();
    const GroundelData& model = doc.Data();
    m_factor = units.Conversion(Tarvex::dimLength);
    const wxString unit = wxString::FromUTF8(units.Label(Tarvex::dimLength, false, false));
    m_cornerGrid = std::make_unique<Tables::CTableDlgExcavationCoords>(this);
    m_curveGrid = std::make_unique<Tables::CTableDlgExcavationGMCurves>(this, CurveNames(model, VERTICAL),
                                                                        CurveNames(model, HORIZONTAL));
    // The units are set before BuildGrids regenerates the table views, so the first layout already
    // has them.
    m_cornerGrid->SetUnits(&units);
    m_curveGrid->SetUnits(&units);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxFlexGridSizer(4, FromDIP(6), FromDIP(8));
    head->AddGrowableCol(3);
    head->Add(new wxStaticText(this, wxID_ANY, "Ref."), 0, wxALIGN_CENTER_VERTICAL);
    m_ref = new wxStaticText(this, kIdPolyRef, "<ref>", wxDefaultPosition, FromDIP(wxSize(36, -1)));
    head->Add(m_ref, 0, wxALIGN_CENTER_VERTICAL);
    head->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    // The names list and the four buttons carry the same ids as in the circular dialog; the level,
    // contribution and grid controls have their own.
    m_names = new wxChoice(this, kIdCircNames, wxDefaultPosition, FromDIP(wxSize(360, -1)));
    head->Add(m_names, 1, wxEXPAND);
    left->Add(head, 0, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_new = new wxButton(this, kIdCircNew, "&New");
    m_copy = new wxButton(this, kIdCircCopy, "&Copy");
    m_delete = new wxButton(this, kIdCircDelete, "&Delete");
    m_rename = new wxButton(this, kIdCircRename, "&Rename");
    for (auto* b : {m_new, m_copy, m_delete, m_rename})
    {
        buttons->Add(b, 0, wxLEFT, FromDIP(6));
    }
    left->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, FromDIP(8));

    auto* values = new wxBoxSizer(wxHORIZONTAL);
    values->Add(new wxStaticText(this, wxID_ANY, "Contribution:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_contributionList = new wxChoice(this, kIdPolyContribution, wxDefaultPosition, FromDIP(wxSize(120, -1)),
                                      ChoiceTexts({ServeString(CExcavation::CONTRIBUTION_STRING_IDS[0]),
                                                   ServeString(CExcavation::CONTRIBUTION_STRING_IDS[1])}));
    values->Add(m_contributionList, 0, wxALIGN_CENTER_VERTICAL);
    values->AddStretchSpacer();
    values->Add(new wxStaticText(this, wxID_ANY, "Surface level:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_surfaceEdit = new wxTextCtrl(this, kIdPolySurfaceLevel, wxEmptyString, wxDefaultPosition,
                                   FromDIP(wxSize(90, -1)), wxTE_RIGHT);
    values->Add(m_surfaceEdit, 0, wxALIGN_CENTER_VERTICAL);
    // This unit text and the one in the next row have the same fixed width, which lines up the two
    // edits at the right whatever the unit's label is.
    values->Add(new wxStaticText(this, wxID_ANY, unit, wxDefaultPosition, FromDIP(wxSize(40, -1))), 0,
                wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    left->Add(values, 0, wxEXPAND | wxTOP, FromDIP(16));

    auto* level = new wxBoxSizer(wxHORIZONTAL);
    m_applyCheck = new wxCheckBox(this, kIdPolyApplyToLevel,
                                  "If surface movement curves are selected apply them between surface and ");
    level->Add(m_applyCheck, 0, wxALIGN_CENTER_VERTICAL);
    level->AddStretchSpacer();
    m_levelEdit = new wxTextCtrl(this, kIdPolySurfaceCurveLevel, wxEmptyString, wxDefaultPosition,
                                 FromDIP(wxSize(90, -1)), wxTE_RIGHT);
    level->Add(m_levelEdit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    level->Add(new wxStaticText(this, wxID_ANY, unit, wxDefaultPosition, FromDIP(wxSize(40, -1))), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    left->Add(level, 0, wxEXPAND | wxTOP, FromDIP(8));
    top->Add(left, 1, wxEXPAND | wxRIGHT, FromDIP(24));

    m_sketch = new wxPanel(this, kIdPolySketch, wxDefaultPosition, FromDIP(wxSize(200, 170)), wxBORDER_SUNKEN);
    // With this style the system does not erase the background, which avoids flicker but obliges
    // PaintSketch to clear the whole panel itself.
    m_sketch->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_sketch->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintSketch(); });
    top->Add(m_sketch, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    m_tabs = new wxNotebook(this, kIdPolyTabs);
    BuildGrids(*m_cornerGrid, *m_curveGrid);
    sizer->Add(m_tabs, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizer(sizer);
    SetSize(FromDIP(wxSize(1000, 680)));
    SetMinSize(FromDIP(wxSize(800, 560)));

    m_new->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); });
    m_names->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSelectExcavation(e.GetSelection()); });
    m_contributionList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); });
    m_applyCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFieldChanged(); });
    // Unlike the circular dialog, these boxes are read when the focus leaves them, not at each
    // keystroke. The event is skipped so the control still does its own focus work, and the read
    // is deferred until the focus change is over.
    for (auto* box : {m_surfaceEdit, m_levelEdit})
    {
        box->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            if (!m_filling)
            {
                CallAfter([this] { OnFieldChanged(); });
            }
        });
    }
    // Going to the sides page requires readable numbers, a valid perimeter and valid levels; going
    // back to the corners is free. The read comes first since CheckLevels uses what it stores.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& e) {
        if (!m_filling && e.GetSelection() == 1 && !(ReadControls() && CheckPerimeter() && CheckLevels()))
        {
            e.Veto();
        }
    });
    // The page that has come up gets the current record, so it shows what was edited on the other
    // page.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) {
        if (!m_filling)
        {
            SetGridExcavation();
        }
    });
    BindDialogHelp(*this, 28);

    m_list.Init(model.GetPolygonalExcavations(), &excavation, n, single);
    m_names->Set(ChoiceTexts(m_list.Names()));
    SetGridExcavation();
    LoadCurrentExcavation();
    // The grids lay out their columns once they have synchronised, which they do after this.
    CallAfter([this] { FitGridColumns(); });
}

// Widens the dialog so the wider of the two grids shows its columns without scrolling, as far as
// the screen allows. It does not make the dialog narrower. Say the dialog is 1000 wide, the corner
// grid 950 and a grid needs 1100: the surroundings take 50, so the target is 1150.
void CDlgPolygonalExcavations::FitGridColumns()
{
    int need = 0;
    for (Tables::CTableGrid* grid : {m_cornerWindow, m_curveWindow})
    {
        int width = grid->GetRowLabelSize() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) + FromDIP(4);
        for (int c = 0; c < grid->GetNumberCols(); ++c)
        {
            // Hidden columns take no room and count as zero.
            width += grid->IsColShown(c) ? grid->GetColSize(c) : 0;
        }
        // What the dialog adds around the grid: the tabs, their page and the margins
        // (the hidden tab's grid may not be laid out yet: the shown one's margins serve both).
        need = std::max(need, width + GetSize().x - m_cornerWindow->GetSize().x);
    }
    // GetFromWindow gives -1 for a window that is on no display; max turns that into the first
    // display, as -1 would not be a valid index.
    const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(this)))).GetClientArea();
    const int width = std::min(need, area.width);
    if (width > GetSize().x)
    {
        SetSize(width, GetSize().y);
        // Growing keeps the left edge, so the right edge may leave the screen. On an area from 0
        // to 1919, a 1150 wide dialog at 900 moves to 769. The outer max keeps the left edge on
        // the screen.
        if (GetPosition().x + width > area.GetRight())
        {
            Move(std::max(area.x, area.GetRight() - width), GetPosition().y);
        }
    }
    // The new width becomes the minimum too, so the user cannot shrink the dialog until columns
    // are hidden. It is capped by the screen width through `width`.
    SetMinSize(wxSize(std::max(GetMinSize().x, width), GetMinSize().y));
}

CDlgPolygonalExcavations::~CDlgPolygonalExcavations()
{
    // The grid windows go with the dialog's children, after the tables they show.
    if (m_cornerWindow)
    {
        m_cornerWindow->Detach();
    }
    if (m_curveWindow)
    {
        m_curveWindow->Detach();
    }
}

// Puts each table in a grid window on its own page. A table's view is regenerated before its
// window is created, since the window is built from it.
void CDlgPolygonalExcavations::BuildGrids(Tables::CTableDlgExcavationCoords& corners,
                                          Tables::CTableDlgExcavationGMCurves& curves)
{
    auto help = [] {
        // The help function may be unset, in which case nothing happens. The number is the one the
        // dialog itself binds, so it has to change in both places.
        if (auto& h = Groundel::Tables::CGroundelTableDocument::Help())
        {
            h(28);
        }
    };
    auto* cornerPage = new wxPanel(m_tabs, kIdGridFrame);
    corners.RegenerateTableView();
    m_cornerWindow = new Tables::CTableGrid(cornerPage, corners, {}, help);
    m_cornerWindow->SetId(kIdPolyCornerGrid);
    BindEnterAsTab(*m_cornerWindow);
    auto* cornerSizer = new wxBoxSizer(wxVERTICAL);
    cornerSizer->Add(m_cornerWindow, 1, wxEXPAND);
    cornerPage->SetSizer(cornerSizer);

    auto* curvePage = new wxPanel(m_tabs, wxID_ANY);
    curves.RegenerateTableView();
    m_curveWindow = new Tables::CTableGrid(curvePage, curves, {}, help);
    m_curveWindow->SetId(kIdPolyCurveGrid);
    BindEnterAsTab(*m_curveWindow);
    // Right click on a curve cell offers "Set All to This" above the grid's own items.
    m_curveWindow->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& event) {
        auto& grid = *m_curveGrid;
        // Turns the grid row into a record number counted from 1. With two header rows, grid row 2
        // is record 1 and row 1 gives 0, which the next test rejects as a header.
        const int row = event.GetRow() - grid.HeaderRows() + 1;
        // The cell is made current before the menu opens, because the commands act on the table's
        // current cell. A row label has column -1, which becomes the first column; if the move is
        // refused, no menu appears.
        if (row < 1 || row > grid.GetTotalRecs() || !grid.GotoCell(row, std::max(1, event.GetCol())))
        {
            return;
        }
        m_curveWindow->Sync();
        wxMenu menu;
        // An empty result leaves the item out of the menu; otherwise its value decides whether the
        // item is enabled.
        const auto setAll = grid.SetAllToThisItem();
        if (setAll)
        {
            menu.Append(Tables::kSetAllToThisCommand, Tables::kSetAllToThis)->Enable(*setAll);
            menu.AppendSeparator();
        }
        // The reduced id is compared again below, so both places have to subtract the same amount.
        menu.Append(Tables::CTableGrid::kPasteCommand - 0x8000, "&Paste\tCtrl+V")->Enable(grid.IsEditable());
        const int chosen = m_curveWindow->GetPopupMenuSelectionFromUser(menu, event.GetPosition());
        if (chosen == Tables::kSetAllToThisCommand)
        {
            grid.OnSetAllToThis();
        }
        else if (chosen == Tables::CTableGrid::kPasteCommand - 0x8000)
        {
            m_curveWindow->PasteFromClipboard();
        }
    });
    // A double click on a curve caption widens that column so its long names can be read.
    m_curveWindow->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& event) {
        // Double clicks below the captions go on to the grid's normal handling, such as opening an
        // editor. A caption click ends here.
        if (event.GetRow() >= m_curveGrid->HeaderRows())
        {
            event.Skip();
            return;
        }
        if (const auto widths = Tables::CTableDlgExcavationGMCurves::CurveColumnWidths(event.GetRow() + 1,
                                                                                        event.GetCol()))
        {
            // Both curve columns are set together, whichever caption was clicked. The indexes are
            // fixed, so adding a column before them means changing them here.
            m_curveWindow->SetColSize(5, FromDIP(widths->first));
            m_curveWindow->SetColSize(6, FromDIP(widths->second));
            m_curveWindow->ForceRefresh();
        }
    });
    auto* curveSizer = new wxBoxSizer(wxVERTICAL);
    curveSizer->Add(m_curveWindow, 1, wxEXPAND);
    curveSizer->Add(new wxStaticText(curvePage, wxID_ANY, "Tips:"), 0, wxTOP | wxLEFT, FromDIP(6));
    curveSizer->Add(new wxStaticText(curvePage, wxID_ANY,
                                     "-  To view a Ground Movement Curve's full title double-click its column header."),
                    0, wxLEFT, FromDIP(8));
    curveSizer->Add(new wxStaticText(curvePage, wxID_ANY,
                                     "-  To set all Ground Movement Curves to one type, set one then right-click its "
                                     "cell and select 'Set All to This'."),
                    0, wxLEFT | wxBOTTOM, FromDIP(8));
    curvePage->SetSizer(curveSizer);
    // The page order is relied on elsewhere: the corners are page 0 and the sides page 1, and the
    // checks on changing tabs as well as the choice of grid to focus test for 1.
    m_tabs->AddPage(cornerPage, "Corners: Coordinates and Stiffening");
    m_tabs->AddPage(curvePage, "Sides: Ground Movement Curves");
}

// Asked of the document at each call instead of being kept, so a changed option counts from the
// next perimeter check.
bool CDlgPolygonalExcavations::IsReEntrantCornerSmoothingOn() const
{
    return m_doc.Data().GetReEntrantCornerOptions().GetReEntrantCornerSmoothing();
}

// Takes over a record edited in a grid. It replaces the whole current record, and the header
// controls are then filled from the dialog's own members, not from this record; WriteHeader puts
// those members on the record when OK is pressed.
void CDlgPolygonalExcavations::OnGridExcavationChanged(const CPolygonalExcavation& excavation)
{
    if (!m_list.HasCurrent())
    {
        return;
    }
    m_list.Current() = excavation;
    m_list.changed = true;
    FillControls();
    UpdateControls();
    m_sketch->Refresh();
}

// Just the surface level, contribution and curve level settings become members; corners and side
// curves go to the grids with the record. UpdateControls comes after SetGridExcavation because
// both enable the check box and the full rules should have the last word.
void CDlgPolygonalExcavations::LoadCurrentExcavation()
{
    if (m_list.Empty())
    {
        m_surface = 0;
        m_contribution = 0;
    }
    else if (m_list.HasCurrent())
    {
        const auto& e = m_list.Current();
        m_surface = e.GetSurfaceLevel() * m_factor;
        m_contribution = e.GetContribution();
        m_applyToLevel = e.GetAllowGMCalcnToLevel();
        m_level = e.GetAllowGMCalcnToLevelValue() * m_factor;
    }
    m_list.Loaded();
    SetGridExcavation();
    m_ref->SetLabel(m_list.Empty() ? wxString("N/A")
                                        : wxString::FromUTF8(fmt::sprintf("%i", m_list.current + 1)));
    FillControls();
    UpdateControls();
    m_sketch->Refresh();
}

// Gives both grids the same record, the hidden one included, so that neither shows an older
// excavation. With nothing selected they get a default excavation and are told that it is not a
// real selection.
void CDlgPolygonalExcavations::SetGridExcavation()
{
    const bool selected = m_list.HasCurrent();
    const CPolygonalExcavation e = selected ? m_list.Current() : CPolygonalExcavation();
    m_cornerGrid->SetExcavation(e, selected);
    m_curveGrid->SetExcavation(e, selected);
    m_applyCheck->Enable(m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(e));
}

void CDlgPolygonalExcavations::FillControls()
{
    m_filling = true;
    m_names->SetSelection(m_list.HasCurrent() ? m_list.current : wxNOT_FOUND);
    m_contributionList->SetSelection(m_contribution);
    m_surfaceEdit->ChangeValue(NumberText(m_surface));
    m_levelEdit->ChangeValue(NumberText(m_level));
    m_applyCheck->SetValue(m_applyToLevel);
    m_filling = false;
}

// As in the circular dialog, the first number that fails stops the read, so a false result can
// leave the surface level updated and the curve level not. The grids are not read here.
bool CDlgPolygonalExcavations::ReadControls()
{
    m_contribution = std::max(0, m_contributionList->GetSelection());
    m_applyToLevel = m_applyCheck->GetValue();
    return ReadNumber(m_surfaceEdit, m_surface) && ReadNumber(m_levelEdit, m_level);
}

// Text that cannot be read leaves the change mark and the control states as they were.
void CDlgPolygonalExcavations::OnFieldChanged()
{
    if (!ReadControls())
    {
        return;
    }
    m_list.changed = true;
    UpdateControls();
}

// No curves have to be set on the copy here, since the side curves are already part of the current
// record.
void CDlgPolygonalExcavations::UpdateControls()
{
    const CPolygonalExcavation probe = m_list.HasCurrent() ? m_list.Current() : CPolygonalExcavation();
    const auto states = ExcavationControls(m_list.Empty(), m_single,
                                           m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(probe),
                                           m_applyCheck->GetValue());
    EnableControls(states, {m_new, m_copy, m_delete, m_names, m_rename, m_applyCheck, m_levelEdit},
                   {m_surfaceEdit, m_contributionList});
}

bool CDlgPolygonalExcavations::CheckPerimeter()
{
    if (!m_list.HasCurrent())
    {
        return true;
    }
    // The namespace is needed: the member function of the same name would hide the free one that
    // does the checking.
    if (const auto failure = Dialogs::CheckPerimeter(m_list.Current(), IsReEntrantCornerSmoothingOn()))
    {
        ShowCheckFailure(*this, *failure, TvWin::kOk);
        // A failure that concerns the grid frame has no single control to go to, so the focus goes
        // to the grid on the page that is showing.
        if (failure->focusId == kIdGridFrame)
        {
            (m_tabs->GetSelection() == 1 ? m_curveWindow : m_cornerWindow)->SetFocus();
        }
        return false;
    }
    return true;
}

bool CDlgPolygonalExcavations::CheckLevels()
{
    if (!m_list.HasCurrent())
    {
        return true;
    }
    const auto& e = m_list.Current();
    // The base comes from the record, converted to shown units to match m_surface and m_level,
    // which ReadControls has to have filled. A polygon's base levels are represented by the
    // maximum one.
    const SLevelValues levels{m_surface, e.GetMaxBaseLevel() * m_factor,
                              m_doc.Data().IsThereAnyCurveWith_SurfaceMovementsOnly(e), m_applyToLevel, m_level};
    const auto failures = Dialogs::CheckLevels(levels, kIdPolySurfaceLevel, kIdPolySurfaceCurveLevel);
    for (const auto& failure : failures)
    {
        ShowCheckFailure(*this, failure, TvWin::kOk);
    }
    return failures.empty();
}

// Asks the user to accept a shape that calls for the re-entrant corner warning. True also when
// there is no excavation or no need to warn, so the caller can treat it as permission to go on.
bool CDlgPolygonalExcavations::ConfirmReEntrantCorners()
{
    if (!m_list.HasCurrent() || !NeedsReEntrantWarning(m_list.Current()))
    {
        return true;
    }
    return TvWin::MessageBox(ReEntrantCornerWarning(), TvWin::kOkCancel | TvWin::kIconWarning) == TvWin::kAnswerOk;
}

// Completes the current record with the fields outside the grids. It expects members that have
// been read and checked, and corners and curves stay as the grids left them.
void CDlgPolygonalExcavations::WriteHeader()
{
    if (!m_list.HasCurrent())
    {
        return;
    }
    auto& e = m_list.Current();
    e.SetSurfaceLevel(ShownOrStored(m_surface, e.GetSurfaceLevel(), m_factor));
    e.SetContribution(static_cast<CExcavation::EContribution>(m_contribution));
    e.SetAllowGMCalcnToLevel(m_applyToLevel);
    e.SetAllowGMCalcnToLevelValue(ShownOrStored(m_level, e.GetAllowGMCalcnToLevelValue(), m_factor));
}

void CDlgPolygonalExcavations::Store(const std::vector<CPolygonalExcavation>& list)
{
    Tables::UndoableStoreAll(m_doc.UndoManager(), m_doc.Data().GetPolygonalExcavations(), list);
    m_doc.Modify(true);
    // The hint follows the store and the modified mark, so views that answer it draw the new list.
    m_doc.SendHint(kHintAll);
    RefreshExplorers(m_doc, GroundelData::MOD_POLYGONAL_EXCAVATIONS, 0);
}

void CDlgPolygonalExcavations::ShowNames()
{
    m_names->Set(ChoiceTexts(m_list.Names()));
}

// Shows the record that has just become current. A copy stays on the page the user was looking at.
void CDlgPolygonalExcavations::ShowAdded(bool fresh)
{
    LoadCurrentExcavation();
    if (fresh)
    {
        // A new excavation starts on its corners.
        m_tabs->ChangeSelection(0);
        SetGridExcavation();
        FillControls();
    }
}

void CDlgPolygonalExcavations::OnNew()
{
    m_flow.New();
}

void CDlgPolygonalExcavations::OnCopy()
{
    m_flow.Copy();
}

void CDlgPolygonalExcavations::OnRename()
{
    // The typed levels are read before the rename because FillControls afterwards writes the
    // members back into the boxes; without the read, text not yet taken over would be lost.
    if (m_list.HasCurrent() && ReadControls() && m_flow.Rename())
    {
        FillControls();
        UpdateControls();
    }
}

void CDlgPolygonalExcavations::OnDelete()
{
    // The tests run from cheap to costly: the question about stage references comes up just when
    // there is an excavation and its numbers can be read. The number is counted from 1 and given
    // twice, as one record is meant.
    if (!m_list.HasCurrent() || !ReadControls() ||
        !m_doc.Files().ConfirmStageReferences(GroundelData::MOD_POLYGONAL_EXCAVATIONS, 0, m_list.current + 1,
                                              m_list.current + 1))
    {
        return;
    }
    m_list.RemoveCurrent();
    m_names->Set(ChoiceTexts(m_list.Names()));
    LoadCurrentExcavation();
}

void CDlgPolygonalExcavations::OnSelectExcavation(int position)
{
    m_flow.Select(position);
}

// Changes the page from code under the same conditions as a click on a tab. ChangeSelection sends
// no page events, so the checks and the refresh of the grids that the event handlers would do are
// repeated here. False means the page stays.
bool CDlgPolygonalExcavations::SwitchTab(int tab)
{
    if (tab == 1 && !(ReadControls() && CheckPerimeter() && CheckLevels()))
    {
        return false;
    }
    m_tabs->ChangeSelection(static_cast<std::size_t>(tab));
    SetGridExcavation();
    return true;
}

bool CDlgPolygonalExcavations::TransferDataFromWindow()
{
    if (!ReadControls())
    {
        return false;
    }
    // A grid row that is still being edited is saved now, so the checks below see it. This comes
    // after the read, since a failed read returns to the dialog with the row still open.
    m_cornerGrid->ForceSaveRec();
    m_curveGrid->ForceSaveRec();
    if (m_list.HasCurrent())
    {
        // Errors come first and the re-entrant question last, so nobody is asked to accept a shape
        // that is then refused. A record that has not been changed is not asked about again.
        if (!CheckPerimeter() || !CheckLevels() || (m_list.changed && !ConfirmReEntrantCorners()))
        {
            return false;
        }
        WriteHeader();
    }
    RefreshExplorers(m_doc, GroundelData::MOD_POLYGONAL_EXCAVATIONS, GroundelData::MOD_POLYGONAL_EXCAVATIONS);
    m_doc.SendHint(kHintPolygonalExcavations);
    return true;
}

// Draws the plan of the current excavation from back to front: white panel, frame, hatched area,
// axes, then corners, numbers and sides. Later steps paint over earlier ones, so their order
// decides what stays visible.
void CDlgPolygonalExcavations::PaintSketch()
{
    wxPaintDC dc(m_sketch);
    const wxSize size = m_sketch->GetClientSize();
    const CPolygonalExcavation* e = m_list.HasCurrent() ? &m_list.Current() : nullptr;
    CExcavationSketch sketch;
    // The sketch is set up first because the half sizes, axes and point mapping used below come
    // from it. A null excavation is passed on when none is selected.
    sketch.SetUp(size.x, size.y, e);
    // The isotropic mapping of logical units onto the panel, y upwards from its centre.
    const double scale = std::min(size.x / (2.0 * sketch.HalfWidth()), size.y / (2.0 * sketch.HalfHeight()));
    auto device = [&](int x, int y) {
        return wxPoint(size.x / 2 + static_cast<int>(x * scale), size.y / 2 - static_cast<int>(y * scale));
    };
    // Uses the excavation without testing it, so it may be called just for corners from 1 to n; n
    // is 0 when there is no excavation.
    auto corner = [&](int k) { return sketch.Map(e->GetCoord(k)); };

    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint frame[] = {device(-sketch.HalfWidth(), -sketch.HalfHeight()),
                             device(sketch.HalfWidth(), -sketch.HalfHeight()),
                             device(sketch.HalfWidth(), sketch.HalfHeight()),
                             device(-sketch.HalfWidth(), sketch.HalfHeight())};
    dc.DrawPolygon(4, frame);

    const int n = e != nullptr ? e->NumCoords() : 0;
    // Fewer than three corners enclose no area, so there is nothing to hatch.
    if (n > 2)
    {
        std::vector<wxPoint> outline;
        for (int k = 1; k <= n; ++k)
        {
            const auto p = corner(k);
            outline.push_back(device(p.x, p.y));
        }
        // Without a pen the fill has no border of its own; the red sides drawn later form the
        // edge. The winding rule also fills parts that an outline going round twice would leave
        // empty under the odd-even rule.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kSketchGrey, wxBRUSHSTYLE_BDIAGONAL_HATCH));
        dc.DrawPolygon(static_cast<int>(outline.size()), outline.data(), 0, 0, wxWINDING_RULE);
    }

    const wxPen axisPen(kSketchGrey, 1, wxPENSTYLE_DOT);
    dc.SetPen(axisPen);
    // An axis is drawn just when the sketch gives a position for it.
    if (const auto ya = sketch.XAxisY())
    {
        dc.DrawLine(device(-sketch.HalfWidth(), *ya), device(sketch.HalfWidth(), *ya));
    }
    if (const auto xa = sketch.YAxisX())
    {
        dc.DrawLine(device(*xa, -sketch.HalfHeight()), device(*xa, sketch.HalfHeight()));
    }
    // Frame and axes are already on the panel, so an excavation without corners still shows an
    // empty plan.
    if (n < 1)
    {
        return;
    }
    dc.SetBrush(wxBrush(kSketchRed));
    // The number height follows the scale but stays readable: a scale of 0.17 gives 18 pixels,
    // while 0.05 would give 5 and is raised to 6.
    wxFont font(wxFontInfo(wxSize(0, std::max(6, static_cast<int>(110 * scale)))).FaceName("DejaVu Serif").Light());
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    const int r = sketch.CornerRadius();
    // On a very small panel the scaled radius would be cut to 0; at least one pixel keeps the
    // corner visible.
    const int rd = std::max(1, static_cast<int>(r * scale));
    auto drawCorner = [&](int k) {
        const auto p = corner(k);
        dc.DrawCircle(device(p.x, p.y), rd);
        // Bottom-left of the number at the point plus (2r, 2r).
        const wxString label = k == 1 ? wxString("1") : wxString::Format("%d", k);
        const wxPoint at = device(ToDeviceInt(p.x + 2.0 * r), ToDeviceInt(p.y + 2.0 * r));
        // DrawText places the top left of the text, so its height is taken off to put the bottom
        // left at the wanted point. A text 14 high for y = 60 starts at 46.
        dc.DrawText(label, at.x, at.y - dc.GetTextExtent(label).y);
    };
    drawCorner(1);
    dc.SetPen(wxPen(kSketchRed, 2));
    // Each pass draws corner k and the side that leads to it, so four corners give the sides 1-2,
    // 2-3 and 3-4 here.
    for (int k = 2; k <= n; ++k)
    {
        drawCorner(k);
        const auto a = corner(k - 1);
        const auto b = corner(k);
        dc.DrawLine(device(a.x, a.y), device(b.x, b.y));
    }
    // Closes the outline from the last corner to the first. With two corners this would just draw
    // the same line again.
    if (n > 2)
    {
        const auto a = corner(n);
        const auto b = corner(1);
        dc.DrawLine(device(a.x, a.y), device(b.x, b.y));
    }
}

// Works like EditCircularExcavations: results are asked about after OK, and the store and the
// modified mark come before the hint that makes views redraw.
void EditPolygonalExcavations(wxWindow* parent, CGroundelDoc& doc)
{
    CDlgPolygonalExcavations dialog(parent, doc, CPolygonalExcavation(), 0, false);
    if (dialog.ShowModal() != wxID_OK || !doc.ConfirmResultsInvalidation(true))
    {
        return;
    }
    Tables::UndoableStoreAll(doc.UndoManager(), doc.Data().GetPolygonalExcavations(), dialog.Excavations());
    doc.Modify(true);
    doc.SendHint(kHintPolygonalExcavations);
    RefreshExplorers(doc, GroundelData::MOD_POLYGONAL_EXCAVATIONS, 0);
}

} // namespace Groundel::Dialogs
