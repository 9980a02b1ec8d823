/*
 * Moves single values and small groups of values between a record and a CDataFile, in binary or
 * JSON form, and converts loose numbers and texts to int and bool. The group functions build on
 * the labelled reads, so the order of calls in a writer and its reader has to agree. An object is
 * finished only after it was selected. Input that cannot be used leaves the caller's value as it
 * was or yields the caller's fallback.
 */
#include "groundelcal/damage/utilities/RecordIo.h"

#include <cctype>
#include <string_view>

namespace Groundel::DamageIO
{

using Tarvex::Storage;

// The Storage is seeded with the caller's value, so when the read stores nothing, Get() hands that
// same value back. The overloads below work the same way.
void ReadValue(const CDataFile& file, const StorageName& name, double& value)
{
    Storage<double> stored(name, value);
    file.ReadDouble(stored);
    value = stored.Get();
}

void ReadValue(const CDataFile& file, const StorageName& name, int& value)
{
    Storage<int> stored(name, value);
    file.ReadInt(stored);
    value = stored.Get();
}

void ReadValue(const CDataFile& file, const StorageName& name, bool& value)
{
    Storage<bool> stored(name, value);
    // JsonElementToBool tests for the same two word lists; a new word has to be added in both
    // places.
    file.ReadBool(stored, "YES|Y", "NO|N");
    value = stored.Get();
}

void ReadValue(const CDataFile& file, const StorageName& name, std::string& value)
{
    Storage<std::string> stored(name, value);
    file.ReadString(stored);
    value = stored.Get();
}

int ReadStoredCount(const CDataFile& file)
{
    return file.ReadCount();
}

int TruncToInt(double value, int fallback)
{
    // NaN and both infinities stop here, because converting them to int is undefined behaviour.
    if (!std::isfinite(value))
        return fallback;
    const double truncated = std::trunc(value);
    // The range is tested after truncation, so 2147483647.9 still gives 2147483647, while
    // 2147483648.0 gives the fallback.
    if (truncated < static_cast<double>(INT_MIN) || truncated > static_cast<double>(INT_MAX))
        return fallback;
    return static_cast<int>(truncated);
}

void WriteSwitchedLevel(CDataFile& file, const SwitchedLevelNames& names, double value, bool used)
{
    file.WriteObjectStart(names.object);
    // ReadSwitchedLevel branches on the same flag. Binary reads take the next value, so a record
    // must use one setting for both directions, or the switch would be read from the bytes of the
    // level.
    if (names.valueFirst)
    {
        file.WriteDouble(names.value, value);
        file.WriteBool(names.used, used);
    }
    else
    {
        file.WriteBool(names.used, used);
        file.WriteDouble(names.value, value);
    }
    file.WriteObjectEnd();
}

void ReadSwitchedLevel(const CDataFile& file, const SwitchedLevelNames& names, double& value, bool& used)
{
    // Without the object both outputs keep their values, and nothing was selected that would need
    // finishing.
    if (!file.SelectCurrentObject(names.object))
        return;
    if (names.valueFirst)
    {
        ReadValue(file, names.value, value);
        ReadValue(file, names.used, used);
    }
    else
    {
        ReadValue(file, names.used, used);
        ReadValue(file, names.value, value);
    }
    file.FinishCurrentObject();
}

namespace
{
constexpr Tarvex::JsonNameID kFactoredId = 347;
constexpr Tarvex::JsonNameID kUnfactoredId = 1738;
} // namespace

void WriteFactoredPair(CDataFile& file, Tarvex::JsonNameID object, double factored, double unfactored,
                       int dimension)
{
    file.WriteObjectStart(object, dimension);
    file.WriteDouble(StorageName(dimension, kFactoredId), factored);
    file.WriteDouble(StorageName(dimension, kUnfactoredId), unfactored);
    file.WriteObjectEnd(dimension);
}

// The result reports that the object was present, not that it held the unfactored value; the
// factored value is not read back.
bool ReadUnfactoredOfPair(const CDataFile& file, Tarvex::JsonNameID object, double& unfactored)
{
    if (!file.SelectCurrentObject(object))
        return false;
    ReadValue(file, StorageName(0, kUnfactoredId), unfactored);
    file.FinishCurrentObject();
    return true;
}

namespace
{
bool MatchesAnyOf(std::string_view text, std::string_view alternatives)
{
    // For "y" against "YES|Y" the first word differs in length, four characters are dropped, and
    // the remaining "Y" matches.
    while (!alternatives.empty())
    {
        const auto bar = alternatives.find('|');
        const std::string_view word = alternatives.substr(0, bar);
        // The size test must come first, since std::equal gets no end for the text. The casts are
        // needed because toupper is undefined for negative char values.
        if (word.size() == text.size() && std::equal(word.begin(), word.end(), text.begin(),
                                                     [](char a, char b) {
                                                         return std::toupper(static_cast<unsigned char>(a)) ==
                                                                std::toupper(static_cast<unsigned char>(b));
                                                     }))
            return true;
        if (bar == std::string_view::npos)
            break;
        alternatives.remove_prefix(bar + 1);
    }
    return false;
}
} // namespace

void JsonElementToBool(bool& value, const Tarvex::FileIO::JsonValue& element)
{
    if (element.is_boolean())
        value = element.get<bool>();
    else if (element.is_number())
        value = element.get<double>() != 0.0;
    else if (element.is_string())
    {
        const auto& text = element.get_ref<const std::string&>();
        if (MatchesAnyOf(text, "YES|Y"))
            value = true;
        else if (MatchesAnyOf(text, "NO|N"))
            value = false;
    }
}

} // namespace Groundel::DamageIO
