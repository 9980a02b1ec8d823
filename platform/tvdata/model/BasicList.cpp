/*
 * Turns typed text into a vector of numbers and markers, and that vector back into text. SetString
 * splits the text into words and takes all of it or nothing; SetText tries that first and, if it
 * fails, goes through the pieces between commas and keeps those it can read. Both fill m_entries
 * and then have RebuildText bring m_text into step, as Add does. A range takes three entries (low
 * end, RangeMarker, high end), so the loops over m_entries look two entries ahead and step over
 * the triple.
 */
#include "tvdata/model/BasicList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace Tarvex::Data
{

namespace
{

std::string Trim(const std::string& s)
{
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
    {
        ++a;
    }
    // Testing b > a first stops the scan on an all-blank string, which then yields an empty
    // result.
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
    {
        --b;
    }
    return s.substr(a, b - a);
}

// Blanks around the number are allowed, but nothing else may follow it. `out` may be written even
// when the result is false: "5-8" puts 5 there, then fails because the parse stops at the dash.
bool ParsePositive(const std::string& s, int& out)
{
    const std::string t = Trim(s);
    if (t.empty())
    {
        return false;
    }
    const char* first = t.data();
    const char* last = t.data() + t.size();
    const auto r = std::from_chars(first, last, out);
    return r.ec == std::errc() && r.ptr == last && out >= 1;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The words of a typed list: blanks and commas separate them, and a dash stands as a word of
// its own so that "5-7", "5 - 7" and "5 to 7" read alike.
std::vector<std::string> ListWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // Closes the current word if there is one, so a run of separators yields no empty words.
    const auto flush = [&] {
        if (!word.empty())
        {
            words.push_back(Lower(word));
            word.clear();
        }
    };
    for (const char c : text)
    {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',')
        {
            flush();
        }
        else if (c == '-')
        {
            flush();
            words.emplace_back("-");
        }
        else
        {
            word += c;
        }
    }
    flush();
    return words;
}

// A whole positive number, nothing else (no sign, no blanks).
bool WordNumber(const std::string& word, int& out)
{
    // from_chars stops at the first character it cannot use, so the end test rejects "12a"; a
    // number too large for int sets ec and is refused as well.
    const char* last = word.data() + word.size();
    const auto r = std::from_chars(word.data(), last, out);
    return !word.empty() && r.ec == std::errc() && r.ptr == last && out >= 1;
}

} // namespace

bool CBasicList::SetString(const std::string& text, int /*options*/)
{
    m_entries.clear();
    std::vector<std::string> words = ListWords(text);
    // Only a lone "none" means the empty list; in "none 3" it reaches WordNumber and fails the
    // whole text.
    if (words.size() == 1 && words[0] == "none")
    {
        words.clear();
    }
    bool ok = true;
    for (std::size_t i = 0; ok && i < words.size(); ++i)
    {
        int a = 0;
        int b = 0;
        if (words[i] == "all")
        {
            m_entries.push_back(AllMarker);
        }
        else if (!WordNumber(words[i], a))
        {
            ok = false;
        }
        else if (i + 1 < words.size() && (words[i + 1] == "to" || words[i + 1] == "-"))
        {
            // If the second end is missing or unreadable, ok turns false and the entries pushed
            // here are cleared after the loop. Otherwise the ends are stored in ascending order,
            // so "8-5" becomes 5, RangeMarker, 8. The step of 2 plus the loop's own increment
            // passes the whole range.
            ok = i + 2 < words.size() && WordNumber(words[i + 2], b);
            m_entries.push_back(std::min(a, b));
            m_entries.push_back(RangeMarker);
            m_entries.push_back(std::max(a, b));
            i += 2;
        }
        else
        {
            m_entries.push_back(a);
        }
    }
    if (!ok)
    {
        m_entries.clear();
    }
    RebuildText();
    return ok;
}

// Entries 1, 11, 12, RangeMarker, 72 give "1 11 12 to 72". SetString reads the result back into
// the same entries, with "none" giving the empty list.
std::string CBasicList::String() const
{
    std::string text;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        const int e = m_entries[i];
        if (!text.empty())
        {
            text += ' ';
        }
        if (e == AllMarker)
        {
            text += "all";
        }
        else if (i + 2 < m_entries.size() && m_entries[i + 1] == RangeMarker)
        {
            text += std::to_string(e) + " to " + std::to_string(m_entries[i + 2]);
            i += 2;
        }
        else
        {
            text += std::to_string(e);
        }
    }
    return text.empty() ? "none" : text;
}

