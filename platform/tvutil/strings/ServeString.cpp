#include "tvutil/strings/ServeString.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace Tarvex::Strings
{

namespace
{

thread_local unsigned t_language = kDefaultLanguage;

struct SRegistry
{
    std::shared_mutex mutex;
    std::map<std::pair<unsigned, unsigned>, std::string> texts; // (language, id) -> text

    SRegistry()
    {
        for (const SStringResource& s : BuiltInStrings())
        {
            texts[{kNeutralLanguage, s.id}] = s.text;
        }
    }
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

} // namespace

unsigned GetThreadLanguage()
{
    return t_language;
}

void SetThreadLanguage(unsigned language)
{
    t_language = language;
}

void RegisterString(unsigned language, unsigned id, const std::string& text)
{
    SRegistry& r = Registry();
    std::unique_lock lock(r.mutex);
    r.texts[{language, id}] = text;
}

std::string LoadString(unsigned language, unsigned id)
{
    SRegistry& r = Registry();
    std::shared_lock lock(r.mutex);
    const auto it = r.texts.find({language, id});
    return it == r.texts.end() ? std::string() : it->second;
}

} // namespace Tarvex::Strings

std::string ServeString(unsigned id)
{
    using namespace Tarvex::Strings;
    std::string text = LoadString(GetThreadLanguage(), id);
    if (text.empty())
    {
        // Fall back to the neutral texts the way resource loading does: switch the thread to
        // the neutral language for the look-up and put its own language back afterwards.
        const unsigned kept = GetThreadLanguage();
        SetThreadLanguage(kNeutralLanguage);
        text = LoadString(GetThreadLanguage(), id);
        SetThreadLanguage(kept);
    }
    return text;
}
