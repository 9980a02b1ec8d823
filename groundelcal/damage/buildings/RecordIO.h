#pragma once

// Small reading and writing steps that the building records share.

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Storage.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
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
inline void ReadStored(const CDataFile& file, StorageName name, double& value)
{
    Tarvex::Storage<double> stored(name, value);
    file.ReadDouble(stored);
    value = stored.Get();
}

inline void ReadStored(const CDataFile& file, StorageName name, int& value)
{
    Tarvex::Storage<int> stored(name, value);
    file.ReadInt(stored);
    value = stored.Get();
}

inline void ReadStored(const CDataFile& file, StorageName name, std::string& value)
{
    Tarvex::Storage<std::string> stored(name, value);
    file.ReadString(stored);
    value = stored.Get();
}

inline void ReadStored(const CDataFile& file, StorageName name, bool& value)
{
    Tarvex::Storage<bool> stored(name, value);
    file.ReadBool(stored);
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

// The numbers of the JSON array `id`, each a bare number or an object with a member "Value";
// an element that holds no number gives `fallback`. Empty when the array is absent.
inline std::vector<double> ReadJsonNumbers(const CDataFile& file, JsonNameID id, double fallback = 0.0)
{
    std::vector<double> values;
    if (file.SelectCurrentArray(id))
    {
        for (const JsonValue& element : file.GetCurrentRJObject())
        {
            double value = fallback;
            Tarvex::FileIO::JsonValueMemberToDouble(value, element);
            values.push_back(value);
        }
        file.FinishCurrentArray();
    }
    return values;
}

// Reads one nested record. A failure is passed on as the data-file layer's exception, so that
// the module reports it rather than keeping a record read half-way.
template <class Fn>
void ReadNested(const char* what, Fn&& fn)
{
    try
    {
        fn();
    }
    catch (const CDataFileException&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw CDataFileException(std::string(what) + ": " + e.what());
    }
}

} // namespace GroundelBuildingIO
