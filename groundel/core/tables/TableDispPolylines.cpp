/*
 * Builds the editing grid for displacement polylines and keeps the numbers by which utilities
 * refer to them in step as rows come and go. CreateTableView lays out the columns and the polyline
 * choices; Show fills a row from a record and Read carries the cells back, with ChosenPolyline
 * turning the combo cell into a number. RaiseReferences and ValidateDelete share one pattern: copy
 * the utilities' numbers, let the model adjust them, then log the differences for undo. The copy
 * has to come before the adjustment, or there would be nothing to compare.
 */
#include "groundel/core/tables/TableDispPolylines.h"

#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

namespace Groundel::Tables
{

using Tarvex::Data::CDisplacementPolyline;

namespace
{

const auto kUtilityPolyline = [](const CSpecificUtility& u) { return u.GetDisplacementPolyline(); };
const auto kSetUtilityPolyline = [](CSpecificUtility& u, int p) { u.SetDisplacementPolyline(p); };

} // namespace

// Choice i stands for polyline i, so an unnamed polyline still holds its place in the list. With
// two polylines, the first named A and the second unnamed, and a highest of 4, the result is A, 2,
// 3, 4.
std::vector<std::string> PolylineChoices(const std::vector<Tarvex::Data::CPolylinePlus>& polylines, int highest)
{
    const int count = std::max(static_cast<int>(polylines.size()), highest);
    std::vector<std::string> choices;
    for (int i = 1; i <= count; ++i)
    {
        const bool named = i <= static_cast<int>(polylines.size()) && !polylines[i - 1].GetName().empty();
        choices.push_back(named ? polylines[i - 1].GetName() : fmt::sprintf("%i", i));
    }
    if (choices.empty())
    {
        choices.push_back("1");
    }
    return choices;
}

CTableDisplacementPolylines::CTableDisplacementPolylines(ITableDocument& doc)
    : CDisplacementTable(doc, TableKind("CTableDisplacementPolylines"))
{
}

void CTableDisplacementPolylines::CreateTableView()
{
    const int surfaceFlag = IsMining() ? Tarvex::kFlagHidden : Tarvex::kFlagEditable;
    // Collects the largest number in use, so that a record pointing a little past the model's
    // polylines still finds its number among the choices.
    int highest = 0;
    for (const CDisplacementPolyline& d : Records())
    {
        // A number far beyond the model's polylines is shown blank rather than listed up to.
        if (d.GetPolyline() <= Model().NumPolylines() + kMaxIntervals)
        {
            highest = std::max(highest, d.GetPolyline());
        }
    }
    Header(1, 3, 0, 0, "Ref.");
    Column(kName, "Name", "");
    Column(kPolyline, "Polyline", "");
    const std::vector<std::string> polylines = PolylineChoices(Model().GetPolylines(), highest);
    AddStringField(15, Tarvex::kFlagEditable);
    AddComboField(8, Tarvex::kFlagEditable, polylines);
    DefineIntervalsToCalculate(kIntervals, surfaceFlag);
    SetFieldDefault(kName, "Displacement Polyline #");
    // front() needs a non-empty list, which PolylineChoices guarantees by falling back to "1".
    SetFieldDefault(kPolyline, polylines.front());
    SetUpTable(Count());
}

void CTableDisplacementPolylines::Show(int n, const CDisplacementPolyline& d)
{
    SetFieldValue(n, kName, d.GetName());
    SetFieldValue(n, kPolyline, d.GetPolyline());
    ShowIntervalsToCalculate(n, kIntervals, d.GetIntervalsAlongLine(), d.GetInterpolate_Imported_Displacement(), d);
}

void CTableDisplacementPolylines::Read(int n, CDisplacementPolyline& d) const
{
    d.SetName(GetFieldText(n, kName));
    // Polylines count from 1, so a stored 0 or negative number that ChosenPolyline hands back
    // becomes 1.
    d.SetPolyline(std::max(1, ChosenPolyline(n, d.GetPolyline())));
    // Both values start from the record, so whatever the reading leaves alone is written back
    // unchanged.
    int intervals = d.GetIntervalsAlongLine();
    bool interpolate = d.GetInterpolate_Imported_Displacement();
    ReadIntervalsToCalculate(n, kIntervals, intervals, interpolate, d);
    d.SetIntervalsAlongLine(intervals);
    d.SetInterpolate_Imported_Displacement(interpolate);
}

int CTableDisplacementPolylines::ChosenPolyline(int n, int current) const
{
    const auto& choices = Field(kPolyline).choices;
    const std::string text = GetFieldText(n, kPolyline);
    // With choices A, B, A and a current number of 3, the text A fits position 3, so 3 is kept
    // even if the combo reports position 1. The range test guards the index, as current may lie
    // beyond the list.
    const bool showsCurrent = current >= 1 && current <= static_cast<int>(choices.size()) &&
                              choices[static_cast<std::size_t>(current - 1)] == text;
    const int position = GetComboFieldValue(n, kPolyline);
    return showsCurrent || position == 0 ? current : position;
}

bool CTableDisplacementPolylines::ValidateMove(int type, int first, int last)
{
    return ValidateReferencedMove(type, first, last);
}

void CTableDisplacementPolylines::RaiseReferences(int first, int count)
{
    const auto before = ReferenceNumbers(Model().GetSpecificUtilities(), kUtilityPolyline);
    Model().AdjustDisplacementPolylineIndicesForInsertion(first, count);
    LogChangedReferences(Doc().UndoLog(), Model().GetSpecificUtilities(), before, kUtilityPolyline,
                         kSetUtilityPolyline);
}

bool CTableDisplacementPolylines::ValidateDelete(int first, int last)
{
    GroundelData& m = Model();
    int utility = 0;
    int polyline = 0;
    // The two numbers are filled in by the call and name one example pair for the question.
    if (m.AnyUtilityOnAnyOfTheDisplacementPolylines(utility, polyline, first, last))
    {
        const std::string message = fmt::sprintf(kUtilitiesOnDisplacementPolylines, m.GetSpecificUtility(utility).GetName(),
                                                  m.GetDisplacementPolyline(polyline).GetName()) +
                                    kContinueQuestionShort;
        // Asked before anything is touched, so a refusal leaves the model and the undo log as they
        // were.
        if (Tarvex::TvWin::MessageBox(message, Tarvex::TvWin::kYesNo) != Tarvex::TvWin::kAnswerYes)
        {
            return false;
        }
    }
    OpenMoveBatch();
    const auto before = ReferenceNumbers(m.GetSpecificUtilities(), kUtilityPolyline);
    std::vector<int> listed;
    m.AdjustDisplacementPolylineIndicesOfUtilities(listed, first, last);
    // Logged before the listed utilities are deleted, while each one still stands where the
    // earlier copy of the numbers found it.
    LogChangedReferences(Doc().UndoLog(), m.GetSpecificUtilities(), before, kUtilityPolyline, kSetUtilityPolyline);
    DeleteListedRecords(Doc().UndoLog(), m.GetSpecificUtilities(), listed);
    return true;
}

} // namespace Groundel::Tables
