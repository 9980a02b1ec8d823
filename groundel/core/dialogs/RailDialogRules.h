#pragma once

// What the rail acceptance criteria and rail track dialogs do apart from their windows: the
// values and lists they show, their enabling, the checks of their OK and the records built
// from what the user left in them.

#include "groundel/core/ids/Commands.h"
#include "groundel/core/dialogs/RecordChecks.h"
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/damage/rail/RailTrack.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// Control ids; those from 0x8000 go without their top bit, as the commands do.
// The rail acceptance criteria dialog:
inline constexpr int kIdCriteriaRef = 31164;
inline constexpr int kIdCriteriaName = Cmd::WxId(33309);
inline constexpr int kIdCriteriaFirstCheck = Cmd::WxId(33310); // six checks, then six values, then six units
inline constexpr int kIdCriteriaFirstValue = Cmd::WxId(33316);
inline constexpr int kIdCriteriaFirstUnit = Cmd::WxId(33322);
// Control ids of the rail track dialog.
inline constexpr int kIdTrackRef = Cmd::WxId(33306);
inline constexpr int kIdTrackName = Cmd::WxId(33300);
inline constexpr int kIdTrackSubName = Cmd::WxId(33301);
inline constexpr int kIdTrackPolyline = Cmd::WxId(33308);
inline constexpr int kIdTrackPolylineLength = Cmd::WxId(33303);
inline constexpr int kIdTrackStart = Cmd::WxId(33305);
inline constexpr int kIdTrackEnd = Cmd::WxId(33304);
inline constexpr int kIdTrackWidth = 31161;
inline constexpr int kIdTrackCriteria = Cmd::WxId(33302);
inline constexpr int kIdTrackInterval = 31162;
inline constexpr int kIdTrackSurface = Cmd::WxId(33307);
// The unit labels beside the polyline length and the distances along the polyline.
inline constexpr int kIdTrackPolylineLengthUnit = Cmd::WxId(33334);
inline constexpr int kIdTrackStartUnit = Cmd::WxId(33333);
inline constexpr int kIdTrackEndUnit = Cmd::WxId(33332);

// The length of polyline p shown in the user's unit: cut (not rounded) to whole millimetres,
// 0 when p names no polyline of the model.
double ShownPolylineLength(const GroundelData& model, int p, const Tarvex::Data::CUnit& units);

class CRailCriteriaDialogLogic
{
public:
    // Slots in control order: cant, short-base twist and long-base twist thresholds, then the
    // three limits.
    static constexpr int kSlots = 6;
    static int TypeOfSlot(int slot) { return slot % 3; }
    static bool IsLimitSlot(int slot) { return slot >= 3; }

    CRailCriteriaDialogLogic(int n, const CRailAcceptanceCriteria& record, const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    std::array<int, kSlots> checks{}; // list position: 0 "Yes" (used), 1 "No"
    std::array<double, kSlots> values{}; // user's displacement unit, cut to 3 places
    std::string unitLabel;

    bool IsValueEnabled(int slot) const { return checks[static_cast<std::size_t>(slot)] == 0; }
    // The first failing check of OK: thresholds before limits.
    std::optional<SCheckFailure> Check() const;
    // The stored record with the dialog's name, switches and values; a value left as shown
    // keeps the stored value, the bases stay as stored.
    CRailAcceptanceCriteria Apply(const CRailAcceptanceCriteria& stored) const;
    // Whether every value is as the dialog opened (OK then changes nothing).
    bool Unedited() const { return std::tie(name, checks, values) == m_opened; }

private:
    double m_factor;
    std::array<double, kSlots> m_shown{};
    std::tuple<std::string, std::array<int, kSlots>, std::array<double, kSlots>> m_opened; // as the dialog opened
};

class CRailTrackDialogLogic
{
public:
    CRailTrackDialogLogic(int n, const CRailTrack& record, const GroundelData& model, const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    std::string subName;
    int polylinePosition = 0; // 0-based
    double polylineLength = 0;
    double start = 0;
    double end = 0;
    double width = 0;
    double interval = 0;
    int criteriaPosition = 0;
    int surfacePosition = 0;
    std::string unitLabel;

    const std::vector<std::string>& PolylineEntries() const { return m_polylines; }
    const std::vector<std::string>& CriteriaEntries() const { return m_criteria; }
    static std::vector<std::string> SurfaceEntries();
    // A new polyline chosen: its length is shown again.
    void ChoosePolyline(int position);
    std::optional<SCheckFailure> Check() const;
    // The dialog's rail track; what the dialog does not show is a new track's, but for the
    // record's shown and labelled switches.
    CRailTrack GetRailTrack() const;
    // Whether every value is as the dialog opened (OK then changes nothing).
    bool Unedited() const { return Shown() == m_opened; }

private:
    using SShown = std::tuple<std::string, std::string, int, double, double, double, double, int, int>;
    SShown Shown() const
    {
        return {name, subName, polylinePosition, start, end, width, interval, criteriaPosition, surfacePosition};
    }
    int PolylineOfPosition(int position) const;
    int CriteriaOfPosition(int position) const;

    const GroundelData& m_model;
    const Tarvex::Data::CUnit& m_units;
    CRailTrack m_record;
    std::vector<std::string> m_polylines;
    std::vector<int> m_polylineNumbers;
    std::vector<std::string> m_criteria;
    std::vector<int> m_criteriaNumbers;
    SShown m_opened; // the values as the dialog opened
};

} // namespace Groundel::Dialogs
