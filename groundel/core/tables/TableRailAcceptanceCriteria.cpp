/*
 * Edits the rail acceptance criteria as a grid and keeps the rail tracks, which refer to criteria
 * by number, in step when rows are inserted or deleted. One table of column numbers drives the
 * layout, loading, validation and saving, so the three criterion types share the same loops.
 * Before a move, ValidateMove asks its questions, opens the undo batch and corrects the tracks;
 * MoveRec then moves the criteria themselves. Track numbers are copied before the model adjusts
 * them, and the differences are logged afterwards. Each "used" switch decides whether the value
 * cell to its right is shown.
 */
#include "groundel/core/tables/TableRailAcceptanceCriteria.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;

namespace
{

// The columns of one criterion type: its base (0 for cant), threshold check and limit check;
// each value stands right of its check.
struct STypeColumns
{
    // Field numbers start at 1 here, so 0 is free to mean that the type has no base column.
    int base;
    int thresholdCheck;
    int limitCheck;
};
constexpr STypeColumns kTypeColumns[CRailAcceptanceCriteria::NUM_TYPES] = {{0, 2, 4}, {6, 7, 9}, {11, 12, 14}};

// The result has one entry per track in track order, so entry i belongs to track number i + 1.
std::vector<int> CriteriaNumbers(const std::vector<CRailTrack>& tracks)
{
    std::vector<int> numbers;
    for (const CRailTrack& t : tracks)
    {
        numbers.push_back(t.GetCriteria());
    }
    return numbers;
}

} // namespace

void LogChangedRailTrackCriteria(Tarvex::CUndoRedoManager& log, std::vector<CRailTrack>& tracks,
                                 const std::vector<int>& before)
{
    // The two lists are compared by position, so no track may be added or removed between taking
    // the copy and this call. The loop stops at the end of the shorter list.
    for (std::size_t i = 0; i < tracks.size() && i < before.size(); ++i)
    {
        if (tracks[i].GetCriteria() != before[i])
        {
            // The model has already changed the track, so the old number is put back first and the
            // adjusted track is then stored through the log. If track 2 went from criteria 5 to 6,
            // it is set back to 5 and logged as replaced by the one with 6, so undo returns it to
            // 5.
            CRailTrack adjusted = tracks[i];
            tracks[i].SetCriteria(before[i]);
            UndoableSetRailTrack(log, tracks, static_cast<int>(i + 1), adjusted);
        }
    }
}

// Relies on a value standing one column right of its check: field 10 matches the limit check 9 of
// the short base, while field 6, a base, matches nothing and gives 0.
int CTableRailAcceptanceCriteria::CheckOfValue(int field)
{
    for (const STypeColumns& c : kTypeColumns)
    {
        if (field == c.thresholdCheck + 1)
        {
            return c.thresholdCheck;
        }
        if (field == c.limitCheck + 1)
        {
            return c.limitCheck;
        }
    }
    return 0;
}

