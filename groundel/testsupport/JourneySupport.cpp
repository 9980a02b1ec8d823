/*
 * Drives the program the way a person would and records what it did. Gestures go out through the
 * UI simulator as screen coordinates, and each is followed by a timed event pump, since nothing
 * arrives until the loop runs. wx assertions collect in one list shared by the whole process,
 * which the fixture clears at set-up and checks at tear-down. Menus are counted twice over, by an
 * event filter for those wx opens and by asking the toolkit for those on the screen. The tree and
 * analysis helpers build on the same gestures.
 */
#include "JourneySupport.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/core/ids/Commands.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <string_view>

namespace GroundelJourney
{

namespace
{
// Static because wx takes a plain function as its assertion handler, which leaves no object to
// carry the list. Touch it only while holding RaisedLock().
std::vector<std::string>& RaisedAssertions()
{
    static std::vector<std::string> raised;
    return raised;
}

// An assertion may come from any thread.
std::mutex& RaisedLock()
{
    static std::mutex lock;
    return lock;
}

// Builds one line such as "grid.cpp:12 in Draw: row >= 0 (bad row)", the brackets left out when
// there is no message. It replaces wx's own handling, so no assertion box stops the test.
void RecordAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg)
{
    const std::string text = (file + ":" + wxString::Format("%d", line) + " in " + func + ": " + cond +
                              (msg.empty() ? wxString() : " (" + msg + ")"))
                                 .utf8_string();
    {
        // Held for the push alone: the failure below is reported after the lock is released.
        const std::lock_guard hold(RaisedLock());
        RaisedAssertions().push_back(text);
    }
    ADD_FAILURE() << "wx assertion: " << text;
}

// Milliseconds. With an empty condition PumpEvents runs its full time, so each gesture gets about
// six rounds of 20 ms.
constexpr int kGesturePause = 120;
} // namespace

// Empties the list first, so that a test doesn't answer for the assertions of an earlier one, and
// keeps the handler it displaces for the destructor to put back.
CAssertionWatch::CAssertionWatch()
{
    const std::lock_guard hold(RaisedLock());
    RaisedAssertions().clear();
    m_previous = wxSetAssertHandler(&RecordAssertion);
}

CAssertionWatch::~CAssertionWatch()
{
    wxSetAssertHandler(m_previous);
}

void CAssertionWatch::Renew()
{
    // What was there before the journey is what goes back at its end.
    wxSetAssertHandler(&RecordAssertion);
}

// Hands out a copy made under the lock, so the caller can read it while other threads still
// record.
std::vector<std::string> CAssertionWatch::Raised()
{
    const std::lock_guard hold(RaisedLock());
    return RaisedAssertions();
}

// wx keeps only the pointer to the filter, so the destructor has to remove it before the object
// goes.
CMenuWatch::CMenuWatch()
{
    wxEvtHandler::AddFilter(this);
}

CMenuWatch::~CMenuWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

// Sees events ahead of their handlers. Menus pulled down from a menu bar raise the same event and
// are left out by IsPopup(); Event_Skip lets every event go on to its normal handling, so counting
// changes nothing.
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
    return Event_Skip;
}

void CUser::MoveTo(wxWindow* window, wxPoint client)
{
    m_sim.MouseMove(window->ClientToScreen(client));
    GroundelGuiTest::PumpEvents({}, kGesturePause);
}

// The pointer is moved and the move pumped first, because the simulator presses the button
// wherever the pointer then stands.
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

// The click gives the box the focus, without which Ctrl+A and the text would go elsewhere. An
// empty text types nothing and so leaves the old contents selected, not deleted.
void CUser::Retype(wxWindow* box, const std::string& text)
{
    ClickCentre(box);
    Press('A', wxMOD_CONTROL);
    Type(text);
}

std::pair<wxWindow*, wxPoint> CUser::CellCentre(wxGrid* grid, int row, int col)
{
    grid->MakeCellVisible(row, col);
    GroundelGuiTest::PumpEvents({}, kGesturePause);
    // The cell's own part of the grid (frozen rows and columns have windows of their own).
    wxGridWindow* window = grid->CellToGridWindow(row, col);
    // CellToRect answers in unscrolled grid coordinates. The centre is first shifted by the scroll
    // position, then by the offset of the window that holds the cell, which gives the client point
    // that Click expects.
    const wxRect rect = grid->CellToRect(row, col);
    const wxPoint centre = grid->CalcGridWindowScrolledPosition(
        wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), window);
    return {reinterpret_cast<wxWindow*>(window), centre - grid->GetGridWindowOffset(window)};
}

void CUser::ClickCell(wxGrid* grid, int row, int col, int button)
{
    const auto [window, at] = CellCentre(grid, row, col);
    Click(window, at, button);
}

