#pragma once

#include <cstdint>
#include <string>

// The numeric codes of an analysis run's progress stream: the solver sends them through
// MessageHandler as events, the data checks as window messages. Codes 40 to 53 and 5 carry
// the stage index as text; all others carry none.
namespace Tarvex::Progress
{

enum ECode : std::int64_t
{
    Tick = 0,                  // advance the bar by one step
    ImportedDisplacements = 5, // imported displacements are being added, stage text
    // 6 to 18: errors found by the error checks
    ErrorsGeneral = 6,
    ErrorsTunnels = 7,
    ErrorsExcavations = 8,
    ErrorsDisplacementPoints = 9,
    ErrorsDisplacementLines = 10,
    ErrorsDisplacementPolylines = 11,
    ErrorsDisplacementGrids = 12,
    ErrorsBuildings = 13,
    ErrorsGenericBuildings = 14,
    ErrorsSpecificUtilities = 15,
    ErrorsGenericUtilities = 16,
    ErrorsRailTracks = 17,
    ErrorsStages = 18,
    // 19 to 30 and 39: warnings found by the warning checks
    WarningsTunnels = 19,
    WarningsExcavations = 20,
    WarningsDisplacementPoints = 21,
    WarningsDisplacementLines = 22,
    WarningsDisplacementPolylines = 23,
    WarningsDisplacementGrids = 24,
    WarningsSpecificBuildings = 25,
    WarningsGenericBuildings = 26,
    WarningsSpecificUtilities = 27,
    WarningsGenericUtilities = 28,
    WarningsRailTracks = 29,
    WarningsStages = 30,
    AnalysisComplete = 31,
    Analysing = 33,
    RunStateChanged = 34,
    PreprocessingBegins = 35,
    PreprocessingComplete = 36,
    TriangulationBegins = 37,
    TriangulationComplete = 38,
    WarningsImportedDisplacements = 39,
    // 40 to 53: one family step of the solver for one stage, stage text
    DisplacementPoints = 40,
    DisplacementLines = 41,
    DisplacementPolylines = 42,
    DisplacementGrids = 43,
    SpecificBuildings = 44,
    SpecificUtilities = 45,
    GenericBuildings = 46,
    GenericUtilities = 47,
    RailTracks = 48,
    RailTrackDamage = 49,
    SpecificUtilityDamage = 50,
    GenericUtilityDamage = 51,
    SpecificBuildingDamage = 52,
    GenericBuildingDamage = 53
};

// One item of the progress stream. `stage` holds the stage index in decimal for the codes that
// carry one (40 to 53 and 5) and is empty for every other code; a tick is the code Tick. The
// event is the receiver's own copy: it may keep or queue it as it stands.
struct SEvent
{
    ECode code = Tick;
    std::string stage;

    bool IsTick() const { return code == Tick; }
    bool operator==(const SEvent&) const = default;
};

// The tick interval of a loop over n items: C = n / 10 held to 10..100 ticks, K = n / C, at
// least 1. Item i (from 1) ticks after it is computed when i is a multiple of K, so a loop
// sends about C ticks (n of them below 20 items). The receiver sizes its bar with the same
// rule: ceil(n / K) per family and stage.
constexpr int TickInterval(int n)
{
    int c = n / 10;
    c = c < 10 ? 10 : (c > 100 ? 100 : c);
    const int k = n / c;
    return k < 1 ? 1 : k;
}

} // namespace Tarvex::Progress
