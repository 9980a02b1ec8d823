#pragma once

// The one seam through which the program asks the user anything: message boxes, file dialogs,
// the folder picker, a line of text, one of a list, a font and a colour. Windows install a service that shows real dialogs; tests install a
// scripted one (answers queued in order, texts recorded); automation and batch runs keep the
// silent one, which answers without a window.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Tarvex::TvWin
{

// Box styles and answers keep the values the program's message boxes have always used.
enum EPromptStyle : unsigned
{
    kOk = 0x0,
    kOkCancel = 0x1,
    kYesNoCancel = 0x3,
    kYesNo = 0x4,
    kRetryCancel = 0x5,
    kIconError = 0x10,
    kIconQuestion = 0x20,
    kIconWarning = 0x30,
    kIconInformation = 0x40,
};

enum EPromptAnswer : int
{
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerRetry = 4,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

// What a file dialog is asked to show.
struct SFileRequest
{
    bool save = false;
    std::string title;
    std::string folder;      // where the dialog starts
    std::string fileName;    // proposed file name
    std::string defaultExtension;
    std::string filter;      // "Text (*.x)|*.x|..." pairs
    bool overwritePrompt = false;
    bool mustExist = false;
};

// A font as the font dialog shows and returns it.
struct SFontChoice
{
    std::string face;
    double pointSize = 10;
    int weight = 400; // 100 (thin) to 900 (heaviest); 400 normal, 700 bold
    bool italic = false;
    bool underlined = false;
    bool operator==(const SFontChoice&) const = default;
};

// A colour by its red, green and blue parts.
struct SRgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const SRgb&) const = default;
};

struct SPromptRecord
{
    enum EKind
    {
        Message,
        File,
        Folder,
        Text,
        Choice,
        Font,
        Colour
    } kind = Message;
    std::string text; // message text, file filter, folder title or the question asked
    std::string caption;
    unsigned style = 0;
    std::string initial; // the text or file name proposed, the choice selected at first, the font's face or "#rrggbb"
    std::vector<std::string> choices; // what a choice offered
};

class IPromptService
{
public:
    virtual ~IPromptService() = default;
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
    // The chosen path, or nothing on Cancel.
    virtual std::optional<std::string> FileDialog(const SFileRequest& request) = 0;
    // An open dialog in which several files may be chosen: the chosen paths, or nothing on
    // Cancel. A service without such a dialog offers its single choice.
    virtual std::optional<std::vector<std::string>> FileDialogMultiple(const SFileRequest& request);
    virtual std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) = 0;
    // The text entered (starting from `initial`), or nothing on Cancel.
    virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                               const std::string& initial) = 0;
    // The index of the choice taken (`selected` highlighted at first), or nothing on Cancel.
    virtual std::optional<std::size_t> ChooseOne(const std::string& prompt, const std::string& caption,
                                                 const std::vector<std::string>& choices, std::size_t selected) = 0;
    virtual std::optional<SFontChoice> ChooseFont(const SFontChoice& initial) = 0;
    virtual std::optional<SRgb> ChooseColour(SRgb initial) = 0;
};

// The first button of every box, no file and no folder, and Cancel to every other question
// (so that nothing changes); remembers what it was asked.
class CSilentPrompts : public IPromptService
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::optional<std::string> FileDialog(const SFileRequest& request) override;
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                       const std::string& initial) override;
    std::optional<std::size_t> ChooseOne(const std::string& prompt, const std::string& caption,
                                         const std::vector<std::string>& choices, std::size_t selected) override;
    std::optional<SFontChoice> ChooseFont(const SFontChoice& initial) override;
    std::optional<SRgb> ChooseColour(SRgb initial) override;

    const std::vector<SPromptRecord>& Records() const { return m_records; }
    std::vector<std::string> MessageTexts() const;
    void Clear() { m_records.clear(); }

protected:
    static int FirstButton(unsigned style);
    std::vector<SPromptRecord> m_records;
};

// Answers taken in order from queues; a question with nothing queued gets the silent answer.
class CScriptedPrompts : public CSilentPrompts
{
public:
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    void QueuePath(std::optional<std::string> path) { m_paths.push_back(std::move(path)); }
    // The answer of the next dialog in which several files may be chosen; with none queued
    // such a dialog takes the next single path.
    void QueuePaths(std::optional<std::vector<std::string>> paths) { m_pathLists.push_back(std::move(paths)); }
    void QueueText(std::optional<std::string> text) { m_texts.push_back(std::move(text)); }
    // An index into the list offered, kAcceptSelection for the choice selected at first (OK
    // pressed at once), or nothing for Cancel.
    static constexpr std::size_t kAcceptSelection = static_cast<std::size_t>(-1);
    void QueueChoice(std::optional<std::size_t> index) { m_choices.push_back(index); }
    void QueueFont(std::optional<SFontChoice> font) { m_fonts.push_back(std::move(font)); }
    void QueueColour(std::optional<SRgb> colour) { m_colours.push_back(colour); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::optional<std::string> FileDialog(const SFileRequest& request) override;
    std::optional<std::vector<std::string>> FileDialogMultiple(const SFileRequest& request) override;
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                       const std::string& initial) override;
    std::optional<std::size_t> ChooseOne(const std::string& prompt, const std::string& caption,
                                         const std::vector<std::string>& choices, std::size_t selected) override;
    std::optional<SFontChoice> ChooseFont(const SFontChoice& initial) override;
    std::optional<SRgb> ChooseColour(SRgb initial) override;
    std::size_t PendingAnswers() const
    {
        return m_answers.size() + m_paths.size() + m_pathLists.size() + m_texts.size() + m_choices.size() +
               m_fonts.size() + m_colours.size();
    }

private:
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_paths;
    std::deque<std::optional<std::vector<std::string>>> m_pathLists;
    std::deque<std::optional<std::string>> m_texts;
    std::deque<std::optional<std::size_t>> m_choices;
    std::deque<std::optional<SFontChoice>> m_fonts;
    std::deque<std::optional<SRgb>> m_colours;
};

// The service in use; a silent one until a window or a test installs another.
IPromptService& Prompts();
// Installs a service (not owned; null restores the silent one). Returns the previous one.
IPromptService* SetPrompts(IPromptService* service);

// Installs a service for one scope, as tests do.
class CPromptScope
{
public:
    explicit CPromptScope(IPromptService& service) : m_previous(SetPrompts(&service)) {}
    ~CPromptScope() { SetPrompts(m_previous); }
    CPromptScope(const CPromptScope&) = delete;
    CPromptScope& operator=(const CPromptScope&) = delete;

private:
    IPromptService* m_previous;
};

// The program's plain message box: its caption is the program name.
int MessageBox(const std::string& text, unsigned style = kOk);

// Where a file or folder dialog starts: the folder its caller names when that exists, else
// the folder the user chose last (when that still exists), else the dialog's own default.
std::string DialogStartFolder(const std::string& requested, const std::string& remembered);

} // namespace Tarvex::TvWin
