#include "groundel/gui/app/OpenQueue.h"

#include "groundel/gui/base/GroundelDoc.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace
{
constexpr int kTickMs = 100;

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}
} // namespace

COpenQueue::COpenQueue(std::function<wxDocument*(CGroundelDoc*, const std::string&)> adopt,
                       std::function<void(const std::string&)> status)
    : m_adopt(std::move(adopt)), m_status(std::move(status)), m_ticker(this)
{
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); }, m_ticker.GetId());
}

COpenQueue::~COpenQueue()
{
    Cancel();
}

void COpenQueue::Add(const std::string& path)
{
    m_waiting.push_back(path);
    if (!m_doc && !m_adopting)
    {
        StartNext();
    }
}

bool COpenQueue::Holds(const std::string& path) const
{
    return (m_doc && SameFile(m_current, path)) ||
           std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const std::string& file) { return SameFile(file, path); });
}

int COpenQueue::Count() const
{
    return static_cast<int>(m_waiting.size()) + (m_doc ? 1 : 0);
}

void COpenQueue::StartNext()
{
    while (!m_doc && !m_waiting.empty())
    {
        m_current = m_waiting.front();
        m_waiting.pop_front();
        auto doc = std::make_unique<CGroundelDoc>();
        // The checks, the lock and the copy are quick and may ask the user: they stay here.
        if (!doc->Files().BeginOpen(m_current))
        {
            continue;
        }
        m_doc = std::move(doc);
        // The worker only wakes the queue; the hand-over happens on the window's thread.
        m_read = std::make_unique<Groundel::CBackgroundRead>(
            [this](std::function<void()> news) { CallAfter(std::move(news)); });
        m_progressShown = false;
        m_shownPercent = -1;
        m_ticker.Start(kTickMs);
        m_read->Start(m_doc->Files(), [this] { OnReadEnded(); });
        // Told at once: the first seconds of a big file from a slow disk are its copy, and a
        // window that still says "Ready" then looks as if the open had been lost.
        ShowProgress(true);
    }
}

void COpenQueue::OnTick()
{
    if (m_read && !m_read->Ended())
    {
        ShowProgress(false);
    }
}

void COpenQueue::ShowProgress(bool force)
{
    const int percent = m_read->Percent();
    if ((force || percent != m_shownPercent) && m_status)
    {
        m_status(Groundel::OpeningText(std::filesystem::path(m_current).filename().string(), percent));
    }
    m_shownPercent = percent;
    m_progressShown = true;
}

void COpenQueue::OnReadEnded()
{
    if (!m_read || !m_read->Ended())
    {
        return; // a notice of a read that was cancelled meanwhile
    }
    m_ticker.Stop();
    m_read->Join();
    const bool shown = m_progressShown;
    if (shown)
    {
        ShowProgress(true); // 100%, while the document gets its views
    }
    m_read.reset();
    m_progressShown = false;
    std::unique_ptr<CGroundelDoc> doc = std::move(m_doc);
    const std::string path = std::exchange(m_current, {});
    // The hand-over may ask the user (old files, modules that could not be read): a file
    // opened meanwhile waits until it is done.
    m_adopting = true;
    if (m_adopt)
    {
        m_adopt(doc.release(), path);
    }
    m_adopting = false;
    if (shown && m_status)
    {
        m_status({});
    }
    StartNext();
}

void COpenQueue::Cancel()
{
    m_waiting.clear();
    m_ticker.Stop();
    if (m_read)
    {
        m_read->Stop();
        m_read->Join();
        m_read.reset();
    }
    m_doc.reset(); // its files let go of the copy and the lock as it goes
    // The status bar is left alone: the window may be going.
    m_progressShown = false;
    m_current.clear();
}
