#pragma once

// The seam through which the imported geometry asks the user anything. The window library
// installs the real one (message boxes through the prompt service, the cut-plane dialog);
// with none installed messages go nowhere and no cut plane can be chosen.

#include "pellar/core/geometry/LandXMLData.h"

#include <functional>
#include <string>
#include <vector>

namespace Pellar
{

// What the cut-plane dialog is given, and what it hands back after OK.
struct SCutPlaneRequest
{
    std::string lengthUnit = "[m]";
    std::string angleUnit = "[deg]";
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    glm::vec3 centre{0.0f};
    float halfExtent = 0.0f;
    glm::vec3 scale{1.0f};
    float scaledHalfExtent = 0.0f;
    const std::vector<LandXMLData::ImportedMesh>* surfaces = nullptr;
    // Out, after OK:
    double startX = 0, startY = 0, endX = 0, endY = 0;
    double tolerance = 4.0;
};

enum class ECutPlaneAnswer
{
    Ok,
    Cancel,
    Failed, // the dialog or its view could not be made; the reason is in `error`
};

struct SGeometryPrompts
{
    std::function<void(const std::string& text)> message;
    std::function<ECutPlaneAnswer(SCutPlaneRequest& request, std::string& error)> cutPlane;
};

// The prompts in use (empty functions until some library installs them).
SGeometryPrompts& GeometryPrompts();

} // namespace Pellar
