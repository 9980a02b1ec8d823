/*
 * The dialog lets the user combine and separate building segments, with the choices at the top
 * deciding which rows the list shows. A command turns the list's selection into 1-based segment
 * numbers, lets CSegmentCombinationLogic judge and apply them, and then redraws the last column
 * and the buttons from the logic. The dialog keeps no results of its own, so a change to the logic
 * must be followed by FillList or RefreshColumn. RunSegmentCombinations ties the logic to a
 * document through two callbacks, one for the solver and one for announcing changes, and runs the
 * dialog.
 */
#include "groundel/gui/dialogs/SegmentCombinationDialogs.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/dialogs/StageDialogs.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "pellar/gui/controls/ListCtrlDragSelection.h"
#include "tvwin/core/PromptService.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace Groundel::Dialogs
{

namespace Tv = Tarvex::TvWin;

namespace
{

// Wide enough for the headers in the toolkit's font.
constexpr int kColumnWidths[5] = {69, 80, 80, 79, 150};

// The local static is built on first use, so it is ready even for a caller that runs during static
// initialisation. The reference lets the setter assign the same object that RunSegmentCombinations
// tests.
std::function<int(CDlgSegmentCombinations&)>& Runner()
{
    static std::function<int(CDlgSegmentCombinations&)> runner;
    return runner;
}

} // namespace

// The runner serves both kinds of dialog and stays in force until it is replaced.
void SetSegmentCombinationsRunner(std::function<int(CDlgSegmentCombinations&)> runner)
{
    Runner() = std::move(runner);
}

CDlgSegmentCombinations::CDlgSegmentCombinations(wxWindow* parent, CSegmentCombinationLogic& logic,
                                                 const Tarvex::Data::CUnit& units)
    : wxDialog(parent, wxID_ANY,
               logic.Generic() ? "Generic Building Segment Combinations" : "Specific Building Segment Combinations",
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_logic(logic)
{
    auto* lists = new wxFlexGridSizer(3, FromDIP(6), FromDIP(10));
    lists->AddGrowableCol(1);
    // Adds one row of label, choice and button, and hands the button back through the `button`
    // reference. The position counts only when there are entries. The buttons share one text, so
    // only their row and id tell their scopes apart.
    const auto addList = [&](const char* label, int id, const std::vector<std::string>& entries, int position,
                             wxButton*& button, int buttonId) {
        auto* choice = new wxChoice(this, id, wxDefaultPosition, FromDIP(wxSize(260, -1)), ChoiceTexts(entries));
        choice->SetSelection(entries.empty() ? wxNOT_FOUND : position);
        lists->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        lists->Add(choice, 1, wxEXPAND);
        button = new wxButton(this, buttonId, "Separate &All");
        lists->Add(button, 0);
        return choice;
    };
    m_stage = addList("Stage", kIdSegStage, logic.StageEntries(), logic.Stage(), m_separateAll, kIdSegSeparateAll);
    m_building = addList(logic.Generic() ? "Generic Building Name" : "Building/Sub-building Name", kIdSegBuilding,
                         logic.BuildingEntries(), logic.Building(), m_separateStage, kIdSegSeparateStage);
    // For a specific building m_transect, m_separateBuilding and m_transectPosition stay null, and
    // code using them has to test for that. The spacers on either side keep the position text
    // under the choice.
    if (logic.Generic())
    {
        m_transect = addList("Transect", kIdSegTransect, logic.TransectEntries(), logic.Transect(), m_separateBuilding,
                             kIdSegSeparateTransects);
        lists->AddSpacer(0);
        m_transectPosition = new wxStaticText(this, kIdSegTransectPosition, wxString::FromUTF8(logic.TransectPositionText()));
        lists->Add(m_transectPosition, 0);
        lists->AddSpacer(0);
    }
    m_offset = addList("Vertical Offset", kIdSegOffset, logic.OffsetEntries(), logic.Offset(), m_separateOffsets,
                       kIdSegSeparateOffsets);

    m_list = new CListCtrlDragSelection(this, kIdSegList, wxDefaultPosition, FromDIP(wxSize(470, 240)),
                                        wxLC_REPORT);
    const std::vector<std::string> headers = CSegmentCombinationLogic::ColumnHeaders(units);
    // kColumnWidths is indexed by header position, so there may be at most five headers.
    // RefreshColumn writes to column 4 by number, so the combined numbers must stay in the fifth.
    for (std::size_t c = 0; c < headers.size(); ++c)
    {
        m_list->AppendColumn(wxString::FromUTF8(headers[c]), wxLIST_FORMAT_LEFT, FromDIP(kColumnWidths[c]));
    }
    m_combine = new wxButton(this, kIdSegCombine, "&Combine");
    m_separate = new wxButton(this, kIdSegSeparate, "&Separate");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_combine, 0, wxRIGHT, FromDIP(8));
    buttons->Add(m_separate, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(lists, 0, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "To combine segments either:\n<left-click> adjacent items then \"Combine\", or\n"
                                "<left-click> first, then <shift>+<left-click> last, then \"Combine\"."),
               0, wxLEFT | wxRIGHT, FromDIP(12));
    sizer->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    // Commands take effect at once and there is no Cancel, so Esc counts as OK.
    SetEscapeId(wxID_OK);
    // Needs the list and the buttons in place, since it ends in ApplyEnabling, which dereferences
    // them.
    FillList();

    // The inner handler captures its values by copy, because the parameters are gone when the
    // event arrives. `choose` points to the logic's member that takes the new position, so one
    // handler serves stage, offset and transect.
    const auto reselect = [this](wxChoice* choice, void (CSegmentCombinationLogic::*choose)(int)) {
        choice->Bind(wxEVT_CHOICE, [this, choice, choose](wxCommandEvent&) {
            (m_logic.*choose)(choice->GetSelection());
            FillList();
        });
    };
    reselect(m_stage, &CSegmentCombinationLogic::ChooseStage);
    reselect(m_offset, &CSegmentCombinationLogic::ChooseOffset);
    if (m_transect)
    {
        reselect(m_transect, &CSegmentCombinationLogic::ChooseTransect);
    }
    m_building->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Must run before the loop's table is built, which fetches entries and positions at once.
        // The table keeps addresses of the entry lists, so those functions have to return
        // references to lists that live on in the logic.
        m_logic.ChooseBuilding(m_building->GetSelection());
        // The offsets and transects are the new building's own.
        for (auto [choice, entries, position] :
             {std::tuple{m_offset, &m_logic.OffsetEntries(), m_logic.Offset()},
              std::tuple{m_transect, &m_logic.TransectEntries(), m_logic.Transect()}})
        {
            if (choice)
            {
                // Set drops the selection along with the old entries, so the position has to be
                // set again.
                choice->Set(ChoiceTexts(*entries));
                choice->SetSelection(entries->empty() ? wxNOT_FOUND : position);
            }
        }
        FillList();
    });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { ApplyEnabling(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { ApplyEnabling(); });
    m_list->Bind(wxEVT_CONTEXT_MENU, &CDlgSegmentCombinations::OnContextMenu, this);
    // A button and a menu item with the same effect have separate ids but share a scope. The
    // transect commands use the Building scope. Offset belongs to the plain Separate, Offsets to
    // the button beside the offset list.
    const std::pair<int, ESeparateScope> separations[] = {
        {kIdSegSeparateAll, ESeparateScope::All},           {kIdSegMenuAll, ESeparateScope::All},
        {kIdSegSeparateStage, ESeparateScope::Stage},       {kIdSegMenuStage, ESeparateScope::Stage},
        {kIdSegSeparateTransects, ESeparateScope::Building}, {kIdSegMenuTransects, ESeparateScope::Building},
        {kIdSegSeparateOffsets, ESeparateScope::Offsets},   {kIdSegMenuOffsets, ESeparateScope::Offsets},
        {kIdSegSeparate, ESeparateScope::Offset},           {kIdSegMenuSeparate, ESeparateScope::Offset}};
    for (const auto& [id, scope] : separations)
    {
        // Button events climb to the dialog, so binding here by id is enough. Each id is bound for
        // both event kinds and the unused binding stays idle. `scope = scope` copies the
        // structured binding, which C++17 does not let a lambda capture by name.
        Bind(wxEVT_BUTTON, [this, scope = scope](wxCommandEvent&) { OnSeparate(scope); }, id);
        Bind(wxEVT_MENU, [this, scope = scope](wxCommandEvent&) { OnSeparate(scope); }, id);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCombine(); }, kIdSegCombine);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCombine(); }, kIdSegMenuCombine);
    BindDialogHelp(*this, 47);
}

