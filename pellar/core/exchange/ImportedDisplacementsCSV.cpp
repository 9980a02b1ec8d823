#include "pellar/core/exchange/ImportedDisplacementsCSV.h"

#include "tvutil/util/RegularFile.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

namespace Pellar
{

namespace
{

using Tarvex::Data::CUnit;

constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The dimension a unit keyword names (compared with case), or 0.
int UnitKeyword(std::string_view token)
{
    if (token == "UNIT_DISP" || token == CUnit::DimensionString(Tarvex::dimDisplacement))
    {
        return Tarvex::dimDisplacement;
    }
    if (token == "UNIT_LENGTH" || token == CUnit::DimensionString(Tarvex::dimLength))
    {
        return Tarvex::dimLength;
    }
    return 0;
}

bool IsBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// The line's tokens, as views into it: split at commas, each trimmed of blanks.
void SplitViews(std::string_view line, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = line.find(',', start);
        std::string_view token = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto first = token.find_first_not_of(" \t\r");
        const auto last = token.find_last_not_of(" \t\r");
        tokens.push_back(first == std::string_view::npos ? std::string_view() : token.substr(first, last - first + 1));
        if (comma == std::string_view::npos)
        {
            return;
        }
        start = comma + 1;
    }
}

bool Finite(std::string_view token, double& value)
{
    const char* begin = token.data();
    const char* end = token.data() + token.size();
    if (begin != end && *begin == '+')
    {
        ++begin;
    }
    if (begin == end)
    {
        return false;
    }
    const auto [stop, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && stop == end && std::isfinite(value);
}

// A unit line's index when it is a whole integer the unit list has.
bool SelectUnit(CUnit& units, int dimension, const std::vector<std::string_view>& tokens)
{
    if (tokens.size() < 2)
    {
        return false;
    }
    int index = 0;
    const std::string_view t = tokens[1];
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), index);
    return ec == std::errc() && end == t.data() + t.size() && units.SetCurSel(dimension, index);
}

// What a line is to the import; a result line's six numbers, or the first token of a line
// of seven that does not read as a number.
enum class ELine
{
    Blank,
    Unit,
    Incomplete,
    OtherKeyword,
    NotNumber,
    Result
};

ELine Classify(std::string_view line, std::vector<std::string_view>& tokens, double (&v)[6], std::string_view& bad)
{
    if (IsBlank(line))
    {
        return ELine::Blank;
    }
    SplitViews(line, tokens);
    if (UnitKeyword(tokens[0]) != 0)
    {
        return ELine::Unit;
    }
    if (tokens.size() != 7)
    {
        return ELine::Incomplete;
    }
    const auto& keywords = CImportedDisplacements::ResultKeywords();
    if (std::none_of(keywords.begin(), keywords.end(), [&](const std::string& k) { return EqualNoCase(k, tokens[0]); }))
    {
        return ELine::OtherKeyword;
    }
    for (std::size_t i = 0; i < 6; ++i)
    {
        if (!Finite(tokens[i + 1], v[i]))
        {
            bad = tokens[i + 1];
            return ELine::NotNumber;
        }
    }
    return ELine::Result;
}

