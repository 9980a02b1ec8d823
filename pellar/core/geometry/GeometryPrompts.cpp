/*
 * Holds the one shared prompts object, built on first use.
 */
#include "pellar/core/geometry/GeometryPrompts.h"

namespace Pellar
{

SGeometryPrompts& GeometryPrompts()
{
    static SGeometryPrompts prompts;
    return prompts;
}

} // namespace Pellar
