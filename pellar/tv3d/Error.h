#pragma once

#include <stdexcept>

namespace Tv3D
{

// Every failure of the renderer (set-up, shader build, builder misuse, font loading) is thrown
// by value as this one type, so a caller catches one thing and nothing leaks.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Tv3D