void CBasicList::SetText(const std::string& text)
{
    // Texts that read as a whole are taken as they are; otherwise piece by piece.
    if (SetString(text, 0))
    {
        return;
    }
    // The failed attempt left the list empty. For "1, x, 8-5" the pieces give 1, 5, RangeMarker,
    // 8, and the text kept is "1,5-8".
    m_entries.clear();
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
        {
            // The last piece ends at the end of the text; start then moves one past the size,
            // which ends the loop.
            comma = text.size();
        }
        const std::string piece = Trim(text.substr(start, comma - start));
        std::string lower = piece;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        int a = 0;
        int b = 0;
        if (lower == "all")
        {
            m_entries.push_back(AllMarker);
        }
        else if (ParsePositive(piece, a))
        {
            m_entries.push_back(a);
        }
        else if (const std::size_t dash = piece.find('-'); dash != std::string::npos && dash > 0 &&
                                                           ParsePositive(piece.substr(0, dash), a) &&
                                                           ParsePositive(piece.substr(dash + 1), b))
        {
            m_entries.push_back(std::min(a, b));
            m_entries.push_back(RangeMarker);
            m_entries.push_back(std::max(a, b));
        }
        start = comma + 1;
    }
    RebuildText();
}

bool CBasicList::IsAll() const
{
    return std::find(m_entries.begin(), m_entries.end(), AllMarker) != m_entries.end();
}

bool CBasicList::IsIncluded(int n, int max) const
{
    if (n < 1)
    {
        return false;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        const int e = m_entries[i];
        if (e == AllMarker)
        {
            // `max` limits only "all"; single numbers and ranges are matched as they stand.
            if (max <= 0 || n <= max)
            {
                return true;
            }
        }
        else if (i + 2 < m_entries.size() && m_entries[i + 1] == RangeMarker)
        {
            if (n >= e && n <= m_entries[i + 2])
            {
                return true;
            }
            i += 2;
        }
        else if (e == n)
        {
            return true;
        }
    }
    return false;
}

std::vector<int> CBasicList::Numbers(int max) const
{
    // The set sorts the numbers and drops repeats from overlapping entries. `max` cuts "all" and
    // ranges but not single numbers: "2,5-8,9" with max 6 gives 2, 5, 6, 9. With max 0, "all" adds
    // nothing.
    std::set<int> numbers;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        const int e = m_entries[i];
        if (e == AllMarker)
        {
            for (int n = 1; n <= max; ++n)
            {
                numbers.insert(n);
            }
        }
        else if (i + 2 < m_entries.size() && m_entries[i + 1] == RangeMarker)
        {
            // A range read from a file may be huge: never expand past what is asked for.
            const long upper = max > 0 ? std::min<long>(m_entries[i + 2], max) : std::min<long>(m_entries[i + 2], e + 100000L);
            for (long n = e; n <= upper; ++n)
            {
                numbers.insert(static_cast<int>(n));
            }
            i += 2;
        }
        else if (e >= 1)
        {
            numbers.insert(e);
        }
    }
    return {numbers.begin(), numbers.end()};
}

void CBasicList::Add(int n)
{
    // A number already covered by an entry, a range or "all" is not added again. Ranges are not
    // extended: adding 9 to "5-8" gives "5-8,9".
    if (n >= 1 && !IsIncluded(n))
    {
        m_entries.push_back(n);
        RebuildText();
    }
}

// Has to run after every change to m_entries, because GetText returns the stored string. An empty
// list gives an empty text here, where String gives "none".
void CBasicList::RebuildText()
{
    m_text.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        const int e = m_entries[i];
        if (!m_text.empty())
        {
            m_text += ",";
        }
        if (e == AllMarker)
        {
            m_text += "all";
        }
        else if (i + 2 < m_entries.size() && m_entries[i + 1] == RangeMarker)
        {
            m_text += std::to_string(e) + "-" + std::to_string(m_entries[i + 2]);
            i += 2;
        }
        else
        {
            m_text += std::to_string(e);
        }
    }
}

} // namespace Tarvex::Data
