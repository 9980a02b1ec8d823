// The order of the checks in an analysis run and in the two summary queries, and the model's
// preparation once the checks let an analysis go on.
#include "groundelcal/checks/DataCheckRun.h"

#include "groundelcal/checks/ExcavationMeetings.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"

#include <array>

using Tarvex::Data::SinkelGroundelData;

namespace
{

constexpr unsigned kAnalysisCannotProceed = 3557;

using FullCheck = bool (GroundelData::*)(GroundelData::CheckList&, bool&, IProgressSink*, ICheckWindow*,
                                         unsigned, const CheckCancelFlag*) const;
using ShortCheck = bool (GroundelData::*)(GroundelData::CheckList&, IProgressSink*, ICheckWindow*, unsigned,
                                          const CheckCancelFlag*) const;
using BaseCheck = bool (SinkelGroundelData::*)(std::vector<std::string>&) const;

// The code of an entry is also the key of the list its check fills, so it must be the code that
// the check itself sends. With another code a receiver would look up a list that does not hold the
// texts it was told about.
struct SStep
{
    ECheckCode code;
    // The type of this member selects the overload when a check's address is put in a table: the
    // form with the cancelled reference fits, the short form of the same name does not.
    FullCheck check;
};

// RunDataChecks takes the entries from top to bottom, so their order is the order of the run. The
// size is spelled out: raising it without adding an entry would leave a null member pointer at the
// end, and calling through that is undefined.
const std::array<SStep, 13> kErrorSteps = {{
    {CHECK_GENERAL_ERRORS, &GroundelData::GeneralErrors},
    {CHECK_TUNNEL_ERRORS, &GroundelData::TunnelErrors},
    {CHECK_EXCAVATION_ERRORS, &GroundelData::ExcavationErrors},
    {CHECK_DISPLACEMENT_POINT_ERRORS, &GroundelData::DisplacementPointErrors},
    {CHECK_DISPLACEMENT_LINE_ERRORS, &GroundelData::DisplacementLineErrors},
    {CHECK_DISPLACEMENT_POLYLINE_ERRORS, &GroundelData::DisplacementPolylineErrors},
    {CHECK_DISPLACEMENT_GRID_ERRORS, &GroundelData::DisplacementGridErrors},
    {CHECK_BUILDING_ERRORS, &GroundelData::BuildingErrors},
    {CHECK_GENERIC_BUILDING_ERRORS, &GroundelData::GenericBuildingErrors},
    {CHECK_UTILITY_ERRORS, &GroundelData::UtilityErrors},
    {CHECK_GENERIC_UTILITY_ERRORS, &GroundelData::GenericUtilityErrors},
    {CHECK_RAIL_TRACK_ERRORS, &GroundelData::RailTrackErrors},
    {CHECK_STAGE_ERRORS, &GroundelData::StageErrors},
}};

// After the imported sets, which have a form of their own.
const std::array<SStep, 12> kWarningSteps = {{
    {CHECK_TUNNEL_WARNINGS, &GroundelData::TunnelWarnings},
    {CHECK_EXCAVATION_WARNINGS, &GroundelData::ExcavationWarnings},
    {CHECK_BUILDING_WARNINGS, &GroundelData::BuildingWarnings},
    {CHECK_GENERIC_BUILDING_WARNINGS, &GroundelData::GenericBuildingWarnings},
    {CHECK_UTILITY_WARNINGS, &GroundelData::UtilityWarnings},
    {CHECK_GENERIC_UTILITY_WARNINGS, &GroundelData::GenericUtilityWarnings},
    {CHECK_RAIL_TRACK_WARNINGS, &GroundelData::RailTrackWarnings},
    {CHECK_DISPLACEMENT_POINT_WARNINGS, &GroundelData::DisplacementPointWarnings},
    {CHECK_DISPLACEMENT_LINE_WARNINGS, &GroundelData::DisplacementLineWarnings},
    {CHECK_DISPLACEMENT_POLYLINE_WARNINGS, &GroundelData::DisplacementPolylineWarnings},
    {CHECK_DISPLACEMENT_GRID_WARNINGS, &GroundelData::DisplacementGridWarnings},
    {CHECK_STAGE_WARNINGS, &GroundelData::StageWarnings},
}};

// The summary queries run the base model's own displacement checks between the tunnel and
// the excavation checks; the texts of every check go to `texts`, in that order.
bool AnyFound(const GroundelData& model, std::initializer_list<ShortCheck> before,
              std::initializer_list<BaseCheck> base, std::initializer_list<ShortCheck> after,
              std::vector<std::string>& texts)
{
    // The null arguments keep the checks silent, and with a null cancel flag none of them can be
    // stopped, so a false from a short form here cannot mean a cancelled check.
    bool found = false;
    std::vector<std::string> list;
    const auto keep = [&] { texts.insert(texts.end(), list.begin(), list.end()); };
    for (const ShortCheck check : before)
    {
        // The call stands to the left of || so that an earlier finding cannot skip it. With the
        // operands swapped, `texts` would lack everything after the first check that found
        // something.
        found = (model.*check)(list, nullptr, nullptr, 0, nullptr) || found;
        keep();
    }
    for (const BaseCheck check : base)
    {
        // The short forms empty the list themselves. The base checks do not follow that protocol,
        // so the list is emptied for them; otherwise the texts of the check before could be copied
        // to `texts` twice.
        list.clear();
        found = (model.*check)(list) || found;
        keep();
    }
    for (const ShortCheck check : after)
    {
        found = (model.*check)(list, nullptr, nullptr, 0, nullptr) || found;
        keep();
    }
    return found;
}

} // namespace

