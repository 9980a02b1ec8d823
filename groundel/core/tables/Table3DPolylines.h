#pragma once

// The grid of the model's plan polylines: a name and the points as one line of text per row.
// Deleting or inserting polylines keeps the polyline numbers of the records that name them
// (generic buildings, generic utilities, rail tracks, displacement polylines) pointing at the
// same polylines, and the whole move, those renumberings included, is one undo step.

#include "groundel/core/tables/TableViewBase.h"
#include "groundelcal/model/DependantTexts.h"
#include "tvdata/model/PolylinePlus.h"

#include <optional>

namespace Groundel::Tables
{

inline constexpr const char* kInvalidDescription =
    "Invalid description\n\nThe description should be of the form\n\t(ax; ay; az) (bx; by; bz) (cx; cy; cz).";
inline constexpr const char* kContinueQuestion = "\n\nDo you wish to continue?";

// The invalid-description message with the list separator in the example.
std::string InvalidDescriptionMessage();
// The normal form of a coordinates text: its points with as many significant figures as the
// most precise coordinate (as stored in metres); nothing when the text cannot be read.
std::optional<std::string> NormalCoordinates(const std::string& text, const Tarvex::Data::CUnit& units);

class CTable3DPolylines : public CGroundelTableView
{
public:
    enum EField
    {
        kName = 1,
        kCoordinates = 2
    };
    explicit CTable3DPolylines(ITableDocument& doc);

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
    std::vector<Tarvex::Data::CPolylinePlus>& Polylines() { return Model().GetPolylines(); }
    bool ValidateDelete(int first, int last);
    void ValidateInsert(int first, int last);
    // Logs (as record replacements) the referrers whose polyline number the last adjustment
    // changed; `before` holds the numbers as they were.
    struct SReferenceSnapshot;
    SReferenceSnapshot Snapshot();
    void LogChangedReferences(const SReferenceSnapshot& before);

    std::optional<Tarvex::Data::CPolylinePlus> m_wizardResult;
};

} // namespace Groundel::Tables
