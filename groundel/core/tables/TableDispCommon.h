#pragma once

// What the displacement point, line, polyline and grid tables share: their choice lists, the
// range of an interval count, the reading of cells back into a record, and the upkeep of the
// references that buildings and utilities hold to displacement lines and polylines, logged in
// the move's undo step.

#include "groundel/core/tables/TableViewBase.h"
#include "groundel/core/tables/Undoable.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::Tables
{

inline constexpr const char* kContinueQuestionShort = "\nDo you wish to continue?";
inline constexpr const char* kIntervalsNotPositive = "No. of intervals must be greater than zero.";
inline constexpr const char* kIntervalsOutOfRange = "Please enter a value between 1 and 99999.";
// Above this the analysis would size its result store from one cell without limit.
inline constexpr int kMaxIntervals = 99999;

// "Yes", "No": position 1 is true.
const std::vector<std::string>& YesNoChoices();
// The two surface-type texts in the order of their values.
std::vector<std::string> SurfaceTypeChoices();

// The check of a typed interval count: false after the message when it is out of range.
bool CheckTypedIntervals(int count);

// Cell readers that leave the value alone when the cell is blank (a blank accepted with
// Cancel), so that a record never takes a NaN or a 0 count; a length also when the cell still
// shows it as written, so that an untouched cell never stores its rounding.
void ReadLength(const Tarvex::CTableCore& t, int n, int field, double factor, double& value);
void ReadCount(const Tarvex::CTableCore& t, int n, int field, int& value);
// "Yes"/"No" cells by position: the first entry is true.
void ReadYes(const Tarvex::CTableCore& t, int n, int field, bool& value);

// Whether two records give the same results: all they hold but their names (and their display
// flags, which no table edits) is what the analysis reads.
bool SameResultInputs(const Tarvex::Data::CDisplacementPoint& a, const Tarvex::Data::CDisplacementPoint& b);
bool SameResultInputs(const Tarvex::Data::CDisplacementLine& a, const Tarvex::Data::CDisplacementLine& b);
bool SameResultInputs(const Tarvex::Data::CDisplacementPolyline& a, const Tarvex::Data::CDisplacementPolyline& b);
bool SameResultInputs(const Tarvex::Data::CDisplacementGrid& a, const Tarvex::Data::CDisplacementGrid& b);
// The same with the name and display flags: storing one over the other changes nothing.
template <class R>
bool SameRecordInputs(const R& a, const R& b)
{
    return SameResultInputs(a, b) && a.GetName() == b.GetName() && a.GetShow() == b.GetShow() &&
           a.GetLabel() == b.GetLabel();
}

// ---- references held by other records, as numbers read and written through two functions.

template <class R, class Get>
std::vector<int> ReferenceNumbers(const std::vector<R>& records, Get get)
{
    std::vector<int> numbers;
    numbers.reserve(records.size());
    for (const R& r : records)
    {
        numbers.push_back(get(r));
    }
    return numbers;
}

// Logs as a record replacement each record whose reference changed since `before`.
template <class R, class Get, class Set>
void LogChangedReferences(CUndoRedoManager& log, std::vector<R>& records, const std::vector<int>& before, Get get,
                          Set set)
{
    for (std::size_t i = 0; i < records.size() && i < before.size(); ++i)
    {
        if (get(records[i]) != before[i])
        {
            R adjusted = records[i];
            set(records[i], before[i]);
            UndoableSet(log, records, static_cast<int>(i + 1), adjusted);
        }
    }
}

// Deletes the listed records (1-based) from the highest number down, each logged.
template <class R>
void DeleteListedRecords(CUndoRedoManager& log, std::vector<R>& records, std::vector<int> list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        LogAndDelete(log, records, *it, *it);
    }
}

// The base of the four tables: the mining flag, the shared checks of an intervals column and
// the reference upkeep that opens the move's undo step.
class CDisplacementTableBase : public CGroundelTableView
{
public:
    using CGroundelTableView::CGroundelTableView;

    // A mining problem: levels and surface types do not apply.
    bool IsMining() { return Model().GetGeneral().GetProblemType() != GeoGroundelGeneral::TUNNEL; }

    // A blank cell asks; a count outside 1 .. 99999 in an intervals column is refused.
    bool ValidateField(int n, int field) override;
    // Pasted rows: the counts in range, then the results question; typed rows: the counts only.
    bool ValidateRec(int n) override;

protected:
    // The results question, then type 2 refused; true to go on.
    bool ResultsThenRefuseType2(int type);
    // The moves of a kind that other records refer to by number: a delete asks about and
    // renumbers the referrers (ValidateDelete), an insert raises their numbers
    // (RaiseReferences), both in the move's undo step; type 2 is refused.
    bool ValidateReferencedMove(int type, int first, int last);
    virtual bool ValidateDelete(int /*first*/, int /*last*/) { return true; }
    virtual void RaiseReferences(int /*first*/, int /*count*/) {}
    // Header cells of one column: caption over rows 1-2, unit label in row 3.
    void Column(int field, const std::string& caption, const std::string& unit);
    std::string LengthLabel() const { return Units().UnitString(Tarvex::dimLength, true); }
    // Inline results question refused: the row goes back to what the model holds.
    void PutRowBack(int n, int count);
    // The surface type and calculate cells shown and read back.
    void ShowCommon(int n, const Tarvex::Data::CDisplacementData& r, int surfaceField, int calculateField);
    void ReadCommon(int n, Tarvex::Data::CDisplacementData& r, int surfaceField, int calculateField) const;

