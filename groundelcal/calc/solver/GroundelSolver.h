#pragma once

#include "groundelcal/calc/solver/MessageHandler.h"
#include "groundelcal/calc/solver/ProgressCodes.h"
#include "groundelcal/damage/buildings/BuildingDamageResult.h"
#include "groundelcal/damage/buildings/Curvature.h"
#include "tvdata/geometry/Table.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class GroundelData;
class CSpecificBuilding;
class CBuildingDamageProperties;
class CDamageCategoryStrains;

namespace Tarvex::Data
{
class GeoDispResult;
class CDisplacementLine;
class CSinkelGroundelPrefData;
} // namespace Tarvex::Data

namespace Tarvex
{

// One analysis run over one model: old results are deleted, the ground-movement curves that
// are read through triangles are triangulated, then every stage index (0..n, or 0..2n+1 with
// re-entrant-corner smoothing) gets the movements at every result point and the damage of
// specific buildings, generic utilities and rail tracks; two further passes over all stage
// indices give the specific-utility and generic-building damage.
//
// Each family of items runs on the OpenMP team, items handed out one at a time; each item
// writes only its own results, so 1 and N threads give the same results. Progress goes to the handler (none: nothing is sent, the results are the
// same); the cancel check is polled before every item and inner step and may be called from
// several threads at once. No exception leaves a worker: an item that throws is skipped and
// the fault is kept in GetMessages; a handler that throws is dropped for the rest of the run
// (the results are still computed) and its fault is kept the same way.
//
// The model and the preferences are not owned and must outlive the solver; nobody else may
// change the model while Solve runs.
class GroundelSolver
{
public:
    using CancelCheck = std::function<bool()>;
    using SegmentResults = std::vector<CBuildingDamageResult>;

    GroundelSolver(GroundelData* model, Data::CSinkelGroundelPrefData* preferences, MessageHandler* handler,
                   CancelCheck cancel);
    GroundelSolver(const GroundelSolver& other);
    GroundelSolver& operator=(const GroundelSolver& other);
    ~GroundelSolver();

    // False without a model or preferences (nothing changed) and when the run was cancelled.
    bool Solve();

    // Faults caught inside the parallel loops during the last Solve, one text per skipped
    // item, in no particular order between threads.
    const std::vector<std::string>& GetMessages() const { return m_messages; }

    // ==== damage assessment: public entry points of the dialogs and charts ====
    // Bodies live with the damage assessment (groundelcal/calc/damage/).

    // One specific building (from 1) at one vertical offset (from 0).
    void SpecificBuildingDamageAssessment(GroundelData& model, int stage, int building, int offset,
                                          bool combined);
    // One transect (from 1) of a generic building (from 1) at one vertical offset (from 0),
    // every L/H value.
    void GenericBuildingDamageAssessment(GroundelData& model, int stage, int building, int transect,
                                         int offset, bool combined);
    // Bending and diagonal strains of a stored segment of a specific building; with
    // `withHorizontal` the horizontal strain is combined into both.
    void BendingDiagonalComponents(const CSpecificBuilding& building, const CBuildingDamageResult& result,
                                   double horizontalStrain, double deflectionRatio, double& bending,
                                   double& diagonal, bool withHorizontal) const;
    // Limiting deflection ratios of a deep beam (L, H, E/G, Poisson's ratio, t, y, I) for a
    // limiting tensile strain and a horizontal strain; the curvature is not used.
    static double CompressionZoneDeflectionRatio(double L, double H, double EOverG, double poisson, double t,
                                                 double y, double I, double limitingStrain,
                                                 double horizontalStrain, GeoGlobal::ECurvature curvature);
    static double TensionZoneDeflectionRatio(double L, double H, double EOverG, double poisson, double t,
                                             double y, double I, double limitingStrain,
                                             double horizontalStrain, GeoGlobal::ECurvature curvature);

