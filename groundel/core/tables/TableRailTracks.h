#pragma once

// The grid of the rail tracks: each runs along a polyline between two distances and is
// assessed against a set of rail acceptance criteria. The polyline's length is shown beside it.

#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

class CTableRailTracks : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kSubName = 2,
        kPolyline = 3,
        kPolylineLength = 4,
        kStart = 5,
        kEnd = 6,
        kWidth = 7,
        kCriteria = 8,
        kInterval = 9,
        kSurface = 10
    };
    explicit CTableRailTracks(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    std::vector<CRailTrack>& Tracks() { return Model().GetRailTracks(); }
    CRailTrack TrackOrDefault(int n);
    // The reference number a combo cell names: the listed number, or the stored one while the
    // cell shows a number the list does not hold.
    int CellReference(int n, int field, const CReferenceList& list, int stored) const;

    std::optional<CReferenceList> m_polylines;
    std::optional<CReferenceList> m_criteria;
    std::vector<std::string> m_surfaces;
    std::optional<Dialogs::CRailTrackDialogLogic> m_wizard;
};

} // namespace Groundel::Tables
