// The "All Results" text report of a large model through its window, as a user meets it: the
// program started on an example, the model replaced by N specific utilities under twin tunnels
// (or by the large site: a side x side displacement grid and N specific buildings and as many
// specific utilities) and analysed, then the results report opened in its window, all stages
// chosen in its drop list (the long-output question answered Yes), scrolled to its end and
// back to its middle, exported as .txt from the window, and shown in Print Preview: first given
// up on twice (Cancel pressed half a second after its progress window shows, and a second
// after its pages begin), then until its first page is drawn,
// its last page shown, and the preview closed. Each step is timed until the
// program is idle again, so the text box's own layout of the lines is in, and reports the
// longest hold of the window's thread (the longest gap between two ticks of a 10 ms timer):
// the goal is no hold over 0.2 s. With `at-once`, all stages are chosen as soon as the window
// has opened, before the text box has laid out its text. With `automation`, the report is
// opened, exported and closed as the automation call does it: all stages and fully populated
// fields from the start.
//
// Needs a display (run it under Xvfb). Each size runs in a child process of its own, so that
// the peak memory of one size does not hide the next: the peak resident memory is reset
// (/proc/self/clear_refs) before the window opens and read after each step, as megabytes
// added over what the process held before the window opened.
//
//   bench_report_window                    1000 and 3000 utilities, both ways, on one line, then
//                                          each utility on a displacement line of its own
//   bench_report_window <n> [at-once|automation] [own-lines]   one size, one way
//   bench_report_window site <side> <n> [at-once|automation]   the large site
//   bench_report_window file <model> [at-once|automation]      a model file (analysed first)
#include "bench_peak.h"
#include "bench_window.h"
#include "examples/ExampleModels.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/report/ResultsView.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/prntbase.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Lets the program handle what is queued, as its main loop would, for at least `milliseconds`.
void Pump(int milliseconds)
{
    const auto end = BenchClock::now() + std::chrono::milliseconds(milliseconds);
    do
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    } while (BenchClock::now() < end);
}

struct SStep
{
    const char* name;
    double seconds;
    double cpu;
    double peak; // MB over the resident memory before the window opened
    double hold; // the longest hold of the window's thread
};

