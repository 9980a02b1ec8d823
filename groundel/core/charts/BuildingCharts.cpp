/*
 * Draws the result charts for buildings, in a specific and a generic variant chosen by one flag,
 * from the model's stored damage and displacement results. The droplist methods correct the user's
 * choices one list after another and write them into m_selection, then call SetUpChart with it.
 * The text and curve methods read m_selection back through shared lookups, which turn its
 * zero-based positions into the model's numbering. Lists must be filled in display order, because
 * the length of a later list depends on the building, transect, offset or level chosen before it.
 */
#include "groundel/core/charts/BuildingCharts.h"
#include "tvutil/format/DisplayText.h"
#include "groundel/core/ids/Commands.h"

#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

namespace Groundel::Charts
{

using Tarvex::Data::CCurveData;
using Tarvex::Data::CStyleData;
using Tarvex::Data::CTableD;
using Tarvex::GeoGlobal::ECurvature;

// ---- the family

CBuildingChart::CBuildingChart(int code, bool generic) : CResultsChart(code), m_bGeneric(generic)
{
}

// Zero without a model, so a test for NumEntities() > 0 also proves that Model() is not null. The
// other methods lean on this before they call Specific(), Generic() or Properties().
int CBuildingChart::NumEntities() const
{
    const GroundelData* model = Model();
    if (!model)
    {
        return 0;
    }
    return m_bGeneric ? model->NumGenericBuildings() : model->NumSpecificBuildings();
}

std::vector<std::string> CBuildingChart::EntityList() const
{
    // Stays empty when there is no model, which matches the zero from NumEntities.
    std::vector<std::string> list;
    if (const GroundelData* model = Model())
    {
        if (m_bGeneric)
        {
            model->GetGenericBuildingsDescriptions(list, false, true);
        }
        else
        {
            model->GetSpecificBuildingsDescriptions(list, true, false, true);
        }
    }
    return list;
}

std::string CBuildingChart::EntityTitle() const
{
    return ChartString(m_bGeneric ? 440 : 439);
}

// Has no null check of its own: call it only when NumEntities() > 0. The selection counts from 0
// and the model from 1, so iEntity 0 fetches building 1.
const CSpecificBuilding& CBuildingChart::Specific() const
{
    return Model()->GetSpecificBuilding(m_selection.iEntity + 1);
}

// Same precondition and same shift by one as Specific(), and meant for generic charts only, since
// iEntity then indexes the generic buildings.
const CGenericBuilding& CBuildingChart::Generic() const
{
    return Model()->GetGenericBuilding(m_selection.iEntity + 1);
}

const CBuildingDamageProperties& CBuildingChart::Properties() const
{
    return m_bGeneric ? Generic().GetBuildingDamageProperties() : Specific().GetBuildingDamageProperties();
}

// The && binds tighter than the ?:, so Generic() is reached only for a generic chart that has at
// least one building; a specific chart reports 0 transects.
int CBuildingChart::NumTransects() const
{
    return m_bGeneric && NumEntities() > 0 ? Generic().NumTransects() : 0;
}

// Unlike transects and L/H levels, vertical offsets belong to the damage properties, which both
// kinds of building have.
int CBuildingChart::NumOffsets() const
{
    return NumEntities() > 0 ? Properties().NumberOfVerticalOffsets() : 0;
}

int CBuildingChart::NumLOverH() const
{
    return m_bGeneric && NumEntities() > 0 ? Generic().NumLOverH() : 0;
}

// The base class goes first, then the indices that depend on the building. The upper bounds come
// from the Num... methods, which look the building up in m_selection. Transect and L/H are left
// alone for specific buildings, which have neither.
void CBuildingChart::CorrectSelection(ChartSelection& selection) const
{
    CResultsChart::CorrectSelection(selection);
    if (m_bGeneric)
    {
        selection.iTransect = CorrectIndex(selection.iTransect, NumTransects());
        selection.iLH = CorrectIndex(selection.iLH, NumLOverH());
    }
    selection.iOffset = CorrectIndex(selection.iOffset, NumOffsets());
    // The segment is left as it is: one that does not exist shows the "no segment" text.
}

// Counts the segments for the current stage, offset and combined flag. A specific building holds
// its results itself, while a generic one holds them per transect and per level, so a generic
// building without transects must return 0 before GetTransect is called.
int CBuildingChart::NumSegments() const
{
    if (!Model() || NumEntities() == 0)
    {
        return 0;
    }
    const ChartSelection& s = m_selection;
    if (!m_bGeneric)
    {
        return Specific().NumBuildingDamageResults(s.iStage, s.bCombined, s.iOffset);
    }
    if (NumTransects() == 0)
    {
        return 0;
    }
    // Only the transect is shifted by one. Stage, offset and level go in as they stand in the
    // selection, unlike GetVerticalOffset and GetLOverH, which take index + 1.
    return Generic().GetTransect(s.iTransect + 1).NumBuildingDamageResults(s.iStage, s.bCombined, s.iOffset,
                                                                           SegmentLevel());
}

// The number counts from 1 up to NumSegments(), so callers holding the zero-based iSegment add
// one. Nothing is checked here. The branches must mirror those of NumSegments, or the count and
// the results would refer to different sets.
const CBuildingDamageResult& CBuildingChart::Segment(int number) const
{
    const ChartSelection& s = m_selection;
    if (!m_bGeneric)
    {
        return Specific().GetBuildingDamageResult(s.iStage, s.bCombined, s.iOffset, number);
    }
    return Generic().GetTransect(s.iTransect + 1).GetBuildingDamageResult(s.iStage, s.bCombined, s.iOffset,
                                                                          SegmentLevel(), number);
}

// Looks at stage, offset and, for a generic building, transect in m_selection, so those must be
// settled before SegmentsList asks.
bool CBuildingChart::CombinedSegmentsExist() const
{
    if (NumEntities() == 0)
    {
        return false;
    }
    if (!m_bGeneric)
    {
        return Specific().CombinedSegmentsExist(m_selection.iStage, m_selection.iOffset);
    }
    return NumTransects() > 0 &&
           Generic().GetTransect(m_selection.iTransect + 1).CombinedSegmentsExist(m_selection.iStage, m_selection.iOffset);
}

std::string CBuildingChart::BuildingDescription() const
{
    std::string text;
    if (m_bGeneric)
    {
        Model()->GetGenericBuildingDescription(text, m_selection.iEntity + 1, true, true);
    }
    else
    {
        Model()->GetSpecificBuildingDescription(text, m_selection.iEntity + 1, true, true, true);
    }
    return text;
}

// Empty when the building has no transects, which includes every specific building.
std::string CBuildingChart::TransectDescription() const
{
    std::string text;
    if (NumTransects() > 0)
    {
        Generic().GetTransectDescription(text, m_selection.iTransect + 1, Units(), true, true);
    }
    return text;
}

// No value when there are no offsets, so that callers can drop the label along with the number.
// There is no space before the unit here: an offset of 1.5 with a factor of 1 and the unit m reads
// "1.500m".
std::optional<std::string> CBuildingChart::OffsetText() const
{
    if (NumOffsets() == 0)
    {
        return std::nullopt;
    }
    return Tarvex::DisplaySprintf("%.3f%s", Properties().GetVerticalOffset(m_selection.iOffset + 1) * Factor(Tarvex::dimLength),
                        UnitLabel(Tarvex::dimLength, false));
}

// The order of the titles is a contract: GetDroplistSelections, GetDroplistContents and the list
// numbers in OnToolbarButtonDots of each chart must follow it. With all three flags set, a generic
// chart gets seven lists: stage, building, transect, offset, L/H, segments, segment.
std::vector<SDroplistTitle> CBuildingChart::Titles(bool lh, bool segments, bool segment) const
{
    std::vector<SDroplistTitle> titles = {{ChartString(298), 4, true, false}, {EntityTitle(), 4, true, false}};
    // The transect list goes with the segments flag, because the charts that pass false plot all
    // transects of the building at once.
    if (m_bGeneric && segments)
    {
        titles.push_back({ChartString(139), 3, true, false});
    }
    titles.push_back({ChartString(398), 2, false, false});
    if (lh)
    {
        titles.push_back({ChartString(438), 2, false, false});
    }
    if (segments)
    {
        // The only title with the last flag set, and also the list for which the charts answer
        // OnToolbarButtonDots.
        titles.push_back({ChartString(399), 3, false, true});
    }
    if (segment)
    {
        titles.push_back({ChartString(3832), 1, true, false});
    }
    return titles;
}

// For generic charts only, as it calls Generic() without looking at the flag. The corrected index
// goes both to the caller's selections and to m_selection, so that the lists filled after it see
// the right transect.
void CBuildingChart::TransectList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list)
{
    if (NumEntities() > 0)
    {
        Generic().GetTransectsDescriptions(contents[list], Units(), false, false);
    }
    selections[list] = CorrectIndex(selections[list], static_cast<int>(contents[list].size()));
    m_selection.iTransect = selections[list];
}

