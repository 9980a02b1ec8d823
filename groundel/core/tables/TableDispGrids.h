#pragma once

// The grid of the model's displacement grids: a base line extruded along a global axis. The
// end coordinate along the extrusion axis is not typed (the base line lies across it), and a
// double click opens no wizard.

#include "groundel/core/tables/TableDispCommon.h"

namespace Groundel::Tables
{

inline constexpr const char* kExtrusionDepthZero = "Extrusion depth must not be zero.";
inline constexpr const char* kNoExtrusionDirection = "Please choose a direction of extrusion.";

class CTableDisplacementGrids : public CDisplacementTable<Tarvex::Data::CDisplacementGrid>
{
public:
    enum EField
    {
        kName = 1,
        kDirection,
        kStartX,
        kStartY,
        kStartZ,
        kEndX,
        kEndY,
        kEndZ,
        kIntervals,
        kDistance,
        kExtrusionIntervals,
        kSurfaceType,
        kCalculate
    };
    explicit CTableDisplacementGrids(ITableDocument& doc);

    void CreateTableView() override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;
    bool OnLButtonDblClkRowCol(int row, int col) override;

    // The directions listed, as built at the last definition.
    const std::vector<std::string>& Directions() const { return m_directions; }
    // Shows and hides the end coordinates of row n for direction d (0 X, 1 Y, 2 Z).
    void ApplyDirectionStates(int n, int d);

protected:
    std::vector<Tarvex::Data::CDisplacementGrid>& Records() override { return Model().GetDisplacementGrids(); }
    void Show(int n, const Tarvex::Data::CDisplacementGrid& g) override;
    void Read(int n, Tarvex::Data::CDisplacementGrid& g) const override;

private:
    std::vector<std::string> m_directions;
};

} // namespace Groundel::Tables
