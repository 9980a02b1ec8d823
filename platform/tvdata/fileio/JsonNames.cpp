#include "tvdata/fileio/JsonNames.h"

#include <fmt/format.h>

#include <charconv>
#include <map>

namespace Tarvex
{

namespace
{

struct NameEntry
{
    JsonNameID id;
    const char* name;
};

// The member names of the JSON form. Part of the file format: a name, once written, never
// changes. Ids 100000 and above belong to the data-file layer itself.
constexpr NameEntry kNames[] = {
    {1308, "FileHeader"},
    {100001, "ProgramName"},
    {100002, "ProgramVersion"},
    {100003, "FileVersion"},
};

struct Table
{
    std::map<JsonNameID, std::string> byId;
    std::map<std::string, JsonNameID, std::less<>> byName;
    Table()
    {
        for (const NameEntry& entry : kNames)
        {
            byId.emplace(entry.id, entry.name);
            byName.emplace(entry.name, entry.id);
        }
    }
};

const Table& TheTable()
{
    static const Table table;
    return table;
}

} // namespace

std::string JsonFallbackName(JsonNameID id)
{
    return fmt::format("id{}", id);
}

std::string JsonName(JsonNameID id)
{
    const Table& table = TheTable();
    auto it = table.byId.find(id);
    return it != table.byId.end() ? it->second : JsonFallbackName(id);
}

std::optional<JsonNameID> JsonNameIDFromName(std::string_view name)
{
    const Table& table = TheTable();
    auto it = table.byName.find(name);
    if (it != table.byName.end())
        return it->second;
    if (name.size() > 2 && name.substr(0, 2) == "id")
    {
        JsonNameID id = 0;
        auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), id);
        if (ec == std::errc{} && end == name.data() + name.size() && id > 0 && JsonName(id) == JsonFallbackName(id))
            return id;
    }
    return std::nullopt;
}

} // namespace Tarvex