// Rebuilds the rows after another choice at the top, when even their number may differ. Row r
// stands for segment r + 1, and SelectedSegments relies on that, so the list must not be sorted.
// The old selection goes with the old rows, hence the ApplyEnabling at the end.
void CDlgSegmentCombinations::FillList()
{
    if (m_transectPosition)
    {
        m_transectPosition->SetLabel(wxString::FromUTF8(m_logic.TransectPositionText()));
    }
    m_list->DeleteAllItems();
    const auto rows = m_logic.Rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const long item = m_list->InsertItem(static_cast<long>(r), wxString::FromUTF8(rows[r][0]));
        for (std::size_t c = 1; c < rows[r].size(); ++c)
        {
            m_list->SetItem(item, static_cast<int>(c), wxString::FromUTF8(rows[r][c]));
        }
    }
    ApplyEnabling();
}

// Rewrites only column 4 in place, so the rows stay put where FillList would empty the list. The
// loop stops at the shorter of the column and the list. Clearing the selection makes the next
// command start from a fresh one.
void CDlgSegmentCombinations::RefreshColumn()
{
    const std::vector<int> column = m_logic.CombinedColumn();
    for (std::size_t r = 0; r < column.size() && static_cast<int>(r) < m_list->GetItemCount(); ++r)
    {
        m_list->SetItem(static_cast<long>(r), 4, wxString::Format("%i", column[r]));
    }
    SelectSegments({});
    ApplyEnabling();
}

