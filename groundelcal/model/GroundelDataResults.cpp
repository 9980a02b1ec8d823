// Results bookkeeping: sizing every result store before an analysis, asking whether results
// exist, deleting them, and what may be drawn or charted.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/ModelQueryHelpers.h"

using GroundelModel::AnyMatching;

namespace
{
// The generic buildings' and utilities' transects are laid by the analysis set-up from their
// polylines and hold nothing but its result points and their movements: a model without
// results has none, as it had none before its first analysis.
void RemoveGenericTransects(GroundelData& model)
{
    for (CGenericBuilding& b : model.GetGenericBuildings())
    {
        b.DeleteTransects();
    }
    for (CGenericUtility& u : model.GetGenericUtilities())
    {
        u.DeleteTransects();
    }
}
} // namespace

void GroundelData::ResizeResultsAndSetupTransects()
{
    // This runs before the checks, and every store below is sized from the model's counts: a
    // model asking for more than this computer can hold gets nothing sized, and the checks that
    // follow refuse it with their message. Transects a smaller model laid before go too.
    if (!ResultStorageFits())
    {
        RemoveGenericTransects(*this);
        return;
    }
    // The displacement data get an entry for each stage index the analysis computes. The stores
    // of specific buildings, specific utilities and rail tracks start one stage entry per stage
    // (twice as many with smoothing); the solver's setters grow them when it stores the last
    // stage index.
    const int stages = NumAnalysisStageIndices();
    const int stageEntries = NumStages(false, false);
    for (int i = 1; i <= NumDisplacementPoints(false); ++i)
    {
        if (GetDisplacementPoint(i).GetCalculate())
        {
            GetDisplacementPoint(i).ResizeResults(stages);
        }
    }
    for (int i = 1; i <= NumDisplacementLines(false); ++i)
    {
        if (GetDisplacementLine(i).GetCalculate())
        {
            GetDisplacementLine(i).ResizeResults(stages);
        }
    }
    for (int i = 1; i <= NumDisplacementPolylines(false); ++i)
    {
        if (GetDisplacementPolyline(i).GetCalculate())
        {
            GetDisplacementPolyline(i).ResizeResults(stages);
        }
    }
    for (int i = 1; i <= NumDisplacementGrids(false); ++i)
    {
        if (GetDisplacementGrid(i).GetCalculate())
        {
            GetDisplacementGrid(i).ResizeResults(stages);
        }
    }

    for (CSpecificBuilding& b : GetSpecificBuildings())
    {
        const int n = b.GetLine();
        if (n < 1 || n > NumDisplacementLines(false) || !GetDisplacementLine(n).GetCalculate())
        {
            continue;
        }
        const Tarvex::Data::CDisplacementLine& line = GetDisplacementLine(n);
        const double length = line.GetLength(true);
        const double start = b.GetLineStart();
        const double end = b.GetLineEnd();
        const bool within = start >= 0.0 && start <= length && end >= 0.0 && end <= length;
        if (within && start != end && start <= end && b.GetHeight() >= 0.0 &&
            b.GetBuildingDamageProperties().NumberOfVerticalOffsets() > 0)
        {
            const int locations = line.NumDisplacementLocations(true);
            b.ResizeHorizontalMovementResults(stageEntries, locations);
            b.ResizeVerticalMovementResults(stageEntries, locations);
        }
    }

    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        if (ValidGenericBuilding(i))
        {
            PopulateGenericBuildingTransectsAndTheirPoints(i);
        }
    }

    for (int i = 1; i <= NumSpecificUtilities(); ++i)
    {
        if (!ValidSpecificUtility(i))
        {
            continue;
        }
        CSpecificUtility& u = GetSpecificUtility(i);
        if (const Tarvex::Data::CDisplacementLine* line = SpecificUtilityLine(u))
        {
            u.ResizeHorizontalMovementResults(stageEntries, line->NumDisplacementLocations(true));
        }
        else if (SpecificUtilityPolyline(u) != nullptr)
        {
            const int n = u.GetDisplacementPolyline();
            u.ResizeHorizontalMovementResults(stageEntries,
                                              GetDisplacementPolyline(n).NumDisplacementLocations(true));
        }
    }

    for (int i = 1; i <= NumGenericUtilities(); ++i)
    {
        PopulateGenericUtilityTransectsAndTheirPoints(i);
    }

    for (CRailTrack& t : GetRailTracks())
    {
        t.ResizeResults(stageEntries);
    }
}

