// Models of 1000 and 3000 specific buildings or specific utilities, each record on its own
// displacement line (buildings) or displacement polyline of four vertices (utilities), analysed
// once under a tunnel so every record holds its movement and damage results, as a user's
// model does after an analysis.
//
// BM_Build makes the model through the model's setters (the lines, polylines and records, no
// analysis); BM_Save and BM_Open save it and open it again in the binary form (json = 0) and
// the JSON form (json = 1); utilities = 2 is the report benchmark's model of 3000 utilities.
// Every row must grow linearly with the records: "records/s" stays
// level from 1000 to 3000 (3000 records may cost at most 3.5 times 1000). "file_bytes" is the
// size of the saved file. The saves are real ones into a private temporary folder. Freed memory
// is kept by the process (see main), except what the open hands back itself.
//
// Memory, as megabytes over what the process held before the step: BM_Save's "peak_MiB" and
// "peak/file" (the peak over the file's size); BM_Open's "peak_MiB", "peak/file", "bytes/s"
// and "kept_MiB", what the process still holds after the open beyond what it holds once every
// free page goes back to the system (malloc_trim): memory the open freed but kept; "model_MiB"
// is what the model read holds once those pages went back.
//   bench_records --benchmark_filter='BM_(Save|Open)/utilities:1/json:1/records:3000'

#include "bench_files.h"
#include "bench_peak.h"
#include "bench_tunnels.h"
#include "groundel/testsupport/LargeReportModel.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvutil/units/Unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

enum EKind
{
    BUILDINGS = 0,
    UTILITIES = 1,
    // The report benchmark's model (LargeReportModel), each utility on a displacement line of
    // its own: the size of file a large model of utilities makes.
    REPORT_UTILITIES = 2
};

struct SDocument
{
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    Groundel::ModelFile::SModel Model() { return {data, history, units}; }
};

// Record k (from 1) lies across the tunnel 2 m after record k - 1, 40 m long.
double Along(int k) { return 2.0 * k; }

void AddBuilding(GroundelData& model, int k)
{
    Tarvex::Data::CDisplacementLine line;
    line.SetStart({Along(k), -20.0, 0.0});
    line.SetEnd({Along(k) + 1.0, 20.0, 0.0});
    line.SetIntervalsAlongLine(8);
    model.SetDisplacementLine(k, line);

    CSpecificBuilding building;
    building.SetName("Building " + std::to_string(k));
    building.SetLine(k);
    building.SetLineStart(0.0);
    building.SetLineEnd(40.0);
    building.SetHeight(6.0 + k % 5);
    CBuildingDamageProperties properties = building.GetBuildingDamageProperties();
    properties.SetVerticalOffsets({0.0, 1.5});
    building.SetBuildingDamageProperties(properties);
    model.SetSpecificBuilding(k, building);
}

void AddUtility(GroundelData& model, int k)
{
    Tarvex::Data::CPolylinePlus polyline;
    polyline.SetPoints({{Along(k), -20.0, -1.0},
                        {Along(k) + 0.5, -5.0, -1.0},
                        {Along(k), 5.0, -1.5},
                        {Along(k) + 0.5, 20.0, -1.5}});
    model.SetPolyline(k, polyline);
    Tarvex::Data::CDisplacementPolyline displacement;
    displacement.SetPolyline(k);
    displacement.SetIntervalsAlongLine(12);
    model.SetDisplacementPolyline(k, displacement);

    CSpecificUtility utility("Utility " + std::to_string(k));
    utility.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_POLYLINE);
    utility.SetDisplacementPolyline(k);
    utility.SetLineStart(0.0);
    utility.SetLineEnd(40.0);
    utility.SetUtilityType(k % 2 == 0 ? CUtility::CONTINUOUS : CUtility::JOINTED);
    utility.SetDimension(1 + k % std::max(1, model.NumUtilityDimensions()));
    utility.SetCriteria(1 + k % std::max(1, model.NumAcceptanceCriteria()));
    model.SetSpecificUtility(k, utility);
}

void Fill(GroundelData& model, EKind kind, int count)
{
    // One tunnel 20 m deep under the middle of the rows, passing under all of them.
    model.SetTunnel(1, BenchTunnel(-50.0, Along(count) + 50.0, 0.0, 20.0));
    for (int k = 1; k <= count; ++k)
    {
        if (kind == BUILDINGS)
            AddBuilding(model, k);
        else
            AddUtility(model, k);
    }
}

std::unique_ptr<SDocument> Analysed(EKind kind, int count)
{
    auto doc = std::make_unique<SDocument>();
    if (kind == REPORT_UTILITIES)
    {
        doc->data = Groundel::Report::Testing::LargeReportModel(count, false, true);
        doc->data.ResizeResultsAndSetupTransects();
    }
    else
        Fill(doc->data, kind, count);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&doc->data, &preferences, nullptr, {});
    if (!solver.Solve() || !doc->data.ResultsExist(-1))
        std::abort();
    return doc;
}

