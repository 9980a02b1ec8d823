#pragma once

// The result charts' windows: one view class per chart kind, each showing a chart object of
// groundel/charts/core in the program's drop-list frame. The view passes the frame's
// questions to the chart, follows the document's hints and opens help on F1.

#include "groundel/charts/core/ResultsChart.h"
#include "pellar/gui/frames/ViewMultiDroplist.h"
#include "tvwin/ViewRegistry.h"
#include "vistane/gui/StageView.h"

#include <functional>
#include <memory>

class CFrameMultiDroplist;
class wxAuiMDIParentFrame;

namespace Tarvex
{
class CModelDoc;
}

class CViewGroundelResultsChart : public CViewMultiDroplistChart,
                                  public CStageView,
                                  public Tarvex::TvWin::ITarvexView
{
public:
    explicit CViewGroundelResultsChart(int code);
    ~CViewGroundelResultsChart() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnInitialUpdate() override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    // Pellar::IDroplistView
    void GetDroplistTitles(std::vector<Pellar::SButtonSetSettings>& titles) override;
    void GetDroplistSelections(std::vector<int>& selections) override;
    bool GetDroplistContents(std::vector<int>& selections, Pellar::DroplistContents& contents) override;
    void OnToolbarButtonDots(int) override {}

    // The chart operations, for the window and for window-less use (SetDoc first).
    void SetUpChart(const Groundel::Charts::ChartSelection& selection);
    void UpdateFromDocument(bool setUpAxes);
    bool MeetsExportFilter(const Groundel::Charts::ChartExportFilter& filter);
    // The chart's document: the one given with SetDoc, else the view's own.
    Groundel::Charts::IChartDocument* GetGroundelDoc() const;
    Groundel::Charts::CResultsChart& Chart() { return *m_chart; }

    // F1 over the chart.
    void OnHelp();
    static constexpr int kHelpTopic = 188;
    // What F1 calls with the topic; by default the help page of the topic in the browser.
    static std::function<void(int)>& HelpOpener();

    // The frame a chart window opens in; the program makes its own drop-list frame.
    using FrameFactory =
        std::function<CFrameMultiDroplist*(wxDocument*, wxView*, wxAuiMDIParentFrame*, const wxString&)>;
    static FrameFactory& ChartFrameFactory();

    // ITarvexView
    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;

private:
    // Gives the chart the document before each of its operations.
    Groundel::Charts::CResultsChart& Attached();

    std::unique_ptr<Groundel::Charts::CResultsChart> m_chart;

    wxDECLARE_ABSTRACT_CLASS(CViewGroundelResultsChart);
};

// Opens the chart of an output code for the document, starting at `stage` on the first entity
// (what the output explorer, with stage 0, and the plan view's chart pick do); false when the
// code has no chart in this build or the document is not a chart document.
bool OpenChartView(Tarvex::CModelDoc& doc, int code, int stage);

#define GROUNDEL_CHART_VIEW(ClassName, code)                                                                        \
    class ClassName : public CViewGroundelResultsChart                                                              \
    {                                                                                                               \
    public:                                                                                                         \
        ClassName() : CViewGroundelResultsChart(code) {}                                                            \
                                                                                                                    \
    private:                                                                                                        \
        wxDECLARE_DYNAMIC_CLASS(ClassName);                                                                         \
    };

GROUNDEL_CHART_VIEW(CViewDisplacementLineDisplacementChart, 103)
GROUNDEL_CHART_VIEW(CViewDisplacementPolylineDisplacementChart, 104)
GROUNDEL_CHART_VIEW(CViewDisplacementAnyLocationAllStagesChart, 105)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityDisplacementChart, 116)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityRotationChart, 117)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityPulloutChart, 118)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityStrainAxialChart, 119)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityStrainFlexuralChart, 120)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityStrainCombinedChart, 121)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityStrainAllChart, 122)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityRadiusOfCurvatureChart, 123)
GROUNDEL_CHART_VIEW(CViewSpecificUtilityCurvatureChart, 124)
