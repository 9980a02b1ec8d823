#pragma once

// The vocabulary every record reader and writer shares: how a stored value is named, the
// labelled reads that keep a record's defaults, and the small JSON walking steps. Only the
// JSON forward declarations are included, so a record header stays cheap to include.

#include "tvdata/fileio/DataFile.h"
#include "tvutil/units/Unit.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Groundel::RecordIo
{

using Tarvex::JsonNameID;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;
using Tarvex::FileIO::JsonValue;

// The unit dimension a stored value carries. The numbers are part of the file format; a
// storage name is built from an enumerator only, so a mistyped number cannot slip in.
enum class Dim : int
{
    None = Tarvex::dimNone,
    Length = Tarvex::dimLength,
    Displacement = Tarvex::dimDisplacement,
    Angle = Tarvex::dimAngle,
    Strain = Tarvex::dimStrain,
    SecondMomentPerWidth = 122,
    Factor = Tarvex::dimFactor,
};

constexpr StorageName Stored(Dim dimension, JsonNameID id)
{
    return StorageName(static_cast<int>(dimension), id);
}

// The curvature texts of the stored form, as string table ids.
inline constexpr unsigned kHoggingText = 3810;
inline constexpr unsigned kSaggingText = 3811;
inline constexpr unsigned kNoCurvatureText = 3675;

// Labelled reads. In the JSON form an absent member leaves `value` as it was, so a record read
// into a fresh record keeps its defaults; in the binary form the next value is read.
void ReadStored(const CDataFile& file, StorageName name, double& value);
void ReadStored(const CDataFile& file, StorageName name, int& value);
void ReadStored(const CDataFile& file, StorageName name, std::string& value);
// Flags are stored with the texts "YES" and "NO"; the short forms are accepted too.
void ReadStored(const CDataFile& file, StorageName name, bool& value);
void WriteFlag(CDataFile& file, StorageName name, bool value);

// A stored number of elements that sizes a list: never negative and never more than the bytes
// left in the file, so hostile data cannot make us allocate without bound.
int ReadStoredCount(const CDataFile& file);

// The truncation of `value` toward zero, or `fallback` when it is not a finite number or lies
// outside the range of int (a zero interval or pipe length gives an infinite quotient).
int TruncToInt(double value, int fallback);

// Calls `read` with each element of the JSON array `id` of the current object made current,
// in order; false when the array is absent (nothing is called).
bool ForEachJsonElement(const CDataFile& file, JsonNameID id, const std::function<void()>& read);
bool ForEachJsonElement(const CDataFile& file, JsonNameID id, const std::function<void(const JsonValue&)>& read);

// Runs `read` inside the JSON object `id` of the current object; false when it is absent.
bool InJsonObject(const CDataFile& file, JsonNameID id, const std::function<void()>& read);

// Reads the first `count` numbers of the current JSON array into `values`; an element is a
// number or an object whose member "Value" holds it. Elements that hold no number, and
// elements missing from a short array, leave the values as they were.
void ReadJsonNumbers(const CDataFile& file, double* values, std::size_t count);
// The numbers of the JSON array `id` replace `values`, read as above; an element that holds no
// number gives `fallback`. False, and `values` unchanged, when the array is absent.
bool ReadJsonNumbers(const CDataFile& file, JsonNameID id, std::vector<double>& values, double fallback = 0.0);

// A JSON array element that stands for a flag: a text from "YES|Y" / "NO|N" (any case), a
// boolean or a number (non-zero true). Anything else leaves `value` unchanged.
void JsonElementToBool(bool& value, const JsonValue& element);

// A level with its switch, stored as an object holding the two values.
struct SwitchedLevelNames
{
    JsonNameID object;
    StorageName value;
    StorageName used;
    bool valueFirst; // order of the two values in the stored form
};
void WriteSwitchedLevel(CDataFile& file, const SwitchedLevelNames& names, double value, bool used);
void ReadSwitchedLevel(const CDataFile& file, const SwitchedLevelNames& names, double& value, bool& used);

// A pair of doubles (factored value under id 347, unfactored under id 1738) in an object of
// its own; the detailed JSON form of the utility results.
void WriteFactoredPair(CDataFile& file, JsonNameID object, double factored, double unfactored,
                       Dim dimension = Dim::None);
// Reads the unfactored value (id 1738) of the object when the object is there.
bool ReadUnfactoredOfPair(const CDataFile& file, JsonNameID object, double& unfactored);

// The display text of an enumeration value; an empty text for a value outside the table.
template <std::size_t N> std::string EnumText(const std::array<const char*, N>& table, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[static_cast<std::size_t>(value)]
                                                             : std::string();
}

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

// The text without leading and trailing white space.
std::string Trimmed(const std::string& text);

} // namespace Groundel::RecordIo

// The names headers of the record families (SourceNames.h, BuildingNames.h, UtilityNames.h,
// RailNames.h) hold one namespace per record here, built from this vocabulary.
namespace Groundel::Names
{
using RecordIo::Dim;
using RecordIo::JsonNameID;
using RecordIo::StorageName;
using RecordIo::Stored;
using RecordIo::SwitchedLevelNames;
} // namespace Groundel::Names
