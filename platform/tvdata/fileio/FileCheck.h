#pragma once

// A data file looked at before it is read: what the path names, how large it is and how it
// starts. A file of zeros, a sparse file of many gigabytes or a device costs a stat and a few
// bytes, never a read of the whole, and a file larger than any model this computer can hold is
// refused with a reason that names it.

#include "tvutil/util/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Tarvex::FileIO
{

// The form a file is read as: a binary data file (the magic, then module frames), a JSON text,
// or bytes of no form this layer knows.
enum class EDataForm
{
    Any,
    Binary,
    Json,
};

enum class EFileCheck
{
    Readable,      // a regular file within the limit whose first bytes may start the form
    Missing,       // nothing there, or it cannot be looked at (the caller says so its own way)
    NotRegular,    // a folder, a pipe, a device, a socket
    TooLarge,      // larger than `maxBytes`, or than the memory that can be set aside for it
    NotRecognised, // its first bytes start no file of the form
};

struct SFileCheck
{
    EFileCheck result = EFileCheck::Readable;
    std::uint64_t size = 0;
    // For the user, naming the file: the refusal of a path that is no regular file, or of one
    // too large; empty otherwise (the caller's own texts say that a file is missing or not
    // recognised).
    std::string text;
    Util::SFileReadFailure failure; // the system's account when the file could not be looked at

    bool Refused() const { return result != EFileCheck::Readable; }
};

// "<path> is too large to open as a model: it is 8.0 GB, and a model this computer can hold
// takes at most 1.2 GB."
std::string TooLargeText(const std::filesystem::path& path, std::uint64_t size, std::uint64_t maxBytes);

// "<path> is too large to open as a model: it is 30.0 GB, and this computer cannot set aside
// that much memory for it now." For a file under the limit whose bytes the memory left cannot
// take (the limit follows the physical memory, not what other programs leave of it).
std::string CannotHoldText(const std::filesystem::path& path, std::uint64_t size);

// Whether `bytes` of memory can be set aside now: asked of the system as the load will ask
// for it, and given back at once (no page of it is touched).
bool CanSetAside(std::uint64_t bytes);

// Whether `bytes`, the first bytes of a file of `size` bytes, can start a file of `form`. Only
// what the readers would refuse anyway is refused: a binary file of at least the magic's length
// whose first bytes differ from the magic's (old files differ only in the ninth), a JSON text
// of two bytes or more whose first byte starts no JSON value. Shorter files are the readers'
// to judge: they tell a file cut short from one of another kind.
bool StartsLike(EDataForm form, const std::uint8_t* bytes, std::size_t count, std::uint64_t size);

// How many first bytes StartsLike needs.
inline constexpr std::size_t kStartBytes = 8;

// Looks at `path` as a file of `form`, to be read only when it is Readable. Nothing but a
// regular file is opened, and only its first bytes are read.
SFileCheck CheckDataFile(const std::filesystem::path& path, EDataForm form, std::uint64_t maxBytes);

// Follows a file of `form` as its pieces arrive, and says when the bytes taken so far hold the
// point no reader gets past: in a binary file the first module frame that cannot be read (a
// tag other than a frame's, a length of nothing or past the end of the file, no 'Z' at its
// end), in a JSON text the first NUL byte with a byte after it (the parser stops there, and the
// byte after tells it from an end). A reader of the bytes taken until then meets the same
// fault, so a file of zeros behind a good start costs one piece, however large it is.
class CReadableExtent
{
public:
    CReadableExtent(EDataForm form, std::uint64_t size) : m_form(form), m_size(size) {}

    // Takes the next `count` bytes of the file. False once nothing after them can be read (the
    // piece itself is kept).
    bool Take(const std::uint8_t* bytes, std::size_t count);

private:
    bool TakeBinary(const std::uint8_t* bytes, std::size_t count);

    EDataForm m_form;
    std::uint64_t m_size;
    std::uint64_t m_taken = 0;     // bytes taken before this piece
    bool m_stopped = false;
    bool m_nulSeen = false;
    std::uint64_t m_next = 0;      // where the next frame (or, at 0, the magic) starts
    std::uint8_t m_head[9] = {};   // the magic or the next frame's tag and length, as they arrive
    std::size_t m_headHave = 0;
    std::uint64_t m_frameEnd = 0;  // where the frame being taken ends (0: its head is awaited)
};

} // namespace Tarvex::FileIO
