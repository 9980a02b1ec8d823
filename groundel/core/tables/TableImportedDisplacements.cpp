/*
 * Shows one imported displacement set at a time as read-only rows and lets whole sets be deleted,
 * renamed or cleared of duplicate points. Pages count from 0 and sets from 1, and m_page selects
 * the set that the other methods work on. Operations that alter a set log its earlier state before
 * changing the model, then announce the change through SetsChanged. After a change of page or of
 * the row count the table is regenerated, because CreateTableView fixes the number of rows.
 */
#include "groundel/core/tables/TableImportedDisplacements.h"
#include "groundel/core/document/UndoInputParts.h"

#include "groundel/core/document/ViewHints.h"
#include "tvwin/core/PromptService.h"

#include <algorithm>

namespace Groundel::Tables
{

namespace
{
// The values must stay consecutive in this order: CreateTableView reaches the axes as kX + i and
// kDx + i and adds its fields in a loop from kX to kDz.
enum EField
{
    kX = 1,
    kY,
    kZ,
    kDx,
    kDy,
    kDz
};
} // namespace

CTableImportedDisplacements::CTableImportedDisplacements(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableImportedDisplacements"))
{
}

int CTableImportedDisplacements::NumPages() const
{
    // The cast is there only to reach Model() from a const method; nothing but the count is read.
    return const_cast<CTableImportedDisplacements*>(this)->Model().NumImportedDisplacementsSets();
}

std::vector<std::string> CTableImportedDisplacements::PageNames() const
{
    std::vector<std::string> names;
    const auto& model = const_cast<CTableImportedDisplacements*>(this)->Model();
    for (int s = 1; s <= model.NumImportedDisplacementsSets(); ++s)
    {
        names.push_back(model.GetImportedDisplacementsSet(s).GetName());
    }
    return names;
}

void CTableImportedDisplacements::SetCurrentPage(int page)
{
    // With 3 sets, page 5 becomes page 2. The inner max keeps the upper bound at 0 when there are
    // no sets, since std::clamp needs a bound that is not below the lower one.
    m_page = std::clamp(page, 0, std::max(0, NumPages() - 1));
    RegenerateTableView();
}

void CTableImportedDisplacements::CreateTableView()
{
    // Headers and fields are added afresh below, so the definition of the page shown before has to
    // go first.
    ResetDefinition();
    m_page = std::clamp(m_page, 0, std::max(0, NumPages() - 1));
    // Even page 0 stands for set 1, which does not exist here, so an empty table is set up without
    // reading a set.
    if (NumPages() == 0)
    {
        SetUp(Tarvex::CTableViewSetUp(Kind().title, 0, false));
        return;
    }
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    const std::string disp = Units().UnitString(Tarvex::dimDisplacement, true);
    Header(1, 2, 0, 0, "Ref.");
    Header(1, 1, kX, kZ, "Coordinates");
    Header(1, 1, kDx, kDz, "Displacements");
    const char* axes[] = {"X ", "Y ", "Z "};
    for (int i = 0; i < 3; ++i)
    {
        Header(2, 2, kX + i, kX + i, axes[i] + length);
        Header(2, 2, kDx + i, kDx + i, axes[i] + disp);
    }
    for (int f = kX; f <= kDz; ++f)
    {
        AddDoubleField(10, 3, Tarvex::kFlagReadOnly, "f");
    }
    // Values are never typed in: the sets come from the imports.
    SetUp(Tarvex::CTableViewSetUp(Kind().title, Model().GetImportedDisplacementsSet(CurrentSet()).NumDisplacements(),
                                  false));
}

void CTableImportedDisplacements::LoadRec(int n)
{
    // The set is checked before it is fetched, as the page number can outlast the set it stood
    // for. With no sets, CurrentSet() is 1 and the method returns here.
    if (CurrentSet() > Model().NumImportedDisplacementsSets())
    {
        return;
    }
    const auto& points = Model().GetImportedDisplacementsSet(CurrentSet()).GetDisplacements();
    if (n < 1 || n > static_cast<int>(points.size()))
    {
        return;
    }
    const auto& p = points[static_cast<std::size_t>(n - 1)];
    const double l = Units().Conversion(Tarvex::dimLength);
    const double d = Units().Conversion(Tarvex::dimDisplacement);
    SetFieldValue(n, kX, p.GetXpoint() * l);
    SetFieldValue(n, kY, p.GetYpoint() * l);
    SetFieldValue(n, kZ, p.GetZpoint() * l);
    SetFieldValue(n, kDx, p.GetXdisplacement() * d);
    SetFieldValue(n, kDy, p.GetYdisplacement() * d);
    SetFieldValue(n, kDz, p.GetZdisplacement() * d);
}

// The arguments are ignored because no row is moved; only the explorer and the other views are
// refreshed.
void CTableImportedDisplacements::MoveRec(int, int, int, int)
{
    Doc().RefreshInputExplorer(kHintImportedDisplacements);
    Doc().UpdateAllViews(this, kHintImportedDisplacements);
}

void CTableImportedDisplacements::SetsChanged(bool includeSelf)
{
    Doc().SetModifiedFlag(true);
    // A null sender lets the update reach this table as well; passing this leaves it out.
    Doc().UpdateAllViews(includeSelf ? nullptr : this, kHintImportedDisplacements);
    Doc().RefreshInputExplorer(0);
}

int CTableImportedDisplacements::MovePage(int type, int page, const std::string& name)
{
    const int set = page + 1;
    if (set < 1 || set > NumPages())
    {
        return 0;
    }
    if (type == kPageDelete)
    {
        // The last set cannot go with its tab. The message sends the user to Delete All, which is
        // enabled in just this case.
        if (NumPages() == 1)
        {
            Tarvex::TvWin::MessageBox(kDeleteLastSet, Tarvex::TvWin::kOk);
            return 0;
        }
        // Stages name sets by number: deleting one renumbers those above it.
        const CInputPartsBefore before(Model(), GroundelData::PART_IMPORTED_DISPLACEMENTS | GroundelData::PART_RECORDS);
        // The snapshot above is taken before these questions but logged only after both are
        // accepted, so a refusal leaves no undo step.
        if (!Doc().ConfirmStageReferences(GroundelData::MOD_IMPORTED_DISPLACEMENTS, 0, set, set) ||
            !InlineResultsQuestion())
        {
            return 0;
        }
        before.Log(Doc().UndoLog());
        Model().DeleteImportedDisplacementsSet(set);
        // Deleting the last of 3 pages while it is shown moves from page 2 to page 1. At least one
        // set remains, as the last one was refused above, so the page cannot become negative.
        if (m_page >= NumPages())
        {
            m_page = NumPages() - 1;
        }
    }
    else if (type == kPageRename)
    {
        // This is a copy, so the new name takes effect only when the set is written back. An undo
        // step is logged only if the name differs, and before that write.
        auto renamed = Model().GetImportedDisplacementsSet(set);
        if (renamed.GetName() != name)
        {
            CInputPartsBefore(Model(), GroundelData::PART_IMPORTED_DISPLACEMENTS).Log(Doc().UndoLog());
        }
        renamed.SetName(name);
        Model().SetImportedDisplacementsSet(set, renamed);
    }
    SetsChanged(false);
    RegenerateTableView();
    return 1;
}

bool CTableImportedDisplacements::IsDeleteAllEnabled() const
{
    return NumPages() == 1;
}

bool CTableImportedDisplacements::IsDeleteDuplicatesEnabled() const
{
    // The count is tested first so that the model is not asked about a set that does not exist.
    return NumPages() > 0 && const_cast<CTableImportedDisplacements*>(this)->Model().AnyDuplicatesInImportedDisplacementSet(
                                 m_page + 1, m_tolerance);
}

bool CTableImportedDisplacements::DeleteAll()
{
    if (!IsDeleteAllEnabled())
    {
        return false;
    }
    const CInputPartsBefore before(Model(), GroundelData::PART_IMPORTED_DISPLACEMENTS | GroundelData::PART_RECORDS);
    if (!Doc().ConfirmStageReferences(GroundelData::MOD_IMPORTED_DISPLACEMENTS, 0, CurrentSet(),
                                      CurrentSet()) ||
        !InlineResultsQuestion())
    {
        return false;
    }
    before.Log(Doc().UndoLog());
    Model().DeleteImportedDisplacementsSet(CurrentSet());
    // No set is left, so the page returns to its starting value. The table is not regenerated
    // here; the true result tells the caller to close its window.
    m_page = 0;
    SetsChanged(true);
    return true;
}

void CTableImportedDisplacements::DeleteDuplicates()
{
    if (!IsDeleteDuplicatesEnabled() || !InlineResultsQuestion())
    {
        return;
    }
    // Only the displacement sets are logged, without the records: removing points leaves the set
    // numbers as they are, so the stages' references still hold.
    CInputPartsBefore(Model(), GroundelData::PART_IMPORTED_DISPLACEMENTS).Log(Doc().UndoLog());
    Model().DeleteDuplicatesInImportedDisplacementSet(CurrentSet(), m_tolerance);
    SetsChanged(true);
    // Fewer points means fewer rows, and the row count is set only when the table is built.
    RegenerateTableView();
}

} // namespace Groundel::Tables
