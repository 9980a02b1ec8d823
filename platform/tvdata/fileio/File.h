#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tvutil/util/AtomicFile.h"

namespace Tarvex::FileIO
{

enum class EDataForm;

namespace detail
{
class DataFileState;
class COutlineAhead;
} // namespace detail

// How far a reader on another thread has come through a file, and how it is stopped: the
// file mirrors its position here after every read and seek. Once `stop` is set, the file reads
// as if it ended where the reader is, so the reader meets the end of its input at once and
// ends by the paths it has for a file cut short.
struct SReadWatch
{
    std::atomic<std::uint64_t> position{0};
    std::atomic<bool> stop{false};
};

// The byte stream under a data file: an in-memory file that is read from a buffer or written
// into one. Disk files are loaded whole (`Load`) and written only through `SaveAs`, which
// replaces the target atomically, so a failed save never damages the file that is there.
class CFile
{
public:
    CFile();
    explicit CFile(std::vector<std::uint8_t> bytes);
    explicit CFile(std::string_view bytes);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    // Reads a whole file into memory; throws CDataFileException when it cannot be read.
    static std::unique_ptr<CFile> Load(const std::filesystem::path& path);
    // Reads a data file of `form` into memory, refusing (CDataFileException, the text naming
    // the file) one larger than `maxBytes` before anything is read. The file is read in pieces,
    // and reading ends with the piece that holds the point no reader gets past
    // (CReadableExtent), so a file of zeros behind a good start costs one piece. Every file
    // whose bytes can all be read is loaded whole.
    static std::unique_ptr<CFile> Load(const std::filesystem::path& path, EDataForm form, std::uint64_t maxBytes);
    // Writes the whole buffer to a fresh sibling of the target, flushes it to disk and renames
    // it over the target; on any failure the target keeps its old content and the temporary
    // file is removed. Throws CDataFileException on failure.
    void SaveAs(const std::filesystem::path& path) const;
    // The same for bytes made while they are written: `produce` hands them to the function it
    // is given, piece by piece, and returns false to give up, which leaves the target as it was
    // and returns false. Throws CDataFileException, as SaveAs does, when the disk fails.
    // `progress` (when given) hears the bytes sent after each piece; its false gives the save
    // up at once, as the producer's would.
    using PieceWriter = std::function<bool(std::string_view)>;
    static bool SaveInPieces(const std::filesystem::path& path, const std::function<bool(const PieceWriter&)>& produce,
                             const Util::WriteProgress& progress = {});
    // The same for a writer that writes into a CFile (a data file's binary form): the file
    // `produce` is given sends its bytes to the disk every few megabytes, and a write behind
    // what was sent (a length filled in once its module is written) goes to the disk in place,
    // so the file is never held whole. Reading that file back is not possible.
    static bool SaveStreamed(const std::filesystem::path& path, const std::function<bool(CFile&)>& produce,
                             const Util::WriteProgress& progress = {});

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::vector<std::uint8_t> Detach();
    std::uint64_t GetLength() const { return m_sent + m_bytes.size(); }
    std::uint64_t GetPosition() const { return m_position; }
    // Reports the reading of this file to `watch` from now on (null: to nobody); the watch
    // outlives the reading.
    void Watch(SReadWatch* watch) { m_watch = watch; }
    SReadWatch* Watcher() const { return m_watch; }
    // Seeks to an absolute position; a position past the end is clamped to the end.
    void Seek(std::uint64_t position);
    void SeekToBegin() { m_position = 0; }
    std::uint64_t Remaining() const { return GetLength() - m_position; }

    // Copies up to `size` bytes from the position and returns how many were copied.
    std::size_t Read(void* buffer, std::size_t size);
    // Writes at the position, overwriting or extending the buffer.
    void Write(const void* buffer, std::size_t size);
    // Room for `bytes` in all, so that a writer that knows roughly how much it will write has
    // the buffer made once rather than grown (and copied) many times.
    void Reserve(std::size_t bytes)
    {
        StopOutline();
        m_bytes.reserve(bytes);
    }

private:
    friend class detail::DataFileState;
    friend bool _ReadToEnd(CFile& file, int scope);

    struct SStream;
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
    // Streamed to the disk (SaveStreamed): the bytes before m_bytes that went already.
    std::uint64_t m_sent = 0;
    SStream* m_stream = nullptr;
    void Send();
    SReadWatch* m_watch = nullptr;
    void Moved();
    // The data file that reads or writes this file, so that a skip on the file alone
    // (`_ReadToEnd`) knows where its records and modules end.
    std::weak_ptr<detail::DataFileState> m_state;
    // A JSON text's outline, made while the text was read (`Load`), until a data file takes it;
    // stopped before the bytes change.
    std::unique_ptr<detail::COutlineAhead> m_outline;
    void StopOutline();
};

// Raw tagged reads at the file's position, independent of the data file's module bookkeeping;
// false (and the position unchanged) when the next value is not of that kind or is cut short.
bool ReadIntFromFile(CFile& file, int& value);
bool ReadStringFromFile(CFile& file, std::string& value);
bool ReadFloatFromFile(CFile& file, float& value);
bool WriteIntToFile(CFile& file, int value);
bool WriteStringToFile(CFile& file, const std::string& value);
bool WriteFloatToFile(CFile& file, float value);

// Skips to the end of the current record (scope 1) or module (scope 2) of the data file that
// works on the file; false when there is no such end.
bool _ReadToEnd(CFile& file, int scope);

} // namespace Tarvex::FileIO
