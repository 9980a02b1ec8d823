#pragma once

// The grid of the specific utilities: pipes along a displacement line or polyline between two
// distances, each naming its pipe dimension and acceptance criteria. The length of the line or
// polyline followed is shown beside them, and the cells that do not apply (the pipe segment
// length of a continuous pipe; the polyline and its segment switches of a pipe on a line, or
// the line of one on a polyline) are hidden, their values kept.

#include "groundel/core/dialogs/UtilityDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

class CTableSpecificUtilities : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kSubName = 2,
        kJointed = 3,
        kDimension = 4,
        kCriteria = 5,
        kDataType = 6,
        kLine = 7,
        kPolyline = 8,
        kFollowedLength = 9,
        kPulloutContinuous = 10,
        kStrainContinuous = 11,
        kStart = 12,
        kEnd = 13,
        kPipeLength = 14
    };
    explicit CTableSpecificUtilities(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;

    int LastValidatedField() const { return m_lastValidated; }

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    std::vector<CSpecificUtility>& Utilities() { return Model().GetSpecificUtilities(); }
    CSpecificUtility UtilityOrDefault(int n);
    bool OnPolyline(int n) const { return GetComboFieldValue(n, kDataType) != 1; }
    // Column 9 for the row's data type.
    void ShowFollowedLength(int n);
    void ApplyJointedFlags(int n);
    void ApplyDataTypeFlags(int n);
    void ApplyDisplayFlags(int n);

    std::vector<std::string> m_noYes;
    std::vector<std::string> m_dataTypes;
    std::optional<CReferenceList> m_lines;
    std::optional<CReferenceList> m_polylines;
    std::optional<CReferenceList> m_dimensions;
    std::optional<CReferenceList> m_criteria;
    int m_lastValidated = -1;
    std::optional<Dialogs::CSpecificUtilityDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
