#pragma once

namespace Tarvex::GeoGlobal
{

// How a building segment bends; also the index of the hogging and sagging beam properties.
enum ECurvature : int
{
    Hogging = 0,
    Sagging = 1,
    NoCurvature = 2
};

} // namespace Tarvex::GeoGlobal
