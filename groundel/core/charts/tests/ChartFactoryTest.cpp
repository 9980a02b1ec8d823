// The chart factory against the output items: a chart object for every chart row, of that
// row's code and window title, and none for any other code.

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/outputs/OutputItems.h"

#include <gtest/gtest.h>

using namespace Groundel;

TEST(ChartFactory, AChartForEveryChartRowAndNoOther)
{
    std::vector<int> chartRows;
    for (const SOutputItem& row : OutputItems())
    {
        const bool chartRow = row.view == EOutputView::kChart;
        const auto chart = Charts::CreateChart(row.code);
        ASSERT_EQ(chart != nullptr, chartRow) << row.code;
        if (chartRow)
        {
            chartRows.push_back(row.code);
            EXPECT_EQ(chart->Code(), row.code);
            EXPECT_EQ(chart->ViewTitle(), row.chartTitle) << row.code;
            EXPECT_EQ(Charts::ChartViewClass(row.code), row.viewClass) << row.code;
        }
    }
    // No maker is left without its row.
    EXPECT_EQ(Charts::ChartFactoryCodes(), chartRows);
    for (int code : {0, 100, 101, 106, 125, 145, 150})
    {
        EXPECT_EQ(Charts::CreateChart(code), nullptr) << code;
    }
}
