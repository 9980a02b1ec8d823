/*
 * Keeps the link between result chart codes and view class names in one macro list and answers
 * lookups from it. GROUNDEL_CHART_VIEWS applies the macro it is given to each pair of class name
 * and output code, so the same list can yield declarations, registrations or data. Here it yields
 * kChartViewNames, a table fixed at compile time, which ChartViewName searches by code. The list
 * only spells the class names and needs none of the classes declared, while the codes must be
 * compile-time constants.
 */
#pragma once

// The result charts' views, one line a chart: the view class, as the view templates and stored
// window layouts name it, and the output item it shows. The windows declare and register one
// class a line; the output items and the view templates take the class names from here, so a
// new chart is one line here beside its item's row and its chart object.

#include "groundel/core/outputs/OutputItems.h"

#include <string_view>

// X must be a macro that takes a class name and a code, and it must bring its own separator, since
// the list puts nothing between its entries. Each line but the last needs its trailing backslash.
// A // comment inside the list would swallow the entries after it, because lines are joined before
// comments are removed.
#define GROUNDEL_CHART_VIEWS(X) \
    X(CViewDisplacementLineDisplacementChart, Groundel::Output::kDisplacementLineChart) \
    X(CViewDisplacementPolylineDisplacementChart, Groundel::Output::kDisplacementPolylineChart) \
    X(CViewDisplacementAnyLocationAllStagesChart, Groundel::Output::kAnyLocationChart) \
    X(CViewSpecificBuildingDisplacementChart, Groundel::Output::kSpecificBuildingDisplacementChart) \
    X(CViewSpecificBuildingDamageInteractionChart, Groundel::Output::kSpecificBuildingDamageInteractionChart) \
    X(CViewGenericBuildingByTransectDisplacementChart, Groundel::Output::kGenericBuildingTransectDisplacementChart) \
    X(CViewGenericBuildingByTransectDamageInteractionChart, Groundel::Output::kGenericBuildingTransectDamageInteractionChart) \
    X(CViewGenericBuildingByBuildingDisplacementChart, Groundel::Output::kGenericBuildingDisplacementChart) \
    X(CViewGenericBuildingByBuildingMaxTensileStrainChart, Groundel::Output::kGenericBuildingMaxTensileStrainChart) \
    X(CViewSpecificUtilityDisplacementChart, Groundel::Output::kSpecificUtilityDisplacementChart) \
    X(CViewSpecificUtilityRotationChart, Groundel::Output::kSpecificUtilityRotationChart) \
    X(CViewSpecificUtilityPulloutChart, Groundel::Output::kSpecificUtilityPulloutChart) \
    X(CViewSpecificUtilityStrainAxialChart, Groundel::Output::kSpecificUtilityAxialStrainChart) \
    X(CViewSpecificUtilityStrainFlexuralChart, Groundel::Output::kSpecificUtilityFlexuralStrainChart) \
    X(CViewSpecificUtilityStrainCombinedChart, Groundel::Output::kSpecificUtilityCombinedStrainChart) \
    X(CViewSpecificUtilityStrainAllChart, Groundel::Output::kSpecificUtilityAllStrainsChart) \
    X(CViewSpecificUtilityRadiusOfCurvatureChart, Groundel::Output::kSpecificUtilityRadiusOfCurvatureChart) \
    X(CViewSpecificUtilityCurvatureChart, Groundel::Output::kSpecificUtilityCurvatureChart) \
    X(CViewGenericUtilityByTransectDisplacementChart, Groundel::Output::kGenericUtilityTransectDisplacementChart) \
    X(CViewGenericUtilityByTransectRotationChart, Groundel::Output::kGenericUtilityTransectRotationChart) \
    X(CViewGenericUtilityByTransectPulloutChart, Groundel::Output::kGenericUtilityTransectPulloutChart) \
    X(CViewGenericUtilityByTransectStrainAxialChart, Groundel::Output::kGenericUtilityTransectAxialStrainChart) \
    X(CViewGenericUtilityByTransectStrainFlexuralChart, Groundel::Output::kGenericUtilityTransectFlexuralStrainChart) \
    X(CViewGenericUtilityByTransectStrainCombinedChart, Groundel::Output::kGenericUtilityTransectCombinedStrainChart) \
    X(CViewGenericUtilityByTransectStrainAllChart, Groundel::Output::kGenericUtilityTransectAllStrainsChart) \
    X(CViewGenericUtilityByTransectRadiusOfCurvatureChart, Groundel::Output::kGenericUtilityTransectRadiusOfCurvatureChart) \
    X(CViewGenericUtilityByTransectCurvatureChart, Groundel::Output::kGenericUtilityTransectCurvatureChart) \
    X(CViewGenericUtilityByUtilityDisplacementChart, Groundel::Output::kGenericUtilityDisplacementChart) \
    X(CViewGenericUtilityByUtilityRotationChart, Groundel::Output::kGenericUtilityRotationChart) \
    X(CViewGenericUtilityByUtilityPulloutChart, Groundel::Output::kGenericUtilityPulloutChart) \
    X(CViewGenericUtilityByUtilityStrainAxialChart, Groundel::Output::kGenericUtilityAxialStrainChart) \
    X(CViewGenericUtilityByUtilityStrainFlexuralChart, Groundel::Output::kGenericUtilityFlexuralStrainChart) \
    X(CViewGenericUtilityByUtilityStrainCombinedChart, Groundel::Output::kGenericUtilityCombinedStrainChart) \
    X(CViewGenericUtilityByUtilityStrainAllChart, Groundel::Output::kGenericUtilityAllStrainsChart) \
    X(CViewGenericUtilityByUtilityRadiusOfCurvatureChart, Groundel::Output::kGenericUtilityRadiusOfCurvatureChart) \
    X(CViewGenericUtilityByUtilityCurvatureChart, Groundel::Output::kGenericUtilityCurvatureChart) \
    X(CViewRailTrackVerticalDisplacementChart, Groundel::Output::kRailVerticalDisplacementChart) \
    X(CViewRailTrackCantChart, Groundel::Output::kRailCantChart) \
    X(CViewRailTrackTwistShortBaseChart, Groundel::Output::kRailShortTwistChart) \
    X(CViewRailTrackTwistLongBaseChart, Groundel::Output::kRailLongTwistChart)

namespace Groundel
{

// The helper macro below fills this struct by position, so the order of the two fields must match
// the order inside its braces.
struct SChartViewName
{
    int code;
    // Points to a string literal, which lives as long as the program, so nobody frees it.
    const char* name;
};

// The # operator turns the class name into text, so the name string follows when a class is
// renamed in the list. The comma at the end separates the array elements, and the one left after
// the last entry is allowed in an initializer.
#define GROUNDEL_CHART_VIEW_NAME(ClassName, code) SChartViewName{code, #ClassName},
inline constexpr SChartViewName kChartViewNames[] = {GROUNDEL_CHART_VIEWS(GROUNDEL_CHART_VIEW_NAME)};
#undef GROUNDEL_CHART_VIEW_NAME

// The view class of a chart item; empty for any other code.
constexpr const char* ChartViewName(int code)
{
    // The search runs from the top, so if two lines carried the same code the upper one would win.
    for (const SChartViewName& view : kChartViewNames)
        if (view.code == code)
            return view.name;
    // An empty literal instead of null lets a caller build a string or a string view from the
    // result without a check.
    return "";
}

} // namespace Groundel
