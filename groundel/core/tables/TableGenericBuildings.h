#pragma once

// The grid of the generic buildings: each is assessed along a polyline on transects, for a
// list of L/H values. A generic building has no height, so while a row takes the default
// properties its bending columns are not shown at all.

#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

class CTableGenericBuildings : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kPolyline,
        kLOverH,
        kSensitivity,
        kStrains,
        kPoisson,
        kEOverG,
        kDefaults,
        kFirstBending, // 9..14
        kLastBending = kFirstBending + 5,
        kOffsets,
        kInterval,
        kLength,
        kPoints
    };
    // The height the bending getters are given in this table.
    static constexpr double kHeight = 10.0;

    explicit CTableGenericBuildings(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    bool RunRecordDialog(int n) override;
    void StoreWizardRecord(int n) override;
    bool WizardRecordUnchanged(int n) override;

private:
    std::vector<CGenericBuilding>& Buildings() { return Model().GetGenericBuildings(); }
    CGenericBuilding BuildingOrDefault(int n);
    void ApplyDisplayFlags(int n);

    std::optional<CReferenceList> m_polylines;
    std::optional<CReferenceList> m_strains;
    bool m_pasteWarning = true;
    std::optional<Dialogs::CGenericBuildingDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