CTableRailAcceptanceCriteria::CTableRailAcceptanceCriteria(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableRailAcceptanceCriteria"))
{
}

// Gives a copy of the stored record, or a new default one when the row is 0 or lies past the last
// record.
CRailAcceptanceCriteria CTableRailAcceptanceCriteria::CriteriaOrDefault(int n)
{
    return n >= 1 && n <= Model().NumRailAcceptanceCriteria() ? Model().GetRailAcceptanceCriteria(n)
                                                               : SUndoKind<CRailAcceptanceCriteria>::New();
}

void CTableRailAcceptanceCriteria::CreateTableView()
{
    const std::string displacement = Units().UnitString(Tarvex::dimDisplacement, true);
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    Header(1, 3, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Name");
    Header(1, 1, 2, 5, "Cant");
    Header(1, 1, 6, 10, "Twist (short base)");
    Header(1, 1, 11, 15, "Twist (long base)");
    for (const STypeColumns& c : kTypeColumns)
    {
        if (c.base != 0)
        {
            Header(2, 2, c.base, c.base, "Base");
            Header(3, 3, c.base, c.base, length);
        }
        Header(2, 2, c.thresholdCheck, c.thresholdCheck + 1, "Threshold");
        Header(2, 2, c.limitCheck, c.limitCheck + 1, "Limit");
        // The two check columns of a type are treated alike: for the long base, 12 and 14 are
        // headed "Check", and 13 and 15 carry the displacement unit.
        for (int check : {c.thresholdCheck, c.limitCheck})
        {
            Header(3, 3, check, check, "Check");
            Header(3, 3, check + 1, check + 1, displacement);
        }
    }
    const CRailAcceptanceCriteria defaults = SUndoKind<CRailAcceptanceCriteria>::New();
    const double fd = Units().Conversion(Tarvex::dimDisplacement);
    const double fl = Units().Conversion(Tarvex::dimLength);
    // Columns are numbered in the order they are added, so this sequence has to match
    // kTypeColumns: name 1, cant 2 to 5, short base 6 to 10, long base 11 to 15.
    AddStringField(20, Tarvex::kFlagEditable);
    SetFieldDefault(kName, defaults.GetName());
    for (int type = 0; type < CRailAcceptanceCriteria::NUM_TYPES; ++type)
    {
        const STypeColumns& c = kTypeColumns[type];
        if (c.base != 0)
        {
            AddDoubleField(5, 3, Tarvex::kFlagEditable);
            // Defaults are set as cell text, so they are converted to the user's unit here, just
            // as LoadRec converts stored values.
            SetFieldDefault(c.base, fmt::format("{:.3f}", defaults.GetBase(type) * fl));
        }
        for (const bool limit : {false, true})
        {
            const int check = limit ? c.limitCheck : c.thresholdCheck;
            AddBOOLField(5, Tarvex::kFlagEditable, m_yesNo);
            AddDoubleField(5, 3, Tarvex::kFlagEditable);
            const bool used = limit ? defaults.IsLimitUsed(type) : defaults.IsThresholdUsed(type);
            const double value = limit ? defaults.GetLimitValue(type) : defaults.GetThresholdValue(type);
            SetFieldDefault(check, used ? "Yes" : "No");
            SetFieldDefault(check + 1, fmt::format("{:.3f}", value * fd));
        }
    }
    SetUpTable(Model().NumRailAcceptanceCriteria());
}

void CTableRailAcceptanceCriteria::LoadRec(int n)
{
    if (n < 1 || n > Model().NumRailAcceptanceCriteria())
    {
        return;
    }
    const CRailAcceptanceCriteria& r = Model().GetRailAcceptanceCriteria(n);
    const double fd = Units().Conversion(Tarvex::dimDisplacement);
    const double fl = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, r.GetName());
    for (int type = 0; type < CRailAcceptanceCriteria::NUM_TYPES; ++type)
    {
        const STypeColumns& c = kTypeColumns[type];
        if (c.base != 0)
        {
            SetFieldValue(n, c.base, r.GetBase(type) * fl);
        }
        // The combo positions follow m_yesNo and count from 1: 1 is "Yes" and 2 is "No".
        SetFieldValue(n, c.thresholdCheck, r.IsThresholdUsed(type) ? 1 : 2);
        SetFieldValue(n, c.thresholdCheck + 1, r.GetThresholdValue(type) * fd);
        SetFieldValue(n, c.limitCheck, r.IsLimitUsed(type) ? 1 : 2);
        SetFieldValue(n, c.limitCheck + 1, r.GetLimitValue(type) * fd);
    }
    // Has to follow the loop above, because the flags are worked out from the check cells it
    // fills.
    RefreshDisplayFlags(n);
}

// A value cell can be edited while its check stands at 1, "Yes". Any other position hides it,
// including 0 for a check without an answer.
void CTableRailAcceptanceCriteria::RefreshDisplayFlags(int n)
{
    for (const STypeColumns& c : kTypeColumns)
    {
        for (int check : {c.thresholdCheck, c.limitCheck})
        {
            SetDisplayFlag(n, check + 1, GetComboFieldValue(n, check) == 1 ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
        }
    }
}

bool CTableRailAcceptanceCriteria::ValidateField(int n, int field)
{
    // Pasted cells skip these tests and their message boxes; ValidateRec still brings the display
    // flags up to date.
    if (IsPasting())
    {
        return true;
    }
    const int check = CheckOfValue(field);
    // Stays false for the name and base columns, because CheckOfValue gives 0 for them.
    const bool checkedYes = check != 0 && GetComboFieldValue(n, check) == 1;
    if (IsFieldBlank(n, field))
    {
        // Text that is not a number is dealt with inside the blank branch and has to be refused
        // before the exits below can accept the cell as merely empty.
        if (RefuseNotANumber(*this, n, field))
        {
            return false;
        }
        // A blank value is accepted without further questions while its check is not "Yes", since
        // the criterion is then not in use.
        if (check != 0 && !checkedYes)
        {
            return true;
        }
        if (!AcceptBlank(n, field))
        {
            return false;
        }
    }
    else if (checkedYes && GetDoubleFieldValue(n, field) < 0)
    {
        Tv::MessageBox(fmt::sprintf(Dialogs::kMustNotBeNegative, "Thresholds and limits"), Tv::kOk);
        return false;
    }
    else if ((field == kShortBase || field == kLongBase) && GetDoubleFieldValue(n, field) < 0)
    {
        Tv::MessageBox(fmt::sprintf(Dialogs::kMustNotBeNegative, "Bases"), Tv::kOk);
        return false;
    }
    RefreshDisplayFlags(n);
    return true;
}

bool CTableRailAcceptanceCriteria::ValidateRec(int n)
{
    RefreshDisplayFlags(n);
    return true;
}

void CTableRailAcceptanceCriteria::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumRailAcceptanceCriteria()))
    {
        return;
    }
    // The cells are laid over the stored record, so a cell without a usable value can fall back on
    // what was there before.
    CRailAcceptanceCriteria r = CriteriaOrDefault(n);
    const double fd = Units().Conversion(Tarvex::dimDisplacement);
    const double fl = Units().Conversion(Tarvex::dimLength);
    r.SetName(TrimmedName(GetFieldText(n, kName)));
    for (int type = 0; type < CRailAcceptanceCriteria::NUM_TYPES; ++type)
    {
        const STypeColumns& c = kTypeColumns[type];
        if (c.base != 0)
        {
            r.SetBase(type, CellOrStored(*this, n, c.base, r.GetBase(type), fl));
        }
        // Position 0 means that the cell holds neither answer; the switch then keeps its stored
        // state.
        if (GetComboFieldValue(n, c.thresholdCheck) != 0)
        {
            r.SetThresholdUsed(type, !GetBOOLFieldValue(n, c.thresholdCheck));
        }
        if (GetComboFieldValue(n, c.limitCheck) != 0)
        {
            r.SetLimitUsed(type, !GetBOOLFieldValue(n, c.limitCheck));
        }
        r.SetThresholdValue(type, CellOrStored(*this, n, c.thresholdCheck + 1, r.GetThresholdValue(type), fd));
        r.SetLimitValue(type, CellOrStored(*this, n, c.limitCheck + 1, r.GetLimitValue(type), fd));
    }
    UndoableSetRailAcceptanceCriteria(Doc().UndoLog(), Criteria(), n, r);
    // The row shows what was stored: lists and numbers in their normal form.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableRailAcceptanceCriteria::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Criteria(), type, first, last, count);
}

