#pragma once

// The grid of the utility dimensions: named pipe sections (internal diameter and wall
// thickness) in the user's displacement unit. Specific and generic utilities name these
// records by number, so moves of rows keep their numbers in order.

#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"
#include "groundel/core/tables/UtilityReferences.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kUtilitiesOnDimensions =
    "Specific Utilities and Generic Utilities which refer to selected dimensions will also be deleted.\ne.g. %s "
    "refers to %s and %s refers to %s.\n\nDo you wish to continue?";
inline constexpr const char* kSpecificUtilitiesOnDimensions =
    "Specific Utilities which refer to selected dimensions will also be deleted.\ne.g. %s refers to %s.\n\nDo you "
    "wish to continue?";
inline constexpr const char* kGenericUtilitiesOnDimensions =
    "Generic Utilities which refer to selected dimensions will also be deleted.\ne.g. %s refers to %s.\n\nDo you "
    "wish to continue?";

class CTableUtilitiesDimensions : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kInternalDiameter = 2,
        kWallThickness = 3
    };
    explicit CTableUtilitiesDimensions(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;
    // Item 24 and its hint first, then the utilities' items.
    void AfterEditNotification() override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    std::vector<CUtilityDimension>& Dimensions() { return Model().GetUtilityDimensions(); }
    CUtilityDimension DimensionOrDefault(int n);
    // Dimension n as the dialog's values make it.
    CUtilityDimension DimensionFromDialog(int n, const Dialogs::SUtilityDimensionDialogData& w);

    CUtilityReferenceUpkeep m_references;
    std::optional<Dialogs::SUtilityDimensionDialogData> m_wizard;
};

} // namespace Groundel::Tables