// In the plain case the first tick to see the menu only waits, the next takes the picture and
// sends Escape, and the one after finds no menu and stops: onScreen is 1 and left is 0. The
// picture is of the whole screen, not just the window.
CUser::SContextMenus CUser::RightClickAndDismiss(wxWindow* window, wxPoint client, const std::string& picture)
{
    CMenuWatch menus;
    SContextMenus seen;
    // A popup menu runs its own loop until it closes: the look and the Escape come from a
    // timer, which that loop serves too.
    // Each tick closes one more menu, so that every nested menu loop ends; the picture shows
    // the menus as they first stood.
    wxTimer timer;
    int ticks = 0;
    bool pictured = false;
    bool drawn = false;
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   const int shown = MenusOnScreen();
                   seen.onScreen = std::max(seen.onScreen, shown);
                   // If no menu ever shows, or one won't close, the 41st tick gives up. At 150 ms
                   // a tick that is a little over 6 s, inside the 8 s the pump below allows.
                   if (++ticks > 40 || (shown == 0 && pictured))
                   {
                       timer.Stop();
                       return;
                   }
                   if (shown == 0)
                   {
                       return;
                   }
                   // A menu just mapped may not be drawn yet: the picture waits a tick.
                   if (!drawn)
                   {
                       drawn = true;
                       return;
                   }
                   if (!pictured && !picture.empty())
                   {
                       SaveScreen(picture);
                   }
                   pictured = true;
                   m_sim.Char(WXK_ESCAPE);
               });
    timer.Start(150);
    Click(window, client, wxMOUSE_BTN_RIGHT);
    GroundelGuiTest::PumpEvents([&] { return !timer.IsRunning(); }, 8000);
    timer.Stop();
    seen.opened = menus.Opened();
    // A stop before the limit means a tick found no menu left, so only a run that reached the
    // limit needs a fresh count.
    seen.left = ticks > 40 ? MenusOnScreen() : 0;
    // Whatever stayed open goes too, so that the journey can go on.
    for (int tries = 0; tries < 3 && MenusOnScreen() > 0; ++tries)
    {
        m_sim.Char(WXK_ESCAPE);
        GroundelGuiTest::PumpEvents({}, 300);
    }
    return seen;
}

void SaveScreen(const std::string& name)
{
    // The screen as the X server holds it, menus and all (a window's own picture leaves out the
    // popups, and a screen device context may hand back an earlier picture). Through GDK, which
    // wx has loaded; looked up by name, so that the tests need no toolkit headers.
    using RootFn = void* (*)();
    using GrabFn = void* (*)(void*, int, int, int, int);
    using IntFn = int (*)(const void*);
    using PixelsFn = unsigned char* (*)(const void*);
    using UnrefFn = void (*)(void*);
    static const auto root = reinterpret_cast<RootFn>(::dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    static const auto grab = reinterpret_cast<GrabFn>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    static const auto width = reinterpret_cast<IntFn>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_width"));
    static const auto height = reinterpret_cast<IntFn>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_height"));
    static const auto stride = reinterpret_cast<IntFn>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    static const auto channels = reinterpret_cast<IntFn>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    static const auto pixels = reinterpret_cast<PixelsFn>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    static const auto unref = reinterpret_cast<UnrefFn>(::dlsym(RTLD_DEFAULT, "g_object_unref"));
    // With any function not found there is no picture and no failure: the caller isn't told.
    if (!root || !grab || !width || !height || !stride || !channels || !pixels || !unref)
    {
        return;
    }
    const wxSize size = wxGetDisplaySize();
    void* picture = grab(root(), 0, 0, size.x, size.y);
    if (picture == nullptr)
    {
        return;
    }
    // The loops go by the picture's own measures. Rows may be padded, so a row's start comes from
    // the stride: with 3 channels and a stride of 48, pixel (2, 1) begins at byte 48 + 6 = 54. A
    // fourth channel, if there is one, is skipped.
    const int w = width(picture), h = height(picture), row = stride(picture), n = channels(picture);
    wxImage image(w, h);
    const unsigned char* from = pixels(picture);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = from + y * row + x * n;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    }
    // The grab hands its caller a reference, released here once the pixels have been copied.
    unref(picture);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::create_directories(GroundelGuiTest::ScreenshotDir());
    image.SaveFile(wxString((GroundelGuiTest::ScreenshotDir() / name).string()), wxBITMAP_TYPE_PNG);
}

