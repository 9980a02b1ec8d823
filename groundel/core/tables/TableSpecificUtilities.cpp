/*
 * Shows specific utilities as grid rows and writes edited rows back through the undo log.
 * CreateTableView builds the reference lists and columns, and it has to run before a row is loaded
 * or saved, because LoadRec and SaveRec dereference those lists. LoadRec turns a record into
 * cells, with references as list positions and lengths in display units; SaveRec does the reverse,
 * then calls LoadRec to show the result. ValidateField and ValidateRec keep the followed length
 * and the hidden cells in step with unsaved edits, sharing m_lastValidated. The record dialog is a
 * second route, with its editing state in m_wizard.
 */
#include "groundel/core/tables/TableSpecificUtilities.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;

// Just the No/Yes entries are filled here; the reference lists depend on the model's records and
// wait for CreateTableView.
CTableSpecificUtilities::CTableSpecificUtilities(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableSpecificUtilities")), m_noYes(Dialogs::NoYesEntries())
{
}

// Returns a copy, so a caller can change it freely before storing it.
CSpecificUtility CTableSpecificUtilities::UtilityOrDefault(int n)
{
    // Row numbers start at 1. A row past the last record, such as row 4 of a three-record table,
    // gets a new record with the default values.
    return n >= 1 && n <= Model().NumSpecificUtilities() ? Model().GetSpecificUtility(n)
                                                         : SUndoKind<CSpecificUtility>::New();
}

// Can run again: emplace replaces each list, so the combo columns are rebuilt from the model's
// present records.
void CTableSpecificUtilities::CreateTableView()
{
    GroundelData& m = Model();
    // The order matters: LoadRec and ShowFollowedLength use entry 1 for a line and 2 for a
    // polyline.
    m_dataTypes = {"Line", "Polyline"};
    m_lines.emplace(Dialogs::SpecificUtilityLines(m));
    m_polylines.emplace(Dialogs::SpecificUtilityPolylines(m));
    m_dimensions.emplace(Dialogs::UtilityDimensions(m, true));
    m_criteria.emplace(Dialogs::UtilityCriteria(m, true));

    // Captions fill heading rows 1 to 5 and row 6 is left for the length unit; the Ref. column has
    // no unit and spans all six.
    Header(1, 6, 0, 0, "Ref.");
    Header(1, 5, kName, kName, "Utility Name");
    Header(1, 5, kSubName, kSubName, "Sub-Utility Name");
    Header(1, 5, kJointed, kJointed, "Jointed");
    Header(1, 5, kDimension, kDimension, "Dimension");
    Header(1, 5, kCriteria, kCriteria, "Acceptance Criteria/Parameters");
    Header(1, 5, kDataType, kDataType, "Displacement Data Type");
    Header(1, 5, kLine, kLine, "Displacement Line");
    Header(1, 5, kPolyline, kPolyline, "Displacement Polyline");
    Header(1, 5, kFollowedLength, kFollowedLength, "Line/Polyline Length");
    Header(1, 2, kPulloutContinuous, kStrainContinuous, "Treat Polyline segments as continuous");
    Header(3, 5, kPulloutContinuous, kPulloutContinuous, "Pullout");
    Header(3, 5, kStrainContinuous, kStrainContinuous, "Strain");
    Header(1, 2, kStart, kEnd, "Distance Along Displacement Line/Polyline");
    Header(3, 5, kStart, kStart, "Start Distance Along Line");
    Header(3, 5, kEnd, kEnd, "End Distance Along Line");
    Header(1, 5, kPipeLength, kPipeLength, "Pipe Segment Length");
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    for (int f : {kFollowedLength, kStart, kEnd, kPipeLength})
    {
        Header(6, 6, f, f, length);
    }

    // These calls pass no field number, so a column's place comes from the order of the calls,
    // which must match EField. The ninth call, for example, is the read-only kFollowedLength.
    AddStringField(15, Tarvex::kFlagEditable);
    AddStringField(15, Tarvex::kFlagEditable);
    AddBOOLField(6, Tarvex::kFlagEditable, m_noYes);
    AddComboField(15, Tarvex::kFlagEditable, m_dimensions->Texts());
    AddComboField(15, Tarvex::kFlagEditable, m_criteria->Texts());
    AddComboField(10, Tarvex::kFlagEditable, m_dataTypes);
    AddComboField(15, Tarvex::kFlagEditable, m_lines->Texts());
    AddComboField(15, Tarvex::kFlagEditable, m_polylines->Texts());
    AddDoubleField(9, 3, Tarvex::kFlagReadOnly);
    AddBOOLField(8, Tarvex::kFlagEditable, m_noYes);
    AddBOOLField(8, Tarvex::kFlagEditable, m_noYes);
    AddDoubleField(9, 3, Tarvex::kFlagEditable);
    AddDoubleField(9, 3, Tarvex::kFlagEditable);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);

    const CSpecificUtility defaults = SUndoKind<CSpecificUtility>::New();
    // Stored lengths times f give displayed lengths: with a factor of 1000, a stored 2.5 becomes
    // the default text 2500.000.
    const double f = Units().Conversion(Tarvex::dimLength);
    const auto yesNo = [](bool yes) { return yes ? "Yes" : "No"; };
    // Gives the text a combo shows for a record number. PositionOf counts from 1 while Texts() is
    // indexed from 0, so position 3 reads element 2; a number without a position gives an empty
    // text instead of an index below zero.
    const auto listed = [](const CReferenceList& list, int number) {
        const int position = list.PositionOf(number);
        return position >= 1 ? list.Texts()[static_cast<std::size_t>(position - 1)] : std::string();
    };
    SetFieldDefault(kName, defaults.GetName());
    SetFieldDefault(kSubName, defaults.GetSubUtilityName());
    SetFieldDefault(kJointed, yesNo(defaults.GetUtilityType() == CUtility::JOINTED));
    // A number column gets its default only when its list was built from some record or reference.
    if (m.SpecificUtilityHighestDimension() > 0)
    {
        SetFieldDefault(kDimension, listed(*m_dimensions, defaults.GetDimension()));
    }
    if (m.SpecificUtilityHighestCriteria() > 0)
    {
        SetFieldDefault(kCriteria, listed(*m_criteria, defaults.GetCriteria()));
    }
    SetFieldDefault(kDataType, m_dataTypes[defaults.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_LINE ? 0 : 1]);
    if (m.SpecificUtilityHighestLine() > 0)
    {
        SetFieldDefault(kLine, listed(*m_lines, defaults.GetDisplacementLine()));
    }
    if (m.SpecificUtilityHighestPolyline() > 0)
    {
        SetFieldDefault(kPolyline, listed(*m_polylines, defaults.GetDisplacementPolyline()));
    }
    SetFieldDefault(kPulloutContinuous, yesNo(defaults.GetPolySegContinuousPullouts()));
    SetFieldDefault(kStrainContinuous, yesNo(defaults.GetPolySegContinuousStrains()));
    SetFieldDefault(kStart, fmt::format("{:.3f}", defaults.GetLineStart() * f));
    SetFieldDefault(kEnd, fmt::format("{:.3f}", defaults.GetLineEnd() * f));
    SetFieldDefault(kPipeLength, fmt::format("{:.3f}", defaults.GetPipeLength() * f));
    SetUpTable(m.NumSpecificUtilities());
}

