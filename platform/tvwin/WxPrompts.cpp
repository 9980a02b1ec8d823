#include "tvwin/WxPrompts.h"

#include "tvwin/UnitsFileDialog.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace Tarvex::TvWin
{

namespace
{
wxWindow* Owner()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The folder the user last chose a file or folder in, kept in the settings so that the next
// dialog (in this run or the next) starts there when its caller names no folder.
constexpr const char* kLastFolderKey = "/Settings/Last Folder";

std::string RememberedFolder()
{
    wxConfigBase* config = wxConfigBase::Get(false);
    return config ? config->Read(kLastFolderKey, wxString()).utf8_string() : std::string();
}

void RememberFolder(const wxString& folder)
{
    if (wxConfigBase* config = wxConfigBase::Get(false); config && !folder.empty())
    {
        config->Write(kLastFolderKey, folder);
        config->Flush();
    }
}
} // namespace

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

std::optional<std::string> CWxPrompts::FileDialog(const SFileRequest& request)
{
    long style = request.save ? wxFD_SAVE : wxFD_OPEN;
    if (request.overwritePrompt)
    {
        style |= wxFD_OVERWRITE_PROMPT;
    }
    if (request.mustExist)
    {
        style |= wxFD_FILE_MUST_EXIST;
    }
    const wxString title = request.title.empty() ? wxString(request.save ? "Save As" : "Open")
                                                 : wxString::FromUTF8(request.title);
    const std::string folder = DialogStartFolder(request.folder, RememberedFolder());
    wxFileDialog dialog(Owner(), title, wxString::FromUTF8(folder), wxString::FromUTF8(request.fileName),
                        wxString::FromUTF8(request.filter), style);
    AttachUnitChoosers(dialog);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    ReadUnitChoosers(dialog);
    wxString path = dialog.GetPath();
    RememberFolder(wxFileName(path).GetPath());
    if (request.save && !request.defaultExtension.empty() && wxFileName(path).GetExt().empty())
    {
        path += "." + wxString::FromUTF8(request.defaultExtension);
    }
    return std::string(path.utf8_str());
}

std::optional<std::string> CWxPrompts::FolderDialog(const std::string& title, const std::string& initialFolder)
{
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

} // namespace Tarvex::TvWin
