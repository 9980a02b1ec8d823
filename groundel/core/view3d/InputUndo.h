#pragma once

// Graphical input changes the same record lists as the tables, so it logs its changes in the
// same undo log and in the same forms: each finished input (a drawing, an edit, a deletion) is
// one step, and the log's record numbers stay true for the steps logged before it.

#include "groundel/core/tables/Undoable.h"
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Groundel::View3D
{

using Tables::UndoableAppend;
using Tables::UndoableReplaceAll;
using Tables::UndoableStoreAll;

// The undoable record lists of a model as they were, to log a change made without the helpers
// (a deletion that also renumbers the references of other records) once it is done.
class CRecordListsBefore
{
public:
    explicit CRecordListsBefore(GroundelData& m)
        : m_tunnels(m.GetTunnels()), m_points(m.GetDisplacementPoints()), m_lines(m.GetDisplacementLines()),
          m_dispPolylines(m.GetDisplacementPolylines()), m_grids(m.GetDisplacementGrids()),
          m_buildings(m.GetSpecificBuildings()), m_utilities(m.GetSpecificUtilities()), m_polylines(m.GetPolylines()),
          m_genericBuildings(m.GetGenericBuildings()), m_genericUtilities(m.GetGenericUtilities()),
          m_railTracks(m.GetRailTracks()), m_polygonal(m.GetPolygonalExcavations()),
          m_circular(m.GetCircularExcavations())
    {
    }

    // Logs, as one step, what puts the changed lists back as they were: those whose length
    // changed, and those that refer to displacement lines or polylines when some of these went
    // (their references were renumbered). Nothing is logged when nothing changed.
    void LogChanges(Tarvex::CUndoRedoManager& log, GroundelData& m)
    {
        const bool lines = m.GetDisplacementLines().size() != m_lines.size();
        const bool polylines = m.GetPolylines().size() != m_polylines.size();
        bool started = false;
        const auto list = [&](auto& live, auto& before, bool refersToRemoved)
        {
            if (live.size() == before.size() && !refersToRemoved)
            {
                return;
            }
            if (!started)
            {
                Tables::LogBatchStart(log);
                started = true;
            }
            auto after = std::move(live);
            live = std::move(before);
            UndoableReplaceAll(log, live, after);
        };
        list(m.GetTunnels(), m_tunnels, false);
        list(m.GetDisplacementPoints(), m_points, false);
        list(m.GetDisplacementLines(), m_lines, false);
        list(m.GetDisplacementPolylines(), m_dispPolylines, polylines);
        list(m.GetDisplacementGrids(), m_grids, false);
        list(m.GetSpecificBuildings(), m_buildings, lines);
        list(m.GetSpecificUtilities(), m_utilities, lines);
        list(m.GetPolylines(), m_polylines, false);
        list(m.GetGenericBuildings(), m_genericBuildings, polylines);
        list(m.GetGenericUtilities(), m_genericUtilities, polylines);
        list(m.GetRailTracks(), m_railTracks, polylines);
        list(m.GetPolygonalExcavations(), m_polygonal, false);
        list(m.GetCircularExcavations(), m_circular, false);
        if (started)
        {
            Tables::LogBatchEnd(log);
        }
    }

private:
    std::vector<GeoTunnel> m_tunnels;
    std::vector<Tarvex::Data::CDisplacementPoint> m_points;
    std::vector<Tarvex::Data::CDisplacementLine> m_lines;
    std::vector<Tarvex::Data::CDisplacementPolyline> m_dispPolylines;
    std::vector<Tarvex::Data::CDisplacementGrid> m_grids;
    std::vector<CSpecificBuilding> m_buildings;
    std::vector<CSpecificUtility> m_utilities;
    std::vector<Tarvex::Data::CPolylinePlus> m_polylines;
    std::vector<CGenericBuilding> m_genericBuildings;
    std::vector<CGenericUtility> m_genericUtilities;
    std::vector<CRailTrack> m_railTracks;
    std::vector<CPolygonalExcavation> m_polygonal;
    std::vector<CCircularExcavation> m_circular;
};

} // namespace Groundel::View3D
