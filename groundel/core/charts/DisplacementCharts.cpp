/*
 * Plots ground movements as three curves: vertical, x and y. One chart runs along a displacement
 * line or polyline at a single stage, with distance as the abscissa; the other stays at one
 * location and runs over the stages. The second works through a chain of choices, from data kind
 * to entity to location, where each list depends on the choice before it. Selections are 0-based
 * while the model numbers its entities from 1, hence the repeated + 1. Values are converted from
 * SI to display units as points and texts are made.
 */
#include "groundel/core/charts/DisplacementCharts.h"
#include "tvutil/format/DisplayText.h"

#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CDisplacementData;
using Tarvex::Data::GeoDispResult;

namespace
{
struct SCurveSpec
{
    unsigned nameId;
    Tarvex::Data::Colour colour;
};
// Vertical (settlement up), x and y: the three movement curves of the displacement charts.
constexpr SCurveSpec kMovementCurves[3] = {
    {3835, Colours::Red}, {3836, Colours::Blue}, {3837, Colours::DarkGreen}};

// The curve number is the index into kMovementCurves, so the order of the cases must follow that
// table. The z displacement changes sign: a result of -0.012 is plotted as 0.012.
double MovementValue(const GeoDispResult& result, int curve)
{
    switch (curve)
    {
    case 0:
        return -result.GetZdisplacement();
    case 1:
        return result.GetXdisplacement();
    default:
        return result.GetYdisplacement();
    }
}
} // namespace

// ---- 103 and 104

CDisplacementLineChart::CDisplacementLineChart(bool polyline)
    : CResultsChart(polyline ? Output::kDisplacementPolylineChart : Output::kDisplacementLineChart),
      m_bPolyline(polyline)
{
}

// Gives 0 without a model, which also keeps PointSpacing from reading an entity that isn't there.
int CDisplacementLineChart::NumEntities() const
{
    const GroundelData* model = Model();
    if (!model)
    {
        return 0;
    }
    return m_bPolyline ? model->NumDisplacementPolylines() : model->NumDisplacementLines();
}

std::vector<std::string> CDisplacementLineChart::EntityList() const
{
    std::vector<std::string> list;
    const GroundelData* model = Model();
    for (int n = 1; model && n <= NumEntities(); ++n)
    {
        const std::string& name =
            m_bPolyline ? model->GetDisplacementPolyline(n).GetName() : model->GetDisplacementLine(n).GetName();
        list.push_back(fmt::sprintf("%i: %s", n, name));
    }
    return list;
}

std::string CDisplacementLineChart::EntityTitle() const
{
    return ChartString(m_bPolyline ? 427 : 366);
}

// Reads the model directly, so it needs a model and a selection already within range.
std::string CDisplacementLineChart::EntityDescription() const
{
    const int n = m_selection.iEntity + 1;
    const std::string& name =
        m_bPolyline ? Model()->GetDisplacementPolyline(n).GetName() : Model()->GetDisplacementLine(n).GetName();
    return fmt::sprintf(ChartString(m_bPolyline ? 26 : 376), n) + ": " + name;
}

void CDisplacementLineChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(m_bPolyline ? "Chainage (from start of displacement polyline) %s"
                                        : "Distance (from start of displacement line) %s",
                            UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Displacement %s", UnitLabel(Tarvex::dimDisplacement));
}

// Returns SI units; BuildCurves applies the length factor itself. The result is 0 when there is no
// model, no entity or no interval, which avoids a division by zero.
double CDisplacementLineChart::PointSpacing() const
{
    const GroundelData* model = Model();
    if (!model || NumEntities() == 0)
    {
        return 0.0;
    }
    // This method is public and may be called with a selection that has not been corrected yet, so
    // the index is corrected on a copy and the stored selection stays as it was.
    const int entity = CorrectIndex(m_selection.iEntity, NumEntities()) + 1;
    if (m_bPolyline)
    {
        const int n = model->GetDisplacementPolyline(entity).GetIntervalsAlongLine();
        // The model supplies the whole length of the polyline, so a length of 30 with 10 intervals
        // gives 3, wherever its corners lie.
        return n > 0 ? model->GetDisplacementPolylineLength(entity) / n : 0.0;
    }
    const auto& line = model->GetDisplacementLine(entity);
    const int n = line.GetIntervalsAlongLine();
    if (n <= 0)
    {
        return 0.0;
    }
    // Measured in plan: the level difference does not lengthen the spacing.
    const double dx = (line.GetEnd().x - line.GetStart().x) / n;
    // A line from (0, 0) to (30, 40) with 10 intervals has steps of 3 and 4, which makes the
    // spacing 5.
    const double dy = (line.GetEnd().y - line.GetStart().y) / n;
    return std::sqrt(dx * dx + dy * dy);
}

