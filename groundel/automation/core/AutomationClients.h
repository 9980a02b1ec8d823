#pragma once

// Who is talking to the service: each client (by its unique bus name) has its own document
// and the path it opened; a hidden server ends when its last client leaves, unless a client
// asked to see the window.

#include <map>
#include <string>

namespace Groundel::Automation
{

template <typename Document> class CAutomationClients
{
public:
    struct SClient
    {
        Document* document = nullptr;
        std::string path;
    };

    // The client's state, made on its first call.
    SClient& Client(const std::string& busName)
    {
        m_seen = true;
        return m_clients[busName];
    }
    bool Knows(const std::string& busName) const { return m_clients.count(busName) != 0; }
    // The client has gone; its document stays open. True when the server should now end.
    bool Leave(const std::string& busName)
    {
        m_clients.erase(busName);
        return ShouldEnd();
    }
    // A document closed elsewhere is no client's any more.
    void Forget(const Document* document)
    {
        for (auto& [name, client] : m_clients)
        {
            if (client.document == document)
            {
                client.document = nullptr;
            }
        }
    }
    void SetShown() { m_shown = true; }
    bool Shown() const { return m_shown; }
    bool ShouldEnd() const { return m_seen && m_clients.empty() && !m_shown; }
    std::size_t Count() const { return m_clients.size(); }

private:
    std::map<std::string, SClient> m_clients;
    bool m_seen = false;
    bool m_shown = false;
};

} // namespace Groundel::Automation
