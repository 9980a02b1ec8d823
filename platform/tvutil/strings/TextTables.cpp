/*
 * Both lookups scan the module table from its first entry and stop at the first match, so the
 * earlier of two equal entries would win.
 */
#include "tvutil/strings/TextTables.h"

namespace Tarvex::Strings
{

std::string ModuleDescription(int key)
{
    for (const SModuleDescription& m : kModuleDescriptions)
    {
        if (m.key == key)
        {
            return m.description;
        }
    }
    return std::string();
}

int ModuleKey(const std::string& description)
{
    for (const SModuleDescription& m : kModuleDescriptions)
    {
        if (description == m.description)
        {
            return m.key;
        }
    }
    return 0;
}

} // namespace Tarvex::Strings
