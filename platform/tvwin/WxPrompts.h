#pragma once

// The prompt service of an interactive run: real message boxes, file dialogs and the folder
// picker, owned by the program's top window.

#include "tvwin/PromptService.h"

class wxWindow;

namespace Tarvex::TvWin
{

class CWxPrompts : public IPromptService
{
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    std::optional<std::string> FileDialog(const SFileRequest& request) override;
    std::optional<std::string> FolderDialog(const std::string& title, const std::string& initialFolder) override;
};

} // namespace Tarvex::TvWin
