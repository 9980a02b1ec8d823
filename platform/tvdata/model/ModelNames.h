/*
 * Holds compile-time constants that tie each stored value of a record to a numeric id and a unit
 * dimension. Objects and arrays have a bare JsonNameID, while values have a StorageName with both
 * parts. A record's writer and reader can share one constant, as CPolylinePlus does, so the two
 * sides stay in step. Names such as kShow and kPoint repeat between namespaces, but their ids
 * differ.
 */
#pragma once

// The stored names of the model records: the JSON name id and the unit dimension of each
// value, in one place per record so that no two records' names can be mixed up.

#include "tvdata/fileio/Storage.h"

namespace Tarvex::Data::Names
{

namespace Background
{
inline constexpr JsonNameID kObject = 9180;
inline constexpr StorageName kLayer{Dimension::None, 9181};
inline constexpr StorageName kColour{Dimension::None, 9182};
inline constexpr StorageName kStart{Dimension::Length, 9183};
inline constexpr StorageName kEnd{Dimension::Length, 9184};
// One letter away from kPoint below, but of another type: this is an id without a dimension,
// whereas kPoint names a length value.
inline constexpr JsonNameID kPoints = 9185;
inline constexpr StorageName kPoint{Dimension::Length, 9186};
inline constexpr StorageName kClosed{Dimension::None, 9187};
inline constexpr StorageName kElevation{Dimension::Length, 9188};
inline constexpr StorageName kCentre{Dimension::Length, 9189};
inline constexpr StorageName kRadius{Dimension::Length, 9190};
} // namespace Background

namespace DisplacementData
{
inline constexpr StorageName kSurfaceType{Dimension::None, 9120};
inline constexpr StorageName kCalculate{Dimension::None, 9121};
inline constexpr StorageName kShow{Dimension::None, 9122};
inline constexpr StorageName kLabel{Dimension::None, 9123};
inline constexpr JsonNameID kResultsArray = 9124;
inline constexpr StorageName kStage{Dimension::None, 9125};
inline constexpr StorageName kI{Dimension::None, 9126};
inline constexpr StorageName kJ{Dimension::None, 9127};
inline constexpr StorageName kHasResults{Dimension::None, 9128};
inline constexpr StorageName kStart{Dimension::Length, 9129};
inline constexpr StorageName kEnd{Dimension::Length, 9130};
// Interval counts are plain numbers and have no dimension, unlike kExtrusionDistance further down,
// which is a length.
inline constexpr StorageName kIntervals{Dimension::None, 9131};
inline constexpr StorageName kPoint{Dimension::Length, 9132};
inline constexpr StorageName kPolyline{Dimension::None, 9133};
inline constexpr StorageName kIntervalsExtrusion{Dimension::None, 9134};
inline constexpr StorageName kExtrusionDistance{Dimension::Length, 9135};
inline constexpr StorageName kExtrusionDirection{Dimension::None, 9136};
// This object's id falls in the middle of the range, while the other namespaces begin with an
// object id, so the numbers imply no nesting order.
inline constexpr JsonNameID kRecordObject = 9137;
inline constexpr StorageName kInterpolate{Dimension::None, 9138};
// The results by rows: the names the results carry, then per stage index the lengths of its
// rows, the labels of its results and their values.
inline constexpr JsonNameID kResultNames = 9139;
inline constexpr JsonNameID kResultStages = 9140;
inline constexpr StorageName kResultLabels{Dimension::None, 9141};
// No dimension is attached here, so unlike kPoint this name does not tell which unit the numbers
// are in.
inline constexpr StorageName kResultValues{Dimension::None, 9142};
inline constexpr StorageName kResultRowLengths{Dimension::None, 9143};
} // namespace DisplacementData

namespace Titles
{
inline constexpr JsonNameID kObject = 9220;
inline constexpr StorageName kJobNumber{Dimension::None, 9221};
inline constexpr StorageName kInitials{Dimension::None, 9222};
inline constexpr StorageName kJobTitle{Dimension::None, 9223};
inline constexpr StorageName kSubtitle{Dimension::None, 9224};
inline constexpr StorageName kCalcHeading{Dimension::None, 9225};
inline constexpr StorageName kNotes{Dimension::None, 9226};
inline constexpr StorageName kDateSaved{Dimension::None, 9227};
inline constexpr StorageName kChecker{Dimension::None, 9228};
inline constexpr StorageName kDateChecked{Dimension::None, 9229};
} // namespace Titles

namespace ImportedDisplacements
{
inline constexpr JsonNameID kDisplacementObject = 9150;
inline constexpr StorageName kPoint{Dimension::Length, 9151};
// A displacement is a length just like the point it belongs to, so both carry the same dimension.
inline constexpr StorageName kDisp{Dimension::Length, 9152};
inline constexpr StorageName kName{Dimension::None, 9153};
inline constexpr StorageName kMatch{Dimension::None, 9154};
// The ids before this one belong to a single displacement, and those from here on to the set that
// holds them. kShow and kLabel are therefore flags of the whole set; CImportedDisplacement has
// none.
inline constexpr JsonNameID kSetObject = 9155;
inline constexpr StorageName kFileName{Dimension::None, 9156};
inline constexpr StorageName kShow{Dimension::None, 9157};
inline constexpr StorageName kLabel{Dimension::None, 9158};
// This id lies outside the 9150 to 9158 run of its neighbours, so a new id cannot be chosen just
// by adding one to the last line.
inline constexpr JsonNameID kDisplacementsArray = 974;
} // namespace ImportedDisplacements

namespace PolylinePlus
{
inline constexpr JsonNameID kObject = 9160;
inline constexpr StorageName kShow{Dimension::None, 9161};
inline constexpr StorageName kLabel{Dimension::None, 9162};
inline constexpr JsonNameID kPointsArray = 9163;
// Used once inside each element of kPointsArray, so the same id recurs for every corner of a
// polyline.
inline constexpr StorageName kPoint{Dimension::Length, 9164};
} // namespace PolylinePlus

} // namespace Tarvex::Data::Names
