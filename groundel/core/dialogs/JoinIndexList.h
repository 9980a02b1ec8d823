#pragma once

// Numbers as a list for a sentence: "1, 2, 3", or "1, 2 and 3" with the last pair joined by
// " and ".

#include <string>
#include <vector>

namespace Groundel
{

std::string JoinIndexList(const std::vector<int>& numbers, const std::string& separator, bool useAnd);

} // namespace Groundel
