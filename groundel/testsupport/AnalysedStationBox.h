/*
 * Solves a sample model in the constructor and serves it to charts through the chart document
 * interface. Model, units and pending selection are handed out by reference, so the object must
 * outlive its readers.
 */
#pragma once

// The station-box sample, analysed, as the document a chart reads.

#include "examples/ExampleModels.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"

namespace ExportTest
{

class CAnalysedStationBox : public Groundel::Charts::IChartDocument
{
public:
    CAnalysedStationBox() : example(Groundel::Examples::StationBox())
    {
        example.data.ResizeResultsAndSetupTransects();
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&example.data, &preferences, nullptr, {});
        // A failed run does not throw, so a test has to check `solved` before reading results.
        solved = solver.Solve();
    }
    const GroundelData& ChartModel() const override { return example.data; }
    const Tarvex::Data::CUnit& ChartUnits() const override { return example.units; }
    Groundel::Charts::PendingChartSelection& PendingChart() override { return pending; }

    Groundel::Examples::SExample example;
    Groundel::Charts::PendingChartSelection pending;
    bool solved = false;
};

} // namespace ExportTest
