/*
 * Declares the point kind of the shared record table: it supplies the columns, the record list and
 * the cell mapping, while CDisplacementTable does the loading, storing and undo logging.
 */
#pragma once

// The grid of the model's displacement points: where single-point movements are computed.

#include "groundel/core/tables/TableDispCommon.h"

namespace Groundel::Tables
{

class CTableDisplacementPoints : public CDisplacementTable<Tarvex::Data::CDisplacementPoint>
{
public:
    // kX, kY and kZ must stay consecutive, because ShowPoint and ReadPoint are given only the
    // first.
    enum EField
    {
        kName = 1,
        kX,
        kY,
        kZ,
        kSurfaceType,
        kCalculate
    };
    explicit CTableDisplacementPoints(ITableDocument& doc);

    void CreateTableView() override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    std::vector<Tarvex::Data::CDisplacementPoint>& Records() override { return Model().GetDisplacementPoints(); }
    void Show(int n, const Tarvex::Data::CDisplacementPoint& p) override;
    void Read(int n, Tarvex::Data::CDisplacementPoint& p) const override;
};

} // namespace Groundel::Tables
