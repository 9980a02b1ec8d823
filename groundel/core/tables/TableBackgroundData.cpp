/*
 * Shows the entities of the background drawing as read-only rows and runs the commands that change
 * the drawing as a whole. A command that changes it takes the background part of the model before
 * touching it, logs that as the undo step only when there is something to undo, then refreshes the
 * grid, the explorer and the views. Rows are numbered from 1 like the entities, so a deletion
 * renumbers those after it. The window's two callbacks are optional and are tested before each
 * call.
 */
#include "groundel/core/tables/TableBackgroundData.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/document/UndoInputParts.h"
#include "tvwin/core/PromptService.h"
#include "groundel/core/document/ViewHints.h"

#include <fmt/printf.h>

#include <algorithm>
#include <array>

namespace Groundel::Tables
{

namespace
{
constexpr int kHelpBackground = 166;
} // namespace

CTableBackgroundData::CTableBackgroundData(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableBackgroundData"))
{
}

void CTableBackgroundData::CreateTableView()
{
    Header(1, 2, 0, 0, "Ref.");
    Header(1, 2, kEntity, kEntity, "Entity");
    // This caption takes the first header line alone, which leaves the second free for the length
    // unit.
    Header(1, 1, kDescription, kDescription, "Specification");
    Header(2, 2, kDescription, kDescription, Units().UnitString(Tarvex::dimLength, true));
    AddStringField(15, Tarvex::kFlagReadOnly);
    AddStringField(15, Tarvex::kFlagReadOnly);
    (*this)[kDescription].width = 40;
    SetUp(Tarvex::CTableViewSetUp(Kind().title, Drawing().NumDXFData(), false));
}

void CTableBackgroundData::LoadRec(int n)
{
    if (n < 1 || n > Drawing().NumDXFData())
    {
        return;
    }
    SetFieldValue(n, kEntity, Drawing().GetDXFEntityKeyword(n));
    // The text is made with the units in force now, so a change of units needs the rows loaded
    // again; DoUpdateTableView answers true to kHintUnits for that.
    SetFieldValue(n, kDescription, Drawing().ShortDescription(n, Units(), 4));
}

// The arguments are ignored, as no entity is moved here; only the explorer and the views are
// refreshed.
void CTableBackgroundData::MoveRec(int, int, int, int)
{
    Doc().RefreshInputExplorer(kHintBackgroundData);
    Doc().UpdateAllViews(this, kHintBackgroundData);
    Doc().RefreshInputExplorer(0);
}

bool CTableBackgroundData::DoUpdateTableView(const void* /*sender*/, long hint)
{
    if (hint == kHintBackgroundDeletedIn3D)
    {
        // DeleteAll sends its own notifications and asks for the window to close, so this hint
        // returns false instead of joining the four below.
        DeleteAll();
        return false;
    }
    return hint == kHintUnits || hint == kHintBackgroundData || hint == kHintFileRenamed ||
           hint == kHintBackgroundChanged;
}

bool CTableBackgroundData::OnRButtonClickedRowCol(int row, int /*col*/)
{
    if (m_showMenu)
    {
        m_showMenu(row);
    }
    return false;
}

bool CTableBackgroundData::OnLButtonDblClkRowCol(int row, int col)
{
    // A double-click on the "Ref." cell, column 0, is passed on as column 1; columns 1 and 2 go
    // through as they are.
    return CGroundelTableView::OnLButtonDblClkRowCol(row, std::max(col, static_cast<int>(kEntity)));
}

void CTableBackgroundData::Changed()
{
    Doc().SetModifiedFlag(true);
    Doc().UpdateAllViews(nullptr, kHintBackgroundData);
    Doc().RefreshInputExplorer(0);
}

void CTableBackgroundData::CloseWindow()
{
    if (m_closeWindow)
    {
        m_closeWindow();
    }
}

void CTableBackgroundData::DeleteAll()
{
    // This must be read before Empty(), after which the answer is lost. A drawing already empty
    // adds no undo step and does not mark the document modified, but the views are still refreshed
    // and the window closed.
    const bool had = !Drawing().IsEmpty();
    const CInputPartsBefore before(Model(), GroundelData::PART_BACKGROUND);
    Drawing().Empty();
    if (had)
    {
        before.Log(Doc().UndoLog());
        Doc().SetModifiedFlag(true);
    }
    Doc().RefreshInputExplorer(kHintBackgroundData);
    Doc().UpdateAllViews(this, kHintBackgroundData);
    Doc().RefreshInputExplorer(0);
    CloseWindow();
}

void CTableBackgroundData::DeleteSelected(const std::vector<int>& rows)
{
    std::vector<int> list = rows;
    std::sort(list.begin(), list.end());
    // A row given twice would delete a second entity, the one that moved into the freed number.
    // Rows 5, 2, 5 become 2, 5 and are deleted as 5, then 2.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    int deleted = 0;
    const CInputPartsBefore before(Model(), GroundelData::PART_BACKGROUND);
    // Later numbers go first, so the earlier ones still name the same entities.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if (*it >= 1 && *it <= Drawing().NumDXFData())
        {
            Drawing().DeleteRecord(*it);
            ++deleted;
        }
    }
    // With no valid row the state taken above is dropped unlogged, so no empty undo step appears.
    if (deleted == 0)
    {
        return;
    }
    before.Log(Doc().UndoLog());
    RegenerateTableView();
    Changed();
    if (Drawing().IsEmpty())
    {
        CloseWindow();
    }
}

void CTableBackgroundData::TranslateAll()
{
    Dialogs::CTranslateLogic dialog(Units());
    if (!DialogFactory().EditTranslate(dialog, Dialogs::kTranslatePrompt))
    {
        return;
    }
    const Vec3<double> d = dialog.GetTranslation();
    if (d == Vec3<double>())
    {
        return;
    }
    // The state is taken and logged before Translate; taken afterwards it would hold the drawing
    // already moved.
    CInputPartsBefore(Model(), GroundelData::PART_BACKGROUND).Log(Doc().UndoLog());
    Drawing().Translate(d);
    RegenerateTableView();
    Changed();
}

void CTableBackgroundData::Crop()
{
    using namespace Tarvex::TvWin;
    Tarvex::Data::CDXFData& dxf = Drawing();
    const std::array<int, 4> before{dxf.NumLines(), dxf.NumPolylines(), dxf.NumLWPolylines(), dxf.NumCircles()};
    constexpr double big = Dialogs::CCropDXFLogic::kUnset;
    // Both boxes start inside out, minimum at +big and maximum at -big, so that the first
    // coordinate met replaces either bound. The drawing has its own box, which keeps the model's
    // extent out of it.
    Vec3<double> modelMin(big, big, big), modelMax(-big, -big, -big);
    Vec3<double> dxfMin = modelMin, dxfMax = modelMax;
    Model().GetMinMaxXYZ(modelMin, modelMax);
    dxf.GetMinMaxXYZ(dxfMin, dxfMax);
    Dialogs::CCropDXFLogic dialog(Units(), modelMin, modelMax, dxfMin, dxfMax);
    if (!DialogFactory().EditCropDXF(dialog, kHelpBackground))
    {
        return;
    }
    Vec3<double> min, max;
    dialog.GetMinMaxCropDXF(min, max);
    // The box proposed is the drawing's own extent; read back through the unit it may differ
    // in the last bit, which must not count as a change.
    Dialogs::CCropDXFLogic unchanged(Units(), modelMin, modelMax, dxfMin, dxfMax);
    if (dialog.Crop() == unchanged.Crop() || (min == dxfMin && max == dxfMax))
    {
        return;
    }
    const CInputPartsBefore unCropped(Model(), GroundelData::PART_BACKGROUND);
    dxf.Crop(min, max);
    // Counts before less counts after, in the order of the placeholders in kCropped: 12 lines
    // before and 9 after report 3 deleted. Four zeros mean that the crop took nothing, and no step
    // is logged.
    const std::array<int, 4> removed{before[0] - dxf.NumLines(), before[1] - dxf.NumPolylines(),
                                     before[2] - dxf.NumLWPolylines(), before[3] - dxf.NumCircles()};
    if (removed == std::array<int, 4>{})
    {
        MessageBox(kNothingCropped, kOk);
        return;
    }
    unCropped.Log(Doc().UndoLog());
    RegenerateTableView();
    Changed();
    MessageBox(fmt::sprintf(kCropped, removed[0], removed[1], removed[2], removed[3]), kOk | kIconInformation);
    if (dxf.IsEmpty())
    {
        CloseWindow();
    }
}

bool CTableBackgroundData::RunRecordDialog(int n)
{
    if (n >= 1 && n <= Drawing().NumDXFData())
    {
        DialogFactory().ShowBackgroundEntity(n, Drawing(), Units(), kHelpBackground);
    }
    // False in either case: the dialog only shows the entity, so there is no record to store.
    return false;
}

} // namespace Groundel::Tables
