/*
 * Stores a growing text in large blocks and finds lines, styles and characters in it by binary
 * search over sorted start offsets. Append is the one way in: it extends the style runs, makes
 * room through StartBlock, copies the bytes and notes the line starts. The readers turn a position
 * into a block, line or run by taking the last start not beyond it. m_lineStart holds at least the
 * 0 of the first line, so even an empty text has one line.
 */
#include "tvwin/core/TextLines.h"

#include <cstring>

namespace Tarvex::TvWin
{
namespace
{
// UTF-8 bytes after a character's first have the form 10xxxxxx. In "é" (C3 A9), C3 starts the
// character and A9 continues it.
bool Continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool InWord(char byte)
{
    // Where char is signed, bytes from 0x80 up would be negative and fail the last test. They
    // count as word bytes so that a word never ends inside a multi-byte character.
    const auto c = static_cast<unsigned char>(byte);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' ||
           c == '-' || c >= 0x80;
}
} // namespace

std::size_t Utf8Characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !Continues(c); }));
}

std::size_t Utf8Bytes(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (; at < text.size(); ++at)
    {
        // The count drops only at a character's first byte, and the loop stops at the first byte
        // of the character after the last one wanted. For "aéb" and 2 characters it passes bytes 0
        // to 2 and returns 3.
        if (!Continues(text[at]) && characters-- == 0)
            break;
    }
    return at;
}

// Assigning a fresh object also brings back the single line start 0 that LineOf and LongestLine
// rely on.
void CTextLines::Clear()
{
    *this = CTextLines();
}

void CTextLines::StartBlock(std::size_t room)
{
    // The line being written moves along, so that every line stays in one block.
    std::string tail;
    if (!m_blocks.empty())
    {
        SBlock& last = m_blocks.back();
        const std::size_t lineStart = m_lineStart.back();
        if (lineStart == last.start)
        {
            // One line fills the block: the block grows instead.
            last.bytes.reserve(std::max(last.bytes.capacity() * 2, last.bytes.size() + room));
            return;
        }
        // The unfinished line is cut from the old block and opens the new one. With m_size 100 and
        // a last line starting at 90, the old block ends at 90 and the new one starts there with
        // 10 bytes.
        tail.assign(last.bytes, lineStart - last.start);
        last.bytes.resize(lineStart - last.start);
    }
    SBlock block;
    block.start = m_size - tail.size();
    block.bytes.reserve(std::max(kBlockBytes, tail.size() + room));
    block.bytes += tail;
    m_blocks.push_back(std::move(block));
}

void CTextLines::Append(std::string_view text, Style style)
{
    // Leaving early keeps runs of no length out of m_runStart.
    if (text.empty())
        return;
    if (m_runStyle.empty() || m_runStyle.back() != style)
    {
        m_runStart.push_back(m_size);
        m_runStyle.push_back(style);
    }
    if (m_blocks.empty() || m_blocks.back().bytes.capacity() - m_blocks.back().bytes.size() < text.size())
        StartBlock(text.size());
    m_blocks.back().bytes += text;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at)
    {
        // m_size is still the size before this text, so it must be raised only after the loop.
        // With m_size 10, a line begun at 7 and "ab\nc" added, the next line starts at 13 and the
        // finished one holds 5 bytes.
        const std::size_t next = m_size + static_cast<std::size_t>(at - begin) + 1;
        m_longest = std::max<std::size_t>(m_longest, next - 1 - m_lineStart.back());
        m_lineStart.push_back(next);
    }
    m_size += text.size();
}

std::size_t CTextLines::LongestLine() const
{
    // m_longest covers finished lines only, so the last line is measured here.
    return std::max<std::size_t>(m_longest, m_size - m_lineStart.back());
}

std::size_t CTextLines::LineEnd(std::size_t line) const
{
    // Only the '\n' is left out; a '\r' before it stays part of the line.
    return line + 1 < m_lineStart.size() ? m_lineStart[line + 1] - 1 : m_size;
}

const CTextLines::SBlock& CTextLines::BlockOf(std::size_t position) const
{
    // Needs at least one block. A position at the very end of the text gives the last block.
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), position,
                                        [](std::size_t at, const SBlock& block) { return at < block.start; });
    return *(after == m_blocks.begin() ? after : after - 1);
}

