#pragma once

// Where the transects of a generic building or utility lie: stations at a fixed interval along
// a plan polyline, each crossed at right angles by a straight run of points centred on it.

#include "tvdata/geometry/Polyline.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/SinkelGroundelData.h"

#include <cstdint>
#include <functional>
#include <string>

namespace GroundelModel
{

// Stations at 0, I, 2I ... up to the polyline's length; a length that is a whole number of
// intervals (within rounding) has a station at its end too. 0 for an interval that is not
// positive or a count that would not be finite.
int TransectCount(double polylineLength, double interval);
// The same stations counted in full, for what an analysis would store: the largest value where
// the count would not fit, so that a count TransectCount cannot give is refused, not taken as 0.
std::uint64_t TransectsNeeded(double polylineLength, double interval);

struct TransectStation
{
    Vec3<double> point;  // on the polyline
    Vec3<double> across; // unit plan vector to the right of the direction of travel; zero
                         // where the polyline gives no direction
};

// The station at a chainage (held to the polyline's length); false for a polyline of fewer
// than two points or a chainage it cannot place.
bool TransectStationAt(const Tarvex::Data::CPolyline& polyline, double chainage, TransectStation& station);

// Offset along `across` of point j (from 0) of `points` points spread over `length`: from
// +length/2 to -length/2; a single point lies on the polyline.
double TransectPointOffset(double length, int points, int j);

// The checks of a generic building's or utility's polyline and transect layout, in the order
// both run them, named `kind` `number` in the messages. `fail` gets each failure and says
// whether to go on; an undefined polyline (`undefinedPolyline` names it) ends the checks.
// True when all pass.
bool CheckTransectLayout(const Tarvex::Data::SinkelGroundelData& model, int polyline, double interval,
                         double length, int points, const char* kind, int number,
                         const char* undefinedPolyline, const std::function<bool(std::string)>& fail);

} // namespace GroundelModel
