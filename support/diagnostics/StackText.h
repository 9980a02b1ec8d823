#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Helmid::detail
{

// One line per frame, innermost first: "#n function at file:line [address]", or the object
// and address where the frame has no source information.
std::vector<std::string> describeFrames(void* const* frames, std::size_t count);

// The return addresses of the calling thread, innermost first, without this function's own.
std::vector<void*> collectFrames(std::size_t maximum);

} // namespace Helmid::detail
