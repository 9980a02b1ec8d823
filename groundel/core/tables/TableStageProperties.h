#pragma once

// The grid of the stage properties: for one stage, a tunnel's diameter or an excavation's base
// level(s) for the elements of one type named in a list. The stage column names the stage
// indices the analysis runs, smoothed ones included.

#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kRefsInvalidList = "Ref(s) contains an invalid list.\n\n";

class CTableStageProperties : public CGroundelTableView
{
public:
    enum EField
    {
        kStage = 1,
        kType = 2,
        kRefs = 3,
        kTunnelProperty = 4,
        kExcavationProperty = 5,
        kUnits = 6,
        kValues = 7
    };
    explicit CTableStageProperties(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;
    bool OnRButtonClickedRowCol(int row, int col) override;
    // Record 1 has no wizard, by the command or a double click.
    bool IsWizardEnabled() const override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    std::vector<CStageProperty>& Properties() { return Model().GetStageProperties(); }
    void RefreshUnits(int n);
    void RefreshDisplayFlags(int n);

    std::vector<std::string> m_stages;
    std::optional<Dialogs::CStagePropertyDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
