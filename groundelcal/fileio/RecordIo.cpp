/*
 * Moves single values and small groups of them between a data file and plain C++ variables, and
 * turns loose text and numbers into checked values. The readers work on the file's current JSON
 * position: they select an array or object by id, read inside it, then finish it, so each
 * successful select needs its matching finish before the caller reads on. A select that fails
 * returns early and leaves the caller's variables as they were. The text and number helpers at the
 * end touch no file.
 */
#include "groundelcal/fileio/RecordIo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace Groundel::RecordIo
{

using Tarvex::Storage;

// The holder starts from the caller's value, so a default set before the call is what goes in;
// whatever the holder has after the read is copied back. The other overloads work the same way.
void ReadStored(const CDataFile& file, StorageName name, double& value)
{
    Storage<double> stored(name, value);
    file.ReadDouble(stored);
    value = stored.Get();
}

void ReadStored(const CDataFile& file, StorageName name, int& value)
{
    Storage<int> stored(name, value);
    file.ReadInt(stored);
    value = stored.Get();
}

void ReadStored(const CDataFile& file, StorageName name, std::string& value)
{
    Storage<std::string> stored(name, value);
    file.ReadString(stored);
    value = stored.Get();
}

// Takes the short words Y and N as well as the YES and NO that WriteFlag puts out.
void ReadStored(const CDataFile& file, StorageName name, bool& value)
{
    Storage<bool> stored(name, value);
    file.ReadBool(stored, "YES|Y", "NO|N");
    value = stored.Get();
}

void WriteFlag(CDataFile& file, StorageName name, bool value)
{
    file.WriteBool(name, value, "YES", "NO");
}

int ReadStoredCount(const CDataFile& file)
{
    return file.ReadCount();
}

// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. NaN, infinities and results
// outside int give `fallback`.
int TruncToInt(double value, int fallback)
{
    if (!std::isfinite(value))
        return fallback;
    const double truncated = std::trunc(value);
    // Tested after truncation, so 2147483647.5 still gives INT_MAX while 2147483648.0 falls back.
    // Converting an out-of-range double to int is undefined, so this must come before the cast.
    if (truncated < static_cast<double>(INT_MIN) || truncated > static_cast<double>(INT_MAX))
        return fallback;
    return static_cast<int>(truncated);
}

// An empty array returns true without calling `read`; false means only that the array could not be
// selected.
bool ForEachJsonElement(const CDataFile& file, JsonNameID id, const std::function<void(const JsonValue&)>& read)
{
    if (!file.SelectCurrentArray(id))
        return false;
    const JsonValue& array = file.GetCurrentRJObject();
    for (const JsonValue& element : array)
    {
        // Makes the element the current object, so `read` can use the ordinary readers on its
        // members.
        file.SetCurrentRJObject(element);
        read(element);
        file.FinishCurrentObject();
    }
    file.FinishCurrentArray();
    return true;
}

bool ForEachJsonElement(const CDataFile& file, JsonNameID id, const std::function<void()>& read)
{
    return ForEachJsonElement(file, id, [&read](const JsonValue&) { read(); });
}

bool InJsonObject(const CDataFile& file, JsonNameID id, const std::function<void()>& read)
{
    if (!file.SelectCurrentObject(id))
        return false;
    read();
    file.FinishCurrentObject();
    return true;
}

// The caller must have selected the array already. With `count` 3 and an array of two numbers,
// values[2] keeps what it held.
void ReadJsonNumbers(const CDataFile& file, double* values, std::size_t count)
{
    const auto& array = file.GetCurrentRJObject();
    if (!array.is_array())
    {
        return;
    }
    for (std::size_t i = 0; i < count && i < array.size(); ++i)
    {
        Tarvex::FileIO::JsonValueMemberToDouble(values[i], array[i]);
    }
}

bool ReadJsonNumbers(const CDataFile& file, JsonNameID id, std::vector<double>& values, double fallback)
{
    if (!file.SelectCurrentArray(id))
        return false;
    // Cleared only once the array is selected, so on false the old contents survive.
    values.clear();
    for (const JsonValue& element : file.GetCurrentRJObject())
    {
        // Starting each element from `fallback` keeps positions aligned: an element that yields no
        // number still takes its slot.
        double value = fallback;
        Tarvex::FileIO::JsonValueMemberToDouble(value, element);
        values.push_back(value);
    }
    file.FinishCurrentArray();
    return true;
}

namespace
{
// Compares whole words without regard to case. For "y" against "YES|Y", the first word fails on
// length and the second matches.
bool MatchesAnyOf(std::string_view text, std::string_view alternatives)
{
    while (!alternatives.empty())
    {
        const auto bar = alternatives.find('|');
        const std::string_view word = alternatives.substr(0, bar);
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

constexpr JsonNameID kFactoredId = 347;
constexpr JsonNameID kUnfactoredId = 1738;
} // namespace

// Text outside the known words, null, arrays and objects leave `value` unchanged.
void JsonElementToBool(bool& value, const JsonValue& element)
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

void WriteSwitchedLevel(CDataFile& file, const SwitchedLevelNames& names, double value, bool used)
{
    file.WriteObjectStart(names.object);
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

// Reads the two members in the order WriteSwitchedLevel writes them for the same `names`; change
// both together.
void ReadSwitchedLevel(const CDataFile& file, const SwitchedLevelNames& names, double& value, bool& used)
{
    if (!file.SelectCurrentObject(names.object))
        return;
    if (names.valueFirst)
    {
        ReadStored(file, names.value, value);
        ReadStored(file, names.used, used);
    }
    else
    {
        ReadStored(file, names.used, used);
        ReadStored(file, names.value, value);
    }
    file.FinishCurrentObject();
}

void WriteFactoredPair(CDataFile& file, JsonNameID object, double factored, double unfactored, Dim dimension)
{
    file.WriteObjectStart(object, static_cast<int>(dimension));
    file.WriteDouble(Stored(dimension, kFactoredId), factored);
    file.WriteDouble(Stored(dimension, kUnfactoredId), unfactored);
    file.WriteObjectEnd(static_cast<int>(dimension));
}

// The factored value is passed over; only the unfactored one is taken.
bool ReadUnfactoredOfPair(const CDataFile& file, JsonNameID object, double& unfactored)
{
    if (!file.SelectCurrentObject(object))
        return false;
    ReadStored(file, Stored(Dim::None, kUnfactoredId), unfactored);
    file.FinishCurrentObject();
    return true;
}

// The whole text must be one finite number, which may have a fraction: " +2.5" gives 2.5, but
// "12abc" and "3 " are refused. On false `value` is untouched.
bool ParseWholeNumber(std::string_view text, double& value)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
    {
        ++start;
    }
    text.remove_prefix(start);
    // A leading plus is a number to the C library; from_chars takes only a minus.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        // Without this test "+-3" would pass as -3 once the plus is gone.
        if (!text.empty() && text.front() == '-')
        {
            return false;
        }
    }
    if (text.empty())
    {
        return false;
    }
    double parsed = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (r.ec == std::errc::invalid_argument || r.ptr != text.data() + text.size())
    {
        return false;
    }
    // Out of range: the C library gives the saturated value; from_chars leaves `parsed` alone.
    if (r.ec == std::errc::result_out_of_range)
    {
        return false;
    }
    // "inf" and "nan" read as numbers, but no value of a record may be either.
    if (!std::isfinite(parsed))
    {
        return false;
    }
    value = parsed;
    return true;
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // For "  ab " the first kept index is 2 and the last 3, so the length is 3 - 2 + 1 = 2. Blanks
    // inside the text stay.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace Groundel::RecordIo
