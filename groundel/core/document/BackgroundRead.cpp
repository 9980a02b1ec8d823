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

CBackgroundRead::~CBackgroundRead()
{
    Stop();
    Join();
}

void CBackgroundRead::Start(CDocumentFiles& files, std::function<void()> ended)
{
    m_bytes = files.BytesToRead();
    m_thread = std::thread(
        [this, &files, ended = std::move(ended)]
        {
            try
            {
                files.ReadOpened(&m_progress);
            }
            catch (...)
            {
                // Nothing may leave the worker; the read found nothing, and the open fails.
            }
            m_ended.store(true);
            if (ended)
            {
                ended();
            }
        });
}

int CBackgroundRead::Percent() const
{
    if (m_ended.load())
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
    const std::uint64_t done = steps * m_bytes + (steps == 2 ? position : 0);
    // The whole file read is not the end yet: the model's last parts are still being made.
    return std::min(99, static_cast<int>(done * 100 / (3 * m_bytes)));
}

void CBackgroundRead::Join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

} // namespace Groundel