void CBuildingChart::OffsetList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list)
{
    if (NumEntities() > 0)
    {
        // The model supplies ready texts for a generic building. For a specific one they are put
        // together here from the offsets in display units, with a space before the unit, as in
        // "1.500 m".
        if (m_bGeneric)
        {
            Properties().GetVerticalOffsetsDescriptions(contents[list], Units(), false);
        }
        else
        {
            const double length = Factor(Tarvex::dimLength);
            const std::string unit = UnitLabel(Tarvex::dimLength, false);
            for (int k = 1; k <= NumOffsets(); ++k)
            {
                contents[list].push_back(Tarvex::DisplaySprintf("%.3f %s", Properties().GetVerticalOffset(k) * length, unit));
            }
        }
    }
    // Corrected against the number of offsets and stored at once, since the segment lookups that
    // follow read iOffset.
    selections[list] = CorrectIndex(selections[list], NumOffsets());
    m_selection.iOffset = selections[list];
}

// Generic charts only, like TransectList. It has to run before the segments are counted, because
// the chosen level decides which set of segments NumSegments looks at.
void CBuildingChart::LOverHList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list)
{
    if (NumEntities() > 0)
    {
        Generic().GetLOverHDescriptions(contents[list], false, false);
    }
    selections[list] = CorrectIndex(selections[list], static_cast<int>(contents[list].size()));
    m_selection.iLH = selections[list];
}

