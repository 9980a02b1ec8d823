#pragma once

// The movements along one displacement line (103) or polyline (104) at one stage, and at
// one location over every stage (105).

#include "groundel/core/charts/ResultsChart.h"

namespace Groundel::Charts
{

class CDisplacementLineChart : public CResultsChart
{
public:
    // `polyline` false: code 103, a displacement line; true: code 104, a polyline.
    explicit CDisplacementLineChart(bool polyline);

    bool MeetsExportFilter(const ChartExportFilter& filter) const override;

    // The plan distance between neighbouring result points (SI); 0 without intervals.
    double PointSpacing() const;

protected:
    int NumEntities() const override;
    std::vector<std::string> EntityList() const override;
    std::string EntityTitle() const override;
    std::string EntityDescription() const override;
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void BuildCurves() override;

private:
    bool m_bPolyline;
};

class CAnyLocationChart : public CResultsChart
{
public:
    enum EDataKind
    {
        kPoint = 0,
        kLine = 1,
        kPolyline = 2,
        kGrid = 3
    };

    CAnyLocationChart();

    void GetDroplistTitles(std::vector<SDroplistTitle>& titles) const override;
    void GetDroplistSelections(std::vector<int>& selections) const override;
    bool GetDroplistContents(std::vector<int>& selections, DroplistTexts& contents) override;

    // Chooses the first kind of displacement data the model holds (what opening does).
    void ChooseFirstDataKind();

    int DataKind() const { return m_iDataKind; }
    int LocationIndex() const { return m_iLocation; }
    // The 0-based location of the entity that list entry `entry` stands for, -1 for none.
    int LocationOfEntry(int entry) const;

protected:
    int NumEntities() const override;
    std::vector<std::string> EntityList() const override;
    std::string EntityTitle() const override { return std::string(); }
    std::string EntityDescription() const override { return std::string(); }
    void AxisTitles(std::string& abscissa, std::string& ordinate) const override;
    void CorrectSelection(ChartSelection& selection) const override;
    void SetUpTexts() override;
    void BuildCurves() override;

private:
    struct SLocation
    {
        int location; // 0-based, within the entity
        double x, y, z; // SI
    };
    // The locations of the chosen entity that have a position, in order.
    std::vector<SLocation> Locations() const;
    std::vector<int> KindsPresent() const;
    std::string PositionText(const SLocation& location, bool spaced) const;

    int m_iLocation = 0;
    int m_iKindEntry = 0;
    int m_iDataKind = 0;
    std::vector<std::pair<int, int>> m_kinds; // (list entry, data kind)
};

} // namespace Groundel::Charts