bool GroundelData::ResultsExist(int stage) const
{
    if (SinkelGroundelData::ResultsExist(-1))
    {
        return true;
    }
    for (const bool combined : {false, true})
    {
        if (AnyMatching(stage, 0, NumAnalysisStageIndices(),
                        [&](int i)
                        {
                            for (const CSpecificBuilding& b : GetSpecificBuildings())
                            {
                                if (b.BuildingDamageResultsExist(i, combined))
                                {
                                    return true;
                                }
                            }
                            return false;
                        }))
        {
            return true;
        }
    }
    return SpecificUtilityHorizontalMovementResultsExist(stage, -1) ||
           SpecificUtilityPulloutAndRotationsExist(stage, -1) || SpecificUtilityStrainsExist(stage, -1) ||
           GenericBuildingDamageResultsExist(stage, -1, false) ||
           GenericBuildingDamageResultsExist(stage, -1, true) || GenericUtilityResultsExist(stage, -1) ||
           RailResultsExist(stage);
}

void GroundelData::DeleteResults()
{
    SinkelGroundelData::DeleteResults();
    DeleteSpecificBDResults(-1);
    DeleteBuildingMovementResults(-1);
    DeleteSpecificPulloutAndRotations(-1);
    DeleteSpecificUtilityMovementResults(-1);
    DeleteGenericBDResults(-1);
    DeleteGenericUDResults(-1);
    DeleteGenericUtilityMovementResults(-1);
    DeleteRailResults(-1);
    // The generic buildings' movements at every transect point are results too; with the
    // transects gone, a model saved now is the model saved before it was analysed.
    RemoveGenericTransects(*this);
}

bool GroundelData::SpecificBuildingDamageResultsExist(int stage, int building, bool combined) const
{
    return AnyMatching(stage, 0, NumAnalysisStageIndices(),
                       [&](int i)
                       {
                           return AnyMatching(
                               building, 1, NumSpecificBuildings() + 1,
                               [&](int j)
                               { return GetSpecificBuilding(j).BuildingDamageResultsExist(i, combined); });
                       });
}

bool GroundelData::GenericBuildingDamageResultsExist(int stage, int building, bool combined) const
{
    return AnyMatching(
        stage, 0, NumAnalysisStageIndices(),
        [&](int i)
        {
            return AnyMatching(
                building, 1, NumGenericBuildings() + 1,
                [&](int j)
                {
                    const CGenericBuilding& b = GetGenericBuilding(j);
                    const int offsets = b.GetBuildingDamageProperties().NumberOfVerticalOffsets();
                    for (int t = 1; t <= b.NumTransects(); ++t)
                    {
                        for (int o = 0; o < offsets; ++o)
                        {
                            for (int h = 0; h < b.NumLOverH(); ++h)
                            {
                                if (b.GetTransect(t).NumBuildingDamageResults(i, combined, o, h) != 0)
                                {
                                    return true;
                                }
                            }
                        }
                    }
                    return false;
                });
        });
}

bool GroundelData::ChartsExist() const
{
    return ResultsExist(-1) &&
           (NumDisplacementLines(false) > 0 || NumDisplacementPolylines(false) > 0 ||
            NumSpecificBuildings() > 0 || NumGenericBuildings() > 0 || NumSpecificUtilities() > 0 ||
            NumGenericUtilities() > 0 || NumRailTracks() > 0);
}

bool GroundelData::GraphicalDataExists() const
{
    if (SinkelGroundelData::GraphicalDataExists())
    {
        return true;
    }
    switch (GetGeneral().GetProblemType())
    {
    case GeoGroundelGeneral::MINE:
        if (NumMines() > 0)
        {
            return true;
        }
        break;
    case GeoGroundelGeneral::TUNNEL:
        if (NumTunnels() > 0 || NumExcavations() >= 1)
        {
            return true;
        }
        break;
    }
    return NumPolylines() >= 1;
}

bool GroundelData::IsPointValidForPlotting(const Vec3<double>& point, int stage) const
{
    return SinkelGroundelData::IsPointValidForPlotting(point, stage) && !IsPointInAnyExcavation(point, stage);
}

void GroundelData::ClearIntersectingExcavations()
{
    for (CPolygonalExcavation& e : m_PolygonalExcavations.GetAll())
    {
        e.ClearIntersectingExcavations();
    }
    for (CCircularExcavation& e : m_CircularExcavations.GetAll())
    {
        e.ClearIntersectingExcavations();
    }
}

void GroundelData::ResultsTypes(std::set<Tarvex::GeoGlobal::EResultType>& types) const
{
    using namespace Tarvex::GeoGlobal;
    types.clear();
    types.insert(RT_Locations);
    if (ResultsExist(-1))
    {
        types.insert({RT_XDisplacement, RT_YDisplacement, RT_ZDisplacement, RT_HorizontalDisplacement,
                      RT_PrincipalStrains});
    }
}