// Position 0 means uncombined and position 1 combined, the same coding GetDroplistSelections uses.
// Entries are appended, so the list must arrive empty for those positions to hold.
void CBuildingChart::SegmentsList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list)
{
    contents[list].push_back(ChartString(401));
    if (CombinedSegmentsExist())
    {
        contents[list].push_back(ChartString(400));
    }
    // Without combined segments the list has one entry, so an earlier choice of 1 is out of range
    // and has to be corrected before bCombined is derived from it.
    selections[list] = CorrectIndex(selections[list], static_cast<int>(contents[list].size()));
    m_selection.bCombined = selections[list] != 0;
}

// Hands the current choice over to the document as the pending selection and returns the command
// that is to pick it up. Zero means there is no document and nothing was stored.
int CBuildingChart::SegmentCombinations()
{
    IChartDocument* doc = GetDoc();
    if (!doc)
    {
        return 0;
    }
    PendingChartSelection& pending = doc->PendingChart();
    pending.iStage = m_selection.iStage;
    pending.iEntity = m_selection.iEntity;
    pending.iOffset = m_selection.iOffset;
    // The transect is written only for a generic building; for a specific one the pending value
    // keeps whatever it held.
    if (m_bGeneric)
    {
        pending.iTransect = m_selection.iTransect;
        return Cmd::kDataGenericBuildingSegmentCombinations;
    }
    return Cmd::kDataSpecificBuildingSegmentCombinations;
}

// ---- 107 and 111

CBuildingDisplacementChart::CBuildingDisplacementChart(bool generic)
    : CBuildingChart(generic ? Output::kGenericBuildingTransectDisplacementChart
                             : Output::kSpecificBuildingDisplacementChart,
                     generic)
{
}

void CBuildingDisplacementChart::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    titles = Titles(false, true, false);
}

void CBuildingDisplacementChart::GetDroplistSelections(std::vector<int>& selections) const
{
    const ChartSelection& s = m_selection;
    if (IsGeneric())
    {
        selections = {s.iStage, s.iEntity, s.iTransect, s.iOffset, s.bCombined ? 1 : 0};
    }
    else
    {
        selections = {s.iStage, s.iEntity, s.iOffset, s.bCombined ? 1 : 0};
    }
}

