#pragma once

// Reading an opened model file on a worker thread, so that a big file does not hold the
// window: the document's read (CDocumentFiles::ReadOpened) runs on the worker, and the window
// follows it through the reader's position in the file and stops it when it must.

#include "tvdata/fileio/File.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace Groundel
{

class CDocumentFiles;

// Files at least this big are read on a worker thread. A busy machine reads some 30 MB a
// second, so a smaller file is read in a tenth of a second and opens at once.
inline constexpr std::uint64_t kBackgroundOpenBytes = 4u << 20;
// An open that takes longer than this shows how far it has come.
inline constexpr std::chrono::milliseconds kOpenProgressDelay{1000};

// Whether `path` is big enough to be read on a worker thread (false when it cannot be sized).
bool ReadsInBackground(const std::filesystem::path& path);

// "Opening <name>: P%"
std::string OpeningText(const std::string& name, int percent);

// The read of one document's opened file (BeginOpen done) on a worker thread. Until the read
// has ended and been joined, the document belongs to the worker: whoever starts the read keeps
// everything else away from it.
class CBackgroundRead
{
public:
    CBackgroundRead() = default;
    // Stops the read and waits for the worker.
    ~CBackgroundRead();
    CBackgroundRead(const CBackgroundRead&) = delete;
    CBackgroundRead& operator=(const CBackgroundRead&) = delete;

    // Starts the worker. `ended` is called on the worker once the read is over, whichever
    // way; it must only hand the news on (queue an event), never touch a window.
    void Start(CDocumentFiles& files, std::function<void()> ended);
    // How far the reader has come through the file, 0 to 100; 100 once the read has ended.
    int Percent() const;
    bool Ended() const { return m_ended.load(); }
    // Asks the reader to stop: it meets the end of its input at once and ends.
    void Stop() { m_watch.stop.store(true); }
    bool Stopped() const { return m_watch.stop.load(); }
    // Waits for the worker (at once when the read has ended).
    void Join();

private:
    Tarvex::FileIO::SReadWatch m_watch;
    std::uint64_t m_bytes = 0;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

} // namespace Groundel