    // ---- building segment method (shared by specific and generic buildings)
    static void SplinesAndSegments(bool combined, const SegmentResults& existing,
                                   const Data::CTableD& horizontal, const Data::CTableD& vertical,
                                   double sensitivity, Data::CTableD& horizontalDisplaced,
                                   Data::CTableD& verticalDisplaced, Data::CSplineT<double>& horizontalSpline,
                                   Data::CSplineT<double>& positionSpline,
                                   Data::CSplineT<double>& verticalSpline, Data::CTableD& curvature,
                                   std::vector<double>& boundaries);
    // heightGiven: `heightOrLOverH` is the height; otherwise each segment's height is its
    // length divided by it.
    static void BuildingDamageResults(
        bool heightGiven, const CDamageCategoryStrains& strains, const CBuildingDamageProperties& properties,
        double heightOrLOverH, const Data::CTableD& horizontalDisplaced,
        const Data::CTableD& verticalDisplaced, const Data::CSplineT<double>& horizontalSpline,
        const Data::CSplineT<double>& positionSpline, const Data::CSplineT<double>& verticalSpline,
        const Data::CTableD& curvature, const std::vector<double>& boundaries, SegmentResults& results);
    static void BuildingDamageCategory(const CDamageCategoryStrains& strains, double horizontalStrain,
                                       double L, double H, double EOverG, double poisson, double t, double y,
                                       double I, GeoGlobal::ECurvature curvature,
                                       CBuildingDamageResult& result);
    static double MaxTensileStrain(const CDamageCategoryStrains& strains, GeoGlobal::ECurvature curvature,
                                   double L, double H, double EOverG, double poisson, double t, double y,
                                   double I, double horizontalStrain, double deflectionRatio);
    static double MaxCompressiveStrain(const CDamageCategoryStrains& strains, GeoGlobal::ECurvature curvature,
                                       double L, double H, double EOverG, double poisson, double t, double y,
                                       double I, double horizontalStrain, double deflectionRatio);
    static void MaximumGradientOfCurve(const Data::CTableD& table, double start, double end, bool& found,
                                       double& gradient);
    static void SegmentsStartAndEnd(const Data::CTableD& table, double sensitivity, double& start,
                                    double& end, bool& found);

    // ---- utility joints and strains
    // Mean displacement of spline P over one pipe length L before (left) or after (right) the
    // joint at `row`.
    static double AxialPulloutLeft(int row, const double& L, const Data::CSplineT<double>& P);
    static double AxialPulloutRight(int row, const double& L, const Data::CSplineT<double>& P);
    // Axial strain at `row` over the interval Z from the initial (X0, Y0, Z0) and displaced
    // (X1, Y1, Z1) positions.
    static double AxialStrain(int row, const double& Z, const Data::CSplineT<double>& X0,
                              const Data::CSplineT<double>& Y0, const Data::CSplineT<double>& Z0,
                              const Data::CSplineT<double>& X1, const Data::CSplineT<double>& Y1,
                              const Data::CSplineT<double>& Z1);

private:
    friend class GroundelSolverProbe;       // the solver tests' window
    friend class GroundelSolverDamageProbe; // the damage tests' window
    friend class GroundelSolverFaultProbe;  // the fault tests' window

    // Sample points per building segment.
    static constexpr int NR_POINTS = 100;