// Returns false without touching the lists when there is no model.
bool CBuildingDisplacementChart::GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents)
{
    if (!Model())
    {
        return false;
    }
    StageAndEntityLists(selections, contents, IsGeneric() ? 5 : 4);
    // Lists 0 and 1 are stage and building, so the chart's own lists start at 2. The running index
    // lets the generic chart slip its transect list in without renumbering the rest.
    std::size_t list = 2;
    if (IsGeneric())
    {
        TransectList(selections, contents, list++);
    }
    OffsetList(selections, contents, list++);
    SegmentsList(selections, contents, list++);
    // Comes last, when each list has put its corrected index into m_selection.
    SetUpChart(m_selection);
    return true;
}

int CBuildingDisplacementChart::OnToolbarButtonDots(int list)
{
    // List numbers count from 1 here: the segments list is the fifth of a generic chart and the
    // fourth of a specific one, though its index in contents is 4 or 3.
    return list == (IsGeneric() ? 5 : 4) ? SegmentCombinations() : 0;
}

bool CBuildingDisplacementChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    // The 2 covers the vertical and horizontal curves, which BuildCurves puts in slots 0 and 1.
    return NonZeroRule(Graph(), 2, filter);
}

std::string CBuildingDisplacementChart::EntityDescription() const
{
    std::string text = BuildingDescription();
    if (IsGeneric() && NumTransects() > 0)
    {
        text += ", " + TransectDescription();
    }
    if (const auto offset = OffsetText())
    {
        text += ", Offset: " + *offset;
    }
    text += m_selection.bCombined ? ", Combined Segments" : ", Uncombined Segments";
    return text;
}

void CBuildingDisplacementChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf(IsGeneric() ? "Distance (from start of transect) %s" : "Distance (from start of sub-building) %s",
                            UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Displacement %s", UnitLabel(Tarvex::dimDisplacement));
}

// Needs a model, as Model() is dereferenced unchecked. Fills two displacement profiles, then adds
// markers for the segments of the same selection and remembers their number for the later fitting.
void CBuildingDisplacementChart::BuildCurves()
{
    const GroundelData& model = *Model();
    const int stage = m_selection.iStage;
    const int building = m_selection.iEntity + 1;
    CTableD vertical;
    CTableD horizontal;
    if (IsGeneric())
    {
        // A transect whose points the stage's results do not cover gives no profile.
        if (NumTransects() > 0)
        {
            // Each profile has its own try block, so that a failure in one does not cost the
            // other. Emptying the table in the handler drops points added before the failure.
            try
            {
                model.GetVerticalDisplacementsWRTTransect(stage, building, m_selection.iTransect + 1, m_selection.iOffset,
                                                          vertical);
            }
            catch (...)
            {
                vertical.Empty();
            }
            try
            {
                model.GetHorizontalDisplacementsWRTTransect(stage, building, m_selection.iTransect + 1, horizontal);
            }
            catch (...)
            {
                horizontal.Empty();
            }
        }
    }
    else
    {
        std::string message;
        model.GetVerticalDisplacementsWRTBuilding(stage, building, m_selection.iOffset, vertical, message);
        model.GetHorizontalDisplacementsWRTBuilding(stage, building, horizontal, message);
    }
    const double length = Factor(Tarvex::dimLength);
    const double displacement = Factor(Tarvex::dimDisplacement);
    CCurveData v = StyledCurve(ChartString(3835), 1, Colours::Red, 1);
    for (const auto& p : vertical.Points())
    {
        // The sign is turned so that settlement, stored positive downwards, plots below the axis:
        // a stored 0.01 with a factor of 1000 is drawn at -10. Horizontal values keep their sign.
        v.AddPoint(p.x * length, -(p.y * displacement));
    }
    CCurveData h = StyledCurve(IsGeneric() ? ChartString(3839) + "\n(along transect)"
                                           : std::string("Horizontal Displacement\n(along sub-building)"),
                               2, Colours::Blue, 1);
    for (const auto& p : horizontal.Points())
    {
        h.AddPoint(p.x * length, p.y * displacement);
    }
    Graph().SetCurve(0, v);
    Graph().SetCurve(1, h);

    // Start and end are collected in model units. The length factor is passed on to
    // AddSegmentMarkers, so scaling them here as well would apply it twice.
    std::vector<SSegmentSpan> segments;
    for (int i = 1; i <= NumSegments(); ++i)
    {
        const CBuildingDamageResult& result = Segment(i);
        segments.push_back({result.GetStart(), result.GetEnd(), result.GetCurvatureAsString()});
    }
    AddSegmentMarkers(Graph(), segments, m_selection.bCombined, length);
    // FitSegmentMarkers and BeforeDrawing use this count, so it must be renewed whenever the
    // curves are rebuilt.
    m_iMarked = static_cast<int>(segments.size());
}