// Needs a model and a corrected selection. With no results at the stage the three curves are still
// set, only without points, so curves of an earlier selection are replaced.
void CDisplacementLineChart::BuildCurves()
{
    const GroundelData& model = *Model();
    const int entity = m_selection.iEntity + 1;
    // Both branches are cast to the common base because the conditional operator needs one type;
    // from here on lines and polylines are handled alike.
    const CDisplacementData& data = m_bPolyline ? static_cast<const CDisplacementData&>(model.GetDisplacementPolyline(entity))
                                                : static_cast<const CDisplacementData&>(model.GetDisplacementLine(entity));
    const int stage = m_selection.iStage;
    // A stage with fewer results than locations plots only the results it has.
    const int count = std::min(data.NumResults(stage), data.NumI());
    const double spacing = PointSpacing() * Factor(Tarvex::dimLength);
    const double displacement = Factor(Tarvex::dimDisplacement);
    for (int c = 0; c < 3; ++c)
    {
        CCurveData curve = StyledCurve(ChartString(kMovementCurves[c].nameId), c + 1, kMovementCurves[c].colour, 1);
        for (int i = 0; i < count; ++i)
        {
            // Result i lies i spacings from the start, so the first point is at 0. The last
            // argument is 0 because a line or polyline has a single row of locations.
            curve.AddPoint(i * spacing, MovementValue(data.GetResultFromPosition(stage, i, 0), c) * displacement);
        }
        Graph().SetCurve(c, curve);
    }
}

bool CDisplacementLineChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    return NonZeroRule(Graph(), 3, filter);
}

// ---- 105

CAnyLocationChart::CAnyLocationChart() : CResultsChart(Output::kAnyLocationChart) {}

std::vector<int> CAnyLocationChart::KindsPresent() const
{
    std::vector<int> kinds;
    const GroundelData* model = Model();
    if (!model)
    {
        return kinds;
    }
    // The position of each count must equal its EDataKind value, since the index k is what gets
    // stored as the kind.
    const int counts[4] = {model->NumDisplacementPoints(), model->NumDisplacementLines(),
                           model->NumDisplacementPolylines(), model->NumDisplacementGrids()};
    for (int k = 0; k < 4; ++k)
    {
        if (counts[k] > 0)
        {
            kinds.push_back(k);
        }
    }
    return kinds;
}

// With no displacement data in the model the kind and its list entry keep their values. The chosen
// entity and location are not reset here.
void CAnyLocationChart::ChooseFirstDataKind()
{
    const std::vector<int> kinds = KindsPresent();
    if (!kinds.empty())
    {
        m_iDataKind = kinds.front();
        m_iKindEntry = 0;
    }
}

int CAnyLocationChart::NumEntities() const
{
    const GroundelData* model = Model();
    if (!model)
    {
        return 0;
    }
    switch (m_iDataKind)
    {
    case kPoint:
        return model->NumDisplacementPoints();
    case kLine:
        return model->NumDisplacementLines();
    case kPolyline:
        return model->NumDisplacementPolylines();
    case kGrid:
        return model->NumDisplacementGrids();
    default:
        return 0;
    }
}

std::vector<std::string> CAnyLocationChart::EntityList() const
{
    std::vector<std::string> list;
    const GroundelData* model = Model();
    for (int n = 1; model && n <= NumEntities(); ++n)
    {
        const CDisplacementData* data = nullptr;
        switch (m_iDataKind)
        {
        case kPoint:
            data = &model->GetDisplacementPoint(n);
            break;
        case kLine:
            data = &model->GetDisplacementLine(n);
            break;
        case kPolyline:
            data = &model->GetDisplacementPolyline(n);
            break;
        // Stands for grids only: for a kind outside the enum NumEntities gives 0 and the loop
        // never gets here.
        default:
            data = &model->GetDisplacementGrid(n);
            break;
        }
        list.push_back(fmt::sprintf("%i: %s", n, data->GetName()));
    }
    return list;
}

