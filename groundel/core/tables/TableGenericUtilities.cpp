/*
 * Shows the generic utilities as grid rows, checks typed numbers and stores each edited row
 * through the undo log. CreateTableView must run first, since it builds the three reference lists
 * through which LoadRec turns record numbers into combo positions and SaveRec turns them back.
 * SaveRec starts from the stored utility, applies the cells, stores it and reloads the row. The
 * Jointed cell controls whether the pipe length cell is shown. Dialog edits go through m_wizard,
 * which RunRecordDialog fills for the two methods after it.
 */
#include "groundel/core/tables/TableGenericUtilities.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;

namespace
{

constexpr const char* kMustBeGreaterThanZero = "%s must be greater than zero.";

} // namespace

CTableGenericUtilities::CTableGenericUtilities(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableGenericUtilities")), m_noYes(Dialogs::NoYesEntries())
{
}

CGenericUtility CTableGenericUtilities::UtilityOrDefault(int n)
{
    // Rows count from 1; a row past the model's count, such as row 3 when there are 2 utilities,
    // starts from a new record.
    return n >= 1 && n <= Model().NumGenericUtilities() ? Model().GetGenericUtility(n)
                                                        : SUndoKind<CGenericUtility>::New();
}

void CTableGenericUtilities::CreateTableView()
{
    GroundelData& m = Model();
    // The lists are rebuilt with the table, and their texts fill the combos below. Cells store
    // positions in them, so loading and saving must use these same objects.
    m_polylines.emplace(Dialogs::GenericUtilityPolylines(m));
    m_dimensions.emplace(Dialogs::UtilityDimensions(m, false));
    m_criteria.emplace(Dialogs::UtilityCriteria(m, false));

    Header(1, 6, 0, 0, "Ref.");
    Header(1, 5, kName, kName, "Name");
    Header(1, 5, kJointed, kJointed, "Jointed");
    Header(1, 5, kDimension, kDimension, "Dimension");
    Header(1, 5, kCriteria, kCriteria, "Acceptance Criteria/Parameters");
    Header(1, 5, kPolyline, kPolyline, "Polyline");
    Header(1, 5, kPipeLength, kPipeLength, "Pipe Segment Length");
    Header(1, 1, kInterval, kPoints, "Transects");
    Header(2, 5, kInterval, kInterval, "Interval");
    Header(2, 5, kLength, kLength, "Length");
    Header(2, 5, kPoints, kPoints, "Number of Displacement Points");
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    // Only the columns holding lengths get a unit in the last header row, which the captions above
    // leave free by ending at row 5.
    for (int f : {kPipeLength, kInterval, kLength})
    {
        Header(6, 6, f, f, length);
    }

    // Fields are added without a number, so this order has to match EField from kName to kPoints.
    AddStringField(15, Tarvex::kFlagEditable);
    AddBOOLField(6, Tarvex::kFlagEditable, m_noYes);
    AddComboField(15, Tarvex::kFlagEditable, m_dimensions->Texts());
    AddComboField(15, Tarvex::kFlagEditable, m_criteria->Texts());
    AddComboField(15, Tarvex::kFlagEditable, m_polylines->Texts());
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddDoubleField(6, 3, Tarvex::kFlagEditable);
    AddIntField(10, Tarvex::kFlagEditable);

    const CGenericUtility defaults = SUndoKind<CGenericUtility>::New();
    const double f = Units().Conversion(Tarvex::dimLength);
    // Turns a record number into the text at its place in the list. Positions count from 1, so
    // position 2 reads Texts()[1]; a position below 1 means the number is not listed and gives an
    // empty default.
    const auto listed = [](const CReferenceList& list, int number) {
        const int position = list.PositionOf(number);
        return position >= 1 ? list.Texts()[static_cast<std::size_t>(position - 1)] : std::string();
    };
    SetFieldDefault(kName, defaults.GetName());
    // The default is given as text, whereas LoadRec fills the same cell with a position.
    SetFieldDefault(kJointed, defaults.GetUtilityType() == CUtility::JOINTED ? "Yes" : "No");
    // A number column gets its default only when its list was built from some record or reference.
    if (m.GenericUtilityHighestDimension() > 0)
    {
        SetFieldDefault(kDimension, listed(*m_dimensions, defaults.GetDimension()));
    }
    if (m.GenericUtilityHighestCriteria() > 0)
    {
        SetFieldDefault(kCriteria, listed(*m_criteria, defaults.GetCriteria()));
    }
    if (m.GenericUtilityHighestPolyline() > 0)
    {
        SetFieldDefault(kPolyline, listed(*m_polylines, defaults.GetPolyline()));
    }
    // Defaults are shown in display units, so the model's lengths are converted before they are
    // formatted.
    SetFieldDefault(kPipeLength, fmt::format("{:.3f}", defaults.GetPipeLength() * f));
    SetFieldDefault(kInterval, fmt::format("{:.3f}", defaults.GetInterval() * f));
    SetFieldDefault(kLength, fmt::format("{:.3f}", defaults.GetLength() * f));
    SetFieldDefault(kPoints, defaults.GetDispPoints());
    SetUpTable(m.NumGenericUtilities());
}

void CTableGenericUtilities::LoadRec(int n)
{
    if (n < 1 || n > Model().NumGenericUtilities())
    {
        return;
    }
    const CGenericUtility& u = Model().GetGenericUtility(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, u.GetName());
    // Positions follow the No, Yes order of the entries: 2 is jointed and 1 is continuous. The
    // buildings table lists Yes first, so its numbers are the other way round.
    SetFieldValue(n, kJointed, u.GetUtilityType() == CUtility::JOINTED ? 2 : 1);
    SetFieldValue(n, kDimension, m_dimensions->PositionOf(u.GetDimension()));
    SetFieldValue(n, kCriteria, m_criteria->PositionOf(u.GetCriteria()));
    SetFieldValue(n, kPolyline, m_polylines->PositionOf(u.GetPolyline()));
    SetFieldValue(n, kPipeLength, u.GetPipeLength() * f);
    SetFieldValue(n, kInterval, u.GetInterval() * f);
    SetFieldValue(n, kLength, u.GetLength() * f);
    SetFieldValue(n, kPoints, u.GetDispPoints());
    // Has to follow the Jointed cell being written, because the flag is worked out from that cell.
    ApplyJointedFlag(n);
}

void CTableGenericUtilities::ApplyJointedFlag(int n)
{
    // Changes only how the cell is displayed. No length is cleared here, so switching Jointed to
    // No and back does not lose it.
    SetDisplayFlag(n, kPipeLength, GetBOOLFieldValue(n, kJointed) ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
}

bool CTableGenericUtilities::ValidateField(int n, int field)
{
    if (IsPasting())
    {
        return true;
    }
    // Handled before the number checks, which would otherwise judge a cell that holds no number.
    if (IsFieldBlank(n, field))
    {
        return AcceptBlank(n, field);
    }
    // The caption also selects the fields to check: it stays null for the name, the Jointed cell
    // and the three references, which have no numeric limits.
    const char* caption = field == kPipeLength ? "Pipe Segment Length"
                          : field == kInterval ? "Transect Interval"
                          : field == kLength   ? "Transect Length"
                          : field == kPoints   ? "No. of Displacement points"
                                               : nullptr;
    if (caption)
    {
        const double value = field == kPoints ? GetIntFieldValue(n, field) : GetDoubleFieldValue(n, field);
        std::string message;
        // The order decides the message. A count of -1 is reported as negative, 0 or 2 as below
        // the minimum, and 3 passes. A length of 0 is refused, while any positive length is
        // accepted.
        if (value < 0)
        {
            message = fmt::sprintf(Dialogs::kMustNotBeNegative, caption);
        }
        else if (field == kPoints && value < 3)
        {
            message = kMinimumDisplacementPoints;
        }
        else if (field != kPoints && value == 0)
        {
            message = fmt::sprintf(kMustBeGreaterThanZero, caption);
        }
        if (!message.empty())
        {
            Tv::MessageBox(message, Tv::kOk);
            return false;
        }
    }
    // The edited cell may have been Jointed itself, so the pipe length is shown or hidden at once.
    ApplyJointedFlag(n);
    return true;
}

bool CTableGenericUtilities::ValidateRec(int n)
{
    // Skipped during a paste; the LoadRec at the end of SaveRec sets the flag for each row that is
    // stored.
    if (!IsPasting())
    {
        ApplyJointedFlag(n);
    }
    return true;
}

bool CTableGenericUtilities::ValidateMove(int type, int /*first*/, int /*last*/)
{
    // Type 2 is turned down before the results question is asked, so the user is not asked about a
    // move that cannot happen. The buildings table asks first.
    return type != 2 && InlineResultsQuestion();
}

void CTableGenericUtilities::OnEditPaste()
{
    // Asked before any row is pasted. Refusing leaves the rows as they are and only sends the
    // change notification.
    if (!InlineResultsQuestion())
    {
        NotifyChanged();
        return;
    }
    Doc().SetModifiedFlag(true);
    BasePaste();
}

void CTableGenericUtilities::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumGenericUtilities()))
    {
        return;
    }
    // Starting from the stored utility keeps its current values at hand as fallbacks: each setter
    // below is given the old value before it replaces it.
    CGenericUtility u = UtilityOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    u.SetName(TrimmedName(GetFieldText(n, kName)));
    u.SetUtilityType(GetBOOLFieldValue(n, kJointed) ? CUtility::JOINTED : CUtility::CONTINUOUS);
    u.SetDimension(CellReference(*this, n, kDimension, *m_dimensions, u.GetDimension()));
    u.SetCriteria(CellReference(*this, n, kCriteria, *m_criteria, u.GetCriteria()));
    u.SetPolyline(CellReference(*this, n, kPolyline, *m_polylines, u.GetPolyline()));
    // The factor is the one LoadRec multiplied by, so the cell can be brought back to model units;
    // the fallback is in model units already.
    u.SetPipeLength(CellOrStored(*this, n, kPipeLength, u.GetPipeLength(), f));
    u.SetInterval(CellOrStored(*this, n, kInterval, u.GetInterval(), f));
    u.SetLength(CellOrStored(*this, n, kLength, u.GetLength(), f));
    if (!IsFieldBlank(n, kPoints))
    {
        u.SetDispPoints(GetIntFieldValue(n, kPoints));
    }
    // Must come before the reload. LoadRec reads the model and skips rows beyond its count, so a
    // new row has to be stored before it can be shown.
    UndoableSetGenericUtility(Doc().UndoLog(), Utilities(), n, u);
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableGenericUtilities::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Utilities(), type, first, last, count);
}

bool CTableGenericUtilities::RunRecordDialog(int n)
{
    // The dialog logic gets a copy of the utility and replaces that of any earlier dialog.
    m_wizard.emplace(n, UtilityOrDefault(n), Model(), Units());
    return DialogFactory().EditGenericUtility(*m_wizard);
}

bool CTableGenericUtilities::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Utilities(), n, m_wizard);
}

void CTableGenericUtilities::StoreWizardRecord(int n)
{
    // The member pointer tells the shared helper how to get the edited utility out of this table's
    // dialog logic.
    StoreFromWizard(Utilities(), n, m_wizard, &Dialogs::CGenericUtilityDialogLogic::GetGenericUtility);
}

} // namespace Groundel::Tables
