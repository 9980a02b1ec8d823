#pragma once

// The grid of the model's displacement lines. Specific buildings and specific utilities name a
// line by number: deleting lines they name deletes them (after asking), and deleting or
// inserting lines keeps every other number pointing at the same line, in the move's undo step.

#include "groundel/core/tables/TableDispCommon.h"
#include "groundelcal/model/DependantTexts.h"

namespace Groundel::Tables
{


class CTableDisplacementLines : public CDisplacementTable<Tarvex::Data::CDisplacementLine>
{
public:
    enum EField
    {
        kName = 1,
        kStartX,
        kStartY,
        kStartZ,
        kEndX,
        kEndY,
        kEndZ,
        kIntervals,
        kSurfaceType,
        kInterpolate,
        kCalculate
    };
    explicit CTableDisplacementLines(ITableDocument& doc);

    void CreateTableView() override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    std::vector<Tarvex::Data::CDisplacementLine>& Records() override { return Model().GetDisplacementLines(); }
    void Show(int n, const Tarvex::Data::CDisplacementLine& l) override;
    void Read(int n, Tarvex::Data::CDisplacementLine& l) const override;

    bool ValidateDelete(int first, int last) override;
    void RaiseReferences(int first, int count) override;

private:
    struct SSnapshot
    {
        std::vector<int> buildings;
        std::vector<int> utilities;
    };
    SSnapshot Snapshot();
    void LogChanged(const SSnapshot& before);
};

} // namespace Groundel::Tables