void CBuildingDisplacementChart::FitSegmentMarkers(double upper, double lower)
{
    // The Charts:: prefix is needed: inside the class the plain name finds this member and hides
    // the free function.
    Charts::FitSegmentMarkers(Graph(), Style(), m_iMarked, upper, lower);
}

void CBuildingDisplacementChart::BeforeDrawing(const std::optional<Tarvex::Graph::SRange>& zoomY)
{
    FitSegmentMarkersToPlot(Graph(), Style(), m_iMarked, zoomY);
}

// ---- 108 and 112

CBuildingDamageInteractionChart::CBuildingDamageInteractionChart(bool generic)
    : CBuildingChart(generic ? Output::kGenericBuildingTransectDamageInteractionChart
                             : Output::kSpecificBuildingDamageInteractionChart,
                     generic),
      m_bSegmentShown(generic)
{
}

// Picks the L/H level whose segments the base class counts and fetches. A negative iLH is raised
// to 0 so that it never reaches the model as a level; specific buildings always use level 0.
int CBuildingDamageInteractionChart::SegmentLevel() const
{
    return IsGeneric() ? std::max(0, m_selection.iLH) : 0;
}

void CBuildingDamageInteractionChart::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    titles = Titles(IsGeneric(), true, true);
}

void CBuildingDamageInteractionChart::GetDroplistSelections(std::vector<int>& selections) const
{
    const ChartSelection& s = m_selection;
    if (IsGeneric())
    {
        selections = {s.iStage, s.iEntity, s.iTransect, s.iOffset, s.iLH, s.bCombined ? 1 : 0, s.iSegment};
    }
    else
    {
        selections = {s.iStage, s.iEntity, s.iOffset, s.bCombined ? 1 : 0, s.iSegment};
    }
}

bool CBuildingDamageInteractionChart::GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents)
{
    if (!Model())
    {
        return false;
    }
    StageAndEntityLists(selections, contents, IsGeneric() ? 7 : 5);
    std::size_t list = 2;
    if (IsGeneric())
    {
        TransectList(selections, contents, list++);
    }
    OffsetList(selections, contents, list++);
    // The L/H list has to be filled before the segments are counted further down, since
    // NumSegments gets its level from the iLH set here.
    if (IsGeneric())
    {
        LOverHList(selections, contents, list++);
    }
    SegmentsList(selections, contents, list++);
    // The segments of the level the diagram reads (the chosen L/H level of a generic building).
    const int n = NumSegments();
    for (int i = 1; i <= n; ++i)
    {
        // The entries read 1 to n while the stored index runs from 0, so entry "3" is iSegment 2.
        contents[list].push_back(fmt::sprintf("%i", i));
    }
    selections[list] = CorrectIndex(selections[list], n);
    m_selection.iSegment = selections[list];
    SetUpChart(m_selection);
    return true;
}

int CBuildingDamageInteractionChart::OnToolbarButtonDots(int list)
{
    // Counted from 1, the segments list is sixth of seven for a generic building and fourth of
    // five for a specific one; the single segment list after it has no command.
    if (list != (IsGeneric() ? 6 : 4))
    {
        return 0;
    }
    const int command = SegmentCombinations();
    // A nonzero command shows that SegmentCombinations found a document, so GetDoc() can be used
    // without another test. The combined flag is passed on for specific buildings only.
    if (command != 0 && !IsGeneric())
    {
        GetDoc()->PendingChart().bCombined = m_selection.bCombined;
    }
    return command;
}

// With the damage filter on, a chart passes only if it shows a segment whose category is at least
// the one asked for. The test of m_bSegmentShown must stay in front, as it keeps Segment from
// being called with a number that does not exist.
bool CBuildingDamageInteractionChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    if (!filter.bIgnoreBuildingBelow)
    {
        return true;
    }
    return m_bSegmentShown && Segment(m_selection.iSegment + 1).GetDamageCategory() >= filter.iDamageCategory;
}

