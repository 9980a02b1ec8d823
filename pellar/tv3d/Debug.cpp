/*
 * Formats trace messages and passes them to a replaceable sink, or to the program's trace facility
 * when the sink is empty; CheckGLError turns a pending GL error into such a message.
 */
#include "pellar/tv3d/Debug.h"

#include "pellar/tv3d/Gl.h"
#include "support/diagnostics/Diagnostics.h"

#include <GL/glew.h>

#include <cstdarg>
#include <cstdio>

namespace Tv3D
{
namespace
{
DebugSink& Sink()
{
    // Built on first use, so static initialisers elsewhere can already trace.
    static DebugSink sink;
    return sink;
}
} // namespace

void SetDebugSink(DebugSink sink)
{
    Sink() = std::move(sink);
}

void DebugPrint(const char* format, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args); // cuts to 4095 characters
    va_end(args);
    if (Sink())
        Sink()(buffer);
    else
        Helmid::Prerelease::traceText(buffer);
}

void CheckGLError(const char* label)
{
    const unsigned error = Gl().GetError();
    if (error != 0)
        DebugPrint("gl error %s - %d : %s", label, static_cast<int>(error),
                   reinterpret_cast<const char*>(glewGetErrorString(error)));
}

} // namespace Tv3D
