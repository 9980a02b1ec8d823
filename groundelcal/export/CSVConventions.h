#pragma once

#include "groundelcal/export/CSVTextFile.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSpecificBuilding;
class CSpecificUtility;
class CUtilityTransect;
class GroundelData;

using SCSVExportData = Tarvex::Data::SinkelGroundelData::SCSVExportData;

// What every damage section of the results CSV file shares: rows that start with a section
// tag and carry no titles, values in the export's units, and a unit block per section.
namespace Groundel::CSV
{

inline constexpr std::string_view Separator = ",";
inline constexpr std::string_view LineEnd = "\n";
// A value that was not found.
inline constexpr std::string_view Placeholder = "-";

// A text as it stands; in double quotes (inner quotes doubled) when it holds the separator,
// a quote or a line end, so that a name can never shift the columns after it.
std::string Text(std::string_view text);
std::string Int(int value);
// "%.14g" in the C locale.
std::string Real(double value);
// A point's coordinate times the factor, or the placeholder when there is no point.
std::string Coordinate(const std::optional<Vec3<double>>& point, int axis, double factor);

// The stage indices the selection writes, ascending.
std::vector<int> StagesWritten(const SCSVExportData& selection);

// "<dimension name>,<index of the current unit>" for displacement and length; with
// `rotation` a third line for the rotation dimension, whose index is always 1.
void WriteUnitBlock(CCSVTextFile& file, const Tarvex::Data::CUnit& units, bool rotation);

// One row: the tag, the stage index unless the selection omits it, then the values added.
class CRow
{
public:
    CRow(std::string_view tag, int stage, const SCSVExportData& selection);
    CRow& Add(std::string value)
    {
        m_values.push_back(std::move(value));
        return *this;
    }
    CRow& Add(const std::vector<std::string>& values);
    // Of `values`, those whose flag is on (flags and values in the same order).
    CRow& AddChosen(const std::vector<std::string>& values, const std::vector<bool>& flags);
    // The values separated, then the line end.
    void WriteSeparated(CCSVTextFile& file) const;
    // Every value followed by the separator, the last included, then the line end.
    void WriteTerminated(CCSVTextFile& file) const;

private:
    std::vector<std::string> m_values;
};

// ---- where results lie. Distances along displacement lines and polylines are measured in
// plan from their start; none of these answers a point that is not on the item.

// The point of a specific building's displacement line at `distance` from the building's
// start (which lies at the building's line start along the line).
std::optional<Vec3<double>> SpecificBuildingPoint(const GroundelData& data, const CSpecificBuilding& building,
                                                  double distance);
// The point of a specific utility at `distance` from its start along its line or polyline.
std::optional<Vec3<double>> SpecificUtilityPoint(const GroundelData& data, const CSpecificUtility& utility,
                                                 double distance);
// The point of a transect at `distance` from its first result point of the stage, towards its
// last.
std::optional<Vec3<double>> TransectPoint(const CUtilityTransect& transect, int stage, double distance);
// The first or the last result point of a transect at the stage.
std::optional<Vec3<double>> TransectEnd(const CUtilityTransect& transect, int stage, bool last);

// "Polyline %i : %s" with the model polyline's name (empty for a number that names none).
std::string PolylineLabel(const GroundelData& data, int polyline);

} // namespace Groundel::CSV
