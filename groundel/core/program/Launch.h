#pragma once

// Starting another program (a second copy of this one) that lives on by itself: an argument
// vector, never a shell; none of this process's open files or sockets are handed on.

#include <string>
#include <vector>

namespace Groundel
{

// True when the program was started. The child is detached (no zombie stays behind). A
// program without "/" in its name is looked up in the absolute folders of PATH.
bool LaunchDetached(const std::vector<std::string>& arguments);
// The program's path as LaunchDetached finds it; empty when it finds none.
std::string ResolveProgram(const std::string& program);

} // namespace Groundel
