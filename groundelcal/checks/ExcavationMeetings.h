#pragma once

#include <array>
#include <functional>
#include <set>
#include <vector>

class GroundelData;

// Which excavations meet in plan. Entry [number - 1][shape] of each shape's list holds the
// numbers of the excavations of that shape (CExcavation::EShape) that the excavation meets.
struct SExcavationMeetings
{
    std::vector<std::array<std::set<int>, 2>> polygonal;
    std::vector<std::array<std::set<int>, 2>> circular;
    int pairs = 0; // each meeting pair once
};

// Finds every pair of excavations that meet: polygons whose outlines touch, cross or hold one
// another; shafts whose circles overlap; a shaft and a polygon when a vertex of the polygon
// lies within the circle or the centre lies within a radius of a side (beside it, not beyond
// its ends). `cancelled` is asked before each pair; the search stops with false when it
// answers true, the pairs found so far kept.
bool FindMeetingExcavations(const GroundelData& model, SExcavationMeetings& meetings,
                            const std::function<bool()>& cancelled);
