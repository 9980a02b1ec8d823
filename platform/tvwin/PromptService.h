#pragma once

// The one seam through which the program asks the user anything: message boxes, file dialogs
// and the folder picker. Windows install a service that shows real dialogs; tests install a
// scripted one (answers queued in order, texts recorded); automation and batch runs keep the
// silent one, which answers without a window.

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

struct SPromptRecord
{
    enum EKind
    {
        Message,
        File,
        Folder
    } kind = Message;
    std::string text; // message text, file filter or folder title
    std::string caption;
    unsigned style = 0;
};

class IPromptService
{
public:
    virtual ~IPromptService() = default;
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
    // The chosen path, or nothing on Cancel.
    virtual std::optional<std::string> FileDialog(const SFileRequest& request) = 0;
    virtual std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) = 0;
};

// The first button of every box, no file and no folder; remembers what it was asked.
class CSilentPrompts : public IPromptService
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::optional<std::string> FileDialog(const SFileRequest& request) override;
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override;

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
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::optional<std::string> FileDialog(const SFileRequest& request) override;
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override;
    std::size_t PendingAnswers() const { return m_answers.size() + m_paths.size(); }

private:
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_paths;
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
