// The big grids' arrays, made on workers while the 3D view stays live, and their progress line.
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/View3DDrawing.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/view3d/GridBuilds.h"

#include <wx/glcanvas.h>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Groundel::View3D;

// Builds the arrays of big grids away from the window's thread, with one reusable job per grid
// number. StartGridBuilds takes the wanted inputs and starts a job for each; progress, result and
// failure return through CallAfter to the window's thread, where the scene is offered, abandoned
// or marked as failed. The worker's function touches neither the job map nor the saved status
// text, so these need no lock. ShowGridStatus runs after each of these events and rewrites or
// restores the status line.
std::function<bool(const Vec3<double>&)> C3DGraphics::PointLocationRule() const
{
    const GroundelData* model = Model();
    // Without a model the result is an empty std::function, which tests as false; calling it would
    // throw, so a caller has to test it first.
    return model ? OutsideExcavationsRule(*model, ResultStage()) : std::function<bool(const Vec3<double>&)>();
}

C3DGraphics::GridSceneBuilder& C3DGraphics::GridSceneBuilderHook()
{
    static GridSceneBuilder builder;
    return builder;
}

bool C3DGraphics::GridBuildsRunning() const
{
    return std::any_of(m_gridBuilds->jobs.begin(), m_gridBuilds->jobs.end(),
                       [](const auto& job) { return job.second->Busy(); });
}

void C3DGraphics::StartGridBuilds()
{
    std::vector<Vistane::SGridSceneInput> wanted = TakeWantedGrids();
    for (Vistane::SGridSceneInput& input : wanted)
    {
        const int grid = input.key.grid;
        // A new grid gets an empty pointer here, filled at once because the loops over the map
        // dereference each job without a check. A grid wanted again keeps its job and callbacks.
        auto& job = m_gridBuilds->jobs[grid];
        if (!job)
        {
            // The worker only wakes the window; everything else happens on the window's thread.
            job = std::make_unique<Groundel::CBackgroundJob<Vistane::SGridScene>>(
                [this](std::function<void()> news) { CallAfter(std::move(news)); });
            job->OnProgress([this](int) { ShowGridStatus(); });
            job->OnDone([this, grid](std::optional<Vistane::SGridScene> built) { OnGridBuilt(grid, std::move(built)); });
            job->OnFailed(
                [this, grid](std::exception_ptr failure)
                {
                    FailGridScene(grid, Groundel::FailureText(failure));
                    ShowGridStatus();
                    Canvas()->Refresh(false);
                });
        }
        // The hook is copied into the task, so the worker calls its own copy and a later change of
        // the hook reaches later builds only.
        job->Start(std::move(input),
                   [builder = GridSceneBuilderHook()](const Vistane::SGridSceneInput& snapshot,
                                                      const std::atomic<bool>& cancel,
                                                      const std::function<void(int)>& progress)
                   {
                       return builder ? builder(snapshot, &cancel, progress)
                                      : Vistane::BuildGridScene(snapshot, 0, &cancel, progress);
                   });
    }
    if (!wanted.empty())
    {
        ShowGridStatus();
    }
}

void C3DGraphics::OnGridBuilt(int grid, std::optional<Vistane::SGridScene> built)
{
    if (built)
    {
        // Dropped when the view has moved on meanwhile.
        OfferGridScene(std::move(*built));
    }
    else
    {
        AbandonGridScene(grid);
    }
    ShowGridStatus();
}

void C3DGraphics::ShowGridStatus()
{
    auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar || bar->GetFieldsCount() < 1)
    {
        return;
    }
    int grid = 0;
    // -1 stands for no busy job and a negative upload progress for no upload, so 0 percent still
    // counts as work under way. A build takes the line before an upload, an upload before a
    // failure, and the old text returns when none of them is left.
    int built = -1;
    for (const auto& [g, job] : m_gridBuilds->jobs)
    {
        if (job->Busy())
        {
            grid = g;
            built = job->Progress();
            break;
        }
    }
    int uploading = 0;
    const int uploaded = GridUploadProgress(&uploading);
    if (built < 0 && uploaded < 0)
    {
        for (const auto& [g, job] : m_gridBuilds->jobs)
        {
            if (const std::string* failure = GridFailure(g))
            {
                if (!m_gridBuilds->statusBefore)
                {
                    m_gridBuilds->statusBefore = bar->GetStatusText(0);
                }
                bar->SetStatusText(wxString::FromUTF8(GridFailureStatus(g, *failure)), 0);
                return;
            }
        }
        // Done: the line the progress took over comes back.
        if (m_gridBuilds->statusBefore)
        {
            bar->SetStatusText(*std::exchange(m_gridBuilds->statusBefore, std::nullopt), 0);
        }
        return;
    }
    if (!m_gridBuilds->statusBefore)
    {
        // Saved once, before the first progress text; saving again would keep our own progress
        // line as the text to restore.
        m_gridBuilds->statusBefore = bar->GetStatusText(0);
    }
    const std::string text =
        built >= 0 ? GridBuildStatus(grid, built, -1) : GridBuildStatus(uploading, 100, uploaded);
    bar->SetStatusText(wxString::FromUTF8(text), 0);
}

void C3DGraphics::CancelGridBuilds()
{
    for (auto& [grid, job] : m_gridBuilds->jobs)
    {
        job->Cancel();
    }
}
