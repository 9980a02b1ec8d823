/*
 * Writes building damage results as CSV rows, for specific buildings by segment, for their
 * critical values, and for generic buildings with selectable columns. Each exported function walks
 * the selected stages, then the buildings, and turns stored values into the chosen units as it
 * fills a row. Columns are positional, so the order in which values are added is the file format.
 * Values that do not exist appear as a placeholder, which keeps later columns in place. Generic
 * results are first collected and sorted per building, whereas the other rows are written as they
 * are met.
 */
#include "groundelcal/export/BuildingDamageCSV.h"

#include "groundelcal/export/CSVConventions.h"
#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Groundel::CSV;
using Tarvex::Data::CUnit;
using Tarvex::GeoGlobal::ECurvature;

namespace
{

// These names identify the section a row belongs to and are part of the exported format.
constexpr std::string_view kSpecificUncombined = "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS";
constexpr std::string_view kSpecificCombined = "BDA_SPECIFIC_RESULT_COMBINED_SEGMENTS";
constexpr std::string_view kCriticalValues = "BDA_SPECIFIC_RESULT_UNCOMBINED_SEGMENTS_CRITICAL_VALUES";
constexpr std::string_view kGenericUncombined = "BDA_GENERIC_RESULT_UNCOMBINED_SEGMENTS";
constexpr std::string_view kGenericCombined = "BDA_GENERIC_RESULT_COMBINED_SEGMENTS";

// Strains and deflection ratios; gradients are plain numbers.
constexpr int kRatio = Tarvex::dimFactor;
constexpr int kPlain = Tarvex::dimNone;

std::string DamageCategoryText(int category)
{
    static const std::array<const char*, 5> texts = {"0 (Negligible)", "1 (Very Slight)", "2 (Slight)",
                                                     "3 (Moderate)", "4 (Severe)"};
    // Both bounds are tested before indexing, so 3 gives "3 (Moderate)" while -1 or 5 gives the
    // placeholder.
    return category >= 0 && category < static_cast<int>(texts.size())
               ? texts[static_cast<std::size_t>(category)]
               : std::string(Placeholder);
}

// The radius of the largest curvature in the length unit; the placeholder for no curvature.
std::string MinimumRadius(double maxCurvature, const CUnit& units)
{
    // The sign only tells the direction of bending, and a radius is wanted as a size. Zero has to
    // be caught because its radius would be infinite. The unit factor is applied after the
    // inversion, as it is a factor for lengths: -0.002 gives 500, and with a factor of 1000 the
    // text shows 500000.
    const double curvature = std::fabs(maxCurvature);
    return curvature == 0.0 ? std::string(Placeholder)
                            : Real(1.0 / curvature * units.Conversion(Tarvex::dimLength));
}

std::string GradientOrPlaceholder(bool found, double gradient, const CUnit& units)
{
    // The flag is needed because 0 is a valid gradient and must stay distinct from one that was
    // not determined.
    return found ? Real(gradient * units.Conversion(kPlain)) : std::string(Placeholder);
}

// ---------------------------------------------------------------- specific buildings

// One row per result of the building's list for (stage, offset); the segment's ends are
// placed where its start and end distances lie along the building.
void WriteSpecificSegments(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                           const SCSVExportData& selection, int stage, bool combined)
{
    const double length = units.Conversion(Tarvex::dimLength);
    for (int b = 1; b <= data.NumSpecificBuildings(); ++b)
    {
        const CSpecificBuilding& building = data.GetSpecificBuilding(b);
        // Buildings and segments are counted from 1 but offsets from 0, which is why k is written
        // as k + 1 below.
        const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
        for (int k = 0; k < offsets; ++k)
        {
            // Offsets without combined segments are passed over, so they leave no row in the
            // combined section.
            if (combined && !building.CombinedSegmentsExist(stage, k))
                continue;
            const int segments = building.NumBuildingDamageResults(stage, combined, k);
            for (int t = 1; t <= segments; ++t)
            {
                const CBuildingDamageResult& result = building.GetBuildingDamageResult(stage, combined, k, t);
                // Start and end are distances along the building; the rows need points in space,
                // so both are converted through the building's position in the data.
                const auto start = SpecificBuildingPoint(data, building, result.GetStart());
                const auto end = SpecificBuildingPoint(data, building, result.GetEnd());
                CRow row(combined ? kSpecificCombined : kSpecificUncombined, stage, selection);
                row.Add(Int(b)).Add(Text(building.GetName())).Add(Text(building.GetSubBuildingName()));
                row.Add(Int(k + 1)).Add(Int(t));
                // Gives six columns, x, y and z of the start and then of the end.
                for (const auto& point : {start, end})
                    for (int axis = 0; axis < 3; ++axis)
                        row.Add(Coordinate(point, axis, length));
                // The category is a bare number here, while generic rows spell it out through
                // DamageCategoryText.
                row.Add(Int(result.GetDamageCategory()));
                row.WriteSeparated(file);
            }
        }
    }
}

// ---------------------------------------------------------------- generic buildings

// The values of a generic row in the order of CBDAExportItems::GetColumnFlags.
std::vector<std::string> GenericColumns(const CExportBDResult& row, bool combined, const CUnit& units)
{
    const double length = units.Conversion(Tarvex::dimLength);
    const double ratio = units.Conversion(kRatio);
    // CollectGenericRows uses NaN for the ends of a transect without points; this turns them into
    // placeholders instead of printing NaN.
    const auto coordinate = [&](double value)
    { return std::isfinite(value) ? Real(value * length) : std::string(Placeholder); };
    // AddChosen pairs these values with the column flags by position, so a value added, removed or
    // moved here needs the same change in the flags. L/H is a ratio of two lengths and takes no
    // unit factor.
    return {
        Text(fmt::sprintf(combined ? "Building %i : %s" : "Generic Building %i : %s", row.GetBuildingNo(),
                          row.GetBuildingName())),
        Text(fmt::sprintf("Polyline %i : %s", row.GetPolylineNo(), row.GetPolylineName())),
        Real(row.GetLH()),
        Int(row.GetTransectNo()),
        coordinate(row.GetStartX()),
        coordinate(row.GetStartY()),
        coordinate(row.GetStartZ()),
        coordinate(row.GetEndX()),
        coordinate(row.GetEndY()),
        coordinate(row.GetEndZ()),
        Real(row.GetVertOffset() * length),
        Int(row.GetSegmentNo()),
        Real(row.GetStart() * length),
        Real(row.GetLength() * length),
        row.GetCurvatureAsString(),
        Real(row.GetDeflectionRatio() * ratio),
        Real(row.GetHStrain() * ratio),
        Real(row.GetMaxTensileStrain() * ratio),
        GradientOrPlaceholder(row.GetMaxGradientOfHDispCurveSet(), row.GetMaxGradientOfHDispCurve(), units),
        GradientOrPlaceholder(row.GetMaxGradientOfVDispCurveSet(), row.GetMaxGradientOfVDispCurve(), units),
        MinimumRadius(row.GetMaxCurvature(), units),
        DamageCategoryText(row.GetDamageCategory()),
    };
}

// The rows of one generic building at a stage, in ascending L/H.
std::vector<CExportBDResult> CollectGenericRows(const GroundelData& data, int b, int stage, bool combined)
{
    const CGenericBuilding& building = data.GetGenericBuilding(b);
    const CBuildingDamageProperties& properties = building.GetBuildingDamageProperties();
    const int polyline = building.GetPolyline();
    // The polyline number is checked against the data first; a building that refers to none of the
    // polylines still gets its rows, with an empty name.
    const std::string polylineName = polyline >= 1 && polyline <= data.NumPolylines()
                                         ? data.GetPolyline(polyline).GetName()
                                         : std::string();
    const double nan = std::nan("");

    std::vector<CExportBDResult> rows;
    for (int j = 1; j <= building.NumTransects(); ++j)
    {
        const CBuildingTransect& transect = building.GetTransect(j);
        const int points = transect.NumberOfPoints(stage);
        // The end points are those of this stage and are shared by all segments of the transect,
        // so they are fetched once, outside the inner loops. Without points the rows are kept and
        // only the coordinates are missing.
        const Vec3<double> start = points > 0 ? transect.GetPoint(stage, 1) : Vec3<double>(nan, nan, nan);
        const Vec3<double> end = points > 0 ? transect.GetPoint(stage, points) : Vec3<double>(nan, nan, nan);
        for (int k = 0; k < properties.NumberOfVerticalOffsets(); ++k)
        {
            if (combined && !transect.CombinedSegmentsExist(stage, k))
                continue;
            // L/H varies inside the transect loop, so the rows are not yet in their final order.
            // Transects 1 and 2 with ratios 1 and 2 are collected as (1, 1), (1, 2), (2, 1), (2,
            // 2) and leave the sort as (1, 1), (2, 1), (1, 2), (2, 2), given as (transect, ratio).
            for (int i = 0; i < building.NumLOverH(); ++i)
            {
                const int segments = transect.NumBuildingDamageResults(stage, combined, k, i);
                // Results are fetched with 0-based offset and ratio indices, but the values of
                // both are looked up by 1-based number, hence i + 1 and k + 1 in the row.
                for (int s = 1; s <= segments; ++s)
                    rows.emplace_back(transect.GetBuildingDamageResult(stage, combined, k, i, s), b,
                                      building.GetName(), polyline, polylineName, j,
                                      building.GetLOverH(i + 1), properties.GetVerticalOffset(k + 1), s,
                                      start.x, start.y, start.z, end.x, end.y, end.z);
            }
        }
    }
    // Stable, so that a file is the same every time it is written.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CExportBDResult& a, const CExportBDResult& b)
                     { return a.GetLH() < b.GetLH(); });
    return rows;
}

