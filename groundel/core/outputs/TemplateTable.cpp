/*
 * Holds the fixed list of window kinds and answers two lookups on it: from a slot number to its
 * entry, and from a view class name back to a slot number. The list is a constant built at compile
 * time, and both lookups read it through TemplateSlots(). An entry's position gives its number,
 * position 0 being slot 1, so the lookups convert in opposite directions and must keep the same
 * offset of one.
 */
#include "groundel/core/outputs/TemplateTable.h"

#include "groundel/core/outputs/ChartViews.h"

namespace Groundel
{

// Returns a reference to the one static array, so callers may keep pointers to entries for the
// life of the program. Resources and frame classes repeat, resource 196 for instance in slots 1,
// 2, 3 and 70, so neither identifies an entry.
const std::array<STemplateSlot, kTemplateSlots>& TemplateSlots()
{
    // Order decides the slot number: an entry inserted here renumbers the ones after it.
    // C3DGraphics is slot 1, CTableMines slot 9, and the charts named through ChartViewName fill
    // slots 26 to 65. A surplus entry does not compile, while a shortfall compiles and leaves a
    // zero resource and empty names at the end. ChartViewName has to be usable in constant
    // expressions, as its results initialise a constexpr array.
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
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kDisplacementLineChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kAnyLocationChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kDisplacementPolylineChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificBuildingDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificBuildingDamageInteractionChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericBuildingTransectDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericBuildingTransectDamageInteractionChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericBuildingDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericBuildingMaxTensileStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityRotationChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityPulloutChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityAxialStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityFlexuralStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityCombinedStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityAllStrainsChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityCurvatureChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kSpecificUtilityRadiusOfCurvatureChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectPulloutChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectRotationChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectAxialStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectFlexuralStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectCombinedStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectAllStrainsChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectRadiusOfCurvatureChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityTransectCurvatureChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityPulloutChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityRotationChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityAxialStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityFlexuralStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityCombinedStrainChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityAllStrainsChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityRadiusOfCurvatureChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityCurvatureChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kGenericUtilityDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kRailVerticalDisplacementChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kRailCantChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kRailShortTwistChart)},
        STemplateSlot{222, "CGroundelFrameMultiDroplist", ChartViewName(Output::kRailLongTwistChart)},
        STemplateSlot{303, "Tarvex::CTitleFrameEx", "CResultsView"},
        STemplateSlot{303, "CGroundelFrameMultiDroplist", "CResultsView"},
        STemplateSlot{83, "Tarvex::CTvtGridFrame", "CTvtViewGridGeo"},
        STemplateSlot{482, "CFrameStages", "AreaPlot"},
        STemplateSlot{196, "CAnalTitleFrame", "CDlgDataCheckAnalProg"},
    }};
    return slots;
}

// Turns a slot number into a pointer to the shared entry. The pointer refers into the static
// array, so it needs no release, and two calls with the same number give the same address.
const STemplateSlot* TemplateSlot(int slot)
{
    // The lower bound is tested before the cast to an unsigned index, because 0 minus 1 would
    // become a huge index. Slot 1 reads element 0 and slot 70 element 69, while 0, -5 and 71 give
    // null.
    return slot >= 1 && slot <= kTemplateSlots ? &TemplateSlots()[static_cast<std::size_t>(slot - 1)] : nullptr;
}

// Searches from the front for an exact, case-sensitive match of the whole name. The result fits
// TemplateSlot(): a found name leads back to an entry with that view, and 0 leads to null.
int SlotOfView(std::string_view viewClass)
{
    const auto& slots = TemplateSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        // The first match wins, which matters for CResultsView: it stands in slots 66 and 67 with
        // different frame classes, and this search returns 66. TemplateSlot() reaches 67 by its
        // number.
        if (slots[i].view == viewClass)
        {
            // Index to slot number, the reverse of the minus one in TemplateSlot(): CTableMines at
            // index 8 gives 9.
            return static_cast<int>(i) + 1;
        }
    }
    // Zero can stand for an unknown name because slot numbers start at 1.
    return 0;
}

} // namespace Groundel
