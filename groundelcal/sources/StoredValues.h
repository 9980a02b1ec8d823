#pragma once

#include "tvdata/fileio/DataFile.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Small helpers shared by the record readers and writers of the ground-movement sources.
namespace RecordIO
{

using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

// Labels shared by the records of the ground-movement sources.
inline constexpr int kIdCentreLine = 124;
inline constexpr StorageName kName{Tarvex::Dimension::None, 1229};
inline constexpr StorageName kXCentreLine{Tarvex::Dimension::Length, 1823};
inline constexpr StorageName kYCentreLine{Tarvex::Dimension::Length, 1827};
inline constexpr StorageName kShow{Tarvex::Dimension::None, 1565};
inline constexpr StorageName kLabel{Tarvex::Dimension::None, 1068};

// Labelled reads that keep the caller's value when the JSON form lacks the member, so a
// record read into a fresh record keeps its defaults. In the binary form they read by position.
inline void ReadStored(const CDataFile& file, StorageName name, double& value)
{
    Tarvex::Storage<double> s(name, value);
    file.ReadDouble(s);
    value = s.Get();
}

inline void ReadStored(const CDataFile& file, StorageName name, int& value)
{
    Tarvex::Storage<int> s(name, value);
    file.ReadInt(s);
    value = s.Get();
}

inline void ReadStored(const CDataFile& file, StorageName name, std::string& value)
{
    Tarvex::Storage<std::string> s(name, value);
    file.ReadString(s);
    value = s.Get();
}

// Flags are stored with the texts "YES" and "NO"; the short forms are accepted too.
inline void ReadStored(const CDataFile& file, StorageName name, bool& value)
{
    Tarvex::Storage<bool> s(name, value);
    file.ReadBool(s, "YES|Y", "NO|N");
    value = s.Get();
}

inline void WriteFlag(CDataFile& file, StorageName name, bool value)
{
    file.WriteBool(name, value, "YES", "NO");
}

// The display text of an enumeration value; an empty text for a value outside the table.
template <std::size_t N> std::string EnumText(const std::array<const char*, N>& table, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[static_cast<std::size_t>(value)]
                                                             : std::string();
}

// Reads the first `count` numbers of the current JSON array into `values`; an element is a
// number or an object whose member "Value" holds it. Elements that hold no number, and
// elements missing from a short array, leave the values as they were.
void ReadJsonNumbers(const CDataFile& file, double* values, std::size_t count);

// Calls `f` with each piece of the text between commas (an empty text is one empty piece).
template <class F> void ForEachCommaPiece(std::string_view text, F f)
{
    for (;;)
    {
        const std::size_t comma = text.find(',');
        f(text.substr(0, comma));
        if (comma == std::string_view::npos)
        {
            return;
        }
        text.remove_prefix(comma + 1);
    }
}

// Text to number in the C locale, the whole text taken: leading white space is allowed, any
// other character left over (or no number at all) fails.
bool ParseWholeNumber(std::string_view text, double& value);

} // namespace RecordIO
