/*
 * Routes each question to the installed prompt service, or to a built-in silent one when none is
 * installed. The silent service records the question and answers at once; the scripted one calls
 * it first, so its questions are recorded too, and then takes its answer from a queue.
 */
#include "tvwin/PromptService.h"

#include <filesystem>
#include <system_error>

namespace Tarvex::TvWin
{

namespace
{
CSilentPrompts& Silent()
{
    static CSilentPrompts silent;
    return silent;
}
// Not owned; null means that the silent service answers.
IPromptService* g_service = nullptr;
} // namespace

int CSilentPrompts::FirstButton(unsigned style)
{
    // The low four bits hold the button set and the icon lies above them: kYesNo with
    // kIconQuestion is 0x24, which masks to 0x4 and answers kAnswerYes.
    switch (style & 0xF)
    {
    case kYesNo:
    case kYesNoCancel:
        return kAnswerYes;
    case kRetryCancel:
        return kAnswerRetry;
    default:
        return kAnswerOk;
    }
}

int CSilentPrompts::MessageBox(const std::string& text, const std::string& caption, unsigned style)
{
    m_records.push_back({SPromptRecord::Message, text, caption, style});
    return FirstButton(style);
}

std::optional<std::string> CSilentPrompts::FileDialog(const SFileRequest& request)
{
    // The style field of a file record holds 1 for a save dialog and 0 for an open one.
    m_records.push_back({SPromptRecord::File, request.filter, request.title, request.save ? 1u : 0u});
    return std::nullopt;
}

std::optional<std::string> CSilentPrompts::FolderDialog(const std::string& title, const std::string&)
{
    m_records.push_back({SPromptRecord::Folder, title, {}, 0});
    return std::nullopt;
}

std::vector<std::string> CSilentPrompts::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const SPromptRecord& record : m_records)
    {
        if (record.kind == SPromptRecord::Message)
        {
            texts.push_back(record.text);
        }
    }
    return texts;
}

int CScriptedPrompts::MessageBox(const std::string& text, const std::string& caption, unsigned style)
{
    const int silent = CSilentPrompts::MessageBox(text, caption, style);
    if (m_answers.empty())
    {
        return silent;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::string> CScriptedPrompts::FileDialog(const SFileRequest& request)
{
    CSilentPrompts::FileDialog(request);
    if (m_paths.empty())
    {
        return std::nullopt;
    }
    // A queued empty optional comes back as it is, which scripts a Cancel. File and folder
    // questions draw on this same queue, so paths must be queued in the order in which both kinds
    // are asked.
    auto path = std::move(m_paths.front());
    m_paths.pop_front();
    return path;
}

std::optional<std::string> CScriptedPrompts::FolderDialog(const std::string& title, const std::string& initialFolder)
{
    CSilentPrompts::FolderDialog(title, initialFolder);
    if (m_paths.empty())
    {
        return std::nullopt;
    }
    auto path = std::move(m_paths.front());
    m_paths.pop_front();
    return path;
}

IPromptService& Prompts()
{
    return g_service ? *g_service : Silent();
}

IPromptService* SetPrompts(IPromptService* service)
{
    // Null when the silent service was in use; passing that null back restores it, which
    // CPromptScope relies on.
    IPromptService* previous = g_service;
    g_service = service;
    return previous;
}

int MessageBox(const std::string& text, unsigned style)
{
    return Prompts().MessageBox(text, "Groundel", style);
}

std::string DialogStartFolder(const std::string& requested, const std::string& remembered)
{
    // With an error code, is_directory returns false for a path it cannot examine instead of
    // throwing, so the next candidate is tried.
    std::error_code error;
    if (!requested.empty() && std::filesystem::is_directory(requested, error))
    {
        return requested;
    }
    if (!remembered.empty() && std::filesystem::is_directory(remembered, error))
    {
        return remembered;
    }
    return {};
}

} // namespace Tarvex::TvWin
