#pragma once

// Small pieces shared by the utility and rail-track records: labelled reads that keep the
// record's value when a JSON member is absent, counts read from a binary file, the
// "switch and value" groups of the criteria records, and the per-stage result stores.

#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace Groundel::DamageIO
{

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

// Labelled reads. In the JSON form an absent member leaves `value` as it was, so a record's
// defaults survive; in the binary form the next value is read.
void ReadValue(const CDataFile& file, const StorageName& name, double& value);
void ReadValue(const CDataFile& file, const StorageName& name, int& value);
void ReadValue(const CDataFile& file, const StorageName& name, bool& value);
void ReadValue(const CDataFile& file, const StorageName& name, std::string& value);

// A stored number of elements that sizes a list: never negative and never more than the bytes
// left in the file, so hostile data cannot make us allocate without bound.
int ReadStoredCount(const CDataFile& file);

// The truncation of `value` toward zero, or `fallback` when it is not a finite number or lies
// outside the range of int (a zero interval or pipe length gives an infinite quotient).
int TruncToInt(double value, int fallback);

// A level with its switch, stored as an object holding the two values.
struct SwitchedLevelNames
{
    Tarvex::JsonNameID object;
    StorageName value;
    StorageName used;
    bool valueFirst; // order of the two values in the stored form
};
void WriteSwitchedLevel(CDataFile& file, const SwitchedLevelNames& names, double value, bool used);
void ReadSwitchedLevel(const CDataFile& file, const SwitchedLevelNames& names, double& value, bool& used);

// A pair of doubles (factored value under id 347, unfactored under id 1738) in an object of
// its own; the detailed JSON form of the utility results.
void WriteFactoredPair(CDataFile& file, Tarvex::JsonNameID object, double factored, double unfactored,
                       int dimension = 0);
// Reads the unfactored value (id 1738) of the object when the object is there.
bool ReadUnfactoredOfPair(const CDataFile& file, Tarvex::JsonNameID object, double& unfactored);

// A JSON array element that stands for a flag: a text from "YES|Y" / "NO|N" (any case), a
// boolean or a number (non-zero true). Anything else leaves `value` unchanged.
void JsonElementToBool(bool& value, const Tarvex::FileIO::JsonValue& element);

// Calls `readElement` with every element of the member array `id` of the current JSON value
// made current in turn; false when the array is absent.
template <class F> bool ForEachJsonElement(const CDataFile& file, Tarvex::JsonNameID id, F&& readElement);

// ---- per-stage result stores: vectors indexed [stage][item - 1]

template <class T> using StageStore = std::vector<std::vector<T>>;

template <class V> bool IsStored(const V& store, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < store.size();
}

template <class V> int Count(const V& list)
{
    return static_cast<int>(list.size());
}

// Grows `list` with default elements to hold at least `size` elements; never shrinks.
template <class V> void GrowTo(V& list, int size)
{
    if (size > 0 && list.size() < static_cast<std::size_t>(size))
        list.resize(static_cast<std::size_t>(size));
}

// Removes elements first..last (1-based, inclusive, `last` clamped to the end), or `first`
// alone when `last` is -1. Nothing when `first` is outside the list or `last` < `first`.
template <class V> void DeleteRange(V& list, int first, int last)
{
    const int count = Count(list);
    if (first < 1 || first > count)
        return;
    if (last == -1)
        last = first;
    if (last < first)
        return;
    last = std::min(last, count);
    list.erase(list.begin() + (first - 1), list.begin() + last);
}

// Stage -1 (any negative stage) removes every stage entry; a stored stage is emptied.
template <class T> void ClearStage(StageStore<T>& store, int stage)
{
    if (stage < 0)
        store.clear();
    else if (IsStored(store, stage))
        store[static_cast<std::size_t>(stage)].clear();
}

// Some stored stage selected by `s` (-1: any) holds an item.
template <class T> bool AnyStageHolds(const StageStore<T>& store, int s)
{
    for (std::size_t stage = 0; stage < store.size(); ++stage)
        if ((s == -1 || static_cast<int>(stage) == s) && !store[stage].empty())
            return true;
    return false;
}

template <class T> const std::vector<T>& StageOf(const StageStore<T>& store, int stage)
{
    return store[static_cast<std::size_t>(stage)];
}

template <class T> std::vector<T>& StageOf(StageStore<T>& store, int stage)
{
    return store[static_cast<std::size_t>(stage)];
}

// ---- template definitions

template <class F> bool ForEachJsonElement(const CDataFile& file, Tarvex::JsonNameID id, F&& readElement)
{
    if (!file.SelectCurrentArray(id))
        return false;
    const Tarvex::FileIO::JsonValue& array = file.GetCurrentRJObject();
    for (const auto& element : array)
    {
        file.SetCurrentRJObject(element);
        readElement(element);
        file.FinishCurrentObject();
    }
    file.FinishCurrentArray();
    return true;
}

} // namespace Groundel::DamageIO
