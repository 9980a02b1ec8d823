/*
 * Serves bytes from a view, m_held, that lies either in the caller's memory or in m_buffer. Peek
 * and Find call More when the view is too short, and More appends one piece from the source behind
 * the bytes not yet taken. Skip shortens the view from the front and reads nothing, so it can't
 * pass bytes that weren't loaded. Once the source ends or fails, what is held can still be taken.
 */
#include "tvutil/util/PieceReader.h"

#include <algorithm>
#include <cstring>

namespace Tarvex::Util
{

CPieceReader::CPieceReader(Source source, std::size_t piece) : m_source(std::move(source)), m_piece(piece) {}

CPieceReader::CPieceReader(std::string_view bytes) : m_held(bytes), m_ended(true) {}

bool CPieceReader::More()
{
    if (m_ended)
    {
        return false;
    }
    // What is held moves to the front, so the buffer holds at most a piece more than the
    // longest stretch a caller looks at.
    const std::size_t kept = m_held.size();
    if (kept > 0 && m_held.data() != m_buffer.data())
    {
        std::memmove(m_buffer.data(), m_held.data(), kept);
    }
    m_buffer.resize(kept + m_piece);
    const long long got = m_source(m_buffer.data() + kept, m_piece);
    if (got <= 0)
    {
        m_failed = got < 0;
        m_ended = true;
        m_buffer.resize(kept);
        m_held = std::string_view(m_buffer.data(), kept);
        return false;
    }
    m_buffer.resize(kept + static_cast<std::size_t>(got));
    m_held = std::string_view(m_buffer.data(), m_buffer.size());
    return true;
}

std::string_view CPieceReader::Peek(std::size_t count)
{
    while (m_held.size() < count && More())
    {
    }
    return m_held;
}

void CPieceReader::Skip(std::size_t count)
{
    count = std::min(count, m_held.size());
    m_held.remove_prefix(count);
    m_taken += count;
}

std::size_t CPieceReader::Find(std::string_view stops, std::size_t most)
{
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t look = std::min(m_held.size(), most);
        const std::size_t at = m_held.substr(0, look).find_first_of(stops, from);
        if (at != npos)
        {
            return at;
        }
        if (look == most)
        {
            return most;
        }
        // The held bytes keep their offsets across More, so the search resumes where it stopped.
        // With most 10 and 4 bytes held, the first pass covers 0 to 3 and the next starts at 4.
        from = look;
        if (!More())
        {
            return npos;
        }
    }
}

} // namespace Tarvex::Util