std::string CBuildingDamageInteractionChart::EntityDescription() const
{
    std::string text = BuildingDescription();
    const double length = Factor(Tarvex::dimLength);
    const std::string unit = UnitLabel(Tarvex::dimLength, false);
    if (IsGeneric() && NumTransects() > 0)
    {
        text += ", " + TransectDescription();
    }
    if (const auto offset = OffsetText())
    {
        text += ", O/S: " + *offset;
    }
    if (IsGeneric() && NumLOverH() > 0)
    {
        text += Tarvex::DisplaySprintf(", L/H %.3f", Generic().GetLOverH(m_selection.iLH + 1));
    }
    text += m_selection.bCombined ? ", Comb. Segs." : ", Uncomb. Segs.";
    // Segment is called only when SetUpTexts found the selected segment to exist; otherwise the
    // "no segment" text takes its place.
    if (m_bSegmentShown)
    {
        text += Tarvex::DisplaySprintf(", Seg. %i (length %.3f%s)", m_selection.iSegment + 1,
                             Segment(m_selection.iSegment + 1).GetLength() * length, unit);
    }
    else
    {
        text += ", " + ChartString(3850);
    }
    return text;
}

void CBuildingDamageInteractionChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = "Horizontal Ground Strain";
    ordinate = "Deflection Ratio";
}

// Decides whether the selected segment exists and keeps the answer for EntityDescription,
// BuildCurves and MeetsExportFilter. It is set before the base class call because the description
// depends on it.
void CBuildingDamageInteractionChart::SetUpTexts()
{
    const int n = Model() && NumEntities() > 0 ? NumSegments() : 0;
    m_bSegmentShown = m_selection.iSegment >= 0 && m_selection.iSegment < n;
    CBuildingChart::SetUpTexts();
}

namespace
{
// Set numbers count from 1. With three sets in the model, 3 gives the third, while 0 or 4 falls
// back to a default-constructed set. That one is static so that the returned reference stays valid
// after the call.
const CDamageCategoryStrains& StrainSet(const GroundelData& model, const CBuildingDamageProperties& properties)
{
    static const CDamageCategoryStrains standard;
    const int set = properties.GetDamageCategoryStrains();
    return set >= 1 && set <= model.NumDamageCategoryStrains() ? model.GetDamageCategoryStrains(set) : standard;
}

// A plain line without symbols, as each curve is a row of closely sampled points. The stipple
// tells the curves apart in addition to the colour.
CCurveData InteractionCurve(const std::string& name, Tarvex::Data::Colour colour, int stipple)
{
    CCurveData curve;
    curve.SetName(name);
    curve.SetLineStyle(CStyleData(CStyleData::StyleLine, 1, colour, stipple, 3));
    curve.SetSymbolStyle(CStyleData(CStyleData::StyleSymbol, 1, colour, 1, 3, CStyleData::SymbolNone, 20));
    return curve;
}

} // namespace

