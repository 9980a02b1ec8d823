#pragma once

// Refills the screen-geometry cache from the model after a frame: every selectable entity's
// outline points projected to client pixels by the projector the view gives (its axis scale,
// the frame's matrices and the window's height).

#include "groundel/core/view3d/Picking.h"

#include <functional>

class GroundelData;

namespace Groundel::View3D
{

// Model point (unscaled) to client pixels, y down, and window depth.
using Projector = std::function<SScreenPoint(const Vec3<double>&)>;

void ProjectTunnels(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectDisplacementLines(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectDisplacementPoints(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectPolylines(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectCircularExcavations(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectDisplacementGrids(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectPolygonalExcavations(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectSpecificBuildings(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
void ProjectSpecificUtilities(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);
// All of them, in the order of a frame drawn in the select mode.
void ProjectAll(const GroundelData& model, const Projector& project, ScreenGeometryCache& cache);

} // namespace Groundel::View3D
