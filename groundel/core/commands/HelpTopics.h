#pragma once

// Where each help context id of the program's windows leads in the help book: a page of the
// book and an anchor on it. One table for every window, so a window that asks for an id the
// book does not know is caught by a test instead of opening the wrong page.

#include <optional>
#include <string>
#include <vector>

namespace Groundel::Help
{

// The ids of the windows whose id is chosen here rather than given by the window itself.
inline constexpr int kMainWindow = 1;
inline constexpr int kTitles = 17;
// A dialog's context help id is 0x10000 plus its template id: the units dialog (31500), the
// preferences (212) and the new model's titles page (213).
inline constexpr int kUnits = 97036;
inline constexpr int kPreferences = 65748;
inline constexpr int kNewModelTitles = 65749;

// The message when the book cannot be opened; the expected path follows it.
inline constexpr const char* kHelpMissing =
    "Unable to open the Groundel help.\n\nIn a normal installation of Groundel it should be in:\n\n";

struct STopic
{
    int id;
    const char* page;   // file name in the help folder
    const char* anchor; // "" for the top of the page
    const char* title;
};

// Every topic of the book, in the order of its contents.
const std::vector<STopic>& Topics();
// The topic of an id, or none.
std::optional<STopic> FindTopic(int id);
// The page and anchor to open for an id ("page.html#anchor"); the book's contents page for an
// id the book does not know.
std::string TopicAddress(int id);
// The file part of TopicAddress.
std::string TopicPage(int id);

// The help context id that the main frame's F1 opens for a pane by its caption (any case):
// the Titles topic for "Titles"; none for any other caption.
std::optional<int> PaneHelpContext(const std::string& caption);

} // namespace Groundel::Help
