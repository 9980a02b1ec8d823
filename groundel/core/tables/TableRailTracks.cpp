/*
 * Edits the rail tracks as a grid in which the polyline and the acceptance criteria are chosen by
 * name but stored by number. Two reference lists, rebuilt with the layout, translate between combo
 * positions and those numbers, so CreateTableView must run before rows are loaded, validated or
 * saved. The polyline length is derived from the chosen polyline and is never written to the
 * track. Saving lays the cells over a copy of the stored track, logs the replacement and loads the
 * row again from the model.
 */
#include "groundel/core/tables/TableRailTracks.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/tables/Undoable.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

namespace Groundel::Tables
{

namespace Tv = Tarvex::TvWin;
using Dialogs::CRailTrackDialogLogic;

namespace
{

// Takes a pointer to a getter, so one loop can collect either the polyline or the criteria
// numbers. Duplicates are kept, one number per track in track order.
template <class Get>
std::vector<int> References(const std::vector<CRailTrack>& tracks, Get get)
{
    std::vector<int> numbers;
    for (const CRailTrack& t : tracks)
    {
        numbers.push_back((t.*get)());
    }
    return numbers;
}

} // namespace

CTableRailTracks::CTableRailTracks(ITableDocument& doc)
    : CGroundelTableView(doc, TableKind("CTableRailTracks")), m_surfaces(CRailTrackDialogLogic::SurfaceEntries())
{
}

// Rows count from 1; a row outside the stored tracks gets a new default one. Callers receive a
// copy, so their changes reach the model only when they are stored.
CRailTrack CTableRailTracks::TrackOrDefault(int n)
{
    return n >= 1 && n <= Model().NumRailTracks() ? Model().GetRailTrack(n) : SUndoKind<CRailTrack>::New();
}

void CTableRailTracks::CreateTableView()
{
    GroundelData& m = Model();
    const CRailTrack defaults = SUndoKind<CRailTrack>::New();
    // The lists are given the numbers that tracks refer to as well as the count of existing
    // records. The default track's numbers are added too, because their positions are looked up
    // for the column defaults below.
    std::vector<int> polylines = References(m.GetRailTracks(), &CRailTrack::GetPolyline);
    std::vector<int> criteria = References(m.GetRailTracks(), &CRailTrack::GetCriteria);
    polylines.push_back(defaults.GetPolyline());
    criteria.push_back(defaults.GetCriteria());
    // emplace discards the previous list, so record names and counts are read afresh whenever the
    // layout is built.
    m_polylines.emplace(m.NumPolylines(), polylines, [&m](int i) { return m.GetPolyline(i).GetName(); });
    m_criteria.emplace(m.NumRailAcceptanceCriteria(), criteria,
                       [&m](int i) { return m.GetRailAcceptanceCriteria(i).GetName(); });

    const std::string length = Units().UnitString(Tarvex::dimLength, true);
    Header(1, 4, 0, 0, "Ref.");
    Header(1, 3, kName, kName, "Rail Track Name");
    Header(1, 3, kSubName, kSubName, "Sub-Rail Track Name");
    Header(1, 3, kPolyline, kPolyline, "Polyline");
    Header(1, 3, kPolylineLength, kPolylineLength, "Polyline Length");
    Header(1, 2, kStart, kEnd, "Distance along Polyline");
    Header(3, 3, kStart, kStart, "Start");
    Header(3, 3, kEnd, kEnd, "End");
    Header(1, 3, kWidth, kWidth, "Track Width");
    Header(1, 3, kCriteria, kCriteria, "Rail Acceptance Criteria");
    Header(1, 3, kInterval, kInterval, "Assessment Interval");
    Header(1, 3, kSurface, kSurface, "Surface Type for Tunnels");
    // These five columns hold lengths and show the length unit in the fourth heading row.
    for (int f : {kPolylineLength, kStart, kEnd, kWidth, kInterval})
    {
        Header(4, 4, f, f, length);
    }
    // The Add calls must keep the order of EField, because they name no field: the first makes
    // kName, 1, and the tenth makes kSurface, 10.
    AddStringField(20, Tarvex::kFlagEditable);
    AddStringField(20, Tarvex::kFlagEditable);
    AddComboField(20, Tarvex::kFlagEditable, m_polylines->Texts());
    // Read-only because the length belongs to the polyline; LoadRec and ValidateField fill it in.
    AddDoubleField(8, 3, Tarvex::kFlagReadOnly);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    AddComboField(20, Tarvex::kFlagEditable, m_criteria->Texts());
    AddDoubleField(8, 3, Tarvex::kFlagEditable);
    // The surface type only matters for tunnels: in a mining problem it is shown, not edited.
    const bool tunnels = m.GetGeneral().GetProblemType() == GeoGroundelGeneral::TUNNEL;
    AddComboField(8, tunnels ? Tarvex::kFlagEditable : Tarvex::kFlagReadOnly, m_surfaces);

    const double f = Units().Conversion(Tarvex::dimLength);
    // Column defaults are text with three decimals. A tiny negative such as -0.0001 would format
    // as "-0.000", hence the clean-up of the sign.
    const auto number = [](double v) { return Tarvex::WithoutNegativeZeros(fmt::format("{:.3f}", v)); };
    SetFieldDefault(kName, defaults.GetName());
    SetFieldDefault(kSubName, defaults.GetSubRailTrackName());
    // PositionOf counts from 1 and the vector from 0, so position 3 reads Texts()[2]. A position
    // of 0 would wrap round to a huge index, so the default's number must be in the list.
    SetFieldDefault(kPolyline, m_polylines->Texts()[static_cast<std::size_t>(m_polylines->PositionOf(defaults.GetPolyline()) - 1)]);
    SetFieldDefault(kStart, number(defaults.GetPolylineStart() * f));
    SetFieldDefault(kEnd, number(defaults.GetPolylineEnd() * f));
    SetFieldDefault(kWidth, number(defaults.GetWidth() * f));
    SetFieldDefault(kCriteria, m_criteria->Texts()[static_cast<std::size_t>(m_criteria->PositionOf(defaults.GetCriteria()) - 1)]);
    SetFieldDefault(kInterval, number(defaults.GetAssessmentInterval() * f));
    SetUpTable(m.NumRailTracks());
}

void CTableRailTracks::LoadRec(int n)
{
    if (n < 1 || n > Model().NumRailTracks())
    {
        return;
    }
    const CRailTrack& t = Model().GetRailTrack(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    SetFieldValue(n, kName, t.GetName());
    SetFieldValue(n, kSubName, t.GetSubRailTrackName());
    // The cell holds the position in the list, not the polyline number; CellReference turns it
    // back on saving.
    SetFieldValue(n, kPolyline, m_polylines->PositionOf(t.GetPolyline()));
    SetFieldValue(n, kPolylineLength, Dialogs::ShownPolylineLength(Model(), t.GetPolyline(), Units()));
    SetFieldValue(n, kStart, t.GetPolylineStart() * f);
    SetFieldValue(n, kEnd, t.GetPolylineEnd() * f);
    SetFieldValue(n, kWidth, t.GetWidth() * f);
    SetFieldValue(n, kCriteria, m_criteria->PositionOf(t.GetCriteria()));
    SetFieldValue(n, kInterval, t.GetAssessmentInterval() * f);
    // A stored 0 selects the first surface entry, and any other value the second. SaveRec maps the
    // positions back the same way.
    SetFieldValue(n, kSurface, t.GetSurfaceType() != 0 ? 2 : 1);
}

// A result of 0 from NumberAt means that the cell names no usable entry. The stored reference is
// then kept, so saving another cell of the row does not lose it.
int CTableRailTracks::CellReference(int n, int field, const CReferenceList& list, int stored) const
{
    const int number = list.NumberAt(GetComboFieldValue(n, field));
    return number != 0 ? number : stored;
}

bool CTableRailTracks::ValidateField(int n, int field)
{
    // Stands before the pasting test, so the length follows the polyline for pasted cells as well.
    if (field == kPolyline)
    {
        const int p = m_polylines->NumberAt(GetComboFieldValue(n, kPolyline));
        SetFieldValue(n, kPolylineLength, Dialogs::ShownPolylineLength(Model(), p, Units()));
    }
    if (!IsPasting() && !IsFieldBlank(n, field) && GetDoubleFieldValue(n, field) < 0)
    {
        // The caption also selects the columns the rule covers: for other fields it stays null,
        // and a negative reading is not refused here. Zero passes in the four named columns.
        const char* caption = field == kStart   ? "Start Distance Along Line"
                              : field == kEnd   ? "End Distance Along Line"
                              : field == kWidth ? "Track Width"
                              : field == kInterval ? "Assessment Interval"
                                                   : nullptr;
        if (caption)
        {
            Tv::MessageBox(fmt::sprintf(Dialogs::kMustNotBeNegative, caption), Tv::kOk);
            return false;
        }
    }
    // Reached during pasting too, so blank cells get the same treatment there as when typed.
    return AcceptBlank(n, field);
}

bool CTableRailTracks::ValidateMove(int type, int /*first*/, int /*last*/)
{
    // Type 2 is refused before the results question is reached, so the user is not asked about a
    // move that cannot happen.
    return type != 2 && InlineResultsQuestion();
}

void CTableRailTracks::SaveRec(int n)
{
    if (!SaveRowQuestion(n, Model().NumRailTracks()))
    {
        return;
    }
    // Working on a copy leaves the old track in the model until the logged replacement, which undo
    // needs.
    CRailTrack t = TrackOrDefault(n);
    const double f = Units().Conversion(Tarvex::dimLength);
    t.SetName(TrimmedName(GetFieldText(n, kName)));
    t.SetSubRailTrackName(TrimmedName(GetFieldText(n, kSubName)));
    t.SetPolyline(CellReference(n, kPolyline, *m_polylines, t.GetPolyline()));
    t.SetPolylineStart(CellOrStored(*this, n, kStart, t.GetPolylineStart(), f));
    t.SetPolylineEnd(CellOrStored(*this, n, kEnd, t.GetPolylineEnd(), f));
    t.SetWidth(CellOrStored(*this, n, kWidth, t.GetWidth(), f));
    t.SetCriteria(CellReference(n, kCriteria, *m_criteria, t.GetCriteria()));
    t.SetAssessmentInterval(CellOrStored(*this, n, kInterval, t.GetAssessmentInterval(), f));
    // An unanswered cell gives 0 and leaves the stored surface type alone.
    if (const int surface = GetComboFieldValue(n, kSurface); surface != 0)
    {
        t.SetSurfaceType(surface == 2 ? Tarvex::Data::CDisplacementData::SubSurface
                                      : Tarvex::Data::CDisplacementData::Surface);
    }
    // The length column is not among the values stored; the LoadRec that follows works it out
    // again from the saved polyline.
    UndoableSetRailTrack(Doc().UndoLog(), Tracks(), n, t);
    // The row shows what was stored: lists and numbers in their normal form.
    LoadRec(n);
    Doc().SetModifiedFlag(true);
    AfterEditNotification();
}

void CTableRailTracks::MoveRec(int type, int first, int last, int count)
{
    MoveRecords(Tracks(), type, first, last, count);
}

bool CTableRailTracks::RunRecordDialog(int n)
{
    // The dialog also receives the model, since a track refers to polylines and criteria held
    // there. The comparison and the storing below use the state kept here.
    m_wizard.emplace(n, TrackOrDefault(n), Model(), Units());
    return DialogFactory().EditRailTrack(*m_wizard);
}

bool CTableRailTracks::WizardRecordUnchanged(int n)
{
    return WizardLeftAsOpened(Tracks(), n, m_wizard);
}

// Takes the finished track from the dialog whole, unlike SaveRec, which puts it together from the
// cells.
void CTableRailTracks::StoreWizardRecord(int n)
{
    StoreFromWizard(Tracks(), n, m_wizard, &Dialogs::CRailTrackDialogLogic::GetRailTrack);
}

} // namespace Groundel::Tables
