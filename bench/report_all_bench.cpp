// The "All Results" text report of a large model: twin tunnels in two stages under N specific
// utilities (and, with a second argument, N specific buildings) on one displacement line,
// analysed here, then the report built through the same entry the window and the automation
// export use (CResultsReport::BuildOutput), and the text export of it.
//
// Each size runs in a child process of its own, so that the peak memory of one size does not
// hide the next: the peak resident memory is reset (/proc/self/clear_refs) before each step
// and read after it (VmHWM), as megabytes added over what the process held before the step.
//
//   bench_report_all                 1000 and 3000 utilities, then 1000 and 3000 buildings, on
//                                    one line, then each asset on a line of its own
//   bench_report_all <n> [buildings] [own-lines]   one size; with own-lines every asset lies on
//                                    a displacement line of its own (as many displacement
//                                    records as assets)
//
// Reported per size: the rows the report estimates, the markup's size, the seconds (wall and
// processor) and peak megabytes of the build, and of the text export (markup -> .txt file)
// after it.
#include "bench_asset_cases.h"
#include "bench_peak.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/format/TvtExport.h"
#include "tvutil/units/Unit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using Groundel::Report::Testing::LargeReportModel;

// One size, in this process: model, analysis, then the measured steps.
void Measure(int count, bool buildings, bool ownLines)
{
    GroundelData model = LargeReportModel(count, buildings, ownLines);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    model.ResizeResultsAndSetupTransects();
    if (!Tarvex::GroundelSolver(&model, &preferences, nullptr, {}).Solve())
    {
        std::printf("%d %s: the analysis failed\n", count, buildings ? "buildings" : "utilities");
        return;
    }
    Tarvex::Data::CUnit units;
    Tarvex::GeoGlobal::SetGeoUnitDefaults(units);
    const Groundel::Report::SReportSource source{&model, &units, nullptr, nullptr, "/models/bench.gnd"};

    Groundel::Report::CResultsReport report(source);
    report.InitialiseSelection(true, true, -1, -1); // all stages, all elements, fully populated
    report.m_iItemCode = Groundel::Report::kAllResults;
    report.m_bUseAltBackColour = true;
    const int rows = report.CountRows();

    double before = StatusMiB("VmRSS:");
    ResetPeak();
    BenchClock::time_point start = BenchClock::now();
    double cpu = ThreadSeconds();
    report.BuildOutput();
    const double buildSeconds = Since(start);
    const double buildCpu = ThreadSeconds() - cpu;
    const double buildPeak = StatusMiB("VmHWM:") - before;

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-report-" + std::to_string(getpid()) + ".txt");
    before = StatusMiB("VmRSS:");
    ResetPeak();
    start = BenchClock::now();
    cpu = ThreadSeconds();
    const Tarvex::STvtExportResult exported = Tarvex::ExportTvtFile(report.Output(), file, "Text Output - Results");
    const double exportSeconds = Since(start);
    const double exportCpu = ThreadSeconds() - cpu;
    const double exportPeak = StatusMiB("VmHWM:") - before;
    std::error_code error;
    const auto textBytes = std::filesystem::file_size(file, error);
    std::filesystem::remove(file, error);

    std::printf("%5d %-9s %-9s rows %8d  markup %7.1f MB  build %7.2f s (cpu %.2f) peak +%7.1f MB  "
                "text export %7.2f s (cpu %.2f) peak +%7.1f MB (%.1f MB of text%s)\n",
                count, buildings ? "buildings" : "utilities", ownLines ? "own lines" : "one line", rows, report.Output().size() / 1e6, buildSeconds,
                buildCpu, buildPeak, exportSeconds, exportCpu, exportPeak, textBytes / 1e6,
                exported.ok ? "" : ", FAILED");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return GroundelBench::RunAssetCases(argc, argv, Measure);
}