// The large site instead of the utilities alone when `side` > 0; the model itself when `own`.
int Measure(int count, bool automation, bool atOnce, bool ownLines, const char* model, int side = 0, bool own = false)
{
    std::filesystem::path home;
    CGroundelApp* app = StartProgram("report-window", model, home);
    if (!app)
        return 1;
    app->MainFrame()->SetSize(1100, 720);
    Pump(500);
    CGroundelDoc* doc = app->MainFrame()->ActiveDocument();
    if (own)
        ;
    else if (side > 0)
        doc->Data() = Groundel::Examples::LargeSite(side, count).data;
    else
        doc->Data() = Groundel::Report::Testing::LargeReportModel(count, false, ownLines);
    doc->SolveSynchronously();
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    Pump(200);

    std::vector<SStep> steps;
    const double before = StatusMiB("VmRSS:");
    ResetPeak();
    CHoldTimer holds;
    CResultsView* view = nullptr;
    BenchClock::time_point start = BenchClock::now();
    double cpu = ThreadSeconds();
    // The automation call opens, exports and closes in one go; a user meets the window between
    // steps, after the text box has laid out every line and nothing else is queued.
    auto step = [&](const char* name)
    {
        const bool waits = automation ? std::strcmp(name, "close") == 0 : !(atOnce && std::strcmp(name, "open") == 0);
        if (waits)
        {
            // Until the window holds the whole text and the file is written.
            do
            {
                Pump(0);
            } while (view && (view->OutputPending() || view->ExportPending()));
        }
        steps.push_back({name, Since(start), ThreadSeconds() - cpu, StatusMiB("VmHWM:") - before, 0.0});
        // The timer ticks once the loop runs again: what the step held before that counts.
        Pump(30);
        steps.back().hold = holds.Longest();
        // Also as it ends, on the standard error: a run cut short (a big model's preview can
        // outgrow the memory there is) still tells what it got through.
        std::fprintf(stderr, "step %s: %.2f s, longest hold %.2f s, +%.0f MB\n", name, steps.back().seconds,
                     steps.back().hold, steps.back().peak);
        holds.Reset();
        start = BenchClock::now();
        cpu = ThreadSeconds();
    };

    app->m_bAutomation = automation;
    doc->m_iOutputCode = 53;
    doc->m_iOutputStage = -1;
    doc->m_iOutputElement = -1;
    doc->m_bOutputForClient = automation; // as the automation's export opens it
    view = dynamic_cast<CResultsView*>(Tarvex::OpenTarvexView(*doc, Groundel::SlotOfView("CResultsView") + 1));
    doc->m_bOutputForClient = false;
    if (!view)
    {
        std::printf("the report did not open\n");
        return 1;
    }
    step("open");
    if (!automation)
    {
        // All stages, as the stage drop list's "All" asks it.
        std::vector<int> selections{doc->Data().NumStages(true, false), 0};
        Pellar::DroplistContents contents;
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
        view->GetDroplistContents(selections, contents);
        step("all stages");
        if (auto* window = view->GetOutputWindow())
        {
            window->ShowPosition(window->GetLastPosition());
            window->Update();
            step("scroll to end");
            window->ShowPosition(window->GetLastPosition() / 2);
            window->Update();
            step("scroll to middle");
        }
    }
    const std::filesystem::path text = home / "report.txt";
    // From the window as a user exports it (the file named, so no dialog asks), or as the
    // automation call does.
    const bool exported = view->Export(text.string(), automation);
    step("export");
    int previewPages = 0;
    if (!automation)
    {
        // First previews given up on, as a user gives up on a long one: Cancel pressed half a
        // second after the progress window shows (while the text is still being made, on a long
        // report), then once the pages have been laid out for a second.
        const auto cancelled = [&](const char* name, bool early)
        {
            wxTimer user;
            std::chrono::steady_clock::time_point counting{};
            user.Bind(wxEVT_TIMER,
                      [&](wxTimerEvent&)
                      {
                          for (wxWindow* top : wxTopLevelWindows)
                          {
                              if (top->GetLabel() != "Preparing Print Preview")
                                  continue;
                              bool ready = early;
                              for (wxWindow* child : top->GetChildren())
                                  if (auto* label = wxDynamicCast(child, wxStaticText))
                                      ready = ready || label->GetLabel().EndsWith(" pages");
                              const auto now = std::chrono::steady_clock::now();
                              if (ready && counting == std::chrono::steady_clock::time_point{})
                                  counting = now;
                              const auto wait = std::chrono::milliseconds(early ? 500 : 1000);
                              if (ready && now - counting > wait)
                                  if (wxWindow* cancel = top->FindWindow(wxID_CANCEL))
                                  {
                                      wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                                      press.SetEventObject(cancel);
                                      cancel->GetEventHandler()->ProcessEvent(press);
                                  }
                          }
                      });
            user.Start(20);
            view->OnFilePrintPreview();
            user.Stop();
            Pump(100);
            step(name);
        };
        cancelled("preview cancelled early", true);
        cancelled("cancelled preview", false);
        view->OnFilePrintPreview();
        wxPreviewFrame* preview = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            preview = preview ? preview : wxDynamicCast(window, wxPreviewFrame);
        if (preview)
        {
            preview->Update();
            Pump(0);
            wxPreviewControlBar* bar = preview->GetControlBar();
            previewPages = bar && bar->GetPrintPreview() ? bar->GetPrintPreview()->GetMaxPage() : 0;
        }
        step("preview");
        if (preview && previewPages > 1)
        {
            // The last page, as the bar's ">>" shows it.
            preview->GetControlBar()->GetPrintPreview()->SetCurrentPage(previewPages);
            preview->Update();
            step("far page");
        }
        if (preview)
        {
            preview->Close(true);
            // Until the frame and what it held are gone.
            while (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), preview) != wxTopLevelWindows.end())
                Pump(0);
            step("close preview");
        }
        Pump(100);
    }
    // What the view holds of the markup (none once the text is shown streamed).
    const std::size_t markup = view->OutputMarkup().size();
    if (automation)
    {
        view->CloseView();
        view = nullptr; // gone once the event loop has run
        step("close");
    }
    std::error_code error;
    const auto textBytes = std::filesystem::file_size(text, error);

    double total = 0;
    double totalCpu = 0;
    if (own)
        std::printf("%s", model);
    else if (side > 0)
        std::printf("site %d x %d, %d buildings and utilities", side, side, count);
    else
        std::printf("%5d utilities %-9s", count, ownLines ? "own lines" : "one line");
    std::printf(" %-10s markup held %6.1f MB, text %6.1f MB, %d preview pages%s:",
                automation ? "automation" : atOnce ? "at once" : "window", markup / 1e6, textBytes / 1e6, previewPages,
                exported ? "" : " (export FAILED)");
    for (const SStep& s : steps)
    {
        std::printf("  %s %.2f s (cpu %.2f, longest hold %.2f s) +%.0f MB", s.name, s.seconds, s.cpu, s.hold, s.peak);
        total += s.seconds;
        totalCpu += s.cpu;
    }
    std::printf("  | total %.2f s (cpu %.2f), peak +%.0f MB\n", total, totalCpu, steps.back().peak);
    std::fflush(stdout);
    // The process ends here: closing the program is not measured.
    std::filesystem::remove_all(home);
    _exit(0);
}

void MeasureInChild(int count, bool automation, bool ownLines, const char* model)
{
    const pid_t child = fork();
    if (child == 0)
    {
        _exit(Measure(count, automation, false, ownLines, model));
    }
    waitpid(child, nullptr, 0);
}
} // namespace

int main(int argc, char** argv)
{
    const char* model = GROUNDEL_BENCH_MODEL;
    if (argc > 2 && std::strcmp(argv[1], "file") == 0)
    {
        const bool automation = argc > 3 && std::strcmp(argv[3], "automation") == 0;
        const bool atOnce = argc > 3 && std::strcmp(argv[3], "at-once") == 0;
        return Measure(0, automation, atOnce, false, argv[2], 0, true);
    }
    if (argc > 3 && std::strcmp(argv[1], "site") == 0)
    {
        const bool automation = argc > 4 && std::strcmp(argv[4], "automation") == 0;
        const bool atOnce = argc > 4 && std::strcmp(argv[4], "at-once") == 0;
        return Measure(std::atoi(argv[3]), automation, atOnce, false, model, std::max(2, std::atoi(argv[2])));
    }
    if (argc > 1)
    {
        bool automation = false;
        bool atOnce = false;
        bool ownLines = false;
        for (int i = 2; i < argc; ++i)
        {
            const std::string option = argv[i];
            automation = automation || option == "automation";
            atOnce = atOnce || option == "at-once";
            ownLines = ownLines || option == "own-lines";
        }
        return Measure(std::atoi(argv[1]), automation, atOnce, ownLines, model);
    }
    for (const bool ownLines : {false, true})
    {
        for (const bool automation : {false, true})
        {
            for (const int count : {1000, 3000})
            {
                MeasureInChild(count, automation, ownLines, model);
            }
        }
    }
    return 0;
}
