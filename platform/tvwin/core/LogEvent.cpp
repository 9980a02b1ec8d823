#include "tvwin/core/LogEvent.h"

#include "tvwin/core/UserFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <mutex>

namespace Tarvex::TvWin
{

namespace
{
std::mutex g_mutex;
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

std::string Timestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
} // namespace

void LogEvent(const std::string& key)
{
    std::lock_guard lock(g_mutex);
    Events().push_back(key);
    try
    {
        const std::string path = (UserStateFolder() / "usage.log").string();
        // The log is ours alone: never follow a link planted in its place.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            return;
        }
        const std::string line = Timestamp() + '\t' + key + '\n';
        const ssize_t written = ::write(fd, line.data(), line.size());
        static_cast<void>(written); // a usage log that cannot be written is not worth a message
        ::close(fd);
    }
    catch (const std::exception&)
    {
        // no private folder: the event stays in memory only
    }
}

std::vector<std::string> LoggedEvents()
{
    std::lock_guard lock(g_mutex);
    return Events();
}

void ClearLoggedEvents()
{
    std::lock_guard lock(g_mutex);
    Events().clear();
}

} // namespace Tarvex::TvWin