    // ==== movements (GroundelSolverMovements.cpp)
    void CalcGroundMovements_All(int stage);
    void CalcGroundMovements_DisplacementPoints(int stage);
    void CalcGroundMovements_DisplacementLines(int stage);
    void CalcGroundMovements_DisplacementPolylines(int stage);
    void CalcGroundMovements_DisplacementGrids(int stage);
    void CalcGroundMovements_BuildingsSpecific(int stage);
    void CalcGroundMovements_BuildingsGeneric(int stage);
    void CalcGroundMovements_UtilitiesSpecific(int stage);
    void CalcGroundMovements_UtilitiesGeneric(int stage);
    void CalcGroundMovements_RailTracks(int stage);
    void AddImportedDisplacementsToResults(int stage, bool toDisplacementData, bool toUtilitiesBuildingsRails,
                                           double tolerance);
    // Movement and principal strains at the result's position by every source of the stage;
    // none inside an excavation of the stage. `flag` is not used.
    void CalcPointResult(Data::GeoDispResult& result, const GroundelData& model, int stage, int surfaceType,
                         bool flag) const;
    // Point j of a line: strains and the excavation test only where the line is level.
    void CalculateLinePointResult(Data::GeoDispResult& result, const Data::CDisplacementLine& line, int j,
                                  int stage) const;
    void WriteExactVerticalImportMatchesToImportedDisplacementsForSpecificBuilding(int building, int stage,
                                                                                   int offsets,
                                                                                   int intervals);

    // ==== damage steps over every item of a family (bodies in groundelcal/calc/damage/)
    void SpecificBuildingDamageAssessment(GroundelData& model, int stage, bool combined);
    void GenericBuildingDamageAssessment(GroundelData& model, int stage, bool combined);
    void CalculateSpecificUtilityDamage(GroundelData& model, int stage);
    void CalculateGenericUtilityDamage(GroundelData& model, int stage);
    void CalculateRailDamage(GroundelData& model, int stage);

    // ==== run machinery (GroundelSolver.cpp)
    void PrepareGMCurves();
    // Sends a code that carries no stage.
    void SendMsg(Progress::ECode code);
    // Sends a family code with the stage index as its text.
    void SendStageMsg(Progress::ECode code, int stage);
    // Hands one event to the handler. A handler that throws is not called again in this run
    // and the reason is kept in GetMessages; nothing it throws leaves this call, so it can be
    // made inside the critical section and on the team's threads.
    void Deliver(const Progress::SEvent& event) noexcept;
    // Calls the cancel check (none: not cancelled), keeps and returns its answer.
    bool CheckCancel();
    // What every loop asks before an item or inner step: true when the run is cancelled (the
    // flag, or else the check, which sets the flag when it answers true).
    bool IsCancelled();
    // The family step pattern: with n > 0 sends `code` with the stage text, then runs items
    // 1..n on the OpenMP team (dynamic schedule). A cancelled run skips every item. `item`
    // computes item i and returns the number of ticks it is worth (0: skipped as inactive or
    // invalid; the generic families return their transect count); those ticks are sent when i
    // is a multiple of the tick interval. An exception from an item is caught and recorded,
    // and the item sends no tick.
    void RunFamily(Progress::ECode code, int stage, int n, const std::function<int(int)>& item);
    // The same for items whose work splits into independent units (rows of a grid, runs of
    // points of a line), so that one large item still uses the whole team. `prepare` runs on
    // the calling thread for items 1..n in order, sizes the item's result stores and returns
    // its number of units (0: skipped); `unit` (item, unit from 0) then runs on the team, all
    // units of all items handed out one at a time. The thread that completes an item's last
    // unit sends its tick; an item with a failed unit sends none.
    void RunFamilyUnits(Progress::ECode code, int stage, int n, const std::function<int(int)>& prepare,
                        const std::function<void(int, int)>& unit);
    // Sends `ticks` ticks inside the solver's one critical section.
    void SendTicks(int ticks);
    // Keeps a fault found in a worker (serialised). Never throws: a text that cannot be kept
    // is lost rather than let out of a parallel region.
    void AddMessage(std::string text) noexcept;
    double ImportedDisplacementTolerance() const;

    GroundelData* m_pModel = nullptr;
    Data::CSinkelGroundelPrefData* m_pPreferences = nullptr;
    MessageHandler* m_pHandler = nullptr;
    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bHandlerFailed{false}; // the handler threw during this run
    CancelCheck m_fnCancel;
    std::vector<std::string> m_messages;
};

} // namespace Tarvex
