#include "support/diagnostics/StackText.h"

#include <backward.hpp>
#include <sstream>

namespace Helmid::detail
{
namespace
{
class CGivenTrace : public backward::StackTrace
{
public:
    CGivenTrace(void* const* frames, std::size_t count) { _stacktrace.assign(frames, frames + count); }
};
} // namespace

std::vector<std::string> describeFrames(void* const* frames, std::size_t count)
{
    CGivenTrace trace(frames, count);
    backward::TraceResolver resolver;
    resolver.load_stacktrace(trace);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < trace.size(); ++i)
    {
        const backward::ResolvedTrace resolved = resolver.resolve(trace[i]);
        std::ostringstream line;
        line << "#" << i << " ";
        const std::string function =
            resolved.source.function.empty() ? resolved.object_function : resolved.source.function;
        line << (function.empty() ? std::string("??") : function);
        if (!resolved.source.filename.empty())
            line << " at " << resolved.source.filename << ":" << resolved.source.line;
        else if (!resolved.object_filename.empty())
            line << " in " << resolved.object_filename;
        line << " [" << resolved.addr << "]";
        lines.push_back(line.str());
    }
    return lines;
}

std::vector<void*> collectFrames(std::size_t maximum)
{
    backward::StackTrace trace;
    trace.load_here(maximum + 2);
    trace.skip_n_firsts(2); // the loader and this function
    std::vector<void*> frames;
    for (std::size_t i = 0; i < trace.size() && frames.size() < maximum; ++i)
        frames.push_back(trace[i].addr);
    return frames;
}

} // namespace Helmid::detail
