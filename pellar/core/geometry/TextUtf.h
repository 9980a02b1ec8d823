#pragma once

// UTF-8 and UTF-16 code units for names that come from outside: whatever is not valid becomes
// U+FFFD, so a name always survives the trip and never carries broken bytes further.

#include <string>
#include <string_view>

namespace Pellar::Utf
{

// Code points of UTF-8 text; each invalid byte gives one U+FFFD.
std::u32string Decode8(std::string_view bytes);
std::string Encode8(std::u32string_view text);
// The text with its invalid bytes replaced.
inline std::string Clean8(std::string_view bytes)
{
    return Encode8(Decode8(bytes));
}
std::u16string To16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string From16(std::u16string_view text);

} // namespace Pellar::Utf
