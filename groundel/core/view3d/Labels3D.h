#pragma once

// The labels of the 3D model view: for each kind of record, the texts by the label mode and
// the model points they are written at, in the order the view draws them. Texts are literal:
// they are printed as they stand, never used as a format.

#include "tvdata/geometry/Vec.h"

#include <string>
#include <vector>

class GroundelData;

namespace Groundel::View3D
{

enum class ELabelGroup
{
    PolygonalExcavations,
    CircularExcavations,
    SpecificBuildings,
    Tunnels,
    Mines,
    SpecificUtilities,
    RailTracks,
    Polylines,
};

struct SLabel3D
{
    std::string text;
    Vec3<double> anchor; // model coordinates, unscaled
};

// Label text of mode 0 (name), 1 (number form) or 2 ("number : name").
std::string LabelText(int mode, const std::string& numberForm, const std::string& name);

// The labels of one group at the stage; records hidden, unlabelled, out of the stage, or whose
// anchor cannot be found (missing line, polyline or extent; coordinates that are not numbers)
// get none.
std::vector<SLabel3D> LabelsOf(const GroundelData& model, ELabelGroup group, int stage, int mode);

// Whether the group's kind is switched on, the test before its labels are drawn.
bool LabelGroupShown(const GroundelData& model, ELabelGroup group);

} // namespace Groundel::View3D
