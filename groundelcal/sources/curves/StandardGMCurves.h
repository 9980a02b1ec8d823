#pragma once

#include "groundelcal/sources/curves/GMCurve.h"

#include <array>
#include <vector>

// The standard ground-movement curves that every model starts with: 13 horizontal and 16
// vertical, none editable, indexed by direction and then by their standard enumerator value.
std::array<std::vector<CGMCurve>, 2> MakeStandardGMCurves();
