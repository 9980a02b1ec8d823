/*
 * Holds what the result charts share: turning a selection of stage and entity into titles, axes
 * and curves. Droplist changes, document updates and axis rebuilds all end in SetUpChart, which
 * stores and corrects the selection, writes the texts and then lets the derived chart build its
 * curves from m_selection. Derived charts supply the entities, axis titles and curves through
 * virtual methods. Without a document there is no model, the counts are zero and default units
 * apply. The free functions style curves and test plotted values for the export filters.
 */
#include "groundel/core/charts/ResultsChart.h"

#include "groundel/core/outputs/Explorers.h"

#include "groundel/core/outputs/Availability.h"
#include "groundel/resources/ChartStrings.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/units/Unit.h"

#include <cmath>
#include <map>
#include <mutex>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CGraphData;
using Tarvex::Data::CStyleData;

std::string ChartString(unsigned id)
{
    static std::once_flag registered;
    // The table is registered on the first call, and concurrent first callers wait until it is
    // complete before they look up a text.
    std::call_once(registered,
                   []
                   {
                       for (const auto& s : Resources::kChartStrings)
                       {
                           Tarvex::Strings::RegisterString(Tarvex::Strings::kNeutralLanguage, s.id, s.text);
                       }
                   });
    std::string text = ServeString(id);
    // An id with no served text falls back to the chart view titles.
    return text.empty() ? ChartViewTitle(id) : text;
}

// An index out of range becomes 0, not the nearest valid one: 5 of 3 gives 0. An empty list also
// gives 0, so callers must still check the count before using the result.
int CorrectIndex(int index, int count)
{
    return index < 0 || index >= count ? 0 : index;
}

// Line and symbol share the number, colour and stipple so that they match.
CCurveData StyledCurve(const std::string& name, int n, Tarvex::Data::Colour colour, int stipple)
{
    CCurveData curve;
    curve.SetName(name);
    curve.SetLineStyle(CStyleData(CStyleData::StyleLine, n, colour, stipple, 3));
    curve.SetSymbolStyle(CStyleData(CStyleData::StyleSymbol, n, colour, stipple, 3, CStyleData::SymbolNone, 20));
    return curve;
}

// Tests magnitudes, and a value equal to the level counts. A missing or empty curve gives false.
bool AnyAbsoluteAtLeast(const CGraphData& graph, int slot, double level)
{
    const CCurveData* curve = graph.Curve(slot);
    if (!curve)
    {
        return false;
    }
    for (const auto& p : curve->Points())
    {
        // NaN needs its own test because comparing it with the level is false. It counts as
        // reaching the level, so a chart holding one is kept.
        if (std::isnan(p.y) || std::abs(p.y) >= level)
        {
            return true;
        }
    }
    return false;
}

bool NonZeroRule(const CGraphData& graph, int curves, const ChartExportFilter& filter)
{
    if (!filter.bIgnoreAllZero)
    {
        return true;
    }
    // Looks at slots 0 to curves - 1. The tolerance applies to plotted values, so it is in display
    // units: 0.000004 counts as zero, 0.00002 does not.
    for (int c = 0; c < curves; ++c)
    {
        if (AnyAbsoluteAtLeast(graph, c, 0.00001))
        {
            return true;
        }
    }
    return false;
}

// The chart title starts as a copy of the view title, so m_viewTitle must stay declared before
// m_chartTitle: members are initialised in order of declaration. A code with no output item looks
// up string 0.
CResultsChart::CResultsChart(int code)
    : m_code(code), m_viewTitle(ChartString(FindOutputItem(code) ? FindOutputItem(code)->chartTitleId : 0u)),
      m_chartTitle(m_viewTitle)
{
}

CResultsChart::~CResultsChart() = default;

const GroundelData* CResultsChart::Model() const
{
    return m_doc ? &m_doc->ChartModel() : nullptr;
}

const Tarvex::Data::CUnit& CResultsChart::Units() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const Tarvex::Data::CUnit base;
    return m_doc ? m_doc->ChartUnits() : base;
}

// The multiplier from model values to display units. Curves and the levels compared with them must
// both use it.
double CResultsChart::Factor(int dimension) const
{
    return Units().Conversion(dimension);
}

std::string CResultsChart::UnitLabel(int dimension, bool brackets) const
{
    return Units().UnitString(dimension, brackets);
}

int CResultsChart::NumStageIndices() const
{
    const GroundelData* model = Model();
    return model ? model->NumStages(true, false) : 0;
}

std::string CResultsChart::StageDescription() const
{
    std::string text;
    // An index outside the stages gives an empty text, as does a chart with no model.
    if (const GroundelData* model = Model(); model && m_selection.iStage >= 0 && m_selection.iStage < NumStageIndices())
    {
        model->GetStageDescription(text, m_selection.iStage, true, true);
    }
    return text;
}

