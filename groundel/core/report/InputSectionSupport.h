#pragma once

// What the input sections of the report share beyond the report's own helpers: cell flags,
// reference checks and the widths of columns that name referenced records.

#include "tvutil/format/TvtFormat.h"

#include <fmt/printf.h>

#include <algorithm>
#include <string>

namespace Groundel::Report::Input
{

inline constexpr unsigned kHeaderFlags = 0x400001;
inline constexpr unsigned kLabelFlags = 0x100001;
inline constexpr unsigned kNameFlags = 0x100000;  // numbers and names of elements
inline constexpr unsigned kValueFlags = 0x200000; // values, blank repeats
inline constexpr unsigned kMarkFlags = 0x400000;  // yes/no marks, dashes
inline constexpr int kLength = 2;
inline constexpr int kDisplacement = 6;
inline constexpr int kSecondMoment = 122;
inline constexpr int kPercentage = 202;

inline std::string Int(int value)
{
    return fmt::sprintf("%i", value);
}

inline bool Exists(int number, int count)
{
    return number >= 1 && number <= count;
}

// The text of entry `index` of a text table; "-" for a stored value outside it.
template <class Table>
std::string TextAt(const Table& table, int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(table)))
    {
        return "-";
    }
    return table[static_cast<std::size_t>(index)];
}

// The longest name among the records that `count` references point to, starting from
// `start`; references outside 1 .. records are not measured. `get(i)` gives reference i,
// `name(n)` the name of record n.
template <class Reference, class Name>
int LongestReferencedName(int start, int count, int records, Reference get, Name name)
{
    int longest = start;
    for (int i = 1; i <= count; ++i)
    {
        const int n = get(i);
        if (Exists(n, records))
        {
            longest = std::max(longest, Tarvex::TvtTextLength(name(n)));
        }
    }
    return longest;
}

// A referenced record's name, or the reference's number when it names no record.
template <class Name>
std::string NameOrNumber(int number, int records, Name name)
{
    return Exists(number, records) ? std::string(name(number)) : Int(number);
}

} // namespace Groundel::Report::Input
