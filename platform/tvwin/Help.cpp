#include "tvwin/Help.h"

#include "support/registry/Settings.h"

#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace Tarvex::Help
{
namespace
{
BrowserOpener& Opener()
{
    static BrowserOpener opener;
    return opener;
}

bool Page(const std::string& relative)
{
    return TvWeb::ConnectToTarvexHomePage(relative);
}

ContextHelpOpener& ContextOpener()
{
    static ContextHelpOpener opener;
    return opener;
}
} // namespace

ContextHelpOpener SetContextHelpOpener(ContextHelpOpener opener)
{
    ContextHelpOpener previous = std::move(ContextOpener());
    ContextOpener() = std::move(opener);
    return previous;
}

void ShowContextHelp(int id)
{
    if (ContextOpener())
    {
        ContextOpener()(id);
    }
}

void SendHelpOnF1(wxWindow& window)
{
    window.Bind(wxEVT_CHAR_HOOK,
                [&window](wxKeyEvent& event)
                {
                    event.Skip();
                    if (event.GetKeyCode() != WXK_F1 || event.GetModifiers() != wxMOD_NONE)
                    {
                        return;
                    }
                    wxWindow* focus = wxWindow::FindFocus();
                    wxWindow* asked = focus && (focus == &window || window.IsDescendant(focus)) ? focus : &window;
                    wxHelpEvent help(wxEVT_HELP, asked->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
                    help.SetEventObject(asked);
                    if (asked->GetEventHandler()->ProcessEvent(help))
                    {
                        event.Skip(false);
                    }
                });
}

void BindHelpKey(wxWindow& window, std::function<void()> onHelp)
{
    window.Bind(wxEVT_HELP, [onHelp](wxHelpEvent&) { onHelp(); });
    SendHelpOnF1(window);
}

BrowserOpener SetBrowserOpener(BrowserOpener opener)
{
    BrowserOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

bool OpenInBrowser(const std::string& address)
{
    if (Opener())
    {
        return Opener()(address);
    }
    // The toolkit hands a local page to the desktop as a file path, and a path with "#anchor"
    // names no file: such an address goes to the desktop's opener as it is.
    if (address.starts_with("file://") && address.find('#') != std::string::npos)
    {
        wxString opener;
        wxString path;
        if (wxGetEnv("PATH", &path) && wxFindFileInPath(&opener, path, "xdg-open"))
        {
            const wxString url = wxString::FromUTF8(address);
            const wxScopedCharBuffer programArg = opener.utf8_str();
            const wxScopedCharBuffer urlArg = url.utf8_str();
            const char* const argv[] = {programArg.data(), urlArg.data(), nullptr};
            if (wxExecute(argv, wxEXEC_ASYNC) > 0)
            {
                return true;
            }
        }
        return wxLaunchDefaultBrowser(wxString::FromUTF8(address.substr(0, address.find('#'))));
    }
    return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
}

bool DoAppHelpPDF(const std::string& application)
{
    return Page(application + "/" + application + ".pdf");
}
bool DoTarvexHome()
{
    return Page("");
}
bool DoAppHome(const std::string& application)
{
    return Page(application + "/");
}
bool DoDocumentation(const std::string& application)
{
    return Page(application + "/documentation/");
}
bool DoUserVoice(const std::string& application)
{
    return Page("feedback/" + application + "/");
}
bool DoTechSupport()
{
    return Page("support/");
}
bool DoContactSupport()
{
    return Page("support/contact/");
}
bool DoCheckForUpdates(const std::string& application)
{
    return Page(application + "/updates/");
}

} // namespace Tarvex::Help

namespace Tarvex::TvWeb
{

std::string TarvexHomePage()
{
    std::string home = Helmid::Settings::getProfileString("Settings", "HomePage", "https://www.tarvex.com/");
    // Only web addresses: the setting must not turn the help menu into a way to run files.
    if (home.rfind("https://", 0) != 0 && home.rfind("http://", 0) != 0)
    {
        home = "https://www.tarvex.com/";
    }
    if (home.back() != '/')
    {
        home += '/';
    }
    return home;
}

bool ConnectToTarvexHomePage(const std::string& relative)
{
    return Help::OpenInBrowser(TarvexHomePage() + relative);
}

} // namespace Tarvex::TvWeb
