#include "pellar/core/exchange/ImportedDisplacementsCSV.h"

#include "tvutil/util/RegularFile.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace Pellar
{

namespace
{

using Tarvex::Data::CUnit;

constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconInformation = 0x40;

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The dimension a unit keyword names (compared with case), or 0.
int UnitKeyword(const std::string& token)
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

bool IsBlank(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// A unit line's index when it is a whole integer the unit list has.
bool SelectUnit(CUnit& units, int dimension, const std::vector<std::string>& tokens)
{
    if (tokens.size() < 2)
    {
        return false;
    }
    int index = 0;
    const std::string& t = tokens[1];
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
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = line.find(',', start);
        std::string token = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto first = token.find_first_not_of(" \t\r");
        const auto last = token.find_last_not_of(" \t\r");
        tokens.push_back(first == std::string::npos ? std::string() : token.substr(first, last - first + 1));
        if (comma == std::string::npos)
        {
            return tokens;
        }
        start = comma + 1;
    }
}

bool CImportedDisplacements::ToFinite(const std::string& token, double& value)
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

CImportedDisplacements::SResult CImportedDisplacements::Read(std::istream& in, const CUnit& units,
                                                             const SCSVImportData& settings,
                                                             const SImportPrompts& prompts) const
{
    SResult result;
    // The file's units are applied to a copy: the caller's units never change, whatever
    // happens during the read.
    CUnit fileUnits = units;
    bool namedDisp = false;
    bool namedLength = false;
    std::string line;
    while (std::getline(in, line))
    {
        if (IsBlank(line))
        {
            continue;
        }
        const std::vector<std::string> tokens = SplitTokens(line);
        const int dimension = UnitKeyword(tokens[0]);
        if (dimension != 0 && SelectUnit(fileUnits, dimension, tokens))
        {
            (dimension == Tarvex::dimDisplacement ? namedDisp : namedLength) = true;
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
    in.clear();
    in.seekg(0);
    const double lengthFactor = fileUnits.Conversion(Tarvex::dimLength);
    const double dispFactor = fileUnits.Conversion(Tarvex::dimDisplacement);
    Tarvex::Data::CDuplicateFilter duplicates(settings.m_dTolerance);
    bool toldIncomplete = false;
    bool toldNotNumbers = false;
    // What was skipped is said once the file is read, in one box.
    std::vector<std::string> notes;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        if (IsBlank(line))
        {
            continue;
        }
        const std::vector<std::string> tokens = SplitTokens(line);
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
        const auto& keywords = ResultKeywords();
        if (std::none_of(keywords.begin(), keywords.end(),
                         [&](const std::string& k) { return EqualNoCase(k, tokens[0]); }))
        {
            continue;
        }
        double v[6];
        bool numbers = true;
        for (int i = 0; i < 6 && numbers; ++i)
        {
            numbers = ToFinite(tokens[static_cast<std::size_t>(i) + 1], v[i]);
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
    // Only a regular file, read no further than its size: a pipe would hold the program.
    std::string bytes;
    Tarvex::Util::SFileReadFailure failure;
    if (!Tarvex::Util::ReadRegularFile(path, bytes, &failure))
    {
        Tell(prompts, failure.NotRegular() ? failure.text : std::string(kCannotRead), kIconError);
        return false;
    }
    std::istringstream in(std::move(bytes));
    const SResult result = Read(in, units, settings, prompts);
    if (result.cancelled || result.entries.empty())
    {
        return false;
    }
    model.AddImportedDispacementSet(result.entries, path.stem().string(), path.string());
    return true;
}

} // namespace Pellar