// A token of the file as a message may quote it: printable, and short.
std::string Quoted(std::string_view token)
{
    constexpr std::size_t kMost = 40;
    std::string shown;
    for (const char c : token.substr(0, token.size() > kMost ? kMost - 3 : kMost))
    {
        shown += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return token.size() > kMost ? shown + "..." : shown;
}

void Tell(const SImportPrompts& prompts, const std::string& text, unsigned style)
{
    if (prompts.message)
    {
        prompts.message(text, style);
    }
}

// The lines of one pass, numbered from 1, each no longer than kMaxLineBytes (as getline splits
// them: at line feeds, a last line without one counted when it holds anything).
class CLines
{
public:
    explicit CLines(Tarvex::Util::CPieceReader::Source source) : m_in(std::move(source)) {}

    // False at the end, and at a line that runs on past the limit (TooLong then says so).
    bool Next(std::string_view& line)
    {
        if (m_tooLong || m_in.AtEnd())
        {
            return false;
        }
        ++m_number;
        const std::size_t end = m_in.Find("\n", kMaxLineBytes + 1);
        if (end == kMaxLineBytes + 1)
        {
            m_tooLong = true;
            return false;
        }
        const std::string_view held = m_in.Peek(0);
        line = held.substr(0, end == Tarvex::Util::CPieceReader::npos ? held.size() : end);
        m_in.Skip(end == Tarvex::Util::CPieceReader::npos ? held.size() : end + 1);
        return true;
    }

    int Number() const { return m_number; }
    bool TooLong() const { return m_tooLong; }

private:
    Tarvex::Util::CPieceReader m_in;
    int m_number = 0;
    bool m_tooLong = false;
};

// The passes over a regular file: each opens it afresh (a pipe would hold the program) and takes
// it piece by piece, no further than the size the limit let through, however it grows meanwhile.
class CFilePasses
{
public:
    explicit CFilePasses(std::filesystem::path path) : m_path(std::move(path)) {}

    // The first open: why the file cannot be read, or no text when it can.
    CImportedDisplacements::SRefusal Open()
    {
        if (!Reopen())
        {
            return {m_failure.NotRegular() ? m_failure.text : std::string(kCannotRead), kIconError};
        }
        if (m_file->Size() > kMaxFileBytes)
        {
            return {kFileTooLarge, kIconError};
        }
        m_limit = m_file->Size();
        return {};
    }

    Tarvex::Util::CPieceReader::Source Pass()
    {
        if (!m_opened && !Reopen())
        {
            m_fault = true;
            return [](char*, std::size_t) -> long long { return 0; };
        }
        m_opened = false;
        auto left = std::make_shared<std::uint64_t>(m_limit);
        return [this, left](char* data, std::size_t size) -> long long
        {
            const long long got = m_file->Read(data, std::min<std::uint64_t>(size, *left));
            m_fault = m_fault || got < 0;
            *left -= got > 0 ? static_cast<std::uint64_t>(got) : 0;
            return got;
        };
    }

    // A read failed, or the file could not be opened again for a later pass.
    bool Fault() const { return m_fault; }

private:
    bool Reopen()
    {
        m_file = std::make_unique<Tarvex::Util::COpenedRegularFile>(m_path, &m_failure);
        m_opened = m_file->IsOpen();
        return m_opened;
    }

    std::filesystem::path m_path;
    Tarvex::Util::SFileReadFailure m_failure;
    std::unique_ptr<Tarvex::Util::COpenedRegularFile> m_file;
    std::uint64_t m_limit = 0;
    // The file is open and not yet read: the first pass takes it as it is.
    bool m_opened = false;
    bool m_fault = false;
};

// Whether some line is a result the import would take, and, when none is, why not, from the
// first line that is neither blank nor a unit line.
CImportedDisplacements::SRefusal Survey(Tarvex::Util::CPieceReader::Source source)
{
    CLines lines(std::move(source));
    std::string_view line;
    std::vector<std::string_view> tokens;
    double v[6];
    std::string_view bad;
    int firstUnread = 0;
    std::string why;
    while (lines.Next(line))
    {
        const ELine kind = Classify(line, tokens, v, bad);
        if (kind == ELine::Result)
        {
            return {};
        }
        if (firstUnread != 0 || kind == ELine::Blank || kind == ELine::Unit)
        {
            continue;
        }
        firstUnread = lines.Number();
        why = kind == ELine::Incomplete   ? tokens.size() == 1 ? std::string(kSingleToken)
                                                               : fmt::sprintf(kTokenCount, tokens.size())
              : kind == ELine::NotNumber ? fmt::sprintf(kTokenNotNumber, Quoted(bad))
                                         : std::string(kNoResultKeyword);
    }
    if (lines.TooLong())
    {
        return {fmt::sprintf(kLineTooLong, lines.Number()), kIconError};
    }
    const std::string text = firstUnread == 0 ? std::string(kNoResultLines)
                                              : fmt::sprintf(kNoReadableLine, firstUnread, why);
    return {text + "\n\n" + kResultLineForm, kIconWarning};
}

} // namespace

CImportedDisplacements::SRefusal CImportedDisplacements::Refusal(std::istream& in) const
{
    in.clear();
    in.seekg(0);
    CImportedDisplacements::SRefusal refusal = Survey(
        [&in](char* data, std::size_t size) -> long long
        {
            in.read(data, static_cast<std::streamsize>(size));
            return in.bad() ? -1 : static_cast<long long>(in.gcount());
        });
    return in.bad() ? SRefusal{kCannotRead, kIconError} : refusal;
}

CImportedDisplacements::SRefusal CImportedDisplacements::Refusal(const std::filesystem::path& path) const
{
    CFilePasses file(path);
    if (SRefusal refused = file.Open(); refused.Refused())
    {
        return refused;
    }
    SRefusal refusal = Survey(file.Pass());
    return file.Fault() ? SRefusal{kCannotRead, kIconError} : refusal;
}

const std::vector<std::string>& CImportedDisplacements::ResultKeywords()
{
    static const std::vector<std::string> keywords = {
        "LOAD_RESULT",   "INTERMEDIATE_LOAD_RESULT",   "POINT_RESULT",   "INTERMEDIATE_POINT_RESULT",
        "LPOINT_RESULT", "INTERMEDIATE_LPOINT_RESULT", "PLPOINT_RESULT", "INTERMEDIATE_PLPOINT_RESULT",
        "GPOINT_RESULT", "INTERMEDIATE_GPOINT_RESULT"};
    return keywords;
}

std::vector<std::string> CImportedDisplacements::SplitTokens(const std::string& line)
{
    std::vector<std::string_view> views;
    SplitViews(line, views);
    return {views.begin(), views.end()};
}

bool CImportedDisplacements::ToFinite(const std::string& token, double& value)
{
    return Finite(token, value);
}

