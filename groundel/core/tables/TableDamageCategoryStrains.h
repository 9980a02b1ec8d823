#pragma once

// The grid of the damage-category strain sets. Set 1 is the standard one: shown, never changed,
// deleted or moved. The sets are stored through the model's own operations (no undo), and the
// buildings' set numbers follow when sets are inserted or deleted.

#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

class CTableDamageCategoryStrains : public CGroundelTableView
{
public:
    explicit CTableDamageCategoryStrains(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;
    void OnEditPaste() override;
    bool OnRButtonClickedRowCol(int row, int col) override;
    bool IsWizardEnabled() const override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    bool WizardKeepsResults(int n) override { return !AnyBuildingUses(n, n); }
    void StoreWizardRecord(int n) override;

private:
    // Whether a building is assessed against one of the sets first..last: only an edit of such
    // a set can change results.
    bool AnyBuildingUses(int first, int last);
    std::array<double, 4> RowLimits(int n) const;
    void Store(int n, const CDamageCategoryStrains& set);

    std::optional<Dialogs::CDamageCategoryStrainsDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
