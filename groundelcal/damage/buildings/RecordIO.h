#pragma once

// Small reading and writing steps that the building records share.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Storage.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace GroundelBuildingIO
{

using Tarvex::JsonNameID;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::CDataFileException;
using Tarvex::FileIO::JsonValue;

// Labelled values kept as plain members: a JSON member that is absent leaves the value as it
// was, so a record read into a new record keeps its defaults.
template <class T>
void ReadStored(const CDataFile& file, StorageName name, T& value)
{
    Tarvex::Storage<T> stored(name, value);
    if constexpr (std::is_same_v<T, double>)
        file.ReadDouble(stored);
    else if constexpr (std::is_same_v<T, int>)
        file.ReadInt(stored);
    else if constexpr (std::is_same_v<T, bool>)
        file.ReadBool(stored);
    else
        file.ReadString(stored);
    value = stored.Get();
}

// Calls fn() with each element of the JSON array `id` of the current object made current, in
// order; false when the array is absent (nothing is called).
template <class Fn>
bool ForEachJsonElement(const CDataFile& file, JsonNameID id, Fn&& fn)
{
    if (!file.SelectCurrentArray(id))
        return false;
    const JsonValue& array = file.GetCurrentRJObject();
    for (const JsonValue& element : array)
    {
        file.SetCurrentRJObject(element);
        fn();
        file.FinishCurrentObject();
    }
    file.FinishCurrentArray();
    return true;
}

// Runs fn() inside the JSON object `id` of the current object; false when it is absent.
template <class Fn>
bool InJsonObject(const CDataFile& file, JsonNameID id, Fn&& fn)
{
    if (!file.SelectCurrentObject(id))
        return false;
    fn();
    file.FinishCurrentObject();
    return true;
}

// The numbers of the JSON array `id` replace `values`: each element a bare number or an
// object with a member "Value"; an element that holds no number gives `fallback`. False, and
// `values` unchanged, when the array is absent.
inline bool ReadJsonNumbers(const CDataFile& file, JsonNameID id, std::vector<double>& values,
                            double fallback = 0.0)
{
    if (!file.SelectCurrentArray(id))
        return false;
    values.clear();
    for (const JsonValue& element : file.GetCurrentRJObject())
    {
        double value = fallback;
        Tarvex::FileIO::JsonValueMemberToDouble(value, element);
        values.push_back(value);
    }
    file.FinishCurrentArray();
    return true;
}

// The text without leading and trailing white space.
inline std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace GroundelBuildingIO
