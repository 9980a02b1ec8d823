// The run: stage loop, curve preparation, progress and cancellation, and the parallel family
// loops every step is built on.
#include "groundelcal/calc/solver/GroundelSolver.h"

#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvdata/model/GeoDispResult.h"
#include "tvdata/model/ResultLimits.h"

#include <fmt/printf.h>

#include <omp.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace Tarvex
{

using GeoGlobal::EDirection;

namespace
{

const char* FamilyName(Progress::ECode code)
{
    switch (code)
    {
    case Progress::DisplacementPoints:
        return "Displacement Point";
    case Progress::DisplacementLines:
        return "Displacement Line";
    case Progress::DisplacementPolylines:
        return "Displacement Polyline";
    case Progress::DisplacementGrids:
        return "Displacement Grid";
    case Progress::SpecificBuildings:
    case Progress::SpecificBuildingDamage:
        return "Specific Building";
    case Progress::GenericBuildings:
    case Progress::GenericBuildingDamage:
        return "Generic Building";
    case Progress::SpecificUtilities:
    case Progress::SpecificUtilityDamage:
        return "Specific Utility";
    case Progress::GenericUtilities:
    case Progress::GenericUtilityDamage:
        return "Generic Utility";
    case Progress::RailTracks:
    case Progress::RailTrackDamage:
        return "Rail Track";
    default:
        return "Item";
    }
}

std::string FaultText(Progress::ECode code, int stage, int item, const char* what)
{
    return fmt::sprintf("Stage %i, %s %i was skipped: %s", stage, FamilyName(code), item, what);
}

} // namespace

GroundelSolver::GroundelSolver(GroundelData* model, Data::CSinkelGroundelPrefData* preferences,
                               MessageHandler* handler, CancelCheck cancel)
    : m_pModel(model), m_pPreferences(preferences), m_pHandler(handler), m_fnCancel(std::move(cancel))
{
}

GroundelSolver::GroundelSolver(const GroundelSolver& other)
    : m_pModel(other.m_pModel), m_pPreferences(other.m_pPreferences), m_pHandler(other.m_pHandler),
      m_bCancelled(other.m_bCancelled.load()), m_fnCancel(other.m_fnCancel), m_messages(other.m_messages)
{
}

GroundelSolver& GroundelSolver::operator=(const GroundelSolver& other)
{
    if (this != &other)
    {
        m_pModel = other.m_pModel;
        m_pPreferences = other.m_pPreferences;
        m_pHandler = other.m_pHandler;
        m_bCancelled = other.m_bCancelled.load();
        m_fnCancel = other.m_fnCancel;
        m_messages = other.m_messages;
    }
    return *this;
}

GroundelSolver::~GroundelSolver() = default;

bool GroundelSolver::Solve()
{
    if (!m_pModel || !m_pPreferences)
        return false;
    GroundelData& model = *m_pModel;
    m_messages.clear();
    // The data checks refuse such a model with a message; a caller that skipped them must not
    // exhaust the machine either.
    if (!model.ResultStorageFits())
        return false;
    m_bHandlerFailed = false;

    model.DeleteResults();
    model.ResizeResultsAndSetupTransects();
    m_bCancelled = false;

    if (model.IsGMCurveTriangulationNeeded())
    {
        SendMsg(Progress::PreprocessingBegins);
        SendMsg(Progress::TriangulationBegins);
        PrepareGMCurves();
        SendMsg(Progress::TriangulationComplete);
        SendMsg(Progress::PreprocessingComplete);
    }
    SendMsg(Progress::Analysing);

    const int stages = model.NumStages(true, false);
    for (int i = 0; i < stages; ++i)
    {
        CalcGroundMovements_All(i);
        if (m_bCancelled)
            break;
        SpecificBuildingDamageAssessment(model, i, false);
        if (m_bCancelled)
            break;
        CalculateGenericUtilityDamage(model, i);
        if (m_bCancelled)
            break;
        CalculateRailDamage(model, i);
        if (m_bCancelled)
            break;
    }
    for (int j = 0; j < stages; ++j)
    {
        CalculateSpecificUtilityDamage(model, j);
        if (m_bCancelled)
            break;
    }
    for (int j = 0; j < stages; ++j)
    {
        GenericBuildingDamageAssessment(model, j, false);
        if (m_bCancelled)
            break;
    }
    return !m_bCancelled;
}

void GroundelSolver::CalcGroundMovements_All(int stage)
{
    CalcGroundMovements_DisplacementPoints(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_DisplacementLines(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_DisplacementPolylines(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_DisplacementGrids(stage);
    if (m_bCancelled)
        return;
    AddImportedDisplacementsToResults(stage, true, false, ImportedDisplacementTolerance());
    CalcGroundMovements_BuildingsSpecific(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_BuildingsGeneric(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_UtilitiesSpecific(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_UtilitiesGeneric(stage);
    if (m_bCancelled)
        return;
    CalcGroundMovements_RailTracks(stage);
    if (m_bCancelled)
        return;
    AddImportedDisplacementsToResults(stage, false, true, ImportedDisplacementTolerance());
}

void GroundelSolver::PrepareGMCurves()
{
    GroundelData& model = *m_pModel;
    for (EDirection d : {GeoGlobal::HORIZONTAL, GeoGlobal::VERTICAL})
    {
        for (int j = 1; j <= model.NumGMCurves(d); ++j)
        {
            const CGMCurve& curve = model.GetGMCurve(d, j);
            if (curve.GetSurfaceOnly() || curve.GetInterpolationMethod() != CGMCurve::LINEAR)
                continue;
            if (!model.IsGMCurveInUse(d, j))
                continue;
            CGMCurve prepared(curve);
            prepared.Triangulate();
            model.SetGMCurve(d, j, prepared);
        }
    }
}

void GroundelSolver::SendMsg(Progress::ECode code)
{
    if (m_pHandler)
        Deliver({code, {}});
}

void GroundelSolver::SendStageMsg(Progress::ECode code, int stage)
{
    if (m_pHandler)
        Deliver({code, fmt::sprintf("%i", stage)});
}

void GroundelSolver::Deliver(const Progress::SEvent& event) noexcept
{
    if (!m_pHandler || m_bHandlerFailed.load(std::memory_order_acquire))
        return;
    // Only the first failure is kept: a handler that fails once would fail on every tick.
    const auto failed = [this](const char* what) noexcept
    {
        if (m_bHandlerFailed.exchange(true))
            return;
        try
        {
            AddMessage(
                fmt::sprintf("The progress handler failed and was not called again in this run: %s", what));
        }
        catch (...)
        {
        }
    };
    try
    {
        m_pHandler->Notify(event);
    }
    catch (const std::exception& e)
    {
        failed(e.what());
    }
    catch (...)
    {
        failed("unknown error");
    }
}

bool GroundelSolver::CheckCancel()
{
    const bool cancelled = m_fnCancel ? m_fnCancel() : false;
    m_bCancelled = cancelled;
    return cancelled;
}

bool GroundelSolver::IsCancelled()
{
    if (m_bCancelled.load(std::memory_order_acquire))
        return true;
    if (!m_fnCancel)
        return false;
    bool cancelled = true;
    try
    {
        cancelled = m_fnCancel();
    }
    catch (...)
    {
        // A check that cannot answer stops the run rather than letting it run unstoppable.
        AddMessage("The cancel check failed; the analysis was stopped.");
    }
    if (cancelled)
        m_bCancelled.store(true, std::memory_order_release);
    return cancelled;
}

void GroundelSolver::AddMessage(std::string text) noexcept
{
#pragma omp critical(GroundelSolverMessages)
    {
        try
        {
            m_messages.push_back(std::move(text));
        }
        catch (...)
        {
        }
    }
}

void GroundelSolver::SendTicks(int ticks)
{
    if (!m_pHandler || ticks <= 0)
        return;
    // Deliver lets nothing out, so the critical section is always left by its end. A failing
    // handler's message is kept under a lock of its own, not this one.
    static const Progress::SEvent tick{};
#pragma omp critical(GroundelSolverSerial)
    {
        for (int t = 0; t < ticks; ++t)
            Deliver(tick);
    }
}

void GroundelSolver::RunFamily(Progress::ECode code, int stage, int n, const std::function<int(int)>& item)
{
    if (n <= 0)
        return;
    SendStageMsg(code, stage);
    const int K = Progress::TickInterval(n);
    // Items are handed out one at a time: their costs differ widely (a point next to a long
    // line) and on a shared machine a thread may be held up, so fixed blocks would leave the
    // others waiting. Each item writes only its own results, so the order does not matter.
#pragma omp parallel for schedule(dynamic)
    for (int i = 1; i <= n; ++i)
    {
        if (IsCancelled())
            continue;
        try
        {
            const int ticks = item(i);
            if (i % K == 0)
                SendTicks(ticks);
        }
        catch (const std::exception& e)
        {
            AddMessage(FaultText(code, stage, i, e.what()));
        }
        catch (...)
        {
            AddMessage(FaultText(code, stage, i, "unknown error"));
        }
    }
}

void GroundelSolver::RunFamilyUnits(Progress::ECode code, int stage, int n,
                                    const std::function<int(int)>& prepare,
                                    const std::function<void(int, int)>& unit)
{
    if (n <= 0)
        return;
    SendStageMsg(code, stage);
    const int K = Progress::TickInterval(n);

    // Serial: each item says how many units it splits into and sizes its stores, so that the
    // units of one item can fill them from several threads.
    std::vector<int> first(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::atomic<int>> remaining(static_cast<std::size_t>(n));
    std::vector<std::atomic<bool>> failed(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
    {
        int units = 0;
        if (!m_bCancelled)
        {
            try
            {
                units = std::max(0, prepare(i));
            }
            catch (const std::exception& e)
            {
                AddMessage(FaultText(code, stage, i, e.what()));
            }
            catch (...)
            {
                AddMessage(FaultText(code, stage, i, "unknown error"));
            }
        }
        first[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i - 1)] + units;
        remaining[static_cast<std::size_t>(i - 1)] = units;
        failed[static_cast<std::size_t>(i - 1)] = false;
    }
    const int total = first.back();
    // Units are handed out a few at a time and each thread counts off an item's finished
    // units together: both hand-out and count are locked instructions, and a locked
    // instruction waits until all the thread has written (a whole row of records, for a grid)
    // has reached memory. Each thread still gets some 32 hand-outs or more, so that the last
    // ones even out the threads' shares and a thread held up on a shared machine leaves the
    // others little to wait for.
    const int chunk = std::clamp(total / (32 * omp_get_max_threads()), 1, 8);
#pragma omp parallel
    {
        // Units are handed out in rising order, so within a thread the item search only moves
        // on; one at a time, as items are in RunFamily. The order is asked for: a dynamic
        // schedule without the modifier may hand a thread a lower unit after a higher one (LLVM's
        // runtime steals work so), and the search would then give the unit of an item already
        // passed, a negative index into its rows.
        int item = 1;
        int done = 0; // units of `item` this thread has finished and not yet counted off
        // The thread that finishes an item's last unit sends its tick.
        const auto countOff = [&]
        {
            const std::size_t k = static_cast<std::size_t>(item - 1);
            if (done > 0 && remaining[k].fetch_sub(done) == done && !failed[k] && item % K == 0)
                SendTicks(1);
            done = 0;
        };
#pragma omp for schedule(monotonic : dynamic, chunk) nowait
        for (int u = 0; u < total; ++u)
        {
            while (first[static_cast<std::size_t>(item)] <= u)
            {
                countOff();
                ++item;
            }
            if (IsCancelled())
                continue;
            const std::size_t k = static_cast<std::size_t>(item - 1);
            try
            {
                unit(item, u - first[k]);
            }
            catch (const std::exception& e)
            {
                if (!failed[k].exchange(true))
                    AddMessage(FaultText(code, stage, item, e.what()));
                continue;
            }
            catch (...)
            {
                if (!failed[k].exchange(true))
                    AddMessage(FaultText(code, stage, item, "unknown error"));
                continue;
            }
            ++done;
        }
        countOff();
        // Records written past the caches reach memory before the threads meet at the end.
        Data::GeoDispResult::FinishWrites();
    }
}

double GroundelSolver::ImportedDisplacementTolerance() const
{
    return m_pPreferences->GetImportedDispTolerance();
}

} // namespace Tarvex
