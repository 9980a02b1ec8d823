#pragma once

// The maker's web pages behind the help menu, and the one way they are opened. Addresses are
// built on the home page, which the settings may move (section "Settings", value "HomePage");
// every page opens in the user's browser through one replaceable opener, so tests see the
// addresses instead of a browser.

#include <functional>
#include <string>

class wxWindow;

namespace Tarvex::TvWeb
{

// The maker's home page, ending in "/".
std::string TarvexHomePage();
// Opens the home page followed by `relative`; false when no browser took it.
bool ConnectToTarvexHomePage(const std::string& relative);

} // namespace Tarvex::TvWeb

namespace Tarvex::Help
{

using BrowserOpener = std::function<bool(const std::string& address)>;
// Replaces the opener (an empty one restores the user's browser); returns the previous one.
BrowserOpener SetBrowserOpener(BrowserOpener opener);
// False when no browser could be started; the user is told so, naming the page, unless
// `reportFailure` is false (a caller with somewhere else to go). A browser that fails after it
// was started is always reported, once the desktop says so.
bool OpenInBrowser(const std::string& address, bool reportFailure = true);

inline constexpr const char* kBrowserFailure =
    "Unable to start a web browser to show\n%s\n\nOpen it in a browser of your choice.";
// The failure's text: the address, a local page by its path.
std::string BrowserFailureText(const std::string& address);
void ReportBrowserFailure(const std::string& address);

// The pages of the help menu; `application` is the program's name in lower case.
bool DoAppHelpPDF(const std::string& application);
bool DoTarvexHome();
bool DoAppHome(const std::string& application);
bool DoDocumentation(const std::string& application);
bool DoUserVoice(const std::string& application);
bool DoTechSupport();
bool DoContactSupport();
bool DoCheckForUpdates(const std::string& application);

// The program's help book, reached by the help context id of a window. The program installs
// the opener (the book's page of the id); every window asks through ShowContextHelp, so tests
// replace the opener and see the ids. With no opener nothing opens.
using ContextHelpOpener = std::function<void(int id)>;
// Replaces the opener; returns the previous one.
ContextHelpOpener SetContextHelpOpener(ContextHelpOpener opener);
void ShowContextHelp(int id);

// GTK sends no help event for the F1 key. This turns F1 pressed in `window` or any window
// inside it into the help event (wxEVT_HELP) of the focused window, which goes up through its
// parents to the first that answers it; the key is caught on its way up from the focused
// window, before the main frame's accelerators see it, and goes on when nothing answered.
void SendHelpOnF1(wxWindow& window);
// The help event reaching `window`, and F1 in it, call `onHelp`.
void BindHelpKey(wxWindow& window, std::function<void()> onHelp);

} // namespace Tarvex::Help
