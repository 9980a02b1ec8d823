#pragma once

// The building charts: the displacements along a specific building (107) or a generic
// building's transect (111) with the damage segments marked, the damage-interaction diagram
// of one segment (108, 112), and a generic building as a whole, one point per transect (113
// displacement extremes, 114 largest tensile strain).

#include "groundel/core/charts/ResultsChart.h"
#include "groundel/core/charts/SegmentMarkers.h"

class CBuildingDamageProperties;
class CBuildingDamageResult;
class CGenericBuilding;
class CSpecificBuilding;

namespace Groundel::Charts
{

// What the building charts share: the building's lists and its damage segments.
class CBuildingChart : public CResultsChart
{
public:
    CBuildingChart(int code, bool generic);

    bool IsGeneric() const { return m_bGeneric; }
    // The segment results the chart's selection names (the transect's first L/H level for the
    // displacement chart, the chosen one for the damage-interaction chart).
    int NumSegments() const;
    const CBuildingDamageResult& Segment(int number) const;

protected:
    int NumEntities() const override;
    std::vector<std::string> EntityList() const override;
    std::string EntityTitle() const override;
    void CorrectSelection(ChartSelection& selection) const override;

    const CSpecificBuilding& Specific() const;
    const CGenericBuilding& Generic() const;
    const CBuildingDamageProperties& Properties() const;
    int NumTransects() const;
    int NumOffsets() const;
    int NumLOverH() const;
    // The L/H level whose segments the chart reads.
    virtual int SegmentLevel() const { return 0; }
    bool CombinedSegmentsExist() const;
    // "Specific Building 1: A/B" or "Generic Building 1: A".
    std::string BuildingDescription() const;
    std::string TransectDescription() const;
    // The offset as "%.3f%s" (nullopt without offsets).
    std::optional<std::string> OffsetText() const;

    // The lists' titles: stage, building, then the transect, offset, L/H, segment-set and
    // segment lists that the kind has.
    std::vector<SDroplistTitle> Titles(bool lh, bool segments, bool segment) const;
    // List builders: each corrects its selection and stores it.
    void TransectList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list);
    // The specific charts write "%.3f %s", the generic ones "%.3f%s".
    void OffsetList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list);
    void LOverHList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list);
    void SegmentsList(std::vector<int>& selections, DroplistTexts& contents, std::size_t list);
    // Copies the selection into the pending one and names the segment-combination command.
    int SegmentCombinations();

private:
    bool m_bGeneric;
};

// 107 and 111.
class CBuildingDisplacementChart : public CBuildingChart
{
public:
    explicit CBuildingDisplacementChart(bool generic);

    void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const override;
    void GetDroplistSelections(std::vector<int>& selections) const override;
    bool GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents) override;
    int OnToolbarButtonDots(int list) override;
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;
    void BeforeDrawing(const std::optional<Tarvex::Graph::SRange>& zoomY) override;

    // The markers of the chart's segments at the given heights (the label at `upper`).
    void FitSegmentMarkers(double upper, double lower);
    int NumMarkedSegments() const { return m_iMarked; }

protected:
    std::string EntityDescription() const override;
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;

private:
    int m_iMarked = 0;
};

// 108 and 112.
class CBuildingDamageInteractionChart : public CBuildingChart
{
public:
    explicit CBuildingDamageInteractionChart(bool generic);

    void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const override;
    void GetDroplistSelections(std::vector<int>& selections) const override;
    bool GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents) override;
    int OnToolbarButtonDots(int list) override;
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

    // The chosen segment exists and its diagram is drawn (mouse moves pass to the graph).
    bool SegmentShown() const { return m_bSegmentShown; }

protected:
    int SegmentLevel() const override;
    std::string EntityDescription() const override;
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    int LegendWidth() const override { return 80; }
    void SetUpTexts() override;
    void BuildCurves() override;

private:
    bool m_bSegmentShown;
};

// 113 and 114.
class CGenericBuildingByBuildingChart : public CBuildingChart
{
public:
    using CBuildingChart::CBuildingChart;

    void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const override;
    void GetDroplistSelections(std::vector<int>& selections) const override;
    bool GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents) override;

protected:
    std::string EntityDescription() const override;
    // Transect i's chainage in the length unit.
    double Chainage(int transect) const;
};

class CGenericBuildingByBuildingDisplacementChart : public CGenericBuildingByBuildingChart
{
public:
    CGenericBuildingByBuildingDisplacementChart() : CGenericBuildingByBuildingChart(Output::kGenericBuildingDisplacementChart, true) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

class CGenericBuildingByBuildingMaxTensileStrainChart : public CGenericBuildingByBuildingChart
{
public:
    CGenericBuildingByBuildingMaxTensileStrainChart() : CGenericBuildingByBuildingChart(Output::kGenericBuildingMaxTensileStrainChart, true) {}
    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

protected:
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;
};

} // namespace Groundel::Charts