// GetNextItem searches after the row it is given, so -1 starts at the top, and -1 comes back when
// no more rows are selected. Selected rows 0 and 2 give segments 1 and 3.
std::vector<int> CDlgSegmentCombinations::SelectedSegments() const
{
    std::vector<int> segments;
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        segments.push_back(static_cast<int>(item) + 1);
    }
    return segments;
}

// Replaces the whole selection: {2, 3} selects rows 1 and 2 and deselects the others, and numbers
// without a row are ignored. The last argument of SetItemState is a mask, so a row's focus state
// is not touched.
void CDlgSegmentCombinations::SelectSegments(const std::vector<int>& segments)
{
    for (int item = 0; item < m_list->GetItemCount(); ++item)
    {
        const bool selected = std::find(segments.begin(), segments.end(), item + 1) != segments.end();
        m_list->SetItemState(item, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    ApplyEnabling();
}

// OnContextMenu puts the same question to the logic, so the buttons and the menu agree.
void CDlgSegmentCombinations::ApplyEnabling()
{
    const SSegmentEnabling e = m_logic.Enabling(SelectedSegments());
    m_separateAll->Enable(e.all);
    m_separateStage->Enable(e.stage);
    if (m_separateBuilding)
    {
        m_separateBuilding->Enable(e.building);
    }
    m_separateOffsets->Enable(e.offsets);
    m_separate->Enable(e.offset);
    m_combine->Enable(e.combine);
}

// Refused ends at once, leaving focus and selection alone. Combine applies the segments named in
// the logic's answer, not the raw selection. Any other outcome changes nothing and just gives the
// list the focus.
void CDlgSegmentCombinations::OnCombine()
{
    const SCombineChoice choice = m_logic.ChooseCombination(SelectedSegments());
    if (choice.outcome == SCombineChoice::Refused)
    {
        return;
    }
    if (choice.outcome == SCombineChoice::Combine)
    {
        {
            // The braces end the busy cursor before the column is redrawn.
            wxBusyCursor busy;
            m_logic.Combine(choice.segments);
        }
        RefreshColumn();
    }
    m_list->SetFocus();
}

// Any answer but Yes leaves the logic and the list as they are.
void CDlgSegmentCombinations::OnSeparate(ESeparateScope scope)
{
    if (Tv::MessageBox(m_logic.SeparateQuestion(scope), Tv::kYesNo | Tv::kIconWarning) != Tv::kAnswerYes)
    {
        return;
    }
    m_logic.Separate(scope);
    RefreshColumn();
}

// A chosen item sends wxEVT_MENU to this dialog, where the constructor's bindings lead it to
// OnCombine or OnSeparate. The menu can live on the stack because PopupMenu returns only after it
// has closed.
void CDlgSegmentCombinations::OnContextMenu(wxContextMenuEvent&)
{
    const SSegmentEnabling e = m_logic.Enabling(SelectedSegments());
    wxMenu menu;
    menu.Append(kIdSegMenuCombine, "&Combine")->Enable(e.combine);
    menu.Append(kIdSegMenuSeparate, "&Separate Offset")->Enable(e.offset);
    menu.AppendSeparator();
    menu.Append(kIdSegMenuOffsets, "Separate all &Offsets in Building")->Enable(e.offsets);
    if (m_logic.Generic())
    {
        menu.Append(kIdSegMenuTransects, "Separate all &Transects in Building")->Enable(e.building);
    }
    menu.Append(kIdSegMenuStage, "Separate all &Buildings in Stage")->Enable(e.stage);
    menu.Append(kIdSegMenuAll, "Separate all &Stages")->Enable(e.all);
    PopupMenu(&menu);
}

// The logic is declared before the dialog and so outlives it, as the dialog's reference requires.
// Title and transect row follow the logic's own flag, not the dialog class, so both must be picked
// by the same `generic`.
void RunSegmentCombinations(wxWindow* parent, CGroundelDoc& doc, bool generic, const std::function<void(int)>& explorers)
{
    const Groundel::Charts::PendingChartSelection& chart = doc.m_PendingChartSelection;
    CSegmentCombinationLogic logic(
        doc.Data(), doc.Files().Units(), generic, chart.iStage, chart.iEntity, chart.iTransect, chart.iOffset,
        [generic](GroundelData& model, int stage, int building, int transect, int offset) {
            // Each call makes its own solver, so it takes the preferences as they stand at that
            // moment.
            Tarvex::GroundelSolver solver(&model, &Groundel::Application()->Preferences(), nullptr, {});
            if (generic)
            {
                solver.GenericBuildingDamageAssessment(model, stage, building, transect, offset, true);
            }
            else
            {
                solver.SpecificBuildingDamageAssessment(model, stage, building, offset, true);
            }
        },
        [&doc, explorers](int code) {
            // An empty `explorers` would throw if called, hence the test after the hint.
            doc.SendHint(code);
            if (explorers)
            {
                explorers(code);
            }
            // The marks and the combined results are saved with the model.
            doc.Modify(true);
        });
    if (generic)
    {
        CDlgGenericBuildingSegmentCombinations dialog(parent, logic, doc.Files().Units());
        Runner() ? Runner()(dialog) : dialog.ShowModal();
    }
    else
    {
        CDlgSpecificBuildingSegmentCombinations dialog(parent, logic, doc.Files().Units());
        Runner() ? Runner()(dialog) : dialog.ShowModal();
    }
}

} // namespace Groundel::Dialogs
