/*
 * Edits acceptance criteria as rows of a name, eight pairs of a yes/no check and a value, and a
 * run of factors. The values are stored in the model's own units and multiplied by a conversion
 * factor for display, which the save passes on to get back to stored units. Accessor tables of
 * member pointers drive loading, validation and saving, so the same loops serve all criteria and
 * their order fixes the columns. The check cell decides whether its value is visible and must be
 * valid. Inserting and deleting are left to a shared reference helper, which is told here how
 * utilities refer to criteria.
 */
#include "groundel/core/tables/TableAcceptanceCriteria.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "tvwin/core/PromptService.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;
using Dialogs::CriterionAccess;
using Dialogs::FactorAccess;
using Dialogs::kCriteria;
using Dialogs::kFactors;

namespace
{

// Filled by position: the three message texts, then the count and name of the criteria, the two
// searches for referring utilities, the renumbering for deletion and for insertion, and the
// accessors of the number a utility holds. Swapping two entries of the same type would still
// compile.
const SUtilityReferenceKind kCriteriaReferences = {
    kUtilitiesOnCriteria,
    kSpecificUtilitiesOnCriteria,
    kGenericUtilitiesOnCriteria,
    &GroundelData::NumAcceptanceCriteria,
    [](const GroundelData& m, int i) { return m.GetAcceptanceCriteria(i).GetName(); },
    &GroundelData::AnySpecificUtilityRefersToCriteria,
    &GroundelData::AnyGenericUtilityRefersToCriteria,
    &GroundelData::AdjustCriteriaIndicesOfSpecificAndGenericUtilities,
    &GroundelData::AdjustCriteriaIndicesForInsertion,
    &CUtility::GetCriteria,
    &CUtility::SetCriteria,
};

// Column widths and decimals of the values, in criterion order.
constexpr int kValueWidths[kCriteria] = {5, 5, 6, 6, 5, 5, 8, 8};
// Used for the cells and for the text of their defaults, so that both have the same number of
// decimals.
constexpr int kValueDecimals[kCriteria] = {3, 3, 5, 5, 3, 3, 3, 3};

} // namespace

// Maps a value column to its criterion and any other column to -1. Values sit in the odd columns
// from 3 to 17: column 7 gives (7 - 3) / 2 = 2, while 6 is a check column and 18 a factor.
int CTableAcceptanceCriteria::CriterionOfValue(int field)
{
    return field >= 3 && field <= ValueColumn(kCriteria - 1) && field % 2 == 1 ? (field - 3) / 2 : -1;
}