void CTableSpecificUtilities::LoadRec(int n)
{
    // A row without a stored record, such as a new one at the end, is left as it is.
    if (n < 1 || n > Model().NumSpecificUtilities())
    {
        return;
    }
    // This is a reference into the model's list, so it must not be kept beyond a change to that
    // list.
    const CSpecificUtility& u = Model().GetSpecificUtility(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, u.GetName());
    SetFieldValue(n, kSubName, u.GetSubUtilityName());
    // Yes/No cells are set by entry number, counted from 1: a jointed utility gets 2, the other
    // kind 1.
    SetFieldValue(n, kJointed, u.GetUtilityType() == CUtility::JOINTED ? 2 : 1);
    // The cell holds the position in the list, not the record number; SaveRec needs the same list
    // to turn it back.
    SetFieldValue(n, kDimension, m_dimensions->PositionOf(u.GetDimension()));
    SetFieldValue(n, kCriteria, m_criteria->PositionOf(u.GetCriteria()));
    SetFieldValue(n, kDataType, u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE ? 2 : 1);
    SetFieldValue(n, kLine, m_lines->PositionOf(u.GetDisplacementLine()));
    SetFieldValue(n, kPolyline, m_polylines->PositionOf(u.GetDisplacementPolyline()));
    SetFieldValue(n, kPulloutContinuous, u.GetPolySegContinuousPullouts() ? 2 : 1);
    SetFieldValue(n, kStrainContinuous, u.GetPolySegContinuousStrains() ? 2 : 1);
    SetFieldValue(n, kStart, u.GetLineStart() * f);
    SetFieldValue(n, kEnd, u.GetLineEnd() * f);
    SetFieldValue(n, kPipeLength, u.GetPipeLength() * f);
    // These three read the row's type, line and polyline cells rather than the record, so they
    // have to follow the assignments above.
    ShowFollowedLength(n);
    ApplyJointedFlags(n);
    ApplyDataTypeFlags(n);
}

