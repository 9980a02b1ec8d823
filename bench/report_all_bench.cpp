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
//   bench_report_all exports <folder>   no measurement: the All Results report of each example
//                                    model (analysed) and of 300 utilities and 300 buildings on
//                                    lines of their own, as markup and in every export format
//                                    (each written as the report is built), written into the
//                                    folder, to compare two builds' bytes
//
// Reported per size: the rows the report estimates, the markup's size, the seconds (wall and
// processor) and peak megabytes of the build, of the text export (markup -> .txt file) after
// it, and of the build written straight into the .txt file (its markup never held whole).
#include "bench_asset_cases.h"
#include "bench_peak.h"
#include "groundel/core/report/ResultsReport.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/format/TvtExport.h"
#include "tvdata/model/Settings.h"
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
#include <vector>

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
    const double markupBytes = static_cast<double>(report.Output().size());

    // The same report written straight to the file as it is built, its markup never held.
    report.TakeOutput();
    before = StatusMiB("VmRSS:");
    ResetPeak();
    start = BenchClock::now();
    cpu = ThreadSeconds();
    const Tarvex::STvtExportResult streamed = Tarvex::ExportTvtFileFrom(
        [&](Tarvex::ITvtMarkupSink& sink) { return report.BuildOutput(sink); }, file, "Text Output - Results");
    const double streamSeconds = Since(start);
    const double streamCpu = ThreadSeconds() - cpu;
    const double streamPeak = StatusMiB("VmHWM:") - before;
    const auto streamedBytes = std::filesystem::file_size(file, error);
    std::filesystem::remove(file, error);

    std::printf("%5d %-9s %-9s rows %8d  markup %7.1f MB  build %7.2f s (cpu %.2f) peak +%7.1f MB  "
                "text export %7.2f s (cpu %.2f) peak +%7.1f MB (%.1f MB of text%s)  "
                "built into the file %7.2f s (cpu %.2f, %.2f times the build) peak +%7.1f MB%s\n",
                count, buildings ? "buildings" : "utilities", ownLines ? "own lines" : "one line", rows,
                markupBytes / 1e6, buildSeconds, buildCpu, buildPeak, exportSeconds, exportCpu, exportPeak,
                textBytes / 1e6, exported.ok ? "" : ", FAILED", streamSeconds, streamCpu,
                streamSeconds / buildSeconds, streamPeak,
                streamed.ok && streamedBytes == textBytes ? "" : ", FAILED OR DIFFERENT");
    std::fflush(stdout);
}

// The report of an analysed model in every form, named after `name`, in `folder`.
bool WriteReports(GroundelData& model, const std::filesystem::path& folder, const std::string& name)
{
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    model.ResizeResultsAndSetupTransects();
    if (!Tarvex::GroundelSolver(&model, &preferences, nullptr, {}).Solve())
        return false;
    Tarvex::Data::CUnit units;
    Tarvex::GeoGlobal::SetGeoUnitDefaults(units);
    const Groundel::Report::SReportSource source{&model, &units, nullptr, nullptr, "/models/" + name + ".gnd"};
    Groundel::Report::CResultsReport report(source);
    report.InitialiseSelection(true, true, -1, -1);
    report.m_iItemCode = Groundel::Report::kAllResults;
    report.m_bUseAltBackColour = true;
    report.BuildOutput();
    std::ofstream(folder / (name + ".markup"), std::ios::binary) << report.Output();
    report.TakeOutput();
    // Each format as the report is built, its markup never held (the way a report is written).
    bool ok = true;
    for (const char* extension : {".txt", ".csv", ".html", ".rtf"})
        ok = Tarvex::ExportTvtFileFrom([&](Tarvex::ITvtMarkupSink& sink) { return report.BuildOutput(sink); },
                                       folder / (name + extension), "Text Output - Results")
                 .ok &&
             ok;
    return ok;
}

int WriteExports(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    int failed = 0;
    for (const char* example : {"station-box", "twin-tunnels"})
    {
        GroundelData model;
        Tarvex::Data::CHistory history;
        Tarvex::Data::CUnit units;
        std::vector<std::string> messages;
        const std::filesystem::path path = std::filesystem::path(GROUNDEL_EXAMPLES) / (std::string(example) + ".gnd");
        if (!Groundel::ModelFile::Open(path, {model, history, units}, messages) || !WriteReports(model, folder, example))
            ++failed;
    }
    for (const bool buildings : {false, true})
    {
        GroundelData model = LargeReportModel(300, buildings, true);
        if (!WriteReports(model, folder, buildings ? "buildings-300" : "utilities-300"))
            ++failed;
    }
    std::printf("%s\n", failed == 0 ? "written" : "FAILED");
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "exports") == 0)
        return WriteExports(argv[2]);
    return GroundelBench::RunAssetCases(argc, argv, Measure);
}
