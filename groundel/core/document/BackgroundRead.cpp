#include "groundel/core/document/BackgroundRead.h"

#include "groundel/core/document/DocumentFiles.h"

#include <algorithm>
#include <system_error>

namespace Groundel
{

bool ReadsInBackground(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return !error && bytes >= kBackgroundOpenBytes;
}

std::string OpeningText(const std::string& name, int percent)
{
    return "Opening " + name + ": " + std::to_string(std::clamp(percent, 0, 100)) + "%";
}

CBackgroundRead::CBackgroundRead(PostToUi post)
    : m_post(std::move(post)),
      m_job(
          [this](std::function<void()> news)
          {
              if (m_post)
                  m_post(std::move(news));
              else if (m_ended)
                  m_ended();
          })
{
    m_job.OnDone(
        [this](std::optional<bool>)
        {
            // A copy: the owner may let the read go from there.
            if (auto ended = m_ended)
                ended();
        });
}

CBackgroundRead::~CBackgroundRead()
{
    Stop();
    Join();
}

void CBackgroundRead::Start(CDocumentFiles& files, std::function<void()> ended)
{
    m_bytes = files.BytesToRead();
    m_ended = std::move(ended);
    m_job.Start(
        [this, &files](const std::atomic<bool>&, const std::function<void(int)>&)
        {
            // The read watches its own stop (Stop), which the reader sees inside a module too.
            try
            {
                files.ReadOpened(&m_progress);
            }
            catch (...)
            {
                // Nothing may leave the worker; the read found nothing, and the open fails.
            }
            return std::optional<bool>(true);
        });
}

int CBackgroundRead::Percent() const
{
    if (Ended())
    {
        return 100;
    }
    if (m_bytes == 0)
    {
        return 0;
    }
    const std::uint64_t steps = static_cast<std::uint64_t>(std::clamp(m_progress.stepsDone.load(), 0, 2));
    const std::uint64_t position =
        std::min(m_progress.reader.position.load(std::memory_order_relaxed), m_bytes);
    // A file the disk gives slowly spends most of its open in the copy: it counts as it goes.
    const std::uint64_t copied = std::min(m_progress.copied.load(std::memory_order_relaxed), m_bytes);
    const std::uint64_t done = steps * m_bytes + (steps == 2 ? position : steps == 0 ? copied : 0);
    // The whole file read is not the end yet: the model's last parts are still being made.
    return std::min(99, static_cast<int>(done * 100 / (3 * m_bytes)));
}

void CBackgroundRead::Join()
{
    m_job.Join();
}

} // namespace Groundel
