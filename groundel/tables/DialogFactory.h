#pragma once

// The record dialogs as the wizards see them: a factory that runs one modal dialog and gives
// back what it built, or nothing on Cancel. The program installs the one that shows windows;
// tests install their own.

#include "groundel/dialogs/core/RailDialogs.h"
#include "groundel/dialogs/core/StageDialogs.h"
#include "tvdata/model/PolylinePlus.h"
#include "tvutil/units/Unit.h"

#include <optional>
#include <string>

namespace Groundel::Tables
{

class IRecordDialogFactory
{
public:
    virtual ~IRecordDialogFactory() = default;
    virtual std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int record, const Tarvex::Data::CPolylinePlus& polyline,
                                                                    const Tarvex::Data::CUnit& units) = 0;
    virtual std::optional<std::string> EditString(const std::string& title, const std::string& prompt,
                                                  const std::string& value) = 0;
    // The stage and rail dialogs run over their logic, which holds what the user left in them;
    // true on OK.
    virtual std::optional<Dialogs::SStageDialogData> EditStage(const Dialogs::SStageDialogData& /*data*/)
    {
        return std::nullopt;
    }
    virtual bool EditStageProperty(Dialogs::CStagePropertyDialogLogic& /*dialog*/) { return false; }
    virtual bool EditRailAcceptanceCriteria(Dialogs::CRailCriteriaDialogLogic& /*dialog*/) { return false; }
    virtual bool EditRailTrack(Dialogs::CRailTrackDialogLogic& /*dialog*/) { return false; }
};

// The factory in use: one that cancels every dialog until another is installed.
IRecordDialogFactory& DialogFactory();
// Installs a factory (not owned; null restores the cancelling one); returns the previous one.
IRecordDialogFactory* SetDialogFactory(IRecordDialogFactory* factory);

} // namespace Groundel::Tables
