#pragma once

// The record dialogs as the wizards see them: a factory that runs one modal dialog and gives
// back what it built, or nothing on Cancel. The program installs the one that shows windows;
// tests install their own.

#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/PolylinePlus.h"
#include "tvutil/units/Unit.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarvex::Data
{
struct CDXFData;
}

// The dialogs' logic, which the dialogs folder above defines: a factory only passes it on.
namespace Groundel::Dialogs
{
class CAccCriteriaDialogLogic;
class CCropDXFLogic;
class CDamageCategoryStrainsDialogLogic;
class CGenericBuildingDialogLogic;
class CGenericUtilityDialogLogic;
class CMineDialogLogic;
class CRailCriteriaDialogLogic;
class CRailTrackDialogLogic;
class CSpecificBuildingDialogLogic;
class CSpecificUtilityDialogLogic;
class CStagePropertyDialogLogic;
class CTranslateLogic;
class CTunnelDialogLogic;
struct SUtilityDimensionDialogData;

// What the stage table hands the stage dialog and takes back from it.
struct SStageDialogData
{
    std::string ref;
    std::string name;
    std::string tunnels;
    std::string polygonal;
    std::string circular;
    std::string importedSets;
};
} // namespace Groundel::Dialogs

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
    virtual bool EditTunnel(Dialogs::CTunnelDialogLogic& /*dialog*/) { return false; }
    virtual bool EditMine(Dialogs::CMineDialogLogic& /*dialog*/) { return false; }
    virtual bool EditSpecificBuilding(Dialogs::CSpecificBuildingDialogLogic& /*dialog*/) { return false; }
    virtual bool EditGenericBuilding(Dialogs::CGenericBuildingDialogLogic& /*dialog*/) { return false; }
    virtual bool EditDamageCategoryStrains(Dialogs::CDamageCategoryStrainsDialogLogic& /*dialog*/) { return false; }
    virtual bool EditSpecificUtility(Dialogs::CSpecificUtilityDialogLogic& /*dialog*/) { return false; }
    virtual bool EditGenericUtility(Dialogs::CGenericUtilityDialogLogic& /*dialog*/) { return false; }
    virtual bool EditUtilityDimension(Dialogs::SUtilityDimensionDialogData& /*data*/) { return false; }
    virtual bool EditAcceptanceCriteria(Dialogs::CAccCriteriaDialogLogic& /*dialog*/) { return false; }
    // The displacement dialogs, with the surface-type choice; mining: levels and surface types
    // do not apply. Each gives back a copy of the record with what the user entered.
    virtual std::optional<Tarvex::Data::CDisplacementPoint> EditDisplacementPoint(
        const Tarvex::Data::CDisplacementPoint& /*point*/, const Tarvex::Data::CUnit& /*units*/, bool /*mining*/)
    {
        return std::nullopt;
    }
    virtual std::optional<Tarvex::Data::CDisplacementLine> EditDisplacementLine(
        const Tarvex::Data::CDisplacementLine& /*line*/, const Tarvex::Data::CUnit& /*units*/, bool /*mining*/)
    {
        return std::nullopt;
    }
    virtual std::optional<Tarvex::Data::CDisplacementPolyline> EditDisplacementPolyline(
        const Tarvex::Data::CDisplacementPolyline& /*polyline*/, const Tarvex::Data::CUnit& /*units*/,
        const std::vector<Tarvex::Data::CPolylinePlus>& /*polylines*/, bool /*mining*/)
    {
        return std::nullopt;
    }
    // The background drawing: entity n of the joint numbering shown read-only; the translate
    // and crop dialogs over their logic, true on OK.
    virtual void ShowBackgroundEntity(int /*n*/, const Tarvex::Data::CDXFData& /*dxf*/,
                                      const Tarvex::Data::CUnit& /*units*/, int /*helpContext*/)
    {
    }
    virtual bool EditTranslate(Dialogs::CTranslateLogic& /*dialog*/, const std::string& /*prompt*/) { return false; }
    virtual bool EditCropDXF(Dialogs::CCropDXFLogic& /*dialog*/, int /*helpContext*/) { return false; }
    virtual std::optional<Tarvex::Data::CDisplacementGrid> EditDisplacementGrid(
        const Tarvex::Data::CDisplacementGrid& /*grid*/, const Tarvex::Data::CUnit& /*units*/, bool /*mining*/)
    {
        return std::nullopt;
    }
};

// The factory in use: one that cancels every dialog until another is installed.
IRecordDialogFactory& DialogFactory();
// Installs a factory (not owned; null restores the cancelling one); returns the previous one.
IRecordDialogFactory* SetDialogFactory(IRecordDialogFactory* factory);

} // namespace Groundel::Tables
