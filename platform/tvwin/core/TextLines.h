#pragma once

// A long styled text held as compactly as it can be read back: its UTF-8 bytes once, in blocks
// that each hold whole lines (so a line is always one piece of memory), where each line starts,
// and its styles as runs over it. A report of hundreds of megabytes is shown from this by a
// window that lays out only the lines on screen; a text box of the usual kind holds a style
// byte beside every character and more, and doubled what such a report took.
//
// Positions are byte offsets into the whole text, as the window's other text box counts them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex::TvWin
{

// The characters of UTF-8 `text`, and the bytes its first `characters` take (all of them when it
// has fewer): the columns a caret counts and the text a window lays out agree.
std::size_t Utf8Characters(std::string_view text);
std::size_t Utf8Bytes(std::string_view text, std::size_t characters);

class CTextLines
{
public:
    using Style = std::uint16_t; // the caller's number for a style

    // Adds `text` in `style` at the end.
    void Append(std::string_view text, Style style);
    void Clear();

    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Lines counted as a text box counts them: one more than the line ends, the last one
    // possibly empty.
    std::size_t Lines() const { return m_lineStart.size(); }
    std::size_t LineStart(std::size_t line) const { return m_lineStart[line]; }
    // Where the line's text ends, before its line end.
    std::size_t LineEnd(std::size_t line) const;
    // The line's text without its line end.
    std::string_view Line(std::size_t line) const;
    std::size_t LineOf(std::size_t position) const;
    // The most bytes any line holds: the text's width in a fixed font, without laying it out.
    std::size_t LongestLine() const;

    // The text from `from` to `to` (clamped to the text).
    std::string Text(std::size_t from, std::size_t to) const;
    std::string Text() const { return Text(0, m_size); }

    // The runs of one style over [from, to): `take(start, end, style)` in order.
    template <class Take> void Runs(std::size_t from, std::size_t to, const Take& take) const
    {
        if (from >= to || m_runStart.empty())
            return;
        std::size_t run = RunAt(from);
        while (run < m_runStart.size() && m_runStart[run] < to)
        {
            const std::size_t end = run + 1 < m_runStart.size() ? m_runStart[run + 1] : m_size;
            take(std::max<std::size_t>(from, m_runStart[run]), std::min(to, end), m_runStyle[run]);
            ++run;
        }
    }
    Style StyleAt(std::size_t position) const;

    // Character steps over UTF-8: a position never falls inside a character.
    std::size_t CharStart(std::size_t position) const;
    std::size_t NextChar(std::size_t position) const;
    std::size_t PreviousChar(std::size_t position) const;
    // The characters between the line's start and `position`, and back.
    std::size_t ColumnOf(std::size_t position) const;
    std::size_t PositionAt(std::size_t line, std::size_t column) const;
    // Where a word (letters, digits, '.', '_', '-') around `position` starts and ends.
    std::size_t WordStart(std::size_t position) const;
    std::size_t WordEnd(std::size_t position) const;

private:
    struct SBlock
    {
        std::size_t start = 0; // of the whole text
        std::string bytes;
    };
    static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

    char At(std::size_t position) const;
    const SBlock& BlockOf(std::size_t position) const;
    std::size_t RunAt(std::size_t position) const;
    void StartBlock(std::size_t room);

    std::vector<SBlock> m_blocks;
    std::size_t m_size = 0;
    std::vector<std::uint64_t> m_lineStart{0};
    std::size_t m_longest = 0;
    std::vector<std::uint64_t> m_runStart;
    std::vector<Style> m_runStyle;
};

// What is selected: from where it was started (the anchor) to where it ends now (the caret).
struct STextSelection
{
    std::size_t anchor = 0;
    std::size_t caret = 0;
    std::size_t From() const { return anchor < caret ? anchor : caret; }
    std::size_t To() const { return anchor < caret ? caret : anchor; }
    bool Empty() const { return anchor == caret; }
    // Moves the caret; with `extend` the anchor stays where it was.
    void MoveTo(std::size_t position, bool extend)
    {
        caret = position;
        if (!extend)
            anchor = position;
    }
};

} // namespace Tarvex::TvWin