void WriteGenericSegments(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                          const SCSVExportData& selection, const CBDAExportItems& columns, int stage,
                          bool combined)
{
    // A local copy, so that switching columns off for the combined section does not alter the
    // user's choice.
    std::vector<bool> flags = columns.GetColumnFlags();
    if (combined)
    {
        // The combined section has no gradient or radius columns, whatever the choice.
        const std::size_t shift = CExportTransectInfo::NumFlags;
        // The flags for the transect information come first in the list, so an item's own index
        // has to be shifted past them.
        for (std::size_t flag : {CBDAExportItems::GradHorzDispCurve, CBDAExportItems::GradVertDispCurve,
                                 CBDAExportItems::MinRadCurv})
            flags[flag + shift] = false;
    }
    // Sorting happens within one building; the buildings themselves stay in ascending number.
    for (int b = 1; b <= data.NumGenericBuildings(); ++b)
        for (const CExportBDResult& result : CollectGenericRows(data, b, stage, combined))
            CRow(combined ? kGenericCombined : kGenericUncombined, stage, selection)
                .AddChosen(GenericColumns(result, combined, units), flags)
                .WriteTerminated(file);
}

} // namespace

void WriteCSVBDAResults(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                        const SCSVExportData& selection)
{
    const bool uncombined = selection.m_bSpecificBuildingsUncombined;
    const bool combined = selection.m_bSpecificBuildingsCombined;
    // Returns before the unit block, so that a selection without either section adds nothing to
    // the file.
    if (!uncombined && !combined)
        return;
    // Written once for all stages, unlike the generic export, which repeats it for each stage.
    WriteUnitBlock(file, units, false);
    for (int stage : StagesWritten(selection))
    {
        if (uncombined)
            WriteSpecificSegments(data, file, units, selection, stage, false);
        if (combined)
            WriteSpecificSegments(data, file, units, selection, stage, true);
    }
}

