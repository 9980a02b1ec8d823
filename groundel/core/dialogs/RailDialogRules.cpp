/*
 * Turns rail records into the values two dialogs show, and turns the edited values back into
 * records. Each constructor converts stored values to the user's units and keeps a snapshot for
 * telling whether anything was edited. Check looks at the edited values, and Apply or GetRailTrack
 * builds the resulting record without writing to the model. On the way back, a number that still
 * equals what was shown yields the stored number, so unit conversion and cut decimals do not creep
 * into the data.
 */
#include "groundel/core/dialogs/RailDialogRules.h"

#include "groundel/core/tableseam/TableReferences.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvdata/model/DisplacementData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Dialogs
{

namespace
{

// Passed as the focus id of a criteria failure, which names no particular control.
constexpr int kRailFocusStays = -1;
constexpr const char* kCriteriaCaptions[CRailCriteriaDialogLogic::kSlots] = {
    "Threshold for cant",   "Threshold for twist (short base)", "Threshold for twist (long base)",
    "Limit for cant",       "Limit for twist (short base)",     "Limit for twist (long base)"};

// A value the user left as the dialog showed it keeps the stored one, so that opening and
// closing a dialog never stores a rounding.
double RailShownOrStored(double value, double shown, double stored, double factor)
{
    // With 0.0123456 stored and a factor of 1000, the dialog shows 12.345; left alone it returns
    // 0.0123456, where dividing would give 0.012345. A zero factor also returns the stored value,
    // which avoids a division by zero.
    return value == shown || factor == 0 ? stored : value / factor;
}

} // namespace

double ShownPolylineLength(const GroundelData& model, int p, const Tarvex::Data::CUnit& units)
{
    // Polyline numbers start at 1, so 0 counts as no polyline.
    if (p < 1 || p > model.NumPolylines())
    {
        return 0;
    }
    // The cut is made in metres, before the unit conversion: 12.3456 m becomes 12.345 m and is
    // then converted.
    const double metres = std::floor(model.GetPolyline(p).Len(false) * 1000.0) / 1000.0;
    return metres * units.Conversion(Tarvex::dimLength);
}

// ---- rail acceptance criteria

CRailCriteriaDialogLogic::CRailCriteriaDialogLogic(int n, const CRailAcceptanceCriteria& record,
                                                   const Tarvex::Data::CUnit& units)
    : m_factor(units.Conversion(Tarvex::dimDisplacement))
{
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    unitLabel = units.Label(Tarvex::dimDisplacement, false, false);
    for (int s = 0; s < kSlots; ++s)
    {
        // The slot gives both the kind and the type: slot 4 is a limit of type 1, the same type as
        // threshold slot 1.
        const int type = TypeOfSlot(s);
        const bool used = IsLimitSlot(s) ? record.IsLimitUsed(type) : record.IsThresholdUsed(type);
        const double stored = IsLimitSlot(s) ? record.GetLimitValue(type) : record.GetThresholdValue(type);
        const auto i = static_cast<std::size_t>(s);
        // The list has "Yes" first, so a used criterion is position 0.
        checks[i] = used ? 0 : 1;
        values[i] = Tarvex::GeoGlobal::CutDownDecimalPlaces(stored * m_factor, 3);
        // Kept per slot because the cut has lost digits: Apply compares with this number to
        // recognise an untouched value.
        m_shown[i] = values[i];
    }
    // Taken after the loop has filled all slots, otherwise Unedited would report a change at once.
    m_opened = std::tie(name, checks, values);
}

std::optional<SCheckFailure> CRailCriteriaDialogLogic::Check() const
{
    for (int s = 0; s < kSlots; ++s)
    {
        // A slot set to "No" is skipped, so its number cannot hold up OK.
        if (IsValueEnabled(s))
        {
            if (auto failure = CheckNotNegative(kCriteriaCaptions[s], values[static_cast<std::size_t>(s)], kRailFocusStays))
            {
                return failure;
            }
        }
    }
    return std::nullopt;
}

CRailAcceptanceCriteria CRailCriteriaDialogLogic::Apply(const CRailAcceptanceCriteria& stored) const
{
    // Starting from the stored record carries over whatever the dialog does not edit.
    CRailAcceptanceCriteria r = stored;
    r.SetName(name);
    for (int s = 0; s < kSlots; ++s)
    {
        const int type = TypeOfSlot(s);
        const auto i = static_cast<std::size_t>(s);
        const bool used = checks[i] == 0;
        if (IsLimitSlot(s))
        {
            r.SetLimitUsed(type, used);
            r.SetLimitValue(type, RailShownOrStored(values[i], m_shown[i], stored.GetLimitValue(type), m_factor));
        }
        else
        {
            r.SetThresholdUsed(type, used);
            r.SetThresholdValue(type, RailShownOrStored(values[i], m_shown[i], stored.GetThresholdValue(type), m_factor));
        }
    }
    return r;
}

// ---- rail track

CRailTrackDialogLogic::CRailTrackDialogLogic(int n, const CRailTrack& record, const GroundelData& model,
                                             const Tarvex::Data::CUnit& units)
    : m_model(model), m_units(units), m_record(record)
{
    // The model and the units are kept by reference and must outlive this object, while the record
    // is copied. Both lists are built from the record's own reference and the highest one used by
    // the rail tracks, besides the model's count.
    const Tables::CReferenceList polylines(
        model.NumPolylines(), {record.GetPolyline(), model.RailTrackHighestPolyline()},
        [&model](int i) { return model.GetPolyline(i).GetName(); });
    const Tables::CReferenceList criteria(
        model.NumRailAcceptanceCriteria(), {record.GetCriteria(), model.RailTrackHighestCriteria()},
        [&model](int i) { return model.GetRailAcceptanceCriteria(i).GetName(); });
    m_polylines = polylines.Texts();
    m_criteria = criteria.Texts();
    // A list position need not equal the record number, so the numbers are kept in step with the
    // texts for translating a choice back.
    for (int p = 1; p <= polylines.Size(); ++p)
    {
        m_polylineNumbers.push_back(polylines.NumberAt(p));
    }
    for (int p = 1; p <= criteria.Size(); ++p)
    {
        m_criteriaNumbers.push_back(criteria.NumberAt(p));
    }
    const double f = units.Conversion(Tarvex::dimLength);
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    subName = record.GetSubRailTrackName();
    // The reference list counts positions from 1, the dialog from 0.
    polylinePosition = polylines.PositionOf(record.GetPolyline()) - 1;
    polylineLength = ShownPolylineLength(model, record.GetPolyline(), units);
    start = record.GetPolylineStart() * f;
    end = record.GetPolylineEnd() * f;
    width = record.GetWidth() * f;
    interval = record.GetAssessmentInterval() * f;
    criteriaPosition = criteria.PositionOf(record.GetCriteria()) - 1;
    surfacePosition = record.GetSurfaceType() == Tarvex::Data::CDisplacementData::SubSurface ? 1 : 0;
    unitLabel = units.Label(Tarvex::dimLength, false, false);
    // Must come after the fields above are set. The polyline length is not part of the snapshot,
    // since it follows from the chosen polyline.
    m_opened = Shown();
}

std::vector<std::string> CRailTrackDialogLogic::SurfaceEntries()
{
    using Tarvex::Data::CDisplacementData;
    return {CDisplacementData::StringifySurfaceType(CDisplacementData::Surface),
            CDisplacementData::StringifySurfaceType(CDisplacementData::SubSurface)};
}

int CRailTrackDialogLogic::PolylineOfPosition(int position) const
{
    // A position outside the list, such as -1 for no selection, keeps the record's own reference.
    return position >= 0 && position < static_cast<int>(m_polylineNumbers.size())
               ? m_polylineNumbers[static_cast<std::size_t>(position)]
               : m_record.GetPolyline();
}

int CRailTrackDialogLogic::CriteriaOfPosition(int position) const
{
    return position >= 0 && position < static_cast<int>(m_criteriaNumbers.size())
               ? m_criteriaNumbers[static_cast<std::size_t>(position)]
               : m_record.GetCriteria();
}

void CRailTrackDialogLogic::ChoosePolyline(int position)
{
    polylinePosition = position;
    // Uses the number behind the position, not the position itself; a number without a polyline in
    // the model shows length 0.
    polylineLength = ShownPolylineLength(m_model, PolylineOfPosition(position), m_units);
}

std::optional<SCheckFailure> CRailTrackDialogLogic::Check() const
{
    if (auto f = CheckNotNegative("Start Distance Along Polyline", start, kIdTrackStart))
    {
        return f;
    }
    if (auto f = CheckNotNegative("End Distance Along Polyline", end, kIdTrackEnd))
    {
        return f;
    }
    // Reached only when neither distance is negative; equal start and end pass.
    return CheckNotGreater("Start Distance Along Polyline", start, "End Distance Along Polyline", end, kIdTrackStart);
}

CRailTrack CRailTrackDialogLogic::GetRailTrack() const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    const CRailTrack& r = m_record;
    CRailTrack track;
    track.SetName(name);
    track.SetSubRailTrackName(subName);
    track.SetCriteria(CriteriaOfPosition(criteriaPosition));
    track.SetPolyline(PolylineOfPosition(polylinePosition));
    // The shown value is recomputed with the same product as in the constructor, so an untouched
    // field compares exactly equal and keeps its stored metres.
    track.SetPolylineStart(RailShownOrStored(start, r.GetPolylineStart() * f, r.GetPolylineStart(), f));
    track.SetPolylineEnd(RailShownOrStored(end, r.GetPolylineEnd() * f, r.GetPolylineEnd(), f));
    track.SetWidth(RailShownOrStored(width, r.GetWidth() * f, r.GetWidth(), f));
    track.SetAssessmentInterval(RailShownOrStored(interval, r.GetAssessmentInterval() * f, r.GetAssessmentInterval(), f));
    track.SetSurfaceType(surfacePosition == 1 ? Tarvex::Data::CDisplacementData::SubSurface
                                              : Tarvex::Data::CDisplacementData::Surface);
    // Hiding or unlabelling a track in the views is not the dialog's business.
    track.SetShow(r.GetShow());
    track.SetLabel(r.GetLabel());
    return track;
}

} // namespace Groundel::Dialogs
