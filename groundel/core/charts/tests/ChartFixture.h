#pragma once

// A chart document around a small model, with the user's units; results are set directly.

#include "groundel/core/charts/ResultsChart.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

namespace ChartTest
{

class CChartDocument : public Groundel::Charts::IChartDocument
{
public:
    GroundelData model;
    Tarvex::Data::CUnit units;
    Groundel::Charts::PendingChartSelection pending;

    const GroundelData& ChartModel() const override { return model; }
    const Tarvex::Data::CUnit& ChartUnits() const override { return units; }
    Groundel::Charts::PendingChartSelection& PendingChart() override { return pending; }

    void Use(int dimension, const std::string& unit)
    {
        ASSERT_TRUE(units.SetCurSel(dimension, units.FindUnit(dimension, unit))) << unit;
    }
    void AddStages(int count) { model.InsertStage(model.NumStages(false, false) + 1, count); }
};

inline Tarvex::Data::GeoDispResult Movement(double dx, double dy, double dz)
{
    Tarvex::Data::GeoDispResult r;
    r.SetDisplacement({dx, dy, dz});
    return r;
}

// The points of a slot as (x, y) pairs; empty for an empty slot.
inline std::vector<std::pair<double, double>> Points(const Tarvex::Data::CGraphData& graph, int slot)
{
    std::vector<std::pair<double, double>> out;
    if (const auto* curve = graph.Curve(slot))
    {
        for (const auto& p : curve->Points())
        {
            out.emplace_back(p.x, p.y);
        }
    }
    return out;
}

} // namespace ChartTest
