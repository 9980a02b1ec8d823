#pragma once

// The questions asked before a displacement line or a polyline goes with the records that
// refer to it; the tables and the 3D view's deletion ask them in the same words.

namespace Groundel
{

inline constexpr const char* kBuildingsOnLines =
    "Buildings which refer to selected displacement lines will also be deleted.\ne.g. %s refers to %s.\n\n"
    "Do you wish to continue?";
inline constexpr const char* kUtilitiesOnLines =
    "Utilities which refer to selected displacement lines will also be deleted.\ne.g. %s refers to %s.\n\n"
    "Do you wish to continue?";
inline constexpr const char* kBuildingsAndUtilitiesOnLines =
    "Buildings and Utilities which refer to selected displacement lines will also be deleted.\ne.g. %s refers to %s "
    "and %s refers to %s.\n\nDo you wish to continue?";

// One part each, joined in this order; the caller closes the question.
inline constexpr const char* kGenericBuildingsOnPolylines =
    "Generic Buildings which refer to selected polylines will also be deleted.\ne.g. %s refers to %s.";
inline constexpr const char* kGenericUtilitiesOnPolylines =
    "Generic Utilities which refer to selected polylines will also be deleted.\ne.g. %s refers to %s.";
inline constexpr const char* kRailTracksOnPolylines =
    "Rail Tracks which refer to selected polylines will also be deleted.\ne.g. %s refers to %s.";
inline constexpr const char* kDisplacementLocationsOnPolylines =
    "Displacement Locations that refer to selected polylines will also be deleted.\ne.g. %s refers to %s.\n";

} // namespace Groundel