CImportedDisplacements::SResult CImportedDisplacements::Read(std::istream& in, const CUnit& units,
                                                             const SCSVImportData& settings,
                                                             const SImportPrompts& prompts) const
{
    const auto open = [&in]() -> Tarvex::Util::CPieceReader::Source
    {
        in.clear();
        in.seekg(0);
        return [&in](char* data, std::size_t size) -> long long
        {
            in.read(data, static_cast<std::streamsize>(size));
            return in.bad() ? -1 : static_cast<long long>(in.gcount());
        };
    };
    return Read(open, units, settings, prompts);
}

CImportedDisplacements::SResult CImportedDisplacements::Read(
    const std::function<Tarvex::Util::CPieceReader::Source()>& open, const CUnit& units,
    const SCSVImportData& settings, const SImportPrompts& prompts) const
{
    SResult result;
    // A line that runs on ends the import where it stands: nothing of the file is taken.
    const auto refuse = [&](const CLines& lines)
    {
        Tell(prompts, fmt::sprintf(kLineTooLong, lines.Number()), kIconError);
        result.cancelled = true;
        result.entries.clear();
        return result;
    };
    // The file's units are applied to a copy: the caller's units never change, whatever
    // happens during the read.
    CUnit fileUnits = units;
    bool namedDisp = false;
    bool namedLength = false;
    std::string_view line;
    std::vector<std::string_view> tokens;
    std::size_t dataLines = 0;
    {
        CLines lines(open());
        while (lines.Next(line))
        {
            if (IsBlank(line))
            {
                continue;
            }
            SplitViews(line, tokens);
            const int dimension = UnitKeyword(tokens[0]);
            if (dimension != 0 && SelectUnit(fileUnits, dimension, tokens))
            {
                (dimension == Tarvex::dimDisplacement ? namedDisp : namedLength) = true;
            }
            dataLines += tokens.size() == 7 ? 1 : 0;
        }
        if (lines.TooLong())
        {
            return refuse(lines);
        }
    }
    if (!namedDisp || !namedLength)
    {
        CUnit asked = fileUnits;
        if (!prompts.askUnits || !prompts.askUnits(!namedDisp, !namedLength, asked))
        {
            result.cancelled = true;
            return result;
        }
        if (!namedDisp)
        {
            fileUnits.SetCurSel(Tarvex::dimDisplacement, asked.GetCurSel(Tarvex::dimDisplacement));
        }
        if (!namedLength)
        {
            fileUnits.SetCurSel(Tarvex::dimLength, asked.GetCurSel(Tarvex::dimLength));
        }
    }
    const double lengthFactor = fileUnits.Conversion(Tarvex::dimLength);
    const double dispFactor = fileUnits.Conversion(Tarvex::dimDisplacement);
    Tarvex::Data::CDuplicateFilter duplicates(settings.m_dTolerance);
    bool toldIncomplete = false;
    bool toldNotNumbers = false;
    // What was skipped is said once the file is read, in one box.
    std::vector<std::string> notes;
    // No more entries than lines of seven tokens: the list never grows past what it keeps.
    result.entries.reserve(dataLines);
    double v[6];
    std::string_view bad;
    CLines lines(open());
    while (lines.Next(line))
    {
        const int lineNumber = lines.Number();
        const ELine kind = Classify(line, tokens, v, bad);
        if (kind == ELine::Incomplete && !toldIncomplete)
        {
            toldIncomplete = true;
            notes.push_back(fmt::sprintf(kIncompleteLines, lineNumber));
        }
        if (kind == ELine::NotNumber && !toldNotNumbers)
        {
            toldNotNumbers = true;
            notes.push_back(fmt::sprintf(kNotNumbers, lineNumber));
        }
        if (kind != ELine::Result)
        {
            continue;
        }
        Tarvex::Data::CImportedDisplacement entry({v[0] / lengthFactor, v[1] / lengthFactor, v[2] / lengthFactor},
                                                  {v[3] / dispFactor, v[4] / dispFactor, v[5] / dispFactor});
        entry.SetLineNumber(lineNumber);
        entry.SetImportMatch(0);
        if (settings.m_bSkipDuplicates && !duplicates.Accept(entry.GetPoint()))
        {
            continue;
        }
        result.entries.push_back(entry);
    }
    if (lines.TooLong())
    {
        // The file changed between the passes.
        return refuse(lines);
    }
    if (!notes.empty())
    {
        std::string text = notes.front();
        for (std::size_t k = 1; k < notes.size(); ++k)
        {
            text += "\n\n" + notes[k];
        }
        Tell(prompts, text, kIconInformation);
    }
    return result;
}

bool CImportedDisplacements::Import(const std::filesystem::path& path, Tarvex::Data::SinkelGroundelData& model,
                                    const CUnit& units, const SCSVImportData& settings,
                                    const SImportPrompts& prompts) const
{
    CFilePasses file(path);
    if (const SRefusal refused = file.Open(); refused.Refused())
    {
        Tell(prompts, refused.text, refused.style);
        return false;
    }
    const SResult result = Read([&file] { return file.Pass(); }, units, settings, prompts);
    if (file.Fault())
    {
        Tell(prompts, kCannotRead, kIconError);
        return false;
    }
    if (result.cancelled || result.entries.empty())
    {
        return false;
    }
    model.AddImportedDispacementSet(result.entries, path.stem().string(), path.string());
    return true;
}

} // namespace Pellar
