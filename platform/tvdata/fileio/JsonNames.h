#pragma once

#include "tvdata/fileio/Storage.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tarvex
{

// The JSON member name behind a JSON name id. Ids without a registered name are written as
// "id" followed by the number; both spellings are accepted when reading.
std::string JsonName(JsonNameID id);
// The registered name of an id, held for the program's life; null for an id without one. For
// readers that look names up per value.
const std::string* RegisteredJsonName(JsonNameID id);
// The spelling used for ids without a registered name ("id1234").
std::string JsonFallbackName(JsonNameID id);
// The id whose registered or fallback name is the text; nullopt when none.
std::optional<JsonNameID> JsonNameIDFromName(std::string_view name);

// What the user knows a stored value as (the column of its table, the label of its dialog),
// for messages about a file; null for a value the user never sees by a name of its own.
const char* FieldTitle(JsonNameID id);

} // namespace Tarvex
