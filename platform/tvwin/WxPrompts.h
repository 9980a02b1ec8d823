#pragma once

// The prompt service of an interactive run: real message boxes, file dialogs, folder picker,
// text entry, choice, font and colour dialogs, owned by the program's top window.

#include "tvwin/core/PromptService.h"

#include <wx/string.h>

#include <functional>
#include <string>

class wxFont;
class wxWindow;

namespace Tarvex::TvWin
{

class CWxPrompts : public IPromptService
{
public:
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

    // Where the keyboard goes when a message box closes and the window that had the focus
    // before it is gone: the program's main window names it (its tab in front, say).
    static void SetFocusHome(std::function<void()> home);
    // The same hand-back for a window of the program's own that held the keyboard away (a
    // progress window over disabled windows): `before` had the focus when it came.
    static void GiveFocusBack(wxWindow* before);

    // The wxFileDialog style of a request, and its filter in wx's "description|pattern|..." form.
    static long FileDialogStyle(const SFileRequest& request);
    static std::string Wildcard(const std::string& filter);
    // The file name the dialog proposes: an open dialog's only when its first filter shows it.
    static std::string ProposedName(const SFileRequest& request);
    // A name saved with filter `index` of `filter` chosen, the dialog having opened with
    // `proposed` at filter `firstIndex`: when the user chose another filter and left the
    // proposed extension, a name ending in another filter's extension takes the chosen filter's
    // ("m1.gnd" with the JSON filter is "m1.json"); any other name, one whose extension the user
    // typed above all, stays as it is ("m2.json" with the first filter is "m2.json").
    static std::string FollowChosenFilter(const std::string& path, const std::string& filter, int index,
                                          const std::string& proposed, int firstIndex);
    // The folder the user last chose a file or folder in, kept in the settings so that the next
    // dialog (in this run or the next) starts there when its caller names no folder.
    static std::string RememberedFolder();
    static void RememberFolder(const wxString& folder);
    // A window font as the prompt service passes it, and back.
    static SFontChoice FontChoiceOf(const wxFont& font);
    static wxFont FontOf(const SFontChoice& choice);
};

} // namespace Tarvex::TvWin
