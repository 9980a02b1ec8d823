#pragma once

// The per-stage result stores of the utility and rail-track records.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace Groundel::DamageIO
{

// The start of a running maximum: any stored value replaces it.
inline constexpr double kLowest = std::numeric_limits<double>::lowest();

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

} // namespace Groundel::DamageIO
