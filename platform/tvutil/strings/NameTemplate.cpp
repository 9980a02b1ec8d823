/*
 * Builds the name in one pass, so inserted digits are not scanned again: "A#-#" with 12 gives
 * "A12-12", and a negative number keeps its minus sign.
 */
#include "tvutil/strings/NameTemplate.h"

namespace Tarvex::Util
{

std::string ReplaceHash(const std::string& nameTemplate, int number)
{
    const std::string digits = std::to_string(number);
    std::string out;
    out.reserve(nameTemplate.size() + digits.size());
    for (const char c : nameTemplate)
    {
        if (c == '#')
        {
            out += digits;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

} // namespace Tarvex::Util
