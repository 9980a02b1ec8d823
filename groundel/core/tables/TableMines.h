#pragma once

// The grid of the mine panels: seam, strata, angles of draw and the extraction area. The
// table checks nothing itself (the mine dialog does) and asks about results only as a row is
// stored.

#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

class CTableMines : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kThickness = 2,
        kWidth = 3,
        kLowerStratum = 4,
        kUpperStratum = 5,
        kLowerAngle = 6,
        kUpperAngle = 7,
        kX1 = 8,
        kY1 = 9,
        kX2 = 10,
        kY2 = 11
    };
    explicit CTableMines(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateMove(int type, int first, int last) override;
    // Starting an edit and the Tab key ask nothing here: the question comes as the row is saved.
    bool OnStartEditing(int row, int col) override { return Tarvex::CTableView::OnStartEditing(row, col); }
    bool ProcessKeys(int key, bool down) override { return Tarvex::CTableView::ProcessKeys(key, down); }

protected:
    bool RunRecordDialog(int n) override;
    void StoreWizardRecord(int n) override;
    bool WizardRecordUnchanged(int n) override;

private:
    GeoMine MineOrDefault(int n);

    std::optional<Dialogs::CMineDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