// Returns -1 when a toolkit function can't be found, so a caller must not read every non-zero
// answer as an open menu.
int MenusOnScreen()
{
    // The toolkit is loaded by wx already; its functions are looked up rather than linked, so
    // that the tests need no toolkit headers.
    using ListFn = void* (*)();
    using WidgetFn = int (*)(void*);
    using ChildFn = void* (*)(void*);
    using TypeNameFn = const char* (*)(std::size_t);
    using FreeFn = void (*)(void*);
    static const auto list = reinterpret_cast<ListFn>(::dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    static const auto mapped = reinterpret_cast<WidgetFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto child = reinterpret_cast<ChildFn>(::dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    static const auto typeName = reinterpret_cast<TypeNameFn>(::dlsym(RTLD_DEFAULT, "g_type_name"));
    static const auto freeList = reinterpret_cast<FreeFn>(::dlsym(RTLD_DEFAULT, "g_list_free"));
    if (!list || !mapped || !child || !typeName || !freeList)
    {
        return -1;
    }
    // GList and GTypeInstance as GLib lays them out.
    struct SList
    {
        void* data;
        SList* next;
        SList* prev;
    };
    struct SClass
    {
        std::size_t type;
    };
    struct SInstance
    {
        SClass* klass;
    };
    int menus = 0;
    auto* windows = static_cast<SList*>(list());
    for (SList* node = windows; node; node = node->next)
    {
        void* content = node->data && mapped(node->data) ? child(node->data) : nullptr;
        if (content && std::string_view(typeName(static_cast<SInstance*>(content)->klass->type)) == "GtkMenu")
        {
            ++menus;
        }
    }
    freeList(windows);
    return menus;
}

void CJourneyTest::SetUp()
{
    m_asserts = std::make_unique<CAssertionWatch>();
}

void CJourneyTest::TearDown()
{
    const auto raised = CAssertionWatch::Raised();
    m_asserts.reset();
    EXPECT_TRUE(raised.empty()) << raised.size() << " wx assertion(s), the first: " << raised.front();
}

void CScriptedJourneyTest::TearDown()
{
    m_scope.reset();
    CJourneyTest::TearDown();
}

CGroundelDoc* CScriptedJourneyTest::Begin(GroundelGuiTest::CProgramSession& session)
{
    if (!session.Started())
    {
        return nullptr;
    }
    Watch();
    m_scope = std::make_unique<Tarvex::TvWin::CPromptScope>(m_prompts);
    session.Frame()->SetSize(1200, 860);
    GroundelGuiTest::PumpEvents({}, 300);
    return session.Doc();
}

wxPoint TreeItemCentre(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    tree->EnsureVisible(item);
    GroundelGuiTest::PumpEvents({}, 200);
    wxRect rect;
    return tree->GetBoundingRect(item, rect, true) ? wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)
                                                   : wxDefaultPosition;
}

wxPoint TreeItemPart(wxTreeCtrl* tree, const wxTreeItemId& item, int part)
{
    const wxPoint label = TreeItemCentre(tree, item);
    if (label == wxDefaultPosition)
    {
        return wxDefaultPosition;
    }
    // A few pixels into the part, so that the pointer lands on it and not on its edge.
    int first = -1;
    int last = -1;
    for (int x = 0; x < tree->GetClientSize().x; ++x)
    {
        int flags = 0;
        if (tree->HitTest(wxPoint(x, label.y), flags) == item && (flags & part))
        {
            first = first < 0 ? x : first;
            last = x;
        }
        else if (first >= 0)
        {
            break;
        }
    }
    return first < 0 ? wxDefaultPosition : wxPoint((first + last) / 2, label.y);
}

std::vector<wxTreeItemId> TreeChildren(wxTreeCtrl* tree, const wxTreeItemId& node)
{
    std::vector<wxTreeItemId> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(node, cookie); child.IsOk(); child = tree->GetNextChild(node, cookie))
    {
        out.push_back(child);
    }
    return out;
}

void DoubleClickExplorerItem(CUser& user, CExplorerPane* pane, int code)
{
    ASSERT_NE(pane, nullptr);
    const wxTreeItemId item = pane->ItemOfCode(code);
    ASSERT_TRUE(item.IsOk()) << "no explorer item " << code;
    const wxPoint centre = TreeItemCentre(pane->Tree(), item);
    ASSERT_NE(centre, wxDefaultPosition);
    user.DoubleClick(pane->Tree(), centre);
    GroundelGuiTest::PumpEvents({}, 600);
}

void AnalyseAndClickOk(GroundelGuiTest::CProgramSession& session, CUser& user, const std::function<void()>& beforeOk)
{
    CGroundelDoc* doc = session.Doc();
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
    auto* window = ViewOf<CDlgDataCheckAnalProg>(doc, "CDlgDataCheckAnalProg");
    ASSERT_NE(window, nullptr);
    GroundelGuiTest::PumpEvents([&] { return !doc->WorkerRunning() && window->AbortButton()->GetLabel() == "OK"; },
                                120000);
    ASSERT_EQ(window->AbortButton()->GetLabel(), "OK") << window->LogText();
    if (beforeOk)
    {
        beforeOk();
    }
    user.ClickCentre(window->AbortButton());
    GroundelGuiTest::PumpEvents(
        [&] { return ViewOf<CDlgDataCheckAnalProg>(doc, "CDlgDataCheckAnalProg") == nullptr; }, 3000);
}

void Snap(wxWindow* window, const std::string& name)
{
    window->Refresh();
    GroundelGuiTest::PumpEvents({}, 300);
    GroundelGuiTest::SaveScreenshot(window, name + ".png");
}

} // namespace GroundelJourney
