/*
 * Builds lines, polylines, buildings, utilities, tracks and a small model with workable defaults,
 * each returned by value for the test to alter. Buildings, utilities and tracks refer to their
 * line or polyline by number and nothing here checks that it exists, so the test has to put a
 * matching one in its model. ModelWithPolyline supplies polyline 1, whose length of 10 equals the
 * default end position.
 */
#pragma once

// Small model pieces shared by the tests of the model's queries.

#include "groundelcal/model/GroundelData.h"

#include <string>
#include <vector>

namespace model_fixtures
{

inline Tarvex::Data::CDisplacementLine Line(Vec3<double> start, Vec3<double> end, int intervals)
{
    Tarvex::Data::CDisplacementLine line;
    line.SetStart(start);
    line.SetEnd(end);
    line.SetIntervalsAlongLine(intervals);
    return line;
}

inline Tarvex::Data::CPolylinePlus Polyline(const std::vector<Vec3<double>>& points)
{
    Tarvex::Data::CPolylinePlus p;
    p.SetPoints(points);
    return p;
}

inline CSpecificBuilding BuildingOn(int line, double start = 0.0, double end = 10.0)
{
    CSpecificBuilding b;
    b.SetLine(line);
    b.SetLineStart(start);
    b.SetLineEnd(end);
    // The offset is added before the properties are handed over, so it is in place however the
    // setter stores them.
    CBuildingDamageProperties properties;
    properties.AddVerticalOffset(0.0);
    b.SetBuildingDamageProperties(properties);
    return b;
}

// On a polyline 10 long, the default interval of 2.5 divides it into four equal steps.
inline CGenericBuilding GenericBuildingOn(int polyline, double interval = 2.5, double length = 4.0,
                                          int points = 5)
{
    CGenericBuilding b;
    b.SetPolyline(polyline);
    b.SetInterval(interval);
    b.SetLength(length);
    b.SetDispPoints(points);
    b.SetLOverH({1.0});
    CBuildingDamageProperties properties;
    properties.AddVerticalOffset(0.0);
    b.SetBuildingDamageProperties(properties);
    return b;
}

inline CSpecificUtility UtilityOnLine(int line, double start = 0.0, double end = 10.0)
{
    CSpecificUtility u;
    u.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_LINE);
    u.SetLine(line);
    u.SetLineStart(start);
    u.SetLineEnd(end);
    u.SetUtilityType(CUtility::CONTINUOUS);
    return u;
}

// Starts from a line utility and then switches the data type, so the range goes in through the
// line setters and the line number stays at 1.
inline CSpecificUtility UtilityOnPolyline(int polyline, double start = 0.0, double end = 10.0)
{
    CSpecificUtility u = UtilityOnLine(1, start, end);
    u.SetDisplacementDataType(CSpecificUtility::DISPLACEMENT_POLYLINE);
    u.SetDisplacementPolyline(polyline);
    return u;
}

inline CGenericUtility GenericUtilityOn(int polyline, double interval = 2.5, double length = 4.0,
                                        int points = 5)
{
    CGenericUtility u;
    u.SetPolyline(polyline);
    u.SetInterval(interval);
    u.SetLength(length);
    u.SetDispPoints(points);
    u.SetUtilityType(CUtility::CONTINUOUS);
    return u;
}

// Unlike the utilities, a track takes its range through setters of its own for the polyline.
inline CRailTrack TrackOn(int polyline, double start = 0.0, double end = 10.0)
{
    CRailTrack t;
    t.SetPolyline(polyline);
    t.SetPolylineStart(start);
    t.SetPolylineEnd(end);
    return t;
}

// A model with one straight polyline from (0, 0) to (10, 0), one dimension and one criteria
// record, so that utilities on it pass their checks.
inline GroundelData ModelWithPolyline()
{
    GroundelData model;
    model.SetPolyline(1, Polyline({{0, 0, 0}, {10, 0, 0}}));
    model.SetUtilityDimension(1, CUtilityDimension());
    model.SetAcceptanceCriteria(1, CAcceptanceCriteria());
    // Rail criteria are a separate record from the general criteria above, so both are added.
    model.SetRailAcceptanceCriteria(1, CRailAcceptanceCriteria());
    return model;
}

// The values read from each record of a collection, in order.
template <class T, class Get> std::vector<int> Each(const std::vector<T>& records, Get get)
{
    std::vector<int> values;
    for (const T& r : records)
    {
        // Whatever the getter returns is converted to int: a bool becomes 0 or 1 and a double
        // loses its fraction.
        values.push_back(get(r));
    }
    return values;
}

} // namespace model_fixtures
