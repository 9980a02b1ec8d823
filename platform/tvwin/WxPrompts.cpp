#include "tvwin/WxPrompts.h"

#include "tvwin/UnitsFileDialog.h"

#include <wx/app.h>
#include <wx/fileconf.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <utility>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/colordlg.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace Tarvex::TvWin
{

namespace
{
wxWindow* Owner()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The window the user is working in (a modal dialog asking for a colour, say), so that the
// question stays above it; the top window when none is active.
wxWindow* ActiveOwner()
{
    wxWindow* active = wxGetTopLevelParent(wxGetActiveWindow());
    return active && active->IsShown() ? active : Owner();
}

std::function<void()>& FocusHome()
{
    static std::function<void()> home;
    return home;
}

// Closing a box hands the focus to the window that was active before it; when that window had
// lost it already (the box followed another dialog) or no window manager does the handing
// back, nothing of ours holds the focus and the frame's keys do nothing until a click. The
// program's window comes back to the front, and the window that had the focus takes it again
// (or, that one gone, the window the program names).
void GiveFocusBack(wxWeakRef<wxWindow> before)
{
    if (!wxTheApp)
    {
        return;
    }
    wxTheApp->CallAfter(
        [before]
        {
            auto* top = dynamic_cast<wxTopLevelWindow*>(Owner());
            if (wxWindow::FindFocus() || !top || !top->IsShown() || wxGetTopLevelParent(wxGetActiveWindow()))
            {
                return;
            }
            top->Raise();
            if (before && wxGetTopLevelParent(before.get()) == top && before->IsShownOnScreen())
            {
                before->SetFocus();
            }
            else if (FocusHome())
            {
                FocusHome()();
            }
            else
            {
                top->SetFocus();
            }
        });
}

// Held while a question of the service is shown: when it closes, the focus goes back as above.
// Every question takes the same path, message box or file dialog alike.
struct SFocusBack
{
    wxWeakRef<wxWindow> before{wxWindow::FindFocus()};
    SFocusBack() = default;
    SFocusBack(const SFocusBack&) = delete;
    SFocusBack& operator=(const SFocusBack&) = delete;
    ~SFocusBack() { GiveFocusBack(before); }
};

constexpr const char* kLastFolderKey = "/Settings/Last Folder";

// The program's settings, made when first asked for (as the toolkit makes them for an
// application): a dialog shown before anything else has read a setting must still find the
// folder, and keep the one chosen in it.
wxConfigBase* Settings()
{
    if (wxConfigBase* config = wxConfigBase::Get(false))
    {
        return config;
    }
    const wxString app = wxTheApp ? wxTheApp->GetAppName() : wxString("groundel");
    const wxString vendor = wxTheApp ? wxTheApp->GetVendorName() : wxString();
    wxConfigBase::Set(new wxFileConfig(app, vendor));
    return wxConfigBase::Get(false);
}
} // namespace

void CWxPrompts::GiveFocusBack(wxWindow* before)
{
    Tarvex::TvWin::GiveFocusBack(before);
}

void CWxPrompts::SetFocusHome(std::function<void()> home)
{
    FocusHome() = std::move(home);
}

std::string CWxPrompts::RememberedFolder()
{
    wxConfigBase* config = Settings();
    return config ? config->Read(kLastFolderKey, wxString()).utf8_string() : std::string();
}

void CWxPrompts::RememberFolder(const wxString& folder)
{
    if (wxConfigBase* config = Settings(); config && !folder.empty())
    {
        config->Write(kLastFolderKey, folder);
        config->Flush();
    }
}

int CWxPrompts::MessageBox(const std::string& text, const std::string& caption, unsigned style)
{
    long flags = 0;
    switch (style & 0xF)
    {
    case kOkCancel:
        flags = wxOK | wxCANCEL;
        break;
    case kYesNo:
        flags = wxYES_NO;
        break;
    case kYesNoCancel:
        flags = wxYES_NO | wxCANCEL;
        break;
    case kRetryCancel:
        flags = wxYES_NO; // shown as Retry and Cancel
        break;
    default:
        flags = wxOK;
        break;
    }
    switch (style & 0xF0)
    {
    case kIconError:
        flags |= wxICON_ERROR;
        break;
    case kIconQuestion:
        flags |= wxICON_QUESTION;
        break;
    case kIconWarning:
        flags |= wxICON_WARNING;
        break;
    case kIconInformation:
        flags |= wxICON_INFORMATION;
        break;
    default:
        break;
    }
    wxMessageDialog dialog(Owner(), wxString::FromUTF8(text), wxString::FromUTF8(caption), flags);
    const SFocusBack focusBack;
    if ((style & 0xF) == kRetryCancel)
    {
        dialog.SetYesNoLabels("&Retry", "Cancel");
        return dialog.ShowModal() == wxID_YES ? kAnswerRetry : kAnswerCancel;
    }
    switch (dialog.ShowModal())
    {
    case wxID_OK:
        return kAnswerOk;
    case wxID_YES:
        return kAnswerYes;
    case wxID_NO:
        return kAnswerNo;
    default:
        return kAnswerCancel;
    }
}

long CWxPrompts::FileDialogStyle(const SFileRequest& request)
{
    // wx refuses the overwrite question on an Open dialog and the must-exist test on a Save
    // dialog; neither means anything there.
    if (request.save)
    {
        return wxFD_SAVE | (request.overwritePrompt ? wxFD_OVERWRITE_PROMPT : 0);
    }
    return wxFD_OPEN | (request.mustExist ? wxFD_FILE_MUST_EXIST : 0);
}

std::string CWxPrompts::Wildcard(const std::string& filter)
{
    // The program's filters end with the separator ("Text (*.txt)|*.txt||", or one "|"); wx
    // wants the description and pattern pairs alone: after a last "|" it looks for one more
    // pair and asserts that the wildcard is malformed.
    const std::size_t end = filter.find_last_not_of('|');
    return end == std::string::npos ? std::string() : filter.substr(0, end + 1);
}

std::string CWxPrompts::ProposedName(const SFileRequest& request)
{
    // GTK's open dialog drops its filter to show a proposed file the filter hides (the model's
    // own name proposed for a drawing to import), and then lists every file: such a name only
    // says where to start.
    if (request.save || request.fileName.empty())
    {
        return request.fileName;
    }
    wxArrayString descriptions, patterns;
    if (wxParseCommonDialogsFilter(wxString::FromUTF8(Wildcard(request.filter)), descriptions, patterns) < 1)
    {
        return request.fileName;
    }
    // Matched without regard to case, as the GTK dialog's filters are.
    const wxString name = wxString::FromUTF8(request.fileName).Lower();
    for (const wxString& pattern : wxSplit(patterns[0].Lower(), ';'))
    {
        if (wxMatchWild(pattern.Strip(wxString::both), name, false))
        {
            return request.fileName;
        }
    }
    return std::string();
}

std::string CWxPrompts::FollowChosenFilter(const std::string& path, const std::string& filter, int index,
                                           const std::string& proposed, int firstIndex)
{
    wxArrayString descriptions, patterns;
    const int count = static_cast<int>(wxParseCommonDialogsFilter(wxString::FromUTF8(Wildcard(filter)), descriptions, patterns));
    // The dialog leaves the name as it is when another type is chosen: a name whose extension
    // the user typed is kept whatever the type, and only the proposed one follows a new type.
    if (index < 0 || index >= count || index == firstIndex ||
        wxFileName(wxString::FromUTF8(path)).GetExt().Lower() != wxFileName(wxString::FromUTF8(proposed)).GetExt().Lower())
    {
        return path;
    }
    // The extensions of each filter, as "*.gnd;*.groundel" names them.
    const auto extensions = [&](int i)
    {
        std::vector<wxString> found;
        for (const wxString& pattern : wxSplit(patterns[static_cast<std::size_t>(i)], ';'))
        {
            const wxString p = pattern.Strip(wxString::both).Lower();
            if (p.StartsWith("*.") && p.find_first_of("*?", 2) == wxString::npos && p.length() > 2)
            {
                found.push_back(p.Mid(2));
            }
        }
        return found;
    };
    const std::vector<wxString> chosen = extensions(index);
    wxFileName name(wxString::FromUTF8(path));
    const wxString ext = name.GetExt().Lower();
    if (chosen.empty() || ext.empty() || std::find(chosen.begin(), chosen.end(), ext) != chosen.end())
    {
        return path;
    }
    for (int i = 0; i < count; ++i)
    {
        const std::vector<wxString> other = extensions(i);
        if (i != index && std::find(other.begin(), other.end(), ext) != other.end())
        {
            name.SetExt(chosen.front());
            return std::string(name.GetFullPath().utf8_str());
        }
    }
    return path;
}

std::optional<std::string> CWxPrompts::FileDialog(const SFileRequest& request)
{
    // A saved name takes the extension of the file type chosen, so the question about replacing
    // a file is asked here, about the name as it will be saved, not by the dialog about the
    // name as typed.
    const long style = FileDialogStyle(request) & ~wxFD_OVERWRITE_PROMPT;
    const wxString title = request.title.empty() ? wxString(request.save ? "Save As" : "Open")
                                                 : wxString::FromUTF8(request.title);
    const std::string folder = DialogStartFolder(request.folder, RememberedFolder());
    const SFocusBack focusBack;
    wxFileDialog dialog(Owner(), title, wxString::FromUTF8(folder), wxString::FromUTF8(ProposedName(request)),
                        wxString::FromUTF8(Wildcard(request.filter)), style);
    AttachUnitChoosers(dialog);
    const int firstIndex = dialog.GetFilterIndex();
    wxString path;
    while (true)
    {
        if (dialog.ShowModal() != wxID_OK)
        {
            return std::nullopt;
        }
        path = dialog.GetPath();
        if (!request.save)
        {
            break;
        }
        path = wxString::FromUTF8(
            FollowChosenFilter(std::string(path.utf8_str()), request.filter, dialog.GetFilterIndex(),
                               ProposedName(request), firstIndex));
        if (!request.defaultExtension.empty() && wxFileName(path).GetExt().empty())
        {
            path += "." + wxString::FromUTF8(request.defaultExtension);
        }
        if (!request.overwritePrompt || !wxFileName::Exists(path))
        {
            break;
        }
        const wxString question = wxString::Format("A file named \"%s\" already exists. Do you want to replace it?",
                                                   wxFileName(path).GetFullName());
        if (wxMessageDialog(&dialog, question, title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING).ShowModal() ==
            wxID_YES)
        {
            break;
        }
        dialog.SetPath(path);
    }
    ReadUnitChoosers(dialog);
    RememberFolder(wxFileName(path).GetPath());
    return std::string(path.utf8_str());
}

std::optional<std::vector<std::string>> CWxPrompts::FileDialogMultiple(const SFileRequest& request)
{
    if (request.save)
    {
        return IPromptService::FileDialogMultiple(request);
    }
    const wxString title = request.title.empty() ? wxString("Open") : wxString::FromUTF8(request.title);
    const std::string folder = DialogStartFolder(request.folder, RememberedFolder());
    const SFocusBack focusBack;
    wxFileDialog dialog(Owner(), title, wxString::FromUTF8(folder), wxString::FromUTF8(ProposedName(request)),
                        wxString::FromUTF8(Wildcard(request.filter)), FileDialogStyle(request) | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
    {
        paths.emplace_back(path.utf8_str());
    }
    if (!paths.empty())
    {
        RememberFolder(wxFileName(chosen[0]).GetPath());
    }
    return paths;
}

std::optional<std::string> CWxPrompts::FolderDialog(const std::string& title, const std::string& initialFolder)
{
    const SFocusBack focusBack;
    wxDirDialog dialog(Owner(), title.empty() ? wxString("Open") : wxString::FromUTF8(title),
                       wxString::FromUTF8(DialogStartFolder(initialFolder, RememberedFolder())),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    RememberFolder(dialog.GetPath());
    return std::string(dialog.GetPath().utf8_str());
}

std::optional<std::string> CWxPrompts::AskText(const std::string& prompt, const std::string& caption,
                                               const std::string& initial)
{
    const SFocusBack focusBack;
    wxTextEntryDialog dialog(ActiveOwner(), wxString::FromUTF8(prompt), wxString::FromUTF8(caption),
                             wxString::FromUTF8(initial));
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    return dialog.GetValue().utf8_string();
}

std::optional<std::size_t> CWxPrompts::ChooseOne(const std::string& prompt, const std::string& caption,
                                                 const std::vector<std::string>& choices, std::size_t selected)
{
    wxArrayString texts;
    for (const std::string& choice : choices)
    {
        texts.Add(wxString::FromUTF8(choice));
    }
    const SFocusBack focusBack;
    wxSingleChoiceDialog dialog(ActiveOwner(), wxString::FromUTF8(prompt), wxString::FromUTF8(caption), texts);
    if (selected < choices.size())
    {
        dialog.SetSelection(static_cast<int>(selected));
    }
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelection() < 0)
    {
        return std::nullopt;
    }
    return static_cast<std::size_t>(dialog.GetSelection());
}

SFontChoice CWxPrompts::FontChoiceOf(const wxFont& font)
{
    SFontChoice choice;
    if (font.IsOk())
    {
        choice.face = font.GetFaceName().utf8_string();
        choice.pointSize = font.GetFractionalPointSize();
        choice.weight = font.GetNumericWeight();
        choice.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
        choice.underlined = font.GetUnderlined();
    }
    return choice;
}

wxFont CWxPrompts::FontOf(const SFontChoice& choice)
{
    wxFontInfo info(choice.pointSize);
    info.FaceName(wxString::FromUTF8(choice.face)).Italic(choice.italic).Underlined(choice.underlined);
    wxFont font(info);
    font.SetNumericWeight(choice.weight);
    return font;
}

std::optional<SFontChoice> CWxPrompts::ChooseFont(const SFontChoice& initial)
{
    wxFontData data;
    if (!initial.face.empty())
    {
        data.SetInitialFont(FontOf(initial));
    }
    const SFocusBack focusBack;
    wxFontDialog dialog(ActiveOwner(), data);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    return FontChoiceOf(dialog.GetFontData().GetChosenFont());
}

std::optional<SRgb> CWxPrompts::ChooseColour(SRgb initial)
{
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(wxColour(initial.red, initial.green, initial.blue));
    const SFocusBack focusBack;
    wxColourDialog dialog(ActiveOwner(), &data);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    const wxColour chosen = dialog.GetColourData().GetColour();
    return SRgb{chosen.Red(), chosen.Green(), chosen.Blue()};
}

} // namespace Tarvex::TvWin
