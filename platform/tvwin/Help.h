#pragma once

// The maker's web pages behind the help menu, and the one way they are opened. Addresses are
// built on the home page, which the settings may move (section "Settings", value "HomePage");
// every page opens in the user's browser through one replaceable opener, so tests see the
// addresses instead of a browser.

#include <functional>
#include <string>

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
bool OpenInBrowser(const std::string& address);

// The pages of the help menu; `application` is the program's name in lower case.
bool DoAppHelpPDF(const std::string& application);
bool DoTarvexHome();
bool DoAppHome(const std::string& application);
bool DoDocumentation(const std::string& application);
bool DoUserVoice(const std::string& application);
bool DoTechSupport();
bool DoContactSupport();
bool DoCheckForUpdates(const std::string& application);

} // namespace Tarvex::Help
