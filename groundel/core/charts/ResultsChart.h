#pragma once

// The result charts without a window: what one chart shows (ChartSelection), what the bulk
// export leaves out (ChartExportFilter), the document seam, and CResultsChart, the base of
// every chart kind. A chart owns its graph model; it builds its drop lists, corrects the
// choices, and fills the graph for a selection, with or without a view around it.

#include "groundel/core/outputs/OutputItems.h"
#include "tvdata/graph/GraphData.h"
#include "tvwin/core/graph/GraphLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Charts
{

struct ChartSelection
{
    int iStage = -1;
    int iEntity = -1;
    int iTransect = -1;
    int iOffset = -1;
    int iLH = -1;
    bool bCombined = false;
    int iSegment = -1;
    bool bSetUpAxes = true;
    bool operator==(const ChartSelection&) const = default;
};

struct ChartExportFilter
{
    bool bIgnoreAllZero = false;
    bool bIgnoreUtilityRailBelow = false;
    bool bIgnoreBuildingBelow = false;
    int iCriterion = 0;      // 0 threshold, 1 limit
    int iDamageCategory = 1; // 1..4
};

// The document's selection that the next chart (or segment-combination dialog) starts from.
struct PendingChartSelection
{
    int iStage = 0;
    int iEntity = 0;
    int iTransect = 0;
    int iOffset = 0;
    int iLH = 0;
    int iSegment = 0;
    bool bCombined = false;
};

// What a chart needs of its document: the model, the user's units, the pending selection.
class IChartDocument
{
public:
    virtual ~IChartDocument() = default;
    virtual const GroundelData& ChartModel() const = 0;
    virtual const Tarvex::Data::CUnit& ChartUnits() const = 0;
    virtual PendingChartSelection& PendingChart() = 0;
};

struct SDroplistTitle
{
    std::string title;
    int width = 1; // relative
    bool plusMinus = true;
    bool dots = false;
};

using DroplistTexts = std::vector<std::vector<std::string>>;

// The colours the charts share.
namespace Colours
{
inline constexpr Tarvex::Data::Colour Red = Tarvex::Data::MakeColour(238, 0, 0);
inline constexpr Tarvex::Data::Colour Blue = Tarvex::Data::MakeColour(0, 0, 221);
inline constexpr Tarvex::Data::Colour DarkGreen = Tarvex::Data::MakeColour(0, 100, 0);
inline constexpr Tarvex::Data::Colour Orange = Tarvex::Data::MakeColour(255, 165, 0);
inline constexpr Tarvex::Data::Colour Purple = Tarvex::Data::MakeColour(128, 0, 128);
inline constexpr Tarvex::Data::Colour Cyan = Tarvex::Data::MakeColour(0, 255, 255);
inline constexpr Tarvex::Data::Colour Magenta = Tarvex::Data::MakeColour(255, 0, 255);
inline constexpr Tarvex::Data::Colour NearBlack = Tarvex::Data::MakeColour(17, 17, 17);
} // namespace Colours

// The text of a chart string by its number.
std::string ChartString(unsigned id);
// An index that is negative or not below `count` becomes 0.
int CorrectIndex(int index, int count);
// A curve named and styled by the charts' convention: line (1, n, colour, stipple, 3) and
// symbol (3, n, colour, stipple, 3, no symbol, size 20).
Tarvex::Data::CCurveData StyledCurve(const std::string& name, int n, Tarvex::Data::Colour colour, int stipple);
// The export rule of the displacement charts: true unless "All values zero" is set; then true
// when a point of the first `curves` slots has an ordinate of at least 1e-5 in magnitude (or
// is not a number).
bool NonZeroRule(const Tarvex::Data::CGraphData& graph, int curves, const ChartExportFilter& filter);
// Whether some point of the slot has |y| >= `level` (NaN counts); false for an empty slot.
bool AnyAbsoluteAtLeast(const Tarvex::Data::CGraphData& graph, int slot, double level);

class CResultsChart
{
public:
    // The chart of output item `code`, titled as its row says.
    explicit CResultsChart(int code);
    virtual ~CResultsChart();
    CResultsChart(const CResultsChart&) = delete;
    CResultsChart& operator=(const CResultsChart&) = delete;

    int Code() const { return m_code; }
    // The window-less document (the bulk export's); a view gives its own the same way.
    void SetDoc(IChartDocument* doc) { m_doc = doc; }
    IChartDocument* GetDoc() const { return m_doc; }

    const std::string& ViewTitle() const { return m_viewTitle; }
    const std::string& ChartTitle() const { return m_chartTitle; }
    Tarvex::Data::CGraphData& Graph() { return m_graph; }
    const Tarvex::Data::CGraphData& Graph() const { return m_graph; }
    Tarvex::Data::CGraphStyle& Style() { return m_style; }
    const Tarvex::Data::CGraphStyle& Style() const { return m_style; }
    const ChartSelection& Selection() const { return m_selection; }

    // ---- the drop-list protocol
    virtual void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const;
    virtual void GetDroplistSelections(std::vector<int>& selections) const;
    // Fills the lists, corrects the selections (stored in the chart's selection), sets the
    // chart up; false when there is no document.
    virtual bool GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents);

    // Shows the selection. Every index is first brought inside the model (an index that does
    // not exist becomes 0), so a selection left by another chart never reads a missing record.
    void SetUpChart(const ChartSelection& selection);
    // Copies the document's pending selection and sets the chart up with it.
    void UpdateFromDocument(bool setUpAxes);
    // A units change: the chart's own selection again, with the axes built afresh.
    void RebuildAxes();

    virtual bool MeetsExportFilter(const ChartExportFilter&) const { return true; }

    // The "..." button of a list (1-based): a chart whose list edits something in the model
    // copies its selection into the document's pending selection and returns the command the
    // main frame opens the editor with; 0 when the list has no such button.
    virtual int OnToolbarButtonDots(int /*list*/) { return 0; }
    // Called before every drawing, on screen or off it, with the zoomed vertical range if any:
    // what depends on the plotted range (segment markers) is fitted here.
    virtual void BeforeDrawing(const std::optional<Tarvex::Graph::SRange>& /*zoomY*/) {}

protected:
    const GroundelData* Model() const;
    const Tarvex::Data::CUnit& Units() const;
    double Factor(int dimension) const;
    // "[mm]": the unit of a dimension as the axis titles show it.
    std::string UnitLabel(int dimension, bool brackets = true) const;
    int NumStageIndices() const;
    std::string StageDescription() const;

    // The number of entities of the chart's kind in the model.
    virtual int NumEntities() const = 0;
    // The entity's list texts (list 2).
    virtual std::vector<std::string> EntityList() const = 0;
    virtual std::string EntityTitle() const = 0;
    // The entity's part of the subtitle.
    virtual std::string EntityDescription() const = 0;
    virtual void AxisTitles(std::string& abscissa, std::string& ordinate) const = 0;
    virtual int LegendWidth() const { return 65; }
    // Brings the selection's indices inside the model.
    virtual void CorrectSelection(ChartSelection& selection) const;
    // Titles, axes and style (the common steps 2 to 4).
    virtual void SetUpTexts();
    // The curves of the (corrected) selection; every slot is empty when it is called.
    virtual void BuildCurves() = 0;

    // Sizes the frame's `lists` lists and fills the first two, stage and entity, correcting and
    // storing their selections.
    void StageAndEntityLists(std::vector<int>& selections, DroplistTexts& contents, std::size_t lists);

    // Sets a fresh abscissa and ordinate with the given titles and the charts' graph style.
    void SetUpAxes(const std::string& abscissa, const std::string& ordinate);

    ChartSelection m_selection;

private:
    int m_code;
    std::string m_viewTitle;
    std::string m_chartTitle;
    IChartDocument* m_doc = nullptr;
    Tarvex::Data::CGraphData m_graph;
    Tarvex::Data::CGraphStyle m_style;
};

// The chart of an output item's chart row (see OutputItems.h); null for any other code.
std::unique_ptr<CResultsChart> CreateChart(int code);
// The codes the factory has a chart class for, in order.
std::vector<int> ChartFactoryCodes();
// The view class of a chart code (the catalogue's), empty for a code without chart.
std::string ChartViewClass(int code);

} // namespace Groundel::Charts
