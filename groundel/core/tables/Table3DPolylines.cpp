/*
 * Edits the model's polylines as rows of a name and a text of points, and keeps the records that
 * refer to polylines by number in step when rows are inserted or deleted. Rows past the last
 * stored polyline are new ones, shown blank and filled from a fresh record on saving. A cell is
 * checked and rewritten in normal form when typed, the row is checked again for pasted text, and
 * the save turns the text back into points. Moves take a snapshot of the references, let the model
 * renumber them, then log the differences, in that order.
 */
#include "groundel/core/tables/Table3DPolylines.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tables/Undoable.h"
#include "tvutil/format/NumFormat.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Tables
{

using Tarvex::Data::CPolylinePlus;

namespace
{

// Loading and saving must both use this precision: the save compares the cell with the stored
// points written to these digits, and another precision would make an untouched row look edited.
constexpr int kShownSigFigs = 12;

// Keeps record order, so entry i belongs to record number i + 1; LogChanged pairs them by that
// position.
template <class R>
std::vector<int> PolylineNumbers(const std::vector<R>& records)
{
    std::vector<int> numbers;
    numbers.reserve(records.size());
    for (const R& r : records)
    {
        numbers.push_back(r.GetPolyline());
    }
    return numbers;
}

// Puts the old copy back and stores the adjusted one through the undo helper, so that the
// change of its polyline number is logged like any other edit.
template <class R>
void LogChanged(Tarvex::CUndoRedoManager& log, std::vector<R>& records, const std::vector<int>& before)
{
    // Positions match only while no record has been added or removed since the snapshot, so this
    // has to run before the listed referrers are deleted.
    for (std::size_t i = 0; i < records.size() && i < before.size(); ++i)
    {
        if (records[i].GetPolyline() != before[i])
        {
            R adjusted = records[i];
            records[i].SetPolyline(before[i]);
            // The undo helper takes record numbers from 1, while the vector counts from 0.
            UndoableSet(log, records, static_cast<int>(i + 1), adjusted);
        }
    }
}

// Deletes the listed records from the highest number down, each logged.
template <class R>
void DeleteListed(Tarvex::CUndoRedoManager& log, std::vector<R>& records, std::vector<int> list)
{
    // A record deleted twice would take its neighbour with it, so duplicates go first. With {5, 2,
    // 5} the list becomes {2, 5}, then record 5 is deleted and record 2 after it; going down
    // leaves the lower numbers still valid.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        LogAndDelete(log, records, *it, *it);
    }
}

} // namespace

std::string InvalidDescriptionMessage()
{
    std::string text = kInvalidDescription;
    const std::string sep = Tarvex::ListSeparator();
    // The search resumes behind the inserted separator. If the separator is itself a semicolon,
    // starting again at the same place would find it for ever.
    for (auto at = text.find(';'); at != std::string::npos; at = text.find(';', at + sep.size()))
    {
        text.replace(at, 1, sep);
    }
    return text;
}

// Parses into a scratch polyline, so no record is touched, and writes the points back out.
// ValidateField uses the text, ValidateRec only whether there is one.
std::optional<std::string> NormalCoordinates(const std::string& text, const Tarvex::Data::CUnit& units)
{
    CPolylinePlus scratch;
    if (!scratch.SetDescription(text, units))
    {
        return std::nullopt;
    }
    // Starts at one so that a polyline without points still asks for a usable precision.
    int sigFigs = 1;
    for (const auto& p : scratch.Points())
    {
        for (double v : {p.x, p.y, p.z})
        {
            // One precision serves all the points: if the longest coordinate needs four figures,
            // each is written with up to four.
            sigFigs = std::max(sigFigs, Tarvex::NumSigFig(Tarvex::StringFrom(v)));
        }
    }
    return scratch.Description(units, sigFigs);
}

struct CTable3DPolylines::SReferenceSnapshot
{
    std::vector<int> buildings;
    std::vector<int> utilities;
    std::vector<int> railTracks;
    std::vector<int> displacementPolylines;
};

CTable3DPolylines::CTable3DPolylines(ITableDocument& doc) : CGroundelTableView(doc, TableKind("CTable3DPolylines")) {}

