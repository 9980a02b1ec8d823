#pragma once

// The result charts' windows: one view class per chart kind, each showing a chart object of
// groundel/core/charts in the program's drop-list frame. The view passes the frame's
// questions to the chart, follows the document's hints and opens help on F1.

#include "groundel/core/outputs/ChartViews.h"
#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/outputs/OutputItems.h"
#include "pellar/gui/frames/ViewMultiDroplist.h"
#include "tvwin/ViewRegistry.h"
#include "vistane/core/StageView.h"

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
    // A Segments list's "...": the chart fills the document's pending selection and the main
    // frame gets the segment-combination command, as from its own menu.
    void OnToolbarButtonDots(int list) override;

    // The chart operations, for the window and for window-less use (SetDoc first).
    void SetUpChart(const Groundel::Charts::ChartSelection& selection);
    void UpdateFromDocument(bool setUpAxes);
    bool MeetsExportFilter(const Groundel::Charts::ChartExportFilter& filter);
    // The chart's document: the one given with SetDoc, else the view's own.
    Groundel::Charts::IChartDocument* GetGroundelDoc() const;
    Groundel::Charts::CResultsChart& Chart() { return *m_chart; }

    // Where the "..." commands go: by default the program's main frame, as a menu command.
    static std::function<void(int)>& CommandSender();

    // F1 over the chart: the help topic of its output item.
    void OnHelp();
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

protected:
    // Fits what depends on the plotted range (segment markers) before every drawing, on the
    // canvas, the printer or a bitmap.
    void Draw2D(wxDC& dc, const wxSize& size) override;
    void OnCanvasCreated(wxWindow* canvas) override;

private:
    // Gives the chart the document before each of its operations.
    Groundel::Charts::CResultsChart& Attached();

    std::unique_ptr<Groundel::Charts::CResultsChart> m_chart;

    wxDECLARE_ABSTRACT_CLASS(CViewGroundelResultsChart);
};

// Opens the chart of an output code for the document, starting at `stage` on the first entity
// (what the output explorer, with stage 0, and the plan view's chart pick do); false when the
// code has no chart in this build or the document is not a chart document.
bool OpenChartView(Tarvex::CModelDoc& doc, int code, int stage, int entity = 0);

// Draws a chart without a view into a bitmap of that size (the exporters' way), with what it
// fits before drawing fitted to the bitmap's plot.
wxBitmap DrawChartOffScreen(Groundel::Charts::CResultsChart& chart, const wxSize& size);

#define GROUNDEL_CHART_VIEW(ClassName, code)                                                                        \
    class ClassName : public CViewGroundelResultsChart                                                              \
    {                                                                                                               \
    public:                                                                                                         \
        ClassName() : CViewGroundelResultsChart(code) {}                                                            \
                                                                                                                    \
    private:                                                                                                        \
        wxDECLARE_DYNAMIC_CLASS(ClassName);                                                                         \
    };

GROUNDEL_CHART_VIEWS(GROUNDEL_CHART_VIEW)
