// The CSV results export of a large analysed model: N specific utilities (or, with a second
// argument, N specific buildings) under twin tunnels on one displacement line, analysed here,
// then the damage sections written as the export writes them (every result kind that exists
// ticked, as the dialog starts) into the in-memory file the export then saves.
//
// Each size runs in a child process of its own, so that the peak memory of one size does not
// hide the next.
//
//   bench_csv_damage                 1000 and 3000 utilities, then 1000 and 3000 buildings, on
//                                    one line, then each asset on a line of its own
//   bench_csv_damage <n> [buildings] [own-lines]   one size; with own-lines every asset lies on
//                                    a displacement line of its own
#include "bench_asset_cases.h"
#include "bench_peak.h"
#include "groundel/core/export/CSVResultsExport.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/export/CSVTextFile.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/units/Unit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using Groundel::Report::Testing::LargeReportModel;
constexpr int kRounds = 5;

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
    Groundel::Export::SCSVExportData selection = Groundel::Export::InitialCSVSelection(model);
    // The damage sections only: the displacement rows are the same for both kinds of asset.
    selection.m_bDisplacements = false;
    const Groundel::Export::SExportColumnChoices columns;
    const Groundel::Export::SCSVFormats formats = Groundel::Export::CSVFormats(preferences);

    // The peak of the first write; the fastest of a few for the time, as the machine is shared.
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double peak = 0.0;
    std::unique_ptr<CCSVTextFile> kept;
    for (int round = 0; round < kRounds; ++round)
    {
        const double before = StatusMiB("VmRSS:");
        ResetPeak();
        const BenchClock::time_point start = BenchClock::now();
        const double cpu = ThreadSeconds();
        auto file = std::make_unique<CCSVTextFile>();
        Groundel::Export::WriteCSVResults(model, *file, units, units, selection, columns, formats);
        const double wall = Since(start);
        const double used = ThreadSeconds() - cpu;
        if (round == 0)
        {
            peak = StatusMiB("VmHWM:") - before;
            kept = std::move(file);
        }
        seconds = round == 0 ? wall : std::min(seconds, wall);
        cpuSeconds = round == 0 ? used : std::min(cpuSeconds, used);
    }
    const std::string& text = kept->GetText();

    const auto lines = std::count(text.begin(), text.end(), '\n');
    std::printf("%5d %-9s %-9s  %8td lines  %7.1f MB of text  write %7.3f s (cpu %.3f, best of %d)  "
                "peak +%6.1f MB\n",
                count, buildings ? "buildings" : "utilities", ownLines ? "own lines" : "one line", lines,
                text.size() / 1e6, seconds, cpuSeconds, kRounds, peak);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return GroundelBench::RunAssetCases(argc, argv, Measure);
}
