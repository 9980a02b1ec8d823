#pragma once

// Who is talking to the service: each client (by its unique bus name) has its own document
// and the path it opened; a hidden server ends when its last client leaves, unless a client
// asked to see the window. A document lives as long as the connection that opened it: what a
// client opened is handed back when it leaves, for the service to close.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Groundel::Automation
{

template <typename Document> class CAutomationClients
{
public:
    struct SClient
    {
        Document* document = nullptr;
        std::string path;
        std::vector<Document*> opened; // every document this connection opened and still holds
    };

    // The client's state, made on its first call.
    SClient& Client(const std::string& busName)
    {
        m_seen = true;
        return m_clients[busName];
    }
    bool Knows(const std::string& busName) const { return m_clients.count(busName) != 0; }
    // The client opened the document: it is the one its calls work on, and it goes with the
    // connection.
    void Hold(const std::string& busName, Document* document)
    {
        SClient& client = Client(busName);
        client.document = document;
        if (document != nullptr && std::find(client.opened.begin(), client.opened.end(), document) == client.opened.end())
        {
            client.opened.push_back(document);
        }
    }
    // The documents the client still holds, for the service to close when it leaves.
    std::vector<Document*> Opened(const std::string& busName) const
    {
        const auto found = m_clients.find(busName);
        return found == m_clients.end() ? std::vector<Document*>{} : found->second.opened;
    }
    // The client has gone. True when the server should now end.
    bool Leave(const std::string& busName)
    {
        m_clients.erase(busName);
        return ShouldEnd();
    }
    // A document closed by its client or elsewhere is no client's any more.
    void Forget(const Document* document)
    {
        for (auto& [name, client] : m_clients)
        {
            if (client.document == document)
            {
                client.document = nullptr;
            }
            std::erase(client.opened, document);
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
