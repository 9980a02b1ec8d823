#pragma once

#include <functional>
#include <string>

namespace Tv3D
{

// Trace output of the renderer. By default it goes to the program's trace facility; tests and
// tools may replace the sink (an empty function restores the default).
using DebugSink = std::function<void(const std::string&)>;
void SetDebugSink(DebugSink sink);

void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports the first pending GL error under label; never throws.
void CheckGLError(const char* label);

} // namespace Tv3D