// Takes the reference from the cells, so the length follows a choice that has not been saved yet.
// Only the list that matches the row's data type is consulted; the other reference may still hold
// a value in its hidden cell.
void CTableSpecificUtilities::ShowFollowedLength(int n)
{
    const bool polyline = OnPolyline(n);
    const int number = polyline ? m_polylines->NumberAt(GetComboFieldValue(n, kPolyline))
                                : m_lines->NumberAt(GetComboFieldValue(n, kLine));
    // The result goes into the cell without a factor, as FollowedLength is given the units itself.
    SetFieldValue(n, kFollowedLength, Dialogs::FollowedLength(Model(), polyline, number, Units()));
}

void CTableSpecificUtilities::ApplyJointedFlags(int n)
{
    SetDisplayFlag(n, kPipeLength, GetBOOLFieldValue(n, kJointed) ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
}

void CTableSpecificUtilities::ApplyDataTypeFlags(int n)
{
    // OnPolyline counts every entry other than 1 as a polyline, and SaveRec applies the same rule,
    // so the cells shown agree with the type that is stored.
    const bool polyline = OnPolyline(n);
    SetDisplayFlag(n, kLine, polyline ? Tarvex::kFlagHidden : Tarvex::kFlagEditable);
    for (int f : {kPolyline, kPulloutContinuous, kStrainContinuous})
    {
        SetDisplayFlag(n, f, polyline ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
    }
}

// During a paste the caller must set m_lastValidated first, as ValidateField does. Pasting a start
// distance then changes no flags, while pasting the data type switches the line and polyline cells
// but leaves the pipe length alone.
void CTableSpecificUtilities::ApplyDisplayFlags(int n)
{
    // While pasting, only the part the pasted field concerns.
    if (!IsPasting() || m_lastValidated == kJointed)
    {
        ApplyJointedFlags(n);
    }
    if (!IsPasting() || m_lastValidated == kDataType)
    {
        ApplyDataTypeFlags(n);
    }
}

bool CTableSpecificUtilities::ValidateField(int n, int field)
{
    // A pasted value is accepted without messages or range checks; just the visibility of
    // dependent cells is brought up to date.
    if (IsPasting())
    {
        m_lastValidated = field;
        ApplyDisplayFlags(n);
        return true;
    }
    // Comes before the blank test so that clearing the line or polyline in use also refreshes the
    // length shown.
    if (field == kDataType || (field == kLine && !OnPolyline(n)) || (field == kPolyline && OnPolyline(n)))
    {
        ShowFollowedLength(n);
    }
    const bool blank = IsFieldBlank(n, field);
    if (!blank)
    {
        const double value = GetDoubleFieldValue(n, field);
        // A null caption marks a field without a range check, which is why both tests below may
        // format the caption without testing it again.
        const char* caption = field == kStart ? "Start Distance Along Line"
                              : field == kEnd ? "End Distance Along Line"
                              : field == kPipeLength ? "Pipe Segment Length"
                                                     : nullptr;
        // Zero passes here, so a start distance of 0 is valid while -0.5 is refused.
        if (caption && value < 0)
        {
            Tv::MessageBox(fmt::sprintf(Dialogs::kMustNotBeNegative, caption), Tv::kOk);
            return false;
        }
        // A pipe segment needs a real length, so zero is refused as well, unlike for the two
        // distances.
        if (field == kPipeLength && value == 0)
        {
            Tv::MessageBox(fmt::sprintf("%s must be greater than zero.", caption), Tv::kOk);
            return false;
        }
    }
    else
    {
        // For an emptied cell AcceptBlank alone decides, and the method ends here without touching
        // m_lastValidated or the display flags.
        return AcceptBlank(n, field);
    }
    m_lastValidated = field;
    ApplyDisplayFlags(n);
    return true;
}

// Does not refuse a row; it just completes the followed length, which may still be blank on a new
// row.
bool CTableSpecificUtilities::ValidateRec(int n)
{
    if (IsPasting())
    {
        return true;
    }
    if (m_lastValidated == kDataType || IsFieldBlank(n, kFollowedLength))
    {
        ShowFollowedLength(n);
    }
    // Clears the memory of the last field, so that a data type edited in this row does not trigger
    // a refresh when the next one is checked.
    m_lastValidated = -1;
    return true;
}

bool CTableSpecificUtilities::ValidateMove(int type, int /*first*/, int /*last*/)
{
    // Type 2 is refused outright, without InlineResultsQuestion being called; for other types its
    // answer decides.
    return type != 2 && InlineResultsQuestion();
}

void CTableSpecificUtilities::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumSpecificUtilities()))
    {
        return;
    }
    // Starting from the stored record keeps the values that have no column here; a new row starts
    // from the defaults.
    CSpecificUtility u = UtilityOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    u.SetName(TrimmedName(GetFieldText(n, kName)));
    u.SetSubUtilityName(TrimmedName(GetFieldText(n, kSubName)));
    u.SetUtilityType(GetBOOLFieldValue(n, kJointed) ? CUtility::JOINTED : CUtility::CONTINUOUS);
    // The cell helpers also receive the value the record holds now, so u must still carry the
    // stored references and distances when they are called.
    u.SetDimension(CellReference(*this, n, kDimension, *m_dimensions, u.GetDimension()));
    u.SetCriteria(CellReference(*this, n, kCriteria, *m_criteria, u.GetCriteria()));
    u.SetLine(CellReference(*this, n, kLine, *m_lines, u.GetDisplacementLine()));
    u.SetDisplacementPolyline(CellReference(*this, n, kPolyline, *m_polylines, u.GetDisplacementPolyline()));
    u.SetDisplacementDataType(GetComboFieldValue(n, kDataType) == 1 ? CSpecificUtility::DISPLACEMENT_LINE
                                                                     : CSpecificUtility::DISPLACEMENT_POLYLINE);
    u.SetPolySegContinuousPullouts(GetBOOLFieldValue(n, kPulloutContinuous));
    u.SetPolySegContinuousStrains(GetBOOLFieldValue(n, kStrainContinuous));
    // The factor is the one LoadRec multiplied by, so the distances return to stored units.
    u.SetLineStart(CellOrStored(*this, n, kStart, u.GetLineStart(), f));
    u.SetLineEnd(CellOrStored(*this, n, kEnd, u.GetLineEnd(), f));
    u.SetPipeLength(CellOrStored(*this, n, kPipeLength, u.GetPipeLength(), f));
    // Has to come before LoadRec, which reads the model and would otherwise put the old values
    // back into the cells.
    UndoableSetSpecificUtility(Doc().UndoLog(), Utilities(), n, u);
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableSpecificUtilities::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Utilities(), type, first, last, count);
}

bool CTableSpecificUtilities::RunRecordDialog(int n)
{
    // Replaces the state of an earlier dialog. The new state stays in the member after the dialog
    // closes, because WizardRecordUnchanged and StoreWizardRecord read it later.
    m_wizard.emplace(n, UtilityOrDefault(n), Model(), Units());
    return DialogFactory().EditSpecificUtility(*m_wizard);
}

bool CTableSpecificUtilities::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Utilities(), n, m_wizard);
}

void CTableSpecificUtilities::StoreWizardRecord(int n)
{
    // The member pointer tells the shared helper which accessor yields the edited record.
    StoreFromWizard(Utilities(), n, m_wizard, &Dialogs::CSpecificUtilityDialogLogic::GetSpecificUtility);
}

} // namespace Groundel::Tables
