/*
 * Gives each data check its common frame: the constructor empties the message list and writes the
 * heading, Cancelled is polled between records, and Finish reports the end to the window. A check
 * that stops on cancel skips Finish, so the window gets neither tick nor code for it. Progress
 * sink, window and cancel flag may each be null.
 */
#include "groundelcal/checks/CheckProtocol.h"

#include "tvutil/strings/ServeString.h"

namespace
{

constexpr unsigned kCheckingDataFor = 31587;

} // namespace

void SetCheckProgressHeading(IProgressSink* progress, const std::string& word)
{
    if (progress != nullptr)
    {
        progress->SetMessage(fmt::sprintf(ServeString(kCheckingDataFor), word));
    }
}

void SendCheckCode(ICheckWindow* window, unsigned message, ECheckCode code)
{
    if (window != nullptr)
    {
        window->SendCheckMessage(message, 0, code);
    }
}

CCheckProtocol::CCheckProtocol(EFamily family, std::vector<std::string>& messages, bool& cancelled,
                               IProgressSink* progress, ICheckWindow* window, unsigned message,
                               const CheckCancelFlag* cancel)
    : m_messages(messages), m_cancelled(cancelled), m_window(window), m_message(message), m_cancel(cancel)
{
    m_messages.clear();
    SetCheckProgressHeading(progress, family == ERRORS ? "errors" : "warnings");
}

bool CCheckProtocol::Cancelled()
{
    if (m_cancel == nullptr || !m_cancel->load(std::memory_order_acquire))
    {
        return false;
    }
    // Nothing here sets this back to false, so the caller must start it as false.
    m_cancelled = true;
    return true;
}

std::string CCheckProtocol::Text(unsigned id)
{
    return ServeString(id);
}

bool CCheckProtocol::Finish(ECheckCode code, bool found)
{
    SendCheckCode(m_window, m_message, CHECK_TICK);
    if (found)
    {
        SendCheckCode(m_window, m_message, code);
    }
    return found;
}
