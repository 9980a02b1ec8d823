#include "groundel/core/outputs/TemplateTable.h"

namespace Groundel
{

const std::array<STemplateSlot, kTemplateSlots>& TemplateSlots()
{
    static constexpr std::array<STemplateSlot, kTemplateSlots> slots{{
        STemplateSlot{196, "CFrameStages", "C3DGraphics"},
        STemplateSlot{196, "Tarvex::CTitleFrameEx", "ProblemType"},
        STemplateSlot{196, "Tarvex::CTitleFrameEx", "CViewGMCurves"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTable3DPolylines"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableDisplacementPoints"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableDisplacementLines"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableDisplacementPolylines"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableDisplacementGrids"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableMines"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableTunnels"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableDamageCategoryStrains"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableSpecificBuildings"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableGenericBuildings"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableRailAcceptanceCriteria"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableRailTracks"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableStages"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableStageProperties"},
        STemplateSlot{241, "Tarvex::CTabTableFrameEx", "CTableImportedDisplacements"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableBackgroundData"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableUtilitiesDimensions"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableAcceptanceCriteria"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableSpecificUtilities"},
        STemplateSlot{241, "Tarvex::CTableFrameEx", "CTableGenericUtilities"},
        STemplateSlot{222, "Tarvex::CTitleFrameEx", "CViewGMCurveSurfaceChart"},
        STemplateSlot{222, "Tarvex::CTitleFrameEx", "CViewGMCurveLineChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewDisplacementLineDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewDisplacementAnyLocationAllStagesChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewDisplacementPolylineDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificBuildingDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificBuildingDamageInteractionChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericBuildingByTransectDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericBuildingByTransectDamageInteractionChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericBuildingByBuildingDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericBuildingByBuildingMaxTensileStrainChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityRotationChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityPulloutChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityStrainAxialChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityStrainFlexuralChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityStrainCombinedChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityStrainAllChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityCurvatureChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewSpecificUtilityRadiusOfCurvatureChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectPulloutChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectRotationChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectStrainAxialChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectStrainFlexuralChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectStrainCombinedChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectStrainAllChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectRadiusOfCurvatureChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByTransectCurvatureChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityPulloutChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityRotationChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityStrainAxialChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityStrainFlexuralChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityStrainCombinedChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityStrainAllChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityRadiusOfCurvatureChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityCurvatureChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewGenericUtilityByUtilityDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewRailTrackVerticalDisplacementChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewRailTrackCantChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewRailTrackTwistShortBaseChart"},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", "CViewRailTrackTwistLongBaseChart"},
        STemplateSlot{303, "Tarvex::CTitleFrameEx", "CResultsView"},
        STemplateSlot{303, "CGroundelFrameMultiDroplist", "CResultsView"},
        STemplateSlot{83, "Tarvex::CTvtGridFrame", "CTvtViewGridGeo"},
        STemplateSlot{482, "CFrameStages", "AreaPlot"},
        STemplateSlot{196, "CAnalTitleFrame", "CDlgDataCheckAnalProg"},
    }};
    return slots;
}

const STemplateSlot* TemplateSlot(int slot)
{
    return slot >= 1 && slot <= kTemplateSlots ? &TemplateSlots()[static_cast<std::size_t>(slot - 1)] : nullptr;
}

int SlotOfView(std::string_view viewClass)
{
    const auto& slots = TemplateSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i].view == viewClass)
        {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

} // namespace Groundel