void CTableRailAcceptanceCriteria::LogChangedTracks(const std::vector<int>& before)
{
    LogChangedRailTrackCriteria(Doc().UndoLog(), Model().GetRailTracks(), before);
}

// Runs before the rows move, while track and criteria numbers still fit each other. Returning
// false cancels the move, so the refusals come before anything is changed.
bool CTableRailAcceptanceCriteria::ValidateMove(int type, int first, int last)
{
    // This kind of move is refused outright, without a question.
    if (type == 2)
    {
        return false;
    }
    // The results question comes first, whatever the move.
    if (!InlineResultsQuestion())
    {
        return false;
    }
    if (type == 1)
    {
        return ValidateDelete(first, last);
    }
    if (type == 4)
    {
        // The batch is opened before the first change is logged, so that renumbering the tracks
        // and inserting the rows are undone as one step. Inserting rows 3 to 4 passes a count of 4
        // - 3 + 1 = 2.
        OpenMoveBatch();
        const std::vector<int> before = CriteriaNumbers(Model().GetRailTracks());
        Model().AdjustRailCriteriaIndicesForInsertion(first, last - first + 1);
        LogChangedTracks(before);
    }
    return true;
}

// Asks before deleting criteria that tracks refer to, then renumbers the remaining tracks and
// deletes those listed. The criteria rows themselves are left to MoveRec.
bool CTableRailAcceptanceCriteria::ValidateDelete(int first, int last)
{
    GroundelData& m = Model();
    // The selection can reach past the last stored record, where no track can refer to anything.
    last = std::min(last, m.NumRailAcceptanceCriteria());
    int track = 0;
    int criteria = 0;
    // The call fills in one track and one criteria number as the example for the message; they are
    // read only when it returns true.
    const bool referred = m.AnyRailTrackRefersToCriteria(track, criteria, first, last);
    if (referred && Tv::MessageBox(fmt::sprintf(kRailTracksOnCriteria, m.GetRailTrack(track).GetName(),
                                                m.GetRailAcceptanceCriteria(criteria).GetName()),
                                   Tv::kYesNo) != Tv::kAnswerYes)
    {
        // Leaves before the batch is opened, so a refusal changes nothing in the model or the log.
        return false;
    }
    Tarvex::CUndoRedoManager& log = Doc().UndoLog();
    OpenMoveBatch();
    const std::vector<int> before = CriteriaNumbers(m.GetRailTracks());
    std::vector<int> listed;
    m.AdjustCriteriaIndicesOfRailTracks(listed, first, last);
    // Has to come before the deletions below, which would shift the tracks against the positions
    // in the copy.
    LogChangedTracks(before);
    // std::unique drops only neighbouring duplicates, so the list is sorted first; a track listed
    // twice would otherwise cost a second track its place.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    // Deletes from the highest number down, so the numbers still to come stay valid. With 2 and 4
    // listed, deleting 2 first would turn track 4 into track 3.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
    {
        LogAndDelete(log, m.GetRailTracks(), *it, *it);
    }
    return true;
}

bool CTableRailAcceptanceCriteria::RunRecordDialog(int n)
{
    // Keeps the dialog's state for the comparison and the storing that follow; both read m_wizard,
    // so they depend on this call.
    m_wizard.emplace(n, CriteriaOrDefault(n), Units());
    return DialogFactory().EditRailAcceptanceCriteria(*m_wizard);
}

bool CTableRailAcceptanceCriteria::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Criteria(), n, m_wizard);
}

void CTableRailAcceptanceCriteria::StoreWizardRecord(int n)
{
    // The dialog edits the stored record: what it did not show stays as it was.
    StoreFromWizard(Criteria(), n, m_wizard,
                    [&](const Dialogs::CRailCriteriaDialogLogic& w) { return w.Apply(CriteriaOrDefault(n)); });
}

} // namespace Groundel::Tables
