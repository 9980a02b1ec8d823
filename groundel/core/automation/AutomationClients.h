#pragma once

// Who is talking to the service: each client (by its unique bus name) has its own document
// and the path it opened; a hidden server ends when its last client leaves, unless a client
// asked to see the window. A document lives as long as the connection that opened it: what a
// client opened is handed back when it leaves, for the service to close.
//
// What one connection may hold is bounded: an Open of another file lets the earlier document
// go when nothing of it would be lost (the client cannot reach it again), and a connection
// that holds the most documents, each with unsaved changes or a run on it, opens no more.

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Groundel::Automation
{

// The documents one connection may hold at a time. A script keeps one or two; a script that
// edits file after file and never saves stops here with a reason instead of filling the memory.
inline constexpr std::size_t kMaxDocumentsPerConnection = 32;

// Why an Open past the limit is refused.
inline std::string DocumentLimitText()
{
    return "the connection holds " + std::to_string(kMaxDocumentsPerConnection) +
           " documents with unsaved changes or a running analysis, the most one connection may hold:"
           " Save or Close its document before it opens another";
}

template <typename Document> class CAutomationClients
{
public:
    struct SClient
    {
        Document* document = nullptr;
        std::string path;
        std::vector<Document*> opened; // every document this connection opened and still holds
        bool opening = false;          // an Open is reading its file and has not answered yet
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
    // Whether the client may open one more document. `currentGoes`: the Open will let the
    // client's current document go (it has nothing unsaved and no run), so it frees its place.
    bool MayOpenAnother(const std::string& busName, bool currentGoes) const
    {
        const auto found = m_clients.find(busName);
        if (found == m_clients.end())
        {
            return true;
        }
        const SClient& client = found->second;
        std::size_t held = client.opened.size();
        if (currentGoes && client.document != nullptr &&
            std::find(client.opened.begin(), client.opened.end(), client.document) != client.opened.end())
        {
            --held;
        }
        return held < kMaxDocumentsPerConnection;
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
