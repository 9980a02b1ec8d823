/*
 * Drives real input and watches wx for the journey tests. A gesture turns a window's client point
 * into a screen position, sends it through the simulator and then pumps events, so its effects are
 * in place when the call returns. Assertions go through a plain function into one process-wide
 * list, which each new watch empties. Menu openings are counted by an event filter that lives only
 * as long as its watch object.
 */
#include "JourneySupport.h"

#include <wx/timer.h>

#include <memory>

namespace GroundelJourney
{

namespace
{
// wxSetAssertHandler takes a bare function pointer with no user data, so the handler can reach its
// list only through static storage.
std::vector<std::string>& RaisedAssertions()
{
    static std::vector<std::string> raised;
    return raised;
}

void RecordAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg)
{
    const std::string text = (file + ":" + wxString::Format("%d", line) + " in " + func + ": " + cond +
                              (msg.empty() ? wxString() : " (" + msg + ")"))
                                 .utf8_string();
    RaisedAssertions().push_back(text);
    ADD_FAILURE() << "wx assertion: " << text;
}

constexpr int kGesturePause = 120;
} // namespace

CAssertionWatch::CAssertionWatch()
{
    RaisedAssertions().clear();
    m_previous = wxSetAssertHandler(&RecordAssertion);
}

CAssertionWatch::~CAssertionWatch()
{
    wxSetAssertHandler(m_previous);
}

void CAssertionWatch::Renew()
{
    // Installing returns the handler that was in place. Our own is not stored as m_previous, or
    // the destructor would put RecordAssertion back instead of removing it.
    const wxAssertHandler_t current = wxSetAssertHandler(&RecordAssertion);
    if (current != &RecordAssertion && current != nullptr)
    {
        m_previous = current;
    }
}

const std::vector<std::string>& CAssertionWatch::Raised()
{
    return RaisedAssertions();
}

CMenuWatch::CMenuWatch()
{
    wxEvtHandler::AddFilter(this);
}

CMenuWatch::~CMenuWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

int CMenuWatch::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_MENU_OPEN)
    {
        const auto& open = static_cast<wxMenuEvent&>(event);
        if (open.IsPopup())
        {
            ++m_opened;
        }
    }
    // Event_Skip lets normal processing go on, so counting a menu never swallows its event.
    return Event_Skip;
}

void CUser::MoveTo(wxWindow* window, wxPoint client)
{
    m_sim.MouseMove(window->ClientToScreen(client));
    GroundelGuiTest::PumpEvents({}, kGesturePause);
}

void CUser::Click(wxWindow* window, wxPoint client, int button)
{
    MoveTo(window, client);
    m_sim.MouseClick(button);
    GroundelGuiTest::PumpEvents({}, kGesturePause);
}

void CUser::ClickCentre(wxWindow* window, int button)
{
    const wxSize size = window->GetClientSize();
    Click(window, wxPoint(size.x / 2, size.y / 2), button);
}

void CUser::DoubleClick(wxWindow* window, wxPoint client)
{
    MoveTo(window, client);
    m_sim.MouseDblClick();
    GroundelGuiTest::PumpEvents({}, kGesturePause);
}

void CUser::Type(const std::string& text)
{
    m_sim.Text(text.c_str());
    GroundelGuiTest::PumpEvents({}, kGesturePause);
}

void CUser::Press(int key, int modifiers)
{
    m_sim.Char(key, modifiers);
    GroundelGuiTest::PumpEvents({}, kGesturePause);
}

void CUser::Retype(wxWindow* box, const std::string& text)
{
    ClickCentre(box);
    Press('A', wxMOD_CONTROL);
    Type(text);
}

void CUser::ClickCell(wxGrid* grid, int row, int col, int button, bool twice)
{
    // Scrolling comes first, because the cell's position computed below depends on it.
    grid->MakeCellVisible(row, col);
    GroundelGuiTest::PumpEvents({}, kGesturePause);
    wxGridWindow* window = grid->CellToGridWindow(row, col);
    const wxRect rect = grid->CellToRect(row, col);
    // CellToRect gives unscrolled grid coordinates. The scroll position is taken off here and the
    // subwindow's offset below, leaving a point in the client area of the window that gets the
    // click.
    const wxPoint centre = grid->CalcGridWindowScrolledPosition(
        wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), window);
    auto* target = reinterpret_cast<wxWindow*>(window);
    const wxPoint at = centre - grid->GetGridWindowOffset(window);
    if (twice)
    {
        DoubleClick(target, at);
        return;
    }
    Click(target, at, button);
}

int CUser::RightClickAndDismiss(wxWindow* window, wxPoint client)
{
    CMenuWatch menus;
    // A popup menu runs its own loop until it closes: the Escape comes from a timer, which
    // that loop serves too.
    auto timer = std::make_unique<wxTimer>();
    int ticks = 0;
    timer->Bind(wxEVT_TIMER,
                [&](wxTimerEvent&)
                {
                    ++ticks;
                    // With 150 ms ticks, the 21st comes after about 3.15 s; from then on Escape is
                    // sent even if no menu was counted, so an uncounted popup cannot hold the test
                    // for ever.
                    if (menus.Opened() > 0 || ticks > 20)
                    {
                        m_sim.Char(WXK_ESCAPE);
                    }
                });
    // Started before the click, since the click's own pump may not return until the menu has
    // closed.
    timer->Start(150);
    Click(window, client, wxMOUSE_BTN_RIGHT);
    GroundelGuiTest::PumpEvents({}, 600);
    timer->Stop();
    return menus.Opened();
}

} // namespace GroundelJourney
