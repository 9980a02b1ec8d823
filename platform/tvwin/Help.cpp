/*
 * Turns help requests into opened pages or calls of the installed help opener. The menu functions
 * build a relative path that goes through Page and ConnectToTarvexHomePage, which puts the home
 * address in front, to OpenInBrowser. That asks the installed opener or, without one, the desktop:
 * xdg-open first, the toolkit's launcher second. A failure shows either at once, as false, or
 * later, when the xdg-open process ends with a non-zero code. Both openers are process-wide state,
 * and replacing one hands back the former so that it can be restored.
 */
#include "tvwin/Help.h"

#include "support/registry/Settings.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace Tarvex::Help
{
namespace
{
BrowserOpener& Opener()
{
    // Built on the first call and returned by reference, so SetBrowserOpener replaces the very
    // object that OpenInBrowser reads.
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

// xdg-open hands the address on and reports by its exit code whether anything took it, which
// comes after the call that started it has returned: the failure is told from here.
class CDesktopOpener : public wxProcess
{
public:
    explicit CDesktopOpener(std::string address) : m_address(std::move(address)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0)
        {
            // The report runs after this object is deleted, so the lambda must hold its own copy
            // of the address.
            const std::string address = m_address;
            if (wxTheApp)
                wxTheApp->CallAfter([address] { ReportBrowserFailure(address); });
            else
                ReportBrowserFailure(address);
        }
        // This override replaces the base handling that would free the object, so it must delete
        // itself, and nothing may touch a member afterwards.
        delete this;
    }

private:
    std::string m_address;
};

bool StartDesktopOpener(const std::string& address)
{
    wxString opener;
    wxString path;
    if (!wxGetEnv("PATH", &path) || !wxFindFileInPath(&opener, path, "xdg-open"))
        return false;
    const wxScopedCharBuffer programArg = opener.utf8_str();
    // The address is one argument and no shell parses it, so spaces or "&" in it stay as they are.
    const char* const argv[] = {programArg.data(), address.c_str(), nullptr};
    auto* process = new CDesktopOpener(address);
    if (wxExecute(argv, wxEXEC_ASYNC, process) > 0)
        return true;
    // No process started, so OnTerminate will not come to free the object.
    delete process;
    return false;
}

// The user's browser; false when none could be started.
bool OpenWithDesktop(const std::string& address)
{
    if (StartDesktopOpener(address))
        return true;
    // The toolkit hands a local page to the desktop as a file path, and a path with "#anchor"
    // names no file: without xdg-open such a page opens at its top.
    const bool local = address.starts_with("file://");
    return wxLaunchDefaultBrowser(wxString::FromUTF8(local ? address.substr(0, address.find('#')) : address));
}
} // namespace

std::string BrowserFailureText(const std::string& address)
{
    const std::string shown = address.starts_with("file://") ? address.substr(7) : address;
    return fmt::sprintf(kBrowserFailure, shown);
}

void ReportBrowserFailure(const std::string& address)
{
    TvWin::MessageBox(BrowserFailureText(address), TvWin::kOk | TvWin::kIconWarning);
}

ContextHelpOpener SetContextHelpOpener(ContextHelpOpener opener)
{
    ContextHelpOpener previous = std::move(ContextOpener());
    ContextOpener() = std::move(opener);
    return previous;
}

void ShowContextHelp(int id)
{
    // Calling an empty std::function throws, hence the test.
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
                    // Skipped first, so every early way out lets the key travel on; only an
                    // answered help event takes it back below.
                    event.Skip();
                    if (event.GetKeyCode() != WXK_F1 || event.GetModifiers() != wxMOD_NONE)
                    {
                        return;
                    }
                    wxWindow* focus = wxWindow::FindFocus();
                    // With no focus, or a focus outside `window`, the window itself is asked.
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
    // The handler keeps its own copy of `onHelp` and does not skip, so the event stops at this
    // window.
    window.Bind(wxEVT_HELP, [onHelp](wxHelpEvent&) { onHelp(); });
    SendHelpOnF1(window);
}

BrowserOpener SetBrowserOpener(BrowserOpener opener)
{
    BrowserOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

bool OpenInBrowser(const std::string& address, bool reportFailure)
{
    // An installed opener stands in for the desktop entirely: when it returns false, the desktop
    // is not tried.
    const bool opened = Opener() ? Opener()(address) : OpenWithDesktop(address);
    if (!opened && reportFailure)
        ReportBrowserFailure(address);
    return opened;
}

bool DoAppHelpPDF(const std::string& application)
{
    // "abc" gives "abc/abc.pdf" below the home page.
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
    // The string cannot be empty here, since an empty setting failed both prefix tests and became
    // the default. The closing slash lets callers pass paths without a leading one.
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
