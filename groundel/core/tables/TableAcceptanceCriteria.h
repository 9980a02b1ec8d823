#pragma once

// The grid of the utility acceptance criteria: per criterion (pull-out, rotation, allowable
// strain, radius of curvature) a pair of values with their "used" switches, and seven
// factors. Specific and generic utilities name these records by number, so moves of rows
// keep their numbers in order.

#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"
#include "groundel/core/tables/UtilityReferences.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kUtilitiesOnCriteria =
    "Specific Utilities and Generic Utilities which refer to selected criteria will also be deleted.\ne.g. %s "
    "refers to %s and %s refers to %s.\n\nDo you wish to continue?";
inline constexpr const char* kSpecificUtilitiesOnCriteria =
    "Specific Utilities which refer to selected criteria will also be deleted.\ne.g. %s refers to %s.\n\nDo you "
    "wish to continue?";
inline constexpr const char* kGenericUtilitiesOnCriteria =
    "Generic Utilities which refer to selected criteria will also be deleted.\ne.g. %s refers to %s.\n\nDo you "
    "wish to continue?";

class CTableAcceptanceCriteria : public CGroundelTableView
{
public:
    // Column 1 is the name; criterion c (0-based, in the dialog's order) has its check in
    // column 2 + 2c and its value right of it; the factors follow from column 18.
    static constexpr int kName = 1;
    static constexpr int kFirstFactor = 18;
    static int CheckColumn(int criterion) { return 2 + 2 * criterion; }
    static int ValueColumn(int criterion) { return 3 + 2 * criterion; }
    // The criterion of a value column; -1 for any other column.
    static int CriterionOfValue(int field);

    explicit CTableAcceptanceCriteria(ITableDocument& doc);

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
    std::vector<CAcceptanceCriteria>& Criteria() { return Model().GetAcceptanceCriteria(); }
    CAcceptanceCriteria CriteriaOrDefault(int n);
    double Factor(int criterion) const;
    void RefreshDisplayFlags(int n);

    std::vector<std::string> m_noYes;
    CUtilityReferenceUpkeep m_references;
    std::optional<Dialogs::CAccCriteriaDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
