#pragma once

// Helpers shared by the model's query files: filters of stage indices and record numbers, and
// the renumbering of references when rows of a referenced kind are deleted or inserted.

#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "tvdata/geometry/Vec.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace GroundelModel
{

// A value or point that a query cannot give (a missing record or reference).
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr Vec3<double> kNoPoint(kNaN, kNaN, kNaN);

// Two distances along a line closer than this are one place: a table cannot be interpolated
// across them, so a profile cut to a stretch keeps no raw point this near either end.
inline constexpr double kCoincidentDistance = 1e-10;

// The utility follows a displacement line (not a polyline).
inline bool OnLine(const CSpecificUtility& u)
{
    return u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_LINE;
}

// Whether `test` holds for some i in [from, end) that the filter selects (-1: every i);
// stops at the first.
template <class Test> bool AnyMatching(int filter, int from, int end, Test&& test)
{
    if (filter != -1)
    {
        return filter >= from && filter < end && test(filter);
    }
    for (int i = from; i < end; ++i)
    {
        if (test(i))
        {
            return true;
        }
    }
    return false;
}

template <class Visit> void ForMatching(int filter, int from, int end, Visit&& visit)
{
    AnyMatching(filter, from, end,
                [&](int i)
                {
                    visit(i);
                    return false;
                });
}

// The counts are summed in 64 bits and held at the ends of int: several records that each
// count near the largest int (transects along a long polyline, say) do not wrap.
template <class Value> int Sum(int filter, int from, int end, Value&& value)
{
    std::int64_t sum = 0;
    ForMatching(filter, from, end, [&](int i) { sum += value(i); });
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// The caption of a record: "Rail Track 3: name", "Rail Track: name", "3: name" or the name.
inline std::string Caption(const std::string& kind, int number, const std::string& name, bool withKind,
                           bool withNumber)
{
    if (withKind && withNumber)
    {
        return fmt::sprintf("%s %i: %s", kind, number, name);
    }
    if (withKind)
    {
        return fmt::sprintf("%s: %s", kind, name);
    }
    if (withNumber)
    {
        return fmt::sprintf("%i: %s", number, name);
    }
    return name;
}

// One caption per record, records 1..count, in a list emptied first.
template <class F> void Describe(std::vector<std::string>& texts, int count, F&& describe)
{
    texts.clear();
    for (int i = 1; i <= count; ++i)
    {
        describe(texts.emplace_back(), i);
    }
}

// Characters of a UTF-8 text.
inline int CharacterCount(const std::string& text)
{
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The messages of one record's checks: collected, each failure appended and the checks go
// on; otherwise the record fails at its first failure with nothing appended.
class CheckList
{
public:
    CheckList(bool collect, std::vector<std::string>& messages) : m_collect(collect), m_messages(messages) {}

    // Records the failure; whether the checks go on.
    bool Fail(std::string message)
    {
        m_valid = false;
        if (m_collect)
        {
            m_messages.push_back(std::move(message));
        }
        return m_collect;
    }
    bool Valid() const { return m_valid; }

private:
    bool m_collect;
    std::vector<std::string>& m_messages;
    bool m_valid = true;
};

// Rows first..last of a referenced kind; last -1 stands for first alone. Empty when
// last < first.
struct RowRange
{
    int first = 0;
    int last = -1;

    RowRange(int f, int l) : first(f), last(l == -1 ? f : l) {}
    bool Empty() const { return last < first; }
    bool Contains(int row) const { return row >= first && row <= last; }
    int Size() const { return Empty() ? 0 : last - first + 1; }
    RowRange ClippedTo(int count) const
    {
        RowRange r = *this;
        r.last = std::min(r.last, count);
        return r;
    }
    // A reference after the rows were deleted: those above drop by the number of rows, those
    // inside become `first`.
    int Lowered(int ref) const
    {
        if (Empty() || ref <= first)
        {
            return ref;
        }
        return ref > last ? ref - Size() : first;
    }
};

// How records of one kind refer to rows of another: the stored number, and whether the
// record actually uses it (a utility on a polyline does not use its line number).
template <class T> struct Reference
{
    std::function<int(const T&)> get;
    std::function<void(T&, int)> set;
    std::function<bool(const T&)> uses = [](const T&) { return true; };

    bool RefersTo(const T& record, const RowRange& rows) const
    {
        return uses(record) && rows.Contains(get(record));
    }
};

// The first referrer: rows are sought from the last down, records from number 1 up.
template <class T>
bool FindReferrer(const std::vector<T>& records, const Reference<T>& ref, const RowRange& rows, int& record,
                  int& row)
{
    record = 0;
    row = 0;
    for (int i = 1; i <= static_cast<int>(records.size()); ++i)
    {
        const T& r = records[static_cast<std::size_t>(i - 1)];
        if (ref.RefersTo(r, rows) && ref.get(r) > row)
        {
            record = i;
            row = ref.get(r);
        }
    }
    return record != 0;
}

// Number of the first record that refers to the row, or -1.
template <class T> int FirstReferrerOf(const std::vector<T>& records, const Reference<T>& ref, int row)
{
    const RowRange rows(row, row);
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        if (ref.RefersTo(records[i], rows))
        {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// After the rows were deleted; `referrers` (when given) is emptied and receives, ascending,
// the records that referred to one of them.
template <class T>
void LowerReferences(std::vector<T>& records, const Reference<T>& ref, const RowRange& rows,
                     std::vector<int>* referrers = nullptr)
{
    if (referrers != nullptr)
    {
        referrers->clear();
    }
    if (rows.Empty())
    {
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        T& r = records[i];
        if (referrers != nullptr && ref.RefersTo(r, rows))
        {
            referrers->push_back(static_cast<int>(i) + 1);
        }
        const int now = ref.get(r);
        const int lowered = rows.Lowered(now);
        if (lowered != now)
        {
            ref.set(r, lowered);
        }
    }
}

template <class T> void EraseReferrers(std::vector<T>& records, const Reference<T>& ref, const RowRange& rows)
{
    std::erase_if(records, [&](const T& r) { return ref.RefersTo(r, rows); });
}

// After `count` rows were inserted before row `first`.
template <class T>
void RaiseReferences(std::vector<T>& records, const Reference<T>& ref, int first, int count)
{
    if (count <= 0)
    {
        return;
    }
    for (T& r : records)
    {
        const int now = ref.get(r);
        if (now >= first)
        {
            ref.set(r, now + count);
        }
    }
}

// The larger of a table's size and the largest reference into it.
template <class T, class Base>
int HighestReference(const std::vector<T>& records, int tableSize, int (Base::*get)() const)
{
    int highest = tableSize;
    for (const T& r : records)
    {
        highest = std::max(highest, (r.*get)());
    }
    return highest;
}

} // namespace GroundelModel