void CTable3DPolylines::CreateTableView()
{
    Header(1, 3, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Name");
    Header(1, 2, kCoordinates, kCoordinates, "Coordinates");
    Header(3, 3, kCoordinates, kCoordinates, Units().UnitString(Tarvex::dimLength, true));
    AddStringField(15, Tarvex::kFlagEditable);
    AddStringField(30, Tarvex::kFlagEditable);
    // Fields are numbered in the order they are added, so the name must be added before the
    // coordinates to agree with EField.
    SetFieldDefault(kName, SUndoKind<CPolylinePlus>::New().GetName());
    SetUpTable(Model().NumPolylines());
}

void CTable3DPolylines::LoadRec(int n)
{
    if (n < 1)
    {
        return;
    }
    if (n > Model().NumPolylines())
    {
        SetBlankRec(n);
        return;
    }
    const CPolylinePlus& p = Model().GetPolyline(n);
    SetFieldValue(n, kName, p.GetName());
    SetFieldValue(n, kCoordinates, p.Description(Units(), kShownSigFigs));
}

bool CTable3DPolylines::ValidateField(int n, int field)
{
    if (!IsPasting())
    {
        // Only when neither the cell nor the column default offers a name is one made up, from the
        // count plus one: with four stored polylines it is "Polyline 5".
        if (field == kName && GetFieldText(n, kName).empty() && GetFieldDefaultText(kName).empty())
        {
            SetFieldValue(n, kName, fmt::sprintf("Polyline %d", Model().NumPolylines() + 1));
        }
        if (field == kCoordinates && !GetFieldText(n, kCoordinates).empty())
        {
            const auto normal = NormalCoordinates(GetFieldText(n, kCoordinates), Units());
            if (!normal)
            {
                Tarvex::TvWin::MessageBox(InvalidDescriptionMessage(), Tarvex::TvWin::kOk);
                return false;
            }
            SetFieldValue(n, kCoordinates, *normal);
        }
    }
    // Empty cells and all pasted ones arrive here without having been parsed.
    return AcceptBlank(n, field);
}

bool CTable3DPolylines::ValidateRec(int n)
{
    // Typed coordinates were checked as they left their cell; pasted ones were not, and a row
    // whose points cannot be read would be stored without them.
    if (IsPasting() && !GetFieldText(n, kCoordinates).empty() &&
        !NormalCoordinates(GetFieldText(n, kCoordinates), Units()))
    {
        Tarvex::TvWin::MessageBox(InvalidDescriptionMessage(), Tarvex::TvWin::kOk);
        return false;
    }
    return true;
}

void CTable3DPolylines::SaveRec(int n)
{
    if (!StoreRowQuestion(n))
    {
        // A refused new row has no record to reload, so the table is rebuilt; a refused edit of a
        // stored row gets its old values back.
        if (n > Model().NumPolylines())
        {
            RegenerateTableView();
        }
        else
        {
            LoadRec(n);
            NotifyChanged();
        }
        return;
    }
    // Works on a copy of the stored record, so that whatever the two columns do not show is kept
    // and the undo helper still finds the old state in the model.
    CPolylinePlus p = n <= Model().NumPolylines() ? Model().GetPolyline(n) : SUndoKind<CPolylinePlus>::New();
    p.SetName(GetFieldText(n, kName));
    // Coordinates that read as the table wrote them keep the stored points exactly: the text
    // holds them to the digits shown, which in feet is not what was stored. A text that cannot
    // be read (pasted, never checked) leaves the points as they were.
    const std::string coordinates = GetFieldText(n, kCoordinates);
    if (n > Model().NumPolylines() || coordinates != p.Description(Units(), kShownSigFigs))
    {
        p.SetDescription(coordinates, Units());
    }
    UndoableSetPolyline(Doc().UndoLog(), Polylines(), n, p);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTable3DPolylines::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Polylines(), type, first, last, count);
}

CTable3DPolylines::SReferenceSnapshot CTable3DPolylines::Snapshot()
{
    GroundelData& m = Model();
    // The lists fill the snapshot by position, so their order must follow the fields of
    // SReferenceSnapshot.
    return {PolylineNumbers(m.GetGenericBuildings()), PolylineNumbers(m.GetGenericUtilities()),
            PolylineNumbers(m.GetRailTracks()), PolylineNumbers(m.GetDisplacementPolylines())};
}

void CTable3DPolylines::LogChangedReferences(const SReferenceSnapshot& before)
{
    GroundelData& m = Model();
    Tarvex::CUndoRedoManager& log = Doc().UndoLog();
    LogChanged(log, m.GetGenericBuildings(), before.buildings);
    LogChanged(log, m.GetGenericUtilities(), before.utilities);
    LogChanged(log, m.GetRailTracks(), before.railTracks);
    LogChanged(log, m.GetDisplacementPolylines(), before.displacementPolylines);
}

