/*
 * Shows the mines of the model as a grid, one row per mine, and writes edited rows back through
 * the undo log. Lengths are multiplied by the user's unit factor on the way to the cells and
 * brought back with the same factor on saving, while angles pass unscaled. The layout, LoadRec and
 * SaveRec walk the same columns, so a new column has to be added to them together. The record
 * dialog's state stays in m_wizard between the call that opens the dialog and the calls that
 * compare or store its result.
 */
#include "groundel/core/tables/TableMines.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/Undoable.h"

namespace Groundel::Tables
{

namespace
{

// The angles of draw are held in degrees and shown as held, whatever the angle unit.
constexpr const char* kDegrees = "[\u00B0]";

bool IsAngle(int field)
{
    return field == CTableMines::kLowerAngle || field == CTableMines::kUpperAngle;
}

} // namespace

CTableMines::CTableMines(ITableDocument& doc) : CGroundelTableView(doc, TableKind("CTableMines")) {}

// Rows count from 1. Row 0 or a row past the last mine gets a new default record. The result is a
// copy, so changing it leaves the model alone until it is stored.
GeoMine CTableMines::MineOrDefault(int n)
{
    return n >= 1 && n <= Model().NumMines() ? Model().GetMine(n) : SUndoKind<GeoMine>::New();
}

void CTableMines::CreateTableView()
{
    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    Header(1, 3, 0, 0, "Ref.");
    Header(1, 2, kName, kName, "Name");
    Header(1, 1, kThickness, kWidth, "Seam");
    Header(1, 1, kLowerStratum, kUpperStratum, "Strata thickness");
    Header(1, 1, kLowerAngle, kUpperAngle, "Angle of draw");
    Header(1, 1, kX1, kY2, "Extraction area");
    const char* captions[] = {"Thickness", "Width", "Lower", "Upper", "Lower", "Upper", "X1", "Y1", "X2", "Y2"};
    // Captions are picked by their distance from kThickness: kUpperAngle is 7, so it takes
    // captions[5], "Upper". The ten captions must therefore keep the order of EField.
    for (int f = kThickness; f <= kY2; ++f)
    {
        Header(2, 2, f, f, captions[f - kThickness]);
        Header(3, 3, f, f, IsAngle(f) ? kDegrees : length);
    }
    // The Add calls carry no field number, so their order must follow EField: one text column for
    // field 1, then ten numeric ones for fields 2 to 11.
    AddStringField(15, Tarvex::kFlagEditable);
    for (int f = kThickness; f <= kY2; ++f)
    {
        AddDoubleField(8, 2, Tarvex::kFlagEditable);
    }
    SetFieldDefault(kName, SUndoKind<GeoMine>::New().GetName());
    // A set-up like every other table's: nothing is edited while an analysis reads the model.
    SetUpTable(Model().NumMines());
}

void CTableMines::LoadRec(int n)
{
    if (n < 1 || n > Model().NumMines())
    {
        return;
    }
    const GeoMine& m = Model().GetMine(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, m.GetName());
    SetFieldValue(n, kThickness, m.GetClosure() * f);
    SetFieldValue(n, kWidth, m.GetPanelWidth() * f);
    SetFieldValue(n, kLowerStratum, m.GetLowerStratumThickness() * f);
    SetFieldValue(n, kUpperStratum, m.GetUpperStratumThickness() * f);
    SetFieldValue(n, kLowerAngle, m.GetLowerAngleOfDraw());
    SetFieldValue(n, kUpperAngle, m.GetUpperAngleOfDraw());
    SetFieldValue(n, kX1, m.GetXCentreLine1() * f);
    SetFieldValue(n, kY1, m.GetYCentreLine1() * f);
    SetFieldValue(n, kX2, m.GetXCentreLine2() * f);
    SetFieldValue(n, kY2, m.GetYCentreLine2() * f);
}

void CTableMines::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumMines()))
    {
        return;
    }
    // Starting from the stored record keeps whatever the grid has no column for.
    GeoMine m = MineOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    // Angles use the factor 1.0, so 35 degrees is stored as 35 whatever the length unit.
    const auto value = [&](int field, double stored) { return CellOrStored(*this, n, field, stored, IsAngle(field) ? 1.0 : f); };
    m.SetName(TrimmedName(GetFieldText(n, kName)));
    m.SetClosure(value(kThickness, m.GetClosure()));
    m.SetPanelWidth(value(kWidth, m.GetPanelWidth()));
    m.SetLowerStratumThickness(value(kLowerStratum, m.GetLowerStratumThickness()));
    m.SetUpperStratumThickness(value(kUpperStratum, m.GetUpperStratumThickness()));
    m.SetLowerAngleOfDraw(value(kLowerAngle, m.GetLowerAngleOfDraw()));
    m.SetUpperAngleOfDraw(value(kUpperAngle, m.GetUpperAngleOfDraw()));
    m.SetXCentreLine1(value(kX1, m.GetXCentreLine1()));
    m.SetYCentreLine1(value(kY1, m.GetYCentreLine1()));
    m.SetXCentreLine2(value(kX2, m.GetXCentreLine2()));
    m.SetYCentreLine2(value(kY2, m.GetYCentreLine2()));
    // This must come before LoadRec, which reads the model: for a row past the last mine, LoadRec
    // would otherwise stop at its range test.
    UndoableSetMine(Doc().UndoLog(), Model().GetMines(), n, m);
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

bool CTableMines::ValidateMove(int /*type*/, int /*first*/, int /*last*/)
{
    return InlineResultsQuestion();
}

void CTableMines::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Model().GetMines(), type, first, last, count);
    if (type == 1)
    {
        NotifyChanged();
    }
}

bool CTableMines::RunRecordDialog(int n)
{
    // Replaces the state of any earlier dialog; the two methods below read m_wizard, so this has
    // to run before them.
    m_wizard.emplace(n, MineOrDefault(n), Units());
    return DialogFactory().EditMine(*m_wizard);
}

bool CTableMines::WizardRecordUnchanged(int n)
{
    return WizardKeeps(Model().GetMines(), n, m_wizard, &Dialogs::CMineDialogLogic::GetMine);
}

void CTableMines::StoreWizardRecord(int n)
{
    StoreFromWizard(Model().GetMines(), n, m_wizard, &Dialogs::CMineDialogLogic::GetMine);
}

} // namespace Groundel::Tables
