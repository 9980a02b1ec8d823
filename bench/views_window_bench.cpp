// The plan and 3D views of a large analysed site through their windows, as a user meets them:
// the program started on an example, the model replaced by the large site (a side x side
// displacement grid, 1000 specific buildings and 1000 specific utilities over twin tunnels, as
// large a model as a user builds) and analysed, then
//   plan: the plan opened, the last stage chosen (vertical settlement contours), until the
//         contours are traced and drawn; drawn again; filled contours; drawn again; line
//         contours again; then Close, answered No under a box standing over the plan as the
//         question to save does, until the model has gone;
//   3d:   the 3D view opened on filled settlement contours, until the grid is drawn; then the
//         first stage and the last stage shown again, and drawn again;
//   analyse: the plan (filled contours, last stage) and the 3D view open on the analysed site,
//         then Analyse run through its command, as a user runs it again after an edit, until
//         the run has ended, then OK in the run's window and the 3D view in front again until
//         it has drawn the new results: the longest hold in the command itself (its call lasts
//         longer, the model's backup written meanwhile), the longest hold while the run goes
//         on, and after its end (the results handed to the views and explorers).
//   charts: each building and utility chart the site has, as the output explorer opens it,
//         until it has drawn; then another building or utility chosen, its list opened (and
//         closed again), and the last stage chosen, each until the chart has drawn.
//   save: Save As to a .gnd file, then to a .json file, through the command with the file
//         dialog answered, until the file is written; then Close, until the model has gone;
//         then the .gnd opened again through File > Open, until its document is shown; then
//         reverted to a manual backup, answered Yes, until the model is shown again (both
//         files removed at the end).
// Each step reports the longest hold of the window's thread (the longest gap between two
// ticks of a 10 ms timer) and its whole time. The goal is no hold over 0.2 s.
//
// Needs a display (run it under Xvfb). Each view runs in a child process of its own.
//
//   bench_views_window                 side 1000, both views, 1000 buildings and utilities
//   bench_views_window <side> [plan|3d|analyse|charts|save] [assets]   one size, one view, `assets` buildings and
//                                      as many utilities
//   bench_views_window 0 <view> 0 <model file>   the view on that model (analysed first)
//                                      in place of the large site
#include "bench_window.h"
#include "examples/ExampleModels.h"
#include "groundel/gui/app/AnalysisView.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/OutputItems.h"
#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/core/ids/Commands.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/glcanvas.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

// Lets the program handle what is queued, as its main loop would, until `done` holds (then
// `after` ms more, for the paints it asked for) or `limit` ms have passed.
void Pump(const std::function<bool()>& done, int after, int limit = 300000)
{
    const auto end = Clock::now() + std::chrono::milliseconds(limit);
    while (done && Clock::now() < end && !done())
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    const auto settle = Clock::now() + std::chrono::milliseconds(after);
    while (Clock::now() < settle)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

template <class View>
View* OpenedView(CGroundelDoc& doc)
{
    for (Tarvex::TvWin::ITarvexView* view : doc.Views().Views())
        if (auto* found = dynamic_cast<View*>(view))
            return found;
    return nullptr;
}

// Opens (or closes) a list's pop-up as a click does: GTK's own call, found in the toolkit the
// program runs on (wxChoice has none, and the benchmark has no GTK headers).
void PopList(wxChoice& list, bool open)
{
    using Call = void (*)(void*);
    static const auto popup = reinterpret_cast<Call>(::dlsym(RTLD_DEFAULT, "gtk_combo_box_popup"));
    static const auto popdown = reinterpret_cast<Call>(::dlsym(RTLD_DEFAULT, "gtk_combo_box_popdown"));
    if (popup && popdown)
        (open ? popup : popdown)(list.GetHandle());
}

// Answers every message No, after a box of a message's size has stood over the window for
// half a second, as a user reads the question to save before answering it: the window below
// is uncovered as the box goes.
class CBoxPrompts : public Tarvex::TvWin::CScriptedPrompts
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned) override
    {
        wxDialog box(wxTheApp->GetTopWindow(), wxID_ANY, wxString::FromUTF8(caption.empty() ? "Groundel" : caption));
        new wxStaticText(&box, wxID_ANY, wxString::FromUTF8(text), wxPoint(20, 30));
        box.SetClientSize(380, 130);
        box.CentreOnParent();
        wxTimer answer;
        answer.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) { box.EndModal(wxID_NO); });
        answer.StartOnce(500);
        box.ShowModal();
        return Tarvex::TvWin::kAnswerNo;
    }
};

