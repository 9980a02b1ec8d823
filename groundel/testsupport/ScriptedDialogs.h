/*
 * Answers record dialog requests in tests without opening a window. While an instance lives it is
 * the installed dialog factory, and the test assigns the edit callbacks and `ok` before it
 * triggers the code that asks for a dialog. A request for a checked record runs its callback, if
 * one is set, and then succeeds only when `ok` is true and the check reports nothing. The two
 * stage requests also keep what they were given, for the test to inspect afterwards. Polylines and
 * strings are not checked and do not look at `ok`.
 */
#pragma once

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/RailDialogRules.h"
#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/core/dialogs/UtilityDialogRules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::Tables::Testing
{

// Record dialogs that answer as a user would: the edits they are given, then OK (which, as in
// the windows, closes only when the dialog's checks pass); installed for the test's lifetime.
class CScriptedDialogs : public IRecordDialogFactory
{
public:
    // SetDialogFactory hands back the factory it replaces, and the destructor installs that one
    // again. Nested instances must end in reverse order of creation, or a factory already
    // destroyed would be put back.
    CScriptedDialogs() : m_previous(SetDialogFactory(this)) {}
    ~CScriptedDialogs() override { SetDialogFactory(m_previous); }
    // A copy would restore the earlier factory at its own end, while the first instance is still
    // in use.
    CScriptedDialogs(const CScriptedDialogs&) = delete;
    CScriptedDialogs& operator=(const CScriptedDialogs&) = delete;

    // Cancelled unless the test gives the polyline's edits.
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus& polyline,
                                                            const Tarvex::Data::CUnit&) override
    {
        if (!polylineEdit)
        {
            return std::nullopt;
        }
        Tarvex::Data::CPolylinePlus out = polyline;
        polylineEdit(out);
        return out;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<Dialogs::SStageDialogData> EditStage(const Dialogs::SStageDialogData& d) override
    {
        // Recorded before the edit runs, so it shows the stage as the caller passed it.
        shownStage = d;
        auto out = d;
        if (stageEdit)
        {
            stageEdit(out);
        }
        // The edits went to a copy, so a refusal returns nothing and leaves the caller's data
        // unchanged.
        return ok && !Dialogs::CheckStageDialog(out) ? std::optional(out) : std::nullopt;
    }
    bool EditStageProperty(Dialogs::CStagePropertyDialogLogic& d) override
    {
        shownStageEntries = d.StageEntries();
        shownStagePosition = d.stagePosition;
        return Run(d, propertyEdit);
    }
    bool EditRailAcceptanceCriteria(Dialogs::CRailCriteriaDialogLogic& d) override { return Run(d, criteriaEdit); }
    bool EditRailTrack(Dialogs::CRailTrackDialogLogic& d) override { return Run(d, trackEdit); }
    bool EditTunnel(Dialogs::CTunnelDialogLogic& d) override
    {
        if (tunnelEdit)
        {
            tunnelEdit(d);
        }
        // The tunnel logic is checked through CheckOnOk instead of Check, so this method cannot go
        // through Run.
        return ok && !d.CheckOnOk();
    }
    bool EditMine(Dialogs::CMineDialogLogic& d) override { return Run(d, mineEdit); }
    bool EditSpecificUtility(Dialogs::CSpecificUtilityDialogLogic& d) override { return Run(d, specificEdit); }
    bool EditGenericUtility(Dialogs::CGenericUtilityDialogLogic& d) override { return Run(d, genericEdit); }
    bool EditUtilityDimension(Dialogs::SUtilityDimensionDialogData& d) override
    {
        if (dimensionEdit)
        {
            dimensionEdit(d);
        }
        return ok && !Dialogs::CheckUtilityDimension(d);
    }
    bool EditAcceptanceCriteria(Dialogs::CAccCriteriaDialogLogic& d) override { return Run(d, accCriteriaEdit); }

    // False plays Cancel in the dialogs that check their data.
    bool ok = true;
    std::function<void(Tarvex::Data::CPolylinePlus&)> polylineEdit;
    std::function<void(Dialogs::SStageDialogData&)> stageEdit;
    std::function<void(Dialogs::CStagePropertyDialogLogic&)> propertyEdit;
    std::function<void(Dialogs::CRailCriteriaDialogLogic&)> criteriaEdit;
    std::function<void(Dialogs::CRailTrackDialogLogic&)> trackEdit;
    std::function<void(Dialogs::CTunnelDialogLogic&)> tunnelEdit;
    std::function<void(Dialogs::CMineDialogLogic&)> mineEdit;
    std::function<void(Dialogs::CSpecificUtilityDialogLogic&)> specificEdit;
    std::function<void(Dialogs::CGenericUtilityDialogLogic&)> genericEdit;
    std::function<void(Dialogs::SUtilityDimensionDialogData&)> dimensionEdit;
    std::function<void(Dialogs::CAccCriteriaDialogLogic&)> accCriteriaEdit;
    std::optional<Dialogs::SStageDialogData> shownStage;
    std::vector<std::string> shownStageEntries;
    // Stays at -2 until EditStageProperty is called.
    int shownStagePosition = -2;

private:
    // Edits `d` in place, so the changes remain in it even when the answer is false. Without a
    // callback this is OK pressed on unchanged data; with `ok` false the check is not run.
    template <class Logic>
    bool Run(Logic& d, const std::function<void(Logic&)>& edit)
    {
        if (edit)
        {
            edit(d);
        }
        return ok && !d.Check();
    }
    IRecordDialogFactory* m_previous;
};

} // namespace Groundel::Tables::Testing
