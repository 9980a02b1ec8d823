/*
 * Answers the program's questions without a window and hands them to the service in use. Prompts()
 * gives the service last installed through SetPrompts, or one silent service shared by the
 * process. CSilentPrompts notes each question in m_records, then gives a fixed reply.
 * CScriptedPrompts calls the matching silent method first, so the question is recorded the same
 * way, and then takes the front of the queue for that kind of question.
 */
#include "tvwin/core/PromptService.h"

#include <cstdio>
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
// Null means the silent service answers. The pointer does not own its target, so whoever installs
// a service keeps it alive until another takes its place.
IPromptService* g_service = nullptr;

// The next scripted answer of one kind; none queued answers as the silent service did.
template <class T> std::optional<T> TakeNext(std::deque<std::optional<T>>& queue)
{
    if (queue.empty())
    {
        return std::nullopt;
    }
    // A queued nullopt is a scripted Cancel and is used up like any other answer. The value is
    // moved out before pop_front destroys its place in the queue.
    std::optional<T> answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}
} // namespace

std::optional<std::vector<std::string>> IPromptService::FileDialogMultiple(const SFileRequest& request)
{
    // FileDialog is virtual, so the derived service's own dialog runs here, and its one path
    // becomes a list of one.
    std::optional<std::string> path = FileDialog(request);
    if (!path)
    {
        return std::nullopt;
    }
    return std::vector<std::string>{std::move(*path)};
}

int CSilentPrompts::FirstButton(unsigned style)
{
    // The low four bits name the buttons and the icon sits above them, so the mask drops the icon:
    // kYesNo with kIconWarning is 0x34, which leaves 0x4 and answers kAnswerYes. kOk and kOkCancel
    // both reach the default.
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
    m_records.push_back({SPromptRecord::Message, text, caption, style, {}, {}});
    return FirstButton(style);
}

std::optional<std::string> CSilentPrompts::FileDialog(const SFileRequest& request)
{
    // A file record uses the general fields in its own way: text holds the filter, caption the
    // title, and style is 1 for a save dialog and 0 for an open one.
    m_records.push_back(
        {SPromptRecord::File, request.filter, request.title, request.save ? 1u : 0u, request.fileName, {}});
    return std::nullopt;
}

std::optional<std::string> CSilentPrompts::FolderDialog(const std::string& title, const std::string&)
{
    m_records.push_back({SPromptRecord::Folder, title, {}, 0, {}, {}});
    return std::nullopt;
}

std::optional<std::string> CSilentPrompts::AskText(const std::string& prompt, const std::string& caption,
                                                   const std::string& initial)
{
    m_records.push_back({SPromptRecord::Text, prompt, caption, 0, initial, {}});
    return std::nullopt;
}

std::optional<std::size_t> CSilentPrompts::ChooseOne(const std::string& prompt, const std::string& caption,
                                                     const std::vector<std::string>& choices, std::size_t selected)
{
    // A `selected` beyond the list is recorded as an empty proposal instead of being used to index
    // the list.
    m_records.push_back({SPromptRecord::Choice, prompt, caption, 0,
                         selected < choices.size() ? choices[selected] : std::string(), choices});
    return std::nullopt;
}

std::optional<SFontChoice> CSilentPrompts::ChooseFont(const SFontChoice& initial)
{
    m_records.push_back({SPromptRecord::Font, {}, {}, 0, initial.face, {}});
    return std::nullopt;
}

std::optional<SRgb> CSilentPrompts::ChooseColour(SRgb initial)
{
    // Eight chars hold '#', six hex digits and the closing null: red 255, green 128, blue 0 gives
    // "#ff8000".
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", initial.red, initial.green, initial.blue);
    m_records.push_back({SPromptRecord::Colour, {}, {}, 0, hex, {}});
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
    // The qualified call runs the silent version, not this override again. It records the box even
    // when a queued answer then replaces its result.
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
    // File and folder dialogs draw on the same m_paths queue, so a test must queue their paths in
    // the order the dialogs will come.
    return TakeNext(m_paths);
}

std::optional<std::vector<std::string>> CScriptedPrompts::FileDialogMultiple(const SFileRequest& request)
{
    // With no list queued, the base method calls this class's FileDialog, which records the
    // question and takes the next single path. Recording it here as well would enter it twice.
    if (m_pathLists.empty())
    {
        return IPromptService::FileDialogMultiple(request);
    }
    CSilentPrompts::FileDialog(request);
    return TakeNext(m_pathLists);
}

std::optional<std::string> CScriptedPrompts::FolderDialog(const std::string& title, const std::string& initialFolder)
{
    CSilentPrompts::FolderDialog(title, initialFolder);
    return TakeNext(m_paths);
}

std::optional<std::string> CScriptedPrompts::AskText(const std::string& prompt, const std::string& caption,
                                                     const std::string& initial)
{
    CSilentPrompts::AskText(prompt, caption, initial);
    return TakeNext(m_texts);
}

std::optional<std::size_t> CScriptedPrompts::ChooseOne(const std::string& prompt, const std::string& caption,
                                                       const std::vector<std::string>& choices, std::size_t selected)
{
    CSilentPrompts::ChooseOne(prompt, caption, choices, selected);
    auto answer = TakeNext(m_choices);
    // kAcceptSelection is the largest size_t, so it must become `selected` before the range check
    // below, which would otherwise turn it into a Cancel. With three choices and `selected` 1, it
    // answers 1, while a queued 3 answers nothing.
    if (answer && *answer == kAcceptSelection)
    {
        answer = selected;
    }
    // An index beyond the list would be no answer a real dialog could give.
    return answer && *answer < choices.size() ? answer : std::nullopt;
}

std::optional<SFontChoice> CScriptedPrompts::ChooseFont(const SFontChoice& initial)
{
    CSilentPrompts::ChooseFont(initial);
    return TakeNext(m_fonts);
}

std::optional<SRgb> CScriptedPrompts::ChooseColour(SRgb initial)
{
    CSilentPrompts::ChooseColour(initial);
    return TakeNext(m_colours);
}

IPromptService& Prompts()
{
    return g_service ? *g_service : Silent();
}

// The previous pointer, null included, is handed back so that the caller can reinstall it; nested
// scopes therefore have to end in reverse order.
IPromptService* SetPrompts(IPromptService* service)
{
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
    // With an error_code, is_directory reports a path it cannot examine as false instead of
    // throwing, so such a folder is passed over like a missing one. A `requested` that names a
    // file also falls through to `remembered`.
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
