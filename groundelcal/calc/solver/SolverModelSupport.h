#pragma once

#include "groundelcal/damage/rail/RailTrack.h"

#include <vector>

class GroundelData;

// Temporary: the model's results bookkeeping, imported-set selection and rail-track
// positions that the solver needs before the model's own members for them are merged. Each
// function does what the model member of the same name will do; the solver switches to the
// members and this file goes once they are there.
namespace Tarvex::SolverModelSupport
{

// Every result of the model: displacement items, buildings, utilities, rail tracks.
void DeleteAllResults(GroundelData& model);
// Sizes the per-stage results of every item that will be computed and lays the transects of
// generic buildings and generic utilities.
void ResizeResultsAndSetupTransects(GroundelData& model);
// The imported sets (from 1, ascending) that act in a stage index.
std::vector<int> ImportedSetsToInclude(const GroundelData& model, int stage);
// The assessment points of track n (from 1) with their rail points; empty when the track, its
// polyline or its criteria do not exist.
void GetRailTrackResultsPositions(const GroundelData& model, int n, std::vector<CRailTrack::SRailResult>& points);

} // namespace Tarvex::SolverModelSupport