ECheckRunResult RunDataChecks(const GroundelData& model, CheckLists& lists, IProgressSink* progress,
                              ICheckWindow* window, unsigned message, const CheckCancelFlag* cancel)
{
    // Every list exists before the first check, so a receiver can look any of them up while a
    // check waits for it.
    for (const SStep& step : kErrorSteps)
    {
        // operator[] creates a missing entry and clear drops the texts of an earlier run. Elements
        // of a std::map do not move when others are added, so the reference a check holds stays
        // valid.
        lists[step.code].clear();
    }
    lists[CHECK_IMPORTED_DISPLACEMENT_SET_WARNINGS].clear();
    for (const SStep& step : kWarningSteps)
    {
        lists[step.code].clear();
    }

    bool cancelled = false;
    bool errors = false;
    for (const SStep& step : kErrorSteps)
    {
        // Evaluated before `errors` is looked at, so every step runs even when an earlier one has
        // found something.
        errors =
            (model.*step.check)(lists[step.code], cancelled, progress, window, message, cancel) || errors;
        // Tested inside the loop and before the errors are, so a cancelled run gives CANCELLED
        // even if an earlier check found errors. The texts gathered by then stay in their lists.
        if (cancelled)
        {
            return ECheckRunResult::CANCELLED;
        }
    }
    if (errors)
    {
        // The warning lists exist at this point but are empty, so a caller that shows them finds
        // no texts left from an earlier run.
        return ECheckRunResult::FAILED;
    }
    // This check takes no cancel flag, so a cancel raised while it runs is noticed only by a later
    // warning check that polls the flag. Its result is dropped because warnings do not alter the
    // outcome.
    model.ImportedDisplacementSetWarnings(lists[CHECK_IMPORTED_DISPLACEMENT_SET_WARNINGS], window, message);
    for (const SStep& step : kWarningSteps)
    {
        (model.*step.check)(lists[step.code], cancelled, progress, window, message, cancel);
        if (cancelled)
        {
            return ECheckRunResult::CANCELLED;
        }
    }
    return ECheckRunResult::PASSED;
}

std::string AnalysisErrorsHeading()
{
    return ServeString(kAnalysisCannotProceed) + "\n\n";
}

