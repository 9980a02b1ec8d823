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

} // namespace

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
    const auto& keywords = ResultKeywords();
    CLines lines(open());
    while (lines.Next(line))
    {
        const int lineNumber = lines.Number();
        if (IsBlank(line))
        {
            continue;
        }
        SplitViews(line, tokens);
        if (UnitKeyword(tokens[0]) != 0)
        {
            continue;
        }
        if (tokens.size() != 7)
        {
            if (!toldIncomplete)
            {
                toldIncomplete = true;
                notes.push_back(fmt::sprintf(kIncompleteLines, lineNumber));
            }
            continue;
        }
        if (std::none_of(keywords.begin(), keywords.end(),
                         [&](const std::string& k) { return EqualNoCase(k, tokens[0]); }))
        {
            continue;
        }
        double v[6];
        bool numbers = true;
        for (int i = 0; i < 6 && numbers; ++i)
        {
            numbers = Finite(tokens[static_cast<std::size_t>(i) + 1], v[i]);
        }
        if (!numbers)
        {
            if (!toldNotNumbers)
            {
                toldNotNumbers = true;
                notes.push_back(fmt::sprintf(kNotNumbers, lineNumber));
            }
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
    // Only a regular file, read no further than its size: a pipe would hold the program. Each
    // pass opens it afresh and takes it piece by piece.
    Tarvex::Util::SFileReadFailure failure;
    std::unique_ptr<Tarvex::Util::COpenedRegularFile> file;
    const auto openFile = [&]() -> bool
    {
        file = std::make_unique<Tarvex::Util::COpenedRegularFile>(path, &failure);
        return file->IsOpen();
    };
    if (!openFile())
    {
        Tell(prompts, failure.NotRegular() ? failure.text : std::string(kCannotRead), kIconError);
        return false;
    }
    if (file->Size() > kMaxFileBytes)
    {
        Tell(prompts, kFileTooLarge, kIconError);
        return false;
    }
    bool firstPass = true;
    bool readFault = false;
    const auto open = [&]() -> Tarvex::Util::CPieceReader::Source
    {
        if (!firstPass && !openFile())
        {
            readFault = true;
            return [](char*, std::size_t) -> long long { return 0; };
        }
        firstPass = false;
        // No more than the size the limit let through, however the file grows meanwhile.
        auto left = std::make_shared<std::uint64_t>(file->Size());
        return [&file, left, &readFault](char* data, std::size_t size) -> long long
        {
            const long long got = file->Read(data, std::min<std::uint64_t>(size, *left));
            readFault = readFault || got < 0;
            *left -= got > 0 ? static_cast<std::uint64_t>(got) : 0;
            return got;
        };
    };
    const SResult result = Read(open, units, settings, prompts);
    if (readFault)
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