SDocument& Model(EKind kind, int count)
{
    static std::map<std::pair<int, int>, std::unique_ptr<SDocument>> models;
    auto& model = models[{kind, count}];
    if (!model)
        model = Analysed(kind, count);
    return *model;
}

int Records(const GroundelData& data, EKind kind)
{
    return kind == BUILDINGS ? data.NumSpecificBuildings() : data.NumSpecificUtilities();
}

std::filesystem::path PathOf(EKind kind, int form, int count)
{
    return BenchFolder() / ((kind == BUILDINGS ? "buildings-" : kind == UTILITIES ? "utilities-" : "report-") + std::to_string(count) +
                       (form == 0 ? ".gnd" : ".json"));
}

void Report(benchmark::State& state, int records, const std::filesystem::path* path)
{
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
    if (path)
        state.counters["file_bytes"] =
            benchmark::Counter(static_cast<double>(std::filesystem::file_size(*path)),
                               benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

void BM_Build(benchmark::State& state)
{
    const auto kind = static_cast<EKind>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    for (auto _ : state)
    {
        auto doc = std::make_unique<SDocument>();
        Fill(doc->data, kind, count);
        benchmark::DoNotOptimize(doc->data.NumSpecificUtilities());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, count, nullptr);
}

void BM_Save(benchmark::State& state)
{
    const auto kind = static_cast<EKind>(state.range(0));
    const int form = static_cast<int>(state.range(1));
    const int count = static_cast<int>(state.range(2));
    SDocument& doc = Model(kind, count);
    const std::filesystem::path path = PathOf(kind, form, count);
    double peak = 0;
    for (auto _ : state)
    {
        std::vector<std::string> messages;
        state.PauseTiming();
        malloc_trim(0);
        ResetPeak();
        const double before = StatusMiB("VmRSS:");
        state.ResumeTiming();
        if (!Groundel::ModelFile::Save(path, doc.Model(), messages))
            state.SkipWithError("the save failed");
        state.PauseTiming();
        peak = std::max(peak, StatusMiB("VmHWM:") - before);
        state.ResumeTiming();
    }
    Report(state, count, &path);
    state.counters["peak_MiB"] = peak;
    state.counters["peak/file"] = peak * 1024 * 1024 / static_cast<double>(std::filesystem::file_size(path));
}

void BM_Open(benchmark::State& state)
{
    const auto kind = static_cast<EKind>(state.range(0));
    const int form = static_cast<int>(state.range(1));
    const int count = static_cast<int>(state.range(2));
    SDocument& doc = Model(kind, count);
    const std::filesystem::path path = PathOf(kind, form, count);
    std::vector<std::string> messages;
    if (!Groundel::ModelFile::Save(path, doc.Model(), messages))
        state.SkipWithError("the save failed");
    double peak = 0;
    double kept = 0;
    double model = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        malloc_trim(0);
        ResetPeak();
        const double before = StatusMiB("VmRSS:");
        state.ResumeTiming();
        auto read = std::make_unique<SDocument>();
        if (!Groundel::ModelFile::Open(path, read->Model(), messages) ||
            Records(read->data, kind) != count || !read->data.ResultsExist(-1))
            state.SkipWithError("the open failed");
        state.PauseTiming();
        peak = std::max(peak, StatusMiB("VmHWM:") - before);
        const double after = StatusMiB("VmRSS:");
        malloc_trim(0);
        const double trimmed = StatusMiB("VmRSS:");
        kept = std::max(kept, after - trimmed);
        model = std::max(model, trimmed - before);
        read.reset();
        state.ResumeTiming();
    }
    Report(state, count, &path);
    const auto bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["peak_MiB"] = peak;
    state.counters["peak/file"] = peak * 1024 * 1024 / bytes;
    state.counters["kept_MiB"] = kept;
    state.counters["model_MiB"] = model;
    state.counters["bytes/s"] = benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
}

void BuildArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"utilities", "records"});
    for (int kind : {BUILDINGS, UTILITIES})
        for (int count : {1000, 3000})
            b->Args({kind, count});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void FileArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"utilities", "json", "records"});
    for (int kind : {BUILDINGS, UTILITIES})
        for (int form : {0, 1})
            for (int count : {1000, 3000})
                b->Args({kind, form, count});
    for (int form : {0, 1})
        b->Args({REPORT_UTILITIES, form, 3000});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Build)->Apply(BuildArguments);
BENCHMARK(BM_Save)->Apply(FileArguments);
BENCHMARK(BM_Open)->Apply(FileArguments);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process: otherwise the larger models hand their pages back to
    // the system after every iteration and fault them in again in the next, while the smaller
    // ones reuse theirs, and the rows would compare page faults rather than the work done.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return RunFileBenchmarks(argc, argv);
}
