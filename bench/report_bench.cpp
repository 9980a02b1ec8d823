// A 20 000-row results table: writing it with the report's row helpers, reading the markup
// back into the document model, and each export of it.

#include "groundel/core/report/ResultsReport.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/format/TvtExport.h"

#include <benchmark/benchmark.h>

namespace
{
// Times three operations on one fixed table. BM_WriteRows writes the table afresh in each
// iteration, while BM_Parse and BM_Export work on the text from Markup(), which the same
// WriteTable() makes a single time. The reports share the default-constructed model of Model(), so
// the cell values come from the loop counters and not from an analysis.
constexpr int kStages = 20;
constexpr int kElements = 100;
constexpr int kRowsPerElement = 10; // 20 x 100 x 10 = 20 000 rows

class CBenchReport : public Groundel::Report::CResultsReport
{
public:
    using CResultsReport::CResultsReport;
    void WriteTable()
    {
        // Called repeatedly on one report, so without this each iteration would append another 20
        // 000 rows to the last.
        m_output.clear();
        Tarvex::CTvtFormat::StartTable(m_output, {3, 12, 4, 20, 10, 10, 10});
        int row = 0;
        for (int stage = 0; stage < kStages; ++stage)
        {
            // Raised once ahead of the stage's 1000 rows, as m_bNewElement is ahead of each
            // element's 10.
            m_bNewStage = true;
            for (int element = 1; element <= kElements; ++element)
            {
                m_bNewElement = true;
                for (int k = 0; k < kRowsPerElement; ++k)
                {
                    AddStageAndElementCells(stage, element, row, "Building <" + std::to_string(element) + ">", false,
                                            "");
                    // Stage 3, element 4, k = 2 gives 0.002, -1 and 37.5: small, negative and
                    // larger values, varying by row, element and stage.
                    for (double v : {0.001 * k, -0.25 * element, 12.5 * stage})
                    {
                        Tarvex::CTvtFormat::AddTableData(m_output, FormatValue(v, 0, m_engineeringFormat), 0x200000);
                    }
                    EndRow();
                }
            }
        }
        Tarvex::CTvtFormat::EndTable(m_output);
    }
};

GroundelData& Model()
{
    // Static, because reports keep being built on its address.
    static GroundelData data;
    return data;
}

const std::string& Markup()
{
    static const std::string markup = []
    {
        CBenchReport report({&Model(), nullptr, nullptr, nullptr, {}});
        report.m_bUseAltBackColour = true;
        report.WriteTable();
        return report.Output();
    }();
    return markup;
}

void BM_WriteRows(benchmark::State& state)
{
    CBenchReport report({&Model(), nullptr, nullptr, nullptr, {}});
    report.m_bUseAltBackColour = true;
    for (auto _ : state)
    {
        report.WriteTable();
        benchmark::DoNotOptimize(report.Output().size());
    }
    // Iterations times 20 000, so the reported rate is rows per second.
    state.SetItemsProcessed(state.iterations() * kStages * kElements * kRowsPerElement);
}

void BM_Parse(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Tarvex::CTvtFormat::Parse(Markup()).blocks.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Markup().size()));
}

void BM_Export(benchmark::State& state)
{
    const auto format = static_cast<Tarvex::ETvtExportFormat>(state.range(0));
    // Parsed before the loop, so the timing covers the export alone.
    const Tarvex::STvtDocument doc = Tarvex::CTvtFormat::Parse(Markup());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Tarvex::ExportTvt(doc, format).size());
    }
}
} // namespace

BENCHMARK(BM_WriteRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
// The format travels as an integer argument, which BM_Export casts back; each Arg is a separate
// run.
BENCHMARK(BM_Export)
    ->Arg(static_cast<int>(Tarvex::ETvtExportFormat::Text))
    ->Arg(static_cast<int>(Tarvex::ETvtExportFormat::Csv))
    ->Arg(static_cast<int>(Tarvex::ETvtExportFormat::Html))
    ->Arg(static_cast<int>(Tarvex::ETvtExportFormat::Rtf))
    ->Unit(benchmark::kMillisecond);