// Each entry keeps its own index within the entity, even when locations before it were left out.
// List positions and location indices can therefore differ, and LocationOfEntry translates between
// them.
std::vector<CAnyLocationChart::SLocation> CAnyLocationChart::Locations() const
{
    std::vector<SLocation> out;
    const GroundelData* model = Model();
    if (!model || NumEntities() == 0)
    {
        return out;
    }
    const int n = CorrectIndex(m_selection.iEntity, NumEntities()) + 1;
    auto add = [&out](int location, const Vec3<double>& p)
    {
        // A location without a position is left out of the list.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        {
            out.push_back({location, p.x, p.y, p.z});
        }
    };
    switch (m_iDataKind)
    {
    case kPoint:
        add(0, model->GetDisplacementPoint(n).GetPoint());
        break;
    case kLine:
    {
        const auto& line = model->GetDisplacementLine(n);
        for (int k = 0; k < line.NumI(); ++k)
        {
            add(k, line.GetLocation(k));
        }
        break;
    }
    case kPolyline:
        for (int k = 0; k < model->GetDisplacementPolyline(n).NumI(); ++k)
        {
            // Polyline locations are asked of the model, unlike those of lines and grids, which
            // the entity gives itself.
            add(k, model->GetDisplacementPolylineLocation(n, k));
        }
        break;
    default:
    {
        const auto& grid = model->GetDisplacementGrid(n);
        const int columns = grid.NumJ();
        // A grid is numbered row by row: with 4 columns, location 6 is at row 1, column 2. Testing
        // the column count first prevents a division by zero. BuildCurves splits the index the
        // same way, and the two must stay in step.
        for (int k = 0; columns > 0 && k < grid.NumDisplacementLocations(); ++k)
        {
            add(k, grid.GetLocation(k / columns, k % columns));
        }
        break;
    }
    }
    return out;
}

// If location 1 has no position, the list holds locations 0, 2, 3 and so on, and entry 1 stands
// for location 2.
int CAnyLocationChart::LocationOfEntry(int entry) const
{
    const std::vector<SLocation> locations = Locations();
    return entry >= 0 && entry < static_cast<int>(locations.size()) ? locations[static_cast<std::size_t>(entry)].location
                                                                     : -1;
}

// The spaced form fills the drop-down list and the compact one goes into the chart title.
// Coordinates arrive in SI and are scaled here.
std::string CAnyLocationChart::PositionText(const SLocation& location, bool spaced) const
{
    const double f = Factor(Tarvex::dimLength);
    return Tarvex::DisplaySprintf(spaced ? "(%.3f, %.3f, %.3f) %s" : "(%.3f,%.3f,%.3f) %s", location.x * f, location.y * f,
                        location.z * f, Units().UnitString(Tarvex::dimLength));
}

void CAnyLocationChart::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    titles = {{ChartString(367), 1, false, false}, {ChartString(3331), 2, true, false}, {ChartString(111), 2, false, false}};
}

void CAnyLocationChart::GetDroplistSelections(std::vector<int>& selections) const
{
    // Kind, entity, location: the same order in which GetDroplistContents reads and fills them.
    selections = {m_iKindEntry, m_selection.iEntity, m_iLocation};
}

// Works from left to right, because the entity list needs the chosen kind and the location list
// needs the chosen entity. Each selection is corrected and stored before the next list is built,
// so an index left from a longer list cannot reach a shorter one. The chart is set up last, once
// all three choices are settled.
bool CAnyLocationChart::GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents)
{
    if (!Model())
    {
        return false;
    }
    static const char* const kKindNames[4] = {"Point", "Line", "Polyline", "Grid"};
    selections.resize(3, 0);
    contents.assign(3, {});
    m_kinds.clear();
    for (int kind : KindsPresent())
    {
        // Kinds without data are not listed, so an entry is not the kind itself. With only lines
        // and grids present, entry 1 stands for kind 3.
        m_kinds.emplace_back(static_cast<int>(contents[0].size()), kind);
        contents[0].push_back(kKindNames[kind]);
    }
    selections[0] = CorrectIndex(selections[0], static_cast<int>(contents[0].size()));
    m_iKindEntry = selections[0];
    if (!m_kinds.empty())
    {
        m_iDataKind = m_kinds[static_cast<std::size_t>(m_iKindEntry)].second;
    }
    contents[1] = EntityList();
    selections[1] = CorrectIndex(selections[1], static_cast<int>(contents[1].size()));
    m_selection.iEntity = selections[1];
    for (const SLocation& location : Locations())
    {
        contents[2].push_back(PositionText(location, true));
    }
    selections[2] = CorrectIndex(selections[2], static_cast<int>(contents[2].size()));
    m_iLocation = selections[2];
    SetUpChart(m_selection);
    return true;
}

