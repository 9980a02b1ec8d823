/*
 * Holds compile-time constants that tie stored values to a JSON name id and, for single values, to
 * a unit dimension as well. The rail track's Write and Read take the same constant for the same
 * value, which keeps both directions in step, so a changed id no longer matches files written
 * before. Arrays and objects have a bare id without a dimension.
 */
#pragma once

// The stored names of the rail-track records: the JSON name id and the unit dimension of each
// value, one namespace per record.

#include "groundelcal/fileio/RecordIo.h"

namespace Groundel::Names
{

namespace RailAcceptanceCriteria
{
// Every criterion of a track is a displacement.
inline constexpr SwitchedLevelNames kThreshold{1699, Stored(Dim::Displacement, 1777), Stored(Dim::None, 311), true};
inline constexpr SwitchedLevelNames kLimit{1096, Stored(Dim::Displacement, 1777), Stored(Dim::None, 311), true};
inline constexpr JsonNameID kRecordObject = 1448;
inline constexpr JsonNameID kTypesArray = 180;
inline constexpr StorageName kTitle = Stored(Dim::None, 180);
inline constexpr StorageName kBase = Stored(Dim::Length, 74);
inline constexpr int kRecordVersion = 2;
} // namespace RailAcceptanceCriteria

namespace RailTrack
{
inline constexpr JsonNameID kRecordObject = 1450;
inline constexpr StorageName kSubName = Stored(Dim::None, 1669);
inline constexpr StorageName kCriteria = Stored(Dim::None, 180);
inline constexpr StorageName kPolyline = Stored(Dim::None, 1399);
inline constexpr StorageName kStart = Stored(Dim::Length, 1625);
inline constexpr StorageName kEnd = Stored(Dim::Length, 312);
inline constexpr StorageName kWidth = Stored(Dim::Length, 1820);
inline constexpr StorageName kInterval = Stored(Dim::Length, 1005);
inline constexpr StorageName kShow = Stored(Dim::None, 1565);
inline constexpr StorageName kLabel = Stored(Dim::None, 1068);
inline constexpr StorageName kSurfaceType = Stored(Dim::None, 1679);
inline constexpr JsonNameID kStagesArray = 1512;
// Stages array, points array and point object share one id. They sit at different depths, each
// stage being an object of its own around its points array.
inline constexpr JsonNameID kPointsArray = 1512;
inline constexpr JsonNameID kPointObject = 1512;
inline constexpr StorageName kChainage = Stored(Dim::Length, 128);
inline constexpr StorageName kCantValid = Stored(Dim::None, 1775);
inline constexpr JsonNameID kTwistValidArray = 1776;
inline constexpr StorageName kCant = Stored(Dim::Displacement, 113);
inline constexpr JsonNameID kTwistCantArray = 115;
inline constexpr JsonNameID kTwistCantPair = 114;
inline constexpr JsonNameID kTwistArray = 1722;
inline constexpr JsonNameID kCantPointsArray = 117;
inline constexpr JsonNameID kTwistPointsArray = 1725;
inline constexpr JsonNameID kTwistBaseArray = 1724;
inline constexpr JsonNameID kTwistEndArray = 1723;
// CRailTrack::Write puts this number first in the record, but Read skips over it, so a new layout
// needs a branch in Read as well as a new number here.
inline constexpr int kRecordVersion = 1;
} // namespace RailTrack

} // namespace Groundel::Names
