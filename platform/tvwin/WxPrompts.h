#pragma once

// The prompt service of an interactive run: real message boxes, file dialogs and the folder
// picker, owned by the program's top window.

#include "tvwin/PromptService.h"

#include <string>

class wxWindow;

namespace Tarvex::TvWin
{

class CWxPrompts : public IPromptService
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::optional<std::string> FileDialog(const SFileRequest& request) override;
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override;

    // The wxFileDialog style of a request, and its filter in wx's "description|pattern|..." form.
    static long FileDialogStyle(const SFileRequest& request);
    static std::string Wildcard(const std::string& filter);
    // The file name the dialog proposes: an open dialog's only when its first filter shows it.
    static std::string ProposedName(const SFileRequest& request);
};

} // namespace Tarvex::TvWin