void CAnyLocationChart::CorrectSelection(ChartSelection& selection) const
{
    // The stage is carried, not shown: every stage is plotted.
    selection.iEntity = CorrectIndex(selection.iEntity, NumEntities());
}

void CAnyLocationChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    // The number shown is the abscissa at which BuildCurves puts the base model, the last one.
    abscissa = fmt::sprintf("Stage (Base Model shown as Stage %i)", NumStageIndices());
    ordinate = "Displacement " + UnitLabel(Tarvex::dimDisplacement);
}

void CAnyLocationChart::SetUpTexts()
{
    const std::vector<SLocation> locations = Locations();
    // The chosen entity may have changed since the location was picked, so the index is corrected
    // against the current list before the title uses it.
    m_iLocation = CorrectIndex(m_iLocation, static_cast<int>(locations.size()));
    Graph().SetTitle(locations.empty() ? ChartTitle() : fmt::sprintf("Displacement for %s",
                                                                      PositionText(locations[static_cast<std::size_t>(m_iLocation)], false)));
    Graph().SetSubTitle(std::string());
    std::string abscissa;
    std::string ordinate;
    AxisTitles(abscissa, ordinate);
    auto& style = Style();
    style.Abscissa().SetLabel(abscissa);
    style.Ordinate().SetLabel(ordinate);
    // The abscissa counts stages: no tick between two of them.
    style.Abscissa().SetWholeSteps(true);
    style.SetBorder(false);
    style.SetLegend(true);
    style.SetLegendWidth(65);
    style.SetMargin(0.15);
    // Without this flag the zero, major and minor settings of both axes are left alone.
    if (m_selection.bSetUpAxes)
    {
        for (auto* axis : {&style.Abscissa(), &style.Ordinate()})
        {
            axis->SetZero(false);
            axis->SetMajor(true);
            axis->SetMinor(true);
        }
    }
}

void CAnyLocationChart::BuildCurves()
{
    const GroundelData& model = *Model();
    const int location = LocationOfEntry(m_iLocation);
    // An entity with no listed location sets no curves at all.
    if (location < 0)
    {
        return;
    }
    const int n = m_selection.iEntity + 1;
    const CDisplacementData* data = nullptr;
    int i = location;
    int j = 0;
    switch (m_iDataKind)
    {
    case kPoint:
        data = &model.GetDisplacementPoint(n);
        break;
    case kLine:
        data = &model.GetDisplacementLine(n);
        break;
    case kPolyline:
        data = &model.GetDisplacementPolyline(n);
        break;
    default:
        data = &model.GetDisplacementGrid(n);
        // Undoes the row-by-row numbering of Locations. The other kinds keep j at 0 and use the
        // location as it is.
        i = location / data->NumJ();
        j = location % data->NumJ();
        break;
    }
    const int stages = NumStageIndices();
    const double displacement = Factor(Tarvex::dimDisplacement);
    for (int c = 0; c < 3; ++c)
    {
        CCurveData curve;
        curve.SetName(ChartString(kMovementCurves[c].nameId));
        Tarvex::Data::CStyleData line(Tarvex::Data::CStyleData::StyleLine, c + 1, kMovementCurves[c].colour, 1, 3);
        line.SetSymbol(3);
        curve.SetLineStyle(line);
        curve.SetSymbolStyle(Tarvex::Data::CStyleData(Tarvex::Data::CStyleData::StyleSymbol, c + 1,
                                                      kMovementCurves[c].colour, 1, 3, 0, 20));
        for (int k = 1; k <= stages; ++k)
        {
            // The base model is plotted last, after every stage.
            const int stage = k == stages ? 0 : k;
            curve.AddPoint(k, MovementValue(data->GetResultFromPosition(stage, i, j), c) * displacement);
        }
        Graph().SetCurve(c, curve);
    }
}

} // namespace Groundel::Charts
