#pragma once

// The grid of the bored tunnels: geometry, ground loss, and the surface and sub-surface
// settings whose cells open, lock or hide as the k derivation, the layers and the sub-surface
// method require. The sub-surface cells apply only while the model holds displacement data of
// the sub-surface type.

#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>
#include <string>
#include <vector>

namespace Groundel::Tables
{

class CTableTunnels : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kDiameter = 2,
        kX1 = 3,
        kY1 = 4,
        kZ1 = 5,
        kX2 = 6,
        kY2 = 7,
        kZ2 = 8,
        kGroundLoss = 9,
        kSurfaceDerivation = 10,
        kLayers = 11,
        kInterface1 = 12,
        kInterface2 = 13,
        kSurfaceK = 14,
        kMethod = 15,
        kSubDerivation = 16,
        kSubK = 17,
        kM = 18,
        kGround1 = 19,
        kGround2 = 20,
        kSoil = 21
    };
    explicit CTableTunnels(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;

    // Some displacement point, line, polyline or grid is of the sub-surface type.
    bool HasSubSurfaceData();
    // Sets the row's display flags from its cells.
    void ApplyCellStates(int n);
    int LastAcceptedField() const { return m_lastAccepted; }

protected:
    bool RunRecordDialog(int n) override;
    void StoreWizardRecord(int n) override;
    bool WizardRecordUnchanged(int n) override;

private:
    std::vector<GeoTunnel>& Tunnels() { return Model().GetTunnels(); }
    bool Stored(int n) { return n >= 1 && n <= Model().NumTunnels(); }
    GeoTunnel TunnelOrDefault(int n);
    // S and U of the row's cells; K_NOT_USED while a cell is blank.
    GeoTunnel::EkDerivation SurfaceDerivation(int n) const;
    GeoTunnel::EkDerivation SubDerivation(int n) const;
    // The method of column 15, -1 while it is blank.
    int Method(int n) const;
    double Length(int n, int field) const;
    void ChangeSurfaceDerivation(int n);
    void Refill(int n);
    bool CheckField(int n, int field);
    bool CheckRow(int n);

    std::vector<std::string> m_surfaceDerivations;
    std::vector<std::string> m_layers;
    std::vector<std::string> m_methods;
    std::vector<std::string> m_subDerivations;
    std::vector<std::string> m_soils;
    int m_lastAccepted = -1;
    std::optional<Dialogs::CTunnelDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
