#pragma once

// Index handling of the nested result stores of the building records: stages and offsets are
// 0-based, segments, locations and points 1-based. Stores grow on demand and never hand out
// an element that is not there.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace GroundelBuildingStores
{

template <class T>
void GrowTo(std::vector<T>& list, int size)
{
    if (size > 0 && list.size() < static_cast<std::size_t>(size))
        list.resize(static_cast<std::size_t>(size));
}

// Element `index` (0-based), or null when the list does not hold it.
template <class T>
const T* Find(const std::vector<T>& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

template <class T>
T* Find(std::vector<T>& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

template <class T>
int Count(const std::vector<T>* list)
{
    return list ? static_cast<int>(list->size()) : 0;
}

// The entry `index`, created (with empty entries before it) when missing; null for a
// negative index.
template <class T>
T* Make(std::vector<T>& list, int index)
{
    if (index < 0)
        return nullptr;
    GrowTo(list, index + 1);
    return &list[static_cast<std::size_t>(index)];
}

// Assigns element `number` (1-based), first growing the list with default elements.
template <class T>
void AssignAt(std::vector<T>* list, int number, const T& value)
{
    if (!list || number < 1)
        return;
    GrowTo(*list, number);
    (*list)[static_cast<std::size_t>(number - 1)] = value;
}

// Removes elements first..last (1-based): last -1 removes `first` alone, last >= first removes
// the range clipped at the end of the list, any other last removes nothing. A first that
// addresses no element removes nothing.
template <class T>
void EraseRange(std::vector<T>* list, int first, int last)
{
    if (!list || first < 1 || static_cast<std::size_t>(first) > list->size())
        return;
    std::size_t end;
    if (last == -1)
        end = static_cast<std::size_t>(first);
    else if (last >= first)
        end = std::min(static_cast<std::size_t>(last), list->size());
    else
        return;
    list->erase(list->begin() + (first - 1), list->begin() + static_cast<std::ptrdiff_t>(end));
}

// Empties entry `stage` of a per-stage store (the entry stays); -1 empties every entry.
template <class T>
void ClearStageEntries(std::vector<T>& store, int stage)
{
    if (stage == -1)
    {
        for (T& entry : store)
            entry.clear();
    }
    else if (T* entry = Find(store, stage))
        entry->clear();
}

// Empties entry `stage` (the entry stays); -1 removes every entry.
template <class T>
void DeleteStage(std::vector<T>& store, int stage)
{
    if (stage == -1)
        store.clear();
    else if (T* entry = Find(store, stage))
        entry->clear();
}

// Whether a stage index selects entry `index`: -1 selects every entry.
inline bool Selects(int filter, int index)
{
    return filter == -1 || filter == index;
}

} // namespace GroundelBuildingStores
