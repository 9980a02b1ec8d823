/*
 * Walks a fixed table of input items, asks the availability check about each one, and pairs those
 * that pass with a count taken from the model. Nothing is kept between calls, so the rows show the
 * model as it was when they were built.
 */
#include "groundel/core/document/ModelSummary.h"

#include "groundel/core/outputs/Availability.h"
#include "groundelcal/model/GroundelData.h"

#include <utility>

namespace Groundel
{

std::vector<SSummaryRow> ModelSummaryRows(const GroundelData& data)
{
    // Rows come out in table order, not by id: 4 follows 18. Each id goes to both the availability
    // check and the count, and leaves in the row as its moduleId.
    static const std::pair<int, const char*> items[] = {
        {12, "Tunnels"},
        {13, "Mines"},
        {14, "Polygonal Excavations"},
        {15, "Circular Excavations"},
        {17, "Horizontal Ground Movement Curves"},
        {18, "Vertical Ground Movement Curves"},
        {4, "Polylines"},
        {6, "Displacement Points"},
        {7, "Displacement Lines"},
        {8, "Displacement Polylines"},
        {9, "Displacement Grids"},
        {10, "Imported Displacements Sets"},
        {11, "Background Data"},
        {19, "Damage Category Strains"},
        {20, "Specific Buildings"},
        {22, "Generic Buildings"},
        {24, "Utility Dimensions"},
        {25, "Acceptance Criteria"},
        {27, "Specific Utilities"},
        {28, "Generic Utilities"},
        {29, "Rail Acceptance Criteria"},
        {30, "Rail Tracks"},
        {31, "Stages"},
        {32, "Stage Properties"},
    };
    std::vector<SSummaryRow> rows;
    for (const auto& [id, name] : items)
    {
        // Availability alone decides; the count is not tested, so an available item with zero
        // records still gets its row.
        if (IsItemAvailable(data, id))
        {
            // The summary counts records: with corner smoothing every stage is also shown
            // smoothed, which doubles the stage indices but not the stages the user defined.
            rows.push_back({id, name, id == 31 ? data.NumActualStages(false, false) : ItemHasData(data, id)});
        }
    }
    return rows;
}

std::string ProblemTypeText(const GroundelData& data)
{
    // Any problem type other than MINE gets the tunnels text.
    return data.GetGeneral().GetProblemType() == GeoGroundelGeneral::MINE ? "Mines" : "Tunnels and excavations";
}

} // namespace Groundel