// The || chain stops at the first of its three parts that returns true, so the texts of the
// storage check, of the value check and of the object checks do not come together in one call.
bool CollectErrors(const GroundelData& model, std::vector<std::string>& texts)
{
    // The general check is not among these, but a model too large for this computer, or one
    // holding a number the formulas cannot evaluate, is in error whoever asks; the other
    // checks are not asked about such a model.
    return model.ResultStorageErrors(texts) || model.UnusableValueErrors(texts) ||
           AnyFound(model, {&GroundelData::TunnelErrors},
                    {&SinkelGroundelData::DisplacementPointErrors, &SinkelGroundelData::DisplacementLineErrors,
                     &SinkelGroundelData::DisplacementPolylineErrors, &SinkelGroundelData::DisplacementGridErrors},
                    {&GroundelData::ExcavationErrors, &GroundelData::BuildingErrors,
                     &GroundelData::GenericBuildingErrors, &GroundelData::UtilityErrors,
                     &GroundelData::GenericUtilityErrors, &GroundelData::RailTrackErrors, &GroundelData::StageErrors},
                    texts);
}

bool GroundelData::ErrorsExist() const
{
    std::vector<std::string> texts;
    return CollectErrors(*this, texts);
}

bool GroundelData::WarningsExist() const
{
    // The texts are dropped on return; only the answer counts. The check of imported displacement
    // sets is not part of this query, although RunDataChecks does run it.
    std::vector<std::string> texts;
    return AnyFound(
        *this, {&GroundelData::TunnelWarnings},
        {&SinkelGroundelData::DisplacementPointWarnings, &SinkelGroundelData::DisplacementLineWarnings,
         &SinkelGroundelData::DisplacementPolylineWarnings, &SinkelGroundelData::DisplacementGridWarnings},
        {&GroundelData::ExcavationWarnings, &GroundelData::BuildingWarnings,
         &GroundelData::GenericBuildingWarnings, &GroundelData::UtilityWarnings,
         &GroundelData::GenericUtilityWarnings, &GroundelData::RailTrackWarnings,
         &GroundelData::StageWarnings},
        texts);
}

// Calling this again does no harm: a building that already has a vertical offset is left as it is,
// and the recorded intersections are cleared before they are entered anew.
void GroundelData::PrepareForAnalysis()
{
    for (CGenericBuilding& building : GetGenericBuildings())
    {
        if (!building.GetBuildingDamageProperties().AnyVerticalOffset())
        {
            // The properties are changed on a copy and handed back through the setter, with one
            // offset of 0.0 where there was none.
            CBuildingDamageProperties properties = building.GetBuildingDamageProperties();
            properties.AddVerticalOffset(0.0);
            building.SetBuildingDamageProperties(properties);
        }
    }

    SExcavationMeetings meetings;
    // The empty function means that the search cannot be stopped. Its result is false only for a
    // stopped search, so it need not be looked at.
    FindMeetingExcavations(*this, meetings, {});
    // Without this, a pair that met before the model was edited would stay recorded after the two
    // were moved apart.
    ClearIntersectingExcavations();
    const auto record = [](CExcavation& e, const std::array<std::set<int>, 2>& met)
    {
        // The shape enumerators serve as indices into the two sets, so they have to be 0 and 1.
        for (const auto shape : {CExcavation::POLYGONAL, CExcavation::CIRCULAR})
        {
            for (const int number : met[shape])
            {
                e.SetIntersectsExcavation(shape, number);
            }
        }
    };
    for (int i = 1; i <= NumPolygonalExcavations(); ++i)
    {
        // Excavation numbers start at 1 and the vectors at 0. If polygonal excavation 1 meets
        // circular excavation 2, this loop records circular 2 on the first, and the next loop
        // records polygonal 1 on the second.
        record(GetPolygonalExcavation(i), meetings.polygonal[static_cast<std::size_t>(i - 1)]);
    }
    for (int i = 1; i <= NumCircularExcavations(); ++i)
    {
        record(GetCircularExcavation(i), meetings.circular[static_cast<std::size_t>(i - 1)]);
    }
}
