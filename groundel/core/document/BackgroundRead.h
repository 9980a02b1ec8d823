#pragma once

// Reading an opened model file on a worker thread, so that a big file does not hold the
// window: the document's read (CDocumentFiles::ReadOpened) runs on the worker, and the window
// follows it step by step, and through the reader's position in the file, and stops it when it
// must.

#include "groundel/core/analysis/BackgroundJob.h"
#include "tvdata/fileio/File.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Groundel
{

class CDocumentFiles;

// How far the read of an opened file has come, for a window on another thread: the copy to
// the backup folder, the loading of the copy, then the reader's way through the loaded bytes.
// Setting the reader's stop ends the read at its next step.
struct SOpenProgress
{
    Tarvex::FileIO::SReadWatch reader;
    std::atomic<int> stepsDone{0}; // 1 once the copy is made, 2 once it is loaded
    std::atomic<std::uint64_t> copied{0}; // bytes of the copy made so far
};

// Files at least this big are read on a worker thread. A busy machine reads some 30 MB a
// second, so a smaller file is read in a tenth of a second and opens at once.
inline constexpr std::uint64_t kBackgroundOpenBytes = 4u << 20;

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
    // `post` hands the news of the read's end to the window's thread; without it the news
    // comes on the worker.
    explicit CBackgroundRead(PostToUi post = {});
    // Stops the read and waits for the worker.
    ~CBackgroundRead();
    CBackgroundRead(const CBackgroundRead&) = delete;
    CBackgroundRead& operator=(const CBackgroundRead&) = delete;

    // Starts the worker. `ended` is called once the read is over, whichever way: through the
    // poster on the window's thread; without one on the worker, where it must only hand the
    // news on, never touch a window.
    void Start(CDocumentFiles& files, std::function<void()> ended);
    // How far the read has come, 0 to 100: the copy, the loading and the reading of the
    // loaded bytes count a third each (each handles the whole file once); 100 once it has ended.
    int Percent() const;
    bool Ended() const { return m_job.Ended(); }
    // Asks the read to stop: it ends at its next step, or at once when it is reading.
    void Stop() { m_progress.reader.stop.store(true); }
    bool Stopped() const { return m_progress.reader.stop.load(); }
    // Waits for the worker (at once when the read has ended).
    void Join();

private:
    SOpenProgress m_progress;
    std::uint64_t m_bytes = 0;
    PostToUi m_post;
    std::function<void()> m_ended;
    // Last: it stops and waits for the worker before the progress it writes goes.
    CBackgroundJob<bool> m_job;
};

} // namespace Groundel