// Plots deflection ratio against horizontal strain for the selected segment: slots 0 to 3 hold the
// category boundaries, slot 4 the line for the segment's own maximum tensile strain, and slot 5
// the result itself.
void CBuildingDamageInteractionChart::BuildCurves()
{
    if (!m_bSegmentShown)
    {
        return; // every slot is already empty
    }
    const GroundelData& model = *Model();
    const CBuildingDamageResult& result = Segment(m_selection.iSegment + 1);
    const CBuildingDamageProperties& properties = Properties();
    const double L = result.GetLength();
    const ECurvature kappa = result.GetCurvature();
    // A generic building has no height of its own here; it follows from the segment length and the
    // chosen ratio. A length of 20 at L/H 2 gives a height of 10. The section values below depend
    // on this height and on the curvature.
    const double H = IsGeneric() ? L / Generic().GetLOverH(m_selection.iLH + 1) : Specific().GetHeight();
    const double eOverG = properties.GetEOverG();
    const double nu = properties.GetPoissonsRatio();
    const double t = properties.GetNAFromTensionEdge(kappa, H);
    const double y = properties.GetStrainFromNA(kappa, H);
    const double I = properties.GetI(kappa, H);
    const CDamageCategoryStrains& strains = StrainSet(model, properties);
    double limits[5];
    for (int k = 0; k < 5; ++k)
    {
        limits[k] = strains.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(k));
    }
    const double eh = result.GetHStrain();
    const double ratio = result.GetDeflectionRatio();
    const int category = result.GetDamageCategory();
    const double et = result.GetMaxTensileStrain();
    const double ec = result.GetMaxCompressiveStrain();
    // The left end of the diagram: the negated highest limit, or the segment's strain if that lies
    // further left. With a limit of 0.003, a strain of -0.001 gives -0.003 and a strain of -0.005
    // gives -0.005, so a strongly compressive result is still covered.
    const double emin = std::min(eh, -limits[4]);
    // T serves strains from zero upwards and C those from zero downwards. Both take the limiting
    // strain first and the horizontal strain second.
    auto T = [&](double e, double x)
    { return Tarvex::GroundelSolver::TensionZoneDeflectionRatio(L, H, eOverG, nu, t, y, I, e, x, kappa); };
    auto C = [&](double e, double x)
    { return Tarvex::GroundelSolver::CompressionZoneDeflectionRatio(L, H, eOverG, nu, t, y, I, e, x, kappa); };

    struct SLook
    {
        Tarvex::Data::Colour colour;
        int stipple;
    };
    static const SLook boundaries[4] = {{Tarvex::Data::MakeColour(0, 128, 0), 6},
                                        {Colours::Blue, 2},
                                        {Colours::Orange, 3},
                                        {Colours::Red, 4}};
    // Boundary k separates category k - 1 from category k and is the line on which the tensile
    // strain equals limits[k].
    for (int k = 1; k <= 4; ++k)
    {
        CCurveData curve = InteractionCurve("Cat. " + ChartString(3820 + k - 1) + " to " + ChartString(3820 + k),
                                            boundaries[k - 1].colour, boundaries[k - 1].stipple);
        const double e = limits[k];
        for (int j = 0; j < 50; ++j)
        {
            // Fifty points make 49 steps, hence the divisor. With emin = -0.0049 the step is
            // 0.0001 and x runs from -0.0049 to 0.
            const double x = emin + j * std::abs(emin) / 49.0;
            curve.AddPoint(x, C(e, x));
        }
        for (int j = 0; j < 50; ++j)
        {
            // Continues from 0 to the limit itself, so x rises through both loops and the two
            // halves join at zero strain into one line.
            const double x = j * std::abs(e) / 49.0;
            curve.AddPoint(x, T(e, x));
        }
        Graph().SetCurve(k - 1, curve);
    }
    CCurveData own = InteractionCurve(ChartString(3871) + Tarvex::DisplaySprintf(" (%1.6f) (%1.6f)", ec, et),
                                      Colours::NearBlack, 1);
    // This curve runs the other way, from et down to 0 and then on to emin. Both halves must keep
    // the same direction, or the line would jump back across the diagram.
    for (int j = 0; j < 50; ++j)
    {
        const double x = (49 - j) * et / 49.0;
        own.AddPoint(x, T(et, x));
    }
    for (int j = 0; j < 50; ++j)
    {
        const double x = j * emin / 49.0;
        // The limiting strain is still et on the compression side; only the horizontal strain and
        // the formula change.
        own.AddPoint(x, C(et, x));
    }
    Graph().SetCurve(4, own);
    CCurveData point;
    point.SetName(Tarvex::DisplaySprintf("Result (%.6f, %.6f - Cat. %i)", eh, ratio, category));
    point.SetLineStyle(CStyleData(CStyleData::StyleLine, 1, Colours::NearBlack, 0, 0));
    point.SetSymbolStyle(CStyleData(CStyleData::StyleSymbol, 1, Colours::NearBlack, 1, 3, 5, 25));
    // The strain and ratio go in unscaled, in the same terms as the curves, so the point can be
    // read directly against the boundaries.
    point.AddPoint(eh, ratio);
    Graph().SetCurve(5, point);
}

// ---- 113 and 114

void CGenericBuildingByBuildingChart::GetDroplistTitles(std::vector<SDroplistTitle>& titles) const
{
    titles = Titles(false, false, false);
}

void CGenericBuildingByBuildingChart::GetDroplistSelections(std::vector<int>& selections) const
{
    selections = {m_selection.iStage, m_selection.iEntity, m_selection.iOffset};
}