void CResultsChart::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    // The order, stage then entity, must match GetDroplistSelections and the lists filled by
    // StageAndEntityLists.
    titles = {{ChartString(298), 1, true, false}, {EntityTitle(), 1, true, false}};
}

void CResultsChart::GetDroplistSelections(std::vector<int>& selections) const
{
    selections = {m_selection.iStage, m_selection.iEntity};
}

// Besides filling the lists, this corrects the caller's selections and redraws the chart for them.
// Without a model it returns false and leaves both arguments as they were.
bool CResultsChart::GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents)
{
    if (!Model())
    {
        return false;
    }
    StageAndEntityLists(selections, contents, 2);
    SetUpChart(m_selection);
    return true;
}

// Needs a model and at least two lists, as entries 0 and 1 are written. Missing selections start
// at 0, and with 5 stages and 4 entities {7, 2} becomes {0, 2}.
void CResultsChart::StageAndEntityLists(std::vector<int>& selections, DroplistTexts& contents, std::size_t lists)
{
    selections.resize(lists, 0);
    contents.assign(lists, {});
    Model()->GetStagesDescriptions(contents[0], false, true, false);
    selections[0] = CorrectIndex(selections[0], static_cast<int>(contents[0].size()));
    // Stored before EntityList is called, so that an override which depends on the stage sees the
    // new one.
    m_selection.iStage = selections[0];
    contents[1] = EntityList();
    selections[1] = CorrectIndex(selections[1], static_cast<int>(contents[1].size()));
    m_selection.iEntity = selections[1];
}

void CResultsChart::CorrectSelection(ChartSelection& selection) const
{
    selection.iStage = CorrectIndex(selection.iStage, NumStageIndices());
    selection.iEntity = CorrectIndex(selection.iEntity, NumEntities());
}

void CResultsChart::SetUpChart(const ChartSelection& selection)
{
    m_selection = selection;
    // Correction comes before the texts and curves because both index the model with the stored
    // selection.
    CorrectSelection(m_selection);
    SetUpTexts();
    m_graph.DeleteCurve(0);
    // This check lets BuildCurves use the selected entity without testing for it. With no entities
    // the titles are still set.
    if (Model() && NumEntities() > 0)
    {
        BuildCurves();
    }
}

void CResultsChart::UpdateFromDocument(bool setUpAxes)
{
    // Starts from the current selection, which is kept when there is no document to supply a
    // pending one.
    ChartSelection selection = m_selection;
    if (m_doc)
    {
        const PendingChartSelection& pending = m_doc->PendingChart();
        selection.iStage = pending.iStage;
        selection.iEntity = pending.iEntity;
        selection.iTransect = pending.iTransect;
        selection.iOffset = pending.iOffset;
        selection.iLH = pending.iLH;
        selection.iSegment = pending.iSegment;
        selection.bCombined = pending.bCombined;
    }
    selection.bSetUpAxes = setUpAxes;
    SetUpChart(selection);
}

void CResultsChart::RebuildAxes()
{
    // Keeps what is selected but forces the axis flag, which the last update may have left off.
    ChartSelection selection = m_selection;
    selection.bSetUpAxes = true;
    SetUpChart(selection);
}

void CResultsChart::SetUpTexts()
{
    m_graph.SetTitle(m_chartTitle);
    // The entity is described only when one exists, since overrides may use the model untested.
    // Otherwise the subtitle is the stage alone, with no comma.
    const std::string entity = Model() && NumEntities() > 0 ? EntityDescription() : std::string();
    m_graph.SetSubTitle(entity.empty() ? StageDescription() : StageDescription() + ", " + entity);
    // With the flag off, the axes and legend settings already in the style stay as they are.
    if (m_selection.bSetUpAxes)
    {
        std::string abscissa;
        std::string ordinate;
        AxisTitles(abscissa, ordinate);
        SetUpAxes(abscissa, ordinate);
    }
}

void CResultsChart::SetUpAxes(const std::string& abscissa, const std::string& ordinate)
{
    // Both axes are built afresh, so settings made on the previous ones are replaced.
    Tarvex::Data::CAxisData x;
    Tarvex::Data::CAxisData y;
    for (auto* axis : {&x, &y})
    {
        axis->SetZero(true);
        axis->SetMajor(true);
        axis->SetMinor(true);
    }
    x.SetLabel(abscissa);
    y.SetLabel(ordinate);
    m_style.SetAbscissa(x);
    m_style.SetOrdinate(y);
    m_style.SetBorder(false);
    m_style.SetLegend(true);
    m_style.SetLegendWidth(LegendWidth());
    m_style.SetMargin(0.15);
}

// The call must stay qualified with Groundel, since the plain name would find this function and
// recurse.
std::string ChartViewClass(int code)
{
    // One table for the program: the explorers read the same one.
    return std::string(Groundel::ChartViewClass(code));
}

} // namespace Groundel::Charts
