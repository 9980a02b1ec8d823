#pragma once

namespace Tarvex::GeoGlobal
{

// The direction of a ground movement; also the index of the model's two curve lists.
enum EDirection : int
{
    HORIZONTAL = 0,
    VERTICAL = 1
};

} // namespace Tarvex::GeoGlobal