void WriteCSVBDAResults_CritValues(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                                   const SCSVExportData& selection)
{
    // No selection flag is tested here, so the caller decides whether this section is wanted; the
    // unit block is written even if no rows follow.
    WriteUnitBlock(file, units, false);
    const double ratio = units.Conversion(kRatio);
    for (int stage : StagesWritten(selection))
    {
        for (int b = 1; b <= data.NumSpecificBuildings(); ++b)
        {
            const CSpecificBuilding& building = data.GetSpecificBuilding(b);
            const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
            for (int k = 0; k < offsets; ++k)
            {
                // One row for each stage, building and offset, whether or not the building has
                // segments there.
                CRow row(kCriticalValues, stage, selection);
                row.Add(Int(b)).Add(Text(building.GetName())).Add(Text(building.GetSubBuildingName()));
                row.Add(Int(k + 1));
                row.Add(Real(building.GetMaxDeflnRatio(stage, k) * ratio));
                row.Add(Real(building.GetMaxHorizStrain(stage, k) * ratio));
                row.Add(Real(building.GetMaxGradientOfVDispCurve(stage, k) * units.Conversion(kPlain)));
                // Settlement uses the displacement unit, which is set apart from the length unit
                // used for radii.
                row.Add(
                    Real(building.GetMaxSettlement(stage, k) * units.Conversion(Tarvex::dimDisplacement)));
                row.Add(Real(building.GetMaxTensileStrain(stage, k) * ratio));
                row.Add(GradientOrPlaceholder(building.GetMaxGradientOfHDispCurveSet(stage, k),
                                              building.GetMaxGradientOfHDispCurve(stage, k), units));
                // The vertical gradient already appears above as a plain number; in this column an
                // undetermined one shows as the placeholder.
                row.Add(GradientOrPlaceholder(building.GetMaxGradientOfVDispCurveSet(stage, k),
                                              building.GetMaxGradientOfVDispCurve(stage, k), units));
                // Hogging comes before sagging. MinimumRadius drops the sign, so both can go
                // through the same function, and a building that bends in one direction only gets
                // a placeholder for a curvature of 0.
                row.Add(MinimumRadius(building.GetMaxCurvature(stage, k, Tarvex::GeoGlobal::Hogging), units));
                row.Add(MinimumRadius(building.GetMaxCurvature(stage, k, Tarvex::GeoGlobal::Sagging), units));
                row.Add(Int(building.GetMaxDamageCategory(stage, k)));
                row.WriteSeparated(file);
            }
        }
    }
}

void WriteCSVGenericBDAResults(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                               const SCSVExportData& selection, const CBDAExportItems& columns)
{
    // Without any chosen column the rows would carry no results, so the whole export is left out,
    // unit blocks included.
    if (columns.None())
        return;
    const bool uncombined = selection.m_bGenericBuildingsUncombined;
    const bool combined = selection.m_bGenericBuildingsCombined;
    for (int stage : StagesWritten(selection))
    {
        // Inside the loop, so each stage starts with its own unit block; the test avoids blocks
        // with nothing after them when neither section is selected.
        if (uncombined || combined)
            WriteUnitBlock(file, units, false);
        if (uncombined)
            WriteGenericSegments(data, file, units, selection, columns, stage, false);
        if (combined)
            WriteGenericSegments(data, file, units, selection, columns, stage, true);
    }
}
