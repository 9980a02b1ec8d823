/*
 * Builds the text by putting a joiner before each number except the first, so an empty list gives
 * an empty string and one number stands alone.
 */
#include "groundel/core/dialogs/JoinIndexList.h"

#include <fmt/format.h>

namespace Groundel
{

std::string JoinIndexList(const std::vector<int>& numbers, const std::string& separator, bool useAnd)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (i > 0)
        {
            text += (useAnd && i + 1 == numbers.size()) ? " and " : separator;
        }
        text += fmt::format("{}", numbers[i]);
    }
    return text;
}

} // namespace Groundel
