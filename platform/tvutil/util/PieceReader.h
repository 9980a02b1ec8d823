#pragma once

// Outside input taken in pieces of a few megabytes, for readers that check as they go: a file
// of gigabytes costs no more memory than a piece and what the reader keeps, and a fault near
// its start is met after one piece, not after the whole was read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Tarvex::Util
{

struct SFileReadFailure;

class CPieceReader
{
public:
    // Big enough that a large file is read in few calls, small enough that a file which goes
    // wrong early costs little (the model readers take the same).
    static constexpr std::size_t kPiece = std::size_t{8} << 20;
    static constexpr std::size_t npos = std::string_view::npos;

    // Fills `data` with up to `size` bytes: the count, 0 at the end, -1 on a read fault.
    using Source = std::function<long long(char* data, std::size_t size)>;

    explicit CPieceReader(Source source, std::size_t piece = kPiece);
    // Bytes that are all in memory already: read where they are, never copied.
    explicit CPieceReader(std::string_view bytes);

    // The bytes from the position on, at least `count` of them unless the input ends first.
    // Valid until the next call that reads (Peek, Find).
    std::string_view Peek(std::size_t count);
    void Skip(std::size_t count);
    // Where the first of `stops` lies, counted from the position, looking no further than `most`
    // bytes: npos when the input ends first (Peek then gives the rest), `most` when none lies
    // within that many bytes.
    std::size_t Find(std::string_view stops, std::size_t most);
    bool AtEnd() { return Peek(1).empty(); }
    // Bytes taken (skipped) so far.
    std::uint64_t Offset() const { return m_taken; }
    // The source failed (its bytes then end where it failed).
    bool Failed() const { return m_failed; }

private:
    // Reads one more piece behind what is held; false at the end.
    bool More();

    Source m_source;
    std::size_t m_piece = kPiece;
    std::string m_buffer;
    std::string_view m_held; // the bytes not yet taken
    std::uint64_t m_taken = 0;
    bool m_ended = false;
    bool m_failed = false;
};

} // namespace Tarvex::Util
