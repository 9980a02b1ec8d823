#pragma once

// The grid of the specific buildings: each lies on a displacement line between two distances,
// with its vertical offsets, sensitivity and damage properties. While a row takes the default
// properties its bending values are derived from its height and shown read-only.

#include "groundel/core/dialogs/BuildingDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

class CTableSpecificBuildings : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kSubName,
        kLine,
        kLineLength,
        kStart,
        kEnd,
        kOffsets,
        kSensitivity,
        kStrains,
        kPoisson,
        kEOverG,
        kHeight,
        kDefaults,
        kFirstBending, // hogging I, strain distance, N.A. distance, then sagging: 14..19
        kLastBending = kFirstBending + 5
    };
    // "All Data", "Geometry", "Bending Parameters".
    static const std::vector<std::string>& PageNames();
    // The columns a page shows (every column on the first).
    static bool IsOnPage(int page, int field);

    explicit CTableSpecificBuildings(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;
    void MovePage(int page) override;
    int Page() const { return m_page; }

protected:
    bool RunRecordDialog(int n) override;
    void StoreWizardRecord(int n) override;
    bool WizardRecordUnchanged(int n) override;

private:
    std::vector<CSpecificBuilding>& Buildings() { return Model().GetSpecificBuildings(); }
    CSpecificBuilding BuildingOrDefault(int n);
    void ApplyDisplayFlags(int n);
    void ShowLineLength(int n);

    std::optional<CReferenceList> m_lines;
    std::optional<CReferenceList> m_strains;
    int m_lastField = -1;
    bool m_pasteWarning = true;
    int m_page = 0;
    std::optional<Dialogs::CSpecificBuildingDialogLogic> m_wizard;
};

} // namespace Groundel::Tables

namespace Groundel::Tables
{

// What both building tables do alike with a row: the six bending cells read into properties
// (an untouched cell keeps the stored value), the reference a combo cell names, and the
// sensitivity's paste warning.
void ReadBendingCells(const Tarvex::CTableCore& table, int n, int firstField, double height,
                      CBuildingDamageProperties& target, const CBuildingDamageProperties& stored,
                      const Tarvex::Data::CUnit& units);
int ComboReference(const Tarvex::CTableCore& table, int n, int field, const CReferenceList& list, int stored);
// While pasting: a negative sensitivity is told about once per stored row.
void PasteSensitivityWarning(const Tarvex::CTableCore& table, int n, int field, bool& warning);

} // namespace Groundel::Tables
