#pragma once

// The grid of the generic utilities: pipes assessed on transects set up along a polyline, each
// naming its pipe dimension and acceptance criteria. The pipe segment length of a continuous
// pipe is hidden, its value kept.

#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kMinimumDisplacementPoints = "The minimum number of displacement points to be input is 3\n";

class CTableGenericUtilities : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kJointed = 2,
        kDimension = 3,
        kCriteria = 4,
        kPolyline = 5,
        kPipeLength = 6,
        kInterval = 7,
        kLength = 8,
        kPoints = 9
    };
    explicit CTableGenericUtilities(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;
    // The results question once, then the rows, each stored as its own step.
    void OnEditPaste() override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    std::vector<CGenericUtility>& Utilities() { return Model().GetGenericUtilities(); }
    CGenericUtility UtilityOrDefault(int n);
    void ApplyJointedFlag(int n);

    std::vector<std::string> m_noYes;
    std::optional<CReferenceList> m_polylines;
    std::optional<CReferenceList> m_dimensions;
    std::optional<CReferenceList> m_criteria;
    std::optional<Dialogs::CGenericUtilityDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
