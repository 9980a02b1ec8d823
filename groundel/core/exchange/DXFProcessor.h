#pragma once

// Turns the background drawing's entities on the five recognised layers into model records.

#include "tvdata/geometry/Vec.h"

#include <array>
#include <string>
#include <vector>

class GroundelData;

namespace Tarvex::Data
{
struct CDXFData;
}

class CDXFProcessor
{
public:
    // The counters, numbered as the summary reads them (1-based).
    enum ECounter : int
    {
        LinesTunnels = 1,
        PolylinesTunnels,
        LWPolylinesTunnels,
        LinesBuildings,
        PolylinesBuildings,
        LWPolylinesBuildings,
        LinesUtilities,
        PolylinesUtilities,
        LWPolylinesUtilities,
        PolylinesExcavations,
        LWPolylinesExcavations,
        CirclesExcavations,
        LinesRailTracks,
        PolylinesRailTracks,
        LWPolylinesRailTracks,
        Tunnels,
        SpecificBuildings,
        SubBuildings,
        SpecificUtilities,
        SubUtilities,
        PolygonalExcavations,
        CircularExcavations,
        DisplacementLines,
        Polylines,
        RailTracks,
        NumCounters = RailTracks
    };

    explicit CDXFProcessor(GroundelData& model) : m_model(&model) {}

    // Each pass works on every background entity of its kind, first to last, then deletes
    // those on the layers it handles.
    void ProcessLines();
    void ProcessPolylines();
    void ProcessLWPolylines();
    void ProcessCircles();

    int Counter(int number) const { return m_counters.at(static_cast<std::size_t>(number - 1)); }
    // Recognised entities by kind: lines, polylines, LW polylines, circles.
    std::array<int, 4> Recognised() const;

    // Whether the pass of a kind (0 lines, 1 polylines, 2 LW polylines, 3 circles) turns
    // entities on this layer into records.
    static bool HandlesLayer(int kind, const std::string& layer);
    // Of the entities from firstNew[kind] (1-based) on, those that no pass will take.
    static std::array<int, 4> StayingBackground(const Tarvex::Data::CDXFData& dxf, const std::array<int, 4>& firstNew);
    // Whether no pass would take any entity of the drawing: importing it adds background only,
    // which no result depends on.
    static bool BackgroundOnly(const Tarvex::Data::CDXFData& drawing);

    // The closing summary of a drawing import.
    std::string Summary(const std::string& path, const std::array<int, 4>& background) const;

private:
    int& Raise(ECounter c) { return ++m_counters[static_cast<std::size_t>(c - 1)]; }
    // The displacement line of a building or utility segment; its length in plan.
    double AppendDisplacementLine(const std::string& name, const Vec3<double>& a, const Vec3<double>& b);
    void BuildingSegment(const std::string& name, const Vec3<double>& a, const Vec3<double>& b);
    void UtilitySegment(const std::string& name, const Vec3<double>& a, const Vec3<double>& b);
    void Tunnel(const std::string& name, const Vec3<double>& a, const Vec3<double>& b);
    void RailTrack(const std::string& name, const std::vector<Vec3<double>>& points);
    void PolygonalExcavation(const std::string& name, const std::vector<Vec3<double>>& points);
    // Segments, tunnels, excavation or rail track of one polyline-like entity.
    void Polyline(int kind, const std::string& layer, const std::vector<Vec3<double>>& points);

    GroundelData* m_model;
    std::array<int, NumCounters> m_counters{};
};