CTableAcceptanceCriteria::CTableAcceptanceCriteria(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableAcceptanceCriteria")), m_noYes(Dialogs::NoYesEntries()),
      m_references(*this, kCriteriaReferences)
{
}

// Returns a copy, so callers can change it freely. A row number outside the stored range gives a
// new record with its defaults.
CAcceptanceCriteria CTableAcceptanceCriteria::CriteriaOrDefault(int n)
{
    return n >= 1 && n <= Model().NumAcceptanceCriteria() ? Model().GetAcceptanceCriteria(n)
                                                          : SUndoKind<CAcceptanceCriteria>::New();
}

// Stored value times this factor is the shown value. Dimension 0 marks a criterion that is not
// converted, such as one whose unit is fixed in the header.
double CTableAcceptanceCriteria::Factor(int criterion) const
{
    const int d = CriterionAccess()[static_cast<std::size_t>(criterion)].dimension;
    return d == 0 ? 1.0 : Units().Conversion(d);
}

void CTableAcceptanceCriteria::CreateTableView()
{
    const std::string displacement = Units().UnitString(Tarvex::dimDisplacement, true);
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    Header(1, 4, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Name");
    Header(1, 1, 2, 17, "Acceptance Criteria");
    Header(1, 1, 18, 24, "Factors");
    Header(2, 2, 2, 5, "Pullout");
    Header(2, 2, 6, 9, "Rotn.");
    Header(2, 2, 10, 13, "Allowable Strain");
    Header(2, 2, 14, 17, "Radius of Curvature");
    Header(2, 2, 18, 19, "Pullout");
    Header(2, 3, 20, 20, "Rotn.");
    Header(2, 2, 21, 22, "Axial Strain");
    Header(2, 2, 23, 24, "Flexural Strain");
    // These three groups pair a threshold with a limit. Allowable strain, in columns 10 to 13, is
    // split into tension and compression instead and gets its captions separately.
    for (int first : {2, 6, 14})
    {
        Header(3, 3, first, first + 1, "Threshold");
        Header(3, 3, first + 2, first + 3, "Limit");
    }
    Header(3, 3, 10, 11, "Tens.");
    Header(3, 3, 12, 13, "Comp.");
    Header(3, 3, 18, 18, "Ax.");
    Header(3, 3, 19, 19, "Flex.");
    Header(3, 3, 21, 21, "Tens.");
    Header(3, 3, 22, 22, "Comp.");
    Header(3, 3, 23, 23, "Tens.");
    Header(3, 3, 24, 24, "Comp.");
    const std::string units[kCriteria] = {displacement, displacement, "[Deg]", "[Deg]",
                                          "[\xCE\xBC\xCE\xB5]", "[\xCE\xBC\xCE\xB5]", length, length};
    for (int c = 0; c < kCriteria; ++c)
    {
        Header(4, 4, CheckColumn(c), CheckColumn(c), "Check");
        Header(4, 4, ValueColumn(c), ValueColumn(c), units[c]);
    }

    const CAcceptanceCriteria defaults = SUndoKind<CAcceptanceCriteria>::New();
    // Fields must be added in column order: the name is 1, each criterion then adds its check and
    // its value, and the factors follow from 18.
    AddStringField(20, Tarvex::kFlagEditable);
    SetFieldDefault(kName, defaults.GetName());
    for (int c = 0; c < kCriteria; ++c)
    {
        const Dialogs::SCriterionAccess& a = CriterionAccess()[static_cast<std::size_t>(c)];
        AddBOOLField(5, Tarvex::kFlagEditable, m_noYes);
        AddDoubleField(kValueWidths[c], kValueDecimals[c], Tarvex::kFlagEditable);
        SetFieldDefault(CheckColumn(c), (defaults.*a.isUsed)() ? "Yes" : "No");
        // Defaults are given as text in display units, so the stored default is converted here
        // just as LoadRec converts a stored value.
        SetFieldDefault(ValueColumn(c),
                        fmt::format("{:.{}f}", (defaults.*a.get)() * Factor(c), kValueDecimals[c]));
    }
    for (const Dialogs::SFactorAccess& a : FactorAccess())
    {
        const int field = AddDoubleField(5, 3, Tarvex::kFlagEditable);
        SetFieldDefault(field, fmt::format("{:.3f}", (defaults.*a.get)()));
    }
    SetUpTable(Model().NumAcceptanceCriteria());
}

void CTableAcceptanceCriteria::LoadRec(int n)
{
    if (n < 1)
    {
        return;
    }
    if (n > Model().NumAcceptanceCriteria())
    {
        SetBlankRec(n);
        return;
    }
    const CAcceptanceCriteria& r = Model().GetAcceptanceCriteria(n);
    SetFieldValue(n, kName, r.GetName());
    for (int c = 0; c < kCriteria; ++c)
    {
        const Dialogs::SCriterionAccess& a = CriterionAccess()[static_cast<std::size_t>(c)];
        // The check cell holds a position in the list of entries: 1 is No, 2 is Yes, and 0 means
        // nothing is chosen, which SaveRec relies on.
        SetFieldValue(n, CheckColumn(c), (r.*a.isUsed)() ? 2 : 1);
        // Loaded even when the check is No, so that the hidden cell still holds the stored value
        // if the check is later turned on.
        SetFieldValue(n, ValueColumn(c), (r.*a.get)() * Factor(c));
    }
    for (int i = 0; i < kFactors; ++i)
    {
        SetFieldValue(n, kFirstFactor + i, (r.*FactorAccess()[static_cast<std::size_t>(i)].get)());
    }
    // Has to follow the loop above, since visibility is read from the check cells and not from the
    // record.
    RefreshDisplayFlags(n);
}

void CTableAcceptanceCriteria::RefreshDisplayFlags(int n)
{
    for (int c = 0; c < kCriteria; ++c)
    {
        SetDisplayFlag(n, ValueColumn(c),
                       GetBOOLFieldValue(n, CheckColumn(c)) ? Tarvex::kFlagEditable : Tarvex::kFlagHidden);
    }
}

bool CTableAcceptanceCriteria::ValidateField(int n, int field)
{
    // Pasted cells are accepted one by one without any check, because a value may arrive before
    // the check cell that governs it.
    if (IsPasting())
    {
        return true;
    }
    const int criterion = CriterionOfValue(field);
    const bool checkedYes = criterion >= 0 && GetBOOLFieldValue(n, CheckColumn(criterion));
    if (IsFieldBlank(n, field))
    {
        // Text that is not a number can leave the cell counting as blank, so it is refused before
        // the rules for blanks could let it through.
        if (RefuseNotANumber(*this, n, field))
        {
            return false;
        }
        // A value whose check is No is hidden and may stay blank; other blank cells are left to
        // the general rule.
        return (criterion >= 0 && !checkedYes) || AcceptBlank(n, field);
    }
    // Stays null where a negative number is acceptable: in the name and check columns, for a value
    // whose check is No, and where the accessor table gives no caption. Zero passes in all cases.
    const char* caption = nullptr;
    if (criterion >= 0 && checkedYes)
    {
        caption = CriterionAccess()[static_cast<std::size_t>(criterion)].negativeCaption;
    }
    else if (field >= kFirstFactor && field < kFirstFactor + kFactors)
    {
        caption = FactorAccess()[static_cast<std::size_t>(field - kFirstFactor)].negativeCaption;
    }
    if (caption && GetDoubleFieldValue(n, field) < 0)
    {
        Tv::MessageBox(fmt::sprintf(Dialogs::kMustNotBeNegative, caption), Tv::kOk);
        return false;
    }
    return true;
}

bool CTableAcceptanceCriteria::ValidateRec(int n)
{
    // The check cells may have changed by typing or pasting, so the value cells are shown or
    // hidden again before the row is left.
    RefreshDisplayFlags(n);
    return true;
}

void CTableAcceptanceCriteria::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumAcceptanceCriteria()))
    {
        return;
    }
    // Starting from the stored record, or the defaults for a new row, gives each cell that cannot
    // supply a value something to fall back on.
    CAcceptanceCriteria r = CriteriaOrDefault(n);
    r.SetName(TrimmedName(GetFieldText(n, kName)));
    for (int c = 0; c < kCriteria; ++c)
    {
        const Dialogs::SCriterionAccess& a = CriterionAccess()[static_cast<std::size_t>(c)];
        // With nothing chosen in the check cell, the used flag keeps its stored or default state
        // instead of being set from an empty choice.
        if (GetComboFieldValue(n, CheckColumn(c)) != 0)
        {
            (r.*a.setUsed)(GetBOOLFieldValue(n, CheckColumn(c)));
        }
        (r.*a.set)(CellOrStored(*this, n, ValueColumn(c), (r.*a.get)(), Factor(c)));
    }
    // Factors have no unit, hence the conversion of 1.0 in the call below.
    for (int i = 0; i < kFactors; ++i)
    {
        const Dialogs::SFactorAccess& a = FactorAccess()[static_cast<std::size_t>(i)];
        (r.*a.set)(CellOrStored(*this, n, kFirstFactor + i, (r.*a.get)(), 1.0));
    }
    UndoableSetAcceptanceCriteria(Doc().UndoLog(), Criteria(), n, r);
    // Reads the row back from the model, so that it shows what was stored, including the trimmed
    // name and any value kept for a blank cell.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableAcceptanceCriteria::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Criteria(), type, first, last, count);
}

bool CTableAcceptanceCriteria::ValidateMove(int type, int first, int last)
{
    return m_references.ValidateMove(type, first, last);
}

bool CTableAcceptanceCriteria::RunRecordDialog(int n)
{
    // Replaces the logic of any earlier dialog. It is kept in a member because
    // WizardRecordUnchanged and StoreWizardRecord read it after the dialog has closed, so this has
    // to run before them.
    m_wizard.emplace(n, CriteriaOrDefault(n), Units());
    return DialogFactory().EditAcceptanceCriteria(*m_wizard);
}

bool CTableAcceptanceCriteria::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Criteria(), n, m_wizard);
}

void CTableAcceptanceCriteria::StoreWizardRecord(int n)
{
    // The member pointer tells the shared helper how to take the finished record out of the dialog
    // logic.
    StoreFromWizard(Criteria(), n, m_wizard, &Dialogs::CAccCriteriaDialogLogic::GetAcceptanceCriteria);
}

} // namespace Groundel::Tables
