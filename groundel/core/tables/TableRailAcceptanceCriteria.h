#pragma once

// The grid of the rail acceptance criteria: per criterion (cant, twist over the short and over
// the long base) a threshold and a limit with their "used" switches, and the two twist bases.
// Rail tracks name these records by number: deleting rows deletes the tracks that name them
// (after a question) and renumbers the others, inserting rows renumbers them, and the whole
// move is one undo step.

#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/tables/TableViewBase.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kRailTracksOnCriteria =
    "Rail Tracks which refer to selected criteria will also be deleted.\ne.g. %s refers to %s.\n\nDo you wish to "
    "continue?";

class CTableRailAcceptanceCriteria : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kCantBase = 2,   // cant: threshold check, threshold, limit check, limit
        kShortBase = 6,  // short base, then its threshold check, threshold, limit check, limit
        kLongBase = 11,  // likewise for the long base
    };
    // The check column of a value column, 0 for a column that is not a value.
    static int CheckOfValue(int field);
    explicit CTableRailAcceptanceCriteria(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    bool ValidateRec(int n) override;
    bool ValidateMove(int type, int first, int last) override;

protected:
    bool RunRecordDialog(int n) override;
    bool WizardRecordUnchanged(int n) override;
    void StoreWizardRecord(int n) override;

private:
    std::vector<CRailAcceptanceCriteria>& Criteria() { return Model().GetRailAcceptanceCriteria(); }
    CRailAcceptanceCriteria CriteriaOrDefault(int n);
    void RefreshDisplayFlags(int n);
    bool ValidateDelete(int first, int last);
    void LogChangedTracks(const std::vector<int>& before);

    std::vector<std::string> m_yesNo{"Yes", "No"};
    std::optional<Dialogs::CRailCriteriaDialogLogic> m_wizard;
};

// Rail tracks whose criteria number differs from `before` (taken before an adjustment) are
// logged as replaced, so that undo puts their numbers back; the same for polyline numbers.
void LogChangedRailTrackCriteria(Tarvex::CUndoRedoManager& log, std::vector<CRailTrack>& tracks,
                                 const std::vector<int>& before);

} // namespace Groundel::Tables
