#pragma once

// The grid of the model's displacement polylines: result points along a plan polyline of the
// model. Specific utilities are laid along a displacement polyline by number: deleting one they
// name deletes them (after asking), and moves keep the other numbers right, in the move's undo
// step.

#include "groundel/core/tables/TableDispCommon.h"

namespace Groundel::Tables
{

inline constexpr const char* kUtilitiesOnDisplacementPolylines =
    "Utilities that refer to selected displacement polylines will also be deleted.\ne.g. %s refers to %s.";

// The polyline choices: for 1 .. the larger of the polyline count and `highest`, the polyline's
// name, or its number when it has none or does not exist; "1" alone when that leaves nothing.
std::vector<std::string> PolylineChoices(const std::vector<Tarvex::Data::CPolylinePlus>& polylines, int highest = 0);

class CTableDisplacementPolylines : public CDisplacementTable<Tarvex::Data::CDisplacementPolyline>
{
public:
    enum EField
    {
        kName = 1,
        kPolyline,
        kIntervals,
        kSurfaceType,
        kInterpolate,
        kCalculate
    };
    explicit CTableDisplacementPolylines(ITableDocument& doc);

    void CreateTableView() override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    std::vector<Tarvex::Data::CDisplacementPolyline>& Records() override
    {
        return Model().GetDisplacementPolylines();
    }
    void Show(int n, const Tarvex::Data::CDisplacementPolyline& d) override;
    void Read(int n, Tarvex::Data::CDisplacementPolyline& d) const override;

    bool ValidateDelete(int first, int last) override;
    void RaiseReferences(int first, int count) override;

private:
    // The polyline number the row's cell names: `current` while the cell still shows it (names
    // need not be unique) or when it names nothing.
    int ChosenPolyline(int n, int current) const;
};

} // namespace Groundel::Tables
