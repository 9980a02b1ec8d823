#include "groundel/app/core/BackgroundRead.h"

#include "groundel/app/core/DocumentFiles.h"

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
                files.ReadOpened(&m_watch);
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
    // The whole file read is not the end yet: the last models of the file are still being made.
    const std::uint64_t position = std::min(m_watch.position.load(std::memory_order_relaxed), m_bytes);
    return std::min(99, static_cast<int>(position * 100 / m_bytes));
}

void CBackgroundRead::Join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

} // namespace Groundel
