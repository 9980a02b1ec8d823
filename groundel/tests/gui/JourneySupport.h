#pragma once

// What the journey tests need beyond the shared window-test support: a user's mouse and
// keyboard (real X events through wxUIActionSimulator, so they pass through GTK, the focus and
// the controls' own handlers exactly as a person's would), a watch on wx assertions, and a
// count of the menus that opened.

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace GroundelJourney
{

// Every wx assertion while a journey runs: recorded and reported as a failure of the test that
// raised it (a user would have seen a box). Installed for the length of a test.
class CAssertionWatch
{
public:
    CAssertionWatch();
    ~CAssertionWatch();
    CAssertionWatch(const CAssertionWatch&) = delete;
    CAssertionWatch& operator=(const CAssertionWatch&) = delete;

    // Puts the watch back in place when something installed another handler meanwhile (the
    // program's start-up may).
    void Renew();
    static const std::vector<std::string>& Raised();

private:
    wxAssertHandler_t m_previous = nullptr;
};

// Counts the menus that open (a context menu is a wxEVT_MENU_OPEN of a popup menu).
class CMenuWatch : public wxEventFilter
{
public:
    CMenuWatch();
    ~CMenuWatch() override;
    int FilterEvent(wxEvent& event) override;
    int Opened() const { return m_opened; }

private:
    int m_opened = 0;
};

// The user at the keyboard and the mouse. Each gesture is followed by a short pump, so that
// the X server's events reach the program before the next one.
class CUser
{
public:
    void MoveTo(wxWindow* window, wxPoint client);
    void Click(wxWindow* window, wxPoint client, int button = wxMOUSE_BTN_LEFT);
    void ClickCentre(wxWindow* window, int button = wxMOUSE_BTN_LEFT);
    void DoubleClick(wxWindow* window, wxPoint client);
    void Type(const std::string& text);
    void Press(int key, int modifiers = wxMOD_NONE);
    // Clicks into an edit box, selects all it holds and types the text over it.
    void Retype(wxWindow* box, const std::string& text);
    // Clicks a grid cell (row and column of the grid, header rows counted), or double-clicks it.
    void ClickCell(wxGrid* grid, int row, int col, int button = wxMOUSE_BTN_LEFT, bool twice = false);
    // Right-clicks at a point of a window and, once a menu is up, closes it with Escape.
    // Returns how many menus opened meanwhile.
    int RightClickAndDismiss(wxWindow* window, wxPoint client);

private:
    wxUIActionSimulator m_sim;
};

} // namespace GroundelJourney
