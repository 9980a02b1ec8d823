#pragma once

// The two grids of the polygonal excavations dialog: the corners of the selected excavation
// (coordinates, base levels, arc and stiffening) and the ground-movement curves of its sides.
// Each edits its own copy of the excavation and hands every change back to the dialog, which
// keeps it in its working list; neither touches the model.

#include "groundel/core/dialogs/ExcavationDialogRules.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/table/TableView.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Groundel::Tables
{

// The dialog that owns the grids.
class IExcavationGridOwner
{
public:
    virtual ~IExcavationGridOwner() = default;
    // A grid stored, inserted or deleted rows: `excavation` replaces the current working one,
    // which is now changed; the dialog refreshes its controls and its sketch.
    virtual void OnGridExcavationChanged(const CPolygonalExcavation& excavation) = 0;
    // The model's re-entrant-corner smoothing, read again by every grid operation.
    virtual bool IsReEntrantCornerSmoothingOn() const = 0;
};

// Keys of both grids: Enter moves on as Tab does, Insert adds no row. False when the key was
// dealt with here.
bool ExcavationGridKeys(Tarvex::CTableCore& grid, int key, bool down);

class CTableDlgExcavationCoords : public Tarvex::CTableDlg
{
public:
    CTableDlgExcavationCoords(IExcavationGridOwner* owner, std::vector<std::string> yesNo = {"No", "Yes"});

    void SetUnits(const Tarvex::Data::CUnit* units) { m_units = units; }
    void SetExcavation(CPolygonalExcavation excavation, bool selected);
    const CPolygonalExcavation& Excavation() const { return m_excavation; }
    const Dialogs::SCornerFields& Fields() const { return m_fields; }

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ProcessKeys(int key, bool down) override { return ExcavationGridKeys(*this, key, down); }

private:
    bool Smoothing() const { return m_owner != nullptr && m_owner->IsReEntrantCornerSmoothingOn(); }
    Dialogs::SCornerFactors Factors() const;
    void UpdateStiffeningCells(int n);
    void ShowSideValues(int n, const Dialogs::SCornerRow& row);
    // The d, p1*, p2* and fraction fields of both sides.
    std::vector<int> SideFields() const;
    void WriteBack();

    IExcavationGridOwner* m_owner;
    std::vector<std::string> m_yesNo;
    const Tarvex::Data::CUnit* m_units = nullptr;
    CPolygonalExcavation m_excavation;
    bool m_selected = true;
    Dialogs::SCornerFields m_fields = Dialogs::CornerFields(false);
};

inline constexpr int kSetAllToThisCommand = 3893;
inline constexpr const char* kSetAllToThis = "Set All to This";

class CTableDlgExcavationGMCurves : public Tarvex::CTableDlg
{
public:
    CTableDlgExcavationGMCurves(IExcavationGridOwner* owner, std::vector<std::string> verticalNames,
                                std::vector<std::string> horizontalNames);

    void SetUnits(const Tarvex::Data::CUnit* units) { m_units = units; }
    void SetExcavation(CPolygonalExcavation excavation, bool selected);
    const CPolygonalExcavation& Excavation() const { return m_excavation; }

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool OnStartEditing(int row, int col) override;
    // A paste fills the sides there are; it never adds one.
    void OnEditPaste() override;
    bool ProcessKeys(int key, bool down) override { return ExcavationGridKeys(*this, key, down); }
    bool OnLButtonDblClkRowCol(int, int) override { return true; }
    bool HasAppendRow() const override { return false; }

    // The context menu's extra item on a curve cell: nothing for other cells; greyed (false)
    // when every side already has the cell's curve.
    std::optional<bool> SetAllToThisItem() const;
    void OnSetAllToThis();
    // Double click on header row `headerRow` (1-based) of field 5 or 6: the pixel widths the
    // two curve columns get.
    static std::optional<std::pair<int, int>> CurveColumnWidths(int headerRow, int field);

private:
    void ApplyCurveChange(int field, bool allRows);
    void SetSideCurves(int n, int vertical, int horizontal);
    int StoredCurve(int n, Tarvex::GeoGlobal::EDirection d) const;
    // Rows past the stored sides (there is no append row) are left alone.
    int Sides() const { return m_excavation.NumCoords(); }

    IExcavationGridOwner* m_owner;
    std::vector<std::string> m_vertical;
    std::vector<std::string> m_horizontal;
    const Tarvex::Data::CUnit* m_units = nullptr;
    CPolygonalExcavation m_excavation;
    bool m_selected = true;
};

} // namespace Groundel::Tables
