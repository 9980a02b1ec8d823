/*
 * Lays out and edits the table of displacement points, the simplest kind: one coordinate triple, a
 * surface type and a calculate choice. CreateTableView must define the fields before Show and Read
 * can use them, and the base class calls those two to load and store rows.
 */
#include "groundel/core/tables/TableDispPoints.h"

namespace Groundel::Tables
{

using Tarvex::Data::CDisplacementPoint;

CTableDisplacementPoints::CTableDisplacementPoints(ITableDocument& doc)
    : CDisplacementTable(doc, TableKind("CTableDisplacementPoints"))
{
}

void CTableDisplacementPoints::CreateTableView()
{
    const int levelFlag = IsMining() ? Tarvex::kFlagHidden : Tarvex::kFlagEditable;
    Header(1, 3, 0, 0, "Ref.");
    Column(kName, "Name", "");
    Column(kX, "X", LengthLabel());
    Column(kY, "Y", LengthLabel());
    Column(kZ, "Z(level)", LengthLabel());
    Column(kSurfaceType, "Surface type for tunnels", "");
    Column(kCalculate, "Calculate", "");
    // Added in EField order, since the calls name no field; the level and surface type are hidden
    // in mining.
    AddStringField(15, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, levelFlag);
    AddComboField(8, levelFlag, SurfaceTypeChoices());
    AddComboField(7, Tarvex::kFlagEditable, YesNoChoices());
    SetFieldDefault(kName, "Displacement Point #");
    for (int f : {kX, kY, kZ})
    {
        SetFieldDefault(f, "0");
    }
    SetFieldDefault(kSurfaceType, SurfaceTypeChoices().front());
    SetFieldDefault(kCalculate, YesNoChoices().front());
    SetUpTable(Count());
}

void CTableDisplacementPoints::Show(int n, const CDisplacementPoint& p)
{
    SetFieldValue(n, kName, p.GetName());
    // Fills kX, kY and kZ from the first field number alone.
    ShowPoint(n, kX, p.GetPoint());
    ShowCommon(n, p, kSurfaceType, kCalculate);
}

void CTableDisplacementPoints::Read(int n, CDisplacementPoint& p) const
{
    p.SetName(GetFieldText(n, kName));
    p.SetPoint(ReadPoint(n, kX, p.GetPoint()));
    ReadCommon(n, p, kSurfaceType, kCalculate);
}

bool CTableDisplacementPoints::ValidateMove(int /*type*/, int /*first*/, int /*last*/)
{
    // The results question is the whole check: the move type is not looked at, and no references
    // are adjusted.
    return InlineResultsQuestion();
}

} // namespace Groundel::Tables
