/*
 * Lays out and edits the table of displacement lines, and keeps the line numbers held by specific
 * buildings and utilities right when lines are inserted or deleted. ValidateMove leads to
 * RaiseReferences for an insert and ValidateDelete for a delete. Both take a snapshot of the
 * numbers, let the model adjust them in place, and pass the differences to LogChanged, so the
 * adjustments can be undone.
 */
#include "groundel/core/tables/TableDispLines.h"

#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

namespace Groundel::Tables
{

using Tarvex::Data::CDisplacementLine;

namespace
{

// Getter and setter pairs that let the shared reference templates work on either kind of record,
// whose accessors have different names.
const auto kBuildingLine = [](const CSpecificBuilding& b) { return b.GetLine(); };
const auto kSetBuildingLine = [](CSpecificBuilding& b, int line) { b.SetLine(line); };
const auto kUtilityLine = [](const CSpecificUtility& u) { return u.GetDisplacementLine(); };
const auto kSetUtilityLine = [](CSpecificUtility& u, int line) { u.SetLine(line); };

} // namespace

CTableDisplacementLines::CTableDisplacementLines(ITableDocument& doc)
    : CDisplacementTable(doc, TableKind("CTableDisplacementLines"))
{
}

void CTableDisplacementLines::CreateTableView()
{
    const int levelFlag = IsMining() ? Tarvex::kFlagHidden : Tarvex::kFlagEditable;
    const std::string length = LengthLabel();
    Header(1, 3, 0, 0, "Ref.");
    Column(kName, "Name", "");
    Header(1, 1, kStartX, kStartZ, "Start");
    Header(1, 1, kEndX, kEndZ, "End");
    for (int first : {static_cast<int>(kStartX), static_cast<int>(kEndX)})
    {
        Header(2, 2, first, first, "X");
        Header(2, 2, first + 1, first + 1, "Y");
        Header(2, 2, first + 2, first + 2, "Z(level)");
        for (int f = first; f <= first + 2; ++f)
        {
            Header(3, 3, f, f, length);
        }
    }
    AddStringField(15, Tarvex::kFlagEditable);
    for (int f = kStartX; f <= kEndZ; ++f)
    {
        AddDoubleField(8, 3, f == kStartZ || f == kEndZ ? levelFlag : Tarvex::kFlagEditable);
    }
    // Comes after the name and the six coordinates, fields 1 to 7, because the four columns it
    // adds start at kIntervals, which is 8.
    DefineIntervalsToCalculate(kIntervals, levelFlag);
    SetFieldDefault(kName, "Displacement Line #");
    for (int f : {kStartX, kStartY, kStartZ, kEndZ})
    {
        SetFieldDefault(f, "0");
    }
    SetFieldDefault(kEndX, "1");
    SetFieldDefault(kEndY, "1");
    SetUpTable(Count());
}

void CTableDisplacementLines::Show(int n, const CDisplacementLine& l)
{
    SetFieldValue(n, kName, l.GetName());
    ShowPoint(n, kStartX, l.GetStart());
    ShowPoint(n, kEndX, l.GetEnd());
    ShowIntervalsToCalculate(n, kIntervals, l.GetIntervalsAlongLine(), l.GetInterpolate_Imported_Displacement(), l);
}

void CTableDisplacementLines::Read(int n, CDisplacementLine& l) const
{
    l.SetName(GetFieldText(n, kName));
    l.SetStart(ReadPoint(n, kStartX, l.GetStart()));
    l.SetEnd(ReadPoint(n, kEndX, l.GetEnd()));
    // These two pass through locals because the helper changes them by reference; the surface type
    // and calculate cells go straight into the record.
    int intervals = l.GetIntervalsAlongLine();
    bool interpolate = l.GetInterpolate_Imported_Displacement();
    ReadIntervalsToCalculate(n, kIntervals, intervals, interpolate, l);
    l.SetIntervalsAlongLine(intervals);
    l.SetInterpolate_Imported_Displacement(interpolate);
}

CTableDisplacementLines::SSnapshot CTableDisplacementLines::Snapshot()
{
    return {ReferenceNumbers(Model().GetSpecificBuildings(), kBuildingLine),
            ReferenceNumbers(Model().GetSpecificUtilities(), kUtilityLine)};
}

void CTableDisplacementLines::LogChanged(const SSnapshot& before)
{
    LogChangedReferences(Doc().UndoLog(), Model().GetSpecificBuildings(), before.buildings, kBuildingLine,
                         kSetBuildingLine);
    LogChangedReferences(Doc().UndoLog(), Model().GetSpecificUtilities(), before.utilities, kUtilityLine,
                         kSetUtilityLine);
}

bool CTableDisplacementLines::ValidateMove(int type, int first, int last)
{
    return ValidateReferencedMove(type, first, last);
}

void CTableDisplacementLines::RaiseReferences(int first, int count)
{
    // Taken before the model changes the numbers in place; afterwards the old ones could not be
    // recovered for the log.
    const SSnapshot before = Snapshot();
    Model().AdjustLineIndicesForInsertion(first, count);
    LogChanged(before);
}

// Asks only when a building or utility is on one of the lines, and a refusal returns before
// anything in the model has changed. The lines themselves are not deleted here: returning true
// lets the move go on to do that.
bool CTableDisplacementLines::ValidateDelete(int first, int last)
{
    GroundelData& m = Model();
    int building = 0;
    int buildingLine = 0;
    int utility = 0;
    int utilityLine = 0;
    // Each call also gives the number of a record found and of its line, which are used below only
    // when it returned true.
    const bool buildings = m.AnyBuildingOnAnyOfTheLines(building, buildingLine, first, last);
    const bool utilities = m.AnyUtilityOnAnyOfTheLines(utility, utilityLine, first, last);
    std::string message;
    if (buildings)
    {
        message += fmt::sprintf(kBuildingsOnLines, m.GetSpecificBuilding(building).GetName(),
                                m.GetDisplacementLine(buildingLine).GetName());
    }
    if (utilities)
    {
        message += fmt::sprintf(kUtilitiesOnLines, m.GetSpecificUtility(utility).GetName(),
                                m.GetDisplacementLine(utilityLine).GetName());
    }
    if (buildings && utilities)
    {
        message += kContinueQuestionShort;
    }
    if (!message.empty() &&
        Tarvex::TvWin::MessageBox(message, Tarvex::TvWin::kYesNo) != Tarvex::TvWin::kAnswerYes)
    {
        return false;
    }
    // Opened only after the question is settled, so a refused delete leaves no undo step, and
    // before the first logged change, so that all of them fall into this one.
    OpenMoveBatch();
    const SSnapshot before = Snapshot();
    std::vector<int> listedBuildings;
    std::vector<int> listedUtilities;
    m.AdjustLineIndicesOfBuildingsAndUtilities(listedBuildings, listedUtilities, first, last);
    // Logged ahead of the deletions below, which shift the positions that the snapshot is matched
    // by. The listed numbers also refer to the vectors as they stand at this point.
    LogChanged(before);
    DeleteListedRecords(Doc().UndoLog(), m.GetSpecificBuildings(), listedBuildings);
    DeleteListedRecords(Doc().UndoLog(), m.GetSpecificUtilities(), listedUtilities);
    return true;
}

} // namespace Groundel::Tables