void Command(CMainFrame& frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, Groundel::Cmd::WxId(id));
    frame.GetEventHandler()->ProcessEvent(command);
}

constexpr int kAssets = 1000;

int Measure(int side, const std::string& which, int assets, const char* model, bool ownSite = false)
{
    std::filesystem::path home;
    CGroundelApp* app = StartProgram("views-window", model, home);
    if (!app)
        return 1;
    CMainFrame& frame = *app->MainFrame();
    frame.SetSize(1100, 720);
    Pump({}, 500);
    CGroundelDoc* doc = frame.ActiveDocument();
    if (!ownSite)
        doc->Data() = Groundel::Examples::LargeSite(side, assets).data;
    doc->SolveSynchronously();
    if (!doc->Data().ResultsExist(-1))
    {
        std::printf("the site did not analyse\n");
        return 1;
    }
    const int last = doc->Data().NumStages(false, false);
    std::printf("%d grid results per stage; ", doc->Data().GetDisplacementGrid(1).NumResults(last));
    Pump({}, 300);
    CHoldTimer timer;
    std::printf("grid %d x %d, %d buildings and utilities, %s:", side, side, assets, which.c_str());

    const auto step = [&](const char* name, const std::function<void()>& act, const std::function<bool()>& done)
    {
        timer.Reset();
        const auto start = Clock::now();
        act();
        Pump(done, 600);
        std::printf("  %s: longest hold %.3f s (%.1f s in all)", name, timer.Longest(),
                    std::chrono::duration<double>(Clock::now() - start).count() - 0.6);
        std::fflush(stdout);
    };

    if (which == "plan")
    {
        AreaPlot* plan = nullptr;
        step("open", [&] { Command(frame, 31777); }, [&] { return (plan = OpenedView<AreaPlot>(*doc)) != nullptr; });
        if (!plan)
            return 1;
        auto* stages = dynamic_cast<CFrameStages*>(plan->GetFrame());
        const int builds = plan->ContourBuilds();
        step("last stage",
             [&]
             {
                 stages->StageBar()->Combo()->SetSelection(last);
                 stages->OnSelectStage();
             },
             [&] { return plan->ContourBuilds() > builds && !plan->ContoursPending(); });
        step("redraw", [&] { plan->Canvas()->Refresh(); }, {});
        std::printf("  [%s]", plan->Caption().c_str());
        const int lines = plan->ContourBuilds();
        step("filled", [&] { plan->OnCommand(31741); },
             [&] { return plan->ContourBuilds() > lines && !plan->ContoursPending(); });
        step("redraw", [&] { plan->Canvas()->Refresh(); }, {});
        const int filled = plan->ContourBuilds();
        step("line contours", [&] { plan->OnCommand(31665); },
             [&] { return plan->ContourBuilds() > filled && !plan->ContoursPending(); });
        CBoxPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        doc->Modify(true);
        step("close", [&] { Command(frame, Groundel::Cmd::kFileClose); },
             [&] { return frame.ActiveDocument() == nullptr; });
    }
    else if (which == "charts")
    {
        using Groundel::Output::kSpecificBuildingDisplacementChart;
        using Groundel::Output::kSpecificUtilityCurvatureChart;
        for (int code = kSpecificBuildingDisplacementChart; code <= kSpecificUtilityCurvatureChart; ++code)
        {
            if (!Groundel::IsItemAvailable(doc->Data(), code) || Groundel::Charts::ChartViewClass(code).empty())
                continue;
            std::printf("\n  chart %d:", code);
            const std::string title = Groundel::ChartViewTitle(Groundel::ChartViewTitleId(code));
            CViewGroundelResultsChart* view = nullptr;
            step("open", [&] { OpenChartView(*doc, code, 0); },
                 [&] { return (view = dynamic_cast<CViewGroundelResultsChart*>(doc->Views().FindTitle(title, true))); });
            if (!view)
            {
                std::printf(" did not open");
                continue;
            }
            auto* chartFrame = dynamic_cast<CFrameMultiDroplist*>(view->GetFrame());
            CToolBarMultiDroplist* bar = chartFrame->GetToolBarMultiDroplist();
            const auto choose = [&](int set, int entry)
            {
                bar->GetList(set)->SetSelection(entry);
                bar->Select(set, entry);
                chartFrame->OnDroplist();
                view->GetCanvas()->Update();
            };
            wxChoice* assets = bar->GetList(1);
            step("other asset", [&] { choose(1, static_cast<int>(assets->GetCount()) / 2); }, {});
            step("asset list",
                 [&]
                 {
                     PopList(*assets, true);
                     Pump({}, 300);
                     PopList(*assets, false);
                 },
                 {});
            step("last stage", [&] { choose(0, static_cast<int>(bar->GetList(0)->GetCount()) - 1); }, {});
            view->CloseView();
            Pump({}, 200);
        }
    }
    else if (which == "analyse")
    {
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        AreaPlot* plan = nullptr;
        step("plan open", [&] { Command(frame, 31777); }, [&] { return (plan = OpenedView<AreaPlot>(*doc)) != nullptr; });
        if (!plan)
            return 1;
        auto* stages = dynamic_cast<CFrameStages*>(plan->GetFrame());
        stages->StageBar()->Combo()->SetSelection(last);
        stages->OnSelectStage();
        plan->OnCommand(31741);
        Pump([&] { return plan->ContourBuilds() > 0 && !plan->ContoursPending(); }, 300);
        auto& settings = doc->Data().GetGraphicSettings();
        settings.SetResultType(5);
        settings.SetContourStyle(1);
        settings.SetUndeflected(0);
        C3DGraphics* view = nullptr;
        step("3D open", [&] { Command(frame, 31809); },
             [&] { return (view = OpenedView<C3DGraphics>(*doc)) != nullptr && !view->GridsPending(); });
        if (!view)
            return 1;
        // The hold while the run goes on, then the hold from its end until the views have
        // drawn what it gave: a gap still open at the end counts after it.
        bool started = false;
        timer.Reset();
        const auto start = Clock::now();
        Command(frame, Groundel::Cmd::kAnalyse);
        // The command returns once the model's backup is written, its window handling events
        // meanwhile: its call takes longer than any hold in it.
        const double call = std::chrono::duration<double>(Clock::now() - start).count();
        const double command = std::max(timer.Longest(), timer.OpenGap());
        Pump(
            [&]
            {
                started = started || doc->AnalysisRunning();
                return started && !doc->ModelBusy();
            },
            0, 120000);
        if (doc->ModelBusy() || !started)
            std::printf("  (the run %s)", started ? "was still going after 120 s" : "did not start");
        const double running = timer.Longest();
        timer.KeepGap();
        // OK in the run's window, which stands in front of the views; then the 3D view shows
        // the new results.
        Pump({}, 300);
        if (auto* progress = OpenedView<CDlgDataCheckAnalProg>(*doc))
        {
            wxCommandEvent ok(wxEVT_BUTTON, CDlgDataCheckAnalProg::kAbortId);
            ok.SetEventObject(progress->AbortButton());
            progress->AbortButton()->GetEventHandler()->ProcessEvent(ok);
        }
        Pump({}, 1000);
        Pump([&] { return !view->GridsPending(); }, 600, 60000);
        if (view->GridsPending())
            std::printf("  (the 3D view still waits for its grid after 60 s)");
        std::printf(
            "  analyse: the command's longest hold %.3f s (its call %.3f s), longest hold in the run %.3f s, "
            "after its end %.3f s (%.1f s in all)",
            command, call, running, timer.Longest(),
            std::chrono::duration<double>(Clock::now() - start).count() - 0.6);
        if (!doc->Data().ResultsExist(-1) || !prompts.MessageTexts().empty())
            std::printf("  (the run did not end with results: %s)",
                        prompts.MessageTexts().empty() ? "" : prompts.MessageTexts().front().c_str());
    }
    else if (which == "save")
    {
        Tarvex::TvWin::CScriptedPrompts prompts;
        Tarvex::TvWin::CPromptScope scope(prompts);
        for (const char* extension : {"gnd", "json"})
        {
            const std::filesystem::path target = home / (std::string("saved.") + extension);
            prompts.QueuePath(target.string());
            const std::string name = std::string("save as .") + extension;
            step(name.c_str(), [&] { Command(frame, Groundel::Cmd::kFileSaveAs); },
                 [&] { return !doc->SavePending(); });
            std::error_code error;
            const std::uintmax_t bytes = std::filesystem::file_size(target, error);
            if (error)
                std::printf(" [not written%s]", doc->IsModified() ? ", still modified" : "");
            else
                std::printf(" [%.0f MB%s]", static_cast<double>(bytes) / 1e6, doc->IsModified() ? ", still modified" : "");
            for (const std::string& message : prompts.MessageTexts())
                std::printf("  (%s)", message.c_str());
            prompts.Clear();
            // The .gnd is opened again below; the .json, its results some four times the
            // size, would want more memory to read than a run here may take.
            if (std::strcmp(extension, "json") == 0)
                std::filesystem::remove(target, error);
        }
        // The close after the saves removes backups as large as the files saved.
        step("close", [&] { Command(frame, Groundel::Cmd::kFileClose); },
             [&] { return frame.ActiveDocument() == nullptr; });
        const std::filesystem::path saved = home / "saved.gnd";
        step("open .gnd",
             [&]
             {
                 prompts.QueuePath(saved.string());
                 Command(frame, Groundel::Cmd::kFileOpen);
             },
             [&] { return frame.ActiveDocument() != nullptr && app->OpeningCount() == 0; });
        CGroundelDoc* opened = frame.ActiveDocument();
        if (!opened || !opened->Data().ResultsExist(-1))
            std::printf(" (%s)", opened ? "opened without its results" : "did not open");
        if (!prompts.MessageTexts().empty())
            std::printf("  (%s)", prompts.MessageTexts().back().c_str());
        if (opened)
        {
            // Revert to the manual backup, answered Yes, until the model read from it is shown.
            Command(frame, Groundel::Cmd::kSaveManualBackup);
            Pump([&] { return !opened->SavePending(); }, 300);
            prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
            step("revert", [&] { Command(frame, Groundel::Cmd::kRevertToBackup); },
                 [&] { return frame.ActiveDocument() != nullptr && app->OpeningCount() == 0; });
            CGroundelDoc* reverted = frame.ActiveDocument();
            if (!reverted || !reverted->Data().ResultsExist(-1))
                std::printf(" (%s)", reverted ? "reverted without its results" : "did not reopen");
        }
        std::error_code error;
        std::filesystem::remove(saved, error);
    }
    else
    {
        auto& settings = doc->Data().GetGraphicSettings();
        settings.SetResultType(5);
        settings.SetContourStyle(1);
        settings.SetUndeflected(0);
        C3DGraphics* view = nullptr;
        step("open", [&] { Command(frame, 31809); },
             [&] { return (view = OpenedView<C3DGraphics>(*doc)) != nullptr && !view->GridsPending(); });
        if (!view)
            return 1;
        auto* stages = dynamic_cast<CFrameStages*>(view->GetFrame());
        for (const int stage : {1, last})
        {
            const int builds = view->GridArrayBuilds();
            step(stage == 1 ? "first stage" : "last stage",
                 [&]
                 {
                     stages->StageBar()->Combo()->SetSelection(stage);
                     stages->OnSelectStage();
                 },
                 [&] { return view->GridArrayBuilds() > builds && !view->GridsPending(); });
        }
        step("redraw",
             [&]
             {
                 view->Canvas()->Refresh();
                 view->Canvas()->Update();
             },
             {});
    }
    std::printf("\n");
    std::fflush(stdout);
    std::filesystem::remove_all(home);
    _exit(0);
}

void MeasureInChild(int side, const std::string& which, const char* model)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(Measure(side, which, kAssets, model));
    waitpid(child, nullptr, 0);
}
} // namespace

int main(int argc, char** argv)
{
    const char* model = GROUNDEL_BENCH_MODEL;
    if (argc > 4)
        return Measure(0, argv[2], 0, argv[4], true);
    if (argc > 1)
        return Measure(std::max(2, std::atoi(argv[1])), argc > 2 ? argv[2] : "plan",
                       argc > 3 ? std::max(0, std::atoi(argv[3])) : kAssets, model);
    for (const char* which : {"plan", "3d", "charts"})
        MeasureInChild(1000, which, model);
    return 0;
}
