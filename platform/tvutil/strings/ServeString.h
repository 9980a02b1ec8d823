#pragma once

#include <string>
#include <vector>

// The text of string resource `id`: the calling thread's language first, then the
// language-neutral texts; empty when neither has the id. Only the calling thread's language
// setting is touched, and it is the same on return as on entry.
std::string ServeString(unsigned id);

namespace Tarvex::Strings
{

struct SStringResource
{
    unsigned id;
    const char* text;
};

// Language 0 is the neutral table, which holds every built-in text.
constexpr unsigned kNeutralLanguage = 0;
// What a thread uses until it is told otherwise (English, United Kingdom).
constexpr unsigned kDefaultLanguage = 0x0809;

// The language of the calling thread, as resource loading sees it.
unsigned GetThreadLanguage();
void SetThreadLanguage(unsigned language);

// Adds or replaces the text of an id in one language (translations, or program texts that
// are not built in). Safe to call from any thread.
void RegisterString(unsigned language, unsigned id, const std::string& text);

// The text of an id in exactly one language, empty when that language has none.
std::string LoadString(unsigned language, unsigned id);

const std::vector<SStringResource>& BuiltInStrings();

} // namespace Tarvex::Strings