std::string_view CTextLines::Line(std::size_t line) const
{
    if (m_blocks.empty() || line >= m_lineStart.size())
        return {};
    const std::size_t start = m_lineStart[line];
    const SBlock& block = BlockOf(start);
    // The view points into the block's own memory, so it must not be kept across an Append or
    // Clear.
    return std::string_view(block.bytes).substr(start - block.start, LineEnd(line) - start);
}

std::size_t CTextLines::LineOf(std::size_t position) const
{
    const auto after = std::upper_bound(m_lineStart.begin(), m_lineStart.end(), position);
    return static_cast<std::size_t>(after - m_lineStart.begin()) - 1;
}

std::string CTextLines::Text(std::size_t from, std::size_t to) const
{
    to = std::min(to, m_size);
    std::string out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    // Each block adds the part that overlaps the range: with blocks starting at 0 and 90, the
    // range 85 to 95 takes 5 bytes from each.
    for (auto block = m_blocks.begin() + (&BlockOf(from) - m_blocks.data()); block != m_blocks.end() && block->start < to;
         ++block)
    {
        const std::size_t start = std::max(from, block->start);
        const std::size_t end = std::min(to, block->start + block->bytes.size());
        out.append(block->bytes, start - block->start, end - start);
    }
    return out;
}

std::size_t CTextLines::RunAt(std::size_t position) const
{
    const auto after = std::upper_bound(m_runStart.begin(), m_runStart.end(), position);
    return after == m_runStart.begin() ? 0 : static_cast<std::size_t>(after - m_runStart.begin()) - 1;
}

CTextLines::Style CTextLines::StyleAt(std::size_t position) const
{
    return m_runStyle.empty() ? Style{0} : m_runStyle[RunAt(position)];
}

char CTextLines::At(std::size_t position) const
{
    const SBlock& block = BlockOf(position);
    return block.bytes[position - block.start];
}

std::size_t CTextLines::CharStart(std::size_t position) const
{
    position = std::min(position, m_size);
    // The end of the text counts as a character start, and At is not asked for a byte there.
    while (position > 0 && position < m_size && Continues(At(position)))
        --position;
    return position;
}

std::size_t CTextLines::NextChar(std::size_t position) const
{
    if (position >= m_size)
        return m_size;
    ++position;
    while (position < m_size && Continues(At(position)))
        ++position;
    return position;
}

std::size_t CTextLines::PreviousChar(std::size_t position) const
{
    // One byte back may land inside a character, and CharStart then steps to its first byte: in
    // "aé", position 3 gives 1.
    return position == 0 ? 0 : CharStart(std::min(position, m_size) - 1);
}

std::size_t CTextLines::ColumnOf(std::size_t position) const
{
    const std::size_t line = LineOf(position);
    return Utf8Characters(Line(line).substr(0, position - m_lineStart[line]));
}

std::size_t CTextLines::PositionAt(std::size_t line, std::size_t column) const
{
    line = std::min(line, m_lineStart.size() - 1);
    // A column past the line's end stops before the line end, so the caret stays on the line asked
    // for.
    return m_lineStart[line] + Utf8Bytes(Line(line), column);
}

std::size_t CTextLines::WordStart(std::size_t position) const
{
    const std::size_t line = LineOf(position);
    const std::string_view text = Line(line);
    std::size_t at = std::min(position - m_lineStart[line], text.size());
    // Looks at the byte before the position, so a caret just behind a word still finds it: in "see
    // m1.gnd now", 10 gives 4. The search stays within the line.
    while (at > 0 && InWord(text[at - 1]))
        --at;
    return m_lineStart[line] + at;
}

std::size_t CTextLines::WordEnd(std::size_t position) const
{
    const std::size_t line = LineOf(position);
    const std::string_view text = Line(line);
    std::size_t at = std::min(position - m_lineStart[line], text.size());
    // Looks at the byte after the position, so on a space this returns the position unchanged,
    // even when WordStart finds a word before it.
    while (at < text.size() && InWord(text[at]))
        ++at;
    return m_lineStart[line] + at;
}

} // namespace Tarvex::TvWin