// There is no transect or segment list, as these charts run along the whole building; the offset
// therefore sits at index 2.
bool CGenericBuildingByBuildingChart::GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents)
{
    if (!Model())
    {
        return false;
    }
    StageAndEntityLists(selections, contents, 3);
    OffsetList(selections, contents, 2);
    SetUpChart(m_selection);
    return true;
}

std::string CGenericBuildingByBuildingChart::EntityDescription() const
{
    std::string text = BuildingDescription();
    if (const auto offset = OffsetText())
    {
        text += ", Offset: " + *offset;
    }
    return text;
}

// Transects are numbered from 1 and the first lies at zero. With an interval of 2.5 and a factor
// of 1, transect 4 is at 7.5.
double CGenericBuildingByBuildingChart::Chainage(int transect) const
{
    return (transect - 1) * Generic().GetInterval() * Factor(Tarvex::dimLength);
}

void CGenericBuildingByBuildingDisplacementChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf("Chainage (along generic building) %s", UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Displacement %s", UnitLabel(Tarvex::dimDisplacement));
}

// One point per transect on each curve, at the selected stage and offset. Red is vertical and blue
// horizontal, with a different stipple for maximum and minimum. A building without transects gives
// four empty curves.
void CGenericBuildingByBuildingDisplacementChart::BuildCurves()
{
    const CGenericBuilding& building = Generic();
    const int stage = m_selection.iStage;
    const int offset = m_selection.iOffset;
    const double displacement = Factor(Tarvex::dimDisplacement);
    CCurveData curves[4] = {StyledCurve("Max. Vertical Displacement", 1, Colours::Red, 1),
                            StyledCurve("Min. Vertical Displacement", 2, Colours::Red, 3),
                            StyledCurve("Max. Horizontal Displacement", 3, Colours::Blue, 1),
                            StyledCurve("Min. Horizontal Displacement", 4, Colours::Blue, 3)};
    for (int i = 1; i <= building.NumTransects(); ++i)
    {
        const double x = Chainage(i);
        // Settlements are stored positive downwards, so the largest vertical displacement is the
        // largest settlement: it makes the Max curve and plots above zero as it stands.
        curves[0].AddPoint(x, building.GetMaxDisplacementVertical(stage, i, offset) * displacement);
        curves[1].AddPoint(x, building.GetMinDisplacementVertical(stage, i, offset) * displacement);
        curves[2].AddPoint(x, building.GetMaxDisplacementHorizontal(stage, i, offset) * displacement);
        curves[3].AddPoint(x, building.GetMinDisplacementHorizontal(stage, i, offset) * displacement);
    }
    for (int c = 0; c < 4; ++c)
    {
        Graph().SetCurve(c, curves[c]);
    }
}

bool CGenericBuildingByBuildingDisplacementChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    // The 4 must match the number of curves set in BuildCurves.
    return NonZeroRule(Graph(), 4, filter);
}

void CGenericBuildingByBuildingMaxTensileStrainChart::AxisTitles(std::string& abscissa, std::string& ordinate) const
{
    abscissa = fmt::sprintf("Chainage (from start of generic building) %s", UnitLabel(Tarvex::dimLength));
    ordinate = fmt::sprintf("Max. Tensile Strain %s", UnitLabel(Tarvex::dimFactor));
}

// One value per transect, at the offset chosen in the list, scaled with the same dimFactor unit
// that AxisTitles names.
void CGenericBuildingByBuildingMaxTensileStrainChart::BuildCurves()
{
    const CGenericBuilding& building = Generic();
    const double strain = Factor(Tarvex::dimFactor);
    CCurveData curve = StyledCurve("Max. Tensile Strain", 1, Colours::Red, 1);
    for (int i = 1; i <= building.NumTransects(); ++i)
    {
        // Tension is stored positive: the largest tensile strain plots above the axis, as the
        // settlements do.
        curve.AddPoint(Chainage(i),
                       building.GetMaximumTensileStrain_Offset(m_selection.iStage, i, m_selection.iOffset, false) *
                           strain);
    }
    Graph().SetCurve(0, curve);
}

bool CGenericBuildingByBuildingMaxTensileStrainChart::MeetsExportFilter(const ChartExportFilter& filter) const
{
    return NonZeroRule(Graph(), 1, filter);
}

} // namespace Groundel::Charts
