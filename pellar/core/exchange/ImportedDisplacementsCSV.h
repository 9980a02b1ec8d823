#pragma once

// Imported displacement sets read from comma-separated text: unit lines name the file's
// displacement and length units, result lines carry a point and its displacement.

#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"
#include "tvutil/util/PieceReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace Pellar
{

using SCSVImportData = Tarvex::Data::SinkelGroundelData::SCSVImportData;

// The questions an import may ask, handed in by the caller so the reader needs no window.
struct SImportPrompts
{
    // Asks for the units the file does not name (displacement, length: the rows to show),
    // starting from and writing into `units`. False on Cancel.
    std::function<bool(bool displacement, bool length, Tarvex::Data::CUnit& units)> askUnits;
    // A message box with the given icon style (0x10 error, 0x40 information).
    std::function<void(const std::string& text, unsigned style)> message;
};

inline constexpr const char* kCannotRead = "File cannot be read.";
inline constexpr const char* kIncompleteLines =
    "Some lines are incomplete, having fewer than 7 tokens separated by commas, e.g. line %i. Such lines will be "
    "skipped whether they are completely blank or just missing a single token.";
// The most a file of displacements may take, and one of its lines (a line of seven numbers
// takes a few hundred bytes): a larger file, or a line that runs on, is refused at once, naming
// the line.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;
inline constexpr const char* kFileTooLarge =
    "The file is larger than 256 MB, the most an import of displacements reads. Nothing was imported.";
inline constexpr const char* kLineTooLong =
    "Line %i is longer than 64 KB, the most a line of displacements may take. Nothing was imported.";
inline constexpr const char* kNotNumbers =
    "Some lines hold values that are not numbers, e.g. line %i. Such lines will be skipped.";
// Said, in place of any question, of a file that holds no line the import could take.
inline constexpr const char* kNoResultLines = "Nothing can be imported: the file holds no result lines.";
inline constexpr const char* kNoReadableLine =
    "Nothing can be imported: no line of the file holds displacement results that can be read. Line %i, the "
    "first that cannot be read, %s";
inline constexpr const char* kTokenCount = "has %i values separated by commas.";
inline constexpr const char* kSingleToken = "holds a single value, with no commas.";
inline constexpr const char* kNoResultKeyword = "does not begin with a result keyword.";
inline constexpr const char* kTokenNotNumber = "holds \"%s\" where a number is needed.";
inline constexpr const char* kResultLineForm =
    "A result line holds 7 values separated by commas: a result keyword such as POINT_RESULT, then x, y, z, dx, "
    "dy and dz.";

class CImportedDisplacements
{
public:
    // What one read produced, before it reaches the model.
    struct SResult
    {
        bool cancelled = false;
        std::vector<Tarvex::Data::CImportedDisplacement> entries;
    };

    // Why nothing of a file could be imported, found before any question is asked: it cannot be
    // read, it is too large, a line runs on, or no line is a result that would be taken. An
    // empty text when some line is one. The style is the message box's icon (0x10 error, 0x30
    // warning).
    struct SRefusal
    {
        std::string text;
        unsigned style = 0;
        bool Refused() const { return !text.empty(); }
    };
    SRefusal Refusal(const std::filesystem::path& path) const;
    SRefusal Refusal(std::istream& in) const;

    // Reads the file and appends its entries, in file order, to the model as one new set
    // named after the file; nothing is added when no line was taken. The caller's units are
    // only read: the file's own units are applied to a copy. True when a set was added.
    bool Import(const std::filesystem::path& path, Tarvex::Data::SinkelGroundelData& model,
                const Tarvex::Data::CUnit& units, const SCSVImportData& settings, const SImportPrompts& prompts) const;

    // The reading itself, on any stream that can be rewound (the tests and the fuzz target).
    SResult Read(std::istream& in, const Tarvex::Data::CUnit& units, const SCSVImportData& settings,
                 const SImportPrompts& prompts) const;
    // The same over a source of pieces opened afresh for each of the two passes.
    SResult Read(const std::function<Tarvex::Util::CPieceReader::Source()>& open, const Tarvex::Data::CUnit& units,
                 const SCSVImportData& settings, const SImportPrompts& prompts) const;

    // The ten result keywords (compared without case).
    static const std::vector<std::string>& ResultKeywords();
    // Split at commas, each token trimmed of blanks; an empty field is a token.
    static std::vector<std::string> SplitTokens(const std::string& line);
    // The whole token (after a leading '+') as a finite number, C locale.
    static bool ToFinite(const std::string& token, double& value);
};

} // namespace Pellar
