#pragma once

// The grid of the construction stages: a name, four lists of the tunnels, excavations and
// imported displacement sets that act in the stage, and whether smoothed results are
// calculated for it. Deleting or inserting stages renumbers the stage properties that name
// them (removing those of deleted stages), and the whole move is one undo step.

#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kStagePropertiesOnStages =
    "Stage Properties which refer to selected Stages will also be deleted.\ne.g. Stage Property %i refers to Stage "
    "%s.\n\nDo you wish to continue?";
inline constexpr const char* kColumnInvalidList = "Column %c contains an invalid list.\n\n";

// The stage-property changes that follow a stage move, each logged: properties of stages
// first..last removed and higher stage numbers lowered (deleted), or stage numbers from first
// on raised by last - first + 1 (inserted).
void LogAdjustStageProperties(Tarvex::CUndoRedoManager& log, GroundelData& model, bool deleted, int first, int last);

class CTableStages : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kTunnels = 2,
        kPolygonal = 3,
        kCircular = 4,
        kImportedSets = 5,
        kSmoothed = 6
    };
    explicit CTableStages(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    int NumStageRecords();
    // Stage n as it is, or a new stage for the append row.
    CStage StageOrDefault(int n);
    // Stage n as the dialog's values make it.
    CStage StageFromDialog(int n, const Dialogs::SStageDialogData& r);
    std::vector<std::string> m_yesNo{"Yes", "No"};
    std::optional<Dialogs::SStageDialogData> m_wizardResult;
};

} // namespace Groundel::Tables