bool CTable3DPolylines::ValidateMove(int type, int first, int last)
{
    // Asked before anything is renumbered, so a refusal leaves the model as it was.
    if (!InlineResultsQuestion())
    {
        return false;
    }
    // Type 1 deletes and type 4 inserts; both renumber the referrers here, ahead of the move
    // itself. Type 2 is refused, and other types pass with no renumbering.
    if (type == 1)
    {
        return ValidateDelete(first, last);
    }
    if (type == 2)
    {
        return false;
    }
    if (type == 4)
    {
        ValidateInsert(first, last);
    }
    return true;
}

// Builds one question from up to four parts, one per kind of referrer, and changes nothing until
// it is answered with yes. Without referrers there is no question.
bool CTable3DPolylines::ValidateDelete(int first, int last)
{
    GroundelData& m = Model();
    std::string message;
    int record = 0;
    int polyline = 0;
    // Reads `polyline` by reference, so each search must have set it before the part is added.
    const auto part = [&](const char* form, const std::string& name) {
        message += fmt::sprintf(form, name, m.GetPolyline(polyline).GetName());
    };
    if (m.AnyGenericBuildingOnAnyOfThePolylines(record, polyline, first, last))
    {
        part(kGenericBuildingsOnPolylines, m.GetGenericBuilding(record).GetName());
    }
    if (m.AnyGenericUtilityOnAnyOfThePolylines(record, polyline, first, last))
    {
        part(kGenericUtilitiesOnPolylines, m.GetGenericUtility(record).GetName());
    }
    if (m.AnyRailTrackOnAnyOfThePolylines(record, polyline, first, last))
    {
        part(kRailTracksOnPolylines, m.GetRailTrack(record).GetName());
    }
    // The displacement polylines that name a polyline of the range.
    for (int i = 1; i <= m.NumDisplacementPolylines(false); ++i)
    {
        const int p = m.GetDisplacementPolyline(i).GetPolyline();
        // The range may reach past the last stored polyline, and such a number has no name to look
        // up.
        if (p >= first && p <= last && p <= m.NumPolylines())
        {
            polyline = p;
            part(kDisplacementLocationsOnPolylines, m.GetDisplacementPolyline(i).GetName());
            break;
        }
    }
    if (!message.empty() &&
        Tarvex::TvWin::MessageBox(message + kContinueQuestion, Tarvex::TvWin::kYesNo) != Tarvex::TvWin::kAnswerYes)
    {
        return false;
    }
    Tarvex::CUndoRedoManager& log = Doc().UndoLog();
    // Opened before the first logged change, so that the renumbering and the deletions belong to
    // the same undo step as the move.
    OpenMoveBatch();
    const SReferenceSnapshot before = Snapshot();
    std::vector<int> buildings;
    std::vector<int> utilities;
    std::vector<int> railTracks;
    std::vector<int> displacementPolylines;
    // Renumbers in place without logging and fills the four lists with the records to delete.
    // Deleting polylines 2 to 3, for example, turns a reference to 5 into 3.
    m.AdjustPolylineIndices(buildings, utilities, railTracks, displacementPolylines, first, last);
    // Must come before the deletions, which shift the records away from their places in the
    // snapshot.
    LogChangedReferences(before);
    DeleteListed(log, m.GetGenericBuildings(), buildings);
    DeleteListed(log, m.GetGenericUtilities(), utilities);
    DeleteListed(log, m.GetRailTracks(), railTracks);
    DeleteListed(log, m.GetDisplacementPolylines(), displacementPolylines);
    return true;
}

void CTable3DPolylines::ValidateInsert(int first, int last)
{
    OpenMoveBatch();
    const SReferenceSnapshot before = Snapshot();
    // The range includes both ends: inserting rows 3 to 4 makes room for two, and a reference to 3
    // becomes 5.
    Model().AdjustPolylineIndicesForInsertion(first, last - first + 1);
    LogChangedReferences(before);
}

bool CTable3DPolylines::RunRecordDialog(int n)
{
    const CPolylinePlus record =
        n <= Model().NumPolylines() ? Model().GetPolyline(n) : SUndoKind<CPolylinePlus>::New();
    // The result stays in a member because the comparison and the store run later; it is empty
    // when the dialog gave no record, and then false is returned.
    m_wizardResult = DialogFactory().EditPolyline(n, record, Units());
    return m_wizardResult.has_value();
}

bool CTable3DPolylines::WizardRecordUnchanged(int n)
{
    // The dialog result is already a polyline, so it is compared as it stands, without an
    // accessor.
    return WizardKeeps(Polylines(), n, m_wizardResult, std::identity{});
}

void CTable3DPolylines::StoreWizardRecord(int n)
{
    StoreFromWizard(Polylines(), n, m_wizardResult);
}

} // namespace Groundel::Tables
