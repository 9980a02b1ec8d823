// Saving and opening a model whose one displacement grid holds results at 5 stage indices, in
// the binary and the JSON form, for grids of 2.5e5 and 1e6 points: BM_Write and BM_Read make
// and read the file's bytes in memory, BM_Save and BM_Open go through the disk. Saving and opening must be
// linear in the number of results: "results/s" stays level from the smaller grid to the larger.
// "file_bytes" is the size of the saved file. The saves are real ones (written beside the
// target, synced, renamed), into a private temporary folder.
// BM_Read and BM_Open give the file's bytes read per second ("bytes/s"); BM_Save gives the most
// memory the save took beyond what the process held before it ("peak_MiB") and, for the JSON
// form, that peak over the largest module's bytes in the file ("peak/module").
// The JSON figures:  scripts/bench --benchmark_filter='json:1'

#include "bench_files.h"
#include "bench_peak.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvutil/units/Unit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <algorithm>
#include <vector>

namespace
{

constexpr int kStageIndices = 5;

struct SDocument
{
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    Groundel::ModelFile::SModel Model() { return {data, history, units}; }
};

// A square grid of about `points` points with results at every point of every stage index,
// as an analysis leaves them: every value different, the labels of the grid.
std::unique_ptr<SDocument> AnalysedGrid(int points)
{
    using Tarvex::Data::GeoDispResult;
    auto doc = std::make_unique<SDocument>();
    const int side = static_cast<int>(std::lround(std::sqrt(points)));
    Tarvex::Data::CDisplacementGrid grid("Grid 1");
    grid.SetStart({0, 0, 100});
    grid.SetEnd({999, 0, 100});
    grid.SetIntervalsAlongLine(side - 1);
    grid.SetIntervalsAlongExtrusion(side - 1);
    grid.SetExtrusionDistance(999);
    grid.ResizeResults(kStageIndices);
    GeoDispResult labels;
    labels.SetName("Grid 1");
    labels.SetPointType(GeoDispResult::GridPointType);
    labels.SetPointGroup(1);
    for (int s = 0; s < kStageIndices; ++s)
    {
        for (int i = 0; i < side; ++i)
        {
            GeoDispResult* row = grid.ResultRow(s, i, side);
            for (int j = 0; j < side; ++j)
            {
                GeoDispResult r = labels;
                r.SetPoint(grid.GetLocation(i, j));
                const double k = 1e-6 * (1 + s) * (i * side + j + 1);
                r.SetDisplacement({k, -0.5 * k, -2 * k});
                r.SetMajorPrincipalStrain(1e-4 * k);
                r.SetMinorPrincipalStrain(-3e-5 * k);
                r.SetPrincipalStrainAngle(0.001 * j);
                row[j] = r;
            }
        }
    }
    doc->data.SetDisplacementGrid(1, grid);
    return doc;
}

std::filesystem::path PathOf(int form, int points)
{
    return BenchFolder() / ("grid-" + std::to_string(points) + (form == 0 ? ".gnd" : ".json"));
}

SDocument& Model(int points)
{
    static std::map<int, std::unique_ptr<SDocument>> models;
    auto& model = models[points];
    if (!model)
        model = AnalysedGrid(points);
    return *model;
}

void Report(benchmark::State& state, const std::filesystem::path& path, const SDocument& doc)
{
    const double results =
        static_cast<double>(doc.data.GetDisplacementGrid(1).NumDisplacementLocations()) * kStageIndices;
    state.counters["results"] = results;
    state.counters["results/s"] = benchmark::Counter(results, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] =
        benchmark::Counter(static_cast<double>(std::filesystem::file_size(path)),
                           benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// The bytes of the largest module of a JSON file: each module is a member of the top object,
// the only lines that start with one tab and a quote.
double LargestJsonModule(const std::filesystem::path& path)
{
    const auto file = Tarvex::FileIO::CFile::Load(path);
    const std::string_view text(reinterpret_cast<const char*>(file->Data().data()), file->Data().size());
    std::size_t largest = 0;
    std::size_t start = text.find("\n\t\"");
    while (start != std::string_view::npos)
    {
        const std::size_t next = text.find("\n\t\"", start + 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        largest = std::max(largest, end - start);
        start = next;
    }
    return static_cast<double>(largest);
}

void BM_Save(benchmark::State& state)
{
    const int form = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    SDocument& doc = Model(points);
    const std::filesystem::path path = PathOf(form, points);
    double peak = 0;
    for (auto _ : state)
    {
        std::vector<std::string> messages;
        state.PauseTiming();
        ResetPeak();
        const double before = StatusMiB("VmRSS:");
        state.ResumeTiming();
        if (!Groundel::ModelFile::Save(path, doc.Model(), messages))
            state.SkipWithError("the save failed");
        state.PauseTiming();
        peak = std::max(peak, StatusMiB("VmHWM:") - before);
        state.ResumeTiming();
    }
    Report(state, path, doc);
    state.counters["peak_MiB"] = peak;
    if (form == 1)
        state.counters["peak/module"] = peak * 1024 * 1024 / LargestJsonModule(path);
}

void BM_Open(benchmark::State& state)
{
    const int form = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    SDocument& doc = Model(points);
    const std::filesystem::path path = PathOf(form, points);
    std::vector<std::string> messages;
    if (!Groundel::ModelFile::Save(path, doc.Model(), messages))
        state.SkipWithError("the save failed");
    for (auto _ : state)
    {
        auto read = std::make_unique<SDocument>();
        if (!Groundel::ModelFile::Open(path, read->Model(), messages) ||
            read->data.GetDisplacementGrid(1).NumResults(kStageIndices - 1) !=
                doc.data.GetDisplacementGrid(1).NumResults(kStageIndices - 1))
            state.SkipWithError("the open failed");
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
    Report(state, path, doc);
    state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(std::filesystem::file_size(path)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
}

// The same without the disk: the file's bytes made in memory and read from memory, which is
// the part of saving and opening that grows with the results.
std::vector<std::uint8_t> Encode(int form, SDocument& doc)
{
    Tarvex::FileIO::CFile memory;
    Groundel::ModelFile::Reports messages;
    Groundel::ModelFile::Encode(memory, form == 0 ? "memory.gnd" : "memory.json", doc.Model(), messages);
    return memory.Detach();
}

void BM_Write(benchmark::State& state)
{
    const int form = static_cast<int>(state.range(0));
    SDocument& doc = Model(static_cast<int>(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = Encode(form, doc).size();
    const double results = 1.0 * doc.data.GetDisplacementGrid(1).NumDisplacementLocations() * kStageIndices;
    state.counters["results/s"] = benchmark::Counter(results, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = benchmark::Counter(
        static_cast<double>(bytes), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

void BM_Read(benchmark::State& state)
{
    const int form = static_cast<int>(state.range(0));
    SDocument& doc = Model(static_cast<int>(state.range(1)));
    const std::vector<std::uint8_t> bytes = Encode(form, doc);
    for (auto _ : state)
    {
        state.PauseTiming();
        Tarvex::FileIO::CFile memory(bytes);
        auto read = std::make_unique<SDocument>();
        state.ResumeTiming();
        std::unique_ptr<Tarvex::FileIO::CDataFile> file;
        if (form == 0)
            file = std::make_unique<Tarvex::FileIO::CDataFile>(&memory);
        else
            file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(&memory, nullptr);
        std::vector<std::string> messages;
        if (!Groundel::ModelFile::Open(*file, read->Model(), messages))
            state.SkipWithError("the open failed");
        state.PauseTiming();
        file.reset();
        read.reset();
        state.ResumeTiming();
    }
    const double results = 1.0 * doc.data.GetDisplacementGrid(1).NumDisplacementLocations() * kStageIndices;
    state.counters["results/s"] = benchmark::Counter(results, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes/s"] =
        benchmark::Counter(static_cast<double>(bytes.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"json", "points"});
    for (int form : {0, 1})
        for (int points : {250000, 1000000})
            b->Args({form, points});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Write)->Apply(Arguments);
BENCHMARK(BM_Read)->Apply(Arguments);
BENCHMARK(BM_Save)->Apply(Arguments);
BENCHMARK(BM_Open)->Apply(Arguments);

} // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv);
}
