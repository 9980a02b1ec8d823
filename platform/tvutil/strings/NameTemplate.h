#pragma once

// Names made from a template: "Tunnel #" becomes "Tunnel 3" for the third tunnel.

#include <string>

namespace Tarvex::Util
{

// The template with every "#" replaced by the number; a template without "#" is returned as it
// stands.
std::string ReplaceHash(const std::string& nameTemplate, int number);

} // namespace Tarvex::Util