    // The last four columns of lines and polylines, from `first` on: intervals, surface type,
    // interpolate and calculate, with their headers and defaults.
    void DefineIntervalsToCalculate(int first, int surfaceFlag);
    // Their cells shown and read back.
    void ShowIntervalsToCalculate(int n, int first, int intervals, bool interpolate,
                                  const Tarvex::Data::CDisplacementData& r);
    void ReadIntervalsToCalculate(int n, int first, int& intervals, bool& interpolate,
                                  Tarvex::Data::CDisplacementData& r) const;
    // Three length cells from `first` on: x, y, z in the user's unit.
    void ShowPoint(int n, int first, const Vec3<double>& p);
    Vec3<double> ReadPoint(int n, int first, Vec3<double> p) const;

    // The intervals columns, if any.
    std::vector<int> m_intervalFields;
};

// The record dialog of each kind, through the installed factory.
std::optional<Tarvex::Data::CDisplacementPoint> EditInDialog(const Tarvex::Data::CDisplacementPoint& r,
                                                             GroundelData& model, const Tarvex::Data::CUnit& units,
                                                             bool mining);
std::optional<Tarvex::Data::CDisplacementLine> EditInDialog(const Tarvex::Data::CDisplacementLine& r,
                                                            GroundelData& model, const Tarvex::Data::CUnit& units,
                                                            bool mining);
std::optional<Tarvex::Data::CDisplacementPolyline> EditInDialog(const Tarvex::Data::CDisplacementPolyline& r,
                                                                GroundelData& model, const Tarvex::Data::CUnit& units,
                                                                bool mining);
std::optional<Tarvex::Data::CDisplacementGrid> EditInDialog(const Tarvex::Data::CDisplacementGrid& r,
                                                            GroundelData& model, const Tarvex::Data::CUnit& units,
                                                            bool mining);

// One table of records R held in `Records()`: loading, storing, moving and the wizard are the
// same for every kind; a kind shows and reads its own cells.
template <class R>
class CDisplacementTable : public CDisplacementTableBase
{
public:
    using CDisplacementTableBase::CDisplacementTableBase;

    void LoadRec(int n) override
    {
        if (n < 1)
        {
            return;
        }
        if (n > Count())
        {
            SetBlankRec(n);
            return;
        }
        Show(n, Records()[static_cast<std::size_t>(n - 1)]);
    }

    void SaveRec(int n) override
    {
        const int count = Count();
        const auto rowRecord = [&] {
            R record = n <= count ? Records()[static_cast<std::size_t>(n - 1)] : SUndoKind<R>::New();
            Read(n, record);
            return record;
        };
        // A rename leaves every result as it is: only an edit that can change them asks.
        const bool keepsResults = n <= count && SameResultInputs(Records()[static_cast<std::size_t>(n - 1)], rowRecord());
        if (RowChangesNothing(n) || (!keepsResults && !InlineResultsQuestion()))
        {
            PutRowBack(n, count);
            return;
        }
        // Read again once the question is answered: the record holds its results, deleted on OK.
        UndoableSetIfChanged(Doc().UndoLog(), Records(), n, rowRecord());
        Doc().SetModifiedFlag(true);
        AfterEditNotification();
    }

    void MoveRec(int type, int first, int last, int count) override
    {
        MoveRecords(Records(), type, first, last, count);
    }

protected:
    virtual std::vector<R>& Records() = 0;
    // The cells of row n from a record, and a record from the cells (blank cells keep its values).
    virtual void Show(int n, const R& record) = 0;
    virtual void Read(int n, R& record) const = 0;
    int Count() { return static_cast<int>(Records().size()); }

    bool RunRecordDialog(int n) override
    {
        const R record = n <= Count() ? Records()[static_cast<std::size_t>(n - 1)] : SUndoKind<R>::New();
        m_wizardResult = EditInDialog(record, Model(), Units(), IsMining());
        return m_wizardResult.has_value();
    }
    void StoreWizardRecord(int n) override
    {
        // The dialog edited a copy holding the results then: once deleted they stay so.
        if (m_wizardResult && n >= 1 && n <= Count() && !Records()[static_cast<std::size_t>(n - 1)].ResultsExist(-1))
        {
            m_wizardResult->DeleteResults();
        }
        StoreFromWizard(Records(), n, m_wizardResult);
    }
    bool WizardRecordUnchanged(int n) override { return WizardKept(n, SameRecordInputs<R>); }
    bool WizardKeepsResults(int n) override
    {
        return WizardKept(n, [](const R& a, const R& b) { return SameResultInputs(a, b); });
    }

private:
    template <class Same>
    bool WizardKept(int n, Same same)
    {
        return m_wizardResult && n >= 1 && n <= Count() &&
               same(Records()[static_cast<std::size_t>(n - 1)], *m_wizardResult);
    }

    std::optional<R> m_wizardResult;
};

} // namespace Groundel::Tables
